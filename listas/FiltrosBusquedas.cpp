/*
 * Reads and writes saved filters in the FILTROSBUSQUEDAS table through the given transaction. List
 * fields are stored as text with one CRLF-terminated line per item and split back on read, so a
 * round trip keeps the lines except trailing empty ones. ofrecidos lists what a user may pick for
 * one query, and porDefecto chooses a default from that list. insertar and modificar check the
 * name and write inside a unit of work that is confirmed only after the statement runs.
 */
#include "listas/FiltrosBusquedas.h"

#include "data/Sentencia.h"
#include "data/Transaccion.h"
#include "data/UnidadDeTrabajo.h"
#include "listas/FiltroCondiciones.h"

namespace rma {

// Offers the query's public filters plus the user's private ones, private first, then defaults,
// then by name; this order decides which of several defaults porDefecto picks.
const QString FiltrosBusquedas::SqlOfrecidos = QStringLiteral(
    "SELECT *\n"
    "FROM FILTROSBUSQUEDAS\n"
    "WHERE (NombreQuery = :ParNombreQuery) And ( (Privado = 0) Or ( (Privado = 1) And "
    "(UsuarioAlta = :ParUsuarioAlta) ) )\n"
    "ORDER BY PRIVADO DESC, FILTRODEFECTO DESC, NOMBREFILTRO;");

namespace {

FiltroGuardado leerFila(const Sentencia &s)
{
    // Columns are read by name from the current row.
    auto texto = [&](const char *c) { return s.valor(QLatin1String(c)).toString(); };
    auto entero = [&](const char *c) { return s.valor(QLatin1String(c)).toInt(); };
    FiltroGuardado f;
    f.id = entero("IDFILTROSBUSQUEDAS");
    f.nombre = texto("NOMBREFILTRO");
    f.nombreQuery = texto("NOMBREQUERY");
    f.camposSeleccionados = FiltrosBusquedas::separarLineas(texto("CAMPOSSELECCIONADOS"));
    f.clausulaWhere = FiltrosBusquedas::separarLineas(texto("CLAUSULAWHERE"));
    f.columnas = FiltrosBusquedas::separarLineas(texto("COLUMNASGRIDVISUALIZAR"));
    f.camposOrdenacion = FiltrosBusquedas::separarLineas(texto("CAMPOSORDENACION"));
    // Only the value 1 reads as true; 0, NULL or anything else reads as false.
    f.privado = entero("PRIVADO") == 1;
    f.defecto = entero("FILTRODEFECTO") == 1;
    f.observaciones = texto("OBSERVACIONES");
    f.usuarioAlta = entero("USUARIOALTA");
    f.usuarioModificacion = entero("USUARIOMODIFICACION");
    f.fechaAlta = s.valor(QStringLiteral("FECHAALTA")).toDateTime();
    f.fechaModificacion = s.valor(QStringLiteral("FECHAMODIFICACION")).toDateTime();
    return f;
}

QVariant textoONulo(const QStringList &lineas)
{
    // Empty lists are written as NULL rather than as empty text.
    return lineas.isEmpty() ? QVariant() : QVariant(FiltrosBusquedas::unirLineas(lineas));
}

QVariantHash parametrosFila(const FiltroGuardado &f)
{
    return {
        {QStringLiteral("NOMBREFILTRO"), f.nombre},
        {QStringLiteral("NOMBREQUERY"), f.nombreQuery},
        {QStringLiteral("CAMPOSSELECCIONADOS"), textoONulo(f.camposSeleccionados)},
        {QStringLiteral("CLAUSULAWHERE"), textoONulo(f.clausulaWhere)},
        {QStringLiteral("COLUMNASGRIDVISUALIZAR"), textoONulo(f.columnas)},
        {QStringLiteral("CAMPOSORDENACION"), textoONulo(f.camposOrdenacion)},
        {QStringLiteral("PRIVADO"), f.privado ? 1 : 0},
        {QStringLiteral("FILTRODEFECTO"), f.defecto ? 1 : 0},
        {QStringLiteral("OBSERVACIONES"),
         f.observaciones.isEmpty() ? QVariant() : QVariant(f.observaciones)},
    };
}

} // namespace

QString FiltrosBusquedas::unirLineas(const QStringList &lineas)
{
    QString r;
    for (const QString &l : lineas)
        r += l + QStringLiteral("\r\n");
    return r;
}

QStringList FiltrosBusquedas::separarLineas(const QString &texto)
{
    // Splitting on \n and dropping a trailing \r reads both CRLF and LF text: "A\r\nB\r\n" gives
    // A, B and an empty last item.
    QStringList r = texto.split(QLatin1Char('\n'));
    for (QString &l : r)
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
    // All trailing empty lines are removed, so empty text or NULL gives an empty list, while empty
    // lines in the middle are kept.
    while (!r.isEmpty() && r.last().isEmpty())
        r.removeLast();
    return r;
}

QVector<FiltroGuardado> FiltrosBusquedas::ofrecidos(const QString &nombreQuery, int idUsuario) const
{
    Sentencia s(m_transaccion);
    s.preparar(SqlOfrecidos);
    s.fijar(QStringLiteral("ParNombreQuery"), nombreQuery);
    s.fijar(QStringLiteral("ParUsuarioAlta"), idUsuario);
    s.abrir();
    QVector<FiltroGuardado> r;
    // Every row is read into memory in the statement's order.
    while (s.siguiente())
        r.append(leerFila(s));
    return r;
}

std::optional<FiltroGuardado> FiltrosBusquedas::buscar(int id) const
{
    Sentencia s(m_transaccion);
    s.preparar(QStringLiteral("SELECT * FROM FILTROSBUSQUEDAS WHERE IDFILTROSBUSQUEDAS = :ID"));
    s.fijar(QStringLiteral("ID"), id);
    s.abrir();
    // No row with that id gives nullopt; otherwise the first row is read and the cursor closed.
    if (!s.siguiente()) return std::nullopt;
    FiltroGuardado f = leerFila(s);
    s.cerrarCursor();
    return f;
}

std::optional<FiltroGuardado> FiltrosBusquedas::porDefecto(const QVector<FiltroGuardado> &ofrecidos,
                                                           int idUsuario)
{
    // The user's own default comes first, private or public; only then any public default. In each
    // loop the first in ofrecidos order wins.
    for (const FiltroGuardado &f : ofrecidos)
        if (f.usuarioAlta == idUsuario && f.defecto) return f;
    for (const FiltroGuardado &f : ofrecidos)
        if (f.defecto && !f.privado) return f;
    return std::nullopt;
}

void FiltrosBusquedas::comprobarAntesDeGuardar(const FiltroGuardado &filtro)
{
    // A blank or whitespace-only name is refused with ErrorFiltro before any database work.
    if (filtro.nombre.trimmed().isEmpty()) throw ErrorFiltro(TextosFiltrosGuardados::NombreVacio);
}

int FiltrosBusquedas::insertar(const FiltroGuardado &filtro, int idUsuario)
{
    comprobarAntesDeGuardar(filtro);
    QVariantHash p = parametrosFila(filtro);
    p.insert(QStringLiteral("USUARIO"), idUsuario);
    p.insert(QStringLiteral("AHORA"), QDateTime::currentDateTime());
    // Confirmed only after the statement ran without throwing.
    UnidadDeTrabajo unidad(m_transaccion);
    // The new id comes from the generator inside the statement and is read back through RETURNING;
    // an empty result reads as 0.
    const QVector<QVariant> fila = Sentencia::ejecutarUna(
        m_transaccion,
        QStringLiteral(
            "INSERT INTO FILTROSBUSQUEDAS (IDFILTROSBUSQUEDAS, NOMBREFILTRO, NOMBREQUERY, "
            "CAMPOSSELECCIONADOS, CLAUSULAWHERE, COLUMNASGRIDVISUALIZAR, CAMPOSORDENACION, "
            "PRIVADO, FILTRODEFECTO, OBSERVACIONES, FECHAALTA, USUARIOALTA) VALUES "
            "(GEN_ID(GENIDFILTROSBUSQUEDAS, 1), :NOMBREFILTRO, :NOMBREQUERY, "
            ":CAMPOSSELECCIONADOS, :CLAUSULAWHERE, :COLUMNASGRIDVISUALIZAR, :CAMPOSORDENACION, "
            ":PRIVADO, :FILTRODEFECTO, :OBSERVACIONES, :AHORA, :USUARIO) "
            "RETURNING IDFILTROSBUSQUEDAS"),
        p);
    unidad.confirmar();
    return fila.value(0).toInt();
}

void FiltrosBusquedas::modificar(const FiltroGuardado &filtro, int idUsuario)
{
    comprobarAntesDeGuardar(filtro);
    // A missing id throws ErrorLocalizar before anything is written.
    if (!buscar(filtro.id)) throw ErrorFiltro(TextosFiltrosGuardados::ErrorLocalizar);
    QVariantHash p = parametrosFila(filtro);
    p.insert(QStringLiteral("USUARIO"), idUsuario);
    p.insert(QStringLiteral("AHORA"), QDateTime::currentDateTime());
    p.insert(QStringLiteral("ID"), filtro.id);
    UnidadDeTrabajo unidad(m_transaccion);
    // The creation date and user are left as they are; only the modification date and user are
    // written.
    Sentencia::ejecutarUna(
        m_transaccion,
        QStringLiteral("UPDATE FILTROSBUSQUEDAS SET NOMBREFILTRO = :NOMBREFILTRO, "
                       "NOMBREQUERY = :NOMBREQUERY, CAMPOSSELECCIONADOS = :CAMPOSSELECCIONADOS, "
                       "CLAUSULAWHERE = :CLAUSULAWHERE, "
                       "COLUMNASGRIDVISUALIZAR = :COLUMNASGRIDVISUALIZAR, "
                       "CAMPOSORDENACION = :CAMPOSORDENACION, PRIVADO = :PRIVADO, "
                       "FILTRODEFECTO = :FILTRODEFECTO, OBSERVACIONES = :OBSERVACIONES, "
                       "FECHAMODIFICACION = :AHORA, USUARIOMODIFICACION = :USUARIO "
                       "WHERE IDFILTROSBUSQUEDAS = :ID"),
        p);
    unidad.confirmar();
}

} // namespace rma
