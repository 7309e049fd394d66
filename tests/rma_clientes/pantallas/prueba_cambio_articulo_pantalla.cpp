// "Cambio Artículo Devuelto" through the program's own wiring: the customer RMA screen's
// "Cambio Directo" button on a received line, worked with the keyboard, and the line read back.
#include "PantallaRMAClientes.h"

#include "app/pantallas/RegistroPantallas.h"
#include "mantenimiento/pantallas/TFormMantenimientoRMA.h"
#include "resolucion/pantallas/TbvScan.h"
#include "rma_clientes/RecepcionLinea.h"
#include "rma_clientes/SolucionLinea.h"
#include "rma_clientes/pantallas/TFormCambioArticulo.h"
#include "ui/BarraPistas.h"
#include "ui/TbvBoton.h"
#include "ui/TbvDBEditLookup.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <functional>

using namespace rma;
using namespace rma::pruebas;

namespace {

class CambioPantalla : public PantallaRMAClientes
{
protected:
    void SetUp() override
    {
        PantallaRMAClientes::SetUp();
        if (IsSkipped()) return;
        // Article 51: 10 in the central warehouse; article 52: 3.
        e->ejecutar(QStringLiteral("INSERT INTO ARTICULOSALMACEN (ARTICULOCARACTERISTICA, "
                                   "ALMACEN, STOCKACTUAL1) VALUES (51, 1, 10)"));
        e->ejecutar(QStringLiteral("INSERT INTO ARTICULOSALMACEN (ARTICULOCARACTERISTICA, "
                                   "ALMACEN, STOCKACTUAL1) VALUES (52, 1, 3)"));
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

    // Opens the exchange from the RMA screen's button and runs `accion` on it.
    void cambiar(int idLinea, const std::function<void(TFormCambioArticulo *)> &accion)
    {
        mostrar({cabeceraId, idLinea});
        TbvBoton *boton = pantalla->botonLinea(QStringLiteral("Cambio Directo"));
        ASSERT_NE(boton, nullptr);
        auto *temporizador = new QTimer(pantalla.get());
        temporizador->setInterval(20);
        QObject::connect(temporizador, &QTimer::timeout, temporizador, [=, this] {
            auto *d = qobject_cast<TFormCambioArticulo *>(QApplication::activeModalWidget());
            if (!d || !d->isVisible()) return;
            temporizador->stop();
            temporizador->deleteLater();
            ++ventanasVistas;
            accion(d);
            if (d->isVisible()) {
                ADD_FAILURE() << "the window is still open";
                d->reject();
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
        return e->fila(QStringLiteral("SELECT SOLUCIONADO, TIPOSOLUCION, ARTICULONUEVO, "
                                      "CANTIDADNUEVO1 FROM LINEASRMACLIENTES WHERE IDLINRMA = :L"),
                       {{QStringLiteral("L"), id}});
    }
    double stock(int articulo)
    {
        return e
            ->fila(QStringLiteral("SELECT STOCKACTUAL1 FROM ARTICULOSALMACEN WHERE "
                                  "ARTICULOCARACTERISTICA = :A AND ALMACEN = 1"),
                   {{QStringLiteral("A"), articulo}})
            .value(0)
            .toDouble();
    }

    RegistroPantallas registro;
    int cabeceraId = 0;
    int ventanasVistas = 0;
};

// Another article's code typed in the search and left with Tab, "Aceptar": the line is solved
// as an exchange for another article and that article leaves the central warehouse.
TEST_F(CambioPantalla, OtroArticuloTecleado)
{
    const int id = lineaRecibida();
    QString titulo, devuelto, cantidad;
    cambiar(id, [&](TFormCambioArticulo *d) {
        titulo = d->windowTitle();
        devuelto = d->editArticuloDevuelto->text();
        EXPECT_EQ(d->editAlmacenSalida->text().isEmpty(), false);
        d->editArticulo->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(d->editArticulo, QStringLiteral("rato"));
        QTest::keyClick(d->editArticulo, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(d->editNombreArticulo->text(), QStringLiteral("Ratón óptico"));
        cantidad = d->editCantidad->text();
        pulsar(d->botonAceptar);
    });
    EXPECT_EQ(titulo, QStringLiteral("Cambio Artículo"));
    EXPECT_EQ(devuelto, QStringLiteral("TECL"));
    EXPECT_EQ(cantidad, QStringLiteral("1"));
    const QVector<QVariant> l = linea(id);
    ASSERT_FALSE(l.isEmpty());
    EXPECT_EQ(l[0].toInt(), 1);
    EXPECT_EQ(l[1].toString(), QStringLiteral("X"));
    EXPECT_EQ(l[2].toInt(), 52);
    EXPECT_EQ(l[3].toInt(), 1);
    EXPECT_DOUBLE_EQ(stock(52), 2.0);
    EXPECT_DOUBLE_EQ(stock(51), 11.0);
}

// An article chosen and the window closed with Esc, answering "No" to the confirmation:
// nothing is kept.
TEST_F(CambioPantalla, CerrarSinConfirmarNoGuardaNada)
{
    const int id = lineaRecibida();
    cambiar(id, [&](TFormCambioArticulo *d) {
        d->editArticulo->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(d->editArticulo, QStringLiteral("TECL"));
        QTest::keyClick(d->editArticulo, Qt::Key_Tab);
        QApplication::processEvents();
        e->mensajes.responder(false);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(e->mensajes.ultimo().texto, TextosCambio::ConfirmarCambio);
    const QVector<QVariant> l = linea(id);
    ASSERT_FALSE(l.isEmpty());
    EXPECT_EQ(l[0].toInt(), 0);
    EXPECT_TRUE(l[2].isNull());
    EXPECT_DOUBLE_EQ(stock(51), 11.0);
}

// "Buscar" (F5) lists the articles stocked in the exit warehouse, and those of the warehouse
// typed next in "Almacén"; the key hints follow the focus; F1 opens the solution's help. A code
// typed in "Buscar" is taken whatever the warehouse's stock (the no-stock warning, once).
TEST_F(CambioPantalla, BuscarEnElAlmacenDeSalida)
{
    e->ejecutar(QStringLiteral("INSERT INTO ARTICULOSALMACEN (ARTICULOCARACTERISTICA, ALMACEN, "
                               "STOCKACTUAL1) VALUES (51, 2, 5)"));
    QList<int> temas;
    TFormMantenimientoRMA::mostrarAyuda = [&](int tema) { temas.append(tema); };
    const struct Restaurar
    {
        ~Restaurar() { TFormMantenimientoRMA::mostrarAyuda = {}; }
    } restaurar;
    const int id = lineaRecibida();
    QStringList centrales, deServicio, pistasArticulo, pistasAlmacen;
    QString nombreAlmacen, nombreTecleado;
    int avisosStock = -1;
    cambiar(id, [&](TFormCambioArticulo *d) {
        QApplication::setActiveWindow(d);
        // The codes F5 lists for the "a" every article name holds.
        const auto listar = [&] {
            QStringList codigos;
            d->editArticulo->mostrarVentana = [&](TbvScan &v) {
                v.show();
                QApplication::processEvents();
                QAbstractItemModel *m = v.Rejilla->model();
                while (m->canFetchMore({}))
                    m->fetchMore({});
                for (int i = 0; i < m->rowCount(); ++i)
                    codigos.append(m->index(i, 0).data().toString());
                return int(QDialog::Rejected);
            };
            d->editArticulo->setFocus();
            QApplication::processEvents();
            d->editArticulo->setText(QStringLiteral("a"));
            QTest::keyClick(d->editArticulo, Qt::Key_F5);
            d->editArticulo->clear();
            QApplication::setActiveWindow(d);
            d->editArticulo->setFocus();
            QApplication::processEvents();
            codigos.sort();
            return codigos;
        };
        const auto textos = [&] {
            QStringList r;
            for (int i = 0; d->pistas->boton(i); ++i)
                if (!d->pistas->boton(i)->text().isEmpty()) r.append(d->pistas->boton(i)->text());
            return r;
        };
        centrales = listar();
        pistasArticulo = textos();
        d->editAlmacenSalida->setFocus();
        QApplication::processEvents();
        pistasAlmacen = textos();
        d->editAlmacenSalida->selectAll();
        QTest::keyClicks(d->editAlmacenSalida, QStringLiteral("SAT"));
        QTest::keyClick(d->editAlmacenSalida, Qt::Key_Tab);
        QApplication::processEvents();
        nombreAlmacen = d->editNombreAlmacenSalida->text();
        deServicio = listar();
        QTest::keyClick(d->editArticulo, Qt::Key_F1);

        // Article 52 has no stock row in the service warehouse: typed, it is still taken.
        const int antes = dialogosCon(TextosSolucion::StockDisponible + QStringLiteral("0    "));
        QTest::keyClicks(d->editArticulo, QStringLiteral("rato"));
        QTest::keyClick(d->editArticulo, Qt::Key_Tab);
        QApplication::processEvents();
        nombreTecleado = d->editNombreArticulo->text();
        avisosStock =
            dialogosCon(TextosSolucion::StockDisponible + QStringLiteral("0    ")) - antes;
        // Salir: "No" to the stock question (leave), "No" to the confirmation.
        e->mensajes.responder(false);
        e->mensajes.responder(false);
        pulsar(d->botonSalir);
    });
    EXPECT_EQ(centrales, (QStringList{QStringLiteral("RATO"), QStringLiteral("TECL")}));
    EXPECT_EQ(nombreAlmacen, QStringLiteral("Servicio técnico"));
    EXPECT_EQ(deServicio, QStringList{QStringLiteral("TECL")});
    EXPECT_EQ(pistasArticulo, (QStringList{QStringLiteral("F2 Búsqueda por Código"),
                                           QStringLiteral("F4 Búsqueda por Nombre"),
                                           QStringLiteral("F5 Scanear por Nombre")}));
    EXPECT_EQ(pistasAlmacen, (QStringList{QStringLiteral("F2 Búsqueda por Código"),
                                          QStringLiteral("F4 Búsqueda por Nombre")}));
    EXPECT_EQ(temas, QList<int>{7});
    EXPECT_EQ(nombreTecleado, QStringLiteral("Ratón óptico"));
    EXPECT_EQ(avisosStock, 1);
    // Salir answered "No" to the confirmation: nothing kept.
    EXPECT_EQ(linea(id).value(0).toInt(), 0);
}

} // namespace
