#pragma once

#include "ServicioMensajes.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace rma {

// A question with OK and cancel, under the caller's caption.
class TFormDialogoAviso : public QDialog
{
    Q_OBJECT

public:
    explicit TFormDialogoAviso(const DatosAviso &datos, QWidget *parent = nullptr);

    QLabel *LabelMensaje;
    QPushButton *BotonAceptar;
    QPushButton *BotonCancelar;
};

} // namespace rma
