#pragma once

#include <QFlags>
#include <QString>
#include <QStringList>
#include <QVariantHash>

namespace rma {

// Search options of a lookup edit and of its search window.
enum class TOpciones : quint32 {
    Filtrar_por_Grupo_de_Empresas = 0x01,
    Filtrar_por_Empresa = 0x02,
    Incluir_Valores_Repetidos = 0x04,
    Es_Compras = 0x08,
    Es_Tabla_Articulos = 0x10,
    Es_Tabla_Clientes = 0x20,
    Usar_Datos_Auxiliares = 0x40,
};
Q_DECLARE_FLAGS(ConjuntoTOpciones, TOpciones)
Q_DECLARE_OPERATORS_FOR_FLAGS(ConjuntoTOpciones)

// Part of a WHERE clause with the values it binds. The text holds only configured names and
// parameter markers; whatever the user typed travels in `parametros`.
struct Condicion
{
    QString texto;
    QVariantHash parametros;
    bool vacia() const { return texto.isEmpty(); }
};

enum class TipoPatron { Prefijo, Contiene };

// Which patterns a search tries on its column; a row matches when any of them does.
enum class VariantesPatron {
    // column LIKE typed, UPPER(column) LIKE upper-cased, column LIKE lower-cased
    MayusculasEnColumna,
    // column LIKE typed, upper-cased and lower-cased
    TresTextos,
    // column LIKE typed and upper-cased
    TecleadoYMayusculas,
};

// A typed text compared with a column: the engine would otherwise give the parameter the
// column's length and refuse a longer text (or a pattern with its trailing "%").
constexpr int kLongitudPatron = 1024;
QString parametroTexto(const QString &nombre);

// A column, table or alias name from a screen's configuration, checked before it is written
// into a statement ("A.CODIGO", "NUMEROSSERIE"). Anything else throws ErrorDataSet: a
// configuration mistake must never turn into SQL text.
QString nombreSql(const QString &nombre);

// The search condition of `texto` on `columna`. "%" and "_" typed by the user keep their
// wildcard meaning. Prefix patterns also get a STARTING WITH on their literal head so the
// engine can use the column's index; the result is the same as LIKE alone.
Condicion condicionBusqueda(const QString &columna, const QString &texto, TipoPatron tipo,
                            VariantesPatron variantes,
                            const QString &prefijoParametros = QStringLiteral("ParBusqueda"));

// The pieces of a lookup query, as the screens write it: line 1 "SELECT " + code column, line 2
// the name column first, a "FROM " + table + optional alias, optional GROUP and ORDER lines.
struct ConsultaBusqueda
{
    QStringList lineas; // the query without its GROUP and ORDER lines
    QString lineaGroup;
    QString lineaOrder;
    QString campoCodigo;
    QString campoNombre;
    QString tabla;
    QString alias;
    bool tieneWhere = false;

    static ConsultaBusqueda analizar(const QStringList &sql);
    // The alias the company filters use: the alias, else the table.
    QString aliasFiltro() const { return alias.isEmpty() ? tabla : alias; }
    // A MIN(...) or MAX(...) code column gets no search condition.
    bool codigoAgregado() const;
};

// The company filters the options ask for, each "(alias.COLUMNA = :parameter)".
QStringList filtrosEmpresa(const ConsultaBusqueda &consulta, ConjuntoTOpciones opciones,
                           int valorGrupoEmpresas, QVariantHash &parametros);

// A statement ready to run: lines plus the values of the parameters this code added.
struct SentenciaBusqueda
{
    QStringList lineas;
    QVariantHash parametros;
    QString texto() const { return lineas.join(QLatin1Char('\n')); }
};

// The lookup edit's search without a window: prefix search of the text on the code column,
// company filters, the query's GROUP line, then its ORDER line or ORDER BY the code column.
SentenciaBusqueda sentenciaSinVentana(const ConsultaBusqueda &consulta, const QString &texto,
                                      ConjuntoTOpciones opciones, int valorGrupoEmpresas);

// The search window's list and count. Modes: 0 prefix on the code column, 1 prefix on the name
// column, 2 contains on the name column. `columnaBusqueda` replaces the column of the mode (a
// choice of "Otras Búsquedas por Scan"); empty = the mode's own.
struct PeticionScan
{
    int modo = 0;
    QString texto;
    QString columnaBusqueda;
    ConjuntoTOpciones opciones;
    int valorGrupoEmpresas = 0;
    bool verDescatalogados = false;
};
struct SentenciasScan
{
    SentenciaBusqueda lista;
    SentenciaBusqueda cuenta;
};
SentenciasScan sentenciasScan(const ConsultaBusqueda &consulta, const PeticionScan &peticion);

} // namespace rma
