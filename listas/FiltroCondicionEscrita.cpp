/*
 * Checks a filter condition the user types in SQL-like text and rewrites it as " AND ..." lines
 * made only of the tokens the grammar accepts. Lectura splits the text into tokens, turning column
 * names into their origins and literals into one form. It refuses comments, ";", parameters and
 * unbalanced parentheses. Analisis is a recursive-descent parser over a range of those tokens that
 * writes each accepted token to its output. condicionesExperto first treats each source line as
 * its own condition beginning with AND; if any line fails, it parses the whole text as a single
 * condition, where AND is optional. Errors are thrown as ErrorFiltro, with the line and position
 * in the message.
 */
#include "listas/FiltroCondicionEscrita.h"

#include "listas/FiltroCondiciones.h"

#include <QHash>

#include <algorithm>
#include <cctype>

namespace rma {

namespace filtro {

namespace {

// Palabra is an upper-cased, possibly dotted identifier; Columna is a matched expression origin;
// Texto is any literal in its rewritten form; Fin is the single end token.
enum class Clase { Palabra, Columna, Numero, Texto, Simbolo, Fin };

struct Token
{
    Clase clase = Clase::Fin;
    QString texto; // as it is written again: upper-case word, origin, literal, symbol
    // inicio and fin are character offsets into the text, with fin exclusive; linea counts the
    // newlines before the token from 0, and condicionesExperto groups tokens by it.
    int inicio = 0;
    int fin = 0;
    int linea = 0;
};

// Words that are SQL but not of this grammar: named in the message as words, not as columns.
const QStringList &palabrasSql()
{
    // Only inesperado uses this list, to tell words the grammar refuses from unknown names.
    static const QStringList p{
        QStringLiteral("SELECT"),  QStringLiteral("FROM"),     QStringLiteral("WHERE"),
        QStringLiteral("UNION"),   QStringLiteral("ORDER"),    QStringLiteral("GROUP"),
        QStringLiteral("HAVING"),  QStringLiteral("ROWS"),     QStringLiteral("FIRST"),
        QStringLiteral("SKIP"),    QStringLiteral("PLAN"),     QStringLiteral("JOIN"),
        QStringLiteral("CASE"),    QStringLiteral("WHEN"),     QStringLiteral("THEN"),
        QStringLiteral("ELSE"),    QStringLiteral("END"),      QStringLiteral("CAST"),
        QStringLiteral("EXECUTE"), QStringLiteral("PROCEDURE"), QStringLiteral("DELETE"),
        QStringLiteral("INSERT"),  QStringLiteral("UPDATE"),   QStringLiteral("DROP"),
        QStringLiteral("ALTER"),   QStringLiteral("CREATE"),   QStringLiteral("GRANT"),
        QStringLiteral("SIMILAR"), QStringLiteral("DISTINCT"), QStringLiteral("ALL"),
        QStringLiteral("ANY"),     QStringLiteral("SOME"),     QStringLiteral("COLLATE"),
        QStringLiteral("NEXT"),    QStringLiteral("VALUE"),    QStringLiteral("FOR"),
        QStringLiteral("WITH"),    QStringLiteral("AND"),      QStringLiteral("OR"),
        QStringLiteral("NOT"),     QStringLiteral("LIKE"),     QStringLiteral("IN"),
        QStringLiteral("IS"),      QStringLiteral("NULL"),     QStringLiteral("BETWEEN"),
        QStringLiteral("CONTAINING"), QStringLiteral("STARTING"), QStringLiteral("ESCAPE"),
        QStringLiteral("DATE"),    QStringLiteral("TIME"),     QStringLiteral("TIMESTAMP"),
        QStringLiteral("TRUE"),    QStringLiteral("FALSE"),    QStringLiteral("UNKNOWN"),
        QStringLiteral("CURRENT_DATE"), QStringLiteral("CURRENT_TIMESTAMP"),
        QStringLiteral("CURRENT_TIME"), QStringLiteral("CURRENT_USER"),
        QStringLiteral("CURRENT_ROLE"), QStringLiteral("CURRENT_CONNECTION"),
        QStringLiteral("CURRENT_TRANSACTION"), QStringLiteral("USER"),
        QStringLiteral("ROW_COUNT"), QStringLiteral("GEN_ID")};
    return p;
}

bool esSubconsulta(const QString &palabra)
{
    // A "(" followed by one of these words is refused as a subquery.
    return palabra == QLatin1String("SELECT") || palabra == QLatin1String("EXISTS") ||
           palabra == QLatin1String("SINGULAR");
}

bool inicioIdentificador(QChar c)
{
    // Only ASCII letters qualify, so a letter such as "ñ" starts no word, reaches the symbol check
    // and is refused there.
    return (c.isLetter() && c.unicode() < 0x80) || c == QLatin1Char('_');
}

bool parteIdentificador(QChar c)
{
    // "$" may appear inside a name but cannot start one.
    return (c.isLetterOrNumber() && c.unicode() < 0x80) || c == QLatin1Char('_') ||
           c == QLatin1Char('$');
}

bool esIdentificadorSimple(const QString &t)
{
    // Dotted names such as "C.NOMBRE" are accepted; "C.", ".C" and "C..D" are not, because a dot
    // at the start of a part, or at the end, leaves inicio set.
    if (t.isEmpty()) return false;
    bool inicio = true;
    for (const QChar c : t) {
        if (c == QLatin1Char('.')) {
            if (inicio) return false;
            inicio = true;
        } else if (inicio ? inicioIdentificador(c) : parteIdentificador(c)) {
            inicio = false;
        } else {
            return false;
        }
    }
    return !inicio;
}

QString comoLiteral(const QString &contenido)
{
    QString r = contenido;
    // Quotes are doubled: O'Neil becomes 'O''Neil'.
    r.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + r + QLatin1Char('\'');
}

class Lectura
{
public:
    Lectura(const QString &texto, const QVector<ColumnaEscrita> &columnas) : m_t(texto)
    {
        // Columns without an origin are ignored. Both the grid name and a simple origin map to the
        // origin, so either may be typed; origins that are not simple names are matched later as
        // raw text by leerToken.
        for (const ColumnaEscrita &c : columnas) {
            if (c.origen.isEmpty()) continue;
            // Keys are upper case because Palabra tokens are upper-cased.
            if (!c.nombre.isEmpty()) m_columnas.insert(c.nombre.toUpper(), c.origen);
            if (esIdentificadorSimple(c.origen))
                m_columnas.insert(c.origen.toUpper(), c.origen);
            else
                m_expresiones.append(c.origen);
        }
        // The longest first, so an expression is not taken for a shorter one it begins with.
        std::sort(m_expresiones.begin(), m_expresiones.end(),
                  [](const QString &a, const QString &b) { return a.size() > b.size(); });
    }

    [[noreturn]] void error(int posicion, const QString &motivo) const
    {
        // For example, in "A = 1\nB ! 2" the "!" is at offset 8, which gives linea 1 and
        // inicioLinea 6, so the message reads "línea 2, posición 3".
        const int linea = static_cast<int>(m_t.left(posicion).count(QLatin1Char('\n')));
        QString donde;
        // A text on one line reports only a 1-based position.
        if (m_t.contains(QLatin1Char('\n'))) {
            const int inicioLinea =
                posicion == 0
                    ? 0
                    : static_cast<int>(m_t.lastIndexOf(QLatin1Char('\n'), posicion - 1)) + 1;
            donde = QStringLiteral("en la línea %1, posición %2")
                        .arg(linea + 1)
                        .arg(posicion - inicioLinea + 1);
        } else {
            donde = QStringLiteral("en la posición %1").arg(posicion + 1);
        }
        // ErrorFiltro also receives the raw offset.
        throw ErrorFiltro(QStringLiteral("Condición no válida ") + donde + QStringLiteral(": ") +
                              motivo,
                          posicion);
    }

    QVector<Token> leer()
    {
        QVector<Token> r;
        // Parenthesis depth is tracked with a stack of opening offsets, so a missing ")" is
        // reported at the innermost "(" still open.
        int profundidad = 0;
        QVector<int> abiertos;
        int i = 0;
        const int n = static_cast<int>(m_t.size());
        while (true) {
            // Whitespace before each token is skipped, and the loop ends by appending exactly one
            // Fin token at offset n, even after trailing spaces.
            while (i < n && m_t[i].isSpace())
                ++i;
            Token k;
            k.inicio = i;
            k.linea = static_cast<int>(m_t.left(i).count(QLatin1Char('\n')));
            if (i >= n) {
                k.clase = Clase::Fin;
                k.fin = n;
                r.append(k);
                break;
            }
            leerToken(i, k);
            k.fin = i;
            if (k.clase == Clase::Simbolo && k.texto == QLatin1String("(")) {
                ++profundidad;
                abiertos.append(k.inicio);
            } else if (k.clase == Clase::Simbolo && k.texto == QLatin1String(")")) {
                // A ")" that closes nothing is reported as soon as it is read.
                if (--profundidad < 0) error(k.inicio, QStringLiteral("sobra un «)»."));
                abiertos.removeLast();
            }
            r.append(k);
        }
        if (profundidad > 0)
            error(abiertos.last(), QStringLiteral("falta el «)» que cierra este «(»."));
        return r;
    }

    const QString *columna(const QString &palabra) const
    {
        const auto c = m_columnas.constFind(palabra);
        // Returns a pointer into the hash, or null when the word is neither a grid name nor a
        // simple origin.
        return c == m_columnas.constEnd() ? nullptr : &*c;
    }

    const QString &texto() const { return m_t; }

private:
    // Past the end this returns a null QChar, so lookahead never reads out of range and never
    // equals a character being tested.
    QChar en(int i) const { return i < m_t.size() ? m_t[i] : QChar(); }

    // A quoted literal from the quote at i; returns its content and leaves i past it.
    QString citado(int &i, QChar comilla, int inicio)
    {
        QString contenido;
        // A doubled quote inside the literal stands for one: 'it''s' gives "it's", and i ends just
        // past the closing quote.
        int j = i + 1;
        while (true) {
            if (j >= m_t.size())
                error(inicio, QStringLiteral("falta cerrar un texto entre comillas."));
            if (m_t[j] == comilla) {
                if (en(j + 1) == comilla) {
                    contenido += comilla;
                    j += 2;
                    continue;
                }
                break;
            }
            contenido += m_t[j++];
        }
        i = j + 1;
        return contenido;
    }

    void leerToken(int &i, Token &k)
    {
        const QChar c = m_t[i];
        const QChar s = en(i + 1);
        const int inicio = i;
        // Expression origins are tried first and without regard to case. The second test refuses a
        // match that stops inside a longer name: an origin "A+B" does not match the text "A+BC".
        for (const QString &e : std::as_const(m_expresiones)) {
            if (QStringView(m_t).mid(i, e.size()).compare(e, Qt::CaseInsensitive) == 0 &&
                !(parteIdentificador(e.back()) && parteIdentificador(en(i + e.size())))) {
                k.clase = Clase::Columna;
                k.texto = e;
                i += static_cast<int>(e.size());
                return;
            }
        }
        // Comment markers are refused before anything reads "-" or "/" as an operator.
        if ((c == QLatin1Char('-') && s == QLatin1Char('-')) ||
            (c == QLatin1Char('/') && s == QLatin1Char('*')))
            error(i, QStringLiteral("no se admiten comentarios."));
        if (c == QLatin1Char(';'))
            error(i, QStringLiteral("no se admite «;»: la condición no puede terminar la "
                                    "sentencia."));
        if (c == QLatin1Char(':') || c == QLatin1Char('?'))
            error(i, QStringLiteral("no se admiten parámetros («%1»).").arg(c));
        k.clase = Clase::Texto;
        // Both quote kinds give a single-quoted literal, rewritten with comoLiteral.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Dialect 1 reads a double-quoted text as text, not as a name.
            k.texto = comoLiteral(citado(i, c, inicio));
            return;
        }
        // The character after q' is the delimiter, and an opening bracket is closed by its
        // partner: q'{it's}' has the content "it's" and becomes 'it''s'; i ends past the closing
        // "}'".
        if ((c == QLatin1Char('q') || c == QLatin1Char('Q')) && s == QLatin1Char('\'')) {
            const QChar abre = en(i + 2);
            if (abre.isNull() || abre.isSpace())
                error(inicio, QStringLiteral("falta el delimitador del texto q'...'."));
            QChar cierra = abre;
            if (abre == QLatin1Char('{')) cierra = QLatin1Char('}');
            if (abre == QLatin1Char('<')) cierra = QLatin1Char('>');
            if (abre == QLatin1Char('[')) cierra = QLatin1Char(']');
            if (abre == QLatin1Char('(')) cierra = QLatin1Char(')');
            const QString final = QString(cierra) + QLatin1Char('\'');
            const int fin = static_cast<int>(m_t.indexOf(final, i + 3));
            if (fin < 0) error(inicio, QStringLiteral("falta cerrar un texto q'...'."));
            k.texto = comoLiteral(m_t.mid(i + 3, fin - (i + 3)));
            i = fin + 2;
            return;
        }
        // Hex literals need an even number of hexadecimal digits and are upper-cased: x'0a1f'
        // becomes X'0A1F'.
        if ((c == QLatin1Char('x') || c == QLatin1Char('X')) && s == QLatin1Char('\'')) {
            ++i;
            const QString hex = citado(i, QLatin1Char('\''), inicio);
            bool bien = hex.size() % 2 == 0;
            for (const QChar h : hex)
                bien = bien && h.unicode() < 0x80 && isxdigit(h.toLatin1());
            if (!bien)
                error(inicio, QStringLiteral("«X'...'» debe llevar un número par de cifras "
                                             "hexadecimales."));
            k.texto = QStringLiteral("X'") + hex.toUpper() + QLatin1Char('\'');
            return;
        }
        // When a "_" word is followed, after optional spaces, by a quote, the character set name
        // is kept upper-cased before the literal: _iso8859_1 'a' gives "_ISO8859_1 'a'". Otherwise
        // the "_" goes on to be read as a word.
        if (c == QLatin1Char('_')) {
            // A character set introducer: _ISO8859_1 'texto'.
            int j = i + 1;
            while (j < m_t.size() && parteIdentificador(m_t[j]))
                ++j;
            int q = j;
            while (q < m_t.size() && m_t[q].isSpace())
                ++q;
            if (j > i + 1 && en(q) == QLatin1Char('\'')) {
                const QString juego = m_t.mid(i, j - i).toUpper();
                i = q;
                k.texto = juego + QLatin1Char(' ') + comoLiteral(citado(i, QLatin1Char('\''),
                                                                          inicio));
                return;
            }
        }
        // A number is either decimal, with an optional fraction and exponent, or "0x" followed by
        // hex digits; it is kept as written.
        if (c.isDigit() || (c == QLatin1Char('.') && s.isDigit())) {
            k.clase = Clase::Numero;
            int j = i;
            if (c == QLatin1Char('0') && (s == QLatin1Char('x') || s == QLatin1Char('X'))) {
                j += 2;
                while (j < m_t.size() && m_t[j].unicode() < 0x80 && isxdigit(m_t[j].toLatin1()))
                    ++j;
                if (j == i + 2) error(inicio, QStringLiteral("número hexadecimal sin cifras."));
            } else {
                while (en(j).isDigit())
                    ++j;
                if (en(j) == QLatin1Char('.')) {
                    ++j;
                    while (en(j).isDigit())
                        ++j;
                }
                if (en(j) == QLatin1Char('e') || en(j) == QLatin1Char('E')) {
                    int e = j + 1;
                    if (en(e) == QLatin1Char('+') || en(e) == QLatin1Char('-')) ++e;
                    if (!en(e).isDigit())
                        error(inicio, QStringLiteral("número no válido."));
                    j = e;
                    while (en(j).isDigit())
                        ++j;
                }
            }
            // A number directly followed by a name character or a dot is refused: "12AB", "1.2.3"
            // and "0x1G" all fail here.
            if (parteIdentificador(en(j)) || en(j) == QLatin1Char('.'))
                error(inicio, QStringLiteral("número no válido."));
            k.texto = m_t.mid(i, j - i);
            // isDigit accepts non-ASCII decimal digits, so those are refused here.
            for (const QChar d : std::as_const(k.texto))
                if (d.unicode() >= 0x80) error(inicio, QStringLiteral("número no válido."));
            i = j;
            return;
        }
        // A dot joins parts only when a name start follows it, so "C.NOMBRE" is read as one word,
        // upper-cased.
        if (inicioIdentificador(c)) {
            k.clase = Clase::Palabra;
            int j = i;
            while (true) {
                while (parteIdentificador(en(j)))
                    ++j;
                if (en(j) == QLatin1Char('.') && inicioIdentificador(en(j + 1))) {
                    ++j;
                    continue;
                }
                break;
            }
            k.texto = m_t.mid(i, j - i).toUpper();
            i = j;
            return;
        }
        k.clase = Clase::Simbolo;
        // Two-character operators are tried before their one-character prefixes, so "<=" is not
        // read as "<" followed by "=".
        for (const char *op : {"<>", "!=", "<=", ">=", "=", "<", ">", "(", ")", ",", "+", "-"}) {
            const QLatin1String o(op);
            if (QStringView(m_t).mid(i, o.size()) == o) {
                k.texto = o;
                i += static_cast<int>(o.size());
                return;
            }
        }
        // Any other character, such as "*" or "|", is refused.
        error(inicio, QStringLiteral("no se admite «%1».").arg(c));
    }

    QString m_t;
    QHash<QString, QString> m_columnas; // by upper-case name or origin
    QStringList m_expresiones;          // origins that are expressions, not plain names
};

// Recursive descent over the tokens; every token accepted is written to the output in its own
// form, so the output holds nothing the grammar did not accept.
class Analisis
{
public:
    // Parses the tokens from desde up to, but not including, hasta. The whole vector is kept so
    // that positions past the range can still be reported.
    Analisis(const Lectura &lectura, QVector<Token> tokens, int desde, int hasta)
        : m_l(lectura), m_k(std::move(tokens)), m_p(desde), m_hasta(hasta)
    {
    }

    // [AND] condition, up to the end of the range.
    QString condicionCompleta(bool conAnd)
    {
        // The leading AND joins the line to the list's restriction; the line writes its own.
        if (esPalabra(QStringLiteral("AND")))
            ++m_p;
        else if (conAnd)
            inesperado(QStringLiteral("«AND»"));
        // An empty range, or one holding only AND, is reported at the start of the next token.
        if (actual().clase == Clase::Fin || m_p >= m_hasta)
            m_l.error(actual().inicio, QStringLiteral("no hay ninguna condición."));
        o();
        // Tokens left after a complete condition are an error. A ")" can be unmatched here only
        // within a line's range, because leer has balanced the whole text.
        if (m_p < m_hasta && actual().clase != Clase::Fin) {
            if (esSimbolo(QStringLiteral(")")))
                m_l.error(actual().inicio, QStringLiteral("sobra un «)»."));
            inesperado(QStringLiteral("«AND», «OR» o el final de la condición"));
        }
        return m_salida.trimmed();
    }

private:
    const Token &actual() const
    {
        static const Token fin;
        // Past the range this returns the token just after it, such as the next line's first token
        // or Fin, so errors point there; the static default covers an end beyond the vector.
        return m_p < m_hasta ? m_k[m_p] : (m_hasta < m_k.size() ? m_k[m_hasta] : fin);
    }
    // Null when the next token lies outside the range.
    const Token *siguiente() const { return m_p + 1 < m_hasta ? &m_k[m_p + 1] : nullptr; }

    bool esPalabra(const QString &p) const
    {
        return m_p < m_hasta && actual().clase == Clase::Palabra && actual().texto == p;
    }
    bool esSimbolo(const QString &s) const
    {
        return m_p < m_hasta && actual().clase == Clase::Simbolo && actual().texto == s;
    }
    void escribir(const QString &t)
    {
        // Tokens are joined by one space, except after "(" and before ")" or ",", which gives
        // output such as "A IN (1, 2)".
        if (!m_salida.isEmpty() && !m_salida.endsWith(QLatin1Char('(')) &&
            t != QLatin1String(")") && t != QLatin1String(","))
            m_salida += QLatin1Char(' ');
        m_salida += t;
    }
    bool palabra(const QString &p)
    {
        if (!esPalabra(p)) return false;
        escribir(p);
        ++m_p;
        return true;
    }
    bool simbolo(const QString &s)
    {
        if (!esSimbolo(s)) return false;
        escribir(s);
        ++m_p;
        return true;
    }

    [[noreturn]] void inesperado(const QString &esperado) const
    {
        // At the end of the range the error says the condition is incomplete, pointing at Fin or
        // just after the range's last token.
        const Token &k = actual();
        if (k.clase == Clase::Fin || m_p >= m_hasta)
            m_l.error(k.clase == Clase::Fin ? k.inicio : m_k[m_hasta - 1].fin,
                      QStringLiteral("la condición está incompleta: se esperaba %1.")
                          .arg(esperado));
        const Token *sig = siguiente();
        const bool abreDespues =
            sig && sig->clase == Clase::Simbolo && sig->texto == QLatin1String("(");
        // The most specific explanation is tried first: a subquery, then a function call, then a
        // known column in the wrong place, an unknown word where a column was expected, an unknown
        // word, and finally the plain message.
        if (k.clase == Clase::Palabra && esSubconsulta(k.texto))
            m_l.error(k.inicio, QStringLiteral("no se admiten subconsultas."));
        if (k.clase == Clase::Simbolo && k.texto == QLatin1String("(") && sig &&
            sig->clase == Clase::Palabra && esSubconsulta(sig->texto))
            m_l.error(sig->inicio, QStringLiteral("no se admiten subconsultas."));
        if (k.clase == Clase::Palabra && abreDespues)
            m_l.error(k.inicio, QStringLiteral("no se admiten llamadas a funciones ni a "
                                               "procedimientos («%1»).")
                                    .arg(k.texto));
        const QString visto = m_l.texto().mid(k.inicio, k.fin - k.inicio);
        // For "AND A = 1 B", the column B after a complete condition gives: se esperaba «AND»,
        // «OR» o el final de la condición y hay «B».
        if (k.clase == Clase::Palabra && m_l.columna(k.texto))
            m_l.error(k.inicio,
                      QStringLiteral("se esperaba %1 y hay «%2».").arg(esperado, visto));
        // The message quotes the word as it was written, not upper-cased.
        if (k.clase == Clase::Palabra && !palabrasSql().contains(k.texto) &&
            esperado.contains(QLatin1String("columna")))
            m_l.error(k.inicio, QStringLiteral("columna desconocida «%1».").arg(visto));
        if (k.clase == Clase::Palabra && !palabrasSql().contains(k.texto))
            m_l.error(k.inicio, QStringLiteral("palabra desconocida «%1»; se esperaba %2.")
                                    .arg(visto, esperado));
        m_l.error(k.inicio, QStringLiteral("se esperaba %1 y hay «%2».").arg(esperado, visto));
    }

    // OR binds loosest, then AND, then NOT. Because the output repeats the tokens in their order
    // and with their parentheses, the database applies that same precedence to the rewritten text.
    void o()
    {
        y();
        while (palabra(QStringLiteral("OR")))
            y();
    }
    void y()
    {
        no();
        while (palabra(QStringLiteral("AND")))
            no();
    }
    void no()
    {
        // NOT may repeat, as in NOT NOT A = 1.
        if (palabra(QStringLiteral("NOT")))
            no();
        else
            primario();
    }
    void primario()
    {
        // The subquery test runs before the "(" is taken, so the error points at SELECT, EXISTS or
        // SINGULAR.
        if (esSimbolo(QStringLiteral("("))) {
            const Token *sig = siguiente();
            if (sig && sig->clase == Clase::Palabra && esSubconsulta(sig->texto))
                m_l.error(sig->inicio, QStringLiteral("no se admiten subconsultas."));
            simbolo(QStringLiteral("("));
            o();
            if (!simbolo(QStringLiteral(")"))) inesperado(QStringLiteral("«)»"));
            return;
        }
        predicado();
    }
    bool columna()
    {
        const Token &k = actual();
        if (m_p >= m_hasta) return false;
        // An expression token already holds the origin exactly as it was registered.
        if (k.clase == Clase::Columna) {
            escribir(k.texto);
            ++m_p;
            return true;
        }
        if (k.clase != Clase::Palabra) return false;
        const Token *sig = siguiente();
        // A word followed by "(" is never taken as a column, so inesperado can report it as a
        // function call.
        if (sig && sig->clase == Clase::Simbolo && sig->texto == QLatin1String("(")) return false;
        if (const QString *origen = m_l.columna(k.texto)) {
            // The output holds the column's origin, not the grid name the user typed.
            escribir(*origen);
            ++m_p;
            return true;
        }
        return false;
    }
    void exigirColumna()
    {
        if (!columna()) inesperado(QStringLiteral("el nombre de una columna"));
    }
    bool literal()
    {
        const Token &k = actual();
        if (m_p >= m_hasta) return false;
        if (k.clase == Clase::Texto) {
            escribir(k.texto);
            ++m_p;
            return true;
        }
        if (k.clase == Clase::Numero) {
            escribir(k.texto);
            ++m_p;
            return true;
        }
        // A sign directly before a number is joined to it: "- 5" is written as "-5".
        if (k.clase == Clase::Simbolo &&
            (k.texto == QLatin1String("-") || k.texto == QLatin1String("+"))) {
            const Token *sig = siguiente();
            if (!sig || sig->clase != Clase::Numero) return false;
            escribir(k.texto + sig->texto);
            m_p += 2;
            return true;
        }
        if (k.clase != Clase::Palabra) return false;
        if (k.texto == QLatin1String("TRUE") || k.texto == QLatin1String("FALSE")) {
            escribir(k.texto);
            ++m_p;
            return true;
        }
        if (k.texto == QLatin1String("DATE") || k.texto == QLatin1String("TIME") ||
            k.texto == QLatin1String("TIMESTAMP")) {
            const Token *sig = siguiente();
            // Only a quoted literal may follow; hex literals and literals with a character set do
            // not begin with a quote and are refused.
            if (!sig || sig->clase != Clase::Texto || !sig->texto.startsWith(QLatin1Char('\'')))
                return false;
            // The module's statements are dialect 1: its DATE is a timestamp and it has no
            // TIME type.
            if (k.texto == QLatin1String("TIME"))
                m_l.error(k.inicio, QStringLiteral("la base de datos no tiene horas sin fecha; "
                                                   "escriba TIMESTAMP '...'."));
            // DATE '...' is written as TIMESTAMP '...'.
            escribir(QStringLiteral("TIMESTAMP"));
            escribir(sig->texto);
            m_p += 2;
            return true;
        }
        return false;
    }
    void exigirLiteral()
    {
        if (!literal()) inesperado(QStringLiteral("un valor"));
    }
    void valor()
    {
        if (!literal() && !columna()) inesperado(QStringLiteral("un valor o una columna"));
    }
    void predicado()
    {
        // Every predicate begins with a column, so "1 = A" is refused.
        exigirColumna();
        for (const char *op : {"=", "<>", "!=", "<", ">", "<=", ">="}) {
            if (esSimbolo(QLatin1String(op))) {
                ++m_p;
                // "!=" is written as "<>".
                escribir(QLatin1String(op) == QLatin1String("!=") ? QStringLiteral("<>")
                                                                  : QString::fromLatin1(op));
                valor();
                return;
            }
        }
        if (palabra(QStringLiteral("IS"))) {
            // IS NULL and IS NOT NULL.
            palabra(QStringLiteral("NOT"));
            if (!palabra(QStringLiteral("NULL"))) inesperado(QStringLiteral("«NULL»"));
            return;
        }
        // The optional NOT applies to LIKE, CONTAINING, STARTING, BETWEEN and IN; "A NOT = 1"
        // reaches the final branch.
        palabra(QStringLiteral("NOT"));
        if (palabra(QStringLiteral("LIKE"))) {
            valor();
            if (palabra(QStringLiteral("ESCAPE"))) {
                // ESCAPE needs a Texto token, checked first because exigirLiteral would also
                // accept a number.
                if (actual().clase != Clase::Texto || m_p >= m_hasta)
                    inesperado(QStringLiteral("un texto entre comillas"));
                exigirLiteral();
            }
        } else if (palabra(QStringLiteral("CONTAINING"))) {
            valor();
        } else if (palabra(QStringLiteral("STARTING"))) {
            // STARTING and STARTING WITH are both accepted, and the output keeps whichever was
            // written.
            palabra(QStringLiteral("WITH"));
            valor();
        } else if (palabra(QStringLiteral("BETWEEN"))) {
            valor();
            // BETWEEN takes its own AND here, so y() does not read it as a conjunction.
            if (!palabra(QStringLiteral("AND"))) inesperado(QStringLiteral("«AND»"));
            valor();
        } else if (palabra(QStringLiteral("IN"))) {
            if (esSimbolo(QStringLiteral("("))) {
                const Token *sig = siguiente();
                if (sig && sig->clase == Clase::Palabra && esSubconsulta(sig->texto))
                    m_l.error(sig->inicio, QStringLiteral("no se admiten subconsultas."));
            }
            if (!simbolo(QStringLiteral("("))) inesperado(QStringLiteral("«(»"));
            do {
                // The IN list holds only literals, and at least one of them.
                exigirLiteral();
            } while (simbolo(QStringLiteral(",")));
            if (!simbolo(QStringLiteral(")"))) inesperado(QStringLiteral("«,» o «)»"));
        } else {
            inesperado(QStringLiteral("un operador (=, <>, <, >, <=, >=, LIKE, CONTAINING, "
                                      "STARTING, IN, BETWEEN, IS NULL)"));
        }
    }

    const Lectura &m_l;
    QVector<Token> m_k;
    int m_p;
    int m_hasta;
    QString m_salida;
};

// " AND (...) " around a condition, or " AND " before one that already is a single group or
// NOT of one (the dialog's own lines keep their shape and their column stays readable).
QString lineaDe(const QString &condicion)
{
    // A text counts as a group only when its first "(" closes at the last character, so "(A = 1)
    // OR (B = 2)" is not a group. Quotes toggle a flag so that parentheses inside literals are not
    // counted; a doubled quote toggles twice and cancels out.
    auto esGrupo = [](const QString &t) {
        if (!t.startsWith(QLatin1Char('(')) || !t.endsWith(QLatin1Char(')'))) return false;
        int profundidad = 0;
        bool comilla = false;
        for (int i = 0; i < t.size(); ++i) {
            const QChar c = t[i];
            if (c == QLatin1Char('\'')) comilla = !comilla;
            if (comilla) continue;
            if (c == QLatin1Char('(')) ++profundidad;
            if (c == QLatin1Char(')') && --profundidad == 0) return i == t.size() - 1;
        }
        return false;
    };
    // "(A = 1 OR B = 2)" gives " AND (A = 1 OR B = 2) ", "NOT (A = 1)" gives " AND NOT (A = 1) ",
    // and "A = 1" gives " AND (A = 1) ".
    if (esGrupo(condicion)) return QStringLiteral(" AND ") + condicion + QLatin1Char(' ');
    if (condicion.startsWith(QLatin1String("NOT (")) && esGrupo(condicion.mid(4)))
        return QStringLiteral(" AND ") + condicion + QLatin1Char(' ');
    return QStringLiteral(" AND (") + condicion + QStringLiteral(") ");
}

} // namespace

QStringList condicionesExperto(const QString &texto, const QVector<ColumnaEscrita> &columnas)
{
    exigirLatin1(texto);
    Lectura lectura(texto, columnas);
    const QVector<Token> tokens = lectura.leer();
    // fin indexes the Fin token; a fin of 0 means the text was empty or only blanks, which gives
    // no lines.
    const int fin = static_cast<int>(tokens.size()) - 1;
    if (fin == 0) return {};

    // The dialog's lines: each one " AND <condition>" on its own.
    QStringList lineas;
    bool porLineas = true;
    // Each range covers the tokens that start on the same source line, so a condition spanning
    // several lines fails here and is parsed as a whole below.
    for (int desde = 0; desde < fin && porLineas;) {
        int hasta = desde;
        while (hasta < fin && tokens[hasta].linea == tokens[desde].linea)
            ++hasta;
        try {
            Analisis a(lectura, tokens, desde, hasta);
            lineas.append(lineaDe(a.condicionCompleta(true)));
        } catch (const ErrorFiltro &) {
            // One failing line discards every line already built.
            porLineas = false;
        }
        desde = hasta;
    }
    if (porLineas) return lineas;

    // Errors from this parse reach the caller, so the message reported comes from the whole-text
    // parse, not from the line that failed.
    Analisis a(lectura, tokens, 0, fin);
    // "A = 1\nOR B = 2" fails line by line because its lines lack AND, and here it becomes the
    // single line " AND (A = 1 OR B = 2) ".
    return {lineaDe(a.condicionCompleta(false))};
}

} // namespace filtro

} // namespace rma
