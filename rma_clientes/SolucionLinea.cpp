/*
 * Rules and steps for solving one customer RMA line in its editor. Pure helpers pick the article
 * state and panel text and do exact decimal arithmetic for credit prices, VAT and surcharge. The
 * static buscarPrecioAbono and completarAbono are shared with the global solution. Abrir resets
 * the estado member, which then carries the type, warehouses, the stock-checked flag, the article
 * to send and the quantity between calls. ElegirSolucion fills the line dataset's fields for the
 * chosen type, and the Elegir* and Confirmar* methods change single fields afterwards. Most of
 * these write to IBDSETLineasRMAClientes and either put it in edit mode or refuse when it is not
 * in edit.
 */
#include "rma_clientes/SolucionLinea.h"

#include "contexto/ContextoTrabajo.h"
#include "contexto/Preferencias.h"
#include "data/CacheSentencias.h"
#include "data/Importe.h"
#include "data/Mensajes.h"
#include "data/Sentencia.h"
#include "data/Transaccion.h"
#include "data/UnidadDeTrabajo.h"
#include "resolucion/AlbaranAbono.h"
#include "resolucion/CreacionNumeroSerie.h"
#include "resolucion/OperacionesSerie.h"
#include "resolucion/OperacionesStock.h"
#include "resolucion/ProcedimientoStockLinea.h"
#include "rma_clientes/AsignacionLinea.h"
#include "rma_clientes/EdicionLinea.h"
#include "rma_clientes/RecepcionLinea.h"
#include "rma_clientes/SolucionLineaInterno.h"
#include "rma_clientes/TDatosRMAClientes.h"

#include <QLocale>
#include <QPointer>

#include <cstdlib>
#include <utility>

namespace rma {

using namespace edicion_linea;

using namespace solucion_linea;

// Exact, case-sensitive comparison; an empty list gives false.
bool solucion_linea::esUno(const QString &tipo, std::initializer_list<QString> tipos)
{
    for (const QString &t : tipos)
        if (tipo == t) return true;
    return false;
}

bool solucion_linea::reposicionOCambio(const QString &tipo)
{
    return esUno(tipo, {T::Reposicion, T::Cambio});
}

// A null value gives 0 at scale 0, a stored Numerico passes through unchanged, and anything else
// goes through its double.
Numerico solucion_linea::numerico(const QVariant &v)
{
    if (v.isNull()) return {0, 0};
    if (v.metaType() == QMetaType::fromType<Numerico>()) return v.value<Numerico>();
    return SolucionLinea::numericoDesdeDouble(v.toDouble());
}

namespace {

std::int64_t potencia10(int n)
{
    // 10^n by repeated multiplication; n of 0 or less gives 1.
    std::int64_t p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// a / b to `escala` decimals, halves away from zero.
std::int64_t dividirRedondeando(std::int64_t a, std::int64_t b)
{
    // A zero divisor gives 0.
    if (b == 0) return 0;
    const bool negativo = (a < 0) != (b < 0);
    const std::int64_t na = std::llabs(a), nb = std::llabs(b);
    std::int64_t q = na / nb;
    // Rounds the magnitude, then restores the sign. Example: 7/2 gives q 3 with remainder 1, and
    // 1×2 ≥ 2 makes it 4; -7/2 gives -4.
    if ((na % nb) * 2 >= nb) ++q;
    return negativo ? -q : q;
}

Numerico porCien(const Numerico &n)
{
    // Divides by 100 by adding 2 to the scale without touching the units: 21 at scale 0 becomes
    // 0.21.
    return {n.unidades, n.escala + 2};
}

} // namespace

SolucionLinea::SolucionLinea(TDatosRMAClientes &datos, ContextoTrabajo &contexto)
    : m_datos(datos), m_contexto(contexto)
{
}

// ---------------------------------------------------------------------------------- pure rules

QString SolucionLinea::estadoArticulo(const QString &tipo)
{
    // Replacement, exchange and repair give "X"; credit, no repair and no fault give "S"; any
    // other type gives an empty string, which ElegirSolucion treats as unknown.
    if (esUno(tipo, {T::Reposicion, T::Cambio, T::Reparado})) return QStringLiteral("X");
    if (esUno(tipo, {T::Abonado, T::SinArreglo, T::SinAveria})) return QStringLiteral("S");
    return {};
}

QString SolucionLinea::textoPanel(const QString &tipo)
{
    if (tipo == T::Reposicion) return QStringLiteral("Reposición por un Artículo Igual");
    if (tipo == T::Cambio) return QStringLiteral("Cambio por un Artículo distinto");
    if (tipo == T::Reparado) return QStringLiteral("Reparado el mismo Artículo");
    if (tipo == T::Abonado) return QStringLiteral("   ABONADO");
    if (tipo == T::SinArreglo) return TextosSolucion::SinArreglo;
    if (tipo == T::SinAveria) return TextosSolucion::SinAveria;
    return {};
}

Numerico SolucionLinea::redondearImporte(const Numerico &importe)
{
    // The 2-decimal rounding used for every amount, VAT and surcharge in this file.
    return importe.conEscala(2);
}

Numerico SolucionLinea::numericoDesdeDouble(double valor)
{
    // The shortest text that reads back as the same double is the decimal that was stored.
    const QString texto = QString::number(valor, 'f', QLocale::FloatingPointShortest);
    // Example: 0.1 is written as "0.1" and read back as 1 at scale 1, with no binary tail. Text
    // that does not read back falls back to 6 decimals.
    if (const auto n = Numerico::desdeTexto(texto)) return *n;
    return Numerico::desdeDouble(valor, 6);
}

Numerico SolucionLinea::multiplicar(const Numerico &a, const Numerico &b)
{
    // Units multiply and scales add: 1.5 (15, scale 1) × 2.25 (225, scale 2) gives 3375 at scale
    // 3, that is 3.375.
    return {a.unidades * b.unidades, a.escala + b.escala};
}

SolucionLinea::DatosAbono SolucionLinea::completarAbono(DatosAbono abono,
                                                        const Numerico &importeAbono,
                                                        double cantidadEntrada)
{
    // The unit price is derived only when none was found. A price taken from a sale is kept as it
    // is.
    if (abono.precioAbono.unidades == 0) {
        const Numerico importe = redondearImporte(importeAbono);
        if (cantidadEntrada > 0) {
            const Numerico q = numericoDesdeDouble(cantidadEntrada);
            // importe / q to 2 decimals: (I * 10^(2 + sq - si)) / Q.
            const int exponente = 2 + q.escala - importe.escala;
            // Example: 10.00 over 3 gives exponent 2+0−2 = 0, then 1000/3 rounds to 333, a price
            // of 3.33. Over 1.5 (15, scale 1) the exponent is 1, and 10000/15 rounds to 667, a
            // price of 6.67.
            std::int64_t numerador = importe.unidades;
            std::int64_t denominador = q.unidades;
            if (exponente >= 0)
                numerador *= potencia10(exponente);
            else
                denominador *= potencia10(-exponente);
            abono.precioAbono = {dividirRedondeando(numerador, denominador), 2};
        } else {
            // A quantity of 0 or less makes the whole rounded amount the price.
            abono.precioAbono = importe;
        }
    }
    // VAT and surcharge are recomputed on the unit price. Example: 3.33 × 21 gives 6993 at scale
    // 2, which porCien turns into 0.6993 and rounding into 0.70.
    abono.importeIva =
        redondearImporte(porCien(multiplicar(abono.precioAbono, abono.porcentajeIva)));
    abono.importeRecargo =
        redondearImporte(porCien(multiplicar(abono.precioAbono, abono.porcentajeRecargo)));
    return abono;
}

bool SolucionLinea::teclaImporteValida(QChar tecla)
{
    // Only digits, backspace and the decimal comma are accepted, so neither a minus sign nor a
    // point can be typed.
    return (tecla >= QLatin1Char('0') && tecla <= QLatin1Char('9')) || tecla == QLatin1Char('\b') ||
           tecla == QLatin1Char(',');
}

std::optional<Numerico> SolucionLinea::importeDesdeTexto(const QString &texto)
{
    for (const QChar c : texto)
        if (!teclaImporteValida(c)) return std::nullopt;
    // At most one comma. Any other character fails the loop above, so negative amounts and point
    // separators give nullopt.
    if (texto.count(QLatin1Char(',')) > 1) return std::nullopt;
    return Numerico::desdeTexto(texto);
}

QString SolucionLinea::formatearImporteAbono(const Numerico &importe)
{
    // "#,##": whole units with the thousands separator; the halves go away from zero.
    const std::int64_t unidades = importe.conEscala(0).unidades;
    QString digitos = QString::number(std::llabs(unidades));
    for (qsizetype i = digitos.size() - 3; i > 0; i -= 3)
        digitos.insert(i, QLatin1Char('.'));
    return unidades < 0 ? QStringLiteral("-") + digitos : digitos;
}

SolucionLinea::TextoDocumento SolucionLinea::textoDocumentoGenerado(const QString &codigoSerie,
                                                                    qint64 numero)
{
    return {QStringLiteral("Serie: ") + codigoSerie,
            QStringLiteral("Nº ") + QString::number(numero)};
}

SolucionLinea::TextoDocumento SolucionLinea::textoDocumentoGenerado(bool proveedor, qint64 numero)
{
    // The supplier series or the customer series of the preferences supplies the code. A series
    // with no row gives an empty code.
    const Preferencias &p = m_datos.preferencias();
    const QVector<QVariant> f = Sentencia::ejecutarUna(
        m_datos.transaccion(),
        QStringLiteral("SELECT CODIGO FROM SERIESDOCUMENTOS WHERE (IDSERIESDOCUMENTOS = :ID)"),
        {{QStringLiteral("ID"), proveedor ? p.SerieP : p.SerieC}});
    return textoDocumentoGenerado(f.value(0).toString(), numero);
}

// ---------------------------------------------------------------------------------- helpers

bool SolucionLinea::lineaEnEdicion() const
{
    return m_datos.IBDSETLineasRMAClientes.enEdicion();
}

void SolucionLinea::ponerLineaEnEdicion()
{
    TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    // A line already in edit or insert is left alone, so its pending changes are not disturbed.
    if (!l.enEdicion()) l.editar();
}

bool SolucionLinea::clientePropio() const
{
    const TbvIBDataSet &c = m_datos.IBDSETCabeceraRMAClientes;
    return RecepcionLinea::esClientePropio(c.campo("CLIENTE").comoEntero(),
                                           c.campo("CLIENTEOCASIONALSN").comoEntero(),
                                           m_datos.preferencias().EmpresaCliente);
}

double SolucionLinea::stockDe(int idArticulo, int idAlmacen)
{
    // A missing stock row reads as 0.
    const QVector<QVariant> f = Sentencia::ejecutarUna(
        m_datos.transaccion(),
        QStringLiteral("SELECT STOCKACTUAL1 FROM ARTICULOSALMACEN\n"
                       "WHERE (ARTICULOCARACTERISTICA = :ARTICULO) AND (ALMACEN = :ALMACEN)"),
        {{QStringLiteral("ARTICULO"), idArticulo}, {QStringLiteral("ALMACEN"), idAlmacen}});
    return f.value(0).toDouble();
}

int SolucionLinea::cantidadDe(const QString &texto) const
{
    // A quantity that is not a number takes the line's, and 0 becomes 1, as when the field is
    // left: the stock steps never stop halfway on a conversion error.
    if (texto.trimmed().isEmpty()) return estado.cantidad;
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    if (ok) return n;
    // Example: "abc" takes the line's CANTIDADNUEVO1, and a stored 0 gives 1.
    const int linea = m_datos.IBDSETLineasRMAClientes.campo("CANTIDADNUEVO1").comoEntero();
    return linea == 0 ? 1 : linea;
}

// ---------------------------------------------------------------------------------- opening

SolucionLinea::DatosApertura SolucionLinea::Abrir()
{
    TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    const bool proveedor = estado.proveedor;
    const QString tipo = estado.tipoSolucion;
    // The reset keeps only the supplier flag and the type, so any other choice left from a
    // previous opening is dropped.
    estado = Estado{};
    estado.proveedor = proveedor;
    // Stock counts as already checked when the editor is opened from a supplier RMA.
    estado.stockControladoSN = proveedor;
    estado.tipoSolucion = tipo;
    DatosApertura r;
    r.serieMayusculas = m_datos.preferencias().ActivarControlNumerosDeSerie == 1;
    r.nombreArticulo = l.campo("NOMBREARTICULO").comoTexto();
    r.numeroSerie = l.campo("NUMENUMEROSERIE").comoTexto();
    // From a supplier RMA the line id stays 0.
    estado.idLinea = proveedor ? 0 : l.campo("IDLINRMA").comoEntero();
    estado.idAlmacenEntrada = l.campo("ALMACENENTRADA").comoEntero();
    estado.idAlmacenSalida = estado.idAlmacenEntrada;
    // A line already in edit or insert is not edited again.
    if (l.estado() != EstadoConjunto::Edicion && l.estado() != EstadoConjunto::Insercion)
        l.editar();
    // The exit warehouse starts as the entry one.
    r.codigoAlmacenSalida = l.campo("CODIGOALMACENENTRADA").comoTexto();
    r.nombreAlmacenSalida = l.campo("NOMBREALMACENENTRADA").comoTexto();
    // The return warehouse starts as the entry warehouse, and its code and name are shown to
    // match.
    l.campo("ALMACENDEVOLUCION").fijarValor(idONulo(estado.idAlmacenEntrada));
    mostrar(l, "CODIGOALMACENDEVOLUCION", r.codigoAlmacenSalida);
    mostrar(l, "NOMBREALMACENDEVOLUCION", r.nombreAlmacenSalida);
    return r;
}

SolucionLinea::DatosApertura SolucionLinea::AbrirDesdeProveedor(const QString &tipoSolucion)
{
    // Set before Abrir, which keeps both fields through its reset.
    estado.proveedor = true;
    estado.tipoSolucion = tipoSolucion;
    DatosApertura r = Abrir();
    TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    // An empty type leaves the line's solution fields as they are.
    if (!tipoSolucion.isEmpty()) {
        l.campo("TIPOSOLUCION").fijarValor(tipoSolucion);
        l.campo("ESTADOARTICULO").fijarValor(estadoArticulo(tipoSolucion));
        l.campo("FECHADEVOLUCION").fijarValor(QDateTime::currentDateTime());
    }
    // Read after Abrir, whose reset clears estado.
    estado.cantidad = l.campo("CANTIDADNUEVO1").comoEntero();
    return r;
}

// ---------------------------------------------------------------------------------- solutions

void SolucionLinea::fechaYTipo(const QString &tipo)
{
    TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    ponerLineaEnEdicion();
    l.campo("FECHADEVOLUCION").fijarValor(QDateTime::currentDateTime());
    l.campo("TIPOSOLUCION").fijarValor(tipo);
    l.campo("ESTADOARTICULO").fijarValor(estadoArticulo(tipo));
    // Stored in estado so that picking the same type again does nothing in ElegirSolucion.
    estado.tipoSolucion = tipo;
}

void SolucionLinea::almacenDevolucionPorDefecto()
{
    TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    // Fills the return warehouse only when none is set yet.
    if (l.campo("ALMACENDEVOLUCION").comoEntero() == 0)
        l.campo("ALMACENDEVOLUCION").fijarValor(idONulo(estado.idAlmacenSalida));
}

void SolucionLinea::almacenSalidaReposicion()
{
    TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    // Fills the exit warehouse only for a line not received in the warehouse, not for the
    // company's own customer, and with no exit warehouse yet.
    if (l.campo("RECEPCIONADOENALMACEN").comoEntero() == 0 && !clientePropio() &&
        l.campo("ALMACENSALIDA").comoEntero() == 0)
        l.campo("ALMACENSALIDA").fijarValor(idONulo(estado.idAlmacenSalida));
}

bool SolucionLinea::almacenAveriadoPorDefecto()
{
    const Preferencias &p = m_datos.preferencias();
    // Returns whether the damaged-goods warehouse is to be shown. It is true even when no default
    // warehouse is configured; the default is filled in only when one is.
    if (p.AlmacenProductoTerminadoSN == 0) return false;
    if (p.Almacen_ProductoAveriado > 0) {
        TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
        l.campo("ALMACENPRODUCTOTERMINADO").fijarValor(p.Almacen_ProductoAveriado);
        mostrar(l, "CODIGOALMACENPRODTERMINADO", p.CodigoAlmacen_ProductoAveriado);
        mostrar(l, "NOMBREALMACENPRODTERMINADO", p.NombreAlmacen_ProductoAveriado);
    }
    return true;
}

SolucionLinea::ResultadoStock SolucionLinea::ComprobarStock(int idArticulo)
{
    ResultadoStock r;
    // Checks the current exit warehouse. Positive stock enables the quantity with 1; otherwise the
    // quantity is 0 and a warning shows the stock.
    r.stock = stockDe(idArticulo, estado.idAlmacenSalida);
    if (r.stock > 0) {
        estado.stockControladoSN = true;
        r.cantidadHabilitada = true;
        r.cantidadTexto = QStringLiteral("1");
    } else {
        // Left false after a stock of 0, so the next article or serial picked checks stock again.
        estado.stockControladoSN = false;
        r.cantidadTexto = QStringLiteral("0");
        MostrarAvisoSimple(TextosSolucion::StockDisponible + QString::number(r.stock) +
                           QStringLiteral("    "));
    }
    return r;
}

SolucionLinea::Controles SolucionLinea::ElegirSolucion(const QString &tipo)
{
    Controles r;
    TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    // An unknown type, or the type already chosen, changes nothing and returns realizada false.
    if (estadoArticulo(tipo).isEmpty() || tipo == estado.tipoSolucion) return r;
    // A line being inserted cannot take no-repair or no-fault. No-fault also shows the
    // check-changes notice.
    if (l.estado() == EstadoConjunto::Insercion) {
        if (tipo == T::SinAveria) MostrarAvisoSimple(TextosSolucion::VerificarCambios);
        if (esUno(tipo, {T::SinArreglo, T::SinAveria})) return r;
    }
    fechaYTipo(tipo);
    r.realizada = true;
    r.panel = textoPanel(tipo);
    const int articuloEntrada = l.campo("ARTICULOENTRADA").comoEntero();

    if (tipo == T::Reposicion) {
        r.almacenSalidaEditable = true;
        // A replacement sends the same article, with the entry quantity.
        l.campo("ARTICULONUEVO").fijarValor(idONulo(articuloEntrada));
        almacenDevolucionPorDefecto();
        l.campo("CANTIDADNUEVO1").fijarValor(l.campo("CANTIDADENTRADA1").valor());
        almacenSalidaReposicion();
        const ResultadoStock s = ComprobarStock(articuloEntrada);
        r.cantidadHabilitada = s.cantidadHabilitada;
        r.cantidadTexto = s.cantidadTexto;
        r.mostrarAlmacenAveriado = almacenAveriadoPorDefecto();
        r.serieHabilitada = true;
        estado.articuloEnvio = articuloEntrada;
        const QVector<QVariant> a = Sentencia::ejecutarUna(
            m_datos.transaccion(),
            QStringLiteral("SELECT NUMEROSSERIE FROM ARTICULOS WHERE (IDARTICULOS = :ID)"),
            {{QStringLiteral("ID"), articuloEntrada}});
        // The serial field gets focus only when the article uses serials and the entry serial is
        // set.
        if (a.value(0).toInt() == 1 && !l.campo("NUMSERIEENTRADA").esNulo()) {
            r.focoSerie = true;
            estado.numeroSerieSN = true;
        }
        l.campo("SELECCIONARARTICULO").fijarValor(1);
    } else if (tipo == T::Cambio) {
        r.almacenSalidaEditable = true;
        almacenDevolucionPorDefecto();
        almacenSalidaReposicion();
        r.mostrarAlmacenAveriado = almacenAveriadoPorDefecto();
        r.articuloEditable = true;
        r.focoArticulo = true;
    } else if (tipo == T::Reparado) {
        estado.stockControladoSN = true;
        l.campo("ARTICULONUEVO").fijarValor(idONulo(articuloEntrada));
        l.campo("NUMSERIENUEVO").fijarValor(l.campo("NUMSERIEENTRADA").valor());
        l.campo("NUMLOTENUEVO").fijarValor(l.campo("NUMLOTEENTRADA").valor());
        l.campo("CANTIDADNUEVO1").fijarValor(l.campo("CANTIDADSALIDA1").valor());
        r.cantidadTexto = l.campo("CANTIDADENTRADA1").comoTexto();
        almacenDevolucionPorDefecto();
        r.focoNotas = true;
    } else if (tipo == T::Abonado) {
        estado.stockControladoSN = true;
        r.soloNotas = true;
        l.campo("SELECCIONARARTICULO").fijarValor(1);
        // The text and the price lookup are written only while the line is in edit mode.
        if (lineaEnEdicion()) l.campo("DETALLEREPARACION").fijarValor(TextosSolucion::TextoAbonado);
        // The credit amount field is shown only when the line has an entry serial.
        r.mostrarImporteAbono = !l.campo("NUMSERIEENTRADA").esNulo();
        almacenAveriadoPorDefecto();
        if (lineaEnEdicion()) buscarPrecioAbono();
    } else {
        estado.stockControladoSN = true;
        l.campo("ARTICULONUEVO").fijarValor(idONulo(articuloEntrada));
        l.campo("NUMSERIENUEVO").fijarValor(l.campo("NUMSERIEENTRADA").valor());
        l.campo("CANTIDADNUEVO1").fijarValor(l.campo("CANTIDADSALIDA1").valor());
        estado.cantidad = l.campo("CANTIDADNUEVO1").comoEntero();
        r.soloNotas = true;
        if (lineaEnEdicion()) l.campo("DETALLEREPARACION").fijarValor(textoPanel(tipo));
    }
    return r;
}

void SolucionLinea::buscarPrecioAbono()
{
    TbvIBDataSet &c = m_datos.IBDSETCabeceraRMAClientes;
    TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    // Looks up the price from the current header and line without a cache, and stores the rounded
    // total in IMPORTEABONO.
    const PrecioAbono p = buscarPrecioAbono(
        m_datos.transaccion(),
        {l.campo("NUMSERIEENTRADA").valor(), l.campo("ARTICULOENTRADA").valor(),
         c.campo("CLIENTE").valor(), c.campo("NIF").valor(), l.campo("CANTIDADENTRADA1").valor(),
         c.campo("REFERENCIA").comoTexto(), c.campo("RMAASIGNADO").comoTexto()});
    estado.abono = p.abono;
    l.campo("IMPORTEABONO").fijarValor(p.importe.aDouble());
}

SolucionLinea::PrecioAbono SolucionLinea::buscarPrecioAbono(Transaccion &t,
                                                           const ConsultaAbono &consulta,
                                                           CacheSentencias *sentencias)
{
    // Goes through the cache when one is given, as in the global run, and uses a one-off statement
    // otherwise.
    const auto ejecutar = [&](const QString &sql,
                              const QVariantHash &parametros) -> QVector<QVariant> {
        return sentencias ? sentencias->ejecutarUna(sql, parametros)
                          : Sentencia::ejecutarUna(t, sql, parametros);
    };
    // 1. The sale of that very unit. A credit note's lines (negative quantities) are no sale:
    // a credit is never priced from an earlier one, nor from the note its own run is writing.
    QVector<QVariant> venta = ejecutar(QStringLiteral(
            "SELECT L.IMPORTELINEA, L.CANTIDADSTOCK1, L.PRECIO, L.MOVIMIENTOALMACEN, "
            "L.PORCENTAJEIVA, L.PORCENTAJERECARGO, L.PRECIOMEDIOCOSTE, L.IVA, S.CODIGO, A.NUMERO, "
            "A.FECHAALBARAN FROM NUMEROSSERIE N INNER JOIN MOVIMIENTOSNUMEROSSERIE MNS ON "
            "(N.IDNUMEROSSERIE = MNS.NUMEROSERIE) LEFT OUTER JOIN LINEASALBARANVENTA L ON "
            "(MNS.MOVIMIENTOALMACEN = L.MOVIMIENTOALMACEN) INNER JOIN ALBARANESVENTA A ON "
            "(L.ALBARANVENTA = A.IDALBARANESVENTA) INNER JOIN SERIESDOCUMENTOS S ON "
            "(A.SERIEDOCUMENTO = S.IDSERIESDOCUMENTOS) WHERE (N.IDNUMEROSSERIE = "
            ":ParIdNumeroSerie) AND (L.MOVIMIENTOALMACEN IS NOT NULL) AND (L.CANTIDADSTOCK1 > 0)"),
        {{QStringLiteral("ParIdNumeroSerie"), consulta.numeroSerie}});
    // 2. Otherwise the customer's latest sale of the article.
    if (venta.value(3).toInt() == 0) {
        venta = ejecutar(QStringLiteral(
                "SELECT FIRST 1 L.IMPORTELINEA, L.CANTIDADSTOCK1, L.PRECIO, L.MOVIMIENTOALMACEN, "
                "L.PORCENTAJEIVA, L.PORCENTAJERECARGO, L.PRECIOMEDIOCOSTE, L.IVA, S.CODIGO, "
                "A.NUMERO, A.FECHAALBARAN FROM LINEASALBARANVENTA L INNER JOIN ALBARANESVENTA A "
                "ON (L.ALBARANVENTA = A.IDALBARANESVENTA) INNER JOIN SERIESDOCUMENTOS S ON "
                "(A.SERIEDOCUMENTO = S.IDSERIESDOCUMENTOS) WHERE (L.ARTICULO = :ParIdArticulo) "
                "AND ((A.CLIENTE = :ParIdCliente) OR (A.NIFCLIENTE = :ParNifCliente)) AND "
                "(L.CANTIDADSTOCK1 > 0) ORDER BY "
                "A.FECHAALBARAN DESC"),
            {{QStringLiteral("ParIdArticulo"), consulta.articulo},
             {QStringLiteral("ParIdCliente"), consulta.cliente},
             {QStringLiteral("ParNifCliente"), consulta.nif}});
    }
    // 3.
    PrecioAbono r;
    DatosAbono &a = r.abono;
    const Numerico cantidad = numerico(consulta.cantidad);
    Numerico importe{0, 2};
    Numerico porcentajeIva, porcentajeRecargo;
    // With no sale found, the price and amount stay 0, and VAT, surcharge and the VAT table come
    // from the article.
    if (!venta.isEmpty()) {
        a.ventaEncontrada = true;
        a.precioAbono = numerico(venta.value(2));
        // The cost is quantity × average cost, rounded to 2 decimals.
        a.precioCosto = redondearImporte(multiplicar(cantidad, numerico(venta.value(6))));
        // Example: quantity 2 and price 12.345 give 24.690. VAT at 21 then comes to 5.1849,
        // rounded to 5.18, and the amount to 24.69.
        importe = multiplicar(cantidad, a.precioAbono);
        porcentajeIva = numerico(venta.value(4));
        porcentajeRecargo = numerico(venta.value(5));
        a.idTablaIva = venta.value(7).toInt();
    } else {
        const QVector<QVariant> iva = ejecutar(QStringLiteral("SELECT T.PORCENTAJEIVA, T.PORCENTAJERECARGO, A.PRECIOMEDIOCOSTE, A.IVA "
                           "FROM ARTICULOS A INNER JOIN TABLAIVA T ON (A.IVA = T.IDTABLAIVA) "
                           "WHERE (A.IDARTICULOS = :ParIdArticulo)"),
            {{QStringLiteral("ParIdArticulo"), consulta.articulo}});
        porcentajeIva = numerico(iva.value(0));
        porcentajeRecargo = numerico(iva.value(1));
        a.idTablaIva = iva.value(3).toInt();
    }
    // 4.
    a.referenciaAlbaran = consulta.referenciaCabecera + QStringLiteral(" - ") + consulta.rmaAsignado;
    a.porcentajeIva = porcentajeIva;
    a.porcentajeRecargo = porcentajeRecargo;
    a.importeIva = redondearImporte(porCien(multiplicar(porcentajeIva, importe)));
    a.importeRecargo = redondearImporte(porCien(multiplicar(importe, porcentajeRecargo)));
    // 5. To 2 decimals, halves away from zero, on the exact product.
    r.importe = redondearImporte(importe);
    return r;
}

// ---------------------------------------------------------------------------------- fields

std::optional<SolucionLinea::Articulo> SolucionLinea::BuscarArticulo(const QString &codigo)
{
    const QVector<QVariant> f = Sentencia::ejecutarUna(
        m_datos.transaccion(),
        QStringLiteral("SELECT A.IDARTICULOS, A.CODIGO, A.NOMBRE, A.NUMEROSSERIE FROM ARTICULOS A\n"
                       "WHERE (A.GRUPOEMPRESAS = :GRUPO) AND (A.CODIGO = :CODIGO)"),
        {{QStringLiteral("GRUPO"), m_contexto.IdGrupoEmpresas},
         {QStringLiteral("CODIGO"), codigo}});
    // An unknown code in the company group gives nullopt.
    if (f.isEmpty()) return std::nullopt;
    return Articulo{f.value(0).toInt(), f.value(1).toString(), f.value(2).toString(),
                    f.value(3).toInt() == 1};
}

bool SolucionLinea::ElegirArticulo(const Articulo &articulo)
{
    TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    // Refused unless the line is in edit mode, and the user is warned.
    if (!lineaEnEdicion()) {
        MostrarAvisoSimple(TextosSolucion::NoEnEdicion);
        return false;
    }
    // Stock is checked only when it has not been found positive yet.
    if (!estado.stockControladoSN) ComprobarStock(articulo.id);
    l.campo("ARTICULONUEVO").fijarValor(idONulo(articulo.id));
    mostrar(l, "ARTNCODIGO", articulo.codigo);
    mostrar(l, "ARTNNOMBRE", articulo.nombre);
    estado.articuloEnvio = articulo.id;
    estado.numeroSerieSN = articulo.numerosSerie;
    return true;
}

void SolucionLinea::ArticuloInexistente()
{
    MostrarAvisoSimple(TextosSolucion::ArticuloNoExiste);
}

SolucionLinea::CondicionesSerie SolucionLinea::CondicionesListaSeries()
{
    CondicionesSerie r;
    // The serial list is filtered by the article to send once one is chosen.
    if (estado.articuloEnvio > 0) {
        r.condiciones.append(QStringLiteral("N.ARTICULO = :ARTICULOENVIO"));
        r.parametros.insert(QStringLiteral("ARTICULOENVIO"), estado.articuloEnvio);
    }
    // A replacement or exchange lists only available serials in the exit warehouse. Otherwise
    // NumDisponibles 0 lists only unavailable ones, 1 only available ones, and any other value
    // adds no filter.
    if (reposicionOCambio(estado.tipoSolucion)) {
        r.condiciones.append(QStringLiteral("N.DISPONIBLE = 1"));
        r.condiciones.append(QStringLiteral("N.ALMACEN = :ALMACENSALIDA"));
        r.parametros.insert(QStringLiteral("ALMACENSALIDA"), estado.idAlmacenSalida);
    } else {
        const int disponibles = m_datos.preferencias().NumDisponibles;
        if (disponibles == 0) r.condiciones.append(QStringLiteral("N.DISPONIBLE = 0"));
        if (disponibles == 1) r.condiciones.append(QStringLiteral("N.DISPONIBLE = 1"));
    }
    return r;
}

void SolucionLinea::ElegirNumeroSerie(const FilaSerie &fila)
{
    TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    ponerLineaEnEdicion();
    if (!estado.stockControladoSN) ComprobarStock(fila.idArticulo);
    l.campo("NUMSERIENUEVO").fijarValor(idONulo(fila.idSerie));
    l.campo("ARTICULONUEVO").fijarValor(idONulo(fila.idArticulo));
    mostrar(l, "ARTNCODIGO", fila.codigoArticulo);
    mostrar(l, "ARTNNOMBRE", fila.nombreArticulo);
    estado.articuloEnvio = fila.idArticulo;
    // A chosen serial is a single unit, so the quantity becomes 1.
    estado.cantidad = 1;
    l.campo("CANTIDADNUEVO1").fijarValor(1);
}

SolucionLinea::ResultadoSerie SolucionLinea::ConfirmarNumeroSerie(const QString &texto)
{
    ResultadoSerie r;
    TbvIBDataSet &c = m_datos.IBDSETCabeceraRMAClientes;
    TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    Transaccion &t = m_datos.transaccion();
    // Does nothing unless the line is in edit mode and the text is not empty.
    if (!lineaEnEdicion() || texto.isEmpty()) return r;
    const int idArticulo = l.campo("ARTICULONUEVO").comoEntero();
    auto buscar = [&]() {
        return Sentencia::ejecutarUna(
            t,
            QStringLiteral("SELECT IDNUMEROSSERIE, ARTICULO, NUMEROSERIE FROM NUMEROSSERIE\n"
                           "WHERE (NUMEROSERIE = :NUMEROSERIE) AND (ARTICULO = :ARTICULO)"),
            {{QStringLiteral("NUMEROSERIE"), texto}, {QStringLiteral("ARTICULO"), idArticulo}});
    };
    QVector<QVariant> f = buscar();
    if (f.isEmpty()) {
        // Refusing to create the serial, or having no article chosen, marks the text as rejected.
        if (!PedirConfirmacion(TextosSolucion::Aviso, TextosSolucion::CrearSerie) ||
            idArticulo <= 0) {
            r.rechazada = true;
            return r;
        }
        // The format is checked before the unit is created: a refused text leaves no unit.
        if (m_datos.preferencias().ActivarControlNumerosDeSerie == 1) {
            AsignacionLinea asignacion(m_datos, m_contexto);
            r.resultado = asignacion.ValidarNumeroSerie(texto, idArticulo);
            if (r.resultado > 0) {
                MostrarAviso(TextosSolucion::Aviso,
                             AsignacionLinea::MensajeValidacion(r.resultado));
                // A serial outside warranty is reported but still created; any other result above
                // 0 rejects it.
                if (r.resultado != AsignacionLinea::SerieFueraGarantia) {
                    r.rechazada = true;
                    return r;
                }
            }
        }
        DatosCrearArticulo nueva;
        nueva.numeroSerie = texto;
        nueva.notas = TextosSolucion::NotasCreacionSerie;
        nueva.articuloNuevo = true;
        nueva.almacen = estado.idAlmacenSalida;
        nueva.cliente = c.campo("CLIENTE").comoEntero();
        nueva.idLineaRMA = l.campo("IDLINRMA").comoEntero();
        nueva.articulo = idArticulo;
        nueva.estado = QStringLiteral("RMA");
        // The new serial is committed in a unit of its own before the line is touched.
        UnidadDeTrabajo unidad(t);
        r.creada = CrearArticulo(t, nueva, m_contexto.IdUsuario).has_value();
        unidad.confirmar();
        // Read again after creation. If it is still not found, the text is rejected.
        f = buscar();
        if (f.isEmpty()) {
            r.rechazada = true;
            return r;
        }
    }
    r.encontrada = true;
    if (!estado.stockControladoSN) ComprobarStock(f.value(1).toInt());
    r.textoSerie = f.value(2).toString();
    l.campo("NUMSERIENUEVO").fijarValor(f.value(0));
    l.campo("ARTICULONUEVO").fijarValor(f.value(1));
    estado.articuloEnvio = f.value(1).toInt();
    estado.cantidad = 1;
    l.campo("CANTIDADNUEVO1").fijarValor(1);
    return r;
}

void SolucionLinea::ElegirAlmacenSalida(int idAlmacen)
{
    TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    // Ignored unless the line is in edit mode.
    if (!lineaEnEdicion()) return;
    estado.idAlmacenSalida = idAlmacen;
    l.campo("ALMACENDEVOLUCION").fijarValor(idONulo(idAlmacen));
    const QVector<QVariant> a = Sentencia::ejecutarUna(
        m_datos.transaccion(),
        QStringLiteral("SELECT CODIGO, NOMBRE FROM ALMACENES WHERE (IDALMACENES = :ID)"),
        {{QStringLiteral("ID"), idAlmacen}});
    mostrar(l, "CODIGOALMACENDEVOLUCION", a.value(0));
    mostrar(l, "NOMBREALMACENDEVOLUCION", a.value(1));
    if (!reposicionOCambio(estado.tipoSolucion)) return;
    // For a replacement or exchange not received and not for the company's own customer, the exit
    // warehouse follows this choice even when one was set before.
    if (l.campo("RECEPCIONADOENALMACEN").comoEntero() == 0 && !clientePropio())
        l.campo("ALMACENSALIDA").fijarValor(idONulo(idAlmacen));
    const int articulo = l.campo("ARTICULONUEVO").comoEntero();
    // Stock is checked again in the new warehouse when an article is chosen.
    if (articulo > 0) ComprobarStock(articulo);
}

void SolucionLinea::ElegirAlmacenAveriado(int idAlmacen)
{
    TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    ponerLineaEnEdicion();
    l.campo("ALMACENPRODUCTOTERMINADO").fijarValor(idONulo(idAlmacen));
    const QVector<QVariant> a = Sentencia::ejecutarUna(
        m_datos.transaccion(),
        QStringLiteral("SELECT CODIGO, NOMBRE FROM ALMACENES WHERE (IDALMACENES = :ID)"),
        {{QStringLiteral("ID"), idAlmacen}});
    mostrar(l, "CODIGOALMACENPRODTERMINADO", a.value(0));
    mostrar(l, "NOMBREALMACENPRODTERMINADO", a.value(1));
}

void SolucionLinea::ElegirAgencia(int idAgencia)
{
    TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    ponerLineaEnEdicion();
    l.campo("AGENCIATRANSPORTE").fijarValor(idONulo(idAgencia));
    const QVector<QVariant> a = m_datos.CodigoNombreAgencia(idAgencia);
    mostrar(l, "CODIGOAGENCIATRANSPORTE", a.value(0));
    mostrar(l, "NOMBREAGENCIATRANSPORTE", a.value(1));
}

QString SolucionLinea::CalcularTotalCoste()
{
    TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    ponerLineaEnEdicion();
    Numerico total = numerico(l.campo("COSTOPORTES").valor());
    const Numerico reparacion = numerico(l.campo("COSTEREPARACION").valor());
    // Both costs are brought to the larger scale before adding. Example: 12.5 (125, scale 1) and
    // 3.75 (375, scale 2) give 1250 + 375 = 1625, that is 16.25.
    const int escala = std::max(total.escala, reparacion.escala);
    total = total.conEscala(escala);
    total.unidades += reparacion.conEscala(escala).unidades;
    l.campo("TOTALCOSTE").fijarValor(total.aDouble());
    // A zero total is shown as an empty text.
    return total.unidades == 0 ? QString() : total.texto();
}

} // namespace rma
