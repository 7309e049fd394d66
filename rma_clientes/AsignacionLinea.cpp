/*
 * Applies the rules for entering one line of a customer RMA on the shared data module: the lines
 * data set under its header, the transaction and the preferences. Abrir starts a line and resets
 * the per-line state held in estado. Choosing an article, a fault, the warranty and a serial then
 * fills the line while it is in edit. Grabar writes the serial link, the line and the stock entry
 * as one unit and afterwards may offer a supplier RMA. SumarMeses and ValidarNumeroSerie need no
 * database: they decide the warranty from the manufacturing date inside the serial. Customer
 * notices run only after the transaction commits.
 */
#include "rma_clientes/AsignacionLinea.h"

#include "contexto/ContextoTrabajo.h"
#include "contexto/Preferencias.h"
#include "data/Mensajes.h"
#include "data/Sentencia.h"
#include "data/Transaccion.h"
#include "data/UnidadDeTrabajo.h"
#include "resolucion/CreacionNumeroSerie.h"
#include "resolucion/OperacionesSerie.h"
#include "resolucion/ProcedimientoStockLinea.h"
#include "rma_clientes/EdicionLinea.h"
#include "rma_clientes/TDatosRMAClientes.h"

#include <QDate>
#include <QPointer>
#include <QTimeZone>

#include <utility>

namespace rma {

using namespace edicion_linea;

namespace {

// Two-digit years take the century that puts them within 50 years of the current one, as the
// working locale's short date conversion does.
constexpr int kVentanaSiglo = 50;

// An empty piece counts as not a number, so a missing part of the date fails instead of reading as
// 0.
bool soloDigitos(const QString &texto)
{
    if (texto.isEmpty()) return false;
    for (const QChar ch : texto)
        if (!ch.isDigit()) return false;
    return true;
}

// "dd/mm/yy" as day, month and two-digit year; an invalid date when it names none.
QDate fechaFabricacion(const QString &dia, const QString &mes, const QString &anio, int anioActual)
{
    if (!soloDigitos(dia) || !soloDigitos(mes) || !soloDigitos(anio)) return {};
    int a = anio.toInt();
    // With a current year of 2024 the base is 1974: "23" first becomes 1923, which is below the
    // base, so it becomes 2023; "80" stays 1980.
    if (anio.size() <= 2) {
        const int base = anioActual - kVentanaSiglo;
        a += base / 100 * 100;
        if (a < base) a += 100;
    }
    // A day or month out of range, such as 31/02, gives an invalid QDate, which the caller reports
    // as a serial without a manufacturing date.
    return QDate(a, mes.toInt(), dia.toInt());
}

// Accepts a decimal comma, so "2,5" gives 2.5. Text that does not parse, or that parses to zero,
// gives 1, so a saved line never has quantity 0.
double cantidadTecleada(const QString &texto)
{
    QString t = texto.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && v != 0 ? v : 1.0;
}

const QString kTextoExtraviado = QStringLiteral(
    "\t\n\t\nEl Nº de Serie introducido se encuentra en la tabla de Artículos Extraviados.");

} // namespace

// Only references are kept, so the data module and the context must outlive this object.
AsignacionLinea::AsignacionLinea(TDatosRMAClientes &datos, ContextoTrabajo &contexto)
    : m_datos(datos), m_contexto(contexto)
{
}

// ---------------------------------------------------------------------------------- pure rules

QDateTime AsignacionLinea::SumarMeses(const QDateTime &fecha, int meses)
{
    // Steps forward by whole month lengths instead of by calendar month. The first step adds the
    // length of the month after the start month; each later step adds the length of the month the
    // date has reached. For example, 15 Jan 2024 plus 2 gives 15 Jan + 29 = 13 Feb, then + 29 = 13
    // Mar. Time and time zone are kept, and zero or negative months leave the date unchanged.
    QDate actual = fecha.date();
    int anio = actual.year();
    int mes = actual.month() + 1;
    if (mes > 12) {
        mes = 1;
        ++anio;
    }
    for (int i = 0; i < meses; ++i) {
        actual = actual.addDays(QDate(anio, mes, 1).daysInMonth());
        anio = actual.year();
        mes = actual.month();
    }
    return QDateTime(actual, fecha.time(), fecha.timeZone());
}

int AsignacionLinea::ValidarNumeroSerie(const QString &serie, const QString &codigoArticulo,
                                        int mesesGarantia, const QDateTime &ahora,
                                        QDateTime *finGarantia)
{
    // The end date is cleared first, so callers see an invalid date whenever no manufacturing date
    // was read.
    if (finGarantia) *finGarantia = QDateTime();
    if (serie.isEmpty()) return SerieValida;
    const qsizetype largo = serie.size();
    // Only 17 characters, or 23 that end in one of the two suffixes, pass. On a 17-character
    // serial the suffix is empty.
    const QString sufijo = serie.mid(17, 6);
    if (!(largo == 17 || (largo == 23 && (sufijo == QStringLiteral("SDP103") ||
                                          sufijo == QStringLiteral("SDP105")))))
        return SerieTamanoNoValido;

    // Positions below are 0-based: the manufacturer's are one more.
    qsizetype inicioFecha = 0;
    // The two-letter prefixes are tested before the one-letter ones because they also start with
    // W. After them, four characters hold the article code and the date starts at position 6.
    // After a lone W or B the code is at positions 1–4 or 2–4, and the date starts at position 5.
    if (serie.startsWith(QStringLiteral("WC")) || serie.startsWith(QStringLiteral("WA")) ||
        serie.startsWith(QStringLiteral("WS"))) {
        if (codigoArticulo != serie.mid(2, 4)) return SerieOtroArticulo;
        inicioFecha = 6;
    } else if (serie.startsWith(QLatin1Char('W')) || serie.startsWith(QLatin1Char('B'))) {
        if (codigoArticulo != serie.mid(1, 4) && codigoArticulo != serie.mid(2, 3))
            return SerieOtroArticulo;
        inicioFecha = 5;
    } else {
        return SerieCodigoNoValido;
    }
    const QDate fabricacion =
        fechaFabricacion(serie.mid(inicioFecha, 2), serie.mid(inicioFecha + 2, 2),
                         serie.mid(inicioFecha + 4, 2), ahora.date().year());
    if (!fabricacion.isValid()) return SerieSinFechaFabricacion;
    const QDateTime fin = SumarMeses(QDateTime(fabricacion, QTime(0, 0)), mesesGarantia);
    if (finGarantia) *finGarantia = fin;
    // A warranty ends only strictly after its end moment, so a check made exactly at the end still
    // passes. Any positive result counts as a failure in ConfirmarNumeroSerie.
    return ahora > fin ? SerieFueraGarantia : SerieValida;
}

// An article that is not found gives an empty code and 0 months, so a serial with a manufacturer
// prefix is then reported as belonging to another article.
int AsignacionLinea::ValidarNumeroSerie(const QString &serie, int idArticulo,
                                        QDateTime *finGarantia)
{
    const QVector<QVariant> articulo = Sentencia::ejecutarUna(
        m_datos.transaccion(),
        QStringLiteral(
            "SELECT CODIGO, MESESGARANTIAVENTA FROM ARTICULOS WHERE (IDARTICULOS = :IDARTICULO)"),
        {{QStringLiteral("IDARTICULO"), idArticulo}});
    return ValidarNumeroSerie(serie, articulo.value(0).toString(), articulo.value(1).toInt(),
                              QDateTime::currentDateTime(), finGarantia);
}

// A code with no message of its own gives empty text.
QString AsignacionLinea::MensajeValidacion(int resultado)
{
    switch (resultado) {
    case SerieCodigoNoValido:
        return QStringLiteral(
            "\t\n\t\nEl Nº de Serie introducido no es un código válido, vuelva a intentarlo.");
    case SerieOtroArticulo:
        return QStringLiteral("\t\n\t\nEl Nº de Serie introducido no corresponde con el código del "
                              "Artículo, vuelva a intentarlo.");
    case SerieSinFechaFabricacion:
        return QStringLiteral("\t\n\t\nEl Nº de Serie introducido no corresponde con una fecha de "
                              "Fabricación, vuelva a intentarlo.");
    case SerieTamanoNoValido:
        return QStringLiteral(
            "\t\n\t\nEl tamaño del Nº de Serie introducido no es válido, vuelva a intentarlo.");
    case SerieFueraGarantia:
        return QStringLiteral("\t\n\t\nEl Nº de Serie introducido no se encuentra en Garantía.");
    default:
        return {};
    }
}

// ---------------------------------------------------------------------------------- opening

int AsignacionLinea::SiguienteLinea(int idCabecera)
{
    // With the one-article-per-customer preference, every line is number 1. Otherwise it is MAX+1,
    // and a header without lines reads NULL, which becomes 0, so the first line is 1.
    if (m_datos.preferencias().UnSoloArticuloCliente == 1) return 1;
    const QVector<QVariant> fila =
        Sentencia::ejecutarUna(m_datos.transaccion(),
                               QStringLiteral("SELECT MAX(LINEA) AS LINEA FROM LINEASRMACLIENTES\n"
                                              "WHERE (CABRMA = :PARCABRMA)"),
                               {{QStringLiteral("PARCABRMA"), idCabecera}});
    return fila.value(0).toInt() + 1;
}

// Both paths reset the chosen article first, so nothing from a previous line carries over. A new
// line is appended with the header id, the next number and zeroed pending and manufacturer flags.
// An existing line goes into edit, and its article and serial texts are returned for the form.
AsignacionLinea::DatosApertura AsignacionLinea::Abrir(bool anadiendo)
{
    TbvIBDataSet &c = m_datos.IBDSETCabeceraRMAClientes;
    TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    estado.articuloAceptado = false;
    estado.idArticulo = 0;
    const int idCabecera = c.campo("IDCABRMA").comoEntero();
    estado.siguienteLinea = SiguienteLinea(idCabecera);

    DatosApertura r;
    if (anadiendo) {
        l.anadir();
        l.campo("CABRMA").fijarValor(idCabecera);
        l.campo("LINEA").fijarValor(estado.siguienteLinea);
        l.campo("PENDIENTERECEPCION").fijarValor(0);
        l.campo("FABRICANTE").fijarValor(0);
        estado.anadiendo = false;
    } else {
        l.editar();
        r.codigoArticulo = l.campo("ARTECODIGO").comoTexto();
        r.nombreArticulo = l.campo("NOMBREARTICULO").comoTexto();
        r.numeroSerie = l.campo("NUMENUMEROSERIE").comoTexto();
        // The serial is matched by its text and the line's stored article; when no row matches,
        // the id is 0.
        const auto serie = leerSerie(r.numeroSerie, l.campo("ARTICULOENTRADA").comoEntero());
        estado.idNumeroSerie = serie ? serie->id : 0;
    }
    r.fabricanteHabilitado = l.campo("GARANTIA").comoEntero() == 1;
    r.mostrarFechaVenta = m_datos.preferencias().ControlGarantiaSegunFechaSN == 1;
    if (r.mostrarFechaVenta && !l.campo("FECHAVENTACLIENTEFINAL").esNulo()) {
        r.garantiaVenta = GarantiaPorFechaVenta();
        // Read again because GarantiaPorFechaVenta may have just rewritten GARANTIA.
        r.fabricanteHabilitado = l.campo("GARANTIA").comoEntero() == 1;
    }
    return r;
}

// The warranty ends at the sale date plus the article's months, or at the sale date itself when
// the article has none. A header registered after that end sets GARANTIA to 0, otherwise to 1.
// Without the preference, a sale date or an article it returns nothing and leaves GARANTIA as it
// is. A failing query also returns nothing.
std::optional<QDateTime> AsignacionLinea::GarantiaPorFechaVenta()
{
    TbvIBDataSet &c = m_datos.IBDSETCabeceraRMAClientes;
    TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    if (m_datos.preferencias().ControlGarantiaSegunFechaSN != 1) return std::nullopt;
    // An article chosen in this session takes precedence over the one stored on the line.
    const int articulo =
        estado.idArticulo > 0 ? estado.idArticulo : l.campo("ARTICULOENTRADA").comoEntero();
    const QVariant venta = l.campo("FECHAVENTACLIENTEFINAL").valor();
    if (venta.isNull() || articulo <= 0) return std::nullopt;
    try {
        const int meses =
            Sentencia::ejecutarUna(m_datos.transaccion(),
                                   QStringLiteral("SELECT MESESGARANTIAVENTA FROM ARTICULOS "
                                                  "WHERE (IDARTICULOS = :IDARTICULO)"),
                                   {{QStringLiteral("IDARTICULO"), articulo}})
                .value(0)
                .toInt();
        const QDateTime fecha = venta.toDateTime();
        const QDateTime fin = meses > 0 ? SumarMeses(fecha, meses) : fecha;
        fijarGarantia(c.campo("FECHAALTA").comoFechaHora() > fin ? 0 : 1);
        return fin;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

// ---------------------------------------------------------------------------------- article

std::optional<AsignacionLinea::Articulo>
AsignacionLinea::BuscarArticuloPorCodigo(const QString &codigo)
{
    // Limited to the user's company group. An empty result means no match; NUMEROSSERIE = 1 marks
    // an article that keeps serials.
    const QVector<QVariant> f = Sentencia::ejecutarUna(
        m_datos.transaccion(),
        QStringLiteral("SELECT IDARTICULOS, CODIGO, NOMBRE, NUMEROSSERIE FROM ARTICULOS\n"
                       "WHERE (GRUPOEMPRESAS = :ParIdGrupoEmpresas) AND (CODIGO = :ParCodigo)"),
        {{QStringLiteral("ParIdGrupoEmpresas"), m_contexto.IdGrupoEmpresas},
         {QStringLiteral("ParCodigo"), codigo}});
    if (f.isEmpty()) return std::nullopt;
    return Articulo{f.value(0).toInt(), f.value(1).toString(), f.value(2).toString(),
                    f.value(3).toInt() == 1};
}

std::optional<AsignacionLinea::Articulo>
AsignacionLinea::BuscarArticuloPorNombre(const QString &nombre)
{
    const QVector<QVariant> f = Sentencia::ejecutarUna(
        m_datos.transaccion(),
        QStringLiteral("SELECT IDARTICULOS, CODIGO, NOMBRE, NUMEROSSERIE FROM ARTICULOS\n"
                       "WHERE (GRUPOEMPRESAS = :ParIdGrupoEmpresas) AND (NOMBRE = :ParNombre)"),
        {{QStringLiteral("ParIdGrupoEmpresas"), m_contexto.IdGrupoEmpresas},
         {QStringLiteral("ParNombre"), nombre}});
    if (f.isEmpty()) return std::nullopt;
    return Articulo{f.value(0).toInt(), f.value(1).toString(), f.value(2).toString(),
                    f.value(3).toInt() == 1};
}

std::optional<AsignacionLinea::Articulo> AsignacionLinea::LeerArticulo(int idArticulo)
{
    const QVector<QVariant> f = Sentencia::ejecutarUna(
        m_datos.transaccion(),
        QStringLiteral("SELECT IDARTICULOS, CODIGO, NOMBRE, NUMEROSSERIE FROM ARTICULOS\n"
                       "WHERE (GRUPOEMPRESAS = :ParIdGrupoEmpresas) AND (IDARTICULOS = :ParId)"),
        {{QStringLiteral("ParIdGrupoEmpresas"), m_contexto.IdGrupoEmpresas},
         {QStringLiteral("ParId"), idArticulo}});
    if (f.isEmpty()) return std::nullopt;
    return Articulo{f.value(0).toInt(), f.value(1).toString(), f.value(2).toString(),
                    f.value(3).toInt() == 1};
}

// A name the user typed is kept unless it is blank, and the quantity goes back to one unit
// whenever the article changes.
void AsignacionLinea::ElegirArticulo(const Articulo &articulo, const QString &nombreTecleado)
{
    TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    estado.idArticulo = articulo.id;
    ponerLineaEnEdicion();
    l.campo("ARTICULOENTRADA").fijarValor(articulo.id);
    l.campo("NOMBREARTICULO")
        .fijarValor(nombreTecleado.trimmed().isEmpty() ? articulo.nombre : nombreTecleado);
    estado.cantidad = QStringLiteral("1");
    l.campo("CANTIDADSALIDA1").fijarValor(1);
    estado.articuloAceptado = true;
    // The serial field is enabled only for an article that keeps serials; Accept then asks
    // for one.
    estado.serieEnUso = articulo.numerosSerie;
}

// ---------------------------------------------------------------------------------- fault and
// warranty

void AsignacionLinea::ElegirAveria(int idAveria, const QString &codigo, const QString &nombre)
{
    // Does nothing unless the line is already in edit. An id of 0 or less stores a null fault, and
    // the code and name fields are set only where the data set has them.
    if (!lineaEnEdicion()) return;
    TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    l.campo("AVERIA").fijarValor(idAveria > 0 ? QVariant(idAveria) : QVariant());
    if (Campo *c = l.buscarCampo(QStringLiteral("AVECODIGO"))) c->fijarValor(codigo);
    if (Campo *c = l.buscarCampo(QStringLiteral("AVENOMBRE"))) c->fijarValor(nombre);
}

// Returns the requested value even when the line was not in edit and nothing was stored.
bool AsignacionLinea::MarcarGarantia(bool marcada)
{
    if (lineaEnEdicion())
        m_datos.IBDSETLineasRMAClientes.campo("GARANTIA").fijarValor(marcada ? 1 : 0);
    return marcada;
}

// ---------------------------------------------------------------------------------- serial

QStringList AsignacionLinea::CondicionesListaSeries() const
{
    // The article filter applies only once an article is chosen. The availability filter applies
    // only for preference values 0 and 1; any other value lists serials of both kinds.
    QStringList r;
    if (estado.idArticulo > 0) r.append(QStringLiteral("NS.ARTICULO = %1").arg(estado.idArticulo));
    const int disponibles = m_datos.preferencias().NumDisponibles;
    if (disponibles == 0 || disponibles == 1)
        r.append(QStringLiteral("NS.DISPONIBLE = %1").arg(disponibles));
    return r;
}

std::optional<AsignacionLinea::SerieLeida> AsignacionLinea::leerSerie(const QString &texto,
                                                                      int idArticulo)
{
    // Empty text returns nothing without querying.
    if (texto.isEmpty()) return std::nullopt;
    const QVector<QVariant> f = Sentencia::ejecutarUna(
        m_datos.transaccion(),
        QStringLiteral("SELECT IDNUMEROSSERIE, IDCLIENTE, IDPROVEEDOR, FECHAGARANTIACOMPRA, "
                       "FECHAGARANTIAVENTA FROM NUMEROSSERIE\n"
                       "WHERE ((NUMEROSERIE = :NumeroSerie) AND (ARTICULO = :IDARTICULO))"),
        {{QStringLiteral("NumeroSerie"), texto}, {QStringLiteral("IDARTICULO"), idArticulo}});
    if (f.isEmpty()) return std::nullopt;
    return SerieLeida{f.value(0).toInt(), f.value(1).toInt(), f.value(2).toInt(),
                      f.value(3).toDateTime(), f.value(4).toDateTime()};
}

bool AsignacionLinea::lineaEnEdicion() const
{
    return m_datos.IBDSETLineasRMAClientes.enEdicion();
}

// editar runs only outside edit, so a line being inserted stays an insert.
void AsignacionLinea::ponerLineaEnEdicion()
{
    TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    if (!l.enEdicion()) l.editar();
}

void AsignacionLinea::fijarGarantia(int garantia)
{
    ponerLineaEnEdicion();
    m_datos.IBDSETLineasRMAClientes.campo("GARANTIA").fijarValor(garantia);
}

AsignacionLinea::ConfirmacionSerie
AsignacionLinea::ConfirmarNumeroSerie(const QString &textoSerie, bool desdeLista,
                                      const std::optional<FilaSerie> &fila,
                                      const QString &codigoCampo, const QString &nombreCampo)
{
    // While a link to another RMA is in progress, typed serials are ignored and only list picks
    // are handled. An empty result (realizada false) means nothing was done.
    ConfirmacionSerie r;
    if (!desdeLista && estado.vinculando) return r;
    if (!lineaEnEdicion()) return r;
    TbvIBDataSet &c = m_datos.IBDSETCabeceraRMAClientes;
    TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    const Preferencias &p = m_datos.preferencias();

    // 1. The text without its leading blanks.
    const QString serie = sinBlancosIniciales(textoSerie);
    if (serie.isEmpty()) return r;
    r.realizada = true;

    // 2. The article: the chosen one, or the serial row's.
    if (fila && estado.idArticulo == 0 && fila->idArticulo > 0) {
        estado.idArticulo = fila->idArticulo;
        l.campo("ARTICULOENTRADA").fijarValor(fila->idArticulo);
    }
    if (fila && codigoCampo.trimmed().isEmpty()) r.codigoArticulo = fila->codigoArticulo;
    if (fila && nombreCampo.trimmed().isEmpty()) {
        r.nombreArticulo = fila->nombreArticulo;
        l.campo("NOMBREARTICULO").fijarValor(fila->nombreArticulo);
    }
    if (estado.idArticulo == 0) {
        MostrarAviso(TextosMensajes::Aviso, QStringLiteral("Debe de Seleccionar un Artículo"));
        r.sinArticulo = true;
        return r;
    }

    // 3. The manufacturer's format.
    if (p.ActivarControlNumerosDeSerie == 1) {
        QDateTime fin;
        r.resultado = ValidarNumeroSerie(serie, estado.idArticulo, &fin);
        if (fin.isValid()) r.garantiaVenta = fin;
        if (r.resultado > 0) {
            r.vaciarGarantiaCompra = true;
            fijarGarantia(r.resultado == SerieFueraGarantia ? 0 : 1);
            r.fabricanteHabilitado = l.campo("GARANTIA").comoEntero() == 1;
            MostrarAviso(TextosMensajes::Aviso, MensajeValidacion(r.resultado));
            if (r.resultado != SerieFueraGarantia) {
                estado.serieRechazada = true;
                r.rechazada = true;
                return r;
            }
        }
    }
    // A later good serial clears an earlier rejection, which ContinuarSinNumeroSerie would
    // otherwise ask about.
    estado.serieRechazada = false;

    // 4. The serial is created for the article when it does not exist yet.
    DatosCrearArticulo nueva;
    nueva.numeroSerie = serie;
    nueva.notas = QStringLiteral("Creación de Nº Serie por Devolución de Clientes");
    nueva.almacen = c.campo("ALMACEN").comoEntero();
    nueva.cliente = c.campo("CLIENTE").comoEntero();
    nueva.idLineaRMA = l.campo("IDLINRMA").comoEntero();
    nueva.articulo = estado.idArticulo;
    nueva.estado = QStringLiteral("RMA");
    CrearArticulo(m_datos.transaccion(), nueva, m_contexto.IdUsuario);

    // 5. One unit, with its serial.
    estado.cantidad = QStringLiteral("1");
    l.campo("CANTIDADSALIDA1").fijarValor(1);
    estado.serieEnUso = true;
    estado.articuloAceptado = true;
    // Read back after creation so that the id of a serial created just now is known.
    const auto leida = leerSerie(serie, estado.idArticulo);
    estado.idNumeroSerie = leida ? leida->id : 0;

    // 6. Without the format check the warranty is the serial's own.
    if (p.ActivarControlNumerosDeSerie != 1 && leida) {
        if (leida->garantiaCompra.isValid()) r.garantiaCompra = leida->garantiaCompra;
        if (leida->garantiaVenta.isValid()) r.garantiaVenta = leida->garantiaVenta;
        // A warranty that ends today is over.
        fijarGarantia(leida->garantiaVenta.isValid() &&
                              leida->garantiaVenta.date() > QDate::currentDate()
                          ? 1
                          : 0);
    }
    // Read again because either branch above may have changed GARANTIA.
    r.fabricanteHabilitado = l.campo("GARANTIA").comoEntero() == 1;

    // 7. Lost articles: a warning, the entry goes on. A failure of the check stops nothing.
    try {
        const QVector<QVariant> extraviado = Sentencia::ejecutarUna(
            m_datos.transaccion(),
            QStringLiteral("SELECT COUNT(*) FROM ARTICULOSEXTRAVIADOS\n"
                           "WHERE (ARTICULO = :PARARTICULO) AND (NUMEROSERIE = :PARSERIE)"),
            {{QStringLiteral("PARARTICULO"), estado.idArticulo},
             {QStringLiteral("PARSERIE"), serie}});
        r.extraviado = extraviado.value(0).toInt() > 0;
    } catch (const std::exception &) {
        r.extraviado = false;
    }
    if (r.extraviado) MostrarAviso(TextosMensajes::Aviso, kTextoExtraviado);

    // 8. The linked RMAs are offered for a serial picked from the list only.
    r.buscarVinculados = desdeLista;
    return r;
}

// ---------------------------------------------------------------------------------- linked RMAs

QVector<AsignacionLinea::RMAVinculado> AsignacionLinea::RMAsVinculados(int idArticulo,
                                                                       int idNumeroSerie)
{
    // Both ids must be positive, otherwise no query runs. The current line is left out, using 0
    // when the data set is closed or empty. A match is the serial as received article or as
    // replacement article, newest reception first and lines without a reception date last. Long
    // texts are cut to 1024 characters.
    QVector<RMAVinculado> r;
    if (idArticulo <= 0 || idNumeroSerie <= 0) return r;
    TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    const int lineaActual = l.activo() && !l.vacio() ? l.campo("IDLINRMA").comoEntero() : 0;
    constexpr int kLargoTexto = 1024;
    try {
        Sentencia s(m_datos.transaccion());
        s.preparar(QStringLiteral(
            "SELECT C.RMAASIGNADO, C.NOMBRE, C.FECHAALTA, L.DETALLEAVERIA, C.FECHAENVIO,\n"
            "  L.DETALLEREPARACION, C.IDCABRMA\n"
            "FROM LINEASRMACLIENTES L\n"
            "  INNER JOIN CABECERARMACLIENTES C ON (C.IDCABRMA = L.CABRMA)\n"
            "WHERE (C.EMPRESA = :ParIdEmpresa) AND (L.IDLINRMA <> :ParIdLinea)\n"
            "  AND (((L.ARTICULOENTRADA = :ParArticulo) AND (L.NUMSERIEENTRADA = :ParSerie))\n"
            "    OR ((L.ARTICULONUEVO = :ParArticulo) AND (L.NUMSERIENUEVO = :ParSerie)))\n"
            "ORDER BY L.FECHARECEPCION DESC NULLS LAST, L.IDLINRMA DESC"));
        s.fijar(QStringLiteral("ParIdEmpresa"), m_contexto.IdEmpresa);
        s.fijar(QStringLiteral("ParIdLinea"), lineaActual);
        s.fijar(QStringLiteral("ParArticulo"), idArticulo);
        s.fijar(QStringLiteral("ParSerie"), idNumeroSerie);
        s.abrir();
        while (s.siguiente())
            r.append({s.valor(0).toString(), s.valor(1).toString(), s.valor(2).toDateTime(),
                      s.valor(3).toString().left(kLargoTexto), s.valor(4).toDateTime(),
                      s.valor(5).toString().left(kLargoTexto), s.valor(6).toInt()});
    } catch (const std::exception &) {
        // The check is a help: without it the line stays on the current RMA.
        r.clear();
    }
    return r;
}

// The article name is read before the edit is cancelled, because cancelling drops the typed
// values. When the target header is not in the list, the user is told and false is returned, with
// the current line's edit already cancelled.
bool AsignacionLinea::VincularARMA(const RMAVinculado &rma)
{
    TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    const QVariant nombre = l.campo("NOMBREARTICULO").valor();
    if (l.enEdicion()) l.cancelar();
    TbvRxMemoryData &lista = m_datos.RxCabeceraClientes;
    if (!lista.activo()) m_datos.CargarRxCabeceraClientes();
    if (!lista.localizar(QStringLiteral("IDCABRMA"), rma.idCabRMA)) {
        MostrarAvisoNuevo(
            TextosMensajes::Aviso,
            QStringLiteral("\r\n\r\nEl artículo NO ha podido ser vinculado al RMA Nº. ") +
                rma.rmaAsignado);
        return false;
    }
    // A new line is added under the other RMA with the chosen article, serial and one unit.
    // vinculando then makes ConfirmarNumeroSerie ignore typed serials.
    m_datos.abrirRMA(rma.idCabRMA);
    estado.siguienteLinea = SiguienteLinea(rma.idCabRMA);
    l.anadir();
    l.campo("CABRMA").fijarValor(rma.idCabRMA);
    l.campo("LINEA").fijarValor(estado.siguienteLinea);
    l.campo("ARTICULOENTRADA").fijarValor(estado.idArticulo);
    l.campo("NUMSERIEENTRADA")
        .fijarValor(estado.idNumeroSerie > 0 ? QVariant(estado.idNumeroSerie) : QVariant());
    l.campo("NOMBREARTICULO").fijarValor(nombre);
    l.campo("CANTIDADSALIDA1").fijarValor(1);
    estado.cantidad = QStringLiteral("1");
    estado.vinculando = true;
    return true;
}

// ---------------------------------------------------------------------------------- accept and
// save

bool AsignacionLinea::ContinuarSinNumeroSerie(const QString &textoSerie)
{
    // Articles without serials always pass. With serials, only a blank serial or a rejected one
    // asks the user, and the answer decides. Any other case passes.
    if (!estado.serieEnUso) return true;
    QString texto;
    if (sinBlancosIniciales(textoSerie).isEmpty())
        texto = QStringLiteral("El Nº de Serie no ha sido introducido...");
    else if (estado.serieRechazada)
        texto = QStringLiteral("El Nº de Serie introducido NO ES CORRECTO...");
    else
        return true;
    return MostrarAvisoNuevo(
        TextosMensajes::Aviso,
        texto + QStringLiteral("\r\n\r\n") +
            QStringLiteral("¿ Quiere Continuar con el Alta SIN número de serie. ?."),
        true);
}

// A blank article code returns false with nothing written. insercion and the typed values are
// taken before anything changes, so a failed save can restore them.
bool AsignacionLinea::Grabar(const DatosGrabacion &datos)
{
    if (datos.codigoArticulo.trimmed().isEmpty()) return false;
    TbvIBDataSet &c = m_datos.IBDSETCabeceraRMAClientes;
    TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    const Preferencias &p = m_datos.preferencias();
    Transaccion &t = m_datos.transaccion();
    ponerLineaEnEdicion();

    // The line as typed, to put it back in edit when the save is undone.
    const bool insercion = l.estado() == EstadoConjunto::Insercion;
    const edicion_linea::Tecleado tecleado(l);

    const int idArticulo =
        estado.idArticulo > 0 ? estado.idArticulo : l.campo("ARTICULOENTRADA").comoEntero();
    const int idLinea = l.campo("IDLINRMA").comoEntero();
    std::optional<SerieLeida> serie;
    try {
        // The serial, the line and the stock entry are one unit: each used to be committed on
        // its own, and a stock entry that failed left a received line without its stock.
        UnidadDeTrabajo unidad(t);
        const QDateTime ahora = QDateTime::currentDateTime();

        // 2. The serial belongs to this line now.
        serie = leerSerie(sinBlancosIniciales(datos.numeroSerie), idArticulo);
        if (serie) VincularSerieRMACliente(t, serie->id, idLinea, m_contexto.IdUsuario);
        l.campo("CLIENTECOMPRA").fijarValor(serie ? serie->cliente : 0);

        // 3. The line.
        l.campo("CABRMA").fijarValor(c.campo("IDCABRMA").valor());
        // Only inserts get a line number: the one from Abrir or VincularARMA, or a fresh one when
        // that is 0.
        if (insercion)
            l.campo("LINEA").fijarValor(estado.siguienteLinea > 0
                                            ? estado.siguienteLinea
                                            : SiguienteLinea(c.campo("IDCABRMA").comoEntero()));
        l.campo("LINEARMAPRO").fijarValor(0);
        if (estado.idArticulo > 0) l.campo("ARTICULOENTRADA").fijarValor(estado.idArticulo);
        if (l.campo("GARANTIA").esNulo()) l.campo("GARANTIA").fijarValor(0);
        l.campo("FABRICANTE").fijarValor(datos.fabricante);
        const double cantidad = cantidadTecleada(estado.cantidad);
        l.campo("CANTIDADSALIDA1").fijarValor(cantidad);
        l.campo("SELECCIONARARTICULO").fijarValor(0);
        // SOLUCIONADO keeps a 1; any other value, null included, becomes 0.
        if (l.campo("SOLUCIONADO").comoEntero() != 1) l.campo("SOLUCIONADO").fijarValor(0);
        l.campo("PORTESPAGADOS").fijarValor(0);
        l.campo("IDCABRMAPRO").fijarValor(0);
        l.campo("FECHAASIGNACION").fijarValor(ahora);
        // The serial read just now wins over the one confirmed earlier. NUMSERIEENTRADA stays null
        // unless the article keeps serials and an id exists.
        const int idSerie = serie ? serie->id : estado.idNumeroSerie;
        l.campo("NUMSERIEENTRADA")
            .fijarValor(estado.serieEnUso && idSerie > 0 ? QVariant(idSerie) : QVariant());

        // 4 and 5. Reception at once, with or without the stock entry, in the same post.
        const bool conStock = datos.recepcionAutomatica && p.RecepcionEnAlmacenArtCli == 1;
        if (datos.recepcionAutomatica) {
            l.campo("PENDIENTERECEPCION").fijarValor(1);
            l.campo("FECHARECEPCION").fijarValor(ahora);
            l.campo("FECHAENVIO").fijarValor(ahora);
            l.campo("CANTIDADENTRADA1").fijarValor(cantidad);
            l.campo("ALMACENENTRADA").fijarValor(c.campo("ALMACEN").valor());
            l.campo("RECEPCIONADOENALMACEN").fijarValor(conStock ? 1 : 0);
            l.campo("GENERADOMOVALMACENENTRADA").fijarValor(conStock ? 1 : 0);
        } else {
            l.campo("PENDIENTERECEPCION").fijarValor(0);
        }
        l.grabar();
        if (conStock) {
            const int almacen = c.campo("ALMACEN").comoEntero();
            ejecutarStockLinea(t, {almacen, almacen, idLinea, c.campo("EMPRESA").comoEntero(),
                                   c.campo("RMAASIGNADO").comoTexto(),
                                   *indicadoresStockLinea(CasoStockLinea::Recepcion, false)});
        }

        // 6. For the maintenance screen.
        estado.ultimaLineaGrabada = idLinea;
        // The notice is only queued here; it runs after the commit that follows.
        colaAvisoAsignacion(idLinea);
        unidad.confirmar();
    } catch (...) {
        // The unit was undone and the lines read again: the line goes back to edit as typed.
        try {
            // An insert gets a fresh appended row; an edit finds the line again by id. The typed
            // values then go back in. A failure while restoring is swallowed so that the save's
            // exception is the one rethrown.
            if (insercion)
                l.anadir();
            else if (l.localizar(QStringLiteral("IDLINRMA"), idLinea))
                l.editar();
            if (l.enEdicion()) tecleado.reponer(l);
        } catch (const std::exception &) {
            // The save's own error is the one to report.
        }
        throw;
    }
    // 7. The supplier RMA, a decision of its own once the line is saved.
    generarRMAProveedor(serie ? &*serie : nullptr, datos.recepcionAutomatica);

    // 8.
    estado.idNumeroSerie = 0;
    return true;
}

// Offered only for an automatically received line under warranty with a serial whose supplier is
// known, no manufacturer mark, and the preference at 0; the user must also agree. The purchase
// query is reopened for the serial before the supplier RMA is inserted, and then the line is
// marked "E" with the supplier header and line.
void AsignacionLinea::generarRMAProveedor(const SerieLeida *serie, bool recepcionAutomatica)
{
    TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    if (!serie || !recepcionAutomatica || serie->proveedor <= 0 ||
        m_datos.preferencias().NoSolicitarRMAProveedor != 0 ||
        l.campo("NUMSERIEENTRADA").esNulo() || l.campo("GARANTIA").comoEntero() != 1 ||
        l.campo("FABRICANTE").comoEntero() != 0)
        return;
    if (!MostrarAvisoNuevo(TextosMensajes::Aviso,
                           QStringLiteral("¿Desea Generar RMA de Envío al Proveedor?")))
        return;
    UnidadDeTrabajo unidad(m_datos.transaccion());
    TbvIBQuery &compras = m_datos.QDatosdeCompras;
    compras.cerrar();
    compras.ParamByName(QStringLiteral("IDNUMEROSERIE"), serie->id);
    compras.abrir();
    const TDatosRMAClientes::ResultadoRMA rma = m_datos.InsercionRMAProveedor();
    const QVariant lineaProveedor =
        Sentencia::ejecutarUna(m_datos.transaccion(),
                               QStringLiteral("SELECT IDLINRMA FROM LINEASRMAPROVEEDORES\n"
                                              "WHERE (CABRMA = :ParIdCabecera)"),
                               {{QStringLiteral("ParIdCabecera"), rma.idCabecera}})
            .value(0);
    // The line is read again before editing because the supplier RMA insertion wrote to the
    // database.
    l.refrescar();
    l.editar();
    l.campo("ESTADOARTICULO").fijarValor(QStringLiteral("E"));
    l.campo("IDCABRMAPRO").fijarValor(rma.idCabecera);
    l.campo("LINEARMAPRO").fijarValor(lineaProveedor);
    l.grabar();
    unidad.confirmar();
}

void AsignacionLinea::colaAvisoAsignacion(int idLinea)
{
    const Preferencias &p = m_datos.preferencias();
    // With both kinds of notice off, nothing is queued.
    if (p.CorreoAsignacion == 0 && p.SMSAsignacion == 0) return;
    TbvIBDataSet &c = m_datos.IBDSETCabeceraRMAClientes;
    TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    const QString codigo = c.campo("RMAASIGNADO").comoTexto();
    const QString agencia = c.campo("NOMBREAGENCIA").comoTexto();
    const bool porCorreo = p.CorreoAsignacion != 0;
    const bool porSMS = p.SMSAsignacion != 0;
    // Addresses and texts are copied now, because the line and the header may have moved on by the
    // time the transaction commits.
    const AvisoEnvio correo{QStringLiteral("A"), c.campo("EMAILCONTACTO").comoTexto(), codigo,
                            agencia, l.campo("NOMBREARTICULO").comoTexto()};
    const AvisoEnvio sms{
        QStringLiteral("A"), c.campo("MOVILCONTACTO").comoTexto(), codigo, agencia, {}};
    // The customer hears of the line only once it is saved for good. The dialog may be gone
    // by then: the notice holds only the data module.
    QPointer<TDatosRMAClientes> modulo(&m_datos);
    m_datos.transaccion().trasConfirmar([modulo, idLinea, porCorreo, porSMS, correo, sms] {
        if (!modulo) return;
        bool enviado = false;
        if (porCorreo && modulo->enlaces.enviarAvisoEmail &&
            modulo->enlaces.enviarAvisoEmail(correo))
            enviado = true;
        if (porSMS && modulo->enlaces.enviarAvisoSMS && modulo->enlaces.enviarAvisoSMS(sms))
            enviado = true;
        // The line is marked as notified only when at least one channel reports success, in a unit
        // of its own.
        if (!enviado) return;
        UnidadDeTrabajo unidad(modulo->transaccion());
        Sentencia::ejecutarUna(
            modulo->transaccion(),
            QStringLiteral("UPDATE LINEASRMACLIENTES SET AVISOALTASN = 1, FECHAAVISOALTA = :FECHA "
                           "WHERE (IDLINRMA = :ID)"),
            {{QStringLiteral("FECHA"), QDateTime::currentDateTime()},
             {QStringLiteral("ID"), idLinea}});
        unidad.confirmar();
        TbvIBDataSet &lineas = modulo->IBDSETLineasRMAClientes;
        // Refreshing only an idle data set that finds the line leaves edits alone; the second
        // locate puts the cursor back after the refresh.
        if (lineas.activo() && !lineas.enEdicion() &&
            lineas.localizar(QStringLiteral("IDLINRMA"), idLinea)) {
            lineas.refrescar();
            lineas.localizar(QStringLiteral("IDLINRMA"), idLinea);
        }
    });
}

// In edit, clears the fault detail, entry quantity, expected cost and name and zeroes pending
// reception. The edit itself is left open, and the serial id is dropped in every case.
void AsignacionLinea::Cancelar()
{
    TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    if (l.enEdicion()) {
        for (const char *campo :
             {"DETALLEAVERIA", "CANTIDADENTRADA1", "COSTEPREVISTO", "NOMBREARTICULO"})
            l.campo(campo).limpiar();
        l.campo("PENDIENTERECEPCION").fijarValor(0);
    }
    estado.idNumeroSerie = 0;
}

} // namespace rma
