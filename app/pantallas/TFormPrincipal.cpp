/*
 * Main window of the module: a side bar and a scroll area holding a container of embedded screens,
 * split by a splitter whose handle folds the side bar on a double click, plus a menu bar. Every
 * menu action and side-bar button is tied to an AccionPrincipal through enlazar, which records it
 * in m_entradas so actualizarEntradas enables only the actions m_registro has a screen for.
 * Triggering any of them goes through ejecutarAccion, which checks the administrator password or
 * the read permission and then opens the screen embedded or modal. Closing asks the embedded
 * screens newest first, and cerrarSinPreguntar drives a forced close with a timer that dismisses
 * dialogs and a deadline that ends the program.
 */
#include "app/pantallas/TFormPrincipal.h"

#include "app/Ayuda.h"
#include "app/ModulosDatos.h"
#include "app/ProgramasSuite.h"
#include "app/pantallas/AbrirDocumento.h"
#include "app/pantallas/BarraLateral.h"
#include "app/pantallas/TFormLogin.h"
#include "contexto/ConfiguracionSuite.h"
#include "contexto/RegistroSistema.h"
#include "data/CursorEspera.h"
#include "data/ErrorBaseDatos.h"
#include "data/Mensajes.h"
#include "data/OperacionAbortada.h"
#include "data/ServicioMensajes.h"
#include "mantenimiento/pantallas/TFormMantenimientoRMA.h"
#include "ui/ContenedorVentanas.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDateEdit>
#include <QDebug>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace rma {

namespace {

// Set by the first window constructed. The destructor clears it only if it still points to that
// window.
TFormPrincipal *g_instancia = nullptr;

// How long the end of the session waits for the screens to close.
constexpr int kPlazoCierreSinPreguntar = 5000;

// A function-local static, so instalarEjecutorModal works before any window exists. While it is
// empty, abrirModal falls back to exec().
TFormPrincipal::EjecutorModal &ejecutorModal()
{
    static TFormPrincipal::EjecutorModal e;
    return e;
}

// The splitter's handle: a double click folds or unfolds the side bar.
class AsaDivisor : public QSplitterHandle
{
public:
    AsaDivisor(Qt::Orientation o, QSplitter *padre) : QSplitterHandle(o, padre)
    {
        setToolTip(QStringLiteral("Muestra / Oculta el Menú de  Botones"));
    }

protected:
    void mouseDoubleClickEvent(QMouseEvent *) override
    {
        // Example with sizes {240, 1040}: the total is 1280 and the side bar is shown, so lateral
        // is 0 and the sizes become {0, 1280}. The next double click restores {hint, 1280 - hint},
        // using the side bar's sizeHint width.
        QList<int> tamanos = splitter()->sizes();
        if (tamanos.size() < 2)
            return;
        const int total = tamanos[0] + tamanos[1];
        const int lateral = tamanos[0] > 0 ? 0 : splitter()->widget(0)->sizeHint().width();
        splitter()->setSizes({lateral, total - lateral});
    }
};

class DivisorPrincipal : public QSplitter
{
public:
    using QSplitter::QSplitter;

protected:
    // Makes every handle of this splitter an AsaDivisor.
    QSplitterHandle *createHandle() override { return new AsaDivisor(orientation(), this); }
};

} // namespace

TFormPrincipal::TFormPrincipal(ModulosDatos &modulos, const ParametrosArranque &parametros,
                               QWidget *parent)
    : QMainWindow(parent), m_modulos(modulos), m_arranque(modulos)
{
    setObjectName(QStringLiteral("TFormPrincipal"));
    setWindowTitle(QStringLiteral("Modulo RMA"));
    // Only the first window installs the help hook, so a second window does not take it over. The
    // destructor removes the hook together with g_instancia.
    if (!g_instancia) {
        g_instancia = this;
        TFormMantenimientoRMA::mostrarAyuda = [this](int tema) { MostrarAyuda(tema); };
    }
    // Screens are registered before the interface is built. actualizarEntradas at the end then
    // sets every entry from m_registro in one pass.
    registrarPantallasModulo(m_registro);
    construirInterfaz();

    // Any exception from startup becomes an ErrorArranque and is shown. The window still appears,
    // but keeps the plain title, shows no context and skips primeraVisualizacion.
    try {
        m_iniciado = m_arranque.ejecutar(parametros);
    } catch (...) {
        const ErrorArranque e = Arranque::describirError(std::current_exception());
        MostrarAvisoError(e.textoCorto(), e.textoLargo());
        m_iniciado = false;
    }
    if (m_iniciado) {
        setWindowTitle(m_arranque.titulo());
        mostrarContexto();
    }
    actualizarEntradas();
}

TFormPrincipal::~TFormPrincipal()
{
    if (g_instancia == this) {
        g_instancia = nullptr;
        TFormMantenimientoRMA::mostrarAyuda = nullptr;
    }
}

TFormPrincipal *TFormPrincipal::instancia()
{
    return g_instancia;
}

void TFormPrincipal::instalarEjecutorModal(EjecutorModal ejecutor)
{
    ejecutorModal() = std::move(ejecutor);
}

// ------------------------------------------------------------------------------ building

void TFormPrincipal::construirInterfaz()
{
    // The width matches the initial splitter sizes: 240 + 1040.
    resize(1280, 800);
    m_barra = new BarraLateral(this);
    m_contenedor = new ContenedorVentanas(this);
    m_contenedor->cargarFondo(carpetaEjecutable() + QStringLiteral("/FondoRMA.jpg"));
    // Embedded screens ask to be closed through this signal rather than deleting themselves.
    connect(m_contenedor, &ContenedorVentanas::cierrePedido, this,
            &TFormPrincipal::CerrarVentanaContenida);
    m_desplazable = new QScrollArea(this);
    m_desplazable->setObjectName(QStringLiteral("ScrollBoxContenedor"));
    m_desplazable->setWidgetResizable(true);
    m_desplazable->setFrameShape(QFrame::NoFrame);
    m_desplazable->setWidget(m_contenedor);

    m_divisor = new DivisorPrincipal(Qt::Horizontal, this);
    m_divisor->setObjectName(QStringLiteral("Splitter"));
    m_divisor->addWidget(m_barra);
    m_divisor->addWidget(m_desplazable);
    // Only the content grows when the window is resized. Only the side bar can collapse to zero,
    // which is the state AsaDivisor toggles.
    m_divisor->setStretchFactor(1, 1);
    m_divisor->setCollapsible(0, true);
    m_divisor->setCollapsible(1, false);
    m_divisor->setHandleWidth(5);
    m_divisor->setSizes({240, 1040});
    setCentralWidget(m_divisor);

    construirMenu();
    construirBarraLateral();

    m_estado = new QLabel(this);
    m_estado->setObjectName(QStringLiteral("LabelEstado"));
    statusBar()->addWidget(m_estado, 1);
    statusBar()->addPermanentWidget(new QLabel(QStringLiteral("F1 Ayuda"), this));

    auto *ayuda = new QShortcut(QKeySequence::HelpContents, this);
    connect(ayuda, &QShortcut::activated, this, [this] { MostrarAyuda(Ayuda::VentanaPrincipal); });

    // The date picked in the side bar goes straight into the shared working context.
    connect(m_barra, &BarraLateral::fechaCambiada, this, [this](const QDate &d) {
        m_modulos.contexto.FechaTrabajo = d;
    });
}

void TFormPrincipal::construirMenu()
{
    using A = AccionPrincipal;
    QMenuBar *barra = menuBar();
    // The same AccionPrincipal can have both a menu action and a side-bar button. Both are
    // recorded together, so they are enabled and disabled as one.
    enlazar(A::RMAProveedores, barra->addAction(QStringLiteral("R.M.A. &Proveedores")));

    QMenu *clientes = barra->addMenu(QStringLiteral("R.M.A. &Clientes"));
    enlazar(A::RMAClientes, clientes->addAction(QStringLiteral("Mantenimiento de RMA de Clientes")));
    enlazar(A::RecepcionMultiple, clientes->addAction(QStringLiteral("Recepción Múltiple de RMA de Cliente")));
    enlazar(A::EntregasSAT, clientes->addAction(QStringLiteral("Entregas SAT a Almacén")));

    enlazar(A::InformesAlmacen, barra->addAction(QStringLiteral("&Informes Almacén")));

    QMenu *utilidades = barra->addMenu(QStringLiteral("&Utilidades"));
    enlazar(A::Formularios, utilidades->addAction(QStringLiteral("Mantenimiento &Formularios")));
    enlazar(A::Listados, utilidades->addAction(QStringLiteral("Mantenimiento &Listados")));
    enlazar(A::Preferencias, utilidades->addAction(QStringLiteral("Preferencias")));
    enlazar(A::PermisosUsuario, utilidades->addAction(QStringLiteral("Permisos de Usuario")));
    enlazar(A::ConfigurarCorreo, utilidades->addAction(QStringLiteral("Configurar Correo")));

    QMenu *reparacion = barra->addMenu(QStringLiteral("&Reparación"));
    enlazar(A::EnvioReparacion, reparacion->addAction(QStringLiteral("Envío a Reparación")));
    enlazar(A::RetornoReparacion, reparacion->addAction(QStringLiteral("Retorno de Reparación")));
    enlazar(A::RetornoGlobalReparacion, reparacion->addAction(QStringLiteral("Retorno Global de Reparación")));

    m_menuVentanas = barra->addMenu(QStringLiteral("&Ventanas"));
    m_menuVentanas->setObjectName(QStringLiteral("MenuVentanas"));
    // The list is rebuilt each time the menu is about to show, so it always lists the screens open
    // at that moment.
    connect(m_menuVentanas, &QMenu::aboutToShow, this, [this] { construirMenuVentanas(m_menuVentanas); });

    enlazar(A::Creditos, barra->addAction(QStringLiteral("Créditos")));
    QAction *salir = barra->addAction(QStringLiteral("&Salir"));
    salir->setObjectName(QStringLiteral("AccionSalir"));
    // Salir goes through close(), so it passes through closeEvent and its questions.
    connect(salir, &QAction::triggered, this, &QWidget::close);
}

void TFormPrincipal::construirBarraLateral()
{
    using A = AccionPrincipal;
    // A group whose header is itself the action. The header's activation is connected here.
    // enlazar connects clicked only for buttons whose parent widget is not a GrupoLateral;
    // otherwise it only records them.
    const auto directo = [this](const char *objeto, const QString &titulo, const QString &pista, A accion) {
        GrupoLateral *g = m_barra->anadirGrupo(QString::fromLatin1(objeto), titulo, pista);
        connect(g, &GrupoLateral::cabeceraActivada, this, [this, accion] { ejecutarAccion(accion); });
        enlazar(accion, static_cast<QAbstractButton *>(g->cabecera()));
    };
    const auto entrada = [this](GrupoLateral *g, const char *objeto, const QString &texto, A accion) {
        QPushButton *b = g->anadirEntrada(QString::fromLatin1(objeto), texto);
        enlazar(accion, static_cast<QAbstractButton *>(b));
    };

    directo("GrupoArticulosExtraviados", QStringLiteral("Artículos  Extraviados"),
            QStringLiteral("Mantenimiento Artículos Extraviados"), A::ArticulosExtraviados);
    GrupoLateral *clientes = m_barra->anadirGrupo(QStringLiteral("GrupoRMAClientes"),
                                                  QStringLiteral("R.M.A. Clientes"),
                                                  QStringLiteral("Mantenimiento R.M.A. Clientes"));
    entrada(clientes, "EntradaMtoRMAClientes", QStringLiteral("Mto. RMA de Clientes"), A::RMAClientes);
    entrada(clientes, "EntradaRecepcionMultiple", QStringLiteral("Recepción Múltiple RMAs"), A::RecepcionMultiple);
    entrada(clientes, "EntradaEntregasSAT", QStringLiteral("Entregas SAT a Almacén"), A::EntregasSAT);
    entrada(clientes, "EntradaSolucionGlobal", QStringLiteral("Solución Global RMAs"), A::SolucionGlobal);
    directo("GrupoRMAProveedores", QStringLiteral("R.M.A. Proveedores"),
            QStringLiteral("Mantenimiento R.M.A. Proveedores"), A::RMAProveedores);
    GrupoLateral *reparacion =
        m_barra->anadirGrupo(QStringLiteral("GrupoReparacion"), QStringLiteral("Reparación"), QString());
    entrada(reparacion, "EntradaEnvioReparacion", QStringLiteral("Envío a Reparación"), A::EnvioReparacion);
    entrada(reparacion, "EntradaRetornoReparacion", QStringLiteral("Retorno de Reparación"), A::RetornoReparacion);
    entrada(reparacion, "EntradaRetornoGlobal", QStringLiteral("Retorno Global de Reparación"),
            A::RetornoGlobalReparacion);
    directo("GrupoInformesAlmacen", QStringLiteral("Informes Almacén"),
            QStringLiteral("Situación de Stock:  R.M.A. / Reparación"), A::InformesAlmacen);
    directo("GrupoAveriasComunes", QStringLiteral("Averías Comunes"),
            QStringLiteral("Mantenimiento Averias Comunes"), A::Averias);
    directo("GrupoLocalizaciones", QStringLiteral("Localizaciones"),
            QStringLiteral("Mantenimiento Localizaciones"), A::Localizaciones);
    directo("GrupoAccesorios", QStringLiteral("Accesorios"),
            QStringLiteral("Mantenimiento Accesorios de Artículos"), A::Accesorios);

    QPushButton *mapa = m_barra->anadirEntradaInferior(QStringLiteral("EntradaMapaVisor"),
                                                       QStringLiteral("Mapa Visor RMAs"),
                                                       QStringLiteral("Mapa Visor RMAs"));
    enlazar(A::MapaVisor, static_cast<QAbstractButton *>(mapa));
    QPushButton *ventanas = m_barra->anadirEntradaInferior(QStringLiteral("EntradaVentanas"),
                                                           QStringLiteral("Ventanas"),
                                                           QStringLiteral("Ventanas abiertas"));
    // Not passed to enlazar, so actualizarEntradas never disables it. It opens the window list at
    // the cursor.
    connect(ventanas, &QPushButton::clicked, this, &TFormPrincipal::menuVentanasEmergente);
    QPushButton *salir = m_barra->anadirEntradaInferior(QStringLiteral("EntradaSalir"), QStringLiteral("Salir"),
                                                        QStringLiteral("Salir del Módulo RMA"));
    connect(salir, &QPushButton::clicked, this, &QWidget::close);
}

void TFormPrincipal::enlazar(AccionPrincipal accion, QAction *a)
{
    connect(a, &QAction::triggered, this, [this, accion] { ejecutarAccion(accion); });
    // Stored as a guarded pointer, so an action destroyed later is simply skipped by
    // actualizarEntradas.
    m_entradas[static_cast<int>(accion)].append(a);
}

void TFormPrincipal::enlazar(AccionPrincipal accion, QAbstractButton *b)
{
    // Side-bar entries inside a group connect here; group headers already did.
    if (!qobject_cast<GrupoLateral *>(b->parentWidget()))
        connect(b, &QAbstractButton::clicked, this, [this, accion] { ejecutarAccion(accion); });
    m_entradas[static_cast<int>(accion)].append(b);
}

void TFormPrincipal::actualizarEntradas()
{
    // Entries whose action has no available screen are disabled. Entries whose object is gone fail
    // both casts and are skipped.
    for (auto it = m_entradas.constBegin(); it != m_entradas.constEnd(); ++it) {
        const bool disponible = m_registro.disponible(static_cast<AccionPrincipal>(it.key()));
        for (const QPointer<QObject> &o : it.value()) {
            if (auto *a = qobject_cast<QAction *>(o.data()))
                a->setEnabled(disponible);
            else if (auto *w = qobject_cast<QWidget *>(o.data()))
                w->setEnabled(disponible);
        }
    }
}

void TFormPrincipal::mostrarContexto()
{
    const ContextoTrabajo &ctx = m_modulos.contexto;
    TDatosRMAProveedores &prov = *m_modulos.datosRMAProveedores;
    // Read from the current row of the company dataset; the logo is passed as raw bytes together
    // with the company name.
    const QString empresa = prov.IBDSETEmpresa.campo(QStringLiteral("NOMBRE")).comoTexto();
    m_barra->setFecha(ctx.FechaTrabajo);
    m_barra->setLogotipo(prov.IBDSETEmpresa.campo(QStringLiteral("LOGOTIPO")).valor().toByteArray(), empresa);
    m_contenedor->setTextoFondo(QStringLiteral("Módulo RMA"), empresa);
    m_estado->setText(QStringLiteral("Empresa: %1    Usuario: %2    Base de datos: %3")
                          .arg(empresa, ctx.Usuario, ctx.ParBaseDatos));
}

// ------------------------------------------------------------------------------ screens

void TFormPrincipal::registrarPantalla(AccionPrincipal accion, std::function<QWidget *(QWidget *)> crear,
                                       std::function<void()> cargarAntes)
{
    m_registro.registrar(accion, std::move(crear), std::move(cargarAntes));
    // A screen registered after startup enables its entries at once.
    actualizarEntradas();
}

bool TFormPrincipal::accionDisponible(AccionPrincipal accion) const
{
    return m_registro.disponible(accion);
}

void TFormPrincipal::ejecutarAccion(AccionPrincipal accion, const QVariantList &argumentos)
{
    const DefinicionPantalla &d = m_registro.definicion(accion);
    // Unavailable actions do nothing. A refused password or permission also returns silently; any
    // message comes from the check itself.
    if (!d.disponible())
        return;
    // The permissions screen is guarded by the administrator password instead of a read
    // permission. An empty permiso means the screen has no permission check.
    if (accion == AccionPrincipal::PermisosUsuario) {
        if (!comprobarClaveAdministrador(this))
            return;
    } else if (!d.permiso.isEmpty() && !m_modulos.datos->PermisoLectura(d.permiso)) {
        return;
    }
    if (d.modo == ModoPantalla::Embebida)
        abrirEmbebida(d, argumentos);
    else
        abrirModal(accion, d);
}

void TFormPrincipal::abrirEmbebida(const DefinicionPantalla &d, const QVariantList &argumentos)
{
    // The wait cursor covers the whole method, creation included.
    CursorEspera espera;
    QWidget *pantalla = m_contenedor->buscar(d.clase);
    // There is one embedded screen per class. If the screen is already the one in view, nothing
    // happens, and the arguments are not delivered either.
    if (pantalla && pantalla == m_contenedor->actual() && m_contenedor->cuantas() >= 1)
        return;
    if (!pantalla) {
        try {
            // cargarAntes runs only when the screen has to be created, not when an existing one is
            // brought back.
            if (d.cargarAntes)
                d.cargarAntes();
            pantalla = d.crear(m_contenedor);
        } catch (const OperacionAbortada &) {
            return;
        } catch (const std::exception &e) {
            MostrarErrorGeneral(e, pantalla);
            return;
        }
        if (!pantalla)
            return;
        m_contenedor->anadir(pantalla, d.clase);
    }
    // Arguments reach only screens that implement PantallaContenida, and only when some were
    // given.
    if (!argumentos.isEmpty())
        if (auto *p = dynamic_cast<PantallaContenida *>(pantalla))
            p->recibirArgumentos(argumentos);
    m_contenedor->mostrar(pantalla, d.alineacion);
}

void TFormPrincipal::abrirModal(AccionPrincipal, const DefinicionPantalla &d)
{
    // The unique_ptr frees the screen if anything after its creation leaves early, and frees a
    // dialog as soon as its modal run returns.
    std::unique_ptr<QWidget> pantalla;
    try {
        if (d.antesDeAbrir)
            d.antesDeAbrir();
        CursorEspera espera;
        pantalla.reset(d.crear(this));
    } catch (const OperacionAbortada &) {
        return;
    } catch (const std::exception &e) {
        MostrarErrorGeneral(e, nullptr);
        return;
    }
    if (!pantalla)
        return;
    if (auto *dialogo = qobject_cast<QDialog *>(pantalla.get())) {
        if (ejecutorModal())
            ejecutorModal()(dialogo);
        else
            dialogo->exec();
        return;
    }
    // A plain window: modal over the application, freed when it closes.
    QWidget *w = pantalla.release();
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowModality(Qt::ApplicationModal);
    w->show();
}

// An IdRMA of 0 or less opens the screen without arguments. VerRMACliente(12, 3) passes {12, 3};
// VerRMACliente(0, 5) passes nothing.
void TFormPrincipal::VerRMACliente(int IdRMA, int IdLineaRMA)
{
    ejecutarAccion(AccionPrincipal::RMAClientes,
                   IdRMA > 0 ? QVariantList{IdRMA, IdLineaRMA} : QVariantList{});
}

void TFormPrincipal::VerMantenimientoRMAProveedores()
{
    ejecutarAccion(AccionPrincipal::RMAProveedores);
}

void TFormPrincipal::VerClientesOcasionales()
{
    ejecutarAccion(AccionPrincipal::ClientesOcasionales);
}

void TFormPrincipal::VerMantenimientoFormularios(int TipoFormulario, int Formulario)
{
    ejecutarAccion(AccionPrincipal::Formularios, {TipoFormulario, Formulario});
}

void TFormPrincipal::VerMantenimientoListados(int TipoListado, int Listado)
{
    ejecutarAccion(AccionPrincipal::Listados, {TipoListado, Listado});
}

void TFormPrincipal::CerrarVentanaContenida(QWidget *formulario)
{
    // Errors are swallowed. The last remaining screen is brought into view, and freed heap is
    // handed back.
    try {
        m_contenedor->destruir(formulario);
        mostrarUltimaContenida();
        recortarMemoria();
    } catch (const std::exception &) {
        // A screen going away must not stop the one that asked for it.
    }
}

void TFormPrincipal::mostrarUltimaContenida()
{
    const QList<QWidget *> ventanas = m_contenedor->ventanas();
    if (ventanas.isEmpty()) {
        m_contenedor->update();
        return;
    }
    // The most recently added remaining screen is shown. With none left, update repaints the
    // container's background.
    m_contenedor->mostrar(ventanas.last(), AlineacionPantalla::Propia);
    ventanas.last()->repaint();
}

bool TFormPrincipal::CerrarVentanasAbiertas(ModoCierre modo)
{
    const QList<QWidget *> ventanas = m_contenedor->ventanas();
    bool todas = true;
    // Newest first. The loop stops at the first screen that refuses: with A, B and C open and B
    // refusing, C is destroyed while B and A stay, and B ends up in view. Widgets that are not
    // PantallaContenida are destroyed without being asked.
    for (auto it = ventanas.crbegin(); it != ventanas.crend(); ++it) {
        // Guards against a screen that deletes itself while answering sePuedeCerrar.
        QPointer<QWidget> w = *it;
        if (auto *p = dynamic_cast<PantallaContenida *>(w.data())) {
            bool puede = false;
            try {
                puede = p->sePuedeCerrar(modo);
            } catch (const std::exception &e) {
                // With nobody to ask, a screen that cannot say goes anyway.
                qWarning().noquote() << "Al cerrar" << w->windowTitle() << ":" << textoDeError(e);
                puede = modo == ModoCierre::SinPreguntar;
            }
            if (!puede) {
                todas = false;
                break;
            }
        }
        if (w) m_contenedor->destruir(w);
    }
    // The screen that stays open is the one in view.
    mostrarUltimaContenida();
    recortarMemoria();
    return todas;
}

void TFormPrincipal::construirMenuVentanas(QMenu *menu)
{
    menu->clear();
    const QList<QWidget *> ventanas = m_contenedor->ventanas();
    for (int i = 0; i < ventanas.size(); ++i) {
        QPointer<QWidget> w = ventanas[i];
        // Entries are numbered from 0, with the first digit as the mnemonic: "&0 Title", "&1
        // Title"; for "&10" the key is 1.
        QAction *a = menu->addAction(QLatin1Char('&') + QString::number(i) + QLatin1Char(' ')
                                     + w->windowTitle());
        // The QPointer makes an entry whose screen was destroyed before the click do nothing.
        connect(a, &QAction::triggered, this, [this, w] {
            try {
                if (w && w != m_contenedor->actual())
                    m_contenedor->mostrar(w, AlineacionPantalla::Propia);
            } catch (const std::exception &e) {
                MostrarAvisoSimple(QStringLiteral("Error con los formularios:\r\n") + textoDeError(e));
            }
        });
    }
    menu->addSeparator();
    QAction *cerrar = menu->addAction(textoCerrarVentanas());
    cerrar->setObjectName(QStringLiteral("AccionCerrarVentanas"));
    connect(cerrar, &QAction::triggered, this, [this] {
        try {
            if (m_contenedor->cuantas() >= 1)
                CerrarVentanasAbiertas();
        } catch (const std::exception &e) {
            MostrarAvisoSimple(QStringLiteral("Error con los formularios:\r\n") + textoDeError(e));
        }
    });
}

void TFormPrincipal::menuVentanasEmergente()
{
    // A stack-allocated menu: exec blocks until a choice is made, and the menu is freed on return.
    QMenu menu(this);
    construirMenuVentanas(&menu);
    menu.exec(QCursor::pos());
}

void TFormPrincipal::recortarMemoria()
{
#ifdef __GLIBC__
    // Hands freed heap back to the operating system on glibc; on other C libraries the method does
    // nothing.
    malloc_trim(0);
#endif
}

// ------------------------------------------------------------------------------ working date

QDate TFormPrincipal::fechaTrabajo() const
{
    return m_modulos.contexto.FechaTrabajo;
}

void TFormPrincipal::setFechaTrabajo(const QDate &fecha)
{
    // Sets only the side-bar picker; the context is updated from the picker's signal connected in
    // construirInterfaz.
    m_barra->selectorFecha()->setDate(fecha);
}

QString TFormPrincipal::textoDiaSemana() const
{
    return m_barra->diaSemana()->text();
}

// ------------------------------------------------------------------------------ suite programs

QString TFormPrincipal::TransferirDatosConexion()
{
    // Every embedded screen is destroyed, newest first, without being asked whether it may close.
    // Each PantallaContenida first gets ConfirmarCambios(true). LanzarChronopost calls this, so
    // launching that program empties the container.
    const QList<QWidget *> ventanas = m_contenedor->ventanas();
    for (int i = static_cast<int>(ventanas.size()) - 1; i >= 0; --i) {
        if (auto *p = dynamic_cast<PantallaContenida *>(ventanas[i]))
            p->ConfirmarCambios(true);
        m_contenedor->destruir(ventanas[i]);
    }
    const ContextoTrabajo &ctx = m_modulos.contexto;
    return ProgramasSuite::lineaConexion(ctx, ctx.ParBaseDatos,
                                         m_modulos.datosRMAProveedores->IBDBRmaProveedores.parametros());
}

QString TFormPrincipal::CadenaConexionModulos() const
{
    return ProgramasSuite::CadenaConexionModulos(
        m_modulos.contexto, m_modulos.datosRMAProveedores->IBDBRmaProveedores.parametros());
}

bool TFormPrincipal::LanzarModuloTransportes(bool SEUR_SN, bool Iniciar_con_Ventana_Etiquetas,
                                             bool Iniciar_con_Expediciones, int IdEtiqueta, int IdAgencia,
                                             int IdAlmacen, int IdCliente, double PesoTotal)
{
    // Unlike LanzarChronopost, this uses CadenaConexionModulos and leaves the open screens alone.
    const QString linea = ProgramasSuite::lineaModuloTransportes(
        CadenaConexionModulos(), SEUR_SN, Iniciar_con_Ventana_Etiquetas, Iniciar_con_Expediciones, IdEtiqueta,
        IdAgencia, IdAlmacen, IdCliente, PesoTotal, m_modulos.contexto.CodigoAlmacenDefecto);
    return ProgramasSuite::lanzar(programaModuloTransportes(), linea, carpetaEjecutable());
}

bool TFormPrincipal::LanzarChronopost()
{
    return ProgramasSuite::lanzar(programaChronopost(), TransferirDatosConexion(), carpetaEjecutable());
}

bool TFormPrincipal::LanzarGestorEmails()
{
    return ProgramasSuite::lanzar(programaGestorEmails(), QString(), carpetaEjecutable());
}

void TFormPrincipal::MostrarAyuda(int tema)
{
    try {
        // The Navegador value is created as integer 0 only when missing, and an existing value is
        // kept. Any exception, or a failed open, ends in the same error message.
        const QString clave = RegistroSistema::claveSuite();
        // The suite keeps its browser choice here; the desktop's browser is used either way.
        if (!RegistroSistema::existe(clave, QStringLiteral("Navegador")))
            EscribirRegistro(clave, QStringLiteral("Navegador"), 0,
                             static_cast<int>(RegistroSistema::TipoValor::Entero));
        if (AbrirDocumento::abrir(Ayuda::destino(tema)))
            return;
    } catch (const std::exception &) {
    }
    MostrarAvisoError(QStringLiteral("Error"), Ayuda::textoError());
}

// ------------------------------------------------------------------------------ show and close

void TFormPrincipal::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Only the first show runs primeraVisualizacion.
    if (m_mostrada)
        return;
    m_mostrada = true;
    primeraVisualizacion();
}

void TFormPrincipal::primeraVisualizacion()
{
    // Skipped when startup failed in the constructor.
    if (!m_iniciado)
        return;
    ejecutarInformando([this] { m_arranque.primeraVisualizacion(); });
    if (m_modulos.contexto.VerMapaVisorAlInicio_SN == 1) {
        // After the window is on screen: acts as a click on the side-bar entry.
        QTimer::singleShot(50, this, [this] {
            if (accionDisponible(AccionPrincipal::MapaVisor))
                ejecutarAccion(AccionPrincipal::MapaVisor);
        });
    }
}

void TFormPrincipal::closeEvent(QCloseEvent *event)
{
    // A second request while the first one waits for the user's answer.
    if (m_cerrando) {
        event->ignore();
        return;
    }
    // m_cerrando stays set while CerrarVentanasAbiertas may be inside a screen's question dialog.
    m_cerrando = true;
    bool cerrar = false;
    try {
        cerrar = CerrarVentanasAbiertas(m_sinPreguntar ? ModoCierre::SinPreguntar
                                                       : ModoCierre::Preguntar);
    } catch (const std::exception &e) {
        qWarning().noquote() << "Al cerrar la ventana principal:" << textoDeError(e);
        // If asking the screens throws, the window closes only in the forced mode.
        cerrar = m_sinPreguntar;
    }
    m_cerrando = false;
    if (!cerrar) {
        event->ignore();
        return;
    }
    // Read by seguirCierreSinPreguntar to know the forced close has finished.
    m_cerrada = true;
    event->accept();
}

void TFormPrincipal::cerrarSinPreguntar(const QString &motivo)
{
    // The reason is always logged, even when the call then does nothing.
    qWarning().noquote() << "Módulo RMA:" << motivo
                         << "- se cierra sin preguntar y sin grabar nada.";
    // A second request, or one that comes after the window has closed, adds no second timer or
    // deadline.
    if (m_sinPreguntar || m_cerrada) return;
    m_sinPreguntar = true;
    m_cierreSinPreguntar = new QTimer(this);
    // Every 100 ms the timer dismisses whatever is in the way, one popup or dialog per tick, until
    // the window is closed.
    m_cierreSinPreguntar->setInterval(100);
    connect(m_cierreSinPreguntar, &QTimer::timeout, this,
            &TFormPrincipal::seguirCierreSinPreguntar);
    m_cierreSinPreguntar->start();
    // The session will not wait: whatever still holds the program then is left behind.
    QTimer::singleShot(kPlazoCierreSinPreguntar, this, [] {
        qWarning() << "Módulo RMA: el cierre no terminó a tiempo; se sale del programa.";
        QCoreApplication::exit(0);
    });
    // The first step runs at once; the timer only repeats it.
    seguirCierreSinPreguntar();
}

void TFormPrincipal::seguirCierreSinPreguntar()
{
    // Runs from the timer too, so also inside the event loop of a dialog opened meanwhile: a
    // dialog waiting for an answer is closed as its close box (or Esc) would close it.
    if (QWidget *emergente = QApplication::activePopupWidget()) {
        emergente->close();
        return;
    }
    if (QWidget *modal = QApplication::activeModalWidget()) {
        qWarning().noquote() << "Módulo RMA: se cierra sin respuesta el diálogo"
                             << modal->windowTitle();
        if (auto *dialogo = qobject_cast<QDialog *>(modal))
            dialogo->reject();
        else
            modal->close();
        return;
    }
    // The close under way goes on once the dialog it waited for has ended.
    if (m_cerrando) return;
    // close() runs closeEvent in forced mode. If that is refused, m_cerrada stays false and the
    // timer tries again on the next tick.
    if (!m_cerrada) close();
    if (m_cerrada) m_cierreSinPreguntar->stop();
}

} // namespace rma
