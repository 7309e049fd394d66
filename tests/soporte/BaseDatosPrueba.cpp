#include "BaseDatosPrueba.h"

#include "data/EsquemaSuite.h"
#include "data/Sentencia.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QTemporaryDir>

#include <atomic>

namespace rma::pruebas {

namespace {

QString entorno(const char *nombre)
{
    return QString::fromLocal8Bit(qgetenv(nombre));
}

QTemporaryDir &dirTemporal()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/rma_pruebas_XXXXXX"));
    return dir;
}

QString nuevaRuta(const QString &prefijo)
{
    static std::atomic<int> contador{0};
    return carpetaPruebas() + QStringLiteral("/%1_%2.fdb").arg(prefijo).arg(++contador);
}

} // namespace

bool modoServidor()
{
    return entorno("RMA_MODO_PRUEBAS") == QStringLiteral("servidor");
}

bool servidorDisponible()
{
    return !modoServidor() || !entorno("RMA_PRUEBAS_SERVIDOR").isEmpty();
}

QString carpetaPruebas()
{
    return dirTemporal().path();
}

ParametrosConexion parametrosPara(const QString &ruta)
{
    ParametrosConexion p;
    p.usuario = QStringLiteral("SYSDBA");
    if (modoServidor()) {
        p.baseDatos = entorno("RMA_PRUEBAS_SERVIDOR") + QLatin1Char(':') + ruta;
        p.clave = entorno("RMA_PRUEBAS_CLAVE");
    } else {
        p.baseDatos = ruta;
        p.clave = QStringLiteral("masterkey");
    }
    return p;
}

BaseDatosPrueba::BaseDatosPrueba(const QString &plantillaOrigen)
    : m_conexion(std::make_unique<Conexion>())
{
    m_ruta = nuevaRuta(QStringLiteral("prueba"));
    if (plantillaOrigen.isEmpty()) {
        ParametrosConexion p = parametros();
        p.escrituraForzada = false; // throw-away data: no flush per commit
        m_conexion->crearBaseDatos(p);
    } else {
        if (!QFile::copy(plantillaOrigen, m_ruta))
            throw std::runtime_error("No se pudo copiar la plantilla de base de datos");
        QFile::setPermissions(m_ruta, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                          QFile::WriteGroup);
        m_conexion->conectar(parametros());
    }
    m_transaccion = std::make_unique<Transaccion>(*m_conexion);
}

BaseDatosPrueba::~BaseDatosPrueba()
{
    m_transaccion.reset();
    m_conexion.reset();
    QFile::remove(m_ruta);
}

void BaseDatosPrueba::ejecutar(const QStringList &sentencias)
{
    for (const QString &sql : sentencias) {
        Sentencia s(*m_transaccion);
        s.preparar(sql);
        s.ejecutar();
        m_transaccion->commitRetaining();
    }
}

namespace {

// Templates are shared by every test process of one test program: ctest runs each test in a
// process of its own, and building a schema per test would dominate the run. The key is the
// test program itself (path, size, time), so a rebuilt program builds its templates again.
QString rutaPlantilla(const QString &nombre)
{
    QString dir = QString::fromLocal8Bit(qgetenv("RMA_DIR_PLANTILLAS"));
    if (dir.isEmpty())
        dir = QDir::tempPath() + QStringLiteral("/rma_plantillas");
    QDir().mkpath(dir);
    const QFileInfo programa(QCoreApplication::applicationFilePath());
    const QByteArray identidad = (programa.absoluteFilePath() + QString::number(programa.size()) +
                                  QString::number(programa.lastModified().toMSecsSinceEpoch()))
                                     .toUtf8();
    const QString clave = QString::fromLatin1(
        QCryptographicHash::hash(identidad, QCryptographicHash::Sha1).toHex().left(12));
    return dir + QLatin1Char('/') + nombre + QLatin1Char('_') + clave + QStringLiteral(".fdb");
}

} // namespace

QString plantilla(const QString &nombre,
                  const std::function<void(Conexion &, Transaccion &)> &preparar)
{
    static QHash<QString, QString> hechas;
    if (hechas.contains(nombre))
        return hechas.value(nombre);
    const QString ruta = rutaPlantilla(nombre);
    QLockFile cerrojo(ruta + QStringLiteral(".lock"));
    cerrojo.setStaleLockTime(10 * 60 * 1000);
    cerrojo.lock();
    if (!QFile::exists(ruta)) {
        // Built aside and renamed when complete: another process never copies half a file.
        const QString temporal =
            ruta + QStringLiteral(".%1.tmp").arg(QCoreApplication::applicationPid());
        QFile::remove(temporal);
        {
            // Always the embedded engine: a plain file copied per test.
            ParametrosConexion p;
            p.baseDatos = temporal;
            p.usuario = QStringLiteral("SYSDBA");
            p.clave = QStringLiteral("masterkey");
            p.escrituraForzada = false; // copies inherit it: tests never wait for the disk
            Conexion c;
            c.crearBaseDatos(p);
            Transaccion t(c);
            preparar(c, t);
            t.commit();
        }
        QFile::rename(temporal, ruta);
    }
    cerrojo.unlock();
    hechas.insert(nombre, ruta);
    return ruta;
}

} // namespace rma::pruebas

namespace rma::pruebas {

QString plantillaSuite()
{
    return plantilla(QStringLiteral("suite"),
                     [](Conexion &, Transaccion &t) { crearEsquemaSuite(t); });
}

} // namespace rma::pruebas
