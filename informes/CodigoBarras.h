#pragma once

#include <QByteArray>
#include <QString>

namespace rma {

// A barcode image as the printed forms carry it: the bytes of a BMP file and the file itself.
// Both are empty when there was nothing to draw.
struct ImagenCodigoBarras
{
    QByteArray bmp;
    QString fichero;

    bool vacia() const { return bmp.isEmpty(); }
};

// Draws the Code 128 barcode of an RMA code with zint. RMA codes are plain text (series code,
// "-", number), not GS1 data, so no application identifiers are involved.
//
// The image is written to "CB_RMA_Temp.bmp" in a folder only this process's user can enter,
// created on first use and removed when the program ends; the folder never depends on the text.
// Every call overwrites the same file, as the report templates expect one current barcode.
class CodigoBarras
{
public:
    static constexpr const char *kNombreFichero = "CB_RMA_Temp.bmp";

    // Writes the barcode of texto and returns its bytes and path. An empty (or blank) text gives
    // an empty image and removes the previous file. A text the symbology cannot carry (characters
    // outside Latin-1, more than zint accepts) or a file that cannot be written throws
    // ErrorDataSet with a Spanish text; the previous file is gone by then, so no other RMA's
    // barcode is left behind.
    static ImagenCodigoBarras GenerarCode128(const QString &texto);

    // The private folder and the full path of "CB_RMA_Temp.bmp" in it (the folder is created
    // when missing; throws ErrorDataSet when it cannot be).
    static QString CarpetaTemporal();
    static QString RutaFichero();
};

} // namespace rma
