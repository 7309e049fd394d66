/*
 * Builds the condition lines that the filter dialog inserts into a list's SELECT. Text values
 * become three LIKE tests: one as typed and two with cases changed by cambiarCajaLatin1. Numbers
 * and dates are converted and written in their own form, and an empty value tests for NULL. Each
 * builder line starts with " AND" and wraps its tests in parentheses, so origenDeLinea can find
 * the tested column and anadirCondicion can join a second value of the same field to that line
 * with OR. Any value that cannot be written throws ErrorFiltro.
 */
#include "listas/FiltroCondiciones.h"

#include "data/TextoLatin1.h"

#include <QRegularExpression>

#include <cmath>

namespace rma {

TipoFiltroCampo tipoFiltroDe(TipoDato tipo, bool comoCasilla)
{
    switch (tipo) {
    case TipoDato::Texto:
    case TipoDato::BlobTexto:
        return TipoFiltroCampo::Texto;
    case TipoDato::Logico:
        return TipoFiltroCampo::Logico;
    case TipoDato::Entero16:
        return comoCasilla ? TipoFiltroCampo::Logico : TipoFiltroCampo::Numerico;
    case TipoDato::Entero32:
    case TipoDato::Entero64:
    case TipoDato::Flotante:
    case TipoDato::Numerico:
        return TipoFiltroCampo::Numerico;
    case TipoDato::Fecha:
    case TipoDato::FechaHora:
        return TipoFiltroCampo::Fecha;
    // Any type not listed here gives Ninguno, so the dialog offers no value page for it.
    default:
        return TipoFiltroCampo::Ninguno;
    }
}

namespace filtro {

namespace {

const QChar kEscape = QLatin1Char('\\');

// The user's wildcards become the engine's; a "%" or "_" the user typed is searched as that
// character (escaped). Double quotes and control characters stand for any one letter: a
// double quote always has, and a line break would split the condition line.
struct Patron
{
    QString patron;  // for the LIKE literal
    QString legible; // as the user reads it
    bool escapado = false;
};

Patron patronDe(const QString &tecleado)
{
    Patron p;
    // This is decided on the whole text before the loop. Only when a "%" or "_" was typed are "%",
    // "_" and the backslash escaped; otherwise no ESCAPE clause is written and a backslash is an
    // ordinary character. For example, "50%*" gives the pattern "50\%%", the readable "50%%" and
    // escapado true.
    p.escapado = tecleado.contains(QLatin1Char('%')) || tecleado.contains(QLatin1Char('_'));
    for (const QChar c : tecleado) {
        if (c == QLatin1Char('*')) {
            p.patron += QLatin1Char('%');
            p.legible += QLatin1Char('%');
        } else if (c == QLatin1Char('?') || c == QLatin1Char('"') ||
                   c.category() == QChar::Other_Control) {
            p.patron += QLatin1Char('_');
            p.legible += QLatin1Char('_');
        } else if (p.escapado && (c == QLatin1Char('%') || c == QLatin1Char('_') || c == kEscape)) {
            p.patron += kEscape;
            p.patron += c;
            p.legible += c;
        } else {
            p.patron += c;
            p.legible += c;
        }
    }
    return p;
}

QString prueba(const QString &origen, const QString &patron, bool escapado)
{
    QString r = QStringLiteral("(") + origen + QStringLiteral(" like ") + literal(patron);
    // Without escapado no ESCAPE clause is written, so the backslashes added above appear only
    // together with it.
    if (escapado) r += QStringLiteral(" ESCAPE ") + literal(QString(kEscape));
    return r + QStringLiteral(" ) ");
}

bool esParteIdentificador(QChar c)
{
    // The dot and the double quote count as part of an identifier, so a dotted or double-quoted
    // origin reads as one run in origenDeLinea.
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') ||
           c == QLatin1Char('.') || c == QLatin1Char('"');
}

// Reads a keyword at i (whole word, any case) and moves past it and the blanks after it.
bool leerPalabra(const QString &t, int &i, QLatin1String palabra)
{
    const int n = static_cast<int>(palabra.size());
    if (t.mid(i, n).compare(palabra, Qt::CaseInsensitive) != 0) return false;
    // A match that runs on into an identifier is refused, so "ANDREA" is not read as the keyword
    // AND.
    if (i + n < t.size() && esParteIdentificador(t[i + n])) return false;
    i += n;
    while (i < t.size() && t[i].isSpace())
        ++i;
    return true;
}

void saltarBlancos(const QString &t, int &i)
{
    while (i < t.size() && t[i].isSpace())
        ++i;
}

} // namespace

// The engine holds text in ISO8859_1: a letter outside it can be neither stored nor searched.
void exigirLatin1(const QString &texto)
{
    for (const QChar c : texto)
        if (c.unicode() > 0xFF)
            throw ErrorFiltro(
                QStringLiteral(
                    "El texto contiene un carácter que la base de datos no admite: «%1».")
                    .arg(c));
}

QString literal(const QString &texto)
{
    // For example, O'Brien becomes 'O''Brien'.
    QString r = texto;
    r.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + r + QLatin1Char('\'');
}

LineaFiltro lineaTexto(const QString &origen, const QString &tecleado, bool distinto)
{
    exigirLatin1(tecleado);
    LineaFiltro r;
    // An empty text matches NULL or '' and ignores distinto: the condition is the same whether or
    // not distinto is set.
    if (tecleado.isEmpty()) {
        r.condicion = QStringLiteral(" AND ( (") + origen + QStringLiteral(" IS NULL) ") +
                      QStringLiteral(" OR (") + origen + QStringLiteral("= '') )");
        r.valorLegible = ValorNulo;
        return r;
    }
    const Patron p = patronDe(tecleado);
    // The three tests are joined with OR. With distinto the whole group is wrapped in NOT, so a
    // row is left out when any of the three patterns matches.
    r.condicion = (distinto ? QStringLiteral(" AND NOT( ") : QStringLiteral(" AND ( ")) +
                  prueba(origen, p.patron, p.escapado) + QStringLiteral(" OR ") +
                  prueba(origen, cambiarCajaLatin1(p.patron, true), p.escapado) + QStringLiteral(" OR ") +
                  prueba(origen, cambiarCajaLatin1(p.patron, false), p.escapado) + QStringLiteral(" ) ");
    r.valorLegible = distinto ? QStringLiteral("(no)") + p.legible : p.legible;
    return r;
}

LineaFiltro lineaLogico(const QString &origen, bool verdadero)
{
    // The column is compared with 1 or 0, which suits both Logico columns and small integers shown
    // as check boxes.
    return {QStringLiteral(" AND ( ") + origen + QStringLiteral(" = ") +
                (verdadero ? QStringLiteral("1") : QStringLiteral("0")) + QStringLiteral(" ) "),
            verdadero ? Verdadero : Falso};
}

QString numeroSql(const QString &tecleado)
{
    QString t = tecleado;
    // Dots are thousands separators and are dropped, so "12.345,5" becomes "12345.5" and a typed
    // "1.5" reads as 15. A "%" becomes a blank and is trimmed away, so "15%" gives "15".
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    t.replace(QLatin1Char('%'), QLatin1Char(' '));
    t = t.trimmed();
    static const QRegularExpression numero(
        QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?$"));
    bool ok = numero.match(t).hasMatch();
    const double v = ok ? t.toDouble(&ok) : 0.0;
    if (!ok || !std::isfinite(v))
        throw ErrorFiltro(QStringLiteral("«%1» no es un número válido.").arg(tecleado));
    // The form is normalized before it is written: "+.5" becomes "0.5", "-.5" becomes "-0.5" (the
    // zero goes in before the dot found by indexOf), and "3." becomes "3".
    if (t.startsWith(QLatin1Char('+'))) t.remove(0, 1);
    if (t.startsWith(QLatin1Char('.')) || t.startsWith(QLatin1String("-.")))
        t.insert(t.indexOf(QLatin1Char('.')), QLatin1Char('0'));
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    return t;
}

LineaFiltro lineaNumero(const QString &origen, const QString &desde, const QString &hasta)
{
    const bool hayDesde = !desde.trimmed().isEmpty();
    const bool hayHasta = !hasta.trimmed().isEmpty();
    LineaFiltro r;
    if (hayDesde && hayHasta) {
        const QString d = numeroSql(desde), h = numeroSql(hasta);
        // Both ends are compared as converted doubles, so equal ends are allowed and give a single
        // value.
        if (d.toDouble() > h.toDouble()) throw ErrorFiltro(DesdeMayorQueHasta);
        r.condicion = QStringLiteral(" AND ( (") + origen + QStringLiteral(" >= ") + d +
                      QStringLiteral(" ) ") + QStringLiteral(" AND (") + origen +
                      QStringLiteral(" <= ") + h + QStringLiteral(" ) ") + QStringLiteral(" ) ");
        // The readable value shows the converted forms, not what was typed.
        r.valorLegible = QStringLiteral(">= ") + d + QStringLiteral(" y <=") + h;
    } else if (hayHasta) {
        const QString h = numeroSql(hasta);
        r.condicion = QStringLiteral(" AND ( (") + origen + QStringLiteral(" <= ") + h +
                      QStringLiteral(" ) ") + QStringLiteral(" ) ");
        r.valorLegible = QStringLiteral("<= ") + h;
    } else if (hayDesde) {
        const QString d = numeroSql(desde);
        r.condicion = QStringLiteral(" AND ( (") + origen + QStringLiteral(" >= ") + d +
                      QStringLiteral(" ) ") + QStringLiteral(" ) ");
        r.valorLegible = QStringLiteral(">= ") + d;
    } else {
        // A number column compared with '' is a conversion error in the engine: a number
        // without value is only NULL.
        r.condicion = QStringLiteral(" AND ( (") + origen + QStringLiteral(" IS NULL ) ) ");
        r.valorLegible = ValorNulo;
    }
    return r;
}

QString fechaSql(const QDate &fecha)
{
    // For example, 9 March 2024 gives "3/9/2024".
    return QStringLiteral("%1/%2/%3").arg(fecha.month()).arg(fecha.day()).arg(fecha.year());
}

LineaFiltro lineaFecha(const QString &origen, const QDate &desde, const QDate &hasta)
{
    if (!desde.isValid() || !hasta.isValid())
        throw ErrorFiltro(QStringLiteral("La fecha no es válida."));
    if (desde > hasta) throw ErrorFiltro(DesdePosteriorAHasta);
    LineaFiltro r;
    // Both ends are inclusive: the same day given twice covers that whole day, from 00:00:00 to
    // 23:59:59.999.
    r.condicion = QStringLiteral(" AND ( (") + origen + QStringLiteral(" >= '") + fechaSql(desde) +
                  QStringLiteral(" 00:00:00' ) ") + QStringLiteral(" AND (") + origen +
                  QStringLiteral(" <= '") + fechaSql(hasta) + QStringLiteral(" 23:59:59.999' ) ") +
                  QStringLiteral(" ) ");
    // The user reads dates day first.
    const QString formato = QStringLiteral("dd/MM/yyyy");
    r.valorLegible = QStringLiteral(">= ") + desde.toString(formato) + QStringLiteral(" y <=") +
                     hasta.toString(formato);
    return r;
}

QString lineaLegible(const QString &titulo, const QString &valorLegible)
{
    return titulo + QStringLiteral(" (") + valorLegible + QStringLiteral(") ");
}

QString origenDeLinea(const QString &condicion)
{
    // The line is read the way the builders write it: blanks, "AND", an optional "NOT", up to two
    // "(", then the run of identifier characters. For example, " AND NOT( (CAMPO like ..." gives
    // "CAMPO". A line without a leading AND gives "", and an origin that is an expression yields
    // only its first run.
    const QString &t = condicion;
    int i = 0;
    saltarBlancos(t, i);
    if (!leerPalabra(t, i, QLatin1String("AND"))) return {};
    leerPalabra(t, i, QLatin1String("NOT"));
    // Up to two groups are skipped because most builder lines open " ( (" while lineaLogico opens
    // only one.
    for (int grupos = 0; grupos < 2 && i < t.size() && t[i] == QLatin1Char('('); ++grupos) {
        ++i;
        saltarBlancos(t, i);
    }
    const int inicio = i;
    while (i < t.size() && esParteIdentificador(t[i]))
        ++i;
    return t.mid(inicio, i - inicio);
}

int anadirCondicion(QStringList &condiciones, const QString &origen, const LineaFiltro &nueva)
{
    // Only the first line whose column matches is changed. Its last ")" is blanked, and "OR" and
    // the new line without its AND are added inside it, so " AND ( (X >= 1 ) ) " plus " AND ( (X
    // <= 5 ) ) " becomes one group, " AND ( (X >= 1 ) ... OR ( (X <= 5 ) ) ) ".
    for (int j = 0; j < condiciones.size(); ++j) {
        if (origenDeLinea(condiciones[j]).compare(origen, Qt::CaseInsensitive) != 0) continue;
        QString linea = condiciones[j];
        const int cierre = linea.lastIndexOf(QLatin1Char(')'));
        // A matching line without any ")" cannot be extended, so the loop stops and the new line
        // is appended instead.
        if (cierre < 0) break;
        linea[cierre] = QLatin1Char(' ');
        // The new line without its " AND": " ( (..." or " NOT( (...".
        QString resto = nueva.condicion;
        int i = 0;
        saltarBlancos(resto, i);
        leerPalabra(resto, i, QLatin1String("AND"));
        resto = QLatin1Char(' ') + resto.mid(i);
        condiciones[j] = linea + QStringLiteral("OR") + resto + QStringLiteral(" ) ");
        return j;
    }
    condiciones.append(nueva.condicion);
    return static_cast<int>(condiciones.size()) - 1;
}

QString lineaRestriccionUsuario(const QString &columna, const QString &usuario)
{
    exigirLatin1(usuario);
    QString patron;
    // The same escaping rule as patronDe is used, but "*" and "?" are not translated, so the name
    // is matched literally.
    const bool escapar = usuario.contains(QLatin1Char('%')) || usuario.contains(QLatin1Char('_'));
    for (const QChar c : usuario) {
        if (escapar && (c == QLatin1Char('%') || c == QLatin1Char('_') || c == kEscape))
            patron += kEscape;
        patron += c;
    }
    QString r = QStringLiteral(" AND (") + columna + QStringLiteral(" like ") +
                literal(patron + QStringLiteral(" %"));
    if (escapar) r += QStringLiteral(" ESCAPE ") + literal(QString(kEscape));
    return r + QStringLiteral(") ");
}

} // namespace filtro

} // namespace rma
