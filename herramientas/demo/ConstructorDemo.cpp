/*
 * Builds a demo database from start to finish: it checks the options and the target file, creates
 * the database, lays down the suite schema, fills it from a plan, and can hand the result to a
 * completion callback. rellenar turns the options into a Plan through the planificar stages, then
 * an Escritor writes it through one transaction. crear wraps rellenar: once the database exists,
 * any exception, including a cancellation raised by comprobarCancelacion, drops the database and
 * removes the local file before being rethrown. Progress, cancellation and completion are set
 * beforehand and consulted during the build.
 */
#include "herramientas/demo/ConstructorDemo.h"

#include "data/Conexion.h"
#include "data/ErrorBaseDatos.h"
#include "data/EsquemaSuite.h"
#include "data/Sentencia.h"
#include "data/Transaccion.h"
#include "herramientas/demo/EscrituraDemo.h"
#include "herramientas/demo/InternoDemo.h"
#include "herramientas/demo/PlanDemo.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace rma {

using demo::u;

// ---------------------------------------------------------------------------------------------
// Database file handling
// ---------------------------------------------------------------------------------------------

bool demo::esRemota(const QString &baseDatos)
{
    // A colon after the second character marks a host prefix. "servidor:/datos/demo.fdb" is
    // remote, while "C:\demo.fdb" (colon at index 1), "/tmp/a:b" and "./a:b" are local. A name
    // with no colon gives -1 and counts as local.
    const int dosPuntos = baseDatos.indexOf(QLatin1Char(':'));
    return dosPuntos > 1 && !baseDatos.startsWith(QLatin1Char('/')) &&
           !baseDatos.startsWith(QLatin1Char('.'));
}

namespace {

// Swallows every engine error before deleting the file by path, so it can run inside crear's catch
// without replacing the exception being rethrown.
void eliminarBaseDatos(const ParametrosConexion &parametros, const QString &rutaLocal)
{
    try {
        Conexion c;
        c.conectar(parametros);
        c.eliminarBaseDatos();
    } catch (...) {
        // The file may be unreachable through the engine (the server went away): remove it by
        // hand below when it is on this machine.
    }
    if (!rutaLocal.isEmpty() && QFileInfo::exists(rutaLocal)) QFile::remove(rutaLocal);
}

void comprobarDestino(const QString &ruta)
{
    const QFileInfo fichero(ruta);
    // isSymLink catches a dangling link, which exists() reports as missing because it follows the
    // link.
    if (fichero.exists() || fichero.isSymLink())
        throw ErrorDemo(u("Ya existe el fichero «%1»: no se sobrescribe.").arg(ruta));
    const QFileInfo carpeta(fichero.absolutePath());
    if (!carpeta.exists()) throw ErrorDemo(u("No existe la carpeta «%1».").arg(carpeta.filePath()));
    if (!carpeta.isDir()) throw ErrorDemo(u("«%1» no es una carpeta.").arg(carpeta.filePath()));
    // Permissions alone do not tell (a read-only file system, root): try it.
    QTemporaryFile prueba(carpeta.filePath() + QStringLiteral("/.crear_base_demo_XXXXXX"));
    // prueba deletes its file when it goes out of scope, so a successful check leaves the folder
    // as it was.
    if (!carpeta.isWritable() || !prueba.open())
        throw ErrorDemo(u("No se puede escribir en la carpeta «%1».").arg(carpeta.filePath()));
}

QString segundos(double s)
{
    // Formats one decimal with a comma, for example 12.34 gives "12,3".
    return QString::number(s, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

// Sums every entry whose name equals tabla ignoring case. A table written in two passes counts
// both times, and an unknown table gives 0.
qint64 ResultadoDemo::filasDe(const QString &tabla) const
{
    qint64 n = 0;
    for (const auto &[nombre, filas] : filasPorTabla)
        if (nombre.compare(tabla, Qt::CaseInsensitive) == 0) n += filas;
    return n;
}

QString ConstructorDemo::nombreEmpresaDemo()
{
    return u("Levante Informática");
}

ConstructorDemo::ConstructorDemo(const OpcionesDemo &opciones) : m_opciones(opciones) {}

ConstructorDemo::~ConstructorDemo() = default;

void ConstructorDemo::validar(const OpcionesDemo &opciones)
{
    // Both ends are allowed: 1 and kEscalaMaxima (1000) pass, while 0 and 1001 throw.
    if (opciones.escala < 1 || opciones.escala > kEscalaMaxima)
        throw ErrorDemo(u("La escala debe ser un número entero entre 1 y %1 (se pidió %2).")
                            .arg(kEscalaMaxima)
                            .arg(opciones.escala));
    // A null date passes because rellenar then uses today. A valid date passes from the year 2000
    // on.
    if (opciones.fechaReferencia.isValid() && opciones.fechaReferencia.year() < 2000)
        throw ErrorDemo(u("La fecha de referencia debe ser posterior al año 2000."));
}

void ConstructorDemo::alProgreso(std::function<void(const QString &)> funcion)
{
    m_progreso = std::move(funcion);
}

// Only the pointer is kept, so the flag must outlive the build; nullptr turns cancellation off.
void ConstructorDemo::cancelarCon(const std::atomic<bool> *bandera)
{
    m_cancelar = bandera;
}

void ConstructorDemo::alCompletar(std::function<void(const ParametrosConexion &)> funcion)
{
    m_completar = std::move(funcion);
}

void ConstructorDemo::informar(const QString &texto)
{
    if (m_progreso) m_progreso(texto);
}

void ConstructorDemo::comprobarCancelacion()
{
    if (m_cancelar && m_cancelar->load())
        throw ErrorDemo(u("Construcción cancelada: no queda ninguna base de datos a medias."));
}

ResultadoDemo ConstructorDemo::rellenar(Transaccion &transaccion)
{
    // Validated again because rellenar can be called on its own, without crear.
    validar(m_opciones);
    QElapsedTimer reloj;
    reloj.start();
    demo::Plan plan;
    plan.escala = m_opciones.escala;
    plan.semilla = m_opciones.semilla;
    // The data covers the three years up to referencia; a reference in mid-June gives a start on
    // the same day three years earlier.
    plan.referencia =
        m_opciones.fechaReferencia.isValid() ? m_opciones.fechaReferencia : QDate::currentDate();
    plan.inicio = plan.referencia.addYears(-3);

    informar(
        u("Preparando los datos (escala %1, semilla %2)...").arg(plan.escala).arg(plan.semilla));
    // The stages run in this fixed order, and cancellation is checked three times before any row
    // is written.
    demo::planificarClientes(plan);
    comprobarCancelacion();
    demo::planificarArticulos(plan);
    demo::planificarCompras(plan);
    comprobarCancelacion();
    demo::planificarVentas(plan);
    demo::planificarTraspasos(plan);
    demo::planificarMovimientos(plan);
    comprobarCancelacion();

    ResultadoDemo resultado;
    {
        // The writer lives in its own scope so it is destroyed before generators and permissions
        // are set. Its callbacks forward progress and let a cancellation throw in the middle of
        // writing.
        demo::Escritor escritor(
            transaccion, plan, resultado, [this](const QString &t) { informar(t); },
            [this] { comprobarCancelacion(); });
        escritor.escribirTodo();
    }
    demo::ajustarGeneradores(transaccion);
    demo::concederPermisos(transaccion);
    transaccion.commitRetaining();
    resultado.segundosRelleno = static_cast<double>(reloj.nsecsElapsed()) / 1e9;
    // Both times are the fill time here; crear later overwrites segundos with its own clock, which
    // also counts creation and schema.
    resultado.segundos = resultado.segundosRelleno;
    return resultado;
}

ResultadoDemo ConstructorDemo::crear(const ParametrosConexion &parametros, const QString &rutaLocal)
{
    validar(m_opciones);
    QElapsedTimer reloj;
    reloj.start();
    // Checked before anything is created, so a refused destination leaves nothing to remove.
    if (!rutaLocal.isEmpty()) comprobarDestino(rutaLocal);
    comprobarCancelacion();
    // Forced writes stay off while the database is filled (one flush per commit would make the
    // schema alone take seconds) and go on again at the end, so the result is as safe as any.
    ParametrosConexion rapida = parametros;
    rapida.escrituraForzada = false;
    try {
        Conexion nueva;
        nueva.crearBaseDatos(rapida);
    } catch (const ErrorBaseDatos &e) {
        // This is outside the cleanup try, so a creation failure is reported with the engine's
        // text and nothing is dropped.
        throw ErrorDemo(
            u("No se pudo crear la base de datos «%1»: %2").arg(parametros.baseDatos, e.texto()));
    }
    // From here on the database is ours: any failure removes it.
    try {
        ResultadoDemo resultado;
        {
            // Uses parametros as given; the block closes this connection before m_completar
            // attaches with its own.
            Conexion c;
            c.conectar(parametros);
            Transaccion t(c);
            QElapsedTimer esquema;
            esquema.start();
            crearEsquemaSuite(t);
            t.commit();
            informar(u("Esquema de la suite creado (%1 s).")
                         .arg(segundos(esquema.nsecsElapsed() / 1e9)));
            resultado = rellenar(t);
            t.commit();
            if (demo::esRemota(parametros.baseDatos)) {
                // The server checks the demo login's password; the embedded engine does not.
                try {
                    Sentencia::ejecutarUna(t, QStringLiteral("CREATE USER %1 PASSWORD '%2'")
                                                  .arg(usuarioDemo(), claveDemo()));
                    t.commit();
                    informar(u("Usuario %1 creado en el servidor (clave «%2»).")
                                 .arg(usuarioDemo(), claveDemo()));
                } catch (const ErrorBaseDatos &e) {
                    // A failed CREATE USER is rolled back and only reported, keeping the first two
                    // lines of the engine message, and the build goes on.
                    t.rollback();
                    informar(u("Aviso: el usuario %1 no se creó en el servidor (%2).")
                                 .arg(usuarioDemo(), e.texto().section(QLatin1Char('\n'), 0, 1)));
                }
            }
        }
        if (m_completar) {
            // Checked once more so that a cancel arriving during the fill does not start the extra
            // work.
            comprobarCancelacion();
            m_completar(parametros);
        }
        {
            // Attaching with escrituraForzada true turns forced writes back on; the connection
            // closes at the end of the block.
            ParametrosConexion segura = parametros;
            segura.escrituraForzada = true;
            Conexion c;
            c.conectar(segura);
        }
        resultado.segundos = static_cast<double>(reloj.nsecsElapsed()) / 1e9;
        return resultado;
    } catch (...) {
        // Covers every failure after creation, including cancellation and anything m_completar
        // throws, then rethrows the same exception.
        eliminarBaseDatos(parametros, rutaLocal);
        throw;
    }
}

} // namespace rma
