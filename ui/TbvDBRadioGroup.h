#pragma once

#include "ui/EnlaceCampo.h"
#include "ui/TbvRadioGroup.h"

#include <QPointer>
#include <QVariantList>

namespace rma {

// A radio group bound to a field: each item stores its value (Values; without values the
// item's text). Enter moves to the control after the group (while EnterToTab); the arrows
// keep their own behaviour, moving between the items.
class TbvDBRadioGroup : public TbvRadioGroup
{
    Q_OBJECT
    Q_PROPERTY(bool EnterToTab READ EnterToTab WRITE setEnterToTab)

public:
    explicit TbvDBRadioGroup(QWidget *parent = nullptr);
    explicit TbvDBRadioGroup(const QString &titulo, QWidget *parent = nullptr);

    void setValues(const QVariantList &valores) { m_valores = valores; }
    QVariantList Values() const { return m_valores; }
    void enlazar(ConjuntoDatos *conjunto, const QString &campo);
    EnlaceCampo *enlace() const { return m_enlace; }

    bool EnterToTab() const { return m_enterToTab; }
    void setEnterToTab(bool v) { m_enterToTab = v; }

Q_SIGNALS:
    void teclaPulsada(QKeyEvent *evento);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void botonCreado(QRadioButton *boton) override;

private:
    void mostrarValor(const QVariant &valor);
    QVariant valorElegido() const;

    QPointer<EnlaceCampo> m_enlace;
    QVariantList m_valores;
    bool m_enterToTab = true;
};

} // namespace rma
