/*
 * Builds three form groups whose fields mirror the selected item, its band and the page of the
 * template edited through EdicionPlantilla. mostrar() stores the selection, and refrescar() copies
 * the template's values into the widgets while m_cargando is raised, so the signals those setters
 * fire do not write back. Each user edit goes through aplicarElemento, aplicarBanda or
 * aplicarPagina, which rebuild the whole item, band or page from the widgets and hand it to
 * EdicionPlantilla. The panel listens to cambiada, so each change is redisplayed from the stored
 * template. Dataset and field lists come from FuentesInforme; when that pointer is null only the
 * default entries are offered.
 */
#include "informes/pantallas/PanelPropiedadesInforme.h"

#include "informes/EdicionPlantilla.h"
#include "informes/FuentesInforme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace rma {

namespace {

// Creates a spin box for a length in mm: range 0 to maximo (2000 unless given), one decimal, steps
// of 1 mm.
QDoubleSpinBox *medida(QWidget *padre, const QString &nombre, double maximo = 2000)
{
    auto *s = new QDoubleSpinBox(padre);
    s->setObjectName(nombre);
    s->setRange(0, maximo);
    s->setDecimals(1);
    s->setSingleStep(1);
    s->setSuffix(QStringLiteral(" mm"));
    // The value is taken when the user ends typing, not at every keystroke.
    s->setKeyboardTracking(false);
    return s;
}

// The label is owned by the field's parent. As the field's buddy, the label's & mnemonic moves the
// focus to the field.
void fila(QFormLayout *capa, const QString &texto, QWidget *campo)
{
    auto *etiqueta = new QLabel(texto, campo->parentWidget());
    etiqueta->setBuddy(campo);
    capa->addRow(etiqueta, campo);
}

// Sets the order of the expression choices in the combo. Each entry's data holds the enum as an
// int, so refrescar and aplicarElemento go through findData and currentData and do not depend on
// this order.
constexpr TipoExpresion kExpresiones[] = {
    TipoExpresion::Suma,          TipoExpresion::Cuenta, TipoExpresion::NumeroPagina,
    TipoExpresion::TotalPaginas,  TipoExpresion::PaginaDeTotal, TipoExpresion::Fecha,
    TipoExpresion::FechaHora,
};

} // namespace

PanelPropiedadesInforme::PanelPropiedadesInforme(EdicionPlantilla &edicion,
                                                 const FuentesInforme *fuentes, QWidget *parent)
    : QWidget(parent)
    , m_edicion(edicion)
    , m_fuentes(fuentes)
{
    setObjectName(QStringLiteral("PanelPropiedadesInforme"));
    grupoElemento = new QGroupBox(QStringLiteral("Elemento"), this);
    auto *formElemento = new QFormLayout(grupoElemento);
    etiquetaTipo = new QLabel(grupoElemento);
    etiquetaTipo->setObjectName(QStringLiteral("EtiquetaTipoElemento"));
    formElemento->addRow(new QLabel(QStringLiteral("Tipo:"), grupoElemento), etiquetaTipo);
    editTexto = new QLineEdit(grupoElemento);
    editTexto->setObjectName(QStringLiteral("EditTexto"));
    fila(formElemento, QStringLiteral("&Texto:"), editTexto);
    comboConjunto = new QComboBox(grupoElemento);
    comboConjunto->setObjectName(QStringLiteral("ComboConjunto"));
    fila(formElemento, QStringLiteral("&Conjunto:"), comboConjunto);
    comboCampo = new QComboBox(grupoElemento);
    comboCampo->setObjectName(QStringLiteral("ComboCampo"));
    fila(formElemento, QStringLiteral("Ca&mpo:"), comboCampo);
    comboExpresion = new QComboBox(grupoElemento);
    comboExpresion->setObjectName(QStringLiteral("ComboExpresion"));
    for (TipoExpresion t : kExpresiones)
        comboExpresion->addItem(PlantillaInforme::nombreExpresion(t), static_cast<int>(t));
    fila(formElemento, QStringLiteral("E&xpresión:"), comboExpresion);
    comboFuente = new QFontComboBox(grupoElemento);
    comboFuente->setObjectName(QStringLiteral("ComboFuente"));
    // The font list's own width is that of its longest name: keep the panel narrow.
    comboFuente->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    comboFuente->setMinimumContentsLength(14);
    fila(formElemento, QStringLiteral("&Fuente:"), comboFuente);
    editPuntos = new QDoubleSpinBox(grupoElemento);
    editPuntos->setObjectName(QStringLiteral("EditPuntos"));
    editPuntos->setRange(4, 96);
    editPuntos->setDecimals(1);
    editPuntos->setSuffix(QStringLiteral(" pt"));
    editPuntos->setKeyboardTracking(false);
    fila(formElemento, QStringLiteral("Tama&ño:"), editPuntos);
    auto *estilos = new QWidget(grupoElemento);
    auto *capaEstilos = new QHBoxLayout(estilos);
    capaEstilos->setContentsMargins(0, 0, 0, 0);
    checkNegrita = new QCheckBox(QStringLiteral("&Negrita"), estilos);
    checkNegrita->setObjectName(QStringLiteral("CheckNegrita"));
    checkCursiva = new QCheckBox(QStringLiteral("C&ursiva"), estilos);
    checkCursiva->setObjectName(QStringLiteral("CheckCursiva"));
    checkSubrayado = new QCheckBox(QStringLiteral("Su&brayado"), estilos);
    checkSubrayado->setObjectName(QStringLiteral("CheckSubrayado"));
    for (QCheckBox *c : {checkNegrita, checkCursiva, checkSubrayado})
        capaEstilos->addWidget(c);
    formElemento->addRow(estilos);
    comboAlineacion = new QComboBox(grupoElemento);
    comboAlineacion->setObjectName(QStringLiteral("ComboAlineacion"));
    comboAlineacion->addItem(QStringLiteral("Izquierda"), static_cast<int>(Alineacion::Izquierda));
    comboAlineacion->addItem(QStringLiteral("Centro"), static_cast<int>(Alineacion::Centro));
    comboAlineacion->addItem(QStringLiteral("Derecha"), static_cast<int>(Alineacion::Derecha));
    fila(formElemento, QStringLiteral("&Alineación:"), comboAlineacion);
    checkAjustar = new QCheckBox(QStringLiteral("Varias &líneas"), grupoElemento);
    checkAjustar->setObjectName(QStringLiteral("CheckAjustar"));
    formElemento->addRow(checkAjustar);
    editX = medida(grupoElemento, QStringLiteral("EditX"));
    fila(formElemento, QStringLiteral("&Izquierda:"), editX);
    editY = medida(grupoElemento, QStringLiteral("EditY"));
    fila(formElemento, QStringLiteral("A&rriba:"), editY);
    editAncho = medida(grupoElemento, QStringLiteral("EditAncho"));
    fila(formElemento, QStringLiteral("Anc&ho:"), editAncho);
    editAlto = medida(grupoElemento, QStringLiteral("EditAlto"));
    fila(formElemento, QStringLiteral("Alt&o:"), editAlto);
    // Colours as the template keeps them (#RRGGBB); an empty fill is none.
    const QRegularExpression hex(QStringLiteral("#[0-9A-Fa-f]{6}"));
    editColor = new QLineEdit(grupoElemento);
    editColor->setObjectName(QStringLiteral("EditColor"));
    editColor->setPlaceholderText(QStringLiteral("#RRGGBB"));
    editColor->setValidator(new QRegularExpressionValidator(hex, editColor));
    fila(formElemento, QStringLiteral("Color:"), editColor);
    editRelleno = new QLineEdit(grupoElemento);
    editRelleno->setObjectName(QStringLiteral("EditRelleno"));
    editRelleno->setPlaceholderText(QStringLiteral("sin relleno"));
    editRelleno->setValidator(new QRegularExpressionValidator(hex, editRelleno));
    fila(formElemento, QStringLiteral("Relleno:"), editRelleno);
    // The stroke thickness is capped at 10 mm and allows hundredths, stepping by 0.1.
    editGrosor = medida(grupoElemento, QStringLiteral("EditGrosor"), 10);
    editGrosor->setDecimals(2);
    editGrosor->setSingleStep(0.1);
    fila(formElemento, QStringLiteral("Gro&sor:"), editGrosor);

    grupoBanda = new QGroupBox(QStringLiteral("Banda"), this);
    auto *formBanda = new QFormLayout(grupoBanda);
    editAltoBanda = medida(grupoBanda, QStringLiteral("EditAltoBanda"));
    // A band is at least 1 mm high; the paper spin boxes below hold at least 50 mm.
    editAltoBanda->setMinimum(1);
    fila(formBanda, QStringLiteral("Altura de la ban&da:"), editAltoBanda);
    comboConjuntoBanda = new QComboBox(grupoBanda);
    comboConjuntoBanda->setObjectName(QStringLiteral("ComboConjuntoBanda"));
    fila(formBanda, QStringLiteral("Conjunto d&e la banda:"), comboConjuntoBanda);
    comboCampoGrupo = new QComboBox(grupoBanda);
    comboCampoGrupo->setObjectName(QStringLiteral("ComboCampoGrupo"));
    fila(formBanda, QStringLiteral("Campo de &grupo:"), comboCampoGrupo);

    grupoPagina = new QGroupBox(QStringLiteral("Página"), this);
    auto *formPagina = new QFormLayout(grupoPagina);
    editAnchoPapel = medida(grupoPagina, QStringLiteral("EditAnchoPapel"));
    editAnchoPapel->setMinimum(50);
    fila(formPagina, QStringLiteral("Ancho del &papel:"), editAnchoPapel);
    editAltoPapel = medida(grupoPagina, QStringLiteral("EditAltoPapel"));
    editAltoPapel->setMinimum(50);
    fila(formPagina, QStringLiteral("Alto del papel:"), editAltoPapel);
    checkHorizontal = new QCheckBox(QStringLiteral("Hori&zontal"), grupoPagina);
    checkHorizontal->setObjectName(QStringLiteral("CheckHorizontal"));
    formPagina->addRow(checkHorizontal);
    editMargenIzquierdo = medida(grupoPagina, QStringLiteral("EditMargenIzquierdo"), 500);
    fila(formPagina, QStringLiteral("Margen izquierdo:"), editMargenIzquierdo);
    editMargenDerecho = medida(grupoPagina, QStringLiteral("EditMargenDerecho"), 500);
    fila(formPagina, QStringLiteral("Margen derecho:"), editMargenDerecho);
    editMargenSuperior = medida(grupoPagina, QStringLiteral("EditMargenSuperior"), 500);
    fila(formPagina, QStringLiteral("Margen superior:"), editMargenSuperior);
    editMargenInferior = medida(grupoPagina, QStringLiteral("EditMargenInferior"), 500);
    fila(formPagina, QStringLiteral("Margen inferior:"), editMargenInferior);

    // A null FuentesInforme leaves both dataset combos with only their first entry.
    const QStringList nombres = m_fuentes ? m_fuentes->nombres() : QStringList();
    // The first entry's data is an empty string, meaning no dataset of its own. campos() turns
    // that into the band's dataset for an item and into the main dataset otherwise.
    comboConjunto->addItem(QStringLiteral("(el de la banda)"), QString());
    comboConjuntoBanda->addItem(QStringLiteral("(el principal)"), QString());
    for (const QString &n : nombres) {
        comboConjunto->addItem(n, n);
        comboConjuntoBanda->addItem(n, n);
    }

    // Long dataset and font names must not widen the panel past its column.
    for (QComboBox *c : findChildren<QComboBox *>()) {
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(12);
    }

    auto *capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(grupoElemento);
    capa->addWidget(grupoBanda);
    capa->addWidget(grupoPagina);
    capa->addStretch(1);

    // Text fields apply on editingFinished and combos on activated, which only user interaction
    // emits. Spin boxes (without keyboard tracking) and check boxes apply on valueChanged and
    // toggled, which refrescar's setters also emit; m_cargando stops those.
    const auto elemento = [this] { aplicarElemento(); };
    connect(editTexto, &QLineEdit::editingFinished, this, elemento);
    connect(comboConjunto, &QComboBox::activated, this, [this] {
        // Another dataset: its fields are offered, none is taken for the user.
        llenarCampos(comboCampo, comboConjunto->currentData().toString(), QString());
        aplicarElemento();
    });
    connect(comboCampo, &QComboBox::activated, this, elemento);
    connect(comboExpresion, &QComboBox::activated, this, elemento);
    connect(comboFuente, &QFontComboBox::activated, this, elemento);
    connect(editPuntos, &QDoubleSpinBox::valueChanged, this, elemento);
    for (QCheckBox *c : {checkNegrita, checkCursiva, checkSubrayado, checkAjustar})
        connect(c, &QCheckBox::toggled, this, elemento);
    connect(comboAlineacion, &QComboBox::activated, this, elemento);
    connect(editColor, &QLineEdit::editingFinished, this, elemento);
    connect(editRelleno, &QLineEdit::editingFinished, this, elemento);
    connect(editGrosor, &QDoubleSpinBox::valueChanged, this, elemento);
    for (QDoubleSpinBox *s : {editX, editY, editAncho, editAlto})
        connect(s, &QDoubleSpinBox::valueChanged, this, elemento);
    const auto banda = [this] { aplicarBanda(); };
    connect(editAltoBanda, &QDoubleSpinBox::valueChanged, this, banda);
    connect(comboConjuntoBanda, &QComboBox::activated, this, banda);
    connect(comboCampoGrupo, &QComboBox::activated, this, banda);
    for (QDoubleSpinBox *s : {editAnchoPapel, editAltoPapel, editMargenIzquierdo, editMargenDerecho,
                              editMargenSuperior, editMargenInferior})
        connect(s, &QDoubleSpinBox::valueChanged, this, [this] { aplicarPagina(); });
    connect(checkHorizontal, &QCheckBox::toggled, this, [this] { aplicarPagina(); });
    // Edits from the canvas, undo and this panel's own changes all come back as a refresh.
    connect(&m_edicion, &EdicionPlantilla::cambiada, this, &PanelPropiedadesInforme::refrescar);
    // The panel starts with no selection, so the item and band groups are disabled and only the
    // page can be edited.
    mostrar(-1, -1);
}

// Resolves the dataset in order: the one given, then the selected band's own, then the main one.
// Example: an item with no dataset, in a band whose dataset is "X", lists X's fields.
QStringList PanelPropiedadesInforme::campos(const QString &conjunto) const
{
    if (!m_fuentes)
        return {};
    QString nombre = conjunto;
    if (nombre.isEmpty() && m_banda >= 0 && m_banda < m_edicion.plantilla().bandas.size())
        nombre = m_edicion.plantilla().bandas[m_banda].conjunto;
    if (nombre.isEmpty())
        nombre = m_fuentes->nombrePrincipal();
    return m_fuentes->campos(nombre);
}

void PanelPropiedadesInforme::llenarCampos(QComboBox *combo, const QString &conjunto,
                                           const QString &actual)
{
    // The list is rebuilt with an empty first entry, so index 0 means no field.
    combo->clear();
    combo->addItem(QString());
    const QStringList lista = campos(conjunto);
    combo->addItems(lista);
    // A field the template names but the dataset does not offer is kept, so it is not lost
    // by opening the panel; the preview says what is missing.
    if (!actual.isEmpty() && !lista.contains(actual, Qt::CaseInsensitive))
        combo->addItem(actual);
    // MatchFixedString compares without case, like the contains check above. A name that is not
    // found gives -1, which becomes 0, the empty entry.
    combo->setCurrentIndex(std::max(0, combo->findText(actual, Qt::MatchFixedString)));
}

void PanelPropiedadesInforme::mostrar(int banda, int elemento)
{
    m_banda = banda;
    m_elemento = elemento;
    // The indices are stored without checking; refrescar tolerates a band out of range and a
    // missing item.
    refrescar();
}

void PanelPropiedadesInforme::refrescar()
{
    // m_cargando stays raised for the whole load. Without it, each setValue or setChecked would
    // call an apply method with a half-filled form and write mixed values into the template.
    m_cargando = true;
    const PlantillaInforme &p = m_edicion.plantilla();
    const bool hayBanda = m_banda >= 0 && m_banda < p.bandas.size();
    const ElementoInforme *e = hayBanda ? m_edicion.elemento(m_banda, m_elemento) : nullptr;
    grupoElemento->setEnabled(e != nullptr);
    grupoBanda->setEnabled(hayBanda);
    if (e) {
        etiquetaTipo->setText(PlantillaInforme::nombreElemento(e->tipo));
        // Determines which fields apply to each item type. A Suma expression needs a field to add
        // up, so it enables Campo; the other expressions do not.
        const bool conTexto = e->tipo == TipoElemento::Texto || e->tipo == TipoElemento::Expresion
                              || e->tipo == TipoElemento::CodigoBarras;
        const bool conCampo = e->tipo == TipoElemento::Campo || e->tipo == TipoElemento::Imagen
                              || e->tipo == TipoElemento::CodigoBarras
                              || (e->tipo == TipoElemento::Expresion
                                  && e->expresion == TipoExpresion::Suma);
        const bool conFuente = e->tipo == TipoElemento::Texto || e->tipo == TipoElemento::Campo
                               || e->tipo == TipoElemento::Expresion;
        editTexto->setText(e->texto);
        editTexto->setEnabled(conTexto);
        comboConjunto->setCurrentIndex(std::max(0, comboConjunto->findData(e->conjunto)));
        // The dataset combo stays disabled for every expression, Suma included. A Suma picks its
        // field from the list built for the item's stored dataset.
        comboConjunto->setEnabled(conCampo && e->tipo != TipoElemento::Expresion);
        llenarCampos(comboCampo, e->conjunto, e->campo);
        comboCampo->setEnabled(conCampo);
        // An expression not listed in kExpresiones finds no entry (-1), which leaves the combo
        // blank.
        comboExpresion->setCurrentIndex(comboExpresion->findData(static_cast<int>(e->expresion)));
        comboExpresion->setEnabled(e->tipo == TipoElemento::Expresion);
        comboFuente->setCurrentFont(QFont(e->fuente.familia));
        // The family the combo actually shows may be a substitute for e->fuente.familia.
        // aplicarElemento compares against it to tell a real choice from that substitution.
        m_familiaMostrada = comboFuente->currentFont().family();
        editPuntos->setValue(e->fuente.puntos);
        checkNegrita->setChecked(e->fuente.negrita);
        checkCursiva->setChecked(e->fuente.cursiva);
        checkSubrayado->setChecked(e->fuente.subrayado);
        checkAjustar->setChecked(e->ajustarTexto);
        for (QWidget *w : std::initializer_list<QWidget *>{comboFuente, editPuntos, checkNegrita,
                                                            checkCursiva, checkSubrayado,
                                                            comboAlineacion, checkAjustar})
            w->setEnabled(conFuente);
        comboAlineacion->setCurrentIndex(comboAlineacion->findData(static_cast<int>(e->alineacion)));
        editX->setValue(e->x);
        editY->setValue(e->y);
        editAncho->setValue(e->ancho);
        editAlto->setValue(e->alto);
        // Thickness applies to lines and boxes, fill only to boxes, and colour to every type but
        // images.
        const bool trazo = e->tipo == TipoElemento::Linea || e->tipo == TipoElemento::Recuadro;
        editColor->setText(e->color);
        editColor->setEnabled(e->tipo != TipoElemento::Imagen);
        editRelleno->setText(e->relleno);
        editRelleno->setEnabled(e->tipo == TipoElemento::Recuadro);
        editGrosor->setValue(e->grosor);
        editGrosor->setEnabled(trazo);
    } else {
        etiquetaTipo->clear();
        editTexto->clear();
    }
    if (hayBanda) {
        const BandaInforme &b = p.bandas[m_banda];
        grupoBanda->setTitle(QStringLiteral("Banda: %1").arg(PlantillaInforme::nombreBanda(b.tipo)));
        editAltoBanda->setValue(b.alto);
        comboConjuntoBanda->setCurrentIndex(std::max(0, comboConjuntoBanda->findData(b.conjunto)));
        const bool grupo = b.tipo == TipoBanda::CabeceraGrupo || b.tipo == TipoBanda::PieGrupo;
        // Groups change on a field of the detail band's dataset.
        QString detalle;
        if (const BandaInforme *d = p.banda(TipoBanda::Detalle))
            detalle = d->conjunto;
        // Example: for a group header whose own dataset is "Y", with a detail band that has no
        // dataset, clearing m_banda makes campos() list the main dataset's fields instead of Y's.
        // The index is restored right after.
        const int guardada = m_banda;
        m_banda = -1; // the group field is of the detail dataset, not of this band's
        llenarCampos(comboCampoGrupo, detalle, b.campoGrupo);
        m_banda = guardada;
        comboCampoGrupo->setEnabled(grupo);
    } else {
        grupoBanda->setTitle(QStringLiteral("Banda"));
    }
    // The page fields are always loaded, since the page group is never disabled.
    const PaginaInforme &pagina = p.pagina;
    editAnchoPapel->setValue(pagina.ancho);
    editAltoPapel->setValue(pagina.alto);
    checkHorizontal->setChecked(pagina.horizontal);
    editMargenIzquierdo->setValue(pagina.margenIzquierdo);
    editMargenDerecho->setValue(pagina.margenDerecho);
    editMargenSuperior->setValue(pagina.margenSuperior);
    editMargenInferior->setValue(pagina.margenInferior);
    m_cargando = false;
}

void PanelPropiedadesInforme::aplicarPagina()
{
    if (m_cargando)
        return;
    // The page is copied from the template so any property the form does not show is kept.
    PaginaInforme pagina = m_edicion.plantilla().pagina;
    pagina.ancho = editAnchoPapel->value();
    pagina.alto = editAltoPapel->value();
    pagina.horizontal = checkHorizontal->isChecked();
    pagina.margenIzquierdo = editMargenIzquierdo->value();
    pagina.margenDerecho = editMargenDerecho->value();
    pagina.margenSuperior = editMargenSuperior->value();
    pagina.margenInferior = editMargenInferior->value();
    // Margins that leave no room to print are refused: the page stays as it was.
    if (pagina.anchoUtil() < 10 || pagina.altoImpreso() - pagina.margenSuperior - pagina.margenInferior < 10) {
        refrescar();
        return;
    }
    m_edicion.cambiarPagina(pagina);
}

void PanelPropiedadesInforme::aplicarElemento()
{
    if (m_cargando)
        return;
    // The result is null when the selection is a band or nothing, so nothing is written.
    const ElementoInforme *actual = m_edicion.elemento(m_banda, m_elemento);
    if (!actual)
        return;
    // The stored item is copied and only enabled widgets overwrite it, so values a disabled widget
    // shows never reach the item.
    ElementoInforme e = *actual;
    if (editTexto->isEnabled())
        e.texto = editTexto->text();
    if (comboConjunto->isEnabled())
        e.conjunto = comboConjunto->currentData().toString();
    if (comboCampo->isEnabled())
        e.campo = comboCampo->currentText();
    // The expression is read by the item's type, which is the same condition that enables its
    // combo.
    if (e.tipo == TipoElemento::Expresion)
        e.expresion = static_cast<TipoExpresion>(comboExpresion->currentData().toInt());
    if (comboFuente->isEnabled()) {
        // A family this machine lacks shows as a substitute: it is kept unless the user
        // chose another.
        if (comboFuente->currentFont().family() != m_familiaMostrada)
            e.fuente.familia = comboFuente->currentFont().family();
        e.fuente.puntos = editPuntos->value();
        e.fuente.negrita = checkNegrita->isChecked();
        e.fuente.cursiva = checkCursiva->isChecked();
        e.fuente.subrayado = checkSubrayado->isChecked();
        e.alineacion = static_cast<Alineacion>(comboAlineacion->currentData().toInt());
        e.ajustarTexto = checkAjustar->isChecked();
    }
    // Position and size apply to every type, so they are always taken from the form.
    e.x = editX->value();
    e.y = editY->value();
    e.ancho = editAncho->value();
    e.alto = editAlto->value();
    // A colour half typed is not taken: the item keeps the one it had.
    if (editColor->isEnabled() && editColor->hasAcceptableInput())
        e.color = editColor->text();
    // An empty fill box clears the fill; a partly typed colour is ignored and the old fill stays.
    if (editRelleno->isEnabled()) {
        if (editRelleno->text().isEmpty())
            e.relleno.clear();
        else if (editRelleno->hasAcceptableInput())
            e.relleno = editRelleno->text();
    }
    if (editGrosor->isEnabled())
        e.grosor = editGrosor->value();
    // The open step is closed first, so this change does not join a drag or key run begun on the
    // canvas.
    m_edicion.cerrarPaso();
    m_edicion.cambiarElemento(m_banda, m_elemento, e);
}

void PanelPropiedadesInforme::aplicarBanda()
{
    if (m_cargando || m_banda < 0)
        return;
    // For bands that are not group header or footer the combo is disabled, and the stored group
    // field is passed back unchanged, so saving the height or dataset does not erase it.
    QString grupo = comboCampoGrupo->isEnabled() ? comboCampoGrupo->currentText() : QString();
    if (!comboCampoGrupo->isEnabled() && m_banda < m_edicion.plantilla().bandas.size())
        grupo = m_edicion.plantilla().bandas[m_banda].campoGrupo;
    m_edicion.cambiarBanda(m_banda, editAltoBanda->value(),
                           comboConjuntoBanda->currentData().toString(), grupo);
}

} // namespace rma
