/*
 * Proposes the next code of a table's series and checks whether a code is taken. SiguienteCodigo
 * is pure string arithmetic on a code's trailing digits. BusquedaUltimoCodigo runs a LIKE query
 * ordered by Codigo and derives its proposal from whichever row is current.
 * ProponerSiguienteCodigo hands such a search to ServicioMensajes for the user to confirm. Table
 * and column names are checked with EsIdentificadorSql because they are pasted into the SQL text,
 * while the root and the code travel as parameters.
 */
#include "data/BusquedaUltimoCodigo.h"

#include "data/ErrorBaseDatos.h"
#include "data/ErrorDataSet.h"
#include "data/Sentencia.h"
#include "data/ServicioMensajes.h"
#include "data/TbvIBQuery.h"

#include <QRegularExpression>

#include <limits>

namespace rma {

namespace {

bool esDigito(QChar c)
{
    // Only ASCII digits: other scripts' digits are letters as far as codes go.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

void exigirIdentificador(const QString &nombre)
{
    if (!EsIdentificadorSql(nombre))
        throw ErrorDataSet(
            QStringLiteral("«%1» no es un nombre de tabla o columna válido.").arg(nombre));
}

} // namespace

QString SiguienteCodigo(const QString &codigo)
{
    if (codigo.isEmpty()) return {};
    // Walks back over trailing ASCII digits so inicio lands on the first digit of the numeric
    // suffix: "AB009" gives inicio 2.
    qsizetype inicio = codigo.size();
    while (inicio > 0 && esDigito(codigo[inicio - 1]))
        --inicio;
    // No trailing digits, so a series starts at 1: "CLI" becomes "CLI1".
    if (inicio == codigo.size()) return codigo + QLatin1Char('1');

    bool ok = false;
    const qulonglong numero = codigo.mid(inicio).toULongLong(&ok);
    // A suffix too long for 64 bits, or already at the maximum, has no successor that fits, so the
    // code is returned unchanged.
    if (!ok || numero == std::numeric_limits<qulonglong>::max()) return codigo;
    // A code that is only "0"s has not started a series: it stays as it is.
    if (inicio == 0 && numero == 0) return codigo;
    const QString siguiente = QString::number(numero + 1);
    // An all-digit code keeps its leading zeros: "0099" gives 100, padded to "0100";
    // rightJustified never truncates, so "999" grows to "1000".
    if (inicio == 0) return siguiente.rightJustified(codigo.size(), QLatin1Char('0'));
    // Same length as before: when the number grows by a digit, the root gives up a character.
    return codigo.left(std::max<qsizetype>(0, codigo.size() - siguiente.size())) + siguiente;
}

bool EsIdentificadorSql(const QString &nombre)
{
    // Compiled once; the anchors make the whole name match, and one letter plus up to 30 more
    // gives the 31-character limit.
    static const QRegularExpression patron(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,30}$"));
    return patron.match(nombre).hasMatch();
}

// ----------------------------------------------------------------------------- the search

BusquedaUltimoCodigo::BusquedaUltimoCodigo(Transaccion &transaccion, const QString &campoCodigo,
                                           const QString &tabla)
    : m_campo(campoCodigo), m_tabla(tabla)
{
    // Both names are checked before the query exists, since they go into the SQL text; a bad name
    // throws here and nothing is built.
    exigirIdentificador(campoCodigo);
    exigirIdentificador(tabla);
    m_consulta = std::make_unique<TbvIBQuery>(&transaccion);
    m_consulta->setObjectName(QStringLiteral("qUltimoCodigo"));
    // The filter uses the given column, while the selected and sorted columns are Codigo and
    // Nombre, which propuestaActual reads back as CODIGO.
    m_consulta->SQL = QStringList{
        QStringLiteral("SELECT Codigo, Nombre"),
        QStringLiteral("FROM ") + tabla,
        QStringLiteral("WHERE (%1.%2 like :ParCondicion)").arg(tabla, campoCodigo),
        QStringLiteral("ORDER BY Codigo"),
    };
    // Runs after each opening to label the grid headers; fields are looked up by upper-case name
    // and any that are missing are skipped.
    m_consulta->eventos.despuesDeAbrir = [](ConjuntoDatos &c) {
        if (Campo *codigo = c.buscarCampo(QStringLiteral("CODIGO")))
            codigo->setEtiqueta(QStringLiteral("Código"));
        if (Campo *nombre = c.buscarCampo(QStringLiteral("NOMBRE")))
            nombre->setEtiqueta(QStringLiteral("Nombre"));
    };
}

BusquedaUltimoCodigo::~BusquedaUltimoCodigo() = default;

QString BusquedaUltimoCodigo::condicion(const QString &raiz)
{
    // "CLIENTE01" becomes "CLIENT%"; an empty root gives "%", which matches every code.
    return raiz.left(kLongitudRaiz) + QLatin1Char('%');
}

QString BusquedaUltimoCodigo::buscar(const QString &raiz)
{
    // Closed first so that reopening runs again with the new pattern rather than keeping the
    // previous rows.
    m_consulta->cerrar();
    m_consulta->ParamByName(QStringLiteral("ParCondicion"), condicion(raiz));
    m_consulta->abrir();
    // Standing on the last row means proposing after the highest code in the database's text
    // ordering of Codigo.
    m_consulta->ultimo();
    return propuestaActual();
}

QString BusquedaUltimoCodigo::propuestaActual() const
{
    // No proposal while the query is closed, has no rows, or stands on no row.
    if (!m_consulta->activo() || m_consulta->vacio() || m_consulta->filaActual() < 0) return {};
    return SiguienteCodigo(m_consulta->campo(QStringLiteral("CODIGO")).comoTexto());
}

QString BusquedaUltimoCodigo::propuestaEnFila(int fila)
{
    if (!m_consulta->activo() || m_consulta->vacio()) return {};
    // The proposal comes from wherever moverA leaves the query.
    m_consulta->moverA(fila);
    return propuestaActual();
}

QString ProponerSiguienteCodigo(Transaccion &transaccion, const QString &campoCodigo,
                                const QString &tabla, const QString &raiz)
{
    // The search lives only for this call; ServicioMensajes drives it and returns the confirmed
    // code.
    BusquedaUltimoCodigo busqueda(transaccion, campoCodigo, tabla);
    return ServicioMensajes::instancia()->proponerCodigo(busqueda, raiz);
}

// ----------------------------------------------------------------------------- uniqueness

bool ComprobarCodigoLibre(Transaccion &transaccion, const QString &codigo, const QString &tabla,
                          const QString &mensaje)
{
    exigirIdentificador(tabla);
    // The code travels as a parameter and only the first row is read; any row found means the code
    // is taken.
    const QVector<QVariant> fila = Sentencia::ejecutarUna(
        transaccion,
        QStringLiteral("SELECT CODIGO, NOMBRE FROM %1 WHERE CODIGO = :CODIGO").arg(tabla),
        {{QStringLiteral("CODIGO"), codigo}});
    if (fila.isEmpty()) return true;
    // The message starts with a blank line, then the caller's text, then the code and name of the
    // row already holding that code.
    ServicioMensajes::instancia()->avisar(
        QLatin1Char('\n') + mensaje + QStringLiteral("\n\n  Código: ") + fila.value(0).toString() +
        QStringLiteral("\n  Nombre: ") + fila.value(1).toString());
    return false;
}

} // namespace rma
