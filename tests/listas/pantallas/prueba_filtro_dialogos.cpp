/*
 * Exercises the filter and column dialogs of the list screens through real widget clicks and key
 * presses, with message boxes captured by MensajesGuion instead of shown. The first tests need no
 * database: they drive the column pickers, the save-filter dialog and the order arrows directly.
 * The FiltroDialogosBD fixture builds a Firebird test database from a template, points a
 * TbvIBQuery at its PRUEBAFILTRO table and wraps it in a ControlFiltros. Those tests then build,
 * store, reload and apply filters, and check the rows the query returns through ids(). Shared
 * state is the grid-layout file path and EstadoFiltrosCompartido::global(), so each test sets both
 * and resets them.
 */
#include "BaseDatosPrueba.h"
#include "MensajesGuion.h"
#include "data/EsquemaSuite.h"
#include "data/ModeloConjuntoDatos.h"
#include "data/Sentencia.h"
#include "data/TbvIBQuery.h"
#include "listas/FiltroLista.h"
#include "listas/pantallas/ControlFiltros.h"
#include "listas/pantallas/SelectorDosListas.h"
#include "listas/pantallas/TFormDialogoFiltrarRMA.h"
#include "listas/pantallas/TFormInsertarFiltro.h"
#include "listas/pantallas/TFormModoExperto.h"
#include "listas/pantallas/TFormSeleccionColumnas.h"
#include "listas/pantallas/TFormSeleccionColumnasRMA.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace rma;
using namespace rma::pruebas;

namespace {

// Each initial column is "field, tab, width, tab, title". A '~' in the title is shown as a space:
// the grid later heads FECHA as "Fecha Alta".
const QStringList kIniciales{QStringLiteral("ID\t6\tNúmero"), QStringLiteral("TEXTO\t30\tTexto"),
                             QStringLiteral("NUMERO\t10\tImporte"),
                             QStringLiteral("FECHA\t10\tFecha~Alta")};

// With only NUMERO visible, moving every column back to the left and accepting leaves no choice at
// all. The grid then ends up showing all four initial columns.
TEST(FiltroDialogosColumnas, AceptarSinColumnasMuestraLasIniciales)
{
    // The grid-layout file lives in a throwaway directory, so nothing this test writes touches a
    // real layout file.
    QTemporaryDir dir;
    ColumnasRejilla::setFicheroRejillas(dir.filePath(QStringLiteral("Rejillas.ini")));
    ColumnasRejilla columnas;
    columnas.setNombreRejilla(QStringLiteral("Prueba"));
    columnas.setIniciales(kIniciales);
    columnas.setVisibles({kIniciales[2]});

    // The dialog starts from the grid's initial and visible columns, so its right list holds just
    // the one visible column.
    TFormSeleccionColumnas d(columnas.iniciales(), columnas.visibles());
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Seleccione Columnas de Visualización"));
    EXPECT_EQ(d.Selector->ListaDerecha->count(), 1);
    QTest::mouseClick(d.Selector->BotonTodasIzquierda, Qt::LeftButton);
    QTest::mouseClick(d.BotonAceptar, Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    columnas.setVisibles(d.columnas());
    EXPECT_EQ(columnas.visibles(), kIniciales);

    // Two columns, the second moved above the first.
    TFormSeleccionColumnas e(columnas.iniciales(), {});
    // The left list starts as ID, TEXTO, NUMERO, FECHA; row 1 moves TEXTO to the right.
    e.Selector->ListaIzquierda->setCurrentRow(1);
    QTest::mouseClick(e.Selector->BotonDerecha, Qt::LeftButton);
    e.Selector->ListaIzquierda->setCurrentRow(2); // FECHA, now third of the three left
    // The right list is now TEXTO, FECHA with FECHA current. BotonSubir moves it up, so the
    // accepted order is FECHA then TEXTO.
    QTest::mouseClick(e.Selector->BotonDerecha, Qt::LeftButton);
    QTest::mouseClick(e.Selector->BotonSubir, Qt::LeftButton);
    QTest::mouseClick(e.BotonAceptar, Qt::LeftButton);
    EXPECT_EQ(e.columnas(), (QStringList{kIniciales[3], kIniciales[1]}));

    // The ordering variant labels its right list "Ordenado por" and returns bare field names. Row
    // 2 (NUMERO) yields just "NUMERO", without width or title.
    TFormSeleccionColumnasRMA o(kIniciales);
    EXPECT_EQ(o.Selector->LabelDerecha->text(), QStringLiteral("Ordenado por"));
    o.Selector->ListaIzquierda->setCurrentRow(2);
    QTest::mouseClick(o.Selector->BotonDerecha, Qt::LeftButton);
    QTest::mouseClick(o.BotonAceptar, Qt::LeftButton);
    EXPECT_EQ(o.campos(), QStringList{QStringLiteral("NUMERO")});
    // The static file path is cleared before the temporary directory is deleted, so later code
    // never writes into a directory that no longer exists.
    ColumnasRejilla::setFicheroRejillas({});
}

// Covers a new filter by the current user 7, and a stored one whose author is user 9.
TEST(FiltroDialogosInsertar, NuevoYDeOtroUsuario)
{
    FiltroGuardado nuevo;
    nuevo.nombre = QStringLiteral("Propuesto");
    // The 7 is the current user; it decides whether the privacy and active checks may be changed.
    TFormInsertarFiltro d(nuevo, kIniciales, 7);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Insertar Filtro Actual"));
    EXPECT_EQ(d.Paginas->tabText(0), QStringLiteral("&1 Datos Principales"));
    EXPECT_EQ(d.EditNombre->text(), QStringLiteral("Propuesto"));
    // A new filter proposes every initial column and no ordering.
    EXPECT_EQ(d.SelectorColumnas->elegidos(), kIniciales);
    EXPECT_TRUE(d.SelectorOrden->elegidos().isEmpty());
    EXPECT_FALSE(d.CheckPrivado->isChecked());
    // Marking the filter active also marks it private, and the result carries that.
    d.CheckActivo->setChecked(true);
    EXPECT_TRUE(d.CheckPrivado->isChecked());
    EXPECT_TRUE(d.resultado().privado);

    // Author 9 is not the current user 7, so both checks below are locked. The dialog shows the
    // stored columns and ordering instead of the defaults.
    FiltroGuardado ajeno;
    ajeno.id = 4;
    ajeno.usuarioAlta = 9;
    ajeno.defecto = true;
    ajeno.columnas = {kIniciales[2], kIniciales[0]};
    ajeno.camposOrdenacion = {QStringLiteral("FECHA")};
    TFormInsertarFiltro e(ajeno, kIniciales, 7);
    EXPECT_FALSE(e.CheckPrivado->isEnabled());
    EXPECT_FALSE(e.CheckActivo->isEnabled());
    EXPECT_EQ(e.SelectorColumnas->elegidos(), ajeno.columnas);
    EXPECT_EQ(e.SelectorOrden->elegidos(), ajeno.camposOrdenacion);
    // Another user's public default stays public.
    EXPECT_FALSE(e.resultado().privado);
    EXPECT_TRUE(e.resultado().defecto);
}

// The save dialog refuses a filter without a name and stays open on it, keeping what was
// chosen on the other pages; with a name it closes.
TEST(FiltroDialogosInsertar, SinNombreNoSeAceptaYSigueAbierto)
{
    // Captures every message box, so the test can count and read them instead of blocking on them.
    MensajesGuion mensajes;
    FiltroGuardado nuevo;
    TFormInsertarFiltro d(nuevo, kIniciales, 7);
    // A sort field is chosen on page 2 first: row 1 of the left list is TEXTO. The later check
    // shows that a refused accept does not lose it.
    d.Paginas->setCurrentIndex(2);
    d.SelectorOrden->ListaIzquierda->setCurrentRow(1);
    QTest::mouseClick(d.SelectorOrden->BotonDerecha, Qt::LeftButton);
    // Both an empty name and a name of only spaces count as no name.
    for (const QString &nombre : {QString(), QStringLiteral("    ")}) {
        SCOPED_TRACE(nombre.toStdString());
        d.EditNombre->setText(nombre);
        // open() makes the dialog visible without a blocking loop, so isVisible() shows whether
        // the refusal kept it open.
        d.open();
        QTest::mouseClick(d.BotonAceptar, Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());
        EXPECT_NE(d.result(), QDialog::Accepted);
        ASSERT_FALSE(mensajes.dialogos.empty());
        EXPECT_EQ(mensajes.ultimo().titulo, QStringLiteral("Aviso"));
        EXPECT_EQ(mensajes.ultimo().texto,
                  QStringLiteral("Debe indicar un nombre para el filtro."));
        // The refusal returns to the first page, where the name field is, and the loop then moves
        // back to page 2 for the next try.
        EXPECT_EQ(d.Paginas->currentIndex(), 0);
        d.Paginas->setCurrentIndex(2);
    }
    d.EditNombre->setText(QStringLiteral("Por texto"));
    QTest::mouseClick(d.BotonAceptar, Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.resultado().camposOrdenacion, QStringList{QStringLiteral("TEXTO")});
    // One warning per refused attempt and none for the accepted one.
    EXPECT_EQ(mensajes.dialogos.size(), 2u);
}

// The arrows that move a chosen column up or down read "Ordena las columnas", in the column
// choice and in the save dialog's pages; a screen reader still tells them apart.
TEST(FiltroDialogosColumnas, LasFlechasDeOrdenDicenOrdenaLasColumnas)
{
    // The same check runs over all four two-list selectors: one in the column picker, one in the
    // ordering picker and two in the save dialog.
    TFormSeleccionColumnas columnas(kIniciales, {});
    TFormSeleccionColumnasRMA orden(kIniciales);
    TFormInsertarFiltro insertar(FiltroGuardado(), kIniciales, 7);
    for (SelectorDosListas *s :
         {columnas.Selector, orden.Selector, insertar.SelectorColumnas, insertar.SelectorOrden}) {
        SCOPED_TRACE(s->objectName().toStdString());
        EXPECT_EQ(s->BotonSubir->toolTip(), QStringLiteral("Ordena las columnas"));
        EXPECT_EQ(s->BotonBajar->toolTip(), QStringLiteral("Ordena las columnas"));
        // Equal tooltips would leave the two arrows indistinguishable to assistive tools, so their
        // accessible names must differ.
        EXPECT_NE(s->BotonSubir->accessibleName(), s->BotonBajar->accessibleName());
    }
}

// Builds the database template named "filtros_pantallas": the suite schema plus PRUEBAFILTRO with
// four rows. Rows 1 and 4 are both 'rojo', but row 4 belongs to company 2, so the company
// parameter must keep it out of every result.
QString plantillaPantallas()
{
    return plantilla(QStringLiteral("filtros_pantallas"), [](Conexion &, Transaccion &t) {
        crearEsquemaSuite(t);
        for (const char *sql :
             {"CREATE TABLE PRUEBAFILTRO (ID INTEGER NOT NULL PRIMARY KEY, EMPRESA INTEGER, "
              "TEXTO VARCHAR(60), NUMERO NUMERIC(15,2), FECHA TIMESTAMP)",
              "INSERT INTO PRUEBAFILTRO VALUES (1, 1, 'rojo', 10, '3/1/2024')",
              "INSERT INTO PRUEBAFILTRO VALUES (2, 1, 'verde', 12345.5, '3/2/2024')",
              "INSERT INTO PRUEBAFILTRO VALUES (3, 1, 'azul', 20000, '3/3/2024')",
              "INSERT INTO PRUEBAFILTRO VALUES (4, 2, 'rojo', 10, '3/1/2024')"}) {
            Sentencia::ejecutarUna(t, QString::fromUtf8(sql));
            // Each statement is committed as it runs while the transaction stays open, so the next
            // statement sees the earlier rows.
            t.commitRetaining();
        }
    });
}

// Fixture for the tests that need a database. The members are destroyed in reverse order of
// declaration, so control goes before the query it holds by reference, and the query before the
// database.
class FiltroDialogosBD : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without a reachable test server the test is skipped rather than failed.
        if (!servidorDisponible()) GTEST_SKIP() << "Sin servidor Firebird de pruebas";
        ColumnasRejilla::setFicheroRejillas(dir.filePath(QStringLiteral("Rejillas.ini")));
        bd = std::make_unique<BaseDatosPrueba>(plantillaPantallas());
        q = std::make_unique<TbvIBQuery>(&bd->transaccion());
        q->setObjectName(QStringLiteral("IBQPrueba"));
        // The WHERE line binds ParIdEmpresa. Filter conditions are added as " AND (...)" clauses,
        // so every filtered query stays limited to one company.
        q->SQL = QStringList{
            QStringLiteral("SELECT PRUEBAFILTRO.ID, PRUEBAFILTRO.TEXTO, PRUEBAFILTRO.NUMERO, "
                           "PRUEBAFILTRO.FECHA"),
            QStringLiteral("FROM PRUEBAFILTRO"),
            QStringLiteral("WHERE (PRUEBAFILTRO.EMPRESA = :ParIdEmpresa)"),
            QStringLiteral("ORDER BY PRUEBAFILTRO.ID"),
        };
        control = std::make_unique<ControlFiltros>(*q);
        FiltroLista &f = control->filtro();
        // Principal filter is company 1, so row 4 (company 2) never appears. User 7 is the owner
        // used for every stored filter below.
        f.FiltroPrincipal = QStringLiteral("ParIdEmpresa");
        f.ValorFiltroPrincipal = 1;
        f.IdPrincipal = QStringLiteral("ID");
        f.IdUsuario = 7;
        f.Columnas.setIniciales(kIniciales);
        // The grid name matches the query's object name, and stored filters are offered only when
        // their nombreQuery matches it too.
        f.Columnas.setNombreRejilla(QStringLiteral("IBQPrueba"));
        // Resets the process-wide filter state so an active filter or ordering from an earlier
        // test does not leak into this one.
        EstadoFiltrosCompartido::global() = {};
    }
    void TearDown() override { ColumnasRejilla::setFicheroRejillas({}); }

    // Fetches every row of the reopened query and returns column 0, the ID, in query order. Tests
    // compare this with the rows they expect.
    QList<int> ids()
    {
        QList<int> r;
        q->leerTodo();
        for (int i = 0; i < q->recuento(); ++i)
            r.append(q->valorEnFila(i, 0).toInt());
        return r;
    }

    QTemporaryDir dir;
    MensajesGuion mensajes;
    std::unique_ptr<BaseDatosPrueba> bd;
    std::unique_ptr<TbvIBQuery> q;
    std::unique_ptr<ControlFiltros> control;
};

TEST_F(FiltroDialogosBD, ConstruirGuardarCargarYAplicar)
{
    FiltroLista &f = control->filtro();
    // Opening on field TEXTO with value "rojo" lands on the text page with the value already
    // typed.
    TFormDialogoFiltrarRMA d(f, QStringLiteral("TEXTO"), QStringLiteral("rojo"));
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Filtrar Información de: BQPruebs."));
    EXPECT_EQ(d.Paginas->currentWidget(), d.PaginaTexto);
    EXPECT_EQ(d.EditTexto->text(), QStringLiteral("rojo"));

    // Two values of one column: one condition line, two readable lines.
    QTest::keyClick(d.EditTexto, Qt::Key_Return);
    d.seleccionarCampo(1);
    d.EditTexto->setText(QStringLiteral("az*"));
    QTest::keyClick(d.EditTexto, Qt::Key_Return);
    EXPECT_EQ(d.ListaLineas->count(), 2);
    EXPECT_EQ(d.ListaLineas->item(1)->text(), QStringLiteral("Texto (az%) "));
    EXPECT_EQ(d.estado().condiciones.size(), 1);

    // Numbers: Enter in "Desde" goes to "Hasta"; the Spanish number is written as a number.
    d.seleccionarCampo(2, QVariant());
    // Field 2 is NUMERO, which switches to the numbers page. "12.345,5" uses Spanish separators
    // and must reach the condition as 12345.5. The empty "Hasta" leaves only a lower bound, hence
    // ">=".
    ASSERT_EQ(d.Paginas->currentWidget(), d.PaginaNumeros);
    d.EditDesde->setText(QStringLiteral("12.345,5"));
    d.EditHasta->clear();
    d.BotonAnadir->click();
    ASSERT_EQ(d.estado().condiciones.size(), 2);
    EXPECT_TRUE(d.estado().condiciones[1].contains(QStringLiteral(">= 12345.5 )")));

    // Removing the number's readable line takes its condition with it.
    d.ListaLineas->setCurrentRow(2);
    d.BotonBorrarCampo->click();
    EXPECT_EQ(d.estado().condiciones.size(), 1);
    EXPECT_EQ(d.ListaLineas->count(), 2);

    // Saving: the dialog's values go to the row.
    d.ComboFiltro->setEditText(QStringLiteral("Rojos y azules"));
    FiltroGuardado pedido;
    // Replaces the filter-data dialog: it records what the dialog proposed and answers with TEXTO
    // as the sort field, so no modal window opens.
    d.pedirDatosFiltro = [&](const FiltroGuardado &g) -> std::optional<FiltroGuardado> {
        pedido = g;
        FiltroGuardado r = g;
        r.camposOrdenacion = {QStringLiteral("TEXTO")};
        return r;
    };
    d.BotonGuardar->click();
    EXPECT_EQ(pedido.nombre, QStringLiteral("Rojos y azules"));
    // Once stored, the button switches from "Guardar" to "Cambiar" because the dialog now edits an
    // existing filter.
    EXPECT_EQ(d.BotonGuardar->text(), QStringLiteral("Cambiar"));
    const auto guardados = f.filtrosOfrecidos();
    ASSERT_EQ(guardados.size(), 1);
    // The stored row keeps the readable lines and the conditions exactly as the dialog holds them.
    EXPECT_EQ(guardados[0].camposSeleccionados, d.estado().legibles);
    EXPECT_EQ(guardados[0].clausulaWhere, d.estado().condiciones);

    // A picture of the dialog, to look at it.
    const QString capturas = QCoreApplication::applicationDirPath() + QStringLiteral("/capturas");
    QDir().mkpath(capturas);
    d.grab().save(capturas + QStringLiteral("/filtrar_informacion.png"));

    d.BotonAplicar->click();
    EXPECT_TRUE(d.aplicado());
    // 'rojo' and 'az%' in company 1 leave rows 1 (rojo) and 3 (azul); row 4 is another company.
    EXPECT_EQ(ids(), (QList<int>{1, 3}));

    // A fresh dialog loads it back.
    TFormDialogoFiltrarRMA e(f, QStringLiteral("TEXTO"), {});
    EXPECT_EQ(e.BotonGuardar->text(), QStringLiteral("Guardar"));
    // The saved filter is the only one offered, so index 0 loads it, with both lines and its sort
    // field.
    e.ComboFiltro->setCurrentIndex(0);
    e.BotonSeleccionarFiltro->click();
    EXPECT_EQ(e.ListaLineas->count(), 2);
    EXPECT_EQ(e.estado().camposOrdenacion, QStringList{QStringLiteral("TEXTO")});
    EXPECT_EQ(e.BotonGuardar->text(), QStringLiteral("Cambiar"));

    // Without readable lines nothing is stored.
    e.BotonBorrarTodo->click();
    e.BotonGuardar->click();
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("No se puede almacenar el filtro vacio."));
}

// A name chosen in "Filtro Actual: " (picked from its list, or typed and confirmed with Enter)
// loads that filter into the dialog, as "Seleccionar Filtro" does.
TEST_F(FiltroDialogosBD, ElegirUnNombreEnFiltroActualCargaElFiltro)
{
    FiltroLista &f = control->filtro();
    // Inserts a stored filter for user 7 straight through the filter table and returns its id.
    auto guardar = [&](const QString &nombre, const QString &condicion, const QString &legible,
                       const QString &consulta) {
        FiltroGuardado g;
        g.nombre = nombre;
        g.nombreQuery = consulta;
        g.clausulaWhere = {condicion};
        g.camposSeleccionados = {legible};
        g.camposOrdenacion = {QStringLiteral("NUMERO")};
        return f.filtros().insertar(g, 7);
    };
    const int rojos = guardar(QStringLiteral("Rojos"),
                              QStringLiteral(" AND ( (PRUEBAFILTRO.TEXTO like 'rojo' ) ) "),
                              QStringLiteral("Texto (rojo) "), q->objectName());
    const int azules =
        guardar(QStringLiteral("Azules"), QStringLiteral(" AND ( PRUEBAFILTRO.ID = 3 ) "),
                QStringLiteral("Número (3) "), q->objectName());
    // Stored for another query, so this dialog does not offer it.
    guardar(QStringLiteral("Ajeno"), QStringLiteral(" AND ( X.ID = 1 ) "), QStringLiteral("X (1) "),
            QStringLiteral("IBQOtra"));

    TFormDialogoFiltrarRMA d(f, QStringLiteral("TEXTO"), {});
    d.show();
    // Only the two filters of this query are listed, sorted by name, so "Azules" comes before
    // "Rojos".
    ASSERT_EQ(d.ComboFiltro->count(), 2);
    EXPECT_EQ(d.ComboFiltro->itemText(0), QStringLiteral("Azules")); // by name
    EXPECT_EQ(d.ComboFiltro->view()->toolTip(), QStringLiteral("Filtro"));

    // Picked from the list.
    d.ComboFiltro->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, so the signal is raised by hand to act as a user's
    // pick of index 1, "Rojos".
    Q_EMIT d.ComboFiltro->activated(1);
    EXPECT_EQ(d.estado().idFiltro, rojos);
    ASSERT_EQ(d.ListaLineas->count(), 1);
    EXPECT_EQ(d.ListaLineas->item(0)->text(), QStringLiteral("Texto (rojo) "));
    EXPECT_EQ(d.estado().camposOrdenacion, QStringList{QStringLiteral("NUMERO")});
    EXPECT_EQ(d.BotonGuardar->text(), QStringLiteral("Cambiar"));

    // Typed and confirmed: that one replaces it, and the typed name adds nothing to the list.
    d.ComboFiltro->lineEdit()->selectAll();
    QTest::keyClicks(d.ComboFiltro->lineEdit(), QStringLiteral("Azules"));
    // A typed name that matches a stored one loads that filter, here replacing "Rojos" with
    // "Azules".
    QTest::keyClick(d.ComboFiltro->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(d.estado().idFiltro, azules);
    EXPECT_EQ(d.estado().condiciones, QStringList{QStringLiteral(" AND ( PRUEBAFILTRO.ID = 3 ) ")});
    EXPECT_EQ(d.ListaLineas->item(0)->text(), QStringLiteral("Número (3) "));

    // A new name is the name of a filter to store, not an entry of the list.
    d.ComboFiltro->lineEdit()->selectAll();
    // An unknown name stays only as the name to store under: the list keeps 2 entries, the loaded
    // filter stays "Azules" and no message appears.
    QTest::keyClicks(d.ComboFiltro->lineEdit(), QStringLiteral("Nuevo"));
    QTest::keyClick(d.ComboFiltro->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(d.ComboFiltro->count(), 2);
    EXPECT_EQ(d.estado().idFiltro, azules);
    EXPECT_TRUE(mensajes.dialogos.empty());
}

// A "Desde" after its "Hasta" adds nothing and says why; the value page stays so the user can
// put it right.
TEST_F(FiltroDialogosBD, DesdeMayorQueHastaSeRechazaConSuMotivo)
{
    FiltroLista &f = control->filtro();
    TFormDialogoFiltrarRMA d(f, QStringLiteral("TEXTO"), {});
    d.show();
    // Each case names a field, a way to type its range in reverse or in order, and the warning
    // expected for the reversed range.
    struct Caso
    {
        const char *campo;
        std::function<void(bool alReves)> teclear;
        QString motivo;
    };
    const Caso casos[] = {
        {"NUMERO",
         [&](bool alReves) {
             d.EditDesde->setText(alReves ? QStringLiteral("20.000") : QStringLiteral("10"));
             d.EditHasta->setText(alReves ? QStringLiteral("10") : QStringLiteral("20.000"));
         },
         QStringLiteral("El valor de «Desde Valor» no puede ser mayor que el de «Hasta Valor».")},
        {"FECHA",
         [&](bool alReves) {
             d.FechaDesde->setDate(QDate(2024, 3, alReves ? 3 : 2));
             d.FechaHasta->setDate(QDate(2024, 3, alReves ? 2 : 3));
         },
         QStringLiteral("«Desde Fecha» no puede ser posterior a «Hasta Fecha».")},
    };
    int lineas = 0;
    // For each field, the reversed range is tried first and must add nothing, then the ordered
    // range must add one line. lineas counts the lines kept so far across cases.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.campo);
        // indiceCampo maps the field name to the index seleccionarCampo expects.
        d.seleccionarCampo(d.estado().indiceCampo(QString::fromLatin1(c.campo)));
        QWidget *pagina = d.Paginas->currentWidget();
        c.teclear(true);
        // Cleared before each reversed attempt so exactly one warning is expected, and the ordered
        // attempt must add no second one.
        mensajes.dialogos.clear();
        d.BotonAnadir->click();
        ASSERT_EQ(mensajes.dialogos.size(), 1u);
        EXPECT_EQ(mensajes.ultimo().titulo, QStringLiteral("Aviso"));
        EXPECT_EQ(mensajes.ultimo().texto, c.motivo);
        EXPECT_EQ(d.estado().condiciones.size(), lineas);
        EXPECT_EQ(d.ListaLineas->count(), lineas);
        // The value page stays current, so the user can correct the range where it was typed.
        EXPECT_EQ(d.Paginas->currentWidget(), pagina);

        c.teclear(false);
        d.BotonAnadir->click();
        EXPECT_EQ(d.estado().condiciones.size(), ++lineas);
        EXPECT_EQ(mensajes.dialogos.size(), 1u);
    }
    d.BotonAplicar->click();
    // Both ranges together, inside company 1, keep rows 2 and 3.
    EXPECT_EQ(ids(), (QList<int>{2, 3}));
}

// Storing a filter without a name is refused before anything is written.
TEST_F(FiltroDialogosBD, UnFiltroSinNombreNoSeGuarda)
{
    FiltroLista &f = control->filtro();
    TFormDialogoFiltrarRMA d(f, QStringLiteral("TEXTO"), QStringLiteral("rojo"));
    // The dialog opened with TEXTO = "rojo", so one click adds that value as a line.
    d.BotonAnadir->click();
    ASSERT_EQ(d.ListaLineas->count(), 1);
    QString nombre;
    // The hook answers with whatever name the loop sets, so blank names reach the store step.
    d.pedirDatosFiltro = [&](const FiltroGuardado &g) -> std::optional<FiltroGuardado> {
        FiltroGuardado r = g;
        r.nombre = nombre;
        return r;
    };
    for (const QString &vacio : {QString(), QStringLiteral("   ")}) {
        nombre = vacio;
        d.BotonGuardar->click();
        EXPECT_EQ(mensajes.ultimo().texto,
                  QStringLiteral("Debe indicar un nombre para el filtro."));
        EXPECT_TRUE(f.filtrosOfrecidos().isEmpty());
        EXPECT_EQ(d.BotonGuardar->text(), QStringLiteral("Guardar"));
    }
    // Nor through the table's own door.
    FiltroGuardado g = d.estado().comoFiltroGuardado();
    g.nombre = QStringLiteral(" ");
    EXPECT_THROW(f.filtros().insertar(g, 7), ErrorFiltro);
    EXPECT_TRUE(f.filtrosOfrecidos().isEmpty());

    nombre = QStringLiteral("Rojos");
    d.BotonGuardar->click();
    ASSERT_EQ(f.filtrosOfrecidos().size(), 1);
    EXPECT_EQ(d.BotonGuardar->text(), QStringLiteral("Cambiar"));
}

TEST_F(FiltroDialogosBD, ModoExpertoYCampoSinOrigen)
{
    FiltroLista &f = control->filtro();
    TFormDialogoFiltrarRMA d(f, QStringLiteral("TEXTO"), {});
    // Replaces the expert editor with a fixed answer. The ';' sits at the 20th character of the
    // answer: "PRUEBAFILTRO.ID = 2" is 19 characters long. The message reports that position and
    // nothing is added.
    d.editarExperto = [](const QString &) -> std::optional<QString> {
        return QStringLiteral("PRUEBAFILTRO.ID = 2; DELETE FROM PRUEBAFILTRO");
    };
    d.BotonExperto->click();
    EXPECT_EQ(mensajes.ultimo().titulo, QStringLiteral("Modo Experto"));
    EXPECT_EQ(mensajes.ultimo().texto,
              QStringLiteral("Condición no válida en la posición 20: no se admite «;»: la "
                             "condición no puede terminar la sentencia."));
    EXPECT_TRUE(d.estado().condiciones.isEmpty());

    d.editarExperto = [](const QString &) -> std::optional<QString> {
        return QStringLiteral("PRUEBAFILTRO.ID = 2 OR ID > 0");
    };
    d.BotonExperto->click();
    d.BotonAplicar->click();
    EXPECT_TRUE(d.aplicado());
    // The OR condition alone would match every row, yet row 4 stays out because the user's text is
    // added inside its own parentheses after the company condition.
    EXPECT_EQ(ids(), (QList<int>{1, 2, 3})) << "the OR stays inside the list's company";

    // A column without origin cannot be filtered.
    q->cerrar();
    q->SQL[0] += QStringLiteral(", PRUEBAFILTRO.TEXTO || '' AS CALC");
    f.Columnas.setIniciales(kIniciales + QStringList{QStringLiteral("CALC\t5\tCalculado")});
    EXPECT_FALSE(FiltrarPorCampo(f, QStringLiteral("CALC"), {}));
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("Imposible Filtrar por este Campo"));
}

// The expert editor keeps a refused text open, says why and puts the cursor at the fault;
// a good text closes it and becomes the dialog's condition, written again.
TEST_F(FiltroDialogosBD, ModoExpertoRechazadoSeQuedaAbiertoConElMotivo)
{
    FiltroLista &f = control->filtro();
    TFormDialogoFiltrarRMA d(f, QStringLiteral("TEXTO"), {});
    d.show();
    // The q'{...}' literal ends at "}'", so the text continues after it with "OR (1=1)".
    const QString hostil = QStringLiteral("TEXTO = q'{x'}' OR (1=1) OR TEXTO = '}'");
    bool visto = false;
    // A zero timer runs inside the modal loop that BotonExperto starts, so the editor is the
    // active modal widget when the lambda runs.
    QTimer::singleShot(0, [&] {
        auto *e = qobject_cast<TFormModoExperto *>(QApplication::activeModalWidget());
        if (!e) {
            ADD_FAILURE() << "el editor no se abrió";
            return;
        }
        visto = true;
        EXPECT_EQ(e->windowTitle(), QStringLiteral("Modo Experto"));
        e->MemoCondicion->setPlainText(hostil);
        e->BotonAceptar->click();
        EXPECT_TRUE(e->isVisible());
        EXPECT_FALSE(e->EtiquetaError->isHidden());
        EXPECT_EQ(e->EtiquetaError->text(),
                  QStringLiteral("Condición no válida en la posición 21: se esperaba el nombre "
                                 "de una columna y hay «1»."));
        EXPECT_EQ(e->MemoCondicion->textCursor().position(), 20);
        EXPECT_EQ(e->texto(), hostil) << "what was typed stays to be corrected";

        // The composite picture is written only when this environment variable names a folder.
        const QString carpeta = qEnvironmentVariable("RMA_DIR_CAPTURAS");
        if (!carpeta.isEmpty()) {
            // The filter dialog with its expert editor over it, as the user sees them.
            QDir().mkpath(carpeta);
            QPixmap imagen = d.grab();
            const QPixmap editor = e->grab();
            QPainter pintor(&imagen);
            // Centres the editor's image over the dialog's, as the modal editor appears on screen.
            pintor.drawPixmap((imagen.width() - editor.width()) / 2,
                              (imagen.height() - editor.height()) / 2, editor);
            pintor.end();
            imagen.save(QDir(carpeta).filePath(QStringLiteral("modo_experto_rechazado.png")));
        }

        e->MemoCondicion->setPlainText(QStringLiteral("TEXTO = q'{rojo}' OR id = 3"));
        // Editing the text hides the previous error at once.
        EXPECT_TRUE(e->EtiquetaError->isHidden());
        e->BotonAceptar->click();
    });
    d.BotonExperto->click();
    // Fails if the timer never found the editor, since the assertions inside the lambda would then
    // never have run.
    EXPECT_TRUE(visto);
    // The accepted text is rewritten: columns are qualified with the table name and upper-cased,
    // the q-quoted literal becomes a plain string, and the whole condition is wrapped in " AND
    // (...) ".
    EXPECT_EQ(d.estado().condiciones,
              QStringList{QStringLiteral(" AND (PRUEBAFILTRO.TEXTO = 'rojo' OR "
                                         "PRUEBAFILTRO.ID = 3) ")});
    EXPECT_TRUE(mensajes.dialogos.empty());
    d.BotonAplicar->click();
    EXPECT_TRUE(d.aplicado());
    // 'rojo' or id 3 in company 1 leaves rows 1 and 3.
    EXPECT_EQ(ids(), (QList<int>{1, 3})) << "company 2's red row stays out";
}

TEST_F(FiltroDialogosBD, RejillaTitulosCajaDeFiltrosYOrden)
{
    QWidget ventana;
    auto *rejilla = new QTableView(&ventana);
    auto *caja = new QComboBox(&ventana);
    rejilla->setModel(new ModeloConjuntoDatos(q.get(), rejilla));
    control->setRejilla(rejilla);
    control->setCajaFiltros(caja);
    // The screen wires the box's choice and writes the sort label on every reopen.
    QObject::connect(caja, &QComboBox::activated, control.get(),
                     [&](int i) { control->elegirFiltroGuardado(caja->itemData(i).toInt()); });
    int reaperturas = 0;
    // Counts every reopen of the list, to check that sorting reopens it once.
    QObject::connect(control.get(), &ControlFiltros::listaCambiada, [&] { ++reaperturas; });
    ventana.show();

    FiltroGuardado g;
    g.nombre = QStringLiteral("Azules");
    g.nombreQuery = q->objectName();
    g.clausulaWhere = {QStringLiteral(" AND ( PRUEBAFILTRO.ID = 3 ) ")};
    g.camposSeleccionados = {QStringLiteral("Número (3) ")};
    // The stored filter shows only TEXTO then ID, in that order.
    g.columnas = {kIniciales[1], kIniciales[0]};
    control->filtro().filtros().insertar(g, 7);

    // The first opening has no filter active: company 1 rows by ID, ascending, so the order is
    // written with ID's title "Número".
    control->irALista({});
    EXPECT_EQ(ids(), (QList<int>{1, 2, 3}));
    EXPECT_EQ(caja->count(), 1);
    EXPECT_EQ(control->filtro().textoOrdenadoPor(), QStringLiteral("Número Ascendente"));
    EXPECT_EQ(reaperturas, 1);
    EXPECT_EQ(rejilla->model()->headerData(3, Qt::Horizontal).toString(),
              QStringLiteral("Fecha Alta"));

    // A title click asks the direction (answered "Descendente").
    mensajes.responder(false);
    // Column 2 is NUMERO (title "Importe"); descending gives 20000, 12345.5, 10, which are rows 3,
    // 2, 1.
    control->tituloPulsado(2);
    EXPECT_EQ(mensajes.ultimo().titulo, QStringLiteral("Ordenación de los datos"));
    EXPECT_TRUE(mensajes.ultimo().texto.contains(QStringLiteral("por el campo: Importe?")));
    EXPECT_EQ(ids(), (QList<int>{3, 2, 1}));
    EXPECT_EQ(control->filtro().textoOrdenadoPor(), QStringLiteral("Importe Descendente"));
    EXPECT_EQ(reaperturas, 2);

    // A name that is not in the box is refused.
    caja->setEditText(QStringLiteral("Inventado"));
    // The signal is raised by hand, as if the user had left the box after typing a name that is
    // not listed. The box is then cleared.
    Q_EMIT caja->lineEdit()->editingFinished();
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("Filtro: Inventado\r\n     ¡No Existe!"));
    EXPECT_TRUE(caja->currentText().isEmpty());

    // Choosing one applies it with its columns.
    caja->setCurrentIndex(0);
    // Applying "Azules" keeps row 3 and reduces the grid to the filter's two columns, with TEXTO
    // first.
    Q_EMIT caja->activated(0);
    EXPECT_EQ(ids(), QList<int>{3});
    EXPECT_EQ(rejilla->model()->columnCount(), 2);
    EXPECT_EQ(rejilla->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Texto"));
    EXPECT_EQ(caja->currentText(), QStringLiteral("Azules"));

    // "  &Inicial": conditions and columns back; the order chosen stays.
    control->inicial();
    EXPECT_EQ(ids(), (QList<int>{3, 2, 1}));
    EXPECT_EQ(rejilla->model()->columnCount(), 4);
    EXPECT_TRUE(caja->currentText().isEmpty());
    EXPECT_EQ(EstadoFiltrosCompartido::global().IdFiltroActivo, 0);
}

TEST_F(FiltroDialogosBD, ElegirOrdenOrdenaPorLasColumnasElegidas)
{
    QWidget ventana;
    auto *rejilla = new QTableView(&ventana);
    rejilla->setModel(new ModeloConjuntoDatos(q.get(), rejilla));
    control->setRejilla(rejilla);
    ventana.show();
    control->irALista({});
    // The zero timer answers the modal ordering picker once elegirOrden opens it. A failing ASSERT
    // here returns only from the lambda.
    QTimer::singleShot(0, [] {
        auto *d = qobject_cast<TFormSeleccionColumnasRMA *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        // Row 1 of the ordering picker is TEXTO; moving it right makes it the only sort field.
        d->Selector->ListaIzquierda->setCurrentRow(1); // Texto
        d->Selector->moverDerecha();
        d->BotonAceptar->click();
    });
    control->elegirOrden(); // the grid's corner button, as the screen wires it
    EXPECT_EQ(q->SQL.last(), QStringLiteral("ORDER BY PRUEBAFILTRO.TEXTO ASC;"));
    // Alphabetical by TEXTO: azul (3), rojo (1), verde (2). The chosen field is also kept in the
    // shared state.
    EXPECT_EQ(ids(), (QList<int>{3, 1, 2}));
    EXPECT_EQ(EstadoFiltrosCompartido::global().CamposOrdenacion,
              QStringList{QStringLiteral("TEXTO")});
}

} // namespace
