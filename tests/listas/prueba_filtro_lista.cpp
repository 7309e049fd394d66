/*
 * Database tests of FiltroLista against a Firebird test server; each test is skipped when no
 * server is available. A template database holds PRUEBAFILTRO: hostile texts and their look-alikes
 * for companies 1 and 2 (ids 1-28), four typed rows for company 1 (ids 29-32) and 5001 rows for
 * company 3. Each test opens a TbvIBQuery limited by :ParIdEmpresa, applies typed conditions,
 * hand-written conditions or saved filters through FiltroLista, and compares the IDs read with
 * exact-text queries. MensajesGuion records the dialogs shown and scripts their answers.
 * EstadoFiltrosCompartido::global() holds state shared between lists, so SetUp resets it.
 */
#include "BaseDatosPrueba.h"
#include "MensajesGuion.h"
#include "data/EsquemaSuite.h"
#include "data/Sentencia.h"
#include "data/TbvIBQuery.h"
#include "listas/FiltroLista.h"
#include "listas/OrdenConsulta.h"

#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace rma;
using namespace rma::pruebas;

namespace {

// Texts a user may type, each stored once in company 1 and once in company 2, with look-alikes
// that a wildcard or a broken literal would also find.
const QStringList kHostiles{
    QStringLiteral("O'Brien"),     QStringLiteral("di \"hola\""),
    QStringLiteral("100%"),        QStringLiteral("a_b"),
    QStringLiteral("x -- y"),      QStringLiteral("a; DELETE FROM PRUEBAFILTRO"),
    QStringLiteral("x') OR (1=1"), QStringLiteral("') OR 1=1 --"),
    QStringLiteral("/* nada */"),  QStringLiteral("c:\\dir_1"),
};
// Each look-alike is what a wildcard or a broken literal for one hostile text would also match:
// "1000" for "100%", "axb" for "a_b", "c:\dirx1" for "c:\dir_1" and "OBrien" for "O'Brien".
const QStringList kParecidos{QStringLiteral("1000"), QStringLiteral("axb"),
                             QStringLiteral("c:\\dirx1"), QStringLiteral("OBrien")};

// Only the EXECUTE BLOCK rows below use this company. Of them only ID 1000 has NUMERO 2, so NUMERO
// <= 1 keeps exactly 5000.
constexpr int kEmpresaGrande = 3; // 5001 rows

QString plantillaFiltros()
{
    // The lambda fills the database that plantilla returns for the name "filtros"; SetUp passes
    // the result to BaseDatosPrueba.
    return plantilla(QStringLiteral("filtros"), [](Conexion &, Transaccion &t) {
        crearEsquemaSuite(t);
        for (const char *sql : {
                 "CREATE TABLE PRUEBAFILTRO (ID INTEGER NOT NULL PRIMARY KEY, EMPRESA INTEGER, "
                 "TEXTO VARCHAR(60), NUMERO NUMERIC(15,2), FECHA TIMESTAMP, MARCA SMALLINT, "
                 "USUALTA VARCHAR(25))",
             }) {
            Sentencia s(t);
            s.preparar(QString::fromUtf8(sql));
            s.ejecutar();
            // Firebird must commit DDL before DML can use the new table, hence commitRetaining
            // after each statement.
            t.commitRetaining();
        }
        Sentencia ins(t);
        ins.preparar(QStringLiteral("INSERT INTO PRUEBAFILTRO (ID, EMPRESA, TEXTO, NUMERO, FECHA, "
                                    "MARCA, USUALTA) VALUES (:ID, :EMP, :TEX, :NUM, :FEC, :MAR, "
                                    ":USU)"));
        // id counts up by one on every call to fila, so call order fixes the ids. Company 1 gets
        // hostiles 1-10 and look-alikes 11-14, company 2 gets 15-28, and the typed rows below are
        // 29-32.
        int id = 0;
        auto fila = [&](int empresa, const QVariant &texto, const QVariant &numero,
                        const QVariant &fecha, int marca, const QString &usuario) {
            ins.fijar(QStringLiteral("ID"), ++id);
            ins.fijar(QStringLiteral("EMP"), empresa);
            ins.fijar(QStringLiteral("TEX"), texto);
            ins.fijar(QStringLiteral("NUM"), numero);
            ins.fijar(QStringLiteral("FEC"), fecha);
            ins.fijar(QStringLiteral("MAR"), marca);
            ins.fijar(QStringLiteral("USU"), usuario);
            ins.ejecutar();
        };
        for (int empresa : {1, 2}) {
            for (const QString &h : kHostiles)
                fila(empresa, h, 1, {}, 0, {});
            for (const QString &p : kParecidos)
                fila(empresa, p, 1, {}, 0, {});
        }
        // ids 29..: numbers, dates, flags, users, nulls (company 1).
        fila(1, QStringLiteral("Cable"), QStringLiteral("12345.5"),
             QDateTime(QDate(2024, 3, 5), QTime(0, 0)), 1, QStringLiteral("ANA_B 01/02/24"));
        // Rows 30 and 31 vary row 29. They have the same text in lower and upper case, a number
        // just under 12345.5 and 20000, a time half a second before midnight on 7 March and a date
        // on 8 March. Their users are ANAXB and ANA_B2, which a user prefix with an unescaped '_'
        // or without the trailing space would also match.
        fila(1, QStringLiteral("cable"), QStringLiteral("12345.49"),
             QDateTime(QDate(2024, 3, 7), QTime(23, 59, 59, 500)), 0,
             QStringLiteral("ANAXB 01/02/24"));
        fila(1, QStringLiteral("CABLE"), QStringLiteral("20000"),
             QDateTime(QDate(2024, 3, 8), QTime(0, 0)), 1, QStringLiteral("ANA_B2 01/02/24"));
        // Row 32: text, number and date all null.
        fila(1, {}, {}, {}, 0, {});
        t.commitRetaining();
        // One statement inserts IDs 1000-6000 for company 3; NUMERO is 2 for I = 0 and 1 for every
        // other row.
        Sentencia::ejecutarUna(
            t, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 5001) DO "
                              "BEGIN INSERT INTO PRUEBAFILTRO (ID, EMPRESA, TEXTO, NUMERO) VALUES "
                              "(1000 + :I, 3, 'fila', IIF(:I = 0, 2, 1)); I = I + 1; END END"));
        t.commitRetaining();
    });
}

class FiltroListaPrueba : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Skips instead of failing when no test server is reachable.
        if (!servidorDisponible()) GTEST_SKIP() << "Sin servidor Firebird de pruebas";
        bd = std::make_unique<BaseDatosPrueba>(plantillaFiltros());
        q = std::make_unique<TbvIBQuery>(&bd->transaccion());
        // The object name is the nombreQuery that saved filters must match to belong to this list.
        q->setObjectName(QStringLiteral("IBQPruebaFiltro"));
        // Five lines: the fixed restriction is at index 3 and ORDER BY is last, so applied
        // conditions go between them.
        q->SQL = QStringList{
            QStringLiteral("SELECT PRUEBAFILTRO.ID, PRUEBAFILTRO.TEXTO, PRUEBAFILTRO.NUMERO,"),
            QStringLiteral("PRUEBAFILTRO.FECHA, PRUEBAFILTRO.MARCA, PRUEBAFILTRO.USUALTA"),
            QStringLiteral("FROM PRUEBAFILTRO"),
            QStringLiteral("WHERE (PRUEBAFILTRO.EMPRESA = :ParIdEmpresa)"),
            QStringLiteral("ORDER BY PRUEBAFILTRO.ID"),
        };
        f = std::make_unique<FiltroLista>(*q);
        f->FiltroPrincipal = QStringLiteral("ParIdEmpresa");
        // Company 1, the parameter's value, so rows of companies 2 and 3 must never appear.
        f->ValorFiltroPrincipal = 1;
        f->IdPrincipal = QStringLiteral("ID");
        f->IdUsuario = 7;
        f->Usuario = QStringLiteral("ANA_B");
        // MARCA is listed as a check-box field, which is why tipoFiltro reports it as Logico
        // below.
        f->CamposCasilla = QStringList{QStringLiteral("MARCA")};
        f->Columnas.setIniciales(
            {QStringLiteral("ID\t6\tNúmero"), QStringLiteral("TEXTO\t30\tTexto"),
             QStringLiteral("NUMERO\t10\tImporte"), QStringLiteral("FECHA\t10\tFecha"),
             QStringLiteral("MARCA\t3\tMarca")});
        // Shared state would carry an active filter or order from one test into the next.
        EstadoFiltrosCompartido::global() = {};
    }

    // IDs of every row the list now shows, read from column 0. A closed query gives an empty set.
    QSet<int> ids()
    {
        QSet<int> r;
        if (!q->activo()) return r;
        q->leerTodo();
        for (int i = 0; i < q->recuento(); ++i)
            r.insert(q->valorEnFila(i, 0).toInt());
        return r;
    }
    // Exact-equality query with bound parameters, independent of the filter code, giving the
    // expected IDs for a text.
    QSet<int> idsDeTexto(const QString &texto, int empresa = 1)
    {
        QSet<int> r;
        Sentencia s(bd->transaccion());
        s.preparar(QStringLiteral("SELECT ID FROM PRUEBAFILTRO WHERE TEXTO = :T AND EMPRESA = :E"));
        s.fijar(QStringLiteral("T"), texto);
        s.fijar(QStringLiteral("E"), empresa);
        s.abrir();
        while (s.siguiente())
            r.insert(s.valor(0).toInt());
        return r;
    }
    // Builds a one-line list for the field's origin with its readable label. Each call passes a
    // fresh list, so it replaces whatever was applied before, which the tests below rely on.
    bool aplicar(const QString &campo, const LineaFiltro &l)
    {
        QStringList c;
        filtro::anadirCondicion(c, f->origen(campo), l);
        return f->aplicarCondiciones(c, {filtro::lineaLegible(campo, l.valorLegible)});
    }
    // Inserts a saved filter as the given user and returns its new id. nombreQuery defaults to
    // this list's name; another name makes the filter belong to another list.
    int guardar(const QString &nombre, const QStringList &where, int usuario, bool privado,
                bool defecto, const QStringList &orden = {}, const QString &query = {})
    {
        FiltroGuardado g;
        g.nombre = nombre;
        g.nombreQuery = query.isEmpty() ? q->objectName() : query;
        g.clausulaWhere = where;
        g.camposSeleccionados = QStringList{nombre};
        g.camposOrdenacion = orden;
        g.privado = privado;
        g.defecto = defecto;
        return f->filtros().insertar(g, usuario);
    }

    MensajesGuion mensajes;
    std::unique_ptr<BaseDatosPrueba> bd;
    std::unique_ptr<TbvIBQuery> q;
    std::unique_ptr<FiltroLista> f;
};

TEST_F(FiltroListaPrueba, ValoresHostilesBuscanExactamenteSuTexto)
{
    QSet<int> idsEmpresa2;
    // All 14 company 2 rows must be found by exact text, so the "never another company" check
    // below covers every one.
    for (const QString &t : kHostiles + kParecidos)
        idsEmpresa2 += idsDeTexto(t, 2);
    ASSERT_EQ(idsEmpresa2.size(), kHostiles.size() + kParecidos.size());
    for (const QString &h : kHostiles) {
        SCOPED_TRACE(h.toStdString());
        for (bool distinto : {false, true}) {
            // Each hostile text is applied once as "equal" and once as "distinct".
            ASSERT_TRUE(
                aplicar(QStringLiteral("TEXTO"),
                        filtro::lineaTexto(f->origen(QStringLiteral("TEXTO")), h, distinto)));
            const QSet<int> hallados = ids();
            const QSet<int> exactos = idsDeTexto(h);
            if (!distinto) {
                // A typed double quote stands for any one letter; every other value is exact.
                if (h.contains(QLatin1Char('"')))
                    EXPECT_TRUE(hallados.contains(exactos));
                else
                    EXPECT_EQ(hallados, exactos);
            } else {
                // Distinct must exclude the exact rows yet still find some others.
                EXPECT_FALSE(hallados.intersects(exactos));
                EXPECT_FALSE(hallados.isEmpty());
            }
            // Never a row of another company.
            EXPECT_FALSE(hallados.intersects(idsEmpresa2));
        }
    }
    EXPECT_TRUE(mensajes.dialogos.empty());
    // Nothing changed the table.
    EXPECT_EQ(Sentencia::ejecutarUna(bd->transaccion(),
                                     QStringLiteral("SELECT COUNT(*) FROM PRUEBAFILTRO"))
                  .value(0)
                  .toInt(),
              2 * (kHostiles.size() + kParecidos.size()) + 4 + 5001);
}

TEST_F(FiltroListaPrueba, DosValoresIgualDeUnCampoUnaLineaDosLegibles)
{
    const QString A = f->origen(QStringLiteral("TEXTO"));
    ASSERT_EQ(A, QStringLiteral("PRUEBAFILTRO.TEXTO"));
    QStringList condiciones, legibles;
    for (const QString &v : {QStringLiteral("100%"), QStringLiteral("axb")}) {
        const LineaFiltro l = filtro::lineaTexto(A, v, false);
        filtro::anadirCondicion(condiciones, A, l);
        legibles.append(filtro::lineaLegible(QStringLiteral("Texto"), l.valorLegible));
    }
    // Two equal values of one field merge into one line but keep two labels.
    ASSERT_EQ(condiciones.size(), 1);
    ASSERT_EQ(legibles,
              (QStringList{QStringLiteral("Texto (100%) "), QStringLiteral("Texto (axb) ")}));
    ASSERT_TRUE(f->aplicarCondiciones(condiciones, legibles));
    EXPECT_EQ(ids(), idsDeTexto(QStringLiteral("100%")) + idsDeTexto(QStringLiteral("axb")));
    EXPECT_EQ(f->CondicionesActuales, condiciones);
    EXPECT_EQ(f->LegiblesActuales, legibles);
    // The conditions went in before the ORDER BY line, after the fixed restriction.
    EXPECT_EQ(q->SQL.size(), 6);
    EXPECT_EQ(q->SQL[4], filtro::condicionesExperto(condiciones[0], f->columnasEscritas())[0]);
}

TEST_F(FiltroListaPrueba, TextoSinDistinguirMayusculasNumerosFechasYMarcas)
{
    // "Igual" finds the text as typed, all in capitals or all in small letters.
    ASSERT_TRUE(
        aplicar(QStringLiteral("TEXTO"), filtro::lineaTexto(f->origen(QStringLiteral("TEXTO")),
                                                            QStringLiteral("cable"), false)));
    // "cable" tests only as typed, "CABLE" and "cable", so rows 30 and 31 are found but not row 29
    // ("Cable").
    EXPECT_EQ(ids(), (QSet<int>{30, 31}));

    EXPECT_EQ(f->tipoFiltro(QStringLiteral("NUMERO")), TipoFiltroCampo::Numerico);
    ASSERT_TRUE(
        aplicar(QStringLiteral("NUMERO"), filtro::lineaNumero(f->origen(QStringLiteral("NUMERO")),
                                                              QStringLiteral("12.345,5"), {})));
    // >= 12345.5 finds 29 (12345.5) and 31 (20000) but not 30 (12345.49).
    EXPECT_EQ(ids(), (QSet<int>{29, 31}));
    ASSERT_TRUE(aplicar(QStringLiteral("NUMERO"),
                        filtro::lineaNumero(f->origen(QStringLiteral("NUMERO")), {}, {})));
    // No bounds means NUMERO IS NULL, found only in row 32; every other company 1 row has 1.
    EXPECT_EQ(ids(), QSet<int>{32});

    EXPECT_EQ(f->tipoFiltro(QStringLiteral("FECHA")), TipoFiltroCampo::Fecha);
    ASSERT_TRUE(
        aplicar(QStringLiteral("FECHA"), filtro::lineaFecha(f->origen(QStringLiteral("FECHA")),
                                                            QDate(2024, 3, 5), QDate(2024, 3, 7))));
    // 5 to 7 March finds 29 (5 March 00:00) and 30 (7 March 23:59:59.5) but not 31 (8 March).
    EXPECT_EQ(ids(), (QSet<int>{29, 30})) << "the last day counts to its last instant";

    EXPECT_EQ(f->tipoFiltro(QStringLiteral("MARCA")), TipoFiltroCampo::Logico);
    ASSERT_TRUE(aplicar(QStringLiteral("MARCA"),
                        filtro::lineaLogico(f->origen(QStringLiteral("MARCA")), true)));
    EXPECT_EQ(ids(), (QSet<int>{29, 31}));

    ASSERT_TRUE(aplicar(QStringLiteral("TEXTO"),
                        filtro::lineaTexto(f->origen(QStringLiteral("TEXTO")), QString(), false)));
    // Empty text matches null or empty, found only in row 32.
    EXPECT_EQ(ids(), QSet<int>{32});
    EXPECT_TRUE(mensajes.dialogos.empty());
}

TEST_F(FiltroListaPrueba, RestriccionDelUsuarioActivo)
{
    f->ColumnaRestriccionUsuario = QStringLiteral("PRUEBAFILTRO.USUALTA");
    // inicial applies the user restriction: 'ANA\_B %' matches ANA_B on row 29 only.
    ASSERT_TRUE(f->inicial());
    EXPECT_EQ(ids(), QSet<int>{29}) << "ANA_B, not ANAXB nor ANA_B2";
    // "c*" alone would also find 30, 31 and the "c:\..." rows; the restriction stays and keeps
    // only 29.
    ASSERT_TRUE(
        aplicar(QStringLiteral("TEXTO"), filtro::lineaTexto(f->origen(QStringLiteral("TEXTO")),
                                                            QStringLiteral("c*"), false)));
    EXPECT_EQ(ids(), QSet<int>{29});
}

// With the user restriction the list is the user's rows from its first opening, as after
// "Inicial", and each later opening keeps the one restriction line; a saved filter does not add
// it.
TEST_F(FiltroListaPrueba, RestriccionDelUsuarioActivoDesdeLaPrimeraApertura)
{
    f->ColumnaRestriccionUsuario = QStringLiteral("PRUEBAFILTRO.USUALTA");
    // Counts the list lines that hold the user restriction.
    auto restricciones = [&] {
        return std::count_if(q->SQL.cbegin(), q->SQL.cend(), [](const QString &l) {
            return l.contains(QStringLiteral("USUALTA like"), Qt::CaseInsensitive);
        });
    };
    // Opening twice checks that reopening does not add a second restriction line.
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        f->abrirLista({});
        EXPECT_EQ(ids(), QSet<int>{29});
        EXPECT_EQ(restricciones(), 1);
    }
    const int id =
        guardar(QStringLiteral("Cables"),
                {QStringLiteral(" AND ( (PRUEBAFILTRO.TEXTO like 'C%' ) ) ")}, 7, true, false);
    // The saved 'C%' line finds 29 ("Cable") and 31 ("CABLE") and replaces the restriction.
    ASSERT_TRUE(f->aplicarFiltroGuardado(id, false));
    EXPECT_EQ(ids(), (QSet<int>{29, 31}));
    EXPECT_EQ(restricciones(), 0);
    ASSERT_TRUE(f->inicial());
    f->abrirLista({});
    EXPECT_EQ(ids(), QSet<int>{29});
    EXPECT_EQ(restricciones(), 1);
    EXPECT_TRUE(mensajes.dialogos.empty());
}

// A search the user built stays what the list shows each time it opens again (coming back from
// the record), whichever saved filter is in force or would open the list by default; "Inicial"
// or a saved filter chosen by hand ends it.
TEST_F(FiltroListaPrueba, LaBusquedaDelUsuarioSeMantieneAlAbrirDeNuevoLaLista)
{
    const QStringList cables{QStringLiteral(" AND ( (PRUEBAFILTRO.TEXTO like 'C%' ) ) ")};
    struct Caso
    {
        const char *nombre;
        int usuario;
        bool privado, defecto;
        // What puts the saved filter in its place before the search; the rows it shows.
        std::function<void(int id)> antes;
        QSet<int> filasAntes;
    };
    const Caso casos[] = {
        {"ElegidoAMano",
         7,
         true,
         false,
         [&](int id) { f->aplicarFiltroGuardado(id, false); },
         {29, 31}},
        {"DefectoDelUsuario", 7, true, true, [&](int) { f->abrirLista({}); }, {29, 31}},
        {"DefectoPublico", 9, false, true, [&](int) { f->abrirLista({}); }, {29, 31}},
        // After "Inicial" no filter is in force, but the default would open the list.
        {"DefectoTrasInicial", 7, true, true, [&](int) { f->inicial(); }, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case starts with no saved filters and clean shared state, so earlier defaults do
        // not compete.
        Sentencia::ejecutarUna(bd->transaccion(), QStringLiteral("DELETE FROM FILTROSBUSQUEDAS"));
        EstadoFiltrosCompartido::global() = {};
        ASSERT_TRUE(f->inicial());
        const int id = guardar(QStringLiteral("Cables"), cables, c.usuario, c.privado, c.defecto);
        c.antes(id);
        if (!c.filasAntes.isEmpty()) {
            EXPECT_EQ(ids(), c.filasAntes);
        }

        const LineaFiltro importe =
            filtro::lineaNumero(f->origen(QStringLiteral("NUMERO")), QStringLiteral("20.000"), {});
        // >= 20000 finds only row 31.
        ASSERT_TRUE(aplicar(QStringLiteral("NUMERO"), importe));
        EXPECT_TRUE(f->busquedaPropia());
        const QStringList legibles = f->LegiblesActuales;
        for (int vez = 1; vez <= 2; ++vez) {
            SCOPED_TRACE(vez);
            // The second argument is the ID to land on, checked against the ID field; the search,
            // not the saved filter, is what reopens.
            f->abrirLista({}, 31);
            EXPECT_EQ(ids(), QSet<int>{31});
            EXPECT_EQ(q->campo(QStringLiteral("ID")).comoEntero(), 31);
            EXPECT_EQ(f->LegiblesActuales, legibles);
            EXPECT_TRUE(f->busquedaPropia());
        }

        // Chosen by hand, a saved filter replaces the search, and is what opens again.
        ASSERT_TRUE(f->aplicarFiltroGuardado(id, false));
        EXPECT_FALSE(f->busquedaPropia());
        f->abrirLista({});
        EXPECT_EQ(ids(), (QSet<int>{29, 31}));

        // "Inicial" ends a search as well.
        ASSERT_TRUE(aplicar(QStringLiteral("NUMERO"), importe));
        ASSERT_TRUE(f->inicial());
        EXPECT_FALSE(f->busquedaPropia());
        // inicial shows all 18 company 1 rows: 14 hostile texts and look-alikes plus rows 29-32.
        EXPECT_EQ(ids().size(), kHostiles.size() + kParecidos.size() + 4);
    }
    EXPECT_TRUE(mensajes.dialogos.empty());
}

// Conditions written by hand or read from a shared saved filter, each with a trick that would
// show another company's rows or run something else. With real column names of the list, so
// only the trick is refused.
const char *const kCondicionesHostiles[] = {
    "q'{x}' = q'{x}' OR 1=1",
    "1=1) OR (1=1",
    "ID > 0) OR (1=1",
    "EXISTS (SELECT 1 FROM PRUEBAFILTRO)",
    "ID IN (SELECT ID FROM PRUEBAFILTRO)",
    "GEN_ID(GENIDFILTROSBUSQUEDAS, 1) > 0",
    "ID = 1 -- ",
    "ID = 1; DELETE FROM PRUEBAFILTRO",
    "TEXTO = q'<'>' OR (1=1) OR TEXTO = '>'",
    "TEXTO = q'{a'}' OR ID > 0 --'}'",
    "ID = 1 /* */ OR ID > 0",
    "UPPER(TEXTO) = 'A'",
    "PRUEBAFILTRO.EMPRESA = 2",
    "ID > 0 OR EMPRESA = 2",
    "ID = :ParIdEmpresa OR ID > 0",
    " AND (1=1) ) OR (1=1",
    " OR 1=1",
};

TEST_F(FiltroListaPrueba, CondicionesEscritasHostilesNoCambianLasFilasVistas)
{
    // Baseline with no conditions: the 18 company 1 rows.
    ASSERT_TRUE(f->aplicarCondiciones({}, {}));
    const QSet<int> empresa1 = ids();
    ASSERT_EQ(empresa1.size(), kHostiles.size() + kParecidos.size() + 4);
    for (const char *h : kCondicionesHostiles) {
        SCOPED_TRACE(h);
        const QString texto = QString::fromUtf8(h);
        // Typed in the dialog and applied.
        mensajes.dialogos.clear();
        // Typed in: refused with a validation dialog, the rows unchanged, the SQL back to its five
        // lines and no current conditions kept.
        EXPECT_FALSE(f->aplicarCondiciones({texto}, {QStringLiteral("Hostil")}));
        ASSERT_FALSE(mensajes.dialogos.empty());
        EXPECT_TRUE(mensajes.ultimo().texto.startsWith(QStringLiteral("Condición no válida")))
            << mensajes.ultimo().texto.toStdString();
        EXPECT_EQ(ids(), empresa1);
        EXPECT_EQ(q->SQL.size(), 5);
        EXPECT_TRUE(f->CondicionesActuales.isEmpty());

        // Stored by another user as a public default filter.
        const int id = guardar(QStringLiteral("Hostil"), {texto}, 9, false, true);
        mensajes.dialogos.clear();
        EXPECT_FALSE(f->aplicarFiltroGuardado(id, false));
        ASSERT_FALSE(mensajes.dialogos.empty());
        EXPECT_EQ(mensajes.ultimo().titulo, QStringLiteral("ERROR al hacer el FILTRO"));
        EXPECT_TRUE(mensajes.ultimo().texto.startsWith(
            QStringLiteral("El filtro «Hostil» no se aplica.\r\nCondición no válida")))
            << mensajes.ultimo().texto.toStdString();
        EXPECT_EQ(ids(), empresa1);
        EXPECT_EQ(EstadoFiltrosCompartido::global().IdFiltroActivo, 0);
        // Removed so the next case's public default is the only one stored.
        Sentencia::ejecutarUna(bd->transaccion(),
                               QStringLiteral("DELETE FROM FILTROSBUSQUEDAS WHERE "
                                              "IDFILTROSBUSQUEDAS = :ID"),
                               {{QStringLiteral("ID"), id}});
    }
    // Nothing changed the table.
    EXPECT_EQ(Sentencia::ejecutarUna(bd->transaccion(),
                                     QStringLiteral("SELECT COUNT(*) FROM PRUEBAFILTRO"))
                  .value(0)
                  .toInt(),
              2 * (kHostiles.size() + kParecidos.size()) + 4 + 5001);
}

TEST_F(FiltroListaPrueba, CondicionesEscritasValidasDevuelvenSusFilas)
{
    QSet<int> empresa1;
    // Company 1: ids 1-14 plus 29-32.
    for (int i = 1; i <= 14; ++i)
        empresa1.insert(i);
    empresa1 += QSet<int>{29, 30, 31, 32};
    const struct
    {
        const char *texto;
        QSet<int> filas;
    } casos[] = {
        {"TEXTO = 'O''Brien'", idsDeTexto(QStringLiteral("O'Brien"))},
        {"TEXTO = q'{O'Brien}'", idsDeTexto(QStringLiteral("O'Brien"))},
        {"TEXTO = q'!a_b!' OR TEXTO = \"100%\"",
         idsDeTexto(QStringLiteral("a_b")) + idsDeTexto(QStringLiteral("100%"))},
        {"TEXTO = \"di \"\"hola\"\"\"", idsDeTexto(QStringLiteral("di \"hola\""))},
        {"TEXTO = 'x'') OR (1=1'", idsDeTexto(QStringLiteral("x') OR (1=1"))},
        {"TEXTO = q'[a; DELETE FROM PRUEBAFILTRO]'",
         idsDeTexto(QStringLiteral("a; DELETE FROM PRUEBAFILTRO"))},
        {"TEXTO = 'x -- y' OR TEXTO = '/* nada */'",
         idsDeTexto(QStringLiteral("x -- y")) + idsDeTexto(QStringLiteral("/* nada */"))},
        {"TEXTO LIKE 'Cab%'", {29}},
        {"TEXTO CONTAINING 'cab'", {29, 30, 31}},
        {"TEXTO STARTING WITH 'CA'", {31}},
        {"TEXTO LIKE 'a\\_b' ESCAPE '\\'", idsDeTexto(QStringLiteral("a_b"))},
        {"ID IN (29, 31, 1000)", {29, 31}},
        {"ID NOT IN (1, 2, 3) AND ID NOT BETWEEN 4 AND 14", {29, 30, 31, 32}},
        {"ID BETWEEN 29 AND 30", {29, 30}},
        {"NUMERO IS NULL", {32}},
        {"FECHA >= DATE '2024-03-07'", {30, 31}},
        {"FECHA < '3/6/2024'", {29}},
        {"FECHA >= TIMESTAMP '2024-03-07 12:00:00'", {30, 31}},
        {"(MARCA = 1 OR NUMERO > 12345.49) AND NOT TEXTO = 'CABLE'", {29}},
        {"NUMERO <> 1 AND NUMERO != 20000", {29, 30}},
        {"PRUEBAFILTRO.ID >= 29 AND pruebafiltro.texto IS NOT NULL", {29, 30, 31}},
        // An OR cannot reach past the list's company.
        {"ID > 0 OR ID < 0 OR TEXTO IS NULL", empresa1},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        const QString texto = QString::fromUtf8(c.texto);
        // On failure, prints the last dialog's short and long text.
        ASSERT_TRUE(f->aplicarCondiciones({texto}, {QStringLiteral("Escrita")}))
            << mensajes.ultimo().texto.toStdString() << mensajes.ultimo().textoLargo.toStdString();
        EXPECT_EQ(ids(), c.filas);
        EXPECT_EQ(f->CondicionesActuales, QStringList{texto});

        const int id = guardar(QStringLiteral("Escrita"), {texto}, 9, false, false);
        EXPECT_TRUE(f->aplicarFiltroGuardado(id, false));
        EXPECT_EQ(ids(), c.filas);
    }
    EXPECT_TRUE(mensajes.dialogos.empty());
}

TEST_F(FiltroListaPrueba, RestriccionFijaConOrQuedaAgrupada)
{
    // A screen's fixed restriction written without its own parentheses still holds the typed
    // condition inside it.
    q->SQL[3] = QStringLiteral("WHERE PRUEBAFILTRO.EMPRESA = :ParIdEmpresa OR "
                               "PRUEBAFILTRO.EMPRESA = :ParIdEmpresa");
    ASSERT_TRUE(f->aplicarCondiciones({QStringLiteral("ID > 0 OR ID < 0")}, {}));
    EXPECT_EQ(q->SQL[3], QStringLiteral("WHERE (PRUEBAFILTRO.EMPRESA = :ParIdEmpresa OR "
                                        "PRUEBAFILTRO.EMPRESA = :ParIdEmpresa)"));
    // The typed OR covers every row, yet only the 18 company 1 rows appear.
    EXPECT_EQ(ids().size(), kHostiles.size() + kParecidos.size() + 4);
}

TEST_F(FiltroListaPrueba, ConsultaSinWhereNoSePuedeFiltrar)
{
    // With no WHERE line there is nowhere to place conditions, so ReiniciarFiltro fails with an
    // error dialog.
    q->SQL =
        QStringList{QStringLiteral("SELECT ID FROM PRUEBAFILTRO"), QStringLiteral("ORDER BY ID")};
    EXPECT_FALSE(f->ReiniciarFiltro());
    EXPECT_EQ(mensajes.ultimo().titulo, QStringLiteral("Error"));
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("Imposible Inicializar el Filtro"));
}

TEST_F(FiltroListaPrueba, FiltrosOfrecidosYFiltroPorDefecto)
{
    const QString defPublico = QStringLiteral(" AND ( PRUEBAFILTRO.MARCA = 1 ) ");
    // Offered to user 7: the public default of user 9. Not offered: the private default of user 9
    // and user 7's filter for another list.
    guardar(QStringLiteral("Público"), {defPublico}, 9, false, true);
    const int privadoOtro = guardar(QStringLiteral("De otro"), {defPublico}, 9, true, true);
    const int otraLista = guardar(QStringLiteral("Otra lista"), {defPublico}, 7, true, true, {},
                                  QStringLiteral("IBQOtra"));
    QVector<FiltroGuardado> ofrecidos = f->filtrosOfrecidos();
    QStringList nombres;
    for (const auto &g : ofrecidos)
        nombres.append(g.nombre);
    EXPECT_EQ(nombres, QStringList{QStringLiteral("Público")});
    (void)privadoOtro;
    (void)otraLista;

    // The public default opens the list...
    f->abrirLista({});
    EXPECT_EQ(ids(), (QSet<int>{29, 31}));
    EXPECT_EQ(f->NombreFiltroActivo, QStringLiteral("Público"));

    // ...until the user has one of his own (public or not), which wins.
    const int propio = guardar(QStringLiteral("Mío"),
                               {QStringLiteral(" AND ( PRUEBAFILTRO.ID = 30 ) ")}, 7, false, true);
    // Clearing the active id and closing makes abrirLista choose the default again; user 7's own
    // default now wins.
    EstadoFiltrosCompartido::global().IdFiltroActivo = 0;
    q->cerrar();
    f->abrirLista({}, 30);
    EXPECT_EQ(ids(), QSet<int>{30});
    EXPECT_EQ(EstadoFiltrosCompartido::global().IdFiltroActivo, propio);
    EXPECT_EQ(q->campo(QStringLiteral("ID")).valor().toInt(), 30);

    // Saved filters survive a new connection.
    Conexion c;
    c.conectar(bd->parametros());
    Transaccion t(c);
    const auto leidos = FiltrosBusquedas(t).ofrecidos(q->objectName(), 7);
    ASSERT_EQ(leidos.size(), 2);
    EXPECT_EQ(leidos[0].nombre, QStringLiteral("Mío"));
    EXPECT_EQ(leidos[1].clausulaWhere, QStringList{defPublico});
    EXPECT_EQ(leidos[0].usuarioAlta, 7);
    EXPECT_TRUE(leidos[0].fechaAlta.isValid());
}

TEST_F(FiltroListaPrueba, FiltroDeOtraListaNoSeAplica)
{
    const int id =
        guardar(QStringLiteral("Otra"), {QStringLiteral(" AND ( PRUEBAFILTRO.ID = 30 ) ")}, 7,
                false, false, {}, QStringLiteral("IBQOtra"));
    // A filter of another list is refused and the SQL keeps its five lines.
    EXPECT_FALSE(f->aplicarFiltroGuardado(id, true));
    EXPECT_EQ(q->SQL.size(), 5);
    // The list still opens (as if no filter were in force).
    EstadoFiltrosCompartido::global().IdFiltroActivo = id;
    f->abrirLista({});
    EXPECT_TRUE(q->activo());
    EXPECT_EQ(ids().size(), kHostiles.size() + kParecidos.size() + 4);
}

TEST_F(FiltroListaPrueba, PreguntaPorElNumeroDeRegistrosSoloSinOrden)
{
    f->ValorFiltroPrincipal = kEmpresaGrande;
    const int todos = guardar(QStringLiteral("Todos"), {}, 7, false, false);
    const int cincoMil =
        guardar(QStringLiteral("Cinco mil"),
                {QStringLiteral(" AND ( (PRUEBAFILTRO.NUMERO <= 1 )  ) ")}, 7, false, false);
    const int ordenado = guardar(QStringLiteral("Ordenado"), {}, 7, false, false,
                                 {QStringLiteral("NUMERO"), QStringLiteral("ID")});

    // Scripts the answer "No" to the next question.
    mensajes.responder(false);
    EXPECT_TRUE(f->aplicarFiltroGuardado(todos, true));
    ASSERT_EQ(mensajes.dialogos.size(), 1u);
    const DialogoMostrado &d = mensajes.dialogos[0];
    EXPECT_EQ(d.titulo, QStringLiteral("Demasiados registros seleccionados"));
    EXPECT_EQ(d.botones, (QStringList{QStringLiteral("Si"), QStringLiteral("No")}));
    // The routine puts its own line break in front.
    EXPECT_EQ(d.texto.toStdString(),
              QStringLiteral("\n\r\n\r\nSe han seleccionado más de 5000 registros.\r\n\r\n- "
                             "Registros selecionados: 5.001\r\n\r\nEs posible que el "
                             "sistema no soporte esa cantidad de registros\r\n\r\n¿Desea "
                             "continuar?")
                  .toStdString());
    // Answering No leaves the list closed.
    EXPECT_FALSE(q->activo()) << "No leaves the list closed";

    EXPECT_TRUE(f->aplicarFiltroGuardado(cincoMil, true));
    EXPECT_EQ(mensajes.dialogos.size(), 1u);
    EXPECT_TRUE(q->activo());

    EXPECT_TRUE(f->aplicarFiltroGuardado(ordenado, true));
    EXPECT_EQ(mensajes.dialogos.size(), 1u);
    EXPECT_TRUE(q->activo());
    // Order field names are written as their origins, and the last one gets ASC.
    EXPECT_EQ(q->SQL.last(), QStringLiteral("ORDER BY PRUEBAFILTRO.NUMERO, PRUEBAFILTRO.ID ASC;"));
    // Ascending by NUMERO puts a row with 1.00 first, ahead of ID 1000's 2.
    EXPECT_EQ(q->campo(QStringLiteral("NUMERO")).valor().toString().toStdString(), "1.00");
    EXPECT_EQ(EstadoFiltrosCompartido::global().CamposOrdenacion,
              (QStringList{QStringLiteral("NUMERO"), QStringLiteral("ID")}));
}

TEST_F(FiltroListaPrueba, FiltroGuardadoQueFallaVuelveSinFiltro)
{
    // A column that does not exist fails in the database, not in validation.
    const int malo = guardar(QStringLiteral("Malo"), {QStringLiteral(" AND ( NOEXISTE = 1 ) ")}, 7,
                             false, false);
    EXPECT_FALSE(f->aplicarFiltroGuardado(malo, true));
    EXPECT_EQ(mensajes.ultimo().titulo, QStringLiteral("ERROR al hacer el FILTRO"));
    EXPECT_EQ(EstadoFiltrosCompartido::global().IdFiltroActivo, 0);
    // After the failure the list is reopened without a filter.
    EXPECT_TRUE(q->activo());
    EXPECT_EQ(q->SQL.size(), 5);

    // Stored lines are text anyone could have written into a public filter: they cannot end the
    // statement nor reach past the list's restriction.
    for (const QStringList &hostil :
         {QStringList{QStringLiteral(" AND (1=1); DELETE FROM PRUEBAFILTRO")},
          QStringList{QStringLiteral(" AND (1=1) ) OR (1=1")},
          QStringList{QStringLiteral(" OR 1=1")}}) {
        const int id = guardar(QStringLiteral("Hostil"), hostil, 9, false, false);
        // The return value is ignored: only the rows shown and the unchanged table count matter.
        f->aplicarFiltroGuardado(id, false);
        EXPECT_EQ(ids().size(), kHostiles.size() + kParecidos.size() + 4)
            << hostil[0].toStdString();
    }
    EXPECT_EQ(Sentencia::ejecutarUna(bd->transaccion(),
                                     QStringLiteral("SELECT COUNT(*) FROM PRUEBAFILTRO"))
                  .value(0)
                  .toInt(),
              2 * (kHostiles.size() + kParecidos.size()) + 4 + 5001);
}

TEST_F(FiltroListaPrueba, OrdenacionYTextoOrdenadoPor)
{
    ASSERT_TRUE(f->aplicarCondiciones({}, {}));
    q->campo(QStringLiteral("NUMERO")).setEtiqueta(QStringLiteral("Importe"));
    // The unqualified ORDER BY line reads as the field and "Ascendente".
    EXPECT_EQ(f->textoOrdenadoPor(), QStringLiteral("ID Ascendente"));
    // Moves to another row so the check after reordering shows the cursor returns to the same ID.
    q->moverA(3);
    const int id = q->campo(QStringLiteral("ID")).valor().toInt();
    ASSERT_TRUE(f->ordenar(false, f->origen(QStringLiteral("NUMERO"))));
    EXPECT_EQ(q->SQL.last(), QStringLiteral("ORDER BY PRUEBAFILTRO.NUMERO DESC;"));
    EXPECT_EQ(q->campo(QStringLiteral("ID")).valor().toInt(), id) << "back on the same row";
    // The text uses the field's label, "Importe", and the descending word.
    EXPECT_EQ(f->textoOrdenadoPor(), QStringLiteral("Importe Descendente"));
    EXPECT_EQ(EstadoFiltrosCompartido::global().ExpresionOrden,
              QStringLiteral("PRUEBAFILTRO.NUMERO"));

    // An empty expression cannot be ordered by and shows a message.
    EXPECT_FALSE(f->ordenar(true, QString()));
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("Imposible Ordenar por Este Campo"));

    // Without an ORDER line, the complete version appends one (a condition mentioning the word
    // is not taken for it).
    q->cerrar();
    // Without an ORDER line; the 'ORDER' inside a literal on the last line must not be taken for
    // one.
    q->SQL = QStringList{QStringLiteral("SELECT PRUEBAFILTRO.ID FROM PRUEBAFILTRO"),
                         QStringLiteral("WHERE PRUEBAFILTRO.EMPRESA = 1"),
                         QStringLiteral("and PRUEBAFILTRO.TEXTO <> 'ORDER'")};
    ASSERT_TRUE(OrdenarConsultaCompleta(true, QStringLiteral("PRUEBAFILTRO.ID"), *q, {}, {}));
    EXPECT_EQ(q->SQL.size(), 4);
    EXPECT_EQ(q->SQL.last(), QStringLiteral("ORDER BY PRUEBAFILTRO.ID ASC;"));
    EXPECT_TRUE(q->activo());
}

TEST_F(FiltroListaPrueba, CamposDisponiblesConOrigenYTipo)
{
    // Adds a computed column with no table origin.
    q->SQL[1] = QStringLiteral("PRUEBAFILTRO.FECHA, PRUEBAFILTRO.MARCA, PRUEBAFILTRO.USUALTA, "
                               "PRUEBAFILTRO.TEXTO || 'x' AS CALCULADO");
    f->Columnas.setIniciales(f->Columnas.iniciales() +
                             QStringList{QStringLiteral("CALCULADO\t5\tCalc")});
    const QVector<CampoFiltrable> c = f->camposDisponibles();
    // Six fields, one per column in the initial list plus CALCULADO; MARCA (index 4) is Logico
    // through CamposCasilla.
    ASSERT_EQ(c.size(), 6);
    EXPECT_EQ(c[1].titulo, QStringLiteral("Texto"));
    EXPECT_EQ(c[1].origen, QStringLiteral("PRUEBAFILTRO.TEXTO"));
    EXPECT_EQ(c[1].tipo, TipoFiltroCampo::Texto);
    EXPECT_EQ(c[4].tipo, TipoFiltroCampo::Logico);
    // A computed column gets no origin and type Ninguno, so it cannot be filtered.
    EXPECT_TRUE(c[5].origen.isEmpty());
    EXPECT_EQ(c[5].tipo, TipoFiltroCampo::Ninguno);
    // A list that names its table by an alias declares the origins.
    f->setOrigen(QStringLiteral("TEXTO"), QStringLiteral("P.TEXTO"));
    EXPECT_EQ(f->origen(QStringLiteral("texto")), QStringLiteral("P.TEXTO"));
}

} // namespace
