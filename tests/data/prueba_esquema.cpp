/*
 * Builds the suite database from nothing into a file in the test folder, checks that
 * TIPOSMOVIMIENTOSALMACEN holds the four codes ERP, ERR, SRC and SRR, and checks that building
 * again on the same file throws ErrorBaseDatos.
 */
#include "BaseDatosPrueba.h"
#include "data/ErrorBaseDatos.h"
#include "data/EsquemaSuite.h"
#include "data/Sentencia.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace rma;
using namespace rma::pruebas;

TEST(EsquemaSuite, SeConstruyeDesdeCeroYNoSobrescribe)
{
    RMA_EXIGIR_BASE_DATOS();
    const QString ruta = carpetaPruebas() + QStringLiteral("/suite_nueva.fdb");
    crearBaseDatosSuite(parametrosPara(ruta), ruta);
    {
        Conexion c;
        c.conectar(parametrosPara(ruta));
        Transaccion t(c);
        const auto tipos = Sentencia::ejecutarUna(
            t, QStringLiteral("select count(*) from TIPOSMOVIMIENTOSALMACEN where CODIGO in "
                              "('ERP', 'ERR', 'SRC', 'SRR')"));
        EXPECT_EQ(tipos.value(0).toInt(), 4);
    }
    // A second build on the same file is refused and leaves the file as it was.
    const qint64 tamano = QFile(ruta).size();
    // The size taken before is compared after, so the refused build must not have written to the
    // file.
    EXPECT_THROW(crearBaseDatosSuite(parametrosPara(ruta), ruta), ErrorBaseDatos);
    EXPECT_EQ(QFile(ruta).size(), tamano);
    QFile::remove(ruta);
}
