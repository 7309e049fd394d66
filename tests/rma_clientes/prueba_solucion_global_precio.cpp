// The credit price of each line of a global credit run: the customer's sales only, never the
// credit note the same run is writing.

#include "EntornoRMAClientes.h"
#include "rma_clientes/RecepcionLinea.h"
#include "rma_clientes/SolucionGlobal.h"

#include <gtest/gtest.h>

using namespace rma;
using namespace rma::pruebas;

// Two received lines of an article the customer never bought: the first received 2, the
// second 1. Each has no sale to take its price from, so the amount is asked for each (10 both
// times). The price look-up (the customer's latest sale of the article, by customer or tax id)
// must not find the line the first wrote on the run's own note (5 = 10 / 2) and credit the
// second 5 without asking.
TEST(SolucionGlobalPrecio, LaSegundaLineaNoTomaElPrecioDelAbonoDeLaPrimera)
{
    RMA_EXIGIR_BASE_DATOS();
    EntornoRMAClientes e;
    e.ejecutar(QStringLiteral("INSERT INTO ARTICULOSALMACEN (ARTICULOCARACTERISTICA, ALMACEN, "
                              "STOCKACTUAL1) VALUES (51, 1, 10)"));
    e.ejecutar(QStringLiteral("INSERT INTO CLIENTES (IDCLIENTES, CODIGO, NOMBRE, NIF) VALUES "
                              "(700, 'C700', 'Cliente Abono', 'B99999999')"));
    e.preferencias.EmpresaCliente = 999;
    e.preferencias.NoSolicitarRMACliente = 1;
    e.preferencias.IdSerieDocumentoAbono = 11;
    const int cabecera = e.nuevaCabecera();
    e.ejecutar(QStringLiteral("UPDATE CABECERARMACLIENTES SET NIF = 'B99999999' WHERE "
                              "IDCABRMA = :C"),
               {{QStringLiteral("C"), cabecera}});
    QVector<int> ids;
    for (const int cantidad : {2, 1}) {
        e.nuevaLinea({{QStringLiteral("ARTICULOENTRADA"), 51},
                      {QStringLiteral("CANTIDADSALIDA1"), cantidad}});
        const int id = e.lineas().campo(QStringLiteral("IDLINRMA")).comoEntero();
        e.rma().abrirRMA(cabecera);
        ASSERT_TRUE(e.lineas().localizar(QStringLiteral("IDLINRMA"), id));
        RecepcionLinea r(e.rma(), e.modulos->contexto);
        ASSERT_TRUE(r.Abrir().abierta);
        ASSERT_TRUE(r.Grabar({}));
        e.ejecutar(QStringLiteral("UPDATE LINEASRMACLIENTES SET CANTIDADENTRADA1 = :Q WHERE "
                                  "IDLINRMA = :L"),
                   {{QStringLiteral("Q"), cantidad}, {QStringLiteral("L"), id}});
        ids << id;
    }
    e.rma().abrirRMA(cabecera);
    SolucionGlobal s(e.rma(), e.modulos->contexto);
    s.CargarRMA(cabecera);
    s.SeleccionarTodos();
    ASSERT_TRUE(s.ElegirSolucion(SolucionGlobal::Abono));
    int preguntas = 0;
    const auto r = s.Aceptar(QStringLiteral("Memo"), [&](const QString &) {
        ++preguntas;
        return QStringLiteral("10");
    });
    ASSERT_TRUE(r.fallo.isEmpty()) << r.fallo.toStdString();
    EXPECT_EQ(preguntas, 2);
    for (const int id : ids)
        EXPECT_DOUBLE_EQ(e.fila(QStringLiteral("SELECT IMPORTEABONO FROM LINEASRMACLIENTES "
                                               "WHERE IDLINRMA = :L"),
                                {{QStringLiteral("L"), id}})
                             .value(0)
                             .toDouble(),
                         10.0)
            << id;
}
