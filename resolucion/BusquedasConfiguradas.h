#pragma once

#include "resolucion/BusquedaSql.h"

#include <QString>
#include <QStringList>

namespace rma {

class BusquedaLookup;
class Transaccion;

// The kinds of row a field of the module names.
enum class TipoBusqueda {
    Articulo,
    NumeroSerie,
    Cliente,
    Proveedor,
    Almacen,
    Transportista,
    Tecnico,
    Averia,
    Localizacion,
    Serie,
    // The customer of a customer RMA header: what choosing one copies into the header.
    ClienteRMA,
    ClienteOcasional,
};

// How a lookup edit of one kind is set up: its query, the columns of its search window, the
// options and the texts. The screens start from these and add what is theirs (parameters,
// extra conditions in their own copy of the query).
struct DefinicionBusqueda
{
    QStringList SQL;
    // The query of the search without a window when it must differ from the window's (see
    // BusquedaLookup::SQLSinVentana); empty = SQL.
    QStringList SQLSinVentana;
    QStringList FormatoCampos;       // "field@width@title"
    QStringList OrigenFormatoCampos; // search column per entry, may be empty
    ConjuntoTOpciones OpcionesBusqueda;
    QString Caption_Ventana;
    bool Ventana_Scan_Grande = true;
    // Filter by the company (true) or by the company group (false)?
    bool porEmpresa = false;
    QStringList CondicionesLectorCodigos;
};

DefinicionBusqueda definicionBusqueda(TipoBusqueda tipo);

// The definition with a screen's own conditions (ANDed) added before its ordering, in the
// window's query and in the one without a window. The conditions are SQL of the screen, with
// parameters for any value.
DefinicionBusqueda conCondiciones(DefinicionBusqueda definicion, const QStringList &condiciones);

// The serial numbers (number, availability, article code and name) under conditions written on
// the unit as N (N.ARTICULO = :X...), the way the module's rules give them.
DefinicionBusqueda busquedaSeriesConCondiciones(const QStringList &condiciones);

// Where a lookup searches: the transaction its queries run on and the working company and
// group, which give ValorGrupoEmpresas by the definition's filter. A lookup is never configured
// without one, so no screen can leave its lookups without a database.
struct AmbitoBusqueda
{
    Transaccion &transaccion;
    int idEmpresa = 0;
    int idGrupo = 0;
};

// Configures a lookup with a definition over its scope.
void aplicarDefinicion(BusquedaLookup &busqueda, const DefinicionBusqueda &definicion,
                       const AmbitoBusqueda &ambito);

} // namespace rma
