/*
 * Shows a ConjuntoDatos in a table view through an inner model that adds titles from the column
 * list and a current-row mark. A delegate paints the focused current row and edits cells with
 * TbvDBEdit. Each column is a tab-separated string (field, width in characters, title with "~" as
 * a line break, marks); m_columnas is the working list, the design seeds it and ColumnasIniciales
 * keeps a reference list. aplicarColumnas and aplicarAnchos push the list into the model and the
 * header, and capturarAnchos reads the user's widths back. A saved layout is loaded from
 * TbvAlmacenRejillas the first time the dataset is open or the grid gets the focus, and saved on
 * focus-out when it changed; the current cell and the dataset row follow each other, with
 * m_siguiendo stopping the echo.
 */
#include "ui/TbvDBGrid.h"

#include "data/Campo.h"
#include "data/ConjuntoDatos.h"
#include "data/Mensajes.h"
#include "data/ModeloConjuntoDatos.h"
#include "ui/AccesibleRejilla.h"
#include "ui/TbvAlmacenRejillas.h"
#include "ui/TbvComun.h"
#include "ui/TbvDBEdit.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolButton>

namespace rma {

// ------------------------------------------------------------------------------ model

// The dataset's model with the grid's own column titles and the current-row mark.
class TbvDBGrid::Modelo : public ModeloConjuntoDatos
{
public:
    Modelo(ConjuntoDatos *conjunto, QObject *parent) : ModeloConjuntoDatos(conjunto, parent) {}

    // The upper-case key makes the lookup ignore the case of the field names in the design.
    QHash<QString, QString> titulos; // by field name in upper case

    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol) const override
    {
        // The vertical header shows an arrow only at the dataset's current row; every other role
        // is empty.
        if (orientacion == Qt::Vertical) {
            if (rol == Qt::DisplayRole)
                return conjunto() && conjunto()->filaActual() == seccion ? QStringLiteral("▸")
                                                                         : QString();
            return {};
        }
        // A title from the column list wins over the base model's header.
        if (rol == Qt::DisplayRole) {
            if (const Campo *c = campoDeColumna(seccion)) {
                const auto it = titulos.constFind(c->nombre().toUpper());
                if (it != titulos.constEnd()) return *it;
            }
        }
        return ModeloConjuntoDatos::headerData(seccion, orientacion, rol);
    }
};

// ------------------------------------------------------------------------------ delegate

// Paints the current row of the focused grid navy with white bold text, and edits cells with
// the module's edit (decimal separator of floating-point columns, whole text selected).
class TbvDBGrid::Delegado : public QStyledItemDelegate
{
public:
    explicit Delegado(TbvDBGrid *rejilla) : QStyledItemDelegate(rejilla), m_rejilla(rejilla) {}

    void paint(QPainter *p, const QStyleOptionViewItem &opcion,
               const QModelIndex &indice) const override
    {
        // Only the current row of a grid that has the focus gets the special colours; every other
        // cell is painted normally.
        if (m_rejilla->hasFocus() && indice.row() == m_rejilla->currentIndex().row()) {
            QStyleOptionViewItem o = opcion;
            initStyleOption(&o, indice);
            p->fillRect(o.rect, QColor(0x00, 0x00, 0x80));
            o.font.setBold(true);
            o.palette.setColor(QPalette::Text, Qt::white);
            o.palette.setColor(QPalette::HighlightedText, Qt::white);
            o.palette.setColor(QPalette::Highlight, QColor(0x00, 0x00, 0x80));
            o.backgroundBrush = QBrush(QColor(0x00, 0x00, 0x80));
            // Clearing HasFocus drops the cell's focus frame in both branches.
            o.state &= ~QStyle::State_HasFocus;
            const QWidget *w = o.widget;
            QStyle *estilo = w ? w->style() : nullptr;
            if (estilo) estilo->drawControl(QStyle::CE_ItemViewItem, &o, p, w);
            return;
        }
        QStyleOptionViewItem o = opcion;
        o.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(p, o, indice);
    }

    QWidget *createEditor(QWidget *padre, const QStyleOptionViewItem &opcion,
                          const QModelIndex &indice) const override
    {
        // Logical fields, and columns with no field, keep Qt's default editor. All others get
        // TbvDBEdit: frameless, with Enter left to the grid, the whole text selected and decimal
        // typing for floating-point fields.
        const Campo *c = m_rejilla->campoDeColumna(indice.column());
        if (!c || c->tipo() == TipoDato::Logico)
            return QStyledItemDelegate::createEditor(padre, opcion, indice);
        auto *e = new TbvDBEdit(padre);
        e->setFrame(false);
        e->setEnterToTab(false);
        e->setEnRejilla(true);
        e->setDecimal(c->esFlotante());
        if (c->esNumerico()) e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return e;
    }

    void setEditorData(QWidget *editor, const QModelIndex &indice) const override
    {
        if (auto *e = qobject_cast<TbvDBEdit *>(editor)) {
            const Campo *c = m_rejilla->campoDeColumna(indice.column());
            const QVariant v = indice.data(Qt::EditRole);
            // A null value starts empty. Any other value starts from its display text, with every
            // "." removed in numeric fields: "1.234" becomes "1234".
            QString t = v.isNull() ? QString() : indice.data(Qt::DisplayRole).toString();
            if (c && c->esNumerico() && !v.isNull()) t.remove(QLatin1Char('.'));
            e->setText(t);
            return;
        }
        QStyledItemDelegate::setEditorData(editor, indice);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *modelo,
                      const QModelIndex &indice) const override
    {
        if (auto *e = qobject_cast<TbvDBEdit *>(editor)) {
            Campo *c = m_rejilla->campoDeColumna(indice.column());
            // textoTecleado, when set, gets the first chance at the text. The dataset is moved to
            // the edited row before it, so it sees the right record; when it returns true the
            // model is not written, and errors are reported by ejecutarInformando.
            if (c && m_rejilla->textoTecleado) {
                bool tomado = false;
                ejecutarInformando([&] {
                    ConjuntoDatos *d = m_rejilla->conjunto();
                    if (d->filaActual() != indice.row()) d->moverA(indice.row());
                    tomado = m_rejilla->textoTecleado(*c, e->text());
                });
                if (tomado) return;
            }
            // Otherwise the text goes to the model as EditRole, and the model converts it.
            ejecutarInformando([&] { modelo->setData(indice, e->text(), Qt::EditRole); });
            return;
        }
        QStyledItemDelegate::setModelData(editor, modelo, indice);
    }

private:
    TbvDBGrid *m_rejilla;
};

// ------------------------------------------------------------------------------ columns

TbvDBGrid::Columna TbvDBGrid::Columna::desdeTexto(const QString &texto)
{
    // Missing parts take defaults: width 10 when absent, non-numeric or not positive, and the
    // field name as title when there is no third part. The marks rejoin the remaining parts with
    // tabs. Example: "NOMBRE\t30" gives field NOMBRE, width 30, title NOMBRE and no marks.
    const QStringList partes = texto.split(QLatin1Char('\t'));
    Columna c;
    c.campo = partes.value(0).trimmed();
    bool ok = false;
    const int ancho = partes.value(1).trimmed().toInt(&ok);
    c.ancho = ok && ancho > 0 ? ancho : 10;
    c.titulo = partes.size() > 2 ? partes[2] : c.campo;
    c.marcas = partes.mid(3).join(QLatin1Char('\t'));
    return c;
}

QString TbvDBGrid::Columna::texto() const
{
    // Reverses desdeTexto; empty marks leave out the trailing tab, so the string round-trips.
    QString t = campo + QLatin1Char('\t') + QString::number(ancho) + QLatin1Char('\t') + titulo;
    if (!marcas.isEmpty()) t += QLatin1Char('\t') + marcas;
    return t;
}

namespace {
// A column for a field the design does not name: its label, as wide as its values usually are.
QString columnaDeCampo(const Campo &c)
{
    // Example: a text field of size 60 gets 40 and one of size 2 gets 4; numeric fields get 12 and
    // date-times 16. The width is then raised to the label's length, so a 13-character label on a
    // numeric field gives 13.
    int ancho = 10;
    if (c.esTexto())
        ancho = qBound(4, c.tamano(), 40);
    else if (c.esNumerico())
        ancho = 12;
    else if (c.tipo() == TipoDato::FechaHora)
        ancho = 16;
    ancho = qMax(ancho, static_cast<int>(c.etiqueta().size()));
    return TbvDBGrid::Columna{c.nombre(), ancho, c.etiqueta(), {}}.texto();
}
} // namespace

// ------------------------------------------------------------------------------ grid

TbvDBGrid::TbvDBGrid(QWidget *parent) : QTableView(parent)
{
    AccesibleRejilla::instalar();
    setItemDelegate(new Delegado(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Cells cannot be edited until setEditable.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    setWordWrap(false);
    setTabKeyNavigation(true);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setCornerButtonEnabled(false);
    // Fixed row heights: the view never measures rows it does not show.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Row height is the font height plus 8 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    verticalHeader()->setFixedWidth(18);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setMinimumSectionSize(24);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TbvDBGrid::tituloPulsado);
    // Widths set by code (m_aplicando) are not taken as the user's choice.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        if (!m_aplicando) capturarAnchos();
    });

    // The corner button stays hidden until setBotonEsquinaVisible, and updateGeometries places it.
    m_esquina = new QToolButton(this);
    m_esquina->setObjectName(QStringLiteral("BotonEsquina"));
    m_esquina->setText(QStringLiteral("⇅"));
    m_esquina->setAutoRaise(true);
    m_esquina->setFocusPolicy(Qt::NoFocus);
    m_esquina->hide();
    connect(m_esquina, &QToolButton::clicked, this, &TbvDBGrid::botonEsquinaPulsado);
}

TbvDBGrid::~TbvDBGrid() = default;

void TbvDBGrid::setConjunto(ConjuntoDatos *conjunto)
{
    // The old dataset's connections to this grid are cut, so it no longer moves the grid.
    if (m_conjunto) disconnect(m_conjunto, nullptr, this, nullptr);
    QAbstractItemModel *viejo = model();
    m_conjunto = conjunto;
    m_modelo = conjunto ? new Modelo(conjunto, this) : nullptr;
    if (m_modelo) m_modelo->setPresentacion(&m_presentacion);
    setModel(m_modelo);
    // The old model is deleted only when this grid owned it, and only later, after setModel has
    // let go of it.
    if (viejo && viejo->parent() == this) viejo->deleteLater();
    if (!conjunto) return;
    // The saved layout is loaded once, the first time the dataset is open. After that every
    // opening or reset only reapplies the widths and moves to the dataset's row.
    auto alAbrir = [this] {
        if (!m_disposicionCargada && m_conjunto && m_conjunto->activo()) {
            m_disposicionCargada = true;
            cargarDisposicion();
        }
        aplicarAnchos();
        if (m_conjunto) seguirConjunto(m_conjunto->filaActual());
    };
    connect(conjunto, &ConjuntoDatos::abierto, this, alAbrir);
    connect(conjunto, &ConjuntoDatos::reiniciado, this, alAbrir);
    connect(conjunto, &ConjuntoDatos::posicionCambiada, this, &TbvDBGrid::seguirConjunto);
    // Columns are applied before alAbrir, so the widths and the row land on the right columns.
    aplicarColumnas();
    if (conjunto->activo()) alAbrir();
}

ModeloConjuntoDatos *TbvDBGrid::modelo() const
{
    return m_modelo;
}

void TbvDBGrid::setEditable(bool editable)
{
    if (m_modelo) m_modelo->setEditable(editable);
    // Editable cells open on a double-click, the platform edit key or any typed key.
    setEditTriggers(editable
                        ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed
                        : QAbstractItemView::NoEditTriggers);
}

void TbvDBGrid::setEnterToTab(bool v)
{
    m_enterToTab = v;
    // With EnterToTab off, Tab leaves the grid as it does in other widgets.
    setTabKeyNavigation(v);
}

void TbvDBGrid::setColumnasDiseno(const QStringList &columnas)
{
    m_diseno = columnas;
    // The design replaces the working list only while that list is empty, so a layout set or
    // loaded earlier wins.
    if (m_columnas.isEmpty()) {
        m_columnas = columnas;
        aplicarColumnas();
    }
}

QStringList TbvDBGrid::ColumnasIniciales()
{
    // Computed once and cached: the design, or else every visible field of the open dataset. While
    // the dataset is closed the list stays empty and is tried again on the next call.
    if (m_iniciales.isEmpty()) {
        if (!m_diseno.isEmpty()) {
            m_iniciales = m_diseno;
        } else if (m_conjunto && m_conjunto->activo()) {
            for (int i = 0; i < m_conjunto->numeroCampos(); ++i)
                if (m_conjunto->campo(i).visible())
                    m_iniciales.append(columnaDeCampo(m_conjunto->campo(i)));
        }
    }
    return m_iniciales;
}

QStringList TbvDBGrid::Columnas() const
{
    // Without explicit columns, the visible fields of the open dataset are returned; they are
    // rebuilt on each call and not stored.
    if (!m_columnas.isEmpty() || !m_conjunto || !m_conjunto->activo()) return m_columnas;
    QStringList r;
    for (int i = 0; i < m_conjunto->numeroCampos(); ++i)
        if (m_conjunto->campo(i).visible()) r.append(columnaDeCampo(m_conjunto->campo(i)));
    return r;
}

void TbvDBGrid::setColumnas(const QStringList &columnas)
{
    m_columnas = columnas;
    // Marks the layout changed, so focus-out saves it.
    m_cambiada = true;
    aplicarColumnas();
    Q_EMIT columnasCambiadas();
}

void TbvDBGrid::restaurarColumnasIniciales()
{
    setColumnas(ColumnasIniciales());
}

void TbvDBGrid::mostrarVista(const QList<int> &posiciones)
{
    const QStringList iniciales = ColumnasIniciales();
    // Example: positions {3,0,3,9} with 5 initial columns are sorted to {0,3,3,9}. 9 is out of
    // range and the second 3 is a duplicate, so the view shows columns 0 and 3. Only the first
    // kMaximoVista positions count.
    QList<int> orden = posiciones.mid(0, kMaximoVista);
    std::sort(orden.begin(), orden.end());
    QStringList vista;
    for (int p : std::as_const(orden))
        if (p >= 0 && p < iniciales.size() && !vista.contains(iniciales[p]))
            vista.append(iniciales[p]);
    setColumnas(vista);
}

void TbvDBGrid::renombrarTitulo(const QString &campo, const QString &titulo)
{
    auto renombrar = [&](QStringList &lista) {
        for (QString &t : lista) {
            Columna c = Columna::desdeTexto(t);
            if (c.campo.compare(campo, Qt::CaseInsensitive) == 0) {
                c.titulo = titulo;
                t = c.texto();
            }
        }
    };
    // Derived columns become explicit, so the new title has a list to live in. With saving on, the
    // initial list is renamed as well and the layout is saved.
    if (m_columnas.isEmpty()) m_columnas = Columnas();
    renombrar(m_columnas);
    if (m_guardarColumnas) {
        ColumnasIniciales();
        renombrar(m_iniciales);
    }
    aplicarColumnas();
    if (m_guardarColumnas) guardarDisposicion();
}

QString TbvDBGrid::tituloDe(const QString &campo) const
{
    const QStringList columnas = Columnas();
    for (const QString &t : columnas) {
        const Columna c = Columna::desdeTexto(t);
        if (c.campo.compare(campo, Qt::CaseInsensitive) == 0) return c.titulo;
    }
    // Empty when the field is not among the columns.
    return {};
}

void TbvDBGrid::aplicarColumnas()
{
    if (!m_modelo) return;
    // While the model's columns are rebuilt, header resizes are not captured as user widths.
    m_aplicando = true;
    QStringList nombres;
    m_modelo->titulos.clear();
    for (const QString &t : std::as_const(m_columnas)) {
        const Columna c = Columna::desdeTexto(t);
        nombres.append(c.campo);
        QString titulo = c.titulo;
        // "~" becomes a line break in the header title.
        m_modelo->titulos.insert(c.campo.toUpper(),
                                 titulo.replace(QLatin1Char('~'), QLatin1Char('\n')));
    }
    m_modelo->setColumnas(nombres);
    m_aplicando = false;
    aplicarAnchos();
    if (m_conjunto && m_conjunto->activo()) seguirConjunto(m_conjunto->filaActual());
}

int TbvDBGrid::anchoCaracter() const
{
    // At least 1, so capturarAnchos never divides by zero.
    return qMax(1, fontMetrics().averageCharWidth());
}

void TbvDBGrid::aplicarAnchos()
{
    if (!m_modelo) return;
    m_aplicando = true;
    const QStringList columnas = Columnas();
    QFont negrita = horizontalHeader()->font();
    negrita.setBold(true);
    const QFontMetrics fmTitulo(negrita);
    for (int i = 0; i < m_modelo->columnCount(); ++i) {
        const Campo *c = m_modelo->campoDeColumna(i);
        if (!c) continue;
        for (const QString &t : columnas) {
            const Columna col = Columna::desdeTexto(t);
            if (col.campo.compare(c->nombre(), Qt::CaseInsensitive) == 0) {
                // Never narrower than its title, which the header draws in bold.
                int titulo = 0;
                for (const QString &linea : col.titulo.split(QLatin1Char('~')))
                    titulo = qMax(titulo, fmTitulo.horizontalAdvance(linea));
                // Example: width 10 with 7-pixel characters gives 84; a 60-pixel bold title needs
                // 78, so the section is 84. The first matching entry wins, and columns with no
                // field are skipped.
                horizontalHeader()->resizeSection(
                    i, qMax(col.ancho * anchoCaracter() + 14, titulo + 18));
                break;
            }
        }
    }
    m_aplicando = false;
}

void TbvDBGrid::capturarAnchos()
{
    // Only explicit columns take widths back.
    if (!m_modelo || m_columnas.isEmpty()) return;
    for (int i = 0; i < m_modelo->columnCount(); ++i) {
        const Campo *c = m_modelo->campoDeColumna(i);
        if (!c) continue;
        for (QString &t : m_columnas) {
            Columna col = Columna::desdeTexto(t);
            if (col.campo.compare(c->nombre(), Qt::CaseInsensitive) == 0) {
                // The stretched last column says nothing about the width the user chose.
                if (i == m_modelo->columnCount() - 1 && horizontalHeader()->stretchLastSection())
                    break;
                // Reverses aplicarAnchos, rounded to the nearest character: with 7-pixel
                // characters, 84 pixels gives (84-14+3)/7 = 10. The result is at least 1, and only
                // a real change marks the layout changed.
                col.ancho =
                    qMax(1, (horizontalHeader()->sectionSize(i) - 14 + anchoCaracter() / 2) /
                                anchoCaracter());
                if (t != col.texto()) m_cambiada = true;
                t = col.texto();
                break;
            }
        }
    }
}

int TbvDBGrid::columnaActual() const
{
    // Column 0 when there is no current cell.
    return currentIndex().isValid() ? currentIndex().column() : 0;
}

Campo *TbvDBGrid::campoActual() const
{
    return campoDeColumna(columnaActual());
}

Campo *TbvDBGrid::campoDeColumna(int columna) const
{
    return m_modelo ? m_modelo->campoDeColumna(columna) : nullptr;
}

// ------------------------------------------------------------------------------ layout

QString TbvDBGrid::seccionRejilla() const
{
    // An explicit section wins. Otherwise the name is the first ancestor whose class name, after
    // any namespace, starts with TForm, a dot, and the grid's object name (or "Rejilla" when it
    // has none).
    if (!m_seccion.isEmpty()) return m_seccion;
    QString pantalla;
    for (const QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        QString clase = QString::fromLatin1(w->metaObject()->className());
        clase = clase.mid(clase.lastIndexOf(QLatin1Char(':')) + 1);
        if (clase.startsWith(QLatin1String("TForm"))) {
            pantalla = clase;
            break;
        }
    }
    const QString nombre = objectName().isEmpty() ? QStringLiteral("Rejilla") : objectName();
    return pantalla.isEmpty() ? nombre : pantalla + QLatin1Char('.') + nombre;
}

bool TbvDBGrid::guardarDisposicion()
{
    if (!m_guardarColumnas) return false;
    // The explicit columns, or else the derived ones; with none, nothing is saved.
    if (m_columnas.isEmpty()) m_columnas = Columnas();
    if (m_columnas.isEmpty()) return false;
    capturarAnchos();
    TbvAlmacenRejillas::Disposicion d;
    // The number of initial columns is saved, so a later load can tell the design changed.
    d.columnasIniciales = static_cast<int>(ColumnasIniciales().size());
    d.columnas = m_columnas;
    // Cleared before saving, whatever the store returns.
    m_cambiada = false;
    return TbvAlmacenRejillas::guardar(seccionRejilla(), d);
}

bool TbvDBGrid::cargarDisposicion()
{
    if (!m_guardarColumnas) return false;
    const auto d = TbvAlmacenRejillas::leer(seccionRejilla());
    if (!d) return false;
    const int iniciales = static_cast<int>(ColumnasIniciales().size());
    // With m_filtrarRejillas set and a known count that differs, the current layout overwrites the
    // stored one and nothing is loaded.
    if (m_filtrarRejillas && iniciales > 0 && d->columnasIniciales != iniciales) {
        // The grid was designed again since: its own layout replaces the stale one.
        guardarDisposicion();
        return false;
    }
    QStringList validas;
    for (const QString &t : d->columnas) {
        const Columna c = Columna::desdeTexto(t);
        // Saved columns whose field the open dataset lacks are dropped; with a closed dataset all
        // are kept. If none remain, the current columns stay.
        if (!m_conjunto || !m_conjunto->activo() || m_conjunto->tieneCampo(c.campo))
            validas.append(t);
    }
    if (validas.isEmpty()) return false;
    m_columnas = validas;
    aplicarColumnas();
    Q_EMIT columnasCambiadas();
    return true;
}

// ------------------------------------------------------------------------------ dataset

void TbvDBGrid::seguirConjunto(int fila)
{
    // m_siguiendo stops the echo between this and currentChanged. Rows out of range, such as -1 on
    // an empty dataset, are ignored, and the current column is kept.
    if (!m_modelo || m_siguiendo) return;
    const QModelIndex actual = currentIndex();
    if (fila < 0 || fila >= m_modelo->rowCount()) return;
    if (actual.isValid() && actual.row() == fila) return;
    m_siguiendo = true;
    const QModelIndex nuevo = m_modelo->index(fila, actual.isValid() ? actual.column() : 0);
    setCurrentIndex(nuevo);
    scrollTo(nuevo);
    m_siguiendo = false;
}

void TbvDBGrid::currentChanged(const QModelIndex &actual, const QModelIndex &anterior)
{
    // QTableView's own would announce the cell by Qt's child numbering.
    QAbstractItemView::currentChanged(actual, anterior);
    // The cell is announced only while the grid has the focus.
    if (hasFocus()) anunciarCelda(actual, QAccessible::Focus);
    if (m_modelo) {
        // The row mark and the painted current row move with it.
        if (anterior.isValid())
            Q_EMIT m_modelo->headerDataChanged(Qt::Vertical, anterior.row(), anterior.row());
        // The current row's header mark and colours depend on it, so both rows are refreshed.
        if (actual.isValid())
            Q_EMIT m_modelo->headerDataChanged(Qt::Vertical, actual.row(), actual.row());
        viewport()->update();
    }
    // The dataset moves only when the change did not come from it, it is open, and the row
    // differs.
    if (m_siguiendo || !m_conjunto || !m_conjunto->activo() || !actual.isValid()) return;
    if (m_conjunto->filaActual() == actual.row()) return;
    m_siguiendo = true;
    // ejecutarInformando reports a failure and returns false.
    const bool hecho = ejecutarInformando([&] { m_conjunto->moverA(actual.row()); });
    m_siguiendo = false;
    if (!hecho) {
        // The dataset refused to move (a record that cannot be posted): the grid follows it.
        const int fila = m_conjunto->filaActual();
        // The move back is queued, so it runs after this change has finished.
        QMetaObject::invokeMethod(
            this, [this, fila] { seguirConjunto(fila); }, Qt::QueuedConnection);
    }
}

void TbvDBGrid::selectionChanged(const QItemSelection &elegidas, const QItemSelection &dejadas)
{
    QAbstractItemView::selectionChanged(elegidas, dejadas);
    if (!QAccessible::isActive()) return;
    // As Qt's table does: the first cell of each change stands for it.
    if (!elegidas.isEmpty()) anunciarCelda(elegidas.first().topLeft(), QAccessible::SelectionAdd);
    if (!dejadas.isEmpty()) anunciarCelda(dejadas.first().topLeft(), QAccessible::SelectionRemove);
}

void TbvDBGrid::anunciarCelda(const QModelIndex &indice, QAccessible::Event tipo)
{
    // Nothing is announced while accessibility is off or the index is invalid; the cell comes from
    // the grid's table interface.
    if (!QAccessible::isActive() || !indice.isValid()) return;
    QAccessibleInterface *rejilla = QAccessible::queryAccessibleInterface(this);
    QAccessibleTableInterface *tabla = rejilla ? rejilla->tableInterface() : nullptr;
    QAccessibleInterface *celda = tabla ? tabla->cellAt(indice.row(), indice.column()) : nullptr;
    if (!celda) return;
    QAccessibleEvent evento(celda, tipo);
    QAccessible::updateAccessibility(&evento);
}

// ------------------------------------------------------------------------------ keys

bool TbvDBGrid::event(QEvent *evento)
{
    // Tab and Backtab are taken here, outside editing, before QTableView's own Tab handling. The
    // screen sees them first through teclaPulsada.
    if (evento->type() == QEvent::KeyPress && m_enterToTab && state() != EditingState) {
        auto *k = static_cast<QKeyEvent *>(evento);
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            Q_EMIT teclaPulsada(k);
            teclaDeMovimiento(k);
            return true;
        }
    }
    return QTableView::event(evento);
}

void TbvDBGrid::keyPressEvent(QKeyEvent *evento)
{
    Q_EMIT teclaPulsada(evento);
    // While editing, keys go on to the editor.
    if (state() != EditingState && teclaDeMovimiento(evento)) return;
    QTableView::keyPressEvent(evento);
}

bool TbvDBGrid::teclaDeMovimiento(QKeyEvent *evento)
{
    if (!m_modelo) return false;
    // The keypad modifier is dropped, so keypad keys count as the plain ones.
    const Qt::KeyboardModifiers mods = evento->modifiers() & ~Qt::KeypadModifier;
    const int tecla = evento->key();
    // Ctrl+End and Ctrl+Home move the dataset to its last or first record, even with EnterToTab
    // off, and the grid follows through posicionCambiada. The key is consumed even when the
    // dataset is closed.
    if (mods == Qt::ControlModifier && (tecla == Qt::Key_End || tecla == Qt::Key_Home)) {
        if (m_conjunto && m_conjunto->activo())
            ejecutarInformando([&] {
                if (tecla == Qt::Key_End)
                    m_conjunto->ultimo();
                else
                    m_conjunto->primero();
            });
        return true;
    }
    if (!m_enterToTab) return false;
    const QModelIndex actual = currentIndex();
    const int fila = actual.isValid() ? actual.row() : 0;
    const int columna = actual.isValid() ? actual.column() : 0;
    const int ultima = m_modelo->columnCount() - 1;
    const bool adelante = (tecla == Qt::Key_Tab && mods == Qt::NoModifier) ||
                          (tbv::esIntro(evento) && mods == Qt::NoModifier);
    const bool atras =
        tecla == Qt::Key_Backtab || (tecla == Qt::Key_Tab && mods == Qt::ShiftModifier);
    if (adelante) {
        if (columna < ultima) {
            setCurrentIndex(m_modelo->index(fila, columna + 1));
        } else if (m_moveByRow) {
            // At the last column of the last loaded row, more rows are fetched first, so forward
            // movement does not stop at a fetch boundary.
            if (fila + 1 >= m_modelo->rowCount() && m_modelo->canFetchMore({}))
                m_modelo->fetchMore({});
            if (fila + 1 < m_modelo->rowCount()) setCurrentIndex(m_modelo->index(fila + 1, 0));
        }
        // Otherwise the key is the screen's (it has seen it already).
        return true;
    }
    if (atras) {
        if (columna > 0)
            setCurrentIndex(m_modelo->index(fila, columna - 1));
        else if (m_moveByRow && fila > 0)
            setCurrentIndex(m_modelo->index(fila - 1, ultima));
        return true;
    }
    // Without move-by-row, unmodified vertical and page keys are swallowed, so they never change
    // the row.
    if (!m_moveByRow && mods == Qt::NoModifier &&
        (tecla == Qt::Key_PageUp || tecla == Qt::Key_PageDown || tecla == Qt::Key_Up ||
         tecla == Qt::Key_Down))
        return true;
    // Every other key goes to QTableView.
    return false;
}

void TbvDBGrid::focusInEvent(QFocusEvent *evento)
{
    QTableView::focusInEvent(evento);
    // Qt announces the grid itself once the focus has arrived; the current cell goes after it.
    if (QAccessible::isActive())
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (hasFocus()) anunciarCelda(currentIndex(), QAccessible::Focus);
            },
            Qt::QueuedConnection);
    // The first focus also loads the layout when the dataset is open and the layout has not been
    // loaded yet.
    if (!m_disposicionCargada && m_conjunto && m_conjunto->activo()) {
        m_disposicionCargada = true;
        cargarDisposicion();
    }
    // Repaints, because how the current row is painted depends on the focus.
    viewport()->update();
}

void TbvDBGrid::focusOutEvent(QFocusEvent *evento)
{
    QTableView::focusOutEvent(evento);
    // Saved only when it changed and the focus did not go to a popup.
    if (evento->reason() != Qt::PopupFocusReason && m_guardarColumnas && m_cambiada)
        guardarDisposicion();
    viewport()->update();
}

void TbvDBGrid::setBotonEsquinaVisible(bool visible)
{
    m_esquina->setVisible(visible);
    updateGeometries();
}

void TbvDBGrid::updateGeometries()
{
    QTableView::updateGeometries();
    if (m_esquina && m_esquina->isVisible()) {
        const int f = frameWidth();
        // The corner button covers the vertical header's width (18 when the header is hidden) and
        // the horizontal header's height, and is raised above both.
        m_esquina->setGeometry(f, f, verticalHeader()->isVisible() ? verticalHeader()->width() : 18,
                               horizontalHeader()->height());
        m_esquina->raise();
    }
}

} // namespace rma
