#pragma once

#include "herramientas/demo/AleatorioDemo.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <vector>

// What the source files of the demo database builder share: small helpers, the streams of
// random numbers and a weighted choice. Nothing here is part of the builder's interface.
namespace rma::demo {

inline QString u(const char *texto)
{
    return QString::fromUtf8(texto);
}

inline QString cortar(const QString &texto, int largo)
{
    return texto.size() > largo ? texto.left(largo).trimmed() : texto;
}

inline double redondear2(double v)
{
    return std::round(v * 100.0) / 100.0;
}

inline QString ceros(qint64 n, int ancho)
{
    return QStringLiteral("%1").arg(n, ancho, 10, QLatin1Char('0'));
}

enum Flujo : quint64 {
    FlujoClientes = 1,
    FlujoProveedores,
    FlujoArticulos,
    FlujoCompras,
    FlujoVentas,
    FlujoTraspasos,
    FlujoStock,
};

// Weighted choice among indices by cumulative weights.
class Ponderado
{
public:
    void anadir(int peso)
    {
        m_acumulado.push_back((m_acumulado.empty() ? 0 : m_acumulado.back()) + peso);
    }
    int elegir(Aleatorio &a) const
    {
        const int x = a.entre(0, m_acumulado.back() - 1);
        return static_cast<int>(std::upper_bound(m_acumulado.begin(), m_acumulado.end(), x) -
                                m_acumulado.begin());
    }
    bool vacio() const { return m_acumulado.empty(); }

private:
    std::vector<int> m_acumulado;
};

// A database on a server ("servidor:/ruta") rather than a file of this machine.
bool esRemota(const QString &baseDatos);

} // namespace rma::demo
