#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

namespace rma {

// A report template: the paper, the bands and the items placed on them. It is a plain value
// (copy it, compare it with ==, change its members directly); the designer edits one, the
// renderer (RenderizadorInforme) lays one over datasets. Every length is in millimetres, every
// position is relative to the top-left corner of its band, and a band spans the page between
// the left and right margins. The text form it is stored in (the FORMULARIOS/LISTADOS blob and
// the template files) is described in informes/FORMATO_PLANTILLAS.md.

// The kinds of band, in the order a report prints them (see RenderizadorInforme for the rules).
enum class TipoBanda {
    Titulo,         // once, at the top of the first page
    CabeceraPagina, // at the top of every page (below the title on the first)
    CabeceraGrupo,  // before the first detail row of each group (campoGrupo)
    Detalle,        // once per row of its dataset
    PieGrupo,       // after the last detail row of each group (campoGrupo)
    Resumen,        // once, after the last detail row
    PiePagina,      // at the bottom of every page
};

enum class TipoElemento {
    Texto,        // texto, as written
    Campo,        // the display text of conjunto.campo, as the dataset formats it
    Expresion,    // an aggregate, the page number or count, or the date (see TipoExpresion)
    Imagen,       // the picture held in the blob field conjunto.campo
    CodigoBarras, // Code 128 of conjunto.campo (or of texto when campo is empty)
    Linea,        // from the top-left corner to the bottom-right one of its rectangle
    Recuadro,     // a box, filled with relleno when it is set
};

enum class TipoExpresion {
    Suma,          // sum of the detail dataset's field campo
    Cuenta,        // count of detail rows
    NumeroPagina,  // n
    TotalPaginas,  // m
    PaginaDeTotal, // "Página n de m"
    Fecha,         // today's date, dd/MM/yyyy
    FechaHora,     // now, dd/MM/yyyy hh:mm
};

enum class Alineacion { Izquierda, Centro, Derecha };

struct FuenteElemento
{
    QString familia = QStringLiteral("DejaVu Sans");
    double puntos = 9.0;
    bool negrita = false;
    bool cursiva = false;
    bool subrayado = false;

    bool operator==(const FuenteElemento &) const = default;
};

struct ElementoInforme
{
    TipoElemento tipo = TipoElemento::Texto;
    // Rectangle in mm from the band's top-left corner.
    double x = 0, y = 0, ancho = 30, alto = 5;
    // Texto: the text. Expresion: an optional pattern where %1 is the value (PaginaDeTotal:
    // %1 the page, %2 the count; empty means "%1", or "Página %1 de %2"). CodigoBarras: the
    // fixed code when campo is empty.
    QString texto;
    // Campo, Imagen, CodigoBarras: the dataset and field; an empty dataset name means the band's
    // dataset. Expresion Suma: the field of the detail dataset that is added up.
    QString conjunto;
    QString campo;
    TipoExpresion expresion = TipoExpresion::Suma;
    Alineacion alineacion = Alineacion::Izquierda;
    FuenteElemento fuente;
    bool ajustarTexto = false; // wrap the text inside the rectangle instead of one line
    QString color = QStringLiteral("#000000"); // text, line and border colour (#RRGGBB)
    QString relleno;                          // Recuadro: background (#RRGGBB); empty: none
    double grosor = 0.2;                      // Linea and Recuadro: pen width in mm

    bool esDato() const { return tipo == TipoElemento::Campo || tipo == TipoElemento::Expresion; }
    bool operator==(const ElementoInforme &) const = default;
};

struct BandaInforme
{
    TipoBanda tipo = TipoBanda::Detalle;
    double alto = 6;
    // Detalle: the dataset walked row by row; empty means the main dataset of the sources.
    // Other bands: the dataset their items read when an item names none (current row).
    QString conjunto;
    // CabeceraGrupo and PieGrupo: the detail dataset's field whose change starts a new group.
    // A header and a footer with the same field form one group; groups nest in the order
    // their headers appear in the template (the first is the outermost).
    QString campoGrupo;
    QVector<ElementoInforme> elementos;

    bool operator==(const BandaInforme &) const = default;
};

struct PaginaInforme
{
    double ancho = 210; // paper as it is cut (A4 portrait by default), before orientation
    double alto = 297;
    bool horizontal = false; // landscape: ancho and alto are swapped when printing
    double margenIzquierdo = 10, margenDerecho = 10, margenSuperior = 10, margenInferior = 10;

    // The page as it is printed, orientation applied.
    double anchoImpreso() const { return horizontal ? alto : ancho; }
    double altoImpreso() const { return horizontal ? ancho : alto; }
    double anchoUtil() const { return anchoImpreso() - margenIzquierdo - margenDerecho; }
    bool operator==(const PaginaInforme &) const = default;
};

class PlantillaInforme
{
public:
    // The identification and version written at the top of every template.
    static constexpr const char *kFormato = "plantilla-informe-rma";
    static constexpr int kVersion = 1;

    QString titulo; // shown in the PDF's properties and the HTML title; may be empty
    PaginaInforme pagina;
    QVector<BandaInforme> bandas; // in any order; printing follows TipoBanda's rules

    // A blank A4 listing: a page header, a detail band and a page footer with
    // "Página n de m", for the designer's "new template".
    static PlantillaInforme nueva();

    // Reads a template from its stored text. Anything that is not a template this program can
    // read (not JSON, JSON of another kind, a later version, a member missing or of the wrong
    // type, an unknown band or item kind) throws ErrorPlantilla with a Spanish text; it never
    // crashes and never returns half a template. Lengths are kept to 0.01 mm.
    static PlantillaInforme desdeBytes(const QByteArray &bytes);
    // The stored text: UTF-8 JSON, keys sorted, lengths rounded to 0.01 mm, so that writing
    // what was read gives the same bytes again.
    QByteArray aBytes() const;

    // The same through a file (the default names of the template types, such as
    // "QRAdjudicacionRMA.QR2", hold this same text). A file that cannot be read or written
    // throws ErrorPlantilla naming the file.
    static PlantillaInforme desdeFichero(const QString &ruta);
    void aFichero(const QString &ruta) const;

    // The first band of a kind, or nullptr.
    const BandaInforme *banda(TipoBanda tipo) const;
    BandaInforme *banda(TipoBanda tipo);

    // Spanish names of the kinds, for the designer and for messages.
    static QString nombreBanda(TipoBanda tipo);
    static QString nombreElemento(TipoElemento tipo);
    static QString nombreExpresion(TipoExpresion tipo); // "Suma", "Página n de m", ...

    bool operator==(const PlantillaInforme &) const = default;
};

} // namespace rma
