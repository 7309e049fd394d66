#pragma once

#include "data/ErrorBaseDatos.h"
#include "data/ErrorDataSet.h"

#include <QString>

#include <optional>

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
// password in "PreferenciasRMA"): they are written sealed with the installation's own key.
// The key lives in a file of its own beside the preferences ("ClaveRMA.key"), readable by the
// module's users (its owner and the installation's group: mode 0640, the group of the folder it
// is in) and by nobody else. Every user of the installation opens what another one saved; a
// preferences file copied anywhere without its key reveals nothing. Each configuration folder
// is an installation and makes its own key the first time a secret is saved there.
//
// A sealed value is the prefix followed by base64 of nonce + ciphertext + tag
// (XSalsa20-Poly1305): any change to the text makes it fail to open instead of giving
// another password.
class ClaveProtegida
{
public:
    static QString prefijo() { return QStringLiteral("RMAPROT1:"); }

    static QString nombreFicheroClave() { return QStringLiteral("ClaveRMA.key"); }

    // The installation's key file: "ClaveRMA.key" in the folder of the preferences file
    // `rutaConfiguracion` (empty: "PreferenciasRMA" in the executable's folder). A redirection
    // or RMA_CLAVE_EQUIPO, when set, name one file for every installation instead.
    static QString rutaClaveInstalacion(const QString &rutaConfiguracion = {});
    // Makes rutaClaveInstalacion() answer this file whatever the configuration (tools); empty
    // text undoes it.
    static void redirigirClaveEquipo(const QString &ruta);

    explicit ClaveProtegida(const QString &rutaClave = rutaClaveInstalacion());

    // Seals a value; an empty value stays empty (there is nothing to hide). Creates the key
    // file the first time (mode 0640 and the group of its folder; a folder that is missing is
    // made 0750). Throws ErrorClaveProtegida when the key cannot be created or read.
    QString proteger(const QString &clara) const;
    // Opens a sealed value. A value without the prefix is taken as it is (files written before
    // values were sealed). Throws ErrorClaveProtegida when the value cannot be opened.
    QString desproteger(const QString &guardada) const;

    static bool estaProtegida(const QString &guardada);

    // Where earlier versions kept one key per system user ("ModuloRMA/ClaveEquipo.key" in the
    // user's configuration folder). A value that the installation's key cannot open is tried
    // with it when that file exists, so a password saved then still reads for the user who saved
    // it; the next saving seals it with the installation's key. Nothing ever writes that file.
    static QString rutaClaveAnteriorDelUsuario();

private:
    QByteArray leerOCrearClave(bool crear) const;
    std::optional<QString> abrirConClaveAnterior(const QByteArray &sellado) const;

    QString m_rutaClave;
};

// Compares two secrets taking the same time wherever they first differ, whatever their
// lengths. Exact comparison: case and blanks count.
bool clavesIguales(const QString &a, const QString &b);

} // namespace rma
