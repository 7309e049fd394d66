#include "EntornoRMAClientes.h"
#include "rma_clientes/RecepcionLinea.h"
#include "rma_clientes/SolucionGlobal.h"

#include <gtest/gtest.h>

using namespace rma;
using namespace rma::pruebas;

namespace {

// A customer RMA of customer 100 whose tax id is a customer's (the credit notes' customer),
// with article 51 in stock in the central warehouse and three lines received there.
class EntornoGlobal : public EntornoRMAClientes
{
public:
    EntornoGlobal()
    {
        ejecutar(QStringLiteral("INSERT INTO ARTICULOSALMACEN (ARTICULOCARACTERISTICA, ALMACEN, "
                                "STOCKACTUAL1) VALUES (51, 1, 10)"));
        ejecutar(QStringLiteral("INSERT INTO CLIENTES (IDCLIENTES, CODIGO, NOMBRE, NIF) VALUES "
                                "(700, 'C700', 'Cliente Abono', 'B99999999')"));
        preferencias.EmpresaCliente = 999;
        preferencias.NoSolicitarRMACliente = 1;
        preferencias.IdSerieDocumentoAbono = 11;
        cabeceraId = nuevaCabecera();
        ejecutar(QStringLiteral("UPDATE CABECERARMACLIENTES SET NIF = 'B99999999' WHERE "
                                "IDCABRMA = :C"),
                 {{QStringLiteral("C"), cabeceraId}});
    }

    QVariant valor(const QString &sql, const QVariantHash &p = {}) { return fila(sql, p).value(0); }
    int cuenta(const QString &tabla)
    {
        return valor(QStringLiteral("SELECT COUNT(*) FROM ") + tabla).toInt();
    }
    QVector<QVariant> linea(int id)
    {
        return fila(QStringLiteral("SELECT SOLUCIONADO, TIPOSOLUCION, CANTIDADENTRADA1, LINEA, "
                                   "DETALLEREPARACION FROM LINEASRMACLIENTES WHERE IDLINRMA = :L"),
                    {{QStringLiteral("L"), id}});
    }
    int lineaRecibida(int cantidad = 1)
    {
        nuevaLinea({{QStringLiteral("ARTICULOENTRADA"), 51},
                    {QStringLiteral("CANTIDADSALIDA1"), cantidad}});
        const int id = lineas().campo(QStringLiteral("IDLINRMA")).comoEntero();
        rma().abrirRMA(cabeceraId);
        EXPECT_TRUE(lineas().localizar(QStringLiteral("IDLINRMA"), id));
        RecepcionLinea r(rma(), modulos->contexto);
        EXPECT_TRUE(r.Abrir().abierta);
        EXPECT_TRUE(r.Grabar({}));
        ejecutar(QStringLiteral("UPDATE LINEASRMACLIENTES SET CANTIDADENTRADA1 = :Q WHERE "
                                "IDLINRMA = :L"),
                 {{QStringLiteral("Q"), cantidad}, {QStringLiteral("L"), id}});
        return id;
    }
    // The lines of the credit notes made (all but none before).
    QVector<int> lineasAlbaran(int idAlbaran)
    {
        return {valor(QStringLiteral("SELECT COUNT(*) FROM LINEASALBARANVENTA WHERE "
                                     "ALBARANVENTA = :A"),
                      {{QStringLiteral("A"), idAlbaran}})
                    .toInt()};
    }

    int cabeceraId = 0;
};

// Three lines credited with 10 each; every amount question answered yes.
struct Credito
{
    EntornoGlobal e;
    QVector<int> ids;
    SolucionGlobal s{e.rma(), e.modulos->contexto};
    Credito()
    {
        for (int i = 0; i < 3; ++i)
            ids << e.lineaRecibida();
        e.rma().abrirRMA(e.cabeceraId);
        s.CargarRMA(e.cabeceraId);
        s.SeleccionarTodos();
    }
    SolucionGlobal::Resultado aceptar()
    {
        EXPECT_TRUE(s.ElegirSolucion(SolucionGlobal::Abono));
        return s.Aceptar(QStringLiteral("Memo"),
                         [](const QString &) { return QStringLiteral("10"); });
    }
};

} // namespace

// Lines credited in one run go into one credit note, one note line per line, and each line
// keeps the memo and the note's reference.
TEST(SolucionGlobal, AbonoDeVariasLineasEnUnAlbaran)
{
    RMA_EXIGIR_BASE_DATOS();
    Credito c;
    const int albaranes = c.e.cuenta(QStringLiteral("ALBARANESVENTA"));
    const auto r = c.aceptar();
    EXPECT_TRUE(r.fallo.isEmpty()) << r.fallo.toStdString();
    EXPECT_EQ(r.solucionadas.size(), 3);
    ASSERT_GT(r.idAlbaran, 0);
    EXPECT_EQ(c.e.cuenta(QStringLiteral("ALBARANESVENTA")), albaranes + 1);
    EXPECT_EQ(c.e.lineasAlbaran(r.idAlbaran).value(0), 3);
    for (const int id : c.ids) {
        const auto l = c.e.linea(id);
        EXPECT_EQ(l.value(0).toInt(), 1);
        EXPECT_EQ(l.value(1).toString(), QStringLiteral("A"));
        EXPECT_TRUE(
            l.value(4).toString().startsWith(QStringLiteral("Memo\r\n\r\nGenerado Albarán Nº.: ")))
            << l.value(4).toString().toStdString();
        // The change history records the solution as an edit of the line.
        const QString notas = c.e.valor(QStringLiteral("SELECT NOTAS FROM HISTORIAL_RMA WHERE "
                                                       "ID_LINRMA = :L AND TIPOACCION = 'M'"),
                                        {{QStringLiteral("L"), id}})
                                  .toString();
        EXPECT_TRUE(notas.contains(QStringLiteral("Tipo Solución = A"))) << notas.toStdString();
    }
    EXPECT_EQ(c.e.transaccion().accionesPendientes(), 0);
}

// A failure at the second line: the first stays solved with its note line, the second and the
// third are untouched, the note holds exactly the first, and the user is told which.
TEST(SolucionGlobal, FalloEnUnaLineaDejaLasDemasEnteras)
{
    RMA_EXIGIR_BASE_DATOS();
    Credito c;
    c.e.ejecutar(QStringLiteral("CREATE TRIGGER PRUEBA_FALLO FOR LINEASRMACLIENTES BEFORE UPDATE "
                                "AS BEGIN IF (NEW.IDLINRMA = %1 AND NEW.SOLUCIONADO = 1) THEN "
                                "EXCEPTION EXDOCUMENTOINEXISTENTE 'Línea bloqueada'; END")
                     .arg(c.ids[1]));
    const auto r = c.aceptar();
    EXPECT_FALSE(r.fallo.isEmpty());
    ASSERT_EQ(r.solucionadas.size(), 1);
    ASSERT_GT(r.idAlbaran, 0);
    EXPECT_EQ(c.e.lineasAlbaran(r.idAlbaran).value(0), 1);
    EXPECT_EQ(c.e.linea(c.ids[0]).value(0).toInt(), 1);
    for (const int id : {c.ids[1], c.ids[2]}) {
        EXPECT_EQ(c.e.linea(id).value(0).toInt(), 0);
        EXPECT_TRUE(c.e.linea(id).value(1).isNull());
    }
    EXPECT_TRUE(c.e.mensajes.ultimo().texto.contains(r.solucionadas.first()));
    EXPECT_EQ(c.e.transaccion().accionesPendientes(), 0);
}

// The user closes the progress window after the second line: two lines solved, both on the
// note, the third untouched.
TEST(SolucionGlobal, DetenerAMitadDejaLasLineasEnteras)
{
    RMA_EXIGIR_BASE_DATOS();
    Credito c;
    c.e.mensajes.cerrarProgresoEnPaso(2);
    const auto r = c.aceptar();
    EXPECT_TRUE(r.detenida);
    EXPECT_EQ(r.solucionadas.size(), 2);
    EXPECT_EQ(c.e.lineasAlbaran(r.idAlbaran).value(0), 2);
    EXPECT_EQ(c.e.linea(c.ids[2]).value(0).toInt(), 0);
}

// A line received 5 solved with 2: it keeps 2, and a new unsolved line with 3 and the next
// number holds the rest.
TEST(SolucionGlobal, CantidadParcialDivideLaLinea)
{
    RMA_EXIGIR_BASE_DATOS();
    EntornoGlobal e;
    const int id = e.lineaRecibida(5);
    const int maxLinea = e.valor(QStringLiteral("SELECT MAX(LINEA) FROM LINEASRMACLIENTES WHERE "
                                                "CABRMA = :C"),
                                 {{QStringLiteral("C"), e.cabeceraId}})
                             .toInt();
    e.rma().abrirRMA(e.cabeceraId);
    SolucionGlobal s(e.rma(), e.modulos->contexto);
    s.CargarRMA(e.cabeceraId);
    ASSERT_EQ(s.filas.recuento(), 1);
    s.SeleccionarTodos();
    // Edge cases of the quantity: not a number, more than received, then a valid one.
    EXPECT_FALSE(s.ConfirmarCantidad(QStringLiteral("dos")));
    EXPECT_EQ(e.mensajes.ultimo().texto, TextosSolucionGlobal::CantidadNoNumerica);
    EXPECT_FALSE(s.ConfirmarCantidad(QStringLiteral("7")));
    EXPECT_EQ(e.mensajes.ultimo().texto, TextosSolucionGlobal::cantidadSuperior(5));
    EXPECT_EQ(s.filas.campo(QStringLiteral("Cantidad")).comoDouble(), 5.0);
    EXPECT_TRUE(s.ConfirmarCantidad(QStringLiteral("2")));
    ASSERT_TRUE(s.ElegirSolucion(SolucionGlobal::Reparado));
    const auto r = s.Aceptar(QString());
    EXPECT_TRUE(r.fallo.isEmpty()) << r.fallo.toStdString();
    const auto l = e.linea(id);
    EXPECT_EQ(l.value(0).toInt(), 1);
    EXPECT_EQ(l.value(2).toDouble(), 2.0);
    // The memo left empty empties the line's repair text.
    EXPECT_TRUE(l.value(4).toString().isEmpty());
    const QVector<QVariant> resto =
        e.fila(QStringLiteral("SELECT SOLUCIONADO, CANTIDADENTRADA1, CANTIDADSALIDA1, LINEA FROM "
                              "LINEASRMACLIENTES WHERE CABRMA = :C AND IDLINRMA <> :L"),
               {{QStringLiteral("C"), e.cabeceraId}, {QStringLiteral("L"), id}});
    ASSERT_FALSE(resto.isEmpty());
    EXPECT_EQ(resto.value(0).toInt(), 0);
    EXPECT_EQ(resto.value(1).toDouble(), 3.0);
    EXPECT_EQ(resto.value(2).toDouble(), 3.0);
    EXPECT_EQ(resto.value(3).toInt(), maxLinea + 1);
}

// The choice's refusals: nothing selected, and credit or replacement of an RMA made out to the
// company itself.
TEST(SolucionGlobal, EleccionRechazada)
{
    RMA_EXIGIR_BASE_DATOS();
    EntornoGlobal e;
    e.lineaRecibida();
    e.rma().abrirRMA(e.cabeceraId);
    SolucionGlobal s(e.rma(), e.modulos->contexto);
    s.CargarRMA(e.cabeceraId);
    EXPECT_FALSE(s.ElegirSolucion(SolucionGlobal::Reparado));
    EXPECT_EQ(e.mensajes.ultimo().texto, TextosSolucionGlobal::SinSeleccion);
    s.SeleccionarTodos();
    e.preferencias.EmpresaCliente = 100;
    for (const int item :
         {SolucionGlobal::Reposicion, SolucionGlobal::Cambio, SolucionGlobal::Abono}) {
        EXPECT_FALSE(s.ElegirSolucion(item));
        EXPECT_TRUE(e.mensajes.ultimo().texto.contains(QStringLiteral("a nombre de la Empresa")));
        EXPECT_EQ(s.item, SolucionGlobal::Ninguno);
    }
    EXPECT_TRUE(s.ElegirSolucion(SolucionGlobal::SinAveria));
}

// Credit at the price the article was sold at: the customer's sale gives price and VAT and no
// amount is asked; without a sale the user is told and types the amount. With internal RMAs
// on, the run's credited lines go into one internal RMA, announced once the run is over and
// added to the browse list.
TEST(SolucionGlobal, AbonoAlPrecioDeVentaYUnRMAInterno)
{
    RMA_EXIGIR_BASE_DATOS();
    Credito c;
    c.e.preferencias.NoSolicitarRMACliente = 0;
    // The internal RMA is made out to the company's own customer.
    c.e.ejecutar(QStringLiteral("INSERT INTO CLIENTES (IDCLIENTES, CODIGO, NOMBRE) VALUES (999, "
                                "'C999', 'Empresa')"));
    c.e.ejecutar(QStringLiteral("INSERT INTO ALBARANESVENTA (IDALBARANESVENTA, EMPRESA, "
                                "SERIEDOCUMENTO, NUMERO, FECHAALBARAN, CLIENTE) VALUES "
                                "(900, 3, 10, 1, '2025-01-01', 100)"));
    c.e.ejecutar(QStringLiteral("INSERT INTO LINEASALBARANVENTA (IDLINEASALBARANVENTA, "
                                "ALBARANVENTA, ARTICULO, CANTIDADSTOCK1, PRECIO, PORCENTAJEIVA, "
                                "PORCENTAJERECARGO, PRECIOMEDIOCOSTE) VALUES "
                                "(900, 900, 51, 1, 10.5, 21, 0, 3)"));
    QVector<DocumentoGenerado> anunciados;
    c.e.rma().enlaces.mostrarDocumentoGenerado = [&](const DocumentoGenerado &d) {
        anunciados << d;
    };
    c.e.rma().CargarRxCabeceraClientes();
    int preguntasImporte = 0;
    ASSERT_TRUE(c.s.ElegirSolucion(SolucionGlobal::Abono));
    const auto r = c.s.Aceptar(QStringLiteral("Memo"), [&](const QString &) {
        ++preguntasImporte;
        return QStringLiteral("1");
    });
    EXPECT_TRUE(r.fallo.isEmpty()) << r.fallo.toStdString()
                                 << c.e.mensajes.ultimo().textoLargo.toStdString();
    EXPECT_EQ(preguntasImporte, 0);
    for (const int id : c.ids)
        EXPECT_DOUBLE_EQ(c.e.valor(QStringLiteral("SELECT IMPORTEABONO FROM LINEASRMACLIENTES "
                                                  "WHERE IDLINRMA = :L"),
                                   {{QStringLiteral("L"), id}})
                             .toDouble(),
                         10.5);
    EXPECT_DOUBLE_EQ(c.e.valor(QStringLiteral("SELECT SUM(PRECIO) FROM LINEASALBARANVENTA WHERE "
                                              "ALBARANVENTA = :A"),
                               {{QStringLiteral("A"), r.idAlbaran}})
                         .toDouble(),
                     31.5);
    ASSERT_GT(r.rmaInterno.idCabecera, 0);
    EXPECT_EQ(c.e.valor(QStringLiteral("SELECT COUNT(*) FROM LINEASRMACLIENTES WHERE CABRMA = :C"),
                        {{QStringLiteral("C"), r.rmaInterno.idCabecera}})
                  .toInt(),
              3);
    ASSERT_EQ(anunciados.size(), 1);
    EXPECT_EQ(anunciados[0].idCabecera, r.rmaInterno.idCabecera);
    EXPECT_TRUE(c.e.rma().RxCabeceraClientes.localizar(QStringLiteral("IDCABRMA"),
                                                       r.rmaInterno.idCabecera));
}

// No sale of the article to this customer: the notice, then the amount typed for each line.
TEST(SolucionGlobal, AbonoSinVentaPideElImporte)
{
    RMA_EXIGIR_BASE_DATOS();
    Credito sinVenta;
    ASSERT_TRUE(sinVenta.s.ElegirSolucion(SolucionGlobal::Abono));
    int preguntas = 0;
    const auto r2 = sinVenta.s.Aceptar(QString(), [&](const QString &) {
        ++preguntas;
        return QStringLiteral("4");
    });
    EXPECT_EQ(preguntas, 3);
    EXPECT_TRUE(sinVenta.e.mensajes.vio(TextosSolucionGlobal::SinVenta));
    EXPECT_EQ(sinVenta.e.lineasAlbaran(r2.idAlbaran).value(0), 3);
}

// The company screen lists the open lines of every RMA made out to the company's customer,
// not those of an occasional customer that happens to share its id, nor solved or expected
// ones; Reposición leaves out a row whose article has no stock and goes on with the others.
TEST(SolucionGlobal, PantallaDeLaEmpresaYReposicionSinStock)
{
    RMA_EXIGIR_BASE_DATOS();
    EntornoGlobal e;
    e.preferencias.EmpresaCliente = 100;
    const int a = e.lineaRecibida();
    const int b = e.lineaRecibida();
    const int primera = e.cabeceraId;
    const int segunda = e.cabeceraId = e.nuevaCabecera();
    const int otra = e.lineaRecibida();
    e.nuevaLinea(); // expected, not received
    const int ocasional = e.nuevaCabecera();
    e.ejecutar(QStringLiteral("UPDATE CABECERARMACLIENTES SET CLIENTEOCASIONALSN = 1 WHERE "
                              "IDCABRMA = :C"),
               {{QStringLiteral("C"), ocasional}});
    e.cabeceraId = ocasional;
    e.lineaRecibida();
    e.ejecutar(QStringLiteral("UPDATE LINEASRMACLIENTES SET SOLUCIONADO = 1 WHERE IDLINRMA = :L"),
               {{QStringLiteral("L"), b}});
    // Article 50 has no stock in the central warehouse.
    e.ejecutar(QStringLiteral("UPDATE LINEASRMACLIENTES SET ARTICULOENTRADA = 50 WHERE IDLINRMA = "
                              ":L"),
               {{QStringLiteral("L"), otra}});

    SolucionGlobal s(e.rma(), e.modulos->contexto);
    s.CargarEmpresa();
    QSet<int> lineas, cabeceras;
    for (s.filas.primero(); !s.filas.eof(); s.filas.siguiente()) {
        lineas << s.filas.campo(QStringLiteral("IdLineaRMA")).comoEntero();
        cabeceras << s.filas.campo(QStringLiteral("IdCabRMA")).comoEntero();
        EXPECT_FALSE(s.filas.campo(QStringLiteral("RMAAsignado")).comoTexto().isEmpty());
    }
    EXPECT_EQ(lineas, (QSet<int>{a, otra}));
    EXPECT_EQ(cabeceras, (QSet<int>{primera, segunda}));

    // The RMA open in the data module is the occasional customer's: replacement is allowed.
    e.preferencias.EmpresaCliente = 999;
    s.SeleccionarTodos();
    double cantidadVentana = 0;
    ASSERT_TRUE(s.ElegirSolucion(SolucionGlobal::Reposicion, [&](double cantidad, int) {
        cantidadVentana = cantidad;
        SolucionGlobal::ArticuloCambio r;
        r.id = 51;
        r.codigo = QStringLiteral("51");
        r.idAlmacen = 1;
        return std::optional<SolucionGlobal::ArticuloCambio>(r);
    }));
    EXPECT_TRUE(e.mensajes.vio(TextosSolucionGlobal::sinStockReposicion(
        QStringLiteral("Pantalla 24 pulgadas"), 0)));
    EXPECT_EQ(cantidadVentana, 2.0); // the total of the rows selected before the stock check
    const auto r = s.Aceptar(QStringLiteral("Cambiado"));
    EXPECT_TRUE(r.fallo.isEmpty()) << r.fallo.toStdString();
    EXPECT_EQ(r.solucionadas.size(), 1);
    EXPECT_EQ(e.linea(a).value(1).toString(), QStringLiteral("O"));
    EXPECT_EQ(e.linea(otra).value(0).toInt(), 0);
}

// The internal RMA's procedure refuses the second line: the first stays credited with its note
// and internal RMA lines, and the summary names the procedure and the database's reason.
TEST(SolucionGlobal, FalloDelRMAInternoSeExplica)
{
    RMA_EXIGIR_BASE_DATOS();
    Credito c;
    c.e.preferencias.NoSolicitarRMACliente = 0;
    c.e.ejecutar(QStringLiteral("INSERT INTO CLIENTES (IDCLIENTES, CODIGO, NOMBRE) VALUES (999, "
                                "'C999', 'Empresa')"));
    c.e.ejecutar(QStringLiteral("CREATE TRIGGER PRUEBA_FALLO FOR LINEASRMACLIENTES BEFORE INSERT "
                                "AS BEGIN IF (NEW.ARTICULOENTRADA = 51 AND (SELECT COUNT(*) FROM "
                                "LINEASRMACLIENTES X WHERE X.CABRMA = NEW.CABRMA) > 0) THEN "
                                "EXCEPTION EXDOCUMENTOINEXISTENTE 'RMA interno lleno'; END"));
    const auto r = c.aceptar();
    ASSERT_EQ(r.solucionadas.size(), 1);
    EXPECT_TRUE(r.fallo.contains(TextosAlbaranAbono::ErrorLineaRMA)) << r.fallo.toStdString();
    EXPECT_TRUE(r.fallo.contains(QStringLiteral("RMA interno lleno"))) << r.fallo.toStdString();
    EXPECT_EQ(c.e.lineasAlbaran(r.idAlbaran).value(0), 1);
    EXPECT_EQ(c.e.linea(c.ids[1]).value(0).toInt(), 0);
}
