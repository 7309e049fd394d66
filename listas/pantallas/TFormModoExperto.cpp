/*
 * Shows a condition as editable monospace text and checks it with a function the caller supplies
 * before the window closes. The Aceptar handler calls comprobar(), which runs that function on the
 * current text. An ErrorFiltro thrown by the function leaves the dialog open, with its message in
 * a red label and the cursor moved to the reported position. Any edit hides the label again, and
 * texto() hands the final text to the caller.
 */
#include "listas/pantallas/TFormModoExperto.h"

#include "data/pantallas/DialogosComunes.h"
#include "listas/FiltroCondiciones.h"
#include "listas/FiltroDialogo.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

namespace rma {

TFormModoExperto::TFormModoExperto(const QString &texto,
                                   std::function<void(const QString &)> comprobar,
                                   QWidget *parent)
    : QDialog(parent), m_comprobar(std::move(comprobar))
{
    setObjectName(QStringLiteral("FormModoExperto"));
    setWindowTitle(TextosFiltroDialogo::ModoExperto);
    MemoCondicion = new QPlainTextEdit(this);
    MemoCondicion->setObjectName(QStringLiteral("MemoTexto"));
    MemoCondicion->setPlainText(texto);
    MemoCondicion->setTabChangesFocus(true);
    MemoCondicion->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    EtiquetaError = new QLabel(this);
    EtiquetaError->setObjectName(QStringLiteral("EtiquetaError"));
    EtiquetaError->setWordWrap(true);
    EtiquetaError->setTextInteractionFlags(Qt::TextSelectableByMouse);
    EtiquetaError->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    EtiquetaError->hide();
    BotonAceptar = crearBoton(QStringLiteral("&Aceptar"), QStringLiteral("BotonAceptar"), this);
    BotonCancelar = crearBoton(QStringLiteral("&Cancelar"), QStringLiteral("BotonCancelar"), this);
    // Aceptar closes only when the check passes; Cancelar closes without checking.
    connect(BotonAceptar, &QPushButton::clicked, this, [this] {
        if (this->comprobar()) accept();
    });
    connect(BotonCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(MemoCondicion, &QPlainTextEdit::textChanged, EtiquetaError, &QLabel::hide);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BotonAceptar);
    botones->addWidget(BotonCancelar);
    auto *todo = new QVBoxLayout(this);
    todo->addWidget(MemoCondicion, 1);
    todo->addWidget(EtiquetaError);
    todo->addLayout(botones);
    resize(640, 320);
}

QString TFormModoExperto::texto() const
{
    return MemoCondicion->toPlainText();
}

bool TFormModoExperto::comprobar()
{
    try {
        // With no function supplied, every text is accepted.
        if (m_comprobar) m_comprobar(texto());
        EtiquetaError->hide();
        return true;
    } catch (const ErrorFiltro &e) {
        EtiquetaError->setText(e.texto());
        EtiquetaError->show();
        // A negative position means the error has no place in the text. A position past the end is
        // clamped to the text length: 40 on a 25-character text puts the cursor at 25.
        if (e.posicion() >= 0) {
            QTextCursor c = MemoCondicion->textCursor();
            c.setPosition(std::min(e.posicion(), static_cast<int>(texto().size())));
            MemoCondicion->setTextCursor(c);
        }
        MemoCondicion->setFocus();
        return false;
    }
}

} // namespace rma
