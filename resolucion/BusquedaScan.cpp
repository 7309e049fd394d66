/*
 * Drives a search window's data without the window. Inicializar takes a ParametrosScan, parses the
 * grid columns and the SQL into m_consulta, and derives the mode, the search text and the sort
 * field from them. cargar asks sentencias() for the list statement, binds the parameters on the
 * shared TbvIBQuery, opens it and positions on any pending text. contar runs the matching count
 * separately. cambiarModo, tecleado, elegirOtraBusqueda and elegirTarifa change that state and
 * reload, and failures of either query go through informar, which emits fallo instead of cargado.
 */
#include "resolucion/BusquedaScan.h"

#include "data/ErrorBaseDatos.h"
#include "data/Mensajes.h"
#include "data/Sentencia.h"
#include "data/ServicioMensajes.h"
#include "data/TbvIBQuery.h"

namespace rma {

// Blank lines are skipped, and missing parts come back empty from value(), so an absent or
// non-numeric width is 0. For example "CODIGO@10@Código" gives campo CODIGO, ancho 10 and titulo
// "Código"; the title is not trimmed.
QVector<ColumnaScan> analizarFormatoCampos(const QStringList &lineas, QChar separador)
{
    QVector<ColumnaScan> columnas;
    for (const QString &l : lineas) {
        if (l.trimmed().isEmpty()) continue;
        const QStringList partes = l.split(separador);
        ColumnaScan c;
        c.campo = partes.value(0).trimmed();
        c.ancho = partes.value(1).trimmed().toInt();
        c.titulo = partes.value(2);
        columnas.append(c);
    }
    return columnas;
}

BusquedaScan::BusquedaScan(QObject *parent)
    : QObject(parent), m_lista(new TbvIBQuery(nullptr, this))
{
    m_lista->setObjectName(QStringLiteral("qScan"));
    m_textoRegistros = TextosScan::RegistrosDesconocidos;
}

BusquedaScan::~BusquedaScan() = default;

void BusquedaScan::Inicializar(const ParametrosScan &p)
{
    m_p = p;
    FTipoOrdenacion = p.TipoOrdenacion;
    // Puts one underscore in front for each ignored code character, and none when the count is
    // negative: Caract_Ignorar_Codigo 2 with "AB" gives "__AB".
    FTextoScan = QString(qMax(0, p.Caract_Ignorar_Codigo), QLatin1Char('_')) + p.TextoScan;
    m_columnas = analizarFormatoCampos(p.FormatoCampos);
    Long = 0;
    // Each column adds its width, unless its title is at least as long, in which case it adds the
    // title length plus 6. Width 10 with "Código" adds 10; width 4 with "Nombre" adds 12.
    // anchoVentana scales this sum.
    for (const ColumnaScan &c : m_columnas)
        Long += c.ancho > c.titulo.size() ? c.ancho : c.titulo.size() + 6;
    m_origenes = p.OrigenFormatoCampos;

    // The query must be parsed before the code and name fields are read below. Mode 0 sorts by the
    // code field, and modes 1 and 2 by the name field, each without its table qualifier.
    m_consulta = ConsultaBusqueda::analizar(p.TextoSQL);
    OrderBy = m_consulta.lineaOrder;
    GroupBy = m_consulta.lineaGroup;
    FScanCampoCodigo = m_consulta.campoCodigo;
    FScanCampoNombre = m_consulta.campoNombre;
    FTabla = m_consulta.tabla;
    FAbreviaturaTabla = m_consulta.alias;
    m_columnaBusqueda.clear();
    FCampoOrdenacion = campoDe(FTipoOrdenacion == 0 ? FScanCampoCodigo : FScanCampoNombre);

    Auxtecleado.clear();
    // A window that doesn't filter as large moves its opening text into Auxtecleado and clears
    // FTextoScan. The first load is then unfiltered, and cargar positions on that text instead.
    if (!filtraComoGrande()) {
        Auxtecleado = FTextoScan;
        FTextoScan.clear();
    }
    FCodTarifa = p.CodTarifa;
    FCodTarifaCli = p.CodTarifaCli;
    // The default tariff is bound as ParCodigoTarifa on every load until elegirTarifa replaces it.
    if (p.UsarDatosAuxiliares) m_p.Parametros.insert(QStringLiteral("ParCodigoTarifa"), FCodTarifa);
    AutoScan = false;
    verDescatalogados = false;
}

QString BusquedaScan::campoDe(const QString &columna) const
{
    // Keeps what follows the last dot, so "A.CODIGO" gives "CODIGO"; an unqualified name comes
    // back unchanged.
    const int punto = columna.lastIndexOf(QLatin1Char('.'));
    return punto >= 0 ? columna.mid(punto + 1) : columna;
}

QStringList BusquedaScan::entradasOtrasBusquedas() const
{
    QStringList l;
    for (const ColumnaScan &c : m_columnas)
        l.append(c.titulo);
    return l;
}

QString BusquedaScan::caption() const
{
    static const QString modos[] = {QStringLiteral(" Búsqueda por Código de "),
                                    QStringLiteral(" Búsqueda por Nombre de "),
                                    QStringLiteral(" Scan por Nombre de ")};
    // The mode is clamped to 0..2, so it always indexes one of the three captions.
    return m_p.CaptionVentana + modos[qBound(0, FTipoOrdenacion, 2)] + FTabla;
}

int BusquedaScan::anchoVentana() const
{
    // Six units per character of Long, raised to at least 753 when the tariff box shows, then
    // clamped to 450..1000. Long 22 gives 132 and so 450; Long 200 gives 1000.
    int ancho = 6 * Long;
    if (tarifaVisible()) ancho = qMax(ancho, 753);
    return qBound(450, ancho, 1000);
}

QString BusquedaScan::textoTeclaF2() const
{
    // With fewer columns than needed, value() yields an empty title and only the key label shows.
    // F2 takes the first column's title and F4 the second's, each cut to 7 characters.
    return QStringLiteral("   F2\r\n") + m_columnas.value(0).titulo.left(7);
}

QString BusquedaScan::textoTeclaF4() const
{
    return QStringLiteral("   F4\r\n") + m_columnas.value(1).titulo.left(7);
}

bool BusquedaScan::f6Visible() const
{
    return m_p.Articulos || m_p.Clientes;
}

QString BusquedaScan::textoF6() const
{
    // Articles show quick entry when buying and stocks otherwise, customers always show quick
    // entry, and anything else has no F6 text.
    if (m_p.Articulos) return m_p.Compras ? TextosScan::AltaRapida : TextosScan::VerStocks;
    if (m_p.Clientes) return TextosScan::AltaRapida;
    return {};
}

QString BusquedaScan::textoAlmacen() const
{
    return QStringLiteral("Almacén: ") + m_p.CodAlmacen + QLatin1Char(' ') + m_p.NombAlmacen;
}

QStringList BusquedaScan::entradasTarifa() const
{
    return {QStringLiteral("   Defecto ") + m_p.CodTarifa + QLatin1Char(' ') + m_p.NombTarifa,
            QStringLiteral("   Cliente   ") + m_p.CodTarifaCli + QLatin1Char(' ') +
                m_p.NombTarifaCli};
}

SentenciasScan BusquedaScan::sentencias() const
{
    // The statements are rebuilt on every call, so any change to the mode, text, chosen column or
    // discontinued flag reaches the next load and the next count.
    PeticionScan p;
    p.modo = FTipoOrdenacion;
    p.texto = FTextoScan;
    p.columnaBusqueda = m_columnaBusqueda;
    p.valorGrupoEmpresas = m_p.GrupoEmpresas;
    p.verDescatalogados = verDescatalogados;
    if (m_p.UsarGrupoEmpresas) p.opciones |= TOpciones::Filtrar_por_Grupo_de_Empresas;
    if (m_p.UsarEmpresa) p.opciones |= TOpciones::Filtrar_por_Empresa;
    if (m_p.Repetidos) p.opciones |= TOpciones::Incluir_Valores_Repetidos;
    if (m_p.Articulos) p.opciones |= TOpciones::Es_Tabla_Articulos;
    return sentenciasScan(m_consulta, p);
}

void BusquedaScan::informar(const QString &texto)
{
    // m_error keeps the message for ultimoError. The list is closed if it is open, the message is
    // shown, and fallo carries the same text.
    m_error = TextosScan::ErrorScan + texto;
    if (m_lista->activo()) m_lista->cerrar();
    ServicioMensajes::instancia()->avisar(m_error);
    Q_EMIT fallo(m_error);
}

void BusquedaScan::cargar(bool abriendo)
{
    m_error.clear();
    try {
        if (m_lista->activo()) m_lista->cerrar();
        // On opening, a large article or customer window with no text runs no query. The count
        // stays unknown and cargado is still emitted.
        if (abriendo && m_p.VerGrande && (m_p.Articulos || m_p.Clientes) && FTextoScan.isEmpty()) {
            m_textoRegistros = TextosScan::RegistrosDesconocidos;
            Q_EMIT cargado();
            return;
        }
        const SentenciasScan s = sentencias();
        m_lista->setTransaccion(m_p.DataBase);
        m_lista->limpiarParametros();
        m_lista->SQL = s.lista.lineas;
        // The caller's parameters are bound before the statement's own, so a name that both define
        // is set last from the statement.
        for (auto it = m_p.Parametros.cbegin(); it != m_p.Parametros.cend(); ++it)
            m_lista->ParamByName(it.key(), it.value());
        for (auto it = s.lista.parametros.cbegin(); it != s.lista.parametros.cend(); ++it)
            m_lista->ParamByName(it.key(), it.value());
        // A failure to open gets its own prefix and returns without positioning and without
        // cargado.
        try {
            m_lista->abrir();
        } catch (const ErrorBaseDatos &e) {
            informar(QStringLiteral("Error en SCAN: ") + e.texto());
            return;
        }
        if (!m_p.ContarRegistros) m_textoRegistros = TextosScan::RegistrosDesconocidos;
        // A pending text left by Inicializar or tecleado positions the list that has just been
        // opened.
        if (!Auxtecleado.isEmpty()) posicionar(Auxtecleado);
        Q_EMIT cargado();
    } catch (const ErrorBaseDatos &e) {
        informar(e.texto());
    } catch (const std::exception &e) {
        informar(QStringLiteral("Error NO base datos: ") + textoDeError(e));
    }
}

void BusquedaScan::contar()
{
    // Counting runs only when it is enabled and a load has left the list open; otherwise the count
    // shows as unknown.
    if (!m_p.ContarRegistros || !m_lista->activo()) {
        m_textoRegistros = TextosScan::RegistrosDesconocidos;
        return;
    }
    try {
        const SentenciasScan s = sentencias();
        // m_p.DataBase is dereferenced here, so counting needs a transaction in the parameters.
        Sentencia cuenta(*m_p.DataBase);
        cuenta.preparar(s.cuenta.texto());
        // The caller's parameters are set only where the count statement has them, while all of
        // its own parameters are set.
        for (auto it = m_p.Parametros.cbegin(); it != m_p.Parametros.cend(); ++it)
            if (cuenta.tieneParametro(it.key())) cuenta.fijar(it.key(), it.value());
        for (auto it = s.cuenta.parametros.cbegin(); it != s.cuenta.parametros.cend(); ++it)
            cuenta.fijar(it.key(), it.value());
        cuenta.abrir();
        // An empty result counts as 0.
        const qint64 n = cuenta.siguiente() ? cuenta.valor(0).toLongLong() : 0;
        cuenta.cerrarCursor();
        m_textoRegistros = TextosScan::Registros + QString::number(n);
    } catch (const ErrorBaseDatos &e) {
        m_textoRegistros = TextosScan::RegistrosDesconocidos;
        informar(e.texto());
    } catch (const std::exception &e) {
        m_textoRegistros = TextosScan::RegistrosDesconocidos;
        informar(QStringLiteral("Error NO base datos: ") + textoDeError(e));
    }
}

void BusquedaScan::cambiarModo(int modo, const QString &texto)
{
    // An out-of-range mode is clamped. Any chosen "Otras Búsquedas" column is dropped and the
    // pending text is cleared, so the reload filters by texto without positioning.
    FTipoOrdenacion = qBound(0, modo, 2);
    m_columnaBusqueda.clear();
    FCampoOrdenacion = campoDe(FTipoOrdenacion == 0 ? FScanCampoCodigo : FScanCampoNombre);
    FTextoScan = texto;
    Auxtecleado.clear();
    cargar();
}

bool BusquedaScan::tecleado(const QString &texto)
{
    // Where typing is not kept as pending, nothing is stored and nothing loads.
    if (!tecleoPendiente()) return false;
    Auxtecleado = texto;
    // Only more than 4 characters reload: "ABCD" is just kept for positioning, while "ABCDE"
    // becomes the search text.
    if (!AutoScan || texto.size() <= 4) return false;
    FTextoScan = texto;
    cargar();
    return true;
}

void BusquedaScan::elegirOtraBusqueda(int indice, const QString &texto)
{
    // Indexes outside the grid columns are ignored.
    if (indice < 0 || indice >= m_columnas.size()) return;
    QString columna =
        indice < m_origenes.size() ? m_origenes.at(indice).trimmed() : m_columnas.at(indice).campo;
    if (!columna.contains(QLatin1Char('.')) && !m_consulta.aliasFiltro().isEmpty())
        columna = m_consulta.aliasFiltro() + QLatin1Char('.') + columna;
    // Entries 0 and 1 map to modes 0 and 1, and every later entry to mode 2.
    FTipoOrdenacion = qMin(indice, 2);
    m_columnaBusqueda = columna;
    FCampoOrdenacion = campoDe(columna);
    // Without a text, the choice only takes effect at the next load.
    if (!texto.isEmpty()) {
        FTextoScan = texto;
        Auxtecleado.clear();
        cargar();
    }
}

QString BusquedaScan::columnaBusqueda() const
{
    // Mode 0 compares the code field, and modes 1 and 2 the name field.
    if (!m_columnaBusqueda.isEmpty()) return m_columnaBusqueda;
    return FTipoOrdenacion == 0 ? FScanCampoCodigo : FScanCampoNombre;
}

void BusquedaScan::elegirTarifa(int indice)
{
    // Index 0 binds the default tariff and any other index the customer's; the list then reloads
    // with it.
    m_p.Parametros.insert(QStringLiteral("ParCodigoTarifa"),
                          indice == 0 ? FCodTarifa : FCodTarifaCli);
    cargar();
}

bool BusquedaScan::posicionar(const QString &texto)
{
    // Returns false without searching when the list isn't open, has no rows, the text is empty, or
    // no result field is named FCampoOrdenacion.
    if (!m_lista->activo() || m_lista->vacio() || texto.isEmpty()) return false;
    if (!m_lista->tieneCampo(FCampoOrdenacion)) return false;
    return m_lista->localizar(QStringList{FCampoOrdenacion}, QVariantList{texto}, true, true);
}

} // namespace rma
