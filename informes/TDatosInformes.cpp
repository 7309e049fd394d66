#include "TDatosInformes.h"

namespace rma {

namespace {
TDatosInformes *g_instancia = nullptr;
}

TDatosInformes::TDatosInformes(Transaccion &transaccion, QObject *parent)
    : QObject(parent), m_transaccion(transaccion)
{
    if (!g_instancia)
        g_instancia = this;
}

TDatosInformes::~TDatosInformes()
{
    if (g_instancia == this)
        g_instancia = nullptr;
}

TDatosInformes *TDatosInformes::instancia()
{
    return g_instancia;
}

} // namespace rma
