// The end of the session as the program receives it: a signal turned into one Qt signal.

#include "app/TerminacionPorSenal.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <csignal>

using namespace rma;

namespace {

// Lets the event loop run for a while (or until the first request arrives).
void esperarLectura(const TerminacionPorSenal &t, int ms = 1000)
{
    const bool yaPedida = t.pedida();
    QElapsedTimer reloj;
    reloj.start();
    while ((yaPedida || !t.pedida()) && reloj.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void (*manejadorActual(int senal))(int)
{
    struct sigaction a = {};
    sigaction(senal, nullptr, &a);
    return a.sa_handler;
}

struct Caso
{
    int senal;
    const char *nombre;
};

class TerminacionPorSenalPrueba : public ::testing::TestWithParam<Caso>
{
};

} // namespace

TEST_P(TerminacionPorSenalPrueba, LaSenalLlegaUnaVezPorElBucleYLoAnteriorVuelve)
{
    const Caso c = GetParam();
    EXPECT_EQ(TerminacionPorSenal::nombre(c.senal), QString::fromLatin1(c.nombre));
    // What the process had before: ignored, so a signal that escaped would not end the tests.
    std::signal(c.senal, SIG_IGN);
    {
        TerminacionPorSenal t;
        QList<int> recibidas;
        QObject::connect(&t, &TerminacionPorSenal::terminacionPedida,
                         [&](int s) { recibidas.append(s); });

        // Someone else takes the signal after start-up began (the database engine does):
        // start-up takes it back.
        std::signal(c.senal, SIG_IGN);
        TerminacionPorSenal::reinstalar();

        ASSERT_EQ(std::raise(c.senal), 0);
        // Nothing runs inside the handler: only the event loop tells.
        EXPECT_TRUE(recibidas.isEmpty());
        esperarLectura(t);
        EXPECT_EQ(recibidas, QList<int>{c.senal});
        EXPECT_TRUE(t.pedida());
        EXPECT_EQ(t.senal(), c.senal);

        // A second signal while the program closes asks for nothing more.
        ASSERT_EQ(std::raise(SIGTERM), 0);
        esperarLectura(t, 100);
        EXPECT_EQ(recibidas.size(), 1);
    }
    EXPECT_EQ(manejadorActual(c.senal), SIG_IGN);
    std::signal(c.senal, SIG_DFL);
}

INSTANTIATE_TEST_SUITE_P(Senales, TerminacionPorSenalPrueba,
                         ::testing::Values(Caso{SIGTERM, "SIGTERM"}, Caso{SIGHUP, "SIGHUP"},
                                           Caso{SIGINT, "SIGINT"}),
                         [](const ::testing::TestParamInfo<Caso> &i) {
                             return std::string(i.param.nombre);
                         });

TEST(TerminacionPorSenal, SinNingunaReinstalarNoTocaNada)
{
    std::signal(SIGHUP, SIG_IGN);
    TerminacionPorSenal::reinstalar();
    EXPECT_EQ(manejadorActual(SIGHUP), SIG_IGN);
    std::signal(SIGHUP, SIG_DFL);
}
