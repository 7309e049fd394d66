// The template maintenance screens opened from the main window with the program's own wiring,
// driven with the keyboard and the mouse; the dialogs they open are answered by the test.

#include "../../app/EntornoArranque.h"
#include "../../app/EntornoPermisos.h"

#include "app/InstalacionPermisosPreferencias.h"
#include "app/pantallas/TFormPrincipal.h"
#include "contexto/Preferencias.h"
#include "informes/PlantillaInforme.h"
#include "informes/pantallas/DialogosPlantillas.h"
#include "informes/pantallas/TFormCopiarPlantilla.h"
#include "informes/pantallas/TFormEditarObservaciones.h"
#include "informes/pantallas/TFormMantenimientoFormularios.h"
#include "informes/pantallas/TFormMantenimientoListados.h"
#include "informes/pantallas/TFormNuevaPlantilla.h"
#include "ui/ContenedorVentanas.h"
#include "ui/TbvBoton.h"
#include "ui/TbvDBEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QMenuBar>
#include <QSet>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace rma;
using namespace rma::pruebas;

namespace {

QByteArray definicion(const QString &titulo)
{
    PlantillaInforme p = PlantillaInforme::nueva();
    p.titulo = titulo;
    return p.aBytes();
}

// The main window started on a database with templates of company 3 and of company 4, with
// what the program installs at start-up; every dialog of the template screens goes to the
// test's answer, and the help pages are only noted.
class PantallasPlantillas : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RMA_EXIGIR_BASE_DATOS();
        bd = std::make_unique<BaseDatosPrueba>(plantillaPermisos());
        bd->ejecutar({QStringLiteral("INSERT INTO EMPRESAS (IDEMPRESAS, CODIGO, NOMBRE, GRUPOEMPRESAS, "
                                     "MONEDABASE) VALUES (4, 'E4', 'Sucursal Norte', 2, 5)"),
                      QStringLiteral("DELETE FROM FORMULARIOS"),
                      QStringLiteral("SET GENERATOR GENIDFORMULARIOS TO 100"),
                      QStringLiteral("SET GENERATOR GENIDLISTADOS TO 100")});
        formulario(1, QStringLiteral("Hoja de RMA"), 4700, 3);
        formulario(2, QStringLiteral("Etiqueta RMA"), 4700, 3);
        formulario(3, QStringLiteral("Carta proveedor"), 4500, 3);
        formulario(4, QStringLiteral("Hoja de la otra empresa"), 4700, 4);
        listado(1, QStringLiteral("Historial de cambios"), 4652);
        listado(2, QStringLiteral("RMAs abiertos"), 4650);

        modulos = std::make_unique<ModulosDatos>();
        instalarPermisosPreferencias(*modulos, preferencias);
        ventana = std::make_unique<TFormPrincipal>(
            *modulos, ParametrosArranque(argumentosSuite(*bd, bd->parametros().clave)));
        ASSERT_TRUE(ventana->iniciado());
        DialogosPlantillas::mostrarAyuda = [this](int tema) { temasAyuda.append(tema); };
        DialogosPlantillas::instalarEjecutor([this](QDialog &d) {
            dialogosAbiertos.append(d.objectName());
            if (!responder)
                return int(QDialog::Rejected);
            // Shown and active, so its keyboard shortcuts work as the user's would.
            d.show();
            QApplication::setActiveWindow(&d);
            QApplication::processEvents();
            const int r = responder(d);
            QApplication::setActiveWindow(ventana.get());
            return r;
        });
        ventana->resize(1280, 800);
        ventana->show();
        ventana->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
    }
    void TearDown() override
    {
        DialogosPlantillas::instalarEjecutor({});
        DialogosPlantillas::mostrarAyuda = {};
        if (ventana)
            ventana->CerrarVentanasAbiertas(ModoCierre::SinPreguntar);
        ventana.reset();
        TDatos::leerPreferencias = {};
        TDatos::comprobarFilaPermisos = {};
        TDatos::permisoLectura = {};
        modulos.reset();
        EnlacesInformes::instalados() = {};
    }

    void formulario(int id, const QString &nombre, int tipo, int empresa)
    {
        Sentencia s(bd->transaccion());
        s.preparar(QStringLiteral("INSERT INTO FORMULARIOS (IDFORMULARIOS, NOMBRE, FORMULARIO, TIPOFORMULARIO, "
                                  "EMPRESA) VALUES (:ID, :N, :F, :T, :E)"));
        s.fijar(QStringLiteral("ID"), id);
        s.fijar(QStringLiteral("N"), nombre);
        s.fijar(QStringLiteral("F"), definicion(nombre));
        s.fijar(QStringLiteral("T"), tipo);
        s.fijar(QStringLiteral("E"), empresa);
        s.ejecutar();
        bd->transaccion().commit();
    }
    void listado(int id, const QString &nombre, int tipo)
    {
        Sentencia s(bd->transaccion());
        s.preparar(QStringLiteral("INSERT INTO LISTADOS (IDLISTADOS, NOMBRE, LISTADO, TIPOLISTADO, PRIVADO, "
                                  "GRUPOEMPRESAS) VALUES (:ID, :N, :F, :T, 0, 3)"));
        s.fijar(QStringLiteral("ID"), id);
        s.fijar(QStringLiteral("N"), nombre);
        s.fijar(QStringLiteral("F"), definicion(nombre));
        s.fijar(QStringLiteral("T"), tipo);
        s.ejecutar();
        bd->transaccion().commit();
    }
    int contar(const QString &sql)
    {
        const auto f = Sentencia::ejecutarUna(bd->transaccion(), sql);
        bd->transaccion().commit();
        return f.value(0).toInt();
    }

    template <class T> T *abrir(AccionPrincipal accion, const char *clase)
    {
        ventana->ejecutarAccion(accion);
        QApplication::processEvents();
        return qobject_cast<T *>(ventana->contenedor()->buscar(QString::fromLatin1(clase)));
    }
    static QStringList columna(QTableWidget *t, int c)
    {
        QStringList r;
        for (int i = 0; i < t->rowCount(); ++i)
            r.append(t->item(i, c)->text());
        return r;
    }
    // A button by its mnemonic, typed where the focus is; the button answers once its
    // animated click ends.
    static void pulsarAlt(QWidget *ventana, Qt::Key tecla)
    {
        QWidget *foco = QApplication::focusWidget();
        QTest::keyClick(foco ? foco : ventana, tecla, Qt::AltModifier);
        QTest::qWait(250);
    }
    // The letter after "&" in a caption, upper-cased; a null character when there is none.
    static QChar mnemonico(const QString &texto)
    {
        const int i = static_cast<int>(texto.indexOf(QLatin1Char('&')));
        return i >= 0 && i + 1 < texto.size() ? texto.at(i + 1).toUpper() : QChar();
    }
    static void teclear(QWidget *w, const QString &texto)
    {
        w->setFocus();
        for (const QChar ch : texto)
            QTest::sendKeyEvent(QTest::KeyAction::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }

    InstalacionPrivada instalacion;
    MensajesGuion mensajes;
    std::unique_ptr<BaseDatosPrueba> bd;
    std::unique_ptr<ModulosDatos> modulos;
    Preferencias preferencias;
    std::unique_ptr<TFormPrincipal> ventana;
    QList<int> temasAyuda;
    QStringList dialogosAbiertos;
    std::function<int(QDialog &)> responder;
};

} // namespace

// The forms screen lists the types of each tab and the company's templates of the type; a new
// template copied from another is saved and listed; its texts are the screen's own.
TEST_F(PantallasPlantillas, FormulariosNuevoCopiadoDeOtroYListas)
{
    auto *p = abrir<TFormMantenimientoFormularios>(AccionPrincipal::Formularios, "TFormMantenimientoFormularios");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->windowTitle(), QStringLiteral("Mantenimiento de formularios"));
    EXPECT_EQ(p->etiquetaPanel->text(), QStringLiteral("Editor de Formularios"));
    EXPECT_EQ(p->botonNuevo->toolTip(), QStringLiteral("Nuevo formulario"));
    EXPECT_EQ(p->botonBorrar->toolTip(), QStringLiteral("Elimina el formulario actual"));
    EXPECT_EQ(p->botonAceptar->toolTip(), QStringLiteral("Validar cambios"));
    EXPECT_EQ(p->botonCancelar->toolTip(), QStringLiteral("Cancelar cambios"));
    EXPECT_EQ(p->editNombre->toolTip(), QStringLiteral("Este campo no puede ser nulo,\r\nTeclee un nombre y pulse INTRO"));
    // Its mnemonics work inside the main window: none is a letter of the menu bar (which would
    // take it first), none repeats.
    QSet<QChar> barra;
    for (QAction *a : ventana->menuBar()->actions())
        barra.insert(mnemonico(a->text()));
    QSet<QChar> propias;
    QStringList textos;
    for (QAbstractButton *b : p->findChildren<QAbstractButton *>())
        textos.append(b->text());
    for (QLabel *l : p->findChildren<QLabel *>())
        textos.append(l->text());
    for (const QString &t : textos) {
        const QChar m = mnemonico(t);
        if (m.isNull())
            continue;
        EXPECT_FALSE(barra.contains(m)) << qPrintable(t);
        EXPECT_FALSE(propias.contains(m)) << qPrintable(t);
        propias.insert(m);
    }
    EXPECT_GE(propias.size(), 9);
    ASSERT_EQ(p->pestanas->count(), 2);
    EXPECT_EQ(p->pestanas->tabText(0), QStringLiteral("RMA Proveedores"));
    EXPECT_EQ(p->pestanas->tabText(1), QStringLiteral("RMA Clientes"));

    p->pestanas->setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_EQ(columna(p->rejillaTipos, 0), QStringList{QStringLiteral("4700")});
    EXPECT_EQ(columna(p->rejillaTipos, 2), QStringList{QStringLiteral("2")});
    EXPECT_EQ(p->etiquetaPlantillas->text(), QStringLiteral("Formularios del tipo: RMA CLIENTES"));
    EXPECT_EQ(columna(p->rejillaPlantillas, 0),
              (QStringList{QStringLiteral("Etiqueta RMA"), QStringLiteral("Hoja de RMA")}));

    // " Nuevo": the dialog of the type; a name, then "Copiar desde otro ", the copy dialog
    // offering the company's two, the second one chosen and confirmed.
    QStringList ofrecidas;
    responder = [&](QDialog &d) {
        if (auto *nuevo = qobject_cast<TFormNuevaPlantilla *>(&d)) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Nuevo Formulario"));
            EXPECT_EQ(nuevo->etiquetaTipo->text(), QStringLiteral("RMA CLIENTES"));
            EXPECT_TRUE(nuevo->editNombre->hasFocus());
            teclear(nuevo->editNombre, QStringLiteral("Hoja reducida"));
            pulsarAlt(&d, Qt::Key_P); // "Co&piar desde otro "
            return d.result();
        }
        if (auto *copia = qobject_cast<TFormCopiarPlantilla *>(&d)) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Copiar Plantilla"));
            for (int i = 0; i < copia->comboPlantillas->count(); ++i)
                ofrecidas.append(copia->comboPlantillas->itemText(i));
            copia->comboPlantillas->setCurrentIndex(1);
            QTest::mouseClick(copia->botonAceptar, Qt::LeftButton);
            return d.result();
        }
        return int(QDialog::Rejected);
    };
    QTest::mouseClick(p->botonNuevo, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(dialogosAbiertos, (QStringList{QStringLiteral("TFormNuevoFormulario"),
                                             QStringLiteral("TFormCopiarPlantilla")}));
    EXPECT_EQ(ofrecidas, (QStringList{QStringLiteral("Etiqueta RMA"), QStringLiteral("Hoja de RMA")}));
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("¿ Confirma los cambios ?"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM FORMULARIOS WHERE NOMBRE = 'Hoja reducida' "
                                    "AND EMPRESA = 3 AND TIPOFORMULARIO = 4700 AND GENERADOR = 1")),
              1);
    EXPECT_EQ(columna(p->rejillaPlantillas, 0),
              (QStringList{QStringLiteral("Etiqueta RMA"), QStringLiteral("Hoja de RMA"),
                           QStringLiteral("Hoja reducida")}));
    EXPECT_EQ(p->rejillaPlantillas->currentRow(), 2);
    EXPECT_EQ(p->editNombre->text(), QStringLiteral("Hoja reducida"));
    EXPECT_FALSE(p->botonAceptar->isEnabled());
}

// Without a name neither way of defining the template opens a dialog: the notice, and the focus
// back on the name. Closing the dialog drops the row.
TEST_F(PantallasPlantillas, NuevoSinNombreNoAbreElDialogoDeFicheros)
{
    auto *p = abrir<TFormMantenimientoListados>(AccionPrincipal::Listados, "TFormMantenimientoListados");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->windowTitle(), QStringLiteral("Mantenimiento de listados"));
    p->pestanas->setCurrentIndex(1);
    QApplication::processEvents();
    ASSERT_GE(p->rejillaTipos->rowCount(), 3); // 4650, 4651 and 4652 of the tab
    // 4651 has no template yet: no other type's template is shown beside its empty list.
    p->rejillaTipos->setCurrentCell(1, 0);
    QApplication::processEvents();
    EXPECT_EQ(p->tipoSeleccionado(), 4651);
    EXPECT_EQ(p->rejillaPlantillas->rowCount(), 0);
    EXPECT_EQ(p->paginasDerecha->currentIndex(), 1);
    EXPECT_TRUE(p->botonNuevo->isEnabled());
    EXPECT_FALSE(p->botonBorrar->isEnabled());
    p->rejillaTipos->setCurrentCell(2, 0); // 4652
    QApplication::processEvents();
    EXPECT_EQ(p->paginasDerecha->currentIndex(), 0);
    QApplication::processEvents();
    EXPECT_EQ(columna(p->rejillaPlantillas, 0), QStringList{QStringLiteral("Historial de cambios")});

    bool focoEnNombre = false;
    responder = [&](QDialog &d) {
        auto *nuevo = qobject_cast<TFormNuevaPlantilla *>(&d);
        if (!nuevo)
            return int(QDialog::Accepted);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Nuevo Listado"));
        EXPECT_EQ(nuevo->botonCopiar->text(), QStringLiteral("Co&piar desde otro listado"));
        pulsarAlt(&d, Qt::Key_F); // "Crear desde &fichero externo"
        focoEnNombre = nuevo->editNombre->hasFocus();
        QTest::mouseClick(nuevo->botonCopiar, Qt::LeftButton);
        pulsarAlt(&d, Qt::Key_E); // "C&errar"
        return d.result();
    };
    QTest::mouseClick(p->botonNuevo, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(dialogosAbiertos, QStringList{QStringLiteral("TFormNuevoListado")});
    EXPECT_TRUE(focoEnNombre);
    ASSERT_GE(mensajes.dialogos.size(), 2u);
    for (size_t i = mensajes.dialogos.size() - 2; i < mensajes.dialogos.size(); ++i) {
        EXPECT_EQ(mensajes.dialogos[i].titulo, QStringLiteral("Este valor no puede ser nulo"));
        EXPECT_EQ(mensajes.dialogos[i].texto, QStringLiteral("Teclee un nombre para el listado y pulse INTRO"));
    }
    EXPECT_FALSE(p->reglas().hayCambios());
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM LISTADOS")), 2);

    // Named but accepted without a definition: the notice, and the new listing stays on the
    // right unposted (no question about it), until "Cancelar" drops it.
    responder = [&](QDialog &d) {
        auto *nuevo = qobject_cast<TFormNuevaPlantilla *>(&d);
        if (!nuevo)
            return int(QDialog::Rejected);
        teclear(nuevo->editNombre, QStringLiteral("Historial resumido"));
        pulsarAlt(&d, Qt::Key_A);
        return d.result();
    };
    const size_t antes = mensajes.dialogos.size();
    QTest::mouseClick(p->botonNuevo, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(mensajes.dialogos.size(), antes + 1);
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("No hay un listado definido"));
    EXPECT_TRUE(p->reglas().hayCambios());
    EXPECT_EQ(p->editNombre->text(), QStringLiteral("Historial resumido"));
    EXPECT_TRUE(p->botonCancelar->isEnabled());
    QTest::mouseClick(p->botonCancelar, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(p->reglas().hayCambios());
    EXPECT_EQ(mensajes.dialogos.size(), antes + 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM LISTADOS")), 2);
}

// " Borrar" keeps the last template of its type; F1 opens the screen's help topic; the notes
// editor writes the notes; "&Salir" asks about the pending change and closes the screen.
TEST_F(PantallasPlantillas, BorrarAyudaObservacionesYSalir)
{
    ventana->VerMantenimientoFormularios(4500, 3);
    QApplication::processEvents();
    auto *p = qobject_cast<TFormMantenimientoFormularios *>(
        ventana->contenedor()->buscar(QStringLiteral("TFormMantenimientoFormularios")));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->pestanas->currentIndex(), 0);
    EXPECT_EQ(p->editNombre->text(), QStringLiteral("Carta proveedor"));

    pulsarAlt(p, Qt::Key_B);
    QApplication::processEvents();
    EXPECT_EQ(mensajes.ultimo().texto,
              QStringLiteral("No se puede eliminar el formulario,\r\nporque es el último formulario de su tipo."));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM FORMULARIOS WHERE IDFORMULARIOS = 3")), 1);

    QTest::keyClick(p->editNombre, Qt::Key_F1);
    EXPECT_EQ(temasAyuda, QList<int>{17});

    responder = [&](QDialog &d) {
        auto *editor = qobject_cast<TFormEditarObservaciones *>(&d);
        if (!editor)
            return int(QDialog::Rejected);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Editar Observaciones"));
        editor->editor->setPlainText(QStringLiteral("Carta con membrete"));
        QTest::mouseClick(editor->botonAceptar, Qt::LeftButton);
        return d.result();
    };
    QTest::mouseClick(p->botonObservaciones, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(p->reglas().hayCambios());
    EXPECT_TRUE(p->botonAceptar->isEnabled());

    mensajes.responder(true); // "¿Desea confirmar los cambios?"
    pulsarAlt(p, Qt::Key_L); // "Sa&lir"; the menu bar's Alt+S is the main window's own
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("¿Desea confirmar los cambios?"));
    EXPECT_EQ(ventana->contenedor()->cuantas(), 0);
    EXPECT_TRUE(ventana->isVisible());
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM FORMULARIOS WHERE IDFORMULARIOS = 3 AND "
                                    "OBSERVACIONES = 'Carta con membrete'")),
              1);
}

// The listing screen opened on a type and template selects them (the print screens do it).
TEST_F(PantallasPlantillas, ListadosAbiertosEnUnTipoYPlantilla)
{
    ventana->VerMantenimientoListados(4650, 2);
    QApplication::processEvents();
    auto *p = qobject_cast<TFormMantenimientoListados *>(
        ventana->contenedor()->buscar(QStringLiteral("TFormMantenimientoListados")));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->pestanas->currentIndex(), 1);
    EXPECT_EQ(p->tipoSeleccionado(), 4650);
    EXPECT_EQ(p->editNombre->text(), QStringLiteral("RMAs abiertos"));
    EXPECT_EQ(p->etiquetaPlantillas->text(), QStringLiteral("Listados del tipo: RMA Clientes"));
    QTest::keyClick(p->rejillaPlantillas, Qt::Key_F1);
    EXPECT_EQ(temasAyuda, QList<int>{16});
}
