/*
 * Shows a modal dialog that applies one type of solution to many RMA lines at once. The lines come
 * either from the current customer RMA header or, when the empresa flag is set, from the whole
 * company. The SolucionGlobal member m_solucion owns the rows and every decision. The dialog shows
 * its rows in a grid and routes to it the combo choice, checkbox toggles, typed quantities, the
 * unit look-up and the buttons, repainting the grid after each. Choosing Reposición or Cambio
 * hands m_solucion a callback that opens TFormSeleccionArticulo. Aceptar hands it a callback that
 * opens TFormImporteAbono. filaCambiada re-targets the unit look-up whenever the current row
 * moves.
 */
#include "rma_clientes/pantallas/TFormSolucionGlobalRMACliente.h"

#include "contexto/ContextoTrabajo.h"
#include "contexto/EstadoCompartido.h"
#include "data/Mensajes.h"
#include "resolucion/BusquedasConfiguradas.h"
#include "rma_clientes/TDatosRMAClientes.h"
#include "rma_clientes/pantallas/TFormImporteAbono.h"
#include "rma_clientes/pantallas/TFormSeleccionArticulo.h"
#include "ui/TbvBoton.h"
#include "ui/TbvComun.h"
#include "ui/TbvDBEditLookup.h"
#include "ui/TbvDBGrid.h"
#include "ui/TbvGroupBox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace rma {

namespace {

// Field names of the checkbox column and of the only editable column.
const QString kSeleccionado = QStringLiteral("Seleccionado");
const QString kCantidad = QStringLiteral("Cantidad");

// Reads a field of the current row, giving an empty string when the set is inactive, empty or past
// its end, so callers need no check of their own.
QString texto(TbvRxMemoryData &filas, const QString &campo)
{
    return filas.activo() && !filas.vacio() && !filas.eof() ? filas.campo(campo).comoTexto()
                                                            : QString();
}

// Like texto, but gives 0 in the same cases; filaCambiada relies on that 0 to disable the unit
// look-up.
int entero(TbvRxMemoryData &filas, const QString &campo)
{
    return filas.activo() && !filas.vacio() && !filas.eof() ? filas.campo(campo).comoEntero() : 0;
}

} // namespace

// Customer mode: delegates with empresa set to false.
TFormSolucionGlobalRMACliente::TFormSolucionGlobalRMACliente(TDatosRMAClientes &datos,
                                                             ContextoTrabajo &contexto,
                                                             QWidget *parent)
    : TFormSolucionGlobalRMACliente(datos, contexto, false, parent)
{
}

// empresa decides the object name, the title, whether the customer is shown, whether the
// RMAAsignado column appears and which rows cargar loads.
TFormSolucionGlobalRMACliente::TFormSolucionGlobalRMACliente(TDatosRMAClientes &datos,
                                                             ContextoTrabajo &contexto,
                                                             bool empresa, QWidget *parent)
    : QDialog(parent), m_datos(datos), m_contexto(contexto), m_solucion(datos, contexto),
      m_enlaceDocumento(datos, contexto, this), m_empresa(empresa)
{
    setObjectName(empresa ? QStringLiteral("TFormSolucionGlobalRMAEmpresa")
                          : QStringLiteral("TFormSolucionGlobalRMACliente"));
    setWindowTitle(empresa ? QStringLiteral("  Solución Global RMAs de la Empresa")
                           : QStringLiteral("  Solución Global RMA Cliente"));
    setModal(true);
    // construir must run first, because cargar writes into the title, the customer field and the
    // grid.
    construir();
    cargar();
}

void TFormSolucionGlobalRMACliente::construir()
{
    auto *capa = new QVBoxLayout(this);
    capa->setContentsMargins(10, 8, 10, 8);

    etiquetaTitulo = tbv::tituloDialogo(QString());
    capa->addWidget(etiquetaTitulo);

    // What is given, and to whom.
    auto *grupo = new TbvGroupBox;
    grupo->setObjectName(QStringLiteral("GrupoSolucion"));
    auto *r = new QGridLayout(grupo);
    r->setContentsMargins(10, 12, 10, 10);
    r->setHorizontalSpacing(8);
    comboTipoSolucion = new QComboBox;
    comboTipoSolucion->setObjectName(QStringLiteral("ComboBoxTipoSolucion"));
    comboTipoSolucion->addItems({QStringLiteral("Reposición"), QStringLiteral("Cambio"),
                                 QStringLiteral("Reparado"), QStringLiteral("Abono"),
                                 QStringLiteral("Sin Arreglo"), QStringLiteral("Sin Avería")});
    // Starts with no item shown; ElegirSolucion returns the combo to -1 whenever a choice is not
    // made.
    comboTipoSolucion->setCurrentIndex(-1);
    comboTipoSolucion->setMinimumWidth(180);
    // Choosing a solution does work (the article window, the rows' new values): the keys open
    // the list, and only the item taken from it is chosen, never each one passed on the way.
    comboTipoSolucion->installEventFilter(this);
    tbv::campoEnRejilla(r, QStringLiteral("&Tipo Solución"), comboTipoSolucion, 0, 0);
    editCliente = new QLineEdit;
    editCliente->setObjectName(QStringLiteral("EditCliente"));
    editCliente->setReadOnly(true);
    editCliente->setFocusPolicy(Qt::NoFocus);
    QLabel *etiquetaCliente = tbv::campoEnRejilla(r, QStringLiteral("Cliente:"), editCliente, 0, 2);
    etiquetaCliente->setVisible(!m_empresa);
    editCliente->setVisible(!m_empresa);
    r->setColumnStretch(3, 1);
    capa->addWidget(grupo);

    // The lines to solve.
    auto *etiquetaRejilla = new QLabel(QStringLiteral("&Seleccionar Artículos a Solucionar"));
    capa->addWidget(etiquetaRejilla);
    TbvRxMemoryData &filas = m_solucion.filas;
    // Every row field is read-only except Cantidad. Seleccionado changes only through
    // MarcarFilaActual, never by typing.
    for (int i = 0; i < filas.numeroCampos(); ++i)
        filas.campo(i).setSoloLectura(filas.campo(i).nombre() != kCantidad);
    rejilla = new TbvDBGrid;
    rejilla->setObjectName(QStringLiteral("bvDBGridSeleccion"));
    rejilla->setAccessibleName(QStringLiteral("Artículos a solucionar"));
    etiquetaRejilla->setBuddy(rejilla);
    rejilla->setGuardarColumnas(false);
    rejilla->presentacion().camposCasilla = {kSeleccionado};
    // Each entry joins a field name, a number and a column title with tabs. RMAAsignado is added
    // after Sel. only in company mode.
    QStringList columnas{QStringLiteral("Seleccionado\t6\tSel.")};
    if (m_empresa) columnas << QStringLiteral("RMAAsignado\t12\tRMAAsignado");
    columnas << QStringLiteral("LINEA\t3\t L ") << QStringLiteral("CODIGO\t12\tCódigo")
             << QStringLiteral("NOMBRE\t26\tNombre")
             << QStringLiteral("NumeroSerieAveriado\t16\tNúmero Serie Averiado")
             << QStringLiteral("Cantidad\t8\tCantidad")
             << QStringLiteral("CodigoArticuloNuevo\t12\tArtículo de Cambio")
             << QStringLiteral("NumeroSerieNuevo\t16\tNúmero Serie Nuevo")
             << QStringLiteral("CodigoAlmacenDevolucion\t6\tAlmacén")
             << QStringLiteral("DetalleAveria\t24\tDetalle Averia");
    rejilla->setColumnasDiseno(columnas);
    rejilla->setConjunto(&filas);
    rejilla->setEditable(true);
    // Enter and Tab do not move between cells, and any key starts editing; the typed text then
    // reaches textoTecleado.
    rejilla->setEnterToTab(false);
    rejilla->setTabKeyNavigation(false);
    rejilla->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    rejilla->setMinimumHeight(240);
    capa->addWidget(rejilla, 1);

    // The article and unit to give.
    grupoArticuloCambio = new QGroupBox(QStringLiteral("Artículo de Cambio"));
    grupoArticuloCambio->setObjectName(QStringLiteral("GrupoArticuloCambio"));
    auto *a = new QHBoxLayout(grupoArticuloCambio);
    editCodigoArticuloCambio = new QLineEdit;
    editCodigoArticuloCambio->setObjectName(QStringLiteral("EditCodigoArticuloCambio"));
    editCodigoArticuloCambio->setAccessibleName(QStringLiteral("Código del artículo de cambio"));
    editNombreArticuloCambio = new QLineEdit;
    editNombreArticuloCambio->setObjectName(QStringLiteral("EditNombreArticuloCambio"));
    editNombreArticuloCambio->setAccessibleName(QStringLiteral("Nombre del artículo de cambio"));
    for (QLineEdit *e : {editCodigoArticuloCambio, editNombreArticuloCambio}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    editCodigoArticuloCambio->setMaximumWidth(160);
    a->addWidget(editCodigoArticuloCambio);
    a->addWidget(editNombreArticuloCambio, 1);
    // Stays hidden until mostrarArticuloCambio shows it for Cambio.
    grupoArticuloCambio->setVisible(false);
    capa->addWidget(grupoArticuloCambio);

    auto *pie = new QGridLayout;
    editSerieNueva = new TbvDBEditLookup;
    editSerieNueva->setObjectName(QStringLiteral("bvDBEditLookupNumeroSerieNuevo"));
    // Set up without conditions here; filaCambiada reconfigures it for the current row's article.
    editSerieNueva->configurar(busquedaSeriesConCondiciones({}),
                               {m_datos.transaccion(), m_contexto.IdEmpresa,
                                m_contexto.IdGrupoEmpresas});
    editSerieNueva->setToolTip(QStringLiteral("F2: unidades disponibles del artículo a entregar "
                                              "en la línea actual"));
    editSerieNueva->Etiqueta1 =
        tbv::campoEnRejilla(pie, QStringLiteral("&Nº Serie a Entregar"), editSerieNueva, 0, 0);
    editSerieNueva->Etiqueta = true;
    memoDetalle = new QPlainTextEdit;
    memoDetalle->setObjectName(QStringLiteral("MemoDetalleAveria"));
    memoDetalle->setTabChangesFocus(true);
    memoDetalle->setMaximumHeight(90);
    QLabel *etiquetaDetalle = new QLabel(QStringLiteral("&Detalle Avería"));
    etiquetaDetalle->setBuddy(memoDetalle);
    pie->addWidget(etiquetaDetalle, 1, 0, Qt::AlignTop);
    pie->addWidget(memoDetalle, 1, 1, 1, 3);
    pie->setColumnStretch(3, 1);
    capa->addLayout(pie);

    auto *barra = new QHBoxLayout;
    botonSeleccionarTodos = new TbvBoton(QIcon(), QStringLiteral("Seleccionar T&odos"));
    botonSeleccionarTodos->setObjectName(QStringLiteral("BotonSeleccionarTodos"));
    botonSeleccionarTodos->setToolTip(QStringLiteral("Marcar todas las líneas"));
    botonDesmarcarTodos = new TbvBoton(QIcon(), QStringLiteral("Des&marcar Todos"));
    botonDesmarcarTodos->setObjectName(QStringLiteral("BotonDesmarcarTodos"));
    botonDesmarcarTodos->setToolTip(QStringLiteral("Desmarcar todas las líneas"));
    botonAceptar = new TbvBoton(QIcon(), QStringLiteral("&Aceptar"));
    botonAceptar->setObjectName(QStringLiteral("BotonAceptar"));
    botonAceptar->setToolTip(QStringLiteral("Solucionar las líneas marcadas"));
    botonCancelar = new TbvBoton(QIcon(), QStringLiteral("&Cancelar"));
    botonCancelar->setObjectName(QStringLiteral("BotonCancelar"));
    botonCancelar->setToolTip(QStringLiteral("Cerrar sin solucionar (Esc)"));
    barra->addWidget(botonSeleccionarTodos);
    barra->addWidget(botonDesmarcarTodos);
    barra->addStretch();
    barra->addWidget(botonAceptar);
    barra->addWidget(botonCancelar);
    // No button is default, so Enter alone never solves or closes the window.
    for (TbvBoton *b : {botonSeleccionarTodos, botonDesmarcarTodos, botonAceptar, botonCancelar}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    capa->addLayout(barra);

    QWidget *orden[] = {comboTipoSolucion,     rejilla,       editSerieNueva,
                        memoDetalle,           botonSeleccionarTodos, botonDesmarcarTodos,
                        botonAceptar,          botonCancelar};
    for (size_t i = 1; i < std::size(orden); ++i)
        setTabOrder(orden[i - 1], orden[i]);

    // --- behaviour
    connect(comboTipoSolucion, &QComboBox::activated, this,
            [this](int item) { ElegirSolucion(item); });
    // Typed Cantidad text is passed to ConfirmarCantidad instead of being written straight into
    // the row, and the grid is repainted to show the result. Every other field returns false.
    rejilla->textoTecleado = [this](Campo &campo, const QString &tecleado) {
        if (campo.nombre() != kCantidad) return false;
        m_solucion.ConfirmarCantidad(tecleado);
        rejilla->viewport()->update();
        return true;
    };
    // Only a click in the Seleccionado column toggles the row; a click anywhere else just moves
    // the current row.
    connect(rejilla, &QAbstractItemView::clicked, this, [this](const QModelIndex &indice) {
        const Campo *c = rejilla->campoDeColumna(indice.column());
        if (c && c->nombre() == kSeleccionado) MarcarFilaActual();
    });
    // Space toggles the current row except in the Cantidad column, where it is left to the editor.
    connect(rejilla, &TbvDBGrid::teclaPulsada, this, [this](QKeyEvent *evento) {
        if (evento->key() != Qt::Key_Space) return;
        const Campo *c = rejilla->campoActual();
        if (c && c->nombre() == kCantidad) return;
        MarcarFilaActual();
        evento->accept();
    });
    // Every move of the current row re-targets the unit look-up.
    connect(&m_solucion.filas, &ConjuntoDatos::posicionCambiada, this, [this] { filaCambiada(); });
    editSerieNueva->OnConfirmarCambios = [this](TCustomBvDBEditLookup *b) {
        TbvRxMemoryData *fila = b->DataSetResultado();
        if (!fila || !fila->activo() || fila->vacio()) return;
        // Passes the chosen unit's id and number to ElegirSerieNueva; the grid is repainted
        // whether or not that succeeds.
        ejecutarInformando([&] {
            m_solucion.ElegirSerieNueva(fila->campo(QStringLiteral("IDNUMEROSSERIE")).comoEntero(),
                                        fila->campo(QStringLiteral("NUMEROSERIE")).comoTexto());
        });
        rejilla->viewport()->update();
    };
    connect(botonSeleccionarTodos, &QPushButton::clicked, this, [this] {
        ejecutarInformando([this] { m_solucion.SeleccionarTodos(); });
        rejilla->viewport()->update();
    });
    connect(botonDesmarcarTodos, &QPushButton::clicked, this, [this] {
        ejecutarInformando([this] { m_solucion.DesmarcarTodos(); });
        rejilla->viewport()->update();
    });
    connect(botonAceptar, &QPushButton::clicked, this, [this] { Aceptar(); });
    connect(botonCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // The window opens at 1180 by 620.
    resize(1180, 620);
}

void TFormSolucionGlobalRMACliente::cargar()
{
    const TbvIBDataSet &c = m_datos.IBDSETCabeceraRMAClientes;
    // Without an active, non-empty header, the title ends with no number, the customer stays blank
    // and no rows are loaded.
    const bool conRMA = c.activo() && !c.vacio();
    if (m_empresa) {
        etiquetaTitulo->setText(QStringLiteral("Aplicar Solución Global RMAs de la Empresa"));
        ejecutarInformando([this] { m_solucion.CargarEmpresa(); });
    } else {
        etiquetaTitulo->setText(QStringLiteral("Aplicar Solución Global al RMA Nº. ") +
                                (conRMA ? c.campo("RMAASIGNADO").comoTexto() : QString()));
        editCliente->setText(conRMA ? c.campo("NOMBRE").comoTexto() : QString());
        if (conRMA)
            ejecutarInformando(
                [&] { m_solucion.CargarRMA(c.campo("IDCABRMA").comoEntero()); });
    }
    // The grid is reset so it rereads the loaded rows, then the unit look-up is synced with the
    // current row.
    rejilla->reset();
    filaCambiada();
    comboTipoSolucion->setFocus();
}

void TFormSolucionGlobalRMACliente::filaCambiada()
{
    // The unit look-up lists the available units of the current row's article to give.
    TbvRxMemoryData &filas = m_solucion.filas;
    // IdArticuloNuevo of the current row, or 0 when there are no rows.
    const int articulo = entero(filas, QStringLiteral("IdArticuloNuevo"));
    // The look-up lists only available units of that article. For example, a row with
    // IdArticuloNuevo 0 leaves the look-up disabled.
    editSerieNueva->configurar(
        busquedaSeriesConCondiciones({QStringLiteral("N.ARTICULO = :ParIdArticulo"),
                                      QStringLiteral("N.DISPONIBLE = 1")}),
        {m_datos.transaccion(), m_contexto.IdEmpresa, m_contexto.IdGrupoEmpresas});
    editSerieNueva->ParamByName(QStringLiteral("ParIdArticulo")) = articulo;
    editSerieNueva->setText(texto(filas, QStringLiteral("NumeroSerieNuevo")));
    editSerieNueva->setEnabled(articulo > 0);
}

void TFormSolucionGlobalRMACliente::mostrarArticuloCambio()
{
    TbvRxMemoryData &filas = m_solucion.filas;
    // The group is visible only for Cambio. It shows the code and name from the first row whose
    // IdArticuloNuevo is above 0, or blanks when no row has one.
    grupoArticuloCambio->setVisible(m_solucion.item == SolucionGlobal::Cambio);
    QString codigo, nombre;
    if (filas.activo() && !filas.vacio())
        for (filas.primero(); !filas.eof(); filas.siguiente())
            if (filas.campo(QStringLiteral("IdArticuloNuevo")).comoEntero() > 0) {
                codigo = filas.campo(QStringLiteral("CodigoArticuloNuevo")).comoTexto();
                nombre = filas.campo(QStringLiteral("NombreArticuloNuevo")).comoTexto();
                break;
            }
    // The scan leaves the cursor on the row it found or past the end, so the cursor goes back to
    // the first row.
    if (filas.activo() && !filas.vacio()) filas.primero();
    editCodigoArticuloCambio->setText(codigo);
    editNombreArticuloCambio->setText(nombre);
}

void TFormSolucionGlobalRMACliente::ElegirSolucion(int item)
{
    // Reposición and Cambio choose the article to give in the selection window.
    const auto ventana = [this](double cantidad, int idAlmacen)
        -> std::optional<SolucionGlobal::ArticuloCambio> {
        TFormSeleccionArticulo dialogo(m_datos.transaccion(), m_contexto,
                                       EstadoCompartido::actual(), this);
        // The 'g' format with 15 digits turns 3.0 into "3" and 2.5 into "2.5".
        dialogo.Preparar(QString::number(cantidad, 'g', 15),
                         {idAlmacen, m_solucion.codigoAlmacen, m_solucion.nombreAlmacen});
        // For Reposición with a proposed article id above 0, that article is preselected and so
        // goes through the window's stock check.
        if (m_solucion.item == SolucionGlobal::Reposicion && m_solucion.propuesto.id > 0)
            dialogo.PreseleccionarArticulo({m_solucion.propuesto.id, m_solucion.propuesto.codigo,
                                            m_solucion.propuesto.nombre, false});
        if (dialogo.exec() != QDialog::Accepted) return std::nullopt;
        const SeleccionArticulo &s = dialogo.seleccion();
        SolucionGlobal::ArticuloCambio a;
        a.id = s.articulo.id;
        a.codigo = s.articulo.codigo;
        a.nombre = s.articulo.nombre;
        a.idAlmacen = s.almacen.id;
        a.codigoAlmacen = s.almacen.codigo;
        a.nombreAlmacen = s.almacen.nombre;
        a.numeroSerieSN = s.articulo.numerosSerie;
        a.notas = s.notas;
        return a;
    };
    bool elegida = false;
    ejecutarInformando([&] { elegida = m_solucion.ElegirSolucion(item, ventana); });
    // When no solution was chosen, or choosing it failed, the combo shows no item again.
    if (!elegida) comboTipoSolucion->setCurrentIndex(-1);
    mostrarArticuloCambio();
    rejilla->reset();
    filaCambiada();
}

void TFormSolucionGlobalRMACliente::MarcarFilaActual()
{
    TbvRxMemoryData &filas = m_solucion.filas;
    if (!filas.activo() || filas.vacio()) return;
    ejecutarInformando([&] {
        if (!filas.enEdicion()) filas.editar();
        Campo &c = filas.campo(kSeleccionado);
        // A row with Seleccionado 1 becomes 0, and any other value becomes 1. The row enters edit
        // mode only if it is not already in it, and is saved straight away.
        c.fijarValor(c.comoEntero() == 1 ? 0 : 1);
        filas.grabar();
    });
    rejilla->viewport()->update();
}

void TFormSolucionGlobalRMACliente::Aceptar()
{
    // With no solution chosen, the user is warned, the combo gets the focus, and nothing is
    // solved.
    if (m_solucion.item == SolucionGlobal::Ninguno) {
        MostrarAviso(TextosSolucionGlobal::Aviso, TextosSolucionGlobal::SinTipo);
        comboTipoSolucion->setFocus();
        return;
    }
    // m_solucion.Aceptar asks through this callback for an amount for the given name; cancelling
    // gives nullopt.
    const auto importe = [this](const QString &nombre) -> std::optional<QString> {
        TFormImporteAbono dialogo(nombre, this);
        if (dialogo.exec() != QDialog::Accepted) return std::nullopt;
        return dialogo.importe();
    };
    // The window closes only when m_solucion.Aceptar completes; on failure it stays open with the
    // rows as they are.
    if (!ejecutarInformando(
            [&] { m_solucion.Aceptar(memoDetalle->toPlainText(), importe); }))
        return;
    accept();
}

bool TFormSolucionGlobalRMACliente::eventFilter(QObject *objeto, QEvent *evento)
{
    // On the combo, any key other than Tab, Backtab, Esc, a lone modifier or an Alt or Ctrl
    // combination opens the list and is swallowed. For example, Down opens the list instead of
    // stepping to the next item and solving with it. Alt combinations pass, so mnemonics still
    // work.
    if (objeto == comboTipoSolucion && evento->type() == QEvent::KeyPress) {
        const auto *tecla = static_cast<QKeyEvent *>(evento);
        const int k = tecla->key();
        const bool paso = k == Qt::Key_Tab || k == Qt::Key_Backtab || k == Qt::Key_Escape ||
                          k == Qt::Key_Shift || k == Qt::Key_Control || k == Qt::Key_Alt ||
                          k == Qt::Key_Meta ||
                          (tecla->modifiers() & (Qt::AltModifier | Qt::ControlModifier));
        if (!paso) {
            comboTipoSolucion->showPopup();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TFormSolucionGlobalRMACliente::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        // Enter moves on in the fields; it never closes the window by itself.
        evento->accept();
        return;
    }
    // Every other key, Esc included, keeps QDialog's handling.
    QDialog::keyPressEvent(evento);
}

} // namespace rma
