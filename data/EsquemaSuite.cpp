/*
 * Builds the suite's database from two SQL scripts compiled into the program as resources.
 * crearEsquemaSuite runs the schema script and then the procedures script on one transaction;
 * crearBaseDatosSuite creates the file, runs both, commits, and on any failure disconnects and
 * removes the new file before rethrowing.
 */
#include "data/EsquemaSuite.h"

#include "data/Conexion.h"
#include "data/ErrorBaseDatos.h"
#include "data/ErrorDataSet.h"
#include "data/ScriptSql.h"
#include "data/Transaccion.h"

#include <QFile>
#include <QFileInfo>

namespace rma {

namespace {

QString leerRecurso(const QString &ruta)
{
    QFile f(ruta);
    // A script missing from the resources is a program error, not a database one.
    if (!f.open(QIODevice::ReadOnly))
        throw ErrorDataSet(QStringLiteral("No se encuentra el script interno %1.").arg(ruta));
    // The scripts are plain ASCII; accented letters are built inside the SQL.
    return QString::fromLatin1(f.readAll());
}

} // namespace

QString scriptEsquemaSuite()
{
    return leerRecurso(QStringLiteral(":/esquema/suite.sql"));
}

QString scriptProcedimientosSuite()
{
    return leerRecurso(QStringLiteral(":/esquema/procedimientos_suite.sql"));
}

void crearEsquemaSuite(Transaccion &transaccion)
{
    ejecutarScript(transaccion, scriptEsquemaSuite(), QStringLiteral("suite.sql"));
    ejecutarScript(transaccion, scriptProcedimientosSuite(),
                   QStringLiteral("procedimientos_suite.sql"));
}

void crearBaseDatosSuite(const ParametrosConexion &parametros, const QString &rutaLocal)
{
    // An empty rutaLocal skips this check and the cleanup below.
    if (!rutaLocal.isEmpty() && QFileInfo::exists(rutaLocal))
        throw ErrorBaseDatos(
            TipoErrorBaseDatos::Conexion,
            QStringLiteral("Ya existe el fichero %1: no se sobrescribe.").arg(rutaLocal));
    Conexion c;
    c.crearBaseDatos(parametros);
    // The transaction lives inside the try, so it is gone before the connection is closed in the
    // handler.
    try {
        Transaccion t(c);
        crearEsquemaSuite(t);
        t.commit();
    } catch (...) {
        // The connection is closed before the half-built file is removed, then the original error
        // goes on to the caller.
        c.desconectar();
        if (!rutaLocal.isEmpty()) QFile::remove(rutaLocal);
        throw;
    }
}

} // namespace rma
