/*
 * Applies a fixed list of schema changes one at a time on a shared transaction, committing each
 * with commitRetaining so a later failure cannot undo an earlier success. A statement that fails
 * is rolled back, logged with qDebug and skipped, and the number applied is returned.
 */
#include "contexto/ActualizacionInterna.h"

#include "data/Sentencia.h"
#include "data/Transaccion.h"

#include <QDebug>

namespace rma {

QStringList sentenciasActualizacionInterna()
{
    return {
        QStringLiteral("ALTER TABLE AUXCLIENTES ALTER NOMBRE TYPE TBVNOMBRECLIENTE;"),
        QStringLiteral("ALTER TABLE AUXCLIENTES ALTER DIRECCION TYPE TBVDIRECCIONLARGA;"),
        QStringLiteral("ALTER TABLE CABECERARMACLIENTES ADD CLIENTEOCASIONALSN TBVLOGICO DEFAULT 0 NOT NULL;"),
    };
}

int Actualizacion_Interna_BD(Transaccion &transaccion)
{
    int aplicadas = 0;
    for (const QString &sql : sentenciasActualizacionInterna()) {
        try {
            {
                // Scoped so the statement is destroyed before the commit runs.
                Sentencia s(transaccion);
                s.preparar(sql);
                s.ejecutar();
            }
            transaccion.commitRetaining();
            ++aplicadas;
        } catch (const std::exception &e) {
            // Metadata errors may surface at commit: undo what is pending so the shared
            // transaction goes on clean.
            try {
                transaccion.rollbackRetaining();
            } catch (const std::exception &) {
                // When even the retaining rollback fails, a full rollback ends the transaction.
                transaccion.rollback();
            }
            qDebug().noquote() << "Ajuste del esquema no aplicado:" << sql << "-" << e.what();
        }
    }
    return aplicadas;
}

} // namespace rma
