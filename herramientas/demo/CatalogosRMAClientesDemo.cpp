// What customers say is wrong with what they send back, and what the workshop answers.

#include "herramientas/demo/InternoRMAClientesDemo.h"

#include <QHash>

namespace rma::demo::rma_clientes {

// Each entry's clave is a space-separated list of four-letter family codes, or empty for the
// generic fallbacks. Its last field is the fault code that reparacionPara turns into a repair
// text, and it is empty where there is none. The list is a function-local static built once, so
// the pointers that averiaPara hands out stay valid for the rest of the program.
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
    // Here clave is the start of the article name instead of a family code, matched with
    // startsWith. For example, "Ratón inalámbrico" gets both Ratón entries. "Ratón" has an
    // accented letter, which is why averiasDeArticulo decodes clave as UTF-8.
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

// Returns pointers into the static list for every entry whose clave begins nombre. The match is
// case-sensitive, so "ratón usb" finds nothing and the result is empty.
std::vector<const Averia *> averiasDeArticulo(const QString &nombre)
{
    std::vector<const Averia *> r;
    for (const Averia &x : averiasSinSerie())
        if (nombre.startsWith(QString::fromUtf8(x.clave))) r.push_back(&x);
    return r;
}

// Non-serial articles first try the name-prefix list. When nothing matches, or for serial
// articles, the family code is looked up among the words of each averias() clave instead.
const Averia &averiaPara(Aleatorio &a, const QString &familia, const QString &nombre, bool serie)
{
    if (!serie) {
        const std::vector<const Averia *> posibles = averiasDeArticulo(nombre);
        if (!posibles.empty()) return *a.de(posibles);
    }
    std::vector<const Averia *> posibles;
    // Splitting on spaces and using contains makes the match whole-word: "MONI" matches six
    // entries, while a code that is only part of a word, such as "MON", matches none. Latin-1
    // decoding is enough because these claves are plain ASCII.
    for (const Averia &x : averias())
        if (QString::fromLatin1(x.clave).split(QLatin1Char(' ')).contains(familia))
            posibles.push_back(&x);
    // A family that no entry names, for example "XXXX", gets the two entries with an empty clave,
    // "No funciona" and "Hace ruido", so posibles is never empty when it reaches a.de.
    if (posibles.empty())
        for (const Averia &x : averias())
            if (!*x.clave) posibles.push_back(&x);
    return *a.de(posibles);
}

// What the repair was, by fault type.
QString reparacionPara(const QString &codigoAveria)
{
    // Every non-empty fault code used in averias() and averiasSinSerie() has a text here. Only the
    // empty code falls to the default, so "Dos puertos no dan enlace" gets "Reparado y probado en
    // el banco de pruebas.".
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

// Three closing texts for units that come back unrepaired, next to five product conditions and
// three RMA notes below.
const std::vector<const char *> kSinArreglo = {
    "Placa base dañada; no hay repuesto disponible.",
    "Daño por líquido: no se puede reparar.",
    "El coste de la reparación supera el valor del equipo.",
};

const std::vector<const char *> kEstadosProducto = {
    "Buen estado",         "Con arañazos",         "Sin caja original",
    "En su caja original", "Golpe en una esquina",
};

const std::vector<const char *> kNotasRMA = {
    "Cliente preferente: llamar antes de enviar.",
    "El cliente pide presupuesto antes de reparar fuera de garantía.",
    "Recoge el cliente en la tienda: no enviar por agencia.",
};

} // namespace rma::demo::rma_clientes
