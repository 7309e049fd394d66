/*
 * Reads the current row of a prepared statement out of its raw output buffer, where each column
 * has a 2-byte null indicator at nulos[i] and its data at offsets[i]. valor, fila and leerValor
 * decode straight from that buffer. filaCompacta packs the row into a smaller byte string a
 * dataset can keep, and decodificarCompacta later walks that string to reach one column. Both
 * paths end in decodificarDato, which turns one column's bytes into a QVariant by SQL type and
 * scale, and reads blob contents through the statement's transaction. A compact row can only be
 * decoded while m_tipoSql and m_longitudSalida match the statement that packed it.
 */
#include "data/Sentencia.h"

#include "data/Conexion.h"
#include "data/ErrorDataSet.h"
#include "data/FechasFirebird.h"
#include "data/FirebirdComun.h"
#include "data/Transaccion.h"

#include <QDateTime>

#include <cstring>

using namespace Firebird;

namespace rma {

// The values of the current row: read from the output message by the type of each column,
// and the compact copy of a row that a dataset keeps.

int Sentencia::indiceColumna(const QString &nombre) const
{
    // Case-insensitive linear search; the first match wins, so with duplicate names the earlier
    // column is returned.
    for (int i = 0; i < m_columnas.size(); ++i)
        if (m_columnas[i].nombre.compare(nombre, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant Sentencia::valor(int columna) const
{
    // An invalid QVariant comes back both when no row has been fetched and for an out-of-range
    // index, the same value SQL NULL gives.
    if (!m_hayFila || columna < 0 || columna >= m_columnas.size()) return {};
    return leerValor(columna);
}

QVariant Sentencia::valor(const QString &nombre) const
{
    const int i = indiceColumna(nombre);
    // Unlike the index overload, an unknown name throws instead of returning an empty value.
    if (i < 0)
        throw ErrorDataSet(QStringLiteral("La sentencia no devuelve la columna «%1».").arg(nombre));
    return valor(i);
}

QVector<QVariant> Sentencia::fila() const
{
    // Each value goes through valor(), so without a current row the vector holds one invalid
    // QVariant per column.
    QVector<QVariant> r;
    r.reserve(m_columnas.size());
    for (int i = 0; i < m_columnas.size(); ++i)
        r.append(valor(i));
    return r;
}

QVariant Sentencia::leerValor(int i) const
{
    const auto idx = static_cast<size_t>(i);
    const unsigned char *buf = m_bufferSalida.data();
    short nulo;
    // memcpy reads the indicator without relying on its alignment in the buffer; any nonzero
    // indicator counts as NULL.
    std::memcpy(&nulo, buf + m_disposicionSalida.nulos[idx], sizeof nulo);
    if (nulo) return {};
    // false: the data is still in the engine's layout, so a CHAR column carries its full declared
    // width.
    return decodificarDato(i, buf + m_disposicionSalida.offsets[idx], false);
}

bool Sentencia::tieneBlobs() const
{
    // Only the logical column type is checked, not the SQL type.
    for (const InfoColumna &c : m_columnas)
        if (c.tipo == TipoDato::BlobTexto || c.tipo == TipoDato::BlobBinario) return true;
    return false;
}

// A fetched row kept small: per column a null byte, then the value's bytes (texts as a 2-byte
// length and their characters, trailing blanks of CHAR already gone).
QByteArray Sentencia::filaCompacta() const
{
    // Built in a reused scratch buffer, then copied once at its exact size.
    std::vector<char> &r = m_compacta;
    // Clearing keeps the capacity of earlier rows, so later rows usually append without
    // reallocating.
    r.clear();
    const unsigned char *buf = m_bufferSalida.data();
    auto anadir = [&r](const void *datos, size_t n) {
        const auto *c = static_cast<const char *>(datos);
        r.insert(r.end(), c, c + n);
    };
    // One entry per output column, the same count and order decodificarCompacta walks.
    for (size_t i = 0; i < m_disposicionSalida.offsets.size(); ++i) {
        short nulo;
        std::memcpy(&nulo, buf + m_disposicionSalida.nulos[i], sizeof nulo);
        if (nulo) {
            // A null column is a single zero byte with no data after it.
            r.push_back('\0');
            continue;
        }
        r.push_back('\1');
        const unsigned char *p = buf + m_disposicionSalida.offsets[i];
        const unsigned tipo = m_tipoSql[static_cast<int>(i)];
        if (tipo == SQL_VARYING) {
            unsigned short len;
            std::memcpy(&len, p, sizeof len);
            // VARCHAR keeps its length prefix and only the used characters: "ab" in a VARCHAR(50)
            // takes 1 + 2 + 2 = 5 bytes.
            anadir(p, len + sizeof len);
        } else if (tipo == SQL_TEXT) {
            // CHAR is trimmed and given a length prefix: a CHAR(10) holding "ab" and 8 blanks also
            // takes 1 + 2 + 2 bytes. Decoding does not restore the blanks.
            auto len = static_cast<unsigned short>(m_longitudSalida[i]);
            while (len > 0 && p[len - 1] == ' ')
                --len;
            anadir(&len, sizeof len);
            anadir(p, len);
        } else {
            // Fixed-size types (numbers, dates, blob ids, booleans) copy their whole slot, and
            // decodificarCompacta skips them by that same length.
            anadir(p, m_longitudSalida[i]);
        }
    }
    return QByteArray(r.data(), static_cast<qsizetype>(r.size()));
}

QVariant Sentencia::decodificarCompacta(const QByteArray &fila, int columna) const
{
    const auto *p = reinterpret_cast<const unsigned char *>(fila.constData());
    const unsigned char *fin = p + fila.size();
    // Skips the columns before the wanted one. A zero flag is one byte, a text is its flag, a
    // 2-byte length and its characters, and anything else is its flag and its fixed length.
    // Example: column 0 VARCHAR "ab" and column 1 INTEGER; asking for column 1 consumes 1 + 2 + 2
    // bytes and stops on column 1's flag. The p < fin test stops at the end of a short row.
    for (int i = 0; i < columna && p < fin; ++i) {
        if (*p++ == 0) continue;
        const unsigned tipo = m_tipoSql[i];
        if (tipo == SQL_VARYING || tipo == SQL_TEXT) {
            unsigned short len;
            std::memcpy(&len, p, sizeof len);
            p += sizeof len + len;
        } else {
            p += m_longitudSalida[static_cast<size_t>(i)];
        }
    }
    // Past the end or a zero flag gives an invalid QVariant. true tells decodificarDato that a
    // CHAR now carries a length prefix instead of its full width.
    if (p >= fin || *p == 0) return {};
    return decodificarDato(columna, p + 1, true);
}

QVariant Sentencia::decodificarDato(int i, const unsigned char *p, bool textoCompacto) const
{
    const auto idx = static_cast<size_t>(i);
    const InfoColumna &c = m_columnas[i];
    const unsigned tipo = m_tipoSql[i];
    const int escala = c.escala;
    // Widens each integer size to 64 bits with its sign; the default branch serves SQL_INT64.
    auto entero = [&]() -> std::int64_t {
        switch (tipo) {
        case SQL_SHORT: {
            std::int16_t x;
            std::memcpy(&x, p, sizeof x);
            return x;
        }
        case SQL_LONG: {
            std::int32_t x;
            std::memcpy(&x, p, sizeof x);
            return x;
        }
        default: {
            std::int64_t x;
            std::memcpy(&x, p, sizeof x);
            return x;
        }
        }
    };
    switch (tipo) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        // With a positive scale the raw integer is kept unscaled next to its scale (raw 1234 at
        // escala 2 gives Numerico{1234, 2}). Without a scale, INT64 gives qlonglong and SHORT or
        // LONG give int.
        if (escala > 0) return QVariant::fromValue(Numerico{entero(), escala});
        if (tipo == SQL_INT64) return QVariant::fromValue<qlonglong>(entero());
        return QVariant(static_cast<int>(entero()));
    case SQL_FLOAT: {
        float x;
        std::memcpy(&x, p, sizeof x);
        // A scaled float becomes a Numerico at that scale through desdeDouble; an unscaled one is
        // widened to double.
        if (escala > 0) return QVariant::fromValue(Numerico::desdeDouble(x, escala));
        return QVariant(static_cast<double>(x));
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        double x;
        std::memcpy(&x, p, sizeof x);
        if (escala > 0) return QVariant::fromValue(Numerico::desdeDouble(x, escala));
        return QVariant(x);
    }
    case SQL_TEXT: {
        if (textoCompacto) {
            unsigned short len;
            std::memcpy(&len, p, sizeof len);
            // Compact CHAR was trimmed when packed, so its stored length is used as it is.
            return QString::fromLatin1(reinterpret_cast<const char *>(p + sizeof len), len);
        }
        // Raw CHAR uses the declared width and drops trailing blanks here, the same rule
        // filaCompacta applies, so both paths give the same text.
        const unsigned len = m_longitudSalida[idx];
        unsigned fin = len;
        while (fin > 0 && p[fin - 1] == ' ')
            --fin;
        return QString::fromLatin1(reinterpret_cast<const char *>(p), fin);
    }
    case SQL_VARYING: {
        unsigned short len;
        std::memcpy(&len, p, sizeof len);
        return QString::fromLatin1(reinterpret_cast<const char *>(p + sizeof len), len);
    }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP ts;
        std::memcpy(&ts, p, sizeof ts);
        // The date and time halves of the timestamp are decoded separately and joined.
        return QDateTime(decodificarFecha(ts.timestamp_date), decodificarHora(ts.timestamp_time));
    }
    case SQL_TYPE_DATE: {
        ISC_DATE d;
        std::memcpy(&d, p, sizeof d);
        return decodificarFecha(d);
    }
    case SQL_TYPE_TIME: {
        ISC_TIME t;
        std::memcpy(&t, p, sizeof t);
        return decodificarHora(t);
    }
    case SQL_BOOLEAN:
        // Any nonzero byte reads as true.
        return QVariant(*p != 0);
    case SQL_BLOB: {
        ISC_QUAD id;
        // The column holds only a blob id. The content is read now through the statement's
        // transaction, so each decode of a blob column opens and reads the blob again.
        std::memcpy(&id, p, sizeof id);
        fb::Estado st;
        IBlob *blob = m_transaccion.conexion().attachment()->openBlob(
            st.get(), m_transaccion.handle(), &id, 0, nullptr);
        st.comprobar(m_sql);
        QByteArray datos;
        // Read in 32 KiB segments on the stack until the engine reports no more data.
        char trozo[32 * 1024];
        for (;;) {
            unsigned leidos = 0;
            const int r = blob->getSegment(st.get(), sizeof trozo, trozo, &leidos);
            // On failure the blob is released before the error is thrown.
            if (st.fallo()) {
                blob->release();
                st.lanzar(m_sql);
            }
            // Only RESULT_NO_DATA ends the loop; any other result appends the leidos bytes it
            // returned.
            if (r == IStatus::RESULT_NO_DATA) break;
            datos.append(trozo, static_cast<qsizetype>(leidos));
        }
        blob->close(st.get());
        st.limpiar();
        // Text blobs are decoded as Latin-1; binary blobs are returned as raw bytes.
        if (c.tipo == TipoDato::BlobTexto) return QString::fromLatin1(datos);
        return datos;
    }
    default:
        // SQL types not handled here give an invalid QVariant.
        return {};
    }
}

} // namespace rma
