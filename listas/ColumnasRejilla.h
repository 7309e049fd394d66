#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace rma {

class ConjuntoDatos;

// One column of a list grid, as the grid describes it: field name, width in characters, title
// ("~" is a line break) and further flags ("F" = not read-only), separated by tabs.
struct EspecificacionColumna
{
    QString campo;
    int ancho = 10;
    QString titulo;
    QStringList banderas;

    static EspecificacionColumna leer(const QString &texto);
    QString texto() const;
    // The title as a grid header shows it.
    QString tituloVisible() const;
};

// The columns of a list grid: the initial list (as designed; every column the user may show,
// filter and sort by) and the columns shown now. The layout is kept in "Rejillas.ini", one
// section per grid.
class ColumnasRejilla
{
public:
    // The initial list, one column description per entry. Set once, before the grid is first used.
    void setIniciales(const QStringList &especificaciones);
    // When the screen designed none: every visible field of the dataset, in its order.
    void capturarIniciales(const ConjuntoDatos &conjunto);
    bool tieneIniciales() const { return !m_iniciales.isEmpty(); }
    const QStringList &iniciales() const { return m_iniciales; }

    // The columns shown (the initial ones until changed).
    QStringList visibles() const { return m_visibles.isEmpty() ? m_iniciales : m_visibles; }
    // Empty = the initial columns. Descriptions whose field is not an initial column are left
    // out (a saved filter of an older layout).
    void setVisibles(const QStringList &especificaciones);
    void restaurarIniciales() { m_visibles.clear(); }
    QStringList camposVisibles() const;

    // The description of a field of the initial list.
    std::optional<EspecificacionColumna> inicial(const QString &campo) const;
    QStringList camposIniciales() const;

    // "Rejillas.ini" next to the program, unless set (tests).
    static QString ficheroRejillas();
    static void setFicheroRejillas(const QString &ruta);
    void setNombreRejilla(const QString &nombre) { m_nombre = nombre; }
    const QString &nombreRejilla() const { return m_nombre; }
    // Writes the shown columns to the grid's section; false when the file cannot be written.
    bool guardar() const;
    // Reads them back; false (and nothing changes) when the grid has no saved layout.
    bool cargar();

private:
    QString m_nombre;
    QStringList m_iniciales;
    QStringList m_visibles;
};

} // namespace rma
