/*
 * Tests the configured lookups and the scan window lists against a Firebird test database built
 * from the demo template. Every test in the Busquedas fixture is skipped when no test server
 * answers. Otherwise SetUp creates the database, and the tests query it through valor() and build
 * lookups through lookup(). The tests are table-driven. Expected values come from direct SQL on
 * the same transaction, or are pinned demo ids, and are compared with what a search adopts or
 * lists. The mensajes member's dialogos and avisos lists are checked to show that no dialog or
 * notice was raised, or that a specific one was.
 */
#include "EntornoBusqueda.h"

#include "BaseDatosPrueba.h"
#include "MensajesGuion.h"
#include "data/EsquemaSuite.h"
#include "data/Sentencia.h"
#include "data/TbvIBQuery.h"
#include "herramientas/demo/ConstructorDemo.h"
#include "resolucion/BusquedaLookup.h"
#include "resolucion/BusquedaScan.h"
#include "resolucion/BusquedaScanGenerico.h"
#include "resolucion/BusquedasConfiguradas.h"

#include <gtest/gtest.h>

using namespace rma;
using namespace rma::pruebas;

namespace {

// The name passed selects which demo template each test's database is built from.
QString plantillaDemo()
{
    return plantillaDemoBusquedas(QStringLiteral("demo_busquedas"));
}

class Busquedas : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // GTEST_SKIP leaves SetUp before bd is created and the test body does not run, so bd is
        // only dereferenced when a server is available.
        if (!servidorDisponible()) GTEST_SKIP() << "Sin servidor Firebird de pruebas";
        bd = std::make_unique<BaseDatosPrueba>(plantillaDemo());
    }

    // Runs a single-row statement on the shared test transaction with named parameters and returns
    // its first column. It is used to read the expected values from the demo data.
    QVariant valor(const char *sql, const QVariantHash &p = {})
    {
        return Sentencia::ejecutarUna(bd->transaccion(), L(sql), p).value(0);
    }

    // A lookup of one kind over the demo company (company 1, group 1).
    std::unique_ptr<BusquedaLookup> lookup(TipoBusqueda tipo, int empresa = 1, int grupo = 1)
    {
        auto b = std::make_unique<BusquedaLookup>();
        // Configures the lookup from the stored definition for that kind, bound to the test
        // transaction and to the company and group ids passed in.
        aplicarDefinicion(*b, definicionBusqueda(tipo), {bd->transaccion(), empresa, grupo});
        // Captures the raw pointer rather than the unique_ptr, so the handler still reaches the
        // lookup after b is returned. Tests that assign their own OnConfirmarCambios replace this
        // counter.
        b->OnConfirmarCambios = [this, p = b.get()] {
            ++confirmaciones;
            // The row is readable inside the event.
            leidoEnEvento = p->DataSetResultado()->campo(0).comoTexto();
        };
        return b;
    }

    // Fixture member, so the dialogs and notices it holds cover the whole test; cases that need a
    // clean slate clear dialogos first.
    MensajesGuion mensajes;
    std::unique_ptr<BaseDatosPrueba> bd;
    // Shared by every lookup the fixture builds, so loops reset it per case. leidoEnEvento keeps
    // column 0 of the row from the latest confirmation.
    int confirmaciones = 0;
    QString leidoEnEvento;
};

} // namespace

// The search without a window over the demo articles: what each typed text adopts.
TEST_F(Busquedas, SinVentanaSobreArticulos)
{
    // Expected codes are read from the demo data rather than written out. Only article 1's code is
    // pinned, because the literal patterns below ("PORT-0000", "P_RT-00001", "%-00001") depend on
    // it.
    const QString codigo = valor("SELECT CODIGO FROM ARTICULOS WHERE IDARTICULOS = 1").toString();
    const QString ean = valor("SELECT CODIGOEAN FROM ARTICULOS WHERE IDARTICULOS = 3").toString();
    const QString codigoEan =
        valor("SELECT CODIGO FROM ARTICULOS WHERE IDARTICULOS = 3").toString();
    const QString primeroMoni =
        valor("SELECT MIN(CODIGO) FROM ARTICULOS WHERE CODIGO STARTING WITH 'MONI'").toString();
    const QString ultimoMoni =
        valor("SELECT MAX(CODIGO) FROM ARTICULOS WHERE CODIGO STARTING WITH 'MONI'").toString();
    ASSERT_EQ(codigo, L("PORT-00001"));
    struct Caso
    {
        const char *nombre;
        QString texto;
        bool primero, ultimo;
        QString esperado; // empty: nothing adopted
    };
    // Without Primero or Ultimo a prefix adopts nothing unless some row equals it. So "PORT-0000"
    // finds nothing, while "moni" with Primero takes MIN(CODIGO) of the MONI codes and "MONI" with
    // Ultimo takes MAX. Typed _ and % act as wildcards, and an EAN adopts its article's code.
    const Caso casos[] = {
        {"código exacto", codigo, false, false, codigo},
        {"en minúsculas", codigo.toLower(), false, false, codigo},
        {"prefijo sin fila igual", L("PORT-0000"), false, false, {}},
        {"prefijo con Primero", L("moni"), true, false, primeroMoni},
        {"prefijo con Ultimo", L("MONI"), false, true, ultimoMoni},
        {"comodín _ tecleado", L("P_RT-00001"), true, false, codigo},
        {"comodín % tecleado", L("%-00001"), true, false, codigo},
        {"sin coincidencias", L("ZZZ"), true, false, {}},
        {"EAN leído por el lector", ean, false, false, codigoEan},
        {"comillas dobles", L("\"PORT-00001"), true, false, codigo},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // A fresh lookup per case, so no row left loaded by an earlier case can affect this one.
        auto b = lookup(TipoBusqueda::Articulo);
        confirmaciones = 0;
        // The call passes ultimo before primero, the reverse of the Caso field order.
        const bool hallado =
            b->CargarDataSetResultadoSinVentana(c.texto, true, c.ultimo, c.primero);
        // A search reports found exactly when a row was adopted, and adoption raises the
        // confirmation once.
        EXPECT_EQ(hallado, !c.esperado.isEmpty());
        EXPECT_EQ(confirmaciones, c.esperado.isEmpty() ? 0 : 1);
        if (!c.esperado.isEmpty()) {
            EXPECT_EQ(leidoEnEvento, c.esperado);
        }
        // With the confirmation raised the row is released.
        EXPECT_FALSE(b->cargado());
    }
    // None of the cases, found or not, may show a dialog.
    EXPECT_TRUE(mensajes.dialogos.empty());
}

// Every ISO8859_1 letter can be typed into a look-up, those whose capital is outside it too; a
// character the database cannot hold is refused with a Spanish notice before any statement.
TEST_F(Busquedas, TextosConLetrasDeISO8859_1YFueraDeEl)
{
    struct Caso
    {
        const char *nombre;
        QString texto;
        bool avisado;
    };
    // µ and ÿ are ISO8859_1 letters whose capitals fall outside ISO8859_1; the euro sign and the
    // emoji are outside ISO8859_1 entirely.
    const Caso casos[] = {
        {"micro", L("µ"), false},
        {"y con diéresis", L("ÿ"), false},
        {"mezcla", L("Pantalla ÿµ ñÑ"), false},
        {"euro", L("PORT-€"), true},
        {"emoji", QString::fromUtf8("PORT-\xF0\x9F\x98\x80"), true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each text is tried on two lookup kinds, through the windowless search with Primero and
        // through autocompletar. Neither may find a row.
        for (const TipoBusqueda tipo : {TipoBusqueda::Articulo, TipoBusqueda::Cliente}) {
            auto b = lookup(tipo);
            // Cleared per lookup, so the dialog check concerns only this call pair.
            mensajes.dialogos.clear();
            EXPECT_FALSE(b->CargarDataSetResultadoSinVentana(c.texto, true, false, true));
            EXPECT_FALSE(b->autocompletar(c.texto).has_value());
            if (c.avisado) {
                ASSERT_FALSE(mensajes.dialogos.empty());
                EXPECT_TRUE(mensajes.ultimo().texto.contains(L("que la base de datos no admite")))
                    << mensajes.ultimo().texto.toStdString();
            } else {
                // gtest builds the streamed message only on failure, that is, when a dialog
                // exists, so ultimo() always has one to read here.
                EXPECT_TRUE(mensajes.dialogos.empty())
                    << mensajes.ultimo().texto.toStdString()
                    << mensajes.ultimo().textoLargo.toStdString();
            }
        }
    }
    EXPECT_TRUE(mensajes.avisos.empty()) << mensajes.avisos.join(L("\n")).toStdString();
}

// A bar-code reader types a serial number and Enter: an article or a serial lookup takes its
// row at once, and the row stays readable from DataSetResultado in the event.
TEST_F(Busquedas, NumeroDeSerieLeidoEnArticuloYEnSerie)
{
    // Takes the newest serial number with its article's code and its own id, so both lookups below
    // have one known answer.
    const auto fila = Sentencia::ejecutarUna(
        bd->transaccion(),
        L("SELECT FIRST 1 NS.NUMEROSERIE, A.CODIGO, NS.IDNUMEROSSERIE FROM NUMEROSSERIE NS "
          "JOIN ARTICULOS A ON A.IDARTICULOS = NS.ARTICULO ORDER BY NS.IDNUMEROSSERIE DESC"));
    const QString serie = fila.value(0).toString();
    auto art = lookup(TipoBusqueda::Articulo);
    QString idArticulo;
    // Replaces the fixture handler but still increments confirmaciones, so the count continues
    // into the serial lookup: 1 after the article, 2 after the serial.
    art->OnConfirmarCambios = [&] {
        ++confirmaciones;
        idArticulo = art->DataSetResultado()->campo(QStringLiteral("CODIGO")).comoTexto();
    };
    EXPECT_TRUE(art->CargarDataSetResultadoSinVentana(serie, true));
    EXPECT_EQ(confirmaciones, 1);
    EXPECT_EQ(idArticulo, fila.value(1).toString());

    auto ns = lookup(TipoBusqueda::NumeroSerie);
    int idSerie = 0;
    ns->OnConfirmarCambios = [&] {
        ++confirmaciones;
        idSerie = ns->DataSetResultado()->campo(QStringLiteral("IDNUMEROSSERIE")).comoEntero();
    };
    // Lower-cased, so the serial lookup must match regardless of case.
    EXPECT_TRUE(ns->CargarDataSetResultadoSinVentana(serie.toLower(), true));
    EXPECT_EQ(confirmaciones, 2);
    EXPECT_EQ(idSerie, fila.value(2).toInt());
}

// Company against company group: series and technicians are the company's, the rest the
// group's; a row of another group is never offered.
TEST_F(Busquedas, FiltroDeEmpresaYDeGrupo)
{
    // Adds a second company group with one article of its own. The group filter is then tested
    // against a row that exists but belongs elsewhere.
    bd->ejecutar({L("INSERT INTO GRUPOSEMPRESAS (IDGRUPOSEMPRESAS, CODIGO, NOMBRE, FECHAALTAGRUPO, "
                    "MONEDABASE) VALUES (2, 'G2', 'Otro grupo', CURRENT_TIMESTAMP, 1)"),
                  L("INSERT INTO ARTICULOS (IDARTICULOS, CODIGO, NOMBRE, GRUPOEMPRESAS) "
                    "VALUES (9001, 'OTRO-1', 'Artículo de otro grupo', 2)")});
    struct Caso
    {
        const char *nombre;
        TipoBusqueda tipo;
        int empresa, grupo;
        const char *texto;
        const char *columna;
        QVariant esperado; // invalid: nothing
    };
    // Series and technicians are filtered by company: "T05" is found for company 2 only. Articles
    // are filtered by group: OTRO-1 is found only with group 2. The NOEN fault is found as Averia
    // (id 1) but not as Localizacion. The other ids are the demo rows' ids.
    const Caso casos[] = {
        {"serie RMA de la empresa 1", TipoBusqueda::Serie, 1, 1, "rma", "IDSERIESDOCUMENTOS", 2},
        {"serie RMA de la empresa 2", TipoBusqueda::Serie, 2, 1, "RMA", "IDSERIESDOCUMENTOS", 7},
        {"técnico de la otra empresa", TipoBusqueda::Tecnico, 1, 1, "T05", "IDAGENTESVENTA", {}},
        {"técnico propio", TipoBusqueda::Tecnico, 2, 1, "t05", "IDAGENTESVENTA", 5},
        {"artículo de otro grupo", TipoBusqueda::Articulo, 1, 1, "OTRO-1", "IDARTICULOS", {}},
        {"artículo en su grupo", TipoBusqueda::Articulo, 1, 2, "otro-1", "IDARTICULOS", 9001},
        {"avería", TipoBusqueda::Averia, 1, 1, "NOEN", "IDAVERIASLOCALIZACIONES", 1},
        {"una avería no es localización",
         TipoBusqueda::Localizacion,
         1,
         1,
         "NOEN",
         "IDAVERIASLOCALIZACIONES",
         {}},
        {"almacén", TipoBusqueda::Almacen, 1, 1, "sat", "IDALMACENES", 2},
        {"cliente", TipoBusqueda::Cliente, 1, 1, "C000003", "IDCLIENTES", 3},
        {"proveedor", TipoBusqueda::Proveedor, 1, 1, "P00001", "IDPROVEEDORES", 1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        auto b = lookup(c.tipo, c.empresa, c.grupo);
        QVariant leido;
        // This handler replaces the counting one and only reads the case's id column from the
        // adopted row.
        b->OnConfirmarCambios = [&] { leido = b->DataSetResultado()->campo(L(c.columna)).valor(); };
        // The search must succeed exactly for the cases with an expected id.
        EXPECT_EQ(b->CargarDataSetResultadoSinVentana(L(c.texto), true), c.esperado.isValid());
        if (c.esperado.isValid()) {
            EXPECT_EQ(leido.toInt(), c.esperado.toInt());
        }
    }
    EXPECT_TRUE(mensajes.avisos.isEmpty()) << mensajes.avisos.join(L("\n")).toStdString();
}

// Without the confirmation the row stays loaded for the edit (what leaving the field does
// next), and a later search that finds nothing clears it.
TEST_F(Busquedas, FilaCargadaSinConfirmar)
{
    // The one-argument call leaves the row loaded and raises no confirmation; confirmarCargado
    // then raises it once and releases the row.
    auto b = lookup(TipoBusqueda::Transportista);
    ASSERT_TRUE(b->CargarDataSetResultadoSinVentana(
        valor("SELECT FIRST 1 CODIGO FROM AGENCIASTRANSPORTE ORDER BY CODIGO").toString()));
    EXPECT_TRUE(b->cargado());
    EXPECT_EQ(confirmaciones, 0);
    b->confirmarCargado();
    EXPECT_EQ(confirmaciones, 1);
    EXPECT_FALSE(b->cargado());
    // A later search that finds nothing must not leave the earlier row loaded.
    EXPECT_FALSE(b->CargarDataSetResultadoSinVentana(L("no existe")));
    EXPECT_FALSE(b->cargado());
    // Autocompleting the empty text still has to return a value.
    const auto completado = b->autocompletar(L(""));
    EXPECT_TRUE(completado.has_value());
}

// A broken configured query is reported with the component's name and answers nothing.
TEST_F(Busquedas, ErrorAlCargarSinVentana)
{
    auto b = lookup(TipoBusqueda::Almacen);
    // The component name is what the error notice must quote.
    b->setNombre(L("bvDBEditLookupAlmacen"));
    // Replaces the configured query with one over a table that does not exist, so loading fails
    // inside the database.
    b->SQL = QStringList{L("SELECT X.CODIGO,"), L("X.NOMBRE"), L("FROM NO_EXISTE X")};
    EXPECT_FALSE(b->CargarDataSetResultadoSinVentana(L("CEN"), true));
    // The failure must yield exactly one notice, starting with the fixed title, the component name
    // and CRLF line breaks.
    ASSERT_EQ(mensajes.avisos.size(), 1);
    EXPECT_TRUE(mensajes.avisos.first().startsWith(
        L("Error al Cargar el DataSet Resultado \"Sin Ventana\":\r\nbvDBEditLookupAlmacen\r\n")));
}

// The search window's list over the articles: modes, case, wildcards, discontinued articles,
// the ignored code characters, the count and the large window that waits for a text.
TEST_F(Busquedas, ListaDeLaVentanaSobreArticulos)
{
    // Builds the scan parameters from the article lookup's stored definition, filtered by company
    // group 1.
    const DefinicionBusqueda d = definicionBusqueda(TipoBusqueda::Articulo);
    ParametrosScan p;
    p.Articulos = true;
    p.DataBase = &bd->transaccion();
    p.FormatoCampos = d.FormatoCampos;
    p.TextoSQL = d.SQL;
    p.GrupoEmpresas = 1;
    p.UsarGrupoEmpresas = true;
    p.CaptionVentana = d.Caption_Ventana;
    BusquedaScan b;
    b.Inicializar(p);
    // Loaded with no search text and VerGrande left as set, the list stays closed and the record
    // count is unknown until a text is given.
    b.cargar(true);
    b.contar();
    EXPECT_FALSE(b.lista()->activo());
    EXPECT_EQ(b.textoRegistros(), TextosScan::RegistrosDesconocidos);

    // Counts demo articles (alias A) meeting the given condition, to give each case its expected
    // row count.
    auto cuenta = [&](const char *donde) {
        return valor((std::string("SELECT COUNT(*) FROM ARTICULOS A WHERE ") + donde).c_str())
            .toInt();
    };
    struct Caso
    {
        const char *nombre;
        int modo;
        const char *texto;
        bool descatalogados;
        int esperadas;
    };
    // Mode 0 is the code's prefix, 1 the name's prefix and 2 a part of the name. Case is ignored:
    // "ssd" counts as %SSD% and "sobr" as SOBR. A typed % stays a wildcard, and discontinued
    // articles count only when shown.
    const Caso casos[] = {
        {"contiene, en minúsculas", 2, "ssd", false,
         cuenta("UPPER(NOMBRE) LIKE '%SSD%' AND DESCATALOGADO = 0")},
        {"nombre por prefijo", 1, "Monitor", false,
         cuenta("NOMBRE STARTING WITH 'Monitor' AND DESCATALOGADO = 0")},
        {"código por prefijo", 0, "sobr", false,
         cuenta("CODIGO STARTING WITH 'SOBR' AND DESCATALOGADO = 0")},
        {"descatalogados a la vista", 0, "sobr", true, cuenta("CODIGO STARTING WITH 'SOBR'")},
        {"comodín %", 2, "Altair%16GB", false,
         cuenta("NOMBRE LIKE '%Altair%16GB%' AND DESCATALOGADO = 0")},
        {"nada", 2, "no hay tal cosa", false, 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Set before cambiarModo so the reload it triggers already includes or excludes
        // discontinued articles; contar then refreshes textoRegistros.
        b.verDescatalogados = c.descatalogados;
        b.cambiarModo(c.modo, L(c.texto));
        b.contar();
        ASSERT_TRUE(b.lista()->activo());
        b.lista()->leerTodo();
        EXPECT_EQ(b.lista()->recuento(), c.esperadas);
        EXPECT_EQ(b.textoRegistros(), TextosScan::Registros + QString::number(c.esperadas));
    }
    // Proves a discontinued SOBR article exists, so the "descatalogados a la vista" case really
    // differs from the code-prefix case.
    EXPECT_GT(cuenta("CODIGO STARTING WITH 'SOBR' AND DESCATALOGADO = 1"), 0);

    // Two ignored characters: "RT-0000" finds PORT-0000x by the code's third character on.
    p.Caract_Ignorar_Codigo = 2;
    // With two ignored characters the text becomes "__RT-0000" (two _ wildcards in front), which
    // matches PORT-0000x from the third character on; the first row is PORT-00001.
    p.TextoScan = L("RT-0000");
    b.Inicializar(p);
    b.cargar(true);
    ASSERT_TRUE(b.lista()->activo());
    EXPECT_EQ(b.lista()->campo(QStringLiteral("CODIGO")).comoTexto(), L("PORT-00001"));

    // A small window loads everything and positions on the pending text.
    p.VerGrande = false;
    p.Caract_Ignorar_Codigo = 0;
    p.TextoScan = L("moni");
    b.Inicializar(p);
    b.cargar(true);
    b.lista()->leerTodo();
    EXPECT_EQ(b.lista()->recuento(), cuenta("DESCATALOGADO = 0"));
    EXPECT_TRUE(b.lista()->campo(QStringLiteral("CODIGO")).comoTexto().startsWith(L("MONI")));
}

// The generic windows' statements run on the demo and count what they list: customers by a
// part of the name (as typed, upper- and lower-cased), faults and locations by the main
// window's AveLoca, serial numbers by a part of the serial.
TEST_F(Busquedas, SentenciasDeLasVentanasGenericas)
{
    // Runs a statement pair's list and count queries with their bound parameters. It checks that
    // the count equals the rows listed, and returns that number.
    auto filas = [&](const SentenciasScan &s) {
        Sentencia lista(bd->transaccion());
        lista.preparar(s.lista.texto());
        for (auto it = s.lista.parametros.cbegin(); it != s.lista.parametros.cend(); ++it)
            lista.fijar(it.key(), it.value());
        lista.abrir();
        int n = 0;
        while (lista.siguiente())
            ++n;
        Sentencia cuenta(bd->transaccion());
        cuenta.preparar(s.cuenta.texto());
        for (auto it = s.cuenta.parametros.cbegin(); it != s.cuenta.parametros.cend(); ++it)
            cuenta.fijar(it.key(), it.value());
        cuenta.abrir();
        cuenta.siguiente();
        EXPECT_EQ(cuenta.valor(0).toInt(), n) << s.lista.texto().toStdString();
        return n;
    };
    // Generic mode 0 looks for a part of the name. The expected count is any name containing
    // "Moreno" as typed, upper-cased or lower-cased.
    PeticionScanGenerico g;
    g.modo = 0;
    g.tabla = L("CLIENTES");
    g.columnas = analizarFormatoCampos(
        {L("CODIGO#18#Código"), L("NOMBRE#35#Nombre"), L("NIF#12#NIF")}, QLatin1Char('#'));
    g.campoResultado = L("IDCLIENTES");
    g.texto = L("Moreno");
    g.repetidos = true;
    g.filtrarGrupo = true;
    g.valorGrupo = 1;
    ContextoScan c;
    EXPECT_EQ(filas(sentenciasScanGenerico(g, c)),
              valor("SELECT COUNT(*) FROM CLIENTES WHERE NOMBRE LIKE '%Moreno%' OR "
                    "NOMBRE LIKE '%MORENO%' OR NOMBRE LIKE '%moreno%'")
                  .toInt());
    // Mode 2 is the code's prefix; "c00001" must match C00001 codes.
    g.modo = 2;
    g.texto = L("c00001");
    EXPECT_EQ(filas(sentenciasScanGenerico(g, c)),
              valor("SELECT COUNT(*) FROM CLIENTES WHERE CODIGO STARTING WITH 'C00001'").toInt());

    PeticionScanArticulos a;
    a.tabla = L("AVERIASLOCALIZACIONES");
    a.campoBuscado = L("CODIGO");
    a.campoResultado = L("IDAVERIASLOCALIZACIONES");
    a.texto = L("Est");
    // AveLoca picks the kind within the faults-and-locations table: "L" finds the four "Est"
    // locations and "A" finds no fault starting with "Est".
    c.AveLoca = L("L");
    EXPECT_EQ(filas(sentenciasScanArticulos(a, c)), 4); // Estantería A/B, balda 1/2
    c.AveLoca = L("A");
    EXPECT_EQ(filas(sentenciasScanArticulos(a, c)), 0);

    a.tabla = L("NUMEROSSERIE");
    a.campoBuscado = L("NUMEROSERIE");
    a.campoResultado = L("IDNUMEROSSERIE");
    // Five characters from the third position of the first serial, lower-cased, so the search is
    // for an inner part of the serial, ignoring case.
    a.texto = valor("SELECT FIRST 1 NUMEROSERIE FROM NUMEROSSERIE ORDER BY IDNUMEROSSERIE")
                  .toString()
                  .mid(2, 5)
                  .toLower();
    c.TipoEscaneo = 1;
    c.ArticuloDevolucion = 0;
    c.DevolucionClientes = true;
    // With TipoEscaneo 1 only the list-against-count agreement checked inside filas is asserted,
    // not the number of rows.
    filas(sentenciasScanArticulos(a, c));
    c.TipoEscaneo = 0;
    EXPECT_GT(filas(sentenciasScanArticulos(a, c)), 0);

    // The generic window over the serial numbers, mode 0: a part of the serial, in any case.
    PeticionScanGenerico s;
    s.modo = 0;
    s.tabla = L("NUMEROSSERIE");
    s.columnas = analizarFormatoCampos({L("NUMEROSERIE#25#Nº Serie"), L("ARTICULO#10#Artículo")},
                                       QLatin1Char('#'));
    s.campoResultado = L("IDNUMEROSSERIE");
    s.texto = valor("SELECT FIRST 1 NUMEROSERIE FROM NUMEROSSERIE WHERE DISPONIBLE = 0 AND "
                    "ESTADO IS NULL ORDER BY IDNUMEROSSERIE")
                  .toString()
                  .mid(2, 5)
                  .toLower();
    // Reset, so the serial window is built with a default context.
    c = ContextoScan{};
    // The expected count matches the part of the serial as typed or upper-cased, restricted by the
    // same DISPONIBLE and ESTADO conditions the generic window must apply.
    const int enMedio = Sentencia::ejecutarUna(
                            bd->transaccion(),
                            L("SELECT COUNT(*) FROM NUMEROSSERIE WHERE (NUMEROSERIE LIKE :P OR "
                              "NUMEROSERIE LIKE UPPER(:P)) AND DISPONIBLE = 0 AND ESTADO IS NULL"),
                            {{L("P"), L("%") + s.texto + L("%")}})
                            .value(0)
                            .toInt();
    EXPECT_GT(enMedio, 0);
    EXPECT_EQ(filas(sentenciasScanGenerico(s, c)), enMedio);
}

// The small window over the faults: what it lists after opening, after F2 / F4 / F5 and after
// typing, by its working mode. Opening loads every fault and only stands on the text (unless
// it works as large); the keys and the automatic search filter by the typed text.
TEST_F(Busquedas, VentanaPequenaFiltraPorLoTecleado)
{
    const DefinicionBusqueda d = definicionBusqueda(TipoBusqueda::Averia);
    ASSERT_FALSE(d.Ventana_Scan_Grande);
    // Every fault (TIPO 'A'); cases that only position the current row expect this full count.
    const int todas = valor("SELECT COUNT(*) FROM AVERIASLOCALIZACIONES WHERE TIPO = 'A'").toInt();
    auto cuenta = [&](const char *donde) {
        return valor((std::string("SELECT COUNT(*) FROM AVERIASLOCALIZACIONES "
                                  "WHERE TIPO = 'A' AND ") +
                      donde)
                         .c_str())
            .toInt();
    };
    enum class Accion { Abrir, Tecla, Teclear };
    struct Caso
    {
        const char *nombre;
        bool grande, funcionamientoGrande;
        int modo;
        const char *alAbrir;
        Accion accion;
        int modoTecla; // F2 0, F4 1, F5 2
        const char *texto;
        bool autoScan;
        int esperadas;
        // pendiente is the Auxtecleado expected afterwards; recargada is whether tecleado()
        // reports a reload.
        bool recargada; // what tecleado() answers
        const char *pendiente;
    };
    // At opening, a small window only positions on its text unless it works as large. F2/F4/F5
    // filter by code prefix, name prefix or part of the name. Typing reloads only with AutoScan
    // and more than four letters, and a large window that works as large only positions.
    const Caso casos[] = {
        {"al abrir lo tecleado sólo posiciona", false, false, 1, "Se", Accion::Abrir, 0, "", false,
         todas, false, "Se"},
        {"funcionando como grande filtra al abrir", false, true, 1, "Se", Accion::Abrir, 0, "",
         false, cuenta("NOMBRE STARTING WITH 'Se'"), false, ""},
        {"F2 filtra por el código", false, false, 1, "", Accion::Tecla, 0, "p", false,
         cuenta("CODIGO STARTING WITH 'P'"), false, ""},
        {"F4 filtra por el nombre", false, false, 2, "Se", Accion::Tecla, 1, "Se", false,
         cuenta("NOMBRE STARTING WITH 'Se'"), false, ""},
        {"F5 filtra por una parte del nombre", false, false, 1, "", Accion::Tecla, 2, "carga",
         false, cuenta("NOMBRE LIKE '%carga%'"), false, ""},
        {"autoscan con más de 4 letras recarga filtrando", false, false, 2, "", Accion::Teclear, 0,
         "carga", true, cuenta("NOMBRE LIKE '%carga%'"), true, "carga"},
        {"autoscan con 4 letras no recarga", false, false, 2, "", Accion::Teclear, 0, "carg", true,
         todas, false, "carg"},
        {"sin autoscan no recarga", false, false, 2, "", Accion::Teclear, 0, "carga", false, todas,
         false, "carga"},
        {"pequeña funcionando como grande: lo tecleado recarga", false, true, 2, "",
         Accion::Teclear, 0, "carga", true, cuenta("NOMBRE LIKE '%carga%'"), true, "carga"},
        {"grande funcionando como grande: lo tecleado sólo posiciona", true, true, 2, "",
         Accion::Teclear, 0, "carga", true, todas, false, ""},
    };
    // Exactly two fault names contain "carga", so the filtering cases give a count that differs
    // from the full list.
    ASSERT_EQ(cuenta("NOMBRE LIKE '%carga%'"), 2);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        ParametrosScan p;
        p.VerGrande = c.grande;
        p.Funcionamiento_Grande = c.funcionamientoGrande;
        p.DataBase = &bd->transaccion();
        p.FormatoCampos = d.FormatoCampos;
        p.TextoSQL = d.SQL;
        p.GrupoEmpresas = 1;
        p.UsarGrupoEmpresas = true;
        p.TipoOrdenacion = c.modo;
        p.TextoScan = L(c.alAbrir);
        BusquedaScan b;
        b.Inicializar(p);
        b.cargar(true);
        ASSERT_TRUE(b.lista()->activo());
        b.AutoScan = c.autoScan;
        if (c.accion == Accion::Tecla) b.cambiarModo(c.modoTecla, L(c.texto));
        if (c.accion == Accion::Teclear) {
            EXPECT_EQ(b.tecleado(L(c.texto)), c.recargada);
        }
        EXPECT_EQ(b.Auxtecleado, L(c.pendiente));
        ASSERT_TRUE(b.lista()->activo());
        // When opening left text pending, the current row's name must begin with it, showing the
        // window positioned rather than filtered.
        if (!b.Auxtecleado.isEmpty() && c.accion == Accion::Abrir) {
            EXPECT_TRUE(
                b.lista()->campo(QStringLiteral("NOMBRE")).comoTexto().startsWith(L(c.alAbrir)));
        }
        b.lista()->leerTodo();
        EXPECT_EQ(b.lista()->recuento(), c.esperadas);
        // contar is called after the list was read, so textoRegistros must carry the same number
        // as recuento.
        b.contar();
        EXPECT_EQ(b.textoRegistros(), TextosScan::Registros + QString::number(c.esperadas));
    }
    EXPECT_TRUE(mensajes.avisos.isEmpty()) << mensajes.avisos.join(L("\n")).toStdString();
}

// "Otras Búsquedas por Scan" over the demo articles with configured columns: entry 1 lists
// the articles whose EAN begins with the text, entry 2 those whose supplier reference does.
TEST_F(Busquedas, OtrasBusquedasPorSuColumnaConfigurada)
{
    const DefinicionBusqueda d = definicionBusqueda(TipoBusqueda::Articulo);
    // Takes a 9-character EAN prefix and a 4-character supplier reference prefix from a
    // non-discontinued article, so each configured search has at least one match.
    const QString ean = valor("SELECT FIRST 1 CODIGOEAN FROM ARTICULOS WHERE CODIGOEAN <> '' AND "
                              "DESCATALOGADO = 0 ORDER BY IDARTICULOS")
                            .toString()
                            .left(9);
    const QString referencia =
        valor("SELECT FIRST 1 REFERENCIAPROVEEDOR FROM ARTICULOS WHERE REFERENCIAPROVEEDOR <> '' "
              "AND DESCATALOGADO = 0 ORDER BY IDARTICULOS")
            .toString()
            .left(4);
    ASSERT_FALSE(ean.isEmpty());
    ASSERT_FALSE(referencia.isEmpty());
    // Case-insensitive prefix count over non-discontinued articles in the given column, the
    // expected size of each list.
    auto cuenta = [&](const char *columna, const QString &prefijo) {
        return Sentencia::ejecutarUna(
                   bd->transaccion(),
                   QStringLiteral("SELECT COUNT(*) FROM ARTICULOS WHERE DESCATALOGADO = 0 AND "
                                  "UPPER(%1) STARTING WITH UPPER(:P)")
                       .arg(QString::fromLatin1(columna)),
                   {{QStringLiteral("P"), prefijo}})
            .value(0)
            .toInt();
    };
    ParametrosScan p;
    p.Articulos = true;
    p.Repetidos = true;
    p.DataBase = &bd->transaccion();
    p.FormatoCampos = d.FormatoCampos;
    // The configured origins of the entries: the EAN without an alias, the supplier reference with
    // one.
    p.OrigenFormatoCampos = QStringList{L("CODIGOEAN"), L("A.REFERENCIAPROVEEDOR")};
    p.TextoSQL = d.SQL;
    BusquedaScan b;
    b.Inicializar(p);
    struct Caso
    {
        int entrada;
        QString texto;
        const char *columna;
        int modo;
    };
    // Entry 0 must switch to mode 0 and entry 1 to mode 1; the reference is lower-cased to show
    // case is ignored.
    const Caso casos[] = {{0, ean, "CODIGOEAN", 0},
                          {1, referencia.toLower(), "REFERENCIAPROVEEDOR", 1}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.columna);
        b.elegirOtraBusqueda(c.entrada, c.texto);
        ASSERT_TRUE(b.lista()->activo());
        EXPECT_EQ(b.FTipoOrdenacion, c.modo);
        b.lista()->leerTodo();
        const int esperadas = cuenta(c.columna, c.texto);
        EXPECT_GT(esperadas, 0);
        EXPECT_EQ(b.lista()->recuento(), esperadas);
        // Each listed row, not just the count, must begin with the text in the searched column.
        for (int i = 0; i < b.lista()->recuento(); ++i) {
            b.lista()->moverA(i);
            EXPECT_TRUE(b.lista()
                            ->campo(L(c.columna))
                            .comoTexto()
                            .startsWith(c.texto, Qt::CaseInsensitive));
        }
    }
}
