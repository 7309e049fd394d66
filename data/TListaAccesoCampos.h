#pragma once

#include <QString>

#include <vector>

namespace rma {

// One entry of the access list: a field and the level needed to see it.
struct TNivelAccesoCampo
{
    QString Campo; // dataset name followed by the field name
    int NivelAcceso = 4;
};

// Which fields each user level may see: the fields listed here need the level given with them.
class TListaAccesoCampos
{
public:
    void anadir(const QString &campo, int nivel) { m_niveles.push_back({campo, nivel}); }
    // Level of the first entry that matches (case-insensitive), 4 when none does.
    int NivelAcceso(const QString &campo) const;

    // The process-wide list. This module never installs one, so every field shows.
    static const TListaAccesoCampos *global();
    static void instalarGlobal(const TListaAccesoCampos *lista);
    // Display level of the working user; a descriptor below it shows its hidden text.
    static int nivelUsuario();
    static void setNivelUsuario(int nivel);

private:
    std::vector<TNivelAccesoCampo> m_niveles;
};

} // namespace rma
