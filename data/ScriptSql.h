#pragma once

#include <QString>
#include <QStringList>

namespace rma {

class Transaccion;

// Splits a script written for isql into statements: ';' ends a statement unless SET TERM
// changed the terminator (procedure and trigger bodies); comments and quoted text are kept
// intact; SET TERM itself and COMMIT lines are consumed by the splitter.
struct SentenciaScript
{
    QString texto;
    bool esCommit = false;
    int linea = 0; // line of the script where the statement starts
};

QList<SentenciaScript> dividirScript(const QString &script);

// Runs a script on the transaction, committing after each COMMIT line and at the end.
// Stops at the first failing statement and throws its error (with the script line in the text).
void ejecutarScript(Transaccion &transaccion, const QString &script, const QString &nombre = {});

} // namespace rma
