#pragma once

#include "informes/DocumentoInforme.h"

class QPrinter;

namespace rma {

// Sends laid-out reports to a printer: the printer and copies chosen in the print dialogs
// (TDatosInformes' ImpresoraSeleccionada and ImprimirXCopias), the paper of the report, and
// each page drawn by the report itself, so the printout is the PDF's and the preview's.
class ImpresionInforme
{
public:
    // Points the printer at the system printer of that index (-1 or an index out of range:
    // the default printer), with that many copies (at least 1) and the report's paper size and
    // orientation.
    static void configurar(QPrinter &impresora, const DocumentoInforme &documento, int indice,
                           int copias);

    // Draws every page on the printer, a new sheet for each. The template's margins place the
    // items (the printer's own margins are ignored); throws ErrorPlantilla with a Spanish text
    // when the printer cannot be started.
    static void imprimir(const DocumentoInforme &documento, QPrinter &impresora);
};

} // namespace rma
