#pragma once

#include "data/ConjuntoDatos.h"
#include "data/Transaccion.h"

#include <QStringList>
#include <QVariantHash>

#include <map>
#include <memory>

namespace rma {

class Sentencia;

// A dataset whose rows come from a SELECT on the shared transaction. The statement is kept as
// lines (screens insert conditions before the ORDER BY line); parameters are named. Rows are
// fetched in chunks of 100 while the cursor stays open.
class ConjuntoDatosSql : public ConjuntoDatos, public ParticipanteTransaccion
{
    Q_OBJECT

public:
    static constexpr int kFilasPorBloque = 100;

    explicit ConjuntoDatosSql(Transaccion *transaccion = nullptr, QObject *parent = nullptr);
    ~ConjuntoDatosSql() override;

    QStringList SQL;
    // Fields that identify a row, to find it again after a refresh.
    QStringList CamposClave;

    void setTransaccion(Transaccion *t) { m_transaccion = t; }
    Transaccion *transaccion() const { return m_transaccion; }
    QString textoSql() const { return SQL.join(QLatin1Char('\n')); }

    // Parameters of the select (and of the modifying statements when no field has the name).
    void ParamByName(const QString &nombre, const QVariant &valor);
    QVariant parametro(const QString &nombre) const;
    QStringList nombresParametros() const;
    void limpiarParametros() { m_parametros.clear(); }

    bool hayMasFilas() const override;
    // Runs the select again and goes back to the same row (by CamposClave, else by position).
    void refrescar();
    bool preparado() const;

protected:
    void abrirDatos() override;
    void cerrarDatos() override;
    int leerFilas(int n) override;
    void trasDeshacer() override;
    Transaccion &exigirTransaccion() const;
    // Runs a modifying statement with its parameters taken from the row: ":CAMPO" the new value,
    // ":OLD_CAMPO" the value as read, other names from the dataset's parameters.
    void ejecutarConFila(const QString &sql, const QVector<QVariant> &fila,
                         const QVector<QVariant> &anterior, QVector<QVariant> *refresco = nullptr);
    void prepararSelect();
    QVariant decodificar(const QByteArray &crudo, int campo) const override;

    Transaccion *m_transaccion = nullptr;
    std::unique_ptr<Sentencia> m_select;
    // Modifying statements stay prepared while the dataset is open.
    std::map<QString, std::unique_ptr<Sentencia>> m_preparadas;
    QVariantHash m_parametros;
    bool m_todoLeido = true;
    bool m_compactas = false;
};

} // namespace rma
