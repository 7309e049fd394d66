/*
 * Maps each notification text kind to its list in EstadoCompartido and copies all six between
 * those lists and the installed store, in kTiposTextoAviso order.
 */
#include "TextosAvisos.h"

namespace rma {

namespace {
AlmacenTextosAvisos *g_almacen = nullptr;
}

AlmacenTextosAvisos *AlmacenTextosAvisos::instancia()
{
    return g_almacen;
}

void AlmacenTextosAvisos::instalar(AlmacenTextosAvisos *almacen)
{
    g_almacen = almacen;
}

QStringList &textoAviso(EstadoCompartido &estado, TipoTextoAviso tipo)
{
    switch (tipo) {
    case TipoTextoAviso::Asignacion:
        return estado.TextoAsignacion;
    case TipoTextoAviso::Recepcion:
        return estado.TextoRecepcion;
    case TipoTextoAviso::Solucion:
        return estado.TextoSolucion;
    case TipoTextoAviso::SMSAsignacion:
        return estado.TextoSMSAsignacion;
    case TipoTextoAviso::SMSRecepcion:
        return estado.TextoSMSRecepcion;
    case TipoTextoAviso::SMSSolucion:
        // Left to the return after the switch, which also serves any value outside the enum.
        break;
    }
    return estado.TextoSMSSolucion;
}

const QStringList &textoAviso(const EstadoCompartido &estado, TipoTextoAviso tipo)
{
    // Reuses the one mapping; the const reference returned keeps the list read-only.
    return textoAviso(const_cast<EstadoCompartido &>(estado), tipo);
}

void cargarTextosAvisos(EstadoCompartido &estado)
{
    AlmacenTextosAvisos *almacen = AlmacenTextosAvisos::instancia();
    if (!almacen) return;
    for (TipoTextoAviso tipo : kTiposTextoAviso)
        textoAviso(estado, tipo) = almacen->leer(tipo);
}

void guardarTextosAvisos(const EstadoCompartido &estado)
{
    AlmacenTextosAvisos *almacen = AlmacenTextosAvisos::instancia();
    if (!almacen) return;
    // A throwing save stops the loop, leaving the later kinds unsaved.
    for (TipoTextoAviso tipo : kTiposTextoAviso)
        almacen->guardar(tipo, textoAviso(estado, tipo));
}

} // namespace rma
