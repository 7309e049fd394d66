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

struct TNivelAccesoCampo
{
    QString Campo; // dataset name followed by the field name
    int NivelAcceso = 4;
};

class TListaAccesoCampos
{
public:
    void anadir(const QString &campo, int nivel) { m_niveles.push_back({campo, nivel}); }
    // Level of the first entry that matches (case-insensitive), 4 when none does.
    int NivelAcceso(const QString &campo) const;

    // The process-wide list. This module never installs one, so every field shows.
    static const TListaAccesoCampos *global();
    static void instalarGlobal(const TListaAccesoCampos *lista);
    // Display level of the working user; a descriptor below it shows its hidden text.
    static int nivelUsuario();
    static void setNivelUsuario(int nivel);

private:
    std::vector<TNivelAccesoCampo> m_niveles;
};

// The text a field shows according to its descriptor: the formatting by Tipo, the mask, the
// fixed texts before and after, the hidden text when the access level is too low.
QString TextoVisualizacionCampo(const Campo *campo);

} // namespace rma
