/*
 * Runs a generic search over any table described by "field#width#title" entries. configurar splits
 * the entries into three index-aligned lists, fills the other-search list with the titles, and
 * shows the stock and discontinued boxes only for ARTICULOS. peticion packs those lists, the mode,
 * the text and the company filters for sentenciasScanGenerico and columnaBusquedaGenerico.
 * AbrirScanGenerico fills a window on the stack, runs it and returns the chosen row's value.
 */
#include "resolucion/pantallas/TScanForm.h"

#include "data/TbvIBQuery.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace rma {

TScanForm::TScanForm(QWidget *parent) : TScanFormBase(parent)
{
    setObjectName(QStringLiteral("ScanForm"));
    connect(CheckConStock, &QCheckBox::toggled, this, [this](bool v) { contexto.ConStock = v; });
    connect(CheckDescatalogados, &QCheckBox::toggled, this,
            [this](bool v) { contexto.VerDescatalogados = v; });
}

void TScanForm::configurar(const QStringList &especificaciones)
{
    FCampoScan.clear();
    FCampo2Scan.clear();
    FCampo3Scan.clear();
    // FCampo2Scan and FCampo3Scan stay at the same index as FCampoScan, so column i has its width
    // and title at i.
    for (const ColumnaScan &c : analizarFormatoCampos(especificaciones, QLatin1Char('#'))) {
        FCampoScan.append(c.campo);
        FCampo2Scan.append(c.ancho);
        FCampo3Scan.append(c.titulo);
    }
    ComboOtrasBusquedas->clear();
    ComboOtrasBusquedas->addItems(FCampo3Scan);
    const bool articulos =
        FNombreTabla.compare(QStringLiteral("ARTICULOS"), Qt::CaseInsensitive) == 0;
    CheckConStock->setVisible(articulos);
    CheckDescatalogados->setVisible(articulos);
    {
        const QSignalBlocker b1(CheckConStock);
        // Only ConStock is restored from the context. The blocker keeps the base class's toggled
        // reload from running before the window is shown.
        CheckConStock->setChecked(contexto.ConStock);
    }
    // RepetidosSN is copied once here, so it reaches the statements only through configurar.
    FRepetidos = contexto.RepetidosSN;
    setWindowTitle(FNombreTabla.compare(QStringLiteral("NUMEROSSERIE"), Qt::CaseInsensitive) == 0
                       ? TextosScanArticulos::CaptionSerie
                       : QStringLiteral("Búsqueda de ") + FNombreTabla);
}

PeticionScanGenerico TScanForm::peticion() const
{
    PeticionScanGenerico p;
    p.modo = FTipoOrdenacion;
    p.tabla = FNombreTabla;
    for (int i = 0; i < FCampoScan.size(); ++i)
        p.columnas.append({FCampoScan.at(i), FCampo2Scan.value(i), FCampo3Scan.value(i)});
    p.campoResultado = FCampoResultado;
    p.texto = FTextoScan;
    p.columnaBusqueda = m_columnaBusqueda;
    p.repetidos = FRepetidos;
    p.filtrarGrupo = FiltrarGrupoEmpresas;
    p.filtrarEmpresa = FiltrarEmpresa;
    p.valorGrupo = ValorGrupoEmpresas;
    return p;
}

SentenciasScan TScanForm::sentencias() const
{
    return sentenciasScanGenerico(peticion(), contexto);
}

QVector<ColumnaScan> TScanForm::columnasRejilla() const
{
    // The ordering column first, then the others; titles in lower case, the second hidden.
    QVector<ColumnaScan> columnas;
    const QString orden = campoOrdenacion();
    for (int i = 0; i < FCampoScan.size(); ++i) {
        // The second column is left out unless it is the ordering column, and the ordering column
        // moves to the front. For example, CODIGO, NOMBRE, PRECIO ordered by CODIGO give CODIGO,
        // PRECIO; ordered by NOMBRE they give NOMBRE, CODIGO, PRECIO.
        if (i == 1 && FCampoScan.at(i).section(QLatin1Char('.'), -1) != orden) continue;
        ColumnaScan c{FCampoScan.at(i).section(QLatin1Char('.'), -1), FCampo2Scan.value(i),
                      FCampo3Scan.value(i).toLower()};
        if (c.campo == orden)
            columnas.prepend(c);
        else
            columnas.append(c);
    }
    return columnas;
}

QString TScanForm::campoOrdenacion() const
{
    return columnaBusquedaGenerico(peticion()).section(QLatin1Char('.'), -1);
}

bool TScanForm::otraBusqueda(int indice)
{
    // An index outside the columns does nothing. Indexes 0 and 1 pick code (mode 2) and name (mode
    // 1); any later index uses mode 0 over that column. The list reloads only when there is text
    // to search.
    if (indice < 0 || indice >= FCampoScan.size()) return false;
    m_columnaBusqueda.clear();
    if (indice == 0)
        FTipoOrdenacion = 2;
    else if (indice == 1)
        FTipoOrdenacion = 1;
    else {
        FTipoOrdenacion = 0;
        m_columnaBusqueda = FCampoScan.at(indice);
    }
    return !EditBusqueda->text().isEmpty();
}

// These are the same modes the base window's F2, F4 and F5 keys set.
std::optional<int> modoScanGenerico(int tecla)
{
    switch (tecla) {
    case Qt::Key_F2:
        return 2;
    case Qt::Key_F4:
        return 1;
    case Qt::Key_F5:
        return 0;
    default:
        return std::nullopt;
    }
}

std::optional<QVariant> AbrirScanGenerico(int tipoOrdenacion, Transaccion &transaccion,
                                          const QStringList &columnas,
                                          const QString &campoResultado, const QString &textoScan,
                                          const QString &tabla, const ContextoScan &contexto,
                                          const FiltroEmpresaScan &filtro, QWidget *parent,
                                          const std::function<int(TScanForm &)> &mostrar)
{
    // configurar runs after the table and the context are set because it reads both.
    TScanForm f(parent);
    f.transaccion = &transaccion;
    f.FTipoOrdenacion = tipoOrdenacion;
    f.FNombreTabla = tabla;
    f.FCampoResultado = campoResultado;
    f.FTextoScan = textoScan;
    f.FiltrarGrupoEmpresas = filtro.porGrupo;
    f.FiltrarEmpresa = filtro.porEmpresa;
    f.ValorGrupoEmpresas = filtro.valor;
    f.contexto = contexto;
    f.configurar(columnas);
    // A cancel gives nothing, and so does an OK that left no value, either because the result
    // column is empty or because the list lacks it.
    const int r = mostrar ? mostrar(f) : f.exec();
    if (r != QDialog::Accepted || !f.FValorResultado.isValid()) return std::nullopt;
    return f.FValorResultado;
}

} // namespace rma
