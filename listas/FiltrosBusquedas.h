#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace rma {

class Transaccion;

// One saved filter (a row of FILTROSBUSQUEDAS). The text columns hold one line per entry.
struct FiltroGuardado
{
    int id = 0;
    QString nombre;
    QString nombreQuery;
    QStringList camposSeleccionados; // readable lines
    QStringList clausulaWhere;       // condition lines
    QStringList columnas;            // column descriptions; empty = the initial columns
    QStringList camposOrdenacion;    // field names; empty = the query's own order
    bool privado = false;
    bool defecto = false;
    QString observaciones;
    int usuarioAlta = 0;
    int usuarioModificacion = 0;
    QDateTime fechaAlta;
    QDateTime fechaModificacion;
};

namespace TextosFiltrosGuardados {
inline const QString ErrorLocalizar = QStringLiteral("Error al localizar el filtro.");
inline const QString NombreVacio = QStringLiteral("Debe indicar un nombre para el filtro.");
} // namespace TextosFiltrosGuardados

// The saved filters of the lists: which ones a user is offered for a list, which one opens it,
// and storing them.
class FiltrosBusquedas
{
public:
    explicit FiltrosBusquedas(Transaccion &transaccion) : m_transaccion(transaccion) {}

    // The statement that offers the filters of a list (parameters ParNombreQuery and
    // ParUsuarioAlta): the public ones and the user's private ones.
    static const QString SqlOfrecidos;

    QVector<FiltroGuardado> ofrecidos(const QString &nombreQuery, int idUsuario) const;
    std::optional<FiltroGuardado> buscar(int id) const;

    // The filter a list opens with: the user's own default first, then a public default.
    static std::optional<FiltroGuardado> porDefecto(const QVector<FiltroGuardado> &ofrecidos,
                                                    int idUsuario);

    // What a filter needs before it is stored: a name that is more than blanks, or the user
    // could never tell it apart in the filter box. Throws ErrorFiltro NombreVacio.
    static void comprobarAntesDeGuardar(const FiltroGuardado &filtro);

    // A new row (id from the generator, created now by the user); returns its id. Both
    // insertar and modificar refuse what comprobarAntesDeGuardar refuses.
    int insertar(const FiltroGuardado &filtro, int idUsuario);
    // Updates the row of filtro.id (modified now by the user); throws ErrorFiltro
    // "Error al localizar el filtro." when it no longer exists.
    void modificar(const FiltroGuardado &filtro, int idUsuario);

    // Lines as the text columns keep them (CR LF after each line) and back.
    static QString unirLineas(const QStringList &lineas);
    static QStringList separarLineas(const QString &texto);

private:
    Transaccion &m_transaccion;
};

} // namespace rma
