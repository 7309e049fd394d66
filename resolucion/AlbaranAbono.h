#pragma once

#include "data/Importe.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace rma {

class CacheSentencias;
struct ContextoTrabajo;
class Transaccion;

// What the user reads when a credit note cannot be made.
namespace TextosAlbaranAbono {
inline const QString NoDisponible =
    QStringLiteral("Esta operación todavía no está disponible en esta versión del módulo.");
// %1: the tax id of the RMA.
inline const QString SinCliente =
    QStringLiteral("No existe ningún cliente con el NIF \"%1\" y no se ha dado de alta "
                   "ninguno.\nNo se ha generado el Albarán de Abono ni se ha guardado la "
                   "solución.");
inline const QString ClienteRechazado =
    QStringLiteral("La base de datos ha rechazado el Albarán de Abono porque su cliente no "
                   "existe en el fichero de clientes.\nNo se ha guardado la solución.");
// %1: the company id.
inline const QString SinEmpresa =
    QStringLiteral("La empresa %1 no pertenece al grupo de empresas de trabajo.\nNo se ha "
                   "generado el Albarán de Abono.");
inline const QString SinSerie =
    QStringLiteral("Debe seleccionar una Serie para el Albarán de Abono.\nNo se ha generado el "
                   "Albarán de Abono ni se ha guardado la solución.");
inline const QString ErrorCabeceraRMA = QStringLiteral("Error en prGenerarCabeceraRMACliente");
inline const QString ErrorLineaRMA = QStringLiteral("Error en prGenerarLineaRMACliente");
} // namespace TextosAlbaranAbono

// The internal customer RMA made out to the company itself (its own customer), into which a
// credited unit goes: one header (PRINSERTARCABECERARMACLIENTE) and one line
// (PRGENERARLINEARMACLIENTE).
struct DatosRMAInterno
{
    int clienteEmpresa = 0; // the customer that stands for the company (EmpresaCliente)
    int serie = 1;          // customer RMA series (SerieRMACliente)
    int diasValidez = 15;   // the RMA's limit date is today plus these days
    int almacenEntrada = 0;
    int almacenSalida = 0;
    int articulo = 0;
    Importe cantidad = Importe::entero(1);
    int serieFactura = 0; // the returned unit's sale: invoice series, serial id, invoice
    int numeroSerie = 0;
    int numeroFactura = 0;
    QDate fechaGarantiaVenta; // warranty and manufacturer flags: today is before this date
    QString detalleAveria;
    int averia = 0;
    int localizacion = 0;
};

// What is left once the internal RMA exists.
struct RMAInterno
{
    int idCabecera = 0;
    int numero = 0;
    QString codigo; // RMAASIGNADO
};

// Everything the credit delivery note of one solved customer RMA line needs.
struct DatosAbono
{
    // --- The customer RMA's header.
    QString nif;        // the note's customer is the first one (by code) with this tax id
    QString referencia; // REFERENCIA, " - ", RMAASIGNADO: the note's reference (first 25)

    // --- The RMA line.
    int articuloEntrada = 0; // ARTICULOENTRADA; 0 = none: the note gets no line
    QString nombreArticulo;  // ARTENOMBRE
    Importe cantidad;        // CANTIDADENTRADA1: the note line carries it negative
    int almacenEntrada = 0;  // ALMACENENTRADA
    int numeroSerie = 0;     // NUMSERIEENTRADA; > 0: textoNumeroSerie goes with the note line
    QString textoNumeroSerie;

    // --- The credit, as the solution screen worked it out.
    Importe precio;        // unit price
    Importe porcentajeIva; // 0: the note applies no VAT
    Importe porcentajeRecargo;
    Importe importeIva; // VAT and surcharge amounts of the line (positive)
    Importe importeRecargo;
    Importe precioCosto; // cost of the credited quantity
    int idTablaIva = 0;

    // --- Destination.
    int serieDocumento = 0;               // credit series (IdSerieDocumentoAbono)
    int empresaDestino = 0;               // 0 = the first company of the working group
    bool solicitarEmpresaDestino = false; // preference EmpresaDestino: ask before the header

    // With a value, the internal RMA is made in the same unit as the note.
    std::optional<DatosRMAInterno> rmaInterno;
};

// The company and series a credit note goes to, as the company/branch chooser shows them.
struct DestinoAbono
{
    int empresa = 0;
    int serieDocumento = 0;
};

// Writes the credit delivery note ("Albarán de Abono") of a solved customer RMA line through
// the suite's procedures: header, line, totals, the serial number of the line and, when asked,
// the internal RMA. All of it runs in one unit of work nested in the caller's: it is saved
// together with the rest of the solution or not at all, and nothing here commits on its own.
class AlbaranAbono
{
public:
    AlbaranAbono(Transaccion &transaccion, const ContextoTrabajo &contexto);

    // The windows of the note; without one the user is told the step is not available.
    //  - company/branch chooser: the destination proposed, the one chosen (nullopt: closed,
    //    the proposal stands);
    using EleccionDestino =
        std::function<std::optional<DestinoAbono>(const DestinoAbono &propuesto)>;
    //  - quick customer creation for the destination company and the RMA's tax id: the new
    //    customer's id, 0 when closed without creating one.
    using AltaCliente = std::function<int(int empresaDestino, const QString &nif)>;
    // The program's windows, installed at start-up; every note starts with them and a caller
    // may replace them for its own note.
    static inline EleccionDestino cambioEmpresaDelegacionInstalado;
    static inline AltaCliente altaRapidaClienteInstalada;
    EleccionDestino cambioEmpresaDelegacion = cambioEmpresaDelegacionInstalado;
    AltaCliente altaRapidaCliente = altaRapidaClienteInstalada;

    // The windows and checks of a note, before any of it is written: its destination (the
    // chooser when asked, or when there is no series yet) and its customer by tax id (the quick
    // creation when there is none). A caller calls it before opening its unit of work, so that
    // no window waits on the user while rows are held; Generar does it itself otherwise.
    // Throws OperacionAbortada, the user told why, when the note cannot be made.
    void Preparar(const DatosAbono &datos);

    // Makes the note and returns its IDALBARANESVENTA. Throws (and leaves nothing written)
    // when any step fails, when the database refuses the header, or when there is no customer
    // to make it out to (the user has been told; OperacionAbortada).
    int Generar(const DatosAbono &datos);

    // The internal RMA alone (Generar makes it when DatosAbono::rmaInterno has a value).
    RMAInterno CrearRMAInterno(const DatosRMAInterno &datos);

    // One more line on a note Generar made (a run that credits many lines into one note), and
    // its totals recalculated; one unit of work nested in the caller's.
    void AnadirLinea(int idAlbaran, const DatosAbono &datos);
    // One more line on an internal RMA CrearRMAInterno made.
    void AnadirLineaRMAInterno(const RMAInterno &rma, const DatosRMAInterno &datos);

    // A run that writes many notes' lines or internal RMA lines (the global solution) passes a
    // statement cache on the same transaction, kept for the run: the suite procedures are then
    // prepared once instead of at every call. nullptr: prepared at every call.
    void usarSentencias(CacheSentencias *cache) { m_cache = cache; }

    // The destination (company and series) the last note went to: the chooser's series stays
    // for the rest of the working context.
    int empresaDestino() const { return m_destino.empresa; }
    DestinoAbono destino() const { return m_destino; }
    // The internal RMA the last Generar made (empty when it was not asked for).
    std::optional<RMAInterno> rmaInterno() const { return m_rmaInterno; }

private:
    DestinoAbono elegirDestino(const DatosAbono &datos);
    int buscarCliente(const QString &nif);
    std::optional<int> m_cliente; // from Preparar, for the next Generar
    int insertarCabecera(const DatosAbono &datos, int cliente);
    void insertarLinea(const DatosAbono &datos, int idAlbaran);
    void calcular(int idAlbaran);
    void insertarNumeroSerie(const QString &texto, int idLinea);

    Transaccion &m_transaccion;
    const ContextoTrabajo &m_contexto;
    DestinoAbono m_destino;
    std::optional<RMAInterno> m_rmaInterno;
    CacheSentencias *m_cache = nullptr;
};

} // namespace rma
