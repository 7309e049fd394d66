#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace rma {

// An INI file read and written the way the suite's Windows programs see it: section and key
// names compare without case, a value is the text after the first "=" with blanks trimmed and
// one pair of enclosing double quotes removed. Lines the class does not understand (comments,
// blank lines) are kept as they are when the file is written back.
class FicheroIni
{
public:
    // Reads the file; a file that does not exist or cannot be read gives an empty object.
    // Text is taken as UTF-8 when it is valid UTF-8, otherwise as Latin-1 (the suite's files).
    static FicheroIni leer(const QString &ruta);
    // The suite's own files, which its programs write in ISO8859_1: read and written back in it.
    static FicheroIni leerLatin1(const QString &ruta);
    static FicheroIni desdeTexto(const QString &texto);

    bool tieneSeccion(const QString &seccion) const;
    // The value exactly as written after "=" (trimmed), quotes included; nullopt when absent.
    std::optional<QString> valorCrudo(const QString &seccion, const QString &clave) const;
    // The value as the Windows profile functions give it (enclosing quotes removed).
    std::optional<QString> valor(const QString &seccion, const QString &clave) const;
    QStringList claves(const QString &seccion) const;

    // Writes the raw text of a key, adding the section and the key when they are missing.
    void fijarCrudo(const QString &seccion, const QString &clave, const QString &valor);

    QString texto() const;
    // Writes the whole file atomically (a partial file never replaces the old one), in the
    // encoding it was read in: Latin-1 for a Latin-1 file, UTF-8 otherwise. A character Latin-1
    // cannot hold makes a Latin-1 file fail to write rather than change its encoding.
    bool guardar(const QString &ruta) const;

private:
    struct Linea
    {
        QString texto;   // the line as it will be written
        QString seccion; // set on section headers
        QString clave;   // set on key lines
        QString valor;   // raw value of key lines
    };
    int buscarSeccion(const QString &seccion) const;
    int buscarClave(const QString &seccion, const QString &clave) const;

    std::vector<Linea> m_lineas;
    bool m_latin1 = false;
    bool m_crlf = false;
};

} // namespace rma
