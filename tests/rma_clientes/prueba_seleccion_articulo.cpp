// The stock article chooser's rules on a real database through the program's transaction: an
// article with stock in the return warehouse is remembered with quantity 1, one without stock
// (none, a stock row at 0, a negative stock) is refused with the exact warning, and the
// article look-up lists only the warehouse's articles of the company group.
#include "EntornoRMAClientes.h"
#include "contexto/EstadoCompartido.h"
#include "data/Sentencia.h"
#include "resolucion/BusquedaLookup.h"
#include "rma_clientes/SeleccionArticulo.h"

#include <gtest/gtest.h>

using namespace rma;
using namespace rma::pruebas;

namespace {

using S = SeleccionArticulo;

// Stock in warehouse 2 "SAT": 3 of article 50 (serials), 0 of 51 (which has 5 in warehouse
// 1), -2 of 52; article 60 of another company group with stock there too.
class EntornoSeleccion : public EntornoRMAClientes
{
public:
    EntornoSeleccion()
    {
        ejecutar(QStringLiteral("UPDATE ARTICULOS SET NUMEROSSERIE = 1 WHERE IDARTICULOS = 50"));
        ejecutar(
            QStringLiteral("INSERT INTO ARTICULOS (IDARTICULOS, CODIGO, NOMBRE, "
                           "GRUPOEMPRESAS) VALUES (60, 'PANTX', 'Pantalla de otro grupo', 9)"));
        for (const char *valores : {"50, 2, 3", "51, 2, 0", "51, 1, 5", "52, 2, -2", "60, 2, 7"})
            ejecutar(QStringLiteral("INSERT INTO ARTICULOSALMACEN (ARTICULOCARACTERISTICA, "
                                    "ALMACEN, STOCKACTUAL1) VALUES (") +
                     QString::fromLatin1(valores) + QLatin1Char(')'));
    }

    EstadoCompartido estado;
    S seleccion{rma().transaccion(), &estado};
};

const S::Almacen kSat{2, QStringLiteral("SAT"), QStringLiteral("Servicio técnico")};

} // namespace

TEST(SeleccionArticulo, ConStockSeRecuerdaConCantidadUno)
{
    RMA_EXIGIR_BASE_DATOS();
    EntornoSeleccion e;
    e.seleccion.Abrir();
    e.seleccion.ElegirAlmacen(kSat);
    const S::Eleccion r = e.seleccion.ElegirArticulo(
        {50, QStringLiteral("PANT"), QStringLiteral("Pantalla 24 pulgadas"), true});
    EXPECT_TRUE(r.conStock);
    EXPECT_EQ(r.stock, 3);
    EXPECT_EQ(r.cantidad, QStringLiteral("1"));
    EXPECT_TRUE(e.mensajes.dialogos.empty());
    // What the caller reads after OK.
    EXPECT_TRUE(e.seleccion.hayArticulo());
    EXPECT_TRUE(e.seleccion.stockControlado);
    EXPECT_EQ(e.seleccion.cantidad, QStringLiteral("1"));
    EXPECT_EQ(e.seleccion.articulo.id, 50);
    EXPECT_EQ(e.seleccion.articulo.codigo, QStringLiteral("PANT"));
    EXPECT_EQ(e.seleccion.articulo.nombre, QStringLiteral("Pantalla 24 pulgadas"));
    EXPECT_TRUE(e.seleccion.articulo.numerosSerie);
    EXPECT_EQ(e.seleccion.almacen.id, 2);
    EXPECT_EQ(e.seleccion.almacen.codigo, QStringLiteral("SAT"));
    EXPECT_EQ(e.seleccion.almacen.nombre, QStringLiteral("Servicio técnico"));
    EXPECT_EQ(e.estado.ArticuloDevolucion, 50);

    // Opening again forgets the article, not the warehouse.
    e.seleccion.Abrir();
    EXPECT_FALSE(e.seleccion.hayArticulo());
    EXPECT_EQ(e.seleccion.almacen.id, 2);
    // Another warehouse drops an article whose stock was read in the previous one.
    e.seleccion.ElegirArticulo({50, QStringLiteral("PANT"), QStringLiteral("Pantalla"), true});
    EXPECT_FALSE(e.seleccion.ElegirAlmacen(kSat));
    EXPECT_TRUE(e.seleccion.hayArticulo());
    EXPECT_TRUE(e.seleccion.ElegirAlmacen({1, QStringLiteral("CEN"), QStringLiteral("Central")}));
    EXPECT_FALSE(e.seleccion.hayArticulo());
}

TEST(SeleccionArticulo, SinStockAvisaYNoSeRecuerda)
{
    RMA_EXIGIR_BASE_DATOS();
    const struct
    {
        int almacen;
        int articulo;
        const char16_t *nombre;
        const char16_t *texto;
    } casos[] = {
        // A stock row at 0; the same article has stock in another warehouse.
        {2, 51, u"Teclado inalámbrico",
         u"El Stock disponible del Artículo:\r\n\r\n      Teclado inalámbrico  es...:   0\r\n\r\n"
         u"No puede realizar una Reposición de éste artículo hasta que no exista suficiente Stock "
         u"en el Almacén de Devolución."},
        {2, 52, u"Ratón óptico",
         u"El Stock disponible del Artículo:\r\n\r\n      Ratón óptico  es...:   -2\r\n\r\n"
         u"No puede realizar una Reposición de éste artículo hasta que no exista suficiente Stock "
         u"en el Almacén de Devolución."},
        // No stock row at all in the warehouse.
        {1, 50, u"Pantalla 24 pulgadas",
         u"El Stock disponible del Artículo:\r\n\r\n      Pantalla 24 pulgadas  es...:   0\r\n\r\n"
         u"No puede realizar una Reposición de éste artículo hasta que no exista suficiente Stock "
         u"en el Almacén de Devolución."},
    };
    EntornoSeleccion e;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.articulo);
        e.seleccion.Abrir();
        e.seleccion.ElegirAlmacen({c.almacen, {}, {}});
        if (c.almacen == kSat.id) {
            // An article with stock chosen first: the refused one must not leave it behind.
            e.seleccion.ElegirArticulo(
                {50, QStringLiteral("PANT"), QStringLiteral("Pantalla"), true});
            ASSERT_TRUE(e.seleccion.hayArticulo());
        }
        e.estado.ArticuloDevolucion = 7;
        const size_t dialogos = e.mensajes.dialogos.size();

        const S::Eleccion r = e.seleccion.ElegirArticulo(
            {c.articulo, QStringLiteral("COD"), QString::fromUtf16(c.nombre), false});
        EXPECT_FALSE(r.conStock);
        EXPECT_EQ(r.cantidad, QStringLiteral("0"));
        EXPECT_EQ(e.seleccion.cantidad, QStringLiteral("0"));
        EXPECT_FALSE(e.seleccion.hayArticulo());
        EXPECT_FALSE(e.seleccion.stockControlado);
        EXPECT_EQ(e.estado.ArticuloDevolucion, 7); // the caller's working article is kept
        ASSERT_EQ(e.mensajes.dialogos.size(), dialogos + 1);
        EXPECT_EQ(e.mensajes.ultimo().tipo, Dialogo::Aviso);
        EXPECT_EQ(e.mensajes.ultimo().titulo, QStringLiteral("Aviso"));
        EXPECT_EQ(e.mensajes.ultimo().texto, QString::fromUtf16(c.texto));
    }
    // A stock that is not whole reads with the decimal comma; never "-0".
    EXPECT_TRUE(
        S::TextoSinStock(QStringLiteral("X"), -0.5).contains(QStringLiteral("es...:   -0,5\r")));
    EXPECT_TRUE(
        S::TextoSinStock(QStringLiteral("X"), -0.0).contains(QStringLiteral("es...:   0\r")));
}

// The article look-up searches only the chosen warehouse's articles of the company group,
// without a window (a typed code) and in the search window's list and count.
TEST(SeleccionArticulo, LaBusquedaDeArticulosEsLaDelAlmacen)
{
    RMA_EXIGIR_BASE_DATOS();
    EntornoSeleccion e;
    const DefinicionBusqueda d = S::BusquedaArticulosAlmacen();
    BusquedaLookup b;
    aplicarDefinicion(b, d, {e.rma().transaccion(), kEmpresa, kGrupo});
    b.ParamByName(S::kParametroAlmacen) = 2;
    ASSERT_TRUE(b.CargarDataSetResultadoSinVentana(QStringLiteral("PANT")));
    EXPECT_EQ(b.DataSetResultado()->campo(QStringLiteral("IDARTICULOS")).comoEntero(), 50);
    EXPECT_EQ(b.DataSetResultado()->campo(QStringLiteral("STOCKACTUAL1")).comoDouble(), 3);
    b.liberar();
    // Article 60 has stock there but belongs to another group.
    EXPECT_FALSE(b.CargarDataSetResultadoSinVentana(QStringLiteral("PANTX")));
    // Article 50 has no stock row in warehouse 1.
    b.ParamByName(S::kParametroAlmacen) = 1;
    EXPECT_FALSE(b.CargarDataSetResultadoSinVentana(QStringLiteral("PANT")));
    EXPECT_TRUE(e.mensajes.dialogos.empty());

    // The window's list ("contains" on the name, nothing typed) and its count.
    PeticionScan p;
    p.modo = 2;
    p.opciones = d.OpcionesBusqueda;
    p.valorGrupoEmpresas = kGrupo;
    const SentenciasScan s = sentenciasScan(ConsultaBusqueda::analizar(d.SQL), p);
    auto ejecutar = [&](const SentenciaBusqueda &sb) {
        Sentencia st(e.rma().transaccion());
        st.preparar(sb.texto());
        st.fijar(S::kParametroAlmacen, 2);
        for (auto it = sb.parametros.cbegin(); it != sb.parametros.cend(); ++it)
            st.fijar(it.key(), it.value());
        st.abrir();
        QStringList filas;
        while (st.siguiente())
            filas.append(st.valor(0).toString());
        return filas;
    };
    QStringList codigos = ejecutar(s.lista);
    codigos.sort();
    EXPECT_EQ(codigos, (QStringList{QStringLiteral("PANT"), QStringLiteral("RATO"),
                                    QStringLiteral("TECL")}));
    EXPECT_EQ(ejecutar(s.cuenta), QStringList{QStringLiteral("3")});
    EXPECT_TRUE(d.FormatoCampos.contains(QStringLiteral("STOCKACTUAL1@12@Stock Actual")));
}
