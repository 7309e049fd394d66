#include "../EntornoBusqueda.h"

#include "BaseDatosPrueba.h"
#include "MensajesGuion.h"
#include "data/EsquemaSuite.h"
#include "data/Sentencia.h"
#include "data/TbvIBQuery.h"
#include "data/TbvRxMemoryData.h"
#include "herramientas/demo/ConstructorDemo.h"
#include "resolucion/BusquedasConfiguradas.h"
#include "resolucion/pantallas/TFormScanArticulos.h"
#include "resolucion/pantallas/TScanForm.h"
#include "resolucion/pantallas/TbvScan.h"
#include "ui/TbvDBEditLookup.h"
#include "ui/TbvDBLookupComboDialogo.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace rma;
using namespace rma::pruebas;

namespace {

QString plantillaDemo()
{
    return plantillaDemoBusquedas(QStringLiteral("demo_busquedas_pantallas"));
}

// A small form: a lookup edit between two plain edits, shown and active.
class PantallaBusquedas : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!servidorDisponible()) GTEST_SKIP() << "Sin servidor Firebird de pruebas";
        bd = std::make_unique<BaseDatosPrueba>(plantillaDemo());
        forma = std::make_unique<QWidget>();
        auto *capa = new QVBoxLayout(forma.get());
        antes = new QLineEdit(forma.get());
        etiqueta = new QLabel(L("Artículo"), forma.get());
        edit = new TbvDBEditLookup(forma.get());
        edit->setObjectName(L("bvDBEditLookupArticulo"));
        etiqueta->setBuddy(edit);
        despues = new QLineEdit(forma.get());
        capa->addWidget(antes);
        capa->addWidget(etiqueta);
        capa->addWidget(edit);
        capa->addWidget(despues);
        edit->configurar(definicionBusqueda(TipoBusqueda::Articulo), {bd->transaccion(), 1, 1});
        edit->OnConfirmarCambios = [this](TCustomBvDBEditLookup *e) {
            ++confirmaciones;
            leido = e->DataSetResultado()->campo(0).comoTexto();
        };
        forma->show();
        QApplication::setActiveWindow(forma.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(forma.get()));
        edit->setFocus();
        QApplication::processEvents();
    }

    QVariant valor(const char *sql)
    {
        return Sentencia::ejecutarUna(bd->transaccion(), L(sql)).value(0);
    }

    MensajesGuion mensajes;
    std::unique_ptr<BaseDatosPrueba> bd;
    std::unique_ptr<QWidget> forma;
    QLineEdit *antes = nullptr;
    QLabel *etiqueta = nullptr;
    TbvDBEditLookup *edit = nullptr;
    QLineEdit *despues = nullptr;
    int confirmaciones = 0;
    QString leido;
};

} // namespace

// A bar-code reader types the serial number and Enter: the edit shows the unit's article at
// once, the confirmation comes once with the row readable, and the focus moves on.
TEST_F(PantallaBusquedas, LectorDeCodigosEnElCampoArticulo)
{
    const auto fila = Sentencia::ejecutarUna(
        bd->transaccion(), L("SELECT FIRST 1 NS.NUMEROSERIE, A.CODIGO FROM NUMEROSSERIE NS "
                             "JOIN ARTICULOS A ON A.IDARTICULOS = NS.ARTICULO "
                             "ORDER BY NS.IDNUMEROSSERIE DESC"));
    QTest::keyClicks(edit, fila.value(0).toString());
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(confirmaciones, 1);
    EXPECT_EQ(leido, fila.value(1).toString());
    EXPECT_EQ(edit->text(), fila.value(1).toString());
    EXPECT_TRUE(despues->hasFocus());
    // Coming back and leaving again without typing raises nothing more.
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(confirmaciones, 1);
    // With AutoScan, Enter confirms by itself and leaving afterwards does not repeat it.
    edit->setFocus();
    edit->AutoScan = true;
    edit->clear();
    QTest::keyClicks(edit, fila.value(0).toString());
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(confirmaciones, 2);
    EXPECT_TRUE(mensajes.avisos.isEmpty());
}

// Keyboard only: F2 opens the window by code with the typed text, typing moves in the list,
// the arrows choose, Enter accepts and the edit holds the chosen code.
TEST_F(PantallaBusquedas, VentanaConElTecladoSolo)
{
    const QString segundo = valor("SELECT FIRST 1 SKIP 1 CODIGO FROM ARTICULOS "
                                  "WHERE CODIGO STARTING WITH 'MONI' AND DESCATALOGADO = 0 "
                                  "ORDER BY CODIGO")
                                .toString();
    ASSERT_FALSE(segundo.isEmpty());
    QString caption, registros;
    bool f6 = false;
    edit->mostrarVentana = [&](TbvScan &v) {
        v.show();
        QApplication::setActiveWindow(&v);
        QApplication::processEvents();
        caption = v.windowTitle();
        registros = v.LabelRegistros->text();
        f6 = v.BotonF6->isVisible();
        EXPECT_TRUE(v.EditBusqueda->hasFocus());
        QTest::keyClicks(v.EditBusqueda, L("MONI-0")); // incremental search in the list
        QTest::keyClick(v.EditBusqueda, Qt::Key_Down); // to the grid
        QTest::keyClick(v.Rejilla, Qt::Key_Down);
        QTest::keyClick(v.Rejilla, Qt::Key_Return);
        return v.result();
    };
    QTest::keyClicks(edit, L("moni"));
    QTest::keyClick(edit, Qt::Key_F2);
    EXPECT_EQ(caption, L("Artículos Búsqueda por Código de ARTICULOS"));
    const int monitores = valor("SELECT COUNT(*) FROM ARTICULOS WHERE CODIGO STARTING WITH "
                                "'MONI' AND DESCATALOGADO = 0")
                              .toInt();
    EXPECT_EQ(registros, L("Nº Reg: ") + QString::number(monitores));
    EXPECT_TRUE(f6);
    EXPECT_EQ(edit->text(), segundo);
    EXPECT_EQ(confirmaciones, 1);
    EXPECT_EQ(leido, segundo);
}

// A bound edit: a text that matches nothing goes into the field with no event; a chosen row
// puts the record in edit and its code into the field.
TEST_F(PantallaBusquedas, CampoEnlazado)
{
    TbvRxMemoryData datos;
    datos.anadirCampo(L("CODIGOARTICULO"), TipoDato::Texto, 18);
    datos.abrir();
    datos.anadir();
    datos.grabar();
    edit->setDataField(&datos, L("CODIGOARTICULO"));
    datos.editar();
    QTest::keyClicks(edit, L("NADA-123"));
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(confirmaciones, 0);
    EXPECT_EQ(datos.campo(L("CODIGOARTICULO")).comoTexto(), L("NADA-123"));
    datos.grabar();

    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, L("port-00001"));
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(confirmaciones, 1);
    EXPECT_TRUE(datos.enEdicion());
    EXPECT_EQ(datos.campo(L("CODIGOARTICULO")).comoTexto(), L("PORT-00001"));
}

// Autocompletion: typing shows the rest of the first code that begins with the typed part,
// selected, so the next key replaces it.
TEST_F(PantallaBusquedas, Autocompletado)
{
    edit->AutoScan = true;
    QTest::keyClicks(edit, L("mon"));
    const QString primero = valor("SELECT MIN(CODIGO) FROM ARTICULOS WHERE CODIGO STARTING WITH "
                                  "'MON'")
                                .toString();
    EXPECT_EQ(edit->text().toUpper(), primero);
    EXPECT_EQ(edit->selectedText().size(), primero.size() - 3);
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), L("mon"));
}

// The labels of the field are marked red and bold while it has the focus.
TEST_F(PantallaBusquedas, EtiquetasMarcadas)
{
    edit->Etiqueta = true;
    edit->Etiqueta1 = etiqueta;
    antes->setFocus();
    const QColor color = etiqueta->palette().color(QPalette::WindowText);
    edit->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(etiqueta->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_TRUE(etiqueta->font().bold());
    despues->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(etiqueta->palette().color(QPalette::WindowText), color);
    EXPECT_FALSE(etiqueta->font().bold());
}

// The large window over the demo articles, drawn to a file for a look (RMA_CAPTURAS names
// the folder; without it nothing is written).
TEST_F(PantallaBusquedas, CapturaVentanaGrandeArticulos)
{
    const DefinicionBusqueda d = definicionBusqueda(TipoBusqueda::Articulo);
    ParametrosScan p;
    p.Articulos = true;
    p.DataBase = &bd->transaccion();
    p.FormatoCampos = d.FormatoCampos;
    p.TextoSQL = d.SQL;
    p.GrupoEmpresas = 1;
    p.UsarGrupoEmpresas = true;
    p.CaptionVentana = d.Caption_Ventana;
    p.TipoOrdenacion = 2;
    TbvScan v;
    v.Inicializar(p);
    v.show();
    QApplication::processEvents();
    EXPECT_EQ(v.LabelRegistros->text(), L("Nº Reg: ¿?"));
    EXPECT_EQ(v.lista()->activo(), false);
    QTest::keyClicks(v.EditBusqueda, L("or"));
    QTest::keyClick(v.EditBusqueda, Qt::Key_F5);
    QApplication::processEvents();
    EXPECT_TRUE(v.lista()->activo());
    EXPECT_EQ(v.windowTitle(), L("Artículos Scan por Nombre de ARTICULOS"));
    EXPECT_TRUE(v.LabelComodin->isVisible());
    EXPECT_TRUE(v.GrupoOtrasBusquedas->isVisible());
    EXPECT_TRUE(v.CheckDescatalogados->isVisible());
    EXPECT_EQ(v.BotonF6->text(), L("F6   Ver Stocks"));
    const int filas = valor("SELECT COUNT(*) FROM ARTICULOS WHERE UPPER(NOMBRE) LIKE '%OR%' "
                            "AND DESCATALOGADO = 0")
                          .toInt();
    EXPECT_EQ(v.LabelRegistros->text(), L("Nº Reg: ") + QString::number(filas));
    const QString carpeta = qEnvironmentVariable("RMA_CAPTURAS");
    if (!carpeta.isEmpty()) {
        QDir().mkpath(carpeta);
        QApplication::processEvents();
        v.grab().save(carpeta + L("/tbvscan_articulos.png"));
    }
}

// The small window of a fault field, by keys only: F5 opens it with every fault, standing on
// the typed text; F5 in the window filters by a part of the name; with the automatic search
// switched on, a fifth letter typed reloads with the text; Enter takes the fault.
TEST_F(PantallaBusquedas, VentanaPequenaConElTeclado)
{
    edit->configurar(definicionBusqueda(TipoBusqueda::Averia), {bd->transaccion(), 1, 1});
    const int todas = valor("SELECT COUNT(*) FROM AVERIASLOCALIZACIONES WHERE TIPO = 'A'").toInt();
    ASSERT_GT(todas, 2);
    struct Vista
    {
        int filas;
        QString registros;
    };
    QList<Vista> vistas;
    bool otrasVisibles = true, autoscanVisible = false;
    edit->mostrarVentana = [&](TbvScan &v) {
        v.show();
        QApplication::setActiveWindow(&v);
        QApplication::processEvents();
        auto mirar = [&] {
            QApplication::processEvents(); // the count follows the list
            v.lista()->leerTodo();
            vistas.append({v.lista()->recuento(), v.LabelRegistros->text()});
        };
        otrasVisibles = v.GrupoOtrasBusquedas->isVisible();
        autoscanVisible = v.CheckAutoscan->isVisible();
        mirar();
        QTest::keyClick(v.EditBusqueda, Qt::Key_F5);
        mirar();
        // "Desactivar autoscan" ticked and unticked turns the automatic search on.
        QTest::mouseClick(v.CheckAutoscan, Qt::LeftButton);
        QTest::mouseClick(v.CheckAutoscan, Qt::LeftButton);
        v.EditBusqueda->setFocus();
        QTest::keyClick(v.EditBusqueda, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(v.EditBusqueda, L("sobr"));
        mirar();
        QTest::keyClicks(v.EditBusqueda, L("e"));
        mirar();
        QTest::keyClick(v.EditBusqueda, Qt::Key_Return);
        return v.result();
    };
    QTest::keyClicks(edit, L("carga"));
    QTest::keyClick(edit, Qt::Key_F5);
    EXPECT_FALSE(otrasVisibles);
    EXPECT_TRUE(autoscanVisible);
    ASSERT_EQ(vistas.size(), 4);
    const int carga = valor("SELECT COUNT(*) FROM AVERIASLOCALIZACIONES WHERE TIPO = 'A' AND "
                            "NOMBRE LIKE '%carga%'")
                          .toInt();
    const int sobre = valor("SELECT COUNT(*) FROM AVERIASLOCALIZACIONES WHERE TIPO = 'A' AND "
                            "NOMBRE LIKE '%sobre%'")
                          .toInt();
    ASSERT_EQ(sobre, 1);
    const struct
    {
        const char *paso;
        int filas;
    } esperado[] = {{"al abrir", todas}, {"F5", carga}, {"4 letras", carga}, {"5 letras", sobre}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(esperado[i].paso);
        EXPECT_EQ(vistas[i].filas, esperado[i].filas);
        EXPECT_EQ(vistas[i].registros, L("Nº Reg: ") + QString::number(esperado[i].filas));
    }
    EXPECT_EQ(edit->text(), L("CALO"));
    EXPECT_EQ(confirmaciones, 1);
    EXPECT_TRUE(mensajes.avisos.isEmpty()) << mensajes.avisos.join(L("\n")).toStdString();
}

// The other searches of the window: an entry after the second asks its text; F6 hands the
// search text and the current code to the screen.
TEST_F(PantallaBusquedas, OtrasBusquedasYF6)
{
    const DefinicionBusqueda d = definicionBusqueda(TipoBusqueda::Articulo);
    ParametrosScan p;
    p.Articulos = true;
    p.DataBase = &bd->transaccion();
    p.FormatoCampos = d.FormatoCampos;
    p.TextoSQL = d.SQL;
    p.TextoScan = L("PORT");
    TbvScan v;
    v.Inicializar(p);
    QString titulo, etiquetaPedida;
    v.pedirTexto = [&](const QString &t, const QString &e) -> std::optional<QString> {
        titulo = t;
        etiquetaPedida = e;
        return QStringLiteral("840000007");
    };
    QString f6Texto, f6Codigo;
    v.OnBotonF6Click = [&](const QString &t, const QString &c) {
        f6Texto = t;
        f6Codigo = c;
    };
    v.show();
    QApplication::processEvents();
    v.ComboOtrasBusquedas->setCurrentIndex(2);
    Q_EMIT v.ComboOtrasBusquedas->activated(2);
    EXPECT_EQ(titulo, L("Scan por CÓDIGO EAN"));
    EXPECT_EQ(etiquetaPedida, L("Cadena a Buscar"));
    ASSERT_TRUE(v.lista()->activo());
    EXPECT_EQ(v.lista()->campo(L("CODIGO")).comoTexto(), L("PORT-00001"));
    QTest::keyClick(v.EditBusqueda, Qt::Key_F6);
    EXPECT_EQ(f6Texto, L("840000007"));
    EXPECT_EQ(f6Codigo, L("PORT-00001"));
}

// AbrirScanGenerico over the customers (as the preferences' customer field opens it): F4 by
// name with the typed text, Enter returns the chosen row's result column; cancelling returns
// nothing.
TEST_F(PantallaBusquedas, AbrirScanGenericoClientes)
{
    const QStringList columnas{L("CODIGO#18#Código"), L("NOMBRE#35#Nombre"), L("NIF#12#NIF"),
                               L("RAZONSOCIAL#35#Razón Social"), L("TELEFONO1#15#Teléfono")};
    ContextoScan c;
    QString titulo, registros;
    auto r = AbrirScanGenerico(1, bd->transaccion(), columnas, L("IDCLIENTES"), L("Antonio Moreno"),
                               L("CLIENTES"), c, {}, forma.get(), [&](TScanForm &f) {
                                   f.show();
                                   QApplication::processEvents();
                                   registros = f.LabelRegistros->text();
                                   QTest::keyClick(f.EditBusqueda, Qt::Key_Return);
                                   return f.result();
                               });
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->toInt(), 4);
    EXPECT_EQ(registros, L("Nº Reg: 1"));
    r = AbrirScanGenerico(2, bd->transaccion(), columnas, L("IDCLIENTES"), L("C"), L("CLIENTES"), c,
                          {}, forma.get(), [&](TScanForm &f) {
                              f.show();
                              QTest::keyClick(f.BotonCancelar, Qt::Key_Space);
                              return f.result();
                          });
    EXPECT_FALSE(r.has_value());
}

// The serial search window refuses to search by code or name, and the article one by serial.
TEST_F(PantallaBusquedas, ScanArticulosRechazaOtrasColumnas)
{
    TFormScanArticulos f;
    f.transaccion = &bd->transaccion();
    f.FNombreTabla = L("NUMEROSSERIE");
    f.FCampo2Scan = L("NUMEROSERIE");
    f.FCampoResultado = L("IDNUMEROSSERIE");
    f.FTipoOrdenacion = 0;
    f.contexto.TipoEscaneo = 0;
    f.FTextoScan = valor("SELECT FIRST 1 NUMEROSERIE FROM NUMEROSSERIE").toString();
    f.preparar();
    f.show();
    QApplication::processEvents();
    EXPECT_EQ(f.windowTitle(), L("Búsqueda por Nº Serie"));
    Q_EMIT f.ComboOtrasBusquedas->activated(0);
    ASSERT_EQ(mensajes.avisos.size(), 1);
    EXPECT_EQ(mensajes.avisos.first(),
              L("En Búsqueda de Nº Serie no puede seleccionar Búsquedas por Código o Nombre"));
    EXPECT_EQ(f.ComboOtrasBusquedas->currentIndex(), 2);
    QTest::keyClick(f.EditBusqueda, Qt::Key_Return);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_TRUE(f.FValorResultado.isValid());

    TFormScanArticulos g;
    g.transaccion = &bd->transaccion();
    g.FNombreTabla = L("ARTICULOS");
    g.FCampo2Scan = L("CODIGO");
    g.FCampoResultado = L("IDARTICULOS");
    g.preparar();
    Q_EMIT g.ComboOtrasBusquedas->activated(2);
    EXPECT_EQ(mensajes.avisos.last(), L("En Búsqueda de Artículos no puede seleccionar Nº Serie"));
}

// The look-up combo with its dialog: leaving a new record with the field empty opens the
// dialog by itself, sorted and standing on the nearest row; choosing writes the key.
TEST_F(PantallaBusquedas, LookupComboConDialogo)
{
    TbvIBQuery almacenes(&bd->transaccion());
    almacenes.SQL = QStringList{L("SELECT IDALMACENES, CODIGO, NOMBRE FROM ALMACENES")};
    almacenes.abrir();
    TbvRxMemoryData datos;
    datos.anadirCampo(L("ALMACEN"), TipoDato::Entero32);
    datos.abrir();
    auto *combo = new TbvDBLookupComboDialogo(forma.get());
    forma->layout()->addWidget(combo);
    combo->setLookup(&almacenes, L("IDALMACENES"), L("CODIGO"));
    combo->setDataField(&datos, L("ALMACEN"));
    datos.anadir();
    QString primeraFila;
    combo->mostrarDialogo = [&](QDialog &, QLineEdit &texto, QTableView &rejilla) {
        QTest::keyClicks(&texto, L("s"));
        primeraFila = rejilla.currentIndex().siblingAtColumn(1).data().toString();
        return int(QDialog::Accepted);
    };
    combo->setFocus();
    QApplication::processEvents();
    QTest::keyClick(combo, Qt::Key_Return); // leaves: the dialog opens by itself
    EXPECT_EQ(primeraFila, L("SAT"));
    EXPECT_EQ(datos.campo(L("ALMACEN")).comoEntero(), 2);
    EXPECT_FALSE(combo->hasFocus());
}
