/*
 * Drives a database grid in a real, active window over an in-memory dataset of five rows. It
 * checks how the grid builds its columns from a tab-separated design list, shows subsets of them,
 * and saves and restores its layout through TbvAlmacenRejillas under a section name. SetUp points
 * the store at a file in each test's own temporary directory, and a test calls ventana before it
 * touches any grid. The later tests send keys to check column and row movement with and without
 * MoveByRow. They also check that the grid and the dataset share the current row in both
 * directions, and that a decimal cell accepts either separator.
 */
#include "MensajesGuion.h"
#include "data/TbvRxMemoryData.h"
#include "ui/TbvAlmacenRejillas.h"
#include "ui/TbvDBGrid.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace rma;
using namespace rma::pruebas;

namespace {

// Each line is field name, width and title separated by tabs; a '~' in a title becomes a line
// break in the header, so PRECIO's header reads "Precio\nKg".
const QStringList kDiseno{
    QStringLiteral("CODIGO\t6\tCódigo"),
    QStringLiteral("NOMBRE\t30\tDescripción"),
    QStringLiteral("PRECIO\t10\tPrecio~Kg"),
    QStringLiteral("LOCALIDAD\t20\tLocalidad"),
};

class Rejilla : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fresh file per test, so no test sees a layout saved by another and the read-backs
        // below see only what this test wrote.
        TbvAlmacenRejillas::setRuta(dir.filePath(QStringLiteral("Rejillas.ini")));
        rx.anadirCampo(QStringLiteral("CODIGO"), TipoDato::Texto, 4);
        rx.anadirCampo(QStringLiteral("NOMBRE"), TipoDato::Texto, 30);
        // No length here, unlike the text fields; its values are shown with two decimals and a
        // comma, as the cell test expects "1,50".
        rx.anadirCampo(QStringLiteral("PRECIO"), TipoDato::Flotante);
        rx.anadirCampo(QStringLiteral("LOCALIDAD"), TipoDato::Texto, 20);
        rx.abrir();
        // Five rows, C0 to C4, with PRECIO at 0, 1.5, 3, 4.5 and 6; LOCALIDAD is left unset.
        for (int i = 0; i < 5; ++i) {
            rx.anadir();
            rx.campo(QStringLiteral("CODIGO")).fijarValor(QStringLiteral("C%1").arg(i));
            rx.campo(QStringLiteral("NOMBRE")).fijarValor(QStringLiteral("Nombre %1").arg(i));
            rx.campo(QStringLiteral("PRECIO")).fijarValor(i * 1.5);
            rx.grabar();
        }
        // The tests start with the dataset, and so the grid, on row 0.
        rx.primero();
    }
    // Clears the path set in SetUp, so nothing keeps pointing at a directory that is removed with
    // the fixture.
    void TearDown() override { TbvAlmacenRejillas::setRuta({}); }

    // A grid in a window of its own, as a screen would hold it.
    std::unique_ptr<QWidget> ventana(TbvDBGrid *&rejilla)
    {
        // The window owns the layout and the grid through Qt parenting, so the pointer handed back
        // in rejilla is valid only while the returned window lives.
        auto w = std::make_unique<QWidget>();
        auto *capa = new QVBoxLayout(w.get());
        rejilla = new TbvDBGrid(w.get());
        rejilla->setObjectName(QStringLiteral("bvDBGridLista"));
        // The key under which the layout is saved; the tests read the store back with this same
        // string.
        rejilla->setSeccionRejilla(QStringLiteral("TFormPrueba.bvDBGridLista"));
        rejilla->setColumnasDiseno(kDiseno);
        rejilla->setConjunto(&rx);
        capa->addWidget(rejilla);
        w->resize(700, 300);
        w->show();
        // An active window with the grid focused is needed for key clicks to reach it and for a
        // later focus change to trigger the save on leaving.
        QApplication::setActiveWindow(w.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        rejilla->setFocus();
        return w;
    }

    MensajesGuion mensajes;
    QTemporaryDir dir;
    TbvRxMemoryData rx;
};

TEST_F(Rejilla, ColumnasDelDisenoConSusTitulosYVistas)
{
    TbvDBGrid *g = nullptr;
    auto w = ventana(g);
    ASSERT_EQ(g->model()->columnCount(), 4);
    EXPECT_EQ(g->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Precio\nKg"));
    // NOMBRE's design width of 30 must give a wider section than CODIGO's 6.
    EXPECT_GT(g->horizontalHeader()->sectionSize(1), g->horizontalHeader()->sectionSize(0));

    // A view shows the chosen columns of the initial list, in that list's order.
    g->mostrarVista({3, 0});
    // The argument order {3, 0} does not matter: the columns come out as CODIGO then LOCALIDAD,
    // and the initial list stays the full design.
    ASSERT_EQ(g->model()->columnCount(), 2);
    EXPECT_EQ(g->campoDeColumna(0)->nombre(), QStringLiteral("CODIGO"));
    EXPECT_EQ(g->campoDeColumna(1)->nombre(), QStringLiteral("LOCALIDAD"));
    EXPECT_EQ(g->ColumnasIniciales(), kDiseno);

    // Renaming a title changes the shown columns and the initial list, and saves.
    g->renombrarTitulo(QStringLiteral("codigo"), QStringLiteral("Cód."));
    EXPECT_EQ(g->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Cód."));
    EXPECT_TRUE(g->ColumnasIniciales().first().endsWith(QStringLiteral("\tCód.")));
    const auto guardada = TbvAlmacenRejillas::leer(QStringLiteral("TFormPrueba.bvDBGridLista"));
    ASSERT_TRUE(guardada.has_value());
    EXPECT_EQ(guardada->columnas.size(), 2);
}

TEST_F(Rejilla, LaDisposicionGuardadaVuelveEnLaSiguienteEjecucion)
{
    {
        TbvDBGrid *g = nullptr;
        auto w = ventana(g);
        g->setColumnas({kDiseno[1], kDiseno[0]});
        g->horizontalHeader()->resizeSection(0, 400);
        // The focus-out only reaches the grid once events are processed on the next line; without
        // it no file would be written.
        w->setFocus(); // leaving the grid saves its layout
        QApplication::processEvents();
    }
    ASSERT_TRUE(QFile::exists(TbvAlmacenRejillas::ruta()));
    TbvDBGrid *g = nullptr;
    auto w = ventana(g);
    ASSERT_EQ(g->model()->columnCount(), 2);
    EXPECT_EQ(g->campoDeColumna(0)->nombre(), QStringLiteral("NOMBRE"));
    EXPECT_EQ(g->campoDeColumna(1)->nombre(), QStringLiteral("CODIGO"));
    // Allows 12 pixels either way around the 400 set before saving; the restored title comes from
    // the design list, not from the stored line.
    EXPECT_NEAR(g->horizontalHeader()->sectionSize(0), 400, 12);
    EXPECT_EQ(g->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Descripción"));
}

TEST_F(Rejilla, UnaDisposicionDeOtroDisenoSeReescribe)
{
    TbvAlmacenRejillas::Disposicion vieja;
    // 7 does not match the four lines of kDiseno, so the grid drops the stored columns, shows all
    // four design columns and writes a new layout with 4 and 4.
    vieja.columnasIniciales = 7; // the grid had another design then
    vieja.columnas = {QStringLiteral("NOMBRE\t10\tViejo")};
    TbvAlmacenRejillas::guardar(QStringLiteral("TFormPrueba.bvDBGridLista"), vieja);
    TbvDBGrid *g = nullptr;
    auto w = ventana(g);
    EXPECT_EQ(g->model()->columnCount(), 4);
    const auto ahora = TbvAlmacenRejillas::leer(QStringLiteral("TFormPrueba.bvDBGridLista"));
    ASSERT_TRUE(ahora.has_value());
    EXPECT_EQ(ahora->columnasIniciales, 4);
    EXPECT_EQ(ahora->columnas.size(), 4);
}

TEST_F(Rejilla, TeclasDeMovimientoYFilaActualCompartidaConElConjunto)
{
    TbvDBGrid *g = nullptr;
    auto w = ventana(g);
    QList<int> oidas;
    // Records every key the grid reports, whether or not it moves the cursor.
    QObject::connect(g, &TbvDBGrid::teclaPulsada, [&](QKeyEvent *k) { oidas.append(k->key()); });
    g->setCurrentIndex(g->model()->index(0, 0));
    // Return moves one column to the right, like Tab.
    QTest::keyClick(g, Qt::Key_Return);
    EXPECT_EQ(g->currentIndex().column(), 1);
    QTest::keyClick(g, Qt::Key_Tab);
    QTest::keyClick(g, Qt::Key_Tab);
    EXPECT_EQ(g->currentIndex().column(), 3);
    // At the last column MoveByRow goes on to the next row, and the dataset follows.
    QTest::keyClick(g, Qt::Key_Tab);
    EXPECT_EQ(g->currentIndex(), g->model()->index(1, 0));
    EXPECT_EQ(rx.filaActual(), 1);
    QTest::keyClick(g, Qt::Key_Backtab);
    EXPECT_EQ(g->currentIndex(), g->model()->index(0, 3));

    // Without MoveByRow the key is the screen's: the grid stays.
    g->setMoveByRow(false);
    QTest::keyClick(g, Qt::Key_Tab);
    EXPECT_EQ(g->currentIndex(), g->model()->index(0, 3));
    QTest::keyClick(g, Qt::Key_Down);
    EXPECT_EQ(g->currentIndex().row(), 0);
    // Seven keys were sent in all (Return, Tab, Tab, Tab, Backtab, Tab, Down), so teclaPulsada
    // fired for each, including the two that no longer moved the grid.
    EXPECT_EQ(oidas.size(), 7);
    EXPECT_EQ(oidas.last(), Qt::Key_Down);

    // The dataset moving moves the grid.
    rx.ultimo();
    EXPECT_EQ(g->currentIndex().row(), 4);
    g->setMoveByRow(true);
    // With MoveByRow back on, Ctrl+Home goes to the first row and the dataset follows to 0.
    QTest::keyClick(g, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(rx.filaActual(), 0);
}

} // namespace

namespace {

TEST_F(Rejilla, CeldaDecimalTomaPuntoOComaYSeleccionaSuTexto)
{
    TbvDBGrid *g = nullptr;
    auto w = ventana(g);
    g->setEditable(true);
    // Row 1 holds 1 * 1.5, shown with two decimals and a comma.
    g->setCurrentIndex(g->model()->index(1, 2)); // PRECIO of the second row: 1,5
    QTest::keyClick(g, Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    // Lets the editor finish opening, so its text is selected before the check.
    QApplication::processEvents();
    EXPECT_EQ(editor->selectedText(), QStringLiteral("1,50")); // the whole text, to be replaced
    QTest::keyClicks(editor, QStringLiteral("3.2,5"));
    // The expected text only fits if '.' is taken as the decimal separator and shown as a comma,
    // and the later ',' is refused since one separator is already there: 3, 3, then 3,2, then
    // 3,25.
    EXPECT_EQ(editor->text(), QStringLiteral("3,25"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents(); // the view commits the editor's data once the key is done
    EXPECT_EQ(rx.estado(), EstadoConjunto::Edicion);
    EXPECT_DOUBLE_EQ(rx.campo(QStringLiteral("PRECIO")).comoDouble(), 3.25);
}

} // namespace
