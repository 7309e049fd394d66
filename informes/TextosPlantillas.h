#pragma once

#include "informes/TiposPlantilla.h"

#include <QString>

namespace rma {

// What the template operations and the maintenance screens say, per kind of template, in one
// place so the tests compare the very texts the user reads. Texts that report an error are
// followed by CR LF and the error's own text.
struct TextosPlantillas
{
    // --- operations of the data module
    QString yaTienePlantilla;    // question before a new definition replaces the one present
    QString tituloImportar;      // file dialog
    QString tituloExportar;
    QString tituloEdicion;       // the designer's caption
    QString sinPlantilla;        // "No existe plantilla asociada ..."
    QString errorEditar;         // the designer refused
    QString errorPrevisualizar;
    QString errorPrevisualizarSinPlantilla;
    QString errorImprimir;
    QString errorCreacion;
    QString errorEdicion;
    QString errorPrevisualizacion;
    QString errorImpresion;
    QString errorCarga;
    QString errorGrabacion;
    QString errorCargaDisenador; // a file or a definition the designer could not take
    QString tipoNoValido;        // a type outside the tables
    QString sobreescribir;       // copying over a definition present

    // --- the maintenance screens
    QString tituloPantalla;
    QString tituloPanel;
    QString etiquetaPlantillasTipo; // "Formularios del tipo: "
    QString nombreNulo;             // "Este valor no puede ser nulo"
    QString tecleeNombre;           // "Teclee un nombre para el formulario y pulse INTRO"
    QString sinDefinicion;          // "No hay un formulario definido"
    QString sinDefinicionDetalle;
    QString confirmarBorrado;       // "¿Desea eliminar el formulario?"
    QString ultimoDeSuTipo;
    QString confirmeAntesDeBorrar;
    QString confirmarCambios;       // "¿Desea confirmar los cambios?" (Salir)
    QString pistaNuevo;
    QString pistaBorrar;
    int temaAyuda = 0;

    // --- the new-template and copy dialogs
    QString tituloNuevo;      // "Nuevo Formulario"
    QString etiquetaTipoNuevo; // "Formularios de tipo:"
    QString botonCopiar;      // "Copiar desde otro "
    QString tituloCopiar;     // "Copiar Plantilla"
    QString confirmaCopia;    // "¿ Confirma los cambios ?"

    static const TextosPlantillas &de(ClasePlantilla clase);

    // Shared by both kinds.
    static QString pistaNombre();        // hint of the name field
    static QString avisoTitulo();        // "Aviso"
    static QString noDisponible(const QString &que); // a hook the program has not installed
};

} // namespace rma
