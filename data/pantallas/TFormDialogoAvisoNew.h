#pragma once

#include "data/ServicioMensajes.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace rma {

// A notice in a read-only memo (long texts scroll), with OK and cancel; the caller chooses
// which button has the focus.
class TFormDialogoAvisoNew : public QDialog
{
    Q_OBJECT

public:
    explicit TFormDialogoAvisoNew(const DatosAvisoNuevo &datos, QWidget *parent = nullptr);

    QPlainTextEdit *LabelTexto;
    QPushButton *BotonAceptar;
    QPushButton *BotonCancelar;
};

} // namespace rma
