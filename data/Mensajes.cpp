/*
 * Turns calls for dialogs and failures into requests to the ServicioMensajes singleton, and maps
 * exceptions to what the user is shown. Database errors go through TraducirErrorBaseDatos, which
 * picks a caption and text by kind; other exceptions go through MostrarErrorSistema, which shows
 * them and then throws OperacionAbortada. informarError and ejecutarInformando are the noexcept
 * entry points: they sort an exception by type, report it, and swallow anything that escapes
 * reporting, logging it instead.
 */
#include "data/Mensajes.h"

#include "data/Campo.h"
#include "data/ErrorBaseDatos.h"
#include "data/ErrorConTitulo.h"
#include "data/ErrorDataSet.h"
#include "data/Numerico.h"
#include "data/OperacionAbortada.h"

#include <QDebug>
#include <QObject>

#include <new>
#include <system_error>

namespace rma {

namespace T = TextosMensajes;

namespace {

ServicioMensajes &servicio()
{
    return *ServicioMensajes::instancia();
}

const QLatin1Char kSalto('\n');

} // namespace

// ----------------------------------------------------------------------------- dialogs

void MostrarAviso(const QString &titulo, const QString &texto)
{
    servicio().mostrarAviso({titulo, texto});
}

void MostrarAvisoSimple(const QString &texto)
{
    MostrarAviso(T::Aviso, texto);
}

bool MostrarAvisoError(const QString &textoCorto, const QString &textoLargo)
{
    return MostrarAvisoErrorTitulo(T::Aviso, textoCorto, textoLargo);
}

bool MostrarAvisoErrorTitulo(const QString &titulo, const QString &textoCorto,
                             const QString &textoLargo)
{
    return servicio().mostrarAvisoError({titulo, textoCorto, textoLargo});
}

bool PedirConfirmacion(const QString &titulo, const QString &texto)
{
    return servicio().confirmarProceso({titulo, texto});
}

bool MostrarAvisoNuevo(const QString &titulo, const QString &texto, bool cancelarPorDefecto)
{
    DatosAvisoNuevo d;
    // An empty title becomes the generic notice title; both are indented by two spaces.
    d.titulo = QStringLiteral("  ") + (titulo.isEmpty() ? T::Aviso : titulo);
    // The blank lines push a short text down to the middle of the memo.
    d.texto = QStringLiteral("\n\n\n") + texto;
    d.cancelarPorDefecto = cancelarPorDefecto;
    return servicio().mostrarAvisoNuevo(d);
}

bool PedirConfirmacionRMA(const QString &titulo, const QString &mensaje,
                          const QString &rutaCompartida, Qt::Alignment alineacion,
                          const QString &textoAceptar, const QString &textoCancelar,
                          bool mostrarMemo, const QString &memo)
{
    DatosConfirmacionRMA d;
    d.titulo = titulo;
    // A leading newline puts the message one line below the top.
    d.mensaje = kSalto + mensaje;
    d.alineacion = alineacion;
    // The updates-folder label and path are only shown when a path is given.
    if (!rutaCompartida.isEmpty())
        d.rutaCompartida = T::CarpetaActualizaciones + kSalto + rutaCompartida;
    d.textoAceptar = textoAceptar;
    d.textoCancelar = textoCancelar;
    d.mostrarMemo = mostrarMemo;
    // The memo text is passed only when the memo is shown.
    if (mostrarMemo) d.memo = memo;
    try {
        return servicio().confirmarProcesoRMA(d);
    } catch (const std::exception &e) {
        qWarning().noquote() << "No se pudo mostrar la confirmación:" << textoDeError(e);
        return true;
    }
}

RespuestaCambiosPendientes PreguntarCambiosPendientes(const QString &titulo, const QString &texto)
{
    return servicio().preguntarCambiosPendientes({titulo, texto});
}

void MostrarVistaSQL(const QString &sentencia, ConjuntoDatos *origen)
{
    servicio().mostrarSql({sentencia, origen});
}

// ----------------------------------------------------------------------------- failures

QString textoDeError(const std::exception &error)
{
    // The concrete error types give their Qt text; any other exception's what() is read as UTF-8.
    if (const auto *e = dynamic_cast<const ErrorBaseDatos *>(&error)) return e->texto();
    if (const auto *e = dynamic_cast<const ErrorDataSet *>(&error)) return e->texto();
    return QString::fromUtf8(error.what());
}

void MostrarErrorGeneral(const std::exception &error, QObject *formulario)
{
    // The text is taken first: the error may belong to the form being destroyed.
    const QString texto = textoDeError(error);
    // Deleting a null form does nothing, so the message is still shown.
    delete formulario;
    MostrarAvisoError(T::ErrorGeneral, texto);
}

namespace {

bool faltanRecursos(const std::exception &error)
{
    const auto *e = dynamic_cast<const std::system_error *>(&error);
    if (!e) return false;
    const std::error_code c = e->code();
    // Only a std::system_error with one of these codes counts as lack of resources; anything else
    // is a plain exception.
    return c == std::errc::resource_unavailable_try_again || c == std::errc::too_many_files_open ||
           c == std::errc::too_many_files_open_in_system || c == std::errc::no_buffer_space ||
           c == std::errc::no_space_on_device || c == std::errc::not_enough_memory;
}

} // namespace

void MostrarErrorSistema(const std::exception &error)
{
    const QString texto = textoDeError(error);
    if (dynamic_cast<const std::bad_alloc *>(&error))
        MostrarAvisoError(T::ErrorDeSistema, T::SinMemoria + QStringLiteral("\n\n") + texto);
    else if (faltanRecursos(error))
        MostrarAvisoError(T::ErrorDeSistema, T::SinRecursos + QStringLiteral("\n\n") + texto);
    else
        MostrarAvisoError(T::Excepcion, texto);
    // Always throws after showing, so the caller never goes on from the failed step.
    throw OperacionAbortada();
}

namespace {

// What the engine said, for the details: its SQL code and its own text.
QString detalleMotor(const ErrorBaseDatos &e)
{
    // An error built without engine codes (for instance a refused character) has no SQL code to
    // show.
    if (e.codigosGds().isEmpty()) return e.texto();
    return QStringLiteral("Error InterBase: (%1)\n").arg(e.sqlCode()) + e.texto();
}

} // namespace

void TraducirErrorBaseDatos(const ErrorBaseDatos &e)
{
    // A changed row shows its own text as the caption, with no details.
    if (e.tipo() == TipoErrorBaseDatos::RegistroCambiado) {
        MostrarAvisoError(e.texto(), {});
        return;
    }
    // A message set by the caller replaces the text of the kind, with the engine details kept.
    if (!e.mensajeUsuario().isEmpty()) {
        MostrarAvisoError(e.mensajeUsuario(), detalleMotor(e));
        return;
    }
    switch (e.tipo()) {
    case TipoErrorBaseDatos::ClaveDuplicada:
        MostrarAvisoError(T::ClaveDuplicada,
                          T::RegistroIgual + QStringLiteral("\n\n") + detalleMotor(e));
        return;
    case TipoErrorBaseDatos::ClaveAjena:
        MostrarAvisoError(T::ErrorClaveExterna, detalleMotor(e) + kSalto + T::RegistroEnlazado);
        return;
    case TipoErrorBaseDatos::ConexionPerdida:
        MostrarAvisoError(T::ErrorInterBase,
                          T::ConexionPerdida + QStringLiteral("\n\n") + detalleMotor(e));
        // A lost connection ends the program once the user has read why.
        CerrarAplicacion();
        return;
    case TipoErrorBaseDatos::Bloqueo:
        // Some lock conflicts carry the SQL code of a lost connection (-901): they must not end
        // the program, only tell the user that someone else has the record.
        MostrarAvisoError(T::ErrorInterBase,
                          T::RegistroModificado + QStringLiteral("\n\n") + detalleMotor(e));
        return;
    case TipoErrorBaseDatos::Conexion:
        MostrarAvisoError(T::ErrorConexion, T::RevisarConexion + kSalto + detalleMotor(e));
        return;
    case TipoErrorBaseDatos::Conversion:
        // A character typed that ISO8859_1 has not: the user's text, not the database, is wrong.
        if (e.codigosGds().isEmpty())
            MostrarAvisoError(e.texto(), {});
        else
            MostrarAvisoError(T::ErrorInterBase, detalleMotor(e));
        return;
    default:
        if (e.codigosGds().isEmpty())
            MostrarAvisoError(T::ErrorGenericoBaseDatos, e.texto());
        else
            MostrarAvisoError(T::ErrorInterBase, detalleMotor(e));
        return;
    }
}

void TraducirErrorBaseDatos(const std::exception &error)
{
    if (const auto *e = dynamic_cast<const ErrorBaseDatos *>(&error)) {
        TraducirErrorBaseDatos(*e);
        return;
    }
    // Not a database error: shown as a system failure, which throws OperacionAbortada.
    MostrarErrorSistema(error);
}

void informarError(std::exception_ptr error) noexcept
{
    if (!error) return;
    try {
        // The inner try chooses how to show the error; the outer one catches failures of the
        // showing itself, so nothing leaves this noexcept function.
        try {
            std::rethrow_exception(error);
        } catch (const OperacionAbortada &) {
        } catch (const ErrorConTitulo &e) {
            if (e.forma() == ErrorConTitulo::Forma::Aviso)
                MostrarAviso(e.titulo(), e.texto());
            else
                MostrarAvisoError(e.titulo(), e.texto());
        } catch (const ErrorBaseDatos &e) {
            TraducirErrorBaseDatos(e);
        } catch (const std::exception &e) {
            // MostrarErrorSistema always throws OperacionAbortada after its dialog; it is caught
            // here so it cannot reach the outer handlers.
            try {
                MostrarErrorSistema(e);
            } catch (const OperacionAbortada &) {
            }
        } catch (...) {
            MostrarAvisoError(T::Excepcion, T::ErrorDesconocido);
        }
    } catch (const std::exception &e) {
        // The report itself failed (no window could be shown): the log is all that is left.
        qCritical().noquote() << "No se pudo mostrar el error:" << textoDeError(e);
    } catch (...) {
        qCritical() << "No se pudo mostrar el error.";
    }
}

bool ejecutarInformando(const std::function<void()> &trabajo) noexcept
{
    try {
        trabajo();
        return true;
    } catch (...) {
        // The failure is reported here and the caller only learns from the false result.
        informarError(std::current_exception());
        return false;
    }
}

void CerrarAplicacion()
{
    servicio().cerrarAplicacion();
}

// ----------------------------------------------------------------------------- helpers

namespace {
constexpr double kPesetasPorEuro = 166.386;
}

QString FormatearImporte(bool enPesetas, double importe)
{
    // In pesetas the value is divided by 166.386 and shown with three decimals and a euro sign:
    // 1000 gives 6.010 €.
    if (enPesetas) return formatearNumero(importe / kPesetasPorEuro, 3) + QStringLiteral(" €");
    return formatearNumero(importe, 2);
}

QString FormatearImporte(bool enPesetas, const Numerico &importe)
{
    // Only the pesetas case goes through double; the other formats the exact value.
    if (enPesetas) return FormatearImporte(true, importe.aDouble());
    return formatearNumero(importe, 2);
}

bool EsNumeroValido(const QString &texto)
{
    // A character check comes first: lower-case "e", spaces and letters other than E are refused.
    static const QString permitidos = QStringLiteral("0123456789,.+-E");
    const QString t = texto.trimmed();
    if (t.isEmpty()) return false;
    for (QChar c : t)
        if (!permitidos.contains(c)) return false;
    // Either separator is the decimal one; a second separator makes it no number.
    QString c = t;
    c.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    c.toDouble(&ok);
    return ok;
}

} // namespace rma
