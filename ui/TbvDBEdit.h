#pragma once

#include "ui/EnlaceCampo.h"
#include "ui/MarcaEtiquetas.h"
#include "ui/TbvComun.h"

#include <QLineEdit>
#include <QPointer>

namespace rma {

class Campo;

// The module's edit bound to a field. Enter and Down move to the next control, Up to the
// previous one (while EnterToTab); its labels are marked while it has the focus (Etiqueta);
// on a floating-point field "." and "," both type the decimal separator, and only one.
class TbvDBEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(bool EnterToTab READ EnterToTab WRITE setEnterToTab)
    Q_PROPERTY(bool Etiqueta READ Etiqueta WRITE setEtiqueta)

public:
    explicit TbvDBEdit(QWidget *parent = nullptr);

    void enlazar(ConjuntoDatos *conjunto, const QString &campo);
    EnlaceCampo *enlace() const { return m_enlace; }
    Campo *campo() const;

    bool EnterToTab() const { return m_enterToTab; }
    void setEnterToTab(bool v) { m_enterToTab = v; }
    QLabel *Etiqueta1() const { return m_marca.etiqueta1(); }
    QLabel *Etiqueta2() const { return m_marca.etiqueta2(); }
    void setEtiqueta1(QLabel *l) { m_marca.setEtiqueta(1, l, this); }
    void setEtiqueta2(QLabel *l) { m_marca.setEtiqueta(2, l, this); }
    bool Etiqueta() const { return m_marca.activa(); }
    void setEtiqueta(bool v) { m_marca.setActiva(v); }
    Qt::Alignment Alignment() const { return alignment(); }
    void setAlignmentTbv(Qt::Alignment a) { setAlignment(a | Qt::AlignVCenter); }
    // Set when the edit works inside a grid: it selects its whole text on entering.
    void setEnRejilla(bool v) { m_enRejilla = v; }
    // A decimal number edit without a bound field (a grid cell of a floating-point column).
    void setDecimal(bool v) { m_decimal = v; }

Q_SIGNALS:
    // Every key pressed in the control, before the control acts on it (also the keys it
    // consumes to move the focus): the screen's own key-down handler.
    void teclaPulsada(QKeyEvent *evento);

protected:
    bool event(QEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    void focusInEvent(QFocusEvent *evento) override;
    void focusOutEvent(QFocusEvent *evento) override;

private:
    QPointer<EnlaceCampo> m_enlace;
    MarcaEtiquetas m_marca;
    bool m_enterToTab = true;
    bool m_enRejilla = false;
    bool m_decimal = false;
};

} // namespace rma
