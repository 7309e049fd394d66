/*
 * Covers the user-permissions editor, the administrator password prompt and the preferences form
 * TFormComunes, each on a fresh EntornoModulos with a real database. The helpers drive the screens
 * from the keyboard, walking the focus with Tab and accepting with Alt+A, and collect the labels,
 * buttons, group titles and tab names each screen shows. Screenshots go to a capturas folder under
 * the current directory. The preferences tests check how the form's Preferencias object, the
 * preferences file and the data modules' state follow what is typed, what is accepted and what is
 * cancelled.
 */
#include "../EntornoPermisos.h"

#include "app/pantallas/TFormComunes.h"
#include "app/pantallas/TFormEntradaClaveAdministrador.h"
#include "app/pantallas/TFormPermisosUsuarios.h"
#include "contexto/FicheroIni.h"
#include "contexto/PermisosUsuario.h"
#include "contexto/Preferencias.h"
#include "contexto/TextosAvisos.h"
#include "resolucion/pantallas/TScanForm.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace rma;
using namespace rma::pruebas;

namespace {

// Screenshots land in the build folder for a person to look at.
QString carpetaCapturas()
{
    // Relative to the process's current directory; mkpath also succeeds when the folder already
    // exists.
    const QString carpeta = QDir::currentPath() + QStringLiteral("/capturas");
    QDir().mkpath(carpeta);
    return carpeta;
}

void capturar(QWidget *w, const QString &nombre)
{
    // Pending events are processed first, so layout and tab changes show in the grab; the save
    // result is not checked.
    QApplication::processEvents();
    w->grab().save(carpetaCapturas() + QLatin1Char('/') + nombre + QStringLiteral(".png"));
}

// Every text a widget and its children show.
QStringList textosVisibles(QWidget *raiz)
{
    QStringList r;
    // Widget visibility is not checked, so texts on hidden tabs are collected too. Line edits and
    // other widget kinds add nothing.
    for (QWidget *w : raiz->findChildren<QWidget *>()) {
        if (auto *l = qobject_cast<QLabel *>(w))
            r.append(l->text());
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            r.append(b->text());
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            r.append(g->title());
        else if (auto *t = qobject_cast<QTabWidget *>(w))
            for (int i = 0; i < t->count(); ++i)
                r.append(t->tabText(i));
    }
    return r;
}

// Presses Tab until the widget has the focus; false when the tab order never reaches it.
bool tabularHasta(QWidget *ventana, QWidget *destino)
{
    // At most 80 Tab presses. When nothing has the focus, the key goes to the window so that the
    // focus can start moving.
    for (int i = 0; i < 80; ++i) {
        if (QApplication::focusWidget() == destino) return true;
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : ventana,
                        Qt::Key_Tab);
    }
    return QApplication::focusWidget() == destino;
}

// "&Aceptar" by its mnemonic; the button answers once its animated click ends.
void pulsarAltA(QWidget *ventana)
{
    // Alt+A goes to the focused widget; the 250 ms wait lets the animated click end before the
    // dialog's result is checked.
    QWidget *foco = QApplication::focusWidget();
    QTest::keyClick(foco ? foco : ventana, Qt::Key_A, Qt::AltModifier);
    QTest::qWait(250);
}

class PantallasPermisosPreferencias : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RMA_EXIGIR_BASE_DATOS();
        entorno = std::make_unique<EntornoModulos>();
    }
    std::unique_ptr<EntornoModulos> entorno;
};

} // namespace

// ---------------------------------------------------------------------------- permissions

TEST_F(PantallasPermisosPreferencias, EditorDePermisosConElTeclado)
{
    PermisosUsuario permisos(entorno->transaccion(), entorno->modulos->contexto);
    permisos.comprobarFilaPermisos();
    {
        TFormPermisosUsuarios editor(permisos);
        editor.show();
        editor.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
        EXPECT_EQ(editor.windowTitle(), QStringLiteral("  Permisos de Usuario"));
        capturar(&editor, QStringLiteral("permisos_usuario"));

        const QStringList textos = textosVisibles(&editor);
        // The expected texts must match exactly, leading and trailing spaces included.
        for (const char *t :
             {"Configuración:  Permisos de Usuario", " Permisos de Acceso a...  ",
              " Tipos de Acceso a RMA de Clientes...  ",
              " Tipos de Acceso a RMA de Proveedores...  ",
              " Tipos de Acceso a Clientes Ocasionales...  ", "   Mto. RMA de Clientes",
              "   Artículos  Extraviados", "   Mantenimiento Listados",
              "   Asignar/Modificar Técnicos", "   Modificar Serie y Número",
              " Ficha de Clientes Ocasionales ", "   Mto. Clientes Ocasionales",
              " Datos de Cabecera ", " Datos de Líneas ", "Total", "Lectura", "Escritura",
              "&Aceptar", "&Cancelar"})
            EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t;
        // Every access and operation column must have a checkbox, and every access-type column a
        // button group.
        for (const QString &c : ColumnasPermisos::accesos() + ColumnasPermisos::operaciones())
            ASSERT_TRUE(editor.casilla(c)) << c.toStdString();
        for (const QString &c : ColumnasPermisos::tiposAcceso())
            ASSERT_TRUE(editor.grupo(c)) << c.toStdString();
        EXPECT_TRUE(editor.casilla(QStringLiteral("ACCESO_PREFERENCIAS"))->isChecked());
        EXPECT_EQ(editor.grupo(QStringLiteral("TIPOACCESO_LIN_RMACLIENTES"))->checkedId(), 0);

        // Untick "Preferencias" and make the lines "Escritura", keyboard only.
        QCheckBox *preferencias = editor.casilla(QStringLiteral("ACCESO_PREFERENCIAS"));
        ASSERT_TRUE(tabularHasta(&editor, preferencias));
        QTest::keyClick(preferencias, Qt::Key_Space);
        EXPECT_FALSE(preferencias->isChecked());
        // Button 0 of the group is the one with id 0. Two Down presses move the checked button to
        // id 2, which the stored row then shows as "E".
        QAbstractButton *total =
            editor.grupo(QStringLiteral("TIPOACCESO_LIN_RMACLIENTES"))->button(0);
        ASSERT_TRUE(tabularHasta(&editor, total));
        QTest::keyClick(total, Qt::Key_Down);
        // The second Down goes to whichever widget now has the focus, because an arrow key in a
        // radio group moves the focus along with the check.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        EXPECT_EQ(editor.grupo(QStringLiteral("TIPOACCESO_LIN_RMACLIENTES"))->checkedId(), 2);
        // The editor sits in an inner scope, so it is destroyed before the checks below, which
        // read the same permisos object.
        pulsarAltA(&editor);
        EXPECT_FALSE(editor.isVisible());
        EXPECT_EQ(editor.result(), QDialog::Accepted);
    }
    // At once, without starting again.
    EXPECT_FALSE(permisos.PermisoLectura(QStringLiteral("ACCESO_PREFERENCIAS")));
    EXPECT_TRUE(permisos.permitido(TiposPermiso::Modificar,
                                   QStringLiteral("TIPOACCESO_LIN_RMACLIENTES"), true));
    EXPECT_FALSE(permisos.permitido(TiposPermiso::Borrar,
                                    QStringLiteral("TIPOACCESO_LIN_RMACLIENTES"), true));
    // The row is read straight from the database, which shows that accepting the editor stored the
    // change. The type column is trimmed before it is compared.
    const auto fila = entorno->fila(QStringLiteral(
        "SELECT ACCESO_PREFERENCIAS, TIPOACCESO_LIN_RMACLIENTES FROM PERMISOS_USUARIOS_RMA "
        "WHERE ID_USUARIO = 7 AND ID_EMPRESA = 3"));
    EXPECT_EQ(fila.value(0).toInt(), 0);
    EXPECT_EQ(fila.value(1).toString().trimmed(), QStringLiteral("E"));

    // Escape drops a change.
    {
        TFormPermisosUsuarios editor(permisos);
        editor.show();
        editor.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
        QCheckBox *averias = editor.casilla(QStringLiteral("ACCESO_AVERIAS"));
        averias->setFocus();
        QTest::keyClick(averias, Qt::Key_Space);
        // Escape rejects after Averías was toggled; the check below shows the permission
        // unchanged.
        QTest::keyClick(&editor, Qt::Key_Escape);
        EXPECT_EQ(editor.result(), QDialog::Rejected);
    }
    EXPECT_TRUE(permisos.PermisoLectura(QStringLiteral("ACCESO_AVERIAS")));
}

TEST(PantallaClaveAdministrador, SeVaciaAlMostrarseYEnterAcepta)
{
    TFormEntradaClaveAdministrador dialogo;
    dialogo.show();
    QApplication::setActiveWindow(&dialogo);
    QApplication::processEvents();
    EXPECT_EQ(dialogo.windowTitle(),
              QStringLiteral("   BLOQUEO   por Inventario con Cierre a Fecha"));
    EXPECT_EQ(dialogo.editClave()->echoMode(), QLineEdit::Password);
    // The password field has the focus as soon as the dialog is shown, so Return can accept with
    // no extra key.
    EXPECT_EQ(QApplication::focusWidget(), dialogo.editClave());
    QTest::keyClicks(dialogo.editClave(), QStringLiteral("Secreta9"));
    capturar(&dialogo, QStringLiteral("clave_administrador"));
    QTest::keyClick(dialogo.editClave(), Qt::Key_Return);
    EXPECT_EQ(dialogo.result(), QDialog::Accepted);
    EXPECT_EQ(dialogo.clave(), QStringLiteral("Secreta9"));
    // Shown again, the dialog empties the field, so the previous password cannot be read back.
    dialogo.show();
    QApplication::processEvents();
    EXPECT_TRUE(dialogo.clave().isEmpty());
    QTest::keyClick(dialogo.editClave(), Qt::Key_Escape);
    EXPECT_EQ(dialogo.result(), QDialog::Rejected);
}

// ---------------------------------------------------------------------------- preferences

namespace {
// Returns fixed lines for two warning types and an empty list for every other type. Saving throws
// the lines away, so the form can never change them.
class TextosDePrueba : public AlmacenTextosAvisos
{
public:
    QStringList leer(TipoTextoAviso tipo) override
    {
        switch (tipo) {
        case TipoTextoAviso::Asignacion:
            return {QStringLiteral("Estimado cliente:"), QString(),
                    QStringLiteral("Hemos dado de alta su solicitud de devolución.")};
        case TipoTextoAviso::SMSSolucion:
            return {QStringLiteral("Su artículo reparado ya está en camino.")};
        default:
            return {};
        }
    }
    void guardar(TipoTextoAviso, const QStringList &) override {}
};
} // namespace

TEST_F(PantallasPermisosPreferencias, CapturasDeCadaPestana)
{
    // An installation in use, so every look-up shows something.
    Preferencias ejemplo;
    ejemplo.SerieC = 10;
    ejemplo.IdSerieDocumentoAbono = 11;
    ejemplo.IdSerieWeb = 12;
    ejemplo.AlmacenC = kAlmacenSat;
    ejemplo.EmpresaCliente = 100;
    ejemplo.AlmacenCambioDirecto = kAlmacenCentral;
    ejemplo.AlmacenProductoTerminadoSN = 1;
    ejemplo.Almacen_ProductoAveriado = kAlmacenAveriados;
    ejemplo.ComprobarDiasValidez = 1;
    ejemplo.IdAgencia = 1;
    ejemplo.Bultos = 1;
    ejemplo.Peso = 2;
    ejemplo.IdFormularioRecepcionMultiple = 1;
    ejemplo.IdFormularioDefecto_1 = 2;
    ejemplo.NCopiasFormularioDefecto_1 = 2;
    ejemplo.IdFormularioDefecto_2 = 1;
    ejemplo.Pdf_Defecto_2 = 1;
    ejemplo.RutaFormularioDefecto_2 = QStringLiteral("/srv/sat/pdf");
    ejemplo.AlmacenP = kAlmacenCentral;
    ejemplo.SerieP = 10;
    ejemplo.CorreoAsignacion = 1;
    ejemplo.SMSSolucion = 2;
    ejemplo.UsuarioESENDEX = QStringLiteral("sat@electronicanunez.es");
    ejemplo.fijarPaswwordESENDEX(QStringLiteral("ClaveSMS77"));
    ejemplo.CuentaESENDEX = QStringLiteral("EX0012345");
    ejemplo.NumDisponibles = 1;
    escribirFicheroPreferencias(entorno->modulos->contexto.Configuracion, ejemplo);
    TextosDePrueba textos;
    // Installed globally until it is reset to null further down.
    AlmacenTextosAvisos::instalar(&textos);

    // Left empty; the form fills it from the file when it is shown.
    Preferencias p;
    TFormComunes comunes(*entorno->modulos, p);
    comunes.show();
    QApplication::processEvents();
    QTabWidget *t = comunes.pestanas();
    ASSERT_EQ(t->count(), 5);
    const QStringList esperadas = {QStringLiteral("RMA Clientes"),
                                   QStringLiteral("RMA Proveedores"),
                                   QStringLiteral("Correo Electrónico"),
                                   QStringLiteral("SMS Esendex"), QStringLiteral("Comunes")};
    for (int i = 0; i < t->count(); ++i)
        EXPECT_EQ(t->tabText(i), esperadas[i]);

    // One screenshot per inner tab, numbered from 1 after the given prefix.
    const auto fotos = [&](QTabWidget *interior, const QString &prefijo) {
        for (int j = 0; j < interior->count(); ++j) {
            interior->setCurrentIndex(j);
            capturar(&comunes, prefijo + QString::number(j + 1));
        }
    };
    t->setCurrentIndex(0);
    fotos(comunes.pestanasClientes(), QStringLiteral("preferencias_1_clientes_"));
    t->setCurrentIndex(1);
    capturar(&comunes, QStringLiteral("preferencias_2_proveedores"));
    t->setCurrentIndex(2);
    fotos(comunes.pestanasCorreo(), QStringLiteral("preferencias_3_correo_"));
    t->setCurrentIndex(3);
    fotos(comunes.pestanasSMS(), QStringLiteral("preferencias_4_sms_"));
    t->setCurrentIndex(4);
    capturar(&comunes, QStringLiteral("preferencias_5_comunes"));

    const QStringList visibles = textosVisibles(&comunes);
    for (const char *x : {"Preferencias R.M.A.",
                          "Generales",
                          "Acciones S/N",
                          "Transporte/Formularios",
                          "Nº. Serie",
                          "Serie Albaranes de Abono po Defecto",
                          "Serie RMA Web",
                          "Días Validez RMA (Sin Recepcionar)",
                          " Comprobar Días de Solución RMA",
                          "Cliente para Generación RMA (Envío a Reparación)",
                          "Almacén Cambio Directo de Artículo",
                          "  Almacén de Producto Averiado",
                          "   Fecha Envío = Fecha Sistema",
                          "   Portes Pagados",
                          "Formularios por Defecto",
                          "  pdf",
                          "  Impresión",
                          "Nº Copias",
                          "Activar Control de Números de Serie",
                          "  Envío correo ",
                          "Desactivado",
                          "Automático",
                          "Preguntar",
                          "Texto de Solución para RMA de Clientes",
                          "Usuario:",
                          "Contraseña:",
                          "Cuenta:",
                          "Envío al Cliente",
                          "Mostrar texto de Envío al Cliente antes de enviar",
                          "Al texto indicado se le añadirá el número de RMA correspondiente",
                          "    Mantenimiento en Modo Lista",
                          " Números de Serie ",
                          "Vendidos",
                          "Disponibles",
                          "Todos",
                          "&Aceptar",
                          "&Cancelar"})
        EXPECT_TRUE(visibles.contains(QString::fromUtf8(x))) << x;
    AlmacenTextosAvisos::instalar(nullptr);
    // Customer 100 from the file is shown by its code.
    EXPECT_EQ(comunes.findChild<QLineEdit *>(QStringLiteral("EditEmpresaCliente"))->text(),
              QStringLiteral("C100"));
}

TEST_F(PantallasPermisosPreferencias, CambiosAlMomentoCancelarYFicheroNuevo)
{
    const QString ruta = entorno->modulos->contexto.Configuracion;
    Preferencias p;
    TFormComunes comunes(*entorno->modulos, p);
    comunes.show();
    QApplication::processEvents();
    // No file: the defaults, with the group's first warehouse located; the default series (1)
    // is none of the company's, so its first series that numbers customer RMAs stands in.
    EXPECT_EQ(p.SerieC, 10);
    // The default warehouse, located when no file exists.
    EXPECT_EQ(p.AlmacenC, 1);
    auto *serie = comunes.findChild<QComboBox *>(QStringLiteral("LookupSerieC"));
    ASSERT_TRUE(serie);
    // The item is found by its data, the series id. The change reaches p straight away, with no
    // accept.
    serie->setCurrentIndex(serie->findData(11));
    EXPECT_EQ(p.SerieC, 11) << "el cambio llega al momento";
    auto *averiado = comunes.findChild<QCheckBox *>(QStringLiteral("CheckAlmacenProductoAveriado"));
    auto *almacenAveriado =
        comunes.findChild<QComboBox *>(QStringLiteral("LookupAlmacenProductoAveriado"));
    // The warehouse combo is enabled only while its checkbox is ticked.
    EXPECT_FALSE(almacenAveriado->isEnabled());
    averiado->setChecked(true);
    EXPECT_TRUE(almacenAveriado->isEnabled());
    almacenAveriado->setCurrentIndex(almacenAveriado->findData(kAlmacenAveriados));
    // Choosing the warehouse also stores its code in p.
    EXPECT_EQ(p.CodigoAlmacen_ProductoAveriado, QStringLiteral("AVE"));
    // Cancelling writes no file but does not undo p, so the new series stays in use.
    comunes.cancelar();
    EXPECT_FALSE(QFile::exists(ruta)) << "cancelar no escribe";
    EXPECT_EQ(p.SerieC, 11) << "lo cambiado sigue en uso hasta volver a leer";

    // Shown again: read again, the change is gone.
    TFormComunes otra(*entorno->modulos, p);
    otra.show();
    QApplication::processEvents();
    EXPECT_EQ(p.SerieC, 10);
}

TEST_F(PantallasPermisosPreferencias, UnDiaQueNoEsNumeroNoDejaAceptar)
{
    const QString ruta = entorno->modulos->contexto.Configuracion;
    Preferencias p;
    TFormComunes comunes(*entorno->modulos, p);
    comunes.show();
    comunes.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&comunes));
    // The bad value is typed on tab 1 and the form is accepted from tab 4, so the check has to
    // bring the failing field back into view.
    comunes.pestanas()->setCurrentIndex(1);
    auto *dias = comunes.findChild<QLineEdit *>(QStringLiteral("EditDiasSolucionP"));
    ASSERT_TRUE(dias);
    dias->setFocus();
    dias->selectAll();
    QTest::keyClicks(dias, QStringLiteral("diez"));
    comunes.pestanas()->setCurrentIndex(4);
    pulsarAltA(&comunes);
    // A single warning, naming the field and quoting the typed text; no file is written and the
    // form stays open.
    ASSERT_EQ(entorno->mensajes.avisos.size(), 1);
    EXPECT_TRUE(entorno->mensajes.avisos.front().contains(QStringLiteral("Días de Solución RMA")));
    EXPECT_TRUE(entorno->mensajes.avisos.front().contains(QStringLiteral("diez")));
    EXPECT_FALSE(QFile::exists(ruta));
    EXPECT_TRUE(comunes.isVisible());
    // The form switches back to the failing field's tab and gives that field the focus.
    EXPECT_EQ(comunes.pestanas()->currentIndex(), 1) << "se muestra el campo que falla";
    EXPECT_EQ(QApplication::focusWidget(), dias);

    // Corrected, with a password and the damaged-goods warehouse unticked: the file is made.
    dias->selectAll();
    QTest::keyClicks(dias, QStringLiteral("12"));
    comunes.pestanas()->setCurrentIndex(3);
    auto *clave = comunes.findChild<QLineEdit *>(QStringLiteral("EditPaswwordESENDEX"));
    ASSERT_TRUE(clave);
    EXPECT_EQ(clave->echoMode(), QLineEdit::Password);
    clave->setFocus();
    QTest::keyClicks(clave, QStringLiteral("ClaveSMS77"));
    auto *memo = comunes.findChild<QPlainTextEdit *>(QStringLiteral("MemoSMS_5"));
    ASSERT_TRUE(memo);
    memo->setPlainText(QStringLiteral("Su RMA está listo"));
    // Set on p directly while the form's checkbox stays unticked. The 0 read back from the file
    // shows that the unticked checkbox decides what is written.
    p.Almacen_ProductoAveriado = kAlmacenAveriados;
    pulsarAltA(&comunes);
    EXPECT_EQ(entorno->mensajes.avisos.size(), 1);
    ASSERT_TRUE(QFile::exists(ruta));
    EXPECT_FALSE(comunes.isVisible());
    QFile f(ruta);
    f.open(QIODevice::ReadOnly);
    const QString texto = QString::fromUtf8(f.readAll());
    // The plain password is not in the file's text, yet reading the file back returns it.
    EXPECT_FALSE(texto.contains(QStringLiteral("ClaveSMS77")));
    const Preferencias leidas = leerFicheroPreferencias(ruta);
    EXPECT_EQ(leidas.DiasSolucionP, 12);
    EXPECT_EQ(leidas.PaswwordESENDEX, QStringLiteral("ClaveSMS77"));
    EXPECT_EQ(leidas.Almacen_ProductoAveriado, 0);
    EXPECT_EQ(leidas.AlmacenProductoTerminadoSN, 0);
    // Accepting also passes the SMS memo's text to the modules' state.
    EXPECT_EQ(entorno->modulos->estado.TextoSMSSolucion,
              QStringList{QStringLiteral("Su RMA está listo")});
}

// "Nº Copias" of each default form: the number shown is the number the program uses and the
// one "&Aceptar" writes.
TEST_F(PantallasPermisosPreferencias, ElNumeroDeCopiasMostradoEsElQueSeGuarda)
{
    const QString ruta = entorno->modulos->contexto.Configuracion;
    // Three cases: no file and a stored 0 both show and write 1; a stored 4 shows and writes 4.
    const struct
    {
        const char *fichero;
        int copias;
    } casos[] = {
        {nullptr, 1},
        {"[Clientes]\nNCopiasFormularioDefecto_1=0\nNCopiasFormularioDefecto_2=0\n", 1},
        {"[Clientes]\nNCopiasFormularioDefecto_1=4\nNCopiasFormularioDefecto_2=4\n", 4},
    };
    for (const auto &c : casos) {
        const std::string caso = c.fichero ? c.fichero : "(sin fichero)";
        // Removed each time, so the file written by the previous case's accept does not carry
        // over.
        QFile::remove(ruta);
        if (c.fichero) {
            QFile f(ruta);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.fichero);
        }
        Preferencias p;
        TFormComunes comunes(*entorno->modulos, p);
        comunes.show();
        QApplication::processEvents();
        for (const QString &n : {QStringLiteral("1"), QStringLiteral("2")}) {
            auto *copias = comunes.findChild<QSpinBox *>(QStringLiteral("SpinCopias_") + n);
            ASSERT_TRUE(copias);
            EXPECT_EQ(copias->value(), c.copias) << caso;
        }
        EXPECT_EQ(p.NCopiasFormularioDefecto_1, c.copias) << caso;
        EXPECT_EQ(p.NCopiasFormularioDefecto_2, c.copias) << caso;
        // aceptar returns true when the file is written. Its raw keys are then read back with
        // FicheroIni.
        ASSERT_TRUE(comunes.aceptar());
        const FicheroIni ini = FicheroIni::leer(ruta);
        for (const char *clave : {"NCopiasFormularioDefecto_1", "NCopiasFormularioDefecto_2"})
            EXPECT_EQ(ini.valor(QStringLiteral("Clientes"), QString::fromLatin1(clave)),
                      QString::number(c.copias))
                << caso << clave;
    }
    // Changed with the arrows: kept at once, and written.
    Preferencias p;
    TFormComunes comunes(*entorno->modulos, p);
    comunes.show();
    QApplication::processEvents();
    auto *copias = comunes.findChild<QSpinBox *>(QStringLiteral("SpinCopias_2"));
    copias->setFocus();
    // One Up step changes the spin box; p follows at once, and the accepted file keeps the same
    // value.
    QTest::keyClick(copias, Qt::Key_Up);
    EXPECT_EQ(p.NCopiasFormularioDefecto_2, copias->value());
    ASSERT_TRUE(comunes.aceptar());
    EXPECT_EQ(leerFicheroPreferencias(ruta).NCopiasFormularioDefecto_2, copias->value());
}

// The customer under which the company's own articles go to repair is chosen as every customer
// field chooses one, with the generic search over the group's customers and the typed text:
// F2 by the code's beginning, F4 by the name's, F5 by a part of the name. Enter takes the
// customer at once; Esc leaves the one in use on the field, with nothing said.
TEST_F(PantallasPermisosPreferencias, ClienteConLaBusquedaGenericaPorTeclas)
{
    // C103 is in group 9, outside the search's customers. So "c10" by code finds 3 rows and
    // "Taller" by name finds 2, not 3 and 4.
    for (const char *sql : {"INSERT INTO CLIENTES (IDCLIENTES, CODIGO, NOMBRE, GRUPOEMPRESAS) "
                            "VALUES (101, 'C101', 'Taller Norte', 2)",
                            "INSERT INTO CLIENTES (IDCLIENTES, CODIGO, NOMBRE, GRUPOEMPRESAS) "
                            "VALUES (102, 'C102', 'Distribuciones Sur', 2)",
                            "INSERT INTO CLIENTES (IDCLIENTES, CODIGO, NOMBRE, GRUPOEMPRESAS) "
                            "VALUES (103, 'C103', 'Taller de otro grupo', 9)"})
        entorno->ejecutar(QString::fromUtf8(sql));
    Preferencias p;
    TFormComunes comunes(*entorno->modulos, p);
    comunes.show();
    QApplication::setActiveWindow(&comunes);
    QApplication::processEvents();
    auto *campo = comunes.findChild<QLineEdit *>(QStringLiteral("EditEmpresaCliente"));
    auto *nombre = comunes.findChild<QLabel *>(QStringLiteral("LabelNombreCliente"));
    ASSERT_TRUE(campo && nombre);

    const struct
    {
        // The search window's FTipoOrdenacion expected after each key: 2 for F2, 1 for F4, 0 for
        // F5.
        const char *caso;
        Qt::Key tecla;
        const char *texto;
        int modo;
        const char *registros;
        Qt::Key respuesta;
        // The customer expected afterwards. For Esc it is 102, kept from the previous case, since
        // Esc changes nothing.
        int cliente;
        const char *codigo, *nombre;
    } casos[] = {
        {"F2, código", Qt::Key_F2, "c10", 2, "Nº Reg: 3", Qt::Key_Return, 100, "C100",
         "Taller Propio"},
        {"F4, nombre", Qt::Key_F4, "Taller", 1, "Nº Reg: 2", Qt::Key_Return, 101, "C101",
         "Taller Norte"},
        {"F5, parte del nombre", Qt::Key_F5, "Sur", 0, "Nº Reg: 1", Qt::Key_Return, 102, "C102",
         "Distribuciones Sur"},
        {"Esc", Qt::Key_F4, "Taller", 1, "Nº Reg: 2", Qt::Key_Escape, 102, "C102",
         "Distribuciones Sur"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        bool vista = false;
        int modo = -1;
        QString tabla, registros, buscado;
        // Queued before the key press and run inside the search window's modal loop. It records
        // what the window shows, then answers with the case's key.
        QTimer::singleShot(0, &comunes, [&] {
            auto *ventana = qobject_cast<TScanForm *>(QApplication::activeModalWidget());
            // Any other modal window is rejected, so the key press returns and the checks below
            // fail instead of blocking.
            if (!ventana) {
                // Another window: closed, so the test goes on and fails.
                if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                    d->reject();
                return;
            }
            vista = true;
            modo = ventana->FTipoOrdenacion;
            tabla = ventana->FNombreTabla;
            registros = ventana->LabelRegistros->text();
            buscado = ventana->EditBusqueda->text();
            QTest::keyClick(ventana->EditBusqueda, c.respuesta);
        });
        campo->setFocus();
        campo->selectAll();
        // The text typed in the field becomes the search window's search text.
        QTest::keyClicks(campo, QString::fromUtf8(c.texto));
        QTest::keyClick(campo, c.tecla);
        // Fails the case when the timer found no search window open.
        ASSERT_TRUE(vista);
        EXPECT_EQ(modo, c.modo);
        EXPECT_EQ(tabla, QStringLiteral("CLIENTES"));
        EXPECT_EQ(buscado, QString::fromUtf8(c.texto));
        EXPECT_EQ(registros, QString::fromUtf8(c.registros));
        EXPECT_EQ(p.EmpresaCliente, c.cliente);
        EXPECT_EQ(campo->text(), QString::fromUtf8(c.codigo));
        EXPECT_EQ(nombre->text(), QString::fromUtf8(c.nombre));
    }
    // Leaving the field afterwards changes nothing, and the choice is what is written.
    QTest::keyClick(campo, Qt::Key_Tab);
    EXPECT_EQ(p.EmpresaCliente, 102);
    EXPECT_TRUE(entorno->mensajes.avisos.isEmpty())
        << entorno->mensajes.avisos.join(QLatin1Char('\n')).toStdString();
    // The customer written to the file is the last one taken, 102.
    ASSERT_TRUE(comunes.aceptar());
    EXPECT_EQ(leerFicheroPreferencias(entorno->modulos->contexto.Configuracion).EmpresaCliente,
              102);
}
