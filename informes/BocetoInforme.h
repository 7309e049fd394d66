#pragma once

#include "informes/DocumentoInforme.h"

namespace rma {

// Bands drawn without data, as the designer shows them.
class BocetoInforme
{
public:
    // One band: a one-page document the size of the band (the printable width by the band's
    // height, items at their band positions), fields as "[CAMPO]" or "[CONJUNTO.CAMPO]",
    // expressions as their pattern around "[Suma CAMPO]", "[Fecha]"..., pictures as a grey
    // frame, barcodes as bars of their fixed text or field name (size and place, not data).
    // Draw it with dibujarPagina(p, 0, rectangle of the band on screen); the items keep
    // indiceBanda and indiceElemento, so a click can be traced back to the element. An index
    // out of range gives a document without pages.
    static DocumentoInforme banda(const PlantillaInforme &plantilla, int indiceBanda);
};

} // namespace rma
