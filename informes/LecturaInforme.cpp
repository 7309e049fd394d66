/*
 * Groups the text items of one page into reading lines: the texts are sorted by vertical centre,
 * cut into lines, and each line is then sorted left to right. The result points into pagina.items,
 * so it is only usable while that page lives unchanged.
 */
#include "informes/LecturaInforme.h"

#include <algorithm>

namespace rma {

QVector<LecturaInforme::Linea> LecturaInforme::lineas(const PaginaDocumento &pagina)
{
    Linea textos;
    for (const ItemDibujo &item : pagina.items)
        if (item.tipo == TipoDibujo::Texto && !item.texto.trimmed().isEmpty())
            textos.append(&item);
    std::stable_sort(textos.begin(), textos.end(), [](const ItemDibujo *a, const ItemDibujo *b) {
        return a->rect.center().y() < b->rect.center().y();
    });

    QVector<Linea> resultado;
    double arriba = 0, abajo = -1;
    for (const ItemDibujo *item : textos) {
        const double centro = item->rect.center().y();
        // A line is bounded by the top and bottom of its first item. For example, a first item
        // spanning 10 to 15 mm takes in a next item centred at 14, while one centred at 16 opens a
        // new line.
        if (resultado.isEmpty() || centro > abajo || centro < arriba) {
            resultado.append(Linea{});
            arriba = item->rect.top();
            abajo = item->rect.bottom();
        }
        resultado.back().append(item);
    }
    for (Linea &l : resultado)
        std::stable_sort(l.begin(), l.end(), [](const ItemDibujo *a, const ItemDibujo *b) {
            return a->rect.left() < b->rect.left();
        });
    return resultado;
}

} // namespace rma
