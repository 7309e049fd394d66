#pragma once

#include "data/TbvIBQuery.h"
#include "mantenimiento/pantallas/TFormMantenimientoRMA.h"
#include "resolucion/BusquedasConfiguradas.h"
#include "rma_clientes/ReglasMantenimientoRMAClientes.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <utility>

class QCheckBox;
class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;

namespace rma {

class ClienteCabeceraRMA;
class TDatosRMAClientes;
class TbvBoton;
class TbvDBCheckBox;
class TbvDBComboBox;
class TbvDBDateTimePicker;
class TbvDBEdit;
class TbvDBEditLookup;
class TbvDBGrid;
class TbvDBLookupCombo;
class TbvRadioGroup;

// The windows the customer RMA screen opens for its line operations and buttons. Each comes
// with the part of the module that builds it; until then the button still runs its checks and
// then says the operation is not available yet. The line ones get the line's id; the screen
// reads the RMA again when they close.
struct DialogosRMAClientes
{
    // The line dialog adding a line; it answers the id of the line it saved (0: none).
    std::function<int(int idCabecera, int idLinea)> anadirLinea;
    // The same window on the current line: its received article, serial and fault.
    std::function<void(int idCabecera, int idLinea)> modificarLinea;
    std::function<void(int idLinea)> recepcion;
    std::function<void(int idLinea)> solucion;
    std::function<void(int idLinea)> cambioDirecto;
    std::function<void(int idCabecera)> solucionGlobal;
    std::function<void(int idCabecera)> cambioMasivo;
    std::function<void(int idCabecera)> historial;
    // The line's record view; soloLectura disables its central panel and accept button.
    std::function<void(int idLinea, bool soloLectura)> fichaLinea;
    std::function<void(int idNumeroSerie)> historicoSerie;
    // "Buscar RMA" for customer RMAs: the chosen header's id (0 = none found, -1 = cancelled).
    std::function<int(int serie, const QString &codigoSerie)> buscarRMA;
    std::function<void()> clientesOcasionales;
    std::function<void(int idCabecera)> editarDatosCliente;
    std::function<void(int idCabecera)> imprimirFormulario;
    std::function<void(int formulario)> imprimirFormularioDefecto;

    static DialogosRMAClientes &instalados();

    // Opens the window when it is installed; otherwise tells the user it is not available yet.
    template <typename Ventana, typename... Argumentos>
    static bool abrir(const Ventana &ventana, Argumentos &&...argumentos)
    {
        if (!ventana) {
            avisarNoDisponible();
            return false;
        }
        ventana(std::forward<Argumentos>(argumentos)...);
        return true;
    }
    static void avisarNoDisponible();
};

// The module's main working screen: the company's customer RMAs as a list (one row per line)
// and one RMA as a record (its header and its lines), from where every line operation is
// launched. The record tab pages through the browse list of ids (`RxCabeceraClientes`); each
// move loads the RMA it lands on.
class TFormMantenimientoRMAClientes : public TFormMantenimientoRMA
{
    Q_OBJECT

public:
    explicit TFormMantenimientoRMAClientes(TDatosRMAClientes &rma, QWidget *parent = nullptr);
    ~TFormMantenimientoRMAClientes() override;

    // The RMA and line to show ({IdRMA, IdLineaRMA}); when the screen is already shown it
    // goes there now.
    void recibirArgumentos(const QVariantList &argumentos) override;

    // --- state
    int IdRMAPedido = 0;
    int IdLineaPedida = 0;
    int NumeroLineas = 0;
    int IdRMANotasMostradas = 0;
    bool MostrarNotas = false;
    bool AnadiendoLinea = false;
    QString CodigoClienteAnterior;
    QString TipoCliente = QStringLiteral("MEDI");

    // --- operations (the buttons call these)
    void CargarRMAActual();
    void AvisoNotas();
    void Anadir();
    // "Modificar datos del Artículo Recibido" of the current line.
    void ModificarArticuloRecibido();
    void Recepcion();
    void Solucion();
    void CambioDirecto();
    void SolucionGlobal();
    void CambioMasivo();
    void BorrarLinea();
    void FichaNumeroSerie();
    void Historial();
    void VerFichaLinea(bool conPermisos);
    void QuitarRecepcionProductos();
    // A title of the lines grid: asks the direction and sorts the lines by that column.
    void OrdenarLineas(int columna);
    void DatosDefecto();
    void BuscarRMAAsignado();
    void AltaClienteOcasional();
    // The customer look-up's choice: the header takes that customer (when editing).
    void ClienteElegido(int idCliente);
    // The ids of the lines selected in the lines grid.
    QList<int> lineasSeleccionadas() const;

    // --- parts of the screen (tests and the layout reach them)
    ReglasMantenimientoRMAClientes &reglas() { return m_reglas; }
    TbvIBQuery qResultadoConsulta;
    TbvDBLookupCombo *comboSerie = nullptr;
    TbvDBEdit *editNumero = nullptr;
    TbvDBDateTimePicker *fechaAlta = nullptr;
    TbvDBEdit *editReferencia = nullptr;
    TbvDBEditLookup *editCliente = nullptr;
    QListWidget *listaDatosCliente = nullptr;
    TbvDBLookupCombo *comboAlmacen = nullptr;
    TbvDBComboBox *comboEstado = nullptr;
    QCheckBox *casillaSolucionado = nullptr;
    QPushButton *botonRMAAsignado = nullptr;
    QPushButton *botonClienteOcasional = nullptr;
    QPushButton *botonImprimir = nullptr;
    QPushButton *botonFormulario1 = nullptr;
    QPushButton *botonFormulario2 = nullptr;
    QLabel *imagenCodigoBarras = nullptr;
    QTabWidget *paginasCabecera = nullptr;
    QPlainTextEdit *memoNotas = nullptr;
    TbvDBCheckBox *casillaPortesPagados = nullptr;
    TbvDBLookupCombo *comboAgencia = nullptr;
    QPlainTextEdit *memoNotasTransporte = nullptr;
    QPushButton *botonDatosDefecto = nullptr;
    QStackedWidget *zonaLineas = nullptr;
    TbvDBGrid *rejillaLineas = nullptr;
    QWidget *panelUnaLinea = nullptr;
    TbvDBComboBox *comboSituacionLinea = nullptr;
    TbvRadioGroup *grupoTipoGarantia = nullptr;
    QMenu *menuLineas = nullptr;
    TbvBoton *botonLinea(const QString &texto) const;

protected:
    void FormShow() override;
    void FormClose() override;
    void accionNavegador(BotonNavegador boton) override;
    void posicionarFicha(const QVariant &id) override;
    void Imprimir() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void construirFicha();
    // The company, group and transaction the screen's lookups search.
    AmbitoBusqueda ambitoBusqueda() const;
    QWidget *construirCabecera();
    QWidget *construirPaginasCabecera();
    QWidget *construirLineas();
    QWidget *construirPanelUnaLinea();
    void abrirLista();
    void DespuesDeMostrar();
    void mostrarDatosCliente();
    void actualizarCodigoBarras();
    void actualizarBotonesLinea();
    // Runs a choice of customer: the header shows it, or the code shown before comes back.
    void elegirCliente(const std::function<bool()> &eleccion);
    void controlesSerieNumero(bool editables);
    // Leaving series or number with another pair: checks it and writes the RMA code.
    void comprobarSerieNumero();
    void alMoverLista();
    // Runs a modal line operation and comes back to the line it was on.
    void operacionLinea(const std::function<void(int idLinea)> &abrir, int idLinea);
    // The same for a window on the whole RMA.
    void operacionCabecera(const std::function<void(int idCabecera)> &abrir);
    bool confirmarCabecera();
    int idCabecera() const;
    int idLinea() const;
    void volverALinea(int idLinea);
    // The browse list takes a new id (when missing) and goes to it.
    void irARMA(int id);

    TDatosRMAClientes &m_rma;
    ReglasMantenimientoRMAClientes m_reglas;
    std::unique_ptr<ClienteCabeceraRMA> m_cliente;
    QList<TbvBoton *> m_botonesLinea;
    // Series, number and date as the header's edit found them.
    QVariant m_serieRecordada, m_numeroRecordado, m_fechaRecordada;
    bool m_cargando = false;
    bool m_silenciarLista = false;
    bool m_mostradaUnaVez = false;
};

} // namespace rma
