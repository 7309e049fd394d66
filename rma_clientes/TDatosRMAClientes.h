#pragma once

#include "TbvIBDataSet.h"
#include "Transaccion.h"

#include <QObject>

namespace rma {

// The customer-RMA data module: its datasets work on the shared transaction of the main
// connection. The header dataset exists from start-up so that it can be given the working
// user; its statements and rules come with the customer RMA screens.
class TDatosRMAClientes : public QObject
{
    Q_OBJECT

public:
    explicit TDatosRMAClientes(Transaccion &transaccion, QObject *parent = nullptr);
    ~TDatosRMAClientes() override;

    Transaccion &transaccion() const { return m_transaccion; }

    TbvIBDataSet IBDSETCabeceraRMAClientes;

    static TDatosRMAClientes *instancia();

private:
    Transaccion &m_transaccion;
};

} // namespace rma
