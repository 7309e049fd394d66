/*
 * Drives the carriers' maintenance test screen through the keyboard, the navigator buttons and the
 * list tools against a seeded test database. Each test checks the dataset state, the rows in the
 * database, where the focus lands and which dialogs the screen raises. The fixture seeds three
 * carriers and opens the record dataset. mostrar then places the screen in a window and waits
 * until it is active, on the list tab, with the grid focused, so every test starts from that
 * state. MensajesGuion collects the dialogs in dialogos and answers questions with what responder
 * was given, so an answer must be queued before the action that asks. TearDown undoes the static
 * grid store path so later tests are unaffected.
 */
#include "BaseDatosPrueba.h"
#include "MensajesGuion.h"
#include "PantallaPruebaAgencias.h"
#include "data/Sentencia.h"
#include "mantenimiento/pantallas/HerramientasListaMantenimiento.h"
#include "ui/ContenedorVentanas.h"
#include "ui/TbvAlmacenRejillas.h"
#include "ui/TbvBoton.h"
#include "ui/TbvDBComboBox.h"
#include "ui/TbvDBEdit.h"
#include "ui/TbvDBGrid.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace rma;
using namespace rma::pruebas;

namespace {

// Group whose carriers the screen lists; the seeded row 201 is in group 2, so it must never appear
// in the list.
constexpr int kGrupo = 1;

// Runs a query with no parameters and returns the first value of the row that ejecutarUna gives,
// or an invalid QVariant when that row is empty. A missing row therefore converts to 0 with toInt
// and to an empty string with toString.
QVariant uno(Transaccion &t, const QString &sql)
{
    const QVector<QVariant> r = Sentencia::ejecutarUna(t, sql, {});
    return r.isEmpty() ? QVariant() : r.first();
}

// A database with two carriers of the group (and one of another group that never shows), the
// datasets of the test screen and the screen itself, shown in a window of its own.
class Mantenimiento : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RMA_EXIGIR_BASE_DATOS();
        // Grid layouts are stored in a file inside this test's temporary folder, so no layout
        // saved by another run can change the columns; TearDown clears the path again.
        TbvAlmacenRejillas::setRuta(dir.filePath(QStringLiteral("Rejillas.ini")));
        bd = std::make_unique<BaseDatosPrueba>(plantillaSuite());
        // Ids 101 and 102 are in group 1 and id 201 in group 2. The generator is moved to 500 so a
        // record added by a test gets an id well clear of the seeded ones.
        bd->ejecutar({
            QStringLiteral("INSERT INTO AGENCIASTRANSPORTE (IDAGENCIASTRANSPORTE, CODIGO, NOMBRE, "
                           "LOCALIDAD, GRUPOEMPRESAS, PRECIOKGR) VALUES (101, 'SEU', 'Seur', "
                           "'Madrid', 1, 0.45)"),
            QStringLiteral("INSERT INTO AGENCIASTRANSPORTE (IDAGENCIASTRANSPORTE, CODIGO, NOMBRE, "
                           "LOCALIDAD, GRUPOEMPRESAS) VALUES (102, 'MRW', 'MRW', 'Lugo', 1)"),
            QStringLiteral("INSERT INTO AGENCIASTRANSPORTE (IDAGENCIASTRANSPORTE, CODIGO, NOMBRE, "
                           "GRUPOEMPRESAS) VALUES (201, 'OTR', 'De otro grupo', 2)"),
            QStringLiteral("SET GENERATOR GENIDAGENCIASTRANSPORTE TO 500"),
        });
        datos = std::make_unique<DatosAgenciasPrueba>(bd->transaccion(), kGrupo);
        datos->IBDSETAgencias.abrir();
    }
    void TearDown() override
    {
        // The screen is reset before its window: the layout made ventana its parent, and
        // destroying ventana first would delete the screen under its unique_ptr. The data goes
        // before the database because the screen and the datasets were built on them.
        pantalla.reset();
        ventana.reset();
        datos.reset();
        bd.reset();
        TbvAlmacenRejillas::setRuta({});
    }

    // The screen in a window, with one more edit outside it to take the focus away when asked.
    void mostrar(bool conOtroControl = false)
    {
        ventana = std::make_unique<QWidget>();
        auto *capa = new QHBoxLayout(ventana.get());
        pantalla = std::make_unique<TFormMantenimientoAgenciasPrueba>(*datos);
        capa->addWidget(pantalla.get(), 1);
        // Fuera only takes the focus by a click or by setFocus, so the Tab key inside the screen
        // never leaves it.
        if (conOtroControl) {
            fuera = new QLineEdit(ventana.get());
            fuera->setObjectName(QStringLiteral("Fuera"));
            fuera->setFocusPolicy(Qt::ClickFocus);
            capa->addWidget(fuera);
        }
        ventana->resize(1000, 600);
        ventana->show();
        // The screen reacts to activation, so the window must really be active before the checks;
        // until then focusWidget may be null, and tecla and teclear would fail.
        QApplication::setActiveWindow(ventana.get());
        // A failed ASSERT here only returns from mostrar; the calling test goes on, but it is
        // already marked as failed.
        ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
        QApplication::processEvents();
        ASSERT_TRUE(pantalla->activa());
        ASSERT_EQ(pantalla->PageControl()->currentIndex(), 0);
        ASSERT_EQ(QApplication::focusWidget(), pantalla->bvDBGridLista());
    }
    // Sends the key to whatever widget has the focus at that moment, as a user's key press would,
    // so shortcuts are exercised through the focused widget and never by calling the screen
    // directly.
    void tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QWidget *w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        QTest::keyClick(w, k, m);
    }
    void teclear(const QString &texto)
    {
        QWidget *w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        QTest::keyClicks(w, texto);
    }
    // Reads the name of the current row from the list query, not from the grid.
    QString nombreEnLista() const
    {
        return datos->IBQAgencias.campo(QStringLiteral("NOMBRE")).comoTexto();
    }
    // Counts the rows with that code through the test's own transaction, so rows posted by the
    // screen in that transaction are seen.
    int cuantas(const QString &codigo)
    {
        return uno(bd->transaccion(),
                   QStringLiteral("SELECT COUNT(*) FROM AGENCIASTRANSPORTE WHERE CODIGO = '") +
                       codigo + QStringLiteral("'"))
            .toInt();
    }

    // Declared before the other members, so it is built before them and destroyed after them.
    MensajesGuion mensajes;
    QTemporaryDir dir;
    std::unique_ptr<BaseDatosPrueba> bd;
    std::unique_ptr<DatosAgenciasPrueba> datos;
    std::unique_ptr<QWidget> ventana;
    std::unique_ptr<TFormMantenimientoAgenciasPrueba> pantalla;
    // Owned by ventana through Qt parenting and only set by mostrar(true); it stays null
    // otherwise.
    QLineEdit *fuera = nullptr;
};

// Uses only keys to open a record, add one, post it, edit it, go back to the list and delete it,
// then checks each step in the database.
TEST_F(Mantenimiento, SoloConElTecladoSeCreaModificaGrabaYBorraUnRegistro)
{
    mostrar();
    ASSERT_EQ(pantalla->PageControl()->currentIndex(), 0);
    EXPECT_EQ(datos->IBQAgencias.recuento(), 2); // the other group's carrier is not listed
    EXPECT_EQ(pantalla->etiquetaOrden()->text(), QStringLiteral("Código Ascendente"));

    // Alt+F: the record of the list's row, focus on its first field.
    tecla(Qt::Key_Down);
    // Down moves the grid off its first row, so the record shown after Alt+F must follow the
    // list's current row and not simply be the first row.
    const QVariant idLista = pantalla->idLista();
    tecla(Qt::Key_F, Qt::AltModifier);
    ASSERT_EQ(pantalla->PageControl()->currentIndex(), 1);
    // Mode value the screen is expected to report after reaching the record tab with Alt+F.
    EXPECT_EQ(pantalla->ModoMantenimiento, 2);
    EXPECT_EQ(pantalla->idFicha(), idLista);
    EXPECT_EQ(QApplication::focusWidget(), pantalla->editCodigo);

    // Ctrl+A adds a record; Enter walks the fields.
    tecla(Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(datos->IBDSETAgencias.estado(), EstadoConjunto::Insercion);
    EXPECT_EQ(QApplication::focusWidget(), pantalla->editCodigo);
    // Each Enter moves on to the next field, so the texts typed land in code, name, town, phone
    // and price per kilogram in that order, ending on the shipping method combo.
    teclear(QStringLiteral("NAC"));
    tecla(Qt::Key_Return);
    teclear(QStringLiteral("Nacex"));
    tecla(Qt::Key_Return);
    teclear(QStringLiteral("Vigo"));
    tecla(Qt::Key_Return);
    teclear(QStringLiteral("986000000"));
    tecla(Qt::Key_Return);
    teclear(QStringLiteral("1.25"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), pantalla->comboFormaEnvio);
    // Down in the combo picks the entry that the FORMAENVIO query below expects.
    tecla(Qt::Key_Down);
    // Ctrl+Intro posts.
    tecla(Qt::Key_Return, Qt::ControlModifier);
    // Being back in browsing shows the post went through; the queries below check that it reached
    // the database with the typed values.
    ASSERT_EQ(datos->IBDSETAgencias.estado(), EstadoConjunto::Navegacion);
    ASSERT_EQ(cuantas(QStringLiteral("NAC")), 1);
    EXPECT_DOUBLE_EQ(uno(bd->transaccion(), QStringLiteral("SELECT PRECIOKGR FROM "
                                                           "AGENCIASTRANSPORTE WHERE CODIGO = "
                                                           "'NAC'"))
                         .toDouble(),
                     1.25);
    EXPECT_EQ(uno(bd->transaccion(),
                  QStringLiteral("SELECT FORMAENVIO FROM AGENCIASTRANSPORTE WHERE CODIGO = 'NAC'"))
                  .toString(),
              QStringLiteral("Carretera"));
    // Kept so the test can check later that the list, after Alt+L, lands on this same new row.
    const QVariant idNueva = pantalla->idFicha();

    // Ctrl+M edits; going to the list (Alt+L) posts and shows the same row.
    tecla(Qt::Key_M, Qt::ControlModifier);
    ASSERT_EQ(datos->IBDSETAgencias.estado(), EstadoConjunto::Edicion);
    // One Enter from the first field reaches the name edit.
    tecla(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), pantalla->editNombre);
    // End puts the caret after the saved name, so the typed text is appended: "Nacex" becomes
    // "Nacex Galicia".
    tecla(Qt::Key_End);
    teclear(QStringLiteral(" Galicia"));
    // Alt+L with the record in edit posts it before showing the list. That is why the state is
    // back to browsing and the list now holds three rows.
    tecla(Qt::Key_L, Qt::AltModifier);
    ASSERT_EQ(pantalla->PageControl()->currentIndex(), 0);
    EXPECT_EQ(datos->IBDSETAgencias.estado(), EstadoConjunto::Navegacion);
    EXPECT_EQ(pantalla->idLista(), idNueva);
    EXPECT_EQ(nombreEnLista(), QStringLiteral("Nacex Galicia"));
    EXPECT_EQ(datos->IBQAgencias.recuento(), 3);
    EXPECT_EQ(QApplication::focusWidget(), pantalla->bvDBGridLista());

    // Back to the record and Ctrl+E deletes it after the question.
    tecla(Qt::Key_F, Qt::AltModifier);
    // The answer must be queued before Ctrl+E, because the question is asked inside that key
    // press.
    mensajes.responder(true);
    tecla(Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(mensajes.ultimo().texto, TextosMantenimiento::PreguntaBorrar);
    EXPECT_EQ(cuantas(QStringLiteral("NAC")), 0);
    // Only the new record is gone; the seeded row 101 is still there.
    EXPECT_EQ(cuantas(QStringLiteral("SEU")), 1);
}

// A failed post while moving to the list raises an error, still opens the list and keeps the
// pending insert; closing is then refused until the change is cancelled.
TEST_F(Mantenimiento, IrAListaConUnaGrabacionFallidaAvisaYAbreLaLista)
{
    mostrar();
    // Switches to the record tab through the tab widget, not with a key.
    pantalla->PageControl()->setCurrentIndex(1);
    pantalla->pulsar(BotonNavegador::Insertar);
    ASSERT_EQ(datos->IBDSETAgencias.estado(), EstadoConjunto::Insercion);
    // NOMBRE is required by the table: the post fails.
    datos->IBDSETAgencias.campo(QStringLiteral("CODIGO")).fijarValor(QStringLiteral("ZZZ"));
    // The list is closed on purpose, so the test can see that going to the list reopens it even
    // though the post fails.
    datos->IBQAgencias.cerrar();
    // Only the dialogs raised from this point on are examined.
    const size_t antes = mensajes.dialogos.size();
    // Switching back to the list tab tries to post the pending insert, which the table rejects.
    pantalla->PageControl()->setCurrentIndex(0);
    ASSERT_GT(mensajes.dialogos.size(), antes);
    // The first new dialog must be the error of the failed post.
    EXPECT_EQ(mensajes.dialogos[antes].tipo, Dialogo::AvisoError);
    EXPECT_TRUE(datos->IBQAgencias.activo());
    EXPECT_EQ(datos->IBQAgencias.recuento(), 2);
    EXPECT_EQ(pantalla->ModoMantenimiento, 1);
    EXPECT_TRUE(datos->IBDSETAgencias.enEdicion()); // the record is left as it was

    // Closing now keeps the screen open with its warning.
    bool cerrada = false;
    // cerrada is only emitted when a close actually goes through.
    QObject::connect(pantalla.get(), &TFormMantenimientoRMA::cerrada, [&] { cerrada = true; });
    pantalla->pulsar(BotonNavegador::Cerrar);
    EXPECT_FALSE(cerrada);
    // After the refused close the record tab is the current one, with the pending insert still on
    // it.
    EXPECT_EQ(pantalla->PageControl()->currentIndex(), 1);
    EXPECT_EQ(mensajes.ultimo().tipo, Dialogo::Aviso);
    EXPECT_EQ(mensajes.ultimo().titulo, TextosMantenimiento::Aviso);
    EXPECT_EQ(mensajes.ultimo().texto, TextosMantenimiento::NoCerrar);

    // With the change cancelled it closes.
    pantalla->pulsar(BotonNavegador::Cancelar);
    pantalla->pulsar(BotonNavegador::Cerrar);
    EXPECT_TRUE(cerrada);
    // A completed close also closes the list and clears Visualizado.
    EXPECT_FALSE(datos->IBQAgencias.activo());
    EXPECT_FALSE(pantalla->Visualizado);
}

// Moving the focus out of the screen in list mode switches it to the record of the current row;
// focusing it again refreshes that record from the database.
TEST_F(Mantenimiento, DejarLaPantallaEnModoListaLaVuelveAFichaYActivarlaRefresca)
{
    // The extra edit outside the screen is needed so that the focus can leave it.
    mostrar(true);
    ASSERT_TRUE(pantalla->activa());
    ASSERT_EQ(pantalla->PageControl()->currentIndex(), 0);
    // The last row is chosen so the record checked after leaving cannot just be the first one.
    datos->IBQAgencias.ultimo();
    const QVariant id = pantalla->idLista();
    // Focus leaving the screen turns it inactive and switches it to the record tab, showing the
    // list's current row.
    fuera->setFocus();
    EXPECT_FALSE(pantalla->activa());
    EXPECT_EQ(pantalla->PageControl()->currentIndex(), 1);
    EXPECT_EQ(pantalla->ModoMantenimiento, 2);
    EXPECT_EQ(pantalla->idFicha(), id);

    // Coming back (record mode): the record tab, its focus control, the record refreshed.
    Sentencia::ejecutarUna(bd->transaccion(),
                           QStringLiteral("UPDATE AGENCIASTRANSPORTE SET NOMBRE = 'Cambiado' "
                                          "WHERE IDAGENCIASTRANSPORTE = :ID"),
                           {{QStringLiteral("ID"), id}});
    // The name was changed in the database without the screen knowing. Focusing a control inside
    // the screen reactivates it, the edit must show the new name, and the focus moves to the code
    // edit rather than staying on the name edit.
    pantalla->editNombre->setFocus();
    EXPECT_TRUE(pantalla->activa());
    EXPECT_EQ(pantalla->PageControl()->currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), pantalla->editCodigo);
    EXPECT_EQ(pantalla->editNombre->text(), QStringLiteral("Cambiado"));
}

// Here the screen belongs to a window container, not to the fixture. Closing it without changes
// removes it from the container and deletes it later.
TEST_F(Mantenimiento, CerrarSinCambiosDestruyeLaPantallaEnElContenedor)
{
    ContenedorVentanas contenedor;
    auto *p = new TFormMantenimientoAgenciasPrueba(*datos);
    contenedor.anadir(p, QStringLiteral("TFormMantenimientoAgenciasPrueba"));
    contenedor.mostrar(p, AlineacionPantalla::Propia);
    // QPointer turns null when the widget is deleted, so the deletion can be checked without
    // touching freed memory.
    QPointer<QWidget> vigilada = p;
    p->pulsar(BotonNavegador::Cerrar);
    EXPECT_EQ(contenedor.cuantas(), 0);
    // deleteLater only takes effect when DeferredDelete events are delivered; no event loop runs
    // here, so they are sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(vigilada.isNull());
}

// Checks the texts of the navigator buttons, the list tools, the filter box, the grid corner
// button and the context menu, then the help topic the screen asks for.
TEST_F(Mantenimiento, NavegadorMenuYAyudaConSusTextos)
{
    mostrar();
    // Expected names in the order of the BotonNavegador values 0 to 14. The loop casts each index
    // to the enum, so this list must follow the enum's order.
    const QStringList hints{QStringLiteral("Primer Registro"),
                            QStringLiteral("Registro Anterior"),
                            QStringLiteral("Registro Siguiente"),
                            QStringLiteral("Ultimo Registro"),
                            QStringLiteral("Añadir Registro"),
                            QStringLiteral("Eliminar Registro"),
                            QStringLiteral("Modificar registro"),
                            QStringLiteral("Confirmar Cambios"),
                            QStringLiteral("Cancelar Cambios"),
                            QStringLiteral("Refrescar Datos"),
                            QStringLiteral("Imprimir Listados/Documentos"),
                            QStringLiteral("Ayuda"),
                            QStringLiteral("Menú de Ventanas"),
                            QStringLiteral("Exportar datos del modo lista a Excel"),
                            QStringLiteral("Cerrar Formulario")};
    for (int i = 0; i < hints.size(); ++i) {
        QToolButton *b = pantalla->botonNavegador(static_cast<BotonNavegador>(i));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->accessibleName(), hints[i]);
        // Only the start of the tooltip is compared, so the tooltip may carry more text after the
        // hint.
        EXPECT_TRUE(b->toolTip().startsWith(hints[i]));
    }
    // The list tools and their hints.
    for (const auto &[texto, hint] :
         {std::pair{TextosMantenimiento::Asc, TextosMantenimiento::HintAsc},
          std::pair{TextosMantenimiento::Desc, TextosMantenimiento::HintDesc},
          std::pair{TextosMantenimiento::Buscar, TextosMantenimiento::HintBuscar},
          std::pair{TextosMantenimiento::Ficha, TextosMantenimiento::HintFicha},
          std::pair{TextosMantenimiento::Colum, TextosMantenimiento::HintColum},
          std::pair{TextosMantenimiento::Inicial, TextosMantenimiento::HintInicial}}) {
        // The text is streamed into the failure message, so a missing tool is named.
        ASSERT_NE(pantalla->botonLista(texto), nullptr) << texto.toStdString();
        EXPECT_EQ(pantalla->botonLista(texto)->toolTip(), hint);
    }
    EXPECT_EQ(pantalla->comboFiltros()->toolTip(), TextosMantenimiento::HintFiltro);
    EXPECT_EQ(pantalla->bvDBGridLista()->botonEsquina()->toolTip(),
              TextosMantenimiento::HintEsquina);

    // Context menu: the caption first; changes only in record mode, export only in list mode.
    pantalla->prepararMenuContextual();
    const QList<QAction *> acciones = pantalla->menuContextual()->actions();
    EXPECT_EQ(acciones.first()->text(), QStringLiteral("Agencias de Transporte"));
    EXPECT_EQ(pantalla->accionMenu(TextosMantenimiento::MenuAnadir)->shortcut(),
              QKeySequence(QStringLiteral("Ctrl+A")));
    EXPECT_EQ(pantalla->accionMenu(TextosMantenimiento::MenuModificar)->shortcut(),
              QKeySequence(QStringLiteral("Ctrl+M")));
    EXPECT_EQ(pantalla->accionMenu(TextosMantenimiento::MenuEliminar)->shortcut(),
              QKeySequence(QStringLiteral("Ctrl+E")));
    EXPECT_EQ(pantalla->accionMenu(TextosMantenimiento::MenuImprimir)->shortcut(),
              QKeySequence(Qt::Key_F10));
    // In list mode adding is disabled and export enabled; on the record tab it is the other way
    // round, and the navigator's Excel button follows export.
    EXPECT_FALSE(pantalla->accionMenu(TextosMantenimiento::MenuAnadir)->isEnabled());
    EXPECT_TRUE(pantalla->accionMenu(TextosMantenimiento::MenuExportar)->isEnabled());
    pantalla->PageControl()->setCurrentIndex(1);
    pantalla->prepararMenuContextual();
    EXPECT_TRUE(pantalla->accionMenu(TextosMantenimiento::MenuAnadir)->isEnabled());
    EXPECT_TRUE(pantalla->accionMenu(TextosMantenimiento::MenuImprimir)->isEnabled());
    EXPECT_FALSE(pantalla->accionMenu(TextosMantenimiento::MenuExportar)->isEnabled());
    EXPECT_FALSE(pantalla->botonNavegador(BotonNavegador::Excel)->isEnabled());

    QList<int> temas;
    QObject::connect(pantalla.get(), &TFormMantenimientoRMA::ayudaSolicitada,
                     [&](int t) { temas.append(t); });
    // Help emits ayudaSolicitada once, carrying the topic 10 that this test screen is expected to
    // give.
    pantalla->pulsar(BotonNavegador::Ayuda);
    EXPECT_EQ(temas, QList<int>{10});
}

// Records what the list tools were asked.
struct HerramientasGuion : HerramientasListaMantenimiento
{
    // Names of the calls in the order received; tests compare whole lists, so order and count both
    // matter.
    QStringList llamadas;
    // When false, abrirConFiltroDefecto only records the call and returns false without opening
    // the list.
    bool abreConDefecto = false;
    bool abrirConFiltroDefecto(TFormMantenimientoRMA &p) override
    {
        llamadas.append(QStringLiteral("defecto"));
        if (abreConDefecto) p.ProcedureAbrirbvQuery();
        return abreConDefecto;
    }
    void aplicarFiltro(TFormMantenimientoRMA &p) override
    {
        llamadas.append(QStringLiteral("aplicar"));
        // Opens the list after recording the call, so a test can check that the list ends up
        // active.
        p.ProcedureAbrirbvQuery();
    }
    void ordenar(TFormMantenimientoRMA &, bool asc) override
    {
        llamadas.append(asc ? QStringLiteral("asc") : QStringLiteral("desc"));
    }
    void buscar(TFormMantenimientoRMA &) override { llamadas.append(QStringLiteral("buscar")); }
    void inicial(TFormMantenimientoRMA &) override { llamadas.append(QStringLiteral("inicial")); }
    void elegirColumnas(TFormMantenimientoRMA &) override
    {
        llamadas.append(QStringLiteral("columnas"));
    }
    void elegirOrden(TFormMantenimientoRMA &) override { llamadas.append(QStringLiteral("orden")); }
    void ordenarPorTitulo(TFormMantenimientoRMA &, int c) override
    {
        // Records the clicked column's index, so a click on section 1 gives "titulo1".
        llamadas.append(QStringLiteral("titulo%1").arg(c));
    }
};

// Installs a recording set of list tools and checks that each list button, the grid corner and a
// header click reach the right tool, and that a filter in force replaces the list's own opening.
TEST_F(Mantenimiento, HerramientasDeListaRecibenLasOrdenesYElFiltroEnVigor)
{
    HerramientasGuion h;
    // The tools are installed statically and reach every screen, so they are removed with nullptr
    // at the end of the test.
    TFormMantenimientoRMA::instalarHerramientasLista(&h);
    // Set before the screen exists, to show that building the screen clears it.
    TFormMantenimientoRMA::Compartido().IdFiltroActivo = 7;
    mostrar(); // creating a maintenance screen puts the filter in force back to none
    EXPECT_EQ(TFormMantenimientoRMA::Compartido().IdFiltroActivo, 0);
    // Building the screen asks the tools for the default filter exactly once.
    EXPECT_EQ(h.llamadas, QStringList{QStringLiteral("defecto")});

    // Only the Asc and Desc buttons are expected to emit ordenarSolicitado, hence the count of 2.
    int ordenes = 0;
    QObject::connect(pantalla.get(), &TFormMantenimientoRMA::ordenarSolicitado,
                     [&](bool) { ++ordenes; });
    pantalla->botonLista(TextosMantenimiento::Asc)->click();
    pantalla->botonLista(TextosMantenimiento::Desc)->click();
    pantalla->botonLista(TextosMantenimiento::Buscar)->click();
    pantalla->botonLista(TextosMantenimiento::Inicial)->click();
    pantalla->botonLista(TextosMantenimiento::Colum)->click();
    pantalla->bvDBGridLista()->botonEsquina()->click();
    // A header click is simulated by emitting sectionClicked directly for column 1.
    Q_EMIT pantalla->bvDBGridLista()->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(ordenes, 2);
    // mid(1) skips the "defecto" entry recorded while the screen was built.
    EXPECT_EQ(h.llamadas.mid(1),
              (QStringList{QStringLiteral("asc"), QStringLiteral("desc"), QStringLiteral("buscar"),
                           QStringLiteral("inicial"), QStringLiteral("columnas"),
                           QStringLiteral("orden"), QStringLiteral("titulo1")}));

    // Sorting and searching need the list open.
    h.llamadas.clear();
    // With the list closed, Ordenar and Buscar must leave the tools untouched.
    datos->IBQAgencias.cerrar();
    pantalla->Ordenar(true);
    pantalla->Buscar();
    EXPECT_TRUE(h.llamadas.isEmpty());

    // A filter in force is applied instead of the list's own opening.
    TFormMantenimientoRMA::Compartido().IdFiltroActivo = 3;
    // Sort fields set by hand must be gone once IrALista applies the filter.
    TFormMantenimientoRMA::Compartido().CamposOrdenacion = {QStringLiteral("CODIGO")};
    pantalla->IrALista();
    EXPECT_EQ(h.llamadas, QStringList{QStringLiteral("aplicar")});
    EXPECT_TRUE(TFormMantenimientoRMA::Compartido().CamposOrdenacion.isEmpty());
    EXPECT_TRUE(datos->IBQAgencias.activo());
    // The shared filter state is put back so that later tests start with no filter in force.
    TFormMantenimientoRMA::Compartido().IdFiltroActivo = 0;
    TFormMantenimientoRMA::instalarHerramientasLista(nullptr);
}

} // namespace
