/*
 * Implements the lookup edit, which exposes its BusquedaLookup's settings through reference
 * members and places a tool button inside its own frame. Text reaches a row in one of two ways: a
 * search without a window (CargarDataSetResultadoSinVentana, which ConfirmarCambios also runs when
 * nothing is loaded yet), or the TbvScan window that AbrirScan opens. mostrarCargado then puts the
 * bound dataset in edit mode and shows the loaded text. ConfirmarCambios writes the bound field
 * and either confirms or frees the loaded row. m_pendiente is set by typing and cleared when the
 * field is shown or confirmed, and it decides whether leaving the edit confirms.
 */
#include "ui/TbvDBEditLookup.h"

#include "data/ErrorBaseDatos.h"
#include "data/Mensajes.h"
#include "data/OperacionAbortada.h"
#include "data/ServicioMensajes.h"
#include "data/TbvIBQuery.h"
#include "resolucion/pantallas/TbvScan.h"
#include "ui/EnlaceCampo.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

namespace rma {

// The reference members are bound to m_busqueda's fields in this list, which works because
// m_busqueda is declared first in the class and is therefore built before them.
TCustomBvDBEditLookup::TCustomBvDBEditLookup(QWidget *parent)
    : QLineEdit(parent), m_busqueda(new BusquedaLookup(this)), DataBase(m_busqueda->DataBase),
      SQL(m_busqueda->SQL), ParametrosSQL(m_busqueda->ParametrosSQL),
      OpcionesBusqueda(m_busqueda->OpcionesBusqueda),
      ValorGrupoEmpresas(m_busqueda->ValorGrupoEmpresas),
      Caracteres_Ignorar_Busqueda_F2(m_busqueda->Caracteres_Ignorar_Busqueda_F2),
      Datos_Auxiliares(m_busqueda->Datos_Auxiliares), m_boton(new QToolButton(this))
{
    m_boton->setObjectName(QStringLiteral("BotonLookup"));
    m_boton->setCursor(Qt::ArrowCursor);
    m_boton->setFocusPolicy(Qt::NoFocus);
    m_boton->setText(QStringLiteral("…"));
    m_boton->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    m_boton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_boton->setToolTip(QStringLiteral("Buscar (F2)"));
    m_boton->setAccessibleName(QStringLiteral("Buscar"));
    m_boton->setAutoRaise(false);
    // colocarBoton sizes the button and reserves a text margin on its side, so the text never runs
    // under it.
    colocarBoton();
    // The click does nothing while no search is configured or while the edit is read-only.
    // Otherwise it takes the focus, opens the search by code (mode 0), and then raises
    // OnButtonClick and botonPulsado whatever AbrirScan returned.
    connect(m_boton, &QToolButton::clicked, this, [this] {
        if (!activa() || isReadOnly()) return;
        setFocus();
        AbrirScan(0);
        if (OnButtonClick) OnButtonClick(this);
        Q_EMIT botonPulsado();
    });
    // Only user edits mark the text as pending: setText from code does not emit textEdited, so
    // showing a field or a loaded row leaves the mark clear.
    connect(this, &QLineEdit::textEdited, this, [this] { m_pendiente = true; });
    connect(this, &QObject::objectNameChanged, this,
            [this](const QString &nombre) { m_busqueda->setNombre(nombre); });
    // The search object calls this when it confirms a row; the edit passes it on to the callback
    // first and then to the signal.
    m_busqueda->OnConfirmarCambios = [this] {
        if (OnConfirmarCambios) OnConfirmarCambios(this);
        Q_EMIT confirmarCambios();
    };
}

TCustomBvDBEditLookup::~TCustomBvDBEditLookup() = default;

void TCustomBvDBEditLookup::setDataField(ConjuntoDatos *DataSource, const QString &DataField)
{
    // Any previous link is destroyed first. With a null dataset or an empty field name the edit
    // stays unbound.
    delete m_enlace;
    if (!DataSource || DataField.isEmpty()) return;
    EnlaceCampo::Adaptador a;
    // Shows the field's display text, or an empty text for a null value, and clears the pending
    // mark because the text now matches the field; leer hands the raw text back when the link
    // writes.
    a.mostrar = [this](const Campo *campo, const QVariant &valor) {
        setText(valor.isNull() || !campo ? QString() : campo->textoVisualizacion());
        m_pendiente = false;
    };
    a.leer = [this] { return QVariant(text()); };
    m_enlace = new EnlaceCampo(this, DataSource, DataField, a, this);
    m_enlace->mostrar();
}

void TCustomBvDBEditLookup::setWidthButton(int ancho)
{
    // Negative widths become 0, and colocarBoton still widens any width to at least 16.
    m_anchoBoton = qMax(0, ancho);
    colocarBoton();
}

void TCustomBvDBEditLookup::setImageButton(const QIcon &icono)
{
    m_boton->setIcon(icono);
}

void TCustomBvDBEditLookup::setFlatButton(bool plano)
{
    m_boton->setAutoRaise(plano);
}

void TCustomBvDBEditLookup::setTransparentButton(bool transparente)
{
    m_boton->setStyleSheet(transparente ? QStringLiteral("background: transparent; border: none;")
                                        : QString());
}

void TCustomBvDBEditLookup::setVisibleButton(bool visible)
{
    m_boton->setVisible(visible);
    colocarBoton();
}

void TCustomBvDBEditLookup::setFontButton(const QFont &letra)
{
    m_boton->setFont(letra);
}

void TCustomBvDBEditLookup::setSide(TLado lado)
{
    m_lado = lado;
    colocarBoton();
}

void TCustomBvDBEditLookup::colocarBoton()
{
    if (!TextButton.isEmpty()) {
        m_boton->setText(TextButton);
        m_boton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    // A hidden button takes no room. Example: visible, width 16, on a 100-pixel edit placed right:
    // ancho is 20, the button sits at x 80 and is 18 pixels wide, and the text keeps a 20-pixel
    // right margin.
    const int ancho = m_boton->isVisibleTo(this) ? qMax(m_anchoBoton, 16) + 4 : 0;
    const int alto = qMax(0, height() - 4);
    if (m_lado == TLado::Derecha) {
        m_boton->setGeometry(width() - ancho, 2, ancho - 2, alto);
        setTextMargins(0, 0, ancho, 0);
    } else {
        m_boton->setGeometry(2, 2, ancho - 2, alto);
        setTextMargins(ancho, 0, 0, 0);
    }
}

void TCustomBvDBEditLookup::resizeEvent(QResizeEvent *evento)
{
    QLineEdit::resizeEvent(evento);
    colocarBoton();
}

void TCustomBvDBEditLookup::configurar(const DefinicionBusqueda &d, const AmbitoBusqueda &ambito)
{
    // The definition goes to the search object, while the window-only settings (field formats,
    // caption, large window) stay on the edit, where AbrirScan reads them.
    aplicarDefinicion(*m_busqueda, d, ambito);
    FormatoCampos = d.FormatoCampos;
    OrigenFormatoCampos = d.OrigenFormatoCampos;
    Caption_Ventana = d.Caption_Ventana;
    Ventana_Scan_Grande = d.Ventana_Scan_Grande;
}

bool TCustomBvDBEditLookup::CargarDataSetResultadoSinVentana(const QString &TextoBusqueda,
                                                             bool Ejecutar_ConfirmarCambios,
                                                             bool Ultimo, bool Primero)
{
    const bool hallado = m_busqueda->CargarDataSetResultadoSinVentana(
        TextoBusqueda, Ejecutar_ConfirmarCambios, Ultimo, Primero);
    // When confirmation was asked for, the search object does it itself; otherwise the row is only
    // shown, not confirmed.
    if (hallado && !Ejecutar_ConfirmarCambios) mostrarCargado();
    return hallado;
}

void TCustomBvDBEditLookup::mostrarCargado()
{
    // With nothing loaded nothing changes. An open dataset that is not yet editing is put in edit
    // mode, but only for a writable bound field, before the text is set.
    if (!m_busqueda->cargado()) return;
    ConjuntoDatos *ds = m_enlace ? m_enlace->conjunto() : nullptr;
    Campo *c = m_enlace ? m_enlace->campo() : nullptr;
    if (ds && ds->activo() && !ds->enEdicion() && c && !c->soloLectura()) ds->editar();
    setText(m_busqueda->textoCargado());
}

void TCustomBvDBEditLookup::ConfirmarCambios()
{
    try {
        // Typed text with no row picked is searched on the spot; on a miss nothing is loaded, and
        // the row is released below.
        if (!m_busqueda->cargado()) {
            if (m_busqueda->CargarDataSetResultadoSinVentana(text(), false)) mostrarCargado();
        }
        bool escribible = true;
        if (m_enlace) {
            ConjuntoDatos *ds = m_enlace->conjunto();
            Campo *c = m_enlace->campo();
            // Without a link the text counts as writable. With a link, a missing or read-only
            // field, or a read-only edit, blocks both the write and the confirmation.
            escribible = c && !c->soloLectura() && !isReadOnly();
            if (ds && ds->enEdicion() && escribible) m_enlace->escribir();
        }
        m_pendiente = false;
        // A loaded row is confirmed only when it could be written; in every other case it is
        // released.
        if (m_busqueda->cargado() && escribible)
            m_busqueda->confirmarCargado();
        else
            m_busqueda->liberar();
    } catch (const OperacionAbortada &) {
        // An aborted operation just drops the loaded row. Any other exception also drops it and
        // shows the error.
        m_busqueda->liberar();
    } catch (const std::exception &e) {
        m_busqueda->liberar();
        ServicioMensajes::instancia()->avisar(QStringLiteral("Error en ConfirmarCambios\r\n") +
                                              textoDeError(e));
    }
}

bool TCustomBvDBEditLookup::AbrirScan(int modo)
{
    if (!activa() || isReadOnly()) return false;
    TbvScan ventana(window());
    ParametrosScan p;
    p.Compras = OpcionesBusqueda.testFlag(TOpciones::Es_Compras);
    p.Articulos = OpcionesBusqueda.testFlag(TOpciones::Es_Tabla_Articulos);
    p.Clientes = OpcionesBusqueda.testFlag(TOpciones::Es_Tabla_Clientes);
    // The characters to ignore apply only to the search by code; F4 and F5 search with none.
    p.Caract_Ignorar_Codigo = modo == 0 ? Caracteres_Ignorar_Busqueda_F2 : 0;
    p.NombAlmacen = Datos_Auxiliares.NombreAlmacen;
    p.CodAlmacen = Datos_Auxiliares.CodigoAlmacen;
    p.NombTarifaCli = Datos_Auxiliares.NombreTarifaCliente;
    p.CodTarifaCli = Datos_Auxiliares.CodigoTarifaCliente;
    p.NombTarifa = Datos_Auxiliares.NombreTarifaVentas;
    p.CodTarifa = Datos_Auxiliares.CodigoTarifaVentas;
    p.UsarDatosAuxiliares = OpcionesBusqueda.testFlag(TOpciones::Usar_Datos_Auxiliares);
    p.ContarRegistros = Contar_Registros_Seleccion;
    p.ControlEnRejilla = Control_En_Rejilla;
    p.Funcionamiento_Grande = Funcionamiento_Grande;
    p.VerGrande = Ventana_Scan_Grande;
    p.Parametros = ParametrosSQL;
    p.DataBase = DataBase;
    p.CaptionVentana = Caption_Ventana;
    p.TextoScan = text();
    p.OrigenFormatoCampos = OrigenFormatoCampos;
    p.FormatoCampos = FormatoCampos;
    p.TextoSQL = SQL;
    p.TipoOrdenacion = modo;
    p.GrupoEmpresas = ValorGrupoEmpresas;
    p.UsarGrupoEmpresas = OpcionesBusqueda.testFlag(TOpciones::Filtrar_por_Grupo_de_Empresas);
    p.UsarEmpresa = OpcionesBusqueda.testFlag(TOpciones::Filtrar_por_Empresa);
    p.Repetidos = OpcionesBusqueda.testFlag(TOpciones::Incluir_Valores_Repetidos);
    ventana.Inicializar(p);
    ventana.OnBotonF6Click = [this](const QString &, const QString &codigo) {
        if (OnBotonF6Click) OnBotonF6Click(this, codigo);
    };
    // mostrarVentana, when set, replaces exec. A result counts only when the window was accepted
    // and its list is open and not empty.
    const int resultado = mostrarVentana ? mostrarVentana(ventana) : ventana.exec();
    if (resultado != QDialog::Accepted || !ventana.lista()->activo() || ventana.lista()->vacio())
        return false;
    try {
        // A failure while copying the chosen row frees it, reports the error and returns false.
        m_busqueda->adoptarFila(*ventana.lista());
    } catch (const std::exception &e) {
        m_busqueda->liberar();
        ServicioMensajes::instancia()->avisar(QStringLiteral("Error en ConfirmarCambios\r\n") +
                                              textoDeError(e));
        return false;
    }
    // The chosen row is shown and confirmed at once, so picking in the window needs no Enter.
    mostrarCargado();
    ConfirmarCambios();
    return true;
}

void TCustomBvDBEditLookup::autocompletar()
{
    // Only the text before the caret counts as typed. Example: "ABxy" with the caret at 2 searches
    // "AB"; a match "ABCD" makes the text "ABCD" with "CD" selected, so the next key replaces the
    // suggestion.
    const QString tecleado = text().left(cursorPosition());
    m_caretAutoScan = tecleado.size();
    if (tecleado.isEmpty()) return;
    const auto hallado = m_busqueda->autocompletar(tecleado);
    // A match that does not start with the typed text, ignoring case, is discarded.
    if (!hallado || !hallado->startsWith(tecleado, Qt::CaseInsensitive)) return;
    const QString resto = hallado->mid(tecleado.size());
    setText(tecleado + resto);
    setSelection(text().size(), -resto.size());
}

void TCustomBvDBEditLookup::keyPressEvent(QKeyEvent *evento)
{
    // Without a configured search the edit acts as a plain line edit.
    if (!activa()) {
        QLineEdit::keyPressEvent(evento);
        return;
    }
    switch (evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter confirms here only with AutoScan on and a non-empty text. Moving the focus still
        // confirms pending text through focusOutEvent when AutoScan is off.
        if (AutoScan && !text().isEmpty()) ConfirmarCambios();
        focusNextChild();
        return;
    case Qt::Key_Escape:
        // Ignoring Escape leaves it unhandled, so it reaches the parent widget.
        evento->ignore();
        return;
    case Qt::Key_Up:
        focusPreviousChild();
        return;
    case Qt::Key_Down:
        focusNextChild();
        return;
    case Qt::Key_F2:
        AbrirScan(0);
        return;
    case Qt::Key_F4:
        AbrirScan(1);
        return;
    case Qt::Key_F5:
        AbrirScan(2);
        return;
    default:
        break;
    }
    QLineEdit::keyPressEvent(evento);
    // Other function keys stop after the base class and never autocomplete.
    if (evento->key() >= Qt::Key_F1 && evento->key() <= Qt::Key_F12) return;
    // Deleting does not autocomplete, which would otherwise put the deleted suggestion straight
    // back.
    if (evento->key() == Qt::Key_Backspace || evento->key() == Qt::Key_Delete) {
        m_caretAutoScan = cursorPosition();
        return;
    }
    // Only a printable character starts autocompletion.
    if (AutoScan && !evento->text().isEmpty() && evento->text().at(0).isPrint()) autocompletar();
}

void TCustomBvDBEditLookup::focusInEvent(QFocusEvent *evento)
{
    QLineEdit::focusInEvent(evento);
    m_marca.alEntrar(Etiqueta, Etiqueta1, Etiqueta2, this);
}

void TCustomBvDBEditLookup::focusOutEvent(QFocusEvent *evento)
{
    QLineEdit::focusOutEvent(evento);
    m_marca.alSalir();
    // Leaving the edit with a text typed since the last confirmation confirms it; a window of
    // this edit taking the focus is not leaving it.
    if (evento->reason() == Qt::PopupFocusReason || evento->reason() == Qt::ActiveWindowFocusReason)
        return;
    // Confirms only when a search is configured and a non-empty text was typed since the last
    // confirmation or display.
    if (activa() && m_pendiente && !text().isEmpty()) ConfirmarCambios();
}

} // namespace rma
