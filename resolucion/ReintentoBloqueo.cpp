/*
 * Runs a statement and, if it fails because a row is locked, sleeps and runs only that statement
 * again with growing pauses. Any other error is rethrown at once, and so is a lock still there
 * after about five seconds of waiting.
 */
#include "resolucion/ReintentoBloqueo.h"

#include "data/ErrorBaseDatos.h"
#include "data/Sentencia.h"

#include <QThread>

#include <algorithm>

namespace rma {

namespace {

constexpr int kEsperaTotalMs = 5000;

} // namespace

void reintentandoBloqueos(const std::function<void()> &sentenciaUnica)
{
    int esperado = 0;
    int pausa = 2;
    for (;;) {
        try {
            sentenciaUnica();
            return;
        } catch (const ErrorBaseDatos &e) {
            if (e.tipo() != TipoErrorBaseDatos::Bloqueo || esperado >= kEsperaTotalMs)
                throw;
        }
        QThread::msleep(static_cast<unsigned long>(pausa));
        esperado += pausa;
        // Pauses go 2, 4, 8, 16 and 32 ms, then 50 ms each until 5000 ms have been waited in all.
        pausa = std::min(pausa * 2, 50);
    }
}

void ejecutarReintentandoBloqueos(Sentencia &sentencia)
{
    reintentandoBloqueos([&] { sentencia.ejecutar(); });
}

} // namespace rma
