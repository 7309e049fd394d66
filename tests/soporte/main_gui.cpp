#include "data/Proceso.h"
#include "ui/TraduccionesQt.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    rma::prepararProceso();
    // Screens are tested without a display unless one is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    rma::instalarTraduccionesQt(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
