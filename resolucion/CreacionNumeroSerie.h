#pragma once

#include <QString>

#include <optional>

namespace rma {

class Transaccion;

// The serial typed at reception (customer or supplier side) for an article that has no row
// with that text yet.
struct DatosCrearArticulo
{
    QString numeroSerie;       // leading blanks are dropped
    QString notas;             // OBSERVACIONES
    bool articuloNuevo = false; // customer side: the serial is the line's new unit
    int almacen = 0;
    int proveedor = 0;         // > 0: supplier side (warranty from the unit sent, supplier link)
    int cliente = 0;           // > 0: customer side (customer link)
    int idLineaRMA = 0;        // the customer or supplier RMA line
    int articulo = 0;
    QString estado;            // "RMA" from the customer screens, "REP" from the supplier side
};

// `CrearArticulo`: inserts the NUMEROSSERIE row (not available, the given state, warehouse and
// article; linked to the customer and the customer line, or to the supplier and the supplier
// line) and returns its id, or nothing when the text is blank or the article already has a
// serial with that text (then nothing is created). `idUsuario` is the working user.
//
// The warranty dates are today's, or, on the supplier side, those of the unit sent on the
// supplier line where it has them.
//
// The caller stores the new id in its line (columnaSerieLineaCliente for the customer side,
// NUMSERIEENTRADA for the supplier side) and posts it.
std::optional<int> CrearArticulo(Transaccion &transaccion, const DatosCrearArticulo &datos,
                                 int idUsuario);

// The customer line's column that receives the created serial.
QString columnaSerieLineaCliente(bool articuloNuevo);

} // namespace rma
