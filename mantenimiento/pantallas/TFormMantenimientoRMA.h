#pragma once

#include "data/ConjuntoDatos.h"
#include "listas/FiltroLista.h"
#include "ui/PantallaContenida.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <functional>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QTabWidget;
class QToolButton;
class QVBoxLayout;

namespace rma {

class ConjuntoDatosSql;
class HerramientasListaMantenimiento;
class TbvBoton;
class TbvDBEdit;
class TbvDBGrid;

// The texts of the maintenance screens, as the user reads them.
namespace TextosMantenimiento {
inline const QString Titulo = QStringLiteral("Mantenimiento");
inline const QString PestanaLista = QStringLiteral("   &Lista");
inline const QString PestanaFicha = QStringLiteral("   &Ficha");
inline const QString OrdenadoPor = QStringLiteral("Ordenado Por:");
inline const QString FiltradoPor = QStringLiteral("Fil&trado Por:");
inline const QString SinOrden = QStringLiteral("Información no Disponible");
inline const QString HintFiltro = QStringLiteral("Seleccione un Filtro");
inline const QString ColumnaFiltro = QStringLiteral("Nombre del Filtro");
inline const QString HintEsquina = QStringLiteral("Selección de columnas a Ordenar");
inline const QString Asc = QStringLiteral("  &Asc.");
inline const QString HintAsc = QStringLiteral("Orden ASCENDENTE por la columna seleccionada");
inline const QString Desc = QStringLiteral("  &Desc.");
inline const QString HintDesc = QStringLiteral("Orden DESCENDENTE por la columna seleccionada");
inline const QString Buscar = QStringLiteral("  &Buscar");
inline const QString HintBuscar = QStringLiteral("Filtro de Búsqueda");
inline const QString Ficha = QStringLiteral("  &Ficha");
inline const QString HintFicha = QStringLiteral("Ir a modo FICHA para la fila seleccionada");
inline const QString Colum = QStringLiteral("  &Colum.");
inline const QString HintColum = QStringLiteral("Selección de columnas a visualizar");
inline const QString Inicial = QStringLiteral("  &Inicial");
inline const QString HintInicial = QStringLiteral("Valores iniciales de las columnas de la lista");
inline const QString MenuAnadir = QStringLiteral("Añadir registro");
inline const QString MenuModificar = QStringLiteral("Modificar registro");
inline const QString MenuEliminar = QStringLiteral("Eliminar registro");
inline const QString MenuImprimir = QStringLiteral("Imprimir");
inline const QString MenuExportar = QStringLiteral("Exportar lista a Excell");
inline const QString ErrorCreate = QStringLiteral("Error en Create");
inline const QString ErrorShow = QStringLiteral("Error en Show");
inline const QString ErrorActivate = QStringLiteral("Error en Activate");
inline const QString ErrorIrALista = QStringLiteral("Error en Ir a Lista");
inline const QString ErrorIrAFicha = QStringLiteral("Error en Ir a Ficha");
inline const QString Aviso = QStringLiteral("Aviso");
inline const QString NoCerrar =
    QStringLiteral("El formulario no puede cerrarse sin confirmar o rechazar los cambios ...");
inline const QString TituloCambiosPendientes = QStringLiteral("Confirmación");
// The screen's caption goes in %1.
inline const QString CambiosPendientes =
    QStringLiteral("Hay cambios sin grabar en \"%1\".\n¿Desea grabarlos antes de cerrar?");
inline const QString TituloBorrar = QStringLiteral("Confirmación");
inline const QString PreguntaBorrar = QStringLiteral("¿Borrar el registro?");
} // namespace TextosMantenimiento

// State shared by every maintenance screen of the process, the filtering's own: one copy, not
// one per screen (IdFiltroActivo, CamposOrdenacion, TextoOrdenacion...).
using EstadoMantenimientos = EstadoFiltrosCompartido;

// The navigator's buttons, in their order on the bar.
enum class BotonNavegador {
    Primero,
    Anterior,
    Siguiente,
    Ultimo,
    Insertar,
    Borrar,
    Editar,
    Grabar,
    Cancelar,
    Refrescar,
    Imprimir,
    Ayuda,
    Ventanas,
    Excel,
    Cerrar,
};

// The base of every maintenance screen: a list tab over a read-only list query with its grid,
// a record tab over an editable dataset, both kept on the same IdPrincipal; the navigator; the
// context menu; the rules for leaving, closing and re-activating the screen. A derived screen
// sets the configuration members in its constructor, lays out its record controls in
// panelFicha() and overrides the few steps it changes (calling the base first).
class TFormMantenimientoRMA : public QWidget, public PantallaContenida
{
    Q_OBJECT

public:
    explicit TFormMantenimientoRMA(QWidget *parent = nullptr);
    ~TFormMantenimientoRMA() override;

    // --- configuration, set by the derived screen before the first show
    ConjuntoDatosSql *DataSourcebvQuery = nullptr; // the list
    ConjuntoDatos *DataSourcebvTable = nullptr;    // the record
    QString IdPrincipal;
    QString IdFiltroPrincipal; // "Empresa" = the working company
    QString FiltroPrincipal;   // the list's restriction parameter; empty = none
    int Id_ValorFiltroPrincipal = 0;
    // For the list tools: small integers the grid shows as check boxes; the user-stamp column
    // that restricts the list to the working user's rows (empty = none); the expression a field
    // is filtered and sorted by when the list names one table under two aliases.
    QStringList CamposCasilla;
    QString ColumnaRestriccionUsuario;
    QHash<QString, QString> OrigenesCampos;
    // The record tab's first/prior/next/last move this one instead of the record (a list of the
    // ids the user can page through, when the record dataset holds only the current one).
    QPointer<ConjuntoDatos> NavegacionFicha;
    QPointer<QWidget> ControlFocoLista;
    QPointer<QWidget> ControlFocoFicha;
    // Opens the list: closes it, binds its parameters, opens it.
    std::function<void()> ProcedureAbrirbvQuery;
    AlineacionPantalla AlineamientoFormulario = AlineacionPantalla::Llenar;
    int TemaAyuda = 10;
    // Opens the help on a topic: the main window plugs in its own while it exists.
    static inline std::function<void(int tema)> mostrarAyuda;

    // --- state
    int ModoMantenimiento = 1; // 1 list, 2 record
    bool Visualizado = false;
    // The suite's per-user preferences, read when the screen is first shown: the warnings of
    // this screen and the price flags of the whole process.
    bool AvisarClienteBloqueado = false;
    bool AvisarArticuloBloqueado = false;
    bool AvisarStock = false;
    static inline int PreciosConIVACompras = 0;
    static inline int PreciosConIVAVentas = 0;
    static EstadoMantenimientos &Compartido();

    // --- operations
    // Posts a record being edited (when HacerPost) and commits; a failed post is shown by the
    // database error translation and leaves the record in edit. Never throws.
    void ConfirmarCambios(bool HacerPost) override;
    AlineacionPantalla alineacionPropia() const override { return AlineamientoFormulario; }
    // The main window closes the screen: a record being edited or entered is saved (through
    // the navigator's Grabar, committed), dropped (its Cancelar) or kept with the screen open,
    // as the user answers; a failed save keeps it open with NoCerrar. With nobody to ask the
    // record is dropped and the log says what was lost.
    bool sePuedeCerrar(ModoCierre modo) override;
    virtual void IrALista();
    virtual void IrAFicha();
    virtual void ProcedureAplicarFiltro();
    // "Cerrar Formulario".
    virtual void CerrarFormulario();
    // Presses a navigator button, as a click does.
    void pulsar(BotonNavegador boton);
    // To the record tab for the list's row ("  &Ficha", double click), as Alt+F does.
    void IrAFichaDesdeLista();
    // The value of the list's fixed restriction: the working company when IdFiltroPrincipal is
    // "Empresa", otherwise Id_ValorFiltroPrincipal.
    int valorFiltroPrincipal() const;
    // Puts the list back on the row of that id (after re-ordering or re-opening).
    bool posicionarListaEn(const QVariant &id);
    QVariant idFicha() const;
    QVariant idLista() const;
    // Reads the sort of the list's last SQL line into "Ordenado Por:" (after every reopen).
    void actualizarTextoOrden();

    // --- list-tab tools: each calls the installed tools and emits its signal
    virtual void FiltroGuardadoElegido(int idFiltro, const QString &nombre);
    virtual void Buscar();
    virtual void Inicial();
    virtual void Ordenar(bool ascendente);
    virtual void OrdenarPorTitulo(int columna);
    virtual void ElegirOrden();
    virtual void ElegirColumnas();
    virtual void ExportarExcel();
    // The filtering's tools (MantenimientoFiltros) serve every screen unless others are
    // installed; nullptr puts those back.
    static void instalarHerramientasLista(HerramientasListaMantenimiento *herramientas);
    static HerramientasListaMantenimiento *herramientasLista();

    // --- activation: the screen takes or loses the user's attention inside the main window
    void Activar();
    void Desactivar();
    bool activa() const { return m_activa; }

    // --- parts of the screen
    QTabWidget *PageControl() const { return m_pestanas; }
    QWidget *TabSheetLista() const { return m_paginaLista; }
    QWidget *TabSheetFicha() const { return m_paginaFicha; }
    // Where the derived screen lays out its record controls.
    QWidget *panelFicha() const { return m_panelFicha; }
    // Where a derived screen adds its own list-tab buttons (after the base's).
    QWidget *panelBotonesLista() const { return m_panelBotones; }
    TbvDBGrid *bvDBGridLista() const { return m_rejilla; }
    TbvDBEdit *editId() const { return m_editId; }
    QComboBox *comboFiltros() const { return m_comboFiltros; }
    QLabel *etiquetaOrden() const { return m_textoOrden; }
    QToolButton *botonNavegador(BotonNavegador boton) const;
    TbvBoton *botonLista(const QString &texto) const;
    QMenu *menuContextual() const { return m_menu; }
    QAction *accionMenu(const QString &texto) const;
    // The dataset the navigator works on: the list in the list tab, the record in the record tab.
    ConjuntoDatos *conjuntoNavegador() const;
    // The context menu's enabling, as it is when the menu opens.
    void prepararMenuContextual();

Q_SIGNALS:
    void filtroGuardadoElegido(int idFiltro, const QString &nombre);
    void filtrarSolicitado();
    void inicialSolicitado();
    void ordenarSolicitado(bool ascendente);
    void ordenarPorTituloSolicitado(int columna);
    void elegirOrdenSolicitado();
    void columnasSolicitadas();
    void exportarSolicitado();
    void imprimirSolicitado();
    void ayudaSolicitada(int tema);
    void menuVentanasSolicitado();
    void modoCambiado(int modo);
    // The screen closed itself ("Cerrar Formulario" with nothing pending).
    void cerrada();

protected:
    // The events a derived screen extends (calling the base first).
    virtual void FormShow();
    void leerPreferenciasUsuarioSuite();
    virtual void FormActivate();
    virtual void FormDeactivate();
    virtual void FormClose();
    // Before a navigator button acts: false stops it. After it acted.
    virtual bool antesDeBoton(BotonNavegador boton);
    virtual void despuesDeBoton(BotonNavegador boton);
    // What a navigator button does; a derived screen replaces the steps it changes.
    virtual void accionNavegador(BotonNavegador boton);
    void actualizarNavegador();
    // The navigator's print button: in the base it only refreshes.
    virtual void Imprimir();
    virtual void MostrarAyudaPantalla();
    // Puts the record dataset on the list's id (the customer screens reopen it instead).
    virtual void posicionarFicha(const QVariant &id);

    void showEvent(QShowEvent *evento) override;
    void hideEvent(QHideEvent *evento) override;
    void contextMenuEvent(QContextMenuEvent *evento) override;
    void changeEvent(QEvent *evento) override;

private:
    void construir();
    QWidget *construirNavegador();
    QFrame *construirPanelTitulo(const QString &nombre);
    QWidget *construirPaginaLista();
    QWidget *construirPaginaFicha();
    void construirMenu();
    void alCambiarPestana(int indice);
    void abrirListaModoLista();
    void enlazarNavegador();
    void actualizarAcciones();
    void habilitarBotonesNavegacion();
    ConjuntoDatos *conjuntoMovimiento() const;
    void cerrarPantalla();
    void enfocar(QWidget *control);
    void alCambiarFoco(QWidget *anterior, QWidget *actual);

    QTabWidget *m_pestanas = nullptr;
    QWidget *m_paginaLista = nullptr;
    QWidget *m_paginaFicha = nullptr;
    QWidget *m_panelFicha = nullptr;
    QWidget *m_panelBotones = nullptr;
    TbvDBGrid *m_rejilla = nullptr;
    TbvDBEdit *m_editId = nullptr;
    QComboBox *m_comboFiltros = nullptr;
    QLabel *m_textoOrden = nullptr;
    QList<QLabel *> m_titulos;
    QList<QToolButton *> m_navegador;
    QList<TbvBoton *> m_botonesLista;
    QMenu *m_menu = nullptr;
    QAction *m_cabeceraMenu = nullptr;
    QAction *m_anadir = nullptr;
    QAction *m_modificar = nullptr;
    QAction *m_eliminar = nullptr;
    QAction *m_imprimir = nullptr;
    QAction *m_exportar = nullptr;
    QAction *m_grabar = nullptr;
    QAction *m_cancelar = nullptr;
    QPointer<ConjuntoDatos> m_enlazado; // what the navigator follows now
    QPointer<ConjuntoDatos> m_enlazadoMovimiento;
    QList<QMetaObject::Connection> m_conexionesNavegador;
    bool m_activa = false;
    bool m_mostrada = false;
    bool m_cambiandoPestana = false;
};

} // namespace rma
