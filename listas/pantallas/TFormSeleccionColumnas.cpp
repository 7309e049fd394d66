/*
 * Lets the user pick and order which of a grid's initial columns are shown, through the two-list
 * dialog base. ElegirColumnas applies an accepted choice to a ColumnasRejilla and saves the
 * layout.
 */
#include "listas/pantallas/TFormSeleccionColumnas.h"

#include "listas/ColumnasRejilla.h"
#include "listas/pantallas/DialogoDosListas.h"

namespace rma {

namespace {

QString campoDe(const QString &especificacion)
{
    return EspecificacionColumna::leer(especificacion).campo;
}

} // namespace

TFormSeleccionColumnas::TFormSeleccionColumnas(const QStringList &iniciales,
                                               const QStringList &elegidas, QWidget *parent)
    : DialogoDosListas(QStringLiteral("FormSeleccionColumnas"),
                       QStringLiteral("Seleccione Columnas de Visualización"),
                       QStringLiteral("Columnas a Visualizar"), parent)
{
    setToolTip(QStringLiteral("Ponga en la lista de la derecha,\r\naquellas columnas que desee "
                              "visualizar."));
    // Each entry carries the full specification as its value, so the result can go straight to
    // setVisibles.
    QVector<SelectorDosListas::Entrada> entradas;
    for (const QString &e : iniciales)
        entradas.append({EspecificacionColumna::leer(e).titulo, e});
    Selector->setEntradas(entradas);
    // Preselection matches by field name, so a visible column whose specification text differs
    // from the initial one still counts as chosen.
    Selector->elegir(elegidas, campoDe);
}

bool ElegirColumnas(ColumnasRejilla &columnas, QWidget *parent)
{
    TFormSeleccionColumnas f(columnas.iniciales(), columnas.visibles(), parent);
    // Any result other than Accepted leaves both the columns and the saved layout untouched.
    if (f.exec() != QDialog::Accepted) return false;
    columnas.setVisibles(f.columnas());
    columnas.guardar();
    return true;
}

} // namespace rma
