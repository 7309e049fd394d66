#include "informes/SimboloCode128.h"

#include <zint.h>

#include <memory>

namespace rma {

namespace {

struct BorrarSimbolo
{
    void operator()(zint_symbol *s) const { ZBarcode_Delete(s); }
};

} // namespace

std::optional<QVector<QRectF>> SimboloCode128::barras(const QString &texto, int *modulos)
{
    if (texto.trimmed().isEmpty()) return std::nullopt;
    std::unique_ptr<zint_symbol, BorrarSimbolo> simbolo(ZBarcode_Create());
    if (!simbolo) return std::nullopt;
    simbolo->symbology = BARCODE_CODE128;
    simbolo->input_mode = UNICODE_MODE; // zint takes UTF-8 and refuses what Code 128 cannot carry
    simbolo->show_hrt = 0;              // the report draws the text itself, with its own font
    const QByteArray datos = texto.toUtf8();
    const int resultado = ZBarcode_Encode_and_Buffer_Vector(
        simbolo.get(), reinterpret_cast<const unsigned char *>(datos.constData()),
        static_cast<int>(datos.size()), 0);
    if (resultado >= ZINT_ERROR || !simbolo->vector || simbolo->vector->width <= 0 ||
        simbolo->vector->height <= 0)
        return std::nullopt;
    const double ancho = simbolo->vector->width;
    const double alto = simbolo->vector->height;
    QVector<QRectF> rectangulos;
    for (const zint_vector_rect *r = simbolo->vector->rectangles; r; r = r->next)
        rectangulos.append(QRectF(r->x / ancho, r->y / alto, r->width / ancho, r->height / alto));
    if (modulos) *modulos = simbolo->width;
    return rectangulos;
}

} // namespace rma
