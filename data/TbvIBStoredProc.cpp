/*
 * Calls an executable stored procedure. Input values are kept by upper-cased name. Preparar reads
 * the procedure's parameter lists from the Firebird catalogue and prepares an EXECUTE PROCEDURE
 * with one named marker per input. Ejecutar binds the inputs, runs the statement, stores the
 * output columns by upper-cased name and commits retaining. The prepared statement is dropped
 * after every run, so each Ejecutar prepares again and rereads the catalogue.
 */
#include "data/TbvIBStoredProc.h"

#include "data/CursorEspera.h"
#include "data/ErrorBaseDatos.h"
#include "data/ErrorDataSet.h"
#include "data/Sentencia.h"
#include "data/ServicioMensajes.h"
#include "data/Transaccion.h"

namespace rma {

TbvIBStoredProc::TbvIBStoredProc(Transaccion *transaccion, const QString &nombre)
    : StoredProcName(nombre), m_transaccion(transaccion)
{
}

TbvIBStoredProc::~TbvIBStoredProc() = default;

void TbvIBStoredProc::ParamByName(const QString &nombre, const QVariant &valor)
{
    // Stored upper-case, so "Importe" and "IMPORTE" set the same value; setting a name twice keeps
    // the last value.
    m_valoresEntrada.insert(nombre.toUpper(), valor);
}

QVariant TbvIBStoredProc::valor(const QString &nombre) const
{
    const QString n = nombre.toUpper();
    // An output of the last run hides an input of the same name.
    if (m_valoresSalida.contains(n)) return m_valoresSalida.value(n);
    return m_valoresEntrada.value(n);
}

void TbvIBStoredProc::Preparar()
{
    if (!m_transaccion)
        throw ErrorDataSet(QStringLiteral("%1: sin transacción.").arg(StoredProcName));
    // What is pending is committed first; a failure there is the caller's to report.
    if (m_transaccion->activa()) m_transaccion->commitRetaining();
    // The procedure's parameters, in order, from the catalogue.
    m_entradas.clear();
    m_salidas.clear();
    Sentencia catalogo(*m_transaccion);
    catalogo.preparar(QStringLiteral(
        "select trim(RDB$PARAMETER_NAME), RDB$PARAMETER_TYPE from RDB$PROCEDURE_PARAMETERS "
        "where RDB$PROCEDURE_NAME = :NOMBRE order by RDB$PARAMETER_TYPE, RDB$PARAMETER_NUMBER"));
    catalogo.fijar(QStringLiteral("NOMBRE"), StoredProcName.toUpper());
    catalogo.abrir();
    // Rows of type 0 are inputs and any other type is an output; the order by keeps each list in
    // parameter-number order.
    while (catalogo.siguiente()) {
        if (catalogo.valor(1).toInt() == 0)
            m_entradas.append(catalogo.valor(0).toString());
        else
            m_salidas.append(catalogo.valor(0).toString());
    }
    QStringList marcas;
    for (const QString &e : m_entradas)
        marcas.append(QLatin1Char(':') + e);
    QString sql = QStringLiteral("EXECUTE PROCEDURE ") + StoredProcName.toUpper();
    // A procedure with no inputs gets no parentheses, just "EXECUTE PROCEDURE" and its name.
    if (!marcas.isEmpty())
        sql += QLatin1Char('(') + marcas.join(QStringLiteral(", ")) + QLatin1Char(')');
    m_sentencia = std::make_unique<Sentencia>(*m_transaccion);
    m_sentencia->preparar(sql);
}

void TbvIBStoredProc::Ejecutar()
{
    if (!m_sentencia) Preparar();
    CursorEspera espera;
    m_valoresSalida.clear();
    // A value set for a name the procedure does not have would silently go nowhere.
    for (auto it = m_valoresEntrada.constBegin(); it != m_valoresEntrada.constEnd(); ++it) {
        if (!m_entradas.contains(it.key(), Qt::CaseInsensitive))
            throw ErrorBaseDatos(
                TipoErrorBaseDatos::Parametro,
                QStringLiteral("El procedimiento %1 no tiene el parámetro «%2».")
                    .arg(StoredProcName.toUpper(), it.key()));
    }
    try {
        // Every catalogue input is bound; one never set through ParamByName gets a
        // default-constructed QVariant.
        for (const QString &e : m_entradas)
            m_sentencia->fijar(e, m_valoresEntrada.value(e.toUpper()));
        m_sentencia->ejecutar();
        for (int i = 0; i < m_sentencia->numeroColumnas(); ++i)
            m_valoresSalida.insert(m_sentencia->columnas()[i].nombre.toUpper(),
                                   m_sentencia->valor(i));
    } catch (...) {
        // A failed run leaves no statement behind, and the error reaches the caller unchanged.
        m_sentencia.reset();
        throw;
    }
    // Inside a unit of work this does nothing until the unit ends.
    if (m_transaccion->activa()) m_transaccion->commitRetaining();
    m_sentencia.reset();
}

} // namespace rma
