// The customer RMA screen on the screens clerks have: on a 1366×768 laptop everything fits the
// room the main window leaves it (no scroll bar, nothing cut off), and a larger screen gives the
// lines more room.
#include "PantallaRMAClientes.h"

#include "ui/TbvBoton.h"
#include "ui/TbvDBGrid.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

using namespace rma;
using namespace rma::pruebas;

namespace {

// What the main window leaves a contained screen on a 1366×768 screen: the side bar, menu,
// status bar and the window frame take the rest.
const QSize kPortatil(1100, 700);

class TamanosPantallaRMAClientes : public PantallaRMAClientes
{
protected:
    // Controls of the current tab that are shown but not wholly inside the window.
    QStringList cortados()
    {
        QStringList fuera;
        const QRect ventanaRect = ventana->rect();
        const QList<QWidget *> hijos = pantalla->findChildren<QWidget *>();
        for (QWidget *w : hijos) {
            if (!w->isVisible() || w->isWindow()) continue;
            if (!qobject_cast<QAbstractButton *>(w) && !qobject_cast<QLineEdit *>(w) &&
                !qobject_cast<QComboBox *>(w) && !qobject_cast<TbvDBGrid *>(w))
                continue;
            if (qobject_cast<QAbstractButton *>(w) && w->parentWidget() &&
                w->parentWidget()->inherits("QAbstractScrollArea"))
                continue;
            const QRect r(w->mapTo(ventana.get(), QPoint(0, 0)), w->size());
            if (!ventanaRect.contains(r))
                fuera << w->objectName() + QLatin1Char('@') + QString::number(r.x()) +
                             QLatin1Char(',') + QString::number(r.y());
        }
        return fuera;
    }
};

TEST_F(TamanosPantallaRMAClientes, CabeEnUnPortatilYCreceEnUnaPantallaGrande)
{
    rmaConLineas(3, QStringLiteral("Cliente preferente"));
    mostrar();
    for (const int pestana : {1, 0}) {
        SCOPED_TRACE(pestana == 1 ? "ficha" : "lista");
        pantalla->PageControl()->setCurrentIndex(pestana);
        QApplication::processEvents();
        const QSize minimo = pantalla->minimumSizeHint();
        EXPECT_LE(minimo.width(), kPortatil.width());
        EXPECT_LE(minimo.height(), kPortatil.height());
        ventana->resize(kPortatil);
        QApplication::processEvents();
        EXPECT_EQ(cortados(), QStringList());
    }

    pantalla->PageControl()->setCurrentIndex(1);
    QApplication::processEvents();
    const int altoLineas = pantalla->rejillaLineas->height();
    ventana->resize(1900, 1000);
    QApplication::processEvents();
    EXPECT_EQ(cortados(), QStringList());
    EXPECT_GT(pantalla->rejillaLineas->height(), altoLineas + 150);
}

} // namespace
