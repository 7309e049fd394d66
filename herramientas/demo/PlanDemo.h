#pragma once

#include "herramientas/demo/ConstructorDemo.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>

#include <map>
#include <utility>
#include <vector>

namespace rma::demo {

// ---------------------------------------------------------------------------------------------
// The plan: every document of the demo decided in memory before a row is written, so ids,
// numbers and dates come out in chronological order and stock follows from the movements.
// ---------------------------------------------------------------------------------------------

struct Articulo
{
    int id = 0;
    int familia = 0;
    int marca = 0;
    bool serie = false;
    int iva = 1;
    QString codigo, nombre, nombreLargo, ean, referencia, partNumber;
    double coste = 0;
    double precioVenta = 0;
    int mesesVenta = 24;
    int mesesCompra = 24;
    int proveedor = 1;
    int gama = 1;
    double peso = 0;
    bool descatalogado = false;
    int popularidad = 1;
    // Filled from the purchases.
    double sumaCompras = 0;
    double unidadesCompradas = 0;
    double ultimoPrecio = 0;
};

struct LineaCompra
{
    int articulo = 0;
    double cantidad = 0;
    double precio = 0;
    std::vector<int> unidades; // indices into Plan::unidades
    int movimiento = -1;       // index into Plan::movimientos
    int id = 0;
};

struct AlbaranCompra
{
    int empresa = 1;
    int almacen = ConstructorDemo::kIdAlmacenCentral;
    int proveedor = 1;
    QDateTime fecha;
    std::vector<int> lineas;
    int id = 0;
    int serie = 0;
    int numero = 0;
    int factura = 0; // FACTURASCOMPRA id, 0 = not invoiced
    int serieFactura = 0;
    int numeroFactura = 0;
    int usuario = 3;
};

struct LineaVenta
{
    int articulo = 0;
    double cantidad = 0;
    std::vector<int> unidades;
    QDate fechaMinima;
    int movimiento = -1;
    int id = 0;
    int idFactura = 0;
};

struct AlbaranVenta
{
    int empresa = 1;
    int almacen = ConstructorDemo::kIdAlmacenCentral;
    int cliente = 0;
    QDateTime fecha;
    std::vector<int> lineas;
    int id = 0;
    int serie = 0;
    int numero = 0;
    int factura = 0;
    int serieFactura = 0;
    int numeroFactura = 0;
    int usuario = 3;
};

struct Traspaso
{
    int articulo = 0;
    int destino = 0;
    QDateTime fecha;
    std::vector<int> unidades;
    int salida = -1;
    int entrada = -1;
};

struct Unidad
{
    int articulo = 0;
    int almacen = 0;
    int lineaCompra = -1;
    int albaranCompra = -1;
    int lineaVenta = -1;
    int albaranVenta = -1;
    int traspaso = -1;
    int id = 0;
    QString numero;
};

struct Movimiento
{
    QDateTime fecha;
    int tipo = 0;
    int almacen = 0;
    int articulo = 0;
    double cantidad = 0;
    int empresa = 1;
    int origen = -1; // index of the movement it comes from
    QString descripcion;
    int id = 0;
};

struct ResumenCliente
{
    bool delegacion = false;
    bool recargo = false;
    double descuento = 0;
    int primeraDireccion = 0; // DIRECCIONESENVIO id, 0 = none
};

// Fixed tables of the demo.
inline constexpr int kEmpresas[] = {ConstructorDemo::kIdEmpresaDemo,
                                    ConstructorDemo::kIdEmpresaDelegacion};
inline constexpr int kAlmacenes[] = {
    ConstructorDemo::kIdAlmacenCentral, ConstructorDemo::kIdAlmacenSat,
    ConstructorDemo::kIdAlmacenAveriados, ConstructorDemo::kIdAlmacenDelegacion};

int serieGeneral(int empresa);
int serieFacturasVenta(int empresa);
int serieFacturasCompra(int empresa);
int empresaDeAlmacen(int almacen);
QString nombreAlmacen(int almacen);

double tipoIva(int iva);
double tipoRecargo(int iva);

struct Importes
{
    double bruto = 0, descuento = 0, base = 0, iva = 0, recargo = 0;
};

Importes importesLinea(double cantidad, double precio, double descuento, int iva, bool recargo);

QDateTime momento(const QDate &dia, int hora, int minuto);

struct Plan
{
    int escala = 1;
    quint64 semilla = 0;
    QDate referencia;
    QDate inicio; // first day of the three years of documents

    int numClientes = 0; // besides the two company customers
    int numProveedores = 0;
    std::vector<ResumenCliente> clientes; // index = customer id
    std::vector<int> clientesCentral, clientesDelegacion;
    int numContactosClientes = 0;
    int numDirecciones = 0;

    std::vector<Articulo> articulos; // index = id - 1
    std::vector<int> articulosSerie, articulosSinSerie;

    std::vector<LineaCompra> lineasCompra;
    std::vector<AlbaranCompra> albaranesCompra;
    std::vector<LineaVenta> lineasVenta;
    std::vector<AlbaranVenta> albaranesVenta;
    std::vector<Traspaso> traspasos;
    std::vector<Unidad> unidades;
    std::vector<Movimiento> movimientos;
    std::map<std::pair<int, int>, double> stock; // (article, warehouse)

    // Last numbers per series, for the counters.
    QHash<int, int> ultimoAlbaranVenta, ultimoAlbaranCompra, ultimaFacturaVenta,
        ultimaFacturaCompra;
};

// The steps of the plan, in the order they run: each one builds on what those before decided.
void planificarClientes(Plan &p);
void planificarArticulos(Plan &p);
void planificarCompras(Plan &p);
void planificarVentas(Plan &p);
void planificarTraspasos(Plan &p);
void planificarMovimientos(Plan &p);

} // namespace rma::demo
