#pragma once

#include <QString>

#include <memory>
#include <vector>

namespace rma {

class Campo;

// Display rules of one field of a dataset.
struct TbvCampo
{
    Campo *Field = nullptr;
    int Tipo = 0;
    int AccesoVisualizacion = 4;
    QString TextoNoAccesoVisualizacion = QStringLiteral("*");
    double CambioMoneda = 0;
    int Decimales = 0;
    bool SeparadorMiles = true;
    QString TextoFijoAnterior;
    QString TextoFijoPosterior;
    QString MascaraVisualizacion;
    bool GetText = false;

    // "#,##0" or "#0", then "." and one "0" per decimal.
    void reconstruirMascara();
};

using TbvListaCampos = std::vector<std::unique_ptr<TbvCampo>>;

// The text a field shows according to its descriptor: the formatting by Tipo, the mask, the
// fixed texts before and after, the hidden text when the access level is too low.
QString TextoVisualizacionCampo(const Campo *campo);

} // namespace rma
