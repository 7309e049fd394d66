/*
 * Implements the message service with Qt: each question or notice opens a modal box or form over
 * the active window and turns its result into the service's return value. Progress goes through
 * ProgresoQt, which owns one of two progress forms, refreshes it on every change and runs pending
 * events so the window keeps responding. Closing the program is posted to the event loop instead
 * of being done inside the caller.
 */
#include "data/pantallas/ServicioMensajesQt.h"

#include "data/BusquedaUltimoCodigo.h"
#include "data/Mensajes.h"
#include "data/pantallas/DialogosComunes.h"
#include "data/pantallas/TFormBuscarUltimoCodigo.h"
#include "data/pantallas/TFormConfirmarProceso.h"
#include "data/pantallas/TFormConfirmarProcesoRMA.h"
#include "data/pantallas/TFormDialogoAviso.h"
#include "data/pantallas/TFormDialogoAvisoError.h"
#include "data/pantallas/TFormDialogoAvisoNew.h"
#include "data/pantallas/TFormProgreso.h"
#include "data/pantallas/TFormProgresoNew.h"
#include "data/pantallas/TFormSQL.h"
#include "data/pantallas/TFormSeleccionAlmacen.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace rma {

namespace {

// A progress window on the screen. Every change repaints it at once and lets pending events
// run, so the window (and its close box) stays alive while the loop works.
class ProgresoQt : public Progreso
{
public:
    explicit ProgresoQt(const DatosProgreso &datos) : Progreso(datos)
    {
        // Animado picks the animated form; any other type gets the percentage form, whose close by
        // the user stops the progress through detener().
        if (datos.tipo == TipoProgreso::Animado) {
            m_animado = new TFormProgreso(ventanaActiva());
            m_ventana = m_animado;
        } else {
            m_porcentaje = new TFormProgresoNew(ventanaActiva());
            m_ventana = m_porcentaje;
            QObject::connect(m_porcentaje, &TFormProgresoNew::cerradoPorUsuario,
                             [this] { detener(); });
        }
        // Kept off so a close does not delete the form; the destructor deletes it, and the
        // QPointer still guards against deletion from elsewhere.
        m_ventana->setAttribute(Qt::WA_DeleteOnClose, false);
        mostrarDatos();
        m_ventana->show();
        m_ventana->repaint();
        // Shown, repainted and given one event pass before the caller's loop starts, so the window
        // is on screen before the work begins.
        QCoreApplication::processEvents();
        if (m_animado) m_animado->Barra->iniciar();
    }

    ~ProgresoQt() override
    {
        // The QPointer is null if the form was already destroyed, for instance together with its
        // parent, so there is nothing to hide or delete.
        if (!m_ventana) return;
        if (m_animado) m_animado->Barra->detener();
        // Closing it here is the program's doing, not the user's.
        QObject::disconnect(m_ventana, nullptr, nullptr, nullptr);
        m_ventana->hide();
        delete m_ventana.data();
    }

protected:
    void cambiado() override
    {
        // Refreshes the labels and bar, repaints at once and runs pending events on each change.
        if (!m_ventana) return;
        mostrarDatos();
        m_ventana->repaint();
        atenderEventos();
    }
    void atenderEventos() override { QCoreApplication::processEvents(); }

private:
    void mostrarDatos()
    {
        if (m_animado) {
            m_animado->LabelMensaje->setText(mensaje());
        } else if (m_porcentaje) {
            m_porcentaje->LabelMensaje->setText(mensaje());
            m_porcentaje->setMaximo(maximo());
            m_porcentaje->setPosicion(posicion());
        }
    }

    QPointer<QDialog> m_ventana;
    TFormProgreso *m_animado = nullptr;
    TFormProgresoNew *m_porcentaje = nullptr;
};

} // namespace

ServicioMensajesQt::~ServicioMensajesQt()
{
    // Uninstalls itself only when it is the installed instance, so destroying a replaced service
    // leaves the current one in place.
    if (ServicioMensajes::instancia() == this) ServicioMensajes::instalar(nullptr);
}

bool ServicioMensajesQt::preguntar(const QString &texto)
{
    QMessageBox caja(QMessageBox::Question, QStringLiteral("Confirmación"), texto,
                     QMessageBox::NoButton, ventanaActiva());
    QPushButton *si = caja.addButton(QStringLiteral("&Sí"), QMessageBox::YesRole);
    QPushButton *no = caja.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
    caja.setDefaultButton(si);
    // Enter picks Sí; Esc and the close box count as No, so only a click on Sí returns true.
    caja.setEscapeButton(no);
    caja.exec();
    return caja.clickedButton() == si;
}

void ServicioMensajesQt::avisar(const QString &texto)
{
    QMessageBox caja(QMessageBox::Warning, TextosMensajes::Aviso, texto, QMessageBox::NoButton,
                     ventanaActiva());
    QPushButton *aceptar = caja.addButton(TextosMensajes::Aceptar, QMessageBox::AcceptRole);
    caja.setDefaultButton(aceptar);
    // Aceptar is both the default and the escape button, so Enter, Esc and the close box all just
    // dismiss the notice.
    caja.setEscapeButton(aceptar);
    caja.exec();
}

void ServicioMensajesQt::cursorEspera(bool activo)
{
    // Qt keeps override cursors on a stack: each true call pushes a wait cursor and each false
    // call pops one, so calls must come in pairs.
    if (activo)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void ServicioMensajesQt::mostrarAviso(const DatosAviso &datos)
{
    TFormDialogoAviso dialogo(datos, ventanaActiva());
    dialogo.exec();
}

bool ServicioMensajesQt::mostrarAvisoError(const DatosAvisoError &datos)
{
    bool aceptado = false;
    {
        TFormDialogoAvisoError dialogo(datos, ventanaActiva());
        aceptado = dialogo.exec() == QDialog::Accepted;
    }
    QApplication::beep();
    return aceptado;
}

bool ServicioMensajesQt::mostrarAvisoNuevo(const DatosAvisoNuevo &datos)
{
    TFormDialogoAvisoNew dialogo(datos, ventanaActiva());
    return dialogo.exec() == QDialog::Accepted;
}

bool ServicioMensajesQt::confirmarProceso(const DatosConfirmacion &datos)
{
    TFormConfirmarProceso dialogo(datos, ventanaActiva());
    return dialogo.exec() == QDialog::Accepted;
}

bool ServicioMensajesQt::confirmarProcesoRMA(const DatosConfirmacionRMA &datos)
{
    TFormConfirmarProcesoRMA dialogo(datos, ventanaActiva());
    return dialogo.exec() == QDialog::Accepted;
}

RespuestaCambiosPendientes
ServicioMensajesQt::preguntarCambiosPendientes(const DatosCambiosPendientes &datos)
{
    QMessageBox caja(QMessageBox::Question, datos.titulo, datos.texto, QMessageBox::NoButton,
                     ventanaActiva());
    caja.setObjectName(QStringLiteral("CajaCambiosPendientes"));
    QPushButton *grabar = caja.addButton(TextosMensajes::Grabar, QMessageBox::AcceptRole);
    QPushButton *descartar =
        caja.addButton(TextosMensajes::Descartar, QMessageBox::DestructiveRole);
    QPushButton *cancelar = caja.addButton(TextosMensajes::Cancelar, QMessageBox::RejectRole);
    caja.setDefaultButton(grabar);
    // Esc and the close box leave everything as it was.
    caja.setEscapeButton(cancelar);
    caja.exec();
    if (caja.clickedButton() == grabar) return RespuestaCambiosPendientes::Grabar;
    if (caja.clickedButton() == descartar) return RespuestaCambiosPendientes::Descartar;
    return RespuestaCambiosPendientes::Cancelar;
}

void ServicioMensajesQt::mostrarSql(const DatosVistaSql &datos)
{
    TFormSQL dialogo(datos, ventanaActiva());
    dialogo.exec();
}

QString ServicioMensajesQt::proponerCodigo(BusquedaUltimoCodigo &busqueda, const QString &raiz)
{
    TFormBuscarUltimoCodigo dialogo(busqueda, ventanaActiva());
    // The search runs before exec, so the dialog opens already showing the codes for raiz and a
    // proposal; rejecting it returns an empty string.
    dialogo.buscar(raiz);
    if (dialogo.exec() != QDialog::Accepted) return {};
    return dialogo.codigoPropuesto();
}

int ServicioMensajesQt::elegirAlmacen(const DatosEleccionAlmacen &datos)
{
    TFormSeleccionAlmacen dialogo(datos, ventanaActiva());
    // A cancelled dialog returns 0 without asking the form for its choice.
    return dialogo.exec() == QDialog::Accepted ? dialogo.almacenElegido() : 0;
}

std::unique_ptr<Progreso> ServicioMensajesQt::abrirProgreso(const DatosProgreso &datos)
{
    // The caller owns the window through the returned pointer; dropping it runs ~ProgresoQt, which
    // hides and deletes the form.
    return std::make_unique<ProgresoQt>(datos);
}

void ServicioMensajesQt::cerrarAplicacion()
{
    // Posted, like a close request: the handler that asked finishes first.
    if (m_ventanaPrincipal)
        QTimer::singleShot(0, m_ventanaPrincipal.data(), &QWidget::close);
    else
        QTimer::singleShot(0, qApp, &QApplication::closeAllWindows);
}

} // namespace rma
