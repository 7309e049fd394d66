/*
 * Turns a field's value into its display text, following the TbvCampo descriptor that the field's
 * dataset holds for it. TextoVisualizacionCampo checks the access level first. It then either
 * falls back to the field's own text or formats the value by Tipo with the descriptor's mask, and
 * finally wraps the result in the fixed texts.
 */
#include "data/TbvCampo.h"

#include "data/Campo.h"
#include "data/ConjuntoDatos.h"
#include "data/TListaAccesoCampos.h"

namespace rma {

void TbvCampo::reconstruirMascara()
{
    // Decimales 2 with the separator on gives "#,##0.00"; with it off and no decimals, "#0".
    MascaraVisualizacion = SeparadorMiles ? QStringLiteral("#,##0") : QStringLiteral("#0");
    if (Decimales > 0)
        MascaraVisualizacion += QLatin1Char('.') + QString(Decimales, QLatin1Char('0'));
}

namespace {

// Applies a "#,##0.00"-style mask with the Spanish separators.
QString conMascara(double valor, const QString &mascara)
{
    const int punto = static_cast<int>(mascara.indexOf(QLatin1Char('.')));
    // Every character after the point counts as a decimal, so "#,##0.00" gives 2. A comma anywhere
    // turns on thousands grouping.
    const int decimales = punto < 0 ? 0 : static_cast<int>(mascara.size()) - punto - 1;
    const bool miles = mascara.contains(QLatin1Char(','));
    return formatearNumero(valor, decimales, miles);
}

double comoDouble(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<Numerico>()) return v.value<Numerico>().aDouble();
    return v.toDouble();
}

} // namespace

QString TextoVisualizacionCampo(const Campo *campo)
{
    if (!campo) return {};
    const TbvCampo *d = campo->conjunto().GetbvCampo(campo);
    if (!d) return {};
    // A descriptor level below the user's level shows the hidden text instead of the value; equal
    // levels show it.
    if (d->AccesoVisualizacion < TListaAccesoCampos::nivelUsuario())
        return d->TextoNoAccesoVisualizacion;
    // Without GetText the field's own text is returned, with no mask and no fixed texts.
    if (!d->GetText) return campo->comoTexto();
    const QVariant v = campo->valor();
    QString texto;
    const QString mascara =
        d->MascaraVisualizacion.isEmpty()
            ? (d->SeparadorMiles ? QStringLiteral("#,##0") : QStringLiteral("#0"))
            : d->MascaraVisualizacion;
    switch (d->Tipo) {
    case 1: {
        // A zero exchange rate is treated as 1, so there is no division by zero; 100 at rate 2
        // shows as 50 through the mask.
        const double cambio = d->CambioMoneda == 0 ? 1.0 : d->CambioMoneda;
        texto = v.isNull() ? QString() : conMascara(comoDouble(v) / cambio, mascara);
        break;
    }
    case 2:
    case 3:
        texto = v.isNull() ? QString() : conMascara(comoDouble(v), mascara);
        break;
    case 5:
        // Tipo 5 shows only the fixed texts.
        texto.clear();
        break;
    case 6:
        texto = v.isNull() ? QString() : v.toDateTime().toString(QStringLiteral("dd/MM/yy"));
        break;
    case 8:
        texto = v.isNull() ? QString() : v.toDateTime().toString(QStringLiteral("dd/MM/yy hh:mm"));
        break;
    case 9:
        texto = v.isNull() ? QString() : v.toDateTime().toString(QStringLiteral("hh:mm"));
        break;
    default:
        texto = campo->comoTexto();
        break;
    }
    // The fixed texts are added even around empty text, so a null value still shows them.
    return d->TextoFijoAnterior + texto + d->TextoFijoPosterior;
}

} // namespace rma
