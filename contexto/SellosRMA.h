#pragma once

#include <QDateTime>
#include <QString>

namespace rma {

// Who touched an RMA header and when, as USUALTA and USUMODIFICACION keep it: the user name, a
// blank and the day as d/m/yy, cut to the 25 characters of those columns.
QString SelloUsuario(const QString &usuario, const QDateTime &momento = QDateTime::currentDateTime());

// The code an RMA is known by everywhere (RMAASIGNADO): the series code, "-" and the number.
QString CodigoRMA(const QString &codigoSerie, qint64 numero);

} // namespace rma
