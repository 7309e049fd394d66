/*
 * Builds the main window's side bar: a scroll area of collapsible groups, the working date with
 * its weekday, bottom entries and the company logo, all painted by one style sheet set on the bar.
 * Callers add groups with anadirGrupo and fill them through GrupoLateral::anadirEntrada; a group
 * with no entries reports header clicks through cabeceraActivada, one with entries folds instead.
 * The date editor and the weekday label are kept in step both when the user edits the date and
 * when setFecha sets it.
 */
#include "app/pantallas/BarraLateral.h"

#include <QDateEdit>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace rma {

namespace {

// Rules reach widgets by the object names the constructors set, and the dynamic properties
// cabecera and inferior, set once when each button is made, pick the header and bottom-entry
// paddings.
const char *const kEstilo = R"(
#PanelMenuBotones { background: #1f2937; }
#PanelLateralSuperior, #PanelLateralSuperior > QWidget > QWidget { background: #1f2937; }
#PanelMenuBotones QPushButton {
    color: #d1d5db; background: transparent; border: none; text-align: left;
    padding: 5px 10px 5px 26px; border-radius: 4px; min-height: 18px;
}
#PanelMenuBotones QPushButton:hover { background: #374151; color: #ffffff; }
#PanelMenuBotones QPushButton:focus { background: #374151; color: #ffffff; }
#PanelMenuBotones QPushButton:pressed { background: #4b5563; }
#PanelMenuBotones QPushButton:disabled { color: #6b7280; }
#PanelMenuBotones QPushButton[cabecera="true"] {
    color: #f9fafb; font-weight: 600; padding: 6px 10px 6px 10px;
    border-left: 3px solid #3b82f6; border-radius: 0px; margin-top: 3px;
}
#PanelMenuBotones QPushButton[cabecera="true"]:disabled { color: #6b7280; border-left-color: #4b5563; }
#PanelMenuBotones QPushButton[inferior="true"] { padding: 5px 10px 5px 13px; }
#PanelMenuBotones QScrollBar:vertical { background: #1f2937; width: 8px; margin: 0; }
#PanelMenuBotones QScrollBar::handle:vertical { background: #4b5563; border-radius: 4px; min-height: 24px; }
#PanelMenuBotones QScrollBar::add-line, #PanelMenuBotones QScrollBar::sub-line { height: 0; }
#PanelMenuBotones QScrollBar::add-page, #PanelMenuBotones QScrollBar::sub-page { background: none; }
#dxContainer4 { background: #111827; border-radius: 6px; }
#dxContainer4 QLabel#LabelDiaSemana { color: #ffffff; font-size: 13pt; font-weight: 600; }
#dxContainer4 QLabel#LabelFechaTitulo { color: #9ca3af; font-size: 8pt; }
#PanelLogo { background: #ffffff; border-radius: 6px; }
#DBImageLogoEmpresa { color: #1f2937; font-weight: 600; }
)";

QPushButton *nuevoBoton(QWidget *padre, const QString &nombreObjeto, const QString &texto)
{
    auto *b = new QPushButton(padre);
    b->setObjectName(nombreObjeto);
    b->setText(texto);
    // The '&' mnemonic marker is dropped for screen readers: "&Clientes" is read as "Clientes".
    b->setAccessibleName(QString(texto).remove(QLatin1Char('&')));
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Strong focus lets the keyboard reach the flat buttons, and the :focus rule then shows which
    // one has it.
    b->setFocusPolicy(Qt::StrongFocus);
    b->setCursor(Qt::PointingHandCursor);
    b->setFlat(true);
    return b;
}

} // namespace

// ------------------------------------------------------------------------------ GrupoLateral

GrupoLateral::GrupoLateral(const QString &nombreObjeto, const QString &titulo, const QString &pista,
                           QWidget *parent)
    : QWidget(parent), m_titulo(titulo)
{
    setObjectName(nombreObjeto);
    // The header's object name is the group's name plus "Cabecera"; the body stays hidden until an
    // entry exists.
    m_cabecera = nuevoBoton(this, nombreObjeto + QStringLiteral("Cabecera"), titulo);
    m_cabecera->setProperty("cabecera", true);
    m_cabecera->setToolTip(pista);
    m_cuerpo = new QWidget(this);
    m_capaCuerpo = new QVBoxLayout(m_cuerpo);
    m_capaCuerpo->setContentsMargins(0, 0, 0, 0);
    m_capaCuerpo->setSpacing(0);
    m_cuerpo->hide();
    auto *capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);
    capa->addWidget(m_cabecera);
    capa->addWidget(m_cuerpo);
    connect(m_cabecera, &QPushButton::clicked, this, [this] {
        // With entries the header only toggles the fold; the signal is left for groups that act
        // through their header.
        if (m_entradas.isEmpty())
            Q_EMIT cabeceraActivada();
        else
            setPlegado(!m_plegado);
    });
}

QPushButton *GrupoLateral::anadirEntrada(const QString &nombreObjeto, const QString &texto)
{
    auto *b = nuevoBoton(m_cuerpo, nombreObjeto, texto);
    b->setToolTip(QString(texto).remove(QLatin1Char('&')));
    m_capaCuerpo->addWidget(b);
    m_entradas.append(b);
    // Shown after each addition unless folded, so the first entry makes the body appear.
    m_cuerpo->setVisible(!m_plegado);
    actualizarCabecera();
    return b;
}

void GrupoLateral::setPlegado(bool plegado)
{
    m_plegado = plegado;
    // An empty group's body stays hidden even when unfolded.
    m_cuerpo->setVisible(!plegado && !m_entradas.isEmpty());
    actualizarCabecera();
}

void GrupoLateral::actualizarCabecera()
{
    if (m_entradas.isEmpty()) {
        m_cabecera->setText(m_titulo);
        return;
    }
    // The arrow tells the group folds; the accessible name stays the caption.
    m_cabecera->setText(m_titulo + (m_plegado ? QStringLiteral("  ▸") : QStringLiteral("  ▾")));
    m_cabecera->setAccessibleName(m_titulo);
}

// ------------------------------------------------------------------------------ BarraLateral

BarraLateral::BarraLateral(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PanelMenuBotones"));
    // Without this attribute a plain QWidget ignores the style sheet's background rule.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QString::fromUtf8(kEstilo));
    setMinimumWidth(210);

    auto *desplazable = new QScrollArea(this);
    desplazable->setObjectName(QStringLiteral("PanelLateralSuperior"));
    desplazable->setWidgetResizable(true);
    desplazable->setFrameShape(QFrame::NoFrame);
    desplazable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *contenido = new QWidget(desplazable);
    m_capaGrupos = new QVBoxLayout(contenido);
    m_capaGrupos->setContentsMargins(8, 6, 8, 6);
    m_capaGrupos->setSpacing(1);
    // This stretch stays last: anadirGrupo inserts before it, so groups stack from the top in the
    // order added.
    m_capaGrupos->addStretch();
    desplazable->setWidget(contenido);

    auto *fecha = new QWidget(this);
    fecha->setObjectName(QStringLiteral("dxContainer4"));
    fecha->setAttribute(Qt::WA_StyledBackground, true);
    auto *titulo = new QLabel(QStringLiteral("Fecha de trabajo"), fecha);
    titulo->setObjectName(QStringLiteral("LabelFechaTitulo"));
    // Placeholder weekday until setFecha gives the real date.
    m_diaSemana = new QLabel(QStringLiteral("Miércoles"), fecha);
    m_diaSemana->setObjectName(QStringLiteral("LabelDiaSemana"));
    m_fecha = new QDateEdit(fecha);
    m_fecha->setObjectName(QStringLiteral("bvDBDateTimePickerFechaTrabajo"));
    m_fecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_fecha->setCalendarPopup(true);
    m_fecha->setToolTip(QStringLiteral("Fecha de Trabajo por defecto para altas de documentos"));
    m_fecha->setAccessibleName(QStringLiteral("Fecha de trabajo"));
    titulo->setBuddy(m_fecha);
    auto *capaFecha = new QVBoxLayout(fecha);
    capaFecha->setContentsMargins(12, 6, 12, 8);
    capaFecha->setSpacing(2);
    capaFecha->addWidget(titulo);
    capaFecha->addWidget(m_diaSemana);
    capaFecha->addWidget(m_fecha);
    // A user's edit updates the weekday before the bar passes the new date on.
    connect(m_fecha, &QDateEdit::dateChanged, this, [this](const QDate &d) {
        m_diaSemana->setText(nombreDiaSemana(d));
        Q_EMIT fechaCambiada(d);
    });

    auto *inferior = new QWidget(this);
    m_capaInferior = new QVBoxLayout(inferior);
    m_capaInferior->setContentsMargins(8, 4, 8, 4);
    m_capaInferior->setSpacing(0);

    auto *panelLogo = new QWidget(this);
    panelLogo->setObjectName(QStringLiteral("PanelLogo"));
    panelLogo->setAttribute(Qt::WA_StyledBackground, true);
    m_logo = new QLabel(panelLogo);
    m_logo->setObjectName(QStringLiteral("DBImageLogoEmpresa"));
    m_logo->setAlignment(Qt::AlignCenter);
    m_logo->setWordWrap(true);
    m_logo->setMinimumHeight(40);
    auto *capaLogo = new QVBoxLayout(panelLogo);
    capaLogo->setContentsMargins(6, 6, 6, 6);
    capaLogo->addWidget(m_logo);

    // The scroll area takes all spare height (stretch 1), pushing date, bottom entries and logo to
    // the foot at their own heights; the wrapper layouts give those an 8-pixel side margin.
    auto *capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 8);
    capa->setSpacing(6);
    capa->addWidget(desplazable, 1);
    auto *margenFecha = new QHBoxLayout;
    margenFecha->setContentsMargins(8, 0, 8, 0);
    margenFecha->addWidget(fecha);
    capa->addLayout(margenFecha);
    capa->addWidget(inferior);
    auto *margenLogo = new QHBoxLayout;
    margenLogo->setContentsMargins(8, 0, 8, 0);
    margenLogo->addWidget(panelLogo);
    capa->addLayout(margenLogo);
}

GrupoLateral *BarraLateral::anadirGrupo(const QString &nombreObjeto, const QString &titulo,
                                        const QString &pista)
{
    auto *g = new GrupoLateral(nombreObjeto, titulo, pista, this);
    // count() - 1 is the trailing stretch's position, e.g. with two groups present the new one
    // goes to index 2.
    m_capaGrupos->insertWidget(m_capaGrupos->count() - 1, g);
    m_grupos.append(g);
    return g;
}

QPushButton *BarraLateral::anadirEntradaInferior(const QString &nombreObjeto, const QString &texto,
                                                 const QString &pista)
{
    // Made with the bar as parent; adding it to the bottom layout moves it into that panel's
    // widget.
    auto *b = nuevoBoton(this, nombreObjeto, texto);
    // Marks the button for the narrower left padding the style sheet gives bottom entries.
    b->setProperty("inferior", true);
    b->setToolTip(pista);
    m_capaInferior->addWidget(b);
    return b;
}

void BarraLateral::setFecha(const QDate &fecha)
{
    // setDate emits dateChanged only when the date differs, so the weekday is also set here; a new
    // date still reaches fechaCambiada through the editor.
    m_fecha->setDate(fecha);
    m_diaSemana->setText(nombreDiaSemana(fecha));
}

void BarraLateral::setLogotipo(const QByteArray &imagen, const QString &nombreEmpresa)
{
    QPixmap p;
    // An empty or undecodable image falls back to the company name as text.
    if (!imagen.isEmpty() && p.loadFromData(imagen)) {
        // Scaled to fit 190 by 90 pixels keeping its proportions; a 380 by 90 image becomes 190 by
        // 45.
        m_logo->setPixmap(p.scaled(QSize(190, 90), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        m_logo->setToolTip(nombreEmpresa);
    } else {
        // Setting text clears any pixmap the label held, so tieneLogotipo turns false again.
        m_logo->setText(nombreEmpresa);
    }
    m_logo->setAccessibleName(nombreEmpresa);
}

bool BarraLateral::tieneLogotipo() const
{
    // True only while the last setLogotipo showed a decoded image.
    return !m_logo->pixmap().isNull();
}

QString BarraLateral::nombreDiaSemana(const QDate &fecha)
{
    static const char *const kDias[] = {"Lunes", "Martes", "Miércoles", "Jueves", "Viernes", "Sabado",
                                        "Domingo"};
    if (!fecha.isValid())
        return {};
    // dayOfWeek runs 1 for Monday to 7 for Sunday, so 3 picks index 2, "Miércoles"; invalid dates
    // gave an empty string above.
    return QString::fromUtf8(kDias[fecha.dayOfWeek() - 1]);
}

} // namespace rma
