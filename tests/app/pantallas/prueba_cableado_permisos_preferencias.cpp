// The permissions, the preferences and their screens plugged into start-up and the main window
// the way the program does it.

#include "../EntornoArranque.h"
#include "../EntornoPermisos.h"

#include "app/InstalacionPermisosPreferencias.h"
#include "app/pantallas/PantallasPermisosPreferencias.h"
#include "app/pantallas/TFormComunes.h"
#include "app/pantallas/TFormLogin.h"
#include "app/pantallas/TFormPermisosUsuarios.h"
#include "app/pantallas/TFormPrincipal.h"
#include "contexto/PermisosUsuario.h"
#include "contexto/Preferencias.h"
#include "contexto/TextosAvisos.h"
#include "ui/ContenedorVentanas.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace rma;
using namespace rma::pruebas;

namespace {

// What the program installs once, undone when the test ends (other tests run start-up too).
struct Cableado
{
    // Installs the permissions and preferences hooks the way start-up does. The destructor empties
    // the three TDatos hooks, the modal executor, the password request and the notification text
    // store, so later tests start without them.
    Cableado(ModulosDatos &modulos, Preferencias &preferencias)
    {
        instalarPermisosPreferencias(modulos, preferencias);
    }
    ~Cableado()
    {
        TDatos::leerPreferencias = {};
        TDatos::comprobarFilaPermisos = {};
        TDatos::permisoLectura = {};
        TFormPrincipal::instalarEjecutorModal({});
        instalarPeticionClave({});
        AlmacenTextosAvisos::instalar(nullptr);
    }
};

} // namespace

TEST(CableadoPermisosPreferencias, ArranquePrimeraVisualizacionYEntradasDelMenu)
{
    RMA_EXIGIR_BASE_DATOS();
    // Declared first, so it is destroyed last and the folder outlives the window, the modules and
    // the database.
    CarpetaPrivada carpeta;
    QTemporaryDir claves;
    // The machine key goes into a temporary folder, and the redirection is undone at the end of
    // the test.
    ClaveProtegida::redirigirClaveEquipo(claves.filePath(QStringLiteral("ClaveEquipo.key")));
    MensajesGuion mensajes;
    BaseDatosPrueba bd(plantillaPermisos());
    QFile f(carpeta.fichero(QStringLiteral("PreferenciasRMA")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Warehouse 2 and series 10, which start-up is expected to read into preferencias.
    f.write("[Clientes]\nAlmacenRMACliente=2\nSerieRMACliente=10\n");
    f.close();

    ModulosDatos modulos;
    Preferencias preferencias; // the working context's member, once it has one
    Cableado cableado(modulos, preferencias);
    int modales = 0;
    // Every modal dialog passes through here and is counted. Anything other than the permissions
    // editor is rejected at once. The editor is shown, ACCESO_PREFERENCIAS is unticked and the
    // editor is accepted.
    TFormPrincipal::instalarEjecutorModal([&](QDialog *d) {
        ++modales;
        auto *editor = qobject_cast<TFormPermisosUsuarios *>(d);
        if (!editor)
            return int(QDialog::Rejected);
        d->show();
        QApplication::processEvents();
        editor->casilla(QStringLiteral("ACCESO_PREFERENCIAS"))->setChecked(false);
        editor->accept();
        return d->result();
    });
    {
        // The inner scope destroys the window before the machine key redirection is undone. The
        // administrator password passed here is the database password.
        TFormPrincipal ventana(modulos, ParametrosArranque(argumentosSuite(bd, bd.parametros().clave)));
        ASSERT_TRUE(ventana.iniciado());
        registrarPantallasPermisosPreferencias(ventana.registro(), modulos, preferencias);

        // Start-up read the preferences.
        EXPECT_EQ(preferencias.AlmacenC, kAlmacenSat);
        // AlmacenRMACliente=2 gives AlmacenC 2, and warehouse 2's code SAT becomes the context's
        // default warehouse code.
        EXPECT_EQ(preferencias.SerieC, 10);
        EXPECT_EQ(modulos.contexto.CodigoAlmacenDefecto, QStringLiteral("SAT"));

        // The first show gave the user a permissions row.
        ventana.show();
        QApplication::processEvents();
        PermisosUsuario *permisos = PermisosUsuario::instancia();
        ASSERT_TRUE(permisos);
        // The new permissions row grants the preferences entry with "1".
        EXPECT_EQ(permisos->valor(QStringLiteral("ACCESO_PREFERENCIAS")), QStringLiteral("1"));

        // "Preferencias" opens embedded; "&Aceptar" writes the file and closes it.
        ventana.ejecutarAccion(AccionPrincipal::Preferencias);
        auto *comunes = qobject_cast<TFormComunes *>(ventana.contenedor()->buscar(QStringLiteral("TFormComunes")));
        ASSERT_TRUE(comunes);
        QApplication::processEvents();
        // Accepting writes the file and removes the embedded screen, leaving the container empty.
        EXPECT_TRUE(comunes->aceptar());
        QApplication::processEvents();
        EXPECT_EQ(ventana.contenedor()->cuantas(), 0);
        EXPECT_TRUE(QFile::exists(carpeta.fichero(QStringLiteral("PreferenciasRMA"))));
        EXPECT_EQ(leerFicheroPreferencias(carpeta.fichero(QStringLiteral("PreferenciasRMA"))).SerieC, 10);

        // The gate: a wrong password opens nothing.
        instalarPeticionClave([](QWidget *) { return std::optional<QString>(QStringLiteral("mala")); });
        // A wrong password stops the editor from opening, so modales stays at 0.
        ventana.ejecutarAccion(AccionPrincipal::PermisosUsuario);
        EXPECT_EQ(modales, 0);
        EXPECT_TRUE(mensajes.ultimo().texto.endsWith(QStringLiteral("La contraseña introducida no es válida.")));

        // The right one opens the editor, where "Preferencias" is unticked and accepted...
        const QString buena = bd.parametros().clave;
        instalarPeticionClave([buena](QWidget *) { return std::optional<QString>(buena); });
        // The editor opens once, and the executor above unticks the preferences entry.
        ventana.ejecutarAccion(AccionPrincipal::PermisosUsuario);
        EXPECT_EQ(modales, 1);

        // ... and from then on the entry is refused with the reading text.
        const size_t antes = mensajes.dialogos.size();
        ventana.ejecutarAccion(AccionPrincipal::Preferencias);
        EXPECT_EQ(ventana.contenedor()->cuantas(), 0);
        ASSERT_EQ(mensajes.dialogos.size(), antes + 1);
        EXPECT_TRUE(mensajes.ultimo().texto.endsWith(TextosPermisos::Lectura));
    }
    ClaveProtegida::redirigirClaveEquipo({});
}

// The six notification texts typed in the preferences and accepted are there again when the
// program starts once more: the same wiring and screens, new data modules reading again.
TEST(CableadoPermisosPreferencias, LosTextosDeAvisosVuelvenEnElSiguienteArranque)
{
    RMA_EXIGIR_BASE_DATOS();
    CarpetaPrivada carpeta;
    MensajesGuion mensajes;
    BaseDatosPrueba bd(plantillaPermisos());
    // Each entry holds the memo's object name, the text type, the file written on accept, and the
    // expected text.
    const struct
    {
        const char *memo;
        TipoTextoAviso tipo;
        const char *fichero;
        QString texto;
    } textos[] = {
        // The first one is typed key by key below.
        {"MemoCorreo_0", TipoTextoAviso::Asignacion, "Asignacion.asc",
         QStringLiteral("Estimado cliente:\n\nHemos dado de alta su RMA.")},
        {"MemoCorreo_1", TipoTextoAviso::Recepcion, "Recepcion.asc",
         QStringLiteral("Hemos recibido su producto en el Servicio Técnico.\nLe avisaremos.")},
        {"MemoCorreo_2", TipoTextoAviso::Solucion, "Solucion.asc",
         QStringLiteral("Su producto ya está reparado y en camino.\n")},
        {"MemoSMS_3", TipoTextoAviso::SMSAsignacion, "AsignacionSMS.asc",
         QStringLiteral("Alta registrada")},
        {"MemoSMS_4", TipoTextoAviso::SMSRecepcion, "RecepcionSMS.asc",
         QStringLiteral("Producto recibido en el taller")},
        {"MemoSMS_5", TipoTextoAviso::SMSSolucion, "SolucionSMS.asc",
         QStringLiteral("Enviado por mensajería: llegará mañana")},
    };
    // Returns null if the screen is not embedded under the name TFormComunes.
    const auto abrirPreferencias = [](TFormPrincipal &ventana) {
        ventana.ejecutarAccion(AccionPrincipal::Preferencias);
        QApplication::processEvents();
        return qobject_cast<TFormComunes *>(
            ventana.contenedor()->buscar(QStringLiteral("TFormComunes")));
    };
    const auto memo = [](TFormComunes *comunes, const char *nombre) {
        // Returns null if the screen has no memo with that object name.
        return comunes->findChild<QPlainTextEdit *>(QString::fromLatin1(nombre));
    };

    {
        ModulosDatos modulos;
        Preferencias preferencias;
        Cableado cableado(modulos, preferencias);
        TFormPrincipal ventana(modulos,
                               ParametrosArranque(argumentosSuite(bd, bd.parametros().clave)));
        ASSERT_TRUE(ventana.iniciado());
        registrarPantallasPermisosPreferencias(ventana.registro(), modulos, preferencias);
        ventana.show();
        QApplication::processEvents();
        TFormComunes *comunes = abrirPreferencias(ventana);
        ASSERT_TRUE(comunes);
        // Page 2 is the one whose mail sub-pages the captures below show.
        comunes->pestanas()->setCurrentIndex(2);
        QPlainTextEdit *primero = memo(comunes, textos[0].memo);
        ASSERT_TRUE(primero);
        primero->setFocus();
        // Typing with two Returns makes the blank line, giving the same text as textos[0]:
        // "Estimado cliente:\n\nHemos dado de alta su RMA.".
        QTest::keyClicks(primero, QStringLiteral("Estimado cliente:"));
        QTest::keyClick(primero, Qt::Key_Return);
        QTest::keyClick(primero, Qt::Key_Return);
        QTest::keyClicks(primero, QStringLiteral("Hemos dado de alta su RMA."));
        for (const auto &t : textos) {
            QPlainTextEdit *m = memo(comunes, t.memo);
            ASSERT_TRUE(m) << t.memo;
            // The other memos are filled directly, and every memo is then checked against its
            // expected text.
            if (m != primero) m->setPlainText(t.texto);
            EXPECT_EQ(m->toPlainText(), t.texto) << t.memo;
        }
        auto *aceptar = comunes->findChild<QPushButton *>(QStringLiteral("BotonAceptar"));
        ASSERT_TRUE(aceptar);
        QTest::mouseClick(aceptar, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(ventana.contenedor()->cuantas(), 0) << "aceptada, la pantalla se cierra";
        // Accepting must raise no warning.
        EXPECT_TRUE(mensajes.avisos.empty());
        // Each of the six text files must exist in the folder after accepting.
        for (const auto &t : textos)
            EXPECT_TRUE(QFile::exists(carpeta.fichero(QString::fromLatin1(t.fichero)))) << t.fichero;
    }

    // The program starts again.
    ModulosDatos modulos;
    Preferencias preferencias;
    Cableado cableado(modulos, preferencias);
    TFormPrincipal ventana(modulos, ParametrosArranque(argumentosSuite(bd, bd.parametros().clave)));
    ASSERT_TRUE(ventana.iniciado());
    registrarPantallasPermisosPreferencias(ventana.registro(), modulos, preferencias);
    for (const auto &t : textos)
        EXPECT_EQ(textoAviso(modulos.estado, t.tipo).join(QLatin1Char('\n')), t.texto) << t.fichero;
    ventana.show();
    QApplication::processEvents();
    TFormComunes *comunes = abrirPreferencias(ventana);
    ASSERT_TRUE(comunes);
    for (const auto &t : textos)
        EXPECT_EQ(memo(comunes, t.memo)->toPlainText(), t.texto) << t.memo;

    // Pictures of the two notification pages as they come back, for a person to look at.
    const QString capturas = qEnvironmentVariable("RMA_DIR_CAPTURAS");
    // Pictures are taken only when RMA_DIR_CAPTURAS is set, and the folder is created if it is
    // missing.
    if (!capturas.isEmpty()) {
        QDir().mkpath(capturas);
        // The mail captures use page 2 with sub-page 0, and the SMS captures use page 3 with
        // sub-page 2.
        comunes->pestanas()->setCurrentIndex(2);
        comunes->pestanasCorreo()->setCurrentIndex(0);
        QApplication::processEvents();
        comunes->grab().save(capturas + QStringLiteral("/preferencias_textos_correo.png"));
        comunes->pestanas()->setCurrentIndex(3);
        comunes->pestanasSMS()->setCurrentIndex(2);
        QApplication::processEvents();
        comunes->grab().save(capturas + QStringLiteral("/preferencias_textos_sms.png"));
    }
}
