/*
 * Finds the suite's files and settings from the executable's folder, which
 * redirigirCarpetaEjecutable can replace for the whole process. The user's settings file is named
 * after the system user. LeerValorConfiguracion reads that file as Latin-1 through FicheroIni,
 * decoding numeric text when asked, before falling back to RegistroSistema under claveSuite().
 */
#include "contexto/ConfiguracionSuite.h"

#include "contexto/FicheroIni.h"
#include "contexto/RegistroSistema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <pwd.h>
#include <unistd.h>

namespace rma {

namespace {
QString &carpetaRedirigida()
{
    // A function-local static, created on first use. Empty text means no redirection, so an empty
    // folder can never be the redirected one.
    static QString carpeta;
    return carpeta;
}
} // namespace

void redirigirCarpetaEjecutable(const QString &carpeta)
{
    carpetaRedirigida() = carpeta;
}

QString carpetaEjecutable()
{
    if (!carpetaRedirigida().isEmpty())
        return carpetaRedirigida();
    // applicationDirPath needs a QCoreApplication, so before one exists the process's current
    // folder is answered instead.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString nombreUsuarioSistema()
{
    // The password database first: the environment can be changed by whoever starts us.
    if (const passwd *pw = getpwuid(geteuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name).trimmed();
    QString r = qEnvironmentVariable("USER");
    if (r.isEmpty())
        r = qEnvironmentVariable("LOGNAME");
    return r.trimmed();
}

QString ficheroConfiguracionUsuario()
{
    return carpetaEjecutable() + QStringLiteral("/CONFIG_NVSQL_") + nombreUsuarioSistema()
           + QStringLiteral(".INI");
}

QString DecodificarValorNumerico(const QString &texto)
{
    if (texto.size() < 2)
        return {};
    bool ok = false;
    const int n = texto.left(2).toInt(&ok);
    // Example: "0200720105" gives n = 2, needs at least 10 characters and yields the characters
    // with codes 72 and 105. Characters past 2 + 4n are ignored, and a negative or non-numeric
    // count gives empty text.
    if (!ok || n < 0 || texto.size() < 2 + 4 * n)
        return {};
    QString r;
    r.reserve(n);
    for (int i = 0; i < n; ++i) {
        const int codigo = texto.mid(2 + 4 * i, 4).toInt(&ok);
        if (!ok || codigo < 0)
            return {};
        r += QChar(codigo);
    }
    return r;
}

QVariant LeerValorConfiguracion(const QString &seccion, const QString &clave, bool codificado)
{
    QVariant valor;
    const FicheroIni ini = FicheroIni::leerLatin1(ficheroConfiguracionUsuario());
    if (ini.tieneSeccion(seccion)) {
        QString texto = ini.valor(seccion, clave).value_or(QString());
        // A value that does not decode becomes empty text here, so it falls back to the registry
        // like a missing key.
        if (codificado)
            texto = DecodificarValorNumerico(texto);
        if (!texto.isEmpty())
            valor = texto;
    }
    if (valor.isNull())
        valor = RegistroSistema::leer(RegistroSistema::claveSuite(), clave);
    return valor;
}

QString RutaBaseAdministracion(const QString &parBaseDatos, const QString &recurso)
{
    static const QString kRuta = QStringLiteral(":\\NorvanteSQL\\Administrador\\ADMINISTRACIONNV.GDB");
    // "SRV01:C:\Datos\X.GDB": the first colon ends the host; the drive letter follows it.
    QString prefijo;
    const int dosPuntos = parBaseDatos.indexOf(QLatin1Char(':'));
    // Example: "SRV01:C:\Datos\X.GDB" has its colon at 5, so the prefix is "SRV01:C". A colon at 0
    // or 1, as in "C:\X.GDB", or none (-1) leaves the prefix empty and takes the Localhost path.
    if (dosPuntos + 1 > 2)
        prefijo = parBaseDatos.left(dosPuntos + 2);
    if (!prefijo.isEmpty() && prefijo != QStringLiteral("Mi PC (C:)"))
        return prefijo + kRuta;
    return QStringLiteral("Localhost:") + recurso + kRuta;
}

QString programaModuloTransportes()
{
    return carpetaEjecutable() + QStringLiteral("/ModuloTransportes.exe");
}

QString programaChronopost()
{
    return carpetaEjecutable() + QStringLiteral("/ChronopostRMA.exe");
}

QString programaGestorEmails()
{
    return carpetaEjecutable() + QStringLiteral("/Norvante_GestorEmails.exe");
}

bool ExisteModuloTransportes()
{
    return QFileInfo::exists(programaModuloTransportes());
}

QString CarpetaMisDocumentos()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

} // namespace rma
