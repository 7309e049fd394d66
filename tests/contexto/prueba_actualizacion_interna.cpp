/*
 * Checks the update that adjusts the schema inside the database: it widens AUXCLIENTES and adds
 * CLIENTEOCASIONALSN to CABECERARMACLIENTES. Each test copies the suite's template database and
 * reads the system tables through the columna helper. The number Actualizacion_Interna_BD returns
 * is the count of adjustments that applied: 3 on a fresh template, 2 when one of them cannot
 * apply.
 */
#include "BaseDatosPrueba.h"
#include "contexto/ActualizacionInterna.h"
#include "data/Sentencia.h"

#include <gtest/gtest.h>

using namespace rma;
using namespace rma::pruebas;

namespace {

struct Columna
{
    bool existe = false;
    int longitud = 0;
    bool noNula = false;
};

// Looks the column up in RDB$RELATION_FIELDS joined to its domain in RDB$FIELDS. A missing table
// or column gives a default Columna with existe false, so a test can ask about a column that may
// not be there.
Columna columna(BaseDatosPrueba &bd, const QString &tabla, const QString &nombre)
{
    const auto fila = Sentencia::ejecutarUna(
        bd.transaccion(),
        QStringLiteral("SELECT F.RDB$CHARACTER_LENGTH, COALESCE(RF.RDB$NULL_FLAG, 0) "
                       "FROM RDB$RELATION_FIELDS RF "
                       "INNER JOIN RDB$FIELDS F ON (F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE) "
                       "WHERE RF.RDB$RELATION_NAME = :T AND RF.RDB$FIELD_NAME = :C"),
        {{QStringLiteral("T"), tabla}, {QStringLiteral("C"), nombre}});
    // The read is committed here, so every call ends its own work on the shared transaction before
    // the next statement or the update under test runs.
    bd.transaccion().commit();
    if (fila.isEmpty())
        return {};
    // COALESCE turns an absent RDB$NULL_FLAG into 0, so only a flag of 1 counts as NOT NULL.
    return {true, fila.value(0).toInt(), fila.value(1).toInt() == 1};
}

} // namespace

TEST(ActualizacionInterna, EnsanchaAuxClientesYAnadeClienteOcasional)
{
    RMA_EXIGIR_BASE_DATOS();
    BaseDatosPrueba bd(plantillaSuite());
    EXPECT_EQ(columna(bd, QStringLiteral("AUXCLIENTES"), QStringLiteral("NOMBRE")).longitud, 35);

    // The result is the count of adjustments applied. The next three checks show what each one
    // did: NOMBRE goes from 35 to 50, DIRECCION becomes 1024 long, and the new column is NOT NULL.
    EXPECT_EQ(Actualizacion_Interna_BD(bd.transaccion()), 3);

    EXPECT_EQ(columna(bd, QStringLiteral("AUXCLIENTES"), QStringLiteral("NOMBRE")).longitud, 50);
    EXPECT_EQ(columna(bd, QStringLiteral("AUXCLIENTES"), QStringLiteral("DIRECCION")).longitud, 1024);
    const Columna ocasional =
        columna(bd, QStringLiteral("CABECERARMACLIENTES"), QStringLiteral("CLIENTEOCASIONALSN"));
    EXPECT_TRUE(ocasional.existe);
    EXPECT_TRUE(ocasional.noNula);
}

TEST(ActualizacionInterna, UnAjusteQueFallaNoDetieneLosDemasNiSeInforma)
{
    RMA_EXIGIR_BASE_DATOS();
    BaseDatosPrueba bd(plantillaSuite());
    // The first adjustment cannot apply; the other two must.
    bd.ejecutar({QStringLiteral("ALTER TABLE AUXCLIENTES DROP NOMBRE")});

    // With NOMBRE dropped, the widening of NOMBRE fails. The other two still run, so the count is
    // 2.
    EXPECT_EQ(Actualizacion_Interna_BD(bd.transaccion()), 2);
    EXPECT_EQ(columna(bd, QStringLiteral("AUXCLIENTES"), QStringLiteral("DIRECCION")).longitud, 1024);
    EXPECT_TRUE(
        columna(bd, QStringLiteral("CABECERARMACLIENTES"), QStringLiteral("CLIENTEOCASIONALSN")).existe);

    // Again: the column is there already, which is not an error for anybody.
    EXPECT_NO_THROW(Actualizacion_Interna_BD(bd.transaccion()));
    // The shared transaction goes on working.
    EXPECT_NO_THROW(bd.ejecutar({QStringLiteral(
        "INSERT INTO AUXCLIENTES (IDAUXCLI, CODIGO, DIRECCION) VALUES (1, 'A1', 'Calle')")}));
}
