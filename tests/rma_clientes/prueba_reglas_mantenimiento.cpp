// What each line operation of the customer RMA screen allows for the line's state, and the text
// the user reads when it does not.
#include "EntornoRMAClientes.h"

#include "rma_clientes/ReglasMantenimientoRMAClientes.h"

using namespace rma;
using namespace rma::pruebas;

namespace {

// Four line states are checked in turn under one header, each against the three line operations.
TEST(ReglasMantenimientoRMAClientes, OperacionesDeLineaSegunSuEstado)
{
    RMA_EXIGIR_BASE_DATOS();
    EntornoRMAClientes e;
    ReglasMantenimientoRMAClientes reglas(e.rma(), e.modulos->contexto);
    e.nuevaCabecera();
    struct Caso
    {
        const char *nombre;
        int recibida, solucionada;
        bool recepcion, solucion, cambio;
        QString aviso; // what the last refusal says
    };
    const QString nada = QStringLiteral("No existe nigún Artículo a Recepcionar");
    const QString yaRecibida = QStringLiteral("El Artículo ya ha sido Recepcionado");
    const QString devuelta = QStringLiteral("El Artículo ya ha sido Devuelto");
    const QString noRecibida = QStringLiteral("El Artículo no ha sido Recepcionado");
    // recibida and solucionada are written to PENDIENTERECEPCION and SOLUCIONADO. The three
    // booleans are the expected answers of the three checks.
    const Caso casos[] = {
        {"pendiente de recibir", 0, 0, true, false, false, noRecibida},
        {"recibida", 1, 0, false, true, true, yaRecibida},
        {"recibida y solucionada", 1, 1, false, false, false, devuelta},
        {"solucionada sin recibir", 0, 1, true, false, false, noRecibida},
    };
    // An RMA without lines has nothing to receive, solve or exchange.
    EXPECT_FALSE(reglas.puedeRecepcionar());
    EXPECT_EQ(e.mensajes.ultimo().texto, nada);
    EXPECT_FALSE(reglas.puedeSolucionar());
    EXPECT_FALSE(reglas.puedeCambioDirecto());
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        e.nuevaLinea({{QStringLiteral("PENDIENTERECEPCION"), c.recibida},
                      {QStringLiteral("SOLUCIONADO"), c.solucionada}});
        // Lines accumulate across cases, so the cursor is moved to the one just added for the
        // rules to read.
        e.lineas().ultimo();
        // Clearing the dialogs makes ultimo() reflect only this case's refusals.
        e.mensajes.dialogos.clear();
        EXPECT_EQ(reglas.puedeRecepcionar(), c.recepcion);
        if (!c.recepcion) {
            EXPECT_EQ(e.mensajes.ultimo().texto, yaRecibida);
        }
        EXPECT_EQ(reglas.puedeSolucionar(), c.solucion);
        EXPECT_EQ(reglas.puedeCambioDirecto(), c.cambio);
        if (!c.solucion) {
            // puedeCambioDirecto has run after puedeSolucionar, so the text checked is the last
            // refusal of either.
            EXPECT_EQ(e.mensajes.ultimo().texto, c.aviso);
        }
    }
}

TEST(ReglasMantenimientoRMAClientes, AnadirPideElAlmacenDeLaCabecera)
{
    RMA_EXIGIR_BASE_DATOS();
    EntornoRMAClientes e;
    ReglasMantenimientoRMAClientes reglas(e.rma(), e.modulos->contexto);
    // With no header at all, the refusal names the header warehouse. The header nuevaCabecera
    // creates is then enough to add.
    EXPECT_FALSE(reglas.puedeAnadir()); // no header at all
    EXPECT_EQ(e.mensajes.ultimo().texto,
              QStringLiteral("Debe de Introducir en la cabecera del RMA el Almacén deseado"));
    e.nuevaCabecera();
    EXPECT_TRUE(reglas.puedeAnadir());
}

} // namespace
