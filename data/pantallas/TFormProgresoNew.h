#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

namespace rma {

// "  Estado del Progreso" with a percentage bar. Closing it with the close box tells the loop
// to stop (cerradoPorUsuario).
class TFormProgresoNew : public QDialog
{
    Q_OBJECT

public:
    explicit TFormProgresoNew(QWidget *parent = nullptr);

    void setMaximo(int maximo);
    void setPosicion(int posicion);

    QLabel *LabelMensaje;
    QProgressBar *Barra;

Q_SIGNALS:
    void cerradoPorUsuario();

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;
};

} // namespace rma
