/*
 * Reads a laid-out report back as a grid. It finds the first detail band and orders its data items
 * by x to make the columns. Each column's title comes from the header text that overlaps it most.
 * Each printed instance of the detail band becomes one row.
 */
#include "informes/TablaInforme.h"

#include <QHash>

#include <algorithm>

namespace rma {

namespace {

// Width shared by two horizontal spans, negative when they are apart. For example, a at [0,50] and
// b at [40,100] give min(50,100) - max(0,40) = 10.
double solape(const ElementoInforme &a, const ElementoInforme &b)
{
    return std::min(a.x + a.ancho, b.x + b.ancho) - std::max(a.x, b.x);
}

QString tituloPorDefecto(const ElementoInforme &e)
{
    return e.campo.isEmpty() ? PlantillaInforme::nombreExpresion(e.expresion) : e.campo;
}

} // namespace

TablaInforme TablaInforme::desde(const DocumentoInforme &documento)
{
    TablaInforme tabla;
    const PlantillaInforme &p = documento.plantilla;
    int detalle = -1;
    // Only the first detail band counts; a report with none yields a table with no titles and no
    // rows.
    for (int i = 0; i < p.bandas.size() && detalle < 0; ++i)
        if (p.bandas[i].tipo == TipoBanda::Detalle) detalle = i;
    if (detalle < 0) return tabla;

    const BandaInforme &banda = p.bandas[detalle];
    QVector<int> columnas; // element indices, left to right
    for (int j = 0; j < banda.elementos.size(); ++j)
        if (banda.elementos[j].esDato()) columnas.append(j);
    // A stable sort keeps the band's own order for items at the same x.
    std::stable_sort(columnas.begin(), columnas.end(), [&](int a, int b) {
        return banda.elementos[a].x < banda.elementos[b].x;
    });
    QHash<int, int> columnaDe; // element index -> column
    for (int c = 0; c < columnas.size(); ++c)
        columnaDe.insert(columnas[c], c);

    const BandaInforme *cabecera = p.banda(TipoBanda::CabeceraPagina);
    if (!cabecera) cabecera = p.banda(TipoBanda::Titulo);
    for (int j : columnas) {
        const ElementoInforme &e = banda.elementos[j];
        QString titulo;
        double mejor = 0;
        if (cabecera)
            for (const ElementoInforme &t : cabecera->elementos)
                if (t.tipo == TipoElemento::Texto && !t.texto.trimmed().isEmpty() &&
                    solape(e, t) > mejor) {
                    mejor = solape(e, t);
                    titulo = t.texto.trimmed();
                }
        tabla.titulos.append(titulo.isEmpty() ? tituloPorDefecto(e) : titulo);
    }

    int instancia = -1;
    for (const PaginaDocumento &pagina : documento.paginas)
        for (const ItemDibujo &item : pagina.items) {
            if (item.indiceBanda != detalle || !item.dato) continue;
            // A row starts whenever the instance differs from the previous item's. This relies on
            // the items of one instance being consecutive, and an instance that reappears later
            // starts a fresh row.
            if (item.instancia != instancia) {
                instancia = item.instancia;
                tabla.filas.append(QVector<Celda>(columnas.size()));
            }
            const auto c = columnaDe.constFind(item.indiceElemento);
            // Data items with no column are skipped.
            if (c != columnaDe.constEnd()) tabla.filas.back()[*c] = Celda{item.texto, item.valor};
        }
    return tabla;
}

} // namespace rma
