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
