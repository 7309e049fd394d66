// "Devolución Artículo" through the program's own wiring: the customer RMA screen's "Solución"
// button on a received line, worked with the keyboard, and the line read back.
#include "PantallaRMAClientes.h"

#include "app/pantallas/RegistroPantallas.h"
#include "rma_clientes/RecepcionLinea.h"
#include "rma_clientes/pantallas/TFormDevolucionArticulo.h"
#include "ui/TbvBoton.h"
#include "ui/TbvDBEdit.h"
#include "ui/TbvDBEditLookup.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

#include <functional>

using namespace rma;
using namespace rma::pruebas;

namespace {

namespace T = TiposSolucion;

class SolucionPantalla : public PantallaRMAClientes
{
protected:
    void SetUp() override
    {
        PantallaRMAClientes::SetUp();
        if (IsSkipped()) return;
        // Article 51: 10 in the central warehouse.
        e->ejecutar(QStringLiteral("INSERT INTO ARTICULOSALMACEN (ARTICULOCARACTERISTICA, "
                                   "ALMACEN, STOCKACTUAL1) VALUES (51, 1, 10)"));
        e->preferencias.EmpresaCliente = 999;
        e->preferencias.NoSolicitarRMACliente = 1;
        registrarPantallasModulo(registro);
    }

    // A line of article 51 received into the central warehouse, committed; its id.
    int lineaRecibida()
    {
        cabeceraId = e->nuevaCabecera();
        e->nuevaLinea({{QStringLiteral("ARTICULOENTRADA"), 51}});
        const int id = e->lineas().campo(QStringLiteral("IDLINRMA")).comoEntero();
        RecepcionLinea r(e->rma(), e->modulos->contexto);
        EXPECT_TRUE(r.Abrir().abierta);
        EXPECT_TRUE(r.Grabar({}));
        e->transaccion().commitRetaining();
        return id;
    }

    // Opens the solution from the RMA screen's button and runs `accion` on it.
    void solucionar(int idLinea, const std::function<void(TFormDevolucionArticulo *)> &accion)
    {
        mostrar({cabeceraId, idLinea});
        TbvBoton *boton = pantalla->botonLinea(QStringLiteral("Solución"));
        ASSERT_NE(boton, nullptr);
        auto *temporizador = new QTimer(pantalla.get());
        temporizador->setInterval(20);
        QObject::connect(temporizador, &QTimer::timeout, temporizador, [=, this] {
            auto *d = qobject_cast<TFormDevolucionArticulo *>(QApplication::activeModalWidget());
            if (!d || !d->isVisible()) return;
            temporizador->stop();
            temporizador->deleteLater();
            ++ventanasVistas;
            accion(d);
            if (d->isVisible() && !cerradaEsperada) {
                ADD_FAILURE() << "the window is still open";
                d->Salir();
            }
        });
        temporizador->start();
        QTest::mouseClick(boton, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(ventanasVistas, 1);
    }

    static void pulsar(QWidget *control)
    {
        control->setFocus();
        QApplication::processEvents();
        QTest::keyClick(control, Qt::Key_Space);
        QApplication::processEvents();
    }
    QVector<QVariant> linea(int id)
    {
        return e->fila(QStringLiteral("SELECT SOLUCIONADO, TIPOSOLUCION, ESTADOARTICULO, "
                                      "ARTICULONUEVO, CANTIDADNUEVO1, FECHADEVOLUCION "
                                      "FROM LINEASRMACLIENTES WHERE IDLINRMA = :L"),
                       {{QStringLiteral("L"), id}});
    }
    // The exit movements of article 51 in the central warehouse: how many, and their units.
    QPair<int, double> salidas()
    {
        const QVector<QVariant> f = e->fila(
            QStringLiteral("SELECT COUNT(*), SUM(CANTIDADSTOCK1) FROM MOVIMIENTOSALMACEN WHERE "
                           "ARTICULO = 51 AND ALMACEN = 1 AND DESCRIPCIONMOVIMIENTO "
                           "STARTING WITH 'Salida'"));
        return {f.value(0).toInt(), f.value(1).toDouble()};
    }
    double stock()
    {
        return e
            ->fila(QStringLiteral("SELECT STOCKACTUAL1 FROM ARTICULOSALMACEN WHERE "
                                  "ARTICULOCARACTERISTICA = 51 AND ALMACEN = 1"))
            .value(0)
            .toDouble();
    }

    RegistroPantallas registro;
    int cabeceraId = 0;
    int ventanasVistas = 0;
    bool cerradaEsperada = false;
};

// "Reparado" with the space bar, the notes typed, "Aceptar" with the space bar: the line is solved
// as repaired and the unit that entered goes back out of the warehouse (one exit movement).
TEST_F(SolucionPantalla, ReparadoConElTecladoDevuelveLaUnidad)
{
    const int id = lineaRecibida();
    ASSERT_DOUBLE_EQ(stock(), 11.0);
    QString titulo, panel;
    solucionar(id, [&](TFormDevolucionArticulo *d) {
        titulo = d->windowTitle();
        EXPECT_EQ(d->etiquetaPanel->text(), TextosSolucion::PanelRecepcion);
        EXPECT_EQ(d->editArticuloDevuelto->text(), QStringLiteral("Pantalla 24 pulgadas"));
        pulsar(d->botonReparado);
        panel = d->etiquetaPanel->text();
        // The other solutions are off once one is chosen.
        EXPECT_FALSE(d->botonReposicion->isEnabled());
        EXPECT_FALSE(d->editSerie->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(d->memoNotas));
        QTest::keyClicks(d->memoNotas, QStringLiteral("Cambiada la fuente"));
        // Enter in a field never closes the window.
        QTest::keyClick(d->memoNotas, Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(d->isVisible());
        pulsar(d->botonAceptar);
    });
    EXPECT_EQ(titulo, QStringLiteral("Devolución Artículo"));
    EXPECT_EQ(panel, QStringLiteral("Reparado el mismo Artículo"));
    const QVector<QVariant> l = linea(id);
    ASSERT_FALSE(l.isEmpty());
    EXPECT_EQ(l[0].toInt(), 1);
    EXPECT_EQ(l[1].toString(), T::Reparado);
    EXPECT_EQ(l[2].toString(), QStringLiteral("X"));
    EXPECT_EQ(l[3].toInt(), 51);
    EXPECT_FALSE(l[5].isNull());
    EXPECT_EQ(e->fila(QStringLiteral("SELECT DETALLEREPARACION FROM LINEASRMACLIENTES WHERE "
                                     "IDLINRMA = :L"),
                      {{QStringLiteral("L"), id}})
                  .value(0)
                  .toString(),
              QStringLiteral("Cambiada la fuente"));
    EXPECT_EQ(salidas().first, 1);
    EXPECT_DOUBLE_EQ(salidas().second, 1.0);
    EXPECT_DOUBLE_EQ(stock(), 10.0);
    // The screen shows the line solved.
    EXPECT_EQ(e->lineas().campo(QStringLiteral("SOLUCIONADO")).comoEntero(), 1);
}

// "Reposición": the same article leaves the central warehouse for the customer; the line keeps
// the replacement's article and quantity.
TEST_F(SolucionPantalla, ReposicionSacaElArticuloDelAlmacen)
{
    const int id = lineaRecibida();
    QString articulo;
    bool cantidad = false;
    solucionar(id, [&](TFormDevolucionArticulo *d) {
        pulsar(d->botonReposicion);
        EXPECT_EQ(d->etiquetaPanel->text(), QStringLiteral("Reposición por un Artículo Igual"));
        articulo = d->editArticulo->text();
        cantidad = d->editCantidad->isEnabled();
        EXPECT_TRUE(d->editAlmacenSalida->isEnabled());
        pulsar(d->botonAceptar);
    });
    EXPECT_FALSE(articulo.isEmpty());
    EXPECT_TRUE(cantidad); // 11 in stock
    const QVector<QVariant> l = linea(id);
    ASSERT_FALSE(l.isEmpty());
    EXPECT_EQ(l[0].toInt(), 1);
    EXPECT_EQ(l[1].toString(), T::Reposicion);
    EXPECT_EQ(l[3].toInt(), 51);
    EXPECT_DOUBLE_EQ(l[4].toDouble(), 1.0);
    EXPECT_EQ(salidas().first, 1);
    EXPECT_DOUBLE_EQ(stock(), 10.0);
}

// A solution chosen and the window closed with Esc: nothing of it is kept, no question asked
// (Reposición is not one of the solutions kept on closing).
TEST_F(SolucionPantalla, CerrarSinAceptarCancelaLaSolucion)
{
    const int id = lineaRecibida();
    solucionar(id, [&](TFormDevolucionArticulo *d) {
        pulsar(d->botonReposicion);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(dialogosCon(TextosSolucion::ConfirmarDatosLinea), 0);
    const QVector<QVariant> l = linea(id);
    ASSERT_FALSE(l.isEmpty());
    EXPECT_EQ(l[0].toInt(), 0);
    EXPECT_TRUE(l[1].isNull());
    EXPECT_EQ(salidas().first, 0);
    EXPECT_FALSE(e->lineas().enEdicion());
}

// "Sin Arreglo" closed with Esc asks to keep the line; "No" leaves it unsolved.
TEST_F(SolucionPantalla, SinArregloAlCerrarPreguntaYNoLaGuarda)
{
    const int id = lineaRecibida();
    QString notas;
    solucionar(id, [&](TFormDevolucionArticulo *d) {
        pulsar(d->botonSinArreglo);
        notas = d->memoNotas->toPlainText();
        EXPECT_FALSE(d->editArticulo->isVisible());
        e->mensajes.responder(false); // "¿Confirma Datos de Línea?"
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QApplication::processEvents();
    });
    EXPECT_EQ(notas, TextosSolucion::SinArreglo);
    EXPECT_EQ(dialogosCon(TextosSolucion::ConfirmarDatosLinea), 1);
    EXPECT_EQ(linea(id).value(0).toInt(), 0);
    EXPECT_TRUE(linea(id).value(1).isNull());
}

// The stock exit fails: the error is shown, the window stays open with the solution still
// chosen, nothing is written; Esc then leaves the line as it was.
TEST_F(SolucionPantalla, FalloAlGrabarSeInformaYLaVentanaSigueAbierta)
{
    // Before anything reads the table: a trigger made later is not seen by the statements
    // already prepared on it.
    e->ejecutar(QStringLiteral(
        "CREATE TRIGGER PRUEBA_FALLO FOR MOVIMIENTOSALMACEN BEFORE INSERT AS BEGIN IF "
        "(NEW.DESCRIPCIONMOVIMIENTO STARTING WITH 'Salida') THEN EXCEPTION "
        "EXDOCUMENTOINEXISTENTE 'Almacén bloqueado'; END"));
    e->transaccion().commitRetaining();
    const int id = lineaRecibida();
    cerradaEsperada = true;
    bool abierta = false;
    QString panel;
    solucionar(id, [&](TFormDevolucionArticulo *d) {
        pulsar(d->botonReparado);
        pulsar(d->botonAceptar);
        abierta = d->isVisible();
        panel = d->etiquetaPanel->text();
        d->Salir();
    });
    EXPECT_TRUE(abierta);
    EXPECT_EQ(panel, QStringLiteral("Reparado el mismo Artículo"));
    int errores = 0;
    for (const DialogoMostrado &m : e->mensajes.dialogos)
        if ((m.texto + m.textoLargo).contains(QStringLiteral("Almacén bloqueado"))) ++errores;
    EXPECT_EQ(errores, 1);
    EXPECT_EQ(linea(id).value(0).toInt(), 0);
    EXPECT_TRUE(linea(id).value(1).isNull());
    EXPECT_EQ(salidas().first, 0);
}

} // namespace
