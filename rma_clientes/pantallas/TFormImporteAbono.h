#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

namespace rma {

class TbvBoton;

// "Indicar Importe  Abono": the amount to credit for an article. The edit takes digits, the
// comma and backspace only; the caller reads its text after OK.
class TFormImporteAbono : public QDialog
{
    Q_OBJECT

public:
    explicit TFormImporteAbono(const QString &nombreArticulo, QWidget *parent = nullptr);

    QString importe() const;

    QLabel *etiquetaArticulo = nullptr;
    QLineEdit *editImporte = nullptr;
    TbvBoton *botonAceptar = nullptr;
    TbvBoton *botonCancelar = nullptr;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
};

} // namespace rma
