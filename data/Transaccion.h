#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace Firebird {
class ITransaction;
}

namespace rma {

class Conexion;

// Something that holds rows read in a transaction and must read them again when the work it
// saw is undone (a dataset whose posted row was rolled back with its unit of work).
class ParticipanteTransaccion
{
public:
    virtual ~ParticipanteTransaccion() = default;
    virtual void trasDeshacer() = 0;
};

// The one transaction every dataset of a connection shares: read committed, record version,
// no wait, write. It is started on demand and kept alive by the retaining commit/rollback.
//
// Inside a unit of work (see UnidadDeTrabajo) the retaining commits the datasets ask for are
// deferred: the whole unit commits at its end or is undone to its savepoint on failure.
class Transaccion
{
public:
    explicit Transaccion(Conexion &conexion);
    ~Transaccion();
    Transaccion(const Transaccion &) = delete;
    Transaccion &operator=(const Transaccion &) = delete;

    Conexion &conexion() const { return *m_conexion; }
    bool tieneConexion() const { return m_conexion != nullptr; }
    bool activa() const { return m_handle != nullptr; }
    void iniciar();
    Firebird::ITransaction *handle(); // starts the transaction when needed

    void commit();            // ends the transaction
    void rollback();          // ends the transaction; never throws
    void commitRetaining();   // deferred while a unit of work is open
    void rollbackRetaining(); // inside a unit: undoes to the innermost unit's start

    bool enUnidadDeTrabajo() const { return !m_unidades.empty(); }
    int profundidad() const { return static_cast<int>(m_unidades.size()); }
    void anotarParticipante(ParticipanteTransaccion *p);
    void retirarParticipante(ParticipanteTransaccion *p);

    // Work that leaves the database (an e-mail or SMS notice, a "document generated" message, a
    // printed form, a file) and must happen only once the change it reports is durable.
    //  - Inside a unit of work it waits for the outermost unit: it runs right after that unit
    //    commits, in the order queued; a unit that is undone (or whose commit fails) drops
    //    what was queued in it, and an inner unit that confirms hands its queue to the outer.
    //  - With no unit open it waits for the next successful commit of this transaction
    //    (commit, commitRetaining or the end of a unit); a rollback drops it.
    // Each action runs once, outside any unit (it may open its own, e.g. to note that a notice
    // went out). An action that throws is logged and the others still run: the operation it
    // follows is already committed and must not be reported as failed.
    void trasConfirmar(std::function<void()> accion);
    int accionesPendientes() const;

private:
    friend class UnidadDeTrabajo;
    friend class Conexion;
    void abrirUnidad();
    void confirmarUnidad();
    void deshacerUnidad();
    void abandonar(); // the connection is going away
    void ejecutarInterno(const char *sql);
    void avisarParticipantes(std::vector<ParticipanteTransaccion *> participantes);

    using Acciones = std::vector<std::function<void()>>;
    static void ejecutarAcciones(Acciones acciones);

    struct Unidad
    {
        QString savepoint;
        std::vector<ParticipanteTransaccion *> participantes;
        Acciones trasConfirmar;
    };

    Conexion *m_conexion; // cleared if the connection object goes first
    Firebird::ITransaction *m_handle = nullptr;
    std::vector<Unidad> m_unidades;
    int m_contadorSavepoints = 0;
    Acciones m_trasConfirmar; // queued with no unit open
};

} // namespace rma
