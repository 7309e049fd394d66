#pragma once

#include <functional>

namespace rma {

class Sentencia;

// Stock counters are shared by every user of the suite: a statement that finds the row locked
// by another user's unfinished operation waits for it briefly (a few seconds in all) instead
// of failing at once, as the shared transaction does not wait by itself. Only the failed
// statement is repeated: the engine has already undone it, and whatever the unit of work did
// before stays as it was. Other errors, and a lock that outlasts the wait, are thrown.
void ejecutarReintentandoBloqueos(Sentencia &sentencia);
void reintentandoBloqueos(const std::function<void()> &sentenciaUnica);

} // namespace rma
