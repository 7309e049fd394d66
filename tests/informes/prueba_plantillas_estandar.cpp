// The standard templates the program ships: readable, one per type, installed by the upgrade
// where a company has none of the type, and printable with data like the demo's (the PDF read
// back with pdftotext, the RMA barcode with zbarimg).

#include "BaseDatosPrueba.h"
#include "InformePrueba.h"

#include "app/ActualizacionBD.h"
#include "data/EsquemaSuite.h"
#include "data/Sentencia.h"
#include "informes/ExportacionInforme.h"
#include "informes/PlantillasEstandar.h"
#include "informes/RenderizadorInforme.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace rma;
using namespace rma::pruebas;

namespace {

// Every standard template is a template this program reads, written as the engine writes it,
// and there is exactly one per type of the tables.
TEST(PlantillasEstandar, UnaLegiblePorTipoEscritaComoLaEscribeElPrograma)
{
    // Both classes are checked. Each one lists its types in TiposPlantilla.
    for (ClasePlantilla clase : {ClasePlantilla::Formulario, ClasePlantilla::Listado}) {
        for (const TipoPlantilla &t : TiposPlantilla::tipos(clase)) {
            SCOPED_TRACE(t.tipo);
            // ASSERT inside the loop returns from the whole test, so the first type without a
            // standard template stops every later check.
            const PlantillaEstandar *p = PlantillasEstandar::buscar(clase, t.tipo);
            ASSERT_TRUE(p);
            // The template's resource path must end with the file name that the types table gives
            // for that type.
            EXPECT_TRUE(p->recurso.endsWith(t.fichero)) << qPrintable(p->recurso);
            // The name is later compared with the NOMBRE column written by the upgrade, and it
            // must keep to 35 characters.
            EXPECT_LE(p->nombre.size(), 35);
            const QByteArray bytes = p->definicion();
            ASSERT_FALSE(bytes.isEmpty());
            const PlantillaInforme plantilla = PlantillaInforme::desdeBytes(bytes);
            // Writing the read template must give back the shipped bytes, so each shipped file is
            // already in the engine's own layout and ordering.
            EXPECT_EQ(plantilla.aBytes(), bytes);
            EXPECT_FALSE(plantilla.titulo.isEmpty());
            // Every standard template needs a detail band and a page footer. banda returns
            // something false when the template has no band of that kind.
            ASSERT_TRUE(plantilla.banda(TipoBanda::Detalle));
            ASSERT_TRUE(plantilla.banda(TipoBanda::PiePagina));
        }
    }
    // Together with the per-type lookup above, the equal count means there is no standard template
    // for a type outside the tables.
    EXPECT_EQ(PlantillasEstandar::todas().size(),
              TiposPlantilla::tipos(ClasePlantilla::Formulario).size()
                  + TiposPlantilla::tipos(ClasePlantilla::Listado).size());
}

// Runs a query that returns one row, commits, and returns the first column as an integer. Each
// count in the test goes through its own query and commit.
int contar(BaseDatosPrueba &bd, const QString &sql)
{
    const auto f = Sentencia::ejecutarUna(bd.transaccion(), sql);
    bd.transaccion().commit();
    return f.value(0).toInt();
}

// The upgrade gives each company the standard template of every type it has none of (a row
// without a definition does not count), never over a template of the company's own, and only
// once: a second upgrade, or the step run again, adds nothing.
TEST(PlantillasEstandar, LaActualizacionLasInstalaUnaVezYNoSobreLasDeLaEmpresa)
{
    RMA_EXIGIR_BASE_DATOS();
    BaseDatosPrueba bd(plantillaSuite());
    // Company 3 gets its own form of type 4700 and a listing of type 4650 with an empty
    // definition. Company 4 has no templates. The negative ids keep these rows apart from the ids
    // the generators give.
    bd.ejecutar({QStringLiteral("INSERT INTO EMPRESAS (IDEMPRESAS, CODIGO, NOMBRE) VALUES (3, 'E3', 'Propia')"),
                 QStringLiteral("INSERT INTO EMPRESAS (IDEMPRESAS, CODIGO, NOMBRE) VALUES (4, 'E4', 'Nueva')"),
                 QStringLiteral("INSERT INTO FORMULARIOS (IDFORMULARIOS, NOMBRE, FORMULARIO, TIPOFORMULARIO, "
                                "EMPRESA) VALUES (-1, 'Hoja propia', 'propia', 4700, 3)"),
                 QStringLiteral("INSERT INTO LISTADOS (IDLISTADOS, NOMBRE, LISTADO, TIPOLISTADO, PRIVADO, "
                                "GRUPOEMPRESAS) VALUES (-1, 'Sin diseño', '', 4650, 0, 3)")});
    QTemporaryDir carpeta;
    // Each call opens a new connection with the test database's parameters and runs the whole
    // upgrade, with the temporary folder as its path.
    const auto actualizar = [&] {
        Conexion c;
        c.conectar(bd.parametros());
        return ActualizacionBD(c, carpeta.path()).ActualizarBD();
    };
    const ResultadoActualizacion r = actualizar();
    // Every step must finish without failures. The message gives the step number and its failures,
    // one per line.
    for (const auto &p : r.pasos)
        EXPECT_TRUE(p.fallos.isEmpty()) << p.numero << ": " << p.fallos.join(QStringLiteral("\n")).toStdString();

    const int formularios = static_cast<int>(TiposPlantilla::tipos(ClasePlantilla::Formulario).size());
    const int listados = static_cast<int>(TiposPlantilla::tipos(ClasePlantilla::Listado).size());
    // Company 4 had nothing, so it gets one form per form type, with GENERADOR = 1.
    EXPECT_EQ(contar(bd, QStringLiteral("SELECT COUNT(*) FROM FORMULARIOS WHERE EMPRESA = 4 AND GENERADOR = 1")),
              formularios);
    // Company 4 also gets one public listing (PRIVADO = 0) per listing type.
    EXPECT_EQ(contar(bd, QStringLiteral("SELECT COUNT(*) FROM LISTADOS WHERE GRUPOEMPRESAS = 4 AND PRIVADO = 0")),
              listados);
    // Company 3 keeps its own sheet and gets no standard one; its empty listing gets a twin.
    EXPECT_EQ(contar(bd, QStringLiteral("SELECT COUNT(*) FROM FORMULARIOS WHERE EMPRESA = 3 AND TIPOFORMULARIO = 4700")), 1);
    EXPECT_EQ(contar(bd, QStringLiteral("SELECT COUNT(*) FROM FORMULARIOS WHERE IDFORMULARIOS = -1 "
                                        "AND NOMBRE = 'Hoja propia'")), 1);
    // With n form types, company 3 ends with n forms: its own form for type 4700 and a standard
    // one for each of the other n - 1 types.
    EXPECT_EQ(contar(bd, QStringLiteral("SELECT COUNT(*) FROM FORMULARIOS WHERE EMPRESA = 3")), formularios);
    // The listing with an empty definition does not count as present, so the standard listing is
    // added beside it, giving two rows.
    EXPECT_EQ(contar(bd, QStringLiteral("SELECT COUNT(*) FROM LISTADOS WHERE GRUPOEMPRESAS = 3 AND TIPOLISTADO = 4650")), 2);
    // Ids from the generators, definitions as shipped.
    EXPECT_GT(contar(bd, QStringLiteral("SELECT MIN(IDLISTADOS) FROM LISTADOS WHERE GRUPOEMPRESAS = 4")), 0);
    const auto fila = Sentencia::ejecutarUna(
        bd.transaccion(), QStringLiteral("SELECT FORMULARIO, NOMBRE FROM FORMULARIOS WHERE EMPRESA = 4 AND "
                                         "TIPOFORMULARIO = 4700"));
    bd.transaccion().commit();
    const PlantillaEstandar *hoja = PlantillasEstandar::buscar(ClasePlantilla::Formulario, 4700);
    // The stored definition must equal the shipped bytes exactly, and the name must be the
    // standard template's own name.
    EXPECT_EQ(fila.value(0).toByteArray(), hoja->definicion());
    EXPECT_EQ(fila.value(1).toString(), hoja->nombre);

    const int total = contar(bd, QStringLiteral("SELECT COUNT(*) FROM FORMULARIOS")) +
                      contar(bd, QStringLiteral("SELECT COUNT(*) FROM LISTADOS"));
    // A second upgrade finds every step already recorded and runs none of them.
    EXPECT_EQ(actualizar().pasosEjecutados(), 0);
    // The step forced to run again (its version row gone) finds every type present.
    bd.ejecutar({QStringLiteral("DELETE FROM BDNV WHERE VERSION = 1432130")});
    // Only that one step runs, and the total number of rows must not change.
    EXPECT_EQ(actualizar().pasosEjecutados(), 1);
    EXPECT_EQ(contar(bd, QStringLiteral("SELECT COUNT(*) FROM FORMULARIOS")) +
                  contar(bd, QStringLiteral("SELECT COUNT(*) FROM LISTADOS")),
              total);
}

// ---------------------------------------------------------------------------- printing them

// An in-memory dataset with the given text (T), integer (E), number (N), date (F) and
// date-and-time (H) fields, and its rows.
std::unique_ptr<TbvRxMemoryData> conjunto(const QString &nombre, const QStringList &campos,
                                          const QList<QVariantList> &filas)
{
    auto d = std::make_unique<TbvRxMemoryData>();
    d->setObjectName(nombre);
    for (const QString &c : campos) {
        // Each entry has the form "NAME:X". For example, "FECHAALTA:H" gives the field FECHAALTA
        // of type FechaHora. The entry must contain a colon and a letter, because at(0) reads the
        // letter.
        const QString n = c.section(QLatin1Char(':'), 0, 0);
        const QChar tipo = c.section(QLatin1Char(':'), 1, 1).at(0);
        if (tipo == QLatin1Char('E')) d->anadirCampo(n, TipoDato::Entero32);
        else if (tipo == QLatin1Char('N')) d->anadirCampo(n, TipoDato::Flotante);
        else if (tipo == QLatin1Char('F')) d->anadirCampo(n, TipoDato::Fecha);
        else if (tipo == QLatin1Char('H')) d->anadirCampo(n, TipoDato::FechaHora);
        else if (tipo == QLatin1Char('B')) d->anadirCampo(n, TipoDato::BlobBinario);
        else d->anadirCampo(n, TipoDato::Texto, 1024);
    }
    // The dataset is opened after its fields are defined and before rows are added.
    d->abrir();
    for (const QVariantList &f : filas) {
        d->anadir();
        // Values are matched to fields by position. Extra values are ignored, and fields beyond a
        // short row are left unset.
        for (int i = 0; i < f.size() && i < campos.size(); ++i)
            d->campo(campos[i].section(QLatin1Char(':'), 0, 0)).fijarValor(f[i]);
        d->grabar();
    }
    // Goes back to the first row, so a report starting from this dataset begins at its first
    // record.
    d->primero();
    return d;
}

// Every date in the data derives from this one fixed moment, so the printed pages are the same on
// each run.
const QDateTime kAlta(QDate(2026, 12, 14), QTime(9, 41));

class ImpresionEstandar : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // GTEST_SKIP in SetUp skips the test body as well.
        if (!hayHerramienta(QStringLiteral("pdftotext")))
            GTEST_SKIP() << "Falta pdftotext (poppler-utils)";
        ASSERT_TRUE(dir.isValid());
        const QString s = QStringLiteral("NOMBRE:T RAZONSOCIAL:T DIRECCION:T CODIGOPOSTAL:T LOCALIDAD:T "
                                         "PROVINCIA:T NIF:T TELEFONO1:T EMAIL1:T LOGOTIPO:B");
        // One company row, registered under the same name as the map key and the object name. The
        // last value is the logo bytes, which go to the binary field LOGOTIPO.
        datos[QStringLiteral("IBDSETEmpresa")] = conjunto(
            QStringLiteral("IBDSETEmpresa"), s.split(QLatin1Char(' ')),
            {{QStringLiteral("Levante Informática"), QStringLiteral("Levante Informática, S.L."),
              QStringLiteral("Av. del Puerto, 112"), QStringLiteral("46023"), QStringLiteral("Valencia"),
              QStringLiteral("Valencia"), QStringLiteral("B46123456"), QStringLiteral("963 123 456"),
              QStringLiteral("sat@levanteinformatica.es"), logotipo()}});
    }

    // A small company logo, as the suite keeps it in the company's row (a PNG).
    static QByteArray logotipo()
    {
        // A 280 by 220 transparent image. The rounded rectangle is inset 10 on each side, and the
        // text is centred in the same rectangle.
        QImage imagen(280, 220, QImage::Format_ARGB32);
        imagen.fill(Qt::transparent);
        QPainter p(&imagen);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(0x1F, 0x33, 0x47));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(10, 10, 260, 200), 36, 36);
        p.setPen(Qt::white);
        QFont letra(QStringLiteral("DejaVu Sans"));
        letra.setPixelSize(110);
        letra.setBold(true);
        p.setFont(letra);
        p.drawText(QRectF(10, 10, 260, 200), Qt::AlignCenter, QStringLiteral("LI"));
        p.end();
        // Encoded as PNG into a memory buffer rather than a file, so the bytes can be stored
        // directly in the dataset row.
        QByteArray bytes;
        QBuffer b(&bytes);
        b.open(QIODevice::WriteOnly);
        imagen.save(&b, "PNG");
        return bytes;
    }

    // The template of the type laid over the datasets under the names of its table.
    QStringList imprimir(ClasePlantilla clase, int tipo, const QString &nombre)
    {
        // The type must exist in the tables, because t is used without a null check.
        const TipoPlantilla *t = TiposPlantilla::buscar(clase, tipo);
        FuentesInforme fuentes;
        // Only datasets that the type offers and that the test has filled in are added. The one
        // named as the type's principal is flagged as such.
        for (const QString &n : t->ofrecidos)
            if (datos.count(n))
                fuentes.anadir(n, datos[n].get(), n == t->principal);
        RenderizadorInforme r(PlantillaInforme::desdeBytes(PlantillasEstandar::buscar(clase, tipo)->definicion()),
                              fuentes);
        // Fixes the moment that date-and-time expressions print, so the output does not depend on
        // when the test runs.
        r.fijarMomento(QDateTime(QDate(2026, 12, 17), QTime(10, 30)));
        // Kept in the member, so a test can rasterize a page of this same document afterwards.
        documento = r.componer();
        const QString pdf = dir.filePath(nombre + QStringLiteral(".pdf"));
        ExportacionInforme::pdf(documento, pdf);
        // The pages as pictures, for a person to look at, when a folder is given.
        const QString capturas = qEnvironmentVariable("RMA_CAPTURAS_PLANTILLAS");
        // Page images are written only when RMA_CAPTURAS_PLANTILLAS names a folder. The folder is
        // created if needed, and files are named with the report name and page number.
        if (!capturas.isEmpty()) {
            QDir().mkpath(capturas);
            QFile::copy(pdf, QDir(capturas).filePath(nombre + QStringLiteral(".pdf")));
            for (int i = 0; i < documento.numeroPaginas(); ++i)
                documento.imagenPagina(i, 110).save(
                    QDir(capturas).filePath(QStringLiteral("%1_%2.png").arg(nombre).arg(i + 1)));
        }
        // The text reads as typed: no ligature characters ("ﬁ" for "fi").
        const QStringList paginas = paginasPdf(pdf);
        for (const QString &p : paginas)
            EXPECT_FALSE(p.contains(QChar(0xFB01)) || p.contains(QChar(0xFB02))) << nombre.toStdString();
        return paginas;
    }

    // Holds the exported PDFs and page images, and is removed with the fixture.
    QTemporaryDir dir;
    // Maps a dataset name to the dataset it owns. The unique_ptr keeps each dataset at one address
    // while fuentes points to it.
    std::map<QString, std::unique_ptr<TbvRxMemoryData>> datos;
    DocumentoInforme documento;
};

} // namespace

// The customer RMA sheet: heading, RMA code and its barcode, customer, lines, totals,
// signatures and page numbers; a scanner reads the code from the printed page.
TEST_F(ImpresionEstandar, HojaDeRMADeCliente)
{
    const QString cab = QStringLiteral("RMAASIGNADO:T FECHAALTA:H NOMBRE:T DIRECCION:T CODIGOPOSTAL:T "
                                       "LOCALIDAD:T PROVINCIA:T NIF:T TELFCONTACTO:T REFERENCIA:T FECHALIMITE:H "
                                       "NOMBREALMACEN:T NOMBRECONTACTO:T NOMBRESERIE:T NOTASRMA:T");
    // One header row. Its deadline FECHALIMITE is the registration moment plus 15 days.
    datos[QStringLiteral("IBDSETCabeceraRmaClientes")] = conjunto(
        QStringLiteral("IBDSETCabeceraRmaClientes"), cab.split(QLatin1Char(' ')),
        {{QStringLiteral("RC-2026/0147"), kAlta, QStringLiteral("Talleres Gómez e Hijos"),
          QStringLiteral("C/ Mayor, 23, bajo"), QStringLiteral("03001"), QStringLiteral("Alicante"),
          QStringLiteral("Alicante"), QStringLiteral("B03999888"), QStringLiteral("965 555 010"),
          QStringLiteral("PED-8812"), kAlta.addDays(15), QStringLiteral("Servicio técnico"),
          QStringLiteral("Marta Gómez"), QStringLiteral("RMA clientes"),
          QStringLiteral("El cliente entrega los equipos con sus cajas originales. Avisar por teléfono "
                         "antes de enviar el presupuesto de reparación.")}});
    const QString lin = QStringLiteral("LINEA:E ARTECODIGO:T NOMBREARTICULO:T NUMENUMEROSERIE:T "
                                       "CANTIDADSALIDA1:N DETALLEAVERIA:T FACTURAR:N");
    datos[QStringLiteral("IBDSETLineasRmaClientes")] = conjunto(
        QStringLiteral("IBDSETLineasRmaClientes"), lin.split(QLatin1Char(' ')),
        {{1, QStringLiteral("MON-24F"), QStringLiteral("Monitor 24\" Full HD"), QStringLiteral("SN24F0091"), 1.0,
          QStringLiteral("No enciende"), 0.0},
         {2, QStringLiteral("TEC-INL"), QStringLiteral("Teclado inalámbrico"), QStringLiteral("KB77120"), 1.0,
          QStringLiteral("Teclas bloqueadas"), 18.5},
         {3, QStringLiteral("SSD-1T"), QStringLiteral("Disco SSD 1 TB"), QStringLiteral("SSD1T5521"), 2.0,
          QStringLiteral("Errores de lectura"), 42.0}});
    // The totals agree with the lines: FACTURAR 0 + 18.5 + 42.0 = 60.5, and 60.5 + 6.95 + 35.0 =
    // 102.45 for TOTALCOSTE.
    datos[QStringLiteral("TotalAFacturar")] = conjunto(
        QStringLiteral("TotalAFacturar"),
        {QStringLiteral("FACTURAR:N"), QStringLiteral("COSTOPORTES:N"), QStringLiteral("COSTEREPARACION:N"),
         QStringLiteral("TOTALCOSTE:N")},
        {{60.5, 6.95, 35.0, 102.45}});
    const QStringList paginas = imprimir(ClasePlantilla::Formulario, 4700, QStringLiteral("formulario_4700"));
    // ASSERT stops the test unless the sheet fits on exactly one page.
    ASSERT_EQ(paginas.size(), 1);
    for (const char *esperado : {"HOJA DE RMA", "RC-2026/0147", "Levante Informática", "Talleres Gómez e Hijos",
                                 "Monitor 24", "Teclado inalámbrico", "Disco SSD 1 TB", "SN24F0091",
                                 "TOTAL A FACTURAR", "Conforme el cliente", "Página 1 de 1"})
        EXPECT_TRUE(paginas[0].contains(QString::fromUtf8(esperado))) << esperado << "\n" << qPrintable(paginas[0]);

    const QString png = dir.filePath(QStringLiteral("hoja.png"));
    // The page is rasterized at a higher resolution (200) than the optional captures (110), for
    // the barcode reader.
    ASSERT_TRUE(documento.imagenPagina(0, 200).save(png));
    if (hayHerramienta(QStringLiteral("zbarimg"))) {
        // --raw prints only the decoded data and -q silences the rest. trimmed removes the
        // trailing newline, so the result must equal the RMA code alone.
        EXPECT_EQ(ejecutarHerramienta(QStringLiteral("/usr/bin/zbarimg"),
                                      {QStringLiteral("--raw"), QStringLiteral("-q"), png})
                      .trimmed(),
                  QStringLiteral("RC-2026/0147"));
    }
}

TEST_F(ImpresionEstandar, CartaDeRMAAProveedor)
{
    const QString cab = QStringLiteral("RMAASIGNADO:T FECHAALTA:H NOMBRE:T DIRECCION:T CODIGOPOSTAL:T "
                                       "LOCALIDAD:T PROVINCIA:T NIF:T TELFCONTACTO:T REFERENCIA:T "
                                       "NOMBRECONTACTO:T FORMAENVIO:T NUMEROENVIO:T BULTOS:N NOTASRMA:T");
    datos[QStringLiteral("IBDSETCabecerasRmaProveedores")] = conjunto(
        QStringLiteral("IBDSETCabecerasRmaProveedores"), cab.split(QLatin1Char(' ')),
        {{QStringLiteral("RP-2026/0032"), kAlta, QStringLiteral("Distribuciones Tecnológicas Iberia"),
          QStringLiteral("Polígono Sur, nave 4"), QStringLiteral("28906"), QStringLiteral("Getafe"),
          QStringLiteral("Madrid"), QStringLiteral("A28777666"), QStringLiteral("914 000 222"),
          QStringLiteral("AUT-55120"), QStringLiteral("Departamento de garantías"), QStringLiteral("Agencia"),
          QStringLiteral("EXP 0099812"), 1.0, QStringLiteral("Material en garantía del fabricante.")}});
    datos[QStringLiteral("IBDSETLineasRmaProveedores")] = conjunto(
        QStringLiteral("IBDSETLineasRmaProveedores"),
        QStringLiteral("LINEA:E NOMBREARTICULO:T CANTIDADSALIDA1:N DETALLEAVERIA:T COSTEPREVISTO:N").split(QLatin1Char(' ')),
        {{1, QStringLiteral("Monitor 24\" Full HD"), 1.0, QStringLiteral("Panel con líneas verticales"), 0.0},
         {2, QStringLiteral("Fuente de alimentación 650 W"), 3.0, QStringLiteral("No arranca con carga"), 12.0}});
    // The supplier form of type 4500 is printed with only its header and line datasets, plus the
    // company set up in SetUp.
    const QStringList paginas = imprimir(ClasePlantilla::Formulario, 4500, QStringLiteral("formulario_4500"));
    ASSERT_EQ(paginas.size(), 1);
    for (const char *esperado : {"RMA A PROVEEDOR", "RP-2026/0032", "Distribuciones Tecnológicas Iberia",
                                 "Fuente de alimentación 650 W", "Firma y sello", "Página 1 de 1"})
        EXPECT_TRUE(paginas[0].contains(QString::fromUtf8(esperado))) << esperado << "\n" << qPrintable(paginas[0]);
}

// Each listing with rows like the demo's: its title, its rows, its count and page numbers; a
// long one paginates with the heading on every page.
TEST_F(ImpresionEstandar, Listados)
{
    QList<QVariantList> rma;
    const QStringList clientes = {QStringLiteral("Talleres Gómez e Hijos"), QStringLiteral("Ferretería La Huerta"),
                                  QStringLiteral("Academia Albufera")};
    const QStringList articulos = {QStringLiteral("Monitor 24\" Full HD"), QStringLiteral("Teclado inalámbrico"),
                                   QStringLiteral("Disco SSD 1 TB"), QStringLiteral("Impresora láser A4")};
    // 60 lines grouped three per RMA. For example, i = 7 gives 100 + 7 / 3 = 102, zero-padded to
    // four digits as "0102". The client changes with each RMA, the line number runs 1 to 3, and
    // the article cycles every 4 lines.
    for (int i = 0; i < 60; ++i)
        rma.append({QStringLiteral("RC-2026/%1").arg(100 + i / 3, 4, 10, QLatin1Char('0')), kAlta.addDays(i / 3),
                    clientes[(i / 3) % 3], QStringLiteral("P"), i % 3 + 1, articulos[i % 4],
                    kAlta.addDays(i / 3 + 2), QStringLiteral("Recibido"), QStringLiteral("Reparado"),
                    QStringLiteral("Reparación en Fecha")});
    // Ten fields, matching the ten values of each generated row.
    datos[QStringLiteral("qResultadoConsulta1")] = conjunto(
        QStringLiteral("qResultadoConsulta1"),
        QStringLiteral("RMAASIGNADO:T FECHAALTA:H NOMBRE:T ESTADO:T LINEA:E NOMBREARTICULO:T FECHARECEPCION:H "
                       "ESTADOARTICULO:T TIPOSOLUCION:T Prioridad:T").split(QLatin1Char(' ')),
        rma);
    datos[QStringLiteral("RxEntregasSatAAlmacen")] = conjunto(
        QStringLiteral("RxEntregasSatAAlmacen"),
        QStringLiteral("RMAAsignado:T CodigoArticulo:T NombreArticulo:T Cantidad:T NumeroSerie:T NombreCliente:T")
            .split(QLatin1Char(' ')),
        {{QStringLiteral("RC-2026/0101"), QStringLiteral("MON-24F"), articulos[0], QStringLiteral("1"),
          QStringLiteral("SN24F0091"), clientes[0]},
         {QStringLiteral("RC-2026/0102"), QStringLiteral("SSD-1T"), articulos[2], QStringLiteral("2"),
          QStringLiteral("SSD1T5521"), clientes[1]}});
    datos[QStringLiteral("qHistorial")] = conjunto(
        QStringLiteral("qHistorial"),
        QStringLiteral("FECHA:H USUARIO:T TABLA:T TIPOACCION:T ESTADO:T SITUACIONARTICULO:T NOMBREARTICULO:T NOTAS:T")
            .split(QLatin1Char(' ')),
        {{kAlta, QStringLiteral("DEMO"), QStringLiteral("Cabecera RMA"), QStringLiteral("Alta"), QStringLiteral("P"),
          QString(), QString(), QStringLiteral("Alta del RMA RC-2026/0147")},
         {kAlta.addSecs(3600), QStringLiteral("DEMO"), QStringLiteral("Líneas RMA"), QStringLiteral("Modificación"),
          QStringLiteral("P"), QStringLiteral("R"), articulos[1], QStringLiteral("Recepción en almacén SAT")}});
    datos[QStringLiteral("IBQMovimientosAlmacen")] = conjunto(
        QStringLiteral("IBQMovimientosAlmacen"),
        QStringLiteral("FECHAMOVIMIENTO:H DESCRIPCIONMOVIMIENTO:T CANTIDADSTOCK1:N").split(QLatin1Char(' ')),
        {{kAlta.addDays(-200), QStringLiteral("Compra - albarán AC-2026/0412"), 1.0},
         {kAlta.addDays(-120), QStringLiteral("Venta - albarán AV-2026/1877"), -1.0},
         {kAlta, QStringLiteral("Entrada RMA RC-2026/0147"), 1.0}});
    datos[QStringLiteral("qInformesRMA")] = conjunto(
        QStringLiteral("qInformesRMA"),
        QStringLiteral("RMAASIGNADO:T NOMBRE:T NOMBREARTICULO:T FECHARECEPCION:H ESTADOARTICULO:T TIPOSOLUCION:T")
            .split(QLatin1Char(' ')),
        {{QStringLiteral("RC-2026/0147"), clientes[0], articulos[0], kAlta, QStringLiteral("Recibido"), QString()}});
    // A single user row, so the listings that offer this dataset have a user to show.
    datos[QStringLiteral("IBDSetUsuarios")] = conjunto(QStringLiteral("IBDSetUsuarios"), {QStringLiteral("USUARIO:T")},
                                                       {{QStringLiteral("DEMO")}});
    datos[QStringLiteral("qInformesTotalesArticulosRMAVentas")] = conjunto(
        QStringLiteral("qInformesTotalesArticulosRMAVentas"),
        QStringLiteral("ARTICULO_CODIGO:T ARTICULO_NOMBRE:T FAMILIA_NOMBRE:T MARCA_NOMBRE:T TOTALRMA:E TOTALVENTA:E")
            .split(QLatin1Char(' ')),
        {{QStringLiteral("MON-24F"), articulos[0], QStringLiteral("Monitores"), QStringLiteral("Visiontek"), 4, 130},
         {QStringLiteral("SSD-1T"), articulos[2], QStringLiteral("Almacenamiento"), QStringLiteral("Durasto"), 2, 85}});

    struct Caso
    {
        // Listing type to print.
        int tipo;
        // Must appear on every page.
        const char *titulo;
        // Must appear on at least one page.
        const char *dato;
        // Exact page count expected.
        int paginas;
    };
    const Caso casos[] = {
        {4600, "Histórico del número de serie", "Entrada RMA RC-2026/0147", 1},
        {4650, "Listado de RMA de clientes", "Ferretería La Huerta", 3},
        {4651, "Entregas del SAT al almacén", "SSD1T5521", 1},
        {4652, "Historial de modificaciones de RMA", "Recepción en almacén SAT", 1},
        {4700, "Estado de artículos en RMA", "RC-2026/0147", 1},
        {4701, "Total de artículos en RMA y ventas", "Almacenamiento", 1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tipo);
        const QStringList paginas =
            imprimir(ClasePlantilla::Listado, c.tipo, QStringLiteral("listado_%1").arg(c.tipo));
        // ASSERT returns from the whole test, so a wrong page count in one listing skips the
        // listings after it.
        ASSERT_EQ(paginas.size(), c.paginas);
        for (int i = 0; i < paginas.size(); ++i) {
            EXPECT_TRUE(paginas[i].contains(QString::fromUtf8(c.titulo))) << qPrintable(paginas[i]);
            EXPECT_TRUE(paginas[i].contains(QStringLiteral("Levante Informática")));
            // The footer must give this page's number and the expected total, for example "Página
            // 2 de 3".
            EXPECT_TRUE(paginas[i].contains(QStringLiteral("Página %1 de %2").arg(i + 1).arg(c.paginas)));
        }
        // The pages are joined because the sample row only has to appear somewhere in the listing.
        EXPECT_TRUE(paginas.join(QString()).contains(QString::fromUtf8(c.dato))) << qPrintable(paginas.join(QString()));
    }
}
