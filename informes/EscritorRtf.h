#pragma once

#include "informes/DocumentoInforme.h"

#include <QByteArray>

namespace rma {

// A laid-out report as RTF text: the pages in reading order (LecturaInforme), one paragraph
// per line of items, the items of a line at tab stops set where they are printed (left, centred
// or right tabs after their alignment), the vertical gaps kept as space before paragraphs, a
// page break between pages. Fonts, sizes, bold, italic and underline are kept; images, lines
// and boxes are not (RTF readers differ too much in how they place drawings). Plain ASCII
// output: every other character is written as \uN.
class EscritorRtf
{
public:
    static QByteArray generar(const DocumentoInforme &documento);
};

} // namespace rma
