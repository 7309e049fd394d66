// The sample customer RMAs of the demo database: written through the data module (numbers,
// codes, customer data, history), at every stage, consistent with the rest of the demo, and
// the same for the same seed.

#include "BaseDatosPrueba.h"
#include "MensajesGuion.h"
#include "app/ActualizacionBD.h"
#include "contexto/SellosRMA.h"
#include "data/EsquemaSuite.h"
#include "data/Sentencia.h"
#include "herramientas/demo/ConstructorDemo.h"
#include "herramientas/demo/DemoRMAClientes.h"

#include <QDateTime>
#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

#include <map>

using namespace rma;
using namespace rma::pruebas;
using namespace Qt::StringLiterals;

namespace {

// Shared by the template build and every option set. The tests check opening, reception, solution
// and history dates against it: openings fall on or after 1 May 2025 (60 days back) and before
// this date.
const QDate kReferencia(2025, 6, 30);
// Also the expected header count, the series counter after the build, and the basis of the
// serial-number bound kRMAs / 2, which is 12 in integer division.
constexpr int kRMAs = 25;

// The demo data of 30 June 2025 with the module's tables, as crear_base_demo leaves it before
// the sample RMAs.
QString plantillaDemoModulo()
{
    // The schema is committed before the demo fill, and the fill before ActualizarBD, so each step
    // works on the rows the previous one committed.
    return plantilla(u"demo_modulo_rma"_s, [](Conexion &c, Transaccion &t) {
        crearEsquemaSuite(t);
        t.commit();
        OpcionesDemo o;
        o.fechaReferencia = kReferencia;
        ConstructorDemo(o).rellenar(t);
        t.commit();
        ActualizacionBD(c, carpetaPruebas()).ActualizarBD();
    });
}

// Seed 11 is the one the RMAsDemo fixture uses. Callers change cuantas on the returned copy when
// they need fewer RMAs.
OpcionesRMAClientesDemo opciones(quint64 semilla = 11)
{
    OpcionesRMAClientesDemo o;
    o.cuantas = kRMAs;
    o.semilla = semilla;
    o.fechaReferencia = kReferencia;
    return o;
}

// A fresh copy of the demo with the sample RMAs of a seed.
class DemoConRMAs
{
public:
    // Each instance starts from a fresh copy of the template and hands crearRMAClientesDemo the
    // copy's connection parameters. resultado keeps the header and line counts that call reports,
    // for the tests to compare with the tables.
    explicit DemoConRMAs(quint64 semilla = 11, int cuantas = kRMAs) : bd(plantillaDemoModulo())
    {
        OpcionesRMAClientesDemo o = opciones(semilla);
        o.cuantas = cuantas;
        resultado = crearRMAClientesDemo(bd.parametros(), o);
    }

    // Binds each named parameter, then copies every row's columns in order. The inner block
    // destroys the Sentencia before commit is called, so every helper call leaves bd's transaction
    // committed.
    std::vector<QVector<QVariant>> filas(const QString &sql, const QVariantHash &parametros = {})
    {
        std::vector<QVector<QVariant>> r;
        {
            Sentencia s(bd.transaccion());
            s.preparar(sql);
            for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
                s.fijar(it.key(), it.value());
            s.abrir();
            while (s.siguiente()) {
                QVector<QVariant> fila;
                for (int i = 0; i < s.numeroColumnas(); ++i)
                    fila.append(s.valor(i));
                r.push_back(fila);
            }
        }
        bd.transaccion().commit();
        return r;
    }
    QVariant valor(const QString &sql, const QVariantHash &parametros = {})
    {
        const auto r = filas(sql, parametros);
        // An empty result gives an invalid QVariant, which contar turns into 0 through toLongLong.
        return r.empty() ? QVariant() : r.front().value(0);
    }
    qint64 contar(const QString &sql) { return valor(sql).toLongLong(); }

    // What the demo shows of its RMAs, every column a seed decides (not the ids' moments of
    // the build), as text.
    QStringList foto()
    {
        QStringList r;
        for (const auto &f : filas(
                 "SELECT C.NUMERO, C.RMAASIGNADO, C.CLIENTE, C.NOMBRE, C.FECHAALTA, C.ESTADO, "
                 "C.REFERENCIA, C.NOTASRMA, C.FECHAENVIO, C.USUALTA, C.USUMODIFICACION, L.LINEA, "
                 "L.ARTICULOENTRADA, L.NUMSERIEENTRADA, L.DETALLEAVERIA, L.ESTADOARTICULO, "
                 "L.TIPOSOLUCION, L.PENDIENTERECEPCION, L.FECHARECEPCION, L.FECHADEVOLUCION, "
                 "L.TECNICO, L.AVERIA, L.GARANTIA "
                 "FROM CABECERARMACLIENTES C JOIN LINEASRMACLIENTES L ON (L.CABRMA = C.IDCABRMA) "
                 u"ORDER BY C.NUMERO, L.LINEA"_s)) {
            QStringList columnas;
            for (const QVariant &v : f)
                columnas << v.toString();
            r << columnas.join(u'|');
        }
        // Ordered by the history's own id, so the list follows the order in which the records were
        // written.
        for (const auto &f : filas("SELECT H.FECHA, H.TIPOACCION, C.NUMERO FROM HISTORIAL_RMA H "
                                   "JOIN CABECERARMACLIENTES C ON (C.IDCABRMA = H.ID_CABRMA) "
                                   u"ORDER BY H.IDHISTORIAL_RMA"_s))
            r << f[0].toString() + u'|' + f[1].toString() + u'|' + f[2].toString();
        return r;
    }

    BaseDatosPrueba bd;
    ResultadoRMAClientesDemo resultado;
};

class RMAsDemo : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RMA_EXIGIR_BASE_DATOS();
        demo = std::make_unique<DemoConRMAs>();
    }
    void TearDown() override { demo.reset(); }

    // Declared before demo, so it already exists while SetUp writes the RMAs. The first test fails
    // on any dialog it collected.
    MensajesGuion mensajes;
    std::unique_ptr<DemoConRMAs> demo;
};

TEST_F(RMAsDemo, NumerosConsecutivosCodigosYDatosDelClienteComoLosCopiaElEmpleado)
{
    EXPECT_EQ(demo->resultado.cabeceras, kRMAs);
    // No rule of the module had anything to warn about.
    for (const DialogoMostrado &d : mensajes.dialogos)
        ADD_FAILURE() << "mensaje: " << d.titulo.toStdString() << " / " << d.texto.toStdString();
    const auto cabeceras = demo->filas(
        "SELECT C.NUMERO, C.RMAASIGNADO, S.CODIGO, C.EMPRESA, C.SERIE, C.ALMACEN, C.FECHAALTA, "
        "C.FECHALIMITE, C.USUALTA, C.CLIENTE, C.NOMBRE, K.NOMBRE, C.TELFCONTACTO, K.TELEFONO1, "
        "C.LOCALIDAD, K.LOCALIDAD, C.CLIENTEOCASIONALSN "
        "FROM CABECERARMACLIENTES C "
        "JOIN SERIESDOCUMENTOS S ON (S.IDSERIESDOCUMENTOS = C.SERIE) "
        u"JOIN CLIENTES K ON (K.IDCLIENTES = C.CLIENTE) ORDER BY C.NUMERO"_s);
    ASSERT_EQ(cabeceras.size(), static_cast<size_t>(kRMAs));
    QSet<int> clientes;
    QDateTime anterior;
    for (size_t i = 0; i < cabeceras.size(); ++i) {
        const auto &c = cabeceras[i];
        // Labels every failure in the loop with the RMA's assigned code.
        SCOPED_TRACE(c[1].toString().toStdString());
        // The demo series starts at 0: the first sample RMA is number 1.
        EXPECT_EQ(c[0].toInt(), static_cast<int>(i) + 1);
        // The assigned code is the series code without trailing spaces, a dash and the number: a
        // code "X " with number 3 gives "X-3".
        EXPECT_EQ(c[1].toString(), c[2].toString().trimmed() + u'-' + c[0].toString());
        EXPECT_EQ(c[3].toInt(), ConstructorDemo::kIdEmpresaDemo);
        EXPECT_EQ(c[4].toInt(), ConstructorDemo::kIdSerieRmaClientes);
        EXPECT_EQ(c[5].toInt(), ConstructorDemo::kIdAlmacenSat);
        // Opened in the 60 days before the reference date, numbered in the order opened.
        const QDateTime alta = c[6].toDateTime();
        EXPECT_GE(alta.date(), kReferencia.addDays(-60));
        EXPECT_LT(alta.date(), kReferencia);
        // anterior starts invalid, so the opening-order check begins with the second RMA.
        if (anterior.isValid()) {
            EXPECT_GE(alta, anterior);
        }
        anterior = alta;
        // The deadline is exactly 15 days after the opening, at the same time of day.
        EXPECT_EQ(c[7].toDateTime(), alta.addDays(15));
        EXPECT_EQ(c[8].toString(), SelloUsuario(u"DEMO"_s, alta));
        // Only customers after kIdClienteEmpresaDelegacion. The name, phone and locality must
        // equal the CLIENTES row, and the occasional-customer flag must be 0.
        EXPECT_GT(c[9].toInt(), ConstructorDemo::kIdClienteEmpresaDelegacion);
        EXPECT_EQ(c[10].toString(), c[11].toString());
        EXPECT_EQ(c[12].toString(), c[13].toString());
        EXPECT_EQ(c[14].toString(), c[15].toString());
        EXPECT_EQ(c[16].toInt(), 0);
        clientes.insert(c[9].toInt());
    }
    // At least 10 different customers among the 25 RMAs.
    EXPECT_GE(clientes.size(), 10);
    // The series' counter moved with them: the next RMA typed on screen follows on.
    EXPECT_EQ(demo->valor(u"SELECT RMACLIENTE FROM SERIESDOCUMENTOS WHERE IDSERIESDOCUMENTOS = :S"_s,
                          {{u"S"_s, ConstructorDemo::kIdSerieRmaClientes}})
                  .toInt(),
              kRMAs);
}

TEST_F(RMAsDemo, DeUnaATresLineasDeArticulosDeLaDemoConSuAveria)
{
    // The LEFT JOIN keeps lines without a serial number; their NUMEROSSERIE columns come back
    // null.
    const auto lineas = demo->filas(
        "SELECT C.NUMERO, L.LINEA, L.IDLINRMA, L.ARTICULOENTRADA, A.NOMBRE, L.NOMBREARTICULO, "
        "L.NUMSERIEENTRADA, N.ARTICULO, N.IDCLIENTE, C.CLIENTE, N.LINEARMACLIENTES, N.ESTADO, "
        "L.DETALLEAVERIA, L.CANTIDADSALIDA1, L.GARANTIA, N.FECHAGARANTIAVENTA, C.FECHAALTA "
        "FROM LINEASRMACLIENTES L JOIN CABECERARMACLIENTES C ON (C.IDCABRMA = L.CABRMA) "
        "JOIN ARTICULOS A ON (A.IDARTICULOS = L.ARTICULOENTRADA) "
        "LEFT JOIN NUMEROSSERIE N ON (N.IDNUMEROSSERIE = L.NUMSERIEENTRADA) "
        u"ORDER BY C.NUMERO, L.LINEA"_s);
    EXPECT_EQ(static_cast<int>(lineas.size()), demo->resultado.lineas);
    std::map<int, int> porRMA;
    int conSerie = 0;
    QSet<int> series;
    for (const auto &l : lineas) {
        SCOPED_TRACE(l[0].toString().toStdString() + "/" + l[1].toString().toStdString());
        // Lines 1..n without gaps.
        EXPECT_EQ(l[1].toInt(), ++porRMA[l[0].toInt()]);
        // NOMBREARTICULO holds the article's name cut to its first 50 characters.
        EXPECT_EQ(l[5].toString(), l[4].toString().left(50));
        EXPECT_FALSE(l[12].toString().trimmed().isEmpty());
        EXPECT_EQ(l[13].toDouble(), 1.0);
        // A null serial id gives 0 through toInt, so such a line counts as having no serial
        // number.
        if (l[6].toInt() > 0) {
            ++conSerie;
            // A unit of that article the customer bought, held by this line.
            EXPECT_EQ(l[7].toInt(), l[3].toInt());
            EXPECT_EQ(l[8].toInt(), l[9].toInt());
            EXPECT_EQ(l[10].toInt(), l[2].toInt());
            EXPECT_EQ(l[11].toString(), u"RMA"_s);
            // GARANTIA is 1 exactly when the sale warranty date is on or after the RMA's opening
            // moment, and 0 otherwise.
            EXPECT_EQ(l[14].toInt(), l[15].toDateTime() >= l[16].toDateTime() ? 1 : 0);
            EXPECT_FALSE(series.contains(l[6].toInt())) << "la misma unidad en dos líneas";
            series.insert(l[6].toInt());
        }
    }
    EXPECT_EQ(porRMA.size(), static_cast<size_t>(kRMAs));
    for (const auto &[numero, n] : porRMA) {
        EXPECT_GE(n, 1) << numero;
        EXPECT_LE(n, 3) << numero;
    }
    // At least 12 of the lines carry a serial number, and at least one line carries none.
    EXPECT_GE(conSerie, kRMAs / 2);
    EXPECT_LT(conSerie, static_cast<int>(lineas.size())) << "ninguna línea sin número de serie";
}

TEST_F(RMAsDemo, CadaEtapaEstaYSusFechasCuadran)
{
    const auto lineas = demo->filas(
        "SELECT L.PENDIENTERECEPCION, L.SOLUCIONADO, L.ESTADOARTICULO, L.TIPOSOLUCION, "
        "L.FECHARECEPCION, L.CANTIDADENTRADA1, L.ALMACENENTRADA, L.FECHADEVOLUCION, C.FECHAALTA, "
        "L.TECNICO, C.FECHAENVIO "
        u"FROM LINEASRMACLIENTES L JOIN CABECERARMACLIENTES C ON (C.IDCABRMA = L.CABRMA)"_s);
    int sinRecibir = 0, recibidas = 0, solucionadas = 0, noRecepcionadas = 0, enviadas = 0;
    // Each line is counted in the first stage that fits: not received at all ('N'), awaiting
    // reception, received without a solution, or solved.
    for (const auto &l : lineas) {
        const QString situacion = l[2].toString();
        const QDateTime alta = l[8].toDateTime();
        // Tested first because 'N' lines also have PENDIENTERECEPCION 0; they must not be counted
        // as awaiting reception.
        if (situacion == u"N"_s) {
            ++noRecepcionadas;
            EXPECT_EQ(l[0].toInt(), 0);
            continue;
        }
        // PENDIENTERECEPCION 0 here goes with a null reception date, and 1 with a received line.
        if (l[0].toInt() == 0) {
            ++sinRecibir;
            EXPECT_EQ(situacion, u"P"_s);
            EXPECT_TRUE(l[4].isNull());
            EXPECT_EQ(l[1].toInt(), 0);
            continue;
        }
        // Received after it was opened and before the reference date, into the SAT warehouse.
        const QDateTime recepcion = l[4].toDateTime();
        EXPECT_GT(recepcion, alta);
        EXPECT_LT(recepcion.date(), kReferencia);
        EXPECT_EQ(l[5].toDouble(), 1.0);
        EXPECT_EQ(l[6].toInt(), ConstructorDemo::kIdAlmacenSat);
        EXPECT_GT(l[9].toInt(), 0);
        // SOLUCIONADO 0 on a received line means no solution type has been set yet.
        if (l[1].toInt() == 0) {
            ++recibidas;
            EXPECT_EQ(situacion, u"P"_s);
            EXPECT_TRUE(l[3].isNull());
            continue;
        }
        ++solucionadas;
        const QString tipo = l[3].toString();
        EXPECT_TRUE(QStringList({u"R"_s, u"N"_s, u"S"_s}).contains(tipo)) << tipo.toStdString();
        const QDateTime devolucion = l[7].toDateTime();
        EXPECT_GT(devolucion, recepcion);
        EXPECT_LT(devolucion.date(), kReferencia);
        // 'C' lines must have a header dispatch after their return date. Otherwise the article
        // state follows the solution type: 'X' for type 'R', and 'S' for 'N' and 'S'.
        if (situacion == u"C"_s) {
            // Sent back with the header's dispatch, after the solution.
            ++enviadas;
            EXPECT_GT(l[10].toDateTime(), devolucion);
        } else {
            EXPECT_EQ(situacion, tipo == u"R"_s ? u"X"_s : u"S"_s);
        }
    }
    EXPECT_GE(sinRecibir, 1);
    EXPECT_GE(recibidas, 1);
    EXPECT_GE(solucionadas, 1);
    EXPECT_GE(noRecepcionadas, 1);
    // NOTASRMA > '' excludes both null and empty notes, so at least two headers must carry real
    // text.
    EXPECT_GE(demo->contar(u"SELECT COUNT(*) FROM CABECERARMACLIENTES WHERE NOTASRMA > ''"_s), 2);

    // The header's state follows its lines, as the module keeps it.
    const auto estados = demo->filas(
        "SELECT C.RMAASIGNADO, C.ESTADO, C.SOLUCIONADO, (SELECT COUNT(*) FROM LINEASRMACLIENTES L "
        "WHERE L.CABRMA = C.IDCABRMA AND L.ESTADOARTICULO NOT IN ('C', 'R', 'N', 'S')) "
        u"FROM CABECERARMACLIENTES C"_s);
    int cerradas = 0;
    for (const auto &e : estados) {
        const bool abierta = e[3].toInt() > 0;
        EXPECT_EQ(e[1].toString(), abierta ? u"P"_s : u"C"_s) << e[0].toString().toStdString();
        EXPECT_EQ(e[2].toInt(), abierta ? 0 : 1) << e[0].toString().toStdString();
        cerradas += abierta ? 0 : 1;
    }
    // At least one RMA is closed and at least one is still open.
    EXPECT_GE(cerradas, 1);
    EXPECT_LT(cerradas, kRMAs);
}

TEST_F(RMAsDemo, HistorialDeCadaPasoConLaFechaDelPaso)
{
    // Every header and every line has its creation record; every received line its reception.
    EXPECT_EQ(demo->contar("SELECT COUNT(*) FROM CABECERARMACLIENTES C WHERE (SELECT COUNT(*) "
                           "FROM HISTORIAL_RMA H WHERE H.ID_CABRMA = C.IDCABRMA AND "
                           u"H.ID_LINRMA IS NULL AND H.TIPOACCION = 'C') <> 1"_s),
              0);
    EXPECT_EQ(demo->contar("SELECT COUNT(*) FROM LINEASRMACLIENTES L WHERE NOT EXISTS (SELECT 1 "
                           "FROM HISTORIAL_RMA H WHERE H.ID_LINRMA = L.IDLINRMA AND "
                           u"H.TIPOACCION = 'C')"_s),
              0);
    EXPECT_EQ(demo->contar("SELECT COUNT(*) FROM LINEASRMACLIENTES L WHERE L.PENDIENTERECEPCION = 1 "
                           "AND NOT EXISTS (SELECT 1 FROM HISTORIAL_RMA H WHERE "
                           u"H.ID_LINRMA = L.IDLINRMA AND H.TIPOACCION = 'R')"_s),
              0);
    // Dated on the day each step stands for, between the opening and the reference date.
    const auto fechas = demo->filas(
        "SELECT H.FECHA, C.FECHAALTA, C.RMAASIGNADO, H.TIPOACCION FROM HISTORIAL_RMA H "
        u"JOIN CABECERARMACLIENTES C ON (C.IDCABRMA = H.ID_CABRMA)"_s);
    // The 25 header creations and at least 25 line creations give at least 50 records. The strict
    // bound needs at least one more, such as a reception record.
    EXPECT_GT(fechas.size(), static_cast<size_t>(2 * kRMAs));
    for (const auto &f : fechas) {
        SCOPED_TRACE(f[2].toString().toStdString() + " " + f[3].toString().toStdString());
        EXPECT_GE(f[0].toDateTime(), f[1].toDateTime());
        EXPECT_LT(f[0].toDate(), kReferencia);
    }
    // Compares days only, through CAST AS DATE, so a reception record may carry a different time
    // than the line's reception date.
    EXPECT_EQ(demo->contar("SELECT COUNT(*) FROM HISTORIAL_RMA H JOIN LINEASRMACLIENTES L ON "
                           "(L.IDLINRMA = H.ID_LINRMA) WHERE H.TIPOACCION = 'R' AND "
                           u"CAST(H.FECHA AS DATE) <> CAST(L.FECHARECEPCION AS DATE)"_s),
              0);
}

TEST(DemoRMAClientes, MismaSemillaMismasRMAsYOtraSemillaOtras)
{
    RMA_EXIGIR_BASE_DATOS();
    MensajesGuion mensajes;
    QStringList primera, segunda, otra;
    // Ten RMAs tell as much as twenty-five, in less time.
    {
        // Seed 5 twice, then seed 6, each on its own fresh copy. Each DemoConRMAs lives in its own
        // block, so one copy is released before the next is built.
        DemoConRMAs d(5, 10);
        primera = d.foto();
    }
    {
        DemoConRMAs d(5, 10);
        segunda = d.foto();
    }
    {
        DemoConRMAs d(6, 10);
        otra = d.foto();
    }
    // Two empty lists would compare equal, so the equality check would prove nothing.
    ASSERT_FALSE(primera.isEmpty());
    EXPECT_EQ(primera, segunda);
    EXPECT_NE(primera, otra);
}

// A handful of RMAs still shows every stage, whatever the seed drew.
TEST(DemoRMAClientes, PocasRMAsConTodasLasEtapasConCualquierSemilla)
{
    RMA_EXIGIR_BASE_DATOS();
    MensajesGuion mensajes;
    // Four seeds with 5 RMAs each; every seed must produce at least one line in each of the four
    // stages.
    for (quint64 semilla : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(semilla);
        BaseDatosPrueba bd(plantillaDemoModulo());
        OpcionesRMAClientesDemo o = opciones(semilla);
        o.cuantas = 5;
        EXPECT_EQ(crearRMAClientesDemo(bd.parametros(), o).cabeceras, 5);
        // Each IIF sum counts one stage. The first excludes 'N' lines by requiring state 'P', so
        // it matches the third test's sinRecibir.
        const auto etapas = Sentencia::ejecutarUna(
            bd.transaccion(),
            "SELECT SUM(IIF(PENDIENTERECEPCION = 0 AND ESTADOARTICULO = 'P', 1, 0)), "
            "SUM(IIF(PENDIENTERECEPCION = 1 AND SOLUCIONADO = 0, 1, 0)), "
            "SUM(IIF(SOLUCIONADO = 1, 1, 0)), SUM(IIF(ESTADOARTICULO = 'N', 1, 0)) "
            u"FROM LINEASRMACLIENTES"_s);
        bd.transaccion().commit();
        // One row of four sums is expected.
        ASSERT_EQ(etapas.size(), 4);
        EXPECT_GE(etapas[0].toInt(), 1) << "sin recibir";
        EXPECT_GE(etapas[1].toInt(), 1) << "recibida sin solución";
        EXPECT_GE(etapas[2].toInt(), 1) << "solucionada";
        EXPECT_GE(etapas[3].toInt(), 1) << "no recepcionada";
    }
}

// crear_base_demo's whole build: the suite's data, then the module's tables and the RMAs on
// the same new file; a failure in that last part leaves no file, like any other.
TEST(DemoRMAClientes, CrearLaDemoConElModuloYSusRMAsONada)
{
    RMA_EXIGIR_BASE_DATOS();
    // The build of the suite's data over the wire takes a long while and adds nothing here: the
    // RMAs themselves are written through a server by the other tests.
    if (modoServidor()) GTEST_SKIP() << "la construcción completa se prueba con el motor embebido";
    MensajesGuion mensajes;
    OpcionesDemo o;
    o.fechaReferencia = kReferencia;
    {
        const QString ruta = carpetaPruebas() + u"/demo_con_rmas.fdb"_s;
        QStringList progreso;
        ConstructorDemo c(o);
        // The completion step receives the new file's connection parameters. It adds the module
        // and the RMAs there and records each progress line it reports.
        c.alCompletar([&](const ParametrosConexion &p) {
            completarDemoModulo(p, opciones(), carpetaPruebas(),
                                [&](const QString &linea) { progreso << linea; });
        });
        c.crear(parametrosPara(ruta), ruta);
        // Exactly two progress lines: the module's tables first, then the RMA count.
        EXPECT_EQ(progreso, QStringList({u"Tablas del módulo RMA creadas."_s,
                                         u"RMAs de clientes de demostración: 25"_s}));
        // A separate connection to the finished file confirms that the 25 headers were written
        // into it.
        Conexion conexion;
        conexion.conectar(parametrosPara(ruta));
        Transaccion t(conexion);
        EXPECT_EQ(Sentencia::ejecutarUna(t, u"SELECT COUNT(*) FROM CABECERARMACLIENTES"_s).value(0).toInt(),
                  kRMAs);
        t.commit();
    }
    {
        const QString ruta = carpetaPruebas() + u"/demo_rmas_fallidas.fdb"_s;
        ConstructorDemo c(o);
        c.alCompletar([&](const ParametrosConexion &p) {
            // Throws only on the RMA progress line, after the tables line has arrived. crear must
            // let the error through and leave no file at the path.
            completarDemoModulo(p, opciones(), carpetaPruebas(), [](const QString &linea) {
                if (linea.startsWith(u"RMAs"_s)) throw ErrorDemo(u"cancelada"_s);
            });
        });
        EXPECT_THROW(c.crear(parametrosPara(ruta), ruta), ErrorDemo);
        EXPECT_FALSE(QFile::exists(ruta));
    }
}

TEST(DemoRMAClientes, OpcionSinRmaDeLaLineaDeOrdenes)
{
    // RMAs are on by default. --sin-rma turns them off whether it comes before or after the path,
    // and the other options are still parsed.
    EXPECT_TRUE(analizarArgumentosDemo({u"/tmp/d.fdb"_s}).rmaClientes);
    const ArgumentosDemo a = analizarArgumentosDemo({u"--sin-rma"_s, u"--escala"_s, u"2"_s, u"/tmp/d.fdb"_s});
    EXPECT_FALSE(a.rmaClientes);
    EXPECT_EQ(a.opciones.escala, 2);
    EXPECT_EQ(a.conexion.baseDatos, u"/tmp/d.fdb"_s);
    EXPECT_FALSE(analizarArgumentosDemo({u"/tmp/d.fdb"_s, u"--sin-rma"_s}).rmaClientes);
    EXPECT_TRUE(textoUsoDemo().contains(u"--sin-rma"_s));
}

} // namespace
