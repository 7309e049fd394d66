/*
 * Tests an in-memory dataset whose five typed fields are declared in SetUp. It checks what a new
 * record holds after its handler runs, how delete behaves while an insert is pending, the display
 * text built from SetbvCampo rules by TextoVisualizacionCampo, and how text is parsed into numeric
 * fields. Each test calls abrir itself, so the field descriptors only exist from that point on.
 */
#include "data/ErrorBaseDatos.h"
#include "data/ErrorDataSet.h"
#include "data/TListaAccesoCampos.h"
#include "data/TbvRxMemoryData.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace rma;

namespace {

class MemoriaPrueba : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rx.setObjectName(QStringLiteral("RxPrueba"));
        rx.anadirCampo(QStringLiteral("PEQUENO"), TipoDato::Entero16);
        rx.anadirCampo(QStringLiteral("ENTERO"), TipoDato::Entero32);
        rx.anadirCampo(QStringLiteral("IMPORTE"), TipoDato::Flotante);
        rx.anadirCampo(QStringLiteral("NOMBRE"), TipoDato::Texto, 40);
        rx.anadirCampo(QStringLiteral("FECHA"), TipoDato::FechaHora);
    }
    TbvRxMemoryData rx;
};

TEST_F(MemoriaPrueba, NuevoRegistroPoneACeroLosEnterosCortosYFlotantes)
{
    // The handler sets all three numeric fields to non-zero values. After anadir only ENTERO still
    // holds 5, so the 16-bit integer and the float are zeroed after the handler has run.
    rx.eventos.alNuevoRegistro = [](ConjuntoDatos &d) {
        d.campo(QStringLiteral("PEQUENO")).fijarValor(5);
        d.campo(QStringLiteral("ENTERO")).fijarValor(5);
        d.campo(QStringLiteral("IMPORTE")).fijarValor(2.5);
    };
    rx.abrir();
    rx.anadir();
    EXPECT_EQ(rx.campo(QStringLiteral("PEQUENO")).valor(), QVariant(0));
    EXPECT_EQ(rx.campo(QStringLiteral("ENTERO")).valor(), QVariant(5));
    EXPECT_EQ(rx.campo(QStringLiteral("IMPORTE")).valor(), QVariant(0.0));
    EXPECT_EQ(rx.EstadoAnterior(), 1);
    // grabar stores the pending row, which makes the count 1.
    rx.grabar();
    EXPECT_EQ(rx.recuento(), 1);
}

TEST_F(MemoriaPrueba, BorrarDuranteUnaAltaSoloLaCancela)
{
    rx.abrir();
    rx.anadir();
    rx.campo(QStringLiteral("NOMBRE")).fijarValor(QStringLiteral("primero"));
    rx.grabar();
    bool antesDeBorrar = false;
    // The hook is installed only after the first row is saved, so the flag tracks just the later
    // deletes.
    rx.eventos.antesDeBorrar = [&](ConjuntoDatos &) { antesDeBorrar = true; };
    rx.anadir();
    // With an insert pending, borrar drops it without calling antesDeBorrar, and the saved row
    // "primero" becomes current again.
    rx.borrar();
    EXPECT_EQ(rx.recuento(), 1);
    EXPECT_FALSE(antesDeBorrar);
    EXPECT_EQ(rx.campo(QStringLiteral("NOMBRE")).comoTexto(), QStringLiteral("primero"));

    // This time a stored row is deleted, which does fire the hook and leaves the table empty.
    rx.borrar();
    EXPECT_TRUE(antesDeBorrar);
    EXPECT_TRUE(rx.vacio());
    EXPECT_THROW(rx.borrar(), ErrorDataSet); // nothing to delete on an empty table
}

TEST_F(MemoriaPrueba, ReglasDeVisualizacion)
{
    // Before the first open there are no descriptors: nothing happens, nothing is thrown.
    rx.SetbvCampo(nullptr, 1, true, QStringLiteral(" €"), {}, true, 2, 1, QStringLiteral("*"), 4);

    rx.abrir();
    rx.anadir();
    rx.campo(QStringLiteral("IMPORTE")).fijarValor(1234567.891);
    rx.campo(QStringLiteral("FECHA")).fijarValor(QDateTime(QDate(2026, 3, 5), QTime(9, 7)));
    rx.grabar();
    Campo *importe = &rx.campo(QStringLiteral("IMPORTE"));
    Campo *fecha = &rx.campo(QStringLiteral("FECHA"));

    // Each case sets one display rule on a field and checks the whole text, which always ends with
    // the suffix " €". In the exchange case, 1234567.891 / 166.386 is about 7419.90, shown with
    // dot thousands and a comma decimal.
    struct
    {
        Campo *campo;
        int tipo;
        bool miles;
        int decimales;
        double cambio;
        const char *esperado;
    } casos[] = {
        {importe, 1, true, 2, 0, "1.234.567,89 €"},   // exchange rate 0 means 1
        {importe, 1, true, 2, 166.386, "7.419,90 €"}, // pesetas to euros
        {importe, 2, false, 0, 0, "1234568 €"},
        {importe, 3, true, 3, 0, "1.234.567,891 €"},
        {importe, 5, true, 2, 0, " €"},
        {fecha, 6, true, 0, 0, "05/03/26 €"},
        {fecha, 8, true, 0, 0, "05/03/26 09:07 €"},
        {fecha, 9, true, 0, 0, "09:07 €"},
    };
    for (const auto &c : casos) {
        rx.SetbvCampo(c.campo, c.tipo, true, QStringLiteral(" €"), {}, c.miles, c.decimales,
                      c.cambio, QStringLiteral("*"), -1);
        EXPECT_EQ(TextoVisualizacionCampo(c.campo), QString::fromUtf8(c.esperado)) << c.tipo;
    }
    // The mask left on IMPORTE is the three-decimal one, even though the later case for that field
    // passed two decimals.
    EXPECT_EQ(rx.GetbvCampo(importe)->MascaraVisualizacion, QStringLiteral("#,##0.000"));

    // A level below the user's shows the hidden text; without GetText the plain text shows.
    TListaAccesoCampos::setNivelUsuario(2);
    rx.SetbvCampo(importe, 1, true, {}, {}, true, 2, 1, QStringLiteral("***"), 1);
    EXPECT_EQ(TextoVisualizacionCampo(importe), QStringLiteral("***"));
    // setNivelUsuario is static state seen by every test, so it is put back to 0 straight after
    // the hidden-text check.
    TListaAccesoCampos::setNivelUsuario(0);
    rx.SetbvCampo(importe, 1, false, {}, {}, true, 2, 1, QStringLiteral("*"), -1);
    EXPECT_EQ(TextoVisualizacionCampo(importe), QStringLiteral("1234567.891"));
    EXPECT_EQ(TextoVisualizacionCampo(nullptr), QString());
}

TEST_F(MemoriaPrueba, NumerosConComaOPuntoYErroresClaros)
{
    rx.abrir();
    rx.anadir();
    // The dot is read as a thousands mark and the comma as the decimal mark, so "12.345,5" reads
    // as 12345.5.
    rx.campo(QStringLiteral("IMPORTE")).fijarValor(QStringLiteral("12.345,5"));
    EXPECT_DOUBLE_EQ(rx.campo(QStringLiteral("IMPORTE")).comoDouble(), 12345.5);
    // An empty string makes the field null instead of failing.
    rx.campo(QStringLiteral("ENTERO")).fijarValor(QStringLiteral(""));
    EXPECT_TRUE(rx.campo(QStringLiteral("ENTERO")).esNulo());
    try {
        rx.campo(QStringLiteral("ENTERO")).fijarValor(QStringLiteral("doce"));
        FAIL();
    } catch (const ErrorDataSet &e) {
        EXPECT_EQ(e.texto(),
                  QStringLiteral("«doce» no es un valor válido para el campo «ENTERO»."));
    }
    // After cancelar the record is no longer being edited, so any write throws ErrorDataSet;
    // asking for a field that does not exist throws too.
    rx.cancelar();
    EXPECT_THROW(rx.campo(QStringLiteral("ENTERO")).fijarValor(1), ErrorDataSet); // not editing
    EXPECT_THROW(rx.campo(QStringLiteral("NOEXISTE")), ErrorDataSet);
}

} // namespace
