#include "data/Sentencia.h"

#include "data/Conexion.h"
#include "data/ErrorDataSet.h"
#include "data/FirebirdComun.h"
#include "data/ParametrosNombrados.h"
#include "data/Transaccion.h"

#include <QDateTime>

#include <cmath>
#include <cstring>
#include <limits>

using namespace Firebird;

namespace rma {

namespace {

const QDate kFechaBase(1858, 11, 17); // day 0 of Firebird dates

ISC_DATE codificarFecha(const QDate &d)
{
    return static_cast<ISC_DATE>(kFechaBase.daysTo(d));
}

ISC_TIME codificarHora(const QTime &t)
{
    return static_cast<ISC_TIME>(t.msecsSinceStartOfDay()) * 10;
}

QDate decodificarFecha(ISC_DATE d)
{
    return kFechaBase.addDays(d);
}

QTime decodificarHora(ISC_TIME t)
{
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(t / 10));
}

bool esEntero(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

bool esNumero(const QVariant &v)
{
    const int id = v.metaType().id();
    return esEntero(v) || id == QMetaType::Double || id == QMetaType::Float ||
           v.metaType() == QMetaType::fromType<Numerico>();
}

Numerico comoNumerico(const QVariant &v, int escala)
{
    if (v.metaType() == QMetaType::fromType<Numerico>())
        return v.value<Numerico>().conEscala(escala);
    if (esEntero(v)) return Numerico{v.toLongLong(), 0}.conEscala(escala);
    return Numerico::desdeDouble(v.toDouble(), escala);
}

QString comoTexto(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("hh:mm:ss.zzz"));
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return v.toString();
    }
}

bool cabe(std::int64_t v, unsigned tipo)
{
    switch (tipo) {
    case SQL_SHORT:
        return v >= std::numeric_limits<std::int16_t>::min() &&
               v <= std::numeric_limits<std::int16_t>::max();
    case SQL_LONG:
        return v >= std::numeric_limits<std::int32_t>::min() &&
               v <= std::numeric_limits<std::int32_t>::max();
    default:
        return true;
    }
}

} // namespace

Sentencia::Sentencia(Transaccion &transaccion)
    : m_transaccion(transaccion), m_estadoLectura(std::make_unique<fb::Estado>())
{
}

Sentencia::~Sentencia()
{
    liberar();
}

void Sentencia::exigirPreparada() const
{
    if (!m_statement) throw ErrorDataSet(QStringLiteral("La sentencia no está preparada."));
}

void Sentencia::preparar(const QString &sql)
{
    liberar();
    const SentenciaPosicional posicional = convertirParametrosNombrados(sql);
    m_sql = sql;
    m_posiciones = posicional.nombres;
    m_indiceNombre.clear();
    m_valores.clear();
    for (const QString &n : m_posiciones) {
        if (!m_indiceNombre.contains(n)) {
            m_indiceNombre.insert(n, static_cast<int>(m_valores.size()));
            m_valores.append(QVariant());
        }
    }
    const QByteArray texto = fb::aLatin1(posicional.texto);
    fb::Estado st;
    Conexion &c = m_transaccion.conexion();
    if (!c.conectada())
        throw ErrorBaseDatos(TipoErrorBaseDatos::Conexion,
                             QStringLiteral("No hay conexión con la base de datos."), sql);
    IStatement *stmt = c.attachment()->prepare(
        st.get(), m_transaccion.handle(), 0, texto.constData(), static_cast<unsigned>(c.dialecto()),
        IStatement::PREPARE_PREFETCH_METADATA);
    st.comprobar(sql);
    m_statement = stmt;
    m_generacion = c.generacion();
    m_tipoSentencia = stmt->getType(st.get());
    m_metaEntrada = stmt->getInputMetadata(st.get());
    m_metaSalida = stmt->getOutputMetadata(st.get());
    st.comprobar(sql);
    if (m_metaEntrada->getCount(st.get()) != static_cast<unsigned>(m_posiciones.size())) {
        liberar();
        throw ErrorBaseDatos(TipoErrorBaseDatos::Parametro,
                             QStringLiteral("Los parámetros de la sentencia no se corresponden "
                                            "con los que espera la base de datos."),
                             sql);
    }
    m_disposicionSalida = disposicionDe(m_metaSalida);
    m_disposicionOriginal = disposicionDe(m_metaEntrada);
    m_originales.assign(m_posiciones.size(), TipoCable{});
    for (unsigned i = 0; i < m_originales.size(); ++i) {
        TipoCable &o = m_originales[i];
        o.tipo = m_metaEntrada->getType(st.get(), i) & ~1u;
        o.subtipo = m_metaEntrada->getSubType(st.get(), i);
        o.longitud = m_metaEntrada->getLength(st.get(), i);
        o.escala = m_metaEntrada->getScale(st.get(), i);
        o.charset = m_metaEntrada->getCharSet(st.get(), i);
    }
    st.comprobar(sql);
    m_bufferSalida.assign(m_disposicionSalida.longitud, 0);
    leerColumnas();
}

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
            c.tipo = m_metaSalida->getSubType(st.get(), i) == 1 ? TipoDato::BlobTexto
                                                                : TipoDato::BlobBinario;
            break;
        default:
            c.tipo = TipoDato::Desconocido;
            break;
        }
        c.escala = escala < 0 ? -escala : 0;
        c.aproximado = escala < 0 && (tipo == SQL_FLOAT || tipo == SQL_DOUBLE || tipo == SQL_D_FLOAT);
        m_columnas.append(c);
        m_tipoSql.append(tipo);
        m_longitudSalida.push_back(longitud);
    }
    st.comprobar(m_sql);
}

bool Sentencia::vigente() const
{
    return m_statement && m_transaccion.tieneConexion() && m_transaccion.conexion().conectada() &&
           m_transaccion.conexion().generacion() == m_generacion;
}

void Sentencia::liberar()
{
    cerrarCursor();
    fb::Estado st;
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
        m_statement->free(st.get());
        if (st.fallo()) m_statement->release();
        m_statement = nullptr;
    }
    m_columnas.clear();
    m_hayFila = false;
}

QStringList Sentencia::nombresParametros() const
{
    QStringList r;
    for (const QString &n : m_posiciones)
        if (!r.contains(n)) r.append(n);
    return r;
}

bool Sentencia::tieneParametro(const QString &nombre) const
{
    return m_indiceNombre.contains(nombre.toUpper());
}

void Sentencia::fijar(const QString &nombre, const QVariant &valor)
{
    const auto it = m_indiceNombre.constFind(nombre.toUpper());
    if (it == m_indiceNombre.constEnd())
        throw ErrorBaseDatos(TipoErrorBaseDatos::Parametro,
                             QStringLiteral("La sentencia no tiene el parámetro «%1».").arg(nombre),
                             m_sql);
    m_valores[*it] = valor;
}

void Sentencia::limpiarParametros()
{
    for (QVariant &v : m_valores)
        v = QVariant();
}

QVariant Sentencia::parametro(const QString &nombre) const
{
    const auto it = m_indiceNombre.constFind(nombre.toUpper());
    return it == m_indiceNombre.constEnd() ? QVariant() : m_valores[*it];
}

bool Sentencia::esConsulta() const
{
    return m_tipoSentencia == isc_info_sql_stmt_select ||
           m_tipoSentencia == isc_info_sql_stmt_select_for_upd;
}

void Sentencia::prepararEntrada()
{
    fb::Estado st;
    const unsigned n = static_cast<unsigned>(m_posiciones.size());
    std::vector<TipoCable> cables(n);
    QByteArray firma;
    bool igual = true;
    const bool dialecto3 = m_transaccion.conexion().dialecto() >= 3;
    std::vector<QByteArray> textos(n);
    std::vector<Numerico> numeros(n);

    for (unsigned i = 0; i < n; ++i) {
        const QVariant &v = m_valores[m_indiceNombre.value(m_posiciones[static_cast<int>(i)])];
        const TipoCable &orig = m_originales[i];
        TipoCable c = orig;
        const bool nulo = v.isNull();
        auto comoVarchar = [&] {
            textos[i] = fb::aLatin1(comoTexto(v));
            c.tipo = SQL_VARYING;
            c.subtipo = 0;
            c.escala = 0;
            const bool eraTexto = orig.tipo == SQL_TEXT || orig.tipo == SQL_VARYING;
            c.longitud =
                std::max<unsigned>(eraTexto ? orig.longitud : 0,
                                   std::max<unsigned>(1, static_cast<unsigned>(textos[i].size())));
            if (!eraTexto) c.charset = 0;
        };
        if (nulo) {
            if (orig.tipo == SQL_TEXT) {
                c.tipo = SQL_VARYING;
            } else if (orig.tipo == SQL_NULL) {
                c.tipo = SQL_VARYING;
                c.longitud = 1;
            }
        } else {
            switch (orig.tipo) {
            case SQL_TEXT:
            case SQL_VARYING:
                comoVarchar();
                break;
            case SQL_SHORT:
            case SQL_LONG:
            case SQL_INT64:
                if (esNumero(v)) {
                    numeros[i] = comoNumerico(v, -orig.escala);
                    if (!cabe(numeros[i].unidades, orig.tipo)) {
                        if (dialecto3) {
                            c.tipo = SQL_INT64;
                        } else {
                            c.tipo = SQL_DOUBLE;
                            c.escala = 0;
                        }
                    }
                } else {
                    comoVarchar();
                }
                break;
            case SQL_FLOAT:
            case SQL_DOUBLE:
            case SQL_D_FLOAT:
                if (esNumero(v)) {
                    c.tipo = SQL_DOUBLE;
                    c.escala = 0;
                } else {
                    comoVarchar();
                }
                break;
            case SQL_TIMESTAMP:
            case SQL_TYPE_DATE:
            case SQL_TYPE_TIME: {
                const int id = v.metaType().id();
                if (id != QMetaType::QDateTime && id != QMetaType::QDate && id != QMetaType::QTime)
                    comoVarchar();
                else if (id == QMetaType::QTime && orig.tipo != SQL_TYPE_TIME)
                    comoVarchar();
                break;
            }
            case SQL_BLOB:
                textos[i] = v.metaType().id() == QMetaType::QByteArray ? v.toByteArray()
                                                                       : fb::aLatin1(comoTexto(v));
                break;
            case SQL_BOOLEAN:
                if (!esNumero(v)) comoVarchar();
                break;
            default: // SQL_NULL and types the module does not write: let the engine convert text
                if (esEntero(v) && !dialecto3 && cabe(v.toLongLong(), SQL_LONG)) {
                    c.tipo = SQL_LONG;
                    c.escala = 0;
                    c.longitud = sizeof(ISC_LONG);
                    numeros[i] = Numerico{v.toLongLong(), 0};
                } else if (esNumero(v)) {
                    c.tipo = SQL_DOUBLE;
                    c.escala = 0;
                    c.longitud = sizeof(double);
                } else {
                    comoVarchar();
                }
                break;
            }
        }
        if (c.tipo == SQL_DOUBLE) c.longitud = sizeof(double);
        if (c.tipo == SQL_INT64) c.longitud = sizeof(ISC_INT64);
        if (c.tipo != orig.tipo || c.longitud != orig.longitud || c.escala != orig.escala ||
            c.charset != orig.charset || c.subtipo != orig.subtipo)
            igual = false;
        firma.append(reinterpret_cast<const char *>(&c), sizeof c);
        cables[i] = c;
    }
    st.comprobar(m_sql);

    const Disposicion *disp = &m_disposicionOriginal;
    if (!igual) {
        auto it = m_metaEntradaPorFirma.find(firma);
        if (it == m_metaEntradaPorFirma.end()) {
            IMetadataBuilder *b = m_metaEntrada->getBuilder(st.get());
            st.comprobar(m_sql);
            for (unsigned i = 0; i < n; ++i) {
                b->setType(st.get(), i, cables[i].tipo | 1u);
                b->setSubType(st.get(), i, cables[i].subtipo);
                b->setLength(st.get(), i, cables[i].longitud);
                b->setScale(st.get(), i, cables[i].escala);
                b->setCharSet(st.get(), i, cables[i].charset);
            }
            IMessageMetadata *meta = b->getMetadata(st.get());
            b->release();
            st.comprobar(m_sql);
            it = m_metaEntradaPorFirma.insert(firma, disposicionDe(meta));
        }
        disp = &it.value();
    }

    m_bufferEntrada.assign(disp->longitud, 0);
    unsigned char *buf = m_bufferEntrada.data();
    for (unsigned i = 0; i < n; ++i) {
        const QVariant &v = m_valores[m_indiceNombre.value(m_posiciones[static_cast<int>(i)])];
        auto *nulo = reinterpret_cast<short *>(buf + disp->nulos[i]);
        if (v.isNull()) {
            *nulo = -1;
            continue;
        }
        *nulo = 0;
        unsigned char *p = buf + disp->offsets[i];
        const TipoCable &c = cables[i];
        switch (c.tipo) {
        case SQL_VARYING: {
            const auto len = static_cast<unsigned short>(textos[i].size());
            std::memcpy(p, &len, sizeof len);
            std::memcpy(p + sizeof len, textos[i].constData(), len);
            break;
        }
        case SQL_SHORT: {
            const auto x = static_cast<std::int16_t>(numeros[i].unidades);
            std::memcpy(p, &x, sizeof x);
            break;
        }
        case SQL_LONG: {
            const auto x = static_cast<std::int32_t>(numeros[i].unidades);
            std::memcpy(p, &x, sizeof x);
            break;
        }
        case SQL_INT64: {
            const std::int64_t x = numeros[i].unidades;
            std::memcpy(p, &x, sizeof x);
            break;
        }
        case SQL_DOUBLE: {
            const double x = v.metaType() == QMetaType::fromType<Numerico>()
                                 ? v.value<Numerico>().aDouble()
                                 : v.toDouble();
            std::memcpy(p, &x, sizeof x);
            break;
        }
        case SQL_FLOAT: {
            const float x = v.toFloat();
            std::memcpy(p, &x, sizeof x);
            break;
        }
        case SQL_TIMESTAMP: {
            ISC_TIMESTAMP ts;
            if (v.metaType().id() == QMetaType::QDate) {
                ts.timestamp_date = codificarFecha(v.toDate());
                ts.timestamp_time = 0;
            } else {
                const QDateTime dt = v.toDateTime();
                ts.timestamp_date = codificarFecha(dt.date());
                ts.timestamp_time = codificarHora(dt.time());
            }
            std::memcpy(p, &ts, sizeof ts);
            break;
        }
        case SQL_TYPE_DATE: {
            const ISC_DATE d = codificarFecha(
                v.metaType().id() == QMetaType::QDate ? v.toDate() : v.toDateTime().date());
            std::memcpy(p, &d, sizeof d);
            break;
        }
        case SQL_TYPE_TIME: {
            const ISC_TIME t = codificarHora(
                v.metaType().id() == QMetaType::QTime ? v.toTime() : v.toDateTime().time());
            std::memcpy(p, &t, sizeof t);
            break;
        }
        case SQL_BOOLEAN: {
            const FB_BOOLEAN b = v.toBool() ? FB_TRUE : FB_FALSE;
            std::memcpy(p, &b, sizeof b);
            break;
        }
        case SQL_BLOB: {
            ISC_QUAD id;
            IBlob *blob = m_transaccion.conexion().attachment()->createBlob(
                st.get(), m_transaccion.handle(), &id, 0, nullptr);
            st.comprobar(m_sql);
            const QByteArray &datos = textos[i];
            constexpr int kSegmento = 32 * 1024;
            for (qsizetype hecho = 0; hecho < datos.size(); hecho += kSegmento) {
                const auto len =
                    static_cast<unsigned>(std::min<qsizetype>(kSegmento, datos.size() - hecho));
                blob->putSegment(st.get(), len, datos.constData() + hecho);
                if (st.fallo()) {
                    blob->release();
                    st.lanzar(m_sql);
                }
            }
            blob->close(st.get());
            st.comprobar(m_sql);
            std::memcpy(p, &id, sizeof id);
            break;
        }
        default:
            break;
        }
    }
    st.comprobar(m_sql);
    m_disposicionUsada = disp;
}

void Sentencia::ejecutar()
{
    exigirPreparada();
    if (esConsulta()) {
        abrir();
        return;
    }
    cerrarCursor();
    prepararEntrada();
    fb::Estado st;
    m_statement->execute(st.get(), m_transaccion.handle(), m_disposicionUsada->meta,
                         m_bufferEntrada.data(), m_metaSalida, m_bufferSalida.data());
    st.comprobar(m_sql);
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
    if (st.fallo()) m_cursor->release();
    m_cursor = nullptr;
}

int Sentencia::indiceColumna(const QString &nombre) const
{
    for (int i = 0; i < m_columnas.size(); ++i)
        if (m_columnas[i].nombre.compare(nombre, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant Sentencia::valor(int columna) const
{
    if (!m_hayFila || columna < 0 || columna >= m_columnas.size()) return {};
    return leerValor(columna);
}

QVariant Sentencia::valor(const QString &nombre) const
{
    const int i = indiceColumna(nombre);
    if (i < 0)
        throw ErrorDataSet(QStringLiteral("La sentencia no devuelve la columna «%1».").arg(nombre));
    return valor(i);
}

QVector<QVariant> Sentencia::fila() const
{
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
    std::memcpy(&nulo, buf + m_disposicionSalida.nulos[idx], sizeof nulo);
    if (nulo) return {};
    return decodificarDato(i, buf + m_disposicionSalida.offsets[idx], false);
}

bool Sentencia::tieneBlobs() const
{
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
    r.clear();
    const unsigned char *buf = m_bufferSalida.data();
    auto anadir = [&r](const void *datos, size_t n) {
        const auto *c = static_cast<const char *>(datos);
        r.insert(r.end(), c, c + n);
    };
    for (size_t i = 0; i < m_disposicionSalida.offsets.size(); ++i) {
        short nulo;
        std::memcpy(&nulo, buf + m_disposicionSalida.nulos[i], sizeof nulo);
        if (nulo) {
            r.push_back('\0');
            continue;
        }
        r.push_back('\1');
        const unsigned char *p = buf + m_disposicionSalida.offsets[i];
        const unsigned tipo = m_tipoSql[static_cast<int>(i)];
        if (tipo == SQL_VARYING) {
            unsigned short len;
            std::memcpy(&len, p, sizeof len);
            anadir(p, len + sizeof len);
        } else if (tipo == SQL_TEXT) {
            auto len = static_cast<unsigned short>(m_longitudSalida[i]);
            while (len > 0 && p[len - 1] == ' ')
                --len;
            anadir(&len, sizeof len);
            anadir(p, len);
        } else {
            anadir(p, m_longitudSalida[i]);
        }
    }
    return QByteArray(r.data(), static_cast<qsizetype>(r.size()));
}

QVariant Sentencia::decodificarCompacta(const QByteArray &fila, int columna) const
{
    const auto *p = reinterpret_cast<const unsigned char *>(fila.constData());
    const unsigned char *fin = p + fila.size();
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
    if (p >= fin || *p == 0) return {};
    return decodificarDato(columna, p + 1, true);
}

QVariant Sentencia::decodificarDato(int i, const unsigned char *p, bool textoCompacto) const
{
    const auto idx = static_cast<size_t>(i);
    const InfoColumna &c = m_columnas[i];
    const unsigned tipo = m_tipoSql[i];
    const int escala = c.escala;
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
        if (escala > 0) return QVariant::fromValue(Numerico{entero(), escala});
        if (tipo == SQL_INT64) return QVariant::fromValue<qlonglong>(entero());
        return QVariant(static_cast<int>(entero()));
    case SQL_FLOAT: {
        float x;
        std::memcpy(&x, p, sizeof x);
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
            return QString::fromLatin1(reinterpret_cast<const char *>(p + sizeof len), len);
        }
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
        return QVariant(*p != 0);
    case SQL_BLOB: {
        ISC_QUAD id;
        std::memcpy(&id, p, sizeof id);
        fb::Estado st;
        IBlob *blob = m_transaccion.conexion().attachment()->openBlob(
            st.get(), m_transaccion.handle(), &id, 0, nullptr);
        st.comprobar(m_sql);
        QByteArray datos;
        char trozo[32 * 1024];
        for (;;) {
            unsigned leidos = 0;
            const int r = blob->getSegment(st.get(), sizeof trozo, trozo, &leidos);
            if (st.fallo()) {
                blob->release();
                st.lanzar(m_sql);
            }
            if (r == IStatus::RESULT_NO_DATA) break;
            datos.append(trozo, static_cast<qsizetype>(leidos));
        }
        blob->close(st.get());
        st.limpiar();
        if (c.tipo == TipoDato::BlobTexto) return QString::fromLatin1(datos);
        return datos;
    }
    default:
        return {};
    }
}

QVector<QVariant> Sentencia::ejecutarUna(Transaccion &transaccion, const QString &sql,
                                         const QVariantHash &parametros)
{
    Sentencia s(transaccion);
    s.preparar(sql);
    for (auto it = parametros.constBegin(); it != parametros.constEnd(); ++it)
        s.fijar(it.key(), it.value());
    return s.ejecutarPrimeraFila();
}

QVector<QVariant> Sentencia::ejecutarPrimeraFila()
{
    if (esConsulta()) {
        abrir();
        QVector<QVariant> r;
        if (siguiente()) r = fila();
        cerrarCursor();
        return r;
    }
    ejecutar();
    return fila();
}

} // namespace rma
