/*
 * Builds the list and count SQL for the generic table search and for the article, serial, lot and
 * fault search. Each builder picks the searched column, collects columns and joins, then adds
 * conditions through Condiciones, which gathers their parameters as it goes. The list statement is
 * SELECT, FROM, joins, conditions and ORDER BY. The count reuses the same FROM, joins, conditions
 * and parameters after a count header. ContextoScan, filled by contextoScanDe from the shared
 * state and three preferences, decides which table-specific conditions apply.
 */
#include "resolucion/BusquedaScanGenerico.h"

#include "contexto/ContextoTrabajo.h"
#include "contexto/EstadoCompartido.h"

namespace rma {

namespace {

// These are compared against the request's table after nombreSql and upper-casing.
const QString kArticulos = QStringLiteral("ARTICULOS");
const QString kSeries = QStringLiteral("NUMEROSSERIE");
const QString kLotes = QStringLiteral("LOTES");
const QString kAverias = QStringLiteral("AVERIASLOCALIZACIONES");
const QString kLineasCliente = QStringLiteral("LINEASRMACLIENTES");

// Conditions joined with WHERE / AND, with their parameters.
struct Condiciones
{
    QStringList lineas;
    QVariantHash parametros;
    void anadir(const QString &c)
    {
        // The first condition opens the WHERE clause and each later one is joined with AND, so the
        // order of calls decides which line carries WHERE.
        lineas.append((lineas.isEmpty() ? QStringLiteral("WHERE ") : QStringLiteral("AND ")) + c);
    }
    void anadir(const Condicion &c)
    {
        anadir(c.texto);
        // The condition's own parameters are merged into the hash alongside its text.
        parametros.insert(c.parametros);
    }
};

QString contar(const QString &tabla)
{
    // Callers append the list's joins and conditions, so the count covers the same rows, without
    // DISTINCT or ORDER BY.
    return QStringLiteral("Select count(*) as contador from ") + tabla;
}

} // namespace

ContextoScan contextoScanDe(const EstadoCompartido &e, int empresaCliente, int almacenP,
                            int numeroDisponibles)
{
    // VerDescatalogados is not taken from the state and keeps its default false.
    ContextoScan c;
    c.TipoEscaneo = e.TipoEscaneo;
    c.EscanearReparacion = e.EscanearReparacion;
    c.RMAClientes = e.RMAClientes;
    c.ClienteSN = e.ClienteSN;
    c.DevolucionClientes = e.DevolucionClientes;
    c.Asignacion = e.Asignacion;
    c.ConStock = e.ConStock;
    c.RepetidosSN = e.RepetidosSN;
    c.ArticuloDevolucion = e.ArticuloDevolucion;
    c.ClienteCompra = e.ClienteCompra;
    c.AveLoca = e.AveLoca;
    c.EmpresaCliente = empresaCliente;
    c.AlmacenP = almacenP;
    c.NumeroDisponibles = numeroDisponibles;
    return c;
}

QString columnaBusquedaGenerico(const PeticionScanGenerico &p)
{
    // The first column is the code and the second the name; with no second column, the name falls
    // back to the code.
    const QString codigo = p.columnas.value(0).campo;
    const QString nombre = p.columnas.value(1).campo.isEmpty() ? codigo : p.columnas.value(1).campo;
    // A chosen "Otras Búsquedas" column overrides everything else. Failing that, serial numbers
    // use the code column, and other tables use the code in mode 2 and the name in modes 0 and 1.
    if (!p.columnaBusqueda.isEmpty()) return p.columnaBusqueda;
    if (p.tabla.compare(kSeries, Qt::CaseInsensitive) == 0) return codigo;
    return p.modo == 2 ? codigo : nombre;
}

SentenciasScan sentenciasScanGenerico(const PeticionScanGenerico &p, const ContextoScan &c)
{
    const QString tabla = nombreSql(p.tabla).toUpper();
    QStringList columnas;
    // The result field comes first, then each grid field once. Result CODIGO with columns CODIGO
    // and NOMBRE selects CODIGO and NOMBRE a single time each.
    if (!p.campoResultado.isEmpty()) columnas.append(nombreSql(p.campoResultado));
    for (const ColumnaScan &col : p.columnas)
        if (!columnas.contains(nombreSql(col.campo))) columnas.append(nombreSql(col.campo));
    QStringList uniones;
    QVariantHash parametros;
    const bool articulos = tabla == kArticulos;
    // The warehouse row of AlmacenP is joined exactly when the repair or stock conditions below,
    // which read ARTICULOSALMACEN, will be added.
    const bool conAlmacen = articulos && (c.EscanearReparacion || c.ConStock);
    if (conAlmacen) {
        uniones.append(QStringLiteral("LEFT OUTER JOIN ARTICULOSALMACEN ON "
                                      "((ARTICULOSALMACEN.ARTICULOCARACTERISTICA = "
                                      "ARTICULOS.IDARTICULOS) AND (ARTICULOSALMACEN.ALMACEN = "
                                      ":ParAlmacenP))"));
        parametros.insert(QStringLiteral("ParAlmacenP"), c.AlmacenP);
    }
    // The header join supplies CABECERARMACLIENTES.CLIENTE for the customer condition added
    // further down.
    if (tabla == kLineasCliente) {
        uniones.append(QStringLiteral("LEFT OUTER JOIN ARTICULOS ON (ARTICULOS.IDARTICULOS = "
                                      "LINEASRMACLIENTES.ARTICULOENTRADA)"));
        uniones.append(
            QStringLiteral("LEFT OUTER JOIN NUMEROSSERIE ON "
                           "(NUMEROSSERIE.IDNUMEROSSERIE = LINEASRMACLIENTES.NUMSERIENUEVO)"));
        uniones.append(QStringLiteral("LEFT OUTER JOIN CABECERARMACLIENTES ON "
                                      "(CABECERARMACLIENTES.IDCABRMA = LINEASRMACLIENTES.CABRMA)"));
    }

    Condiciones w;
    // Starting from the join's parameters keeps ParAlmacenP bound in both statements.
    w.parametros = parametros;
    const QString buscada = columnaBusquedaGenerico(p);
    // The search condition is added first, so it carries WHERE. Mode 0 matches anywhere in the
    // column; modes 1 and 2 match at its start.
    if (!p.texto.isEmpty())
        w.anadir(condicionBusqueda(buscada, p.texto,
                                   p.modo == 0 ? TipoPatron::Contiene : TipoPatron::Prefijo,
                                   VariantesPatron::TresTextos));
    if (p.filtrarGrupo) {
        w.anadir(QStringLiteral("(%1.GRUPOEMPRESAS = :ParFiltroGrupoEmpresas)").arg(tabla));
        w.parametros.insert(QStringLiteral("ParFiltroGrupoEmpresas"), p.valorGrupo);
    }
    if (p.filtrarEmpresa) {
        w.anadir(QStringLiteral("(%1.EMPRESA = :ParFiltroEmpresa)").arg(tabla));
        // The company filter binds the same valorGrupo as the group filter.
        w.parametros.insert(QStringLiteral("ParFiltroEmpresa"), p.valorGrupo);
    }
    if (tabla == kSeries) {
        if (c.EscanearReparacion) w.anadir(QStringLiteral("(NUMEROSSERIE.ESTADO = 'REP')"));
        // NumeroDisponibles 0 or 1 keeps units with that DISPONIBLE value and no state. Any other
        // value keeps units with no state that are linked to neither a customer nor a supplier
        // RMA.
        if (c.NumeroDisponibles == 0)
            w.anadir(
                QStringLiteral("(NUMEROSSERIE.DISPONIBLE = 0) AND (NUMEROSSERIE.ESTADO IS NULL)"));
        else if (c.NumeroDisponibles == 1)
            w.anadir(
                QStringLiteral("(NUMEROSSERIE.DISPONIBLE = 1) AND (NUMEROSSERIE.ESTADO IS NULL)"));
        else
            w.anadir(QStringLiteral("(NUMEROSSERIE.ESTADO IS NULL) AND "
                                    "(NUMEROSSERIE.LINEARMACLIENTES IS NULL) AND "
                                    "(NUMEROSSERIE.LINEARMAPROVEEDORES IS NULL)"));
        // A zero or negative ArticuloDevolucion adds no article filter.
        if (c.ArticuloDevolucion > 0) {
            w.anadir(QStringLiteral("(NUMEROSSERIE.ARTICULO = :ParArticuloDevolucion)"));
            w.parametros.insert(QStringLiteral("ParArticuloDevolucion"), c.ArticuloDevolucion);
        }
    }
    if (articulos) {
        // Discontinued articles are hidden unless the context asks for them; the repair and stock
        // tests read the warehouse row joined above.
        if (!c.VerDescatalogados) w.anadir(QStringLiteral("(ARTICULOS.DESCATALOGADO = 0)"));
        if (c.EscanearReparacion) w.anadir(QStringLiteral("(ARTICULOSALMACEN.REPARACION > 0)"));
        if (c.ConStock) w.anadir(QStringLiteral("(ARTICULOSALMACEN.STOCKACTUAL1 > 0)"));
    }
    if (tabla == kAverias) {
        w.anadir(QStringLiteral("(AVERIASLOCALIZACIONES.TIPO = :ParAveLoca)"));
        w.parametros.insert(QStringLiteral("ParAveLoca"), c.AveLoca);
    }
    // Keeps only solved lines of customer EmpresaCliente whose article state is outside R, A and
    // S.
    if (tabla == kLineasCliente) {
        w.anadir(QStringLiteral("(CABECERARMACLIENTES.CLIENTE = :ParEmpresaCliente)"));
        w.anadir(QStringLiteral("(LINEASRMACLIENTES.SOLUCIONADO = 1)"));
        w.anadir(QStringLiteral("(LINEASRMACLIENTES.ESTADOARTICULO NOT IN ('R', 'A', 'S'))"));
        w.parametros.insert(QStringLiteral("ParEmpresaCliente"), c.EmpresaCliente);
        if (c.ArticuloDevolucion > 0) {
            w.anadir(QStringLiteral("(LINEASRMACLIENTES.ARTICULONUEVO = :ParArticuloDevolucion)"));
            w.parametros.insert(QStringLiteral("ParArticuloDevolucion"), c.ArticuloDevolucion);
        }
    }

    SentenciasScan s;
    // With repetidos the rows are kept as they are; otherwise SELECT DISTINCT removes duplicates.
    // ORDER BY follows the searched column, so mode 2 on ARTICULOS sorts by the code.
    s.lista.lineas =
        QStringList{(p.repetidos ? QStringLiteral("SELECT ") : QStringLiteral("SELECT DISTINCT ")) +
                        columnas.join(QStringLiteral(", ")),
                    QStringLiteral("FROM ") + tabla} +
        uniones + w.lineas + QStringList{QStringLiteral("ORDER BY ") + nombreSql(buscada)};
    s.lista.parametros = w.parametros;
    // The count shares the list's parameter hash, since its joins and conditions use the same
    // placeholders.
    s.cuenta.lineas = QStringList{contar(tabla)} + uniones + w.lineas;
    s.cuenta.parametros = w.parametros;
    return s;
}

SentenciasScan sentenciasScanArticulos(const PeticionScanArticulos &p, const ContextoScan &c)
{
    const QString tabla = nombreSql(p.tabla).toUpper();
    const bool series = tabla == kSeries;
    const bool lotes = tabla == kLotes;
    // An unqualified name field belongs to ARTICULOS for serials and lots, whose names come from
    // the joined article, and to the table itself otherwise. "NOMBRE" on LOTES gives
    // ARTICULOS.NOMBRE; on ARTICULOS it gives ARTICULOS.NOMBRE too.
    const QString nombre =
        nombreSql(p.campoNombre.contains(QLatin1Char('.'))
                      ? p.campoNombre
                      : (series || lotes ? kArticulos : tabla) + QLatin1Char('.') + p.campoNombre);
    // Qualifies a field with the request's table unless it already has a qualifier.
    auto calificar = [&](const QString &campo) {
        return nombreSql(campo.contains(QLatin1Char('.')) ? campo
                                                          : tabla + QLatin1Char('.') + campo);
    };
    const QString buscado = calificar(p.campoBuscado);
    QString buscada;
    // Serials and lots always search campoBuscado. Other tables search it in mode 2 and the name
    // in modes 0 and 1.
    if (series || lotes)
        buscada = buscado;
    else
        buscada = p.modo == 2 ? buscado : nombre;

    QStringList columnas;
    QStringList uniones;
    if (series || lotes) {
        // The searched field comes first, then the result, then the article's code and name. The
        // INNER JOIN leaves out units with no matching article.
        columnas = {buscado};
        if (!p.campoResultado.isEmpty()) columnas.append(calificar(p.campoResultado));
        columnas.append({QStringLiteral("ARTICULOS.CODIGO"), QStringLiteral("ARTICULOS.NOMBRE")});
        // Units are read first and their article by its key: reaching a million units through
        // the article index is many times slower than reading them in order.
        uniones.append(
            QStringLiteral("INNER JOIN ARTICULOS ON (%1.ARTICULO + 0 = ARTICULOS.IDARTICULOS)")
                .arg(tabla));
    } else {
        // The name comes first, then the result, and the searched field only if it isn't already
        // listed.
        columnas = {nombre};
        if (!p.campoResultado.isEmpty()) columnas.append(calificar(p.campoResultado));
        if (!columnas.contains(buscado)) columnas.append(buscado);
    }

    Condiciones w;
    // Mode 0 uses contains and other modes use prefix; the serial case with TipoEscaneo 0 below
    // forces contains.
    TipoPatron tipo = p.modo == 0 ? TipoPatron::Contiene : TipoPatron::Prefijo;
    const bool modoCompleto = p.modo == 0;
    auto parametro = [&](const char *n, const QVariant &v) {
        w.parametros.insert(QString::fromLatin1(n), v);
    };
    const QString noLigadoCliente = QStringLiteral("(NUMEROSSERIE.LINEARMACLIENTES IS NULL)");
    const QString noLigadoProveedor = QStringLiteral("(NUMEROSSERIE.LINEARMAPROVEEDORES IS NULL)");
    const QString deArticulo = QStringLiteral("(NUMEROSSERIE.ARTICULO = :ParArticuloDevolucion)");
    // Table conditions apply only in mode 0. In modes 1 and 2, these tables are filtered by the
    // text alone.
    if (modoCompleto && tabla == kAverias) {
        w.anadir(QStringLiteral("(AVERIASLOCALIZACIONES.TIPO = :ParAveLoca)"));
        parametro("ParAveLoca", c.AveLoca);
    } else if (modoCompleto && lotes) {
        // With a non-zero TipoEscaneo only available lots are kept. With 0, only lots with a sale
        // movement on a sales delivery line are kept, optionally limited to the returned article.
        if (c.TipoEscaneo != 0) {
            w.anadir(QStringLiteral("(LOTES.DISPONIBLE = 1)"));
        } else {
            uniones.append(QStringLiteral("INNER JOIN MOVIMIENTOALMACENLOTES ON "
                                          "(MOVIMIENTOALMACENLOTES.LOTE = LOTES.IDLOTES)"));
            uniones.append(QStringLiteral("INNER JOIN LOTESLINEAALBVENTA ON "
                                          "(LOTESLINEAALBVENTA.LOTE = LOTES.IDLOTES)"));
            w.anadir(QStringLiteral("(MOVIMIENTOALMACENLOTES.TIPOMOVIMIENTO = 'V')"));
            if (c.ArticuloDevolucion > 0) {
                w.anadir(QStringLiteral("(LOTES.ARTICULO = :ParArticuloDevolucion)"));
                parametro("ParArticuloDevolucion", c.ArticuloDevolucion);
            }
        }
    } else if (modoCompleto && series) {
        // Bound up front because most branches use it, then removed below when none of them does.
        parametro("ParArticuloDevolucion", c.ArticuloDevolucion);
        const QString movimientos = QStringLiteral(
            "INNER JOIN MOVIMIENTOSNUMEROSSERIE ON (MOVIMIENTOSNUMEROSSERIE.NUMEROSERIE = "
            "NUMEROSSERIE.IDNUMEROSSERIE)\nINNER JOIN MOVIMIENTOSALMACEN ON "
            "(MOVIMIENTOSALMACEN.IDMOVIMIENTOSALMACEN = "
            "MOVIMIENTOSNUMEROSSERIE.MOVIMIENTOALMACEN)");
        // Branch order matters: Asignacion beats TipoEscaneo 0, which beats the repair cases.
        // Customer returns come next, and the default keeps unavailable units not linked to a
        // supplier RMA.
        if (c.Asignacion) {
            uniones.append(movimientos);
            uniones.append(QStringLiteral("INNER JOIN LINEASALBARANVENTA ON "
                                          "(LINEASALBARANVENTA.IDLINEASALBARANVENTA = "
                                          "NUMEROSSERIE.LINEAALBARANVENTA)"));
            uniones.append(QStringLiteral("INNER JOIN ALBARANESVENTA ON "
                                          "(ALBARANESVENTA.IDALBARANESVENTA = "
                                          "LINEASALBARANVENTA.ALBARANVENTA)"));
            w.anadir(deArticulo);
            w.anadir(noLigadoCliente);
            w.anadir(noLigadoProveedor);
            w.anadir(QStringLiteral("(NUMEROSSERIE.DISPONIBLE = 0)"));
            w.anadir(QStringLiteral("(ALBARANESVENTA.CLIENTE = :ParClienteCompra)"));
            parametro("ParClienteCompra", c.ClienteCompra);
        } else if (c.TipoEscaneo == 0) {
            uniones.append(movimientos);
            w.anadir(QStringLiteral("(MOVIMIENTOSALMACEN.TIPOMOVIMIENTO = 2)"));
            tipo = TipoPatron::Contiene;
            buscada = QStringLiteral("NUMEROSSERIE.NUMEROSERIE");
        } else if (c.EscanearReparacion && c.RMAClientes) {
            w.anadir(noLigadoCliente);
            if (c.ClienteSN) {
                // With ClienteSN, NumeroDisponibles 0 or 1 filters availability, and any other
                // value adds no availability filter.
                if (c.NumeroDisponibles == 0)
                    w.anadir(QStringLiteral("(NUMEROSSERIE.DISPONIBLE = 0)"));
                if (c.NumeroDisponibles == 1)
                    w.anadir(QStringLiteral("(NUMEROSSERIE.DISPONIBLE = 1)"));
            } else {
                w.anadir(deArticulo);
                w.anadir(QStringLiteral("(NUMEROSSERIE.DISPONIBLE = 0)"));
            }
        } else if (c.EscanearReparacion) {
            uniones.append(movimientos);
            w.anadir(noLigadoProveedor);
            w.anadir(deArticulo);
            w.anadir(QStringLiteral("(MOVIMIENTOSALMACEN.TIPOMOVIMIENTO = 2)"));
        } else if (c.DevolucionClientes) {
            w.anadir(deArticulo);
            w.anadir(QStringLiteral("(NUMEROSSERIE.DISPONIBLE = 1)"));
        } else {
            w.anadir(noLigadoProveedor);
            w.anadir(deArticulo);
            w.anadir(QStringLiteral("(NUMEROSSERIE.DISPONIBLE = 0)"));
        }
        // Keeps the parameters matching the placeholders in the text; the TipoEscaneo 0 branch,
        // for example, never mentions ParArticuloDevolucion.
        if (!w.lineas.join(QLatin1Char(' ')).contains(QStringLiteral(":ParArticuloDevolucion")))
            w.parametros.remove(QStringLiteral("ParArticuloDevolucion"));
    }
    // An empty text adds no search condition and leaves the case's lines as they are.
    if (!p.texto.isEmpty()) {
        Condiciones busqueda;
        busqueda.anadir(
            condicionBusqueda(buscada, p.texto, tipo, VariantesPatron::TecleadoYMayusculas));
        // The search condition first, then the case's own.
        QStringList lineas = busqueda.lineas;
        // Puts the search line first and turns the case's WHERE into AND. The 6 characters
        // replaced are "WHERE ". For example, "WHERE (LOTES.DISPONIBLE = 1)" becomes a line after
        // the search condition that begins with AND.
        for (QString l : w.lineas) {
            if (l.startsWith(QStringLiteral("WHERE "))) l.replace(0, 6, QStringLiteral("AND "));
            lineas.append(l);
        }
        w.lineas = lineas;
        w.parametros.insert(busqueda.parametros);
    }
    SentenciasScan s;
    // The SELECT has no DISTINCT. ORDER BY uses buscada as it stands, including the serial column
    // forced above.
    s.lista.lineas = QStringList{QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")),
                                 QStringLiteral("FROM ") + tabla} +
                     uniones + w.lineas +
                     QStringList{QStringLiteral("ORDER BY ") + buscada +
                                 // Units and lots are sorted once found: walking a million of
                                 // them in index order to filter each is far slower.
                                 (series || lotes ? QStringLiteral(" || ''") : QString())};
    s.lista.parametros = w.parametros;
    // The count shares the list's joins, conditions and parameters.
    s.cuenta.lineas = QStringList{contar(tabla)} + uniones + w.lineas;
    s.cuenta.parametros = w.parametros;
    return s;
}

} // namespace rma
