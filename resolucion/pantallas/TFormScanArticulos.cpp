/*
 * Adapts the shared search window to article-related tables. Serial-number tables allow only the
 * "Nº Serie" search and show serial, code and name columns; other tables switch between code and
 * name. The statements come from sentenciasScanArticulos, built from the request and the context.
 * The "Nº Serie" box writes Asignacion into the context and the optional shared state, then
 * reloads.
 */
#include "resolucion/pantallas/TFormScanArticulos.h"

#include "contexto/ContextoTrabajo.h"
#include "contexto/EstadoCompartido.h"
#include "data/ServicioMensajes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace rma {

TFormScanArticulos::TFormScanArticulos(QWidget *parent) : TScanFormBase(parent)
{
    setObjectName(QStringLiteral("FormScanArticulos"));
    connect(CheckNumeroSerie, &QCheckBox::toggled, this, [this](bool marcado) {
        contexto.Asignacion = marcado;
        // ClienteSN follows the box only when a returned article is set; otherwise it keeps its
        // value.
        if (contexto.ArticuloDevolucion > 0) contexto.ClienteSN = marcado;
        if (estado) {
            estado->Asignacion = contexto.Asignacion;
            estado->ClienteSN = contexto.ClienteSN;
        }
        cargar();
    });
}

bool TFormScanArticulos::esSerie() const
{
    return FNombreTabla.compare(QStringLiteral("NUMEROSSERIE"), Qt::CaseInsensitive) == 0;
}

void TFormScanArticulos::preparar()
{
    ComboOtrasBusquedas->clear();
    ComboOtrasBusquedas->addItems(
        {QStringLiteral("Código"), QStringLiteral("Nombre"), QStringLiteral("Nº Serie")});
    {
        const QSignalBlocker b(ComboOtrasBusquedas);
        // Index 2 (Nº Serie) for serial tables; otherwise mode 2 shows Código (0) and any other
        // mode shows Nombre (1).
        ComboOtrasBusquedas->setCurrentIndex(esSerie() ? 2 : (FTipoOrdenacion == 2 ? 0 : 1));
    }
    CheckConStock->hide();
    CheckDescatalogados->hide();
    CheckNumeroSerie->setVisible(esSerie());
    {
        const QSignalBlocker b(CheckNumeroSerie);
        // The blocker keeps the toggled handler from writing the context back and reloading while
        // the window is being set up.
        CheckNumeroSerie->setChecked(contexto.Asignacion);
    }
    setWindowTitle(esSerie() ? TextosScanArticulos::CaptionSerie
                             : QStringLiteral("Búsqueda de ") + FNombreTabla);
}

PeticionScanArticulos TFormScanArticulos::peticion() const
{
    PeticionScanArticulos p;
    p.modo = FTipoOrdenacion;
    p.tabla = FNombreTabla;
    p.texto = FTextoScan;
    p.campoNombre = FCampoScan;
    p.campoBuscado = FCampo2Scan;
    p.campoResultado = FCampoResultado;
    return p;
}

SentenciasScan TFormScanArticulos::sentencias() const
{
    return sentenciasScanArticulos(peticion(), contexto);
}

QVector<ColumnaScan> TFormScanArticulos::columnasRejilla() const
{
    auto campo = [](const QString &c) { return c.section(QLatin1Char('.'), -1); };
    // Serial and lot tables show the searched column first, titled by the table, then CODIGO and
    // NOMBRE. Other tables show code and name. Table prefixes are dropped, so "A.CODIGO" becomes
    // "CODIGO".
    if (esSerie() || FNombreTabla.compare(QStringLiteral("LOTES"), Qt::CaseInsensitive) == 0)
        return {{campo(FCampo2Scan), 25,
                 esSerie() ? QStringLiteral("Nº Serie") : QStringLiteral("Lote")},
                {QStringLiteral("CODIGO"), 18, QStringLiteral("Código")},
                {QStringLiteral("NOMBRE"), 50, QStringLiteral("Nombre")}};
    return {{campo(FCampo2Scan), 18, QStringLiteral("Código")},
            {campo(FCampoScan), 50, QStringLiteral("Nombre")}};
}

QString TFormScanArticulos::campoOrdenacion() const
{
    if (esSerie() || FTipoOrdenacion == 2) return FCampo2Scan.section(QLatin1Char('.'), -1);
    return FCampoScan.section(QLatin1Char('.'), -1);
}

bool TFormScanArticulos::otraBusqueda(int indice)
{
    // A serial table accepts only index 2, and other tables refuse it. A refusal warns, puts the
    // list back and skips the reload. For non-serial tables, index 0 sets mode 2 (code) and index
    // 1 sets mode 1 (name).
    if (esSerie() && indice != 2) {
        ServicioMensajes::instancia()->avisar(TextosScanArticulos::SoloSerie);
        const QSignalBlocker b(ComboOtrasBusquedas);
        ComboOtrasBusquedas->setCurrentIndex(2);
        return false;
    }
    if (!esSerie() && indice == 2) {
        ServicioMensajes::instancia()->avisar(TextosScanArticulos::SinSerie);
        const QSignalBlocker b(ComboOtrasBusquedas);
        ComboOtrasBusquedas->setCurrentIndex(FTipoOrdenacion == 2 ? 0 : 1);
        return false;
    }
    if (!esSerie()) FTipoOrdenacion = indice == 0 ? 2 : 1;
    return true;
}

} // namespace rma
