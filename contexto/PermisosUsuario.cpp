/*
 * Defines the permission columns of PERMISOS_USUARIOS_RMA and the rules that turn one column value
 * into allow or refuse, and keeps the dataset holding the working user's row for the working
 * company. The constructor builds the select, insert, delete and refresh statements from one
 * column list. It also installs a new-row handler that grants every right.
 * ControlTablaPermisosDeUsuario opens the row with the context's ids, and valor, permitido and
 * activo read the current field through it before ControlPermisosUsuario decides. The first object
 * built is published through instancia until it is destroyed.
 */
#include "contexto/PermisosUsuario.h"

#include "contexto/ContextoTrabajo.h"
#include "data/ErrorBaseDatos.h"
#include "data/Mensajes.h"

#include <QDebug>

namespace rma {

namespace {

// This is set by the first constructor and cleared only by that object's destructor; later objects
// never replace it.
PermisosUsuario *g_instancia = nullptr;

QStringList todasLasColumnas()
{
    // The key columns come first and the groups follow. Select, insert and refresh all use this
    // one list, so their columns and parameters line up.
    return QStringList{QStringLiteral("ID_USUARIO"), QStringLiteral("ID_EMPRESA")} +
           ColumnasPermisos::accesos() + ColumnasPermisos::tiposAcceso() +
           ColumnasPermisos::operaciones();
}

} // namespace

namespace ColumnasPermisos {

const QStringList &accesos()
{
    static const QStringList c = {
        QStringLiteral("ACCESO_RMA_CLIENTE"),          QStringLiteral("ACCESO_RECEPCION_MULTIPLE"),
        QStringLiteral("ACCESO_ENTREGAS_SAT_ALMACEN"), QStringLiteral("ACCESO_RMA_PROVEEDORES"),
        QStringLiteral("ACCESO_ENVIO_REPARACION"),     QStringLiteral("ACCESO_RETORNO_REPARACION"),
        QStringLiteral("ACCESO_INFORMES_ALMACEN"),     QStringLiteral("ACCESO_AVERIAS"),
        QStringLiteral("ACCESO_LOCALIZACIONES"),       QStringLiteral("ACCESO_ACCESORIOS"),
        QStringLiteral("ACCESO_MANT_FORMULARIOS"),     QStringLiteral("ACCESO_MANT_LISTADOS"),
        QStringLiteral("ACCESO_PREFERENCIAS"),         QStringLiteral("ACCESO_CONFIGURAR_CORREO"),
        QStringLiteral("ACCESO_ART_EXTRAVIADOS"),      QStringLiteral("ACCESO_CLIENTE_OCASIONAL"),
    };
    return c;
}

const QStringList &operaciones()
{
    static const QStringList c = {
        QStringLiteral("TIPOACCESO_LIN_RMACLIENTES_AN"),
        QStringLiteral("TIPOACCESO_LIN_RMACLIENTES_RE"),
        QStringLiteral("TIPOACCESO_LIN_RMACLIENTES_SO"),
        QStringLiteral("TIPOACCESO_LIN_RMACLIENTES_TE"),
        QStringLiteral("TIPOACCESO_LIN_RMAPROVEEDOR_AN"),
        QStringLiteral("TIPOACCESO_LIN_RMAPROVEEDOR_SO"),
        QStringLiteral("TIPOACCESO_MODIFICAR_CLIENTE"),
        QStringLiteral("TIPOACCESO_MODIFICAR_FECHARECEP"),
        QStringLiteral("TIPOACCESO_MODIFICAR_SERIENUM"),
    };
    return c;
}

const QStringList &tiposAcceso()
{
    static const QStringList c = {
        QStringLiteral("TIPOACCESO_CAB_RMACLIENTES"),
        QStringLiteral("TIPOACCESO_LIN_RMACLIENTES"),
        QStringLiteral("TIPOACCESO_CAB_RMAPROVEEDOR"),
        QStringLiteral("TIPOACCESO_LIN_RMAPROVEEDOR"),
        QStringLiteral("TIPOACCESO_CLIENTE_OCASIONAL"),
    };
    return c;
}

} // namespace ColumnasPermisos

// ---------------------------------------------------------------------------- the check

QString textoRechazoPermiso(const QString &Tipo)
{
    // Each kind is compared with the exact TiposPermiso strings, so case and blanks must match.
    if (Tipo == TiposPermiso::Lectura) return TextosPermisos::Lectura;
    if (Tipo == TiposPermiso::Modificar) return TextosPermisos::Modificar;
    if (Tipo == TiposPermiso::Borrar) return TextosPermisos::Borrar;
    if (Tipo == TiposPermiso::Anadir) return TextosPermisos::Anadir;
    if (Tipo == TiposPermiso::Recepcionar) return TextosPermisos::Recepcionar;
    if (Tipo == TiposPermiso::Solucionar) return TextosPermisos::Solucionar;
    if (Tipo == TiposPermiso::Tecnico) return TextosPermisos::Tecnico;
    return {};
}

bool ControlPermisosUsuario(const QString &Tipo, const QString &Permiso, bool Avisar)
{
    // The value is trimmed, so " T " counts as "T"; the kind itself is not trimmed.
    const QString v = Permiso.trimmed();
    bool permitido = false;
    bool avisar = Avisar;
    if (Tipo == TiposPermiso::Lectura) {
        // Every access kind includes reading; the flags say yes with 1.
        permitido = v == QLatin1String("1") || v == QLatin1String("L") || v == QLatin1String("E") ||
                    v == QLatin1String("T");
        avisar = true;
    } else if (Tipo == TiposPermiso::Modificar) {
        // Anything but "L" passes here: "T", "E", and also an empty value.
        permitido = v != QLatin1String("L");
    } else if (Tipo == TiposPermiso::Borrar) {
        // Only total access allows deletion; "E" can modify but not delete.
        permitido = v == QLatin1String("T");
    } else if (Tipo == TiposPermiso::Anadir || Tipo == TiposPermiso::Recepcionar ||
               Tipo == TiposPermiso::Solucionar || Tipo == TiposPermiso::Tecnico) {
        // These kinds read operation flags, so only "1" allows them.
        permitido = v == QLatin1String("1");
    } else {
        // An unknown kind is logged and refused, and the dialog still appears when Avisar is set.
        qWarning().noquote() << "Tipo de permiso desconocido:" << Tipo;
    }
    if (!permitido && avisar)
        MostrarAvisoNuevo(TextosPermisos::Titulo, textoRechazoPermiso(Tipo), false);
    return permitido;
}

// ---------------------------------------------------------------------------- the row

PermisosUsuario::PermisosUsuario(Transaccion &transaccion, const ContextoTrabajo &contexto,
                                 QObject *parent)
    : QObject(parent), tPermisosUsuarios(&transaccion), m_contexto(contexto)
{
    tPermisosUsuarios.setObjectName(QStringLiteral("tPermisosUsuarios"));
    tPermisosUsuarios.configurarComoModulo();

    const QStringList columnas = todasLasColumnas();
    QStringList parametros;
    // There is one ":COLUMN" parameter per column (for example ":ID_USUARIO"), so the insert binds
    // each field under its own name.
    for (const QString &c : columnas)
        parametros.append(QLatin1Char(':') + c);
    tPermisosUsuarios.SQL = {QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")),
                             QStringLiteral("FROM PERMISOS_USUARIOS_RMA"),
                             QStringLiteral("WHERE (ID_EMPRESA = :PARIDEMPRESA) AND "
                                            "(ID_USUARIO = :PARIDUSUARIO)")};
    tPermisosUsuarios.InsertSQL = {QStringLiteral("INSERT INTO PERMISOS_USUARIOS_RMA (") +
                                       columnas.join(QStringLiteral(", ")) + QLatin1Char(')'),
                                   QStringLiteral("VALUES (") +
                                       parametros.join(QStringLiteral(", ")) + QLatin1Char(')')};
    // The modify statement is written for each edit: only the permissions changed, checked
    // against their values as read, so two administrators do not overwrite each other.
    tPermisosUsuarios.configurarActualizacion(
        QStringLiteral("PERMISOS_USUARIOS_RMA"),
        {QStringLiteral("ID_EMPRESA"), QStringLiteral("ID_USUARIO")});
    // The delete matches the keys as they were read (OLD_), while the refresh uses the row's
    // current keys.
    tPermisosUsuarios.DeleteSQL = {
        QStringLiteral("DELETE FROM PERMISOS_USUARIOS_RMA"),
        QStringLiteral("WHERE (ID_EMPRESA = :OLD_ID_EMPRESA) AND (ID_USUARIO = :OLD_ID_USUARIO)")};
    tPermisosUsuarios.RefreshSQL = {
        QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")),
        QStringLiteral("FROM PERMISOS_USUARIOS_RMA"),
        QStringLiteral("WHERE (ID_EMPRESA = :ID_EMPRESA) AND (ID_USUARIO = :ID_USUARIO)")};
    tPermisosUsuarios.CamposClave = {QStringLiteral("ID_EMPRESA"), QStringLiteral("ID_USUARIO")};

    // A new row grants everything: rights are taken away, not handed out one by one.
    tPermisosUsuarios.eventos.alNuevoRegistro = [this](ConjuntoDatos &ds) {
        // The keys come from the working context, so the new row belongs to the working user and
        // company.
        ds.campo(QStringLiteral("ID_USUARIO")).fijarValor(m_contexto.IdUsuario);
        ds.campo(QStringLiteral("ID_EMPRESA")).fijarValor(m_contexto.IdEmpresa);
        // Screen and operation flags get 1, and the access kinds get "T", the value that passes
        // every check in ControlPermisosUsuario.
        for (const QString &c : ColumnasPermisos::accesos())
            ds.campo(c).fijarValor(1);
        for (const QString &c : ColumnasPermisos::operaciones())
            ds.campo(c).fijarValor(1);
        for (const QString &c : ColumnasPermisos::tiposAcceso())
            ds.campo(c).fijarValor(QStringLiteral("T"));
    };

    if (!g_instancia) g_instancia = this;
}

PermisosUsuario::~PermisosUsuario()
{
    if (g_instancia == this) g_instancia = nullptr;
}

PermisosUsuario *PermisosUsuario::instancia()
{
    return g_instancia;
}

void PermisosUsuario::ControlTablaPermisosDeUsuario()
{
    // An open dataset is left alone, parameters included, so a change of context does not reopen
    // it here.
    if (tPermisosUsuarios.activo()) return;
    tPermisosUsuarios.ParamByName(QStringLiteral("PARIDEMPRESA"), m_contexto.IdEmpresa);
    tPermisosUsuarios.ParamByName(QStringLiteral("PARIDUSUARIO"), m_contexto.IdUsuario);
    tPermisosUsuarios.abrir();
}

void PermisosUsuario::comprobarFilaPermisos()
{
    try {
        ControlTablaPermisosDeUsuario();
        // When the user has no row for the company, one is added and saved at once, so later
        // checks find it.
        if (tPermisosUsuarios.vacio()) {
            tPermisosUsuarios.anadir();
            tPermisosUsuarios.grabar();
        }
    } catch (const ErrorBaseDatos &e) {
        // A row left in insertion by a failed save is cancelled before the error is reported, so
        // the dataset is not left in edit mode.
        if (tPermisosUsuarios.enEdicion()) tPermisosUsuarios.cancelar();
        TraducirErrorBaseDatos(e);
    }
}

QString PermisosUsuario::valor(const QString &columna)
{
    ControlTablaPermisosDeUsuario();
    // When there is no row, LECTURA and the operation checks refuse, and activo returns false.
    if (tPermisosUsuarios.vacio()) return {};
    // Trimming lets a value stored with trailing blanks still match "1" or "T".
    return tPermisosUsuarios.campo(columna).comoTexto().trimmed();
}

bool PermisosUsuario::permitido(const QString &Tipo, const QString &columna, bool Avisar)
{
    QString v;
    try {
        v = valor(columna);
    } catch (const ErrorBaseDatos &e) {
        // Without the row nothing is known to be allowed.
        TraducirErrorBaseDatos(e);
        // A read failure refuses without the permission warning; only the database error is
        // reported.
        return false;
    }
    return ControlPermisosUsuario(Tipo, v, Avisar);
}

bool PermisosUsuario::activo(const QString &columna)
{
    try {
        // Only exactly "1" is active, so "0", an empty value or "T" all give false.
        return valor(columna) == QLatin1String("1");
    } catch (const ErrorBaseDatos &e) {
        TraducirErrorBaseDatos(e);
        return false;
    }
}

} // namespace rma
