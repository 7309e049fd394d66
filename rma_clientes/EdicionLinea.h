#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

#include <utility>

namespace rma {

class TbvIBDataSet;

// What the line dialogs share when they edit a customer RMA line.
namespace edicion_linea {

// An id column: 0 or less is no row (NULL).
QVariant idONulo(int id);

// A code or serial as typed, without its leading blanks.
QString sinBlancosIniciales(const QString &texto);

// A display-only column of the lines dataset (a joined name) takes the value when it can.
void mostrar(TbvIBDataSet &lineas, const char *campo, const QVariant &valor);

// The values of the current row as the user typed them, to put back when a save was undone.
class Tecleado
{
public:
    explicit Tecleado(const TbvIBDataSet &lineas);
    // Writes back the values that differ; the row must be in edit or insert.
    void reponer(TbvIBDataSet &lineas) const;

private:
    QVector<std::pair<QString, QVariant>> m_valores;
};

} // namespace edicion_linea

} // namespace rma
