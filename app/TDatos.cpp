/*
 * Holds the company query and the administrator key, and makes the first object built the
 * process-wide instance. Updating the database and checking read permissions go through hooks the
 * program may install; without them the update only connects and every permission is granted.
 */
#include "TDatos.h"

#include "TDatosRMAProveedores.h"

namespace rma {

namespace {
// Taken only by the first object; a destructor clears it only when it is that object.
TDatos *g_instancia = nullptr;
}

TDatos::TDatos(TDatosRMAProveedores &proveedores, QObject *parent)
    : QObject(parent), qEmpresas(&proveedores.IBTProveedores), m_proveedores(proveedores)
{
    qEmpresas.setObjectName(QStringLiteral("qEmpresas"));
    // The outer join keeps companies whose base currency has no row, with empty currency fields.
    qEmpresas.SQL = {
        QStringLiteral("select E.*, M1.CODIGO AS CODIGOMONEDA, M1.NOMBRE AS NOMBREMONEDA"),
        QStringLiteral("from EMPRESAS E LEFT OUTER JOIN MONEDAS M1 ON (E.MONEDABASE = M1.IDMONEDAS)"),
        QStringLiteral("where E.GRUPOEMPRESAS = :ParIdGrupoEmpresas"),
        QStringLiteral("order by E.CODIGO")};
    qEmpresas.CamposClave = {QStringLiteral("IDEMPRESAS")};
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
    if (m_claveAdministrador.isEmpty())
        return false;
    // Compared in full whatever the first difference, so the time taken tells nothing.
    const QByteArray a = clave.toUtf8();
    const QByteArray b = m_claveAdministrador.toUtf8();
    // Differing lengths already make this nonzero, e.g. sizes 2 and 3 give 1.
    unsigned diferencia = static_cast<unsigned>(a.size() ^ b.size());
    for (qsizetype i = 0; i < a.size(); ++i)
        diferencia |= static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i % qMax<qsizetype>(b.size(), 1)]);
    return diferencia == 0;
}

void TDatos::conectarActualizacion(const QString &baseDatos)
{
    // Dropped first so each call reconnects, as SYSDBA, to the given database.
    IBDBRmaActualizar.desconectar();
    ParametrosConexion p;
    p.baseDatos = baseDatos;
    p.usuario = QStringLiteral("SYSDBA");
    p.clave = m_claveAdministrador;
    IBDBRmaActualizar.conectar(p);
    if (actualizarBD)
        actualizarBD(IBDBRmaActualizar);
}

bool TDatos::PermisoLectura(const QString &permiso) const
{
    return !permisoLectura || permisoLectura(permiso);
}

} // namespace rma
