/*
 * A check box that emits each key press and lets the form keys move the focus; its field link is
 * an EnlaceCampo owned by the box.
 */
#include "ui/TbvDBCheckBox.h"

#include "ui/EnlaceCampo.h"
#include "ui/TbvComun.h"

#include <QKeyEvent>

namespace rma {

TbvDBCheckBox::TbvDBCheckBox(QWidget *parent) : QCheckBox(parent) {}

TbvDBCheckBox::TbvDBCheckBox(const QString &texto, QWidget *parent) : QCheckBox(texto, parent) {}

void TbvDBCheckBox::enlazar(ConjuntoDatos *conjunto, const QString &campo)
{
    // The previous link goes first; a null data set leaves the box unbound.
    delete m_enlace;
    m_enlace = conjunto ? new EnlaceCampo(this, conjunto, campo, this) : nullptr;
}

void TbvDBCheckBox::keyPressEvent(QKeyEvent *evento)
{
    // Emitted before any handling, so listeners also see keys that then move the focus.
    Q_EMIT teclaPulsada(evento);
    if (tbv::teclaDeFormulario(this, evento, m_enterToTab, tbv::Flechas::BajarSolo)) return;
    QCheckBox::keyPressEvent(evento);
}

} // namespace rma
