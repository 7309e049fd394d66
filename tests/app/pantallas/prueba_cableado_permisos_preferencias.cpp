// The permissions, the preferences and their screens plugged into start-up and the main window
// the way the program does it.

#include "../EntornoArranque.h"
#include "../EntornoPermisos.h"

#include "ContenedorVentanas.h"
#include "InstalacionPermisosPreferencias.h"
#include "PantallasPermisosPreferencias.h"
#include "PermisosUsuario.h"
#include "Preferencias.h"
#include "TFormComunes.h"
#include "TFormLogin.h"
#include "TFormPermisosUsuarios.h"
#include "TFormPrincipal.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

using namespace rma;
using namespace rma::pruebas;

namespace {

// What the program installs once, undone when the test ends (other tests run start-up too).
struct Cableado
{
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
    }
};

} // namespace

TEST(CableadoPermisosPreferencias, ArranquePrimeraVisualizacionYEntradasDelMenu)
{
    RMA_EXIGIR_BASE_DATOS();
    CarpetaPrivada carpeta;
    QTemporaryDir claves;
    ClaveProtegida::redirigirClaveEquipo(claves.filePath(QStringLiteral("ClaveEquipo.key")));
    MensajesGuion mensajes;
    BaseDatosPrueba bd(plantillaPermisos());
    QFile f(carpeta.fichero(QStringLiteral("PreferenciasRMA")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Clientes]\nAlmacenRMACliente=2\nSerieRMACliente=10\n");
    f.close();

    ModulosDatos modulos;
    Preferencias preferencias; // the working context's member, once it has one
    Cableado cableado(modulos, preferencias);
    int modales = 0;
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
        TFormPrincipal ventana(modulos, ParametrosArranque(argumentosSuite(bd, bd.parametros().clave)));
        ASSERT_TRUE(ventana.iniciado());
        registrarPantallasPermisosPreferencias(ventana.registro(), modulos, preferencias);

        // Start-up read the preferences.
        EXPECT_EQ(preferencias.AlmacenC, kAlmacenSat);
        EXPECT_EQ(preferencias.SerieC, 10);
        EXPECT_EQ(modulos.contexto.CodigoAlmacenDefecto, QStringLiteral("SAT"));

        // The first show gave the user a permissions row.
        ventana.show();
        QApplication::processEvents();
        PermisosUsuario *permisos = PermisosUsuario::instancia();
        ASSERT_TRUE(permisos);
        EXPECT_EQ(permisos->valor(QStringLiteral("ACCESO_PREFERENCIAS")), QStringLiteral("1"));

        // "Preferencias" opens embedded; "&Aceptar" writes the file and closes it.
        ventana.ejecutarAccion(AccionPrincipal::Preferencias);
        auto *comunes = qobject_cast<TFormComunes *>(ventana.contenedor()->buscar(QStringLiteral("TFormComunes")));
        ASSERT_TRUE(comunes);
        QApplication::processEvents();
        EXPECT_TRUE(comunes->aceptar());
        QApplication::processEvents();
        EXPECT_EQ(ventana.contenedor()->cuantas(), 0);
        EXPECT_TRUE(QFile::exists(carpeta.fichero(QStringLiteral("PreferenciasRMA"))));
        EXPECT_EQ(leerFicheroPreferencias(carpeta.fichero(QStringLiteral("PreferenciasRMA"))).SerieC, 10);

        // The gate: a wrong password opens nothing.
        instalarPeticionClave([](QWidget *) { return std::optional<QString>(QStringLiteral("mala")); });
        ventana.ejecutarAccion(AccionPrincipal::PermisosUsuario);
        EXPECT_EQ(modales, 0);
        EXPECT_TRUE(mensajes.ultimo().texto.endsWith(QStringLiteral("La contraseña introducida no es válida.")));

        // The right one opens the editor, where "Preferencias" is unticked and accepted...
        const QString buena = bd.parametros().clave;
        instalarPeticionClave([buena](QWidget *) { return std::optional<QString>(buena); });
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
