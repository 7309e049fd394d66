/*
 * Builds each tab page of the preferences screen out of the bound-control builders, so every
 * control is both shown from and written into one `Preferencias` member. A page is a named widget
 * with its group boxes and layouts. Its controls append show closures to `m_mostrar` in creation
 * order. Closures that depend on another control's state are pushed after that control's own
 * closure. `TeclasBusqueda` turns the search keys in the customer field into calls of
 * `buscarCliente`. `kModosEnvio` supplies the three send modes shared by the mail and SMS pages.
 */
#include "app/pantallas/TFormComunes.h"

#include "app/ModulosDatos.h"
#include "contexto/Preferencias.h"
#include "contexto/TextosAvisos.h"
#include "resolucion/pantallas/TScanForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// The tabs of "Características Comunes" and what each control of them holds.

namespace rma {
namespace {

using P = Preferencias;

// Index order gives the stored value: 0 "Desactivado", 1 "Automático", 2 "Preguntar".
const QStringList kModosEnvio = {QStringLiteral("Desactivado"), QStringLiteral("Automático"),
                                 QStringLiteral("Preguntar")};

// F2, F4 and F5 in the customer field open the search, by code, by name or by a part of it.
class TeclasBusqueda : public QObject
{
public:
    // Filters the key presses of the widget it is installed on, and calls `m_accion` with the
    // search mode.
    TeclasBusqueda(QObject *padre, std::function<void(int modo)> accion)
        : QObject(padre), m_accion(std::move(accion))
    {
    }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() == QEvent::KeyPress) {
            // `modoScanGenerico` yields a mode only for the search keys. Those keys are consumed,
            // so the line edit never receives them; every other event goes on as usual.
            if (const auto modo = modoScanGenerico(static_cast<QKeyEvent *>(evento)->key())) {
                m_accion(*modo);
                return true;
            }
        }
        return QObject::eventFilter(objeto, evento);
    }

private:
    std::function<void(int)> m_accion;
};

// An empty named page parented to its tab widget; the tab widget takes it over again in `addTab`.
QWidget *pagina(QWidget *padre, const QString &nombre)
{
    auto *w = new QWidget(padre);
    w->setObjectName(nombre);
    return w;
}

} // namespace

QWidget *TFormComunes::paginaSMSCuenta()
{
    // The SMS account and its three notices.
    auto *sms = pagina(m_pestanas, QStringLiteral("PaginaSMS"));
    auto *cuenta = new QGroupBox(QStringLiteral(" Cuenta Esendex "), sms);
    auto *formCuenta = new QFormLayout(cuenta);
    // The user name and account number are plain bound text fields; the password goes through
    // `fijarPaswwordESENDEX` instead of `campoTexto`.
    auto *usuario = campoTexto(cuenta, &P::UsuarioESENDEX, QStringLiteral("EditUsuarioESENDEX"));
    usuario->setMaximumWidth(320);
    formCuenta->addRow(QStringLiteral("Usuario:"), usuario);
    m_clave = new QLineEdit(cuenta);
    m_clave->setObjectName(QStringLiteral("EditPaswwordESENDEX"));
    m_clave->setEchoMode(QLineEdit::Password);
    m_clave->setMaximumWidth(320);
    connect(m_clave, &QLineEdit::textEdited, this, [this](const QString &t) {
        m_pref.fijarPaswwordESENDEX(t);
        // Typing a new password removes the "cannot be read" hint.
        m_clave->setPlaceholderText({});
        escrito();
    });
    m_mostrar.push_back([this] {
        m_clave->setText(m_pref.PaswwordESENDEX);
        // When `PaswwordESENDEXIlegible` is not empty, the placeholder asks for the password to be
        // typed again.
        m_clave->setPlaceholderText(m_pref.PaswwordESENDEXIlegible.isEmpty()
                                        ? QString()
                                        : QStringLiteral("No se puede leer: vuelva a escribirla"));
    });
    formCuenta->addRow(QStringLiteral("Contraseña:"), m_clave);
    auto *numeroCuenta = campoTexto(cuenta, &P::CuentaESENDEX, QStringLiteral("EditCuentaESENDEX"));
    numeroCuenta->setMaximumWidth(320);
    formCuenta->addRow(QStringLiteral("Cuenta:"), numeroCuenta);
    // `arg` replaces both `%1` markers, so the link shows its own address.
    auto *web = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(direccionEsendex()), cuenta);
    web->setObjectName(QStringLiteral("LabelWebEsendex"));
    web->setOpenExternalLinks(true);
    web->setTextInteractionFlags(Qt::TextBrowserInteraction);
    formCuenta->addRow(QString(), web);
    // Created before the three `paginaSMS` calls, which parent their pages to it.
    m_pestanasSMS = new QTabWidget(sms);
    m_pestanasSMS->setObjectName(QStringLiteral("PaginasSMS"));
    m_pestanasSMS->addTab(paginaSMS(TipoTextoAviso::SMSAsignacion,
                                    QStringLiteral("Mostrar texto de Asignación antes de enviar"),
                                    &P::SMSAsignacion, &P::TextoSMSAsignacionSN),
                          QStringLiteral("Asignación"));
    m_pestanasSMS->addTab(paginaSMS(TipoTextoAviso::SMSRecepcion,
                                    QStringLiteral("Mostrar texto de Recepción antes de enviar"),
                                    &P::SMSRecepcion, &P::TextoSMSRecepcionSN),
                          QStringLiteral("Recepción"));
    m_pestanasSMS->addTab(
        paginaSMS(TipoTextoAviso::SMSSolucion,
                  QStringLiteral("Mostrar texto de Envío al Cliente antes de enviar"),
                  &P::SMSSolucion, &P::TextoSMSSolucionSN),
        QStringLiteral("Envío al Cliente"));
    auto *capaSms = new QVBoxLayout(sms);
    capaSms->addWidget(cuenta);
    capaSms->addWidget(m_pestanasSMS, 1);
    return sms;
}
// ---------------------------------------------------------------------------- pages

QWidget *TFormComunes::paginaGenerales()
{
    auto *w = pagina(m_pestanasClientes, QStringLiteral("PaginaGenerales"));
    auto *defectos = new QGroupBox(QStringLiteral(" Valores por Defecto "), w);
    auto *f = new QFormLayout(defectos);
    // The default warehouse also stores its code in `CodigoAlmacenDefecto`; no name member is kept
    // for it.
    f->addRow(QStringLiteral("Almacén"),
              lookup(defectos, Consulta::Almacenes, &P::AlmacenC, QStringLiteral("LookupAlmacenC"),
                     nullptr, &P::CodigoAlmacenDefecto));
    f->addRow(QStringLiteral("Serie por Defecto"),
              lookup(defectos, Consulta::Series, &P::SerieC, QStringLiteral("LookupSerieC")));
    f->addRow(QStringLiteral("Serie Albaranes de Abono po Defecto"),
              lookup(defectos, Consulta::Series, &P::IdSerieDocumentoAbono,
                     QStringLiteral("LookupSerieAbono")));
    f->addRow(QStringLiteral("Serie RMA Web"),
              lookup(defectos, Consulta::Series, &P::IdSerieWeb, QStringLiteral("LookupSerieWeb")));

    auto *plazos = new QGroupBox(QStringLiteral(" Plazos "), w);
    auto *g = new QGridLayout(plazos);
    // Each row holds a label buddied to the day field in column 0, the field in column 1 and its
    // check in column 2. Column 2 takes the spare width. Both day fields go into `m_dias`, so
    // `aceptar()` checks them.
    const auto filaDias = [&](int fila, const QString &texto, int P::*dias, const QString &nombre,
                              const QString &textoCheck, int P::*comprobar,
                              const QString &nombreCheck) {
        auto *e = campoDias(plazos, dias, texto, nombre);
        auto *l = new QLabel(texto, plazos);
        l->setBuddy(e);
        g->addWidget(l, fila, 0);
        g->addWidget(e, fila, 1);
        g->addWidget(casilla(plazos, textoCheck, comprobar, nombreCheck), fila, 2);
    };
    filaDias(0, QStringLiteral("Días Validez RMA (Sin Recepcionar)"), &P::DiasValidezC,
             QStringLiteral("EditDiasValidezC"), QStringLiteral(" Comprobar Días Validez RMA"),
             &P::ComprobarDiasValidez, QStringLiteral("CheckComprobarDiasValidez"));
    filaDias(1, QStringLiteral("Días de Solución RMA (Reparación en Fecha)"), &P::DiasSolucionC,
             QStringLiteral("EditDiasSolucionC"), QStringLiteral(" Comprobar Días de Solución RMA"),
             &P::ComprobarDiasSolucion, QStringLiteral("CheckComprobarDiasSolucion"));
    g->setColumnStretch(2, 1);

    auto *otros = new QGroupBox(QStringLiteral(" Otros "), w);
    auto *fo = new QFormLayout(otros);
    m_cliente = new QLineEdit(otros);
    m_cliente->setObjectName(QStringLiteral("EditEmpresaCliente"));
    m_cliente->setMaximumWidth(160);
    m_cliente->setToolTip(QStringLiteral("Código del cliente; F2, F4 o F5 para buscarlo"));
    // The filter is a child of `m_cliente` and is deleted with it. A search key opens the scan
    // directly instead of being typed.
    m_cliente->installEventFilter(
        new TeclasBusqueda(m_cliente, [this](int modo) { buscarCliente(modo); }));
    // A typed code is resolved when focus leaves the field or Return is pressed.
    connect(m_cliente, &QLineEdit::editingFinished, this, &TFormComunes::cambiarCliente);
    auto *lupa = new QToolButton(otros);
    lupa->setObjectName(QStringLiteral("BotonBuscarCliente"));
    lupa->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    lupa->setToolTip(QStringLiteral("Buscar cliente (F2)"));
    lupa->setAccessibleName(QStringLiteral("Buscar cliente"));
    // With no focus policy, clicking the button leaves focus in the customer field. Mode 2 is the
    // mode the F2 key gives.
    lupa->setFocusPolicy(Qt::NoFocus);
    connect(lupa, &QToolButton::clicked, this, [this] { buscarCliente(2); });
    m_nombreCliente = new QLabel(otros);
    m_nombreCliente->setObjectName(QStringLiteral("LabelNombreCliente"));
    auto *filaCliente = new QHBoxLayout;
    filaCliente->addWidget(m_cliente);
    filaCliente->addWidget(lupa);
    filaCliente->addWidget(m_nombreCliente, 1);
    auto *etiquetaCliente =
        new QLabel(QStringLiteral("Cliente para Generación RMA (Envío a Reparación)"), otros);
    etiquetaCliente->setBuddy(m_cliente);
    fo->addRow(etiquetaCliente, filaCliente);
    // Shows the stored customer's code and name each time the values are shown.
    m_mostrar.push_back([this] { mostrarCliente(); });

    fo->addRow(QStringLiteral("Almacén Cambio Directo de Artículo"),
               lookup(otros, Consulta::Almacenes, &P::AlmacenCambioDirecto,
                      QStringLiteral("LookupAlmacenCambioDirecto")));
    // This check has two `toggled` handlers. `casilla`'s handler, connected first, stores the
    // flag; the one below then enables the combo and resets the warehouse.
    m_averiado =
        casilla(otros, QStringLiteral("  Almacén de Producto Averiado"),
                &P::AlmacenProductoTerminadoSN, QStringLiteral("CheckAlmacenProductoAveriado"));
    m_almacenAveriado =
        lookup(otros, Consulta::Almacenes, &P::Almacen_ProductoAveriado,
               QStringLiteral("LookupAlmacenProductoAveriado"), &P::NombreAlmacen_ProductoAveriado,
               &P::CodigoAlmacen_ProductoAveriado);
    m_almacenAveriado->setAccessibleName(QStringLiteral("Almacén de Producto Averiado"));
    connect(m_averiado, &QCheckBox::toggled, this, [this](bool marcada) {
        // Enabling runs even while values are shown; only the reset is for user toggles.
        m_almacenAveriado->setEnabled(marcada);
        if (m_mostrando) return;
        // A newly ticked flag starts without a warehouse: one has to be chosen.
        m_almacenAveriado->setCurrentIndex(0);
        m_pref.Almacen_ProductoAveriado = 0;
        m_pref.CodigoAlmacen_ProductoAveriado.clear();
        m_pref.NombreAlmacen_ProductoAveriado.clear();
        escrito();
    });
    // `setChecked` emits `toggled` only when the state changes, so this closure, pushed after the
    // check's own, brings the combo's enabled state in line on every show.
    m_mostrar.push_back([this] { m_almacenAveriado->setEnabled(m_averiado->isChecked()); });
    fo->addRow(m_averiado, m_almacenAveriado);

    auto *capa = new QVBoxLayout(w);
    capa->addWidget(defectos);
    capa->addWidget(plazos);
    capa->addWidget(otros);
    capa->addStretch();
    return w;
}

QWidget *TFormComunes::paginaAcciones()
{
    auto *w = pagina(m_pestanasClientes, QStringLiteral("PaginaAcciones"));
    auto *capa = new QVBoxLayout(w);
    // The texts are UTF-8 because of their accented letters; the object names are plain ASCII.
    const struct
    {
        const char *texto;
        int P::*miembro;
        const char *nombre;
    } casillas[] = {
        {"Un solo Artículo por RMA     ", &P::UnSoloArticuloCliente, "CheckUnSoloArticuloCliente"},
        {"Introducir Obligatoriamente dos medios de contacto en Clientes Auxiliares",
         &P::DosMediosContacto_SN, "CheckDosMediosContacto"},
        {"Introducir obligatoriamente NIF, Telf. y e-mail en Clientes Auxiliares",
         &P::EmailClienteAux_SN, "CheckEmailClienteAux"},
        {"Solicitar Empresa de Destino al Generar Albarán de Abono", &P::EmpresaDestino_SN,
         "CheckEmpresaDestino"},
        {"Visualizar SOLO datos del usuario Activo", &P::VerSoloUsuarioActivo_SN,
         "CheckVerSoloUsuarioActivo"},
        {"Ver Mapa Visor al iniciar el Módulo RMA", &P::VerMapaVisorAlInicio_SN,
         "CheckVerMapaVisorAlInicio"},
        {"Control de Garantías según Fecha de Venta al Cliente Final",
         &P::ControlGarantiaSegunFechaSN, "CheckControlGarantiaSegunFecha"},
        {"No solicitar la Creación de RMA de Proveedor     ", &P::NoSolicitarRMAProveedor,
         "CheckNoSolicitarRMAProveedor"},
        {"No Crear Nuevo RMA de Cliente en un Cambio    ", &P::NoSolicitarRMACliente,
         "CheckNoSolicitarRMACliente"},
        {"Generar Movimiento de Almacén cuando Recepcionemos desde Alta Producto en RMA Clientes "
         "(Recepción Automática = True)",
         &P::RecepcionEnAlmacenArtCli, "CheckRecepcionEnAlmacenArtCli"},
    };
    // Every check here is a 0/1 flag shown ticked only for 1.
    for (const auto &c : casillas)
        capa->addWidget(
            casilla(w, QString::fromUtf8(c.texto), c.miembro, QString::fromLatin1(c.nombre)));
    capa->addStretch();
    return w;
}

QWidget *TFormComunes::panelFormularioDefecto(int numero)
{
    // 1 selects the `_1` members; any other number selects the `_2` members.
    const bool uno = numero == 1;
    const QString n = QString::number(numero);
    // Created without a parent; the layout in `paginaTransporte` adopts it.
    auto *caja = new QGroupBox(QStringLiteral(" Formulario ") + n + QLatin1Char(' '));
    caja->setObjectName(QStringLiteral("GrupoFormularioDefecto_") + n);
    auto *f = new QFormLayout(caja);
    f->addRow(QStringLiteral("Formulario"),
              lookup(caja, Consulta::Formularios,
                     uno ? &P::IdFormularioDefecto_1 : &P::IdFormularioDefecto_2,
                     QStringLiteral("LookupFormularioDefecto_") + n,
                     uno ? &P::FormularioDefecto_1 : &P::FormularioDefecto_2));
    auto *modo = new QWidget(caja);
    // Button 0 is printing and button 1 is pdf, so `Pdf_Defecto_n` is 1 for pdf.
    auto *grupo =
        opciones(modo, {QStringLiteral("  Impresión"), QStringLiteral("  pdf")},
                 uno ? &P::Pdf_Defecto_1 : &P::Pdf_Defecto_2, QStringLiteral("OpcionesPdf_") + n);
    f->addRow(QStringLiteral("Salida"), modo);
    auto *copias =
        campoNumero(caja, uno ? &P::NCopiasFormularioDefecto_1 : &P::NCopiasFormularioDefecto_2,
                    kMinimoCopiasFormulario, QStringLiteral("SpinCopias_") + n);
    auto *etiquetaCopias = new QLabel(QStringLiteral("Nº Copias"), caja);
    etiquetaCopias->setBuddy(copias);
    f->addRow(etiquetaCopias, copias);
    auto *carpeta = new QWidget(caja);
    auto *ruta =
        campoTexto(carpeta, uno ? &P::RutaFormularioDefecto_1 : &P::RutaFormularioDefecto_2,
                   QStringLiteral("EditRutaFormularioDefecto_") + n);
    auto *elegir = new QToolButton(carpeta);
    elegir->setObjectName(QStringLiteral("BotonCarpeta_") + n);
    elegir->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    elegir->setToolTip(QStringLiteral("Elegir la carpeta de los ficheros pdf"));
    elegir->setAccessibleName(QStringLiteral("Elegir carpeta"));
    connect(elegir, &QToolButton::clicked, this, [this, ruta, uno] {
        const QString d = QFileDialog::getExistingDirectory(
            this, QStringLiteral("Carpeta de los pdf"), ruta->text());
        // The dialog returns an empty string on cancel, and the path is kept.
        if (d.isEmpty()) return;
        ruta->setText(d);
        (uno ? m_pref.RutaFormularioDefecto_1 : m_pref.RutaFormularioDefecto_2) = d;
        escrito();
    });
    auto *capaCarpeta = new QHBoxLayout(carpeta);
    capaCarpeta->setContentsMargins(0, 0, 0, 0);
    capaCarpeta->addWidget(ruta, 1);
    capaCarpeta->addWidget(elegir);
    auto *etiquetaCarpeta = new QLabel(QStringLiteral("Carpeta"), caja);
    etiquetaCarpeta->setBuddy(ruta);
    f->addRow(etiquetaCarpeta, carpeta);

    // pdf shows the folder and hides the copies; printing the reverse.
    const auto ajustar = [grupo, copias, etiquetaCopias, carpeta, etiquetaCarpeta] {
        const bool pdf = grupo->checkedId() == 1;
        copias->setVisible(!pdf);
        etiquetaCopias->setVisible(!pdf);
        carpeta->setVisible(pdf);
        etiquetaCarpeta->setVisible(pdf);
    };
    // `ajustar` takes no arguments, so Qt drops the id and state passed by the signal. It is
    // pushed after `opciones`'s closure, so it sees the radio state already shown.
    connect(grupo, &QButtonGroup::idToggled, this, ajustar);
    m_mostrar.push_back(ajustar);
    return caja;
}

QWidget *TFormComunes::paginaTransporte()
{
    auto *w = pagina(m_pestanasClientes, QStringLiteral("PaginaTransporte"));
    auto *transporte = new QGroupBox(QStringLiteral(" Transporte "), w);
    auto *ft = new QFormLayout(transporte);
    ft->addRow(casilla(transporte, QStringLiteral("   Fecha Envío = Fecha Sistema"),
                       &P::FechaEnvioSN, QStringLiteral("CheckFechaEnvio")));
    ft->addRow(QStringLiteral("Agencia"), lookup(transporte, Consulta::Agencias, &P::IdAgencia,
                                                 QStringLiteral("LookupAgencia")));
    ft->addRow(QStringLiteral("Bultos"),
               campoNumero(transporte, &P::Bultos, 0, QStringLiteral("SpinBultos")));
    ft->addRow(QStringLiteral("Peso"),
               campoNumero(transporte, &P::Peso, 0, QStringLiteral("SpinPeso")));
    ft->addRow(casilla(transporte, QStringLiteral("   Portes Pagados"), &P::PortesPagadosSN,
                       QStringLiteral("CheckPortesPagados")));

    auto *recepcion =
        new QGroupBox(QStringLiteral(" Formulario Impresión para Recepción Múltiple"), w);
    auto *fr = new QFormLayout(recepcion);
    fr->addRow(QStringLiteral("Formulario"),
               lookup(recepcion, Consulta::Formularios, &P::IdFormularioRecepcionMultiple,
                      QStringLiteral("LookupFormularioRecepcionMultiple"),
                      &P::FormularioRecepcionMultiple));

    auto *defecto = new QGroupBox(QStringLiteral("Formularios por Defecto"), w);
    auto *fd = new QHBoxLayout(defecto);
    fd->addWidget(panelFormularioDefecto(1));
    fd->addWidget(panelFormularioDefecto(2));

    // The transport box is top left, the multiple-reception form top right, and the two default
    // forms span both columns below. The stretch in row 2 keeps them at the top.
    auto *capa = new QGridLayout(w);
    capa->addWidget(transporte, 0, 0);
    capa->addWidget(recepcion, 0, 1, Qt::AlignTop);
    capa->addWidget(defecto, 1, 0, 1, 2);
    capa->setRowStretch(2, 1);
    return w;
}

QWidget *TFormComunes::paginaSeries()
{
    auto *w = pagina(m_pestanasClientes, QStringLiteral("PaginaSeries"));
    auto *capa = new QVBoxLayout(w);
    capa->addWidget(casilla(w, QStringLiteral("Activar Control de Números de Serie"),
                            &P::ActivarControlNumerosDeSerie,
                            QStringLiteral("CheckActivarControlNumerosDeSerie")));
    // Only an explanation of the format that applies with the check ticked; nothing on this page
    // checks serial numbers.
    auto *explicacion = new QLabel(
        QStringLiteral(
            "Con el control activado, los números de serie nuevos se escriben en MAYÚSCULAS y "
            "deben seguir este formato:\n\n"
            "  • Un texto fijo: \"WC\", \"WA\" o \"WS\" (o sólo \"W\" o \"B\").\n"
            "  • El código del artículo (4 caracteres).\n"
            "  • La fecha de fabricación: día, mes y año con dos cifras cada uno (DDMMAA).\n"
            "  • El número de fabricación, hasta completar 17 caracteres (23 si termina en "
            "\"SDP103\" o \"SDP105\").\n\n"
            "Ejemplo: WCAB12150324"
            "00001 = WC + artículo AB12 + fabricado el 15/03/24 + número "
            "00001.\n\n"
            "La garantía se calcula desde la fecha de fabricación con los meses de garantía de "
            "venta del artículo."),
        w);
    explicacion->setObjectName(QStringLiteral("LabelFormatoSerie"));
    explicacion->setWordWrap(true);
    explicacion->setFrameShape(QFrame::StyledPanel);
    explicacion->setMargin(8);
    capa->addWidget(explicacion);
    capa->addStretch();
    return w;
}

QWidget *TFormComunes::paginaProveedores()
{
    auto *w = pagina(m_pestanas, QStringLiteral("PaginaProveedores"));
    auto *caja = new QGroupBox(QStringLiteral(" RMA de Proveedores "), w);
    auto *f = new QFormLayout(caja);
    f->addRow(QStringLiteral("Almacén"),
              lookup(caja, Consulta::Almacenes, &P::AlmacenP, QStringLiteral("LookupAlmacenP")));
    f->addRow(QStringLiteral("Serie por Defecto"),
              lookup(caja, Consulta::Series, &P::SerieP, QStringLiteral("LookupSerieP")));
    // The label passed to `campoDias` names the field in `aceptar()`'s message.
    f->addRow(QStringLiteral("Días Validez RMA"),
              campoDias(caja, &P::DiasValidezP, QStringLiteral("Días Validez RMA"),
                        QStringLiteral("EditDiasValidezP")));
    f->addRow(QStringLiteral("Días de Solución RMA (Reparación en Fecha)"),
              campoDias(caja, &P::DiasSolucionP,
                        QStringLiteral("Días de Solución RMA (Reparación en Fecha)"),
                        QStringLiteral("EditDiasSolucionP")));
    f->addRow(casilla(caja, QStringLiteral("Un solo Artículo por RMA     "),
                      &P::UnSoloArticuloProveedor, QStringLiteral("CheckUnSoloArticuloProveedor")));
    auto *capa = new QVBoxLayout(w);
    capa->addWidget(caja);
    capa->addStretch();
    return w;
}

QWidget *TFormComunes::paginaCorreo(TipoTextoAviso tipo, const QString &mostrarTexto,
                                    int Preferencias::*envio, int Preferencias::*mostrar,
                                    const QString &tituloTexto)
{
    // The notice type's number makes the object names unique across the three mail pages.
    const QString sufijo = QString::number(static_cast<int>(tipo));
    auto *w = pagina(m_pestanasCorreo, QStringLiteral("PaginaCorreo_") + sufijo);
    auto *capa = new QVBoxLayout(w);
    auto *caja = new QGroupBox(QStringLiteral("  Envío correo "), w);
    opciones(caja, kModosEnvio, envio, QStringLiteral("OpcionesCorreo_") + sufijo);
    capa->addWidget(caja);
    capa->addWidget(
        casilla(w, mostrarTexto, mostrar, QStringLiteral("CheckMostrarCorreo_") + sufijo));
    // Only the assignment page has the technician check, and only the reception page has the
    // single-mail check.
    if (tipo == TipoTextoAviso::Asignacion)
        capa->addWidget(
            casilla(w,
                    QStringLiteral(
                        " Enviar correo electrónico al Técnico al Asignarles un RMA de Clientes"),
                    &P::EnviarCorreoAlTecnicoSN, QStringLiteral("CheckEnviarCorreoAlTecnico")));
    if (tipo == TipoTextoAviso::Recepcion)
        capa->addWidget(casilla(w, QStringLiteral(" Enviar un solo correo por Recepción RMA "),
                                &P::EnviarUnSoloCorreoEnRecepcionSN,
                                QStringLiteral("CheckEnviarUnSoloCorreo")));
    // This memo is saved only by `aceptar()`, unlike the other controls, which are written at
    // once.
    auto *texto = memo(w, tipo, QStringLiteral("MemoCorreo_") + sufijo);
    auto *etiqueta = new QLabel(tituloTexto, w);
    etiqueta->setBuddy(texto);
    capa->addWidget(etiqueta);
    capa->addWidget(texto, 1);
    return w;
}

QWidget *TFormComunes::paginaSMS(TipoTextoAviso tipo, const QString &mostrarTexto,
                                 int Preferencias::*envio, int Preferencias::*mostrar)
{
    // Same layout as the mail pages, with the SMS notice types and members.
    const QString sufijo = QString::number(static_cast<int>(tipo));
    auto *w = pagina(m_pestanasSMS, QStringLiteral("PaginaSMS_") + sufijo);
    auto *capa = new QVBoxLayout(w);
    auto *caja = new QGroupBox(QStringLiteral("  Envío correo "), w);
    opciones(caja, kModosEnvio, envio, QStringLiteral("OpcionesSMS_") + sufijo);
    capa->addWidget(caja);
    capa->addWidget(casilla(w, mostrarTexto, mostrar, QStringLiteral("CheckMostrarSMS_") + sufijo));
    auto *texto = memo(w, tipo, QStringLiteral("MemoSMS_") + sufijo);
    auto *etiqueta = new QLabel(QStringLiteral("Texto del SMS"), w);
    etiqueta->setBuddy(texto);
    // The note is only a label; it is not bound to any preference.
    auto *nota = new QLabel(
        QStringLiteral("Al texto indicado se le añadirá el número de RMA correspondiente"), w);
    nota->setObjectName(QStringLiteral("LabelNotaSMS_") + sufijo);
    QFont cursiva = nota->font();
    cursiva.setItalic(true);
    nota->setFont(cursiva);
    capa->addWidget(etiqueta);
    capa->addWidget(texto, 1);
    capa->addWidget(nota);
    return w;
}

QWidget *TFormComunes::paginaComunes()
{
    auto *w = pagina(m_pestanas, QStringLiteral("PaginaComunes"));
    auto *capa = new QVBoxLayout(w);
    capa->addWidget(casilla(w, QStringLiteral("    Mantenimiento en Modo Lista"), &P::ModoLista,
                            QStringLiteral("CheckModoLista")));
    auto *series = new QGroupBox(QStringLiteral(" Números de Serie "), w);
    opciones(series,
             {QStringLiteral("Vendidos"), QStringLiteral("Disponibles"), QStringLiteral("Todos")},
             &P::NumDisponibles, QStringLiteral("OpcionesNumerosSerie"));
    capa->addWidget(series);
    capa->addStretch();
    return w;
}

} // namespace rma
