/*
 * Checks CierreInventario, which decides whether RMA lines dated on or before the group's stock
 * date may change. Refusing is silent when the group has no password option. When it has one, the
 * password is asked through a hook that the fixture installs and feeds from a queue of answers.
 * With the right password and every article open, each line's INVENTARIOAFECHA row is marked as
 * modified by user 7. An article closed in its own warehouse is named in a warning, and nothing is
 * marked. The fixture's memory dataset of three lines must end on the same row it started on.
 */
#include "../app/EntornoPermisos.h"
#include "contexto/CierreInventario.h"
#include "data/TbvRxMemoryData.h"

#include <gtest/gtest.h>

using namespace rma;
using namespace rma::pruebas;

namespace {

// Stored as FECHASTOCKINICIAL of group 2. Every date in the tests is taken relative to it.
const QDateTime kCierre(QDate(2024, 3, 31), QTime(0, 0));

class CierreInventarioPrueba : public ::testing::Test
{
protected:
    // Three lines (articles 50, 51 and 52 across two warehouses), each with an open
    // INVENTARIOAFECHA row, and a group whose password option is on. The prompt hook counts each
    // call and pops the next queued answer. An empty queue returns nullopt, which acts as a
    // cancel.
    void SetUp() override
    {
        RMA_EXIGIR_BASE_DATOS();
        entorno = std::make_unique<EntornoModulos>();
        lineas.setObjectName(QStringLiteral("IBDSETLineasRMAClientes"));
        lineas.anadirCampo(QStringLiteral("IDLINRMA"), TipoDato::Entero32);
        lineas.anadirCampo(QStringLiteral("ARTICULOENTRADA"), TipoDato::Entero32);
        lineas.anadirCampo(QStringLiteral("ALMACENENTRADA"), TipoDato::Entero32);
        lineas.abrir();
        const int filas[][3] = {
            {501, 50, kAlmacenCentral}, {502, 51, kAlmacenSat}, {503, 52, kAlmacenCentral}};
        for (const auto &f : filas) {
            lineas.anadir();
            lineas.campo(QStringLiteral("IDLINRMA")).fijarValor(f[0]);
            lineas.campo(QStringLiteral("ARTICULOENTRADA")).fijarValor(f[1]);
            lineas.campo(QStringLiteral("ALMACENENTRADA")).fijarValor(f[2]);
            lineas.grabar();
        }
        // Row 1 is the second line, IDLINRMA 502. Later tests check that the row and this id are
        // the same after the check.
        lineas.moverA(1); // the caller stands on the second line
        for (const auto &f : filas)
            entorno->ejecutar(
                QStringLiteral("INSERT INTO INVENTARIOAFECHA (ID_ARTICULOS, ID_ALMACEN, "
                               "INVENTARIOCERRADOSN) VALUES (:A, :B, 0)"),
                {{QStringLiteral("A"), f[1]}, {QStringLiteral("B"), f[2]}});
        grupo(1, QStringLiteral("Secreta9"));
        instalarPeticionClaveAdministrador([this]() -> std::optional<QString> {
            ++peticiones;
            if (respuestas.empty()) return std::nullopt;
            const auto r = respuestas.front();
            respuestas.pop_front();
            return r;
        });
    }
    // An empty hook is installed again so the prompt does not reach tests that run later.
    void TearDown() override { instalarPeticionClaveAdministrador({}); }

    // Sets the closing date, the password option (CLAVE_SN) and the administrator password of
    // group 2 in a single UPDATE.
    void grupo(int claveSN, const QString &clave)
    {
        entorno->ejecutar(
            QStringLiteral("UPDATE GRUPOSEMPRESAS SET FECHASTOCKINICIAL = :F, CLAVE_SN = :S, "
                           "CLAVE_ADMINISTRADOR = :C WHERE IDGRUPOSEMPRESAS = 2"),
            {{QStringLiteral("F"), kCierre},
             {QStringLiteral("S"), claveSN},
             {QStringLiteral("C"), clave}});
    }
    // Counts only rows carrying all three marks: the flag, user 7 and a date. A partly marked row
    // does not count.
    int marcadas()
    {
        return entorno
            ->fila(QStringLiteral("SELECT COUNT(*) FROM INVENTARIOAFECHA WHERE "
                                  "ARTICULO_MODIFICADO = 1 AND USUARIO_ARTICULO_MODIFICADO = 7 "
                                  "AND FECHA_ARTICULO_MODIFICADO IS NOT NULL"))
            .value(0)
            .toInt();
    }
    bool comprobar(const QDateTime &fecha)
    {
        // A new CierreInventario is built on every call, so no state carries over between checks
        // within a test.
        return CierreInventario(entorno->modulos->datosRMAProveedores->IBTProveedores, entorno->modulos->contexto).ComprobarCierreInventario(lineas, fecha);
    }

    std::unique_ptr<EntornoModulos> entorno;
    TbvRxMemoryData lineas;
    std::deque<std::optional<QString>> respuestas;
    int peticiones = 0;
};

} // namespace

TEST_F(CierreInventarioPrueba, FechasPosterioresOSinFechaPasanSinPreguntar)
{
    // Three cases pass without a prompt: a day after closing, a null date, and 1899-12-30, a
    // day-zero date that counts as no date.
    EXPECT_TRUE(comprobar(kCierre.addDays(1)));
    EXPECT_TRUE(comprobar(QDateTime()));
    EXPECT_TRUE(comprobar(QDateTime(QDate(1899, 12, 30), QTime(0, 0))));
    EXPECT_EQ(peticiones, 0);
    EXPECT_TRUE(entorno->mensajes.dialogos.empty());
    EXPECT_EQ(marcadas(), 0);
}

TEST_F(CierreInventarioPrueba, SinOpcionDeClaveSeRechazaEnSilencio)
{
    // Password option off: both the closing day and a date 40 days before it are refused. No
    // prompt and no dialog.
    grupo(0, QStringLiteral("Secreta9"));
    EXPECT_FALSE(comprobar(kCierre));
    EXPECT_FALSE(comprobar(kCierre.addDays(-40)));
    EXPECT_EQ(peticiones, 0);
    EXPECT_TRUE(entorno->mensajes.dialogos.empty());
}

TEST_F(CierreInventarioPrueba, ElMismoDiaDelCierrePideLaClave)
{
    // Later on the closing day is still the closing day.
    respuestas = {std::nullopt, QString(), QStringLiteral("secreta9")};
    // 10:00 on the closing day is compared by day, not by instant, so it still asks. The first
    // queued answer, nullopt, cancels.
    EXPECT_FALSE(comprobar(kCierre.addSecs(10 * 3600)));
    EXPECT_EQ(peticiones, 1);
    EXPECT_TRUE(entorno->mensajes.dialogos.empty()) << "cancelar no muestra nada";
    EXPECT_FALSE(comprobar(kCierre));
    EXPECT_TRUE(entorno->mensajes.dialogos.empty()) << "una clave vacía no muestra nada";
    // The comparison is case-sensitive.
    EXPECT_FALSE(comprobar(kCierre));
    // Of the cancel, the empty password and the wrong-case password, only the wrong-case password
    // produces the Aviso dialog.
    ASSERT_EQ(entorno->mensajes.dialogos.size(), 1u);
    EXPECT_EQ(entorno->mensajes.ultimo().tipo, Dialogo::Aviso);
    EXPECT_EQ(entorno->mensajes.ultimo().titulo, TextosCierreInventario::TituloClaveIncorrecta);
    EXPECT_EQ(entorno->mensajes.ultimo().texto, TextosCierreInventario::ClaveIncorrecta);
    EXPECT_EQ(marcadas(), 0);
}

TEST_F(CierreInventarioPrueba, ConLaClaveYTodoAbiertoSeMarcanTodasLasLineas)
{
    respuestas = {QStringLiteral("Secreta9")};
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-2);
    // One day before closing with the exact password: all three lines are open, so all three rows
    // are marked.
    EXPECT_TRUE(comprobar(kCierre.addDays(-1)));
    EXPECT_EQ(marcadas(), 3);
    const QDateTime fecha =
        entorno->fila(QStringLiteral("SELECT MIN(FECHA_ARTICULO_MODIFICADO) FROM INVENTARIOAFECHA"))
            .value(0)
            .toDateTime();
    // The mark holds the current time. The lower bound is set two seconds earlier so a clock tick
    // between the two readings cannot fail the test.
    EXPECT_GE(fecha, antes);
    EXPECT_TRUE(entorno->mensajes.dialogos.empty());
    EXPECT_EQ(lineas.filaActual(), 1);
    EXPECT_EQ(lineas.campo(QStringLiteral("IDLINRMA")).comoEntero(), 502);
}

TEST_F(CierreInventarioPrueba, UnArticuloCerradoSeNombraYNoSeMarcaNada)
{
    // Article 52 is closed in warehouse 1, and the line takes its warehouse from ALMACENENTRADA.
    entorno->ejecutar(QStringLiteral("UPDATE INVENTARIOAFECHA SET INVENTARIOCERRADOSN = 1 WHERE "
                                     "ID_ARTICULOS = 52 AND ID_ALMACEN = 1"));
    // The same article closed in another warehouse does not count.
    entorno->ejecutar(QStringLiteral("INSERT INTO INVENTARIOAFECHA (ID_ARTICULOS, ID_ALMACEN, "
                                     "INVENTARIOCERRADOSN) VALUES (51, 1, 1)"));
    respuestas = {QStringLiteral("Secreta9")};
    // One closed article refuses the whole document. Nothing is marked, not even the open lines.
    EXPECT_FALSE(comprobar(kCierre));
    ASSERT_EQ(entorno->mensajes.dialogos.size(), 1u);
    EXPECT_EQ(entorno->mensajes.ultimo().texto,
              QStringLiteral("El Artículo: RATO - Ratón óptico Se encuentra Cerrado, no podrá "
                             "modificarse el Documento."));
    EXPECT_EQ(marcadas(), 0);
    EXPECT_EQ(lineas.campo(QStringLiteral("IDLINRMA")).comoEntero(), 502);
}

TEST_F(CierreInventarioPrueba, UnaLineaSinInventarioCuentaComoAbierta)
{
    // Article 51 loses its inventory row. The check still passes, and only the two rows that exist
    // are marked.
    entorno->ejecutar(QStringLiteral("DELETE FROM INVENTARIOAFECHA WHERE ID_ARTICULOS = 51"));
    EXPECT_TRUE(CierreInventario(entorno->modulos->datosRMAProveedores->IBTProveedores, entorno->modulos->contexto).ComprobarArticulosDocumento(lineas));
    EXPECT_EQ(marcadas(), 2);
}

// Field names are picked by the dataset's object name. An unnamed dataset gets the client entry
// fields, and IBDSETLineasRmaProveedores gets the exit fields.
TEST(CamposLineasInventario, ClientesYProveedores)
{
    TbvRxMemoryData clientes;
    EXPECT_EQ(camposLineasInventario(clientes).articulo, QStringLiteral("ARTICULOENTRADA"));
    TbvRxMemoryData proveedores;
    proveedores.setObjectName(QStringLiteral("IBDSETLineasRmaProveedores"));
    const CamposLineasInventario c = camposLineasInventario(proveedores);
    EXPECT_EQ(c.articulo, QStringLiteral("ARTICULOSALIDA"));
    EXPECT_EQ(c.almacen, QStringLiteral("ALMACENSALIDA"));
    EXPECT_EQ(c.idLinea, QStringLiteral("IDLINRMA"));
}
