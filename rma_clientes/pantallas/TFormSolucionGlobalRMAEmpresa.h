#pragma once

#include "rma_clientes/pantallas/TFormSolucionGlobalRMACliente.h"

namespace rma {

// "Solución Global RMAs de la Empresa": the same screen over the open lines of every customer
// RMA made out to the company itself (the customer of the preference EmpresaCliente).
class TFormSolucionGlobalRMAEmpresa : public TFormSolucionGlobalRMACliente
{
    Q_OBJECT

public:
    TFormSolucionGlobalRMAEmpresa(TDatosRMAClientes &datos, ContextoTrabajo &contexto,
                                  QWidget *parent = nullptr)
        : TFormSolucionGlobalRMACliente(datos, contexto, true, parent)
    {
    }
};

} // namespace rma
