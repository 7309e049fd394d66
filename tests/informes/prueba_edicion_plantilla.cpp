// The designer's editing of a template without a window: every change an undoable step, items
// kept inside their band, keyboard runs undone at once, and what is saved reads back the same.

#include "informes/EdicionPlantilla.h"

#include <gtest/gtest.h>

using namespace rma;

namespace {

// A blank listing: page header, detail and page footer (PlantillaInforme::nueva()).
int indiceBanda(const EdicionPlantilla &e, TipoBanda tipo)
{
    const auto &b = e.plantilla().bandas;
    for (int i = 0; i < b.size(); ++i)
        if (b[i].tipo == tipo)
            return i;
    return -1;
}

} // namespace

TEST(EdicionPlantilla, CadaCambioSeDeshaceYSeRehaceEntero)
{
    const PlantillaInforme original = PlantillaInforme::nueva();
    EdicionPlantilla e(original);
    int avisos = 0;
    QObject::connect(&e, &EdicionPlantilla::cambiada, [&avisos] { ++avisos; });
    const int detalle = indiceBanda(e, TipoBanda::Detalle);
    ASSERT_GE(detalle, 0);
    EXPECT_FALSE(e.modificada());

    const int n = static_cast<int>(e.plantilla().bandas[detalle].elementos.size());
    const int i = e.anadirElemento(detalle, TipoElemento::Campo, 20, 0);
    ASSERT_EQ(i, n);
    ElementoInforme campo = *e.elemento(detalle, i);
    campo.conjunto = QStringLiteral("IBDSETEmpresa");
    campo.campo = QStringLiteral("NOMBRE");
    ASSERT_TRUE(e.cambiarElemento(detalle, i, campo));
    const int resumen = e.anadirBanda(TipoBanda::Resumen, 12);
    ASSERT_TRUE(e.cambiarBanda(detalle, 9, QString(), QString()));
    const PlantillaInforme final = e.plantilla();
    EXPECT_TRUE(e.modificada());
    EXPECT_EQ(e.historial().count(), 4);
    EXPECT_EQ(avisos, 4);
    EXPECT_EQ(final.bandas[resumen].tipo, TipoBanda::Resumen);
    EXPECT_EQ(final.bandas[detalle].alto, 9);

    // Undone step by step back to the template opened, then all redone.
    e.historial().undo();
    EXPECT_EQ(e.plantilla().bandas[detalle].alto, original.bandas[detalle].alto);
    e.historial().undo();
    EXPECT_EQ(e.plantilla().bandas.size(), original.bandas.size());
    e.historial().undo();
    EXPECT_EQ(e.elemento(detalle, i)->campo, QString());
    e.historial().undo();
    EXPECT_EQ(e.plantilla(), original);
    EXPECT_FALSE(e.modificada());
    while (e.historial().canRedo())
        e.historial().redo();
    EXPECT_EQ(e.plantilla(), final);

    // Saved and read back: the same template, the item where it was.
    e.marcarGuardada();
    EXPECT_FALSE(e.modificada());
    const PlantillaInforme leida = PlantillaInforme::desdeBytes(e.plantilla().aBytes());
    EXPECT_EQ(leida, final);
    EXPECT_EQ(leida.bandas[detalle].elementos[i].campo, QStringLiteral("NOMBRE"));
    EXPECT_DOUBLE_EQ(leida.bandas[detalle].elementos[i].x, 20);
}

// A run of arrow keys on one item is one step; another item, or a step closed in between (the
// mouse released), starts a new one. Items never leave their band, and resizing keeps the
// corner in place.
TEST(EdicionPlantilla, PasosDeTecladoFusionadosYDentroDeLaBanda)
{
    EdicionPlantilla e(PlantillaInforme::nueva());
    const int detalle = indiceBanda(e, TipoBanda::Detalle);
    const double altoBanda = e.plantilla().bandas[detalle].alto;
    const double anchoUtil = e.plantilla().pagina.anchoUtil();
    const int a = e.anadirElemento(detalle, TipoElemento::Texto, 10, 0);
    const int b = e.anadirElemento(detalle, TipoElemento::Texto, 50, 0);
    const int pasos = e.historial().count();

    for (int k = 0; k < 5; ++k)
        e.desplazar(detalle, a, 1, 0);
    EXPECT_DOUBLE_EQ(e.elemento(detalle, a)->x, 15);
    EXPECT_EQ(e.historial().count(), pasos + 1);
    e.desplazar(detalle, b, 1, 0);
    EXPECT_EQ(e.historial().count(), pasos + 2);
    e.cerrarPaso();
    e.desplazar(detalle, b, 1, 0);
    EXPECT_EQ(e.historial().count(), pasos + 3);
    e.historial().undo();
    e.historial().undo();
    e.historial().undo();
    EXPECT_DOUBLE_EQ(e.elemento(detalle, a)->x, 10);
    EXPECT_DOUBLE_EQ(e.elemento(detalle, b)->x, 50);

    // Pushed past the edges: stopped at them.
    for (int k = 0; k < 400; ++k)
        e.desplazar(detalle, a, 1, 1);
    const ElementoInforme *ea = e.elemento(detalle, a);
    EXPECT_DOUBLE_EQ(ea->x + ea->ancho, anchoUtil);
    EXPECT_DOUBLE_EQ(ea->y + ea->alto, altoBanda);
    for (int k = 0; k < 400; ++k)
        e.desplazar(detalle, a, -1, -1);
    EXPECT_DOUBLE_EQ(e.elemento(detalle, a)->x, 0);
    EXPECT_DOUBLE_EQ(e.elemento(detalle, a)->y, 0);

    // Resized: down to 1 mm, up to the band's edge, the top-left corner staying.
    const double x = e.elemento(detalle, b)->x;
    for (int k = 0; k < 100; ++k)
        e.redimensionar(detalle, b, -1, -1);
    EXPECT_DOUBLE_EQ(e.elemento(detalle, b)->ancho, 1);
    EXPECT_DOUBLE_EQ(e.elemento(detalle, b)->alto, 1);
    for (int k = 0; k < 400; ++k)
        e.redimensionar(detalle, b, 1, 1);
    EXPECT_DOUBLE_EQ(e.elemento(detalle, b)->x, x);
    EXPECT_DOUBLE_EQ(e.elemento(detalle, b)->x + e.elemento(detalle, b)->ancho, anchoUtil);
    EXPECT_DOUBLE_EQ(e.elemento(detalle, b)->alto, altoBanda);
}

// Indices that name nothing change nothing; removing an item or a band is one step; the bands
// are listed in the order they print, whatever their order in the template.
TEST(EdicionPlantilla, QuitarIndicesFueraDeRangoYOrdenDeBandas)
{
    PlantillaInforme p = PlantillaInforme::nueva();
    BandaInforme titulo;
    titulo.tipo = TipoBanda::Titulo;
    p.bandas.append(titulo);
    EdicionPlantilla e(p);
    const int pasos = e.historial().count();
    EXPECT_EQ(e.anadirElemento(99, TipoElemento::Texto), -1);
    EXPECT_EQ(e.anadirElemento(-1, TipoElemento::Texto), -1);
    EXPECT_FALSE(e.cambiarElemento(0, 99, ElementoInforme{}));
    EXPECT_FALSE(e.desplazar(0, -1, 1, 0));
    EXPECT_FALSE(e.quitarElemento(99, 0));
    EXPECT_FALSE(e.quitarBanda(99));
    EXPECT_EQ(e.elemento(0, 99), nullptr);
    EXPECT_EQ(e.historial().count(), pasos);
    EXPECT_EQ(e.plantilla(), p);

    const QVector<int> orden = e.ordenBandas();
    ASSERT_EQ(orden.size(), p.bandas.size());
    EXPECT_EQ(e.plantilla().bandas[orden.first()].tipo, TipoBanda::Titulo);
    EXPECT_EQ(e.plantilla().bandas[orden.last()].tipo, TipoBanda::PiePagina);

    const int titulo0 = orden.first();
    const int t = e.anadirElemento(titulo0, TipoElemento::CodigoBarras);
    ASSERT_GE(t, 0);
    // A new item taller than its band is shrunk into it, never the band grown.
    EXPECT_LE(e.elemento(titulo0, t)->alto, e.plantilla().bandas[titulo0].alto);
    EXPECT_TRUE(e.quitarElemento(titulo0, t));
    EXPECT_TRUE(e.plantilla().bandas[titulo0].elementos.isEmpty());
    EXPECT_TRUE(e.quitarBanda(titulo0));
    EXPECT_EQ(e.plantilla().banda(TipoBanda::Titulo), nullptr);
    e.historial().undo();
    EXPECT_NE(e.plantilla().banda(TipoBanda::Titulo), nullptr);
}
