/*
 * Rewrites the ORDER BY line of a dataset's SQL and reopens it, builds sort expressions from the
 * fields' source columns, reads the current sort back as a label for display, and asks the user
 * which direction to use. The three public sorting functions differ only in how the ORDER line is
 * found and whether one may be appended. All of them go through one helper that closes the
 * dataset, edits its SQL lines, rebinds the named parameter and reopens it. textoOrdenadoPor reads
 * only the last SQL line, so it expects the ORDER BY to be written there.
 */
#include "listas/OrdenConsulta.h"

#include "data/Campo.h"
#include "data/Mensajes.h"
#include "data/TbvIBDataSet.h"
#include "data/TbvIBQuery.h"

#include <QRegularExpression>

namespace rma {

namespace {

// The ORDER BY line: only a line that begins with ORDER counts, so a condition whose literal
// happens to hold the word is never taken for it.
int lineaOrden(const QStringList &sql, Qt::CaseSensitivity caso)
{
    // Searches upward and stops at index 1, so the first line is never taken as the ORDER line; -1
    // means no ORDER line was found.
    for (int i = static_cast<int>(sql.size()) - 1; i >= 1; --i)
        if (sql[i].trimmed().startsWith(QLatin1String("ORDER"), caso)) return i;
    return -1;
}

// completa makes the search case-insensitive and allows a line to be appended when none exists;
// without it, a statement with no ORDER line is reopened unchanged.
bool ordenar(bool ascendente, const QString &expresion, ConjuntoDatosSql &consulta,
             const QVariant &valorParametro, const QString &nombreParametro, bool completa)
{
    if (expresion.trimmed().isEmpty()) {
        MostrarAviso(TextosOrden::Error, TextosOrden::ImposibleOrdenar);
        return false;
    }
    // The dataset is closed before its SQL lines are edited, and it is reopened only after the
    // parameter is bound.
    consulta.cerrar();
    // For example, ascending on "CLIENTES.NOMBRE" gives "ORDER BY CLIENTES.NOMBRE ASC;".
    const QString linea = QStringLiteral("ORDER BY ") + expresion + QLatin1Char(' ') +
                          (ascendente ? QStringLiteral("ASC") : QStringLiteral("DESC")) +
                          QLatin1Char(';');
    const int i = lineaOrden(consulta.SQL, completa ? Qt::CaseInsensitive : Qt::CaseSensitive);
    if (i >= 0)
        consulta.SQL[i] = linea;
    else if (completa)
        consulta.SQL.append(linea);
    // Reopening with new SQL needs the parameter value again; an empty name leaves the parameters
    // as they are.
    if (!nombreParametro.isEmpty()) consulta.ParamByName(nombreParametro, valorParametro);
    consulta.abrir();
    return true;
}

// Splits on runs of whitespace, so "ORDER  BY\tX" gives three words.
QStringList palabras(const QString &linea)
{
    return linea.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

QString origenCampo(const Campo &campo)
{
    // Calculated fields, and fields missing a table or a source column, have no column that the
    // database can sort or filter on.
    if (campo.calculado() || campo.tabla().isEmpty() || campo.columnaOrigen().isEmpty()) return {};
    return campo.tabla() + QLatin1Char('.') + campo.columnaOrigen();
}

// Both this function and OrdenarDataSet search for the ORDER line case-sensitively and never
// append one.
bool OrdenarConsulta(bool ascendente, const QString &expresion, TbvIBQuery &consulta,
                     const QVariant &valorParametro, const QString &nombreParametro)
{
    return ordenar(ascendente, expresion, consulta, valorParametro, nombreParametro, false);
}

bool OrdenarDataSet(bool ascendente, const QString &expresion, TbvIBDataSet &conjunto,
                    const QVariant &valorParametro, const QString &nombreParametro)
{
    return ordenar(ascendente, expresion, conjunto, valorParametro, nombreParametro, false);
}

bool OrdenarConsultaCompleta(bool ascendente, const QString &expresion, ConjuntoDatosSql &consulta,
                             const QVariant &valorParametro, const QString &nombreParametro)
{
    return ordenar(ascendente, expresion, consulta, valorParametro, nombreParametro, true);
}

// Unknown field names are skipped in the same way as fields without an origin; for example
// ["NOMBRE", "TOTAL"] with TOTAL calculated gives only "CLIENTES.NOMBRE".
QString expresionOrden(const ConjuntoDatosSql &consulta, const QStringList &campos)
{
    QStringList origenes;
    for (const QString &n : campos)
        if (const Campo *c = consulta.buscarCampo(n))
            if (const QString o = origenCampo(*c); !o.isEmpty()) origenes.append(o);
    return origenes.join(QStringLiteral(", "));
}

QString textoOrdenadoPor(const ConjuntoDatosSql &consulta, const QHash<QString, QString> &origenes)
{
    if (consulta.SQL.isEmpty()) return TextosOrden::NoDisponible;
    // Only the last line is read, so an ORDER BY on an earlier line is reported as not available.
    const QString ultima = consulta.SQL.last();
    if (!ultima.contains(QLatin1String("ORDER BY "), Qt::CaseInsensitive))
        return TextosOrden::NoDisponible;
    // Finds the standalone word ORDER and drops everything before it; "ORDER BY CLIENTES.NOMBRE
    // DESC;" leaves [ORDER, BY, CLIENTES.NOMBRE, DESC;], with the first column at index 2.
    QStringList p = palabras(ultima);
    const int orden = static_cast<int>(p.indexOf(
        QRegularExpression(QStringLiteral("^ORDER$"), QRegularExpression::CaseInsensitiveOption)));
    p = p.mid(orden < 0 ? 0 : orden);
    // Fewer than three words means no column follows ORDER BY.
    if (p.size() < 3) return TextosOrden::NoDisponible;
    QString primera = p[2];
    primera.remove(QLatin1Char(';'));
    primera.remove(QLatin1Char(','));
    // The direction of the first column is the word after it.
    QString direccion = p.value(3);
    direccion.remove(QLatin1Char(';'));
    // If no word follows the column, value() gives an empty string, which reads as ascending.
    const bool descendente = direccion.startsWith(QLatin1String("DESC"), Qt::CaseInsensitive);
    const QString sentido =
        descendente ? QStringLiteral(" Descendente") : QStringLiteral(" Ascendente");
    // The caller's map is checked first, so when two aliased fields share one expression, the
    // result is the field the caller named rather than the first match below.
    for (auto it = origenes.cbegin(); it != origenes.cend(); ++it)
        if (it.value().compare(primera, Qt::CaseInsensitive) == 0)
            if (const Campo *c = consulta.buscarCampo(it.key())) return c->etiqueta() + sentido;
    // Next comes any field whose origin or own name equals the column, taken in field order.
    for (int i = 0; i < consulta.numeroCampos(); ++i) {
        const Campo &c = consulta.campo(i);
        if (origenCampo(c).compare(primera, Qt::CaseInsensitive) == 0 ||
            c.nombre().compare(primera, Qt::CaseInsensitive) == 0)
            return c.etiqueta() + sentido;
    }
    // A query that names its table by an alias sorts by ALIAS.COLUMNA.
    if (primera.contains(QLatin1Char('.'))) {
        // As a last step, only the part after the final dot is compared, so "C.NOMBRE" matches a
        // field that comes from CLIENTES.NOMBRE; fields without an origin are not considered.
        const QString columna = primera.section(QLatin1Char('.'), -1);
        for (int i = 0; i < consulta.numeroCampos(); ++i) {
            const Campo &c = consulta.campo(i);
            if (!origenCampo(c).isEmpty() &&
                c.columnaOrigen().compare(columna, Qt::CaseInsensitive) == 0)
                return c.etiqueta() + sentido;
        }
    }
    return TextosOrden::NoDisponible;
}

// The question names the field's display label; Ascendente and Descendente label the two answers.
bool preguntarOrdenCampo(const QString &etiqueta)
{
    const QString texto = QStringLiteral("\r\n¿Cómo desea ordenar los datos por el campo: ") +
                          etiqueta + QStringLiteral("?") + QStringLiteral("\r\n\r\n\r\n") +
                          QStringLiteral("- De MENOR a mayor (Ascendente) ") +
                          QStringLiteral("\r\n\r\n") +
                          QStringLiteral("- De MAYOR a menor (Descendente)");
    return PedirConfirmacionRMA(TextosOrden::TituloPregunta, texto, {}, Qt::AlignLeft,
                                TextosOrden::Ascendente, TextosOrden::Descendente);
}

// The same question without naming a field, used when the sort covers the fields chosen in a
// dialog.
bool preguntarOrden()
{
    return PedirConfirmacionRMA(
        TextosOrden::TituloPregunta,
        QStringLiteral("\r\n¿Cómo desea ordenar los datos?\r\n\r\n\r\n- De MENOR a mayor "
                       "(Ascendente) \r\n\r\n- De MAYOR a menor (Descendente)"),
        {}, Qt::AlignLeft, TextosOrden::Ascendente, TextosOrden::Descendente);
}

} // namespace rma
