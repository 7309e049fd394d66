#include "app/ModulosDatos.h"
#include "app/pantallas/RegistroPantallas.h"
#include "app/pantallas/TFormCambioEmpresaDelegacion.h"
#include "app/pantallas/TFormCreditos.h"
#include "app/pantallas/TFormPrincipal.h"
#include "contexto/ContextoTrabajo.h"
#include "informes/pantallas/DialogosPlantillas.h"
#include "informes/pantallas/TFormMantenimientoFormularios.h"
#include "informes/pantallas/TFormMantenimientoListados.h"
#include "informes/pantallas/VentanasInformes.h"
#include "resolucion/AlbaranAbono.h"
#include "rma_clientes/TDatosRMAClientes.h"
#include "rma_clientes/pantallas/TFormCambioArticulo.h"
#include "rma_clientes/pantallas/TFormDatosAsignacion.h"
#include "rma_clientes/pantallas/TFormDevolucionArticulo.h"
#include "rma_clientes/pantallas/TFormMantenimientoRMAClientes.h"
#include "rma_clientes/pantallas/TFormRecepcionProducto.h"
#include "rma_clientes/pantallas/TFormRecepcionarRMACliente.h"
#include "rma_clientes/pantallas/TFormSolucionGlobalRMAEmpresa.h"

#include <QApplication>

namespace rma {

void registrarPantallasModulo(RegistroPantallas &registro)
{
    registro.registrar(AccionPrincipal::Creditos,
                       [](QWidget *padre) -> QWidget * { return new TFormCreditos(padre); });
    // The customer RMAs page through the browse list, which is read before the screen exists.
    registro.registrar(
        AccionPrincipal::RMAClientes,
        [](QWidget *padre) -> QWidget * {
            return new TFormMantenimientoRMAClientes(*TDatosRMAClientes::instancia(), padre);
        },
        [] { TDatosRMAClientes::instancia()->CargarRxCabeceraClientes(); });
    // The line dialog, adding a line to the RMA on screen or modifying its current line.
    DialogosRMAClientes &dialogos = DialogosRMAClientes::instalados();
    const auto lineaRMA = [](bool anadiendo) {
        return [anadiendo](int, int) {
            TFormDatosAsignacion dialogo(*TDatosRMAClientes::instancia(),
                                         *ContextoTrabajo::actual(), anadiendo,
                                         QApplication::activeWindow());
            dialogo.exec();
            return dialogo.asignacion().estado.ultimaLineaGrabada;
        };
    };
    dialogos.anadirLinea = lineaRMA(true);
    dialogos.modificarLinea = [lineaRMA](int cabecera, int linea) {
        lineaRMA(false)(cabecera, linea);
    };
    // The reception of the current line; the screen reads the RMA again afterwards.
    dialogos.recepcion = [](int) {
        TFormRecepcionProducto dialogo(*TDatosRMAClientes::instancia(), *ContextoTrabajo::actual(),
                                       QApplication::activeWindow());
        dialogo.exec();
    };
    // The solution of the current (received) line.
    dialogos.solucion = [](int) {
        TFormDevolucionArticulo dialogo(*TDatosRMAClientes::instancia(), *ContextoTrabajo::actual(),
                                        QApplication::activeWindow());
        dialogo.exec();
    };
    // The direct exchange of the current (received) line.
    dialogos.cambioDirecto = [](int) {
        TFormCambioArticulo dialogo(*TDatosRMAClientes::instancia(), *ContextoTrabajo::actual(),
                                    QApplication::activeWindow());
        dialogo.exec();
    };
    // The template maintenances; their templates are read again whenever one opens.
    registro.registrar(
        AccionPrincipal::Formularios,
        [](QWidget *padre) -> QWidget * { return new TFormMantenimientoFormularios(DatosInformes(), padre); },
        [] { DatosInformes().AbrirPlantillas(ClasePlantilla::Formulario); });
    registro.registrar(
        AccionPrincipal::Listados,
        [](QWidget *padre) -> QWidget * { return new TFormMantenimientoListados(DatosInformes(), padre); },
        [] { DatosInformes().AbrirPlantillas(ClasePlantilla::Listado); });
    DialogosPlantillas::instalar();
    // The designer, the preview and printing the template operations borrow.
    VentanasInformes::instalar();
    DialogosPlantillas::mostrarAyuda = [](int tema) {
        if (TFormPrincipal *principal = TFormPrincipal::instancia())
            principal->MostrarAyuda(tema);
    };
    // Many received lines of the RMA on screen solved at once.
    dialogos.solucionGlobal = [](int) {
        TFormSolucionGlobalRMACliente dialogo(*TDatosRMAClientes::instancia(),
                                              *ContextoTrabajo::actual(),
                                              QApplication::activeWindow());
        dialogo.exec();
    };
    // The same over every RMA made out to the company, from the main window.
    registro.registrar(AccionPrincipal::SolucionGlobal, [](QWidget *padre) -> QWidget * {
        return new TFormSolucionGlobalRMAEmpresa(*TDatosRMAClientes::instancia(),
                                                 *ContextoTrabajo::actual(), padre);
    });
    registro.registrar(AccionPrincipal::RecepcionMultiple, [](QWidget *padre) -> QWidget * {
        return new TFormRecepcionarRMACliente(*TDatosRMAClientes::instancia(),
                                              *ContextoTrabajo::actual(), padre);
    });
    // The destination of a credit delivery note: the company/branch chooser, which also keeps
    // the series chosen for the next notes. Closed, the proposal stands.
    AlbaranAbono::cambioEmpresaDelegacionInstalado =
        [](const DestinoAbono &) -> std::optional<DestinoAbono> {
        TFormCambioEmpresaDelegacion dialogo(Datos(), Contexto(), EstadoPrincipal(),
                                             QApplication::activeWindow());
        if (dialogo.exec() != QDialog::Accepted) return std::nullopt;
        return DestinoAbono{dialogo.eleccion().idEmpresa(), dialogo.eleccion().idSerie()};
    };
}

} // namespace rma
