/*
 * Tests AsignacionLinea, which adds or modifies a customer RMA line: choosing the article,
 * confirming a serial (with or without the manufacturer's format check), working out the warranty,
 * linking to an earlier RMA and saving, with optional automatic reception and stock entry. The
 * pure helpers SumarMeses and ValidarNumeroSerie are checked without a database. The other tests
 * run on EntornoAsignacion, which seeds one serial-tracked article, one sold serial and a header,
 * and records notices instead of sending them. A dialog session is opened with Abrir, an article
 * is chosen, and then ConfirmarNumeroSerie and Grabar run; the tests read the line, serial, stock
 * and movement tables back to check each step.
 */
#include "EntornoRMAClientes.h"
#include "rma_clientes/AsignacionLinea.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace rma;
using namespace rma::pruebas;

namespace {

using A = AsignacionLinea;

// The customer RMA module with article 50 ("PANT") keeping serials under 24 months of
// warranty, one serial of it sold to customer 100 and a header of customer 100 on screen.
class EntornoAsignacion : public EntornoRMAClientes
{
public:
    // Article 50 is the one the constructor turns into a serial-tracked article with code "PANT".
    static constexpr int kArticulo = 50;
    // Serial id 900 is inserted by the constructor with the text kTextoSerie and sold to customer
    // 100.
    static constexpr int kSerie = 900;
    static inline const QString kTextoSerie = QStringLiteral("SN-PANT-0001");

    // The members, including asignacion, are built before this body runs, so the AsignacionLinea
    // object exists before the rows below are written.
    EntornoAsignacion()
    {
        // Turns on serial tracking and gives 24 months of sale warranty, which later tests use to
        // turn a sale date into a warranty end.
        ejecutar(QStringLiteral("UPDATE ARTICULOS SET NUMEROSSERIE = 1, MESESGARANTIAVENTA = 24 "
                                "WHERE IDARTICULOS = 50"));
        // The serial is available, belongs to customer 100 and has a sale warranty ending 100 days
        // from today, so by default a confirmed serial puts the line under warranty.
        ejecutar(
            QStringLiteral("INSERT INTO NUMEROSSERIE (IDNUMEROSSERIE, NUMEROSERIE, ARTICULO, "
                           "DISPONIBLE, IDCLIENTE, FECHAGARANTIAVENTA) VALUES (900, "
                           "'SN-PANT-0001', 50, 1, 100, :F)"),
            {{QStringLiteral("F"), QDateTime(QDate::currentDate().addDays(100), QTime(0, 0))}});
        // Ten units in warehouse 1; the reception tests expect 11 after a stock entry and 10
        // otherwise.
        ejecutar(QStringLiteral("INSERT INTO ARTICULOSALMACEN (ARTICULOCARACTERISTICA, ALMACEN, "
                                "STOCKACTUAL1) VALUES (50, 1, 10)"));
        // Notices are recorded in correos rather than sent, and reported as sent, so tests can
        // count them and check they follow the commit.
        rma().enlaces.enviarAvisoEmail = [this](const AvisoEnvio &a) {
            correos.append(a);
            return true;
        };
        // A fresh header; lines saved by the tests go to it unless a link moves them.
        cabeceraId = nuevaCabecera();
    }

    // The dialog opened to add a line, with article 50 chosen.
    void abrirConArticulo()
    {
        // Opening with true starts a new line; ModificacionConGarantiaPorFechaDeVenta opens with
        // false to edit the existing one.
        asignacion.Abrir(true);
        // The optional is dereferenced unchecked, so this relies on "PANT" being found.
        asignacion.ElegirArticulo(*asignacion.BuscarArticuloPorCodigo(QStringLiteral("PANT")), {});
    }

    // Returns the first column of the first row; if fila gives an empty vector, value(0) yields an
    // invalid QVariant, which turns into 0 or an empty value.
    QVariant valor(const QString &sql, const QVariantHash &p = {}) { return fila(sql, p).value(0); }
    int lineasGrabadas(int idCabecera)
    {
        return valor(QStringLiteral("SELECT COUNT(*) FROM LINEASRMACLIENTES WHERE CABRMA = :C"),
                     {{QStringLiteral("C"), idCabecera}})
            .toInt();
    }
    double stock()
    {
        return valor(QStringLiteral("SELECT STOCKACTUAL1 FROM ARTICULOSALMACEN WHERE "
                                    "ARTICULOCARACTERISTICA = 50 AND ALMACEN = 1"))
            .toDouble();
    }

    // Shares the environment's RMA module and context, so the dialog sees the same header, lines
    // and preferences the tests change.
    AsignacionLinea asignacion{rma(), modulos->contexto};
    int cabeceraId = 0;
    QVector<AvisoEnvio> correos;
};

using E = EntornoAsignacion;

// A serial of the manufacturer's format for article code "PANT" made on that day.
QString serieFabricante(const QString &prefijo, const QDate &fabricacion, const QString &resto)
{
    // For example "WCPANT" made on 15 May 2024 with "ABCDE" gives "WCPANT150524ABCDE", a
    // 17-character serial.
    return prefijo + fabricacion.toString(QStringLiteral("ddMMyy")) + resto;
}

} // namespace

// The cases pin down the month arithmetic: 15 January plus one month is 13 February, plus twelve
// is 13 January the next year, 31 December plus one is 31 January, zero months keeps the date, and
// the time of day is kept throughout.
TEST(AsignacionLinea, SumaDeMeses)
{
    const struct
    {
        QDateTime fecha;
        int meses;
        QDateTime esperada;
    } casos[] = {
        {QDateTime(QDate(2024, 1, 15), QTime(10, 30)), 1,
         QDateTime(QDate(2024, 2, 13), QTime(10, 30))},
        {QDateTime(QDate(2024, 1, 15), QTime(10, 30)), 12,
         QDateTime(QDate(2025, 1, 13), QTime(10, 30))},
        {QDateTime(QDate(2023, 12, 31), QTime(0, 0)), 1,
         QDateTime(QDate(2024, 1, 31), QTime(0, 0))},
        {QDateTime(QDate(2024, 1, 15), QTime(8, 0)), 0, QDateTime(QDate(2024, 1, 15), QTime(8, 0))},
    };
    // On failure the date and month count are printed so the failing case can be told apart.
    for (const auto &c : casos)
        EXPECT_EQ(A::SumarMeses(c.fecha, c.meses), c.esperada)
            << c.fecha.toString(Qt::ISODate).toStdString() << " + " << c.meses;
}

TEST(AsignacionLinea, FormatoDelFabricanteSinBaseDeDatos)
{
    // A fixed "now" keeps the warranty results independent of the day the test runs.
    const QDateTime ahora(QDate(2025, 6, 1), QTime(12, 0));
    // Result codes as the cases pair them: 0 accepted, 1 unknown first letter, 2 code not matching
    // the article, 3 bad manufacturing date, 4 bad length, 33 out of warranty.
    const struct
    {
        const char *serie;
        const char *codigo;
        int meses;
        int resultado;
    } casos[] = {
        {"", "PANT", 24, 0},
        {"WCPANT150524ABCDE", "PANT", 24, 0},
        {"WCPANT150524ABCDESDP103", "PANT", 24, 0},
        {"WCPANT150524ABCDESDP105", "PANT", 24, 0},
        {"WCPANT150524ABCDESDP104", "PANT", 24, 4},
        {"WCPANT150524ABCD", "PANT", 24, 4},
        {"WCPANT150524ABCDE", "TECL", 24, 2},
        {"WPANT150524ABCDEF", "PANT", 24, 0}, // "W": code in characters 2-5
        {"BXRAT150524ABCDEF", "RAT", 24, 0},  // "B": or in characters 3-5
        {"BXRAT150524ABCDEF", "RATO", 24, 2},
        {"XCPANT150524ABCDE", "PANT", 24, 1},
        {"WCPANT310224ABCDE", "PANT", 24, 3},
        {"WCPANT1505A4ABCDE", "PANT", 24, 3},
        {"WCPANT150523ABCDE", "PANT", 24, 33}, // ended on 13/05/2025
        {"WCPANT150523ABCDE", "PANT", 0, 33},
    };
    // Serial 150524 is 15/05/2024; with 24 months it is still in warranty on 1 June 2025, while
    // 150523 ran out before then, so it gets 33 even with 0 months. An empty serial passes; a
    // 16-character serial fails on length; a 23-character one is accepted with SDP103 or SDP105 at
    // the end but not with SDP104. 31/02/24 and a letter inside the date both give 3.
    for (const auto &c : casos) {
        QDateTime fin;
        EXPECT_EQ(A::ValidarNumeroSerie(QString::fromLatin1(c.serie), QString::fromLatin1(c.codigo),
                                        c.meses, ahora, &fin),
                  c.resultado)
            << c.serie << " " << c.codigo;
    }
    // A second call just to read the warranty end: made 15/05/2024 with one month, it ends
    // 14/06/2024 at midnight.
    QDateTime fin;
    A::ValidarNumeroSerie(QStringLiteral("WCPANT150524ABCDE"), QStringLiteral("PANT"), 1, ahora,
                          &fin);
    EXPECT_EQ(fin, QDateTime(QDate(2024, 6, 14), QTime(0, 0)));
}

// The confirmation of a typed serial with the manufacturer's format check on: what the user
// is told, whether the serial is taken and created, and the line's warranty.
TEST(AsignacionLinea, ConfirmacionDeSerieConControlDeFormato)
{
    RMA_EXIGIR_BASE_DATOS();
    // The serials are built relative to today, so one month old is inside the 24 months and three
    // years old is out, whatever the run date.
    const QDate hoy = QDate::currentDate();
    const struct
    {
        QString serie;
        int resultado;
        int garantia;
        const char16_t *mensaje;
    } casos[] = {
        {serieFabricante(QStringLiteral("WCPANT"), hoy.addMonths(-1), QStringLiteral("ABCDE")), 0,
         0, u""},
        {serieFabricante(QStringLiteral("WCTECL"), hoy.addMonths(-1), QStringLiteral("ABCDE")), 2,
         1,
         u"\t\n\t\nEl Nº de Serie introducido no corresponde con el código del Artículo, vuelva a "
         u"intentarlo."},
        {serieFabricante(QStringLiteral("WCPANT"), hoy.addMonths(-1), QStringLiteral("ABCD")), 4, 1,
         u"\t\n\t\nEl tamaño del Nº de Serie introducido no es válido, vuelva a intentarlo."},
        {serieFabricante(QStringLiteral("WCPANT"), hoy.addMonths(-1),
                         QStringLiteral("ABCDESDP999")),
         4, 1, u"\t\n\t\nEl tamaño del Nº de Serie introducido no es válido, vuelva a intentarlo."},
        {serieFabricante(QStringLiteral("ZCPANT"), hoy.addMonths(-1), QStringLiteral("ABCDE")), 1,
         1, u"\t\n\t\nEl Nº de Serie introducido no es un código válido, vuelva a intentarlo."},
        {QStringLiteral("WCPANT310224ABCDE"), 3, 1,
         u"\t\n\t\nEl Nº de Serie introducido no corresponde con una fecha de Fabricación, vuelva "
         u"a intentarlo."},
        {serieFabricante(QStringLiteral("WCPANT"), hoy.addYears(-3), QStringLiteral("ABCDE")), 33,
         0, u"\t\n\t\nEl Nº de Serie introducido no se encuentra en Garantía."},
    };
    // One environment for all cases; each case cancels its line so the next starts from a clean
    // insert.
    E e;
    // Turns on the manufacturer's format check, so ConfirmarNumeroSerie runs ValidarNumeroSerie on
    // the typed text.
    e.preferencias.ActivarControlNumerosDeSerie = 1;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.serie.toStdString());
        // The dialog count before the case lets each case check that exactly one warning, or none,
        // was shown.
        const size_t dialogos = e.mensajes.dialogos.size();
        // A new AsignacionLinea per case, so no state from an earlier serial carries over.
        A a(e.rma(), e.modulos->contexto);
        a.Abrir(true);
        a.ElegirArticulo(*a.BuscarArticuloPorCodigo(QStringLiteral("PANT")), {});
        // The two leading blanks check that the serial is trimmed: the look-up below searches for
        // the serial without them.
        const A::ConfirmacionSerie r =
            a.ConfirmarNumeroSerie(QStringLiteral("  ") + c.serie, false);
        EXPECT_TRUE(r.realizada);
        EXPECT_EQ(r.resultado, c.resultado);
        // Out of warranty (33) still takes the serial; only the line's GARANTIA drops to 0, while
        // format errors reject the serial outright.
        const bool aceptada = c.resultado == 0 || c.resultado == 33;
        EXPECT_EQ(r.rechazada, !aceptada);
        EXPECT_EQ(a.estado.serieRechazada, !aceptada);
        EXPECT_EQ(e.lineas().campo(QStringLiteral("GARANTIA")).comoEntero(), c.garantia);
        const QString mensaje = QString::fromUtf16(c.mensaje);
        if (mensaje.isEmpty()) {
            EXPECT_EQ(e.mensajes.dialogos.size(), dialogos);
        } else {
            ASSERT_EQ(e.mensajes.dialogos.size(), dialogos + 1);
            EXPECT_EQ(e.mensajes.ultimo().tipo, Dialogo::Aviso);
            EXPECT_EQ(e.mensajes.ultimo().titulo, QStringLiteral("Aviso"));
            EXPECT_EQ(e.mensajes.ultimo().texto, mensaje);
        }
        // Only an accepted serial is created, without its leading blanks, and chosen.
        const QVector<QVariant> creada =
            e.fila(QStringLiteral(
                       "SELECT IDNUMEROSSERIE, ESTADO, DISPONIBLE, IDCLIENTE, ALMACEN, "
                       "OBSERVACIONES FROM NUMEROSSERIE WHERE NUMEROSERIE = :S AND ARTICULO = 50"),
                   {{QStringLiteral("S"), c.serie}});
        // A rejected serial must leave no NUMEROSSERIE row behind.
        EXPECT_EQ(!creada.isEmpty(), aceptada);
        if (aceptada && !creada.isEmpty()) {
            EXPECT_EQ(a.estado.idNumeroSerie, creada.value(0).toInt());
            EXPECT_EQ(creada.value(1).toString(), QStringLiteral("RMA"));
            EXPECT_EQ(creada.value(2).toInt(), 0);
            EXPECT_EQ(creada.value(3).toInt(), E::kCliente);
            EXPECT_EQ(creada.value(4).toInt(), kAlmacenCentral);
            EXPECT_EQ(creada.value(5).toString(),
                      QStringLiteral("Creación de Nº Serie por Devolución de Clientes"));
            EXPECT_TRUE(a.estado.serieEnUso);
            EXPECT_EQ(a.estado.cantidad, QStringLiteral("1"));
            ASSERT_TRUE(r.garantiaVenta.has_value());
        }
        // Cancelling drops the unsaved line, so GARANTIA in the next case comes only from that
        // case.
        e.lineas().cancelar();
    }
}

TEST(AsignacionLinea, SinArticuloNoSeConfirmaLaSerie)
{
    RMA_EXIGIR_BASE_DATOS();
    E e;
    e.asignacion.Abrir(true);
    // With no article chosen the confirmation stops early and asks for one.
    const A::ConfirmacionSerie r = e.asignacion.ConfirmarNumeroSerie(E::kTextoSerie, false);
    EXPECT_TRUE(r.sinArticulo);
    EXPECT_EQ(e.mensajes.ultimo().texto, QStringLiteral("Debe de Seleccionar un Artículo"));

    // A row of the look-up brings its article; a lost unit is warned about and still taken.
    e.ejecutar(QStringLiteral("INSERT INTO ARTICULOSEXTRAVIADOS (ARTICULO, IDNUMEROSSERIE, "
                              "NUMEROSERIE) VALUES (50, 900, 'SN-PANT-0001')"));
    // Passing a look-up row picks its article, so this confirmation goes ahead without
    // ElegirArticulo.
    const A::ConfirmacionSerie f = e.asignacion.ConfirmarNumeroSerie(
        E::kTextoSerie, true,
        A::FilaSerie{E::kArticulo, QStringLiteral("PANT"), QStringLiteral("Pantalla")});
    EXPECT_FALSE(f.sinArticulo);
    EXPECT_EQ(f.codigoArticulo, QStringLiteral("PANT"));
    EXPECT_TRUE(f.extraviado);
    EXPECT_TRUE(f.buscarVinculados);
    EXPECT_EQ(e.mensajes.ultimo().texto,
              QStringLiteral("\t\n\t\nEl Nº de Serie introducido se encuentra en la tabla de "
                             "Artículos Extraviados."));
    // Although the serial is in the lost-articles table, it is still taken as the line's serial
    // after the warning.
    EXPECT_EQ(e.asignacion.estado.idNumeroSerie, E::kSerie);
    e.lineas().cancelar();
}

// Without the format check the warranty is the serial's sale warranty: one that ends today is
// over.
TEST(AsignacionLinea, SinControlDeFormatoLaGarantiaEsLaDeLaSerie)
{
    RMA_EXIGIR_BASE_DATOS();
    E e;
    const struct
    {
        int dias;
        int garantia;
    } casos[] = {{0, 0}, {1, 1}, {-5, 0}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.dias);
        // Each case rewrites the same serial's sale-warranty date before opening the dialog again.
        e.ejecutar(
            QStringLiteral("UPDATE NUMEROSSERIE SET FECHAGARANTIAVENTA = :F "
                           "WHERE IDNUMEROSSERIE = 900"),
            {{QStringLiteral("F"), QDateTime(QDate::currentDate().addDays(c.dias), QTime(0, 0))}});
        e.abrirConArticulo();
        const A::ConfirmacionSerie r = e.asignacion.ConfirmarNumeroSerie(E::kTextoSerie, false);
        EXPECT_EQ(e.lineas().campo(QStringLiteral("GARANTIA")).comoEntero(), c.garantia);
        // The manufacturer's part is enabled exactly when the line ends up under warranty.
        EXPECT_EQ(r.fabricanteHabilitado, c.garantia == 1);
        ASSERT_TRUE(r.garantiaVenta.has_value());
        EXPECT_EQ(r.garantiaVenta->date(), QDate::currentDate().addDays(c.dias));
        e.lineas().cancelar();
    }
}

TEST(AsignacionLinea, NumeroDeLineaSegunPreferencia)
{
    RMA_EXIGIR_BASE_DATOS();
    // With UnSoloArticuloCliente on, the next line number is always 1; off, it follows the two
    // existing lines and is 3.
    for (const int unSolo : {0, 1}) {
        SCOPED_TRACE(unSolo);
        // A new environment each pass so the header holds exactly the two lines added here.
        E e;
        e.nuevaLinea();
        e.nuevaLinea();
        e.preferencias.UnSoloArticuloCliente = unSolo;
        e.abrirConArticulo();
        EXPECT_EQ(e.asignacion.estado.siguienteLinea, unSolo == 1 ? 1 : 3);
        // Saved with no serial and false as the last member, unlike the automatic-reception tests,
        // which pass true.
        ASSERT_TRUE(e.asignacion.Grabar({QStringLiteral("PANT"), {}, 0, false}));
        EXPECT_EQ(e.valor(QStringLiteral("SELECT LINEA FROM LINEASRMACLIENTES WHERE IDLINRMA = :L"),
                          {{QStringLiteral("L"), e.asignacion.estado.ultimaLineaGrabada}})
                      .toInt(),
                  unSolo == 1 ? 1 : 3);
    }
}

TEST(AsignacionLinea, ArticuloPorCodigoYNombreDelGrupo)
{
    RMA_EXIGIR_BASE_DATOS();
    E e;
    // Article 60 belongs to company group 9, so the look-ups below must not find it.
    e.ejecutar(QStringLiteral("INSERT INTO ARTICULOS (IDARTICULOS, CODIGO, NOMBRE, GRUPOEMPRESAS) "
                              "VALUES (60, 'AJENO', 'Artículo ajeno', 9)"));
    const auto porCodigo = e.asignacion.BuscarArticuloPorCodigo(QStringLiteral("PANT"));
    ASSERT_TRUE(porCodigo.has_value());
    EXPECT_EQ(porCodigo->id, E::kArticulo);
    EXPECT_TRUE(porCodigo->numerosSerie);
    const auto porNombre =
        e.asignacion.BuscarArticuloPorNombre(QStringLiteral("Teclado inalámbrico"));
    ASSERT_TRUE(porNombre.has_value());
    EXPECT_EQ(porNombre->codigo, QStringLiteral("TECL"));
    EXPECT_FALSE(porNombre->numerosSerie);
    EXPECT_FALSE(e.asignacion.BuscarArticuloPorCodigo(QStringLiteral("AJENO")).has_value());
    // A code containing quotes is compared as plain text and matches no article.
    EXPECT_FALSE(e.asignacion.BuscarArticuloPorCodigo(QStringLiteral("X' OR '1'='1")).has_value());
    // The name look-up needs the whole name; a prefix such as "Teclado" finds nothing.
    EXPECT_FALSE(e.asignacion.BuscarArticuloPorNombre(QStringLiteral("Teclado")).has_value());

    // The typed name wins over the article's.
    e.asignacion.Abrir(true);
    // A non-empty typed name is written to NOMBREARTICULO instead of the article's own name.
    e.asignacion.ElegirArticulo(*porNombre, QStringLiteral("Teclado del cliente"));
    EXPECT_EQ(e.lineas().campo(QStringLiteral("NOMBREARTICULO")).comoTexto(),
              QStringLiteral("Teclado del cliente"));
    EXPECT_TRUE(e.asignacion.estado.articuloAceptado);
    EXPECT_FALSE(e.asignacion.estado.serieEnUso);
    e.lineas().cancelar();
}

TEST(AsignacionLinea, RMAsVinculadosDelMasRecienteAlMasAntiguoYVinculacion)
{
    RMA_EXIGIR_BASE_DATOS();
    E e;
    // A fault text of 1500 characters, to check the linked list cuts it to 1024.
    const QString largo(1500, QLatin1Char('x'));
    // Two earlier RMAs hold the serial (the newer reception was entered first); a third holds
    // it as its new unit; another serial does not count.
    const int antigua = e.nuevaCabecera();
    e.nuevaLinea({{QStringLiteral("NUMSERIEENTRADA"), E::kSerie},
                  {QStringLiteral("FECHARECEPCION"), QDateTime(QDate(2024, 1, 10), QTime(9, 0))},
                  {QStringLiteral("DETALLEAVERIA"), largo}});
    const int reciente = e.nuevaCabecera();
    e.nuevaLinea({{QStringLiteral("NUMSERIEENTRADA"), E::kSerie},
                  {QStringLiteral("FECHARECEPCION"), QDateTime(QDate(2025, 3, 1), QTime(9, 0))}});
    const int nueva = e.nuevaCabecera();
    // This line holds the serial as its new unit, not as the received one, and it still counts as
    // linked.
    e.nuevaLinea({{QStringLiteral("ARTICULOENTRADA"), 51},
                  {QStringLiteral("ARTICULONUEVO"), E::kArticulo},
                  {QStringLiteral("NUMSERIENUEVO"), E::kSerie},
                  {QStringLiteral("FECHARECEPCION"), QDateTime(QDate(2024, 6, 1), QTime(9, 0))}});
    // A line without the serial, so it must not appear among the linked RMAs.
    e.nuevaCabecera();
    e.nuevaLinea({{QStringLiteral("FECHARECEPCION"), QDateTime(QDate(2025, 5, 1), QTime(9, 0))}});
    // The last header created is the current one that the dialog adds to.
    const int actual = e.nuevaCabecera();

    // Expected order is by reception date, newest first: 2025-03-01, 2024-06-01, then 2024-01-10.
    e.abrirConArticulo();
    const A::ConfirmacionSerie r = e.asignacion.ConfirmarNumeroSerie(
        E::kTextoSerie, true, A::FilaSerie{E::kArticulo, QStringLiteral("PANT"), {}},
        QStringLiteral("PANT"));
    ASSERT_TRUE(r.buscarVinculados);
    const auto vinculados = e.asignacion.RMAsVinculados(e.asignacion.estado.idArticulo,
                                                        e.asignacion.estado.idNumeroSerie);
    ASSERT_EQ(vinculados.size(), 3);
    EXPECT_EQ(vinculados[0].idCabRMA, reciente);
    EXPECT_EQ(vinculados[1].idCabRMA, nueva);
    EXPECT_EQ(vinculados[2].idCabRMA, antigua);
    EXPECT_EQ(vinculados[2].detalleAveria.size(), 1024);
    EXPECT_EQ(vinculados[2].cliente, QStringLiteral("Taller Propio"));
    EXPECT_FALSE(vinculados[2].rmaAsignado.isEmpty());

    // Linking moves the new line to the chosen RMA; the current one keeps none.
    e.rma().CargarRxCabeceraClientes();
    ASSERT_TRUE(e.asignacion.VincularARMA(vinculados[2]));
    EXPECT_TRUE(e.asignacion.estado.vinculando);
    EXPECT_EQ(e.cabecera().campo(QStringLiteral("IDCABRMA")).comoEntero(), antigua);
    // Leaving the serial field while linking does nothing.
    EXPECT_FALSE(e.asignacion.ConfirmarNumeroSerie(E::kTextoSerie, false).realizada);
    ASSERT_TRUE(e.asignacion.Grabar({QStringLiteral("PANT"), E::kTextoSerie, 0, false}));
    EXPECT_EQ(e.lineasGrabadas(antigua), 2);
    EXPECT_EQ(e.lineasGrabadas(actual), 0);
    EXPECT_EQ(e.valor(QStringLiteral("SELECT LINEA FROM LINEASRMACLIENTES WHERE IDLINRMA = :L"),
                      {{QStringLiteral("L"), e.asignacion.estado.ultimaLineaGrabada}})
                  .toInt(),
              2);

    // An RMA that is not in the browse list cannot take it.
    A::RMAVinculado ausente = vinculados[0];
    ausente.idCabRMA = 99999;
    ausente.rmaAsignado = QStringLiteral("A-99");
    EXPECT_FALSE(e.asignacion.VincularARMA(ausente));
    EXPECT_EQ(e.mensajes.ultimo().tipo, Dialogo::AvisoNuevo);
    EXPECT_EQ(
        e.mensajes.ultimo().texto,
        QStringLiteral("\n\n\n\r\n\r\nEl artículo NO ha podido ser vinculado al RMA Nº. A-99"));
}

// Automatic reception: the line is received at once; the stock entry only when the preference
// asks for it. The serial, the line and the stock commit together, and the assignment notice
// follows the commit.
TEST(AsignacionLinea, RecepcionAutomatica)
{
    RMA_EXIGIR_BASE_DATOS();
    // Runs once without and once with the stock entry on reception, each on a fresh environment.
    for (const int enAlmacen : {0, 1}) {
        SCOPED_TRACE(enAlmacen);
        E e;
        e.preferencias.RecepcionEnAlmacenArtCli = enAlmacen;
        e.preferencias.CorreoAsignacion = 1;
        e.abrirConArticulo();
        // Confirming first gives the line serial 900 and customer 100, both checked after the
        // save.
        e.asignacion.ConfirmarNumeroSerie(E::kTextoSerie, false);
        // True as the last member asks for the line to be received as it is saved.
        ASSERT_TRUE(e.asignacion.Grabar({QStringLiteral("PANT"), E::kTextoSerie, 0, true}));
        const int id = e.asignacion.estado.ultimaLineaGrabada;
        ASSERT_GT(id, 0);
        const QVector<QVariant> l = e.fila(
            QStringLiteral(
                "SELECT PENDIENTERECEPCION, RECEPCIONADOENALMACEN, GENERADOMOVALMACENENTRADA, "
                "MOVENTRADA, ALMACENENTRADA, CANTIDADENTRADA1, NUMSERIEENTRADA, CLIENTECOMPRA, "
                "FECHARECEPCION, AVISOALTASN FROM LINEASRMACLIENTES WHERE IDLINRMA = :L"),
            {{QStringLiteral("L"), id}});
        ASSERT_FALSE(l.isEmpty());
        EXPECT_EQ(l.value(0).toInt(), 1);
        EXPECT_EQ(l.value(1).toInt(), enAlmacen);
        EXPECT_EQ(l.value(2).toInt(), enAlmacen);
        EXPECT_EQ(l.value(3).isNull(), enAlmacen == 0);
        EXPECT_EQ(l.value(4).toInt(), kAlmacenCentral);
        EXPECT_EQ(l.value(5).toDouble(), 1.0);
        EXPECT_EQ(l.value(6).toInt(), E::kSerie);
        EXPECT_EQ(l.value(7).toInt(), E::kCliente);
        EXPECT_FALSE(l.value(8).isNull());
        // The stock rises from 10 to 11 only when the entry into the warehouse is made.
        EXPECT_EQ(e.stock(), enAlmacen == 1 ? 11.0 : 10.0);
        // The serial belongs to the line; the stock entry then releases it in the warehouse.
        const QVector<QVariant> s =
            e.fila(QStringLiteral("SELECT DISPONIBLE, LINEARMACLIENTES, ESTADO, ALMACEN FROM "
                                  "NUMEROSSERIE WHERE IDNUMEROSSERIE = 900"));
        // Without the stock entry the serial stays tied to the line and marked RMA; with it the
        // serial is released, available again in the central warehouse.
        EXPECT_EQ(s.value(0).toInt(), enAlmacen);
        if (enAlmacen == 1) {
            EXPECT_TRUE(s.value(1).isNull());
            EXPECT_EQ(s.value(3).toInt(), kAlmacenCentral);
        } else {
            EXPECT_EQ(s.value(1).toInt(), id);
            EXPECT_EQ(s.value(2).toString(), QStringLiteral("RMA"));
        }
        // Exactly one stock movement when the entry is made, none otherwise.
        EXPECT_EQ(e.valor(QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTOSALMACEN")).toInt(),
                  enAlmacen);
        // The notice went out after the commit and is noted on the line.
        ASSERT_EQ(e.correos.size(), 1);
        EXPECT_EQ(e.correos[0].tipo, QStringLiteral("A"));
        EXPECT_EQ(e.correos[0].articulo, QStringLiteral("Pantalla 24 pulgadas"));
        EXPECT_EQ(
            e.valor(QStringLiteral("SELECT AVISOALTASN FROM LINEASRMACLIENTES WHERE IDLINRMA = :L"),
                    {{QStringLiteral("L"), id}})
                .toInt(),
            1);
    }
}

TEST(AsignacionLinea, EntradaDeStockFallidaNoDejaNada)
{
    RMA_EXIGIR_BASE_DATOS();
    E e;
    e.preferencias.RecepcionEnAlmacenArtCli = 1;
    e.preferencias.CorreoAsignacion = 1;
    // Removing the 'ERP' movement type makes the stock entry fail inside the save.
    e.ejecutar(QStringLiteral("DELETE FROM TIPOSMOVIMIENTOSALMACEN WHERE CODIGO = 'ERP'"));
    e.abrirConArticulo();
    e.asignacion.ConfirmarNumeroSerie(E::kTextoSerie, false);
    // The failure reaches the caller as an exception rather than a false return.
    EXPECT_ANY_THROW(e.asignacion.Grabar({QStringLiteral("PANT"), E::kTextoSerie, 0, true}));

    // Everything written in the save is undone: no line, the serial as before, stock 10, no
    // movement and no notice, since the notice only follows a commit.
    EXPECT_EQ(e.lineasGrabadas(e.cabeceraId), 0);
    const QVector<QVariant> s = e.fila(QStringLiteral(
        "SELECT DISPONIBLE, LINEARMACLIENTES FROM NUMEROSSERIE WHERE IDNUMEROSSERIE = 900"));
    EXPECT_EQ(s.value(0).toInt(), 1);
    EXPECT_TRUE(s.value(1).isNull());
    EXPECT_EQ(e.stock(), 10.0);
    EXPECT_EQ(e.valor(QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTOSALMACEN")).toInt(), 0);
    EXPECT_TRUE(e.correos.isEmpty());
    // No actions are left pending in the transaction after the rollback.
    EXPECT_EQ(e.transaccion().accionesPendientes(), 0);
    // The line is back in edit as it was typed, ready for another try.
    EXPECT_EQ(e.lineas().estado(), EstadoConjunto::Insercion);
    EXPECT_EQ(e.lineas().campo(QStringLiteral("ARTICULOENTRADA")).comoEntero(), E::kArticulo);
    e.lineas().cancelar();
}

// Modifying a line: the fields come from the line and, with the preference on, the warranty
// follows the final-sale date against the RMA's date.
TEST(AsignacionLinea, ModificacionConGarantiaPorFechaDeVenta)
{
    RMA_EXIGIR_BASE_DATOS();
    E e;
    // With this preference the warranty follows the final-sale date rather than the serial's own
    // sale warranty.
    e.preferencias.ControlGarantiaSegunFechaSN = 1;
    const struct
    {
        int mesesAtras;
        int garantia;
    } casos[] = {{1, 1}, {30, 0}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mesesAtras);
        const QDateTime venta(QDate::currentDate().addMonths(-c.mesesAtras), QTime(0, 0));
        // Each case adds a line with the serial and its final-sale date, which Abrir(false) then
        // reads back into the dialog.
        e.nuevaLinea({{QStringLiteral("NUMSERIEENTRADA"), E::kSerie},
                      {QStringLiteral("FECHAVENTACLIENTEFINAL"), venta}});
        A a(e.rma(), e.modulos->contexto);
        const A::DatosApertura d = a.Abrir(false);
        EXPECT_EQ(d.codigoArticulo, QStringLiteral("PANT"));
        EXPECT_EQ(d.nombreArticulo, QStringLiteral("Pantalla 24 pulgadas"));
        EXPECT_EQ(d.numeroSerie, E::kTextoSerie);
        EXPECT_EQ(a.estado.idNumeroSerie, E::kSerie);
        EXPECT_TRUE(d.mostrarFechaVenta);
        ASSERT_TRUE(d.garantiaVenta.has_value());
        // The warranty end is the sale date plus the article's 24 months, computed by SumarMeses.
        EXPECT_EQ(*d.garantiaVenta, A::SumarMeses(venta, 24));
        EXPECT_EQ(e.lineas().campo(QStringLiteral("GARANTIA")).comoEntero(), c.garantia);
        EXPECT_EQ(d.fabricanteHabilitado, c.garantia == 1);
        e.lineas().cancelar();
    }
}

TEST(AsignacionLinea, AceptarSinNumeroDeSeriePregunta)
{
    RMA_EXIGIR_BASE_DATOS();
    E e;
    e.abrirConArticulo();
    // A blank serial that was not rejected gets the "not entered" wording; a rejected one gets "NO
    // ES CORRECTO"; the return value is whatever the user answers.
    const struct
    {
        bool rechazada;
        QString serie;
        const char16_t *texto;
        bool respuesta;
    } casos[] = {
        {false, QStringLiteral(" "), u"El Nº de Serie no ha sido introducido...", false},
        {true, QStringLiteral("XX"), u"El Nº de Serie introducido NO ES CORRECTO...", true},
    };
    for (const auto &c : casos) {
        // serieRechazada is set directly so each case picks its wording without confirming a
        // serial.
        e.asignacion.estado.serieRechazada = c.rechazada;
        // The queued answer is what the question receives.
        e.mensajes.responder(c.respuesta);
        EXPECT_EQ(e.asignacion.ContinuarSinNumeroSerie(c.serie), c.respuesta);
        EXPECT_EQ(e.mensajes.ultimo().tipo, Dialogo::AvisoNuevo);
        EXPECT_EQ(e.mensajes.ultimo().titulo, QStringLiteral("  Aviso"));
        EXPECT_EQ(
            e.mensajes.ultimo().texto,
            QStringLiteral("\n\n\n") + QString::fromUtf16(c.texto) +
                QStringLiteral("\r\n\r\n¿ Quiere Continuar con el Alta SIN número de serie. ?."));
    }
    // A valid serial asks nothing.
    const size_t dialogos = e.mensajes.dialogos.size();
    // A serial that was not rejected continues without showing any dialog.
    e.asignacion.estado.serieRechazada = false;
    EXPECT_TRUE(e.asignacion.ContinuarSinNumeroSerie(E::kTextoSerie));
    EXPECT_EQ(e.mensajes.dialogos.size(), dialogos);
    e.lineas().cancelar();
}

// A received unit under the manufacturer's warranty with a known supplier goes to a supplier
// RMA when the user says so.
TEST(AsignacionLinea, RMADeProveedorTrasLaRecepcion)
{
    RMA_EXIGIR_BASE_DATOS();
    E e;
    // A known supplier on the serial is needed for the supplier RMA question to be asked.
    e.ejecutar(
        QStringLiteral("INSERT INTO PROVEEDORES (IDPROVEEDORES, CODIGO, NOMBRE) VALUES (1, 'P1', "
                       "'Fabricante')"));
    e.ejecutar(
        QStringLiteral("UPDATE NUMEROSSERIE SET IDPROVEEDOR = 1 WHERE IDNUMEROSSERIE = 900"));
    e.abrirConArticulo();
    e.asignacion.ConfirmarNumeroSerie(E::kTextoSerie, false);
    // The serial's sale warranty ends in 100 days, so the line is under warranty.
    ASSERT_EQ(e.lineas().campo(QStringLiteral("GARANTIA")).comoEntero(), 1);
    // Answering yes makes the save create the supplier RMA.
    e.mensajes.responder(true);
    ASSERT_TRUE(e.asignacion.Grabar({QStringLiteral("PANT"), E::kTextoSerie, 0, true}));
    EXPECT_EQ(e.mensajes.ultimo().texto,
              QStringLiteral("\n\n\n¿Desea Generar RMA de Envío al Proveedor?"));
    const QVector<QVariant> l =
        e.fila(QStringLiteral("SELECT ESTADOARTICULO, IDCABRMAPRO, LINEARMAPRO FROM "
                              "LINEASRMACLIENTES WHERE IDLINRMA = :L"),
               {{QStringLiteral("L"), e.asignacion.estado.ultimaLineaGrabada}});
    // The line is marked "E" and points to the new supplier RMA header and line.
    EXPECT_EQ(l.value(0).toString(), QStringLiteral("E"));
    EXPECT_GT(l.value(1).toInt(), 0);
    EXPECT_GT(l.value(2).toInt(), 0);
}

// The fault and the "En Garantía" box write the line only while it is in edit; the serial list
// keeps to the chosen article and, by the preference, to sold or available serials.
TEST(AsignacionLinea, AveriaGarantiaYListaDeSeries)
{
    RMA_EXIGIR_BASE_DATOS();
    E e;
    A &a = e.asignacion;
    // Before Abrir there is no line in edit, so choosing a fault writes nothing.
    a.ElegirAveria(70, QStringLiteral("GOLP"));
    EXPECT_TRUE(e.lineas().vacio() || e.lineas().campo(QStringLiteral("AVERIA")).esNulo());
    e.abrirConArticulo();
    a.ElegirAveria(70, QStringLiteral("GOLP"), QStringLiteral("Golpe"));
    EXPECT_EQ(e.lineas().campo(QStringLiteral("AVERIA")).comoEntero(), 70);
    // MarcarGarantia returns the value it sets, and GARANTIA follows it.
    EXPECT_TRUE(a.MarcarGarantia(true));
    EXPECT_EQ(e.lineas().campo(QStringLiteral("GARANTIA")).comoEntero(), 1);
    EXPECT_FALSE(a.MarcarGarantia(false));
    EXPECT_EQ(e.lineas().campo(QStringLiteral("GARANTIA")).comoEntero(), 0);

    // NumDisponibles 0 lists only sold serials and 1 only available ones; 2 leaves just the
    // article condition.
    e.rma().preferencias().NumDisponibles = 0;
    EXPECT_EQ(a.CondicionesListaSeries(), (QStringList{QStringLiteral("NS.ARTICULO = 50"),
                                                       QStringLiteral("NS.DISPONIBLE = 0")}));
    e.rma().preferencias().NumDisponibles = 1;
    EXPECT_EQ(a.CondicionesListaSeries().value(1), QStringLiteral("NS.DISPONIBLE = 1"));
    e.rma().preferencias().NumDisponibles = 2;
    EXPECT_EQ(a.CondicionesListaSeries(), QStringList{QStringLiteral("NS.ARTICULO = 50")});
}
