/*
 * Turns the plan's articles, stock movements and sold or stocked units into rows, through
 * Insercion statements that share the Escritor's transaction, Lote and result. articulos writes
 * each article with its accessories and one stock row per warehouse, movimientos writes the stock
 * movements, and numerosSerie writes each unit with its purchase data, its sale data when sold,
 * and one link row for each movement it went through. Plan entries point at each other by vector
 * index, while the rows carry ids, so each index is turned into the id of the entry it points at.
 * Each loop reports its progress through an Avance.
 */
#include "herramientas/demo/EscrituraDemo.h"

#include "herramientas/demo/AleatorioDemo.h"
#include "herramientas/demo/CatalogosDemo.h"
#include "herramientas/demo/InternoDemo.h"

namespace rma::demo {

void Escritor::articulos()
{
    Insercion art(m_t, m_lote, m_r, QStringLiteral("ARTICULOS"),
                  {"IDARTICULOS",
                   "CODIGO",
                   "NOMBRE",
                   "NOMBRELARGO",
                   "CODIGOEAN",
                   "REFERENCIAPROVEEDOR",
                   "PARTNUMBER",
                   "NUMEROSSERIE",
                   "LOTES",
                   "GRUPOEMPRESAS",
                   "IVA",
                   "PRECIOMEDIOCOSTE",
                   "PRECIOULTIMACOMPRA",
                   "MESESGARANTIAVENTA",
                   "MESESGARANTIACOMPRA",
                   "PROVEEDORHABITUAL",
                   "FAMILIA",
                   "MARCA",
                   "GAMA",
                   "FABRICANTE",
                   "PESOUNIDAD",
                   "DOBLESTOCK",
                   "TIPODIMENSIONARTICULO",
                   "DESCATALOGADO",
                   "OBSERVACIONES",
                   "FECHAALTA",
                   "USUARIOALTA"});
    Insercion acc(m_t, m_lote, m_r, QStringLiteral("ACCESORIOS"),
                  {"IDACCESORIOS", "ARTICULO", "CODIGO", "NOMBRE", "OBSERVACIONES"});
    Insercion stock(m_t, m_lote, m_r, QStringLiteral("ARTICULOSALMACEN"),
                    {"ARTICULOCARACTERISTICA", "ALMACEN", "STOCKACTUAL1", "STOCKACTUAL2",
                     "REPARACION", "ENVIORMA", "STOCKINICIAL1", "STOCKINICIAL2", "STOCKMAXIMO1",
                     "STOCKMINIMO1", "PENDIENTERECIBIR1", "PENDIENTESERVIR1", "VALORSTOCKINICIAL",
                     "VALORSTOCKACTUAL", "ESTANTERIA"});
    // Shelf positions are drawn from an Aleatorio built from the plan's seed and FlujoStock, one
    // pair of draws per article and warehouse, in article order.
    Aleatorio a(m_p.semilla, FlujoStock);
    Avance avance(*this, u("Artículos"), static_cast<qint64>(m_p.articulos.size()));
    int idAccesorio = 0;
    for (const Articulo &x : m_p.articulos) {
        // Plan family and brand numbers are zero-based indexes, while the rows get them plus one
        // (FAMILIA, MARCA and FABRICANTE), so id 1 is index 0.
        const Familia &f = familias()[static_cast<size_t>(x.familia)];
        // The average cost is the sum of purchases over the units bought, rounded to cents. For
        // example, 100.00 over 3 units gives 33.33. With nothing bought, both prices fall back to
        // the article's cost.
        const double pmc =
            x.unidadesCompradas > 0 ? redondear2(x.sumaCompras / x.unidadesCompradas) : x.coste;
        const double puc = x.unidadesCompradas > 0 ? x.ultimoPrecio : x.coste;
        // The values follow the order of the column list above one for one. A wrong count throws
        // ErrorDataSet, but a swapped pair is bound silently to the wrong column. NUMEROSSERIE is
        // 1 only for serialised articles, and the long name is cut to 1024 characters.
        art({x.id,
             x.codigo,
             x.nombre,
             cortar(x.nombreLargo, 1024),
             x.ean,
             x.referencia,
             x.partNumber,
             x.serie ? 1 : 0,
             0,
             ConstructorDemo::kIdGrupo,
             x.iva,
             pmc,
             puc,
             x.mesesVenta,
             x.mesesCompra,
             x.proveedor,
             x.familia + 1,
             x.marca + 1,
             x.gama,
             x.marca + 1,
             x.peso,
             0,
             QStringLiteral("A"),
             x.descatalogado ? 1 : 0,
             x.descatalogado ? QVariant(u("Descatalogado por el fabricante.")) : nulo(),
             alta(),
             1});
        // Only serialised articles get their family's accessories. idAccesorio counts across all
        // articles, so ids run 1, 2, 3… over the whole table, and ajustarGeneradores later moves
        // GENIDACCESORIOS past the last one.
        if (x.serie) {
            for (const Accesorio &ac : f.accesorios)
                acc({++idAccesorio, x.id, QString::fromLatin1(ac.codigo), u(ac.nombre), nulo()});
        }
        // Every article has its row in every warehouse: the RMA operations only update rows.
        for (int almacen : kAlmacenes) {
            // Stock is looked up by article id and warehouse. A pair with no entry is written with
            // 0, so its stock value is 0 as well.
            const auto it = m_p.stock.find({x.id, almacen});
            const double actual = it == m_p.stock.end() ? 0.0 : it->second;
            // Only the central and branch warehouses get a maximum of 50 and a minimum of 2; every
            // other warehouse gets 0 for both.
            const bool venta = almacen == ConstructorDemo::kIdAlmacenCentral ||
                               almacen == ConstructorDemo::kIdAlmacenDelegacion;
            // The stock value is the current stock times the average cost, rounded. For example, 4
            // units at 33.33 gives 133.32. The shelf label is "P" with the first draw zero-padded
            // to two digits, then "-E" and the second draw, as in "P07-E3".
            stock({x.id, almacen, actual, 0.0, 0.0, 0.0, 0.0, 0.0, venta ? 50.0 : 0.0,
                   venta ? 2.0 : 0.0, 0.0, 0.0, 0.0, redondear2(actual * pmc),
                   QStringLiteral("P%1-E%2")
                       .arg(a.entre(1, 20), 2, 10, QLatin1Char('0'))
                       .arg(a.entre(1, 6))});
        }
        ++avance;
    }
}

void Escritor::movimientos()
{
    Insercion mov(m_t, m_lote, m_r, QStringLiteral("MOVIMIENTOSALMACEN"),
                  {"IDMOVIMIENTOSALMACEN", "FECHAMOVIMIENTO", "DESCRIPCIONMOVIMIENTO",
                   "CANTIDADSTOCK1", "CANTIDADSTOCK2", "EMPRESA", "TIPOMOVIMIENTO", "ALMACEN",
                   "LOTE", "MOVIMIENTOORIGEN", "ARTICULO"});
    Avance avance(*this, QStringLiteral("Movimientos de almacén"),
                  static_cast<qint64>(m_p.movimientos.size()));
    for (const Movimiento &m : m_p.movimientos) {
        // origen is an index into the same vector, or negative for none. The row gets that
        // movement's id, so an origin must be an entry of the plan. LOTE is always null.
        mov({m.id, m.fecha, m.descripcion, m.cantidad, 0.0, m.empresa, m.tipo, m.almacen, nulo(),
             m.origen >= 0 ? QVariant(m_p.movimientos[static_cast<size_t>(m.origen)].id) : nulo(),
             m.articulo});
        ++avance;
    }
}

void Escritor::numerosSerie()
{
    Insercion ns(
        m_t, m_lote, m_r, QStringLiteral("NUMEROSSERIE"),
        {"IDNUMEROSSERIE",     "NUMEROSERIE",        "ARTICULO",           "ALMACEN",
         "DISPONIBLE",         "IDCLIENTE",          "IDPROVEEDOR",        "FECHAGARANTIACOMPRA",
         "FECHAGARANTIAVENTA", "LINEAALBARANCOMPRA", "LINEAALBARANVENTA",  "SERIECOMPRA",
         "SERIEVENTA",         "NUMEROCOMPRA",       "NUMEROVENTA",        "FECHACOMPRA",
         "FECHAVENTA",         "PRECIOCOMPRA",       "PRECIOVENTA",        "FECHAALTA",
         "USUARIOALTA",        "FECHAMODIFICACION",  "USUARIOMODIFICACION"});
    Insercion mns(m_t, m_lote, m_r, QStringLiteral("MOVIMIENTOSNUMEROSSERIE"),
                  {"NUMEROSERIE", "MOVIMIENTOALMACEN"});
    Avance avance(*this, u("Números de serie"), static_cast<qint64>(m_p.unidades.size()));
    for (const Unidad &un : m_p.unidades) {
        // Article ids are one-based positions in m_p.articulos, so id 1 is element 0.
        const Articulo &art = m_p.articulos[static_cast<size_t>(un.articulo - 1)];
        const AlbaranCompra &ac = m_p.albaranesCompra[static_cast<size_t>(un.albaranCompra)];
        const LineaCompra &lc = m_p.lineasCompra[static_cast<size_t>(un.lineaCompra)];
        const QDate compra = ac.fecha.date();
        // A unit counts as sold when it has a sale line, index 0 or more. Otherwise every sale
        // field, and the customer, stays a null QVariant.
        const bool vendida = un.lineaVenta >= 0;
        QVariant cliente, garantiaVenta, lineaVenta, serieVenta, numeroVenta, fechaVenta,
            precioVenta, modificado, usuarioModificacion;
        if (vendida) {
            const AlbaranVenta &av = m_p.albaranesVenta[static_cast<size_t>(un.albaranVenta)];
            const LineaVenta &lv = m_p.lineasVenta[static_cast<size_t>(un.lineaVenta)];
            const ResumenCliente &rc = m_p.clientes[static_cast<size_t>(av.cliente)];
            cliente = av.cliente;
            // The sale warranty runs mesesVenta months from the sale date, and the purchase
            // warranty below runs mesesCompra months from the purchase date. Both are built with
            // momento(…, 0, 0).
            garantiaVenta = momento(av.fecha.date().addMonths(art.mesesVenta), 0, 0);
            lineaVenta = lv.id;
            serieVenta = av.serie;
            numeroVenta = av.numero;
            fechaVenta = av.fecha;
            // The sale price repeats the customer's discount on the article price. For example,
            // 200.00 at 10 gives 180.00.
            precioVenta = redondear2(art.precioVenta * (1.0 - rc.descuento / 100.0));
            modificado = av.fecha;
            usuarioModificacion = av.usuario;
        } else if (un.traspaso >= 0) {
            modificado = m_p.traspasos[static_cast<size_t>(un.traspaso)].fecha;
            usuarioModificacion = ac.usuario;
        }
        // DISPONIBLE is 1 only for units that are not sold.
        ns({un.id,
            un.numero,
            un.articulo,
            un.almacen,
            vendida ? 0 : 1,
            cliente,
            ac.proveedor,
            momento(compra.addMonths(art.mesesCompra), 0, 0),
            garantiaVenta,
            lc.id,
            lineaVenta,
            ac.serie,
            serieVenta,
            ac.numero,
            numeroVenta,
            ac.fecha,
            fechaVenta,
            lc.precio,
            precioVenta,
            ac.fecha,
            ac.usuario,
            modificado,
            usuarioModificacion});
        // Every unit links to its purchase movement. A transfer adds its exit and entry movements,
        // and a sale adds the sale line's movement. So a unit that was transferred and then sold
        // gets four link rows.
        mns({un.id, m_p.movimientos[static_cast<size_t>(lc.movimiento)].id});
        if (un.traspaso >= 0) {
            const Traspaso &t = m_p.traspasos[static_cast<size_t>(un.traspaso)];
            mns({un.id, m_p.movimientos[static_cast<size_t>(t.salida)].id});
            mns({un.id, m_p.movimientos[static_cast<size_t>(t.entrada)].id});
        }
        if (vendida)
            mns({un.id, m_p
                            .movimientos[static_cast<size_t>(
                                m_p.lineasVenta[static_cast<size_t>(un.lineaVenta)].movimiento)]
                            .id});
        ++avance;
    }
}

} // namespace rma::demo
