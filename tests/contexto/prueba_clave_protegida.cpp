/*
 * Checks ClaveProtegida, which seals a text with a key kept in a file and opens it again. The key
 * file is created on first sealing, with permissions for the owner and group only, and is
 * tightened again if someone loosened it. Sealed text carries a prefix, and text without the
 * prefix passes through unchanged. Any sealed value that cannot be opened throws
 * ErrorClaveProtegida with a message that never contains the plain text. clavesIguales compares
 * passwords exactly.
 */
#include "contexto/ClaveProtegida.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace rma;

namespace {

class ClaveProtegidaPrueba : public ::testing::Test
{
protected:
    // The key sits in a subfolder that does not exist yet, so sealing must also create that
    // folder.
    QString rutaClave() const { return m_dir.filePath(QStringLiteral("equipo/ClaveEquipo.key")); }
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(ClaveProtegidaPrueba, IdaYVueltaSinQueSeLeaEnElTexto)
{
    // Building the object alone creates no file.
    const ClaveProtegida clave(rutaClave());
    EXPECT_FALSE(QFile::exists(rutaClave()));
    const QString clara = QStringLiteral("Contraseña del SMS 123");
    const QString sellada = clave.proteger(clara);
    EXPECT_TRUE(sellada.startsWith(ClaveProtegida::prefijo()));
    EXPECT_FALSE(sellada.contains(QStringLiteral("Contrase")));
    EXPECT_FALSE(sellada.contains(QStringLiteral("123")));
    EXPECT_EQ(clave.desproteger(sellada), clara);
    // A new nonce every time: the same password never gives the same text.
    EXPECT_NE(clave.proteger(clara), sellada);
    // An empty text seals to an empty string, not to a prefix with nothing after it.
    EXPECT_TRUE(clave.proteger(QString()).isEmpty());
}

TEST_F(ClaveProtegidaPrueba, LaClaveLaLeenElDuenoYElGrupoDeLaInstalacionYNadieMas)
{
    ClaveProtegida(rutaClave()).proteger(QStringLiteral("x"));
    const QFileInfo fichero(rutaClave());
    ASSERT_TRUE(fichero.exists());
    // Exactly 32 bytes of key.
    EXPECT_EQ(fichero.size(), 32);
    const auto ajenos = QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // No rights for others, and no write or execute for the group. Only the read bits are
    // expected.
    EXPECT_EQ(fichero.permissions() & (ajenos | QFile::WriteGroup | QFile::ExeGroup),
              QFile::Permissions());
    EXPECT_TRUE(fichero.permissions() & QFile::ReadGroup);
    EXPECT_TRUE(fichero.permissions() & QFile::ReadOwner);
    // The key takes the group of the installation's folder.
    const QFileInfo carpeta(fichero.absolutePath());
    EXPECT_EQ(fichero.groupId(), carpeta.groupId());
    // A folder it had to make is the owner's and the group's only.
    EXPECT_EQ(carpeta.permissions() & (QFile::ReadOther | QFile::ExeOther | QFile::WriteOther),
              QFile::Permissions());
    // Someone opened it up: it is closed again when used.
    QFile::setPermissions(rutaClave(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                           QFile::WriteGroup | QFile::ReadOther);
    ClaveProtegida(rutaClave()).proteger(QStringLiteral("x"));
    EXPECT_EQ(QFileInfo(rutaClave()).permissions() & (ajenos | QFile::WriteGroup),
              QFile::Permissions());
}

// The key goes beside the preferences of the installation and never changes the folder's own
// permissions (it is the executable's folder, shared by the installation's users).
TEST_F(ClaveProtegidaPrueba, LaClaveEstaJuntoALaConfiguracionSinTocarSuCarpeta)
{
    // A folder with group write and other read and execute stands for an installation folder
    // shared by its users.
    const QString carpeta = m_dir.filePath(QStringLiteral("instalacion"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    const auto modo = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                      QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(carpeta, modo));
    const QString clave =
        ClaveProtegida::rutaClaveInstalacion(carpeta + QStringLiteral("/PreferenciasRMA"));
    // The key replaces the file name of the preferences path, in the same folder.
    EXPECT_EQ(clave, carpeta + QStringLiteral("/ClaveRMA.key"));
    ClaveProtegida(clave).proteger(QStringLiteral("x"));
    EXPECT_TRUE(QFile::exists(clave));
    // Every bit of the folder's mode is still set after the key is written there.
    EXPECT_EQ(QFileInfo(carpeta).permissions() & modo, modo);
}

TEST_F(ClaveProtegidaPrueba, UnValorSinPrefijoSeAceptaTalCual)
{
    const ClaveProtegida clave(rutaClave());
    // Both a value without the prefix and an empty value come back exactly as given.
    EXPECT_EQ(clave.desproteger(QStringLiteral("antigua")), QStringLiteral("antigua"));
    EXPECT_EQ(clave.desproteger(QString()), QString());
    EXPECT_FALSE(QFile::exists(rutaClave())) << "leer un valor sin sellar no crea la clave";
}

TEST_F(ClaveProtegidaPrueba, LoQueNoSePuedeAbrirDaUnErrorClaro)
{
    const ClaveProtegida clave(rutaClave());
    const QString sellada = clave.proteger(QStringLiteral("secreta"));

    QStringList manipuladas;
    QString cambiada = sellada;
    // An index ten characters past the prefix falls inside the sealed body. Swapping the character
    // there between A and B always changes it.
    const int i = static_cast<int>(ClaveProtegida::prefijo().size()) + 10;
    cambiada[i] = cambiada[i] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    // Four values that cannot be opened: one changed character, four characters cut from the end,
    // characters outside the encoding, and the prefix with nothing after it.
    manipuladas << cambiada << sellada.left(sellada.size() - 4)
                << ClaveProtegida::prefijo() + QStringLiteral("@@@") << ClaveProtegida::prefijo();
    for (const QString &m : manipuladas) {
        try {
            clave.desproteger(m);
            ADD_FAILURE() << "se abrió " << m.toStdString();
        } catch (const ErrorClaveProtegida &e) {
            EXPECT_TRUE(e.texto().contains(QStringLiteral("no se puede leer")))
                << e.texto().toStdString();
            // The message must not leak the plain text.
            EXPECT_FALSE(e.texto().contains(QStringLiteral("secreta")));
        }
    }

    // Another installation's key.
    QTemporaryDir otro;
    const ClaveProtegida ajena(otro.filePath(QStringLiteral("ClaveEquipo.key")));
    ajena.proteger(QStringLiteral("y"));
    // A value sealed with one key file does not open with another installation's key.
    EXPECT_THROW(ajena.desproteger(sellada), ErrorClaveProtegida);

    // The key file gone.
    QFile::remove(rutaClave());
    try {
        clave.desproteger(sellada);
        ADD_FAILURE();
    } catch (const ErrorClaveProtegida &e) {
        EXPECT_TRUE(e.texto().contains(QStringLiteral("Falta la clave")));
    }
    // Opening with the key file gone fails and leaves no new key behind.
    EXPECT_FALSE(QFile::exists(rutaClave())) << "abrir no inventa una clave nueva";

    // A key file of the wrong size.
    QFile f(rutaClave());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("corta");
    f.close();
    // A 5-byte key file is refused both when opening and when sealing.
    EXPECT_THROW(clave.desproteger(sellada), ErrorClaveProtegida);
    EXPECT_THROW(clave.proteger(QStringLiteral("z")), ErrorClaveProtegida);
}

TEST(ClavesIguales, ExactasYSensiblesAMayusculas)
{
    const struct
    {
        const char *a;
        const char *b;
        bool iguales;
    } casos[] = {
        {"Clave1", "Clave1", true},
        {"Clave1", "clave1", false},
        {"Clave1", "Clave1 ", false},
        {"Clave1", "Clave", false},
        {"", "", true},
        {"", "x", false},
        {"Ñandú", "Ñandú", true},
        {"Ñandú", "ñandú", false},
    };
    // A trailing space, a missing character or a different case makes two passwords different, and
    // this holds for non-ASCII letters as well. Two empty strings are equal.
    for (const auto &c : casos)
        EXPECT_EQ(clavesIguales(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.iguales)
            << c.a << " / " << c.b;
}
