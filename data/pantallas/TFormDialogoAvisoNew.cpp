#include "TFormDialogoAvisoNew.h"

#include "DialogosComunes.h"
#include "Mensajes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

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

    BotonAceptar = crearBoton(TextosMensajes::Aceptar, QStringLiteral("BotonAceptar"), this);
    BotonCancelar = crearBoton(TextosMensajes::Cancelar, QStringLiteral("BotonCancelar"), this);
    connect(BotonAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(BotonCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto *arriba = new QHBoxLayout;
    arriba->addWidget(crearIcono(QStyle::SP_MessageBoxWarning, this));
    arriba->addWidget(LabelTexto, 1);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BotonAceptar);
    botones->addWidget(BotonCancelar);
    auto *todo = new QVBoxLayout(this);
    todo->addLayout(arriba, 1);
    todo->addLayout(botones);
    resize(440, 260);

    // Enter presses the button that has the focus.
    QPushButton *inicial = datos.cancelarPorDefecto ? BotonCancelar : BotonAceptar;
    inicial->setDefault(true);
    inicial->setFocus();
}

} // namespace rma
