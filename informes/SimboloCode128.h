#pragma once

#include "informes/DocumentoInforme.h"

#include <QRectF>
#include <QString>
#include <QVector>

#include <optional>

namespace rma {

// The bars of a Code 128 symbol as rectangles, for drawing at any size (vector devices keep
// them sharp; a bitmap would be blurred or rounded by every scaling). zint encodes; the same
// rules as CodigoBarras (plain text, no GS1, Latin-1 at most).
class SimboloCode128
{
public:
    // The bars in a unit box (x and width from 0 to 1 across the symbol without its quiet
    // zones, y and height from 0 to 1). Nothing when the text is empty or cannot be encoded.
    // modulos receives the symbol's width in modules (to keep the quiet zones scanners need:
    // 10 modules on each side).
    static std::optional<QVector<QRectF>> barras(const QString &texto, int *modulos = nullptr);

    // What a barcode item prints in base.rect: the bars (keeping the quiet zones) and the code
    // centred underneath in base.fuente. A code the symbology cannot carry gives the text
    // alone, so the form stays usable; an empty code gives nothing.
    static QVector<ItemDibujo> dibujos(const QString &codigo, const ItemDibujo &base);
};

} // namespace rma
