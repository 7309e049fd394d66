// The two small article dialogs on a real database: the stock article chooser driven with the
// keyboard (a warehouse, an article without stock refused, one with stock taken, notes, OK)
// and read back as its caller does; the long-name editor typing into the caller's row.
#include "PantallaRMAClientes.h"

#include "contexto/EstadoCompartido.h"
#include "data/TbvIBDataSet.h"
#include "rma_clientes/pantallas/TFormNombreArticuloLargo.h"
#include "rma_clientes/pantallas/TFormSeleccionArticulo.h"
#include "ui/BarraPistas.h"
#include "ui/TbvBoton.h"
#include "ui/TbvDBEdit.h"
#include "ui/TbvDBEditLookup.h"

#include <QLineEdit>
#include <QPlainTextEdit>

using namespace rma;
using namespace rma::pruebas;

namespace {

// Fixture for the two article dialogs. Article 50 keeps serials and starts with the long name
// 'Pantalla', and warehouse 2 gets stock rows for articles 50 and 51.
class DialogosArticulo : public PantallaRMAClientes
{
protected:
    void SetUp() override
    {
        PantallaRMAClientes::SetUp();
        // A skipped base setup leaves `e` unusable, so no data is written.
        if (IsSkipped()) return;
        e->ejecutar(QStringLiteral("UPDATE ARTICULOS SET NUMEROSSERIE = 1, NOMBRELARGO = "
                                   "'Pantalla' WHERE IDARTICULOS = 50"));
        // Each fragment completes one INSERT. "50, 2, 3" gives article 50 a stock of 3 in
        // warehouse 2. "51, 2, 0" gives article 51 a row holding zero, which is what the chooser
        // refuses later.
        for (const char *valores : {"50, 2, 3", "51, 2, 0"})
            e->ejecutar(QStringLiteral("INSERT INTO ARTICULOSALMACEN (ARTICULOCARACTERISTICA, "
                                       "ALMACEN, STOCKACTUAL1) VALUES (") +
                        QString::fromLatin1(valores) + QLatin1Char(')'));
    }

    // The dialog is shown non-modally and made active so key clicks and focus changes reach it.
    // The ASSERT returns only from this helper, not from the calling test.
    static void mostrarDialogo(QDialog &d)
    {
        d.show();
        QApplication::setActiveWindow(&d);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        QApplication::processEvents();
    }
    // Processing events after Tab lets the focus-out handlers run before the test reads the
    // fields. Those handlers do the code lookups and raise the stock warnings.
    static void tab(QWidget *campo)
    {
        QTest::keyClick(campo, Qt::Key_Tab);
        QApplication::processEvents();
    }
    // The label shortcut Alt+letter, pressed where the focus is.
    static void alt(Qt::Key tecla)
    {
        // The click goes to whatever has focus, since the label's buddy shortcut is resolved for
        // the whole window.
        QTest::keyClick(QApplication::focusWidget(), tecla, Qt::AltModifier);
        QApplication::processEvents();
    }
};

} // namespace

// A keyboard run through the stock article chooser, read back through `seleccion()` the way its
// caller reads it.
TEST_F(DialogosArticulo, SeleccionDeArticuloConElTecladoSeLeeTrasAceptar)
{
    // The shared state is passed so the dialog can record the chosen article; that record is
    // checked at the end.
    EstadoCompartido estado;
    TFormSeleccionArticulo d(e->rma().transaccion(), e->modulos->contexto, &estado);
    // The quantity starts as "4" and warehouse 1 starts as the return warehouse. Taking or
    // refusing an article replaces that quantity.
    d.Preparar(QStringLiteral("4"), {1, QStringLiteral("CEN"), QStringLiteral("Central")});
    mostrarDialogo(d);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("  Ventana Selección"));
    EXPECT_EQ(d.findChild<QLabel *>(QStringLiteral("Titulo"))->text(),
              QStringLiteral("Seleccionar Artículo"));
    EXPECT_EQ(d.editCantidad->text(), QStringLiteral("4"));
    EXPECT_EQ(d.editNombreAlmacen->text(), QStringLiteral("Central"));

    // The return warehouse by its code.
    ASSERT_EQ(QApplication::focusWidget(), d.editAlmacen);
    EXPECT_EQ(d.pistas->boton(0)->text(), QStringLiteral("F2 Buscar por Código"));
    d.editAlmacen->selectAll();
    QTest::keyClicks(d.editAlmacen, QStringLiteral("SAT"));
    tab(d.editAlmacen);
    EXPECT_EQ(QApplication::focusWidget(), d.editArticulo);
    EXPECT_EQ(d.editNombreAlmacen->text(), QStringLiteral("Servicio técnico"));

    // An article without stock there is refused with its warning.
    QTest::keyClicks(d.editArticulo, QStringLiteral("TECL"));
    tab(d.editArticulo);
    // Article 51 has a zero stock row in warehouse 2, so leaving its code shows the warning with
    // quantity 0, once.
    ASSERT_EQ(dialogosCon(QStringLiteral("Teclado inalámbrico  es...:   0\r\n")), 1);
    EXPECT_EQ(e->mensajes.ultimo().titulo, QStringLiteral("Aviso"));
    EXPECT_TRUE(d.editArticulo->text().isEmpty());
    EXPECT_TRUE(d.editNombreArticulo->text().isEmpty());
    // A refused article clears its code and name, sets the quantity to "0" and disables that field
    // until a stocked article is taken.
    EXPECT_EQ(d.editCantidad->text(), QStringLiteral("0"));
    EXPECT_FALSE(d.editCantidad->isEnabled());

    // Back to the article with its label's shortcut: one with stock is taken.
    alt(Qt::Key_R);
    ASSERT_EQ(QApplication::focusWidget(), d.editArticulo);
    QTest::keyClicks(d.editArticulo, QStringLiteral("PANT"));
    tab(d.editArticulo);
    EXPECT_EQ(d.editArticulo->text(), QStringLiteral("PANT"));
    EXPECT_EQ(d.editNombreArticulo->text(), QStringLiteral("Pantalla 24 pulgadas"));
    EXPECT_EQ(d.editCantidad->text(), QStringLiteral("1"));
    EXPECT_TRUE(d.editCantidad->isEnabled());
    // Still one match, so taking PANT, which has stock 3, raised no second stock warning.
    EXPECT_EQ(dialogosCon(QStringLiteral("es...:")), 1);

    alt(Qt::Key_O);
    ASSERT_EQ(QApplication::focusWidget(), d.memoNotas);
    QTest::keyClicks(d.memoNotas, QStringLiteral("Entregar en mano"));
    tab(d.memoNotas);
    // Tab leaves the notes memo rather than inserting a tab character, so focus reaches "Aceptar".
    ASSERT_EQ(QApplication::focusWidget(), d.botonAceptar);
    QTest::keyClick(d.botonAceptar, Qt::Key_Space);
    QApplication::processEvents();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);

    // What the solution screen reads after OK.
    const SeleccionArticulo &s = d.seleccion();
    EXPECT_EQ(s.almacen.id, 2);
    EXPECT_EQ(s.almacen.codigo, QStringLiteral("SAT"));
    EXPECT_EQ(s.almacen.nombre, QStringLiteral("Servicio técnico"));
    EXPECT_TRUE(s.hayArticulo());
    EXPECT_EQ(s.articulo.id, 50);
    EXPECT_EQ(s.articulo.codigo, QStringLiteral("PANT"));
    EXPECT_EQ(s.articulo.nombre, QStringLiteral("Pantalla 24 pulgadas"));
    EXPECT_TRUE(s.articulo.numerosSerie);
    EXPECT_TRUE(s.stockControlado);
    EXPECT_EQ(s.cantidad, QStringLiteral("1"));
    EXPECT_EQ(s.notas, QStringLiteral("Entregar en mano"));
    // Filled only because the dialog was given `estado`.
    EXPECT_EQ(estado.ArticuloDevolucion, 50);
}

// Built without shared state. Esc from the first field rejects the dialog.
TEST_F(DialogosArticulo, EscCierraLaSeleccionSinAceptar)
{
    TFormSeleccionArticulo d(e->rma().transaccion(), e->modulos->contexto);
    mostrarDialogo(d);
    QTest::keyClick(d.editAlmacen, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Rejected);
}

// The long name goes into the caller's row as it is typed, cut to what the column holds; after
// "Aceptar" the caller posts it.
TEST_F(DialogosArticulo, NombreLargoEnElConjuntoDelLlamador)
{
    // The dataset reads article 50 on the RMA transaction. Its update setup keys ARTICULOS by
    // IDARTICULOS, so `grabar()` can write the row back.
    TbvIBDataSet articulos(&e->rma().transaccion());
    articulos.configurarComoModulo();
    articulos.SQL = QStringList{QStringLiteral("SELECT IDARTICULOS, CODIGO, NOMBRE, NOMBRELARGO "
                                               "FROM ARTICULOS WHERE IDARTICULOS = 50")};
    articulos.configurarActualizacion(QStringLiteral("ARTICULOS"), {QStringLiteral("IDARTICULOS")});
    articulos.abrir();

    // The dialog edits the caller's dataset directly instead of a copy.
    TFormNombreArticuloLargo d(&articulos);
    mostrarDialogo(d);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Nombre Artículo Largo"));
    ASSERT_EQ(QApplication::focusWidget(), d.memoNombreLargo);
    EXPECT_EQ(d.memoNombreLargo->toPlainText(), QStringLiteral("Pantalla"));
    QTest::keyClick(d.memoNombreLargo, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(d.memoNombreLargo, QStringLiteral(" de 24 pulgadas"));
    QTest::keyClick(d.memoNombreLargo, Qt::Key_Return);
    QTest::keyClicks(d.memoNombreLargo, QStringLiteral("con soporte regulable"));
    const QString esperado = QStringLiteral("Pantalla de 24 pulgadas\ncon soporte regulable");
    tab(d.memoNombreLargo);
    ASSERT_EQ(QApplication::focusWidget(), d.botonAceptar);
    QTest::keyClick(d.botonAceptar, Qt::Key_Space);
    QApplication::processEvents();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // The dialog leaves the row in edit mode without posting it; only the caller's `grabar()`
    // writes NOMBRELARGO.
    EXPECT_EQ(articulos.estado(), EstadoConjunto::Edicion);
    EXPECT_EQ(articulos.campo(QStringLiteral("NOMBRELARGO")).comoTexto(), esperado);
    articulos.grabar();
    EXPECT_EQ(e->fila(QStringLiteral("SELECT NOMBRELARGO FROM ARTICULOS WHERE IDARTICULOS = 50"))
                  .value(0)
                  .toString(),
              esperado);

    // A paste longer than the column is cut to it, not refused.
    TFormNombreArticuloLargo otro(&articulos);
    mostrarDialogo(otro);
    otro.memoNombreLargo->selectAll();
    // A paste of 1100 characters replaces the selection. Both the field and the memo end at 1024,
    // the most the column holds here.
    otro.memoNombreLargo->insertPlainText(QString(1100, QLatin1Char('x')));
    EXPECT_EQ(articulos.campo(QStringLiteral("NOMBRELARGO")).comoTexto(),
              QString(1024, QLatin1Char('x')));
    EXPECT_EQ(otro.memoNombreLargo->toPlainText().size(), 1024);
    // Cutting the text raises no dialog.
    EXPECT_TRUE(e->mensajes.dialogos.empty());
    // Cancelling drops the edit, so the row of 1024 x's is never written.
    articulos.cancelar();
}
