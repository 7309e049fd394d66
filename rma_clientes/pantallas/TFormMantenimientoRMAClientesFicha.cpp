// The record tab of the customer RMA screen: the header, its pages, the barcode and the lines
// (a grid, or one line's panel when each RMA holds a single article).
#include "rma_clientes/pantallas/TFormMantenimientoRMAClientes.h"

#include "contexto/ContextoTrabajo.h"
#include "data/Mensajes.h"
#include "data/ModeloConjuntoDatos.h"
#include "listas/OrdenConsulta.h"
#include "rma_clientes/ClienteCabeceraRMA.h"
#include "rma_clientes/CodigosRMAClientes.h"
#include "rma_clientes/TDatosRMAClientes.h"
#include "rma_proveedores/TDatosRMAProveedores.h"
#include "ui/EnlaceCampo.h"
#include "ui/TbvBoton.h"
#include "ui/TbvCapaAdaptable.h"
#include "ui/TbvCapaFlujo.h"
#include "ui/TbvComun.h"
#include "ui/TbvDBCheckBox.h"
#include "ui/TbvDBComboBox.h"
#include "ui/TbvDBDateTimePicker.h"
#include "ui/TbvDBEdit.h"
#include "ui/TbvDBEditLookup.h"
#include "ui/TbvDBGrid.h"
#include "ui/TbvDBLookupCombo.h"
#include "ui/TbvDBRadioGroup.h"
#include "ui/TbvGroupBox.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace rma {

namespace {

// Passes everything through to tbv::campoEnRejilla with ancho defaulting to 1. It returns the
// label so that construirCabecera can tie that label back to its control.
QLabel *campo(QGridLayout *rejilla, const QString &texto, QWidget *control, int fila, int columna,
              int ancho = 1)
{
    return tbv::campoEnRejilla(rejilla, texto, control, fila, columna, ancho);
}

// Every data edit on this tab is built here and bound to one field of ds. The edit has no parent
// until a layout places it, and Qt then reparents it to the layout's widget. Only callers that
// pass true for soloLectura get a read-only edit, such as NUMERO and the single-line panel's
// fields.
TbvDBEdit *edit(ConjuntoDatos *ds, const QString &nombre, const QString &campoDatos,
                bool soloLectura = false)
{
    auto *e = new TbvDBEdit;
    e->setObjectName(nombre);
    e->enlazar(ds, campoDatos);
    e->setReadOnly(soloLectura);
    return e;
}

// QPlainTextEdit has no data binding of its own, so an EnlaceCampo ties it to the field. That link
// has the memo as its QObject parent and is deleted with it. setTabChangesFocus makes Tab move to
// the next control instead of typing a tab character, which keeps the tab's focus order working
// through the notes.
QPlainTextEdit *memo(ConjuntoDatos *ds, const QString &nombre, const QString &campoDatos)
{
    auto *m = new QPlainTextEdit;
    m->setObjectName(nombre);
    m->setTabChangesFocus(true);
    new EnlaceCampo(m, ds, campoDatos, m);
    return m;
}

// Installs the grid directly on w. Every form grid on this tab shares these margins and spacings.
QGridLayout *rejillaDe(QWidget *w)
{
    auto *r = new QGridLayout(w);
    r->setContentsMargins(10, 14, 10, 10);
    r->setHorizontalSpacing(8);
    r->setVerticalSpacing(6);
    return r;
}

// A look-up's choice made while the header is edited brings the chosen row's code and name into
// the header's descriptive fields (the combo has already written the id into `campoId`).
void traerDeLista(TbvDBLookupCombo *combo, ConjuntoDatos *cabecera, const QString &campoId,
                  const QList<std::pair<QString, QString>> &destinoOrigen)
{
    // QComboBox::activated fires only on a user's choice, so values the program sets never copy
    // fields. The lambda copies combo, cabecera, campoId and the pairs, and the connection ends
    // when the combo is destroyed. It does nothing when the header is not being edited, the combo
    // has no list, or the list has no row whose key equals the id now in campoId. For the series
    // combo, the found row's CODIGO goes to CODIGOSERIE and its NOMBRE to NOMBRESERIE.
    QObject::connect(combo, &QComboBox::activated, combo, [=] {
        ConjuntoDatos *lista = combo->lista();
        if (!cabecera->enEdicion() || !lista ||
            !lista->localizar(combo->campoClave(), cabecera->campo(campoId).valor()))
            return;
        for (const auto &[destino, origen] : destinoOrigen)
            cabecera->campo(destino).fijarValor(lista->campo(origen).valor());
    });
}

} // namespace

void TFormMantenimientoRMAClientes::construirFicha()
{
    // Header, pages, printing area and lines all hang from this vertical layout on panelFicha().
    auto *capa = new QVBoxLayout(panelFicha());
    capa->setContentsMargins(4, 4, 4, 4);
    capa->setSpacing(6);
    // Made in the order Tab walks them: header, its pages, printing, lines.
    QWidget *cabecera = construirCabecera();
    QWidget *paginas = construirPaginasCabecera();

    // Printing and the RMA's barcode.
    auto *zonaImpresion = new QWidget;
    zonaImpresion->setObjectName(QStringLiteral("ZonaImpresion"));
    auto *capaImpresion = new QHBoxLayout(zonaImpresion);
    capaImpresion->setContentsMargins(0, 0, 0, 0);
    auto *botonesImpresion = new QVBoxLayout;
    // The '&' in each caption gives the button an Alt mnemonic: Alt+P, Alt+1 and Alt+2.
    botonImprimir = new QPushButton(QStringLiteral("Im&primir"));
    botonImprimir->setObjectName(QStringLiteral("BotonImprimir"));
    botonImprimir->setToolTip(QStringLiteral("Imprimir el formulario del RMA"));
    botonFormulario1 = new QPushButton(QStringLiteral("Formulario &1"));
    botonFormulario1->setObjectName(QStringLiteral("BotonFormularioDefecto1"));
    botonFormulario2 = new QPushButton(QStringLiteral("Formulario &2"));
    botonFormulario2->setObjectName(QStringLiteral("BotonFormularioDefecto2"));
    imagenCodigoBarras = new QLabel;
    imagenCodigoBarras->setObjectName(QStringLiteral("ImageCodigoBarras"));
    imagenCodigoBarras->setAccessibleName(QStringLiteral("Código de barras del RMA"));
    // The fixed size keeps the barcode from resizing the layout whatever pixmap it shows. With
    // setScaledContents(false) the pixmap is drawn centred at its own size rather than stretched.
    imagenCodigoBarras->setFixedSize(240, 90);
    imagenCodigoBarras->setAlignment(Qt::AlignCenter);
    imagenCodigoBarras->setScaledContents(false);
    botonesImpresion->addWidget(botonImprimir);
    botonesImpresion->addWidget(botonFormulario1);
    botonesImpresion->addWidget(botonFormulario2);
    botonesImpresion->addStretch(1);
    capaImpresion->addLayout(botonesImpresion);
    capaImpresion->addWidget(imagenCodigoBarras, 0, Qt::AlignRight | Qt::AlignTop);

    // Header, pages and printing side by side on a wide screen, under each other on a narrow one.
    capa->addLayout(new TbvCapaAdaptable(cabecera, paginas, zonaImpresion));
    // Stretch 1 gives all spare vertical room to the lines; the header row keeps its natural
    // height.
    capa->addWidget(construirLineas(), 1);

    connect(botonImprimir, &QPushButton::clicked, this, [this] { Imprimir(); });
    // Both default-form buttons share this lambda. It refreshes the barcode first and then opens
    // the installed imprimirFormularioDefecto dialog with the button's number, 1 or 2.
    auto defecto = [this](int n) {
        actualizarCodigoBarras();
        DialogosRMAClientes::abrir(DialogosRMAClientes::instalados().imprimirFormularioDefecto, n);
    };
    connect(botonFormulario1, &QPushButton::clicked, this, [defecto] { defecto(1); });
    connect(botonFormulario2, &QPushButton::clicked, this, [defecto] { defecto(2); });
}

// Search scope for the client look-up: the current RMA's transaction plus the company and company
// group of the current work context. It dereferences ContextoTrabajo::actual() without a check, so
// a current context must exist when it is called. It runs when the header is built and again on
// every focus-in of the client field.
AmbitoBusqueda TFormMantenimientoRMAClientes::ambitoBusqueda() const
{
    const ContextoTrabajo &ctx = *ContextoTrabajo::actual();
    return {m_rma.transaccion(), ctx.IdEmpresa, ctx.IdGrupoEmpresas};
}

QWidget *TFormMantenimientoRMAClientes::construirCabecera()
{
    // The series and warehouse lists come from the shared supplier-RMA data. The transport
    // agencies and the faults come from this screen's own m_rma.
    TDatosRMAProveedores &prov = *TDatosRMAProveedores::instancia();
    ConjuntoDatos *c = &m_rma.IBDSETCabeceraRMAClientes;
    auto *grupo = new TbvGroupBox(QStringLiteral("Cabecera del RMA"));
    grupo->setObjectName(QStringLiteral("GrupoCabecera"));
    QGridLayout *r = rejillaDe(grupo);

    comboSerie = new TbvDBLookupCombo;
    comboSerie->setObjectName(QStringLiteral("bvDBLookupComboSerie"));
    // The series combo stores IDSERIESDOCUMENTOS in SERIE and shows only the CODIGO column.
    comboSerie->setLista(&prov.IBQSeriesDocumentos, QStringLiteral("IDSERIESDOCUMENTOS"),
                         {QStringLiteral("CODIGO")});
    comboSerie->enlazar(c, QStringLiteral("SERIE"));
    comboSerie->setMinimumWidth(80);
    editNumero = edit(c, QStringLiteral("bvDBEditNumero"), QStringLiteral("NUMERO"), true);
    editNumero->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fechaAlta = new TbvDBDateTimePicker;
    fechaAlta->setObjectName(QStringLiteral("bvDBDateTimePickerFechaAlta"));
    fechaAlta->enlazar(c, QStringLiteral("FECHAALTA"));
    editReferencia = edit(c, QStringLiteral("bvDBEditReferencia"), QStringLiteral("REFERENCIA"));
    comboEstado = new TbvDBComboBox;
    comboEstado->setObjectName(QStringLiteral("bvDBComboBoxEstado"));
    // Texts and codes pair up by position: "Pendiente Solución" is stored as P and "Solucionado"
    // as C.
    comboEstado->setElementos({QStringLiteral("Pendiente Solución"), QStringLiteral("Solucionado")},
                              {QStringLiteral("P"), QStringLiteral("C")});
    comboEstado->enlazar(c, QStringLiteral("ESTADO"));
    casillaSolucionado = new QCheckBox(QStringLiteral("Solucionado"));
    casillaSolucionado->setObjectName(QStringLiteral("CheckBoxSolucionado"));
    // This check box is bound to no field here and is disabled, so only code can change what it
    // shows.
    casillaSolucionado->setEnabled(false);

    editCliente = new TbvDBEditLookup;
    editCliente->setObjectName(QStringLiteral("bvDBEditLookupCliente"));
    // The first setup always uses the non-occasional definition. eventFilter configures the
    // look-up again on each focus-in with the client's current occasional flag.
    editCliente->configurar(ClienteCabeceraRMA::definicionBusqueda(false), ambitoBusqueda());
    // The filter is needed for the FocusIn handling in eventFilter.
    editCliente->installEventFilter(this);
    botonClienteOcasional = new QPushButton(QStringLiteral("Alta Cliente Ocasional"));
    botonClienteOcasional->setObjectName(QStringLiteral("BotonAltaClienteOcasional"));
    listaDatosCliente = new QListWidget;
    listaDatosCliente->setObjectName(QStringLiteral("ListBoxDatosCliente"));
    listaDatosCliente->setMinimumHeight(110);
    listaDatosCliente->setToolTip(
        QStringLiteral("Doble clic para editar los datos del cliente del RMA"));
    comboAlmacen = new TbvDBLookupCombo;
    comboAlmacen->setObjectName(QStringLiteral("bvDBLookupComboAlmacen"));
    comboAlmacen->setLista(&prov.IBDSETAlmacenes, QStringLiteral("IDALMACENES"),
                           {QStringLiteral("CODIGO"), QStringLiteral("NOMBRE")});
    comboAlmacen->enlazar(c, QStringLiteral("ALMACEN"));
    botonRMAAsignado = new QPushButton(QStringLiteral("RMA Asignado"));
    botonRMAAsignado->setObjectName(QStringLiteral("BotonRMAAsignado"));
    botonRMAAsignado->setToolTip(QStringLiteral("Buscar un RMA por serie y número"));
    // The assigned RMA is read-only and takes focus only by click, so Tab skips it. It is filled
    // through the "RMA Asignado" button.
    auto *editRMA =
        edit(c, QStringLiteral("bvDBEditRMAAsignado"), QStringLiteral("RMAASIGNADO"), true);
    editRMA->setAccessibleName(QStringLiteral("RMA Asignado"));
    editRMA->setFocusPolicy(Qt::ClickFocus);

    // Each control is paired with the label that campo created for it, so the loop below can link
    // the two.
    const QList<std::pair<QWidget *, QLabel *>> marcados{
        {comboSerie, campo(r, QStringLiteral("&Serie"), comboSerie, 0, 0)},
        {editNumero, campo(r, QStringLiteral("Nú&mero"), editNumero, 0, 2)},
        {fechaAlta, campo(r, QStringLiteral("Fec&ha Alta"), fechaAlta, 0, 4)},
        {editReferencia, campo(r, QStringLiteral("&Referencia"), editReferencia, 1, 0, 3)},
        {comboEstado, campo(r, QStringLiteral("Es&tado"), comboEstado, 1, 4)},
        {editCliente, campo(r, QStringLiteral("Cl&iente"), editCliente, 2, 0, 3)},
    };
    r->addWidget(botonClienteOcasional, 2, 4, 1, 2);
    campo(r, QStringLiteral("&Datos del Cliente"), listaDatosCliente, 3, 0, 5);
    campo(r, QStringLiteral("Alma&cén"), comboAlmacen, 4, 0, 3);
    r->addWidget(casillaSolucionado, 4, 5);
    r->addWidget(botonRMAAsignado, 5, 0, Qt::AlignRight);
    r->addWidget(editRMA, 5, 1, 1, 3);
    // Columns 1 and 3 take all extra width; the other columns stay at their natural size.
    r->setColumnStretch(1, 1);
    r->setColumnStretch(3, 1);
    // The same two calls repeat in each branch because each cast targets a different class. A
    // control that matches none of the three casts gets no label link.
    for (const auto &[w, etiqueta] : marcados) {
        if (auto *e = qobject_cast<TbvDBEdit *>(w)) {
            e->setEtiqueta1(etiqueta);
            e->setEtiqueta(true);
        } else if (auto *d = qobject_cast<TbvDBDateTimePicker *>(w)) {
            d->setEtiqueta1(etiqueta);
            d->setEtiqueta(true);
        } else if (auto *cb = qobject_cast<TbvDBComboBox *>(w)) {
            cb->setEtiqueta1(etiqueta);
            cb->setEtiqueta(true);
        }
    }
    controlesSerieNumero(false);
    ControlFocoFicha = editReferencia;

    // Look-up choices made while the header is edited bring their descriptive fields along.
    traerDeLista(comboSerie, c, QStringLiteral("SERIE"),
                 {{QStringLiteral("CODIGOSERIE"), QStringLiteral("CODIGO")},
                  {QStringLiteral("NOMBRESERIE"), QStringLiteral("NOMBRE")}});
    traerDeLista(comboAlmacen, c, QStringLiteral("ALMACEN"),
                 {{QStringLiteral("CODIGOALMACEN"), QStringLiteral("CODIGO")},
                  {QStringLiteral("NOMBREALMACEN"), QStringLiteral("NOMBRE")}});
    // Leaving series or number with another pair checks it and writes the RMA code.
    for (QWidget *w : {static_cast<QWidget *>(comboSerie), static_cast<QWidget *>(editNumero)})
        w->installEventFilter(this);
    // A new creation date must not fall in a closed inventory period of the lines' articles.
    connect(fechaAlta, &TbvDBDateTimePicker::editingFinished, this, [this, c] {
        // The check applies only when the header is exactly in the Edicion state and the RMA
        // already has lines. With no lines there are no articles whose inventory periods could be
        // hit.
        if (c->estado() != EstadoConjunto::Edicion || m_rma.IBDSETLineasRMAClientes.vacio()) return;
        // m_fechaRecordada holds the date the check compares against. Finishing the edit with the
        // same date raises no question.
        if (c->campo(QStringLiteral("FECHAALTA")).valor() == m_fechaRecordada) return;
        // When the rules refuse, pressing the navigator's Cancel drops the whole header edit, the
        // new date included.
        if (!m_reglas.permitirOperacionLinea({}, true)) pulsar(BotonNavegador::Cancelar);
    });
    // The look-up calls this hook when the user confirms a result. elegirCliente receives a test
    // that is true only if the result row exists, is active and not empty, and m_cliente accepts
    // it as the client, keeping its current occasional flag.
    editCliente->OnConfirmarCambios = [this](TCustomBvDBEditLookup *lookup) {
        TbvRxMemoryData *fila = lookup->DataSetResultado();
        elegirCliente([&] {
            return fila && fila->activo() && !fila->vacio() &&
                   m_cliente->elegirCliente(*fila, m_cliente->clienteOcasional(), TipoCliente);
        });
    };
    connect(botonClienteOcasional, &QPushButton::clicked, this, [this] { AltaClienteOcasional(); });
    connect(botonRMAAsignado, &QPushButton::clicked, this, [this] { BuscarRMAAsignado(); });
    // Editing the client's data needs the header in edit mode; otherwise a notice is shown. The
    // list is refilled only when the dialog, opened for the current header id, returns true.
    connect(listaDatosCliente, &QListWidget::itemDoubleClicked, this, [this] {
        if (!m_rma.IBDSETCabeceraRMAClientes.enEdicion()) {
            MostrarAviso(TextosRMAClientes::Aviso, TextosRMAClientes::NoEnEdicion);
            return;
        }
        if (DialogosRMAClientes::abrir(DialogosRMAClientes::instalados().editarDatosCliente,
                                       idCabecera()))
            mostrarDatosCliente();
    });
    return grupo;
}

QWidget *TFormMantenimientoRMAClientes::construirPaginasCabecera()
{
    ConjuntoDatos *c = &m_rma.IBDSETCabeceraRMAClientes;
    paginasCabecera = new QTabWidget;
    paginasCabecera->setObjectName(QStringLiteral("PageControlCabecera"));

    auto *otros = new QWidget;
    otros->setObjectName(QStringLiteral("TabSheetOtrosDatos"));
    QGridLayout *r = rejillaDe(otros);
    // The notes memo spans three columns in row 0. Row 0 is the stretching row, so the notes grow
    // with the page.
    memoNotas = memo(c, QStringLiteral("DBMemoNotasRMA"), QStringLiteral("NOTASRMA"));
    campo(r, QStringLiteral("N&otas"), memoNotas, 0, 0, 3);
    auto *accesorios = new TbvDBCheckBox(QStringLiteral("Accesorios"));
    accesorios->setObjectName(QStringLiteral("bvDBCheckBoxAccesorios"));
    accesorios->enlazar(c, QStringLiteral("ACCESORIOS"));
    auto *presupuesto = new TbvDBCheckBox(QStringLiteral("Presupuesto"));
    presupuesto->setObjectName(QStringLiteral("bvDBCheckBoxPresupuesto"));
    presupuesto->enlazar(c, QStringLiteral("PRESUPUESTO"));
    casillaPortesPagados = new TbvDBCheckBox(QStringLiteral("Enviar a Portes Pagados"));
    casillaPortesPagados->setObjectName(QStringLiteral("bvDBCheckBoxPortesPagados"));
    casillaPortesPagados->enlazar(c, QStringLiteral("PORTESPAGADOS"));
    auto *casillas = new QHBoxLayout;
    casillas->addWidget(accesorios);
    casillas->addWidget(presupuesto);
    casillas->addWidget(casillaPortesPagados);
    casillas->addStretch(1);
    r->addLayout(casillas, 1, 1, 1, 3);
    // Amounts are right-aligned like the other numeric edits on this tab.
    auto *coste = edit(c, QStringLiteral("bvDBEditCostoPortes"), QStringLiteral("COSTOPORTES"));
    coste->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *gastos = edit(c, QStringLiteral("bvDBEditOtrosGastos"), QStringLiteral("OTROSGASTOS"));
    gastos->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *envio = new TbvDBDateTimePicker;
    envio->setObjectName(QStringLiteral("bvDBDateTimePickerFechaEnvio"));
    // This picker and the one on the Transporte tab are both bound to FECHAENVIO, so the two tabs
    // show and edit the same header field.
    envio->enlazar(c, QStringLiteral("FECHAENVIO"));
    campo(r, QStringLiteral("Coste Portes"), coste, 2, 0);
    campo(r, QStringLiteral("Otros Gastos"), gastos, 2, 2);
    campo(r, QStringLiteral("Fecha Envío"), envio, 3, 0);
    r->setRowStretch(0, 1);
    paginasCabecera->addTab(otros, QStringLiteral("Otros Datos"));

    auto *transporte = new QWidget;
    transporte->setObjectName(QStringLiteral("TabSheetTransporte"));
    r = rejillaDe(transporte);
    auto *bultos = edit(c, QStringLiteral("bvDBEditBultos"), QStringLiteral("BULTOS"));
    bultos->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *peso = edit(c, QStringLiteral("bvDBEditPeso"), QStringLiteral("PESO"));
    peso->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *envioTransporte = new TbvDBDateTimePicker;
    envioTransporte->setObjectName(QStringLiteral("bvDBDateTimePickerFechaEnvioTransporte"));
    envioTransporte->enlazar(c, QStringLiteral("FECHAENVIO"));
    memoNotasTransporte =
        memo(c, QStringLiteral("DBMemoNotasTransporte"), QStringLiteral("NOTASTRANSPORTE"));
    memoNotasTransporte->setMaximumHeight(60);
    comboAgencia = new TbvDBLookupCombo;
    comboAgencia->setObjectName(QStringLiteral("bvDBLookupComboAgencia"));
    comboAgencia->setLista(&m_rma.IBQAgenciasTransportes, QStringLiteral("IDAGENCIASTRANSPORTE"),
                           {QStringLiteral("CODIGO"), QStringLiteral("NOMBRE")});
    comboAgencia->enlazar(c, QStringLiteral("AGENCIATRANSPORTE"));
    auto *expedicion =
        edit(c, QStringLiteral("bvDBEditExpedicion"), QStringLiteral("ALBARANVENTA_AUX"), true);
    botonDatosDefecto = new QPushButton(QStringLiteral("Datos Defecto"));
    botonDatosDefecto->setObjectName(QStringLiteral("BotonDatosDefecto"));
    campo(r, QStringLiteral("Bultos"), bultos, 0, 0);
    campo(r, QStringLiteral("Peso"), peso, 0, 2);
    campo(r, QStringLiteral("Fecha Envío"), envioTransporte, 1, 0);
    campo(r, QStringLiteral("Agencia"), comboAgencia, 2, 0, 3);
    campo(r, QStringLiteral("Nota"), memoNotasTransporte, 3, 0, 3);
    campo(r, QStringLiteral("Nº Expedición"), expedicion, 4, 0);
    r->addWidget(botonDatosDefecto, 4, 3, Qt::AlignRight);
    // An empty stretching row 5 keeps the transport fields packed at the top.
    r->setRowStretch(5, 1);
    paginasCabecera->addTab(transporte, QStringLiteral("Transporte"));

    // The agency's NOMBRE is copied twice, into NOMBREAGENCIA and into FORMAENVIO.
    traerDeLista(comboAgencia, c, QStringLiteral("AGENCIATRANSPORTE"),
                 {{QStringLiteral("CODIGOAGENCIA"), QStringLiteral("CODIGO")},
                  {QStringLiteral("NOMBREAGENCIA"), QStringLiteral("NOMBRE")},
                  {QStringLiteral("FORMAENVIO"), QStringLiteral("NOMBRE")}});
    connect(botonDatosDefecto, &QPushButton::clicked, this, [this] { DatosDefecto(); });
    return paginasCabecera;
}

QWidget *TFormMantenimientoRMAClientes::construirLineas()
{
    auto *grupo = new TbvGroupBox(QStringLiteral("Líneas del RMA"));
    grupo->setObjectName(QStringLiteral("GrupoLineas"));
    auto *capa = new QVBoxLayout(grupo);
    capa->setContentsMargins(6, 14, 6, 6);
    zonaLineas = new QStackedWidget;
    zonaLineas->setObjectName(QStringLiteral("ZonaLineas"));

    rejillaLineas = new TbvDBGrid;
    rejillaLineas->setObjectName(QStringLiteral("bvDBGridLineas"));
    rejillaLineas->setAccessibleName(QStringLiteral("Líneas del RMA"));
    // Each entry is a tab-separated field name, width and title; for example, ARTECODIGO gets
    // width 14 and the title "Código". The list order is the grid's column order.
    rejillaLineas->setColumnasDiseno({
        QStringLiteral("LINEA\t3\t L "),
        QStringLiteral("PENDIENTERECEPCION\t6\tRecepcionado"),
        QStringLiteral("SOLUCIONADO\t6\tSolucionado"),
        QStringLiteral("ESTADOARTICULO\t28\tSituación"),
        QStringLiteral("ARTECODIGO\t14\tCódigo"),
        QStringLiteral("NOMBREARTICULO\t26\tArtículo"),
        QStringLiteral("CANTIDADSALIDA1\t6\tCantidad"),
        QStringLiteral("NUMENUMEROSERIE\t14\tNº Serie"),
        QStringLiteral("DETALLEAVERIA\t22\tDetalle Avería"),
        QStringLiteral("COSTEPREVISTO\t8\tCoste Previsto"),
        QStringLiteral("FECHAASIGNACION\t10\tFecha Asignación"),
        QStringLiteral("FECHARECEPCION\t10\tFecha Recepción"),
        QStringLiteral("FECHAENVIO\t10\tFecha Envío"),
        QStringLiteral("CANTIDADENTRADA1\t6\tCantidad Recepcionada"),
        QStringLiteral("ESTADO\t8\tEstado Producto"),
        QStringLiteral("FECHADEVOLUCION\t10\tFecha Solución"),
        QStringLiteral("CANTIDADNUEVO1\t6\tCantidad Nueva"),
        QStringLiteral("ARTNCODIGO\t14\tCódigo Nuevo"),
        QStringLiteral("ARTNNOMBRE\t22\tArtículo Nuevo"),
        QStringLiteral("NUMNNUMEROSERIE\t14\tNº Serie Nuevo"),
        QStringLiteral("COSTEREPARACION\t8\tCoste Reparación"),
        QStringLiteral("DETALLEREPARACION\t22\tDetalle Reparación"),
        QStringLiteral("COSTOPORTES\t8\tCosto Portes"),
        QStringLiteral("AVENOMBRE\t16\tTipo Avería"),
        QStringLiteral("LOCANOMBRE\t16\tLocalización"),
        QStringLiteral("GARANTIA\t6\tGarantía"),
        QStringLiteral("TIPOSOLUCION\t14\tTipo Solución"),
        QStringLiteral("NUMEROENTREGAALMACEN\t10\tNº Entrega Almacén"),
        QStringLiteral("FECHAENTREGAALMACEN\t10\tFecha Entrega Almacén"),
        QStringLiteral("FECHAVENTACLIENTEFINAL\t10\tFecha Venta (Cliente Final)"),
    });
    PresentacionCeldas &p = rejillaLineas->presentacion();
    // These three fields are drawn as check boxes instead of raw values.
    p.camposCasilla = {QStringLiteral("PENDIENTERECEPCION"), QStringLiteral("SOLUCIONADO"),
                       QStringLiteral("GARANTIA")};
    // The situation and solution-type codes are mapped to their texts, so the grid shows the text
    // instead of the stored code.
    for (const CodigoConTexto &cod : CodigosRMAClientes::situaciones())
        p.textosCodigos[QStringLiteral("ESTADOARTICULO")].insert(cod.codigo, cod.texto);
    for (const CodigoConTexto &cod : CodigosRMAClientes::tiposSolucion())
        p.textosCodigos[QStringLiteral("TIPOSOLUCION")].insert(cod.codigo, cod.texto);
    // Lines "not received" are struck out.
    p.estiloFila = [this](int fila, int rol) -> QVariant {
        if (rol != Qt::FontRole) return {};
        const TbvIBDataSet &l = m_rma.IBDSETLineasRMAClientes;
        if (!l.activo() || fila >= l.recuento()) return {};
        if (l.valorEnFila(fila, l.campo(QStringLiteral("ESTADOARTICULO")).indice()).toString() !=
            CodigosRMAClientes::SituacionNoRecepcionado)
            return {};
        QFont tachada = rejillaLineas->font();
        tachada.setStrikeOut(true);
        return tachada;
    };
    rejillaLineas->setConjunto(&m_rma.IBDSETLineasRMAClientes);
    rejillaLineas->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Selecting several rows is allowed, and the context menu's mark and unmark entries work on
    // that selection.
    rejillaLineas->setSelectionMode(QAbstractItemView::ExtendedSelection);
    rejillaLineas->setBotonEsquinaVisible(true);
    rejillaLineas->setContextMenuPolicy(Qt::CustomContextMenu);
    // Page 0 is the grid and page 1 the single-line panel; code that switches zonaLineas relies on
    // these indices.
    zonaLineas->addWidget(rejillaLineas);
    zonaLineas->addWidget(construirPanelUnaLinea());
    // Only the page shown asks for room: the single-line panel must not make the grid's screen
    // taller than a laptop's.
    connect(zonaLineas, &QStackedWidget::currentChanged, this, [this](int actual) {
        // A widget with the Ignored policy has its size hint disregarded by the layout. Switching
        // to index 1 therefore makes the panel Preferred and the grid Ignored, and switching back
        // reverses it.
        for (int i = 0; i < zonaLineas->count(); ++i)
            zonaLineas->widget(i)->setSizePolicy(
                i == actual ? QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred)
                            : QSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored));
    });
    // The connection above is made after both pages are added, so it never saw the first page
    // becoming current. The starting state, with the grid shown and the panel ignored, is
    // therefore set here by hand.
    panelUnaLinea->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    capa->addWidget(zonaLineas, 1);

    // The menu is parented to the form, so it lives as long as the form.
    menuLineas = new QMenu(this);
    menuLineas->setObjectName(QStringLiteral("PopupMenuLineas"));
    QAction *todas =
        menuLineas->addAction(QStringLiteral("Marcar Selección de Todas las Líneas Recepcionadas"));
    QAction *ninguna = menuLineas->addAction(
        QStringLiteral("Desmarcar Selección de Todas las Líneas Recepcionadas"));
    menuLineas->addSeparator();
    QAction *quitar = menuLineas->addAction(QStringLiteral("Quitar Recepción de Productos"));
    QAction *modificar =
        menuLineas->addAction(QStringLiteral("Modificar datos del Artículo Recibido"));
    modificar->setObjectName(QStringLiteral("AccionModificarArticuloRecibido"));
    connect(modificar, &QAction::triggered, this, [this] { ModificarArticuloRecibido(); });
    // These two entries are wired straight to the grid's selectAll and clearSelection.
    connect(todas, &QAction::triggered, rejillaLineas, &QAbstractItemView::selectAll);
    connect(ninguna, &QAction::triggered, rejillaLineas, &QAbstractItemView::clearSelection);
    connect(quitar, &QAction::triggered, this, [this] { QuitarRecepcionProductos(); });
    // For a scroll area the requested position is in viewport coordinates, so it is mapped from
    // the viewport to place the menu under the cursor.
    connect(rejillaLineas, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        menuLineas->popup(rejillaLineas->viewport()->mapToGlobal(p));
    });
    // A grid double-click opens the line record with true; a double-click on the single-line panel
    // uses false.
    connect(rejillaLineas, &QAbstractItemView::doubleClicked, this,
            [this] { VerFichaLinea(true); });
    connect(rejillaLineas, &TbvDBGrid::teclaPulsada, this, [this](QKeyEvent *evento) {
        // Only a plain Delete deletes a line; Shift+Delete and other combinations pass through.
        // Accepting the event keeps the grid from handling the key as well.
        if (evento->key() != Qt::Key_Delete || evento->modifiers() != Qt::NoModifier) return;
        evento->accept();
        ejecutarInformando([this] {
            // The line is deleted with BorrarLinea(false), and the RMA is reloaded only when that
            // call reports success. ejecutarInformando is used to report any problem.
            if (m_reglas.BorrarLinea(false)) CargarRMAActual();
        });
    });
    connect(rejillaLineas, &TbvDBGrid::tituloPulsado, this,
            [this](int columna) { OrdenarLineas(columna); });
    // The grid's corner button opens nothing; it only tells the user the feature is not available.
    connect(rejillaLineas, &TbvDBGrid::botonEsquinaPulsado, this,
            [] { DialogosRMAClientes::avisarNoDisponible(); });
    connect(&m_rma.IBDSETLineasRMAClientes, &ConjuntoDatos::posicionCambiada, this, [this] {
        // Position changes during a load are ignored, so the line buttons are not refreshed once
        // for every row passed while loading.
        if (!m_cargando) actualizarBotonesLinea();
    });

    // The line buttons, in their order on the bar.
    auto *barra = new TbvCapaFlujo;
    // The list order is the order on the bar and in m_botonesLinea. Each button's object name is
    // its caption, accents and spaces included.
    const QList<std::pair<QString, std::function<void()>>> botones{
        {QStringLiteral("Historial"), [this] { Historial(); }},
        {QStringLiteral("Solución Global"), [this] { SolucionGlobal(); }},
        {QStringLiteral("Ficha Nº Serie"), [this] { FichaNumeroSerie(); }},
        {QStringLiteral("Cambio Directo"), [this] { CambioDirecto(); }},
        {QStringLiteral("Borrar Línea"), [this] { BorrarLinea(); }},
        {QStringLiteral("Solución"), [this] { Solucion(); }},
        {QStringLiteral("Recepción"), [this] { Recepcion(); }},
        {QStringLiteral("Añadir"), [this] { Anadir(); }},
        {QStringLiteral("Cambio Masivo"), [this] { CambioMasivo(); }},
    };
    for (const auto &[texto, accion] : botones) {
        auto *b = new TbvBoton(QIcon(), texto);
        b->setObjectName(texto);
        connect(b, &QPushButton::clicked, this, accion);
        m_botonesLinea.append(b);
        barra->addWidget(b);
    }
    capa->addLayout(barra);
    return grupo;
}

QWidget *TFormMantenimientoRMAClientes::construirPanelUnaLinea()
{
    ConjuntoDatos *l = &m_rma.IBDSETLineasRMAClientes;
    ConjuntoDatos *compras = &m_rma.QDatosdeCompras;
    panelUnaLinea = new QWidget;
    panelUnaLinea->setObjectName(QStringLiteral("PanelUnaLinea"));
    QGridLayout *r = rejillaDe(panelUnaLinea);
    // Every edit on this panel is read-only; only the situation, fault and location combos and the
    // warranty type can be changed here.
    campo(r, QStringLiteral("Artículo"),
          edit(l, QStringLiteral("EditUnaLineaCodigo"), QStringLiteral("ARTECODIGO"), true), 0, 0);
    r->addWidget(
        edit(l, QStringLiteral("EditUnaLineaArticulo"), QStringLiteral("NOMBREARTICULO"), true), 0,
        2, 1, 2);
    campo(r, QStringLiteral("Nº Serie"),
          edit(l, QStringLiteral("EditUnaLineaSerie"), QStringLiteral("NUMENUMEROSERIE"), true), 1,
          0);
    comboSituacionLinea = new TbvDBComboBox;
    comboSituacionLinea->setObjectName(QStringLiteral("ComboUnaLineaSituacion"));
    QStringList textos;
    QVariantList codigos;
    // The list order is the combo's item order. Item i stores codes[i], and its text comes from
    // CodigosRMAClientes::textoSituacion.
    for (const char *codigo : {"E", "P", "D", "C", "X", "S", "R", "A", "T", "G", "N"}) {
        textos << CodigosRMAClientes::textoSituacion(QString::fromLatin1(codigo));
        codigos << QString::fromLatin1(codigo);
    }
    comboSituacionLinea->setElementos(textos, codigos);
    comboSituacionLinea->enlazar(l, QStringLiteral("ESTADOARTICULO"));
    campo(r, QStringLiteral("Situación"), comboSituacionLinea, 1, 2);
    auto *averia = new TbvDBLookupCombo;
    averia->setObjectName(QStringLiteral("ComboUnaLineaAveria"));
    averia->setLista(&m_rma.IBQAverias, QStringLiteral("IDAVERIASLOCALIZACIONES"),
                     {QStringLiteral("NOMBRE")});
    averia->enlazar(l, QStringLiteral("AVERIA"));
    auto *localizacion = new TbvDBLookupCombo;
    localizacion->setObjectName(QStringLiteral("ComboUnaLineaLocalizacion"));
    localizacion->setLista(&m_rma.IBQLocalizaciones, QStringLiteral("IDAVERIASLOCALIZACIONES"),
                           {QStringLiteral("NOMBRE")});
    localizacion->enlazar(l, QStringLiteral("LOCALIZACION"));
    campo(r, QStringLiteral("Avería"), averia, 2, 0);
    campo(r, QStringLiteral("Localización"), localizacion, 2, 2);
    campo(r, QStringLiteral("Artículo Nuevo"),
          edit(l, QStringLiteral("EditUnaLineaNuevo"), QStringLiteral("ARTNCODIGO"), true), 3, 0);
    campo(
        r, QStringLiteral("Nº Serie Nuevo"),
        edit(l, QStringLiteral("EditUnaLineaSerieNueva"), QStringLiteral("NUMNNUMEROSERIE"), true),
        3, 2);
    campo(r, QStringLiteral("Detalle Avería"),
          edit(l, QStringLiteral("EditUnaLineaDetalle"), QStringLiteral("DETALLEAVERIA"), true), 4,
          0, 3);
    campo(r, QStringLiteral("Tipo Solución"),
          edit(l, QStringLiteral("EditUnaLineaSolucion"), QStringLiteral("TIPOSOLUCION"), true), 5,
          0);
    auto *casillas = new QHBoxLayout;
    // These check boxes only reflect the line's flags: they are disabled and get no object names.
    for (const auto &[texto, campoDatos] :
         {std::pair{"En Garantía", "GARANTIA"}, std::pair{"Recepcionado", "PENDIENTERECEPCION"},
          std::pair{"Solucionado", "SOLUCIONADO"}}) {
        auto *cb = new TbvDBCheckBox(QString::fromUtf8(texto));
        cb->enlazar(l, QString::fromLatin1(campoDatos));
        cb->setEnabled(false);
        casillas->addWidget(cb);
    }
    r->addLayout(casillas, 5, 2, 1, 2);
    auto *garantia = new TbvDBRadioGroup(QStringLiteral("Tipo de Garantía"));
    garantia->setObjectName(QStringLiteral("RadioGroupTipoGarantia"));
    garantia->setItems({QStringLiteral("Garantía Propia"), QStringLiteral("Garantía Fabricante")});
    // Values pair with items by position: "Garantía Propia" stores 1 in FABRICANTE and "Garantía
    // Fabricante" stores 0.
    garantia->setValues({1, 0});
    garantia->setColumns(2);
    garantia->enlazar(l, QStringLiteral("FABRICANTE"));
    grupoTipoGarantia = garantia;
    r->addWidget(garantia, 6, 0, 1, 4);
    // The purchase fields come from QDatosdeCompras, not from the lines, so they show whatever row
    // that data set holds.
    campo(r, QStringLiteral("Albarán Compra"),
          edit(compras, QStringLiteral("EditAlbaranCompra"), QStringLiteral("NUMEROALBARANCOMPRA"),
               true),
          7, 0);
    campo(r, QStringLiteral("Fecha"),
          edit(compras, QStringLiteral("EditFechaAlbaranCompra"),
               QStringLiteral("FECHAALBARANCOMPRA"), true),
          7, 2);
    campo(r, QStringLiteral("Factura Compra"),
          edit(compras, QStringLiteral("EditFacturaCompra"), QStringLiteral("NUMEROFACTURACOMPRA"),
               true),
          8, 0);
    r->setColumnStretch(1, 1);
    r->setColumnStretch(3, 1);
    // Row 9 is empty and stretches, keeping the panel's fields at the top.
    r->setRowStretch(9, 1);

    // A situation or a fault / location chosen on the panel is saved at once.
    auto grabarLinea = [this, l] {
        ejecutarInformando([&] {
            if (l->enEdicion()) l->grabar();
        });
    };
    connect(comboSituacionLinea, &QComboBox::activated, this, grabarLinea);
    for (TbvDBLookupCombo *combo : {averia, localizacion})
        connect(combo, &QComboBox::activated, this, [this, l, combo, grabarLinea] {
            if (!l->enEdicion()) return;
            if (l->campo(QStringLiteral("ARTICULOENTRADA")).comoEntero() == 0) {
                l->cancelar();
                return;
            }
            ConjuntoDatos *lista = combo->lista();
            const bool esAveria = lista == &m_rma.IBQAverias;
            if (lista->localizar(
                    QStringLiteral("IDAVERIASLOCALIZACIONES"),
                    l->campo(esAveria ? QStringLiteral("AVERIA") : QStringLiteral("LOCALIZACION"))
                        .valor())) {
                l->campo(esAveria ? QStringLiteral("AVECODIGO") : QStringLiteral("LOCACODIGO"))
                    .fijarValor(lista->campo(QStringLiteral("CODIGO")).valor());
                l->campo(esAveria ? QStringLiteral("AVENOMBRE") : QStringLiteral("LOCANOMBRE"))
                    .fijarValor(lista->campo(QStringLiteral("NOMBRE")).valor());
            }
            grabarLinea();
        });
    // The filter is needed so that eventFilter catches double-clicks on the panel.
    panelUnaLinea->installEventFilter(this);
    return panelUnaLinea;
}

// Re-sorts the lines by the clicked column after asking for the direction. Nothing happens when
// the grid has no model or the column maps to no field. A calculated field passes an empty
// expression. The question shows the grid's title for the column, or the field's own label when
// the grid has none.
void TFormMantenimientoRMAClientes::OrdenarLineas(int columna)
{
    const Campo *c =
        rejillaLineas->modelo() ? rejillaLineas->modelo()->campoDeColumna(columna) : nullptr;
    if (!c) return;
    // The lines' columns have names of their own in the statement (ARTECODIGO...): the order
    // names the column as the statement gives it.
    const QString expresion = c->calculado() ? QString() : c->nombre();
    const QString etiqueta = rejillaLineas->tituloDe(c->nombre());
    const bool ascendente = preguntarOrdenCampo(etiqueta.isEmpty() ? c->etiqueta() : etiqueta);
    // The current line's id is remembered before sorting, so the cursor can go back to that line
    // once the new order loads. It goes back only when OrdenarDataSet succeeds.
    const int linea = idLinea();
    ejecutarInformando([&] {
        if (OrdenarDataSet(ascendente, expresion, m_rma.IBDSETLineasRMAClientes, idCabecera(),
                           QStringLiteral("CABRMA")))
            volverALinea(linea);
    });
}

// Runs after series or number loses focus. It acts only when the header is in edit mode and the
// pair differs from the remembered one. If the remembered pair is series A number 5 and the user
// leaves the number with 6, the RMA code and barcode are regenerated. Leaving again without a
// change then returns at once.
void TFormMantenimientoRMAClientes::comprobarSerieNumero()
{
    const TbvIBDataSet &c = m_rma.IBDSETCabeceraRMAClientes;
    if (!c.enEdicion() || (c.campo(QStringLiteral("SERIE")).valor() == m_serieRecordada &&
                           c.campo(QStringLiteral("NUMERO")).valor() == m_numeroRecordado))
        return;
    ejecutarInformando([this] {
        m_rma.GenerarRMA();
        actualizarCodigoBarras();
    });
    // The pair is remembered after the attempt, so the same values are not processed again on the
    // next focus loss.
    m_serieRecordada = c.campo(QStringLiteral("SERIE")).valor();
    m_numeroRecordado = c.campo(QStringLiteral("NUMERO")).valor();
}

// Client FocusIn and series or number FocusOut are handled and then still passed on to the base
// class. A double-click on the single-line panel is consumed by returning true. All other events
// go to TFormMantenimientoRMA unchanged.
bool TFormMantenimientoRMAClientes::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == editCliente && evento->type() == QEvent::FocusIn) {
        // The code shown when the client field gains focus is kept in CodigoClienteAnterior. The
        // search is then set up again for the current occasional flag and scope.
        CodigoClienteAnterior = editCliente->text();
        editCliente->configurar(
            ClienteCabeceraRMA::definicionBusqueda(m_cliente->clienteOcasional()),
            ambitoBusqueda());
    } else if ((objeto == comboSerie || objeto == editNumero) &&
               evento->type() == QEvent::FocusOut) {
        // The control writes its field while it loses the focus: look once that is done.
        QMetaObject::invokeMethod(
            this, [this] { comprobarSerieNumero(); }, Qt::QueuedConnection);
    } else if (objeto == panelUnaLinea && evento->type() == QEvent::MouseButtonDblClick) {
        VerFichaLinea(false);
        return true;
    }
    return TFormMantenimientoRMA::eventFilter(objeto, evento);
}

} // namespace rma
