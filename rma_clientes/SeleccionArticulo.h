#pragma once

#include "resolucion/BusquedasConfiguradas.h"

#include <QString>

namespace rma {

struct EstadoCompartido;
class Transaccion;

// The rules of the stock article chooser ("  Ventana Selección"), without the screen: the
// warehouse the article is taken from, the article chosen in it when it has stock, and what
// the caller reads after OK. Warnings go through the message routines.
class SeleccionArticulo
{
public:
    // `estado`, when given, receives the chosen article as the working article
    // (ArticuloDevolucion) the caller's serial look-ups restrict themselves to.
    explicit SeleccionArticulo(Transaccion &transaccion, EstadoCompartido *estado = nullptr);

    // The parameter of the article look-up that names the warehouse.
    static inline const QString kParametroAlmacen = QStringLiteral("ParIdAlmacen");
    // The articles with a stock row in the warehouse of kParametroAlmacen, of the company group:
    // code, name, "Stock Actual", EAN, supplier reference and part number.
    static DefinicionBusqueda BusquedaArticulosAlmacen();

    struct Almacen
    {
        int id = 0;
        QString codigo;
        QString nombre;
    };
    struct Articulo
    {
        int id = 0;
        QString codigo;
        QString nombre;
        bool numerosSerie = false;
    };

    // What the caller reads after OK.
    Almacen almacen;              // "Almacén Devolución"
    Articulo articulo;            // id 0 while no article with stock is chosen
    bool stockControlado = false; // the chosen article had stock in the warehouse
    QString cantidad;             // "Cantidad Total" as shown
    QString notas;                // "Notas", taken by the dialog on OK

    bool hayArticulo() const { return articulo.id > 0; }

    // On opening: no article chosen.
    void Abrir();
    // The warehouse look-up confirmed. Another warehouse drops the article chosen in the
    // previous one (its stock was read there). True when the article was dropped.
    bool ElegirAlmacen(const Almacen &elegido);

    // STOCKACTUAL1 of the article in the chosen warehouse; 0 without a stock row.
    double Stock(int idArticulo) const;

    struct Eleccion
    {
        bool conStock = false;
        double stock = 0;
        QString cantidad; // "1" with stock, "0" without (the field is then disabled)
    };
    // An article confirmed in the look-up: with stock above 0 it is remembered with quantity
    // "1"; otherwise nothing is remembered, the quantity is "0" and the user is warned.
    Eleccion ElegirArticulo(const Articulo &elegido);

    // The warning for an article without stock enough.
    static QString TextoSinStock(const QString &nombre, double stock);

private:
    Transaccion &m_transaccion;
    EstadoCompartido *m_estado;
};

} // namespace rma
