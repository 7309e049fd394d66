/*
 * Modal dialog that records the reception of the current customer RMA line. It builds controls
 * bound to the lines dataset and lookups for warehouse, location, serial and technician. It passes
 * each choice to m_recepcion, wrapping each call in ejecutarInformando and acting on the UI only
 * when that succeeds. The constructor builds and then opens. If the opening does not report the
 * line as open, exec returns Rejected without showing anything. Every way out (Salir, Esc, the
 * close box, Aceptar) goes through reject, which confirms a pending typed serial and calls Cerrar.
 * m_cerrando then stops focus and date handlers from acting while the window goes.
 */
#include "rma_clientes/pantallas/TFormRecepcionProducto.h"

#include "contexto/ContextoTrabajo.h"
#include "contexto/Preferencias.h"
#include "data/Mensajes.h"
#include "mantenimiento/pantallas/TFormMantenimientoRMA.h"
#include "resolucion/BusquedasConfiguradas.h"
#include "rma_clientes/TDatosRMAClientes.h"
#include "rma_clientes/pantallas/TFormMantenimientoRMAClientes.h"
#include "ui/BarraPistas.h"
#include "ui/BotonAyuda.h"
#include "ui/EnlaceCampo.h"
#include "ui/TbvBoton.h"
#include "ui/TbvComun.h"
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
#include <QTimer>
#include <QVBoxLayout>

namespace rma {

namespace {

// Help topic passed to TFormMantenimientoRMA::mostrarAyuda by F1 and by the help button.
constexpr int kTemaAyuda = 12;

const QString kHintRecepcionAlmacen =
    QStringLiteral("Si se marca esta opción introducirá el Artículo Recepcionado en el Stock del "
                   "Almacén indicado.");

// The serials with the sales delivery-note line each one left by.
DefinicionBusqueda busquedaSeries()
{
    DefinicionBusqueda d = definicionBusqueda(TipoBusqueda::NumeroSerie);
    // Both the windowed and the windowless query get the column, so the serial handler can read
    // LINEAALBARANVENTA however the search resolved. A query with no second part is left as it is.
    for (QStringList *sql : {&d.SQL, &d.SQLSinVentana})
        if (sql->size() > 1) (*sql)[1] += QStringLiteral(", NS.LINEAALBARANVENTA");
    return d;
}

// The technicians with their first phone.
DefinicionBusqueda busquedaTecnicos()
{
    DefinicionBusqueda d = definicionBusqueda(TipoBusqueda::Tecnico);
    // Only the windowed query gets the phone column; the FormatoCampos entry adds it to the list
    // shown.
    if (d.SQL.size() > 1) d.SQL[1] += QStringLiteral(", T.TELEFONO1");
    d.FormatoCampos.append(QStringLiteral("TELEFONO1@15@Teléfono 1"));
    return d;
}

} // namespace

// m_recepcion works on the same data and context. construir must come before abrir, because abrir
// fills the controls.
TFormRecepcionProducto::TFormRecepcionProducto(TDatosRMAClientes &datos, ContextoTrabajo &contexto,
                                               QWidget *parent)
    : QDialog(parent), m_datos(datos), m_contexto(contexto), m_recepcion(datos, contexto)
{
    setObjectName(QStringLiteral("TFormRecepcionProducto"));
    setWindowTitle(QStringLiteral("Recepción de Productos"));
    setModal(true);
    construir();
    abrir();
}

TFormRecepcionProducto::~TFormRecepcionProducto() = default;

// The window is never shown when abrir failed or the line did not open.
int TFormRecepcionProducto::exec()
{
    if (!m_abierta) return QDialog::Rejected;
    return QDialog::exec();
}

void TFormRecepcionProducto::construir()
{
    ConjuntoDatos *l = &m_datos.IBDSETLineasRMAClientes;
    const AmbitoBusqueda ambito{m_datos.transaccion(), m_contexto.IdEmpresa,
                                m_contexto.IdGrupoEmpresas};
    auto *capa = new QVBoxLayout(this);
    capa->setContentsMargins(10, 8, 10, 8);

    auto *titulo = tbv::tituloDialogo(QStringLiteral("Recepción del Artículo"));
    capa->addWidget(titulo);

    // Each lookup has this dialog as its event filter, which is how eventFilter sees focus changes
    // on the serial, technician and location fields.
    auto busqueda = [&](const QString &nombre, const DefinicionBusqueda &definicion) {
        auto *e = new TbvDBEditLookup;
        e->setObjectName(nombre);
        e->configurar(definicion, ambito);
        e->installEventFilter(this);
        e->Etiqueta = true;
        return e;
    };
    auto fecha = [&](const QString &nombre, const QString &campo, bool conHora) {
        auto *f = new TbvDBDateTimePicker;
        f->setObjectName(nombre);
        f->setConHora(conHora);
        // A whole date stays readable in the narrow technician box.
        f->setMinimumWidth(f->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 40);
        f->enlazar(l, campo);
        return f;
    };
    auto soloLectura = [](const QString &nombre) {
        auto *e = new QLineEdit;
        e->setObjectName(nombre);
        e->setReadOnly(true);
        return e;
    };

    editProducto = soloLectura(QStringLiteral("EditProducto"));
    fechaRecepcion = fecha(QStringLiteral("bvDBDateTimePickerFechaRecepcion"),
                           QStringLiteral("FECHARECEPCION"), true);
    fechaEnvio =
        fecha(QStringLiteral("bvDBDateTimePickerFechaEnvio"), QStringLiteral("FECHAENVIO"), false);
    editEstado = new TbvDBEdit;
    editEstado->setObjectName(QStringLiteral("bvDBEditEstado"));
    editEstado->enlazar(l, QStringLiteral("ESTADO"));
    editCantidad = new TbvDBEdit;
    editCantidad->setObjectName(QStringLiteral("bvDBEditCantidad"));
    editCantidad->enlazar(l, QStringLiteral("CANTIDADENTRADA1"));
    editCantidad->setAlignmentTbv(Qt::AlignRight);
    editCantidad->setMaximumWidth(90);
    editAlmacen = busqueda(QStringLiteral("bvDBEditLookupAlmacen"),
                           definicionBusqueda(TipoBusqueda::Almacen));
    editAlmacen->setMaximumWidth(110);
    editNombreAlmacen = soloLectura(QStringLiteral("EditNombreAlmacen"));
    editNombreAlmacen->setFocusPolicy(Qt::NoFocus);
    editNombreAlmacen->setAccessibleName(QStringLiteral("Nombre del almacén"));
    memoDetalle = new QPlainTextEdit;
    memoDetalle->setObjectName(QStringLiteral("DBMemoDetalleAveria"));
    memoDetalle->setTabChangesFocus(true);
    memoDetalle->setMinimumHeight(60);
    memoDetalle->setMaximumHeight(100);
    new EnlaceCampo(memoDetalle, l, QStringLiteral("DETALLEAVERIA"), memoDetalle);
    editLocalizacion = busqueda(QStringLiteral("bvDBEditLookupLocalizacion"),
                                definicionBusqueda(TipoBusqueda::Localizacion));
    editSerie = busqueda(QStringLiteral("bvDBEditLookupNumeroSerie"), busquedaSeries());

    grupoGarantia = new TbvDBRadioGroup(QStringLiteral(" Tipo Garantía "));
    grupoGarantia->setObjectName(QStringLiteral("bvDBRadioGroupFabricante"));
    grupoGarantia->setItems(
        {QStringLiteral("Garantía &Propia"), QStringLiteral("Garantía Fa&bricante")});
    // The first option stores 1 in FABRICANTE and the second stores 0; the elegido handler below
    // maps the index the same way.
    grupoGarantia->setValues({1, 0});
    grupoGarantia->setColumns(2);
    grupoGarantia->enlazar(l, QStringLiteral("FABRICANTE"));

    editTecnico = busqueda(QStringLiteral("bvDBEditLookupTecnico"), busquedaTecnicos());
    editTecnico->setMaximumWidth(110);
    editNombreTecnico = soloLectura(QStringLiteral("EditNombreTecnico"));
    editNombreTecnico->setFocusPolicy(Qt::NoFocus);
    editNombreTecnico->setAccessibleName(QStringLiteral("Nombre del técnico"));
    fechaDiagnostico = fecha(QStringLiteral("bvDBDateTimePickerFechaDiagnostico"),
                             QStringLiteral("FECHAENTREGATECNICO"), false);
    fechaReparacion = fecha(QStringLiteral("bvDBDateTimePickerFechaReparacion"),
                            QStringLiteral("FECHAAPROXREPARACION"), false);
    casillaAlmacen = new QCheckBox(QStringLiteral("  Recepcionar en Al&macén"));
    casillaAlmacen->setObjectName(QStringLiteral("CheckBoxRecepcionarAlmacen"));
    casillaAlmacen->setToolTip(kHintRecepcionAlmacen);
    botonAccesorios = new TbvBoton(QIcon(), QStringLiteral("Acceso&rios"));
    botonAccesorios->setObjectName(QStringLiteral("BotonAccesorios"));
    botonAccesorios->setToolTip(QStringLiteral("Accesorios del artículo recibido"));
    botonAccesorios->setAutoDefault(false);

    // The article and its reception.
    auto *grupo = new TbvGroupBox;
    grupo->setObjectName(QStringLiteral("GrupoRecepcion"));
    auto *r = new QGridLayout(grupo);
    r->setContentsMargins(10, 12, 10, 10);
    r->setHorizontalSpacing(8);
    r->setVerticalSpacing(6);
    auto campo = [&](QGridLayout *g, const QString &texto, QWidget *control, int fila, int columna,
                     int ancho = 1) {
        return tbv::campoEnRejilla(g, texto, control, fila, columna, ancho);
    };
    campo(r, QStringLiteral("Prod&ucto"), editProducto, 0, 0, 3);
    campo(r, QStringLiteral("&Fecha Recepción"), fechaRecepcion, 1, 0);
    campo(r, QStringLiteral("Fecha &Envío por el Cliente"), fechaEnvio, 1, 2);
    campo(r, QStringLiteral("Es&tado Producto"), editEstado, 2, 0);
    campo(r, QStringLiteral("Ca&ntidad"), editCantidad, 2, 2);
    // campoEnRejilla returns the label it made; each lookup keeps its label in Etiqueta1.
    QLabel *etiquetaAlmacen = campo(r, QStringLiteral("en A&lmacén"), editAlmacen, 3, 0);
    r->addWidget(editNombreAlmacen, 3, 2, 1, 2);
    campo(r, QStringLiteral("&Detalle Avería"), memoDetalle, 4, 0, 3);
    QLabel *etiquetaLocalizacion =
        campo(r, QStringLiteral("Locali&zación"), editLocalizacion, 5, 0);
    QLabel *etiquetaSerie = campo(r, QStringLiteral("Nº Ser&ie"), editSerie, 5, 2);
    editAlmacen->Etiqueta1 = etiquetaAlmacen;
    editLocalizacion->Etiqueta1 = etiquetaLocalizacion;
    editSerie->Etiqueta1 = etiquetaSerie;
    r->setColumnStretch(1, 1);
    r->setColumnStretch(3, 1);
    capa->addWidget(grupo);

    // The warranty kind and the technical service.
    auto *medio = new QHBoxLayout;
    medio->addWidget(grupoGarantia);
    grupoTecnico = new TbvGroupBox(QStringLiteral(" Datos Servicio Técnico "));
    grupoTecnico->setObjectName(QStringLiteral("GrupoServicioTecnico"));
    auto *t = new QGridLayout(grupoTecnico);
    t->setContentsMargins(10, 12, 10, 10);
    t->setHorizontalSpacing(8);
    QLabel *etiquetaTecnico = campo(t, QStringLiteral("Técnic&o"), editTecnico, 0, 0);
    t->addWidget(editNombreTecnico, 0, 2, 1, 2);
    campo(t, QStringLiteral("Fecha Dia&gnóstico"), fechaDiagnostico, 1, 0);
    campo(t, QStringLiteral("Fecha  &Reparación"), fechaReparacion, 1, 2);
    editTecnico->Etiqueta1 = etiquetaTecnico;
    t->setColumnStretch(3, 1);
    medio->addWidget(grupoTecnico, 1);
    capa->addLayout(medio);

    auto *opciones = new QHBoxLayout;
    opciones->addWidget(casillaAlmacen);
    opciones->addStretch();
    opciones->addWidget(botonAccesorios);
    capa->addLayout(opciones);

    // The key hints of the field with the focus, and the buttons.
    auto *barra = new QHBoxLayout;
    pistas = new BarraPistas;
    const QStringList porNombre = {QStringLiteral("F2 Buscar por Código"),
                                   QStringLiteral("F4 Buscar por Nombre"),
                                   QStringLiteral("F5 Scanear por Nombre")};
    for (TbvDBEditLookup *campo : {editAlmacen, editLocalizacion, editTecnico})
        pistas->anadir(campo, porNombre);
    // The serial's only hint is its scan (F5).
    pistas->anadir(editSerie, {QStringLiteral("F5 Scanear por Nº Serie")}, {2});
    barra->addWidget(pistas);
    barra->addStretch();
    botonAyuda = new BotonAyuda;
    barra->addWidget(botonAyuda);
    botonAceptar = new TbvBoton(QIcon(), QStringLiteral("&Aceptar"));
    botonAceptar->setObjectName(QStringLiteral("BotonAceptar"));
    botonAceptar->setToolTip(QStringLiteral("Confirmar la recepción del artículo"));
    botonCancelar = new TbvBoton(QIcon(), QStringLiteral("&Cancelar"));
    botonCancelar->setObjectName(QStringLiteral("BotonCancelar"));
    botonCancelar->setToolTip(QStringLiteral("Borrar los datos de la recepción"));
    botonSalir = new TbvBoton(QIcon(), QStringLiteral("&Salir"));
    botonSalir->setObjectName(QStringLiteral("BotonSalir"));
    botonSalir->setToolTip(QStringLiteral("Cerrar la ventana (Esc)"));
    // No button is default, so together with keyPressEvent, Enter never presses one.
    for (TbvBoton *b : {botonAceptar, botonCancelar, botonSalir}) {
        b->setAutoDefault(false);
        b->setDefault(false);
        barra->addWidget(b);
    }
    capa->addLayout(barra);

    // Tab walks the form as it reads.
    QWidget *orden[] = {editProducto,    fechaRecepcion, fechaEnvio,      editEstado,
                        editCantidad,    editAlmacen,    memoDetalle,     editLocalizacion,
                        editSerie,       grupoGarantia,  editTecnico,     fechaDiagnostico,
                        fechaReparacion, casillaAlmacen, botonAccesorios, botonAceptar,
                        botonCancelar,   botonSalir};
    // Chains each widget to the next: 18 widgets, so 17 calls, ending at botonSalir.
    for (size_t i = 1; i < std::size(orden); ++i)
        setTabOrder(orden[i - 1], orden[i]);

    // --- behaviour
    editAlmacen->OnConfirmarCambios = [this](TCustomBvDBEditLookup *b) {
        // The name is read before the call and shown only when ElegirAlmacen did not fail.
        TbvRxMemoryData *fila = b->DataSetResultado();
        if (!fila || !fila->activo() || fila->vacio()) return;
        const QString nombre = fila->campo(QStringLiteral("NOMBRE")).comoTexto();
        if (ejecutarInformando([&] {
                m_recepcion.ElegirAlmacen(fila->campo(QStringLiteral("IDALMACENES")).comoEntero());
            }))
            editNombreAlmacen->setText(nombre);
    };
    editLocalizacion->OnConfirmarCambios = [this](TCustomBvDBEditLookup *b) {
        TbvRxMemoryData *fila = b->DataSetResultado();
        if (!fila || !fila->activo() || fila->vacio()) return;
        const QString nombre = fila->campo(QStringLiteral("NOMBRE")).comoTexto();
        // Cleared so the focus-out handler does not resolve the same text again by name.
        m_localizacionEditada = false;
        ejecutarInformando([&] {
            m_recepcion.ElegirLocalizacion(
                fila->campo(QStringLiteral("IDAVERIASLOCALIZACIONES")).comoEntero());
        });
        // Deferred with a zero-delay timer until the current event is done. The timer belongs to
        // b, so it is dropped if the control is destroyed first.
        QTimer::singleShot(0, b, [b, nombre] { b->setText(nombre); });
    };
    // Only user typing sets these flags; setText emits no textEdited, so the dialog's own writes
    // don't count.
    connect(editLocalizacion, &QLineEdit::textEdited, this,
            [this] { m_localizacionEditada = true; });
    editSerie->OnConfirmarCambios = [this](TCustomBvDBEditLookup *b) {
        TbvRxMemoryData *fila = b->DataSetResultado();
        if (!fila || !fila->activo() || fila->vacio()) return;
        const RecepcionLinea::FilaSerie f{
            fila->campo(QStringLiteral("IDNUMEROSSERIE")).comoEntero(),
            fila->campo(QStringLiteral("ARTICULO")).comoEntero(),
            fila->campo(QStringLiteral("LINEAALBARANVENTA")).comoEntero()};
        // Cleared so leaving the field does not confirm the serial a second time as typed text.
        m_serieEditada = false;
        // A serial chosen from the list fixes the quantity, so the quantity field is disabled only
        // after a successful choice.
        if (ejecutarInformando([&] { m_recepcion.ElegirNumeroSerie(f); }))
            editCantidad->setEnabled(false);
    };
    connect(editSerie, &QLineEdit::textEdited, this, [this](const QString &texto) {
        m_serieEditada = true;
        // Upper case is forced only when ActivarControlNumerosDeSerie is 1. If the text is already
        // upper case, the early return leaves it alone.
        if (m_datos.preferencias().ActivarControlNumerosDeSerie != 1) return;
        const QString mayusculas = texto.toUpper();
        if (mayusculas == texto) return;
        // setText puts the cursor at the end, so it is put back: typing "b" into "A|1" gives "AB1"
        // with the cursor still after "B".
        const int posicion = editSerie->cursorPosition();
        editSerie->setText(mayusculas);
        editSerie->setCursorPosition(posicion);
    });
    editTecnico->OnConfirmarCambios = [this](TCustomBvDBEditLookup *b) {
        TbvRxMemoryData *fila = b->DataSetResultado();
        if (!fila || !fila->activo() || fila->vacio()) return;
        const int id = fila->campo(QStringLiteral("IDAGENTESVENTA")).comoEntero();
        ejecutarInformando([&] {
            // LeerTecnico may find nothing; then nothing is chosen and both fields stay as they
            // are.
            if (const auto tecnico = m_recepcion.LeerTecnico(id)) {
                m_recepcion.ElegirTecnico(*tecnico);
                editNombreTecnico->setText(tecnico->nombre);
                QTimer::singleShot(0, editTecnico,
                                   [this, c = tecnico->codigo] { editTecnico->setText(c); });
            }
        });
    };
    connect(grupoGarantia, &TbvRadioGroup::elegido, this, [this](int indice) {
        // Only a change made while the focus is in the group is passed on, so changes that happen
        // while the user is elsewhere do not reach m_recepcion. Index 0 (own warranty) sends 1 and
        // index 1 sends 0, as in setValues.
        if (!grupoGarantia->hasFocus() && !grupoGarantia->isAncestorOf(QApplication::focusWidget()))
            return;
        ejecutarInformando([&] { m_recepcion.ElegirTipoGarantia(indice == 0 ? 1 : 0); });
    });
    // clicked is not emitted by setChecked, so the check set in abrir is not sent to m_recepcion.
    connect(casillaAlmacen, &QCheckBox::clicked, this,
            [this](bool marcada) { m_recepcion.MarcarRecepcionEnAlmacen(marcada); });
    connect(fechaRecepcion, &QDateTimeEdit::editingFinished, this, [this] {
        // Ignored while closing, before the line is open, or with an empty date.
        if (m_cerrando || !m_abierta || fechaRecepcion->vacio()) return;
        // Starts true, so a call that fails is only reported and does not close the window.
        bool permitida = true;
        ejecutarInformando(
            [&] { permitida = m_recepcion.CambiarFechaRecepcion(fechaRecepcion->dateTime()); });
        if (permitida) return;
        // The inventory is closed on that date: the reception is emptied and the window goes.
        Cancelar();
        Salir();
    });
    connect(botonAccesorios, &QPushButton::clicked, this, [this] {
        // With no accesorios handler installed, the user is told the window is not available.
        if (accesorios)
            accesorios(m_recepcion.estado.idLinea);
        else
            DialogosRMAClientes::avisarNoDisponible();
    });
    connect(botonAceptar, &QPushButton::clicked, this, [this] { Aceptar(); });
    connect(botonCancelar, &QPushButton::clicked, this, [this] { Cancelar(); });
    connect(botonSalir, &QPushButton::clicked, this, [this] { Salir(); });
    connect(botonAyuda, &QPushButton::clicked, this, [] {
        if (TFormMantenimientoRMA::mostrarAyuda) TFormMantenimientoRMA::mostrarAyuda(kTemaAyuda);
    });
    // The width is fixed at 820 and the height is whatever the layout asks for.
    resize(820, sizeHint().height());
}

void TFormRecepcionProducto::abrir()
{
    RecepcionLinea::DatosApertura d;
    // If Abrir fails, m_abierta stays false and exec will not show the window.
    if (!ejecutarInformando([&] { d = m_recepcion.Abrir(); })) return;
    // The product name and the warehouse check are set even when the line does not open.
    editProducto->setText(d.nombreArticulo);
    casillaAlmacen->setChecked(true);
    if (!d.abierta) return;
    m_abierta = true;
    const TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    // Columns the dataset lacks read as empty text instead of failing.
    auto texto = [&l](const char *campo) {
        const QString nombre = QString::fromLatin1(campo);
        return l.tieneCampo(nombre) ? l.campo(nombre).comoTexto() : QString();
    };
    editAlmacen->setText(d.codigoAlmacen);
    editNombreAlmacen->setText(d.nombreAlmacen);
    editLocalizacion->setText(texto("LOCANOMBRE"));
    editSerie->setText(texto("NUMENUMEROSERIE"));
    editTecnico->setText(texto("CODIGOTECNICO"));
    editNombreTecnico->setText(texto("NOMBRETECNICO"));
    editCantidad->setEnabled(d.cantidadHabilitada);
    editTecnico->setReadOnly(!d.tecnicoEditable);
    fechaRecepcion->setReadOnly(!d.fechaRecepcionEditable);
    // The controls show what the opening put in the line.
    for (EnlaceCampo *e : findChildren<EnlaceCampo *>())
        e->mostrar();
    fechaEnvio->setFocus();
}

// The serial list is rebuilt with the current conditions each time the field gets focus. If
// configurar changes the field's text, the text the user had is put back.
void TFormRecepcionProducto::prepararListaSeries()
{
    const AmbitoBusqueda ambito{m_datos.transaccion(), m_contexto.IdEmpresa,
                                m_contexto.IdGrupoEmpresas};
    const QString texto = editSerie->text();
    QStringList condiciones;
    ejecutarInformando([&] { condiciones = m_recepcion.CondicionesListaSeries(); });
    editSerie->configurar(conCondiciones(busquedaSeries(), condiciones), ambito);
    if (editSerie->text() != texto) editSerie->setText(texto);
}

void TFormRecepcionProducto::confirmarSerieTecleada()
{
    // Cleared first, so a failed confirmation is not retried on the next focus-out or on closing.
    m_serieEditada = false;
    RecepcionLinea::ResultadoSerie r;
    if (!ejecutarInformando([&] { r = m_recepcion.ConfirmarNumeroSerie(editSerie->text()); }))
        return;
    // A serial with no article is dropped from the field.
    if (r.sinArticulo) {
        editSerie->clear();
        return;
    }
    // The quantity state changes only when the serial was accepted and either found or created.
    if (!r.rechazada && (r.encontrada || r.creada)) editCantidad->setEnabled(r.cantidadHabilitada);
}

bool TFormRecepcionProducto::eventFilter(QObject *objeto, QEvent *evento)
{
    // Events of the controls while the window is still being built.
    if (!botonSalir) return QDialog::eventFilter(objeto, evento);
    // The list is prepared on every focus-in, before the user can open the search.
    if (objeto == editSerie && evento->type() == QEvent::FocusIn) prepararListaSeries();
    if (objeto == editTecnico && evento->type() == QEvent::FocusIn && !editTecnico->isReadOnly()) {
        const auto razon = static_cast<QFocusEvent *>(evento)->reason();
        // A focus-in from a popup or from window activation is not a real arrival. Otherwise, when
        // the technician may not be set, the focus moves on to the diagnosis date after this event
        // is handled.
        if (razon != Qt::PopupFocusReason && razon != Qt::ActiveWindowFocusReason &&
            !m_recepcion.PermitirTecnico())
            QTimer::singleShot(0, this, [this] { fechaDiagnostico->setFocus(); });
    }
    if (evento->type() == QEvent::FocusOut) {
        const auto razon = static_cast<QFocusEvent *>(evento)->reason();
        // Losing focus to a popup (such as the lookup's list) or to another window, or while
        // closing, is not a real exit, so nothing is confirmed then.
        const bool saliendo =
            razon != Qt::PopupFocusReason && razon != Qt::ActiveWindowFocusReason && !m_cerrando;
        if (saliendo && objeto == editSerie && m_serieEditada) {
            confirmarSerieTecleada();
        } else if (saliendo && objeto == editLocalizacion && m_localizacionEditada &&
                   !editLocalizacion->text().trimmed().isEmpty()) {
            // A code is a row of the list; anything else is the location's name.
            m_localizacionEditada = false;
            // If the windowless search does not match the text as a code, it is matched by name.
            // When no location has that name, the focus goes back to the field after this event.
            if (!editLocalizacion->CargarDataSetResultadoSinVentana(editLocalizacion->text(),
                                                                    true)) {
                bool encontrada = true;
                ejecutarInformando([&] {
                    encontrada = m_recepcion.ElegirLocalizacionPorNombre(editLocalizacion->text());
                });
                if (!encontrada)
                    QTimer::singleShot(0, editLocalizacion,
                                       [this] { editLocalizacion->setFocus(); });
            }
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TFormRecepcionProducto::keyPressEvent(QKeyEvent *evento)
{
    switch (evento->key()) {
    case Qt::Key_F1:
        // F1 works like the help button, even when the button does not have focus.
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

void TFormRecepcionProducto::Aceptar()
{
    bool puede = false;
    // The window closes only when the call succeeded and Aceptar returned true. Closing goes
    // through reject, so Cerrar also runs after an accept.
    if (!ejecutarInformando([&] { puede = m_recepcion.Aceptar(); }) || !puede) return;
    Salir();
}

// The technician fields are cleared by hand and the focus goes back to the reception date.
void TFormRecepcionProducto::Cancelar()
{
    ejecutarInformando([this] { m_recepcion.Cancelar(); });
    editTecnico->clear();
    editNombreTecnico->clear();
    fechaRecepcion->setFocus();
}

void TFormRecepcionProducto::Salir()
{
    reject();
}

// Also reached by Esc and the close box. Before the line is open, or once closing has started, it
// just rejects, and it sets m_cerrando so later events do nothing.
void TFormRecepcionProducto::reject()
{
    if (m_cerrando || !m_abierta) {
        m_cerrando = true;
        QDialog::reject();
        return;
    }
    // A serial typed and not confirmed yet counts.
    if (m_serieEditada) confirmarSerieTecleada();
    bool recibida = false;
    // A failing save is reported; the line stays expected and the window open to retry.
    if (!ejecutarInformando([&] { recibida = m_recepcion.Cerrar(editSerie->text()); })) return;
    // Set before done, so focus-out and date events raised while the window hides are ignored. The
    // result is Accepted when Cerrar reports the line received, whichever button closed the
    // window.
    m_cerrando = true;
    done(recibida ? QDialog::Accepted : QDialog::Rejected);
}

} // namespace rma
