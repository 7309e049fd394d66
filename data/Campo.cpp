#include "Campo.h"

#include "ConjuntoDatos.h"
#include "ErrorBaseDatos.h"

#include <QLocale>

#include <cmath>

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
    if (v.metaType().id() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
    return v.toDateTime();
}

void Campo::fijarValor(const QVariant &v)
{
    m_conjunto.escribirValor(m_indice, v);
}

QVariant Campo::convertir(const QVariant &v) const
{
    if (v.isNull()) return {};
    const bool esTextoEntrada = v.metaType().id() == QMetaType::QString;
    auto error = [&] {
        return ErrorDataSet(QStringLiteral("«%1» no es un valor válido para el campo «%2».")
                                .arg(v.toString(), etiqueta()));
    };
    auto numero = [&]() -> Numerico {
        if (v.metaType() == QMetaType::fromType<Numerico>()) return v.value<Numerico>();
        if (esTextoEntrada) {
            const QString t = v.toString().trimmed();
            const auto n = Numerico::desdeTexto(t);
            if (!n) throw error();
            return *n;
        }
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok) throw error();
        if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float)
            return Numerico::desdeDouble(d, 9);
        return Numerico{v.toLongLong(), 0};
    };
    switch (m_info.tipo) {
    case TipoDato::Entero16:
    case TipoDato::Entero32: {
        if (esTextoEntrada && v.toString().trimmed().isEmpty()) return {};
        const Numerico n = numero().conEscala(0);
        return QVariant(static_cast<int>(n.unidades));
    }
    case TipoDato::Entero64: {
        if (esTextoEntrada && v.toString().trimmed().isEmpty()) return {};
        return QVariant::fromValue<qlonglong>(numero().conEscala(0).unidades);
    }
    case TipoDato::Flotante: {
        if (esTextoEntrada && v.toString().trimmed().isEmpty()) return {};
        if (!esTextoEntrada && v.metaType() != QMetaType::fromType<Numerico>()) {
            bool ok = false;
            const double d = v.toDouble(&ok);
            if (!ok) throw error();
            return d;
        }
        return numero().aDouble();
    }
    case TipoDato::Numerico:
        if (esTextoEntrada && v.toString().trimmed().isEmpty()) return {};
        return QVariant::fromValue(numero().conEscala(m_info.escala));
    case TipoDato::Texto:
    case TipoDato::BlobTexto:
        if (v.metaType().id() == QMetaType::QByteArray) return QString::fromLatin1(v.toByteArray());
        return v.toString();
    case TipoDato::BlobBinario:
        return v.toByteArray();
    case TipoDato::FechaHora:
        if (v.metaType().id() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
        if (esTextoEntrada) {
            const QString t = v.toString().trimmed();
            if (t.isEmpty()) return {};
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
            throw error();
        }
        if (!v.canConvert<QDateTime>()) throw error();
        return v.toDateTime();
    case TipoDato::Fecha:
        if (esTextoEntrada && v.toString().trimmed().isEmpty()) return {};
        if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().date();
        if (esTextoEntrada) {
            const QDate d = QDate::fromString(v.toString().trimmed(), QStringLiteral("d/M/yyyy"));
            if (!d.isValid()) throw error();
            return d;
        }
        return v.toDate();
    case TipoDato::Hora:
        if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().time();
        return v.toTime();
    case TipoDato::Logico:
        return v.toBool();
    case TipoDato::Desconocido:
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
        if (dt.time() == QTime(0, 0)) return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    }
    case TipoDato::Fecha:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case TipoDato::Hora:
        return v.toTime().toString(QStringLiteral("hh:mm"));
    case TipoDato::Numerico:
        return formatearNumero(v.value<Numerico>(), m_info.escala);
    case TipoDato::Flotante: {
        const double d = v.toDouble();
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
    const Numerico n = valor.conEscala(decimales);
    QString t = n.texto();
    const bool negativo = t.startsWith(QLatin1Char('-'));
    if (negativo) t.remove(0, 1);
    QString entero = t.section(QLatin1Char('.'), 0, 0);
    const QString fraccion = t.section(QLatin1Char('.'), 1, 1);
    if (separadorMiles) {
        for (int i = static_cast<int>(entero.size()) - 3; i > 0; i -= 3)
            entero.insert(i, QLatin1Char('.'));
    }
    QString r = negativo && n.unidades != 0 ? QStringLiteral("-") : QString();
    r += entero;
    if (decimales > 0) r += QLatin1Char(',') + fraccion;
    return r;
}

QString formatearNumero(double valor, int decimales, bool separadorMiles)
{
    return formatearNumero(Numerico::desdeDouble(valor, std::max(decimales, 0)), decimales,
                           separadorMiles);
}

} // namespace rma
