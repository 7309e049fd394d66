/*
 * Builds the error dialog and switches its details box on and off. The short text sits in bold
 * beside a critical icon; the long text sits in a read-only plain memo below it. The details
 * button calls setExpandido, which keeps four things in step: m_expandido, whether the memo shows,
 * the button's caption and the window's fixed height. The dialog opens expanded.
 */
#include "data/pantallas/TFormDialogoAvisoError.h"

#include "data/Mensajes.h"
#include "data/pantallas/DialogosComunes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace rma {

// The caption names what a click does next: with the details showing it offers to fold them
// ("<<"), and with them folded it offers to unfold them (">>").
const QString TFormDialogoAvisoError::TextoPlegar = QStringLiteral("<< D&etalles");
const QString TFormDialogoAvisoError::TextoDesplegar = QStringLiteral(">> D&etalles");

TFormDialogoAvisoError::TFormDialogoAvisoError(const DatosAvisoError &datos, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormDialogoAvisoError"));
    setWindowTitle(datos.titulo);

    LabelMensajeCorto = new QLabel(datos.textoCorto, this);
    LabelMensajeCorto->setObjectName(QStringLiteral("LabelMensajeCorto"));
    LabelMensajeCorto->setWordWrap(true);
    LabelMensajeCorto->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Only the short message is bold, to set it apart from the details under it.
    QFont negrita = LabelMensajeCorto->font();
    negrita.setBold(true);
    LabelMensajeCorto->setFont(negrita);

    MemoMensajeLargo = new QTextEdit(this);
    MemoMensajeLargo->setObjectName(QStringLiteral("MemoMensajeLargo"));
    MemoMensajeLargo->setAccessibleName(QStringLiteral("Detalles del error"));
    MemoMensajeLargo->setReadOnly(true);
    MemoMensajeLargo->setAcceptRichText(false);
    // The details often hold the engine's text, with its own line breaks and quotes: plain.
    MemoMensajeLargo->setPlainText(datos.textoLargo);
    MemoMensajeLargo->setTabChangesFocus(true);

    BotonAceptar = crearBoton(TextosMensajes::Aceptar, QStringLiteral("BotonAceptar"), this, true);
    BotonDetalles = crearBoton(TextoPlegar, QStringLiteral("BotonDetalles"), this);
    // With autoDefault off, giving Detalles the focus does not make it the Enter button, so Enter
    // does not toggle the details by mistake.
    BotonDetalles->setAutoDefault(false);
    connect(BotonAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(BotonDetalles, &QPushButton::clicked, this, [this] { setExpandido(!m_expandido); });

    auto *arriba = new QHBoxLayout;
    arriba->addWidget(crearIcono(QStyle::SP_MessageBoxCritical, this));
    arriba->addWidget(LabelMensajeCorto, 1);
    auto *botones = new QHBoxLayout;
    botones->addWidget(BotonDetalles);
    botones->addStretch();
    botones->addWidget(BotonAceptar);
    auto *todo = new QVBoxLayout(this);
    todo->addLayout(arriba);
    todo->addWidget(MemoMensajeLargo, 1);
    // When the memo is hidden, this stretch takes up the freed space and keeps the buttons at the
    // bottom.
    todo->addStretch();
    todo->addLayout(botones);

    setMinimumWidth(460);
    // The width set here stays free to change (down to 460); setExpandido below fixes the height.
    resize(480, kAltoExpandido);
    setExpandido(true);
}

// The height is fixed each time (326 expanded, 140 folded), so the user can resize the window only
// in width.
void TFormDialogoAvisoError::setExpandido(bool expandido)
{
    m_expandido = expandido;
    MemoMensajeLargo->setVisible(expandido);
    BotonDetalles->setText(expandido ? TextoPlegar : TextoDesplegar);
    setFixedHeight(expandido ? kAltoExpandido : kAltoPlegado);
    // Focus goes back to Aceptar after each toggle, so Enter after clicking Detalles closes the
    // dialog instead of pressing Detalles again.
    BotonAceptar->setFocus();
}

} // namespace rma
