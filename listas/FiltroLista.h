#pragma once

#include "listas/ColumnasRejilla.h"
#include "listas/FiltroCondicionEscrita.h"
#include "listas/FiltroCondiciones.h"
#include "listas/FiltrosBusquedas.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <optional>

namespace rma {

class TbvIBQuery;
class Transaccion;

// The texts of filtering, in one place so tests compare them.
namespace TextosFiltro {
inline const QString Error = QStringLiteral("Error");
inline const QString ErrorDesconocido = QStringLiteral("Error desconocido");
inline const QString ImposibleFiltrar = QStringLiteral("Imposible Filtrar por este Campo");
inline const QString ImposibleInicializar = QStringLiteral("Imposible Inicializar el Filtro");
inline const QString ErrorFiltroGuardado = QStringLiteral("ERROR al hacer el FILTRO");
inline const QString FiltroGuardadoNoAplicado =
    QStringLiteral("El filtro «%1» no se aplica.\r\n");
inline const QString ErrorIrALista = QStringLiteral("Error en Ir a Lista");
inline const QString DemasiadosRegistros = QStringLiteral("Demasiados registros seleccionados");
inline const QString Si = QStringLiteral("Si");
inline const QString No = QStringLiteral("No");
inline const QString NoExiste = QStringLiteral("     ¡No Existe!");
} // namespace TextosFiltro

// What every maintenance screen of the process shares: the saved filter in force (0 = none),
// the current sort expression, the last list of sort fields and the text of the current sort.
// The maintenance base reaches the same object (TFormMantenimientoRMA::Compartido()).
struct EstadoFiltrosCompartido
{
    int IdFiltroActivo = 0;
    QString ExpresionOrden;
    QStringList CamposOrdenacion;
    QString TextoOrdenacion;

    static EstadoFiltrosCompartido &global();
};

// A column the user may filter by: title, field name, origin ("" = not filterable) and kind.
struct CampoFiltrable
{
    QString titulo;
    QString nombre;
    QString origen;
    TipoFiltroCampo tipo = TipoFiltroCampo::Ninguno;
};

// Filtering, sorting and saved filters of one list query. The query follows the list
// convention: the select and joins, one line with "WHERE " and the screen's fixed restriction,
// and the ORDER BY clause as its last line; conditions go in as whole lines before the last.
//
// Errors of the operations are reported here through the message routines; the operations
// return false when they did not complete.
class FiltroLista
{
public:
    static constexpr int kMaximoRegistros = 5000;

    explicit FiltroLista(TbvIBQuery &consulta);

    TbvIBQuery &consulta() const { return m_consulta; }
    Transaccion &transaccion() const;
    // The component name saved filters are kept under.
    QString nombreConsulta() const;

    // --- configuration, set by the screen before the list is first used
    QString FiltroPrincipal;       // parameter of the fixed restriction ("" = none)
    QVariant ValorFiltroPrincipal; // its value
    QString IdPrincipal;           // id field, to return to the row after re-ordering
    int IdUsuario = 0;
    QString Usuario;
    // The customer RMA list with "VerSoloUsuarioActivo_SN": the stamp column the user restriction
    // tests (CABECERARMACLIENTES.USUALTA); empty = no restriction.
    QString ColumnaRestriccionUsuario;
    // Small integers the grid shows as check boxes (filtered as yes/no).
    QStringList CamposCasilla;
    ColumnasRejilla Columnas;
    // The expression a field is filtered and sorted by. By default the origin the engine reports,
    // TABLA.COLUMNA, written with the table's alias when the query gives it exactly one; a query
    // that names one table under two aliases sets its fields here.
    void setOrigen(const QString &campo, const QString &expresion);
    QString origen(const QString &campo) const;
    TipoFiltroCampo tipoFiltro(const QString &campo) const;
    // The initial columns with their origins and kinds, for the filter dialog.
    QVector<CampoFiltrable> camposDisponibles() const;
    // The columns a written condition may name: the initial columns with an origin (every
    // column of the statement when the list has no initial columns).
    QVector<filtro::ColumnaEscrita> columnasEscritas() const;

    // --- the conditions of the list
    QStringList CondicionesActuales;
    QStringList LegiblesActuales;
    // The name the filter box shows ("" = none).
    QString NombreFiltroActivo;

    // Closes the query, removes every condition line and binds the fixed restriction. A query
    // without a "WHERE " line reports "Imposible Inicializar el Filtro" and returns false.
    bool ReiniciarFiltro();
    void insertarCondiciones(const QStringList &lineas);
    // The rows the query would return now, under exactly its conditions and parameters.
    qint64 contarRegistros() const;
    // Asks before a list of more than 5000 rows is opened; false when the user declines.
    bool ControlarNumeroRegistros();

    // "&Aplicar" of the filter dialog: the conditions replace the list's and the list opens;
    // the grid shows the given columns (empty = the initial ones). On failure the error is
    // shown and the list opens without conditions. Applied, they are the user's own search:
    // the list keeps them each time it opens again, until "  &Inicial" or a saved filter.
    bool aplicarCondiciones(const QStringList &condiciones, const QStringList &legibles,
                            const QStringList &columnas = {});
    // A saved filter, when it belongs to this list: its conditions, sort and columns. With
    // comprobarRecuento and no sort fields, the row-count question decides whether the list
    // opens. Returns true when the filter was applied.
    bool aplicarFiltroGuardado(int id, bool comprobarRecuento);
    // The saved filter in force.
    bool ProcedureAplicarFiltro();
    // The list mode: the user's own search when he built one, else the filter in force, else
    // the user's or a public default filter, else the screen's own opening (with the user
    // restriction when the list has one and no other conditions). Then back to the row with
    // that id. Errors are shown under "Error en Ir a Lista".
    void abrirLista(const std::function<void()> &abrirNormal, const QVariant &idActual = {});
    // "  &Inicial": no conditions, no filter in force, the initial columns (saved), the user
    // restriction when configured; the list reopens.
    bool inicial();
    // Whether the list shows a search the user built in the filter dialog.
    bool busquedaPropia() const { return m_busquedaPropia; }

    // --- sorting; the cursor returns to the row it was on
    bool ordenar(bool ascendente, const QString &expresion);
    // The origins of the fields, in order.
    bool ordenarPorCampos(const QStringList &campos, bool ascendente);
    // The origins of the named fields joined by ", " (fields without origin are left out).
    QString expresionOrdenCampos(const QStringList &campos) const;
    QString textoOrdenadoPor() const;

    // --- saved filters of this list visible to the user
    FiltrosBusquedas filtros() const;
    QVector<FiltroGuardado> filtrosOfrecidos() const;
    // The offered filter whose condition lines are exactly these, if any.
    std::optional<FiltroGuardado> filtroConCondiciones(const QStringList &condiciones) const;

private:
    struct InfoCampo
    {
        QString origen;
        TipoDato tipo = TipoDato::Desconocido;
    };
    const QHash<QString, InfoCampo> &infoCampos() const;
    int lineaWhere() const;
    void fijarParametro();
    void insertarRestriccionUsuario();
    // The condition lines the statement holds now (between the "WHERE " line and the last).
    QStringList lineasCondicion() const;
    // The conditions, checked and written again, with the user restriction, and the list opened;
    // on failure the error is shown and the list opens without conditions.
    bool abrirConCondiciones(const QStringList &condiciones);
    QStringList lineasSeguras(const QStringList &condiciones) const;
    void agruparRestriccionFija();
    // After a failure: no conditions, the list opens as the screen's baseline.
    void abrirSinFiltro();
    void volverA(const QVariant &id);
    QVariant idActual() const;

    TbvIBQuery &m_consulta;
    QHash<QString, QString> m_origenes; // by upper-case field name, set by the screen
    mutable QHash<QString, InfoCampo> m_info;
    mutable QString m_sqlInfo; // the statement m_info was read from
    bool m_busquedaPropia = false;
};

} // namespace rma
