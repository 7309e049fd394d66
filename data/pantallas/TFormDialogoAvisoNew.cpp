/*
 * Builds a warning with OK and cancel. The text goes into a read-only plain memo, so a long notice
 * scrolls instead of stretching the window. Which of the two buttons is default and focused comes
 * from datos.cancelarPorDefecto.
 */
#include "data/pantallas/TFormDialogoAvisoNew.h"

#include "data/Mensajes.h"
#include "data/pantallas/DialogosComunes.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace rma {

TFormDialogoAvisoNew::TFormDialogoAvisoNew(const DatosAvisoNuevo &datos, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormDialogoAvisoNew"));
    setWindowTitle(datos.titulo);

    LabelTexto = new QPlainTextEdit(this);
    LabelTexto->setObjectName(QStringLiteral("LabelTexto"));
    LabelTexto->setAccessibleName(QStringLiteral("Aviso"));
    LabelTexto->setReadOnly(true);
    LabelTexto->setPlainText(datos.texto);
    LabelTexto->setTabChangesFocus(true);

    // Neither button is made default here; the choice is made at the end, from cancelarPorDefecto.
    BotonAceptar = crearBoton(TextosMensajes::Aceptar, QStringLiteral("BotonAceptar"), this);
    BotonCancelar = crearBoton(TextosMensajes::Cancelar, QStringLiteral("BotonCancelar"), this);
    // The last argument is 0 here, where the plain notice passes 8.
    montarMensajeConBotones(this, QStyle::SP_MessageBoxWarning, LabelTexto, BotonAceptar,
                            BotonCancelar, 0);
    // A fixed starting size, since a memo does not grow to fit its text the way a label does.
    resize(440, 260);

    // Enter presses the button that has the focus.
    QPushButton *inicial = datos.cancelarPorDefecto ? BotonCancelar : BotonAceptar;
    inicial->setDefault(true);
    inicial->setFocus();
}

} // namespace rma
