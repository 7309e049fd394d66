#pragma once

#include "data/ConjuntoDatos.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace rma {

// Binds an edit to a field of a dataset: the edit shows the current row's value and follows
// the dataset as it moves; typing puts the dataset in edit mode and writes the field.
// Works with QLineEdit, QPlainTextEdit, QTextEdit, QCheckBox, QComboBox (its text), QSpinBox,
// QDoubleSpinBox, QDateEdit and QDateTimeEdit.
//
// Line edits over numbers and dates write when the user leaves them (so "12," can be typed);
// a value the field cannot take is reported through the message service and the edit shows
// the field's value again.
class EnlaceCampo : public QObject
{
    Q_OBJECT

public:
    EnlaceCampo(QWidget *widget, ConjuntoDatos *conjunto, const QString &campo,
                QObject *parent = nullptr);

    // For a widget the binding does not know (a radio group, an image, a look-up combo): how
    // the field's value is shown in it and read back from it. The widget calls escribir()
    // itself when the user changes it.
    struct Adaptador
    {
        std::function<void(const Campo *campo, const QVariant &valor)> mostrar;
        std::function<QVariant()> leer;
    };
    EnlaceCampo(QWidget *widget, ConjuntoDatos *conjunto, const QString &campo, Adaptador adaptador,
                QObject *parent = nullptr);

    QWidget *widget() const { return m_widget; }
    ConjuntoDatos *conjunto() const { return m_conjunto; }
    const QString &nombreCampo() const { return m_campo; }
    Campo *campo() const;

    // Shows the field's current value in the edit.
    void mostrar();
    // Writes what the edit holds into the field (editing the row if needed). False when the
    // value was refused.
    bool escribir();
    // Writes a value into the field as if the user had put it in the edit.
    bool escribirValor(const QVariant &valor);
    // True while the edit is being filled from the field (its change signals are not the user).
    bool mostrando() const { return m_mostrando; }

private:
    void conectarWidget();
    bool escrituraDiferida() const;

    QPointer<QWidget> m_widget;
    QPointer<ConjuntoDatos> m_conjunto;
    QString m_campo;
    Adaptador m_adaptador;
    bool m_mostrando = false;
    // The control was disabled here for want of its field: only that is undone when the field
    // is back, never a screen's own disabling.
    bool m_deshabilitadoSinCampo = false;
};

} // namespace rma
