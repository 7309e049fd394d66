/*
 * Lets the user pick and record the solution for a returned article on a customer RMA line. The
 * controls are bound to the line dataset of the data module, and every choice is handed to
 * m_solucion. The constructor runs construir, which builds the layout and wires the callbacks, and
 * then abrir, which loads the returned unit and leaves only the six solution buttons and the notes
 * usable. A solution button goes through ElegirSolucion, which hands the returned Controles to
 * aplicar. Look-ups and typed values are confirmed by m_solucion one by one. Aceptar, Cancelar and
 * reject use the m_abierta and m_cerrando flags to decide how the window ends.
 */
#include "rma_clientes/pantallas/TFormDevolucionArticulo.h"

#include "contexto/ContextoTrabajo.h"
#include "contexto/Preferencias.h"
#include "data/Mensajes.h"
#include "mantenimiento/pantallas/TFormMantenimientoRMA.h"
#include "resolucion/BusquedasConfiguradas.h"
#include "rma_clientes/TDatosRMAClientes.h"
#include "rma_clientes/pantallas/TFormDocumentoGenerado.h"
#include "rma_clientes/pantallas/TFormMantenimientoRMAClientes.h"
#include "ui/BarraPistas.h"
#include "ui/BotonAyuda.h"
#include "ui/EnlaceCampo.h"
#include "ui/TbvBoton.h"
#include "ui/TbvComun.h"
#include "ui/TbvDBCheckBox.h"
#include "ui/TbvDBDateTimePicker.h"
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
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

namespace rma {

namespace {

// Help topic passed to the maintenance screen's help hook when F1 or the help button is used.
constexpr int kTemaAyuda = 7;
namespace T = TiposSolucion;

// Warehouse look-up with two columns: an 8-wide code and a 35-wide name.
DefinicionBusqueda busquedaAlmacenes()
{
    DefinicionBusqueda d = definicionBusqueda(TipoBusqueda::Almacen);
    d.FormatoCampos = {QStringLiteral("CODIGO@8@Código"), QStringLiteral("NOMBRE@35@Nombre")};
    return d;
}

// The serials with the solution's conditions; those are written on the unit as N, the
// look-up's query names it NS.
DefinicionBusqueda busquedaSeries(const QStringList &condiciones = {})
{
    // The four columns replace the default format, and clearing OrigenFormatoCampos keeps that
    // default from applying again.
    DefinicionBusqueda d = definicionBusqueda(TipoBusqueda::NumeroSerie);
    d.FormatoCampos = {QStringLiteral("NUMEROSERIE@25@Número Serie"),
                       QStringLiteral("DISPONIBLE@10@Disponible"),
                       QStringLiteral("CODIGO@18@Código"), QStringLiteral("NOMBRE@50@Nombre")};
    d.OrigenFormatoCampos.clear();
    QStringList propias;
    // The word boundary limits the rewrite to a bare alias. "N.DISPONIBLE = 1" becomes
    // "NS.DISPONIBLE = 1", but "ARTN.CODIGO" is left as it is, because its N follows a letter.
    static const QRegularExpression alias(QStringLiteral("\\bN\\."));
    for (QString c : condiciones)
        propias.append(c.replace(alias, QStringLiteral("NS.")));
    // With no conditions the plain definition is returned, so the first configuration in construir
    // shows every serial.
    return propias.isEmpty() ? d : conCondiciones(d, propias);
}

// Gives an empty string when the dataset lacks the column, so mostrarLinea can be called on a line
// without the joined name and code columns.
QString texto(const TbvIBDataSet &l, const char *campo)
{
    const QString nombre = QString::fromLatin1(campo);
    return l.tieneCampo(nombre) ? l.campo(nombre).comoTexto() : QString();
}

} // namespace

// m_enlaceDocumento takes this dialog as its parent widget, alongside the same data module and
// context as the solution.
TFormDevolucionArticulo::TFormDevolucionArticulo(TDatosRMAClientes &datos,
                                                 ContextoTrabajo &contexto, QWidget *parent)
    : QDialog(parent), m_datos(datos), m_contexto(contexto), m_solucion(datos, contexto),
      m_enlaceDocumento(datos, contexto, this)
{
    setObjectName(QStringLiteral("TFormDevolucionArticulo"));
    setWindowTitle(QStringLiteral("Devolución Artículo"));
    setModal(true);
    // The internal RMA a solution creates is announced here once it is saved.
    construir();
    // abrir must follow construir, because it fills and disables controls that construir creates.
    abrir();
}

// The six solution buttons, in layout order. aplicar disables them together and Cancelar enables
// them again.
QList<TbvBoton *> TFormDevolucionArticulo::botonesSolucion() const
{
    return {botonReposicion, botonCambio,     botonReparado,
            botonAbonado,    botonSinArreglo, botonSinAveria};
}

void TFormDevolucionArticulo::construir()
{
    // Every bound edit, date, check box and the notes link writes to this current line.
    ConjuntoDatos *l = &m_datos.IBDSETLineasRMAClientes;
    const AmbitoBusqueda ambito{m_datos.transaccion(), m_contexto.IdEmpresa,
                                m_contexto.IdGrupoEmpresas};
    // One vertical column: banner, returned unit, solution buttons, panel, solution data group,
    // then the button bar.
    auto *capa = new QVBoxLayout(this);
    capa->setContentsMargins(10, 8, 10, 8);

    auto *banner = tbv::tituloDialogo(TextosSolucion::Banner);
    capa->addWidget(banner);

    // Name-only fields are read-only and take no focus, so Tab skips them and only code changes
    // the text.
    auto soloLectura = [](const QString &nombre, const QString &accesible) {
        auto *e = new QLineEdit;
        e->setObjectName(nombre);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setAccessibleName(accesible);
        return e;
    };
    // Every look-up gets this dialog as its event filter, so its focus and key events reach
    // eventFilter.
    auto busqueda = [&](const QString &nombre, const DefinicionBusqueda &definicion) {
        auto *e = new TbvDBEditLookup;
        e->setObjectName(nombre);
        e->configurar(definicion, ambito);
        e->installEventFilter(this);
        e->Etiqueta = true;
        return e;
    };
    // Numeric edits are right-aligned and capped at 110 pixels; text edits keep the full column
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
    editSerieDevuelta =
        soloLectura(QStringLiteral("EditSerieDevuelta"), QStringLiteral("Nº de serie devuelto"));
    d->addWidget(new QLabel(QStringLiteral("Artículo")), 0, 0);
    d->addWidget(editArticuloDevuelto, 0, 1);
    d->addWidget(new QLabel(QStringLiteral("Nº Serie")), 0, 2);
    d->addWidget(editSerieDevuelta, 0, 3);
    d->setColumnStretch(1, 3);
    d->setColumnStretch(3, 2);
    capa->addWidget(devuelto);

    // The six solutions.
    auto *soluciones = new QHBoxLayout;
    // tipo is captured by value, so each button passes its own solution type to ElegirSolucion.
    auto botonSolucion = [&](const QString &nombre, const QString &textoBoton, const QString &pista,
                             const QString &tipo) {
        auto *b = new TbvBoton(QIcon(), textoBoton);
        b->setObjectName(nombre);
        b->setToolTip(pista);
        // Without auto-default, Enter on a focused solution button does not press it.
        b->setAutoDefault(false);
        b->setMinimumHeight(34);
        soluciones->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, tipo] { ElegirSolucion(tipo); });
        return b;
    };
    botonReposicion = botonSolucion(QStringLiteral("BotonReposicion"), QStringLiteral("Reposición"),
                                    QStringLiteral("Reposición por un Artículo igual al entregado"),
                                    T::Reposicion);
    botonCambio = botonSolucion(QStringLiteral("BotonCambio"), QStringLiteral("Cambio"),
                                QStringLiteral("Cambio por un Artículo distinto al que se nos "
                                               "entregó"),
                                T::Cambio);
    botonReparado = botonSolucion(QStringLiteral("BotonReparado"), QStringLiteral("Reparado"),
                                  QStringLiteral("Reparado el mismo Artículo"), T::Reparado);
    botonAbonado =
        botonSolucion(QStringLiteral("BotonAbonado"), QStringLiteral("Abonado"),
                      QStringLiteral("Abono del Artículo por motivos diversos"), T::Abonado);
    botonSinArreglo =
        botonSolucion(QStringLiteral("BotonSinArreglo"), QStringLiteral("Sin Arreglo"),
                      QStringLiteral("Artículo que no tiene arreglo"), T::SinArreglo);
    botonSinAveria = botonSolucion(QStringLiteral("BotonSinAveria"), QStringLiteral("Sin Avería"),
                                   QStringLiteral("Sin Avería"), T::SinAveria);
    capa->addLayout(soluciones);

    // Starts with the reception text. aplicar replaces it with the solution's panel, Cancelar may
    // restore it, and soloNotas enlarges it.
    etiquetaPanel = new QLabel(TextosSolucion::PanelRecepcion);
    etiquetaPanel->setObjectName(QStringLiteral("PanelSolucion"));
    etiquetaPanel->setAlignment(Qt::AlignCenter);
    etiquetaPanel->setFrameShape(QFrame::StyledPanel);
    etiquetaPanel->setMinimumHeight(40);
    capa->addWidget(etiquetaPanel);

    // The solution's data.
    editArticulo = busqueda(QStringLiteral("bvDBEditLookupArticulo"),
                            definicionBusqueda(TipoBusqueda::Articulo));
    editArticulo->setMaximumWidth(160);
    editNombreArticulo =
        soloLectura(QStringLiteral("EditNombreArticulo"), QStringLiteral("Nombre del artículo"));
    // Built with no conditions here; prepararListaSeries rebuilds this look-up each time it gains
    // focus.
    editSerie = busqueda(QStringLiteral("bvDBEditLookupNumeroSerie"), busquedaSeries());
    editCantidad =
        edicion(QStringLiteral("bvDBEditCantidad"), QStringLiteral("CANTIDADNUEVO1"), true);
    fechaDevolucion = new TbvDBDateTimePicker;
    fechaDevolucion->setObjectName(QStringLiteral("bvDBDateTimePickerFecha"));
    fechaDevolucion->setConHora(false);
    // Wide enough for a date in dd/mm/yyyy form plus 40 pixels.
    fechaDevolucion->setMinimumWidth(
        fechaDevolucion->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 40);
    fechaDevolucion->enlazar(l, QStringLiteral("FECHADEVOLUCION"));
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
    editCosteReparacion =
        edicion(QStringLiteral("bvDBEditCosteReparacion"), QStringLiteral("COSTEREPARACION"), true);
    editCosteReparacion->setDecimal(true);
    // Filtered so that Enter in the repair cost recomputes the total cost in eventFilter.
    editCosteReparacion->installEventFilter(this);
    editDocReparacion = edicion(QStringLiteral("bvDBEditDocReparacion"),
                                QStringLiteral("FACTURAREPARACION"), false);
    editFacturar = edicion(QStringLiteral("bvDBEditFacturar"), QStringLiteral("FACTURAR"), true);
    editFacturar->setDecimal(true);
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
    editTotalCoste =
        edicion(QStringLiteral("bvDBEditTotalCoste"), QStringLiteral("TOTALCOSTE"), true);
    editTotalCoste->setDecimal(true);
    auto *importe =
        edicion(QStringLiteral("bvDBEditImporteAbono"), QStringLiteral("IMPORTEABONO"), true);
    importe->setDecimal(true);
    editImporteAbono = importe;
    memoNotas = new QPlainTextEdit;
    memoNotas->setObjectName(QStringLiteral("DBMemoNotas"));
    memoNotas->setTabChangesFocus(true);
    memoNotas->setMinimumHeight(70);
    // The link has memoNotas as its parent, so it lives and dies with the memo, and mostrarLinea
    // finds it through findChildren.
    new EnlaceCampo(memoNotas, l, QStringLiteral("DETALLEREPARACION"), memoNotas);

    auto *grupo = new TbvGroupBox;
    grupo->setObjectName(QStringLiteral("GrupoSolucion"));
    auto *r = new QGridLayout(grupo);
    r->setContentsMargins(10, 12, 10, 10);
    r->setHorizontalSpacing(8);
    r->setVerticalSpacing(6);
    // Each labelled field is recorded with its label in m_campos, so soloNotas hides and shows
    // them together.
    auto campo = [&](const QString &textoEtiqueta, QWidget *control, int fila, int columna,
                     int ancho = 1) {
        QLabel *e = tbv::campoEnRejilla(r, textoEtiqueta, control, fila, columna, ancho);
        m_campos << e << control;
        return e;
    };
    // Name fields have no label of their own; only the control is recorded in m_campos.
    auto nombre = [&](QWidget *control, int fila, int columna, int ancho) {
        r->addWidget(control, fila, columna, 1, ancho);
        m_campos << control;
    };
    editArticulo->Etiqueta1 = campo(QStringLiteral("A&rtículo"), editArticulo, 0, 0);
    nombre(editNombreArticulo, 0, 2, 4);
    editSerie->Etiqueta1 = campo(QStringLiteral("Nº Ser&ie"), editSerie, 1, 0);
    campo(QStringLiteral("Cantida&d"), editCantidad, 1, 2);
    campo(QStringLiteral("Fec&ha"), fechaDevolucion, 1, 4);
    QLabel *salida = campo(QStringLiteral("A&lmacén\nSalida de Producto"), editAlmacenSalida, 2, 0);
    editAlmacenSalida->Etiqueta1 = salida;
    nombre(editNombreAlmacenSalida, 2, 2, 4);
    QLabel *averiado =
        campo(QStringLiteral("Almacén\nProd&ucto Averiado"), editAlmacenAveriado, 3, 0);
    editAlmacenAveriado->Etiqueta1 = averiado;
    nombre(editNombreAlmacenAveriado, 3, 2, 4);
    // The damaged-goods warehouse row, hidden in abrir and shown by aplicar only when the solution
    // asks for it and the form is not in notes-only mode.
    m_camposAveriado = {averiado, editAlmacenAveriado, editNombreAlmacenAveriado};
    campo(QStringLiteral("C&oste Reparación"), editCosteReparacion, 4, 0);
    campo(QStringLiteral("Doc. R&eparación"), editDocReparacion, 4, 2);
    campo(QStringLiteral("A &Facturar"), editFacturar, 4, 4);
    editAgencia->Etiqueta1 = campo(QStringLiteral("A&gencia"), editAgencia, 5, 0);
    nombre(editNombreAgencia, 5, 2, 4);
    campo(QStringLiteral("&Bultos"), editBultos, 6, 0);
    campo(QStringLiteral("Nº E&nvío"), editNumeroEnvio, 6, 2);
    r->addWidget(casillaPortesPagados, 6, 4, 1, 2);
    m_campos << casillaPortesPagados;
    campo(QStringLiteral("Coste &Portes"), editCostePortes, 7, 0);
    campo(QStringLiteral("&Total Coste"), editTotalCoste, 7, 2);
    QLabel *etiquetaImporte = campo(QStringLiteral("I&mporte a Abonar"), editImporteAbono, 7, 4);
    // The credit amount and its label, shown only when the applied Controles ask for them.
    m_camposAbono = {etiquetaImporte, editImporteAbono};
    // The notes stay when everything else is hidden.
    tbv::campoEnRejilla(r, QStringLiteral("N&otas"), memoNotas, 8, 0, 5);
    r->setColumnStretch(1, 1);
    r->setColumnStretch(3, 1);
    // The name column (5) stretches twice as much as the value columns 1 and 3.
    r->setColumnStretch(5, 2);
    capa->addWidget(grupo, 1);

    // The key hints of the focused look-up, and the buttons.
    auto *barra = new QHBoxLayout;
    pistas = new BarraPistas;
    const QStringList porCodigoYNombre = {QStringLiteral("F2 Búsqueda por Código"),
                                          QStringLiteral("F4 Búsqueda por Nombre")};
    // The three simple look-ups share the code and name search hints; the article also gets the
    // scan hint.
    for (TbvDBEditLookup *b : {editAgencia, editAlmacenSalida, editAlmacenAveriado})
        pistas->anadir(b, porCodigoYNombre);
    pistas->anadir(editArticulo, porCodigoYNombre + QStringList{QStringLiteral("F5 Scanear por "
                                                                               "Nombre")});
    pistas->anadir(editSerie, {QStringLiteral("F5 Scanear por Nº Serie")}, {2});
    barra->addWidget(pistas);
    barra->addStretch();
    botonVerFicha = new TbvBoton(QIcon(), QStringLiteral("  &Ver Ficha"));
    botonVerFicha->setObjectName(QStringLiteral("BotonVerFicha"));
    botonVerFicha->setToolTip(QStringLiteral("Histórico del Artículo devuelto"));
    botonAyuda = new BotonAyuda;
    botonAceptar = new TbvBoton(QIcon(), QStringLiteral("&Aceptar"));
    botonAceptar->setObjectName(QStringLiteral("BotonAceptar"));
    botonAceptar->setToolTip(QStringLiteral("Aceptar los cambios producidos en la ficha"));
    botonCancelar = new TbvBoton(QIcon(), QStringLiteral("&Cancelar"));
    botonCancelar->setObjectName(QStringLiteral("BotonCancelar"));
    botonCancelar->setToolTip(QStringLiteral("Cancela los cambios producidos en la ficha"));
    botonSalir = new TbvBoton(QIcon(), QStringLiteral("&Salir"));
    botonSalir->setObjectName(QStringLiteral("BotonSalir"));
    botonSalir->setToolTip(QStringLiteral("Cierra la ventana"));
    barra->addWidget(botonVerFicha);
    barra->addWidget(botonAyuda);
    // None of the four buttons is default or auto-default, so Enter never presses one. Ver Ficha
    // is skipped here because it was already added before the help button.
    for (TbvBoton *b : {botonVerFicha, botonAceptar, botonCancelar, botonSalir}) {
        b->setAutoDefault(false);
        b->setDefault(false);
        if (b != botonVerFicha) barra->addWidget(b);
    }
    capa->addLayout(barra);

    // Tab walks the form as it reads.
    QWidget *orden[] = {botonReposicion,      botonCambio,       botonReparado,
                        botonAbonado,         botonSinArreglo,   botonSinAveria,
                        editArticulo,         editSerie,         editCantidad,
                        fechaDevolucion,      editAlmacenSalida, editAlmacenAveriado,
                        editCosteReparacion,  editDocReparacion, editFacturar,
                        editAgencia,          editBultos,        editNumeroEnvio,
                        casillaPortesPagados, editCostePortes,   editTotalCoste,
                        editImporteAbono,     memoNotas,         botonVerFicha,
                        botonAceptar,         botonCancelar,     botonSalir};
    // Starts at 1 and links each pair, so the 27 widgets give 26 setTabOrder calls.
    for (size_t i = 1; i < std::size(orden); ++i)
        setTabOrder(orden[i - 1], orden[i]);

    // --- behaviour
    editArticulo->OnConfirmarCambios = [this](TCustomBvDBEditLookup *b) {
        // A confirmation with no active, non-empty result row does nothing.
        TbvRxMemoryData *fila = b->DataSetResultado();
        if (!fila || !fila->activo() || fila->vacio()) return;
        // Cleared before the choice so the next focus-out does not confirm the same article a
        // second time as typed text.
        m_articuloEditado = false;
        const SolucionLinea::Articulo a{fila->campo(QStringLiteral("IDARTICULOS")).comoEntero(),
                                        fila->campo(QStringLiteral("CODIGO")).comoTexto(),
                                        fila->campo(QStringLiteral("NOMBRE")).comoTexto(),
                                        fila->campo(QStringLiteral("NUMEROSSERIE")).comoEntero() ==
                                            1};
        bool elegido = false;
        ejecutarInformando([&] { elegido = m_solucion.ElegirArticulo(a); });
        // If the solution refuses the article or the call fails, the name and focus are left as
        // they were.
        if (!elegido) return;
        editNombreArticulo->setText(a.nombre);
        editCantidad->setText(editCantidad->text());
        // Tracked articles continue to the serial field, others to the quantity.
        QWidget *siguiente = a.numerosSerie ? static_cast<QWidget *>(editSerie) : editCantidad;
        editSerie->setEnabled(a.numerosSerie);
        // Focus moves after the event loop turns, once the look-up has finished its own
        // confirmation.
        QTimer::singleShot(0, siguiente, [siguiente] { siguiente->setFocus(); });
    };
    // textEdited fires only on user typing, so setText calls from code do not mark the article as
    // pending.
    connect(editArticulo, &QLineEdit::textEdited, this, [this] { m_articuloEditado = true; });
    editSerie->OnConfirmarCambios = [this](TCustomBvDBEditLookup *b) {
        TbvRxMemoryData *fila = b->DataSetResultado();
        if (!fila || !fila->activo() || fila->vacio()) return;
        const SolucionLinea::FilaSerie f{fila->campo(QStringLiteral("IDNUMEROSSERIE")).comoEntero(),
                                         fila->campo(QStringLiteral("ARTICULO")).comoEntero(),
                                         fila->campo(QStringLiteral("CODIGO")).comoTexto(),
                                         fila->campo(QStringLiteral("NOMBRE")).comoTexto()};
        // Cleared before the call so a failure does not re-trigger confirmation on focus-out.
        m_serieEditada = false;
        if (!ejecutarInformando([&] { m_solucion.ElegirNumeroSerie(f); })) return;
        editArticulo->setText(f.codigoArticulo);
        editNombreArticulo->setText(f.nombreArticulo);
        // A serial identifies a single unit, so the quantity is fixed at 1 and locked.
        editCantidad->setText(QStringLiteral("1"));
        editCantidad->setEnabled(false);
    };
    // The edited flag is set even when no upper-casing is applied.
    connect(editSerie, &QLineEdit::textEdited, this, [this](const QString &t) {
        m_serieEditada = true;
        // Upper-casing applies only when the serial-control preference is exactly 1.
        if (m_datos.preferencias().ActivarControlNumerosDeSerie != 1) return;
        const QString mayusculas = t.toUpper();
        if (mayusculas == t) return;
        const int posicion = editSerie->cursorPosition();
        // The cursor is restored after setText. Typing "b" at position 2 of "Ab" gives "AbB",
        // shown as "ABB" with the cursor still at 3 and not jumped to the end.
        editSerie->setText(mayusculas);
        editSerie->setCursorPosition(posicion);
    });
    editAlmacenSalida->OnConfirmarCambios = [this](TCustomBvDBEditLookup *b) {
        TbvRxMemoryData *fila = b->DataSetResultado();
        if (!fila || !fila->activo() || fila->vacio()) return;
        const QString n = fila->campo(QStringLiteral("NOMBRE")).comoTexto();
        // The warehouse name is shown only if the solution accepted the id, so a rejected choice
        // keeps the previous name.
        if (ejecutarInformando([&] {
                m_solucion.ElegirAlmacenSalida(
                    fila->campo(QStringLiteral("IDALMACENES")).comoEntero());
            }))
            editNombreAlmacenSalida->setText(n);
    };
    editAlmacenAveriado->OnConfirmarCambios = [this](TCustomBvDBEditLookup *b) {
        TbvRxMemoryData *fila = b->DataSetResultado();
        if (!fila || !fila->activo() || fila->vacio()) return;
        const QString n = fila->campo(QStringLiteral("NOMBRE")).comoTexto();
        if (ejecutarInformando([&] {
                m_solucion.ElegirAlmacenAveriado(
                    fila->campo(QStringLiteral("IDALMACENES")).comoEntero());
            }))
            editNombreAlmacenAveriado->setText(n);
    };
    // Same pattern as the warehouses, keyed by IDAGENCIASTRANSPORTE.
    editAgencia->OnConfirmarCambios = [this](TCustomBvDBEditLookup *b) {
        TbvRxMemoryData *fila = b->DataSetResultado();
        if (!fila || !fila->activo() || fila->vacio()) return;
        const QString n = fila->campo(QStringLiteral("NOMBRE")).comoTexto();
        if (ejecutarInformando([&] {
                m_solucion.ElegirAgencia(
                    fila->campo(QStringLiteral("IDAGENCIASTRANSPORTE")).comoEntero());
            }))
            editNombreAgencia->setText(n);
    };
    // Opens the serial history for the line's NUMSERIEENTRADA, read at click time from the current
    // line.
    connect(botonVerFicha, &QPushButton::clicked, this, [this] {
        DialogosRMAClientes::abrir(
            DialogosRMAClientes::instalados().historicoSerie,
            m_datos.IBDSETLineasRMAClientes.campo(QStringLiteral("NUMSERIEENTRADA")).comoEntero());
    });
    connect(botonAceptar, &QPushButton::clicked, this, [this] { Aceptar(); });
    connect(botonCancelar, &QPushButton::clicked, this, [this] { Cancelar(); });
    connect(botonSalir, &QPushButton::clicked, this, [this] { Salir(); });
    // The help hook may be unset, in which case the button does nothing.
    connect(botonAyuda, &QPushButton::clicked, this, [] {
        if (TFormMantenimientoRMA::mostrarAyuda) TFormMantenimientoRMA::mostrarAyuda(kTemaAyuda);
    });
    // The width is fixed at 900 and the height follows the layout's preferred height.
    resize(900, sizeHint().height());
}

void TFormDevolucionArticulo::abrir()
{
    SolucionLinea::DatosApertura d;
    // If opening fails, m_abierta stays false, so a later reject closes without asking the
    // solution to close the line.
    if (!ejecutarInformando([&] { d = m_solucion.Abrir(); })) return;
    m_abierta = true;
    editArticuloDevuelto->setText(d.nombreArticulo);
    editSerieDevuelta->setText(d.numeroSerie);
    // mostrarLinea does not touch the outgoing warehouse, so the opening data set just after it
    // decides what that field shows.
    mostrarLinea();
    editAlmacenSalida->setText(d.codigoAlmacenSalida);
    editNombreAlmacenSalida->setText(d.nombreAlmacenSalida);
    // Until a solution is chosen only the buttons and the notes are at hand.
    for (QWidget *w :
         {static_cast<QWidget *>(editArticulo), static_cast<QWidget *>(editSerie),
          static_cast<QWidget *>(editCantidad), static_cast<QWidget *>(editAlmacenSalida)})
        w->setEnabled(false);
    // The credit and damaged-goods rows stay hidden until aplicar reveals them for a solution.
    for (QWidget *w : m_camposAbono + m_camposAveriado)
        w->setVisible(false);
    botonReposicion->setFocus();
}

void TFormDevolucionArticulo::mostrarLinea()
{
    // Every call refreshes the notes link first, then overwrites the look-up texts with the line's
    // joined code and name columns.
    const TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    for (EnlaceCampo *e : findChildren<EnlaceCampo *>())
        e->mostrar();
    editArticulo->setText(texto(l, "ARTNCODIGO"));
    editNombreArticulo->setText(texto(l, "ARTNNOMBRE"));
    editSerie->setText(texto(l, "NUMNNUMEROSERIE"));
    editAgencia->setText(texto(l, "CODIGOAGENCIATRANSPORTE"));
    editNombreAgencia->setText(texto(l, "NOMBREAGENCIATRANSPORTE"));
    editAlmacenAveriado->setText(texto(l, "CODIGOALMACENPRODTERMINADO"));
    editNombreAlmacenAveriado->setText(texto(l, "NOMBREALMACENPRODTERMINADO"));
}

void TFormDevolucionArticulo::soloNotas(bool activo)
{
    // Notes-only mode hides every field recorded in m_campos; the notes, the panel and the buttons
    // stay visible.
    for (QWidget *w : std::as_const(m_campos))
        w->setVisible(!activo);
    // Starts from the dialog's own font and palette, so turning the mode off resets the panel's
    // look.
    QFont letra = font();
    QPalette p = palette();
    if (activo) {
        letra.setBold(true);
        // A 9-point font becomes 18 points, bold and red, while notes-only mode is on.
        letra.setPointSizeF(letra.pointSizeF() * 2.0);
        p.setColor(QPalette::WindowText, Qt::red);
    }
    etiquetaPanel->setFont(letra);
    etiquetaPanel->setPalette(p);
}

void TFormDevolucionArticulo::aplicar(const SolucionLinea::Controles &c)
{
    const TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    // The line is redisplayed first, so the Controles-driven values below override what it shows.
    mostrarLinea();
    etiquetaPanel->setText(c.panel);
    soloNotas(c.soloNotas);
    // Once a solution is applied, all six buttons are locked; only Cancelar enables them again.
    for (TbvBoton *b : botonesSolucion())
        b->setEnabled(false);
    editAlmacenSalida->setEnabled(c.almacenSalidaEditable);
    editAlmacenSalida->setReadOnly(!c.almacenSalidaEditable);
    // The article look-up may be enabled but read-only, so it can show a code and sit in the focus
    // path without accepting a new one.
    editArticulo->setEnabled(c.articuloEditable || c.focoSerie || c.serieHabilitada);
    editArticulo->setReadOnly(!c.articuloEditable);
    editSerie->setEnabled(c.serieHabilitada || c.articuloEditable);
    editCantidad->setEnabled(c.cantidadHabilitada);
    // An empty cantidadTexto leaves the quantity as displayed.
    if (!c.cantidadTexto.isEmpty()) editCantidad->setText(c.cantidadTexto);
    // Replacement and repair keep the returned article: its code and name are shown.
    const QString &tipo = m_solucion.estado.tipoSolucion;
    // Code and name come from the returned article's columns, not from a newly chosen one.
    if (tipo == TiposSolucion::Reposicion || tipo == TiposSolucion::Reparado) {
        editArticulo->setText(texto(l, "ARTECODIGO"));
        editNombreArticulo->setText(texto(l, "ARTENOMBRE"));
    }
    // The repaired unit is the one that came in: its serial is shown, nothing is chosen.
    if (tipo == TiposSolucion::Reparado) {
        editSerie->setText(editSerieDevuelta->text());
        editArticulo->setEnabled(false);
        editSerie->setEnabled(false);
    }
    for (QWidget *w : std::as_const(m_camposAbono))
        w->setVisible(c.mostrarImporteAbono);
    for (QWidget *w : std::as_const(m_camposAveriado))
        w->setVisible(c.mostrarAlmacenAveriado && !c.soloNotas);
    // Focus goes to the serial first, then the article, and otherwise to the notes.
    QWidget *foco = c.focoSerie      ? static_cast<QWidget *>(editSerie)
                    : c.focoArticulo ? static_cast<QWidget *>(editArticulo)
                                     : static_cast<QWidget *>(memoNotas);
    QTimer::singleShot(0, foco, [foco] { foco->setFocus(); });
}

void TFormDevolucionArticulo::ElegirSolucion(const QString &tipo)
{
    SolucionLinea::Controles c;
    // A failed call or a result with realizada false leaves the form untouched.
    if (!ejecutarInformando([&] { c = m_solucion.ElegirSolucion(tipo); }) || !c.realizada) return;
    aplicar(c);
}

void TFormDevolucionArticulo::prepararListaSeries()
{
    // Runs on every focus-in of the serial field, so the list reflects the solution's current
    // article and warehouse conditions.
    const AmbitoBusqueda ambito{m_datos.transaccion(), m_contexto.IdEmpresa,
                                m_contexto.IdGrupoEmpresas};
    // The typed serial is saved because reconfiguring the look-up may change its text; it is put
    // back only if it changed.
    const QString actual = editSerie->text();
    SolucionLinea::CondicionesSerie c;
    if (!ejecutarInformando([&] { c = m_solucion.CondicionesListaSeries(); })) return;
    editSerie->configurar(busquedaSeries(c.condiciones), ambito);
    // Each parameter the solution supplies is set by name on the look-up's query.
    for (auto i = c.parametros.cbegin(); i != c.parametros.cend(); ++i)
        editSerie->ParamByName(i.key()) = i.value();
    if (editSerie->text() != actual) editSerie->setText(actual);
}

void TFormDevolucionArticulo::confirmarSerieTecleada()
{
    // Cleared first, so a failing or rejected confirmation is not retried on every focus-out.
    m_serieEditada = false;
    SolucionLinea::ResultadoSerie r;
    if (!ejecutarInformando([&] { r = m_solucion.ConfirmarNumeroSerie(editSerie->text()); }))
        return;
    // A rejected serial keeps its text, and focus goes back to the field after the event loop
    // turns.
    if (r.rechazada) {
        QTimer::singleShot(0, editSerie, [this] { editSerie->setFocus(); });
        return;
    }
    if (!r.encontrada) return;
    // A found serial is shown as the solution returns it, with the quantity fixed at 1 and locked.
    editSerie->setText(r.textoSerie);
    editCantidad->setText(QStringLiteral("1"));
    editCantidad->setEnabled(false);
}

void TFormDevolucionArticulo::confirmarArticuloTecleado()
{
    m_articuloEditado = false;
    // Whitespace is trimmed; an empty code confirms nothing and leaves the field as it is.
    const QString codigo = editArticulo->text().trimmed();
    if (codigo.isEmpty()) return;
    std::optional<SolucionLinea::Articulo> a;
    if (!ejecutarInformando([&] { a = m_solucion.BuscarArticulo(codigo); })) return;
    // An unknown code is reported by the solution, cleared, and focus is sent back for another
    // try.
    if (!a) {
        m_solucion.ArticuloInexistente();
        editArticulo->clear();
        QTimer::singleShot(0, editArticulo, [this] { editArticulo->setFocus(); });
        return;
    }
    bool elegido = false;
    ejecutarInformando([&] { elegido = m_solucion.ElegirArticulo(*a); });
    if (!elegido) return;
    editNombreArticulo->setText(a->nombre);
    // Unlike a list choice, a typed article does not move focus; it only enables or disables the
    // serial field.
    editSerie->setEnabled(a->numerosSerie);
}

bool TFormDevolucionArticulo::eventFilter(QObject *objeto, QEvent *evento)
{
    // Events of the controls while the window is still being built.
    if (!botonSalir) return QDialog::eventFilter(objeto, evento);
    if (objeto == editSerie && evento->type() == QEvent::FocusIn) prepararListaSeries();
    if (objeto == editCosteReparacion && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            QString total;
            if (ejecutarInformando([&] { total = m_solucion.CalcularTotalCoste(); }))
                editTotalCoste->setText(total);
        }
    }
    // Typed values are confirmed on focus-out. Popup reasons, such as the look-up's list opening,
    // window switches and closing are ignored, so a confirmation runs only when the user actually
    // leaves the field.
    if (evento->type() == QEvent::FocusOut) {
        const auto razon = static_cast<QFocusEvent *>(evento)->reason();
        const bool saliendo =
            razon != Qt::PopupFocusReason && razon != Qt::ActiveWindowFocusReason && !m_cerrando;
        if (saliendo && objeto == editSerie && m_serieEditada)
            confirmarSerieTecleada();
        else if (saliendo && objeto == editArticulo && m_articuloEditado)
            confirmarArticuloTecleado();
    }
    // Every event still reaches the base filter, so the controls get their normal handling.
    return QDialog::eventFilter(objeto, evento);
}

void TFormDevolucionArticulo::keyPressEvent(QKeyEvent *evento)
{
    switch (evento->key()) {
    case Qt::Key_F1:
        // F1 goes through the help button, so the same hook check applies.
        botonAyuda->click();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter moves on in the fields; it never closes the window by itself.
        evento->accept();
        return;
    default:
        // Other keys, Escape included, reach QDialog, which sends Escape to the reject override.
        QDialog::keyPressEvent(evento);
    }
}

void TFormDevolucionArticulo::Aceptar()
{
    // A serial typed but not yet confirmed is confirmed before the line is saved.
    if (m_serieEditada) confirmarSerieTecleada();
    bool cierra = false;
    const SolucionLinea::DatosAceptar d{editArticulo->text(), editSerie->text(),
                                        editCantidad->text()};
    // A failing save is reported; the line stays in edit as typed and the window open.
    if (!ejecutarInformando([&] { cierra = m_solucion.Aceptar(d); }) || !cierra) return;
    // Set before done(), so focus-out confirmations are skipped while closing and reject does not
    // close the line again.
    m_cerrando = true;
    done(QDialog::Accepted);
}

void TFormDevolucionArticulo::Cancelar()
{
    // If the solution cannot cancel, the form keeps the applied solution on screen.
    if (!ejecutarInformando([this] { m_solucion.Cancelar(); })) return;
    mostrarLinea();
    editArticulo->clear();
    editNombreArticulo->clear();
    editSerie->clear();
    editCantidad->clear();
    for (QWidget *w : m_camposAbono + m_camposAveriado)
        w->setVisible(false);
    soloNotas(false);
    for (TbvBoton *b : botonesSolucion())
        b->setEnabled(true);
    // The reception text comes back only when the line is not yet solved; otherwise the panel
    // keeps its current text.
    if (m_datos.IBDSETLineasRMAClientes.campo(QStringLiteral("SOLUCIONADO")).comoEntero() == 0)
        etiquetaPanel->setText(TextosSolucion::PanelRecepcion);
    botonReposicion->setFocus();
}

void TFormDevolucionArticulo::Salir()
{
    // Exit, Escape and closing the window all take the same path through reject.
    reject();
}

void TFormDevolucionArticulo::reject()
{
    // When already closing or never opened, the window closes without involving the solution.
    if (m_cerrando || !m_abierta) {
        m_cerrando = true;
        QDialog::reject();
        return;
    }
    // Closing cancels the line, or for a credit or an unrepairable unit asks to keep it.
    if (!ejecutarInformando([this] { m_solucion.Cerrar(editCantidad->text()); })) return;
    m_cerrando = true;
    QDialog::reject();
}

} // namespace rma
