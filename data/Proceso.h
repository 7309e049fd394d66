#pragma once

namespace rma {

// Process-wide settings every program of the module makes before anything else: the local
// time zone is read once (the C library otherwise checks the zone file on every date
// conversion, which dominates reading thousands of timestamps).
void prepararProceso();

} // namespace rma
