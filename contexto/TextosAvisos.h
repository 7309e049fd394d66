#pragma once

#include "contexto/EstadoCompartido.h"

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

// Where the texts are kept between runs. Start-up installs the template files
// (PlantillasAvisosEnFicheros); without a store the texts live only in memory (loading leaves
// the lists as they are, saving keeps nothing).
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

// The templates as the notifications read them: six plain-text files in the executable's
// folder, "Asignacion.asc", "Recepcion.asc", "Solucion.asc" (e-mail bodies) and
// "AsignacionSMS.asc", "RecepcionSMS.asc", "SolucionSMS.asc", a line of the text a line of the
// file. A missing file is an empty text.
class PlantillasAvisosEnFicheros : public AlmacenTextosAvisos
{
public:
    // `carpeta` empty: the executable's folder at the time of each reading or saving.
    explicit PlantillasAvisosEnFicheros(QString carpeta = {});

    QStringList leer(TipoTextoAviso tipo) override;
    // Throws ErrorDataSet (with the file's name) when the file cannot be written.
    void guardar(TipoTextoAviso tipo, const QStringList &lineas) override;

    static QString nombreFichero(TipoTextoAviso tipo);
    QString ruta(TipoTextoAviso tipo) const;

    // The one start-up installs.
    static PlantillasAvisosEnFicheros &delPrograma();

private:
    QString m_carpeta;
};

// One template file: its lines (none when it does not exist). Read as UTF-8 when it is valid
// UTF-8, otherwise as Latin-1 (files written by the suite's Windows programs); a line break is
// LF or CR LF.
QStringList CargarPlantilla(const QString &fichero);
// Replaces the file with these lines (UTF-8, each one ended by a line break); the old file stays
// whole when the new one cannot be written. Throws ErrorDataSet.
void GuardarPlantilla(const QString &fichero, const QStringList &lineas);

// The list of the main window that holds that text.
QStringList &textoAviso(EstadoCompartido &estado, TipoTextoAviso tipo);
const QStringList &textoAviso(const EstadoCompartido &estado, TipoTextoAviso tipo);

// Fills the six lists from the installed store.
void cargarTextosAvisos(EstadoCompartido &estado);
// Saves the six lists to the installed store.
void guardarTextosAvisos(const EstadoCompartido &estado);

} // namespace rma
