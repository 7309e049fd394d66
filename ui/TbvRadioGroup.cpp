/*
 * Builds a framed set of exclusive radio buttons from a list of texts. A QButtonGroup gives each
 * button its item position as its id, so the checked id is the chosen index. Changing the items or
 * the column count rebuilds every button and keeps the previous choice while that index still
 * exists. Each new button is passed to botonCreado, and elegido reports every newly ticked index,
 * or -1 when the choice is cleared.
 */
#include "ui/TbvRadioGroup.h"

#include "ui/TbvGroupBox.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace rma {

TbvRadioGroup::TbvRadioGroup(QWidget *parent) : TbvRadioGroup(QString(), parent) {}

TbvRadioGroup::TbvRadioGroup(const QString &titulo, QWidget *parent)
    : QGroupBox(titulo, parent), m_colorBorde(QColor(0xB8, 0xC4, 0xD2))
{
    m_grupo = new QButtonGroup(this);
    m_grupo->setExclusive(true);
    m_capa = new QGridLayout(this);
    m_capa->setContentsMargins(10, 6, 10, 8);
    m_capa->setHorizontalSpacing(18);
    m_capa->setVerticalSpacing(4);
    // idToggled fires both for the button turned off and for the one turned on, and only the one
    // turned on is reported.
    connect(m_grupo, &QButtonGroup::idToggled, this, [this](int id, bool activo) {
        if (activo) Q_EMIT elegido(id);
    });
}

void TbvRadioGroup::setItems(const QStringList &items)
{
    m_items = items;
    reconstruir();
}

void TbvRadioGroup::setColumns(int columnas)
{
    m_columnas = qMax(1, columnas);
    reconstruir();
}

void TbvRadioGroup::reconstruir()
{
    // This is read before the buttons are deleted, because afterwards checkedId would be -1.
    const int anterior = ItemIndex();
    qDeleteAll(m_botones);
    m_botones.clear();
    // The row count rounds up. For example, 7 items in 3 columns give 3 rows, so item 4 goes to
    // row 1, column 1.
    const int filas = (static_cast<int>(m_items.size()) + m_columnas - 1) / m_columnas;
    for (int i = 0; i < m_items.size(); ++i) {
        auto *b = new QRadioButton(m_items[i], this);
        b->setObjectName(QStringLiteral("Opcion%1").arg(i));
        m_grupo->addButton(b, i);
        // Column by column, as the items are read.
        m_capa->addWidget(b, filas ? i % filas : 0, filas ? i / filas : 0);
        m_botones.append(b);
        botonCreado(b);
    }
    if (anterior >= 0 && anterior < m_botones.size()) m_botones[anterior]->setChecked(true);
}

int TbvRadioGroup::ItemIndex() const
{
    return m_grupo->checkedId();
}

void TbvRadioGroup::setItemIndex(int indice)
{
    // Setting the current index again does nothing and emits nothing.
    if (indice == ItemIndex()) return;
    if (indice < 0 || indice >= m_botones.size()) {
        // No item chosen: an exclusive group cannot untick its last button by itself.
        m_grupo->setExclusive(false);
        for (QRadioButton *b : std::as_const(m_botones))
            b->setChecked(false);
        m_grupo->setExclusive(true);
        Q_EMIT elegido(-1);
        return;
    }
    m_botones[indice]->setChecked(true);
}

QRadioButton *TbvRadioGroup::boton(int indice) const
{
    return indice >= 0 && indice < m_botones.size() ? m_botones[indice] : nullptr;
}

void TbvRadioGroup::setBorderColor(const QColor &color)
{
    m_colorBorde = color;
    update();
}

void TbvRadioGroup::paintEvent(QPaintEvent *)
{
    pintarMarcoGrupo(this, m_colorBorde);
}

} // namespace rma
