// Receptions and their undoing at random on the demo database: stock and serial numbers stay
// consistent whatever the order.

#include "BaseDatosPrueba.h"
#include "MensajesGuion.h"
#include "app/ActualizacionBD.h"
#include "app/ModulosDatos.h"
#include "contexto/Preferencias.h"
#include "data/EsquemaSuite.h"
#include "data/Sentencia.h"
#include "herramientas/demo/ConstructorDemo.h"
#include "herramientas/demo/DemoRMAClientes.h"
#include "rma_clientes/RecepcionLinea.h"
#include "rma_clientes/RecepcionMultiple.h"
#include "rma_clientes/ReglasMantenimientoRMAClientes.h"
#include "rma_clientes/TDatosRMAClientes.h"

#include <QMap>

#include <gtest/gtest.h>

#include <memory>
#include <random>

using namespace rma;
using namespace rma::pruebas;

namespace {

// One reference date serves the demo build, the demo RMAs and the multiple reception. The literal
// in the last check must match it, or that check selects other lines.
const QDate kReferencia(2025, 6, 30);

QString plantillaDemoRecepcion()
{
    // The schema is committed before the demo rows are written into it. ActualizacionBD then runs
    // on the filled database through the connection rather than the transaction.
    return plantilla(QStringLiteral("demo_modulo_rma"), [](Conexion &c, Transaccion &t) {
        crearEsquemaSuite(t);
        t.commit();
        OpcionesDemo o;
        o.fechaReferencia = kReferencia;
        ConstructorDemo(o).rellenar(t);
        t.commit();
        ActualizacionBD(c, carpetaPruebas()).ActualizarBD();
    });
}

// (article, warehouse) -> stock minus the signed sum of its movements.
QMap<QPair<int, int>, double> descuadres(Transaccion &t)
{
    // A balanced row gives 0. Exits ('S') subtract and any other type adds, so a stock of 7 with
    // an entry of 10 and an exit of 3 gives 0. COALESCE makes a row with no movements return its
    // whole stock, so 5 units with no movements give 5.
    QMap<QPair<int, int>, double> r;
    Sentencia s(t);
    s.preparar(QStringLiteral(
        "SELECT AA.ARTICULOCARACTERISTICA, AA.ALMACEN, AA.STOCKACTUAL1 - COALESCE((\n"
        "  SELECT SUM(CASE WHEN T.ENTRADASALIDA = 'S' THEN -M.CANTIDADSTOCK1\n"
        "                  ELSE M.CANTIDADSTOCK1 END)\n"
        "  FROM MOVIMIENTOSALMACEN M\n"
        "    INNER JOIN TIPOSMOVIMIENTOSALMACEN T ON (T.IDTIPOSMOVIMIENTOSALMACEN = "
        "M.TIPOMOVIMIENTO)\n"
        "  WHERE (M.ARTICULO = AA.ARTICULOCARACTERISTICA) AND (M.ALMACEN = AA.ALMACEN)), 0)\n"
        "FROM ARTICULOSALMACEN AA"));
    s.abrir();
    while (s.siguiente())
        r.insert({s.valor(0).toInt(), s.valor(1).toInt()}, s.valor(2).toDouble());
    // Committing after the read ends it, so the next query on the shared transaction starts fresh.
    t.commit();
    return r;
}

// Returns every column of every row as QVariant, in query order, and commits like descuadres.
QVector<QVector<QVariant>> filas(Transaccion &t, const QString &sql)
{
    QVector<QVector<QVariant>> r;
    Sentencia s(t);
    s.preparar(sql);
    s.abrir();
    while (s.siguiente()) {
        QVector<QVariant> f;
        for (int i = 0; i < s.numeroColumnas(); ++i)
            f.append(s.valor(i));
        r.append(f);
    }
    t.commit();
    return r;
}

} // namespace

TEST(RecepcionDemo, RecepcionesYAnulacionesAlAzarCuadranStockYSeries)
{
    RMA_EXIGIR_BASE_DATOS();
    MensajesGuion mensajes;
    BaseDatosPrueba bd(plantillaDemoRecepcion());
    OpcionesRMAClientesDemo o;
    o.cuantas = 80;
    o.semilla = 5;
    o.fechaReferencia = kReferencia;
    // The 80 demo RMAs (seed 5) exist before the baseline, so their own imbalances are part of
    // `antes` and are not blamed on the steps.
    crearRMAClientesDemo(bd.parametros(), o);
    const auto antes = descuadres(bd.transaccion());

    auto modulos = std::make_unique<ModulosDatos>();
    ContextoTrabajo &ctx = modulos->contexto;
    ctx.IdEmpresa = ConstructorDemo::kIdEmpresaDemo;
    ctx.IdGrupoEmpresas = ConstructorDemo::kIdGrupo;
    ctx.IdUsuario = ConstructorDemo::kIdUsuarioDemo;
    ctx.Usuario = ConstructorDemo::usuarioDemo();
    modulos->datosRMAProveedores->IBDBRmaProveedores.conectar(bd.parametros());
    TDatosRMAClientes &rma = *modulos->datosRMAClientes;
    Preferencias preferencias;
    preferencias.EmpresaCliente = ConstructorDemo::kIdClienteEmpresaDemo;
    rma.usarPreferencias(preferencias);
    Transaccion &t = rma.transaccion();

    // MIN over no rows still returns one NULL row, so both the empty and the null case fall back
    // to localization 1.
    const auto locs = filas(t, QStringLiteral("SELECT MIN(IDAVERIASLOCALIZACIONES) FROM "
                                              "AVERIASLOCALIZACIONES WHERE TIPO = 'L'"));
    const int localizacion = locs.isEmpty() || locs[0][0].isNull() ? 1 : locs[0][0].toInt();
    // A fixed seed, separate from the demo seed, makes the 200 steps repeat exactly.
    std::mt19937 azar(42);
    // Open lines of company 1 that have an article and a header warehouse. %1 picks lines not yet
    // received (0) or already received (1).
    const QString abiertas = QStringLiteral(
        "SELECT L.IDLINRMA, L.CABRMA, NS.NUMEROSERIE FROM LINEASRMACLIENTES L\n"
        "  INNER JOIN CABECERARMACLIENTES C ON (C.IDCABRMA = L.CABRMA)\n"
        "  LEFT OUTER JOIN NUMEROSSERIE NS ON (NS.IDNUMEROSSERIE = L.NUMSERIEENTRADA)\n"
        "WHERE (C.EMPRESA = 1) AND (COALESCE(L.SOLUCIONADO, 0) = 0) AND "
        "(L.ARTICULOENTRADA IS NOT NULL) AND (C.ALMACEN IS NOT NULL) AND "
        "(COALESCE(L.PENDIENTERECEPCION, 0) = %1)\nORDER BY L.IDLINRMA");
    int recibidas = 0, anuladas = 0;
    for (int paso = 0; paso < 200; ++paso) {
        SCOPED_TRACE(paso);
        // Action 0 is a single reception, 1 a multiple reception and 2 an undo, each about a third
        // of the steps.
        const int accion = static_cast<int>(azar() % 3);
        const auto candidatas = filas(t, abiertas.arg(accion == 2 ? 1 : 0));
        // A step with no candidate lines does nothing, so fewer than 200 actions may run.
        if (candidatas.isEmpty()) continue;
        const auto &f = candidatas[static_cast<int>(azar() % candidatas.size())];
        const int idLinea = f[0].toInt();
        // Three steps in four receive into the warehouse. The rest exercise the reception outside
        // stock.
        const bool enAlmacen = azar() % 4 != 0;
        if (accion == 0) {
            // The single reception, through the datasets.
            rma.abrirRMA(f[1].toInt());
            ASSERT_TRUE(rma.IBDSETLineasRMAClientes.localizar(QStringLiteral("IDLINRMA"), idLinea));
            RecepcionLinea r(rma, ctx);
            ASSERT_TRUE(r.Abrir().abierta);
            if (!enAlmacen) r.MarcarRecepcionEnAlmacen(false);
            // The serial passed is the one the left join found for the line, if any.
            ASSERT_TRUE(r.Grabar(f[2].toString()));
            ++recibidas;
        } else if (accion == 1) {
            RecepcionMultiple m(rma, ctx);
            m.AnadirRMA(f[1].toInt());
            // Only the chosen line is marked as selected, so exactly one reception is expected
            // below.
            ASSERT_TRUE(m.filas.localizar(QStringLiteral("IdLinRMA"), idLinea));
            m.filas.editar();
            m.filas.campo(QStringLiteral("Seleccionar")).fijarValor(1);
            m.filas.grabar();
            RecepcionMultiple::DatosRecepcion d;
            d.fechaRecepcion = kReferencia;
            d.fechaEnvio = kReferencia;
            d.idLocalizacion = localizacion;
            d.idAlmacen = ConstructorDemo::kIdAlmacenSat;
            d.recepcionarEnAlmacen = enAlmacen;
            const auto res = m.Aceptar(d);
            // On failure, the reasons the multiple reception gives are printed with the assertion.
            ASSERT_EQ(res.recibidas, 1) << res.fallidas.join(QLatin1Char('\n')).toStdString();
            ++recibidas;
        } else {
            // "Quitar Recepción de Productos" of the RMA screen.
            rma.abrirRMA(f[1].toInt());
            // The undo reports how many lines it undid; one line was asked for.
            ASSERT_EQ(ReglasMantenimientoRMAClientes(rma, ctx).QuitarRecepcion({idLinea}), 1);
            ++anuladas;
        }
        // Whatever path the step took, it must leave no pending work on the program's transaction.
        ASSERT_EQ(t.accionesPendientes(), 0);
    }
    // The thresholds sit well below the roughly 133 receptions and 67 undos expected, leaving room
    // for skipped steps.
    EXPECT_GT(recibidas, 50);
    EXPECT_GT(anuladas, 20);

    // Every article's stock still equals its movements as before.
    const auto despues = descuadres(bd.transaccion());
    // A key missing from `antes` counts as 0, so a stock row created during the steps must balance
    // exactly.
    for (auto it = despues.cbegin(); it != despues.cend(); ++it)
        EXPECT_DOUBLE_EQ(it.value(), antes.value(it.key(), 0.0))
            << "artículo " << it.key().first << " almacén " << it.key().second;
    // Every received unit belongs to one open line only.
    const auto repetidas =
        filas(bd.transaccion(), QStringLiteral("SELECT NUMSERIEENTRADA, COUNT(*) FROM "
                                               "LINEASRMACLIENTES WHERE (PENDIENTERECEPCION = 1) "
                                               "AND (COALESCE(SOLUCIONADO, 0) = 0) AND "
                                               "(NUMSERIEENTRADA IS NOT NULL) GROUP BY "
                                               "NUMSERIEENTRADA HAVING COUNT(*) > 1"));
    // Any serial number held by two open, received lines shows up here as a group.
    EXPECT_TRUE(repetidas.isEmpty()) << repetidas.size();
    // A received unit outside the stock is still held by its line.
    const auto sueltas =
        filas(bd.transaccion(), QStringLiteral("SELECT L.IDLINRMA FROM LINEASRMACLIENTES L\n"
                                               "  INNER JOIN NUMEROSSERIE NS ON (NS.IDNUMEROSSERIE "
                                               "= L.NUMSERIEENTRADA)\n"
                                               "WHERE (L.PENDIENTERECEPCION = 1) AND "
                                               "(COALESCE(L.SOLUCIONADO, 0) = 0)\n"
                                               "  AND (COALESCE(L.RECEPCIONADOENALMACEN, 0) = 0) "
                                               "AND (L.FECHARECEPCION >= :F)"
                                               "  AND (NS.LINEARMACLIENTES IS DISTINCT FROM "
                                               "L.IDLINRMA)")
                                    .replace(QStringLiteral(":F"), QStringLiteral("'2025-06-30'")));
    // The date filter limits the check to recent receptions. IS DISTINCT FROM also catches a
    // serial whose line reference is NULL.
    EXPECT_TRUE(sueltas.isEmpty()) << sueltas.size();
    modulos.reset();
}
