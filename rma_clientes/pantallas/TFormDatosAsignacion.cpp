/*
 * Runs the dialog that adds or modifies one line of the customer RMA on screen: the article, its
 * serial, the fault and the warranty data. Most controls are bound to fields of the lines dataset,
 * and each decision goes through the AsignacionLinea member, whose results the form only shows.
 * The constructor builds the controls and then opens the line, which loads them from the opening
 * data. A serial is confirmed either from the search window, through the lookup's confirm handler,
 * or on leaving the field, through eventFilter. Aceptar and reject close the window; m_cerrando,
 * set just before closing, lets the second reject pass straight through and stops focus-out
 * confirmations.
 */
#include "rma_clientes/pantallas/TFormDatosAsignacion.h"

#include "contexto/ContextoTrabajo.h"
#include "contexto/Preferencias.h"
#include "data/Mensajes.h"
#include "mantenimiento/pantallas/TFormMantenimientoRMA.h"
#include "resolucion/BusquedasConfiguradas.h"
#include "rma_clientes/TDatosRMAClientes.h"
#include "rma_clientes/pantallas/TFormListaRMAsDeArticulo.h"
#include "ui/BarraPistas.h"
#include "ui/BotonAyuda.h"
#include "ui/EnlaceCampo.h"
#include "ui/TbvBoton.h"
#include "ui/TbvComun.h"
#include "ui/TbvDBCheckBox.h"
#include "ui/TbvDBComboBox.h"
#include "ui/TbvDBDateTimePicker.h"
#include "ui/TbvDBEdit.h"
#include "ui/TbvDBEditLookup.h"
#include "ui/TbvDBRadioGroup.h"
#include "ui/TbvGroupBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace rma {

namespace {

// Topic handed to the shared help hook when the help button is clicked or F1 is pressed.
constexpr int kTemaAyuda = 6;

// Shared by the code, name and fault fields, whose F2 search is the same.
const QString kPistaCodigo = QStringLiteral("F2 Buscar por Código");

// Gives an empty text for an absent or invalid date, so a missing warranty and a cleared field
// look the same; otherwise the date is shown as day/month/four-digit year.
QString textoFecha(const std::optional<QDateTime> &fecha)
{
    return fecha && fecha->isValid() ? fecha->toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace

// The assignment logic gets the same data module and context as the form.
TFormDatosAsignacion::TFormDatosAsignacion(TDatosRMAClientes &datos, ContextoTrabajo &contexto,
                                           bool anadiendo, QWidget *parent)
    : QDialog(parent), m_datos(datos), m_contexto(contexto), m_asignacion(datos, contexto)
{
    setObjectName(QStringLiteral("TFormDatosAsignacion"));
    setWindowTitle(QStringLiteral("Añadir Línea"));
    setModal(true);
    // Must be set before abrir, which passes it to the opening of the line.
    m_asignacion.estado.anadiendo = anadiendo;
    construir();
    abrir();
}

TFormDatosAsignacion::~TFormDatosAsignacion() = default;

void TFormDatosAsignacion::construir()
{
    // The lines dataset that the bound controls read and write.
    ConjuntoDatos *l = &m_datos.IBDSETLineasRMAClientes;
    // Search scope of every lookup: the data module's transaction plus the company and group;
    // prepararListaSeries rebuilds the same scope.
    const AmbitoBusqueda ambito{m_datos.transaccion(), m_contexto.IdEmpresa,
                                m_contexto.IdGrupoEmpresas};
    auto *capa = new QVBoxLayout(this);
    capa->setContentsMargins(10, 8, 10, 8);

    auto *titulo = tbv::tituloDialogo(QStringLiteral("Añadir Artículo"));
    capa->addWidget(titulo);

    auto *grupo = new TbvGroupBox;
    grupo->setObjectName(QStringLiteral("GrupoArticulo"));
    auto *r = new QGridLayout(grupo);
    r->setContentsMargins(10, 12, 10, 10);
    r->setHorizontalSpacing(8);
    r->setVerticalSpacing(6);

    // Each lookup gets this form as event filter, so eventFilter sees its key and focus events.
    auto busqueda = [&](const QString &nombre, TipoBusqueda tipo) {
        auto *e = new TbvDBEditLookup;
        e->setObjectName(nombre);
        e->configurar(definicionBusqueda(tipo), ambito);
        e->installEventFilter(this);
        return e;
    };
    // The code field is bound to no dataset field; its text is set by hand in abrir,
    // articuloElegido, confirmarSerie and ofrecerVinculados.
    editCodigo = busqueda(QStringLiteral("bvDBEditLookupCodigo"), TipoBusqueda::Articulo);
    editNombre = busqueda(QStringLiteral("bvDBEditLookupNombre"), TipoBusqueda::Articulo);
    editNombre->setDataField(l, QStringLiteral("NOMBREARTICULO"));
    editSerie = busqueda(QStringLiteral("bvDBEditLookupNumeroSerie"), TipoBusqueda::NumeroSerie);
    editAveria = busqueda(QStringLiteral("bvDBEditLookupAveria"), TipoBusqueda::Averia);
    // The warranty end dates are display only; click focus keeps Tab from stopping on them.
    for (QLineEdit **e : {&editGarantiaCompra, &editGarantiaVenta}) {
        *e = new QLineEdit;
        (*e)->setReadOnly(true);
        (*e)->setFocusPolicy(Qt::ClickFocus);
        (*e)->setMaximumWidth(110);
    }
    editGarantiaCompra->setObjectName(QStringLiteral("EditGarantiaCompra"));
    editGarantiaVenta->setObjectName(QStringLiteral("EditGarantiaVenta"));
    memoDetalle = new QPlainTextEdit;
    memoDetalle->setObjectName(QStringLiteral("DBMemoDetalleAveria"));
    memoDetalle->setTabChangesFocus(true);
    memoDetalle->setMinimumHeight(70);
    memoDetalle->setMaximumHeight(110);
    new EnlaceCampo(memoDetalle, l, QStringLiteral("DETALLEAVERIA"), memoDetalle);
    editCantidad = new TbvDBEdit;
    editCantidad->setObjectName(QStringLiteral("bvDBEditCantidad"));
    editCantidad->enlazar(l, QStringLiteral("CANTIDADSALIDA1"));
    editCantidad->setAlignmentTbv(Qt::AlignRight);
    editCantidad->setMaximumWidth(90);
    editCoste = new TbvDBEdit;
    editCoste->setObjectName(QStringLiteral("bvDBEditCostePrevisto"));
    editCoste->enlazar(l, QStringLiteral("COSTEPREVISTO"));
    editCoste->setAlignmentTbv(Qt::AlignRight);
    editCoste->setMaximumWidth(110);
    comboSituacion = new TbvDBComboBox;
    comboSituacion->setObjectName(QStringLiteral("bvDBComboBoxSituacion"));
    // Display texts paired with the codes stored in ESTADOARTICULO: the first item stores P, the
    // second T.
    comboSituacion->setElementos(
        {QStringLiteral("Pendiente de Gestión"), QStringLiteral("Retorno Pendiente")},
        {QStringLiteral("P"), QStringLiteral("T")});
    comboSituacion->enlazar(l, QStringLiteral("ESTADOARTICULO"));
    grupoFabricante = new TbvDBRadioGroup;
    grupoFabricante->setObjectName(QStringLiteral("bvDBRadioGroupFabricante"));
    grupoFabricante->setAccessibleName(QStringLiteral("Tipo de garantía"));
    grupoFabricante->setItems(
        {QStringLiteral("Garantía &Propia"), QStringLiteral("Garantía &Fabricante")});
    // The first item stores 1 and the second 0; Aceptar and reject apply the same mapping by hand
    // from ItemIndex.
    grupoFabricante->setValues({1, 0});
    grupoFabricante->enlazar(l, QStringLiteral("FABRICANTE"));
    casillaGarantia = new TbvDBCheckBox(QStringLiteral("En &Garantía"));
    casillaGarantia->setObjectName(QStringLiteral("bvDBCheckBoxGarantia"));
    casillaGarantia->enlazar(l, QStringLiteral("GARANTIA"));
    fechaVenta = new TbvDBDateTimePicker;
    fechaVenta->setObjectName(QStringLiteral("bvDBDateTimePickerFechaVenta"));
    fechaVenta->enlazar(l, QStringLiteral("FECHAVENTACLIENTEFINAL"));
    // Not bound to any field: abrir unchecks it and its state is only passed to the save.
    casillaRecepcion = new QCheckBox(QStringLiteral("&Recepción Automática"));
    casillaRecepcion->setObjectName(QStringLiteral("CheckBoxRecepcionAutomatica"));

    // Puts a label and its control in the grid at the given row and column, spanning ancho
    // columns, and returns the label.
    auto campo = [&](const QString &texto, QWidget *control, int fila, int columna, int ancho = 1) {
        return tbv::campoEnRejilla(r, texto, control, fila, columna, ancho);
    };
    QLabel *etiquetaCodigo = campo(QStringLiteral("Código Ar&t."), editCodigo, 0, 0);
    QLabel *etiquetaNombre = campo(QStringLiteral("&Nombre Art."), editNombre, 0, 2, 3);
    m_etiquetaSerie = campo(QStringLiteral("Nº S&erie"), editSerie, 1, 0);
    m_etiquetaGarantiaCompra = campo(QStringLiteral("Garantía Co&mpra"), editGarantiaCompra, 1, 2);
    m_etiquetaGarantiaVenta = campo(QStringLiteral("Garantía &Venta"), editGarantiaVenta, 1, 4);
    QLabel *etiquetaAveria = campo(QStringLiteral("T&ipo Avería"), editAveria, 2, 0, 5);
    campo(QStringLiteral("Detal&le Avería"), memoDetalle, 3, 0, 5);
    campo(QStringLiteral("Cantida&d"), editCantidad, 4, 0);
    campo(QStringLiteral("C&oste Previsto"), editCoste, 4, 2);
    campo(QStringLiteral("Sit&uación"), comboSituacion, 4, 4);
    editCodigo->Etiqueta1 = etiquetaCodigo;
    editNombre->Etiqueta1 = etiquetaNombre;
    editSerie->Etiqueta1 = m_etiquetaSerie;
    editAveria->Etiqueta1 = etiquetaAveria;
    for (TbvDBEditLookup *e : {editCodigo, editNombre, editSerie, editAveria})
        e->Etiqueta = true;
    // Columns 1, 3 and 5 hold the controls and share the spare width 2:1:1; the label columns keep
    // their natural width.
    r->setColumnStretch(1, 2);
    r->setColumnStretch(3, 1);
    r->setColumnStretch(5, 1);
    capa->addWidget(grupo);

    // The warranty: its kind, whether it applies, the final sale, and the reception.
    auto *garantia = new QHBoxLayout;
    garantia->addWidget(grupoFabricante);
    auto *columna = new QVBoxLayout;
    columna->addWidget(casillaGarantia);
    columna->addWidget(casillaRecepcion);
    garantia->addLayout(columna);
    auto *venta = new QGridLayout;
    // The date label and the final-customer note are members so that abrir can hide them together
    // with the picker.
    m_etiquetaFechaVenta = new QLabel(QStringLiteral("Fec&ha Venta"));
    m_etiquetaFechaVenta->setBuddy(fechaVenta);
    m_etiquetaClienteFinal = new QLabel(QStringLiteral("(Cliente final)"));
    venta->addWidget(m_etiquetaFechaVenta, 0, 0);
    venta->addWidget(m_etiquetaClienteFinal, 1, 0);
    venta->addWidget(fechaVenta, 0, 1, 2, 1, Qt::AlignVCenter);
    garantia->addLayout(venta);
    garantia->addStretch();
    capa->addLayout(garantia);

    // The key hints of the field with the focus, and the buttons.
    auto *barra = new QHBoxLayout;
    // Each lookup registered here shows its key hints while it has the focus.
    pistas = new BarraPistas;
    const QStringList porNombre = {kPistaCodigo, QStringLiteral("F4 Buscar por Nombre"),
                                   QStringLiteral("F5 Scanear por Nombre")};
    pistas->anadir(editCodigo, porNombre);
    pistas->anadir(editNombre, porNombre);
    pistas->anadir(editSerie, {QStringLiteral("F2 Buscar por Nº Serie")});
    pistas->anadir(editAveria, {kPistaCodigo, QStringLiteral("F4 Buscar por Tipo"),
                                QStringLiteral("F5 Scanear por Tipo")});
    // A serial chosen in the search window is a row of the list.
    connect(pistas, &BarraPistas::antesDeBuscar, this,
            [this](TCustomBvDBEditLookup *campo) { m_desdeVentana = campo == editSerie; });
    // Reset after every search, so a later confirmation that does not come from the window is
    // handled on leaving the field.
    connect(pistas, &BarraPistas::despuesDeBuscar, this, [this] { m_desdeVentana = false; });
    barra->addWidget(pistas);
    barra->addStretch();
    botonAyuda = new BotonAyuda;
    barra->addWidget(botonAyuda);
    botonAceptar = new TbvBoton(QIcon(), QStringLiteral("&Aceptar"));
    botonAceptar->setObjectName(QStringLiteral("BotonAceptar"));
    botonAceptar->setToolTip(QStringLiteral("Aceptar los cambios producidos en la ficha"));
    botonCancelar = new TbvBoton(QIcon(), QStringLiteral("&Cancelar"));
    botonCancelar->setObjectName(QStringLiteral("BotonCancelar"));
    botonCancelar->setToolTip(QStringLiteral("Borrar lo escrito en la ficha"));
    botonSalir = new TbvBoton(QIcon(), QStringLiteral("&Salir"));
    botonSalir->setObjectName(QStringLiteral("BotonSalir"));
    botonSalir->setToolTip(QStringLiteral("Cerrar la ventana (Esc)"));
    // No button is a default one, so Enter never presses a button; keyPressEvent swallows it as
    // well.
    for (TbvBoton *b : {botonAceptar, botonCancelar, botonSalir}) {
        b->setAutoDefault(false);
        b->setDefault(false);
        barra->addWidget(b);
    }
    capa->addLayout(barra);

    // Tab walks the form as it reads.
    QWidget *orden[] = {editCodigo,      editNombre,      editSerie,        editAveria,
                        memoDetalle,     editCantidad,    editCoste,        comboSituacion,
                        grupoFabricante, casillaGarantia, casillaRecepcion, fechaVenta,
                        botonAceptar,    botonCancelar,   botonSalir};
    // Chains each widget to the next: the 15 widgets give 14 setTabOrder calls.
    for (size_t i = 1; i < std::size(orden); ++i)
        setTabOrder(orden[i - 1], orden[i]);

    // --- behaviour
    editCodigo->OnConfirmarCambios = [this](TCustomBvDBEditLookup *b) {
        // An inactive or empty result means nothing was chosen, and nothing is done.
        TbvRxMemoryData *fila = b->DataSetResultado();
        if (!fila || !fila->activo() || fila->vacio()) return;
        // Any failure while reading the article is reported by ejecutarInformando and leaves the
        // line as it was.
        ejecutarInformando([&] {
            const auto articulo =
                m_asignacion.LeerArticulo(fila->campo(QStringLiteral("IDARTICULOS")).comoEntero());
            if (articulo) articuloElegido(*articulo);
        });
    };
    // Name and code share one handler, since both results carry IDARTICULOS.
    editNombre->OnConfirmarCambios = editCodigo->OnConfirmarCambios;
    // Marks a typed name: it is passed on when the article is chosen and triggers a search by name
    // on leaving the field.
    connect(editNombre, &QLineEdit::textEdited, this, [this] { m_nombreEditado = true; });
    // The chosen row is always kept in m_filaSerie, even when empty, so the focus-out pass in
    // eventFilter can use it.
    editSerie->OnConfirmarCambios = [this](TCustomBvDBEditLookup *b) {
        TbvRxMemoryData *fila = b->DataSetResultado();
        std::optional<AsignacionLinea::FilaSerie> f;
        if (fila && fila->activo() && !fila->vacio())
            f = AsignacionLinea::FilaSerie{fila->campo(QStringLiteral("ARTICULO")).comoEntero(),
                                           fila->campo(QStringLiteral("CODIGO")).comoTexto(),
                                           fila->campo(QStringLiteral("NOMBRE")).comoTexto()};
        m_filaSerie = f;
        // Leaving the field confirms it on its own (see eventFilter).
        if (!m_desdeVentana) return;
        // Cleared so that leaving the field afterwards does not confirm the same serial a second
        // time.
        m_serieEditada = false;
        confirmarSerie(true, f);
    };
    // When ActivarControlNumerosDeSerie is 1, typed serials are turned to upper case; setText does
    // not emit textEdited, so this does not recurse.
    connect(editSerie, &QLineEdit::textEdited, this, [this](const QString &texto) {
        m_serieEditada = true;
        if (m_datos.preferencias().ActivarControlNumerosDeSerie != 1) return;
        const QString mayusculas = texto.toUpper();
        if (mayusculas == texto) return;
        // setText moves the cursor to the end; the old position is put back, so typing "a" into
        // "AB" at position 1 leaves the cursor at 2 after "AaB" becomes "AAB".
        const int posicion = editSerie->cursorPosition();
        editSerie->setText(mayusculas);
        editSerie->setCursorPosition(posicion);
    });
    // A press on the search button is seen in eventFilter, where it marks the choice as coming
    // from the window.
    editSerie->boton()->installEventFilter(this);
    editSerie->OnButtonClick = [this](TCustomBvDBEditLookup *) { m_desdeVentana = false; };
    editAveria->OnConfirmarCambios = [this](TCustomBvDBEditLookup *b) {
        TbvRxMemoryData *fila = b->DataSetResultado();
        if (!fila || !fila->activo() || fila->vacio()) return;
        const QString nombre = fila->campo(QStringLiteral("NOMBRE")).comoTexto();
        ejecutarInformando([&] {
            m_asignacion.ElegirAveria(
                fila->campo(QStringLiteral("IDAVERIASLOCALIZACIONES")).comoEntero(),
                fila->campo(QStringLiteral("CODIGO")).comoTexto(), nombre);
        });
        // Queued until the current event is over, so the fault name is what stays in the field;
        // with the lookup as context it is dropped if the field is gone.
        QTimer::singleShot(0, b, [b, nombre] { b->setText(nombre); });
    };
    connect(casillaGarantia, &QCheckBox::clicked, this, [this](bool marcada) {
        // MarcarGarantia decides whether the warranty kind may still be chosen.
        grupoFabricante->setEnabled(m_asignacion.MarcarGarantia(marcada));
    });
    // A new sale date recomputes the sale warranty, shows or hides it, and then enables the
    // warranty kind from the GARANTIA field.
    connect(fechaVenta, &TbvDBDateTimePicker::editingFinished, this, [this] {
        ejecutarInformando([this] {
            const auto fin = m_asignacion.GarantiaPorFechaVenta();
            mostrarGarantiaVenta(fin);
            fabricanteSegunGarantia();
        });
    });
    connect(botonAceptar, &QPushButton::clicked, this, [this] { Aceptar(); });
    connect(botonCancelar, &QPushButton::clicked, this, [this] { Cancelar(); });
    connect(botonSalir, &QPushButton::clicked, this, [this] { Salir(); });
    connect(botonAyuda, &QPushButton::clicked, this, [] {
        // Does nothing when no help hook is installed.
        if (TFormMantenimientoRMA::mostrarAyuda) TFormMantenimientoRMA::mostrarAyuda(kTemaAyuda);
    });
    // Fixed starting width, with the height the layout asks for.
    resize(760, sizeHint().height());
}

void TFormDatosAsignacion::abrir()
{
    const Preferencias &p = m_datos.preferencias();
    ejecutarInformando([this, &p] {
        // The opening data says what the fields show and which of them are visible or enabled.
        const AsignacionLinea::DatosApertura d = m_asignacion.Abrir(m_asignacion.estado.anadiendo);
        editCodigo->setText(d.codigoArticulo);
        editSerie->setText(d.numeroSerie);
        const TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
        // A line that already has an article shows its fault name, but only when the dataset
        // carries AVENOMBRE.
        if (!d.codigoArticulo.isEmpty() && l.tieneCampo(QStringLiteral("AVENOMBRE")))
            editAveria->setText(l.campo(QStringLiteral("AVENOMBRE")).comoTexto());
        grupoFabricante->setEnabled(d.fabricanteHabilitado);
        // The sale date, its label and its note are shown or hidden together.
        for (QWidget *w :
             {static_cast<QWidget *>(fechaVenta), static_cast<QWidget *>(m_etiquetaFechaVenta),
              static_cast<QWidget *>(m_etiquetaClienteFinal)})
            w->setVisible(d.mostrarFechaVenta);
        // Left untouched when no sale warranty came back.
        if (d.garantiaVenta) mostrarGarantiaVenta(d.garantiaVenta);
        // Modifying: the article on the line says whether the serial applies.
        if (!d.codigoArticulo.isEmpty())
            if (const auto a = m_asignacion.BuscarArticuloPorCodigo(d.codigoArticulo))
                mostrarSerieEnUso(a->numerosSerie);
    });
    casillaRecepcion->setChecked(false);
    // A serial typed in lower case is a different serial to the manufacturer.
    (void)p;
    // Every opening starts at the article code.
    editCodigo->setFocus();
}

void TFormDatosAsignacion::articuloElegido(const AsignacionLinea::Articulo &articulo)
{
    // The typed name is passed on only if the user edited it; otherwise an empty string goes.
    m_asignacion.ElegirArticulo(articulo, m_nombreEditado ? editNombre->text() : QString());
    m_nombreEditado = false;
    editCodigo->setText(articulo.codigo);
    // Refreshes the name field from the dataset that ElegirArticulo just wrote.
    if (EnlaceCampo *e = editNombre->enlace()) e->mostrar();
    mostrarSerieEnUso(articulo.numerosSerie);
    // Queued so the move to the serial comes after the focus change that is under way.
    if (articulo.numerosSerie) QTimer::singleShot(0, editSerie, [this] { editSerie->setFocus(); });
}

// The serial field and both warranty dates apply only to articles that use serial numbers.
void TFormDatosAsignacion::mostrarSerieEnUso(bool enUso)
{
    editSerie->setEnabled(enUso);
    m_etiquetaSerie->setEnabled(enUso);
    for (QWidget *w :
         {static_cast<QWidget *>(editGarantiaCompra), static_cast<QWidget *>(editGarantiaVenta),
          static_cast<QWidget *>(m_etiquetaGarantiaCompra),
          static_cast<QWidget *>(m_etiquetaGarantiaVenta)})
        w->setVisible(enUso);
}

void TFormDatosAsignacion::confirmarSerie(bool desdeLista,
                                          const std::optional<AsignacionLinea::FilaSerie> &fila)
{
    AsignacionLinea::ConfirmacionSerie r;
    // A failed confirmation has already been reported; the fields stay as they are.
    if (!ejecutarInformando([&] {
            r = m_asignacion.ConfirmarNumeroSerie(editSerie->text(), desdeLista, fila,
                                                  editCodigo->text(), editNombre->text());
        }))
        return;
    if (!r.realizada) return;
    // No article was found for the serial: the serial is cleared and the focus goes back to the
    // code.
    if (r.sinArticulo) {
        editSerie->clear();
        QTimer::singleShot(0, editCodigo, [this] { editCodigo->setFocus(); });
        return;
    }
    // An empty code in the result keeps the code already shown.
    if (!r.codigoArticulo.isEmpty()) editCodigo->setText(r.codigoArticulo);
    if (EnlaceCampo *e = editNombre->enlace()) e->mostrar();
    mostrarGarantias(r.garantiaCompra, r.garantiaVenta, r.vaciarGarantiaCompra);
    grupoFabricante->setEnabled(r.fabricanteHabilitado);
    // Once a serial is taken, the quantity can no longer be edited.
    if (!r.rechazada) editCantidad->setEnabled(false);
    // May end up saving the line and closing the window through ofrecerVinculados.
    if (r.buscarVinculados) ofrecerVinculados();
}

// Lists the other RMAs that hold the chosen article and serial; if the user picks one and linking
// succeeds, the line is saved and the window closed through Aceptar.
void TFormDatosAsignacion::ofrecerVinculados()
{
    const AsignacionLinea::Estado &e = m_asignacion.estado;
    const QVector<AsignacionLinea::RMAVinculado> rmas =
        m_asignacion.RMAsVinculados(e.idArticulo, e.idNumeroSerie);
    if (rmas.isEmpty()) return;
    // Building the list can throw; the user gets a warning and the line stays open as it was.
    std::unique_ptr<TFormListaRMAsDeArticulo> lista;
    try {
        lista = std::make_unique<TFormListaRMAsDeArticulo>(
            editCodigo->text() + QStringLiteral(" - ") + editNombre->text(), editSerie->text(),
            m_datos.IBDSETCabeceraRMAClientes.campo(QStringLiteral("NOMBRE")).comoTexto(), rmas,
            this);
    } catch (const std::exception &) {
        MostrarAviso(TextosMensajes::Aviso, QStringLiteral("Error en FormListaRMAsDeArticulo"));
        return;
    }
    // When the mostrarLista hook is set it shows the list instead of exec; either way, only an
    // accepted list with a chosen row goes on.
    const int respuesta = mostrarLista ? mostrarLista(*lista) : lista->exec();
    const AsignacionLinea::RMAVinculado *elegido = lista->elegido();
    if (respuesta != QDialog::Accepted || !elegido) return;
    // The code text is put back after linking, before Aceptar reads it.
    const QString codigo = editCodigo->text();
    bool vinculado = false;
    if (!ejecutarInformando([&] { vinculado = m_asignacion.VincularARMA(*elegido); }) || !vinculado)
        return;
    editCodigo->setText(codigo);
    Aceptar();
}

void TFormDatosAsignacion::mostrarGarantias(const std::optional<QDateTime> &compra,
                                            const std::optional<QDateTime> &venta,
                                            bool vaciarCompra)
{
    // Clearing the purchase date wins over a new one; an absent date leaves the shown text as it
    // was.
    if (vaciarCompra)
        editGarantiaCompra->clear();
    else if (compra)
        editGarantiaCompra->setText(textoFecha(compra));
    if (venta) editGarantiaVenta->setText(textoFecha(venta));
}

void TFormDatosAsignacion::mostrarGarantiaVenta(const std::optional<QDateTime> &venta)
{
    // A warranty that could not be worked out is not shown at all.
    editGarantiaVenta->setText(textoFecha(venta));
    // Shown only when a date came back, even an invalid one, which shows as empty text.
    editGarantiaVenta->setVisible(venta.has_value());
    m_etiquetaGarantiaVenta->setVisible(venta.has_value());
}

// The warranty kind is open only while the lines dataset is active and GARANTIA is 1.
void TFormDatosAsignacion::fabricanteSegunGarantia()
{
    const TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    grupoFabricante->setEnabled(l.activo() &&
                                l.campo(QStringLiteral("GARANTIA")).comoEntero() == 1);
}

// The serial list is set up again on each focus-in with the rules' current conditions.
void TFormDatosAsignacion::prepararListaSeries()
{
    const AmbitoBusqueda ambito{m_datos.transaccion(), m_contexto.IdEmpresa,
                                m_contexto.IdGrupoEmpresas};
    const QString texto = editSerie->text();
    editSerie->configurar(conCondiciones(definicionBusqueda(TipoBusqueda::NumeroSerie),
                                         m_asignacion.CondicionesListaSeries()),
                          ambito);
    // Reconfiguring can change the shown text, so the typed serial is put back only when it did.
    if (editSerie->text() != texto) editSerie->setText(texto);
}

bool TFormDatosAsignacion::eventFilter(QObject *objeto, QEvent *evento)
{
    // Events of the controls while the window is still being built.
    if (!botonSalir) return QDialog::eventFilter(objeto, evento);
    // A press on the serial's search button marks the coming choice as taken from the window.
    if (objeto == editSerie->boton() && evento->type() == QEvent::MouseButtonPress)
        m_desdeVentana = true;
    if (objeto == editSerie && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        // F2, F4 and F5 are sent straight to the serial field with the flag set, and the event is
        // consumed so it is not handled twice.
        if (tecla == Qt::Key_F2 || tecla == Qt::Key_F4 || tecla == Qt::Key_F5) {
            // The choice made in the search window is a row of the list.
            m_desdeVentana = true;
            static_cast<QObject *>(editSerie)->event(evento);
            m_desdeVentana = false;
            return true;
        }
    }
    if (objeto == editSerie && evento->type() == QEvent::FocusIn) prepararListaSeries();
    if (evento->type() == QEvent::FocusOut) {
        const auto razon = static_cast<QFocusEvent *>(evento)->reason();
        // Losing the focus to a popup or to another window is not leaving the field, nor is any
        // focus loss while the window closes.
        const bool saliendo =
            razon != Qt::PopupFocusReason && razon != Qt::ActiveWindowFocusReason && !m_cerrando;
        // A typed serial is searched first: ConfirmarCambios fills m_filaSerie through the
        // handler, which stops early because m_desdeVentana is false, and then the serial is
        // confirmed as typed.
        if (saliendo && objeto == editSerie && m_serieEditada && !editSerie->text().isEmpty()) {
            // The typed text is searched first, then confirmed as typed.
            m_serieEditada = false;
            m_filaSerie.reset();
            editSerie->ConfirmarCambios();
            confirmarSerie(false, m_filaSerie);
        } else if (saliendo && objeto == editNombre && m_nombreEditado &&
                   !editNombre->text().trimmed().isEmpty()) {
            // A typed name that matches an article chooses it as if it had been picked from the
            // search.
            ejecutarInformando([this] {
                if (const auto a = m_asignacion.BuscarArticuloPorNombre(editNombre->text()))
                    articuloElegido(*a);
            });
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// F1 opens the help; Enter is swallowed.
void TFormDatosAsignacion::keyPressEvent(QKeyEvent *evento)
{
    switch (evento->key()) {
    case Qt::Key_F1:
        botonAyuda->click();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter moves on in the fields; it never closes the window by itself.
        evento->accept();
        return;
    default:
        QDialog::keyPressEvent(evento);
    }
}

void TFormDatosAsignacion::Aceptar()
{
    AsignacionLinea::Estado &e = m_asignacion.estado;
    // The quantity is taken from its field before any check.
    e.cantidad = editCantidad->text();
    // The rules may stop here over a missing serial.
    if (!m_asignacion.ContinuarSinNumeroSerie(editSerie->text())) return;
    // A serial the rules rejected is cleared from the field.
    if (e.serieEnUso && e.serieRechazada) editSerie->clear();
    // Without an accepted article the window stays open and nothing is saved.
    if (!e.articuloAceptado) return;
    const bool grabada = ejecutarInformando([this] {
        TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
        if (l.enEdicion()) {
            // Item 0 stores 1, matching the values given to the group.
            const int fabricante = grupoFabricante->ItemIndex() == 0 ? 1 : 0;
            m_asignacion.Grabar(
                {editCodigo->text(), editSerie->text(), fabricante, casillaRecepcion->isChecked()});
        } else {
            // With no line in edit there is nothing to save; the window still closes.
            cerrarLinea();
        }
    });
    // A failed save leaves the line in edit with what was typed.
    if (!grabada) return;
    // Set before closing so focus-out events while closing confirm nothing and reject passes
    // straight through.
    m_cerrando = true;
    QDialog::accept();
}

// Discards the line through the rules and clears the fields, but keeps the window open for a fresh
// start.
void TFormDatosAsignacion::Cancelar()
{
    ejecutarInformando([this] { m_asignacion.Cancelar(); });
    for (QLineEdit *e :
         {static_cast<QLineEdit *>(editSerie), static_cast<QLineEdit *>(editCodigo),
          static_cast<QLineEdit *>(editNombre), editGarantiaCompra, editGarantiaVenta})
        e->clear();
    m_serieEditada = false;
    m_nombreEditado = false;
    editCodigo->setFocus();
}

void TFormDatosAsignacion::Salir()
{
    // Takes the same path as Esc, so the confirmation in reject applies here too.
    reject();
}

void TFormDatosAsignacion::cerrarLinea()
{
    TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    // Does nothing when the line is not in edit.
    if (l.enEdicion()) l.cancelar();
}

// An accepted article on a line in edit asks whether to save; any other case cancels the edit
// before closing.
void TFormDatosAsignacion::reject()
{
    if (m_cerrando) {
        QDialog::reject();
        return;
    }
    const TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    if (m_asignacion.estado.articuloAceptado && l.enEdicion()) {
        if (PedirConfirmacion(TextosMensajes::Aviso, QStringLiteral("¿Confirmar los Cambios?"))) {
            m_asignacion.estado.cantidad = editCantidad->text();
            const bool grabada = ejecutarInformando([this] {
                const int fabricante = grupoFabricante->ItemIndex() == 0 ? 1 : 0;
                m_asignacion.Grabar({editCodigo->text(), editSerie->text(), fabricante,
                                     casillaRecepcion->isChecked()});
            });
            // A failed save keeps the window open with the line still in edit.
            if (!grabada) return;
        } else {
            ejecutarInformando([this] { cerrarLinea(); });
        }
    } else {
        ejecutarInformando([this] { cerrarLinea(); });
    }
    // Set so the closing does not start these checks again.
    m_cerrando = true;
    QDialog::reject();
}

} // namespace rma
