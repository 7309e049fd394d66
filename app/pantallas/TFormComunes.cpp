/*
 * Builds the preferences screen and keeps it bound to the shared `Preferencias` object. The
 * constructor builds the nested tab pages. Each control builder links a widget to one preference
 * member through a pointer to member, in two directions. User edits are written into `m_pref` at
 * once and pushed to the context by `escrito()`. A closure stored in `m_mostrar` shows the
 * member's current value. On first show, `cargar()` fills the look-up combos from the database,
 * reads the preferences and runs every closure with `m_mostrando` set, so the handlers ignore
 * those changes. `aceptar()` checks the day fields, then writes the file and the notice texts;
 * `cerrar()` emits `cerrada` and closes the form.
 */
#include "app/pantallas/TFormComunes.h"

#include "app/LecturaPreferencias.h"
#include "app/ModulosDatos.h"
#include "app/pantallas/TFormPrincipal.h"
#include "contexto/Preferencias.h"
#include "contexto/TextosAvisos.h"
#include "data/CursorEspera.h"
#include "data/Mensajes.h"
#include "data/Sentencia.h"
#include "data/pantallas/DialogosComunes.h"
#include "resolucion/pantallas/TScanForm.h"
#include "ui/ContenedorVentanas.h"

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
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace rma {

namespace {

using P = Preferencias;

} // namespace

// The page builders take `m_pestanasClientes` and `m_pestanasCorreo` as parents, so each nested
// tab widget is created before its pages. Each builder appends its show closures to `m_mostrar` in
// build order, and `mostrarValores()` replays them in that same order.
TFormComunes::TFormComunes(ModulosDatos &modulos, Preferencias &preferencias, QWidget *parent)
    : QWidget(parent), m_modulos(modulos), m_pref(preferencias)
{
    setObjectName(QStringLiteral("TFormComunes"));
    setWindowTitle(titulo());
    // Hosted in the main window's container, over its background picture.
    setAutoFillBackground(true);

    auto *cabeceraTexto = new QLabel(cabecera(), this);
    cabeceraTexto->setObjectName(QStringLiteral("LabelTitulo"));
    QFont grande = cabeceraTexto->font();
    // Scales the inherited size, e.g. 10 pt becomes 13 pt, bold.
    grande.setPointSizeF(grande.pointSizeF() * 1.3);
    grande.setBold(true);
    cabeceraTexto->setFont(grande);
    cabeceraTexto->setStyleSheet(QStringLiteral(
        "QLabel#LabelTitulo { background: #24508c; color: white; padding: 6px 10px; }"));

    m_pestanas = new QTabWidget(this);
    m_pestanas->setObjectName(QStringLiteral("PaginasPreferencias"));

    // `paginaGenerales`, `paginaAcciones`, `paginaTransporte` and `paginaSeries` parent their
    // pages to this widget, so it must exist before they are called.
    m_pestanasClientes = new QTabWidget(m_pestanas);
    m_pestanasClientes->setObjectName(QStringLiteral("PaginasClientes"));
    m_pestanasClientes->addTab(paginaGenerales(), QStringLiteral("Generales"));
    m_pestanasClientes->addTab(paginaAcciones(), QStringLiteral("Acciones S/N"));
    m_pestanasClientes->addTab(paginaTransporte(), QStringLiteral("Transporte/Formularios"));
    m_pestanasClientes->addTab(paginaSeries(), QStringLiteral("Nº. Serie"));
    m_pestanas->addTab(m_pestanasClientes, QStringLiteral("RMA Clientes"));
    m_pestanas->addTab(paginaProveedores(), QStringLiteral("RMA Proveedores"));

    m_pestanasCorreo = new QTabWidget(m_pestanas);
    m_pestanasCorreo->setObjectName(QStringLiteral("PaginasCorreo"));
    // Each mail page gets its notice type, which keys its memo in `m_memos`. It also gets the
    // member that holds the send mode (an index into `kModosEnvio`) and the member of the "show
    // text" check.
    m_pestanasCorreo->addTab(
        paginaCorreo(TipoTextoAviso::Asignacion,
                     QStringLiteral("Mostrar texto de Asignación antes de enviar"),
                     &P::CorreoAsignacion, &P::TextoAsignacionSN,
                     QStringLiteral("Texto de Asignación para RMA de Clientes")),
        QStringLiteral("Asignación"));
    m_pestanasCorreo->addTab(
        paginaCorreo(TipoTextoAviso::Recepcion,
                     QStringLiteral("Mostrar texto de Recepción antes de enviar"),
                     &P::CorreoRecepcion, &P::TextoRecepcionSN,
                     QStringLiteral("Texto de Recepción para RMA de Clientes")),
        QStringLiteral("Recepción"));
    m_pestanasCorreo->addTab(
        paginaCorreo(TipoTextoAviso::Solucion,
                     QStringLiteral("Mostrar texto de Solución antes de enviar"),
                     &P::CorreoSolucion, &P::TextoSolucionSN,
                     QStringLiteral("Texto de Solución para RMA de Clientes")),
        QStringLiteral("Solución"));
    m_pestanas->addTab(m_pestanasCorreo, QStringLiteral("Correo Electrónico"));

    // `paginaSMSCuenta` creates `m_pestanasSMS` and its three pages itself.
    m_pestanas->addTab(paginaSMSCuenta(), QStringLiteral("SMS Esendex"));

    m_pestanas->addTab(paginaComunes(), QStringLiteral("Comunes"));

    auto *botonAceptar =
        crearBoton(QStringLiteral("&Aceptar"), QStringLiteral("BotonAceptar"), this, true);
    auto *botonCancelar =
        crearBoton(QStringLiteral("&Cancelar"), QStringLiteral("BotonCancelar"), this);
    // The lambda drops the bool from `aceptar()`; when it refuses, `cerrar` is not reached and the
    // screen stays open.
    connect(botonAceptar, &QPushButton::clicked, this, [this] { aceptar(); });
    connect(botonCancelar, &QPushButton::clicked, this, &TFormComunes::cancelar);
    // With `WidgetWithChildrenShortcut`, Escape works while focus is on any child of the form,
    // including when the form sits inside the main window's container.
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, this, &TFormComunes::cancelar);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(botonAceptar);
    botones->addWidget(botonCancelar);

    auto *capa = new QVBoxLayout(this);
    capa->addWidget(cabeceraTexto);
    capa->addWidget(m_pestanas, 1);
    capa->addLayout(botones);
    // Same size as the floor used by `sizeHint()`.
    resize(900, 640);
}

TFormComunes::~TFormComunes() = default;

QSize TFormComunes::sizeHint() const
{
    // Room for the widest tab without scrolling when it sits centred in the main window.
    return QWidget::sizeHint().expandedTo(QSize(900, 640));
}

// ---------------------------------------------------------------------------- bound controls

QCheckBox *TFormComunes::casilla(QWidget *padre, const QString &texto, int Preferencias::*miembro,
                                 const QString &nombre)
{
    auto *c = new QCheckBox(texto, padre);
    c->setObjectName(nombre);
    // Toggles made by a show closure (`m_mostrando` true) are not written back.
    connect(c, &QCheckBox::toggled, this, [this, miembro](bool marcada) {
        if (m_mostrando) return;
        m_pref.*miembro = marcada ? 1 : 0;
        escrito();
    });
    // Only the value 1 shows ticked. Any other stored value, e.g. 2, shows unticked and stays in
    // `m_pref` until the user toggles the box.
    m_mostrar.push_back([this, c, miembro] { c->setChecked(m_pref.*miembro == 1); });
    return c;
}

QButtonGroup *TFormComunes::opciones(QWidget *caja, const QStringList &textos,
                                     int Preferencias::*miembro, const QString &nombre)
{
    // Each button's id is its index in `textos`, so the stored member is that index; with
    // `kModosEnvio`, 0 is "Desactivado", 1 "Automático" and 2 "Preguntar".
    auto *grupo = new QButtonGroup(caja);
    grupo->setObjectName(nombre);
    auto *capa = new QHBoxLayout(caja);
    // Margins are kept inside a group box and removed for a bare widget placed in a form row.
    if (!qobject_cast<QGroupBox *>(caja)) capa->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < textos.size(); ++i) {
        auto *r = new QRadioButton(textos[i], caja);
        r->setObjectName(nombre + QLatin1Char('_') + QString::number(i));
        grupo->addButton(r, i);
        capa->addWidget(r);
    }
    capa->addStretch();
    // A change of choice emits `idToggled` twice, once for the button going off and once for the
    // one going on; only the one going on writes its id.
    connect(grupo, &QButtonGroup::idToggled, this, [this, miembro](int id, bool marcado) {
        if (m_mostrando || !marcado) return;
        m_pref.*miembro = id;
        escrito();
    });
    m_mostrar.push_back([grupo, this, miembro] {
        // `button()` returns null for an id with no button, e.g. 5 with three choices.
        if (QAbstractButton *b = grupo->button(m_pref.*miembro)) {
            b->setChecked(true);
        } else {
            // A value outside the choices: none ticked.
            grupo->setExclusive(false);
            for (QAbstractButton *x : grupo->buttons())
                x->setChecked(false);
            grupo->setExclusive(true);
        }
    });
    return grupo;
}

QLineEdit *TFormComunes::campoDias(QWidget *padre, int Preferencias::*miembro,
                                   const QString &etiqueta, const QString &nombre)
{
    // A line edit instead of a spin box, so any text can be typed; `aceptar()` refuses
    // non-numbers.
    auto *e = new QLineEdit(padre);
    e->setObjectName(nombre);
    e->setMaximumWidth(80);
    // `textEdited` fires only on user typing, not on the `setText` of the show closure, so no
    // `m_mostrando` check is needed. Text that is not a number leaves the last valid value in
    // `m_pref`; " 30 " is trimmed and stored as 30.
    connect(e, &QLineEdit::textEdited, this, [this, miembro](const QString &t) {
        bool ok = false;
        const int n = t.trimmed().toInt(&ok, 10);
        if (ok) {
            m_pref.*miembro = n;
            escrito();
        }
    });
    m_mostrar.push_back([this, e, miembro] { e->setText(QString::number(m_pref.*miembro)); });
    // The label goes into `aceptar()`'s message when this field holds no number.
    m_dias.push_back({e, etiqueta});
    return e;
}

QSpinBox *TFormComunes::campoNumero(QWidget *padre, int Preferencias::*miembro, int minimo,
                                    const QString &nombre)
{
    auto *s = new QSpinBox(padre);
    s->setObjectName(nombre);
    // Upper bound 99999; a stored value above it shows clamped.
    s->setRange(minimo, 99999);
    s->setMaximumWidth(100);
    connect(s, &QSpinBox::valueChanged, this, [this, miembro](int v) {
        if (m_mostrando) return;
        m_pref.*miembro = v;
        escrito();
    });
    // A stored value below `minimo`, e.g. -1 with 0, shows as 0. Because `m_mostrando` is set
    // then, `m_pref` keeps -1 until the user changes the spin box.
    m_mostrar.push_back([this, s, miembro, minimo] { s->setValue(qMax(minimo, m_pref.*miembro)); });
    return s;
}

QLineEdit *TFormComunes::campoTexto(QWidget *padre, QString Preferencias::*miembro,
                                    const QString &nombre)
{
    auto *e = new QLineEdit(padre);
    e->setObjectName(nombre);
    // User typing only; `setText` from the show closure does not emit `textEdited`.
    connect(e, &QLineEdit::textEdited, this, [this, miembro](const QString &t) {
        m_pref.*miembro = t;
        escrito();
    });
    m_mostrar.push_back([this, e, miembro] { e->setText(m_pref.*miembro); });
    return e;
}

QComboBox *TFormComunes::lookup(QWidget *padre, Consulta consulta, int Preferencias::*miembro,
                                const QString &nombre, QString Preferencias::*nombreElegido,
                                QString Preferencias::*codigoElegido)
{
    // Item data roles: `UserRole` holds the row id, +1 the name and +2 the code, as filled by
    // `rellenarLookups` or by the single-row fetch below.
    auto *c = new QComboBox(padre);
    c->setObjectName(nombre);
    c->setMinimumContentsLength(28);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(c, &QComboBox::currentIndexChanged, this,
            [this, c, miembro, nombreElegido, codigoElegido](int i) {
                // `i` is -1 while the combo is cleared. Filling runs with `m_mostrando` set, so
                // neither clearing nor adding rows writes.
                if (m_mostrando || i < 0) return;
                m_pref.*miembro = c->itemData(i).toInt();
                // The name and code members are optional; a null pointer to member skips them.
                if (nombreElegido)
                    m_pref.*nombreElegido = c->itemData(i, Qt::UserRole + 1).toString();
                if (codigoElegido)
                    m_pref.*codigoElegido = c->itemData(i, Qt::UserRole + 2).toString();
                escrito();
            });
    m_mostrar.push_back([this, c, consulta, miembro] {
        const int id = m_pref.*miembro;
        // Id 0 matches the blank first item added by `rellenarLookups`.
        int i = c->findData(id);
        if (i < 0 && id != 0) {
            // A row outside the restricted list (another group's warehouse...) still shows.
            static const QHash<int, QString> porId = {
                {static_cast<int>(Consulta::Almacenes),
                 QStringLiteral(
                     "SELECT CODIGO, NOMBRE FROM ALMACENES WHERE (IDALMACENES = :ParId)")},
                {static_cast<int>(Consulta::Agencias),
                 QStringLiteral("SELECT CODIGO, NOMBRE FROM AGENCIASTRANSPORTE WHERE "
                                "(IDAGENCIASTRANSPORTE = :ParId)")},
                {static_cast<int>(Consulta::Series),
                 QStringLiteral("SELECT CODIGO, NOMBRE FROM SERIESDOCUMENTOS WHERE "
                                "(IDSERIESDOCUMENTOS = :ParId)")},
                {static_cast<int>(Consulta::Formularios),
                 QStringLiteral(
                     "SELECT '', NOMBRE FROM FORMULARIOS WHERE (IDFORMULARIOS = :ParId)")},
            };
            ejecutarInformando([&] {
                const auto fila = Sentencia::ejecutarUna(
                    m_modulos.datosRMAProveedores->IBTProveedores,
                    porId.value(static_cast<int>(consulta)), {{QStringLiteral("ParId"), id}});
                // No row: `i` stays -1, and the blank item is selected below.
                if (fila.isEmpty()) return;
                const QString codigo = fila.value(0).toString();
                const QString nombre = fila.value(1).toString();
                // Same label format as `rellenarLookups`, "code - name", or just the name when
                // there is no code. The appended item stays until the next `rellenarLookups`
                // clears the combo.
                c->addItem(codigo.isEmpty() ? nombre : codigo + QStringLiteral(" - ") + nombre, id);
                i = c->count() - 1;
                c->setItemData(i, nombre, Qt::UserRole + 1);
                c->setItemData(i, codigo, Qt::UserRole + 2);
            });
        }
        // For an id with no row, the blank item shows, but `m_pref` keeps the id because the
        // handler ignores changes while `m_mostrando` is set.
        c->setCurrentIndex(qMax(0, i));
    });
    m_lookups.push_back({c, consulta});
    return c;
}

QPlainTextEdit *TFormComunes::memo(QWidget *padre, TipoTextoAviso tipo, const QString &nombre)
{
    auto *m = new QPlainTextEdit(padre);
    m->setObjectName(nombre);
    m->setTabChangesFocus(true);
    // One memo per notice type; a second memo of the same type would replace the first in the
    // hash. Memo edits are not written at once; `aceptar()` copies them into the notice texts.
    m_memos.insert(static_cast<int>(tipo), m);
    m_mostrar.push_back([this, m, tipo] {
        // The notice text is a list of lines, shown one per line.
        m->setPlainText(textoAviso(m_modulos.estado, tipo).join(QLatin1Char('\n')));
    });
    return m;
}

// ---------------------------------------------------------------------------- customer

void TFormComunes::mostrarCliente()
{
    // Cleared first, so customer 0, a missing row or a failed query leaves both fields empty.
    m_cliente->clear();
    m_nombreCliente->clear();
    if (m_pref.EmpresaCliente == 0) return;
    ejecutarInformando([this] {
        const auto fila = Sentencia::ejecutarUna(
            m_modulos.datosRMAProveedores->IBTProveedores,
            QStringLiteral(
                "SELECT CODIGO, NOMBRE FROM CLIENTES WHERE (IDCLIENTES = :ParIdCliente)"),
            {{QStringLiteral("ParIdCliente"), m_pref.EmpresaCliente}});
        m_cliente->setText(fila.value(0).toString());
        m_nombreCliente->setText(fila.value(1).toString());
    });
}

void TFormComunes::cambiarCliente()
{
    // The search window taking the focus is not the end of the typing.
    if (m_mostrando || m_buscandoCliente) return;
    const QString codigo = m_cliente->text().trimmed();
    // Clearing the code unsets the customer, and writes only if one was set.
    if (codigo.isEmpty()) {
        if (m_pref.EmpresaCliente != 0) {
            m_pref.EmpresaCliente = 0;
            m_nombreCliente->clear();
            escrito();
        }
        return;
    }
    // The code is looked up only among the customers of the current group of companies.
    ejecutarInformando([&] {
        const auto fila = Sentencia::ejecutarUna(
            m_modulos.datosRMAProveedores->IBTProveedores,
            QStringLiteral(
                "SELECT IDCLIENTES, NOMBRE FROM CLIENTES WHERE (CODIGO = :ParCodigo) AND "
                "(GRUPOEMPRESAS = :ParIdGrupo)"),
            {{QStringLiteral("ParCodigo"), codigo},
             {QStringLiteral("ParIdGrupo"), m_modulos.contexto.IdGrupoEmpresas}});
        if (fila.isEmpty()) {
            ServicioMensajes::instancia()->avisar(
                QStringLiteral("No existe ningún cliente con el código \"%1\".").arg(codigo));
            // Unknown code: after the warning, the field goes back to the customer still stored in
            // `m_pref`.
            mostrarCliente();
            return;
        }
        // Writes only when the id really changes, so retyping the same code writes nothing.
        if (fila.value(0).toInt() != m_pref.EmpresaCliente) {
            m_pref.EmpresaCliente = fila.value(0).toInt();
            escrito();
        }
        m_nombreCliente->setText(fila.value(1).toString());
    });
}

void TFormComunes::buscarCliente(int modo)
{
    static const QStringList columnas = {
        QStringLiteral("CODIGO#18#Código"), QStringLiteral("NOMBRE#35#Nombre"),
        QStringLiteral("NIF#12#NIF"), QStringLiteral("RAZONSOCIAL#35#Razón Social"),
        QStringLiteral("TELEFONO1#15#Teléfono")};
    // Stays empty unless `AbrirScanGenerico` returns a value; the stored customer is then left as
    // it was.
    std::optional<QVariant> id;
    m_buscandoCliente = true;
    ejecutarInformando([&] {
        // The scan gets the current field text as its start, the customer table, and a context
        // built from the stored customer, supplier warehouse and serial-number choice.
        id = AbrirScanGenerico(
            modo, m_modulos.datosRMAProveedores->IBTProveedores, columnas,
            QStringLiteral("IDCLIENTES"), m_cliente->text().trimmed(), QStringLiteral("CLIENTES"),
            contextoScanDe(m_modulos.estado, m_pref.EmpresaCliente, m_pref.AlmacenP,
                           m_pref.NumDisponibles),
            FiltroEmpresaScan{true, false, m_modulos.contexto.IdGrupoEmpresas}, this);
    });
    m_buscandoCliente = false;
    if (id && id->toInt() != m_pref.EmpresaCliente) {
        m_pref.EmpresaCliente = id->toInt();
        escrito();
    }
    // The field shows the customer in use: the one chosen, or the one before a cancel.
    mostrarCliente();
}

// ---------------------------------------------------------------------------- show, accept

void TFormComunes::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Loads only on the first show. Later shows keep whatever the controls hold; `cargar()` can be
    // called to reload.
    if (!m_cargado) {
        m_cargado = true;
        cargar();
    }
}

void TFormComunes::rellenarLookups()
{
    const ContextoTrabajo &ctx = m_modulos.contexto;
    Transaccion &t = m_modulos.datosRMAProveedores->IBTProveedores;
    const auto llenar = [&](QComboBox *c, const QString &sql, const QString &parametro, int valor,
                            bool conCodigo) {
        // Set for the whole fill, so the `currentIndexChanged` signals from `clear` and `addItem`
        // do not write into the preferences.
        m_mostrando = true;
        c->clear();
        // A blank first item with id 0 stands for "none"; `lookup`'s show closure selects it for
        // id 0.
        c->addItem(QString(), 0);
        Sentencia s(t);
        s.preparar(sql);
        s.fijar(parametro, valor);
        s.abrir();
        while (s.siguiente()) {
            // Column 0 is the id, column 1 the code and column 2 the name. `Formularios` passes
            // `conCodigo` false and selects an empty code, so its items show only the name.
            const QString codigo = conCodigo ? s.valor(1).toString() : QString();
            const QString nombre = s.valor(2).toString();
            c->addItem(conCodigo ? codigo + QStringLiteral(" - ") + nombre : nombre, s.valor(0));
            c->setItemData(c->count() - 1, nombre, Qt::UserRole + 1);
            c->setItemData(c->count() - 1, codigo, Qt::UserRole + 2);
        }
        m_mostrando = false;
    };
    for (const Lookup &l : m_lookups) {
        switch (l.consulta) {
        case Consulta::Almacenes:
            llenar(l.combo,
                   QStringLiteral("SELECT IDALMACENES, CODIGO, NOMBRE FROM ALMACENES "
                                  "WHERE (GRUPOEMPRESAS = :ParIdGrupo) ORDER BY CODIGO"),
                   QStringLiteral("ParIdGrupo"), ctx.IdGrupoEmpresas, true);
            break;
        case Consulta::Agencias:
            llenar(l.combo,
                   QStringLiteral(
                       "SELECT IDAGENCIASTRANSPORTE, CODIGO, NOMBRE FROM AGENCIASTRANSPORTE "
                       "WHERE (GRUPOEMPRESAS = :ParIdGrupo) ORDER BY CODIGO"),
                   QStringLiteral("ParIdGrupo"), ctx.IdGrupoEmpresas, true);
            break;
        case Consulta::Series:
            llenar(l.combo,
                   QStringLiteral("SELECT IDSERIESDOCUMENTOS, CODIGO, NOMBRE FROM SERIESDOCUMENTOS "
                                  "WHERE (EMPRESA = :ParIdEmpresa) ORDER BY CODIGO"),
                   QStringLiteral("ParIdEmpresa"), ctx.IdEmpresa, true);
            break;
        case Consulta::Formularios:
            // Only the module's own templates.
            llenar(
                l.combo,
                QStringLiteral("SELECT IDFORMULARIOS, '', NOMBRE FROM FORMULARIOS "
                               "WHERE (EMPRESA = :ParIdEmpresa) AND (TIPOFORMULARIO BETWEEN 4500 "
                               "AND 5000) ORDER BY NOMBRE"),
                QStringLiteral("ParIdEmpresa"), ctx.IdEmpresa, false);
            break;
        }
    }
}

void TFormComunes::cargar()
{
    // The combos are filled before the preferences are read, because the show closures look up
    // each stored id among the combo items. The wait cursor lasts through both steps.
    ejecutarInformando([this] {
        CursorEspera espera;
        rellenarLookups();
        LeerPreferencias(m_modulos, m_pref);
    });
    // Runs whether or not the loading above succeeded.
    mostrarValores();
}

void TFormComunes::mostrarValores()
{
    // Every handler returns early while this is set, and `escrito()` does nothing, so showing
    // values writes nothing.
    m_mostrando = true;
    for (const auto &mostrar : m_mostrar)
        mostrar();
    m_mostrando = false;
}

void TFormComunes::escrito()
{
    // Copies the working preferences into the context after each user change, so the rest of the
    // module uses them at once.
    if (!m_mostrando) copiarPreferenciasAlContexto(m_pref, m_modulos);
}

bool TFormComunes::aceptar()
{
    // Every day field must be a number before anything is written.
    for (const CampoDias &d : m_dias) {
        bool ok = false;
        d.edit->text().trimmed().toInt(&ok, 10);
        if (ok) continue;
        // Bring the field into view, through the tabs that hold it.
        for (QWidget *w = d.edit; w && w->parentWidget(); w = w->parentWidget())
            if (auto *tabs = qobject_cast<QTabWidget *>(w->parentWidget()->parentWidget()))
                if (tabs->indexOf(w) >= 0) tabs->setCurrentWidget(w);
        ServicioMensajes::instancia()->avisar(
            QStringLiteral("\"%1\" no es un número de días válido en \"%2\".\n\nEscriba un número "
                           "entero; no se ha guardado nada.")
                .arg(d.edit->text(), d.etiqueta));
        d.edit->setFocus(Qt::OtherFocusReason);
        d.edit->selectAll();
        return false;
    }
    // With the damaged-goods warehouse flag off, the flag becomes 0 and the warehouse id, code and
    // name are cleared. This happens in `m_pref` even if the write below fails.
    if (m_pref.AlmacenProductoTerminadoSN != 1) {
        m_pref.AlmacenProductoTerminadoSN = 0;
        m_pref.Almacen_ProductoAveriado = 0;
        m_pref.CodigoAlmacen_ProductoAveriado.clear();
        m_pref.NombreAlmacen_ProductoAveriado.clear();
    }
    const bool hecho = ejecutarInformando([this] {
        for (auto it = m_memos.cbegin(); it != m_memos.cend(); ++it) {
            const QString texto = it.value()->toPlainText();
            // An empty memo gives an empty list rather than one empty line; "a\nb" gives two
            // lines.
            textoAviso(m_modulos.estado, static_cast<TipoTextoAviso>(it.key())) =
                texto.isEmpty() ? QStringList() : texto.split(QLatin1Char('\n'));
        }
        // Uses the configured path from the context when it is set, otherwise
        // `rutaPreferencias()`.
        escribirFicheroPreferencias(m_modulos.contexto.Configuracion.isEmpty()
                                        ? rutaPreferencias()
                                        : m_modulos.contexto.Configuracion,
                                    m_pref);
        guardarTextosAvisos(m_modulos.estado);
        copiarPreferenciasAlContexto(m_pref, m_modulos);
    });
    // On failure the screen stays open and `cerrada` is not emitted.
    if (!hecho) return false;
    cerrar(true);
    return true;
}

void TFormComunes::cancelar()
{
    cerrar(false);
}

void TFormComunes::cerrar(bool aceptada)
{
    // Emitted before closing, with `aceptada` telling "&Aceptar" from "&Cancelar".
    Q_EMIT cerrada(aceptada);
    TFormPrincipal *principal = TFormPrincipal::instancia();
    // When the form is hosted in the main window's container, the main window removes it;
    // otherwise the widget closes itself.
    if (principal && principal->contenedor() && principal->contenedor()->isAncestorOf(this))
        principal->CerrarVentanaContenida(this);
    else
        close();
}

} // namespace rma
