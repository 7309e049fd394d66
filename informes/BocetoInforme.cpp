/*
 * Turns one band of a report template into a one-page DocumentoInforme with no data. Each element
 * becomes drawing items that show where it goes and what it will print: fields as bracketed names,
 * expressions as placeholders, pictures as a grey frame and barcodes as sample bars.
 */
#include "informes/BocetoInforme.h"

#include "informes/SimboloCode128.h"

namespace rma {

DocumentoInforme BocetoInforme::banda(const PlantillaInforme &plantilla, int indiceBanda)
{
    DocumentoInforme d;
    d.titulo = plantilla.titulo;
    d.plantilla = plantilla;
    // The early return still carries the title and template already set.
    if (indiceBanda < 0 || indiceBanda >= plantilla.bandas.size()) return d;
    const BandaInforme &b = plantilla.bandas[indiceBanda];
    d.anchoMm = plantilla.pagina.anchoUtil();
    d.altoMm = b.alto;
    d.paginas.append(PaginaDocumento{});
    // The reference is taken after the page is appended; every item goes to this single page.
    QVector<ItemDibujo> &items = d.paginas[0].items;
    for (int j = 0; j < b.elementos.size(); ++j) {
        const ElementoInforme &e = b.elementos[j];
        ItemDibujo i;
        i.rect = QRectF(e.x, e.y, e.ancho, e.alto);
        i.fuente = e.fuente;
        i.alineacion = e.alineacion;
        i.ajustarTexto = e.ajustarTexto;
        i.color = e.color;
        i.relleno = e.relleno;
        i.grosor = e.grosor;
        i.banda = b.tipo;
        i.indiceBanda = indiceBanda;
        i.indiceElemento = j;
        i.instancia = 0;
        i.dato = e.esDato();
        // Elements with a conjunto show as "CONJUNTO.CAMPO", the rest as "CAMPO".
        const QString nombreCampo =
            e.conjunto.isEmpty() ? e.campo : e.conjunto + QLatin1Char('.') + e.campo;
        switch (e.tipo) {
        case TipoElemento::Texto:
            i.texto = e.texto;
            items.append(i);
            break;
        case TipoElemento::Campo:
            i.texto = QStringLiteral("[%1]").arg(nombreCampo);
            items.append(i);
            break;
        // A Suma shows its field, other expressions their name, both bracketed; the element's text
        // is a pattern around %1, so "Total: %1" over a Suma of IMPORTE gives "Total: [Suma
        // IMPORTE]", and an empty text shows the placeholder alone.
        case TipoElemento::Expresion: {
            const QString valor = e.expresion == TipoExpresion::Suma
                                      ? QStringLiteral("[Suma %1]").arg(e.campo)
                                      : QStringLiteral("[%1]").arg(PlantillaInforme::nombreExpresion(e.expresion));
            i.texto = e.expresion == TipoExpresion::PaginaDeTotal && e.texto.isEmpty()
                          ? valor
                          : (e.texto.isEmpty() ? QStringLiteral("%1") : e.texto).arg(valor);
            items.append(i);
            break;
        }
        case TipoElemento::Imagen: {
            // The grey frame is appended first, then the same item with a centred label, both on
            // the element's rectangle.
            ItemDibujo marco = i;
            marco.tipo = TipoDibujo::Recuadro;
            marco.relleno = QStringLiteral("#f2f2f2");
            items.append(marco);
            i.texto = QStringLiteral("[Imagen %1]").arg(nombreCampo);
            i.alineacion = Alineacion::Centro;
            items.append(i);
            break;
        }
        // SimboloCode128::dibujos receives the prepared item and all its items are appended; the
        // bars encode the fixed text, or the bracketed field name when a field is set.
        case TipoElemento::CodigoBarras:
            // Sample bars: the designer shows the size and place of the symbol, not its data.
            items += SimboloCode128::dibujos(
                e.campo.isEmpty() ? e.texto : QStringLiteral("[%1]").arg(nombreCampo), i);
            break;
        case TipoElemento::Linea:
            i.tipo = TipoDibujo::Linea;
            items.append(i);
            break;
        case TipoElemento::Recuadro:
            i.tipo = TipoDibujo::Recuadro;
            items.append(i);
            break;
        }
    }
    return d;
}

} // namespace rma
