#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace rma {

class TDatosRMAClientes;
struct ContextoTrabajo;

// The texts the customer RMA screen shows, as the user reads them.
namespace TextosRMAClientes {
inline const QString Titulo = QStringLiteral("R.M.A. Clientes");
inline const QString Caption = QStringLiteral("Devolución de Clientes");
inline const QString Aviso = QStringLiteral("Aviso");
inline const QString SinAlmacen =
    QStringLiteral("Debe de Introducir en la cabecera del RMA el Almacén deseado");
inline const QString ConfirmaCabecera = QStringLiteral("¿Confirma Datos de Cabecera?");
inline const QString LineaSinCabecera =
    QStringLiteral("No se puede dar de alta una línea sin confirmar la cabecera de RMA.");
inline const QString NadaQueRecepcionar = QStringLiteral("No existe nigún Artículo a Recepcionar");
inline const QString YaRecepcionado = QStringLiteral("El Artículo ya ha sido Recepcionado");
inline const QString YaDevuelto = QStringLiteral("El Artículo ya ha sido Devuelto");
inline const QString NoRecepcionado = QStringLiteral("El Artículo no ha sido Recepcionado");
inline const QString BorrarLinea = QStringLiteral("¿Desea borrar la Línea?");
inline const QString SinNumerosSerie = QStringLiteral("El Artículo no maneja números de serie");
inline const QString NoEnEdicion = QStringLiteral("No se encuentra en modo de edición");
inline const QString DocumentoNoEncontrado = QStringLiteral("No se ha encontrado el documento");
inline const QString AveriaNoExiste =
    QStringLiteral("La Avería introducida no existe, vuelva a intentarlo");
inline const QString NoDisponible =
    QStringLiteral("Esta operación todavía no está disponible en esta versión del módulo.");
inline const QString PortesDebidos = QStringLiteral("PORTES DEBIDOS");
inline const QString PortesPagados = QStringLiteral("PORTES PAGADOS POR USTED");
// "\t\nNo se Puede Borrar esta Línea, ... RMA del Proveedor Asignado:  <code>"
QString lineaEnlazadaProveedor(const QString &codigoRMAProveedor);
// "\t\nNOTAS:  RMA ASIGNADO ( <code> )\r\n\r\n<notes>"
QString avisoNotas(const QString &codigoRMA, const QString &notas);
} // namespace TextosRMAClientes

// The rules the customer RMA maintenance screen runs on the data module: what a save adds to
// the header, the transport defaults, the header's solved state from its lines, the removal of
// a reception, and the checks in front of every line operation. No widgets here: the screen
// calls these and shows their results.
class ReglasMantenimientoRMAClientes
{
public:
    ReglasMantenimientoRMAClientes(TDatosRMAClientes &rma, ContextoTrabajo &contexto);

    // The list's column that keeps it to the RMAs the working user created (their user stamp),
    // when the preference VerSoloUsuarioActivo_SN asks for it; empty = every user's RMAs.
    QString columnaRestriccionUsuario() const;

    // The save button on a header in edit or insert: carriage mode, company, currency, the
    // RMA code to recompute and, for a new header, its open state and deadline.
    void prepararGrabacion(bool enviarPortesPagados);
    // "Datos Defecto": the transport defaults of the preferences, saved.
    void DatosDefecto();
    // Whether the current header has lines still open; when none is, the header is marked
    // solved (and saved when that changes it). False without header or line.
    bool cabeceraSolucionada();

    // The checks in front of a line operation: every permission (kind, column) in order, each
    // one showing its own refusal, then the inventory-closing check on the lines and the
    // header's date unless the operation only shows data.
    bool permitirOperacionLinea(const QList<std::pair<QString, QString>> &permisos,
                                bool comprobarCierre);
    // Whether the current line can go to each window; when not, the user is told why.
    // "Añadir" needs the header's warehouse; reception a line with an article not received yet;
    // solution and direct exchange a received line not solved yet (the exchange says nothing).
    bool puedeAnadir();
    bool puedeRecepcionar();
    bool puedeSolucionar();
    bool puedeCambioDirecto();
    // "Borrar Línea" and the Delete key on the current line: the supplier-RMA refusal, the
    // question, the delete. True when the line went.
    bool BorrarLinea(bool comprobarEnlace = true);
    // "Quitar Recepción de Productos" on these lines: the received, unsolved ones lose their
    // reception (each with its history record), in one unit of work. The others are left as
    // they are. Returns how many changed.
    int QuitarRecepcion(const QList<int> &idsLineas);

private:
    TDatosRMAClientes &m_rma;
    ContextoTrabajo &m_contexto;
};

} // namespace rma
