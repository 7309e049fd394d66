/*
 * Sets up a narrow push button, twice the font height wide, that shows a question mark, has a name
 * and tooltip, and never takes the focus or acts as the default button.
 */
#include "ui/BotonAyuda.h"

namespace rma {

BotonAyuda::BotonAyuda(QWidget *parent) : QPushButton(QStringLiteral("?"), parent)
{
    setObjectName(QStringLiteral("BotonAyuda"));
    setFixedWidth(fontMetrics().height() * 2);
    setAccessibleName(QStringLiteral("Ayuda"));
    setToolTip(QStringLiteral("Ayuda (F1)"));
    setFocusPolicy(Qt::NoFocus);
    setAutoDefault(false);
}

} // namespace rma
