#pragma once

#include <QIcon>

namespace rma {

// The preview's and the designer's toolbar pictures, drawn here so they look the same on every
// desktop (the style's standard icons have no zoom, page or printer pictures, and an icon theme
// may be missing).
class IconosInforme
{
public:
    enum class Icono {
        Primera,
        Anterior,
        Siguiente,
        Ultima,
        Acercar,
        Alejar,
        AjustarAncho,
        AjustarPagina,
        Imprimir,
        Buscar,
        VistaPrevia,
    };
    static QIcon icono(Icono tipo);
};

} // namespace rma
