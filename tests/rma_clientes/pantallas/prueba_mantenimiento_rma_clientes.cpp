// The customer RMA screen driven as a user would, on a real database, with the messages
// answered by script.
#include "PantallaRMAClientes.h"
#include "contexto/Preferencias.h"

#include "app/pantallas/RegistroPantallas.h"
#include "data/TbvRxMemoryData.h"
#include "informes/TDatosInformes.h"
#include "rma_clientes/pantallas/TFormMantenimientoRMAClientes.h"
#include "ui/TbvAlmacenRejillas.h"
#include "ui/TbvBoton.h"
#include "ui/TbvDBDateTimePicker.h"
#include "ui/TbvDBEdit.h"
#include "ui/TbvDBEditLookup.h"
#include "ui/TbvDBGrid.h"
#include "ui/TbvDBLookupCombo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace rma;
using namespace rma::pruebas;

namespace {

// The exact text of the duplicate series-and-number message; dialogosCon counts dialogs by this
// text, so if the screen's wording changes, this constant must change with it.
const QString kExiste = QStringLiteral("La Serie y el Número Introducido ya existe.");


// The main menu's entry for RMAClientes must be available, embedded and guarded by
// ACCESO_RMA_CLIENTE. Its cargarAntes fills the browse list before crear builds the widget.
TEST_F(PantallaRMAClientes, ElMenuPrincipalLaAbreTrasCargarLaListaYConSuPermiso)
{
    // One seeded RMA lets the count after cargarAntes read 1, which shows the pre-load actually
    // ran.
    rmaConLineas(1);
    RegistroPantallas registro;
    registrarPantallasModulo(registro);
    const DefinicionPantalla &d = registro.definicion(AccionPrincipal::RMAClientes);
    ASSERT_TRUE(d.disponible());
    EXPECT_EQ(d.modo, ModoPantalla::Embebida);
    EXPECT_EQ(d.permiso, QStringLiteral("ACCESO_RMA_CLIENTE"));
    // cargarAntes has to run before crear; afterwards RxCabeceraClientes must already hold the
    // seeded header.
    d.cargarAntes();
    EXPECT_EQ(e->rma().RxCabeceraClientes.recuento(), 1);
    // crear is given no parent, so the unique_ptr owns the widget and deletes it when the test
    // ends.
    std::unique_ptr<QWidget> w(d.crear(nullptr));
    EXPECT_EQ(w->objectName(), QStringLiteral("TFormMantenimientoRMAClientes"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("R.M.A. Clientes"));
}

TEST_F(PantallaRMAClientes, UnaCabeceraNuevaReservaNumeroCodigoSelloYPlazo)
{
    mostrar();
    // No preference here sets ModoLista, so the screen opens on the record tab (index 1); the list
    // tests set ModoLista = 1 and expect index 0.
    ASSERT_EQ(pantalla->PageControl()->currentIndex(), 1);
    pantalla->pulsar(BotonNavegador::Insertar);
    ASSERT_EQ(cabecera().estado(), EstadoConjunto::Insercion);
    EXPECT_TRUE(pantalla->comboSerie->isEnabled());
    EXPECT_TRUE(pantalla->editCliente->text().isEmpty());
    // The text goes in through key clicks on the focused edit, so REFERENCIA is written the way a
    // user would write it, not set on the field.
    pantalla->editReferencia->setFocus();
    QTest::keyClicks(pantalla->editReferencia, QStringLiteral("PEDIDO 77"));
    // ClienteElegido is called directly in place of the lookup's choice; the edit then shows the
    // client's code, and listaDatosCliente gets filled.
    pantalla->ClienteElegido(EntornoRMAClientes::kCliente);
    EXPECT_EQ(pantalla->editCliente->text(), QStringLiteral("C100"));
    EXPECT_TRUE(pantalla->listaDatosCliente->count() > 0);
    // The time is taken before saving, so daysTo against FECHALIMITE counts from this moment; 15
    // days are expected.
    const QDateTime antes = QDateTime::currentDateTime();
    pantalla->pulsar(BotonNavegador::Grabar);
    // The last message's text is streamed, so a refused save shows its reason in the failure
    // output.
    ASSERT_EQ(cabecera().estado(), EstadoConjunto::Navegacion)
        << e->mensajes.ultimo().texto.toStdString();

    // The query has no WHERE clause because this test creates the only header, so fila reads
    // exactly that row.
    const QVector<QVariant> f = e->fila(QStringLiteral(
        "SELECT NUMERO, RMAASIGNADO, USUALTA, FECHALIMITE, REFERENCIA, CLIENTE, MODOENVIO, ESTADO, "
        "SOLUCIONADO, EMPRESA FROM CABECERARMACLIENTES"));
    ASSERT_FALSE(f.isEmpty());
    // The first RMA of series A gets NUMERO 1, and RMAASIGNADO joins the series and the number as
    // "A-1".
    EXPECT_EQ(f[0].toLongLong(), 1);
    EXPECT_EQ(f[1].toString(), QStringLiteral("A-1"));
    // USUALTA holds the user name with more text after it (the list test writes values such as
    // 'OTRO 01/02/26'), so only the prefix is checked.
    EXPECT_TRUE(f[2].toString().startsWith(QStringLiteral("PRUEBAS")))
        << f[2].toString().toStdString();
    // daysTo counts calendar days from antes to the limit date stored on save.
    const qint64 dias = antes.daysTo(f[3].toDateTime());
    EXPECT_EQ(dias, 15);
    EXPECT_EQ(f[4].toString(), QStringLiteral("PEDIDO 77"));
    EXPECT_EQ(f[5].toInt(), EntornoRMAClientes::kCliente);
    // These are the defaults a new header gets without any input: MODOENVIO text, ESTADO "P",
    // SOLUCIONADO 0 and the fixture's company.
    EXPECT_EQ(f[6].toString(), QStringLiteral("PORTES PAGADOS POR USTED"));
    EXPECT_EQ(f[7].toString(), QStringLiteral("P"));
    EXPECT_EQ(f[8].toInt(), 0);
    EXPECT_EQ(f[9].toInt(), kEmpresa);
    // The new RMA is in the browse list and on screen, with its barcode.
    EXPECT_EQ(e->rma().RxCabeceraClientes.campo(QStringLiteral("IDCABRMA")).comoEntero(),
              cabecera().campo(QStringLiteral("IDCABRMA")).comoEntero());
    // After the save the record shows its code, the series combo is locked again, and the barcode
    // image has been drawn.
    EXPECT_EQ(codigoEnPantalla(), QStringLiteral("A-1"));
    EXPECT_FALSE(pantalla->comboSerie->isEnabled());
    ASSERT_NE(pantalla->imagenCodigoBarras->pixmap().isNull(), true);
}

// With the modify-series right, Editar unlocks the series combo; once the right is set to "0", the
// combo stays disabled and the number is read-only.
TEST_F(PantallaRMAClientes, EditarCabeceraYSerieNumeroSegunElPermiso)
{
    const int id = rmaConLineas(1);
    mostrar();
    pantalla->pulsar(BotonNavegador::Editar);
    EXPECT_TRUE(pantalla->comboSerie->isEnabled());
    cabecera().campo(QStringLiteral("REFERENCIA")).fijarValor(QStringLiteral("CAMBIADA"));
    pantalla->pulsar(BotonNavegador::Grabar);
    EXPECT_EQ(
        e->fila(QStringLiteral("SELECT REFERENCIA FROM CABECERARMACLIENTES WHERE IDCABRMA = :I"),
                {{QStringLiteral("I"), id}})
            .value(0)
            .toString(),
        QStringLiteral("CAMBIADA"));

    // negarPermiso takes effect on the next Editar, without reopening the screen.
    e->negarPermiso(QStringLiteral("TIPOACCESO_MODIFICAR_SERIENUM"), QStringLiteral("0"));
    pantalla->pulsar(BotonNavegador::Editar);
    EXPECT_FALSE(pantalla->comboSerie->isEnabled());
    EXPECT_TRUE(pantalla->editNumero->isReadOnly());
    // Cancel must drop the edit and return the header to navigation.
    pantalla->pulsar(BotonNavegador::Cancelar);
    EXPECT_EQ(cabecera().estado(), EstadoConjunto::Navegacion);
}

// A client choice is ignored outside edit mode, applied in edit mode, and refused with a message
// when TIPOACCESO_MODIFICAR_CLIENTE is "0".
TEST_F(PantallaRMAClientes, CambioDeClienteConYSinElDerecho)
{
    const int id = rmaConLineas(0);
    mostrar();
    EXPECT_EQ(pantalla->editCliente->text(), QStringLiteral("C100"));

    // Without edit the choice is ignored and the former code comes back.
    pantalla->CodigoClienteAnterior = QStringLiteral("C100");
    pantalla->ClienteElegido(101);
    EXPECT_EQ(pantalla->editCliente->text(), QStringLiteral("C100"));

    pantalla->pulsar(BotonNavegador::Editar);
    // In edit mode the choice of 101 shows C101, and that client's name appears exactly once in
    // the data list.
    pantalla->ClienteElegido(101);
    EXPECT_EQ(pantalla->editCliente->text(), QStringLiteral("C101"));
    EXPECT_TRUE(pantalla->listaDatosCliente
                    ->findItems(QStringLiteral("Informática Ébano"), Qt::MatchExactly)
                    .size() == 1);
    pantalla->pulsar(BotonNavegador::Grabar);
    // The lambda rereads the row on each call, so every check sees the database as it is after the
    // latest save.
    auto cliente = [&] {
        return e->fila(
            QStringLiteral("SELECT CLIENTE, NOMBRE FROM CABECERARMACLIENTES WHERE IDCABRMA = :I"),
            {{QStringLiteral("I"), id}});
    };
    EXPECT_EQ(cliente().value(0).toInt(), 101);
    EXPECT_EQ(cliente().value(1).toString(), QStringLiteral("Informática Ébano"));

    // With the right set to "0", choosing kCliente produces the refusal message, the edit keeps
    // C101, and saving leaves CLIENTE at 101.
    e->negarPermiso(QStringLiteral("TIPOACCESO_MODIFICAR_CLIENTE"), QStringLiteral("0"));
    pantalla->pulsar(BotonNavegador::Editar);
    // The current code is stored as the former one, so the refusal restores C101.
    pantalla->CodigoClienteAnterior = pantalla->editCliente->text();
    pantalla->ClienteElegido(EntornoRMAClientes::kCliente);
    EXPECT_TRUE(e->mensajes.ultimo().texto.contains(
        QStringLiteral("No tiene Permisos para modificar Clientes")));
    EXPECT_EQ(pantalla->editCliente->text(), QStringLiteral("C101"));
    pantalla->pulsar(BotonNavegador::Grabar);
    EXPECT_EQ(cliente().value(0).toInt(), 101);
}

// Typing an existing series and number raises the duplicate message once and puts the old number
// back. A save afterwards must still leave only one header numbered 1.
TEST_F(PantallaRMAClientes, UnaSerieYNumeroRepetidosSeRechazan)
{
    rmaConLineas(0);
    rmaConLineas(0);
    mostrar();
    // Two RMAs made in order are A-1 and A-2, so Ultimo lands on A-2.
    pantalla->pulsar(BotonNavegador::Ultimo);
    ASSERT_EQ(codigoEnPantalla(), QStringLiteral("A-2"));
    pantalla->pulsar(BotonNavegador::Editar);
    // selectAll followed by typing "1" replaces the 2 entirely, just as overtyping would.
    pantalla->editNumero->setFocus();
    pantalla->editNumero->selectAll();
    QTest::keyClicks(pantalla->editNumero, QStringLiteral("1"));
    pantalla->editReferencia->setFocus(); // leaving the number checks the pair
    // processEvents lets the focus-out check run before the assertions read its result.
    QApplication::processEvents();
    EXPECT_EQ(dialogosCon(kExiste), 1);
    // The rejected number is undone: NUMERO is back to 2.
    EXPECT_EQ(cabecera().campo(QStringLiteral("NUMERO")).comoEntero(), 2);
    pantalla->pulsar(BotonNavegador::Grabar);
    EXPECT_EQ(e->fila(QStringLiteral("SELECT COUNT(*) FROM CABECERARMACLIENTES WHERE NUMERO = 1"))
                  .value(0)
                  .toInt(),
              1);
}

TEST_F(PantallaRMAClientes, BorrarLineaYLineaEnlazadaAUnRMADeProveedor)
{
    const int id = rmaConLineas(3);
    mostrar();
    // NumeroLineas follows the lines dataset; three seeded lines give 3.
    ASSERT_EQ(pantalla->NumeroLineas, 3);
    // The lines dataset is positioned on LINEA 2, and the confirmation is pre-answered yes before
    // the button is clicked.
    e->lineas().localizar(QStringLiteral("LINEA"), 2);
    e->mensajes.responder(true);
    pantalla->botonLinea(QStringLiteral("Borrar Línea"))->click();
    EXPECT_EQ(e->mensajes.ultimo().texto, QStringLiteral("¿Desea borrar la Línea?"));
    EXPECT_EQ(pantalla->NumeroLineas, 2);
    EXPECT_EQ(
        e->fila(QStringLiteral("SELECT LIST(LINEA, ',') FROM (SELECT LINEA FROM LINEASRMACLIENTES "
                               "WHERE CABRMA = :I ORDER BY LINEA)"),
                {{QStringLiteral("I"), id}})
            .value(0)
            .toString(),
        QStringLiteral("1,2"));

    // A line sent on to a supplier RMA stays, and the warning names that RMA.
    e->ejecutar(QStringLiteral(
        "INSERT INTO CABECERARMAPROVEEDORES (IDCABRMA, EMPRESA, SERIE, NUMERO, "
        "RMAASIGNADO, PROVEEDOR, FECHAALTA) VALUES (900, 3, 10, 5, 'P-5', 0, CURRENT_TIMESTAMP)"));
    e->ejecutar(
        QStringLiteral(
            "UPDATE LINEASRMACLIENTES SET IDCABRMAPRO = 900 WHERE CABRMA = :I AND LINEA = 1"),
        {{QStringLiteral("I"), id}});
    // Refrescar makes the screen reread the link written directly to the database.
    pantalla->pulsar(BotonNavegador::Refrescar);
    e->lineas().localizar(QStringLiteral("LINEA"), 1);
    // The dialog count is taken before the click, so exactly one new dialog can be required.
    const size_t antes = e->mensajes.dialogos.size();
    pantalla->botonLinea(QStringLiteral("Borrar Línea"))->click();
    // Only one dialog appears, and it is the refusal; no deletion happens, and NumeroLineas stays
    // at 2.
    ASSERT_EQ(e->mensajes.dialogos.size(), antes + 1);
    // The refusal text begins with a tab and a newline, and it ends by naming the supplier RMA
    // after two spaces.
    EXPECT_TRUE(e->mensajes.ultimo().texto.startsWith(
        QStringLiteral("\t\nNo se Puede Borrar esta Línea,")));
    EXPECT_TRUE(
        e->mensajes.ultimo().texto.endsWith(QStringLiteral("RMA del Proveedor Asignado:  P-5")));
    EXPECT_EQ(pantalla->NumeroLineas, 2);
}

// Navigation walks the codes in order, and deleting a header removes it both from the database and
// from the browse list. Without the delete right, the refusal is the only dialog.
TEST_F(PantallaRMAClientes, BorrarCabeceraYNavegar)
{
    rmaConLineas(1);
    const int segundo = rmaConLineas(2);
    rmaConLineas(0);
    mostrar();
    // The lambda presses each button in turn and gathers the code shown after each one, so a whole
    // path compares as one space-separated string.
    auto codigos = [&](std::initializer_list<BotonNavegador> botones) {
        QStringList r;
        for (BotonNavegador b : botones) {
            pantalla->pulsar(b);
            r << codigoEnPantalla();
        }
        return r.join(QLatin1Char(' '));
    };
    EXPECT_EQ(codigoEnPantalla(), QStringLiteral("A-1"));
    // From A-1: Siguiente gives A-2, Ultimo gives A-3, Anterior gives A-2 and Primero gives A-1.
    EXPECT_EQ(codigos({BotonNavegador::Siguiente, BotonNavegador::Ultimo, BotonNavegador::Anterior,
                       BotonNavegador::Primero}),
              QStringLiteral("A-2 A-3 A-2 A-1"));
    // Back on A-1, the lines dataset holds that RMA's single line.
    EXPECT_EQ(e->lineas().recuento(), 1);

    pantalla->pulsar(BotonNavegador::Siguiente);
    ASSERT_EQ(cabecera().campo(QStringLiteral("IDCABRMA")).comoEntero(), segundo);
    // The delete confirmation is answered yes before Borrar is pressed.
    e->mensajes.responder(true);
    pantalla->pulsar(BotonNavegador::Borrar);
    EXPECT_EQ(
        e->fila(QStringLiteral("SELECT COUNT(*) FROM CABECERARMACLIENTES WHERE IDCABRMA = :I"),
                {{QStringLiteral("I"), segundo}})
            .value(0)
            .toInt(),
        0);
    // The browse list also loses the header: three entries become 2.
    EXPECT_FALSE(e->rma().RxCabeceraClientes.localizar(QStringLiteral("IDCABRMA"), segundo));
    EXPECT_EQ(e->rma().RxCabeceraClientes.recuento(), 2);

    // Without the right to delete nothing is asked and nothing goes.
    e->negarPermiso(QStringLiteral("TIPOACCESO_CAB_RMACLIENTES"), QStringLiteral("E"));
    // With the delete right set to "E", Borrar adds exactly one dialog, and the table keeps both
    // headers.
    const size_t antes = e->mensajes.dialogos.size();
    pantalla->pulsar(BotonNavegador::Borrar);
    EXPECT_EQ(e->mensajes.dialogos.size(), antes + 1); // the refusal only
    EXPECT_EQ(e->fila(QStringLiteral("SELECT COUNT(*) FROM CABECERARMACLIENTES")).value(0).toInt(),
              2);
}

// Opening with an RMA id and a line id positions the screen on both, puts the focus in the lines
// grid and shows that RMA's notes once.
TEST_F(PantallaRMAClientes, SeAbreEnElRMAYLaLineaPedidosYAvisaDeLasNotasUnaVez)
{
    rmaConLineas(1, QStringLiteral("Cliente urgente"));
    const int segundo = rmaConLineas(3, QStringLiteral("Llamar antes"));
    e->rma().abrirRMA(segundo);
    e->lineas().localizar(QStringLiteral("LINEA"), 2);
    const int linea = e->lineas().campo(QStringLiteral("IDLINRMA")).comoEntero();
    mostrar({segundo, linea});
    EXPECT_EQ(codigoEnPantalla(), QStringLiteral("A-2"));
    EXPECT_EQ(e->lineas().campo(QStringLiteral("IDLINRMA")).comoEntero(), linea);
    EXPECT_EQ(QApplication::focusWidget(), pantalla->rejillaLineas);
    // The notice text is "NOTAS:  RMA ASIGNADO ( code )", followed by two CRLF pairs and then the
    // notes.
    EXPECT_EQ(dialogosCon(QStringLiteral("NOTAS:  RMA ASIGNADO ( A-2 )\r\n\r\nLlamar antes")), 1);
    EXPECT_EQ(e->mensajes.ultimo().titulo, QStringLiteral("Aviso"));

    // Refreshing the same RMA must not repeat its notice.
    pantalla->pulsar(BotonNavegador::Refrescar);
    EXPECT_EQ(dialogosCon(QStringLiteral("Llamar antes")), 1);
    // Each notice comes once its RMA is on the screen.
    pantalla->pulsar(BotonNavegador::Primero);
    // processEvents after each move lets any notice raised by the move be shown before the counts
    // are taken.
    QApplication::processEvents();
    pantalla->pulsar(BotonNavegador::Siguiente);
    QApplication::processEvents();
    EXPECT_EQ(dialogosCon(QStringLiteral("Cliente urgente")), 1);
    // Going back to A-2 after visiting A-1 shows its notice a second time, so the count goes from
    // 1 to 2.
    EXPECT_EQ(dialogosCon(QStringLiteral("Llamar antes")), 2);
}

// The list has one row per line, and a header without lines still gets one row. The record tab
// then opens on the RMA of the row the list is on.
TEST_F(PantallaRMAClientes, LaListaTieneUnaFilaPorLineaYLasCabecerasSinLineasUnaVez)
{
    rmaConLineas(3);
    rmaConLineas(0);
    rmaConLineas(2);
    e->rma().preferencias().ModoLista = 1;
    mostrar();
    ASSERT_EQ(pantalla->PageControl()->currentIndex(), 0);
    // For 3, 0 and 2 lines the row count is 3 + 1 + 2 = 6.
    EXPECT_EQ(pantalla->qResultadoConsulta.recuento(), 6);
    // The first row's record is the RMA the record tab shows.
    pantalla->IrAFichaDesdeLista();
    // IrAFichaDesdeLista moves the record tab to the list's current header, so both ids match.
    EXPECT_EQ(pantalla->idFicha().toInt(), pantalla->idLista().toInt());
}

TEST_F(PantallaRMAClientes, TrasPasarPorLaListaLaFichaSigueNavegandoYEditando)
{
    rmaConLineas(1);
    rmaConLineas(1);
    mostrar();
    // Flipping to the list and back twice must leave the record tab's navigation and editing
    // working.
    for (int i = 0; i < 2; ++i) {
        pantalla->PageControl()->setCurrentIndex(0);
        pantalla->PageControl()->setCurrentIndex(1);
    }
    pantalla->pulsar(BotonNavegador::Primero);
    pantalla->pulsar(BotonNavegador::Siguiente);
    EXPECT_EQ(codigoEnPantalla(), QStringLiteral("A-2"));
    pantalla->pulsar(BotonNavegador::Editar);
    // While editing, Anterior is disabled; Cancel relocks the series combo and re-enables
    // Anterior.
    EXPECT_FALSE(pantalla->botonNavegador(BotonNavegador::Anterior)->isEnabled());
    pantalla->pulsar(BotonNavegador::Cancelar);
    EXPECT_FALSE(pantalla->comboSerie->isEnabled());
    EXPECT_TRUE(pantalla->botonNavegador(BotonNavegador::Anterior)->isEnabled());
}

// Removing reception resets only the received lines that are not yet solved, and it writes one
// history entry for each line it changes.
TEST_F(PantallaRMAClientes, QuitarRecepcionSoloEnLasRecibidasSinSolucionar)
{
    const int id = rmaConLineas(0);
    // The three lines are: received and unsolved, received and solved, and not received.
    e->nuevaLinea({{QStringLiteral("PENDIENTERECEPCION"), 1},
                   {QStringLiteral("FECHARECEPCION"), QDateTime::currentDateTime()},
                   {QStringLiteral("CANTIDADENTRADA1"), 1}});
    e->nuevaLinea({{QStringLiteral("PENDIENTERECEPCION"), 1},
                   {QStringLiteral("SOLUCIONADO"), 1},
                   {QStringLiteral("CANTIDADENTRADA1"), 1}});
    e->nuevaLinea();
    // commitRetaining makes the inserted lines visible to the screen's own reads.
    e->transaccion().commitRetaining();
    mostrar();
    pantalla->rejillaLineas->selectAll();
    ASSERT_EQ(pantalla->lineasSeleccionadas().size(), 3);
    pantalla->QuitarRecepcionProductos();
    const QVector<QVariant> f = e->fila(
        QStringLiteral(
            "SELECT LIST(PENDIENTERECEPCION || ':' || CAST(CANTIDADENTRADA1 AS INTEGER), ',') FROM "
            "(SELECT PENDIENTERECEPCION, CANTIDADENTRADA1 FROM LINEASRMACLIENTES WHERE CABRMA = :I "
            "ORDER BY LINEA)"),
        {{QStringLiteral("I"), id}});
    // Expected "0:0,1:1,0:0": the first line is cleared, the solved one keeps 1:1, and the third
    // was already 0:0.
    EXPECT_EQ(f.value(0).toString(), QStringLiteral("0:0,1:1,0:0"));
    int quitadas = 0;
    for (const auto &h : e->historial(id))
        if (h.tipo == QStringLiteral("M") &&
            h.notas.startsWith(QStringLiteral("Recepcionado = 0\r\nFecha Recepción = null"))) {
            ++quitadas;
            EXPECT_EQ(h.tabla, QStringLiteral("Línea [1] - RMA Nº. A-1"));
        }
    EXPECT_EQ(quitadas, 1);
}

TEST_F(PantallaRMAClientes, LasOperacionesDeLineaCompruebanPermisosYEstado)
{
    rmaConLineas(1);
    mostrar();
    int abiertas = 0;
    // The installed hooks replace the reception and solution windows with a counter, so opens can
    // be counted without any window appearing.
    DialogosRMAClientes::instalados().recepcion = [&](int) { ++abiertas; };
    DialogosRMAClientes::instalados().solucion = [&](int) { ++abiertas; };

    // Not received yet: solving is refused with its text, receiving opens its window.
    pantalla->botonLinea(QStringLiteral("Solución"))->click();
    // A line that is not received cannot be solved; the refusal text is checked exactly.
    EXPECT_EQ(e->mensajes.ultimo().texto, QStringLiteral("El Artículo no ha sido Recepcionado"));
    pantalla->botonLinea(QStringLiteral("Recepción"))->click();
    EXPECT_EQ(abiertas, 1);

    // A refused right stops the operation before anything opens.
    e->negarPermiso(QStringLiteral("TIPOACCESO_LIN_RMACLIENTES_RE"), QStringLiteral("0"));
    // After TIPOACCESO_LIN_RMACLIENTES_RE is set to "0", reception does not open; the count stays
    // at 1, and the permission notice is shown. Its title is trimmed because it carries padding.
    pantalla->botonLinea(QStringLiteral("Recepción"))->click();
    EXPECT_EQ(abiertas, 1);
    EXPECT_EQ(e->mensajes.ultimo().titulo.trimmed(), QStringLiteral("Aviso de Permisos"));

    // A window not built yet says so after the checks.
    pantalla->botonLinea(QStringLiteral("Cambio Masivo"))->click();
    // Cambio Masivo passes its checks and then shows TextosRMAClientes::NoDisponible.
    EXPECT_EQ(e->mensajes.ultimo().texto, TextosRMAClientes::NoDisponible);
}

TEST_F(PantallaRMAClientes, ElTituloDeLaRejillaDeLineasOrdenaYVuelveALaLinea)
{
    rmaConLineas(3); // PANT, TECL, RATO
    mostrar();
    e->lineas().localizar(QStringLiteral("LINEA"), 2);
    const int columna =
        pantalla->rejillaLineas->modelo()->columnaDeCampo(QStringLiteral("ARTECODIGO"));
    ASSERT_GE(columna, 0);
    e->mensajes.responder(false); // "Descendente"
    // Sorting descending by ARTECODIGO turns PANT, TECL, RATO into TECL, RATO, PANT.
    pantalla->OrdenarLineas(columna);
    EXPECT_EQ(e->mensajes.ultimo().titulo, QStringLiteral("Ordenación de los datos"));
    QStringList codigos;
    // The order is read from the dataset rows by index, not from the grid's cells.
    for (int i = 0; i < e->lineas().recuento(); ++i)
        codigos << e->lineas()
                       .valorEnFila(i, e->lineas().campo(QStringLiteral("ARTECODIGO")).indice())
                       .toString();
    EXPECT_EQ(codigos.join(QLatin1Char(' ')), QStringLiteral("TECL RATO PANT"));
    EXPECT_EQ(e->lineas().campo(QStringLiteral("LINEA")).comoEntero(), 2);
}

TEST_F(PantallaRMAClientes, ElCierreDeInventarioDetieneOperacionesYCambiosDeFecha)
{
    const int id = rmaConLineas(1);
    // FECHASTOCKINICIAL moves to tomorrow, so today falls inside the closed period.
    e->ejecutar(QStringLiteral("UPDATE GRUPOSEMPRESAS SET FECHASTOCKINICIAL = :F, CLAVE_SN = 0 "
                               "WHERE IDGRUPOSEMPRESAS = 2"),
                {{QStringLiteral("F"), QDateTime::currentDateTime().addDays(1)}});
    mostrar();
    int abiertas = 0;
    DialogosRMAClientes::instalados().recepcion = [&](int) { ++abiertas; };
    // No dialog is added: reception stops without opening and without a message.
    const size_t dialogos = e->mensajes.dialogos.size();
    pantalla->botonLinea(QStringLiteral("Recepción"))->click();
    EXPECT_EQ(abiertas, 0);
    EXPECT_EQ(e->mensajes.dialogos.size(), dialogos); // silently

    // A new creation date inside the closed period undoes the header's edit.
    pantalla->pulsar(BotonNavegador::Editar);
    // A creation date of yesterday, inside the closed period, followed by the picker's
    // editingFinished, must undo the edit. The stored FECHAALTA keeps today's date.
    const QDateTime ayer = QDateTime::currentDateTime().addDays(-1);
    cabecera().campo(QStringLiteral("FECHAALTA")).fijarValor(ayer);
    Q_EMIT pantalla->fechaAlta->editingFinished();
    EXPECT_EQ(cabecera().estado(), EstadoConjunto::Navegacion);
    EXPECT_EQ(
        e->fila(QStringLiteral("SELECT FECHAALTA FROM CABECERARMACLIENTES WHERE IDCABRMA = :I"),
                {{QStringLiteral("I"), id}})
            .value(0)
            .toDateTime()
            .date(),
        QDate::currentDate());
}

// The default-data button fills the transport fields from the preferences and saves the header by
// itself.
TEST_F(PantallaRMAClientes, DatosDefectoDelTransporte)
{
    const int id = rmaConLineas(0);
    Preferencias &p = e->rma().preferencias();
    // With FechaEnvioSN at 1, FECHAENVIO is expected to be today's date; Bultos, Peso and
    // IdAgencia are expected to land as set.
    p.FechaEnvioSN = 1;
    p.Bultos = 2;
    p.Peso = 7;
    p.IdAgencia = 1;
    mostrar();
    // The screen switches to header page 1 before the button is clicked.
    pantalla->paginasCabecera->setCurrentIndex(1);
    pantalla->botonDatosDefecto->click();
    // The button leaves the header saved and back in navigation, not in edit.
    EXPECT_EQ(cabecera().estado(), EstadoConjunto::Navegacion);
    const QVector<QVariant> f =
        e->fila(QStringLiteral("SELECT BULTOS, PESO, AGENCIATRANSPORTE, FORMAENVIO, FECHAENVIO "
                               "FROM CABECERARMACLIENTES WHERE IDCABRMA = :I"),
                {{QStringLiteral("I"), id}});
    EXPECT_EQ(f.value(0).toInt(), 2);
    EXPECT_EQ(f.value(1).toInt(), 7);
    EXPECT_EQ(f.value(2).toInt(), 1);
    EXPECT_EQ(f.value(3).toString(), QStringLiteral("Mensajería Rápida"));
    EXPECT_EQ(f.value(4).toDateTime().date(), QDate::currentDate());
    // Once the defaults are filled, the focus ends in the transport notes.
    EXPECT_EQ(QApplication::focusWidget(), pantalla->memoNotasTransporte);
}

// With UnSoloArticuloCliente at 1, the line area shows page 1, the delete-line button reads "Ver
// Ficha", and Añadir stays disabled even after a refresh. Recepción stays enabled.
TEST_F(PantallaRMAClientes, UnSoloArticuloPorRMA)
{
    e->rma().preferencias().UnSoloArticuloCliente = 1;
    rmaConLineas(1);
    mostrar();
    EXPECT_EQ(pantalla->zonaLineas->currentIndex(), 1);
    // botonLinea finds the button by "Borrar Línea", yet its text now reads "Ver Ficha".
    EXPECT_EQ(pantalla->botonLinea(QStringLiteral("Borrar Línea"))->text(),
              QStringLiteral("Ver Ficha"));
    EXPECT_FALSE(pantalla->botonLinea(QStringLiteral("Añadir"))->isEnabled());
    pantalla->pulsar(BotonNavegador::Refrescar);
    EXPECT_FALSE(pantalla->botonLinea(QStringLiteral("Añadir"))->isEnabled());
    EXPECT_TRUE(pantalla->botonLinea(QStringLiteral("Recepción"))->isEnabled());
}

TEST_F(PantallaRMAClientes, LasComprobacionesDeDiasSoloConElValorUno)
{
    // A line of a recent RMA not received yet.
    rmaConLineas(1);
    QList<int> tipos;
    // The hook records each tipo it is called with, and Quitar's destructor clears it even if an
    // assertion ends the test early.
    TDatos::mostrarRMAsSinResolver = [&](TDatos &, int tipo) { tipos << tipo; };
    struct Quitar
    {
        ~Quitar() { TDatos::mostrarRMAsSinResolver = nullptr; }
    } quitar;
    mostrar(); // ComprobarDiasValidez and ComprobarDiasSolucion left at 15
    EXPECT_TRUE(tipos.isEmpty());
    // Resetting destroys the screen, so the next mostrar builds a new one and runs the opening
    // checks again.
    pantalla.reset();
    e->rma().preferencias().ComprobarDiasValidez = 1;
    mostrar();
    // With ComprobarDiasValidez at 1, the hook is called exactly once, with tipo 1.
    EXPECT_EQ(tipos, QList<int>{1});
}

TEST_F(PantallaRMAClientes, DobleClicEnUnaLineaConLaCabeceraEnAltaPideConfirmarla)
{
    rmaConLineas(1);
    mostrar();
    int vistas = 0;
    DialogosRMAClientes::instalados().fichaLinea = [&](int, bool) { ++vistas; };
    pantalla->pulsar(BotonNavegador::Editar);
    cabecera().campo(QStringLiteral("REFERENCIA")).fijarValor(QStringLiteral("X"));
    e->mensajes.responder(false); // cancel the header's changes
    // When the header has pending changes, VerFichaLinea asks for confirmation. A "no" cancels the
    // changes, returns the header to navigation and still opens the line once.
    pantalla->VerFichaLinea(true);
    EXPECT_EQ(e->mensajes.ultimo().texto, QStringLiteral("¿Confirma Datos de Cabecera?"));
    EXPECT_EQ(cabecera().estado(), EstadoConjunto::Navegacion);
    EXPECT_EQ(vistas, 1);
}

// The suite's per-user preferences: read when the screen is first shown, and the file, which the
// suite writes in ISO8859_1, gets the screen's section with its other bytes untouched.
TEST_F(PantallaRMAClientes, LeeLasPreferenciasDelUsuarioDeLaSuiteSinCambiarSuCodificacion)
{
    // This is the preference file of the suite's user, PRUEBAS.
    const QString ruta = rutaPreferenciasUsuario(QStringLiteral("PRUEBAS"));
    // The content is a raw byte array rather than a QString, so its non-ASCII bytes go to disk
    // exactly as given.
    const QByteArray antes = "; Configuraci\xF3n de Espa\xF1\x61\r\n[Comunes]\r\n"
                             "AvisoClienteBloqueado=1\r\nAvisoStock=0\r\nPreciosConIVAVentas=1\r\n"
                             "Almac\xE9n=Ca\xF1iza\r\n";
    {
        // The file lives in its own scope so it is closed before the screen reads it.
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(antes);
    }
    // The static is reset to 0, so reading 1 proves the file's PreciosConIVAVentas=1 was applied.
    TFormMantenimientoRMA::PreciosConIVAVentas = 0;
    mostrar();
    // AvisoClienteBloqueado=1 gives true and AvisoStock=0 gives false; the file has no key for the
    // article notice, which stays false.
    EXPECT_TRUE(pantalla->AvisarClienteBloqueado);
    EXPECT_FALSE(pantalla->AvisarArticuloBloqueado);
    EXPECT_FALSE(pantalla->AvisarStock);
    EXPECT_EQ(TFormMantenimientoRMA::PreciosConIVAVentas, 1);
    EXPECT_TRUE(e->mensajes.dialogos.empty());

    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray despues = f.readAll();
    // The old bytes must remain as the file's exact prefix, with the screen's section added after
    // them.
    EXPECT_TRUE(despues.startsWith(antes)) << despues.toStdString();
    EXPECT_TRUE(despues.contains("[TFormMantenimientoRMAClientes]")) << despues.toStdString();
    // The static is reset so later tests do not inherit 1.
    TFormMantenimientoRMA::PreciosConIVAVentas = 0;
}

// Lines read-only ("L"): a double click on a line tells the user he may not change it, then
// the line opens read-only.
TEST_F(PantallaRMAClientes, DobleClicEnUnaLineaSoloDeLecturaAvisaYLaAbreSinCambios)
{
    rmaConLineas(1);
    mostrar();
    QList<bool> vistas; // read-only flag of each view opened
    DialogosRMAClientes::instalados().fichaLinea = [&](int, bool soloLectura) { vistas << soloLectura; };
    // The cell at row 0, column 1 of the lines grid is double-clicked.
    const QModelIndex celda = pantalla->rejillaLineas->model()->index(0, 1);
    auto dobleClic = [&] {
        // As the mouse does it: the first click, then the second one as a double click.
        QWidget *vista = pantalla->rejillaLineas->viewport();
        const QPoint punto = pantalla->rejillaLineas->visualRect(celda).center();
        // A plain click followed by mouseDClick reproduces the press sequence a real double click
        // sends.
        QTest::mouseClick(vista, Qt::LeftButton, {}, punto);
        QTest::mouseDClick(vista, Qt::LeftButton, {}, punto);
    };

    // With "L", one permission notice appears, and the line opens read-only (true).
    e->negarPermiso(QStringLiteral("TIPOACCESO_LIN_RMACLIENTES"), QStringLiteral("L"));
    const auto antes = e->mensajes.dialogos.size();
    dobleClic();
    ASSERT_EQ(e->mensajes.dialogos.size(), antes + 1);
    EXPECT_EQ(e->mensajes.ultimo().titulo.trimmed(), QStringLiteral("Aviso de Permisos"));
    EXPECT_EQ(vistas, QList<bool>{true});

    // With "E" it opens for changes, without a word.
    e->negarPermiso(QStringLiteral("TIPOACCESO_LIN_RMACLIENTES"), QStringLiteral("E"));
    dobleClic();
    EXPECT_EQ(e->mensajes.dialogos.size(), antes + 1);
    EXPECT_EQ(vistas, (QList<bool>{true, false}));
}

} // namespace

namespace {

// "Buscar" and "Inicial" leave the clerk on the list he is filtering, with the screen held in a
// scroll area as the main window holds it (Qt parks the focus there while the dialog opens).
TEST_F(PantallaRMAClientes, BuscarEInicialDejanAlUsuarioEnLaLista)
{
    rmaConLineas(2);
    // The window holds the screen inside a resizable scroll area, as the main window does.
    ventana = std::make_unique<QWidget>();
    auto *capa = new QHBoxLayout(ventana.get());
    auto *desplazable = new QScrollArea;
    desplazable->setWidgetResizable(true);
    capa->addWidget(desplazable);
    pantalla = std::make_unique<TFormMantenimientoRMAClientes>(e->rma());
    desplazable->setWidget(pantalla.get());
    ventana->resize(1280, 800);
    ventana->show();
    // The window is activated and its exposure awaited, so focus and the modal dialog behave as on
    // a real desktop.
    QApplication::setActiveWindow(ventana.get());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));
    pantalla->PageControl()->setCurrentIndex(0);
    pantalla->bvDBGridLista()->setFocus();
    QApplication::processEvents();

    // The lambda finds the list panel's button by its text; it returns nullptr if no button has
    // that text.
    auto boton = [this](const QString &texto) {
        const QList<QAbstractButton *> botones =
            pantalla->panelBotonesLista()->findChildren<QAbstractButton *>();
        for (QAbstractButton *b : botones)
            if (b->text() == texto) return b;
        return static_cast<QAbstractButton *>(nullptr);
    };
    bool dialogoVisto = false;
    // The timer fires inside the dialog's modal loop and checks that the list tab is still
    // current. It then applies if BotonAplicar exists, or otherwise closes the dialog.
    QTimer::singleShot(50, [&] {
        QWidget *dialogo = QApplication::activeModalWidget();
        // If no modal dialog is open, dialogoVisto stays false, and the check after the click
        // fails.
        if (!dialogo) return;
        dialogoVisto = true;
        EXPECT_EQ(pantalla->PageControl()->currentIndex(), 0);
        if (auto *aplicar = dialogo->findChild<QAbstractButton *>(QStringLiteral("BotonAplicar")))
            aplicar->click();
        else
            dialogo->close();
    });
    // A real mouse click is used, so the focus moves as it does for a user.
    QTest::mouseClick(boton(TextosMantenimiento::Buscar), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(dialogoVisto);
    EXPECT_EQ(pantalla->PageControl()->currentIndex(), 0);

    // Inicial must also leave the list tab current.
    QTest::mouseClick(boton(TextosMantenimiento::Inicial), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(pantalla->PageControl()->currentIndex(), 0);
}

// Pictures of both tabs with a demo RMA of three lines, written into RMA_DIR_CAPTURAS for a
// person to look at; skipped when the variable is not set.
TEST_F(PantallaRMAClientes, Capturas)
{
    // Without RMA_DIR_CAPTURAS the test is skipped rather than failed.
    const QString carpeta = qEnvironmentVariable("RMA_DIR_CAPTURAS");
    if (carpeta.isEmpty()) GTEST_SKIP() << "RMA_DIR_CAPTURAS no está definida";
    e->ejecutar(QStringLiteral(
        "UPDATE CLIENTES SET DIRECCION = 'Rúa do Progreso 12', LOCALIDAD = 'Ourense', "
        "PROVINCIA = 'Ourense', CODIGOPOSTAL = '32003', EMAIL1 = 'taller@ejemplo.es' "
        "WHERE IDCLIENTES = 100"));
    rmaConLineas(0);
    // The first header is edited through the fixture's dataset and saved before its lines are
    // added.
    e->cabecera().editar();
    e->cabecera()
        .campo(QStringLiteral("REFERENCIA"))
        .fijarValor(QStringLiteral("Pedido 2026/1187"));
    e->cabecera()
        .campo(QStringLiteral("DIRECCION"))
        .fijarValor(QStringLiteral("Rúa do Progreso 12"));
    e->cabecera().campo(QStringLiteral("LOCALIDAD")).fijarValor(QStringLiteral("Ourense"));
    e->cabecera().campo(QStringLiteral("CODIGOPOSTAL")).fijarValor(QStringLiteral("32003"));
    e->cabecera().campo(QStringLiteral("NIF")).fijarValor(QStringLiteral("B00000000"));
    e->cabecera().campo(QStringLiteral("TELFCONTACTO")).fijarValor(QStringLiteral("988 000 000"));
    e->cabecera().grabar();
    e->nuevaLinea({{QStringLiteral("DETALLEAVERIA"), QStringLiteral("No enciende")},
                   {QStringLiteral("PENDIENTERECEPCION"), 1},
                   {QStringLiteral("FECHARECEPCION"), QDateTime::currentDateTime()}});
    e->nuevaLinea({{QStringLiteral("ARTICULOENTRADA"), 51},
                   {QStringLiteral("NOMBREARTICULO"), QStringLiteral("Teclado inalámbrico")},
                   {QStringLiteral("DETALLEAVERIA"), QStringLiteral("Teclas duras")}});
    e->nuevaLinea({{QStringLiteral("ARTICULOENTRADA"), 52},
                   {QStringLiteral("NOMBREARTICULO"), QStringLiteral("Ratón óptico")},
                   {QStringLiteral("ESTADOARTICULO"), QStringLiteral("N")}});
    // A second RMA with two lines gives the list more rows in the picture.
    rmaConLineas(2);
    // commitRetaining makes everything written so far visible to the screen's queries.
    e->transaccion().commitRetaining();
    mostrar();
    // The window is resized after mostrar, and processEvents lets the layout settle before the
    // grab.
    ventana->resize(1366, 768);
    QApplication::processEvents();
    // save returns false if the folder cannot be written, which fails the test.
    ASSERT_TRUE(ventana->grab().save(carpeta + QStringLiteral("/rma_clientes_ficha.png")));
    // The grab is repeated on the list tab after switching to it.
    pantalla->PageControl()->setCurrentIndex(0);
    QApplication::processEvents();
    ASSERT_TRUE(ventana->grab().save(carpeta + QStringLiteral("/rma_clientes_lista.png")));
}

} // namespace
