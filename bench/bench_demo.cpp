// Builds the demo database at scale 1 and at scale 10 in a temporary folder on the embedded
// engine, prints the time of each and the rows written per second (goal: at least 20,000 rows
// per second), and removes the files.

#include "data/Proceso.h"
#include "herramientas/demo/ConstructorDemo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>
#include <exception>

using namespace rma;

namespace {

// Compared with ResultadoDemo::filasPorSegundo(), the fill rate named in the header line.
constexpr double kObjetivoFilasPorSegundo = 20000;

// Builds the demo database at one scale, prints one line about it and deletes the file. Returns
// true only when the build finished and met the goal; an exception prints the failure and returns
// false.
bool medir(const QString &carpeta, int escala)
{
    const QString ruta = carpeta + QStringLiteral("/demo_escala_%1.fdb").arg(escala);
    ParametrosConexion p;
    p.baseDatos = ruta;
    p.usuario = QStringLiteral("SYSDBA");
    p.clave = QStringLiteral("masterkey");
    OpcionesDemo opciones;
    opciones.escala = escala;
    // A fixed reference date instead of today's, so every run generates data from the same date.
    opciones.fechaReferencia = QDate(2025, 6, 30);
    ConstructorDemo constructor(opciones);
    bool cumple = false;
    try {
        // std::clock measures this process's CPU time, which includes the embedded engine's work;
        // it is printed beside the wall time in r.segundos.
        const std::clock_t cpu0 = std::clock();
        const ResultadoDemo r = constructor.crear(p, ruta);
        const double cpu = static_cast<double>(std::clock() - cpu0) / CLOCKS_PER_SEC;
        const qint64 tamano = QFile(ruta).size();
        cumple = r.filasPorSegundo() >= kObjetivoFilasPorSegundo;
        std::printf(
            "escala %3d: %9lld filas  total %6.2f s (CPU %6.2f s)  esquema y fichero %5.2f s  "
            "relleno %6.2f s  %8.0f filas/s  %6.1f MB  %s\n",
            escala, static_cast<long long>(r.filas), r.segundos, cpu,
            r.segundos - r.segundosRelleno, r.segundosRelleno, r.filasPorSegundo(),
            static_cast<double>(tamano) / 1048576.0, cumple ? "OK" : "POR DEBAJO DEL OBJETIVO");
        // Only tables with at least 1000 × scale rows are listed; e.g. at scale 10, tables with
        // 10,000 rows or more.
        for (const auto &[tabla, filas] : r.filasPorTabla)
            if (filas >= 1000 * escala)
                std::printf("            %-26s %9lld\n", tabla.toUtf8().constData(),
                            static_cast<long long>(filas));
    } catch (const std::exception &e) {
        std::printf("escala %3d: fallo: %s\n", escala, e.what());
    }
    QFile::remove(ruta);
    std::fflush(stdout);
    return cumple;
}

} // namespace

int main(int argc, char **argv)
{
    prepararProceso();
    QCoreApplication app(argc, argv);
    QTemporaryDir carpeta(QDir::tempPath() + QStringLiteral("/bench_demo_XXXXXX"));
    if (!carpeta.isValid()) {
        std::printf("No se pudo crear la carpeta temporal.\n");
        return 1;
    }
    std::printf("Base de demostración (motor embebido, objetivo %.0f filas/s en el relleno)\n",
                kObjetivoFilasPorSegundo);
    bool todo = medir(carpeta.path(), 1);
    // medir runs before the &&, so scale 10 is measured even when scale 1 failed.
    todo = medir(carpeta.path(), 10) && todo;
    return todo ? 0 : 1;
}
