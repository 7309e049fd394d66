// ModuloRMA: the returns-management module, started by the suite as
//
//   ModuloRMA <empresa> <grupo> <base de datos> <id usuario> <usuario> <clave> <valor suite>
//             <clave administrador>
//
// Exit codes: 0 closed normally (or started without parameters), 1 start-up failed.

#include "app/ActualizacionBD.h"
#include "app/InstalacionPermisosPreferencias.h"
#include "app/ModulosDatos.h"
#include "app/TerminacionPorSenal.h"
#include "app/VersionModulo.h"
#include "app/pantallas/CanalSuiteLocal.h"
#include "app/pantallas/PantallasPermisosPreferencias.h"
#include "app/pantallas/TFormPrincipal.h"
#include "contexto/ConfiguracionSuite.h"
#include "contexto/Preferencias.h"
#include "data/Proceso.h"
#include "data/pantallas/ServicioMensajesQt.h"
#include "ui/TraduccionesQt.h"

#include <QApplication>
#include <QStyleFactory>

#include <cstring>

using namespace rma;

namespace {

// The suite hands the passwords over on the command line; once read they are blanked in the
// process's own argument area so that a process listing does not show them.
void ocultarClaves(int argc, char **argv)
{
    for (int posicion : {6, 8}) {
        if (posicion < argc && argv[posicion])
            std::memset(argv[posicion], 'x', std::strlen(argv[posicion]));
    }
}

} // namespace

int main(int argc, char **argv)
{
    prepararProceso();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ModuloRMA"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    instalarTraduccionesQt(app);
    registrarBloqueVersion(bloqueVersionModulo());
    // From here on the end of the session closes the program in order (start-up takes the
    // signals back from the database engine once connected).
    TerminacionPorSenal terminacion;

    const ParametrosArranque parametros = ParametrosArranque::desdeProceso(QCoreApplication::arguments());
    ocultarClaves(argc, argv);

    ServicioMensajesQt mensajes;
    ServicioMensajes::instalar(&mensajes);
    CanalSuiteLocal canal;
    CanalSuite::instalar(&canal);
    TDatos::actualizarBD = [](Conexion &conexion) {
        ActualizacionBD actualizacion(conexion, carpetaEjecutable());
        actualizacion.ActualizarBD();
    };

    int resultado = 0;
    {
        Preferencias preferencias;
        ModulosDatos modulos;
        // Start-up reads the preferences and the first showing checks the permissions row.
        instalarPermisosPreferencias(modulos, preferencias);
        instalarDialogoClaveAdministrador();
        TFormPrincipal ventana(modulos, parametros);
        if (ventana.iniciado()) {
            registrarPantallasPermisosPreferencias(ventana.registro(), modulos, preferencias);
            ventana.actualizarEntradas();
            mensajes.setVentanaPrincipal(&ventana);
            const auto terminar = [&ventana](int senal) {
                ventana.cerrarSinPreguntar(
                    QStringLiteral("recibida la señal %1").arg(TerminacionPorSenal::nombre(senal)));
            };
            QObject::connect(&terminacion, &TerminacionPorSenal::terminacionPedida, &ventana,
                             terminar);
            ventana.showMaximized();
            // Asked during start-up: acted on once the event loop runs.
            if (terminacion.pedida())
                QMetaObject::invokeMethod(
                    &ventana, [&terminar, &terminacion] { terminar(terminacion.senal()); },
                    Qt::QueuedConnection);
            resultado = app.exec();
        } else {
            resultado = parametros.vacio() ? 0 : 1;
        }
    }
    CanalSuite::instalar(nullptr);
    ServicioMensajes::instalar(nullptr);
    return resultado;
}
