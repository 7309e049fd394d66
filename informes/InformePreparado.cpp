/*
 * Saves a laid-out report as compact JSON and reads it back. The root object holds a format tag, a
 * version, the title, the page size in mm, the template as its own JSON object, and the pages as
 * arrays of item objects with short keys. Values are tagged by kind so that numbers and dates come
 * back as numbers and dates for the table exports. Reading checks the structure at every level and
 * throws ErrorPlantilla through danado on the first problem; it also refuses input larger than 256
 * MiB and versions newer than kVersion. aFichero writes through QSaveFile, so a failed save keeps
 * the previous file.
 */
#include "informes/InformePreparado.h"

#include "data/Numerico.h"
#include "informes/ErrorPlantilla.h"

#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace rma {

namespace {

// A prepared report of a thousand pages is a few tens of megabytes at most.
constexpr qint64 kMaximoBytes = 256 * 1024 * 1024;

[[noreturn]] void danado(const QString &motivo)
{
    throw ErrorPlantilla(QStringLiteral("El informe guardado no se puede leer: %1.").arg(motivo));
}

QJsonArray rectangulo(const QRectF &r)
{
    // Stored as [x, y, width, height].
    return {r.x(), r.y(), r.width(), r.height()};
}

QRectF leerRectangulo(const QJsonValue &v)
{
    const QJsonArray a = v.toArray();
    // toArray on a non-array gives an empty array, so the isArray test is what rejects objects and
    // strings. Each element must also be a JSON number: [1,2,"3",4] is rejected.
    if (!v.isArray() || a.size() != 4) danado(QStringLiteral("un rectángulo no tiene 4 números"));
    for (const QJsonValue &n : a)
        if (!n.isDouble()) danado(QStringLiteral("un rectángulo no tiene 4 números"));
    return QRectF(a[0].toDouble(), a[1].toDouble(), a[2].toDouble(), a[3].toDouble());
}

// Values keep their kind: the table exports write numbers and dates as such.
QJsonValue escribirValor(const QVariant &v)
{
    // Empty values become JSON null, which leerValor turns back into an invalid QVariant.
    if (!v.isValid() || v.isNull()) return QJsonValue();
    const int tipo = v.typeId();
    if (tipo == qMetaTypeId<Numerico>()) {
        const Numerico n = v.value<Numerico>();
        // The units are stored as a decimal string because JSON numbers are doubles and lose
        // integers above 2^53.
        return QJsonObject{{QStringLiteral("u"), QString::number(n.unidades)},
                           {QStringLiteral("e"), n.escala}};
    }
    switch (tipo) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        // Every integer kind is saved as a 64-bit string and read back as qlonglong. The original
        // Int, Short or UInt type is not kept, but EscritorXlsx treats LongLong as a number too.
        return QJsonObject{{QStringLiteral("i"), QString::number(v.toLongLong())}};
    case QMetaType::Double:
    case QMetaType::Float: return QJsonObject{{QStringLiteral("n"), v.toDouble()}};
    case QMetaType::QDate:
        return QJsonObject{{QStringLiteral("d"), v.toDate().toString(Qt::ISODate)}};
    case QMetaType::QDateTime:
        // Milliseconds are kept, so a date-time reads back equal to the one written.
        return QJsonObject{{QStringLiteral("h"), v.toDateTime().toString(Qt::ISODateWithMs)}};
    // Any other kind is saved as its string and reads back as a QString.
    default: return QJsonObject{{QStringLiteral("s"), v.toString()}};
    }
}

QVariant leerValor(const QJsonValue &v)
{
    if (v.isNull() || v.isUndefined()) return {};
    const QJsonObject o = v.toObject();
    // Tags are tried in this order. An object carrying none of them, or a non-object value, reads
    // as an empty string.
    if (o.contains(QStringLiteral("u")))
        return QVariant::fromValue(Numerico{o.value(QStringLiteral("u")).toString().toLongLong(),
                                            o.value(QStringLiteral("e")).toInt()});
    if (o.contains(QStringLiteral("i"))) return o.value(QStringLiteral("i")).toString().toLongLong();
    if (o.contains(QStringLiteral("n"))) return o.value(QStringLiteral("n")).toDouble();
    if (o.contains(QStringLiteral("d")))
        return QDate::fromString(o.value(QStringLiteral("d")).toString(), Qt::ISODate);
    if (o.contains(QStringLiteral("h")))
        return QDateTime::fromString(o.value(QStringLiteral("h")).toString(), Qt::ISODateWithMs);
    return o.value(QStringLiteral("s")).toString();
}

QJsonObject escribirItem(const ItemDibujo &i)
{
    // Keys that would hold empty or default values ("x", "aj", "re", "im", "b", "v") are omitted.
    // "f" is written only for text items, and leerItem keeps the default font when it is absent.
    QJsonObject o;
    // Enumerations are stored as their integer values, so a saved file depends on the enumerators
    // keeping their order.
    o.insert(QStringLiteral("t"), static_cast<int>(i.tipo));
    o.insert(QStringLiteral("r"), rectangulo(i.rect));
    if (!i.texto.isEmpty()) o.insert(QStringLiteral("x"), i.texto);
    if (i.tipo == TipoDibujo::Texto)
        o.insert(QStringLiteral("f"), QJsonArray{i.fuente.familia, i.fuente.puntos,
                                                 i.fuente.negrita, i.fuente.cursiva,
                                                 i.fuente.subrayado});
    o.insert(QStringLiteral("a"), static_cast<int>(i.alineacion));
    if (i.ajustarTexto) o.insert(QStringLiteral("aj"), true);
    o.insert(QStringLiteral("c"), i.color);
    if (!i.relleno.isEmpty()) o.insert(QStringLiteral("re"), i.relleno);
    o.insert(QStringLiteral("g"), i.grosor);
    if (!i.imagen.isNull()) {
        QByteArray png;
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        i.imagen.save(&b, "PNG");
        o.insert(QStringLiteral("im"), QString::fromLatin1(png.toBase64()));
    }
    if (!i.barras.isEmpty()) {
        QJsonArray barras;
        for (const QRectF &r : i.barras)
            barras.append(rectangulo(r));
        o.insert(QStringLiteral("b"), barras);
    }
    // Six positional entries; leerItem reads them back in the same order and requires exactly six.
    o.insert(QStringLiteral("o"), QJsonArray{static_cast<int>(i.banda), i.indiceBanda,
                                             i.indiceElemento, i.instancia, i.fila, i.dato});
    if (i.valor.isValid() && !i.valor.isNull()) o.insert(QStringLiteral("v"), escribirValor(i.valor));
    return o;
}

template <typename E> E enumerado(const QJsonValue &v, E ultimo)
{
    // toInt(-1) gives -1 for a value that is not an integral number (1.5 and "2" both do), so such
    // a value fails the check. ultimo must be the highest enumerator, because only 0 to ultimo is
    // accepted.
    const int n = v.toInt(-1);
    if (!v.isDouble() || n < 0 || n > static_cast<int>(ultimo))
        danado(QStringLiteral("un elemento tiene un tipo desconocido"));
    return static_cast<E>(n);
}

ItemDibujo leerItem(const QJsonValue &v)
{
    if (!v.isObject()) danado(QStringLiteral("un elemento no es un objeto"));
    const QJsonObject o = v.toObject();
    ItemDibujo i;
    i.tipo = enumerado(o.value(QStringLiteral("t")), TipoDibujo::Barras);
    i.rect = leerRectangulo(o.value(QStringLiteral("r")));
    i.texto = o.value(QStringLiteral("x")).toString();
    if (o.contains(QStringLiteral("f"))) {
        const QJsonArray f = o.value(QStringLiteral("f")).toArray();
        if (f.size() != 5) danado(QStringLiteral("una fuente está incompleta"));
        // A font size that is not a number falls back to 9 points; missing flags read as false.
        i.fuente = FuenteElemento{f[0].toString(), f[1].toDouble(9), f[2].toBool(), f[3].toBool(),
                                  f[4].toBool()};
    }
    i.alineacion = enumerado(o.value(QStringLiteral("a")), Alineacion::Derecha);
    i.ajustarTexto = o.value(QStringLiteral("aj")).toBool();
    i.color = o.value(QStringLiteral("c")).toString();
    i.relleno = o.value(QStringLiteral("re")).toString();
    i.grosor = o.value(QStringLiteral("g")).toDouble();
    if (o.contains(QStringLiteral("im"))) {
        i.imagen = QImage::fromData(
            QByteArray::fromBase64(o.value(QStringLiteral("im")).toString().toLatin1()), "PNG");
        // An image that fails to decode as PNG is treated as damage rather than dropped.
        if (i.imagen.isNull()) danado(QStringLiteral("una imagen está dañada"));
    }
    // A missing "b" gives an empty array, and therefore no bars.
    for (const QJsonValue &b : o.value(QStringLiteral("b")).toArray())
        i.barras.append(leerRectangulo(b));
    const QJsonArray origen = o.value(QStringLiteral("o")).toArray();
    if (origen.size() != 6) danado(QStringLiteral("un elemento no dice de dónde viene"));
    i.banda = enumerado(origen[0], TipoBanda::PiePagina);
    // Missing or non-integer indices read as -1.
    i.indiceBanda = origen[1].toInt(-1);
    i.indiceElemento = origen[2].toInt(-1);
    i.instancia = origen[3].toInt(-1);
    i.fila = origen[4].toInt(-1);
    i.dato = origen[5].toBool();
    // A missing "v" is undefined, and leerValor turns it into an empty QVariant.
    i.valor = leerValor(o.value(QStringLiteral("v")));
    return i;
}

} // namespace

QByteArray InformePreparado::aBytes(const DocumentoInforme &d)
{
    QJsonArray paginas;
    for (const PaginaDocumento &p : d.paginas) {
        QJsonArray items;
        for (const ItemDibujo &i : p.items)
            items.append(escribirItem(i));
        paginas.append(items);
    }
    // The template is serialized by its own aBytes and parsed back into an object, so it nests in
    // the root as JSON rather than as an escaped string.
    const QJsonObject raiz{
        {QStringLiteral("formato"), QLatin1String(kFormato)},
        {QStringLiteral("version"), kVersion},
        {QStringLiteral("titulo"), d.titulo},
        {QStringLiteral("ancho"), d.anchoMm},
        {QStringLiteral("alto"), d.altoMm},
        {QStringLiteral("plantilla"), QJsonDocument::fromJson(d.plantilla.aBytes()).object()},
        {QStringLiteral("paginas"), paginas},
    };
    return QJsonDocument(raiz).toJson(QJsonDocument::Compact);
}

DocumentoInforme InformePreparado::desdeBytes(const QByteArray &bytes)
{
    // The size is checked before parsing, so oversized input is never handed to the JSON parser.
    if (bytes.size() > kMaximoBytes) danado(QStringLiteral("es demasiado grande"));
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        danado(QStringLiteral("no es un texto JSON válido (%1, posición %2)")
                   .arg(error.errorString())
                   .arg(error.offset));
    // A document whose top level is not an object gives an empty object here, which then fails the
    // format check.
    const QJsonObject raiz = doc.object();
    if (raiz.value(QStringLiteral("formato")).toString() != QLatin1String(kFormato))
        danado(QStringLiteral("no es un informe guardado por este programa"));
    const int version = raiz.value(QStringLiteral("version")).toInt(-1);
    // A missing or non-integer version reads as -1 and counts as damage. A newer version gets its
    // own message because the file may be intact.
    if (version < 1) danado(QStringLiteral("la versión no es válida"));
    if (version > kVersion)
        throw ErrorPlantilla(QStringLiteral("El informe guardado es de una versión posterior (%1) "
                                            "que este programa no conoce.")
                                 .arg(version));
    DocumentoInforme d;
    d.titulo = raiz.value(QStringLiteral("titulo")).toString();
    d.anchoMm = raiz.value(QStringLiteral("ancho")).toDouble();
    d.altoMm = raiz.value(QStringLiteral("alto")).toDouble();
    // The test is negated rather than inverted so that NaN, for which every comparison is false,
    // is also rejected. Each side must lie strictly between 0 and 10000 mm.
    if (!(d.anchoMm > 0 && d.altoMm > 0 && d.anchoMm < 10000 && d.altoMm < 10000))
        danado(QStringLiteral("el tamaño de página no es válido"));
    try {
        // The template object is turned back into bytes so that PlantillaInforme's own reader and
        // checks apply. Its errors are reported as damage to the saved report.
        d.plantilla = PlantillaInforme::desdeBytes(
            QJsonDocument(raiz.value(QStringLiteral("plantilla")).toObject()).toJson());
    } catch (const ErrorPlantilla &e) {
        danado(QStringLiteral("su plantilla está dañada (%1)").arg(e.texto()));
    }
    const QJsonValue paginas = raiz.value(QStringLiteral("paginas"));
    if (!paginas.isArray()) danado(QStringLiteral("no tiene páginas"));
    // An empty page array is accepted and gives a document with no pages.
    for (const QJsonValue &p : paginas.toArray()) {
        if (!p.isArray()) danado(QStringLiteral("una página no es una lista"));
        PaginaDocumento pagina;
        for (const QJsonValue &i : p.toArray())
            pagina.items.append(leerItem(i));
        d.paginas.append(std::move(pagina));
    }
    return d;
}

void InformePreparado::aFichero(const DocumentoInforme &documento, const QString &ruta)
{
    QSaveFile f(ruta);
    // The JSON is built before the file is opened, so a failure while serializing never touches
    // the target.
    const QByteArray bytes = aBytes(documento);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw ErrorPlantilla(QStringLiteral("No se puede escribir el fichero «%1»: %2")
                                 .arg(ruta, f.errorString()));
}

DocumentoInforme InformePreparado::desdeFichero(const QString &ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        throw ErrorPlantilla(
            QStringLiteral("No se puede abrir el informe «%1»: %2").arg(ruta, f.errorString()));
    // The size is checked before readAll, so an oversized file is not loaded into memory.
    if (f.size() > kMaximoBytes) danado(QStringLiteral("es demasiado grande"));
    return desdeBytes(f.readAll());
}

} // namespace rma
