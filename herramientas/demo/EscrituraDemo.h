#pragma once

#include "data/Sentencia.h"
#include "data/Transaccion.h"
#include "data/UnidadDeTrabajo.h"
#include "herramientas/demo/ConstructorDemo.h"
#include "herramientas/demo/PlanDemo.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <exception>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

namespace rma::demo {

// ---------------------------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------------------------

// Commits every few thousand rows: the whole build is one operation that is removed if it
// fails, so the units of work only keep the transaction's undo log short.
class Lote
{
public:
    explicit Lote(Transaccion &t) : m_transaccion(t) { m_unidad.emplace(t); }
    void fila()
    {
        if (++m_filas % 20000 == 0) {
            m_unidad->confirmar();
            m_unidad.reset();
            m_unidad.emplace(m_transaccion);
        }
    }
    void terminar()
    {
        m_unidad->confirmar();
        m_unidad.reset();
    }

private:
    Transaccion &m_transaccion;
    std::optional<UnidadDeTrabajo> m_unidad;
    qint64 m_filas = 0;
};

// One prepared INSERT into a table, run once per row; counts the rows for the result.
class Insercion
{
public:
    Insercion(Transaccion &t, Lote &lote, ResultadoDemo &resultado, const QString &tabla,
              std::initializer_list<const char *> columnas);
    ~Insercion();
    void operator()(std::initializer_list<QVariant> valores);

private:
    Sentencia m_sentencia;
    Lote &m_lote;
    ResultadoDemo &m_resultado;
    QString m_tabla;
    QStringList m_columnas;
    qint64 m_filas = 0;
};

inline QVariant nulo()
{
    return QVariant();
}
inline QVariant texto(const QString &s)
{
    return s.isEmpty() ? QVariant() : QVariant(s);
}
inline QVariant enlace(int n)
{
    return n > 0 ? QVariant(n) : QVariant();
}

// Writes the plan, table by table, with the units of work of a Lote.
class Escritor
{
public:
    Escritor(Transaccion &t, Plan &p, ResultadoDemo &r,
             std::function<void(const QString &)> informar, std::function<void()> comprobar)
        : m_t(t), m_p(p), m_r(r), m_lote(t), m_informar(std::move(informar)),
          m_comprobar(std::move(comprobar))
    {
    }

    void escribirTodo();

private:
    // "Clientes: 5000/50000" every tenth of the table (at least every thousand rows).
    class Avance
    {
    public:
        Avance(Escritor &e, const QString &que, qint64 total)
            : m_e(e), m_que(que), m_total(total), m_paso(std::max<qint64>(1000, total / 10))
        {
            m_e.m_comprobar();
        }
        void operator++()
        {
            ++m_hecho;
            if (m_hecho % 250 == 0) m_e.m_comprobar();
            if (m_hecho % m_paso == 0 && m_hecho != m_total) informar();
        }
        ~Avance()
        {
            if (std::uncaught_exceptions() == m_excepciones) // not while a failure unwinds
                informar();
        }

    private:
        void informar()
        {
            m_e.m_informar(QStringLiteral("%1: %2/%3").arg(m_que).arg(m_hecho).arg(m_total));
        }
        Escritor &m_e;
        QString m_que;
        qint64 m_total;
        qint64 m_paso;
        qint64 m_hecho = 0;
        int m_excepciones = std::uncaught_exceptions();
    };

    QDateTime alta() const { return momento(m_p.inicio.addDays(-400), 9, 0); }
    QDateTime ahora() const { return momento(m_p.referencia, 8, 0); }

    // The fixed tables: currencies, the company group, users, taxes, codes, warehouses, series,
    // carriers, subjects, technicians, faults and locations (EscrituraReferenciasDemo.cpp).
    void referencias();
    void codigos();
    void series();
    // Customers and suppliers with their contacts (EscrituraTercerosDemo.cpp).
    void clientes();
    void proveedores();
    // Articles with their stock per warehouse, the stock movements and the serial numbers
    // (EscrituraArticulosDemo.cpp).
    void articulos();
    void movimientos();
    void numerosSerie();
    // Purchase and sales documents (EscrituraDocumentosDemo.cpp).
    QString serialesDe(const std::vector<int> &unidades) const;
    void compras();
    void ventas();
    // The module's print templates (EscrituraDemo.cpp).
    void plantillas();

    Transaccion &m_t;
    Plan &m_p;
    ResultadoDemo &m_r;
    Lote m_lote;
    std::function<void(const QString &)> m_informar;
    std::function<void()> m_comprobar;
    int m_idContacto = 0;
};

// What follows the rows (EscrituraDemo.cpp): the generators and the permissions.
void ajustarGeneradores(Transaccion &t);
void concederPermisos(Transaccion &t);

} // namespace rma::demo
