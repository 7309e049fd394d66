#pragma once

#include <QString>

#include <memory>

namespace rma {

class Transaccion;
class TbvIBQuery;

// The code that follows another one in a series of codes: "0099" -> "0100", "AB009" -> "AB010",
// "AB99" -> "A100" (the length is kept, the root gives way), "CLI" -> "CLI1", "0" -> "0" (a zero
// code is taken as "no series yet"), "" -> "".
QString SiguienteCodigo(const QString &codigo);

// A table or column name the module may write into a statement: letters, digits, "_" and "$",
// starting with a letter, at most 31 characters. Names always come from the program itself;
// this guards against a value from elsewhere slipping in.
bool EsIdentificadorSql(const QString &nombre);

// The search behind the next-free-code finder: the codes of a table that begin with a root,
// in code order, and the code proposed after the one chosen. The finder dialog shows its
// query in a grid; tests drive it directly.
class BusquedaUltimoCodigo
{
public:
    // Only the first characters of what the user types are used as the root.
    static constexpr int kLongitudRaiz = 6;

    // Throws ErrorDataSet when the table or column is not a plain identifier.
    BusquedaUltimoCodigo(Transaccion &transaccion, const QString &campoCodigo,
                         const QString &tabla);
    ~BusquedaUltimoCodigo();
    BusquedaUltimoCodigo(const BusquedaUltimoCodigo &) = delete;
    BusquedaUltimoCodigo &operator=(const BusquedaUltimoCodigo &) = delete;

    const QString &tabla() const { return m_tabla; }
    const QString &campoCodigo() const { return m_campo; }
    TbvIBQuery &consulta() const { return *m_consulta; }

    // The LIKE pattern searched for a root typed by the user.
    static QString condicion(const QString &raiz);
    // Reads the codes that begin with the root, stands on the last one and proposes the next.
    QString buscar(const QString &raiz);
    // The code proposed after the current row's code (empty with no row).
    QString propuestaActual() const;
    // Stands on a row of the grid and proposes after its code.
    QString propuestaEnFila(int fila);

private:
    QString m_campo;
    QString m_tabla;
    std::unique_ptr<TbvIBQuery> m_consulta;
};

// The next-free-code finder: shows the codes of the table that begin with the root and
// proposes the next one. Returns the code the user confirmed, or empty text when cancelled.
QString ProponerSiguienteCodigo(Transaccion &transaccion, const QString &campoCodigo,
                                const QString &tabla, const QString &raiz);

// True when no row of the table has that CODIGO. Otherwise shows the caller's message with the
// code and name of the row found, and returns false.
bool ComprobarCodigoLibre(Transaccion &transaccion, const QString &codigo, const QString &tabla,
                          const QString &mensaje);

} // namespace rma
