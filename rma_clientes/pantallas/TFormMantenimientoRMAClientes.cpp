/*
 * Drives the customer RMA maintenance screen over the TDatosRMAClientes data module. It has a list
 * tab fed by qResultadoConsulta, filtered by company, and a record tab that follows the module's
 * browse list of header ids, RxCabeceraClientes. Each move in that list reaches alMoverLista,
 * which calls CargarRMAActual. That call reloads the header and its lines and refreshes the
 * customer data, the line buttons, the solved box, the barcode and the notes warning. The flags
 * m_silenciarLista and m_cargando stop repositioning and nested loads from starting a load of
 * their own. The windows behind each operation come from the DialogosRMAClientes registry, which
 * warns the user when a slot is empty.
 */
#include "rma_clientes/pantallas/TFormMantenimientoRMAClientes.h"

#include "contexto/ContextoTrabajo.h"
#include "contexto/PermisosUsuario.h"
#include "contexto/Preferencias.h"
#include "contexto/TDatos.h"
#include "data/Mensajes.h"
#include "data/TbvRxMemoryData.h"
#include "informes/TDatosInformes.h"
#include "rma_clientes/ClienteCabeceraRMA.h"
#include "rma_clientes/CodigosRMAClientes.h"
#include "rma_clientes/SentenciasRMAClientes.h"
#include "rma_clientes/TDatosRMAClientes.h"
#include "rma_proveedores/TDatosRMAProveedores.h"
#include "ui/TbvBoton.h"
#include "ui/TbvDBCheckBox.h"
#include "ui/TbvDBEdit.h"
#include "ui/TbvDBEditLookup.h"
#include "ui/TbvDBGrid.h"
#include "ui/TbvDBLookupCombo.h"
#include "ui/TbvRadioGroup.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

namespace rma {

// A function-local static gives one registry per process, built on first use, so whatever fills
// its members is seen by every screen that reads it.
DialogosRMAClientes &DialogosRMAClientes::instalados()
{
    static DialogosRMAClientes d;
    return d;
}

void DialogosRMAClientes::avisarNoDisponible()
{
    MostrarAviso(TextosRMAClientes::Aviso, TextosRMAClientes::NoDisponible);
}

// ContextoTrabajo::actual() is dereferenced here, so a current work context must exist before the
// screen is built. The list query runs in the module's transaction.
TFormMantenimientoRMAClientes::TFormMantenimientoRMAClientes(TDatosRMAClientes &rma,
                                                             QWidget *parent)
    : TFormMantenimientoRMA(parent), qResultadoConsulta(&rma.transaccion()), m_rma(rma),
      m_reglas(rma, *ContextoTrabajo::actual()),
      m_cliente(std::make_unique<ClienteCabeceraRMA>(rma, *ContextoTrabajo::actual()))
{
    setObjectName(QStringLiteral("TFormMantenimientoRMAClientes"));
    setWindowTitle(TextosRMAClientes::Titulo);
    setAccessibleName(TextosRMAClientes::Caption);
    qResultadoConsulta.setObjectName(QStringLiteral("qResultadoConsulta"));
    // By series and number: the index gives the first rows at once, where sorting by the
    // lines' location first would sort every line of the company before showing any.
    qResultadoConsulta.SQL = SentenciasRMAClientes::listaMantenimiento(
        SentenciasRMAClientes::OrdenListaMantenimiento::SerieNumero);
    // These tell the base screen what to use: the query for the list, the header dataset for the
    // record, the browse list for moving between RMAs, IDCABRMA as the key and the EMPRESA
    // parameter as the main filter.
    DataSourcebvQuery = &qResultadoConsulta;
    DataSourcebvTable = &rma.IBDSETCabeceraRMAClientes;
    NavegacionFicha = &rma.RxCabeceraClientes;
    IdPrincipal = QStringLiteral("IDCABRMA");
    IdFiltroPrincipal = QStringLiteral("Empresa");
    FiltroPrincipal = QStringLiteral("EMPRESA");
    CamposCasilla = SentenciasRMAClientes::camposCasillaListaMantenimiento();
    OrigenesCampos = SentenciasRMAClientes::origenesListaMantenimiento();
    ProcedureAbrirbvQuery = [this] { abrirLista(); };
    AlineamientoFormulario = AlineacionPantalla::Llenar;
    const QStringList columnas = SentenciasRMAClientes::columnasListaMantenimiento();
    bvDBGridLista()->setColumnasDiseno(columnas);
    // The list's fields carry the grid's titles, so filters and "Ordenado Por:" read them too.
    QHash<QString, QString> etiquetas = SentenciasRMAClientes::etiquetasCabecera();
    etiquetas.insert(SentenciasRMAClientes::etiquetasLineas());
    etiquetas.insert(QStringLiteral("SERIE"), QStringLiteral("Serie"));
    for (const QString &c : columnas) {
        const TbvDBGrid::Columna columna = TbvDBGrid::Columna::desdeTexto(c);
        etiquetas.insert(columna.campo, columna.titulo);
    }
    qResultadoConsulta.fijarEtiquetas(etiquetas);
    bvDBGridLista()->presentacion().textosCodigos =
        SentenciasRMAClientes::textosCodigosListaMantenimiento();

    construirFicha();

    // What the data module asks of the screen while it is the one shown.
    TDatosRMAClientes::Enlaces &e = m_rma.enlaces;
    // Each of these lambdas captures this; the destructor resets all four so the module never
    // calls into a destroyed screen.
    e.pantallaVisible = [this] { return isVisible(); };
    e.tipoClientePantalla = [this] { return TipoCliente; };
    e.refrescarSerieNumero = [this] { actualizarCodigoBarras(); };
    e.controlesCabecera = [this](bool activos) { panelFicha()->setUpdatesEnabled(activos); };

    connect(&m_rma.RxCabeceraClientes, &ConjuntoDatos::posicionCambiada, this,
            [this] { alMoverLista(); });
    connect(&m_rma.IBDSETCabeceraRMAClientes, &ConjuntoDatos::estadoCambiado, this,
            [this](EstadoConjunto estado) {
                // Returning to browsing locks series and number again and ends any line-adding
                // state. Any other active state is the start of an edit or insert, so its starting
                // series, number and date are kept.
                if (estado == EstadoConjunto::Navegacion) {
                    controlesSerieNumero(false);
                    AnadiendoLinea = false;
                } else if (estado != EstadoConjunto::Inactivo) {
                    // What series, number and date were when the edit began.
                    const TbvIBDataSet &c = m_rma.IBDSETCabeceraRMAClientes;
                    m_serieRecordada = c.campo(QStringLiteral("SERIE")).valor();
                    m_numeroRecordado = c.campo(QStringLiteral("NUMERO")).valor();
                    m_fechaRecordada = c.campo(QStringLiteral("FECHAALTA")).valor();
                }
            });
}

TFormMantenimientoRMAClientes::~TFormMantenimientoRMAClientes()
{
    TDatosRMAClientes::Enlaces &e = m_rma.enlaces;
    e.pantallaVisible = nullptr;
    e.tipoClientePantalla = nullptr;
    e.refrescarSerieNumero = nullptr;
    e.controlesCabecera = nullptr;
}

void TFormMantenimientoRMAClientes::abrirLista()
{
    qResultadoConsulta.cerrar();
    // The company filter is bound between close and open, so each reopen uses the current filter
    // value.
    qResultadoConsulta.ParamByName(QStringLiteral("EMPRESA"), valorFiltroPrincipal());
    qResultadoConsulta.abrir();
}

int TFormMantenimientoRMAClientes::idCabecera() const
{
    const TbvIBDataSet &c = m_rma.IBDSETCabeceraRMAClientes;
    // 0 stands for "no header", both when the dataset is closed and when it is empty; callers rely
    // on that.
    if (!c.activo() || c.vacio()) return 0;
    return c.campo(QStringLiteral("IDCABRMA")).comoEntero();
}

int TFormMantenimientoRMAClientes::idLinea() const
{
    const TbvIBDataSet &l = m_rma.IBDSETLineasRMAClientes;
    if (!l.activo() || l.vacio()) return 0;
    return l.campo(QStringLiteral("IDLINRMA")).comoEntero();
}

// ------------------------------------------------------------------------------ opening

void TFormMantenimientoRMAClientes::recibirArgumentos(const QVariantList &argumentos)
{
    // QVariantList::value() yields an invalid QVariant for a missing index, so absent arguments
    // become 0, which means "none".
    IdRMAPedido = argumentos.value(0).toInt();
    IdLineaPedida = argumentos.value(1).toInt();
    // Before the first show, the ids are only stored and FormShow uses them. Once the screen is
    // shown, it moves there at once.
    if (!Visualizado || IdRMAPedido <= 0) return;
    ejecutarInformando([this] {
        irARMA(IdRMAPedido);
        volverALinea(IdLineaPedida);
        if (PageControl()->currentIndex() != 1) IrAFichaDesdeLista();
    });
}

void TFormMantenimientoRMAClientes::FormShow()
{
    ContextoTrabajo &ctx = *ContextoTrabajo::actual();
    const Preferencias &p = m_rma.preferencias();
    // ModoLista 1 opens on the list (page 0). Any other value opens on the record (page 1), as set
    // after the base FormShow below.
    ModoMantenimiento = p.ModoLista == 1 ? 1 : 2;
    // Before the base opens the list: "Visualizar SOLO datos del usuario Activo" keeps its
    // opening, "  &Inicial" and every search to the user's RMAs, as the browse list is.
    ColumnaRestriccionUsuario = m_reglas.columnaRestriccionUsuario();
    botonFormulario1->setToolTip(p.FormularioDefecto_1);
    botonFormulario2->setToolTip(p.FormularioDefecto_2);
    botonFormulario1->setVisible(p.IdFormularioDefecto_1 >= 1);
    botonFormulario2->setVisible(p.IdFormularioDefecto_2 >= 1);
    // With UnSoloArticuloCliente set to 1, the lines area shows the single-line panel instead of
    // the grid, and the delete button is relabelled "Ver Ficha".
    zonaLineas->setCurrentIndex(p.UnSoloArticuloCliente == 1 ? 1 : 0);
    botonLinea(QStringLiteral("Borrar Línea"))
        ->setText(p.UnSoloArticuloCliente == 1 ? QStringLiteral("Ver Ficha")
                                               : QStringLiteral("Borrar Línea"));
    ejecutarInformando([&] {
        TDatosRMAProveedores &prov = *TDatosRMAProveedores::instancia();
        prov.abrirEmpresa(ctx.IdEmpresa);
        prov.abrirSeriesDocumentos(ctx.IdEmpresa);
        prov.abrirAlmacenes(ctx.IdGrupoEmpresas);
        // Closing before binding the new group or company and reopening makes each lookup reread
        // with the current context.
        auto reabrir = [](TbvIBQuery &q, const char *parametro, int valor) {
            q.cerrar();
            q.ParamByName(QString::fromLatin1(parametro), valor);
            q.abrir();
        };
        reabrir(m_rma.IBQAgenciasTransportes, "ParGrupoEmpresas", ctx.IdGrupoEmpresas);
        reabrir(m_rma.IBQAverias, "IDGRUPOEMPRESA", ctx.IdGrupoEmpresas);
        reabrir(m_rma.IBQLocalizaciones, "IDGRUPOEMPRESA", ctx.IdGrupoEmpresas);
        m_rma.transaccion().commitRetaining();
        // The browse list is loaded only when the module does not already hold it open.
        if (!m_rma.RxCabeceraClientes.activo()) m_rma.CargarRxCabeceraClientes();
    });
    // The base FormShow runs after ColumnaRestriccionUsuario is set, so the list it opens is
    // already restricted to the user.
    TFormMantenimientoRMA::FormShow();
    PageControl()->setCurrentIndex(ModoMantenimiento == 1 ? 0 : 1);
    paginasCabecera->setCurrentIndex(0);
    ejecutarInformando([this] {
        // irARMA runs silently here, so the load happens once, in the explicit CargarRMAActual
        // that follows.
        m_silenciarLista = true;
        if (IdRMAPedido > 0) irARMA(IdRMAPedido);
        m_silenciarLista = false;
        CargarRMAActual();
        if (IdLineaPedida > 0) volverALinea(IdLineaPedida);
    });
    // A zero-delay timer runs after the show event has been handled, when the window is already on
    // screen.
    QTimer::singleShot(0, this, [this] { DespuesDeMostrar(); });
}

void TFormMantenimientoRMAClientes::DespuesDeMostrar()
{
    // The notes warning and the two selection checks run only on the screen's first show, not on
    // later reopenings.
    if (m_mostradaUnaVez) return;
    m_mostradaUnaVez = true;
    MostrarNotas = true;
    ejecutarInformando([this] {
        AvisoNotas();
        const Preferencias &p = m_rma.preferencias();
        if (TDatos *datos = TDatos::instancia()) {
            // Each selection runs only when its preference is exactly 1, and only when the TDatos
            // instance exists.
            if (p.ComprobarDiasValidez == 1) datos->RealizarSeleccion(1, p.DiasValidezC);
            if (p.ComprobarDiasSolucion == 1) datos->RealizarSeleccion(2, p.DiasSolucionC);
        }
    });
    if (zonaLineas->currentIndex() == 0 && rejillaLineas->isVisible()) rejillaLineas->setFocus();
    // Taking the focus puts a grid without a current cell on its first row.
    if (IdLineaPedida > 0) volverALinea(IdLineaPedida);
    IdLineaPedida = 0;
}

void TFormMantenimientoRMAClientes::FormClose()
{
    // The browse list stays with the data module; the screen stops following it.
    m_silenciarLista = true;
    TFormMantenimientoRMA::FormClose();
}

// ------------------------------------------------------------------------------ the current RMA

void TFormMantenimientoRMAClientes::alMoverLista()
{
    // Moves caused by the screen itself, by a load in progress or by the module refilling the
    // browse list do not reload the RMA.
    if (m_silenciarLista || m_cargando || m_rma.CargandoRxCabecera()) return;
    ejecutarInformando([this] { CargarRMAActual(); });
    actualizarNavegador();
}

// A missing id is searched for again after reading the whole browse list. If it is still missing,
// a row holding only that id is appended (for example, a header just saved), so the record view
// can land on it. The previous silence flag is restored, so a call made inside a silenced block
// stays silent.
void TFormMantenimientoRMAClientes::irARMA(int id)
{
    if (id <= 0) return;
    TbvRxMemoryData &lista = m_rma.RxCabeceraClientes;
    if (!lista.activo()) lista.abrir();
    const bool antes = m_silenciarLista;
    m_silenciarLista = true;
    if (!lista.localizar(QStringLiteral("IDCABRMA"), id)) {
        lista.leerTodo();
        if (!lista.localizar(QStringLiteral("IDCABRMA"), id)) {
            lista.anadir();
            lista.campo(QStringLiteral("IDCABRMA")).fijarValor(id);
            lista.grabar();
        }
    }
    m_silenciarLista = antes;
    if (!m_silenciarLista) CargarRMAActual();
}

void TFormMantenimientoRMAClientes::CargarRMAActual()
{
    if (m_cargando || m_rma.CargandoRxCabecera()) return;
    // Fin resets m_cargando on every way out of this method, the early returns and exceptions
    // included, so a failed load cannot block later ones.
    m_cargando = true;
    struct Fin
    {
        bool &b;
        ~Fin() { b = false; }
    } fin{m_cargando};
    TbvIBDataSet &c = m_rma.IBDSETCabeceraRMAClientes;
    TbvIBDataSet &l = m_rma.IBDSETLineasRMAClientes;
    // 1-2: the line being edited is saved, the header and its lines read again.
    if (l.activo() && l.enEdicion()) l.grabar();
    if (c.activo() && c.estado() == EstadoConjunto::Insercion) return;
    TbvRxMemoryData &lista = m_rma.RxCabeceraClientes;
    // With an empty or closed browse list, the id is 0.
    const int id =
        lista.activo() && !lista.vacio() ? lista.campo(QStringLiteral("IDCABRMA")).comoEntero() : 0;
    // The record panel stops painting during the reload, and Pintar turns painting back on however
    // the method exits.
    panelFicha()->setUpdatesEnabled(false);
    struct Pintar
    {
        QWidget *w;
        ~Pintar() { w->setUpdatesEnabled(true); }
    } pintar{panelFicha()};
    m_rma.abrirRMA(id);
    controlesSerieNumero(false);
    // 3: the customer's code.
    editCliente->setText(m_cliente->cargarClienteCabecera());
    // 4: the customer data list.
    mostrarDatosCliente();
    // 5: what the line buttons may do.
    actualizarBotonesLinea();
    // 6: line count and the purchase data of the line's serial.
    // The lines of one RMA are few: the dataset already holds them all.
    if (l.activo()) l.leerTodo();
    NumeroLineas = l.activo() ? l.recuento() : 0;
    {
        TbvIBQuery &compras = m_rma.QDatosdeCompras;
        compras.cerrar();
        // The serial comes from the current line (the first after opening). When it is 0, the
        // purchase query stays closed.
        const int serie = l.activo() && !l.vacio() ? l.campo("NUMSERIEENTRADA").comoEntero() : 0;
        if (serie > 0) {
            compras.ParamByName(QStringLiteral("IDNUMEROSERIE"), serie);
            compras.abrir();
        }
    }
    // 7: the header's solved state from its lines.
    casillaSolucionado->setChecked(m_reglas.cabeceraSolucionada());
    // 8: barcode and notes.
    actualizarCodigoBarras();
    AvisoNotas();
}

void TFormMantenimientoRMAClientes::AvisoNotas()
{
    const TbvIBDataSet &c = m_rma.IBDSETCabeceraRMAClientes;
    // IdRMANotasMostradas remembers the last RMA whose notes were shown. Notes are skipped only
    // when the same RMA is shown again: going A, B, A shows A's notes again, but reloading A twice
    // shows them once.
    if (!MostrarNotas || !c.activo() || c.vacio()) return;
    const int id = c.campo(QStringLiteral("IDCABRMA")).comoEntero();
    const QString notas = c.campo(QStringLiteral("NOTASRMA")).comoTexto();
    if (notas.trimmed().isEmpty() || id == IdRMANotasMostradas) return;
    IdRMANotasMostradas = id;
    const QString aviso =
        TextosRMAClientes::avisoNotas(c.campo(QStringLiteral("RMAASIGNADO")).comoTexto(), notas);
    // The warning goes over the RMA it is about: the screen paints it first (the load that
    // called here still holds the record panel's painting).
    QTimer::singleShot(0, this, [this, id, aviso] {
        const TbvIBDataSet &cabecera = m_rma.IBDSETCabeceraRMAClientes;
        if (!isVisible() || !cabecera.activo() || cabecera.vacio() ||
            cabecera.campo(QStringLiteral("IDCABRMA")).comoEntero() != id) {
            // Gone before it could be read: its notes are still to be shown.
            if (IdRMANotasMostradas == id) IdRMANotasMostradas = 0;
            return;
        }
        repaint();
        MostrarAviso(TextosRMAClientes::Aviso, aviso);
    });
}

void TFormMantenimientoRMAClientes::mostrarDatosCliente()
{
    listaDatosCliente->clear();
    listaDatosCliente->addItems(m_cliente->lineasDatosCliente());
}

void TFormMantenimientoRMAClientes::actualizarCodigoBarras()
{
    const TbvIBDataSet &c = m_rma.IBDSETCabeceraRMAClientes;
    const QString codigo = c.activo() && !c.vacio()
                               ? c.campo(QStringLiteral("RMAASIGNADO")).comoTexto().trimmed()
                               : QString();
    QPixmap imagen;
    // An empty or blank code skips generation, and the null pixmap then clears the label.
    if (!codigo.isEmpty()) {
        if (TDatosInformes *informes = TDatosInformes::instancia()) {
            try {
                // Generation leaves the image bytes in the CodigoBarras field of RxDatosSeleccion,
                // which are read back right away.
                informes->GenerarCodigoBarras(codigo);
                imagen.loadFromData(informes->RxDatosSeleccion.campo(QStringLiteral("CodigoBarras"))
                                        .valor()
                                        .toByteArray());
            } catch (const std::exception &) {
                // A code the symbology cannot hold leaves the image empty; the RMA is still usable.
            }
        }
    }
    // The image is scaled to the label's size, keeping its aspect ratio; a null image is set as
    // is.
    if (!imagen.isNull())
        imagen = imagen.scaled(imagenCodigoBarras->size(), Qt::KeepAspectRatio,
                               Qt::SmoothTransformation);
    imagenCodigoBarras->setPixmap(imagen);
    imagenCodigoBarras->setAccessibleDescription(codigo);
}

void TFormMantenimientoRMAClientes::actualizarBotonesLinea()
{
    const TbvIBDataSet &l = m_rma.IBDSETLineasRMAClientes;
    const bool hayLinea = l.activo() && !l.vacio();
    auto boton = [this](const char *texto) { return botonLinea(QString::fromUtf8(texto)); };
    // In single-article mode, Añadir is disabled once the line has an article, Recepción once
    // reception is pending, and Solución once the line is solved; with no line, all three stay
    // enabled.
    if (m_rma.preferencias().UnSoloArticuloCliente == 1) {
        const bool conArticulo =
            hayLinea && l.campo(QStringLiteral("ARTICULOENTRADA")).comoEntero() > 0;
        boton("Añadir")->setEnabled(!conArticulo);
        boton("Recepción")
            ->setEnabled(!hayLinea ||
                         l.campo(QStringLiteral("PENDIENTERECEPCION")).comoEntero() == 0);
        boton("Solución")
            ->setEnabled(!hayLinea || l.campo(QStringLiteral("SOLUCIONADO")).comoEntero() == 0);
    } else {
        for (const char *t : {"Añadir", "Recepción", "Solución"})
            boton(t)->setEnabled(true);
    }
    // Cambio Directo is disabled once the line has a MOVENTRADA1 value.
    boton("Cambio Directo")
        ->setEnabled(!hayLinea || l.campo(QStringLiteral("MOVENTRADA1")).comoEntero() == 0);
    // The warranty-type choice is enabled only for a line whose GARANTIA is 1.
    grupoTipoGarantia->setEnabled(hayLinea &&
                                  l.campo(QStringLiteral("GARANTIA")).comoEntero() == 1);
}

void TFormMantenimientoRMAClientes::volverALinea(int id)
{
    TbvIBDataSet &l = m_rma.IBDSETLineasRMAClientes;
    // Without a positive id or open lines, the position stays where it is, but the buttons are
    // still refreshed for the current line.
    if (id > 0 && l.activo()) l.localizar(QStringLiteral("IDLINRMA"), id);
    actualizarBotonesLinea();
}

void TFormMantenimientoRMAClientes::posicionarFicha(const QVariant &id)
{
    irARMA(id.toInt());
}

// ------------------------------------------------------------------------------ navigator

void TFormMantenimientoRMAClientes::controlesSerieNumero(bool editables)
{
    comboSerie->setEnabled(editables);
    editNumero->setReadOnly(!editables);
}

void TFormMantenimientoRMAClientes::accionNavegador(BotonNavegador boton)
{
    // Cases handled here return early; the rest, and Refrescar on the list tab, go to the base
    // navigator.
    const bool ficha = PageControl()->currentIndex() == 1;
    TbvIBDataSet &c = m_rma.IBDSETCabeceraRMAClientes;
    switch (boton) {
    case BotonNavegador::Insertar: {
        if (!ficha) PageControl()->setCurrentIndex(1);
        // A pending header edit is saved before the new header is appended. The lines are closed
        // because the new header has none yet.
        if (c.enEdicion()) c.grabar();
        if (!c.activo()) m_rma.abrirRMA(0);
        c.anadir();
        m_rma.IBDSETLineasRMAClientes.cerrar();
        controlesSerieNumero(true);
        editCliente->clear();
        listaDatosCliente->clear();
        casillaSolucionado->setChecked(false);
        imagenCodigoBarras->clear();
        editReferencia->setFocus();
        return;
    }
    case BotonNavegador::Editar: {
        if (!ficha) PageControl()->setCurrentIndex(1);
        c.editar();
        PermisosUsuario *p = PermisosUsuario::instancia();
        // Series and number become editable on edit only with TIPOACCESO_MODIFICAR_SERIENUM, or
        // when no permissions object exists.
        controlesSerieNumero(!p || p->activo(QStringLiteral("TIPOACCESO_MODIFICAR_SERIENUM")));
        editReferencia->setFocus();
        return;
    }
    case BotonNavegador::Grabar: {
        // Whether the save is an insertion is read before grabar(), which leaves insert state. A
        // new header enters the browse list through irARMA, and an existing one is simply
        // reloaded.
        const bool nueva = c.estado() == EstadoConjunto::Insercion;
        m_reglas.prepararGrabacion(casillaPortesPagados->isChecked());
        c.grabar();
        if (nueva)
            irARMA(idCabecera());
        else
            CargarRMAActual();
        return;
    }
    case BotonNavegador::Cancelar:
        c.cancelar();
        m_rma.IBDSETLineasRMAClientes.cancelar();
        CargarRMAActual();
        return;
    case BotonNavegador::Borrar: {
        if (!ficha) PageControl()->setCurrentIndex(1);
        PermisosUsuario *p = PermisosUsuario::instancia();
        // The delete permission is checked before asking for confirmation. A refusal or a "no"
        // leaves everything as it was.
        if (p &&
            !p->permitido(TiposPermiso::Borrar, QStringLiteral("TIPOACCESO_CAB_RMACLIENTES"), true))
            return;
        if (!PedirConfirmacion(TextosMantenimiento::TituloBorrar,
                               TextosMantenimiento::PreguntaBorrar))
            return;
        editCliente->clear();
        // The id is read before deleting, because idCabecera() reads the current record, which the
        // delete removes.
        const int id = idCabecera();
        c.borrar();
        TbvRxMemoryData &lista = m_rma.RxCabeceraClientes;
        // The id's row is removed from the browse list silently, and then one explicit load shows
        // whichever RMA the list now points at.
        m_silenciarLista = true;
        if (lista.activo() && lista.localizar(QStringLiteral("IDCABRMA"), id)) lista.borrar();
        m_silenciarLista = false;
        CargarRMAActual();
        return;
    }
    case BotonNavegador::Refrescar:
        if (ficha) {
            CargarRMAActual();
            return;
        }
        break;
    default:
        break;
    }
    TFormMantenimientoRMA::accionNavegador(boton);
    // After a move made by the base on the record tab, the panel is enabled and the focus goes to
    // the series.
    if (ficha && (boton == BotonNavegador::Primero || boton == BotonNavegador::Anterior ||
                  boton == BotonNavegador::Siguiente || boton == BotonNavegador::Ultimo)) {
        panelFicha()->setEnabled(true);
        comboSerie->setFocus();
    }
}

// ------------------------------------------------------------------------------ header edits

void TFormMantenimientoRMAClientes::ClienteElegido(int idCliente)
{
    elegirCliente([&] {
        // The lambda captures idCliente by reference; this is sound because elegirCliente calls it
        // synchronously.
        return m_cliente->elegirCliente(idCliente, m_cliente->clienteOcasional(), TipoCliente);
    });
}

void TFormMantenimientoRMAClientes::elegirCliente(const std::function<bool()> &eleccion)
{
    ejecutarInformando([&] {
        // A failed or refused choice puts back the code shown before, CodigoClienteAnterior.
        if (!eleccion()) {
            editCliente->setText(CodigoClienteAnterior);
            return;
        }
        editCliente->setText(m_cliente->cargarClienteCabecera());
        mostrarDatosCliente();
    });
}

void TFormMantenimientoRMAClientes::DatosDefecto()
{
    ejecutarInformando([this] {
        m_reglas.DatosDefecto();
        CargarRMAActual();
    });
    // The focus moves to the transport notes after the defaults are loaded into the RMA.
    memoNotasTransporte->setFocus();
}

void TFormMantenimientoRMAClientes::BuscarRMAAsignado()
{
    const DialogosRMAClientes &d = DialogosRMAClientes::instalados();
    if (!d.buscarRMA) {
        DialogosRMAClientes::avisarNoDisponible();
        return;
    }
    const TbvIBDataSet &c = m_rma.IBDSETCabeceraRMAClientes;
    const bool hay = c.activo() && !c.vacio();
    const int id =
        d.buscarRMA(hay ? c.campo(QStringLiteral("SERIE")).comoEntero() : 0,
                    hay ? c.campo(QStringLiteral("CODIGOSERIE")).comoTexto() : QString());
    // -1 (cancelled) returns silently, 0 (nothing found) warns, and any other value is moved to.
    if (id < 0) return;
    if (id == 0) {
        MostrarAviso(TextosRMAClientes::Aviso, TextosRMAClientes::DocumentoNoEncontrado);
        return;
    }
    ejecutarInformando([&] { irARMA(id); });
}

void TFormMantenimientoRMAClientes::AltaClienteOcasional()
{
    PermisosUsuario *p = PermisosUsuario::instancia();
    // Without read access to ACCESO_CLIENTE_OCASIONAL, nothing opens; with no permissions object,
    // the window opens.
    if (p && !p->permitido(TiposPermiso::Lectura, QStringLiteral("ACCESO_CLIENTE_OCASIONAL"), true))
        return;
    DialogosRMAClientes::abrir(DialogosRMAClientes::instalados().clientesOcasionales);
}

void TFormMantenimientoRMAClientes::Imprimir()
{
    // On the list tab, printing is the base's. On the record tab, the barcode is regenerated
    // first, and the form gets the current header id (0 when none).
    if (PageControl()->currentIndex() == 0) {
        TFormMantenimientoRMA::Imprimir();
        return;
    }
    actualizarCodigoBarras();
    DialogosRMAClientes::abrir(DialogosRMAClientes::instalados().imprimirFormulario, idCabecera());
}

} // namespace rma
