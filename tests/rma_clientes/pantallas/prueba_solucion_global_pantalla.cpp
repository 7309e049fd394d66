// "Solución Global RMA Cliente" through the program's own wiring: the customer RMA screen's
// "Solución Global" button, rows ticked with the keyboard, a quantity typed in the grid, the
// solution chosen and accepted; and the company's screen over every RMA of the company.
#include "PantallaRMAClientes.h"

#include "app/pantallas/RegistroPantallas.h"
#include "rma_clientes/RecepcionLinea.h"
#include "rma_clientes/pantallas/TFormSolucionGlobalRMAEmpresa.h"
#include "ui/TbvBoton.h"
#include "ui/TbvDBGrid.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

#include <functional>

using namespace rma;
using namespace rma::pruebas;

namespace {

class GlobalPantalla : public PantallaRMAClientes
{
protected:
    void SetUp() override
    {
        PantallaRMAClientes::SetUp();
        if (IsSkipped()) return;
        e->ejecutar(QStringLiteral("INSERT INTO ARTICULOSALMACEN (ARTICULOCARACTERISTICA, "
                                   "ALMACEN, STOCKACTUAL1) VALUES (51, 1, 10)"));
        e->preferencias.EmpresaCliente = 999;
        e->preferencias.NoSolicitarRMACliente = 1;
        registrarPantallasModulo(registro);
    }

    // A line of article 51 received into the central warehouse with `cantidad`; its id.
    int lineaRecibida(int cantidad = 1)
    {
        e->nuevaLinea({{QStringLiteral("ARTICULOENTRADA"), 51},
                       {QStringLiteral("CANTIDADSALIDA1"), cantidad}});
        const int id = e->lineas().campo(QStringLiteral("IDLINRMA")).comoEntero();
        RecepcionLinea r(e->rma(), e->modulos->contexto);
        EXPECT_TRUE(r.Abrir().abierta);
        EXPECT_TRUE(r.Grabar({}));
        e->ejecutar(QStringLiteral("UPDATE LINEASRMACLIENTES SET CANTIDADENTRADA1 = :Q WHERE "
                                   "IDLINRMA = :L"),
                    {{QStringLiteral("Q"), cantidad}, {QStringLiteral("L"), id}});
        e->transaccion().commitRetaining();
        e->rma().abrirRMA(cabeceraId);
        return id;
    }

    // Runs `accion` on the global solution window once it shows, after `abrir` opens it.
    void conVentana(const std::function<void()> &abrir,
                    const std::function<void(TFormSolucionGlobalRMACliente *)> &accion)
    {
        auto *temporizador = new QTimer;
        temporizador->setInterval(20);
        QObject::connect(temporizador, &QTimer::timeout, temporizador, [=, this] {
            auto *d = qobject_cast<TFormSolucionGlobalRMACliente *>(
                QApplication::activeModalWidget());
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
        abrir();
        QApplication::processEvents();
        ASSERT_EQ(ventanasVistas, 1);
    }

    static void tecla(QWidget *control, int tecla)
    {
        control->setFocus();
        QApplication::processEvents();
        QTest::keyClick(control, static_cast<Qt::Key>(tecla));
        QApplication::processEvents();
    }
    QVector<QVariant> linea(int id)
    {
        return e->fila(QStringLiteral("SELECT SOLUCIONADO, TIPOSOLUCION, CANTIDADENTRADA1, "
                                      "DETALLEREPARACION FROM LINEASRMACLIENTES WHERE IDLINRMA = "
                                      ":L"),
                       {{QStringLiteral("L"), id}});
    }
    // Chooses the item in "Tipo Solución" with the keyboard: a key opens the list, the arrows
    // walk it without choosing, Enter takes the item.
    static void elegir(TFormSolucionGlobalRMACliente *d, int item)
    {
        QComboBox *combo = d->comboTipoSolucion;
        combo->setFocus();
        QApplication::processEvents();
        QTest::keyClick(combo, Qt::Key_Down);
        QApplication::processEvents();
        QAbstractItemView *lista = combo->view();
        ASSERT_TRUE(lista->isVisible());
        lista->setCurrentIndex(lista->model()->index(0, 0));
        for (int i = 0; i < item; ++i)
            QTest::keyClick(lista, Qt::Key_Down);
        EXPECT_EQ(d->solucion().item, SolucionGlobal::Ninguno); // nothing chosen on the way
        QTest::keyClick(lista, Qt::Key_Return);
        QApplication::processEvents();
    }

    RegistroPantallas registro;
    int cabeceraId = 0;
    int ventanasVistas = 0;
};

// Two received lines: the first ticked with Space and solved with 2 of its 3 units, the second
// left out. The first keeps 2 and is repaired with the memo's text; a new line holds the rest.
TEST_F(GlobalPantalla, DesdeLaPantallaDelRMAConElTeclado)
{
    cabeceraId = e->nuevaCabecera();
    const int primera = lineaRecibida(3);
    const int segunda = lineaRecibida();
    mostrar({cabeceraId, primera});
    TbvBoton *boton = pantalla->botonLinea(QStringLiteral("Solución Global"));
    ASSERT_NE(boton, nullptr);
    QString titulo, cliente;
    int filas = 0;
    conVentana([&] { QTest::mouseClick(boton, Qt::LeftButton); },
               [&](TFormSolucionGlobalRMACliente *d) {
                   titulo = d->etiquetaTitulo->text();
                   cliente = d->editCliente->text();
                   filas = d->solucion().filas.recuento();
                   // Space ticks the current (first) row; the quantity is typed in its cell.
                   TbvDBGrid *g = d->rejilla;
                   tecla(g, Qt::Key_Space);
                   const int columna = [&] {
                       for (int c = 0; c < g->model()->columnCount(); ++c)
                           if (g->campoDeColumna(c)->nombre() == QStringLiteral("Cantidad"))
                               return c;
                       return -1;
                   }();
                   ASSERT_GE(columna, 0);
                   g->setCurrentIndex(g->model()->index(0, columna));
                   QTest::keyClicks(g, QStringLiteral("2"));
                   QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                   QApplication::processEvents();
                   EXPECT_EQ(d->solucion().filas.campo(QStringLiteral("Cantidad")).comoDouble(),
                             2.0);
                   elegir(d, SolucionGlobal::Reparado);
                   EXPECT_EQ(d->solucion().item, SolucionGlobal::Reparado);
                   d->memoDetalle->setPlainText(QStringLiteral("Revisado en taller"));
                   tecla(d->botonAceptar, Qt::Key_Space);
               });
    EXPECT_EQ(titulo, QStringLiteral("Aplicar Solución Global al RMA Nº. ") +
                          e->cabecera().campo(QStringLiteral("RMAASIGNADO")).comoTexto());
    EXPECT_EQ(cliente, QStringLiteral("Taller Propio"));
    EXPECT_EQ(filas, 2);
    const QVector<QVariant> l = linea(primera);
    EXPECT_EQ(l.value(0).toInt(), 1);
    EXPECT_EQ(l.value(1).toString(), QStringLiteral("R"));
    EXPECT_EQ(l.value(2).toDouble(), 2.0);
    EXPECT_EQ(l.value(3).toString(), QStringLiteral("Revisado en taller"));
    EXPECT_EQ(linea(segunda).value(0).toInt(), 0);
    EXPECT_EQ(e->fila(QStringLiteral("SELECT COUNT(*) FROM LINEASRMACLIENTES WHERE CABRMA = :C "
                                     "AND SOLUCIONADO = 0 AND CANTIDADENTRADA1 = 1"),
                      {{QStringLiteral("C"), cabeceraId}})
                  .value(0)
                  .toInt(),
              2);
}

// Aceptar without a solution chosen says so and keeps the window; the company's screen lists
// the RMAs made out to the company, with their codes, and shows no customer.
TEST_F(GlobalPantalla, PantallaDeLaEmpresaYAceptarSinTipo)
{
    e->preferencias.EmpresaCliente = 100;
    cabeceraId = e->nuevaCabecera();
    lineaRecibida();
    cabeceraId = e->nuevaCabecera();
    lineaRecibida();
    mostrar({cabeceraId});
    QStringList codigos;
    bool clienteVisible = true;
    QString titulo;
    conVentana(
        [&] {
            TFormSolucionGlobalRMAEmpresa d(e->rma(), e->modulos->contexto, pantalla.get());
            d.exec();
        },
        [&](TFormSolucionGlobalRMACliente *d) {
            titulo = d->windowTitle();
            clienteVisible = d->editCliente->isVisible();
            TbvRxMemoryData &f = d->solucion().filas;
            for (f.primero(); !f.eof(); f.siguiente())
                codigos << f.campo(QStringLiteral("RMAAsignado")).comoTexto();
            tecla(d->botonAceptar, Qt::Key_Space);
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(e->mensajes.ultimo().texto, TextosSolucionGlobal::SinTipo);
            tecla(d->botonCancelar, Qt::Key_Space);
        });
    EXPECT_EQ(titulo, QStringLiteral("  Solución Global RMAs de la Empresa"));
    EXPECT_FALSE(clienteVisible);
    EXPECT_EQ(codigos.size(), 2);
    EXPECT_NE(codigos.value(0), codigos.value(1));
}

} // namespace
