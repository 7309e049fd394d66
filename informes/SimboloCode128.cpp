/*
 * Turns a text into Code 128 bars that can be drawn at any size. zint encodes the text into a
 * vector symbol. barras() divides each bar rectangle by the vector's width and height, so every
 * bar lands in a box from 0 to 1. dibujos() splits the item's rectangle into a text strip at the
 * bottom and the bars above it. It then maps the unit-box bars into that space, leaving 10 empty
 * modules on each side.
 */
#include "informes/SimboloCode128.h"

#include <zint.h>

#include <algorithm>
#include <memory>

namespace rma {

namespace {

// Code 128 needs 10 modules of white on each side to be read.
constexpr int kZonaSilencio = 10;

struct BorrarSimbolo
{
    // With this deleter in the unique_ptr, every early return below frees the zint symbol.
    void operator()(zint_symbol *s) const { ZBarcode_Delete(s); }
};

} // namespace

std::optional<QVector<QRectF>> SimboloCode128::barras(const QString &texto, int *modulos)
{
    // A blank text, or one of spaces only, is refused before zint is called.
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
    // zint warnings are numbered below ZINT_ERROR, so a warning still gives bars. A vector of zero
    // width or height would lead to division by zero below, so it is refused too.
    if (resultado >= ZINT_ERROR || !simbolo->vector || simbolo->vector->width <= 0 ||
        simbolo->vector->height <= 0)
        return std::nullopt;
    const double ancho = simbolo->vector->width;
    const double alto = simbolo->vector->height;
    QVector<QRectF> rectangulos;
    // zint keeps the bars as a linked list. Each bar is divided by the symbol's size, so a 2-wide
    // bar at x 10 in a 100-wide vector becomes x 0.1 and width 0.02.
    for (const zint_vector_rect *r = simbolo->vector->rectangles; r; r = r->next)
        rectangulos.append(QRectF(r->x / ancho, r->y / alto, r->width / ancho, r->height / alto));
    // The symbol's width in modules, which dibujos() needs to size one module.
    if (modulos) *modulos = simbolo->width;
    return rectangulos;
}

QVector<ItemDibujo> SimboloCode128::dibujos(const QString &codigo, const ItemDibujo &base)
{
    QVector<ItemDibujo> items;
    if (codigo.trimmed().isEmpty()) return items;
    // The human-readable line under the bars takes what the font needs, up to 40 %.
    const double altoTexto =
        std::min(base.rect.height() * 0.4, base.fuente.puntos * 25.4 / 72 * 1.3);
    ItemDibujo texto = base;
    texto.tipo = TipoDibujo::Texto;
    texto.texto = codigo;
    texto.alineacion = Alineacion::Centro;
    texto.rect = QRectF(base.rect.left(), base.rect.bottom() - altoTexto, base.rect.width(),
                        altoTexto);

    int modulos = 0;
    const auto rectangulos = barras(codigo, &modulos);
    // When zint cannot encode the code, only the text item is returned.
    if (rectangulos && modulos > 0) {
        // The width is shared by the symbol plus 20 quiet modules. A 60 mm item with 68 modules
        // gives 60 / 88 ≈ 0.68 mm per module, so the bars start 6.8 mm in and span about 46.4 mm.
        const double modulo = base.rect.width() / (modulos + 2 * kZonaSilencio);
        const QRectF zona(base.rect.left() + kZonaSilencio * modulo, base.rect.top(),
                          modulos * modulo, base.rect.height() - altoTexto);
        ItemDibujo d = base;
        d.tipo = TipoDibujo::Barras;
        for (const QRectF &r : *rectangulos)
            d.barras.append(QRectF(zona.left() + r.left() * zona.width(),
                                   zona.top() + r.top() * zona.height(), r.width() * zona.width(),
                                   r.height() * zona.height()));
        items.append(std::move(d));
    }
    // The text is added after the bars, so it always comes last in the list.
    items.append(std::move(texto));
    return items;
}

} // namespace rma
