/*
 * Brings a database up to the module's schema by running a fixed list of numbered steps. Each step
 * is a SQL script compiled into the program's resources, plus, for some steps, statements with
 * bound values, and finally an INSERT that records the step's version in BDNV. ActualizarBD reads
 * the registered versions once and skips every step whose version is among them. It hands each
 * remaining statement to Actualizacion_BD, which runs it in its own transaction on the class's
 * transaction object. A refused catalogue write that changes a column's domain is checked, and if
 * needed replaced by an ALTER TABLE, before it counts as a failure; a step's failures go to that
 * step's log file.
 */
#include "app/ActualizacionBD.h"

#include "data/ErrorBaseDatos.h"
#include "data/ErrorDataSet.h"
#include "data/ScriptSql.h"
#include "data/Sentencia.h"
#include "informes/PlantillasEstandar.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

#include <optional>

namespace rma {

namespace {

// Ends each line of a step's log, and separates the engine's text from the statement inside a
// failure text.
const QString kFinLinea = QStringLiteral("\r\n");

QString leerScriptPaso(int numero)
{
    // A path inside the Qt resources compiled into the executable; step 3 reads
    // ":/actualizacion/paso3.sql".
    const QString ruta = QStringLiteral(":/actualizacion/paso%1.sql").arg(numero);
    QFile f(ruta);
    // A missing script throws rather than yielding an empty text: the exception leaves
    // ActualizarBD, so this step is not registered and no later step runs.
    if (!f.open(QIODevice::ReadOnly))
        throw ErrorDataSet(QStringLiteral("No se encuentra el script interno %1.").arg(ruta));
    // The scripts are plain ASCII; accented letters are built inside the SQL.
    return QString::fromLatin1(f.readAll());
}

// A statement that gives a column another domain by writing the system catalogue:
// "UPDATE RDB$RELATION_FIELDS SET RDB$FIELD_SOURCE = 'D' WHERE (RDB$FIELD_NAME = 'C') AND
// (RDB$RELATION_NAME = 'T')".
struct CambioDominio
{
    QString dominio;
    QString columna;
    QString tabla;
};

// Returns nothing for any statement that is not a domain change. The start must match at the
// beginning of the text, case-insensitively. The column and table conditions are then searched
// anywhere after WHERE, in either order, so "... WHERE (RDB$RELATION_NAME = 'T') AND
// (RDB$FIELD_NAME = 'C')" also gives dominio D, columna C, tabla T.
std::optional<CambioDominio> comoCambioDominio(const QString &sql)
{
    static const QRegularExpression inicio(
        QStringLiteral("^\\s*UPDATE\\s+RDB\\$RELATION_FIELDS\\s+SET\\s+RDB\\$FIELD_SOURCE\\s*=\\s*"
                       "'([^']+)'\\s+WHERE\\s"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression columna(
        QStringLiteral("RDB\\$FIELD_NAME\\s*=\\s*'([^']+)'"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tabla(
        QStringLiteral("RDB\\$RELATION_NAME\\s*=\\s*'([^']+)'"),
        QRegularExpression::CaseInsensitiveOption);
    const auto mi = inicio.match(sql);
    if (!mi.hasMatch())
        return std::nullopt;
    const QString resto = sql.mid(mi.capturedEnd());
    const auto mc = columna.match(resto);
    const auto mt = tabla.match(resto);
    // Both conditions are required; a catalogue write naming only one of them is not treated as a
    // domain change.
    if (!mc.hasMatch() || !mt.hasMatch())
        return std::nullopt;
    // Names keep the case they had in the statement; the callers uppercase them before using them
    // against the catalogue.
    return CambioDominio{mi.captured(1), mc.captured(1), mt.captured(1)};
}

} // namespace

// ---------------------------------------------------------------------------------------------

QString PasoActualizacion::ficheroRegistro() const
{
    return QStringLiteral("Actualizacion_RMA_%1.log").arg(numero);
}

// OBJID is taken from generator GENIDOBJID advanced by one, and the literal 'NOW' gives LASTUPDATE
// the moment of insertion.
QString PasoActualizacion::sentenciaRegistro() const
{
    // The name comes from the table below, never from a user: it goes into the text.
    return QStringLiteral("INSERT INTO BDNV (OBJID, VERSION, NAME, LASTUPDATE) "
                          "VALUES (GEN_ID(GENIDOBJID, 1), %1, '%2', 'NOW');")
        .arg(version)
        .arg(nombre);
}

QStringList PasoActualizacion::sentencias() const
{
    QStringList r;
    // COMMIT statements of the script are dropped; every statement is committed on its own when
    // Actualizacion_BD runs it.
    for (const SentenciaScript &s : dividirScript(leerScriptPaso(numero)))
        if (!s.esCommit)
            r.append(s.texto);
    // The registration is always appended last, and todasLasSentencias and ActualizarBD both rely
    // on finding it there.
    r.append(sentenciaRegistro());
    return r;
}

QList<SentenciaConDatos> PasoActualizacion::todasLasSentencias() const
{
    QStringList texto = sentencias();
    // Removes the registration so that the statements with values go before it; for step 7 the
    // order becomes script statements, template inserts, registration.
    const QString registro = texto.takeLast();
    QList<SentenciaConDatos> r;
    for (const QString &sql : texto)
        r.append({sql, {}});
    // A step with an empty std::function adds nothing here.
    if (sentenciasConDatos)
        r.append(sentenciasConDatos());
    r.append({registro, {}});
    return r;
}

namespace {

// The standard report templates, for every company that has none of a type.
QList<SentenciaConDatos> plantillasEstandar()
{
    QList<SentenciaConDatos> r;
    // One statement per standard template, with its definition bound as parameters rather than
    // written into the text.
    for (const InsercionPlantilla &i : PlantillasEstandar::inserciones())
        r.append({i.sql, i.parametros});
    return r;
}

} // namespace

const QList<PasoActualizacion> &pasosActualizacion()
{
    // Built once, on the first call; the list's order is the order ActualizarBD runs the steps.
    // Only version is compared with BDNV; numero names the script and the log, and nombre is only
    // written into the registration row.
    static const QList<PasoActualizacion> pasos = {
        {0, 127170, QStringLiteral("Actualizacion RMA 2012")},
        {1, 13212, QStringLiteral("Act. RMA Febrero 2013")},
        {2, 131126, QStringLiteral("Act. RMA NOV 2013")},
        {3, 1411115, QStringLiteral("Act. RMA ENE 2014")},
        {4, 1432123, QStringLiteral("Act. Bis. RMA FEB 2014")},
        {5, 1432128, QStringLiteral("Act. RMA OCT 2019")},
        {6, 1432129, QStringLiteral("Permisos RMA DIC 2026")},
        {7, 1432130, QStringLiteral("Plantillas RMA DIC 2026"), &plantillasEstandar},
        {8, 1432131, QStringLiteral("Indices RMA DIC 2026")},
    };
    return pasos;
}

int ResultadoActualizacion::pasosEjecutados() const
{
    // Counts the steps that ran, with or without failures; skipped steps add nothing.
    int n = 0;
    for (const auto &p : pasos)
        n += p.ejecutado ? 1 : 0;
    return n;
}

// ---------------------------------------------------------------------------------------------

ActualizacionBD::ActualizacionBD(Conexion &conexion, const ParametrosConexion &parametros,
                                 const QString &carpetaRegistros)
    : m_conexion(conexion),
      m_parametros(parametros),
      m_carpetaRegistros(carpetaRegistros),
      m_transaccion(std::make_unique<Transaccion>(conexion))
{
}

// The attachment's current parameters are copied once here and reused for every reconnection.
ActualizacionBD::ActualizacionBD(Conexion &conexion, const QString &carpetaRegistros)
    : ActualizacionBD(conexion, conexion.parametros(), carpetaRegistros)
{
}

ActualizacionBD::~ActualizacionBD() = default;

void ActualizacionBD::conectarSiHaceFalta()
{
    // versionesRegistradas, Actualizacion_BD and the domain checks call this first, so an
    // attachment dropped after a lost connection is made again by the next statement.
    if (!m_conexion.conectada())
        m_conexion.conectar(m_parametros);
}

QList<int> ActualizacionBD::versionesRegistradas()
{
    conectarSiHaceFalta();
    QList<int> versiones;
    // Any failure while reading rolls back and is rethrown, so ActualizarBD stops before running
    // any step; null versions are skipped and DISTINCT removes duplicates.
    try {
        Sentencia s(*m_transaccion);
        s.preparar(QStringLiteral("SELECT DISTINCT VERSION FROM BDNV"));
        s.abrir();
        while (s.siguiente()) {
            const QVariant v = s.valor(0);
            if (!v.isNull())
                versiones.append(v.toInt());
        }
    } catch (...) {
        m_transaccion->rollback();
        throw;
    }
    // The reading transaction is ended before any statement runs; Actualizacion_BD starts one per
    // statement.
    m_transaccion->commit();
    return versiones;
}

ResultadoActualizacion ActualizacionBD::ActualizarBD()
{
    // Versions are compared as numbers: the names of the steps changed over the years.
    const QList<int> versiones = versionesRegistradas();
    ResultadoActualizacion resultado;
    for (const PasoActualizacion &paso : pasosActualizacion()) {
        ResultadoPasoActualizacion r;
        r.numero = paso.numero;
        r.version = paso.version;
        // A step whose version is already in BDNV stays with ejecutado false and no failures.
        if (!versiones.contains(paso.version)) {
            r.ejecutado = true;
            const QList<SentenciaConDatos> sentencias = paso.todasLasSentencias();
            // A column left narrow keeps the step unregistered, so the next start tries again.
            bool columnaPendiente = false;
            for (int i = 0; i < sentencias.size(); ++i) {
                // The registration is last in todasLasSentencias: for a step of three script
                // statements the list holds four, and i == 3 is the registration.
                const bool registro = i == sentencias.size() - 1;
                // Only the registration is skipped, since it is the last entry; the version stays
                // out of BDNV.
                if (registro && columnaPendiente) {
                    r.fallos.append(QStringLiteral("El paso no se registra: se repetirá en el próximo arranque."));
                    break;
                }
                const QString fallo = Actualizacion_BD(sentencias[i].sql, sentencias[i].parametros);
                // Blank text means success, including a refused domain change that was found
                // already done or was made by widening.
                if (fallo.trimmed().isEmpty())
                    continue;
                r.fallos.append(fallo);
                // Only a domain change that still failed after the check and the widening marks
                // the column pending; other failures are logged and the registration still runs.
                if (comoCambioDominio(sentencias[i].sql))
                    columnaPendiente = true;
            }
            // A step that ran without failures writes nothing, and an older log of that step is
            // left as it was.
            if (!r.fallos.isEmpty())
                r.rutaRegistro = escribirRegistro(paso, r.fallos, &r.errorRegistro);
        }
        resultado.pasos.append(r);
    }
    return resultado;
}

QString ActualizacionBD::Actualizacion_BD(const QString &codigoSql, const QVariantHash &parametros)
{
    try {
        // Connecting happens inside the try, so a refused connection also comes back as failure
        // text instead of an exception.
        conectarSiHaceFalta();
        // One transaction per statement, committed at once, so a failure undoes only that
        // statement.
        m_transaccion->iniciar();
        {
            Sentencia s(*m_transaccion);
            s.preparar(codigoSql);
            for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
                s.fijar(it.key(), it.value());
            s.ejecutar();
        }
        m_transaccion->commit();
        return {};
    } catch (const std::exception &e) {
        // Rolled back before the domain checks below, which work on transactions of their own or
        // start a new one.
        m_transaccion->rollback();
        const auto *eb = dynamic_cast<const ErrorBaseDatos *>(&e);
        if (eb && eb->tipo() == TipoErrorBaseDatos::ConexionPerdida) {
            // The next statement attaches again.
            m_conexion.desconectar();
        }
        // For a statement that is not a domain change, both calls return false at once.
        if (cambioDeDominioYaHecho(codigoSql) || ampliarColumna(codigoSql))
            return {};
        // The engine's text for database errors, otherwise what() read as UTF-8.
        const QString texto = eb ? eb->texto() : QString::fromUtf8(e.what());
        return texto + kFinLinea + codigoSql;
    }
}

// The suite's databases carry statements that change a column's domain by writing the system
// catalogue. Engines that protect the catalogue refuse them; when the column already has that
// domain (or a type of its kind at least as wide) nothing is left to do, and reporting the
// refusal would fill every log with a failure that changed nothing.
bool ActualizacionBD::cambioDeDominioYaHecho(const QString &codigoSql)
{
    const auto cambio = comoCambioDominio(codigoSql);
    if (!cambio)
        return false;
    try {
        conectarSiHaceFalta();
        // A local transaction, committed after the single read, so m_transaccion stays as
        // Actualizacion_BD left it.
        Transaccion t(m_conexion);
        // The uppercased parameters match unquoted catalogue names, and TRIM removes the padding
        // the catalogue keeps on the current domain's name.
        const auto fila = Sentencia::ejecutarUna(
            t,
            QStringLiteral(
                "SELECT TRIM(RF.RDB$FIELD_SOURCE), F.RDB$FIELD_TYPE, F.RDB$FIELD_SUB_TYPE, "
                "F.RDB$CHARACTER_LENGTH, D.RDB$FIELD_TYPE, D.RDB$FIELD_SUB_TYPE, "
                "D.RDB$CHARACTER_LENGTH "
                "FROM RDB$RELATION_FIELDS RF "
                "INNER JOIN RDB$FIELDS F ON (F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE) "
                "INNER JOIN RDB$FIELDS D ON (D.RDB$FIELD_NAME = :DOMINIO) "
                "WHERE (RF.RDB$RELATION_NAME = :TABLA) AND (RF.RDB$FIELD_NAME = :COLUMNA)"),
            {{QStringLiteral("DOMINIO"), cambio->dominio.toUpper()},
             {QStringLiteral("TABLA"), cambio->tabla.toUpper()},
             {QStringLiteral("COLUMNA"), cambio->columna.toUpper()}});
        t.commit();
        // No row when the table, the column or the target domain is unknown, and the refusal stays
        // a failure.
        if (fila.isEmpty())
            return false;
        if (fila.value(0).toString().compare(cambio->dominio, Qt::CaseInsensitive) == 0)
            return true;
        // Otherwise the column's type and subtype must equal the domain's, and its character
        // length must be at least the domain's. A domain without a length needs only the same
        // type. Example: same type, column length 40, domain length 30 gives true; column length
        // 20 gives false.
        const bool mismoTipo = fila.value(1) == fila.value(4) && fila.value(2) == fila.value(5);
        const bool comoMinimo = fila.value(6).isNull()
            || (!fila.value(3).isNull() && fila.value(3).toInt() >= fila.value(6).toInt());
        return mismoTipo && comoMinimo;
    } catch (const std::exception &e) {
        qWarning().noquote() << "No se pudo comprobar el dominio de" << cambio->tabla
                             << cambio->columna << ":" << e.what();
        // A check that cannot run counts as not done, so the statement's own failure is reported.
        return false;
    }
}

bool ActualizacionBD::ampliarColumna(const QString &codigoSql)
{
    const auto cambio = comoCambioDominio(codigoSql);
    if (!cambio)
        return false;
    // The names come from the module's own scripts; only plain identifiers reach the statement.
    static const QRegularExpression identificador(QStringLiteral("^[A-Z][A-Z0-9_$]*$"));
    // Names are uppercased before the check, so "cliente" passes as "CLIENTE", while a name with a
    // space or a quote fails and no ALTER is tried.
    const QString tabla = cambio->tabla.toUpper();
    const QString columna = cambio->columna.toUpper();
    const QString dominio = cambio->dominio.toUpper();
    for (const QString &nombre : {tabla, columna, dominio})
        if (!identificador.match(nombre).hasMatch())
            return false;
    try {
        conectarSiHaceFalta();
        m_transaccion->iniciar();
        {
            Sentencia s(*m_transaccion);
            // The domain's name is given as the new type, so the column takes the domain's
            // definition.
            s.preparar(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3").arg(tabla, columna, dominio));
            s.ejecutar();
        }
        m_transaccion->commit();
    } catch (const std::exception &e) {
        m_transaccion->rollback();
        // A refused ALTER is only traced; Actualizacion_BD then reports the original failure.
        qWarning().noquote() << "No se pudo ampliar" << tabla << columna << ":" << e.what();
        return false;
    }
    // Success is judged again from the catalogue, not from the ALTER having run.
    return cambioDeDominioYaHecho(codigoSql);
}

QString ActualizacionBD::escribirRegistro(const PasoActualizacion &paso, const QStringList &fallos,
                                          QString *error) const
{
    const QString ruta = QDir(m_carpetaRegistros).filePath(paso.ficheroRegistro());
    // QSaveFile writes to a temporary file and replaces the file at ruta only on commit, so a
    // failed write leaves any older log intact.
    QSaveFile f(ruta);
    QByteArray contenido;
    for (const QString &linea : fallos)
        contenido += (linea + kFinLinea).toUtf8();
    // Each failure is written as UTF-8 followed by CR LF; a short write also counts as failure.
    // The caller passes a non-null error pointer.
    if (f.open(QIODevice::WriteOnly) && f.write(contenido) == contenido.size() && f.commit())
        return ruta;
    // The upgrade goes on without its log; start-up's trace keeps the reason.
    *error = f.errorString();
    qWarning().noquote() << "No se pudo escribir" << ruta << ":" << f.errorString();
    return {};
}

} // namespace rma
