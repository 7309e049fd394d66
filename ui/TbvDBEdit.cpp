#include "ui/TbvDBEdit.h"

#include "ui/EnlaceCampo.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>

namespace rma {

TbvDBEdit::TbvDBEdit(QWidget *parent) : QLineEdit(parent) {}

void TbvDBEdit::enlazar(ConjuntoDatos *conjunto, const QString &campo)
{
    delete m_enlace;
    m_enlace = conjunto ? new EnlaceCampo(this, conjunto, campo, this) : nullptr;
}

Campo *TbvDBEdit::campo() const
{
    return m_enlace ? m_enlace->campo() : nullptr;
}

bool TbvDBEdit::event(QEvent *evento)
{
    // The control's own editing keys (Ctrl+A selects all...) give way to the screen's shortcuts.
    if (tbv::cederAtajoALaPantalla(this, evento)) return true;
    return QLineEdit::event(evento);
}

void TbvDBEdit::keyPressEvent(QKeyEvent *evento)
{
    Q_EMIT teclaPulsada(evento);
    if (tbv::teclaDeFormulario(this, evento, m_enterToTab, tbv::Flechas::Mover)) return;
    if (tbv::esTeclaDecimal(evento) && (m_decimal || tbv::esCampoDecimal(campo())) &&
        !isReadOnly()) {
        const QChar sep = tbv::separadorDecimal();
        // A second separator is refused; one inside the selection being replaced does not count.
        QString resto = text();
        if (hasSelectedText()) resto.remove(selectionStart(), selectedText().size());
        if (!resto.contains(sep)) insert(QString(sep));
        return;
    }
    QLineEdit::keyPressEvent(evento);
}

void TbvDBEdit::focusInEvent(QFocusEvent *evento)
{
    QLineEdit::focusInEvent(evento);
    m_marca.alEntrar();
    if (m_enRejilla) QTimer::singleShot(0, this, [this] { selectAll(); });
}

void TbvDBEdit::focusOutEvent(QFocusEvent *evento)
{
    m_marca.alSalir();
    QLineEdit::focusOutEvent(evento);
}

} // namespace rma
