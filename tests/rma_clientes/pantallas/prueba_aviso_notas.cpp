// The notes of an RMA are told over the RMA they belong to: the screen shows (and paints) the
// RMA first, then the notice appears, as a notice with one button.
#include "PantallaRMAClientes.h"

#include "ui/TbvDBEdit.h"

#include <QElapsedTimer>

using namespace rma;
using namespace rma::pruebas;

namespace {

// Counts the paintings of a widget.
class ContadorPintado : public QObject
{
public:
    explicit ContadorPintado(QWidget *w) { w->installEventFilter(this); }
    int veces = 0;

protected:
    bool eventFilter(QObject *, QEvent *evento) override
    {
        if (evento->type() == QEvent::Paint) ++veces;
        return false;
    }
};

} // namespace

TEST_F(PantallaRMAClientes, LasNotasSeAvisanDespuesDePintarElRMA)
{
    const int primero = rmaConLineas(1);
    e->cabecera().editar();
    e->cabecera().campo(QStringLiteral("REFERENCIA")).fijarValor(QStringLiteral("REF-NOTAS"));
    e->cabecera().grabar();
    rmaConLineas(1, QStringLiteral("Llamar antes"));
    mostrar({primero, 0});
    ASSERT_EQ(codigoEnPantalla(), QStringLiteral("A-1"));

    // What the user has in front when the notice appears.
    ContadorPintado pintado(pantalla->editReferencia);
    struct
    {
        bool visto = false, panelPintable = false;
        int pintadas = 0;
        QString referencia;
    } alAvisar;
    e->mensajes.alMostrar = [&](const DialogoMostrado &d) {
        if (!d.texto.contains(QStringLiteral("Llamar antes"))) return;
        alAvisar.visto = true;
        alAvisar.panelPintable = pantalla->panelFicha()->updatesEnabled();
        alAvisar.pintadas = pintado.veces;
        alAvisar.referencia = pantalla->editReferencia->text();
    };

    // Passed over before it could be told: nothing now, told when the RMA comes back.
    pantalla->pulsar(BotonNavegador::Siguiente);
    pantalla->pulsar(BotonNavegador::Anterior);
    ASSERT_EQ(codigoEnPantalla(), QStringLiteral("A-1"));
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_FALSE(alAvisar.visto);

    pintado.veces = 0;
    pantalla->pulsar(BotonNavegador::Siguiente);
    ASSERT_EQ(codigoEnPantalla(), QStringLiteral("A-2"));
    EXPECT_FALSE(alAvisar.visto) << "antes de pintar el RMA";
    QElapsedTimer reloj;
    reloj.start();
    while (!alAvisar.visto && reloj.elapsed() < 2000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);

    ASSERT_TRUE(alAvisar.visto);
    EXPECT_TRUE(alAvisar.panelPintable);
    EXPECT_GT(alAvisar.pintadas, 0);
    EXPECT_EQ(alAvisar.referencia, QString()) << "el segundo RMA, sin referencia";
    EXPECT_EQ(dialogosCon(QStringLiteral("Llamar antes")), 1);
    const DialogoMostrado &aviso = e->mensajes.ultimo();
    EXPECT_EQ(aviso.tipo, Dialogo::Aviso);
    EXPECT_EQ(aviso.titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(aviso.texto, QStringLiteral("\t\nNOTAS:  RMA ASIGNADO ( A-2 )\r\n\r\nLlamar antes"));
    EXPECT_EQ(aviso.botones, QStringList{QStringLiteral("&Aceptar")});
}
