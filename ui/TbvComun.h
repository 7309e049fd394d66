#pragma once

#include <QChar>
#include <QString>

class QEvent;
class QGridLayout;
class QKeyEvent;
class QLabel;
class QWidget;

namespace rma {

class Campo;

// What the module's data-entry controls share: moving through a form with Enter and the
// arrows, and the decimal separator of numeric fields.
namespace tbv {

// Moves the focus to the next (or previous) control of the window's tab order, exactly as Tab
// (or Shift+Tab) would. True when the focus moved.
bool moverFoco(QWidget *desde, bool adelante);

// Enter and Return, with or without the keypad.
bool esIntro(const QKeyEvent *evento);

// True when the key is the shortcut of an enabled action of the control's screen (Ctrl+A
// "Añadir registro"...): the control then lets the screen have it instead of using it itself.
bool esAtajoDeLaPantalla(const QWidget *control, const QKeyEvent *evento);

// A ShortcutOverride of a key that is the screen's shortcut: ignored, so the screen gets it
// instead of the control's own editing keys. True when the event was such a one.
bool cederAtajoALaPantalla(const QWidget *control, QEvent *evento);

// What the arrow keys do in a control that moves through the form with Enter.
enum class Flechas {
    Propias,     // the control's own behaviour
    Mover,       // Down: next control, Up: previous control
    BajarSolo,   // Down: next control, Up: swallowed
};
// The form keys of a data-entry control: plain Enter (and the arrows as told) move the focus.
// True when the key was used that way; the control must not act on it then.
bool teclaDeFormulario(QWidget *control, const QKeyEvent *evento, bool enterToTab, Flechas flechas);

// The decimal separator the module writes numbers with.
QChar separadorDecimal();
// "." and "," typed into a floating-point field both mean the decimal separator.
bool esTeclaDecimal(const QKeyEvent *evento);
bool esCampoDecimal(const Campo *campo);

// Places "label  control" in a form's grid: the label is the control's buddy, right-aligned,
// with room for the bold look it takes while its control is being edited.
QLabel *campoEnRejilla(QGridLayout *rejilla, const QString &texto, QWidget *control, int fila,
                       int columna, int ancho = 1);

// The heading a dialog opens with: bold, a size larger (object name "Titulo").
QLabel *tituloDialogo(const QString &texto);

} // namespace tbv

} // namespace rma
