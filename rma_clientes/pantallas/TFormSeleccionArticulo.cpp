/*
 * Builds and runs a modal dialog where the user picks a return warehouse, then an article from
 * that warehouse, a quantity and notes. Every decision is delegated to the SeleccionArticulo
 * member m_seleccion. Confirming a choice in either look-up goes through almacenElegido or
 * articuloElegido, which pass it to m_seleccion and show the result. Preparar and
 * PreseleccionarArticulo, which the caller uses before showing the window, go through the same two
 * paths. Aceptar copies the quantity and notes into m_seleccion just before accept(), so the
 * caller reads everything from seleccion() after exec.
 */
#include "rma_clientes/pantallas/TFormSeleccionArticulo.h"

#include "contexto/ContextoTrabajo.h"
#include "data/Mensajes.h"
#include "ui/BarraPistas.h"
#include "ui/TbvBoton.h"
#include "ui/TbvComun.h"
#include "ui/TbvDBEdit.h"
#include "ui/TbvDBEditLookup.h"
#include "ui/TbvGroupBox.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <iterator>

namespace rma {

namespace {

// A name display that Tab skips, because its focus policy is ClickFocus, but that can still be
// clicked to select its text.
QLineEdit *campoSoloLectura(const QString &nombre)
{
    auto *e = new QLineEdit;
    e->setObjectName(nombre);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::ClickFocus);
    return e;
}

} // namespace

TFormSeleccionArticulo::TFormSeleccionArticulo(Transaccion &transaccion,
                                               const ContextoTrabajo &contexto,
                                               EstadoCompartido *estado, QWidget *parent)
    : QDialog(parent), m_transaccion(transaccion), m_seleccion(transaccion, estado)
{
    setObjectName(QStringLiteral("TFormSeleccionArticulo"));
    setWindowTitle(QStringLiteral("  Ventana Selección"));
    setModal(true);
    construir(contexto);
    m_seleccion.Abrir();
    editAlmacen->setFocus();
}

TFormSeleccionArticulo::~TFormSeleccionArticulo() = default;

void TFormSeleccionArticulo::construir(const ContextoTrabajo &contexto)
{
    // Both look-ups search with the same transaction, company and company group.
    const AmbitoBusqueda ambito{m_transaccion, contexto.IdEmpresa, contexto.IdGrupoEmpresas};
    auto *capa = new QVBoxLayout(this);
    capa->setContentsMargins(10, 8, 10, 8);

    auto *titulo = tbv::tituloDialogo(QStringLiteral("Seleccionar Artículo"));
    capa->addWidget(titulo);

    auto *grupo = new TbvGroupBox;
    grupo->setObjectName(QStringLiteral("GrupoSeleccion"));
    auto *r = new QGridLayout(grupo);
    r->setContentsMargins(10, 12, 10, 10);
    r->setHorizontalSpacing(8);
    r->setVerticalSpacing(6);

    editAlmacen = new TbvDBEditLookup;
    editAlmacen->setObjectName(QStringLiteral("bvDBEditLookupAlmacen"));
    editAlmacen->configurar(definicionBusqueda(TipoBusqueda::Almacen), ambito);
    editAlmacen->setMaximumWidth(120);
    editNombreAlmacen = campoSoloLectura(QStringLiteral("EditNombreAlmacen"));
    editArticulo = new TbvDBEditLookup;
    editArticulo->setObjectName(QStringLiteral("bvDBEditLookupArticulo"));
    editArticulo->configurar(SeleccionArticulo::BusquedaArticulosAlmacen(), ambito);
    // The article look-up starts with warehouse parameter 0; almacenElegido replaces it with the
    // chosen warehouse's id.
    editArticulo->ParamByName(SeleccionArticulo::kParametroAlmacen) = 0;
    editArticulo->setMaximumWidth(200);
    editNombreArticulo = campoSoloLectura(QStringLiteral("EditNombreArticulo"));
    editCantidad = new TbvDBEdit;
    editCantidad->setObjectName(QStringLiteral("bvDBEditCantidad"));
    editCantidad->setAlignmentTbv(Qt::AlignRight);
    // Accepts only whole numbers from 0 to 999999. For example, "12" can be typed, but "-1" and
    // "1.5" cannot.
    editCantidad->setValidator(new QIntValidator(0, 999999, editCantidad));
    editCantidad->setMaximumWidth(90);
    memoNotas = new QPlainTextEdit;
    memoNotas->setObjectName(QStringLiteral("MemoNotas"));
    memoNotas->setTabChangesFocus(true);
    memoNotas->setMinimumHeight(70);

    // Places a label and a control in grid r at the given row and column, with the control
    // spanning ancho columns, and returns the label so it can be tied to the look-up.
    auto campo = [&](const QString &texto, QWidget *control, int fila, int columna, int ancho = 1) {
        return tbv::campoEnRejilla(r, texto, control, fila, columna, ancho);
    };
    QLabel *etiquetaAlmacen = campo(QStringLiteral("Almacén &Devolución"), editAlmacen, 0, 0);
    r->addWidget(editNombreAlmacen, 0, 2);
    QLabel *etiquetaArticulo = campo(QStringLiteral("Nuevo A&rtículo"), editArticulo, 1, 0);
    campo(QStringLiteral("&Nombre Artículo"), editNombreArticulo, 2, 0, 2);
    campo(QStringLiteral("Cantidad &Total"), editCantidad, 3, 0);
    QLabel *etiquetaNotas = campo(QStringLiteral("N&otas"), memoNotas, 4, 0, 2);
    // A tall memo reads with its label at its first line.
    r->setAlignment(etiquetaNotas, Qt::AlignRight | Qt::AlignTop);
    editAlmacen->Etiqueta1 = etiquetaAlmacen;
    editArticulo->Etiqueta1 = etiquetaArticulo;
    for (TbvDBEditLookup *e : {editAlmacen, editArticulo})
        e->Etiqueta = true;
    // Column 2 takes twice the extra width of column 1, so the warehouse name grows faster than
    // the code field.
    r->setColumnStretch(1, 1);
    r->setColumnStretch(2, 2);
    capa->addWidget(grupo, 1);

    // The key hints of the look-up with the focus, and the buttons.
    auto *barra = new QHBoxLayout;
    pistas = new BarraPistas;
    // Both look-ups register the same three key hints; the bar shows the hints of whichever
    // look-up has the focus.
    for (TbvDBEditLookup *campo : {editAlmacen, editArticulo})
        pistas->anadir(campo, {QStringLiteral("F2 Buscar por Código"),
                               QStringLiteral("F4 Buscar por Nombre"),
                               QStringLiteral("F5 Scanear por Nombre")});
    barra->addWidget(pistas);
    barra->addStretch();
    botonAceptar = new TbvBoton(QIcon(), QStringLiteral("&Aceptar"));
    botonAceptar->setObjectName(QStringLiteral("BotonAceptar"));
    botonAceptar->setToolTip(QStringLiteral("Aceptar el artículo seleccionado"));
    botonCancelar = new TbvBoton(QIcon(), QStringLiteral("&Cancelar"));
    botonCancelar->setObjectName(QStringLiteral("BotonCancelar"));
    botonCancelar->setToolTip(QStringLiteral("Cerrar la ventana sin seleccionar (Esc)"));
    // With no default or auto-default button, Enter cannot click Aceptar; keyPressEvent swallows
    // Enter as well.
    for (TbvBoton *b : {botonAceptar, botonCancelar}) {
        b->setAutoDefault(false);
        b->setDefault(false);
        barra->addWidget(b);
    }
    capa->addLayout(barra);

    // Tab walks the form as it reads.
    QWidget *orden[] = {editAlmacen, editArticulo, editCantidad,
                        memoNotas,   botonAceptar, botonCancelar};
    // Chains neighbouring pairs, so the six widgets need five setTabOrder calls.
    for (size_t i = 1; i < std::size(orden); ++i)
        setTabOrder(orden[i - 1], orden[i]);

    // --- behaviour
    editAlmacen->OnConfirmarCambios = [this](TCustomBvDBEditLookup *b) {
        // A confirmation with no result row, or with an inactive or empty one, is ignored and
        // leaves the current warehouse unchanged.
        TbvRxMemoryData *fila = b->DataSetResultado();
        if (!fila || !fila->activo() || fila->vacio()) return;
        almacenElegido({fila->campo(QStringLiteral("IDALMACENES")).comoEntero(),
                        fila->campo(QStringLiteral("CODIGO")).comoTexto(),
                        fila->campo(QStringLiteral("NOMBRE")).comoTexto()});
    };
    editArticulo->OnConfirmarCambios = [this](TCustomBvDBEditLookup *b) {
        TbvRxMemoryData *fila = b->DataSetResultado();
        if (!fila || !fila->activo() || fila->vacio()) return;
        // The article counts as serial-numbered only when NUMEROSSERIE is exactly 1; any other
        // value gives false.
        articuloElegido({fila->campo(QStringLiteral("IDARTICULOS")).comoEntero(),
                         fila->campo(QStringLiteral("CODIGO")).comoTexto(),
                         fila->campo(QStringLiteral("NOMBRE")).comoTexto(),
                         fila->campo(QStringLiteral("NUMEROSSERIE")).comoEntero() == 1});
    };
    connect(botonAceptar, &QPushButton::clicked, this, [this] { Aceptar(); });
    connect(botonCancelar, &QPushButton::clicked, this, [this] { reject(); });
    // The width is fixed at 620 and the height comes from the layout's size hint.
    resize(620, sizeHint().height());
}

void TFormSeleccionArticulo::Preparar(const QString &cantidadTotal,
                                      const SeleccionArticulo::Almacen &almacen)
{
    // The quantity goes into both the edit and m_seleccion, so it is kept even if the user never
    // touches the field.
    editCantidad->setText(cantidadTotal);
    m_seleccion.cantidad = cantidadTotal;
    editAlmacen->setText(almacen.codigo);
    // Goes through the same path as a look-up confirmation, so the article look-up's warehouse
    // parameter is set here too.
    almacenElegido(almacen);
}

void TFormSeleccionArticulo::PreseleccionarArticulo(const SeleccionArticulo::Articulo &articulo)
{
    editArticulo->setText(articulo.codigo);
    articuloElegido(articulo);
}

void TFormSeleccionArticulo::almacenElegido(const SeleccionArticulo::Almacen &almacen)
{
    editNombreAlmacen->setText(almacen.nombre);
    // The article look-up is limited to the new warehouse before ElegirAlmacen runs. When
    // ElegirAlmacen returns true, the article shown so far is cleared.
    editArticulo->ParamByName(SeleccionArticulo::kParametroAlmacen) = almacen.id;
    // An article chosen in another warehouse had its stock read there.
    if (m_seleccion.ElegirAlmacen(almacen)) {
        editArticulo->clear();
        editNombreArticulo->clear();
    }
}

void TFormSeleccionArticulo::articuloElegido(const SeleccionArticulo::Articulo &articulo)
{
    SeleccionArticulo::Eleccion r;
    // When ejecutarInformando returns false, the article, name and quantity fields keep their
    // previous contents.
    if (!ejecutarInformando([&] { r = m_seleccion.ElegirArticulo(articulo); })) return;
    editCantidad->setText(r.cantidad);
    // The quantity can be edited only for an article with stock. Without stock, the quantity from
    // the result is still shown, but the article and its name are cleared.
    editCantidad->setEnabled(r.conStock);
    if (r.conStock) {
        editArticulo->setText(articulo.codigo);
        editNombreArticulo->setText(articulo.nombre);
    } else {
        editArticulo->clear();
        editNombreArticulo->clear();
    }
}

void TFormSeleccionArticulo::keyPressEvent(QKeyEvent *evento)
{
    switch (evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter moves on in the fields; it never closes the window by itself.
        evento->accept();
        return;
    default:
        // Every other key, Esc included, keeps QDialog's handling, so Esc still rejects the
        // dialog.
        QDialog::keyPressEvent(evento);
    }
}

void TFormSeleccionArticulo::Aceptar()
{
    // Reads the quantity from the edit rather than from Preparar's value, so a change the user
    // typed wins.
    m_seleccion.cantidad = editCantidad->text();
    m_seleccion.notas = memoNotas->toPlainText();
    accept();
}

} // namespace rma
