/*
 * Caches prepared Sentencia objects keyed by their exact SQL text, all bound to one transaction.
 * preparada reuses or prepares a statement; ejecutarUna fills its parameters and runs it.
 */
#include "data/CacheSentencias.h"

#include "data/Sentencia.h"

namespace rma {

CacheSentencias::CacheSentencias(Transaccion &transaccion) : m_transaccion(transaccion) {}

CacheSentencias::~CacheSentencias() = default;

Sentencia &CacheSentencias::preparada(const QString &sql)
{
    auto it = m_sentencias.find(sql);
    // A cached statement that is no longer vigente is discarded and prepared again.
    if (it != m_sentencias.end() && !(*it)->vigente()) {
        m_sentencias.erase(it);
        it = m_sentencias.end();
    }
    if (it == m_sentencias.end()) {
        auto s = std::make_shared<Sentencia>(m_transaccion);
        s->preparar(sql);
        it = m_sentencias.insert(sql, std::move(s));
    } else {
        (*it)->limpiarParametros();
    }
    return **it;
}

QVector<QVariant> CacheSentencias::ejecutarUna(const QString &sql, const QVariantHash &parametros)
{
    Sentencia &s = preparada(sql);
    for (auto it = parametros.constBegin(); it != parametros.constEnd(); ++it)
        s.fijar(it.key(), it.value());
    return s.ejecutarPrimeraFila();
}

void CacheSentencias::liberar()
{
    m_sentencias.clear();
}

} // namespace rma
