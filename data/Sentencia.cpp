/*
 * Drives one Firebird statement through its life. preparar turns named parameters into positional
 * ones with convertirParametrosNombrados and prepares the text on the connection's attachment. It
 * then keeps the statement type, the input and output metadata, their byte layouts, each
 * parameter's declared type, a reusable output buffer and the column descriptions. ejecutar and
 * abrir both call prepararEntrada first, which fills the input buffer and picks the layout to
 * send. ejecutar writes any output row into the output buffer, and siguiente fetches each cursor
 * row into that same buffer. liberar undoes all of this, and both re-preparing and the destructor
 * go through it.
 */
#include "data/Sentencia.h"

#include "data/Conexion.h"
#include "data/ErrorDataSet.h"
#include "data/FirebirdComun.h"
#include "data/ParametrosNombrados.h"
#include "data/Transaccion.h"

using namespace Firebird;

namespace rma {

// Preparing a statement, describing its columns, running it and walking its cursor. The
// parameters it binds are in SentenciaParametros.cpp, the values it reads in SentenciaValores.cpp.

Sentencia::Sentencia(Transaccion &transaccion)
    : m_transaccion(transaccion), m_estadoLectura(std::make_unique<fb::Estado>())
{
}

Sentencia::~Sentencia()
{
    // The statement must be released before the object goes, because it refers to the transaction
    // that m_transaccion names.
    liberar();
}

void Sentencia::exigirPreparada() const
{
    // Guards ejecutar and abrir, which would otherwise dereference a null statement.
    if (!m_statement) throw ErrorDataSet(QStringLiteral("La sentencia no está preparada."));
}

void Sentencia::preparar(const QString &sql)
{
    // Anything prepared earlier is dropped first, so calling preparar again on the same object
    // leaves nothing open. If a later step throws, the object is left unprepared.
    liberar();
    const SentenciaPosicional posicional = convertirParametrosNombrados(sql);
    m_sql = sql;
    m_posiciones = posicional.nombres;
    m_indiceNombre.clear();
    m_valores.clear();
    // There is one value slot per distinct name. For ":A, :B, :A", m_posiciones is [A, B, A],
    // m_indiceNombre is {A: 0, B: 1}, and both slots start as NULL.
    for (const QString &n : m_posiciones) {
        if (!m_indiceNombre.contains(n)) {
            m_indiceNombre.insert(n, static_cast<int>(m_valores.size()));
            m_valores.append(QVariant());
        }
    }
    const QByteArray texto = fb::aLatin1(posicional.texto);
    fb::Estado st;
    Conexion &c = m_transaccion.conexion();
    // The connection is checked before its attachment is used, and failure is reported as a
    // connection error rather than a prepare error.
    if (!c.conectada())
        throw ErrorBaseDatos(TipoErrorBaseDatos::Conexion,
                             QStringLiteral("No hay conexión con la base de datos."), sql);
    IStatement *stmt = c.attachment()->prepare(
        st.get(), m_transaccion.handle(), 0, texto.constData(), static_cast<unsigned>(c.dialecto()),
        IStatement::PREPARE_PREFETCH_METADATA);
    // The status is checked before m_statement is set. If the prepare fails, the object stays
    // unprepared and liberar has nothing to free.
    st.comprobar(sql);
    m_statement = stmt;
    // The connection's generation is recorded so that vigente() can tell a reconnection happened
    // since this prepare.
    m_generacion = c.generacion();
    m_tipoSentencia = stmt->getType(st.get());
    m_metaEntrada = stmt->getInputMetadata(st.get());
    m_metaSalida = stmt->getOutputMetadata(st.get());
    st.comprobar(sql);
    // The converter's count of '?' must match the number of inputs the engine found. On a
    // mismatch, the statement just prepared is released before throwing.
    if (m_metaEntrada->getCount(st.get()) != static_cast<unsigned>(m_posiciones.size())) {
        liberar();
        throw ErrorBaseDatos(TipoErrorBaseDatos::Parametro,
                             QStringLiteral("Los parámetros de la sentencia no se corresponden "
                                            "con los que espera la base de datos."),
                             sql);
    }
    m_disposicionSalida = disposicionDe(m_metaSalida);
    // This is the input layout used when every value travels with its declared type.
    // prepararEntrada builds other layouts only when some value does not fit.
    m_disposicionOriginal = disposicionDe(m_metaEntrada);
    m_originales.assign(m_posiciones.size(), TipoCable{});
    for (unsigned i = 0; i < m_originales.size(); ++i) {
        TipoCable &o = m_originales[i];
        // The low bit of a Firebird type code marks a nullable field. Clearing it leaves the base
        // type, which is what gets compared with the SQL_ constants.
        o.tipo = m_metaEntrada->getType(st.get(), i) & ~1u;
        o.subtipo = m_metaEntrada->getSubType(st.get(), i);
        o.longitud = m_metaEntrada->getLength(st.get(), i);
        o.escala = m_metaEntrada->getScale(st.get(), i);
        o.charset = m_metaEntrada->getCharSet(st.get(), i);
    }
    st.comprobar(sql);
    // The output buffer is sized once from the output message length. Execute and every fetch
    // write into it, and the value readers decode from it.
    m_bufferSalida.assign(m_disposicionSalida.longitud, 0);
    leerColumnas();
}

// Reads every field's value offset and null-flag offset once, so that writing or reading a value
// needs no metadata call. The pointer is stored without taking a reference, and whoever owns it
// releases it in liberar.
Sentencia::Disposicion Sentencia::disposicionDe(IMessageMetadata *meta)
{
    fb::Estado st;
    Disposicion d;
    d.meta = meta;
    const unsigned n = meta->getCount(st.get());
    for (unsigned i = 0; i < n; ++i) {
        d.offsets.push_back(meta->getOffset(st.get(), i));
        d.nulos.push_back(meta->getNullOffset(st.get(), i));
    }
    d.longitud = meta->getMessageLength(st.get());
    st.comprobar();
    return d;
}

void Sentencia::leerColumnas()
{
    fb::Estado st;
    m_columnas.clear();
    m_tipoSql.clear();
    m_longitudSalida.clear();
    const unsigned n = m_metaSalida->getCount(st.get());
    for (unsigned i = 0; i < n; ++i) {
        InfoColumna c;
        c.nombre = QString::fromLatin1(m_metaSalida->getAlias(st.get(), i));
        c.campo = QString::fromLatin1(m_metaSalida->getField(st.get(), i));
        c.tabla = QString::fromLatin1(m_metaSalida->getRelation(st.get(), i));
        c.anulable = m_metaSalida->isNullable(st.get(), i);
        const unsigned tipo = m_metaSalida->getType(st.get(), i) & ~1u;
        const int escala = m_metaSalida->getScale(st.get(), i);
        const unsigned longitud = m_metaSalida->getLength(st.get(), i);
        unsigned bytesPorCaracter = 1;
        // Only the low byte of the charset value is tested. A text column's byte length is divided
        // by the bytes per character, so a UTF8 column reporting 40 bytes gets longitud 10.
        switch (m_metaSalida->getCharSet(st.get(), i) & 0xFF) {
        case 3: // UNICODE_FSS
            bytesPorCaracter = 3;
            break;
        case 4: // UTF8
            bytesPorCaracter = 4;
            break;
        default:
            break;
        }
        switch (tipo) {
        case SQL_SHORT:
            // An integer type with a negative scale is a NUMERIC or DECIMAL, so it is reported as
            // Numerico.
            c.tipo = escala < 0 ? TipoDato::Numerico : TipoDato::Entero16;
            break;
        case SQL_LONG:
            c.tipo = escala < 0 ? TipoDato::Numerico : TipoDato::Entero32;
            break;
        case SQL_INT64:
            c.tipo = escala < 0 ? TipoDato::Numerico : TipoDato::Entero64;
            break;
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            c.tipo = escala < 0 ? TipoDato::Numerico : TipoDato::Flotante;
            break;
        case SQL_TEXT:
        case SQL_VARYING:
            c.tipo = TipoDato::Texto;
            c.longitud = static_cast<int>(longitud / bytesPorCaracter);
            break;
        case SQL_TIMESTAMP:
            c.tipo = TipoDato::FechaHora;
            break;
        case SQL_TYPE_DATE:
            c.tipo = TipoDato::Fecha;
            break;
        case SQL_TYPE_TIME:
            c.tipo = TipoDato::Hora;
            break;
        case SQL_BOOLEAN:
            c.tipo = TipoDato::Logico;
            break;
        case SQL_BLOB:
            // Subtype 1 is the text blob. Every other subtype is treated as binary.
            c.tipo = m_metaSalida->getSubType(st.get(), i) == 1 ? TipoDato::BlobTexto
                                                                : TipoDato::BlobBinario;
            break;
        default:
            c.tipo = TipoDato::Desconocido;
            break;
        }
        // The engine's negative scale becomes a positive count of decimals: a scale of -2 gives
        // escala 2.
        c.escala = escala < 0 ? -escala : 0;
        // Only floating-point storage with a negative scale is marked aproximado, because
        // integer-backed numerics are exact.
        c.aproximado = escala < 0 && (tipo == SQL_FLOAT || tipo == SQL_DOUBLE || tipo == SQL_D_FLOAT);
        m_columnas.append(c);
        m_tipoSql.append(tipo);
        m_longitudSalida.push_back(longitud);
    }
    // The status is checked once, after every metadata call in the loop has run.
    st.comprobar(m_sql);
}

bool Sentencia::vigente() const
{
    // A statement counts as stale once the connection has been dropped or its generation no longer
    // matches the one recorded in preparar.
    return m_statement && m_transaccion.tieneConexion() && m_transaccion.conexion().conectada() &&
           m_transaccion.conexion().generacion() == m_generacion;
}

void Sentencia::liberar()
{
    cerrarCursor();
    fb::Estado st;
    // These are the per-signature metadata objects built by prepararEntrada. m_disposicionUsada is
    // cleared next because it may point into this hash.
    for (const Disposicion &d : std::as_const(m_metaEntradaPorFirma))
        d.meta->release();
    m_metaEntradaPorFirma.clear();
    m_disposicionUsada = nullptr;
    m_originales.clear();
    if (m_metaEntrada) {
        m_metaEntrada->release();
        m_metaEntrada = nullptr;
    }
    if (m_metaSalida) {
        m_metaSalida->release();
        m_metaSalida = nullptr;
    }
    if (m_statement) {
        // free() disposes of the interface when it succeeds, so release() is called only when
        // free() fails.
        m_statement->free(st.get());
        if (st.fallo()) m_statement->release();
        m_statement = nullptr;
    }
    m_columnas.clear();
    m_hayFila = false;
}

bool Sentencia::esConsulta() const
{
    return m_tipoSentencia == isc_info_sql_stmt_select ||
           m_tipoSentencia == isc_info_sql_stmt_select_for_upd;
}

void Sentencia::ejecutar()
{
    exigirPreparada();
    // A select always goes through a cursor, so calling ejecutar on one opens it instead.
    if (esConsulta()) {
        abrir();
        return;
    }
    // An open cursor is closed before a plain execute.
    cerrarCursor();
    prepararEntrada();
    fb::Estado st;
    m_statement->execute(st.get(), m_transaccion.handle(), m_disposicionUsada->meta,
                         m_bufferEntrada.data(), m_metaSalida, m_bufferSalida.data());
    st.comprobar(m_sql);
    // Output from EXECUTE PROCEDURE or RETURNING is already in m_bufferSalida, so valor() can read
    // it whenever the statement has output columns.
    m_hayFila = !m_columnas.isEmpty();
    m_filasAfectadas = m_statement->getAffectedRecords(st.get());
    st.limpiar();
}

void Sentencia::abrir()
{
    exigirPreparada();
    cerrarCursor();
    prepararEntrada();
    fb::Estado st;
    // The cursor uses the input layout prepararEntrada just chose. No row is fetched yet, so
    // m_hayFila stays false until siguiente.
    IResultSet *rs =
        m_statement->openCursor(st.get(), m_transaccion.handle(), m_disposicionUsada->meta,
                                m_bufferEntrada.data(), m_metaSalida, 0);
    st.comprobar(m_sql);
    m_cursor = rs;
    m_hayFila = false;
}

bool Sentencia::siguiente()
{
    if (!m_cursor) {
        m_hayFila = false;
        return false;
    }
    fb::Estado &st = *m_estadoLectura;
    const int r = m_cursor->fetchNext(st.get(), m_bufferSalida.data());
    st.comprobar(m_sql);
    // RESULT_OK means a row now sits in m_bufferSalida. Any other result closes the cursor here,
    // so a loop on siguiente() needs no cerrarCursor of its own.
    if (r == IStatus::RESULT_OK) {
        m_hayFila = true;
        return true;
    }
    cerrarCursor();
    m_hayFila = false;
    return false;
}

void Sentencia::cerrarCursor()
{
    if (!m_cursor) return;
    fb::Estado st;
    m_cursor->close(st.get());
    // Same rule as in liberar: a successful close() disposes of the interface, so release() is
    // needed only after a failure.
    if (st.fallo()) m_cursor->release();
    m_cursor = nullptr;
}

QVector<QVariant> Sentencia::ejecutarUna(Transaccion &transaccion, const QString &sql,
                                         const QVariantHash &parametros)
{
    // The statement lives only for this call and is released when s goes out of scope. A key that
    // is not a parameter makes fijar throw before anything runs.
    Sentencia s(transaccion);
    s.preparar(sql);
    for (auto it = parametros.constBegin(); it != parametros.constEnd(); ++it)
        s.fijar(it.key(), it.value());
    return s.ejecutarPrimeraFila();
}

QVector<QVariant> Sentencia::ejecutarPrimeraFila()
{
    // For a select, the result is the first row, or an empty vector when there are no rows, and
    // the cursor is closed either way.
    if (esConsulta()) {
        abrir();
        QVector<QVariant> r;
        if (siguiente()) r = fila();
        cerrarCursor();
        return r;
    }
    ejecutar();
    // For any other statement, this is the output row ejecutar left in the output buffer.
    return fila();
}

} // namespace rma
