#include "data/ServicioMensajes.h"

#include "data/BusquedaUltimoCodigo.h"

#include <QDebug>

#include <algorithm>

namespace rma {

// A service that only knows the two old calls still works for every dialog: questions become
// Yes/No questions and messages plain messages.
void ServicioMensajes::mostrarAviso(const DatosAviso &datos)
{
    avisar(datos.texto);
}

bool ServicioMensajes::mostrarAvisoError(const DatosAvisoError &datos)
{
    avisar(datos.textoCorto + QLatin1Char('\n') + datos.textoLargo);
    return true;
}

bool ServicioMensajes::mostrarAvisoNuevo(const DatosAvisoNuevo &datos)
{
    return preguntar(datos.texto.trimmed());
}

bool ServicioMensajes::confirmarProceso(const DatosConfirmacion &datos)
{
    return preguntar(datos.texto);
}

bool ServicioMensajes::confirmarProcesoRMA(const DatosConfirmacionRMA &datos)
{
    const QString texto = datos.mensaje.trimmed();
    if (datos.textoAceptar.isEmpty()) {
        avisar(texto);
        return false;
    }
    if (datos.textoCancelar.isEmpty()) {
        avisar(texto);
        return true;
    }
    return preguntar(texto);
}

RespuestaCambiosPendientes
ServicioMensajes::preguntarCambiosPendientes(const DatosCambiosPendientes &datos)
{
    // A Yes/No question cannot offer three ways out: No keeps the screen open, so nothing is
    // ever dropped without the user choosing it.
    return preguntar(datos.texto) ? RespuestaCambiosPendientes::Grabar
                                  : RespuestaCambiosPendientes::Cancelar;
}

void ServicioMensajes::mostrarSql(const DatosVistaSql &datos)
{
    qInfo().noquote() << "Vista SQL:" << datos.sentencia;
}

QString ServicioMensajes::proponerCodigo(BusquedaUltimoCodigo &busqueda, const QString &raiz)
{
    return busqueda.buscar(raiz);
}

int ServicioMensajes::elegirAlmacen(const DatosEleccionAlmacen &datos)
{
    // Nobody to ask: the first warehouse offered, so nothing waits for an answer.
    return datos.almacenes.isEmpty() ? 0 : datos.almacenes.first().id;
}

std::unique_ptr<Progreso> ServicioMensajes::abrirProgreso(const DatosProgreso &datos)
{
    return std::make_unique<Progreso>(datos);
}

void ServicioMensajes::cerrarAplicacion()
{
    qWarning() << "Se pide cerrar la aplicación, pero no hay ventana principal que cerrar.";
}

namespace {

class ServicioSilencioso : public ServicioMensajes
{
public:
    bool preguntar(const QString &texto) override
    {
        qInfo().noquote() << "Pregunta sin interfaz (se responde Sí):" << texto;
        return true;
    }
    void avisar(const QString &texto) override { qInfo().noquote() << "Aviso:" << texto; }
};

ServicioSilencioso g_silencioso;
ServicioMensajes *g_actual = nullptr;

} // namespace

ServicioMensajes *ServicioMensajes::instancia()
{
    return g_actual ? g_actual : &g_silencioso;
}

void ServicioMensajes::instalar(ServicioMensajes *servicio)
{
    g_actual = servicio;
}

std::unique_ptr<Progreso> abrirProgreso(TipoProgreso tipo, const QString &mensaje, int maximo)
{
    return ServicioMensajes::instancia()->abrirProgreso({tipo, mensaje, maximo});
}

} // namespace rma
