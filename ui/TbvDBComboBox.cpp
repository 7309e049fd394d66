/*
 * A combo box that maps between a field's value and its items. mostrarValor and valorElegido are
 * the adapter the EnlaceCampo uses to show and read the value. Index changes, and edits typed into
 * an editable box, write back through the link except while a value is being shown.
 */
#include "ui/TbvDBComboBox.h"

#include "ui/EnlaceCampo.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace rma {

TbvDBComboBox::TbvDBComboBox(QWidget *parent) : QComboBox(parent) {}

void TbvDBComboBox::setElementos(const QStringList &textos, const QVariantList &valores)
{
    clear();
    // Any value list switches the whole box to storing item data.
    m_conValores = !valores.isEmpty();
    for (int i = 0; i < textos.size(); ++i)
        addItem(textos[i], i < valores.size() ? valores[i] : QVariant(textos[i]));
    // Shown again so the field's current value finds its item in the new list.
    if (m_enlace) m_enlace->mostrar();
}

void TbvDBComboBox::enlazar(ConjuntoDatos *conjunto, const QString &campo)
{
    delete m_enlace;
    m_enlace = nullptr;
    if (!conjunto) return;
    EnlaceCampo::Adaptador a;
    a.mostrar = [this](const Campo *, const QVariant &v) { mostrarValor(v); };
    a.leer = [this] { return valorElegido(); };
    m_enlace = new EnlaceCampo(this, conjunto, campo, std::move(a), this);
    // Showing a value changes the index and fires this signal; the mostrando() guard keeps that
    // shown value from being written straight back into the record.
    connect(this, &QComboBox::currentIndexChanged, m_enlace, [this] {
        if (m_enlace && !m_enlace->mostrando()) m_enlace->escribir();
    });
    if (isEditable())
        connect(lineEdit(), &QLineEdit::textEdited, m_enlace, [this] {
            if (m_enlace && !m_enlace->mostrando()) m_enlace->escribir();
        });
}

void TbvDBComboBox::mostrarValor(const QVariant &valor)
{
    if (valor.isNull()) {
        setCurrentIndex(-1);
        if (isEditable()) setEditText(QString());
        return;
    }
    int i = m_conValores ? findData(valor) : findText(valor.toString());
    // Example: an item holding the number 5 does not match a value read as the text "5" in
    // findData, but both turn into "5" here.
    if (i < 0 && m_conValores) {
        // Codes come back from the database as text or number: compare their texts.
        for (int k = 0; k < count() && i < 0; ++k)
            if (itemData(k).toString() == valor.toString()) i = k;
    }
    setCurrentIndex(i);
    // A value that is not in the list stays visible in an editable box's editor.
    if (i < 0 && isEditable()) setEditText(valor.toString());
}

QVariant TbvDBComboBox::valorElegido() const
{
    const int i = currentIndex();
    // Typed text that differs from the current item's text is what gets stored; empty text stores
    // null.
    if (isEditable() && (i < 0 || itemText(i) != currentText()))
        return currentText().isEmpty() ? QVariant() : QVariant(currentText());
    if (i < 0) return {};
    return m_conValores ? itemData(i) : QVariant(itemText(i));
}

bool TbvDBComboBox::event(QEvent *evento)
{
    // The control's own editing keys (Ctrl+A selects all...) give way to the screen's shortcuts.
    if (tbv::cederAtajoALaPantalla(this, evento)) return true;
    return QComboBox::event(evento);
}

void TbvDBComboBox::keyPressEvent(QKeyEvent *evento)
{
    Q_EMIT teclaPulsada(evento);
    if (tbv::teclaDeFormulario(this, evento, m_enterToTab, tbv::Flechas::Propias)) return;
    QComboBox::keyPressEvent(evento);
}

void TbvDBComboBox::focusInEvent(QFocusEvent *evento)
{
    QComboBox::focusInEvent(evento);
    m_marca.alEntrar();
}

void TbvDBComboBox::focusOutEvent(QFocusEvent *evento)
{
    // The list dropped down takes the focus for a moment: the field is still being edited.
    if (evento->reason() != Qt::PopupFocusReason) m_marca.alSalir();
    QComboBox::focusOutEvent(evento);
}

} // namespace rma
