#pragma once

#include "listas/pantallas/DialogoDosListas.h"

#include <QStringList>

namespace rma {

class ColumnasRejilla;

// "Seleccione Columnas de Visualización": which initial columns the grid shows, in order.
class TFormSeleccionColumnas : public DialogoDosListas
{
    Q_OBJECT

public:
    // Starts with the given descriptions chosen (by field name).
    TFormSeleccionColumnas(const QStringList &iniciales, const QStringList &elegidas,
                           QWidget *parent = nullptr);

    // The chosen descriptions; empty = the initial columns ("Aceptar" with none chosen, or
    // "Valores Por Defecto").
    QStringList columnas() const { return elegidosAceptados(); }
};

// The column choice of a list: applies the choice to the grid's columns and saves the layout.
// False when the user cancelled.
bool ElegirColumnas(ColumnasRejilla &columnas, QWidget *parent = nullptr);

} // namespace rma
