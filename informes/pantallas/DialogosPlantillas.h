#pragma once

#include "informes/EnlacesInformes.h"

#include <functional>

class QDialog;
class QWidget;

namespace rma {

// The windows the template screens open and lend to the template operations: the import and
// export file dialogs and the copy dialog ("Copiar Plantilla"). instalar() puts them into
// EnlacesInformes at start-up; the designer, the preview and the printer are installed by their
// own screens.
//
// Every dialog of these screens runs through ejecutar(), so tests can answer a dialog without
// its event loop blocking them.
class DialogosPlantillas
{
public:
    static void instalar();

    // Runs a dialog modally and returns its result; tests install their own runner.
    using Ejecutor = std::function<int(QDialog &dialogo)>;
    static void instalarEjecutor(Ejecutor ejecutor);
    static int ejecutar(QDialog &dialogo);

    // The file dialogs (import: an existing file; export: a file to write, asking before
    // overwriting one).
    static QString elegirFichero(const PeticionFichero &peticion);
    // "Copiar Plantilla" over the templates offered.
    static std::optional<int> elegirPlantilla(ClasePlantilla clase, const QList<OpcionPlantilla> &opciones);

    // The help page of a topic (F1); the main window installs how pages are shown.
    static std::function<void(int tema)> mostrarAyuda;

private:
    static QWidget *padre();
};

} // namespace rma
