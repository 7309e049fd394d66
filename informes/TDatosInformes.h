#pragma once

#include "data/TbvRxMemoryData.h"
#include "data/Transaccion.h"
#include "informes/CodigoBarras.h"

#include <QObject>

namespace rma {

// The report-template data module; its datasets work on the shared transaction of the main
// connection and come with the template screens.
class TDatosInformes : public QObject
{
    Q_OBJECT

public:
    explicit TDatosInformes(Transaccion &transaccion, QObject *parent = nullptr);
    ~TDatosInformes() override;

    Transaccion &transaccion() const { return m_transaccion; }

    static TDatosInformes *instancia();

    // What a form prints besides its datasets: the barcode of the RMA code and the heading and
    // date range a listing was asked for. It holds at most one record.
    TbvRxMemoryData RxDatosSeleccion;

    // Draws the Code 128 barcode of an RMA code ("CB_RMA_Temp.bmp", see CodigoBarras) and leaves
    // it in field CodigoBarras of the one record of RxDatosSeleccion, keeping that record's
    // Titulo, FechaDesde and FechaHasta. An empty code leaves the field empty (NULL). When the
    // code cannot be drawn the field is emptied as well, so no form prints another RMA's barcode,
    // and ErrorDataSet is thrown with the Spanish reason.
    ImagenCodigoBarras GenerarCodigoBarras(const QString &rmaAsignado);

private:
    Transaccion &m_transaccion;
};

} // namespace rma
