#pragma once

#include <QString>

#include <optional>

namespace rma {

class CacheSentencias;
class Transaccion;

// Why a customer RMA line moves stock through PRINSERTARLINEARMACLIENTE.
enum class CasoStockLinea {
    Recepcion,                   // reception of the line (single or multiple)
    ReposicionOCambio,           // replacement or exchange from the single-line screens
    Abono,                       // credit (solution "A")
    ReparadoSinArregloSinAveria, // solutions "R", "S", "N"
};

struct IndicadoresStockLinea
{
    bool entrada = false;
    bool salida = false;
    bool recepcion = false;

    bool operator==(const IndicadoresStockLinea &) const = default;
};

// The flags each caller passes, given whether the line's unit already entered the stock of
// the reception warehouse (RECEPCIONADOENALMACEN = 1). No value: that case makes no call (a
// credit of a line already in stock; a repair-type solution of a line never put in stock).
std::optional<IndicadoresStockLinea> indicadoresStockLinea(CasoStockLinea caso,
                                                           bool recepcionadoEnAlmacen);

struct LlamadaStockLinea
{
    int almacenEntrada = 0;
    int almacenSalida = 0;
    int idLinea = 0;
    int empresa = 0;     // the RMA's EMPRESA
    QString rmaAsignado; // the RMA's code
    IndicadoresStockLinea indicadores;
};

// Runs the stock procedure of one line as one unit of work: its movements, stock and serial
// changes are all there or none is. A line or movement type that does not exist refuses the
// call (ErrorOperacionStock) before anything is written.
// A loop that moves the stock of many lines passes its statement cache (on the same
// transaction): the statements are then prepared once for the whole loop.
void ejecutarStockLinea(Transaccion &transaccion, const LlamadaStockLinea &llamada,
                        CacheSentencias *sentencias = nullptr);

} // namespace rma
