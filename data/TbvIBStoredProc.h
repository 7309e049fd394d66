#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantHash>

#include <memory>

namespace rma {

class Sentencia;
class Transaccion;

// A call to an executable stored procedure: parameters set, Preparar, Ejecutar, then the output
// parameters read. The call commits (retaining) after it runs; inside a unit of work that
// commit waits for the unit.
class TbvIBStoredProc
{
public:
    explicit TbvIBStoredProc(Transaccion *transaccion = nullptr, const QString &nombre = {});
    ~TbvIBStoredProc();

    QString StoredProcName;
    void setTransaccion(Transaccion *t) { m_transaccion = t; }

    void ParamByName(const QString &nombre, const QVariant &valor);
    // After Ejecutar: an output parameter; before it: the input value set.
    QVariant valor(const QString &nombre) const;
    QStringList parametrosEntrada() const { return m_entradas; }
    QStringList parametrosSalida() const { return m_salidas; }

    void Preparar();
    void Ejecutar();

private:
    Transaccion *m_transaccion;
    QStringList m_entradas;
    QStringList m_salidas;
    QVariantHash m_valoresEntrada;
    QVariantHash m_valoresSalida;
    std::unique_ptr<Sentencia> m_sentencia;
};

} // namespace rma
