#pragma once

// Shared bits of the Firebird OO API wrapper. Only the access layer includes this header.

#include "data/ErrorBaseDatos.h"

#include <firebird/Interface.h>

#include <QString>

namespace rma::fb {

Firebird::IMaster *master();
Firebird::IUtil *util();

// A status object for one call, released on scope exit. Calls go through check(), which turns
// a failed status into ErrorBaseDatos with the statement text that was running.
class Estado
{
public:
    Estado();
    ~Estado();
    Estado(const Estado &) = delete;
    Estado &operator=(const Estado &) = delete;

    Firebird::CheckStatusWrapper *get() { return &m_envoltorio; }
    Firebird::IStatus *estado() { return m_estado; }
    bool fallo() const;
    [[noreturn]] void lanzar(const QString &sentencia = {});
    void comprobar(const QString &sentencia = {})
    {
        if (fallo()) lanzar(sentencia);
    }
    void limpiar() { m_envoltorio.init(); }

private:
    Firebird::IStatus *m_estado;
    Firebird::CheckStatusWrapper m_envoltorio;
};

// Text conversion between QString and the connection's ISO8859_1. A character that does not
// exist there (the euro sign, for instance) is refused instead of being replaced silently.
QByteArray aLatin1(const QString &texto);

} // namespace rma::fb
