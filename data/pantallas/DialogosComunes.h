#pragma once

#include <QStyle>

class QDialog;
class QLabel;
class QPushButton;
class QWidget;

namespace rma {

// Pieces every message dialog shares, so they all look alike.

// A label holding one of the style's message-box icons.
QLabel *crearIcono(QStyle::StandardPixmap icono, QWidget *padre);
// A button with its caption and object name; the default one answers Enter.
QPushButton *crearBoton(const QString &texto, const QString &nombre, QWidget *padre,
                        bool porDefecto = false);
// The usual message layout: the icon beside the content, the buttons at the bottom right; the
// buttons accept and reject the dialog (a notice has no cancel button: nullptr).
void montarMensajeConBotones(QDialog *dialogo, QStyle::StandardPixmap icono, QWidget *contenido,
                             QPushButton *aceptar, QPushButton *cancelar, int separacion);
// The window the dialogs of the message service belong to.
QWidget *ventanaActiva();

} // namespace rma
