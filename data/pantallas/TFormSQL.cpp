/*
 * Shows an SQL statement in a read-only fixed-width memo and, when a dataset is given, its rows in
 * a read-only grid through ModeloConjuntoDatos. The dataset is held through a QPointer, and
 * showEvent opens it if it is not already active. Without a dataset the grid is hidden and the
 * window starts shorter.
 */
#include "data/pantallas/TFormSQL.h"

#include "data/ConjuntoDatos.h"
#include "data/Mensajes.h"
#include "data/ModeloConjuntoDatos.h"
#include "data/pantallas/DialogosComunes.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace rma {

TFormSQL::TFormSQL(const DatosVistaSql &datos, QWidget *parent)
    : QDialog(parent), m_origen(datos.origen)
{
    setObjectName(QStringLiteral("FormSQL"));
    setWindowTitle(QStringLiteral("Vista SQL"));

    MemoSQL = new QPlainTextEdit(this);
    MemoSQL->setObjectName(QStringLiteral("MemoSQL"));
    MemoSQL->setReadOnly(true);
    MemoSQL->setTabChangesFocus(true);
    MemoSQL->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    MemoSQL->setPlainText(datos.sentencia);
    LabelSentencia = new QLabel(QStringLiteral("&Sentencia SQL"), this);
    LabelSentencia->setObjectName(QStringLiteral("LabelSentencia"));
    LabelSentencia->setBuddy(MemoSQL);

    Rejilla = new QTableView(this);
    Rejilla->setObjectName(QStringLiteral("Rejilla"));
    Rejilla->setAccessibleName(QStringLiteral("Resultado"));
    Rejilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    Rejilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Row height follows the font, with 6 px of padding, instead of the style's default.
    Rejilla->verticalHeader()->setDefaultSectionSize(Rejilla->fontMetrics().height() + 6);
    // The model is parented to the grid, so it is deleted with the grid.
    if (datos.origen)
        Rejilla->setModel(new ModeloConjuntoDatos(datos.origen, Rejilla));
    else
        Rejilla->hide();

    BotonAceptar = crearBoton(TextosMensajes::Aceptar, QStringLiteral("BotonAceptar"), this, true);
    connect(BotonAceptar, &QPushButton::clicked, this, &QDialog::accept);

    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BotonAceptar);
    auto *todo = new QVBoxLayout(this);
    todo->addWidget(LabelSentencia);
    todo->addWidget(MemoSQL, 1);
    todo->addWidget(Rejilla, 2);
    todo->addLayout(botones);
    // 520 high with the grid, 320 without it.
    resize(680, datos.origen ? 520 : 320);
}

void TFormSQL::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Runs after the base showEvent, so the window is already showing while the dataset opens. An
    // active dataset is not opened again, and the opening is wrapped in ejecutarInformando.
    if (m_origen && !m_origen->activo()) ejecutarInformando([this] { m_origen->abrir(); });
    // Focus goes to Aceptar, not the memo, so Enter closes the dialog.
    BotonAceptar->setFocus();
}

} // namespace rma
