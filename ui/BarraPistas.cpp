/*
 * Keeps a row of three flat buttons in step with the focus. Each application focus change calls
 * actualizar, which finds the registered look-up that now has the focus and shows its hint texts.
 * A click calls buscar for that look-up with the button's search, wrapped in the antesDeBuscar and
 * despuesDeBuscar signals.
 */
#include "ui/BarraPistas.h"

#include "ui/TbvDBEditLookup.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>

namespace rma {

namespace {
constexpr int kBotones = 3;
}

BarraPistas::BarraPistas(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("BarraPistas"));
    auto *capa = new QHBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < kBotones; ++i) {
        auto *p = new QPushButton(this);
        p->setObjectName(QStringLiteral("Pista%1").arg(i + 1));
        p->setFlat(true);
        // Clicking must not take the focus, or the hints of the field would vanish before buscar
        // runs.
        p->setFocusPolicy(Qt::NoFocus);
        p->setAutoDefault(false);
        p->setMinimumWidth(150);
        connect(p, &QPushButton::clicked, this, [this, i] { buscar(i); });
        m_botones.append(p);
        capa->addWidget(p);
    }
    m_foco = connect(qApp, &QApplication::focusChanged, this, &BarraPistas::actualizar);
    actualizar();
}

BarraPistas::~BarraPistas()
{
    // The form going away moves the focus while this row is half gone.
    disconnect(m_foco);
}

void BarraPistas::anadir(TCustomBvDBEditLookup *campo, const QStringList &textos,
                         const QList<int> &busquedas)
{
    m_pistas.append({campo, textos, busquedas});
    actualizar();
}

void BarraPistas::actualizar()
{
    QWidget *foco = QApplication::focusWidget();
    // Returning before m_actual is reset is what keeps the last field's hints and search target.
    if (foco && foco->window() != window()) return;
    m_actual = -1;
    for (int i = 0; i < m_pistas.size(); ++i)
        if (foco && m_pistas.at(i).campo == foco) m_actual = i;
    const QStringList textos = m_actual >= 0 ? m_pistas.at(m_actual).textos : QStringList();
    for (int i = 0; i < m_botones.size(); ++i) {
        // value(i) gives an empty text past the list and those buttons are disabled. Example: two
        // texts leave the third button blank and disabled.
        m_botones.at(i)->setText(textos.value(i));
        m_botones.at(i)->setEnabled(i < textos.size());
    }
}

void BarraPistas::buscar(int boton)
{
    if (m_actual < 0) return;
    const Pista &p = m_pistas.at(m_actual);
    TCustomBvDBEditLookup *campo = p.campo;
    if (!campo || !campo->isEnabled() || campo->isReadOnly()) return;
    campo->setFocus();
    Q_EMIT antesDeBuscar(campo);
    // Without an entry for this button, the search is the button's position. Example: no busquedas
    // and button 1 open search 1.
    campo->AbrirScan(p.busquedas.value(boton, boton));
    Q_EMIT despuesDeBuscar(campo);
}

} // namespace rma
