#include "TbvDBCheckBox.h"

#include "EnlaceCampo.h"
#include "TbvComun.h"

#include <QKeyEvent>

namespace rma {

TbvDBCheckBox::TbvDBCheckBox(QWidget *parent) : QCheckBox(parent) {}

TbvDBCheckBox::TbvDBCheckBox(const QString &texto, QWidget *parent) : QCheckBox(texto, parent) {}

void TbvDBCheckBox::enlazar(ConjuntoDatos *conjunto, const QString &campo)
{
    delete m_enlace;
    m_enlace = conjunto ? new EnlaceCampo(this, conjunto, campo, this) : nullptr;
}

void TbvDBCheckBox::keyPressEvent(QKeyEvent *evento)
{
    Q_EMIT teclaPulsada(evento);
    const Qt::KeyboardModifiers mods = evento->modifiers() & ~Qt::KeypadModifier;
    if (m_enterToTab && mods == Qt::NoModifier) {
        if (tbv::esIntro(evento) || evento->key() == Qt::Key_Down) {
            tbv::moverFoco(this, true);
            return;
        }
        if (evento->key() == Qt::Key_Up) return;
    }
    QCheckBox::keyPressEvent(evento);
}

} // namespace rma
