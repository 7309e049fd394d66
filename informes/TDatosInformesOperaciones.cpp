// The template operations of TDatosInformes: create, import, export, edit, preview, print and
// copy, the same for forms and listings.

#include "contexto/ContextoTrabajo.h"
#include "data/Campo.h"
#include "data/ErrorBaseDatos.h"
#include "data/Mensajes.h"
#include "data/OperacionAbortada.h"
#include "informes/ErrorPlantilla.h"
#include "informes/PlantillaInforme.h"
#include "informes/TDatosInformes.h"
#include "informes/TextosPlantillas.h"

#include <QFile>
#include <QSaveFile>

namespace rma {

namespace {

// Line end placed between an operation's message and the error's own text in informar.
const QString kFinLinea = QStringLiteral("\r\n");

// A null field gives an empty array, so callers treat a null and a zero-length definition alike as
// "no template".
QByteArray definicion(const Campo &campo)
{
    return campo.esNulo() ? QByteArray() : campo.valor().toByteArray();
}

// The default file name for the file dialogs. A type outside the table, for which buscar gives
// nullptr, proposes no name at all.
QString nombrePropuesto(ClasePlantilla clase, int tipo)
{
    const TipoPlantilla *t = TiposPlantilla::buscar(clase, tipo);
    return t ? t->fichero : QString();
}

// A file read whole, refused unless it holds a template this program can read.
QByteArray leerFicheroPlantilla(const QString &ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        throw ErrorPlantilla(QStringLiteral("No se puede abrir el fichero %1: %2").arg(ruta, f.errorString()));
    // The parse result is dropped. The call is there only so that a definition this program cannot
    // read stops here, before any bytes reach the caller.
    const QByteArray bytes = f.readAll();
    (void)PlantillaInforme::desdeBytes(bytes);
    return bytes;
}

// The stored definition goes to the file byte for byte, so that importing the file gives back
// the same definition; a definition this program cannot read is not exported.
void escribirFicheroPlantilla(const QString &ruta, const QByteArray &bytes)
{
    (void)PlantillaInforme::desdeBytes(bytes);
    // QSaveFile writes to a temporary file and replaces the target only on commit. A failed or
    // short write therefore leaves any existing file as it was.
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw ErrorPlantilla(QStringLiteral("No se puede escribir el fichero %1: %2").arg(ruta, f.errorString()));
}

} // namespace

// Turns a caught exception into what the user sees. An aborted operation shows nothing, and a
// database error goes to TraducirErrorBaseDatos. Any other std::exception shows texto, then CR LF,
// then its own text, and anything else shows texto alone. Catch clauses are tried in order, so the
// more specific types must stay above std::exception.
void TDatosInformes::informar(const QString &texto, std::exception_ptr error) const
{
    try {
        std::rethrow_exception(error);
    } catch (const OperacionAbortada &) {
    } catch (const ErrorBaseDatos &e) {
        TraducirErrorBaseDatos(e);
    } catch (const std::exception &e) {
        MostrarAvisoSimple(texto + kFinLinea + textoDeError(e));
    } catch (...) {
        MostrarAvisoSimple(texto);
    }
}

// Puts the field's dataset into edit only when it is not already in edit. A pending edit is
// therefore not restarted, and the call can be repeated.
void TDatosInformes::editable(Campo &campo)
{
    if (!campo.conjunto().enEdicion())
        campo.conjunto().editar();
}

// Asks before replacing a definition that is already present; declining returns false and leaves
// the field untouched. A failure while asking is reported with the creation message. The file
// import itself is done by Cargar.
bool TDatosInformes::Crear(ClasePlantilla clase, Campo &plantilla, int tipo)
{
    const TextosPlantillas &t = TextosPlantillas::de(clase);
    try {
        if (!definicion(plantilla).isEmpty()
            && !PedirConfirmacion(TextosPlantillas::avisoTitulo(), t.yaTienePlantilla))
            return false;
    } catch (...) {
        informar(t.errorCreacion, std::current_exception());
        return false;
    }
    return Cargar(clase, plantilla, tipo);
}

bool TDatosInformes::Cargar(ClasePlantilla clase, Campo &plantilla, int tipo)
{
    const TextosPlantillas &t = TextosPlantillas::de(clase);
    const EnlacesInformes &enlaces = EnlacesInformes::instalados();
    // Each hook is optional. Without one, the operation says it is not available and does nothing
    // else.
    if (!enlaces.elegirFichero) {
        MostrarAvisoSimple(TextosPlantillas::noDisponible(QStringLiteral("La elección de ficheros")));
        return false;
    }
    try {
        const QString ruta = enlaces.elegirFichero(
            {clase, false, t.tituloImportar, nombrePropuesto(clase, tipo), FiltroPlantillas()});
        // An empty path means the user cancelled the dialog, and nothing is reported.
        if (ruta.isEmpty())
            return false;
        // Recorded before the read, so it keeps the chosen path even when the file turns out to be
        // unreadable.
        FicheroActual = ruta;
        const QByteArray bytes = leerFicheroPlantilla(ruta);
        // The record is put into edit only after the file has been read and accepted, so a bad
        // file leaves the record as it was.
        editable(plantilla);
        plantilla.fijarValor(bytes);
        return true;
    } catch (...) {
        informar(t.errorCarga, std::current_exception());
        return false;
    }
}

bool TDatosInformes::Salvar(ClasePlantilla clase, const Campo &plantilla, int tipo)
{
    const TextosPlantillas &t = TextosPlantillas::de(clase);
    const QByteArray bytes = definicion(plantilla);
    // Checked before the dialog opens, so no file is chosen for a template that has no definition.
    if (bytes.isEmpty()) {
        MostrarAvisoSimple(t.sinPlantilla);
        return false;
    }
    const EnlacesInformes &enlaces = EnlacesInformes::instalados();
    if (!enlaces.elegirFichero) {
        MostrarAvisoSimple(TextosPlantillas::noDisponible(QStringLiteral("La elección de ficheros")));
        return false;
    }
    try {
        const QString ruta = enlaces.elegirFichero(
            {clase, true, t.tituloExportar, nombrePropuesto(clase, tipo), FiltroPlantillas()});
        if (ruta.isEmpty())
            return false;
        FicheroActual = ruta;
        escribirFicheroPlantilla(ruta, bytes);
        return true;
    } catch (...) {
        informar(t.errorGrabacion, std::current_exception());
        return false;
    }
}

bool TDatosInformes::Editar(ClasePlantilla clase, Campo &plantilla, int tipo)
{
    const TextosPlantillas &t = TextosPlantillas::de(clase);
    const QByteArray bytes = definicion(plantilla);
    if (bytes.isEmpty()) {
        MostrarAvisoSimple(t.sinPlantilla);
        return false;
    }
    const EnlacesInformes &enlaces = EnlacesInformes::instalados();
    if (!enlaces.disenar) {
        MostrarAvisoSimple(TextosPlantillas::noDisponible(QStringLiteral("El diseñador de informes")));
        return false;
    }
    try {
        // The designer gets a definition it can open, or none at all.
        (void)PlantillaInforme::desdeBytes(bytes);
    } catch (...) {
        informar(t.errorCargaDisenador, std::current_exception());
        return false;
    }
    // Preparing the datasets and running the designer report with different texts (errorEdicion
    // and errorEditar), so the user can tell which step failed.
    const FuentesInforme *fuentes = nullptr;
    try {
        fuentes = &PrepararConjuntos(clase, tipo);
    } catch (...) {
        informar(t.errorEdicion, std::current_exception());
        return false;
    }
    std::optional<QByteArray> guardada;
    try {
        guardada = enlaces.disenar({clase, tipo, t.tituloEdicion, bytes, fuentes});
    } catch (...) {
        informar(t.errorEditar, std::current_exception());
        return false;
    }
    // The record stays out of edit and the method returns false when the designer gives no result
    // or gives back the same bytes. An unchanged template is therefore never written back.
    if (!guardada || *guardada == bytes)
        return false;
    try {
        editable(plantilla);
        plantilla.fijarValor(*guardada);
        return true;
    } catch (...) {
        informar(t.errorEdicion, std::current_exception());
        return false;
    }
}

bool TDatosInformes::Previsualizar(ClasePlantilla clase, const QByteArray &plantilla, int tipo)
{
    const TextosPlantillas &t = TextosPlantillas::de(clase);
    // Preview uses errorPrevisualizarSinPlantilla for an empty template where Imprimir uses
    // sinPlantilla; apart from that, both go through enviarASalida.
    return enviarASalida(clase, plantilla, tipo, EnlacesInformes::instalados().previsualizar,
                         {t.errorPrevisualizarSinPlantilla,
                          TextosPlantillas::noDisponible(QStringLiteral("La vista previa de informes")),
                          t.errorPrevisualizacion, t.errorPrevisualizar});
}

bool TDatosInformes::Imprimir(ClasePlantilla clase, const QByteArray &plantilla, int tipo)
{
    const TextosPlantillas &t = TextosPlantillas::de(clase);
    return enviarASalida(clase, plantilla, tipo, EnlacesInformes::instalados().imprimir,
                         {t.sinPlantilla,
                          TextosPlantillas::noDisponible(QStringLiteral("La impresión de informes")),
                          t.errorImpresion, t.errorImprimir});
}

// Shared by preview and print. It checks the template, then the hook, then prepares the datasets,
// and finally hands the request over with the selected printer and copy count. It returns true
// once the hook returns without throwing.
bool TDatosInformes::enviarASalida(ClasePlantilla clase, const QByteArray &plantilla, int tipo,
                                   const std::function<void(const PeticionSalida &)> &salida,
                                   const TextosSalida &textos)
{
    if (plantilla.isEmpty()) {
        MostrarAvisoSimple(textos.sinPlantilla);
        return false;
    }
    if (!salida) {
        MostrarAvisoSimple(textos.noDisponible);
        return false;
    }
    const FuentesInforme *fuentes = nullptr;
    try {
        fuentes = &PrepararConjuntos(clase, tipo);
    } catch (...) {
        informar(textos.errorPreparando, std::current_exception());
        return false;
    }
    try {
        salida({clase, tipo, plantilla, fuentes, ImpresoraSeleccionada, ImprimirXCopias});
        return true;
    } catch (...) {
        informar(textos.errorSalida, std::current_exception());
        return false;
    }
}

// Replaces the current row's definition with another template's and posts the row. The choice
// comes first and the overwrite question second, so cancelling the choice asks nothing. A refusal
// at either point returns false with the row unchanged.
bool TDatosInformes::Copiar(ClasePlantilla clase, int tipo)
{
    const TextosPlantillas &t = TextosPlantillas::de(clase);
    const TablaPlantillas &tabla = TablaPlantillas::de(clase);
    TbvIBDataSet &ds = plantillas(clase);
    const EnlacesInformes &enlaces = EnlacesInformes::instalados();
    if (!enlaces.elegirPlantilla) {
        MostrarAvisoSimple(TextosPlantillas::noDisponible(QStringLiteral("La copia de plantillas")));
        return false;
    }
    try {
        Campo &campo = ds.campo(tabla.campoPlantilla);
        // The current row's id is handed to PlantillasParaCopiar along with the class and type.
        const int actual = ds.campo(tabla.campoId).comoEntero();
        // The list is read before the dialog opens, and nothing is held while it waits.
        const QList<OpcionPlantilla> opciones = PlantillasParaCopiar(clase, tipo, actual);
        const std::optional<int> elegida = enlaces.elegirPlantilla(clase, opciones);
        if (!elegida)
            return false;
        if (!definicion(campo).isEmpty() && !PedirConfirmacion(TextosPlantillas::avisoTitulo(), t.sobreescribir))
            return false;
        const QByteArray bytes = LeerDefinicion(clase, *elegida);
        editable(campo);
        campo.fijarValor(bytes);
        // The row is stamped with the working company before the post; for listings this value
        // goes into GRUPOEMPRESAS.
        ds.campo(tabla.campoEmpresa).fijarValor(contexto().IdEmpresa);
        // The post is one unit of work of its own (UnidadPorOperacion); when it fails the row
        // stays in edit for the user to cancel.
        ds.grabar();
        return true;
    } catch (...) {
        // Any failure, the post included, is reported with the creation message.
        informar(t.errorCreacion, std::current_exception());
        return false;
    }
}

} // namespace rma
