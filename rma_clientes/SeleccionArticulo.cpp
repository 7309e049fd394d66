/*
 * Keeps the state of choosing a return warehouse and an article with stock in it, without the
 * screen. ElegirAlmacen records the warehouse and drops an article chosen under a different one.
 * ElegirArticulo reads that article's STOCKACTUAL1 for the remembered warehouse through the
 * transaction, so the warehouse has to be chosen first. An article is kept only when its stock is
 * above zero; otherwise the user is warned and nothing is kept. The caller reads the result from
 * the public fields, and the article id is also copied into the shared state when one was given.
 */
#include "rma_clientes/SeleccionArticulo.h"

#include "contexto/EstadoCompartido.h"
#include "data/Mensajes.h"
#include "data/Sentencia.h"

namespace rma {

namespace {

// A stock as the user reads it: no exponent, no trailing zeros, the comma as decimal separator.
QString textoStock(double stock)
{
    if (stock == 0) return QStringLiteral("0"); // never "-0"
    // Fixed notation with six decimals keeps exponents out, and the trailing zeros are then
    // trimmed. For example 2.5 gives "2.500000", then "2.5", then "2,5". 3 gives "3.000000", then
    // "3.", then "3". Values below half a millionth print as "0.000000" and end as "0".
    QString texto = QString::number(stock, 'f', 6);
    while (texto.endsWith(QLatin1Char('0')))
        texto.chop(1);
    // This runs only after the zeros are chopped, so a whole number also loses its separator
    // instead of ending in a comma.
    if (texto.endsWith(QLatin1Char('.'))) texto.chop(1);
    return texto.replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

SeleccionArticulo::SeleccionArticulo(Transaccion &transaccion, EstadoCompartido *estado)
    : m_transaccion(transaccion), m_estado(estado)
{
}

DefinicionBusqueda SeleccionArticulo::BusquedaArticulosAlmacen()
{
    // Starts from the configured article look-up and replaces only its SQL, columns and caption,
    // so every other setting keeps its configured value.
    DefinicionBusqueda d = definicionBusqueda(TipoBusqueda::Articulo);
    // Written from the article so the group filter falls on its alias.
    d.SQL = QStringList{
        QStringLiteral("SELECT A.CODIGO,"),
        QStringLiteral("A.NOMBRE, AA.STOCKACTUAL1, A.CODIGOEAN, A.REFERENCIAPROVEEDOR, "
                       "A.PARTNUMBER, A.IDARTICULOS, A.NUMEROSSERIE, A.DESCATALOGADO"),
        QStringLiteral("FROM ARTICULOS A"),
        QStringLiteral("INNER JOIN ARTICULOSALMACEN AA ON (AA.ARTICULOCARACTERISTICA = "
                       "A.IDARTICULOS)"),
        QStringLiteral("WHERE (AA.ALMACEN = :") + kParametroAlmacen + QLatin1Char(')'),
    };
    // One entry per shown column, in the same order as OrigenFormatoCampos, which gives the
    // qualified column each entry comes from. IDARTICULOS, NUMEROSSERIE and DESCATALOGADO are
    // selected but not listed, so they reach the result without being shown.
    d.FormatoCampos = QStringList{
        QStringLiteral("CODIGO@18@Código"),
        QStringLiteral("NOMBRE@50@Nombre"),
        QStringLiteral("STOCKACTUAL1@12@Stock Actual"),
        QStringLiteral("CODIGOEAN@18@Código EAN"),
        QStringLiteral("REFERENCIAPROVEEDOR@35@ Ref. Proveedor"),
        QStringLiteral("PARTNUMBER@9@ Part Number"),
    };
    d.OrigenFormatoCampos = QStringList{
        QStringLiteral("A.CODIGO"),
        QStringLiteral("A.NOMBRE"),
        QStringLiteral("AA.STOCKACTUAL1"),
        QStringLiteral("A.CODIGOEAN"),
        QStringLiteral("A.REFERENCIAPROVEEDOR"),
        QStringLiteral("A.PARTNUMBER"),
    };
    d.Caption_Ventana = QStringLiteral("Artículos del Almacén");
    return d;
}

void SeleccionArticulo::Abrir()
{
    // Resetting articulo sets its id to 0, so hayArticulo() turns false. cantidad, notas and the
    // warehouse are left as they are.
    articulo = {};
    stockControlado = false;
}

bool SeleccionArticulo::ElegirAlmacen(const Almacen &elegido)
{
    // Only the ids are compared. Picking the same warehouse again still refreshes its code and
    // name but keeps the chosen article.
    const bool otro = elegido.id != almacen.id;
    almacen = elegido;
    // False both for the same warehouse and when no article was chosen. For example, going from
    // warehouse 3 to warehouse 5 with article 12 chosen clears the article and returns true.
    if (!otro || !hayArticulo()) return false;
    Abrir();
    return true;
}

double SeleccionArticulo::Stock(int idArticulo) const
{
    // The query is bound to the warehouse remembered at call time, so ElegirAlmacen must run
    // before any stock is read.
    const QVector<QVariant> fila = Sentencia::ejecutarUna(
        m_transaccion,
        QStringLiteral("SELECT STOCKACTUAL1 FROM ARTICULOSALMACEN\n"
                       "WHERE (ARTICULOCARACTERISTICA = :ParIdArticulo) AND (ALMACEN = :") +
            kParametroAlmacen + QLatin1Char(')'),
        {{QStringLiteral("ParIdArticulo"), idArticulo}, {kParametroAlmacen, almacen.id}});
    return fila.value(0).toDouble();
}

SeleccionArticulo::Eleccion SeleccionArticulo::ElegirArticulo(const Articulo &elegido)
{
    Eleccion r;
    r.stock = Stock(elegido.id);
    // The comparison is strict, so a stock of exactly 0 or a negative stock counts as no stock.
    r.conStock = r.stock > 0;
    if (r.conStock) {
        r.cantidad = QStringLiteral("1");
        articulo = elegido;
        stockControlado = true;
        if (m_estado) m_estado->ArticuloDevolucion = elegido.id;
    } else {
        // The caller must not take an article that cannot be delivered from this warehouse.
        r.cantidad = QStringLiteral("0");
        // This also drops an earlier article that had stock, so a failed choice never leaves the
        // previous article in place.
        Abrir();
    }
    // Updated in both branches so the member always matches the quantity just returned.
    cantidad = r.cantidad;
    // The warning is shown after the state is settled, so it reflects the cleared article.
    if (!r.conStock) MostrarAviso(TextosMensajes::Aviso, TextoSinStock(elegido.nombre, r.stock));
    return r;
}

QString SeleccionArticulo::TextoSinStock(const QString &nombre, double stock)
{
    // Uses CRLF line breaks and formats the stock through textoStock. For example, a stock of 0.5
    // reads "0,5".
    return QStringLiteral("El Stock disponible del Artículo:\r\n\r\n      ") + nombre +
           QStringLiteral("  es...:   ") + textoStock(stock) + QStringLiteral("\r\n\r\n") +
           QStringLiteral("No puede realizar una Reposición de éste artículo hasta que no exista "
                          "suficiente Stock en el Almacén de Devolución.");
}

} // namespace rma
