/*
 * Tests, with GoogleTest, how preferences are read from and written to the installation's INI
 * file, how the SMS password is sealed with a key file kept beside it, how notification templates
 * are kept as plain text files, and how reading preferences against the database settles
 * warehouses, series and texts. The helpers at the top write raw bytes and walk the key table from
 * clavesPreferencias(), so round trips cover every preference without naming each one. The key
 * tests fork children that switch system user through comoUsuario, and the one that does so only
 * runs as root. Database tests share the LecturaPreferencias fixture, and the last ones cover each
 * user's own preferences file.
 */
#include "../app/EntornoPermisos.h"
#include "app/InstalacionPermisosPreferencias.h"
#include "app/LecturaPreferencias.h"
#include "contexto/ClaveProtegida.h"
#include "contexto/FicheroIni.h"
#include "contexto/Preferencias.h"
#include "contexto/TextosAvisos.h"
#include "data/ErrorDataSet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace rma;
using namespace rma::pruebas;

namespace {

using P = Preferencias;

// Reads the whole file as UTF-8; the open result is not checked, so a missing file gives an empty
// string.
QString leerTexto(const QString &ruta)
{
    QFile f(ruta);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

// Writes the bytes exactly as given, truncating any old content, so tests can lay down CR LF
// endings and non-UTF-8 bytes as another program would.
void escribirTexto(const QString &ruta, const QByteArray &texto)
{
    QFile f(ruta);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(texto);
}

// Every member of the table with a value of its own, none of them a default.
Preferencias todasDistintas()
{
    Preferencias p;
    // n grows by one for each key, so each int member gets its own value, seven apart from the
    // previous one.
    int n = 2;
    for (const ClavePreferencia &c : clavesPreferencias()) {
        // A key's member is either an int or a QString member pointer; get_if picks the int case
        // and the else branch takes the QString one.
        if (const auto *m = std::get_if<int P::*>(&c.miembro))
            p.**m = n * 7 + 1;
        else
            p.*std::get<QString P::*>(c.miembro) =
                QStringLiteral(" Valor ñ «%1» = \"x\" ").arg(c.clave);
        ++n;
    }
    p.AlmacenProductoTerminadoSN = 1; // otherwise its warehouse is written as 0
    return p;
}

// Compares two preference sets key by key, naming the key in each failure message.
void esperarIguales(const Preferencias &a, const Preferencias &b)
{
    for (const ClavePreferencia &c : clavesPreferencias()) {
        if (const auto *m = std::get_if<int P::*>(&c.miembro))
            EXPECT_EQ(a.**m, b.**m) << c.clave.toStdString();
        else
            EXPECT_EQ(a.*std::get<QString P::*>(c.miembro), b.*std::get<QString P::*>(c.miembro))
                << c.clave.toStdString();
    }
}

} // namespace

// With no file every preference keeps its default, and reading must not create the file.
TEST(FicheroPreferencias, SinFicheroTodoTomaSuValorPorDefecto)
{
    InstalacionPrivada instalacion;
    const Preferencias p =
        leerFicheroPreferencias(instalacion.fichero(QStringLiteral("PreferenciasRMA")));
    EXPECT_EQ(p.AlmacenC, 1);
    EXPECT_EQ(p.SerieC, 1);
    EXPECT_EQ(p.AlmacenP, 1);
    EXPECT_EQ(p.SerieP, 1);
    EXPECT_EQ(p.DiasValidezC, 15);
    EXPECT_EQ(p.DiasSolucionP, 15);
    // 15 is the default and it is not 1: the checks are off.
    EXPECT_EQ(p.ComprobarDiasValidez, 15);
    EXPECT_EQ(p.ComprobarDiasSolucion, 15);
    EXPECT_EQ(p.IdSerieDocumentoAbono, 0);
    EXPECT_EQ(p.CorreoAsignacion, 0);
    EXPECT_TRUE(p.PaswwordESENDEX.isEmpty());
    EXPECT_FALSE(QFile::exists(instalacion.fichero(QStringLiteral("PreferenciasRMA"))));
}

// The hand-written file uses CR LF, ';' comments, a lower-case section and key name, spaces around
// '=', a quoted value and a non-UTF-8 byte; all of it must still be read.
TEST(FicheroPreferencias, UnFicheroEscritoAManoSeAcepta)
{
    InstalacionPrivada instalacion;
    const QString ruta = instalacion.fichero(QStringLiteral("PreferenciasRMA"));
    escribirTexto(ruta, "; preferencias del SAT\r\n"
                        "[clientes]\r\n"
                        "AlmacenRMACliente = 2\r\n"
                        "diasvalidez=30\r\n"
                        "ComprobarDiasValidez=1\r\n"
                        "DiasSolucion=muchos\r\n"
                        "FormularioDefecto_1=\"Hoja de Recepci\xf3n\"\r\n"
                        "\r\n"
                        "[SMS_ESENDEX]\r\n"
                        "UsuarioESENDEX=sat@empresa\r\n"
                        "PaswwordESENDEX=antigua\r\n"
                        "[Comunes]\r\n"
                        "NumeroDisponibles=2\r\n");
    const Preferencias p = leerFicheroPreferencias(ruta);
    EXPECT_EQ(p.AlmacenC, 2);
    EXPECT_EQ(p.DiasValidezC, 30);
    EXPECT_EQ(p.ComprobarDiasValidez, 1);
    // ComprobarDiasSolucion is absent from the file, so it keeps its default of 15.
    EXPECT_EQ(p.ComprobarDiasSolucion, 15);
    EXPECT_EQ(p.DiasSolucionC, 15) << "un valor que no es un número toma el de por defecto";
    EXPECT_EQ(p.FormularioDefecto_1, QStringLiteral("Hoja de Recepción"));
    EXPECT_EQ(p.UsuarioESENDEX, QStringLiteral("sat@empresa"));
    // A password written before passwords were sealed is taken as it is.
    EXPECT_EQ(p.PaswwordESENDEX, QStringLiteral("antigua"));
    EXPECT_TRUE(p.errorPaswwordESENDEX.isEmpty());
    // The key NumeroDisponibles in [Comunes] fills the member NumDisponibles.
    EXPECT_EQ(p.NumDisponibles, 2);
}

TEST(FicheroPreferencias, LoQueSeEscribeSeLeeIgual)
{
    InstalacionPrivada instalacion;
    const QString ruta = instalacion.fichero(QStringLiteral("PreferenciasRMA"));
    // A comment and a foreign section already in the file must survive being written over.
    escribirTexto(ruta, "; comentario que se conserva\n[Otra]\nClaveAjena=1\n");
    Preferencias p = todasDistintas();
    // The password is given through fijarPaswwordESENDEX so that writing seals it instead of
    // storing the plain text.
    p.fijarPaswwordESENDEX(QStringLiteral("S3creta-Ñ"));
    escribirFicheroPreferencias(ruta, p);
    const Preferencias leidas = leerFicheroPreferencias(ruta);
    esperarIguales(p, leidas);
    EXPECT_EQ(leidas.PaswwordESENDEX, QStringLiteral("S3creta-Ñ"));

    const QString texto = leerTexto(ruta);
    EXPECT_TRUE(texto.contains(QStringLiteral("; comentario que se conserva")));
    EXPECT_TRUE(texto.contains(QStringLiteral("ClaveAjena=1")));
    EXPECT_FALSE(texto.contains(QStringLiteral("S3creta")))
        << "la contraseña no se lee en el fichero";
    // The file holds the sealed form, marked by ClaveProtegida's prefix after the key.
    EXPECT_TRUE(texto.contains(QStringLiteral("PaswwordESENDEX=") + ClaveProtegida::prefijo()));

    // Written again, unchanged, the file says the same.
    escribirFicheroPreferencias(ruta, leidas);
    esperarIguales(p, leerFicheroPreferencias(ruta));
}

// With AlmacenProductoTerminadoSN at 0, both keys are written as 0 even though the member still
// names a warehouse.
TEST(FicheroPreferencias, SinAlmacenDeAveriadosSeEscribenAmbasClavesACero)
{
    InstalacionPrivada instalacion;
    const QString ruta = instalacion.fichero(QStringLiteral("PreferenciasRMA"));
    Preferencias p;
    p.AlmacenProductoTerminadoSN = 0;
    p.Almacen_ProductoAveriado = kAlmacenAveriados;
    escribirFicheroPreferencias(ruta, p);
    const FicheroIni ini = FicheroIni::leer(ruta);
    EXPECT_EQ(ini.valor(QStringLiteral("Clientes"), QStringLiteral("AlmacenProductoTerminadoSN")),
              QStringLiteral("0"));
    EXPECT_EQ(ini.valor(QStringLiteral("Clientes"), QStringLiteral("Almacen_ProductoAveriado")),
              QStringLiteral("0"));
}

// A missing file, a missing key, zero, a negative number and a non-number all give one copy; only
// a positive value such as 3 is kept.
TEST(FicheroPreferencias, UnFormularioPorDefectoImprimeAlMenosUnaCopia)
{
    // What the file says and the copies the program works with (and the screen shows).
    const struct
    {
        const char *fichero;
        int copias1;
        int copias2;
    } casos[] = {
        {nullptr, 1, 1},
        {"[Clientes]\nFormularioDefecto_1=Resguardo\n", 1, 1},
        {"[Clientes]\nNCopiasFormularioDefecto_1=0\nNCopiasFormularioDefecto_2=0\n", 1, 1},
        {"[Clientes]\nNCopiasFormularioDefecto_1=-2\nNCopiasFormularioDefecto_2=dos\n", 1, 1},
        {"[Clientes]\nNCopiasFormularioDefecto_1=3\nNCopiasFormularioDefecto_2=1\n", 3, 1},
    };
    for (const auto &c : casos) {
        InstalacionPrivada instalacion;
        const QString ruta = instalacion.fichero(QStringLiteral("PreferenciasRMA"));
        // A null fichero leaves the folder without a preferences file, covering the case of
        // reading with no file.
        if (c.fichero) escribirTexto(ruta, c.fichero);
        const std::string caso = c.fichero ? c.fichero : "(sin fichero)";
        const Preferencias p = leerFicheroPreferencias(ruta);
        EXPECT_EQ(p.NCopiasFormularioDefecto_1, c.copias1) << caso;
        EXPECT_EQ(p.NCopiasFormularioDefecto_2, c.copias2) << caso;
        // Written back, the file keeps the number used.
        escribirFicheroPreferencias(ruta, p);
        const FicheroIni ini = FicheroIni::leer(ruta);
        EXPECT_EQ(ini.valor(QStringLiteral("Clientes"), QStringLiteral("NCopiasFormularioDefecto_1")),
                  QString::number(c.copias1))
            << caso;
        EXPECT_EQ(ini.valor(QStringLiteral("Clientes"), QStringLiteral("NCopiasFormularioDefecto_2")),
                  QString::number(c.copias2))
            << caso;
    }
    // Preferences set in code with no copies are written with one.
    InstalacionPrivada instalacion;
    const QString ruta = instalacion.fichero(QStringLiteral("PreferenciasRMA"));
    Preferencias p;
    p.NCopiasFormularioDefecto_2 = 0;
    escribirFicheroPreferencias(ruta, p);
    EXPECT_EQ(FicheroIni::leer(ruta).valor(QStringLiteral("Clientes"),
                                           QStringLiteral("NCopiasFormularioDefecto_2")),
              QStringLiteral("1"));
}

// A sealed password edited in the file must read as empty with an error, and saving again must not
// destroy the stored value.
TEST(FicheroPreferencias, UnaContrasenaManipuladaNoSeLeeYNoSePierde)
{
    InstalacionPrivada instalacion;
    const QString ruta = instalacion.fichero(QStringLiteral("PreferenciasRMA"));
    Preferencias p;
    p.fijarPaswwordESENDEX(QStringLiteral("original"));
    escribirFicheroPreferencias(ruta, p);
    QString texto = leerTexto(ruta);
    // Points five characters past the prefix, inside the sealed text; swapping that character
    // between 'A' and 'B' always changes it, so the value no longer opens.
    const int i = static_cast<int>(texto.indexOf(ClaveProtegida::prefijo())) +
                  ClaveProtegida::prefijo().size() + 5;
    texto[i] = texto[i] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    escribirTexto(ruta, texto.toUtf8());

    Preferencias leidas = leerFicheroPreferencias(ruta);
    EXPECT_TRUE(leidas.PaswwordESENDEX.isEmpty());
    EXPECT_TRUE(leidas.errorPaswwordESENDEX.contains(QStringLiteral("no se puede leer")));
    // Saving without typing a new one keeps what was stored.
    leidas.DiasValidezC = 20;
    escribirFicheroPreferencias(ruta, leidas);
    const FicheroIni ini = FicheroIni::leer(ruta);
    EXPECT_TRUE(ini.valor(QStringLiteral("SMS_ESENDEX"), QStringLiteral("PaswwordESENDEX"))
                    ->startsWith(ClaveProtegida::prefijo()));
    // PaswwordESENDEXIlegible keeps the stored text that could not be read; writing it back
    // unchanged gives the same text on the next read.
    EXPECT_EQ(leerFicheroPreferencias(ruta).PaswwordESENDEXIlegible,
              leidas.PaswwordESENDEXIlegible);
}

// ---------------------------------------------------------------------------- the installation's key

namespace {

// Runs `trabajo` in a child process as another system user (user id, main group, other groups)
// and gives back what it answered; nullopt when the child could not become that user or died.
std::optional<QByteArray> comoUsuario(uid_t uid, gid_t gid, const std::vector<gid_t> &grupos,
                                      const std::function<QByteArray()> &trabajo)
{
    int tubo[2];
    // The pipe carries the child's answer back to the parent.
    if (::pipe(tubo) != 0) return std::nullopt;
    const pid_t hijo = ::fork();
    if (hijo < 0) return std::nullopt;
    if (hijo == 0) {
        ::close(tubo[0]);
        // Groups are set before setuid, because once the process has given up root it can no
        // longer change its groups; any failure exits with status 2.
        if (::setgroups(grupos.size(), grupos.data()) != 0 || ::setgid(gid) != 0 ||
            ::setuid(uid) != 0)
            ::_exit(2);
        QByteArray r;
        // An exception in the child becomes its answer text rather than escaping into code the
        // fork copied from the parent.
        try {
            r = trabajo();
        } catch (const std::exception &e) {
            r = QByteArray("excepcion: ") + e.what();
        }
        // _exit skips the parent's handlers and destructors that the child inherited; a short
        // write exits with 3 so the parent discards the partial answer.
        const ssize_t escritos = ::write(tubo[1], r.constData(), r.size());
        ::_exit(escritos == r.size() ? 0 : 3);
    }
    ::close(tubo[1]);
    QByteArray r;
    char bloque[4096];
    ssize_t n;
    // Reads until end of file, which comes when the child exits; this works only because the
    // parent closed its own write end first. Reading before waitpid also keeps a long answer from
    // filling the pipe and blocking the child.
    while ((n = ::read(tubo[0], bloque, sizeof bloque)) > 0)
        r.append(bloque, n);
    ::close(tubo[0]);
    int estado = 0;
    ::waitpid(hijo, &estado, 0);
    // A child that was killed, or that exited with 2 or 3, gives nullopt.
    if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0) return std::nullopt;
    return r;
}

} // namespace

// Three system users: two clerks of the installation (its folder's group) and someone else. The
// first saves the SMS password; the second reads it; the third reads the preferences but not
// the password.
TEST(ClaveDeLaInstalacion, OtroUsuarioDeLaInstalacionLeeLaContrasenaYUnAjenoNo)
{
    // Only root can take on other user and group ids, so the test is skipped for anyone else.
    if (::geteuid() != 0) GTEST_SKIP() << "hace falta ser root para actuar como otros usuarios";
    // Bare numeric ids are enough for setuid and setgid; no matching system accounts are needed.
    constexpr gid_t kGrupoInstalacion = 64700;
    constexpr uid_t kPrimero = 64701, kSegundo = 64702, kAjeno = 64703;
    QTemporaryDir raiz(QStringLiteral("/tmp/rma-instalacion-XXXXXX"));
    ASSERT_TRUE(raiz.isValid());
    ::chmod(QFile::encodeName(raiz.path()).constData(), 0755);
    const QString carpeta = raiz.filePath(QStringLiteral("ModuloRMA"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    // The installation: its users write in it, others only read (no set-group-id bit, so the
    // key has to take the group itself).
    ASSERT_EQ(::chown(QFile::encodeName(carpeta).constData(), 0, kGrupoInstalacion), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(carpeta).constData(), 0775), 0);
    const QString ruta = carpeta + QStringLiteral("/PreferenciasRMA");

    // The first clerk's main group is its own id, so the installation group comes only from the
    // extra groups list.
    const auto guardado = comoUsuario(kPrimero, kPrimero, {kGrupoInstalacion}, [&] {
        Preferencias p;
        p.UsuarioESENDEX = QStringLiteral("sat@electronicanunez.es");
        p.fijarPaswwordESENDEX(QStringLiteral("ClaveSMS77"));
        escribirFicheroPreferencias(ruta, p);
        return QByteArray("guardado");
    });
    ASSERT_EQ(guardado, QByteArray("guardado"));
    EXPECT_FALSE(leerTexto(ruta).contains(QStringLiteral("ClaveSMS77")));

    const QString clave = carpeta + QStringLiteral("/ClaveRMA.key");
    struct stat st;
    // The key is owned by the clerk who saved, belongs to the installation group and has mode
    // 0640: the group can read it and other users cannot.
    ASSERT_EQ(::stat(QFile::encodeName(clave).constData(), &st), 0) << "la clave va junto a las preferencias";
    EXPECT_EQ(st.st_uid, kPrimero);
    EXPECT_EQ(st.st_gid, kGrupoInstalacion);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    // Each child answers with the user name, password and error joined by '|', which the parent
    // splits back into three parts.
    const auto leer = [&] {
        const Preferencias p = leerFicheroPreferencias(ruta);
        return (p.UsuarioESENDEX + QLatin1Char('|') + p.PaswwordESENDEX + QLatin1Char('|') +
                p.errorPaswwordESENDEX)
            .toUtf8();
    };
    const struct
    {
        const char *quien;
        uid_t uid;
        std::vector<gid_t> grupos;
        bool leeLaContrasena;
    } usuarios[] = {
        {"el que la guardó", kPrimero, {kGrupoInstalacion}, true},
        {"otro usuario de la instalación", kSegundo, {kGrupoInstalacion}, true},
        {"un usuario ajeno", kAjeno, {}, false},
    };
    for (const auto &u : usuarios) {
        const auto r = comoUsuario(u.uid, u.uid, u.grupos, leer);
        ASSERT_TRUE(r) << u.quien;
        const QStringList partes = QString::fromUtf8(*r).split(QLatin1Char('|'));
        ASSERT_EQ(partes.size(), 3) << u.quien;
        EXPECT_EQ(partes[0], QStringLiteral("sat@electronicanunez.es")) << u.quien;
        if (u.leeLaContrasena) {
            EXPECT_EQ(partes[1], QStringLiteral("ClaveSMS77")) << u.quien;
            EXPECT_TRUE(partes[2].isEmpty()) << u.quien << ": " << partes[2].toStdString();
        } else {
            EXPECT_TRUE(partes[1].isEmpty()) << u.quien;
            EXPECT_TRUE(partes[2].contains(QStringLiteral("No se puede leer la clave")))
                << partes[2].toStdString();
        }
    }
}

TEST(ClaveDeLaInstalacion, CadaInstalacionTieneLaSuyaYUnFicheroCopiadoNoRevelaNada)
{
    // Three separate folders act as three installations; the third never saves a password.
    QTemporaryDir uno, dos, tres;
    const auto preferencias = [](const QTemporaryDir &d) {
        return d.filePath(QStringLiteral("PreferenciasRMA"));
    };
    const auto clave = [](const QTemporaryDir &d) {
        return d.filePath(QStringLiteral("ClaveRMA.key"));
    };
    const auto leerBytes = [](const QString &ruta) {
        QFile f(ruta);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    };
    // Each installation makes its own key the first time a password is saved in it.
    for (const QTemporaryDir *d : {&uno, &dos}) {
        EXPECT_FALSE(QFile::exists(clave(*d)));
        Preferencias p;
        p.fijarPaswwordESENDEX(d == &uno ? QStringLiteral("DeLaPrimera")
                                         : QStringLiteral("DeLaSegunda"));
        escribirFicheroPreferencias(preferencias(*d), p);
        EXPECT_TRUE(QFile::exists(clave(*d)));
    }
    // The two installations must not share a key.
    EXPECT_NE(leerBytes(clave(uno)), leerBytes(clave(dos)));
    EXPECT_EQ(leerFicheroPreferencias(preferencias(uno)).PaswwordESENDEX,
              QStringLiteral("DeLaPrimera"));
    EXPECT_EQ(leerFicheroPreferencias(preferencias(dos)).PaswwordESENDEX,
              QStringLiteral("DeLaSegunda"));

    // The first one's file copied into another installation, or anywhere without a key.
    for (const QTemporaryDir *destino : {&dos, &tres}) {
        // QFile::copy does not overwrite an existing file, so the target is removed first.
        QFile::remove(preferencias(*destino));
        ASSERT_TRUE(QFile::copy(preferencias(uno), preferencias(*destino)));
        const Preferencias copia = leerFicheroPreferencias(preferencias(*destino));
        EXPECT_TRUE(copia.PaswwordESENDEX.isEmpty());
        EXPECT_FALSE(copia.errorPaswwordESENDEX.isEmpty());
    }
    // Reading a copied file in a folder with no key reports an error but must leave no key behind.
    EXPECT_FALSE(QFile::exists(clave(tres))) << "leer no crea una clave";
}

// A password saved by an earlier version, sealed with the key it kept for each system user,
// still reads for that user, and the next saving seals it with the installation's key.
TEST(ClaveDeLaInstalacion, UnaContrasenaDeLaClaveAnteriorDelUsuarioSePasaALaDeLaInstalacion)
{
    // Test mode moves QStandardPaths to test folders; the check on "qttest" keeps the test away
    // from the real user's key.
    QStandardPaths::setTestModeEnabled(true);
    const QString anterior = ClaveProtegida::rutaClaveAnteriorDelUsuario();
    ASSERT_TRUE(anterior.contains(QStringLiteral("qttest"))) << anterior.toStdString();
    QFile::remove(anterior);
    InstalacionPrivada instalacion;
    const QString ruta = instalacion.fichero(QStringLiteral("PreferenciasRMA"));
    // Builds a file whose password is sealed with the earlier per-user key, as an earlier version
    // stored it.
    escribirTexto(ruta, (QStringLiteral("[SMS_ESENDEX]\nPaswwordESENDEX=") +
                         ClaveProtegida(anterior).proteger(QStringLiteral("DeAntes")) +
                         QStringLiteral("\n"))
                            .toUtf8());

    Preferencias p = leerFicheroPreferencias(ruta);
    EXPECT_EQ(p.PaswwordESENDEX, QStringLiteral("DeAntes"));
    EXPECT_TRUE(p.errorPaswwordESENDEX.isEmpty());
    EXPECT_FALSE(QFile::exists(instalacion.rutaClave())) << "leer no crea la clave";

    // Saving seals the password again with the installation key, which is created at this point.
    escribirFicheroPreferencias(ruta, p);
    EXPECT_TRUE(QFile::exists(instalacion.rutaClave()));
    // The old per-user key and its folder are deleted, so the final read can only succeed through
    // the installation key.
    QFile::remove(anterior);
    QDir().rmdir(QFileInfo(anterior).absolutePath());
    EXPECT_EQ(leerFicheroPreferencias(ruta).PaswwordESENDEX, QStringLiteral("DeAntes"));
    QStandardPaths::setTestModeEnabled(false);
}

// ---------------------------------------------------------------------------- notification texts

TEST(PlantillasAvisos, CadaTextoEnSuFicheroYSeLeeIgual)
{
    // delPrograma gives the program's template store, which keeps each kind of text as a file in
    // the installation folder.
    InstalacionPrivada instalacion;
    AlmacenTextosAvisos &plantillas = PlantillasAvisosEnFicheros::delPrograma();
    // The cases cover empty lines inside a text, a trailing empty line, a single empty line, an
    // empty list, and edge spaces with non-ASCII characters.
    const struct
    {
        TipoTextoAviso tipo;
        const char *fichero;
        QStringList lineas;
    } casos[] = {
        {TipoTextoAviso::Asignacion, "Asignacion.asc",
         {QStringLiteral("Estimado cliente:"), QString(),
          QStringLiteral("Hemos dado de alta su solicitud de devolución.")}},
        {TipoTextoAviso::Recepcion, "Recepcion.asc",
         {QStringLiteral("  Sangría y «comillas» = ñ, ü, ç  ")}},
        {TipoTextoAviso::Solucion, "Solucion.asc",
         {QStringLiteral("Termina con una línea vacía"), QString()}},
        {TipoTextoAviso::SMSAsignacion, "AsignacionSMS.asc", {QString()}},
        {TipoTextoAviso::SMSRecepcion, "RecepcionSMS.asc", {}},
        {TipoTextoAviso::SMSSolucion, "SolucionSMS.asc",
         {QStringLiteral("Su artículo reparado ya está en camino.")}},
    };
    for (const auto &c : casos)
        plantillas.guardar(c.tipo, c.lineas);
    for (const auto &c : casos) {
        const QString ruta = instalacion.fichero(QString::fromLatin1(c.fichero));
        ASSERT_TRUE(QFile::exists(ruta)) << c.fichero;
        EXPECT_EQ(plantillas.leer(c.tipo), c.lineas) << c.fichero;
    }
    // Plain text, one line a line.
    EXPECT_EQ(leerTexto(instalacion.fichero(QStringLiteral("Asignacion.asc"))),
              QStringLiteral("Estimado cliente:\n\nHemos dado de alta su solicitud de "
                             "devolución.\n"));
    // An empty list of lines leaves a file of zero bytes.
    EXPECT_EQ(QFileInfo(instalacion.fichero(QStringLiteral("RecepcionSMS.asc"))).size(), 0);

    // Saving again replaces the whole text.
    plantillas.guardar(TipoTextoAviso::Asignacion, {QStringLiteral("Corto")});
    EXPECT_EQ(plantillas.leer(TipoTextoAviso::Asignacion), QStringList{QStringLiteral("Corto")});
}

TEST(PlantillasAvisos, FicherosDeWindowsFicherosQueFaltanYCarpetasQueNoDejanEscribir)
{
    InstalacionPrivada instalacion;
    AlmacenTextosAvisos &plantillas = PlantillasAvisosEnFicheros::delPrograma();
    // Written by a Windows program: Latin-1 and CR LF.
    escribirTexto(instalacion.fichero(QStringLiteral("Recepcion.asc")),
                  "Su producto ha sido recepcionado.\r\n\r\nServicio T\xe9\x63nico\r\n");
    // CR LF endings and the Latin-1 byte are turned back into plain lines, and the empty line in
    // the middle is kept.
    EXPECT_EQ(plantillas.leer(TipoTextoAviso::Recepcion),
              (QStringList{QStringLiteral("Su producto ha sido recepcionado."), QString(),
                           QStringLiteral("Servicio Técnico")}));
    // A missing file is an empty text, and reading makes no file.
    EXPECT_TRUE(plantillas.leer(TipoTextoAviso::Solucion).isEmpty());
    EXPECT_FALSE(QFile::exists(instalacion.fichero(QStringLiteral("Solucion.asc"))));

    // A file that cannot be written says which one.
    ASSERT_TRUE(QDir(instalacion.ruta()).mkdir(QStringLiteral("AsignacionSMS.asc")));
    try {
        plantillas.guardar(TipoTextoAviso::SMSAsignacion, {QStringLiteral("x")});
        // Reached only if guardar returned without throwing.
        ADD_FAILURE() << "se guardó sobre una carpeta";
    } catch (const ErrorDataSet &e) {
        // The ErrorDataSet text must name the file that could not be written.
        EXPECT_TRUE(e.texto().contains(QStringLiteral("AsignacionSMS.asc"))) << e.texto().toStdString();
    }
}

// ---------------------------------------------------------------------------- with the database

class LecturaPreferencias : public ::testing::Test
{
protected:
    void SetUp() override { RMA_EXIGIR_BASE_DATOS(); }
    // The configuration path from the context, which is where LeerPreferencias reads the
    // preferences file.
    QString ruta() const { return entorno->modulos->contexto.Configuracion; }
    // Each test gets a new environment, so changes made to its database and context do not carry
    // over.
    std::unique_ptr<EntornoModulos> entorno = std::make_unique<EntornoModulos>();
};

// A warehouse of 0 takes the group's first warehouse, whose code is copied both into the
// preferences and into the context.
TEST_F(LecturaPreferencias, AlmacenCeroTomaElPrimeroDelGrupo)
{
    escribirTexto(ruta(), "[Clientes]\nAlmacenRMACliente=0\nSerieRMACliente=12\n");
    Preferencias p;
    LeerPreferencias(*entorno->modulos, p);
    EXPECT_EQ(p.AlmacenC, kAlmacenCentral);
    EXPECT_EQ(p.CodigoAlmacenDefecto, QStringLiteral("CEN"));
    EXPECT_EQ(entorno->modulos->contexto.CodigoAlmacenDefecto, QStringLiteral("CEN"));
    TDatosRMAProveedores &prov = *entorno->modulos->datosRMAProveedores;
    // The series query in the providers' data is left on series 12, the one read from the file.
    EXPECT_EQ(prov.IBQSeriesDocumentos.campo(QStringLiteral("IDSERIESDOCUMENTOS")).comoEntero(),
              12);
    // Only the group's warehouses and the company's series.
    prov.IBDSETAlmacenes.leerTodo();
    EXPECT_EQ(prov.IBDSETAlmacenes.recuento(), 3);
    // A correct file raises no dialog.
    EXPECT_TRUE(entorno->mensajes.dialogos.empty());
}

// A series that cannot number customer RMAs would refuse every new one: the company's first
// series that numbers them stands in for it. One that numbers them is kept.
TEST_F(LecturaPreferencias, SerieQueNoNumeraRMAsTomaLaPrimeraQueLosNumera)
{
    // "A" (10) comes first by code but gives no number; 20 is another company's.
    entorno->ejecutar(QStringLiteral("UPDATE SERIESDOCUMENTOS SET RMACLIENTE = "
                                     "IIF(IDSERIESDOCUMENTOS IN (12, 20), 5, NULL)"));
    // Every case except the last ends on series 12, the company's first series that numbers RMAs.
    const struct
    {
        const char *fichero;
        int serie;
    } casos[] = {
        {"[Clientes]\nSerieRMACliente=0\n", 12},
        {"[Clientes]\nSerieRMACliente=10\n", 12},
        {"[Clientes]\nSerieRMACliente=20\n", 12},
        {"[Clientes]\nSerieRMACliente=999\n", 12},
        {"[Clientes]\n", 12}, // the default, 1, is no series of the company
        {"[Clientes]\nSerieRMACliente=12\n", 12},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.fichero);
        escribirTexto(ruta(), c.fichero);
        Preferencias p;
        LeerPreferencias(*entorno->modulos, p);
        EXPECT_EQ(p.SerieC, c.serie);
    }
    // With RMACLIENTE at 0 rather than NULL, series 10 counts as numbering RMAs, so a file that
    // names it keeps it.
    entorno->ejecutar(QStringLiteral("UPDATE SERIESDOCUMENTOS SET RMACLIENTE = 0 WHERE IDSERIESDOCUMENTOS = 10"));
    escribirTexto(ruta(), "[Clientes]\nSerieRMACliente=10\n");
    Preferencias p;
    LeerPreferencias(*entorno->modulos, p);
    EXPECT_EQ(p.SerieC, 10);
}

// The warehouse from the file and the warehouse for faulty goods are both resolved to code and
// name; two other keys reach the context and the state.
TEST_F(LecturaPreferencias, AlmacenDelFicheroYAlmacenDeAveriados)
{
    escribirTexto(ruta(), "[Clientes]\nAlmacenRMACliente=2\nAlmacenProductoTerminadoSN=1\n"
                          "Almacen_ProductoAveriado=4\nSerieAbonoRMACliente=11\n"
                          "VerMapaVisorAlInicio_SN=1\n");
    Preferencias p;
    LeerPreferencias(*entorno->modulos, p);
    EXPECT_EQ(p.AlmacenC, kAlmacenSat);
    EXPECT_EQ(p.CodigoAlmacenDefecto, QStringLiteral("SAT"));
    EXPECT_EQ(p.CodigoAlmacen_ProductoAveriado, QStringLiteral("AVE"));
    EXPECT_EQ(p.NombreAlmacen_ProductoAveriado, QStringLiteral("Producto averiado"));
    EXPECT_EQ(entorno->modulos->contexto.VerMapaVisorAlInicio_SN, 1);
    EXPECT_EQ(entorno->modulos->estado.IdSerieDocumentoAbono, 11);

    // With the flag off the warehouse is dropped.
    escribirTexto(ruta(), "[Clientes]\nAlmacenProductoTerminadoSN=0\nAlmacen_ProductoAveriado=4\n");
    LeerPreferencias(*entorno->modulos, p);
    EXPECT_EQ(p.Almacen_ProductoAveriado, 0);
    EXPECT_TRUE(p.CodigoAlmacen_ProductoAveriado.isEmpty());
}

// The number from the file is kept, but the default warehouse code falls back to the first
// warehouse.
TEST_F(LecturaPreferencias, UnAlmacenQueYaNoExisteDejaLaBusquedaEnElPrimero)
{
    escribirTexto(ruta(), "[Clientes]\nAlmacenRMACliente=99\n");
    Preferencias p;
    LeerPreferencias(*entorno->modulos, p);
    EXPECT_EQ(p.AlmacenC, 99);
    EXPECT_EQ(p.CodigoAlmacenDefecto, QStringLiteral("CEN"));
}

TEST_F(LecturaPreferencias, UnaContrasenaIlegibleSeExplicaYElRestoSeLee)
{
    // The text after the prefix cannot be opened, so the password is unreadable while the rest of
    // the file is fine.
    escribirTexto(ruta(),
                  (QStringLiteral("[Clientes]\nDiasValidez=21\n[SMS_ESENDEX]\nPaswwordESENDEX=") +
                   ClaveProtegida::prefijo() + QStringLiteral("no-es-base64!!\n"))
                      .toUtf8());
    Preferencias p;
    LeerPreferencias(*entorno->modulos, p);
    EXPECT_EQ(p.DiasValidezC, 21);
    // Exactly one error dialog is shown, and its long text asks the user to type the password
    // again.
    ASSERT_EQ(entorno->mensajes.dialogos.size(), 1u);
    EXPECT_EQ(entorno->mensajes.ultimo().tipo, Dialogo::AvisoError);
    EXPECT_TRUE(
        entorno->mensajes.ultimo().textoLargo.contains(QStringLiteral("Vuelva a escribirla")));
}

namespace {
// An in-memory template store keyed by the int value of the kind of text; a kind never saved reads
// as an empty list through QHash::value.
class AlmacenEnMemoria : public AlmacenTextosAvisos
{
public:
    QStringList leer(TipoTextoAviso tipo) override { return textos.value(static_cast<int>(tipo)); }
    void guardar(TipoTextoAviso tipo, const QStringList &l) override
    {
        textos.insert(static_cast<int>(tipo), l);
    }
    QHash<int, QStringList> textos;
};
} // namespace

TEST_F(LecturaPreferencias, CargaLosSeisTextosDeAvisos)
{
    AlmacenEnMemoria almacen;
    almacen.textos.insert(static_cast<int>(TipoTextoAviso::Asignacion),
                          {QStringLiteral("Hola"), QStringLiteral("Adiós")});
    almacen.textos.insert(static_cast<int>(TipoTextoAviso::SMSSolucion),
                          {QStringLiteral("Enviado")});
    // The store is installed only for this read and removed before the local object goes out of
    // scope.
    AlmacenTextosAvisos::instalar(&almacen);
    Preferencias p;
    LeerPreferencias(*entorno->modulos, p);
    AlmacenTextosAvisos::instalar(nullptr);
    EXPECT_EQ(entorno->modulos->estado.TextoAsignacion,
              (QStringList{QStringLiteral("Hola"), QStringLiteral("Adiós")}));
    EXPECT_EQ(entorno->modulos->estado.TextoSMSSolucion, QStringList{QStringLiteral("Enviado")});
    // A kind with no text in the store gives an empty list.
    EXPECT_TRUE(entorno->modulos->estado.TextoRecepcion.isEmpty());
}

// Start-up's wiring: the texts of the template files reach the main window's lists.
TEST_F(LecturaPreferencias, ConElCableadoDelProgramaLosTextosSeLeenDeSusFicheros)
{
    // The templates are written as UTF-8 files, the way the program's own store saves them.
    escribirTexto(entorno->instalacion.fichero(QStringLiteral("Asignacion.asc")),
                  "Hola\nAdi\xc3\xb3s\n");
    escribirTexto(entorno->instalacion.fichero(QStringLiteral("SolucionSMS.asc")), "Enviado\n");
    // A text set beforehand checks that a missing file replaces it with an empty list instead of
    // keeping it.
    entorno->modulos->estado.TextoRecepcion = {QStringLiteral("de antes")};
    Preferencias p;
    // The start-up wiring is installed before reading; afterwards the text store and the three
    // TDatos hooks are cleared so the wiring does not reach later tests.
    instalarPermisosPreferencias(*entorno->modulos, p);
    LeerPreferencias(*entorno->modulos, p);
    AlmacenTextosAvisos::instalar(nullptr);
    TDatos::leerPreferencias = {};
    TDatos::comprobarFilaPermisos = {};
    TDatos::permisoLectura = {};
    EXPECT_EQ(entorno->modulos->estado.TextoAsignacion,
              (QStringList{QStringLiteral("Hola"), QStringLiteral("Adiós")}));
    EXPECT_EQ(entorno->modulos->estado.TextoSMSSolucion, QStringList{QStringLiteral("Enviado")});
    EXPECT_TRUE(entorno->modulos->estado.TextoRecepcion.isEmpty()) << "sin fichero, vacío";
}

// ---------------------------------------------------------------------------- per user

TEST(PreferenciasUsuario, SinFicheroLosAvisosEstanApagadosYNoSeCreaNada)
{
    // MensajesGuion collects the dialogs shown during the test so the test can check them.
    InstalacionPrivada instalacion;
    MensajesGuion mensajes;
    const PreferenciasUsuarioSuite r = leerPreferenciasUsuario(
        QStringLiteral("PRUEBAS"), QStringLiteral("TFormMantenimientoAverias"));
    EXPECT_FALSE(r.AvisarClienteBloqueado || r.AvisarArticuloBloqueado || r.AvisarStock);
    EXPECT_EQ(r.PreciosConIVAVentas, 0);
    // Reading a user's preferences when no file exists must not create it.
    EXPECT_FALSE(QFile::exists(rutaPreferenciasUsuario(QStringLiteral("PRUEBAS"))));
    EXPECT_TRUE(mensajes.dialogos.empty());
}

TEST(PreferenciasUsuario, LeeLosValoresYAnadeLaSeccionDeLaPantalla)
{
    InstalacionPrivada instalacion;
    MensajesGuion mensajes;
    const QString ruta = rutaPreferenciasUsuario(QStringLiteral("PRUEBAS"));
    EXPECT_EQ(ruta, instalacion.fichero(QStringLiteral("PreferenciasPRUEBAS.ini")));
    escribirTexto(ruta,
                  "[Comunes]\nAvisoClienteBloqueado=1\nAvisoStock=sí\nPreciosConIVAVentas=1\n");
    const PreferenciasUsuarioSuite r = leerPreferenciasUsuario(
        QStringLiteral("PRUEBAS"), QStringLiteral("TFormMantenimientoAverias"));
    EXPECT_TRUE(r.AvisarClienteBloqueado);
    EXPECT_FALSE(r.AvisarArticuloBloqueado);
    EXPECT_FALSE(r.AvisarStock);
    EXPECT_EQ(r.PreciosConIVAVentas, 1);
    ASSERT_EQ(mensajes.dialogos.size(), 1u);
    EXPECT_EQ(mensajes.ultimo().titulo, QStringLiteral("Error"));
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("Fallo al leer variable AvisoStock"));
    // After reading, the file also holds a section named after the screen, with key "0" set to
    // "0", and the values it already had are kept.
    const FicheroIni ini = FicheroIni::leer(ruta);
    EXPECT_EQ(ini.valor(QStringLiteral("TFormMantenimientoAverias"), QStringLiteral("0")),
              QStringLiteral("0"));
    EXPECT_EQ(ini.valor(QStringLiteral("Comunes"), QStringLiteral("AvisoClienteBloqueado")),
              QStringLiteral("1"));
}
