/*
 * Parses INI text into one Linea per physical line, keeping each line's text so that lines the
 * parser ignores are written back unchanged. Lookups scan the lines in order and compare names
 * without case, so with a repeated section or key the first one wins. fijarCrudo edits the vector
 * in place. texto() and guardar rebuild the file with the line ending and encoding noted when it
 * was read.
 */
#include "contexto/FicheroIni.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace rma {

namespace {

bool mismoNombre(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

FicheroIni FicheroIni::leer(const QString &ruta)
{
    QFile f(ruta);
    // An unreadable file gives an object with m_latin1 false, so a later guardar writes UTF-8.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray datos = f.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString texto = utf8(datos);
    // One invalid byte anywhere sends the whole file to Latin-1, and m_latin1 makes guardar write
    // it back in Latin-1.
    if (!utf8.hasError())
        return desdeTexto(texto);
    FicheroIni ini = desdeTexto(QString::fromLatin1(datos));
    ini.m_latin1 = true;
    return ini;
}

FicheroIni FicheroIni::leerLatin1(const QString &ruta)
{
    QFile f(ruta);
    FicheroIni ini;
    if (f.open(QIODevice::ReadOnly))
        ini = desdeTexto(QString::fromLatin1(f.readAll()));
    // This is set even when the file could not be opened, so a file created by guardar is written
    // in Latin-1.
    ini.m_latin1 = true;
    return ini;
}

FicheroIni FicheroIni::desdeTexto(const QString &texto)
{
    FicheroIni ini;
    QString seccion;
    // Written back with the line ends it came with (the suite's programs write CR LF).
    const qsizetype primera = texto.indexOf(QLatin1Char('\n'));
    // Only the first line break decides. primera > 0 keeps the index valid, and text with no line
    // break is written back with LF.
    ini.m_crlf = primera > 0 && texto[primera - 1] == QLatin1Char('\r');
    const QStringList lineas = texto.split(QLatin1Char('\n'));
    for (int i = 0; i < lineas.size(); ++i) {
        QString linea = lineas[i];
        if (linea.endsWith(QLatin1Char('\r')))
            linea.chop(1);
        // The split leaves one empty piece after a final line break: not a line of the file.
        if (i == lineas.size() - 1 && linea.isEmpty())
            break;
        Linea l{linea, {}, {}, {}};
        const QString limpia = linea.trimmed();
        if (limpia.startsWith(QLatin1Char('[')) && limpia.endsWith(QLatin1Char(']'))) {
            seccion = limpia.mid(1, limpia.size() - 2).trimmed();
            l.seccion = seccion;
        } else if (!limpia.isEmpty() && !limpia.startsWith(QLatin1Char(';'))
                   && !limpia.startsWith(QLatin1Char('#'))) {
            const int igual = linea.indexOf(QLatin1Char('='));
            // igual > 0 rejects a line that starts with "=". A key line before any section header
            // has no section and stays plain text.
            if (igual > 0 && !seccion.isNull()) {
                l.seccion = seccion;
                l.clave = linea.left(igual).trimmed();
                l.valor = linea.mid(igual + 1).trimmed();
            }
        }
        ini.m_lineas.push_back(std::move(l));
    }
    return ini;
}

int FicheroIni::buscarSeccion(const QString &seccion) const
{
    for (size_t i = 0; i < m_lineas.size(); ++i) {
        const Linea &l = m_lineas[i];
        // Headers are the lines with a section and no key. Key lines also carry their section, and
        // other lines have a null one.
        if (l.clave.isEmpty() && !l.seccion.isNull() && mismoNombre(l.seccion, seccion))
            return static_cast<int>(i);
    }
    return -1;
}

int FicheroIni::buscarClave(const QString &seccion, const QString &clave) const
{
    for (size_t i = 0; i < m_lineas.size(); ++i) {
        const Linea &l = m_lineas[i];
        if (!l.clave.isEmpty() && mismoNombre(l.seccion, seccion) && mismoNombre(l.clave, clave))
            return static_cast<int>(i);
    }
    return -1;
}

bool FicheroIni::tieneSeccion(const QString &seccion) const
{
    return buscarSeccion(seccion) >= 0;
}

std::optional<QString> FicheroIni::valorCrudo(const QString &seccion, const QString &clave) const
{
    const int i = buscarClave(seccion, clave);
    if (i < 0)
        return std::nullopt;
    return m_lineas[static_cast<size_t>(i)].valor;
}

std::optional<QString> FicheroIni::valor(const QString &seccion, const QString &clave) const
{
    std::optional<QString> v = valorCrudo(seccion, clave);
    // size() >= 2 keeps a lone quote character as it is.
    if (v && v->size() >= 2 && v->startsWith(QLatin1Char('"')) && v->endsWith(QLatin1Char('"')))
        *v = v->mid(1, v->size() - 2);
    return v;
}

QStringList FicheroIni::claves(const QString &seccion) const
{
    QStringList r;
    for (const Linea &l : m_lineas)
        if (!l.clave.isEmpty() && mismoNombre(l.seccion, seccion))
            r.append(l.clave);
    return r;
}

void FicheroIni::fijarCrudo(const QString &seccion, const QString &clave, const QString &valor)
{
    // The whole line is rewritten as "clave=valor": the spacing around "=" and the key's spelling
    // become the caller's, while the stored clave keeps the old spelling.
    const QString texto = clave + QLatin1Char('=') + valor;
    const int i = buscarClave(seccion, clave);
    if (i >= 0) {
        Linea &l = m_lineas[static_cast<size_t>(i)];
        l.texto = texto;
        l.valor = valor;
        return;
    }
    int cabecera = buscarSeccion(seccion);
    if (cabecera < 0) {
        // A new section goes at the end, after one blank line unless the file is empty or already
        // ends in a blank line.
        if (!m_lineas.empty() && !m_lineas.back().texto.trimmed().isEmpty())
            m_lineas.push_back({QString(), {}, {}, {}});
        m_lineas.push_back({QLatin1Char('[') + seccion + QLatin1Char(']'), seccion, {}, {}});
        m_lineas.push_back({texto, seccion, clave, valor});
        return;
    }
    // After the section's last key line (blank lines and comments at its end stay below).
    size_t pos = static_cast<size_t>(cabecera) + 1;
    // Example: with "[A]", "x=1", "", ";c", "[B]", the loop stops at "[B]" with pos after "x=1",
    // so the key lands above the blank line. A section with no keys gets it right below its
    // header.
    for (size_t j = pos; j < m_lineas.size(); ++j) {
        const Linea &l = m_lineas[j];
        if (l.clave.isEmpty() && !l.seccion.isNull())
            break;
        if (!l.clave.isEmpty())
            pos = j + 1;
    }
    m_lineas.insert(m_lineas.begin() + static_cast<std::ptrdiff_t>(pos),
                    Linea{texto, seccion, clave, valor});
}

QString FicheroIni::texto() const
{
    QString r;
    for (const Linea &l : m_lineas) {
        r += l.texto;
        // Every line gets a terminator, so a file that lacked a final line break gains one.
        r += m_crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    }
    return r;
}

bool FicheroIni::guardar(const QString &ruta) const
{
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QString t = texto();
    if (m_latin1) {
        for (const QChar c : t)
            if (c.unicode() > 0xFF)
                return false;
        f.write(t.toLatin1());
    } else {
        f.write(t.toUtf8());
    }
    return f.commit();
}

} // namespace rma
