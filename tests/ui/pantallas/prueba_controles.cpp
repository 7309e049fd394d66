/*
 * Checks the data-bound controls against an in-memory table of two rows: focus movement by key,
 * decimal entry, label marking, the image commands, binding in both directions, the button glyph
 * and the enabled state. Most tests put controls into a Ventana, bind them to Tabla's rx by field
 * name and show the window active. They then drive keys, clicks and commands through QTest and the
 * controls' own calls, and check focus, control text and field values. The fixtures hold a
 * MensajesGuion, whose constructor installs it as the message service for the whole test.
 */
#include "MensajesGuion.h"
#include "data/TbvRxMemoryData.h"
#include "ui/TbvAlmacenRejillas.h"
#include "ui/TbvBoton.h"
#include "ui/TbvDBCheckBox.h"
#include "ui/TbvDBComboBox.h"
#include "ui/TbvDBDateTimePicker.h"
#include "ui/TbvDBEdit.h"
#include "ui/TbvDBGrid.h"
#include "ui/TbvDBImage.h"
#include "ui/TbvDBLookupCombo.h"
#include "ui/TbvDBRadioGroup.h"

#include <QApplication>
#include <QBuffer>
#include <QCalendarWidget>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace rma;
using namespace rma::pruebas;

namespace {

// Field names shared by Tabla and the tests, since every control is bound to a field by its name.
const QString kNombre = QStringLiteral("NOMBRE");
const QString kPrecio = QStringLiteral("PRECIO");
const QString kFecha = QStringLiteral("FECHA");
const QString kActivo = QStringLiteral("ACTIVO");
const QString kTipo = QStringLiteral("TIPO");
const QString kImagen = QStringLiteral("IMAGEN");
const QString kAgencia = QStringLiteral("AGENCIA");

// A small table of every kind of field the controls bind to, with two rows.
class Tabla
{
public:
    // Fields must be declared before abrir(). Row 1 is 1 / "uno" / 1.5 / 2026-03-02 / active 1 /
    // type A / agency 10, and row 2 is 2 / "dos" / 2.0 / no date / 0 / L / 20. primero() leaves
    // row 1 current, which the first checks of the binding test expect.
    Tabla()
    {
        rx.anadirCampo(QStringLiteral("ID"), TipoDato::Entero32);
        rx.anadirCampo(kNombre, TipoDato::Texto, 30);
        rx.anadirCampo(kPrecio, TipoDato::Flotante);
        rx.anadirCampo(kFecha, TipoDato::FechaHora);
        rx.anadirCampo(kActivo, TipoDato::Entero16);
        rx.anadirCampo(kTipo, TipoDato::Texto, 1);
        // anadir never writes IMAGEN, so both rows start with a null image; the image test stores
        // one itself.
        rx.anadirCampo(kImagen, TipoDato::BlobBinario);
        rx.anadirCampo(kAgencia, TipoDato::Entero32);
        rx.abrir();
        anadir(1, QStringLiteral("uno"), 1.5, QDateTime(QDate(2026, 3, 2), QTime(0, 0)), 1,
               QStringLiteral("A"), 10);
        // An invalid QDateTime makes anadir skip FECHA, so row 2 keeps a null date and the picker
        // shows empty.
        anadir(2, QStringLiteral("dos"), 2.0, QDateTime(), 0, QStringLiteral("L"), 20);
        rx.primero();
    }
    // Appends one row, sets the fields it is given and posts it, leaving that row current.
    void anadir(int id, const QString &nombre, double precio, const QDateTime &fecha, int activo,
                const QString &tipo, int agencia)
    {
        rx.anadir();
        rx.campo(QStringLiteral("ID")).fijarValor(id);
        rx.campo(kNombre).fijarValor(nombre);
        rx.campo(kPrecio).fijarValor(precio);
        // Only a valid date is written; otherwise the field stays null.
        if (fecha.isValid()) rx.campo(kFecha).fijarValor(fecha);
        rx.campo(kActivo).fijarValor(activo);
        rx.campo(kTipo).fijarValor(tipo);
        rx.campo(kAgencia).fijarValor(agencia);
        rx.grabar();
    }
    TbvRxMemoryData rx;
};

// A window with the controls, shown and active so focus and keys behave as on a desktop.
struct Ventana
{
    QWidget w;
    // The layout is given &w, so the widgets added through poner end up as children of w and go
    // with it.
    QVBoxLayout *capa = new QVBoxLayout(&w);
    // Returns the control with its own type so callers keep its methods. Widgets join the window
    // in call order, which the focus tests read as "before" and "after".
    template <typename T> T *poner(T *control)
    {
        capa->addWidget(control);
        return control;
    }
    void mostrar()
    {
        w.show();
        QApplication::setActiveWindow(&w);
        // Focus and key events only behave as on a desktop once the window is active, so this
        // waits for that.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
};

// Members are built in order: the scripted message service is installed before the table exists
// and removed after it goes.
class Controles : public ::testing::Test
{
protected:
    MensajesGuion mensajes;
    Tabla tabla;
};

// --------------------------------------------------------------------------- keyboard movement

struct CasoTecla
{
    // Becomes the test's name suffix through the naming lambda of INSTANTIATE_TEST_SUITE_P.
    const char *nombre;
    // Builds the control under test between two plain edits and binds it.
    std::function<QWidget *(Ventana &, Tabla &)> crear;
    // Clicked once on the widget that holds focus.
    Qt::Key tecla;
    int esperado; // -1 the edit before, 0 the control itself, 1 the edit after
};

class TeclasControles : public ::testing::TestWithParam<CasoTecla>
{
protected:
    MensajesGuion mensajes;
    Tabla tabla;
};

// Puts the control between two plain edits and focuses it. It then presses the case's key and
// checks two things: where focus went, and that the control still reported the key once through
// its teclaPulsada signal.
TEST_P(TeclasControles, MuevenElFocoComoDiceSuTabla)
{
    const CasoTecla &caso = GetParam();
    Ventana v;
    auto *antes = v.poner(new TbvDBEdit);
    QWidget *control = caso.crear(v, tabla);
    auto *despues = v.poner(new TbvDBEdit);
    v.mostrar();
    // The screen's own handler still hears the key.
    QList<int> oidas;
    // Each control type has its own teclaPulsada signal, so only the branch whose qobject_cast
    // matches connects. A type with no branch here records no key and fails the last check.
    if (auto *e = qobject_cast<TbvDBEdit *>(control))
        QObject::connect(e, &TbvDBEdit::teclaPulsada,
                         [&](QKeyEvent *k) { oidas.append(k->key()); });
    if (auto *e = qobject_cast<TbvDBCheckBox *>(control))
        QObject::connect(e, &TbvDBCheckBox::teclaPulsada,
                         [&](QKeyEvent *k) { oidas.append(k->key()); });
    if (auto *e = qobject_cast<TbvDBComboBox *>(control))
        QObject::connect(e, &TbvDBComboBox::teclaPulsada,
                         [&](QKeyEvent *k) { oidas.append(k->key()); });
    if (auto *e = qobject_cast<TbvDBDateTimePicker *>(control))
        QObject::connect(e, &TbvDBDateTimePicker::teclaPulsada,
                         [&](QKeyEvent *k) { oidas.append(k->key()); });
    if (auto *e = qobject_cast<TbvDBImage *>(control))
        QObject::connect(e, &TbvDBImage::teclaPulsada,
                         [&](QKeyEvent *k) { oidas.append(k->key()); });
    // For a radio group, focus goes to its first button. A case expecting 0 then means focus stays
    // on that button.
    QWidget *foco = control;
    if (auto *g = qobject_cast<TbvDBRadioGroup *>(control)) {
        foco = g->boton(0);
        QObject::connect(g, &TbvDBRadioGroup::teclaPulsada,
                         [&](QKeyEvent *k) { oidas.append(k->key()); });
    }
    foco->setFocus();
    ASSERT_TRUE(foco->hasFocus());
    // The key goes to whatever widget really holds focus, not necessarily to control.
    QTest::keyClick(QApplication::focusWidget(), caso.tecla);
    // Example: esperado 1 picks despues, -1 picks antes, and 0 picks foco (the first radio button
    // for a group).
    QWidget *esperado = caso.esperado < 0   ? static_cast<QWidget *>(antes)
                        : caso.esperado > 0 ? static_cast<QWidget *>(despues)
                                            : foco;
    EXPECT_EQ(QApplication::focusWidget(), esperado)
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                        : "nadie");
    // Exactly one key is heard and it is the pressed one, whether or not focus moved.
    EXPECT_EQ(oidas, QList<int>{caso.tecla});
}

// Makes a crear function for controls bound by enlazar(rx, field). campo is captured by value
// because the lambda is called long after con returns.
template <typename T> std::function<QWidget *(Ventana &, Tabla &)> con(const QString &campo)
{
    return [campo](Ventana &v, Tabla &t) {
        auto *c = v.poner(new T);
        c->enlazar(&t.rx, campo);
        return c;
    };
}

// The combo shows captions but stores codes: "A" is shown as "Avería", "L" as "Localización".
QWidget *comboTipos(Ventana &v, Tabla &t)
{
    auto *c = v.poner(new TbvDBComboBox);
    c->setElementos({QStringLiteral("Avería"), QStringLiteral("Localización")},
                    {QStringLiteral("A"), QStringLiteral("L")});
    c->enlazar(&t.rx, kTipo);
    return c;
}

// Items and values pair up by index, so "A" is button 0 and "L" is button 1.
QWidget *radioTipos(Ventana &v, Tabla &t)
{
    auto *g = v.poner(new TbvDBRadioGroup(QStringLiteral("Tipo")));
    g->setItems({QStringLiteral("Avería"), QStringLiteral("Localización")});
    g->setValues({QStringLiteral("A"), QStringLiteral("L")});
    g->enlazar(&t.rx, kTipo);
    return g;
}

// Besides moving, some keys must leave focus in place: Up on the check box and Down on the combo
// expect 0.
INSTANTIATE_TEST_SUITE_P(
    Tabla, TeclasControles,
    ::testing::Values(CasoTecla{"EditIntro", con<TbvDBEdit>(kNombre), Qt::Key_Return, 1},
                      CasoTecla{"EditAbajo", con<TbvDBEdit>(kNombre), Qt::Key_Down, 1},
                      CasoTecla{"EditArriba", con<TbvDBEdit>(kNombre), Qt::Key_Up, -1},
                      CasoTecla{"FechaIntro", con<TbvDBDateTimePicker>(kFecha), Qt::Key_Enter, 1},
                      CasoTecla{"FechaArriba", con<TbvDBDateTimePicker>(kFecha), Qt::Key_Up, -1},
                      CasoTecla{"CasillaIntro", con<TbvDBCheckBox>(kActivo), Qt::Key_Return, 1},
                      CasoTecla{"CasillaAbajo", con<TbvDBCheckBox>(kActivo), Qt::Key_Down, 1},
                      CasoTecla{"CasillaArribaSeTraga", con<TbvDBCheckBox>(kActivo), Qt::Key_Up, 0},
                      CasoTecla{"ComboIntro", comboTipos, Qt::Key_Return, 1},
                      CasoTecla{"ComboAbajoEsSuyo", comboTipos, Qt::Key_Down, 0},
                      CasoTecla{"RadioIntroSaleDelGrupo", radioTipos, Qt::Key_Return, 1},
                      CasoTecla{"ImagenAbajo", con<TbvDBImage>(kImagen), Qt::Key_Down, 1},
                      CasoTecla{"ImagenArriba", con<TbvDBImage>(kImagen), Qt::Key_Up, -1}),
    [](const ::testing::TestParamInfo<CasoTecla> &i) { return std::string(i.param.nombre); });

// Return on the last edit wraps focus to the first, and a filter installed on the edit still sees
// the key.
TEST_F(Controles, IntroEnElUltimoVuelveAlPrimeroYLaPantallaLoOye)
{
    Ventana v;
    auto *primero = v.poner(new TbvDBEdit);
    v.poner(new TbvDBEdit);
    auto *ultimo = v.poner(new TbvDBEdit);
    ultimo->enlazar(&tabla.rx, kNombre);
    // The screen listens the way a form does: a filter on the control.
    struct Oyente : QObject
    {
        int intros = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::KeyPress &&
                static_cast<QKeyEvent *>(e)->key() == Qt::Key_Return)
                ++intros;
            // Returning false lets the key go on to the edit. The filter counts it and the edit
            // still moves focus.
            return false;
        }
    } oyente;
    ultimo->installEventFilter(&oyente);
    v.mostrar();
    ultimo->setFocus();
    QTest::keyClick(ultimo, Qt::Key_Return);
    // Focus wrapped from the last of the three edits to the first.
    EXPECT_TRUE(primero->hasFocus());
    EXPECT_EQ(oyente.intros, 1);

    // With EnterToTab off the edit keeps the focus.
    ultimo->setEnterToTab(false);
    ultimo->setFocus();
    QTest::keyClick(ultimo, Qt::Key_Return);
    EXPECT_TRUE(ultimo->hasFocus());
}

// --------------------------------------------------------------------------- decimals

TEST_F(Controles, UnSoloSeparadorDecimalEnCamposDecimales)
{
    // In a decimal field a typed '.' is shown as ',' and a second separator is refused. A text
    // field takes both characters as typed.
    Ventana v;
    auto *precio = v.poner(new TbvDBEdit);
    precio->enlazar(&tabla.rx, kPrecio);
    auto *nombre = v.poner(new TbvDBEdit);
    nombre->enlazar(&tabla.rx, kNombre);
    v.mostrar();

    precio->setFocus();
    precio->clear();
    // Trace: "12,5" is taken, then the final '.' would be a second separator and is dropped.
    QTest::keyClicks(precio, QStringLiteral("12,5."));
    EXPECT_EQ(precio->text(), QStringLiteral("12,5"));
    precio->clear();
    QTest::keyClicks(precio, QStringLiteral("7.25"));
    EXPECT_EQ(precio->text(), QStringLiteral("7,25"));
    // Replacing a selection that holds the separator lets a new one in.
    precio->selectAll();
    // selectAll puts the existing ',' in the selection, so the typed '.' is let in as ','. The
    // result is ",5", which is stored as 0.5.
    QTest::keyClicks(precio, QStringLiteral(".5"));
    EXPECT_EQ(precio->text(), QStringLiteral(",5"));
    QTest::keyClick(precio, Qt::Key_Return); // leaves the edit: the value is written
    EXPECT_DOUBLE_EQ(tabla.rx.campo(kPrecio).comoDouble(), 0.5);

    // A text field keeps what was typed.
    nombre->setFocus();
    nombre->clear();
    // NOMBRE is text, so neither separator is converted or refused.
    QTest::keyClicks(nombre, QStringLiteral("a.b,c."));
    EXPECT_EQ(nombre->text(), QStringLiteral("a.b,c."));
}

// --------------------------------------------------------------------------- labels

TEST_F(Controles, EtiquetasMarcadasSoloMientrasTienenElFoco)
{
    Ventana v;
    auto *etiqueta = v.poner(new QLabel(QStringLiteral("&Nombre")));
    auto *segunda = v.poner(new QLabel(QStringLiteral("Descripción")));
    // segunda gets its own colour so the test can check it is restored to darkGreen, not to a
    // default.
    QPalette propia = segunda->palette();
    propia.setColor(QPalette::WindowText, QColor(Qt::darkGreen));
    segunda->setPalette(propia);
    auto *marcado = v.poner(new TbvDBEdit);
    auto *sinMarca = v.poner(new TbvDBEdit);
    etiqueta->setBuddy(marcado);
    marcado->setEtiqueta1(etiqueta);
    marcado->setEtiqueta2(segunda);
    // Both edits name the same first label, but only the edit with marking on changes it when it
    // gets focus.
    marcado->setEtiqueta(true);
    sinMarca->setEtiqueta1(etiqueta);
    sinMarca->setEtiqueta(false);
    const QColor colorNormal = etiqueta->palette().color(QPalette::WindowText);
    v.mostrar();

    sinMarca->setFocus();
    EXPECT_EQ(etiqueta->palette().color(QPalette::WindowText), colorNormal);
    EXPECT_FALSE(etiqueta->font().bold());

    marcado->setFocus();
    // While marcado has focus, the first label turns red and bold and the second turns red.
    EXPECT_EQ(etiqueta->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_TRUE(etiqueta->font().bold());
    EXPECT_EQ(segunda->palette().color(QPalette::WindowText), QColor(Qt::red));

    sinMarca->setFocus();
    EXPECT_EQ(etiqueta->palette().color(QPalette::WindowText), colorNormal);
    EXPECT_FALSE(etiqueta->font().bold());
    EXPECT_EQ(segunda->palette().color(QPalette::WindowText), QColor(Qt::darkGreen));

    // Labels removed from the form are forgotten; with none left the marking switches off.
    delete etiqueta;
    EXPECT_EQ(marcado->Etiqueta1(), nullptr);
    EXPECT_TRUE(marcado->Etiqueta());
    delete segunda;
    EXPECT_FALSE(marcado->Etiqueta());
    marcado->setFocus(); // nothing left to mark, nothing breaks
}

// --------------------------------------------------------------------------- image

QByteArray png(QColor color)
{
    // An 8x6 PNG of one colour. It serves both as field content and as the exact bytes expected
    // after inserting from a file.
    QImage img(8, 6, QImage::Format_RGB32);
    img.fill(color);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return b;
}

TEST_F(Controles, ImagenSusOrdenesEditanElRegistroYSeGrabanAlConfirmar)
{
    // The image is posted before binding, so the control loads a non-empty image as soon as it is
    // bound.
    tabla.rx.editar();
    tabla.rx.campo(kImagen).fijarValor(png(Qt::red));
    tabla.rx.grabar();
    TbvDBImage imagen;
    imagen.enlazar(&tabla.rx, kImagen);
    ASSERT_FALSE(imagen.vacia());
    // Collects the context menu captions, with "-" for each separator.
    const QStringList textos = [&] {
        QStringList t;
        for (QAction *a : imagen.menu()->actions())
            t.append(a->isSeparator() ? QStringLiteral("-") : a->text());
        return t;
    }();
    EXPECT_EQ(textos,
              (QStringList{QStringLiteral("Insertar Imagen"), QStringLiteral("Borrar Imagen"),
                           QStringLiteral("-"), QStringLiteral("Cortar Imagen"),
                           QStringLiteral("Copiar Imagen"), QStringLiteral("Pegar Imagen")}));

    // Copying leaves the record alone.
    imagen.CopiarImagen();
    // Copying leaves the data set browsing.
    EXPECT_EQ(tabla.rx.estado(), EstadoConjunto::Navegacion);
    EXPECT_FALSE(QApplication::clipboard()->image().isNull());

    // "Borrar Imagen" on a browsed record: edit mode, empty field, stored by the next post.
    imagen.BorrarImagen();
    EXPECT_EQ(tabla.rx.estado(), EstadoConjunto::Edicion);
    EXPECT_TRUE(tabla.rx.campo(kImagen).esNulo());
    EXPECT_TRUE(imagen.vacia());
    tabla.rx.grabar();
    // Moving away and back re-reads the row, so the check sees what was posted.
    tabla.rx.siguiente();
    tabla.rx.primero();
    EXPECT_TRUE(tabla.rx.campo(kImagen).esNulo());

    // Pasting what was copied.
    imagen.PegarImagen();
    EXPECT_EQ(tabla.rx.estado(), EstadoConjunto::Edicion);
    EXPECT_FALSE(imagen.vacia());
    EXPECT_EQ(imagen.imagen().size(), QSize(8, 6));
    tabla.rx.grabar();

    // Inserting from a file chosen in the dialog.
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("azul.png"));
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(png(Qt::blue));
    }
    QString tituloPedido;
    // Replaces the file dialog with a function that records the title asked for and returns the
    // prepared path. An empty function is installed after the call.
    TbvDBImage::instalarSelectorFichero([&](QWidget *, const QString &titulo) {
        tituloPedido = titulo;
        return ruta;
    });
    imagen.InsertarImagen();
    TbvDBImage::instalarSelectorFichero({});
    EXPECT_EQ(tituloPedido, QStringLiteral("Seleccione una Imagen"));
    // The field holds the file's bytes unchanged, and the control shows the blue image.
    EXPECT_EQ(tabla.rx.campo(kImagen).valor().toByteArray(), png(Qt::blue));
    EXPECT_EQ(imagen.imagen().pixelColor(0, 0), QColor(Qt::blue));
    // Cancelling drops the blue image, so the record holds the pasted red one again; cutting then
    // puts red on the clipboard.
    tabla.rx.cancelar();

    // Cutting: to the clipboard, and out of the record.
    imagen.CortarImagen();
    EXPECT_EQ(tabla.rx.estado(), EstadoConjunto::Edicion);
    EXPECT_TRUE(tabla.rx.campo(kImagen).esNulo());
    EXPECT_EQ(QApplication::clipboard()->image().pixelColor(0, 0), QColor(Qt::red));
}

// --------------------------------------------------------------------------- binding both ways

TEST_F(Controles, CombosRadioFechaYCasillaSiguenAlCampoYLoEscriben)
{
    Ventana v;
    // The builders return QWidget *, so the result is cast back to the type they created.
    auto *combo = static_cast<TbvDBComboBox *>(comboTipos(v, tabla));
    auto *radio = static_cast<TbvDBRadioGroup *>(radioTipos(v, tabla));
    auto *fecha = v.poner(new TbvDBDateTimePicker);
    fecha->enlazar(&tabla.rx, kFecha);
    auto *casilla = v.poner(new TbvDBCheckBox(QStringLiteral("Activo")));
    casilla->enlazar(&tabla.rx, kActivo);
    TbvRxMemoryData agencias;
    agencias.anadirCampo(QStringLiteral("IDAGENCIA"), TipoDato::Entero32);
    agencias.anadirCampo(QStringLiteral("NOMBRE"), TipoDato::Texto, 20);
    agencias.abrir();
    // The agencies list maps 10 to "Rápida" and 20 to "Lenta", matching the AGENCIA values of the
    // two rows.
    for (auto [id, nombre] : {std::pair{10, "Rápida"}, std::pair{20, "Lenta"}}) {
        agencias.anadir();
        agencias.campo(QStringLiteral("IDAGENCIA")).fijarValor(id);
        agencias.campo(QStringLiteral("NOMBRE")).fijarValor(QString::fromUtf8(nombre));
        agencias.grabar();
    }
    auto *busqueda = v.poner(new TbvDBLookupCombo);
    // IDAGENCIA is the key written to AGENCIA, and NOMBRE is the text shown.
    busqueda->setLista(&agencias, QStringLiteral("IDAGENCIA"), {QStringLiteral("NOMBRE")});
    busqueda->enlazar(&tabla.rx, kAgencia);
    v.mostrar();

    // Field to controls.
    EXPECT_EQ(combo->currentText(), QStringLiteral("Avería"));
    EXPECT_EQ(radio->ItemIndex(), 0);
    EXPECT_EQ(fecha->date(), QDate(2026, 3, 2));
    EXPECT_TRUE(casilla->isChecked());
    EXPECT_EQ(busqueda->currentText(), QStringLiteral("Rápida"));
    // On row 2 the controls show "L" as index 1, a null date as an empty picker, 0 as unchecked
    // and agency 20 as "Lenta".
    tabla.rx.siguiente();
    EXPECT_EQ(combo->currentText(), QStringLiteral("Localización"));
    EXPECT_EQ(radio->ItemIndex(), 1);
    EXPECT_TRUE(fecha->vacio()); // no date: an empty picker
    EXPECT_FALSE(casilla->isChecked());
    EXPECT_EQ(busqueda->currentText(), QStringLiteral("Lenta"));

    // Controls to field.
    combo->setCurrentIndex(0);
    EXPECT_EQ(tabla.rx.estado(), EstadoConjunto::Edicion);
    EXPECT_EQ(tabla.rx.campo(kTipo).comoTexto(), QStringLiteral("A"));
    EXPECT_EQ(radio->ItemIndex(), 0); // the radio group follows the field
    radio->boton(1)->click();
    EXPECT_EQ(tabla.rx.campo(kTipo).comoTexto(), QStringLiteral("L"));
    // Index 0 is the first agency row, so AGENCIA becomes 10.
    busqueda->setCurrentIndex(0);
    EXPECT_EQ(tabla.rx.campo(kAgencia).comoEntero(), 10);
    casilla->setChecked(true);
    EXPECT_EQ(tabla.rx.campo(kActivo).valor(), QVariant(1));

    // F3 opens the calendar; choosing a day writes it.
    fecha->setFocus();
    QTest::keyClick(fecha, Qt::Key_F3);
    ASSERT_TRUE(fecha->calendarioAbierto());
    fecha->calendario()->setSelectedDate(QDate(2026, 5, 20));
    // Emitting activated stands in for a click on the day. It closes the calendar and writes the
    // date at midnight.
    Q_EMIT fecha->calendario()->activated(QDate(2026, 5, 20));
    EXPECT_FALSE(fecha->calendarioAbierto());
    EXPECT_EQ(tabla.rx.campo(kFecha).comoFechaHora(), QDateTime(QDate(2026, 5, 20), QTime(0, 0)));
    tabla.rx.grabar();
}

// --------------------------------------------------------------------------- button

TEST(ControlesBoton, ElGlifoColocaElTextoDondeSePide)
{
    QPixmap glifo(16, 16);
    glifo.fill(Qt::red);
    TbvBoton b(QIcon(glifo), QStringLiteral("  &Buscar"));
    b.setPosicionGlifo(TbvBoton::PosicionGlifo::Izquierda);
    const QSize lado = b.sizeHint();
    b.setPosicionGlifo(TbvBoton::PosicionGlifo::Arriba);
    const QSize arriba = b.sizeHint();
    // Beside the text the glyph adds width; above it the glyph adds height.
    EXPECT_GT(lado.width(), arriba.width());
    EXPECT_GT(arriba.height(), lado.height());
    // Each style must paint at its own size hint without producing a null pixmap.
    for (auto estilo :
         {TbvBoton::Estilo::Normal, TbvBoton::Estilo::Encarta, TbvBoton::Estilo::Moderno}) {
        b.setEstilo(estilo);
        b.resize(b.sizeHint());
        EXPECT_FALSE(b.grab().isNull());
    }
}

} // namespace

// A screen may disable a bound control (a quantity fixed by a serial) and showing the row again
// keeps it disabled; what the binding disabled itself for want of its field (a closed table)
// comes back with the field.
TEST(EnlaceControles, SoloDevuelveLoQueElMismoDeshabilito)
{
    Tabla t;
    TbvDBEdit fijado;
    fijado.enlazar(&t.rx, kNombre);
    TbvDBEdit libre;
    libre.enlazar(&t.rx, kNombre);

    // Disabled by the "screen": redisplaying the row does not enable it again.
    fijado.setEnabled(false);
    fijado.enlace()->mostrar();
    EXPECT_FALSE(fijado.isEnabled());

    // Closing the table makes each binding disable its edit. Reopening enables only libre, since
    // fijado had been disabled by the screen, not by its binding.
    t.rx.cerrar();
    for (TbvDBEdit *e : {&fijado, &libre}) e->enlace()->mostrar();
    EXPECT_FALSE(libre.isEnabled());
    t.rx.abrir();
    for (TbvDBEdit *e : {&fijado, &libre}) e->enlace()->mostrar();
    EXPECT_TRUE(libre.isEnabled());
    EXPECT_FALSE(fijado.isEnabled());
}
