/*
 * Helpers the line dialogs share: mapping ids to NULL, dropping leading blanks, best-effort writes
 * to display columns, and Tecleado, which snapshots the current row's non-calculated columns and
 * later writes back only those that differ.
 */
#include "rma_clientes/EdicionLinea.h"

#include "data/Campo.h"
#include "data/TbvIBDataSet.h"

namespace rma::edicion_linea {

QVariant idONulo(int id)
{
    return id > 0 ? QVariant(id) : QVariant();
}

QString sinBlancosIniciales(const QString &texto)
{
    // Only leading whitespace goes: "  A12 " becomes "A12 ", and trailing blanks stay.
    qsizetype i = 0;
    while (i < texto.size() && texto.at(i).isSpace())
        ++i;
    return texto.mid(i);
}

void mostrar(TbvIBDataSet &lineas, const char *campo, const QVariant &valor)
{
    Campo *c = lineas.buscarCampo(QString::fromLatin1(campo));
    if (!c) return;
    // Any std::exception from the write is swallowed, so a refused value leaves the column as it
    // was and the caller carries on.
    try {
        c->fijarValor(valor);
    } catch (const std::exception &) {
        // A read-only joined column: the screen shows the value itself.
    }
}

Tecleado::Tecleado(const TbvIBDataSet &lineas)
{
    // Calculated columns are skipped, so reponer only ever writes stored columns.
    for (int i = 0; i < lineas.numeroCampos(); ++i)
        if (!lineas.campo(i).calculado())
            m_valores.append({lineas.campo(i).nombre(), lineas.campo(i).valor()});
}

void Tecleado::reponer(TbvIBDataSet &lineas) const
{
    for (const auto &[nombre, valor] : m_valores) {
        Campo *campo = lineas.buscarCampo(nombre);
        // A column no longer in the row is skipped.
        if (campo && campo->valor() != valor) campo->fijarValor(valor);
    }
}

} // namespace rma::edicion_linea
