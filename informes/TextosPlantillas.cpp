/*
 * Builds the user-facing texts for the two kinds of template. The form texts are made first; the
 * listing set starts as a copy of them and overrides the texts that differ. TextosPlantillas::de
 * builds each set once and hands out a reference to it, and three helpers supply the texts that do
 * not depend on the kind.
 */
#include "informes/TextosPlantillas.h"

namespace rma {

namespace {

// Takes a null-terminated UTF-16 literal, so the accented characters reach QString without
// depending on the source file's narrow encoding.
QString s(const char16_t *texto)
{
    return QString::fromUtf16(texto);
}

TextosPlantillas formularios()
{
    TextosPlantillas t;
    t.yaTienePlantilla = s(u"El formulario ya tiene una plantilla asociada,\n\r¿ desea sobreescribirla ?");
    t.tituloImportar = s(u"Importar un Informe");
    t.tituloExportar = s(u"Exportar un Informe");
    t.tituloEdicion = s(u"Edición Formulario");
    t.sinPlantilla = s(u"No existe plantilla asociada ...");
    t.errorEditar = s(u"Error al editar el Formulario ... ");
    t.errorPrevisualizar = s(u"Error al previsualizar el Formulario ... ");
    t.errorPrevisualizarSinPlantilla = s(u"Error al previsualizar el Formulario: No existe plantilla asociada ...");
    t.errorImprimir = s(u"Error al imprimir el Formulario ... ");
    t.errorCreacion = s(u"Error en la creación del formulario ...");
    t.errorEdicion = s(u"Error en la edición del formulario ...");
    t.errorPrevisualizacion = s(u"Error en la previsualización del formulario ...");
    t.errorImpresion = s(u"Error en la impresión del formulario ...");
    t.errorCarga = s(u"Error al cargar el formulario ...");
    t.errorGrabacion = s(u"Error en la grabación del formulario ...");
    t.errorCargaDisenador = s(u"Error en la carga del listado ...");
    t.tipoNoValido = s(u"Debe seleccionar un tipo de formulario ...");
    t.sobreescribir = s(u"¿ Sobreescribir la plantilla actual ?");

    t.tituloPantalla = s(u"Mantenimiento de formularios");
    t.tituloPanel = s(u"Editor de Formularios");
    t.etiquetaPlantillasTipo = s(u"Formularios del tipo: ");
    t.nombreNulo = s(u"Este valor no puede ser nulo");
    t.tecleeNombre = s(u"Teclee un nombre para el formulario y pulse INTRO");
    t.sinDefinicion = s(u"No hay un formulario definido");
    t.sinDefinicionDetalle = s(u"Debe crear un formulario desde la plantilla estándar o bien,\r\n"
                               u"copiarlo desde otra plantilla y guardarlo.");
    t.confirmarBorrado = s(u"¿Desea eliminar el formulario?");
    t.ultimoDeSuTipo = s(u"No se puede eliminar el formulario,\r\nporque es el último formulario de su tipo.");
    t.confirmeAntesDeBorrar = s(u"Confirme los cambios antes de eliminar el Formulario.");
    t.confirmarCambios = s(u"¿Desea confirmar los cambios?");
    t.pistaNuevo = s(u"Nuevo formulario");
    t.pistaBorrar = s(u"Elimina el formulario actual");
    t.temaAyuda = 17;

    t.tituloNuevo = s(u"Nuevo Formulario");
    t.etiquetaTipoNuevo = s(u"Formularios de tipo:");
    t.botonCopiar = s(u"Copiar desde otro ");
    t.tituloCopiar = s(u"Copiar Plantilla");
    t.confirmaCopia = s(u"¿ Confirma los cambios ?");
    return t;
}

// The listing texts are the forms' with "listado" in them; where the two differ in more than
// the word (capitals, the dialog's label) the listing's own text is kept.
TextosPlantillas listados()
{
    // Starts from the form set, so any field not reassigned below keeps the form text. Those
    // fields are sinPlantilla, errorCargaDisenador, sobreescribir, nombreNulo, confirmarCambios,
    // tituloCopiar and confirmaCopia.
    TextosPlantillas t = formularios();
    t.yaTienePlantilla = s(u"El listado ya tiene una plantilla asociada,\n\r¿ desea sobreescribirla ?");
    t.tituloImportar = s(u"Importar un Listado");
    t.tituloExportar = s(u"Exportar un Listado");
    t.tituloEdicion = s(u"Edición Listado");
    t.errorEditar = s(u"Error al editar el Listado ... ");
    t.errorPrevisualizar = s(u"Error al previsualizar el Listado ... ");
    t.errorPrevisualizarSinPlantilla = s(u"Error al previsualizar el Listado: No existe plantilla asociada ...");
    t.errorImprimir = s(u"Error al imprimir el Listado ... ");
    t.errorCreacion = s(u"Error en la creación del listado ...");
    t.errorEdicion = s(u"Error en la edición del listado ...");
    t.errorPrevisualizacion = s(u"Error en la previsualización del listado ...");
    t.errorImpresion = s(u"Error en la impresión del listado ...");
    t.errorCarga = s(u"Error al cargar el Listado ...");
    t.errorGrabacion = s(u"Error en la grabación del Listado ...");
    t.tipoNoValido = s(u"Debe seleccionar un tipo de Listado ...");

    t.tituloPantalla = s(u"Mantenimiento de listados");
    t.tituloPanel = s(u"Editor de Listados");
    t.etiquetaPlantillasTipo = s(u"Listados del tipo: ");
    t.tecleeNombre = s(u"Teclee un nombre para el listado y pulse INTRO");
    t.sinDefinicion = s(u"No hay un listado definido");
    t.sinDefinicionDetalle = s(u"Debe crear un listado desde la plantilla estándar o bien,\r\n"
                               u"copiarlo desde otra plantilla y guardarlo.");
    t.confirmarBorrado = s(u"¿Desea eliminar el listado?");
    t.ultimoDeSuTipo = s(u"No se puede eliminar el listado,\r\nporque es el último listado de su tipo.");
    t.confirmeAntesDeBorrar = s(u"Confirme los cambios antes de eliminar el Listado.");
    t.pistaNuevo = s(u"Nuevo listado");
    t.pistaBorrar = s(u"Elimina el listado actual");
    t.temaAyuda = 16;

    t.tituloNuevo = s(u"Nuevo Listado");
    t.etiquetaTipoNuevo = s(u"Listado del tipo: ");
    t.botonCopiar = s(u"Copiar desde otro listado");
    return t;
}

} // namespace

const TextosPlantillas &TextosPlantillas::de(ClasePlantilla clase)
{
    // Function-local statics are built once, on the first call, and C++ makes that initialisation
    // thread-safe. The returned references stay valid for the rest of the program.
    static const TextosPlantillas f = formularios();
    static const TextosPlantillas l = listados();
    // Any class other than Formulario gets the listing texts.
    return clase == ClasePlantilla::Formulario ? f : l;
}

QString TextosPlantillas::pistaNombre()
{
    return s(u"Este campo no puede ser nulo,\r\nTeclee un nombre y pulse INTRO");
}

QString TextosPlantillas::avisoTitulo()
{
    return QStringLiteral("Aviso");
}

QString TextosPlantillas::noDisponible(const QString &que)
{
    // The %1 is replaced by que. For example, "La impresión de informes" becomes "La impresión de
    // informes todavía no está disponible en esta versión del programa."
    return s(u"%1 todavía no está disponible en esta versión del programa.").arg(que);
}

} // namespace rma
