#pragma once

#include "ui/EnlaceCampo.h"
#include "ui/MarcaEtiquetas.h"
#include "ui/TbvComun.h"

#include <QComboBox>
#include <QPointer>

namespace rma {

// A combo box bound to a field. Its items may carry the value stored in the field (a code
// behind a readable text); without values the text itself is stored. Enter moves to the next
// control (while EnterToTab); the arrows keep their own behaviour.
class TbvDBComboBox : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(bool EnterToTab READ EnterToTab WRITE setEnterToTab)
    Q_PROPERTY(bool Etiqueta READ Etiqueta WRITE setEtiqueta)

public:
    explicit TbvDBComboBox(QWidget *parent = nullptr);

    // The items, and the value each one stores (empty: the text is stored).
    void setElementos(const QStringList &textos, const QVariantList &valores = {});
    void enlazar(ConjuntoDatos *conjunto, const QString &campo);
    EnlaceCampo *enlace() const { return m_enlace; }

    bool EnterToTab() const { return m_enterToTab; }
    void setEnterToTab(bool v) { m_enterToTab = v; }
    QLabel *Etiqueta1() const { return m_marca.etiqueta1(); }
    QLabel *Etiqueta2() const { return m_marca.etiqueta2(); }
    void setEtiqueta1(QLabel *l) { m_marca.setEtiqueta(1, l, this); }
    void setEtiqueta2(QLabel *l) { m_marca.setEtiqueta(2, l, this); }
    bool Etiqueta() const { return m_marca.activa(); }
    void setEtiqueta(bool v) { m_marca.setActiva(v); }

Q_SIGNALS:
    void teclaPulsada(QKeyEvent *evento);

protected:
    // Shows the field's value; the look-up combo finds its item by key.
    virtual void mostrarValor(const QVariant &valor);
    virtual QVariant valorElegido() const;
    bool tieneValores() const { return m_conValores; }

    bool event(QEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    void focusInEvent(QFocusEvent *evento) override;
    void focusOutEvent(QFocusEvent *evento) override;

private:
    QPointer<EnlaceCampo> m_enlace;
    MarcaEtiquetas m_marca;
    bool m_enterToTab = true;
    bool m_conValores = false;
};

} // namespace rma
