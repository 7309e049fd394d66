#pragma once

#include "contexto/HistorialCambios.h"
#include "data/Conexion.h"
#include "data/TbvIBDataSet.h"
#include "data/TbvIBQuery.h"
#include "data/Transaccion.h"

#include <QObject>
#include <QStringList>

#include <functional>

namespace rma {

class ModulosDatos;

// The general data module: the upgrade connection, and the services the other parts of the
// module add (permissions, delivery notes, stock transfers, change history, occasional
// customers, transport). It works on the main connection's transaction (that of
// TDatosRMAProveedores, which owns the connection).
class TDatos : public QObject
{
    Q_OBJECT

public:
    explicit TDatos(Transaccion &principal, QObject *parent = nullptr);
    ~TDatos() override;

    // The second connection, used only by the database upgrade, as the administrator.
    Conexion IBDBRmaActualizar;
    Transaccion IBTRmaActualizar{IBDBRmaActualizar};

    // The companies of the working group (the company/branch chooser).
    TbvIBQuery qEmpresas;

    // The change history of customer RMAs and the dataset the history viewer reads.
    HistorialCambios historial;
    TbvIBDataSet tHistorialCambios;
    void ControlHistorialDeCambios(int fase, int accion, ConjuntoDatos &ds)
    {
        historial.ControlHistorialDeCambios(fase, accion, ds);
    }

    // Customer RMA lines for screens that work on one line outside the maintenance screen; the
    // customer RMA module gives it its statements and the line rules (instalarReglasLineas).
    TbvIBDataSet tLineasRMAClientes;

    // Lines waiting for reception (tipo 1) or for a solution (tipo 2) of the RMAs created in the
    // last `dias` days; when there is any and the list is not on screen yet, the list of
    // unsolved RMAs is shown with them.
    TbvIBQuery qRMAsSinResolver;
    void RealizarSeleccion(int tipo, int dias);
    //  - the list of unsolved RMAs (its screen plugs itself in here).
    static inline std::function<void(TDatos &, int tipo)> mostrarRMAsSinResolver;

    bool ExisteTransporte = false;
    QStringList ListaDatos;
    bool RMAsSinResolverVisibleSN = false;
    // True while a percentage progress window is open; long loops stop when it turns false.
    bool ContinuarProcesoSN = false;

    // The administrator password found at start-up (the command line's, or the suite's
    // administration database's). Kept here only to open the upgrade connection and to check
    // the permissions gate; never shown or written anywhere.
    void fijarClaveAdministrador(const QString &clave) { m_claveAdministrador = clave; }
    bool hayClaveAdministrador() const { return !m_claveAdministrador.isEmpty(); }
    bool esClaveAdministrador(const QString &clave) const;
    // Opens IBDBRmaActualizar on the database as SYSDBA and runs the upgrade on it.
    void conectarActualizacion(const QString &baseDatos);

    // Steps that later parts of the module plug in; an empty one is skipped.
    //  - the database upgrade, on the upgrade connection;
    static inline std::function<void(Conexion &)> actualizarBD;
    //  - reading the preferences file into the context (start-up, after the caption);
    static inline std::function<void(ModulosDatos &)> leerPreferencias;
    //  - making sure the working user has a permissions row (first show of the main window);
    static inline std::function<void(ModulosDatos &)> comprobarFilaPermisos;
    //  - the reading permission of a column of the user's permissions row, asked before a
    //    screen opens; it shows its own refusal. Without it every screen may open.
    static inline std::function<bool(const QString &permiso)> permisoLectura;

    bool PermisoLectura(const QString &permiso) const;

    static TDatos *instancia();

private:
    QString m_claveAdministrador;
};

} // namespace rma
