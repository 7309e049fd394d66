#pragma once

#include "informes/TiposPlantilla.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace rma {

class FuentesInforme;

// A file the user is asked for, to import a template from or to export one to.
struct PeticionFichero
{
    ClasePlantilla clase = ClasePlantilla::Formulario;
    bool exportar = false;
    QString titulo;          // "Importar un Informe", "Exportar un Listado", ...
    QString nombrePropuesto; // the type's default file name (may be empty)
    QString filtros;         // the file dialog's filters
};

// A template opened in the designer.
struct PeticionDiseno
{
    ClasePlantilla clase = ClasePlantilla::Formulario;
    int tipo = 0;
    QString titulo; // "Edición Formulario" / "Edición Listado"
    QByteArray plantilla;
    const FuentesInforme *fuentes = nullptr; // the datasets the designer may bind
};

// A template laid over its datasets, to the screen or to the printer.
struct PeticionSalida
{
    ClasePlantilla clase = ClasePlantilla::Formulario;
    int tipo = 0;
    QByteArray plantilla;
    const FuentesInforme *fuentes = nullptr;
    int impresora = -1; // index of the chosen printer; -1 = the default one
    int copias = 1;
};

// One template another can be copied from.
struct OpcionPlantilla
{
    int id = 0;
    QString nombre;

    bool operator==(const OpcionPlantilla &) const = default;
};

// What the screens of the program lend the template operations, which have no windows of their
// own: the file dialogs, the designer, the preview, the printer and the copy dialog. The
// program installs them at start-up; an operation whose window is not installed tells the user
// it is not available and does nothing else. Each may throw to report a failure (the operation
// shows it under its own text).
struct EnlacesInformes
{
    // The chosen path; empty when the dialog was closed without a choice.
    std::function<QString(const PeticionFichero &)> elegirFichero;
    // The designer: the definition saved by the user, or nothing when closed without saving.
    std::function<std::optional<QByteArray>(const PeticionDiseno &)> disenar;
    std::function<void(const PeticionSalida &)> previsualizar;
    std::function<void(const PeticionSalida &)> imprimir;
    // "Copiar Plantilla": the template chosen among those offered, or nothing when cancelled.
    std::function<std::optional<int>(ClasePlantilla, const QList<OpcionPlantilla> &)> elegirPlantilla;

    static EnlacesInformes &instalados();
};

} // namespace rma
