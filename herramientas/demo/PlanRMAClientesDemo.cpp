/*
 * Plans the demo's customer RMAs in memory from rows the database already holds: sold serial
 * units, non-serial articles of the PERI and CABL families, and customers of the company group. A
 * Planificador, built per call with a random stream from the seed, reads those rows through the
 * open transaction and spreads the RMAs over the 60 days before the reference date. It then gives
 * each RMA a customer and up to three lines, and decides each line's stage, solution and return
 * shipment. Serial units and customers already picked are remembered, so no unit is picked twice
 * and new customers are preferred. Nothing is written here; the returned PlanRMA list holds every
 * decision.
 */
#include "herramientas/demo/InternoRMAClientesDemo.h"

#include "data/Sentencia.h"
#include "herramientas/demo/ConstructorDemo.h"
#include "rma_clientes/CodigosRMAClientes.h"

#include <QSet>

#include <algorithm>

namespace rma::demo::rma_clientes {

namespace {

using C = CodigosRMAClientes;

// Random time on the given day, with the hour drawn by a.entre between desde and hasta and the
// minute by a.entre(0, 59).
QDateTime momento(const QDate &dia, Aleatorio &a, int desde, int hasta)
{
    return QDateTime(dia, QTime(a.entre(desde, hasta), a.entre(0, 59)));
}

// m_usadas and m_clientes only grow, so a second call to planificar on one instance would start
// from the sets left by the first.
class Planificador
{
public:
    // m_hoy falls back to today when no valid reference date is given, and every day count below
    // is measured from it.
    Planificador(Transaccion &t, const OpcionesRMAClientesDemo &o, int empresa, int grupo)
        : m_t(t), m_a(o.semilla, kFlujoRMAs), m_empresa(empresa), m_grupo(grupo),
          m_hoy(o.fechaReferencia.isValid() ? o.fechaReferencia : QDate::currentDate())
    {
    }

    std::vector<PlanRMA> planificar(int cuantas)
    {
        leerArticulosSinSerie();
        // Bounds of every serial-number id, used as the range for random starting points. On an
        // empty table both come back null and read as 0, and unidadAlAzar then gives up at once.
        const auto rango = Sentencia::ejecutarUna(
            m_t,
            QStringLiteral("SELECT MIN(IDNUMEROSSERIE), MAX(IDNUMEROSSERIE) FROM NUMEROSSERIE"));
        m_minSerie = rango.value(0).toInt();
        m_maxSerie = rango.value(1).toInt();

        std::vector<PlanRMA> rmas(static_cast<size_t>(cuantas));
        // Spread evenly over the 60 days, a little jitter inside each stretch.
        for (int i = 0; i < cuantas; ++i) {
            PlanRMA &r = rmas[static_cast<size_t>(i)];
            // Example with cuantas = 10 and uniforme() giving 0.5: i = 0 gives 60 - int(0.5 * 5.9)
            // = 58 days back, and i = 9 gives 60 - int(9.5 * 5.9) = 60 - 56 = 4. The clamp keeps
            // every value between 1 and 60.
            r.dias =
                std::clamp(60 - static_cast<int>((i + m_a.uniforme()) * 59.0 / cuantas), 1, 60);
            r.alta = momento(m_hoy.addDays(-r.dias), m_a, 9, 18);
        }
        // After this sort, index order is time order, which asegurarVariedad relies on when it
        // scans from the newest or the oldest end.
        std::stable_sort(rmas.begin(), rmas.end(),
                         [](const PlanRMA &x, const PlanRMA &y) { return x.alta < y.alta; });
        for (PlanRMA &r : rmas) {
            // Days from the alta date to m_hoy. The stage thresholds in planificarEtapa and
            // asegurarVariedad compare against this count.
            r.dias = static_cast<int>(r.alta.date().daysTo(m_hoy));
            planificarCliente(r);
            for (PlanLinea &l : r.lineas)
                planificarEtapa(r, l);
            if (m_a.probable(0.35))
                r.referencia = QStringLiteral("INC-%1").arg(m_a.entre(1000, 9999));
        }
        // Runs after every stage is drawn and before the shipments, so lines forced to Solucionada
        // can still get a return shipment.
        asegurarVariedad(rmas);
        for (PlanRMA &r : rmas)
            planificarEnvio(r);
        // A few headers carry notes for whoever opens them.
        for (size_t i = 0; i < kNotasRMA.size() && rmas.size() > 2; ++i) {
            PlanRMA &r = rmas[(i * 7 + 3) % rmas.size()];
            r.notas = u(kNotasRMA[i]);
            r.presupuesto = i == 1;
        }
        return rmas;
    }

private:
    // Keeps up to 200 group articles without serials, in id order. Articles for which
    // averiasDeArticulo offers no fault are dropped, so every non-serial line can get a fault.
    void leerArticulosSinSerie()
    {
        Sentencia s(m_t);
        s.preparar(QStringLiteral(
            "SELECT FIRST 200 A.IDARTICULOS, A.NOMBRE, F.CODIGO FROM ARTICULOS A\n"
            "  JOIN FAMILIASARTICULOS F ON (F.IDFAMILIASARTICULOS = A.FAMILIA)\n"
            "WHERE (A.GRUPOEMPRESAS = :GRUPO) AND (COALESCE(A.NUMEROSSERIE, 0) = 0)\n"
            "  AND (F.CODIGO IN ('PERI', 'CABL'))\n"
            "ORDER BY A.IDARTICULOS"));
        s.fijar(QStringLiteral("GRUPO"), m_grupo);
        s.abrir();
        while (s.siguiente()) {
            Unidad x;
            x.articulo = s.valor(0).toInt();
            x.nombre = s.valor(1).toString();
            x.familia = s.valor(2).toString().trimmed();
            // Only what a customer would send back (no mouse mats).
            if (!averiasDeArticulo(x.nombre).empty()) m_sinSerie.push_back(x);
        }
    }

    // Units the demo company sold to its customers, not in an RMA yet.
    static QString sqlUnidades(int primeras, const QString &condicion)
    {
        // %2 is pasted into the text as is, so the condition must pass its values as named
        // parameters that leerUnidades binds from extra. IDCLIENTE above
        // kIdClienteEmpresaDelegacion skips the company customers, and LINEARMACLIENTES IS NULL
        // leaves out units already in an RMA.
        return QStringLiteral(
                   "SELECT FIRST %1 N.IDNUMEROSSERIE, N.ARTICULO, A.NOMBRE, F.CODIGO, "
                   "N.IDCLIENTE,\n"
                   "  N.FECHAVENTA, N.FECHAGARANTIAVENTA\n"
                   "FROM NUMEROSSERIE N\n"
                   "  JOIN SERIESDOCUMENTOS S ON (S.IDSERIESDOCUMENTOS = N.SERIEVENTA)\n"
                   "  JOIN ARTICULOS A ON (A.IDARTICULOS = N.ARTICULO)\n"
                   "  LEFT OUTER JOIN FAMILIASARTICULOS F ON (F.IDFAMILIASARTICULOS = A.FAMILIA)\n"
                   "WHERE (S.EMPRESA = :EMPRESA) AND (A.GRUPOEMPRESAS = :GRUPO)\n"
                   "  AND (N.IDCLIENTE > :CLIENTEPROPIO) AND (N.LINEARMACLIENTES IS NULL)\n"
                   "  AND (N.FECHAVENTA >= :DESDE) AND (N.FECHAVENTA < :HASTA) AND %2\n"
                   "ORDER BY N.IDNUMEROSSERIE")
            .arg(primeras)
            .arg(condicion);
    }

    // Binds the parameters that every sqlUnidades query uses, then those in extra, and reads each
    // row into a Unidad.
    std::vector<Unidad> leerUnidades(const QString &sql, const QVariantHash &extra)
    {
        Sentencia s(m_t);
        s.preparar(sql);
        s.fijar(QStringLiteral("EMPRESA"), m_empresa);
        s.fijar(QStringLiteral("GRUPO"), m_grupo);
        s.fijar(QStringLiteral("CLIENTEPROPIO"), ConstructorDemo::kIdClienteEmpresaDelegacion);
        // Sold at least two months before the RMAs: some still under warranty, some not.
        s.fijar(QStringLiteral("DESDE"), QDateTime(m_hoy.addYears(-3), QTime(0, 0)));
        // Sales must fall from three years to 70 days before m_hoy. Since an RMA opens at most 60
        // days back, each unit was sold at least ten days before its RMA.
        s.fijar(QStringLiteral("HASTA"), QDateTime(m_hoy.addDays(-70), QTime(0, 0)));
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            s.fijar(it.key(), it.value());
        std::vector<Unidad> r;
        s.abrir();
        while (s.siguiente()) {
            Unidad x;
            x.idSerie = s.valor(0).toInt();
            x.articulo = s.valor(1).toInt();
            x.nombre = s.valor(2).toString();
            x.familia = s.valor(3).toString().trimmed();
            x.cliente = s.valor(4).toInt();
            x.fechaVenta = s.valor(5).toDateTime();
            x.garantiaVenta = s.valor(6).toDateTime();
            r.push_back(x);
        }
        return r;
    }

    // A sold unit found from a random point of the serial numbers (the table may be large:
    // no full read of it), of a customer not used yet when possible.
    bool unidadAlAzar(Unidad &salida, bool clienteNuevo)
    {
        if (m_maxSerie <= 0) return false;
        // Units of one purchase lie together: one of the next twenty, not always the first.
        const QString sql = sqlUnidades(20, QStringLiteral("(N.IDNUMEROSSERIE >= :DESDEID)"));
        // Up to 40 random starting ids. A window comes back empty when it starts past the last
        // matching unit or holds only used units or known customers.
        for (int intento = 0; intento < 40; ++intento) {
            const int desde = m_a.entre(m_minSerie, m_maxSerie);
            std::vector<Unidad> libres;
            for (const Unidad &x : leerUnidades(sql, {{QStringLiteral("DESDEID"), desde}}))
                if (!m_usadas.contains(x.idSerie) &&
                    !(clienteNuevo && m_clientes.contains(x.cliente)))
                    libres.push_back(x);
            if (libres.empty()) continue;
            salida = m_a.de(libres);
            return true;
        }
        return false;
    }

    // Only the customer's first ten matching units, in id order, are candidates.
    bool otraUnidadDelCliente(int cliente, Unidad &salida)
    {
        const std::vector<Unidad> v =
            leerUnidades(sqlUnidades(10, QStringLiteral("(N.IDCLIENTE = :CLIENTE)")),
                         {{QStringLiteral("CLIENTE"), cliente}});
        std::vector<Unidad> libres;
        for (const Unidad &x : v)
            if (!m_usadas.contains(x.idSerie)) libres.push_back(x);
        if (libres.empty()) return false;
        salida = m_a.de(libres);
        return true;
    }

    // Fallback: the first group customer above the company customers whose id is at least a random
    // value from 0 to 400. When none lies that high, the lowest such customer is taken, and 0
    // means the group has none.
    int clienteCualquiera()
    {
        auto desde = [this](int id) {
            return Sentencia::ejecutarUna(
                       m_t,
                       QStringLiteral(
                           "SELECT FIRST 1 IDCLIENTES FROM CLIENTES WHERE (GRUPOEMPRESAS = :GRUPO) "
                           "AND (IDCLIENTES > :CLIENTEPROPIO) AND (IDCLIENTES >= :DESDE) "
                           "ORDER BY IDCLIENTES"),
                       {{QStringLiteral("GRUPO"), m_grupo},
                        {QStringLiteral("CLIENTEPROPIO"),
                         ConstructorDemo::kIdClienteEmpresaDelegacion},
                        {QStringLiteral("DESDE"), id}})
                .value(0)
                .toInt();
        };
        const int cliente = desde(m_a.entre(0, 400));
        return cliente > 0 ? cliente : desde(0);
    }

    // Only serial units are marked used; a non-serial article may appear on any number of lines.
    void anadirLinea(PlanRMA &r, const Unidad &x)
    {
        PlanLinea l;
        l.unidad = x;
        l.averia = averiaPara(m_a, x.familia, x.nombre, x.idSerie > 0);
        if (x.idSerie > 0) m_usadas.insert(x.idSerie);
        r.lineas.push_back(l);
    }

    void planificarCliente(PlanRMA &r)
    {
        // One line with 60% chance, two with 0.4 × 0.7 = 28%, three with the remaining 12%. An RMA
        // may end up with fewer lines when units run out.
        const int lineas = m_a.probable(0.6) ? 1 : (m_a.probable(0.7) ? 2 : 3);
        Unidad primera;
        // Now and then a customer comes back with another unit.
        bool hay = false;
        // 15% of RMAs first try a customer already chosen in this run, with another of that
        // customer's units.
        if (!m_clientesEnOrden.empty() && m_a.probable(0.15)) {
            const int cliente = m_a.de(m_clientesEnOrden);
            hay = otraUnidadDelCliente(cliente, primera);
            if (hay) r.cliente = cliente;
        }
        if (!hay) {
            // A customer not used yet is tried first, then any customer; either way the customer
            // comes from the unit found.
            hay = unidadAlAzar(primera, true) || unidadAlAzar(primera, false);
            if (hay) r.cliente = primera.cliente;
        }
        if (r.cliente == 0) {
            // A database without sold units: customers with peripherals only.
            r.cliente = clienteCualquiera();
            if (r.cliente == 0)
                throw ErrorDemo(
                    u("La base de datos no tiene clientes para las RMAs de demostración."));
        }
        // The set answers contains() quickly, while the vector lets m_a.de draw one of the same
        // customers.
        if (!m_clientes.contains(r.cliente)) {
            m_clientes.insert(r.cliente);
            m_clientesEnOrden.push_back(r.cliente);
        }
        if (hay)
            anadirLinea(r, primera);
        else if (!m_sinSerie.empty())
            anadirLinea(r, m_a.de(m_sinSerie));
        while (static_cast<int>(r.lineas.size()) < lineas) {
            Unidad otra;
            // Each extra line is, half the time, another unit of the same customer; otherwise it
            // is a non-serial article. The loop stops when neither is available.
            if (m_a.probable(0.5) && otraUnidadDelCliente(r.cliente, otra))
                anadirLinea(r, otra);
            else if (!m_sinSerie.empty())
                anadirLinea(r, m_a.de(m_sinSerie));
            else
                break;
        }
        // Only reachable when no unit was found and m_sinSerie is empty.
        if (r.lineas.empty())
            throw ErrorDemo(
                u("La base de datos no tiene artículos para las RMAs de demostración."));
    }

    bool antesDeHoy(const QDateTime &m) const { return m.date() < m_hoy; }

    // Reception falls dias days after alta, in the morning.
    void recibir(const PlanRMA &r, PlanLinea &l, int dias)
    {
        l.etapa = Etapa::Recibida;
        l.recepcion = momento(r.alta.date().addDays(dias), m_a, 9, 13);
        l.estadoProducto = u(m_a.de(kEstadosProducto));
    }

    void solucionar(PlanLinea &l, int dias)
    {
        l.etapa = Etapa::Solucionada;
        l.cambio = momento(l.recepcion.date().addDays(dias), m_a, 10, 18);
        const QString codigo = QString::fromLatin1(l.averia.codigo);
        const int x = m_a.entre(1, 100);
        // Cables and peripherals are not repaired.
        const bool reparable = l.unidad.idSerie > 0 && codigo != QStringLiteral("GOLP");
        // Example: x = 30 repairs a serial unit whose fault is not GOLP. The same x gives "no
        // fault" for a non-serial unit or a GOLP fault, since 30 ≤ 80 for serial and 30 ≤ 40 for
        // non-serial. x = 60 gives "no fault" for a serial unit but "no repair" for a non-serial
        // one.
        if (x <= 55 && reparable) {
            l.tipoSolucion = C::SolucionReparado;
            l.textoSolucion = reparacionPara(codigo);
            // A repair is free when the sale warranty is valid and ends no earlier than reception;
            // otherwise a cost of 25 to 140 is drawn.
            const bool garantia =
                l.unidad.garantiaVenta.isValid() && l.unidad.garantiaVenta >= l.recepcion;
            if (!garantia) l.costeReparacion = m_a.entre(25, 140);
        } else if (x <= (l.unidad.idSerie > 0 ? 80 : 40)) {
            l.tipoSolucion = C::SolucionSinAveria;
            l.textoSolucion = u("Probado 48 h en el banco de pruebas: funciona correctamente.");
        } else {
            l.tipoSolucion = C::SolucionSinArreglo;
            l.textoSolucion = l.unidad.idSerie > 0 ? u(m_a.de(kSinArreglo))
                                                   : u("Defectuoso: no tiene reparación.");
        }
    }

    void planificarEtapa(const PlanRMA &r, PlanLinea &l)
    {
        l.fabricante = m_a.probable(0.5) ? 1 : 0;
        const int diasRecepcion = m_a.entre(1, 4);
        const QDate recepcion = r.alta.date().addDays(diasRecepcion);
        // A line stays unreceived when the parcel would arrive on or after m_hoy. Otherwise it
        // stays unreceived with 10% chance for RMAs older than 10 days, or 40% for newer ones. In
        // RMAs at least 20 days old, 30% of these become NoRecepcionado on day 15 after alta,
        // which is already past; the rest keep PlanLinea's initial stage.
        if (recepcion >= m_hoy || !m_a.probable(r.dias > 10 ? 0.9 : 0.6)) {
            if (r.dias >= 20 && m_a.probable(0.3)) {
                l.etapa = Etapa::NoRecepcionado;
                l.cambio = momento(r.alta.date().addDays(15), m_a, 9, 18);
            }
            return;
        }
        recibir(r, l, diasRecepcion);
        const int diasSolucion = m_a.entre(2, 12);
        // A solution comes 2 to 12 days after reception, only if that day is before m_hoy, and
        // then with 75% chance.
        if (l.recepcion.date().addDays(diasSolucion) < m_hoy && m_a.probable(0.75))
            solucionar(l, diasSolucion);
    }

    // Whatever the seed, the list shows each stage at least once (given a few RMAs). A line
    // is changed only when its own stage is left with other lines, and each change goes to an
    // RMA of its own.
    void asegurarVariedad(std::vector<PlanRMA> &rmas)
    {
        // Recounts all RMAs on each call, so it sees the changes made by earlier steps.
        auto cuantas = [&](Etapa e) {
            int n = 0;
            for (const PlanRMA &r : rmas)
                for (const PlanLinea &l : r.lineas)
                    n += l.etapa == e ? 1 : 0;
            return n;
        };
        QSet<size_t> tocadas;
        // From the newest or the oldest end, the first RMA old enough and not touched yet.
        auto elegir = [&](bool desdeLaMasNueva, int diasMinimos,
                          bool ultimaLinea) -> std::pair<PlanRMA *, PlanLinea *> {
            // RMAs younger than diasMinimos are skipped so the forced dates fall before m_hoy.
            // front() and back() are always valid because planificarCliente throws on an RMA
            // without lines.
            for (size_t k = 0; k < rmas.size(); ++k) {
                const size_t i = desdeLaMasNueva ? rmas.size() - 1 - k : k;
                PlanRMA &r = rmas[i];
                PlanLinea &l = ultimaLinea ? r.lineas.back() : r.lineas.front();
                if (r.dias < diasMinimos || tocadas.contains(i) || cuantas(l.etapa) < 2) continue;
                tocadas.insert(i);
                return {&r, &l};
            }
            return {nullptr, nullptr};
        };
        if (cuantas(Etapa::Pendiente) == 0)
            if (auto [r, l] = elegir(true, 1, false); l) l->etapa = Etapa::Pendiente;
        // Needs 3 days so a reception on alta + 1 is past. Like Pendiente, it is taken from the
        // newest end.
        if (cuantas(Etapa::Recibida) == 0)
            if (auto [r, l] = elegir(true, 3, false); l) recibir(*r, *l, 1);
        // Needs 8 days: reception on alta + 1, solution on alta + 4. Taken from the oldest end.
        if (cuantas(Etapa::Solucionada) == 0)
            if (auto [r, l] = elegir(false, 8, false); l) {
                recibir(*r, *l, 1);
                solucionar(*l, 3);
            }
        // Needs 20 days for the change on alta + 15, and uses the last line, which is the first
        // line on a one-line RMA.
        if (cuantas(Etapa::NoRecepcionado) == 0)
            if (auto [r, l] = elegir(false, 20, true); l) {
                l->etapa = Etapa::NoRecepcionado;
                l->cambio = momento(r->alta.date().addDays(15), m_a, 9, 18);
            }
    }

    // Repaired units go back to the customer with a carrier a day or two after the last
    // solution, when every line of the RMA is solved.
    void planificarEnvio(PlanRMA &r)
    {
        QDateTime ultima;
        bool reparada = false;
        for (const PlanLinea &l : r.lineas) {
            // Any line not yet Solucionada means the RMA does not ship.
            if (l.etapa != Etapa::Solucionada) return;
            ultima = std::max(ultima, l.cambio);
            reparada = reparada || l.tipoSolucion == C::SolucionReparado;
        }
        // Shipment goes one or two days after the latest solution. It is planned only when some
        // line was repaired and that day is before m_hoy, and then with 70% chance.
        const QDate dia = ultima.date().addDays(m_a.entre(1, 2));
        if (reparada && dia < m_hoy && m_a.probable(0.7)) r.envio = momento(dia, m_a, 12, 17);
    }

    Transaccion &m_t;
    Aleatorio m_a;
    int m_empresa;
    int m_grupo;
    QDate m_hoy;
    // Id bounds over the whole NUMEROSSERIE table, not only this company's units.
    int m_minSerie = 0;
    int m_maxSerie = 0;
    std::vector<Unidad> m_sinSerie;
    // Serial ids already placed on a line in this run.
    QSet<int> m_usadas;
    QSet<int> m_clientes;
    std::vector<int> m_clientesEnOrden;
};

} // namespace

std::vector<PlanRMA> planificarRMAClientes(Transaccion &t, const OpcionesRMAClientesDemo &o,
                                           int empresa, int grupo, int cuantas)
{
    // A fresh Planificador per call, so used units and customers start empty and the random stream
    // starts again from o.semilla.
    return Planificador(t, o, empresa, grupo).planificar(cuantas);
}

} // namespace rma::demo::rma_clientes
