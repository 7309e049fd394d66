/*
 * Builds the confirmation dialog from DatosConfirmacion: its title, and its wrapped text beside
 * the style's question icon. Aceptar is the default button, Cancelar sits beside it, and an
 * 8-pixel gap separates text and buttons; montarMensajeConBotones wires the buttons to accept and
 * reject.
 */
#include "data/pantallas/TFormConfirmarProceso.h"

#include "data/Mensajes.h"
#include "data/pantallas/DialogosComunes.h"

#include <QLabel>
#include <QPushButton>

namespace rma {

TFormConfirmarProceso::TFormConfirmarProceso(const DatosConfirmacion &datos, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormConfirmarProceso"));
    setWindowTitle(datos.titulo);

    LabelMensaje = new QLabel(datos.texto, this);
    LabelMensaje->setObjectName(QStringLiteral("LabelMensaje"));
    LabelMensaje->setWordWrap(true);
    LabelMensaje->setMinimumWidth(280);

    BotonAceptar = crearBoton(TextosMensajes::Aceptar, QStringLiteral("BotonAceptar"), this, true);
    BotonCancelar = crearBoton(TextosMensajes::Cancelar, QStringLiteral("BotonCancelar"), this);
    montarMensajeConBotones(this, QStyle::SP_MessageBoxQuestion, LabelMensaje, BotonAceptar,
                            BotonCancelar, 8);

    // Focus starts on Aceptar, so Enter or Space confirms.
    BotonAceptar->setFocus();
}

} // namespace rma
