/*
 * A date picker bound to a field that uses its minimum date, kSinFecha, to mean no date. The
 * constructor makes that minimum show as blank, vacio tests for it, and mostrarValor and
 * valorElegido turn it into and out of a null field value. F3 opens a calendar popup of the
 * picker's own, built on first use, that writes the chosen day back into the picker.
 */
#include "ui/TbvDBDateTimePicker.h"

#include "data/Campo.h"
#include "ui/EnlaceCampo.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace rma {

namespace {
// The lowest date stands for "no date": the picker shows it as an empty text.
const QDateTime kSinFecha(QDate(1752, 9, 14), QTime(0, 0));
} // namespace

TbvDBDateTimePicker::TbvDBDateTimePicker(QWidget *parent) : QDateTimeEdit(parent)
{
    setCalendarPopup(true);
    // The minimum, together with the special value text below, makes the no-date value show as a
    // blank.
    setMinimumDateTime(kSinFecha);
    setSpecialValueText(QStringLiteral(" "));
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // A new picker starts empty.
    setDateTime(kSinFecha);
}

void TbvDBDateTimePicker::setConHora(bool conHora)
{
    m_conHora = conHora;
    setDisplayFormat(conHora ? QStringLiteral("dd/MM/yyyy HH:mm") : QStringLiteral("dd/MM/yyyy"));
}

bool TbvDBDateTimePicker::vacio() const
{
    // The minimum clamps any earlier value, so less-or-equal covers every empty case.
    return dateTime() <= kSinFecha;
}

void TbvDBDateTimePicker::vaciar()
{
    setDateTime(kSinFecha);
}

void TbvDBDateTimePicker::enlazar(ConjuntoDatos *conjunto, const QString &campo)
{
    delete m_enlace;
    m_enlace = nullptr;
    if (!conjunto) return;
    EnlaceCampo::Adaptador a;
    a.mostrar = [this](const Campo *, const QVariant &v) { mostrarValor(v); };
    a.leer = [this] { return valorElegido(); };
    m_enlace = new EnlaceCampo(this, conjunto, campo, std::move(a), this);
    connect(this, &QDateTimeEdit::dateTimeChanged, m_enlace, [this] {
        if (m_enlace && !m_enlace->mostrando()) m_enlace->escribir();
    });
}

void TbvDBDateTimePicker::mostrarValor(const QVariant &valor)
{
    QDateTime f = valor.toDateTime();
    // A value that gives no valid date-time but a valid date is taken from the start of that day.
    if (!f.isValid() && valor.canConvert<QDate>() && valor.toDate().isValid())
        f = valor.toDate().startOfDay();
    // A null or unreadable value shows as empty.
    setDateTime(f.isValid() ? f : kSinFecha);
}

QVariant TbvDBDateTimePicker::valorElegido() const
{
    if (vacio()) return {};
    // Without the time shown, the stored value always has its time set to midnight.
    if (!m_conHora) return QDateTime(date(), QTime(0, 0));
    return dateTime();
}

void TbvDBDateTimePicker::abrirCalendario()
{
    if (!m_marcoCalendario) {
        // A Qt::Popup window, which Qt closes on a click outside it.
        m_marcoCalendario = new QWidget(this, Qt::Popup);
        m_marcoCalendario->setObjectName(QStringLiteral("CalendarioF3"));
        auto *capa = new QVBoxLayout(m_marcoCalendario);
        capa->setContentsMargins(1, 1, 1, 1);
        m_calendario = new QCalendarWidget(m_marcoCalendario);
        m_calendario->setGridVisible(true);
        m_calendario->setFirstDayOfWeek(Qt::Monday);
        capa->addWidget(m_calendario);
        auto elegir = [this](QDate d) {
            // The current time is kept only when time is shown and a date was already set;
            // otherwise the time is midnight.
            setDateTime(QDateTime(d, m_conHora && !vacio() ? time() : QTime(0, 0)));
            m_marcoCalendario->hide();
            setFocus(Qt::PopupFocusReason);
        };
        // Both signals pick the day: clicked for a single click, activated for Enter or a double
        // click.
        connect(m_calendario, &QCalendarWidget::activated, this, elegir);
        connect(m_calendario, &QCalendarWidget::clicked, this, elegir);
    }
    // An empty picker opens the calendar on today's date.
    m_calendario->setSelectedDate(vacio() ? QDate::currentDate() : date());
    m_marcoCalendario->adjustSize();
    // Placed just below the picker, aligned with its left edge.
    m_marcoCalendario->move(mapToGlobal(QPoint(0, height())));
    m_marcoCalendario->show();
    m_calendario->setFocus(Qt::PopupFocusReason);
}

bool TbvDBDateTimePicker::calendarioAbierto() const
{
    return m_marcoCalendario && m_marcoCalendario->isVisible();
}

bool TbvDBDateTimePicker::event(QEvent *evento)
{
    // The control's own editing keys (Ctrl+A selects all...) give way to the screen's shortcuts.
    if (tbv::cederAtajoALaPantalla(this, evento)) return true;
    return QDateTimeEdit::event(evento);
}

void TbvDBDateTimePicker::keyPressEvent(QKeyEvent *evento)
{
    Q_EMIT teclaPulsada(evento);
    if (tbv::teclaDeFormulario(this, evento, m_enterToTab, tbv::Flechas::Mover)) return;
    // Only plain F3 opens the calendar; the keypad flag is ignored, but any other modifier lets
    // the key through.
    if (evento->key() == Qt::Key_F3 && (evento->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        abrirCalendario();
        return;
    }
    // Typing into an empty picker starts from today rather than from the "no date" value.
    if (vacio() && !evento->text().isEmpty() && evento->text().at(0).isDigit())
        setDateTime(QDate::currentDate().startOfDay());
    QDateTimeEdit::keyPressEvent(evento);
}

void TbvDBDateTimePicker::focusInEvent(QFocusEvent *evento)
{
    QDateTimeEdit::focusInEvent(evento);
    m_marca.alEntrar();
}

void TbvDBDateTimePicker::focusOutEvent(QFocusEvent *evento)
{
    // Focus leaving for a popup, such as the calendar, keeps the field's label mark; any other
    // reason clears it.
    if (evento->reason() != Qt::PopupFocusReason) m_marca.alSalir();
    QDateTimeEdit::focusOutEvent(evento);
}

} // namespace rma
