#include "herramientas/demo/ConstructorDemo.h"

#include "data/ErrorDataSet.h"
#include "data/UnidadDeTrabajo.h"
#include "herramientas/demo/AleatorioDemo.h"

#include "data/Conexion.h"
#include "data/ErrorBaseDatos.h"
#include "data/EsquemaSuite.h"
#include "data/Sentencia.h"
#include "data/Transaccion.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryFile>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <numeric>
#include <optional>
#include <vector>

namespace rma {

namespace {

QString u(const char *texto)
{
    return QString::fromUtf8(texto);
}

QString cortar(const QString &texto, int largo)
{
    return texto.size() > largo ? texto.left(largo).trimmed() : texto;
}

double redondear2(double v)
{
    return std::round(v * 100.0) / 100.0;
}

QString ceros(qint64 n, int ancho)
{
    return QStringLiteral("%1").arg(n, ancho, 10, QLatin1Char('0'));
}



enum Flujo : quint64 {
    FlujoClientes = 1,
    FlujoProveedores,
    FlujoArticulos,
    FlujoCompras,
    FlujoVentas,
    FlujoTraspasos,
    FlujoStock,
};

// Weighted choice among indices by cumulative weights.
class Ponderado
{
public:
    void anadir(int peso)
    {
        m_acumulado.push_back((m_acumulado.empty() ? 0 : m_acumulado.back()) + peso);
    }
    int elegir(Aleatorio &a) const
    {
        const int x = a.entre(0, m_acumulado.back() - 1);
        return static_cast<int>(std::upper_bound(m_acumulado.begin(), m_acumulado.end(), x) -
                                m_acumulado.begin());
    }
    bool vacio() const { return m_acumulado.empty(); }

private:
    std::vector<int> m_acumulado;
};

// ---------------------------------------------------------------------------------------------
// Spanish names, places and products. Brands and companies are invented.
// ---------------------------------------------------------------------------------------------

const char *const kNombres[] = {
    "Antonio", "José",     "Manuel",    "Francisco", "David",  "Juan",       "Javier", "Daniel",
    "Carlos",  "Jesús",    "Alejandro", "Miguel",    "Rafael", "Pablo",      "Sergio", "Fernando",
    "Jorge",   "Alberto",  "Vicente",   "Andrés",    "María",  "Carmen",     "Ana",    "Isabel",
    "Laura",   "Lucía",    "Cristina",  "Marta",     "Elena",  "Pilar",      "Raquel", "Paula",
    "Sara",    "Rosa",     "Beatriz",   "Silvia",    "Nuria",  "Irene",      "Amparo", "Inmaculada",
    "Joaquín", "Salvador", "Mercedes",  "Teresa",    "Jordi",  "Montserrat", "Iñaki",  "Begoña",
};

const char *const kApellidos[] = {
    "García",  "Martínez",  "López",    "Sánchez",   "González", "Gómez",     "Fernández",
    "Moreno",  "Jiménez",   "Pérez",    "Rodríguez", "Navarro",  "Ruiz",      "Díaz",
    "Serrano", "Hernández", "Muñoz",    "Sáez",      "Romero",   "Rubio",     "Alfaro",
    "Molina",  "Lozano",    "Castillo", "Picazo",    "Ortega",   "Morales",   "Ortiz",
    "Delgado", "Marín",     "Castro",   "Ferrer",    "Vidal",    "Soler",     "Puig",
    "Blasco",  "Llorens",   "Gil",      "Ibáñez",    "Cortés",   "Domínguez", "Vázquez",
    "Ramos",   "Iglesias",  "Peña",     "Aguilar",   "Cano",     "Prieto",    "Montesinos",
    "Esteve",  "Catalá",    "Climent",
};

const char *const kCalles[] = {
    "Calle Mayor",          "Avenida del Puerto",
    "Calle de Colón",       "Gran Vía",
    "Calle San Vicente",    "Avenida de Blasco Ibáñez",
    "Calle de la Paz",      "Plaza del Ayuntamiento",
    "Calle Sagunto",        "Avenida de Aragón",
    "Calle Cirilo Amorós",  "Calle Ruzafa",
    "Avenida del Cid",      "Calle Pintor Sorolla",
    "Calle de la Reina",    "Avenida de la Constitución",
    "Calle Real",           "Paseo de la Alameda",
    "Calle del Mar",        "Calle Nueva",
    "Avenida de Europa",    "Carrer de Balmes",
    "Carrer d'Aragó",       "Calle de Alcalá",
    "Calle de Serrano",     "Calle de la Industria",
    "Avenida de Andalucía", "Calle del Carmen",
    "Rambla Nova",          "Calle Mayor de Gracia",
};

const char *const kPoligonos[] = {
    "Polígono Industrial Fuente del Jarro",
    "Polígono Industrial El Oliveral",
    "Parque Tecnológico",
    "Polígono Industrial Las Mercedes",
    "Polígono Industrial Can Salvatella",
    "Polígono Industrial Cobo Calleja",
};

const char *const kNegocios[] = {
    "Informática",        "Microinformática",        "Sistemas",  "Ofimática",      "Electrónica",
    "Tecnología",         "Soluciones Informáticas", "Redes",     "Digital",        "Componentes",
    "Telecomunicaciones", "Servicios Técnicos",      "Comercial", "Distribuciones", "Multimedia",
    "Equipos de Oficina",
};

const char *const kLugares[] = {
    "del Turia", "Mediterráneo",   "Levante",       "del Sur",      "Costa Blanca",  "la Safor",
    "la Ribera", "del Maestrazgo", "Marina Alta",   "del Vinalopó", "Ibérica",       "del Norte",
    "Centro",    "Horta Sud",      "Camp de Túria", "del Segura",   "del Llobregat", "del Ebro",
};

const char *const kCargos[] = {
    "Gerente",   "Responsable de compras", "Administración", "Técnico",
    "Postventa", "Jefe de almacén",        "Comercial",      "Recepción",
};

const char *const kNombresDireccion[] = {
    "Almacén", "Tienda", "Oficina central", "Delegación", "Taller", "Punto de recogida",
};

struct Poblacion
{
    const char *localidad;
    const char *provincia;
    int cpBase;
    int cpRango;
    const char *prefijo;
    int zona;        // ZONAS.IDZONAS
    int peso;        // how many customers live there, relatively
    bool delegacion; // served by the branch company
};

const Poblacion kPoblaciones[] = {
    {"Valencia", "Valencia", 46001, 25, "96", 1, 30, false},
    {"Torrent", "Valencia", 46900, 2, "96", 1, 5, false},
    {"Gandia", "Valencia", 46700, 2, "96", 1, 4, false},
    {"Sagunto", "Valencia", 46500, 2, "96", 1, 3, false},
    {"Paterna", "Valencia", 46980, 1, "96", 1, 4, false},
    {"Alzira", "Valencia", 46600, 1, "96", 1, 3, false},
    {"Castellón de la Plana", "Castellón", 12001, 6, "964", 1, 8, false},
    {"Vila-real", "Castellón", 12540, 1, "964", 1, 3, false},
    {"Alicante", "Alicante", 3001, 16, "965", 1, 12, false},
    {"Elche", "Alicante", 3201, 6, "966", 1, 6, false},
    {"Benidorm", "Alicante", 3501, 3, "966", 1, 3, false},
    {"Alcoy", "Alicante", 3801, 4, "965", 1, 2, false},
    {"Murcia", "Murcia", 30001, 12, "968", 1, 8, false},
    {"Cartagena", "Murcia", 30201, 5, "968", 1, 4, false},
    {"Albacete", "Albacete", 2001, 6, "967", 3, 4, false},
    {"Madrid", "Madrid", 28001, 50, "91", 3, 14, false},
    {"Getafe", "Madrid", 28901, 7, "91", 3, 3, false},
    {"Alcalá de Henares", "Madrid", 28801, 6, "91", 3, 2, false},
    {"Barcelona", "Barcelona", 8001, 40, "93", 2, 16, true},
    {"L'Hospitalet de Llobregat", "Barcelona", 8901, 8, "93", 2, 4, true},
    {"Sabadell", "Barcelona", 8201, 8, "93", 2, 3, true},
    {"Terrassa", "Barcelona", 8221, 7, "93", 2, 3, true},
    {"Girona", "Girona", 17001, 7, "972", 2, 3, true},
    {"Tarragona", "Tarragona", 43001, 7, "977", 2, 3, true},
    {"Reus", "Tarragona", 43201, 6, "977", 2, 2, true},
    {"Lleida", "Lleida", 25001, 8, "973", 2, 2, true},
    {"Zaragoza", "Zaragoza", 50001, 18, "976", 7, 5, true},
    {"Palma", "Illes Balears", 7001, 15, "971", 6, 4, true},
    {"Sevilla", "Sevilla", 41001, 20, "95", 5, 5, false},
    {"Málaga", "Málaga", 29001, 18, "95", 5, 4, false},
    {"Granada", "Granada", 18001, 14, "958", 5, 2, false},
    {"Bilbao", "Bizkaia", 48001, 15, "94", 4, 3, false},
    {"Valladolid", "Valladolid", 47001, 14, "983", 4, 2, false},
    {"Oviedo", "Asturias", 33001, 13, "985", 4, 2, false},
};

struct Marca
{
    const char *codigo;
    const char *nombre;
    const char *sigla; // two letters that start its serial numbers
};

const Marca kMarcas[] = {
    {"VRTX", "Vortex", "VX"},  {"NIMB", "Nimbus", "NB"},  {"ALTA", "Altair", "AT"},
    {"KEST", "Kestrel", "KS"}, {"ORIO", "Orión", "OR"},   {"TEKN", "Teknos", "TK"},
    {"IBEX", "Íbex", "IB"},    {"SOLR", "Solaria", "SL"}, {"MERI", "Meridia", "MD"},
    {"ZAFI", "Zafiro", "ZF"},
};
constexpr int kNumMarcas = sizeof(kMarcas) / sizeof(kMarcas[0]);

struct Accesorio
{
    const char *codigo;
    const char *nombre;
};

struct Familia
{
    const char *codigo;
    const char *nombre;
    bool serie;
    int iva; // TABLAIVA.IDTABLAIVA
    double costeMinimo, costeMaximo;
    double pesoMinimo, pesoMaximo;
    std::vector<const char *> tipos;
    std::vector<const char *> lineas;
    std::vector<const char *> variantes;
    std::vector<Accesorio> accesorios;
};

const std::vector<Familia> &familias()
{
    static const std::vector<Familia> f = {
        {"PORT",
         "Portátiles",
         true,
         1,
         380,
         1400,
         1.2,
         2.6,
         {"Portátil"},
         {"Aero", "Pro", "Book", "Slim", "Work"},
         {"14\" i5 16GB 512GB", "15,6\" i7 16GB 1TB", "13,3\" i3 8GB 256GB", "14\" Ryzen 5 16GB",
          "16\" i9 32GB 1TB"},
         {{"CARG", "Cargador de corriente"}, {"FUND", "Funda de transporte"}, {"RATO", "Ratón"}}},
        {"SOBR",
         "Ordenadores de sobremesa",
         true,
         1,
         350,
         1200,
         5,
         9,
         {"Ordenador"},
         {"Torre", "Mini", "Office", "Gamer"},
         {"i5 16GB 512GB", "i7 32GB 1TB", "Ryzen 7 16GB 1TB", "i3 8GB 256GB"},
         {{"TECL", "Teclado"}, {"RATO", "Ratón"}, {"CABA", "Cable de alimentación"}}},
        {"MONI",
         "Monitores",
         true,
         1,
         110,
         600,
         3,
         8,
         {"Monitor"},
         {"View", "Vision", "Panel"},
         {"24\" FHD IPS", "27\" QHD IPS", "32\" 4K VA", "22\" FHD"},
         {{"CABA", "Cable de alimentación"}, {"HDMI", "Cable HDMI"}, {"PEAN", "Peana"}}},
        {"IMPR",
         "Impresoras",
         true,
         1,
         70,
         450,
         4,
         15,
         {"Impresora"},
         {"Jet", "Laser", "Print"},
         {"láser monocromo", "láser color", "multifunción tinta", "multifunción láser"},
         {{"CABA", "Cable de alimentación"},
          {"CUSB", "Cable USB"},
          {"CART", "Cartuchos de inicio"}}},
        {"TABL",
         "Tabletas",
         true,
         1,
         150,
         700,
         0.3,
         0.7,
         {"Tableta"},
         {"Tab", "Pad"},
         {"10,1\" 64GB WiFi", "11\" 128GB 4G", "8\" 32GB WiFi"},
         {{"CARG", "Cargador"}, {"FUND", "Funda"}, {"LAPI", "Lápiz digital"}}},
        {"MOVI",
         "Teléfonos móviles",
         true,
         1,
         120,
         900,
         0.15,
         0.25,
         {"Smartphone"},
         {"Nova", "Sky", "Max"},
         {"6,1\" 128GB", "6,5\" 256GB", "6,7\" 512GB 5G"},
         {{"CARG", "Cargador"}, {"CUSB", "Cable USB-C"}, {"AURI", "Auriculares"}}},
        {"REDE",
         "Redes y comunicaciones",
         true,
         1,
         25,
         350,
         0.3,
         3,
         {"Router WiFi 6", "Switch 24 puertos", "Punto de acceso", "Switch 8 puertos PoE"},
         {"Net", "Link"},
         {},
         {{"ALIM", "Alimentador"}, {"CRED", "Cable de red"}}},
        {"ALMA",
         "Almacenamiento",
         true,
         1,
         40,
         300,
         0.05,
         0.7,
         {"Disco SSD 1TB", "Disco SSD 500GB", "Disco duro 4TB", "Disco externo 2TB"},
         {"Store", "Drive"},
         {},
         {{"CUSB", "Cable USB"}, {"FUND", "Funda"}}},
        {"SAIS",
         "Sistemas de alimentación (SAI)",
         true,
         1,
         60,
         500,
         4,
         15,
         {"SAI 800VA", "SAI 1500VA", "SAI 3000VA online"},
         {"Power", "Guard"},
         {},
         {{"CABA", "Cable de alimentación"}, {"CUSB", "Cable USB de control"}}},
        {"SALU",
         "Electromedicina",
         true,
         2,
         25,
         90,
         0.3,
         0.6,
         {"Tensiómetro de brazo", "Tensiómetro de muñeca", "Termómetro infrarrojo",
          "Pulsioxímetro"},
         {"Care", "Health"},
         {},
         {{"MANG", "Manguito"}, {"ESTU", "Estuche"}, {"PILA", "Pilas"}}},
        {"PERI",
         "Periféricos",
         false,
         1,
         6,
         60,
         0.1,
         1,
         {"Ratón inalámbrico", "Teclado USB", "Webcam Full HD", "Auriculares con micrófono",
          "Alfombrilla ergonómica"},
         {},
         {},
         {}},
        {"CABL",
         "Cables y accesorios",
         false,
         1,
         2,
         25,
         0.05,
         0.4,
         {"Cable HDMI 2 m", "Cable USB-C 1 m", "Cable de red Cat6 3 m", "Adaptador USB-C a HDMI",
          "Regleta 6 tomas"},
         {},
         {},
         {}},
        {"CONS",
         "Consumibles",
         false,
         1,
         8,
         90,
         0.1,
         1.2,
         {"Tóner negro", "Cartucho de tinta color", "Papel A4 500 hojas", "Tambor de imagen"},
         {},
         {},
         {}},
        {"LIBR",
         "Libros técnicos",
         false,
         3,
         15,
         55,
         0.4,
         1.5,
         {"Manual de redes locales", "Guía de reparación de portátiles", "Electrónica práctica",
          "Administración de sistemas Linux"},
         {},
         {},
         {}},
    };
    return f;
}

// ---------------------------------------------------------------------------------------------
// Tax ids
// ---------------------------------------------------------------------------------------------

QString nifPersona(Aleatorio &a)
{
    static const char kLetras[] = "TRWAGMYFPDXBNJZSQVHLCKE";
    const int numero = a.entre(10000000, 79999999);
    return QString::number(numero) + QLatin1Char(kLetras[numero % 23]);
}

QString cifSociedad(Aleatorio &a, QChar letra)
{
    int d[7];
    for (int &x : d)
        x = a.entre(0, 9);
    d[0] = a.entre(0, 5);
    int pares = d[1] + d[3] + d[5];
    int impares = 0;
    for (int i : {0, 2, 4, 6}) {
        const int doble = 2 * d[i];
        impares += doble / 10 + doble % 10;
    }
    const int control = (10 - (pares + impares) % 10) % 10;
    QString s(letra);
    for (int x : d)
        s += QChar(QLatin1Char(static_cast<char>('0' + x)));
    return s + QChar(QLatin1Char(static_cast<char>('0' + control)));
}

QString ean13(qint64 cuerpo)
{
    // 84 (Spain) + ten digits + check digit.
    QString s = QStringLiteral("84") + ceros(cuerpo % 10000000000LL, 10);
    int suma = 0;
    for (int i = 0; i < 12; ++i)
        suma += (s[i].unicode() - '0') * (i % 2 ? 3 : 1);
    return s + QString::number((10 - suma % 10) % 10);
}

QString telefono(Aleatorio &a, const char *prefijo)
{
    QString s = QString::fromLatin1(prefijo);
    while (s.size() < 9)
        s += QChar(QLatin1Char(static_cast<char>('0' + a.entre(0, 9))));
    return s;
}

QString movil(Aleatorio &a)
{
    QString s = a.probable(0.85) ? QStringLiteral("6") : QStringLiteral("7");
    while (s.size() < 9)
        s += QChar(QLatin1Char(static_cast<char>('0' + a.entre(0, 9))));
    return s;
}

// Lower case, no accents, only letters and digits: for e-mail addresses.
QString paraCorreo(const QString &texto)
{
    QString s;
    for (QChar c : texto.normalized(QString::NormalizationForm_D)) {
        if (c.isLetterOrNumber() && c.unicode() < 128)
            s += c.toLower();
        else if (c == QLatin1Char(' ') || c == QLatin1Char('.') || c == QLatin1Char('-'))
            s += QLatin1Char('.');
    }
    while (s.contains(QStringLiteral("..")))
        s.replace(QStringLiteral(".."), QStringLiteral("."));
    while (s.startsWith(QLatin1Char('.')))
        s.remove(0, 1);
    while (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

// The demo's e-mail addresses are under the reserved top-level domain .example so that a
// notification tried on the demo never reaches anybody.
QString dominio(const QString &nombre)
{
    QString s = paraCorreo(nombre);
    s.replace(QLatin1Char('.'), QLatin1Char('-'));
    return cortar(s, 40) + QStringLiteral(".example");
}

QString codigoPostal(Aleatorio &a, const Poblacion &p)
{
    return ceros(p.cpBase + a.entre(0, p.cpRango - 1), 5);
}

QString direccionCalle(Aleatorio &a)
{
    if (a.probable(0.12))
        return u(a.de(kPoligonos)) + QStringLiteral(", nave ") + QString::number(a.entre(1, 40));
    QString s = u(a.de(kCalles)) + QStringLiteral(", ") + QString::number(a.entre(1, 180));
    if (a.probable(0.4)) s += QStringLiteral(", ") + QString::number(a.entre(1, 8)) + u("º");
    return s;
}

// ---------------------------------------------------------------------------------------------
// Customers and suppliers are drawn again from their own seed whenever they are needed, so the
// plan keeps only the few numbers the documents depend on.
// ---------------------------------------------------------------------------------------------

struct Contacto
{
    QString nombre, cargo, extension, email, fax, movil;
};

struct DireccionEnvio
{
    QString nombre, direccion, localidad, cp, provincia, telefono, email;
};

struct Tercero
{
    int id = 0;
    QString codigo, nombre, razonSocial, direccion, localidad, provincia, cp, nif;
    QString telefono1, telefono2, fax, email, web;
    bool sociedad = false;
    bool delegacion = false;
    int zona = 1;
    int regimenIva = 1; // 2 = equivalence surcharge
    int formaPago = 1;
    int tarifa = 1;
    int grupoCliente = 1;
    int tipoCliente = 2;
    int agenteVenta = 1;
    int banco = 1;
    int agencia = 1;
    double descuento = 0;
    QDate alta;
    std::vector<Contacto> contactos;
    std::vector<DireccionEnvio> direcciones;
};

constexpr int kNumAgencias = 4;

Tercero generarCliente(quint64 semilla, int id, const QDate &inicio)
{
    Aleatorio a(semilla, FlujoClientes, static_cast<quint64>(id));
    static const Ponderado poblaciones = [] {
        Ponderado p;
        for (const Poblacion &x : kPoblaciones)
            p.anadir(x.peso);
        return p;
    }();
    const Poblacion &pob = kPoblaciones[poblaciones.elegir(a)];
    Tercero c;
    c.id = id;
    c.codigo = QStringLiteral("C") + ceros(id, 6);
    c.sociedad = a.probable(0.65);
    const QString apellido = u(a.de(kApellidos));
    if (c.sociedad) {
        QString base;
        switch (a.entre(0, 2)) {
        case 0:
            base = u(a.de(kNegocios)) + QLatin1Char(' ') + apellido;
            break;
        case 1:
            base = u(a.de(kNegocios)) + QLatin1Char(' ') + u(a.de(kLugares));
            break;
        default:
            base = apellido + QStringLiteral(" y ") + u(a.de(kApellidos));
            break;
        }
        const int forma = a.entre(0, 9);
        const QString sufijo = forma < 7   ? QStringLiteral(" SL")
                               : forma < 9 ? QStringLiteral(" SA")
                                           : QStringLiteral(" SLU");
        c.nombre = cortar(base, 50);
        c.razonSocial = cortar(base, 35 - sufijo.size()) + sufijo;
        c.nif = cifSociedad(a, forma < 7 || forma == 9 ? QLatin1Char('B') : QLatin1Char('A'));
        c.email = QStringLiteral("info@") + dominio(base);
        c.web = QStringLiteral("www.") + dominio(base);
        c.regimenIva = a.probable(0.12) ? 2 : 1;
        c.grupoCliente = a.probable(0.5) ? 1 : (a.probable(0.6) ? 2 : (a.probable(0.5) ? 4 : 5));
        c.tipoCliente = a.probable(0.2) ? 1 : 2;
        c.descuento = a.de({0.0, 0.0, 0.0, 2.0, 5.0, 10.0});
    } else {
        const QString persona = u(a.de(kNombres)) + QLatin1Char(' ') + apellido + QLatin1Char(' ') +
                                u(a.de(kApellidos));
        c.nombre = cortar(persona, 50);
        c.razonSocial = cortar(persona, 35);
        c.nif = nifPersona(a);
        c.email = paraCorreo(persona.section(QLatin1Char(' '), 0, 1)) +
                  QString::number(a.entre(1, 99)) + QStringLiteral("@correo.example");
        c.grupoCliente = 3;
        c.tipoCliente = 3;
    }
    c.direccion = direccionCalle(a);
    c.localidad = u(pob.localidad);
    c.provincia = u(pob.provincia);
    c.cp = codigoPostal(a, pob);
    c.telefono1 = telefono(a, pob.prefijo);
    if (a.probable(0.3)) c.telefono2 = movil(a);
    if (c.sociedad && a.probable(0.35)) c.fax = telefono(a, pob.prefijo);
    c.zona = pob.zona;
    c.delegacion = pob.delegacion;
    c.formaPago = c.sociedad ? a.entre(1, 4) : (a.probable(0.5) ? 1 : 4);
    c.tarifa = c.sociedad ? (c.tipoCliente == 1 ? 3 : 2) : 1;
    c.agenteVenta = a.entre(1, 4);
    c.banco = a.entre(1, 3);
    c.agencia = a.entre(1, 3);
    c.alta = inicio.addDays(-a.entre(0, 6 * 365));

    const int contactos = c.sociedad ? (a.probable(0.35) ? 2 : 1) : (a.probable(0.5) ? 1 : 0);
    for (int i = 0; i < contactos; ++i) {
        Contacto k;
        k.nombre = cortar(u(a.de(kNombres)) + QLatin1Char(' ') + u(a.de(kApellidos)), 35);
        k.cargo = c.sociedad ? u(a.de(kCargos)) : QStringLiteral("Titular");
        k.extension = telefono(a, pob.prefijo);
        k.email =
            c.sociedad ? paraCorreo(k.nombre) + QLatin1Char('@') + dominio(c.nombre) : c.email;
        k.movil = movil(a);
        if (!c.fax.isEmpty()) k.fax = c.fax;
        c.contactos.push_back(k);
    }
    const int direcciones = a.probable(0.3) ? (a.probable(0.3) ? 2 : 1) : 0;
    for (int i = 0; i < direcciones; ++i) {
        const Poblacion &otra = a.probable(0.7) ? pob : kPoblaciones[poblaciones.elegir(a)];
        DireccionEnvio d;
        d.nombre = u(a.de(kNombresDireccion)) + QLatin1Char(' ') + u(otra.localidad);
        d.nombre = cortar(d.nombre, 35);
        d.direccion = direccionCalle(a);
        d.localidad = u(otra.localidad);
        d.cp = codigoPostal(a, otra);
        d.provincia = u(otra.provincia);
        d.telefono = telefono(a, otra.prefijo);
        d.email = c.email;
        c.direcciones.push_back(d);
    }
    return c;
}

// The company itself as a customer (internal RMAs of its own articles are made out to it).
Tercero clienteEmpresa(int id)
{
    Tercero c;
    c.id = id;
    c.sociedad = true;
    c.contactos.push_back(Contacto{});
    if (id == ConstructorDemo::kIdClienteEmpresaDemo) {
        c.codigo = QStringLiteral("EMPRESA");
        c.nombre = u("Levante Informática (uso interno)");
        c.razonSocial = u("Levante Informática y Servicios SL");
        c.direccion = u("Avenida del Puerto, 214");
        c.localidad = QStringLiteral("Valencia");
        c.provincia = QStringLiteral("Valencia");
        c.cp = QStringLiteral("46023");
        c.nif = QStringLiteral("B46123457");
        c.telefono1 = QStringLiteral("963512340");
        c.email = QStringLiteral("sat@levante-informatica.example");
        c.contactos[0] = {u("Departamento SAT"),
                          u("Servicio técnico"),
                          QStringLiteral("963512341"),
                          c.email,
                          QString(),
                          QStringLiteral("610203040")};
    } else {
        c.codigo = QStringLiteral("DELEGAC");
        c.nombre = u("Servicios Técnicos Ibéricos (uso interno)");
        c.razonSocial = u("Servicios Técnicos Ibéricos SA");
        c.direccion = u("Carrer de Pujades, 77");
        c.localidad = QStringLiteral("Barcelona");
        c.provincia = QStringLiteral("Barcelona");
        c.cp = QStringLiteral("08018");
        c.nif = QStringLiteral("A08765431");
        c.telefono1 = QStringLiteral("933004500");
        c.email = QStringLiteral("sat@sti-iberica.example");
        c.delegacion = true;
        c.zona = 2;
        c.contactos[0] = {u("Departamento SAT"),
                          u("Servicio técnico"),
                          QStringLiteral("933004501"),
                          c.email,
                          QString(),
                          QStringLiteral("620304050")};
    }
    c.formaPago = 1;
    c.tarifa = 1;
    c.grupoCliente = 2;
    c.tipoCliente = 3;
    c.alta = QDate(2015, 1, 2);
    return c;
}

Tercero generarProveedor(quint64 semilla, int id)
{
    Aleatorio a(semilla, FlujoProveedores, static_cast<quint64>(id));
    const Poblacion &pob = a.de(kPoblaciones);
    Tercero p;
    p.id = id;
    p.codigo = QStringLiteral("P") + ceros(id, 5);
    p.sociedad = true;
    QString base;
    if (id <= kNumMarcas) {
        base = u(kMarcas[id - 1].nombre) + QStringLiteral(" Iberia");
    } else {
        switch (a.entre(0, 3)) {
        case 0:
            base = QStringLiteral("Mayorista ") + u(a.de(kNegocios)) + QLatin1Char(' ') +
                   u(a.de(kLugares));
            break;
        case 1:
            base = QStringLiteral("Importaciones ") + u(a.de(kApellidos));
            break;
        case 2:
            base = QStringLiteral("Grupo Distribuidor ") + u(a.de(kLugares));
            break;
        default:
            base = u(a.de(kNegocios)) + QStringLiteral(" Mayorista ") + u(a.de(kApellidos));
            break;
        }
    }
    const bool anonima = a.probable(0.4);
    const QString sufijo = anonima ? QStringLiteral(" SA") : QStringLiteral(" SL");
    p.nombre = cortar(base, 35);
    p.razonSocial = cortar(base, 35 - sufijo.size()) + sufijo;
    p.nif = cifSociedad(a, anonima ? QLatin1Char('A') : QLatin1Char('B'));
    p.direccion = direccionCalle(a);
    p.localidad = u(pob.localidad);
    p.provincia = u(pob.provincia);
    p.cp = codigoPostal(a, pob);
    p.telefono1 = telefono(a, pob.prefijo);
    p.telefono2 = telefono(a, pob.prefijo);
    p.fax = telefono(a, pob.prefijo);
    p.email = QStringLiteral("rma@") + dominio(base);
    const int contactos = a.probable(0.3) ? 2 : 1;
    for (int i = 0; i < contactos; ++i) {
        Contacto k;
        k.nombre = cortar(u(a.de(kNombres)) + QLatin1Char(' ') + u(a.de(kApellidos)), 35);
        k.cargo = i == 0 ? QStringLiteral("Postventa") : u("Atención comercial");
        k.extension = telefono(a, pob.prefijo);
        k.email = paraCorreo(k.nombre) + QLatin1Char('@') + dominio(base);
        k.fax = p.fax;
        k.movil = movil(a);
        p.contactos.push_back(k);
    }
    p.alta = QDate(2014, 1, 1).addDays(a.entre(0, 1500));
    return p;
}

struct Agencia
{
    const char *codigo;
    const char *nombre;
    const char *formaEnvio;
    double precioKg;
    int intervaloKg;
    int minimoKg;
    double incremento;
};

const Agencia kAgencias[kNumAgencias] = {
    {"TRV", "Transportes Rápidos Valencia", "Urgente 24 horas", 0.45, 1, 2, 15},
    {"IBX", "Ibérica Express", "Paquetería 48 horas", 0.60, 5, 5, 20},
    {"PME", "Paletería del Mediterráneo", "Palé completo", 12.0, 1, 1, 10},
    {"REC", "Recogida en tienda", "Recoge el cliente", 0, 0, 0, 0},
};

QString nombreAgencia(int id)
{
    return u(kAgencias[id - 1].nombre);
}

// ---------------------------------------------------------------------------------------------
// The plan: every document of the demo decided in memory before a row is written, so ids,
// numbers and dates come out in chronological order and stock follows from the movements.
// ---------------------------------------------------------------------------------------------

struct Articulo
{
    int id = 0;
    int familia = 0;
    int marca = 0;
    bool serie = false;
    int iva = 1;
    QString codigo, nombre, nombreLargo, ean, referencia, partNumber;
    double coste = 0;
    double precioVenta = 0;
    int mesesVenta = 24;
    int mesesCompra = 24;
    int proveedor = 1;
    int gama = 1;
    double peso = 0;
    bool descatalogado = false;
    int popularidad = 1;
    // Filled from the purchases.
    double sumaCompras = 0;
    double unidadesCompradas = 0;
    double ultimoPrecio = 0;
};

struct LineaCompra
{
    int articulo = 0;
    double cantidad = 0;
    double precio = 0;
    std::vector<int> unidades; // indices into Plan::unidades
    int movimiento = -1;       // index into Plan::movimientos
    int id = 0;
};

struct AlbaranCompra
{
    int empresa = 1;
    int almacen = ConstructorDemo::kIdAlmacenCentral;
    int proveedor = 1;
    QDateTime fecha;
    std::vector<int> lineas;
    int id = 0;
    int serie = 0;
    int numero = 0;
    int factura = 0; // FACTURASCOMPRA id, 0 = not invoiced
    int serieFactura = 0;
    int numeroFactura = 0;
    int usuario = 3;
};

struct LineaVenta
{
    int articulo = 0;
    double cantidad = 0;
    std::vector<int> unidades;
    QDate fechaMinima;
    int movimiento = -1;
    int id = 0;
    int idFactura = 0;
};

struct AlbaranVenta
{
    int empresa = 1;
    int almacen = ConstructorDemo::kIdAlmacenCentral;
    int cliente = 0;
    QDateTime fecha;
    std::vector<int> lineas;
    int id = 0;
    int serie = 0;
    int numero = 0;
    int factura = 0;
    int serieFactura = 0;
    int numeroFactura = 0;
    int usuario = 3;
};

struct Traspaso
{
    int articulo = 0;
    int destino = 0;
    QDateTime fecha;
    std::vector<int> unidades;
    int salida = -1;
    int entrada = -1;
};

struct Unidad
{
    int articulo = 0;
    int almacen = 0;
    int lineaCompra = -1;
    int albaranCompra = -1;
    int lineaVenta = -1;
    int albaranVenta = -1;
    int traspaso = -1;
    int id = 0;
    QString numero;
};

struct Movimiento
{
    QDateTime fecha;
    int tipo = 0;
    int almacen = 0;
    int articulo = 0;
    double cantidad = 0;
    int empresa = 1;
    int origen = -1; // index of the movement it comes from
    QString descripcion;
    int id = 0;
};

struct ResumenCliente
{
    bool delegacion = false;
    bool recargo = false;
    double descuento = 0;
    int primeraDireccion = 0; // DIRECCIONESENVIO id, 0 = none
};

// Fixed tables of the demo.
constexpr int kEmpresas[] = {ConstructorDemo::kIdEmpresaDemo,
                             ConstructorDemo::kIdEmpresaDelegacion};
constexpr int kAlmacenes[] = {ConstructorDemo::kIdAlmacenCentral, ConstructorDemo::kIdAlmacenSat,
                              ConstructorDemo::kIdAlmacenAveriados,
                              ConstructorDemo::kIdAlmacenDelegacion};

int serieGeneral(int empresa)
{
    return empresa == ConstructorDemo::kIdEmpresaDemo ? ConstructorDemo::kIdSerieGeneral : 6;
}
int serieFacturasVenta(int empresa)
{
    return empresa == ConstructorDemo::kIdEmpresaDemo ? 1 : 3;
}
int serieFacturasCompra(int empresa)
{
    return empresa == ConstructorDemo::kIdEmpresaDemo ? 2 : 4;
}
int empresaDeAlmacen(int almacen)
{
    return almacen == ConstructorDemo::kIdAlmacenDelegacion ? ConstructorDemo::kIdEmpresaDelegacion
                                                            : ConstructorDemo::kIdEmpresaDemo;
}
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

struct Importes
{
    double bruto = 0, descuento = 0, base = 0, iva = 0, recargo = 0;
};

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

QDateTime momento(const QDate &dia, int hora, int minuto)
{
    return QDateTime(dia, QTime(hora, minuto), QTimeZone::utc());
}

struct Plan
{
    int escala = 1;
    quint64 semilla = 0;
    QDate referencia;
    QDate inicio; // first day of the three years of documents

    int numClientes = 0; // besides the two company customers
    int numProveedores = 0;
    std::vector<ResumenCliente> clientes; // index = customer id
    std::vector<int> clientesCentral, clientesDelegacion;
    int numContactosClientes = 0;
    int numDirecciones = 0;

    std::vector<Articulo> articulos; // index = id - 1
    std::vector<int> articulosSerie, articulosSinSerie;

    std::vector<LineaCompra> lineasCompra;
    std::vector<AlbaranCompra> albaranesCompra;
    std::vector<LineaVenta> lineasVenta;
    std::vector<AlbaranVenta> albaranesVenta;
    std::vector<Traspaso> traspasos;
    std::vector<Unidad> unidades;
    std::vector<Movimiento> movimientos;
    std::map<std::pair<int, int>, double> stock; // (article, warehouse)

    // Last numbers per series, for the counters.
    QHash<int, int> ultimoAlbaranVenta, ultimoAlbaranCompra, ultimaFacturaVenta,
        ultimaFacturaCompra;
};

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
        if (!c.direcciones.empty()) r.primeraDireccion = direccion + 1;
        direccion += static_cast<int>(c.direcciones.size());
        p.numContactosClientes += static_cast<int>(c.contactos.size());
        if (id > 2) (c.delegacion ? p.clientesDelegacion : p.clientesCentral).push_back(id);
    }
    p.numDirecciones = direccion;
}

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
        art.familia = art.serie ? conSerie[static_cast<size_t>(i) % conSerie.size()]
                                : sinSerie[static_cast<size_t>(i - numSerie) % sinSerie.size()];
        const Familia &f = fams[static_cast<size_t>(art.familia)];
        const int n = ++porFamilia[static_cast<size_t>(art.familia)];
        art.marca = a.entre(0, kNumMarcas - 1);
        const Marca &m = kMarcas[art.marca];
        const int modelo = 100 + (n * 37 + a.entre(0, 36)) % 900;
        QString nombre = u(a.de(f.tipos)) + QLatin1Char(' ') + u(m.nombre);
        if (!f.lineas.empty()) nombre += QLatin1Char(' ') + u(a.de(f.lineas));
        nombre += QLatin1Char(' ') + QString::number(modelo * 10 + n % 10);
        if (!f.variantes.empty()) nombre += QLatin1Char(' ') + u(a.de(f.variantes));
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
        art.mesesVenta = g < 5 ? 24 : (g < 9 ? 36 : 12);
        art.mesesCompra = a.probable(0.6) ? 24 : 36;
        // Most articles come from their brand's distributor, some from a wholesaler.
        art.proveedor =
            a.probable(0.75) ? art.marca + 1 : a.entre(kNumMarcas + 1, p.numProveedores);
        const double relativo = (art.coste - f.costeMinimo) / (f.costeMaximo - f.costeMinimo);
        art.gama = relativo < 0.33 ? 1 : (relativo < 0.7 ? 2 : 3);
        art.peso = redondear2(a.entre(f.pesoMinimo, f.pesoMaximo));
        art.descatalogado = a.probable(0.05);
        art.popularidad = a.entre(1, 10);
        p.articulos.push_back(art);
        (art.serie ? p.articulosSerie : p.articulosSinSerie).push_back(art.id);
    }
}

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
        l.cantidad = std::min(a.entre(1, 8), unidadesObjetivo - unidades);
        unidades += static_cast<int>(l.cantidad);
        const int almacen = a.probable(0.75) ? ConstructorDemo::kIdAlmacenCentral
                                             : ConstructorDemo::kIdAlmacenDelegacion;
        pendientes.push_back({static_cast<int>(p.lineasCompra.size()),
                              p.articulos[static_cast<size_t>(art - 1)].proveedor, almacen});
        p.lineasCompra.push_back(std::move(l));
    }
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
    for (size_t i = 0; i < pendientes.size();) {
        AlbaranCompra alb;
        alb.proveedor = pendientes[i].proveedor;
        alb.almacen = pendientes[i].almacen;
        alb.empresa = empresaDeAlmacen(alb.almacen);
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
    std::stable_sort(
        p.albaranesCompra.begin(), p.albaranesCompra.end(),
        [](const AlbaranCompra &x, const AlbaranCompra &y) { return x.fecha < y.fecha; });

    // Ids, numbers, invoices and serial units in chronological order.
    int idLinea = 0;
    int idFactura = 0;
    const QDate limiteFactura = p.referencia.addDays(-15);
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
            art.sumaCompras += l.cantidad * l.precio;
            art.unidadesCompradas += l.cantidad;
            art.ultimoPrecio = l.precio;
            if (!art.serie) continue;
            for (int k = 0; k < static_cast<int>(l.cantidad); ++k) {
                Unidad un;
                un.articulo = l.articulo;
                un.almacen = alb.almacen;
                un.lineaCompra = li;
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
    std::vector<int> nuevoIndice(p.lineasCompra.size());
    for (size_t i = 0; i < p.lineasCompra.size(); ++i)
        nuevoIndice[i] = p.lineasCompra[i].id - 1;
    for (size_t i = 0; i < p.lineasCompra.size(); ++i)
        ordenadas[static_cast<size_t>(nuevoIndice[i])] = std::move(p.lineasCompra[i]);
    p.lineasCompra = std::move(ordenadas);
    for (AlbaranCompra &alb : p.albaranesCompra)
        for (int &li : alb.lineas)
            li = nuevoIndice[static_cast<size_t>(li)];
    for (Unidad &un : p.unidades)
        un.lineaCompra = nuevoIndice[static_cast<size_t>(un.lineaCompra)];
}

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
    std::vector<int> lineasPorAlmacen[2];
    for (size_t i = 0; i < orden.size();) {
        const Unidad &primera = p.unidades[static_cast<size_t>(orden[i])];
        LineaVenta l;
        l.articulo = primera.articulo;
        const int n = a.probable(0.7) ? 1 : a.entre(2, 3);
        QDate minima;
        for (int k = 0; k < n && i < orden.size(); ++k, ++i) {
            const Unidad &un = p.unidades[static_cast<size_t>(orden[i])];
            if (un.almacen != primera.almacen || un.articulo != primera.articulo) break;
            l.unidades.push_back(orden[i]);
            const QDate compra =
                p.albaranesCompra[static_cast<size_t>(un.albaranCompra)].fecha.date();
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
            alb.cliente = clientes.empty() ? 3 : a.de(clientes);
            alb.usuario = a.entre(3, 5);
            const int n = a.probable(0.6) ? 1 : a.entre(2, 3);
            QDate minima;
            for (int k = 0; k < n && i < lineas.size(); ++k, ++i) {
                alb.lineas.push_back(lineas[i]);
                const QDate f = p.lineasVenta[static_cast<size_t>(lineas[i])].fechaMinima;
                if (!minima.isValid() || f > minima) minima = f;
            }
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
        minima = std::min(minima.addDays(1), ultimoDia);
        t.fecha = diaLaborable(a, minima, std::min(ultimoDia, minima.addDays(30)), 8, 18);
        if (t.fecha.date() < minima) t.fecha = momento(minima, 9, 0);
        for (int ui : unidades) {
            p.unidades[static_cast<size_t>(ui)].traspaso = static_cast<int>(p.traspasos.size());
            p.unidades[static_cast<size_t>(ui)].almacen = t.destino;
        }
        t.unidades = std::move(unidades);
        p.traspasos.push_back(std::move(t));
    }
}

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
    std::stable_sort(orden.begin(), orden.end(), [&](int x, int y) {
        return p.movimientos[static_cast<size_t>(x)].fecha <
               p.movimientos[static_cast<size_t>(y)].fecha;
    });
    for (size_t i = 0; i < orden.size(); ++i)
        p.movimientos[static_cast<size_t>(orden[i])].id = static_cast<int>(i + 1);

    for (const Movimiento &m : p.movimientos) {
        const bool entrada = m.tipo == 1 || m.tipo == 7;
        p.stock[{m.articulo, m.almacen}] += entrada ? m.cantidad : -m.cantidad;
    }
}

// ---------------------------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------------------------

// Commits every few thousand rows: the whole build is one operation that is removed if it
// fails, so the units of work only keep the transaction's undo log short.
class Lote
{
public:
    explicit Lote(Transaccion &t) : m_transaccion(t) { m_unidad.emplace(t); }
    void fila()
    {
        if (++m_filas % 20000 == 0) {
            m_unidad->confirmar();
            m_unidad.reset();
            m_unidad.emplace(m_transaccion);
        }
    }
    void terminar()
    {
        m_unidad->confirmar();
        m_unidad.reset();
    }

private:
    Transaccion &m_transaccion;
    std::optional<UnidadDeTrabajo> m_unidad;
    qint64 m_filas = 0;
};

class Insercion
{
public:
    Insercion(Transaccion &t, Lote &lote, ResultadoDemo &resultado, const QString &tabla,
              std::initializer_list<const char *> columnas)
        : m_sentencia(t), m_lote(lote), m_resultado(resultado), m_tabla(tabla)
    {
        QStringList marcas;
        for (const char *c : columnas) {
            // "*COLUMNA": a text blob sent as text, so the engine makes the blob (three calls
            // less per row, which over the network is most of the time of a row).
            const bool blob = *c == '*';
            m_columnas.append(QString::fromLatin1(blob ? c + 1 : c));
            marcas.append(blob ? QStringLiteral("CAST(:%1 AS VARCHAR(1000))").arg(m_columnas.last())
                               : QLatin1Char(':') + m_columnas.last());
        }
        m_sentencia.preparar(QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") +
                             m_columnas.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                             marcas.join(QStringLiteral(", ")) + QLatin1Char(')'));
    }
    ~Insercion()
    {
        if (m_filas) m_resultado.filasPorTabla.append({m_tabla, m_filas});
        m_resultado.filas += m_filas;
    }
    void operator()(std::initializer_list<QVariant> valores)
    {
        if (static_cast<int>(valores.size()) != m_columnas.size())
            throw ErrorDataSet(QStringLiteral("%1: %2 valores para %3 columnas.")
                                   .arg(m_tabla)
                                   .arg(valores.size())
                                   .arg(m_columnas.size()));
        int i = 0;
        for (const QVariant &v : valores)
            m_sentencia.fijar(m_columnas[i++], v);
        m_sentencia.ejecutar();
        ++m_filas;
        m_lote.fila();
    }

private:
    Sentencia m_sentencia;
    Lote &m_lote;
    ResultadoDemo &m_resultado;
    QString m_tabla;
    QStringList m_columnas;
    qint64 m_filas = 0;
};

QVariant nulo()
{
    return QVariant();
}
QVariant texto(const QString &s)
{
    return s.isEmpty() ? QVariant() : QVariant(s);
}
QVariant enlace(int n)
{
    return n > 0 ? QVariant(n) : QVariant();
}

class Escritor
{
public:
    Escritor(Transaccion &t, Plan &p, ResultadoDemo &r,
             std::function<void(const QString &)> informar, std::function<void()> comprobar)
        : m_t(t), m_p(p), m_r(r), m_lote(t), m_informar(std::move(informar)),
          m_comprobar(std::move(comprobar))
    {
    }

    void escribirTodo()
    {
        referencias();
        clientes();
        proveedores();
        articulos();
        compras();
        ventas();
        movimientos();
        numerosSerie();
        plantillas();
        m_lote.terminar();
    }

private:
    // "Clientes: 5000/50000" every tenth of the table (at least every thousand rows).
    class Avance
    {
    public:
        Avance(Escritor &e, const QString &que, qint64 total)
            : m_e(e), m_que(que), m_total(total), m_paso(std::max<qint64>(1000, total / 10))
        {
            m_e.m_comprobar();
        }
        void operator++()
        {
            ++m_hecho;
            if (m_hecho % 250 == 0) m_e.m_comprobar();
            if (m_hecho % m_paso == 0 && m_hecho != m_total) informar();
        }
        ~Avance()
        {
            if (std::uncaught_exceptions() == m_excepciones) // not while a failure unwinds
                informar();
        }

    private:
        void informar()
        {
            m_e.m_informar(QStringLiteral("%1: %2/%3").arg(m_que).arg(m_hecho).arg(m_total));
        }
        Escritor &m_e;
        QString m_que;
        qint64 m_total;
        qint64 m_paso;
        qint64 m_hecho = 0;
        int m_excepciones = std::uncaught_exceptions();
    };

    QDateTime alta() const { return momento(m_p.inicio.addDays(-400), 9, 0); }
    QDateTime ahora() const { return momento(m_p.referencia, 8, 0); }

    void referencias()
    {
        m_comprobar();
        auto ins = [&](const char *tabla, std::initializer_list<const char *> columnas) {
            return std::make_unique<Insercion>(m_t, m_lote, m_r, QString::fromLatin1(tabla),
                                               columnas);
        };
        {
            auto monedas =
                ins("MONEDAS", {"IDMONEDAS", "CODIGO", "NOMBRE", "SIMBOLO", "DECIMALESVISUALIZAR",
                                "EURO", "PESETA", "ZONAEURO", "FECHAALTA", "USUARIOALTA"});
            // The database's character set has no euro sign: the symbol of the euro is its code.
            (*monedas)({1, QStringLiteral("EUR"), QStringLiteral("Euro"), QStringLiteral("EUR"), 2,
                        1, 0, 1, alta(), 1});
            (*monedas)({2, QStringLiteral("USD"), u("Dólar estadounidense"), QStringLiteral("$"), 2,
                        0, 0, 0, alta(), 1});
            (*monedas)({3, QStringLiteral("GBP"), QStringLiteral("Libra esterlina"), u("£"), 2, 0,
                        0, 0, alta(), 1});
            auto cambios =
                ins("CAMBIODIVISAS", {"MONEDAINICIO", "MONEDAFIN", "CAMBIOVENTAS", "CAMBIOCOMPRAS",
                                      "ULTIMAFECHACAMBIO", "FECHAALTA", "USUARIOALTA"});
            const QDateTime f = momento(m_p.referencia.addDays(-1), 18, 0);
            (*cambios)({1, 2, 1.0850, 1.0790, f, alta(), 1});
            (*cambios)({2, 1, 0.9217, 0.9268, f, alta(), 1});
            (*cambios)({1, 3, 0.8420, 0.8380, f, alta(), 1});
            (*cambios)({3, 1, 1.1876, 1.1933, f, alta(), 1});
        }
        {
            auto grupo =
                ins("GRUPOSEMPRESAS",
                    {"IDGRUPOSEMPRESAS", "CODIGO", "NOMBRE", "FECHAALTAGRUPO", "OBSERVACIONES",
                     "MONEDABASE", "FECHASTOCKINICIAL", "CLAVE_SN", "FECHAALTA", "USUARIOALTA"});
            (*grupo)({ConstructorDemo::kIdGrupo, QStringLiteral("GLT"),
                      u("Grupo Levante Tecnología"), momento(QDate(2015, 1, 2), 9, 0),
                      u("Grupo de empresas de la base de demostración."),
                      ConstructorDemo::kIdMonedaEuro, momento(m_p.inicio, 0, 0), 0, alta(), 1});
            auto empresas = ins("EMPRESAS", {"IDEMPRESAS",
                                             "CODIGO",
                                             "NOMBRE",
                                             "RAZONSOCIAL",
                                             "NIF",
                                             "DIRECCION",
                                             "LOCALIDAD",
                                             "PROVINCIA",
                                             "PAIS",
                                             "CODIGOPOSTAL",
                                             "TELEFONO1",
                                             "TELEFONO2",
                                             "FAX",
                                             "EMAIL1",
                                             "EMAIL2",
                                             "GRUPOEMPRESAS",
                                             "MONEDABASE",
                                             "NUMEROSSERIE",
                                             "APLICARDTOPPSOBREIVA",
                                             "APLICARFINCSOBREIVA",
                                             "IVAPORTES",
                                             "DOBLESTOCK",
                                             "OBSERVACIONES",
                                             "FECHAALTA",
                                             "USUARIOALTA"});
            (*empresas)({ConstructorDemo::kIdEmpresaDemo,
                         QStringLiteral("LEV"),
                         ConstructorDemo::nombreEmpresaDemo(),
                         u("Levante Informática y Servicios SL"),
                         QStringLiteral("B46123457"),
                         u("Avenida del Puerto, 214"),
                         QStringLiteral("Valencia"),
                         QStringLiteral("Valencia"),
                         u("España"),
                         QStringLiteral("46023"),
                         QStringLiteral("963512340"),
                         QStringLiteral("963512341"),
                         QStringLiteral("963512349"),
                         QStringLiteral("sat@levante-informatica.example"),
                         QStringLiteral("administracion@levante-informatica.example"),
                         ConstructorDemo::kIdGrupo,
                         ConstructorDemo::kIdMonedaEuro,
                         1,
                         0,
                         0,
                         1,
                         0,
                         u("Empresa de la base de demostración del módulo RMA."),
                         alta(),
                         1});
            (*empresas)({ConstructorDemo::kIdEmpresaDelegacion,
                         QStringLiteral("STI"),
                         u("Servicios Técnicos Ibéricos"),
                         u("Servicios Técnicos Ibéricos SA"),
                         QStringLiteral("A08765431"),
                         u("Carrer de Pujades, 77"),
                         QStringLiteral("Barcelona"),
                         QStringLiteral("Barcelona"),
                         u("España"),
                         QStringLiteral("08018"),
                         QStringLiteral("933004500"),
                         QStringLiteral("933004501"),
                         QStringLiteral("933004509"),
                         QStringLiteral("sat@sti-iberica.example"),
                         QStringLiteral("admin@sti-iberica.example"),
                         ConstructorDemo::kIdGrupo,
                         ConstructorDemo::kIdMonedaEuro,
                         1,
                         0,
                         0,
                         1,
                         0,
                         u("Delegación de Barcelona del grupo."),
                         alta(),
                         1});
            auto usuarios = ins("USUARIOS", {"IDUSUARIOS", "USUARIO", "VISIBLE", "GRUPOUSUARIOS",
                                             "FECHAALTA", "USUARIOALTA"});
            (*usuarios)(
                {ConstructorDemo::kIdUsuarioSysdba, QStringLiteral("SYSDBA"), 0, 1, alta(), 1});
            (*usuarios)(
                {ConstructorDemo::kIdUsuarioDemo, ConstructorDemo::usuarioDemo(), 1, 1, alta(), 1});
            (*usuarios)({3, QStringLiteral("ANA"), 1, 2, alta(), 1});
            (*usuarios)({4, QStringLiteral("JAVIER"), 1, 2, alta(), 1});
            (*usuarios)({5, QStringLiteral("LUCIA"), 1, 2, alta(), 1});
        }
        {
            auto iva = ins("TABLAIVA", {"IDTABLAIVA", "CODIGO", "NOMBRE", "PORCENTAJEIVA",
                                        "PORCENTAJERECARGO"});
            (*iva)({1, QStringLiteral("G"), QStringLiteral("General"), 21.0, 5.2});
            (*iva)({2, QStringLiteral("R"), QStringLiteral("Reducido"), 10.0, 1.4});
            (*iva)({3, QStringLiteral("S"), QStringLiteral("Superreducido"), 4.0, 0.5});
            (*iva)({4, QStringLiteral("E"), QStringLiteral("Exento"), 0.0, 0.0});
        }
        codigos();
        {
            auto almacenes =
                ins("ALMACENES", {"IDALMACENES", "CODIGO", "NOMBRE", "GRUPOEMPRESAS", "DIRECCION",
                                  "LOCALIDAD", "PROVINCIA", "CODIGOPOSTAL", "PAIS", "NIF",
                                  "TELEFONO1", "EMAIL1", "RESPONSABLE", "CAPACIDAD",
                                  "STOCKDISPONIBLE", "OBSERVACIONES", "FECHAALTA", "USUARIOALTA"});
            struct A
            {
                int id;
                const char *codigo, *direccion, *localidad, *provincia, *cp, *nif, *telefono,
                    *email, *responsable, *notas;
                int disponible;
            };
            const A lista[] = {
                {ConstructorDemo::kIdAlmacenCentral, "CEN", "Avenida del Puerto, 214", "Valencia",
                 "Valencia", "46023", "B46123457", "963512345",
                 "almacen@levante-informatica.example", "Joaquín Peña",
                 "Almacén principal de venta.", 1},
                {ConstructorDemo::kIdAlmacenSat, "SAT", "Calle de la Industria, 12", "Paterna",
                 "Valencia", "46980", "B46123457", "961343210", "sat@levante-informatica.example",
                 "Carlos Martínez", "Servicio técnico: recepción y reparación de RMAs y repuestos.",
                 1},
                {ConstructorDemo::kIdAlmacenAveriados, "AVE", "Calle de la Industria, 12",
                 "Paterna", "Valencia", "46980", "B46123457", "961343211",
                 "sat@levante-informatica.example", "Carlos Martínez",
                 "Producto averiado pendiente de envío al proveedor o de destrucción.", 0},
                {ConstructorDemo::kIdAlmacenDelegacion, "BCN", "Carrer de Pujades, 77", "Barcelona",
                 "Barcelona", "08018", "A08765431", "933004510", "almacen@sti-iberica.example",
                 "Jordi Puig", "Almacén de la delegación de Barcelona.", 1},
            };
            for (const A &x : lista)
                (*almacenes)({x.id, QString::fromLatin1(x.codigo), nombreAlmacen(x.id),
                              ConstructorDemo::kIdGrupo, u(x.direccion), u(x.localidad),
                              u(x.provincia), QString::fromLatin1(x.cp), u("España"),
                              QString::fromLatin1(x.nif), QString::fromLatin1(x.telefono),
                              QString::fromLatin1(x.email), u(x.responsable), 5000.0, x.disponible,
                              u(x.notas), alta(), 1});
        }
        series();
        {
            auto agencias = ins("AGENCIASTRANSPORTE", {"IDAGENCIASTRANSPORTE",
                                                       "CODIGO",
                                                       "NOMBRE",
                                                       "RAZONSOCIAL",
                                                       "DIRECCION",
                                                       "LOCALIDAD",
                                                       "PROVINCIA",
                                                       "CODIGOPOSTAL",
                                                       "PAIS",
                                                       "NIF",
                                                       "TELEFONO1",
                                                       "EMAIL1",
                                                       "PERSONACONTACTO",
                                                       "CLIENTEAGENCIA",
                                                       "FORMAENVIO",
                                                       "GRUPOEMPRESAS",
                                                       "INTERVALOKG",
                                                       "KGSUPERADOS",
                                                       "PORCENTAJEINCREMENTOPORTES",
                                                       "PRECIOKGR",
                                                       "TRACKING",
                                                       "SEGURO_MINIMO",
                                                       "SEGURO_PORCENTAJEPORDEFECTO",
                                                       "FECHAALTA",
                                                       "USUARIOALTA"});
            auto contactos =
                ins("PERSONASCONTACTO", {"IDPERSONASCONTACTO", "NOMBRE", "CARGO", "EXTENSION",
                                         "EMAIL1", "TELEFONOMOVIL", "AGENCIATRANSPORTE",
                                         "PRINCIPAL", "GRUPOEMPRESAS", "FECHAALTA", "USUARIOALTA"});
            Aleatorio a(m_p.semilla, FlujoProveedores, 999999);
            for (int i = 0; i < kNumAgencias; ++i) {
                const Agencia &ag = kAgencias[i];
                const QString nombre = u(ag.nombre);
                const QString correo = QStringLiteral("clientes@") + dominio(nombre);
                const QString persona = u(a.de(kNombres)) + QLatin1Char(' ') + u(a.de(kApellidos));
                (*agencias)({i + 1,
                             QString::fromLatin1(ag.codigo),
                             nombre,
                             cortar(nombre + QStringLiteral(" SL"), 35),
                             direccionCalle(a),
                             QStringLiteral("Valencia"),
                             QStringLiteral("Valencia"),
                             ceros(46001 + a.entre(0, 24), 5),
                             u("España"),
                             cifSociedad(a, QLatin1Char('B')),
                             telefono(a, "96"),
                             correo,
                             cortar(persona, 35),
                             QStringLiteral("CLI-") + ceros(a.entre(1000, 9999), 4),
                             u(ag.formaEnvio),
                             ConstructorDemo::kIdGrupo,
                             ag.intervaloKg,
                             ag.minimoKg,
                             ag.incremento,
                             ag.precioKg,
                             ag.precioKg > 0 ? 0.5 : 0.0,
                             ag.precioKg > 0 ? 3.0 : 0.0,
                             ag.precioKg > 0 ? 1.5 : 0.0,
                             alta(),
                             1});
                (*contactos)({++m_idContacto, cortar(persona, 35),
                              QStringLiteral("Atención al cliente"), telefono(a, "96"), correo,
                              movil(a), i + 1, 1, ConstructorDemo::kIdGrupo, alta(), 1});
            }
        }
        {
            auto asuntos =
                ins("ASUNTOS", {"IDASUNTOS", "CODIGO", "NOMBRE", "EMPRESA", "FECHAAPERTURA",
                                "OBSERVACIONES", "FECHAALTA", "USUARIOALTA"});
            const char *const lista[][2] = {
                {"GAR", "Garantía"},
                {"REP", "Reparación fuera de garantía"},
                {"DOA", "Avería de origen (DOA)"},
                {"DEV", "Devolución comercial"},
                {"ERR", "Error en el envío"},
            };
            int n = 0;
            for (int empresa : kEmpresas)
                for (const auto &x : lista)
                    (*asuntos)({++n, QString::fromLatin1(x[0]), u(x[1]), empresa,
                                momento(QDate(2015, 1, 2), 9, 0), nulo(), alta(), 1});
        }
        {
            auto agentes =
                ins("AGENTESVENTA", {"IDAGENTESVENTA", "EMPRESA", "CODIGO", "NOMBRE", "EMAIL1"});
            const char *const tecnicos[] = {"Carlos Martínez Ruiz", "Elena Sánchez Gómez",
                                            "Miguel Ángel Torres",  "Raquel Navarro Pérez",
                                            "Jordi Puig Ferrer",    "Marta Soler Vidal"};
            for (int i = 0; i < 6; ++i) {
                const int empresa = i < 4 ? 1 : 2;
                const QString nombre = u(tecnicos[i]);
                (*agentes)({i + 1, empresa,
                            QStringLiteral("T%1").arg(i + 1, 2, 10, QLatin1Char('0')), nombre,
                            paraCorreo(nombre.section(QLatin1Char(' '), 0, 1)) + QLatin1Char('@') +
                                (empresa == 1 ? QStringLiteral("levante-informatica.example")
                                              : QStringLiteral("sti-iberica.example"))});
            }
            auto compras = ins("AGENTESCOMPRA", {"IDAGENTESCOMPRA", "EMPRESA", "CODIGO", "NOMBRE"});
            (*compras)({1, 1, QStringLiteral("C01"), QStringLiteral("Pilar Romero Gil")});
            (*compras)({2, 1, QStringLiteral("C02"), u("Andrés Gil Moreno")});
            (*compras)({3, 2, QStringLiteral("C01"), u("Núria Costa Vidal")});
        }
        {
            auto averias = ins("AVERIASLOCALIZACIONES",
                               {"IDAVERIASLOCALIZACIONES", "CODIGO", "NOMBRE", "TIPO",
                                "OBSERVACIONES", "GRUPOEMPRESAS", "FECHAALTA", "USUARIOALTA"});
            const char *const lista[][3] = {
                {"A", "NOEN", "No enciende"},
                {"A", "PANT", "Pantalla rota o con píxeles muertos"},
                {"A", "BATE", "La batería no carga"},
                {"A", "RUID", "Ruido anómalo en el ventilador"},
                {"A", "TECL", "Teclado defectuoso"},
                {"A", "DISC", "Disco con sectores dañados"},
                {"A", "WIFI", "Sin conexión inalámbrica"},
                {"A", "CALO", "Se sobrecalienta"},
                {"A", "REIN", "Se reinicia solo"},
                {"A", "PAPE", "Atasco de papel"},
                {"A", "CARG", "Conector de carga dañado"},
                {"A", "GOLP", "Golpe en el transporte"},
                {"A", "SFAL", "Sin fallo aparente"},
                {"L", "EA1", "Estantería A, balda 1"},
                {"L", "EA2", "Estantería A, balda 2"},
                {"L", "EB1", "Estantería B, balda 1"},
                {"L", "EB2", "Estantería B, balda 2"},
                {"L", "BANC", "Banco de pruebas"},
                {"L", "CUAR", "Cuarentena"},
                {"L", "ESPR", "Pendiente de repuesto"},
                {"L", "SALI", "Zona de salida"},
            };
            int n = 0;
            for (const auto &x : lista)
                (*averias)({++n, QString::fromLatin1(x[1]), u(x[2]), QString::fromLatin1(x[0]),
                            nulo(), ConstructorDemo::kIdGrupo, alta(), 1});
        }
    }

    void codigos()
    {
        struct Tabla
        {
            const char *tabla;
            const char *clave;
            std::vector<std::pair<const char *, const char *>> filas;
        };
        const Tabla tablas[] = {
            {"FORMASPAGO",
             "IDFORMASPAGO",
             {{"CONT", "Contado"},
              {"T30", "Transferencia a 30 días"},
              {"R60", "Recibo a 60 días"},
              {"TARJ", "Tarjeta"}}},
            {"CARTERAS", "IDCARTERAS", {{"GEN", "Cartera general"}}},
            {"ZONAS",
             "IDZONAS",
             {{"LEV", "Levante"},
              {"CAT", "Cataluña"},
              {"CEN", "Centro"},
              {"NOR", "Norte"},
              {"SUR", "Andalucía"},
              {"BAL", "Illes Balears"},
              {"ARA", "Aragón"}}},
            {"RUTAS",
             "IDRUTAS",
             {{"R01", "Ruta Valencia ciudad"},
              {"R02", "Ruta Valencia provincia"},
              {"R03", "Ruta Castellón"},
              {"R04", "Ruta Alicante y Murcia"},
              {"R05", "Ruta Barcelona"}}},
            {"TARIFAS",
             "IDTARIFAS",
             {{"PVP", "Precio de venta al público"},
              {"DIST", "Distribuidor"},
              {"MAY", "Mayorista"}}},
            {"BANCOS",
             "IDBANCOS",
             {{"BTUR", "Banco del Turia"},
              {"CMED", "Caja Mediterránea"},
              {"BIBE", "Banca Ibérica"}}},
            {"GRUPOSCLIENTES",
             "IDGRUPOSCLIENTES",
             {{"TIEN", "Tiendas de informática"},
              {"EMPR", "Empresas"},
              {"PART", "Particulares"},
              {"ADMI", "Administración pública"},
              {"INST", "Instaladores"}}},
            {"TIPOSCLIENTES",
             "IDTIPOSCLIENTES",
             {{"MAY", "Mayorista"}, {"MIN", "Minorista"}, {"FIN", "Cliente final"}}},
            {"REGIMENESIVA",
             "IDREGIMENESIVA",
             {{"GEN", "Régimen general"},
              {"REQ", "Recargo de equivalencia"},
              {"EXE", "Exento (intracomunitario)"}}},
            {"GAMAS", "IDGAMAS", {{"BAS", "Básica"}, {"MED", "Media"}, {"PRO", "Profesional"}}},
            {"CARACTERISTICASEMPRESA",
             "IDCARACTERISTICASEMPRESA",
             {{"HAB", "Cliente habitual"}, {"PREF", "Cliente preferente"}}},
        };
        for (const Tabla &t : tablas) {
            Insercion ins(m_t, m_lote, m_r, QString::fromLatin1(t.tabla),
                          {t.clave, "CODIGO", "NOMBRE", "GRUPOEMPRESAS"});
            int n = 0;
            for (const auto &[codigo, nombre] : t.filas)
                ins({++n, QString::fromLatin1(codigo), u(nombre), ConstructorDemo::kIdGrupo});
        }
        {
            Insercion marcas(m_t, m_lote, m_r, QStringLiteral("MARCAS"),
                             {"IDMARCAS", "CODIGO", "NOMBRE", "GRUPOEMPRESAS"});
            Insercion fabricantes(m_t, m_lote, m_r, QStringLiteral("FABRICANTES"),
                                  {"IDFABRICANTES", "CODIGO", "NOMBRE", "GRUPOEMPRESAS"});
            for (int i = 0; i < kNumMarcas; ++i) {
                marcas({i + 1, QString::fromLatin1(kMarcas[i].codigo), u(kMarcas[i].nombre),
                        ConstructorDemo::kIdGrupo});
                fabricantes({i + 1, QString::fromLatin1(kMarcas[i].codigo),
                             u(kMarcas[i].nombre) + QStringLiteral(" Technologies"),
                             ConstructorDemo::kIdGrupo});
            }
            Insercion fam(m_t, m_lote, m_r, QStringLiteral("FAMILIASARTICULOS"),
                          {"IDFAMILIASARTICULOS", "CODIGO", "NOMBRE", "GRUPOEMPRESAS"});
            int n = 0;
            for (const Familia &f : familias())
                fam({++n, QString::fromLatin1(f.codigo), u(f.nombre), ConstructorDemo::kIdGrupo});
        }
        {
            Insercion paises(m_t, m_lote, m_r, QStringLiteral("PAISES"),
                             {"IDPAISES", "CODIGO", "CODIGO3", "NOMBRE"});
            const char *const lista[][3] = {{"ES", "ESP", "España"},     {"PT", "PRT", "Portugal"},
                                            {"FR", "FRA", "Francia"},    {"AD", "AND", "Andorra"},
                                            {"IT", "ITA", "Italia"},     {"DE", "DEU", "Alemania"},
                                            {"GB", "GBR", "Reino Unido"}};
            int n = 0;
            for (const auto &x : lista)
                paises({++n, QString::fromLatin1(x[0]), QString::fromLatin1(x[1]), u(x[2])});
        }
    }

    void series()
    {
        Insercion s(m_t, m_lote, m_r, QStringLiteral("SERIESDOCUMENTOS"),
                    {"IDSERIESDOCUMENTOS",
                     "EMPRESA",
                     "CODIGO",
                     "NOMBRE",
                     "DOCUMENTOINTERNO",
                     "ALBARANVENTASN",
                     "ALBARANVENTA",
                     "ALBARANCOMPRASN",
                     "ALBARANCOMPRA",
                     "PEDIDOVENTASN",
                     "PEDIDOVENTA",
                     "PEDIDOCOMPRASN",
                     "PEDIDOCOMPRA",
                     "PRESUPUESTOVENTASN",
                     "PRESUPUESTOVENTA",
                     "ENTRADAALMACENSN",
                     "ENTRADAALMACEN",
                     "SALIDAALMACENSN",
                     "SALIDAALMACEN",
                     "RMACLIENTE",
                     "RMAPROVEEDOR",
                     "SERIEFACTURAOFICIAL",
                     "SERIEFACTURACOMPRAOFICIAL",
                     "FECHAALTA",
                     "USUARIOALTA"});
        for (int empresa : kEmpresas) {
            const int base = empresa == ConstructorDemo::kIdEmpresaDemo ? 0 : 5;
            const int general = serieGeneral(empresa);
            const QVariant fv = serieFacturasVenta(empresa);
            const QVariant fc = serieFacturasCompra(empresa);
            const QVariant ventas = m_p.ultimoAlbaranVenta.value(general, 0);
            const QVariant compras = m_p.ultimoAlbaranCompra.value(general, 0);
            // General series: numbers the suite's documents; no RMA counters.
            s({general,
               empresa,
               QStringLiteral("A"),
               QStringLiteral("Serie general"),
               0,
               1,
               ventas,
               1,
               compras,
               1,
               0,
               1,
               0,
               1,
               0,
               1,
               0,
               1,
               0,
               nulo(),
               nulo(),
               fv,
               fc,
               alta(),
               1});
            s({base + 2,
               empresa,
               QStringLiteral("RMA"),
               QStringLiteral("RMA de clientes"),
               1,
               0,
               nulo(),
               0,
               nulo(),
               0,
               nulo(),
               0,
               nulo(),
               0,
               nulo(),
               0,
               nulo(),
               0,
               nulo(),
               0,
               nulo(),
               fv,
               fc,
               alta(),
               1});
            s({base + 3,
               empresa,
               QStringLiteral("RMP"),
               QStringLiteral("RMA a proveedores"),
               1,
               0,
               nulo(),
               0,
               nulo(),
               0,
               nulo(),
               0,
               nulo(),
               0,
               nulo(),
               0,
               nulo(),
               0,
               nulo(),
               nulo(),
               0,
               fv,
               fc,
               alta(),
               1});
            // Credit notes of solved RMAs are sales delivery notes of their own series.
            s({base + 4,
               empresa,
               QStringLiteral("ABO"),
               QStringLiteral("Abonos de RMA"),
               0,
               1,
               0,
               0,
               nulo(),
               0,
               nulo(),
               0,
               nulo(),
               0,
               nulo(),
               0,
               nulo(),
               0,
               nulo(),
               nulo(),
               nulo(),
               fv,
               fc,
               alta(),
               1});
            s({base + 5,
               empresa,
               QStringLiteral("WEB"),
               QStringLiteral("RMA de la tienda web"),
               1,
               0,
               nulo(),
               0,
               nulo(),
               0,
               nulo(),
               0,
               nulo(),
               0,
               nulo(),
               0,
               nulo(),
               0,
               nulo(),
               0,
               nulo(),
               fv,
               fc,
               alta(),
               1});
        }
        Insercion f(m_t, m_lote, m_r, QStringLiteral("SERIESFACTURAS"),
                    {"IDSERIESFACTURAS", "EMPRESA", "CODIGO", "NOMBRE", "FACTURAVENTA",
                     "FACTURACOMPRA", "FECHAALTA"});
        for (int empresa : kEmpresas) {
            const int fv = serieFacturasVenta(empresa);
            const int fc = serieFacturasCompra(empresa);
            f({fv, empresa, QStringLiteral("FV"), QStringLiteral("Facturas de venta"),
               m_p.ultimaFacturaVenta.value(fv, 0), nulo(), alta()});
            f({fc, empresa, QStringLiteral("FC"), QStringLiteral("Facturas de compra"), nulo(),
               m_p.ultimaFacturaCompra.value(fc, 0), alta()});
        }
    }

    void clientes()
    {
        Insercion cli(m_t, m_lote, m_r, QStringLiteral("CLIENTES"),
                      {"IDCLIENTES",
                       "CODIGO",
                       "NOMBRE",
                       "RAZONSOCIAL",
                       "DIRECCION",
                       "LOCALIDAD",
                       "PROVINCIA",
                       "CODIGOPOSTAL",
                       "PAIS",
                       "NIF",
                       "TELEFONO1",
                       "TELEFONO2",
                       "FAX",
                       "EMAIL1",
                       "PAGINAWEB",
                       "CUENTACONTABLE",
                       "GRUPOEMPRESAS",
                       "GRUPOCLIENTE",
                       "TIPOCLIENTE",
                       "ZONA",
                       "FORMAPAGO",
                       "CARTERA",
                       "TARIFA",
                       "REGIMENIVA",
                       "MONEDA",
                       "AGENTEVENTA",
                       "BANCO",
                       "FORMAENVIO",
                       "TRANSPORTEINCLUIDO",
                       "AGENCIATRANSPORTE",
                       "PRECIOSIVAINCLUIDOSN",
                       "APLICARDTOSOBREIVA",
                       "APLICARFINCSOBREIVA",
                       "BLOQUEADO_SN",
                       "ALBARANVALORADO",
                       "FACTURAPORALBARAN",
                       "COPIASFACTURA",
                       "DESCUENTO1",
                       "DESCUENTO2",
                       "FECHAALTACLIENTE",
                       "FECHAALTA",
                       "USUARIOALTA"});
        Insercion con(m_t, m_lote, m_r, QStringLiteral("PERSONASCONTACTO"),
                      {"IDPERSONASCONTACTO", "NOMBRE", "CARGO", "EXTENSION", "EMAIL1", "FAX",
                       "TELEFONOMOVIL", "CLIENTE", "PRINCIPAL", "GRUPOEMPRESAS", "FECHAALTA",
                       "USUARIOALTA"});
        Insercion dir(m_t, m_lote, m_r, QStringLiteral("DIRECCIONESENVIO"),
                      {"IDDIRECCIONESENVIO", "CLIENTE", "NOMBRE", "DIRECCION", "LOCALIDAD",
                       "CODIGOPOSTAL", "PROVINCIA", "PAIS", "TELEFONO1", "EMAIL1", "PRINCIPALSN"});
        Avance avance(*this, QStringLiteral("Clientes"), m_p.numClientes + 2);
        int idDireccion = 0;
        for (int idCliente = 1; idCliente <= m_p.numClientes + 2; ++idCliente) {
            const Tercero c = idCliente <= 2 ? clienteEmpresa(idCliente)
                                             : generarCliente(m_p.semilla, idCliente, m_p.inicio);
            const QDateTime fechaAlta = momento(c.alta, 10, 0);
            cli({c.id,
                 c.codigo,
                 c.nombre,
                 c.razonSocial,
                 c.direccion,
                 c.localidad,
                 c.provincia,
                 c.cp,
                 u("España"),
                 c.nif,
                 c.telefono1,
                 texto(c.telefono2),
                 texto(c.fax),
                 c.email,
                 texto(c.web),
                 QStringLiteral("430") + ceros(c.id, 7),
                 ConstructorDemo::kIdGrupo,
                 c.grupoCliente,
                 c.tipoCliente,
                 c.zona,
                 c.formaPago,
                 1,
                 c.tarifa,
                 c.regimenIva,
                 ConstructorDemo::kIdMonedaEuro,
                 c.agenteVenta,
                 c.banco,
                 cortar(nombreAgencia(c.agencia), 25),
                 0,
                 c.agencia,
                 0,
                 0,
                 0,
                 0,
                 1,
                 0,
                 1,
                 c.descuento,
                 0.0,
                 fechaAlta,
                 fechaAlta,
                 1});
            bool principal = true;
            for (const Contacto &k : c.contactos) {
                con({++m_idContacto, k.nombre, k.cargo, k.extension, texto(k.email), texto(k.fax),
                     texto(k.movil), c.id, principal ? 1 : 0, ConstructorDemo::kIdGrupo, fechaAlta,
                     1});
                principal = false;
            }
            principal = true;
            for (const DireccionEnvio &d : c.direcciones) {
                dir({++idDireccion, c.id, d.nombre, cortar(d.direccion, 128), d.localidad, d.cp,
                     d.provincia, u("España"), d.telefono, d.email, principal ? 1 : 0});
                principal = false;
            }
            ++avance;
        }
    }

    void proveedores()
    {
        Insercion pro(m_t, m_lote, m_r, QStringLiteral("PROVEEDORES"),
                      {"IDPROVEEDORES", "CODIGO", "NOMBRE", "RAZONSOCIAL", "DIRECCION", "LOCALIDAD",
                       "PROVINCIA", "CODIGOPOSTAL", "PAIS", "NIF", "TELEFONO1", "TELEFONO2", "FAX",
                       "EMAIL1", "REPRESENTANTENOMBRE", "REPRESENTANTETELEFONO1", "GRUPOEMPRESAS",
                       "FECHAALTA", "USUARIOALTA"});
        Insercion con(m_t, m_lote, m_r, QStringLiteral("PERSONASCONTACTO"),
                      {"IDPERSONASCONTACTO", "NOMBRE", "CARGO", "EXTENSION", "EMAIL1", "FAX",
                       "TELEFONOMOVIL", "PROVEEDOR", "PRINCIPAL", "GRUPOEMPRESAS", "FECHAALTA",
                       "USUARIOALTA"});
        Avance avance(*this, QStringLiteral("Proveedores"), m_p.numProveedores);
        for (int idProveedor = 1; idProveedor <= m_p.numProveedores; ++idProveedor) {
            const Tercero p = generarProveedor(m_p.semilla, idProveedor);
            const QDateTime fechaAlta = momento(p.alta, 10, 0);
            pro({p.id, p.codigo, p.nombre, p.razonSocial, p.direccion, p.localidad, p.provincia,
                 p.cp, u("España"), p.nif, p.telefono1, p.telefono2, p.fax, p.email,
                 p.contactos.front().nombre, p.contactos.front().movil, ConstructorDemo::kIdGrupo,
                 fechaAlta, 1});
            bool principal = true;
            for (const Contacto &k : p.contactos) {
                con({++m_idContacto, k.nombre, k.cargo, k.extension, k.email, k.fax, k.movil, p.id,
                     principal ? 1 : 0, ConstructorDemo::kIdGrupo, fechaAlta, 1});
                principal = false;
            }
            ++avance;
        }
    }

    void articulos()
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
                         "STOCKMINIMO1", "PENDIENTERECIBIR1", "PENDIENTESERVIR1",
                         "VALORSTOCKINICIAL", "VALORSTOCKACTUAL", "ESTANTERIA"});
        Aleatorio a(m_p.semilla, FlujoStock);
        Avance avance(*this, u("Artículos"), static_cast<qint64>(m_p.articulos.size()));
        int idAccesorio = 0;
        for (const Articulo &x : m_p.articulos) {
            const Familia &f = familias()[static_cast<size_t>(x.familia)];
            const double pmc =
                x.unidadesCompradas > 0 ? redondear2(x.sumaCompras / x.unidadesCompradas) : x.coste;
            const double puc = x.unidadesCompradas > 0 ? x.ultimoPrecio : x.coste;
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
            if (x.serie) {
                for (const Accesorio &ac : f.accesorios)
                    acc({++idAccesorio, x.id, QString::fromLatin1(ac.codigo), u(ac.nombre),
                         nulo()});
            }
            // Every article has its row in every warehouse: the RMA operations only update rows.
            for (int almacen : kAlmacenes) {
                const auto it = m_p.stock.find({x.id, almacen});
                const double actual = it == m_p.stock.end() ? 0.0 : it->second;
                const bool venta = almacen == ConstructorDemo::kIdAlmacenCentral ||
                                   almacen == ConstructorDemo::kIdAlmacenDelegacion;
                stock({x.id, almacen, actual, 0.0, 0.0, 0.0, 0.0, 0.0, venta ? 50.0 : 0.0,
                       venta ? 2.0 : 0.0, 0.0, 0.0, 0.0, redondear2(actual * pmc),
                       QStringLiteral("P%1-E%2")
                           .arg(a.entre(1, 20), 2, 10, QLatin1Char('0'))
                           .arg(a.entre(1, 6))});
            }
            ++avance;
        }
    }

    QString serialesDe(const std::vector<int> &unidades) const
    {
        QStringList s;
        for (int ui : unidades)
            s.append(m_p.unidades[static_cast<size_t>(ui)].numero);
        return s.join(QStringLiteral("\r\n"));
    }

    void compras()
    {
        Insercion cab(m_t, m_lote, m_r, QStringLiteral("ALBARANESCOMPRA"),
                      {"IDALBARANESCOMPRA", "EMPRESA", "SERIEDOCUMENTO", "NUMERO", "FECHAALBARAN",
                       "PROVEEDOR", "NOMBREPROVEEDOR", "ALMACEN", "FACTURACOMPRA", "FECHAALTA"});
        Insercion lin(m_t, m_lote, m_r, QStringLiteral("LINEASALBARANCOMPRA"),
                      {"IDLINEASALBARANCOMPRA", "ALBARANCOMPRA", "ARTICULO", "NOMBREARTICULO",
                       "PRECIO", "CANTIDADSTOCK1", "CANTIDADSTOCK2", "IMPORTELINEA",
                       "*NUMEROSDESERIE", "MOVIMIENTOALMACEN", "ALMACEN"});
        Insercion fac(m_t, m_lote, m_r, QStringLiteral("FACTURASCOMPRA"),
                      {"IDFACTURASCOMPRA", "EMPRESA", "SERIEFACTURA", "NUMERO", "FECHAALTAFACTURA",
                       "PROVEEDOR"});
        std::vector<QString> nombresProveedor(static_cast<size_t>(m_p.numProveedores + 1));
        for (int i = 1; i <= m_p.numProveedores; ++i)
            nombresProveedor[static_cast<size_t>(i)] = generarProveedor(m_p.semilla, i).nombre;
        Avance avance(*this, u("Albaranes de compra"),
                      static_cast<qint64>(m_p.albaranesCompra.size()));
        for (const AlbaranCompra &alb : m_p.albaranesCompra) {
            if (alb.factura)
                fac({alb.factura, alb.empresa, alb.serieFactura, alb.numeroFactura, alb.fecha,
                     alb.proveedor});
            cab({alb.id, alb.empresa, alb.serie, alb.numero, alb.fecha, alb.proveedor,
                 nombresProveedor[static_cast<size_t>(alb.proveedor)], alb.almacen,
                 enlace(alb.factura), alb.fecha});
            for (int li : alb.lineas) {
                const LineaCompra &l = m_p.lineasCompra[static_cast<size_t>(li)];
                const Articulo &art = m_p.articulos[static_cast<size_t>(l.articulo - 1)];
                lin({l.id, alb.id, l.articulo, art.nombre, l.precio, l.cantidad, 0.0,
                     redondear2(l.cantidad * l.precio),
                     l.unidades.empty() ? nulo() : QVariant(serialesDe(l.unidades)),
                     m_p.movimientos[static_cast<size_t>(l.movimiento)].id, alb.almacen});
            }
            ++avance;
        }
    }

    void ventas()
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
                       "NOMBRECLIENTE", "RAZONSOCIALCLIENTE", "DOMICILIOCLIENTE",
                       "LOCALIDADCLIENTE", "PROVINCIACLIENTE", "CODIGOPOSTALCLIENTE", "NIFCLIENTE",
                       "FECHAALTAFACTURA"});
        Insercion linFac(m_t, m_lote, m_r, QStringLiteral("LINEASFACTURAVENTA"),
                         {"IDLINEASFACTURAVENTA", "FACTURAVENTA", "ARTICULO", "NOMBREARTICULO",
                          "CANTIDADSTOCK1", "CANTIDADSTOCK2", "PRECIO", "IMPORTELINEA",
                          "*NUMEROSDESERIE"});
        Avance avance(*this, u("Albaranes de venta"),
                      static_cast<qint64>(m_p.albaranesVenta.size()));
        for (const AlbaranVenta &alb : m_p.albaranesVenta) {
            const Tercero c = generarCliente(m_p.semilla, alb.cliente, m_p.inicio);
            const ResumenCliente &rc = m_p.clientes[static_cast<size_t>(alb.cliente)];
            Importes total;
            std::vector<Importes> importes;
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
            total.bruto = redondear2(total.bruto);
            total.descuento = redondear2(total.descuento);
            total.base = redondear2(total.base);
            total.iva = redondear2(total.iva);
            total.recargo = redondear2(total.recargo);
            const QString domicilio = cortar(c.direccion, 50);
            if (alb.factura)
                fac({alb.factura, alb.empresa, alb.serieFactura, alb.numeroFactura, alb.cliente,
                     c.nombre, c.razonSocial, domicilio, c.localidad, c.provincia, c.cp, c.nif,
                     alb.fecha});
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
            int numeroLinea = 0;
            for (size_t k = 0; k < alb.lineas.size(); ++k) {
                const LineaVenta &l = m_p.lineasVenta[static_cast<size_t>(alb.lineas[k])];
                const Articulo &art = m_p.articulos[static_cast<size_t>(l.articulo - 1)];
                const Importes &i = importes[k];
                const QVariant seriales =
                    l.unidades.empty() ? nulo() : QVariant(serialesDe(l.unidades));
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
                if (alb.factura)
                    linFac({l.idFactura, alb.factura, l.articulo, art.nombre, l.cantidad, 0.0,
                            art.precioVenta, i.base, seriales});
            }
            ++avance;
        }
    }

    void movimientos()
    {
        Insercion mov(m_t, m_lote, m_r, QStringLiteral("MOVIMIENTOSALMACEN"),
                      {"IDMOVIMIENTOSALMACEN", "FECHAMOVIMIENTO", "DESCRIPCIONMOVIMIENTO",
                       "CANTIDADSTOCK1", "CANTIDADSTOCK2", "EMPRESA", "TIPOMOVIMIENTO", "ALMACEN",
                       "LOTE", "MOVIMIENTOORIGEN", "ARTICULO"});
        Avance avance(*this, QStringLiteral("Movimientos de almacén"),
                      static_cast<qint64>(m_p.movimientos.size()));
        for (const Movimiento &m : m_p.movimientos) {
            mov({m.id, m.fecha, m.descripcion, m.cantidad, 0.0, m.empresa, m.tipo, m.almacen,
                 nulo(),
                 m.origen >= 0 ? QVariant(m_p.movimientos[static_cast<size_t>(m.origen)].id)
                               : nulo(),
                 m.articulo});
            ++avance;
        }
    }

    void numerosSerie()
    {
        Insercion ns(m_t, m_lote, m_r, QStringLiteral("NUMEROSSERIE"),
                     {"IDNUMEROSSERIE",     "NUMEROSERIE",
                      "ARTICULO",           "ALMACEN",
                      "DISPONIBLE",         "IDCLIENTE",
                      "IDPROVEEDOR",        "FECHAGARANTIACOMPRA",
                      "FECHAGARANTIAVENTA", "LINEAALBARANCOMPRA",
                      "LINEAALBARANVENTA",  "SERIECOMPRA",
                      "SERIEVENTA",         "NUMEROCOMPRA",
                      "NUMEROVENTA",        "FECHACOMPRA",
                      "FECHAVENTA",         "PRECIOCOMPRA",
                      "PRECIOVENTA",        "FECHAALTA",
                      "USUARIOALTA",        "FECHAMODIFICACION",
                      "USUARIOMODIFICACION"});
        Insercion mns(m_t, m_lote, m_r, QStringLiteral("MOVIMIENTOSNUMEROSSERIE"),
                      {"NUMEROSERIE", "MOVIMIENTOALMACEN"});
        Avance avance(*this, u("Números de serie"), static_cast<qint64>(m_p.unidades.size()));
        for (const Unidad &un : m_p.unidades) {
            const Articulo &art = m_p.articulos[static_cast<size_t>(un.articulo - 1)];
            const AlbaranCompra &ac = m_p.albaranesCompra[static_cast<size_t>(un.albaranCompra)];
            const LineaCompra &lc = m_p.lineasCompra[static_cast<size_t>(un.lineaCompra)];
            const QDate compra = ac.fecha.date();
            const bool vendida = un.lineaVenta >= 0;
            QVariant cliente, garantiaVenta, lineaVenta, serieVenta, numeroVenta, fechaVenta,
                precioVenta, modificado, usuarioModificacion;
            if (vendida) {
                const AlbaranVenta &av = m_p.albaranesVenta[static_cast<size_t>(un.albaranVenta)];
                const LineaVenta &lv = m_p.lineasVenta[static_cast<size_t>(un.lineaVenta)];
                const ResumenCliente &rc = m_p.clientes[static_cast<size_t>(av.cliente)];
                cliente = av.cliente;
                garantiaVenta = momento(av.fecha.date().addMonths(art.mesesVenta), 0, 0);
                lineaVenta = lv.id;
                serieVenta = av.serie;
                numeroVenta = av.numero;
                fechaVenta = av.fecha;
                precioVenta = redondear2(art.precioVenta * (1.0 - rc.descuento / 100.0));
                modificado = av.fecha;
                usuarioModificacion = av.usuario;
            } else if (un.traspaso >= 0) {
                modificado = m_p.traspasos[static_cast<size_t>(un.traspaso)].fecha;
                usuarioModificacion = ac.usuario;
            }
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

    // Templates the module prints with, one of each kind per company. Their definitions are made
    // with the report designer; the demo leaves them empty.
    void plantillas()
    {
        Insercion form(m_t, m_lote, m_r, QStringLiteral("FORMULARIOS"),
                       {"IDFORMULARIOS", "NOMBRE", "FORMULARIO", "OBSERVACIONES", "GENERADOR",
                        "TIPOFORMULARIO", "EMPRESA", "FECHAALTA", "USUARIOALTA"});
        Insercion list(m_t, m_lote, m_r, QStringLiteral("LISTADOS"),
                       {"IDLISTADOS", "NOMBRE", "LISTADO", "OBSERVACIONES", "GENERADOR",
                        "TIPOLISTADO", "PRIVADO", "GRUPOEMPRESAS", "FECHAALTA", "USUARIOALTA"});
        const QString nota = u("Plantilla de ejemplo de la base de demostración, sin diseño.");
        int nf = 0;
        int nl = 0;
        for (int empresa : kEmpresas) {
            form({++nf, u("Carta de RMA a proveedor"), QByteArray(), nota, 1, 4500, empresa, alta(),
                  1});
            form({++nf, u("Hoja de RMA de cliente"), QByteArray(), nota, 1, 4700, empresa, alta(),
                  1});
            form({++nf, u("Justificante de recepción"), QByteArray(), nota, 1, 4700, empresa,
                  alta(), 1});
            list({++nl, u("Histórico de series (proveedores)"), QByteArray(), nota, 1, 4600, 0,
                  empresa, alta(), 1});
            list({++nl, u("Histórico de series (clientes)"), QByteArray(), nota, 1, 4650, 0,
                  empresa, alta(), 1});
            list({++nl, u("Entregas del SAT al almacén"), QByteArray(), nota, 1, 4651, 0, empresa,
                  alta(), 1});
            list({++nl, u("Historial de cambios de RMAs"), QByteArray(), nota, 1, 4652, 0, empresa,
                  alta(), 1});
        }
    }

    Transaccion &m_t;
    Plan &m_p;
    ResultadoDemo &m_r;
    Lote m_lote;
    std::function<void(const QString &)> m_informar;
    std::function<void()> m_comprobar;
    int m_idContacto = 0;
};

// Generators continue after the ids the demo gave by hand.
void ajustarGeneradores(Transaccion &t)
{
    const char *const pares[][3] = {
        {"GENIDCLIENTES", "CLIENTES", "IDCLIENTES"},
        {"GENIDPERSONASCONTACTO", "PERSONASCONTACTO", "IDPERSONASCONTACTO"},
        {"GENIDAGENCIASTRANSPORTE", "AGENCIASTRANSPORTE", "IDAGENCIASTRANSPORTE"},
        {"GENIDAVERIAS", "AVERIASLOCALIZACIONES", "IDAVERIASLOCALIZACIONES"},
        {"GENIDACCESORIOS", "ACCESORIOS", "IDACCESORIOS"},
        {"GENIDNUMEROSSERIE", "NUMEROSSERIE", "IDNUMEROSSERIE"},
        {"GENIDMOVIMIENTOSALMACEN", "MOVIMIENTOSALMACEN", "IDMOVIMIENTOSALMACEN"},
        {"GENIDFORMULARIOS", "FORMULARIOS", "IDFORMULARIOS"},
        {"GENIDLISTADOS", "LISTADOS", "IDLISTADOS"},
        {"GENIDALBARANESVENTA", "ALBARANESVENTA", "IDALBARANESVENTA"},
        {"GENIDLINEASALBARANVENTA", "LINEASALBARANVENTA", "IDLINEASALBARANVENTA"},
    };
    for (const auto &p : pares) {
        const QString gen = QString::fromLatin1(p[0]);
        const qint64 maximo = Sentencia::ejecutarUna(
                                  t, QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2")
                                         .arg(QString::fromLatin1(p[2]), QString::fromLatin1(p[1])))
                                  .value(0)
                                  .toLongLong();
        const qint64 actual =
            Sentencia::ejecutarUna(
                t, QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(gen))
                .value(0)
                .toLongLong();
        if (maximo > actual)
            Sentencia::ejecutarUna(
                t,
                QStringLiteral("SELECT GEN_ID(%1, CAST(:AVANCE AS INTEGER)) FROM RDB$DATABASE")
                    .arg(gen),
                {{QStringLiteral("AVANCE"), maximo - actual}});
    }
}

// The suite's users log in with their own names: everything of the schema is granted to all.
void concederPermisos(Transaccion &t)
{
    const struct
    {
        const char *consulta;
        const char *permiso;
    } objetos[] = {
        {"SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
         "ORDER BY 1",
         "GRANT ALL ON %1 TO PUBLIC"},
        {"SELECT TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = "
         "0 "
         "ORDER BY 1",
         "GRANT EXECUTE ON PROCEDURE %1 TO PUBLIC"},
        {"SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = "
         "0 "
         "ORDER BY 1",
         "GRANT USAGE ON GENERATOR %1 TO PUBLIC"},
        {"SELECT TRIM(RDB$EXCEPTION_NAME) FROM RDB$EXCEPTIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = "
         "0 "
         "ORDER BY 1",
         "GRANT USAGE ON EXCEPTION %1 TO PUBLIC"},
    };
    QStringList sentencias;
    for (const auto &o : objetos) {
        Sentencia s(t);
        s.preparar(QString::fromLatin1(o.consulta));
        s.abrir();
        while (s.siguiente())
            sentencias.append(QString::fromLatin1(o.permiso).arg(s.valor(0).toString()));
    }
    for (const QString &sql : sentencias) {
        Sentencia s(t);
        s.preparar(sql);
        s.ejecutar();
    }
    t.commitRetaining();
}

// ---------------------------------------------------------------------------------------------
// Database file handling
// ---------------------------------------------------------------------------------------------

bool esRemota(const QString &baseDatos)
{
    const int dosPuntos = baseDatos.indexOf(QLatin1Char(':'));
    return dosPuntos > 1 && !baseDatos.startsWith(QLatin1Char('/')) &&
           !baseDatos.startsWith(QLatin1Char('.'));
}

void eliminarBaseDatos(const ParametrosConexion &parametros, const QString &rutaLocal)
{
    try {
        Conexion c;
        c.conectar(parametros);
        c.eliminarBaseDatos();
    } catch (...) {
        // The file may be unreachable through the engine (the server went away): remove it by
        // hand below when it is on this machine.
    }
    if (!rutaLocal.isEmpty() && QFileInfo::exists(rutaLocal)) QFile::remove(rutaLocal);
}

void comprobarDestino(const QString &ruta)
{
    const QFileInfo fichero(ruta);
    if (fichero.exists() || fichero.isSymLink())
        throw ErrorDemo(u("Ya existe el fichero «%1»: no se sobrescribe.").arg(ruta));
    const QFileInfo carpeta(fichero.absolutePath());
    if (!carpeta.exists()) throw ErrorDemo(u("No existe la carpeta «%1».").arg(carpeta.filePath()));
    if (!carpeta.isDir()) throw ErrorDemo(u("«%1» no es una carpeta.").arg(carpeta.filePath()));
    // Permissions alone do not tell (a read-only file system, root): try it.
    QTemporaryFile prueba(carpeta.filePath() + QStringLiteral("/.crear_base_demo_XXXXXX"));
    if (!carpeta.isWritable() || !prueba.open())
        throw ErrorDemo(u("No se puede escribir en la carpeta «%1».").arg(carpeta.filePath()));
}

QString segundos(double s)
{
    return QString::number(s, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

qint64 ResultadoDemo::filasDe(const QString &tabla) const
{
    qint64 n = 0;
    for (const auto &[nombre, filas] : filasPorTabla)
        if (nombre.compare(tabla, Qt::CaseInsensitive) == 0) n += filas;
    return n;
}

QString ConstructorDemo::nombreEmpresaDemo()
{
    return u("Levante Informática");
}

ConstructorDemo::ConstructorDemo(const OpcionesDemo &opciones) : m_opciones(opciones) {}

ConstructorDemo::~ConstructorDemo() = default;

void ConstructorDemo::validar(const OpcionesDemo &opciones)
{
    if (opciones.escala < 1 || opciones.escala > kEscalaMaxima)
        throw ErrorDemo(u("La escala debe ser un número entero entre 1 y %1 (se pidió %2).")
                            .arg(kEscalaMaxima)
                            .arg(opciones.escala));
    if (opciones.fechaReferencia.isValid() && opciones.fechaReferencia.year() < 2000)
        throw ErrorDemo(u("La fecha de referencia debe ser posterior al año 2000."));
}

void ConstructorDemo::alProgreso(std::function<void(const QString &)> funcion)
{
    m_progreso = std::move(funcion);
}

void ConstructorDemo::cancelarCon(const std::atomic<bool> *bandera)
{
    m_cancelar = bandera;
}

void ConstructorDemo::alCompletar(std::function<void(const ParametrosConexion &)> funcion)
{
    m_completar = std::move(funcion);
}

void ConstructorDemo::informar(const QString &texto)
{
    if (m_progreso) m_progreso(texto);
}

void ConstructorDemo::comprobarCancelacion()
{
    if (m_cancelar && m_cancelar->load())
        throw ErrorDemo(u("Construcción cancelada: no queda ninguna base de datos a medias."));
}

ResultadoDemo ConstructorDemo::rellenar(Transaccion &transaccion)
{
    validar(m_opciones);
    QElapsedTimer reloj;
    reloj.start();
    Plan plan;
    plan.escala = m_opciones.escala;
    plan.semilla = m_opciones.semilla;
    plan.referencia =
        m_opciones.fechaReferencia.isValid() ? m_opciones.fechaReferencia : QDate::currentDate();
    plan.inicio = plan.referencia.addYears(-3);

    informar(
        u("Preparando los datos (escala %1, semilla %2)...").arg(plan.escala).arg(plan.semilla));
    planificarClientes(plan);
    comprobarCancelacion();
    planificarArticulos(plan);
    planificarCompras(plan);
    comprobarCancelacion();
    planificarVentas(plan);
    planificarTraspasos(plan);
    planificarMovimientos(plan);
    comprobarCancelacion();

    ResultadoDemo resultado;
    {
        Escritor escritor(
            transaccion, plan, resultado, [this](const QString &t) { informar(t); },
            [this] { comprobarCancelacion(); });
        escritor.escribirTodo();
    }
    ajustarGeneradores(transaccion);
    concederPermisos(transaccion);
    transaccion.commitRetaining();
    resultado.segundosRelleno = static_cast<double>(reloj.nsecsElapsed()) / 1e9;
    resultado.segundos = resultado.segundosRelleno;
    return resultado;
}

ResultadoDemo ConstructorDemo::crear(const ParametrosConexion &parametros, const QString &rutaLocal)
{
    validar(m_opciones);
    QElapsedTimer reloj;
    reloj.start();
    if (!rutaLocal.isEmpty()) comprobarDestino(rutaLocal);
    comprobarCancelacion();
    // Forced writes stay off while the database is filled (one flush per commit would make the
    // schema alone take seconds) and go on again at the end, so the result is as safe as any.
    ParametrosConexion rapida = parametros;
    rapida.escrituraForzada = false;
    try {
        Conexion nueva;
        nueva.crearBaseDatos(rapida);
    } catch (const ErrorBaseDatos &e) {
        throw ErrorDemo(
            u("No se pudo crear la base de datos «%1»: %2").arg(parametros.baseDatos, e.texto()));
    }
    // From here on the database is ours: any failure removes it.
    try {
        ResultadoDemo resultado;
        {
            Conexion c;
            c.conectar(parametros);
            Transaccion t(c);
            QElapsedTimer esquema;
            esquema.start();
            crearEsquemaSuite(t);
            t.commit();
            informar(u("Esquema de la suite creado (%1 s).")
                         .arg(segundos(esquema.nsecsElapsed() / 1e9)));
            resultado = rellenar(t);
            t.commit();
            if (esRemota(parametros.baseDatos)) {
                // The server checks the demo login's password; the embedded engine does not.
                try {
                    Sentencia::ejecutarUna(t, QStringLiteral("CREATE USER %1 PASSWORD '%2'")
                                                  .arg(usuarioDemo(), claveDemo()));
                    t.commit();
                    informar(u("Usuario %1 creado en el servidor (clave «%2»).")
                                 .arg(usuarioDemo(), claveDemo()));
                } catch (const ErrorBaseDatos &e) {
                    t.rollback();
                    informar(u("Aviso: el usuario %1 no se creó en el servidor (%2).")
                                 .arg(usuarioDemo(), e.texto().section(QLatin1Char('\n'), 0, 1)));
                }
            }
        }
        if (m_completar) {
            comprobarCancelacion();
            m_completar(parametros);
        }
        {
            ParametrosConexion segura = parametros;
            segura.escrituraForzada = true;
            Conexion c;
            c.conectar(segura);
        }
        resultado.segundos = static_cast<double>(reloj.nsecsElapsed()) / 1e9;
        return resultado;
    } catch (...) {
        eliminarBaseDatos(parametros, rutaLocal);
        throw;
    }
}

// ---------------------------------------------------------------------------------------------
// Command line
// ---------------------------------------------------------------------------------------------

QString textoUsoDemo()
{
    return u("Uso: crear_base_demo [opciones] RUTA\n"
             "\n"
             "Crea una base de datos de demostración del módulo RMA: el esquema de la suite con\n"
             "un grupo de dos empresas, usuarios (DEMO y SYSDBA), almacenes, series, clientes,\n"
             "proveedores, artículos y los documentos de compra y venta de sus números de serie;\n"
             "después, las tablas del módulo y unas RMAs de clientes de ejemplo.\n"
             "\n"
             "RUTA es un fichero nuevo de este equipo (/datos/demo.fdb) o una base de datos de un\n"
             "servidor (servidor:/datos/demo.fdb, servidor/3050:/datos/demo.fdb).\n"
             "\n"
             "Opciones:\n"
             "  --escala N           tamaño: 1 = demostración (500 clientes, 2000 series "
             "vendidas);\n"
             "                       N multiplica clientes, artículos, documentos y series (1 a "
             "%1)\n"
             "  --semilla S          la misma semilla da los mismos datos (por omisión 2024)\n"
             "  --fecha AAAA-MM-DD   el \"hoy\" de los datos (por omisión, la fecha actual)\n"
             "  --usuario U          usuario de la conexión (por omisión SYSDBA)\n"
             "  --clave C            clave de la conexión (por omisión masterkey)\n"
             "  --sin-rma            sin las tablas del módulo ni las RMAs de clientes de ejemplo\n"
             "                       (el módulo crea sus tablas al arrancar)\n"
             "  --ayuda              muestra este texto\n")
        .arg(ConstructorDemo::kEscalaMaxima);
}

ArgumentosDemo analizarArgumentosDemo(const QStringList &argumentos)
{
    ArgumentosDemo r;
    r.conexion.usuario = QStringLiteral("SYSDBA");
    r.conexion.clave = QStringLiteral("masterkey");
    QString ruta;
    for (int i = 0; i < argumentos.size(); ++i) {
        QString arg = argumentos[i];
        if (arg == QStringLiteral("--ayuda") || arg == QStringLiteral("-h") ||
            arg == QStringLiteral("--help")) {
            r.ayuda = true;
            return r;
        }
        if (arg == QStringLiteral("--sin-rma")) {
            r.rmaClientes = false;
            continue;
        }
        if (!arg.startsWith(QStringLiteral("--"))) {
            if (!ruta.isEmpty())
                throw ErrorDemo(
                    u("Sobra el argumento «%1»: se crea una sola base de datos cada vez.")
                        .arg(arg));
            ruta = arg;
            continue;
        }
        QString valor;
        const int igual = arg.indexOf(QLatin1Char('='));
        if (igual > 0) {
            valor = arg.mid(igual + 1);
            arg = arg.left(igual);
        } else {
            const bool conocida =
                arg == QStringLiteral("--escala") || arg == QStringLiteral("--semilla") ||
                arg == QStringLiteral("--fecha") || arg == QStringLiteral("--usuario") ||
                arg == QStringLiteral("--clave");
            if (!conocida) throw ErrorDemo(u("Opción desconocida: «%1».").arg(arg));
            if (i + 1 >= argumentos.size()) throw ErrorDemo(u("Falta el valor de %1.").arg(arg));
            valor = argumentos[++i];
        }
        if (arg == QStringLiteral("--escala")) {
            bool ok = false;
            const int n = valor.trimmed().toInt(&ok);
            if (!ok || n < 1 || n > ConstructorDemo::kEscalaMaxima)
                throw ErrorDemo(u("La escala debe ser un número entero entre 1 y %1: «%2» no vale.")
                                    .arg(ConstructorDemo::kEscalaMaxima)
                                    .arg(valor));
            r.opciones.escala = n;
        } else if (arg == QStringLiteral("--semilla")) {
            bool ok = false;
            const quint64 s = valor.trimmed().toULongLong(&ok);
            if (!ok)
                throw ErrorDemo(u("La semilla debe ser un número entero no negativo: «%1» no vale.")
                                    .arg(valor));
            r.opciones.semilla = s;
        } else if (arg == QStringLiteral("--fecha")) {
            const QDate f = QDate::fromString(valor.trimmed(), Qt::ISODate);
            if (!f.isValid() || f.year() < 2000)
                throw ErrorDemo(u("La fecha debe tener la forma AAAA-MM-DD y ser posterior al año "
                                  "2000: «%1» no vale.")
                                    .arg(valor));
            r.opciones.fechaReferencia = f;
        } else if (arg == QStringLiteral("--usuario")) {
            if (valor.trimmed().isEmpty()) throw ErrorDemo(u("El usuario no puede estar vacío."));
            r.conexion.usuario = valor.trimmed();
        } else if (arg == QStringLiteral("--clave")) {
            r.conexion.clave = valor;
        } else {
            throw ErrorDemo(u("Opción desconocida: «%1».").arg(arg));
        }
    }
    if (ruta.isEmpty()) throw ErrorDemo(u("Falta la ruta de la base de datos que se va a crear."));
    if (esRemota(ruta)) {
        r.conexion.baseDatos = ruta;
        // A server on this same machine: its file can be checked and cleaned up here too.
        const int dosPuntos = ruta.indexOf(QLatin1Char(':'));
        const QString servidor = ruta.left(dosPuntos).section(QLatin1Char('/'), 0, 0).toLower();
        if (servidor == QStringLiteral("localhost") || servidor == QStringLiteral("127.0.0.1"))
            r.rutaLocal = ruta.mid(dosPuntos + 1);
    } else {
        r.rutaLocal = QFileInfo(ruta).absoluteFilePath();
        r.conexion.baseDatos = r.rutaLocal;
    }
    return r;
}

} // namespace rma
