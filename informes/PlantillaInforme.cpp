/*
 * Converts report templates between PlantillaInforme and an indented JSON text marked with a
 * format name and version. Reading goes desdeBytes, leerPagina, leerBanda, leerElemento,
 * leerFuente. Each step wraps its JSON object in a Lector that checks presence, type and range,
 * and throws ErrorPlantilla naming the object's path, so the first problem found ends the whole
 * read. Writing mirrors this through escribirBanda and escribirElemento. Members equal to the
 * default-built objects that reading falls back on are left out, so only deliberate values appear
 * in the file. The file functions add a size limit on reading and an all-or-nothing save around
 * the byte functions.
 */
#include "informes/PlantillaInforme.h"

#include "informes/ErrorPlantilla.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <cmath>

namespace rma {

namespace {

// Nothing a person designs comes near this; it keeps a damaged number from turning into a
// page loop or an allocation of absurd size.
constexpr double kMaximoMm = 10000.0;
// Upper bound for a font size in points; the lower bound of 1 is given where fonts are read.
constexpr double kMaximoPuntos = 500.0;
// A template is a few kilobytes; refusing huge files keeps a wrong file from eating memory.
constexpr qint64 kMaximoBytes = 32 * 1024 * 1024;

// Default-built objects serve both as the values taken when a member is absent and as the
// reference for omitting members on writing, so both directions agree on what a default is.
const ElementoInforme kElementoDefecto;
const BandaInforme kBandaDefecto;
const PaginaInforme kPaginaDefecto;

// Pairs an enumerator with the name it has in the file. The names are part of the format: renaming
// one makes existing files that use it unreadable.
template <typename E> struct NombreEnum
{
    E valor;
    const char *nombre;
};

constexpr NombreEnum<TipoBanda> kBandas[] = {
    {TipoBanda::Titulo, "titulo"},         {TipoBanda::CabeceraPagina, "cabeceraPagina"},
    {TipoBanda::CabeceraGrupo, "cabeceraGrupo"}, {TipoBanda::Detalle, "detalle"},
    {TipoBanda::PieGrupo, "pieGrupo"},     {TipoBanda::Resumen, "resumen"},
    {TipoBanda::PiePagina, "piePagina"},
};
constexpr NombreEnum<TipoElemento> kElementos[] = {
    {TipoElemento::Texto, "texto"},       {TipoElemento::Campo, "campo"},
    {TipoElemento::Expresion, "expresion"}, {TipoElemento::Imagen, "imagen"},
    {TipoElemento::CodigoBarras, "codigoBarras"}, {TipoElemento::Linea, "linea"},
    {TipoElemento::Recuadro, "recuadro"},
};
constexpr NombreEnum<TipoExpresion> kExpresiones[] = {
    {TipoExpresion::Suma, "suma"},
    {TipoExpresion::Cuenta, "cuenta"},
    {TipoExpresion::NumeroPagina, "numeroPagina"},
    {TipoExpresion::TotalPaginas, "totalPaginas"},
    {TipoExpresion::PaginaDeTotal, "paginaDeTotal"},
    {TipoExpresion::Fecha, "fecha"},
    {TipoExpresion::FechaHora, "fechaHora"},
};
constexpr NombreEnum<Alineacion> kAlineaciones[] = {
    {Alineacion::Izquierda, "izquierda"},
    {Alineacion::Centro, "centro"},
    {Alineacion::Derecha, "derecha"},
};

// Gives an empty string for a value missing from the table; writing then stores "", which reading
// refuses for a required member.
template <typename E, size_t N> QString nombreDe(const NombreEnum<E> (&tabla)[N], E valor)
{
    for (const auto &n : tabla)
        if (n.valor == valor) return QString::fromLatin1(n.nombre);
    return {};
}

// Keeps two decimals of a millimetre. For example, 12.3456 becomes 1234.56, rounds to 1235 and
// returns 12.35.
double redondear(double mm)
{
    return std::round(mm * 100.0) / 100.0;
}

// Every refusal carries the same Spanish prefix, so callers can show the message as it comes.
[[noreturn]] void rechazar(const QString &motivo)
{
    throw ErrorPlantilla(QStringLiteral("La plantilla no se puede leer: %1.").arg(motivo));
}

// Reads the members of one JSON object, naming the object in every refusal ("bandas[2]").
class Lector
{
public:
    // The path in donde is built by the callers as they descend, for example
    // "bandas[2].elementos[0].fuente".
    Lector(const QJsonObject &objeto, QString donde) : m_o(objeto), m_donde(std::move(donde)) {}

    bool tiene(const char *clave) const { return m_o.contains(QLatin1String(clave)); }

    QJsonValue requerido(const char *clave) const
    {
        if (!tiene(clave))
            rechazar(QStringLiteral("falta el miembro «%1» en %2")
                         .arg(QLatin1String(clave), m_donde));
        return m_o.value(QLatin1String(clave));
    }

    // The negated range test also refuses a NaN, because every comparison with NaN is false. A
    // value in range is returned rounded, so a stored 12.3456 is read as 12.35. A missing optional
    // member returns the default without any range check.
    double numero(const char *clave, double defecto, double minimo, double maximo,
                  bool obligatorio = false) const
    {
        if (!obligatorio && !tiene(clave)) return defecto;
        const QJsonValue v = requerido(clave);
        if (!v.isDouble()) tipoErroneo(clave, "un número");
        const double d = v.toDouble();
        if (!(d >= minimo && d <= maximo))
            rechazar(QStringLiteral("el miembro «%1» de %2 vale %3, fuera del intervalo de %4 a %5")
                         .arg(QLatin1String(clave), m_donde)
                         .arg(d)
                         .arg(minimo)
                         .arg(maximo));
        return redondear(d);
    }

    // A missing optional member gives the default; a present member of any type other than a
    // string is refused.
    QString texto(const char *clave, const QString &defecto, bool obligatorio = false) const
    {
        if (!obligatorio && !tiene(clave)) return defecto;
        const QJsonValue v = requerido(clave);
        if (!v.isString()) tipoErroneo(clave, "un texto");
        return v.toString();
    }

    // Booleans are never required; only a present value of the wrong type is refused.
    bool logico(const char *clave, bool defecto) const
    {
        if (!tiene(clave)) return defecto;
        const QJsonValue v = m_o.value(QLatin1String(clave));
        if (!v.isBool()) tipoErroneo(clave, "verdadero o falso");
        return v.toBool();
    }

    // A missing optional object comes back as an empty QJsonObject; the caller then sees only the
    // Lector's defaults.
    QJsonObject objeto(const char *clave, bool obligatorio) const
    {
        if (!obligatorio && !tiene(clave)) return {};
        const QJsonValue v = requerido(clave);
        if (!v.isObject()) tipoErroneo(clave, "un objeto");
        return v.toObject();
    }

    // Lists are always required, so a band without "elementos" or a template without "bandas" is
    // refused even when it would be empty.
    QJsonArray lista(const char *clave) const
    {
        const QJsonValue v = requerido(clave);
        if (!v.isArray()) tipoErroneo(clave, "una lista");
        return v.toArray();
    }

    // An empty or missing optional member gives the default. For a required one, an empty text
    // matches no name in the tables and is refused as a value that does not exist.
    template <typename E, size_t N>
    E enumerado(const char *clave, const NombreEnum<E> (&tabla)[N], E defecto,
                bool obligatorio = false) const
    {
        const QString t = texto(clave, QString(), obligatorio);
        if (t.isEmpty() && !obligatorio) return defecto;
        for (const auto &n : tabla)
            if (t == QLatin1String(n.nombre)) return n.valor;
        rechazar(QStringLiteral("el valor «%1» del miembro «%2» de %3 no existe")
                     .arg(t, QLatin1String(clave), m_donde));
    }

    QString color(const char *clave, const QString &defecto) const
    {
        const QString t = texto(clave, defecto);
        static const QString kHex = QStringLiteral("0123456789abcdefABCDEF");
        // The text is accepted only as '#' plus six hex digits in either case. For example,
        // "#1A2b3C" passes and "#12345" fails on length; an empty text is let through as "no
        // colour".
        bool valido = t.size() == 7 && t.startsWith(QLatin1Char('#'));
        for (int i = 1; valido && i < t.size(); ++i)
            valido = kHex.contains(t[i]);
        if (!t.isEmpty() && !valido)
            rechazar(QStringLiteral("el color «%1» de %2 no tiene la forma #RRGGBB").arg(t, m_donde));
        return t;
    }

    const QString &donde() const { return m_donde; }

private:
    [[noreturn]] void tipoErroneo(const char *clave, const char *tipo) const
    {
        rechazar(QStringLiteral("el miembro «%1» de %2 debe ser %3")
                     .arg(QLatin1String(clave), m_donde, QString::fromUtf8(tipo)));
    }

    QJsonObject m_o;
    QString m_donde;
};

// Fonts are read one member at a time against a default-built font. A size must lie between 1 and
// kMaximoPuntos points.
FuenteElemento leerFuente(const QJsonObject &o, const QString &donde)
{
    const Lector l(o, donde);
    const FuenteElemento d;
    FuenteElemento f;
    f.familia = l.texto("familia", d.familia);
    f.puntos = l.numero("puntos", d.puntos, 1, kMaximoPuntos);
    f.negrita = l.logico("negrita", d.negrita);
    f.cursiva = l.logico("cursiva", d.cursiva);
    f.subrayado = l.logico("subrayado", d.subrayado);
    return f;
}

ElementoInforme leerElemento(const QJsonValue &v, const QString &donde)
{
    if (!v.isObject()) rechazar(QStringLiteral("%1 debe ser un objeto").arg(donde));
    const Lector l(v.toObject(), donde);
    const ElementoInforme &d = kElementoDefecto;
    ElementoInforme e;
    // Kind and geometry are required; every other member falls back to the default element.
    e.tipo = l.enumerado("tipo", kElementos, d.tipo, true);
    e.x = l.numero("x", 0, 0, kMaximoMm, true);
    e.y = l.numero("y", 0, 0, kMaximoMm, true);
    e.ancho = l.numero("ancho", 0, 0, kMaximoMm, true);
    e.alto = l.numero("alto", 0, 0, kMaximoMm, true);
    e.texto = l.texto("texto", d.texto);
    e.conjunto = l.texto("conjunto", d.conjunto);
    e.campo = l.texto("campo", d.campo);
    e.expresion = l.enumerado("expresion", kExpresiones, d.expresion);
    e.alineacion = l.enumerado("alineacion", kAlineaciones, d.alineacion);
    // The font path adds ".fuente" to the element's path, so a bad size is reported as, for
    // example, "bandas[1].elementos[3].fuente".
    if (l.tiene("fuente"))
        e.fuente = leerFuente(l.objeto("fuente", true), donde + QStringLiteral(".fuente"));
    e.ajustarTexto = l.logico("ajustarTexto", d.ajustarTexto);
    e.color = l.color("color", d.color);
    e.relleno = l.color("relleno", d.relleno);
    e.grosor = l.numero("grosor", d.grosor, 0, 100);
    // Fields, images and sum expressions read a data field, so without one the element is refused
    // at load time rather than when the report is laid out.
    const bool necesitaCampo = e.tipo == TipoElemento::Campo || e.tipo == TipoElemento::Imagen ||
                               (e.tipo == TipoElemento::Expresion &&
                                e.expresion == TipoExpresion::Suma);
    if (necesitaCampo && e.campo.isEmpty())
        rechazar(QStringLiteral("%1 (%2) no indica el campo").arg(donde, nombreDe(kElementos, e.tipo)));
    return e;
}

BandaInforme leerBanda(const QJsonValue &v, const QString &donde)
{
    if (!v.isObject()) rechazar(QStringLiteral("%1 debe ser un objeto").arg(donde));
    const Lector l(v.toObject(), donde);
    BandaInforme b;
    // Passing b.tipo as the default has no effect here, because the member is required.
    b.tipo = l.enumerado("tipo", kBandas, b.tipo, true);
    b.alto = l.numero("alto", 0, 0, kMaximoMm, true);
    b.conjunto = l.texto("conjunto", kBandaDefecto.conjunto);
    b.campoGrupo = l.texto("campoGrupo", kBandaDefecto.campoGrupo);
    // Group headers and footers must name the field they break on.
    if ((b.tipo == TipoBanda::CabeceraGrupo || b.tipo == TipoBanda::PieGrupo) &&
        b.campoGrupo.isEmpty())
        rechazar(QStringLiteral("%1 es de grupo y no indica «campoGrupo»").arg(donde));
    const QJsonArray elementos = l.lista("elementos");
    for (qsizetype i = 0; i < elementos.size(); ++i)
        b.elementos.append(
            leerElemento(elementos[i], QStringLiteral("%1.elementos[%2]").arg(donde).arg(i)));
    return b;
}

PaginaInforme leerPagina(const QJsonObject &o)
{
    const Lector l(o, QStringLiteral("pagina"));
    PaginaInforme p;
    // A page must be at least 10 mm wide and tall.
    p.ancho = l.numero("ancho", 0, 10, kMaximoMm, true);
    p.alto = l.numero("alto", 0, 10, kMaximoMm, true);
    // A missing orientation means vertical; any text other than the two names is refused.
    const QString orientacion = l.texto("orientacion", QStringLiteral("vertical"));
    if (orientacion != QLatin1String("vertical") && orientacion != QLatin1String("horizontal"))
        rechazar(QStringLiteral("la orientación «%1» no existe (vertical u horizontal)")
                     .arg(orientacion));
    p.horizontal = orientacion == QLatin1String("horizontal");
    // The margins object is optional, and within it each margin falls back to its own default
    // separately.
    if (l.tiene("margenes")) {
        const Lector m(l.objeto("margenes", true), QStringLiteral("pagina.margenes"));
        p.margenIzquierdo = m.numero("izquierdo", kPaginaDefecto.margenIzquierdo, 0, kMaximoMm);
        p.margenDerecho = m.numero("derecho", kPaginaDefecto.margenDerecho, 0, kMaximoMm);
        p.margenSuperior = m.numero("superior", kPaginaDefecto.margenSuperior, 0, kMaximoMm);
        p.margenInferior = m.numero("inferior", kPaginaDefecto.margenInferior, 0, kMaximoMm);
    }
    // The page's own methods compute the usable width and the printed height; the template is
    // refused when either space between the margins is zero or negative.
    if (p.anchoUtil() <= 0 || p.altoImpreso() - p.margenSuperior - p.margenInferior <= 0)
        rechazar(QStringLiteral("los márgenes no dejan sitio en la página"));
    return p;
}

// --- writing: a member equal to its default is left out, so files stay short and a change
// shows as one line in a diff; required members are always written.

void ponerSiDistinto(QJsonObject &o, const char *clave, const QString &v, const QString &defecto)
{
    if (v != defecto) o.insert(QLatin1String(clave), v);
}
// Both sides are compared after rounding, so a value that differs from the default by less than a
// hundredth is not written.
void ponerSiDistinto(QJsonObject &o, const char *clave, double v, double defecto)
{
    if (redondear(v) != redondear(defecto)) o.insert(QLatin1String(clave), redondear(v));
}
void ponerSiDistinto(QJsonObject &o, const char *clave, bool v, bool defecto)
{
    if (v != defecto) o.insert(QLatin1String(clave), v);
}

QJsonObject escribirElemento(const ElementoInforme &e)
{
    const ElementoInforme &d = kElementoDefecto;
    QJsonObject o;
    // Kind and geometry are always written, because reading requires them.
    o.insert(QStringLiteral("tipo"), nombreDe(kElementos, e.tipo));
    o.insert(QStringLiteral("x"), redondear(e.x));
    o.insert(QStringLiteral("y"), redondear(e.y));
    o.insert(QStringLiteral("ancho"), redondear(e.ancho));
    o.insert(QStringLiteral("alto"), redondear(e.alto));
    ponerSiDistinto(o, "texto", e.texto, d.texto);
    ponerSiDistinto(o, "conjunto", e.conjunto, d.conjunto);
    ponerSiDistinto(o, "campo", e.campo, d.campo);
    // For an expression element the kind is written even when it equals the default, so each
    // expression element names its kind in the file.
    if (e.expresion != d.expresion || e.tipo == TipoElemento::Expresion)
        o.insert(QStringLiteral("expresion"), nombreDe(kExpresiones, e.expresion));
    if (e.alineacion != d.alineacion)
        o.insert(QStringLiteral("alineacion"), nombreDe(kAlineaciones, e.alineacion));
    // The font members are omitted one by one. If the fonts differ only below the rounding of the
    // size, no member is left and the empty "fuente" object is not written.
    if (!(e.fuente == d.fuente)) {
        QJsonObject f;
        ponerSiDistinto(f, "familia", e.fuente.familia, d.fuente.familia);
        ponerSiDistinto(f, "puntos", e.fuente.puntos, d.fuente.puntos);
        ponerSiDistinto(f, "negrita", e.fuente.negrita, d.fuente.negrita);
        ponerSiDistinto(f, "cursiva", e.fuente.cursiva, d.fuente.cursiva);
        ponerSiDistinto(f, "subrayado", e.fuente.subrayado, d.fuente.subrayado);
        if (!f.isEmpty()) o.insert(QStringLiteral("fuente"), f);
    }
    ponerSiDistinto(o, "ajustarTexto", e.ajustarTexto, d.ajustarTexto);
    ponerSiDistinto(o, "color", e.color, d.color);
    ponerSiDistinto(o, "relleno", e.relleno, d.relleno);
    ponerSiDistinto(o, "grosor", e.grosor, d.grosor);
    return o;
}

QJsonObject escribirBanda(const BandaInforme &b)
{
    QJsonObject o;
    o.insert(QStringLiteral("tipo"), nombreDe(kBandas, b.tipo));
    // Kind, height and the element list are always written, even when the list is empty, because
    // reading requires all three.
    o.insert(QStringLiteral("alto"), redondear(b.alto));
    ponerSiDistinto(o, "conjunto", b.conjunto, kBandaDefecto.conjunto);
    ponerSiDistinto(o, "campoGrupo", b.campoGrupo, kBandaDefecto.campoGrupo);
    QJsonArray elementos;
    for (const ElementoInforme &e : b.elementos)
        elementos.append(escribirElemento(e));
    o.insert(QStringLiteral("elementos"), elementos);
    return o;
}

} // namespace

PlantillaInforme PlantillaInforme::desdeBytes(const QByteArray &bytes)
{
    // The checks run in order: size, blank text, JSON syntax, root object and format name,
    // version, and only then the members. A wrong file is therefore refused before any member is
    // examined.
    if (bytes.size() > kMaximoBytes) rechazar(QStringLiteral("es demasiado grande"));
    if (bytes.trimmed().isEmpty()) rechazar(QStringLiteral("está vacía"));
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        rechazar(QStringLiteral("no es un texto JSON válido (%1, posición %2)")
                     .arg(error.errorString())
                     .arg(error.offset));
    // For an array document doc.object() is empty, so the format check refuses it as well.
    const QJsonObject raiz = doc.object();
    if (!doc.isObject() ||
        raiz.value(QStringLiteral("formato")).toString() != QLatin1String(kFormato))
        rechazar(QStringLiteral("no es una plantilla de informe de este programa"));

    const QJsonValue version = raiz.value(QStringLiteral("version"));
    // A missing or non-numeric version gives -1 here and fails the test below. A fractional
    // version such as 1.5, or 0, is refused as invalid.
    const double numeroVersion = version.toDouble(-1);
    if (!version.isDouble() || numeroVersion != std::floor(numeroVersion) || numeroVersion < 1)
        rechazar(QStringLiteral("la versión de la plantilla no es válida"));
    // A newer version gets its own message without the "cannot be read" prefix. The cap at 9e15
    // keeps the cast to qint64 within range for huge numbers.
    if (numeroVersion > kVersion)
        throw ErrorPlantilla(QStringLiteral("La plantilla es de una versión posterior (%1) que "
                                            "este programa no conoce.")
                                 .arg(static_cast<qint64>(
                                     std::min(numeroVersion, 9.0e15))));

    const Lector l(raiz, QStringLiteral("la plantilla"));
    PlantillaInforme p;
    // The title is optional and defaults to empty; page and bands are required.
    p.titulo = l.texto("titulo", QString());
    p.pagina = leerPagina(l.objeto("pagina", true));
    const QJsonArray bandas = l.lista("bandas");
    for (qsizetype i = 0; i < bandas.size(); ++i)
        p.bandas.append(leerBanda(bandas[i], QStringLiteral("bandas[%1]").arg(i)));
    return p;
}

// The page size, orientation and all four margins are always written in full, unlike the elements,
// whose members are left out when they equal the defaults.
QByteArray PlantillaInforme::aBytes() const
{
    QJsonObject raiz;
    raiz.insert(QStringLiteral("formato"), QLatin1String(kFormato));
    raiz.insert(QStringLiteral("version"), kVersion);
    ponerSiDistinto(raiz, "titulo", titulo, QString());

    QJsonObject p;
    p.insert(QStringLiteral("ancho"), redondear(pagina.ancho));
    p.insert(QStringLiteral("alto"), redondear(pagina.alto));
    p.insert(QStringLiteral("orientacion"),
             pagina.horizontal ? QStringLiteral("horizontal") : QStringLiteral("vertical"));
    QJsonObject m;
    m.insert(QStringLiteral("izquierdo"), redondear(pagina.margenIzquierdo));
    m.insert(QStringLiteral("derecho"), redondear(pagina.margenDerecho));
    m.insert(QStringLiteral("superior"), redondear(pagina.margenSuperior));
    m.insert(QStringLiteral("inferior"), redondear(pagina.margenInferior));
    p.insert(QStringLiteral("margenes"), m);
    raiz.insert(QStringLiteral("pagina"), p);

    QJsonArray lista;
    for (const BandaInforme &b : bandas)
        lista.append(escribirBanda(b));
    raiz.insert(QStringLiteral("bandas"), lista);
    // QJsonObject keeps its keys sorted, so the text never depends on the order of insertion.
    return QJsonDocument(raiz).toJson(QJsonDocument::Indented);
}

PlantillaInforme PlantillaInforme::desdeFichero(const QString &ruta)
{
    QFile f(ruta);
    // A file that cannot be opened is reported with its path and the system's reason.
    if (!f.open(QIODevice::ReadOnly))
        throw ErrorPlantilla(QStringLiteral("No se puede abrir la plantilla «%1»: %2")
                                 .arg(ruta, f.errorString()));
    // The size is checked before readAll, so an oversized file is never loaded into memory.
    if (f.size() > kMaximoBytes) rechazar(QStringLiteral("el fichero «%1» es demasiado grande").arg(ruta));
    return desdeBytes(f.readAll());
}

void PlantillaInforme::aFichero(const QString &ruta) const
{
    // QSaveFile: a failed write leaves the previous file as it was, never half a template.
    QSaveFile f(ruta);
    // The steps short-circuit: a failed open, write or commit throws with the QSaveFile's error
    // text. Without a commit the target file is not replaced.
    if (!f.open(QIODevice::WriteOnly) || f.write(aBytes()) < 0 || !f.commit())
        throw ErrorPlantilla(QStringLiteral("No se puede guardar la plantilla en «%1»: %2")
                                 .arg(ruta, f.errorString()));
}

// Returns the first band of the kind, or null when there is none. The pointer lives in bandas and
// stops being usable once that list changes.
const BandaInforme *PlantillaInforme::banda(TipoBanda tipo) const
{
    for (const BandaInforme &b : bandas)
        if (b.tipo == tipo) return &b;
    return nullptr;
}

BandaInforme *PlantillaInforme::banda(TipoBanda tipo)
{
    for (BandaInforme &b : bandas)
        if (b.tipo == tipo) return &b;
    return nullptr;
}

// Spanish display names; a value outside the enumeration gives an empty string.
QString PlantillaInforme::nombreBanda(TipoBanda tipo)
{
    switch (tipo) {
    case TipoBanda::Titulo: return QStringLiteral("Título");
    case TipoBanda::CabeceraPagina: return QStringLiteral("Cabecera de página");
    case TipoBanda::CabeceraGrupo: return QStringLiteral("Cabecera de grupo");
    case TipoBanda::Detalle: return QStringLiteral("Detalle");
    case TipoBanda::PieGrupo: return QStringLiteral("Pie de grupo");
    case TipoBanda::Resumen: return QStringLiteral("Resumen");
    case TipoBanda::PiePagina: return QStringLiteral("Pie de página");
    }
    return {};
}

QString PlantillaInforme::nombreElemento(TipoElemento tipo)
{
    switch (tipo) {
    case TipoElemento::Texto: return QStringLiteral("Texto");
    case TipoElemento::Campo: return QStringLiteral("Campo");
    case TipoElemento::Expresion: return QStringLiteral("Expresión");
    case TipoElemento::Imagen: return QStringLiteral("Imagen");
    case TipoElemento::CodigoBarras: return QStringLiteral("Código de barras");
    case TipoElemento::Linea: return QStringLiteral("Línea");
    case TipoElemento::Recuadro: return QStringLiteral("Recuadro");
    }
    return {};
}

QString PlantillaInforme::nombreExpresion(TipoExpresion tipo)
{
    switch (tipo) {
    case TipoExpresion::Suma: return QStringLiteral("Suma");
    case TipoExpresion::Cuenta: return QStringLiteral("Cuenta");
    case TipoExpresion::NumeroPagina: return QStringLiteral("Página");
    case TipoExpresion::TotalPaginas: return QStringLiteral("Total de páginas");
    case TipoExpresion::PaginaDeTotal: return QStringLiteral("Página n de m");
    case TipoExpresion::Fecha: return QStringLiteral("Fecha");
    case TipoExpresion::FechaHora: return QStringLiteral("Fecha y hora");
    }
    return {};
}

// Builds a starting template: page header, detail and page footer. The footer holds a
// right-aligned "page n of m" field, 50 mm wide, set flush with the right edge of the usable
// width; for a usable width of 180 mm it would start at x = 130.
PlantillaInforme PlantillaInforme::nueva()
{
    PlantillaInforme p;
    BandaInforme cabecera;
    cabecera.tipo = TipoBanda::CabeceraPagina;
    cabecera.alto = 10;
    BandaInforme detalle;
    detalle.tipo = TipoBanda::Detalle;
    detalle.alto = 6;
    BandaInforme pie;
    pie.tipo = TipoBanda::PiePagina;
    pie.alto = 8;
    ElementoInforme pagina;
    pagina.tipo = TipoElemento::Expresion;
    pagina.expresion = TipoExpresion::PaginaDeTotal;
    pagina.x = p.pagina.anchoUtil() - 50;
    pagina.y = 2;
    pagina.ancho = 50;
    pagina.alineacion = Alineacion::Derecha;
    pie.elementos.append(pagina);
    p.bandas = {cabecera, detalle, pie};
    return p;
}

} // namespace rma
