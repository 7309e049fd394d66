/*
 * Keeps text within ISO8859_1: case changes apply only when the result still fits, and a search
 * finds the first character that does not.
 */
#include "data/TextoLatin1.h"

namespace rma {

QString cambiarCajaLatin1(const QString &texto, bool mayusculas)
{
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto) {
        const QString otra = mayusculas ? QString(c).toUpper() : QString(c).toLower();
        bool cabe = true;
        for (const QChar o : otra)
            cabe = cabe && o.unicode() <= 0xFF;
        // For example, "ÿ" in upper case is U+0178, above 0xFF, so "ÿ" is kept as it is.
        r += cabe ? otra : QString(c);
    }
    return r;
}

QString caracterNoAdmitido(const QString &texto)
{
    for (qsizetype i = 0; i < texto.size(); ++i) {
        if (texto[i].unicode() <= 0xFF) continue;
        const bool par = texto[i].isHighSurrogate() && i + 1 < texto.size();
        return texto.mid(i, par ? 2 : 1);
    }
    return {};
}

} // namespace rma
