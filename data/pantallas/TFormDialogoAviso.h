#pragma once

#include "data/ServicioMensajes.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace rma {

// A notice under the caller's caption: it asks nothing, so an information icon and one
// "&Aceptar" (Enter and Esc both close it).
class TFormDialogoAviso : public QDialog
{
    Q_OBJECT

public:
    explicit TFormDialogoAviso(const DatosAviso &datos, QWidget *parent = nullptr);

    QLabel *LabelMensaje;
    QPushButton *BotonAceptar;
};

} // namespace rma
