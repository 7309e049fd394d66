#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace rma {

// The grid layouts of "Rejillas.ini" in the program's folder: one section per grid (the
// screen's class and the grid's name), the number of columns the grid had by design when the
// layout was saved, and the description of each shown column, in order.
class TbvAlmacenRejillas
{
public:
    struct Disposicion
    {
        int columnasIniciales = 0;
        QStringList columnas; // "FIELD\tWIDTH\tTITLE[\tFLAGS]"
    };

    static QString ruta();
    // Another file (tests, or a folder the program cannot write to).
    static void setRuta(const QString &ruta);

    static std::optional<Disposicion> leer(const QString &seccion);
    static bool guardar(const QString &seccion, const Disposicion &disposicion);
};

} // namespace rma
