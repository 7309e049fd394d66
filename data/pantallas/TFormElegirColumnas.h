#pragma once

#include <QDialog>
#include <QStringList>

class QPushButton;

namespace rma {

class ColumnasRejilla;
class SelectorDosListas;

// "Seleccione Columnas de Visualización": which initial columns the grid shows, in order.
class TFormSeleccionColumnas : public QDialog
{
    Q_OBJECT

public:
    enum Resultado { Cancelado, Elegidas, PorDefecto };

    // Starts with the given descriptions chosen (by field name).
    TFormSeleccionColumnas(const QStringList &iniciales, const QStringList &elegidas,
                           QWidget *parent = nullptr);

    Resultado resultado() const { return m_resultado; }
    // The chosen descriptions; empty = the initial columns ("Aceptar" with none chosen, or
    // "Valores Por Defecto").
    QStringList columnas() const;

    SelectorDosListas *Selector;
    QPushButton *BotonAceptar;
    QPushButton *BotonDefecto;
    QPushButton *BotonCancelar;

private:
    Resultado m_resultado = Cancelado;
};

// The column choice of a list: applies the choice to the grid's columns and saves the layout.
// False when the user cancelled.
bool ElegirColumnas(ColumnasRejilla &columnas, QWidget *parent = nullptr);

} // namespace rma
