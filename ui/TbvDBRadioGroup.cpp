/*
 * Binds a radio group to a dataset field through an EnlaceCampo. The link's adapter shows a field
 * value by ticking the matching item and reads back the chosen item's value. Each item's value
 * comes from Values by position, or is the item's text when Values is shorter. Every button the
 * base group creates gets this object as its event filter, so Enter on any button is seen here.
 */
#include "ui/TbvDBRadioGroup.h"

#include "ui/EnlaceCampo.h"
#include "ui/TbvComun.h"

#include <QKeyEvent>
#include <QRadioButton>

namespace rma {

TbvDBRadioGroup::TbvDBRadioGroup(QWidget *parent) : TbvDBRadioGroup(QString(), parent) {}

TbvDBRadioGroup::TbvDBRadioGroup(const QString &titulo, QWidget *parent)
    : TbvRadioGroup(titulo, parent)
{
}

void TbvDBRadioGroup::botonCreado(QRadioButton *boton)
{
    boton->installEventFilter(this);
}

void TbvDBRadioGroup::enlazar(ConjuntoDatos *conjunto, const QString &campo)
{
    // Rebinding drops the previous link first, and a null dataset leaves the group unbound.
    delete m_enlace;
    m_enlace = nullptr;
    if (!conjunto) return;
    EnlaceCampo::Adaptador a;
    a.mostrar = [this](const Campo *, const QVariant &v) { mostrarValor(v); };
    a.leer = [this] { return valorElegido(); };
    m_enlace = new EnlaceCampo(this, conjunto, campo, std::move(a), this);
    // Skips the write while the link reports it is showing a value, so a value the link pushes in
    // is not written straight back.
    connect(this, &TbvRadioGroup::elegido, m_enlace, [this] {
        if (m_enlace && !m_enlace->mostrando()) m_enlace->escribir();
    });
}

void TbvDBRadioGroup::mostrarValor(const QVariant &valor)
{
    // Values are compared as strings, so a field value 2 matches a stored "2". A null or unmatched
    // value stays -1, which unticks every item.
    int indice = -1;
    if (!valor.isNull()) {
        for (int i = 0; i < Items().size() && indice < 0; ++i) {
            const QVariant propio = i < m_valores.size() ? m_valores[i] : QVariant(Items()[i]);
            if (propio.toString() == valor.toString()) indice = i;
        }
    }
    setItemIndex(indice);
}

QVariant TbvDBRadioGroup::valorElegido() const
{
    const int i = ItemIndex();
    if (i < 0) return {};
    return i < m_valores.size() ? m_valores[i] : QVariant(Items()[i]);
}

bool TbvDBRadioGroup::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress && botones().contains(objeto)) {
        auto *k = static_cast<QKeyEvent *>(evento);
        Q_EMIT teclaPulsada(k);
        const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
        if (m_enterToTab && mods == Qt::NoModifier && tbv::esIntro(k)) {
            // From the last item, so the focus leaves the group instead of walking its items.
            tbv::moverFoco(botones().last(), true);
            return true;
        }
    }
    return TbvRadioGroup::eventFilter(objeto, evento);
}

} // namespace rma
