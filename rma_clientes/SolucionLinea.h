#pragma once

#include "data/Numerico.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantHash>

#include <optional>

namespace rma {

class AlbaranAbono;
class CacheSentencias;
class Transaccion;
struct ContextoTrabajo;
struct DatosAbono;
struct Preferencias;
class TDatosRMAClientes;

// The texts of the solution screen, as the user reads them.
namespace TextosSolucion {
inline const QString Aviso = QStringLiteral("Aviso");
inline const QString Banner = QStringLiteral("Solución Incidencias (RMA Clientes)");
inline const QString PanelRecepcion = QStringLiteral("Recepción Artículo");
inline const QString StockDisponible =
    QStringLiteral("El Stock disponible del Artículo seleccionado es...:   ");
inline const QString TextoAbonado =
    QStringLiteral("ABONADO\r\nLa Gestión del Abono correspondiente a esta devolución será "
                   "tramitada por el Departamento designado para éste fín");
inline const QString SinArreglo = QStringLiteral("SIN ARREGLO");
inline const QString SinAveria = QStringLiteral("SIN AVERÍA");
inline const QString VerificarCambios =
    QStringLiteral("Para poder recepcionar un Artículo debe de verificar los cambios");
inline const QString NoEnEdicion = QStringLiteral("No se encuentra en modo Edición");
inline const QString ArticuloNoExiste =
    QStringLiteral("El Artículo introducido no existe, vuelva a intentarlo");
inline const QString CrearSerie =
    QStringLiteral("\t\nEl Número de Serie introducido no existe,\t\n ¿ Desea crearlo ?");
inline const QString NotasCreacionSerie =
    QStringLiteral("Creación de Nº Serie por Devolución de Clientes");
inline const QString CantidadCero = QStringLiteral("Debe indicar una Cantidad superior a Cero...");
inline const QString SinStockCambio =
    QStringLiteral("No existe Stock suficiente para realizar el Cambio de este Artículo, ¿ Desea "
                   "cambiar por otro Arículo con Stock ?");
inline const QString SerieNoExiste =
    QStringLiteral("El Número de Serie introducido no existe, vuelva a intentarlo");
inline const QString DesdeRMAProveedor =
    QStringLiteral("Debe de dar la solución desde el RMA de Proveedor corresponciente (opción RMA "
                   "Cliente)");
inline const QString GenerarAlbaranAbono = QStringLiteral("¿ Deseas Generar Albarán de Abono ?");
inline const QString ConfirmarDatosLinea = QStringLiteral("¿Confirma Datos de Línea?");
inline const QString DocumentoGenerado = QStringLiteral("¡¡¡Documento Generado!!!");
inline const QString TituloImporteAbono = QStringLiteral("IMPORTE ABONO");
} // namespace TextosSolucion

// The solution codes written to TIPOSOLUCION.
namespace TiposSolucion {
inline const QString Reposicion = QStringLiteral("O");
inline const QString Cambio = QStringLiteral("X");
inline const QString Reparado = QStringLiteral("R");
inline const QString Abonado = QStringLiteral("A");
inline const QString SinArreglo = QStringLiteral("S");
inline const QString SinAveria = QStringLiteral("N");
} // namespace TiposSolucion

// The rules of "Devolución Artículo" (the solution of one received customer RMA line), without
// the screen: the screen keeps its controls and calls these routines on the current header and
// line of the customer RMA data module (IBDSETCabeceraRMAClientes, IBDSETLineasRMAClientes).
// Every question and warning goes through the message routines.
//
// Accepting a solution is one unit of work: the line, its stock movements and serial changes,
// the repair counters, the damaged-goods move, the internal RMA and the credit note are all
// written or none is. Notices and the document-generated message follow the commit.
class SolucionLinea
{
public:
    SolucionLinea(TDatosRMAClientes &datos, ContextoTrabajo &contexto);

    // Data of the credit note computed from the sale (or typed by the user).
    struct DatosAbono
    {
        Numerico precioAbono{0, 2}; // unit price credited
        Numerico precioCosto{0, 2}; // returned quantity x average cost
        int idTablaIva = 0;
        Numerico porcentajeIva{0, 2};
        Numerico porcentajeRecargo{0, 2};
        Numerico importeIva{0, 2};
        Numerico importeRecargo{0, 2};
        QString referenciaAlbaran; // header REFERENCIA + " - " + RMAASIGNADO
        bool ventaEncontrada = false;
    };

    // What the screen remembers while it is open.
    struct Estado
    {
        QString tipoSolucion; // empty until a solution is chosen
        int idLinea = 0;      // 0 when opened from the supplier RMA
        int idAlmacenEntrada = 0;
        int idAlmacenSalida = 0;
        int cantidad = 0;
        bool numeroSerieSN = false;     // the replacement article keeps serials
        bool stockControladoSN = false; // the replacement's stock was read and is > 0
        bool proveedor = false;         // opened from the supplier RMA
        int articuloEnvio = 0;          // the main window's ArticuloEnvio / ArticuloDevolucion
        DatosAbono abono;
    };
    Estado estado;

    // ------------------------------------------------------------------ pure rules

    // The line situation (ESTADOARTICULO) and panel text of a solution code; empty when the
    // code is unknown.
    static QString estadoArticulo(const QString &tipo);
    static QString textoPanel(const QString &tipo);
    // An amount to 2 decimals, halves away from zero.
    static Numerico redondearImporte(const Numerico &importe);
    // A double of the database as the decimal it was written as (12.345 stays 12.345).
    static Numerico numericoDesdeDouble(double valor);
    // quantity x price, exact.
    static Numerico multiplicar(const Numerico &a, const Numerico &b);
    // The credit note's unit price when the sale gave none: the amount over the returned
    // quantity when that is > 0, the amount itself otherwise (rounded to 2 decimals); then the
    // VAT and surcharge of that price.
    // What a credit note's windows need: the customer's tax id, the credit series chosen in
    // this session (the company/branch chooser keeps it) or else the preferences', and whether
    // the user chooses the destination.
    static rma::DatosAbono destinoAbono(const QString &nif, const Preferencias &preferencias);
    static DatosAbono completarAbono(DatosAbono abono, const Numerico &importeAbono,
                                     double cantidadEntrada);

    // The credit of a returned quantity at the price it was sold at: the sale of the returned
    // unit, else the customer's (by id or tax id) latest sale of the article; without a sale
    // the article's VAT and no price. `importe` is quantity x price to 2 decimals.
    struct ConsultaAbono
    {
        QVariant numeroSerie; // NUMSERIEENTRADA
        QVariant articulo;    // ARTICULOENTRADA
        QVariant cliente, nif;
        QVariant cantidad; // CANTIDADENTRADA1
        QString referenciaCabecera, rmaAsignado;
    };
    struct PrecioAbono
    {
        DatosAbono abono;
        Numerico importe{0, 2};
    };
    static PrecioAbono buscarPrecioAbono(Transaccion &t, const ConsultaAbono &consulta,
                                         CacheSentencias *sentencias = nullptr);
    // The credit's figures into what the note is written from.
    static void aplicarAbono(rma::DatosAbono &destino, const DatosAbono &abono);

    // "Indicar Importe  Abono": the keys the amount edit accepts, and its text as an amount.
    static bool teclaImporteValida(QChar tecla);
    static std::optional<Numerico> importeDesdeTexto(const QString &texto);
    // The amount field's text after it loses the focus ("#,##": thousands, no decimals).
    static QString formatearImporteAbono(const Numerico &importe);

    // The document-generated dialog: "Serie: " + series code and "Nº " + number.
    struct TextoDocumento
    {
        QString serie;
        QString numero;
    };
    static TextoDocumento textoDocumentoGenerado(const QString &codigoSerie, qint64 numero);
    // The same, reading the code of the customer (proveedor false) or supplier RMA series.
    TextoDocumento textoDocumentoGenerado(bool proveedor, qint64 numero);

    // ------------------------------------------------------------------ opening

    struct DatosApertura
    {
        QString nombreArticulo; // returned article
        QString numeroSerie;    // returned unit
        QString codigoAlmacenSalida;
        QString nombreAlmacenSalida;
        bool serieMayusculas = false;
    };
    // Creation and activation: the line in edit, both warehouses from ALMACENENTRADA.
    DatosApertura Abrir();
    // Opened from the supplier RMA ("RMA Cliente"): the supplier screen already put the line in
    // edit with its values; the solution is preset and its stock counts as checked.
    DatosApertura AbrirDesdeProveedor(const QString &tipoSolucion);

    // ------------------------------------------------------------------ solution buttons

    // What the screen shows after a solution button.
    struct Controles
    {
        bool realizada = false; // false: the button did nothing
        QString panel;
        bool almacenSalidaEditable = false;
        bool articuloEditable = false;
        bool serieHabilitada = false;
        bool cantidadHabilitada = false;
        QString cantidadTexto;
        bool soloNotas = false; // everything but the notes hidden
        bool mostrarImporteAbono = false;
        bool mostrarAlmacenAveriado = false;
        bool focoSerie = false;
        bool focoArticulo = false;
        bool focoNotas = false;
    };
    Controles ElegirSolucion(const QString &tipo);

    // The stock check of a replacement in the exit warehouse.
    struct ResultadoStock
    {
        double stock = 0;
        bool cantidadHabilitada = false;
        QString cantidadTexto;
    };
    ResultadoStock ComprobarStock(int idArticulo);

    // ------------------------------------------------------------------ fields

    struct Articulo
    {
        int id = 0;
        QString codigo;
        QString nombre;
        bool numerosSerie = false;
    };
    std::optional<Articulo> BuscarArticulo(const QString &codigo);
    // An article confirmed in its look-up. False outside edit (with its warning).
    bool ElegirArticulo(const Articulo &articulo);
    // A typed code that matched nothing.
    void ArticuloInexistente();

    // The serial look-up: the extra conditions and their bound values.
    struct CondicionesSerie
    {
        QStringList condiciones;
        QVariantHash parametros;
    };
    CondicionesSerie CondicionesListaSeries();

    struct FilaSerie
    {
        int idSerie = 0;
        int idArticulo = 0;
        QString codigoArticulo;
        QString nombreArticulo;
    };
    void ElegirNumeroSerie(const FilaSerie &fila);

    struct ResultadoSerie
    {
        bool encontrada = false;
        bool creada = false;
        bool rechazada = false; // not created, or the format check refused it
        int resultado = 0;
        QString textoSerie;
    };
    // A serial typed on leaving the field (only with the line in edit).
    ResultadoSerie ConfirmarNumeroSerie(const QString &texto);

    void ElegirAlmacenSalida(int idAlmacen);
    void ElegirAlmacenAveriado(int idAlmacen);
    void ElegirAgencia(int idAgencia);
    // Enter in "Coste Reparación": TOTALCOSTE, and what the total field shows.
    QString CalcularTotalCoste();

    // ------------------------------------------------------------------ buttons

    // "&Cancelar": the choice is undone, the line stays in edit.
    void Cancelar();

    struct DatosAceptar
    {
        QString textoArticulo; // the article field
        QString textoSerie;    // the serial field
        QString textoCantidad; // the quantity field
    };
    // "&Aceptar". True when the screen closes.
    bool Aceptar(const DatosAceptar &datos);

    // The screen closes without Aceptar (also "&Salir").
    void Cerrar(const QString &textoCantidad);

private:
    bool lineaEnEdicion() const;
    void ponerLineaEnEdicion();
    void fechaYTipo(const QString &tipo);
    void almacenDevolucionPorDefecto();
    void almacenSalidaReposicion();
    bool almacenAveriadoPorDefecto();
    void buscarPrecioAbono();
    double stockDe(int idArticulo, int idAlmacen);
    bool clientePropio() const;
    int cantidadDe(const QString &texto) const;
    void marcarSolucionado(const QString &textoCantidad);
    void rutinaStock(int idLinea, int cantidadReparacion);
    void traspasoReparacion(int idLinea, int cantidadReparacion);
    void crearAlbaranAbono(AlbaranAbono &albaran, const DatosAbono &abono, int idLinea);
    void recargar(int idCabecera, int idLinea);

    TDatosRMAClientes &m_datos;
    ContextoTrabajo &m_contexto;
    bool m_unidadEnAveriados = false; // this solution's internal RMA took the unit there
};

} // namespace rma
