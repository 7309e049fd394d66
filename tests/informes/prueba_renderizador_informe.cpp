// Laying templates over datasets: what a PDF of the report says (read back with pdftotext),
// pagination of long listings, groups and totals, the barcode a scanner reads, and templates
// that name what the sources do not offer.
#include "InformePrueba.h"

#include "BaseDatosPrueba.h"
#include "data/OperacionAbortada.h"
#include "data/Sentencia.h"
#include "data/TbvIBQuery.h"
#include "informes/BocetoInforme.h"
#include "informes/ErrorPlantilla.h"
#include "informes/ExportacionInforme.h"
#include "informes/RenderizadorInforme.h"

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace rma;
using namespace rma::pruebas;

namespace {

const QDateTime kMomento(QDate(2026, 12, 17), QTime(10, 30));

class Renderizador : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every check that reads a PDF back depends on pdftotext, so without it the whole fixture
        // is skipped rather than failed.
        if (!hayHerramienta(QStringLiteral("pdftotext")))
            GTEST_SKIP() << "Falta pdftotext (poppler-utils)";
        ASSERT_TRUE(dir.isValid());
    }

    // Empties the sources before registering them, so each call offers only the company dataset
    // and the listing passed in. Because of this, a test may replace empresa between calls. Fixing
    // the moment makes the printed date independent of the clock.
    DocumentoInforme componer(const PlantillaInforme &p, TbvRxMemoryData &datos)
    {
        fuentes.vaciar();
        fuentes.anadir(QStringLiteral("IBDSETEmpresa"), empresa.get());
        fuentes.anadir(QStringLiteral("qInformesRMA"), &datos, true);
        RenderizadorInforme r(p, fuentes);
        r.fijarMomento(kMomento);
        return r.componer();
    }

    // Exports to the temporary directory and returns one string of text per page. A later call
    // with the same name rewrites the file.
    QStringList pdf(const DocumentoInforme &d, const QString &nombre = QStringLiteral("x.pdf"))
    {
        const QString ruta = dir.filePath(nombre);
        ExportacionInforme::pdf(d, ruta);
        return paginasPdf(ruta);
    }

    QTemporaryDir dir;
    FuentesInforme fuentes;
    // Read through empresa.get() on every componer call, so a test can swap it for other company
    // data before composing.
    std::unique_ptr<TbvRxMemoryData> empresa = datosEmpresa();
};

// Codes of the detail rows in the order a page's text holds them.
QStringList codigos(const QString &pagina)
{
    QStringList r;
    // Matches ART followed by four digits. Matches come out in text order, so the list also shows
    // the order of the rows on the page.
    static const QRegularExpression patron(QStringLiteral("ART-\\d{4}"));
    for (auto it = patron.globalMatch(pagina); it.hasNext();)
        r.append(it.next().captured());
    return r;
}

TEST_F(Renderizador, ListadoDe2000FilasPaginaSinPerderNiRepetirFilas)
{
    auto datos = datosListado(2000);
    // Index 1234 is the dataset's current row. It is checked after composing to show that walking
    // all the rows restores it.
    datos->moverA(1234); // the screen's position must survive the report
    const DocumentoInforme d = componer(plantillaListado(false), *datos);
    EXPECT_EQ(datos->filaActual(), 1234);

    const QStringList paginas = pdf(d);
    // The PDF must hold exactly the pages the document laid out, and more than 30 of them, so
    // pagination is really exercised.
    ASSERT_EQ(paginas.size(), d.numeroPaginas());
    ASSERT_GT(paginas.size(), 30);
    QStringList todas;
    // Used in the expected footer: page i + 1 of total.
    const int total = static_cast<int>(paginas.size());
    for (int i = 0; i < total; ++i) {
        SCOPED_TRACE(QStringLiteral("página %1").arg(i + 1).toStdString());
        const QString &t = paginas[i];
        EXPECT_TRUE(t.contains(QStringLiteral("Código"))) << "cabecera en cada página";
        EXPECT_TRUE(t.contains(QStringLiteral("Importe")));
        EXPECT_TRUE(t.contains(QStringLiteral("Página %1 de %2").arg(i + 1).arg(total)))
            << "pie en cada página";
        EXPECT_TRUE(t.contains(QStringLiteral("17/12/2026")));
        EXPECT_EQ(t.contains(QStringLiteral("Distribuciones Ñandú, S.L.")), i == 0)
            << "el título sólo en la primera";
        EXPECT_FALSE(codigos(t).isEmpty());
        todas += codigos(t);
    }
    // Exactly 2000 codes in strict order ART-0001 … ART-2000 proves no row is lost or printed
    // twice across page breaks.
    ASSERT_EQ(todas.size(), 2000);
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(todas[i], QStringLiteral("ART-%1").arg(i + 1, 4, 10, QLatin1Char('0')));
    // The summary after the last row: 2000 rows, sum of i,50 for i = 1..2000.
    EXPECT_TRUE(paginas.last().contains(QStringLiteral("Líneas: 2000")));
    // Each amount is i + 0.5, so the sum is 2000·2001/2 + 2000·0.5 = 2 001 000 + 1 000 = 2 002
    // 000, shown with a dot for thousands and a comma for decimals.
    EXPECT_TRUE(paginas.last().contains(QStringLiteral("Total: 2.002.000,00")));
}

TEST_F(Renderizador, GruposConCabeceraPieYTotalesPropios)
{
    // With 17 rows and groups of 7, the groups hold rows 1–7, 8–14 and 15–17. Their sums are 28 +
    // 3.5 = 31.5, 77 + 3.5 = 80.5 and 48 + 1.5 = 49.5, for 161.50 in all.
    auto datos = datosListado(17, 7); // families of 7, 7 and 3 rows
    const DocumentoInforme d = componer(plantillaListado(true), *datos);
    const QStringList paginas = pdf(d);
    ASSERT_EQ(paginas.size(), 1);
    const QString &t = paginas[0];
    // Each group: header, its rows, its footer with its own count and sum.
    const QList<std::tuple<QString, int, int, QString>> grupos = {
        {QStringLiteral("Familia 01"), 1, 7, QStringLiteral("Total grupo: 31,50")},
        {QStringLiteral("Familia 02"), 8, 14, QStringLiteral("Total grupo: 80,50")},
        {QStringLiteral("Familia 03"), 15, 17, QStringLiteral("Total grupo: 49,50")},
    };
    // Start of the search for the next group. It moves past each footer, so a later group cannot
    // match the text of an earlier one.
    qsizetype desde = 0;
    for (const auto &[familia, primera, ultima, total] : grupos) {
        SCOPED_TRACE(familia.toStdString());
        const qsizetype cabecera = t.indexOf(QStringLiteral("Grupo:"), desde);
        const qsizetype nombre = t.indexOf(familia, desde);
        // Row codes are unique, so they are looked up from the start of the page rather than from
        // desde.
        const qsizetype filaPrimera =
            t.indexOf(QStringLiteral("ART-%1").arg(primera, 4, 10, QLatin1Char('0')));
        const qsizetype filaUltima =
            t.indexOf(QStringLiteral("ART-%1").arg(ultima, 4, 10, QLatin1Char('0')));
        const qsizetype pie = t.indexOf(total, desde);
        ASSERT_GE(cabecera, 0);
        EXPECT_LT(cabecera, filaPrimera);
        EXPECT_LT(nombre, filaPrimera);
        EXPECT_LT(filaUltima, pie);
        // The group's own count: 7, 7 and then 3.
        EXPECT_EQ(t.indexOf(QStringLiteral("Filas del grupo: %1").arg(ultima - primera + 1), desde) >= 0,
                  true);
        desde = pie;
    }
    EXPECT_TRUE(t.contains(QStringLiteral("Líneas: 17")));
    EXPECT_TRUE(t.contains(QStringLiteral("Total: 161,50")));
    EXPECT_TRUE(t.contains(QStringLiteral("Página 1 de 1")));
}

// With 400 rows in groups of 7 there are 58 groups, the last holding a single row, so group
// headers land at many different heights on the pages.
TEST_F(Renderizador, CabeceraDeGrupoNuncaQuedaSolaAlPieDeLaPagina)
{
    // Families of 7 rows: group headers fall everywhere on the pages of 400 rows.
    auto datos = datosListado(400, 7);
    const DocumentoInforme d = componer(plantillaListado(true), *datos);
    ASSERT_GT(d.numeroPaginas(), 5);
    int cabecerasAlPie = 0, filas = 0;
    for (const PaginaDocumento &pagina : d.paginas) {
        const ItemDibujo *ultimo = nullptr;
        for (const ItemDibujo &item : pagina.items) {
            if (item.banda == TipoBanda::PiePagina) continue;
            // Ignoring the page footer, the item with the highest instancia is taken as the band
            // laid last on the page. If that band is a group header, the header was left without
            // its rows.
            if (!ultimo || item.instancia > ultimo->instancia) ultimo = &item;
            // Counting only element 0 of each detail band gives one count per row, so the total of
            // 400 shows no row was lost or duplicated across pages.
            if (item.banda == TipoBanda::Detalle && item.indiceElemento == 0) ++filas;
        }
        ASSERT_NE(ultimo, nullptr);
        if (ultimo->banda == TipoBanda::CabeceraGrupo) ++cabecerasAlPie;
    }
    EXPECT_EQ(cabecerasAlPie, 0);
    EXPECT_EQ(filas, 400);
}

// Worked numbers: 269 − 8 − 16 = 245 mm on page one holds 4 bands of 50 mm. 269 − 8 = 261 mm holds
// 5 bands. The remaining 3 rows plus the 40 mm summary fit on page three.
TEST_F(Renderizador, BandaQueNoCabeVaEnteraALaPaginaSiguiente)
{
    // Detail bands of 50 mm; the page keeps 297 - 10 - 10 - 8 (footer) mm, less 8 for the page
    // header and, on the first page, 16 for the title: 4 on the first page, 5 on the next;
    // none is cut by the footer.
    PlantillaInforme p = plantillaListado(false);
    p.banda(TipoBanda::Detalle)->alto = 50;
    p.banda(TipoBanda::Resumen)->alto = 40;
    auto datos = datosListado(12);
    const DocumentoInforme d = componer(p, *datos);
    // The top edge of the page footer, 8 mm above the bottom margin. No other band may end below
    // it.
    const double pie = p.pagina.altoImpreso() - p.pagina.margenInferior - 8;
    for (const PaginaDocumento &pagina : d.paginas)
        for (const ItemDibujo &item : pagina.items)
            if (item.banda != TipoBanda::PiePagina) {
                EXPECT_LE(item.rect.bottom(), pie);
            }
    const QStringList paginas = pdf(d);
    ASSERT_EQ(paginas.size(), 3);
    EXPECT_EQ(codigos(paginas[0]).size(), 4);
    EXPECT_EQ(codigos(paginas[1]).size(), 5);
    EXPECT_EQ(codigos(paginas[2]).size(), 3);
    EXPECT_TRUE(paginas[2].contains(QStringLiteral("Página 3 de 3")));
    EXPECT_TRUE(paginas[2].contains(QStringLiteral("Líneas: 12")));

    // A band taller than a page: alone on each page, what falls below the footer left out.
    BandaInforme &detalle = *p.banda(TipoBanda::Detalle);
    // At 400 mm a detail band is taller than any page. Each row then takes a page of its own, and
    // the summary moves to a fourth page.
    detalle.alto = 400;
    // Placed at y 350 mm, which is below the footer line, so this text must not reach the PDF.
    detalle.elementos.append(texto(0, 350, 50, QStringLiteral("Fuera de la página")));
    auto tres = datosListado(3);
    const QStringList largas = pdf(componer(p, *tres), QStringLiteral("largas.pdf"));
    ASSERT_EQ(largas.size(), 4); // three rows, then the summary
    for (int i = 0; i < 3; ++i) {
        // The single-digit format is enough here because only rows 1–3 exist.
        EXPECT_EQ(codigos(largas[i]), QStringList{QStringLiteral("ART-000%1").arg(i + 1)});
        EXPECT_FALSE(largas[i].contains(QStringLiteral("Fuera de la página")));
        EXPECT_TRUE(largas[i].contains(QStringLiteral("Página %1 de 4").arg(i + 1)));
    }
}

TEST_F(Renderizador, ElProgresoSeAvisaYPuedeDetenerLaComposicion)
{
    auto datos = datosListado(500);
    // The fixture's componer helper is not used here because the progress callback has to be set
    // on the renderer itself.
    fuentes.anadir(QStringLiteral("IBDSETEmpresa"), empresa.get());
    fuentes.anadir(QStringLiteral("qInformesRMA"), datos.get(), true);
    RenderizadorInforme r(plantillaListado(false), fuentes);
    // ultima starts at 0, so the first notice must already report a positive count, and every
    // later notice must rise.
    int avisos = 0, ultima = 0, total = -1;
    r.fijarProgreso([&](int hechas, int de) {
        ++avisos;
        EXPECT_GT(hechas, ultima);
        ultima = hechas;
        total = de;
        return true;
    });
    EXPECT_EQ(r.componer().numeroPaginas(), 10);
    EXPECT_GE(avisos, 5);
    // The second argument of the callback carries the row count, 500.
    EXPECT_EQ(total, 500);

    // The callback returns false once hechas reaches 200. That stops composition, which surfaces
    // as OperacionAbortada.
    r.fijarProgreso([](int hechas, int) { return hechas < 200; });
    EXPECT_THROW(r.componer(), OperacionAbortada);
}

TEST_F(Renderizador, ListadoSinFilasImprimeCabecerasYResumen)
{
    // An empty dataset still yields one page, with the title, a summary of zero count and zero
    // sum, and no group header.
    auto datos = datosListado(0);
    const QStringList paginas = pdf(componer(plantillaListado(true), *datos));
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("Estado de artículos")));
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("Líneas: 0")));
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("Total: 0,00")));
    EXPECT_FALSE(paginas[0].contains(QStringLiteral("Grupo:")));
}

// A one-page form: the RMA code as text and as a Code 128 barcode, company heading, a box.
PlantillaInforme plantillaFormulario()
{
    // Only a title band of 60 mm is defined. The barcode sits at x 120–190 mm beside the company
    // lines, and the grey box at y 30 frames the "RMA:" label and the code printed at y 33.
    PlantillaInforme p;
    p.titulo = QStringLiteral("Adjudicación RMA");
    ElementoInforme barras;
    barras.tipo = TipoElemento::CodigoBarras;
    barras.conjunto = QStringLiteral("qInformesRMA");
    barras.campo = QStringLiteral("CODIGO");
    barras.x = 120;
    barras.y = 5;
    barras.ancho = 70;
    barras.alto = 20;
    ElementoInforme caja;
    caja.tipo = TipoElemento::Recuadro;
    caja.y = 30;
    caja.ancho = 190;
    caja.alto = 20;
    caja.relleno = QStringLiteral("#eeeeee");
    p.bandas.append(banda(TipoBanda::Titulo, 60,
                          {campo(0, 0, 110, QStringLiteral("NOMBRE"), QStringLiteral("IBDSETEmpresa")),
                           campo(0, 6, 60, QStringLiteral("CIF"), QStringLiteral("IBDSETEmpresa")),
                           barras, caja,
                           texto(5, 33, 40, QStringLiteral("RMA:"), true),
                           campo(45, 33, 60, QStringLiteral("CODIGO"), QStringLiteral("qInformesRMA"))}));
    return p;
}

TEST_F(Renderizador, UnEscanerLeeElCodigoDeBarrasDelPdfYDeLaImagen)
{
    // The barcode has to be decoded from a rasterized page, so the test needs both the rasterizer
    // and the scanner.
    if (!hayHerramienta(QStringLiteral("zbarimg")) || !hayHerramienta(QStringLiteral("pdftoppm")))
        GTEST_SKIP() << "Faltan zbarimg (zbar-tools) o pdftoppm (poppler-utils)";
    auto datos = datosListado(3);
    // Index 1 is the second record, so the form must print ART-0002 rather than the first row.
    datos->moverA(1); // a form prints the current record: ART-0002
    const DocumentoInforme d = componer(plantillaFormulario(), *datos);
    ASSERT_EQ(d.numeroPaginas(), 1);

    const QString rutaPdf = dir.filePath(QStringLiteral("formulario.pdf"));
    ExportacionInforme::pdf(d, rutaPdf);
    const QString texto = paginasPdf(rutaPdf).value(0);
    EXPECT_TRUE(texto.contains(QStringLiteral("Distribuciones Ñandú, S.L.")));
    EXPECT_TRUE(texto.contains(QStringLiteral("B12345678")));
    EXPECT_TRUE(texto.contains(QStringLiteral("ART-0002")));
    // Every font is embedded, so the PDF reads the same on a machine without DejaVu.
    if (hayHerramienta(QStringLiteral("pdffonts"))) {
        // mid(2) drops the two header lines of pdffonts. The pattern requires the emb column to
        // read yes, followed by the sub and uni columns.
        const QStringList fuentes =
            ejecutarHerramienta(QStringLiteral("/usr/bin/pdffonts"), {rutaPdf})
                .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                .mid(2);
        ASSERT_FALSE(fuentes.isEmpty());
        for (const QString &f : fuentes)
            EXPECT_TRUE(f.contains(QRegularExpression(QStringLiteral("\\byes\\s+(yes|no)\\s+(yes|no)"))))
                << f.toStdString();
    }

    // Rasterizes page one at 150 dpi into a single file. With -singlefile the tool appends .png,
    // so the output is pag.png.
    ejecutarHerramienta(QStringLiteral("/usr/bin/pdftoppm"),
                        {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-png"),
                         QStringLiteral("-singlefile"), rutaPdf, dir.filePath(QStringLiteral("pag"))});
    // --raw prints only the decoded data and -q suppresses the summary, so the output trimmed
    // equals the code.
    const QStringList zbar = {QStringLiteral("--raw"), QStringLiteral("-q")};
    EXPECT_EQ(ejecutarHerramienta(QStringLiteral("/usr/bin/zbarimg"),
                                  zbar + QStringList{dir.filePath(QStringLiteral("pag.png"))})
                  .trimmed(),
              QStringLiteral("ART-0002"));

    // The preview's image of the page, at a screen's resolution and at a printer's.
    for (const double ppp : {96.0, 200.0}) {
        const QImage imagen = d.imagenPagina(0, ppp);
        // An A4 width of 210 mm gives 210·96/25.4 ≈ 793.7 px at 96 dpi and ≈ 1653.5 px at 200 dpi,
        // with one pixel of tolerance.
        EXPECT_NEAR(imagen.width(), 210 * ppp / 25.4, 1);
        const QString png = dir.filePath(QStringLiteral("vista.png"));
        ASSERT_TRUE(imagen.save(png));
        EXPECT_EQ(ejecutarHerramienta(QStringLiteral("/usr/bin/zbarimg"), zbar + QStringList{png})
                      .trimmed(),
                  QStringLiteral("ART-0002"))
            << ppp << " ppp";
    }
}

TEST_F(Renderizador, TextoQueNoCabeSeCortaEnSuRecuadro)
{
    PlantillaInforme p;
    const QString largo = QStringLiteral("Talleres Eléctricos Hermanos Ibáñez y Asociados, S.A.");
    ElementoInforme ajustado = texto(0, 20, 30, largo);
    // The box is 30 mm wide and 8 mm high, and the text wraps inside it, so only the lines that
    // fit inside the box may show.
    ajustado.alto = 8; // two lines of the four it needs
    ajustado.ajustarTexto = true;
    ElementoInforme derecha = texto(0, 40, 30, largo);
    derecha.alineacion = Alineacion::Derecha;
    // In band coordinates the boxes start at y 0, 20 and 40. With the 10 mm margin they land at
    // page y 10, 30 and 50.
    p.bandas.append(banda(TipoBanda::Titulo, 60, {texto(0, 0, 30, largo), ajustado, derecha}));
    auto datos = datosListado(0);
    const DocumentoInforme d = componer(p, *datos);
    const QImage imagen = d.imagenPagina(0, 200);
    // Converts millimetres to pixels at 200 dpi; for example 10 mm gives 78 px after truncation.
    const auto px = [](double mm) { return static_cast<int>(mm * 200 / 25.4); };
    // Counts pixels darker than mid-grey in a rectangle given in millimetres, which measures where
    // text ink falls.
    const auto tinta = [&](double x0, double x1, double y0, double y1) {
        int n = 0;
        for (int x = px(x0); x < px(x1); ++x)
            for (int y = px(y0); y < px(y1); ++y)
                if (qGray(imagen.pixel(x, y)) < 128) ++n;
        return n;
    };
    // Margins of 10 mm: the boxes span x 10..40 mm.
    EXPECT_GT(tinta(10, 40, 10, 15), 0);
    // The half millimetre beyond the box edge at 40 mm absorbs rounding and antialiasing.
    EXPECT_EQ(tinta(40.5, 150, 10, 15), 0) << "una línea no invade lo que sigue";
    EXPECT_GT(tinta(10, 40, 30, 38), 0);
    // The band stops at 48 mm so the window ends before the right-aligned box that starts at 50
    // mm.
    EXPECT_EQ(tinta(10, 150, 38.5, 48), 0) << "un texto ajustado no baja de su recuadro";
    // Right-aligned text that is too long is still clipped at its box, leaving the first
    // characters at the left edge visible.
    EXPECT_GT(tinta(10, 20, 50, 55), 0) << "alineado a la derecha, se ve el principio";
    EXPECT_EQ(tinta(40.5, 150, 50, 55), 0);
}

TEST(BocetoInforme, CadaBandaSinDatosConLosNombresDeSusCampos)
{
    PlantillaInforme p = plantillaListado(true);
    const auto textos = [&p](int banda) {
        QStringList t;
        // Renders one band alone. Fields appear as their names in brackets and aggregates as their
        // function and field. The page is 190 mm wide and exactly as tall as the band.
        const DocumentoInforme d = BocetoInforme::banda(p, banda);
        EXPECT_EQ(d.numeroPaginas(), 1);
        EXPECT_DOUBLE_EQ(d.anchoMm, 190);
        EXPECT_DOUBLE_EQ(d.altoMm, p.bandas[banda].alto);
        for (const ItemDibujo &i : d.paginas.value(0).items)
            if (i.tipo == TipoDibujo::Texto) t.append(i.texto);
        EXPECT_FALSE(d.imagenPagina(0, 96).isNull());
        return t;
    };
    EXPECT_EQ(textos(0), (QStringList{QStringLiteral("[IBDSETEmpresa.NOMBRE]"),
                                      QStringLiteral("Estado de artículos")}));
    EXPECT_EQ(textos(3), (QStringList{QStringLiteral("Filas del grupo: [Cuenta]"),
                                      QStringLiteral("Total grupo: [Suma IMPORTE]")}));
    EXPECT_EQ(textos(4).first(), QStringLiteral("[CODIGO]"));
    EXPECT_EQ(textos(6).first(), QStringLiteral("[Página n de m]"));
    // Index 7 gives a document with no pages.
    EXPECT_EQ(BocetoInforme::banda(p, 7).numeroPaginas(), 0);
}

TEST_F(Renderizador, ImagenDeUnCampoBinarioSeDibuja)
{
    // A 40 × 20 px red picture, encoded as PNG and stored in the company data's LOGO field. It
    // must be stored before componer, which reads empresa at call time.
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(QColor(200, 0, 0));
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    logo.save(&b, "PNG");
    empresa = datosEmpresa(png);

    PlantillaInforme p = plantillaFormulario();
    ElementoInforme imagen;
    imagen.tipo = TipoElemento::Imagen;
    imagen.conjunto = QStringLiteral("IBDSETEmpresa");
    imagen.campo = QStringLiteral("LOGO");
    // Band y 52 with a height of 8, so the box spans page y 62–70 mm below the 10 mm margin.
    imagen.y = 52;
    imagen.ancho = 40;
    imagen.alto = 8;
    p.bandas[0].elementos.append(imagen);
    auto datos = datosListado(1);
    const QImage pagina = componer(p, *datos).imagenPagina(0, 96);
    // 40 x 8 mm box, picture 2:1 → 16 x 8 mm centred: its middle is red.
    const QPoint centro(static_cast<int>((10 + 20) * 96 / 25.4), static_cast<int>((10 + 56) * 96 / 25.4));
    EXPECT_EQ(QColor(pagina.pixel(centro)), QColor(200, 0, 0));
}

TEST_F(Renderizador, ConjuntoOCampoQueNoSeOfrecenSonUnErrorDeLaPlantilla)
{
    auto datos = datosListado(2);
    // Each case alters one reference in a fresh listing template and expects ErrorPlantilla with
    // exactly this message text.
    const struct
    {
        const char *nombre;
        std::function<void(PlantillaInforme &)> cambio;
        QString mensaje;
    } casos[] = {
        {"conjunto que no se ofrece",
         [](PlantillaInforme &p) { p.bandas[0].elementos[0].conjunto = QStringLiteral("qHistorial"); },
         QStringLiteral("La plantilla usa el conjunto de datos «qHistorial», que no está disponible "
                        "para este informe.")},
        {"campo que no existe",
         [](PlantillaInforme &p) { p.banda(TipoBanda::Detalle)->elementos[1].campo = QStringLiteral("PRECIO"); },
         QStringLiteral("El campo «PRECIO» de la plantilla no existe en el conjunto de datos "
                        "«qInformesRMA».")},
        {"suma de un campo que no existe",
         [](PlantillaInforme &p) { p.banda(TipoBanda::Resumen)->elementos[1].campo = QStringLiteral("COSTE"); },
         QStringLiteral("El campo «COSTE» de la plantilla no existe en el conjunto de datos "
                        "«qInformesRMA».")},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Rebuilt for every case so one alteration never carries into the next.
        PlantillaInforme p = plantillaListado(false);
        caso.cambio(p);
        try {
            componer(p, *datos);
            // Reached only if componer returned without throwing. Any exception other than
            // ErrorPlantilla escapes the catch and fails the test.
            ADD_FAILURE() << "se compuso";
        } catch (const ErrorPlantilla &e) {
            EXPECT_EQ(e.texto(), caso.mensaje);
        }
    }

    // Without a main dataset a listing cannot be laid out.
    FuentesInforme soloEmpresa;
    soloEmpresa.anadir(QStringLiteral("IBDSETEmpresa"), empresa.get());
    PlantillaInforme p = plantillaListado(false);
    p.banda(TipoBanda::Detalle)->conjunto = QStringLiteral("qInformesRMA");
    EXPECT_THROW(RenderizadorInforme::componer(p, soloEmpresa), ErrorPlantilla);
}

// A real query, read by the dataset layer in blocks of 100 rows: the listing fetches the rest
// as it goes and every row reaches the PDF, while the query keeps its position.
TEST_F(Renderizador, ConsultaDeLaBaseDeDatosLeidaPorBloquesSaleEntera)
{
    RMA_EXIGIR_BASE_DATOS();
    // The callback builds the test database. commitRetaining after CREATE TABLE makes the table
    // visible to the INSERT that follows in the same transaction.
    const QString fichero = plantilla(QStringLiteral("informe_articulos"), [](Conexion &, Transaccion &t) {
        Sentencia crear(t);
        crear.preparar(QStringLiteral(
            "CREATE TABLE ARTICULOS_RMA (CODIGO VARCHAR(20), ARTICULO VARCHAR(60), "
            "CANTIDAD INTEGER, IMPORTE NUMERIC(9,2), FECHA DATE)"));
        crear.ejecutar();
        t.commitRetaining();
        Sentencia ins(t);
        ins.preparar(QStringLiteral("INSERT INTO ARTICULOS_RMA VALUES (:C, :A, :N, :I, :F)"));
        for (int i = 1; i <= 250; ++i) {
            ins.fijar(QStringLiteral("C"), QStringLiteral("ART-%1").arg(i, 4, 10, QLatin1Char('0')));
            ins.fijar(QStringLiteral("A"), QStringLiteral("Artículo %1").arg(i));
            ins.fijar(QStringLiteral("N"), i % 5 + 1);
            // The amounts i + 0.5 for i = 1…250 sum to 31 375 + 125 = 31 500.
            ins.fijar(QStringLiteral("I"), i + 0.5);
            // The first row's date is 1 March plus one day, which the first page must show as
            // 02/03/2026.
            ins.fijar(QStringLiteral("F"), QDate(2026, 3, 1).addDays(i));
            ins.ejecutar();
        }
        t.commitRetaining();
    });
    BaseDatosPrueba bd(fichero);
    TbvIBQuery q(&bd.transaccion());
    q.SQL = QStringList{QStringLiteral("SELECT * FROM ARTICULOS_RMA ORDER BY CODIGO")};
    q.abrir();
    // Fewer than 250 rows counted right after opening shows that only a block has been read so
    // far. The listing must then fetch the rest.
    ASSERT_LT(q.recuento(), 250) << "la consulta debe leer por bloques";
    // The query's position, 3, must be the same after the report as before it.
    q.moverA(3);

    fuentes.vaciar();
    fuentes.anadir(QStringLiteral("IBDSETEmpresa"), empresa.get());
    fuentes.anadir(QStringLiteral("qInformesRMA"), &q, true);
    const DocumentoInforme d = RenderizadorInforme::componer(plantillaListado(false), fuentes);
    EXPECT_EQ(q.filaActual(), 3);
    const QStringList paginas = pdf(d);
    QStringList todas;
    for (const QString &p : paginas)
        todas += codigos(p);
    ASSERT_EQ(todas.size(), 250);
    EXPECT_EQ(todas.first(), QStringLiteral("ART-0001"));
    EXPECT_EQ(todas.last(), QStringLiteral("ART-0250"));
    EXPECT_TRUE(paginas.last().contains(QStringLiteral("Líneas: 250")));
    EXPECT_TRUE(paginas.last().contains(QStringLiteral("Total: 31.500,00")));
    EXPECT_TRUE(paginas.first().contains(QStringLiteral("02/03/2026")));
}

} // namespace
