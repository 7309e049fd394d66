#pragma once

#include "ContextoTrabajo.h"

#include <QStringList>

namespace rma {

// The six notification texts the preferences dialog edits: three e-mail bodies and three SMS
// texts, held by the main window in EstadoCompartido while the program runs.
enum class TipoTextoAviso {
    Asignacion,
    Recepcion,
    Solucion,
    SMSAsignacion,
    SMSRecepcion,
    SMSSolucion,
};

inline constexpr TipoTextoAviso kTiposTextoAviso[] = {
    TipoTextoAviso::Asignacion,    TipoTextoAviso::Recepcion,    TipoTextoAviso::Solucion,
    TipoTextoAviso::SMSAsignacion, TipoTextoAviso::SMSRecepcion, TipoTextoAviso::SMSSolucion,
};

// Where the texts are kept between runs. The notifications install the store; without one the
// texts live only in memory (loading leaves the lists as they are, saving keeps nothing).
class AlmacenTextosAvisos
{
public:
    virtual ~AlmacenTextosAvisos() = default;

    // The lines of the text; a text never saved gives no lines.
    virtual QStringList leer(TipoTextoAviso tipo) = 0;
    // Replaces the stored text with these lines. Throws on failure.
    virtual void guardar(TipoTextoAviso tipo, const QStringList &lineas) = 0;

    static AlmacenTextosAvisos *instancia();
    // Installs a store for the whole process (nullptr = none).
    static void instalar(AlmacenTextosAvisos *almacen);
};

// The list of the main window that holds that text.
QStringList &textoAviso(EstadoCompartido &estado, TipoTextoAviso tipo);
const QStringList &textoAviso(const EstadoCompartido &estado, TipoTextoAviso tipo);

// Fills the six lists from the installed store.
void cargarTextosAvisos(EstadoCompartido &estado);
// Saves the six lists to the installed store.
void guardarTextosAvisos(const EstadoCompartido &estado);

} // namespace rma
