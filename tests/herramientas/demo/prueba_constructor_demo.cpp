// The demo database at scale 1: what later code relies on (every sold unit traceable to its
// purchase and its sale, stock equal to its movements, the demo login, the RMA counters),
// determinism, and the inputs that must leave no file behind.

#include "BaseDatosPrueba.h"
#include "data/ErrorBaseDatos.h"
#include "data/Sentencia.h"
#include "herramientas/demo/ConstructorDemo.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <optional>

using namespace rma;
using namespace rma::pruebas;

namespace {

// Builds a QString from a UTF-8 literal for the "..."_t suffix, using the length the compiler
// supplies.
QString operator""_t(const char *texto, size_t largo)
{
    return QString::fromUtf8(texto, static_cast<qsizetype>(largo));
}

// The reference day of every build here. The SQL checks below compare sale and warranty dates
// against the same day written as a literal.
const QDate kReferencia(2025, 6, 30);

// Scale 1 and a fixed reference date. The seed defaults to 7, and the determinism test builds a
// second file with 8 for comparison.
OpcionesDemo opciones(quint64 semilla = 7)
{
    OpcionesDemo o;
    o.escala = 1;
    o.semilla = semilla;
    o.fechaReferencia = kReferencia;
    return o;
}

struct Demo
{
    QString ruta;
    ResultadoDemo resultado;
    QStringList progreso;
};

// The progress callback captures `d` by reference and appends each line in order. It is only used
// while crear runs, before `d` is returned.
Demo construir(const QString &nombre, const OpcionesDemo &o)
{
    Demo d;
    d.ruta = carpetaPruebas() + QLatin1Char('/') + nombre;
    ConstructorDemo c(o);
    c.alProgreso([&d](const QString &linea) { d.progreso.append(linea); });
    d.resultado = c.crear(parametrosPara(d.ruta), d.ruta);
    return d;
}

// Built once per process and shared by the read-only checks.
const Demo &demo()
{
    // A function-local static, so the file is built once, on first use, and every DemoPrueba test
    // and the determinism test read the same database. Tests that write to it must leave it
    // unchanged, as the demo-login test does with its rollback.
    static const Demo d = construir("demo_escala_1.fdb"_t, opciones());
    return d;
}

class DemoPrueba : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RMA_EXIGIR_BASE_DATOS();
        abrir(demo().ruta);
    }
    void abrir(const QString &ruta, const QString &usuario = "SYSDBA"_t)
    {
        // Destroys the old transaction before replacing the connection it was opened on. The
        // member order likewise destroys the transaction before the connection at teardown.
        m_transaccion.reset();
        m_conexion = std::make_unique<Conexion>();
        ParametrosConexion p = parametrosPara(ruta);
        // Only a non-SYSDBA login gets the demo password. SYSDBA keeps the credentials from
        // parametrosPara.
        if (usuario != "SYSDBA"_t) {
            p.usuario = usuario;
            p.clave = ConstructorDemo::claveDemo();
        }
        m_conexion->conectar(p);
        m_transaccion = std::make_unique<Transaccion>(*m_conexion);
    }
    QVariant valor(const QString &sql, const QVariantHash &parametros = {})
    {
        // The first column of the statement's row.
        return Sentencia::ejecutarUna(*m_transaccion, sql, parametros).value(0);
    }
    qint64 contar(const QString &sql) { return valor(sql).toLongLong(); }

    std::unique_ptr<Conexion> m_conexion;
    std::unique_ptr<Transaccion> m_transaccion;
};

// For each table, the count must fall between minimo and maximo, where equal bounds mean an exact
// count. The count ResultadoDemo reports must be the one the database holds.
TEST_F(DemoPrueba, CantidadesDeLaEscalaUnoYFilasContadasComoEnLaBase)
{
    struct Tabla
    {
        const char *tabla;
        qint64 minimo, maximo; // equal: exact
    };
    const Tabla tablas[] = {
        {"EMPRESAS", 2, 2},
        {"GRUPOSEMPRESAS", 1, 1},
        {"ALMACENES", 4, 4},
        {"SERIESDOCUMENTOS", 10, 10},
        {"MONEDAS", 3, 3},
        {"CLIENTES", 502, 502},
        {"PROVEEDORES", 12, 12},
        {"ARTICULOS", 60, 60},
        {"ARTICULOSALMACEN", 240, 240}, // every article in every warehouse
        {"NUMEROSSERIE", 2300, 2300},
        {"PERSONASCONTACTO", 450, 800},
        {"DIRECCIONESENVIO", 100, 300},
        {"ALBARANESCOMPRA", 150, 400},
        {"ALBARANESVENTA", 600, 1200},
        {"MOVIMIENTOSALMACEN", 1500, 3000},
        {"FORMULARIOS", 6, 6},
        {"LISTADOS", 8, 8},
    };
    const ResultadoDemo &r = demo().resultado;
    for (const Tabla &t : tablas) {
        SCOPED_TRACE(t.tabla);
        const qint64 n =
            contar(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(t.tabla));
        EXPECT_GE(n, t.minimo);
        EXPECT_LE(n, t.maximo);
        EXPECT_EQ(r.filasDe(QString::fromLatin1(t.tabla)), n); // the reported count is the real one
    }
    // Of the 2300 serials, 2000 are sold to a customer; 40 of the 60 articles are serialised.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM NUMEROSSERIE WHERE IDCLIENTE IS NOT NULL"_t), 2000);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM ARTICULOS WHERE NUMEROSSERIE = 1"_t), 40);
    // The per-table counts must add up to the reported total, so no table is counted twice or
    // missed.
    qint64 suma = 0;
    for (const auto &[tabla, filas] : r.filasPorTabla)
        suma += filas;
    EXPECT_EQ(suma, r.filas);
    EXPECT_GT(r.filas, 10000);
    // The fill time is part of the total time, so the total must be larger.
    EXPECT_GT(r.segundos, r.segundosRelleno);
    // Progress named the big tables with their totals.
    EXPECT_TRUE(demo().progreso.contains("Clientes: 502/502"_t))
        << demo().progreso.join(u'\n').toStdString();
    EXPECT_TRUE(demo().progreso.contains("Números de serie: 2300/2300"_t));
}

TEST_F(DemoPrueba, CadaSerieVendidaTieneSuCompraYSuVentaAlCliente)
{
    // Each count is of units that break what the serial history and the warranty code follow.
    const struct
    {
        const char *caso;
        const char *sql;
    } casos[] = {
        {"vendida sin línea de compra de su artículo",
         "SELECT COUNT(*) FROM NUMEROSSERIE N WHERE NOT EXISTS (SELECT 1 FROM LINEASALBARANCOMPRA "
         "L "
         "JOIN ALBARANESCOMPRA A ON A.IDALBARANESCOMPRA = L.ALBARANCOMPRA "
         "WHERE L.IDLINEASALBARANCOMPRA = N.LINEAALBARANCOMPRA AND L.ARTICULO = N.ARTICULO "
         "AND A.PROVEEDOR = N.IDPROVEEDOR AND A.FECHAALBARAN = N.FECHACOMPRA)"},
        {"sin su movimiento de entrada",
         "SELECT COUNT(*) FROM NUMEROSSERIE N WHERE NOT EXISTS (SELECT 1 FROM LINEASALBARANCOMPRA "
         "L "
         "JOIN MOVIMIENTOSNUMEROSSERIE MN ON MN.MOVIMIENTOALMACEN = L.MOVIMIENTOALMACEN "
         "AND MN.NUMEROSERIE = N.IDNUMEROSSERIE WHERE L.IDLINEASALBARANCOMPRA = "
         "N.LINEAALBARANCOMPRA)"},
        {"vendida sin línea de venta al cliente de la serie",
         "SELECT COUNT(*) FROM NUMEROSSERIE N WHERE N.IDCLIENTE IS NOT NULL AND NOT EXISTS (SELECT "
         "1 "
         "FROM LINEASALBARANVENTA L JOIN ALBARANESVENTA A ON A.IDALBARANESVENTA = L.ALBARANVENTA "
         "WHERE L.IDLINEASALBARANVENTA = N.LINEAALBARANVENTA AND L.ARTICULO = N.ARTICULO "
         "AND A.CLIENTE = N.IDCLIENTE AND A.FECHAALBARAN = N.FECHAVENTA AND A.ALMACEN = "
         "N.ALMACEN)"},
        {"vendida sin el movimiento de su venta (historial y búsqueda por tipo 2)",
         "SELECT COUNT(*) FROM NUMEROSSERIE N WHERE N.IDCLIENTE IS NOT NULL AND NOT EXISTS (SELECT "
         "1 "
         "FROM LINEASALBARANVENTA L JOIN MOVIMIENTOSNUMEROSSERIE MN ON MN.MOVIMIENTOALMACEN = "
         "L.MOVIMIENTOALMACEN "
         "JOIN MOVIMIENTOSALMACEN M ON M.IDMOVIMIENTOSALMACEN = L.MOVIMIENTOALMACEN "
         "WHERE L.IDLINEASALBARANVENTA = N.LINEAALBARANVENTA AND MN.NUMEROSERIE = N.IDNUMEROSSERIE "
         "AND M.TIPOMOVIMIENTO = 2)"},
        {"vendida disponible o disponible con cliente",
         "SELECT COUNT(*) FROM NUMEROSSERIE WHERE (IDCLIENTE IS NULL) <> (DISPONIBLE = 1)"},
        {"venta anterior a la compra o posterior a la fecha de referencia",
         "SELECT COUNT(*) FROM NUMEROSSERIE WHERE FECHAVENTA <= FECHACOMPRA OR FECHAVENTA > "
         "'2025-06-30'"},
        {"garantía de venta que no sale de la venta y los meses del artículo",
         "SELECT COUNT(*) FROM NUMEROSSERIE N JOIN ARTICULOS A ON A.IDARTICULOS = N.ARTICULO "
         "WHERE N.IDCLIENTE IS NOT NULL AND (DATEADD(A.MESESGARANTIAVENTA MONTH TO N.FECHAVENTA) "
         "- N.FECHAGARANTIAVENTA NOT BETWEEN 0 AND 0.99999)"},
        {"sin garantía de compra o sin proveedor",
         "SELECT COUNT(*) FROM NUMEROSSERIE WHERE FECHAGARANTIACOMPRA IS NULL OR IDPROVEEDOR IS "
         "NULL"},
        {"número de serie repetido en su artículo",
         "SELECT COUNT(*) FROM (SELECT NUMEROSERIE, ARTICULO FROM NUMEROSSERIE GROUP BY 1, 2 "
         "HAVING COUNT(*) > 1)"},
        {"serie de un artículo sin números de serie",
         "SELECT COUNT(*) FROM NUMEROSSERIE N JOIN ARTICULOS A ON A.IDARTICULOS = N.ARTICULO "
         "WHERE A.NUMEROSSERIE <> 1"},
    };
    // Every query counts offending rows, so each must be 0. In the availability case, `(IDCLIENTE
    // IS NULL) <> (DISPONIBLE = 1)` flags a unit that is sold and still available, or unsold and
    // unavailable. The warranty case accepts a warranty date between the sale date plus the
    // article's months and just under one day before it.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(contar(QString::fromUtf8(c.sql)), 0);
    }
    // The demo has units in warranty and out of it on its reference date, and a serial's text
    // is on the lines that moved it.
    const qint64 enGarantia = contar(
        "SELECT COUNT(*) FROM NUMEROSSERIE WHERE IDCLIENTE IS NOT NULL AND FECHAGARANTIAVENTA > '2025-06-30'"_t);
    // Of the 2000 sold units, some but not all are still in warranty on the reference day.
    EXPECT_GT(enGarantia, 200);
    EXPECT_LT(enGarantia, 2000);
    // POSITION returns 0 when the serial's text does not occur in the sale line's list of serials.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM NUMEROSSERIE N JOIN LINEASALBARANVENTA L "
                     "ON L.IDLINEASALBARANVENTA = N.LINEAALBARANVENTA "
                     "WHERE POSITION(N.NUMEROSERIE IN L.NUMEROSDESERIE) = 0"_t),
              0);
}

// A movement type whose ENTRADASALIDA is 'E' adds its quantity and any other subtracts it.
// COALESCE turns a warehouse row with no movements into 0, and differences up to 0.0001 are
// tolerated.
TEST_F(DemoPrueba, ElStockEsLaSumaDeSusMovimientos)
{
    // By the direction of each movement type.
    EXPECT_EQ(
        contar(
            "SELECT COUNT(*) FROM ARTICULOSALMACEN S WHERE ABS(S.STOCKACTUAL1 - COALESCE(("
            "SELECT SUM(IIF(T.ENTRADASALIDA = 'E', M.CANTIDADSTOCK1, -M.CANTIDADSTOCK1)) "
            "FROM MOVIMIENTOSALMACEN M JOIN TIPOSMOVIMIENTOSALMACEN T "
            "ON T.IDTIPOSMOVIMIENTOSALMACEN = M.TIPOMOVIMIENTO "
            "WHERE M.ARTICULO = S.ARTICULOCARACTERISTICA AND M.ALMACEN = S.ALMACEN), 0)) > 0.0001"_t),
        0);
    // For serialised articles, also the units available in the warehouse.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM ARTICULOSALMACEN S JOIN ARTICULOS A ON A.IDARTICULOS = "
                     "S.ARTICULOCARACTERISTICA WHERE A.NUMEROSSERIE = 1 AND S.STOCKACTUAL1 <> "
                     "(SELECT COUNT(*) "
                     "FROM NUMEROSSERIE N WHERE N.ARTICULO = S.ARTICULOCARACTERISTICA AND "
                     "N.ALMACEN = S.ALMACEN "
                     "AND N.DISPONIBLE = 1)"_t),
              0);
    // No negative stock, and nothing recorded as in repair or sent out on RMA.
    EXPECT_EQ(
        contar("SELECT COUNT(*) FROM ARTICULOSALMACEN WHERE STOCKACTUAL1 < 0 OR REPARACION <> 0 "
               "OR ENVIORMA <> 0"_t),
        0);
    // Quantities are always positive, because the direction comes from the movement type.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM MOVIMIENTOSALMACEN WHERE CANTIDADSTOCK1 <= 0"_t), 0);
    // There is stock to replace units with in the SAT warehouse and some in the damaged-goods one.
    const QString enAlmacen = "SELECT SUM(STOCKACTUAL1) FROM ARTICULOSALMACEN WHERE ALMACEN = :A"_t;
    EXPECT_GT(valor(enAlmacen, {{"A"_t, ConstructorDemo::kIdAlmacenSat}}).toDouble(), 0);
    EXPECT_GT(valor(enAlmacen, {{"A"_t, ConstructorDemo::kIdAlmacenAveriados}}).toDouble(), 0);
    // Each sale line took out what its note says, and each note's totals are its lines'.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM LINEASALBARANVENTA L JOIN MOVIMIENTOSALMACEN M "
                     "ON M.IDMOVIMIENTOSALMACEN = L.MOVIMIENTOALMACEN WHERE M.CANTIDADSTOCK1 <> "
                     "L.CANTIDADSTOCK1 "
                     "OR M.ARTICULO <> L.ARTICULO OR M.ALMACEN <> L.ALMACEN"_t),
              0);
    // A note's base and VAT must match the sums of its lines within 0.005, and its total must
    // equal base plus VAT plus surcharge.
    EXPECT_EQ(
        contar(
            "SELECT COUNT(*) FROM ALBARANESVENTA A WHERE ABS(A.BASEIMPONIBLE - (SELECT "
            "SUM(L.BASEIMPONIBLE) "
            "FROM LINEASALBARANVENTA L WHERE L.ALBARANVENTA = A.IDALBARANESVENTA)) > 0.005 "
            "OR ABS(A.IMPORTEIVA - (SELECT SUM(L.IMPORTEIVA) FROM LINEASALBARANVENTA L "
            "WHERE L.ALBARANVENTA = A.IDALBARANESVENTA)) > 0.005 "
            "OR ABS(A.IMPORTEALBARAN - A.BASEIMPONIBLE - A.IMPORTEIVA - A.IMPORTERECARGO) > 0.005"_t),
        0);
}

TEST_F(DemoPrueba, ReferenciasQueLeeElModulo)
{
    EXPECT_EQ(valor("SELECT NOMBRE FROM EMPRESAS WHERE IDEMPRESAS = :E"_t,
                    {{"E"_t, ConstructorDemo::kIdEmpresaDemo}})
                  .toString(),
              ConstructorDemo::nombreEmpresaDemo());
    EXPECT_EQ(valor("SELECT IDUSUARIOS FROM USUARIOS WHERE USUARIO = 'DEMO'"_t).toInt(),
              ConstructorDemo::kIdUsuarioDemo);
    // The SYSDBA login must also exist as an application user, exactly once.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM USUARIOS WHERE USUARIO = 'SYSDBA'"_t), 1);
    EXPECT_EQ(valor("SELECT NOMBRE FROM ALMACENES WHERE IDALMACENES = :A"_t,
                    {{"A"_t, ConstructorDemo::kIdAlmacenAveriados}})
                  .toString(),
              "Almacén Averiados"_t);

    // RMA counters: set (0) in the RMA series, absent where the series does not number them.
    const struct
    {
        int serie;
        const char *contador;
        std::optional<int> valor;
    } contadores[] = {
        {ConstructorDemo::kIdSerieRmaClientes, "RMACLIENTE", 0},
        {ConstructorDemo::kIdSerieRmaWeb, "RMACLIENTE", 0},
        {ConstructorDemo::kIdSerieRmaProveedores, "RMAPROVEEDOR", 0},
        {ConstructorDemo::kIdSerieAbonos, "ALBARANVENTA", 0},
        {ConstructorDemo::kIdSerieGeneral, "RMACLIENTE", std::nullopt},
        {ConstructorDemo::kIdSerieRmaClientes, "RMAPROVEEDOR", std::nullopt},
    };
    for (const auto &c : contadores) {
        SCOPED_TRACE(QStringLiteral("serie %1, %2")
                         .arg(c.serie)
                         .arg(QString::fromLatin1(c.contador))
                         .toStdString());
        // The counter is a column name, so it is spliced into the text with arg rather than bound
        // as a parameter.
        const QVariant v =
            valor(QStringLiteral("SELECT %1 FROM SERIESDOCUMENTOS WHERE IDSERIESDOCUMENTOS = :S")
                      .arg(QString::fromLatin1(c.contador)),
                  {{"S"_t, c.serie}});
        // A value of std::nullopt means the column must be NULL for that series.
        if (c.valor)
            EXPECT_EQ(v, QVariant(*c.valor));
        else
            EXPECT_TRUE(v.isNull());
    }
    // The counters of the documents the demo made are their last numbers.
    EXPECT_EQ(
        valor("SELECT ALBARANVENTA FROM SERIESDOCUMENTOS WHERE IDSERIESDOCUMENTOS = 1"_t).toInt(),
        valor("SELECT MAX(NUMERO) FROM ALBARANESVENTA WHERE SERIEDOCUMENTO = 1"_t).toInt());
    // No series may hold two sale notes with the same number.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM (SELECT SERIEDOCUMENTO, NUMERO FROM ALBARANESVENTA "
                     "GROUP BY 1, 2 HAVING COUNT(*) > 1)"_t),
              0);
    EXPECT_EQ(valor("EXECUTE PROCEDURE PROBTENERNUMERORMACLIENTE 1, 2, 0"_t).toInt(), 1);

    // Ids drawn from generators continue after the rows the demo wrote.
    const char *const generadores[][3] = {
        {"GENIDCLIENTES", "CLIENTES", "IDCLIENTES"},
        {"GENIDPERSONASCONTACTO", "PERSONASCONTACTO", "IDPERSONASCONTACTO"},
        {"GENIDNUMEROSSERIE", "NUMEROSSERIE", "IDNUMEROSSERIE"},
        {"GENIDMOVIMIENTOSALMACEN", "MOVIMIENTOSALMACEN", "IDMOVIMIENTOSALMACEN"},
        {"GENIDALBARANESVENTA", "ALBARANESVENTA", "IDALBARANESVENTA"},
        {"GENIDLINEASALBARANVENTA", "LINEASALBARANVENTA", "IDLINEASALBARANVENTA"},
        {"GENIDAVERIAS", "AVERIASLOCALIZACIONES", "IDAVERIASLOCALIZACIONES"},
        {"GENIDACCESORIOS", "ACCESORIOS", "IDACCESORIOS"},
        {"GENIDAGENCIASTRANSPORTE", "AGENCIASTRANSPORTE", "IDAGENCIASTRANSPORTE"},
        {"GENIDFORMULARIOS", "FORMULARIOS", "IDFORMULARIOS"},
        {"GENIDLISTADOS", "LISTADOS", "IDLISTADOS"},
    };
    // Each generator's current value, read with an increment of 0, must equal the highest id its
    // table holds, so the next id drawn is one past the last row the demo wrote.
    for (const auto &g : generadores) {
        SCOPED_TRACE(g[0]);
        const qint64 maximo =
            contar(QStringLiteral("SELECT MAX(%1) FROM %2")
                       .arg(QString::fromLatin1(g[2]), QString::fromLatin1(g[1])));
        EXPECT_GT(maximo, 0);
        EXPECT_EQ(contar(QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE")
                             .arg(QString::fromLatin1(g[0]))),
                  maximo);
    }
    // Faults and locations, technicians and carriers to choose from; the company's own customer.
    EXPECT_GT(contar("SELECT COUNT(*) FROM AVERIASLOCALIZACIONES WHERE TIPO = 'A'"_t), 5);
    EXPECT_GT(contar("SELECT COUNT(*) FROM AVERIASLOCALIZACIONES WHERE TIPO = 'L'"_t), 3);
    EXPECT_GT(contar("SELECT COUNT(*) FROM AGENTESVENTA WHERE EMPRESA = 1"_t), 1);
    EXPECT_GT(contar("SELECT COUNT(*) FROM AGENCIASTRANSPORTE WHERE PRECIOKGR > 0"_t), 1);
    // The customer that stands for the demo company shares company 1's NIF.
    EXPECT_EQ(valor("SELECT NIF FROM CLIENTES WHERE IDCLIENTES = :C"_t,
                    {{"C"_t, ConstructorDemo::kIdClienteEmpresaDemo}}),
              valor("SELECT NIF FROM EMPRESAS WHERE IDEMPRESAS = 1"_t));
    // Built with forced writes on again.
    EXPECT_EQ(contar("SELECT MON$FORCED_WRITES FROM MON$DATABASE"_t), 1);
}

TEST_F(DemoPrueba, ElUsuarioDemoEntraYUsaLaBase)
{
    // Reconnects to the shared demo as the demo login instead of SYSDBA.
    abrir(demo().ruta, ConstructorDemo::usuarioDemo());
    EXPECT_EQ(valor("SELECT CURRENT_USER FROM RDB$DATABASE"_t).toString(),
              ConstructorDemo::usuarioDemo());
    EXPECT_EQ(contar("SELECT COUNT(*) FROM CLIENTES"_t), 502);
    // What an RMA needs: a generator, a suite procedure and a write, all allowed to this login.
    EXPECT_GT(contar("SELECT GEN_ID(GENIDCABECERASRMACLIENTES, 1) FROM RDB$DATABASE"_t), 0);
    EXPECT_EQ(valor("EXECUTE PROCEDURE PROBTENERNUMERORMACLIENTE 1, 2, 1"_t).toInt(), 1);
    // A write this login must be allowed to make. The rollback that follows keeps the shared demo
    // unchanged for the other tests.
    Sentencia::ejecutarUna(*m_transaccion,
                           "UPDATE ARTICULOSALMACEN SET REPARACION = 0 WHERE ALMACEN = 2"_t);
    m_transaccion->rollback();
}

TEST(ConstructorDemo, MismaSemillaMismosDatosYOtraSemillaOtros)
{
    RMA_EXIGIR_BASE_DATOS();
    // A fingerprint of what a user sees: names, serial texts, dates, amounts and stock.
    auto huella = [](const QString &ruta) {
        Conexion c;
        c.conectar(parametrosPara(ruta));
        Transaccion t(c);
        const char *const consultas[] = {
            "SELECT LIST(NOMBRE, '|') FROM (SELECT FIRST 20 NOMBRE FROM CLIENTES ORDER BY "
            "IDCLIENTES)",
            "SELECT LIST(NUMEROSERIE || '@' || ARTICULO || '@' || ALMACEN, '|') FROM "
            "(SELECT FIRST 50 NUMEROSERIE, ARTICULO, ALMACEN FROM NUMEROSSERIE ORDER BY "
            "IDNUMEROSSERIE DESC)",
            "SELECT SUM(IMPORTEALBARAN), COUNT(*), MAX(FECHAALBARAN) FROM ALBARANESVENTA",
            "SELECT SUM(STOCKACTUAL1 * ARTICULOCARACTERISTICA * ALMACEN) FROM ARTICULOSALMACEN",
            "SELECT SUM(IDCLIENTE), SUM(EXTRACT(YEARDAY FROM FECHAGARANTIAVENTA)) FROM "
            "NUMEROSSERIE",
            "SELECT LIST(NOMBRE, '|') FROM ARTICULOS",
        };
        QStringList h;
        for (const char *sql : consultas) {
            QStringList columnas;
            for (const QVariant &v : Sentencia::ejecutarUna(t, QString::fromLatin1(sql)))
                columnas.append(v.toString());
            h.append(columnas.join(u'/'));
        }
        return h;
    };
    // The first fingerprint comes from the shared seed-7 build. The two new files are built from
    // the same seed 7 and from seed 8.
    const QStringList primera = huella(demo().ruta);
    const Demo otraVez = construir("demo_misma_semilla.fdb"_t, opciones());
    const Demo otra = construir("demo_otra_semilla.fdb"_t, opciones(8));
    const QStringList segunda = huella(otraVez.ruta);
    const QStringList tercera = huella(otra.ruta);
    // The same seed must also give the same per-table row counts.
    EXPECT_EQ(otraVez.resultado.filasPorTabla, demo().resultado.filasPorTabla);
    for (int i = 0; i < primera.size(); ++i) {
        SCOPED_TRACE(i);
        // An empty fingerprint would make the equality check pass trivially.
        EXPECT_FALSE(primera[i].isEmpty());
        EXPECT_EQ(primera[i], segunda[i]);
        EXPECT_NE(primera[i], tercera[i]);
    }
    // Only the two extra files are removed; the shared demo stays for the other tests.
    QFile::remove(otraVez.ruta);
    QFile::remove(otra.ruta);
}

TEST(ConstructorDemo, EntradasMalasNoDejanNingunFichero)
{
    RMA_EXIGIR_BASE_DATOS();
    const QString carpeta = carpetaPruebas();
    // A file with known content that the "existing file" case must refuse to overwrite; its
    // content is checked at the end.
    const QString existente = carpeta + "/ya_existe.fdb"_t;
    {
        QFile f(existente);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("contenido previo");
    }
    // An ordinary file that the "folder is a file" case uses as a parent folder.
    const QString noCarpeta = carpeta + "/no_es_carpeta.txt"_t;
    {
        QFile f(noCarpeta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    struct Caso
    {
        const char *caso;
        int escala;
        QString ruta;
        const char *mensaje; // part of the Spanish text the user gets
    };
    const Caso casos[] = {
        {"escala cero", 0, carpeta + "/escala_cero.fdb"_t, "escala"},
        {"escala negativa", -3, carpeta + "/escala_negativa.fdb"_t, "escala"},
        {"escala excesiva", ConstructorDemo::kEscalaMaxima + 1, carpeta + "/escala_grande.fdb"_t,
         "escala"},
        {"fichero existente", 1, existente, "Ya existe"},
        {"carpeta inexistente", 1, carpeta + "/no/existe/demo.fdb"_t, "No existe la carpeta"},
        {"la carpeta es un fichero", 1, noCarpeta + "/demo.fdb"_t, "no es una carpeta"},
        {"carpeta en la que no se puede escribir", 1, "/proc/demo.fdb"_t, "No se puede escribir"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.caso);
        // The folder's listing before each attempt. Comparing it afterwards shows no database or
        // other file was left behind.
        const QStringList antes = QDir(carpeta).entryList(QDir::Files, QDir::Name);
        OpcionesDemo o = opciones();
        o.escala = c.escala;
        ConstructorDemo constructor(o);
        try {
            constructor.crear(parametrosPara(c.ruta), c.ruta);
            // Reached only if crear did not throw.
            ADD_FAILURE() << "se esperaba un error";
        } catch (const ErrorDemo &e) {
            EXPECT_TRUE(e.texto().contains(QString::fromUtf8(c.mensaje)))
                << e.texto().toStdString();
        }
        EXPECT_EQ(QDir(carpeta).entryList(QDir::Files, QDir::Name), antes);
        // The pre-existing file must still be there, so only the other paths are checked for
        // absence.
        if (c.ruta != existente) {
            EXPECT_FALSE(QFile::exists(c.ruta));
        }
    }
    // The refused build must not have touched the existing file's bytes.
    QFile f(existente);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("contenido previo"));
}

TEST(ConstructorDemo, CanceladaAMitadNoDejaLaBaseAMedias)
{
    RMA_EXIGIR_BASE_DATOS();
    const QString ruta = carpetaPruebas() + "/cancelada.fdb"_t;
    std::atomic<bool> cancelar{false};
    bool existiaAlCancelar = false;
    ConstructorDemo constructor(opciones());
    constructor.cancelarCon(&cancelar);
    constructor.alProgreso([&](const QString &linea) {
        // Stop once the documents are being written: schema and customers are already in.
        if (linea.startsWith("Albaranes de compra"_t)) {
            // Records that the file existed when cancellation was requested. The final check then
            // shows it was removed, not merely never created.
            existiaAlCancelar = QFile::exists(ruta);
            cancelar = true;
        }
    });
    // Cancellation surfaces as ErrorDemo.
    EXPECT_THROW(constructor.crear(parametrosPara(ruta), ruta), ErrorDemo);
    EXPECT_TRUE(existiaAlCancelar);
    EXPECT_FALSE(QFile::exists(ruta));
}

// Cases with a non-null error only check the message, and their other fields are unused. Accepted
// cases show the defaults of scale 1, seed 2024 and user SYSDBA, and both the "--escala 10" and
// "--escala=3" forms. rutaLocal is "/datos/d.fdb" for "localhost/3051:/datos/d.fdb" but empty for
// "servidor:/datos/d.fdb".
TEST(ConstructorDemo, LineaDeOrdenes)
{
    struct Caso
    {
        QStringList argumentos;
        const char *error; // nullptr: accepted
        int escala;
        quint64 semilla;
        const char *baseDatos;
        const char *rutaLocal;
        const char *usuario;
    };
    const Caso casos[] = {
        {{"/tmp/demo.fdb"_t}, nullptr, 1, 2024, "/tmp/demo.fdb", "/tmp/demo.fdb", "SYSDBA"},
        {{"--escala"_t, "10"_t, "--semilla"_t, "5"_t, "/tmp/d.fdb"_t},
         nullptr,
         10,
         5,
         "/tmp/d.fdb",
         "/tmp/d.fdb",
         "SYSDBA"},
        {{"--escala=3"_t, "localhost/3051:/datos/d.fdb"_t, "--usuario"_t, "ana"_t, "--clave"_t,
          "x"_t},
         nullptr,
         3,
         2024,
         "localhost/3051:/datos/d.fdb",
         "/datos/d.fdb",
         "ana"},
        {{"servidor:/datos/d.fdb"_t}, nullptr, 1, 2024, "servidor:/datos/d.fdb", "", "SYSDBA"},
        {{"--escala"_t, "0"_t, "/tmp/d.fdb"_t}, "escala", 0, 0, "", "", ""},
        {{"--escala"_t, "-2"_t, "/tmp/d.fdb"_t}, "escala", 0, 0, "", "", ""},
        {{"--escala"_t, "mucho"_t, "/tmp/d.fdb"_t}, "escala", 0, 0, "", "", ""},
        {{"--semilla"_t, "-1"_t, "/tmp/d.fdb"_t}, "semilla", 0, 0, "", "", ""},
        {{"--fecha"_t, "30/06/2025"_t, "/tmp/d.fdb"_t}, "AAAA-MM-DD", 0, 0, "", "", ""},
        {{"--escala"_t}, "Falta el valor", 0, 0, "", "", ""},
        {{"--rapido"_t, "/tmp/d.fdb"_t}, "desconocida", 0, 0, "", "", ""},
        {{"--escala"_t, "2"_t}, "Falta la ruta", 0, 0, "", "", ""},
        {{"/tmp/a.fdb"_t, "/tmp/b.fdb"_t}, "Sobra", 0, 0, "", "", ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.argumentos.join(u' ').toStdString());
        if (c.error) {
            try {
                analizarArgumentosDemo(c.argumentos);
                ADD_FAILURE() << "se esperaba un error";
            } catch (const ErrorDemo &e) {
                EXPECT_TRUE(e.texto().contains(QString::fromUtf8(c.error)))
                    << e.texto().toStdString();
            }
            continue;
        }
        const ArgumentosDemo a = analizarArgumentosDemo(c.argumentos);
        EXPECT_EQ(a.opciones.escala, c.escala);
        EXPECT_EQ(a.opciones.semilla, c.semilla);
        EXPECT_EQ(a.conexion.baseDatos, QString::fromUtf8(c.baseDatos));
        EXPECT_EQ(a.rutaLocal, QString::fromUtf8(c.rutaLocal));
        EXPECT_EQ(a.conexion.usuario, QString::fromUtf8(c.usuario));
        EXPECT_FALSE(a.ayuda);
    }
    // --ayuda alone is accepted without a path and sets ayuda.
    EXPECT_TRUE(analizarArgumentosDemo({"--ayuda"_t}).ayuda);
    EXPECT_TRUE(textoUsoDemo().contains("--escala"_t));
}

} // namespace
