#pragma once

#include "app/Arranque.h"
#include "app/pantallas/RegistroPantallas.h"
#include "ui/PantallaContenida.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>

#include <functional>

class QAction;
class QAbstractButton;
class QDialog;
class QLabel;
class QMenu;
class QScrollArea;
class QSplitter;
class QTimer;

namespace rma {

class BarraLateral;
class ContenedorVentanas;
class ModulosDatos;

// The module's one top-level window. Its creation runs the start-up sequence; when that fails
// (or the program was started without parameters) iniciado() is false and the program is to
// end. It opens the large maintenance screens in its container, one per class, and the
// smaller tasks as modal dialogs, each after the user's permission for it.
class TFormPrincipal : public QMainWindow
{
    Q_OBJECT

public:
    static QString textoCerrarVentanas() { return QStringLiteral("Cerrar Ventanas Abiertas"); }

    TFormPrincipal(ModulosDatos &modulos, const ParametrosArranque &parametros,
                   QWidget *parent = nullptr);
    ~TFormPrincipal() override;

    bool iniciado() const { return m_iniciado; }
    // The caption as start-up built it (also the window title).
    const QString &titulo() const { return m_arranque.titulo(); }
    Arranque &arranque() { return m_arranque; }
    ModulosDatos &modulos() { return m_modulos; }

    // --- screens
    RegistroPantallas &registro() { return m_registro; }
    // Registers a screen and enables its entries.
    void registrarPantalla(AccionPrincipal accion, std::function<QWidget *(QWidget *)> crear,
                           std::function<void()> cargarAntes = {});
    bool accionDisponible(AccionPrincipal accion) const;
    // Enables the menu and side-bar entries of the screens registered so far (after screens
    // were added to registro() directly).
    void actualizarEntradas();
    void ejecutarAccion(AccionPrincipal accion, const QVariantList &argumentos = {});
    void VerRMACliente(int IdRMA, int IdLineaRMA);
    void VerMantenimientoRMAProveedores();
    void VerClientesOcasionales();
    void VerMantenimientoFormularios(int TipoFormulario, int Formulario);
    void VerMantenimientoListados(int TipoListado, int Listado);

    ContenedorVentanas *contenedor() const { return m_contenedor; }
    void CerrarVentanaContenida(QWidget *formulario);
    // Closes the hosted screens, the last opened first, each after its consent
    // (PantallaContenida::sePuedeCerrar). Stops at the first one that stays open: false.
    bool CerrarVentanasAbiertas(ModoCierre modo = ModoCierre::Preguntar);
    // The session ends (a termination signal): closes as "Salir" does with nobody to answer.
    // Nothing is asked and nothing is saved; a dialog left open is closed as its close box
    // would; the log says why and what was dropped. The program ends within a few seconds
    // even if something holds it.
    void cerrarSinPreguntar(const QString &motivo);
    bool cerrandoSinPreguntar() const { return m_sinPreguntar; }
    // Rebuilds the open-windows menu: "&<n> <caption>" per hosted screen, a separator and
    // "Cerrar Ventanas Abiertas".
    void construirMenuVentanas(QMenu *menu);

    // --- working date
    QDate fechaTrabajo() const;
    void setFechaTrabajo(const QDate &fecha);
    QString textoDiaSemana() const;

    // --- the suite's programs
    QString TransferirDatosConexion();
    QString CadenaConexionModulos() const;
    bool LanzarModuloTransportes(bool SEUR_SN, bool Iniciar_con_Ventana_Etiquetas,
                                 bool Iniciar_con_Expediciones, int IdEtiqueta, int IdAgencia,
                                 int IdAlmacen, int IdCliente, double PesoTotal);
    bool LanzarChronopost();
    bool LanzarGestorEmails();

    void MostrarAyuda(int tema);

    // How a modal screen is run (exec); tests install their own so nothing blocks.
    using EjecutorModal = std::function<int(QDialog *)>;
    static void instalarEjecutorModal(EjecutorModal ejecutor);

    static TFormPrincipal *instancia();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void construirInterfaz();
    void construirMenu();
    void construirBarraLateral();
    void enlazar(AccionPrincipal accion, QAction *a);
    void enlazar(AccionPrincipal accion, QAbstractButton *b);
    void mostrarContexto();
    void abrirEmbebida(const DefinicionPantalla &d, const QVariantList &argumentos);
    void abrirModal(AccionPrincipal accion, const DefinicionPantalla &d);
    void mostrarUltimaContenida();
    void primeraVisualizacion();
    void menuVentanasEmergente();
    void seguirCierreSinPreguntar();
    static void recortarMemoria();

    ModulosDatos &m_modulos;
    Arranque m_arranque;
    RegistroPantallas m_registro;
    bool m_iniciado = false;
    bool m_mostrada = false;
    bool m_cerrando = false;     // inside closeEvent (a question may be open)
    bool m_cerrada = false;      // closeEvent accepted
    bool m_sinPreguntar = false; // closing for the end of the session
    QTimer *m_cierreSinPreguntar = nullptr;

    BarraLateral *m_barra = nullptr;
    QSplitter *m_divisor = nullptr;
    QScrollArea *m_desplazable = nullptr;
    ContenedorVentanas *m_contenedor = nullptr;
    QMenu *m_menuVentanas = nullptr;
    QLabel *m_estado = nullptr;
    QHash<int, QList<QPointer<QObject>>> m_entradas;
};

} // namespace rma
