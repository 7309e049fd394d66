// crear_base_demo: builds the demonstration database of the module.
//
//   crear_base_demo [--escala N] [--semilla S] [--fecha AAAA-MM-DD] [--usuario U] [--clave C]
//                   [--sin-rma] RUTA
//
// Exit codes: 0 built, 1 the build failed (nothing is left behind), 2 wrong arguments.

#include "data/ErrorBaseDatos.h"
#include "data/Proceso.h"
#include "herramientas/demo/ConstructorDemo.h"
#include "herramientas/demo/DemoRMAClientes.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdio>

using namespace rma;

namespace {

std::atomic<bool> g_cancelar{false};

extern "C" void alInterrumpir(int)
{
    g_cancelar.store(true);
}

void escribir(std::FILE *destino, const QString &texto)
{
    std::fputs(texto.toUtf8().constData(), destino);
    std::fputc('\n', destino);
    std::fflush(destino);
}

// Spanish figures: 1.624.802 and 38,6 (the locale's own rule leaves 4-digit groups alone).
QString numero(double n, int decimales = 0)
{
    QString texto = QString::number(std::abs(n), 'f', decimales);
    const qsizetype punto = texto.indexOf(QLatin1Char('.'));
    QString entera = punto < 0 ? texto : texto.left(punto);
    for (qsizetype i = entera.size() - 3; i > 0; i -= 3)
        entera.insert(i, QLatin1Char('.'));
    if (punto >= 0) entera += QLatin1Char(',') + texto.mid(punto + 1);
    return n < 0 ? QLatin1Char('-') + entera : entera;
}

} // namespace

int main(int argc, char **argv)
{
    prepararProceso();
    QCoreApplication app(argc, argv);
    QStringList argumentos = QCoreApplication::arguments();
    argumentos.removeFirst();

    ArgumentosDemo pedido;
    try {
        pedido = analizarArgumentosDemo(argumentos);
    } catch (const ErrorDemo &e) {
        escribir(stderr, QStringLiteral("Error: ") + e.texto());
        escribir(stderr, QString());
        escribir(stderr, textoUsoDemo());
        return 2;
    }
    if (pedido.ayuda) {
        escribir(stdout, textoUsoDemo());
        return 0;
    }

    // Ctrl+C stops the build at the next batch of rows and removes the half-built file.
    std::signal(SIGINT, alInterrumpir);
    std::signal(SIGTERM, alInterrumpir);
    // A closed pipe on stdout (crear_base_demo ... | head) must not kill the build half-way.
    std::signal(SIGPIPE, SIG_IGN);

    ConstructorDemo constructor(pedido.opciones);
    QElapsedTimer reloj;
    reloj.start();
    const auto progreso = [&reloj](const QString &linea) {
        escribir(stdout,
                 QStringLiteral("%1  (%2 s)").arg(linea, numero(reloj.nsecsElapsed() / 1e9, 1)));
    };
    constructor.alProgreso(progreso);
    constructor.cancelarCon(&g_cancelar);
    if (pedido.rmaClientes) {
        // The module's tables as its first start would create them, then RMAs for its list.
        constructor.alCompletar([&](const ParametrosConexion &parametros) {
            OpcionesRMAClientesDemo opciones;
            opciones.semilla = pedido.opciones.semilla;
            opciones.fechaReferencia = pedido.opciones.fechaReferencia;
            // Failed upgrade statements are logged next to the program, as the module does.
            completarDemoModulo(parametros, opciones, QCoreApplication::applicationDirPath(),
                                [&progreso](const QString &linea) {
                                    progreso(linea);
                                    if (g_cancelar.load())
                                        throw ErrorDemo(QStringLiteral(
                                            "Construcción cancelada: no queda ninguna base de "
                                            "datos a medias."));
                                });
        });
    }

    ResultadoDemo r;
    try {
        r = constructor.crear(pedido.conexion, pedido.rutaLocal);
    } catch (const ErrorDemo &e) {
        escribir(stderr, QStringLiteral("Error: ") + e.texto());
        return 1;
    } catch (const ErrorBaseDatos &e) {
        escribir(stderr, QStringLiteral("Error de la base de datos: ") + e.texto());
        return 1;
    } catch (const std::exception &e) {
        escribir(stderr, QStringLiteral("Error: ") + QString::fromLocal8Bit(e.what()));
        return 1;
    }

    escribir(
        stdout,
        QStringLiteral("Base de datos de demostración creada: %1").arg(pedido.conexion.baseDatos));
    escribir(stdout, QStringLiteral("Empresa %1 «%2», grupo %3; usuario %4 (id %5), clave «%6».")
                         .arg(ConstructorDemo::kIdEmpresaDemo)
                         .arg(ConstructorDemo::nombreEmpresaDemo())
                         .arg(ConstructorDemo::kIdGrupo)
                         .arg(ConstructorDemo::usuarioDemo())
                         .arg(ConstructorDemo::kIdUsuarioDemo)
                         .arg(ConstructorDemo::claveDemo()));
    escribir(stdout, QStringLiteral("Parámetros del módulo: %1 %2 %3 %4 %5 %6")
                         .arg(ConstructorDemo::kIdEmpresaDemo)
                         .arg(ConstructorDemo::kIdGrupo)
                         .arg(pedido.conexion.baseDatos)
                         .arg(ConstructorDemo::kIdUsuarioDemo)
                         .arg(ConstructorDemo::usuarioDemo(), ConstructorDemo::claveDemo()));
    escribir(stdout,
             QStringLiteral("Tiempo: %1 s en total; %2 filas en %3 s (%4 filas por segundo).")
                 .arg(numero(r.segundos, 1), numero(static_cast<double>(r.filas)),
                      numero(r.segundosRelleno, 1), numero(r.filasPorSegundo())));
    return 0;
}
