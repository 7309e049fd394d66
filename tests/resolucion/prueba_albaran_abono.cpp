/*
 * Runs AlbaranAbono, which writes credit delivery notes and optional internal RMAs, against a real
 * database and reads the rows back. Each case builds a fresh EntornoAbono, fills a DatosAbono from
 * datos(), calls Generar (or CrearRMAInterno and AnadirLinea) and reads columns by position
 * through albaran and lineaAlbaran. The cases cover amounts and rounding, header fields taken from
 * the customer with the tax id, and the destination company and series chooser callback. They also
 * check that refusals write nothing, that a trigger failure at any step undoes everything, that
 * work stays in the caller's UnidadDeTrabajo, and that a statement cache yields identical rows.
 * Foto snapshots row counts plus a change the caller makes, so before and after can be compared in
 * one assertion, and MensajesGuion collects the dialogs shown for textos to read.
 */
#include "EntornoStock.h"
#include "MensajesGuion.h"
#include "contexto/ContextoTrabajo.h"
#include "data/CacheSentencias.h"
#include "data/ErrorBaseDatos.h"
#include "data/ErrorConTitulo.h"
#include "data/Mensajes.h"
#include "data/OperacionAbortada.h"
#include "data/UnidadDeTrabajo.h"
#include "resolucion/AlbaranAbono.h"

#include <gtest/gtest.h>

using namespace rma;
using namespace rma::pruebas;

namespace {

using E = EntornoStock;

// Series 2 belongs to company 1 and its ALBARANVENTA counter is seeded at 40, so the first note
// generated in it gets number 41.
constexpr int kSerieAbono = 2;
// Series 3 belongs to company 2; it is what the chooser callbacks return.
constexpr int kSerieOtra = 3;
// Customer 50 is seeded with a tax id different from kNif, so it never matches the note's customer
// lookup and only serves as the internal RMA's customer.
constexpr int kClienteEmpresa = 50;
// Tax id shared by customers 7 and 8, so the lookup has a tie to break.
const QString kNif = QStringLiteral("B12345678");

// Builds an Importe from a decimal literal, so amounts such as 4.115 and 12.345 stay exact instead
// of passing through a double.
Importe de(const char *texto)
{
    return *Importe::desdeTexto(QString::fromLatin1(texto));
}

// EntornoStock plus what a credit note needs: the group's companies (1 without a VAT class for
// carriage, 2 with one; 3 in another group), VAT classes, customers (two with the RMA's tax id:
// the one with the lower code, 8, is taken) and the credit series.
class EntornoAbono : public EntornoStock
{
public:
    // Company 2 points its carriage VAT at class 2 (10 %, 1.4 surcharge) and uses currency 3,
    // which is where the destination cases get 10.0, 1.4 and MONEDAEMPRESA 3; company 1 has no
    // IVAPORTES, so its carriage columns stay null.
    EntornoAbono()
    {
        // Customer 8's address is longer than 50 characters, and its FORMAPAGO 2, REGIMENIVA 3 and
        // PRECIOSIVAINCLUIDOSN 1 are the values the header case expects back.
        bd.ejecutar({
            QStringLiteral("INSERT INTO TABLAIVA (IDTABLAIVA, CODIGO, PORCENTAJEIVA, "
                           "PORCENTAJERECARGO) VALUES (1, 'G', 21, 5.2)"),
            QStringLiteral("INSERT INTO TABLAIVA (IDTABLAIVA, CODIGO, PORCENTAJEIVA, "
                           "PORCENTAJERECARGO) VALUES (2, 'R', 10, 1.4)"),
            QStringLiteral("INSERT INTO EMPRESAS (IDEMPRESAS, CODIGO, NOMBRE, GRUPOEMPRESAS, "
                           "MONEDABASE, APLICARDTOPPSOBREIVA) VALUES (1, 'E1', 'Uno', 1, 1, 0)"),
            QStringLiteral("INSERT INTO EMPRESAS (IDEMPRESAS, CODIGO, NOMBRE, GRUPOEMPRESAS, "
                           "MONEDABASE, APLICARDTOPPSOBREIVA, IVAPORTES) VALUES "
                           "(2, 'E2', 'Dos', 1, 3, 1, 2)"),
            QStringLiteral("INSERT INTO EMPRESAS (IDEMPRESAS, CODIGO, NOMBRE, GRUPOEMPRESAS, "
                           "MONEDABASE) VALUES (3, 'E3', 'Otro grupo', 2, 1)"),
            QStringLiteral("INSERT INTO CLIENTES (IDCLIENTES, CODIGO, NOMBRE, RAZONSOCIAL, "
                           "DIRECCION, LOCALIDAD, CODIGOPOSTAL, PROVINCIA, NIF, FORMAPAGO, "
                           "REGIMENIVA, PRECIOSIVAINCLUIDOSN) VALUES (7, 'C7', 'Siete', 'S7', "
                           "'Calle 7', 'Lugo', '27001', 'Lugo', 'B12345678', 1, 1, 0)"),
            QStringLiteral(
                "INSERT INTO CLIENTES (IDCLIENTES, CODIGO, NOMBRE, RAZONSOCIAL, "
                "DIRECCION, LOCALIDAD, CODIGOPOSTAL, PROVINCIA, NIF, FORMAPAGO, "
                "REGIMENIVA, PRECIOSIVAINCLUIDOSN) VALUES (8, 'A8', 'Ocho', 'Ocho SL', 'Avenida De "
                "Un Nombre Muy Largo Que Pasa De Los Cincuenta, 123', 'Vigo', "
                "'36201', 'Pontevedra', 'B12345678', 2, 3, 1)"),
            QStringLiteral("INSERT INTO CLIENTES (IDCLIENTES, CODIGO, NOMBRE, NIF) VALUES "
                           "(50, 'EMP', 'La empresa', 'A00000000')"),
            QStringLiteral("INSERT INTO SERIESDOCUMENTOS (IDSERIESDOCUMENTOS, EMPRESA, CODIGO, "
                           "NOMBRE, ALBARANVENTA) VALUES (2, 1, 'AB', 'Abonos', 40)"),
            QStringLiteral("INSERT INTO SERIESDOCUMENTOS (IDSERIESDOCUMENTOS, EMPRESA, CODIGO, "
                           "NOMBRE, ALBARANVENTA) VALUES (3, 2, 'AB2', 'Abonos 2', 0)"),
        });
        // Group 1 holds companies 1 and 2 but not 3, which is what makes company 3 a refusal.
        contexto.IdEmpresa = Empresa;
        contexto.IdGrupoEmpresas = 1;
        // User 5 is what the note header records as USUARIOALTA.
        contexto.IdUsuario = 5;
        contexto.Usuario = QStringLiteral("PRUEBA");
        contexto.ParIDMonedaEmpresa = 1;
    }

    // A line of 2 units of article A at 10, 21 % VAT.
    static DatosAbono datos()
    {
        // Amounts are given as they would be sold; the note stores them negated, e.g. quantity 2
        // becomes CANTIDADSTOCK1 -2.
        DatosAbono d;
        d.nif = kNif;
        d.referencia = QStringLiteral("Pantalla rota del cliente - RMA-125");
        d.articuloEntrada = ArticuloA;
        d.nombreArticulo = QStringLiteral("Articulo A");
        d.cantidad = Importe::entero(2);
        d.almacenEntrada = AlmacenEntrada;
        d.precio = Importe::entero(10);
        d.porcentajeIva = Importe::entero(21);
        // The VAT amount is stored as given, negated, not recomputed from quantity: the
        // zero-quantity case still gets IMPORTEIVA -2.1.
        d.importeIva = de("2.1");
        // Becomes PRECIOMEDIOCOSTE -12 on every line, whatever the quantity.
        d.precioCosto = Importe::entero(12);
        d.idTablaIva = 1;
        d.serieDocumento = kSerieAbono;
        return d;
    }

    // Internal RMA for the company's own customer, bringing the article from AlmacenEntrada into
    // AlmacenAveriado; its header's ALMACEN is expected to be AlmacenAveriado.
    static DatosRMAInterno rmaInterno()
    {
        DatosRMAInterno r;
        r.clienteEmpresa = kClienteEmpresa;
        r.almacenEntrada = AlmacenAveriado;
        r.almacenSalida = AlmacenEntrada;
        r.articulo = ArticuloA;
        r.detalleAveria = QStringLiteral("Abono");
        return r;
    }

    // Indices into the returned row follow the order of columnas as the caller wrote it.
    QVector<QVariant> albaran(int id, const QString &columnas)
    {
        return fila(QStringLiteral("SELECT %1 FROM ALBARANESVENTA WHERE IDALBARANESVENTA = :ID")
                        .arg(columnas),
                    {{QStringLiteral("ID"), id}});
    }
    // Selects by note, so it is used where the note has a single line.
    QVector<QVariant> lineaAlbaran(int id, const QString &columnas)
    {
        return fila(QStringLiteral("SELECT %1 FROM LINEASALBARANVENTA WHERE ALBARANVENTA = :ID")
                        .arg(columnas),
                    {{QStringLiteral("ID"), id}});
    }

    // Every row the credit could have written, and the caller's own change.
    struct Foto
    {
        // Counts of every table the credit can write, plus series 2's counter, so a refused note
        // that consumed a number would also show.
        int albaranes, lineas, rmas, lineasRma, movimientos, contadorSerie;
        QString detalle;
        // The defaulted comparison lets a whole snapshot be checked with one EXPECT_EQ.
        bool operator==(const Foto &) const = default;
    };
    // detalle is the DETALLEREPARACION of an RMA line the caller changes inside its own unit; it
    // reverts only if the whole unit is undone, so it shows whether the credit's failure also took
    // the caller's work away.
    Foto foto(int lineaRma)
    {
        return {entero(QStringLiteral("SELECT COUNT(*) FROM ALBARANESVENTA")),
                entero(QStringLiteral("SELECT COUNT(*) FROM LINEASALBARANVENTA")),
                entero(QStringLiteral("SELECT COUNT(*) FROM CABECERARMACLIENTES")),
                entero(QStringLiteral("SELECT COUNT(*) FROM LINEASRMACLIENTES")),
                movimientos(),
                entero(QStringLiteral("SELECT ALBARANVENTA FROM SERIESDOCUMENTOS WHERE "
                                      "IDSERIESDOCUMENTOS = 2")),
                columnaLinea(lineaRma, QStringLiteral("DETALLEREPARACION")).toString()};
    }

    // Passed to every AlbaranAbono as the company, group, user and currency it works for.
    ContextoTrabajo contexto;
    // The dialogs shown during a case are read back from here.
    MensajesGuion mensajes;
};

// Texts of the dialogs in the order shown, so a case can check for one or for the last.
QStringList textos(const MensajesGuion &m)
{
    QStringList r;
    for (const DialogoMostrado &d : m.dialogos)
        r << d.texto;
    return r;
}

} // namespace

// --------------------------------------------------------------------- amounts of the note

TEST(AlbaranAbono, ImportesYCantidadesDelAlbaran)
{
    RMA_EXIGIR_BASE_DATOS();
    struct Caso
    {
        // Inputs are text so they go through de and stay exact.
        const char *cantidad, *precio, *porcentajeIva, *importeIva;
        // line: quantity, price, gross = base = line amount, VAT amount
        double q, precioLinea, importe, iva;
        int aplicarIva;
        double totalAlbaran;
    };
    // 2 x 10 at 21 % gives -20 and VAT -2.1, total -22.1; 0 % turns APLICARIVASN off; 1 x 12.345
    // rounds to -12.35 and VAT 2.59245 to -2.59, total -14.94; quantity 0 leaves price and amount
    // 0 but keeps VAT -2.1.
    const Caso casos[] = {
        {"2", "10", "21", "2.1", -2, 10, -20, -2.1, 1, -22.1},
        // 3 x 4.115 = 12.345 exactly: half away from zero, not the double's 12.34
        {"3", "4.115", "0", "0", -3, 4.115, -12.35, 0, 0, -12.35},
        {"1", "12.345", "21", "2.59245", -1, 12.345, -12.35, -2.59, 1, -14.94},
        // nothing credited: no price on the line
        {"0", "10", "21", "2.1", 0, 0, 0, -2.1, 1, -2.1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.cantidad) + " x " + c.precio);
        // A fresh fixture per case, so series 2's counter and the row counts start the same each
        // time.
        EntornoAbono e;
        DatosAbono d = EntornoAbono::datos();
        d.cantidad = de(c.cantidad);
        d.precio = de(c.precio);
        d.porcentajeIva = de(c.porcentajeIva);
        d.importeIva = de(c.importeIva);
        AlbaranAbono a(e.t(), e.contexto);
        int id = 0;
        {
            // The note is generated inside a unit that is confirmed, as the solution flow does.
            UnidadDeTrabajo solucion(e.t());
            id = a.Generar(d);
            solucion.confirmar();
        }
        const auto l = e.lineaAlbaran(
            id, QStringLiteral("CANTIDADSTOCK1, PRECIO, PRECIODIVISA, IMPORTEBRUTO, "
                               "BASEIMPONIBLE, IMPORTELINEA, BASECOMISION, IMPORTEIVA, "
                               "PRECIOMEDIOCOSTE, ARTICULO, ALMACEN, IVA, ESTADO"));
        ASSERT_FALSE(l.isEmpty());
        EXPECT_DOUBLE_EQ(l[0].toDouble(), c.q);
        EXPECT_DOUBLE_EQ(l[1].toDouble(), c.precioLinea);
        EXPECT_DOUBLE_EQ(l[2].toDouble(), c.precioLinea);
        // Positions 3 to 6 are IMPORTEBRUTO, BASEIMPONIBLE, IMPORTELINEA and BASECOMISION, all
        // equal to the rounded line amount.
        for (int i = 3; i <= 6; ++i)
            EXPECT_DOUBLE_EQ(l[i].toDouble(), c.importe) << i;
        EXPECT_DOUBLE_EQ(l[7].toDouble(), c.iva);
        EXPECT_DOUBLE_EQ(l[8].toDouble(), -12);
        EXPECT_EQ(l[9].toInt(), E::ArticuloA);
        EXPECT_EQ(l[10].toInt(), E::AlmacenEntrada);
        EXPECT_EQ(l[11].toInt(), 1);
        // New lines are written in state P.
        EXPECT_EQ(l[12].toString(), QStringLiteral("P"));
        const auto h = e.albaran(id, QStringLiteral("APLICARIVASN, IMPORTEBRUTO, IMPORTEALBARAN"));
        EXPECT_EQ(h[0].toInt(), c.aplicarIva);
        EXPECT_DOUBLE_EQ(h[1].toDouble(), c.importe); // recomputed from the line
        EXPECT_DOUBLE_EQ(h[2].toDouble(), c.totalAlbaran);
    }
}

// No unit is opened here; the rows are read back in the same transaction that wrote them.
TEST(AlbaranAbono, CabeceraParaElClienteDelNif)
{
    RMA_EXIGIR_BASE_DATOS();
    EntornoAbono e;
    AlbaranAbono a(e.t(), e.contexto);
    const int id = a.Generar(EntornoAbono::datos());
    const auto h = e.albaran(
        id, QStringLiteral("CLIENTE, NOMBRECLIENTE, NIFCLIENTE, ENVIOA, REFERENCIAALBARAN, "
                           "EMPRESA, SERIEDOCUMENTO, NUMERO, ESTADO, FORMAPAGO, REGIMENIVA, "
                           "PRECIOSCONIVA, MONEDAEMPRESA, DIVISA, USUARIOALTA, ALMACEN, "
                           "CAMBIODIVISA, TIPORETENCIONIRPF, PORCENTAJEIVAPORTESGASTOS"));
    EXPECT_EQ(h[0].toInt(), 8); // lowest code among the customers with that tax id
    EXPECT_EQ(h[1].toString(), QStringLiteral("Ocho"));
    // The header carries the tax id as given, not customer 8's record, though both match.
    EXPECT_EQ(h[2].toString(), kNif);
    // The address cut to its 50 characters, in the header and in its "send to" block.
    EXPECT_EQ(h[3].toString(),
              QStringLiteral("Ocho\r\nOcho SL\r\nAvenida De Un Nombre Muy Largo Que Pasa De "
                             "Los Cin\r\nVigo\r\n36201\r\nPontevedra"));
    // The reference is stored without the " - RMA-125" tail of the input.
    EXPECT_EQ(h[4].toString(), QStringLiteral("Pantalla rota del cliente"));
    EXPECT_EQ(h[5].toInt(), 1); // first company of the group
    EXPECT_EQ(h[6].toInt(), kSerieAbono);
    // Series 2's counter 40 plus one.
    EXPECT_EQ(h[7].toInt(), 41);
    // The header is written in state C.
    EXPECT_EQ(h[8].toString(), QStringLiteral("C"));
    // FORMAPAGO, REGIMENIVA and PRECIOSCONIVA come from customer 8, not from customer 7.
    EXPECT_EQ(h[9].toInt(), 2);
    EXPECT_EQ(h[10].toInt(), 3);
    EXPECT_EQ(h[11].toInt(), 1);
    // MONEDAEMPRESA and DIVISA are company 1's base currency, with CAMBIODIVISA 1.
    EXPECT_EQ(h[12].toInt(), 1);
    EXPECT_EQ(h[13].toInt(), 1);
    // The user id from contexto.
    EXPECT_EQ(h[14].toInt(), 5);
    EXPECT_EQ(h[15].toInt(), E::AlmacenEntrada);
    EXPECT_DOUBLE_EQ(h[16].toDouble(), 1);
    EXPECT_EQ(h[17].toString(), QStringLiteral("A"));
    EXPECT_TRUE(h[18].isNull()); // company 1 has no VAT class for carriage
    // A customer found by tax id with a resolved company and series shows no dialog.
    EXPECT_TRUE(e.mensajes.dialogos.empty());
}

TEST(AlbaranAbono, LineaSinArticuloDeEntrada)
{
    RMA_EXIGIR_BASE_DATOS();
    EntornoAbono e;
    DatosAbono d = EntornoAbono::datos();
    // Article 0 means no line is inserted at all.
    d.articuloEntrada = 0;
    d.cantidad = de("2.5");
    d.precio = de("4.123");
    AlbaranAbono a(e.t(), e.contexto);
    const int id = a.Generar(d);
    // With no line, the header totals are not recomputed from lines.
    EXPECT_EQ(e.entero(QStringLiteral("SELECT COUNT(*) FROM LINEASALBARANVENTA")), 0);
    // Not recomputed: the header keeps the gross it was created with, -(2.5 x 4.123) =
    // -10.3075 -> -10.31, and its zero totals.
    const auto h = e.albaran(id, QStringLiteral("IMPORTEBRUTO, IMPORTEALBARAN"));
    EXPECT_DOUBLE_EQ(h[0].toDouble(), -10.31);
    EXPECT_DOUBLE_EQ(h[1].toDouble(), 0);
}

TEST(AlbaranAbono, NumeroDeSerieUnidoALaLinea)
{
    RMA_EXIGIR_BASE_DATOS();
    struct Caso
    {
        int numeroSerie; // NUMSERIEENTRADA of the RMA line
        bool unido;
    };
    for (const Caso c : {Caso{1, true}, Caso{0, false}}) {
        SCOPED_TRACE(c.numeroSerie);
        EntornoAbono e;
        // A serial-number unit of article A for the line to be tied to.
        const int unidad = e.crearUnidad(E::ArticuloA);
        DatosAbono d = EntornoAbono::datos();
        d.cantidad = Importe::entero(1);
        // The text is set in both cases, so only a non-zero numeroSerie decides whether the unit
        // is linked.
        d.numeroSerie = c.numeroSerie ? unidad : 0;
        d.textoNumeroSerie = QStringLiteral("NS%1").arg(unidad);
        AlbaranAbono a(e.t(), e.contexto);
        const int id = a.Generar(d);
        const auto l = e.lineaAlbaran(id, QStringLiteral("IDLINEASALBARANVENTA, NUMEROSDESERIE"));
        const QVariant devolucion =
            e.fila(QStringLiteral("SELECT LINEADEVOLUCIONVENTA FROM NUMEROSSERIE WHERE "
                                  "IDNUMEROSSERIE = :ID"),
                   {{QStringLiteral("ID"), unidad}})
                .value(0);
        // Linked: the line keeps the text and the unit's LINEADEVOLUCIONVENTA points back at the
        // line; not linked: both stay null.
        if (c.unido) {
            EXPECT_EQ(l[1].toString(), d.textoNumeroSerie);
            EXPECT_EQ(devolucion.toInt(), l[0].toInt());
        } else {
            EXPECT_TRUE(l[1].isNull());
            EXPECT_TRUE(devolucion.isNull());
        }
    }
}

// ----------------------------------------------------------------------------- destination

TEST(AlbaranAbono, EmpresaYSerieDeDestino)
{
    RMA_EXIGIR_BASE_DATOS();
    // Ninguno means no chooser is installed because none is asked for; NoInstalado means one is
    // asked for but none is installed.
    enum class Selector { Ninguno, NoInstalado, Elige, Cierra };
    struct Caso
    {
        const char *nombre;
        int empresaDatos;
        bool solicitar;
        Selector selector;
        int empresa, serie;
        QVariant ivaPortes, recargoPortes;
        bool avisoNoDisponible;
    };
    // A company of 0 falls back to the group's first company, 1; company 2 brings its carriage VAT
    // 10 and surcharge 1.4; the chooser proposes company 1 with series 2, and closing it keeps
    // that proposal.
    const Caso casos[] = {
        {"primera del grupo", 0, false, Selector::Ninguno, 1, kSerieAbono, {}, {}, false},
        {"empresa dada, con IVA de portes", 2, false, Selector::Ninguno, 2, kSerieAbono, 10.0, 1.4,
         false},
        {"elegida en el selector", 0, true, Selector::Elige, 2, kSerieOtra, 10.0, 1.4, false},
        {"selector cerrado", 0, true, Selector::Cierra, 1, kSerieAbono, {}, {}, false},
        {"selector no instalado", 0, true, Selector::NoInstalado, 1, kSerieAbono, {}, {}, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        EntornoAbono e;
        DatosAbono d = EntornoAbono::datos();
        d.empresaDestino = c.empresaDatos;
        d.solicitarEmpresaDestino = c.solicitar;
        AlbaranAbono a(e.t(), e.contexto);
        DestinoAbono propuesto;
        // The callback records the proposal through the reference capture, and returns company 2
        // with series 3 or nothing.
        if (c.selector == Selector::Elige || c.selector == Selector::Cierra)
            a.cambioEmpresaDelegacion = [&,
                                         c](const DestinoAbono &p) -> std::optional<DestinoAbono> {
                propuesto = p;
                if (c.selector == Selector::Cierra) return std::nullopt;
                return DestinoAbono{2, kSerieOtra};
            };
        const int id = a.Generar(d);
        if (c.selector == Selector::Elige) {
            // The proposal is the destination already resolved before the user is asked.
            EXPECT_EQ(propuesto.empresa, 1);
            EXPECT_EQ(propuesto.serieDocumento, kSerieAbono);
        }
        const auto h = e.albaran(id, QStringLiteral("EMPRESA, SERIEDOCUMENTO, "
                                                    "PORCENTAJEIVAPORTESGASTOS, "
                                                    "PORCENTAJERECPORTESGASTOS, MONEDAEMPRESA"));
        EXPECT_EQ(h[0].toInt(), c.empresa);
        EXPECT_EQ(h[1].toInt(), c.serie);
        EXPECT_EQ(h[2], c.ivaPortes);
        EXPECT_EQ(h[3], c.recargoPortes);
        // Company 2's base currency is 3, company 1's is 1.
        EXPECT_EQ(h[4].toInt(), c.empresa == 2 ? 3 : 1);
        // After Generar the object reports the destination it used.
        EXPECT_EQ(a.empresaDestino(), c.empresa);
        EXPECT_EQ(a.destino().serieDocumento, c.serie);
        // The NoDisponible warning appears only when a chooser is requested and none is installed.
        EXPECT_EQ(textos(e.mensajes).contains(TextosAlbaranAbono::NoDisponible),
                  c.avisoNoDisponible);
    }
}

// Without a credit series chosen before, the chooser is asked for one even when the user does
// not choose the destination; closed, or without a chooser, no note goes into series 0.
TEST(AlbaranAbono, SinSerieDeAbonoSeEligeONoSeGenera)
{
    RMA_EXIGIR_BASE_DATOS();
    enum class Selector { NoInstalado, Elige, Cierra };
    const Selector casos[] = {Selector::Elige, Selector::Cierra, Selector::NoInstalado};
    for (const Selector c : casos) {
        SCOPED_TRACE(static_cast<int>(c));
        EntornoAbono e;
        DatosAbono d = EntornoAbono::datos();
        // Series 0 means no credit series was chosen before.
        d.serieDocumento = 0;
        AlbaranAbono a(e.t(), e.contexto);
        // Cleared first so the NoInstalado case really runs without a chooser.
        a.cambioEmpresaDelegacion = nullptr;
        if (c != Selector::NoInstalado)
            a.cambioEmpresaDelegacion = [c](const DestinoAbono &p) -> std::optional<DestinoAbono> {
                if (c == Selector::Cierra) return std::nullopt;
                (void)p;
                return DestinoAbono{2, kSerieOtra};
            };
        if (c == Selector::Elige) {
            const int id = a.Generar(d);
            EXPECT_EQ(e.albaran(id, QStringLiteral("SERIEDOCUMENTO")).value(0).toInt(), kSerieOtra);
            continue;
        }
        // Without a series the run is aborted: OperacionAbortada, SinSerie as the last message,
        // and no note left in series 0.
        EXPECT_THROW(a.Generar(d), OperacionAbortada);
        EXPECT_EQ(textos(e.mensajes).constLast(), TextosAlbaranAbono::SinSerie);
        EXPECT_EQ(e.entero(QStringLiteral("SELECT COUNT(*) FROM ALBARANESVENTA WHERE "
                                          "SERIEDOCUMENTO = 0")),
                  0);
    }
}

// ------------------------------------------------------------- refusals: nothing is written

TEST(AlbaranAbono, SinClienteOClienteRechazadoNoSeGeneraNada)
{
    RMA_EXIGIR_BASE_DATOS();
    // Quick customer creation: not installed, closed without creating (returns 0), creating
    // customer 60, or returning an id that has no customer row.
    enum class Alta { NoInstalada, CerradaSinCrear, Crea, DaUnIdInexistente };
    struct Caso
    {
        const char *nombre;
        const char *nif;
        int empresaDestino;
        Alta alta;
        QString aviso; // empty: the note is made
    };
    // An unknown tax id needs quick creation; a blank one is not searched for; id 999 is refused
    // by the database's foreign key and reported as ClienteRechazado; company 3 is outside group
    // 1.
    const Caso casos[] = {
        {"alta no disponible", "X0000000", 0, Alta::NoInstalada,
         TextosAlbaranAbono::SinCliente.arg(QStringLiteral("X0000000"))},
        {"alta cerrada sin crear", "X0000000", 0, Alta::CerradaSinCrear,
         TextosAlbaranAbono::SinCliente.arg(QStringLiteral("X0000000"))},
        {"NIF en blanco no busca", "", 0, Alta::CerradaSinCrear,
         TextosAlbaranAbono::SinCliente.arg(QString())},
        {"alta crea el cliente", "X0000000", 0, Alta::Crea, {}},
        {"FKALBARANESVENTA7", "X0000000", 0, Alta::DaUnIdInexistente,
         TextosAlbaranAbono::ClienteRechazado},
        {"empresa fuera del grupo", "B12345678", 3, Alta::NoInstalada,
         TextosAlbaranAbono::SinEmpresa.arg(3)},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        EntornoAbono e;
        // An RMA line whose repair detail the caller changes inside its unit before the credit
        // runs.
        const int lineaRma = e.crearLinea({});
        const auto antes = e.foto(lineaRma);
        DatosAbono d = EntornoAbono::datos();
        d.nif = QString::fromLatin1(c.nif);
        d.empresaDestino = c.empresaDestino;
        d.rmaInterno = EntornoAbono::rmaInterno();
        AlbaranAbono a(e.t(), e.contexto);
        // Stays -1 unless quick creation is called; when it is, it receives the destination
        // company, expected 1.
        int altaEmpresa = -1;
        if (c.alta != Alta::NoInstalada)
            a.altaRapidaCliente = [&](int empresa, const QString &nif) {
                altaEmpresa = empresa;
                EXPECT_EQ(nif, d.nif);
                if (c.alta == Alta::CerradaSinCrear) return 0;
                if (c.alta == Alta::DaUnIdInexistente) return 999;
                // Inserts the customer in the same transaction, so the header's foreign key to 60
                // holds.
                e.insertar(QStringLiteral("CLIENTES"),
                           {{QStringLiteral("IDCLIENTES"), 60},
                            {QStringLiteral("CODIGO"), QStringLiteral("N60")},
                            {QStringLiteral("NIF"), nif}});
                return 60;
            };
        // In the refusal cases the unit is never confirmed.
        UnidadDeTrabajo solucion(e.t());
        Sentencia::ejecutarUna(e.t(),
                               QStringLiteral("UPDATE LINEASRMACLIENTES SET "
                                              "DETALLEREPARACION = 'abonada' WHERE "
                                              "IDLINRMA = :ID"),
                               {{QStringLiteral("ID"), lineaRma}});
        if (c.aviso.isEmpty()) {
            const int id = a.Generar(d);
            solucion.confirmar();
            EXPECT_EQ(e.albaran(id, QStringLiteral("CLIENTE")).value(0).toInt(), 60);
            EXPECT_EQ(altaEmpresa, 1);
            continue;
        }
        if (c.alta == Alta::DaUnIdInexistente) {
            // The database's refusal is told once the unit is undone, not inside it.
            std::exception_ptr error;
            try {
                a.Generar(d);
            } catch (const ErrorConTitulo &) {
                error = std::current_exception();
            }
            ASSERT_TRUE(error);
            // While the unit is still held, the ClienteRechazado text has not been shown yet.
            EXPECT_FALSE(textos(e.mensajes).contains(c.aviso));
            // Reporting the captured error is what shows it.
            informarError(error);
        } else {
            EXPECT_THROW(a.Generar(d), OperacionAbortada);
        }
        EXPECT_EQ(textos(e.mensajes).constLast(), c.aviso);
        // With no quick creation installed and no company given, NoDisponible is shown too, before
        // SinCliente.
        if (c.alta == Alta::NoInstalada && c.empresaDestino == 0) {
            EXPECT_TRUE(textos(e.mensajes).contains(TextosAlbaranAbono::NoDisponible));
        }
    }
}

// --------------------------------------------------- a failure at any step undoes all of it

TEST(AlbaranAbono, FalloEnCualquierPasoNoDejaNada)
{
    RMA_EXIGIR_BASE_DATOS();
    struct Caso
    {
        const char *paso;
        const char *disparador; // table and event of the trigger that refuses the step
        QString aviso;          // the caption shown (internal RMA); empty: the error propagates
    };
    // Each trigger refuses one step; the note steps surface as ErrorBaseDatos, the internal RMA
    // steps as ErrorConTitulo carrying the procedure's caption.
    const Caso casos[] = {
        {"cabecera", "ALBARANESVENTA BEFORE INSERT", {}},
        {"linea", "LINEASALBARANVENTA BEFORE INSERT", {}},
        {"totales", "ALBARANESVENTA BEFORE UPDATE", {}},
        {"numero de serie", "LINEASALBARANVENTA BEFORE UPDATE", {}},
        {"cabecera del RMA interno", "CABECERARMACLIENTES BEFORE INSERT",
         TextosAlbaranAbono::ErrorCabeceraRMA},
        {"linea del RMA interno", "LINEASRMACLIENTES BEFORE INSERT",
         TextosAlbaranAbono::ErrorLineaRMA},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.paso);
        EntornoAbono e;
        const int lineaRma = e.crearLinea({});
        const int unidad = e.crearUnidad(E::ArticuloA);
        // The trigger raises EXDOCUMENTOINEXISTENTE with the text "Paso rechazado", which the
        // captioned errors must carry in their long text.
        e.bd.ejecutar({QStringLiteral("CREATE TRIGGER PRUEBA_FALLO FOR %1 AS BEGIN EXCEPTION "
                                      "EXDOCUMENTOINEXISTENTE 'Paso rechazado'; END")
                           .arg(QString::fromLatin1(c.disparador))});
        // Taken after the fixtures and the trigger exist, so only what the credit and the caller's
        // change do is compared.
        const auto antes = e.foto(lineaRma);
        DatosAbono d = EntornoAbono::datos();
        // A unit is tied in every case, so the step that updates the note line runs too.
        d.numeroSerie = unidad;
        d.textoNumeroSerie = QStringLiteral("NS%1").arg(unidad);
        // With an internal RMA requested, its header and line steps run as well.
        d.rmaInterno = EntornoAbono::rmaInterno();
        AlbaranAbono a(e.t(), e.contexto);
        {
            UnidadDeTrabajo solucion(e.t());
            Sentencia::ejecutarUna(e.t(),
                                   QStringLiteral("UPDATE LINEASRMACLIENTES SET "
                                                  "DETALLEREPARACION = 'abonada' WHERE "
                                                  "IDLINRMA = :ID"),
                                   {{QStringLiteral("ID"), lineaRma}});
            if (c.aviso.isEmpty()) {
                EXPECT_THROW(a.Generar(d), ErrorBaseDatos);
            } else {
                // Nothing is shown while the unit holds its rows: the error carries the
                // procedure's caption and the reason, and is shown once reported.
                const std::size_t mostrados = e.mensajes.dialogos.size();
                std::exception_ptr error;
                try {
                    a.Generar(d);
                } catch (const ErrorConTitulo &) {
                    error = std::current_exception();
                }
                ASSERT_TRUE(error);
                EXPECT_EQ(e.mensajes.dialogos.size(), mostrados);
                informarError(error);
                ASSERT_FALSE(e.mensajes.dialogos.empty());
                EXPECT_EQ(e.mensajes.dialogos.back().texto, c.aviso);
                EXPECT_TRUE(e.mensajes.dialogos.back().textoLargo.contains(
                    QStringLiteral("Paso rechazado")));
            }
        }
        // Commits what survived, so the snapshot reads the committed state; equal to antes means
        // the credit and the caller's change were both undone.
        e.t().commitRetaining();
        EXPECT_EQ(e.foto(lineaRma), antes);
    }
}

TEST(AlbaranAbono, TodoEnLaUnidadDelLlamador)
{
    RMA_EXIGIR_BASE_DATOS();
    // The same credit, with the caller's unit confirmed or abandoned.
    for (const bool confirma : {true, false}) {
        SCOPED_TRACE(confirma);
        EntornoAbono e;
        const int lineaRma = e.crearLinea({});
        const auto antes = e.foto(lineaRma);
        DatosAbono d = EntornoAbono::datos();
        d.rmaInterno = EntornoAbono::rmaInterno();
        AlbaranAbono a(e.t(), e.contexto);
        int id = 0;
        {
            UnidadDeTrabajo solucion(e.t());
            id = a.Generar(d);
            // Made, and not committed on its own: the solution's unit decides.
            if (confirma) solucion.confirmar();
        }
        // Commits whatever the unit left, so the snapshot sees only committed rows.
        e.t().commitRetaining();
        if (!confirma) {
            EXPECT_EQ(e.foto(lineaRma), antes);
            continue;
        }
        EXPECT_EQ(e.entero(QStringLiteral("SELECT COUNT(*) FROM ALBARANESVENTA WHERE "
                                          "IDALBARANESVENTA = :ID"),
                           {{QStringLiteral("ID"), id}}),
                  1);
        // After a Generar given rmaInterno data, the object holds the internal RMA it created.
        ASSERT_TRUE(a.rmaInterno().has_value());
        const RMAInterno r = *a.rmaInterno();
        const auto cab = e.fila(QStringLiteral("SELECT CLIENTE, RMAASIGNADO, NUMERO, ALMACEN, "
                                               "CAST(FECHALIMITE AS DATE) FROM "
                                               "CABECERARMACLIENTES WHERE IDCABRMA = :ID"),
                                {{QStringLiteral("ID"), r.idCabecera}});
        ASSERT_FALSE(cab.isEmpty());
        EXPECT_EQ(cab[0].toInt(), kClienteEmpresa);
        EXPECT_EQ(cab[1].toString(), r.codigo);
        EXPECT_EQ(cab[2].toInt(), r.numero);
        EXPECT_EQ(cab[3].toInt(), E::AlmacenAveriado);
        // The internal RMA's deadline is 15 days after today.
        EXPECT_EQ(cab[4].toDate(), QDate::currentDate().addDays(15));
        EXPECT_FALSE(r.codigo.isEmpty());
        // Exactly one RMA line, for the credited article.
        EXPECT_EQ(
            e.entero(QStringLiteral("SELECT COUNT(*) FROM LINEASRMACLIENTES WHERE CABRMA = "
                                    ":ID AND ARTICULOENTRADA = :A"),
                     {{QStringLiteral("ID"), r.idCabecera}, {QStringLiteral("A"), E::ArticuloA}}),
            1);
    }
}

// ------------------------------------------- many lines with the procedures prepared once

// A run that credits many lines passes a statement cache: the notes and internal RMAs it makes
// are the ones made without it, column for column; a line refused half-way is undone alone and
// the cached statements go on serving the next lines.
TEST(AlbaranAbono, MuchasLineasConSentenciasPreparadasUnaVez)
{
    RMA_EXIGIR_BASE_DATOS();
    EntornoAbono e;
    // Refuses the note line and the internal RMA line of the article named "Rechazado".
    e.bd.ejecutar({QStringLiteral("CREATE TRIGGER PRUEBA_RECHAZO FOR LINEASALBARANVENTA BEFORE "
                                  "INSERT AS BEGIN IF (NEW.NOMBREARTICULO = 'Rechazado') THEN "
                                  "EXCEPTION EXDOCUMENTOINEXISTENTE 'Línea rechazada'; END")});
    struct Linea
    {
        const char *nombre, *cantidad, *precio;
        bool conUnidad;
    };
    // Four lines, each in its own unit; the third is refused by the trigger and the second carries
    // a serial-number unit.
    const Linea lineas[] = {{"Primera", "2", "10", false},
                            {"Segunda", "1", "4.115", true},
                            {"Rechazado", "1", "3", false},
                            {"Cuarta", "3", "12.345", false}};
    // The note and the internal RMA of one run, with or without the cache.
    struct Hecho
    {
        int albaran = 0;
        RMAInterno rma;
    };
    // The first line that succeeds creates the note and internal RMA; the rest add to them. Each
    // line's unit is confirmed only if both steps succeed.
    const auto ejecutar = [&](CacheSentencias *cache) {
        Hecho h;
        for (const Linea &l : lineas) {
            SCOPED_TRACE(l.nombre);
            DatosAbono d = EntornoAbono::datos();
            d.nombreArticulo = QString::fromUtf8(l.nombre);
            d.cantidad = de(l.cantidad);
            d.precio = de(l.precio);
            if (l.conUnidad) {
                const int unidad = e.crearUnidad(E::ArticuloA);
                d.numeroSerie = unidad;
                d.textoNumeroSerie = QStringLiteral("NS%1").arg(unidad);
            }
            DatosRMAInterno ri = EntornoAbono::rmaInterno();
            ri.detalleAveria = d.nombreArticulo;
            AlbaranAbono a(e.t(), e.contexto);
            // nullptr for the run without a cache, so both runs use the same code path.
            a.usarSentencias(cache);
            UnidadDeTrabajo linea(e.t());
            try {
                // The internal RMA line first, as the global run does: the refused note line
                // must take it away too.
                if (h.rma.idCabecera == 0)
                    h.rma = a.CrearRMAInterno(ri);
                else
                    a.AnadirLineaRMAInterno(h.rma, ri);
                if (h.albaran == 0)
                    h.albaran = a.Generar(d);
                else
                    a.AnadirLinea(h.albaran, d);
                linea.confirmar();
            } catch (const ErrorBaseDatos &) {
                EXPECT_STREQ(l.nombre, "Rechazado");
                // With no note yet, the internal RMA header was made in the unit just undone, so
                // it is forgotten and the next line creates a new one.
                if (h.albaran == 0) h.rma = {};
            }
        }
        // Committed so the second run and the comparing queries see the first run's rows.
        e.t().commitRetaining();
        return h;
    };
    const Hecho sin = ejecutar(nullptr);
    // The cache is bound to the same transaction as the units it serves.
    CacheSentencias cache(e.t());
    const Hecho con = ejecutar(&cache);
    ASSERT_GT(sin.albaran, 0);
    ASSERT_GT(con.albaran, 0);
    // Each run made its own note, so the comparisons are between two sets of rows.
    ASSERT_NE(sin.albaran, con.albaran);

    const QString columnasLinea = QStringLiteral(
        "NOMBREARTICULO, ARTICULO, ALMACEN, CANTIDADSTOCK1, PRECIO, PRECIODIVISA, IMPORTEBRUTO, "
        "BASEIMPONIBLE, IMPORTELINEA, IMPORTEIVA, PRECIOMEDIOCOSTE, IVA, ESTADO");
    // Ordered by line id, so rows of the two runs line up one to one.
    const auto lineasDe = [&](int albaran) {
        QVector<QVector<QVariant>> r;
        Sentencia s(e.t());
        s.preparar(QStringLiteral("SELECT %1 FROM LINEASALBARANVENTA WHERE ALBARANVENTA = :A "
                                  "ORDER BY IDLINEASALBARANVENTA")
                       .arg(columnasLinea));
        s.fijar(QStringLiteral("A"), albaran);
        s.abrir();
        while (s.siguiente())
            r.append(s.fila());
        return r;
    };
    const auto lineasSin = lineasDe(sin.albaran);
    // Three lines: the refused one left nothing.
    ASSERT_EQ(lineasSin.size(), 3);
    EXPECT_EQ(lineasDe(con.albaran), lineasSin);
    const QString columnasCabecera = QStringLiteral(
        "CLIENTE, SERIEDOCUMENTO, EMPRESA, REFERENCIAALBARAN, IMPORTEBRUTO, BASEIMPONIBLE, "
        "IMPORTEIVA, IMPORTEALBARAN, APLICARIVASN, ALMACEN");
    EXPECT_EQ(e.albaran(con.albaran, columnasCabecera), e.albaran(sin.albaran, columnasCabecera));
    // 2 x 10 = 20, 1 x 4.115 rounds to 4.12 and 3 x 12.345 = 37.035 rounds to 37.04, all negated;
    // the refused line adds nothing.
    EXPECT_DOUBLE_EQ(e.albaran(con.albaran, QStringLiteral("IMPORTEBRUTO")).value(0).toDouble(),
                     -20 - 4.12 - 37.04);
    // The unit of the second line is on its note line, in both.
    EXPECT_EQ(e.entero(QStringLiteral("SELECT COUNT(*) FROM LINEASALBARANVENTA L INNER JOIN "
                                      "NUMEROSSERIE N ON (N.LINEADEVOLUCIONVENTA = "
                                      "L.IDLINEASALBARANVENTA) WHERE L.ALBARANVENTA IN (:A, :B) "
                                      "AND L.NUMEROSDESERIE = 'NS' || N.IDNUMEROSSERIE"),
                       {{QStringLiteral("A"), sin.albaran}, {QStringLiteral("B"), con.albaran}}),
              2);
    // The internal RMAs: the same three lines, numbered 1 to 3.
    const auto interno = [&](const RMAInterno &r) {
        QVector<QVector<QVariant>> f;
        Sentencia s(e.t());
        s.preparar(QStringLiteral("SELECT LINEA, DETALLEAVERIA, ARTICULOENTRADA, ALMACENENTRADA, "
                                  "ALMACENSALIDA, CANTIDADENTRADA1 FROM LINEASRMACLIENTES WHERE "
                                  "CABRMA = :C ORDER BY LINEA"));
        s.fijar(QStringLiteral("C"), r.idCabecera);
        s.abrir();
        while (s.siguiente())
            f.append(s.fila());
        return f;
    };
    const auto internoSin = interno(sin.rma);
    ASSERT_EQ(internoSin.size(), 3);
    // Line numbers run 1 to 3 with no gap where the refused line was undone, and the third is the
    // fourth input line.
    EXPECT_EQ(internoSin[2][0].toInt(), 3);
    EXPECT_EQ(internoSin[2][1].toString(), QStringLiteral("Cuarta"));
    EXPECT_EQ(interno(con.rma), internoSin);
    // Leaves the transaction committed once the comparisons are done.
    e.t().commitRetaining();
}
