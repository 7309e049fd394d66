/*
 * Sets up the general data module's datasets on the main transaction and keeps a process-wide
 * pointer to the first TDatos built. The constructor gives the history dataset and the companies
 * query their statements and keys. Other behaviour comes through static hooks (actualizarBD,
 * mostrarRMAsSinResolver, permisoLectura), and each is skipped when it is empty.
 */
#include "contexto/TDatos.h"

#include "contexto/ContextoTrabajo.h"

namespace rma {

namespace {
// Set only by the first TDatos built and cleared only by that same object's destructor.
TDatos *g_instancia = nullptr;
}

TDatos::TDatos(Transaccion &principal, QObject *parent)
    : QObject(parent), qEmpresas(&principal), historial(principal), tHistorialCambios(&principal),
      tLineasRMAClientes(&principal), qRMAsSinResolver(&principal)
{
    tHistorialCambios.setObjectName(QStringLiteral("tHistorialCambios"));
    tHistorialCambios.configurarComoModulo();
    // Filtered by the :PARIDCABRMA parameter and newest first. IDHISTORIAL_RMA breaks ties between
    // entries with the same FECHA.
    tHistorialCambios.SQL = {QStringLiteral("SELECT * FROM HISTORIAL_RMA"),
                             QStringLiteral("WHERE (ID_CABRMA = :PARIDCABRMA)"),
                             QStringLiteral("ORDER BY FECHA DESC, IDHISTORIAL_RMA DESC")};
    tHistorialCambios.configurarActualizacion(QStringLiteral("HISTORIAL_RMA"),
                                              {QStringLiteral("IDHISTORIAL_RMA")});
    tHistorialCambios.configurarGenerador(QStringLiteral("IDHISTORIAL_RMA"),
                                          QStringLiteral("GENIDHISTORIAL_RMA"));

    tLineasRMAClientes.setObjectName(QStringLiteral("tLineasRMAClientes"));

    qRMAsSinResolver.setObjectName(QStringLiteral("qRMAsSinResolver"));

    qEmpresas.setObjectName(QStringLiteral("qEmpresas"));
    qEmpresas.SQL = {
        QStringLiteral("select E.*, M1.CODIGO AS CODIGOMONEDA, M1.NOMBRE AS NOMBREMONEDA"),
        QStringLiteral("from EMPRESAS E LEFT OUTER JOIN MONEDAS M1 ON (E.MONEDABASE = M1.IDMONEDAS)"),
        QStringLiteral("where E.GRUPOEMPRESAS = :ParIdGrupoEmpresas"),
        QStringLiteral("order by E.CODIGO")};
    qEmpresas.CamposClave = {QStringLiteral("IDEMPRESAS")};
    // A second TDatos does not replace the first as instancia().
    if (!g_instancia)
        g_instancia = this;
}

TDatos::~TDatos()
{
    if (g_instancia == this)
        g_instancia = nullptr;
}

TDatos *TDatos::instancia()
{
    return g_instancia;
}

bool TDatos::esClaveAdministrador(const QString &clave) const
{
    // With no administrator password stored, every candidate is refused, even an empty one.
    if (m_claveAdministrador.isEmpty())
        return false;
    // Compared in full whatever the first difference, so the time taken tells nothing.
    const QByteArray a = clave.toUtf8();
    const QByteArray b = m_claveAdministrador.toUtf8();
    // A length mismatch already makes the result non-zero. The modulo only keeps the index inside
    // b (at least 1 so an empty b is never divided by zero).
    unsigned diferencia = static_cast<unsigned>(a.size() ^ b.size());
    for (qsizetype i = 0; i < a.size(); ++i)
        diferencia |= static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i % qMax<qsizetype>(b.size(), 1)]);
    return diferencia == 0;
}

void TDatos::conectarActualizacion(const QString &baseDatos)
{
    // The connection is dropped first, so calling again reopens it on the new database.
    IBDBRmaActualizar.desconectar();
    ParametrosConexion p;
    p.baseDatos = baseDatos;
    p.usuario = QStringLiteral("SYSDBA");
    p.clave = m_claveAdministrador;
    IBDBRmaActualizar.conectar(p);
    if (actualizarBD)
        actualizarBD(IBDBRmaActualizar);
}

void TDatos::RealizarSeleccion(int tipo, int dias)
{
    const ContextoTrabajo *ctx = ContextoTrabajo::actual();
    QStringList sql = {
        QStringLiteral("SELECT L.IDLINRMA, L.CABRMA, L.LINEA, C.RMAASIGNADO, C.FECHAALTA, C.NOMBRE,"),
        QStringLiteral("  C.NOMBRECONTACTO, C.TELFCONTACTO, C.MOVILCONTACTO, A.CODIGO,"),
        QStringLiteral("  L.NOMBREARTICULO, L.CANTIDADSALIDA1, L.DETALLEAVERIA"),
        QStringLiteral("FROM LINEASRMACLIENTES L"),
        QStringLiteral("  INNER JOIN CABECERARMACLIENTES C ON (C.IDCABRMA = L.CABRMA)"),
        QStringLiteral("  INNER JOIN ARTICULOS A ON (A.IDARTICULOS = L.ARTICULOENTRADA)"),
        QStringLiteral("WHERE (C.EMPRESA = :PARIDEMPRESA)"),
        QStringLiteral("  AND (C.FECHAALTA BETWEEN :PARDESDE AND :PARHASTA)")};
    // Only tipo 1 selects lines waiting for reception; any other tipo takes the
    // waiting-for-solution branch.
    if (tipo == 1)
        sql << QStringLiteral("AND (L.PENDIENTERECEPCION = 0) AND (L.FECHARECEPCION IS NULL)");
    else
        sql << QStringLiteral("AND (L.PENDIENTERECEPCION = 1) AND (L.FECHARECEPCION IS NOT NULL) "
                              "AND (L.SOLUCIONADO = 0)");
    sql << QStringLiteral("ORDER BY C.FECHAALTA, C.RMAASIGNADO, L.LINEA;");
    const QDateTime ahora = QDateTime::currentDateTime();
    qRMAsSinResolver.cerrar();
    qRMAsSinResolver.SQL = sql;
    // With no working context the company filter is 0.
    qRMAsSinResolver.ParamByName(QStringLiteral("PARIDEMPRESA"), ctx ? ctx->IdEmpresa : 0);
    // The window runs from exactly `dias` days before now up to now, times included.
    qRMAsSinResolver.ParamByName(QStringLiteral("PARDESDE"), ahora.addDays(-dias));
    qRMAsSinResolver.ParamByName(QStringLiteral("PARHASTA"), ahora);
    qRMAsSinResolver.abrir();
    // The hook sees the query while it is still open; it is closed as soon as the hook returns, so
    // the rows must be used inside it.
    if (!qRMAsSinResolver.vacio() && !RMAsSinResolverVisibleSN && mostrarRMAsSinResolver)
        mostrarRMAsSinResolver(*this, tipo);
    qRMAsSinResolver.cerrar();
}

bool TDatos::PermisoLectura(const QString &permiso) const
{
    // With no hook installed, every permission is granted.
    return !permisoLectura || permisoLectura(permiso);
}

} // namespace rma
