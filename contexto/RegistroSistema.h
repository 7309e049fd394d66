#pragma once

#include <QString>
#include <QVariant>

namespace rma {

// The suite's machine-wide settings (on Windows, HKEY_LOCAL_MACHINE) kept in one INI file.
// Each registry key is a section named after the key's path without the leading "\"; each
// value is a line "Nombre=dword:N" (an integer) or "Nombre="texto"" (a string), the two kinds
// of registry value the module reads and writes. Any other text reads as a value of another
// type. Names of keys and values compare without case, as in the registry.
//
// Where the file is: the environment variable RMA_REGISTRO when it is set, otherwise
// "registro.ini" in the executable's folder (shared by everybody who runs that copy of the
// module, as the registry key is shared by the users of a machine).
namespace RegistroSistema {

// The key every setting of the module lives under.
inline QString claveSuite()
{
    return QStringLiteral("\\Software\\Brivanto\\Norvante SQL");
}

QString rutaFichero();

enum class TipoValor { Cadena = 1, Entero = 3 };

// The value: an int for a DWORD, a QString for a string; a null QVariant when the key or the
// value does not exist or holds another type.
QVariant leer(const QString &clave, const QString &nombre);
bool existe(const QString &clave, const QString &nombre);

} // namespace RegistroSistema

// Opens the key (creating it when needed) and writes an integer (tipo 3) or a string (tipo 1).
// False when the file cannot be written.
bool EscribirRegistro(const QString &clave, const QString &nombre, const QVariant &valor,
                      int tipo);

} // namespace rma
