/*
 * Read-only query over ConjuntoDatosSql: opening first commits, retaining, whatever is pending on
 * its transaction, and any attempt to insert, edit or delete throws ErrorDataSet naming the query.
 */
#include "data/TbvIBQuery.h"

#include "data/ErrorBaseDatos.h"
#include "data/ErrorDataSet.h"
#include "data/ServicioMensajes.h"

namespace rma {

TbvIBQuery::TbvIBQuery(Transaccion *transaccion, QObject *parent)
    : ConjuntoDatosSql(transaccion, parent)
{
}

void TbvIBQuery::PrepararQuery()
{
    prepararSelect();
}

void TbvIBQuery::abrirDatos()
{
    Transaccion &t = exigirTransaccion();
    // Only a started transaction has anything pending to commit.
    if (t.activa()) {
        try {
            t.commitRetaining();
        } catch (const ErrorBaseDatos &e) {
            // Shown, and the query still opens on what it can read.
            ServicioMensajes::instancia()->avisar(e.texto());
        }
    }
    ConjuntoDatosSql::abrirDatos();
}

namespace {
[[noreturn]] void soloLectura(const QString &nombre)
{
    throw ErrorDataSet(QStringLiteral("%1: la consulta es de solo lectura.").arg(nombre));
}
} // namespace

void TbvIBQuery::hacerAntesDeInsertar()
{
    soloLectura(objectName());
}

void TbvIBQuery::hacerAntesDeEditar()
{
    soloLectura(objectName());
}

void TbvIBQuery::hacerAntesDeBorrar()
{
    soloLectura(objectName());
}

} // namespace rma
