#pragma once

#include "rma_clientes/AsignacionLinea.h"

#include <QDialog>
#include <QVector>

class QLabel;
class QTableWidget;

namespace rma {

class TbvBoton;

// "Número de Serie vinculado a RMAs": the earlier customer RMAs that hold the serial just
// chosen. OK links the new line to the marked RMA; Cancel keeps it on the RMA in progress.
class TFormListaRMAsDeArticulo : public QDialog
{
    Q_OBJECT

public:
    TFormListaRMAsDeArticulo(const QString &articulo, const QString &numeroSerie,
                             const QString &cliente,
                             const QVector<AsignacionLinea::RMAVinculado> &rmas,
                             QWidget *parent = nullptr);

    // The marked row; nullptr when the list is empty.
    const AsignacionLinea::RMAVinculado *elegido() const;
    // F5: the marked row's data, one per line, in RMA_CopiaDatosTemp.txt of the program's
    // folder, opened in the system's text editor. False when there was nothing to copy.
    bool CopiarDatos();

    QTableWidget *lista = nullptr;
    TbvBoton *botonAceptar = nullptr;
    TbvBoton *botonCancelar = nullptr;

protected:
    void keyPressEvent(QKeyEvent *evento) override;

private:
    QVector<AsignacionLinea::RMAVinculado> m_rmas;
};

} // namespace rma
