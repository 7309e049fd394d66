#include "informes/TDatosInformes.h"

namespace rma {

namespace {
TDatosInformes *g_instancia = nullptr;
}

TDatosInformes::TDatosInformes(Transaccion &transaccion, QObject *parent)
    : QObject(parent), m_transaccion(transaccion)
{
    RxDatosSeleccion.setObjectName(QStringLiteral("RxDatosSeleccion"));
    RxDatosSeleccion.anadirCampo(QStringLiteral("CodigoBarras"), TipoDato::BlobBinario);
    RxDatosSeleccion.anadirCampo(QStringLiteral("FechaDesde"), TipoDato::Fecha);
    RxDatosSeleccion.anadirCampo(QStringLiteral("FechaHasta"), TipoDato::FechaHora);
    RxDatosSeleccion.anadirCampo(QStringLiteral("Titulo"), TipoDato::Texto, 255);
    RxDatosSeleccion.abrir();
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

ImagenCodigoBarras TDatosInformes::GenerarCodigoBarras(const QString &rmaAsignado)
{
    TbvRxMemoryData &rx = RxDatosSeleccion;
    if (!rx.activo()) rx.abrir();
    rx.comprobarModoNavegacion();
    // The templates read the first record only; extra ones would only confuse a listing.
    while (rx.recuento() > 1) {
        rx.ultimo();
        rx.borrar();
    }
    const auto guardar = [&rx](const QVariant &valor) {
        if (rx.vacio()) {
            rx.anadir();
        } else {
            rx.primero();
            rx.editar();
        }
        rx.campo(QStringLiteral("CodigoBarras")).fijarValor(valor);
        rx.grabar();
    };

    ImagenCodigoBarras imagen;
    try {
        imagen = CodigoBarras::GenerarCode128(rmaAsignado);
    } catch (...) {
        guardar(QVariant());
        throw;
    }
    guardar(imagen.vacia() ? QVariant() : QVariant(imagen.bmp));
    return imagen;
}

} // namespace rma
