/*
 * An editable combo box that lists a look-up table's rows by one display field, with the key field
 * as item data, and writes the chosen key into a bound dataset field. Choosing from the list and
 * choosing in the search dialog of DespliegaDialogo both go through elegirClave, which selects the
 * item, has the field link write valorClave and emits elegido. The link's display callback selects
 * the item by key with signals blocked, so showing a stored value never counts as a choice. When
 * the control loses focus while a record is being inserted and its field is still null, the search
 * dialog opens by itself if DesplegarDialogo is set.
 */
#include "ui/TbvDBLookupComboDialogo.h"

#include "data/ConjuntoDatos.h"
#include "data/ModeloConjuntoDatos.h"
#include "ui/EnlaceCampo.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

namespace rma {

TbvDBLookupComboDialogo::TbvDBLookupComboDialogo(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::activated, this, [this](int i) { elegirClave(itemData(i)); });
}

TbvDBLookupComboDialogo::~TbvDBLookupComboDialogo() = default;

void TbvDBLookupComboDialogo::setLookup(ConjuntoDatos *tabla, const QString &LookupField,
                                        const QString &campoMostrado)
{
    m_tabla = tabla;
    m_campoClave = LookupField;
    // An empty display field falls back to the key field; the display field is also the dialog's
    // default sort column.
    m_campoMostrado = campoMostrado.isEmpty() ? LookupField : campoMostrado;
    m_indicePorDefecto = m_campoMostrado;
    recargar();
}

void TbvDBLookupComboDialogo::recargar()
{
    // Signals stay blocked for the whole refill, so clear and addItem emit nothing; afterwards the
    // link shows the bound value again against the new items.
    const QSignalBlocker bloqueo(this);
    clear();
    if (!m_tabla || !m_tabla->activo()) return;
    m_tabla->leerTodo();
    const int clave = m_tabla->campo(m_campoClave).indice();
    const int mostrado = m_tabla->campo(m_campoMostrado).indice();
    for (int f = 0; f < m_tabla->recuento(); ++f)
        addItem(m_tabla->textoEnFila(f, mostrado), m_tabla->valorEnFila(f, clave));
    if (m_enlace) m_enlace->mostrar();
}

void TbvDBLookupComboDialogo::setDataField(ConjuntoDatos *DataSource, const QString &DataField)
{
    delete m_enlace;
    if (!DataSource) return;
    EnlaceCampo::Adaptador a;
    a.mostrar = [this](const Campo *, const QVariant &valor) {
        const QSignalBlocker bloqueo(this);
        // A null or unknown key gives index -1, and the edit text is cleared so no stale typed
        // text remains.
        const int i = valor.isNull() ? -1 : findData(valor);
        setCurrentIndex(i);
        if (i < 0) setEditText(QString());
    };
    a.leer = [this] { return valorClave(); };
    m_enlace = new EnlaceCampo(this, DataSource, DataField, a, this);
    m_enlace->mostrar();
}

QVariant TbvDBLookupComboDialogo::valorClave() const
{
    // With no item selected, the link reads back a null value.
    return currentIndex() >= 0 ? currentData() : QVariant();
}

void TbvDBLookupComboDialogo::elegirClave(const QVariant &clave)
{
    const int i = findData(clave);
    // A key that is not among the items is ignored: nothing is written and elegido is not emitted.
    if (i < 0) return;
    setCurrentIndex(i);
    if (m_enlace) m_enlace->escribir();
    Q_EMIT elegido();
}

bool TbvDBLookupComboDialogo::DespliegaDialogo(const QString &Indice, const QString &Titulo)
{
    if (!m_tabla || !m_tabla->activo()) return false;
    m_tabla->leerTodo();
    QDialog dialogo(window());
    dialogo.setWindowTitle(Titulo.isEmpty() ? TituloDialogo : Titulo);
    auto *etiqueta = new QLabel(QStringLiteral("&Buscar"), &dialogo);
    auto *texto = new QLineEdit(currentText(), &dialogo);
    etiqueta->setBuddy(texto);
    auto *rejilla = new QTableView(&dialogo);
    rejilla->setAccessibleName(QStringLiteral("Resultados"));
    rejilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    rejilla->setSelectionMode(QAbstractItemView::SingleSelection);
    rejilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rejilla->verticalHeader()->setVisible(false);
    // The model and the sorting proxy belong to the local dialog and go away with it; a negative
    // column from columnaDeCampo falls back to column 0.
    auto *modelo = new ModeloConjuntoDatos(m_tabla, &dialogo);
    auto *orden = new QSortFilterProxyModel(&dialogo);
    orden->setSourceModel(modelo);
    orden->setSortCaseSensitivity(Qt::CaseInsensitive);
    rejilla->setModel(orden);
    const QString indice = Indice.isEmpty() ? m_indicePorDefecto : Indice;
    const int columna = qMax(0, modelo->columnaDeCampo(indice));
    orden->sort(columna);
    auto botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialogo);
    auto *capa = new QVBoxLayout(&dialogo);
    capa->addWidget(etiqueta);
    capa->addWidget(texto);
    capa->addWidget(rejilla, 1);
    capa->addWidget(botones);
    connect(botones, &QDialogButtonBox::accepted, &dialogo, &QDialog::accept);
    connect(botones, &QDialogButtonBox::rejected, &dialogo, &QDialog::reject);
    connect(rejilla, &QTableView::doubleClicked, &dialogo, &QDialog::accept);
    // Stands on the first row not before the text in the dialog's order.
    auto posicionar = [orden, rejilla, columna](const QString &t) {
        for (int f = 0; f < orden->rowCount(); ++f) {
            const QString v = orden->index(f, columna).data().toString();
            if (v.compare(t, Qt::CaseInsensitive) >= 0 || f == orden->rowCount() - 1) {
                rejilla->setCurrentIndex(orden->index(f, 0));
                return;
            }
        }
    };
    connect(texto, &QLineEdit::textEdited, &dialogo, posicionar);
    posicionar(texto->text());
    // When mostrarDialogo is set, it runs the dialog in place of exec, and its result is checked
    // the same way.
    const int r = mostrarDialogo ? mostrarDialogo(dialogo, *texto, *rejilla) : dialogo.exec();
    if (r != QDialog::Accepted || !rejilla->currentIndex().isValid()) return false;
    // The sorted row is mapped back to the model's row, and that row is used to read the key from
    // the table.
    const int fila = orden->mapToSource(rejilla->currentIndex()).row();
    elegirClave(m_tabla->valorEnFila(fila, m_tabla->campo(m_campoClave).indice()));
    return true;
}

void TbvDBLookupComboDialogo::keyPressEvent(QKeyEvent *evento)
{
    // While EnterToTab is on, Return, Enter and Down move to the next control and Up to the
    // previous one, so the arrow keys do not step through the items.
    if (EnterToTab) {
        switch (evento->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Down:
            focusNextChild();
            return;
        case Qt::Key_Up:
            focusPreviousChild();
            return;
        default:
            break;
        }
    }
    QComboBox::keyPressEvent(evento);
}

void TbvDBLookupComboDialogo::focusInEvent(QFocusEvent *evento)
{
    QComboBox::focusInEvent(evento);
    m_marca.alEntrar(Etiqueta, Etiqueta1, Etiqueta2, this);
}

void TbvDBLookupComboDialogo::focusOutEvent(QFocusEvent *evento)
{
    QComboBox::focusOutEvent(evento);
    m_marca.alSalir();
    // Focus lost to a pop-up or to another window skips the automatic dialog, so opening the
    // combo's own list or the dialog does not trigger it again.
    if (evento->reason() == Qt::PopupFocusReason || evento->reason() == Qt::ActiveWindowFocusReason)
        return;
    if (!DesplegarDialogo || !m_enlace || !m_enlace->conjunto()) return;
    const ConjuntoDatos *ds = m_enlace->conjunto();
    const Campo *campo = m_enlace->campo();
    // The dialog opens only while the dataset is inserting and the bound field is still null.
    if (ds->estado() == EstadoConjunto::Insercion && campo && campo->esNulo()) DespliegaDialogo();
}

} // namespace rma
