/*
 * Tests the database upgrade in two layers. The first layer checks the fixed table of steps from
 * pasosActualizacion: each step's number, version, name and log file name, and the exact text of
 * chosen statements. The second layer runs ActualizacionBD on a fresh copy of the suite template.
 * It then checks the per-step results (fallos, ejecutado, rutaRegistro, errorRegistro), the BDNV
 * rows, the system catalogue and the Actualizacion_RMA_N.log files left in a folder. Every helper
 * that reads through bd.transaccion() commits straight after, so no transaction of the test is
 * open when the next upgrade alters the schema on its own attachment.
 */
#include "BaseDatosPrueba.h"
#include "app/ActualizacionBD.h"
#include "data/ErrorBaseDatos.h"
#include "data/Sentencia.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace rma;
using namespace rma::pruebas;

namespace {

// The upgrade as start-up runs it: a second attachment of its own as SYSDBA, made by the
// upgrade itself from the parameters.
ResultadoActualizacion actualizar(BaseDatosPrueba &bd, const QString &carpeta)
{
    // The test's transaction is ended here, so any schema changes or reads the test made through
    // it are closed before a second attachment alters the same tables.
    bd.transaccion().commit();
    // Left unconnected on purpose: this three-argument constructor receives the parameters and
    // does the connecting. The two-argument form used in ActualizacionBDDevuelveTextoYSentencia
    // takes an already connected Conexion instead.
    Conexion conexion;
    ActualizacionBD actualizacion(conexion, bd.parametros(), carpeta);
    return actualizacion.ActualizarBD();
}

// The pattern matches every step's ficheroRegistro(), and sorting by name lets tests compare the
// exact list. An empty list means no step wrote a log.
QStringList ficherosRegistro(const QString &carpeta)
{
    return QDir(carpeta).entryList({QStringLiteral("Actualizacion_RMA_*.log")}, QDir::Files,
                                   QDir::Name);
}

// A file that cannot be opened reads as an empty string, so a missing log and an empty one look
// the same to the caller.
QString leer(const QString &ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// Takes the first column of the query's single row as an int, then commits so the read holds no
// transaction open.
int contar(BaseDatosPrueba &bd, const QString &sql)
{
    const int n = Sentencia::ejecutarUna(bd.transaccion(), sql).value(0).toInt();
    bd.transaccion().commit();
    return n;
}

// TRIM strips the padding of the catalogue's fixed-width name, so the result compares directly
// with a domain name such as "TBVMEMO32K".
QString dominioDe(BaseDatosPrueba &bd, const QString &tabla, const QString &columna)
{
    const QString d = Sentencia::ejecutarUna(
                          bd.transaccion(),
                          QStringLiteral("SELECT TRIM(RDB$FIELD_SOURCE) FROM RDB$RELATION_FIELDS "
                                         "WHERE RDB$RELATION_NAME = :T AND RDB$FIELD_NAME = :C"),
                          {{QStringLiteral("T"), tabla}, {QStringLiteral("C"), columna}})
                          .value(0)
                          .toString();
    bd.transaccion().commit();
    return d;
}

} // namespace

// ----------------------------------------------------------------------------- the table

TEST(PasosActualizacion, VersionesNombresYNumeroDeSentencias)
{
    // One row per step, in the order pasosActualizacion returns them; sentencias counts every
    // statement of the step, the registering INSERT included.
    struct Esperado
    {
        int version;
        const char *nombre;
        int sentencias;
    };
    const Esperado esperados[] = {
        {127170, "Actualizacion RMA 2012", 9}, {13212, "Act. RMA Febrero 2013", 6},
        {131126, "Act. RMA NOV 2013", 5},      {1411115, "Act. RMA ENE 2014", 2},
        {1432123, "Act. Bis. RMA FEB 2014", 7}, {1432128, "Act. RMA OCT 2019", 27},
        {1432129, "Permisos RMA DIC 2026", 5}, {1432130, "Plantillas RMA DIC 2026", 1},
        {1432131, "Indices RMA DIC 2026", 3},
    };
    const auto &pasos = pasosActualizacion();
    // ASSERT rather than EXPECT, because the loop below indexes nine entries and would run past a
    // shorter table.
    ASSERT_EQ(pasos.size(), 9);
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        // A step's number is its position in the table, and the log name is built from it, e.g.
        // step 3 writes Actualizacion_RMA_3.log.
        EXPECT_EQ(pasos[i].numero, i);
        EXPECT_EQ(pasos[i].version, esperados[i].version);
        EXPECT_EQ(pasos[i].nombre, QString::fromUtf8(esperados[i].nombre));
        EXPECT_EQ(pasos[i].ficheroRegistro(), QStringLiteral("Actualizacion_RMA_%1.log").arg(i));
        const QStringList s = pasos[i].sentencias();
        EXPECT_EQ(s.size(), esperados[i].sentencias);
        // The registering statement is always the last one, so it runs only after every other
        // statement of its step has been tried.
        EXPECT_EQ(s.last(), pasos[i].sentenciaRegistro());
        // The version number must appear in the INSERT text, e.g. 1432128 for step 5, as shown in
        // full at the end of the next test.
        EXPECT_TRUE(s.last().contains(QString::number(esperados[i].version)));
    }
}

// These texts are what a failure log repeats after the engine's message, so they are pinned
// literally rather than only counted.
TEST(PasosActualizacion, TextosQueLosRegistrosMuestran)
{
    const auto &pasos = pasosActualizacion();
    const QStringList p0 = pasos[0].sentencias();
    EXPECT_EQ(p0[0], QStringLiteral(
                         "ALTER TABLE LINEASRMACLIENTES ADD ACTUALIZARWEBSN TBVLOGICO DEFAULT 0 NOT NULL;"));
    EXPECT_EQ(p0[3], QStringLiteral("CREATE DOMAIN TBVESTADO1 AS CHAR(1);"));
    EXPECT_TRUE(p0[5].startsWith(QStringLiteral("CREATE TABLE PERMISOS_USUARIOS_RMA (")));
    EXPECT_EQ(p0[7], QStringLiteral("GRANT ALL ON PERMISOS_USUARIOS_RMA TO PUBLIC;"));

    const QStringList p1 = pasos[1].sentencias();
    // Step 1 drops the trigger and then recreates it with CREATE OR ALTER, in that order.
    EXPECT_EQ(p1[3], QStringLiteral("DROP TRIGGER TRLINEASRMACLIENTES1;"));
    EXPECT_TRUE(p1[4].startsWith(
        QStringLiteral("CREATE OR ALTER TRIGGER TRLINEASRMACLIENTES1 FOR LINEASRMACLIENTES")));

    const QStringList p4 = pasos[4].sentencias();
    EXPECT_TRUE(p4[0].startsWith(QStringLiteral("CREATE OR ALTER PROCEDURE PRINSERTARLINEARMACLIENTE (")));
    EXPECT_TRUE(p4[1].startsWith(QStringLiteral("CREATE OR ALTER PROCEDURE PRINSERTARRMACLIENTE (")));
    // Written that way in the suite's databases.
    EXPECT_EQ(p4[4], QStringLiteral("ALTER TABLE AUXCLIENTES ADD NOMBREPROVEEDOR TBVNOMBRECLIENTE"));

    const QStringList p5 = pasos[5].sentencias();
    EXPECT_TRUE(p5[20].startsWith(
        QStringLiteral("CREATE OR ALTER TRIGGER LINEASRMACLIENTES_BI0 FOR LINEASRMACLIENTES")));
    EXPECT_TRUE(p5[21].startsWith(QStringLiteral("CREATE OR ALTER PROCEDURE PRINSERTARMOVENTRADARMAPRO (")));
    EXPECT_TRUE(p5[22].startsWith(QStringLiteral("CREATE PROCEDURE PRRMACLIENTEPESOALBARAN_AUX (")));
    // Statements 23 to 25 of step 5 retarget three columns to TBVMEMO32K by writing the catalogue
    // directly; ColumnasEstrechasDelPaso5SeAmplian covers what happens when the engine refuses
    // them.
    EXPECT_EQ(p5[23], QStringLiteral(
                          "UPDATE RDB$RELATION_FIELDS SET RDB$FIELD_SOURCE = 'TBVMEMO32K' WHERE "
                          "(RDB$FIELD_NAME = 'DETALLEREPARACION') AND (RDB$RELATION_NAME = "
                          "'LINEASRMACLIENTES')"));
    EXPECT_EQ(p5[24], QStringLiteral(
                          "UPDATE RDB$RELATION_FIELDS SET RDB$FIELD_SOURCE = 'TBVMEMO32K' WHERE "
                          "(RDB$FIELD_NAME = 'NOTAS') AND (RDB$RELATION_NAME = 'HISTORIAL_RMA')"));
    EXPECT_EQ(p5[25], QStringLiteral(
                          "UPDATE RDB$RELATION_FIELDS SET RDB$FIELD_SOURCE = 'TBVMEMO32K' WHERE "
                          "(RDB$FIELD_NAME = 'NOTASRMA') AND (RDB$RELATION_NAME = 'HISTORIAL_RMA')"));
    // The OBJID comes from the GENIDOBJID generator, and LASTUPDATE is the literal 'NOW', which
    // the engine resolves at insert time.
    EXPECT_EQ(pasos[5].sentenciaRegistro(),
              QStringLiteral("INSERT INTO BDNV (OBJID, VERSION, NAME, LASTUPDATE) VALUES "
                             "(GEN_ID(GENIDOBJID, 1), 1432128, 'Act. RMA OCT 2019', 'NOW');"));
}

// ----------------------------------------------------------------------------- on a database

TEST(ActualizacionBD, BaseNuevaLlegaALaUltimaVersionSinRegistro)
{
    RMA_EXIGIR_BASE_DATOS();
    // Each test works on its own database built from plantillaSuite(), so the schema changes below
    // never reach another test.
    BaseDatosPrueba bd(plantillaSuite());
    QTemporaryDir carpeta;
    const ResultadoActualizacion r = actualizar(bd, carpeta.path());

    // On a fresh suite database every one of the nine steps is pending and runs.
    EXPECT_EQ(r.pasosEjecutados(), 9);
    for (const auto &p : r.pasos)
        EXPECT_TRUE(p.fallos.isEmpty()) << p.numero << ": " << p.fallos.join(QStringLiteral("\n")).toStdString();
    // No failures means no log files at all, not even empty ones.
    EXPECT_TRUE(ficherosRegistro(carpeta.path()).isEmpty());

    // Every version registered once, by its number and with its name.
    for (const PasoActualizacion &paso : pasosActualizacion()) {
        // COUNT(*) being 1 proves each version was inserted exactly once. The MAX values read the
        // single row's name and its OBJID, which comes from the generator and must be positive.
        const auto fila = Sentencia::ejecutarUna(
            bd.transaccion(),
            QStringLiteral("SELECT COUNT(*), MAX(NAME), MAX(OBJID) FROM BDNV WHERE VERSION = :V"),
            {{QStringLiteral("V"), paso.version}});
        EXPECT_EQ(fila.value(0).toInt(), 1) << paso.version;
        EXPECT_EQ(fila.value(1).toString(), paso.nombre);
        EXPECT_GT(fila.value(2).toInt(), 0);
    }
    bd.transaccion().commit();

    // What the steps leave behind. Every user may run the module's procedures, not only the
    // administrator who created them.
    EXPECT_EQ(contar(bd, QStringLiteral(
                             "SELECT COUNT(*) FROM RDB$USER_PRIVILEGES WHERE RDB$USER = 'PUBLIC' "
                             "AND RDB$PRIVILEGE = 'X' AND RDB$RELATION_NAME IN "
                             "('PRINSERTARLINEARMACLIENTE', 'PRINSERTARRMACLIENTE', "
                             "'PRINSERTARMOVENTRADARMAPRO', 'PRRMACLIENTEPESOALBARAN_AUX')")),
              4);
    EXPECT_EQ(contar(bd, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS "
                                        "WHERE RDB$RELATION_NAME = 'PERMISOS_USUARIOS_RMA'")),
              1);
    EXPECT_EQ(contar(bd, QStringLiteral(
                             "SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME IN "
                             "('TRLINEASRMACLIENTES1', 'TRLINEASRMACLIENTES2', "
                             "'TRCABECERARMACLIENTES2', 'LINEASRMACLIENTES_BI0')")),
              4);
    EXPECT_EQ(contar(bd, QStringLiteral(
                             "SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME IN "
                             "('PRINSERTARLINEARMACLIENTE', 'PRINSERTARRMACLIENTE', "
                             "'PRINSERTARMOVENTRADARMAPRO', 'PRRMACLIENTEPESOALBARAN_AUX')")),
              4);
    // Eighteen columns with these two prefixes must exist on ALBARANESVENTA_AUX after all steps.
    EXPECT_EQ(contar(bd, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE "
                                        "RDB$RELATION_NAME = 'ALBARANESVENTA_AUX' AND "
                                        "(RDB$FIELD_NAME STARTING WITH 'DESTINATARIO_' OR "
                                        "RDB$FIELD_NAME STARTING WITH 'INTEGRACION_')")),
              18);
    // On the template the three memo columns end on the TBVMEMO32K domain, whichever way step 5
    // reached it.
    EXPECT_EQ(dominioDe(bd, QStringLiteral("LINEASRMACLIENTES"), QStringLiteral("DETALLEREPARACION")),
              QStringLiteral("TBVMEMO32K"));
    EXPECT_EQ(dominioDe(bd, QStringLiteral("HISTORIAL_RMA"), QStringLiteral("NOTAS")),
              QStringLiteral("TBVMEMO32K"));
}

TEST(ActualizacionBD, SegundaVezNoEjecutaNadaNiEscribeRegistro)
{
    RMA_EXIGIR_BASE_DATOS();
    BaseDatosPrueba bd(plantillaSuite());
    QTemporaryDir carpeta;
    actualizar(bd, carpeta.path());
    // This baseline is taken after a first full run, so the second run must add no rows to it.
    const int filas = contar(bd, QStringLiteral("SELECT COUNT(*) FROM BDNV"));

    const ResultadoActualizacion r = actualizar(bd, carpeta.path());
    // Every version is already in BDNV, so no step runs, none is re-registered, and no log is
    // written.
    EXPECT_EQ(r.pasosEjecutados(), 0);
    EXPECT_EQ(contar(bd, QStringLiteral("SELECT COUNT(*) FROM BDNV")), filas);
    EXPECT_TRUE(ficherosRegistro(carpeta.path()).isEmpty());
}

TEST(ActualizacionBD, LasVersionesSeComparanPorNumeroNoPorNombre)
{
    RMA_EXIGIR_BASE_DATOS();
    BaseDatosPrueba bd(plantillaSuite());
    // The six numbers under other names, and the names of the steps under other numbers.
    QStringList filas;
    // Explicit OBJIDs from 101 upwards keep these rows off the generator that the registering
    // statements use.
    int objid = 100;
    // Each step's version is stored under the name 'otro', which matches no step name.
    for (const PasoActualizacion &paso : pasosActualizacion()) {
        filas << QStringLiteral("INSERT INTO BDNV (OBJID, VERSION, NAME) VALUES (%1, %2, 'otro')")
                     .arg(++objid)
                     .arg(paso.version);
    }
    bd.ejecutar(filas);
    // A row carrying step 5's name under version 1, a number no step uses.
    bd.ejecutar({QStringLiteral("INSERT INTO BDNV (OBJID, VERSION, NAME) "
                                "VALUES (200, 1, 'Act. RMA OCT 2019')")});

    QTemporaryDir carpeta;
    const ResultadoActualizacion r = actualizar(bd, carpeta.path());
    // Zero steps ran: a version counts as done by its number alone, whatever name sits beside it.
    EXPECT_EQ(r.pasosEjecutados(), 0);
    EXPECT_TRUE(ficherosRegistro(carpeta.path()).isEmpty());
    // Nothing ran: the table of step 0 is not there.
    EXPECT_EQ(contar(bd, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS "
                                        "WHERE RDB$RELATION_NAME = 'PERMISOS_USUARIOS_RMA'")),
              0);
}

TEST(ActualizacionBD, ColumnasDelPaso0YaCreadasSeRegistranYElPasoSigue)
{
    RMA_EXIGIR_BASE_DATOS();
    BaseDatosPrueba bd(plantillaSuite());
    // The three columns step 0 adds first are created beforehand, with plain types instead of the
    // step's domains, so those three statements fail.
    bd.ejecutar({
        QStringLiteral("ALTER TABLE LINEASRMACLIENTES ADD ACTUALIZARWEBSN SMALLINT DEFAULT 0 NOT NULL"),
        QStringLiteral("ALTER TABLE LINEASRMACLIENTES ADD FECHAVENTACLIENTEFINAL TIMESTAMP"),
        QStringLiteral("ALTER TABLE CABECERARMACLIENTES ADD CLIENTEOCASIONALSN SMALLINT"),
    });
    QTemporaryDir carpeta;
    // An older log of step 0 is replaced; one of step 1 stays as it was.
    {
        QFile viejo(carpeta.filePath(QStringLiteral("Actualizacion_RMA_0.log")));
        ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
        viejo.write("registro anterior\r\n");
        QFile otro(carpeta.filePath(QStringLiteral("Actualizacion_RMA_1.log")));
        ASSERT_TRUE(otro.open(QIODevice::WriteOnly));
        otro.write("de otro arranque\r\n");
    }

    const ResultadoActualizacion r = actualizar(bd, carpeta.path());

    const QStringList paso0 = pasosActualizacion()[0].sentencias();
    // Exactly one failure for each pre-created column, in statement order.
    ASSERT_EQ(r.pasos[0].fallos.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // The engine's text, CR LF, the statement.
        const QStringList partes = r.pasos[0].fallos[i].split(QStringLiteral("\r\n"));
        ASSERT_GE(partes.size(), 2);
        EXPECT_FALSE(partes.first().trimmed().isEmpty());
        EXPECT_EQ(partes.last(), paso0[i]);
    }
    const QString registro = leer(carpeta.filePath(QStringLiteral("Actualizacion_RMA_0.log")));
    // The log holds exactly the failures joined by CR LF plus a final CR LF; the earlier content
    // is overwritten, not appended to.
    EXPECT_EQ(registro, r.pasos[0].fallos.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    EXPECT_FALSE(registro.contains(QStringLiteral("registro anterior")));
    // Statements of step 0 that succeeded leave no trace in the log.
    for (int i = 3; i < paso0.size(); ++i)
        EXPECT_FALSE(registro.contains(paso0[i])) << i;
    EXPECT_EQ(r.pasos[0].rutaRegistro, carpeta.filePath(QStringLiteral("Actualizacion_RMA_0.log")));

    // The rest of step 0 ran and the step is registered; later steps wrote nothing.
    EXPECT_EQ(contar(bd, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS "
                                        "WHERE RDB$RELATION_NAME = 'PERMISOS_USUARIOS_RMA'")),
              1);
    // Step 0 is registered even though three of its statements failed, since each failure is a
    // column that already exists.
    EXPECT_EQ(contar(bd, QStringLiteral("SELECT COUNT(*) FROM BDNV WHERE VERSION = 127170")), 1);
    // Step 1 had no failures, so its older log is neither rewritten nor removed.
    EXPECT_EQ(ficherosRegistro(carpeta.path()),
              (QStringList{QStringLiteral("Actualizacion_RMA_0.log"),
                           QStringLiteral("Actualizacion_RMA_1.log")}));
    EXPECT_EQ(leer(carpeta.filePath(QStringLiteral("Actualizacion_RMA_1.log"))),
              QStringLiteral("de otro arranque\r\n"));
    // The later steps ran cleanly on this database.
    for (int i = 1; i < 6; ++i)
        EXPECT_TRUE(r.pasos[i].fallos.isEmpty()) << i;
}

// The catalogue writes of step 5 are refused by the engine: the columns still narrow are widened
// with ALTER TABLE instead, and the step is registered.
TEST(ActualizacionBD, ColumnasEstrechasDelPaso5SeAmplian)
{
    RMA_EXIGIR_BASE_DATOS();
    BaseDatosPrueba bd(plantillaSuite());
    // Each column is dropped and re-added as VARCHAR(1024), leaving it off the memo domain and
    // narrower than it.
    bd.ejecutar({QStringLiteral("ALTER TABLE HISTORIAL_RMA DROP NOTAS"),
                 QStringLiteral("ALTER TABLE HISTORIAL_RMA ADD NOTAS VARCHAR(1024)"),
                 QStringLiteral("ALTER TABLE HISTORIAL_RMA DROP NOTASRMA"),
                 QStringLiteral("ALTER TABLE HISTORIAL_RMA ADD NOTASRMA VARCHAR(1024)"),
                 QStringLiteral("ALTER TABLE LINEASRMACLIENTES DROP DETALLEREPARACION"),
                 QStringLiteral("ALTER TABLE LINEASRMACLIENTES ADD DETALLEREPARACION VARCHAR(1024)")});
    QTemporaryDir carpeta;
    const ResultadoActualizacion r = actualizar(bd, carpeta.path());

    // No failures are reported, even though the catalogue writes were refused, because the
    // widening replaced them.
    EXPECT_TRUE(r.pasos[5].fallos.isEmpty()) << r.pasos[5].fallos.join(QStringLiteral("\n")).toStdString();
    EXPECT_TRUE(ficherosRegistro(carpeta.path()).isEmpty());
    for (const auto &[tabla, columna] : {std::pair{"HISTORIAL_RMA", "NOTAS"}, std::pair{"HISTORIAL_RMA", "NOTASRMA"},
                                         std::pair{"LINEASRMACLIENTES", "DETALLEREPARACION"}})
        EXPECT_EQ(dominioDe(bd, QString::fromLatin1(tabla), QString::fromLatin1(columna)),
                  QStringLiteral("TBVMEMO32K"))
            << columna;
    EXPECT_EQ(contar(bd, QStringLiteral("SELECT COUNT(*) FROM BDNV WHERE VERSION = 1432128")), 1);
    // A text longer than the old width is kept whole.
    bd.ejecutar({QStringLiteral("INSERT INTO HISTORIAL_RMA (IDHISTORIAL_RMA, NOTAS) VALUES (-1, '%1')")
                     .arg(QString(5000, QLatin1Char('x')))});
    EXPECT_EQ(contar(bd, QStringLiteral("SELECT CHAR_LENGTH(NOTAS) FROM HISTORIAL_RMA WHERE IDHISTORIAL_RMA = -1")), 5000);
}

// A column that cannot be widened (a text blob cannot become VARCHAR) is a failure in the log and
// leaves the step unregistered: the next start runs it again, and once the column can take the
// domain the step is done.
TEST(ActualizacionBD, ColumnaSinAmpliarDejaElPaso5ParaElProximoArranque)
{
    RMA_EXIGIR_BASE_DATOS();
    BaseDatosPrueba bd(plantillaSuite());
    // NOTAS becomes a text blob, which the widening cannot turn into the memo domain.
    bd.ejecutar({QStringLiteral("ALTER TABLE HISTORIAL_RMA DROP NOTAS"),
                 QStringLiteral("ALTER TABLE HISTORIAL_RMA ADD NOTAS BLOB SUB_TYPE TEXT")});
    QTemporaryDir carpeta;
    ResultadoActualizacion r = actualizar(bd, carpeta.path());

    const QStringList paso5 = pasosActualizacion()[5].sentencias();
    // Two entries: the failure for NOTAS, then the sentence saying the step stays unregistered.
    ASSERT_EQ(r.pasos[5].fallos.size(), 2) << r.pasos[5].fallos.join(QStringLiteral("\n")).toStdString();
    // Statement 24 is the catalogue write for HISTORIAL_RMA.NOTAS, and the failure text ends with
    // it after CR LF.
    EXPECT_TRUE(r.pasos[5].fallos[0].endsWith(QStringLiteral("\r\n") + paso5[24]));
    EXPECT_EQ(r.pasos[5].fallos[1], QStringLiteral("El paso no se registra: se repetirá en el próximo arranque."));
    // Only step 5 failed, so only its log exists.
    EXPECT_EQ(ficherosRegistro(carpeta.path()), QStringList{QStringLiteral("Actualizacion_RMA_5.log")});
    EXPECT_EQ(contar(bd, QStringLiteral("SELECT COUNT(*) FROM BDNV WHERE VERSION = 1432128")), 0);

    // Every other step is registered, so on this second start only step 5 runs again, and it still
    // cannot register.
    r = actualizar(bd, carpeta.path());
    EXPECT_EQ(r.pasosEjecutados(), 1);
    EXPECT_TRUE(r.pasos[5].ejecutado);
    EXPECT_EQ(contar(bd, QStringLiteral("SELECT COUNT(*) FROM BDNV WHERE VERSION = 1432128")), 0);

    // With NOTAS back to VARCHAR, the third start can widen it, and step 5 registers.
    bd.ejecutar({QStringLiteral("ALTER TABLE HISTORIAL_RMA DROP NOTAS"),
                 QStringLiteral("ALTER TABLE HISTORIAL_RMA ADD NOTAS VARCHAR(1024)")});
    r = actualizar(bd, carpeta.path());
    EXPECT_TRUE(r.pasos[5].ejecutado);
    EXPECT_EQ(dominioDe(bd, QStringLiteral("HISTORIAL_RMA"), QStringLiteral("NOTAS")), QStringLiteral("TBVMEMO32K"));
    EXPECT_EQ(contar(bd, QStringLiteral("SELECT COUNT(*) FROM BDNV WHERE VERSION = 1432128")), 1);
}

// Actualizacion_BD runs one statement on an already connected attachment. It returns an empty
// string on success, or the engine's text, CR LF and the statement on failure.
TEST(ActualizacionBD, ActualizacionBDDevuelveTextoYSentencia)
{
    RMA_EXIGIR_BASE_DATOS();
    BaseDatosPrueba bd(plantillaSuite());
    bd.transaccion().commit();
    Conexion conexion;
    conexion.conectar(bd.parametros());
    ActualizacionBD a(conexion, QDir::tempPath());

    // The first CREATE DOMAIN succeeds, so the identical one below fails because the domain now
    // exists.
    EXPECT_EQ(a.Actualizacion_BD(QStringLiteral("CREATE DOMAIN TBVPRUEBA AS INTEGER;")), QString());
    const QString sql = QStringLiteral("CREATE DOMAIN TBVPRUEBA AS INTEGER;");
    const QString fallo = a.Actualizacion_BD(sql);
    EXPECT_TRUE(fallo.endsWith(QStringLiteral("\r\n") + sql));
    // The engine's message names the domain that already exists.
    EXPECT_TRUE(fallo.contains(QStringLiteral("TBVPRUEBA")));
    // The failure left the attachment usable.
    EXPECT_EQ(a.Actualizacion_BD(QStringLiteral("CREATE DOMAIN TBVPRUEBA2 AS INTEGER")), QString());
}

TEST(ActualizacionBD, SinCarpetaParaElRegistroLaActualizacionSigue)
{
    RMA_EXIGIR_BASE_DATOS();
    BaseDatosPrueba bd(plantillaSuite());
    // Pre-adding MOVSALIDA4 makes exactly one statement of step 1 fail, which forces a log to be
    // written.
    bd.ejecutar({QStringLiteral("ALTER TABLE LINEASRMACLIENTES ADD MOVSALIDA4 INTEGER")});
    const QString carpeta = carpetaPruebas() + QStringLiteral("/no_existe/ni_esta");
    const ResultadoActualizacion r = actualizar(bd, carpeta);
    ASSERT_EQ(r.pasos[1].fallos.size(), 1);
    // The log could not be written: rutaRegistro stays empty and errorRegistro carries the reason
    // instead.
    EXPECT_TRUE(r.pasos[1].rutaRegistro.isEmpty());
    EXPECT_FALSE(r.pasos[1].errorRegistro.isEmpty());
    // All nine versions are still registered; a log that cannot be written does not stop or
    // unregister any step.
    EXPECT_EQ(contar(bd, QStringLiteral("SELECT COUNT(*) FROM BDNV")), 9);
}

TEST(ActualizacionBD, SinConexionPosibleElErrorLlegaAlArranque)
{
    RMA_EXIGIR_BASE_DATOS();
    Conexion conexion;
    // No database file exists at this path, so the upgrade's own attachment cannot be made.
    ParametrosConexion p = parametrosPara(carpetaPruebas() + QStringLiteral("/no_existe.fdb"));
    ActualizacionBD a(conexion, p, carpetaPruebas());
    // A connection failure is thrown out of ActualizarBD rather than reported in the per-step
    // fallos.
    EXPECT_THROW(a.ActualizarBD(), ErrorBaseDatos);
}

// A suite database in use: the new required columns take their default on the rows there.
TEST(ActualizacionBD, LasFilasExistentesTomanLosValoresPorDefecto)
{
    RMA_EXIGIR_BASE_DATOS();
    BaseDatosPrueba bd(plantillaSuite());
    // One header row and one line row exist before the upgrade adds its NOT NULL columns.
    bd.ejecutar({QStringLiteral("INSERT INTO CABECERARMACLIENTES (IDCABRMA, FECHAALTA, EMPRESA, CLIENTE, "
                                "FECHALIMITE) VALUES (1, CURRENT_TIMESTAMP, 1, 1, CURRENT_TIMESTAMP)"),
                 QStringLiteral("INSERT INTO LINEASRMACLIENTES (IDLINRMA, CABRMA, LINEA, ARTICULOENTRADA) "
                                "VALUES (1, 1, 1, 1)")});
    QTemporaryDir carpeta;
    const ResultadoActualizacion r = actualizar(bd, carpeta.path());
    for (const auto &p : r.pasos)
        EXPECT_TRUE(p.fallos.isEmpty()) << p.numero;
    const auto fila = Sentencia::ejecutarUna(
        bd.transaccion(), QStringLiteral("SELECT ACTUALIZARWEBSN, GENERADOMOVALMACENENTRADA "
                                         "FROM LINEASRMACLIENTES WHERE IDLINRMA = 1"));
    // The existing row reads 0 and not null in both new columns, so the defaults were applied to
    // it and it was not left empty.
    EXPECT_EQ(fila.value(0).toInt(), 0);
    EXPECT_FALSE(fila.value(0).isNull());
    EXPECT_EQ(fila.value(1).toInt(), 0);
    EXPECT_FALSE(fila.value(1).isNull());
}
