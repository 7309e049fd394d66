/*
 * Supplies the file dialog and the template-copy dialog that EnlacesInformes calls through
 * elegirFichero and elegirPlantilla once instalar() has stored them there. Both build their dialog
 * with the active window as parent and run it through ejecutar(). ejecutar() hands the dialog to
 * the installed runner if there is one and otherwise calls exec(). A rejected dialog yields an
 * empty QString or std::nullopt.
 */
#include "informes/pantallas/DialogosPlantillas.h"

#include "informes/pantallas/TFormCopiarPlantilla.h"
#include "informes/pantallas/TFormCopiarPlantillaListado.h"

#include <QApplication>
#include <QFileDialog>

#include <memory>

namespace rma {

// Starts empty until it is assigned; calling it while empty throws std::bad_function_call.
std::function<void(int)> DialogosPlantillas::mostrarAyuda;

namespace {

// A function-local static, so the runner exists on first use whatever the order of static
// initialisation. It starts empty, which makes ejecutar() fall back to exec().
DialogosPlantillas::Ejecutor &ejecutorInstalado()
{
    static DialogosPlantillas::Ejecutor e;
    return e;
}

} // namespace

void DialogosPlantillas::instalar()
{
    EnlacesInformes &e = EnlacesInformes::instalados();
    e.elegirFichero = &DialogosPlantillas::elegirFichero;
    e.elegirPlantilla = &DialogosPlantillas::elegirPlantilla;
}

void DialogosPlantillas::instalarEjecutor(Ejecutor ejecutor)
{
    ejecutorInstalado() = std::move(ejecutor);
}

int DialogosPlantillas::ejecutar(QDialog &dialogo)
{
    if (ejecutorInstalado())
        return ejecutorInstalado()(dialogo);
    return dialogo.exec();
}

QWidget *DialogosPlantillas::padre()
{
    return QApplication::activeWindow();
}

QString DialogosPlantillas::elegirFichero(const PeticionFichero &peticion)
{
    QFileDialog dialogo(padre(), peticion.titulo, QString(), peticion.filtros);
    dialogo.setObjectName(QStringLiteral("DialogoFicheroPlantilla"));
    dialogo.setAcceptMode(peticion.exportar ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialogo.setFileMode(peticion.exportar ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!peticion.nombrePropuesto.isEmpty())
        dialogo.selectFile(peticion.nombrePropuesto);
    // An accepted dialog that still has no selected file counts as cancelled and returns an empty
    // string.
    if (ejecutar(dialogo) != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return {};
    return dialogo.selectedFiles().constFirst();
}

std::optional<int> DialogosPlantillas::elegirPlantilla(ClasePlantilla clase,
                                                      const QList<OpcionPlantilla> &opciones)
{
    // Listado templates get the subclass dialog and every other class gets the base one; the
    // unique_ptr destroys whichever was built when the method returns.
    std::unique_ptr<TFormCopiarPlantilla> dialogo;
    if (clase == ClasePlantilla::Listado)
        dialogo = std::make_unique<TFormCopiarPlantillaListado>(opciones, padre());
    else
        dialogo = std::make_unique<TFormCopiarPlantilla>(opciones, padre());
    if (ejecutar(*dialogo) != QDialog::Accepted)
        return std::nullopt;
    return dialogo->elegida();
}

} // namespace rma
