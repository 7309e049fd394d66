#pragma once

#include "data/ServicioMensajes.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace rma {

// Asks to confirm a process before it starts.
class TFormConfirmarProceso : public QDialog
{
    Q_OBJECT

public:
    explicit TFormConfirmarProceso(const DatosConfirmacion &datos, QWidget *parent = nullptr);

    QLabel *LabelMensaje;
    QPushButton *BotonAceptar;
    QPushButton *BotonCancelar;
};

} // namespace rma
