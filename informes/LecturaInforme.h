#pragma once

#include "informes/DocumentoInforme.h"

#include <QVector>

namespace rma {

// The texts of a laid-out page in reading order, for the exports that write running text
// (plain text, RTF): lines top to bottom, and in each line the items left to right. Items
// share a line when the middle of one lies within the height of the line's first item, so a
// row of a listing is one line even when its fields differ a little in height.
class LecturaInforme
{
public:
    using Linea = QVector<const ItemDibujo *>;

    // Only text items with something to read; empty texts, images, lines and bars are left out.
    static QVector<Linea> lineas(const PaginaDocumento &pagina);
};

} // namespace rma
