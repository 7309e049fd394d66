// The command line of crear_base_demo.

#include "herramientas/demo/ConstructorDemo.h"

#include "herramientas/demo/InternoDemo.h"

#include <QFileInfo>

namespace rma {

using demo::u;

// Returns the help text. %1 is filled with kEscalaMaxima, so the text always shows the current
// upper limit of --escala.
QString textoUsoDemo()
{
    return u("Uso: crear_base_demo [opciones] RUTA\n"
             "\n"
             "Crea una base de datos de demostración del módulo RMA: el esquema de la suite con\n"
             "un grupo de dos empresas, usuarios (DEMO y SYSDBA), almacenes, series, clientes,\n"
             "proveedores, artículos y los documentos de compra y venta de sus números de serie;\n"
             "después, las tablas del módulo y unas RMAs de clientes de ejemplo.\n"
             "\n"
             "RUTA es un fichero nuevo de este equipo (/datos/demo.fdb) o una base de datos de un\n"
             "servidor (servidor:/datos/demo.fdb, servidor/3050:/datos/demo.fdb).\n"
             "\n"
             "Opciones:\n"
             "  --escala N           tamaño: 1 = demostración (500 clientes, 2000 series "
             "vendidas);\n"
             "                       N multiplica clientes, artículos, documentos y series (1 a "
             "%1)\n"
             "  --semilla S          la misma semilla da los mismos datos (por omisión 2024)\n"
             "  --fecha AAAA-MM-DD   el \"hoy\" de los datos (por omisión, la fecha actual)\n"
             "  --usuario U          usuario de la conexión (por omisión SYSDBA)\n"
             "  --clave C            clave de la conexión (por omisión masterkey)\n"
             "  --sin-rma            sin las tablas del módulo ni las RMAs de clientes de ejemplo\n"
             "                       (el módulo crea sus tablas al arrancar)\n"
             "  --ayuda              muestra este texto\n")
        .arg(ConstructorDemo::kEscalaMaxima);
}

// Reads the arguments left to right into an ArgumentosDemo and throws ErrorDemo with a message in
// Spanish at the first bad one. Help stops the reading right away, so any arguments after it go
// unchecked, while ones before it have already been checked. After the loop, the single path
// decides between a server connection and a local file.
ArgumentosDemo analizarArgumentosDemo(const QStringList &argumentos)
{
    ArgumentosDemo r;
    // The connection defaults; --usuario and --clave overwrite them.
    r.conexion.usuario = QStringLiteral("SYSDBA");
    r.conexion.clave = QStringLiteral("masterkey");
    QString ruta;
    for (int i = 0; i < argumentos.size(); ++i) {
        QString arg = argumentos[i];
        if (arg == QStringLiteral("--ayuda") || arg == QStringLiteral("-h") ||
            arg == QStringLiteral("--help")) {
            r.ayuda = true;
            return r;
        }
        if (arg == QStringLiteral("--sin-rma")) {
            r.rmaClientes = false;
            continue;
        }
        // Any argument without "--" is the path, including one with a single dash other than -h. A
        // second path is rejected instead of being silently replaced.
        if (!arg.startsWith(QStringLiteral("--"))) {
            if (!ruta.isEmpty())
                throw ErrorDemo(
                    u("Sobra el argumento «%1»: se crea una sola base de datos cada vez.")
                        .arg(arg));
            ruta = arg;
            continue;
        }
        QString valor;
        // "--escala=3" gives arg "--escala" and valor "3". An unknown "--x=1" gets through here
        // and is rejected by the last else. So is "--sin-rma=1", since only the exact "--sin-rma"
        // is checked above.
        const int igual = arg.indexOf(QLatin1Char('='));
        if (igual > 0) {
            valor = arg.mid(igual + 1);
            arg = arg.left(igual);
        } else {
            const bool conocida =
                arg == QStringLiteral("--escala") || arg == QStringLiteral("--semilla") ||
                arg == QStringLiteral("--fecha") || arg == QStringLiteral("--usuario") ||
                arg == QStringLiteral("--clave");
            // Unknown options are rejected before any value is taken, so the next argument is not
            // swallowed as their value.
            if (!conocida) throw ErrorDemo(u("Opción desconocida: «%1».").arg(arg));
            if (i + 1 >= argumentos.size()) throw ErrorDemo(u("Falta el valor de %1.").arg(arg));
            // The next argument is taken as the value whatever it is: "--usuario --clave" makes
            // the user "--clave".
            valor = argumentos[++i];
        }
        if (arg == QStringLiteral("--escala")) {
            bool ok = false;
            // Surrounding spaces are allowed; "0", "abc" or anything above kEscalaMaxima throws.
            const int n = valor.trimmed().toInt(&ok);
            if (!ok || n < 1 || n > ConstructorDemo::kEscalaMaxima)
                throw ErrorDemo(u("La escala debe ser un número entero entre 1 y %1: «%2» no vale.")
                                    .arg(ConstructorDemo::kEscalaMaxima)
                                    .arg(valor));
            r.opciones.escala = n;
        } else if (arg == QStringLiteral("--semilla")) {
            bool ok = false;
            // Unsigned parse: "-1" or "1.5" fails.
            const quint64 s = valor.trimmed().toULongLong(&ok);
            if (!ok)
                throw ErrorDemo(u("La semilla debe ser un número entero no negativo: «%1» no vale.")
                                    .arg(valor));
            r.opciones.semilla = s;
        } else if (arg == QStringLiteral("--fecha")) {
            const QDate f = QDate::fromString(valor.trimmed(), Qt::ISODate);
            // 1999-12-31 is rejected even though it is a valid date, and 2000-01-01 is accepted.
            if (!f.isValid() || f.year() < 2000)
                throw ErrorDemo(u("La fecha debe tener la forma AAAA-MM-DD y ser posterior al año "
                                  "2000: «%1» no vale.")
                                    .arg(valor));
            r.opciones.fechaReferencia = f;
        } else if (arg == QStringLiteral("--usuario")) {
            if (valor.trimmed().isEmpty()) throw ErrorDemo(u("El usuario no puede estar vacío."));
            r.conexion.usuario = valor.trimmed();
        } else if (arg == QStringLiteral("--clave")) {
            // The password is kept exactly as given, spaces and an empty value included.
            r.conexion.clave = valor;
        } else {
            throw ErrorDemo(u("Opción desconocida: «%1».").arg(arg));
        }
    }
    if (ruta.isEmpty()) throw ErrorDemo(u("Falta la ruta de la base de datos que se va a crear."));
    if (demo::esRemota(ruta)) {
        r.conexion.baseDatos = ruta;
        // A server on this same machine: its file can be checked and cleaned up here too.
        const int dosPuntos = ruta.indexOf(QLatin1Char(':'));
        // Host name alone, lowercased: "Servidor/3050:/datos/demo.fdb" gives "servidor".
        // "localhost/3050:/datos/demo.fdb" then sets rutaLocal to "/datos/demo.fdb".
        const QString servidor = ruta.left(dosPuntos).section(QLatin1Char('/'), 0, 0).toLower();
        if (servidor == QStringLiteral("localhost") || servidor == QStringLiteral("127.0.0.1"))
            r.rutaLocal = ruta.mid(dosPuntos + 1);
    } else {
        // A local file is made absolute and used both to connect and to check or clean up the
        // file.
        r.rutaLocal = QFileInfo(ruta).absoluteFilePath();
        r.conexion.baseDatos = r.rutaLocal;
    }
    return r;
}

} // namespace rma
