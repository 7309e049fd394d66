/*
 * Filters, sorts and reopens one list query by editing its SQL line list in place. The lines after
 * the one holding "WHERE " and before the last line are the condition lines: ReiniciarFiltro
 * strips them and insertarCondiciones adds them back, while the last line keeps its place. Field
 * origins come from preparing the statement without its conditions, mapped through table aliases
 * and cached until that text changes. These origins decide which columns written conditions and
 * sort expressions may use. The opening paths each reset, insert, bind the fixed parameter and
 * open, and the conditioned ones fall back to abrirSinFiltro on failure. The saved filter in force
 * and the sort expression live in one process-wide EstadoFiltrosCompartido.
 */
#include "listas/FiltroLista.h"

#include "data/Campo.h"
#include "data/ErrorBaseDatos.h"
#include "data/ErrorDataSet.h"
#include "data/Mensajes.h"
#include "data/OperacionAbortada.h"
#include "data/Sentencia.h"
#include "data/TbvIBQuery.h"
#include "listas/OrdenConsulta.h"

#include <QRegularExpression>
#include <QSet>

namespace rma {

// A function-local static gives one instance per process, created on first call, so every caller
// of global() reads and writes the same filter id and sort state.
EstadoFiltrosCompartido &EstadoFiltrosCompartido::global()
{
    static EstadoFiltrosCompartido estado;
    return estado;
}

// The query is held by reference, so it must outlive this object.
FiltroLista::FiltroLista(TbvIBQuery &consulta) : m_consulta(consulta) {}

// Every statement prepared here (field info, counts, saved filters) goes through this, so a query
// without a transaction fails with an ErrorDataSet naming it instead of dereferencing null.
Transaccion &FiltroLista::transaccion() const
{
    if (!m_consulta.transaccion())
        throw ErrorDataSet(QStringLiteral("%1: sin transacción.").arg(m_consulta.objectName()));
    return *m_consulta.transaccion();
}

QString FiltroLista::nombreConsulta() const
{
    return m_consulta.objectName();
}

// ---------------------------------------------------------------------------------------------
// Fields

namespace {

// The alias each table of the statement is named by, when it has exactly one; a table named
// under two aliases, or also without one, keeps its own name (the screen sets those origins).
QHash<QString, QString> aliasDeTablas(const QString &sql)
{
    // Captures the word after FROM or JOIN and an optional next word as its alias; "FROM CLIENTES
    // C JOIN PEDIDOS AS P" yields CLIENTES/C and PEDIDOS/P.
    static const QRegularExpression tabla(
        QStringLiteral("\\b(?:FROM|JOIN)\\s+(\\w+)(?:\\s+(?:AS\\s+)?(\\w+))?"),
        QRegularExpression::CaseInsensitiveOption);
    // Words the pattern would take as an alias when a table has none, as in "FROM T WHERE" or
    // "FROM T LEFT JOIN"; they count as no alias.
    static const QStringList reservadas{
        QStringLiteral("WHERE"), QStringLiteral("LEFT"),  QStringLiteral("RIGHT"),
        QStringLiteral("INNER"), QStringLiteral("OUTER"), QStringLiteral("FULL"),
        QStringLiteral("JOIN"),  QStringLiteral("ON"),    QStringLiteral("ORDER"),
        QStringLiteral("GROUP"), QStringLiteral("CROSS"), QStringLiteral("NATURAL"),
        QStringLiteral("UNION"), QStringLiteral("PLAN"),  QStringLiteral("ROWS"),
        QStringLiteral("HAVING")};
    QHash<QString, QStringList> nombres;
    for (auto m = tabla.globalMatch(sql); m.hasNext();) {
        const QRegularExpressionMatch t = m.next();
        const QString nombre = t.captured(1).toUpper();
        QString a = t.captured(2).toUpper();
        // No alias is recorded as the table's own name, so a table used both bare and aliased gets
        // two entries.
        if (a.isEmpty() || reservadas.contains(a)) a = nombre;
        // Distinct aliases per table: "FROM T ... JOIN T X" gives T with [T, X], which the filter
        // below leaves out.
        if (!nombres[nombre].contains(a)) nombres[nombre].append(a);
    }
    QHash<QString, QString> r;
    for (auto i = nombres.constBegin(); i != nombres.constEnd(); ++i)
        if (i->size() == 1 && i->first() != i.key()) r.insert(i.key(), i->first());
    return r;
}

} // namespace

void FiltroLista::setOrigen(const QString &campo, const QString &expresion)
{
    // Stored under the upper-case name so origen() finds it in any case; a second call for the
    // same field replaces the first, and these origins win over the engine's.
    m_origenes.insert(campo.toUpper(), expresion);
}

const QHash<QString, FiltroLista::InfoCampo> &FiltroLista::infoCampos() const
{
    // The fixed part of the statement (without conditions) describes the fields; preparing it
    // is enough, the list need not be open.
    const int w = lineaWhere();
    QStringList base = m_consulta.SQL;
    if (w >= 0 && w < base.size() - 1) base = base.mid(0, w + 1) + QStringList{base.last()};
    const QString sql = base.join(QLatin1Char('\n'));
    // Same text as the last read: the cached map is returned without touching the database.
    if (sql == m_sqlInfo) return m_info;
    m_info.clear();
    const QHash<QString, QString> alias = aliasDeTablas(sql);
    // Only prepared, never opened: the column metadata is read from the prepared statement.
    Sentencia s(transaccion());
    s.preparar(sql);
    for (const InfoColumna &c : s.columnas()) {
        InfoCampo i;
        i.tipo = c.tipo;
        // A column reported without table or field keeps an empty origin, which callers treat as
        // not filterable; otherwise the table becomes its alias if it has one, so table PEDIDOS
        // aliased P and field FECHA gives P.FECHA.
        if (!c.tabla.isEmpty() && !c.campo.isEmpty())
            i.origen = alias.value(c.tabla.toUpper(), c.tabla) + QLatin1Char('.') + c.campo;
        // Keyed by upper-case column name, matching the lookups in origen() and tipoFiltro().
        m_info.insert(c.nombre.toUpper(), i);
    }
    m_sqlInfo = sql;
    return m_info;
}

QString FiltroLista::origen(const QString &campo) const
{
    const QString clave = campo.toUpper();
    // Screen-set origins are checked first.
    if (const auto o = m_origenes.constFind(clave); o != m_origenes.constEnd()) return *o;
    // A calculated field of the dataset has no origin even if a column shares its name.
    if (const Campo *c = m_consulta.buscarCampo(campo); c && c->calculado()) return {};
    // An unknown field gets a default InfoCampo, so its origin is empty.
    return infoCampos().value(clave).origen;
}

TipoFiltroCampo FiltroLista::tipoFiltro(const QString &campo) const
{
    // The type comes from the statement first; a field it does not describe (Desconocido) falls
    // back to the dataset field's type when one exists.
    TipoDato tipo = infoCampos().value(campo.toUpper()).tipo;
    if (tipo == TipoDato::Desconocido)
        if (const Campo *c = m_consulta.buscarCampo(campo)) tipo = c->tipo();
    // Check-box fields are matched case-insensitively and change the filter kind chosen by
    // tipoFiltroDe.
    return tipoFiltroDe(tipo, CamposCasilla.contains(campo, Qt::CaseInsensitive));
}

QVector<CampoFiltrable> FiltroLista::camposDisponibles() const
{
    QVector<CampoFiltrable> r;
    // One entry per initial column specification, in order, whether the grid shows it or not.
    for (const QString &e : Columnas.iniciales()) {
        const EspecificacionColumna esp = EspecificacionColumna::leer(e);
        CampoFiltrable c;
        c.titulo = QString(esp.titulo).replace(QLatin1Char('~'), QLatin1Char(' '));
        c.nombre = esp.campo;
        c.origen = origen(esp.campo);
        // A field without origin gets Ninguno, so tipoFiltro is only asked for fields that can be
        // filtered.
        c.tipo = c.origen.isEmpty() ? TipoFiltroCampo::Ninguno : tipoFiltro(esp.campo);
        r.append(c);
    }
    return r;
}

QVector<filtro::ColumnaEscrita> FiltroLista::columnasEscritas() const
{
    // Any column of the list may be named, shown or not (the user may have hidden it).
    QVector<filtro::ColumnaEscrita> r;
    QSet<QString> nombres;
    // Initial columns with an origin come first, under their list names.
    if (Columnas.tieneIniciales())
        for (const CampoFiltrable &c : camposDisponibles())
            if (!c.origen.isEmpty()) {
                r.append({c.nombre, c.origen});
                nombres.insert(c.nombre);
            }
    // Then each statement column with an origin that is not already listed, under its upper-case
    // name.
    for (auto i = infoCampos().constBegin(); i != infoCampos().constEnd(); ++i)
        if (const QString o = origen(i.key()); !o.isEmpty() && !nombres.contains(i.key()))
            r.append({i.key(), o});
    return r;
}

// ---------------------------------------------------------------------------------------------
// Conditions

int FiltroLista::lineaWhere() const
{
    // Matches "WHERE " at the start of a line or after whitespace, in any case; the first matching
    // line is taken, and -1 means none.
    static const QRegularExpression where(QStringLiteral("(^|\\s)WHERE "),
                                          QRegularExpression::CaseInsensitiveOption);
    for (int i = 0; i < m_consulta.SQL.size(); ++i)
        if (where.match(m_consulta.SQL[i]).hasMatch()) return i;
    return -1;
}

void FiltroLista::fijarParametro()
{
    // Skipped when no fixed-restriction parameter is configured.
    if (!FiltroPrincipal.isEmpty()) m_consulta.ParamByName(FiltroPrincipal, ValorFiltroPrincipal);
}

bool FiltroLista::ReiniciarFiltro()
{
    // The query is closed before its statement is edited.
    m_consulta.cerrar();
    const int w = lineaWhere();
    // Needs a WHERE line that is not the last line, since the last line must stay after every
    // condition.
    if (w < 0 || w >= m_consulta.SQL.size() - 1) {
        MostrarAviso(TextosFiltro::Error, TextosFiltro::ImposibleInicializar);
        return false;
    }
    while (m_consulta.SQL.size() - 1 > w + 1)
        m_consulta.SQL.removeAt(w + 1);
    // The fixed parameter is bound again after the edit.
    fijarParametro();
    return true;
}

void FiltroLista::insertarCondiciones(const QStringList &lineas)
{
    // The fixed restriction is wrapped only when something is added, so an unfiltered statement
    // stays as the screen wrote it.
    if (!lineas.isEmpty()) agruparRestriccionFija();
    // Each line goes just before the last, so lines keep their given order and the last line stays
    // last.
    for (const QString &l : lineas)
        m_consulta.SQL.insert(m_consulta.SQL.size() - 1, l);
}

QStringList FiltroLista::lineasSeguras(const QStringList &condiciones) const
{
    // Lines read from a saved filter or loaded into the dialog are text anyone with a public
    // filter could have written: they are read like the expert mode's and written again.
    return filtro::condicionesExperto(condiciones.join(QLatin1Char('\n')), columnasEscritas());
}

void FiltroLista::agruparRestriccionFija()
{
    // The condition lines are " AND (...)": the fixed restriction must be one group, or an OR
    // in it would let them reach past it (WHERE A OR B AND (...) is A OR (B AND (...))).
    const int w = lineaWhere();
    if (w < 0) return;
    QString &linea = m_consulta.SQL[w];
    static const QRegularExpression where(QStringLiteral("(^|\\s)WHERE "),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = where.match(linea);
    // The end of the match is just after "WHERE ", where the fixed restriction begins.
    const int inicio = static_cast<int>(m.capturedEnd());
    const QString resto = linea.mid(inicio).trimmed();
    // A WHERE with nothing after it on the same line is left alone.
    if (resto.isEmpty()) return;
    // Starting and ending with parentheses is not enough: in "(A) OR (B)" the first group closes
    // early.
    bool grupo = resto.startsWith(QLatin1Char('(')) && resto.endsWith(QLatin1Char(')'));
    if (grupo) {
        int profundidad = 0;
        QChar comilla;
        // Walks the text outside quoted strings, counting depth; when depth first returns to 0,
        // the text is one group only if that is its last character.
        for (int i = 0; i < resto.size() && grupo; ++i) {
            const QChar c = resto[i];
            // Inside quotes every character is skipped until the same quote character closes them.
            if (!comilla.isNull()) {
                if (c == comilla) comilla = QChar();
                continue;
            }
            if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
                comilla = c;
            else if (c == QLatin1Char('('))
                ++profundidad;
            else if (c == QLatin1Char(')') && --profundidad == 0)
                grupo = i == resto.size() - 1;
        }
    }
    // For example, "WHERE A OR B" becomes "WHERE (A OR B)".
    if (!grupo) linea = linea.left(inicio) + QLatin1Char('(') + resto + QLatin1Char(')');
}

void FiltroLista::insertarRestriccionUsuario()
{
    // Without a configured stamp column there is no user line.
    if (ColumnaRestriccionUsuario.isEmpty()) return;
    // Goes through insertarCondiciones, so the fixed restriction is grouped first here too.
    insertarCondiciones({filtro::lineaRestriccionUsuario(ColumnaRestriccionUsuario, Usuario)});
}

QStringList FiltroLista::lineasCondicion() const
{
    const int w = lineaWhere();
    if (w < 0 || w >= m_consulta.SQL.size() - 1) return {};
    // The lines strictly between WHERE and the last: with 6 lines and WHERE at 2, this is mid(3,
    // 2), indices 3 and 4.
    return m_consulta.SQL.mid(w + 1, m_consulta.SQL.size() - w - 2);
}

qint64 FiltroLista::contarRegistros() const
{
    static const QRegularExpression from(QStringLiteral("\\bFROM\\s"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QStringList &sql = m_consulta.SQL;
    // Replaces the select list with COUNT(*) and keeps the statement from the first FROM on.
    QStringList cuenta{QStringLiteral("SELECT COUNT(*) AS CUENTA")};
    int desde = -1;
    // The search stops before the last line, which is never copied into the count.
    for (int i = 0; i < sql.size() - 1 && desde < 0; ++i) {
        const QRegularExpressionMatch m = from.match(sql[i]);
        if (!m.hasMatch()) continue;
        desde = i;
        // The FROM line is cut at FROM, dropping any select-list text on the same line.
        cuenta.append(sql[i].mid(m.capturedStart()));
    }
    if (desde < 0) throw ErrorDataSet(QStringLiteral("La consulta no tiene FROM."));
    // Every following line, conditions included, up to but not including the last.
    for (int i = desde + 1; i < sql.size() - 1; ++i)
        cuenta.append(sql[i]);
    Sentencia s(transaccion());
    s.preparar(cuenta.join(QLatin1Char('\n')));
    // Each parameter the count names is bound with the list query's current value, so the count
    // uses the same restriction.
    for (const QString &n : s.nombresParametros())
        s.fijar(n, m_consulta.parametro(n));
    s.abrir();
    // A count that returns no row reads as 0.
    const qint64 n = s.siguiente() ? s.valor(0).toLongLong() : 0;
    s.cerrarCursor();
    return n;
}

bool FiltroLista::ControlarNumeroRegistros()
{
    const qint64 n = contarRegistros();
    // Up to kMaximoRegistros rows, nothing is asked.
    if (n <= kMaximoRegistros) return true;
    const QString dos = QStringLiteral("\r\n\r\n");
    const QString texto = QStringLiteral("\r\n\r\nSe han seleccionado más de ") +
                          QString::number(kMaximoRegistros) + QStringLiteral(" registros.") + dos +
                          QStringLiteral("- Registros selecionados: ") +
                          formatearNumero(static_cast<double>(n), 0, true) + dos +
                          QStringLiteral("Es posible que el sistema no soporte esa cantidad de "
                                         "registros") +
                          dos + QStringLiteral("¿Desea continuar?");
    // The user's answer is the result: true lets the caller open the list.
    return PedirConfirmacionRMA(TextosFiltro::DemasiadosRegistros, texto, {}, Qt::AlignLeft,
                                TextosFiltro::Si, TextosFiltro::No);
}

void FiltroLista::abrirSinFiltro()
{
    try {
        // Clears the own-search mark, so abrirLista will not try the failed conditions again.
        m_busquedaPropia = false;
        // Without a usable WHERE line the query stays closed.
        if (!ReiniciarFiltro()) return;
        CondicionesActuales.clear();
        LegiblesActuales.clear();
        insertarRestriccionUsuario();
        m_consulta.abrir();
    } catch (...) {
        // Errors are reported, not rethrown, since this is the fallback of the other paths.
        informarError(std::current_exception());
    }
}

bool FiltroLista::aplicarCondiciones(const QStringList &condiciones, const QStringList &legibles,
                                     const QStringList &columnas)
{
    // Stored and marked as the user's search only after the list opened with them; on failure
    // abrirConCondiciones has already reopened without conditions and cleared them.
    if (!abrirConCondiciones(condiciones)) return false;
    CondicionesActuales = condiciones;
    LegiblesActuales = legibles;
    Columnas.setVisibles(columnas);
    m_busquedaPropia = true;
    return true;
}

bool FiltroLista::abrirConCondiciones(const QStringList &condiciones)
{
    try {
        // Checked and rewritten before the statement is edited, so a refused condition throws
        // while the statement is unchanged.
        const QStringList lineas = lineasSeguras(condiciones);
        if (!ReiniciarFiltro()) return false;
        insertarCondiciones(lineas);
        insertarRestriccionUsuario();
        fijarParametro();
        m_consulta.abrir();
        return true;
    } catch (const ErrorBaseDatos &e) {
        TraducirErrorBaseDatos(e);
    } catch (const OperacionAbortada &) {
    } catch (const std::exception &e) {
        MostrarAviso(TextosFiltro::Error, textoDeError(e));
    } catch (...) {
        MostrarAviso(TextosFiltro::Error, TextosFiltro::ErrorDesconocido);
    }
    abrirSinFiltro();
    return false;
}

bool FiltroLista::aplicarFiltroGuardado(int id, bool comprobarRecuento)
{
    auto &compartido = EstadoFiltrosCompartido::global();
    QString nombre;
    try {
        // An unknown id returns false without touching the list or the filter in force.
        const std::optional<FiltroGuardado> f = filtros().buscar(id);
        if (!f) return false;
        nombre = f->nombre;
        // Stored before the ownership check, so a filter of another list still sets the shared
        // sort fields.
        compartido.CamposOrdenacion = f->camposOrdenacion;
        // Another query's filter returns false with the list untouched and the id in force kept.
        if (f->nombreQuery != nombreConsulta()) return false;
        // The row id is taken before the reset closes the query.
        const QVariant id0 = idActual();
        const QStringList lineas = lineasSeguras(f->clausulaWhere);
        if (!ReiniciarFiltro()) return false;
        insertarCondiciones(lineas);
        fijarParametro();
        const QString orden = expresionOrdenCampos(f->camposOrdenacion);
        // With sort fields the list goes through OrdenarConsulta, and the row-count question is
        // skipped.
        if (!orden.isEmpty()) {
            OrdenarConsulta(true, orden, m_consulta, ValorFiltroPrincipal, FiltroPrincipal);
            compartido.ExpresionOrden = orden;
            volverA(id0);
        } else if (!comprobarRecuento || ControlarNumeroRegistros()) {
            // Reached only when the count is not checked or the user agrees; declining leaves the
            // list closed, yet the filter still counts as applied.
            m_consulta.abrir();
        }
        CondicionesActuales = f->clausulaWhere;
        LegiblesActuales = f->camposSeleccionados;
        Columnas.setVisibles(f->columnas);
        NombreFiltroActivo = f->nombre;
        compartido.IdFiltroActivo = f->id;
        // A saved filter ends the user's own search.
        m_busquedaPropia = false;
        return true;
    } catch (const OperacionAbortada &) {
    } catch (const ErrorFiltro &e) {
        // A public filter is shared: whoever wrote it, its conditions are refused as written.
        MostrarAviso(TextosFiltro::ErrorFiltroGuardado,
                     TextosFiltro::FiltroGuardadoNoAplicado.arg(nombre) + e.texto());
    } catch (const std::exception &e) {
        MostrarAviso(TextosFiltro::ErrorFiltroGuardado, textoDeError(e));
    } catch (...) {
        MostrarAviso(TextosFiltro::ErrorFiltroGuardado, TextosFiltro::ErrorDesconocido);
    }
    // A filter that cannot be applied does not stay in force, or every return to the list would
    // fail again.
    compartido.IdFiltroActivo = 0;
    NombreFiltroActivo.clear();
    abrirSinFiltro();
    return false;
}

bool FiltroLista::ProcedureAplicarFiltro()
{
    // Applies the shared id again, with the row-count question on.
    return aplicarFiltroGuardado(EstadoFiltrosCompartido::global().IdFiltroActivo, true);
}

void FiltroLista::abrirLista(const std::function<void()> &abrirNormal, const QVariant &idActual)
{
    try {
        if (m_busquedaPropia) {
            // What the user built stays what he sees, whichever saved filter is in force or
            // would open the list by default: coming back from the record reopens his search
            // (with the rows added or changed there).
            abrirConCondiciones(CondicionesActuales);
            volverA(idActual);
            return;
        }
        auto &compartido = EstadoFiltrosCompartido::global();
        bool aplicado = false;
        // The filter in force may be another list's: this one then opens as if none were.
        if (compartido.IdFiltroActivo != 0) aplicado = ProcedureAplicarFiltro();
        // A default is tried only when no id is in force. When another list's filter is in force,
        // ProcedureAplicarFiltro returns false but keeps its id, so no default is tried. When
        // applying it failed, the id was reset to 0, so a default is.
        if (!aplicado && compartido.IdFiltroActivo == 0) {
            // porDefecto prefers the user's own default, then a public one.
            if (const auto d = FiltrosBusquedas::porDefecto(filtrosOfrecidos(), IdUsuario)) {
                // Set before applying; a failed application clears it again.
                NombreFiltroActivo = d->nombre;
                aplicado = aplicarFiltroGuardado(d->id, true);
            }
        }
        // Otherwise the list is opened again, open or not: coming back from the record shows
        // the rows added or changed there. A list kept to the user's rows opens so from the
        // start, as "  &Inicial" leaves it; lines already there (the restriction itself, or a
        // saved filter of this list applied before another list's came in force) stay.
        if (!aplicado) {
            if (!ColumnaRestriccionUsuario.isEmpty() && lineasCondicion().isEmpty()) {
                m_consulta.cerrar();
                insertarRestriccionUsuario();
            }
            // abrirNormal, when given, is the screen's own opening; otherwise the parameter is
            // bound and the query opened here.
            if (abrirNormal)
                abrirNormal();
            else {
                fijarParametro();
                m_consulta.abrir();
            }
        }
        // Runs after every successful branch; a null id does nothing.
        volverA(idActual);
    } catch (const OperacionAbortada &) {
    } catch (const std::exception &e) {
        MostrarAviso(TextosFiltro::ErrorIrALista, textoDeError(e));
    }
}

bool FiltroLista::inicial()
{
    try {
        m_busquedaPropia = false;
        if (!ReiniciarFiltro()) return false;
        CondicionesActuales.clear();
        LegiblesActuales.clear();
        NombreFiltroActivo.clear();
        // Clearing the shared id also drops another list's filter in force.
        EstadoFiltrosCompartido::global().IdFiltroActivo = 0;
        // The initial columns become the layout and are saved.
        Columnas.restaurarIniciales();
        Columnas.guardar();
        insertarRestriccionUsuario();
        fijarParametro();
        m_consulta.abrir();
        return true;
    } catch (...) {
        informarError(std::current_exception());
        return false;
    }
}

// ---------------------------------------------------------------------------------------------
// Sorting

QVariant FiltroLista::idActual() const
{
    // Null when there is no id field, or the query is closed or empty.
    if (IdPrincipal.isEmpty() || !m_consulta.activo() || m_consulta.vacio()) return {};
    const Campo *c = m_consulta.buscarCampo(IdPrincipal);
    return c ? c->valor() : QVariant();
}

void FiltroLista::volverA(const QVariant &id)
{
    if (id.isNull() || IdPrincipal.isEmpty() || !m_consulta.activo()) return;
    // A null id or a result without the id field leaves the cursor where opening put it.
    if (!m_consulta.tieneCampo(IdPrincipal)) return;
    m_consulta.localizar(IdPrincipal, id);
}

QString FiltroLista::expresionOrdenCampos(const QStringList &campos) const
{
    QStringList origenes;
    for (const QString &n : campos)
        if (const QString o = origen(n); !o.isEmpty()) origenes.append(o);
    // Fields without origin are dropped: A (T.A), B (none) and C (X.C) give "T.A, X.C"; no origins
    // at all give "".
    return origenes.join(QStringLiteral(", "));
}

bool FiltroLista::ordenar(bool ascendente, const QString &expresion)
{
    try {
        const QVariant id = idActual();
        // The shared sort expression changes only when OrdenarConsulta reports success.
        if (!OrdenarConsulta(ascendente, expresion, m_consulta, ValorFiltroPrincipal,
                             FiltroPrincipal))
            return false;
        EstadoFiltrosCompartido::global().ExpresionOrden = expresion;
        volverA(id);
        return true;
    } catch (...) {
        informarError(std::current_exception());
        return false;
    }
}

bool FiltroLista::ordenarPorCampos(const QStringList &campos, bool ascendente)
{
    return ordenar(ascendente, expresionOrdenCampos(campos));
}

QString FiltroLista::textoOrdenadoPor() const
{
    return rma::textoOrdenadoPor(m_consulta);
}

// ---------------------------------------------------------------------------------------------
// Saved filters

FiltrosBusquedas FiltroLista::filtros() const
{
    // A new accessor on each call, bound to the query's current transaction; it throws when there
    // is none.
    return FiltrosBusquedas(transaccion());
}

QVector<FiltroGuardado> FiltroLista::filtrosOfrecidos() const
{
    return filtros().ofrecidos(nombreConsulta(), IdUsuario);
}

std::optional<FiltroGuardado>
FiltroLista::filtroConCondiciones(const QStringList &condiciones) const
{
    // Exact match of the whole line list, order and case included; the first in the order
    // ofrecidos returns wins.
    for (const FiltroGuardado &f : filtrosOfrecidos())
        if (f.clausulaWhere == condiciones) return f;
    return std::nullopt;
}

} // namespace rma
