/*
 * Checks the user permissions. ControlPermisosUsuario decides one kind of check against one stored
 * value, and PermisosUsuario applies it to the user's row in PERMISOS_USUARIOS_RMA for company 3.
 * The fixture's environment provides the database and records every dialog shown. A new user gets
 * a row with every right. Changes made through the object's own dataset hold at once. A row that
 * cannot be read refuses after explaining why.
 */
#include "../app/EntornoPermisos.h"
#include "app/InstalacionPermisosPreferencias.h"
#include "contexto/PermisosUsuario.h"
#include "contexto/Preferencias.h"

#include <gtest/gtest.h>

using namespace rma;
using namespace rma::pruebas;

namespace {

struct CasoPermiso
{
    const char *tipo;
    const char *valor;
    bool avisar;
    bool permitido;
    // The dialog's text must end with this text.
    const QString *texto; // the refusal shown; nullptr = no dialog
};

} // namespace

// Every kind of check against the values a permissions row can hold.
TEST(ControlPermisosUsuario, TablaDeCasos)
{
    // LECTURA accepts 1, L, E and T. MODIFICAR accepts T and E, and BORRAR only T. SOLUCIONAR and
    // TECNICO accept only 1. A refused LECTURA always shows its dialog, while the other kinds stay
    // silent when avisar is false.
    const CasoPermiso casos[] = {
        {"LECTURA", "1", true, true, nullptr},
        {"LECTURA", "L", true, true, nullptr},
        {"LECTURA", "E", true, true, nullptr},
        {"LECTURA", "T", false, true, nullptr},
        {"LECTURA", "0", true, false, &TextosPermisos::Lectura},
        // A refused access is always told, even when the caller asked for silence.
        {"LECTURA", "0", false, false, &TextosPermisos::Lectura},
        {"LECTURA", "", false, false, &TextosPermisos::Lectura},
        {"MODIFICAR", "T", true, true, nullptr},
        {"MODIFICAR", "E", true, true, nullptr},
        {"MODIFICAR", "L", true, false, &TextosPermisos::Modificar},
        {"MODIFICAR", "L", false, false, nullptr},
        {"BORRAR", "T", true, true, nullptr},
        {"BORRAR", "E", true, false, &TextosPermisos::Borrar},
        {"BORRAR", "L", false, false, nullptr},
        {"AÑADIR", "1", true, true, nullptr},
        {"AÑADIR", "0", true, false, &TextosPermisos::Anadir},
        {"RECEPCIONAR", "0", true, false, &TextosPermisos::Recepcionar},
        {"RECEPCIONAR", "1", true, true, nullptr},
        {"SOLUCIONAR", "0", true, false, &TextosPermisos::Solucionar},
        {"SOLUCIONAR", "T", true, false, &TextosPermisos::Solucionar},
        {"TECNICO", "0", false, false, nullptr},
        {"TECNICO", "0", true, false, &TextosPermisos::Tecnico},
        {"TECNICO", "1", true, true, nullptr},
    };
    for (const CasoPermiso &c : casos) {
        // A new MensajesGuion for each case, so every case starts with no dialogs.
        MensajesGuion mensajes;
        const QString tipo = QString::fromUtf8(c.tipo);
        const bool r = ControlPermisosUsuario(tipo, QString::fromUtf8(c.valor), c.avisar);
        SCOPED_TRACE(std::string(c.tipo) + " / '" + c.valor +
                     "' / avisar=" + (c.avisar ? "sí" : "no"));
        EXPECT_EQ(r, c.permitido);
        if (!c.texto) {
            EXPECT_TRUE(mensajes.dialogos.empty());
            continue;
        }
        ASSERT_EQ(mensajes.dialogos.size(), 1u);
        const DialogoMostrado &d = mensajes.dialogos.front();
        EXPECT_EQ(d.tipo, Dialogo::AvisoNuevo);
        // The title starts with two spaces, and the comparison is exact.
        EXPECT_EQ(d.titulo, QStringLiteral("  Aviso de Permisos"));
        EXPECT_TRUE(d.texto.endsWith(*c.texto)) << d.texto.toStdString();
    }
}

TEST(ControlPermisosUsuario, TipoDesconocidoNuncaPermite)
{
    MensajesGuion mensajes;
    // An unknown type refuses even the value 1. The dialog appears only when a warning was asked
    // for.
    EXPECT_FALSE(ControlPermisosUsuario(QStringLiteral("OTRO"), QStringLiteral("1"), false));
    EXPECT_TRUE(mensajes.dialogos.empty());
    EXPECT_FALSE(ControlPermisosUsuario(QStringLiteral("OTRO"), QStringLiteral("T"), true));
    ASSERT_EQ(mensajes.dialogos.size(), 1u);
}

// ---------------------------------------------------------------------------- the row

class PermisosEnBase : public ::testing::Test
{
protected:
    void SetUp() override { RMA_EXIGIR_BASE_DATOS(); }

    // Counts the user's rows for company 3 only.
    int filasDe(int usuario)
    {
        return entorno
            ->fila(QStringLiteral("SELECT COUNT(*) FROM PERMISOS_USUARIOS_RMA WHERE "
                                  "ID_USUARIO = :U AND ID_EMPRESA = 3"),
                   {{QStringLiteral("U"), usuario}})
            .value(0)
            .toInt();
    }
    void fijar(const QString &columna, const QVariant &valor)
    {
        // The column name is put into the SQL text and only the value is a parameter, so only the
        // tests' own column names reach it.
        entorno->ejecutar(QStringLiteral("UPDATE PERMISOS_USUARIOS_RMA SET %1 = :V WHERE "
                                         "ID_USUARIO = 7 AND ID_EMPRESA = 3")
                              .arg(columna),
                          {{QStringLiteral("V"), valor}});
    }

    // Built when the fixture is constructed, before SetUp can skip for lack of a database.
    std::unique_ptr<EntornoModulos> entorno = std::make_unique<EntornoModulos>();
};

namespace {
// The start-up hooks go back to empty when the test ends: other tests run start-up too.
struct GanchosInstalados
{
    // The three TDatos hooks are emptied even when an ASSERT ends the test early.
    ~GanchosInstalados()
    {
        TDatos::leerPreferencias = {};
        TDatos::comprobarFilaPermisos = {};
        TDatos::permisoLectura = {};
    }
};
} // namespace

TEST_F(PermisosEnBase, UnUsuarioNuevoRecibeSuFilaConTodosLosPermisos)
{
    Preferencias preferencias;
    GanchosInstalados ganchos;
    // Installing fills the TDatos hooks, so the hook called next creates the row through this
    // PermisosUsuario.
    PermisosUsuario &permisos = instalarPermisosPreferencias(*entorno->modulos, preferencias);
    ASSERT_EQ(filasDe(kUsuario), 0);
    TDatos::comprobarFilaPermisos(*entorno->modulos);
    ASSERT_EQ(filasDe(kUsuario), 1);
    EXPECT_TRUE(entorno->mensajes.dialogos.empty());

    const auto fila = entorno->fila(QStringLiteral(
        "SELECT * FROM PERMISOS_USUARIOS_RMA WHERE ID_USUARIO = 7 AND ID_EMPRESA = 3"));
    ASSERT_FALSE(fila.isEmpty());
    Sentencia s(entorno->bd.transaccion());
    s.preparar(QStringLiteral("SELECT * FROM PERMISOS_USUARIOS_RMA WHERE ID_USUARIO = 7"));
    s.abrir();
    ASSERT_TRUE(s.siguiente());
    for (const QString &c : ColumnasPermisos::accesos() + ColumnasPermisos::operaciones())
        EXPECT_EQ(s.valor(c).toInt(), 1) << c.toStdString();
    for (const QString &c : ColumnasPermisos::tiposAcceso())
        EXPECT_EQ(s.valor(c).toString().trimmed(), QStringLiteral("T")) << c.toStdString();
    // The cursor is closed and the work committed before the permission checks read the same
    // transaction.
    s.cerrarCursor();
    entorno->bd.transaccion().commit();

    // Every screen opens for the new user.
    for (const QString &c : ColumnasPermisos::accesos())
        EXPECT_TRUE(permisos.PermisoLectura(c)) << c.toStdString();
    EXPECT_TRUE(entorno->mensajes.dialogos.empty());

    // A second start finds the row and adds none.
    TDatos::comprobarFilaPermisos(*entorno->modulos);
    EXPECT_EQ(filasDe(kUsuario), 1);
    // User 8 gets no row: rows are created only for the current user, 7.
    EXPECT_EQ(filasDe(8), 0);
}

TEST_F(PermisosEnBase, EscrituraEnLineasPermiteModificarPeroNoBorrar)
{
    PermisosUsuario permisos(entorno->transaccion(), entorno->modulos->contexto);
    permisos.comprobarFilaPermisos();
    fijar(QStringLiteral("TIPOACCESO_LIN_RMACLIENTES"), QStringLiteral("E"));
    fijar(QStringLiteral("TIPOACCESO_CAB_RMACLIENTES"), QStringLiteral("L"));
    // A new object is built after the UPDATEs, so it reads the changed values rather than the
    // first object's.
    PermisosUsuario recien(entorno->transaccion(), entorno->modulos->contexto);

    const QString lineas = QStringLiteral("TIPOACCESO_LIN_RMACLIENTES");
    // E on the lines allows editing but not deleting. Only the refused delete shows a dialog.
    EXPECT_TRUE(recien.permitido(TiposPermiso::Modificar, lineas, true));
    EXPECT_TRUE(entorno->mensajes.dialogos.empty());
    EXPECT_FALSE(recien.permitido(TiposPermiso::Borrar, lineas, true));
    ASSERT_EQ(entorno->mensajes.dialogos.size(), 1u);
    EXPECT_TRUE(entorno->mensajes.ultimo().texto.endsWith(TextosPermisos::Borrar));

    // Read-only headers: editing is refused with the MODIFICAR text; reading still allowed
    // (the dialogs that open read-only after that refusal).
    const QString cabecera = QStringLiteral("TIPOACCESO_CAB_RMACLIENTES");
    EXPECT_FALSE(recien.permitido(TiposPermiso::Modificar, cabecera, true));
    EXPECT_TRUE(entorno->mensajes.ultimo().texto.endsWith(TextosPermisos::Modificar));
    // Reading a header with L is allowed and shows nothing, so the count stays at 2.
    EXPECT_TRUE(recien.permitido(TiposPermiso::Lectura, cabecera, false));
    EXPECT_EQ(entorno->mensajes.dialogos.size(), 2u);
}

TEST_F(PermisosEnBase, AccesoCeroRechazaConElTextoDeLecturaAunqueNoSePidaAviso)
{
    PermisosUsuario permisos(entorno->transaccion(), entorno->modulos->contexto);
    permisos.comprobarFilaPermisos();
    fijar(QStringLiteral("ACCESO_PREFERENCIAS"), 0);
    PermisosUsuario recien(entorno->transaccion(), entorno->modulos->contexto);
    EXPECT_FALSE(
        recien.permitido(TiposPermiso::Lectura, QStringLiteral("ACCESO_PREFERENCIAS"), false));
    ASSERT_EQ(entorno->mensajes.dialogos.size(), 1u);
    EXPECT_TRUE(entorno->mensajes.ultimo().texto.endsWith(TextosPermisos::Lectura));
    EXPECT_TRUE(recien.PermisoLectura(QStringLiteral("ACCESO_RMA_CLIENTE")));
}

// The editor changes the same dataset the checks read: a right taken away holds at once, and
// is in the database for the next start.
TEST_F(PermisosEnBase, QuitarUnDerechoSurteEfectoSinReiniciar)
{
    PermisosUsuario permisos(entorno->transaccion(), entorno->modulos->contexto);
    permisos.comprobarFilaPermisos();
    const QString tecnico = QStringLiteral("TIPOACCESO_LIN_RMACLIENTES_TE");
    EXPECT_TRUE(permisos.permitido(TiposPermiso::Tecnico, tecnico, false));

    // The change goes through the same dataset that permitido reads, so it holds without reading
    // the row again. It is also saved to the database.
    TbvIBDataSet &ds = permisos.tPermisosUsuarios;
    ds.editar();
    ds.campo(tecnico).fijarValor(0);
    ds.grabar();
    EXPECT_FALSE(permisos.permitido(TiposPermiso::Tecnico, tecnico, false));
    EXPECT_TRUE(entorno->mensajes.dialogos.empty());

    PermisosUsuario otraVez(entorno->transaccion(), entorno->modulos->contexto);
    // The new object reads "0" from the database, and activo treats it as off.
    EXPECT_EQ(otraVez.valor(tecnico), QStringLiteral("0"));
    EXPECT_FALSE(otraVez.activo(tecnico));
    EXPECT_TRUE(otraVez.activo(QStringLiteral("TIPOACCESO_MODIFICAR_CLIENTE")));
}

// A row that cannot be read (a database the upgrade did not finish) refuses, after saying why,
// instead of letting everything through.
TEST_F(PermisosEnBase, SinFilaLegibleSeRechazaYSeExplica)
{
    // With one column gone, the row cannot be read. comprobarFilaPermisos shows one error dialog,
    // and every later read is refused with a second dialog.
    entorno->ejecutar(
        QStringLiteral("ALTER TABLE PERMISOS_USUARIOS_RMA DROP TIPOACCESO_MODIFICAR_SERIENUM"));
    PermisosUsuario permisos(entorno->transaccion(), entorno->modulos->contexto);
    permisos.comprobarFilaPermisos();
    ASSERT_EQ(entorno->mensajes.dialogos.size(), 1u);
    EXPECT_EQ(entorno->mensajes.ultimo().tipo, Dialogo::AvisoError);
    EXPECT_FALSE(permisos.PermisoLectura(QStringLiteral("ACCESO_RMA_CLIENTE")));
    EXPECT_EQ(entorno->mensajes.dialogos.size(), 2u);
}
