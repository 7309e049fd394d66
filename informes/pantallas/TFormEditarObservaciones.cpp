/*
 * Builds a modal dialog for editing a template's notes as plain text. The text is cut to
 * kLongitudMaxima characters as it is typed. Aceptar accepts the dialog and Cancelar rejects it.
 * The caller reads texto() only after an accepted run, as
 * TFormMantenimientoPlantillas::editarObservaciones does.
 */
#include "informes/pantallas/TFormEditarObservaciones.h"

#include "ui/TbvBoton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace rma {

TFormEditarObservaciones::TFormEditarObservaciones(const QString &texto, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormEditarObservaciones"));
    setWindowTitle(QStringLiteral("Editar Observaciones"));
    setModal(true);
    auto *capa = new QVBoxLayout(this);
    editor = new QPlainTextEdit;
    editor->setObjectName(QStringLiteral("EditorObservaciones"));
    editor->setPlainText(texto);
    // Tab moves on to Aceptar instead of inserting a tab character, which the tab order set below
    // depends on.
    editor->setTabChangesFocus(true);
    auto *etiqueta = new QLabel(QStringLiteral("&Observaciones"));
    etiqueta->setBuddy(editor);
    capa->addWidget(etiqueta);
    capa->addWidget(editor, 1);
    // The column holds 1024 characters: longer notes are cut as they are typed, not refused
    // by the database when the template is saved.
    connect(editor, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = editor->toPlainText();
        // setPlainText emits textChanged again, but the second pass finds exactly the limit and
        // stops. For example, pasting 1100 characters leaves the first 1024, with the cursor moved
        // to their end.
        if (t.size() > kLongitudMaxima) {
            editor->setPlainText(t.left(kLongitudMaxima));
            editor->moveCursor(QTextCursor::End);
        }
    });

    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botonAceptar = new TbvBoton(QIcon(), QStringLiteral("&Aceptar"));
    botonAceptar->setObjectName(QStringLiteral("BotonAceptar"));
    botonAceptar->setToolTip(QStringLiteral("Guarda las observaciones"));
    botonCancelar = new TbvBoton(QIcon(), QStringLiteral("&Cancelar"));
    botonCancelar->setObjectName(QStringLiteral("BotonCancelar"));
    botonCancelar->setToolTip(QStringLiteral("Cierra el editor sin cambiar las observaciones"));
    for (TbvBoton *b : {botonAceptar, botonCancelar}) {
        // Neither button becomes the default when it gets the focus, so only an explicit click or
        // mnemonic closes the dialog.
        b->setAutoDefault(false);
        botones->addWidget(b);
    }
    capa->addLayout(botones);
    connect(botonAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(botonCancelar, &QPushButton::clicked, this, &QDialog::reject);
    setTabOrder(editor, botonAceptar);
    setTabOrder(botonAceptar, botonCancelar);
    resize(520, 320);
}

QString TFormEditarObservaciones::texto() const
{
    // The text is already within kLongitudMaxima, since the editor never holds more.
    return editor->toPlainText();
}

} // namespace rma
