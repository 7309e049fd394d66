/*
 * Writes the purchase and sales documents: delivery notes, their lines, and the invoices of the
 * notes that have one. Suppliers' and customers' names and addresses are regenerated from the
 * plan's seed with generarProveedor and generarCliente, and not read from the plan. Each line row
 * carries the id of its stock movement, and the serials of its units as one text. A sales note's
 * totals are summed from the amounts of its lines, and those same amounts are then written on the
 * note's lines and invoice lines.
 */
#include "herramientas/demo/EscrituraDemo.h"

#include "herramientas/demo/CatalogosDemo.h"
#include "herramientas/demo/InternoDemo.h"
#include "herramientas/demo/TercerosDemo.h"

namespace rma::demo {

// unidades holds indexes into m_p.unidades. The serials are joined with CRLF, so two units give
// "S1\r\nS2", and none give an empty text.
QString Escritor::serialesDe(const std::vector<int> &unidades) const
{
    QStringList s;
    for (int ui : unidades)
        s.append(m_p.unidades[static_cast<size_t>(ui)].numero);
    return s.join(QStringLiteral("\r\n"));
}

void Escritor::compras()
{
    Insercion cab(m_t, m_lote, m_r, QStringLiteral("ALBARANESCOMPRA"),
                  {"IDALBARANESCOMPRA", "EMPRESA", "SERIEDOCUMENTO", "NUMERO", "FECHAALBARAN",
                   "PROVEEDOR", "NOMBREPROVEEDOR", "ALMACEN", "FACTURACOMPRA", "FECHAALTA"});
    // NUMEROSDESERIE is starred, so the serial list is sent as text and cast by the engine.
    Insercion lin(m_t, m_lote, m_r, QStringLiteral("LINEASALBARANCOMPRA"),
                  {"IDLINEASALBARANCOMPRA", "ALBARANCOMPRA", "ARTICULO", "NOMBREARTICULO", "PRECIO",
                   "CANTIDADSTOCK1", "CANTIDADSTOCK2", "IMPORTELINEA", "*NUMEROSDESERIE",
                   "MOVIMIENTOALMACEN", "ALMACEN"});
    Insercion fac(
        m_t, m_lote, m_r, QStringLiteral("FACTURASCOMPRA"),
        {"IDFACTURASCOMPRA", "EMPRESA", "SERIEFACTURA", "NUMERO", "FECHAALTAFACTURA", "PROVEEDOR"});
    // Indexed by supplier number, 1 to numProveedores, with slot 0 left empty, so alb.proveedor
    // can be used as it is.
    std::vector<QString> nombresProveedor(static_cast<size_t>(m_p.numProveedores + 1));
    for (int i = 1; i <= m_p.numProveedores; ++i)
        nombresProveedor[static_cast<size_t>(i)] = generarProveedor(m_p.semilla, i).nombre;
    Avance avance(*this, u("Albaranes de compra"), static_cast<qint64>(m_p.albaranesCompra.size()));
    for (const AlbaranCompra &alb : m_p.albaranesCompra) {
        // A factura of 0 means no invoice. The invoice row is written before the note that points
        // at it, and enlace turns 0 into null on the note.
        if (alb.factura)
            fac({alb.factura, alb.empresa, alb.serieFactura, alb.numeroFactura, alb.fecha,
                 alb.proveedor});
        cab({alb.id, alb.empresa, alb.serie, alb.numero, alb.fecha, alb.proveedor,
             nombresProveedor[static_cast<size_t>(alb.proveedor)], alb.almacen, enlace(alb.factura),
             alb.fecha});
        for (int li : alb.lineas) {
            const LineaCompra &l = m_p.lineasCompra[static_cast<size_t>(li)];
            const Articulo &art = m_p.articulos[static_cast<size_t>(l.articulo - 1)];
            // IMPORTELINEA is quantity times price, rounded. For example, 3 × 19.99 gives 59.97.
            // Lines without units get a null serial list.
            lin({l.id, alb.id, l.articulo, art.nombre, l.precio, l.cantidad, 0.0,
                 redondear2(l.cantidad * l.precio),
                 l.unidades.empty() ? nulo() : QVariant(serialesDe(l.unidades)),
                 m_p.movimientos[static_cast<size_t>(l.movimiento)].id, alb.almacen});
        }
        ++avance;
    }
}

void Escritor::ventas()
{
    Insercion cab(m_t, m_lote, m_r, QStringLiteral("ALBARANESVENTA"),
                  {"IDALBARANESVENTA",
                   "EMPRESA",
                   "SERIEDOCUMENTO",
                   "NUMERO",
                   "FECHAALBARAN",
                   "CLIENTE",
                   "NOMBRECLIENTE",
                   "RAZONSOCIALCLIENTE",
                   "DOMICILIOCLIENTE",
                   "LOCALIDADCLIENTE",
                   "PROVINCIACLIENTE",
                   "CODIGOPOSTALCLIENTE",
                   "NIFCLIENTE",
                   "ALMACEN",
                   "FACTURAVENTA",
                   "FORMAPAGO",
                   "REGIMENIVA",
                   "CARTERA",
                   "DIRECCIONENVIO",
                   "FORMAENVIO",
                   "CAMBIODIVISA",
                   "PORTES",
                   "GASTOS",
                   "PORCENTAJEDESCUENTOPP",
                   "IMPORTEDESCUENTOPP",
                   "IMPORTEDESCUENTOLINEAS",
                   "IMPORTEDESCUENTOS",
                   "IMPORTEBRUTO",
                   "BASEIMPONIBLE",
                   "IMPORTEIVA",
                   "IMPORTERECARGO",
                   "IMPORTEALBARAN",
                   "APLICARIVASN",
                   "APLICARRECARGOSN",
                   "PORCENTAJERETENCIONIRPF",
                   "IMPORTERETENCIONIRPF",
                   "PRECIOSCONIVA",
                   "MONEDAEMPRESA",
                   "DIVISA",
                   "PORCENTAJEIVAPORTESGASTOS",
                   "PORCENTAJERECPORTESGASTOS",
                   "FECHAALTA",
                   "USUARIOALTA"});
    Insercion lin(m_t, m_lote, m_r, QStringLiteral("LINEASALBARANVENTA"),
                  {"IDLINEASALBARANVENTA",
                   "ALBARANVENTA",
                   "NUMEROLINEA",
                   "ARTICULO",
                   "NOMBREARTICULO",
                   "ALMACEN",
                   "CANTIDADSTOCK1",
                   "CANTIDADSTOCK2",
                   "PRECIO",
                   "PRECIODIVISA",
                   "DESCUENTO1",
                   "PORCENTAJEDESCUENTOS",
                   "IMPORTEDESCUENTOS",
                   "IMPORTEBRUTO",
                   "BASEIMPONIBLE",
                   "IMPORTELINEA",
                   "IMPORTEIVA",
                   "IMPORTERECARGO",
                   "PORCENTAJEIVA",
                   "PORCENTAJERECARGO",
                   "PRECIOMEDIOCOSTE",
                   "IVA",
                   "MOVIMIENTOALMACEN",
                   "TIPODIMENSIONARTICULO",
                   "*NUMEROSDESERIE"});
    Insercion fac(m_t, m_lote, m_r, QStringLiteral("FACTURASVENTA"),
                  {"IDFACTURASVENTA", "EMPRESA", "SERIEFACTURA", "NUMERO", "CLIENTE",
                   "NOMBRECLIENTE", "RAZONSOCIALCLIENTE", "DOMICILIOCLIENTE", "LOCALIDADCLIENTE",
                   "PROVINCIACLIENTE", "CODIGOPOSTALCLIENTE", "NIFCLIENTE", "FECHAALTAFACTURA"});
    Insercion linFac(m_t, m_lote, m_r, QStringLiteral("LINEASFACTURAVENTA"),
                     {"IDLINEASFACTURAVENTA", "FACTURAVENTA", "ARTICULO", "NOMBREARTICULO",
                      "CANTIDADSTOCK1", "CANTIDADSTOCK2", "PRECIO", "IMPORTELINEA",
                      "*NUMEROSDESERIE"});
    Avance avance(*this, u("Albaranes de venta"), static_cast<qint64>(m_p.albaranesVenta.size()));
    for (const AlbaranVenta &alb : m_p.albaranesVenta) {
        // Regenerated for every note, from the seed, the customer number and the plan's start
        // date.
        const Tercero c = generarCliente(m_p.semilla, alb.cliente, m_p.inicio);
        const ResumenCliente &rc = m_p.clientes[static_cast<size_t>(alb.cliente)];
        Importes total;
        std::vector<Importes> importes;
        // The amounts of each line are worked out once and kept in line order, so the second loop
        // takes them back by the same k.
        for (int li : alb.lineas) {
            const LineaVenta &l = m_p.lineasVenta[static_cast<size_t>(li)];
            const Articulo &art = m_p.articulos[static_cast<size_t>(l.articulo - 1)];
            const Importes i =
                importesLinea(l.cantidad, art.precioVenta, rc.descuento, art.iva, rc.recargo);
            total.bruto += i.bruto;
            total.descuento += i.descuento;
            total.base += i.base;
            total.iva += i.iva;
            total.recargo += i.recargo;
            importes.push_back(i);
        }
        // Each total is rounded once, after the sum, and not line by line, so a note's total can
        // differ by a cent from the sum of its rounded lines.
        total.bruto = redondear2(total.bruto);
        total.descuento = redondear2(total.descuento);
        total.base = redondear2(total.base);
        total.iva = redondear2(total.iva);
        total.recargo = redondear2(total.recargo);
        // The address is cut to 50 characters, and the invoice and the note get the same cut text.
        const QString domicilio = cortar(c.direccion, 50);
        if (alb.factura)
            fac({alb.factura, alb.empresa, alb.serieFactura, alb.numeroFactura, alb.cliente,
                 c.nombre, c.razonSocial, domicilio, c.localidad, c.provincia, c.cp, c.nif,
                 alb.fecha});
        // The total is base plus VAT plus surcharge, rounded. For example, 100.00 + 21.00 + 5.20
        // gives 126.20. The surcharge flag and the 5.2 rate are set only for customers with a
        // surcharge. The shipping address is null when primeraDireccion is 0, and the carrier name
        // is cut to 25 characters.
        cab({alb.id,
             alb.empresa,
             alb.serie,
             alb.numero,
             alb.fecha,
             alb.cliente,
             c.nombre,
             c.razonSocial,
             domicilio,
             c.localidad,
             c.provincia,
             c.cp,
             c.nif,
             alb.almacen,
             enlace(alb.factura),
             c.formaPago,
             c.regimenIva,
             1,
             enlace(rc.primeraDireccion),
             cortar(nombreAgencia(c.agencia), 25),
             1.0,
             0.0,
             0.0,
             0.0,
             0.0,
             total.descuento,
             total.descuento,
             total.bruto,
             total.base,
             total.iva,
             total.recargo,
             redondear2(total.base + total.iva + total.recargo),
             1,
             rc.recargo ? 1 : 0,
             0.0,
             0.0,
             0,
             ConstructorDemo::kIdMonedaEuro,
             ConstructorDemo::kIdMonedaEuro,
             21.0,
             rc.recargo ? 5.2 : 0.0,
             alb.fecha,
             alb.usuario});
        // Line numbers start again at 1 on every note.
        int numeroLinea = 0;
        for (size_t k = 0; k < alb.lineas.size(); ++k) {
            const LineaVenta &l = m_p.lineasVenta[static_cast<size_t>(alb.lineas[k])];
            const Articulo &art = m_p.articulos[static_cast<size_t>(l.articulo - 1)];
            const Importes &i = importes[k];
            // The same serial text goes on the note line and on its invoice line.
            const QVariant seriales =
                l.unidades.empty() ? nulo() : QVariant(serialesDe(l.unidades));
            // PRECIO and PRECIODIVISA are both the article's price, and BASEIMPONIBLE and
            // IMPORTELINEA are both the line's base, with the exchange rate fixed at 1.0 on the
            // header.
            lin({l.id,
                 alb.id,
                 ++numeroLinea,
                 l.articulo,
                 art.nombre,
                 alb.almacen,
                 l.cantidad,
                 0.0,
                 art.precioVenta,
                 art.precioVenta,
                 rc.descuento,
                 rc.descuento,
                 i.descuento,
                 i.bruto,
                 i.base,
                 i.base,
                 i.iva,
                 i.recargo,
                 tipoIva(art.iva),
                 rc.recargo ? tipoRecargo(art.iva) : 0.0,
                 art.coste,
                 art.iva,
                 m_p.movimientos[static_cast<size_t>(l.movimiento)].id,
                 QStringLiteral("A"),
                 seriales});
            // The invoice line takes its own id from the sale line, and carries the line's base as
            // its amount.
            if (alb.factura)
                linFac({l.idFactura, alb.factura, l.articulo, art.nombre, l.cantidad, 0.0,
                        art.precioVenta, i.base, seriales});
        }
        ++avance;
    }
}

} // namespace rma::demo
