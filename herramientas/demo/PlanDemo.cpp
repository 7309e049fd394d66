/*
 * Plans the demo data before anything is written: customers, articles, purchase notes with their
 * serial units, sales notes, transfers between warehouses and stock movements, plus helpers for
 * series, tax rates and line amounts. The planning steps fill one Plan and must run in order:
 * customers, articles, purchases (needs articles, creates units), sales (needs units, purchase
 * notes and customer lists), transfers (needs to know which units sold), and movements (needs
 * everything). Each step that draws numbers opens its own Aleatorio stream from p.semilla, so
 * changing one step's draws leaves the others unchanged. Records refer to each other by index into
 * the Plan's vectors. Every reordering rewrites those indices.
 */
#include "herramientas/demo/PlanDemo.h"

#include "herramientas/demo/AleatorioDemo.h"
#include "herramientas/demo/CatalogosDemo.h"
#include "herramientas/demo/InternoDemo.h"
#include "herramientas/demo/TercerosDemo.h"

#include <QTimeZone>

#include <algorithm>
#include <numeric>
#include <tuple>

namespace rma::demo {

// The demo company uses kIdSerieGeneral; every other company uses series 6.
int serieGeneral(int empresa)
{
    return empresa == ConstructorDemo::kIdEmpresaDemo ? ConstructorDemo::kIdSerieGeneral : 6;
}
// Sales invoices use series 1 for the demo company and 3 for any other.
int serieFacturasVenta(int empresa)
{
    return empresa == ConstructorDemo::kIdEmpresaDemo ? 1 : 3;
}
// Purchase invoices use series 2 for the demo company and 4 for any other.
int serieFacturasCompra(int empresa)
{
    return empresa == ConstructorDemo::kIdEmpresaDemo ? 2 : 4;
}
// Only the delegation warehouse belongs to the delegation company. Every other warehouse id maps
// to the demo company.
int empresaDeAlmacen(int almacen)
{
    return almacen == ConstructorDemo::kIdAlmacenDelegacion ? ConstructorDemo::kIdEmpresaDelegacion
                                                            : ConstructorDemo::kIdEmpresaDemo;
}
// Any id not listed here, the delegation warehouse among them, is named Barcelona.
QString nombreAlmacen(int almacen)
{
    switch (almacen) {
    case ConstructorDemo::kIdAlmacenCentral:
        return u("Almacén Central");
    case ConstructorDemo::kIdAlmacenSat:
        return u("Almacén SAT");
    case ConstructorDemo::kIdAlmacenAveriados:
        return u("Almacén Averiados");
    default:
        return u("Almacén Barcelona");
    }
}

// Maps a VAT code to its percentage: 1 gives 21, 2 gives 10, 3 gives 4, and any other code gives
// 0.
double tipoIva(int iva)
{
    switch (iva) {
    case 1:
        return 21;
    case 2:
        return 10;
    case 3:
        return 4;
    default:
        return 0;
    }
}
// Maps the same VAT codes to their equivalence surcharge percentage, 0 for unknown codes.
double tipoRecargo(int iva)
{
    switch (iva) {
    case 1:
        return 5.2;
    case 2:
        return 1.4;
    case 3:
        return 0.5;
    default:
        return 0;
    }
}

// Each amount is rounded to cents at its own step, and later steps use the rounded value. With
// quantity 2, price 50, 5% discount, code 1 and surcharge: gross 100, discount 5, base 95, VAT
// 19.95, surcharge 4.94.
Importes importesLinea(double cantidad, double precio, double descuento, int iva, bool recargo)
{
    Importes i;
    i.bruto = redondear2(cantidad * precio);
    i.descuento = redondear2(i.bruto * descuento / 100.0);
    i.base = redondear2(i.bruto - i.descuento);
    i.iva = redondear2(i.base * tipoIva(iva) / 100.0);
    i.recargo = recargo ? redondear2(i.base * tipoRecargo(iva) / 100.0) : 0;
    return i;
}

// Times are built in UTC, so the stored day and hour do not depend on the machine's time zone.
QDateTime momento(const QDate &dia, int hora, int minuto)
{
    return QDateTime(dia, QTime(hora, minuto), QTimeZone::utc());
}

// p.clientes is indexed by id. Its size numClientes + 3 leaves index 0 unused and fits ids 1 to
// numClientes + 2. Customers with regimenIva 2 are marked for surcharge.
void planificarClientes(Plan &p)
{
    p.numClientes = 500 * p.escala;
    p.clientes.assign(static_cast<size_t>(p.numClientes + 3), ResumenCliente{});
    int direccion = 0;
    for (int id = 1; id <= p.numClientes + 2; ++id) {
        const Tercero c = id <= 2 ? clienteEmpresa(id) : generarCliente(p.semilla, id, p.inicio);
        ResumenCliente &r = p.clientes[static_cast<size_t>(id)];
        r.delegacion = c.delegacion;
        r.recargo = c.regimenIva == 2;
        r.descuento = c.descuento;
        // Addresses are counted in the same order Escritor::clientes numbers them. A customer
        // without addresses keeps the default primeraDireccion.
        if (!c.direcciones.empty()) r.primeraDireccion = direccion + 1;
        direccion += static_cast<int>(c.direcciones.size());
        p.numContactosClientes += static_cast<int>(c.contactos.size());
        // The company customers 1 and 2 go into neither list, so sales notes never pick them.
        if (id > 2) (c.delegacion ? p.clientesDelegacion : p.clientesCentral).push_back(id);
    }
    p.numDirecciones = direccion;
}

// Creates 40 serial articles and 20 non-serial ones per unit of escala. Serial articles take the
// first ids, and p.articulos[id - 1] is article id. There are 8 + 4·escala suppliers.
void planificarArticulos(Plan &p)
{
    p.numProveedores = 8 + 4 * p.escala;
    Aleatorio a(p.semilla, FlujoArticulos);
    const auto &fams = familias();
    std::vector<int> conSerie, sinSerie;
    for (int f = 0; f < static_cast<int>(fams.size()); ++f)
        (fams[static_cast<size_t>(f)].serie ? conSerie : sinSerie).push_back(f);
    const int numSerie = 40 * p.escala;
    const int numSinSerie = 20 * p.escala;
    std::vector<int> porFamilia(fams.size(), 0);
    for (int i = 0; i < numSerie + numSinSerie; ++i) {
        Articulo art;
        art.id = i + 1;
        art.serie = i < numSerie;
        // Families are dealt in turn within each kind: article i takes family i modulo the number
        // of families of that kind. Both kinds therefore need at least one family.
        art.familia = art.serie ? conSerie[static_cast<size_t>(i) % conSerie.size()]
                                : sinSerie[static_cast<size_t>(i - numSerie) % sinSerie.size()];
        const Familia &f = fams[static_cast<size_t>(art.familia)];
        const int n = ++porFamilia[static_cast<size_t>(art.familia)];
        art.marca = a.entre(0, kNumMarcas - 1);
        const Marca &m = kMarcas[art.marca];
        // The model number stays between 100 and 999. For example, the first article of a family
        // (n = 1) with a draw of 5 gives (37 + 5) % 900 + 100 = 142.
        const int modelo = 100 + (n * 37 + a.entre(0, 36)) % 900;
        QString nombre = u(a.de(f.tipos)) + QLatin1Char(' ') + u(m.nombre);
        if (!f.lineas.empty()) nombre += QLatin1Char(' ') + u(a.de(f.lineas));
        // The number in the name is the model followed by the last digit of n, so model 142 with n
        // = 1 gives 1421.
        nombre += QLatin1Char(' ') + QString::number(modelo * 10 + n % 10);
        if (!f.variantes.empty()) nombre += QLatin1Char(' ') + u(a.de(f.variantes));
        // The short name is cut to 50 characters; the long name is built from the uncut one.
        art.nombre = cortar(nombre, 50);
        art.nombreLargo = nombre + QStringLiteral(". ") + u(f.nombre) + QStringLiteral(" de ") +
                          u(m.nombre) + QStringLiteral(", modelo ") + QString::number(modelo) +
                          QLatin1Char('.');
        art.codigo = QString::fromLatin1(f.codigo) + QLatin1Char('-') + ceros(art.id, 5);
        art.ean = ean13(static_cast<qint64>(art.id) * 7919 + art.marca);
        art.referencia = QString::fromLatin1(m.sigla) + QLatin1Char('-') + QString::number(modelo) +
                         QLatin1Char(static_cast<char>('A' + n % 26));
        art.partNumber = QString::fromLatin1(m.sigla) + QString::number(modelo * 10 + n % 10) +
                         QStringLiteral("-ES");
        art.iva = f.iva;
        art.coste = redondear2(a.entre(f.costeMinimo, f.costeMaximo));
        art.precioVenta = redondear2(art.coste * a.entre(1.18, 1.45));
        const int g = a.entre(0, 9);
        // g from 0 to 4 gives 24 months of sales warranty (half the time), 5 to 8 gives 36, and 9
        // gives 12.
        art.mesesVenta = g < 5 ? 24 : (g < 9 ? 36 : 12);
        art.mesesCompra = a.probable(0.6) ? 24 : 36;
        // Most articles come from their brand's distributor, some from a wholesaler.
        art.proveedor =
            a.probable(0.75) ? art.marca + 1 : a.entre(kNumMarcas + 1, p.numProveedores);
        // The range is set by where the cost falls within the family's cost range: below a third
        // gives 1, below 0.7 gives 2, otherwise 3.
        const double relativo = (art.coste - f.costeMinimo) / (f.costeMaximo - f.costeMinimo);
        art.gama = relativo < 0.33 ? 1 : (relativo < 0.7 ? 2 : 3);
        art.peso = redondear2(a.entre(f.pesoMinimo, f.pesoMaximo));
        art.descatalogado = a.probable(0.05);
        art.popularidad = a.entre(1, 10);
        p.articulos.push_back(art);
        (art.serie ? p.articulosSerie : p.articulosSinSerie).push_back(art.id);
    }
}

namespace {

// Picks a day between desde and hasta, with the hour and minute drawn in the given inclusive
// ranges. When hasta precedes desde, the offset is 0 and the day is desde.
QDateTime diaLaborable(Aleatorio &a, const QDate &desde, const QDate &hasta, int horaDesde,
                       int horaHasta)
{
    QDate d = desde.addDays(a.entre(0, static_cast<int>(std::max<qint64>(0, desde.daysTo(hasta)))));
    // Weekends move to the Friday before; the first days of the range stay in it.
    if (d.dayOfWeek() == 6 && d.addDays(-1) >= desde)
        d = d.addDays(-1);
    else if (d.dayOfWeek() == 7 && d.addDays(-2) >= desde)
        d = d.addDays(-2);
    return momento(d, a.entre(horaDesde, horaHasta), a.entre(0, 59));
}

} // namespace

// Serial articles are bought one line at a time, weighted by popularity, until exactly 2300·escala
// units are reached. Non-serial articles are bought in tens. Lines are then grouped into notes,
// dated, numbered and invoiced, and each serial unit gets its own Unidad.
void planificarCompras(Plan &p)
{
    Aleatorio a(p.semilla, FlujoCompras);
    const int unidadesObjetivo = 2300 * p.escala;
    Ponderado popularidad;
    for (int id : p.articulosSerie)
        popularidad.anadir(p.articulos[static_cast<size_t>(id - 1)].popularidad);

    // Purchase lines, each of one article into one warehouse.
    struct Pendiente
    {
        int linea;
        int proveedor;
        int almacen;
    };
    std::vector<Pendiente> pendientes;
    int unidades = 0;
    while (unidades < unidadesObjetivo) {
        const int art = p.articulosSerie[static_cast<size_t>(popularidad.elegir(a))];
        LineaCompra l;
        l.articulo = art;
        // The last line is clipped to hit the target: with 2297 units bought and a draw of 6, it
        // takes 3.
        l.cantidad = std::min(a.entre(1, 8), unidadesObjetivo - unidades);
        unidades += static_cast<int>(l.cantidad);
        const int almacen = a.probable(0.75) ? ConstructorDemo::kIdAlmacenCentral
                                             : ConstructorDemo::kIdAlmacenDelegacion;
        pendientes.push_back({static_cast<int>(p.lineasCompra.size()),
                              p.articulos[static_cast<size_t>(art - 1)].proveedor, almacen});
        p.lineasCompra.push_back(std::move(l));
    }
    // Each non-serial article goes into the central warehouse, and with 60% chance into the
    // delegation too. Each warehouse gets one to three lines of 20 to 200 units.
    for (int art : p.articulosSinSerie) {
        for (int almacen :
             {ConstructorDemo::kIdAlmacenCentral, ConstructorDemo::kIdAlmacenDelegacion}) {
            if (almacen == ConstructorDemo::kIdAlmacenDelegacion && a.probable(0.4)) continue;
            const int veces = a.entre(1, 3);
            for (int v = 0; v < veces; ++v) {
                LineaCompra l;
                l.articulo = art;
                l.cantidad = 10.0 * a.entre(2, 20);
                pendientes.push_back({static_cast<int>(p.lineasCompra.size()),
                                      p.articulos[static_cast<size_t>(art - 1)].proveedor,
                                      almacen});
                p.lineasCompra.push_back(std::move(l));
            }
        }
    }
    for (LineaCompra &l : p.lineasCompra) {
        const Articulo &art = p.articulos[static_cast<size_t>(l.articulo - 1)];
        l.precio = redondear2(art.coste * a.entre(0.95, 1.05));
    }

    // Notes of one supplier and warehouse with one to four lines.
    a.barajar(pendientes);
    std::stable_sort(pendientes.begin(), pendientes.end(),
                     [](const Pendiente &x, const Pendiente &y) {
                         return std::tie(x.proveedor, x.almacen) < std::tie(y.proveedor, y.almacen);
                     });
    const QDate ultimoDia = p.referencia.addDays(-10);
    // A note takes up to `lineas` consecutive entries and stops early at a group boundary. A group
    // of five with draws 4 and 3 becomes notes of 4 and 1 lines.
    for (size_t i = 0; i < pendientes.size();) {
        AlbaranCompra alb;
        alb.proveedor = pendientes[i].proveedor;
        alb.almacen = pendientes[i].almacen;
        alb.empresa = empresaDeAlmacen(alb.almacen);
        // Purchase dates fall between p.inicio and ten days before the reference date, from 8:00
        // to 13:59.
        alb.fecha = diaLaborable(a, p.inicio, ultimoDia, 8, 13);
        alb.usuario = a.entre(3, 5);
        const int lineas = a.entre(1, 4);
        for (int k = 0;
             k < lineas && i < pendientes.size() && pendientes[i].proveedor == alb.proveedor &&
             pendientes[i].almacen == alb.almacen;
             ++k, ++i)
            alb.lineas.push_back(pendientes[i].linea);
        p.albaranesCompra.push_back(std::move(alb));
    }
    // Notes are sorted by date so that ids and numbers follow chronology. Notes with equal dates
    // keep their creation order.
    std::stable_sort(
        p.albaranesCompra.begin(), p.albaranesCompra.end(),
        [](const AlbaranCompra &x, const AlbaranCompra &y) { return x.fecha < y.fecha; });

    // Ids, numbers, invoices and serial units in chronological order.
    int idLinea = 0;
    int idFactura = 0;
    const QDate limiteFactura = p.referencia.addDays(-15);
    // Each series numbers its own notes through p.ultimoAlbaranCompra. Only notes dated at least
    // 15 days before the reference date get an invoice, numbered per invoice series.
    for (size_t n = 0; n < p.albaranesCompra.size(); ++n) {
        AlbaranCompra &alb = p.albaranesCompra[n];
        alb.id = static_cast<int>(n + 1);
        alb.serie = serieGeneral(alb.empresa);
        alb.numero = ++p.ultimoAlbaranCompra[alb.serie];
        if (alb.fecha.date() <= limiteFactura) {
            alb.factura = ++idFactura;
            alb.serieFactura = serieFacturasCompra(alb.empresa);
            alb.numeroFactura = ++p.ultimaFacturaCompra[alb.serieFactura];
        }
        for (int li : alb.lineas) {
            LineaCompra &l = p.lineasCompra[static_cast<size_t>(li)];
            l.id = ++idLinea;
            Articulo &art = p.articulos[static_cast<size_t>(l.articulo - 1)];
            // Per-article purchase totals accumulate in note order, so ultimoPrecio ends as the
            // price of the latest note.
            art.sumaCompras += l.cantidad * l.precio;
            art.unidadesCompradas += l.cantidad;
            art.ultimoPrecio = l.precio;
            if (!art.serie) continue;
            // One Unidad per serial unit. Its serial number is the brand acronym, the last two
            // digits of the note's year and the unit id in seven digits, so unit 315 ends in
            // 0000315.
            for (int k = 0; k < static_cast<int>(l.cantidad); ++k) {
                Unidad un;
                un.articulo = l.articulo;
                un.almacen = alb.almacen;
                // This still holds the line's position before the reordering below, which rewrites
                // it.
                un.lineaCompra = li;
                // The index into p.albaranesCompra, which equals the note id minus 1.
                un.albaranCompra = static_cast<int>(n);
                un.id = static_cast<int>(p.unidades.size()) + 1;
                const Marca &m = kMarcas[art.marca];
                un.numero = QString::fromLatin1(m.sigla) + ceros(alb.fecha.date().year() % 100, 2) +
                            ceros(un.id, 7);
                l.unidades.push_back(static_cast<int>(p.unidades.size()));
                p.unidades.push_back(std::move(un));
            }
        }
    }
    // Lines in note order so that their ids follow the notes.
    std::vector<LineaCompra> ordenadas(p.lineasCompra.size());
    // nuevoIndice maps a line's current position to id − 1. Every line belongs to one note, so
    // every line has an id by now.
    std::vector<int> nuevoIndice(p.lineasCompra.size());
    for (size_t i = 0; i < p.lineasCompra.size(); ++i)
        nuevoIndice[i] = p.lineasCompra[i].id - 1;
    for (size_t i = 0; i < p.lineasCompra.size(); ++i)
        ordenadas[static_cast<size_t>(nuevoIndice[i])] = std::move(p.lineasCompra[i]);
    p.lineasCompra = std::move(ordenadas);
    // Note line lists and units hold old positions and must be rewritten with the same map, or
    // they would point at other lines.
    for (AlbaranCompra &alb : p.albaranesCompra)
        for (int &li : alb.lineas)
            li = nuevoIndice[static_cast<size_t>(li)];
    for (Unidad &un : p.unidades)
        un.lineaCompra = nuevoIndice[static_cast<size_t>(un.lineaCompra)];
}

// Sells up to 2000·escala randomly chosen serial units, fewer if fewer were bought. Lines and
// notes are built per warehouse, a few non-serial lines are added from the stock bought, and notes
// are numbered, invoiced and reordered like the purchases.
void planificarVentas(Plan &p)
{
    Aleatorio a(p.semilla, FlujoVentas);
    const int vendidas = 2000 * p.escala;
    std::vector<int> orden(p.unidades.size());
    std::iota(orden.begin(), orden.end(), 0);
    a.barajar(orden);
    orden.resize(static_cast<size_t>(std::min<int>(vendidas, static_cast<int>(orden.size()))));
    // Units of one warehouse and article, oldest first, make lines of one to three units.
    std::sort(orden.begin(), orden.end(), [&](int x, int y) {
        const Unidad &ux = p.unidades[static_cast<size_t>(x)];
        const Unidad &uy = p.unidades[static_cast<size_t>(y)];
        return std::tie(ux.almacen, ux.articulo, ux.id) < std::tie(uy.almacen, uy.articulo, uy.id);
    });
    // Index 0 collects central warehouse lines and 1 the rest; at this point units lie only in the
    // central or delegation warehouse.
    std::vector<int> lineasPorAlmacen[2];
    for (size_t i = 0; i < orden.size();) {
        const Unidad &primera = p.unidades[static_cast<size_t>(orden[i])];
        LineaVenta l;
        l.articulo = primera.articulo;
        // 70% of lines have one unit, the rest two or three. A line also stops where the article
        // or warehouse changes.
        const int n = a.probable(0.7) ? 1 : a.entre(2, 3);
        QDate minima;
        for (int k = 0; k < n && i < orden.size(); ++k, ++i) {
            const Unidad &un = p.unidades[static_cast<size_t>(orden[i])];
            if (un.almacen != primera.almacen || un.articulo != primera.articulo) break;
            l.unidades.push_back(orden[i]);
            const QDate compra =
                p.albaranesCompra[static_cast<size_t>(un.albaranCompra)].fecha.date();
            // fechaMinima is the day after the latest purchase among the line's units, so no unit
            // is sold before it arrives.
            if (!minima.isValid() || compra > minima) minima = compra;
        }
        l.cantidad = static_cast<double>(l.unidades.size());
        l.fechaMinima = minima.addDays(1);
        lineasPorAlmacen[primera.almacen == ConstructorDemo::kIdAlmacenCentral ? 0 : 1].push_back(
            static_cast<int>(p.lineasVenta.size()));
        p.lineasVenta.push_back(std::move(l));
    }

    // What there is of each article without serial numbers, and since when.
    std::map<std::pair<int, int>, double> disponible;
    std::map<std::pair<int, int>, QDate> desde;
    for (const AlbaranCompra &alb : p.albaranesCompra)
        for (int li : alb.lineas) {
            const LineaCompra &l = p.lineasCompra[static_cast<size_t>(li)];
            if (p.articulos[static_cast<size_t>(l.articulo - 1)].serie) continue;
            const auto clave = std::make_pair(l.articulo, alb.almacen);
            disponible[clave] += l.cantidad;
            if (!desde.count(clave)) desde[clave] = alb.fecha.date();
        }

    const QDate ultimoDia = p.referencia.addDays(-1);
    for (int lado = 0; lado < 2; ++lado) {
        std::vector<int> &lineas = lineasPorAlmacen[lado];
        a.barajar(lineas);
        const int almacen =
            lado == 0 ? ConstructorDemo::kIdAlmacenCentral : ConstructorDemo::kIdAlmacenDelegacion;
        const std::vector<int> &clientes = lado == 0 ? p.clientesCentral : p.clientesDelegacion;
        for (size_t i = 0; i < lineas.size();) {
            AlbaranVenta alb;
            alb.almacen = almacen;
            alb.empresa = empresaDeAlmacen(almacen);
            // When a side has no customers, customer 3 is used.
            alb.cliente = clientes.empty() ? 3 : a.de(clientes);
            alb.usuario = a.entre(3, 5);
            const int n = a.probable(0.6) ? 1 : a.entre(2, 3);
            QDate minima;
            for (int k = 0; k < n && i < lineas.size(); ++k, ++i) {
                alb.lineas.push_back(lineas[i]);
                const QDate f = p.lineasVenta[static_cast<size_t>(lineas[i])].fechaMinima;
                if (!minima.isValid() || f > minima) minima = f;
            }
            // The note falls within 5 to 120 days after its earliest allowed day, capped at the
            // day before the reference date. Only when minima falls after that cap can the drawn
            // day precede it; the note then takes minima at 10:00.
            const QDate hasta = std::min(ultimoDia, minima.addDays(a.entre(5, 120)));
            alb.fecha = diaLaborable(a, std::min(minima, ultimoDia), hasta, 9, 19);
            if (alb.fecha.date() < minima) alb.fecha = momento(minima, 10, 0);
            // Now and then an article without serial numbers goes with the units.
            if (!p.articulosSinSerie.empty() && a.probable(0.3)) {
                const int art = a.de(p.articulosSinSerie);
                const auto clave = std::make_pair(art, almacen);
                const double cantidad = a.entre(1, 6);
                if (disponible[clave] >= cantidad && desde.count(clave) &&
                    desde[clave] < alb.fecha.date()) {
                    disponible[clave] -= cantidad;
                    LineaVenta l;
                    l.articulo = art;
                    l.cantidad = cantidad;
                    alb.lineas.push_back(static_cast<int>(p.lineasVenta.size()));
                    p.lineasVenta.push_back(std::move(l));
                }
            }
            p.albaranesVenta.push_back(std::move(alb));
        }
    }
    std::stable_sort(
        p.albaranesVenta.begin(), p.albaranesVenta.end(),
        [](const AlbaranVenta &x, const AlbaranVenta &y) { return x.fecha < y.fecha; });

    int idLinea = 0;
    int idFactura = 0;
    int idLineaFactura = 0;
    // Notes dated at least 20 days before the reference date are invoiced. Only their lines get
    // invoice line ids, numbered in note order.
    const QDate limiteFactura = p.referencia.addDays(-20);
    std::vector<int> nuevoIndice(p.lineasVenta.size());
    for (size_t n = 0; n < p.albaranesVenta.size(); ++n) {
        AlbaranVenta &alb = p.albaranesVenta[n];
        alb.id = static_cast<int>(n + 1);
        alb.serie = serieGeneral(alb.empresa);
        alb.numero = ++p.ultimoAlbaranVenta[alb.serie];
        if (alb.fecha.date() <= limiteFactura) {
            alb.factura = ++idFactura;
            alb.serieFactura = serieFacturasVenta(alb.empresa);
            alb.numeroFactura = ++p.ultimaFacturaVenta[alb.serieFactura];
        }
        for (int li : alb.lineas) {
            LineaVenta &l = p.lineasVenta[static_cast<size_t>(li)];
            l.id = ++idLinea;
            nuevoIndice[static_cast<size_t>(li)] = l.id - 1;
            if (alb.factura) l.idFactura = ++idLineaFactura;
            for (int ui : l.unidades) {
                Unidad &un = p.unidades[static_cast<size_t>(ui)];
                // This stores the old position and is rewritten below. Units with a negative
                // lineaVenta count as unsold here and in planificarTraspasos.
                un.lineaVenta = li;
                un.albaranVenta = static_cast<int>(n);
            }
        }
    }
    std::vector<LineaVenta> ordenadas(p.lineasVenta.size());
    for (size_t i = 0; i < p.lineasVenta.size(); ++i)
        ordenadas[static_cast<size_t>(nuevoIndice[i])] = std::move(p.lineasVenta[i]);
    p.lineasVenta = std::move(ordenadas);
    for (AlbaranVenta &alb : p.albaranesVenta)
        for (int &li : alb.lineas)
            li = nuevoIndice[static_cast<size_t>(li)];
    for (Unidad &un : p.unidades)
        if (un.lineaVenta >= 0) un.lineaVenta = nuevoIndice[static_cast<size_t>(un.lineaVenta)];
}

// Some unsold units of the central warehouse go to the SAT warehouse as spares for
// replacements, and a few to the damaged-goods warehouse (knocks in transport).
void planificarTraspasos(Plan &p)
{
    // Each unsold unit of the central warehouse is sent to the SAT warehouse when the draw is
    // below 0.08 (8%), or to the damaged-goods warehouse when it is from 0.08 to 0.11 (3%).
    Aleatorio a(p.semilla, FlujoTraspasos);
    std::map<std::pair<int, int>, std::vector<int>> grupos; // (destination, article) -> units
    for (size_t i = 0; i < p.unidades.size(); ++i) {
        const Unidad &un = p.unidades[i];
        if (un.lineaVenta >= 0 || un.almacen != ConstructorDemo::kIdAlmacenCentral) continue;
        const double x = a.uniforme();
        if (x < 0.08)
            grupos[{ConstructorDemo::kIdAlmacenSat, un.articulo}].push_back(static_cast<int>(i));
        else if (x < 0.11)
            grupos[{ConstructorDemo::kIdAlmacenAveriados, un.articulo}].push_back(
                static_cast<int>(i));
    }
    const QDate ultimoDia = p.referencia.addDays(-1);
    // One transfer per destination and article. The map visits them by destination, then article.
    for (auto &[clave, unidades] : grupos) {
        Traspaso t;
        t.destino = clave.first;
        t.articulo = clave.second;
        QDate minima;
        for (int ui : unidades) {
            const QDate f =
                p.albaranesCompra[static_cast<size_t>(
                                      p.unidades[static_cast<size_t>(ui)].albaranCompra)]
                    .fecha.date();
            if (!minima.isValid() || f > minima) minima = f;
        }
        // A transfer comes the day after the latest purchase of its units, capped at the day
        // before the reference date, and falls within the following 30 days.
        minima = std::min(minima.addDays(1), ultimoDia);
        t.fecha = diaLaborable(a, minima, std::min(ultimoDia, minima.addDays(30)), 8, 18);
        if (t.fecha.date() < minima) t.fecha = momento(minima, 9, 0);
        for (int ui : unidades) {
            // Moving the unit's warehouse here makes later steps see it at the destination.
            p.unidades[static_cast<size_t>(ui)].traspaso = static_cast<int>(p.traspasos.size());
            p.unidades[static_cast<size_t>(ui)].almacen = t.destino;
        }
        t.unidades = std::move(unidades);
        p.traspasos.push_back(std::move(t));
    }
}

// Movement types used: 1 is a purchase entry, 8 a transfer exit, 7 a transfer entry and 2 a sale
// exit. Each line and transfer keeps the index of its movements.
void planificarMovimientos(Plan &p)
{
    auto nuevo = [&](const QDateTime &fecha, int tipo, int almacen, int articulo, double cantidad,
                     const QString &descripcion) {
        Movimiento m;
        m.fecha = fecha;
        m.tipo = tipo;
        m.almacen = almacen;
        m.articulo = articulo;
        m.cantidad = cantidad;
        m.empresa = empresaDeAlmacen(almacen);
        m.descripcion = descripcion;
        p.movimientos.push_back(std::move(m));
        return static_cast<int>(p.movimientos.size()) - 1;
    };
    for (const AlbaranCompra &alb : p.albaranesCompra) {
        const QString texto = u("Entrada por albarán de compra A/") + QString::number(alb.numero);
        for (int li : alb.lineas) {
            LineaCompra &l = p.lineasCompra[static_cast<size_t>(li)];
            l.movimiento = nuevo(alb.fecha, 1, alb.almacen, l.articulo, l.cantidad, texto);
        }
    }
    for (Traspaso &t : p.traspasos) {
        const QString texto = QStringLiteral("Traspaso de ") +
                              nombreAlmacen(ConstructorDemo::kIdAlmacenCentral) +
                              QStringLiteral(" a ") + nombreAlmacen(t.destino);
        const double n = static_cast<double>(t.unidades.size());
        t.salida = nuevo(t.fecha, 8, ConstructorDemo::kIdAlmacenCentral, t.articulo, n, texto);
        // The entry is one minute after the exit, so the date ordering below puts the exit first.
        // Its origen is the exit's index, not its id.
        t.entrada = nuevo(t.fecha.addSecs(60), 7, t.destino, t.articulo, n, texto);
        p.movimientos[static_cast<size_t>(t.entrada)].origen = t.salida;
    }
    for (const AlbaranVenta &alb : p.albaranesVenta) {
        const QString texto = u("Salida por albarán de venta A/") + QString::number(alb.numero);
        for (int li : alb.lineas) {
            LineaVenta &l = p.lineasVenta[static_cast<size_t>(li)];
            l.movimiento = nuevo(alb.fecha, 2, alb.almacen, l.articulo, l.cantidad, texto);
        }
    }
    // Ids in the order the movements happened.
    std::vector<int> orden(p.movimientos.size());
    std::iota(orden.begin(), orden.end(), 0);
    // Ids follow the date. On equal dates the stable sort keeps creation order: purchases, then
    // transfers, then sales.
    std::stable_sort(orden.begin(), orden.end(), [&](int x, int y) {
        return p.movimientos[static_cast<size_t>(x)].fecha <
               p.movimientos[static_cast<size_t>(y)].fecha;
    });
    for (size_t i = 0; i < orden.size(); ++i)
        p.movimientos[static_cast<size_t>(orden[i])].id = static_cast<int>(i + 1);

    // Types 1 and 7 add and all others subtract. For example, 10 units bought centrally, 3 sent to
    // SAT and 2 sold leave central 5 and SAT 3.
    for (const Movimiento &m : p.movimientos) {
        const bool entrada = m.tipo == 1 || m.tipo == 7;
        p.stock[{m.articulo, m.almacen}] += entrada ? m.cantidad : -m.cantidad;
    }
}

} // namespace rma::demo
