/*
 * dividirScript scans the script one character at a time. It copies quoted text and block comments
 * as whole pieces, so that a terminator inside them never ends a statement, and the cerrar lambda
 * turns each finished piece into a SentenciaScript. ejecutarScript runs those pieces in order on
 * one transaction, each through a temporary Sentencia. COMMIT entries and the end of the script
 * become commitRetaining calls. A database error is rethrown with the script name and the starting
 * line prefixed.
 */
#include "data/ScriptSql.h"

#include "data/ErrorBaseDatos.h"
#include "data/Sentencia.h"
#include "data/Transaccion.h"

#include <QRegularExpression>

namespace rma {

QList<SentenciaScript> dividirScript(const QString &script)
{
    static const QRegularExpression setTerm(QStringLiteral("^\\s*SET\\s+TERM\\s+(\\S+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression commit(QStringLiteral("^\\s*COMMIT(\\s+WORK)?\\s*$"),
                                           QRegularExpression::CaseInsensitiveOption);
    QList<SentenciaScript> r;
    QString terminador = QStringLiteral(";");
    QString actual;
    int linea = 1;
    int lineaInicio = 1;
    const int n = static_cast<int>(script.size());
    // Closes the text gathered so far. Blank text is dropped, a SET TERM only swaps the
    // terminator, and anything else is appended with the line where it began.
    auto cerrar = [&] {
        const QString t = actual.trimmed();
        actual.clear();
        if (t.isEmpty()) return;
        const auto m = setTerm.match(t);
        if (m.hasMatch()) {
            // "SET TERM ^ ;" ends at the old terminator: what is left names the new one.
            terminador = m.captured(1);
            return;
        }
        SentenciaScript s;
        s.texto = t;
        s.linea = lineaInicio;
        s.esCommit = commit.match(t).hasMatch();
        r.append(s);
    };
    int i = 0;
    while (i < n) {
        const QChar c = script[i];
        // This line runs again on every character while the gathered text is still blank, so the
        // statement ends up with the line of its first non-blank character.
        if (actual.trimmed().isEmpty()) lineaInicio = linea;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            int j = i + 1;
            // The loop stops at a closing quote that is not doubled. For 'a''b', the pair '' skips
            // two characters and the final quote ends the piece. An unclosed quote runs to the end
            // of the script.
            while (j < n && !(script[j] == c && (j + 1 >= n || script[j + 1] != c))) {
                if (script[j] == c) ++j; // doubled quote
                ++j;
            }
            const QString trozo = script.mid(i, std::min(j + 1, n) - i);
            // Newlines inside the quoted piece are counted here, because this branch skips the
            // character-by-character count.
            linea += static_cast<int>(trozo.count(QLatin1Char('\n')));
            actual += trozo;
            i = j + 1;
        } else if (script.mid(i, 2) == QLatin1String("--")) {
            int fin = script.indexOf(QLatin1Char('\n'), i);
            fin = fin < 0 ? n : fin;
            // A line comment is kept only inside a statement. A comment before a statement is
            // dropped, so no statement text begins with a comment. The newline itself is left for
            // the last branch to count.
            if (!actual.trimmed().isEmpty()) actual += script.mid(i, fin - i);
            i = fin;
        } else if (script.mid(i, 2) == QLatin1String("/*")) {
            int fin = script.indexOf(QLatin1String("*/"), i + 2);
            fin = fin < 0 ? n : fin + 2;
            const QString trozo = script.mid(i, fin - i);
            linea += static_cast<int>(trozo.count(QLatin1Char('\n')));
            // Block comments before a statement are dropped too, but their newlines are still
            // counted so that later line numbers stay right.
            if (!actual.trimmed().isEmpty()) actual += trozo;
            i = fin;
        } else if (script.mid(i, terminador.size()).compare(terminador, Qt::CaseInsensitive) == 0) {
            // SET TERM is always written with the terminator in force at that point.
            cerrar();
            i += static_cast<int>(terminador.size());
        } else {
            if (c == QLatin1Char('\n')) ++linea;
            actual += c;
            ++i;
        }
    }
    cerrar();
    return r;
}

void ejecutarScript(Transaccion &transaccion, const QString &script, const QString &nombre)
{
    for (const SentenciaScript &s : dividirScript(script)) {
        if (s.esCommit) {
            // commitRetaining commits the work so far while keeping the same transaction open for
            // the following statements.
            transaccion.commitRetaining();
            continue;
        }
        try {
            Sentencia st(transaccion);
            st.preparar(s.texto);
            st.ejecutar();
        } catch (const ErrorBaseDatos &e) {
            // The caught error is const, so a copy gets the prefix. With no name given, the prefix
            // reads "script, línea N: ".
            ErrorBaseDatos conLinea = e;
            conLinea.anteponer(QStringLiteral("%1, línea %2: ")
                                   .arg(nombre.isEmpty() ? QStringLiteral("script") : nombre)
                                   .arg(s.linea));
            throw conLinea;
        }
    }
    // Work after the last COMMIT line is committed here.
    transaccion.commitRetaining();
}

} // namespace rma
