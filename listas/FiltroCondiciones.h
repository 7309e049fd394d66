#pragma once

#include "data/Sentencia.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <exception>
#include <string>

namespace rma {

// A value the user typed that cannot become a condition (a number that is not one, a letter the
// database's character set lacks, an expert condition that is not a single condition...).
class ErrorFiltro : public std::exception
{
public:
    explicit ErrorFiltro(const QString &texto, int posicion = -1)
        : m_texto(texto), m_what(texto.toStdString()), m_posicion(posicion)
    {
    }
    const QString &texto() const { return m_texto; }
    const char *what() const noexcept override { return m_what.c_str(); }
    // Where in a written condition the fault is (index of its first character), -1 when the
    // fault is not at one place.
    int posicion() const { return m_posicion; }

private:
    QString m_texto;
    std::string m_what;
    int m_posicion = -1;
};

// Which value page the filter dialog shows for a field.
enum class TipoFiltroCampo { Ninguno, Texto, Logico, Numerico, Fecha };

// Text, integer, float and date fields can be filtered; a small integer the grid shows as a
// check box is a yes/no value.
TipoFiltroCampo tipoFiltroDe(TipoDato tipo, bool comoCasilla);

// One new condition: the line inserted into the list's SQL and the value as the user reads it.
struct LineaFiltro
{
    QString condicion;
    QString valorLegible;
};

// The condition lines of a list are text inserted into its SELECT and stored in saved filters,
// so every typed value is written as a literal the engine can only read as data: texts in
// single quotes with the quote doubled, numbers and dates converted and written in their own
// form. Nothing a user types can end the literal or the condition.
namespace filtro {

// 'texto' with every single quote doubled.
QString literal(const QString &texto);

// The texts shown and stored for the condition kinds.
inline const QString ValorNulo = QStringLiteral("Valor Nulo");
inline const QString Verdadero = QStringLiteral("Verdadero");
inline const QString Falso = QStringLiteral("Falso");
// A range whose start lies after its end can hold no value: it is refused, not searched.
inline const QString DesdeMayorQueHasta =
    QStringLiteral("El valor de «Desde Valor» no puede ser mayor que el de «Hasta Valor».");
inline const QString DesdePosteriorAHasta =
    QStringLiteral("«Desde Fecha» no puede ser posterior a «Hasta Fecha».");

// "*" any text, "?" one letter; the rest of the text is searched as typed. An empty text looks
// for rows without a value.
LineaFiltro lineaTexto(const QString &origen, const QString &tecleado, bool distinto);
LineaFiltro lineaLogico(const QString &origen, bool verdadero);
// "Desde" and "Hasta" as typed ("12.345,5"); either may be empty. Throws ErrorFiltro, also
// when "Desde" is greater than "Hasta".
LineaFiltro lineaNumero(const QString &origen, const QString &desde, const QString &hasta);
// From 00:00:00 of the first day to the last instant of the second. Throws ErrorFiltro when the
// first day is later than the second.
LineaFiltro lineaFecha(const QString &origen, const QDate &desde, const QDate &hasta);

// A typed number as the engine reads it: "." thousands, "," decimals. Throws ErrorFiltro.
QString numeroSql(const QString &tecleado);
// Month/day/year without leading zeros, as the engine reads it in a literal.
QString fechaSql(const QDate &fecha);

// The readable line of a condition: title + " (" + value + ") ".
QString lineaLegible(const QString &titulo, const QString &valorLegible);

// The column a condition line tests ("" when the line is not one of the builders' lines).
QString origenDeLinea(const QString &condicion);

// Adds a condition for a field to the list of lines: when the field already has a line, the new
// tests are joined to it with OR (several values of one field are alternatives); otherwise the
// line is appended. Returns the index of the line that holds it.
int anadirCondicion(QStringList &condiciones, const QString &origen, const LineaFiltro &nueva);

// The user restriction of the customer RMA list: headers whose stamp column begins with the
// user's name and a blank.
QString lineaRestriccionUsuario(const QString &columna, const QString &usuario);

// Throws ErrorFiltro when the text holds a letter outside ISO8859_1, the engine's character set.
void exigirLatin1(const QString &texto);


} // namespace filtro

} // namespace rma
