#pragma once

#include "data/TbvIBDataSet.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace rma {

struct ContextoTrabajo;
class Transaccion;

// The texts of the permission checks, as the user reads them.
namespace TextosPermisos {
inline const QString Titulo = QStringLiteral("Aviso de Permisos");
inline const QString Lectura = QStringLiteral(
    "No tiene Permiso de ACCESO a estos datos, si desea tener acceso contacte con su "
    "Administrador.");
inline const QString Modificar = QStringLiteral(
    "Solo tiene Permiso para poder VISUALIZAR los datos de esta Tabla, si desea poder "
    "modificarlos contacte con su Administrador.");
inline const QString Borrar = QStringLiteral(
    "No tiene Permisos para poder BORRAR datos de esta Tabla, contacte con su Administrador.");
inline const QString Anadir = QStringLiteral(
    "No tiene Permisos para AÑADIR Artículos al RMA, contacte con su Administrador.");
inline const QString Recepcionar =
    QStringLiteral("No tiene Permisos para RECEPCIONAR Artículos, contacte con su Administrador.");
inline const QString Solucionar =
    QStringLiteral("No tiene Permisos para SOLUCIONAR Artículos, contacte con su Administrador.");
inline const QString Tecnico = QStringLiteral(
    "No tiene Permisos para la ASIGNACIÓN y MODIFICACIÓN de Técnicos, contacte con su "
    "Administrador.");
} // namespace TextosPermisos

// The kinds of check (the `Tipo` of ControlPermisosUsuario).
namespace TiposPermiso {
inline const QString Lectura = QStringLiteral("LECTURA");
inline const QString Modificar = QStringLiteral("MODIFICAR");
inline const QString Borrar = QStringLiteral("BORRAR");
inline const QString Anadir = QStringLiteral("AÑADIR");
inline const QString Recepcionar = QStringLiteral("RECEPCIONAR");
inline const QString Solucionar = QStringLiteral("SOLUCIONAR");
inline const QString Tecnico = QStringLiteral("TECNICO");
} // namespace TiposPermiso

// The columns of PERMISOS_USUARIOS_RMA by kind.
namespace ColumnasPermisos {
// Access to a screen: 1 allowed, 0 not.
const QStringList &accesos();
// Operations on lines and protected fields: 1 allowed, 0 not.
const QStringList &operaciones();
// Access kinds: "T" total, "E" read and change, "L" read only.
const QStringList &tiposAcceso();
} // namespace ColumnasPermisos

// Answers whether the permission value allows that kind of check; when it does not and a
// warning is due, shows the refusal under "Aviso de Permisos" (OK focused). A refused reading
// access is always shown, whatever `Avisar` says.
//
// "LECTURA" allows "1", and also every access kind ("L", "E", "T"): each of them includes
// reading. "MODIFICAR" allows anything but "L"; "BORRAR" only "T"; the operations only "1".
// An unknown kind never allows.
bool ControlPermisosUsuario(const QString &Tipo, const QString &Permiso, bool Avisar);
// The refusal text of a kind (empty for an unknown kind).
QString textoRechazoPermiso(const QString &Tipo);

// The permissions row of the working user in the working company: one row of
// PERMISOS_USUARIOS_RMA in the dataset `tPermisosUsuarios`, opened once and kept open, so
// every check reads the value as it is now (the editor edits this same dataset).
class PermisosUsuario : public QObject
{
    Q_OBJECT

public:
    PermisosUsuario(Transaccion &transaccion, const ContextoTrabajo &contexto,
                    QObject *parent = nullptr);
    ~PermisosUsuario() override;

    TbvIBDataSet tPermisosUsuarios;

    // Opens the row for the working company and user when the dataset is not open; an open
    // one is used as it is. Database errors propagate.
    void ControlTablaPermisosDeUsuario();
    // At the first showing of the main window: opens the row and, when the user has none for
    // the company, adds one with every right granted.
    void comprobarFilaPermisos();

    // The value of a column as the checks read it ("1", "0", "T", "E", "L"); empty when the
    // row is missing.
    QString valor(const QString &columna);
    // ControlPermisosUsuario on the column's current value. A row that cannot be read is
    // reported through the database error translation and refuses.
    bool permitido(const QString &Tipo, const QString &columna, bool Avisar);
    // The reading access to a screen (refusal always shown).
    bool PermisoLectura(const QString &columna)
    {
        return permitido(TiposPermiso::Lectura, columna, true);
    }
    // A flag column (`TIPOACCESO_MODIFICAR_*`) that is 1.
    bool activo(const QString &columna);

    // The process-wide instance (the first one created).
    static PermisosUsuario *instancia();

private:
    const ContextoTrabajo &m_contexto;
};

} // namespace rma
