#pragma once

#include "data/ServicioMensajes.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

namespace rma {

// The warehouse picker: the warehouses offered, by code and name; Enter or a double click
// takes the one under the cursor.
class TFormSeleccionAlmacen : public QDialog
{
    Q_OBJECT

public:
    explicit TFormSeleccionAlmacen(const DatosEleccionAlmacen &datos, QWidget *parent = nullptr);

    // The warehouse chosen (0 while none is).
    int almacenElegido() const;

    QLabel *LabelAlmacenes;
    QTableWidget *Rejilla;
    QPushButton *BotonAceptar;
    QPushButton *BotonCancelar;
};

} // namespace rma
