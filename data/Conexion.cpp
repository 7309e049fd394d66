/*
 * Manages one Firebird attachment. conectar and crearBaseDatos build a parameter block from
 * ParametrosConexion and attach or create through the dispatcher, turning any failure into a
 * connection-type ErrorBaseDatos. Each successful attach takes a new process-wide generation
 * number. Registered transactions are abandoned before detaching or dropping. The destructor
 * clears each transaction's back pointer so none refers to a destroyed connection.
 */
#include "data/Conexion.h"

#include <atomic>

#include "data/FirebirdComun.h"
#include "data/Transaccion.h"

#include <algorithm>

using namespace Firebird;

namespace rma {

namespace {

// Builds the parameter block with user, password and lc_ctype, and adds force_write only when
// escrituraForzada holds a value. The status is checked once after creating the builder and once
// after the inserts. The caller owns the returned builder and must dispose it.
IXpbBuilder *construirDpb(fb::Estado &st, const ParametrosConexion &p)
{
    IXpbBuilder *dpb = fb::util()->getXpbBuilder(st.get(), IXpbBuilder::DPB, nullptr, 0);
    st.comprobar();
    dpb->insertString(st.get(), isc_dpb_user_name, fb::aLatin1(p.usuario).constData());
    dpb->insertString(st.get(), isc_dpb_password, fb::aLatin1(p.clave).constData());
    dpb->insertString(st.get(), isc_dpb_lc_ctype, fb::aLatin1(p.juegoCaracteres).constData());
    if (p.escrituraForzada)
        dpb->insertInt(st.get(), isc_dpb_force_write, *p.escrituraForzada ? 1 : 0);
    st.comprobar();
    return dpb;
}

ErrorBaseDatos errorConexion(fb::Estado &st, const QString &baseDatos)
{
    ErrorBaseDatos e = ErrorBaseDatos::desdeEstado(st.estado(), {});
    st.limpiar();
    // An attach failure is always a connection problem for the caller, whatever the code.
    if (e.tipo() == TipoErrorBaseDatos::Otro || e.tipo() == TipoErrorBaseDatos::Sintaxis) {
        ErrorBaseDatos c(TipoErrorBaseDatos::Conexion, e.texto(), baseDatos);
        return c;
    }
    return e;
}

} // namespace

Conexion::~Conexion()
{
    desconectar();
    // Transactions may outlive this object; nulling their back pointer leaves them no link to it.
    for (Transaccion *t : m_transacciones)
        t->m_conexion = nullptr;
}

namespace {
// Unique across every connection object of the process.
quint64 siguienteGeneracion()
{
    static std::atomic<quint64> contador{0};
    return ++contador;
}
} // namespace

void Conexion::conectar(const ParametrosConexion &parametros)
{
    // Any previous attachment is dropped first, with its transactions abandoned, so a failed
    // attach leaves the object disconnected rather than still on the old database.
    desconectar();
    fb::Estado st;
    IXpbBuilder *dpb = construirDpb(st, parametros);
    const QByteArray ruta = fb::aLatin1(parametros.baseDatos);
    IProvider *proveedor = fb::master()->getDispatcher();
    IAttachment *att = proveedor->attachDatabase(
        st.get(), ruta.constData(), dpb->getBufferLength(st.get()), dpb->getBuffer(st.get()));
    // Builder and provider are released before the status is tested, so neither is kept when
    // attachDatabase fails and the error is thrown.
    dpb->dispose();
    proveedor->release();
    if (st.fallo()) throw errorConexion(st, parametros.baseDatos);
    m_attachment = att;
    // Only a successful attach gets a new generation. The atomic counter's first value is 1, so a
    // generation of 0 means this object never attached.
    m_generacion = siguienteGeneracion();
    m_parametros = parametros;
}

void Conexion::crearBaseDatos(const ParametrosConexion &parametros, int tamanoPagina)
{
    desconectar();
    fb::Estado st;
    IXpbBuilder *dpb = construirDpb(st, parametros);
    // Page size, dialect and database character set apply only to creation, so they are added here
    // on top of the common block.
    dpb->insertInt(st.get(), isc_dpb_page_size, tamanoPagina);
    dpb->insertInt(st.get(), isc_dpb_sql_dialect, parametros.dialecto);
    dpb->insertString(st.get(), isc_dpb_set_db_charset,
                      fb::aLatin1(parametros.juegoCaracteres).constData());
    st.comprobar();
    const QByteArray ruta = fb::aLatin1(parametros.baseDatos);
    IProvider *proveedor = fb::master()->getDispatcher();
    IAttachment *att = proveedor->createDatabase(
        st.get(), ruta.constData(), dpb->getBufferLength(st.get()), dpb->getBuffer(st.get()));
    dpb->dispose();
    proveedor->release();
    if (st.fallo()) throw errorConexion(st, parametros.baseDatos);
    m_attachment = att;
    m_generacion = siguienteGeneracion();
    m_parametros = parametros;
}

void Conexion::desconectar()
{
    if (!m_attachment) return;
    // The loop runs over a copy so it stays valid if abandonar changes the registered list.
    for (Transaccion *t : std::vector<Transaccion *>(m_transacciones))
        t->abandonar();
    fb::Estado st;
    m_attachment->detach(st.get());
    if (st.fallo()) {
        // A lost connection cannot be detached: drop our reference anyway.
        m_attachment->release();
    }
    m_attachment = nullptr;
}

void Conexion::eliminarBaseDatos()
{
    if (!m_attachment)
        return;
    for (Transaccion *t : std::vector<Transaccion *>(m_transacciones))
        t->abandonar();
    fb::Estado st;
    m_attachment->dropDatabase(st.get());
    // Unlike desconectar this throws on failure, and m_attachment is still set then; the
    // transactions have already been abandoned.
    st.comprobar(m_parametros.baseDatos);
    m_attachment = nullptr;
}

void Conexion::olvidar(Transaccion *t)
{
    // Erase-remove drops every occurrence of t; a pointer that was never registered leaves the
    // list unchanged.
    m_transacciones.erase(std::remove(m_transacciones.begin(), m_transacciones.end(), t),
                          m_transacciones.end());
}

} // namespace rma
