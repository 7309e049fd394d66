#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace rma {

// Templates come in two kinds: forms (one record: an RMA letter, a label) in FORMULARIOS, and
// listings (many records) in LISTADOS. Both tables have the same shape under different names.
enum class ClasePlantilla { Formulario, Listado };

// The columns of a template table. LISTADOS keeps the company id in GRUPOEMPRESAS in spite of
// its name; the module writes and filters listings by it.
struct TablaPlantillas
{
    QString tabla;          // FORMULARIOS / LISTADOS
    QString campoId;        // IDFORMULARIOS / IDLISTADOS
    QString campoPlantilla; // FORMULARIO / LISTADO (the blob)
    QString campoTipo;      // TIPOFORMULARIO / TIPOLISTADO
    QString campoEmpresa;   // EMPRESA / GRUPOEMPRESAS
    QString generador;      // GENIDFORMULARIOS / GENIDLISTADOS

    static const TablaPlantillas &de(ClasePlantilla clase);
};

// One template type: what the user sees, where it is imported from and exported to by default,
// and which datasets its templates are laid over.
struct TipoPlantilla
{
    int tipo = 0;
    QString nombre;          // "RMA CLIENTES", "Estado de Artículos", ...
    QString fichero;         // proposed file name for import and export
    QString principal;       // the dataset a detail band walks by default
    QStringList ofrecidos;   // the datasets the designer may bind, in this order
};

// A tab of the maintenance screens: the types whose number lies in [desde, hasta].
struct PestanaPlantillas
{
    QString titulo;
    int desde = 0;
    int hasta = 0;

    bool contiene(int tipo) const { return tipo >= desde && tipo <= hasta; }
};

// The fixed tables of template types. The module only ever reads or writes templates whose type
// lies in [kTipoMinimo, kTipoMaximo]; the rest of the tables belong to the suite's own programs.
class TiposPlantilla
{
public:
    static constexpr int kTipoMinimo = 4500;
    static constexpr int kTipoMaximo = 5000;

    static const QList<TipoPlantilla> &tipos(ClasePlantilla clase);
    static const QList<PestanaPlantillas> &pestanas(ClasePlantilla clase);
    // nullptr for a type outside the table (a "Libre" template: no file, no datasets).
    static const TipoPlantilla *buscar(ClasePlantilla clase, int tipo);
    // The name shown for a type: the table's, or "Libre".
    static QString nombre(ClasePlantilla clase, int tipo);
    // The table's types that fall in a tab, in the table's order.
    static QList<int> tiposDePestana(ClasePlantilla clase, const PestanaPlantillas &pestana);
    static bool tipoDelModulo(int tipo) { return tipo >= kTipoMinimo && tipo <= kTipoMaximo; }
};

} // namespace rma
