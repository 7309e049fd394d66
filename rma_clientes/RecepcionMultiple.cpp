/*
 * Lists customer RMA lines whose reception is still pending in an in-memory grid (filas), lets the
 * user tick them, and receives every ticked line with one shared reception date, location and
 * warehouse. cargar runs one query built from a filter fragment and its parameters;
 * CargarPorCliente, CargarPorCodigoCliente and AnadirRMA feed it and return the customer code to
 * show. Aceptar checks the shared data, walks the ticked rows under a progress window and calls
 * recibirFila for each. recibirFila runs the line update, the history record, the serial update
 * and the stock entry as one unit of work per line, so one failing line is reported and the rest
 * go on. RMAsAImprimir then gives the distinct headers of the ticked rows for the reception form.
 */
#include "rma_clientes/RecepcionMultiple.h"

#include "contexto/ContextoTrabajo.h"
#include "contexto/Preferencias.h"
#include "data/Mensajes.h"
#include "data/Sentencia.h"
#include "data/ServicioMensajes.h"
#include "data/Transaccion.h"
#include "data/UnidadDeTrabajo.h"
#include "resolucion/ProcedimientoStockLinea.h"
#include "rma_clientes/RecepcionLinea.h"
#include "rma_clientes/TDatosRMAClientes.h"

#include <QSet>

#include <algorithm>

namespace rma {

namespace {

// CR LF separator shared by the summary text and the history notes, so each note or failure sits
// on its own line.
const QString kFin = QStringLiteral("\r\n");

// The grid's fields.
const QString kSeleccionar = QStringLiteral("Seleccionar");
// Field names of the grid; the text widths given to them in the constructor are matched by the
// left() truncations in cargar.
const QString kDetalleAveria = QStringLiteral("DetalleAveria");
const QString kRMA = QStringLiteral("RMA Asignado");
const QString kLinea = QStringLiteral("Linea");
const QString kCantidad = QStringLiteral("Cantidad");
const QString kCtdRecepcion = QStringLiteral("Ctd. Recepción");
const QString kCodArticulo = QStringLiteral("Cód. Artículo");
const QString kArticulo = QStringLiteral("Artículo");
const QString kSerie = QStringLiteral("Nº Serie");
const QString kGarantia = QStringLiteral("Garantía");
const QString kCliente = QStringLiteral("Cliente");
const QString kSituacion = QStringLiteral("Situación");
const QString kSerieDoc = QStringLiteral("Serie");
const QString kIdLinRMA = QStringLiteral("IdLinRMA");
const QString kIdCabecera = QStringLiteral("IdCabecera");
const QString kEstadoArticulo = QStringLiteral("EstadoArticulo");
const QString kIdArticulo = QStringLiteral("Id_ArticuloEntrada");

// Dates of the history notes: month/day/year and midnight.
QString textoFecha(const QDate &fecha)
{
    // The time part is always written as midnight, since a QDate carries no time.
    return fecha.toString(QStringLiteral("MM/dd/yyyy")) + QStringLiteral(" 00:00:00");
}

} // namespace

// Builds the print question with the form name from the preferences between parentheses.
QString TextosRecepcionMultiple::preguntaImprimir(const QString &formulario)
{
    return QStringLiteral("¿ Desea Imprimir el Formulario: (") + formulario +
           QStringLiteral(") de los RMAs seleccionados ?");
}

// Example: 3 received, two failures, not stopped gives "Líneas recepcionadas: 3", a blank line,
// "Líneas NO recepcionadas (2):" and then each failure on its own line; when stopped, the
// interruption line comes before the failures.
QString TextosRecepcionMultiple::resumen(int recibidas, const QStringList &fallidas, bool detenida)
{
    QString texto = QStringLiteral("Líneas recepcionadas: %1").arg(recibidas);
    if (detenida) texto += kFin + kFin + QStringLiteral("Recepción interrumpida por el usuario.");
    if (!fallidas.isEmpty())
        texto += kFin + kFin +
                 QStringLiteral("Líneas NO recepcionadas (%1):").arg(fallidas.size()) + kFin +
                 fallidas.join(kFin);
    return texto;
}

// m_sentencias runs on the data module's transaction, the same one cargar and recibirFila use; the
// grid gets its fields and is opened here, so the loading routines can add rows straight away.
RecepcionMultiple::RecepcionMultiple(TDatosRMAClientes &datos, ContextoTrabajo &contexto)
    : m_datos(datos), m_contexto(contexto), m_sentencias(datos.transaccion())
{
    filas.setObjectName(QStringLiteral("RxRecepcion"));
    filas.anadirCampo(kSeleccionar, TipoDato::Entero32);
    filas.anadirCampo(kDetalleAveria, TipoDato::Texto, 1024);
    filas.anadirCampo(kRMA, TipoDato::Texto, 25);
    filas.anadirCampo(kLinea, TipoDato::Entero32);
    filas.anadirCampo(kCantidad, TipoDato::Entero32);
    filas.anadirCampo(kCtdRecepcion, TipoDato::Entero32);
    filas.anadirCampo(kCodArticulo, TipoDato::Texto, 18);
    filas.anadirCampo(kArticulo, TipoDato::Texto, 50);
    filas.anadirCampo(kSerie, TipoDato::Texto, 25);
    filas.anadirCampo(kGarantia, TipoDato::Entero16);
    filas.anadirCampo(kCliente, TipoDato::Texto, 35);
    filas.anadirCampo(kSituacion, TipoDato::Texto, 21);
    filas.anadirCampo(kSerieDoc, TipoDato::Entero32);
    filas.anadirCampo(kIdLinRMA, TipoDato::Entero32);
    filas.anadirCampo(kIdCabecera, TipoDato::Entero32);
    filas.anadirCampo(kEstadoArticulo, TipoDato::Texto, 1);
    filas.anadirCampo(kIdArticulo, TipoDato::Entero32);
    filas.abrir();
}

// An unknown or empty state code yields an empty text, because QHash::value returns a default
// QString for a missing key.
QString RecepcionMultiple::textoSituacion(const QString &codigo)
{
    static const QHash<QString, QString> textos = {
        {QStringLiteral("E"), QStringLiteral("Enviado al Proveedor")},
        {QStringLiteral("P"), QStringLiteral("Pendiente de Gestión")},
        {QStringLiteral("D"), QStringLiteral("Devuelto por el Proveedor")},
        {QStringLiteral("C"), QStringLiteral("Enviado al Cliente")},
        {QStringLiteral("X"), QStringLiteral("Pendiente de Envío")},
        {QStringLiteral("S"), QStringLiteral("Abonado / Sin Arreglo")},
        {QStringLiteral("R"), QStringLiteral("Retornado al Almacén")},
    };
    return textos.value(codigo);
}

// The warehouse box starts ticked only when all three preferences agree; any one of them off
// leaves it unticked.
bool RecepcionMultiple::RecepcionarEnAlmacenAlAbrir() const
{
    const Preferencias &p = m_datos.preferencias();
    return p.AlmacenProductoTerminadoSN == 1 && p.Almacen_ProductoAveriado > 0 &&
           p.RecepcionEnAlmacenArtCli == 1;
}

// Proposes the warehouse of preference AlmacenC; a non-positive id or one not found in ALMACENES
// gives an empty Almacen.
RecepcionMultiple::Almacen RecepcionMultiple::AlmacenPropuesto()
{
    const int id = m_datos.preferencias().AlmacenC;
    if (id <= 0) return {};
    const QVector<QVariant> f = Sentencia::ejecutarUna(
        m_datos.transaccion(),
        QStringLiteral("SELECT CODIGO, NOMBRE FROM ALMACENES WHERE (IDALMACENES = :ID)"),
        {{QStringLiteral("ID"), id}});
    if (f.isEmpty()) return {};
    return {id, f.value(0).toString(), f.value(1).toString()};
}

// ---------------------------------------------------------------------------------- loading

void RecepcionMultiple::cargar(const QString &filtro, const QVariantHash &parametros, bool vaciar)
{
    // The filter is appended after a trailing AND, so it must be a complete condition whose
    // parameters are all in parametros; only lines of the working company whose PENDIENTERECEPCION
    // is null or 0 are listed.
    Sentencia s(m_datos.transaccion());
    s.preparar(QStringLiteral(
                   "SELECT L.IDLINRMA, L.CABRMA, L.DETALLEAVERIA, C.RMAASIGNADO, L.LINEA,\n"
                   "  L.CANTIDADSALIDA1, A.CODIGO, L.NOMBREARTICULO, NS.NUMEROSERIE, L.GARANTIA,\n"
                   "  C.NOMBRE, L.ESTADOARTICULO, C.SERIE, L.ARTICULOENTRADA\n"
                   "FROM LINEASRMACLIENTES L\n"
                   "  INNER JOIN CABECERARMACLIENTES C ON (C.IDCABRMA = L.CABRMA)\n"
                   "  LEFT OUTER JOIN ARTICULOS A ON (A.IDARTICULOS = L.ARTICULOENTRADA)\n"
                   "  LEFT OUTER JOIN NUMEROSSERIE NS ON (NS.IDNUMEROSSERIE = L.NUMSERIEENTRADA)\n"
                   "WHERE (C.EMPRESA = :PARIDEMPRESA) AND (COALESCE(L.PENDIENTERECEPCION, 0) = 0)\n"
                   "  AND ") +
               filtro + QStringLiteral("\nORDER BY C.NOMBRE, C.RMAASIGNADO, L.LINEA"));
    s.fijar(QStringLiteral("PARIDEMPRESA"), m_contexto.IdEmpresa);
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
        s.fijar(it.key(), it.value());
    // When the grid is kept, the ids already in it are gathered first, so adding a header whose
    // lines are listed does not duplicate them.
    if (vaciar) filas.vaciar();
    QSet<int> listadas;
    if (!vaciar && !filas.vacio()) {
        filas.primero();
        while (!filas.eof()) {
            listadas.insert(filas.campo(kIdLinRMA).comoEntero());
            filas.siguiente();
        }
    }
    s.abrir();
    while (s.siguiente()) {
        const int idLinea = s.valor(0).toInt();
        // The same RMA chosen twice lists its lines once.
        if (listadas.contains(idLinea)) continue;
        listadas.insert(idLinea);
        // The quantity is read as a double and truncated toward zero, e.g. 2.7 becomes 2; Cantidad
        // and Ctd. Recepción start equal, and only Ctd. Recepción is used on receiving a line
        // without serial.
        const int cantidad = static_cast<int>(s.valor(5).toDouble());
        filas.anadir();
        filas.campo(kSeleccionar).fijarValor(0);
        filas.campo(kDetalleAveria).fijarValor(s.valor(2).toString().left(1024));
        filas.campo(kRMA).fijarValor(s.valor(3));
        filas.campo(kLinea).fijarValor(s.valor(4));
        filas.campo(kCantidad).fijarValor(cantidad);
        filas.campo(kCtdRecepcion).fijarValor(cantidad);
        filas.campo(kCodArticulo).fijarValor(s.valor(6));
        filas.campo(kArticulo).fijarValor(s.valor(7).toString().left(50));
        filas.campo(kSerie).fijarValor(s.valor(8));
        filas.campo(kGarantia).fijarValor(s.valor(9).toInt());
        filas.campo(kCliente).fijarValor(s.valor(10).toString().left(35));
        // Situación holds the readable text while EstadoArticulo keeps the first character of the
        // raw code for the history record.
        filas.campo(kSituacion).fijarValor(textoSituacion(s.valor(11).toString()));
        filas.campo(kSerieDoc).fijarValor(s.valor(12));
        filas.campo(kIdLinRMA).fijarValor(idLinea);
        filas.campo(kIdCabecera).fijarValor(s.valor(1));
        filas.campo(kEstadoArticulo).fijarValor(s.valor(11).toString().left(1));
        filas.campo(kIdArticulo).fijarValor(s.valor(13));
        filas.grabar();
    }
    // Leaves the cursor on the first row whenever there is one.
    if (!filas.vacio()) filas.primero();
}

// Replaces the grid with the customer's pending lines; the customer code comes from AUXCLIENTES
// for an occasional customer and CLIENTES otherwise, and is empty when the id is not found.
QString RecepcionMultiple::CargarPorCliente(int idCliente, bool ocasional)
{
    cargar(QStringLiteral("(C.CLIENTE = :PARCLIENTE) AND "
                          "(COALESCE(C.CLIENTEOCASIONALSN, 0) = :PAROCASIONAL)"),
           {{QStringLiteral("PARCLIENTE"), idCliente},
            {QStringLiteral("PAROCASIONAL"), ocasional ? 1 : 0}},
           true);
    const QVector<QVariant> codigo = Sentencia::ejecutarUna(
        m_datos.transaccion(),
        ocasional ? QStringLiteral("SELECT CODIGO FROM AUXCLIENTES WHERE (IDAUXCLI = :ID)")
                  : QStringLiteral("SELECT CODIGO FROM CLIENTES WHERE (IDCLIENTES = :ID)"),
        {{QStringLiteral("ID"), idCliente}});
    return codigo.value(0).toString();
}

// Looks the code up in both customer tables; when both match, the occasional load runs second and,
// since CargarPorCliente empties the grid, its rows and code replace the regular customer's.
// Neither matching leaves the grid as it was and returns an empty code.
QString RecepcionMultiple::CargarPorCodigoCliente(const QString &codigo)
{
    QString mostrado;
    const QVector<QVariant> cliente = Sentencia::ejecutarUna(
        m_datos.transaccion(),
        QStringLiteral("SELECT IDCLIENTES FROM CLIENTES WHERE (CODIGO = :PARCODIGO) AND "
                       "(GRUPOEMPRESAS = :PARGRUPO)"),
        {{QStringLiteral("PARCODIGO"), codigo},
         {QStringLiteral("PARGRUPO"), m_contexto.IdGrupoEmpresas}});
    if (!cliente.isEmpty()) mostrado = CargarPorCliente(cliente.value(0).toInt(), false);
    const QVector<QVariant> ocasional = Sentencia::ejecutarUna(
        m_datos.transaccion(),
        QStringLiteral("SELECT IDAUXCLI FROM AUXCLIENTES WHERE (CODIGO = :PARCODIGO)"),
        {{QStringLiteral("PARCODIGO"), codigo}});
    if (!ocasional.isEmpty()) mostrado = CargarPorCliente(ocasional.value(0).toInt(), true);
    return mostrado;
}

// Appends the header's pending lines without emptying the grid; the returned code comes from
// AUXCLIENTES when the header is flagged occasional, else from CLIENTES.
QString RecepcionMultiple::AnadirRMA(int idCabecera)
{
    cargar(QStringLiteral("(C.IDCABRMA = :PARIDCABRMA)"),
           {{QStringLiteral("PARIDCABRMA"), idCabecera}}, false);
    const QVector<QVariant> codigo = Sentencia::ejecutarUna(
        m_datos.transaccion(),
        QStringLiteral("SELECT CASE WHEN COALESCE(C.CLIENTEOCASIONALSN, 0) = 1 THEN AC.CODIGO "
                       "ELSE CL.CODIGO END\n"
                       "FROM CABECERARMACLIENTES C\n"
                       "  LEFT OUTER JOIN CLIENTES CL ON (CL.IDCLIENTES = C.CLIENTE)\n"
                       "  LEFT OUTER JOIN AUXCLIENTES AC ON (AC.IDAUXCLI = C.CLIENTE)\n"
                       "WHERE (C.IDCABRMA = :PARIDCABRMA)"),
        {{QStringLiteral("PARIDCABRMA"), idCabecera}});
    return codigo.value(0).toString();
}

// Each row is edited and posted in turn; the cursor ends on the first row.
void RecepcionMultiple::SeleccionarTodos()
{
    if (filas.vacio()) return;
    filas.primero();
    while (!filas.eof()) {
        filas.editar();
        filas.campo(kSeleccionar).fijarValor(1);
        filas.grabar();
        filas.siguiente();
    }
    filas.primero();
}

// Same walk as SeleccionarTodos, setting every mark to 0.
void RecepcionMultiple::DesmarcarTodos()
{
    if (filas.vacio()) return;
    filas.primero();
    while (!filas.eof()) {
        filas.editar();
        filas.campo(kSeleccionar).fijarValor(0);
        filas.grabar();
        filas.siguiente();
    }
    filas.primero();
}

// ---------------------------------------------------------------------------------- accept

QString RecepcionMultiple::notasHistorial(const DatosRecepcion &d, int cantidad, bool conSerie,
                                          bool entradaAlmacen, bool web)
{
    // Notes are "name = value" lines joined by CR LF; the serial flag forces the entry quantity to
    // 1, and the warehouse and web lines are added only when their flags hold.
    QString n = QStringLiteral("Recepcionado = 1\r\nFecha Recepción = ") +
                textoFecha(d.fechaRecepcion) + kFin + QStringLiteral("Fecha Envío = ") +
                textoFecha(d.fechaEnvio) + kFin + QStringLiteral("Id_Localización = ") +
                QString::number(d.idLocalizacion) + kFin + QStringLiteral("Cód. Localización = ") +
                d.codigoLocalizacion + kFin + QStringLiteral("Localización = ") +
                d.nombreLocalizacion + kFin + QStringLiteral("Id_AlmacenEntrada = ") +
                QString::number(d.idAlmacen) + kFin + QStringLiteral("Cód. Almacen Entrada = ") +
                d.codigoAlmacen + kFin + QStringLiteral("Nombre Almacen Entrada = ") +
                d.nombreAlmacen;
    n += kFin + QStringLiteral("Cantidad entrada = ") +
         (conSerie ? QStringLiteral("1") : QString::number(cantidad));
    if (entradaAlmacen) n += kFin + QStringLiteral("Recepcionado en Almacén = 1");
    if (web) n += kFin + QStringLiteral("Acualización Web = 1");
    return n;
}

// realizada becomes true only after the confirmation and the required data (valid reception date,
// positive location and warehouse) pass; either failing returns with nothing received.
RecepcionMultiple::Resultado RecepcionMultiple::Aceptar(const DatosRecepcion &datos)
{
    Resultado r;
    if (!PedirConfirmacion(TextosRecepcionMultiple::Aviso, TextosRecepcionMultiple::Confirmar))
        return r;
    if (!datos.fechaRecepcion.isValid() || datos.idLocalizacion <= 0 || datos.idAlmacen <= 0) {
        MostrarAviso(TextosRecepcionMultiple::Aviso, TextosRecepcionMultiple::FaltanDatos);
        return r;
    }
    r.realizada = true;
    // Posts a pending grid edit first, so a mark just ticked is counted and received.
    if (filas.enEdicion()) filas.grabar();
    // Counting the ticked rows first sizes the progress window; with none, no window opens.
    int elegidas = 0;
    if (!filas.vacio()) {
        filas.primero();
        while (!filas.eof()) {
            if (filas.campo(kSeleccionar).comoEntero() == 1) ++elegidas;
            filas.siguiente();
        }
    }
    if (elegidas > 0) {
        const auto progreso = abrirProgreso(TipoProgreso::Porcentaje,
                                            QStringLiteral("Recepcionando Artículos"), elegidas);
        filas.primero();
        while (!filas.eof()) {
            if (filas.campo(kSeleccionar).comoEntero() == 1) {
                recibirFila(datos, r);
                progreso->avanzar();
                // Stopping takes effect after the current row, which has already been handled;
                // rows handled before it are not undone.
                if (!progreso->continuar()) {
                    r.detenida = true;
                    break;
                }
            }
            filas.siguiente();
        }
    }
    // Commits the transaction keeping its context, whether lines were received, failed or the run
    // stopped; the summary appears only when stopped or when some line failed.
    m_datos.transaccion().commitRetaining();
    if (r.detenida || !r.fallidas.isEmpty())
        MostrarAviso(TextosRecepcionMultiple::Aviso,
                     TextosRecepcionMultiple::resumen(r.recibidas, r.fallidas, r.detenida));
    return r;
}

void RecepcionMultiple::recibirFila(const DatosRecepcion &d, Resultado &r)
{
    Transaccion &t = m_datos.transaccion();
    const Preferencias &p = m_datos.preferencias();
    const int idLinea = filas.campo(kIdLinRMA).comoEntero();
    const int linea = filas.campo(kLinea).comoEntero();
    const QString codigoRMA = filas.campo(kRMA).comoTexto();
    // A row with a serial text is always received with quantity 1; otherwise the editable Ctd.
    // Recepción is used.
    const bool conSerie = !filas.campo(kSerie).comoTexto().trimmed().isEmpty();
    const int cantidad = conSerie ? 1 : filas.campo(kCtdRecepcion).comoEntero();
    const bool web =
        p.IdSerieWeb > 0 && filas.campo(kSerieDoc).comoEntero() == p.IdSerieWeb && linea == 1;
    try {
        // The line's update, its history record and its stock entry are one unit.
        UnidadDeTrabajo unidad(t);
        // The pending state and the header's customer are read again inside the unit, so the
        // grid's copy is not relied on.
        const QVector<QVariant> actual = m_sentencias.ejecutarUna(
            QStringLiteral("SELECT COALESCE(L.PENDIENTERECEPCION, 0), C.CLIENTE,\n"
                           "  COALESCE(C.CLIENTEOCASIONALSN, 0)\n"
                           "FROM LINEASRMACLIENTES L\n"
                           "  INNER JOIN CABECERARMACLIENTES C ON (C.IDCABRMA = L.CABRMA)\n"
                           "WHERE (L.IDLINRMA = :ID)"),
            {{QStringLiteral("ID"), idLinea}});
        // Received already (listed twice, or by someone else meanwhile): nothing to do.
        if (actual.isEmpty() || actual.value(0).toInt() == 1) {
            // Counted apart from received and failed lines and not reported as an error.
            ++r.yaRecibidas;
            return;
        }
        // The stock entry is made only when the user asked for it and the header's customer is not
        // the company itself per preference EmpresaCliente; the same flag fills both warehouse
        // columns of the line.
        const bool entrada =
            d.recepcionarEnAlmacen &&
            !RecepcionLinea::esClientePropio(actual.value(1).toInt(), actual.value(2).toInt(),
                                             p.EmpresaCliente);
        // 1. The line.
        m_sentencias.ejecutarUna(
            QStringLiteral("UPDATE LINEASRMACLIENTES SET FECHARECEPCION = :FECHARECEPCION,\n"
                           "  FECHAENVIO = :FECHAENVIO, LOCALIZACION = :LOCALIZACION,\n"
                           "  ALMACENENTRADA = :ALMACEN, PENDIENTERECEPCION = 1,\n"
                           "  ACTUALIZARWEBSN = COALESCE(:WEB, ACTUALIZARWEBSN),\n"
                           "  RECEPCIONADOENALMACEN = :ENTRADA, GENERADOMOVALMACENENTRADA = "
                           ":ENTRADA,\n"
                           "  CANTIDADENTRADA1 = :CANTIDAD\n"
                           "WHERE (IDLINRMA = :ID)"),
            {{QStringLiteral("FECHARECEPCION"), QDateTime(d.fechaRecepcion, QTime(0, 0))},
             {QStringLiteral("FECHAENVIO"),
              d.fechaEnvio.isValid() ? QVariant(QDateTime(d.fechaEnvio, QTime(0, 0))) : QVariant()},
             {QStringLiteral("LOCALIZACION"), d.idLocalizacion},
             {QStringLiteral("ALMACEN"), d.idAlmacen},
             {QStringLiteral("WEB"), web ? QVariant(1) : QVariant()},
             {QStringLiteral("ENTRADA"), entrada ? 1 : 0},
             {QStringLiteral("CANTIDAD"), cantidad},
             {QStringLiteral("ID"), idLinea}});
        // 2. Its history record.
        m_sentencias.ejecutarUna(
            QStringLiteral(
                "INSERT INTO HISTORIAL_RMA (IDHISTORIAL_RMA, ID_USUARIO, ID_CABRMA, ID_LINRMA,\n"
                "  TIPOACCION, ESTADO, SITUACIONARTICULO, FECHA, NOTAS, TABLA, ID_ARTICULO,\n"
                "  NOMBREARTICULO)\n"
                "VALUES (GEN_ID(GENIDHISTORIAL_RMA, 1), :USUARIO, :CABECERA, :LINEA, 'R', 'P',\n"
                "  :SITUACION, :FECHA, :NOTAS, :TABLA, :ARTICULO, :NOMBRE)"),
            {{QStringLiteral("USUARIO"), m_contexto.IdUsuario},
             {QStringLiteral("CABECERA"), filas.campo(kIdCabecera).valor()},
             {QStringLiteral("LINEA"), idLinea},
             {QStringLiteral("SITUACION"), filas.campo(kEstadoArticulo).valor()},
             {QStringLiteral("FECHA"), QDateTime::currentDateTime()},
             {QStringLiteral("NOTAS"), notasHistorial(d, cantidad, conSerie, entrada, web)},
             {QStringLiteral("TABLA"), (QStringLiteral("Línea [") + QString::number(linea) +
                                        QStringLiteral("] - RMA Nº. ") + codigoRMA)
                                           .left(35)},
             {QStringLiteral("ARTICULO"), filas.campo(kIdArticulo).valor()},
             {QStringLiteral("NOMBRE"), filas.campo(kArticulo).valor()}});
        // The returned unit is held by its line, as a single reception does; a stock entry
        // then puts it in the warehouse.
        if (conSerie)
            m_sentencias.ejecutarUna(
                QStringLiteral(
                    "UPDATE NUMEROSSERIE SET DISPONIBLE = 0, FECHAMODIFICACION = :FECHA,\n"
                    "  USUARIOMODIFICACION = :USUARIO, LINEARMACLIENTES = :LINEA, ESTADO = 'RMA'\n"
                    "WHERE IDNUMEROSSERIE = (SELECT NUMSERIEENTRADA FROM LINEASRMACLIENTES\n"
                    "  WHERE (IDLINRMA = :LINEA))"),
                {{QStringLiteral("FECHA"), QDateTime::currentDateTime()},
                 {QStringLiteral("USUARIO"), m_contexto.IdUsuario},
                 {QStringLiteral("LINEA"), idLinea}});
        // 3. The stock entry.
        if (entrada) {
            // The reception stock entry uses the chosen warehouse as both warehouses and runs
            // through m_sentencias, inside the same unit as the line update.
            ejecutarStockLinea(t,
                               {d.idAlmacen, d.idAlmacen, idLinea, m_contexto.IdEmpresa, codigoRMA,
                                *indicadoresStockLinea(CasoStockLinea::Recepcion, false)},
                               &m_sentencias);
        }
        // The unit is confirmed only after every step has run; an exception in any step skips this
        // and the count, and the row goes to the failures instead.
        unidad.confirmar();
        ++r.recibidas;
    } catch (const std::exception &e) {
        // Each failure reads "RMA <code> Línea <n>: <error>" and is shown later in the summary of
        // Aceptar.
        r.fallidas.append(QStringLiteral("RMA ") + codigoRMA + QStringLiteral(" Línea ") +
                          QString::number(linea) + QStringLiteral(": ") + textoDeError(e));
    }
}

// Empty when preference FormularioRecepcionMultiple is empty, the user declines or the grid is
// empty; otherwise the headers of ticked rows, each once and ascending, e.g. headers 7, 3, 7 give
// 3, 7.
QVector<int> RecepcionMultiple::RMAsAImprimir()
{
    QVector<int> r;
    const QString formulario = m_datos.preferencias().FormularioRecepcionMultiple;
    if (formulario.isEmpty()) return r;
    if (!MostrarAvisoNuevo(TextosRecepcionMultiple::ImprimirTitulo,
                           TextosRecepcionMultiple::preguntaImprimir(formulario), true))
        return r;
    if (filas.vacio()) return r;
    filas.primero();
    while (!filas.eof()) {
        if (filas.campo(kSeleccionar).comoEntero() == 1) {
            const int id = filas.campo(kIdCabecera).comoEntero();
            if (!r.contains(id)) r.append(id);
        }
        filas.siguiente();
    }
    std::sort(r.begin(), r.end());
    return r;
}

} // namespace rma
