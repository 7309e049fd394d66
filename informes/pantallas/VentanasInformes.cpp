/*
 * Connects the report windows to the template operations' hooks: instalar writes the three static
 * functions into the installed EnlacesInformes. Each function builds its template from the
 * request's bytes. Previewing and printing first compose the document with componer, which shows
 * the wait cursor while the renderer works. The designer and the preview run through
 * DialogosPlantillas::ejecutar, while printing goes straight to a high-resolution QPrinter that
 * ImpresionInforme configures with the request's printer and copies.
 */
#include "informes/pantallas/VentanasInformes.h"

#include "informes/FuentesInforme.h"
#include "informes/PlantillaInforme.h"
#include "informes/RenderizadorInforme.h"
#include "informes/TextosPlantillas.h"
#include "informes/pantallas/DialogosPlantillas.h"
#include "informes/pantallas/ImpresionInforme.h"
#include "informes/pantallas/TFormDisenadorInforme.h"
#include "informes/pantallas/TFormPrevisualizacionInforme.h"

#include <QApplication>
#include <QPrinter>

namespace rma {

namespace {

// Lays the requested template over its datasets, with the wait cursor while it takes.
DocumentoInforme componer(const PeticionSalida &peticion)
{
    const PlantillaInforme plantilla = PlantillaInforme::desdeBytes(peticion.plantilla);
    // A request without datasets is composed over this empty set; it is static, so the reference
    // handed to the renderer stays valid for the whole call.
    static const FuentesInforme ninguna;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        DocumentoInforme d =
            RenderizadorInforme::componer(plantilla, peticion.fuentes ? *peticion.fuentes : ninguna);
        QApplication::restoreOverrideCursor();
        return d;
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
}

} // namespace

void VentanasInformes::instalar()
{
    EnlacesInformes &e = EnlacesInformes::instalados();
    e.disenar = &VentanasInformes::disenar;
    e.previsualizar = &VentanasInformes::previsualizar;
    e.imprimir = &VentanasInformes::imprimir;
}

std::optional<QByteArray> VentanasInformes::disenar(const PeticionDiseno &peticion)
{
    TFormDisenadorInforme disenador(PlantillaInforme::desdeBytes(peticion.plantilla),
                                    peticion.fuentes, peticion.titulo,
                                    QApplication::activeWindow());
    // The designer's help topic comes from the texts registered for the request's template class.
    disenador.temaAyuda = TextosPlantillas::de(peticion.clase).temaAyuda;
    DialogosPlantillas::ejecutar(disenador);
    // The result is whatever the designer holds as saved once its dialog has closed.
    return disenador.guardada();
}

void VentanasInformes::previsualizar(const PeticionSalida &peticion)
{
    TFormPrevisualizacionInforme vista(componer(peticion), peticion.impresora, peticion.copias,
                                       QApplication::activeWindow());
    DialogosPlantillas::ejecutar(vista);
}

void VentanasInformes::imprimir(const PeticionSalida &peticion)
{
    const DocumentoInforme documento = componer(peticion);
    QPrinter impresora(QPrinter::HighResolution);
    ImpresionInforme::configurar(impresora, documento, peticion.impresora, peticion.copias);
    ImpresionInforme::imprimir(documento, impresora);
}

} // namespace rma
