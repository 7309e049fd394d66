#pragma once

#include <QString>

namespace rma {

// The one way non-visual code talks to the user: questions, warnings, the wait cursor.
// The application installs the implementation that shows dialogs; tests install one that
// records what was shown and answers from a script. Without any installed, questions are
// answered yes and messages go to the log, so nothing ever blocks.
class ServicioMensajes
{
public:
    virtual ~ServicioMensajes() = default;

    // A Yes/No question; true for Yes.
    virtual bool preguntar(const QString &texto) = 0;
    // A plain message box with an OK button.
    virtual void avisar(const QString &texto) = 0;
    // Shows or takes away the busy cursor while the database works.
    virtual void cursorEspera(bool activo) { (void)activo; }

    static ServicioMensajes *instancia();
    // Installs a service for the whole process (nullptr = back to the silent default).
    static void instalar(ServicioMensajes *servicio);
};

// Shows the wait cursor for a scope.
class CursorEspera
{
public:
    CursorEspera() { ServicioMensajes::instancia()->cursorEspera(true); }
    ~CursorEspera() { ServicioMensajes::instancia()->cursorEspera(false); }
    CursorEspera(const CursorEspera &) = delete;
    CursorEspera &operator=(const CursorEspera &) = delete;
};

} // namespace rma
