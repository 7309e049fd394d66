#pragma once

#include <QVariantList>

namespace rma {

// How a screen sits in the main window's container.
enum class AlineacionPantalla {
    Llenar,   // fills the container
    Centrada, // keeps its own size, in the middle
    Propia,   // as the screen itself declares (PantallaContenida::alineacionPropia)
};

// How the main window closes the screens it hosts.
enum class ModoCierre {
    // The user is there ("Salir", the window's close box, "Cerrar Ventanas Abiertas"): a
    // screen with changes not saved asks whether to save them, drop them or stay open.
    Preguntar,
    // Nobody is there to answer (the session ends): nothing is saved and nothing is asked;
    // changes not saved are dropped and the log says which.
    SinPreguntar,
};

// What the main window asks of the screens it hosts. A screen hosted in the container may
// implement it (the record-maintenance screens do); one that does not is shown filling and
// closes whenever asked.
class PantallaContenida
{
public:
    virtual ~PantallaContenida() = default;

    // Asked before the main window closes the screen. False keeps the screen open as it was
    // (the user chose to go on, or the changes could not be saved); the main window then
    // stays open too.
    virtual bool sePuedeCerrar(ModoCierre modo)
    {
        (void)modo;
        return true;
    }
    // Asked before the screen is closed from outside (sibling programs need every window
    // closed): a record-maintenance screen confirms or drops its pending changes.
    virtual void ConfirmarCambios(bool preguntar) { (void)preguntar; }
    // The alignment a generic maintenance screen declares for itself.
    virtual AlineacionPantalla alineacionPropia() const { return AlineacionPantalla::Llenar; }
    // Arguments of the opening call (RMA and line ids, template type and id...).
    virtual void recibirArgumentos(const QVariantList &argumentos) { (void)argumentos; }
};

} // namespace rma
