#pragma once

#include <QString>

namespace rma {

// The help pages, in the sub-folder "Ayuda" of the executable's folder, by topic number.
namespace Ayuda {

enum Tema {
    RMAProveedoresAnadir = 1,
    ClientesOcasionales = 2,
    Averias = 3,
    Localizaciones = 4,
    CambioDirecto = 5,
    AnadirLineasRMA = 6,
    Solucion = 7,
    InformesAlmacen = 8,
    HistorialNumeroSerie = 9,
    RMAClientes = 10,
    RMAProveedores = 11,
    Recepcion = 12,
    EnvioReparacion = 13,
    RetornoReparacion = 14,
    VentanaPrincipal = 15,
    MantenimientoListados = 16,
    MantenimientoFormularios = 17,
};

QString carpeta();
// The page's file name; empty text for a topic without page.
QString pagina(int tema);
// What to open: the page, or the folder itself for a topic without page.
QString destino(int tema);

inline QString textoError()
{
    return QStringLiteral("No es posible visualizar el fichero de Ayuda ...");
}

} // namespace Ayuda

} // namespace rma
