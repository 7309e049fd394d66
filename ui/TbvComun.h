#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QPointer>

class QKeyEvent;
class QObject;
class QWidget;

class QGridLayout;
class QLabel;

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

} // namespace tbv

// The labels of a field (Etiqueta1, Etiqueta2), marked red and bold while the field has the
// focus when Etiqueta is true. Each label keeps its own colour and weight, which come back when
// the focus leaves. A label destroyed elsewhere is forgotten; with neither label left the
// marking switches itself off.
class MarcaEtiquetas
{
public:
    QLabel *etiqueta1() const { return m_etiquetas[0].etiqueta; }
    QLabel *etiqueta2() const { return m_etiquetas[1].etiqueta; }
    // `duenno` is the control: it hears of the label's destruction.
    void setEtiqueta(int numero, QLabel *etiqueta, QObject *duenno);
    bool activa() const { return m_activa; }
    void setActiva(bool activa) { m_activa = activa; }

    void alEntrar();
    // For controls that keep their labels in members of their own: takes them, then marks.
    void alEntrar(bool activa, QLabel *etiqueta1, QLabel *etiqueta2, QObject *duenno);
    void alSalir();
    bool marcadas() const { return m_marcadas; }

private:
    void olvidar(QObject *etiqueta);

    struct Guardada
    {
        QPointer<QLabel> etiqueta;
        QPalette paleta;
        QFont fuente;
        bool fuentePropia = false;
        bool paletaPropia = false;
    };
    Guardada m_etiquetas[2];
    bool m_activa = false;
    bool m_marcadas = false;
};

} // namespace rma
