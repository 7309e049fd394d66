/*
 * Implements the customer RMA maintenance rules on the data module's header and line datasets: two
 * message builders, header additions before a save, transport defaults, the header's solved state
 * derived from its lines, the guards in front of line operations, and the removal of receptions.
 * Most methods act on the module's current header or line record, so callers must position those
 * datasets first. DatosDefecto reuses prepararGrabacion before its own save. QuitarRecepcion works
 * instead by line ids, through prepared statements in one unit of work, writing one history record
 * per changed line.
 */
#include "rma_clientes/ReglasMantenimientoRMAClientes.h"

#include "contexto/CierreInventario.h"
#include "contexto/ContextoTrabajo.h"
#include "contexto/HistorialCambios.h"
#include "contexto/PermisosUsuario.h"
#include "contexto/Preferencias.h"
#include "contexto/TDatos.h"
#include "data/Mensajes.h"
#include "data/Sentencia.h"
#include "data/Transaccion.h"
#include "data/UnidadDeTrabajo.h"
#include "rma_clientes/SentenciasRMAClientes.h"
#include "rma_clientes/TDatosRMAClientes.h"
#include "rma_proveedores/TDatosRMAProveedores.h"

#include <QDateTime>

namespace rma {

namespace TextosRMAClientes {

// Appends the supplier RMA code to the fixed refusal text.
QString lineaEnlazadaProveedor(const QString &codigoRMAProveedor)
{
    return QStringLiteral(
               "\t\nNo se Puede Borrar esta Línea,\t\nse encuentra enlazada a un RMA de "
               "Proveedor.\t\nPara poder Borrar la Línea debe de eliminarla\t\ndel RMA de "
               "Proveedor al que se encuentra enlazado.\t\n\t\nRMA del Proveedor Asignado:  ") +
           codigoRMAProveedor;
}

// Example: code R1 and notes X give "\t\nNOTAS:  RMA ASIGNADO ( R1 )", a blank line made of two
// CRLF pairs, then X.
QString avisoNotas(const QString &codigoRMA, const QString &notas)
{
    return QStringLiteral("\t\nNOTAS:  RMA ASIGNADO ( ") + codigoRMA + QStringLiteral(" )") +
           QStringLiteral("\r\n\r\n") + notas;
}

} // namespace TextosRMAClientes

ReglasMantenimientoRMAClientes::ReglasMantenimientoRMAClientes(TDatosRMAClientes &rma,
                                                               ContextoTrabajo &contexto)
    : m_rma(rma), m_contexto(contexto)
{
}

QString ReglasMantenimientoRMAClientes::columnaRestriccionUsuario() const
{
    // Only the value 1 restricts the list; any other value returns an empty string, so every
    // user's RMAs show.
    if (m_rma.preferencias().VerSoloUsuarioActivo_SN != 1) return {};
    // Takes the source column mapped to USUALTA; when that key is absent, value() also yields an
    // empty string.
    return SentenciasRMAClientes::origenesListaMantenimiento().value(QStringLiteral("USUALTA"));
}

void ReglasMantenimientoRMAClientes::prepararGrabacion(bool enviarPortesPagados)
{
    TbvIBDataSet &c = m_rma.IBDSETCabeceraRMAClientes;
    // Outside edit or insert nothing is written and the save marker is not set.
    if (!c.enEdicion()) return;
    c.campo("MODOENVIO")
        .fijarValor(enviarPortesPagados ? TextosRMAClientes::PortesDebidos
                                        : TextosRMAClientes::PortesPagados);
    m_rma.marcarGrabadoPorUsuario();
    c.campo("EMPRESA").fijarValor(m_contexto.IdEmpresa);
    c.campo("DIVISA").fijarValor(m_contexto.ParIDMonedaEmpresa);
    c.campo("MONEDAEMPRESA").fijarValor(m_contexto.ParIDMonedaEmpresa);
    // Recomputed from series and number by the post.
    c.campo("RMAASIGNADO").fijarValor(QVariant());
    // Only a new header gets the pending state, the unsolved flag and a deadline. Example:
    // DiasValidezC 30 gives a deadline 30 days from now, time of day included.
    if (c.estado() == EstadoConjunto::Insercion) {
        c.campo("ESTADO").fijarValor(QStringLiteral("P"));
        c.campo("SOLUCIONADO").fijarValor(0);
        c.campo("FECHALIMITE")
            .fijarValor(QDateTime::currentDateTime().addDays(m_rma.preferencias().DiasValidezC));
    }
}

void ReglasMantenimientoRMAClientes::DatosDefecto()
{
    TbvIBDataSet &c = m_rma.IBDSETCabeceraRMAClientes;
    // Needs an open header with a current record. It puts that record in edit and fills only the
    // preferences that are set (flag 1 or a positive amount).
    if (!c.activo() || c.vacio()) return;
    if (!c.enEdicion()) c.editar();
    const Preferencias &p = m_rma.preferencias();
    if (p.FechaEnvioSN == 1) c.campo("FECHAENVIO").fijarValor(QDateTime::currentDateTime());
    if (p.Bultos > 0) c.campo("BULTOS").fijarValor(p.Bultos);
    if (p.Peso > 0) c.campo("PESO").fijarValor(p.Peso);
    if (p.IdAgencia > 0) {
        const QVector<QVariant> a = m_rma.CodigoNombreAgencia(p.IdAgencia);
        // The agency fields are written only when the lookup returns data: index 0 is the code,
        // and index 1 is the name, which also becomes the shipping form.
        if (!a.isEmpty()) {
            c.campo("AGENCIATRANSPORTE").fijarValor(p.IdAgencia);
            c.campo("CODIGOAGENCIA").fijarValor(a.value(0));
            c.campo("NOMBREAGENCIA").fijarValor(a.value(1));
            c.campo("FORMAENVIO").fijarValor(a.value(1));
        }
    }
    // The carriage mode follows the header's own PORTESPAGADOS, so the save goes through the same
    // additions as the save button.
    prepararGrabacion(c.campo("PORTESPAGADOS").comoEntero() == 1);
    c.grabar();
}

bool ReglasMantenimientoRMAClientes::cabeceraSolucionada()
{
    TbvIBDataSet &c = m_rma.IBDSETCabeceraRMAClientes;
    TbvIBDataSet &l = m_rma.IBDSETLineasRMAClientes;
    // Returns false before querying when the header is missing, empty or in edit, or when there is
    // no line row.
    if (!c.activo() || c.vacio() || c.enEdicion() || !l.activo() || l.vacio()) return false;
    const int id = c.campo("IDCABRMA").comoEntero();
    TbvIBQuery &estado = m_rma.IBQEstado;
    // The query is closed before binding the header id and again after the test, so no cursor
    // stays open; any row it yields means lines are still open.
    estado.cerrar();
    estado.ParamByName(QStringLiteral("IDCABRMA"), id);
    estado.abrir();
    const bool abiertas = !estado.vacio();
    estado.cerrar();
    // With no open line, the module's update runs only when the header is not already solved with
    // state C, so repeated calls on a closed header write nothing.
    if (abiertas) return false;
    // The module's own update: it needs no header edit permission.
    if (c.campo("SOLUCIONADO").comoEntero() != 1 ||
        c.campo("ESTADO").comoTexto() != QStringLiteral("C"))
        m_rma.actualizarCabeceraDesdeLineas(id, false);
    return true;
}

bool ReglasMantenimientoRMAClientes::permitirOperacionLinea(
    const QList<std::pair<QString, QString>> &permisos, bool comprobarCierre)
{
    // Permissions are tested in list order, and the first refusal stops the rest.
    if (PermisosUsuario *p = PermisosUsuario::instancia())
        for (const auto &[tipo, columna] : permisos)
            if (!p->permitido(tipo, columna, true)) return false;
    // Operations that only show data pass false and skip the inventory-closing check.
    if (!comprobarCierre) return true;
    TDatosRMAProveedores *proveedores = TDatosRMAProveedores::instancia();
    if (!proveedores) return true;
    TbvIBDataSet &c = m_rma.IBDSETCabeceraRMAClientes;
    // Without a header row, the closing check gets an invalid QDateTime instead of FECHAALTA.
    const QDateTime fecha =
        c.activo() && !c.vacio() ? c.campo("FECHAALTA").valor().toDateTime() : QDateTime();
    CierreInventario cierre(proveedores->IBTProveedores, m_contexto);
    return cierre.ComprobarCierreInventario(m_rma.IBDSETLineasRMAClientes, fecha);
}

bool ReglasMantenimientoRMAClientes::puedeAnadir()
{
    TbvIBDataSet &c = m_rma.IBDSETCabeceraRMAClientes;
    // A header being inserted passes even while the dataset is still empty, as long as ALMACEN is
    // nonzero.
    if (c.activo() && (!c.vacio() || c.enEdicion()) && c.campo("ALMACEN").comoEntero() != 0)
        return true;
    MostrarAviso(TextosRMAClientes::Aviso, TextosRMAClientes::SinAlmacen);
    return false;
}

bool ReglasMantenimientoRMAClientes::puedeRecepcionar()
{
    TbvIBDataSet &l = m_rma.IBDSETLineasRMAClientes;
    // An ARTICULOENTRADA of 0 is reported the same way as an empty dataset.
    if (!l.activo() || l.vacio() || l.campo("ARTICULOENTRADA").comoEntero() == 0) {
        MostrarAviso(TextosRMAClientes::Aviso, TextosRMAClientes::NadaQueRecepcionar);
        return false;
    }
    // A nonzero PENDIENTERECEPCION counts as received here and in the checks below.
    if (l.campo("PENDIENTERECEPCION").comoEntero() != 0) {
        MostrarAviso(TextosRMAClientes::Aviso, TextosRMAClientes::YaRecepcionado);
        return false;
    }
    return true;
}

bool ReglasMantenimientoRMAClientes::puedeSolucionar()
{
    TbvIBDataSet &l = m_rma.IBDSETLineasRMAClientes;
    if (!l.activo() || l.vacio()) return false;
    const bool recibida = l.campo("PENDIENTERECEPCION").comoEntero() != 0;
    // A solved line is always refused: a received one is reported as returned, an unreceived one
    // as not received.
    if (l.campo("SOLUCIONADO").comoEntero() != 0) {
        MostrarAviso(TextosRMAClientes::Aviso,
                     recibida ? TextosRMAClientes::YaDevuelto : TextosRMAClientes::NoRecepcionado);
        return false;
    }
    if (!recibida) {
        MostrarAviso(TextosRMAClientes::Aviso, TextosRMAClientes::NoRecepcionado);
        return false;
    }
    return true;
}

bool ReglasMantenimientoRMAClientes::puedeCambioDirecto()
{
    TbvIBDataSet &l = m_rma.IBDSETLineasRMAClientes;
    // The same received-and-unsolved test as puedeSolucionar, without any message.
    return l.activo() && !l.vacio() && l.campo("PENDIENTERECEPCION").comoEntero() != 0 &&
           l.campo("SOLUCIONADO").comoEntero() == 0;
}

bool ReglasMantenimientoRMAClientes::BorrarLinea(bool comprobarEnlace)
{
    TbvIBDataSet &l = m_rma.IBDSETLineasRMAClientes;
    if (!l.activo() || l.vacio()) return false;
    // A nonzero value in either link field blocks the delete; the message shows this line's
    // RMAASIGNADO.
    if (comprobarEnlace &&
        (l.campo("IDCABRMAPRO").comoEntero() != 0 || l.campo("LINEARMAPRO").comoEntero() != 0)) {
        MostrarAviso(TextosRMAClientes::Aviso,
                     TextosRMAClientes::lineaEnlazadaProveedor(l.campo("RMAASIGNADO").comoTexto()));
        return false;
    }
    if (!PedirConfirmacion(TextosRMAClientes::Aviso, TextosRMAClientes::BorrarLinea)) return false;
    // Deletes only after the user confirms; declining returns false with nothing changed.
    l.borrar();
    return true;
}

int ReglasMantenimientoRMAClientes::QuitarRecepcion(const QList<int> &idsLineas)
{
    // An empty list returns 0 before any statement is prepared or unit of work opened.
    if (idsLineas.isEmpty()) return 0;
    Transaccion &t = m_rma.transaccion();
    TbvIBDataSet &c = m_rma.IBDSETCabeceraRMAClientes;
    const QString codigoRMA =
        c.activo() && !c.vacio() ? c.campo("RMAASIGNADO").comoTexto() : QString();
    HistorialCambios historialPropio(t);
    // Records go to the shared TDatos history when that instance exists, and otherwise to a local
    // one on the same transaction.
    HistorialCambios &historial =
        TDatos::instancia() ? TDatos::instancia()->historial : historialPropio;
    Sentencia lectura(t);
    // This read returns a row only for a received, unsolved line; solved, unreceived or unknown
    // ids get no update and no record.
    lectura.preparar(QStringLiteral(
        "SELECT CABRMA, LINEA, ARTICULOENTRADA, NOMBREARTICULO FROM LINEASRMACLIENTES "
        "WHERE (IDLINRMA = :PARIDLINRMA) AND (SOLUCIONADO = 0) AND (PENDIENTERECEPCION = 1)"));
    Sentencia cambio(t);
    cambio.preparar(QStringLiteral(
        "UPDATE LINEASRMACLIENTES SET PENDIENTERECEPCION = 0, FECHARECEPCION = NULL, "
        "FECHAENVIO = NULL, LOCALIZACION = NULL, ALMACENENTRADA = NULL, "
        "RECEPCIONADOENALMACEN = 0, CANTIDADENTRADA1 = 0 "
        "WHERE (IDLINRMA = :PARIDLINRMA) AND (SOLUCIONADO = 0)"));
    int cambiadas = 0;
    // Opened before the loop and confirmed once after it, so all updates and history records go
    // together.
    UnidadDeTrabajo unidad(t);
    for (const int id : idsLineas) {
        lectura.fijar(QStringLiteral("PARIDLINRMA"), id);
        const QVector<QVariant> fila = lectura.ejecutarPrimeraFila();
        if (fila.isEmpty()) continue;
        cambio.fijar(QStringLiteral("PARIDLINRMA"), id);
        cambio.ejecutar();
        HistorialCambios::Registro r;
        // Row indexes follow the SELECT order. Example: LINEA 3 with header code R1 gives the
        // table text "Línea [3] - RMA Nº. R1".
        r.idCabecera = fila.value(0).toInt();
        r.idLinea = id;
        r.estado = QStringLiteral("P");
        r.situacion = QStringLiteral("P");
        r.tipo = QStringLiteral("M");
        r.tabla = QStringLiteral("Línea [") + fila.value(1).toString() +
                  QStringLiteral("] - RMA Nº. ") + codigoRMA;
        r.idArticulo = fila.value(2);
        r.nombreArticulo = fila.value(3).toString();
        r.notas = {QStringLiteral("Recepcionado = 0"),
                   QStringLiteral("Fecha Recepción = null"),
                   QStringLiteral("Fecha Envío = null"),
                   QStringLiteral("Id_Localización = null"),
                   QStringLiteral("Cód. Localización = null"),
                   QStringLiteral("Localización = null"),
                   QStringLiteral("Id_AlmacenEntrada = null"),
                   QStringLiteral("Cód. Almacen Entrada = null"),
                   QStringLiteral("Nombre Almacen Entrada = null")};
        historial.escribir(r);
        ++cambiadas;
    }
    unidad.confirmar();
    // Counts only the lines actually changed, which can be fewer than the ids given.
    return cambiadas;
}

} // namespace rma
