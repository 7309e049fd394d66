#pragma once

#include "ui/EnlaceCampo.h"
#include <QCheckBox>
#include <QPointer>

namespace rma {

// A check box bound to a flag field (1 ticked, 0 not). Enter and Down move to the next control
// and Up is swallowed (while EnterToTab), so a form can be walked without changing the flag.
class TbvDBCheckBox : public QCheckBox
{
    Q_OBJECT
    Q_PROPERTY(bool EnterToTab READ EnterToTab WRITE setEnterToTab)

public:
    explicit TbvDBCheckBox(QWidget *parent = nullptr);
    explicit TbvDBCheckBox(const QString &texto, QWidget *parent = nullptr);

    void enlazar(ConjuntoDatos *conjunto, const QString &campo);
    EnlaceCampo *enlace() const { return m_enlace; }

    bool EnterToTab() const { return m_enterToTab; }
    void setEnterToTab(bool v) { m_enterToTab = v; }

Q_SIGNALS:
    void teclaPulsada(QKeyEvent *evento);

protected:
    void keyPressEvent(QKeyEvent *evento) override;

private:
    QPointer<EnlaceCampo> m_enlace;
    bool m_enterToTab = true;
};

} // namespace rma
