#pragma once

#include <QString>

namespace rma {

class Conexion;
class Transaccion;
struct ParametrosConexion;

// The suite's database as the module finds it before its own upgrade: tables, generators,
// fixed rows and the suite's procedures, from the scripts compiled into the program.
QString scriptEsquemaSuite();
QString scriptProcedimientosSuite();

// Runs both scripts on an empty database.
void crearEsquemaSuite(Transaccion &transaccion);

// Creates a new database file with the suite's schema. An existing file is refused; on any
// failure the half-built file is removed, so a failed build never leaves a file behind.
void crearBaseDatosSuite(const ParametrosConexion &parametros, const QString &rutaLocal);

} // namespace rma
