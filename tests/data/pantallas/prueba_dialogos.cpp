/*
 * Drives the application's notice, question, progress, wait-cursor and code-search dialogs through
 * Qt Test, checking what each shows and what its calling function returns. Dialogs that a service
 * function opens modally are answered by alAbrirse, which polls from a timer started before the
 * blocking call, so its action runs inside the dialog's own event loop. Each fixture installs a Qt
 * message service for the whole test, so free functions such as MostrarAviso reach real dialogs.
 * Several dialogs are saved as pictures beside the executable. The database fixture adds four
 * client codes so the last-code search has known rows.
 */
#include "BaseDatosPrueba.h"
#include "data/BusquedaUltimoCodigo.h"
#include "data/CursorEspera.h"
#include "data/Mensajes.h"
#include "data/ModeloConjuntoDatos.h"
#include "data/Sentencia.h"
#include "data/TbvIBQuery.h"
#include "data/pantallas/ServicioMensajesQt.h"
#include "data/pantallas/TFormBuscarUltimoCodigo.h"
#include "data/pantallas/TFormConfirmarProcesoRMA.h"
#include "data/pantallas/TFormDialogoAviso.h"
#include "data/pantallas/TFormDialogoAvisoError.h"
#include "data/pantallas/TFormDialogoAvisoNew.h"
#include "data/pantallas/TFormProgreso.h"
#include "data/pantallas/TFormProgresoNew.h"
#include "data/pantallas/TFormSQL.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace rma;
using namespace rma::pruebas;

namespace {

// Where the pictures of the dialogs go, to look at them.
QString capturas()
{
    // Beside the test executable; mkpath also succeeds when the folder already exists, so every
    // capture can call this again.
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/capturas");
    QDir().mkpath(dir);
    return dir;
}

// Runs the action on the modal dialog the next call opens, as soon as it is on the screen.
// If the action leaves it open, it is closed after a while so that a failing test ends.
void alAbrirse(std::function<void(QDialog &)> accion)
{
    // Both live on the heap because the lambda outlives this function: the caller goes on to open
    // the dialog and blocks in its event loop while this timer fires every 10 ms.
    auto *intentos = new int(0);
    auto *reloj = new QTimer;
    reloj->setInterval(10);
    QObject::connect(reloj, &QTimer::timeout, [reloj, intentos, accion] {
        auto *dialogo = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // Short-circuit: the counter grows only while no modal dialog is up, so the limit is 300
        // empty ticks, about 3 seconds at 10 ms.
        if (!dialogo && ++*intentos < 300) return;
        // Stopped before the action runs so a later tick cannot run it twice; deleteLater because
        // the timer is still inside its own timeout signal.
        reloj->stop();
        reloj->deleteLater();
        delete intentos;
        // Reached only after 300 empty ticks; the failure is recorded and no action runs.
        if (!dialogo) {
            ADD_FAILURE() << "No se abrió ningún diálogo";
            return;
        }
        // Usually presses a key that ends the dialog, which lets the blocked call in the test
        // return.
        accion(*dialogo);
        // With the dialog as context the guard is dropped if the dialog is destroyed; otherwise,
        // after 2 seconds, a dialog still shown is rejected so the test can go on and fail.
        QTimer::singleShot(2000, dialogo, [d = QPointer<QDialog>(dialogo)] {
            if (d && d->isVisible()) {
                ADD_FAILURE() << "El diálogo siguió abierto: " << d->windowTitle().toStdString();
                d->reject();
            }
        });
    });
    // Must be called before the function that opens the dialog, since that function only returns
    // once the dialog closes.
    reloj->start();
}

// Presses a key where the keyboard is: the widget with the focus in the dialog.
void pulsar(QDialog &d, Qt::Key tecla)
{
    // Falls back to the dialog itself when nothing has focus, so keys such as Escape still reach
    // it.
    QWidget *foco = d.focusWidget() ? d.focusWidget() : &d;
    QTest::keyClick(foco, tecla);
}

class DialogosPrueba : public ::testing::Test
{
protected:
    // Installed per test and removed in the destructor body, which runs before the member servicio
    // is destroyed, so the service never points at a dead object.
    DialogosPrueba() { ServicioMensajes::instalar(&servicio); }
    ~DialogosPrueba() override { ServicioMensajes::instalar(nullptr); }

    ServicioMensajesQt servicio;
};

// ------------------------------------------------------------------ error dialog

TEST_F(DialogosPrueba, AvisoErrorPliegaYDespliegaLosDetalles)
{
    // Title, short message and long detail; the detail carries a database error text so the memo
    // has several lines.
    TFormDialogoAvisoError d(
        {QStringLiteral("Aviso"), QStringLiteral("Clave duplicada"),
         QStringLiteral("Ya hay un registro igual al selecionado.\n\nError InterBase: (-803)\n"
                        "violation of PRIMARY or UNIQUE KEY constraint \"PK_CLIENTES\" on table "
                        "\"CLIENTES\"\n-Problematic key value is (\"IDCLIENTES\" = 2)")});
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Aviso"));
    // Starts unfolded at 326 pixels with the details memo shown; folding brings it to 140.
    EXPECT_EQ(d.height(), 326);
    EXPECT_EQ(d.BotonDetalles->text(), QStringLiteral("<< D&etalles"));
    EXPECT_TRUE(d.MemoMensajeLargo->isVisible());
    EXPECT_TRUE(d.MemoMensajeLargo->isReadOnly());
    // Focus on OK in both states, so Enter accepts whether the details are shown or not.
    EXPECT_EQ(d.focusWidget(), d.BotonAceptar);
    EXPECT_TRUE(d.grab().save(capturas() + QStringLiteral("/dialogo_error.png")));

    QTest::mouseClick(d.BotonDetalles, Qt::LeftButton);
    EXPECT_EQ(d.height(), 140);
    EXPECT_EQ(d.BotonDetalles->text(), QStringLiteral(">> D&etalles"));
    EXPECT_FALSE(d.MemoMensajeLargo->isVisible());
    EXPECT_EQ(d.focusWidget(), d.BotonAceptar);
    EXPECT_TRUE(d.grab().save(capturas() + QStringLiteral("/dialogo_error_plegado.png")));

    QTest::mouseClick(d.BotonDetalles, Qt::LeftButton);
    EXPECT_EQ(d.height(), 326);
    EXPECT_EQ(d.BotonDetalles->text(), QStringLiteral("<< D&etalles"));
    EXPECT_TRUE(d.MemoMensajeLargo->isVisible());
    EXPECT_EQ(d.focusWidget(), d.BotonAceptar);
}

// Goes through the service function instead of building the dialog, checking where each text
// lands.
TEST_F(DialogosPrueba, AvisoErrorPorElServicioSeCierraConEnter)
{
    QString corto, largo;
    alAbrirse([&](QDialog &d) {
        auto *e = qobject_cast<TFormDialogoAvisoError *>(&d);
        ASSERT_NE(e, nullptr);
        // The first argument goes to the short label and the second to the memo.
        corto = e->LabelMensajeCorto->text();
        largo = e->MemoMensajeLargo->toPlainText();
        pulsar(d, Qt::Key_Return);
    });
    // Blocks until the Enter pressed by alAbrirse closes the dialog, then returns true.
    EXPECT_TRUE(MostrarAvisoError(QStringLiteral("Excepción"), QStringLiteral("Algo falló")));
    EXPECT_EQ(corto, QStringLiteral("Excepción"));
    EXPECT_EQ(largo, QStringLiteral("Algo falló"));
}

// ------------------------------------------------------------------ questions

TEST_F(DialogosPrueba, EnterEsElBotonPorDefectoYEscCancela)
{
    // Each case opens a question, presses a key and expects the result and the window title.
    const struct
    {
        std::function<bool()> mostrar;
        Qt::Key tecla;
        bool esperado;
        QString titulo;
    } casos[] = {
        {[] { return PedirConfirmacion(QStringLiteral("Proceso"), QStringLiteral("¿Seguir?")); },
         Qt::Key_Return, true, QStringLiteral("Proceso")},
        {[] { return PedirConfirmacion(QStringLiteral("Proceso"), QStringLiteral("¿Seguir?")); },
         Qt::Key_Escape, false, QStringLiteral("Proceso")},
        {[] { return MostrarAvisoNuevo({}, QStringLiteral("Texto"), false); }, Qt::Key_Return, true,
         QStringLiteral("  Aviso")},
        // Cancel has the focus: Enter cancels.
        {[] { return MostrarAvisoNuevo(QStringLiteral("Borrado"), QStringLiteral("Texto"), true); },
         Qt::Key_Return, false, QStringLiteral("  Borrado")},
    };
    // SCOPED_TRACE names the failing case by its title; titulo and textoFoco are reset for each
    // case.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.titulo.toStdString());
        QString titulo;
        QString textoFoco;
        alAbrirse([&](QDialog &d) {
            titulo = d.windowTitle();
            if (auto *b = qobject_cast<QPushButton *>(d.focusWidget())) textoFoco = b->text();
            pulsar(d, c.tecla);
        });
        // alAbrirse records the title and the focused button's text before pressing the key.
        EXPECT_EQ(c.mostrar(), c.esperado);
        EXPECT_EQ(titulo, c.titulo);
        // Enter triggers the focused button, so the focused text must be OK when true is expected
        // and Cancel when false is, as in the last case.
        if (c.tecla == Qt::Key_Return) {
            EXPECT_EQ(textoFoco,
                      c.esperado ? QStringLiteral("&Aceptar") : QStringLiteral("&Cancelar"));
        }
    }
}

// A notice has a single button, so Enter and Escape both only close it and MostrarAviso gives no
// result to check.
TEST_F(DialogosPrueba, UnAvisoNoPreguntaNada)
{
    const QString texto =
        QStringLiteral("Esta operación todavía no está disponible en esta versión del módulo.");
    for (Qt::Key tecla : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(tecla);
        QString titulo, mostrado;
        QStringList botones;
        bool iconoInformacion = false;
        alAbrirse([&](QDialog &d) {
            titulo = d.windowTitle();
            // Found by object name; if the label is missing, mostrado stays empty and the check
            // below fails.
            if (auto *l = d.findChild<QLabel *>(QStringLiteral("LabelMensaje")))
                mostrado = l->text();
            for (QPushButton *b : d.findChildren<QPushButton *>())
                if (b->isVisible()) botones << b->text();
            const auto *icono = d.findChild<QLabel *>(QStringLiteral("Icono"));
            // Compares pixels with the style's standard information icon at the message-box icon
            // size, so this checks which icon is shown, not only that there is one.
            const int lado = d.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &d);
            iconoInformacion =
                icono && icono->pixmap().toImage() ==
                             d.style()
                                 ->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, &d)
                                 .pixmap(lado, lado)
                                 .toImage();
            pulsar(d, tecla);
        });
        MostrarAviso(QStringLiteral("Aviso"), texto);
        EXPECT_EQ(titulo, QStringLiteral("Aviso"));
        EXPECT_EQ(mostrado, texto);
        EXPECT_EQ(botones, QStringList{QStringLiteral("&Aceptar")});
        EXPECT_TRUE(iconoInformacion);
    }

    // Built directly to see where the focus starts, which the service call does not expose.
    TFormDialogoAviso d({QStringLiteral("Aviso"), texto});
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    EXPECT_EQ(d.focusWidget(), d.BotonAceptar);
    EXPECT_TRUE(d.grab().save(capturas() + QStringLiteral("/aviso_informacion.png")));
}

TEST_F(DialogosPrueba, CambiosPendientesGrabarDescartarOCancelar)
{
    // Enter picks the default Grabar; Escape and the close box both give Cancelar; only the
    // Descartar button gives Descartar.
    const struct
    {
        std::function<void(QDialog &)> responder;
        RespuestaCambiosPendientes esperada;
    } casos[] = {
        {[](QDialog &d) { pulsar(d, Qt::Key_Return); }, RespuestaCambiosPendientes::Grabar},
        {[](QDialog &d) { pulsar(d, Qt::Key_Escape); }, RespuestaCambiosPendientes::Cancelar},
        {[](QDialog &d) { d.close(); }, RespuestaCambiosPendientes::Cancelar},
        {[](QDialog &d) {
             for (QPushButton *b : d.findChildren<QPushButton *>())
                 if (b->text() == QStringLiteral("&Descartar")) b->click();
         },
         RespuestaCambiosPendientes::Descartar},
    };
    for (const auto &c : casos) {
        QString titulo;
        QStringList botones;
        alAbrirse([&](QDialog &d) {
            titulo = d.windowTitle();
            for (QPushButton *b : d.findChildren<QPushButton *>())
                if (b->isVisible()) botones << b->text();
            c.responder(d);
        });
        EXPECT_EQ(PreguntarCambiosPendientes(QStringLiteral("Confirmación"),
                                             QStringLiteral("¿Grabar los cambios?")),
                  c.esperada);
        EXPECT_EQ(titulo, QStringLiteral("Confirmación"));
        // findChildren returns children in creation order, not screen order, so the list is sorted
        // before comparing.
        botones.sort();
        EXPECT_EQ(botones, (QStringList{QStringLiteral("&Cancelar"), QStringLiteral("&Descartar"),
                                        QStringLiteral("&Grabar")}));
    }
}

TEST_F(DialogosPrueba, AvisoNuevoMuestraElTextoEnUnMemo)
{
    // The true flag puts the focus on Cancel, as in the question case where Enter cancels.
    TFormDialogoAvisoNew d({QStringLiteral("  Aviso"), QStringLiteral("\n\n\nHola"), true});
    d.show();
    EXPECT_TRUE(d.grab().save(capturas() + QStringLiteral("/aviso_nuevo.png")));
    // The leading newlines are kept as given, in a read-only memo.
    EXPECT_EQ(d.LabelTexto->toPlainText(), QStringLiteral("\n\n\nHola"));
    EXPECT_TRUE(d.LabelTexto->isReadOnly());
    EXPECT_EQ(d.focusWidget(), d.BotonCancelar);
    EXPECT_EQ(d.BotonAceptar->text(), QStringLiteral("&Aceptar"));
    EXPECT_EQ(d.BotonCancelar->text(), QStringLiteral("&Cancelar"));
}

// Empty texts for both buttons hide them, leaving only the close box.
TEST_F(DialogosPrueba, ConfirmacionRMASinBotonesSoloSeCierra)
{
    bool visiblesAceptar = true, visibleCancelar = true, encima = false;
    alAbrirse([&](QDialog &d) {
        auto *c = qobject_cast<TFormConfirmarProcesoRMA *>(&d);
        ASSERT_NE(c, nullptr);
        visiblesAceptar = c->BotonAceptar->isVisible();
        visibleCancelar = c->BotonCancelar->isVisible();
        encima = c->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        // Enter does nothing without an OK button; the close box ends it.
        pulsar(d, Qt::Key_Return);
        EXPECT_TRUE(d.isVisible());
        d.close();
    });
    // Closing without a button counts as not confirmed.
    EXPECT_FALSE(PedirConfirmacionRMA(QStringLiteral("Aviso"), QStringLiteral("Lea esto"), {},
                                      Qt::AlignCenter, {}, {}));
    EXPECT_FALSE(visiblesAceptar);
    EXPECT_FALSE(visibleCancelar);
    EXPECT_TRUE(encima);
}

TEST_F(DialogosPrueba, ConfirmacionRMAConCarpetaYMemo)
{
    // As the checks show, the empty cancel text hides that button, the folder text shows
    // LabelRutaCompartida, and the true flag with the last text shows the memo holding it.
    TFormConfirmarProcesoRMA d({QStringLiteral("Actualización"),
                                QStringLiteral("\nHay versión nueva"),
                                Qt::AlignRight,
                                QStringLiteral("Carpeta actualizaciones: \n\\\\srv\\act"),
                                QStringLiteral("&Instalar"),
                                {},
                                true,
                                QStringLiteral("v2.1")});
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    EXPECT_TRUE(d.BotonAceptar->isVisible());
    EXPECT_EQ(d.BotonAceptar->text(), QStringLiteral("&Instalar"));
    EXPECT_FALSE(d.BotonCancelar->isVisible());
    EXPECT_TRUE(d.LabelRutaCompartida->isVisible());
    EXPECT_TRUE(d.LabelMensaje->alignment().testFlag(Qt::AlignRight));
    EXPECT_TRUE(d.Memo->isVisible());
    // The memo is shown at a fixed height of 75.
    EXPECT_EQ(d.Memo->height(), 75);
    EXPECT_EQ(d.Memo->toPlainText(), QStringLiteral("v2.1"));
    EXPECT_TRUE(d.grab().save(capturas() + QStringLiteral("/confirmar_proceso_rma.png")));
    // Enter on the focused widget triggers the only visible button, Instalar, which accepts.
    QTest::keyClick(d.focusWidget(), Qt::Key_Return);
    EXPECT_EQ(d.result(), QDialog::Accepted);

    // Empty folder text and a false flag: both the folder label and the memo stay hidden.
    TFormConfirmarProcesoRMA sinMemo({QStringLiteral("T"),
                                      QStringLiteral("M"),
                                      Qt::AlignLeft,
                                      {},
                                      QStringLiteral("&Aceptar"),
                                      QStringLiteral("&Cancelar"),
                                      false,
                                      {}});
    sinMemo.show();
    EXPECT_FALSE(sinMemo.Memo->isVisible());
    EXPECT_FALSE(sinMemo.LabelRutaCompartida->isVisible());
}

// ------------------------------------------------------------------ progress windows

template <class V> V *ventanaAbierta()
{
    // Returns the first visible top-level window of type V, or nullptr; hidden windows of that
    // type do not count.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *v = qobject_cast<V *>(w); v && v->isVisible()) return v;
    return nullptr;
}

TEST_F(DialogosPrueba, ProgresoDePorcentajeYSuCierre)
{
    // A maximum of 4, so position 1 shows 1/4 = 25%.
    auto p = abrirProgreso(TipoProgreso::Porcentaje, QStringLiteral("Procesando líneas"), 4);
    auto *v = ventanaAbierta<TFormProgresoNew>();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->windowTitle(), QStringLiteral("  Estado del Progreso"));
    // Not modal, so the caller keeps working while it is shown.
    EXPECT_FALSE(v->isModal());
    EXPECT_EQ(v->Barra->text(), QStringLiteral("0%"));
    EXPECT_EQ(v->LabelMensaje->text(), QStringLiteral("Procesando líneas"));
    p->setPosicion(1);
    EXPECT_EQ(v->Barra->text(), QStringLiteral("25%"));
    EXPECT_TRUE(v->grab().save(capturas() + QStringLiteral("/progreso_porcentaje.png")));
    // continuar stays true while the window is open; once the user closes it, it turns false so
    // the work can stop.
    EXPECT_TRUE(p->continuar());
    v->close(); // the user's close box
    EXPECT_FALSE(p->continuar());
    // Destroying the handle leaves no visible progress window.
    p.reset();
    EXPECT_EQ(ventanaAbierta<TFormProgresoNew>(), nullptr);
}

TEST_F(DialogosPrueba, ProgresoAnimadoEncimaYSinBotones)
{
    {
        // The animated kind uses TFormProgreso, a class apart from the percentage window.
        auto p = abrirProgreso(TipoProgreso::Animado, QStringLiteral("Copiando plantillas"));
        auto *v = ventanaAbierta<TFormProgreso>();
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->windowTitle(), QStringLiteral("Estado del Progreso"));
        EXPECT_TRUE(v->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_FALSE(v->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        EXPECT_TRUE(v->findChildren<QPushButton *>().isEmpty());
        EXPECT_TRUE(v->Barra->animando());
        const int antes = v->Barra->paso();
        // qWait runs the event loop for 300 ms so the animation can move to another step.
        QTest::qWait(300);
        EXPECT_TRUE(p->continuar());
        EXPECT_NE(v->Barra->paso(), antes);
        EXPECT_TRUE(v->grab().save(capturas() + QStringLiteral("/progreso_animado.png")));
        p->setMensaje(QStringLiteral("Casi"));
        EXPECT_EQ(v->LabelMensaje->text(), QStringLiteral("Casi"));
    }
    EXPECT_EQ(ventanaAbierta<TFormProgreso>(), nullptr);
}

// ------------------------------------------------------------------ cursor and closing

TEST_F(DialogosPrueba, CursorDeEsperaYCierreDeLaAplicacion)
{
    {
        // Sets the wait cursor for its lifetime; the override is gone once the scope ends.
        CursorEspera espera;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    QWidget principal;
    principal.show();
    // CerrarAplicacion acts on the main window given to the service.
    servicio.setVentanaPrincipal(&principal);
    CerrarAplicacion();
    EXPECT_TRUE(principal.isVisible()); // posted, not at once
    // Processing the posted event is what closes it.
    QCoreApplication::processEvents();
    EXPECT_FALSE(principal.isVisible());
}

// ------------------------------------------------------------------ dialogs over the database

class DialogosBD : public DialogosPrueba
{
protected:
    void SetUp() override
    {
        RMA_EXIGIR_BASE_DATOS();
        // Each test works on its own database made from the suite template.
        bd = std::make_unique<BaseDatosPrueba>(plantillaSuite());
        int id = 0;
        // IDs run 1 to 4 in this order; three codes share the six-character root CLIENT and one
        // does not.
        for (const auto &[codigo, nombre] : std::initializer_list<std::pair<QString, QString>>{
                 {QStringLiteral("CLIENT0007"), QStringLiteral("Comercial Antigua")},
                 {QStringLiteral("CLIENTE01"), QStringLiteral("Talleres Pérez")},
                 {QStringLiteral("CLIENTE02"), QStringLiteral("Electrónica Núñez")},
                 {QStringLiteral("OTRO99"), QStringLiteral("Otro")},
             }) {
            Sentencia::ejecutarUna(
                bd->transaccion(),
                QStringLiteral("INSERT INTO CLIENTES (IDCLIENTES, CODIGO, NOMBRE) "
                               "VALUES (:ID, :CODIGO, :NOMBRE)"),
                {{QStringLiteral("ID"), ++id},
                 {QStringLiteral("CODIGO"), codigo},
                 {QStringLiteral("NOMBRE"), nombre}});
        }
        // Commits the rows while keeping the transaction open for the test.
        bd->transaccion().commitRetaining();
    }
    std::unique_ptr<BaseDatosPrueba> bd;
};

TEST_F(DialogosBD, BuscarUltimoCodigoConElTeclado)
{
    BusquedaUltimoCodigo b(bd->transaccion(), QStringLiteral("CODIGO"), QStringLiteral("CLIENTES"));
    TFormBuscarUltimoCodigo d(b);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Buscar Ultimo Codigo"));
    // The label's shortcut moves the focus to the edit.
    EXPECT_EQ(d.LabelCodigoPropuesto->buddy(), d.EditCodigoPropuesto);
    EXPECT_EQ(d.BotonBuscar->accessibleName(), QStringLiteral("Buscar último generado"));
    EXPECT_EQ(d.BotonBuscar->toolTip(), QStringLiteral("Buscar último generado"));
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    EXPECT_EQ(d.focusWidget(), d.EditCodigoPropuesto);

    // The root typed, then F11: the codes under CLIENT (the root is cut to six characters).
    QTest::keyClicks(d.EditCodigoPropuesto, QStringLiteral("CLIENTE01"));
    QTest::keyClick(d.EditCodigoPropuesto, Qt::Key_F11);
    // Three codes start with CLIENT; the last row, CLIENTE02, is current and the proposal is the
    // code after it.
    EXPECT_EQ(d.codigoPropuesto(), QStringLiteral("CLIENTE03"));
    EXPECT_EQ(d.Rejilla->model()->rowCount(), 3);
    EXPECT_EQ(d.Rejilla->currentIndex().row(), 2);
    EXPECT_EQ(d.Rejilla->model()->headerData(0, Qt::Horizontal).toString(),
              QStringLiteral("Código"));
    EXPECT_TRUE(d.grab().save(capturas() + QStringLiteral("/buscar_ultimo_codigo.png")));

    // The arrows walk the grid from the edit; each row proposes after its code.
    QTest::keyClick(d.EditCodigoPropuesto, Qt::Key_Up);
    EXPECT_EQ(d.codigoPropuesto(), QStringLiteral("CLIENTE02"));
    // Row 0 is CLIENT0007; the next code keeps its length: CLIENT0008.
    QTest::keyClick(d.EditCodigoPropuesto, Qt::Key_Up);
    EXPECT_EQ(d.codigoPropuesto(), QStringLiteral("CLIENT0008"));
    QTest::keyClick(d.EditCodigoPropuesto, Qt::Key_Down);
    EXPECT_EQ(d.codigoPropuesto(), QStringLiteral("CLIENTE02"));

    // The search button does what F11 does.
    d.EditCodigoPropuesto->setText(QStringLiteral("OTRO"));
    QTest::mouseClick(d.BotonBuscar, Qt::LeftButton);
    // Only OTRO99 matches; adding one keeps six characters, so the carry takes the place of the
    // last letter: OTR100.
    EXPECT_EQ(d.codigoPropuesto(), QStringLiteral("OTR100"));
    EXPECT_EQ(d.Rejilla->model()->rowCount(), 1);

    // Enter in the edit is the OK button.
    QTest::keyClick(d.EditCodigoPropuesto, Qt::Key_Return);
    // Accepting also hides the dialog.
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_FALSE(d.isVisible());
}

TEST_F(DialogosBD, ProponerSiguienteCodigoDevuelveSoloConAceptar)
{
    // The proposed code is returned only when the dialog is accepted; Escape and the close box
    // both give an empty string.
    alAbrirse([](QDialog &d) { pulsar(d, Qt::Key_Return); });
    EXPECT_EQ(ProponerSiguienteCodigo(bd->transaccion(), QStringLiteral("CODIGO"),
                                      QStringLiteral("CLIENTES"), QStringLiteral("CLIENTE")),
              QStringLiteral("CLIENTE03"));
    alAbrirse([](QDialog &d) { pulsar(d, Qt::Key_Escape); });
    EXPECT_EQ(ProponerSiguienteCodigo(bd->transaccion(), QStringLiteral("CODIGO"),
                                      QStringLiteral("CLIENTES"), QStringLiteral("CLIENTE")),
              QString());
    alAbrirse([](QDialog &d) { d.close(); });
    EXPECT_EQ(ProponerSiguienteCodigo(bd->transaccion(), QStringLiteral("CODIGO"),
                                      QStringLiteral("CLIENTES"), QStringLiteral("CLIENTE")),
              QString());
}

TEST_F(DialogosBD, VistaSqlAbreSuConsultaAlMostrarse)
{
    // The dataset is not opened here; showing the dialog opens it.
    TbvIBQuery q(&bd->transaccion());
    q.SQL = QStringList{QStringLiteral("SELECT CODIGO, NOMBRE FROM CLIENTES"),
                        QStringLiteral("ORDER BY CODIGO")};
    TFormSQL d({q.textoSql(), &q});
    EXPECT_FALSE(q.activo());
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    EXPECT_TRUE(q.activo());
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Vista SQL"));
    EXPECT_EQ(d.LabelSentencia->buddy(), d.MemoSQL);
    EXPECT_EQ(d.MemoSQL->toPlainText(), q.textoSql());
    // All four clients added in SetUp fill the grid.
    EXPECT_EQ(d.Rejilla->model()->rowCount(), 4);

    // Without a dataset only the SQL text is shown and the grid stays hidden.
    TFormSQL soloTexto({QStringLiteral("SELECT 1 FROM RDB$DATABASE"), nullptr});
    soloTexto.show();
    EXPECT_FALSE(soloTexto.Rejilla->isVisible());
}

} // namespace
