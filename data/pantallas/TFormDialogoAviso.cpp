#include "TFormDialogoAviso.h"

#include "DialogosComunes.h"
#include "Mensajes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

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
    BotonCancelar = crearBoton(TextosMensajes::Cancelar, QStringLiteral("BotonCancelar"), this);
    connect(BotonAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(BotonCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto *arriba = new QHBoxLayout;
    arriba->addWidget(crearIcono(QStyle::SP_MessageBoxQuestion, this));
    arriba->addWidget(LabelMensaje, 1);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BotonAceptar);
    botones->addWidget(BotonCancelar);
    auto *todo = new QVBoxLayout(this);
    todo->addLayout(arriba, 1);
    todo->addSpacing(8);
    todo->addLayout(botones);

    BotonAceptar->setFocus();
}

} // namespace rma
