#pragma once

#include <QString>

namespace rma {

// The database keeps text in ISO8859_1: what the user types is checked and transformed within it.

// Upper or lower case letter by letter, keeping a letter whose other case is not in ISO8859_1
// ("ÿ" and "µ" have their capitals outside it).
QString cambiarCajaLatin1(const QString &texto, bool mayusculas);

// The first character of the text the database cannot hold (a surrogate pair whole), or empty.
QString caracterNoAdmitido(const QString &texto);

} // namespace rma
