/*
 * Tests Arranque, the start-up sequence that parses the command-line parameters, connects the data
 * modules, loads the working context and, with an administrator password as eighth parameter,
 * opens a SYSDBA connection to upgrade the database. Each test gets a database built from
 * plantillaContexto and a fresh ModulosDatos. The static hooks TDatos::actualizarBD,
 * leerPreferencias and comprobarFilaPermisos are replaced by lambdas that count or inspect the
 * calls. Failures are turned into the user's short and long texts through
 * Arranque::describirError, which the tests check both for their wording and for never showing a
 * password.
 */
#include "EntornoArranque.h"

#include "app/Arranque.h"
#include "app/ModulosDatos.h"
#include "contexto/RegistroSistema.h"
#include "data/ErrorBaseDatos.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace rma;
using namespace rma::pruebas;

namespace {

// Each test receives its own database, modules, private folder and dialog recorder, built in SetUp
// and fields.
class ArranquePrueba : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RMA_EXIGIR_BASE_DATOS();
        bd = std::make_unique<BaseDatosPrueba>(plantillaContexto());
        modulos = std::make_unique<ModulosDatos>();
    }
    // The hooks are static and the tests' lambdas capture locals by reference, so they are reset
    // here to stop them outliving the test that set them.
    void TearDown() override
    {
        TDatos::actualizarBD = nullptr;
        TDatos::leerPreferencias = nullptr;
        TDatos::comprobarFilaPermisos = nullptr;
    }

    ContextoTrabajo &ctx() { return modulos->contexto; }
    TDatosRMAProveedores &prov() { return *modulos->datosRMAProveedores; }

    // Files placed here are seen by start-up: an empty ModuloTransportes.exe makes
    // ExisteTransporte true, and Configuracion points at its PreferenciasRMA.
    CarpetaPrivada carpeta;
    // dialogos records each dialog start-up would show, so tests can expect none or exactly one.
    MensajesGuion mensajes;
    std::unique_ptr<BaseDatosPrueba> bd;
    std::unique_ptr<ModulosDatos> modulos;
};

// Returns the long user-facing text of whatever the work throws, or an empty string when it
// completes.
QString textoError(const std::function<void()> &trabajo)
{
    try {
        trabajo();
    } catch (...) {
        return Arranque::describirError(std::current_exception()).textoLargo();
    }
    return {};
}

} // namespace

TEST_F(ArranquePrueba, SinParametrosUnSoloMensajeYNingunaConexion)
{
    Arranque arranque(*modulos);
    // With no parameters start-up returns false after one message and attempts no database.
    EXPECT_FALSE(arranque.ejecutar(ParametrosArranque()));
    ASSERT_EQ(mensajes.dialogos.size(), 1u);
    EXPECT_EQ(mensajes.dialogos[0].tipo, Dialogo::Mensaje);
    EXPECT_EQ(mensajes.dialogos[0].texto, QStringLiteral("Esta aplicación sólo puede ejecutarse desde Norvante SQL."));
    EXPECT_TRUE(arranque.basesIntentadas().isEmpty());
    EXPECT_FALSE(prov().IBDBRmaProveedores.conectada());
    EXPECT_FALSE(modulos->datos->IBDBRmaActualizar.conectada());
    EXPECT_TRUE(arranque.titulo().isEmpty());
}

TEST_F(ArranquePrueba, ConectaYCargaElContextoSinActualizarCuandoFaltaLaClaveDeAdministrador)
{
    int actualizaciones = 0;
    int preferencias = 0;
    TDatos::actualizarBD = [&](Conexion &) { ++actualizaciones; };
    TDatos::leerPreferencias = [&](ModulosDatos &m) {
        ++preferencias;
        // The preferences read a connected module with its context loaded.
        EXPECT_TRUE(m.datosRMAProveedores->IBDSETEmpresa.activo());
    };
    QFile(carpeta.fichero(QStringLiteral("ModuloTransportes.exe"))).open(QIODevice::WriteOnly);

    Arranque arranque(*modulos);
    // Seven parameters only: the eighth reads as empty.
    QStringList argumentos = argumentosSuite(*bd);
    // Dropping the last argument leaves the administrator password empty, so no upgrade connection
    // is opened and the actualizarBD hook is never called.
    argumentos.removeLast();
    ASSERT_TRUE(arranque.ejecutar(ParametrosArranque(argumentos)));

    EXPECT_TRUE(mensajes.dialogos.empty());
    // Only the user's database was attempted; no administration database is tried without the
    // administrator password.
    EXPECT_EQ(arranque.basesIntentadas(), QStringList{bd->parametros().baseDatos});
    EXPECT_FALSE(modulos->datos->IBDBRmaActualizar.conectada());
    EXPECT_EQ(actualizaciones, 0);
    EXPECT_EQ(preferencias, 1);

    EXPECT_EQ(ctx().IdEmpresa, kIdEmpresaPrueba);
    EXPECT_EQ(ctx().IdGrupoEmpresas, kIdGrupoPrueba);
    EXPECT_EQ(ctx().IdUsuario, kIdUsuarioPrueba);
    EXPECT_EQ(ctx().Usuario, bd->parametros().usuario);
    EXPECT_EQ(ctx().ParBaseDatos, bd->parametros().baseDatos);
    EXPECT_EQ(ctx().ParametroSuite, QStringLiteral("VALOR7"));
    EXPECT_EQ(ctx().ParIDMonedaEmpresa, kIdMonedaPrueba);
    EXPECT_EQ(ctx().FechaTrabajo, QDate::currentDate());
    EXPECT_EQ(ctx().Configuracion, carpeta.fichero(QStringLiteral("PreferenciasRMA")));
    EXPECT_TRUE(modulos->datos->ExisteTransporte);

    // The connection carries exactly the login of the command line, in ISO8859_1.
    const ParametrosConexion &p = prov().IBDBRmaProveedores.parametros();
    EXPECT_TRUE(prov().IBDBRmaProveedores.conectada());
    EXPECT_EQ(p.usuario, bd->parametros().usuario);
    EXPECT_EQ(p.clave, bd->parametros().clave);
    EXPECT_EQ(p.juegoCaracteres, QStringLiteral("ISO8859_1"));

    // The context datasets, on the working user, company and group.
    EXPECT_EQ(prov().IBDSETUsuarios.campo(QStringLiteral("USUARIO")).comoTexto(), QStringLiteral("PRUEBAS"));
    EXPECT_EQ(prov().IBDSETEmpresa.campo(QStringLiteral("NOMBRE")).comoTexto(), kEmpresaPrueba);
    EXPECT_EQ(prov().IBDSETEmpresa.campo(QStringLiteral("CODIGOMONEDA")).comoTexto(), QStringLiteral("EUR"));
    EXPECT_EQ(prov().IBDSGruposEmpresas.campo(QStringLiteral("NOMBRE")).comoTexto(), QStringLiteral("Grupo de pruebas"));
    prov().IBDSETAlmacenes.leerTodo();
    EXPECT_EQ(prov().IBDSETAlmacenes.recuento(), 2);
    EXPECT_TRUE(prov().IBDSETAsuntos.activo());
    EXPECT_TRUE(prov().IBDSETAgencias.activo());
    EXPECT_EQ(prov().IBDSETCabecerasRmaProveedores.IdUsuarioActivo, kIdUsuarioPrueba);
    EXPECT_EQ(modulos->datosRMAClientes->IBDSETCabeceraRMAClientes.IdUsuarioActivo, kIdUsuarioPrueba);

    // The title joins the module version, company name and user exactly in this spacing.
    EXPECT_EQ(arranque.titulo(), QStringLiteral("  Módulo RMA   Ver_1.2.3  -  ") + kEmpresaPrueba
                                     + QStringLiteral("  -   Usuario:  ") + bd->parametros().usuario);
    // The process-wide accessors reach these same modules.
    EXPECT_EQ(&Contexto(), &ctx());
    EXPECT_EQ(&DatosRMAProveedores(), &prov());
    EXPECT_EQ(TDatos::instancia(), modulos->datos.get());
}

TEST_F(ArranquePrueba, IdentificadoresNoNumericosTerminanConUnErrorClaroSinConectar)
{
    const struct
    {
        int posicion;
        const char *valor;
        const char *parte;
    } casos[] = {
        {1, "abc", "El parámetro 1 (empresa) debe ser un número entero y es \"abc\"."},
        {2, "", "El parámetro 2 (grupo de empresas) debe ser un número entero y es \"\"."},
        {4, "7x", "El parámetro 4 (usuario) debe ser un número entero y es \"7x\"."},
        {1, "0x10", "El parámetro 1 (empresa) debe ser un número entero"},
    };
    for (const auto &c : casos) {
        // With an administrator password given, a bad identifier still stops start-up before any
        // database is attempted.
        QStringList argumentos = argumentosSuite(*bd, QStringLiteral("admin"));
        argumentos[c.posicion - 1] = QString::fromUtf8(c.valor);
        Arranque arranque(*modulos);
        const QString texto = textoError([&] { arranque.ejecutar(ParametrosArranque(argumentos)); });
        EXPECT_TRUE(texto.startsWith(QString::fromUtf8(c.parte))) << texto.toStdString();
        EXPECT_TRUE(arranque.basesIntentadas().isEmpty());
        EXPECT_FALSE(prov().IBDBRmaProveedores.conectada());
    }
    // Blanks around a number are the suite's, and accepted.
    QStringList argumentos = argumentosSuite(*bd);
    // Leading and trailing spaces around a number are accepted.
    argumentos[0] = QStringLiteral(" 3 ");
    Arranque arranque(*modulos);
    EXPECT_TRUE(arranque.ejecutar(ParametrosArranque(argumentos)));
}

TEST_F(ArranquePrueba, BaseInaccesibleOIdentificadoresDesconocidos)
{
    {
        QStringList argumentos = argumentosSuite(*bd);
        // The third parameter is the database path; this one does not exist.
        argumentos[2] = bd->parametros().baseDatos + QStringLiteral(".no_existe");
        Arranque arranque(*modulos);
        ErrorArranque e{QString(), QString()};
        try {
            arranque.ejecutar(ParametrosArranque(argumentos));
            ADD_FAILURE() << "arrancó sobre una base que no existe";
        } catch (const ErrorBaseDatos &) {
            e = Arranque::describirError(std::current_exception());
        }
        EXPECT_EQ(e.textoCorto(), QStringLiteral("Error de conexión"));
        EXPECT_TRUE(e.textoLargo().startsWith(QStringLiteral("Revise el equipo Servidor")));
        // The engine's own words follow; the password never does.
        EXPECT_GT(e.textoLargo().size(), 120);
        EXPECT_FALSE(e.textoLargo().contains(bd->parametros().clave));
        EXPECT_FALSE(prov().IBDBRmaProveedores.conectada());
    }
    const struct
    {
        int posicion;
        const char *valor;
        const char *texto;
    } casos[] = {
        {1, "99", "La empresa 99 no existe en la base de datos."},
        {2, "98", "El grupo de empresas 98 no existe en la base de datos."},
        {4, "97", "El usuario 97 no existe en la base de datos."},
    };
    for (const auto &c : casos) {
        QStringList argumentos = argumentosSuite(*bd);
        argumentos[c.posicion - 1] = QString::fromUtf8(c.valor);
        Arranque arranque(*modulos);
        const QString texto = textoError([&] { arranque.ejecutar(ParametrosArranque(argumentos)); });
        EXPECT_TRUE(texto.startsWith(QString::fromUtf8(c.texto))) << texto.toStdString();
    }
}

TEST_F(ArranquePrueba, LoginRechazado)
{
    if (!modoServidor())
        GTEST_SKIP() << "El motor embebido no comprueba claves";
    QStringList argumentos = argumentosSuite(*bd);
    // The sixth parameter is the user's password.
    argumentos[5] = QStringLiteral("clave equivocada");
    Arranque arranque(*modulos);
    ErrorArranque e{QString(), QString()};
    try {
        arranque.ejecutar(ParametrosArranque(argumentos));
        ADD_FAILURE() << "entró con una clave equivocada";
    } catch (...) {
        e = Arranque::describirError(std::current_exception());
    }
    EXPECT_EQ(e.textoCorto(), QStringLiteral("Error de conexión"));
    EXPECT_FALSE(e.textoLargo().contains(QStringLiteral("clave equivocada")));
}

// A wrong administrator password: the message names the administrator's connection for the
// database update, not the user's, and never shows the password.
TEST_F(ArranquePrueba, ClaveDeAdministradorRechazadaLoDiceClaramente)
{
    if (!modoServidor())
        GTEST_SKIP() << "El motor embebido no comprueba claves";
    // The eighth parameter is the administrator password; this wrong one must be rejected by the
    // server.
    const QStringList argumentos = argumentosSuite(*bd, QStringLiteral("clave de sysdba equivocada"));
    Arranque arranque(*modulos);
    ErrorArranque e{QString(), QString()};
    try {
        arranque.ejecutar(ParametrosArranque(argumentos));
        ADD_FAILURE() << "arrancó con una clave de administrador equivocada";
    } catch (...) {
        e = Arranque::describirError(std::current_exception());
    }
    EXPECT_EQ(e.textoCorto(), QStringLiteral("Actualización de la base de datos"));
    EXPECT_TRUE(e.textoLargo().startsWith(
        QStringLiteral("El servidor ha rechazado la conexión del administrador (SYSDBA)")))
        << e.textoLargo().toStdString();
    EXPECT_TRUE(e.textoLargo().contains(QStringLiteral("Avise al administrador del sistema")));
    // The rejected password must not appear in the message, not even in part.
    EXPECT_FALSE(e.textoLargo().contains(QStringLiteral("equivocada")));
}

TEST_F(ArranquePrueba, ConClaveDeAdministradorYSinBaseDeAdministracionActualizaConLaDelParametro)
{
    // The suite's shared resource for the administration database, from the user's file.
    QFile ini(ficheroConfiguracionUsuario());
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // Names Z as the shared resource for the administration database.
    ini.write("[ConfiguracionNVSQL]\nUltimoRecursoCompartido=Z\n");
    ini.close();

    // The eighth parameter must open the upgrade connection as SYSDBA.
    const QString claveSysdba = bd->parametros().clave;
    QStringList conectadaComo;
    TDatos::actualizarBD = [&](Conexion &c) {
        conectadaComo << c.parametros().usuario << c.parametros().baseDatos;
        EXPECT_TRUE(c.conectada());
    };
    Arranque arranque(*modulos);
    ASSERT_TRUE(arranque.ejecutar(ParametrosArranque(argumentosSuite(*bd, claveSysdba))));

    const QString baseDatos = bd->parametros().baseDatos;
    // The administration database path is derived from the user's database and the letter Z.
    const QString administracion = RutaBaseAdministracion(baseDatos, QStringLiteral("Z"));
    if (!modoServidor()) {
        EXPECT_EQ(administracion, QStringLiteral("Localhost:Z:\\NorvanteSQL\\Administrador\\ADMINISTRACIONNV.GDB"));
    }
    // The administration database is tried first, then the parameter's database twice.
    EXPECT_EQ(arranque.basesIntentadas(), (QStringList{administracion, baseDatos, baseDatos}));
    // The hook sees the upgrade connection open as SYSDBA on the parameter's database.
    EXPECT_EQ(conectadaComo, (QStringList{QStringLiteral("SYSDBA"), baseDatos}));
    EXPECT_TRUE(modulos->datos->IBDBRmaActualizar.conectada());
    EXPECT_TRUE(modulos->datos->esClaveAdministrador(claveSysdba));
    // The administrator password check is exact; one extra character fails it.
    EXPECT_FALSE(modulos->datos->esClaveAdministrador(claveSysdba + QLatin1Char('x')));
    EXPECT_TRUE(mensajes.dialogos.empty());
    EXPECT_TRUE(prov().IBDBRmaProveedores.conectada());
    EXPECT_EQ(prov().IBDBRmaProveedores.parametros().usuario, bd->parametros().usuario);
}

TEST_F(ArranquePrueba, UnFalloDeLaActualizacionDetieneElArranque)
{
    TDatos::actualizarBD = [](Conexion &) {
        // A failing upgrade throws out of ejecutar unchanged.
        throw ErrorBaseDatos(TipoErrorBaseDatos::Otro, QStringLiteral("la actualización falló"));
    };
    Arranque arranque(*modulos);
    EXPECT_THROW(arranque.ejecutar(ParametrosArranque(argumentosSuite(*bd, bd->parametros().clave))),
                 ErrorBaseDatos);
    // After the failure the user's connection is not left open.
    EXPECT_FALSE(prov().IBDBRmaProveedores.conectada());
}

TEST_F(ArranquePrueba, PrimeraVisualizacionAjustaElEsquemaSinAvisarYDosVecesNoFalla)
{
    int filasPermisos = 0;
    TDatos::comprobarFilaPermisos = [&](ModulosDatos &) { ++filasPermisos; };
    Arranque arranque(*modulos);
    ASSERT_TRUE(arranque.ejecutar(ParametrosArranque(argumentosSuite(*bd))));

    // Two calls in a row must both succeed, each one running the permissions-row check.
    arranque.primeraVisualizacion();
    arranque.primeraVisualizacion();
    EXPECT_EQ(filasPermisos, 2);
    EXPECT_TRUE(mensajes.dialogos.empty());
    EXPECT_TRUE(prov().IBTProveedores.activa());
    // The context datasets stay open through the adjustments.
    EXPECT_EQ(prov().IBDSETEmpresa.campo(QStringLiteral("NOMBRE")).comoTexto(), kEmpresaPrueba);

    // A separate transaction on the test database reads the catalogue as the adjustments left it.
    Transaccion t(bd->conexion());
    const auto dominio = [&](const char *tabla, const char *columna) {
        return Sentencia::ejecutarUna(t,
                                      QStringLiteral("SELECT TRIM(RDB$FIELD_SOURCE) FROM RDB$RELATION_FIELDS "
                                                     "WHERE RDB$RELATION_NAME = :T AND RDB$FIELD_NAME = :C"),
                                      {{QStringLiteral("T"), QString::fromLatin1(tabla)},
                                       {QStringLiteral("C"), QString::fromLatin1(columna)}})
            .value(0)
            .toString();
    };
    // After the first display these columns are on the domains the schema adjustment sets.
    EXPECT_EQ(dominio("AUXCLIENTES", "NOMBRE"), QStringLiteral("TBVNOMBRECLIENTE"));
    EXPECT_EQ(dominio("AUXCLIENTES", "DIRECCION"), QStringLiteral("TBVDIRECCIONLARGA"));
    EXPECT_EQ(dominio("CABECERARMACLIENTES", "CLIENTEOCASIONALSN"), QStringLiteral("TBVLOGICO"));
}
