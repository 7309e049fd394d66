/*
 * Gives a dataset's columns their behaviour. A Campo holds no value of its own: it reads and
 * writes through ConjuntoDatos by its column index. convertir turns incoming values into the
 * column's type and throws ErrorDataSet naming the field's label when a value is invalid or too
 * large. textoVisualizacion builds display text, with dates as dd/MM/yyyy and numbers through
 * formatearNumero using "." for thousands and "," for decimals. Numbers pass through Numerico, a
 * count of units at a decimal scale, and are bounded to 64 bits before being rescaled.
 */
#include "data/Campo.h"

#include "data/ConjuntoDatos.h"
#include "data/ErrorBaseDatos.h"
#include "data/ErrorDataSet.h"
#include "data/TextoLatin1.h"

#include <QLocale>

#include <cmath>
#include <cstdint>

namespace rma {

Campo::Campo(ConjuntoDatos &conjunto, int indice, const InfoColumna &info)
    : m_conjunto(conjunto), m_indice(indice), m_info(info)
{
    m_requerido = false; // NOT NULL columns are checked by the database, with its own message
}

bool Campo::esNumerico() const
{
    switch (m_info.tipo) {
    case TipoDato::Entero16:
    case TipoDato::Entero32:
    case TipoDato::Entero64:
    case TipoDato::Flotante:
    case TipoDato::Numerico:
        return true;
    default:
        return false;
    }
}

QVariant Campo::valor() const
{
    return m_conjunto.leerValor(m_indice);
}

QVariant Campo::valorAnterior() const
{
    return m_conjunto.valorAnterior(m_indice);
}

QString Campo::comoTexto() const
{
    const QVariant v = valor();
    if (v.isNull()) return {};
    switch (m_info.tipo) {
    case TipoDato::FechaHora:
    case TipoDato::Fecha:
    case TipoDato::Hora:
        return textoVisualizacion();
    default:
        return v.toString();
    }
}

double Campo::comoDouble() const
{
    const QVariant v = valor();
    if (v.metaType() == QMetaType::fromType<Numerico>()) return v.value<Numerico>().aDouble();
    return v.toDouble();
}

QDateTime Campo::comoFechaHora() const
{
    const QVariant v = valor();
    // A date-only value reads as midnight of that day.
    if (v.metaType().id() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
    return v.toDateTime();
}

void Campo::fijarValor(const QVariant &v)
{
    m_conjunto.escribirValor(m_indice, v);
}

namespace {

// Whether a double can become a 64-bit count of 10^-escala units.
bool cabeEnEscala(double d, int escala)
{
    // 9.2e18 sits just below the largest signed 64-bit value; at escala 2 this accepts |d| below
    // 9.2e16.
    return std::isfinite(d) && std::fabs(d) * std::pow(10.0, escala) < 9.2e18;
}

} // namespace

QVariant Campo::convertir(const QVariant &v) const
{
    // NULL passes through as NULL for every field type.
    if (v.isNull()) return {};
    const bool esTextoEntrada = v.metaType().id() == QMetaType::QString;
    auto error = [&] {
        return ErrorDataSet(QStringLiteral("«%1» no es un valor válido para el campo «%2».")
                                .arg(v.toString(), etiqueta()));
    };
    auto noCabe = [&] {
        return ErrorDataSet(QStringLiteral("El valor «%1» no cabe en el campo «%2».")
                                .arg(v.toString(), etiqueta()));
    };
    // The scale the value is read at: the field's own for NUMERIC, none for integers.
    const int escalaDestino = m_info.tipo == TipoDato::Numerico ? m_info.escala
                              : m_info.tipo == TipoDato::Flotante ? 9
                                                                  : 0;
    // Order tried: a Numerico as it is; text as a plain decimal, else as a C-locale double;
    // doubles and floats scaled to escalaDestino; any other variant as a scale-0 integer.
    auto numero = [&]() -> Numerico {
        if (v.metaType() == QMetaType::fromType<Numerico>()) return v.value<Numerico>();
        if (esTextoEntrada) {
            const QString t = v.toString().trimmed();
            const auto n = Numerico::desdeTexto(t);
            if (n) return *n;
            // Not a plain decimal ("1e300"): a number all the same, checked for size below.
            bool ok = false;
            // The comma becomes a point so Spanish input parses: "1,5e3" becomes "1.5e3", giving
            // 1500.
            const double d = QLocale::c().toDouble(QString(t).replace(QLatin1Char(','), QLatin1Char('.')), &ok);
            if (!ok) throw error();
            if (!cabeEnEscala(d, escalaDestino)) throw noCabe();
            return Numerico::desdeDouble(d, escalaDestino);
        }
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok) throw error();
        if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float) {
            if (!cabeEnEscala(d, escalaDestino)) throw noCabe();
            return Numerico::desdeDouble(d, escalaDestino);
        }
        // toLongLong would wrap such a value, so it is refused first.
        if (v.metaType().id() == QMetaType::ULongLong && v.toULongLong() > INT64_MAX) throw noCabe();
        return Numerico{v.toLongLong(), 0};
    };
    // A number that needs more units than 64 bits hold at that scale cannot be stored.
    auto conEscala = [&](const Numerico &n, int escala) -> Numerico {
        // Raising the scale multiplies the units by 10^difference, so the limit shrinks
        // accordingly: 5e16 units going from scale 0 to 2 meet a limit of 9.2e16 and pass, while
        // 1e17 throws; lowering the scale needs no check.
        if (escala > n.escala) {
            const double limite = 9.2e18 / std::pow(10.0, escala - n.escala);
            if (std::fabs(static_cast<double>(n.unidades)) >= limite) throw noCabe();
        }
        return n.conEscala(escala);
    };
    switch (m_info.tipo) {
    case TipoDato::Entero16:
    case TipoDato::Entero32: {
        // Blank text clears a number field to NULL rather than storing zero.
        if (esTextoEntrada && v.toString().trimmed().isEmpty()) return {};
        const Numerico n = conEscala(numero(), 0);
        const std::int64_t minimo = m_info.tipo == TipoDato::Entero16 ? INT16_MIN : INT32_MIN;
        const std::int64_t maximo = m_info.tipo == TipoDato::Entero16 ? INT16_MAX : INT32_MAX;
        // Checked after the value is brought to scale 0: "40000" into Entero16 throws noCabe.
        if (n.unidades < minimo || n.unidades > maximo) throw noCabe();
        return QVariant(static_cast<int>(n.unidades));
    }
    case TipoDato::Entero64: {
        if (esTextoEntrada && v.toString().trimmed().isEmpty()) return {};
        // No further bound, since conEscala already keeps the units within 64 bits.
        return QVariant::fromValue<qlonglong>(conEscala(numero(), 0).unidades);
    }
    case TipoDato::Flotante: {
        if (esTextoEntrada && v.toString().trimmed().isEmpty()) return {};
        // Integers and doubles are stored as doubles directly, without going through Numerico.
        if (!esTextoEntrada && v.metaType() != QMetaType::fromType<Numerico>()) {
            bool ok = false;
            const double d = v.toDouble(&ok);
            if (!ok) throw error();
            return d;
        }
        // Text that is not a plain decimal, such as "1e3", is parsed as a C-locale double;
        // infinities are refused.
        if (esTextoEntrada && !Numerico::desdeTexto(v.toString())) {
            bool ok = false;
            const double d = QLocale::c().toDouble(
                v.toString().trimmed().replace(QLatin1Char(','), QLatin1Char('.')), &ok);
            if (!ok || !std::isfinite(d)) throw error();
            return d;
        }
        // Only a Numerico or plain decimal text reaches here; it becomes a double through aDouble.
        return numero().aDouble();
    }
    case TipoDato::Numerico: {
        if (esTextoEntrada && v.toString().trimmed().isEmpty()) return {};
        const Numerico n = conEscala(numero(), m_info.escala);
        // 18 digits is the most a NUMERIC holds, whichever way the engine keeps it.
        if (n.unidades <= -1000000000000000000LL || n.unidades >= 1000000000000000000LL)
            throw noCabe();
        return QVariant::fromValue(n);
    }
    case TipoDato::Texto:
    case TipoDato::BlobTexto: {
        // Bytes are read as Latin-1 on this path, without the character or length checks below.
        if (v.metaType().id() == QMetaType::QByteArray) return QString::fromLatin1(v.toByteArray());
        const QString texto = v.toString();
        // The database speaks ISO8859_1: anything else would be lost or refused on writing.
        if (const QString fuera = caracterNoAdmitido(texto); !fuera.isEmpty())
            throw ErrorDataSet(
                QStringLiteral("El campo «%1» contiene un carácter que la base de datos no "
                               "admite: «%2».")
                    .arg(etiqueta(), fuera));
        // Length counts QString units; a longitud of zero or less means no limit, and BlobTexto is
        // never limited.
        if (m_info.tipo == TipoDato::Texto && m_info.longitud > 0 &&
            texto.size() > m_info.longitud)
            throw ErrorDataSet(QStringLiteral("El campo «%1» admite %2 caracteres como máximo y "
                                              "el texto tiene %3.")
                                   .arg(etiqueta())
                                   .arg(m_info.longitud)
                                   .arg(texto.size()));
        return texto;
    }
    case TipoDato::BlobBinario:
        return v.toByteArray();
    case TipoDato::FechaHora:
        // A date alone becomes midnight of that day.
        if (v.metaType().id() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
        if (esTextoEntrada) {
            const QString t = v.toString().trimmed();
            if (t.isEmpty()) return {};
            // Formats are tried in order and the first valid one wins. With "d/M/yy", Qt reads
            // years as 19xx, so "5/3/49" becomes 2049 while "5/3/50" stays 1950.
            for (const char *f : {"d/M/yyyy H:mm:ss", "d/M/yyyy H:mm", "d/M/yyyy", "d/M/yy",
                                  "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd"}) {
                QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(f));
                if (dt.isValid()) {
                    if (QString::fromLatin1(f).endsWith(QLatin1String("/yy")) &&
                        dt.date().year() < 1950)
                        dt = dt.addYears(100);
                    return dt;
                }
            }
            // Text that matches none of the formats is refused.
            throw error();
        }
        // Non-text values must be convertible to QDateTime.
        if (!v.canConvert<QDateTime>()) throw error();
        return v.toDateTime();
    case TipoDato::Fecha:
        if (esTextoEntrada && v.toString().trimmed().isEmpty()) return {};
        // A date-time keeps only its date; text is accepted only as d/M/yyyy.
        if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().date();
        if (esTextoEntrada) {
            const QDate d = QDate::fromString(v.toString().trimmed(), QStringLiteral("d/M/yyyy"));
            if (!d.isValid()) throw error();
            return d;
        }
        return v.toDate();
    case TipoDato::Hora:
        // A date-time keeps only its time.
        if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().time();
        return v.toTime();
    case TipoDato::Logico:
        // QVariant's rules apply: text "0" or "false" gives false.
        return v.toBool();
    case TipoDato::Desconocido:
        // Unknown types are stored untouched.
        return v;
    }
    return v;
}

QString Campo::textoVisualizacion() const
{
    const QVariant v = valor();
    if (v.isNull()) return {};
    switch (m_info.tipo) {
    case TipoDato::FechaHora: {
        const QDateTime dt = v.toDateTime();
        // Midnight is shown as a date alone, so a stored time of exactly 00:00 does not appear.
        if (dt.time() == QTime(0, 0)) return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    }
    case TipoDato::Fecha:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case TipoDato::Hora:
        // Seconds are not shown.
        return v.toTime().toString(QStringLiteral("hh:mm"));
    case TipoDato::Numerico:
        return formatearNumero(v.value<Numerico>(), m_info.escala);
    case TipoDato::Flotante: {
        const double d = v.toDouble();
        // Whole values get no decimals and the rest get two: 3.0 shows "3" and 1234.5 shows
        // "1.234,50".
        return formatearNumero(d, d == std::floor(d) ? 0 : 2);
    }
    case TipoDato::BlobBinario:
        return QStringLiteral("(binario)");
    default:
        return v.toString();
    }
}

QString formatearNumero(const Numerico &valor, int decimales, bool separadorMiles)
{
    // The value is rescaled to decimales first; units -123450 at scale 2 give text "-1234.50",
    // with entero "1234" and fraccion "50".
    const Numerico n = valor.conEscala(decimales);
    QString t = n.texto();
    const bool negativo = t.startsWith(QLatin1Char('-'));
    if (negativo) t.remove(0, 1);
    QString entero = t.section(QLatin1Char('.'), 0, 0);
    const QString fraccion = t.section(QLatin1Char('.'), 1, 1);
    if (separadorMiles) {
        // Points are inserted from the right every three digits: "1234567" becomes "1234.567" at
        // i=4, then "1.234.567" at i=1.
        for (int i = static_cast<int>(entero.size()) - 3; i > 0; i -= 3)
            entero.insert(i, QLatin1Char('.'));
    }
    // The sign is kept only when the rescaled units are non-zero, so a tiny negative that rounds
    // away shows "0", not "-0".
    QString r = negativo && n.unidades != 0 ? QStringLiteral("-") : QString();
    r += entero;
    // With zero or negative decimales there is no comma part.
    if (decimales > 0) r += QLatin1Char(',') + fraccion;
    return r;
}

QString formatearNumero(double valor, int decimales, bool separadorMiles)
{
    // A negative decimales is clamped to scale 0 for the conversion.
    return formatearNumero(Numerico::desdeDouble(valor, std::max(decimales, 0)), decimales,
                           separadorMiles);
}

} // namespace rma
