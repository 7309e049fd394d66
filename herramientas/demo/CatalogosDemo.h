/*
 * Fixed catalogues that the demo data is drawn from: word lists for people, streets, business
 * names and roles, a weighted table of towns, invented brands and carriers, and the declarations
 * of the article families and of nombreAgencia. Every table is an inline constant, so all files
 * that include the header share one definition. Nothing here holds state or needs its calls in any
 * order.
 */
#pragma once

#include <QString>

#include <vector>

namespace rma::demo {

// ---------------------------------------------------------------------------------------------
// Spanish names, places and products. Brands and companies are invented.
// ---------------------------------------------------------------------------------------------

inline const char *const kNombres[] = {
    "Antonio", "José",     "Manuel",    "Francisco", "David",  "Juan",       "Javier", "Daniel",
    "Carlos",  "Jesús",    "Alejandro", "Miguel",    "Rafael", "Pablo",      "Sergio", "Fernando",
    "Jorge",   "Alberto",  "Vicente",   "Andrés",    "María",  "Carmen",     "Ana",    "Isabel",
    "Laura",   "Lucía",    "Cristina",  "Marta",     "Elena",  "Pilar",      "Raquel", "Paula",
    "Sara",    "Rosa",     "Beatriz",   "Silvia",    "Nuria",  "Irene",      "Amparo", "Inmaculada",
    "Joaquín", "Salvador", "Mercedes",  "Teresa",    "Jordi",  "Montserrat", "Iñaki",  "Begoña",
};

// 52 surnames, seven to a row plus three in the last row.
inline const char *const kApellidos[] = {
    "García",  "Martínez",  "López",    "Sánchez",   "González", "Gómez",     "Fernández",
    "Moreno",  "Jiménez",   "Pérez",    "Rodríguez", "Navarro",  "Ruiz",      "Díaz",
    "Serrano", "Hernández", "Muñoz",    "Sáez",      "Romero",   "Rubio",     "Alfaro",
    "Molina",  "Lozano",    "Castillo", "Picazo",    "Ortega",   "Morales",   "Ortiz",
    "Delgado", "Marín",     "Castro",   "Ferrer",    "Vidal",    "Soler",     "Puig",
    "Blasco",  "Llorens",   "Gil",      "Ibáñez",    "Cortés",   "Domínguez", "Vázquez",
    "Ramos",   "Iglesias",  "Peña",     "Aguilar",   "Cano",     "Prieto",    "Montesinos",
    "Esteve",  "Catalá",    "Climent",
};

// 30 street names, with both Spanish and Catalan spellings such as "Calle" and "Carrer".
inline const char *const kCalles[] = {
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

// Six industrial estates and one technology park, kept apart from the street list.
inline const char *const kPoligonos[] = {
    "Polígono Industrial Fuente del Jarro",
    "Polígono Industrial El Oliveral",
    "Parque Tecnológico",
    "Polígono Industrial Las Mercedes",
    "Polígono Industrial Can Salvatella",
    "Polígono Industrial Cobo Calleja",
};

// 16 business words. With the 18 place words of kLugares below they make the pieces of invented
// company names.
inline const char *const kNegocios[] = {
    "Informática",        "Microinformática",        "Sistemas",  "Ofimática",      "Electrónica",
    "Tecnología",         "Soluciones Informáticas", "Redes",     "Digital",        "Componentes",
    "Telecomunicaciones", "Servicios Técnicos",      "Comercial", "Distribuciones", "Multimedia",
    "Equipos de Oficina",
};

inline const char *const kLugares[] = {
    "del Turia", "Mediterráneo",   "Levante",       "del Sur",      "Costa Blanca",  "la Safor",
    "la Ribera", "del Maestrazgo", "Marina Alta",   "del Vinalopó", "Ibérica",       "del Norte",
    "Centro",    "Horta Sud",      "Camp de Túria", "del Segura",   "del Llobregat", "del Ebro",
};

// Eight roles and six kinds of address; neither list depends on the town.
inline const char *const kCargos[] = {
    "Gerente",   "Responsable de compras", "Administración", "Técnico",
    "Postventa", "Jefe de almacén",        "Comercial",      "Recepción",
};

inline const char *const kNombresDireccion[] = {
    "Almacén", "Tienda", "Oficina central", "Delegación", "Taller", "Punto de recogida",
};

// One town with the numbers attached to it. Each row of kPoblaciones fills every field in
// declaration order.
struct Poblacion
{
    const char *localidad;
    const char *provincia;
    // A five-digit starting number per town, for example 46001 for Valencia and 3001 for Alicante.
    int cpBase;
    // A count per town, larger for big cities: Madrid 50, Barcelona 40, Valencia 25, and 1 for
    // small towns such as Paterna.
    int cpRango;
    // Two or three digits shared by the towns of a province, for example "96" for Valencia and
    // "964" for Castellón.
    const char *prefijo;
    int zona;        // ZONAS.IDZONAS
    // The weights add up to 181 across the table, so Valencia's 30 is about a sixth of the total
    // and Reus's 2 about one in ninety.
    int peso;        // how many customers live there, relatively
    bool delegacion; // served by the branch company
};

// 34 towns, of which 10 have delegacion true (Catalonia, Zaragoza and Palma). Those 10 use zones
// 2, 6 and 7, and the other 24 use only zones 1, 3, 4 and 5, so a zone never mixes the two
// companies' towns.
inline const Poblacion kPoblaciones[] = {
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

// An invented brand, with a code, a display name and a two-letter sigla.
struct Marca
{
    const char *codigo;
    const char *nombre;
    const char *sigla; // two letters that start its serial numbers
};

// Ten brands. Their four-letter codes are all different, and so are their two-letter siglas.
inline const Marca kMarcas[] = {
    {"VRTX", "Vortex", "VX"},  {"NIMB", "Nimbus", "NB"},  {"ALTA", "Altair", "AT"},
    {"KEST", "Kestrel", "KS"}, {"ORIO", "Orión", "OR"},   {"TEKN", "Teknos", "TK"},
    {"IBEX", "Íbex", "IB"},    {"SOLR", "Solaria", "SL"}, {"MERI", "Meridia", "MD"},
    {"ZAFI", "Zafiro", "ZF"},
};
// Derived from the array size, so adding a brand to kMarcas updates the count by itself; it is 10
// now.
inline constexpr int kNumMarcas = sizeof(kMarcas) / sizeof(kMarcas[0]);

struct Accesorio
{
    const char *codigo;
    const char *nombre;
};

// A family of articles. The two min/max pairs bound cost and weight, iva refers to a tax table id,
// and the three word lists plus the accessories give the parts named in the comment on familias().
struct Familia
{
    const char *codigo;
    const char *nombre;
    bool serie;
    int iva; // TABLAIVA.IDTABLAIVA
    double costeMinimo, costeMaximo;
    double pesoMinimo, pesoMaximo;
    // Word lists that stay empty are allowed by the type, because std::vector starts empty.
    std::vector<const char *> tipos;
    std::vector<const char *> lineas;
    std::vector<const char *> variantes;
    std::vector<Accesorio> accesorios;
};

// The article families, with the words their names are made of and their accessories.
const std::vector<Familia> &familias();

// ---------------------------------------------------------------------------------------------
// Carriers
// ---------------------------------------------------------------------------------------------

inline constexpr int kNumAgencias = 4;

// A carrier with a shipping method and four pricing numbers; the pricing rule is not defined in
// this header.
struct Agencia
{
    const char *codigo;
    const char *nombre;
    const char *formaEnvio;
    // Per-kilogram price: 0.45 for TRV, 0.60 for IBX and 12.0 for PME. The pick-up row has 0 for
    // this and for the three fields below.
    double precioKg;
    int intervaloKg;
    int minimoKg;
    double incremento;
};

// The bound kNumAgencias fixes the size at four. A fifth initializer would not compile, and a
// missing one would be zero-filled like the pick-up row.
inline const Agencia kAgencias[kNumAgencias] = {
    {"TRV", "Transportes Rápidos Valencia", "Urgente 24 horas", 0.45, 1, 2, 15},
    {"IBX", "Ibérica Express", "Paquetería 48 horas", 0.60, 5, 5, 20},
    {"PME", "Paletería del Mediterráneo", "Palé completo", 12.0, 1, 1, 10},
    {"REC", "Recogida en tienda", "Recoge el cliente", 0, 0, 0, 0},
};

QString nombreAgencia(int id);

} // namespace rma::demo
