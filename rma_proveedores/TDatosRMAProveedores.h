#pragma once

#include "data/Conexion.h"
#include "data/TbvIBDataSet.h"
#include "data/TbvIBQuery.h"
#include "data/Transaccion.h"

#include <QObject>

namespace rma {

// The first data module of the process: it owns the one database connection and its shared
// transaction, and the reference datasets of the working context that any screen may read
// (the user, the company, its group, the group's warehouses, subjects, carriers, series and
// currencies). The supplier-RMA datasets join it with their screens.
class TDatosRMAProveedores : public QObject
{
    Q_OBJECT

public:
    explicit TDatosRMAProveedores(QObject *parent = nullptr);
    ~TDatosRMAProveedores() override;

    Conexion IBDBRmaProveedores;
    Transaccion IBTProveedores{IBDBRmaProveedores};

    // The context datasets (their rows are part of the working context).
    TbvIBDataSet IBDSETUsuarios{&IBTProveedores};
    TbvIBDataSet IBDSETEmpresa{&IBTProveedores};
    TbvIBDataSet IBDSGruposEmpresas{&IBTProveedores};
    TbvIBDataSet IBDSETAlmacenes{&IBTProveedores};
    TbvIBDataSet IBDSETAsuntos{&IBTProveedores};
    TbvIBDataSet IBDSETAgencias{&IBTProveedores};
    // Look-ups the screens and the preferences reopen.
    TbvIBQuery IBQSeriesDocumentos{&IBTProveedores};
    TbvIBDataSet IBDSETMonedas{&IBTProveedores};
    TbvIBQuery IBQMonedasLookUp{&IBTProveedores};
    TbvIBQuery IBQCambioDivisasLookUp{&IBTProveedores};
    // A spare query for one-off reads.
    TbvIBQuery Query{&IBTProveedores};

    // The supplier RMA header; its statements come with the supplier RMA screens. Start-up
    // gives it the working user as its active user.
    TbvIBDataSet IBDSETCabecerasRmaProveedores{&IBTProveedores};

    // Each open binds its parameters again, so a reopen always follows the context.
    void abrirUsuario(int idUsuario);
    void abrirEmpresa(int idEmpresa);
    void abrirGrupoEmpresas(int idGrupo);
    void abrirAlmacenes(int idGrupo);
    void abrirSeriesDocumentos(int idEmpresa);

    // The in-place schema adjustments of the first show, on the main connection; failures
    // (typically: already done) are ignored. Returns how many the database accepted.
    int Actualizacion_Interna_BD();

    // The process-wide instance (the one created at start-up).
    static TDatosRMAProveedores *instancia();

private:
    static void reabrir(ConjuntoDatosSql &ds);
};

} // namespace rma
