/*
 * A modal dialog that exchanges the returned article of the current customer RMA line for an
 * article delivered in its place. The returned unit is shown read-only. Look-ups pick the
 * delivered article, its serial number, the exit and faulty-goods warehouses and the carrier,
 * while the shipping fields and notes edit the line directly. Each choice goes to a CambioArticulo
 * object, which holds the exchange's state and rules; the dialog copies its answers into the
 * fields. Abrir runs first, then the choices, then Aceptar to finish or Cerrar when the window is
 * dismissed, and flags record typed codes not yet confirmed so that leaving a field or pressing
 * Aceptar confirms them.
 */
#include "rma_clientes/pantallas/TFormCambioArticulo.h"

#include "contexto/ContextoTrabajo.h"
#include "contexto/Preferencias.h"
#include "data/Mensajes.h"
#include "mantenimiento/pantallas/TFormMantenimientoRMA.h"
#include "resolucion/BusquedasConfiguradas.h"
#include "rma_clientes/SolucionLinea.h"
#include "rma_clientes/TDatosRMAClientes.h"
#include "rma_clientes/pantallas/TFormDocumentoGenerado.h"
#include "rma_clientes/pantallas/TFormMantenimientoRMAClientes.h"
#include "ui/BarraPistas.h"
#include "ui/BotonAyuda.h"
#include "ui/EnlaceCampo.h"
#include "ui/TbvBoton.h"
#include "ui/TbvComun.h"
#include "ui/TbvDBCheckBox.h"
#include "ui/TbvDBEdit.h"
#include "ui/TbvDBEditLookup.h"
#include "ui/TbvGroupBox.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace rma {

namespace {

// The exchange is one of the solutions of a line: its help is the solution screen's.
constexpr int kTemaAyuda = 7;

// Characters of an article name ARTICULOS.NOMBRE holds: the name fields show all of them.
constexpr int kLargoNombreArticulo = 50;

// The warehouse search shows two columns, the code and the name.
DefinicionBusqueda busquedaAlmacenes()
{
    DefinicionBusqueda d = definicionBusqueda(TipoBusqueda::Almacen);
    d.FormatoCampos = {QStringLiteral("CODIGO@8@Código"), QStringLiteral("NOMBRE@35@Nombre")};
    return d;
}

// Gives a field's text from the line, or an empty string when the dataset has no field of that
// name.
QString texto(const TbvIBDataSet &l, const char *campo)
{
    const QString nombre = QString::fromLatin1(campo);
    return l.tieneCampo(nombre) ? l.campo(nombre).comoTexto() : QString();
}

} // namespace

// The exchange rules and the document link are built on the same data module and context as the
// dialog. construir must run before abrir, because abrir writes into the widgets that construir
// creates.
TFormCambioArticulo::TFormCambioArticulo(TDatosRMAClientes &datos, ContextoTrabajo &contexto,
                                         QWidget *parent)
    : QDialog(parent), m_datos(datos), m_contexto(contexto), m_cambio(datos, contexto),
      m_enlaceDocumento(datos, contexto, this)
{
    setObjectName(QStringLiteral("TFormCambioArticulo"));
    setWindowTitle(TextosCambio::Titulo);
    setModal(true);
    // The internal RMA an exchange creates is announced here once it is saved.
    construir();
    abrir();
}

void TFormCambioArticulo::construir()
{
    // Fields bound through edicion, the check box and the notes memo edit the current row of the
    // customer RMA lines dataset itself, not a copy.
    ConjuntoDatos *l = &m_datos.IBDSETLineasRMAClientes;
    // Every look-up searches within the module's transaction, the working company and its company
    // group.
    const AmbitoBusqueda ambito{m_datos.transaccion(), m_contexto.IdEmpresa,
                                m_contexto.IdGrupoEmpresas};
    auto *capa = new QVBoxLayout(this);
    capa->setContentsMargins(10, 8, 10, 8);

    auto *banner = tbv::tituloDialogo(TextosCambio::Banner);
    capa->addWidget(banner);

    // Read-only boxes take no focus, so Tab passes over them; the accessible name still gives them
    // a name for screen readers.
    auto soloLectura = [](const QString &nombre, const QString &accesible) {
        auto *e = new QLineEdit;
        e->setObjectName(nombre);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setAccessibleName(accesible);
        return e;
    };
    // The dialog filters each look-up's events, so its focus changes reach eventFilter, which
    // confirms typed codes and refreshes the search parameters.
    auto busqueda = [&](const QString &nombre, const DefinicionBusqueda &definicion) {
        auto *e = new TbvDBEditLookup;
        e->setObjectName(nombre);
        e->configurar(definicion, ambito);
        e->installEventFilter(this);
        e->Etiqueta = true;
        return e;
    };
    // Numeric fields are right-aligned and capped at 110 pixels; text fields keep their natural
    // width.
    auto edicion = [&](const QString &nombre, const QString &campo, bool numero) {
        auto *e = new TbvDBEdit;
        e->setObjectName(nombre);
        e->enlazar(l, campo);
        if (numero) {
            e->setAlignmentTbv(Qt::AlignRight);
            e->setMaximumWidth(110);
        }
        return e;
    };

    // The returned unit.
    auto *devuelto = new TbvGroupBox(QStringLiteral(" Artículo Devuelto "));
    devuelto->setObjectName(QStringLiteral("GrupoDevuelto"));
    auto *d = new QGridLayout(devuelto);
    d->setContentsMargins(10, 12, 10, 8);
    editArticuloDevuelto =
        soloLectura(QStringLiteral("EditArticuloDevuelto"), QStringLiteral("Artículo devuelto"));
    editNombreDevuelto = soloLectura(QStringLiteral("EditNombreDevuelto"),
                                     QStringLiteral("Nombre del artículo devuelto"));
    editSerieDevuelta =
        soloLectura(QStringLiteral("EditSerieDevuelta"), QStringLiteral("Nº de serie devuelto"));
    editCantidadDevuelta =
        soloLectura(QStringLiteral("EditCantidadDevuelta"), QStringLiteral("Cantidad devuelta"));
    editAlmacenEntrada =
        soloLectura(QStringLiteral("EditAlmacenEntrada"), QStringLiteral("Almacén de entrada"));
    d->setHorizontalSpacing(8);
    // Wide enough for a full 50-character article name plus two line heights: with an average
    // character width of 7 and a line height of 16 pixels, 7 * 50 + 2 * 16 = 382 pixels.
    const int anchoNombre =
        fontMetrics().averageCharWidth() * kLargoNombreArticulo + 2 * fontMetrics().height();
    editArticuloDevuelto->setMaximumWidth(160);
    editNombreDevuelto->setMinimumWidth(anchoNombre);
    editCantidadDevuelta->setAlignment(Qt::AlignRight);
    editCantidadDevuelta->setMaximumWidth(110);
    tbv::campoEnRejilla(d, QStringLiteral("Código"), editArticuloDevuelto, 0, 0);
    tbv::campoEnRejilla(d, QStringLiteral("Producto"), editNombreDevuelto, 0, 2, 3);
    tbv::campoEnRejilla(d, QStringLiteral("Serie"), editSerieDevuelta, 1, 0);
    tbv::campoEnRejilla(d, QStringLiteral("Cantidad"), editCantidadDevuelta, 1, 2);
    auto *pasa = new QLabel(TextosCambio::PasaAReparacion);
    pasa->setObjectName(QStringLiteral("EtiquetaPasaAReparacion"));
    d->addWidget(pasa, 1, 4);
    tbv::campoEnRejilla(d, QStringLiteral("Almacén"), editAlmacenEntrada, 2, 0, 4);
    d->setColumnStretch(3, 1);
    capa->addWidget(devuelto);

    // The article delivered.
    editArticulo =
        busqueda(QStringLiteral("bvDBEditLookupArticulo"), CambioArticulo::BusquedaArticulos());
    editArticulo->setMaximumWidth(160);
    editNombreArticulo =
        soloLectura(QStringLiteral("EditNombreArticulo"), QStringLiteral("Nombre del artículo"));
    editNombreArticulo->setMinimumWidth(anchoNombre);
    editSerie =
        busqueda(QStringLiteral("bvDBEditLookupNumeroSerie"), busquedaSeriesConCondiciones({}));
    editCantidad = new QLineEdit;
    editCantidad->setObjectName(QStringLiteral("EditCantidad"));
    editCantidad->setAlignment(Qt::AlignRight);
    editCantidad->setMaximumWidth(110);
    editAlmacenSalida =
        busqueda(QStringLiteral("bvDBEditLookupAlmacenSalida"), busquedaAlmacenes());
    editAlmacenSalida->setMaximumWidth(110);
    editNombreAlmacenSalida = soloLectura(QStringLiteral("EditNombreAlmacenSalida"),
                                          QStringLiteral("Nombre del almacén de salida"));
    editAlmacenAveriado =
        busqueda(QStringLiteral("bvDBEditLookupAlmacenAveriado"), busquedaAlmacenes());
    editAlmacenAveriado->setMaximumWidth(110);
    editNombreAlmacenAveriado = soloLectura(QStringLiteral("EditNombreAlmacenAveriado"),
                                            QStringLiteral("Nombre del almacén de averiados"));
    editAgencia = busqueda(QStringLiteral("bvDBEditLookupAgencia"),
                           definicionBusqueda(TipoBusqueda::Transportista));
    editAgencia->setMaximumWidth(110);
    editNombreAgencia =
        soloLectura(QStringLiteral("EditNombreAgencia"), QStringLiteral("Nombre de la agencia"));
    editBultos = edicion(QStringLiteral("bvDBEditBultos"), QStringLiteral("BULTOS"), true);
    editNumeroEnvio =
        edicion(QStringLiteral("bvDBEditNumeroEnvio"), QStringLiteral("NUMEROENVIO"), false);
    editCostePortes =
        edicion(QStringLiteral("bvDBEditCostePortes"), QStringLiteral("COSTOPORTES"), true);
    editCostePortes->setDecimal(true);
    casillaPortesPagados = new TbvDBCheckBox(QStringLiteral("Por&tes Pagados"));
    casillaPortesPagados->setObjectName(QStringLiteral("bvDBCheckBoxPortesPagados"));
    casillaPortesPagados->enlazar(l, QStringLiteral("PORTESPAGADOS"));
    memoNotas = new QPlainTextEdit;
    memoNotas->setObjectName(QStringLiteral("DBMemoNotas"));
    memoNotas->setTabChangesFocus(true);
    memoNotas->setMinimumHeight(70);
    new EnlaceCampo(memoNotas, l, QStringLiteral("DETALLEREPARACION"), memoNotas);

    auto *grupo = new TbvGroupBox(QStringLiteral(" Artículo a Entregar "));
    grupo->setObjectName(QStringLiteral("GrupoEntregar"));
    auto *r = new QGridLayout(grupo);
    r->setContentsMargins(10, 12, 10, 10);
    r->setHorizontalSpacing(8);
    r->setVerticalSpacing(6);
    editArticulo->Etiqueta1 = tbv::campoEnRejilla(r, QStringLiteral("&Buscar"), editArticulo, 0, 0);
    tbv::campoEnRejilla(r, QStringLiteral("Producto"), editNombreArticulo, 0, 2, 3);
    editSerie->Etiqueta1 = tbv::campoEnRejilla(r, QStringLiteral("Ser&ie"), editSerie, 1, 0);
    tbv::campoEnRejilla(r, QStringLiteral("Cantida&d"), editCantidad, 1, 2);
    editAlmacenSalida->Etiqueta1 =
        tbv::campoEnRejilla(r, QStringLiteral("A&lmacén"), editAlmacenSalida, 2, 0);
    r->addWidget(editNombreAlmacenSalida, 2, 3, 1, 3);
    QLabel *averiado = tbv::campoEnRejilla(r, QStringLiteral("Almacén\nProducto A&veriado"),
                                           editAlmacenAveriado, 3, 0);
    editAlmacenAveriado->Etiqueta1 = averiado;
    r->addWidget(editNombreAlmacenAveriado, 3, 3, 1, 3);
    // The faulty-goods warehouse row (label, look-up and name) is kept together so that abrir can
    // show or hide it as one unit.
    m_camposAveriado = {averiado, editAlmacenAveriado, editNombreAlmacenAveriado};
    r->setColumnStretch(3, 1);
    capa->addWidget(grupo);

    auto *envio = new QGridLayout;
    editAgencia->Etiqueta1 =
        tbv::campoEnRejilla(envio, QStringLiteral("A&gencia"), editAgencia, 0, 0);
    envio->addWidget(editNombreAgencia, 0, 2, 1, 3);
    tbv::campoEnRejilla(envio, QStringLiteral("B&ultos"), editBultos, 1, 0);
    tbv::campoEnRejilla(envio, QStringLiteral("Nº E&nvío"), editNumeroEnvio, 1, 2);
    tbv::campoEnRejilla(envio, QStringLiteral("&Portes"), editCostePortes, 2, 0);
    envio->addWidget(casillaPortesPagados, 2, 2, 1, 2);
    tbv::campoEnRejilla(envio, QStringLiteral("N&otas"), memoNotas, 3, 0, 4);
    envio->setColumnStretch(3, 1);
    capa->addLayout(envio, 1);

    // The key hints of the focused look-up, and the buttons.
    auto *barra = new QHBoxLayout;
    pistas = new BarraPistas;
    const QStringList porCodigoYNombre = {QStringLiteral("F2 Búsqueda por Código"),
                                          QStringLiteral("F4 Búsqueda por Nombre")};
    // The three look-ups searched by code and name share the F2/F4 hints; the article search adds
    // scanning by name, and the serial search offers only scanning.
    for (TbvDBEditLookup *b : {editAgencia, editAlmacenSalida, editAlmacenAveriado})
        pistas->anadir(b, porCodigoYNombre);
    pistas->anadir(editArticulo, porCodigoYNombre + QStringList{QStringLiteral("F5 Scanear por "
                                                                               "Nombre")});
    pistas->anadir(editSerie, {QStringLiteral("F5 Scanear por Nº Serie")}, {2});
    barra->addWidget(pistas);
    barra->addStretch();
    botonAyuda = new BotonAyuda;
    barra->addWidget(botonAyuda);
    botonAceptar = new TbvBoton(QIcon(), QStringLiteral("&Aceptar"));
    botonAceptar->setObjectName(QStringLiteral("BotonAceptar"));
    botonAceptar->setToolTip(QStringLiteral("Realiza el cambio del artículo devuelto"));
    botonCancelar = new TbvBoton(QIcon(), QStringLiteral("&Cancelar"));
    botonCancelar->setObjectName(QStringLiteral("BotonCancelar"));
    botonCancelar->setToolTip(QStringLiteral("Borra los datos del artículo a entregar"));
    botonSalir = new TbvBoton(QIcon(), QStringLiteral("&Salir"));
    botonSalir->setObjectName(QStringLiteral("BotonSalir"));
    botonSalir->setToolTip(QStringLiteral("Cierra la ventana"));
    // No button is default or auto-default, so Enter in a field cannot press Aceptar;
    // keyPressEvent also swallows Enter.
    for (TbvBoton *b : {botonAceptar, botonCancelar, botonSalir}) {
        b->setAutoDefault(false);
        b->setDefault(false);
        barra->addWidget(b);
    }
    capa->addLayout(barra);

    // Tab walks the form as it reads.
    QWidget *orden[] = {
        editArticulo, editSerie,    editCantidad,    editAlmacenSalida, editAlmacenAveriado,
        editAgencia,  editBultos,   editNumeroEnvio, editCostePortes,   casillaPortesPagados,
        memoNotas,    botonAceptar, botonCancelar,   botonSalir};
    // Starting at 1 links each widget to the one before it, so the 14 entries make 13 setTabOrder
    // calls.
    for (size_t i = 1; i < std::size(orden); ++i)
        setTabOrder(orden[i - 1], orden[i]);

    // --- behaviour
    editArticulo->OnConfirmarCambios = [this](TCustomBvDBEditLookup *b) {
        // confirmarArticuloTecleado has already looked up and chosen a typed code; this skips the
        // look-up's own confirmation that follows it, one time only, and clears the flag as it
        // reads it.
        if (std::exchange(m_codigoTecleadoTomado, false)) return;
        TbvRxMemoryData *fila = b->DataSetResultado();
        if (!fila || !fila->activo() || fila->vacio()) return;
        // A row picked from the list replaces any typed text, so a later focus-out must not
        // confirm it again.
        m_articuloEditado = false;
        elegirArticulo({fila->campo(QStringLiteral("IDARTICULOS")).comoEntero(),
                        fila->campo(QStringLiteral("CODIGO")).comoTexto(),
                        fila->campo(QStringLiteral("NOMBRE")).comoTexto(),
                        fila->campo(QStringLiteral("NUMEROSSERIE")).comoEntero() == 1});
    };
    // A keystroke marks the article as typed and cancels a pending skip, so the look-up's next
    // confirmation is taken.
    connect(editArticulo, &QLineEdit::textEdited, this, [this] {
        m_articuloEditado = true;
        m_codigoTecleadoTomado = false;
    });
    // A chosen serial number fixes the article too: its code and name come from the row, and the
    // quantity becomes a fixed 1.
    editSerie->OnConfirmarCambios = [this](TCustomBvDBEditLookup *b) {
        TbvRxMemoryData *fila = b->DataSetResultado();
        if (!fila || !fila->activo() || fila->vacio()) return;
        const CambioArticulo::FilaSerie f{
            fila->campo(QStringLiteral("IDNUMEROSSERIE")).comoEntero(),
            fila->campo(QStringLiteral("ARTICULO")).comoEntero(),
            fila->campo(QStringLiteral("CODIGO")).comoTexto(),
            fila->campo(QStringLiteral("NOMBRE")).comoTexto()};
        m_serieEditada = false;
        // When the rules refuse the serial number, the fields keep what they showed before.
        if (!ejecutarInformando([&] { m_cambio.ElegirNumeroSerie(f); })) return;
        editArticulo->setText(f.codigoArticulo);
        editNombreArticulo->setText(f.nombreArticulo);
        editCantidad->setText(QStringLiteral("1"));
        editCantidad->setEnabled(false);
    };
    connect(editSerie, &QLineEdit::textEdited, this, [this](const QString &t) {
        m_serieEditada = true;
        // Upper-casing applies only when the serial-number control preference is 1. Text that is
        // already upper case is left alone, because setText would reset the cursor and the undo
        // history.
        if (m_datos.preferencias().ActivarControlNumerosDeSerie != 1) return;
        const QString mayusculas = t.toUpper();
        if (mayusculas == t) return;
        // setText moves the cursor to the end and does not emit textEdited, so nothing recurses.
        // The saved position puts the cursor back: typing a at position 2 of ABC gives ABaC, then
        // ABAC with the cursor after the third letter.
        const int posicion = editSerie->cursorPosition();
        editSerie->setText(mayusculas);
        editSerie->setCursorPosition(posicion);
    });
    editAlmacenSalida->OnConfirmarCambios = [this](TCustomBvDBEditLookup *b) {
        TbvRxMemoryData *fila = b->DataSetResultado();
        if (!fila || !fila->activo() || fila->vacio()) return;
        m_cambio.ElegirAlmacenSalida(fila->campo(QStringLiteral("IDALMACENES")).comoEntero());
        editNombreAlmacenSalida->setText(fila->campo(QStringLiteral("NOMBRE")).comoTexto());
        // The article search is rebound to the new exit warehouse, so its lists follow that
        // warehouse.
        vincularAlmacenBusqueda();
    };
    editAlmacenAveriado->OnConfirmarCambios = [this](TCustomBvDBEditLookup *b) {
        TbvRxMemoryData *fila = b->DataSetResultado();
        if (!fila || !fila->activo() || fila->vacio()) return;
        const QString n = fila->campo(QStringLiteral("NOMBRE")).comoTexto();
        // The name is read before the call and shown only if the rules accept the warehouse, so a
        // refused choice keeps the old name. The carrier below works the same way.
        if (ejecutarInformando([&] {
                m_cambio.ElegirAlmacenAveriado(
                    fila->campo(QStringLiteral("IDALMACENES")).comoEntero());
            }))
            editNombreAlmacenAveriado->setText(n);
    };
    editAgencia->OnConfirmarCambios = [this](TCustomBvDBEditLookup *b) {
        TbvRxMemoryData *fila = b->DataSetResultado();
        if (!fila || !fila->activo() || fila->vacio()) return;
        const QString n = fila->campo(QStringLiteral("NOMBRE")).comoTexto();
        if (ejecutarInformando([&] {
                m_cambio.ElegirAgencia(
                    fila->campo(QStringLiteral("IDAGENCIASTRANSPORTE")).comoEntero());
            }))
            editNombreAgencia->setText(n);
    };
    connect(botonAceptar, &QPushButton::clicked, this, [this] { Aceptar(); });
    connect(botonCancelar, &QPushButton::clicked, this, [this] { Cancelar(); });
    connect(botonSalir, &QPushButton::clicked, this, [this] { Salir(); });
    // F1 and this button both open the help topic of the solutions; nothing happens when no help
    // handler is set.
    connect(botonAyuda, &QPushButton::clicked, this, [] {
        if (TFormMantenimientoRMA::mostrarAyuda) TFormMantenimientoRMA::mostrarAyuda(kTemaAyuda);
    });
    // The window is at least 860 pixels wide, or wider if the layout asks for more.
    resize(qMax(860, sizeHint().width()), sizeHint().height());
}

// Abrir supplies the returned article, its serial and the exit warehouse. The quantity, entry
// warehouse, faulty-goods warehouse and carrier are read straight from the line's fields.
void TFormCambioArticulo::abrir()
{
    CambioArticulo::DatosApertura d;
    if (!ejecutarInformando([&] { d = m_cambio.Abrir(); })) return;
    // Only a successful Abrir marks the window open; otherwise reject closes it without calling
    // Cerrar.
    m_abierta = true;
    const TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    editArticuloDevuelto->setText(d.codigoArticulo);
    editNombreDevuelto->setText(d.nombreArticulo);
    editSerieDevuelta->setText(d.numeroSerie);
    editCantidadDevuelta->setText(texto(l, "CANTIDADENTRADA1"));
    editAlmacenEntrada->setText(texto(l, "NOMBREALMACENENTRADA"));
    editAlmacenSalida->setText(d.codigoAlmacenSalida);
    editNombreAlmacenSalida->setText(d.nombreAlmacenSalida);
    // The article search must look in the exit warehouse that Abrir chose before the user searches
    // for the first time.
    vincularAlmacenBusqueda();
    editAlmacenAveriado->setText(texto(l, "CODIGOALMACENPRODTERMINADO"));
    editNombreAlmacenAveriado->setText(texto(l, "NOMBREALMACENPRODTERMINADO"));
    editAgencia->setText(texto(l, "CODIGOAGENCIATRANSPORTE"));
    editNombreAgencia->setText(texto(l, "NOMBREAGENCIATRANSPORTE"));
    // Each field link, here only the notes memo's, is told to show the line's current value.
    for (EnlaceCampo *e : findChildren<EnlaceCampo *>())
        e->mostrar();
    for (QWidget *w : std::as_const(m_camposAveriado))
        w->setVisible(d.mostrarAlmacenAveriado);
    // The serial field stays off until elegirArticulo picks an article with serial numbers.
    editSerie->setEnabled(false);
    // Focus is set on a later pass of the event loop, once the dialog is running.
    QTimer::singleShot(0, editArticulo, [this] { editArticulo->setFocus(); });
}

void TFormCambioArticulo::vincularAlmacenBusqueda()
{
    // Called on opening, after each exit-warehouse choice and each time the article field gains
    // focus, so the search uses the warehouse that the exchange state holds at that moment.
    editArticulo->ParamByName(CambioArticulo::kParametroAlmacen) = m_cambio.estado.idAlmacenSalida;
}

// The rules take the article and answer with the quantity to show and whether it may be edited.
// The fields and m_articuloBuscado, which Salir later passes to the rules, change only when this
// succeeds.
void TFormCambioArticulo::elegirArticulo(const CambioArticulo::Articulo &articulo)
{
    CambioArticulo::ResultadoStock r;
    if (!ejecutarInformando([&] { r = m_cambio.ElegirArticulo(articulo); })) return;
    m_articuloBuscado = true;
    editArticulo->setText(articulo.codigo);
    editNombreArticulo->setText(articulo.nombre);
    editCantidad->setText(r.cantidadTexto);
    editCantidad->setEnabled(r.cantidadHabilitada);
    editSerie->setEnabled(articulo.numerosSerie);
    // Articles with serial numbers open the serial field and go there next; other articles go
    // straight to the exit warehouse. The focus change is deferred to the next event-loop pass.
    QWidget *siguiente =
        articulo.numerosSerie ? static_cast<QWidget *>(editSerie) : editAlmacenSalida;
    QTimer::singleShot(0, siguiente, [siguiente] { siguiente->setFocus(); });
}

// Rebuilds the serial look-up on each focus-in from the conditions and parameters the rules give
// for the current state, since these change as choices are made.
void TFormCambioArticulo::prepararListaSeries()
{
    const AmbitoBusqueda ambito{m_datos.transaccion(), m_contexto.IdEmpresa,
                                m_contexto.IdGrupoEmpresas};
    const QString actual = editSerie->text();
    const CambioArticulo::CondicionesSerie c = m_cambio.CondicionesListaSeries();
    editSerie->configurar(busquedaSeriesConCondiciones(c.condiciones), ambito);
    for (auto i = c.parametros.cbegin(); i != c.parametros.cend(); ++i)
        editSerie->ParamByName(i.key()) = i.value();
    // Configuring the look-up may change the field's text, so the text the user typed is put back.
    if (editSerie->text() != actual) editSerie->setText(actual);
}

// Confirms a serial number typed rather than picked. The rules look it up by its text. An unknown
// number sends focus back to the field; a known one leaves the line's ARTNCODIGO and ARTNNOMBRE to
// show, and the quantity is fixed at 1.
void TFormCambioArticulo::confirmarSerieTecleada()
{
    // The flag is cleared first so that a failed or refused check is not retried on every
    // focus-out.
    m_serieEditada = false;
    bool encontrada = false;
    if (!ejecutarInformando([&] { encontrada = m_cambio.ConfirmarNumeroSerie(editSerie->text()); }))
        return;
    if (!encontrada) {
        QTimer::singleShot(0, editSerie, [this] { editSerie->setFocus(); });
        return;
    }
    const TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    editArticulo->setText(texto(l, "ARTNCODIGO"));
    editNombreArticulo->setText(texto(l, "ARTNNOMBRE"));
    editCantidad->setText(QStringLiteral("1"));
    editCantidad->setEnabled(false);
}

void TFormCambioArticulo::confirmarArticuloTecleado()
{
    m_articuloEditado = false;
    const QString codigo = editArticulo->text().trimmed();
    // An empty code is ignored; the flag is already cleared, so focus-out stops trying.
    if (codigo.isEmpty()) return;
    std::optional<CambioArticulo::Articulo> a;
    // The search's own pass on leaving the field would look in the exit warehouse only; a
    // typed code names an article of any warehouse, as the rules look it up.
    m_codigoTecleadoTomado = true;
    if (!ejecutarInformando([&] { a = m_cambio.BuscarArticulo(codigo); })) return;
    // An unknown code shows a warning, empties the field and brings focus back to it.
    if (!a) {
        MostrarAvisoSimple(TextosSolucion::ArticuloNoExiste);
        editArticulo->clear();
        QTimer::singleShot(0, editArticulo, [this] { editArticulo->setFocus(); });
        return;
    }
    elegirArticulo(*a);
}

// Entering the serial field rebuilds its list. Entering the article field restarts the search and
// rebinds its warehouse. Leaving either field with typed text confirms that text.
bool TFormCambioArticulo::eventFilter(QObject *objeto, QEvent *evento)
{
    // Events of the controls while the window is still being built.
    if (!botonSalir) return QDialog::eventFilter(objeto, evento);
    if (objeto == editSerie && evento->type() == QEvent::FocusIn) prepararListaSeries();
    if (objeto == editArticulo && evento->type() == QEvent::FocusIn) {
        m_codigoTecleadoTomado = false;
        // EntrarBusqueda tells the rules that the article search is starting again.
        m_cambio.EntrarBusqueda();
        vincularAlmacenBusqueda();
    }
    if (evento->type() == QEvent::FocusOut) {
        const auto razon = static_cast<QFocusEvent *>(evento)->reason();
        // Focus lost to the look-up's popup or to another window, such as a message box, is not a
        // real exit, and nothing is confirmed while the window is closing.
        const bool saliendo =
            razon != Qt::PopupFocusReason && razon != Qt::ActiveWindowFocusReason && !m_cerrando;
        if (saliendo && objeto == editSerie && m_serieEditada)
            confirmarSerieTecleada();
        else if (saliendo && objeto == editArticulo && m_articuloEditado)
            confirmarArticuloTecleado();
    }
    return QDialog::eventFilter(objeto, evento);
}

// F1 presses the help button and Enter and Return are swallowed; other keys, Escape among them, go
// to QDialog, which handles Escape by calling reject.
void TFormCambioArticulo::keyPressEvent(QKeyEvent *evento)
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

void TFormCambioArticulo::Aceptar()
{
    // Typed codes not yet confirmed are confirmed first, article before serial, so the rules have
    // them before Aceptar receives the article and quantity text shown.
    if (m_articuloEditado) confirmarArticuloTecleado();
    if (m_serieEditada) confirmarSerieTecleada();
    bool cierra = false;
    const CambioArticulo::DatosAceptar d{editArticulo->text(), editCantidad->text()};
    // A failing exchange is reported by the rules; the line stays in edit and the window open.
    if (!ejecutarInformando([&] { cierra = m_cambio.Aceptar(d); }) || !cierra) return;
    // The window is marked as closing before done, so the focus-out events that closing causes
    // confirm nothing.
    m_cerrando = true;
    done(QDialog::Accepted);
}

void TFormCambioArticulo::Cancelar()
{
    // The edits of the delivered article are cleared; the line itself is not touched.
    for (QLineEdit *e :
         {static_cast<QLineEdit *>(editArticulo), editNombreArticulo,
          static_cast<QLineEdit *>(editSerie), editCantidad, static_cast<QLineEdit *>(editAgencia),
          editNombreAgencia, static_cast<QLineEdit *>(editBultos),
          static_cast<QLineEdit *>(editNumeroEnvio), static_cast<QLineEdit *>(editCostePortes)})
        e->clear();
    memoNotas->clear();
    casillaPortesPagados->setChecked(false);
    // The flags are reset so that neither a focus-out nor Salir treats the cleared article as
    // chosen or typed.
    m_articuloBuscado = false;
    m_articuloEditado = false;
    m_serieEditada = false;
    editArticulo->setFocus();
}

void TFormCambioArticulo::Salir()
{
    bool sale = true;
    // The rules decide, from whether an article was chosen, whether leaving is allowed; a refusal
    // or a failure keeps the window open.
    if (!ejecutarInformando([&] { sale = m_cambio.Salir(m_articuloBuscado); }) || !sale) return;
    reject();
}

// Salir, Escape and the window's close button all end here, since QDialog routes its close event
// through reject.
void TFormCambioArticulo::reject()
{
    // A window already closing, or one whose Abrir failed, simply closes.
    if (m_cerrando || !m_abierta) {
        m_cerrando = true;
        QDialog::reject();
        return;
    }
    // The window is marked as closing before Cerrar so the exchange is closed only once. The
    // window closes whether or not Cerrar succeeds.
    m_cerrando = true;
    ejecutarInformando([this] { m_cambio.Cerrar({editArticulo->text(), editCantidad->text()}); });
    QDialog::reject();
}

} // namespace rma
