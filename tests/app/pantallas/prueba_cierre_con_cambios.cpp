// Leaving the module with a record not saved: "Salir", the window's close box and "Cerrar
// Ventanas Abiertas" ask what to do with it; the end of the session drops it and says so in
// the log. On the real customer RMA screen, in the real main window, on a real database.

#include "../EntornoArranque.h"
#include "../EntornoPermisos.h"

#include "app/InstalacionPermisosPreferencias.h"
#include "app/TerminacionPorSenal.h"
#include "app/pantallas/TFormLogin.h"
#include "app/pantallas/TFormPrincipal.h"
#include "contexto/Preferencias.h"
#include "rma_clientes/pantallas/TFormMantenimientoRMAClientes.h"
#include "ui/ContenedorVentanas.h"
#include "ui/TbvDBEdit.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

using namespace rma;
using namespace rma::pruebas;

namespace {

// The RMA screen's caption; the end-of-session log line must contain it.
const QString kTitulo = QStringLiteral("R.M.A. Clientes");

// The log lines written while it lives.
class RegistroCapturado
{
public:
    // The handler lambda captures nothing, so it converts to a plain function pointer. That is why
    // it reaches this object's list through the static s_lineas. Only one instance should be alive
    // at a time.
    RegistroCapturado()
    {
        s_lineas = &m_lineas;
        m_anterior =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &texto) {
                if (s_lineas) s_lineas->append(texto);
            });
    }
    // The previous handler is put back first; the pointer is then cleared so that any later
    // message is no longer appended.
    ~RegistroCapturado()
    {
        qInstallMessageHandler(m_anterior);
        s_lineas = nullptr;
    }
    QStringList conTodo(const QStringList &trozos) const
    {
        QStringList r;
        for (const QString &l : m_lineas) {
            bool todos = true;
            for (const QString &t : trozos)
                todos = todos && l.contains(t);
            if (todos) r.append(l);
        }
        return r;
    }
    const QStringList &lineas() const { return m_lineas; }

private:
    static inline QStringList *s_lineas = nullptr;
    QStringList m_lineas;
    QtMessageHandler m_anterior = nullptr;
};

class CierreConCambios : public ::testing::Test
{
protected:
    // The machine key file is redirected into a temporary folder, and a preferences file with a
    // [Clientes] section is written before the modules exist. The database then gets a trigger
    // that refuses one particular save.
    void SetUp() override
    {
        RMA_EXIGIR_BASE_DATOS();
        ClaveProtegida::redirigirClaveEquipo(claves.filePath(QStringLiteral("ClaveEquipo.key")));
        QFile f(carpeta.fichero(QStringLiteral("PreferenciasRMA")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Clientes]\nAlmacenRMACliente=1\nSerieRMACliente=10\n");
        f.close();
        bd = std::make_unique<BaseDatosPrueba>(plantillaPermisos());
        // A save the database refuses: a header whose reference is "FALLA".
        bd->ejecutar({QStringLiteral("CREATE EXCEPTION E_PRUEBA_CIERRE 'Rechazado por la prueba'"),
                      QStringLiteral("CREATE TRIGGER T_PRUEBA_CIERRE FOR CABECERARMACLIENTES "
                                     "BEFORE INSERT AS BEGIN IF (NEW.REFERENCIA = 'FALLA') THEN "
                                     "EXCEPTION E_PRUEBA_CIERRE; END")});
        modulos = std::make_unique<ModulosDatos>();
        instalarPermisosPreferencias(*modulos, preferencias);
    }
    void TearDown() override
    {
        // The window goes first and deferred deletions are flushed, so the screens are destroyed
        // before the data modules they use. The global hooks are then reset to empty for the next
        // test.
        ventana.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        modulos.reset();
        TFormPrincipal::instalarEjecutorModal({});
        instalarPeticionClave({});
        ClaveProtegida::redirigirClaveEquipo({});
    }

    // The module as the suite starts it, with the customer RMA screen open on its record tab.
    void abrir()
    {
        // Shown, made active and exposed before the action runs, so the RMA screen opens inside a
        // real, visible window.
        ventana =
            std::make_unique<TFormPrincipal>(*modulos, ParametrosArranque(argumentosSuite(*bd)));
        ASSERT_TRUE(ventana->iniciado());
        ventana->resize(1280, 800);
        ventana->show();
        QApplication::setActiveWindow(ventana.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));
        ventana->ejecutarAccion(AccionPrincipal::RMAClientes);
        QApplication::processEvents();
        ASSERT_TRUE(pantalla());
        ASSERT_EQ(pantalla()->PageControl()->currentIndex(), 1);
    }
    TFormMantenimientoRMAClientes *pantalla() const
    {
        return qobject_cast<TFormMantenimientoRMAClientes *>(
            ventana->contenedor()->buscar(QStringLiteral("TFormMantenimientoRMAClientes")));
    }
    TbvIBDataSet &cabecera() { return modulos->datosRMAClientes->IBDSETCabeceraRMAClientes; }

    // A new header typed in and not saved.
    void altaSinGrabar(const QString &referencia)
    {
        pantalla()->pulsar(BotonNavegador::Insertar);
        ASSERT_EQ(cabecera().estado(), EstadoConjunto::Insercion);
        pantalla()->editReferencia->setFocus();
        QTest::keyClicks(pantalla()->editReferencia, referencia);
        // Sets the customer directly instead of going through a search; the CLIENTE field is later
        // checked against kClienteAlta.
        pantalla()->ClienteElegido(kClienteAlta);
    }
    // A header saved through the screen, then put in edit with another reference typed.
    void modificacionSinGrabar(const QString &antes, const QString &despues)
    {
        // Saved first, so the later edit changes a row that already exists; only the changed
        // reference stays pending.
        altaSinGrabar(antes);
        pantalla()->pulsar(BotonNavegador::Grabar);
        ASSERT_EQ(cabecera().estado(), EstadoConjunto::Navegacion);
        pantalla()->ConfirmarCambios(false);
        pantalla()->pulsar(BotonNavegador::Editar);
        ASSERT_EQ(cabecera().estado(), EstadoConjunto::Edicion);
        // Selecting everything makes the typed text replace the old reference instead of being
        // appended to it.
        pantalla()->editReferencia->selectAll();
        QTest::keyClicks(pantalla()->editReferencia, despues);
    }
    int cabecerasCon(const QString &referencia)
    {
        // Counts the rows in the test's own transaction and commits right away, so the transaction
        // is not left open across the rest of the test.
        const QVector<QVariant> f = Sentencia::ejecutarUna(
            bd->transaccion(),
            QStringLiteral("SELECT COUNT(*) FROM CABECERARMACLIENTES WHERE REFERENCIA = :R"),
            {{QStringLiteral("R"), referencia}});
        bd->transaccion().commit();
        return f.value(0).toInt();
    }
    int dialogosDe(Dialogo tipo) const
    {
        int n = 0;
        for (const DialogoMostrado &d : mensajes.dialogos)
            if (d.tipo == tipo) ++n;
        return n;
    }
    void ejecutarCerrarVentanas()
    {
        // Builds the window menu in a local QMenu and triggers its last action, which must be
        // "Cerrar Ventanas Abiertas". Deferred deletions are flushed so that closed screens are
        // gone before anything is counted.
        QMenu menu;
        ventana->construirMenuVentanas(&menu);
        ASSERT_EQ(menu.actions().last()->text(), TFormPrincipal::textoCerrarVentanas());
        menu.actions().last()->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Customer id given to every new header and checked on its CLIENTE field.
    static constexpr int kClienteAlta = 100;

    CarpetaPrivada carpeta;
    QTemporaryDir claves;
    MensajesGuion mensajes;
    std::unique_ptr<BaseDatosPrueba> bd;
    Preferencias preferencias;
    std::unique_ptr<ModulosDatos> modulos;
    std::unique_ptr<TFormPrincipal> ventana;
};

struct CasoSalir
{
    // Used as the generated test name.
    const char *nombre;
    // How the user leaves.
    std::function<void(TFormPrincipal &)> salir;
    QString referencia;
    // Answer scripted in advance for the pending-changes question.
    RespuestaCambiosPendientes respuesta;
    // Whether the main window ends up hidden; grabadas is how many headers with the reference are
    // in the database afterwards.
    bool cierra;
    int grabadas;
    // After the question: nothing, or the save's failure and the close path's warning.
    std::vector<Dialogo> despues;
};

// Clicks the side bar's EntradaSalir button. The ASSERT inside this void helper returns only from
// the helper.
void pulsarSalirLateral(TFormPrincipal &v)
{
    auto *b = v.findChild<QPushButton *>(QStringLiteral("EntradaSalir"));
    ASSERT_TRUE(b);
    QTest::mouseClick(b, Qt::LeftButton);
}

// Four cases: Cancel keeps everything; Grabar saves one row and closes; Descartar closes with
// nothing saved. "FALLA" makes the trigger refuse the save, so an AvisoError and an Aviso follow
// the question and the window stays open.
const CasoSalir kCasosSalir[] = {
    {"SalirLateralCancelar",
     pulsarSalirLateral,
     QStringLiteral("PEDIDO 77"),
     RespuestaCambiosPendientes::Cancelar,
     false,
     0,
     {}},
    {"MenuSalirGrabar",
     [](TFormPrincipal &v) {
         auto *a = v.findChild<QAction *>(QStringLiteral("AccionSalir"));
         ASSERT_TRUE(a);
         a->trigger();
     },
     QStringLiteral("PEDIDO 77"),
     RespuestaCambiosPendientes::Grabar,
     true,
     1,
     {}},
    {"CajaDeCierreDescartar",
     [](TFormPrincipal &v) { v.close(); },
     QStringLiteral("PEDIDO 77"),
     RespuestaCambiosPendientes::Descartar,
     true,
     0,
     {}},
    {"SalirLateralGrabarRechazado",
     pulsarSalirLateral,
     QStringLiteral("FALLA"),
     RespuestaCambiosPendientes::Grabar,
     false,
     0,
     {Dialogo::AvisoError, Dialogo::Aviso}},
};

class SalirConAlta : public CierreConCambios, public ::testing::WithParamInterface<CasoSalir>
{
};

} // namespace

TEST_P(SalirConAlta, PreguntaYHaceLoQueSeResponde)
{
    const CasoSalir &c = GetParam();
    abrir();
    altaSinGrabar(c.referencia);
    // Dialogs counted from here on, so anything raised while opening or typing does not change the
    // checks.
    const size_t antes = mensajes.dialogos.size();
    // Set before leaving, because the question is asked synchronously while salir runs.
    mensajes.responderCambios(c.respuesta);

    c.salir(*ventana);
    // Flushes deferred deletions so that a screen closed by the answer is really gone before the
    // container is counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Exactly one question plus the case's follow-up dialogs; for the refused save that is antes +
    // 1 + 2.
    ASSERT_EQ(mensajes.dialogos.size(), antes + 1 + c.despues.size());
    const DialogoMostrado &pregunta = mensajes.dialogos[antes];
    EXPECT_EQ(pregunta.tipo, Dialogo::CambiosPendientes);
    EXPECT_EQ(pregunta.titulo, QStringLiteral("Confirmación"));
    EXPECT_EQ(pregunta.texto, QStringLiteral("Hay cambios sin grabar en \"R.M.A. Clientes\".\n"
                                             "¿Desea grabarlos antes de cerrar?"));
    EXPECT_EQ(pregunta.botones,
              (QStringList{QStringLiteral("&Grabar"), QStringLiteral("&Descartar"),
                           QStringLiteral("&Cancelar")}));
    for (size_t i = 0; i < c.despues.size(); ++i)
        EXPECT_EQ(mensajes.dialogos[antes + 1 + i].tipo, c.despues[i]) << i;
    if (!c.despues.empty()) {
        // When the save fails, the last dialog shown is the close path's warning that nothing is
        // closed.
        EXPECT_EQ(mensajes.ultimo().texto, TextosMantenimiento::NoCerrar);
    }

    EXPECT_EQ(ventana->isVisible(), !c.cierra);
    EXPECT_EQ(cabecerasCon(c.referencia), c.grabadas);
    if (c.cierra) {
        EXPECT_EQ(ventana->contenedor()->cuantas(), 0);
        EXPECT_FALSE(cabecera().enEdicion());
    } else {
        // Everything as it was: the screen in view with the record being entered.
        ASSERT_TRUE(pantalla());
        EXPECT_EQ(ventana->contenedor()->actual(), pantalla());
        EXPECT_EQ(cabecera().estado(), EstadoConjunto::Insercion);
        EXPECT_EQ(pantalla()->editReferencia->text(), c.referencia);
        EXPECT_EQ(cabecera().campo(QStringLiteral("CLIENTE")).comoEntero(), kClienteAlta);
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, SalirConAlta, ::testing::ValuesIn(kCasosSalir),
                         [](const ::testing::TestParamInfo<CasoSalir> &i) {
                             // gtest names each instance after its nombre field.
                             return std::string(i.param.nombre);
                         });

TEST_F(CierreConCambios, CerrarVentanasAbiertasPreguntaPorLaModificacion)
{
    abrir();
    // A screen without records opened after it: it goes first, without a question.
    QStringList cerradas;
    // A fake Averías screen, opened after the RMA one, whose destruction is recorded so the test
    // can see when it closes and in what order.
    ventana->registrarPantalla(AccionPrincipal::Averias, [&](QWidget *padre) -> QWidget * {
        auto *w = new QWidget(padre);
        w->setWindowTitle(QStringLiteral("Averías"));
        QObject::connect(w, &QObject::destroyed,
                         [&] { cerradas.append(QStringLiteral("Averías")); });
        return w;
    });
    modificacionSinGrabar(QStringLiteral("PEDIDO 10"), QStringLiteral("PEDIDO 11"));
    ventana->ejecutarAccion(AccionPrincipal::Averias);
    // Two screens open: the RMA screen holding the pending edit and the Averías screen.
    ASSERT_EQ(ventana->contenedor()->cuantas(), 2);
    const size_t antes = mensajes.dialogos.size();

    // Cancel: the RMA screen stays, in view, with the change typed.
    mensajes.responderCambios(RespuestaCambiosPendientes::Cancelar);
    // The Averías screen closes without a question. Cancelling the question about the RMA screen
    // stops only that screen from closing.
    ejecutarCerrarVentanas();
    ASSERT_EQ(mensajes.dialogos.size(), antes + 1);
    EXPECT_EQ(mensajes.ultimo().tipo, Dialogo::CambiosPendientes);
    EXPECT_EQ(cerradas, QStringList{QStringLiteral("Averías")});
    ASSERT_EQ(ventana->contenedor()->cuantas(), 1);
    EXPECT_EQ(ventana->contenedor()->actual(), pantalla());
    EXPECT_TRUE(pantalla()->isVisible());
    // Still in edit, with "PEDIDO 11" typed, so cancelling lost nothing.
    EXPECT_EQ(cabecera().estado(), EstadoConjunto::Edicion);
    EXPECT_EQ(pantalla()->editReferencia->text(), QStringLiteral("PEDIDO 11"));
    EXPECT_TRUE(ventana->isVisible());

    // Discard: the screen goes and the saved header is as it was.
    mensajes.responderCambios(RespuestaCambiosPendientes::Descartar);
    ejecutarCerrarVentanas();
    EXPECT_EQ(mensajes.dialogos.size(), antes + 2);
    EXPECT_EQ(ventana->contenedor()->cuantas(), 0);
    EXPECT_FALSE(cabecera().enEdicion());
    // Discarding drops only the typed change; the header saved earlier as "PEDIDO 10" stays.
    EXPECT_EQ(cabecerasCon(QStringLiteral("PEDIDO 10")), 1);
    EXPECT_EQ(cabecerasCon(QStringLiteral("PEDIDO 11")), 0);

    // Nothing pending: nothing asked.
    ventana->ejecutarAccion(AccionPrincipal::RMAClientes);
    ejecutarCerrarVentanas();
    EXPECT_EQ(mensajes.dialogos.size(), antes + 2);
    EXPECT_EQ(ventana->contenedor()->cuantas(), 0);
}

TEST_F(CierreConCambios, LaSenalDeTerminacionCierraSinPreguntarNiGrabarYLoAnota)
{
    // As the program does: the handler before start-up, which takes the signals back from the
    // database engine.
    TerminacionPorSenal terminacion;
    abrir();
    QObject::connect(
        &terminacion, &TerminacionPorSenal::terminacionPedida, ventana.get(), [this](int senal) {
            // The signal number is turned into its name for the reason passed to
            // cerrarSinPreguntar; the test later expects that name in the log.
            ventana->cerrarSinPreguntar(
                QStringLiteral("recibida la señal %1").arg(TerminacionPorSenal::nombre(senal)));
        });
    altaSinGrabar(QStringLiteral("PEDIDO 99"));
    const size_t antes = mensajes.dialogos.size();
    // Installed after the insert is typed, so only messages from the termination on are captured.
    RegistroCapturado registro;

    // The user had left a dialog open: the signal arrives while it waits.
    QDialog abandonado(ventana.get());
    abandonado.setWindowTitle(QStringLiteral("Diálogo abierto"));
    // A zero-delay timer fires inside exec's local event loop, so SIGTERM is raised while the
    // modal dialog waits. exec must then come back Rejected.
    QTimer::singleShot(0, [] { std::raise(SIGTERM); });
    EXPECT_EQ(abandonado.exec(), QDialog::Rejected);

    QElapsedTimer reloj;
    reloj.start();
    // Polls in 50 ms slices until the window hides, giving up after 3000 ms so that a close that
    // never happens fails instead of hanging.
    while (ventana->isVisible() && reloj.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

    EXPECT_FALSE(ventana->isVisible());
    // No question is asked and nothing is saved; the pending insert of "PEDIDO 99" is dropped.
    EXPECT_EQ(mensajes.dialogos.size(), antes) << "nadie a quien preguntar";
    EXPECT_EQ(ventana->contenedor()->cuantas(), 0);
    EXPECT_FALSE(cabecera().enEdicion());
    EXPECT_EQ(cabecerasCon(QStringLiteral("PEDIDO 99")), 0);
    // Exactly one captured line names the signal. The whole capture is printed if the check fails.
    EXPECT_EQ(registro.conTodo({QStringLiteral("SIGTERM")}).size(), 1)
        << registro.lineas().join(QLatin1Char('\n')).toStdString();
    // The abandoned dialog's caption appears in one log line.
    EXPECT_EQ(registro.conTodo({QStringLiteral("Diálogo abierto")}).size(), 1);
    // The screen, what kind of change and what had been typed.
    EXPECT_EQ(
        registro.conTodo({kTitulo, QStringLiteral("un alta"), QStringLiteral("\"PEDIDO 99\"")})
            .size(),
        1)
        << registro.lineas().join(QLatin1Char('\n')).toStdString();
}
