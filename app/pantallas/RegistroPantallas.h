#pragma once

#include "ui/PantallaContenida.h"

#include <QHash>
#include <QString>
#include <QVariantList>

#include <functional>

class QWidget;

namespace rma {

// Everything the main window can open, from its menu and its side bar.
enum class AccionPrincipal {
    RMAClientes,
    RecepcionMultiple,
    EntregasSAT,
    SolucionGlobal,
    RMAProveedores,
    EnvioReparacion,
    RetornoReparacion,
    RetornoGlobalReparacion,
    InformesAlmacen,
    Averias,
    Localizaciones,
    Accesorios,
    ArticulosExtraviados,
    ClientesOcasionales,
    MapaVisor,
    Formularios,
    Listados,
    Preferencias,
    PermisosUsuario,
    ConfigurarCorreo,
    Creditos,
};

enum class ModoPantalla {
    Embebida, // in the container, one instance per class
    Modal,    // created, shown modally, destroyed
};

// How one action opens its screen. The screens of each part of the module register theirs;
// an action without a screen stays disabled in the menu and the side bar.
struct DefinicionPantalla
{
    // The screen's class (one instance of it in the container).
    QString clase;
    ModoPantalla modo = ModoPantalla::Modal;
    AlineacionPantalla alineacion = AlineacionPantalla::Llenar;
    // Column of the user's permissions row that must grant reading access; empty = none.
    QString permiso;
    // Creates the screen (a QDialog for the modal ones) with that parent.
    std::function<QWidget *(QWidget *padre)> crear;
    // Loads what a new embedded screen needs before it is created.
    std::function<void()> cargarAntes;
    // Runs before a modal screen is created (e-mail settings reset their hand-over file).
    std::function<void()> antesDeAbrir;

    bool disponible() const { return static_cast<bool>(crear); }
};

// What each action opens, with its fixed permission and way of opening; registering a screen
// only adds how it is created.
class RegistroPantallas
{
public:
    RegistroPantallas();

    const DefinicionPantalla &definicion(AccionPrincipal accion) const;
    DefinicionPantalla &definicion(AccionPrincipal accion);
    void registrar(AccionPrincipal accion, std::function<QWidget *(QWidget *)> crear,
                   std::function<void()> cargarAntes = {});
    bool disponible(AccionPrincipal accion) const { return definicion(accion).disponible(); }

private:
    QHash<int, DefinicionPantalla> m_definiciones;
};

// Registers every screen of the module that exists so far. Each part of the module adds its
// screens here.
void registrarPantallasModulo(RegistroPantallas &registro);

} // namespace rma
