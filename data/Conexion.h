#pragma once

#include <QString>

#include <optional>

#include <vector>

namespace Firebird {
class IAttachment;
}

namespace rma {

class Transaccion;

// What an attachment needs. `baseDatos` is a plain path for the embedded engine or
// "host:path" / "host/port:path" for a server.
struct ParametrosConexion
{
    QString baseDatos;
    QString usuario;
    QString clave;
    QString juegoCaracteres = QStringLiteral("ISO8859_1");
    int dialecto = 1;
    // Changes the database's forced-writes setting on attach (unset = leave it as it is).
    // Bulk builds switch it off while they fill and on again at the end.
    std::optional<bool> escrituraForzada;
};

// One attachment to a Firebird database through the OO API.
class Conexion
{
public:
    Conexion() = default;
    ~Conexion();
    Conexion(const Conexion &) = delete;
    Conexion &operator=(const Conexion &) = delete;

    // Attaches with exactly user, password and lc_ctype. Throws ErrorBaseDatos.
    void conectar(const ParametrosConexion &parametros);
    // Creates a new database file with the character set and dialect of the parameters and
    // stays attached to it. An existing file is refused by the engine.
    void crearBaseDatos(const ParametrosConexion &parametros, int tamanoPagina = 8192);
    // Rolls back the transactions still active, then detaches. Never throws.
    void desconectar();
    // Drops the attached database (file included) and detaches. Throws ErrorBaseDatos.
    void eliminarBaseDatos();

    bool conectada() const { return m_attachment != nullptr; }
    // Changes with every attach: a statement prepared on an earlier attachment is stale.
    quint64 generacion() const { return m_generacion; }
    const ParametrosConexion &parametros() const { return m_parametros; }
    int dialecto() const { return m_parametros.dialecto; }
    Firebird::IAttachment *attachment() const { return m_attachment; }

private:
    friend class Transaccion;
    void registrar(Transaccion *t) { m_transacciones.push_back(t); }
    void olvidar(Transaccion *t);

    Firebird::IAttachment *m_attachment = nullptr;
    quint64 m_generacion = 0;
    ParametrosConexion m_parametros;
    std::vector<Transaccion *> m_transacciones;
};

} // namespace rma
