#pragma once

#include "listas/pantallas/DialogoDosListas.h"

#include <QStringList>

namespace rma {

class ColumnasRejilla;

// "Seleccione Orden de Columnas": the columns to sort a list by, in order.
class TFormSeleccionColumnasRMA : public DialogoDosListas
{
    Q_OBJECT

public:
    explicit TFormSeleccionColumnasRMA(const QStringList &iniciales, QWidget *parent = nullptr);

    // Field names of the chosen columns, in order.
    QStringList campos() const { return elegidosAceptados(); }
};

// The sort choice of a list. True with the field names in campos when the user accepted at
// least one column; "Valores Por Defecto" restores the grid's initial columns (layout saved)
// and returns false.
bool ElegirOrden(ColumnasRejilla &columnas, QStringList &campos, QWidget *parent = nullptr);

} // namespace rma
