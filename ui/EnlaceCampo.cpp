/*
 * Keeps one edit widget and one dataset field in step both ways. The dataset's open, close, reset
 * and position signals, and changes to the current row, call mostrar(), which fills the widget
 * from the field. The widget's own change signal, hooked in conectarWidget(), calls escribir(),
 * which reads the widget and hands the value to escribirValor(); that puts the dataset in edit
 * mode and sets the field. m_mostrando is set while mostrar() fills the widget, so the change
 * signals this raises are not written back. An Adaptador replaces both the showing and the reading
 * for widgets the class does not know.
 */
#include "ui/EnlaceCampo.h"

#include "data/ConjuntoDatos.h"
#include "data/ErrorBaseDatos.h"
#include "data/ErrorDataSet.h"
#include "data/OperacionAbortada.h"
#include "data/ServicioMensajes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>

namespace rma {

EnlaceCampo::EnlaceCampo(QWidget *widget, ConjuntoDatos *conjunto, const QString &campo,
                         QObject *parent)
    : EnlaceCampo(widget, conjunto, campo, Adaptador{}, parent)
{
}

// With no parent given, the widget becomes the QObject parent, so the binding is destroyed along
// with the widget.
EnlaceCampo::EnlaceCampo(QWidget *widget, ConjuntoDatos *conjunto, const QString &campo,
                         Adaptador adaptador, QObject *parent)
    : QObject(parent ? parent : widget), m_widget(widget), m_conjunto(conjunto), m_campo(campo),
      m_adaptador(std::move(adaptador))
{
    auto refrescar = [this] { mostrar(); };
    connect(conjunto, &ConjuntoDatos::abierto, this, refrescar);
    connect(conjunto, &ConjuntoDatos::cerrado, this, refrescar);
    connect(conjunto, &ConjuntoDatos::reiniciado, this, refrescar);
    connect(conjunto, &ConjuntoDatos::posicionCambiada, this, refrescar);
    connect(conjunto, &ConjuntoDatos::filaCambiada, this, [this](int fila) {
        // The widget only shows the current row, so changes to any other row are ignored.
        if (m_conjunto && fila == m_conjunto->filaActual()) mostrar();
    });
    conectarWidget();
    // Fills the widget at once, or disables it if the dataset is not active yet.
    mostrar();
}

Campo *EnlaceCampo::campo() const
{
    // A closed or destroyed dataset gives no field, and mostrar() then disables the widget.
    if (!m_conjunto || !m_conjunto->activo()) return nullptr;
    return m_conjunto->buscarCampo(m_campo);
}

bool EnlaceCampo::escrituraDiferida() const
{
    const Campo *c = campo();
    // True only for a line edit over a non-text field; such edits write on editingFinished instead
    // of on every keystroke.
    return qobject_cast<QLineEdit *>(m_widget.data()) && c && !c->esTexto();
}

void EnlaceCampo::conectarWidget()
{
    // With a read adaptor, no signal is hooked because the widget calls escribir() itself.
    if (m_adaptador.leer) return;
    auto alEscribir = [this] {
        if (!m_mostrando) escribir();
    };
    if (auto *e = qobject_cast<QLineEdit *>(m_widget.data())) {
        // textEdited is emitted only for user typing, not for setText() in mostrar().
        connect(e, &QLineEdit::textEdited, this, [this] {
            if (!escrituraDiferida()) escribir();
        });
        connect(e, &QLineEdit::editingFinished, this, [this] {
            // editingFinished also fires when focus leaves without a change; comparing with the
            // field's display text keeps an untouched edit from putting the row in edit mode.
            if (escrituraDiferida() && campo() &&
                campo()->textoVisualizacion() != qobject_cast<QLineEdit *>(m_widget.data())->text())
                escribir();
        });
    } else if (auto *p = qobject_cast<QPlainTextEdit *>(m_widget.data())) {
        connect(p, &QPlainTextEdit::textChanged, this, alEscribir);
    } else if (auto *t = qobject_cast<QTextEdit *>(m_widget.data())) {
        connect(t, &QTextEdit::textChanged, this, alEscribir);
    } else if (auto *c = qobject_cast<QCheckBox *>(m_widget.data())) {
        connect(c, &QCheckBox::toggled, this, alEscribir);
    } else if (auto *cb = qobject_cast<QComboBox *>(m_widget.data())) {
        // currentTextChanged also covers typing in an editable combo, so its free text is written
        // too.
        connect(cb, &QComboBox::currentTextChanged, this, alEscribir);
    } else if (auto *s = qobject_cast<QSpinBox *>(m_widget.data())) {
        connect(s, &QSpinBox::valueChanged, this, alEscribir);
    } else if (auto *d = qobject_cast<QDoubleSpinBox *>(m_widget.data())) {
        connect(d, &QDoubleSpinBox::valueChanged, this, alEscribir);
    } else if (auto *dt = qobject_cast<QDateTimeEdit *>(m_widget.data())) {
        connect(dt, &QDateTimeEdit::dateTimeChanged, this, alEscribir);
    }
}

void EnlaceCampo::mostrar()
{
    if (!m_widget) return;
    m_mostrando = true;
    const Campo *c = campo();
    const QVariant v = c ? c->valor() : QVariant();
    if (!c) {
        // The flag is set only if the widget was enabled when the field went missing; a widget a
        // screen had already disabled keeps the flag false, so it is not re-enabled later.
        m_deshabilitadoSinCampo = m_deshabilitadoSinCampo || m_widget->isEnabled();
        m_widget->setEnabled(false);
    } else if (m_deshabilitadoSinCampo) {
        m_deshabilitadoSinCampo = false;
        m_widget->setEnabled(true);
    }
    if (m_adaptador.mostrar) {
        m_adaptador.mostrar(c, v);
    } else if (auto *e = qobject_cast<QLineEdit *>(m_widget.data())) {
        // For Numerico fields the display text loses its '.' characters; other numeric types show
        // the raw value with '.' turned into ',', so 12.5 is shown as "12,5".
        if (c && c->tipo() == TipoDato::Numerico)
            e->setText(v.isNull() ? QString() : c->textoVisualizacion().remove(QLatin1Char('.')));
        else if (c && c->esNumerico())
            e->setText(v.isNull() ? QString()
                                  : v.toString().replace(QLatin1Char('.'), QLatin1Char(',')));
        else
            e->setText(c ? c->textoVisualizacion() : QString());
        // The length limit applies only to text fields with a declared size.
        if (c && c->tamano() > 0 && c->tipo() == TipoDato::Texto) e->setMaxLength(c->tamano());
    } else if (auto *p = qobject_cast<QPlainTextEdit *>(m_widget.data())) {
        // Comparing first keeps the cursor where it is when the text is already the same;
        // setPlainText would reset it.
        if (p->toPlainText() != v.toString()) p->setPlainText(v.toString());
    } else if (auto *t = qobject_cast<QTextEdit *>(m_widget.data())) {
        if (t->toPlainText() != v.toString()) t->setPlainText(v.toString());
    } else if (auto *cb = qobject_cast<QCheckBox *>(m_widget.data())) {
        // A value of 1, or a bool true, checks the box; 0, null or any other number leaves it
        // unchecked.
        cb->setChecked(v.toInt() == 1 || (v.metaType().id() == QMetaType::Bool && v.toBool()));
    } else if (auto *co = qobject_cast<QComboBox *>(m_widget.data())) {
        const int i = co->findText(v.toString());
        // A value not in the list is shown as free text in an editable combo; a fixed combo shows
        // no selection (index -1).
        if (i >= 0)
            co->setCurrentIndex(i);
        else if (co->isEditable())
            co->setEditText(v.toString());
        else
            co->setCurrentIndex(-1);
    } else if (auto *s = qobject_cast<QSpinBox *>(m_widget.data())) {
        s->setValue(v.toInt());
    } else if (auto *d = qobject_cast<QDoubleSpinBox *>(m_widget.data())) {
        d->setValue(c && c->tipo() == TipoDato::Numerico && !v.isNull()
                        ? v.value<Numerico>().aDouble()
                        : v.toDouble());
    } else if (auto *dt = qobject_cast<QDateTimeEdit *>(m_widget.data())) {
        dt->setDateTime(c ? c->comoFechaHora() : QDateTime());
    }
    m_mostrando = false;
}

bool EnlaceCampo::escribir()
{
    Campo *c = campo();
    // Refuses while mostrar() is filling the widget, which stops the widget's echo from being
    // written back as a user change.
    if (!c || !m_widget || m_mostrando) return false;
    QVariant valor;
    if (m_adaptador.leer) {
        valor = m_adaptador.leer();
    } else if (auto *e = qobject_cast<QLineEdit *>(m_widget.data())) {
        valor = e->text();
    } else if (auto *p = qobject_cast<QPlainTextEdit *>(m_widget.data())) {
        valor = p->toPlainText();
    } else if (auto *t = qobject_cast<QTextEdit *>(m_widget.data())) {
        valor = t->toPlainText();
    } else if (auto *cb = qobject_cast<QCheckBox *>(m_widget.data())) {
        // Flags are smallint 1/0 columns.
        valor = c->tipo() == TipoDato::Logico ? QVariant(cb->isChecked())
                                              : QVariant(cb->isChecked() ? 1 : 0);
    } else if (auto *co = qobject_cast<QComboBox *>(m_widget.data())) {
        valor = co->currentText();
    } else if (auto *s = qobject_cast<QSpinBox *>(m_widget.data())) {
        valor = s->value();
    } else if (auto *d = qobject_cast<QDoubleSpinBox *>(m_widget.data())) {
        valor = d->value();
    } else if (auto *dt = qobject_cast<QDateTimeEdit *>(m_widget.data())) {
        valor = dt->dateTime();
    }
    return escribirValor(valor);
}

bool EnlaceCampo::escribirValor(const QVariant &valor)
{
    Campo *c = campo();
    if (!c || !m_widget || m_mostrando) return false;
    try {
        // Entering edit mode is inside the try, so a refusal from editar() is caught and reported
        // the same way as a refused value.
        if (!m_conjunto->enEdicion()) m_conjunto->editar();
        c->fijarValor(valor);
        return true;
    } catch (const ErrorDataSet &e) {
        ServicioMensajes::instancia()->avisar(e.texto());
    } catch (const ErrorBaseDatos &e) {
        ServicioMensajes::instancia()->avisar(e.texto());
    } catch (const OperacionAbortada &) {
    }
    // Reached only after an exception; refilling the widget from the field throws away the refused
    // input.
    mostrar();
    return false;
}

} // namespace rma
