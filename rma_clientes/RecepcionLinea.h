#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace rma {

struct ContextoTrabajo;
class TDatosRMAClientes;

// The texts of the reception screens, as the user reads them.
namespace TextosRecepcion {
inline const QString Aviso = QStringLiteral("Aviso");
inline const QString SinAlmacenCabecera =
    QStringLiteral("Antes de Continuar deberá Seleccionar el Almacén de Cabecera.");
inline const QString SinArticulo = QStringLiteral("Debe de Seleccionar un Artículo");
inline const QString LocalizacionNoExiste =
    QStringLiteral("La Avería introducida no existe, vuelva a intentarlo");
inline const QString SinEntradaAlmacen = QStringLiteral(
    "Atención: El Artículo NO se Recepcionará en el Almacén (No Genera Movimiento de Entrada)");
inline const QString SinFechaRecepcion =
    QStringLiteral("Para Confirmar debe de introducir la fecha de Recepción");
inline const QString ConfirmarCambios = QStringLiteral("¿Confirmar los Cambios?");
inline const QString ErrorConfirmacionLinea =
    QStringLiteral("Error en Confirmación de Línea RMA Cliente ");
inline const QString GenerarRMAProveedor =
    QStringLiteral("¿Desea Generar RMA de Envío al Proveedor?");
} // namespace TextosRecepcion

// The rules of "Recepción del Artículo" (one line), without the screen: the dialog keeps its
// controls and calls these routines on the current header and line of the customer RMA data
// module (IBDSETCabeceraRMAClientes, IBDSETLineasRMAClientes). Every question and warning goes
// through the message routines.
class RecepcionLinea
{
public:
    RecepcionLinea(TDatosRMAClientes &datos, ContextoTrabajo &contexto);

    // What the dialog remembers while it is open.
    struct Estado
    {
        int idLinea = 0;
        QString seriePrevia;    // the serial text the line had on opening
        int idAlmacen = 0;      // the chosen reception warehouse
        QString email1, email2; // of the technician chosen in this dialog
        QString telefono1, telefono2;
        int clienteCompra = 0;            // customer of the sale of a serial chosen from the list
        bool recepcionarEnAlmacen = true; // "  Recepcionar en Almacén"
    };
    Estado estado;

    // ------------------------------------------------------------------ opening

    struct DatosApertura
    {
        bool abierta = false; // false: the dialog closes (no header warehouse)
        QString nombreArticulo;
        QString codigoAlmacen;
        QString nombreAlmacen;
        bool cantidadHabilitada = true;
        bool tecnicoEditable = false;
        bool fechaRecepcionEditable = false;
        bool serieMayusculas = false;
    };
    // Showing and activation: without a header warehouse the user is told and nothing changes;
    // otherwise the line is put in edit with the header's warehouse, its quantity and, when it
    // had none, today's reception date.
    DatosApertura Abrir();

    // ------------------------------------------------------------------ serial

    // A row of the serial look-up.
    struct FilaSerie
    {
        int idSerie = 0;
        int idArticulo = 0;
        int lineaAlbaranVenta = 0;
    };
    // A serial chosen from the list: the line takes it and its article; its sale (when the
    // serial has a sales delivery-note line) gives the header the invoice and remembers the
    // buying customer. The quantity becomes 1.
    void ElegirNumeroSerie(const FilaSerie &fila);

    struct ResultadoSerie
    {
        bool encontrada = false;
        bool creada = false;
        bool rechazada = false;   // the manufacturer's format refused it: the step stops
        bool sinArticulo = false; // "Debe de Seleccionar un Artículo": empty the field
        int resultado = 0;        // the format check (0 with serial control off)
        bool cantidadHabilitada = true;
    };
    // A serial typed on leaving the field.
    ResultadoSerie ConfirmarNumeroSerie(const QString &texto);
    // The conditions of the serial look-up: the line's article and, when the preference
    // NumDisponibles is 0 or 1, that availability.
    QStringList CondicionesListaSeries() const;

    // ------------------------------------------------------------------ other fields

    // A typed location name, exact, among the company group's ("L"): false, with its
    // warning, when there is none.
    bool ElegirLocalizacionPorNombre(const QString &nombre);
    void ElegirLocalizacion(int idLocalizacion);
    // Entering the technician field: the permission with its message.
    bool PermitirTecnico();
    struct Tecnico
    {
        int id = 0;
        QString codigo, nombre, email1, email2, telefono1, telefono2;
    };
    std::optional<Tecnico> LeerTecnico(int idTecnico);
    void ElegirTecnico(const Tecnico &tecnico);
    void ElegirAlmacen(int idAlmacen);
    // The user changed the warranty kind: "Garantía Propia" 1, "Garantía Fabricante" 0.
    void ElegirTipoGarantia(int fabricante);
    // The check box; unticking it warns.
    void MarcarRecepcionEnAlmacen(bool marcada);
    // A new reception date: the inventory-closing check. False: the dialog cancels and exits.
    bool CambiarFechaRecepcion(const QDateTime &fecha);

    // ------------------------------------------------------------------ buttons and save

    // "&Aceptar": true when the dialog may close (the reception date is filled).
    bool Aceptar();
    // "&Cancelar": the reception data are emptied.
    void Cancelar();
    // The dialog closes: asks to confirm a line in edit and saves; a line left expected loses
    // its reception date, its edit and its accessories. True when the line was received.
    bool Cerrar(const QString &textoSerie);

    // Saves the reception. The serial link, the line and the stock entry are one unit of work;
    // the notices follow its commit and the supplier RMA is offered after it. False when the
    // line could not be posted (reported) or nothing was to be saved; a failing stock entry
    // throws with the line back in edit and still expected.
    bool Grabar(const QString &textoSerie);

    // Whether the header's customer is the company itself (preference EmpresaCliente).
    static bool esClientePropio(int cliente, int ocasional, int empresaCliente);

private:
    struct SerieLeida
    {
        int id = 0;
        int proveedor = 0;
    };
    std::optional<SerieLeida> leerSerie(const QString &texto, int idArticulo);
    void ponerLineaEnEdicion();
    void colaAvisos();
    void generarRMAProveedor(const SerieLeida &serie);

    TDatosRMAClientes &m_datos;
    ContextoTrabajo &m_contexto;
};

} // namespace rma
