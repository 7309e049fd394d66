#pragma once

#include "data/ServicioMensajes.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace rma {

// A message that stays on top, with an optional shared-folder line and an optional memo; the
// caller renames or hides each button. With both hidden only the close box (or Esc) ends it.
class TFormConfirmarProcesoRMA : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kAltoMemo = 75;

    explicit TFormConfirmarProcesoRMA(const DatosConfirmacionRMA &datos, QWidget *parent = nullptr);

    QLabel *LabelMensaje;
    QLabel *LabelRutaCompartida;
    QPlainTextEdit *Memo;
    QPushButton *BotonAceptar;
    QPushButton *BotonCancelar;
};

} // namespace rma
