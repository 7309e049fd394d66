// The list tools of a maintenance screen, end to end on the carriers' test screen: the screen
// configures nothing for them beyond its own members.
#include "BaseDatosPrueba.h"
#include "MensajesGuion.h"
#include "PantallaPruebaAgencias.h"
#include "contexto/FicheroIni.h"
#include "data/ModeloConjuntoDatos.h"
#include "listas/FiltroLista.h"
#include "listas/FiltrosBusquedas.h"
#include "listas/pantallas/ControlFiltros.h"
#include "listas/pantallas/SelectorDosListas.h"
#include "listas/pantallas/TFormDialogoFiltrarRMA.h"
#include "listas/pantallas/TFormSeleccionColumnas.h"
#include "mantenimiento/pantallas/MantenimientoFiltros.h"
#include "ui/TbvAlmacenRejillas.h"
#include "ui/TbvBoton.h"
#include "ui/TbvDBGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace rma;
using namespace rma::pruebas;

namespace {

// Group of the seeded carriers and of every dataset built in these tests.
constexpr int kGrupo = 1;

// A list of words, as the grid shows them.
QStringList L(const char *palabras)
{
    // Splits on single spaces, so L("MRW NAC") gives two items; a word that contains a space can't
    // be written this way.
    return QString::fromUtf8(palabras).split(QLatin1Char(' '));
}

class MantenimientoFiltrosPrueba : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RMA_EXIGIR_BASE_DATOS();
        // The column store and the grid store share one ini in the temporary folder, which lets
        // the columns test read back what was saved.
        ColumnasRejilla::setFicheroRejillas(rejillas());
        TbvAlmacenRejillas::setRuta(rejillas());
        bd = std::make_unique<BaseDatosPrueba>(plantillaSuite());
        // Three carriers of group 1: ids 102 and 103 are both in Lugo, which the saved filters
        // select, and 101 is in Madrid.
        bd->ejecutar({
            QStringLiteral("INSERT INTO AGENCIASTRANSPORTE (IDAGENCIASTRANSPORTE, CODIGO, NOMBRE, "
                           "LOCALIDAD, GRUPOEMPRESAS) VALUES (101, 'SEU', 'Seur', 'Madrid', 1)"),
            QStringLiteral("INSERT INTO AGENCIASTRANSPORTE (IDAGENCIASTRANSPORTE, CODIGO, NOMBRE, "
                           "LOCALIDAD, GRUPOEMPRESAS) VALUES (102, 'MRW', 'MRW', 'Lugo', 1)"),
            QStringLiteral("INSERT INTO AGENCIASTRANSPORTE (IDAGENCIASTRANSPORTE, CODIGO, NOMBRE, "
                           "LOCALIDAD, GRUPOEMPRESAS) VALUES (103, 'NAC', 'Nacex', 'Lugo', 1)"),
        });
        datos = std::make_unique<DatosAgenciasPrueba>(bd->transaccion(), kGrupo);
        datos->IBDSETAgencias.abrir();
    }
    void TearDown() override
    {
        // Screens are destroyed before the datasets they were built on. The shared filter state
        // and both static paths are then reset so that no test sees another's.
        pantallas.clear();
        otros.clear();
        datos.reset();
        bd.reset();
        EstadoFiltrosCompartido::global() = {};
        ColumnasRejilla::setFicheroRejillas({});
        TbvAlmacenRejillas::setRuta({});
    }

    QString rejillas() const { return dir.filePath(QStringLiteral("Rejillas.ini")); }

    TFormMantenimientoAgenciasPrueba &mostrar(DatosAgenciasPrueba &d)
    {
        // Screens are kept as unique_ptr in a vector, so the reference returned stays valid when
        // the vector grows on later calls.
        pantallas.push_back(std::make_unique<TFormMantenimientoAgenciasPrueba>(d));
        TFormMantenimientoAgenciasPrueba &p = *pantallas.back();
        p.resize(1000, 520);
        p.show();
        QApplication::processEvents();
        return p;
    }

    // The codes of the grid's rows, as the user reads them.
    static QStringList codigos(TFormMantenimientoRMA &p)
    {
        QStringList r;
        ConjuntoDatos *q = p.DataSourcebvQuery;
        // leerTodo is called before counting so recuento covers the whole list. Then the grid
        // model must show as many rows as the query holds.
        q->leerTodo();
        for (int i = 0; i < q->recuento(); ++i)
            r.append(q->valorEnFila(i, q->campo(QStringLiteral("CODIGO")).indice()).toString());
        EXPECT_EQ(p.bvDBGridLista()->model()->rowCount(), r.size());
        return r;
    }
    static QStringList titulos(TFormMantenimientoRMA &p)
    {
        QStringList r;
        QAbstractItemModel *m = p.bvDBGridLista()->model();
        // Column captions as the grid model reports them, left to right.
        for (int i = 0; i < m->columnCount(); ++i)
            r.append(m->headerData(i, Qt::Horizontal).toString());
        return r;
    }
    static void irACelda(TFormMantenimientoRMA &p, const QString &codigo, int columna)
    {
        const QStringList cs = codigos(p);
        TbvDBGrid *g = p.bvDBGridLista();
        // Finds the row by code in the current list order; a missing code gives index -1 and so an
        // invalid model index.
        g->setCurrentIndex(g->model()->index(static_cast<int>(cs.indexOf(codigo)), columna));
    }

    MensajesGuion mensajes;
    QTemporaryDir dir;
    std::unique_ptr<BaseDatosPrueba> bd;
    std::unique_ptr<DatosAgenciasPrueba> datos;
    // Datasets for extra screens; TearDown destroys them after the screens built on them.
    std::vector<std::unique_ptr<DatosAgenciasPrueba>> otros;
    std::vector<std::unique_ptr<TFormMantenimientoAgenciasPrueba>> pantallas;
};

// A search narrows the list and survives a visit to the record tab, and Inicial restores the full
// list and its exact SQL.
TEST_F(MantenimientoFiltrosPrueba, BuscarEstrechaLaListaEInicialLaDevuelve)
{
    TFormMantenimientoAgenciasPrueba &p = mostrar(*datos);
    ASSERT_EQ(codigos(p), L("MRW NAC SEU"));
    // Kept to show that Inicial restores exactly this SQL.
    const QStringList sqlInicial = datos->IBQAgencias.SQL;

    // "  &Buscar" on MRW's town: the dialog starts on that column with "Lugo"; two values of
    // the column are alternatives.
    irACelda(p, QStringLiteral("MRW"), 2);
    QString inicial;
    // The dialog is modal and blocks inside click() below; this zero timer runs once the dialog's
    // event loop starts and drives it. Adding "Mad*" and "Sevilla" as alternatives leaves only row
    // 101, in Madrid.
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<TFormDialogoFiltrarRMA *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        inicial = d->EditTexto->text();
        d->EditTexto->setText(QStringLiteral("Mad*"));
        d->BotonAnadir->click();
        d->EditTexto->setText(QStringLiteral("Sevilla"));
        d->BotonAnadir->click();
        d->BotonAplicar->click();
    });
    p.botonLista(TextosMantenimiento::Buscar)->click();
    EXPECT_EQ(inicial, QStringLiteral("Lugo"));
    EXPECT_EQ(codigos(p), L("SEU"));
    // The list names its table "A": the condition does too.
    EXPECT_TRUE(datos->IBQAgencias.SQL.join(QLatin1Char(' ')).contains(QStringLiteral("(A.LOCALIDAD LIKE"), Qt::CaseInsensitive));
    // A search is not a saved filter, so the box stays empty.
    EXPECT_TRUE(p.comboFiltros()->currentText().isEmpty());

    // The record tab and back keep the search.
    p.PageControl()->setCurrentIndex(1);
    p.PageControl()->setCurrentIndex(0);
    EXPECT_EQ(codigos(p), L("SEU"));

    p.botonLista(TextosMantenimiento::Inicial)->click();
    EXPECT_EQ(codigos(p), L("MRW NAC SEU"));
    EXPECT_EQ(datos->IBQAgencias.SQL, sqlInicial);
    // After Inicial no filter is left in force.
    EXPECT_EQ(EstadoFiltrosCompartido::global().IdFiltroActivo, 0);
}

// A saved filter appears in the box of its own list, applies its rows, columns and order when
// chosen and stays in force across the record tab, while a list with another name ignores it.
TEST_F(MantenimientoFiltrosPrueba, FiltroGuardadoSeEligeEnLaCajaYSoloLoVeSuLista)
{
    // Saved for the list named IBQAgencias: Lugo rows only, name then code as columns, sorted by
    // name.
    FiltroGuardado g;
    g.nombre = QStringLiteral("De Lugo");
    g.nombreQuery = QStringLiteral("IBQAgencias");
    g.clausulaWhere = {QStringLiteral(" AND ( (A.LOCALIDAD like \"Lugo\" ) ) ")};
    g.camposSeleccionados = {QStringLiteral("Localidad (Lugo) ")};
    g.columnas = {QStringLiteral("NOMBRE\t32\tNombre"), QStringLiteral("CODIGO\t8\tCódigo")};
    g.camposOrdenacion = {QStringLiteral("NOMBRE")};
    // Committed while keeping the transaction open, so the screen built next can find the filter.
    const int id = FiltrosBusquedas(bd->transaccion()).insertar(g, 0);
    bd->transaccion().commitRetaining();

    TFormMantenimientoAgenciasPrueba &p = mostrar(*datos);
    QComboBox *caja = p.comboFiltros();
    ASSERT_EQ(caja->count(), 1);
    EXPECT_EQ(caja->itemText(0), QStringLiteral("De Lugo"));
    // Offered in the box but not yet applied: all three rows still show.
    EXPECT_EQ(codigos(p).size(), 3);

    caja->setCurrentIndex(0);
    // setCurrentIndex alone does not emit activated, so the signal is emitted by hand, as a user's
    // choice would emit it.
    Q_EMIT caja->activated(0);
    EXPECT_EQ(codigos(p), L("MRW NAC")); // by name, as the filter sorts
    EXPECT_EQ(titulos(p), L("Nombre Código"));
    EXPECT_EQ(caja->currentText(), QStringLiteral("De Lugo"));
    EXPECT_EQ(p.etiquetaOrden()->text(), QStringLiteral("Nombre Ascendente"));
    EXPECT_EQ(TFormMantenimientoRMA::Compartido().IdFiltroActivo, id);

    // Optional capture, written only when RMA_DIR_CAPTURAS is set.
    const QString capturas = qEnvironmentVariable("RMA_DIR_CAPTURAS");
    if (!capturas.isEmpty()) {
        QDir().mkpath(capturas);
        p.grab().save(QDir(capturas).filePath(QStringLiteral("lista_filtrada.png")));
    }

    // In force across the record tab.
    p.PageControl()->setCurrentIndex(1);
    p.PageControl()->setCurrentIndex(0);
    EXPECT_EQ(codigos(p), L("MRW NAC"));

    // Another list offers nothing, and a filter in force of this list narrows neither its rows
    // nor its columns.
    otros.push_back(std::make_unique<DatosAgenciasPrueba>(bd->transaccion(), kGrupo));
    // Saved filters are matched by the list's name, so this renamed list gets none.
    otros.back()->IBQAgencias.setObjectName(QStringLiteral("IBQAgenciasOtras"));
    otros.back()->IBDSETAgencias.abrir();
    TFormMantenimientoAgenciasPrueba &o = mostrar(*otros.back());
    EXPECT_EQ(o.comboFiltros()->count(), 0);
    // The id of the filter saved for the other list is put in force before IrALista.
    TFormMantenimientoRMA::Compartido().IdFiltroActivo = id;
    o.IrALista();
    EXPECT_EQ(codigos(o).size(), 3);
    // Seven columns is the full design, against the two of the filter.
    EXPECT_EQ(titulos(o).size(), 7);
}

// A search built with "  &Buscar" while a saved filter is in force (chosen in the box, or the
// list's default) is still the list after a visit to the record tab: the user keeps what he
// built, and the box keeps saying no filter.
TEST_F(MantenimientoFiltrosPrueba, LaBusquedaSobreviveALaFichaConUnFiltroGuardadoEnVigor)
{
    // Name of the pass for the trace, and whether the filter is saved as the list's default
    // instead of being chosen in the box.
    struct Caso
    {
        const char *nombre;
        bool defecto;
    };
    // Runs once with the filter chosen in the box and once with it saved as the default.
    for (const Caso c : {Caso{"ElegidoEnLaCaja", false}, Caso{"PorDefecto", true}}) {
        SCOPED_TRACE(c.nombre);
        // Each pass starts with no saved filters, no screens and no shared state, because the loop
        // reuses one fixture.
        bd->ejecutar({QStringLiteral("DELETE FROM FILTROSBUSQUEDAS")});
        pantallas.clear();
        EstadoFiltrosCompartido::global() = {};
        FiltroGuardado g;
        g.nombre = QStringLiteral("De Lugo");
        g.nombreQuery = QStringLiteral("IBQAgencias");
        g.clausulaWhere = {QStringLiteral(" AND ( (A.LOCALIDAD like 'Lugo' ) ) ")};
        g.camposSeleccionados = {QStringLiteral("Localidad (Lugo) ")};
        g.defecto = c.defecto;
        const int id = FiltrosBusquedas(bd->transaccion()).insertar(g, 0);
        bd->transaccion().commitRetaining();

        // The same dataset is reused in the second pass; the screen of the first pass was cleared
        // just above.
        TFormMantenimientoAgenciasPrueba &p = mostrar(*datos);
        if (c.defecto) {
            // This screen's list is opened by its creator: the default comes with the next
            // opening.
            p.PageControl()->setCurrentIndex(1);
            p.PageControl()->setCurrentIndex(0);
        } else {
            p.comboFiltros()->setCurrentIndex(0);
            Q_EMIT p.comboFiltros()->activated(0);
        }
        ASSERT_EQ(codigos(p), L("MRW NAC"));
        ASSERT_EQ(TFormMantenimientoRMA::Compartido().IdFiltroActivo, id);

        // Selects the town field, types Madrid and applies, which narrows the list to row 101.
        QTimer::singleShot(0, [] {
            auto *d = qobject_cast<TFormDialogoFiltrarRMA *>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            d->seleccionarCampo(d->estado().indiceCampo(QStringLiteral("LOCALIDAD")));
            d->EditTexto->setText(QStringLiteral("Madrid"));
            d->BotonAnadir->click();
            d->BotonAplicar->click();
        });
        p.botonLista(TextosMantenimiento::Buscar)->click();
        ASSERT_EQ(codigos(p), L("SEU"));
        EXPECT_TRUE(p.comboFiltros()->currentText().isEmpty());

        // Two round trips, so a search kept only once would still fail.
        for (int vez = 1; vez <= 2; ++vez) {
            SCOPED_TRACE(vez);
            p.PageControl()->setCurrentIndex(1);
            p.PageControl()->setCurrentIndex(0);
            EXPECT_EQ(codigos(p), L("SEU"));
            EXPECT_TRUE(p.comboFiltros()->currentText().isEmpty());
        }
        // The readable conditions hold only the search's condition, not the saved filter's.
        EXPECT_EQ(MantenimientoFiltros::control(p)->filtro().LegiblesActuales,
                  QStringList{QStringLiteral("Localidad (Madrid) ")});

        // "  &Inicial" ends the search: every carrier.
        p.botonLista(TextosMantenimiento::Inicial)->click();
        EXPECT_EQ(codigos(p), L("MRW NAC SEU"));
    }
    // Neither pass raised an error or a question.
    EXPECT_TRUE(mensajes.dialogos.empty());
}

// A title click sorts by its column after asking the direction. The Asc and Desc buttons sort by
// the current column without asking, and the current record stays the same through each sort.
TEST_F(MantenimientoFiltrosPrueba, OrdenarPorTituloYPorLaColumnaActual)
{
    TFormMantenimientoAgenciasPrueba &p = mostrar(*datos);
    EXPECT_EQ(p.etiquetaOrden()->text(), QStringLiteral("Código Ascendente"));
    // Row 103 is made current so the test can see the cursor stay on it after sorting.
    irACelda(p, QStringLiteral("NAC"), 0);

    // A title click asks the direction: "Descendente".
    mensajes.responder(false);
    Q_EMIT p.bvDBGridLista()->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(mensajes.ultimo().titulo, QStringLiteral("Ordenación de los datos"));
    EXPECT_TRUE(mensajes.ultimo().texto.contains(QStringLiteral("por el campo: Nombre?")));
    // Names descending put 101 first, then 103, then 102.
    EXPECT_EQ(codigos(p), L("SEU NAC MRW"));
    EXPECT_EQ(p.etiquetaOrden()->text(), QStringLiteral("Nombre Descendente"));
    EXPECT_EQ(p.idLista().toInt(), 103); // still on the same carrier
    // Dialogs counted so far, to show that the Asc and Desc buttons ask nothing.
    const int preguntas = static_cast<int>(mensajes.dialogos.size());

    // Asc./Desc. by the current column, without a question.
    irACelda(p, QStringLiteral("SEU"), 2);
    p.botonLista(TextosMantenimiento::Asc)->click();
    // Town ascending puts Lugo before Madrid, so 101 comes last.
    EXPECT_EQ(codigos(p).last(), QStringLiteral("SEU"));
    EXPECT_EQ(p.etiquetaOrden()->text(), QStringLiteral("Localidad Ascendente"));
    p.botonLista(TextosMantenimiento::Desc)->click();
    EXPECT_EQ(codigos(p).first(), QStringLiteral("SEU"));
    EXPECT_EQ(p.etiquetaOrden()->text(), QStringLiteral("Localidad Descendente"));
    // The list's SQL ends with the order clause on the aliased column.
    EXPECT_EQ(datos->IBQAgencias.SQL.last(), QStringLiteral("ORDER BY A.LOCALIDAD DESC;"));
    // The cursor stays on row 101, the current row before the sorts.
    EXPECT_EQ(p.idLista().toInt(), 101);
    EXPECT_EQ(static_cast<int>(mensajes.dialogos.size()), preguntas);
}

// Columns chosen in the dialog are saved under the list's section when the screen closes, come
// back in a new screen, and are reset by Inicial.
TEST_F(MantenimientoFiltrosPrueba, ColumnasElegidasVuelvenAlReabrirLaPantalla)
{
    {
        TFormMantenimientoAgenciasPrueba &p = mostrar(*datos);
        ASSERT_EQ(titulos(p).size(), 7);
        // Moves every column back to the left list, then picks the town (row 2) and the code (row
        // 0); removing row 2 leaves row 0 where it was.
        QTimer::singleShot(0, [] {
            auto *d = qobject_cast<TFormSeleccionColumnas *>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            d->Selector->BotonTodasIzquierda->click();
            d->Selector->ListaIzquierda->setCurrentRow(2); // Localidad
            d->Selector->BotonDerecha->click();
            d->Selector->ListaIzquierda->setCurrentRow(0); // Código
            d->Selector->BotonDerecha->click();
            d->BotonAceptar->click();
        });
        p.botonLista(TextosMantenimiento::Colum)->click();
        EXPECT_EQ(titulos(p), L("Localidad Código"));
        // Closing saves the layout; the screens are dropped so the next one is built fresh.
        p.CerrarFormulario();
        pantallas.clear();
    }

    // One layout, in one format, under the screen's section (this test screen has no class
    // name of its own: its list's name): the grid keeps none of its own.
    const FicheroIni ini = FicheroIni::leer(rejillas());
    const QString seccion = QStringLiteral("IBQAgencias");
    // The section records 7 design columns and 2 chosen ones, in four keys in all.
    EXPECT_EQ(ini.valor(seccion, QStringLiteral("ColumnasIniciales")), QStringLiteral("7"));
    EXPECT_EQ(ini.valor(seccion, QStringLiteral("Columnas")), QStringLiteral("2"));
    EXPECT_EQ(ini.claves(seccion).size(), 4);
    EXPECT_FALSE(ini.tieneSeccion(QStringLiteral("TFormMantenimientoRMA.bvDBGridLista")));

    TFormMantenimientoAgenciasPrueba &q = mostrar(*datos);
    EXPECT_EQ(titulos(q), L("Localidad Código"));
    // Filtering still offers every column of the design.
    EXPECT_EQ(MantenimientoFiltros::control(q)->filtro().camposDisponibles().size(), 7);

    // Inicial brings back all seven columns and writes 0 chosen columns to the file.
    q.botonLista(TextosMantenimiento::Inicial)->click();
    EXPECT_EQ(titulos(q).size(), 7);
    EXPECT_EQ(FicheroIni::leer(rejillas()).valor(seccion, QStringLiteral("Columnas")),
              QStringLiteral("0"));
}

} // namespace
