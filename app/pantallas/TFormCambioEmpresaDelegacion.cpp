/*
 * A dialog that shows and edits a CambioEmpresaDelegacion: a company combo whose popup is a
 * two-column table, the chosen company's name and logo, and a combo of its credit-note series.
 * Construction opens the choice object, fills both combos from its queries and shows the current
 * company. Only then are the combos connected, so the first fill does not feed back into the
 * choice. A change of company switches the choice, refills the series and refreshes the name and
 * logo. A change of series records it and shows its name. Accepting closes the dialog only when
 * the choice object's aceptar agrees.
 */
#include "app/pantallas/TFormCambioEmpresaDelegacion.h"

#include "contexto/ContextoTrabajo.h"
#include "contexto/EstadoCompartido.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace rma {

TFormCambioEmpresaDelegacion::TFormCambioEmpresaDelegacion(TDatos &datos, const ContextoTrabajo &contexto,
                                                           EstadoCompartido &estado, QWidget *parent)
    : QDialog(parent), m_eleccion(datos, contexto, estado)
{
    setObjectName(QStringLiteral("TFormCambioEmpresaDelegacion"));
    setWindowTitle(QStringLiteral("Cambio de Empresa/Delegación"));

    m_empresas = new QComboBox(this);
    m_empresas->setObjectName(QStringLiteral("ComboEmpresas"));
    // A table as the popup view shows both model columns, code and name, while the closed combo
    // shows only column 0; the combo owns the view.
    auto *vista = new QTableView(m_empresas);
    vista->setSelectionBehavior(QAbstractItemView::SelectRows);
    vista->verticalHeader()->hide();
    vista->horizontalHeader()->setStretchLastSection(true);
    vista->setMinimumWidth(380);
    m_empresas->setView(vista);
    auto *etiquetaEmpresa = new QLabel(QStringLiteral("&Seleccione la empresa"), this);
    etiquetaEmpresa->setBuddy(m_empresas);

    m_nombreEmpresa = new QLabel(this);
    m_nombreEmpresa->setObjectName(QStringLiteral("LabelNombreEmpresa"));
    QFont f = m_nombreEmpresa->font();
    f.setWeight(QFont::DemiBold);
    m_nombreEmpresa->setFont(f);
    m_logo = new QLabel(this);
    m_logo->setObjectName(QStringLiteral("ImagenLogoEmpresa"));
    // Fixed box into which mostrarEmpresa scales the logo.
    m_logo->setFixedSize(160, 80);
    m_logo->setAlignment(Qt::AlignCenter);

    m_series = new QComboBox(this);
    m_series->setObjectName(QStringLiteral("ComboSerieAbono"));
    // Shown while no series is current, that is, when the stored series id matched none of the
    // rows.
    m_series->setPlaceholderText(QStringLiteral("Seleccionar"));
    auto *etiquetaSerie = new QLabel(QStringLiteral("Serie &Abono"), this);
    etiquetaSerie->setBuddy(m_series);
    m_nombreSerie = new QLabel(this);
    m_nombreSerie->setObjectName(QStringLiteral("LabelNombreSerie"));

    auto *aceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    aceptar->setObjectName(QStringLiteral("BotonAceptar"));
    aceptar->setDefault(true);
    auto *cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("BotonCancelar"));
    // Connected to this class's accept override, so the button goes through the aceptar check.
    connect(aceptar, &QPushButton::clicked, this, &TFormCambioEmpresaDelegacion::accept);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto *rejilla = new QGridLayout;
    rejilla->addWidget(etiquetaEmpresa, 0, 0);
    rejilla->addWidget(m_empresas, 0, 1);
    rejilla->addWidget(m_nombreEmpresa, 1, 1);
    // The logo spans rows 0 to 2 of the third column, beside the company and series rows.
    rejilla->addWidget(m_logo, 0, 2, 3, 1);
    rejilla->addWidget(etiquetaSerie, 2, 0);
    rejilla->addWidget(m_series, 2, 1);
    rejilla->addWidget(m_nombreSerie, 3, 1);
    rejilla->setColumnStretch(1, 1);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(aceptar);
    botones->addWidget(cancelar);
    auto *capa = new QVBoxLayout(this);
    capa->addLayout(rejilla);
    capa->addStretch();
    capa->addLayout(botones);

    // abrir runs before the fills, which read empresas(), series() and the current ids from the
    // choice object.
    m_eleccion.abrir();
    rellenarEmpresas();
    rellenarSeries();
    mostrarEmpresa();

    // Refills that change the index in code are ignored through m_rellenando, and a negative row
    // from an emptied combo is ignored too.
    connect(m_empresas, &QComboBox::currentIndexChanged, this, [this](int fila) {
        if (m_rellenando || fila < 0)
            return;
        // The id comes from the UserRole data of the row's code item.
        m_eleccion.elegirEmpresa(m_empresas->itemData(fila).toInt());
        rellenarSeries();
        mostrarEmpresa();
    });
    connect(m_series, &QComboBox::currentIndexChanged, this, [this](int fila) {
        if (m_rellenando || fila < 0)
            return;
        m_eleccion.elegirSerie(m_series->itemData(fila).toInt());
        m_nombreSerie->setText(m_eleccion.nombreSerie());
    });
}

void TFormCambioEmpresaDelegacion::rellenarEmpresas()
{
    m_rellenando = true;
    auto *modelo = new QStandardItemModel(0, 2, m_empresas);
    modelo->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Nombre")});
    TbvIBQuery &q = m_eleccion.empresas();
    const int idActual = m_eleccion.idEmpresa();
    int filaActual = -1;
    // Column positions are looked up once by name, then read for each row by index.
    const int iId = q.campo(QStringLiteral("IDEMPRESAS")).indice();
    const int iCodigo = q.campo(QStringLiteral("CODIGO")).indice();
    const int iNombre = q.campo(QStringLiteral("NOMBRE")).indice();
    for (int fila = 0; fila < q.recuento(); ++fila) {
        auto *codigo = new QStandardItem(q.textoEnFila(fila, iCodigo));
        const int id = q.valorEnFila(fila, iId).toInt();
        codigo->setData(id, Qt::UserRole);
        modelo->appendRow({codigo, new QStandardItem(q.textoEnFila(fila, iNombre))});
        // Remembers the row of the company already chosen; with no match the index stays -1 and
        // the combo shows no company.
        if (id == idActual)
            filaActual = fila;
    }
    m_empresas->setModel(modelo);
    m_empresas->setModelColumn(0);
    // m_rellenando is still set here, so this change of index does not call elegirEmpresa.
    m_empresas->setCurrentIndex(filaActual);
    m_rellenando = false;
}

void TFormCambioEmpresaDelegacion::rellenarSeries()
{
    m_rellenando = true;
    // Clearing and re-adding items change the current index, and the handler skips those changes
    // while m_rellenando is set.
    m_series->clear();
    TbvIBQuery &s = m_eleccion.series();
    const int iId = s.campo(QStringLiteral("IDSERIESDOCUMENTOS")).indice();
    const int iCodigo = s.campo(QStringLiteral("CODIGO")).indice();
    const int iNombre = s.campo(QStringLiteral("NOMBRE")).indice();
    int filaElegida = -1;
    for (int fila = 0; fila < s.recuento(); ++fila) {
        const int id = s.valorEnFila(fila, iId).toInt();
        // Each item reads "code - name" and carries the series id as its data.
        m_series->addItem(s.textoEnFila(fila, iCodigo) + QStringLiteral(" - ") + s.textoEnFila(fila, iNombre), id);
        if (id == m_eleccion.idSerie())
            filaElegida = fila;
    }
    m_series->setCurrentIndex(filaElegida);
    // The label follows the choice object rather than the combo, so it also shows the stored
    // series' name when no row matched.
    m_nombreSerie->setText(m_eleccion.nombreSerie());
    m_rellenando = false;
}

void TFormCambioEmpresaDelegacion::mostrarEmpresa()
{
    m_nombreEmpresa->setText(m_eleccion.nombreEmpresa());
    QPixmap logo;
    // loadFromData fails on empty or unreadable logo bytes, and the label is then cleared so no
    // earlier company's logo stays.
    if (logo.loadFromData(m_eleccion.logotipoEmpresa()))
        m_logo->setPixmap(logo.scaled(m_logo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        m_logo->clear();
}

void TFormCambioEmpresaDelegacion::accept()
{
    // When aceptar returns false, the dialog stays open with the current choice.
    if (m_eleccion.aceptar())
        QDialog::accept();
}

} // namespace rma
