/*
 * Provides start-up test helpers: fixed ids for the test context, a version block, and a database
 * template seeded with the rows a working context needs. It also provides a temporary executable
 * folder that redirects the settings file and empties the start-up hooks, the suite's command
 * line, and a shell script plus a poll that capture how a launched program was called. The
 * constants must match the template rows: company 3 in group 2 with currency 5, and user 7. A
 * CarpetaPrivada must live for the whole test, because its destructor puts back the defaults that
 * other tests expect.
 */
#pragma once

// What the start-up tests share: a suite database with the few rows a working context needs,
// a private executable folder and settings file, the version block, and the command line the
// suite would pass for that database.

#include "BaseDatosPrueba.h"
#include "MensajesGuion.h"
#include "app/InfoVersion.h"
#include "contexto/ConfiguracionSuite.h"
#include "contexto/TDatos.h"
#include "data/EsquemaSuite.h"
#include "data/Sentencia.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

namespace rma::pruebas {

// This name has accented letters. The template binds it as a parameter instead of writing it into
// the SQL text.
inline const QString kEmpresaPrueba = QStringLiteral("Electrónica Núñez");
// These ids must equal those inserted by plantillaContexto, or the command line from
// argumentosSuite points at rows that do not exist.
constexpr int kIdEmpresaPrueba = 3;
constexpr int kIdGrupoPrueba = 2;
constexpr int kIdUsuarioPrueba = 7;
constexpr int kIdMonedaPrueba = 5;

inline BloqueVersion bloqueVersionPrueba()
{
    // These are the strings that registrarBloqueVersion makes current while a CarpetaPrivada
    // lives.
    BloqueVersion b;
    b.elementos.insert(QStringLiteral("FileDescription"), QStringLiteral("Módulo RMA"));
    b.elementos.insert(QStringLiteral("FileVersion"), QStringLiteral("1.2.3"));
    b.elementos.insert(QStringLiteral("Comments"), QStringLiteral("Pruebas"));
    b.elementos.insert(QStringLiteral("CompanyName"), QStringLiteral("Brivanto"));
    b.elementos.insert(QStringLiteral("LegalCopyright"), QStringLiteral("© Brivanto"));
    return b;
}

// The suite's template with a group (currency 5), two companies, a user, warehouses and series.
inline QString plantillaContexto()
{
    // The filler creates the schema and then inserts the rows. Warehouse 3 belongs to group 9 and
    // series 20 to company 4, so they show whether reads really filter by group 2 and company 3.
    return plantilla(QStringLiteral("contexto_arranque"), [](Conexion &, Transaccion &t) {
        crearEsquemaSuite(t);
        const QStringList sql = {
            QStringLiteral("INSERT INTO MONEDAS (IDMONEDAS, CODIGO, NOMBRE, SIMBOLO, DECIMALESVISUALIZAR) "
                           "VALUES (5, 'EUR', 'Euro', 'E', 2)"),
            QStringLiteral("INSERT INTO GRUPOSEMPRESAS (IDGRUPOSEMPRESAS, CODIGO, NOMBRE, FECHAALTAGRUPO, "
                           "MONEDABASE) VALUES (2, 'G2', 'Grupo de pruebas', '2020-01-01', 5)"),
            QStringLiteral("INSERT INTO EMPRESAS (IDEMPRESAS, CODIGO, NOMBRE, GRUPOEMPRESAS, MONEDABASE) "
                           "VALUES (3, 'E3', :NOMBRE, 2, 5)"),
            QStringLiteral("INSERT INTO EMPRESAS (IDEMPRESAS, CODIGO, NOMBRE, GRUPOEMPRESAS, MONEDABASE) "
                           "VALUES (4, 'E4', 'Delegación Norte', 2, 5)"),
            QStringLiteral("INSERT INTO USUARIOS (IDUSUARIOS, USUARIO, VISIBLE, GRUPOUSUARIOS) "
                           "VALUES (7, 'PRUEBAS', 1, 1)"),
            QStringLiteral("INSERT INTO ALMACENES (IDALMACENES, CODIGO, NOMBRE, GRUPOEMPRESAS) "
                           "VALUES (1, 'CEN', 'Central', 2)"),
            QStringLiteral("INSERT INTO ALMACENES (IDALMACENES, CODIGO, NOMBRE, GRUPOEMPRESAS) "
                           "VALUES (2, 'SAT', 'Servicio técnico', 2)"),
            QStringLiteral("INSERT INTO ALMACENES (IDALMACENES, CODIGO, NOMBRE, GRUPOEMPRESAS) "
                           "VALUES (3, 'OTR', 'De otro grupo', 9)"),
            QStringLiteral("INSERT INTO SERIESDOCUMENTOS (IDSERIESDOCUMENTOS, EMPRESA, CODIGO, NOMBRE, RMACLIENTE) "
                           "VALUES (10, 3, 'A', 'Serie A', 0)"),
            QStringLiteral("INSERT INTO SERIESDOCUMENTOS (IDSERIESDOCUMENTOS, EMPRESA, CODIGO, NOMBRE, RMACLIENTE) "
                           "VALUES (11, 3, 'AB', 'Abonos', NULL)"),
            QStringLiteral("INSERT INTO SERIESDOCUMENTOS (IDSERIESDOCUMENTOS, EMPRESA, CODIGO, NOMBRE, RMACLIENTE) "
                           "VALUES (20, 4, 'N', 'Serie Norte', 0)"),
            QStringLiteral("INSERT INTO BDNV (OBJID, VERSION, NAME) VALUES (1, 100, 'Suite 2012')"),
            QStringLiteral("INSERT INTO BDNV (OBJID, VERSION, NAME) VALUES (2, 200, 'Suite 2019')"),
        };
        // Each statement is prepared on its own. Only the company 3 insert has :NOMBRE, and that
        // parameter takes kEmpresaPrueba.
        for (const QString &s : sql) {
            Sentencia st(t);
            st.preparar(s);
            if (st.tieneParametro(QStringLiteral("NOMBRE")))
                st.fijar(QStringLiteral("NOMBRE"), kEmpresaPrueba);
            st.ejecutar();
        }
        // Commits the rows while keeping the transaction open for whatever the caller does next.
        t.commitRetaining();
    });
}

// A private executable folder and settings file for the test's life. The start-up hooks are
// empty while it lives: what another test plugged in (and may have destroyed) is not run.
class CarpetaPrivada
{
public:
    // Static, so the constructor and the destructor empty the same four hooks.
    static void vaciarGanchos()
    {
        TDatos::actualizarBD = nullptr;
        TDatos::leerPreferencias = nullptr;
        TDatos::comprobarFilaPermisos = nullptr;
        TDatos::permisoLectura = nullptr;
    }
    CarpetaPrivada()
    {
        // The hooks are emptied before anything else, so nothing plugged in by an earlier test
        // runs against this folder.
        vaciarGanchos();
        redirigirCarpetaEjecutable(m_dir.path());
        // RMA_REGISTRO sends the settings file into the temporary folder as registro.ini.
        qputenv("RMA_REGISTRO", (m_dir.path() + QStringLiteral("/registro.ini")).toLocal8Bit());
        registrarBloqueVersion(bloqueVersionPrueba());
    }
    ~CarpetaPrivada()
    {
        // An empty path undoes the redirection. This runs before the member m_dir is destroyed, so
        // the folder is never left redirected to a deleted path.
        redirigirCarpetaEjecutable({});
        qunsetenv("RMA_REGISTRO");
        olvidarBloqueVersion();
        vaciarGanchos();
    }
    QString ruta() const { return m_dir.path(); }
    QString fichero(const QString &nombre) const { return m_dir.filePath(nombre); }

private:
    // Deleted together with its contents when the object is destroyed.
    QTemporaryDir m_dir;
};

// The eight parameters as the suite passes them for the test database.
inline QStringList argumentosSuite(const BaseDatosPrueba &bd, const QString &claveAdministrador = {})
{
    const ParametrosConexion p = bd.parametros();
    // The order is company, group, database, user id, database user, password, a fixed seventh
    // value, and the administrator password, which is empty unless given. The list starts "3",
    // "2", … and its fourth entry is "7".
    return {QString::number(kIdEmpresaPrueba), QString::number(kIdGrupoPrueba), p.baseDatos,
            QString::number(kIdUsuarioPrueba), p.usuario, p.clave, QStringLiteral("VALOR7"),
            claveAdministrador};
}

// A stand-in for a program of the suite: it records its working folder and its arguments
// (NUL-separated, so empty ones show) next to itself.
inline QString programaQueAnota(const CarpetaPrivada &carpeta, const QString &nombre)
{
    const QString ruta = carpeta.fichero(nombre);
    QFile f(ruta);
    f.open(QIODevice::WriteOnly);
    // The script writes its working folder as the first line of $0.tmp and then each argument
    // followed by a NUL byte. It then renames the file to .anotado, so a reader never sees a
    // half-written file.
    f.write("#!/bin/sh\n"
            "pwd > \"$0.tmp\"\n"
            "for a in \"$@\"; do printf '%s\\0' \"$a\"; done >> \"$0.tmp\"\n"
            "mv \"$0.tmp\" \"$0.anotado\"\n");
    f.close();
    // Owner read, write and execute, so the file can be launched as a program.
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return ruta;
}

struct Anotacion
{
    QString carpeta;
    QStringList argumentos;
    bool llego = false;
};

inline Anotacion esperarAnotacion(const QString &programa)
{
    QElapsedTimer reloj;
    reloj.start();
    QFile f(programa + QStringLiteral(".anotado"));
    // Checks every 20 ms for at most 10 s. On timeout the open below fails and llego stays false.
    while (!f.exists() && reloj.elapsed() < 10000)
        QThread::msleep(20);
    Anotacion a;
    if (!f.open(QIODevice::ReadOnly))
        return a;
    const QByteArray datos = f.readAll();
    // The first line is the working folder, and everything after its newline is the arguments.
    const int salto = static_cast<int>(datos.indexOf('\n'));
    a.carpeta = QString::fromUtf8(datos.left(salto));
    QByteArray resto = datos.mid(salto + 1);
    // Dropping only the final NUL keeps empty arguments. For example, "a\0\0" becomes "a\0", which
    // splits into "a" and "", so the empty second argument survives.
    if (resto.endsWith('\0'))
        resto.chop(1);
    for (const QByteArray &arg : resto.split('\0'))
        a.argumentos.append(QString::fromUtf8(arg));
    // With no arguments nothing follows the newline, and split would still give one empty entry,
    // so the list is cleared.
    if (datos.size() == salto + 1)
        a.argumentos.clear();
    a.llego = true;
    return a;
}

} // namespace rma::pruebas
