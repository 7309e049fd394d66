/*
 * Helpers shared by the data-entry controls. They move the focus the way Tab does, detect keys the
 * screen claims as shortcuts, handle Enter and the arrows in a form, fix the decimal separator,
 * and build labelled grid cells and dialog headings. Controls call cederAtajoALaPantalla from
 * event() and teclaDeFormulario first thing in keyPressEvent.
 */
#include "ui/TbvComun.h"

#include "data/Campo.h"

#include <QAction>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QWidget>

namespace rma {

namespace tbv {

namespace {
// Reaches QWidget::focusNextPrevChild, the step Tab itself takes, from outside a widget: the
// member pointer is named through a class that makes it public, and is called on the widget.
struct AccesoFoco : QWidget
{
    using QWidget::focusNextPrevChild;
};
} // namespace

bool moverFoco(QWidget *desde, bool adelante)
{
    if (!desde) return false;
    bool (QWidget::*paso)(bool) = &AccesoFoco::focusNextPrevChild;
    // Asked of the parent, as QWidget itself does: some controls (the date edit) use the step
    // to walk their own sections, which is not what Enter is for.
    QWidget *quien = desde->isWindow() || !desde->parentWidget() ? desde : desde->parentWidget();
    return (quien->*paso)(adelante);
}

bool esIntro(const QKeyEvent *evento)
{
    return evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter;
}

bool esAtajoDeLaPantalla(const QWidget *control, const QKeyEvent *evento)
{
    // The key together with its modifiers, compared exactly against each action's shortcuts.
    const QKeySequence tecla(evento->keyCombination());
    // Walks from the control up to its window, inclusive, so actions of other windows never match.
    for (const QWidget *w = control; w; w = w->parentWidget()) {
        const QList<QAction *> acciones = w->actions();
        for (const QAction *a : acciones)
            if (a->isEnabled() && a->shortcuts().contains(tecla)) return true;
        if (w->isWindow()) break;
    }
    return false;
}

bool cederAtajoALaPantalla(const QWidget *control, QEvent *evento)
{
    if (evento->type() != QEvent::ShortcutOverride ||
        !esAtajoDeLaPantalla(control, static_cast<QKeyEvent *>(evento)))
        return false;
    // Ignoring the override lets Qt deliver the key as a shortcut instead of to the control; true
    // tells event() the event is settled.
    evento->ignore();
    return true;
}

bool teclaDeFormulario(QWidget *control, const QKeyEvent *evento, bool enterToTab, Flechas flechas)
{
    // The keypad flag is stripped so keypad Enter and keypad arrows count as plain keys; any other
    // modifier leaves the key to the control.
    const Qt::KeyboardModifiers mods = evento->modifiers() & ~Qt::KeypadModifier;
    if (!enterToTab || mods != Qt::NoModifier) return false;
    const bool abajo = evento->key() == Qt::Key_Down && flechas != Flechas::Propias;
    if (esIntro(evento) || abajo) {
        moverFoco(control, true);
        return true;
    }
    // For Up: Propias lets the control have it, Mover goes back one control, and BajarSolo returns
    // true without moving, which swallows the key.
    if (evento->key() != Qt::Key_Up || flechas == Flechas::Propias) return false;
    if (flechas == Flechas::Mover) moverFoco(control, false);
    return true;
}

QChar separadorDecimal()
{
    // Always a comma, whatever the locale.
    return QLatin1Char(',');
}

bool esTeclaDecimal(const QKeyEvent *evento)
{
    return evento->text() == QLatin1String(".") || evento->text() == QLatin1String(",") ||
           evento->key() == Qt::Key_Period || evento->key() == Qt::Key_Comma;
}

bool esCampoDecimal(const Campo *campo)
{
    return campo && campo->esFlotante();
}

QLabel *campoEnRejilla(QGridLayout *rejilla, const QString &texto, QWidget *control, int fila,
                       int columna, int ancho)
{
    auto *etiqueta = new QLabel(texto);
    etiqueta->setBuddy(control);
    QFont negrita = etiqueta->font();
    negrita.setBold(true);
    // Measured in bold, without the '&' mnemonic marker and with 4 pixels to spare, so the label
    // does not widen its column when it turns bold.
    etiqueta->setMinimumWidth(
        QFontMetrics(negrita).horizontalAdvance(QString(texto).remove(QLatin1Char('&'))) + 4);
    rejilla->addWidget(etiqueta, fila, columna, Qt::AlignRight | Qt::AlignVCenter);
    // The control starts in the next column and spans ancho columns.
    rejilla->addWidget(control, fila, columna + 1, 1, ancho);
    return etiqueta;
}

QLabel *tituloDialogo(const QString &texto)
{
    auto *titulo = new QLabel(texto);
    titulo->setObjectName(QStringLiteral("Titulo"));
    QFont letra = titulo->font();
    letra.setBold(true);
    // 1.3 times the point size the label inherits.
    letra.setPointSizeF(letra.pointSizeF() * 1.3);
    titulo->setFont(letra);
    return titulo;
}

} // namespace tbv

} // namespace rma
