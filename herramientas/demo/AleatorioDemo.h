#pragma once

#include <QtGlobal>

#include <cstddef>
#include <utility>
#include <vector>

namespace rma {

// The demo data's random numbers (splitmix64): the same seed, stream and index always give the
// same sequence, on every machine, so a demo database can be built again identically. Each kind
// of data draws from a stream of its own, so drawing more rows of one kind does not change the
// others.
class Aleatorio
{
public:
    Aleatorio(quint64 semilla, quint64 flujo, quint64 indice = 0)
        : m_estado(semilla * 0x9E3779B97F4A7C15ull ^ (flujo << 32) ^
                   (indice * 0xD1B54A32D192ED03ull))
    {
        siguiente();
        siguiente();
    }

    quint64 siguiente()
    {
        quint64 z = (m_estado += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Inclusive on both ends.
    int entre(int minimo, int maximo)
    {
        return minimo + static_cast<int>(siguiente() % static_cast<quint64>(maximo - minimo + 1));
    }
    double uniforme()
    {
        return static_cast<double>(siguiente() >> 11) * (1.0 / 9007199254740992.0);
    }
    double entre(double minimo, double maximo) { return minimo + (maximo - minimo) * uniforme(); }
    bool probable(double p) { return uniforme() < p; }
    template <typename T, size_t N> const T &de(const T (&lista)[N])
    {
        return lista[siguiente() % N];
    }
    template <typename T> const T &de(const std::vector<T> &lista)
    {
        return lista[siguiente() % lista.size()];
    }
    template <typename T> void barajar(std::vector<T> &v)
    {
        for (size_t i = v.size(); i > 1; --i)
            std::swap(v[i - 1], v[siguiente() % i]);
    }

private:
    quint64 m_estado;
};

} // namespace rma
