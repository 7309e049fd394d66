// The line dialog "Añadir Línea" opened from the customer RMA screen through the program's own
// wiring: a line added with the keyboard, the modifying mode, a serial refused by the
// manufacturer's format and the earlier RMAs that hold a serial.
#include "PantallaRMAClientes.h"

#include "app/pantallas/RegistroPantallas.h"
#include "rma_clientes/pantallas/TFormDatosAsignacion.h"
#include "rma_clientes/pantallas/TFormListaRMAsDeArticulo.h"
#include "ui/BarraPistas.h"
#include "ui/TbvBoton.h"
#include "ui/TbvDBEdit.h"
#include "ui/TbvDBEditLookup.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTimer>
#include <QWindow>

#include <functional>

using namespace rma;
using namespace rma::pruebas;

namespace {

class DatosAsignacion : public PantallaRMAClientes
{
protected:
    void SetUp() override
    {
        PantallaRMAClientes::SetUp();
        if (IsSkipped()) return;
        // Article 50 "PANT" keeps serials; fault "GOLP" of the group.
        e->ejecutar(QStringLiteral("UPDATE ARTICULOS SET NUMEROSSERIE = 1, MESESGARANTIAVENTA = "
                                   "24 WHERE IDARTICULOS = 50"));
        e->ejecutar(QStringLiteral(
            "INSERT INTO AVERIASLOCALIZACIONES (IDAVERIASLOCALIZACIONES, CODIGO, NOMBRE, TIPO, "
            "GRUPOEMPRESAS) VALUES (70, 'GOLP', 'Golpe en el transporte', 'A', 2)"));
        e->transaccion().commitRetaining();
        registrarPantallasModulo(registro);
    }

    // Runs `accion` on the modal window the next step opens.
    void enVentanaModal(std::function<void(QWidget *)> accion)
    {
        auto *temporizador = new QTimer(pantalla.get());
        temporizador->setInterval(20);
        QObject::connect(temporizador, &QTimer::timeout, temporizador, [=, this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible()) return;
            temporizador->stop();
            temporizador->deleteLater();
            ++ventanasVistas;
            accion(modal);
        });
        temporizador->start();
    }

    static void escribir(QWidget *campo, const QString &texto)
    {
        campo->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(campo, texto);
    }
    static void tab(QWidget *campo)
    {
        QTest::keyClick(campo, Qt::Key_Tab);
        QApplication::processEvents();
        QApplication::processEvents();
    }

    QVector<QVariant> ultimaLinea(int cabecera)
    {
        return e->fila(
            QStringLiteral("SELECT FIRST 1 L.ARTICULOENTRADA, NS.NUMEROSERIE, "
                           "L.AVERIA, L.CANTIDADSALIDA1, L.NOMBREARTICULO, L.LINEA, "
                           "L.PENDIENTERECEPCION, NS.ESTADO FROM LINEASRMACLIENTES L "
                           "LEFT JOIN NUMEROSSERIE NS ON NS.IDNUMEROSSERIE = "
                           "L.NUMSERIEENTRADA WHERE L.CABRMA = :C ORDER BY L.LINEA DESC"),
            {{QStringLiteral("C"), cabecera}});
    }

    RegistroPantallas registro;
    int ventanasVistas = 0;
};

// From "Añadir" with keys only: article code and Tab (the focus goes to the serial), a new
// serial and Tab, the fault code and Tab, a fault detail, then Tab to "Aceptar" and Space. The line
// is on the RMA with the serial created for it.
TEST_F(DatosAsignacion, UnaLineaAnadidaConElTecladoSeGrabaYSeLee)
{
    const int id = rmaConLineas(1);
    mostrar({id, 0});
    TbvBoton *anadir = pantalla->botonLinea(QStringLiteral("Añadir"));
    ASSERT_NE(anadir, nullptr);
    QString titulo, ventana;
    enVentanaModal([&](QWidget *w) {
        auto *d = qobject_cast<TFormDatosAsignacion *>(w);
        ASSERT_NE(d, nullptr);
        ventana = d->windowTitle();
        titulo = d->findChild<QLabel *>(QStringLiteral("Titulo"))->text();
        escribir(d->editCodigo, QStringLiteral("PANT"));
        tab(d->editCodigo);
        EXPECT_EQ(QApplication::focusWidget(), d->editSerie);
        EXPECT_EQ(d->editNombre->text(), QStringLiteral("Pantalla 24 pulgadas"));
        EXPECT_EQ(d->pistas->boton(0)->text(), QStringLiteral("F2 Buscar por Nº Serie"));
        QTest::keyClicks(d->editSerie, QStringLiteral("sn-nuevo-1"));
        tab(d->editSerie);
        escribir(d->editAveria, QStringLiteral("GOLP"));
        tab(d->editAveria);
        QTest::keyClicks(d->memoDetalle, QStringLiteral("No enciende"));
        // Enter in a field does not close the window.
        QTest::keyClick(d->editCantidad, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_TRUE(d->isVisible());
        // Tab along the form to "Aceptar" and press it with the space bar.
        for (int i = 0; i < 12 && QApplication::focusWidget() != d->botonAceptar; ++i)
            tab(QApplication::focusWidget());
        EXPECT_EQ(QApplication::focusWidget(), d->botonAceptar);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QApplication::processEvents();
        if (d->isVisible()) {
            ADD_FAILURE() << "Aceptar did not close the window";
            d->Aceptar();
        }
    });
    QTest::mouseClick(anadir, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(ventanasVistas, 1);
    EXPECT_EQ(ventana, QStringLiteral("Añadir Línea"));
    EXPECT_EQ(titulo, QStringLiteral("Añadir Artículo"));

    const QVector<QVariant> f = ultimaLinea(id);
    ASSERT_FALSE(f.isEmpty());
    EXPECT_EQ(f[0].toInt(), 50);
    EXPECT_EQ(f[1].toString(), QStringLiteral("sn-nuevo-1"));
    EXPECT_EQ(f[2].toInt(), 70);
    EXPECT_EQ(f[3].toDouble(), 1.0);
    EXPECT_EQ(f[4].toString(), QStringLiteral("Pantalla 24 pulgadas"));
    EXPECT_EQ(f[5].toInt(), 2);
    EXPECT_EQ(f[6].toInt(), 0);
    EXPECT_EQ(f[7].toString().trimmed(), QStringLiteral("RMA"));
    EXPECT_EQ(e->fila(QStringLiteral("SELECT DETALLEAVERIA FROM LINEASRMACLIENTES WHERE CABRMA "
                                     "= :C AND LINEA = 2"),
                      {{QStringLiteral("C"), id}})
                  .value(0)
                  .toString(),
              QStringLiteral("No enciende"));
    // The screen shows the RMA again with its two lines, on the new one.
    EXPECT_EQ(e->lineas().recuento(), 2);
    EXPECT_EQ(e->lineas().campo(QStringLiteral("LINEA")).comoEntero(), 2);
}

// The pop-up item of the lines opens the dialog on the current line with its article, name
// and serial; leaving with Esc keeps the line as it was.
TEST_F(DatosAsignacion, ModificarMuestraLosDatosDeLaLinea)
{
    e->ejecutar(QStringLiteral("INSERT INTO NUMEROSSERIE (IDNUMEROSSERIE, NUMEROSERIE, ARTICULO, "
                               "DISPONIBLE) VALUES (900, 'SN-PANT-0001', 50, 0)"));
    const int id = e->nuevaCabecera();
    e->nuevaLinea({{QStringLiteral("NUMSERIEENTRADA"), 900},
                   {QStringLiteral("NOMBREARTICULO"), QStringLiteral("Pantalla del cliente")}});
    e->transaccion().commitRetaining();
    mostrar({id, 0});
    QAction *modificar =
        pantalla->findChild<QAction *>(QStringLiteral("AccionModificarArticuloRecibido"));
    ASSERT_NE(modificar, nullptr);
    EXPECT_EQ(modificar->text(), QStringLiteral("Modificar datos del Artículo Recibido"));
    QString codigo, nombre, serie;
    enVentanaModal([&](QWidget *w) {
        auto *d = qobject_cast<TFormDatosAsignacion *>(w);
        ASSERT_NE(d, nullptr);
        codigo = d->editCodigo->text();
        nombre = d->editNombre->text();
        serie = d->editSerie->text();
        EXPECT_EQ(d->asignacion().estado.idNumeroSerie, 900);
        EXPECT_EQ(e->lineas().estado(), EstadoConjunto::Edicion);
        QTest::keyClick(d, Qt::Key_Escape);
    });
    modificar->trigger();
    QApplication::processEvents();
    ASSERT_EQ(ventanasVistas, 1);
    EXPECT_EQ(codigo, QStringLiteral("PANT"));
    EXPECT_EQ(nombre, QStringLiteral("Pantalla del cliente"));
    EXPECT_EQ(serie, QStringLiteral("SN-PANT-0001"));
    EXPECT_EQ(e->lineas().estado(), EstadoConjunto::Navegacion);
    EXPECT_EQ(e->lineas().recuento(), 1);
}

// With the manufacturer's format on, a serial of the wrong size is refused with its warning and
// no serial is created; Accept asks whether to go on without a serial: no keeps the dialog
// open, yes saves the line without one.
TEST_F(DatosAsignacion, SerieRechazadaYPreguntaDeAceptar)
{
    e->preferencias.ActivarControlNumerosDeSerie = 1;
    e->rma().preferencias().ActivarControlNumerosDeSerie = 1;
    const int id = rmaConLineas(1);
    mostrar({id, 0});
    bool abiertaTrasNo = false;
    enVentanaModal([&](QWidget *w) {
        auto *d = qobject_cast<TFormDatosAsignacion *>(w);
        ASSERT_NE(d, nullptr);
        escribir(d->editCodigo, QStringLiteral("PANT"));
        tab(d->editCodigo);
        QTest::keyClicks(d->editSerie, QStringLiteral("wcpant0101"));
        EXPECT_EQ(d->editSerie->text(), QStringLiteral("WCPANT0101"));
        tab(d->editSerie);
        EXPECT_TRUE(d->asignacion().estado.serieRechazada);
        e->mensajes.responder(false);
        d->Aceptar();
        abiertaTrasNo = d->isVisible();
        e->mensajes.responder(true);
        d->Aceptar();
    });
    QTest::mouseClick(pantalla->botonLinea(QStringLiteral("Añadir")), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(ventanasVistas, 1);
    EXPECT_TRUE(abiertaTrasNo);
    EXPECT_EQ(dialogosCon(QStringLiteral("El tamaño del Nº de Serie introducido no es válido")), 1);
    EXPECT_EQ(dialogosCon(QStringLiteral("El Nº de Serie introducido NO ES CORRECTO...\r\n\r\n¿ "
                                         "Quiere Continuar con el Alta SIN número de serie. ?.")),
              2);
    EXPECT_EQ(e->fila(QStringLiteral("SELECT COUNT(*) FROM NUMEROSSERIE WHERE NUMEROSERIE = "
                                     "'WCPANT0101'"))
                  .value(0)
                  .toInt(),
              0);
    const QVector<QVariant> f = ultimaLinea(id);
    ASSERT_FALSE(f.isEmpty());
    EXPECT_EQ(f[0].toInt(), 50);
    EXPECT_TRUE(f[1].isNull());
    EXPECT_EQ(f[5].toInt(), 2);
}

// A serial chosen from its search window that two older RMAs hold: the list shows both, newest
// reception first; Cancel keeps the new line on the RMA in progress.
TEST_F(DatosAsignacion, RMAsVinculadosYCancelarDejaLaLineaEnElRMAEnCurso)
{
    e->ejecutar(QStringLiteral("INSERT INTO NUMEROSSERIE (IDNUMEROSSERIE, NUMEROSERIE, ARTICULO, "
                               "DISPONIBLE) VALUES (900, 'SN-PANT-0001', 50, 0)"));
    QVector<int> antiguos;
    for (int i = 0; i < 2; ++i) {
        antiguos.append(e->nuevaCabecera());
        e->nuevaLinea(
            {{QStringLiteral("NUMSERIEENTRADA"), 900},
             {QStringLiteral("FECHARECEPCION"), QDateTime(QDate(2025, 3 + i, 1), QTime(10, 0))},
             {QStringLiteral("DETALLEAVERIA"), QStringLiteral("Avería %1").arg(i)}});
    }
    const int id = rmaConLineas(0);
    mostrar({id, 0});
    QStringList filas;
    bool listaVista = false;
    enVentanaModal([&](QWidget *w) {
        auto *d = qobject_cast<TFormDatosAsignacion *>(w);
        ASSERT_NE(d, nullptr);
        d->mostrarLista = [&](QDialog &lista) {
            listaVista = true;
            auto *l = qobject_cast<TFormListaRMAsDeArticulo *>(&lista);
            EXPECT_NE(l, nullptr);
            if (!l) return int(QDialog::Rejected);
            EXPECT_EQ(l->windowTitle(), QStringLiteral("  Series vinculadas a RMAs"));
            for (int r = 0; r < l->lista->rowCount(); ++r)
                filas.append(l->lista->item(r, 3)->text());
            return int(QDialog::Rejected);
        };
        escribir(d->editCodigo, QStringLiteral("PANT"));
        tab(d->editCodigo);
        // F2 in the serial field, then the first row of the search window.
        enVentanaModal([](QWidget *busqueda) {
            auto *rejilla = busqueda->findChild<QAbstractItemView *>(QStringLiteral("Rejilla"));
            ASSERT_NE(rejilla, nullptr);
            QTRY_VERIFY(rejilla->model() && rejilla->model()->rowCount() > 0);
            rejilla->setFocus();
            QTest::keyClick(rejilla, Qt::Key_Return);
        });
        QTest::keyClick(d->editSerie, Qt::Key_F2);
        QApplication::processEvents();
        EXPECT_EQ(d->editSerie->text(), QStringLiteral("SN-PANT-0001"));
        e->mensajes.responder(false); // no supplier RMA question expected; harmless
        d->Aceptar();
    });
    QTest::mouseClick(pantalla->botonLinea(QStringLiteral("Añadir")), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(listaVista);
    EXPECT_EQ(filas, (QStringList{QStringLiteral("Avería 1"), QStringLiteral("Avería 0")}));
    const QVector<QVariant> f = ultimaLinea(id);
    ASSERT_FALSE(f.isEmpty());
    EXPECT_EQ(f[1].toString(), QStringLiteral("SN-PANT-0001"));
    EXPECT_EQ(f[5].toInt(), 1);
    for (int antiguo : antiguos)
        EXPECT_EQ(
            e->fila(QStringLiteral("SELECT COUNT(*) FROM LINEASRMACLIENTES WHERE CABRMA = :C"),
                    {{QStringLiteral("C"), antiguo}})
                .value(0)
                .toInt(),
            1);
}

} // namespace
