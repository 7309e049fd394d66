/*
 * Lets the user pick the columns to sort a list by. The grid's initial columns are offered by
 * title, and the choice comes back as their field names. ElegirOrden runs the dialog and acts on
 * its outcome.
 */
#include "listas/pantallas/TFormSeleccionColumnasRMA.h"

#include "listas/ColumnasRejilla.h"
#include "listas/pantallas/DialogoDosListas.h"

namespace rma {

TFormSeleccionColumnasRMA::TFormSeleccionColumnasRMA(const QStringList &iniciales, QWidget *parent)
    : DialogoDosListas(QStringLiteral("FormSeleccionColumnasRMA"),
                       QStringLiteral("Seleccione Orden de Columnas"), QStringLiteral("Ordenado por"),
                       parent)
{
    QVector<SelectorDosListas::Entrada> entradas;
    for (const QString &e : iniciales) {
        const EspecificacionColumna esp = EspecificacionColumna::leer(e);
        entradas.append({esp.titulo, esp.campo});
    }
    Selector->setEntradas(entradas);
}

bool ElegirOrden(ColumnasRejilla &columnas, QStringList &campos, QWidget *parent)
{
    TFormSeleccionColumnasRMA f(columnas.iniciales(), parent);
    // The value of exec() is ignored and the outcome is read from resultado(). PorDefecto resets
    // the grid to its initial columns and saves them, and it returns no sort fields.
    f.exec();
    if (f.resultado() == TFormSeleccionColumnasRMA::PorDefecto) {
        columnas.restaurarIniciales();
        columnas.guardar();
        return false;
    }
    campos = f.campos();
    // In every other outcome campos is overwritten, and the result is true only when it is
    // non-empty.
    return !campos.isEmpty();
}

} // namespace rma
