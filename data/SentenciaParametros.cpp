/*
 * Stores parameter values under upper-cased names and writes them into the input message before
 * each execute or open. For each '?' position, prepararEntrada picks a wire type: the declared
 * type when the value fits it, otherwise a wider integer, a double, or a varchar that the engine
 * converts. Each chosen TipoCable is appended as raw bytes to a signature. When every position
 * keeps its declared type, the layout from preparar is used. Otherwise a metadata object is built
 * with the chosen types and cached under that signature. A second pass then writes the null flags
 * and values, creating blobs as needed, and m_disposicionUsada is set last for ejecutar and abrir.
 */
#include "data/Sentencia.h"

#include "data/Conexion.h"
#include "data/FechasFirebird.h"
#include "data/FirebirdComun.h"
#include "data/Transaccion.h"

#include <QDateTime>

#include <cmath>
#include <cstring>
#include <limits>

using namespace Firebird;

namespace rma {

// The parameters of a statement: their values by name and how each one is written into the
// input message the engine reads.

namespace {

// Bool counts as an integer, so true and false go to integer parameters as 1 and 0.
bool esEntero(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

bool esNumero(const QVariant &v)
{
    const int id = v.metaType().id();
    return esEntero(v) || id == QMetaType::Double || id == QMetaType::Float ||
           v.metaType() == QMetaType::fromType<Numerico>();
}

// Every path ends at the target number of decimals: Numerico values are rescaled, integers start
// from scale 0, and everything else goes through desdeDouble.
Numerico comoNumerico(const QVariant &v, int escala)
{
    if (v.metaType() == QMetaType::fromType<Numerico>())
        return v.value<Numerico>().conEscala(escala);
    if (esEntero(v)) return Numerico{v.toLongLong(), 0}.conEscala(escala);
    return Numerico::desdeDouble(v.toDouble(), escala);
}

// Dates and times become text with milliseconds and booleans become 1 or 0, so a parameter sent as
// varchar gets text the engine can convert.
QString comoTexto(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("hh:mm:ss.zzz"));
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return v.toString();
    }
}

// Only SQL_SHORT and SQL_LONG are range-checked: 40000 fails for SQL_SHORT, and any other type
// accepts every value.
bool cabe(std::int64_t v, unsigned tipo)
{
    switch (tipo) {
    case SQL_SHORT:
        return v >= std::numeric_limits<std::int16_t>::min() &&
               v <= std::numeric_limits<std::int16_t>::max();
    case SQL_LONG:
        return v >= std::numeric_limits<std::int32_t>::min() &&
               v <= std::numeric_limits<std::int32_t>::max();
    default:
        return true;
    }
}

} // namespace

QStringList Sentencia::nombresParametros() const
{
    QStringList r;
    for (const QString &n : m_posiciones)
        if (!r.contains(n)) r.append(n);
    return r;
}

bool Sentencia::tieneParametro(const QString &nombre) const
{
    // Names are compared upper-cased, the same form in which preparar stored them.
    return m_indiceNombre.contains(nombre.toUpper());
}

void Sentencia::fijar(const QString &nombre, const QVariant &valor)
{
    const auto it = m_indiceNombre.constFind(nombre.toUpper());
    if (it == m_indiceNombre.constEnd())
        throw ErrorBaseDatos(TipoErrorBaseDatos::Parametro,
                             QStringLiteral("La sentencia no tiene el parámetro «%1».").arg(nombre),
                             m_sql);
    // The value goes into the single slot of its name, so every position using that name sends it.
    // It stays there until the next fijar or limpiarParametros.
    m_valores[*it] = valor;
}

void Sentencia::limpiarParametros()
{
    for (QVariant &v : m_valores)
        v = QVariant();
}

QVariant Sentencia::parametro(const QString &nombre) const
{
    const auto it = m_indiceNombre.constFind(nombre.toUpper());
    // An unknown name gives a null QVariant here, whereas fijar throws.
    return it == m_indiceNombre.constEnd() ? QVariant() : m_valores[*it];
}

void Sentencia::prepararEntrada()
{
    fb::Estado st;
    const unsigned n = static_cast<unsigned>(m_posiciones.size());
    // There is one wire type per position, so a name used twice can still travel with two
    // different types when the declared types differ.
    std::vector<TipoCable> cables(n);
    QByteArray firma;
    bool igual = true;
    const bool dialecto3 = m_transaccion.conexion().dialecto() >= 3;
    std::vector<QByteArray> textos(n);
    std::vector<Numerico> numeros(n);

    for (unsigned i = 0; i < n; ++i) {
        const QVariant &v = m_valores[m_indiceNombre.value(m_posiciones[static_cast<int>(i)])];
        const TipoCable &orig = m_originales[i];
        TipoCable c = orig;
        const bool nulo = v.isNull();
        // Sends the value as VARCHAR. Its length is the larger of the declared text length and the
        // value's byte length, and at least 1. A CHAR(10) parameter given "abc" keeps length 10,
        // while an integer parameter given "12a" gets length 3 and charset 0.
        auto comoVarchar = [&] {
            textos[i] = fb::aLatin1(comoTexto(v));
            c.tipo = SQL_VARYING;
            c.subtipo = 0;
            c.escala = 0;
            const bool eraTexto = orig.tipo == SQL_TEXT || orig.tipo == SQL_VARYING;
            c.longitud =
                std::max<unsigned>(eraTexto ? orig.longitud : 0,
                                   std::max<unsigned>(1, static_cast<unsigned>(textos[i].size())));
            if (!eraTexto) c.charset = 0;
        };
        // A NULL writes only the null flag. CHAR still becomes VARCHAR, and an untyped SQL_NULL
        // gets a VARCHAR of length 1 so the message has a concrete type. Every other type keeps
        // its declared form.
        if (nulo) {
            if (orig.tipo == SQL_TEXT) {
                c.tipo = SQL_VARYING;
            } else if (orig.tipo == SQL_NULL) {
                c.tipo = SQL_VARYING;
                c.longitud = 1;
            }
        } else {
            switch (orig.tipo) {
            case SQL_TEXT:
            case SQL_VARYING:
                comoVarchar();
                break;
            case SQL_SHORT:
            case SQL_LONG:
            case SQL_INT64:
                if (esNumero(v)) {
                    // The value is held at the parameter's own decimals: a scale of -2 gives 2
                    // decimals, so the unidades count is what gets written.
                    numeros[i] = comoNumerico(v, -orig.escala);
                    // A value too large for SHORT or LONG is widened: in dialect 3 to INT64 with
                    // the same scale, otherwise to a double with scale 0.
                    if (!cabe(numeros[i].unidades, orig.tipo)) {
                        if (dialecto3) {
                            c.tipo = SQL_INT64;
                        } else {
                            c.tipo = SQL_DOUBLE;
                            c.escala = 0;
                        }
                    }
                } else {
                    comoVarchar();
                }
                break;
            case SQL_FLOAT:
            case SQL_DOUBLE:
            case SQL_D_FLOAT:
                if (esNumero(v)) {
                    // Floating-point parameters always receive a double, whatever kind of number
                    // is given.
                    c.tipo = SQL_DOUBLE;
                    c.escala = 0;
                } else {
                    comoVarchar();
                }
                break;
            case SQL_TIMESTAMP:
            case SQL_TYPE_DATE:
            case SQL_TYPE_TIME: {
                const int id = v.metaType().id();
                // QDateTime and QDate are accepted for all three temporal types. A QTime is
                // accepted only for TIME. Anything else goes as text.
                if (id != QMetaType::QDateTime && id != QMetaType::QDate && id != QMetaType::QTime)
                    comoVarchar();
                else if (id == QMetaType::QTime && orig.tipo != SQL_TYPE_TIME)
                    comoVarchar();
                break;
            }
            case SQL_BLOB:
                // For a blob, a QByteArray is sent as raw bytes and any other value as converted
                // text. The blob itself is created in the second pass.
                textos[i] = v.metaType().id() == QMetaType::QByteArray ? v.toByteArray()
                                                                       : fb::aLatin1(comoTexto(v));
                break;
            case SQL_BOOLEAN:
                // A boolean parameter keeps its type for any number, which is later written
                // through toBool. Non-numbers go as text.
                if (!esNumero(v)) comoVarchar();
                break;
            default: // SQL_NULL and types the module does not write: let the engine convert text
                // In dialect 1 an integer that fits 32 bits goes as SQL_LONG. Any other number
                // goes as a double, and everything else as text.
                if (esEntero(v) && !dialecto3 && cabe(v.toLongLong(), SQL_LONG)) {
                    c.tipo = SQL_LONG;
                    c.escala = 0;
                    c.longitud = sizeof(ISC_LONG);
                    numeros[i] = Numerico{v.toLongLong(), 0};
                } else if (esNumero(v)) {
                    c.tipo = SQL_DOUBLE;
                    c.escala = 0;
                    c.longitud = sizeof(double);
                } else {
                    comoVarchar();
                }
                break;
            }
        }
        // The lengths are fixed for the widened types, so that the signature and the built
        // metadata agree.
        if (c.tipo == SQL_DOUBLE) c.longitud = sizeof(double);
        if (c.tipo == SQL_INT64) c.longitud = sizeof(ISC_INT64);
        // igual stays true only while every position matches its declared type in all five fields.
        if (c.tipo != orig.tipo || c.longitud != orig.longitud || c.escala != orig.escala ||
            c.charset != orig.charset || c.subtipo != orig.subtipo)
            igual = false;
        // Equal signatures reuse the cached layout, so a loop that sends the same kinds of values
        // builds the metadata only once.
        firma.append(reinterpret_cast<const char *>(&c), sizeof c);
        cables[i] = c;
    }
    st.comprobar(m_sql);

    const Disposicion *disp = &m_disposicionOriginal;
    if (!igual) {
        auto it = m_metaEntradaPorFirma.find(firma);
        if (it == m_metaEntradaPorFirma.end()) {
            IMetadataBuilder *b = m_metaEntrada->getBuilder(st.get());
            st.comprobar(m_sql);
            for (unsigned i = 0; i < n; ++i) {
                // The low bit is set on every field, making them all nullable so that a null flag
                // can be written for any of them.
                b->setType(st.get(), i, cables[i].tipo | 1u);
                b->setSubType(st.get(), i, cables[i].subtipo);
                b->setLength(st.get(), i, cables[i].longitud);
                b->setScale(st.get(), i, cables[i].escala);
                b->setCharSet(st.get(), i, cables[i].charset);
            }
            IMessageMetadata *meta = b->getMetadata(st.get());
            // The builder is released as soon as the metadata exists. The metadata belongs to the
            // cache entry, and liberar releases it.
            b->release();
            st.comprobar(m_sql);
            it = m_metaEntradaPorFirma.insert(firma, disposicionDe(meta));
        }
        disp = &it.value();
    }

    // The buffer is rebuilt at the chosen layout's length on every call, so the values of a
    // previous run never carry over.
    m_bufferEntrada.assign(disp->longitud, 0);
    unsigned char *buf = m_bufferEntrada.data();
    for (unsigned i = 0; i < n; ++i) {
        const QVariant &v = m_valores[m_indiceNombre.value(m_posiciones[static_cast<int>(i)])];
        // The null flag is -1 for NULL and 0 otherwise. The value bytes of a NULL stay zero.
        auto *nulo = reinterpret_cast<short *>(buf + disp->nulos[i]);
        if (v.isNull()) {
            *nulo = -1;
            continue;
        }
        *nulo = 0;
        unsigned char *p = buf + disp->offsets[i];
        const TipoCable &c = cables[i];
        switch (c.tipo) {
        case SQL_VARYING: {
            // A VARCHAR is written as a 2-byte length followed by its bytes.
            const auto len = static_cast<unsigned short>(textos[i].size());
            std::memcpy(p, &len, sizeof len);
            std::memcpy(p + sizeof len, textos[i].constData(), len);
            break;
        }
        case SQL_SHORT: {
            // SHORT and LONG are written from unidades only when cabe accepted the value, because
            // otherwise the type was widened above.
            const auto x = static_cast<std::int16_t>(numeros[i].unidades);
            std::memcpy(p, &x, sizeof x);
            break;
        }
        case SQL_LONG: {
            const auto x = static_cast<std::int32_t>(numeros[i].unidades);
            std::memcpy(p, &x, sizeof x);
            break;
        }
        case SQL_INT64: {
            const std::int64_t x = numeros[i].unidades;
            std::memcpy(p, &x, sizeof x);
            break;
        }
        case SQL_DOUBLE: {
            // Doubles are taken from the original value, not from numeros. A Numerico is converted
            // with aDouble.
            const double x = v.metaType() == QMetaType::fromType<Numerico>()
                                 ? v.value<Numerico>().aDouble()
                                 : v.toDouble();
            std::memcpy(p, &x, sizeof x);
            break;
        }
        case SQL_FLOAT: {
            const float x = v.toFloat();
            std::memcpy(p, &x, sizeof x);
            break;
        }
        case SQL_TIMESTAMP: {
            ISC_TIMESTAMP ts;
            // A QDate sent to a TIMESTAMP gets a time of 0, that is, midnight.
            if (v.metaType().id() == QMetaType::QDate) {
                ts.timestamp_date = codificarFecha(v.toDate());
                ts.timestamp_time = 0;
            } else {
                const QDateTime dt = v.toDateTime();
                ts.timestamp_date = codificarFecha(dt.date());
                ts.timestamp_time = codificarHora(dt.time());
            }
            std::memcpy(p, &ts, sizeof ts);
            break;
        }
        case SQL_TYPE_DATE: {
            const ISC_DATE d = codificarFecha(
                v.metaType().id() == QMetaType::QDate ? v.toDate() : v.toDateTime().date());
            std::memcpy(p, &d, sizeof d);
            break;
        }
        case SQL_TYPE_TIME: {
            const ISC_TIME t = codificarHora(
                v.metaType().id() == QMetaType::QTime ? v.toTime() : v.toDateTime().time());
            std::memcpy(p, &t, sizeof t);
            break;
        }
        case SQL_BOOLEAN: {
            const FB_BOOLEAN b = v.toBool() ? FB_TRUE : FB_FALSE;
            std::memcpy(p, &b, sizeof b);
            break;
        }
        case SQL_BLOB: {
            ISC_QUAD id;
            // Each blob parameter gets a new blob in the transaction, written in 32 KiB segments.
            // Empty data writes no segments. If a segment fails, the blob interface is released
            // before the error is thrown. The blob id is what goes into the message.
            IBlob *blob = m_transaccion.conexion().attachment()->createBlob(
                st.get(), m_transaccion.handle(), &id, 0, nullptr);
            st.comprobar(m_sql);
            const QByteArray &datos = textos[i];
            constexpr int kSegmento = 32 * 1024;
            for (qsizetype hecho = 0; hecho < datos.size(); hecho += kSegmento) {
                const auto len =
                    static_cast<unsigned>(std::min<qsizetype>(kSegmento, datos.size() - hecho));
                blob->putSegment(st.get(), len, datos.constData() + hecho);
                if (st.fallo()) {
                    blob->release();
                    st.lanzar(m_sql);
                }
            }
            blob->close(st.get());
            st.comprobar(m_sql);
            std::memcpy(p, &id, sizeof id);
            break;
        }
        default:
            break;
        }
    }
    st.comprobar(m_sql);
    // The layout is recorded only after every value has been written, so ejecutar and abrir pass
    // its metadata together with the matching m_bufferEntrada.
    m_disposicionUsada = disp;
}

} // namespace rma
