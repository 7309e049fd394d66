#include "herramientas/demo/DemoRMAClientes.h"

#include "data/OperacionAbortada.h"
#include "data/UnidadDeTrabajo.h"
#include "herramientas/demo/AleatorioDemo.h"

#include "app/ActualizacionBD.h"
#include "app/ModulosDatos.h"
#include "app/Preferencias.h"
#include "app/SellosRMA.h"
#include "app/TDatos.h"
#include "data/ErrorBaseDatos.h"
#include "data/Sentencia.h"
#include "herramientas/demo/ConstructorDemo.h"
#include "resolucion/OperacionesSerie.h"
#include "rma_clientes/ClienteCabeceraRMA.h"
#include "rma_clientes/CodigosRMAClientes.h"
#include "rma_clientes/TDatosRMAClientes.h"
#include "rma_proveedores/TDatosRMAProveedores.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace rma {

namespace {

using C = CodigosRMAClientes;

// The sample RMAs draw from a stream of their own, apart from the suite's demo data.
constexpr quint64 kFlujoRMAs = 0x524D4143ull;

QString u(const char *texto)
{
    return QString::fromUtf8(texto);
}

// ---------------------------------------------------------------------------------------------
// What customers say is wrong, by article family, with the fault type the technician files it
// under at reception (a code of AVERIASLOCALIZACIONES).

struct Averia
{
    // Family codes separated by blanks (empty = any article); for articles without serial
    // numbers, how their name starts.
    const char *clave = "";
    const char *detalle = "";
    const char *codigo = "";
};

const std::vector<Averia> &averias()
{
    static const std::vector<Averia> lista = {
        {"PORT SOBR TABL MOVI SAIS SALU IMPR REDE", "No enciende", "NOEN"},
        {"PORT", "No enciende. El piloto de carga parpadea en naranja.", "NOEN"},
        {"PORT TABL MOVI MONI", "Pantalla rota", "PANT"},
        {"PORT MONI", "Píxeles muertos en el centro de la pantalla", "PANT"},
        {"MONI", "Raya vertical de color en la pantalla", "PANT"},
        {"MONI", "La imagen parpadea y se va a negro a los pocos minutos", "PANT"},
        {"MONI", "No da imagen por HDMI; por DisplayPort sí", "NOEN"},
        {"PORT TABL MOVI", "La batería no carga", "BATE"},
        {"PORT", "La batería dura menos de media hora", "BATE"},
        {"SAIS", "La batería no aguanta: se apaga al cortar la corriente", "BATE"},
        {"PORT SOBR ALMA", "Hace ruido", "RUID"},
        {"PORT SOBR", "El ventilador hace mucho ruido al arrancar", "RUID"},
        {"SAIS", "Pita continuamente aunque hay corriente", "RUID"},
        {"PORT", "Varias teclas no responden (la A y la S)", "TECL"},
        {"ALMA", "El equipo no lo reconoce", "DISC"},
        {"ALMA", "Da errores de lectura y va muy lento al copiar", "DISC"},
        {"SOBR", "Pitidos al arrancar y no da imagen", "NOEN"},
        {"PORT TABL MOVI REDE", "Se desconecta de la red WiFi cada pocos minutos", "WIFI"},
        {"REDE", "Pierde la conexión y hay que reiniciarlo varias veces al día", "REIN"},
        {"REDE", "Dos puertos no dan enlace", ""},
        {"PORT SOBR", "Se calienta mucho y se apaga solo", "CALO"},
        {"SOBR TABL MOVI", "Se reinicia solo", "REIN"},
        {"IMPR", "Atasco de papel continuo en la bandeja 1", "PAPE"},
        {"IMPR", "Imprime con rayas y manchas", ""},
        {"IMPR", "Hace ruido al imprimir", "RUID"},
        {"TABL MOVI", "El conector de carga está suelto", "CARG"},
        {"SALU", "Da lecturas muy distintas en cada toma", ""},
        {"PORT MONI IMPR SOBR", "Llegó con un golpe en la esquina; no funciona", "GOLP"},
        {"", "No funciona", ""},
        {"", "Hace ruido", "RUID"},
    };
    return lista;
}

// Peripherals and cables, told by what they are (their name starts with it).
const std::vector<Averia> &averiasSinSerie()
{
    static const std::vector<Averia> lista = {
        {"Ratón", "Deja de responder a ratos", ""},
        {"Ratón", "El botón izquierdo hace doble clic solo", ""},
        {"Teclado", "Varias teclas no responden", "TECL"},
        {"Webcam", "El equipo no la detecta", ""},
        {"Webcam", "La imagen sale muy oscura", ""},
        {"Auriculares", "Un lado no se oye", ""},
        {"Auriculares", "El micrófono no funciona", ""},
        {"Cable", "No da señal", ""},
        {"Cable", "El conector está roto", ""},
        {"Adaptador", "No da imagen en el monitor", ""},
        {"Regleta", "Dos tomas no dan corriente", ""},
    };
    return lista;
}

std::vector<const Averia *> averiasDeArticulo(const QString &nombre)
{
    std::vector<const Averia *> r;
    for (const Averia &x : averiasSinSerie())
        if (nombre.startsWith(QString::fromUtf8(x.clave))) r.push_back(&x);
    return r;
}

const Averia &averiaPara(Aleatorio &a, const QString &familia, const QString &nombre, bool serie)
{
    if (!serie) {
        const std::vector<const Averia *> posibles = averiasDeArticulo(nombre);
        if (!posibles.empty()) return *a.de(posibles);
    }
    std::vector<const Averia *> posibles;
    for (const Averia &x : averias())
        if (QString::fromLatin1(x.clave).split(QLatin1Char(' ')).contains(familia))
            posibles.push_back(&x);
    if (posibles.empty())
        for (const Averia &x : averias())
            if (!*x.clave) posibles.push_back(&x);
    return *a.de(posibles);
}

// What the repair was, by fault type.
QString reparacionPara(const QString &codigoAveria)
{
    static const QHash<QString, const char *> textos = {
        {QStringLiteral("NOEN"), "Sustituida la fuente de alimentación. Probado 24 h."},
        {QStringLiteral("PANT"), "Sustituido el panel de la pantalla."},
        {QStringLiteral("BATE"), "Cambiada la batería."},
        {QStringLiteral("RUID"), "Cambiado el ventilador y limpieza interna."},
        {QStringLiteral("TECL"), "Sustituido el teclado."},
        {QStringLiteral("DISC"), "Sustituido el disco y restaurado el sistema."},
        {QStringLiteral("WIFI"), "Sustituida la tarjeta inalámbrica."},
        {QStringLiteral("CALO"), "Limpieza interna y pasta térmica nueva."},
        {QStringLiteral("REIN"), "Actualizado el firmware y restaurado de fábrica."},
        {QStringLiteral("PAPE"), "Sustituidos los rodillos de arrastre."},
        {QStringLiteral("CARG"), "Cambiado el conector de carga."},
        {QStringLiteral("GOLP"), "Sustituida la carcasa dañada."},
    };
    return u(textos.value(codigoAveria, "Reparado y probado en el banco de pruebas."));
}

const std::vector<const char *> kSinArreglo = {
    "Placa base dañada; no hay repuesto disponible.",
    "Daño por líquido: no se puede reparar.",
    "El coste de la reparación supera el valor del equipo.",
};

const std::vector<const char *> kEstadosProducto = {
    "Buen estado", "Con arañazos", "Sin caja original", "En su caja original", "Golpe en una esquina",
};

const std::vector<const char *> kNotasRMA = {
    "Cliente preferente: llamar antes de enviar.",
    "El cliente pide presupuesto antes de reparar fuera de garantía.",
    "Recoge el cliente en la tienda: no enviar por agencia.",
};

// ---------------------------------------------------------------------------------------------
// The plan: everything decided before anything is written, from the seed and the database.

struct Unidad
{
    int idSerie = 0; // 0: an article without serial numbers
    int articulo = 0;
    QString nombre;
    QString familia;
    int cliente = 0;
    QDateTime fechaVenta;
    QDateTime garantiaVenta;
};

enum class Etapa { Pendiente, NoRecepcionado, Recibida, Solucionada };

struct PlanLinea
{
    Unidad unidad;
    Averia averia;
    Etapa etapa = Etapa::Pendiente;
    QDateTime recepcion; // Recibida and Solucionada
    QDateTime cambio;    // the solution, or the day the line became "not received"
    QString tipoSolucion;
    QString estadoProducto;
    QString textoSolucion;
    double costeReparacion = 0;
    int fabricante = 0;
};

struct PlanRMA
{
    QDateTime alta;
    int dias = 0; // before the reference date
    int cliente = 0;
    QString referencia;
    QString notas;
    bool presupuesto = false;
    std::vector<PlanLinea> lineas;
    QDateTime envio; // null: not sent back
};

QDateTime momento(const QDate &dia, Aleatorio &a, int desde, int hasta)
{
    return QDateTime(dia, QTime(a.entre(desde, hasta), a.entre(0, 59)));
}

class Planificador
{
public:
    Planificador(Transaccion &t, const OpcionesRMAClientesDemo &o, int empresa, int grupo)
        : m_t(t), m_a(o.semilla, kFlujoRMAs), m_empresa(empresa), m_grupo(grupo),
          m_hoy(o.fechaReferencia.isValid() ? o.fechaReferencia : QDate::currentDate())
    {
    }

    std::vector<PlanRMA> planificar(int cuantas)
    {
        leerArticulosSinSerie();
        const auto rango = Sentencia::ejecutarUna(
            m_t, QStringLiteral("SELECT MIN(IDNUMEROSSERIE), MAX(IDNUMEROSSERIE) FROM NUMEROSSERIE"));
        m_minSerie = rango.value(0).toInt();
        m_maxSerie = rango.value(1).toInt();

        std::vector<PlanRMA> rmas(static_cast<size_t>(cuantas));
        // Spread evenly over the 60 days, a little jitter inside each stretch.
        for (int i = 0; i < cuantas; ++i) {
            PlanRMA &r = rmas[static_cast<size_t>(i)];
            r.dias = std::clamp(60 - static_cast<int>((i + m_a.uniforme()) * 59.0 / cuantas), 1, 60);
            r.alta = momento(m_hoy.addDays(-r.dias), m_a, 9, 18);
        }
        std::stable_sort(rmas.begin(), rmas.end(),
                         [](const PlanRMA &x, const PlanRMA &y) { return x.alta < y.alta; });
        for (PlanRMA &r : rmas) {
            r.dias = static_cast<int>(r.alta.date().daysTo(m_hoy));
            planificarCliente(r);
            for (PlanLinea &l : r.lineas)
                planificarEtapa(r, l);
            if (m_a.probable(0.35))
                r.referencia = QStringLiteral("INC-%1").arg(m_a.entre(1000, 9999));
        }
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
        return QStringLiteral(
                   "SELECT FIRST %1 N.IDNUMEROSSERIE, N.ARTICULO, A.NOMBRE, F.CODIGO, N.IDCLIENTE,\n"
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

    std::vector<Unidad> leerUnidades(const QString &sql, const QVariantHash &extra)
    {
        Sentencia s(m_t);
        s.preparar(sql);
        s.fijar(QStringLiteral("EMPRESA"), m_empresa);
        s.fijar(QStringLiteral("GRUPO"), m_grupo);
        s.fijar(QStringLiteral("CLIENTEPROPIO"), ConstructorDemo::kIdClienteEmpresaDelegacion);
        // Sold at least two months before the RMAs: some still under warranty, some not.
        s.fijar(QStringLiteral("DESDE"), QDateTime(m_hoy.addYears(-3), QTime(0, 0)));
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
        for (int intento = 0; intento < 40; ++intento) {
            const int desde = m_a.entre(m_minSerie, m_maxSerie);
            std::vector<Unidad> libres;
            for (const Unidad &x : leerUnidades(sql, {{QStringLiteral("DESDEID"), desde}}))
                if (!m_usadas.contains(x.idSerie) && !(clienteNuevo && m_clientes.contains(x.cliente)))
                    libres.push_back(x);
            if (libres.empty()) continue;
            salida = m_a.de(libres);
            return true;
        }
        return false;
    }

    bool otraUnidadDelCliente(int cliente, Unidad &salida)
    {
        const std::vector<Unidad> v = leerUnidades(
            sqlUnidades(10, QStringLiteral("(N.IDCLIENTE = :CLIENTE)")), {{QStringLiteral("CLIENTE"), cliente}});
        std::vector<Unidad> libres;
        for (const Unidad &x : v)
            if (!m_usadas.contains(x.idSerie)) libres.push_back(x);
        if (libres.empty()) return false;
        salida = m_a.de(libres);
        return true;
    }

    int clienteCualquiera()
    {
        auto desde = [this](int id) {
            return Sentencia::ejecutarUna(
                       m_t,
                       QStringLiteral("SELECT FIRST 1 IDCLIENTES FROM CLIENTES WHERE (GRUPOEMPRESAS = :GRUPO) "
                                      "AND (IDCLIENTES > :CLIENTEPROPIO) AND (IDCLIENTES >= :DESDE) "
                                      "ORDER BY IDCLIENTES"),
                       {{QStringLiteral("GRUPO"), m_grupo},
                        {QStringLiteral("CLIENTEPROPIO"), ConstructorDemo::kIdClienteEmpresaDelegacion},
                        {QStringLiteral("DESDE"), id}})
                .value(0)
                .toInt();
        };
        const int cliente = desde(m_a.entre(0, 400));
        return cliente > 0 ? cliente : desde(0);
    }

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
        const int lineas = m_a.probable(0.6) ? 1 : (m_a.probable(0.7) ? 2 : 3);
        Unidad primera;
        // Now and then a customer comes back with another unit.
        bool hay = false;
        if (!m_clientesEnOrden.empty() && m_a.probable(0.15)) {
            const int cliente = m_a.de(m_clientesEnOrden);
            hay = otraUnidadDelCliente(cliente, primera);
            if (hay) r.cliente = cliente;
        }
        if (!hay) {
            hay = unidadAlAzar(primera, true) || unidadAlAzar(primera, false);
            if (hay) r.cliente = primera.cliente;
        }
        if (r.cliente == 0) {
            // A database without sold units: customers with peripherals only.
            r.cliente = clienteCualquiera();
            if (r.cliente == 0)
                throw ErrorDemo(u("La base de datos no tiene clientes para las RMAs de demostración."));
        }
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
            if (m_a.probable(0.5) && otraUnidadDelCliente(r.cliente, otra))
                anadirLinea(r, otra);
            else if (!m_sinSerie.empty())
                anadirLinea(r, m_a.de(m_sinSerie));
            else
                break;
        }
        if (r.lineas.empty())
            throw ErrorDemo(u("La base de datos no tiene artículos para las RMAs de demostración."));
    }

    bool antesDeHoy(const QDateTime &m) const { return m.date() < m_hoy; }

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
        if (x <= 55 && reparable) {
            l.tipoSolucion = C::SolucionReparado;
            l.textoSolucion = reparacionPara(codigo);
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
        if (recepcion >= m_hoy || !m_a.probable(r.dias > 10 ? 0.9 : 0.6)) {
            if (r.dias >= 20 && m_a.probable(0.3)) {
                l.etapa = Etapa::NoRecepcionado;
                l.cambio = momento(r.alta.date().addDays(15), m_a, 9, 18);
            }
            return;
        }
        recibir(r, l, diasRecepcion);
        const int diasSolucion = m_a.entre(2, 12);
        if (l.recepcion.date().addDays(diasSolucion) < m_hoy && m_a.probable(0.75))
            solucionar(l, diasSolucion);
    }

    // Whatever the seed, the list shows each stage at least once (given a few RMAs). A line
    // is changed only when its own stage is left with other lines, and each change goes to an
    // RMA of its own.
    void asegurarVariedad(std::vector<PlanRMA> &rmas)
    {
        auto cuantas = [&](Etapa e) {
            int n = 0;
            for (const PlanRMA &r : rmas)
                for (const PlanLinea &l : r.lineas)
                    n += l.etapa == e ? 1 : 0;
            return n;
        };
        QSet<size_t> tocadas;
        // From the newest or the oldest end, the first RMA old enough and not touched yet.
        auto elegir = [&](bool desdeLaMasNueva, int diasMinimos, bool ultimaLinea)
            -> std::pair<PlanRMA *, PlanLinea *> {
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
        if (cuantas(Etapa::Recibida) == 0)
            if (auto [r, l] = elegir(true, 3, false); l) recibir(*r, *l, 1);
        if (cuantas(Etapa::Solucionada) == 0)
            if (auto [r, l] = elegir(false, 8, false); l) {
                recibir(*r, *l, 1);
                solucionar(*l, 3);
            }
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
            if (l.etapa != Etapa::Solucionada) return;
            ultima = std::max(ultima, l.cambio);
            reparada = reparada || l.tipoSolucion == C::SolucionReparado;
        }
        const QDate dia = ultima.date().addDays(m_a.entre(1, 2));
        if (reparada && dia < m_hoy && m_a.probable(0.7)) r.envio = momento(dia, m_a, 12, 17);
    }

    Transaccion &m_t;
    Aleatorio m_a;
    int m_empresa;
    int m_grupo;
    QDate m_hoy;
    int m_minSerie = 0;
    int m_maxSerie = 0;
    std::vector<Unidad> m_sinSerie;
    QSet<int> m_usadas;
    QSet<int> m_clientes;
    std::vector<int> m_clientesEnOrden;
};

// ---------------------------------------------------------------------------------------------
// Writing the plan through the data module.

class Escritor
{
public:
    Escritor(ModulosDatos &m, TDatosRMAClientes &rma)
        : m_m(m), m_rma(rma), m_t(m.datosRMAProveedores->IBTProveedores),
          m_c(rma.IBDSETCabeceraRMAClientes), m_l(rma.IBDSETLineasRMAClientes)
    {
        m_marca = Sentencia::ejecutarUna(
                      m_t, QStringLiteral("SELECT MAX(IDHISTORIAL_RMA) FROM HISTORIAL_RMA"))
                      .value(0)
                      .toLongLong();
        m_localizaciones = ids(QStringLiteral("SELECT IDAVERIASLOCALIZACIONES FROM AVERIASLOCALIZACIONES "
                                              "WHERE (GRUPOEMPRESAS = :ID) AND (TIPO = 'L') "
                                              "ORDER BY IDAVERIASLOCALIZACIONES"),
                               m.contexto.IdGrupoEmpresas);
        m_tecnicos = ids(QStringLiteral("SELECT IDAGENTESVENTA FROM AGENTESVENTA WHERE (EMPRESA = :ID) "
                                        "ORDER BY IDAGENTESVENTA"),
                         m.contexto.IdEmpresa);
        m_t.commitRetaining();
    }

    int escribir(const PlanRMA &r)
    {
        const ContextoTrabajo &ctx = m_m.contexto;
        ClienteCabeceraRMA cliente(m_rma, m_m.contexto);
        if (!m_c.activo()) {
            m_c.ParamByName(QStringLiteral("PARIDCABRMA"), 0);
            m_c.abrir();
        }
        m_c.anadir();
        // What a clerk creating it that day would have got.
        campo(m_c, "FECHAALTA").fijarValor(r.alta);
        campo(m_c, "FECHALIMITE").fijarValor(r.alta.addDays(m_rma.preferencias().DiasValidezC));
        campo(m_c, "USUALTA").fijarValor(SelloUsuario(ctx.Usuario, r.alta));
        if (!cliente.elegirCliente(r.cliente, false, {})) {
            m_c.cancelar();
            throw ErrorDemo(u("El cliente %1 no se pudo poner en una RMA de demostración.").arg(r.cliente));
        }
        if (!r.referencia.isEmpty()) campo(m_c, "REFERENCIA").fijarValor(r.referencia);
        if (!r.notas.isEmpty()) campo(m_c, "NOTASRMA").fijarValor(r.notas);
        if (r.presupuesto) campo(m_c, "PRESUPUESTO").fijarValor(1);
        m_c.grabar();
        const int id = campo(m_c, "IDCABRMA").comoEntero();
        fecharHistorial(id, r.alta);
        m_rma.abrirRMA(id);

        std::vector<int> ids;
        QDateTime ultimo = r.alta;
        for (size_t i = 0; i < r.lineas.size(); ++i) {
            const QDateTime alta = r.alta.addSecs(60 * static_cast<qint64>(i + 1));
            ids.push_back(anadirLinea(r.lineas[i], alta));
            fecharHistorial(id, alta);
            ultimo = alta;
        }

        // What happened later, in the order it happened.
        struct Suceso
        {
            QDateTime cuando;
            size_t linea;
            bool recepcion;
        };
        std::vector<Suceso> sucesos;
        for (size_t i = 0; i < r.lineas.size(); ++i) {
            const PlanLinea &l = r.lineas[i];
            if (l.etapa == Etapa::Recibida || l.etapa == Etapa::Solucionada)
                sucesos.push_back({l.recepcion, i, true});
            if (l.etapa == Etapa::Solucionada || l.etapa == Etapa::NoRecepcionado)
                sucesos.push_back({l.cambio, i, false});
        }
        std::stable_sort(sucesos.begin(), sucesos.end(),
                         [](const Suceso &a, const Suceso &b) { return a.cuando < b.cuando; });
        for (const Suceso &s : sucesos) {
            const PlanLinea &l = r.lineas[s.linea];
            if (!m_l.localizar(QStringLiteral("IDLINRMA"), ids[s.linea]))
                throw ErrorDemo(u("No se encontró la línea %1 de la RMA de demostración %2.")
                                    .arg(s.linea + 1)
                                    .arg(id));
            m_l.editar();
            campo(m_l, "FECHAMODIFICACION").fijarValor(s.cuando);
            if (s.recepcion)
                recibir(l, s.cuando);
            else if (l.etapa == Etapa::NoRecepcionado)
                campo(m_l, "ESTADOARTICULO").fijarValor(C::SituacionNoRecepcionado);
            else
                solucionar(l);
            m_l.grabar();
            fecharHistorial(id, s.cuando);
            ultimo = std::max(ultimo, s.cuando);
        }

        if (r.envio.isValid()) {
            enviar(r.envio);
            fecharHistorial(id, r.envio);
            ultimo = r.envio;
        }
        // The header's last change stamp is the day of its last step, not the day of the build.
        ejecutar(QStringLiteral("UPDATE CABECERARMACLIENTES SET USUMODIFICACION = :SELLO "
                                "WHERE (IDCABRMA = :ID) AND (USUMODIFICACION IS NOT NULL)"),
                 {{QStringLiteral("SELLO"), SelloUsuario(ctx.Usuario, ultimo)},
                  {QStringLiteral("ID"), id}});
        return static_cast<int>(r.lineas.size());
    }

private:
    static Campo &campo(ConjuntoDatos &ds, const char *nombre)
    {
        return ds.campo(QString::fromLatin1(nombre));
    }

    void ejecutar(const QString &sql, const QVariantHash &parametros)
    {
        UnidadDeTrabajo unidad(m_t);
        Sentencia::ejecutarUna(m_t, sql, parametros);
        unidad.confirmar();
    }

    int idAveria(const QString &codigo, const QString &tipo)
    {
        const QString clave = tipo + codigo;
        if (!m_averias.contains(clave)) {
            const auto fila = Sentencia::ejecutarUna(
                m_t,
                QStringLiteral("SELECT IDAVERIASLOCALIZACIONES FROM AVERIASLOCALIZACIONES "
                               "WHERE (GRUPOEMPRESAS = :GRUPO) AND (TIPO = :TIPO) AND (CODIGO = :CODIGO)"),
                {{QStringLiteral("GRUPO"), m_m.contexto.IdGrupoEmpresas},
                 {QStringLiteral("TIPO"), tipo},
                 {QStringLiteral("CODIGO"), codigo}});
            m_averias.insert(clave, fila.value(0).toInt());
        }
        return m_averias.value(clave);
    }

    // Technicians and workshop places, taken in turn.
    static int siguiente(std::vector<int> &lista, size_t &turno)
    {
        return lista.empty() ? 0 : lista[turno++ % lista.size()];
    }

    std::vector<int> ids(const QString &sql, int id)
    {
        std::vector<int> r;
        Sentencia s(m_t);
        s.preparar(sql);
        s.fijar(QStringLiteral("ID"), id);
        s.abrir();
        while (s.siguiente())
            r.push_back(s.valor(0).toInt());
        return r;
    }

    int anadirLinea(const PlanLinea &pl, const QDateTime &alta)
    {
        const Unidad &x = pl.unidad;
        m_l.anadir();
        campo(m_l, "ARTICULOENTRADA").fijarValor(x.articulo);
        campo(m_l, "NOMBREARTICULO").fijarValor(x.nombre.left(50));
        campo(m_l, "CANTIDADSALIDA1").fijarValor(1);
        campo(m_l, "DETALLEAVERIA").fijarValor(u(pl.averia.detalle));
        campo(m_l, "FECHAASIGNACION").fijarValor(alta);
        if (x.idSerie > 0) {
            campo(m_l, "NUMSERIEENTRADA").fijarValor(x.idSerie);
            campo(m_l, "CLIENTECOMPRA").fijarValor(x.cliente);
            if (x.fechaVenta.isValid()) campo(m_l, "FECHAVENTACLIENTEFINAL").fijarValor(x.fechaVenta);
            const bool garantia = x.garantiaVenta.isValid() && x.garantiaVenta >= alta;
            campo(m_l, "GARANTIA").fijarValor(garantia ? 1 : 0);
            if (garantia) campo(m_l, "FABRICANTE").fijarValor(pl.fabricante);
        }
        m_l.grabar();
        const int idLinea = campo(m_l, "IDLINRMA").comoEntero();
        // As the line screen does: the unit is held by the RMA line from now on.
        if (x.idSerie > 0)
            VincularSerieRMACliente(m_t, x.idSerie, idLinea, m_m.contexto.IdUsuario);
        return idLinea;
    }

    void recibir(const PlanLinea &l, const QDateTime &cuando)
    {
        campo(m_l, "PENDIENTERECEPCION").fijarValor(1);
        campo(m_l, "FECHARECEPCION").fijarValor(cuando);
        campo(m_l, "FECHAASIGNACION").fijarValor(cuando);
        campo(m_l, "FECHAENVIO").fijarValor(QDateTime(cuando.date().addDays(-1), QTime(18, 0)));
        campo(m_l, "CANTIDADENTRADA1").fijarValor(1);
        campo(m_l, "ALMACENENTRADA").fijarValor(ConstructorDemo::kIdAlmacenSat);
        campo(m_l, "ESTADO").fijarValor(l.estadoProducto);
        if (const int averia = idAveria(QString::fromLatin1(l.averia.codigo), QStringLiteral("A")))
            campo(m_l, "AVERIA").fijarValor(averia);
        if (const int sitio = siguiente(m_localizaciones, m_turnoLocalizacion))
            campo(m_l, "LOCALIZACION").fijarValor(sitio);
        if (const int tecnico = siguiente(m_tecnicos, m_turnoTecnico)) {
            campo(m_l, "TECNICO").fijarValor(tecnico);
            campo(m_l, "FECHAENTREGATECNICO").fijarValor(cuando);
            campo(m_l, "FECHAAPROXREPARACION").fijarValor(cuando.addDays(7));
        }
    }

    void solucionar(const PlanLinea &l)
    {
        const bool reparada = l.tipoSolucion == C::SolucionReparado;
        campo(m_l, "SOLUCIONADO").fijarValor(1);
        campo(m_l, "TIPOSOLUCION").fijarValor(l.tipoSolucion);
        campo(m_l, "ESTADOARTICULO")
            .fijarValor(reparada ? C::SituacionPendienteEnvio : C::SituacionAbonadoSinArreglo);
        campo(m_l, "FECHADEVOLUCION").fijarValor(l.cambio);
        campo(m_l, "DETALLEREPARACION").fijarValor(l.textoSolucion);
        if (l.costeReparacion > 0) campo(m_l, "COSTEREPARACION").fijarValor(l.costeReparacion);
        if (reparada) {
            // The customer gets the same unit back.
            campo(m_l, "ARTICULONUEVO").fijarValor(l.unidad.articulo);
            if (l.unidad.idSerie > 0) campo(m_l, "NUMSERIENUEVO").fijarValor(l.unidad.idSerie);
            campo(m_l, "CANTIDADNUEVO1").fijarValor(1);
        }
    }

    // The header saved with its dispatch date, as the save button does: the solved lines become
    // "sent to the customer" and the header closes.
    void enviar(const QDateTime &cuando)
    {
        m_c.editar();
        campo(m_c, "FECHAENVIO").fijarValor(cuando);
        if (campo(m_c, "AGENCIATRANSPORTE").comoEntero() <= 0) {
            const auto agencia = Sentencia::ejecutarUna(
                m_t,
                QStringLiteral("SELECT FIRST 1 IDAGENCIASTRANSPORTE, CODIGO, NOMBRE FROM AGENCIASTRANSPORTE "
                               "WHERE (GRUPOEMPRESAS = :GRUPO) ORDER BY IDAGENCIASTRANSPORTE"),
                {{QStringLiteral("GRUPO"), m_m.contexto.IdGrupoEmpresas}});
            if (agencia.isEmpty()) {
                m_c.cancelar();
                return;
            }
            campo(m_c, "AGENCIATRANSPORTE").fijarValor(agencia.value(0));
            campo(m_c, "CODIGOAGENCIA").fijarValor(agencia.value(1));
            campo(m_c, "NOMBREAGENCIA").fijarValor(agencia.value(2));
            campo(m_c, "FORMAENVIO").fijarValor(agencia.value(2).toString().left(25));
        }
        campo(m_c, "NUMERO_BULTOS").fijarValor(1);
        m_rma.marcarGrabadoPorUsuario();
        m_c.grabar();
    }

    // The history rows the last step wrote carry the moment it stands for.
    void fecharHistorial(int idCabecera, const QDateTime &cuando)
    {
        UnidadDeTrabajo unidad(m_t);
        Sentencia::ejecutarUna(m_t,
                               QStringLiteral("UPDATE HISTORIAL_RMA SET FECHA = :FECHA "
                                              "WHERE (ID_CABRMA = :ID) AND (IDHISTORIAL_RMA > :DESDE)"),
                               {{QStringLiteral("FECHA"), cuando},
                                {QStringLiteral("ID"), idCabecera},
                                {QStringLiteral("DESDE"), m_marca}});
        m_marca = Sentencia::ejecutarUna(
                      m_t, QStringLiteral("SELECT MAX(IDHISTORIAL_RMA) FROM HISTORIAL_RMA"))
                      .value(0)
                      .toLongLong();
        unidad.confirmar();
    }

    ModulosDatos &m_m;
    TDatosRMAClientes &m_rma;
    Transaccion &m_t;
    TbvIBDataSet &m_c;
    TbvIBDataSet &m_l;
    qint64 m_marca = 0;
    QHash<QString, int> m_averias;
    std::vector<int> m_tecnicos, m_localizaciones;
    size_t m_turnoTecnico = 0, m_turnoLocalizacion = 0;
};

// The module's preferences for the demo while the RMAs are written, the former ones after.
class PreferenciasDemo
{
public:
    explicit PreferenciasDemo(TDatosRMAClientes &rma)
        : m_rma(rma), m_anteriores(&rma.preferencias()), m_demo(rma.preferencias())
    {
        m_demo.SerieC = ConstructorDemo::kIdSerieRmaClientes;
        m_demo.AlmacenC = ConstructorDemo::kIdAlmacenSat;
        m_rma.usarPreferencias(m_demo);
    }
    ~PreferenciasDemo() { m_rma.usarPreferencias(*m_anteriores); }
    PreferenciasDemo(const PreferenciasDemo &) = delete;
    PreferenciasDemo &operator=(const PreferenciasDemo &) = delete;

private:
    TDatosRMAClientes &m_rma;
    Preferencias *m_anteriores;
    Preferencias m_demo;
};

} // namespace

ResultadoRMAClientesDemo crearRMAClientesDemo(ModulosDatos &modulos,
                                              const OpcionesRMAClientesDemo &opciones)
{
    if (opciones.cuantas < 0)
        throw ErrorDemo(u("El número de RMAs de demostración no puede ser negativo."));
    const ContextoTrabajo &ctx = modulos.contexto;
    if (ctx.IdEmpresa != ConstructorDemo::kIdEmpresaDemo)
        throw ErrorDemo(u("Las RMAs de demostración son de la empresa %1 (el contexto es de la %2).")
                            .arg(ConstructorDemo::kIdEmpresaDemo)
                            .arg(ctx.IdEmpresa));
    // Without the process-wide general module the change history would go elsewhere or nowhere.
    if (TDatos::instancia() != modulos.datos.get())
        throw std::logic_error("crearRMAClientesDemo: los módulos no son los del proceso");

    ResultadoRMAClientesDemo resultado;
    if (opciones.cuantas == 0) return resultado;
    TDatosRMAClientes &rma = *modulos.datosRMAClientes;
    Transaccion &t = modulos.datosRMAProveedores->IBTProveedores;
    PreferenciasDemo preferencias(rma);

    std::vector<PlanRMA> plan =
        Planificador(t, opciones, ctx.IdEmpresa, ctx.IdGrupoEmpresas).planificar(opciones.cuantas);
    t.commitRetaining();
    Escritor escritor(modulos, rma);
    for (const PlanRMA &r : plan) {
        try {
            resultado.lineas += escritor.escribir(r);
        } catch (const OperacionAbortada &) {
            // A rule of the module refused it and said why through the message service.
            throw ErrorDemo(u("El módulo no admitió la RMA de demostración número %1.")
                                .arg(resultado.cabeceras + 1));
        }
        ++resultado.cabeceras;
    }
    rma.IBDSETLineasRMAClientes.cerrar();
    rma.IBDSETCabeceraRMAClientes.cerrar();
    t.commitRetaining();
    return resultado;
}

ResultadoRMAClientesDemo crearRMAClientesDemo(const ParametrosConexion &parametros,
                                              const OpcionesRMAClientesDemo &opciones)
{
    if (ModulosDatos::actual() || TDatos::instancia())
        throw std::logic_error("crearRMAClientesDemo: ya hay módulos de datos en el proceso");
    ModulosDatos modulos;
    ContextoTrabajo &ctx = modulos.contexto;
    ctx.IdEmpresa = ConstructorDemo::kIdEmpresaDemo;
    ctx.IdGrupoEmpresas = ConstructorDemo::kIdGrupo;
    ctx.IdUsuario = ConstructorDemo::kIdUsuarioDemo;
    ctx.Usuario = ConstructorDemo::usuarioDemo();
    ctx.ParIDMonedaEmpresa = ConstructorDemo::kIdMonedaEuro;
    modulos.datosRMAProveedores->IBDBRmaProveedores.conectar(parametros);
    return crearRMAClientesDemo(modulos, opciones);
}

ResultadoRMAClientesDemo completarDemoModulo(const ParametrosConexion &parametros,
                                             const OpcionesRMAClientesDemo &opciones,
                                             const QString &carpetaRegistros,
                                             const std::function<void(const QString &)> &progreso)
{
    int fallos = 0;
    {
        Conexion administrador;
        administrador.conectar(parametros);
        const ResultadoActualizacion r = ActualizacionBD(administrador, carpetaRegistros).ActualizarBD();
        for (const ResultadoPasoActualizacion &paso : r.pasos)
            fallos += static_cast<int>(paso.fallos.size());
    }
    // On a new demo database every statement must go through: anything else is a fault here.
    if (fallos > 0)
        throw ErrorDemo(u("La actualización de la base de datos del módulo tuvo %1 sentencias con "
                          "error (véanse los ficheros Actualizacion_RMA_*.log de %2).")
                            .arg(fallos)
                            .arg(carpetaRegistros));
    if (progreso) progreso(u("Tablas del módulo RMA creadas."));
    const ResultadoRMAClientesDemo resultado = crearRMAClientesDemo(parametros, opciones);
    if (progreso) progreso(u("RMAs de clientes de demostración: %1").arg(resultado.cabeceras));
    return resultado;
}

} // namespace rma
