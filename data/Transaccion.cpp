/*
 * Wraps one Firebird transaction on a Conexion, started lazily on first use, with a stack of units
 * of work built on savepoints. While any unit is open, commitRetaining does nothing, and actions
 * queued through trasConfirmar wait for the outermost commit. Participants recorded inside a unit
 * are told through trasDeshacer when its work is undone. Closing the outermost unit commits
 * retaining; if that fails, or deshacerUnidad is called, the unit's work is undone and its
 * participants are called back.
 */
#include "data/Transaccion.h"

#include "data/Conexion.h"
#include "data/FirebirdComun.h"

#include <QDebug>

#include <algorithm>

using namespace Firebird;

namespace rma {

Transaccion::Transaccion(Conexion &conexion) : m_conexion(&conexion)
{
    m_conexion->registrar(this);
}

Transaccion::~Transaccion()
{
    // Destroying the object discards any uncommitted work and its queued actions, none of which
    // run.
    rollback();
    if (m_conexion)
        m_conexion->olvidar(this);
}

void Transaccion::iniciar()
{
    if (m_handle) return;
    if (!m_conexion || !m_conexion->conectada())
        throw ErrorBaseDatos(TipoErrorBaseDatos::Conexion,
                             QStringLiteral("No hay conexión con la base de datos."));
    // Write, read-committed with record versions and no wait: a row locked by another connection
    // fails at once instead of blocking.
    static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                                        isc_tpb_rec_version, isc_tpb_nowait};
    fb::Estado st;
    ITransaction *t = m_conexion->attachment()->startTransaction(st.get(), sizeof tpb, tpb);
    st.comprobar();
    m_handle = t;
}

ITransaction *Transaccion::handle()
{
    iniciar();
    return m_handle;
}

void Transaccion::commit()
{
    if (!m_handle) return;
    fb::Estado st;
    m_handle->commit(st.get());
    st.comprobar();
    m_handle = nullptr;
    // Everything the transaction held is durable now, the work of open units included.
    Acciones acciones = std::move(m_trasConfirmar);
    m_trasConfirmar.clear();
    // Queued actions run in order: top-level ones first, then each open unit's from outermost to
    // innermost; every unit ends with the commit.
    for (Unidad &u : m_unidades)
        for (auto &a : u.trasConfirmar)
            acciones.push_back(std::move(a));
    m_unidades.clear();
    ejecutarAcciones(std::move(acciones));
}

void Transaccion::rollback()
{
    if (!m_handle) return;
    fb::Estado st;
    m_handle->rollback(st.get());
    if (st.fallo()) m_handle->release();
    m_handle = nullptr;
    m_unidades.clear();
    m_trasConfirmar.clear();
}

void Transaccion::commitRetaining()
{
    // Inside a unit this is a no-op, which is how the commits of callers are deferred to the
    // unit's end.
    if (!m_handle || enUnidadDeTrabajo()) return;
    fb::Estado st;
    m_handle->commitRetaining(st.get());
    st.comprobar();
    Acciones acciones = std::move(m_trasConfirmar);
    m_trasConfirmar.clear();
    ejecutarAcciones(std::move(acciones));
}

void Transaccion::rollbackRetaining()
{
    if (!m_handle) return;
    if (enUnidadDeTrabajo()) {
        // Inside a unit, only the innermost savepoint is rolled back: the unit stays open, its
        // queued actions are dropped and its participants are told.
        Unidad &u = m_unidades.back();
        ejecutarInterno(("ROLLBACK TO SAVEPOINT " + u.savepoint.toLatin1()).constData());
        auto participantes = std::move(u.participantes);
        u.participantes.clear();
        u.trasConfirmar.clear();
        avisarParticipantes(std::move(participantes));
        return;
    }
    m_trasConfirmar.clear();
    fb::Estado st;
    m_handle->rollbackRetaining(st.get());
    st.comprobar();
}

void Transaccion::anotarParticipante(ParticipanteTransaccion *p)
{
    // Outside a unit there is no partial undo, so participants are not recorded; inside one, each
    // is kept once.
    if (m_unidades.empty()) return;
    auto &lista = m_unidades.back().participantes;
    if (std::find(lista.begin(), lista.end(), p) == lista.end()) lista.push_back(p);
}

void Transaccion::retirarParticipante(ParticipanteTransaccion *p)
{
    // Removed from every unit, so a participant taken out here is never called back.
    for (Unidad &u : m_unidades)
        u.participantes.erase(std::remove(u.participantes.begin(), u.participantes.end(), p),
                              u.participantes.end());
}

void Transaccion::trasConfirmar(std::function<void()> accion)
{
    if (!accion) return;
    // Inside a unit the action waits for the unit; with no started transaction it runs now;
    // otherwise it waits for the next commit or commit retaining.
    if (!m_unidades.empty()) {
        m_unidades.back().trasConfirmar.push_back(std::move(accion));
        return;
    }
    if (!m_handle) {
        // Nothing uncommitted on this transaction: there is nothing to wait for.
        ejecutarAcciones({std::move(accion)});
        return;
    }
    m_trasConfirmar.push_back(std::move(accion));
}

int Transaccion::accionesPendientes() const
{
    std::size_t n = m_trasConfirmar.size();
    for (const Unidad &u : m_unidades)
        n += u.trasConfirmar.size();
    return static_cast<int>(n);
}

void Transaccion::ejecutarAcciones(Acciones acciones)
{
    // An exception from an action is logged and swallowed, so the others still run and the commit
    // already made stands.
    for (auto &accion : acciones) {
        try {
            accion();
        } catch (const std::exception &e) {
            qWarning() << "Falló una acción posterior a la confirmación:" << e.what();
        } catch (...) {
            qWarning() << "Falló una acción posterior a la confirmación.";
        }
    }
}

void Transaccion::abrirUnidad()
{
    iniciar();
    Unidad u;
    // Counter-numbered names (RMA_UDT_1, RMA_UDT_2, and so on) keep nested savepoints distinct.
    u.savepoint = QStringLiteral("RMA_UDT_%1").arg(++m_contadorSavepoints);
    ejecutarInterno(("SAVEPOINT " + u.savepoint.toLatin1()).constData());
    m_unidades.push_back(std::move(u));
}

void Transaccion::confirmarUnidad()
{
    if (m_unidades.empty()) return;
    Unidad u = std::move(m_unidades.back());
    // The unit is popped before commitRetaining, which would otherwise see it still open and do
    // nothing.
    m_unidades.pop_back();
    if (!m_unidades.empty()) {
        // The outer unit inherits what this one touched, in case it fails later.
        auto &exterior = m_unidades.back().participantes;
        for (ParticipanteTransaccion *p : u.participantes)
            if (std::find(exterior.begin(), exterior.end(), p) == exterior.end())
                exterior.push_back(p);
        // ...and what this one queued for after the commit, which now depends on it.
        auto &acciones = m_unidades.back().trasConfirmar;
        for (auto &a : u.trasConfirmar)
            acciones.push_back(std::move(a));
        ejecutarInterno(("RELEASE SAVEPOINT " + u.savepoint.toLatin1()).constData());
        return;
    }
    try {
        commitRetaining(); // runs what was queued before the unit
    } catch (...) {
        m_trasConfirmar.clear();
        // The commit failed: nothing of the unit is durable, undo it so the transaction
        // goes on clean and the datasets show the database again.
        try {
            fb::Estado st;
            // The raw handle call ignores its status, so a failed undo here cannot replace the
            // commit error rethrown below.
            m_handle->rollbackRetaining(st.get());
        } catch (...) {
        }
        avisarParticipantes(std::move(u.participantes));
        throw;
    }
    // Only after a successful commit do the unit's own actions run, after those queued before it.
    ejecutarAcciones(std::move(u.trasConfirmar));
}

void Transaccion::deshacerUnidad()
{
    if (m_unidades.empty()) return;
    Unidad u = std::move(m_unidades.back());
    m_unidades.pop_back();
    if (m_handle) {
        try {
            ejecutarInterno(("ROLLBACK TO SAVEPOINT " + u.savepoint.toLatin1()).constData());
            // Only a nested unit's savepoint is released after the rollback.
            if (!m_unidades.empty())
                ejecutarInterno(("RELEASE SAVEPOINT " + u.savepoint.toLatin1()).constData());
        } catch (const ErrorBaseDatos &e) {
            // The savepoint is gone (the connection was lost): undo the whole transaction.
            qWarning() << "No se pudo deshacer la unidad de trabajo:" << e.texto();
            rollback();
        }
    }
    avisarParticipantes(std::move(u.participantes));
}

void Transaccion::abandonar()
{
    rollback();
}

void Transaccion::ejecutarInterno(const char *sql)
{
    fb::Estado st;
    m_conexion->attachment()->execute(st.get(), m_handle, 0, sql,
                                     static_cast<unsigned>(m_conexion->dialecto()), nullptr, nullptr,
                                     nullptr, nullptr);
    st.comprobar(QString::fromLatin1(sql));
}

void Transaccion::avisarParticipantes(std::vector<ParticipanteTransaccion *> participantes)
{
    for (ParticipanteTransaccion *p : participantes) {
        // A std::exception from one participant is logged, and the remaining participants are
        // still called.
        try {
            p->trasDeshacer();
        } catch (const std::exception &e) {
            qWarning() << "Error al releer tras deshacer:" << e.what();
        }
    }
}

} // namespace rma
