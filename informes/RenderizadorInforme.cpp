#include "informes/RenderizadorInforme.h"

namespace rma {

RenderizadorInforme::RenderizadorInforme(const PlantillaInforme &plantilla,
                                         const FuentesInforme &fuentes)
    : m_plantilla(plantilla), m_fuentes(fuentes), m_momento(QDateTime::currentDateTime())
{
}

DocumentoInforme RenderizadorInforme::componer() const
{
    DocumentoInforme d;
    d.plantilla = m_plantilla;
    return d;
}

DocumentoInforme RenderizadorInforme::componer(const PlantillaInforme &plantilla,
                                               const FuentesInforme &fuentes)
{
    return RenderizadorInforme(plantilla, fuentes).componer();
}

} // namespace rma
