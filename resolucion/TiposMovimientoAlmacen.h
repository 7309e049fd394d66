#pragma once

#include <QString>

namespace rma {

class Transaccion;

// The stock movement types the RMA operations write. The suite owns TIPOSMOVIMIENTOSALMACEN:
// some types are found by code, others are written by their fixed id.
class TiposMovimientoAlmacen
{
public:
    static inline const QString EntradaRMACliente = QStringLiteral("ERP");
    static inline const QString SalidaRMACliente = QStringLiteral("SRC");
    static inline const QString EntradaReparacion = QStringLiteral("ERR");
    static inline const QString SalidaReparacion = QStringLiteral("SRR");
    // Exit of a credited unit that was under repair (and the repair dispatch and return).
    static constexpr int IdSalidaReparacion = 13;

    // The id of the type with that code. A missing code refuses the operation
    // (ErrorOperacionStock) instead of writing movements of no type.
    static int idPorCodigo(Transaccion &transaccion, const QString &codigo);
    // The id of the type and a new movement id, read together. Same refusal.
    struct TipoYMovimiento
    {
        int tipo = 0;
        int movimiento = 0;
    };
    static TipoYMovimiento nuevoMovimiento(Transaccion &transaccion, const QString &codigo);
    // Refuses the operation when the fixed id is not in the table.
    static void exigirId(Transaccion &transaccion, int id);

    static QString textoTipoInexistente(const QString &codigo);
};

} // namespace rma
