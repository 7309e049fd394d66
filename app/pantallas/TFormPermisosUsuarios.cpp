/*
 * Builds the permissions dialog: a column of flag check boxes and three boxes of access-kind radio
 * groups. Each check box and button group takes as its object name the dataset column it edits,
 * and is kept under that name in m_casillas or m_grupos. On the first show the row is made ready
 * and its values are copied into the widgets while m_mostrando is set, so the toggles this causes
 * are not written back. After that every toggle writes its column at once: 1 or 0 for a check box,
 * a letter code for a radio group. Accept posts the row and closes only if posting succeeded;
 * reject cancels the edit and always closes.
 */
#include "app/pantallas/TFormPermisosUsuarios.h"

#include "contexto/PermisosUsuario.h"
#include "data/ErrorBaseDatos.h"
#include "data/Mensajes.h"
#include "data/pantallas/DialogosComunes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <iterator>

namespace rma {

namespace {

// The radio buttons of an access kind, in the order shown, and the code each stores.
struct OpcionTipoAcceso
{
    const char *texto;
    const char *codigo;
};
// The index of each entry is the button id given in nuevoTipoAcceso, and both the idToggled
// handler and mostrarValores turn ids into codes through this array. A new entry adds a radio
// button to every access-kind group.
constexpr OpcionTipoAcceso kOpciones[] = {{"Total", "T"}, {"Lectura", "L"}, {"Escritura", "E"}};

} // namespace

// Only widgets are built here; nothing is read from the dataset until the first showEvent.
TFormPermisosUsuarios::TFormPermisosUsuarios(PermisosUsuario &permisos, QWidget *parent)
    : QDialog(parent), m_permisos(permisos)
{
    setObjectName(QStringLiteral("TFormPermisosUsuarios"));
    setWindowTitle(titulo());

    auto *cabeceraTexto = new QLabel(cabecera(), this);
    cabeceraTexto->setObjectName(QStringLiteral("LabelTitulo"));
    QFont grande = cabeceraTexto->font();
    grande.setPointSizeF(grande.pointSizeF() * 1.3);
    grande.setBold(true);
    cabeceraTexto->setFont(grande);
    cabeceraTexto->setAutoFillBackground(true);
    cabeceraTexto->setStyleSheet(QStringLiteral(
        "QLabel#LabelTitulo { background: #24508c; color: white; padding: 6px 10px; }"));

    auto *derecha = new QVBoxLayout;
    derecha->addWidget(grupoClientes());
    derecha->addWidget(grupoProveedores());
    derecha->addWidget(grupoOcasionales());
    derecha->addStretch();
    auto *cuerpo = new QHBoxLayout;
    // The access column keeps its own width at the top; the stretch factor of 1 gives any extra
    // width to the three access-kind boxes on the right.
    cuerpo->addWidget(grupoAccesos(), 0, Qt::AlignTop);
    cuerpo->addLayout(derecha, 1);

    auto *aceptar =
        crearBoton(QStringLiteral("&Aceptar"), QStringLiteral("BotonAceptar"), this, true);
    auto *cancelar = crearBoton(QStringLiteral("&Cancelar"), QStringLiteral("BotonCancelar"), this);
    connect(aceptar, &QPushButton::clicked, this, &TFormPermisosUsuarios::accept);
    connect(cancelar, &QPushButton::clicked, this, &TFormPermisosUsuarios::reject);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(aceptar);
    botones->addWidget(cancelar);

    auto *capa = new QVBoxLayout(this);
    capa->addWidget(cabeceraTexto);
    capa->addLayout(cuerpo);
    capa->addLayout(botones);
}

// The lambda captures the column by value, so each box keeps writing its own column for the life
// of the dialog.
QCheckBox *TFormPermisosUsuarios::nuevaCasilla(const QString &texto, const QString &columna,
                                               QWidget *padre)
{
    auto *c = new QCheckBox(texto, padre);
    c->setObjectName(columna);
    m_casillas.insert(columna, c);
    connect(c, &QCheckBox::toggled, this,
            [this, columna](bool marcada) { escribir(columna, marcada ? 1 : 0); });
    return c;
}

// Each radio button is named column_code, for example TIPOACCESO_CAB_RMACLIENTES_L. The
// QButtonGroup is parented to the box, so it is freed with it.
QGroupBox *TFormPermisosUsuarios::nuevoTipoAcceso(const QString &texto, const QString &columna,
                                                  QWidget *padre)
{
    auto *caja = new QGroupBox(texto, padre);
    caja->setObjectName(QStringLiteral("Grupo_") + columna);
    auto *grupo = new QButtonGroup(caja);
    grupo->setObjectName(columna);
    auto *capa = new QVBoxLayout(caja);
    int id = 0;
    for (const OpcionTipoAcceso &o : kOpciones) {
        auto *r = new QRadioButton(QString::fromUtf8(o.texto), caja);
        r->setObjectName(columna + QLatin1Char('_') + QLatin1String(o.codigo));
        grupo->addButton(r, id++);
        capa->addWidget(r);
    }
    m_grupos.insert(columna, grupo);
    // A change fires idToggled twice: once for the button turned off and once for the one turned
    // on. Only the checked one writes, so a change from "Total" to "Lectura" ignores (0, false)
    // and writes "L" for (1, true).
    connect(grupo, &QButtonGroup::idToggled, this, [this, columna](int id, bool marcado) {
        if (marcado && id >= 0 && id < static_cast<int>(std::size(kOpciones)))
            escribir(columna, QString::fromLatin1(kOpciones[id].codigo));
    });
    return caja;
}

// Fifteen flag check boxes, stacked in the order of the table below.
QGroupBox *TFormPermisosUsuarios::grupoAccesos()
{
    auto *caja = new QGroupBox(QStringLiteral(" Permisos de Acceso a...  "), this);
    caja->setObjectName(QStringLiteral("GrupoAccesos"));
    auto *capa = new QVBoxLayout(caja);
    const std::pair<const char *, const char *> casillas[] = {
        {"   Mto. RMA de Clientes", "ACCESO_RMA_CLIENTE"},
        {"   RMA de Proveedores", "ACCESO_RMA_PROVEEDORES"},
        {"   Recepción Múltiple RMAs", "ACCESO_RECEPCION_MULTIPLE"},
        {"   Entregas SAT a Almacén", "ACCESO_ENTREGAS_SAT_ALMACEN"},
        {"   Envío a Reparación", "ACCESO_ENVIO_REPARACION"},
        {"   Retorno de Reparación", "ACCESO_RETORNO_REPARACION"},
        {"   Informes Almacén", "ACCESO_INFORMES_ALMACEN"},
        {"   Averías Comunes", "ACCESO_AVERIAS"},
        {"   Localizaciones", "ACCESO_LOCALIZACIONES"},
        {"   Accesorios", "ACCESO_ACCESORIOS"},
        {"   Artículos  Extraviados", "ACCESO_ART_EXTRAVIADOS"},
        {"   Preferencias", "ACCESO_PREFERENCIAS"},
        {"   Configurar Correo", "ACCESO_CONFIGURAR_CORREO"},
        {"   Mantenimiento Formularios", "ACCESO_MANT_FORMULARIOS"},
        {"   Mantenimiento Listados", "ACCESO_MANT_LISTADOS"},
    };
    for (const auto &[texto, columna] : casillas)
        capa->addWidget(nuevaCasilla(QString::fromUtf8(texto), QString::fromLatin1(columna), caja));
    return caja;
}

QGroupBox *TFormPermisosUsuarios::grupoClientes()
{
    auto *caja = new QGroupBox(QStringLiteral(" Tipos de Acceso a RMA de Clientes...  "), this);
    caja->setObjectName(QStringLiteral("GrupoClientes"));
    auto *capa = new QGridLayout(caja);
    // Both radio groups span rows 0 to 7 in columns 0 and 1. The seven check boxes fill rows 0 to
    // 6 of column 2, and the stretch on row 7 keeps them packed at the top.
    capa->addWidget(nuevoTipoAcceso(QStringLiteral(" Datos de Cabecera "),
                                    QStringLiteral("TIPOACCESO_CAB_RMACLIENTES"), caja),
                    0, 0, 8, 1, Qt::AlignTop);
    capa->addWidget(nuevoTipoAcceso(QStringLiteral(" Datos de Líneas "),
                                    QStringLiteral("TIPOACCESO_LIN_RMACLIENTES"), caja),
                    0, 1, 8, 1, Qt::AlignTop);
    const std::pair<const char *, const char *> casillas[] = {
        {"   Añadir Artículos", "TIPOACCESO_LIN_RMACLIENTES_AN"},
        {"   Recepción de Artículos", "TIPOACCESO_LIN_RMACLIENTES_RE"},
        {"   Solución de Artículos", "TIPOACCESO_LIN_RMACLIENTES_SO"},
        {"   Asignar/Modificar Técnicos", "TIPOACCESO_LIN_RMACLIENTES_TE"},
        {"   Modificar Cliente", "TIPOACCESO_MODIFICAR_CLIENTE"},
        {"   Modificar Fecha de Recepción", "TIPOACCESO_MODIFICAR_FECHARECEP"},
        {"   Modificar Serie y Número", "TIPOACCESO_MODIFICAR_SERIENUM"},
    };
    int fila = 0;
    for (const auto &[texto, columna] : casillas)
        capa->addWidget(nuevaCasilla(QString::fromUtf8(texto), QString::fromLatin1(columna), caja),
                        fila++, 2);
    capa->setRowStretch(7, 1);
    capa->setColumnStretch(2, 1);
    return caja;
}

QGroupBox *TFormPermisosUsuarios::grupoProveedores()
{
    auto *caja = new QGroupBox(QStringLiteral(" Tipos de Acceso a RMA de Proveedores...  "), this);
    caja->setObjectName(QStringLiteral("GrupoProveedores"));
    auto *capa = new QGridLayout(caja);
    // Same layout on a smaller scale: the groups span three rows, the two check boxes take rows 0
    // and 1, and row 2 takes the extra height.
    capa->addWidget(nuevoTipoAcceso(QStringLiteral(" Datos de Cabecera "),
                                    QStringLiteral("TIPOACCESO_CAB_RMAPROVEEDOR"), caja),
                    0, 0, 3, 1, Qt::AlignTop);
    capa->addWidget(nuevoTipoAcceso(QStringLiteral(" Datos de Líneas "),
                                    QStringLiteral("TIPOACCESO_LIN_RMAPROVEEDOR"), caja),
                    0, 1, 3, 1, Qt::AlignTop);
    capa->addWidget(nuevaCasilla(QStringLiteral("   Añadir Artículos"),
                                 QStringLiteral("TIPOACCESO_LIN_RMAPROVEEDOR_AN"), caja),
                    0, 2);
    capa->addWidget(nuevaCasilla(QStringLiteral("   Solución de Artículos"),
                                 QStringLiteral("TIPOACCESO_LIN_RMAPROVEEDOR_SO"), caja),
                    1, 2);
    capa->setRowStretch(2, 1);
    capa->setColumnStretch(2, 1);
    return caja;
}

QGroupBox *TFormPermisosUsuarios::grupoOcasionales()
{
    auto *caja =
        new QGroupBox(QStringLiteral(" Tipos de Acceso a Clientes Ocasionales...  "), this);
    caja->setObjectName(QStringLiteral("GrupoOcasionales"));
    auto *capa = new QGridLayout(caja);
    // Column 2 stays empty and takes the extra width, so the group and the check box keep their
    // natural size on the left.
    capa->addWidget(nuevoTipoAcceso(QStringLiteral(" Ficha de Clientes Ocasionales "),
                                    QStringLiteral("TIPOACCESO_CLIENTE_OCASIONAL"), caja),
                    0, 0);
    capa->addWidget(nuevaCasilla(QStringLiteral("   Mto. Clientes Ocasionales"),
                                 QStringLiteral("ACCESO_CLIENTE_OCASIONAL"), caja),
                    0, 1, Qt::AlignTop);
    capa->setColumnStretch(2, 1);
    return caja;
}

// ---------------------------------------------------------------------------- the row

void TFormPermisosUsuarios::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The row is prepared only once. A later show, after a hide, keeps the row and the widgets as
    // they are.
    if (!m_preparado) {
        m_preparado = true;
        prepararFila();
    }
}

void TFormPermisosUsuarios::prepararFila()
{
    // Failures of the table control, adding the row or starting the edit are reported by
    // ejecutarInformando. mostrarValores still runs, and it shows nothing if the dataset ended up
    // inactive.
    ejecutarInformando([this] {
        m_permisos.ControlTablaPermisosDeUsuario();
        TbvIBDataSet &ds = m_permisos.tPermisosUsuarios;
        if (ds.vacio())
            ds.anadir(); // the row of the first show could not be made: it is made here
        else if (!ds.enEdicion())
            ds.editar();
    });
    mostrarValores();
}

// Fills the widgets from the current row. m_mostrando makes escribir ignore the toggles that
// setChecked raises.
void TFormPermisosUsuarios::mostrarValores()
{
    TbvIBDataSet &ds = m_permisos.tPermisosUsuarios;
    if (!ds.activo()) return;
    m_mostrando = true;
    for (auto it = m_casillas.cbegin(); it != m_casillas.cend(); ++it)
        it.value()->setChecked(ds.campo(it.key()).comoTexto().trimmed() == QLatin1String("1"));
    for (auto it = m_grupos.cbegin(); it != m_grupos.cend(); ++it) {
        const QString v = ds.campo(it.key()).comoTexto().trimmed();
        // A value that matches no code, such as an empty one, checks no button and leaves the
        // group as it was.
        for (int id = 0; id < static_cast<int>(std::size(kOpciones)); ++id)
            if (v == QLatin1String(kOpciones[id].codigo)) it.value()->button(id)->setChecked(true);
    }
    m_mostrando = false;
}

void TFormPermisosUsuarios::escribir(const QString &columna, const QVariant &valor)
{
    // Set only while mostrarValores copies values, so showing the row never edits it.
    if (m_mostrando) return;
    TbvIBDataSet &ds = m_permisos.tPermisosUsuarios;
    // The database error is reported here instead of escaping from a Qt signal handler. The row is
    // put into edit on the first change if it is not already.
    ejecutarInformando([&] {
        if (!ds.activo()) return;
        if (!ds.enEdicion()) ds.editar();
        ds.campo(columna).fijarValor(valor);
    });
}

void TFormPermisosUsuarios::accept()
{
    TbvIBDataSet &ds = m_permisos.tPermisosUsuarios;
    // If the row is not in edit there is nothing to post, and the dialog closes. If posting fails,
    // grabado is false and the dialog stays open with the pending values.
    const bool grabado = ejecutarInformando([&] {
        if (ds.enEdicion()) ds.grabar();
    });
    if (grabado) QDialog::accept();
}

void TFormPermisosUsuarios::reject()
{
    TbvIBDataSet &ds = m_permisos.tPermisosUsuarios;
    // The dialog closes even when the cancel fails; the failure is only reported.
    ejecutarInformando([&] {
        if (ds.enEdicion()) ds.cancelar();
    });
    QDialog::reject();
}

} // namespace rma
