/*
 * Builds the command lines that the suite's other programs receive, starts those programs
 * detached, and asks an already running suite, through an installed channel, to open a purchase or
 * sales delivery note. Lines are space-joined text split back on single spaces, so a field
 * containing a space becomes two arguments and an empty field becomes an empty argument. The
 * channel is a process-wide pointer set by CanalSuite::instalar; without it, or when sending
 * fails, the user gets the "not open" message.
 */
#include "app/ProgramasSuite.h"

#include "contexto/ContextoTrabajo.h"
#include "contexto/FicheroIni.h"
#include "data/Conexion.h"
#include "data/Mensajes.h"
#include "data/ServicioMensajes.h"

#include <QFileInfo>
#include <QProcess>

#include <cmath>

namespace rma {

namespace ProgramasSuite {

QString lineaConexion(const ContextoTrabajo &contexto, const QString &baseDatos,
                      const ParametrosConexion &conexion)
{
    // Field order: company, group, database, user id, database user, password.
    return QStringList{QString::number(contexto.IdEmpresa), QString::number(contexto.IdGrupoEmpresas),
                       baseDatos,
                       QString::number(contexto.IdUsuario),
                       conexion.usuario,
                       conexion.clave}
        .join(QLatin1Char(' '));
}

QString CadenaConexionModulos(const ContextoTrabajo &contexto, const ParametrosConexion &conexion)
{
    // ParametroSuite is appended unchanged as the seventh field; when it is empty the line still
    // ends in a space.
    return lineaConexion(contexto, conexion.baseDatos, conexion) + QLatin1Char(' ')
           + contexto.ParametroSuite;
}

QString formatearPeso(double peso)
{
    const bool negativo = peso < 0;
    // Two decimals, halves away from zero; then the optional digits drop their zeros.
    const qint64 centesimas = static_cast<qint64>(std::llround(std::fabs(peso) * 100.0));
    const qint64 entero = centesimas / 100;
    const int decimales = static_cast<int>(centesimas % 100);
    QString parteEntera;
    // A zero integer part prints no digit: 0.25 gives ",25".
    if (entero > 0) {
        const QString digitos = QString::number(entero);
        for (int i = 0; i < digitos.size(); ++i) {
            // A dot goes before each group of three digits counted from the right: 1234567 gives
            // "1.234.567".
            if (i > 0 && (digitos.size() - i) % 3 == 0)
                parteEntera += QLatin1Char('.');
            parteEntera += digitos[i];
        }
    }
    QString parteDecimal;
    if (decimales > 0) {
        parteDecimal = QStringLiteral("%1").arg(decimales, 2, 10, QLatin1Char('0'));
        // Only one trailing zero is possible: 50 becomes ",5", while 05 stays ",05".
        if (parteDecimal.endsWith(QLatin1Char('0')))
            parteDecimal.chop(1);
        parteDecimal.prepend(QLatin1Char(','));
    }
    QString r = parteEntera + parteDecimal;
    // A value that rounds to zero, such as -0.004, gives empty text and no sign.
    if (negativo && !r.isEmpty())
        r.prepend(QLatin1Char('-'));
    return r;
}

QString lineaModuloTransportes(const QString &cadenaConexion, bool SEUR_SN,
                               bool Iniciar_con_Ventana_Etiquetas, bool Iniciar_con_Expediciones,
                               int IdEtiqueta, int IdAgencia, int IdAlmacen, int IdCliente,
                               double PesoTotal, const QString &CodigoAlmacenDefecto)
{
    QString r = cadenaConexion;
    // Exactly one mode word is written: SEUR wins over labels, and labels win over expeditions,
    // which carry the customer id instead of the label id.
    if (SEUR_SN)
        r += QStringLiteral(" SEUR ") + QString::number(IdEtiqueta);
    else if (Iniciar_con_Ventana_Etiquetas)
        r += QStringLiteral(" Etiquetas ") + QString::number(IdEtiqueta);
    else if (Iniciar_con_Expediciones)
        r += QStringLiteral(" Expediciones ") + QString::number(IdCliente);
    else
        r += QStringLiteral(" NADA 0");
    r += QLatin1Char(' ') + QString::number(IdAgencia) + QLatin1Char(' ') + QString::number(IdAlmacen)
         + QLatin1Char(' ') + CodigoAlmacenDefecto;
    // Lines other than SEUR end in " 0 ", whose trailing space becomes a final empty argument once
    // the line is split.
    if (SEUR_SN)
        r += QLatin1Char(' ') + formatearPeso(PesoTotal);
    else
        r += QStringLiteral(" 0 ");
    return r;
}

QStringList argumentosDeLinea(const QString &linea)
{
    if (linea.isEmpty())
        return {};
    // Empty parts are kept so every field holds its position, even an empty one.
    return linea.split(QLatin1Char(' '), Qt::KeepEmptyParts);
}

bool lanzar(const QString &programa, const QString &linea, const QString &carpeta)
{
    QProcess proceso;
    proceso.setProgram(programa);
    proceso.setArguments(argumentosDeLinea(linea));
    proceso.setWorkingDirectory(carpeta);
    // The detached program gets no standard input.
    proceso.setStandardInputFile(QProcess::nullDevice());
    qint64 pid = 0;
    if (proceso.startDetached(&pid))
        return true;
    // The line carries the password: it is never part of the message.
    QString motivo = proceso.errorString();
    const QFileInfo info(programa);
    // For a missing or non-executable path, a plain reason replaces QProcess's error text.
    if (!info.exists())
        motivo = QStringLiteral("El programa no existe.");
    else if (!info.isExecutable())
        motivo = QStringLiteral("El fichero no es un programa ejecutable.");
    MostrarAvisoError(QStringLiteral("No se puede ejecutar ") + info.fileName(),
                      programa + QLatin1Char('\n') + motivo);
    return false;
}

bool reiniciarListaDireccionesEMail(const QString &ruta)
{
    FicheroIni ini;
    // Starts from an empty FicheroIni instead of reading the file at ruta.
    ini.fijarCrudo(QStringLiteral("Direcciones"), QStringLiteral("DireccionEMail0"), QString());
    ini.fijarCrudo(QStringLiteral("Configuracion"), QStringLiteral("NombreArchivo"), QString());
    ini.fijarCrudo(QStringLiteral("Configuracion"), QStringLiteral("AsuntoEMail"), QString());
    ini.fijarCrudo(QStringLiteral("Configuracion"), QStringLiteral("IndiceFiltroQRDefecto"), QStringLiteral("1"));
    return ini.guardar(ruta);
}

} // namespace ProgramasSuite

namespace {
CanalSuite *g_canal = nullptr;

bool pedirAlbaran(int mensaje, qint64 id, const QString &textoNoAbierta)
{
    // Only an installed channel that accepts the message counts as success; the third value sent
    // is always 0.
    if (g_canal && g_canal->enviar(mensaje, id, 0))
        return true;
    ServicioMensajes::instancia()->avisar(textoNoAbierta);
    return false;
}
} // namespace

CanalSuite *CanalSuite::instalado()
{
    return g_canal;
}

void CanalSuite::instalar(CanalSuite *canal)
{
    g_canal = canal;
}

bool IrAlbaranCompra(qint64 idAlbaranCompra)
{
    return pedirAlbaran(
        CanalSuite::kAbrirAlbaranCompra, idAlbaranCompra,
        QStringLiteral("Norvante SQL no está abierto y no se puede ir hasta al Albarán de Compra."));
}

bool IrAlbaranVenta(qint64 idAlbaranVenta)
{
    return pedirAlbaran(
        CanalSuite::kAbrirAlbaranVenta, idAlbaranVenta,
        QStringLiteral("Norvante SQL no está abierto y no se puede ir hasta al Albarán de Venta."));
}

} // namespace rma
