// Each export of a laid-out listing writes a file its kind of reader accepts, holding the
// report's values: the table exports one row per detail band under the page header's titles.
#include "InformePrueba.h"

#include "informes/ErrorPlantilla.h"
#include "informes/ExportacionInforme.h"
#include "informes/InformePreparado.h"
#include "informes/RenderizadorInforme.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace rma;
using namespace rma::pruebas;

namespace {

class Exportacion : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // ASSERT in SetUp stops the fixture there, so no test body runs over a half-built document
        // or a folder that could not be created.
        ASSERT_TRUE(dir.isValid());
        // Row 1's article needs quoting in CSV and escaping in HTML and RTF.
        datos->primero();
        // The row is edited and posted before the renderer runs, so the document composed below
        // already carries the quote, angle brackets and braces that each export must escape its
        // own way.
        datos->editar();
        datos->campo("ARTICULO").fijarValor(QStringLiteral("Tornillo \"M8\"; <acero> {inox}"));
        datos->grabar();
        fuentes.anadir(QStringLiteral("IBDSETEmpresa"), empresa.get());
        fuentes.anadir(QStringLiteral("qInformesRMA"), datos.get(), true);
        RenderizadorInforme r(plantillaListado(false), fuentes);
        // A fixed print moment keeps the composed document the same on every run.
        r.fijarMomento(QDateTime(QDate(2026, 12, 17), QTime(9, 0)));
        documento = r.componer();
        // The 60 rows fill exactly two pages; the tests rely on that for "Página 2 de 2", the
        // single RTF page break and the two HTML page blocks.
        ASSERT_EQ(documento.numeroPaginas(), 2);
    }

    // Each test gets a new fixture, so names like "x.csv" never collide; the folder and its files
    // go away with the fixture.
    QString ruta(const char *nombre) const { return dir.filePath(QString::fromLatin1(nombre)); }

    QTemporaryDir dir;
    std::unique_ptr<TbvRxMemoryData> empresa = datosEmpresa();
    // Sixty listing rows are the source of the 60 CSV lines, the 61 sheet rows (titles included)
    // and ART-0060 on the last line.
    std::unique_ptr<TbvRxMemoryData> datos = datosListado(60);
    FuentesInforme fuentes;
    DocumentoInforme documento;
};

TEST_F(Exportacion, CsvUnaFilaPorDetalleConTitulosYComillas)
{
    ExportacionInforme::csv(documento, ruta("x.csv"));
    const QByteArray bytes = leerFichero(ruta("x.csv"));
    // The three leading bytes are checked, then dropped by mid(3), so the split sees only the
    // text.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lineas = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lineas.size(), 62); // titles, 60 rows, the empty text after the last CRLF
    EXPECT_EQ(lineas[0], QStringLiteral("Código;Artículo;Cantidad;Importe;Fecha"));
    // The article field holds a quote and a semicolon, so it is wrapped in quotes and each inner
    // quote doubled; amounts use a comma decimal separator.
    EXPECT_EQ(lineas[1],
              QStringLiteral("ART-0001;\"Tornillo \"\"M8\"\"; <acero> {inox}\";2;1,50;02/03/2026"));
    EXPECT_EQ(lineas[60],
              QStringLiteral("ART-0060;Artículo de prueba nº 60;1;60,50;30/04/2026"));
    EXPECT_TRUE(lineas[61].isEmpty());
}

TEST_F(Exportacion, XlsxSeAbreConNumerosComoNumeros)
{
    // Without unzip the sheet cannot be read, so the test is skipped rather than failed.
    if (!hayHerramienta(QStringLiteral("unzip"))) GTEST_SKIP() << "Falta unzip";
    ExportacionInforme::xlsx(documento, ruta("x.xlsx"));
    int codigo = -1;
    const QString hoja = ejecutarHerramienta(
        QStringLiteral("/usr/bin/unzip"),
        {QStringLiteral("-p"), ruta("x.xlsx"), QStringLiteral("xl/worksheets/sheet1.xml")}, &codigo);
    // Only the first extraction's exit code is checked: if the archive opens, the shared strings
    // part is read from the same file.
    ASSERT_EQ(codigo, 0) << "el fichero no es un zip legible";
    const QString cadenas = ejecutarHerramienta(
        QStringLiteral("/usr/bin/unzip"),
        {QStringLiteral("-p"), ruta("x.xlsx"), QStringLiteral("xl/sharedStrings.xml")});
    EXPECT_EQ(hoja.count(QStringLiteral("<row ")), 61);
    // Texts live in the shared strings part, XML-escaped: angle brackets become entities while
    // quotes stay as they are.
    for (const char *t : {"Código", "Artículo", "Importe", "ART-0060", "Artículo de prueba nº 60",
                          "Tornillo \"M8\"; &lt;acero&gt; {inox}"})
        EXPECT_TRUE(cadenas.contains(QString::fromUtf8(t))) << t;
    // Row 61 (ART-0060): quantity 1 and amount 60.5 are number cells, not texts; the date is a
    // number too (a date serial with a date format).
    static const QRegularExpression fila(QStringLiteral("<row r=\"61\".*?</row>"));
    const QString ultima = fila.match(hoja).captured();
    EXPECT_TRUE(ultima.contains(QRegularExpression(QStringLiteral("<c r=\"C61\"[^>]*><v>1</v>"))))
        << ultima.toStdString();
    EXPECT_TRUE(ultima.contains(QRegularExpression(QStringLiteral("<c r=\"D61\"[^>]*><v>60.5</v>"))))
        << ultima.toStdString();
    EXPECT_TRUE(ultima.contains(QRegularExpression(QStringLiteral("<c r=\"E61\" s=\"\\d+\"><v>46142</v>"))))
        << ultima.toStdString();
    // A t="s" attribute on D61 would mean the amount was stored as a shared string instead of a
    // number.
    EXPECT_FALSE(ultima.contains(QRegularExpression(QStringLiteral("<c r=\"D61\"[^>]*t=\"s\""))));
}

TEST_F(Exportacion, TextoYHtmlSiguenLasPaginasEnOrdenDeLectura)
{
    ExportacionInforme::texto(documento, ruta("x.txt"));
    // Pages are separated by form feeds; two pages give two parts, so no form feed follows the
    // last page.
    const QStringList paginas = QString::fromUtf8(leerFichero(ruta("x.txt"))).split(QLatin1Char('\f'));
    ASSERT_EQ(paginas.size(), 2);
    EXPECT_TRUE(paginas[0].startsWith(QStringLiteral("Distribuciones Ñandú, S.L.\n")));
    // MultilineOption lets ^ and $ match each line, so the whole ART-0060 line must match, its
    // columns padded with spaces.
    static const QRegularExpression renglon(
        QStringLiteral("^ART-0060 +Artículo de prueba nº 60 +1 +60,50 +30/04/2026$"),
        QRegularExpression::MultilineOption);
    EXPECT_TRUE(renglon.match(paginas[1]).hasMatch()) << paginas[1].toStdString();
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("Página 2 de 2")));
    // The page header repeats on page 2, so the column titles come before the first article code
    // there.
    EXPECT_LT(paginas[1].indexOf(QStringLiteral("Código")), paginas[1].indexOf(QStringLiteral("ART-")));

    ExportacionInforme::html(documento, ruta("x.html"));
    const QString html = QString::fromUtf8(leerFichero(ruta("x.html")));
    EXPECT_TRUE(html.startsWith(QStringLiteral("<!DOCTYPE html>")));
    EXPECT_EQ(html.count(QStringLiteral("<div class=\"pagina\"")), 2);
    EXPECT_TRUE(html.contains(QStringLiteral("Tornillo &quot;M8&quot;; &lt;acero&gt; {inox}")));
    // The raw tag must be absent, showing the field went through HTML escaping and not just the
    // quotes.
    EXPECT_FALSE(html.contains(QStringLiteral("<acero>")));
    EXPECT_LT(html.indexOf(QStringLiteral("Página 1 de 2")), html.indexOf(QStringLiteral("ART-0060")));
    // The HTML parse check runs only where xmllint is installed.
    if (hayHerramienta(QStringLiteral("xmllint"))) {
        int codigo = -1;
        ejecutarHerramienta(QStringLiteral("/usr/bin/xmllint"),
                            {QStringLiteral("--html"), QStringLiteral("--noout"), ruta("x.html")},
                            &codigo);
        EXPECT_EQ(codigo, 0) << "xmllint --html no lo lee";
    }
}

TEST_F(Exportacion, RtfBienFormadoConSaltoDePaginaYAcentos)
{
    ExportacionInforme::rtf(documento, ruta("x.rtf"));
    const QByteArray rtf = leerFichero(ruta("x.rtf"));
    ASSERT_TRUE(rtf.startsWith("{\\rtf1\\ansi"));
    // Groups balance (escaped braces aside), and the text is plain ASCII.
    int nivel = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        ASSERT_GE(static_cast<unsigned char>(c), 0) << "byte fuera de ASCII";
        ASSERT_LT(static_cast<unsigned char>(c), 128);
        if (c == '\\') {
            // The byte after a backslash is skipped, so escaped braces do not change the group
            // depth.
            ++i;
            continue;
        }
        if (c == '{') ++nivel;
        if (c == '}') --nivel;
        ASSERT_GE(nivel, 0);
        // The depth returns to zero only with the closing brace, which must be within the last two
        // bytes.
        if (nivel == 0) {
            EXPECT_GE(i, rtf.size() - 2) << "el documento se cierra antes del final";
        }
    }
    EXPECT_EQ(nivel, 0);
    EXPECT_EQ(rtf.count("\\page\n"), 1);
    EXPECT_TRUE(rtf.contains("Art\\u237?culo de prueba n\\u186? 60"));
    // Only braces need escaping in RTF text; quotes and angle brackets stay raw.
    EXPECT_TRUE(rtf.contains("Tornillo \"M8\"; <acero> \\{inox\\}"));
    EXPECT_TRUE(rtf.contains("P\\u225?gina 2 de 2"));
}

TEST_F(Exportacion, ElFormatoSeEligePorLaExtensionYUnFalloNoDejaFicheroAMedias)
{
    const struct
    {
        const char *fichero;
        std::optional<ExportacionInforme::Formato> formato;
    } casos[] = {
        {"a.PDF", ExportacionInforme::Formato::Pdf},   {"a.htm", ExportacionInforme::Formato::Html},
        {"a.html", ExportacionInforme::Formato::Html}, {"a.Csv", ExportacionInforme::Formato::Csv},
        {"a.txt", ExportacionInforme::Formato::Texto}, {"a.XLS", ExportacionInforme::Formato::Xlsx},
        {"a.xlsx", ExportacionInforme::Formato::Xlsx}, {"a.rtf", ExportacionInforme::Formato::Rtf},
        {"a.QRP", std::nullopt},                       {"sin_extension", std::nullopt},
    };
    // The extension is matched without regard to case, ".XLS" also selects Xlsx, and an unknown or
    // missing extension gives no format.
    for (const auto &c : casos)
        EXPECT_EQ(ExportacionInforme::formatoDeFichero(QString::fromLatin1(c.fichero)), c.formato)
            << c.fichero;

    for (const auto formato :
         {ExportacionInforme::Formato::Pdf, ExportacionInforme::Formato::Html,
          ExportacionInforme::Formato::Csv, ExportacionInforme::Formato::Texto,
          ExportacionInforme::Formato::Xlsx, ExportacionInforme::Formato::Rtf}) {
        SCOPED_TRACE(ExportacionInforme::extension(formato).toStdString());
        // The "falta" subfolder is never created, so every format's write must fail with
        // ErrorPlantilla and a message starting with the target path.
        const QString destino =
            dir.filePath(QStringLiteral("falta/informe.") + ExportacionInforme::extension(formato));
        try {
            ExportacionInforme::exportar(documento, formato, destino);
            ADD_FAILURE() << "se escribió en una carpeta que no existe";
        } catch (const ErrorPlantilla &e) {
            EXPECT_TRUE(e.texto().startsWith(
                QStringLiteral("No se puede escribir el fichero «%1»").arg(destino)))
                << e.texto().toStdString();
        }
        // Replacing an existing file works and leaves nothing else behind.
        const QString bueno = dir.filePath(QStringLiteral("informe.") + ExportacionInforme::extension(formato));
        ExportacionInforme::exportar(documento, formato, bueno);
        // Exporting twice to the same name checks that an existing file is replaced.
        ExportacionInforme::exportar(documento, formato, bueno);
        // Over 100 bytes rules out an empty or cut-off file.
        EXPECT_GT(QFileInfo(bueno).size(), 100);
    }
    // Six files, one per format: the failed writes left nothing, and the entry list counts files
    // only, not folders.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 6) << "sin temporales olvidados";
}

// A report saved in the program's own format and opened again exports the same files, and can
// be searched; what is not such a file is refused with its message.
TEST_F(Exportacion, InformeGuardadoSeAbreIgualYSeRechazaDanado)
{
    const QString qrp = ruta("informe.qrp");
    InformePreparado::aFichero(documento, qrp);
    const DocumentoInforme leido = InformePreparado::desdeFichero(qrp);
    ASSERT_EQ(leido.numeroPaginas(), documento.numeroPaginas());
    EXPECT_EQ(leido.titulo, documento.titulo);
    EXPECT_TRUE(leido.plantilla == documento.plantilla);
    // For these four formats the file written from the reopened report must match byte for byte
    // the one written from the original.
    for (const auto formato : {ExportacionInforme::Formato::Csv, ExportacionInforme::Formato::Texto,
                               ExportacionInforme::Formato::Html, ExportacionInforme::Formato::Rtf}) {
        const QString ext = ExportacionInforme::extension(formato);
        ExportacionInforme::exportar(documento, formato, dir.filePath(QStringLiteral("a.") + ext));
        ExportacionInforme::exportar(leido, formato, dir.filePath(QStringLiteral("b.") + ext));
        EXPECT_EQ(leerFichero(dir.filePath(QStringLiteral("a.") + ext)),
                  leerFichero(dir.filePath(QStringLiteral("b.") + ext)))
            << ext.toStdString();
    }
    EXPECT_EQ(InformePreparado::aBytes(leido), InformePreparado::aBytes(documento));
    EXPECT_EQ(leido.imagenPagina(1, 50), documento.imagenPagina(1, 50));

    // Searching ignores case by default: the lowercase query finds "ART-0060" on page index 1, and
    // the same query with Qt::CaseSensitive finds nothing.
    const auto encontradas = leido.buscar(QStringLiteral("art-0060"));
    ASSERT_EQ(encontradas.size(), 1);
    EXPECT_EQ(encontradas[0].pagina, 1);
    EXPECT_EQ(leido.paginas[1].items[encontradas[0].item].texto, QStringLiteral("ART-0060"));
    EXPECT_TRUE(leido.buscar(QStringLiteral("art-0060"), Qt::CaseSensitive).isEmpty());
    // "Página" appears once per page, in each page's "Página n de 2" footer.
    EXPECT_EQ(leido.buscar(QStringLiteral("Página")).size(), 2);

    const QByteArray bytes = leerFichero(qrp);
    QByteArray futura = bytes;
    // Only the version number is raised, so the rejection is for the version alone, and the
    // message names 7.
    futura.replace("\"version\":1", "\"version\":7");
    const struct
    {
        const char *nombre;
        QByteArray bytes;
        QString mensaje;
    } casos[] = {
        {"cortado", bytes.left(bytes.size() / 3),
         QStringLiteral("El informe guardado no se puede leer: no es un texto JSON válido")},
        {"una plantilla", plantillaListado(false).aBytes(),
         QStringLiteral("El informe guardado no se puede leer: no es un informe guardado por "
                        "este programa.")},
        {"versión posterior", futura,
         QStringLiteral("El informe guardado es de una versión posterior (7) que este programa "
                        "no conoce.")},
    };
    // Each case must throw ErrorPlantilla; reaching ADD_FAILURE means the bytes were accepted.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        try {
            InformePreparado::desdeBytes(c.bytes);
            ADD_FAILURE() << "se leyó";
        } catch (const ErrorPlantilla &e) {
            EXPECT_TRUE(e.texto().startsWith(c.mensaje)) << e.texto().toStdString();
        }
    }
}

} // namespace
