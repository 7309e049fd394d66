/*
 * A modal customer picker: each edit of the filter box restarts a 300 ms single-shot timer, and
 * when the timer fires, buscar runs one query for the group's customers whose code, name, NIF or
 * company name contains the trimmed text. The query's rows refill the table and the first row is
 * selected. Each row keeps the customer's IDCLIENTES in its first cell's UserRole data, which
 * elegido reads back from the current row. elegir builds the dialog, runs a first search with the
 * given text before exec, and returns that id only when the dialog is accepted.
 */
#include "BuscadorClientes.h"

#include "DialogosComunes.h"
#include "Mensajes.h"
#include "Sentencia.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <iterator>

namespace rma {

namespace {

// One visible grid column: the CLIENTES field it shows, its starting width measured in average
// character widths, and its header text.
struct Columna
{
    const char *campo;
    int ancho; // characters
    const char *titulo;
};
// The order must match the SELECT list in buscar after IDCLIENTES, since table column c is read
// from result column c + 1.
constexpr Columna kColumnas[] = {{"CODIGO", 18, "Código"},
                                 {"NOMBRE", 35, "Nombre"},
                                 {"NIF", 12, "NIF"},
                                 {"RAZONSOCIAL", 35, "Razón Social"},
                                 {"TELEFONO1", 15, "Teléfono"}};
// Written into the query as SELECT FIRST, so a broad filter shows only the first 200 customers by
// NOMBRE.
constexpr int kMaximoFilas = 200;

} // namespace

BuscadorClientes::BuscadorClientes(Transaccion &transaccion, int idGrupoEmpresas, QWidget *parent)
    : QDialog(parent), m_transaccion(transaccion), m_idGrupo(idGrupoEmpresas)
{
    setObjectName(QStringLiteral("BuscadorClientes"));
    setWindowTitle(QStringLiteral("Buscar Cliente"));

    m_filtro = new QLineEdit(this);
    m_filtro->setObjectName(QStringLiteral("EditBuscar"));
    m_filtro->setPlaceholderText(QStringLiteral("Código, nombre, NIF o razón social"));
    auto *etiqueta = new QLabel(QStringLiteral("&Buscar:"), this);
    etiqueta->setBuddy(m_filtro);

    m_tabla = new QTableWidget(0, static_cast<int>(std::size(kColumnas)), this);
    m_tabla->setObjectName(QStringLiteral("RejillaClientes"));
    m_tabla->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tabla->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tabla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tabla->verticalHeader()->hide();
    // Widths follow the font: a 35-character column at an average width of 7 pixels is 245 pixels
    // wide.
    const int anchoLetra = fontMetrics().averageCharWidth();
    QStringList titulos;
    for (int i = 0; i < static_cast<int>(std::size(kColumnas)); ++i) {
        titulos.append(QString::fromUtf8(kColumnas[i].titulo));
        m_tabla->setColumnWidth(i, kColumnas[i].ancho * anchoLetra);
    }
    m_tabla->setHorizontalHeaderLabels(titulos);
    m_tabla->horizontalHeader()->setStretchLastSection(true);

    auto *aceptar =
        crearBoton(QStringLiteral("&Aceptar"), QStringLiteral("BotonAceptar"), this, true);
    auto *cancelar = crearBoton(QStringLiteral("&Cancelar"), QStringLiteral("BotonCancelar"), this);
    connect(aceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    // A double click accepts the dialog, and elegido then reads whichever row is current.
    connect(m_tabla, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);

    // Typing waits for a pause before asking the database.
    auto *espera = new QTimer(this);
    espera->setSingleShot(true);
    espera->setInterval(300);
    // Every edit restarts the timer, so a burst of keystrokes costs one query, 300 ms after the
    // last key. textEdited is not emitted by setText, which is why elegir calls buscar itself.
    connect(m_filtro, &QLineEdit::textEdited, espera, qOverload<>(&QTimer::start));
    connect(espera, &QTimer::timeout, this, [this] { buscar(m_filtro->text()); });

    auto *filaFiltro = new QHBoxLayout;
    filaFiltro->addWidget(etiqueta);
    filaFiltro->addWidget(m_filtro, 1);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(aceptar);
    botones->addWidget(cancelar);
    auto *capa = new QVBoxLayout(this);
    capa->addLayout(filaFiltro);
    capa->addWidget(m_tabla, 1);
    capa->addLayout(botones);
    // 125 average characters leaves room beyond the 115 that the column widths add up to
    // (18+35+12+35+15).
    resize(anchoLetra * 125, 420);
}

void BuscadorClientes::buscar(const QString &texto)
{
    ejecutarInformando([&] {
        Sentencia s(m_transaccion);
        s.preparar(
            QStringLiteral("SELECT FIRST %1 IDCLIENTES, CODIGO, NOMBRE, NIF, RAZONSOCIAL, "
                           "TELEFONO1 FROM CLIENTES "
                           "WHERE (GRUPOEMPRESAS = :ParIdGrupo) AND ((CODIGO CONTAINING :Texto) OR "
                           "(NOMBRE CONTAINING :Texto) OR (NIF CONTAINING :Texto) OR "
                           "(RAZONSOCIAL CONTAINING :Texto)) ORDER BY NOMBRE")
                .arg(kMaximoFilas));
        s.fijar(QStringLiteral("ParIdGrupo"), m_idGrupo);
        s.fijar(QStringLiteral("Texto"), texto.trimmed());
        s.abrir();
        // The old rows are dropped only after abrir has run, just before the new ones are read.
        m_tabla->setRowCount(0);
        while (s.siguiente()) {
            const int fila = m_tabla->rowCount();
            m_tabla->insertRow(fila);
            for (int c = 0; c < static_cast<int>(std::size(kColumnas)); ++c) {
                // Result column 0 is IDCLIENTES, so visible column c shows result column c + 1,
                // and the id rides hidden on the first cell.
                auto *item = new QTableWidgetItem(s.valor(c + 1).toString());
                if (c == 0) item->setData(Qt::UserRole, s.valor(0));
                m_tabla->setItem(fila, c, item);
            }
        }
        // Making the top match current lets Enter on the default button accept it at once.
        if (m_tabla->rowCount() > 0) m_tabla->selectRow(0);
    });
}

std::optional<int> BuscadorClientes::elegido() const
{
    const int fila = m_tabla->currentRow();
    // currentRow is -1 when the table is empty or no row is current; a row without a first cell
    // also gives no choice.
    if (fila < 0 || !m_tabla->item(fila, 0)) return std::nullopt;
    return m_tabla->item(fila, 0)->data(Qt::UserRole).toInt();
}

std::optional<int> BuscadorClientes::elegir(Transaccion &transaccion, int idGrupoEmpresas,
                                            const QString &textoInicial, QWidget *padre)
{
    BuscadorClientes dialogo(transaccion, idGrupoEmpresas, padre);
    // setText emits no textEdited, so the timer stays idle and the first search is started
    // directly.
    dialogo.m_filtro->setText(textoInicial);
    dialogo.buscar(textoInicial);
    // Cancel, Escape or closing the window return no customer, even with a row selected.
    if (dialogo.exec() != QDialog::Accepted) return std::nullopt;
    return dialogo.elegido();
}

} // namespace rma
