/*
 * Builds the two text stamps an RMA header carries: who and when, and the RMA's code.
 */
#include "contexto/SellosRMA.h"

namespace rma {

QString SelloUsuario(const QString &usuario, const QDateTime &momento)
{
    const QDate d = momento.date();
    const QString fecha = QStringLiteral("%1/%2/%3")
                              .arg(d.day())
                              .arg(d.month())
                              .arg(d.year() % 100, 2, 10, QLatin1Char('0'));
    // The cut applies to the whole stamp, so a long user name can lose part or all of the date.
    return (usuario + QLatin1Char(' ') + fecha).left(25);
}

QString CodigoRMA(const QString &codigoSerie, qint64 numero)
{
    // The series code is trimmed before the dash, so "RC " and 42 give "RC-42".
    return codigoSerie.trimmed() + QLatin1Char('-') + QString::number(numero);
}

} // namespace rma
