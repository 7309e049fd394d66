/*
 * Maps help topic numbers to page files in the "Ayuda" folder beside the executable. pagina knows
 * topics 1 to 17 only. destino joins the page to the folder and falls back to the folder itself,
 * so destino(0) or destino(99) opens the folder.
 */
#include "app/Ayuda.h"

#include "contexto/ConfiguracionSuite.h"

namespace rma::Ayuda {

QString carpeta()
{
    return carpetaEjecutable() + QStringLiteral("/Ayuda");
}

QString pagina(int tema)
{
    switch (tema) {
    case 1: return QStringLiteral("explicacinusormaproveedores.htm");
    case 2: return QStringLiteral("altaclientesocasionales.htm");
    case 3: return QStringLiteral("averas.htm");
    case 4: return QStringLiteral("localizaciones.htm");
    case 5: return QStringLiteral("cambiodirecto.htm");
    case 6: return QStringLiteral("aadir.htm");
    case 7: return QStringLiteral("solucin.htm");
    case 8: return QStringLiteral("informesalmacn.htm");
    case 9: return QStringLiteral("pantalla.historialn.serie.htm");
    case 10: return QStringLiteral("devolucionesdeclientes.htm");
    case 11: return QStringLiteral("devolucionesaproveedoresrma.htm");
    case 12: return QStringLiteral("recepcin.htm");
    case 13: return QStringLiteral("envoareparacin.htm");
    case 14: return QStringLiteral("retornoareparacin.htm");
    case 15: return QStringLiteral("introduccinalmduloderma.htm");
    case 16: return QStringLiteral("72mantenimientodelistados.htm");
    case 17: return QStringLiteral("73mantenimientodeformularios.htm");
    // Any number outside 1 to 17 gives empty text, which destino turns into the bare folder.
    default: return {};
    }
}

QString destino(int tema)
{
    const QString p = pagina(tema);
    return p.isEmpty() ? carpeta() : carpeta() + QLatin1Char('/') + p;
}

} // namespace rma::Ayuda
