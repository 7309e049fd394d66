#pragma once

#include "data/ConjuntoDatosSql.h"

namespace rma {

// A read-only query. Before it opens it commits what is pending on the transaction (so it reads
// committed data of its own process too); it unprepares its statement when closed.
class TbvIBQuery : public ConjuntoDatosSql
{
    Q_OBJECT

public:
    explicit TbvIBQuery(Transaccion *transaccion = nullptr, QObject *parent = nullptr);

    void PrepararQuery();
    bool EsCampoValido(const QString &nombre) const { return tieneCampo(nombre); }

protected:
    void abrirDatos() override;
    void hacerAntesDeInsertar() override;
    void hacerAntesDeEditar() override;
    void hacerAntesDeBorrar() override;
};

} // namespace rma
