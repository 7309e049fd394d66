#pragma once

// What the search tests share: the demo database (built once per test program) and readable
// QString values in failure messages.

#include "BaseDatosPrueba.h"
#include "data/EsquemaSuite.h"
#include "herramientas/demo/ConstructorDemo.h"

#include <QDate>
#include <QString>

#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace rma::pruebas {

inline QString L(const char *t)
{
    return QString::fromUtf8(t);
}

// The demo data as of 30 June 2025, under a template name of the test program's own.
inline QString plantillaDemoBusquedas(const QString &nombre)
{
    return plantilla(nombre, [](Conexion &, Transaccion &t) {
        crearEsquemaSuite(t);
        t.commit();
        OpcionesDemo o;
        o.fechaReferencia = QDate(2025, 6, 30);
        ConstructorDemo(o).rellenar(t);
    });
}

} // namespace rma::pruebas
