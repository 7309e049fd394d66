/*
 * Lets the user choose the columns a list is sorted by, in order. Each initial description is
 * split by EspecificacionColumna::leer, and only its title and field name reach the selector, so
 * campos() returns bare field names. ElegirOrden runs the dialog and acts on resultado() rather
 * than on exec()'s return value: the default button restores and saves the grid's columns instead
 * of returning a sort.
 */
#include "TFormElegirOrden.h"

#include "DialogosComunes.h"
#include "FiltroColumnasRejilla.h"
#include "TFormElegirListaDoble.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace rma {

TFormSeleccionColumnasRMA::TFormSeleccionColumnasRMA(const QStringList &iniciales, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormSeleccionColumnasRMA"));
    setWindowTitle(QStringLiteral("Seleccione Orden de Columnas"));
    SelectorDosListas::Opciones o;
    o.tituloDerecha = QStringLiteral("Ordenado por");
    Selector = new SelectorDosListas(o, this);
    QVector<SelectorDosListas::Entrada> entradas;
    for (const QString &e : iniciales) {
        const EspecificacionColumna esp = EspecificacionColumna::leer(e);
        // Unlike the column picker, the value is the field name alone, which is what a sort needs.
        entradas.append({esp.titulo, esp.campo});
    }
    Selector->setEntradas(entradas);

    BotonAceptar =
        crearBoton(QStringLiteral("&Aceptar"), QStringLiteral("BotonAceptar"), this, true);
    BotonDefecto =
        crearBoton(QStringLiteral("&Valores Por Defecto"), QStringLiteral("BotonDefecto"), this);
    BotonCancelar = crearBoton(QStringLiteral("&Cancelar"), QStringLiteral("BotonCancelar"), this);
    // Nothing is preselected, so each time the sort is built from scratch.
    connect(BotonAceptar, &QPushButton::clicked, this, [this] {
        m_resultado = Elegidas;
        accept();
    });
    connect(BotonDefecto, &QPushButton::clicked, this, [this] {
        m_resultado = PorDefecto;
        accept();
    });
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

// Returns empty for Cancelado and PorDefecto; with Elegidas it can still be empty if nothing was
// moved to the right.
QStringList TFormSeleccionColumnasRMA::campos() const
{
    return m_resultado == Elegidas ? Selector->elegidos() : QStringList();
}

// The exec() result is ignored: the close box, Esc and Cancelar all leave m_resultado at
// Cancelado.
bool ElegirOrden(ColumnasRejilla &columnas, QStringList &campos, QWidget *parent)
{
    TFormSeleccionColumnasRMA f(columnas.iniciales(), parent);
    f.exec();
    // Restoring the initial columns also throws away the user's column choice, and campos is left
    // as it was.
    if (f.resultado() == TFormSeleccionColumnasRMA::PorDefecto) {
        columnas.restaurarIniciales();
        columnas.guardar();
        return false;
    }
    // campos is overwritten even on cancel (with an empty list). The return value is true only
    // when at least one field was chosen with Aceptar.
    campos = f.campos();
    return !campos.isEmpty();
}

} // namespace rma
