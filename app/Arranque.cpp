/*
 * Turns the suite's positional command line into a working context and open connections. ejecutar
 * reads and checks the parameters, and may replace the administrator password with the one held in
 * the suite's administration database. It then attaches the upgrade connection and the main one,
 * opens the context datasets, checks that the company, the group and the user exist, and builds
 * the caption. A single connection object of the providers' module serves first for the
 * administration lookup and then for the main attachment. Errors leave as exceptions, and
 * describirError turns any of them into the texts the window shows.
 */
#include "app/Arranque.h"

#include "app/InfoVersion.h"
#include "app/ModulosDatos.h"
#include "app/TerminacionPorSenal.h"
#include "contexto/ConfiguracionSuite.h"
#include "data/ErrorBaseDatos.h"
#include "data/ServicioMensajes.h"

#include <QDebug>

namespace rma {

namespace {

// Line break used inside the user-facing texts of ErrorArranque.
const QString kSaltoLinea = QStringLiteral("\n");

} // namespace

// ---------------------------------------------------------------------------- command line

ParametrosArranque ParametrosArranque::desdeProceso(const QStringList &argumentosProceso)
{
    // The program's name is dropped, so position 1 is the first real argument.
    return ParametrosArranque(argumentosProceso.mid(1));
}

QString ParametrosArranque::parametro(int posicion) const
{
    // With seven arguments, parametro(8) and parametro(0) both give empty text: ejecutar accepts
    // that for the text parameters, and enteroParametro rejects it for the numeric ones.
    if (posicion < 1 || posicion > m_argumentos.size())
        return {};
    return m_argumentos.at(posicion - 1);
}

int Arranque::enteroParametro(const QString &texto, int posicion, const QString &que)
{
    bool ok = false;
    // Blanks are trimmed and the text is read in base 10: " 12 " gives 12, while "0x0C", "12a" and
    // empty text throw.
    const int valor = texto.trimmed().toInt(&ok, 10);
    // The message names the position and its meaning, e.g. parameter 4 (usuario), and quotes the
    // text as received.
    if (!ok)
        throw ErrorArranque(
            QStringLiteral("Parámetros de inicio no válidos"),
            QStringLiteral("El parámetro %1 (%2) debe ser un número entero y es \"%3\".")
                    .arg(posicion)
                    .arg(que, texto)
                + kSaltoLinea
                + QStringLiteral("El Módulo RMA debe iniciarse desde Norvante SQL."));
    return valor;
}

// ---------------------------------------------------------------------------- sequence

Arranque::Arranque(ModulosDatos &modulos) : m_modulos(modulos) {}

bool Arranque::ejecutar(const ParametrosArranque &parametros)
{
    ContextoTrabajo &ctx = m_modulos.contexto;
    TDatosRMAProveedores &prov = *m_modulos.datosRMAProveedores;
    TDatos &datos = *m_modulos.datos;

    // A repeated run starts clean: the tried databases, the caption and the shared state are reset
    // before anything can throw.
    m_basesIntentadas.clear();
    m_titulo.clear();
    m_modulos.estado = EstadoCompartido{};
    // Set before the empty command line check, so these two hold even when ejecutar returns false.
    ctx.Configuracion = carpetaEjecutable() + QStringLiteral("/PreferenciasRMA");
    ctx.FicheroAyuda = QStringLiteral("Ayuda NORVANTESQL.hlp");

    if (parametros.vacio()) {
        ServicioMensajes::instancia()->avisar(textoSinParametros());
        return false;
    }

    // Drops any attachment left from an earlier run before the administration lookup and the main
    // attachment reuse this connection object.
    prov.IBDBRmaProveedores.desconectar();
    // Positions: 1 company, 2 company group, 3 database, 4 user id, 5 user name, 6 password, 7
    // suite parameter, 8 administrator password; only 1, 2 and 4 must be integers.
    ctx.IdEmpresa = enteroParametro(parametros.parametro(1), 1, QStringLiteral("empresa"));
    ctx.IdGrupoEmpresas =
        enteroParametro(parametros.parametro(2), 2, QStringLiteral("grupo de empresas"));
    ctx.ParBaseDatos = parametros.parametro(3);
    ctx.IdUsuario = enteroParametro(parametros.parametro(4), 4, QStringLiteral("usuario"));
    ctx.Usuario = parametros.parametro(5);
    const QString clave = parametros.parametro(6);
    ctx.ParametroSuite = parametros.parametro(7);
    const QString claveAdministrador = parametros.parametro(8);
    // The command line's administrator password is stored first, so it stays in place when the
    // lookup finds nothing.
    datos.fijarClaveAdministrador(claveAdministrador);

    // The administration database is consulted only when the command line gave an administrator
    // password.
    if (!claveAdministrador.isEmpty())
        buscarClaveAdministrador(ctx.Usuario, clave);

    // Without an administrator password after the lookup, no upgrade attachment is made, and the
    // main connection still opens.
    if (datos.hayClaveAdministrador()) {
        m_basesIntentadas.append(ctx.ParBaseDatos);
        try {
            datos.conectarActualizacion(ctx.ParBaseDatos);
        } catch (const ErrorBaseDatos &e) {
            // Only a refused password becomes the administrator message; any other database error
            // is rethrown unchanged for describirError.
            if (!e.claveRechazada()) throw;
            throw ErrorArranque(
                QStringLiteral("Actualización de la base de datos"),
                QStringLiteral("El servidor ha rechazado la conexión del administrador (SYSDBA) con la "
                               "que el módulo pone al día la base de datos: la contraseña de "
                               "administrador que ha recibido no es válida.")
                    + kSaltoLinea + kSaltoLinea
                    + QStringLiteral("Avise al administrador del sistema para que corrija la "
                                     "contraseña de SYSDBA que guarda la suite y vuelva a abrir el "
                                     "módulo después."));
        }
    }

    conectarPrincipal(ctx.Usuario, clave);
    // The engine's first attachment took SIGINT and SIGTERM for itself.
    TerminacionPorSenal::reinstalar();
    // The context datasets are read through the main attachment just made.
    abrirContexto();

    // The caption needs the company row opened by abrirContexto, so this must follow it.
    const QString descripcion = LeerInfoVersion(ficheroEjecutable(), QStringLiteral("FileDescription"));
    const QString version = LeerInfoVersion(ficheroEjecutable(), QStringLiteral("FileVersion"));
    m_titulo = construirTitulo(descripcion, version,
                               prov.IBDSETEmpresa.campo(QStringLiteral("NOMBRE")).comoTexto(),
                               ctx.Usuario);

    // An optional hook, called only when set.
    if (TDatos::leerPreferencias)
        TDatos::leerPreferencias(m_modulos);
    datos.ExisteTransporte = ExisteModuloTransportes();
    ctx.FechaTrabajo = QDate::currentDate();
    return true;
}

void Arranque::buscarClaveAdministrador(const QString &usuario, const QString &clave)
{
    TDatosRMAProveedores &prov = *m_modulos.datosRMAProveedores;
    // Whatever goes wrong here leaves the command line's password in place, silently: the
    // suite's administration database is a convenience, not a requirement.
    try {
        // The shared resource read from the suite's configuration is combined with the database
        // path into the administration database's path.
        const QVariant recurso = LeerValorConfiguracion(QStringLiteral("ConfiguracionNVSQL"),
                                                        QStringLiteral("UltimoRecursoCompartido"),
                                                        false);
        ParametrosConexion p;
        p.baseDatos = RutaBaseAdministracion(m_modulos.contexto.ParBaseDatos, recurso.toString());
        p.usuario = usuario;
        p.clave = clave;
        // Listed before connecting, so a failed attachment is still recorded.
        m_basesIntentadas.append(p.baseDatos);
        prov.IBDBRmaProveedores.conectar(p);
        prov.Query.cerrar();
        prov.Query.SQL = {QStringLiteral("SELECT CLAVE FROM USUARIOS WHERE (NOMBRE = 'SYSDBA')")};
        prov.Query.abrir();
        // An empty result or an empty CLAVE leaves the previous administrator password in place.
        const QString encontrada =
            prov.Query.vacio() ? QString() : prov.Query.campo(QStringLiteral("CLAVE")).comoTexto();
        prov.Query.cerrar();
        if (!encontrada.isEmpty())
            m_modulos.datos->fijarClaveAdministrador(encontrada);
    } catch (const std::exception &e) {
        qDebug().noquote() << "Base de datos de administración no disponible:" << e.what();
    }
    try {
        // Closed again outside the first try, so the disconnect below runs even when the lookup
        // failed halfway; an error while closing is ignored.
        prov.Query.cerrar();
    } catch (...) {
    }
    // Leaves the shared connection free for conectarPrincipal.
    prov.IBDBRmaProveedores.desconectar();
}

void Arranque::conectarPrincipal(const QString &usuario, const QString &clave)
{
    Conexion &conexion = m_modulos.datosRMAProveedores->IBDBRmaProveedores;
    conexion.desconectar();
    ParametrosConexion p;
    p.baseDatos = m_modulos.contexto.ParBaseDatos;
    p.usuario = usuario;
    p.clave = clave;
    // Listed before connecting, so basesIntentadas shows the database even when conectar throws.
    m_basesIntentadas.append(p.baseDatos);
    conexion.conectar(p);
}

void Arranque::abrirContexto()
{
    ContextoTrabajo &ctx = m_modulos.contexto;
    TDatosRMAProveedores &prov = *m_modulos.datosRMAProveedores;

    prov.abrirUsuario(ctx.IdUsuario);
    prov.abrirEmpresa(ctx.IdEmpresa);
    // Both header datasets get the active user id from position 4.
    prov.IBDSETCabecerasRmaProveedores.IdUsuarioActivo = ctx.IdUsuario;
    m_modulos.datosRMAClientes->IBDSETCabeceraRMAClientes.IdUsuarioActivo = ctx.IdUsuario;
    prov.abrirAlmacenes(ctx.IdGrupoEmpresas);
    prov.IBDSETAsuntos.cerrar();
    prov.IBDSETAsuntos.abrir();
    prov.IBDSETAgencias.cerrar();
    prov.IBDSETAgencias.abrir();
    prov.abrirEmpresa(ctx.IdEmpresa);
    prov.abrirGrupoEmpresas(ctx.IdGrupoEmpresas);
    // The company's base currency comes from the group row opened just above.
    ctx.ParIDMonedaEmpresa = prov.IBDSGruposEmpresas.campo(QStringLiteral("MONEDABASE")).comoEntero();

    // Ids the database does not know would make every screen empty and every audit column
    // wrong: better to stop here with the reason.
    const auto exigir = [](const ConjuntoDatos &ds, const QString &texto) {
        // An empty dataset means the id from the command line matched no row.
        if (ds.vacio())
            throw ErrorArranque(QStringLiteral("Parámetros de inicio no válidos"),
                                texto + kSaltoLinea
                                    + QStringLiteral("El Módulo RMA debe iniciarse desde Norvante SQL."));
    };
    // Checked in the order company, group, user; only the first missing one is reported.
    exigir(prov.IBDSETEmpresa,
           QStringLiteral("La empresa %1 no existe en la base de datos.").arg(ctx.IdEmpresa));
    exigir(prov.IBDSGruposEmpresas, QStringLiteral("El grupo de empresas %1 no existe en la base de datos.")
                                        .arg(ctx.IdGrupoEmpresas));
    exigir(prov.IBDSETUsuarios,
           QStringLiteral("El usuario %1 no existe en la base de datos.").arg(ctx.IdUsuario));
}

QString Arranque::construirTitulo(const QString &descripcion, const QString &version,
                                  const QString &empresa, const QString &usuario)
{
    // Example: "RMA", "1.2", "E1", "ANA" gives "  RMA   Ver_1.2  -  E1  -   Usuario:  ANA".
    return QStringLiteral("  ") + descripcion + QStringLiteral("   Ver_") + version
           + QStringLiteral("  -  ") + empresa + QStringLiteral("  -   Usuario:  ") + usuario;
}

void Arranque::primeraVisualizacion()
{
    TDatosRMAProveedores &prov = *m_modulos.datosRMAProveedores;
    // The in-place schema steps run before the main transaction starts; the permissions check is a
    // hook, called only when set.
    prov.Actualizacion_Interna_BD();
    prov.IBTProveedores.iniciar();
    if (TDatos::comprobarFilaPermisos)
        TDatos::comprobarFilaPermisos(m_modulos);
}

ErrorArranque Arranque::describirError(std::exception_ptr error)
{
    try {
        // Rethrown so that the catch clauses can dispatch on the error's type.
        std::rethrow_exception(error);
    } catch (const ErrorArranque &e) {
        return e;
    } catch (const ErrorBaseDatos &e) {
        // A refused or lost connection gets the advice on server, engine, user and database,
        // followed by the engine's text.
        if (e.tipo() == TipoErrorBaseDatos::Conexion || e.tipo() == TipoErrorBaseDatos::ConexionPerdida)
            return ErrorArranque(
                QStringLiteral("Error de conexión"),
                QStringLiteral("Revise el equipo Servidor, el Tipo de Motor, el Nombre de Usuario, "
                               "Password y la Base de Datos que quiere utilizar")
                    + kSaltoLinea + kSaltoLinea + e.texto());
        return ErrorArranque(QStringLiteral("Error de base de datos"),
                             QStringLiteral("No se pudo cargar el contexto de trabajo.") + kSaltoLinea
                                 + kSaltoLinea + e.texto());
    } catch (const std::exception &e) {
        // what() is read in the local 8-bit encoding.
        return ErrorArranque(QStringLiteral("Excepción"), QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return ErrorArranque(QStringLiteral("Excepción"), QStringLiteral("Error desconocido."));
    }
}

} // namespace rma
