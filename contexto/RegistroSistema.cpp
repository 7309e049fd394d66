/*
 * Stores machine-wide settings as lines of an INI file, in the registry's shape of keys and typed
 * values. Each call to leer, existe or EscribirRegistro reads the whole file from rutaFichero()
 * again, so there is no cached state between calls. A key path becomes a section through
 * seccionDe. Values are kept as raw text: "dword:N" for integers and a quoted, escaped string for
 * text. codificarCadena writes the string form and decodificar reads both forms back.
 */
#include "contexto/RegistroSistema.h"

#include "contexto/ConfiguracionSuite.h"
#include "contexto/FicheroIni.h"

#include <cstdint>

namespace rma {

namespace {

// Strips every leading backslash, so "\\Software\\X" and "Software\\X" name the same section;
// inner backslashes stay.
QString seccionDe(QString clave)
{
    while (clave.startsWith(QLatin1Char('\\')))
        clave.remove(0, 1);
    return clave;
}

QString codificarCadena(const QString &texto)
{
    QString r = texto;
    // The backslash is doubled first, so the backslashes added by the later escapes are not
    // doubled again; a"b is written as "a\"b".
    r.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    r.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    r.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    r.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return QLatin1Char('"') + r + QLatin1Char('"');
}

QVariant decodificar(const QString &crudo)
{
    if (crudo.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
        bool ok = false;
        const qlonglong n = crudo.mid(6).trimmed().toLongLong(&ok);
        // A DWORD is 32 bits; anything else in the file is not one.
        if (!ok || n < INT32_MIN || n > UINT32_MAX)
            return {};
        return QVariant(static_cast<int>(static_cast<qint32>(n)));
    }
    if (crudo.size() >= 2 && crudo.startsWith(QLatin1Char('"')) && crudo.endsWith(QLatin1Char('"'))) {
        QString r;
        const QString dentro = crudo.mid(1, crudo.size() - 2);
        for (int i = 0; i < dentro.size(); ++i) {
            QChar c = dentro[i];
            if (c == QLatin1Char('\\') && i + 1 < dentro.size()) {
                const QChar s = dentro[++i];
                c = s == QLatin1Char('n') ? QChar(QLatin1Char('\n'))
                    : s == QLatin1Char('r') ? QChar(QLatin1Char('\r'))
                                            : s;
            }
            r += c;
        }
        return QVariant(r);
    }
    // Text that is neither a DWORD nor quoted gives a null QVariant, which is the "other type"
    // case.
    return {};
}

} // namespace

namespace RegistroSistema {

QString rutaFichero()
{
    // A non-empty RMA_REGISTRO wins; an empty one counts as unset.
    const QString entorno = qEnvironmentVariable("RMA_REGISTRO");
    if (!entorno.isEmpty())
        return entorno;
    return carpetaEjecutable() + QStringLiteral("/registro.ini");
}

QVariant leer(const QString &clave, const QString &nombre)
{
    const FicheroIni ini = FicheroIni::leer(rutaFichero());
    const std::optional<QString> crudo = ini.valorCrudo(seccionDe(clave), nombre);
    if (!crudo)
        return {};
    return decodificar(*crudo);
}

bool existe(const QString &clave, const QString &nombre)
{
    return FicheroIni::leer(rutaFichero()).valorCrudo(seccionDe(clave), nombre).has_value();
}

} // namespace RegistroSistema

bool EscribirRegistro(const QString &clave, const QString &nombre, const QVariant &valor, int tipo)
{
    QString crudo;
    // Only tipo 3 and tipo 1 are written; any other tipo returns false before the file is read, so
    // it is left untouched.
    if (tipo == static_cast<int>(RegistroSistema::TipoValor::Entero))
        crudo = QStringLiteral("dword:") + QString::number(valor.toInt());
    else if (tipo == static_cast<int>(RegistroSistema::TipoValor::Cadena))
        crudo = codificarCadena(valor.toString());
    else
        return false;
    const QString ruta = RegistroSistema::rutaFichero();
    // This reads, changes and saves the whole file, so other sections and values are kept.
    FicheroIni ini = FicheroIni::leer(ruta);
    ini.fijarCrudo(seccionDe(clave), nombre, crudo);
    return ini.guardar(ruta);
}

} // namespace rma
