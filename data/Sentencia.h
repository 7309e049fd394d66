#pragma once

#include "data/Numerico.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>
#include <vector>

namespace Firebird {
class IStatement;
class IResultSet;
class IMessageMetadata;
} // namespace Firebird

namespace rma {

namespace fb {
class Estado;
}
class Transaccion;

// How the module sees a column's type. NUMERIC/DECIMAL (also the dialect-1 ones the engine
// keeps as double precision) come as Numerico, CHAR trimmed on the right, BLOB text as QString.
enum class TipoDato {
    Desconocido,
    Entero16,
    Entero32,
    Entero64,
    Flotante,
    Numerico,
    Texto,
    FechaHora,
    Fecha,
    Hora,
    Logico,
    BlobTexto,
    BlobBinario,
};

struct InfoColumna
{
    QString nombre; // alias as the select names it
    QString campo;  // column of the table, when it comes from one
    QString tabla;  // table of origin, when there is one
    TipoDato tipo = TipoDato::Desconocido;
    int longitud = 0; // characters for text
    int escala = 0;   // decimals for Numerico
    bool anulable = true;
    // A NUMERIC the engine keeps as floating point (dialect 1, more than 9 digits): read back
    // rounded to its scale, so it can only be compared with a tolerance of half a unit.
    bool aproximado = false;
};

// A prepared statement with named parameters on a transaction. A select is read row by row
// with abrir()/siguiente(); any other statement runs with ejecutar(), whose output (EXECUTE
// PROCEDURE, INSERT ... RETURNING) is read with valor() afterwards.
class Sentencia
{
public:
    explicit Sentencia(Transaccion &transaccion);
    ~Sentencia();
    Sentencia(const Sentencia &) = delete;
    Sentencia &operator=(const Sentencia &) = delete;

    void preparar(const QString &sql);
    bool preparada() const { return m_statement != nullptr; }
    // Prepared on the connection's current attachment (a reconnection makes it stale).
    bool vigente() const;
    void liberar();
    const QString &sql() const { return m_sql; }
    Transaccion &transaccion() const { return m_transaccion; }

    // Parameters, by name (case-insensitive). A name the statement does not have is an error.
    QStringList nombresParametros() const; // unique, in order of first appearance
    bool tieneParametro(const QString &nombre) const;
    void fijar(const QString &nombre, const QVariant &valor);
    void limpiarParametros(); // every parameter back to NULL
    QVariant parametro(const QString &nombre) const;

    bool esConsulta() const; // returns rows through a cursor
    void ejecutar();
    void abrir();
    bool siguiente(); // false when there are no more rows (the cursor is closed then)
    void cerrarCursor();
    bool cursorAbierto() const { return m_cursor != nullptr; }
    quint64 filasAfectadas() const { return m_filasAfectadas; }

    int numeroColumnas() const { return static_cast<int>(m_columnas.size()); }
    const QVector<InfoColumna> &columnas() const { return m_columnas; }
    int indiceColumna(const QString &nombre) const; // -1 when absent
    QVariant valor(int columna) const;
    QVariant valor(const QString &nombre) const;
    QVector<QVariant> fila() const;
    // The current row in a compact form, decoded column by column later (datasets keep
    // thousands of rows this way). Not for statements with blob columns.
    QByteArray filaCompacta() const;
    QVariant decodificarCompacta(const QByteArray &fila, int columna) const;
    bool tieneBlobs() const;

    // Runs one statement and returns the first row of its result, if any.
    // Runs the statement with the parameters set: a select returns its first row (and closes
    // its cursor), any other statement its output.
    QVector<QVariant> ejecutarPrimeraFila();
    static QVector<QVariant> ejecutarUna(Transaccion &transaccion, const QString &sql,
                                         const QVariantHash &parametros = {});

private:
    // The type a parameter value travels with.
    struct TipoCable
    {
        unsigned tipo = 0;
        int subtipo = 0;
        unsigned longitud = 0;
        int escala = 0;
        unsigned charset = 0;
    };
    // A message layout: metadata plus the offsets read from it once.
    struct Disposicion
    {
        Firebird::IMessageMetadata *meta = nullptr;
        std::vector<unsigned> offsets;
        std::vector<unsigned> nulos;
        unsigned longitud = 0;
    };
    static Disposicion disposicionDe(Firebird::IMessageMetadata *meta);
    void leerColumnas();
    void prepararEntrada();
    QVariant leerValor(int i) const;
    QVariant decodificarDato(int i, const unsigned char *p, bool textoCompacto) const;
    void exigirPreparada() const;

    Transaccion &m_transaccion;
    QString m_sql;
    quint64 m_generacion = 0;
    QStringList m_posiciones;    // one name per '?'
    QVector<QVariant> m_valores; // one value per distinct name, index by m_indiceNombre
    QHash<QString, int> m_indiceNombre;
    Firebird::IStatement *m_statement = nullptr;
    Firebird::IResultSet *m_cursor = nullptr;
    Firebird::IMessageMetadata *m_metaEntrada = nullptr;
    Firebird::IMessageMetadata *m_metaSalida = nullptr;
    std::vector<TipoCable> m_originales; // each parameter's own type
    Disposicion m_disposicionOriginal;
    QHash<QByteArray, Disposicion> m_metaEntradaPorFirma;
    const Disposicion *m_disposicionUsada = nullptr;
    Disposicion m_disposicionSalida;
    std::vector<unsigned> m_longitudSalida;
    std::vector<unsigned char> m_bufferEntrada;
    std::vector<unsigned char> m_bufferSalida;
    QVector<InfoColumna> m_columnas;
    QVector<unsigned> m_tipoSql; // raw type per output column
    unsigned m_tipoSentencia = 0;
    std::unique_ptr<fb::Estado> m_estadoLectura; // reused by every fetch
    mutable std::vector<char> m_compacta;
    bool m_hayFila = false;
    quint64 m_filasAfectadas = 0;
};

} // namespace rma
