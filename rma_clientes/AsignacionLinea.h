#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace rma {

struct ContextoTrabajo;
class TDatosRMAClientes;

// The rules of the line dialog ("Añadir Línea"), without the screen: the dialog keeps its
// controls and calls these routines; the current line is the one of IBDSETLineasRMAClientes
// of the customer RMA data module and the header the one of IBDSETCabeceraRMAClientes.
// Every question and warning goes through the message routines.
class AsignacionLinea
{
public:
    AsignacionLinea(TDatosRMAClientes &datos, ContextoTrabajo &contexto);

    // What the dialog and the maintenance screen share while the dialog is open.
    struct Estado
    {
        bool articuloAceptado = false; // an article was chosen and confirmed
        bool serieEnUso = false;       // the chosen article keeps serial numbers
        bool serieRechazada = false;   // the typed serial failed its validation
        QString cantidad;              // the "Cantidad" field as typed
        bool vinculando = false;       // the line is being moved to a linked RMA
        int idArticulo = 0;            // the chosen article
        int idNumeroSerie = 0;         // the chosen serial
        int siguienteLinea = 0;        // LINEA of the line being added
        bool anadiendo = false;        // the maintenance screen opened the dialog to add a line
        int ultimaLineaGrabada = 0;    // IDLINRMA of the last saved line
    };
    Estado estado;

    // ------------------------------------------------------------------ pure rules

    // Warranty end: from the month after the date's month, n times the days of the current
    // (year, month) are added and the result's month becomes the current one. The time of
    // day is kept. 15/01/2024 + 1 gives 13/02/2024; 0 months give the date itself.
    static QDateTime SumarMeses(const QDateTime &fecha, int meses);

    // Results of the serial validation.
    enum ResultadoSerie {
        SerieValida = 0,
        SerieCodigoNoValido = 1,
        SerieOtroArticulo = 2,
        SerieSinFechaFabricacion = 3,
        SerieTamanoNoValido = 4,
        SerieFueraGarantia = 33,
    };
    // The manufacturer's format: the length, the article code inside the text and the
    // manufacturing date (day, month, two-digit year) plus the article's months of warranty.
    // `finGarantia` receives the warranty end when the date could be read.
    static int ValidarNumeroSerie(const QString &serie, const QString &codigoArticulo,
                                  int mesesGarantia, const QDateTime &ahora,
                                  QDateTime *finGarantia = nullptr);
    // The same for an article of the database (its CODIGO and MESESGARANTIAVENTA).
    int ValidarNumeroSerie(const QString &serie, int idArticulo, QDateTime *finGarantia = nullptr);
    // The warning shown for a result above 0 (empty for 0).
    static QString MensajeValidacion(int resultado);

    // ------------------------------------------------------------------ opening

    // LINEA for a new line of that header: 1 when every RMA holds one article, otherwise the
    // last line plus one.
    int SiguienteLinea(int idCabecera);

    // What the modifying mode shows in the article and serial fields.
    struct DatosApertura
    {
        QString codigoArticulo;
        QString nombreArticulo;
        QString numeroSerie;
        bool fabricanteHabilitado = false;      // the warranty radio group
        bool mostrarFechaVenta = false;         // ControlGarantiaSegunFechaSN
        std::optional<QDateTime> garantiaVenta; // from the final-sale date, when computed
    };
    // Opens the dialog on the current header: adding inserts a line, otherwise the current
    // line is put in edit.
    DatosApertura Abrir(bool anadiendo);

    // Warranty by final-sale date: the end date, after setting GARANTIA of the line; nothing
    // when it does not apply or could not be computed (the field is then emptied and hidden).
    std::optional<QDateTime> GarantiaPorFechaVenta();

    // ------------------------------------------------------------------ article

    struct Articulo
    {
        int id = 0;
        QString codigo;
        QString nombre;
        bool numerosSerie = false;
    };
    // By exact code or exact name within the company group.
    std::optional<Articulo> BuscarArticuloPorCodigo(const QString &codigo);
    std::optional<Articulo> BuscarArticuloPorNombre(const QString &nombre);
    std::optional<Articulo> LeerArticulo(int idArticulo);
    // A look-up row confirmed (or a typed code or name found): the line takes the article;
    // NOMBREARTICULO takes the typed name or, when empty, the article's.
    void ElegirArticulo(const Articulo &articulo, const QString &nombreTecleado);

    // ------------------------------------------------------------------ fault and warranty

    // A fault confirmed in its look-up: AVERIA and AVECODIGO of the line (in edit only); the
    // name is shown as AVENOMBRE.
    void ElegirAveria(int idAveria, const QString &codigo, const QString &nombre = {});
    // "En Garantía" clicked: GARANTIA of the line (in edit only). True when the warranty kind
    // can be chosen, that is with the warranty on.
    bool MarcarGarantia(bool marcada);

    // ------------------------------------------------------------------ serial

    // The conditions of the serial look-up list: the chosen article's serials and, by the
    // preference NumDisponibles, only the sold (0) or only the available (1) ones.
    QStringList CondicionesListaSeries() const;

    // A row of the serial look-up (only the values the confirmation uses).
    struct FilaSerie
    {
        int idArticulo = 0;
        QString codigoArticulo;
        QString nombreArticulo;
    };
    struct ConfirmacionSerie
    {
        bool realizada = false;   // the steps ran (the line was in edit, text not blank)
        bool sinArticulo = false; // "Debe de Seleccionar un Artículo": empty the serial
        int resultado = 0;        // the validation (0 with serial control off)
        bool rechazada = false;
        QString codigoArticulo; // to fill the empty code and name fields
        QString nombreArticulo;
        bool vaciarGarantiaCompra = false;
        std::optional<QDateTime> garantiaCompra;
        std::optional<QDateTime> garantiaVenta;
        bool fabricanteHabilitado = false; // follows GARANTIA
        bool extraviado = false;
        bool buscarVinculados = false; // a look-up row was chosen: offer the linked RMAs
    };
    // Steps 1 to 7 of the confirmation of a serial, chosen from the look-up (`fila`) or typed
    // (`desdeLista` false). `codigoCampo`/`nombreCampo` are the article fields as shown.
    ConfirmacionSerie ConfirmarNumeroSerie(const QString &textoSerie, bool desdeLista,
                                           const std::optional<FilaSerie> &fila = {},
                                           const QString &codigoCampo = {},
                                           const QString &nombreCampo = {});

    // ------------------------------------------------------------------ linked RMAs

    struct RMAVinculado
    {
        QString rmaAsignado;
        QString cliente;
        QDateTime fechaRMA;
        QString detalleAveria;
        QDateTime fechaSolucion;
        QString detalleReparacion;
        int idCabRMA = 0;
    };
    // The earlier lines of the company's customer RMAs that hold this article and serial as
    // returned or new unit, newest reception first.
    QVector<RMAVinculado> RMAsVinculados(int idArticulo, int idNumeroSerie);
    // The user chose one: the current line is dropped and a line for the chosen article and
    // serial is appended to that RMA (the dialog then accepts it). False, with its warning,
    // when the RMA is not in the browse list.
    bool VincularARMA(const RMAVinculado &rma);

    // ------------------------------------------------------------------ accept and save

    // The question of Accept for an article with serials and no valid serial: true to go on.
    bool ContinuarSinNumeroSerie(const QString &textoSerie);

    struct DatosGrabacion
    {
        QString codigoArticulo;
        QString numeroSerie;
        int fabricante = 0; // "Garantía Propia" 1, "Garantía Fabricante" 0
        bool recepcionAutomatica = false;
    };
    // Saves the line (steps 1 to 6) as one unit of work: the serial, the line and, for an
    // automatic reception, the stock entry are all written or none is. Then offers the supplier
    // RMA. The assignment notice is queued to follow the commit. False when nothing was to be
    // saved; a failure throws after putting the line back in edit with its values.
    bool Grabar(const DatosGrabacion &datos);

    // "&Cancelar": the line loses what was typed.
    void Cancelar();

private:
    struct SerieLeida
    {
        int id = 0;
        int cliente = 0;
        int proveedor = 0;
        QDateTime garantiaCompra;
        QDateTime garantiaVenta;
    };
    std::optional<SerieLeida> leerSerie(const QString &texto, int idArticulo);
    void fijarGarantia(int garantia);
    bool lineaEnEdicion() const;
    void ponerLineaEnEdicion();
    void colaAvisoAsignacion(int idLinea);
    void generarRMAProveedor(const SerieLeida *serie, bool recepcionAutomatica);

    TDatosRMAClientes &m_datos;
    ContextoTrabajo &m_contexto;
};

} // namespace rma
