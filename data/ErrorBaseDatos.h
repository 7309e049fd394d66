#pragma once

#include <QString>
#include <QVector>

#include <exception>
#include <string>

namespace Firebird {
class IStatus;
}

namespace rma {

// What the rest of the module needs to know about a database failure. Screens translate the
// kind into a Spanish text; the engine's own text stays available for the details box.
enum class TipoErrorBaseDatos {
    Otro,
    ClaveDuplicada,  // -803
    ClaveAjena,      // -530
    NoNulo,          // -625
    Check,           // -297
    Bloqueo,         // lock/update conflict, deadlock (-901/-904/-913)
    ConexionPerdida, // the server went away
    Conexion,        // could not attach: wrong path, refused login...
    Sintaxis,        // -104 and friends: the statement itself is wrong
    Truncamiento,    // value too long for its column (-303 / -802)
    Parametro,       // a named parameter the statement does not have
    Conversion,      // a value that cannot be written in the connection's character set
    RegistroCambiado, // the row was changed or deleted by someone else since it was read
};

// A database error as data: the whole status vector, the first GDS code, the SQLCODE and
// SQLSTATE, and the text the engine formats for it.
class ErrorBaseDatos : public std::exception
{
public:
    ErrorBaseDatos(TipoErrorBaseDatos tipo, QString texto, QString sentencia = {});
    // Takes everything from a failed call's status.
    static ErrorBaseDatos desdeEstado(const Firebird::IStatus *estado, const QString &sentencia);

    TipoErrorBaseDatos tipo() const { return m_tipo; }
    const QString &texto() const { return m_texto; }
    const QString &sentencia() const { return m_sentencia; }
    const QVector<long> &codigosGds() const { return m_codigos; }
    // The server refused the user name or password of a connection.
    bool claveRechazada() const;
    long codigoGds() const { return m_codigos.isEmpty() ? 0 : m_codigos.first(); }
    bool tieneCodigo(long codigo) const { return m_codigos.contains(codigo); }
    int sqlCode() const { return m_sqlCode; }
    const QString &sqlState() const { return m_sqlState; }

    const char *what() const noexcept override { return m_what.c_str(); }
    // What the user is told instead of the generic text of the kind (a lock names its table).
    const QString &mensajeUsuario() const { return m_mensajeUsuario; }
    void fijarMensajeUsuario(const QString &mensaje) { m_mensajeUsuario = mensaje; }
    // Adds where it happened ("script, línea 12: ") in front of the engine's text.
    void anteponer(const QString &contexto)
    {
        m_texto.prepend(contexto);
        m_what = m_texto.toStdString();
    }

private:
    TipoErrorBaseDatos m_tipo;
    QString m_texto;
    QString m_sentencia;
    QVector<long> m_codigos;
    int m_sqlCode = 0;
    QString m_sqlState;
    QString m_mensajeUsuario;
    std::string m_what;
};

} // namespace rma
