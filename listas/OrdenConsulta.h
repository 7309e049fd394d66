#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace rma {

class Campo;
class ConjuntoDatosSql;
class TbvIBDataSet;
class TbvIBQuery;

// The texts of sorting, in one place so tests compare them.
namespace TextosOrden {
inline const QString Error = QStringLiteral("Error");
inline const QString ImposibleOrdenar = QStringLiteral("Imposible Ordenar por Este Campo");
inline const QString TituloPregunta = QStringLiteral("Ordenación de los datos");
inline const QString Ascendente = QStringLiteral("Ascendente");
inline const QString Descendente = QStringLiteral("Descendente");
inline const QString NoDisponible = QStringLiteral("Información no Disponible");
} // namespace TextosOrden

// The column a field comes from, as conditions and ORDER BY name it ("TABLA.COLUMNA"); empty
// for calculated and looked-up values.
QString origenCampo(const Campo &campo);

// Replaces the ORDER BY line of the statement (searched from the last line up to the second)
// with "ORDER BY " + expression + " ASC;" or " DESC;", binds the parameter when named, and
// opens the dataset. An empty expression shows "Imposible Ordenar por Este Campo" and returns
// false.
bool OrdenarConsulta(bool ascendente, const QString &expresion, TbvIBQuery &consulta,
                     const QVariant &valorParametro, const QString &nombreParametro);
bool OrdenarDataSet(bool ascendente, const QString &expresion, TbvIBDataSet &conjunto,
                    const QVariant &valorParametro, const QString &nombreParametro);
// As OrdenarConsulta, finding the ORDER line in any case and appending one when there is none.
bool OrdenarConsultaCompleta(bool ascendente, const QString &expresion, ConjuntoDatosSql &consulta,
                             const QVariant &valorParametro, const QString &nombreParametro);

// The origins of the named fields joined by ", " (fields without origin are left out).
QString expresionOrden(const ConjuntoDatosSql &consulta, const QStringList &campos);

// What "Ordenado Por:" shows: the display label of the first sort column and its direction, or
// "Información no Disponible". `origenes` (field -> expression) names the field of an expression
// when the list takes one table under two aliases.
QString textoOrdenadoPor(const ConjuntoDatosSql &consulta, const QHash<QString, QString> &origenes = {});

// The questions before sorting; true = ascending.
bool preguntarOrdenCampo(const QString &etiqueta);
bool preguntarOrden();

} // namespace rma
