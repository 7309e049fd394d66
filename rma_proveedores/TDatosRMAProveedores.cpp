/*
 * Builds the shared reference datasets, fills in their SQL text and key columns, and records the
 * first instance built as the process-wide one. Every dataset runs on IBTProveedores over
 * IBDBRmaProveedores. Each context dataset with a parameter has an open method that binds the
 * value and then closes and reopens the dataset, so its rows match what was just bound. The schema
 * adjustments go to the shared routine on that same transaction.
 */
#include "rma_proveedores/TDatosRMAProveedores.h"

#include "contexto/ActualizacionInterna.h"

namespace rma {

namespace {
// File-local pointer that instancia() returns. It is null until the first object is built and null
// again once that object is destroyed.
TDatosRMAProveedores *g_instancia = nullptr;
}

TDatosRMAProveedores::TDatosRMAProveedores(QObject *parent) : QObject(parent)
{
    IBDSETUsuarios.setObjectName(QStringLiteral("IBDSETUsuarios"));
    // The two strings form one statement. The parameter name must match the one abrirUsuario
    // binds.
    IBDSETUsuarios.SQL = {QStringLiteral("Select * from usuarios"),
                          QStringLiteral("Where IDUSUARIOS = :IDUSUARIOS")};

    IBDSETEmpresa.setObjectName(QStringLiteral("IBDSETEmpresa"));
    IBDSETEmpresa.SQL = {
        QStringLiteral("select E.*, M1.CODIGO AS CODIGOMONEDA, M1.NOMBRE AS NOMBREMONEDA"),
        QStringLiteral("from EMPRESAS E LEFT OUTER JOIN MONEDAS M1 ON (E.MONEDABASE = M1.IDMONEDAS)"),
        QStringLiteral("where E.IDEMPRESAS = :ParIdEmpresas")};

    IBDSGruposEmpresas.setObjectName(QStringLiteral("IBDSGruposEmpresas"));
    IBDSGruposEmpresas.SQL = {
        QStringLiteral("SELECT * FROM GRUPOSEMPRESAS WHERE IDGRUPOSEMPRESAS = :IDGRUPOSEMPRESAS")};

    IBDSETAlmacenes.setObjectName(QStringLiteral("IBDSETAlmacenes"));
    IBDSETAlmacenes.SQL = {QStringLiteral("select * from ALMACENES where grupoempresas = :grupoempresas")};
    // Names IDALMACENES as the key column of the warehouse rows.
    IBDSETAlmacenes.CamposClave = {QStringLiteral("IDALMACENES")};

    IBDSETAsuntos.setObjectName(QStringLiteral("IBDSETAsuntos"));
    IBDSETAsuntos.SQL = {QStringLiteral("select * from ASUNTOS")};
    IBDSETAsuntos.CamposClave = {QStringLiteral("IDASUNTOS")};

    IBDSETAgencias.setObjectName(QStringLiteral("IBDSETAgencias"));
    IBDSETAgencias.SQL = {QStringLiteral("select * from AGENCIASTRANSPORTE")};
    IBDSETAgencias.CamposClave = {QStringLiteral("IDAGENCIASTRANSPORTE")};

    IBQSeriesDocumentos.setObjectName(QStringLiteral("IBQSeriesDocumentos"));
    IBQSeriesDocumentos.SQL = {
        QStringLiteral("select * from SERIESDOCUMENTOS WHERE (EMPRESA = :PARIDEMPRESA)")};
    IBQSeriesDocumentos.CamposClave = {QStringLiteral("IDSERIESDOCUMENTOS")};

    IBDSETMonedas.setObjectName(QStringLiteral("IBDSETMonedas"));
    IBDSETMonedas.SQL = {QStringLiteral("select * from MONEDAS")};
    IBDSETMonedas.CamposClave = {QStringLiteral("IDMONEDAS")};

    IBQMonedasLookUp.setObjectName(QStringLiteral("IBQMonedasLookUp"));
    IBQMonedasLookUp.SQL = {QStringLiteral("select IDMONEDAS, CODIGO, NOMBRE, SIMBOLO, "
                                           "DECIMALESVISUALIZAR from MONEDAS"),
                            QStringLiteral("order by CODIGO")};

    IBQCambioDivisasLookUp.setObjectName(QStringLiteral("IBQCambioDivisasLookUp"));
    IBQCambioDivisasLookUp.SQL = {QStringLiteral("select * from CAMBIODIVISAS")};

    // Query and the supplier RMA header get only a name here. Their statements are set elsewhere.
    Query.setObjectName(QStringLiteral("Query"));
    IBDSETCabecerasRmaProveedores.setObjectName(QStringLiteral("IBDSETCabecerasRmaProveedores"));

    // Only the first instance registers. A later one leaves g_instancia on the first, so
    // instancia() keeps returning it.
    if (!g_instancia)
        g_instancia = this;
}

TDatosRMAProveedores::~TDatosRMAProveedores()
{
    // Destroying an instance that never registered leaves the registration as it is.
    if (g_instancia == this)
        g_instancia = nullptr;
}

TDatosRMAProveedores *TDatosRMAProveedores::instancia()
{
    return g_instancia;
}

void TDatosRMAProveedores::reabrir(ConjuntoDatosSql &ds)
{
    // Closing first makes the open run the statement against the parameters just bound, rather
    // than leaving the dataset as it was.
    ds.cerrar();
    ds.abrir();
}

void TDatosRMAProveedores::abrirUsuario(int idUsuario)
{
    IBDSETUsuarios.ParamByName(QStringLiteral("IDUSUARIOS"), idUsuario);
    reabrir(IBDSETUsuarios);
    // After reopening, the current row is moved to the user's row. The WHERE clause already
    // filters on the same id, so this is the only row when the user exists.
    IBDSETUsuarios.localizar(QStringLiteral("IDUSUARIOS"), idUsuario);
}

void TDatosRMAProveedores::abrirEmpresa(int idEmpresa)
{
    IBDSETEmpresa.ParamByName(QStringLiteral("ParIdEmpresas"), idEmpresa);
    reabrir(IBDSETEmpresa);
}

void TDatosRMAProveedores::abrirGrupoEmpresas(int idGrupo)
{
    IBDSGruposEmpresas.ParamByName(QStringLiteral("IDGRUPOSEMPRESAS"), idGrupo);
    reabrir(IBDSGruposEmpresas);
}

void TDatosRMAProveedores::abrirAlmacenes(int idGrupo)
{
    // Warehouses are filtered by company group, not by company. In the test data, group 2 gives
    // warehouses 1 and 2 but not 3, which belongs to group 9.
    IBDSETAlmacenes.ParamByName(QStringLiteral("grupoempresas"), idGrupo);
    reabrir(IBDSETAlmacenes);
}

void TDatosRMAProveedores::abrirSeriesDocumentos(int idEmpresa)
{
    IBQSeriesDocumentos.ParamByName(QStringLiteral("PARIDEMPRESA"), idEmpresa);
    reabrir(IBQSeriesDocumentos);
}

int TDatosRMAProveedores::Actualizacion_Interna_BD()
{
    // The shared routine runs on the main transaction, and its count is returned unchanged.
    return rma::Actualizacion_Interna_BD(IBTProveedores);
}

} // namespace rma
