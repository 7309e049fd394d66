#pragma once

#include "herramientas/demo/AleatorioDemo.h"
#include "herramientas/demo/DemoRMAClientes.h"

#include <QDateTime>
#include <QString>

#include <vector>

namespace rma {

class ModulosDatos;
class TDatosRMAClientes;
class Transaccion;

} // namespace rma

// What the source files of the sample customer RMAs share. Nothing here is part of their
// interface.
namespace rma::demo::rma_clientes {

// The sample RMAs draw from a stream of their own, apart from the suite's demo data.
inline constexpr quint64 kFlujoRMAs = 0x524D4143ull;

inline QString u(const char *texto)
{
    return QString::fromUtf8(texto);
}

// ---------------------------------------------------------------------------------------------
// What customers say is wrong, by article family, with the fault type the technician files it
// under at reception (a code of AVERIASLOCALIZACIONES).

struct Averia
{
    // Family codes separated by blanks (empty = any article); for articles without serial
    // numbers, how their name starts.
    const char *clave = "";
    const char *detalle = "";
    const char *codigo = "";
};

// The faults customers report, with and without serial numbers (CatalogosRMAClientesDemo.cpp).
const std::vector<Averia> &averias();
const std::vector<Averia> &averiasSinSerie();
std::vector<const Averia *> averiasDeArticulo(const QString &nombre);
const Averia &averiaPara(Aleatorio &a, const QString &familia, const QString &nombre, bool serie);
QString reparacionPara(const QString &codigoAveria);
extern const std::vector<const char *> kSinArreglo;
extern const std::vector<const char *> kEstadosProducto;
extern const std::vector<const char *> kNotasRMA;

// ---------------------------------------------------------------------------------------------
// The plan: everything decided before anything is written, from the seed and the database.

struct Unidad
{
    int idSerie = 0; // 0: an article without serial numbers
    int articulo = 0;
    QString nombre;
    QString familia;
    int cliente = 0;
    QDateTime fechaVenta;
    QDateTime garantiaVenta;
};

enum class Etapa { Pendiente, NoRecepcionado, Recibida, Solucionada };

struct PlanLinea
{
    Unidad unidad;
    Averia averia;
    Etapa etapa = Etapa::Pendiente;
    QDateTime recepcion; // Recibida and Solucionada
    QDateTime cambio;    // the solution, or the day the line became "not received"
    QString tipoSolucion;
    QString estadoProducto;
    QString textoSolucion;
    double costeReparacion = 0;
    int fabricante = 0;
};

struct PlanRMA
{
    QDateTime alta;
    int dias = 0; // before the reference date
    int cliente = 0;
    QString referencia;
    QString notas;
    bool presupuesto = false;
    std::vector<PlanLinea> lineas;
    QDateTime envio; // null: not sent back
};

// The RMAs to write, from the seed, the reference date and the database (PlanRMAClientesDemo.cpp).
std::vector<PlanRMA> planificarRMAClientes(Transaccion &t, const OpcionesRMAClientesDemo &o,
                                           int empresa, int grupo, int cuantas);

// Writes the planned RMAs through the data module, one after another, and counts them in
// `resultado` (EscrituraRMAClientesDemo.cpp). Throws ErrorDemo when the module refuses one.
void escribirRMAClientes(ModulosDatos &modulos, TDatosRMAClientes &rma,
                         const std::vector<PlanRMA> &plan, ResultadoRMAClientesDemo &resultado);

} // namespace rma::demo::rma_clientes
