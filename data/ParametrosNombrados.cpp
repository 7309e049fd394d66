/*
 * Turns SQL with named parameters such as ":name" into positional "?" markers plus the list of
 * names in order. It first tests the statement's first keywords, with comments removed, against a
 * list of DDL words, and returns those statements untouched. Otherwise it copies the text
 * character by character, passing quoted literals and comments through so that colons inside them
 * stay as written.
 */
#include "data/ParametrosNombrados.h"

#include <QRegularExpression>

namespace rma {

namespace {

bool esInicioIdentificador(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool esParteIdentificador(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Skips comments and leading blanks so the first keyword can be read.
QString primerasPalabras(const QString &sql)
{
    QString limpio;
    int i = 0;
    // Stops after 40 kept characters, enough for the leading keywords; an unterminated comment
    // skips to the end.
    while (i < sql.size() && limpio.size() < 40) {
        if (sql.mid(i, 2) == QLatin1String("--")) {
            const int fin = sql.indexOf(QLatin1Char('\n'), i);
            i = fin < 0 ? sql.size() : fin + 1;
        } else if (sql.mid(i, 2) == QLatin1String("/*")) {
            const int fin = sql.indexOf(QLatin1String("*/"), i + 2);
            i = fin < 0 ? sql.size() : fin + 2;
        } else {
            limpio += sql[i++];
        }
    }
    return limpio.simplified().toUpper();
}

} // namespace

bool esSentenciaDDL(const QString &sql)
{
    // \b stops "SETTINGS" from matching SET, and simplified() has left a single blank inside
    // "EXECUTE BLOCK".
    static const QRegularExpression ddl(QStringLiteral(
        "^(CREATE|ALTER|RECREATE|DROP|DECLARE|EXECUTE BLOCK|COMMENT|GRANT|REVOKE|SET)\\b"));
    return ddl.match(primerasPalabras(sql)).hasMatch();
}

SentenciaPosicional convertirParametrosNombrados(const QString &sql)
{
    SentenciaPosicional r;
    if (esSentenciaDDL(sql)) {
        r.texto = sql;
        return r;
    }
    r.texto.reserve(sql.size());
    const int n = static_cast<int>(sql.size());
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A doubled quote inside a literal is the quote itself.
            int j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // An unterminated literal copies through to the end of the text and ends the loop.
            r.texto += QStringView(sql).mid(i, std::min(j + 1, n) - i);
            i = j + 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            int fin = sql.indexOf(QLatin1Char('\n'), i);
            fin = fin < 0 ? n : fin;
            r.texto += QStringView(sql).mid(i, fin - i);
            i = fin;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            int fin = sql.indexOf(QLatin1String("*/"), i + 2);
            fin = fin < 0 ? n : fin + 2;
            r.texto += QStringView(sql).mid(i, fin - i);
            i = fin;
        } else if (c == QLatin1Char(':') && i + 1 < n && esInicioIdentificador(sql[i + 1]) &&
                   (i == 0 || !esParteIdentificador(sql[i - 1]))) {
            // A colon right after an identifier character, as in "a:b", is left alone.
            int j = i + 1;
            while (j < n && esParteIdentificador(sql[j]))
                ++j;
            // Names are upper-cased and listed each time they appear: ":id = :Id" becomes "? = ?"
            // with names ID, ID.
            r.nombres.append(sql.mid(i + 1, j - i - 1).toUpper());
            r.texto += QLatin1Char('?');
            i = j;
        } else {
            r.texto += c;
            ++i;
        }
    }
    return r;
}

} // namespace rma
