/*
 * Keeps the named datasets of a report as a list of non-owned pointers, plus the index of the main
 * one (-1 while there is none). Every lookup scans the list and compares names without regard to
 * case. Adding a name that is already present replaces its entry in place, so indices stay valid
 * and m_principal keeps pointing at the same slot.
 */
#include "informes/FuentesInforme.h"

#include "data/ConjuntoDatos.h"
#include "informes/ErrorPlantilla.h"

namespace rma {

void FuentesInforme::anadir(const QString &nombre, ConjuntoDatos *conjunto, bool principal)
{
    int indice = -1;
    // The scan does not stop at the first match. anadir never stores the same name twice, so at
    // most one entry matches.
    for (int i = 0; i < m_fuentes.size(); ++i)
        if (m_fuentes[i].nombre.compare(nombre, Qt::CaseInsensitive) == 0) indice = i;
    if (indice < 0) {
        m_fuentes.append(Fuente{nombre, conjunto});
        indice = static_cast<int>(m_fuentes.size()) - 1;
    } else {
        m_fuentes[indice] = Fuente{nombre, conjunto};
    }
    // The main index is set by an explicit request, or on the first addition while none is set.
    // Replacing the main entry under the same name keeps it as the main one.
    if (principal || m_principal < 0) m_principal = indice;
}

void FuentesInforme::fijarPrincipal(const QString &nombre)
{
    for (int i = 0; i < m_fuentes.size(); ++i)
        if (m_fuentes[i].nombre.compare(nombre, Qt::CaseInsensitive) == 0) {
            m_principal = i;
            return;
        }
    throw ErrorPlantilla(
        QStringLiteral("El conjunto de datos «%1» no está disponible para el informe.")
            .arg(nombre));
}

void FuentesInforme::vaciar()
{
    m_fuentes.clear();
    m_principal = -1;
}

ConjuntoDatos *FuentesInforme::conjunto(const QString &nombre) const
{
    // An empty name means the main dataset, which is nullptr when none has been added.
    if (nombre.isEmpty()) return principal();
    for (const Fuente &f : m_fuentes)
        if (f.nombre.compare(nombre, Qt::CaseInsensitive) == 0) return f.conjunto;
    return nullptr;
}

ConjuntoDatos *FuentesInforme::principal() const
{
    return m_principal < 0 ? nullptr : m_fuentes[m_principal].conjunto;
}

QString FuentesInforme::nombrePrincipal() const
{
    return m_principal < 0 ? QString() : m_fuentes[m_principal].nombre;
}

QStringList FuentesInforme::nombres() const
{
    QStringList lista;
    for (const Fuente &f : m_fuentes)
        lista.append(f.nombre);
    return lista;
}

QStringList FuentesInforme::campos(const QString &nombre) const
{
    QStringList lista;
    // Unknown names give an empty list.
    const ConjuntoDatos *c = conjunto(nombre);
    if (!c) return lista;
    for (int i = 0; i < c->numeroCampos(); ++i)
        lista.append(c->campo(i).nombre());
    return lista;
}

} // namespace rma
