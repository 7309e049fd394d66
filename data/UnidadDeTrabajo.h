#pragma once

namespace rma {

class Transaccion;

// One user operation: everything done on the transaction while it lives commits together when
// confirmar() is called, or is undone together when it is destroyed without it (an exception).
// Units nest: an inner one that fails undoes only its own part.
class UnidadDeTrabajo
{
public:
    explicit UnidadDeTrabajo(Transaccion &transaccion);
    ~UnidadDeTrabajo();
    UnidadDeTrabajo(const UnidadDeTrabajo &) = delete;
    UnidadDeTrabajo &operator=(const UnidadDeTrabajo &) = delete;

    void confirmar();

private:
    Transaccion &m_transaccion;
    bool m_terminada = false;
};

} // namespace rma
