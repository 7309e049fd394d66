/*
 * Implements the selection half of the global solution. The constructor opens an in-memory table
 * of rows with fixed fields; CargarRMA or CargarEmpresa fills it with received, unsolved lines;
 * the select, quantity and serial methods edit those rows. ElegirSolucion then fills the
 * new-article, return-warehouse, serial and detail columns of the selected rows. The state they
 * share is the table and its cursor, item, cantidadTotal, idAlmacenSalida and the proposed
 * warehouse and article, so a load must come before any choice. The message texts shown along the
 * way are built here too.
 */
#include "rma_clientes/SolucionGlobal.h"

#include "contexto/Preferencias.h"
#include "data/Importe.h"
#include "data/Mensajes.h"
#include "data/Sentencia.h"
#include "data/Transaccion.h"
#include "rma_clientes/SolucionGlobalInterno.h"
#include "rma_clientes/SolucionLinea.h"
#include "rma_clientes/TDatosRMAClientes.h"

#include <QLocale>

#include <cmath>

namespace rma {

namespace solucion_global {

QString numero(double v)
{
    return QString::number(v, 'g', 15);
}

Importe importeDe(double v)
{
    return Importe::desdeNumerico(SolucionLinea::numericoDesdeDouble(v));
}

// An id of 0 or below becomes a null QVariant, so a missing reference is bound as NULL rather than
// as 0.
QVariant idONulo(int id)
{
    return id > 0 ? QVariant(id) : QVariant();
}

} // namespace solucion_global

using namespace solucion_global;

namespace {

// A quantity typed by the user: "," or "." as the decimal separator.
std::optional<double> cantidadDesdeTexto(const QString &texto)
{
    // Only the comma is swapped, so "  1,5 " parses as 1.5, while "1.000,5" becomes "1.000.5" and
    // fails.
    QString t = texto.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    // Also rejects texts such as "inf" that parse to a non-finite value.
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

} // namespace

QString TextosSolucionGlobal::cantidadSuperior(double cantidadTotal)
{
    return QStringLiteral("La cantidad indicada no puede ser superior a La cantidad "
                          "Recepcionada.\r\n\r\nIndicar una cantidad igual o inferior a (") +
           numero(cantidadTotal) + QStringLiteral(")");
}

QString TextosSolucionGlobal::rmaDeLaEmpresa(const QString &rmaAsignado)
{
    return QStringLiteral("El RMA Nº. ") + rmaAsignado +
           QStringLiteral(" no se puede REPOSICIONAR, CAMBIAR ó ABONAR porque se encuentra a "
                          "nombre de la Empresa");
}

QString TextosSolucionGlobal::sinStockReposicion(const QString &nombre, double stock)
{
    return QStringLiteral("El Stock disponible del Artículo:\r\n\r\n      ") + nombre +
           QStringLiteral("  es...:   ") + numero(stock) + kFin + kFin +
           QStringLiteral("No puede realizar una Reposición de éste artículo hasta que no exista "
                          "suficiente Stock en el Almacén de Devolución.");
}

QString TextosSolucionGlobal::preguntaAlbaran(const QString &nombre, double importe)
{
    return QStringLiteral("¿ Deseas Generar Albarán de Abono del Artículo: \r\n\r\n      ") +
           nombre + kFin + kFin + QStringLiteral("Importe del Abono:  ") + numero(importe);
}

// Example: two solved lines, no failure and no stop give "Líneas solucionadas: 2" followed by each
// line on its own row. With none solved, the count reads 0 and no list follows.
QString TextosSolucionGlobal::resumen(const QStringList &solucionadas, const QString &fallo,
                                      bool detenida)
{
    QString texto = QStringLiteral("Líneas solucionadas: %1").arg(solucionadas.size());
    if (!solucionadas.isEmpty()) texto += kFin + solucionadas.join(kFin);
    if (detenida) texto += kFin + kFin + QStringLiteral("Solución interrumpida por el usuario.");
    if (!fallo.isEmpty())
        texto += kFin + kFin + QStringLiteral("No se ha solucionado: ") + fallo + kFin +
                 QStringLiteral("Las líneas siguientes no se han solucionado.");
    return texto;
}

// Every field must be added before abrir(), and the table stays open from here on so that every
// other method can use it. Ids and flags are 32-bit integers; texts carry their maximum lengths.
SolucionGlobal::SolucionGlobal(TDatosRMAClientes &datos, ContextoTrabajo &contexto)
    : m_datos(datos), m_contexto(contexto)
{
    filas.setObjectName(QStringLiteral("RxSeleccionGlobal"));
    for (const QString &n :
         {kSeleccionado, kIdLinea, kIdCab, kLinea, kArtAveriado, kIdSerieAveriado, kIdArtNuevo,
          kIdSerieNuevo, kSerieSN, kIdAlmSalida, kIdAlmDev})
        filas.anadirCampo(n, TipoDato::Entero32);
    filas.anadirCampo(kRMA, TipoDato::Texto, 25);
    filas.anadirCampo(kCodigo, TipoDato::Texto, 20);
    filas.anadirCampo(kNombre, TipoDato::Texto, 50);
    filas.anadirCampo(kSerieAveriado, TipoDato::Texto, 25);
    filas.anadirCampo(kCantidad, TipoDato::Flotante);
    filas.anadirCampo(kCantidadTotal, TipoDato::Flotante);
    filas.anadirCampo(kCodArtNuevo, TipoDato::Texto, 20);
    filas.anadirCampo(kNomArtNuevo, TipoDato::Texto, 50);
    filas.anadirCampo(kSerieNuevo, TipoDato::Texto, 25);
    filas.anadirCampo(kCodAlmSalida, TipoDato::Texto, 4);
    filas.anadirCampo(kNomAlmSalida, TipoDato::Texto, 35);
    filas.anadirCampo(kCodAlmDev, TipoDato::Texto, 4);
    filas.anadirCampo(kNomAlmDev, TipoDato::Texto, 35);
    filas.anadirCampo(kDetalle, TipoDato::Texto, 1024);
    filas.abrir();
}

// m_empresa records which screen loaded the rows; the restriction is the header id.
void SolucionGlobal::CargarRMA(int idCabecera)
{
    m_empresa = false;
    cargar(QStringLiteral("(L.CABRMA = :CABRMA)"), {{QStringLiteral("CABRMA"), idCabecera}});
}

void SolucionGlobal::CargarEmpresa()
{
    m_empresa = true;
    // Occasional customers share ids with the suite's customers: only the real one is the
    // company.
    cargar(QStringLiteral("(C.CLIENTE = :PARIDCLIENTE) AND (C.CLIENTEOCASIONALSN = 0)"),
           {{QStringLiteral("PARIDCLIENTE"), m_datos.preferencias().EmpresaCliente}});
}

// The condition is spliced verbatim after WHERE and is followed by the fixed received-and-unsolved
// filter. Its named parameters are bound from the hash.
void SolucionGlobal::cargar(const QString &condicion, const QVariantHash &parametros)
{
    // Emptying the table and resetting the warehouse keeps a reload from mixing in rows from an
    // earlier load.
    filas.vaciar();
    idAlmacenSalida = 0;
    Sentencia s(m_datos.transaccion());
    s.preparar(QStringLiteral(
                   "SELECT L.IDLINRMA, L.LINEA, L.ARTICULOENTRADA, A.CODIGO, L.NOMBREARTICULO,\n"
                   "  L.NUMSERIEENTRADA, N.NUMEROSERIE, L.CANTIDADENTRADA1, L.ALMACENENTRADA, "
                   "W.CODIGO,\n"
                   "  W.NOMBRE, C.RMAASIGNADO, L.CABRMA\n"
                   "FROM LINEASRMACLIENTES L\n"
                   "  INNER JOIN CABECERARMACLIENTES C ON (C.IDCABRMA = L.CABRMA)\n"
                   "  LEFT OUTER JOIN ARTICULOS A ON (A.IDARTICULOS = L.ARTICULOENTRADA)\n"
                   "  LEFT OUTER JOIN NUMEROSSERIE N ON (N.IDNUMEROSSERIE = L.NUMSERIEENTRADA)\n"
                   "  LEFT OUTER JOIN ALMACENES W ON (W.IDALMACENES = L.ALMACENENTRADA)\n"
                   "WHERE ") +
               condicion +
               QStringLiteral(" AND (L.PENDIENTERECEPCION = 1) AND (L.SOLUCIONADO = 0)\n"
                              "ORDER BY C.RMAASIGNADO, L.LINEA"));
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
        s.fijar(it.key(), it.value());
    s.abrir();
    while (s.siguiente()) {
        filas.anadir();
        filas.campo(kSeleccionado).fijarValor(0);
        filas.campo(kIdLinea).fijarValor(s.valor(0));
        filas.campo(kIdCab).fijarValor(s.valor(12));
        filas.campo(kLinea).fijarValor(s.valor(1));
        filas.campo(kArtAveriado).fijarValor(s.valor(2));
        filas.campo(kCodigo).fijarValor(s.valor(3));
        filas.campo(kNombre).fijarValor(s.valor(4));
        // toInt turns a NULL serial into 0, which ConfirmarCantidad and ElegirSolucion read as "no
        // unit returned".
        filas.campo(kIdSerieAveriado).fijarValor(s.valor(5).toInt());
        filas.campo(kSerieAveriado).fijarValor(s.valor(6));
        // Quantity and its ceiling start equal; ConfirmarCantidad may lower kCantidad but never
        // raise it above kCantidadTotal.
        filas.campo(kCantidad).fijarValor(s.valor(7).toDouble());
        filas.campo(kCantidadTotal).fijarValor(s.valor(7).toDouble());
        filas.campo(kIdAlmSalida).fijarValor(s.valor(8).toInt());
        filas.campo(kCodAlmSalida).fijarValor(s.valor(9));
        filas.campo(kNomAlmSalida).fijarValor(s.valor(10));
        filas.campo(kRMA).fijarValor(s.valor(11));
        filas.campo(kSerieSN).fijarValor(0);
        filas.campo(kIdArtNuevo).fijarValor(0);
        filas.campo(kIdSerieNuevo).fijarValor(0);
        filas.campo(kIdAlmDev).fijarValor(0);
        filas.grabar();
        // Takes the first non-zero entry warehouse in RMA and line order; a row whose warehouse is
        // NULL yields 0 and is skipped.
        if (idAlmacenSalida == 0) idAlmacenSalida = s.valor(8).toInt();
    }
    // Leaves the cursor on the first row; an empty result leaves it as it is.
    if (!filas.vacio()) filas.primero();
}

// Each row is edited and posted in turn, so the cursor ends on the first row, not where the user
// left it.
void SolucionGlobal::SeleccionarTodos()
{
    if (filas.vacio()) return;
    for (filas.primero(); !filas.eof(); filas.siguiente()) {
        filas.editar();
        filas.campo(kSeleccionado).fijarValor(1);
        filas.grabar();
    }
    filas.primero();
}

void SolucionGlobal::DesmarcarTodos()
{
    if (filas.vacio()) return;
    for (filas.primero(); !filas.eof(); filas.siguiente()) {
        filas.editar();
        filas.campo(kSeleccionado).fijarValor(0);
        filas.grabar();
    }
    filas.primero();
}

// Acts on the current row and needs the article to give, which ElegirSolucion sets. The flag
// kSerieSN marks that a unit has been chosen.
bool SolucionGlobal::ElegirSerieNueva(int idSerie, const QString &numeroSerie)
{
    if (filas.vacio() || filas.eof() || filas.campo(kIdArtNuevo).comoEntero() <= 0) return false;
    filas.editar();
    filas.campo(kIdSerieNuevo).fijarValor(idSerie);
    filas.campo(kSerieNuevo).fijarValor(numeroSerie);
    filas.campo(kSerieSN).fijarValor(1);
    filas.grabar();
    return true;
}

// Example with total 5: "2,5" stores 2.5 and returns true, "7" shows cantidadSuperior(5) and
// restores 5, and "0" or "abc" shows CantidadNoNumerica and restores 5.
bool SolucionGlobal::ConfirmarCantidad(const QString &texto)
{
    if (filas.vacio() || filas.eof()) return false;
    const double total = filas.campo(kCantidadTotal).comoDouble();
    // A returned unit is one unit: its quantity is not edited.
    if (filas.campo(kIdSerieAveriado).comoEntero() > 0) return false;
    // Rows with a returned unit have already returned false, with no message.
    const std::optional<double> cantidad = cantidadDesdeTexto(texto);
    QString aviso;
    if (!cantidad || *cantidad <= 0)
        aviso = TextosSolucionGlobal::CantidadNoNumerica;
    else if (*cantidad > total)
        aviso = TextosSolucionGlobal::cantidadSuperior(total);
    filas.editar();
    // The ternary reads *cantidad only when there is no warning, so an unparsed text never
    // dereferences an empty optional.
    filas.campo(kCantidad).fijarValor(aviso.isEmpty() ? *cantidad : total);
    filas.grabar();
    if (!aviso.isEmpty()) MostrarAviso(TextosSolucionGlobal::Aviso, aviso);
    return aviso.isEmpty();
}

// Clears only the choice columns; the selection flag and the quantity remain.
void SolucionGlobal::limpiarEleccion()
{
    if (filas.vacio()) return;
    for (filas.primero(); !filas.eof(); filas.siguiente()) {
        filas.editar();
        for (const QString &n : {kIdArtNuevo, kIdSerieNuevo, kIdAlmDev, kSerieSN})
            filas.campo(n).fijarValor(0);
        for (const QString &n :
             {kCodArtNuevo, kNomArtNuevo, kSerieNuevo, kCodAlmDev, kNomAlmDev, kDetalle})
            filas.campo(n).limpiar();
        filas.grabar();
    }
    filas.primero();
}

bool SolucionGlobal::ElegirSolucion(int elegido, const VentanaArticulo &ventana)
{
    const Preferencias &p = m_datos.preferencias();
    TbvIBDataSet &c = m_datos.IBDSETCabeceraRMAClientes;
    Transaccion &t = m_datos.transaccion();
    // item is set first, and cancelar resets it to Ninguno and clears every row's choice.
    item = elegido;
    const auto cancelar = [this] {
        item = Ninguno;
        limpiarEleccion();
        return false;
    };
    // Valid items run from Reposicion (0) to SinAveria (5).
    if (elegido < Reposicion || elegido > SinAveria) return cancelar();
    // 1.
    if ((elegido == Reposicion || elegido == Cambio || elegido == Abono) && c.activo() &&
        !c.vacio() && p.EmpresaCliente != 0 &&
        c.campo("CLIENTE").comoEntero() == p.EmpresaCliente) {
        // Reposición, Cambio and Abono are refused when the open header's customer is the company
        // customer set in the preferences, provided that preference is non-zero.
        MostrarAviso(TextosSolucionGlobal::Aviso,
                     TextosSolucionGlobal::rmaDeLaEmpresa(c.campo("RMAASIGNADO").comoTexto()));
        return cancelar();
    }
    // 2.
    if (filas.enEdicion()) filas.grabar();
    // Pending edits are posted first, so the sum includes a quantity still being typed. Earlier
    // choices are then wiped before the total is rebuilt from the selected rows.
    limpiarEleccion();
    cantidadTotal = 0;
    if (!filas.vacio())
        for (filas.primero(); !filas.eof(); filas.siguiente())
            if (filas.campo(kSeleccionado).comoEntero() == 1)
                cantidadTotal += filas.campo(kCantidad).comoDouble();
    // 3.
    if (!(cantidadTotal > 0)) {
        // The negated test also refuses a NaN total, as well as an empty selection.
        MostrarAviso(TextosSolucionGlobal::Aviso, TextosSolucionGlobal::SinSeleccion);
        return cancelar();
    }
    // 4.
    if (elegido == Reposicion || elegido == Cambio) {
        // Uses AlmacenCambioDirecto when it is 1 or more, otherwise the header's ALMACEN,
        // otherwise 0. When no warehouse matches, value() leaves the code and name empty.
        const int almacen = p.AlmacenCambioDirecto >= 1
                                ? p.AlmacenCambioDirecto
                                : (c.activo() ? c.campo("ALMACEN").comoEntero() : 0);
        const QVector<QVariant> w = Sentencia::ejecutarUna(
            t, QStringLiteral("SELECT CODIGO, NOMBRE FROM ALMACENES WHERE IDALMACENES = :W"),
            {{QStringLiteral("W"), almacen}});
        codigoAlmacen = w.value(0).toString();
        nombreAlmacen = w.value(1).toString();
        propuesto = {};
        // For Reposición, each selected row's returned article must have stock in that warehouse.
        if (elegido == Reposicion) {
            bool conStock = false;
            for (filas.primero(); !filas.eof(); filas.siguiente()) {
                if (filas.campo(kSeleccionado).comoEntero() != 1) continue;
                const double stock =
                    Sentencia::ejecutarUna(
                        t,
                        QStringLiteral("SELECT COALESCE(SUM(STOCKACTUAL1), 0) FROM "
                                       "ARTICULOSALMACEN WHERE (ARTICULOCARACTERISTICA = :A) AND "
                                       "(ALMACEN = :W)"),
                        {{QStringLiteral("A"), filas.campo(kArtAveriado).comoEntero()},
                         {QStringLiteral("W"), almacen}})
                        .value(0)
                        .toDouble();
                // A row with stock proposes its own article; when several have stock, the last one
                // in table order wins.
                if (stock > 0) {
                    // The window proposes the returned article itself.
                    conStock = true;
                    propuesto.id = filas.campo(kArtAveriado).comoEntero();
                    propuesto.codigo = filas.campo(kCodigo).comoTexto();
                    propuesto.nombre = filas.campo(kNombre).comoTexto();
                    continue;
                }
                // A row without stock is warned about and deselected. cantidadTotal keeps the sum
                // computed earlier.
                MostrarAviso(TextosSolucionGlobal::Aviso,
                             TextosSolucionGlobal::sinStockReposicion(
                                 filas.campo(kNombre).comoTexto(), stock));
                filas.editar();
                filas.campo(kSeleccionado).fijarValor(0);
                filas.grabar();
            }
            // When no selected row had stock, the choice is cancelled.
            if (!conStock) return cancelar();
        }
        // With no window given, or when the user cancels it, the choice is cleared.
        const std::optional<ArticuloCambio> a =
            ventana ? ventana(cantidadTotal, almacen) : std::nullopt;
        if (!a) return cancelar();
        for (filas.primero(); !filas.eof(); filas.siguiente()) {
            filas.editar();
            // A returned id of 0 or below deselects every row, and the check after the loop then
            // cancels.
            if (a->id <= 0) {
                filas.campo(kSeleccionado).fijarValor(0);
            } else if (filas.campo(kSeleccionado).comoEntero() == 1) {
                filas.campo(kIdArtNuevo).fijarValor(a->id);
                filas.campo(kCodArtNuevo).fijarValor(a->codigo);
                filas.campo(kNomArtNuevo).fijarValor(a->nombre);
                filas.campo(kIdAlmDev).fijarValor(a->idAlmacen);
                filas.campo(kCodAlmDev).fijarValor(a->codigoAlmacen);
                filas.campo(kNomAlmDev).fijarValor(a->nombreAlmacen);
                filas.campo(kSerieSN).fijarValor(a->numeroSerieSN ? 1 : 0);
                filas.campo(kDetalle).fijarValor(a->notas);
            }
            filas.grabar();
        }
        filas.primero();
        if (a->id <= 0) return cancelar();
        return true;
    }
    // 5.
    static const QString detalles[] = {
        QStringLiteral("Artículo REPARADO"),
        QStringLiteral("ÁBONADO\r\nLa Gestión del Abono correspondiente a esta devolución será "
                       "tramitada por el Departamento designado para éste fín"),
        QStringLiteral("Artículo SIN ARREGLO"), QStringLiteral("Artículo SIN AVERÍA")};
    // Reparado, Abono, SinArreglo and SinAveria give back the returned article into its entry
    // warehouse.
    for (filas.primero(); !filas.eof(); filas.siguiente()) {
        if (filas.campo(kSeleccionado).comoEntero() != 1) continue;
        filas.editar();
        filas.campo(kIdArtNuevo).fijarValor(filas.campo(kArtAveriado).valor());
        filas.campo(kCodArtNuevo).fijarValor(filas.campo(kCodigo).valor());
        filas.campo(kNomArtNuevo).fijarValor(filas.campo(kNombre).valor());
        filas.campo(kIdAlmDev).fijarValor(filas.campo(kIdAlmSalida).valor());
        filas.campo(kCodAlmDev).fijarValor(filas.campo(kCodAlmSalida).valor());
        filas.campo(kNomAlmDev).fijarValor(filas.campo(kNomAlmSalida).valor());
        // The index is elegido minus Reparado, so Reparado maps to 0, Abono to 1, SinArreglo to 2
        // and SinAveria to 3.
        filas.campo(kDetalle).fijarValor(detalles[elegido - Reparado]);
        // When a unit was returned, that same unit is the one given back, and the serial flag is
        // set.
        if (filas.campo(kIdSerieAveriado).comoEntero() > 0) {
            filas.campo(kSerieSN).fijarValor(1);
            filas.campo(kIdSerieNuevo).fijarValor(filas.campo(kIdSerieAveriado).valor());
            filas.campo(kSerieNuevo).fijarValor(filas.campo(kSerieAveriado).valor());
        }
        filas.grabar();
    }
    filas.primero();
    return true;
}

} // namespace rma
