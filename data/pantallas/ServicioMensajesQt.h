#pragma once

#include "data/ServicioMensajes.h"

#include <QPointer>
#include <QWidget>

namespace rma {

// The message service of the running program: every message is a modal dialog over the active
// window, progress windows are real windows, the wait cursor is the application's. The
// program installs one with ServicioMensajes::instalar().
class ServicioMensajesQt : public ServicioMensajes
{
public:
    ServicioMensajesQt() = default;
    ~ServicioMensajesQt() override;

    // The window whose closing ends the program; without one every window is asked to close.
    void setVentanaPrincipal(QWidget *ventana) { m_ventanaPrincipal = ventana; }

    bool preguntar(const QString &texto) override;
    void avisar(const QString &texto) override;
    void cursorEspera(bool activo) override;

    void mostrarAviso(const DatosAviso &datos) override;
    bool mostrarAvisoError(const DatosAvisoError &datos) override;
    bool mostrarAvisoNuevo(const DatosAvisoNuevo &datos) override;
    bool confirmarProceso(const DatosConfirmacion &datos) override;
    bool confirmarProcesoRMA(const DatosConfirmacionRMA &datos) override;
    RespuestaCambiosPendientes
    preguntarCambiosPendientes(const DatosCambiosPendientes &datos) override;
    void mostrarSql(const DatosVistaSql &datos) override;
    QString proponerCodigo(BusquedaUltimoCodigo &busqueda, const QString &raiz) override;
    int elegirAlmacen(const DatosEleccionAlmacen &datos) override;
    std::unique_ptr<Progreso> abrirProgreso(const DatosProgreso &datos) override;
    void cerrarAplicacion() override;

private:
    QPointer<QWidget> m_ventanaPrincipal;
};

} // namespace rma
