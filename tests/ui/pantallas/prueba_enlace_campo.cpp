/*
 * Binds plain Qt widgets to fields of an in-memory dataset through EnlaceCampo and checks both
 * directions. A bound widget shows the current row's value, follows cursor moves, edits and
 * cancels, and takes its maximum length from the field. Typing into a bound widget puts the
 * dataset into editing and writes the field. A numeric field is written only when editing
 * finishes; its text is reformatted then, and text that is not a number raises one warning and
 * brings the previous text back.
 */
#include "MensajesGuion.h"
#include "data/TbvRxMemoryData.h"
#include "ui/EnlaceCampo.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace rma;
using namespace rma::pruebas;

namespace {

class EnlacePrueba : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rx.anadirCampo(QStringLiteral("NOMBRE"), TipoDato::Texto, 10);
        // Two decimals: "1.234,5" later becomes Numerico{123450, 2}, shown as "1234,50".
        rx.anadirCampo(QStringLiteral("IMPORTE"), TipoDato::Numerico, 0, 2);
        rx.anadirCampo(QStringLiteral("ACTIVO"), TipoDato::Entero16);
        rx.abrir();
        // Only NOMBRE is set, so ACTIVO is empty on both rows and its check box starts unchecked.
        for (const char *n : {"uno", "dos"}) {
            rx.anadir();
            rx.campo(QStringLiteral("NOMBRE")).fijarValor(QString::fromLatin1(n));
            rx.grabar();
        }
        rx.primero();
    }
    MensajesGuion mensajes;
    TbvRxMemoryData rx;
};

TEST_F(EnlacePrueba, SigueAlConjuntoYEscribeLoTecleado)
{
    QLineEdit nombre;
    QCheckBox activo;
    EnlaceCampo e1(&nombre, &rx, QStringLiteral("NOMBRE"));
    EnlaceCampo e2(&activo, &rx, QStringLiteral("ACTIVO"));
    EXPECT_EQ(nombre.text(), QStringLiteral("uno"));
    // Taken from the field's length of 10.
    EXPECT_EQ(nombre.maxLength(), 10);
    rx.siguiente();
    EXPECT_EQ(nombre.text(), QStringLiteral("dos"));

    // Field to widget.
    rx.editar();
    rx.campo(QStringLiteral("NOMBRE")).fijarValor(QStringLiteral("tres"));
    EXPECT_EQ(nombre.text(), QStringLiteral("tres"));
    // Cancelling drops the unsaved "tres" and the widget shows the stored "dos" again.
    rx.cancelar();
    EXPECT_EQ(nombre.text(), QStringLiteral("dos"));

    // Widget to field: typing edits the row.
    nombre.selectAll();
    QTest::keyClicks(&nombre, QStringLiteral("cuatro"));
    EXPECT_EQ(rx.estado(), EstadoConjunto::Edicion);
    EXPECT_EQ(rx.campo(QStringLiteral("NOMBRE")).comoTexto(), QStringLiteral("cuatro"));
    activo.setChecked(true);
    EXPECT_EQ(rx.campo(QStringLiteral("ACTIVO")).valor(), QVariant(1));
    rx.grabar();
    rx.primero();
    EXPECT_EQ(nombre.text(), QStringLiteral("uno"));
    EXPECT_FALSE(activo.isChecked());
}

TEST_F(EnlacePrueba, NumerosSeEscribenAlSalirYLosMalosSeRechazan)
{
    QLineEdit importe;
    EnlaceCampo e(&importe, &rx, QStringLiteral("IMPORTE"));
    importe.setText(QStringLiteral("1.234,5"));
    // Emitted by hand because the widget never had focus; until this signal the field is not
    // written.
    Q_EMIT importe.editingFinished();
    EXPECT_EQ(rx.campo(QStringLiteral("IMPORTE")).valor().value<Numerico>(), (Numerico{123450, 2}));
    EXPECT_EQ(importe.text(), QStringLiteral("1234,50"));

    importe.setText(QStringLiteral("doce"));
    Q_EMIT importe.editingFinished();
    // Exactly one warning, naming the rejected text, and the field keeps 1234,50.
    ASSERT_EQ(mensajes.avisos.size(), 1);
    EXPECT_TRUE(mensajes.avisos[0].contains(QStringLiteral("doce")));
    EXPECT_EQ(importe.text(), QStringLiteral("1234,50"));
}

} // namespace
