/*
 * A two-list picker: entries start in the left list, and the user moves them to the right one with
 * the arrow buttons or a double click, then orders the right list with the up and down buttons.
 * Each item shows its entry's title and keeps its value in Qt::UserRole; elegidos returns those
 * values in right-list order. Moving takes an item out of one list and adds it to the other, so
 * every item added by setEntradas is in exactly one of the two lists.
 */
#include "listas/pantallas/SelectorDosListas.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace rma {

namespace {

// The tooltip shared by both reorder arrows.
const QString kAyudaOrdenar = QStringLiteral("Ordena las columnas");

QToolButton *boton(const QString &texto, const QString &nombre, const QString &ayuda,
                   QWidget *padre)
{
    auto *b = new QToolButton(padre);
    b->setText(texto);
    b->setObjectName(nombre);
    b->setToolTip(ayuda);
    // The accessible name repeats the tooltip, since the button text is only a symbol.
    b->setAccessibleName(ayuda);
    return b;
}

} // namespace

SelectorDosListas::SelectorDosListas(const Opciones &o, QWidget *parent) : QWidget(parent)
{
    ListaIzquierda = new QListWidget(this);
    ListaIzquierda->setObjectName(QStringLiteral("ListaDisponibles"));
    ListaDerecha = new QListWidget(this);
    ListaDerecha->setObjectName(QStringLiteral("ListaElegidas"));
    for (QListWidget *l : {ListaIzquierda, ListaDerecha})
        l->setSelectionMode(QAbstractItemView::SingleSelection);
    LabelIzquierda = new QLabel(o.tituloIzquierda, this);
    // The buddy lets a mnemonic in the title focus its list.
    LabelIzquierda->setBuddy(ListaIzquierda);
    LabelDerecha = new QLabel(o.tituloDerecha, this);
    LabelDerecha->setBuddy(ListaDerecha);

    BotonDerecha = boton(QStringLiteral(">"), QStringLiteral("BotonDerecha"),
                         QStringLiteral("Pasar la columna seleccionada"), this);
    BotonTodasDerecha = boton(QStringLiteral(">>"), QStringLiteral("BotonTodasDerecha"),
                              QStringLiteral("Pasar todas las columnas"), this);
    BotonIzquierda = boton(QStringLiteral("<"), QStringLiteral("BotonIzquierda"),
                           QStringLiteral("Quitar la columna seleccionada"), this);
    BotonTodasIzquierda = boton(QStringLiteral("<<"), QStringLiteral("BotonTodasIzquierda"),
                                QStringLiteral("Quitar todas las columnas"), this);
    // Both arrows share their hint; a screen reader, which cannot see the arrow, is told which
    // way each one moves.
    BotonSubir = boton(QStringLiteral("↑"), QStringLiteral("BotonSubir"), kAyudaOrdenar, this);
    BotonSubir->setAccessibleName(QStringLiteral("Subir la columna seleccionada"));
    BotonBajar = boton(QStringLiteral("↓"), QStringLiteral("BotonBajar"), kAyudaOrdenar, this);
    BotonBajar->setAccessibleName(QStringLiteral("Bajar la columna seleccionada"));
    // moverTodas only shows or hides the move-all buttons; their slots stay connected.
    BotonTodasDerecha->setVisible(o.moverTodas);
    BotonTodasIzquierda->setVisible(o.moverTodas);

    connect(BotonDerecha, &QToolButton::clicked, this, &SelectorDosListas::moverDerecha);
    connect(BotonTodasDerecha, &QToolButton::clicked, this, &SelectorDosListas::moverTodasDerecha);
    connect(BotonIzquierda, &QToolButton::clicked, this, &SelectorDosListas::moverIzquierda);
    connect(BotonTodasIzquierda, &QToolButton::clicked, this,
            &SelectorDosListas::moverTodasIzquierda);
    connect(BotonSubir, &QToolButton::clicked, this, &SelectorDosListas::subir);
    connect(BotonBajar, &QToolButton::clicked, this, &SelectorDosListas::bajar);
    // A double click moves the current row, which the click on that item has just set.
    connect(ListaIzquierda, &QListWidget::itemDoubleClicked, this,
            &SelectorDosListas::moverDerecha);
    connect(ListaDerecha, &QListWidget::itemDoubleClicked, this,
            &SelectorDosListas::moverIzquierda);

    auto *centro = new QVBoxLayout;
    centro->addStretch();
    for (QToolButton *b : {BotonDerecha, BotonTodasDerecha, BotonIzquierda, BotonTodasIzquierda})
        centro->addWidget(b);
    centro->addStretch();
    auto *derecha = new QVBoxLayout;
    derecha->addStretch();
    derecha->addWidget(BotonSubir);
    derecha->addWidget(BotonBajar);
    derecha->addStretch();
    // Grid columns, left to right: available list, move buttons, chosen list, reorder buttons.
    auto *g = new QGridLayout(this);
    g->setContentsMargins(0, 0, 0, 0);
    g->addWidget(LabelIzquierda, 0, 0);
    g->addWidget(LabelDerecha, 0, 2);
    g->addWidget(ListaIzquierda, 1, 0);
    g->addLayout(centro, 1, 1);
    g->addWidget(ListaDerecha, 1, 2);
    g->addLayout(derecha, 1, 3);
}

void SelectorDosListas::setEntradas(const QVector<Entrada> &entradas)
{
    // Replaces any previous content; every entry starts on the left.
    m_entradas = entradas;
    ListaIzquierda->clear();
    ListaDerecha->clear();
    for (const Entrada &e : entradas) {
        // A "~" in a grid title is a line break in the header; in a list it is a blank.
        auto *item = new QListWidgetItem(
            QString(e.titulo).replace(QLatin1Char('~'), QLatin1Char(' ')), ListaIzquierda);
        // The value, not the shown title, is what elegir matches and what elegidos returns.
        item->setData(Qt::UserRole, e.valor);
    }
}

void SelectorDosListas::elegir(const QStringList &valores,
                               const std::function<QString(const QString &)> &clave)
{
    // Without clave, values are compared as given; with it, both sides pass through clave, so
    // values that differ only in what clave drops still match.
    auto k = [&](const QString &v) { return clave ? clave(v) : v; };
    // Values are moved in the order given, so the right list follows valores; a value with no
    // entry left on the left side is skipped.
    for (const QString &v : valores) {
        for (int i = 0; i < ListaIzquierda->count(); ++i) {
            const QString propio = ListaIzquierda->item(i)->data(Qt::UserRole).toString();
            if (k(propio).compare(k(v), Qt::CaseInsensitive) == 0) {
                ListaDerecha->addItem(ListaIzquierda->takeItem(i));
                // Only the first matching entry moves for each value.
                break;
            }
        }
    }
}

QStringList SelectorDosListas::elegidos() const
{
    QStringList r;
    for (int i = 0; i < ListaDerecha->count(); ++i)
        r.append(ListaDerecha->item(i)->data(Qt::UserRole).toString());
    return r;
}

void SelectorDosListas::mover(QListWidget *de, QListWidget *a, bool todas)
{
    // Moving all items keeps their source order, appended at the end of the target.
    if (todas) {
        while (de->count() > 0)
            a->addItem(de->takeItem(0));
        return;
    }
    const int fila = de->currentRow();
    // With no current row, nothing moves.
    if (fila < 0) return;
    a->addItem(de->takeItem(fila));
    a->setCurrentRow(a->count() - 1);
    // The source keeps a selection at the same row or its new last row: moving row 2 of 3 leaves 2
    // rows and selects row 1.
    if (de->count() > 0) de->setCurrentRow(std::min(fila, de->count() - 1));
}

void SelectorDosListas::moverDerecha()
{
    mover(ListaIzquierda, ListaDerecha, false);
}

void SelectorDosListas::moverTodasDerecha()
{
    mover(ListaIzquierda, ListaDerecha, true);
}

void SelectorDosListas::moverIzquierda()
{
    mover(ListaDerecha, ListaIzquierda, false);
}

void SelectorDosListas::moverTodasIzquierda()
{
    mover(ListaDerecha, ListaIzquierda, true);
}

void SelectorDosListas::desplazar(int paso)
{
    const int fila = ListaDerecha->currentRow();
    const int destino = fila + paso;
    // Moves stay inside the list: subir does nothing on the first row, and bajar does nothing on
    // the last.
    if (fila < 0 || destino < 0 || destino >= ListaDerecha->count()) return;
    // Taking the item out and inserting it at destino works in both directions, because the step
    // is a single row.
    ListaDerecha->insertItem(destino, ListaDerecha->takeItem(fila));
    ListaDerecha->setCurrentRow(destino);
}

void SelectorDosListas::subir()
{
    desplazar(-1);
}

void SelectorDosListas::bajar()
{
    desplazar(1);
}

} // namespace rma
