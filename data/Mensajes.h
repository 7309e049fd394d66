#pragma once

#include "data/ServicioMensajes.h"

#include <QString>

#include <exception>
#include <functional>

class QObject;

namespace rma {

class ConjuntoDatos;
class ErrorBaseDatos;
struct Numerico;

// The texts the message routines put on the screen, in one place so tests compare them.
namespace TextosMensajes {
inline const QString Aviso = QStringLiteral("Aviso");
inline const QString Aceptar = QStringLiteral("&Aceptar");
inline const QString Cancelar = QStringLiteral("&Cancelar");
inline const QString Grabar = QStringLiteral("&Grabar");
inline const QString Descartar = QStringLiteral("&Descartar");
inline const QString CarpetaActualizaciones = QStringLiteral("Carpeta actualizaciones: ");
inline const QString ErrorGeneral = QStringLiteral("Error General");
inline const QString ErrorDeSistema = QStringLiteral("Error de sistema");
inline const QString Excepcion = QStringLiteral("Excepción");
inline const QString SinRecursos = QStringLiteral("No hay recursos suficientes");
inline const QString SinMemoria = QStringLiteral("No hay memoria suficiente");
inline const QString ErrorDesconocido = QStringLiteral("Error desconocido");
inline const QString ErrorInterBase = QStringLiteral("Error InterBase");
inline const QString ClaveDuplicada = QStringLiteral("Clave duplicada");
inline const QString RegistroIgual = QStringLiteral("Ya hay un registro igual al selecionado.");
inline const QString ErrorClaveExterna = QStringLiteral("Error al eliminar clave externa");
inline const QString RegistroEnlazado = QStringLiteral(
    "Es posible que el registro que intenta borrar esté enlazado en otra tabla, debe asegurarse "
    "antes de eliminarlo que no se utiliza en otras tablas");
inline const QString ConexionPerdida =
    QStringLiteral("Se ha perdido la conexión con el servidor InterBase");
inline const QString RegistroModificado =
    QStringLiteral("Otro usuario ha modificado o borrado el registro mientras usted lo editaba.");
inline const QString RegistroCambiadoPorOtro = QStringLiteral(
    "El registro ha sido modificado o borrado por otro usuario. Se muestran sus datos actuales.");
// %1: the table whose row is locked.
inline const QString RegistroBloqueado =
    QStringLiteral("El registro está siendo modificado por otro usuario en este momento (tabla "
                   "%1). Inténtelo de nuevo en unos segundos.");
inline const QString ErrorConfirmar =
    QStringLiteral("No se han podido guardar los cambios: la base de datos los ha rechazado.");
inline const QString ErrorConexion = QStringLiteral("Error de conexión");
inline const QString RevisarConexion = QStringLiteral(
    "Revise el equipo Servidor, el Tipo de Motor, el Nombre de Usuario, Password y la Base de "
    "Datos que quiere utilizar");
inline const QString ErrorGenericoBaseDatos = QStringLiteral("Error genérico de Base de Datos");
} // namespace TextosMensajes

// ---------------------------------------------------------------------------------------------
// Message routines. Each returns when its dialog closes; true means the user pressed OK.

// A notice that asks nothing: information icon, the text, one "&Aceptar". A question goes
// through PedirConfirmacion.
void MostrarAviso(const QString &titulo, const QString &texto);
void MostrarAvisoSimple(const QString &texto);
bool MostrarAvisoError(const QString &textoCorto, const QString &textoLargo);
bool MostrarAvisoErrorTitulo(const QString &titulo, const QString &textoCorto,
                             const QString &textoLargo);
bool PedirConfirmacion(const QString &titulo, const QString &texto);
// The caption gets two blanks in front ("  Aviso" when none is given).
bool MostrarAvisoNuevo(const QString &titulo, const QString &texto,
                       bool cancelarPorDefecto = false);
// An empty button caption hides that button. Answers yes when the dialog itself fails, so a
// broken window does not stop the process it announces.
bool PedirConfirmacionRMA(const QString &titulo, const QString &mensaje,
                          const QString &rutaCompartida = {},
                          Qt::Alignment alineacion = Qt::AlignLeft,
                          const QString &textoAceptar = TextosMensajes::Aceptar,
                          const QString &textoCancelar = TextosMensajes::Cancelar,
                          bool mostrarMemo = false, const QString &memo = {});
// A record with changes not saved, before its screen closes: "&Grabar", "&Descartar" or
// "&Cancelar" (the screen stays open as it is).
RespuestaCambiosPendientes PreguntarCambiosPendientes(const QString &titulo, const QString &texto);
// "Vista SQL": the statement and, when given, the dataset's rows.
void MostrarVistaSQL(const QString &sentencia, ConjuntoDatos *origen = nullptr);

// ---------------------------------------------------------------------------------------------
// Failures.

// The text of any error, as the user should read it.
QString textoDeError(const std::exception &error);

// A screen that failed while opening: destroys it (nullptr is allowed) and reports the error
// under "Error General".
void MostrarErrorGeneral(const std::exception &error, QObject *formulario);
// Reports an error that is not the database's ("Excepción", or the lack of memory or other
// resources) and abandons the current operation with OperacionAbortada.
[[noreturn]] void MostrarErrorSistema(const std::exception &error);
// Reports a database error in the user's words, with the engine's own text in the details.
// A lost connection then asks the program to close. Returns to the caller.
void TraducirErrorBaseDatos(const ErrorBaseDatos &error);
// A database error is translated as above; any other goes to MostrarErrorSistema (and aborts).
void TraducirErrorBaseDatos(const std::exception &error);

// Reports the error held, as the screens do around their work: database errors translated,
// OperacionAbortada silent, anything else through MostrarErrorSistema without letting its
// abort escape. Never throws, so it may end a Qt slot.
void informarError(std::exception_ptr error) noexcept;
// Runs the work and reports its failure with informarError. True when the work completed.
bool ejecutarInformando(const std::function<void()> &trabajo) noexcept;

// Asks the main window to close (the program then ends through its normal path).
void CerrarAplicacion();

// ---------------------------------------------------------------------------------------------
// Small helpers of the same family.

// An amount for display: "#,##0.00"; in pesetas, converted to euros with "#,##0.000" + " €".
QString FormatearImporte(bool enPesetas, double importe);
QString FormatearImporte(bool enPesetas, const Numerico &importe);
// A number typed by the user: digits, "," or "." as decimal separator, sign, "E" exponent.
bool EsNumeroValido(const QString &texto);

} // namespace rma
