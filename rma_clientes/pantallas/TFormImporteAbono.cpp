/*
 * Asks for the amount to credit for one article in a modal dialog. The article name is shown in a
 * wrapping label, and each printable keystroke in the amount field is checked by
 * SolucionLinea::teclaImporteValida through this dialog's event filter. Aceptar and Cancelar end
 * exec() with accept or reject. After exec() returns, the caller reads the typed text through
 * importe().
 */
#include "rma_clientes/pantallas/TFormImporteAbono.h"

#include "rma_clientes/SolucionLinea.h"
#include "ui/TbvBoton.h"
#include "ui/TbvComun.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace rma {

TFormImporteAbono::TFormImporteAbono(const QString &nombreArticulo, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormImporteAbono"));
    setWindowTitle(QStringLiteral("Indicar Importe  Abono"));
    setModal(true);
    auto *capa = new QVBoxLayout(this);
    capa->setContentsMargins(16, 12, 16, 12);
    auto *titulo = tbv::tituloDialogo(TextosSolucion::TituloImporteAbono);
    titulo->setAlignment(Qt::AlignCenter);
    capa->addWidget(titulo);

    auto *rejilla = new QGridLayout;
    rejilla->addWidget(new QLabel(QStringLiteral("Artículo:")), 0, 0);
    etiquetaArticulo = new QLabel(nombreArticulo);
    etiquetaArticulo->setObjectName(QStringLiteral("LabelArticulo"));
    etiquetaArticulo->setWordWrap(true);
    rejilla->addWidget(etiquetaArticulo, 0, 1);
    editImporte = new QLineEdit;
    editImporte->setObjectName(QStringLiteral("EditImporte"));
    editImporte->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Installing the filter lets this dialog's eventFilter see the field's key presses before the
    // field handles them.
    editImporte->installEventFilter(this);
    auto *etiquetaImporte = new QLabel(QStringLiteral("&Importe a Abonar"));
    etiquetaImporte->setBuddy(editImporte);
    rejilla->addWidget(etiquetaImporte, 1, 0);
    rejilla->addWidget(editImporte, 1, 1);
    rejilla->setColumnStretch(1, 1);
    capa->addLayout(rejilla);

    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botonAceptar = new TbvBoton(QIcon(), QStringLiteral("&Aceptar"));
    botonAceptar->setObjectName(QStringLiteral("BotonAceptar"));
    botonAceptar->setToolTip(QStringLiteral("Aceptar el importe indicado"));
    botonCancelar = new TbvBoton(QIcon(), QStringLiteral("&Cancelar"));
    botonCancelar->setObjectName(QStringLiteral("BotonCancelar"));
    botonCancelar->setToolTip(QStringLiteral("Cierra la ventana sin indicar importe"));
    for (TbvBoton *b : {botonAceptar, botonCancelar}) {
        // Neither button becomes the dialog's default, so Enter in the amount field does not
        // accept or cancel on its own.
        b->setAutoDefault(false);
        botones->addWidget(b);
    }
    capa->addLayout(botones);
    connect(botonAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(botonCancelar, &QPushButton::clicked, this, &QDialog::reject);
    setTabOrder(editImporte, botonAceptar);
    setTabOrder(botonAceptar, botonCancelar);
    // Only the initial width is set to 380 px, with height taken from the layout's hint; the
    // dialog can still be resized.
    resize(380, sizeHint().height());
}

QString TFormImporteAbono::importe() const
{
    // Returns the text as typed, unconverted. It can be empty when nothing was entered.
    return editImporte->text();
}

bool TFormImporteAbono::eventFilter(QObject *objeto, QEvent *evento)
{
    // Keys that produce no text, such as arrows, and non-printable text such as Backspace's
    // control character pass through. A printable character is sent to teclaImporteValida, and
    // when that returns false the filter returns true so the field never receives it.
    if (objeto == editImporte && evento->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        const QString texto = tecla->text();
        // Editing and moving keys pass; any other character only when the amount takes it.
        if (!texto.isEmpty() && texto.at(0).isPrint() &&
            !SolucionLinea::teclaImporteValida(texto.at(0)))
            return true;
    }
    // Other objects and event types fall through to QDialog's default handling.
    return QDialog::eventFilter(objeto, evento);
}

} // namespace rma
