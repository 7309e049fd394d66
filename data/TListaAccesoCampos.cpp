/*
 * Keeps the field access list and the working user's display level as process-wide state, set
 * through instalarGlobal and setNivelUsuario and read back through the static getters.
 */
#include "data/TListaAccesoCampos.h"

namespace rma {

namespace {
// Only a pointer: the caller keeps the installed list alive.
const TListaAccesoCampos *g_lista = nullptr;
int g_nivelUsuario = 0;
} // namespace

int TListaAccesoCampos::NivelAcceso(const QString &campo) const
{
    for (const TNivelAccesoCampo &n : m_niveles)
        if (n.Campo.compare(campo, Qt::CaseInsensitive) == 0) return n.NivelAcceso;
    return 4;
}

const TListaAccesoCampos *TListaAccesoCampos::global()
{
    return g_lista;
}

void TListaAccesoCampos::instalarGlobal(const TListaAccesoCampos *lista)
{
    g_lista = lista;
}

int TListaAccesoCampos::nivelUsuario()
{
    return g_nivelUsuario;
}

void TListaAccesoCampos::setNivelUsuario(int nivel)
{
    g_nivelUsuario = nivel;
}

} // namespace rma
