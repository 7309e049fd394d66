// Start-up to the main window on screen: the suite's command line, the connection, the
// working context, the window built and shown with its first-show steps. Measured on the demo
// database at scale 1 and at scale 10 (embedded engine, offscreen window), median of several
// runs each; the goal is under 0.5 s on both, whatever the size of the database.

#include "app/ActualizacionBD.h"
#include "app/InstalacionPermisosPreferencias.h"
#include "app/ModulosDatos.h"
#include "app/VersionModulo.h"
#include "app/pantallas/TFormPrincipal.h"
#include "contexto/ConfiguracionSuite.h"
#include "contexto/Preferencias.h"
#include "data/Proceso.h"
#include "herramientas/demo/ConstructorDemo.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace rma;

namespace {

constexpr double kObjetivoSegundos = 0.5;
constexpr int kRepeticiones = 7;

QStringList lineaSuite(const QString &ruta)
{
    return {QString::number(ConstructorDemo::kIdEmpresaDemo), QString::number(ConstructorDemo::kIdGrupo), ruta,
            QString::number(ConstructorDemo::kIdUsuarioDemo), ConstructorDemo::usuarioDemo(),
            ConstructorDemo::claveDemo(), QStringLiteral("0"), QStringLiteral("masterkey")};
}

// One start-up as the suite does it, in seconds; -1 when it did not start.
double arrancar(const QStringList &argumentos)
{
    QElapsedTimer reloj;
    reloj.start();
    double segundos = -1;
    {
        Preferencias preferencias;
        ModulosDatos modulos;
        instalarPermisosPreferencias(modulos, preferencias);
        TFormPrincipal ventana(modulos, ParametrosArranque(argumentos));
        if (ventana.iniciado()) {
            ventana.resize(1280, 800);
            ventana.show();
            QCoreApplication::processEvents();
            segundos = static_cast<double>(reloj.nsecsElapsed()) / 1e9;
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return segundos;
}

bool medir(const QString &carpeta, int escala)
{
    const QString ruta = carpeta + QStringLiteral("/arranque_escala_%1.fdb").arg(escala);
    ParametrosConexion p;
    p.baseDatos = ruta;
    p.usuario = QStringLiteral("SYSDBA");
    p.clave = QStringLiteral("masterkey");
    OpcionesDemo opciones;
    opciones.escala = escala;
    opciones.fechaReferencia = QDate(2025, 6, 30);
    QElapsedTimer reloj;
    reloj.start();
    try {
        ConstructorDemo(opciones).crear(p, ruta);
    } catch (const std::exception &e) {
        std::printf("escala %3d: no se pudo crear la base: %s\n", escala, e.what());
        return false;
    }
    const double creacion = static_cast<double>(reloj.elapsed()) / 1000.0;
    // The module's upgrade runs on the first start; the runs measured find it done, as every
    // start after the first one does.
    const double primera = arrancar(lineaSuite(ruta));

    std::vector<double> tiempos;
    for (int i = 0; i < kRepeticiones; ++i)
        tiempos.push_back(arrancar(lineaSuite(ruta)));
    QFile::remove(ruta);
    std::sort(tiempos.begin(), tiempos.end());
    if (tiempos.front() < 0) {
        std::printf("escala %3d: el módulo no arrancó\n", escala);
        return false;
    }
    const double mediana = tiempos[tiempos.size() / 2];
    const bool cumple = mediana < kObjetivoSegundos;
    std::printf("escala %3d: mediana %6.3f s  (mín %6.3f, máx %6.3f; primera con actualización %6.2f s; "
                "base creada en %5.1f s)  %s\n",
                escala, mediana, tiempos.front(), tiempos.back(), primera, creacion,
                cumple ? "OK" : "POR ENCIMA DEL OBJETIVO");
    std::fflush(stdout);
    return cumple;
}

} // namespace

int main(int argc, char **argv)
{
    prepararProceso();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    registrarBloqueVersion(bloqueVersionModulo());
    QTemporaryDir carpeta(QDir::tempPath() + QStringLiteral("/bench_arranque_XXXXXX"));
    if (!carpeta.isValid()) {
        std::printf("No se pudo crear la carpeta temporal.\n");
        return 1;
    }
    // The module's own files (preferences, logs) go to the temporary folder too.
    redirigirCarpetaEjecutable(carpeta.path());
    qputenv("RMA_REGISTRO", (carpeta.path() + QStringLiteral("/registro.ini")).toLocal8Bit());
    TDatos::actualizarBD = [](Conexion &conexion) {
        ActualizacionBD actualizacion(conexion, carpetaEjecutable());
        actualizacion.ActualizarBD();
    };
    std::printf("Arranque hasta la ventana principal mostrada (motor embebido, mediana de %d, objetivo %.1f s)\n",
                kRepeticiones, kObjetivoSegundos);
    bool todo = medir(carpeta.path(), 1);
    todo = medir(carpeta.path(), 10) && todo;
    return todo ? 0 : 1;
}
