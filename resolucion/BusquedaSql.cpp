/*
 * Builds the SQL text of lookup searches from a screen's configured query lines.
 * ConsultaBusqueda::analizar splits those lines into a body, a GROUP line and an ORDER line, and
 * reads the code column, name column, table, alias and whether a WHERE is present.
 * sentenciaSinVentana and sentenciasScan then append to the body, in this order: the search
 * condition from condicionBusqueda, the company filters from filtrosEmpresa, the GROUP line and
 * the ORDER line. Each column or alias name these functions add themselves passes nombreSql, and
 * the typed text goes only into bound parameters. The flag passed to conector decides whether each
 * appended condition opens with WHERE or AND.
 */
#include "resolucion/BusquedaSql.h"

#include "data/ErrorBaseDatos.h"
#include "data/ErrorDataSet.h"
#include "data/TextoLatin1.h"

#include <QRegularExpression>

namespace rma {

namespace {

// The pattern accepts one identifier or a qualified pair such as "A.CODIGO". An identifier is a
// letter or underscore followed by letters, digits, "_" or "$". The pattern is anchored at both
// ends, so blanks, parentheses or a third part fail.
const QRegularExpression &reNombre()
{
    static const QRegularExpression re(
        QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*(\\.[A-Za-z_][A-Za-z0-9_$]*)?$"));
    return re;
}

// Literal head of a LIKE pattern: what comes before the first wildcard.
QString cabezaLiteral(const QString &patron)
{
    // For example, "AB_1%" gives "AB", and "%AB%" gives an empty head, which condicionBusqueda
    // takes to mean "no STARTING WITH".
    QString cabeza;
    for (const QChar c : patron) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_')) break;
        cabeza.append(c);
    }
    return cabeza;
}

// The comparison is case-insensitive and whole-word on the trimmed line: "order by X" and a bare
// "ORDER" match, while "ORDERS" does not.
bool empiezaCon(const QString &linea, const QString &palabra)
{
    const QString t = linea.trimmed();
    if (!t.startsWith(palabra, Qt::CaseInsensitive)) return false;
    return t.size() == palabra.size() || t.at(palabra.size()).isSpace();
}

// Removes a trailing "AS alias" (or a bare alias after a blank) from a column expression.
QString sinAlias(QString columna)
{
    // For example, "P.NOMBRE AS NOMBRECONTACTO" and "C.NOMBRE N" both give the bare column. An
    // expression with "(" keeps any bare alias, because cutting at the first blank would break it.
    columna = columna.trimmed();
    static const QRegularExpression reAs(QStringLiteral("\\s+AS\\s+\\S+$"),
                                         QRegularExpression::CaseInsensitiveOption);
    columna.remove(reAs);
    if (!columna.contains(QLatin1Char('('))) columna = columna.section(QLatin1Char(' '), 0, 0);
    return columna.trimmed();
}

// The select list of the first line, without SELECT, FIRST/SKIP and DISTINCT.
QString listaSelect(const QString &linea)
{
    // FIRST, SKIP and DISTINCT are removed only when they appear in that order. The rest is cut at
    // the first FROM word, so "SELECT FIRST 5 A.CODIGO," gives "A.CODIGO,".
    static const QRegularExpression reCabeza(
        QStringLiteral("^\\s*SELECT\\s+(FIRST\\s+\\S+\\s+)?(SKIP\\s+\\S+\\s+)?(DISTINCT\\s+)?"),
        QRegularExpression::CaseInsensitiveOption);
    QString resto = linea;
    resto.remove(reCabeza);
    static const QRegularExpression reFrom(QStringLiteral("\\bFROM\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    const auto m = reFrom.match(resto);
    if (m.hasMatch()) resto = resto.left(m.capturedStart());
    return resto;
}

// Splits a select list at the commas outside parentheses.
QStringList columnasDe(const QString &lista)
{
    // nivel counts open parentheses, so the comma in "COALESCE(A,B)" does not split. A blank last
    // piece is dropped, so a line ending in a comma, such as "A.CODIGO,", yields one column.
    QStringList columnas;
    int nivel = 0;
    QString actual;
    for (const QChar c : lista) {
        if (c == QLatin1Char('(')) ++nivel;
        if (c == QLatin1Char(')')) --nivel;
        if (c == QLatin1Char(',') && nivel == 0) {
            columnas.append(actual.trimmed());
            actual.clear();
        } else {
            actual.append(c);
        }
    }
    if (!actual.trimmed().isEmpty()) columnas.append(actual.trimmed());
    return columnas;
}

// The first call returns "WHERE " and sets the flag, so every later call on the same flag returns
// "AND ". Callers seed the flag with tieneWhere.
QString conector(bool &hayWhere)
{
    const QString c = hayWhere ? QStringLiteral("AND ") : QStringLiteral("WHERE ");
    hayWhere = true;
    return c;
}

} // namespace

QString parametroTexto(const QString &nombre)
{
    // For example, "ParBusqueda1" becomes "CAST(:ParBusqueda1 AS VARCHAR(1024))".
    return QStringLiteral("CAST(:%1 AS VARCHAR(%2))").arg(nombre).arg(kLongitudPatron);
}

QString nombreSql(const QString &nombre)
{
    // The name is matched trimmed, but the error message shows it as given.
    const QString n = nombre.trimmed();
    if (!reNombre().match(n).hasMatch())
        throw ErrorDataSet(
            QStringLiteral("Nombre de columna o tabla no válido en la búsqueda: %1").arg(nombre));
    return n;
}

Condicion condicionBusqueda(const QString &columna, const QString &texto, TipoPatron tipo,
                            VariantesPatron variantes, const QString &prefijoParametros)
{
    const QString col = nombreSql(columna);
    // "ab" becomes "ab%" for Prefijo and "%ab%" for Contiene.
    auto patron = [tipo](const QString &t) {
        return tipo == TipoPatron::Prefijo ? t + QLatin1Char('%')
                                           : QLatin1Char('%') + t + QLatin1Char('%');
    };
    struct Variante
    {
        QString expresion;
        QString patron;
    };
    QList<Variante> lista;
    const QString upper = QStringLiteral("UPPER(%1)").arg(col);
    switch (variantes) {
    case VariantesPatron::MayusculasEnColumna:
        lista = {{col, patron(texto)},
                 {upper, patron(cambiarCajaLatin1(texto, true))},
                 {col, patron(cambiarCajaLatin1(texto, false))}};
        break;
    case VariantesPatron::TresTextos:
        lista = {{col, patron(texto)},
                 {col, patron(cambiarCajaLatin1(texto, true))},
                 {col, patron(cambiarCajaLatin1(texto, false))}};
        break;
    case VariantesPatron::TecleadoYMayusculas:
        lista = {{col, patron(texto)}, {col, patron(cambiarCajaLatin1(texto, true))}};
        break;
    }
    Condicion c;
    QStringList partes;
    QList<Variante> vistas;
    // Identical variants are skipped. For a text with no letters, TresTextos produces one LIKE and
    // one parameter. Parameters are numbered by vistas.size(), so the names stay consecutive
    // (ParBusqueda1, ParBusqueda2, …) even after a skip.
    for (const Variante &v : lista) {
        bool repetida = false;
        for (const Variante &w : vistas)
            repetida = repetida || (w.expresion == v.expresion && w.patron == v.patron);
        if (repetida) continue;
        vistas.append(v);
        const QString p = prefijoParametros + QString::number(vistas.size());
        c.parametros.insert(p, v.patron);
        // Contiene patterns begin with "%", so they never get a head. A prefix head also stops at
        // a wildcard the user typed.
        const QString cabeza = tipo == TipoPatron::Prefijo ? cabezaLiteral(v.patron) : QString();
        // When the head is empty (empty text, or text starting with "%" or "_"), only LIKE is
        // written. Otherwise the head is bound under the same name plus "I", e.g. "ParBusqueda1I".
        if (cabeza.isEmpty()) {
            partes.append(QStringLiteral("%1 LIKE %2").arg(v.expresion, parametroTexto(p)));
        } else {
            c.parametros.insert(p + QStringLiteral("I"), cabeza);
            partes.append(
                QStringLiteral("(%1 STARTING WITH %2 AND %1 LIKE %3)")
                    .arg(v.expresion, parametroTexto(p + QStringLiteral("I")), parametroTexto(p)));
        }
    }
    // The variants are ORed inside one pair of parentheses, so the caller can join the whole
    // condition with AND.
    c.texto = QLatin1Char('(') + partes.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    return c;
}

ConsultaBusqueda ConsultaBusqueda::analizar(const QStringList &sql)
{
    ConsultaBusqueda c;
    // GROUP and ORDER lines are taken out wherever they stand; a later one of the same kind
    // replaces an earlier one. All other lines keep their order.
    for (const QString &l : sql) {
        if (empiezaCon(l, QStringLiteral("GROUP")))
            c.lineaGroup = l.trimmed();
        else if (empiezaCon(l, QStringLiteral("ORDER")))
            c.lineaOrder = l.trimmed();
        else
            c.lineas.append(l);
    }
    if (c.lineas.isEmpty()) return c;
    const QStringList primeras = columnasDe(listaSelect(c.lineas.first()));
    if (!primeras.isEmpty()) c.campoCodigo = sinAlias(primeras.first());
    if (c.lineas.size() > 1 && !empiezaCon(c.lineas.at(1), QStringLiteral("FROM"))) {
        // The leading run of name characters of line 2.
        const QString l2 = c.lineas.at(1).trimmed();
        QString run;
        for (const QChar ch : l2) {
            if (!(ch.isLetterOrNumber() || ch == QLatin1Char('.') || ch == QLatin1Char('_') ||
                  ch == QLatin1Char('$') || ch == QLatin1Char(' ')))
                break;
            run.append(ch);
        }
        c.campoNombre = sinAlias(run);
    } else if (primeras.size() > 1) {
        c.campoNombre = sinAlias(primeras.at(1));
    }
    // The lines are joined so that a FROM on any line is found. "[ \t]+" does not cross a newline.
    // So "FROM ARTICULOS A" gives table ARTICULOS and alias A, "FROM AVERIASLOCALIZACIONES
    // AL\nWHERE" gives alias AL, and "FROM X WHERE" gives no alias.
    const QString todo = c.lineas.join(QLatin1Char('\n'));
    static const QRegularExpression reFrom(
        QStringLiteral("\\bFROM\\s+([A-Za-z0-9_$]+)(?:[ \\t]+(?!(?:WHERE|INNER|LEFT|RIGHT|FULL|"
                       "JOIN|GROUP|ORDER|CROSS|NATURAL|UNION|PLAN|ON|ROWS)\\b)([A-Za-z0-9_$]+))?"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = reFrom.match(todo);
    if (m.hasMatch()) {
        c.tabla = m.captured(1).toUpper();
        c.alias = m.captured(2).toUpper();
    }
    static const QRegularExpression reWhere(QStringLiteral("\\bWHERE\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    // Any WHERE word in the body counts, including one inside a join or subquery. Conditions are
    // then appended with AND.
    c.tieneWhere = reWhere.match(todo).hasMatch();
    return c;
}

bool ConsultaBusqueda::codigoAgregado() const
{
    // The test is a case-insensitive substring search, so "max(a.codigo)" counts as aggregated.
    const QString u = campoCodigo.toUpper();
    return u.contains(QStringLiteral("MIN(")) || u.contains(QStringLiteral("MAX("));
}

QStringList filtrosEmpresa(const ConsultaBusqueda &consulta, ConjuntoTOpciones opciones,
                           int valorGrupoEmpresas, QVariantHash &parametros)
{
    QStringList filtros;
    // Without a filter option, nothing is bound and nombreSql is not called. An empty table and
    // alias can therefore throw only when a filter is asked for.
    if (!opciones.testAnyFlags(TOpciones::Filtrar_por_Grupo_de_Empresas |
                               TOpciones::Filtrar_por_Empresa))
        return filtros;
    const QString alias = nombreSql(consulta.aliasFiltro());
    if (opciones.testFlag(TOpciones::Filtrar_por_Grupo_de_Empresas)) {
        filtros.append(QStringLiteral("(%1.GRUPOEMPRESAS = :ParFiltroGrupoEmpresas)").arg(alias));
        parametros.insert(QStringLiteral("ParFiltroGrupoEmpresas"), valorGrupoEmpresas);
    }
    if (opciones.testFlag(TOpciones::Filtrar_por_Empresa)) {
        filtros.append(QStringLiteral("(%1.EMPRESA = :ParFiltroEmpresa)").arg(alias));
        // Both filters bind the same valorGrupoEmpresas; which id it holds is up to the caller.
        parametros.insert(QStringLiteral("ParFiltroEmpresa"), valorGrupoEmpresas);
    }
    return filtros;
}

SentenciaBusqueda sentenciaSinVentana(const ConsultaBusqueda &consulta, const QString &texto,
                                      ConjuntoTOpciones opciones, int valorGrupoEmpresas)
{
    SentenciaBusqueda s;
    // The order is body, search condition, filters, GROUP, then ORDER, so every condition lands
    // before the GROUP and ORDER clauses.
    s.lineas = consulta.lineas;
    bool hayWhere = consulta.tieneWhere;
    if (!consulta.codigoAgregado()) {
        const Condicion c = condicionBusqueda(consulta.campoCodigo, texto, TipoPatron::Prefijo,
                                              VariantesPatron::MayusculasEnColumna);
        s.lineas.append(conector(hayWhere) + c.texto);
        s.parametros.insert(c.parametros);
    }
    for (const QString &f : filtrosEmpresa(consulta, opciones, valorGrupoEmpresas, s.parametros))
        s.lineas.append(conector(hayWhere) + f);
    if (!consulta.lineaGroup.isEmpty()) s.lineas.append(consulta.lineaGroup);
    // With no ORDER line, the code column is passed through nombreSql. An expression code column
    // such as "MAX(...)" therefore throws ErrorDataSet here.
    s.lineas.append(consulta.lineaOrder.isEmpty()
                        ? QStringLiteral("ORDER BY ") + nombreSql(consulta.campoCodigo)
                        : consulta.lineaOrder);
    return s;
}

SentenciasScan sentenciasScan(const ConsultaBusqueda &consulta, const PeticionScan &p)
{
    SentenciasScan r;
    QStringList lineas = consulta.lineas;
    if (!p.opciones.testFlag(TOpciones::Incluir_Valores_Repetidos) && !lineas.isEmpty()) {
        static const QRegularExpression reCabeza(
            QStringLiteral("^(\\s*SELECT\\s+(?:FIRST\\s+\\S+\\s+)?(?:SKIP\\s+\\S+\\s+)?)"),
            QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression reDistinct(QStringLiteral("\\bDISTINCT\\b"),
                                                   QRegularExpression::CaseInsensitiveOption);
        if (!reDistinct.match(lineas.first()).hasMatch())
            lineas.first().replace(reCabeza, QStringLiteral("\\1DISTINCT "));
    }
    bool hayWhere = consulta.tieneWhere;
    QStringList condiciones;
    QVariantHash parametros;
    // An empty text adds no search condition, so the list shows every row that passes the filters.
    if (!consulta.codigoAgregado() && !p.texto.isEmpty()) {
        QString columna = p.columnaBusqueda;
        // columnaBusqueda wins when set. Otherwise mode 0 searches the code column and modes 1 and
        // 2 search the name column. Mode 2 alone uses Contiene, so it never gets STARTING WITH.
        if (columna.isEmpty()) columna = p.modo == 0 ? consulta.campoCodigo : consulta.campoNombre;
        const Condicion c = condicionBusqueda(
            columna, p.texto, p.modo == 2 ? TipoPatron::Contiene : TipoPatron::Prefijo,
            VariantesPatron::MayusculasEnColumna);
        condiciones.append(conector(hayWhere) + c.texto);
        parametros.insert(c.parametros);
    }
    for (const QString &f : filtrosEmpresa(consulta, p.opciones, p.valorGrupoEmpresas, parametros))
        condiciones.append(conector(hayWhere) + f);
    // Articles hide rows with DESCATALOGADO = 0 false unless verDescatalogados is set; the column
    // is qualified by the same alias as the company filters.
    if (p.opciones.testFlag(TOpciones::Es_Tabla_Articulos) && !p.verDescatalogados)
        condiciones.append(
            conector(hayWhere) +
            QStringLiteral("(%1.DESCATALOGADO = 0)").arg(nombreSql(consulta.aliasFiltro())));

    // condiciones is kept apart from lineas so the count below reuses exactly the same conditions
    // and parameters.
    r.lista.lineas = lineas + condiciones;
    r.lista.parametros = parametros;
    if (!consulta.lineaGroup.isEmpty()) r.lista.lineas.append(consulta.lineaGroup);
    if (!consulta.lineaOrder.isEmpty())
        r.lista.lineas.append(consulta.lineaOrder);
    else
        r.lista.lineas.append(QStringLiteral("ORDER BY ") +
                              nombreSql(p.modo == 0 ? consulta.campoCodigo : consulta.campoNombre));

    // The count reads the same rows as the list; a grouped list is counted as a derived table
    // so the number is the number of rows shown.
    r.cuenta.parametros = parametros;
    // The derived table holds the DISTINCT lines, the conditions and the GROUP line, but no ORDER
    // line.
    if (!consulta.lineaGroup.isEmpty()) {
        r.cuenta.lineas = QStringList{QStringLiteral("SELECT COUNT(*) AS CONTADOR FROM (")} +
                          lineas + condiciones +
                          QStringList{consulta.lineaGroup, QStringLiteral(")")};
    } else {
        // The count keeps the body from its first FROM onward, taken from consulta.lineas rather
        // than the DISTINCT copy. For example, "SELECT A.CODIGO,\n…\nFROM ARTICULOS A" gives
        // "Select count(*) as contador FROM ARTICULOS A" followed by the conditions. With no FROM,
        // only the count head remains.
        const QString todo = consulta.lineas.join(QLatin1Char('\n'));
        static const QRegularExpression reFrom(QStringLiteral("\\bFROM\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
        const auto m = reFrom.match(todo);
        const QString desdeFrom = m.hasMatch() ? todo.mid(m.capturedStart()) : QString();
        r.cuenta.lineas =
            QStringList{QStringLiteral("Select count(*) as contador ") + desdeFrom} + condiciones;
    }
    return r;
}

} // namespace rma
