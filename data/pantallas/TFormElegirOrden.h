#pragma once

#include <QDialog>
#include <QStringList>

class QPushButton;

namespace rma {

class ColumnasRejilla;
class SelectorDosListas;

// "Seleccione Orden de Columnas": the columns to sort a list by, in order.
class TFormSeleccionColumnasRMA : public QDialog
{
    Q_OBJECT

public:
    enum Resultado { Cancelado, Elegidas, PorDefecto };

    explicit TFormSeleccionColumnasRMA(const QStringList &iniciales, QWidget *parent = nullptr);

    Resultado resultado() const { return m_resultado; }
    // Field names of the chosen columns, in order.
    QStringList campos() const;

    SelectorDosListas *Selector;
    QPushButton *BotonAceptar;
    QPushButton *BotonDefecto;
    QPushButton *BotonCancelar;

private:
    Resultado m_resultado = Cancelado;
};

// The sort choice of a list. True with the field names in campos when the user accepted at
// least one column; "Valores Por Defecto" restores the grid's initial columns (layout saved)
// and returns false.
bool ElegirOrden(ColumnasRejilla &columnas, QStringList &campos, QWidget *parent = nullptr);

} // namespace rma
