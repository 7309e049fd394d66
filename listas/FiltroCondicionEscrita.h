#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace rma {

namespace filtro {

// A column a written condition may name: the field name the list shows and the expression the
// list filters it by (its origin). Either may be written; the origin is what reaches SQL.
struct ColumnaEscrita
{
    QString nombre;
    QString origen;
};

// Conditions written by hand ("Modo Experto") and the condition lines of saved filters are read
// by a small grammar and written again from their tokens, so what reaches the list's SELECT is
// only:
//   columns of the list, literals (numbers, 0x hex numbers, '...' with the quote doubled,
//   q'{...}' and the other q-strings, "..." which the module's dialect 1 reads as text,
//   X'hex', _CHARSET'...', DATE '...' and TIMESTAMP '...' (both timestamps in dialect 1),
//   quoted dates ('3/9/2024', 'NOW'), TRUE, FALSE),
//   =, <>, !=, <, >, <=, >=, [NOT] LIKE ... [ESCAPE '...'], [NOT] CONTAINING,
//   [NOT] STARTING [WITH], [NOT] IN (literals), [NOT] BETWEEN ... AND ..., IS [NOT] NULL,
//   AND, OR, NOT and parentheses.
// Every literal is written back as a plain '...' literal, so no quoting form can hide text
// from the engine or from the named-parameter reader. Anything else (subqueries, calls,
// comments, ";", parameters, unknown columns or words) throws ErrorFiltro saying where.
//
// Returns the condition lines for the list: when every line of the text is " AND <condition>"
// (the lines the dialog builds), one line each; otherwise the whole text as one line. Each
// line is " AND (...) " or " AND NOT (...) ", so it can only narrow the list. An empty text
// gives no lines.
QStringList condicionesExperto(const QString &texto, const QVector<ColumnaEscrita> &columnas);

} // namespace filtro

} // namespace rma
