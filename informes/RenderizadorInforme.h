#pragma once

#include "informes/DocumentoInforme.h"
#include "informes/FuentesInforme.h"
#include "informes/PlantillaInforme.h"

#include <QDateTime>

#include <functional>

namespace rma {

// Lays a template over its datasets and gives the pages (DocumentoInforme).
//
// Order on the page: the title band on the first page only, at the top; the page header at
// the top of every page (below the title on the first); then, for each row of the detail
// dataset, the footers of the groups that end and the headers of the groups that begin, then
// the detail band; after the last row the footers of the open groups and the summary. The page
// footer sits at the bottom of every page. A band that does not fit in what is left of a page
// goes whole to the next page, and so does a group header with no room left under it for the
// group's first row; a band taller than a whole page is placed alone on a page, its items
// that start below the footer's top left out.
//
// Values: a field item shows the text its dataset gives for display (masks, decimals, fixed
// texts of the dataset's field descriptors). In the detail band and in group bands a field of
// the detail dataset reads the row being printed; any other dataset is read at its current
// row. Suma and Cuenta count the detail rows of the group in a group footer, and every row
// printed so far anywhere else (in the summary: all of them). Page number and count are exact
// ("Página 3 de 12"): the count is filled in once the whole report is laid out.
//
// The detail dataset is read by row number (fetching the rest when needed), without moving its
// current row, so the screen that owns it keeps its position and no scroll event runs.
class RenderizadorInforme
{
public:
    // Both are copied (they are small values); the datasets the sources name must outlive
    // componer().
    RenderizadorInforme(const PlantillaInforme &plantilla, const FuentesInforme &fuentes);

    // The moment date expressions show (now by default; tests fix it).
    void fijarMomento(const QDateTime &momento) { m_momento = momento; }

    // Called every few rows with the rows laid out and, when known, the total (0 when not);
    // returning false stops the composition (OperacionAbortada is thrown).
    using Progreso = std::function<bool(int hechas, int total)>;
    void fijarProgreso(Progreso progreso) { m_progreso = std::move(progreso); }

    // Lays the report out. A dataset the template names that is not offered, a field missing
    // from its dataset or a template whose bands cannot be printed (a detail band over no
    // dataset) throws ErrorPlantilla with a Spanish text.
    DocumentoInforme componer() const;

    // The same in one call.
    static DocumentoInforme componer(const PlantillaInforme &plantilla,
                                     const FuentesInforme &fuentes);

private:
    PlantillaInforme m_plantilla;
    FuentesInforme m_fuentes;
    QDateTime m_momento;
    Progreso m_progreso;
};

} // namespace rma
