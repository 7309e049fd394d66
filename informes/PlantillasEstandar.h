#pragma once

#include "informes/TiposPlantilla.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantHash>

namespace rma {

// The templates the module ships, one per type, so that every print works on a database that
// has none of its own: a customer RMA sheet and a letter to the supplier (forms 4700, 4500) and
// the six listings. Their definitions travel inside the program (informes/plantillas/, the
// template text format) and are installed by the database upgrade.
struct PlantillaEstandar
{
    ClasePlantilla clase = ClasePlantilla::Formulario;
    int tipo = 0;
    QString recurso; // ":/plantillas/..."
    QString nombre;  // the row's NOMBRE (35 characters at most)

    QByteArray definicion() const; // empty when the resource is missing
};

// One statement of the installation with its values.
struct InsercionPlantilla
{
    QString sql;
    QVariantHash parametros;
};

class PlantillasEstandar
{
public:
    static const QList<PlantillaEstandar> &todas();
    static const PlantillaEstandar *buscar(ClasePlantilla clase, int tipo);
    static QString observaciones();

    // One statement per standard template: it gives the template to every company that has no
    // template of that type with a definition (a row without one prints nothing, so it does not
    // count), and to no other. Running them again installs nothing more.
    static QList<InsercionPlantilla> inserciones();
};

} // namespace rma
