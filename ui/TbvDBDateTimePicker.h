#pragma once

#include "ui/EnlaceCampo.h"
#include "ui/MarcaEtiquetas.h"
#include "ui/TbvComun.h"

#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QPointer>

namespace rma {

// A date (or date and time) picker bound to a field. An empty field shows an empty picker.
// Enter and Down move to the next control, Up to the previous one (while EnterToTab); F3
// opens the calendar.
class TbvDBDateTimePicker : public QDateTimeEdit
{
    Q_OBJECT
    Q_PROPERTY(bool EnterToTab READ EnterToTab WRITE setEnterToTab)
    Q_PROPERTY(bool Etiqueta READ Etiqueta WRITE setEtiqueta)

public:
    explicit TbvDBDateTimePicker(QWidget *parent = nullptr);

    void enlazar(ConjuntoDatos *conjunto, const QString &campo);
    EnlaceCampo *enlace() const { return m_enlace; }
    // Shows the time as well ("dd/MM/yyyy HH:mm").
    void setConHora(bool conHora);
    bool vacio() const;
    void vaciar();

    // The calendar that F3 opens (created on first use).
    void abrirCalendario();
    QCalendarWidget *calendario() const { return m_calendario; }
    bool calendarioAbierto() const;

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
    bool event(QEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    void focusInEvent(QFocusEvent *evento) override;
    void focusOutEvent(QFocusEvent *evento) override;

private:
    void mostrarValor(const QVariant &valor);
    QVariant valorElegido() const;

    QPointer<EnlaceCampo> m_enlace;
    QPointer<QWidget> m_marcoCalendario;
    QPointer<QCalendarWidget> m_calendario;
    MarcaEtiquetas m_marca;
    bool m_enterToTab = true;
    bool m_conHora = false;
};

} // namespace rma
