/*
 * Tests the program's main window and the dialogs it opens. A fixture builds a test database, the
 * data modules and a started TFormPrincipal for each test. Screens are registered as factories
 * returning PantallaFalsa, which logs its creation, confirmation, arguments and destruction into a
 * shared list, and each test checks the window's behaviour against that list. Modal dialogs,
 * document opening, the password prompt, permission checks and preference loading are swapped for
 * test callbacks through static hooks, and TearDown clears them so no test inherits another's.
 * Separate tests cover the login form, failed start-up and the local-socket channel to the suite.
 */
#include "../EntornoArranque.h"

#include "app/ModulosDatos.h"
#include "app/pantallas/AbrirDocumento.h"
#include "app/pantallas/BarraLateral.h"
#include "app/pantallas/CanalSuiteLocal.h"
#include "app/pantallas/TFormCambioEmpresaDelegacion.h"
#include "app/pantallas/TFormCreditos.h"
#include "app/pantallas/TFormLogin.h"
#include "app/pantallas/TFormPrincipal.h"
#include "contexto/RegistroSistema.h"
#include "resolucion/AlbaranAbono.h"
#include "mantenimiento/pantallas/TFormMantenimientoRMA.h"
#include "ui/ContenedorVentanas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace rma;
using namespace rma::pruebas;

namespace {

// A screen for the container that writes down what happens to it.
class PantallaFalsa : public QWidget, public PantallaContenida
{
public:
    PantallaFalsa(QWidget *padre, const QString &titulo, QStringList &diario)
        : QWidget(padre), m_diario(diario)
    {
        // The title is set first because the destructor and ConfirmarCambios read windowTitle() to
        // name their log entries.
        setWindowTitle(titulo);
        m_diario.append(QStringLiteral("creada ") + titulo);
    }
    // Tests that close screens call borrarPendientes before checking these entries, since closing
    // may leave the deletion pending.
    ~PantallaFalsa() override { m_diario.append(QStringLiteral("destruida ") + windowTitle()); }
    // A fixed size hint lets the centring test compare the placed size exactly against 320x200.
    QSize sizeHint() const override { return {320, 200}; }
    void ConfirmarCambios(bool preguntar) override
    {
        // QString::arg has no bool overload, so the flag is formatted as a number and true appears
        // as "1".
        m_diario.append(QStringLiteral("confirmar %1 %2").arg(windowTitle()).arg(preguntar));
    }
    void recibirArgumentos(const QVariantList &argumentos) override
    {
        // Each argument is turned into text and the results are joined with commas, so {25, 3}
        // logs "argumentos 25,3".
        QStringList t;
        for (const QVariant &v : argumentos)
            t.append(v.toString());
        m_diario.append(QStringLiteral("argumentos ") + t.join(QLatin1Char(',')));
    }

private:
    // Refers to the fixture's diario, which must stay alive until every fake screen has been
    // destroyed.
    QStringList &m_diario;
};

void borrarPendientes()
{
    // Deletes every object queued with deleteLater, then runs the remaining events, so closed
    // widgets are really gone before the test asserts on them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

class VentanaPrincipalPrueba : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RMA_EXIGIR_BASE_DATOS();
        // Installed before the window is built so that any dialog shown during construction also
        // goes through it. Each dialog's object name is recorded and the test's optional handler
        // is run. The result is always Rejected, so no dialog waits for a user.
        TFormPrincipal::instalarEjecutorModal([this](QDialog *d) {
            modales.append(d->objectName());
            if (alMostrarModal)
                alMostrarModal(d);
            return static_cast<int>(QDialog::Rejected);
        });
        // The window takes its start-up arguments from this test database, so the database must
        // exist before the window.
        bd = std::make_unique<BaseDatosPrueba>(plantillaContexto());
        modulos = std::make_unique<ModulosDatos>();
        ventana = std::make_unique<TFormPrincipal>(*modulos, ParametrosArranque(argumentosSuite(*bd)));
        // A failing ASSERT in SetUp stops the test, so no test body runs against a window that did
        // not start.
        ASSERT_TRUE(ventana->iniciado());
    }
    void TearDown() override
    {
        // The window is destroyed first, while diario still exists. Its fake screens log into
        // diario when destroyed, and plain member order would destroy diario before the window.
        ventana.reset();
        borrarPendientes();
        // Emptying each hook keeps a test's lambdas, which capture its locals, from outliving that
        // test.
        TFormPrincipal::instalarEjecutorModal({});
        AbrirDocumento::instalar({});
        instalarPeticionClave({});
        TDatos::permisoLectura = nullptr;
        TDatos::leerPreferencias = nullptr;
    }

    void registrarFalsa(AccionPrincipal accion, const QString &titulo, int *creadas = nullptr,
                        int *cargas = nullptr)
    {
        // The first callable creates the screen and the second runs as its load step. creadas
        // counts the factory calls and cargas counts the load calls; a null pointer means that
        // count is not kept.
        ventana->registrarPantalla(
            accion,
            [this, titulo, creadas](QWidget *padre) -> QWidget * {
                if (creadas)
                    ++*creadas;
                return new PantallaFalsa(padre, titulo, diario);
            },
            [cargas] {
                if (cargas)
                    ++*cargas;
            });
    }
    // Searches every descendant of the window by object name and returns null if none matches.
    template<class T> T *buscar(const char *nombre) { return ventana->findChild<T *>(QString::fromLatin1(nombre)); }
    QAction *accionMenu(const QString &texto)
    {
        // Compares the visible text exactly, accents included, and returns the first match or
        // null.
        for (QAction *a : ventana->findChildren<QAction *>())
            if (a->text() == texto)
                return a;
        return nullptr;
    }

    CarpetaPrivada carpeta;
    // Collects the messages the code under test shows, read back as mensajes.dialogos and
    // mensajes.avisos.
    MensajesGuion mensajes;
    std::unique_ptr<BaseDatosPrueba> bd;
    std::unique_ptr<ModulosDatos> modulos;
    std::unique_ptr<TFormPrincipal> ventana;
    QStringList diario;
    QStringList modales;
    // Optional per-test handler called by the modal executor. It is empty unless the test sets it.
    std::function<void(QDialog *)> alMostrarModal;
};

QStringList textosMenu(QMenu &menu)
{
    QStringList r;
    for (QAction *a : menu.actions())
        r.append(a->isSeparator() ? QStringLiteral("---") : a->text());
    return r;
}

} // namespace

TEST_F(VentanaPrincipalPrueba, EntradasSinPantallaDesactivadasHastaQueLaPantallaExiste)
{
    QAction *menuEntregas = accionMenu(QStringLiteral("Entregas SAT a Almacén"));
    ASSERT_TRUE(menuEntregas);
    auto *lateral = buscar<QPushButton>("EntradaEntregasSAT");
    ASSERT_TRUE(lateral);
    EXPECT_FALSE(menuEntregas->isEnabled());
    EXPECT_FALSE(lateral->isEnabled());
    // A group header that opens a screen of its own is disabled like an entry while that screen is
    // not registered.
    EXPECT_FALSE(buscar<QPushButton>("GrupoAveriasComunesCabecera")->isEnabled());
    EXPECT_TRUE(accionMenu(QStringLiteral("Créditos"))->isEnabled());
    // The customer RMAs' own screen is there from the start.
    EXPECT_TRUE(accionMenu(QStringLiteral("Mantenimiento de RMA de Clientes"))->isEnabled());
    EXPECT_TRUE(buscar<QPushButton>("EntradaMtoRMAClientes")->isEnabled());
    // Groups with entries still fold.
    EXPECT_TRUE(buscar<QPushButton>("GrupoRMAClientesCabecera")->isEnabled());

    // Registering the screen enables both the menu entry and the sidebar button right away, with
    // no rebuild.
    registrarFalsa(AccionPrincipal::EntregasSAT, QStringLiteral("Entregas"));
    EXPECT_TRUE(menuEntregas->isEnabled());
    EXPECT_TRUE(lateral->isEnabled());
    // A sidebar click opens the screen without arguments, so only the creation is logged.
    lateral->click();
    EXPECT_EQ(diario, QStringList{QStringLiteral("creada Entregas")});
}

TEST_F(VentanaPrincipalPrueba, AbrirDosVecesTraeLaMismaPantallaAlFrente)
{
    int creadas = 0, cargas = 0, creadasLoc = 0;
    registrarFalsa(AccionPrincipal::Averias, QStringLiteral("Averías"), &creadas, &cargas);
    registrarFalsa(AccionPrincipal::Localizaciones, QStringLiteral("Localizaciones"), &creadasLoc);
    ContenedorVentanas *c = ventana->contenedor();
    ventana->resize(1200, 800);
    ventana->show();

    ventana->ejecutarAccion(AccionPrincipal::Averias);
    QWidget *averias = c->actual();
    ASSERT_TRUE(averias);
    // The second request brings the existing screen forward, so neither the factory nor the load
    // step runs again.
    ventana->ejecutarAccion(AccionPrincipal::Averias);
    EXPECT_EQ(c->actual(), averias);
    EXPECT_EQ(creadas, 1);
    EXPECT_EQ(cargas, 1);
    // Centred at its own size.
    EXPECT_EQ(averias->size(), QSize(320, 200));
    // A tolerance of one pixel allows for halving odd sizes when the screen is centred.
    EXPECT_NEAR(averias->geometry().center().x(), c->rect().center().x(), 1);
    EXPECT_NEAR(averias->geometry().center().y(), c->rect().center().y(), 1);

    // The Localizaciones header opens its screen, which hides Averías behind it without closing
    // it.
    buscar<QPushButton>("GrupoLocalizacionesCabecera")->click();
    EXPECT_EQ(c->cuantas(), 2);
    EXPECT_NE(c->actual(), averias);
    EXPECT_FALSE(averias->isVisible());

    buscar<QPushButton>("GrupoAveriasComunesCabecera")->click();
    EXPECT_EQ(c->actual(), averias);
    EXPECT_TRUE(averias->isVisible());
    EXPECT_EQ(creadas, 1);
    EXPECT_EQ(cargas, 1);
    EXPECT_EQ(creadasLoc, 1);
    // The list keeps opening order, not activation order. The container finds the fake
    // Localizaciones screen by this name even though PantallaFalsa sets no object name, so the
    // name is given on the window's side.
    EXPECT_EQ(c->ventanas(), (QList<QWidget *>{averias, c->buscar(QStringLiteral("TFormMantenimientoLocalizaciones"))}));
    EXPECT_TRUE(mensajes.dialogos.empty());
}

TEST_F(VentanaPrincipalPrueba, ArgumentosDeVerRMAClienteSoloConRMA)
{
    registrarFalsa(AccionPrincipal::RMAClientes, QStringLiteral("RMA"));
    // With 0 and 0 the screen opens but receives no arguments, so only its creation is logged.
    ventana->VerRMACliente(0, 0);
    registrarFalsa(AccionPrincipal::RMAProveedores, QStringLiteral("Prov"));
    ventana->VerMantenimientoRMAProveedores();
    // The RMA screen is already open, so it is not created again; it only receives the two values.
    ventana->VerRMACliente(25, 3);
    EXPECT_EQ(diario, (QStringList{QStringLiteral("creada RMA"), QStringLiteral("creada Prov"),
                                   QStringLiteral("argumentos 25,3")}));
}

TEST_F(VentanaPrincipalPrueba, MenuDeVentanasSinNadaAbiertoYConDos)
{
    QMenu menu;
    ventana->construirMenuVentanas(&menu);
    // With nothing open, the menu holds only the separator and the close-all entry.
    EXPECT_EQ(textosMenu(menu), (QStringList{QStringLiteral("---"), QStringLiteral("Cerrar Ventanas Abiertas")}));
    // Closing all when nothing is open must not ask or warn.
    menu.actions().last()->trigger();
    borrarPendientes();
    EXPECT_TRUE(mensajes.dialogos.empty());
    EXPECT_EQ(ventana->contenedor()->cuantas(), 0);

    registrarFalsa(AccionPrincipal::Averias, QStringLiteral("Averías"));
    registrarFalsa(AccionPrincipal::Accesorios, QStringLiteral("Accesorios"));
    ventana->ejecutarAccion(AccionPrincipal::Averias);
    ventana->ejecutarAccion(AccionPrincipal::Accesorios);
    // Building into the same menu again gives four entries, not six, so each build clears what was
    // there before.
    ventana->construirMenuVentanas(&menu);
    // Entries are numbered from 0 in opening order, with an ampersand before the number as a
    // keyboard mnemonic.
    EXPECT_EQ(textosMenu(menu), (QStringList{QStringLiteral("&0 Averías"), QStringLiteral("&1 Accesorios"),
                                             QStringLiteral("---"), QStringLiteral("Cerrar Ventanas Abiertas")}));
    // The first entry brings Averías forward even though Accesorios was the current screen.
    menu.actions().first()->trigger();
    EXPECT_EQ(ventana->contenedor()->actual()->windowTitle(), QStringLiteral("Averías"));

    menu.actions().last()->trigger();
    borrarPendientes();
    EXPECT_EQ(ventana->contenedor()->cuantas(), 0);
    EXPECT_TRUE(diario.contains(QStringLiteral("destruida Averías")));
    EXPECT_TRUE(diario.contains(QStringLiteral("destruida Accesorios")));
    // The menu bar's "&Ventanas" is rebuilt the same way when it opens.
    auto *menuBarra = ventana->findChild<QMenu *>(QStringLiteral("MenuVentanas"));
    ASSERT_TRUE(menuBarra);
    // Emitting aboutToShow by hand runs the same rebuild that opening the menu would run.
    Q_EMIT menuBarra->aboutToShow();
    EXPECT_EQ(textosMenu(*menuBarra), (QStringList{QStringLiteral("---"), QStringLiteral("Cerrar Ventanas Abiertas")}));
}

TEST_F(VentanaPrincipalPrueba, CerrarVentanaContenidaMuestraLaAnteriorYLaUltimaDejaElFondo)
{
    registrarFalsa(AccionPrincipal::Averias, QStringLiteral("Averías"));
    registrarFalsa(AccionPrincipal::RMAProveedores, QStringLiteral("Proveedores"));
    ventana->resize(1000, 700);
    ventana->show();
    ventana->ejecutarAccion(AccionPrincipal::Averias);
    QWidget *averias = ventana->contenedor()->actual();
    // Averías keeps its size hint and is centred, but the RMAProveedores screen is stretched over
    // the whole container, so placement depends on the action.
    ventana->ejecutarAccion(AccionPrincipal::RMAProveedores);
    QWidget *proveedores = ventana->contenedor()->actual();
    // Filling.
    EXPECT_EQ(proveedores->geometry(), ventana->contenedor()->rect());

    // Closing the current screen brings the one opened before it back into view.
    ventana->CerrarVentanaContenida(proveedores);
    EXPECT_EQ(ventana->contenedor()->actual(), averias);
    EXPECT_TRUE(averias->isVisible());
    // Closing the last screen leaves the container empty, with no current screen once deletion has
    // run.
    ventana->CerrarVentanaContenida(averias);
    borrarPendientes();
    EXPECT_EQ(ventana->contenedor()->actual(), nullptr);
    EXPECT_EQ(ventana->contenedor()->cuantas(), 0);
    EXPECT_EQ(diario.filter(QStringLiteral("destruida")).size(), 2);
}

TEST_F(VentanaPrincipalPrueba, TransferirDatosConexionCierraDeLaUltimaALaPrimera)
{
    registrarFalsa(AccionPrincipal::Averias, QStringLiteral("A"));
    registrarFalsa(AccionPrincipal::Localizaciones, QStringLiteral("B"));
    ventana->ejecutarAccion(AccionPrincipal::Averias);
    ventana->ejecutarAccion(AccionPrincipal::Localizaciones);
    // Only the entries written while closing down are compared, so the creation entries are
    // dropped here.
    diario.clear();
    const ParametrosConexion p = bd->parametros();
    // The expected string is built from the test database's name, user and password, with the
    // fixed tokens taken as they stand.
    EXPECT_EQ(ventana->TransferirDatosConexion(),
              QStringLiteral("3 2 %1 7 %2 %3").arg(p.baseDatos, p.usuario, p.clave));
    borrarPendientes();
    // Every screen is confirmed with the question flag set, from the last opened to the first,
    // before any of them is destroyed, and they are destroyed in the same order.
    EXPECT_EQ(diario, (QStringList{QStringLiteral("confirmar B 1"), QStringLiteral("confirmar A 1"),
                                   QStringLiteral("destruida B"), QStringLiteral("destruida A")}));
    // CadenaConexionModulos is the same connection string with one extra token at the end.
    EXPECT_EQ(ventana->CadenaConexionModulos(),
              QStringLiteral("3 2 %1 7 %2 %3 VALOR7").arg(p.baseDatos, p.usuario, p.clave));
}

TEST_F(VentanaPrincipalPrueba, ProgramasDeLaSuiteConSusLineas)
{
    // Each helper program is placed in the private folder and records its arguments and working
    // folder, which esperarAnotacion then waits for.
    const QString transportes = programaQueAnota(carpeta, QStringLiteral("ModuloTransportes.exe"));
    const QString chronopost = programaQueAnota(carpeta, QStringLiteral("ChronopostRMA.exe"));
    modulos->contexto.CodigoAlmacenDefecto = QStringLiteral("SAT");
    const ParametrosConexion p = bd->parametros();
    const QString conexion = QStringLiteral("3 2 %1 7 %2 %3").arg(p.baseDatos, p.usuario, p.clave);

    ASSERT_TRUE(ventana->LanzarModuloTransportes(true, false, false, 15, 6, 2, 40, 1234.5));
    Anotacion a = esperarAnotacion(transportes);
    ASSERT_TRUE(a.llego);
    // The warehouse code set just above is passed on as an argument, and the amount 1234.5 is
    // written with a dot for thousands and a comma for decimals, as "1.234,5".
    EXPECT_EQ(a.argumentos.join(QLatin1Char(' ')), conexion + QStringLiteral(" VALOR7 SEUR 15 6 2 SAT 1.234,5"));
    // The launched program runs in the private folder.
    EXPECT_EQ(a.carpeta, carpeta.ruta());

    ASSERT_TRUE(ventana->LanzarChronopost());
    a = esperarAnotacion(chronopost);
    ASSERT_TRUE(a.llego);
    EXPECT_EQ(a.argumentos.join(QLatin1Char(' ')), conexion);
    EXPECT_TRUE(mensajes.dialogos.empty());

    // A program that is not there: reported, and the window goes on as it was.
    EXPECT_FALSE(ventana->LanzarGestorEmails());
    ASSERT_EQ(mensajes.dialogos.size(), 1u);
    EXPECT_EQ(mensajes.dialogos[0].texto, QStringLiteral("No se puede ejecutar Norvante_GestorEmails.exe"));
    EXPECT_TRUE(ventana->iniciado());
}

TEST_F(VentanaPrincipalPrueba, UnPermisoDenegadoNoAbreNada)
{
    QStringList consultados;
    // Records each permission asked for and denies them all.
    TDatos::permisoLectura = [&](const QString &permiso) {
        consultados.append(permiso);
        return false;
    };
    registrarFalsa(AccionPrincipal::RMAClientes, QStringLiteral("RMA"));
    registrarFalsa(AccionPrincipal::SolucionGlobal, QStringLiteral("Global"));
    ventana->ejecutarAccion(AccionPrincipal::RMAClientes);
    EXPECT_TRUE(diario.isEmpty());
    // The RMA screen asks for its permission exactly once, and after the refusal nothing is
    // created.
    EXPECT_EQ(consultados, QStringList{QStringLiteral("ACCESO_RMA_CLIENTE")});
    // The global solution needs no permission.
    ventana->ejecutarAccion(AccionPrincipal::SolucionGlobal);
    EXPECT_EQ(diario, QStringList{QStringLiteral("creada Global")});
}

TEST_F(VentanaPrincipalPrueba, ConfigurarCorreoVaciaAntesElFicheroDelGestorDeCorreo)
{
    const QString fichero = carpeta.fichero(QStringLiteral("ListaDireccionesEMail.ini"));
    QFile f(fichero);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Direcciones]\nDireccionEMail0=cliente@example.com\n");
    f.close();
    QByteArray alAbrir;
    // The factory reads the file at the moment the screen is created, which shows what the window
    // wrote before opening it.
    ventana->registrarPantalla(AccionPrincipal::ConfigurarCorreo, [&](QWidget *padre) -> QWidget * {
        QFile leido(fichero);
        leido.open(QIODevice::ReadOnly);
        alAbrir = leido.readAll();
        return new QDialog(padre);
    });
    accionMenu(QStringLiteral("Configurar Correo"))->trigger();
    // The address written beforehand is gone and a default key is present, so the file was
    // replaced before the screen existed.
    EXPECT_FALSE(alAbrir.contains("cliente@example.com"));
    EXPECT_TRUE(alAbrir.contains("IndiceFiltroQRDefecto=1")) << alAbrir.constData();
}

TEST_F(VentanaPrincipalPrueba, PermisosDeUsuarioTrasLaClaveDelAdministrador)
{
    modulos->datos->fijarClaveAdministrador(QStringLiteral("clave-admin"));
    int abiertas = 0;
    ventana->registrarPantalla(AccionPrincipal::PermisosUsuario, [&](QWidget *padre) -> QWidget * {
        ++abiertas;
        auto *d = new QDialog(padre);
        d->setObjectName(QStringLiteral("TFormPermisosUsuarios"));
        return d;
    });
    QString respuesta = QStringLiteral("otra");
    // A wrong answer gives one warning and no screen.
    instalarPeticionClave([&](QWidget *) { return std::optional<QString>(respuesta); });
    ventana->ejecutarAccion(AccionPrincipal::PermisosUsuario);
    EXPECT_EQ(abiertas, 0);
    ASSERT_EQ(mensajes.dialogos.size(), 1u);
    EXPECT_EQ(mensajes.dialogos[0].tipo, Dialogo::AvisoNuevo);
    EXPECT_EQ(mensajes.dialogos[0].texto.trimmed(), QStringLiteral("La contraseña introducida no es válida."));

    // An empty optional stands for a cancelled prompt: no screen is opened and no further message
    // is shown.
    instalarPeticionClave([](QWidget *) { return std::optional<QString>(); });
    ventana->ejecutarAccion(AccionPrincipal::PermisosUsuario);
    EXPECT_EQ(abiertas, 0);
    EXPECT_EQ(mensajes.dialogos.size(), 1u);

    respuesta = QStringLiteral("clave-admin");
    instalarPeticionClave([&](QWidget *) { return std::optional<QString>(respuesta); });
    ventana->ejecutarAccion(AccionPrincipal::PermisosUsuario);
    EXPECT_EQ(abiertas, 1);
    // The permissions dialog is run through the modal executor, so only its object name is
    // recorded.
    EXPECT_EQ(modales, QStringList{QStringLiteral("TFormPermisosUsuarios")});
}

TEST(FormLogin, MayusculasYFocoEnAceptar)
{
    TFormLogin login;
    login.show();
    auto *clave = login.findChild<QLineEdit *>(QStringLiteral("EditClave"));
    ASSERT_TRUE(clave);
    EXPECT_EQ(login.windowTitle(), QStringLiteral("Control de Acceso"));
    EXPECT_EQ(clave->echoMode(), QLineEdit::Password);
    EXPECT_EQ(clave->maxLength(), 25);
    EXPECT_FALSE(login.avisoMayusculasVisible());
    // A lowercase letter typed without Shift leaves the Caps Lock warning hidden.
    QTest::keyClick(clave, Qt::Key_A, Qt::NoModifier, 0);
    // An uppercase letter without Shift means Caps Lock is on, so the warning appears.
    QTest::sendKeyEvent(QTest::Press, clave, Qt::Key_B, QStringLiteral("B"), Qt::NoModifier);
    EXPECT_TRUE(login.avisoMayusculasVisible());
    // An uppercase letter with Shift is ordinary typing, so the warning hides again.
    QTest::sendKeyEvent(QTest::Press, clave, Qt::Key_C, QStringLiteral("C"), Qt::ShiftModifier);
    EXPECT_FALSE(login.avisoMayusculasVisible());
    // Return moves the focus to the accept button instead of accepting the form.
    QTest::keyClick(clave, Qt::Key_Return);
    EXPECT_EQ(login.focusWidget(), login.findChild<QPushButton *>(QStringLiteral("BotonAceptar")));
}

TEST_F(VentanaPrincipalPrueba, DiaDeLaSemanaDeLaFechaDeTrabajo)
{
    // The days start on Monday. "Sabado" has no accent while "Miércoles" does, and the text must
    // match exactly.
    const char *const dias[] = {"Lunes", "Martes", "Miércoles", "Jueves", "Viernes", "Sabado", "Domingo"};
    for (int i = 0; i < 7; ++i) // 2024-01-01 was a Monday
        EXPECT_EQ(BarraLateral::nombreDiaSemana(QDate(2024, 1, 1 + i)), QString::fromUtf8(dias[i]));
    EXPECT_EQ(ventana->textoDiaSemana(), BarraLateral::nombreDiaSemana(QDate::currentDate()));
    EXPECT_EQ(buscar<QDateEdit>("bvDBDateTimePickerFechaTrabajo")->date(), QDate::currentDate());

    // Changing the working date updates the weekday text and the shared context, which Contexto()
    // reads back.
    ventana->setFechaTrabajo(QDate(2025, 3, 15));
    EXPECT_EQ(ventana->textoDiaSemana(), QStringLiteral("Sabado"));
    EXPECT_EQ(Contexto().FechaTrabajo, QDate(2025, 3, 15));
    EXPECT_EQ(buscar<QDateEdit>("bvDBDateTimePickerFechaTrabajo")->toolTip(),
              QStringLiteral("Fecha de Trabajo por defecto para altas de documentos"));
}

TEST_F(VentanaPrincipalPrueba, AyudaEnElNavegadorOElAvisoSiNoSePuede)
{
    QStringList abiertos;
    bool abre = true;
    AbrirDocumento::instalar([&](const QString &ruta) {
        abiertos.append(ruta);
        return abre;
    });
    // Topic 15 opens a specific help page, while topic 42 falls back to the help folder itself.
    ventana->MostrarAyuda(15);
    ventana->MostrarAyuda(42);
    EXPECT_EQ(abiertos, (QStringList{carpeta.fichero(QStringLiteral("Ayuda/introduccinalmduloderma.htm")),
                                     carpeta.fichero(QStringLiteral("Ayuda"))}));
    // After showing help, the "Navegador" value in the suite's registry key reads as 0.
    EXPECT_EQ(RegistroSistema::leer(RegistroSistema::claveSuite(), QStringLiteral("Navegador")), QVariant(0));
    EXPECT_TRUE(mensajes.dialogos.empty());

    abre = false;
    ventana->show();
    // The window must be active for F1 to reach its shortcut.
    QApplication::setActiveWindow(ventana.get());
    // This time the opener reports failure, so the help request ends in one error message.
    QTest::keyClick(ventana.get(), Qt::Key_F1);
    ASSERT_EQ(mensajes.dialogos.size(), 1u);
    EXPECT_EQ(mensajes.dialogos[0].tipo, Dialogo::AvisoError);
    EXPECT_EQ(mensajes.dialogos[0].texto, QStringLiteral("Error"));
    EXPECT_EQ(mensajes.dialogos[0].textoLargo, QStringLiteral("No es posible visualizar el fichero de Ayuda ..."));
}

// A maintenance screen knows nothing of the main window: its help button reaches the main
// window's help, and "Cerrar Formulario" hands it back to the window, which shows the screen
// opened before it.
TEST_F(VentanaPrincipalPrueba, UnaPantallaDeMantenimientoPideAyudaYCierreALaVentana)
{
    QStringList abiertos;
    AbrirDocumento::instalar([&](const QString &ruta) {
        abiertos.append(ruta);
        return true;
    });
    registrarFalsa(AccionPrincipal::Averias, QStringLiteral("Averías"));
    TFormMantenimientoRMA *mantenimiento = nullptr;
    ventana->registrarPantalla(AccionPrincipal::Localizaciones, [&](QWidget *padre) -> QWidget * {
        mantenimiento = new TFormMantenimientoRMA(padre);
        // Topic 15 is chosen so the maintenance screen's help can be checked against the same page
        // as MostrarAyuda(15).
        mantenimiento->TemaAyuda = 15;
        return mantenimiento;
    });
    ventana->resize(1000, 700);
    ventana->show();
    ventana->ejecutarAccion(AccionPrincipal::Averias);
    QWidget *averias = ventana->contenedor()->actual();
    ventana->ejecutarAccion(AccionPrincipal::Localizaciones);
    ASSERT_TRUE(mantenimiento);
    ASSERT_EQ(ventana->contenedor()->actual(), mantenimiento);

    mantenimiento->pulsar(BotonNavegador::Ayuda);
    EXPECT_EQ(abiertos, QStringList{carpeta.fichero(QStringLiteral("Ayuda/introduccinalmduloderma.htm"))});

    // The close button passes the screen back to the window, which destroys it and shows Averías
    // again.
    mantenimiento->pulsar(BotonNavegador::Cerrar);
    borrarPendientes();
    EXPECT_EQ(ventana->contenedor()->cuantas(), 1);
    EXPECT_EQ(ventana->contenedor()->actual(), averias);
    EXPECT_TRUE(averias->isVisible());
}

TEST_F(VentanaPrincipalPrueba, CreditosConVersionesYLaCasillaDeInicio)
{
    QString texto;
    bool casilla = false;
    // ASSERT_TRUE inside this lambda only returns from the lambda, so a wrong dialog type leaves
    // texto empty and the checks below then fail.
    alMostrarModal = [&](QDialog *d) {
        auto *creditos = qobject_cast<TFormCreditos *>(d);
        ASSERT_TRUE(creditos);
        texto = creditos->texto();
        casilla = creditos->verEnInicio();
        // The box is unticked before accepting, so the choice is saved even though the executor
        // returns Rejected.
        creditos->findChild<QCheckBox *>(QStringLiteral("CheckVerCreditos"))->setChecked(false);
        creditos->accept();
    };
    accionMenu(QStringLiteral("Créditos"))->trigger();
    EXPECT_EQ(modales, QStringList{QStringLiteral("TFormCreditos")});
    // The text lists the program version, an empty database version and the suite, separated by
    // blank lines.
    EXPECT_EQ(texto, QStringLiteral("Módulo RMA v1.2.3 Pruebas\n\nVersión de la Base de Datos: \nSuite 2019\n\n"
                                    "Brivanto © Brivanto"));
    EXPECT_TRUE(casilla); // absent reads as ticked
    // The unticked box is stored as 0 under "VerCreditos".
    EXPECT_EQ(RegistroSistema::leer(RegistroSistema::claveSuite(), QStringLiteral("VerCreditos")), QVariant(0));
}

TEST_F(VentanaPrincipalPrueba, ElegirEmpresaYSerieDelAbono)
{
    TFormCambioEmpresaDelegacion dialogo(*modulos->datos, modulos->contexto, modulos->estado);
    auto *empresas = dialogo.findChild<QComboBox *>(QStringLiteral("ComboEmpresas"));
    auto *series = dialogo.findChild<QComboBox *>(QStringLiteral("ComboSerieAbono"));
    ASSERT_TRUE(empresas && series);
    EXPECT_EQ(dialogo.windowTitle(), QStringLiteral("Cambio de Empresa/Delegación"));
    // The starting company, the series count and the ids below come from the test database
    // template.
    EXPECT_EQ(empresas->currentText(), QStringLiteral("E3"));
    EXPECT_EQ(series->count(), 2);
    // No series is selected at first, so accepting is refused.
    EXPECT_EQ(series->currentIndex(), -1);

    dialogo.accept();
    // Without a series the dialog stays open, its result stays Rejected and the user is warned.
    EXPECT_EQ(dialogo.result(), QDialog::Rejected);
    EXPECT_EQ(mensajes.avisos, QStringList{QStringLiteral("Debe seleccionar una Serie para el Albarán de Abono.")});

    // Choosing a series writes its id into the shared state at once, before the dialog is
    // accepted.
    series->setCurrentIndex(1);
    EXPECT_EQ(modulos->estado.IdSerieDocumentoAbono, 11);
    EXPECT_EQ(dialogo.findChild<QLabel *>(QStringLiteral("LabelNombreSerie"))->text(), QStringLiteral("Abonos"));
    // Changing the company clears the chosen series to 0 and reloads the series list, which now
    // holds one entry.
    empresas->setCurrentIndex(1);
    EXPECT_EQ(modulos->estado.IdSerieDocumentoAbono, 0);
    EXPECT_EQ(dialogo.findChild<QLabel *>(QStringLiteral("LabelNombreEmpresa"))->text(),
              QStringLiteral("Delegación Norte"));
    EXPECT_EQ(series->count(), 1);
    series->setCurrentIndex(0);
    dialogo.accept();
    EXPECT_EQ(dialogo.result(), QDialog::Accepted);
    EXPECT_EQ(modulos->estado.IdSerieDocumentoAbono, 20);
}

// A credit delivery note asks its destination with this same chooser, which the program
// installs for it: the company and series chosen are the note's; closed, nothing is chosen.
TEST_F(VentanaPrincipalPrueba, DestinoDelAlbaranDeAbonoConElSelector)
{
    // The window installs this chooser at start-up; a null hook would mean the credit note has no
    // way to ask.
    ASSERT_TRUE(AlbaranAbono::cambioEmpresaDelegacionInstalado);
    const auto responder = [](bool acepta) {
        // The zero-delay timer runs inside the modal dialog's own event loop, so responder must be
        // called before the blocking call. It then acts on whatever dialog is modal at that
        // moment.
        QTimer::singleShot(0, [acepta] {
            auto *d = qobject_cast<TFormCambioEmpresaDelegacion *>(QApplication::activeModalWidget());
            ASSERT_TRUE(d);
            if (!acepta) {
                d->reject();
                return;
            }
            d->findChild<QComboBox *>(QStringLiteral("ComboEmpresas"))->setCurrentIndex(1);
            d->findChild<QComboBox *>(QStringLiteral("ComboSerieAbono"))->setCurrentIndex(0);
            d->accept();
        });
    };
    responder(true);
    // The starting series 0 means none is chosen, so the dialog opens without a selection.
    const std::optional<DestinoAbono> elegido =
        AlbaranAbono::cambioEmpresaDelegacionInstalado(DestinoAbono{modulos->contexto.IdEmpresa, 0});
    ASSERT_TRUE(elegido);
    EXPECT_NE(elegido->empresa, modulos->contexto.IdEmpresa);
    // Company index 1 with series index 0 gives 20, the same series the previous test reached, and
    // it is also written into the shared state.
    EXPECT_EQ(elegido->serieDocumento, 20);
    EXPECT_EQ(modulos->estado.IdSerieDocumentoAbono, 20);

    responder(false);
    // A rejected dialog gives an empty optional, so nothing is chosen.
    EXPECT_FALSE(AlbaranAbono::cambioEmpresaDelegacionInstalado(DestinoAbono{1, 0}));
}

TEST_F(VentanaPrincipalPrueba, MapaAlInicioUnaVezTrasMostrarse)
{
    // A second window of the same program, with the preference on and the map registered.
    ventana.reset();
    // Installed before the data modules are created, so the new window starts with the preference
    // switched on.
    TDatos::leerPreferencias = [](ModulosDatos &m) { m.contexto.VerMapaVisorAlInicio_SN = 1; };
    modulos = std::make_unique<ModulosDatos>();
    ventana = std::make_unique<TFormPrincipal>(*modulos, ParametrosArranque(argumentosSuite(*bd)));
    ventana->registrarPantalla(AccionPrincipal::MapaVisor, [](QWidget *padre) -> QWidget * {
        auto *d = new QDialog(padre);
        d->setObjectName(QStringLiteral("TFormMapaVisorTraspasos"));
        return d;
    });
    EXPECT_TRUE(modales.isEmpty());
    ventana->show();
    EXPECT_TRUE(modales.isEmpty()); // not before the window is on screen
    // The wait lets the deferred opening of the map run after the first show.
    QTest::qWait(150);
    ventana->hide();
    // Showing again after a hide does not open the map a second time.
    ventana->show();
    QTest::qWait(100);
    EXPECT_EQ(modales, QStringList{QStringLiteral("TFormMapaVisorTraspasos")});
}

// ------------------------------------------------------------------ start-up through the window

TEST(VentanaPrincipalArranque, SinParametrosOConParametrosMalosNoSeAbre)
{
    RMA_EXIGIR_BASE_DATOS();
    CarpetaPrivada carpeta;
    {
        MensajesGuion mensajes;
        ModulosDatos modulos;
        // With no start-up parameters the window refuses to start, shows one message and keeps its
        // default title.
        TFormPrincipal ventana(modulos, ParametrosArranque());
        EXPECT_FALSE(ventana.iniciado());
        ASSERT_EQ(mensajes.dialogos.size(), 1u);
        EXPECT_EQ(mensajes.dialogos[0].texto, QStringLiteral("Esta aplicación sólo puede ejecutarse desde Norvante SQL."));
        EXPECT_EQ(ventana.windowTitle(), QStringLiteral("Modulo RMA"));
    }
    {
        MensajesGuion mensajes;
        ModulosDatos modulos;
        // Parameters in the wrong form give one error message, and the RMA suppliers database is
        // never connected.
        TFormPrincipal ventana(modulos, ParametrosArranque({QStringLiteral("uno"), QStringLiteral("1")}));
        EXPECT_FALSE(ventana.iniciado());
        ASSERT_EQ(mensajes.dialogos.size(), 1u);
        EXPECT_EQ(mensajes.dialogos[0].tipo, Dialogo::AvisoError);
        EXPECT_EQ(mensajes.dialogos[0].texto, QStringLiteral("Parámetros de inicio no válidos"));
        EXPECT_FALSE(modulos.datosRMAProveedores->IBDBRmaProveedores.conectada());
    }
}

// ------------------------------------------------------------------ the suite's window

TEST(CanalSuiteLocal, PeticionSincronaConLosNumerosDeMensaje)
{
    // The process id makes the socket name unique, so concurrent test runs do not share a server.
    const QString nombre = QStringLiteral("rma_prueba_suite_%1").arg(QCoreApplication::applicationPid());
    QByteArray recibido;
    QThread *suite = QThread::create([&] {
        QLocalServer servidor;
        // Removing any stale socket with the same name first lets listen succeed.
        QLocalServer::removeServer(nombre);
        if (!servidor.listen(nombre))
            return;
        if (!servidor.waitForNewConnection(5000))
            return;
        QLocalSocket *s = servidor.nextPendingConnection();
        // Waits up to five seconds at a time until a whole line has arrived, or stops when no more
        // data comes.
        while (!s->canReadLine() && s->waitForReadyRead(5000)) {
        }
        recibido = s->readLine();
        // The one-line reply lets the sending side return.
        s->write("1\n");
        s->waitForBytesWritten(5000);
        s->waitForDisconnected(5000);
    });
    suite->start();
    // The server must be listening before the request.
    QThread::msleep(200);
    CanalSuiteLocal canal(nombre);
    EXPECT_TRUE(canal.enviar(CanalSuite::kAbrirAlbaranCompra, 4711, 0));
    suite->wait();
    delete suite;
    // The request is one line: the message's number, then the two arguments, separated by spaces
    // and ending in a newline.
    EXPECT_EQ(recibido, QByteArray("1041 4711 0\n"));

    // Nobody listening: the suite is not open.
    MensajesGuion mensajes;
    // Nobody serves this name, so any request through this channel fails.
    CanalSuiteLocal nadie(nombre + QStringLiteral("_no"), 200);
    // Installed so that IrAlbaranVenta goes through this channel. It is removed right after,
    // because the channel lives on this test's stack.
    CanalSuite::instalar(&nadie);
    // With no listener the call returns false and warns that the suite is not open.
    EXPECT_FALSE(IrAlbaranVenta(5));
    CanalSuite::instalar(nullptr);
    EXPECT_EQ(mensajes.avisos,
              QStringList{QStringLiteral("Norvante SQL no está abierto y no se puede ir hasta al Albarán de Venta.")});
}
