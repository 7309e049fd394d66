/*
 * Builds a stay-on-top confirmation dialog from DatosConfirmacionRMA, laid out here instead of
 * through montarMensajeConBotones: the message, an optional shared path, an optional read-only
 * detail memo and up to two buttons. Each optional part is hidden when its text is empty or its
 * flag is off, and the button captions come from the data.
 */
#include "data/pantallas/TFormConfirmarProcesoRMA.h"

#include "data/pantallas/DialogosComunes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace rma {

TFormConfirmarProcesoRMA::TFormConfirmarProcesoRMA(const DatosConfirmacionRMA &datos,
                                                   QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormConfirmarProcesoRMA"));
    setWindowTitle(datos.titulo);
    setWindowFlag(Qt::WindowStaysOnTopHint);

    LabelMensaje = new QLabel(datos.mensaje, this);
    LabelMensaje->setObjectName(QStringLiteral("LabelMensaje"));
    LabelMensaje->setWordWrap(true);
    // The data chooses the horizontal alignment; AlignTop keeps the text at the top when the label
    // takes the extra height from its stretch of 1.
    LabelMensaje->setAlignment(datos.alineacion | Qt::AlignTop);
    LabelMensaje->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LabelMensaje->setMinimumWidth(360);

    LabelRutaCompartida = new QLabel(datos.rutaCompartida, this);
    LabelRutaCompartida->setObjectName(QStringLiteral("LabelRutaCompartida"));
    LabelRutaCompartida->setWordWrap(true);
    LabelRutaCompartida->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LabelRutaCompartida->setVisible(!datos.rutaCompartida.isEmpty());

    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setAccessibleName(QStringLiteral("Detalle"));
    Memo->setReadOnly(true);
    // Tab moves the focus on instead of going into the memo.
    Memo->setTabChangesFocus(true);
    Memo->setPlainText(datos.memo);
    Memo->setFixedHeight(kAltoMemo);
    Memo->setVisible(datos.mostrarMemo);

    BotonAceptar = crearBoton(datos.textoAceptar, QStringLiteral("BotonAceptar"), this, true);
    BotonCancelar = crearBoton(datos.textoCancelar, QStringLiteral("BotonCancelar"), this);
    // An empty caption hides its button; with both hidden, the dialog can only be left with Esc or
    // the close box.
    BotonAceptar->setVisible(!datos.textoAceptar.isEmpty());
    BotonCancelar->setVisible(!datos.textoCancelar.isEmpty());
    connect(BotonAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(BotonCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BotonAceptar);
    botones->addWidget(BotonCancelar);
    auto *todo = new QVBoxLayout(this);
    todo->addWidget(LabelMensaje, 1);
    todo->addWidget(LabelRutaCompartida);
    todo->addWidget(Memo);
    todo->addLayout(botones);

    // isVisibleTo is used because the dialog is not shown yet, so isVisible would be false for
    // both. Focus goes to Aceptar, otherwise to Cancelar, otherwise Qt's default applies.
    if (BotonAceptar->isVisibleTo(this))
        BotonAceptar->setFocus();
    else if (BotonCancelar->isVisibleTo(this))
        BotonCancelar->setFocus();
}

} // namespace rma
