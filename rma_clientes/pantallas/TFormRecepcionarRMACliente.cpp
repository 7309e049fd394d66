/*
 * Receives several customer RMA lines at once. The header picks a customer or an RMA, the dates,
 * the warehouse and the location, and the grid shows m_recepcion.filas, where only the quantity to
 * receive can be typed and the selection is toggled. Every load, selection and reception goes
 * through m_recepcion inside ejecutarInformando. The warehouse and location the user confirms are
 * kept in members, and Aceptar copies them into a DatosRecepcion. The constructor runs construir
 * and then abrir, and a focus-change connection to the application keeps the hint label current
 * until the destructor cuts it.
 */
#include "rma_clientes/pantallas/TFormRecepcionarRMACliente.h"

#include "contexto/ContextoTrabajo.h"
#include "data/Mensajes.h"
#include "resolucion/BusquedasConfiguradas.h"
#include "rma_clientes/TDatosRMAClientes.h"
#include "rma_clientes/pantallas/TFormMantenimientoRMAClientes.h"
#include "ui/TbvBoton.h"
#include "ui/TbvComun.h"
#include "ui/TbvDBDateTimePicker.h"
#include "ui/TbvDBEditLookup.h"
#include "ui/TbvDBGrid.h"
#include "ui/TbvGroupBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace rma {

namespace {

// Tooltip of the "receive into warehouse" check box; the decision itself is taken by
// m_recepcion.Aceptar from DatosRecepcion::recepcionarEnAlmacen.
const QString kHintRecepcionAlmacen =
    QStringLiteral("Si se marca esta opción introducirá el Artículo Recepcionado en el Stock del "
                   "Almacén indicado.");
// Key hints shown in etiquetaPistas only while one of the four lookup edits has the focus (see
// actualizarPistas).
const QString kPistas = QStringLiteral(
    "F2 - Buscar por Código       F4 - Buscar por Nombre       F5  - Scan por Nombre");
// Field names of m_recepcion.filas that the grid handlers compare against; they must match the
// dataset's field names and the first column of the grid design.
const QString kSeleccionar = QStringLiteral("Seleccionar");
// The only field of the grid left writable; Space on it is passed on to editing instead of
// toggling the row.
const QString kCtdRecepcion = QStringLiteral("Ctd. Recepción");

// The suite's customers that have a customer RMA in progress in the working company.
DefinicionBusqueda busquedaClientes(int idEmpresa)
{
    // Starts from the configured customer search and appends a filter that keeps only customers
    // with a header in state 'P' of company idEmpresa that is not marked occasional. COALESCE
    // makes a null flag count as 0.
    DefinicionBusqueda d = definicionBusqueda(TipoBusqueda::Cliente);
    // The clause refers to C.IDCLIENTES, so the configured customer search must call its customer
    // table C.
    d.SQL.append(QStringLiteral("WHERE EXISTS (SELECT 1 FROM CABECERARMACLIENTES CR "
                                "WHERE (CR.CLIENTE = C.IDCLIENTES) AND "
                                "(COALESCE(CR.CLIENTEOCASIONALSN, 0) = 0) AND "
                                "(CR.ESTADO = 'P') AND (CR.EMPRESA = %1))")
                     .arg(idEmpresa));
    return d;
}

// The lines not received yet of the working company's customer RMAs.
DefinicionBusqueda busquedaRMAs()
{
    // Built from scratch rather than from a configured search, so every property the lookup needs
    // is set below.
    DefinicionBusqueda d;
    // One row per line whose PENDIENTERECEPCION is null or 0. IDCABRMA is selected but has no
    // display format, so it stays hidden and is what editRMA's confirmation reads.
    d.SQL = QStringList{
        QStringLiteral("SELECT C.RMAASIGNADO,"),
        QStringLiteral("C.NOMBRE, L.LINEA, A.CODIGO, L.NOMBREARTICULO, L.CANTIDADSALIDA1, "
                       "NS.NUMEROSERIE, C.IDCABRMA"),
        QStringLiteral("FROM CABECERARMACLIENTES C"),
        QStringLiteral("INNER JOIN LINEASRMACLIENTES L ON (L.CABRMA = C.IDCABRMA)"),
        QStringLiteral("LEFT OUTER JOIN ARTICULOS A ON (A.IDARTICULOS = L.ARTICULOENTRADA)"),
        QStringLiteral(
            "LEFT OUTER JOIN NUMEROSSERIE NS ON (NS.IDNUMEROSSERIE = L.NUMSERIEENTRADA)"),
        QStringLiteral("WHERE (COALESCE(L.PENDIENTERECEPCION, 0) = 0)"),
        QStringLiteral("ORDER BY L.LINEA")};
    // Each entry is "field@width@caption". There are seven visible columns, and IDCABRMA is not
    // among them.
    d.FormatoCampos = QStringList{QStringLiteral("RMAASIGNADO@15@RMA Asignado"),
                                  QStringLiteral("NOMBRE@30@Cliente"),
                                  QStringLiteral("LINEA@3@ L "),
                                  QStringLiteral("CODIGO@18@Cód. Artículo "),
                                  QStringLiteral("NOMBREARTICULO@35@Artículo"),
                                  QStringLiteral("CANTIDADSALIDA1@8@Cantidad"),
                                  QStringLiteral("NUMEROSERIE@20@Número Serie")};
    // One qualified column per entry of FormatoCampos, in the same order; the two lists must be
    // kept aligned when a column is added.
    d.OrigenFormatoCampos =
        QStringList{QStringLiteral("C.RMAASIGNADO"),    QStringLiteral("C.NOMBRE"),
                    QStringLiteral("L.LINEA"),          QStringLiteral("A.CODIGO"),
                    QStringLiteral("L.NOMBREARTICULO"), QStringLiteral("L.CANTIDADSALIDA1"),
                    QStringLiteral("NS.NUMEROSERIE")};
    d.OpcionesBusqueda = TOpciones::Filtrar_por_Empresa | TOpciones::Incluir_Valores_Repetidos;
    d.porEmpresa = true;
    d.Caption_Ventana = QStringLiteral("RMAs de Clientes");
    return d;
}

} // namespace

// m_recepcion is built from the same data module and context before construir runs, because
// construir binds the grid to m_recepcion.filas.
TFormRecepcionarRMACliente::TFormRecepcionarRMACliente(TDatosRMAClientes &datos,
                                                       ContextoTrabajo &contexto, QWidget *parent)
    : QDialog(parent), m_datos(datos), m_contexto(contexto), m_recepcion(datos, contexto)
{
    setObjectName(QStringLiteral("TFormRecepcionarRMACliente"));
    setWindowTitle(QStringLiteral("Recepción Múltiple de RMA de Cliente"));
    setModal(true);
    // Order matters: abrir writes into the controls that construir creates.
    construir();
    abrir();
}

TFormRecepcionarRMACliente::~TFormRecepcionarRMACliente()
{
    // Hiding a window still on screen moves the focus after this part of it is gone.
    disconnect(m_conexionFoco);
}

void TFormRecepcionarRMACliente::construir()
{
    // Transaction, company and company group handed to every lookup configured below.
    const AmbitoBusqueda ambito{m_datos.transaccion(), m_contexto.IdEmpresa,
                                m_contexto.IdGrupoEmpresas};
    auto *capa = new QVBoxLayout(this);
    capa->setContentsMargins(10, 8, 10, 8);

    // Captures ambito by reference, which is safe only because the lambda is used inside
    // construir. Every lookup gets this dialog as event filter, but eventFilter only acts on
    // editCliente.
    auto busqueda = [&](const QString &nombre, const DefinicionBusqueda &definicion) {
        auto *e = new TbvDBEditLookup;
        e->setObjectName(nombre);
        e->configurar(definicion, ambito);
        e->installEventFilter(this);
        e->Etiqueta = true;
        return e;
    };
    // Display-only fields for codes and names filled by the handlers; the two name fields below
    // also refuse focus, so Tab skips them.
    auto soloLectura = [](const QString &nombre, const QString &accesible) {
        auto *e = new QLineEdit;
        e->setObjectName(nombre);
        e->setReadOnly(true);
        e->setAccessibleName(accesible);
        return e;
    };
    auto fecha = [](const QString &nombre) {
        auto *f = new TbvDBDateTimePicker;
        f->setObjectName(nombre);
        return f;
    };

    editCodigoCliente =
        soloLectura(QStringLiteral("EditCodigoCliente"), QStringLiteral("Cód. Cliente"));
    editCodigoCliente->setMaximumWidth(120);
    editCliente =
        busqueda(QStringLiteral("bvDBEditLookupCliente"), busquedaClientes(m_contexto.IdEmpresa));
    editRMA = busqueda(QStringLiteral("bvDBEditLookupRMA"), busquedaRMAs());
    fechaRecepcion = fecha(QStringLiteral("DateTimePickerFechaRecepcion"));
    fechaEnvio = fecha(QStringLiteral("DateTimePickerFechaEnvio"));
    editAlmacen = busqueda(QStringLiteral("bvDBEditLookupAlmacen"),
                           definicionBusqueda(TipoBusqueda::Almacen));
    editAlmacen->setMaximumWidth(120);
    editNombreAlmacen =
        soloLectura(QStringLiteral("EditNombreAlmacen"), QStringLiteral("Nombre del almacén"));
    editNombreAlmacen->setFocusPolicy(Qt::NoFocus);
    editLocalizacion = busqueda(QStringLiteral("bvDBEditLookupLocalizacion"),
                                definicionBusqueda(TipoBusqueda::Localizacion));
    editLocalizacion->setMaximumWidth(120);
    editNombreLocalizacion = soloLectura(QStringLiteral("EditNombreLocalizacion"),
                                         QStringLiteral("Nombre de la localización"));
    editNombreLocalizacion->setFocusPolicy(Qt::NoFocus);
    // The "&p" gives the box its Alt+P shortcut.
    casillaAlmacen = new QCheckBox(QStringLiteral("  Rece&pcionar en Almacén"));
    casillaAlmacen->setObjectName(QStringLiteral("CheckBoxRecepcionarAlmacen"));
    casillaAlmacen->setToolTip(kHintRecepcionAlmacen);

    // The header: who, when and where.
    auto *grupo = new TbvGroupBox;
    grupo->setObjectName(QStringLiteral("GrupoCabecera"));
    auto *r = new QGridLayout(grupo);
    r->setContentsMargins(10, 12, 10, 10);
    r->setHorizontalSpacing(8);
    r->setVerticalSpacing(6);
    // Returns the label that tbv::campoEnRejilla creates, so the lookups can be given their labels
    // through Etiqueta1.
    auto campo = [&](const QString &texto, QWidget *control, int fila, int columna, int ancho = 1) {
        return tbv::campoEnRejilla(r, texto, control, fila, columna, ancho);
    };
    campo(QStringLiteral("Cód. Clien&te"), editCodigoCliente, 0, 0);
    QLabel *etiquetaCliente = campo(QStringLiteral("Buscar Por Clie&nte"), editCliente, 0, 2);
    QLabel *etiquetaRMA = campo(QStringLiteral("Buscar Por Nº &RMA"), editRMA, 0, 4);
    campo(QStringLiteral("&F. Recepción en Almacén"), fechaRecepcion, 1, 0);
    campo(QStringLiteral("F. &Envío por el Cliente"), fechaEnvio, 1, 2);
    QLabel *etiquetaAlmacen = campo(QStringLiteral("Al&macén"), editAlmacen, 2, 0);
    r->addWidget(editNombreAlmacen, 2, 2, 1, 2);
    QLabel *etiquetaLocalizacion = campo(QStringLiteral("&Localización"), editLocalizacion, 3, 0);
    r->addWidget(editNombreLocalizacion, 3, 2, 1, 2);
    r->addWidget(casillaAlmacen, 3, 4, 1, 2);
    editCliente->Etiqueta1 = etiquetaCliente;
    editRMA->Etiqueta1 = etiquetaRMA;
    editAlmacen->Etiqueta1 = etiquetaAlmacen;
    editLocalizacion->Etiqueta1 = etiquetaLocalizacion;
    r->setColumnStretch(1, 1);
    r->setColumnStretch(3, 2);
    r->setColumnStretch(5, 2);
    capa->addWidget(grupo);

    etiquetaPistas = new QLabel;
    etiquetaPistas->setObjectName(QStringLiteral("LabelPistas"));
    capa->addWidget(etiquetaPistas);

    // The lines to receive.
    TbvRxMemoryData &filas = m_recepcion.filas;
    // Marks every field read-only except "Ctd. Recepción". The grid is editable, but only that
    // column can be typed into; "Seleccionar" changes only through MarcarFilaActual, which writes
    // the dataset directly.
    for (int i = 0; i < filas.numeroCampos(); ++i)
        filas.campo(i).setSoloLectura(filas.campo(i).nombre() != kCtdRecepcion);
    rejilla = new TbvDBGrid;
    rejilla->setObjectName(QStringLiteral("bvDBGridRecepcion"));
    rejilla->setAccessibleName(QStringLiteral("Líneas pendientes de recepción"));
    rejilla->setGuardarColumnas(false);
    // These two fields are drawn as check boxes instead of numbers.
    rejilla->presentacion().camposCasilla = {kSeleccionar, QStringLiteral("Garantía")};
    rejilla->setColumnasDiseno({
        QStringLiteral("Seleccionar\t8\tSeleccionar"),
        QStringLiteral("DetalleAveria\t22\tDetalle Avería"),
        QStringLiteral("RMA Asignado\t11\tRMA~Asignado"),
        QStringLiteral("Linea\t4\tLinea"),
        QStringLiteral("Cantidad\t7\tCantidad"),
        QStringLiteral("Ctd. Recepción\t10\tCantidad~Recepcionar"),
        QStringLiteral("Cód. Artículo\t12\tCód. Artículo"),
        QStringLiteral("Artículo\t24\tArtículo"),
        QStringLiteral("Nº Serie\t14\tNº Serie"),
        QStringLiteral("Garantía\t7\tGarantía"),
        QStringLiteral("Cliente\t20\tCliente"),
        QStringLiteral("Situación\t18\tSituación"),
        QStringLiteral("Serie\t5\tSerie"),
    });
    // The grid only shows filas, which m_recepcion owns. After each load the handlers call reset
    // so the grid rereads the rows.
    rejilla->setConjunto(&filas);
    rejilla->setEditable(true);
    // Enter does not act as Tab, and Tab leaves the grid to follow the form's tab order instead of
    // moving between cells.
    rejilla->setEnterToTab(false);
    rejilla->setTabKeyNavigation(false);
    // AnyKeyPressed lets a typed digit on the quantity cell start editing at once.
    rejilla->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    rejilla->setMinimumHeight(220);
    capa->addWidget(rejilla, 1);

    // The buttons.
    auto *barra = new QHBoxLayout;
    botonImprimir = new TbvBoton(QIcon(), QStringLiteral("&Imprimir"));
    botonImprimir->setObjectName(QStringLiteral("BotonImprimir"));
    botonImprimir->setToolTip(QStringLiteral("Imprimir Parte Recepción"));
    botonSeleccionarTodos = new TbvBoton(QIcon(), QStringLiteral("&Seleccionar Todos"));
    botonSeleccionarTodos->setObjectName(QStringLiteral("BotonSeleccionarTodos"));
    botonSeleccionarTodos->setToolTip(QStringLiteral("Marcar todas las líneas"));
    botonDesmarcarTodos = new TbvBoton(QIcon(), QStringLiteral("&Desmarcar Todos"));
    botonDesmarcarTodos->setObjectName(QStringLiteral("BotonDesmarcarTodos"));
    botonDesmarcarTodos->setToolTip(QStringLiteral("Desmarcar todas las líneas"));
    botonAceptar = new TbvBoton(QIcon(), QStringLiteral("&Aceptar"));
    botonAceptar->setObjectName(QStringLiteral("BotonAceptar"));
    botonAceptar->setToolTip(QStringLiteral("Recepcionar las líneas marcadas"));
    botonCerrar = new TbvBoton(QIcon(), QStringLiteral("&Cerrar"));
    botonCerrar->setObjectName(QStringLiteral("BotonCerrar"));
    botonCerrar->setToolTip(QStringLiteral("Cerrar la ventana (Esc)"));
    barra->addWidget(botonImprimir);
    barra->addWidget(botonSeleccionarTodos);
    barra->addWidget(botonDesmarcarTodos);
    barra->addStretch();
    barra->addWidget(botonAceptar);
    barra->addWidget(botonCerrar);
    // No button may be the default, so Enter in a field never presses Aceptar; keyPressEvent also
    // swallows Enter.
    for (TbvBoton *b :
         {botonImprimir, botonSeleccionarTodos, botonDesmarcarTodos, botonAceptar, botonCerrar}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    capa->addLayout(barra);

    // Tab walks the form as it reads.
    QWidget *orden[] = {
        editCodigoCliente,     editCliente,         editRMA,        fechaRecepcion, fechaEnvio,
        editAlmacen,           editLocalizacion,    casillaAlmacen, rejilla,        botonImprimir,
        botonSeleccionarTodos, botonDesmarcarTodos, botonAceptar,   botonCerrar};
    // Links each widget to the next one: 14 widgets give 13 setTabOrder calls, from the customer
    // code to Cerrar.
    for (size_t i = 1; i < std::size(orden); ++i)
        setTabOrder(orden[i - 1], orden[i]);

    // --- behaviour
    editCliente->OnConfirmarCambios = [this](TCustomBvDBEditLookup *b) {
        // Raised by eventFilter right after it loads a typed customer code, so the lookup's own
        // confirmation that follows the focus loss does not load the same customer a second time.
        if (m_ignorarConfirmacion) return;
        TbvRxMemoryData *fila = b->DataSetResultado();
        // A null, closed or empty result leaves the form unchanged.
        if (!fila || !fila->activo() || fila->vacio()) return;
        const int id = fila->campo(QStringLiteral("IDCLIENTES")).comoEntero();
        m_clienteElegido = true;
        m_clienteEditado = false;
        // The text returned by CargarPorCliente goes into the customer code field; the rows it
        // loaded are shown by the reset that follows.
        ejecutarInformando(
            [&] { editCodigoCliente->setText(m_recepcion.CargarPorCliente(id, false)); });
        rejilla->reset();
    };
    connect(editCliente, &QLineEdit::textEdited, this, [this] {
        // Typing marks the customer as typed and not chosen; eventFilter uses these two flags when
        // editCliente loses the focus.
        m_clienteEditado = true;
        m_clienteElegido = false;
    });
    editRMA->OnConfirmarCambios = [this](TCustomBvDBEditLookup *b) {
        TbvRxMemoryData *fila = b->DataSetResultado();
        if (!fila || !fila->activo() || fila->vacio()) return;
        const int id = fila->campo(QStringLiteral("IDCABRMA")).comoEntero();
        // The text returned by AnadirRMA is written into the customer code field, and the grid is
        // reset to show the rows it changed.
        ejecutarInformando([&] { editCodigoCliente->setText(m_recepcion.AnadirRMA(id)); });
        rejilla->reset();
    };
    editAlmacen->OnConfirmarCambios = [this](TCustomBvDBEditLookup *b) {
        TbvRxMemoryData *fila = b->DataSetResultado();
        if (!fila || !fila->activo() || fila->vacio()) return;
        // Id, code and name of the chosen warehouse; Aceptar copies all three into DatosRecepcion.
        m_almacen = {fila->campo(QStringLiteral("IDALMACENES")).comoEntero(),
                     fila->campo(QStringLiteral("CODIGO")).comoTexto(),
                     fila->campo(QStringLiteral("NOMBRE")).comoTexto()};
        editNombreAlmacen->setText(m_almacen.nombre);
    };
    connect(editAlmacen, &QLineEdit::textEdited, this, [this] {
        // Typing drops the confirmed warehouse, so an id from an earlier choice never reaches
        // Aceptar beside a code the user has changed.
        m_almacen = {};
        editNombreAlmacen->clear();
    });
    editLocalizacion->OnConfirmarCambios = [this](TCustomBvDBEditLookup *b) {
        TbvRxMemoryData *fila = b->DataSetResultado();
        if (!fila || !fila->activo() || fila->vacio()) return;
        m_idLocalizacion = fila->campo(QStringLiteral("IDAVERIASLOCALIZACIONES")).comoEntero();
        m_codigoLocalizacion = fila->campo(QStringLiteral("CODIGO")).comoTexto();
        m_nombreLocalizacion = fila->campo(QStringLiteral("NOMBRE")).comoTexto();
        editNombreLocalizacion->setText(m_nombreLocalizacion);
    };
    connect(editLocalizacion, &QLineEdit::textEdited, this, [this] {
        // Same rule for the location: any keystroke resets its id to 0 and clears its code and
        // name until a new one is confirmed.
        m_idLocalizacion = 0;
        m_codigoLocalizacion.clear();
        m_nombreLocalizacion.clear();
        editNombreLocalizacion->clear();
    });
    // The check boxes of the grid: a click on one, or Space on a row.
    connect(rejilla, &QAbstractItemView::clicked, this, [this](const QModelIndex &indice) {
        // Only a click in the "Seleccionar" column toggles the selection; clicks elsewhere just
        // move around the grid.
        const Campo *c = rejilla->campoDeColumna(indice.column());
        if (c && c->nombre() == kSeleccionar) MarcarFilaActual();
    });
    connect(rejilla, &TbvDBGrid::teclaPulsada, this, [this](QKeyEvent *evento) {
        // Space toggles the current row in any column except the quantity column. accept() keeps
        // the grid from handling the key as well.
        if (evento->key() != Qt::Key_Space) return;
        const Campo *c = rejilla->campoActual();
        if (c && c->nombre() == kCtdRecepcion) return;
        MarcarFilaActual();
        evento->accept();
    });
    connect(botonSeleccionarTodos, &QPushButton::clicked, this, [this] {
        ejecutarInformando([this] { m_recepcion.SeleccionarTodos(); });
        // The dataset changes without a model reset, so the viewport is repainted to show the new
        // check marks.
        rejilla->viewport()->update();
    });
    connect(botonDesmarcarTodos, &QPushButton::clicked, this, [this] {
        ejecutarInformando([this] { m_recepcion.DesmarcarTodos(); });
        rejilla->viewport()->update();
    });
    connect(botonImprimir, &QPushButton::clicked, this, [this] { Imprimir(); });
    connect(botonAceptar, &QPushButton::clicked, this, [this] { Aceptar(); });
    connect(botonCerrar, &QPushButton::clicked, this, &QDialog::reject);
    // Kept so the destructor can disconnect it, because qApp outlives this dialog.
    m_conexionFoco =
        connect(qApp, &QApplication::focusChanged, this, [this] { actualizarPistas(); });
    // Sets the label once for the initial state, before any focus change arrives.
    actualizarPistas();
    resize(1180, 640);
}

void TFormRecepcionarRMACliente::abrir()
{
    // The check box and the proposed warehouse come from m_recepcion; if the call reports an
    // error, m_almacen keeps whatever it held, and the lines below display that.
    ejecutarInformando([this] {
        casillaAlmacen->setChecked(m_recepcion.RecepcionarEnAlmacenAlAbrir());
        m_almacen = m_recepcion.AlmacenPropuesto();
    });
    editAlmacen->setText(m_almacen.codigo);
    editNombreAlmacen->setText(m_almacen.nombre);
    // Both dates start as today; Aceptar sends only dates that are not empty.
    fechaRecepcion->setDate(QDate::currentDate());
    fechaEnvio->setDate(QDate::currentDate());
    // Focus starts on the customer search, which also shows the key hints through the focus-change
    // connection.
    editCliente->setFocus();
}

void TFormRecepcionarRMACliente::actualizarPistas()
{
    // Focus in another window leaves the label as it is. A null focus gets past the check and
    // clears the hints, because null matches none of the lookups.
    QWidget *foco = QApplication::focusWidget();
    if (foco && foco->window() != this) return;
    const bool busqueda =
        foco == editCliente || foco == editRMA || foco == editAlmacen || foco == editLocalizacion;
    etiquetaPistas->setText(busqueda ? kPistas : QString());
}

void TFormRecepcionarRMACliente::MarcarFilaActual()
{
    TbvRxMemoryData &filas = m_recepcion.filas;
    // With no active or non-empty rows there is nothing to toggle.
    if (!filas.activo() || filas.vacio()) return;
    ejecutarInformando([&] {
        // Enters edit mode only when the row is not already being edited, then flips the value: 1
        // becomes 0, and any other value, 0 or null, becomes 1, before grabar stores the row.
        if (!filas.enEdicion()) filas.editar();
        Campo &c = filas.campo(kSeleccionar);
        c.fijarValor(c.comoEntero() == 1 ? 0 : 1);
        filas.grabar();
    });
    rejilla->viewport()->update();
}

bool TFormRecepcionarRMACliente::eventFilter(QObject *objeto, QEvent *evento)
{
    // Lookups get this filter before botonCerrar exists, so events that arrive during construction
    // are passed straight to the base class.
    if (!botonCerrar) return QDialog::eventFilter(objeto, evento);
    if (objeto == editCliente && evento->type() == QEvent::FocusOut) {
        const auto razon = static_cast<QFocusEvent *>(evento)->reason();
        // Focus lost to the lookup's own popup or to another window does not count. Only a
        // non-blank code that was typed and not picked from the list is loaded here.
        if (razon != Qt::PopupFocusReason && razon != Qt::ActiveWindowFocusReason &&
            m_clienteEditado && !m_clienteElegido && !editCliente->text().trimmed().isEmpty()) {
            // A code typed, not chosen from the list: the suite's customers and then the
            // occasional ones; the edit's own search that follows must not load again.
            m_clienteEditado = false;
            QString codigo;
            ejecutarInformando([&] {
                codigo = m_recepcion.CargarPorCodigoCliente(editCliente->text().trimmed());
            });
            // An empty result means no customer was found, and the code field keeps its previous
            // text.
            if (!codigo.isEmpty()) editCodigoCliente->setText(codigo);
            rejilla->reset();
            // The flag stays up until the event loop runs the zero-delay timer, which lets the
            // confirmation already queued behind this focus loss be skipped.
            m_ignorarConfirmacion = true;
            QTimer::singleShot(0, this, [this] { m_ignorarConfirmacion = false; });
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TFormRecepcionarRMACliente::keyPressEvent(QKeyEvent *evento)
{
    switch (evento->key()) {
    // Both Return and the keypad Enter are consumed; every other key keeps the dialog's handling,
    // Esc included, which reaches reject.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter moves on in the fields; it never closes the window by itself.
        evento->accept();
        return;
    default:
        QDialog::keyPressEvent(evento);
    }
}

void TFormRecepcionarRMACliente::Aceptar()
{
    // Gathers the header values into DatosRecepcion; an empty date picker leaves that date unset.
    RecepcionMultiple::DatosRecepcion d;
    if (!fechaRecepcion->vacio()) d.fechaRecepcion = fechaRecepcion->date();
    if (!fechaEnvio->vacio()) d.fechaEnvio = fechaEnvio->date();
    d.idLocalizacion = m_idLocalizacion;
    d.codigoLocalizacion = m_codigoLocalizacion;
    d.nombreLocalizacion = m_nombreLocalizacion;
    d.idAlmacen = m_almacen.id;
    d.codigoAlmacen = m_almacen.codigo;
    d.nombreAlmacen = m_almacen.nombre;
    d.recepcionarEnAlmacen = casillaAlmacen->isChecked();
    RecepcionMultiple::Resultado r;
    // Stops, with the window still open, when the call reports an error or the result says no
    // reception took place.
    if (!ejecutarInformando([&] { r = m_recepcion.Aceptar(d); }) || !r.realizada) return;
    QVector<int> rmas;
    ejecutarInformando([&] { rmas = m_recepcion.RMAsAImprimir(); });
    const auto &formulario = DialogosRMAClientes::instalados().imprimirFormulario;
    // Without a print form installed, the notice is shown once, and only if there are RMAs to
    // print. With a form, each RMA id is printed in the order returned.
    if (!rmas.isEmpty() && !formulario) DialogosRMAClientes::avisarNoDisponible();
    if (formulario)
        for (const int id : rmas)
            imprimir(id);
    // The window closes after a reception that took place, whether anything was printed or not.
    accept();
}

void TFormRecepcionarRMACliente::Imprimir()
{
    TbvRxMemoryData &filas = m_recepcion.filas;
    // Prints the RMA of the grid's current row. With no rows the id is 0, and an id of 0 or below
    // prints nothing.
    const int id = filas.activo() && !filas.vacio()
                       ? filas.campo(QStringLiteral("IdCabecera")).comoEntero()
                       : 0;
    if (id <= 0) return;
    imprimir(id);
}

// Shared by the Imprimir button and by Aceptar's loop over the received RMAs.
void TFormRecepcionarRMACliente::imprimir(int idCabecera)
{
    // The reception form of one RMA is the printing part's; without it, the notice.
    DialogosRMAClientes::abrir(DialogosRMAClientes::instalados().imprimirFormulario, idCabecera);
}

} // namespace rma
