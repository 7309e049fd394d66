#pragma once

#include "ui/PantallaContenida.h"

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

namespace rma {

// The window container of the main window (bvFormContainer): it hosts the large maintenance
// screens, one in view at a time, remembers them in the order they were opened and forgets a
// screen as soon as it is destroyed. With nothing in view it shows the background picture.
class ContenedorVentanas : public QWidget
{
    Q_OBJECT

public:
    explicit ContenedorVentanas(QWidget *parent = nullptr);
    ~ContenedorVentanas() override;

    // "FondoRMA.jpg" of the executable's folder; a picture that cannot be loaded leaves none.
    bool cargarFondo(const QString &ruta);
    bool tieneFondo() const { return !m_fondo.isNull(); }
    // Drawn over the plain background when there is no picture.
    void setTextoFondo(const QString &titulo, const QString &subtitulo);

    // Takes the screen in (the container becomes its parent); `clase` names its class, one
    // screen per class.
    void anadir(QWidget *pantalla, const QString &clase);
    QWidget *buscar(const QString &clase) const;
    QString claseDe(QWidget *pantalla) const;
    // Brings a hosted screen into view with that alignment.
    void mostrar(QWidget *pantalla, AlineacionPantalla alineacion);
    QWidget *actual() const { return m_actual; }
    // The hosted screens in opening order.
    QList<QWidget *> ventanas() const;
    int cuantas() const { return static_cast<int>(ventanas().size()); }

    // Takes the screen out of the list and destroys it once control is back in the event
    // loop (a screen may ask for its own closing from one of its handlers).
    void destruir(QWidget *pantalla);
    void destruirTodas();
    // A hosted screen asks to be closed: whoever owns the container (the main window) does it
    // through cierrePedido; a container nobody listens to destroys the screen itself.
    void pedirCierre(QWidget *pantalla);

    static AlineacionPantalla alineacionDe(QWidget *pantalla, AlineacionPantalla pedida);

    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void ventanasCambiadas();
    void cierrePedido(QWidget *pantalla);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Entrada
    {
        QPointer<QWidget> pantalla;
        QString clase;
        AlineacionPantalla alineacion = AlineacionPantalla::Llenar;
    };
    void colocar();
    void olvidar(QObject *pantalla);

    QList<Entrada> m_entradas;
    QPointer<QWidget> m_actual;
    AlineacionPantalla m_alineacionActual = AlineacionPantalla::Llenar;
    QPixmap m_fondo;
    QString m_titulo;
    QString m_subtitulo;
};

} // namespace rma
