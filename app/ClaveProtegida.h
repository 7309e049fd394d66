#pragma once

#include "ErrorBaseDatos.h"

#include <QString>

namespace rma {

// A protected value that cannot be opened on this installation: the machine key is missing,
// unreadable or not the one that protected it, or the text was changed by hand. The text says
// so in the user's words and never carries the value.
class ErrorClaveProtegida : public ErrorDataSet
{
public:
    using ErrorDataSet::ErrorDataSet;
};

// Secrets kept in files that every user of the installation can read (the SMS account's
// password in "PreferenciasRMA"): they are written sealed with the installation's own key,
// which lives in a file of its own, away from the preferences and readable only by its owner.
// Anyone can copy the preferences; without the key file the password cannot be read from them.
//
// A sealed value is the prefix followed by base64 of nonce + ciphertext + tag
// (XSalsa20-Poly1305): any change to the text makes it fail to open instead of giving
// another password.
class ClaveProtegida
{
public:
    static QString prefijo() { return QStringLiteral("RMAPROT1:"); }

    // The machine key file: RMA_CLAVE_EQUIPO when set, else "ModuloRMA/ClaveEquipo.key" in
    // the system's configuration folder of the user running the program.
    static QString rutaClaveEquipo();
    // Makes rutaClaveEquipo() answer another file (tests and tools); empty text undoes it.
    static void redirigirClaveEquipo(const QString &ruta);

    explicit ClaveProtegida(const QString &rutaClave = rutaClaveEquipo());

    // Seals a value; an empty value stays empty (there is nothing to hide). Creates the key
    // file (mode 0600, its folder 0700) the first time. Throws ErrorClaveProtegida when the
    // key cannot be created or read.
    QString proteger(const QString &clara) const;
    // Opens a sealed value. A value without the prefix is taken as it is (files written before
    // values were sealed). Throws ErrorClaveProtegida when the value cannot be opened.
    QString desproteger(const QString &guardada) const;

    static bool estaProtegida(const QString &guardada);

private:
    QByteArray leerOCrearClave(bool crear) const;

    QString m_rutaClave;
};

// Compares two secrets taking the same time wherever they first differ, whatever their
// lengths. Exact comparison: case and blanks count.
bool clavesIguales(const QString &a, const QString &b);

} // namespace rma
