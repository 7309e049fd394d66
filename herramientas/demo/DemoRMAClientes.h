#pragma once

#include "data/Conexion.h"

#include <QDate>
#include <QString>

#include <functional>

namespace rma {

class ModulosDatos;

struct OpcionesRMAClientesDemo
{
    int cuantas = 25;
    // The same seed, reference date and database always give the same RMAs.
    quint64 semilla = 2024;
    // The "today" of the demo data: the RMAs were opened in the 60 days before it and nothing
    // of them happens on it or later. Null = the day of the run.
    QDate fechaReferencia;
};

struct ResultadoRMAClientesDemo
{
    int cabeceras = 0;
    int lineas = 0;
};

// Sample customer RMAs of the demo company, written the way a clerk writes them: through the
// customer RMA data module, so numbering, RMA codes, the change history, the header state and
// every other rule of its datasets run as they do on screen. Customers are those that bought
// serialised units from the demo company; each RMA has one to three returned articles (sold
// units with their serial, and non-serialised peripherals) with a fault told in Spanish, and
// the RMAs are at every stage: not yet received, received and waiting, solved, sent back to the
// customer, and one line the customer never sent. Dates (creation, reception, solution,
// dispatch, history) lie on the days before the reference date.
//
// The modules must be attached to a demo database with the module's tables, their working
// context must be the demo company, and their general module must be the process-wide one (the
// change history goes through it). Throws ErrorDemo when the data cannot be written.
ResultadoRMAClientesDemo crearRMAClientesDemo(ModulosDatos &modulos,
                                              const OpcionesRMAClientesDemo &opciones = {});

// The same on a database of its own: data modules of the demo user DEMO in the demo company,
// attached with `parametros`, created and freed here. The process must have no other data
// modules alive.
ResultadoRMAClientesDemo crearRMAClientesDemo(const ParametrosConexion &parametros,
                                              const OpcionesRMAClientesDemo &opciones = {});

// What crear_base_demo adds to the suite's demo data, on the filled database: the module's
// tables, through the module's own upgrade as its first start would run it (as administrator,
// with `parametros`; the log of failed statements goes to `carpetaRegistros`), then the sample
// RMAs. A failed upgrade statement fails it all (ErrorDemo). `progreso` gets a Spanish line
// after each of the two steps and may throw to stop.
ResultadoRMAClientesDemo completarDemoModulo(const ParametrosConexion &parametros,
                                             const OpcionesRMAClientesDemo &opciones,
                                             const QString &carpetaRegistros,
                                             const std::function<void(const QString &)> &progreso = {});

} // namespace rma
