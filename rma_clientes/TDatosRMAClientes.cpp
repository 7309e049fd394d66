#include "TDatosRMAClientes.h"

namespace rma {

namespace {
TDatosRMAClientes *g_instancia = nullptr;
}

TDatosRMAClientes::TDatosRMAClientes(Transaccion &transaccion, QObject *parent)
    : QObject(parent), IBDSETCabeceraRMAClientes(&transaccion), m_transaccion(transaccion)
{
    IBDSETCabeceraRMAClientes.setObjectName(QStringLiteral("IBDSETCabeceraRMAClientes"));
    if (!g_instancia)
        g_instancia = this;
}

TDatosRMAClientes::~TDatosRMAClientes()
{
    if (g_instancia == this)
        g_instancia = nullptr;
}

TDatosRMAClientes *TDatosRMAClientes::instancia()
{
    return g_instancia;
}

} // namespace rma
