/*
 * Checks the settings layer: the path to the administration database, values coded as digits, INI
 * files read as Windows reads them, a machine-wide registry kept as an INI file, reading a setting
 * from the user's file and then the registry, and small platform helpers. Each test works inside a
 * CarpetaPrivada, and the functions under test find their files in that folder.
 */
#include "../app/EntornoArranque.h"

#include "app/Ayuda.h"
#include "contexto/ConfiguracionSuite.h"
#include "contexto/FicheroIni.h"
#include "contexto/RegistroSistema.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace rma;
using namespace rma::pruebas;

namespace {

// An ASSERT inside a void helper ends only this helper, not the test that called it.
void escribirFichero(const QString &ruta, const QByteArray &contenido)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenido);
}

// A file that cannot be opened reads as an empty array.
QByteArray leerFichero(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// ------------------------------------------------------------------ administration database

struct CasoRuta
{
    const char *baseDatos;
    const char *recurso;
    const char *esperada;
};

// The drive comes from the text after a host's colon, or else from the shared resource. For
// "AB:\\x" the host is AB, and the character after its colon is a backslash, giving "AB:\\:". For
// "empresa.fdb" with no resource, the drive is empty, giving "Localhost::".
TEST(RutaBaseAdministracion, SigueLaUnidadDelServidorOElRecursoCompartido)
{
    const CasoRuta casos[] = {
        // A local path (colon at position 2): this machine, on the shared resource's drive.
        {"C:\\Datos\\EMPRESA.GDB", "D", "Localhost:D:\\NorvanteSQL\\Administrador\\ADMINISTRACIONNV.GDB"},
        // Host, colon, drive: the same server and drive.
        {"SRV01:D:\\Datos\\EMPRESA.GDB", "X", "SRV01:D:\\NorvanteSQL\\Administrador\\ADMINISTRACIONNV.GDB"},
        {"SRV01:C:\\Datos\\X.GDB", "", "SRV01:C:\\NorvanteSQL\\Administrador\\ADMINISTRACIONNV.GDB"},
        // The suite's name for the local disk counts as no server at all.
        {"Mi PC (C:)\\Datos\\X.GDB", "E", "Localhost:E:\\NorvanteSQL\\Administrador\\ADMINISTRACIONNV.GDB"},
        // No colon, no resource.
        {"empresa.fdb", "", "Localhost::\\NorvanteSQL\\Administrador\\ADMINISTRACIONNV.GDB"},
        {"", "C", "Localhost:C:\\NorvanteSQL\\Administrador\\ADMINISTRACIONNV.GDB"},
        // A colon at position 1 or 2 is a drive, not a host.
        {":x", "F", "Localhost:F:\\NorvanteSQL\\Administrador\\ADMINISTRACIONNV.GDB"},
        {"AB:\\x", "F", "AB:\\:\\NorvanteSQL\\Administrador\\ADMINISTRACIONNV.GDB"},
    };
    for (const CasoRuta &c : casos)
        EXPECT_EQ(RutaBaseAdministracion(QString::fromUtf8(c.baseDatos), QString::fromUtf8(c.recurso)),
                  QString::fromUtf8(c.esperada))
            << c.baseDatos;
}

// ------------------------------------------------------------------ coded values

TEST(DecodificarValorNumerico, CuentaYCodigosDeCuatroCifras)
{
    // The first two digits are a count. Each following group of four digits is a decimal character
    // code. "03006700680069" reads as count 3 with codes 67, 68 and 69, which gives "CDE". A short
    // input, a group that is not digits, or a count that is not a number gives an empty result.
    // Groups past the count are ignored.
    const struct
    {
        const char *entrada;
        const char *salida;
    } casos[] = {
        {"", ""},
        {"00", ""},
        {"0300670069006A", ""},                 // a group that is not four digits
        {"03006700680069", "CDE"},
        {"0200830089", "SY"},
        {"010241", "ñ"},                        // Latin-1 code 241, padded to four digits
        {"01024", ""},                          // too short for its count
        {"XX0065", ""},                         // the count is not a number
        {"02006500660067", "AB"},               // characters beyond the count are ignored
    };
    for (const auto &c : casos)
        EXPECT_EQ(DecodificarValorNumerico(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.salida))
            << c.entrada;
}

// ------------------------------------------------------------------ INI files

TEST(FicheroIni, LeeComoWindowsYConservaLoQueNoEntiende)
{
    // Section and key names match in any case. Values are trimmed and lose their surrounding
    // quotes. Only the first '=' splits a line, so "a=b" stays whole, and "Vacia=" reads as
    // present but empty.
    const FicheroIni ini = FicheroIni::desdeTexto(
        QStringLiteral("; comentario\r\n[ConfiguracionNVSQL]\r\n UltimoRecursoCompartido = \"D\" \r\n"
                       "Vacia=\r\n[Otra]\r\nclave=a=b\r\n"));
    EXPECT_TRUE(ini.tieneSeccion(QStringLiteral("configuracionnvsql")));
    EXPECT_EQ(ini.valor(QStringLiteral("CONFIGURACIONNVSQL"), QStringLiteral("ultimorecursocompartido")),
              QStringLiteral("D"));
    EXPECT_EQ(ini.valor(QStringLiteral("ConfiguracionNVSQL"), QStringLiteral("Vacia")), QString());
    EXPECT_EQ(ini.valor(QStringLiteral("Otra"), QStringLiteral("clave")), QStringLiteral("a=b"));
    // A key that is not in the file gives no value at all, which is not the same as an empty
    // string.
    EXPECT_FALSE(ini.valor(QStringLiteral("Otra"), QStringLiteral("falta")).has_value());

    // A new key goes at the end of its existing section. A new section is added after a blank
    // line, and the comment and the original spacing are written back as they were.
    FicheroIni copia = ini;
    copia.fijarCrudo(QStringLiteral("configuracionnvsql"), QStringLiteral("Nueva"), QStringLiteral("1"));
    copia.fijarCrudo(QStringLiteral("Tercera"), QStringLiteral("x"), QStringLiteral("2"));
    // Written back with the file's own CR LF line ends.
    EXPECT_EQ(copia.texto(), QStringLiteral("; comentario\r\n[ConfiguracionNVSQL]\r\n UltimoRecursoCompartido = \"D\" \r\n"
                                            "Vacia=\r\nNueva=1\r\n[Otra]\r\nclave=a=b\r\n\r\n[Tercera]\r\nx=2\r\n"));
}

TEST(FicheroIni, FicheroLatin1DeLaSuite)
{
    CarpetaPrivada carpeta;
    const QString ruta = carpeta.fichero(QStringLiteral("latin1.ini"));
    // The byte 0xF1 is read as Latin-1 ñ. A file that does not exist reads as an empty INI.
    escribirFichero(ruta, QByteArray("[S]\nNombre=Pe\xf1" "a\n"));
    EXPECT_EQ(FicheroIni::leer(ruta).valor(QStringLiteral("S"), QStringLiteral("Nombre")), QStringLiteral("Peña"));
    EXPECT_FALSE(FicheroIni::leer(carpeta.fichero(QStringLiteral("no_existe.ini"))).tieneSeccion(QStringLiteral("S")));
}

// ------------------------------------------------------------------ machine-wide settings

TEST(RegistroSistema, EnterosYCadenasVanYVuelven)
{
    CarpetaPrivada carpeta;
    const QString clave = RegistroSistema::claveSuite();
    EXPECT_TRUE(RegistroSistema::leer(clave, QStringLiteral("VerCreditos")).isNull());
    EXPECT_FALSE(RegistroSistema::existe(clave, QStringLiteral("VerCreditos")));

    // The last argument is the value's type: 3 for an integer and 1 for a string. Type 4 is
    // refused, and the call returns false.
    ASSERT_TRUE(EscribirRegistro(clave, QStringLiteral("VerCreditos"), 0, 3));
    ASSERT_TRUE(EscribirRegistro(clave, QStringLiteral("UltimoRecursoCompartido"),
                                 QStringLiteral("C:\\Compartido \"uno\""), 1));
    ASSERT_TRUE(EscribirRegistro(QStringLiteral("\\Software\\Otra"), QStringLiteral("Navegador"), -5, 3));
    EXPECT_FALSE(EscribirRegistro(clave, QStringLiteral("Binario"), 1, 4));

    // Value names match in any case. An integer comes back as Int and a string as QString, with
    // the backslash and quotes kept.
    const QVariant entero = RegistroSistema::leer(clave, QStringLiteral("vercreditos"));
    EXPECT_EQ(entero.typeId(), QMetaType::Int);
    EXPECT_EQ(entero.toInt(), 0);
    const QVariant cadena = RegistroSistema::leer(clave, QStringLiteral("UltimoRecursoCompartido"));
    EXPECT_EQ(cadena.typeId(), QMetaType::QString);
    EXPECT_EQ(cadena.toString(), QStringLiteral("C:\\Compartido \"uno\""));
    // A key with or without a leading backslash names the same section.
    EXPECT_EQ(RegistroSistema::leer(QStringLiteral("Software\\Otra"), QStringLiteral("Navegador")).toInt(), -5);
    EXPECT_TRUE(RegistroSistema::leer(QStringLiteral("\\Software\\Otra"), QStringLiteral("VerCreditos")).isNull());

    // Rewriting a value keeps one line for it.
    ASSERT_TRUE(EscribirRegistro(clave, QStringLiteral("VerCreditos"), 1, 3));
    EXPECT_EQ(RegistroSistema::leer(clave, QStringLiteral("VerCreditos")).toInt(), 1);
    const QByteArray contenido = leerFichero(RegistroSistema::rutaFichero());
    // The value is rewritten in place rather than added again.
    EXPECT_EQ(contenido.count("VerCreditos="), 1) << contenido.constData();
    EXPECT_TRUE(contenido.contains("[Software\\Brivanto\\Norvante SQL]")) << contenido.constData();
}

TEST(RegistroSistema, ValoresDeOtroTipoSeLeenNulos)
{
    CarpetaPrivada carpeta;
    // A hex value and a dword too large for an int both read as null. A quoted string reads
    // without its quotes.
    escribirFichero(RegistroSistema::rutaFichero(),
                    "[Software\\Brivanto\\Norvante SQL]\nBinario=hex:01,02\nGrande=dword:99999999999\n"
                    "Texto=\"hola\"\n");
    const QString clave = RegistroSistema::claveSuite();
    EXPECT_TRUE(RegistroSistema::leer(clave, QStringLiteral("Binario")).isNull());
    EXPECT_TRUE(RegistroSistema::leer(clave, QStringLiteral("Grande")).isNull());
    EXPECT_EQ(RegistroSistema::leer(clave, QStringLiteral("Texto")).toString(), QStringLiteral("hola"));
}

TEST(RegistroSistema, PorOmisionJuntoAlEjecutable)
{
    CarpetaPrivada carpeta;
    // With RMA_REGISTRO unset, the registry file is registro.ini in the test's folder.
    qunsetenv("RMA_REGISTRO");
    EXPECT_EQ(RegistroSistema::rutaFichero(), carpeta.fichero(QStringLiteral("registro.ini")));
}

// ------------------------------------------------------------------ the suite's settings

TEST(LeerValorConfiguracion, FicheroDelUsuarioYDespuesElRegistro)
{
    CarpetaPrivada carpeta;
    // The user's file is named after the system user, so an empty user name would give a path
    // shared by everyone.
    const QString usuario = nombreUsuarioSistema();
    ASSERT_FALSE(usuario.isEmpty());
    EXPECT_EQ(ficheroConfiguracionUsuario(),
              carpeta.fichero(QStringLiteral("CONFIG_NVSQL_") + usuario + QStringLiteral(".INI")));

    const QString sec = QStringLiteral("ConfiguracionNVSQL");
    // Nothing anywhere: null.
    EXPECT_TRUE(LeerValorConfiguracion(sec, QStringLiteral("UltimoRecursoCompartido"), false).isNull());

    // Only the registry: its value, whatever the section.
    EscribirRegistro(RegistroSistema::claveSuite(), QStringLiteral("UltimoRecursoCompartido"),
                     QStringLiteral("R"), 1);
    EscribirRegistro(RegistroSistema::claveSuite(), QStringLiteral("Puerto"), 3050, 3);
    EXPECT_EQ(LeerValorConfiguracion(QStringLiteral("Cualquiera"), QStringLiteral("UltimoRecursoCompartido"), false)
                  .toString(),
              QStringLiteral("R"));
    EXPECT_EQ(LeerValorConfiguracion(sec, QStringLiteral("Puerto"), false).toInt(), 3050);

    // The user's file wins; an empty value there falls back to the registry; coded values decode.
    escribirFichero(ficheroConfiguracionUsuario(),
                    "[ConfiguracionNVSQL]\nUltimoRecursoCompartido=D\nPuerto=\nClave=0300670068\n"
                    "Codificada=03006700680069\n");
    EXPECT_EQ(LeerValorConfiguracion(sec, QStringLiteral("UltimoRecursoCompartido"), false).toString(),
              QStringLiteral("D"));
    // Puerto is empty in the file, so the registry's 3050 is used.
    EXPECT_EQ(LeerValorConfiguracion(sec, QStringLiteral("Puerto"), false).toInt(), 3050);
    EXPECT_EQ(LeerValorConfiguracion(sec, QStringLiteral("Codificada"), true).toString(), QStringLiteral("CDE"));
    // A malformed coded value gives nothing from the file: the registry has no such value.
    EXPECT_TRUE(LeerValorConfiguracion(sec, QStringLiteral("Clave"), true).isNull());
    // Another section of the file is not read.
    EXPECT_EQ(LeerValorConfiguracion(QStringLiteral("Otra"), QStringLiteral("UltimoRecursoCompartido"), false)
                  .toString(),
              QStringLiteral("R"));
}

// ------------------------------------------------------------------ platform odds and ends

TEST(Plataforma, ModuloTransportesYCarpetaDeDocumentos)
{
    CarpetaPrivada carpeta;
    // The module counts as present as soon as its file exists in the folder. What the file
    // contains does not matter.
    EXPECT_FALSE(ExisteModuloTransportes());
    escribirFichero(carpeta.fichero(QStringLiteral("ModuloTransportes.exe")), "#!/bin/sh\n");
    EXPECT_TRUE(ExisteModuloTransportes());
    EXPECT_EQ(programaChronopost(), carpeta.fichero(QStringLiteral("ChronopostRMA.exe")));
    EXPECT_EQ(programaGestorEmails(), carpeta.fichero(QStringLiteral("Norvante_GestorEmails.exe")));
    // Whatever the system answers, never a crash; on this machine it is a folder.
    EXPECT_FALSE(CarpetaMisDocumentos().isEmpty());
}

TEST(InfoVersion, BloqueDelEjecutableYSusAvisos)
{
    CarpetaPrivada carpeta;
    MensajesGuion mensajes;
    // An empty path means the running executable. A key it lacks returns empty and adds one
    // warning, not a dialog.
    EXPECT_EQ(LeerInfoVersion(ficheroEjecutable(), QStringLiteral("FileVersion")), QStringLiteral("1.2.3"));
    EXPECT_EQ(LeerInfoVersion(QString(), QStringLiteral("FileDescription")), QStringLiteral("Módulo RMA"));
    EXPECT_TRUE(mensajes.dialogos.empty());

    EXPECT_EQ(LeerInfoVersion(ficheroEjecutable(), QStringLiteral("PrivateBuild")), QString());
    ASSERT_EQ(mensajes.avisos.size(), 1);
    EXPECT_TRUE(mensajes.avisos[0].startsWith(QStringLiteral("No existe esa información en este ejecutable ")));

    EXPECT_EQ(LeerInfoVersion(carpeta.fichero(QStringLiteral("otro.exe")), QStringLiteral("FileVersion")), QString());
    olvidarBloqueVersion();
    // After olvidarBloqueVersion the executable reports no version block. That warning and the one
    // for the other file use a second text, making three warnings in all.
    EXPECT_EQ(LeerInfoVersion(ficheroEjecutable(), QStringLiteral("FileVersion")), QString());
    ASSERT_EQ(mensajes.avisos.size(), 3);
    for (int i : {1, 2})
        EXPECT_TRUE(mensajes.avisos[i].startsWith(
            QStringLiteral("Lo siento, no hay VersionInfo disponible en este ejecutable. ")));
}

TEST(Ayuda, PaginaPorTemaYCarpetaParaLosDemas)
{
    CarpetaPrivada carpeta;
    // Topics 1 to 17 map to a page in the Ayuda folder. Topics 0 and 18 fall outside that range
    // and lead to the folder itself.
    EXPECT_EQ(Ayuda::destino(15), carpeta.fichero(QStringLiteral("Ayuda/introduccinalmduloderma.htm")));
    EXPECT_EQ(Ayuda::pagina(9), QStringLiteral("pantalla.historialn.serie.htm"));
    EXPECT_EQ(Ayuda::destino(0), carpeta.fichero(QStringLiteral("Ayuda")));
    EXPECT_EQ(Ayuda::destino(18), carpeta.fichero(QStringLiteral("Ayuda")));
    // Every topic's page ships with the program.
    const QString fuentes = QStringLiteral(RMA_DIR_FUENTES "/app/Ayuda/");
    // The pages are checked in the source tree, not in the test folder.
    for (int tema = 1; tema <= 17; ++tema)
        EXPECT_TRUE(QFile::exists(fuentes + Ayuda::pagina(tema))) << tema;
}
