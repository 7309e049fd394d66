/*
 * Builds the common parts of the message dialogs: an icon label sized by the style's message-box
 * metric, buttons with a fixed minimum width, and the layout that places icon, content and buttons
 * and wires the buttons to accept and reject.
 */
#include "data/pantallas/DialogosComunes.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

namespace rma {

void montarMensajeConBotones(QDialog *dialogo, QStyle::StandardPixmap icono, QWidget *contenido,
                             QPushButton *aceptar, QPushButton *cancelar, int separacion)
{
    QObject::connect(aceptar, &QPushButton::clicked, dialogo, &QDialog::accept);
    // A null cancelar is allowed; the dialog then gets only the accept button.
    if (cancelar) QObject::connect(cancelar, &QPushButton::clicked, dialogo, &QDialog::reject);
    auto *arriba = new QHBoxLayout;
    arriba->addWidget(crearIcono(icono, dialogo));
    // Stretch 1 gives the content all the extra width, while the icon label keeps its fixed width.
    arriba->addWidget(contenido, 1);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(aceptar);
    if (cancelar) botones->addWidget(cancelar);
    auto *todo = new QVBoxLayout(dialogo);
    todo->addLayout(arriba, 1);
    if (separacion > 0)
        todo->addSpacing(separacion);
    todo->addLayout(botones);
}

QLabel *crearIcono(QStyle::StandardPixmap icono, QWidget *padre)
{
    auto *etiqueta = new QLabel(padre);
    etiqueta->setObjectName(QStringLiteral("Icono"));
    // The side comes from the style's message-box metric, so the icon matches the size QMessageBox
    // would use.
    const int lado = padre->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, padre);
    etiqueta->setPixmap(padre->style()->standardIcon(icono, nullptr, padre).pixmap(lado, lado));
    etiqueta->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    etiqueta->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    return etiqueta;
}

QPushButton *crearBoton(const QString &texto, const QString &nombre, QWidget *padre,
                        bool porDefecto)
{
    auto *boton = new QPushButton(texto, padre);
    boton->setObjectName(nombre);
    boton->setMinimumWidth(90);
    boton->setDefault(porDefecto);
    return boton;
}

QWidget *ventanaActiva()
{
    // Returns nullptr when no window of the application is active; the dialogs then open without a
    // parent.
    return QApplication::activeWindow();
}

} // namespace rma
