#pragma once

#include <QString>
#include <QStringList>

namespace rma {

// Statements are written with named parameters (:ParIdEmpresa) and Firebird wants '?'.
// The result keeps one upper-cased name per '?', in order, so a name used twice appears twice.
struct SentenciaPosicional
{
    QString texto;
    QStringList nombres;
};

// Names inside string literals (single or double quoted: dialect 1 takes both as strings),
// quoted identifiers and comments are left alone. Bodies of procedures, triggers and blocks use
// ':variable' for their own variables, so DDL statements are passed through unchanged.
SentenciaPosicional convertirParametrosNombrados(const QString &sql);

// True for the statements whose text must go to the engine untouched (CREATE/ALTER/RECREATE,
// EXECUTE BLOCK ...).
bool esSentenciaDDL(const QString &sql);

} // namespace rma
