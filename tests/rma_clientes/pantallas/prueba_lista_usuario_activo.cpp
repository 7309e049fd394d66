// "Visualizar SOLO datos del usuario Activo" on the customer RMA list: the list tab shows the
// user's own RMAs when it opens, after a search applied in the filter dialog, after "Inicial"
// and after a visit to the record tab; without the preference, everybody's.
#include "PantallaRMAClientes.h"

#include "contexto/Preferencias.h"
#include "listas/pantallas/TFormDialogoFiltrarRMA.h"
#include "ui/TbvBoton.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTimer>

namespace {

using namespace rma;
using namespace rma::pruebas;

class ListaUsuarioActivo : public PantallaRMAClientes, public ::testing::WithParamInterface<int>
{
protected:
    // The headers the list shows, by id.
    QSet<int> cabecerasEnLista()
    {
        TbvIBQuery &q = pantalla->qResultadoConsulta;
        QSet<int> r;
        if (!q.activo()) return r;
        q.leerTodo();
        const int columna = q.campo(QStringLiteral("IDCABRMA")).indice();
        for (int i = 0; i < q.recuento(); ++i)
            r.insert(q.valorEnFila(i, columna).toInt());
        return r;
    }
};

TEST_P(ListaUsuarioActivo, LaListaSeLimitaALasCabecerasDelUsuarioEnCadaApertura)
{
    const int propia = rmaConLineas(2);
    // Another user, and one whose name only begins like the working user's ("PRUEBAS").
    const int ajena = rmaConLineas(1);
    const int parecida = rmaConLineas(0);
    e->ejecutar(QStringLiteral("UPDATE CABECERARMACLIENTES SET USUALTA = 'OTRO 01/02/26' "
                               "WHERE IDCABRMA = :ID"),
                {{QStringLiteral("ID"), ajena}});
    e->ejecutar(QStringLiteral("UPDATE CABECERARMACLIENTES SET USUALTA = 'PRUEBAS2 01/02/26' "
                               "WHERE IDCABRMA = :ID"),
                {{QStringLiteral("ID"), parecida}});
    e->transaccion().commitRetaining();

    const bool soloPropias = GetParam() == 1;
    e->rma().preferencias().VerSoloUsuarioActivo_SN = GetParam();
    e->rma().preferencias().ModoLista = 1;
    const QSet<int> esperadas =
        soloPropias ? QSet<int>{propia} : QSet<int>{propia, ajena, parecida};

    mostrar();
    ASSERT_EQ(pantalla->PageControl()->currentIndex(), 0);
    EXPECT_EQ(cabecerasEnLista(), esperadas) << "al abrir";

    // "  &Buscar": every RMA of series "A", applied.
    bool aplicado = false;
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<TFormDialogoFiltrarRMA *>(QApplication::activeModalWidget());
        if (!d) {
            ADD_FAILURE() << "el diálogo de filtro no se abrió";
            return;
        }
        d->seleccionarCampo(d->estado().indiceCampo(QStringLiteral("CODIGOSERIE")));
        d->EditTexto->setText(QStringLiteral("A"));
        d->BotonAnadir->click();
        d->BotonAplicar->click();
        aplicado = d->aplicado();
    });
    pantalla->botonLista(TextosMantenimiento::Buscar)->click();
    ASSERT_TRUE(aplicado);
    EXPECT_EQ(cabecerasEnLista(), esperadas) << "tras Aplicar";

    // The record tab and back keep the search, and with it the restriction.
    pantalla->PageControl()->setCurrentIndex(1);
    pantalla->PageControl()->setCurrentIndex(0);
    EXPECT_EQ(cabecerasEnLista(), esperadas) << "tras la ficha";

    pantalla->botonLista(TextosMantenimiento::Inicial)->click();
    EXPECT_EQ(cabecerasEnLista(), esperadas) << "tras Inicial";

    pantalla->PageControl()->setCurrentIndex(1);
    pantalla->PageControl()->setCurrentIndex(0);
    EXPECT_EQ(cabecerasEnLista(), esperadas) << "tras Inicial y la ficha";
    EXPECT_TRUE(e->mensajes.dialogos.empty());
}

INSTANTIATE_TEST_SUITE_P(Preferencia, ListaUsuarioActivo, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return std::string(info.param == 1 ? "SoloDelUsuario" : "DeTodos");
                         });

} // namespace
