// What screen readers get from a module grid: a table of every row and column whose children
// are only the titles and cells on the screen, every cell reachable by row and column.

#include "MensajesGuion.h"
#include "data/TbvRxMemoryData.h"
#include "ui/TbvDBGrid.h"

#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace rma;
using namespace rma::pruebas;

namespace {

// Far more rows and columns than a 600 by 300 window can show, so the visible children can be told
// apart from the whole table.
constexpr int kFilas = 200;
constexpr int kColumnas = 12;

QString campo(int c)
{
    return QStringLiteral("C%1").arg(c);
}

// A cell's text names its own row and column, e.g. valor(150, 11) is "F150C11", at most 7
// characters, within the fields' length of 12.
QString valor(int fila, int c)
{
    return QStringLiteral("F%1C%2").arg(fila).arg(c);
}

class RejillaAccesible : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int c = 0; c < kColumnas; ++c)
            rx.anadirCampo(campo(c), TipoDato::Texto, 12);
        rx.abrir();
        for (int f = 0; f < kFilas; ++f) {
            rx.anadir();
            for (int c = 0; c < kColumnas; ++c)
                rx.campo(campo(c)).fijarValor(valor(f, c));
            rx.grabar();
        }
        rx.primero();

        // Far more rows and columns than the window shows.
        QStringList diseno;
        // All columns are 10 wide; only column 1 has a '~' in its title, which the accessible text
        // reads as "Precio Kg".
        for (int c = 0; c < kColumnas; ++c)
            diseno.append(campo(c) + QStringLiteral("\t10\t") +
                          (c == 1 ? QStringLiteral("Precio~Kg") : QStringLiteral("Título %1").arg(c)));
        auto *capa = new QVBoxLayout(&ventana);
        rejilla = new TbvDBGrid(&ventana);
        // The grid saves no layout here, so these tests depend only on the design list.
        rejilla->setGuardarColumnas(false);
        rejilla->setColumnasDiseno(diseno);
        rejilla->setConjunto(&rx);
        capa->addWidget(rejilla);
        ventana.resize(600, 300);
        ventana.show();
        // An active, focused window makes the focus and offscreen states reported below match the
        // screen.
        QApplication::setActiveWindow(&ventana);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&ventana));
        rejilla->setFocus();
        tabla = QAccessible::queryAccessibleInterface(rejilla);
        ASSERT_NE(tabla, nullptr);
        ASSERT_NE(tabla->tableInterface(), nullptr);
    }

    // The row under the top pixel of the viewport; the two below use the bottom and the right
    // pixel, so a partly shown row or column counts as visible.
    int primeraFilaVisible() const { return rejilla->rowAt(0); }
    int ultimaFilaVisible() const { return rejilla->rowAt(rejilla->viewport()->height() - 1); }
    int ultimaColumnaVisible() const
    {
        return rejilla->columnAt(rejilla->viewport()->width() - 1);
    }

    MensajesGuion mensajes;
    TbvRxMemoryData rx;
    QWidget ventana;
    TbvDBGrid *rejilla = nullptr;
    QAccessibleInterface *tabla = nullptr;
};

TEST_F(RejillaAccesible, TablaDeTodasLasFilasConSoloLoQueSeVeComoHijos)
{
    EXPECT_EQ(tabla->role(), QAccessible::Table);
    EXPECT_EQ(tabla->tableInterface()->rowCount(), kFilas);
    EXPECT_EQ(tabla->tableInterface()->columnCount(), kColumnas);
    EXPECT_EQ(tabla->tableInterface()->columnDescription(1), QStringLiteral("Precio Kg"));

    const int filas = ultimaFilaVisible() - primeraFilaVisible() + 1;
    // Counts from column 0, since nothing has scrolled sideways yet.
    const int columnas = ultimaColumnaVisible() + 1;
    ASSERT_GT(filas, 1);
    ASSERT_GT(columnas, 1);
    ASSERT_LT(filas, kFilas);
    ASSERT_LT(columnas, kColumnas);
    // The titles on the screen first, then the cells row by row.
    ASSERT_EQ(tabla->childCount(), columnas + filas * columnas);
    QAccessibleInterface *titulo = tabla->child(1);
    ASSERT_NE(titulo, nullptr);
    EXPECT_EQ(titulo->role(), QAccessible::ColumnHeader);
    EXPECT_EQ(titulo->text(QAccessible::Name), QStringLiteral("Precio Kg"));
    QAccessibleInterface *primera = tabla->child(columnas);
    ASSERT_NE(primera, nullptr);
    EXPECT_EQ(primera->role(), QAccessible::Cell);
    EXPECT_EQ(primera->text(QAccessible::Name), valor(0, 0));
    QAccessibleInterface *ultima = tabla->child(tabla->childCount() - 1);
    ASSERT_NE(ultima, nullptr);
    // The last child is the bottom-right visible cell, and its screen rectangle, mapped into the
    // grid, overlaps the grid.
    EXPECT_EQ(ultima->text(QAccessible::Name), valor(ultimaFilaVisible(), columnas - 1));
    EXPECT_FALSE(ultima->state().offscreen);
    EXPECT_TRUE(rejilla->rect().intersects(
        QRect(rejilla->mapFromGlobal(ultima->rect().topLeft()), ultima->rect().size())));
    // Every child index must map back to itself and to this table as parent.
    for (int i = 0; i < tabla->childCount(); ++i) {
        QAccessibleInterface *hijo = tabla->child(i);
        ASSERT_NE(hijo, nullptr) << i;
        EXPECT_EQ(tabla->indexOfChild(hijo), i);
        EXPECT_EQ(hijo->parent(), tabla);
    }
    // One past the last child is out of range.
    EXPECT_EQ(tabla->child(tabla->childCount()), nullptr);

    // Scrolled down, the children are the rows now shown.
    rejilla->scrollTo(rejilla->model()->index(150, 0), QAbstractItemView::PositionAtTop);
    EXPECT_EQ(tabla->child(columnas)->text(QAccessible::Name), valor(primeraFilaVisible(), 0));
    EXPECT_EQ(primeraFilaVisible(), 150);
}

TEST_F(RejillaAccesible, CualquierCeldaSeAlcanzaPorLaTablaYSeLlevaAElLaFila)
{
    QAccessibleTableInterface *t = tabla->tableInterface();
    // Row 150 and the last column are both off the screen, yet the cell is reachable, is not among
    // the children, and is made only once, so a second call returns the same pointer.
    QAccessibleInterface *celda = t->cellAt(150, kColumnas - 1);
    ASSERT_NE(celda, nullptr);
    EXPECT_EQ(celda->text(QAccessible::Name), valor(150, kColumnas - 1));
    EXPECT_TRUE(celda->state().offscreen);
    EXPECT_EQ(tabla->indexOfChild(celda), -1);
    EXPECT_EQ(t->cellAt(150, kColumnas - 1), celda); // made once
    // Rows run from 0 to kFilas - 1, so kFilas is out of range.
    EXPECT_EQ(t->cellAt(kFilas, 0), nullptr);

    QAccessibleTableCellInterface *enTabla = celda->tableCellInterface();
    ASSERT_NE(enTabla, nullptr);
    EXPECT_EQ(enTabla->rowIndex(), 150);
    EXPECT_EQ(enTabla->columnIndex(), kColumnas - 1);
    const QList<QAccessibleInterface *> titulos = enTabla->columnHeaderCells();
    ASSERT_EQ(titulos.size(), 1);
    EXPECT_EQ(titulos.first()->text(QAccessible::Name),
              QStringLiteral("Título %1").arg(kColumnas - 1));

    // A reader taking the user there: the grid, the dataset and the focus follow.
    ASSERT_NE(celda->actionInterface(), nullptr);
    // Setting focus through the cell moves the grid's current index and the dataset's row to it,
    // scrolls it into view and makes it the focused child.
    celda->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    EXPECT_EQ(rejilla->currentIndex(), rejilla->model()->index(150, kColumnas - 1));
    EXPECT_EQ(rx.filaActual(), 150);
    EXPECT_FALSE(celda->state().offscreen);
    EXPECT_TRUE(celda->state().focused);
    EXPECT_EQ(tabla->focusChild(), celda);
    const int indice = tabla->indexOfChild(celda);
    ASSERT_GE(indice, 0);
    EXPECT_EQ(tabla->child(indice), celda);
}

TEST_F(RejillaAccesible, LasCeldasLeenLasColumnasYFilasDeAhora)
{
    QAccessibleTableInterface *t = tabla->tableInterface();
    ASSERT_EQ(t->cellAt(0, 0)->text(QAccessible::Name), valor(0, 0));
    ASSERT_EQ(t->cellAt(1, 1)->text(QAccessible::Name), valor(1, 1));

    // Other columns in another order.
    rejilla->setColumnas({campo(5) + QStringLiteral("\t10\tCinco"),
                          campo(0) + QStringLiteral("\t10\tCero")});
    EXPECT_EQ(t->columnCount(), 2);
    EXPECT_EQ(t->cellAt(0, 0)->text(QAccessible::Name), valor(0, 5));
    EXPECT_EQ(t->cellAt(1, 1)->text(QAccessible::Name), valor(1, 0));
    EXPECT_EQ(t->cellAt(0, 2), nullptr);
    EXPECT_EQ(tabla->child(0)->text(QAccessible::Name), QStringLiteral("Cinco"));

    // The first row deleted: row 0 is the old second row.
    rx.primero();
    // After deleting row 0 the table has 199 rows, and row 0 reads the old row 1, e.g. "F1C5".
    rx.borrar();
    EXPECT_EQ(t->rowCount(), kFilas - 1);
    EXPECT_EQ(t->cellAt(0, 0)->text(QAccessible::Name), valor(1, 5));
    EXPECT_EQ(t->cellAt(1, 1)->text(QAccessible::Name), valor(2, 0));
}

} // namespace
