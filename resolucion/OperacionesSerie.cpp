/*
 * Changes the state of one NUMEROSSERIE unit for the customer RMA screens. Every public function
 * ends in ejecutarSola, which wraps one prepared, parameter-bound UPDATE in its own unit of work.
 * AsignarSerieNuevaRMACliente first reads the unit's warranty dates. It then builds its UPDATE
 * text line by line and runs it inside an outer unit that also covers that read. The functions
 * share no state and need no call order. Each one names its unit by id, so an id with no row
 * matches nothing.
 */
#include "resolucion/OperacionesSerie.h"

#include "data/Sentencia.h"
#include "data/Transaccion.h"
#include "data/UnidadDeTrabajo.h"
#include "resolucion/ReintentoBloqueo.h"

#include <QDateTime>
#include <QStringList>

namespace rma {

namespace {

// Binds every hash entry by name, whatever its order, and runs the statement through
// ejecutarReintentandoBloqueos. Each call gets its own unit of work, which is confirmed only when
// the run returns without an exception.
void ejecutarSola(Transaccion &t, const QString &sql, const QVariantHash &parametros)
{
    UnidadDeTrabajo unidad(t);
    {
        Sentencia s(t);
        s.preparar(sql);
        for (auto it = parametros.begin(); it != parametros.end(); ++it)
            s.fijar(it.key(), it.value());
        ejecutarReintentandoBloqueos(s);
    }
    unidad.confirmar();
}

} // namespace

void VincularSerieRMACliente(Transaccion &transaccion, int idNumeroSerie, int idLinea,
                             int idUsuario)
{
    // FECHAMODIFICACION takes the client's clock, not the server's.
    ejecutarSola(transaccion,
                 QStringLiteral("UPDATE NUMEROSSERIE SET DISPONIBLE = 0, "
                                "FECHAMODIFICACION = :FECHAMODIFICACION, "
                                "USUARIOMODIFICACION = :USUARIOMODIFICACION, "
                                "LINEARMACLIENTES = :LINEARMACLIENTES, ESTADO = 'RMA' "
                                "WHERE (IDNUMEROSSERIE = :IDNUMEROSSERIE);"),
                 {{QStringLiteral("FECHAMODIFICACION"), QDateTime::currentDateTime()},
                  {QStringLiteral("USUARIOMODIFICACION"), idUsuario},
                  {QStringLiteral("LINEARMACLIENTES"), idLinea},
                  {QStringLiteral("IDNUMEROSSERIE"), idNumeroSerie}});
}

void DesvincularSerieRMACliente(Transaccion &transaccion, int idNumeroSerie, int idUsuario)
{
    ejecutarSola(transaccion,
                 QStringLiteral("UPDATE NUMEROSSERIE SET "
                                "FECHAMODIFICACION = :FECHAMODIFICACION, "
                                "USUARIOMODIFICACION = :USUARIOMODIFICACION, "
                                "LINEARMACLIENTES = NULL, ESTADO = NULL "
                                "WHERE (IDNUMEROSSERIE = :IDNUMEROSSERIE);"),
                 {{QStringLiteral("FECHAMODIFICACION"), QDateTime::currentDateTime()},
                  {QStringLiteral("USUARIOMODIFICACION"), idUsuario},
                  {QStringLiteral("IDNUMEROSSERIE"), idNumeroSerie}});
}

void AsignarSerieNuevaRMACliente(Transaccion &transaccion, int idNumeroSerie, int idLinea,
                                 int idUsuario)
{
    // This outer unit covers both the date read and the nested unit opened by ejecutarSola, and it
    // is confirmed last.
    UnidadDeTrabajo unidad(transaccion);
    const auto fechas = Sentencia::ejecutarUna(
        transaccion,
        QStringLiteral("SELECT FECHAGARANTIACOMPRA, FECHAGARANTIAVENTA FROM NUMEROSSERIE "
                       "WHERE (IDNUMEROSSERIE = :IDNUMEROSSERIE)"),
        {{QStringLiteral("IDNUMEROSSERIE"), idNumeroSerie}});
    // For a missing unit the result is empty, so value() yields null QVariants. Both dates are
    // then skipped and the UPDATE matches no row.
    const QVariant compra = fechas.value(0);
    const QVariant venta = fechas.value(1);

    // The warranty dates are written back as they are: only the ones the unit has.
    QStringList sql{QStringLiteral("UPDATE NUMEROSSERIE SET")};
    QVariantHash parametros;
    if (!compra.isNull()) {
        sql << QStringLiteral("       FECHAGARANTIACOMPRA = :FECHAGARANTIACOMPRA,");
        parametros.insert(QStringLiteral("FECHAGARANTIACOMPRA"), compra);
    }
    if (!venta.isNull()) {
        sql << QStringLiteral("       FECHAGARANTIAVENTA = :FECHAGARANTIAVENTA,");
        parametros.insert(QStringLiteral("FECHAGARANTIAVENTA"), venta);
    }
    // Each optional date line ends in a comma and the last SET line has none, so the list is valid
    // whichever dates are present. For example, with only a purchase date the text reads "SET
    // FECHAGARANTIACOMPRA = ..., FECHAMODIFICACION = ..., USUARIOMODIFICACION = ...,
    // LINEARMACLIENTES = ... WHERE ...".
    sql << QStringLiteral("       FECHAMODIFICACION = :FECHAMODIFICACION,")
        << QStringLiteral("       USUARIOMODIFICACION = :USUARIOMODIFICACION,")
        << QStringLiteral("       LINEARMACLIENTES = :LINEARMACLIENTES")
        << QStringLiteral("WHERE (IDNUMEROSSERIE = :IDNUMEROSSERIE);");
    parametros.insert(QStringLiteral("FECHAMODIFICACION"), QDateTime::currentDateTime());
    parametros.insert(QStringLiteral("USUARIOMODIFICACION"), idUsuario);
    parametros.insert(QStringLiteral("LINEARMACLIENTES"), idLinea);
    parametros.insert(QStringLiteral("IDNUMEROSSERIE"), idNumeroSerie);
    ejecutarSola(transaccion, sql.join(QLatin1Char('\n')), parametros);
    unidad.confirmar();
}

void MarcarSerieNoDisponible(Transaccion &transaccion, int idNumeroSerie)
{
    // Only DISPONIBLE changes. The modification date and user keep their values.
    ejecutarSola(transaccion,
                 QStringLiteral("UPDATE NUMEROSSERIE SET DISPONIBLE = 0 "
                                "WHERE (IDNUMEROSSERIE = :IDNUMEROSSERIE)"),
                 {{QStringLiteral("IDNUMEROSSERIE"), idNumeroSerie}});
}

void FijarGarantiaVentaSerie(Transaccion &transaccion, int idNumeroSerie, const QDate &fecha)
{
    // A QDate binds as a date: the time of day is midnight.
    ejecutarSola(transaccion,
                 QStringLiteral("UPDATE NUMEROSSERIE SET FECHAGARANTIAVENTA = :ParFecha "
                                "WHERE (IDNUMEROSSERIE = :IDNUMEROSSERIE)"),
                 {{QStringLiteral("ParFecha"), fecha},
                  {QStringLiteral("IDNUMEROSSERIE"), idNumeroSerie}});
}

} // namespace rma
