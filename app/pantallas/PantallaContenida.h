#pragma once

#include <QVariantList>

namespace rma {

// How a screen sits in the main window's container.
enum class AlineacionPantalla {
    Llenar,   // fills the container
    Centrada, // keeps its own size, in the middle
    Propia,   // as the screen itself declares (PantallaContenida::alineacionPropia)
};

// What the main window asks of the screens it hosts. A screen hosted in the container may
// implement it (the record-maintenance screens do); one that does not is shown filling.
class PantallaContenida
{
public:
    virtual ~PantallaContenida() = default;

    // Asked before the screen is closed from outside (sibling programs need every window
    // closed): a record-maintenance screen confirms or drops its pending changes.
    virtual void ConfirmarCambios(bool preguntar) { (void)preguntar; }
    // The alignment a generic maintenance screen declares for itself.
    virtual AlineacionPantalla alineacionPropia() const { return AlineacionPantalla::Llenar; }
    // Arguments of the opening call (RMA and line ids, template type and id...).
    virtual void recibirArgumentos(const QVariantList &argumentos) { (void)argumentos; }
};

} // namespace rma
