// Renders the test maintenance screen in list and record mode into the folder named by
// RMA_DIR_CAPTURAS, for a person to look at; skipped when the variable is not set.
#include "BaseDatosPrueba.h"
#include "MensajesGuion.h"
#include "PantallaPruebaAgencias.h"
#include "ui/TbvAlmacenRejillas.h"
#include "ui/TbvDBEdit.h"
#include "ui/TbvDBGrid.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace rma;
using namespace rma::pruebas;

TEST(MantenimientoCapturas, ListaYFicha)
{
    const QString carpeta = qEnvironmentVariable("RMA_DIR_CAPTURAS");
    // GTEST_SKIP returns from the test at once, so nothing below runs without the folder.
    if (carpeta.isEmpty()) GTEST_SKIP() << "RMA_DIR_CAPTURAS sin definir";
    RMA_EXIGIR_BASE_DATOS();
    MensajesGuion mensajes;
    QTemporaryDir dir;
    TbvAlmacenRejillas::setRuta(dir.filePath(QStringLiteral("Rejillas.ini")));
    BaseDatosPrueba bd(plantillaSuite());
    QStringList altas;
    // Ten carriers, each as code, name, town and price per kilogram in text form; the price is
    // pasted into the SQL unquoted, as a number.
    const char *agencias[][4] = {
        {"SEU", "Seur", "Madrid", "0.45"},
        {"MRW", "MRW", "Lugo", "0.52"},
        {"NAC", "Nacex", "Barcelona", "0.61"},
        {"TIP", "TIPSA", "Valencia", "0.39"},
        {"CRR", "Correos Express", "Sevilla", "0.48"},
        {"DHL", "DHL Parcel", "Zaragoza", "0.75"},
        {"GLS", "GLS Spain", "Bilbao", "0.58"},
        {"CTT", "CTT Express", "Vigo", "0.33"},
        {"ENV", "Envialia", "Murcia", "0.41"},
        {"UPS", "UPS", "Málaga", "0.88"},
    };
    // Ids run from 101 to 110, since the counter is raised before each use.
    int id = 100;
    for (const auto &a : agencias) {
        ++id;
        // .arg(id) fills both %1 so the phone ends in the id, the four-text arg then fills %2 to
        // %5, and the last arg fills %6 with id minus 100; id 103 gives the phone "91 555 103" and
        // the day number 3.
        altas.append(QStringLiteral("INSERT INTO AGENCIASTRANSPORTE (IDAGENCIASTRANSPORTE, CODIGO, "
                                    "NOMBRE, LOCALIDAD, TELEFONO1, PRECIOKGR, FORMAENVIO, "
                                    "FECHAALTA, GRUPOEMPRESAS) VALUES (%1, '%2', '%3', '%4', "
                                    "'91 555 %1', %5, 'Carretera', '2026-03-%6 10:00:00', 1)")
                         .arg(id)
                         .arg(QString::fromUtf8(a[0]), QString::fromUtf8(a[1]),
                              QString::fromUtf8(a[2]), QString::fromUtf8(a[3]))
                         .arg(id - 100));
    }
    bd.ejecutar(altas);
    DatosAgenciasPrueba datos(bd.transaccion(), 1);
    datos.IBDSETAgencias.abrir();
    TFormMantenimientoAgenciasPrueba pantalla(datos);
    pantalla.resize(1100, 620);
    pantalla.show();
    QApplication::setActiveWindow(&pantalla);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&pantalla));
    // Row 2 is made current so the list capture shows a selected row away from the top.
    datos.IBQAgencias.moverA(2);
    QApplication::processEvents();
    // mkpath creates the folder and any missing parents, and does nothing if they already exist.
    QDir().mkpath(carpeta);
    ASSERT_TRUE(
        pantalla.grab().save(QDir(carpeta).filePath(QStringLiteral("mantenimiento_lista.png"))));

    pantalla.PageControl()->setCurrentIndex(1);
    // Edit mode with the name focused, so the record capture shows a field being edited.
    pantalla.pulsar(BotonNavegador::Editar);
    pantalla.editNombre->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(
        pantalla.grab().save(QDir(carpeta).filePath(QStringLiteral("mantenimiento_ficha.png"))));
    // Cancelling leaves no pending change when the screen and the database are destroyed.
    pantalla.pulsar(BotonNavegador::Cancelar);
    TbvAlmacenRejillas::setRuta({});
}
