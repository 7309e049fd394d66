#pragma once

#include "resolucion/BusquedasConfiguradas.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantHash>

#include <optional>

namespace rma {

struct ContextoTrabajo;
class TDatosRMAClientes;

// The texts of the direct exchange screen, as the user reads them.
namespace TextosCambio {
inline const QString Titulo = QStringLiteral("Cambio Artículo");
inline const QString Banner = QStringLiteral("Cambio Artículo Devuelto");
inline const QString PasaAReparacion = QStringLiteral("Esta cantidad pasa a Stock en Reparación");
inline const QString IntroducirArticulo =
    QStringLiteral("Para Confirmar los datos debe de introducir un artículo");
inline const QString EnlaceProveedor =
    QStringLiteral("El RMA solucionado se encuentra enlazado con un RMA de Proveedores\r\n¿Desea "
                   "Aplicar el enlace al nuevo documento que se ha generado?");
inline const QString ConfirmarCambio = QStringLiteral("¿Confirmar Datos de Cambio?");
inline const QString CantidadNoValida =
    QStringLiteral("La Cantidad indicada no es un número válido, vuelva a intentarlo");
inline const QString FaltaClienteEmpresa = QStringLiteral(
    "No se puede generar el RMA interno del artículo devuelto: falta el Cliente para "
    "Generación RMA (Envío a Reparación) en las Preferencias.");
} // namespace TextosCambio

// The rules of "Cambio Artículo Devuelto" (the direct exchange of a received customer RMA line
// for another unit from stock), without the screen: the screen keeps its controls and calls
// these routines on the current header and line of the customer RMA data module.
//
// Accepting the exchange is one unit of work: the solved line, its stock movements, the
// delivered unit's warranty, the damaged-goods move, the internal RMA and the supplier link
// are all written or none is; a failure is reported through the message routines.
class CambioArticulo
{
public:
    CambioArticulo(TDatosRMAClientes &datos, ContextoTrabajo &contexto);

    // The parameter of the article search ("Buscar") that names the exit warehouse.
    static inline const QString kParametroAlmacen = QStringLiteral("ParIdAlmacen");
    // "Buscar": the articles of the company group with a stock row in the warehouse of
    // kParametroAlmacen, with their stock, units in repair and units sent to the supplier
    // there. The screen binds the exit warehouse (estado.idAlmacenSalida); a typed code is
    // looked up by BuscarArticulo, in every warehouse.
    static DefinicionBusqueda BusquedaArticulos();

    struct Estado
    {
        int serieNuevo = 0;       // the delivered unit
        int idAlmacenEntrada = 0; // the returned unit enters here
        int idAlmacenSalida = 0;  // the delivered article leaves from here
        QDate fechaGarantia;      // the returned unit's customer warranty end
        bool stockControladoSN = false;
        bool avisoStockSN = false;
        int articuloDevolucion = 0; // the article being delivered
        int idCabeceraGenerada = 0; // the internal RMA made by the last exchange
    };
    Estado estado;

    struct DatosApertura
    {
        QString codigoArticulo; // returned article
        QString nombreArticulo;
        QString numeroSerie;
        QString codigoAlmacenSalida;
        QString nombreAlmacenSalida;
        bool serieMayusculas = false;
        bool mostrarAlmacenAveriado = false;
    };
    // Show and activation: the line in edit, the warehouses and the warranty end.
    DatosApertura Abrir();

    struct ResultadoStock
    {
        double stock = 0;
        bool cantidadHabilitada = false;
        QString cantidadTexto;
    };
    // The stock of the article in the exit warehouse; the no-stock message once per search.
    ResultadoStock ComprobarStock(int idArticulo);
    // Entering the article search: the no-stock message may come again.
    void EntrarBusqueda();

    struct Articulo
    {
        int id = 0;
        QString codigo;
        QString nombre;
        bool numerosSerie = false;
    };
    // A typed code, case-insensitive.
    std::optional<Articulo> BuscarArticulo(const QString &codigo);
    ResultadoStock ElegirArticulo(const Articulo &articulo);

    // The serial look-up of the unit to deliver (the chosen article's available units in the
    // exit warehouse): the extra conditions and their bound values.
    struct CondicionesSerie
    {
        QStringList condiciones;
        QVariantHash parametros;
    };
    CondicionesSerie CondicionesListaSeries() const;

    struct FilaSerie
    {
        int idSerie = 0;
        int idArticulo = 0;
        QString codigoArticulo;
        QString nombreArticulo;
    };
    void ElegirNumeroSerie(const FilaSerie &fila);
    // A serial typed on leaving the field: found, or created on the user's Yes. False when
    // there is no unit.
    bool ConfirmarNumeroSerie(const QString &texto);

    void ElegirAlmacenSalida(int idAlmacen);
    void ElegirAlmacenAveriado(int idAlmacen);
    void ElegirAgencia(int idAgencia);

    struct DatosAceptar
    {
        QString textoArticulo; // the article code field
        QString textoCantidad; // the quantity field
    };
    // "&Aceptar". True when the screen closes.
    bool Aceptar(const DatosAceptar &datos);

    // "&Salir" with the line in edit: the stock question of Aceptar when an article was
    // searched without stock. False: the screen stays open.
    bool Salir(bool articuloBuscado);
    // The screen closes with the line still in edit: asks to confirm the exchange; yes with an
    // article saves it (without the warranty and damaged-goods steps of Aceptar), otherwise
    // the line's edit is cancelled. A failure is reported and the edit cancelled.
    void Cerrar(const DatosAceptar &datos);

    // The quantity field as a number: empty or 0 is 1; nothing when it is not a number.
    static std::optional<int> cantidadDe(const QString &texto);
    // The solution of an exchange: "O" for the same article, "X" for another.
    static QString tipoSolucion(int articuloNuevo, int articuloEntrada);

private:
    // An internal RMA is due and there is no customer to make it out to: says so.
    bool faltaClienteEmpresa() const;
    void almacenesPorDefecto();
    double stockDe(int idArticulo, int idAlmacen);
    void fijarArticulo(int id, const QString &codigo, const QString &nombre);
    bool grabarCambio(int cantidad, bool enlazarProveedor, bool completo);
    // The stock of the exchange, the returned unit to the damaged-goods warehouse when
    // `almacenAveriado`, its internal RMA and the supplier link.
    void rutinaCambio(int idLinea, int cantidad, bool enlazarProveedor, bool almacenAveriado);

    TDatosRMAClientes &m_datos;
    ContextoTrabajo &m_contexto;
};

} // namespace rma
