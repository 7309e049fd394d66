// The report windows as the program lends them: "Ver Plantilla" and "Editar plantilla" of the
// template maintenance screens, opened from the main window, show the preview and the designer
// over the type's datasets, and what the designer saves is stored in the template's row.

#include "../../app/EntornoArranque.h"
#include "../../app/EntornoPermisos.h"

#include "app/InstalacionPermisosPreferencias.h"
#include "app/pantallas/TFormPrincipal.h"
#include "contexto/Preferencias.h"
#include "informes/PlantillaInforme.h"
#include "informes/pantallas/DialogosPlantillas.h"
#include "informes/pantallas/LienzoDisenoInforme.h"
#include "informes/pantallas/TFormDisenadorInforme.h"
#include "informes/pantallas/TFormMantenimientoListados.h"
#include "informes/pantallas/TFormPrevisualizacionInforme.h"
#include "ui/ContenedorVentanas.h"
#include "ui/TbvBoton.h"

#include <QApplication>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

using namespace rma;
using namespace rma::pruebas;

namespace {

// The main window on a database with one listing of type 4650 ("RMAs abiertos", a blank
// listing), with what the program installs at start-up; the windows opened go to the test.
class EnlacesVentanasInforme : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RMA_EXIGIR_BASE_DATOS();
        bd = std::make_unique<BaseDatosPrueba>(plantillaPermisos());
        PlantillaInforme p = PlantillaInforme::nueva();
        p.titulo = QStringLiteral("RMAs abiertos");
        definicion = p.aBytes();
        Sentencia s(bd->transaccion());
        s.preparar(QStringLiteral("INSERT INTO LISTADOS (IDLISTADOS, NOMBRE, LISTADO, TIPOLISTADO, PRIVADO, "
                                  "GRUPOEMPRESAS) VALUES (2, 'RMAs abiertos', :F, 4650, 0, 3)"));
        s.fijar(QStringLiteral("F"), definicion);
        s.ejecutar();
        bd->transaccion().commit();

        modulos = std::make_unique<ModulosDatos>();
        instalarPermisosPreferencias(*modulos, preferencias);
        ventana = std::make_unique<TFormPrincipal>(
            *modulos, ParametrosArranque(argumentosSuite(*bd, bd->parametros().clave)));
        ASSERT_TRUE(ventana->iniciado());
        DialogosPlantillas::mostrarAyuda = [this](int tema) { temasAyuda.append(tema); };
        DialogosPlantillas::instalarEjecutor([this](QDialog &d) {
            abiertos.append(d.objectName());
            if (!responder)
                return int(QDialog::Rejected);
            d.show();
            QApplication::setActiveWindow(&d);
            QApplication::processEvents();
            const int r = responder(d);
            QApplication::setActiveWindow(ventana.get());
            return r;
        });
        ventana->resize(1280, 800);
        ventana->show();
        ventana->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
    }
    void TearDown() override
    {
        DialogosPlantillas::instalarEjecutor({});
        DialogosPlantillas::mostrarAyuda = {};
        if (ventana)
            ventana->CerrarVentanasAbiertas(ModoCierre::SinPreguntar);
        ventana.reset();
        TDatos::leerPreferencias = {};
        TDatos::comprobarFilaPermisos = {};
        TDatos::permisoLectura = {};
        modulos.reset();
        EnlacesInformes::instalados() = {};
    }
    QByteArray guardada()
    {
        const auto f = Sentencia::ejecutarUna(
            bd->transaccion(), QStringLiteral("SELECT LISTADO FROM LISTADOS WHERE IDLISTADOS = 2"));
        bd->transaccion().commit();
        return f.value(0).toByteArray();
    }

    InstalacionPrivada instalacion;
    MensajesGuion mensajes;
    std::unique_ptr<BaseDatosPrueba> bd;
    std::unique_ptr<ModulosDatos> modulos;
    Preferencias preferencias;
    std::unique_ptr<TFormPrincipal> ventana;
    QByteArray definicion;
    QStringList abiertos;
    QList<int> temasAyuda;
    std::function<int(QDialog &)> responder;
};

} // namespace

TEST_F(EnlacesVentanasInforme, VerYEditarPlantillaAbrenLaVistaPreviaYElDisenador)
{
    ventana->VerMantenimientoListados(4650, 2);
    QApplication::processEvents();
    auto *p = qobject_cast<TFormMantenimientoListados *>(
        ventana->contenedor()->buscar(QStringLiteral("TFormMantenimientoListados")));
    ASSERT_TRUE(p);
    // What start-up showed is not these windows' concern.
    const size_t inicio = mensajes.dialogos.size();

    // "Ver Plantilla": the preview of the listing, laid over the type's datasets.
    int paginas = -1;
    responder = [&](QDialog &d) {
        if (auto *vista = qobject_cast<TFormPrevisualizacionInforme *>(&d))
            paginas = vista->documento().numeroPaginas();
        return int(QDialog::Rejected);
    };
    QTest::mouseClick(p->botonVer, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(abiertos, QStringList{QStringLiteral("TFormPrevisualizacionInforme")});
    EXPECT_GE(paginas, 1);
    for (size_t i = inicio; i < mensajes.dialogos.size(); ++i)
        ADD_FAILURE() << qPrintable(mensajes.dialogos[i].texto);

    // "Editar plantilla": the designer titled for listings, offering the type's datasets; a
    // text added with the keyboard and saved goes into the listing's row.
    QByteArray bytes;
    QStringList conjuntos;
    QString titulo;
    responder = [&](QDialog &d) {
        auto *disenador = qobject_cast<TFormDisenadorInforme *>(&d);
        if (!disenador)
            return int(QDialog::Rejected);
        titulo = d.windowTitle();
        for (int i = 0; i < disenador->arbolConjuntos->topLevelItemCount(); ++i)
            conjuntos.append(disenador->arbolConjuntos->topLevelItem(i)->text(0));
        QTest::keyClick(&d, Qt::Key_F1);
        QTest::keyClick(&d, Qt::Key_1, Qt::ControlModifier);
        QTest::keyClick(disenador->lienzo, Qt::Key_Right);
        QTest::keyClick(&d, Qt::Key_S, Qt::ControlModifier);
        bytes = disenador->guardada().value_or(QByteArray());
        QTest::keyClick(disenador->lienzo, Qt::Key_Escape);
        return d.result();
    };
    abiertos.clear();
    QTest::mouseClick(p->botonEditar, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(abiertos, QStringList{QStringLiteral("TFormDisenadorInforme")});
    EXPECT_EQ(titulo, QStringLiteral("Edición Listado"));
    // F1 in the designer: the listing screens' help topic.
    EXPECT_EQ(temasAyuda, QList<int>{16});
    EXPECT_EQ(conjuntos, (QStringList{QStringLiteral("IBDSETEmpresa"), QStringLiteral("qResultadoConsulta1")}));
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_NE(bytes, definicion);
    EXPECT_EQ(guardada(), bytes);
    for (size_t i = inicio; i < mensajes.dialogos.size(); ++i)
        ADD_FAILURE() << qPrintable(mensajes.dialogos[i].texto);
}
