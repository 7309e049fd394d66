/*
 * Checks how the RMA preferences file is read and written, and how the loaded preferences reach
 * the data modules. The first group works in a private installation folder. Raw INI text is
 * written with a helper, a Preferencias is built with every listed member set, and two of them are
 * compared key by key over clavesPreferencias(), so a key dropped by the reader or the writer
 * shows up by name. The database group writes the file at the context's Configuracion path and
 * calls LeerPreferencias, which must resolve warehouses and series against the test database and
 * report problems as dialogs. The last group covers the per-user file.
 */
#include "ClaveProtegida.h"
#include "EntornoPermisos.h"
#include "FicheroIni.h"
#include "Preferencias.h"
#include "TextosAvisos.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace rma;
using namespace rma::pruebas;

namespace {

using P = Preferencias;

// Reads the whole file as UTF-8. The open result is not checked, so a missing file gives an empty
// string and the assertions that follow fail.
QString leerTexto(const QString &ruta)
{
    QFile f(ruta);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

// Replaces the file with exactly these bytes, so a test controls the line endings, comments and
// raw bytes the reader meets.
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
    // n starts at 2 and rises once per key, whatever its type, so integer members get n*7+1: the
    // first key's n of 2 gives 15, and n of 3 gives 22.
    int n = 2;
    // Each string value embeds the key name with leading and trailing spaces, an ñ, guillemets,
    // double quotes and an equals sign, so the writer's quoting and the reader's trimming and
    // UTF-8 handling are all exercised.
    for (const ClavePreferencia &c : clavesPreferencias()) {
        // miembro is a variant holding a pointer to either an int or a QString member of
        // Preferencias. get_if takes the int case, and std::get in the else branch throws if the
        // variant holds anything else.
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

// Every failed expectation carries the key name, so a mismatch points straight at the key that was
// lost or changed.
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

// With no file present, reading must return the built-in defaults and must leave the folder as it
// was.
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
    // Reading alone must not create the file.
    EXPECT_FALSE(QFile::exists(instalacion.fichero(QStringLiteral("PreferenciasRMA"))));
}

TEST(FicheroPreferencias, UnFicheroEscritoAManoSeAcepta)
{
    InstalacionPrivada instalacion;
    const QString ruta = instalacion.fichero(QStringLiteral("PreferenciasRMA"));
    // The text mixes what a hand-edited file may hold: a ; comment, CRLF endings, a lower-case
    // section and key, spaces around =, a non-numeric value, a quoted value, a blank line and an
    // unsealed password.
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
    // The section and key names match regardless of case, and surrounding spaces are trimmed, so
    // "[clientes]" with "AlmacenRMACliente = 2" still gives 2.
    EXPECT_EQ(p.AlmacenC, 2);
    EXPECT_EQ(p.DiasValidezC, 30);
    EXPECT_EQ(p.ComprobarDiasValidez, 1);
    // This key is absent from the file, so it keeps its default of 15.
    EXPECT_EQ(p.ComprobarDiasSolucion, 15);
    EXPECT_EQ(p.DiasSolucionC, 15) << "un valor que no es un número toma el de por defecto";
    // The surrounding double quotes are stripped from the value.
    EXPECT_EQ(p.FormularioDefecto_1, QStringLiteral("Hoja de Recepción"));
    EXPECT_EQ(p.UsuarioESENDEX, QStringLiteral("sat@empresa"));
    // A password written before passwords were sealed is taken as it is.
    EXPECT_EQ(p.PaswwordESENDEX, QStringLiteral("antigua"));
    // A plain password with no seal prefix raises no error.
    EXPECT_TRUE(p.errorPaswwordESENDEX.isEmpty());
    // The file key NumeroDisponibles fills the member NumDisponibles, so the names in the file and
    // in the struct differ.
    EXPECT_EQ(p.NumDisponibles, 2);
}

TEST(FicheroPreferencias, LoQueSeEscribeSeLeeIgual)
{
    InstalacionPrivada instalacion;
    const QString ruta = instalacion.fichero(QStringLiteral("PreferenciasRMA"));
    // The file already holds a comment and a foreign section, and both must still be there after
    // the write.
    escribirTexto(ruta, "; comentario que se conserva\n[Otra]\nClaveAjena=1\n");
    Preferencias p = todasDistintas();
    // The password is set through fijarPaswwordESENDEX, and after the write the file must carry
    // ClaveProtegida's prefix and never the plain text.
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
    EXPECT_TRUE(texto.contains(QStringLiteral("PaswwordESENDEX=") + ClaveProtegida::prefijo()));

    // Written again, unchanged, the file says the same.
    escribirFicheroPreferencias(ruta, leidas);
    // The comparison is against p, not leidas, so it proves the second write kept everything the
    // first write put in the file.
    esperarIguales(p, leerFicheroPreferencias(ruta));
}

TEST(FicheroPreferencias, SinAlmacenDeAveriadosSeEscribenAmbasClavesACero)
{
    InstalacionPrivada instalacion;
    const QString ruta = instalacion.fichero(QStringLiteral("PreferenciasRMA"));
    Preferencias p;
    // With the flag off, a non-zero damaged-goods warehouse held in memory must still be written
    // as 0, next to the flag at 0.
    p.AlmacenProductoTerminadoSN = 0;
    p.Almacen_ProductoAveriado = kAlmacenAveriados;
    escribirFicheroPreferencias(ruta, p);
    // The raw INI is inspected, so the assertion is on what was written and not on how it reads
    // back.
    const FicheroIni ini = FicheroIni::leer(ruta);
    EXPECT_EQ(ini.valor(QStringLiteral("Clientes"), QStringLiteral("AlmacenProductoTerminadoSN")),
              QStringLiteral("0"));
    EXPECT_EQ(ini.valor(QStringLiteral("Clientes"), QStringLiteral("Almacen_ProductoAveriado")),
              QStringLiteral("0"));
}

TEST(FicheroPreferencias, UnaContrasenaManipuladaNoSeLeeYNoSePierde)
{
    InstalacionPrivada instalacion;
    const QString ruta = instalacion.fichero(QStringLiteral("PreferenciasRMA"));
    Preferencias p;
    p.fijarPaswwordESENDEX(QStringLiteral("original"));
    escribirFicheroPreferencias(ruta, p);
    QString texto = leerTexto(ruta);
    // This is the index of the sixth character after the prefix. For example, a 4-character prefix
    // found at 100 gives 109. That character is switched between A and B, so the sealed text
    // changes but keeps its length.
    const int i = static_cast<int>(texto.indexOf(ClaveProtegida::prefijo())) +
                  ClaveProtegida::prefijo().size() + 5;
    texto[i] = texto[i] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    escribirTexto(ruta, texto.toUtf8());

    Preferencias leidas = leerFicheroPreferencias(ruta);
    // A value that cannot be unsealed leaves the password empty and fills errorPaswwordESENDEX,
    // instead of failing the whole read.
    EXPECT_TRUE(leidas.PaswwordESENDEX.isEmpty());
    EXPECT_TRUE(leidas.errorPaswwordESENDEX.contains(QStringLiteral("no se puede leer")));
    // Saving without typing a new one keeps what was stored.
    leidas.DiasValidezC = 20;
    escribirFicheroPreferencias(ruta, leidas);
    const FicheroIni ini = FicheroIni::leer(ruta);
    // The stored value must still be sealed, not overwritten by the empty password held in memory.
    EXPECT_TRUE(ini.valor(QStringLiteral("SMS_ESENDEX"), QStringLiteral("PaswwordESENDEX"))
                    ->startsWith(ClaveProtegida::prefijo()));
    // PaswwordESENDEXIlegible holds the unreadable stored text. Reading the file again gives the
    // same text, so the tampered value was written back unchanged.
    EXPECT_EQ(leerFicheroPreferencias(ruta).PaswwordESENDEXIlegible,
              leidas.PaswwordESENDEXIlegible);
}

// ---------------------------------------------------------------------------- with the database

class LecturaPreferencias : public ::testing::Test
{
protected:
    void SetUp() override { RMA_EXIGIR_BASE_DATOS(); }
    // Tests write the preferences at the path the modules' context holds as Configuracion, which
    // is the file LeerPreferencias reads.
    QString ruta() const { return entorno->modulos->contexto.Configuracion; }
    std::unique_ptr<EntornoModulos> entorno = std::make_unique<EntornoModulos>();
};

TEST_F(LecturaPreferencias, AlmacenCeroTomaElPrimeroDelGrupo)
{
    // A warehouse of 0 means none was chosen, so the reader must take the group's first warehouse,
    // here kAlmacenCentral with code CEN.
    escribirTexto(ruta(), "[Clientes]\nAlmacenRMACliente=0\nSerieRMACliente=11\n");
    Preferencias p;
    LeerPreferencias(*entorno->modulos, p);
    EXPECT_EQ(p.AlmacenC, kAlmacenCentral);
    EXPECT_EQ(p.CodigoAlmacenDefecto, QStringLiteral("CEN"));
    // The default warehouse code is copied into the shared context as well as into p.
    EXPECT_EQ(entorno->modulos->contexto.CodigoAlmacenDefecto, QStringLiteral("CEN"));
    TDatosRMAProveedores &prov = *entorno->modulos->datosRMAProveedores;
    // Series 11 from the file must be the current row of the suppliers module's series query.
    EXPECT_EQ(prov.IBQSeriesDocumentos.campo(QStringLiteral("IDSERIESDOCUMENTOS")).comoEntero(),
              11);
    // Only the group's warehouses and the company's series.
    prov.IBDSETAlmacenes.leerTodo();
    EXPECT_EQ(prov.IBDSETAlmacenes.recuento(), 3);
    // A read with no problems shows no dialog.
    EXPECT_TRUE(entorno->mensajes.dialogos.empty());
}

// Without a series of its own a new customer RMA takes the company's first series that numbers
// customer RMAs (the others would give it no number).
TEST_F(LecturaPreferencias, SerieCeroTomaLaPrimeraQueNumeraRMAs)
{
    // "A" (10) comes first by code but gives no number.
    entorno->ejecutar(QStringLiteral("UPDATE SERIESDOCUMENTOS SET RMACLIENTE = "
                                     "IIF(IDSERIESDOCUMENTOS IN (12, 20), 5, NULL)"));
    escribirTexto(ruta(), "[Clientes]\nSerieRMACliente=0\n");
    Preferencias p;
    LeerPreferencias(*entorno->modulos, p);
    // Series 12 is chosen over 10, which sorts first but now has no RMACLIENTE value, and over 20.
    EXPECT_EQ(p.SerieC, 12);
}

TEST_F(LecturaPreferencias, AlmacenDelFicheroYAlmacenDeAveriados)
{
    // Warehouse 2 resolves to kAlmacenSat and 4 to the damaged-goods warehouse, which is kept
    // because the flag is 1.
    escribirTexto(ruta(), "[Clientes]\nAlmacenRMACliente=2\nAlmacenProductoTerminadoSN=1\n"
                          "Almacen_ProductoAveriado=4\nSerieAbonoRMACliente=11\n"
                          "VerMapaVisorAlInicio_SN=1\n");
    Preferencias p;
    LeerPreferencias(*entorno->modulos, p);
    EXPECT_EQ(p.AlmacenC, kAlmacenSat);
    EXPECT_EQ(p.CodigoAlmacenDefecto, QStringLiteral("SAT"));
    EXPECT_EQ(p.CodigoAlmacen_ProductoAveriado, QStringLiteral("AVE"));
    EXPECT_EQ(p.NombreAlmacen_ProductoAveriado, QStringLiteral("Producto averiado"));
    // These keys land in the modules' context and state, not only in p.
    EXPECT_EQ(entorno->modulos->contexto.VerMapaVisorAlInicio_SN, 1);
    EXPECT_EQ(entorno->modulos->estado.IdSerieDocumentoAbono, 11);

    // With the flag off the warehouse is dropped.
    escribirTexto(ruta(), "[Clientes]\nAlmacenProductoTerminadoSN=0\nAlmacen_ProductoAveriado=4\n");
    // p is reused, so this also checks that a second read clears the code and name left by the
    // first.
    LeerPreferencias(*entorno->modulos, p);
    EXPECT_EQ(p.Almacen_ProductoAveriado, 0);
    EXPECT_TRUE(p.CodigoAlmacen_ProductoAveriado.isEmpty());
}

TEST_F(LecturaPreferencias, UnAlmacenQueYaNoExisteDejaLaBusquedaEnElPrimero)
{
    // No warehouse 99 exists: the number is kept as read, but the default code falls back to the
    // first warehouse, CEN.
    escribirTexto(ruta(), "[Clientes]\nAlmacenRMACliente=99\n");
    Preferencias p;
    LeerPreferencias(*entorno->modulos, p);
    EXPECT_EQ(p.AlmacenC, 99);
    EXPECT_EQ(p.CodigoAlmacenDefecto, QStringLiteral("CEN"));
}

TEST_F(LecturaPreferencias, UnaContrasenaIlegibleSeExplicaYElRestoSeLee)
{
    escribirTexto(ruta(),
                  (QStringLiteral("[Clientes]\nDiasValidez=21\n[SMS_ESENDEX]\nPaswwordESENDEX=") +
                   ClaveProtegida::prefijo() + QStringLiteral("no-es-base64!!\n"))
                      .toUtf8());
    Preferencias p;
    LeerPreferencias(*entorno->modulos, p);
    // The bad password does not stop the other keys from being read.
    EXPECT_EQ(p.DiasValidezC, 21);
    // Exactly one error dialog appears, and its long text asks the user to type the password
    // again.
    ASSERT_EQ(entorno->mensajes.dialogos.size(), 1u);
    EXPECT_EQ(entorno->mensajes.ultimo().tipo, Dialogo::AvisoError);
    EXPECT_TRUE(
        entorno->mensajes.ultimo().textoLargo.contains(QStringLiteral("Vuelva a escribirla")));
}

namespace {
// Stores notice texts in memory, keyed by the enum's integer value. A type that was never stored
// reads back as an empty list through QHash::value.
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
    // The store is installed only around the read and removed straight after, so no later code
    // reaches this stack object once it is destroyed.
    AlmacenTextosAvisos::instalar(&almacen);
    Preferencias p;
    LeerPreferencias(*entorno->modulos, p);
    AlmacenTextosAvisos::instalar(nullptr);
    EXPECT_EQ(entorno->modulos->estado.TextoAsignacion,
              (QStringList{QStringLiteral("Hola"), QStringLiteral("Adiós")}));
    EXPECT_EQ(entorno->modulos->estado.TextoSMSSolucion, QStringList{QStringLiteral("Enviado")});
    // Only two of the types were filled; any type absent from the store loads as an empty list.
    EXPECT_TRUE(entorno->modulos->estado.TextoRecepcion.isEmpty());
}

// ---------------------------------------------------------------------------- per user

TEST(PreferenciasUsuario, SinFicheroLosAvisosEstanApagadosYNoSeCreaNada)
{
    InstalacionPrivada instalacion;
    MensajesGuion mensajes;
    // With no per-user file, every notice is off, prices with VAT are 0, no file is created and no
    // dialog is shown.
    const PreferenciasUsuarioSuite r = leerPreferenciasUsuario(
        QStringLiteral("PRUEBAS"), QStringLiteral("TFormMantenimientoAverias"));
    EXPECT_FALSE(r.AvisarClienteBloqueado || r.AvisarArticuloBloqueado || r.AvisarStock);
    EXPECT_EQ(r.PreciosConIVAVentas, 0);
    EXPECT_FALSE(QFile::exists(rutaPreferenciasUsuario(QStringLiteral("PRUEBAS"))));
    EXPECT_TRUE(mensajes.dialogos.empty());
}

TEST(PreferenciasUsuario, LeeLosValoresYAnadeLaSeccionDeLaPantalla)
{
    InstalacionPrivada instalacion;
    MensajesGuion mensajes;
    const QString ruta = rutaPreferenciasUsuario(QStringLiteral("PRUEBAS"));
    // The per-user file is Preferencias plus the user name plus .ini, in the installation folder.
    EXPECT_EQ(ruta, instalacion.fichero(QStringLiteral("PreferenciasPRUEBAS.ini")));
    // AvisoStock=sí is not a number, so it reads as false and raises one "Fallo al leer variable"
    // error dialog. The other keys are unaffected.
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
    // Reading also writes back to the file: the screen's section is added with key 0 set to 0, and
    // the existing [Comunes] values are kept.
    const FicheroIni ini = FicheroIni::leer(ruta);
    EXPECT_EQ(ini.valor(QStringLiteral("TFormMantenimientoAverias"), QStringLiteral("0")),
              QStringLiteral("0"));
    EXPECT_EQ(ini.valor(QStringLiteral("Comunes"), QStringLiteral("AvisoClienteBloqueado")),
              QStringLiteral("1"));
}
