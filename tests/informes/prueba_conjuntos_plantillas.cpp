// Which datasets each template type is laid over, as the program's modules register them.

#include "EntornoPlantillas.h"

#include "data/Mensajes.h"
#include "data/TbvRxMemoryData.h"
#include "informes/ErrorPlantilla.h"
#include "informes/PlantillasEstandar.h"
#include "informes/RenderizadorInforme.h"

#include <memory>
#include <vector>

using namespace rma;
using namespace rma::pruebas;

namespace {

class ConjuntosPlantillas : public EntornoPlantillas, public ::testing::Test
{
protected:
    void SetUp() override
    {
        RMA_EXIGIR_BASE_DATOS();
        instalarVentanas();
    }
};

} // namespace

// Each listing type is laid over its own main dataset, and only over the datasets its table
// names, whatever was printed before: a customer RMA form before it leaves nothing of its own.
// The datasets no module has yet (supplier and stock reports, the SAT delivery list) stand in
// as in-memory tables under the table's names.
TEST_F(ConjuntosPlantillas, CadaListadoUsaSuConjuntoPrincipalTambienTrasUnFormulario)
{
    std::vector<std::unique_ptr<TbvRxMemoryData>> sustitutos;
    RegistroConjuntosInforme &registro = RegistroConjuntosInforme::instancia();
    for (const TipoPlantilla &t : TiposPlantilla::tipos(ClasePlantilla::Listado)) {
        for (const QString &nombre : t.ofrecidos) {
            if (nombre == QStringLiteral("IBDSETEmpresa") || nombre == QStringLiteral("qHistorial")
                || nombre == QStringLiteral("qResultadoConsulta1") || nombre == QStringLiteral("IBDSetUsuarios"))
                continue;
            auto rx = std::make_unique<TbvRxMemoryData>();
            rx->setObjectName(nombre);
            rx->anadirCampo(QStringLiteral("ID"), TipoDato::Entero32);
            rx->abrir();
            TbvRxMemoryData *p = rx.get();
            registro.registrar(ClasePlantilla::Listado, t.tipo,
                               [nombre, p](FuentesInforme &f) { f.anadir(nombre, p); });
            sustitutos.push_back(std::move(rx));
        }
    }
    const QByteArray def = definicion(QStringLiteral("Prueba"));
    for (const TipoPlantilla &t : TiposPlantilla::tipos(ClasePlantilla::Listado)) {
        SCOPED_TRACE(t.tipo);
        salidas.clear();
        ASSERT_TRUE(informes().PrevisualizarFormulario(def, 4700));
        ASSERT_TRUE(informes().PrevisualizarListado(def, t.tipo));
        ASSERT_TRUE(informes().ImprimirListado(def, t.tipo));
        ASSERT_EQ(salidas.size(), 3);
        for (int i = 1; i < 3; ++i) {
            EXPECT_EQ(salidas[i].principal, t.principal);
            EXPECT_EQ(salidas[i].nombres, t.ofrecidos);
        }
        EXPECT_EQ(informes().fuentesActuales(ClasePlantilla::Listado).nombrePrincipal(), t.principal);
        // The form keeps its own.
        EXPECT_EQ(informes().fuentesActuales(ClasePlantilla::Formulario).nombrePrincipal(),
                  QStringLiteral("IBDSETLineasRmaClientes"));
    }
    registro.vaciar();
}

// The customer RMA form offers the RMA on screen: its header, its lines and their totals, the
// barcode record and the label queries, all of that RMA.
TEST_F(ConjuntosPlantillas, FormularioDeClientesOfreceElRMAEnPantalla)
{
    ejecutar(QStringLiteral("INSERT INTO CABECERARMACLIENTES (IDCABRMA, EMPRESA, SERIE, NUMERO, "
                            "RMAASIGNADO, CLIENTE, NOMBRE, ALMACEN, FECHAALTA, FECHALIMITE) "
                            "VALUES (40, 3, 10, 7, 'A-7', 100, 'Taller Propio', 1, 'NOW', 'NOW')"));
    ejecutar(QStringLiteral("INSERT INTO LINEASRMACLIENTES (IDLINRMA, CABRMA, LINEA, ARTICULOENTRADA, "
                            "NOMBREARTICULO, FACTURAR) VALUES (41, 40, 1, 50, 'Pantalla 24 pulgadas', 12.5)"));
    ejecutar(QStringLiteral("INSERT INTO LINEASRMACLIENTES (IDLINRMA, CABRMA, LINEA, ARTICULOENTRADA, "
                            "NOMBREARTICULO, FACTURAR) VALUES (42, 40, 2, 51, 'Teclado inalámbrico', 7.5)"));
    modulos->datosRMAClientes->abrirRMA(40);
    const QByteArray def = definicion(QStringLiteral("Hoja"));
    ASSERT_TRUE(informes().ImprimirFormulario(def, 4700));
    ASSERT_EQ(salidas.size(), 1);
    const TipoPlantilla *t = TiposPlantilla::buscar(ClasePlantilla::Formulario, 4700);
    EXPECT_EQ(salidas[0].nombres, t->ofrecidos);
    const FuentesInforme &f = informes().fuentesActuales(ClasePlantilla::Formulario);
    EXPECT_EQ(f.principal()->recuento(), 2);
    ConjuntoDatos *totales = f.conjunto(QStringLiteral("TotalAFacturar"));
    EXPECT_EQ(totales->campo(QStringLiteral("FACTURAR")).comoDouble(), 20.0);
    EXPECT_EQ(f.conjunto(QStringLiteral("qRMACliente"))->campo(QStringLiteral("RMAASIGNADO")).comoTexto(),
              QStringLiteral("A-7"));
    ConjuntoDatos *lineas = f.conjunto(QStringLiteral("IBQLinRMAClientes"));
    lineas->leerTodo();
    EXPECT_EQ(lineas->recuento(), 2);
    EXPECT_EQ(f.conjunto(QStringLiteral("IBDSETEmpresa"))->campo(QStringLiteral("NOMBRE")).comoTexto(),
              QStringLiteral("Electrónica Núñez"));
}

// With no RMA on screen (a template edited from its maintenance screen) every dataset offered
// to the customer RMA sheet still names its fields, so the designer can bind them.
TEST_F(ConjuntosPlantillas, SinRMAEnPantallaLosConjuntosTienenSusCampos)
{
    const FuentesInforme &f = informes().PrepararConjuntos(ClasePlantilla::Formulario, 4700);
    for (const QString &nombre : f.nombres()) {
        SCOPED_TRACE(nombre.toStdString());
        EXPECT_FALSE(f.campos(nombre).isEmpty());
    }
}

// A type outside the tables offers nothing and says which kind of type to choose.
TEST_F(ConjuntosPlantillas, TipoFueraDeLasTablasPideElegirUnTipo)
{
    const QByteArray def = definicion(QStringLiteral("Libre"));
    EXPECT_FALSE(informes().PrevisualizarFormulario(def, 4501));
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("Error en la previsualización del formulario ...\r\n"
                                                      "Debe seleccionar un tipo de formulario ..."));
    EXPECT_FALSE(informes().ImprimirListado(def, 4999));
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("Error en la impresión del listado ...\r\n"
                                                      "Debe seleccionar un tipo de Listado ..."));
    EXPECT_TRUE(salidas.isEmpty());
    EXPECT_TRUE(informes().fuentesActuales(ClasePlantilla::Listado).vacia());
}

// The standard templates of the types whose datasets the modules offer today print over them:
// every dataset and field they name is there, and the RMA on screen is what they show.
TEST_F(ConjuntosPlantillas, LasPlantillasEstandarSeImprimenConLosConjuntosDelPrograma)
{
    ejecutar(QStringLiteral("INSERT INTO CABECERARMACLIENTES (IDCABRMA, EMPRESA, SERIE, NUMERO, RMAASIGNADO, "
                            "CLIENTE, NOMBRE, ALMACEN, FECHAALTA, FECHALIMITE) "
                            "VALUES (40, 3, 10, 7, 'A-7', 100, 'Taller Propio', 1, 'NOW', 'NOW')"));
    ejecutar(QStringLiteral("INSERT INTO LINEASRMACLIENTES (IDLINRMA, CABRMA, LINEA, ARTICULOENTRADA, "
                            "NOMBREARTICULO, FACTURAR) VALUES (41, 40, 1, 50, 'Pantalla 24 pulgadas', 12.5)"));
    ejecutar(QStringLiteral("INSERT INTO HISTORIAL_RMA (IDHISTORIAL_RMA, ID_USUARIO, ID_CABRMA, TIPOACCION, "
                            "FECHA, TABLA, NOTAS) VALUES (1, 7, 40, 'A', 'NOW', 'CABECERARMACLIENTES', "
                            "'Alta del RMA')"));
    modulos->datosRMAClientes->abrirRMA(40);
    struct Caso
    {
        ClasePlantilla clase;
        int tipo;
        const char *esperado;
    };
    const Caso casos[] = {{ClasePlantilla::Formulario, 4700, "Pantalla 24 pulgadas"},
                          {ClasePlantilla::Listado, 4650, "Taller Propio"},
                          {ClasePlantilla::Listado, 4652, "Alta del RMA"}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tipo);
        const PlantillaEstandar *p = PlantillasEstandar::buscar(c.clase, c.tipo);
        ASSERT_TRUE(p);
        const FuentesInforme &fuentes = informes().PrepararConjuntos(c.clase, c.tipo);
        DocumentoInforme documento;
        try {
            documento = RenderizadorInforme::componer(PlantillaInforme::desdeBytes(p->definicion()), fuentes);
        } catch (const std::exception &e) {
            FAIL() << textoDeError(e).toStdString();
        }
        ASSERT_EQ(documento.numeroPaginas(), 1);
        QStringList textos;
        for (const ItemDibujo &i : documento.paginas[0].items)
            textos.append(i.texto);
        EXPECT_TRUE(textos.contains(QString::fromUtf8(c.esperado))) << qPrintable(textos.join(QLatin1Char('|')));
        EXPECT_TRUE(textos.contains(QStringLiteral("Electrónica Núñez")));
        if (c.clase == ClasePlantilla::Formulario) {
            EXPECT_TRUE(textos.contains(QStringLiteral("A-7")));
            // Amounts print as money: the line's and the total to invoice.
            EXPECT_GE(textos.count(QStringLiteral("12,50")), 2) << qPrintable(textos.join(QLatin1Char('|')));
        }
    }
}
