#pragma once

#include "data/CacheSentencias.h"
#include "data/TbvIBDataSet.h"
#include "data/TbvIBQuery.h"
#include "data/TbvIBStoredProc.h"
#include "data/TbvRxMemoryData.h"
#include "data/Transaccion.h"

#include <QDateTime>
#include <QObject>

#include <functional>

namespace rma {

struct ContextoTrabajo;
struct Preferencias;
class TDatosRMAProveedores;

// What a dispatch notice says (e-mail and SMS to the customer when the goods leave).
struct AvisoEnvio
{
    QString tipo; // "S": solution / dispatch
    QString destino; // e-mail address or mobile number
    QString codigoRMA;
    QString agencia;
    QString articulo;
};

// A document an automatic operation created, for the document-generated dialog.
struct DocumentoGenerado
{
    int idCabecera = 0;
    qint64 numero = 0;
    bool proveedor = false; // a supplier RMA (labels cannot be printed from the dialog)
};

// The customer RMA data module: the datasets of the current customer RMA (one header and its
// lines) and the rules that run in their events: defaults, numbering and the RMA code,
// permission checks, the change history, renumbering of lines, the header's open/closed state,
// the web flag, weights and the dispatch notice. Every dataset works on the shared transaction
// of the supplier module's connection. Each post and delete of a header or a line, with all
// that its events do, is one unit of work.
class TDatosRMAClientes : public QObject
{
    Q_OBJECT

public:
    TDatosRMAClientes(TDatosRMAProveedores &proveedores, ContextoTrabajo &contexto,
                      QObject *parent = nullptr);
    ~TDatosRMAClientes() override;

    Transaccion &transaccion() const { return m_transaccion; }

    // The preferences in force (start-up gives the ones it read; until then the defaults).
    void usarPreferencias(Preferencias &preferencias) { m_preferencias = &preferencias; }
    Preferencias &preferencias() const { return *m_preferencias; }

    // --- datasets
    TbvIBDataSet IBDSETCabeceraRMAClientes;
    TbvIBDataSet IBDSETLineasRMAClientes;
    TbvIBStoredProc IBSobtenerNumeroRmaCliente;
    TbvIBStoredProc sInsertarRMACliente;
    TbvIBStoredProc sInsertarRMAProveedor;
    TbvIBStoredProc sprInsertarLineaRMAClientes;
    TbvIBQuery IBQEstado;
    TbvIBQuery qPesoArticulo;
    TbvIBQuery TotalAFacturar;
    TbvIBQuery IBQClientes;
    TbvIBQuery QDatosdeCompras;
    TbvIBQuery qHistorialSerie;
    TbvIBQuery qLineasRMACliente;
    TbvIBQuery IBQConfirmarCliente;
    TbvIBQuery IBQAgenciasTransportes;
    TbvIBQuery IBQSeriesDocumentos;
    TbvIBQuery IBQArticulos;
    TbvIBQuery IBQSeriesNuevas;
    TbvIBQuery IBQNumeroFactura;
    TbvIBQuery IBQFacturas;
    TbvIBQuery IBQAlbaranSerie;
    TbvIBQuery IBQSeries;
    TbvIBQuery IBQLineaFactura;
    TbvIBQuery IBQLineaFacturaCompra;
    TbvIBQuery IBQAlbaranesCompra;
    TbvIBDataSet IBDSETArticulosAlmacen;
    TbvIBQuery qResultadoConsulta1;
    TbvRxMemoryData RxCabeceraClientes;
    TbvIBDataSet tAccesorios;
    TbvIBQuery qAccesorios;
    TbvRxMemoryData RxArticulos;
    TbvIBDataSet tLinRMAAccesorios;
    TbvIBDataSet IBDSETAverias;
    TbvIBQuery IBQAverias;
    TbvIBQuery IBQLocalizaciones;
    TbvIBDataSet tArticulosExtraviados;
    TbvIBQuery qArticulosExtraviados;
    TbvIBQuery qUltimoCodigo;

    // --- operations
    // Asks the series' next number for the dataset's Serie (actualizar 1 reserves it, 0 only
    // proposes it) and writes it into Numero (0 when the series has none).
    void ObtenerNumeroRMACliente(ConjuntoDatos &ds, int actualizar);
    // Whether (company, series, number) is already used in `tabla` (one of the module's own
    // RMA header tables); false when series or number is 0.
    bool ComprobarNumero(int empresa, int serie, qint64 numero, const QString &tabla);
    // On leaving the series or number: refuses a used pair (restoring the remembered one) or
    // writes the RMA code.
    void GenerarRMA();
    bool PermitirCambiarCliente();
    // The code and name of a carrier; empty when there is no such carrier.
    QVector<QVariant> CodigoNombreAgencia(int idAgencia);
    // The default warehouse of customer ("C") or supplier RMAs, asked for when it is 0.
    int RevisarAlmacen(const QString &origen, const QString &tipo);
    void ControlDatosTransporte();
    void CargarRxCabeceraClientes();
    void CargarRxArticulos();
    // Internal RMA for an article of the company sent to repair.
    struct DatosRMAInterno
    {
        int almacenEntrada = 0;
        int almacenSalida = 0;
        int serieFactura = 0;
        int idNumeroSerie = 0;
        int numeroFactura = 0;
        QString textoReparacion;
        QDateTime fechaGarantiaVenta;
        int averia = 0;
        int localizacion = 0;
        int articulo = 0;
        double cantidad = 0;
    };
    struct ResultadoRMA
    {
        int idCabecera = 0;
        qint64 numero = 0;
    };
    ResultadoRMA InsercionRMACliente(const DatosRMAInterno &datos);
    // Sends the current line to a new supplier RMA.
    ResultadoRMA InsercionRMAProveedor();

    // Opens the header (and its lines) of an RMA.
    void abrirRMA(int idCabecera);

    // The user's save button is about to post the header: its after-post work then includes
    // the dispatch notice and the closing of solved lines. The mark is for the next post only:
    // that post takes it whether it succeeds or fails, and cancelling the edit drops it.
    void marcarGrabadoPorUsuario() { m_grabadoPorUsuario = true; }
    bool grabadoPorUsuario() const { return m_grabadoPorUsuario; }
    bool CargandoRxCabecera() const { return m_cargandoLista; }
    bool VistaRegistroMostrada = false;
    // "A" while the faults screen maintains IBDSETAverias, "L" for the locations screen.
    QString TipoAveriasLocalizaciones = QStringLiteral("A");

    // The header's weight (when conPeso) and open/closed state from its lines, written by the
    // module itself: no header edit permission is asked and a header in edit is not posted.
    void actualizarCabeceraDesdeLineas(int idCabecera, bool conPeso = true);

    // Makes a lines dataset of another module (the general module's) a customer RMA lines
    // dataset: its statements and the line rules.
    void instalarReglasLineas(TbvIBDataSet &lineas);

    // Texts of the priority of unsolved lines by days since reception.
    static QString textoPrioridad(qint64 dias, int diasValidez);

    // What later parts of the module plug in; an empty one does nothing.
    struct Enlaces
    {
        // The maintenance screen: whether it is the one shown, and what it is told.
        std::function<bool()> pantallaVisible;
        std::function<void()> numeroGenerado;
        std::function<void()> refrescarSerieNumero;
        std::function<QString()> tipoClientePantalla; // "MEDI" or "FINA"
        std::function<void(bool)> controlesCabecera;  // false while the lines re-save the header
        // Notifications; true when the notice went out.
        std::function<bool(const AvisoEnvio &)> enviarAvisoEmail;
        std::function<bool(const AvisoEnvio &)> enviarAvisoSMS;
        // Transport: the consignee of a new header's expedition, and the carriage work.
        std::function<void(TDatosRMAClientes &)> prepararExpedicion;
        std::function<void(TDatosRMAClientes &)> controlDatosTransporte;
        std::function<void(TDatosRMAClientes &)> transporteLinea;
        // The document-generated dialog after an automatic creation.
        std::function<void(const DocumentoGenerado &)> mostrarDocumentoGenerado;
        // The supplier current in the supplier module (0 when none).
        std::function<int()> proveedorActual;
    };
    Enlaces enlaces;

    static TDatosRMAClientes *instancia();

private:
    void configurarDatasets();
    void instalarReglasCabecera();
    void instalarReglasLineasModulo();
    void instalarReglasAccesorios();
    void instalarReglasAverias();

    // Rules shared by both line datasets.
    void lineaNuevoRegistro(ConjuntoDatos &ds, bool modulo);
    void lineaAntesDeCambiar(ConjuntoDatos &ds, int accion);
    void lineaDespuesDeEditar(ConjuntoDatos &ds);
    void lineaAntesDeGrabar(ConjuntoDatos &ds);

    void cabeceraDespuesDeGrabar();
    void lineaDespuesDeGrabar();
    void lineaDespuesDeBorrar();
    void envioAlCliente();
    // The dispatch notice of a line, sent after the commit of the save that dispatched it.
    struct AvisoPendiente
    {
        int idLinea = 0;
        bool porCorreo = false;
        bool porSMS = false;
        AvisoEnvio correo;
        AvisoEnvio sms;
    };
    void enviarAvisoEnvio(const AvisoPendiente &aviso);
    // The document-generated message, once the unit that created the document commits.
    void avisarDocumentoGenerado(const DocumentoGenerado &documento);
    bool avisoEnvioAnotado(int idLinea);
    bool hayLineasAbiertas(int idCabecera);
    bool permitido(const QString &tipo, const QString &columna);
    void cancelarCambioLista();
    int serieDeCabecera(int idCabecera);
    double pesoRMA(int idCabecera);
    void historial(int fase, int accion, ConjuntoDatos &ds);

    TDatosRMAProveedores &m_proveedores;
    ContextoTrabajo &m_contexto;
    Transaccion &m_transaccion;
    Preferencias *m_preferencias;
    CacheSentencias m_sentencias;

    // Remembered between the start of an edit and its post.
    int m_clienteAnterior = 0;
    QVariant m_serieAnterior;
    QVariant m_numeroAnterior;
    int m_recepcionAnterior = 0;
    int m_solucionadoAnterior = 0;
    QString m_situacionAnterior;
    int m_accionCabecera = 0;
    int m_accionLinea = 0;
    bool m_grabadoPorUsuario = false;
    bool m_grabacionDeUsuario = false; // the header post under way was the user's save
    int m_cabeceraCambiadaEnEdicion = 0; // header the lines updated while the user edited it
    bool m_enEnvioAlCliente = false;
    bool m_cargandoLista = false;
    bool m_cargandoAccesorios = false;
    // The deleted line, for whoever undoes its effects.
    struct LineaBorrada
    {
        QString tipoSolucion;
        QVariant serieEntrada, serieNueva, loteEntrada, loteNuevo;
        int fabricante = 0;
    } m_lineaBorrada;
    // The accessory catalogue proposes the article used last.
    QVariant m_articuloAccesorio;
    QString m_codigoArticuloAccesorio;
    QString m_nombreArticuloAccesorio;
    // The weight of the header on screen, computed once per change.
    int m_pesoId = -1;
    double m_peso = 0;
};

} // namespace rma
