/*
 * Lets the user pick which of the grid's initial columns are shown, and in what order. Each
 * initial description is split by EspecificacionColumna::leer: its title is shown in the two-list
 * selector and the full description is carried as the value. The buttons record which one ended
 * the dialog in m_resultado, and columnas() reads it. ElegirColumnas runs the dialog over a
 * ColumnasRejilla and writes the outcome back and saves it.
 */
#include "TFormElegirColumnas.h"

#include "DialogosComunes.h"
#include "FiltroColumnasRejilla.h"
#include "TFormElegirListaDoble.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace rma {

namespace {

// The matching key for preselection: two descriptions count as the same column when their field is
// the same, even if their other parts differ.
QString campoDe(const QString &especificacion)
{
    return EspecificacionColumna::leer(especificacion).campo;
}

} // namespace

TFormSeleccionColumnas::TFormSeleccionColumnas(const QStringList &iniciales,
                                               const QStringList &elegidas, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormSeleccionColumnas"));
    setWindowTitle(QStringLiteral("Seleccione Columnas de Visualización"));
    setToolTip(QStringLiteral("Ponga en la lista de la derecha,\r\naquellas columnas que desee "
                              "visualizar."));
    SelectorDosListas::Opciones o;
    o.tituloDerecha = QStringLiteral("Columnas a Visualizar");
    Selector = new SelectorDosListas(o, this);
    QVector<SelectorDosListas::Entrada> entradas;
    for (const QString &e : iniciales)
        entradas.append({EspecificacionColumna::leer(e).titulo, e});
    Selector->setEntradas(entradas);
    // Preselects the currently visible columns, comparing the field of each description through
    // campoDe.
    Selector->elegir(elegidas, campoDe);

    BotonAceptar =
        crearBoton(QStringLiteral("&Aceptar"), QStringLiteral("BotonAceptar"), this, true);
    BotonDefecto =
        crearBoton(QStringLiteral("&Valores Por Defecto"), QStringLiteral("BotonDefecto"), this);
    BotonCancelar = crearBoton(QStringLiteral("&Cancelar"), QStringLiteral("BotonCancelar"), this);
    connect(BotonAceptar, &QPushButton::clicked, this, [this] {
        // Both accepting buttons close with Accepted; only m_resultado tells them apart.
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

QStringList TFormSeleccionColumnas::columnas() const
{
    // Cancelado and PorDefecto both give an empty list. After PorDefecto that empty list is what
    // ElegirColumnas passes on, and the header documents an empty list as meaning the initial
    // columns.
    return m_resultado == Elegidas ? Selector->elegidos() : QStringList();
}

// On cancel the grid's columns are left untouched. On either accepting button the new list is
// applied and saved, so "Valores Por Defecto" applies an empty list.
bool ElegirColumnas(ColumnasRejilla &columnas, QWidget *parent)
{
    TFormSeleccionColumnas f(columnas.iniciales(), columnas.visibles(), parent);
    if (f.exec() != QDialog::Accepted) return false;
    columnas.setVisibles(f.columnas());
    columnas.guardar();
    return true;
}

} // namespace rma
