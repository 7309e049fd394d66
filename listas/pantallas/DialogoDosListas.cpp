/*
 * A base dialog holding a SelectorDosListas and three buttons, which records which button closed
 * it. elegidosAceptados returns the right-hand list only when "&Aceptar" was pressed.
 */
#include "listas/pantallas/DialogoDosListas.h"

#include "data/pantallas/DialogosComunes.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace rma {

DialogoDosListas::DialogoDosListas(const QString &nombre, const QString &titulo,
                                   const QString &tituloDerecha, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(nombre);
    setWindowTitle(titulo);
    SelectorDosListas::Opciones o;
    o.tituloDerecha = tituloDerecha;
    // Only the right list's title is set; the other selector options keep their defaults.
    Selector = new SelectorDosListas(o, this);

    BotonAceptar =
        crearBoton(QStringLiteral("&Aceptar"), QStringLiteral("BotonAceptar"), this, true);
    BotonDefecto =
        crearBoton(QStringLiteral("&Valores Por Defecto"), QStringLiteral("BotonDefecto"), this);
    BotonCancelar = crearBoton(QStringLiteral("&Cancelar"), QStringLiteral("BotonCancelar"), this);
    // Aceptar and Valores Por Defecto both call accept(), so exec() reports acceptance either way;
    // resultado() tells the two apart.
    connect(BotonAceptar, &QPushButton::clicked, this, [this] {
        m_resultado = Elegidas;
        accept();
    });
    connect(BotonDefecto, &QPushButton::clicked, this, [this] {
        m_resultado = PorDefecto;
        accept();
    });
    // Cancelling leaves m_resultado at Cancelado.
    connect(BotonCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto *botones = new QHBoxLayout;
    botones->addWidget(BotonDefecto);
    botones->addStretch();
    botones->addWidget(BotonAceptar);
    botones->addWidget(BotonCancelar);
    auto *todo = new QVBoxLayout(this);
    todo->addWidget(Selector, 1);
    todo->addLayout(botones);
    resize(560, 400);
}

QStringList DialogoDosListas::elegidosAceptados() const
{
    // "Valores Por Defecto" also gives an empty list; callers check resultado() for that case.
    return m_resultado == Elegidas ? Selector->elegidos() : QStringList();
}

} // namespace rma
