/*
 * Builds database errors from a Firebird status: walks the status vector for its GDS codes and
 * SQLSTATE, derives the SQLCODE, formats the engine's text, and sorts the failure into a
 * TipoErrorBaseDatos. Classification looks at the GDS codes first and falls back to the SQLCODE.
 */
#include "data/ErrorBaseDatos.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <vector>

namespace rma {

// m_what is built from m_texto, which works because m_what is declared after m_texto and so is
// initialised after it.
ErrorBaseDatos::ErrorBaseDatos(TipoErrorBaseDatos tipo, QString texto, QString sentencia)
    : m_tipo(tipo), m_texto(std::move(texto)), m_sentencia(std::move(sentencia)),
      m_what(m_texto.toStdString())
{
}

bool ErrorBaseDatos::claveRechazada() const
{
    // True when the login code appears anywhere in the vector, not only first.
    return m_codigos.contains(isc_login);
}

namespace {

TipoErrorBaseDatos clasificar(const QVector<long> &codigos, int sqlCode)
{
    // The first code that maps to a kind wins, so the order of codes in the vector decides a mixed
    // failure.
    for (long c : codigos) {
        switch (c) {
        case isc_unique_key_violation:
        case isc_no_dup:
            return TipoErrorBaseDatos::ClaveDuplicada;
        case isc_foreign_key:
            return TipoErrorBaseDatos::ClaveAjena;
        case isc_not_valid:
            return TipoErrorBaseDatos::NoNulo;
        case isc_check_constraint:
            return TipoErrorBaseDatos::Check;
        case isc_lock_conflict:
        case isc_update_conflict:
        case isc_deadlock:
        case isc_concurrent_transaction:
            return TipoErrorBaseDatos::Bloqueo;
        case isc_network_error:
        case isc_net_read_err:
        case isc_net_write_err:
        case isc_lost_db_connection:
        case isc_att_shutdown:
        case isc_shutdown:
            return TipoErrorBaseDatos::ConexionPerdida;
        case isc_login:
        case isc_io_error:
        case isc_bad_db_format:
        case isc_unavailable:
        case isc_conn_lost:
            return TipoErrorBaseDatos::Conexion;
        case isc_string_truncation:
        case isc_arith_except:
            return TipoErrorBaseDatos::Truncamiento;
        // Generic DSQL codes count as syntax only with SQLCODE -104, -204 or -206; otherwise the
        // loop goes on to the next code.
        case isc_dsql_error:
        case isc_dsql_token_unk_err:
        case isc_sqlerr:
            if (sqlCode == -104 || sqlCode == -204 || sqlCode == -206)
                return TipoErrorBaseDatos::Sintaxis;
            break;
        case isc_transliteration_failed:
            return TipoErrorBaseDatos::Conversion;
        default:
            break;
        }
    }
    // No code matched: the SQLCODE alone decides, and an unknown one gives Otro.
    switch (sqlCode) {
    case -803:
        return TipoErrorBaseDatos::ClaveDuplicada;
    case -530:
        return TipoErrorBaseDatos::ClaveAjena;
    case -625:
        return TipoErrorBaseDatos::NoNulo;
    case -297:
        return TipoErrorBaseDatos::Check;
    case -104:
    case -204:
    case -206:
        return TipoErrorBaseDatos::Sintaxis;
    default:
        return TipoErrorBaseDatos::Otro;
    }
}

} // namespace

ErrorBaseDatos ErrorBaseDatos::desdeEstado(const Firebird::IStatus *estado,
                                           const QString &sentencia)
{
    const intptr_t *v = estado->getErrors();
    QVector<long> codigos;
    QString sqlState;
    std::vector<ISC_STATUS> vector;
    // Each entry is a tag followed by its argument; the tags are copied along with the arguments
    // so the copy stays a well-formed vector for isc_sqlcode.
    for (const intptr_t *p = v; *p != isc_arg_end;) {
        const intptr_t tipo = *p++;
        vector.push_back(tipo);
        switch (tipo) {
        case isc_arg_gds:
            codigos.append(static_cast<long>(*p));
            vector.push_back(*p++);
            break;
        // A counted string takes two slots, its length and its pointer.
        case isc_arg_cstring:
            vector.push_back(*p++);
            vector.push_back(*p++);
            break;
        case isc_arg_sql_state:
            sqlState = QString::fromLatin1(reinterpret_cast<const char *>(*p));
            vector.push_back(*p++);
            break;
        default:
            vector.push_back(*p++);
            break;
        }
    }
    // isc_sqlcode reads until this terminator.
    vector.push_back(isc_arg_end);
    // A status with no GDS codes keeps SQLCODE 0 instead of asking the engine.
    const int sqlCode = codigos.isEmpty() ? 0 : static_cast<int>(isc_sqlcode(vector.data()));

    char buffer[2048];
    Firebird::IUtil *util = Firebird::fb_get_master_interface()->getUtilInterface();
    // The engine's own text, cut to the buffer size, becomes the error text.
    util->formatStatus(buffer, sizeof buffer, const_cast<Firebird::IStatus *>(estado));
    ErrorBaseDatos e(clasificar(codigos, sqlCode), QString::fromLatin1(buffer).trimmed(),
                     sentencia);
    e.m_codigos = codigos;
    e.m_sqlCode = sqlCode;
    e.m_sqlState = sqlState;
    return e;
}

} // namespace rma
