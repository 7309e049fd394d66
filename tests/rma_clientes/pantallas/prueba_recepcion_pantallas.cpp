// The reception screens through the program's own wiring: "Recepción de Productos" from the
// customer RMA screen's "Recepción" button, and "Recepción Múltiple de RMA de Cliente" as the
// main window's entry creates it.
#include "PantallaRMAClientes.h"

#include "app/pantallas/RegistroPantallas.h"
#include "rma_clientes/pantallas/TFormRecepcionProducto.h"
#include "rma_clientes/pantallas/TFormRecepcionarRMACliente.h"
#include "ui/TbvBoton.h"
#include "ui/TbvDBEditLookup.h"
#include "ui/TbvDBGrid.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

#include <functional>
#include <memory>

using namespace rma;
using namespace rma::pruebas;

namespace {

// Fixture for the reception screens: it adds location 70 'EST1' and fills a screen registry. Its
// helpers read a line back from the database, count the stock movements in a warehouse and get a
// warehouse's code.
class RecepcionPantallas : public PantallaRMAClientes
{
protected:
    void SetUp() override
    {
        PantallaRMAClientes::SetUp();
        // Returns straight after a skip in the base SetUp, so the insert and the registration run
        // only for tests that go on.
        if (IsSkipped()) return;
        // The tests expect the name 'Estantería 1' in the location field after Tab, and read the
        // id 70 back from LOCALIZACION.
        e->ejecutar(QStringLiteral(
            "INSERT INTO AVERIASLOCALIZACIONES (IDAVERIASLOCALIZACIONES, CODIGO, NOMBRE, TIPO, "
            "GRUPOEMPRESAS) VALUES (70, 'EST1', 'Estantería 1', 'L', 2)"));
        // abrirDesdeEntrada later reads the RecepcionMultiple definition from this registry.
        registrarPantallasModulo(registro);
    }

    // Runs `accion` on the modal window the next step opens.
    void enVentanaModal(std::function<void(QWidget *)> accion)
    {
        // The timer must be started before the step that opens the window, because that step
        // blocks in the modal's own event loop; polling every 20 ms from inside that loop finds
        // the window once it is active and visible. Its parent is the screen, so a timer that
        // never finds a window is destroyed with the screen.
        auto *temporizador = new QTimer(pantalla.get());
        temporizador->setInterval(20);
        QObject::connect(temporizador, &QTimer::timeout, temporizador, [=, this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible()) return;
            // Stopped and scheduled for deletion before `accion` runs, so `accion` runs once even
            // if it spins the event loop itself.
            temporizador->stop();
            temporizador->deleteLater();
            // Tests compare this count with 1, or with 0 when no window should open.
            ++ventanasVistas;
            accion(modal);
        });
        temporizador->start();
    }

    static void escribir(QWidget *campo, const QString &texto)
    {
        campo->setFocus();
        // Lets the focus change be handled before the keys arrive, so they reach a field that
        // already has the focus.
        QApplication::processEvents();
        QTest::keyClicks(campo, texto);
    }
    static void tab(QWidget *campo)
    {
        QTest::keyClick(campo, Qt::Key_Tab);
        QApplication::processEvents();
        // A second pass delivers the events posted while the first pass was handled, so the
        // field's reaction to leaving it has happened before the caller checks the result.
        QApplication::processEvents();
    }

    // Tests index the result by position: 0 PENDIENTERECEPCION, 1 RECEPCIONADOENALMACEN, 2
    // ALMACENENTRADA, 3 LOCALIZACION, 4 CANTIDADENTRADA1, 5 FECHARECEPCION, 6 MOVENTRADA. The
    // vector is empty when no line has that id.
    QVector<QVariant> linea(int id)
    {
        return e->fila(
            QStringLiteral("SELECT PENDIENTERECEPCION, RECEPCIONADOENALMACEN, ALMACENENTRADA, "
                           "LOCALIZACION, CANTIDADENTRADA1, FECHARECEPCION, MOVENTRADA "
                           "FROM LINEASRMACLIENTES WHERE IDLINRMA = :L"),
            {{QStringLiteral("L"), id}});
    }
    // Called right after nuevaLinea, it gives the id of the line just added.
    int idLineaActual() { return e->lineas().campo(QStringLiteral("IDLINRMA")).comoEntero(); }
    // Counts the movements of every article in the warehouse.
    int movimientos(int almacen)
    {
        return e
            ->fila(QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTOSALMACEN WHERE ALMACEN = :A"),
                   {{QStringLiteral("A"), almacen}})
            .value(0)
            .toInt();
    }
    // The trimmed code can be typed into the warehouse field and compared with that field's text
    // as it is.
    QString codigoAlmacen(int id)
    {
        return e
            ->fila(QStringLiteral("SELECT CODIGO FROM ALMACENES WHERE IDALMACENES = :A"),
                   {{QStringLiteral("A"), id}})
            .value(0)
            .toString()
            .trimmed();
    }

    RegistroPantallas registro;
    int ventanasVistas = 0;
};

// From "Recepción" with keys only: the other warehouse's code and Tab, the location's code and
// Tab, then "Aceptar" with the space bar and yes to the confirmation. The line is received in
// that warehouse and location, with its stock entry.
TEST_F(RecepcionPantallas, UnaLineaRecibidaConElTeclado)
{
    const int id = e->nuevaCabecera();
    e->nuevaLinea({{QStringLiteral("ARTICULOENTRADA"), 51}});
    const int idLinea = idLineaActual();
    // Writes the header and line before the screen and the reception read them.
    e->transaccion().commitRetaining();
    // Warehouse 2 differs from the header's proposed warehouse "CEN", so the test shows that the
    // typed code is the one used.
    const QString almacen = codigoAlmacen(2);
    ASSERT_FALSE(almacen.isEmpty());
    mostrar({id, 0});
    TbvBoton *recepcion = pantalla->botonLinea(QStringLiteral("Recepción"));
    ASSERT_NE(recepcion, nullptr);
    QString titulo, nombreAlmacen, producto;
    bool casilla = false;
    // The locals are captured by reference and checked after the click returns.
    enVentanaModal([&](QWidget *w) {
        auto *d = qobject_cast<TFormRecepcionProducto *>(w);
        ASSERT_NE(d, nullptr);
        titulo = d->windowTitle();
        producto = d->editProducto->text();
        casilla = d->casillaAlmacen->isChecked();
        // The header's warehouse is proposed; the typed code replaces it.
        EXPECT_EQ(d->editAlmacen->text(), QStringLiteral("CEN"));
        d->editAlmacen->setFocus(Qt::TabFocusReason);
        // The focus arrives with the events (later on a loaded machine): the text is replaced
        // once the field has it.
        QApplication::processEvents();
        // Selecting everything first makes the typed code replace "CEN" instead of being appended
        // to it.
        d->editAlmacen->selectAll();
        QTest::keyClicks(d->editAlmacen, almacen);
        EXPECT_EQ(d->editAlmacen->text(), almacen);
        tab(d->editAlmacen);
        nombreAlmacen = d->editNombreAlmacen->text();
        // After Tab the focus is on the detail memo, not on the location field. That is why the
        // location is typed through escribir, which moves the focus there itself.
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(d->memoDetalle));
        escribir(d->editLocalizacion, QStringLiteral("EST1"));
        tab(d->editLocalizacion);
        EXPECT_EQ(d->editLocalizacion->text(), QStringLiteral("Estantería 1"));
        d->botonAceptar->setFocus();
        // The answer is queued before the key press so that the confirmation asked during Aceptar
        // gets "yes".
        e->mensajes.responder(true); // "¿Confirmar los Cambios?"
        QTest::keyClick(d->botonAceptar, Qt::Key_Space);
        QApplication::processEvents();
        // Closing the window here ends the modal loop, so the click below returns instead of
        // hanging.
        if (d->isVisible()) {
            ADD_FAILURE() << "Aceptar did not close the window";
            d->Salir();
        }
    });
    QTest::mouseClick(recepcion, Qt::LeftButton);
    QApplication::processEvents();
    // Checked with ASSERT, so the captured values are only compared when the action has run.
    ASSERT_EQ(ventanasVistas, 1);
    EXPECT_EQ(titulo, QStringLiteral("Recepción de Productos"));
    EXPECT_EQ(producto, QStringLiteral("Pantalla 24 pulgadas"));
    EXPECT_TRUE(casilla);
    EXPECT_FALSE(nombreAlmacen.isEmpty());
    EXPECT_EQ(dialogosCon(QStringLiteral("¿Confirmar los Cambios?")), 1);
    const QVector<QVariant> l = linea(idLinea);
    ASSERT_FALSE(l.isEmpty());
    // PENDIENTERECEPCION and RECEPCIONADOENALMACEN are 1, the warehouse is 2 and the location is
    // 70. The reception date and the entry movement are filled in.
    EXPECT_EQ(l[0].toInt(), 1);
    EXPECT_EQ(l[1].toInt(), 1);
    EXPECT_EQ(l[2].toInt(), 2);
    EXPECT_EQ(l[3].toInt(), 70);
    EXPECT_FALSE(l[5].isNull());
    EXPECT_FALSE(l[6].isNull());
    // Exactly one movement in warehouse 2.
    EXPECT_EQ(movimientos(2), 1);
    // The screen shows the line received.
    EXPECT_EQ(e->lineas().campo(QStringLiteral("PENDIENTERECEPCION")).comoEntero(), 1);
}

// A header without a warehouse: the notice, no window, and the line left as it was.
TEST_F(RecepcionPantallas, SinAlmacenDeCabeceraAvisaYNoAbre)
{
    const int id = e->nuevaCabecera();
    e->nuevaLinea();
    const int idLinea = idLineaActual();
    e->transaccion().commitRetaining();
    // Run after the commit, directly in the database, so the screen shown next reads a header
    // without a warehouse.
    e->ejecutar(QStringLiteral("UPDATE CABECERARMACLIENTES SET ALMACEN = NULL WHERE IDCABRMA = :C"),
                {{QStringLiteral("C"), id}});
    mostrar({id, 0});
    // Any modal window that appears fails the test and is closed, so the click cannot block.
    enVentanaModal([&](QWidget *w) {
        ADD_FAILURE() << "a window opened: " << w->objectName().toStdString();
        w->close();
    });
    QTest::mouseClick(pantalla->botonLinea(QStringLiteral("Recepción")), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(ventanasVistas, 0);
    EXPECT_EQ(dialogosCon(TextosRecepcion::SinAlmacenCabecera), 1);
    const QVector<QVariant> l = linea(idLinea);
    ASSERT_FALSE(l.isEmpty());
    EXPECT_EQ(l[0].toInt(), 0);
    EXPECT_TRUE(l[5].isNull());
    // The lines dataset is back in browse state, not left in edit.
    EXPECT_EQ(e->lineas().estado(), EstadoConjunto::Navegacion);
}

// Opens the multiple reception screen from its registry definition rather than from a button.
class RecepcionMultiplePantalla : public RecepcionPantallas
{
protected:
    // The screen as the main window's entry creates it, shown.
    std::unique_ptr<TFormRecepcionarRMACliente> abrirDesdeEntrada()
    {
        const DefinicionPantalla &d = registro.definicion(AccionPrincipal::RecepcionMultiple);
        EXPECT_EQ(d.clase, QStringLiteral("TFormRecepcionarRMACliente"));
        EXPECT_EQ(d.modo, ModoPantalla::Modal);
        EXPECT_EQ(d.permiso, QStringLiteral("ACCESO_RECEPCION_MULTIPLE"));
        // Returns null when the definition is not available or creates no
        // TFormRecepcionarRMACliente. Callers ASSERT on the result, so the test stops there.
        if (!d.disponible()) return nullptr;
        std::unique_ptr<TFormRecepcionarRMACliente> f(
            qobject_cast<TFormRecepcionarRMACliente *>(d.crear(nullptr)));
        if (!f) return nullptr;
        f->show();
        // The window is made active and exposed so that focus and key events reach it.
        QApplication::setActiveWindow(f.get());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(f.get()));
        QApplication::processEvents();
        return f;
    }
};

// Two RMAs chosen one after the other list the lines of both; two rows ticked (a click on the
// box and the space bar), "Ctd. Recepción" typed on the one without serial, the location chosen
// and Aceptar: those two lines are received, the third is left as it was.
TEST_F(RecepcionMultiplePantalla, DosRMAsElegidosFilasMarcadasYCantidadTecleada)
{
    const int rmaA = e->nuevaCabecera();
    // Line A1 asks for 5 units. The test types 3, so the stored quantity shows which value was
    // used.
    e->nuevaLinea({{QStringLiteral("ARTICULOENTRADA"), 51},
                   {QStringLiteral("CANTIDADSALIDA1"), 5},
                   {QStringLiteral("NOMBREARTICULO"), QStringLiteral("Teclado")}});
    const int lineaA1 = idLineaActual();
    e->nuevaLinea({{QStringLiteral("ARTICULOENTRADA"), 52}});
    const int lineaA2 = idLineaActual();
    const QString codigoA = codigoEnPantalla();
    const int rmaB = e->nuevaCabecera();
    e->nuevaLinea({{QStringLiteral("ARTICULOENTRADA"), 52}});
    const int lineaB1 = idLineaActual();
    const QString codigoB = codigoEnPantalla();
    // Commits the lines of both RMAs so the screen can find them.
    e->transaccion().commitRetaining();
    ASSERT_NE(rmaA, rmaB);

    auto f = abrirDesdeEntrada();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Recepción Múltiple de RMA de Cliente"));
    escribir(f->editRMA, codigoA);
    tab(f->editRMA);
    // Only moves the focus back to the RMA field; clear() below empties it before RMA B's code is
    // typed.
    escribir(f->editRMA, QString());
    f->editRMA->clear();
    QTest::keyClicks(f->editRMA, codigoB);
    tab(f->editRMA);
    TbvRxMemoryData &filas = f->recepcion().filas;
    // 3 rows: A1 and A2 from RMA A, then B1. Choosing B keeps the lines already listed.
    ASSERT_EQ(filas.recuento(), 3);
    escribir(f->editLocalizacion, QStringLiteral("EST1"));
    tab(f->editLocalizacion);

    // Rows 0 (RMA A line 1) and 2 (RMA B line 1) in grid order.
    TbvDBGrid *g = f->rejilla;
    // Finds a column by its field name, or returns -1. Columns without a field are skipped.
    auto columna = [g](const QString &campo) {
        for (int c = 0; c < g->model()->columnCount(); ++c)
            if (g->campoDeColumna(c) && g->campoDeColumna(c)->nombre() == campo) return c;
        return -1;
    };
    const int cSeleccionar = columna(QStringLiteral("Seleccionar"));
    const int cCantidad = columna(QStringLiteral("Ctd. Recepción"));
    ASSERT_GE(cSeleccionar, 0);
    ASSERT_GE(cCantidad, 0);
    // The header text differs from the field name the column is found by.
    EXPECT_EQ(g->model()->headerData(cCantidad, Qt::Horizontal).toString(),
              QStringLiteral("Cantidad\nRecepcionar"));
    // A click in the centre of row 0's check cell ticks A1.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                      g->visualRect(g->model()->index(0, cSeleccionar)).center());
    QApplication::processEvents();
    g->setFocus();
    g->setCurrentIndex(g->model()->index(2, 1));
    // Space on row 2 ticks B1.
    QTest::keyClick(g, Qt::Key_Space);
    QApplication::processEvents();
    g->setCurrentIndex(g->model()->index(0, cCantidad));
    // F2 opens the cell's editor, which takes the focus; that is why the editor is found through
    // focusWidget.
    QTest::keyClick(g, Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    // Selecting all makes "3" replace the proposed quantity.
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("3"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();

    e->mensajes.responder(true); // "¿ Confirmar Recepciones ?"
    QTest::mouseClick(f->botonAceptar, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(dialogosCon(TextosRecepcionMultiple::Confirmar), 1);
    EXPECT_FALSE(f->isVisible());

    const QVector<QVariant> a1 = linea(lineaA1);
    EXPECT_EQ(a1.value(0).toInt(), 1);
    EXPECT_EQ(a1.value(3).toInt(), 70);
    EXPECT_EQ(a1.value(4).toDouble(), 3.0);
    // The lines are received into the header's warehouse, since no other warehouse is chosen on
    // this screen.
    EXPECT_EQ(a1.value(2).toInt(), kAlmacenCentral);
    EXPECT_EQ(linea(lineaA2).value(0).toInt(), 0);
    EXPECT_EQ(linea(lineaB1).value(0).toInt(), 1);
    // RMA A's history must hold an entry of type "R" whose notes record the typed quantity.
    const auto historial = e->historial(rmaA);
    bool nota = false;
    for (const auto &h : historial)
        if (h.tipo == QStringLiteral("R") &&
            h.notas.contains(QStringLiteral("Cantidad entrada = 3")))
            nota = true;
    EXPECT_TRUE(nota);
}

// Without a location the warning lists the data needed and nothing is received.
TEST_F(RecepcionMultiplePantalla, SinLocalizacionAvisaYNoRecibe)
{
    e->nuevaCabecera();
    e->nuevaLinea();
    const int idLinea = idLineaActual();
    const QString codigo = codigoEnPantalla();
    e->transaccion().commitRetaining();
    auto f = abrirDesdeEntrada();
    ASSERT_NE(f, nullptr);
    escribir(f->editRMA, codigo);
    tab(f->editRMA);
    ASSERT_EQ(f->recepcion().filas.recuento(), 1);
    // Ticks the single row, so the only piece of data missing is the location.
    QTest::mouseClick(f->botonSeleccionarTodos, Qt::LeftButton);
    // Queued in case a confirmation is asked; the warning about missing data still stops the
    // reception.
    e->mensajes.responder(true);
    QTest::mouseClick(f->botonAceptar, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(dialogosCon(QStringLiteral("Debe haber seleccionado los siguientes datos")), 1);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(linea(idLinea).value(0).toInt(), 0);
}

} // namespace
