#pragma once

#include <QStyle>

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
// The window the dialogs of the message service belong to.
QWidget *ventanaActiva();

} // namespace rma
