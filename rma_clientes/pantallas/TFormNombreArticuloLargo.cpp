/*
 * Modal dialog that edits the NOMBRELARGO column of the current row of the data source it is
 * given, through a field binding on a plain-text editor. Each text change is cut to the column's
 * declared size, and "&Aceptar" only accepts the dialog, so posting the row is up to the caller.
 * The dialog never reads or writes the row itself.
 */
#include "rma_clientes/pantallas/TFormNombreArticuloLargo.h"

#include "data/Campo.h"
#include "data/ConjuntoDatos.h"
#include "ui/EnlaceCampo.h"
#include "ui/TbvBoton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QVBoxLayout>

namespace rma {

namespace {

// Names the column both for the binding and for the size lookup, so both always refer to the same
// field.
const QString kCampo = QStringLiteral("NOMBRELARGO");

} // namespace

TFormNombreArticuloLargo::TFormNombreArticuloLargo(ConjuntoDatos *articulos, QWidget *parent)
    : QDialog(parent), m_articulos(articulos)
{
    setObjectName(QStringLiteral("TFormNombreArticuloLargo"));
    setWindowTitle(QStringLiteral("Nombre Artículo Largo"));
    setModal(true);

    auto *capa = new QVBoxLayout(this);
    capa->setContentsMargins(10, 8, 10, 8);
    memoNombreLargo = new QPlainTextEdit;
    memoNombreLargo->setObjectName(QStringLiteral("DBMemoNombreLargo"));
    memoNombreLargo->setTabChangesFocus(true);
    memoNombreLargo->setAccessibleName(QStringLiteral("Nombre Artículo Largo"));
    auto *etiqueta = new QLabel(QStringLiteral("&Nombre Artículo Largo"));
    etiqueta->setBuddy(memoNombreLargo);
    capa->addWidget(etiqueta);
    // Cut before the binding writes, so a long paste is kept up to what the column holds
    // instead of being refused whole.
    connect(memoNombreLargo, &QPlainTextEdit::textChanged, this, [this] { limitarLongitud(); });
    // The binding's parent is the editor, so the binding is destroyed with it.
    new EnlaceCampo(memoNombreLargo, articulos, kCampo, memoNombreLargo);
    capa->addWidget(memoNombreLargo, 1);

    auto *barra = new QHBoxLayout;
    barra->addStretch();
    botonAceptar = new TbvBoton(QIcon(), QStringLiteral("&Aceptar"));
    botonAceptar->setObjectName(QStringLiteral("BotonAceptar"));
    botonAceptar->setAutoDefault(false);
    barra->addWidget(botonAceptar);
    capa->addLayout(barra);
    setTabOrder(memoNombreLargo, botonAceptar);
    connect(botonAceptar, &QPushButton::clicked, this, &QDialog::accept);

    resize(480, 260);
    memoNombreLargo->setFocus();
}

TFormNombreArticuloLargo::~TFormNombreArticuloLargo() = default;

// Does nothing when there is no open data source, no such field, or a size of 0 or less. With a
// size of 40 and a 55-character paste, characters 40 to 54 are removed. The removal fires
// textChanged again, but the text then fits and the second call returns early.
void TFormNombreArticuloLargo::limitarLongitud()
{
    if (!m_articulos || !m_articulos->activo()) return;
    const Campo *c = m_articulos->buscarCampo(kCampo);
    if (!c || c->tamano() <= 0) return;
    const QString texto = memoNombreLargo->toPlainText();
    if (texto.size() <= c->tamano()) return;
    QTextCursor cursor(memoNombreLargo->document());
    cursor.setPosition(c->tamano());
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

} // namespace rma
