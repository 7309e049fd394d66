#pragma once

#include "data/ServicioMensajes.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTextEdit;

namespace rma {

// An error: a short message for everybody and the details (the engine's text...) in a box
// the user can fold away.
class TFormDialogoAvisoError : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kAltoExpandido = 326;
    static constexpr int kAltoPlegado = 140;
    static const QString TextoPlegar;    // "<< D&etalles": the details are showing
    static const QString TextoDesplegar; // ">> D&etalles"

    explicit TFormDialogoAvisoError(const DatosAvisoError &datos, QWidget *parent = nullptr);

    bool expandido() const { return m_expandido; }
    void setExpandido(bool expandido);

    QLabel *LabelMensajeCorto;
    QTextEdit *MemoMensajeLargo;
    QPushButton *BotonAceptar;
    QPushButton *BotonDetalles;

private:
    bool m_expandido = true;
};

} // namespace rma
