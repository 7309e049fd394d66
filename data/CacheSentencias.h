#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

#include <memory>

namespace rma {

class Sentencia;
class Transaccion;

// Statements a data module runs again and again (look-ups in its rules), prepared once and kept
// while the module lives: preparing costs more than running a short statement.
class CacheSentencias
{
public:
    explicit CacheSentencias(Transaccion &transaccion);
    ~CacheSentencias();
    CacheSentencias(const CacheSentencias &) = delete;
    CacheSentencias &operator=(const CacheSentencias &) = delete;

    // The statement of that text, prepared on first use, with its parameters back to NULL.
    Sentencia &preparada(const QString &sql);
    // Runs it with these parameters and returns its first row (or its output), as
    // Sentencia::ejecutarUna does.
    QVector<QVariant> ejecutarUna(const QString &sql, const QVariantHash &parametros = {});
    // Frees every statement (before the schema of their tables changes).
    void liberar();

private:
    Transaccion &m_transaccion;
    QHash<QString, std::shared_ptr<Sentencia>> m_sentencias;
};

} // namespace rma
