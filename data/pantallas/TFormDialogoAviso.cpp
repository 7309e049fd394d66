/*
 * Builds a plain notice: the caller's title and text go into a wrapping label the user can select
 * and copy, and one accept button goes with an information icon to montarMensajeConBotones, which
 * lays them out.
 */
#include "data/pantallas/TFormDialogoAviso.h"

#include "data/Mensajes.h"
#include "data/pantallas/DialogosComunes.h"

#include <QLabel>
#include <QPushButton>

namespace rma {

TFormDialogoAviso::TFormDialogoAviso(const DatosAviso &datos, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormDialogoAviso"));
    setWindowTitle(datos.titulo);

    LabelMensaje = new QLabel(datos.texto, this);
    LabelMensaje->setObjectName(QStringLiteral("LabelMensaje"));
    LabelMensaje->setWordWrap(true);
    LabelMensaje->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LabelMensaje->setMinimumWidth(300);

    BotonAceptar = crearBoton(TextosMensajes::Aceptar, QStringLiteral("BotonAceptar"), this, true);
    montarMensajeConBotones(this, QStyle::SP_MessageBoxInformation, LabelMensaje, BotonAceptar,
                            nullptr, 8);

    // Focus starts on the single button rather than on the selectable label, so the keyboard acts
    // on the button at once.
    BotonAceptar->setFocus();
}

} // namespace rma
