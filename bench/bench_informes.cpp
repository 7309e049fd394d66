// The report engine's part of printing:
//  - a listing of 100 pages (5,150 rows in memory, title, page header and footer with
//    "Página n de m", summary) laid out and written to PDF; goal 3 s;
//  - a one-page customer RMA form (company heading, barcode, customer box, 12 lines, totals,
//    signature box) read from its stored text, laid out and drawn to an A4 preview image at
//    screen resolution; goal 200 ms, the first time (fonts not yet loaded) and the median of 20.
// The listing is measured twice: over rows in memory (the engine alone) and over a query of
// a throw-away database on the embedded engine, opened, fetched in blocks while laying out,
// and written (the figure the goal is about).
//
//   bench_informes [carpeta]   also leaves listado.pdf and formulario.png there to look at.
#include "data/Conexion.h"
#include "data/Proceso.h"
#include "data/Sentencia.h"
#include "data/TbvIBQuery.h"
#include "data/Transaccion.h"
#include "data/TbvRxMemoryData.h"
#include "informes/ExportacionInforme.h"
#include "informes/RenderizadorInforme.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <vector>

using namespace rma;

namespace {

// The minimum number of pages the listing over the query must reach for listadoOk.
constexpr int kPaginasListado = 100;
// 49 rows on the first page (below the title), 52 on each of the others: 100 pages.
constexpr int kFilasListado = 5150;
// The listing goal applies to opening the query, composing and writing the PDF together. The form
// goal below applies to both the first run and the median.
constexpr double kObjetivoListadoS = 3.0;
constexpr double kObjetivoFormularioMs = 200.0;

// Builds one element from its position and size. Fixed text goes in texto and a field name in
// campo; detail fields leave conjunto empty, while company and header fields pass the name their
// data set is registered under in FuentesInforme.
ElementoInforme elemento(TipoElemento tipo, double x, double y, double ancho, double alto,
                         const QString &texto = {}, const QString &campo = {},
                         const QString &conjunto = {})
{
    ElementoInforme e;
    e.tipo = tipo;
    e.x = x;
    e.y = y;
    e.ancho = ancho;
    e.alto = alto;
    e.texto = texto;
    e.campo = campo;
    e.conjunto = conjunto;
    return e;
}

// Takes and returns a copy, so it nests with the other helpers, as in
// negrita(derecha(elemento(...))).
ElementoInforme derecha(ElementoInforme e)
{
    e.alineacion = Alineacion::Derecha;
    return e;
}

// Bold at the given size, 9 points unless the caller passes another.
ElementoInforme negrita(ElementoInforme e, double puntos = 9)
{
    e.fuente.negrita = true;
    e.fuente.puntos = puntos;
    return e;
}

// An expression element with a fixed height of 5 and right alignment; the pattern is stored as its
// text and campo names the field it works on, as IMPORTE for Suma.
ElementoInforme expresion(TipoExpresion tipo, double x, double y, double ancho,
                          const QString &patron = {}, const QString &campo = {})
{
    ElementoInforme e = elemento(TipoElemento::Expresion, x, y, ancho, 5, patron, campo);
    e.expresion = tipo;
    e.alineacion = Alineacion::Derecha;
    return e;
}

// Builds one band of the given type and height holding the given elements.
BandaInforme banda(TipoBanda tipo, double alto, QVector<ElementoInforme> elementos)
{
    BandaInforme b;
    b.tipo = tipo;
    b.alto = alto;
    b.elementos = std::move(elementos);
    return b;
}

// Builds filas rows numbered from 1 with values derived from the row number. E.g. row 12: code
// ART-00012, serial 12×7919 = 95028 padded to SN000095028, quantity 12%3+1 = 1, amount 1644 at
// scale 2, which crearTabla writes as 16.44. It returns with the cursor on the first row.
std::unique_ptr<TbvRxMemoryData> lineas(int filas)
{
    auto d = std::make_unique<TbvRxMemoryData>();
    d->anadirCampo(QStringLiteral("CODIGO"), TipoDato::Texto, 20);
    d->anadirCampo(QStringLiteral("ARTICULO"), TipoDato::Texto, 60);
    d->anadirCampo(QStringLiteral("SERIE"), TipoDato::Texto, 30);
    d->anadirCampo(QStringLiteral("CANTIDAD"), TipoDato::Entero32);
    d->anadirCampo(QStringLiteral("IMPORTE"), TipoDato::Numerico, 0, 2);
    d->anadirCampo(QStringLiteral("FECHA"), TipoDato::Fecha);
    d->abrir();
    for (int i = 1; i <= filas; ++i) {
        d->anadir();
        d->campo("CODIGO").fijarValor(QStringLiteral("ART-%1").arg(i, 5, 10, QLatin1Char('0')));
        d->campo("ARTICULO").fijarValor(QStringLiteral("Monitor 24\" reacondicionado nº %1").arg(i));
        d->campo("SERIE").fijarValor(QStringLiteral("SN%1").arg(i * 7919, 9, 10, QLatin1Char('0')));
        d->campo("CANTIDAD").fijarValor(i % 3 + 1);
        d->campo("IMPORTE").fijarValor(QVariant::fromValue(Numerico{i * 137 % 100000, 2}));
        d->campo("FECHA").fijarValor(QDate(2026, 1, 1).addDays(i % 300));
        d->grabar();
    }
    d->primero();
    return d;
}

// A single-row source for the company heading fields, which the templates read through the
// IBDSETEmpresa name.
std::unique_ptr<TbvRxMemoryData> empresa()
{
    auto d = std::make_unique<TbvRxMemoryData>();
    d->anadirCampo(QStringLiteral("NOMBRE"), TipoDato::Texto, 60);
    d->anadirCampo(QStringLiteral("DIRECCION"), TipoDato::Texto, 60);
    d->anadirCampo(QStringLiteral("CIF"), TipoDato::Texto, 20);
    d->abrir();
    d->anadir();
    d->campo("NOMBRE").fijarValor(QStringLiteral("Distribuciones Informáticas del Norte, S.L."));
    d->campo("DIRECCION").fijarValor(QStringLiteral("Polígono Industrial Las Arenas, nave 7 · 48930 Getxo"));
    d->campo("CIF").fijarValor(QStringLiteral("CIF B95123456"));
    d->grabar();
    return d;
}

// A single-row source for the form's header fields, registered as IBDSETCabeceraRmaClientes.
std::unique_ptr<TbvRxMemoryData> cabecera()
{
    auto d = std::make_unique<TbvRxMemoryData>();
    d->anadirCampo(QStringLiteral("RMAASIGNADO"), TipoDato::Texto, 20);
    d->anadirCampo(QStringLiteral("NOMBRE"), TipoDato::Texto, 60);
    d->anadirCampo(QStringLiteral("NIF"), TipoDato::Texto, 20);
    d->anadirCampo(QStringLiteral("FECHAALTA"), TipoDato::Fecha);
    d->abrir();
    d->anadir();
    d->campo("RMAASIGNADO").fijarValor(QStringLiteral("RMA2026-000123"));
    d->campo("NOMBRE").fijarValor(QStringLiteral("Talleres Eléctricos Ibáñez, S.A."));
    d->campo("NIF").fijarValor(QStringLiteral("A48123456"));
    d->campo("FECHAALTA").fijarValor(QDate(2026, 12, 17));
    d->grabar();
    return d;
}

// Title band with the company name, a column header repeated on each page, one detail row per
// record, a summary that counts the records and sums IMPORTE, and a footer with a rule, the date
// and the page number.
PlantillaInforme plantillaListado()
{
    PlantillaInforme p;
    p.titulo = QStringLiteral("Estado de artículos");
    p.bandas = {
        banda(TipoBanda::Titulo, 14,
              {negrita(elemento(TipoElemento::Campo, 0, 0, 150, 6, {}, QStringLiteral("NOMBRE"),
                                QStringLiteral("IBDSETEmpresa")),
                       11),
               negrita(elemento(TipoElemento::Texto, 0, 7, 150, 6,
                                QStringLiteral("Estado de artículos en RMA")))}),
        banda(TipoBanda::CabeceraPagina, 7,
              {negrita(elemento(TipoElemento::Texto, 0, 0, 25, 5, QStringLiteral("Código"))),
               negrita(elemento(TipoElemento::Texto, 27, 0, 75, 5, QStringLiteral("Artículo"))),
               negrita(elemento(TipoElemento::Texto, 104, 0, 30, 5, QStringLiteral("Nº serie"))),
               negrita(derecha(elemento(TipoElemento::Texto, 134, 0, 12, 5, QStringLiteral("Cant.")))),
               negrita(derecha(elemento(TipoElemento::Texto, 148, 0, 20, 5, QStringLiteral("Importe")))),
               negrita(elemento(TipoElemento::Texto, 170, 0, 20, 5, QStringLiteral("Fecha"))),
               elemento(TipoElemento::Linea, 0, 6, 190, 0)}),
        banda(TipoBanda::Detalle, 5,
              {elemento(TipoElemento::Campo, 0, 0, 25, 5, {}, QStringLiteral("CODIGO")),
               elemento(TipoElemento::Campo, 27, 0, 75, 5, {}, QStringLiteral("ARTICULO")),
               elemento(TipoElemento::Campo, 104, 0, 30, 5, {}, QStringLiteral("SERIE")),
               derecha(elemento(TipoElemento::Campo, 134, 0, 12, 5, {}, QStringLiteral("CANTIDAD"))),
               derecha(elemento(TipoElemento::Campo, 148, 0, 20, 5, {}, QStringLiteral("IMPORTE"))),
               elemento(TipoElemento::Campo, 170, 0, 20, 5, {}, QStringLiteral("FECHA"))}),
        banda(TipoBanda::Resumen, 10,
              {expresion(TipoExpresion::Cuenta, 60, 2, 70, QStringLiteral("Artículos: %1")),
               expresion(TipoExpresion::Suma, 130, 2, 38, QStringLiteral("%1"),
                         QStringLiteral("IMPORTE"))}),
        banda(TipoBanda::PiePagina, 8,
              {elemento(TipoElemento::Linea, 0, 1, 190, 0),
               expresion(TipoExpresion::Fecha, 0, 2, 40),
               expresion(TipoExpresion::PaginaDeTotal, 140, 2, 50)}),
    };
    // The last band is the footer and its element 1 is the date expression; expresion() aligns
    // right, so it is set back to left here. Reordering the footer's elements moves this setting.
    p.bandas.last().elementos[1].alineacion = Alineacion::Izquierda;
    return p;
}

// The form has a title band with company fields, a barcode of RMAASIGNADO and a shaded box of
// header fields, then a shaded column header, detail lines with a rule under each, and a summary
// with the total, a notice and a signature box.
PlantillaInforme plantillaFormulario()
{
    const QString kEmpresa = QStringLiteral("IBDSETEmpresa");
    const QString kCabecera = QStringLiteral("IBDSETCabeceraRmaClientes");
    PlantillaInforme p;
    p.titulo = QStringLiteral("Adjudicación RMA");
    // The barcode encodes the header's RMAASIGNADO field, the same value printed in bold inside
    // the box below it.
    ElementoInforme barras = elemento(TipoElemento::CodigoBarras, 125, 0, 65, 20, {},
                                      QStringLiteral("RMAASIGNADO"), kCabecera);
    ElementoInforme caja = elemento(TipoElemento::Recuadro, 0, 28, 190, 22);
    caja.relleno = QStringLiteral("#f0f0f0");
    ElementoInforme firma = elemento(TipoElemento::Recuadro, 110, 12, 80, 30);
    ElementoInforme cabeceraTabla = elemento(TipoElemento::Recuadro, 0, 0, 190, 7);
    cabeceraTabla.relleno = QStringLiteral("#d8dee8");
    cabeceraTabla.grosor = 0;
    p.bandas = {
        banda(TipoBanda::Titulo, 56,
              {negrita(elemento(TipoElemento::Campo, 0, 0, 120, 7, {}, QStringLiteral("NOMBRE"), kEmpresa), 13),
               elemento(TipoElemento::Campo, 0, 8, 120, 5, {}, QStringLiteral("DIRECCION"), kEmpresa),
               elemento(TipoElemento::Campo, 0, 13, 120, 5, {}, QStringLiteral("CIF"), kEmpresa),
               barras, caja,
               negrita(elemento(TipoElemento::Texto, 4, 30, 40, 6, QStringLiteral("RMA")), 11),
               negrita(elemento(TipoElemento::Campo, 45, 30, 60, 6, {}, QStringLiteral("RMAASIGNADO"), kCabecera), 11),
               elemento(TipoElemento::Texto, 4, 37, 40, 5, QStringLiteral("Cliente")),
               elemento(TipoElemento::Campo, 45, 37, 100, 5, {}, QStringLiteral("NOMBRE"), kCabecera),
               elemento(TipoElemento::Texto, 4, 43, 40, 5, QStringLiteral("NIF / Fecha")),
               elemento(TipoElemento::Campo, 45, 43, 40, 5, {}, QStringLiteral("NIF"), kCabecera),
               elemento(TipoElemento::Campo, 90, 43, 40, 5, {}, QStringLiteral("FECHAALTA"), kCabecera)}),
        banda(TipoBanda::CabeceraPagina, 9,
              {cabeceraTabla,
               negrita(elemento(TipoElemento::Texto, 2, 1, 25, 5, QStringLiteral("Código"))),
               negrita(elemento(TipoElemento::Texto, 29, 1, 85, 5, QStringLiteral("Artículo"))),
               negrita(elemento(TipoElemento::Texto, 116, 1, 35, 5, QStringLiteral("Nº serie"))),
               negrita(derecha(elemento(TipoElemento::Texto, 150, 1, 12, 5, QStringLiteral("Cant.")))),
               negrita(derecha(elemento(TipoElemento::Texto, 165, 1, 23, 5, QStringLiteral("Importe"))))}),
        banda(TipoBanda::Detalle, 6,
              {elemento(TipoElemento::Campo, 2, 0, 25, 5, {}, QStringLiteral("CODIGO")),
               elemento(TipoElemento::Campo, 29, 0, 85, 5, {}, QStringLiteral("ARTICULO")),
               elemento(TipoElemento::Campo, 116, 0, 35, 5, {}, QStringLiteral("SERIE")),
               derecha(elemento(TipoElemento::Campo, 150, 0, 12, 5, {}, QStringLiteral("CANTIDAD"))),
               derecha(elemento(TipoElemento::Campo, 165, 0, 23, 5, {}, QStringLiteral("IMPORTE"))),
               elemento(TipoElemento::Linea, 0, 5.8, 190, 0)}),
        banda(TipoBanda::Resumen, 46,
              {negrita(expresion(TipoExpresion::Suma, 120, 2, 68, QStringLiteral("Total: %1"),
                                 QStringLiteral("IMPORTE"))),
               elemento(TipoElemento::Texto, 0, 12, 100, 20,
                        QStringLiteral("El material se revisará en nuestro servicio técnico. "
                                       "Conserve este documento para cualquier consulta.")),
               firma,
               elemento(TipoElemento::Texto, 112, 13, 60, 5, QStringLiteral("Recibí, firma y sello"))}),
        banda(TipoBanda::PiePagina, 8, {expresion(TipoExpresion::PaginaDeTotal, 140, 2, 50)}),
    };
    // Index 3 is the summary band and element 1 its notice text, which is wrapped inside its 100 ×
    // 20 box; reordering the bands or the elements moves this flag.
    p.bandas[3].elementos[1].ajustarTexto = true;
    return p;
}

// The listing's rows in a new database: the same values as lineas().
void crearTabla(Transaccion &t, int filas)
{
    // The table is committed with commitRetaining before the insert is prepared, so the insert is
    // prepared against a committed table.
    Sentencia ddl(t);
    ddl.preparar(QStringLiteral("CREATE TABLE LINEAS_INFORME (CODIGO VARCHAR(20), ARTICULO "
                                "VARCHAR(60), SERIE VARCHAR(30), CANTIDAD INTEGER, IMPORTE "
                                "NUMERIC(9,2), FECHA DATE)"));
    ddl.ejecutar();
    t.commitRetaining();
    Sentencia ins(t);
    // Prepared once and run once per row with new parameter values.
    ins.preparar(QStringLiteral("INSERT INTO LINEAS_INFORME VALUES (:C, :A, :S, :N, :I, :F)"));
    for (int i = 1; i <= filas; ++i) {
        ins.fijar(QStringLiteral("C"), QStringLiteral("ART-%1").arg(i, 5, 10, QLatin1Char('0')));
        ins.fijar(QStringLiteral("A"), QStringLiteral("Monitor 24\" reacondicionado nº %1").arg(i));
        ins.fijar(QStringLiteral("S"), QStringLiteral("SN%1").arg(i * 7919, 9, 10, QLatin1Char('0')));
        ins.fijar(QStringLiteral("N"), i % 3 + 1);
        // The amount as a double divided by 100, giving the same value as lineas' scale-2
        // Numerico.
        ins.fijar(QStringLiteral("I"), (i * 137 % 100000) / 100.0);
        ins.fijar(QStringLiteral("F"), QDate(2026, 1, 1).addDays(i % 300));
        ins.ejecutar();
    }
    // Commits the rows, keeping the transaction open for the query that follows.
    t.commitRetaining();
}

// Reads the timer without restarting it; each caller restarts the timer before the span it
// measures.
double segundos(QElapsedTimer &reloj)
{
    return static_cast<double>(reloj.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    prepararProceso();
    // Without a display, Qt uses the offscreen platform; a value the user already set is kept. It
    // must be set before QGuiApplication is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QGuiApplication app(argc, argv);
    // An optional first argument names a folder where the outputs are kept; otherwise they go to
    // the temporary folder and disappear with it.
    const QString salida = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    bool cumple = true;
    try {
        QTemporaryDir temporal;
        const QString carpeta = salida.isEmpty() ? temporal.path() : salida;
        auto datosEmpresa = empresa();
        auto datosCabecera = cabecera();

        // A one-page form first, as a user opening a preview right after start-up would.
        auto lineasFormulario = lineas(12);
        // Only the lines are registered with the extra true flag, as the listing's rows are later;
        // the company and header sets are registered without it.
        FuentesInforme fuentesFormulario;
        fuentesFormulario.anadir(QStringLiteral("IBDSETEmpresa"), datosEmpresa.get());
        fuentesFormulario.anadir(QStringLiteral("IBDSETCabeceraRmaClientes"), datosCabecera.get());
        fuentesFormulario.anadir(QStringLiteral("IBDSETLineasRmaClientes"), lineasFormulario.get(),
                                 true);
        // The template is turned into bytes once. Each run reads it back with desdeBytes, so the
        // timed span covers reading the stored text, composing and drawing page 0 at 96 dpi.
        const QByteArray definicion = plantillaFormulario().aBytes();
        std::vector<double> ms;
        QImage vista;
        QElapsedTimer reloj;
        // Twenty runs; the first also pays for loading fonts, as the header describes.
        for (int i = 0; i < 20; ++i) {
            reloj.restart();
            const PlantillaInforme p = PlantillaInforme::desdeBytes(definicion);
            const DocumentoInforme d = RenderizadorInforme::componer(p, fuentesFormulario);
            vista = d.imagenPagina(0, 96);
            ms.push_back(segundos(reloj) * 1000);
        }
        const double primera = ms.front();
        std::sort(ms.begin(), ms.end());
        // With 20 sorted values, index 10 is the upper middle one.
        const double mediana = ms[ms.size() / 2];
        vista.save(QDir(carpeta).filePath(QStringLiteral("formulario.png")));
        // The form passes only if both the first run and the median are within 200 ms.
        const bool formularioOk = primera <= kObjetivoFormularioMs && mediana <= kObjetivoFormularioMs;
        std::printf("Formulario de una página (leer plantilla, componer, dibujar A4 a 96 ppp):\n"
                    "  primera vez %.1f ms, mediana de 20 %.1f ms (objetivo %.0f ms) %s\n",
                    primera, mediana, kObjetivoFormularioMs,
                    formularioOk ? "OK" : "POR DEBAJO DEL OBJETIVO");

        // The listing over in-memory rows is timed and printed only; it takes no part in the exit
        // code.
        auto datos = lineas(kFilasListado);
        FuentesInforme fuentes;
        fuentes.anadir(QStringLiteral("IBDSETEmpresa"), datosEmpresa.get());
        fuentes.anadir(QStringLiteral("qInformesRMA"), datos.get(), true);
        reloj.restart();
        const DocumentoInforme listado = RenderizadorInforme::componer(plantillaListado(), fuentes);
        const double componer = segundos(reloj);
        reloj.restart();
        ExportacionInforme::pdf(listado, QDir(carpeta).filePath(QStringLiteral("listado.pdf")));
        const double pdf = segundos(reloj);
        std::printf("Listado de %d páginas (%d filas en memoria) a PDF:\n"
                    "  componer %.2f s + PDF %.2f s = %.2f s\n",
                    listado.numeroPaginas(), datos->recuento(), componer, pdf, componer + pdf);

        // The same listing over a query of the embedded engine.
        ParametrosConexion parametros;
        // The database always sits in the temporary folder, even when an output folder is given,
        // with forced writes turned off.
        parametros.baseDatos = QDir(temporal.path()).filePath(QStringLiteral("informes.fdb"));
        parametros.usuario = QStringLiteral("SYSDBA");
        parametros.clave = QStringLiteral("masterkey");
        parametros.escrituraForzada = false;
        Conexion conexion;
        conexion.crearBaseDatos(parametros);
        Transaccion transaccion(conexion);
        crearTabla(transaccion, kFilasListado);
        // The timer starts before the query is created and opened, so opening and block fetching
        // count toward the compose time.
        reloj.restart();
        TbvIBQuery consulta(&transaccion);
        consulta.SQL = QStringList{QStringLiteral("SELECT * FROM LINEAS_INFORME ORDER BY CODIGO")};
        consulta.abrir();
        // The query is registered under qInformesRMA with the same flag as the in-memory rows, and
        // the company source stays registered.
        fuentes.anadir(QStringLiteral("qInformesRMA"), &consulta, true);
        const DocumentoInforme desdeBase = RenderizadorInforme::componer(plantillaListado(), fuentes);
        const double componerBase = segundos(reloj);
        reloj.restart();
        ExportacionInforme::pdf(desdeBase, QDir(carpeta).filePath(QStringLiteral("listado_base.pdf")));
        const double pdfBase = segundos(reloj);
        const double totalBase = componerBase + pdfBase;
        // Besides the time, the listing must reach 100 pages and the query must report all 5,150
        // rows, so a composition that stopped early fails even when it is fast.
        const bool listadoOk = desdeBase.numeroPaginas() >= kPaginasListado &&
                               consulta.recuento() == kFilasListado && totalBase <= kObjetivoListadoS;
        std::printf("Listado de %d páginas (%d filas de una consulta, motor embebido) a PDF:\n"
                    "  abrir y componer %.2f s + PDF %.2f s = %.2f s (objetivo %.1f s) %s\n",
                    desdeBase.numeroPaginas(), consulta.recuento(), componerBase, pdfBase,
                    totalBase, kObjetivoListadoS, listadoOk ? "OK" : "POR DEBAJO DEL OBJETIVO");
        // The query is closed and the transaction committed before eliminarBaseDatos removes the
        // database file.
        consulta.cerrar();
        transaccion.commit();
        conexion.eliminarBaseDatos();
        // The in-memory listing does not count toward the result.
        cumple = formularioOk && listadoOk;
    } catch (const std::exception &e) {
        std::printf("fallo: %s\n", e.what());
        return 1;
    }
    // Exit code 0 means every goal was met, 2 that a goal was missed, and 1 that an exception
    // stopped the run.
    return cumple ? 0 : 2;
}
