/*
 * Provides test helpers for permissions, preferences and the inventory lock: fixed ids, and a
 * database template upgraded by ActualizacionBD and seeded with reference rows. It also provides a
 * temporary installation folder and EntornoModulos, which builds ModulosDatos on a fresh copy of
 * the database with the working context filled in. The test's own statements go through the
 * BaseDatosPrueba transaction and are committed at once, so the modules' separate transaction can
 * see them. Member order in EntornoModulos matters: instalacion is built before bd, and modulos is
 * reset first in the destructor.
 */
#pragma once

// What the tests of permissions, preferences and the inventory lock share: a suite database
// brought to the module's schema by the module's own upgrade (so it has the permissions
// table), with a company group, a company, a user and the reference rows the preferences
// point at; the data modules attached to it; a private executable folder (the installation,
// with its own key).

#include "BaseDatosPrueba.h"
#include "MensajesGuion.h"
#include "app/ActualizacionBD.h"
#include "app/ModulosDatos.h"
#include "contexto/ClaveProtegida.h"
#include "contexto/ConfiguracionSuite.h"
#include "data/EsquemaSuite.h"
#include "data/Sentencia.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

namespace rma::pruebas {

// These ids match plantillaPermisos. kAlmacenOtroGrupo belongs to group 9, and kAlmacenAveriados
// is a second extra warehouse of group 2.
constexpr int kGrupo = 2;
constexpr int kEmpresa = 3;
constexpr int kUsuario = 7;
constexpr int kAlmacenCentral = 1;
constexpr int kAlmacenSat = 2;
constexpr int kAlmacenOtroGrupo = 3;
constexpr int kAlmacenAveriados = 4;

inline QString plantillaPermisos()
{
    return plantilla(QStringLiteral("permisos_preferencias"), [](Conexion &c, Transaccion &t) {
        crearEsquemaSuite(t);
        // Commits the base schema before the upgrade runs on the connection.
        t.commit();
        // The permissions table as the module creates it in a customer's database.
        ActualizacionBD(c, carpetaPruebas()).ActualizarBD();
        // Reference rows: company 3 in group 2 with currency 5, users 7 and 8, four warehouses,
        // series of companies 3 and 4, a carrier, two forms of company 3, a customer of group 2
        // and three articles.
        const QStringList sql = {
            QStringLiteral(
                "INSERT INTO MONEDAS (IDMONEDAS, CODIGO, NOMBRE, SIMBOLO, DECIMALESVISUALIZAR) "
                "VALUES (5, 'EUR', 'Euro', 'E', 2)"),
            QStringLiteral(
                "INSERT INTO GRUPOSEMPRESAS (IDGRUPOSEMPRESAS, CODIGO, NOMBRE, FECHAALTAGRUPO, "
                "MONEDABASE) VALUES (2, 'G2', 'Grupo de pruebas', '2020-01-01', 5)"),
            QStringLiteral(
                "INSERT INTO EMPRESAS (IDEMPRESAS, CODIGO, NOMBRE, GRUPOEMPRESAS, MONEDABASE) "
                "VALUES (3, 'E3', 'Electrónica Núñez', 2, 5)"),
            QStringLiteral("INSERT INTO USUARIOS (IDUSUARIOS, USUARIO, VISIBLE, GRUPOUSUARIOS) "
                           "VALUES (7, 'PRUEBAS', 1, 1)"),
            QStringLiteral("INSERT INTO USUARIOS (IDUSUARIOS, USUARIO, VISIBLE, GRUPOUSUARIOS) "
                           "VALUES (8, 'OTRO', 1, 1)"),
            QStringLiteral("INSERT INTO ALMACENES (IDALMACENES, CODIGO, NOMBRE, GRUPOEMPRESAS) "
                           "VALUES (1, 'CEN', 'Central', 2)"),
            QStringLiteral("INSERT INTO ALMACENES (IDALMACENES, CODIGO, NOMBRE, GRUPOEMPRESAS) "
                           "VALUES (2, 'SAT', 'Servicio técnico', 2)"),
            QStringLiteral("INSERT INTO ALMACENES (IDALMACENES, CODIGO, NOMBRE, GRUPOEMPRESAS) "
                           "VALUES (3, 'OTR', 'De otro grupo', 9)"),
            QStringLiteral("INSERT INTO ALMACENES (IDALMACENES, CODIGO, NOMBRE, GRUPOEMPRESAS) "
                           "VALUES (4, 'AVE', 'Producto averiado', 2)"),
            QStringLiteral(
                "INSERT INTO SERIESDOCUMENTOS (IDSERIESDOCUMENTOS, EMPRESA, CODIGO, NOMBRE, RMACLIENTE) "
                "VALUES (10, 3, 'A', 'Serie A', 0)"),
            QStringLiteral(
                "INSERT INTO SERIESDOCUMENTOS (IDSERIESDOCUMENTOS, EMPRESA, CODIGO, NOMBRE, RMACLIENTE) "
                "VALUES (11, 3, 'AB', 'Abonos', NULL)"),
            QStringLiteral(
                "INSERT INTO SERIESDOCUMENTOS (IDSERIESDOCUMENTOS, EMPRESA, CODIGO, NOMBRE, RMACLIENTE) "
                "VALUES (12, 3, 'W', 'RMA Web', 0)"),
            QStringLiteral(
                "INSERT INTO SERIESDOCUMENTOS (IDSERIESDOCUMENTOS, EMPRESA, CODIGO, NOMBRE, RMACLIENTE) "
                "VALUES (20, 4, 'N', 'Serie Norte', 0)"),
            QStringLiteral("INSERT INTO AGENCIASTRANSPORTE (IDAGENCIASTRANSPORTE, CODIGO, NOMBRE, "
                           "GRUPOEMPRESAS) VALUES (1, 'MRW', 'Mensajería Rápida', 2)"),
            QStringLiteral(
                "INSERT INTO FORMULARIOS (IDFORMULARIOS, NOMBRE, FORMULARIO, TIPOFORMULARIO, "
                "EMPRESA) VALUES (1, 'Hoja de Recepción', 'x', 4500, 3)"),
            QStringLiteral(
                "INSERT INTO FORMULARIOS (IDFORMULARIOS, NOMBRE, FORMULARIO, TIPOFORMULARIO, "
                "EMPRESA) VALUES (2, 'Resguardo RMA', 'x', 4501, 3)"),
            QStringLiteral("INSERT INTO CLIENTES (IDCLIENTES, CODIGO, NOMBRE, NIF, RAZONSOCIAL, "
                           "TELEFONO1, GRUPOEMPRESAS) VALUES (100, 'C100', 'Taller Propio', "
                           "'B00000000', 'Electrónica Núñez SL', '900000000', 2)"),
            QStringLiteral("INSERT INTO ARTICULOS (IDARTICULOS, CODIGO, NOMBRE, GRUPOEMPRESAS) "
                           "VALUES (50, 'PANT', 'Pantalla 24 pulgadas', 2)"),
            QStringLiteral("INSERT INTO ARTICULOS (IDARTICULOS, CODIGO, NOMBRE, GRUPOEMPRESAS) "
                           "VALUES (51, 'TECL', 'Teclado inalámbrico', 2)"),
            QStringLiteral("INSERT INTO ARTICULOS (IDARTICULOS, CODIGO, NOMBRE, GRUPOEMPRESAS) "
                           "VALUES (52, 'RATO', 'Ratón óptico', 2)"),
        };
        // None of these statements has a parameter, unlike plantillaContexto, so each one is
        // prepared and run as written.
        for (const QString &s : sql) {
            Sentencia st(t);
            st.preparar(s);
            st.ejecutar();
        }
        // Commits while keeping the transaction open.
        t.commitRetaining();
    });
}

// The executable's folder of one test: the installation, with its preferences, its key and
// its notification texts.
class InstalacionPrivada
{
public:
    // The executable folder points here only while this object lives. The destructor's empty path
    // undoes the redirection.
    InstalacionPrivada() { redirigirCarpetaEjecutable(m_dir.path()); }
    ~InstalacionPrivada() { redirigirCarpetaEjecutable({}); }
    QString ruta() const { return m_dir.path(); }
    QString fichero(const QString &nombre) const { return m_dir.filePath(nombre); }
    QString rutaClave() const
    {
        // The key's location is derived from the path of this folder's preferences file.
        return ClaveProtegida::rutaClaveInstalacion(fichero(QStringLiteral("PreferenciasRMA")));
    }

private:
    QTemporaryDir m_dir;
};

// The data modules of the process attached to a fresh copy of the database, with the working
// context of company 3, group 2, user 7.
class EntornoModulos
{
public:
    // instalacion is declared before bd, so it already exists when the body points the
    // configuration at its folder.
    EntornoModulos() : bd(plantillaPermisos())
    {
        modulos = std::make_unique<ModulosDatos>();
        ContextoTrabajo &ctx = modulos->contexto;
        ctx.IdEmpresa = kEmpresa;
        ctx.IdGrupoEmpresas = kGrupo;
        ctx.IdUsuario = kUsuario;
        ctx.Usuario = QStringLiteral("PRUEBAS");
        ctx.Configuracion = instalacion.fichero(QStringLiteral("PreferenciasRMA"));
        // The context is filled in before the main connection attaches to the fresh copy.
        modulos->datosRMAProveedores->IBDBRmaProveedores.conectar(bd.parametros());
    }
    // Resetting first makes the data modules go before the database copy and the installation
    // folder.
    ~EntornoModulos() { modulos.reset(); }

    Transaccion &transaccion() { return modulos->datosRMAProveedores->IBTProveedores; }
    // A statement on the test's own attachment, committed.
    void ejecutar(const QString &sql, const QVariantHash &parametros = {})
    {
        // Runs on the test's own transaction, separate from the modules' transaction, and commits
        // right away.
        Sentencia s(bd.transaccion());
        s.preparar(sql);
        // Each hash entry binds the parameter named by its key.
        for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
            s.fijar(it.key(), it.value());
        s.ejecutar();
        bd.transaccion().commit();
    }
    QVector<QVariant> fila(const QString &sql, const QVariantHash &parametros = {})
    {
        // Reads one row's values, then commits to end the read.
        const auto r = Sentencia::ejecutarUna(bd.transaccion(), sql, parametros);
        bd.transaccion().commit();
        return r;
    }

    InstalacionPrivada instalacion;
    MensajesGuion mensajes;
    BaseDatosPrueba bd;
    std::unique_ptr<ModulosDatos> modulos;
};

} // namespace rma::pruebas
