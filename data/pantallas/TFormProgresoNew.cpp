/*
 * Builds a percentage progress window that can be closed. The caller sets the range with setMaximo
 * and moves the bar with setPosicion, which clamps the value. Each show resets the bar to 0.
 * Closing it by the close box or Esc goes through reject, which emits cerradoPorUsuario before
 * hiding, so the loop can tell a user stop from its own close.
 */
#include "data/pantallas/TFormProgresoNew.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>

namespace rma {

TFormProgresoNew::TFormProgresoNew(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormProgresoNew"));
    setWindowTitle(QStringLiteral("  Estado del Progreso"));
    setModal(false);

    LabelMensaje = new QLabel(this);
    LabelMensaje->setObjectName(QStringLiteral("LabelMensaje"));
    LabelMensaje->setWordWrap(true);
    LabelMensaje->setAlignment(Qt::AlignCenter);
    Barra = new QProgressBar(this);
    Barra->setObjectName(QStringLiteral("Barra"));
    Barra->setAccessibleName(QStringLiteral("Progreso"));
    Barra->setFormat(QStringLiteral("%p%"));
    Barra->setTextVisible(true);
    Barra->setAlignment(Qt::AlignCenter);
    // Starts at 0..1, not Qt's default of 0..100, so the bar shows 0% until setMaximo is called.
    Barra->setRange(0, 1);
    Barra->setValue(0);

    auto *todo = new QVBoxLayout(this);
    todo->addWidget(LabelMensaje);
    todo->addWidget(Barra);
    resize(380, 100);
}

void TFormProgresoNew::setMaximo(int maximo)
{
    // A range of 0..0 would make the bar a busy indicator; with nothing to do it shows 0%.
    Barra->setRange(0, std::max(maximo, 1));
}

void TFormProgresoNew::setPosicion(int posicion)
{
    // Out-of-range positions are pinned to the ends: with maximum 50, 70 shows 100% and -3 shows
    // 0%.
    Barra->setValue(std::clamp(posicion, 0, Barra->maximum()));
}

void TFormProgresoNew::showEvent(QShowEvent *event)
{
    // Resets only the value, so a setMaximo call made before show is kept.
    Barra->setValue(0);
    QDialog::showEvent(event);
}

void TFormProgresoNew::reject()
{
    // The close box and Esc both end here.
    Q_EMIT cerradoPorUsuario();
    // The signal goes out first, while the dialog is still open, and only then does the base class
    // close it.
    QDialog::reject();
}

} // namespace rma
