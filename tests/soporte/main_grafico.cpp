#include "data/Proceso.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

// For rules that paint (the report engine draws text into PDFs and images): fonts need a
// QGuiApplication, but no widget and no display.
int main(int argc, char **argv)
{
    rma::prepararProceso();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
