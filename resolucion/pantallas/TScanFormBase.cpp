/*
 * Provides the shared dialog behind the generic searches: a search box, F2/F4/F5 buttons, an
 * other-search list, option boxes, a grid over a TbvIBQuery and a footer. cargar asks the derived
 * window for the list and count statements, opens the list with its parameters, and passes the
 * model its columns and ordering column. It then runs the count in a separate statement for "Nº
 * Reg". The mode keys set FTipoOrdenacion and reload, and accept copies the result column of the
 * current row into FValorResultado.
 */
#include "resolucion/pantallas/TScanFormBase.h"

#include "data/ErrorBaseDatos.h"
#include "data/Mensajes.h"
#include "data/Sentencia.h"
#include "data/ServicioMensajes.h"
#include "data/TbvIBQuery.h"
#include "resolucion/pantallas/TbvScanModelo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace rma {

TScanFormBase::TScanFormBase(QWidget *parent)
    : QDialog(parent), m_lista(new TbvIBQuery(nullptr, this))
{
    m_lista->setObjectName(QStringLiteral("qScanForm"));
    auto *etiqueta = new QLabel(QStringLiteral("&Buscar"), this);
    EditBusqueda = new QLineEdit(this);
    EditBusqueda->setObjectName(QStringLiteral("EditBusqueda"));
    etiqueta->setBuddy(EditBusqueda);
    auto tecla = [this](const QString &texto, const QString &ayuda) {
        auto *b = new QPushButton(texto, this);
        // With no focus and no auto-default, a click leaves focus in the search box and Return is
        // not taken by the button.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        b->setToolTip(ayuda);
        b->setAccessibleName(ayuda);
        return b;
    };
    BotonF2 = tecla(QStringLiteral("F2\nCódigo"), QStringLiteral("Búsqueda por Código"));
    BotonF4 = tecla(QStringLiteral("F4\nNombre"), QStringLiteral("Búsqueda por Nombre"));
    BotonF5 = tecla(QStringLiteral("F5\nScan"), QStringLiteral("Scan por Nombre"));
    auto *etiquetaOtras = new QLabel(TextosScan::OtrasBusquedas, this);
    ComboOtrasBusquedas = new QComboBox(this);
    etiquetaOtras->setBuddy(ComboOtrasBusquedas);
    CheckConStock = new QCheckBox(QStringLiteral("Artículos con Stock"), this);
    CheckDescatalogados = new QCheckBox(TextosScan::VerDescatalogados, this);
    CheckNumeroSerie = new QCheckBox(QStringLiteral("Nº Serie"), this);
    // Hidden until a derived window shows it; TFormScanArticulos does so for serial tables.
    CheckNumeroSerie->hide();
    Rejilla = new QTableView(this);
    Rejilla->setObjectName(QStringLiteral("Rejilla"));
    Rejilla->setAccessibleName(QStringLiteral("Resultados"));
    Rejilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    Rejilla->setSelectionMode(QAbstractItemView::SingleSelection);
    Rejilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Rejilla->setAlternatingRowColors(true);
    Rejilla->verticalHeader()->setVisible(false);
    Rejilla->horizontalHeader()->setStretchLastSection(true);
    m_modelo = new TbvScanModelo(m_lista, this);
    Rejilla->setModel(m_modelo);
    LabelRegistros = new QLabel(TextosScan::RegistrosDesconocidos, this);
    BotonAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BotonAceptar->setAutoDefault(false);
    BotonCancelar = new QPushButton(TextosScan::Cancelar, this);
    BotonCancelar->setAutoDefault(false);

    auto *fila1 = new QHBoxLayout;
    fila1->addWidget(etiqueta);
    fila1->addWidget(EditBusqueda, 1);
    fila1->addWidget(BotonF2);
    fila1->addWidget(BotonF4);
    fila1->addWidget(BotonF5);
    auto *fila2 = new QHBoxLayout;
    fila2->addWidget(etiquetaOtras);
    fila2->addWidget(ComboOtrasBusquedas);
    fila2->addWidget(CheckConStock);
    fila2->addWidget(CheckDescatalogados);
    fila2->addWidget(CheckNumeroSerie);
    fila2->addStretch();
    auto *pie = new QHBoxLayout;
    pie->addWidget(LabelRegistros);
    pie->addStretch();
    pie->addWidget(BotonAceptar);
    pie->addWidget(BotonCancelar);
    auto *capa = new QVBoxLayout(this);
    capa->addLayout(fila1);
    capa->addLayout(fila2);
    capa->addWidget(Rejilla, 1);
    capa->addLayout(pie);
    resize(640, 440);

    EditBusqueda->installEventFilter(this);
    Rejilla->installEventFilter(this);
    connect(BotonF2, &QPushButton::clicked, this, [this] { cambiarModo(2); });
    connect(BotonF4, &QPushButton::clicked, this, [this] { cambiarModo(1); });
    connect(BotonF5, &QPushButton::clicked, this, [this] { cambiarModo(0); });
    connect(BotonAceptar, &QPushButton::clicked, this, &TScanFormBase::accept);
    connect(BotonCancelar, &QPushButton::clicked, this, &TScanFormBase::reject);
    connect(Rejilla, &QTableView::doubleClicked, this, &TScanFormBase::accept);
    // activated fires only on a user's choice, so setCurrentIndex calls elsewhere never reload.
    // The derived window decides whether the choice reloads.
    connect(ComboOtrasBusquedas, &QComboBox::activated, this, [this](int i) {
        if (otraBusqueda(i)) cargar();
    });
    connect(CheckConStock, &QCheckBox::toggled, this, [this] { cargar(); });
    connect(CheckDescatalogados, &QCheckBox::toggled, this, [this] { cargar(); });
}

TScanFormBase::~TScanFormBase() = default;

void TScanFormBase::informar(const QString &texto)
{
    if (m_lista->activo()) m_lista->cerrar();
    ServicioMensajes::instancia()->avisar(TextosScan::ErrorScan + texto);
}

void TScanFormBase::cargar()
{
    // Nothing loads until a transaction is set. The box's text becomes FTextoScan before the
    // statements are built, because they read it.
    if (!transaccion) return;
    FTextoScan = EditBusqueda->text();
    try {
        if (m_lista->activo()) m_lista->cerrar();
        const SentenciasScan s = sentencias();
        m_lista->setTransaccion(transaccion);
        // Clearing first means no parameter from a previous search survives into the new
        // statement.
        m_lista->limpiarParametros();
        m_lista->SQL = s.lista.lineas;
        for (auto it = s.lista.parametros.cbegin(); it != s.lista.parametros.cend(); ++it)
            m_lista->ParamByName(it.key(), it.value());
        m_lista->abrir();
        m_modelo->setColumnas(columnasRejilla());
        m_modelo->setCampoOrdenacion(campoOrdenacion());
        m_modelo->aplicarAnchos(Rejilla);
        // Putting the current index on row 0 lets Return or OK pick the first row without a click.
        if (!m_lista->vacio()) Rejilla->setCurrentIndex(m_modelo->index(0, 0));
        // The count uses its own statement on the same transaction, so the list's cursor is left
        // alone; no row counts as 0.
        Sentencia cuenta(*transaccion);
        cuenta.preparar(s.cuenta.texto());
        for (auto it = s.cuenta.parametros.cbegin(); it != s.cuenta.parametros.cend(); ++it)
            cuenta.fijar(it.key(), it.value());
        cuenta.abrir();
        const qint64 n = cuenta.siguiente() ? cuenta.valor(0).toLongLong() : 0;
        cuenta.cerrarCursor();
        LabelRegistros->setText(TextosScan::Registros + QString::number(n));
    } catch (const ErrorBaseDatos &e) {
        informar(e.texto());
    } catch (const std::exception &e) {
        informar(QStringLiteral("Error NO base datos: ") + textoDeError(e));
    }
}

QString TScanFormBase::textoRegistros() const
{
    return LabelRegistros->text();
}

void TScanFormBase::cambiarModo(int modo)
{
    FTipoOrdenacion = modo;
    cargar();
    EditBusqueda->setFocus();
}

void TScanFormBase::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // Only the first show loads. Later shows keep the list and the text as the user left them.
    if (m_mostrada) return;
    m_mostrada = true;
    // The box gets FTextoScan before cargar, which reads it back. selectAll lets the first
    // keystroke replace the initial text.
    EditBusqueda->setText(FTextoScan);
    cargar();
    EditBusqueda->setFocus();
    EditBusqueda->selectAll();
}

void TScanFormBase::accept()
{
    // With no open list or no rows, OK does nothing and the window stays open.
    if (!m_lista->activo() || m_lista->vacio()) return;
    const QModelIndex actual = Rejilla->currentIndex();
    m_lista->moverA(actual.isValid() ? actual.row() : 0);
    FValorResultado = QVariant();
    // A prefixed result column such as "A.CODIGO" is read as CODIGO. An empty or absent column
    // leaves FValorResultado invalid.
    if (!FCampoResultado.isEmpty()) {
        const QString campo = FCampoResultado.section(QLatin1Char('.'), -1);
        if (m_lista->tieneCampo(campo)) FValorResultado = m_lista->campo(campo).valor();
    }
    QDialog::accept();
}

bool TScanFormBase::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        switch (tecla->key()) {
        case Qt::Key_F2:
            cambiarModo(2);
            return true;
        case Qt::Key_F4:
            cambiarModo(1);
            return true;
        case Qt::Key_F5:
            cambiarModo(0);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Shift+Return in the search box reaches the box as a normal key; plain Return or
            // Enter accepts from either widget.
            if (objeto == EditBusqueda && tecla->modifiers() == Qt::ShiftModifier) return false;
            accept();
            return true;
        case Qt::Key_Down:
            // Down moves from the box into the grid; inside the grid it keeps its normal meaning.
            if (objeto == EditBusqueda) {
                Rejilla->setFocus();
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

} // namespace rma
