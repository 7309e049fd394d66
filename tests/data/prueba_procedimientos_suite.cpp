// The suite's procedures as the module's callers use them: each case inserts the few rows it
// needs into a copy of the empty suite schema, calls the procedure through the stored-procedure
// component and checks what the caller reads back or relies on afterwards.

#include "BaseDatosPrueba.h"
#include "data/ErrorBaseDatos.h"
#include "data/Sentencia.h"
#include "data/TbvIBStoredProc.h"

#include <QDate>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using namespace rma;
using namespace rma::pruebas;

namespace {

// Turns "..."_t into a QString decoded as UTF-8 with the literal's own length. Accented data such
// as "Artículo" then compares exactly with what the database returns, and the literal can stand
// wherever a QString or QVariant is expected.
QString operator""_t(const char *texto, size_t largo)
{
    return QString::fromUtf8(texto, static_cast<qsizetype>(largo));
}

using Valores = std::initializer_list<std::pair<const char *, QVariant>>;

// Each test gets its own database built from plantillaSuite() plus the shared rows below. Every
// helper goes through bd->transaccion(), so procedure calls and reads see the rows the case
// inserted earlier in the same test.
class ProcedimientosSuite : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // This may skip the test. The derived fixtures call this SetUp first and return when
        // IsSkipped() is true, so their own inserts never run without a database.
        RMA_EXIGIR_BASE_DATOS();
        bd = std::make_unique<BaseDatosPrueba>(plantillaSuite());
        // What every case shares: a company of a group, its currency and three warehouses
        // (two in Madrid, one in Barcelona), a customer and two articles.
        insertar("MONEDAS", {{"IDMONEDAS", 1}, {"CODIGO", "EUR"_t}, {"NOMBRE", "Euro"_t}});
        // Currency 1 goes in before the group and the companies because their MONEDABASE points at
        // it. The group goes in before the companies, customers, warehouses and articles that
        // carry GRUPOEMPRESAS 1.
        insertar("GRUPOSEMPRESAS", {{"IDGRUPOSEMPRESAS", 1},
                                    {"CODIGO", "G1"_t},
                                    {"NOMBRE", "Grupo"_t},
                                    {"FECHAALTAGRUPO", QDate(2020, 1, 1)},
                                    {"MONEDABASE", 1}});
        insertar("EMPRESAS", {{"IDEMPRESAS", 1},
                              {"CODIGO", "E1"_t},
                              {"NOMBRE", "Empresa Uno"_t},
                              {"GRUPOEMPRESAS", 1},
                              {"MONEDABASE", 1}});
        // Company 2 only owns series 4 in the numbering test, where it shows that a series is
        // matched together with its company.
        insertar("EMPRESAS", {{"IDEMPRESAS", 2},
                              {"CODIGO", "E2"_t},
                              {"NOMBRE", "Empresa Dos"_t},
                              {"GRUPOEMPRESAS", 1},
                              {"MONEDABASE", 1}});
        // The carriage cases choose between these warehouses by postal code. An origin in the
        // destination's province gives a provincial zone; one elsewhere gives a national zone.
        almacen(1, "28001"_t, "Madrid"_t);
        almacen(2, "28002"_t, "Madrid"_t);
        almacen(3, "08001"_t, "Barcelona"_t);
        // Customer 1 stands for the company itself. The internal RMA copies its NOMBRE and NIF
        // into the header, so changing them changes that test's expected text.
        insertar("CLIENTES", {{"IDCLIENTES", 1},
                              {"CODIGO", "EMP"_t},
                              {"NOMBRE", "Empresa Uno (cliente)"_t},
                              {"RAZONSOCIAL", "Empresa Uno SL"_t},
                              {"DIRECCION", "Calle Mayor 1"_t},
                              {"LOCALIDAD", "Madrid"_t},
                              {"CODIGOPOSTAL", "28001"_t},
                              {"NIF", "B12345674"_t},
                              {"TELEFONO1", "910000000"_t},
                              {"GRUPOEMPRESAS", 1}});
        // Customer 2 is the ordinary customer of every customer RMA and credit note. Its name and
        // NIF are the ones crearAlbaran passes.
        insertar("CLIENTES", {{"IDCLIENTES", 2},
                              {"CODIGO", "C0002"_t},
                              {"NOMBRE", "Cliente Dos"_t},
                              {"LOCALIDAD", "Barcelona"_t},
                              {"CODIGOPOSTAL", "08005"_t},
                              {"NIF", "12345678Z"_t},
                              {"GRUPOEMPRESAS", 1}});
        // Article 1 is serial-tracked (NUMEROSSERIE 1) and weighs 12 per unit. Article 2 has no
        // serials, which is why the supplier line made from it carries none.
        insertar("ARTICULOS", {{"IDARTICULOS", 1},
                               {"CODIGO", "TV42"_t},
                               {"NOMBRE", "Televisor 42"_t},
                               {"NUMEROSSERIE", 1},
                               {"GRUPOEMPRESAS", 1},
                               {"PESOUNIDAD", 12.0}});
        insertar("ARTICULOS", {{"IDARTICULOS", 2},
                               {"CODIGO", "CABLE"_t},
                               {"NOMBRE", "Cable HDMI"_t},
                               {"NUMEROSSERIE", 0},
                               {"GRUPOEMPRESAS", 1},
                               {"PESOUNIDAD", 0.2}});
    }

    // Builds "INSERT INTO tabla (A, B) VALUES (:A, :B)", naming each marker after its column, and
    // binds the given values. Columns keep the order of the list, and an empty QVariant is how the
    // cases store NULL.
    void insertar(const char *tabla, Valores valores)
    {
        QStringList columnas;
        QStringList marcas;
        QVariantHash parametros;
        // The hash only maps marker to value. The two string lists keep column and marker
        // positions aligned.
        for (const auto &[columna, valor] : valores) {
            columnas.append(QString::fromLatin1(columna));
            marcas.append(QLatin1Char(':') + columnas.last());
            parametros.insert(columnas.last(), valor);
        }
        Sentencia::ejecutarUna(bd->transaccion(),
                               QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(QString::fromLatin1(tabla),
                                        columnas.join(QStringLiteral(", ")),
                                        marcas.join(QStringLiteral(", "))),
                               parametros);
    }

    // Gives warehouse id the code "A<id>" and uses the locality as its name, always in group 1.
    void almacen(int id, const QString &cp, const QString &localidad)
    {
        insertar("ALMACENES", {{"IDALMACENES", id},
                               {"CODIGO", QStringLiteral("A%1").arg(id)},
                               {"NOMBRE", localidad},
                               {"GRUPOEMPRESAS", 1},
                               {"CODIGOPOSTAL", cp},
                               {"LOCALIDAD", localidad}});
    }

    // Creates a document series with its three counters. Passing an empty QVariant leaves a
    // counter NULL, which the numbering procedures treat as a series without that counter.
    void serie(int id, int empresa, const QString &codigo, const QVariant &rmaCliente,
               const QVariant &rmaProveedor, const QVariant &albaranVenta)
    {
        insertar("SERIESDOCUMENTOS", {{"IDSERIESDOCUMENTOS", id},
                                      {"EMPRESA", empresa},
                                      {"CODIGO", codigo},
                                      {"NOMBRE", codigo},
                                      {"RMACLIENTE", rmaCliente},
                                      {"RMAPROVEEDOR", rmaProveedor},
                                      {"ALBARANVENTA", albaranVenta}});
    }

    // Stock row of an article in a warehouse with nothing under repair. enviorma may be passed
    // empty to leave the sent-to-RMA counter NULL.
    void stock(int articulo, int almacen, double actual, const QVariant &enviorma)
    {
        insertar("ARTICULOSALMACEN", {{"ARTICULOCARACTERISTICA", articulo},
                                      {"ALMACEN", almacen},
                                      {"STOCKACTUAL1", actual},
                                      {"REPARACION", 0.0},
                                      {"ENVIORMA", enviorma}});
    }

    // A customer RMA of customer 2 in series 1 with the carrier and destination given.
    void rmaCliente(int id, int numero, const QString &codigo, const QVariant &agencia,
                    int portesFijos, const QVariant &cp, const QString &localidad)
    {
        // Company 1, warehouse 1, state P and a due date 15 days after FECHAALTA are the same for
        // every call.
        insertar("CABECERARMACLIENTES", {{"IDCABRMA", id},
                                         {"RMAASIGNADO", codigo},
                                         {"NOMBRE", "Cliente Dos"_t},
                                         {"FECHAALTA", QDate(2024, 3, 1)},
                                         {"EMPRESA", 1},
                                         {"SERIE", 1},
                                         {"NUMERO", numero},
                                         {"CLIENTE", 2},
                                         {"CODIGOPOSTAL", cp},
                                         {"LOCALIDAD", localidad},
                                         {"FECHALIMITE", QDate(2024, 3, 16)},
                                         {"ALMACEN", 1},
                                         {"DIVISA", 1},
                                         {"MONEDAEMPRESA", 1},
                                         {"ESTADO", "P"_t},
                                         {"AGENCIATRANSPORTE", agencia},
                                         {"PORTES_FIJOS", portesFijos}});
    }

    // Returns the first column of the single row. QVector::value gives an invalid QVariant when no
    // row comes back, so a missing row reads as null instead of going out of range.
    QVariant valor(const QString &sql, const QVariantHash &parametros = {})
    {
        return Sentencia::ejecutarUna(bd->transaccion(), sql, parametros).value(0);
    }
    // Returns the whole row, one QVariant per selected column, which the cases index by position
    // after checking its size.
    QVector<QVariant> fila(const QString &sql, const QVariantHash &parametros = {})
    {
        return Sentencia::ejecutarUna(bd->transaccion(), sql, parametros);
    }

    // Calls a procedure the way the module does and returns its outputs by name.
    QVariantHash llamar(const QString &procedimiento, const QVariantHash &entradas)
    {
        // The procedure is prepared before its input names are checked and set. A name it lacks is
        // reported with ADD_FAILURE, which does not stop the test, and is still passed to
        // ParamByName.
        TbvIBStoredProc sp(&bd->transaccion(), procedimiento);
        sp.Preparar();
        for (auto it = entradas.begin(); it != entradas.end(); ++it) {
            if (!sp.parametrosEntrada().contains(it.key()))
                ADD_FAILURE() << procedimiento.toStdString() << " no tiene el parámetro "
                              << it.key().toStdString();
            sp.ParamByName(it.key(), it.value());
        }
        // Database errors from the call propagate as ErrorBaseDatos, which the refusal cases
        // catch. On success every output parameter is copied by name, so an output a case
        // misspells reads as an invalid QVariant.
        sp.Ejecutar();
        QVariantHash salidas;
        for (const QString &s : sp.parametrosSalida())
            salidas.insert(s, sp.valor(s));
        return salidas;
    }

    // Owns the test's database. It is created anew in each SetUp and released with the fixture.
    std::unique_ptr<BaseDatosPrueba> bd;
};

// ---------------------------------------------------------------------------------------------
// Numbering of RMAs
// ---------------------------------------------------------------------------------------------

TEST_F(ProcedimientosSuite, NumeracionReservaOProponeYSinContadorDaNulo)
{
    // Series 1 counts from 0 but number 6 of customer RMAs and number 3 of supplier RMAs are
    // already stored; series 2 has no counters; series 4 is of company 2; series 5 is ahead of
    // its documents (counter 99).
    serie(1, 1, "RMA"_t, 0, 0, QVariant());
    serie(2, 1, "SIN"_t, QVariant(), QVariant(), QVariant());
    serie(4, 2, "OTR"_t, 0, 0, QVariant());
    serie(5, 1, "INT"_t, 99, QVariant(), QVariant());
    // Stored customer RMA number 6 in series 1 is what makes the first proposal 7, even though the
    // counter is 0.
    rmaCliente(1, 6, "RMA-6"_t, QVariant(), 0, "08005"_t, "Barcelona"_t);
    insertar("PROVEEDORES",
             {{"IDPROVEEDORES", 1}, {"NOMBRE", "Proveedor Uno"_t}, {"GRUPOEMPRESAS", 1}});
    // Supplier RMA number 3 in the same series, so supplier numbering proposes 4 regardless of the
    // customer numbers.
    insertar("CABECERARMAPROVEEDORES", {{"IDCABRMA", 1},
                                        {"EMPRESA", 1},
                                        {"SERIE", 1},
                                        {"NUMERO", 3},
                                        {"FECHAALTA", QDate(2024, 3, 1)},
                                        {"PROVEEDOR", 1}});

    // actualizar 0 only proposes a number; 1 reserves it and writes it into the series' counter.
    struct Paso
    {
        const char *caso;
        bool cliente; // customer or supplier RMA numbering
        int empresa, serie, actualizar;
        std::optional<int> numero;   // nullopt: NULL
        std::optional<int> contador; // the series' counter afterwards
    };
    // The steps share one database and run in order, so each sees earlier reservations. The number
    // is the larger of the counter and the highest stored number, plus one. First max(0, 6) + 1 =
    // 7; after reserving, counter 7 gives 8; series 5 gives 99 + 1 = 100; supplier series 1 gives
    // max(0, 3) + 1 = 4.
    const Paso pasos[] = {
        {"propone el siguiente al mayor guardado", true, 1, 1, 0, 7, 0},
        {"proponer otra vez no avanza el contador", true, 1, 1, 0, 7, 0},
        {"reservar devuelve el número y avanza el contador", true, 1, 1, 1, 7, 7},
        {"dos reservas seguidas dan números distintos", true, 1, 1, 1, 8, 8},
        {"un contador por delante de lo guardado manda", true, 1, 5, 1, 100, 100},
        {"serie sin contador: NULL", true, 1, 2, 1, std::nullopt, std::nullopt},
        {"serie de otra empresa: NULL y su contador intacto", true, 1, 4, 1, std::nullopt, 0},
        {"serie inexistente: NULL", true, 1, 999, 0, std::nullopt, std::nullopt},
        {"proveedor: el suyo, independiente del de clientes", false, 1, 1, 0, 4, 0},
        {"proveedor: primera reserva de la serie de la otra empresa", false, 2, 4, 1, 1, 1},
        {"proveedor: tras reservar 1 propone 2", false, 2, 4, 0, 2, 1},
        {"proveedor: serie sin contador: NULL", false, 1, 2, 1, std::nullopt, std::nullopt},
    };
    for (const Paso &p : pasos) {
        // Labels every failure with the step's text, since all steps run inside one test.
        SCOPED_TRACE(p.caso);
        // Both procedures take the same three inputs. Only the procedure name, the output name and
        // the counter column differ by kind.
        const QString procedimiento =
            p.cliente ? "PROBTENERNUMERORMACLIENTE"_t : "PROBTENERNUMERORMAPROVEEDOR"_t;
        const QString salida = p.cliente ? "PARNUMERORMACLIENTE"_t : "PARNUMERORMAPROVEEDOR"_t;
        const QVariant n = llamar(procedimiento, {{"PAREMPRESA"_t, p.empresa},
                                                  {"PARSERIEDOCUMENTO"_t, p.serie},
                                                  {"PARACTUALIZAR"_t, p.actualizar}})
                               .value(salida);
        if (p.numero)
            EXPECT_EQ(n, QVariant(*p.numero));
        else
            EXPECT_TRUE(n.isNull()) << n.toString().toStdString();
        // The counter is read after every step, so a proposal that moved it, or a step that
        // touched another series' counter, would show.
        const QVariant contador =
            valor(QStringLiteral("SELECT %1 FROM SERIESDOCUMENTOS WHERE IDSERIESDOCUMENTOS = :S")
                      .arg(p.cliente ? "RMACLIENTE"_t : "RMAPROVEEDOR"_t),
                  {{"S"_t, p.serie}});
        // nullopt expects the column to be still NULL: reserving in a series without a counter
        // never creates one.
        if (p.contador)
            EXPECT_EQ(contador.toInt(), *p.contador);
        else
            EXPECT_TRUE(contador.isNull());
    }
    // The supplier numbering never moved the customer counter of the same series.
    EXPECT_EQ(
        valor("SELECT RMACLIENTE FROM SERIESDOCUMENTOS WHERE IDSERIESDOCUMENTOS = 1"_t).toInt(), 8);
}

// ---------------------------------------------------------------------------------------------
// Sales delivery notes (the credit notes of solved RMAs)
// ---------------------------------------------------------------------------------------------

class AlbaranesVenta : public ProcedimientosSuite
{
protected:
    // Adds the credit series every sales delivery note case draws from.
    void SetUp() override
    {
        ProcedimientosSuite::SetUp();
        // Returning on skip keeps serie() from running without a database.
        if (IsSkipped()) return;
        // Only the ALBARANVENTA counter is set, at 41, so the first notes created here get 42, 43
        // and so on. The RMA counters stay NULL.
        serie(3, 1, "ABO"_t, QVariant(), QVariant(), 41); // credit series, last note 41
    }

    // The header as the credit routine fills it.
    int crearAlbaran(int cliente, double portes, double gastos, double ivaPortes,
                     double recargoPortes, double irpf, const QVariant &numero = QVariant())
    {
        // Returns the new note's id from PARIDALBARANVENTA. The number is left to the series
        // unless numero is given; an empty numero goes in as NULL.
        return llamar("PRINSERTARALBARANVENTA"_t,
                      {{"PARCLIENTE"_t, cliente},
                       {"PARNOMBRECLIENTE"_t, "Cliente Dos"_t},
                       {"PARNIFCLIENTE"_t, "12345678Z"_t},
                       {"PARREFERENCIAALBARAN"_t, "REF - RMA-5"_t},
                       {"PARCAMBIODIVISA"_t, 1.0},
                       {"PARPORTES"_t, portes},
                       {"PARGASTOS"_t, gastos},
                       {"PARPORCENTAJEIVAPORTESGASTOS"_t, ivaPortes},
                       {"PARPORCENTAJERECPORTESGASTOS"_t, recargoPortes},
                       {"PARPORCENTAJERETENCIONIRPF"_t, irpf},
                       {"PARAPLICARIVASN"_t, 1},
                       {"PARAPLICARRECARGOSN"_t, 1},
                       {"PARUSUARIOALTA"_t, 1},
                       {"PAREMPRESA"_t, 1},
                       {"PARESTADO"_t, "C"_t},
                       {"PARMONEDAEMPRESA"_t, 1},
                       {"PARDIVISA"_t, 1},
                       {"PARALMACEN"_t, 1},
                       {"PARSERIEDOCUMENTO"_t, 3},
                       {"PARNUMERO"_t, numero}})
            .value("PARIDALBARANVENTA"_t)
            .toInt();
    }

    // A credit line: negative quantity, VAT 21 % and surcharge 5.2 % already computed.
    QVariant crearLinea(const QVariant &albaran, int articulo, double cantidad, double precio,
                        const QVariant &movimiento = QVariant())
    {
        // VAT and surcharge amounts are rounded to cents from the base. -2 × 10 = -20 gives
        // round(-420) / 100 = -4.20 and round(-104) / 100 = -1.04; std::round takes halves away
        // from zero.
        const double base = cantidad * precio;
        // Line number 0 leaves numbering to the procedure. The returned id is NULL when the note
        // does not exist.
        return llamar("PRINSERTARLINEAALBARANVENTA"_t,
                      {{"PARNUMEROLINEA"_t, 0},
                       {"PARNOMBREARTICULO"_t, "Artículo"_t},
                       {"PARCANTIDADSTOCK1"_t, cantidad},
                       {"PARCANTIDADSTOCK2"_t, 0.0},
                       {"PARPRECIO"_t, precio},
                       {"PARPORCENTAJEIVA"_t, 21.0},
                       {"PARPORCENTAJERECARGO"_t, 5.2},
                       {"PARIMPORTEIVA"_t, std::round(base * 21.0) / 100.0},
                       {"PARIMPORTERECARGO"_t, std::round(base * 5.2) / 100.0},
                       {"PARIMPORTEBRUTO"_t, base},
                       {"PARBASEIMPONIBLE"_t, base},
                       {"PARIMPORTELINEA"_t, base},
                       {"PARESTADO"_t, "P"_t},
                       {"PARMOVIMIENTOALMACEN"_t, movimiento},
                       {"PARALBARANVENTA"_t, albaran},
                       {"PARARTICULO"_t, articulo},
                       {"PARALMACEN"_t, 1},
                       {"PARTIPODIMENSIONARTICULO"_t, "A"_t},
                       {"INSERTAR_ARTICULO_ASOCIADO"_t, 1}})
            .value("PARIDLINEAALBARANVENTA"_t);
    }
};

// Notes draw their numbers from series 3 unless one is given. Lines given number 0 are numbered
// one after another within their note.
TEST_F(AlbaranesVenta, NumeradoEnSuSerieYLineasSeguidas)
{
    // a and b take 42 and 43 from the counter.
    const int a = crearAlbaran(2, 0, 0, 0, 0, 0);
    const int b = crearAlbaran(2, 0, 0, 0, 0, 0);
    const int c = crearAlbaran(2, 0, 0, 0, 0, 0, 500); // a number given is kept as it is
    const QString numeros = "SELECT NUMERO FROM ALBARANESVENTA WHERE IDALBARANESVENTA = :ID"_t;
    EXPECT_EQ(valor(numeros, {{"ID"_t, a}}).toInt(), 42);
    EXPECT_EQ(valor(numeros, {{"ID"_t, b}}).toInt(), 43);
    EXPECT_EQ(valor(numeros, {{"ID"_t, c}}).toInt(), 500);
    // The counter stops at 43: the note given number 500 did not move it.
    EXPECT_EQ(
        valor("SELECT ALBARANVENTA FROM SERIESDOCUMENTOS WHERE IDSERIESDOCUMENTOS = 3"_t).toInt(),
        43);
    EXPECT_EQ(
        valor("SELECT CLIENTE || '|' || NIFCLIENTE || '|' || REFERENCIAALBARAN FROM ALBARANESVENTA "
              "WHERE IDALBARANESVENTA = :ID"_t,
              {{"ID"_t, a}})
            .toString(),
        "2|12345678Z|REF - RMA-5"_t);

    // Both lines were passed number 0 and come back numbered 1 and 2.
    EXPECT_TRUE(crearLinea(a, 1, -2, 10).toInt() > 0);
    EXPECT_TRUE(crearLinea(a, 2, -1, 10).toInt() > 0);
    EXPECT_EQ(
        valor("SELECT LIST(NUMEROLINEA, ',') FROM (SELECT NUMEROLINEA FROM LINEASALBARANVENTA "
              "WHERE ALBARANVENTA = :ID ORDER BY NUMEROLINEA)"_t,
              {{"ID"_t, a}})
            .toString(),
        "1,2"_t);
    // A note that does not exist gets no line and gives NULL back.
    EXPECT_TRUE(crearLinea(-1, 1, -1, 1).isNull());
    // The refused line leaves no row behind.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM LINEASALBARANVENTA WHERE ALBARANVENTA = -1"_t).toInt(),
              0);
}

// Each case builds a note with the same two credit lines but different carriage, expenses and
// retention, then checks the header totals the calculation writes.
TEST_F(AlbaranesVenta, LosTotalesSonLosDeSusLineas)
{
    // Two credit lines, -2 x 10 and -1 x 10: base -30, VAT -6.30, surcharge -1.56.
    struct Caso
    {
        const char *caso;
        double portes, gastos, ivaPortes, recargoPortes, irpf;
        double base, iva, recargo, retencion, total;
    };
    // Carriage and expenses add to the base and take the note's VAT and surcharge: -30 + 5 + 5 =
    // -20, 21 % gives -4.20, 5.2 % gives -1.04, total -25.24. The retention comes from the base
    // and is subtracted: 15 % of -30 = -4.50, so -30 - 6.30 - 1.56 + 4.50 = -33.36.
    const Caso casos[] = {
        {"solo lineas", 0, 0, 21, 5.2, 0, -30, -6.30, -1.56, 0, -37.86},
        {"portes y gastos con su IVA y recargo", 5, 5, 21, 5.2, 0, -20, -4.20, -1.04, 0, -25.24},
        {"retencion sobre la base", 0, 0, 21, 5.2, 15, -30, -6.30, -1.56, -4.50, -33.36},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.caso);
        // A new note per case keeps the cases' lines apart. Each note also takes the next number
        // from series 3.
        const int id = crearAlbaran(2, c.portes, c.gastos, c.ivaPortes, c.recargoPortes, c.irpf);
        crearLinea(id, 1, -2, 10);
        crearLinea(id, 2, -1, 10);
        // The header totals are only recomputed by this call, so it has to follow the last line
        // insertion.
        llamar("PRCALCULOALBARANLINEASVENTA"_t, {{"PARALBARANVENTA"_t, id}});
        const auto f =
            fila("SELECT A.IMPORTEBRUTO, A.BASEIMPONIBLE, A.IMPORTEIVA, A.IMPORTERECARGO, "
                 "A.IMPORTERETENCIONIRPF, A.IMPORTEALBARAN, "
                 "(SELECT SUM(L.IMPORTEBRUTO) FROM LINEASALBARANVENTA L WHERE L.ALBARANVENTA = "
                 "A.IDALBARANESVENTA) "
                 "FROM ALBARANESVENTA A WHERE A.IDALBARANESVENTA = :ID"_t,
                 {{"ID"_t, id}});
        // Six header totals, plus the lines' summed gross from the subquery.
        ASSERT_EQ(f.size(), 7);
        EXPECT_NEAR(f[0].toDouble(), f[6].toDouble(), 1e-9); // gross = the lines' gross
        EXPECT_NEAR(f[1].toDouble(), c.base, 1e-9);
        EXPECT_NEAR(f[2].toDouble(), c.iva, 1e-9);
        EXPECT_NEAR(f[3].toDouble(), c.recargo, 1e-9);
        EXPECT_NEAR(f[4].toDouble(), c.retencion, 1e-9);
        EXPECT_NEAR(f[5].toDouble(), c.total, 1e-9);
    }
    // A note without lines has zero totals, not NULL ones.
    const int vacio = crearAlbaran(2, 0, 0, 21, 0, 0);
    llamar("PRCALCULOALBARANLINEASVENTA"_t, {{"PARALBARANVENTA"_t, vacio}});
    // Compared with QVariant(0.0) so that a NULL total fails.
    EXPECT_EQ(valor("SELECT IMPORTEALBARAN FROM ALBARANESVENTA WHERE IDALBARANESVENTA = :ID"_t,
                    {{"ID"_t, vacio}}),
              QVariant(0.0));
}

TEST_F(AlbaranesVenta, ClienteInexistenteRechazadoPorSuRestriccion)
{
    // The credit routine recognises this refusal by the constraint's name.
    try {
        // No customer 999 exists, so the header insert breaks the customer foreign key.
        crearAlbaran(999, 0, 0, 0, 0, 0);
        FAIL() << "se esperaba el rechazo de la clave ajena";
    } catch (const ErrorBaseDatos &e) {
        EXPECT_EQ(e.tipo(), TipoErrorBaseDatos::ClaveAjena);
        // tipo() only says a foreign key was broken; the constraint's name is found only in the
        // text.
        EXPECT_TRUE(e.texto().contains("FKALBARANESVENTA7"_t)) << e.texto().toStdString();
    }
    // The refused insert leaves no header behind.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ALBARANESVENTA"_t).toInt(), 0);
}

// PR_INSERTAR_NUMEROSERIE_TPV records serial texts on a note line and ties the known units to it:
// as a return on a credit line and as a sale on a sale line.
TEST_F(AlbaranesVenta, NumeroDeSerieLigadoALaLineaSinCambiarSuEstado)
{
    insertar("NUMEROSSERIE", {{"IDNUMEROSSERIE", 1},
                              {"NUMEROSERIE", "SN-001"_t},
                              {"ARTICULO", 1},
                              {"ALMACEN", 1},
                              {"DISPONIBLE", 0},
                              {"ESTADO", "RMA"_t},
                              {"LINEARMACLIENTES", 1}});
    insertar("NUMEROSSERIE", {{"IDNUMEROSSERIE", 2},
                              {"NUMEROSERIE", "SN-777"_t},
                              {"ARTICULO", 1},
                              {"ALMACEN", 1},
                              {"DISPONIBLE", 1}});
    const int id = crearAlbaran(2, 0, 0, 0, 0, 0);
    const int abono = crearLinea(id, 1, -1, 300).toInt();
    // A positive quantity with a stock movement is an ordinary sale line, the counterpart of the
    // negative credit line above.
    const int venta = crearLinea(id, 1, 1, 300, 500).toInt(); // records stock movement 500

    // All three texts go to the credit line: an existing code, an unknown code padded with spaces
    // and an empty text. Only SN-001 matches a unit.
    for (const char *texto : {"SN-001", " SN-XYZ ", ""})
        llamar("PR_INSERTAR_NUMEROSERIE_TPV"_t,
               {{"PARCODIGONUMEROSERIE"_t, QString::fromUtf8(texto)},
                {"PARLINEAALBARANVENTA"_t, abono}});
    llamar("PR_INSERTAR_NUMEROSERIE_TPV"_t,
           {{"PARCODIGONUMEROSERIE"_t, "SN-777"_t}, {"PARLINEAALBARANVENTA"_t, venta}});

    // The texts go to the line one per row (trimmed; an empty one adds nothing).
    EXPECT_EQ(
        valor("SELECT NUMEROSDESERIE FROM LINEASALBARANVENTA WHERE IDLINEASALBARANVENTA = :L"_t,
              {{"L"_t, abono}})
            .toString(),
        "SN-001\r\nSN-XYZ"_t);
    // A credit line ties its unit as a return and leaves the unit's state alone.
    auto unidad =
        fila("SELECT LINEADEVOLUCIONVENTA, LINEAALBARANVENTA, DISPONIBLE, ESTADO FROM NUMEROSSERIE "
             "WHERE IDNUMEROSSERIE = 1"_t);
    EXPECT_EQ(unidad[0].toInt(), abono);
    EXPECT_TRUE(unidad[1].isNull());
    EXPECT_EQ(unidad[2].toInt(), 0);
    EXPECT_EQ(unidad[3].toString(), "RMA"_t);
    // A sale line ties its unit to the line and to the line's movement.
    EXPECT_EQ(
        valor("SELECT LINEAALBARANVENTA FROM NUMEROSSERIE WHERE IDNUMEROSSERIE = 2"_t).toInt(),
        venta);
    // One serial movement row ties unit 2 to the line's movement 500.
    EXPECT_EQ(
        valor(
            "SELECT COUNT(*) FROM MOVIMIENTOSNUMEROSSERIE WHERE NUMEROSERIE = 2 AND MOVIMIENTOALMACEN = 500"_t)
            .toInt(),
        1);
}

// ---------------------------------------------------------------------------------------------
// Supplier RMAs made from customer RMA lines
// ---------------------------------------------------------------------------------------------

class RmaProveedor : public ProcedimientosSuite
{
protected:
    void SetUp() override
    {
        ProcedimientosSuite::SetUp();
        if (IsSkipped()) return;
        // Series 1 starts both RMA counters at 0; series 2 has none, for the zero-number case.
        serie(1, 1, "RMA"_t, 0, 0, QVariant());
        serie(2, 1, "SIN"_t, QVariant(), QVariant(), QVariant());
        // The address is longer than 35 characters, so the header check can see it cut after
        // "Mercedes, n".
        insertar("PROVEEDORES",
                 {{"IDPROVEEDORES", 1},
                  {"CODIGO", "P0001"_t},
                  {"NOMBRE", "Proveedor Uno"_t},
                  {"DIRECCION", "Poligono Industrial Las Mercedes, nave 14, puerta 2"_t},
                  {"LOCALIDAD", "Getafe"_t},
                  {"TELEFONO1", "916666666"_t},
                  {"EMAIL1", "rma@proveedor.example"_t},
                  {"GRUPOEMPRESAS", 1}});
        // The principal contact supplies the header's contact name, and its EXTENSION becomes
        // TELFCONTACTO. The supplier's EMAIL1 becomes the contact email.
        insertar("PERSONASCONTACTO", {{"IDPERSONASCONTACTO", 1},
                                      {"NOMBRE", "Luis"_t},
                                      {"CARGO", "Postventa"_t},
                                      {"EXTENSION", "201"_t},
                                      {"PROVEEDOR", 1},
                                      {"PRINCIPAL", 1},
                                      {"GRUPOEMPRESAS", 1}});
        stock(1, 1, 10, QVariant()); // a NULL counter counts as 0
        stock(2, 1, 3, 0.0);
        insertar("NUMEROSSERIE", {{"IDNUMEROSSERIE", 1},
                                  {"NUMEROSERIE", "SN-001"_t},
                                  {"ARTICULO", 1},
                                  {"ALMACEN", 1},
                                  {"DISPONIBLE", 0},
                                  {"ESTADO", "RMA"_t},
                                  {"LINEARMACLIENTES", 1}});
        // Customer RMA 1 has the code RMA-5, which becomes the supplier RMA's REFERENCIA.
        rmaCliente(1, 5, "RMA-5"_t, QVariant(), 0, "08005"_t, "Barcelona"_t);
        // Line 1: the received television with its serial; line 2: two cables declared, none
        // received.
        insertar("LINEASRMACLIENTES", {{"IDLINRMA", 1},
                                       {"CABRMA", 1},
                                       {"LINEA", 1},
                                       {"ARTICULOENTRADA", 1},
                                       {"NOMBREARTICULO", "Televisor 42"_t},
                                       {"NUMSERIEENTRADA", 1},
                                       {"CANTIDADSALIDA1", 1.0},
                                       {"CANTIDADENTRADA1", 1.0},
                                       {"ALMACENENTRADA", 1},
                                       {"DETALLEAVERIA", "No enciende"_t},
                                       {"GARANTIA", 1},
                                       {"ESTADOARTICULO", "P"_t}});
        insertar("LINEASRMACLIENTES", {{"IDLINRMA", 2},
                                       {"CABRMA", 1},
                                       {"LINEA", 2},
                                       {"ARTICULOENTRADA", 2},
                                       {"NOMBREARTICULO", "Cable HDMI"_t},
                                       {"CANTIDADSALIDA1", 2.0},
                                       {"ALMACENENTRADA", 1},
                                       {"ESTADOARTICULO", "P"_t}});
    }

    // Always from customer RMA 1, with purchase note 100 and sales note 200. Returns the
    // procedure's outputs, among them IDCABECERARMAPROVEEDOR and NUMERORMA.
    QVariantHash crearRma(int lineaCliente, int serie)
    {
        return llamar("PRINSERTARRMAPROVEEDOR"_t, {{"PARIDCABRMACLIENTES"_t, 1},
                                                   {"PARIDLINRMACLIENTES"_t, lineaCliente},
                                                   {"PARPROVEEDOR"_t, 1},
                                                   {"PARNUMALBCOMPRA"_t, 100},
                                                   {"PARNUMALBVENTA"_t, 200},
                                                   {"PARSERIE"_t, serie}});
    }
    // Appends a customer line to an existing supplier header, always in series 1. Its outputs
    // repeat the header's id and number.
    QVariantHash anadirLinea(int cabecera, int lineaCliente)
    {
        return llamar("PRINSERTARLINEARMAPROVEEDOR"_t, {{"PARIDCABRMACLIENTES"_t, 1},
                                                        {"PARIDCABRMAPROVEEDORES"_t, cabecera},
                                                        {"PARIDLINRMA"_t, lineaCliente},
                                                        {"PARPROVEEDOR"_t, 1},
                                                        {"PARSERIE"_t, 1}});
    }
};

TEST_F(RmaProveedor, CrearDesdeUnaLineaDeClienteYAnadirOtraEnlazada)
{
    const QVariantHash r = crearRma(1, 1);
    const int cabecera = r.value("IDCABECERARMAPROVEEDOR"_t).toInt();
    ASSERT_GT(cabecera, 0);
    // This is the first supplier reservation in series 1: nothing is stored and the counter is 0,
    // so the number is 1 and the counter moves to 1.
    EXPECT_EQ(r.value("NUMERORMA"_t).toInt(), 1);
    EXPECT_EQ(
        valor("SELECT RMAPROVEEDOR FROM SERIESDOCUMENTOS WHERE IDSERIESDOCUMENTOS = 1"_t).toInt(),
        1);

    // Header: the supplier's data (address cut to its 35 characters), principal contact, the
    // customer RMA's code as reference, its warehouse, open.
    EXPECT_EQ(
        valor("SELECT NOMBRE || '|' || DIRECCION || '|' || REFERENCIA || '|' || ESTADO || '|' || "
              "ALMACEN "
              "|| '|' || NOMBRECONTACTO || '|' || TELFCONTACTO || '|' || EMAILCONTACTO || '|' || "
              "NUMERO "
              "FROM CABECERARMAPROVEEDORES WHERE IDCABRMA = :C"_t,
              {{"C"_t, cabecera}})
            .toString(),
        "Proveedor Uno|Poligono Industrial Las Mercedes, n|RMA-5|P|1|Luis|201|rma@proveedor.example|1"_t);

    // Line 1 carries the customer line's article, serial, quantity, fault, customer and documents.
    EXPECT_EQ(
        valor("SELECT ARTICULOSALIDA || '|' || NUMSERIESALIDA || '|' || CAST(CANTIDADSALIDA1 AS "
              "INTEGER) "
              "|| '|' || ALMACENSALIDA || '|' || NUMALBCOMPRA || '|' || NUMALBVENTA || '|' || "
              "IDLINRMACLI "
              "|| '|' || CLIENTEDEVOLUCION || '|' || PROVEEDORCOMPRA || '|' || SOLUCIONADO || '|' "
              "|| TIPOREPARACION || '|' || GARANTIA || '|' || DETALLEAVERIA "
              "FROM LINEASRMAPROVEEDORES WHERE CABRMA = :C AND LINEA = 1"_t,
              {{"C"_t, cabecera}})
            .toString(),
        "1|1|1|1|100|200|1|2|1|0|P|1|No enciende"_t);
    // Creating does not link the customer line: its caller does.
    EXPECT_TRUE(valor("SELECT LINEARMAPRO FROM LINEASRMACLIENTES WHERE IDLINRMA = 1"_t).isNull());
    // ENVIORMA of article 1 started NULL and now holds the one unit sent.
    EXPECT_EQ(
        valor(
            "SELECT ENVIORMA FROM ARTICULOSALMACEN WHERE ARTICULOCARACTERISTICA = 1 AND ALMACEN = 1"_t),
        QVariant(1.0));

    // Appending the second customer line links it both ways; the declared quantity is sent
    // when nothing was received.
    const QVariantHash a = anadirLinea(cabecera, 2);
    // Appending returns the existing header's id and number unchanged.
    EXPECT_EQ(a.value("IDCABECERARMAPROVEEDOR"_t).toInt(), cabecera);
    EXPECT_EQ(a.value("NUMERORMA"_t).toInt(), 1);
    const auto linea2 =
        fila("SELECT IDLINRMA, ARTICULOSALIDA, CANTIDADSALIDA1, IDLINRMACLI, NUMSERIESALIDA "
             "FROM LINEASRMAPROVEEDORES WHERE CABRMA = :C AND LINEA = 2"_t,
             {{"C"_t, cabecera}});
    ASSERT_EQ(linea2.size(), 5);
    EXPECT_EQ(linea2[1].toInt(), 2);
    EXPECT_EQ(linea2[2].toDouble(), 2.0);
    EXPECT_EQ(linea2[3].toInt(), 2);
    EXPECT_TRUE(linea2[4].isNull());
    const auto enlace =
        fila("SELECT LINEARMAPRO, IDCABRMAPRO FROM LINEASRMACLIENTES WHERE IDLINRMA = 2"_t);
    EXPECT_EQ(enlace[0].toInt(), linea2[0].toInt());
    EXPECT_EQ(enlace[1].toInt(), cabecera);
    // Article 2's counter started at 0 and now holds the two cables sent.
    EXPECT_EQ(
        valor(
            "SELECT ENVIORMA FROM ARTICULOSALMACEN WHERE ARTICULOCARACTERISTICA = 2 AND ALMACEN = 1"_t),
        QVariant(2.0));
}

TEST_F(RmaProveedor, SerieSinContadorDaCeroYLineaInexistenteDaError)
{
    // Series 2 has no counters. Here the number stored and returned is 0, where the numbering
    // procedures give NULL.
    const QVariantHash r = crearRma(1, 2);
    EXPECT_EQ(r.value("NUMERORMA"_t), QVariant(0));
    EXPECT_EQ(valor("SELECT NUMERO FROM CABECERARMAPROVEEDORES WHERE IDCABRMA = :C"_t,
                    {{"C"_t, r.value("IDCABECERARMAPROVEEDOR"_t)}})
                  .toInt(),
              0);

    // Counted before the failing call so that the final check proves no line was added.
    const int lineas = valor("SELECT COUNT(*) FROM LINEASRMAPROVEEDORES"_t).toInt();
    try {
        anadirLinea(r.value("IDCABECERARMAPROVEEDOR"_t).toInt(), 999);
        FAIL() << "se esperaba el error de documento inexistente";
    } catch (const ErrorBaseDatos &e) {
        EXPECT_TRUE(e.texto().contains("999"_t)) << e.texto().toStdString();
    }
    EXPECT_EQ(valor("SELECT COUNT(*) FROM LINEASRMAPROVEEDORES"_t).toInt(), lineas);
}

// ---------------------------------------------------------------------------------------------
// Internal customer RMA (the company's own article sent to repair)
// ---------------------------------------------------------------------------------------------

TEST_F(ProcedimientosSuite, RmaInternoCreaLoQueLeenElAbonoYLaSolucionGlobal)
{
    // Counter 99 makes the number 100 and the code "INT-100": the series code, a dash and the
    // number.
    serie(5, 1, "INT"_t, 99, QVariant(), QVariant());
    stock(1, 1, 10, 0.0);
    // Warehouse 1 holds 10 units of article 1 and warehouse 2 holds 5, none under repair, so the
    // moves show in both.
    stock(1, 2, 5, 0.0);
    insertar("NUMEROSSERIE", {{"IDNUMEROSSERIE", 3},
                              {"NUMEROSERIE", "SN-500"_t},
                              {"ARTICULO", 1},
                              {"ALMACEN", 1},
                              {"DISPONIBLE", 1}});
    // Company customer 1, series 5 (last 99), entry warehouse 2, exit warehouse 1, serial 3 of
    // article 1, quantity 0 (counts as 1): the arguments the credit and global-solution code pass.
    const QVariantHash comunes = {
        {"PARCLIENTE"_t, 1},
        {"PAREMPRESA"_t, 1},
        {"PARSERIE"_t, 5},
        {"PARFECHALIMITE"_t, QDate(2024, 4, 15)},
        {"PARUSUALTA"_t, "ANA 1/4/24"_t},
        {"PARALMACENENTRADA"_t, 2},
        {"PARALMACENSALIDA"_t, 1},
        {"PARDIVISA"_t, 1},
        {"PARMONEDAEMPRESA"_t, 1},
        {"PARNUMEROSERIE"_t, 3},
        {"PARDETALLEAVERIA"_t, "Motivo del envío"_t},
        {"PARGARANTIA"_t, 1},
        {"PARFABRICANTE"_t, 1},
        {"PARARTICULO"_t, 1},
        {"PARCANTIDAD"_t, 0.0},
    };
    // The same hash feeds both the header and the line procedure, so each must declare every one
    // of these inputs or llamar records a failure.
    const QVariantHash cab = llamar("PRINSERTARCABECERARMACLIENTE"_t, comunes);
    const int idCab = cab.value("IDCABECERARMACLIENTE"_t).toInt();
    ASSERT_GT(idCab, 0);
    EXPECT_EQ(cab.value("NUMERORMA"_t).toInt(), 100);
    EXPECT_EQ(cab.value("AUXRMAASIGNADO"_t).toString(), "INT-100"_t);
    // NOMBRE and NIF come from customer 1 and ALMACEN is the entry warehouse 2. USUALTA is stored
    // as passed, REFERENCIA is a fixed text, and the RMA is neither solved nor fixed-carriage.
    EXPECT_EQ(
        valor("SELECT RMAASIGNADO || '|' || CLIENTE || '|' || NOMBRE || '|' || NIF || '|' || "
              "ALMACEN || '|' "
              "|| ESTADO || '|' || USUALTA || '|' || REFERENCIA || '|' || SOLUCIONADO || '|' || "
              "PORTES_FIJOS "
              "FROM CABECERARMACLIENTES WHERE IDCABRMA = :C"_t,
              {{"C"_t, idCab}})
            .toString(),
        "INT-100|1|Empresa Uno (cliente)|B12345674|2|P|ANA 1/4/24|Artículo de la Empresa|0|0"_t);

    // The line call gets every header input plus the header's id and code; the code reappears in
    // the movement descriptions below.
    QVariantHash linea = comunes;
    linea.insert("IDCABECERARMACLIENTE"_t, idCab);
    linea.insert("PARRMAASIGNADO"_t, cab.value("AUXRMAASIGNADO"_t));
    llamar("PRGENERARLINEARMACLIENTE"_t, linea);
    const auto l = fila(
        "SELECT IDLINRMA, MOVSALIDA, MOVENTRADA, ARTICULOENTRADA, NUMSERIEENTRADA, "
        "CANTIDADENTRADA1, "
        "PENDIENTERECEPCION, ESTADOARTICULO, SOLUCIONADO, ALMACENENTRADA, ALMACENSALIDA, GARANTIA, "
        "DETALLEAVERIA, FECHARECEPCION FROM LINEASRMACLIENTES WHERE CABRMA = :C AND LINEA = 1"_t,
        {{"C"_t, idCab}});
    ASSERT_EQ(l.size(), 14);
    const int idLinea = l[0].toInt();
    EXPECT_EQ(l[3].toInt(), 1);
    EXPECT_EQ(l[4].toInt(), 3);
    // Quantity 0 was stored as 1, and the unit counts as received with a reception date set.
    EXPECT_EQ(l[5].toDouble(), 1.0);
    EXPECT_EQ(l[6].toInt(), 1); // received
    EXPECT_EQ(l[7].toString(), "P"_t);
    EXPECT_EQ(l[8].toInt(), 0);
    EXPECT_EQ(l[9].toInt(), 2);
    EXPECT_EQ(l[10].toInt(), 1);
    EXPECT_EQ(l[11].toInt(), 1);
    EXPECT_EQ(l[12].toString(), "Motivo del envío"_t);
    EXPECT_FALSE(l[13].isNull());

    // The unit leaves the exit warehouse (SRC) and enters the repair stock of the entry one (ERR).
    const QString movimiento =
        "SELECT T.CODIGO || '|' || M.ALMACEN || '|' || CAST(M.CANTIDADSTOCK1 AS INTEGER) || '|' "
        "|| M.DESCRIPCIONMOVIMIENTO FROM MOVIMIENTOSALMACEN M JOIN TIPOSMOVIMIENTOSALMACEN T "
        "ON T.IDTIPOSMOVIMIENTOSALMACEN = M.TIPOMOVIMIENTO WHERE M.IDMOVIMIENTOSALMACEN = :M"_t;
    EXPECT_EQ(valor(movimiento, {{"M"_t, l[1]}}).toString(),
              "SRC|1|1|Salida de Stock RMA Nº INT-100"_t);
    EXPECT_EQ(valor(movimiento, {{"M"_t, l[2]}}).toString(),
              "ERR|2|1|Entrada en Reparación RMA Nº INT-100"_t);
    const QString existencias =
        "SELECT CAST(STOCKACTUAL1 AS INTEGER) || '|' || CAST(REPARACION AS INTEGER) "
        "FROM ARTICULOSALMACEN WHERE ARTICULOCARACTERISTICA = 1 AND ALMACEN = :A"_t;
    // Warehouse 1 drops from 10 to 9; warehouse 2 keeps its 5 in stock and gains 1 under repair.
    EXPECT_EQ(valor(existencias, {{"A"_t, 1}}).toString(), "9|0"_t);
    EXPECT_EQ(valor(existencias, {{"A"_t, 2}}).toString(), "5|1"_t);
    // The unit becomes unavailable, takes state REP, is tied to the new line and is moved to
    // warehouse 2.
    EXPECT_EQ(
        valor("SELECT DISPONIBLE || '|' || ESTADO || '|' || LINEARMACLIENTES || '|' || ALMACEN "
              "FROM NUMEROSSERIE WHERE IDNUMEROSSERIE = 3"_t)
            .toString(),
        QStringLiteral("0|REP|%1|2").arg(idLinea));
    // One serial movement for each of the two stock movements.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MOVIMIENTOSNUMEROSSERIE WHERE NUMEROSERIE = 3 "
                    "AND MOVIMIENTOALMACEN IN (:S, :E)"_t,
                    {{"S"_t, l[1]}, {"E"_t, l[2]}})
                  .toInt(),
              2);

    // Deleting the line undoes all of it (the suite's delete triggers), accessories included.
    insertar("LINRMAACCESORIOS",
             {{"IDLINRMA", idLinea}, {"IDACCESORIO", 1}, {"OBSERVACIONES", "Mando"_t}});
    // The accessory row was added first, so the delete also shows that accessories are removed.
    Sentencia::ejecutarUna(bd->transaccion(), "DELETE FROM LINEASRMACLIENTES WHERE IDLINRMA = :L"_t,
                           {{"L"_t, idLinea}});
    // Both warehouses are back to their starting figures, and no movement of either kind remains.
    EXPECT_EQ(valor(existencias, {{"A"_t, 1}}).toString(), "10|0"_t);
    EXPECT_EQ(valor(existencias, {{"A"_t, 2}}).toString(), "5|0"_t);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MOVIMIENTOSALMACEN"_t).toInt(), 0);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MOVIMIENTOSNUMEROSSERIE"_t).toInt(), 0);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM LINRMAACCESORIOS"_t).toInt(), 0);
    // The unit is available again, with state and line link NULL rather than their earlier values.
    // COALESCE keeps the NULLs visible, since concatenating a NULL would make the whole text NULL.
    EXPECT_EQ(valor("SELECT DISPONIBLE || '|' || COALESCE(ESTADO, 'NULL') || '|' "
                    "|| COALESCE(CAST(LINEARMACLIENTES AS VARCHAR(12)), 'NULL') FROM NUMEROSSERIE "
                    "WHERE IDNUMEROSSERIE = 3"_t)
                  .toString(),
              "1|NULL|NULL"_t);

    // A line for a header that does not exist is refused.
    linea.insert("IDCABECERARMACLIENTE"_t, -5);
    EXPECT_THROW(llamar("PRGENERARLINEARMACLIENTE"_t, linea), ErrorBaseDatos);
}

// ---------------------------------------------------------------------------------------------
// Carriage charge of a customer RMA
// ---------------------------------------------------------------------------------------------

TEST_F(ProcedimientosSuite, PortesDeUnRmaSegunAgenciaDestinoYKilos)
{
    serie(1, 1, "RMA"_t, 0, 0, QVariant());
    // Agency 1 charges 2.5 per kilo in 1 kg steps, with 10 % reexpedition on national shipments.
    // With KGSUPERADOS 2, a 1 kg shipment is charged as 2 kg, as the second case expects.
    insertar("AGENCIASTRANSPORTE", {{"IDAGENCIASTRANSPORTE", 1},
                                    {"CODIGO", "AG1"_t},
                                    {"NOMBRE", "Agencia Uno"_t},
                                    {"GRUPOEMPRESAS", 1},
                                    {"PRECIOKGR", 2.5},
                                    {"INTERVALOKG", 1},
                                    {"KGSUPERADOS", 2},
                                    {"PORCENTAJEINCREMENTOPORTES", 10.0}});
    // Agency 2 has no price per kilo, so asking for it gives no charge and NOTRABAJA 1.
    insertar("AGENCIASTRANSPORTE", {{"IDAGENCIASTRANSPORTE", 2},
                                    {"CODIGO", "AG2"_t},
                                    {"NOMBRE", "Agencia sin tarifa"_t},
                                    {"GRUPOEMPRESAS", 1},
                                    {"INTERVALOKG", 1},
                                    {"KGSUPERADOS", 2},
                                    {"PORCENTAJEINCREMENTOPORTES", 0.0}});
    // Agency 3 charges whole 5 kg steps at 1.0, so 6 kg is charged as 10 kg, giving 10.
    insertar("AGENCIASTRANSPORTE", {{"IDAGENCIASTRANSPORTE", 3},
                                    {"CODIGO", "AG3"_t},
                                    {"NOMBRE", "Por tramos"_t},
                                    {"GRUPOEMPRESAS", 1},
                                    {"PRECIOKGR", 1.0},
                                    {"INTERVALOKG", 5},
                                    {"KGSUPERADOS", 0},
                                    {"PORCENTAJEINCREMENTOPORTES", 0.0}});
    // Address 7 of customer 2 ships to Valencia; RMA 4 is pointed at it below.
    insertar("DIRECCIONESENVIO", {{"IDDIRECCIONESENVIO", 7},
                                  {"CLIENTE", 2},
                                  {"CODIGOPOSTAL", "46001"_t},
                                  {"LOCALIDAD", "Valencia"_t}});
    rmaCliente(1, 5, "RMA-5"_t, 1, 0, "08005"_t, "Barcelona"_t);       // carrier 1, Barcelona
    rmaCliente(2, 6, "RMA-6"_t, 1, 1, "28010"_t, "Madrid"_t);          // fixed carriage
    rmaCliente(3, 7, "RMA-7"_t, QVariant(), 0, "28010"_t, "Madrid"_t); // no carrier
    rmaCliente(4, 8, "RMA-8"_t, 1, 0, "28010"_t, "Madrid"_t);          // ships to address 7
    rmaCliente(5, 9, "RMA-9"_t, 1, 0, QVariant(), "Madrid"_t);         // no postal code
    // rmaCliente has no argument for the shipping address, so RMA 4 gets one by update.
    Sentencia::ejecutarUna(
        bd->transaccion(),
        "UPDATE CABECERARMACLIENTES SET ID_DIRECCIONENVIO = 7 WHERE IDCABRMA = 4"_t);

    struct Caso
    {
        const char *caso;
        int agencia, almacen, rma;
        double kilos;
        double gastos, tarifa, reexpedicion;
        std::optional<int> agenciaSalida;
        int cambio, noTrabaja;
        const char *zona, *cp, *localidad; // nullptr: NULL
    };
    // Agency 0 means the RMA's own carrier. Case one: 3.4 kg in 1 kg steps is 4 × 2.5 = 10, and
    // Madrid to Barcelona is national, so 10 % reexpedition adds 1 for 11. The Valencia case gives
    // 2 × 2.5 = 5 plus 0.5. Fixed carriage reports a carrier change only when no agency is
    // requested; both such cases charge 5 × 2.5 = 12.5.
    const Caso casos[] = {
        {"otra provincia: kilos al intervalo y reexpedición", 0, 1, 1, 3.4, 11, 10, 1, 1, 0, 0,
         "Nacional", "08005", "Barcelona"},
        {"misma provincia: mínimo de kilos, sin reexpedición", 1, 3, 1, 1, 5, 5, 0, 1, 0, 0,
         "Provincial", "08005", "Barcelona"},
        {"tramos de cinco kilos", 3, 3, 1, 6, 10, 10, 0, 3, 0, 0, "Provincial", "08005",
         "Barcelona"},
        {"la dirección de envío manda sobre la del RMA", 0, 1, 4, 2, 5.5, 5, 0.5, 1, 0, 0,
         "Nacional", "46001", "Valencia"},
        {"sin código postal: sin zona y sin reexpedición", 0, 1, 5, 2, 5, 5, 0, 1, 0, 0, "Sin zona",
         nullptr, "Madrid"},
        {"sin kilos no trabaja", 0, 1, 1, 0, 0, 0, 0, 1, 0, 1, nullptr, "08005", "Barcelona"},
        {"agencia sin precio por kilo no trabaja", 2, 1, 1, 5, 0, 0, 0, 2, 0, 1, nullptr, "08005",
         "Barcelona"},
        {"RMA sin agencia y sin agencia pedida", 0, 1, 3, 5, 0, 0, 0, std::nullopt, 0, 1, nullptr,
         "28010", "Madrid"},
        {"portes fijos y recálculo automático: cambio de agencia", 0, 1, 2, 5, 12.5, 12.5, 0, 1, 1,
         0, "Provincial", "28010", "Madrid"},
        {"portes fijos con agencia pedida se calculan", 1, 1, 2, 5, 12.5, 12.5, 0, 1, 0, 0,
         "Provincial", "28010", "Madrid"},
    };
    // Maps nullptr to an empty QVariant so expected NULL outputs compare equal.
    auto textoONulo = [](const char *t) { return t ? QVariant(QString::fromUtf8(t)) : QVariant(); };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.caso);
        const QVariantHash r =
            llamar("PRCALCULOGASTOSTRANSPORTERMACLI"_t, {{"PARIDAGENCIA"_t, c.agencia},
                                                         {"PARIDALMACEN"_t, c.almacen},
                                                         {"PARIDRMACLIENTE"_t, c.rma},
                                                         {"PAREMPRESA"_t, 1},
                                                         {"PARKILOS"_t, c.kilos},
                                                         {"PARPALETS"_t, 0}});
        EXPECT_NEAR(r.value("PARGASTOSTRANSPORTE"_t).toDouble(), c.gastos, 1e-9);
        EXPECT_NEAR(r.value("PARPRECIOTARIFA"_t).toDouble(), c.tarifa, 1e-9);
        EXPECT_NEAR(r.value("PARPRECIOREEXPEDICION"_t).toDouble(), c.reexpedicion, 1e-9);
        // The output weight is the weight passed in, even when the charge used the 2 kg minimum.
        EXPECT_NEAR(r.value("PARPESOSALIDA"_t).toDouble(), c.kilos, 1e-9);
        if (c.agenciaSalida)
            EXPECT_EQ(r.value("PARAGENCIASALIDA"_t).toInt(), *c.agenciaSalida);
        else
            EXPECT_TRUE(r.value("PARAGENCIASALIDA"_t).isNull());
        EXPECT_EQ(r.value("PARCAMBIOAGENCIA"_t).toInt(), c.cambio);
        // NOTRABAJA is set for no weight, no price per kilo or no carrier. Those cases expect 0
        // charges and a NULL zone.
        EXPECT_EQ(r.value("PARNOTRABAJA"_t).toInt(), c.noTrabaja);
        EXPECT_EQ(r.value("PARNOMBREZONA"_t), textoONulo(c.zona));
        EXPECT_EQ(r.value("PARCPDESTINO"_t), textoONulo(c.cp));
        EXPECT_EQ(r.value("PARLOCALIDADDESTINO"_t), textoONulo(c.localidad));
    }
    // The procedure only computes: nothing of the RMAs changed.
    EXPECT_EQ(
        valor("SELECT COUNT(*) FROM CABECERARMACLIENTES WHERE COSTOPORTES IS NOT NULL"_t).toInt(),
        0);
}

} // namespace
