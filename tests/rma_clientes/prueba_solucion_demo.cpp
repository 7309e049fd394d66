// Solutions of every kind at random on received lines of the demo database, the questions
// answered by script: stock and serial numbers stay consistent whatever the order.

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
#include "rma_clientes/SolucionLinea.h"
#include "rma_clientes/TDatosRMAClientes.h"

#include <QMap>

#include <gtest/gtest.h>

#include <memory>
#include <random>

using namespace rma;
using namespace rma::pruebas;

namespace {

namespace T = TiposSolucion;

// One reference date is given both to the demo builder in the template and to the demo RMA
// generator, so the generated RMAs are dated against the same day as the demo data.
const QDate kReferencia(2025, 6, 30);

QString plantillaDemoSolucion()
{
    // Runs the template's steps in order: create the schema and commit, fill the demo data at the
    // reference date and commit, then run the database update over the committed result.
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

// Binds each hash entry as a named parameter (none when the hash is empty). It copies every row's
// columns in order into a vector and returns an empty vector when there are no rows.
QVector<QVector<QVariant>> filas(Transaccion &t, const QString &sql, const QVariantHash &p = {})
{
    QVector<QVector<QVariant>> r;
    Sentencia s(t);
    s.preparar(sql);
    for (auto it = p.cbegin(); it != p.cend(); ++it)
        s.fijar(it.key(), it.value());
    s.abrir();
    while (s.siguiente()) {
        QVector<QVariant> f;
        for (int i = 0; i < s.numeroColumnas(); ++i)
            f.append(s.valor(i));
        r.append(f);
    }
    // Commits t after every read. When t is the module's own transaction, as in the loop below,
    // any reading helper also commits whatever it had pending.
    t.commit();
    return r;
}

// (article, warehouse) -> stock minus the signed sum of its movements. The entries into repair
// ("ERR", the internal RMA of a replaced unit) and the movements of type 13 (the exit of a
// credited unit under repair) count on the repair counter (REPARACION), not on the stock.
QMap<QPair<int, int>, double> descuadres(Transaccion &t)
{
    // Each value is stock minus its movements, so 0 means the row matches its movements. For
    // example, stock 10 with entries of 12 and exits of 2 gives 10 - (12 - 2) = 0. COALESCE gives
    // a row with no counted movements its whole stock. The test compares these values with a
    // snapshot rather than requiring 0, so any mismatch already in the demo data is tolerated.
    QMap<QPair<int, int>, double> r;
    const auto f = filas(
        t, QStringLiteral(
               "SELECT AA.ARTICULOCARACTERISTICA, AA.ALMACEN, AA.STOCKACTUAL1 - COALESCE((\n"
               "  SELECT SUM(CASE WHEN T.ENTRADASALIDA = 'S' THEN -M.CANTIDADSTOCK1\n"
               "                  ELSE M.CANTIDADSTOCK1 END)\n"
               "  FROM MOVIMIENTOSALMACEN M\n"
               "    INNER JOIN TIPOSMOVIMIENTOSALMACEN T ON (T.IDTIPOSMOVIMIENTOSALMACEN = "
               "M.TIPOMOVIMIENTO)\n"
               "  WHERE (M.ARTICULO = AA.ARTICULOCARACTERISTICA) AND (M.ALMACEN = AA.ALMACEN)\n"
               "    AND (T.CODIGO <> 'ERR') AND (M.TIPOMOVIMIENTO <> 13)), 0)\n"
               "FROM ARTICULOSALMACEN AA"));
    for (const auto &x : f)
        r.insert({x[0].toInt(), x[1].toInt()}, x[2].toDouble());
    return r;
}

// Movements of (article, warehouse) pairs that have no stock row: stock that moved nowhere.
QMap<QPair<int, int>, double> movimientosSinFila(Transaccion &t)
{
    QMap<QPair<int, int>, double> r;
    // Uses the same signed sum as the stock check, but here the ERR and type 13 movements are not
    // left out. GROUP BY gives one entry per orphaned (article, warehouse) pair.
    const auto f = filas(
        t, QStringLiteral("SELECT M.ARTICULO, M.ALMACEN, SUM(CASE WHEN T.ENTRADASALIDA = 'S' "
                          "THEN -M.CANTIDADSTOCK1 ELSE M.CANTIDADSTOCK1 END)\n"
                          "FROM MOVIMIENTOSALMACEN M\n"
                          "  INNER JOIN TIPOSMOVIMIENTOSALMACEN T ON "
                          "(T.IDTIPOSMOVIMIENTOSALMACEN = M.TIPOMOVIMIENTO)\n"
                          "WHERE NOT EXISTS (SELECT 1 FROM ARTICULOSALMACEN AA WHERE "
                          "(AA.ARTICULOCARACTERISTICA = M.ARTICULO) AND (AA.ALMACEN = M.ALMACEN))\n"
                          "GROUP BY M.ARTICULO, M.ALMACEN"));
    for (const auto &x : f)
        r.insert({x[0].toInt(), x[1].toInt()}, x[2].toDouble());
    return r;
}

// Units given as replacement by more than one line.
QVector<QVector<QVariant>> reposicionesRepetidas(Transaccion &t)
{
    // Each returned row is [serial, count] for new serials used more than once by lines of
    // solution type 'O' or 'X'. The end of the test compares the whole result with the earlier
    // snapshot.
    return filas(t, QStringLiteral("SELECT NUMSERIENUEVO, COUNT(*) FROM LINEASRMACLIENTES WHERE "
                                   "(NUMSERIENUEVO IS NOT NULL) AND (TIPOSOLUCION IN ('O', 'X')) "
                                   "GROUP BY NUMSERIENUEVO HAVING COUNT(*) > 1"));
}

} // namespace

TEST(SolucionDemo, SolucionesAlAzarCuadranStockYSeries)
{
    RMA_EXIGIR_BASE_DATOS();
    MensajesGuion mensajes;
    BaseDatosPrueba bd(plantillaDemoSolucion());
    OpcionesRMAClientesDemo o;
    // With the RMA count and seed fixed, and the std::mt19937 seeded at 7 below, the test makes
    // the same sequence of choices on every run.
    o.cuantas = 300;
    o.semilla = 11;
    o.fechaReferencia = kReferencia;
    crearRMAClientesDemo(bd.parametros(), o);
    // These snapshots are taken after the RMAs are generated and before any solution. The final
    // checks then measure only what the solutions changed.
    const auto antes = descuadres(bd.transaccion());
    const auto sinFilaAntes = movimientosSinFila(bd.transaccion());
    const auto repetidasAntes = reposicionesRepetidas(bd.transaccion());

    auto modulos = std::make_unique<ModulosDatos>();
    ContextoTrabajo &ctx = modulos->contexto;
    // The context is set to the demo company, group and user before any receipt or solution reads
    // it.
    ctx.IdEmpresa = ConstructorDemo::kIdEmpresaDemo;
    ctx.IdGrupoEmpresas = ConstructorDemo::kIdGrupo;
    ctx.IdUsuario = ConstructorDemo::kIdUsuarioDemo;
    ctx.Usuario = ConstructorDemo::usuarioDemo();
    modulos->datosRMAProveedores->IBDBRmaProveedores.conectar(bd.parametros());
    TDatosRMAClientes &rma = *modulos->datosRMAClientes;
    Preferencias preferencias;
    preferencias.EmpresaCliente = ConstructorDemo::kIdClienteEmpresaDemo;
    preferencias.SerieC = ConstructorDemo::kIdSerieRmaClientes;
    preferencias.AlmacenC = ConstructorDemo::kIdAlmacenSat;
    preferencias.IdSerieDocumentoAbono = ConstructorDemo::kIdSerieAbonos;
    // Replacements open the internal RMA of the returned unit; the returned unit of a
    // replacement or credit goes to the damaged-goods warehouse.
    preferencias.NoSolicitarRMACliente = 0;
    preferencias.AlmacenProductoTerminadoSN = 1;
    preferencias.Almacen_ProductoAveriado = ConstructorDemo::kIdAlmacenAveriados;
    // Preferences are applied before the transaction and line dataset are taken, and before any
    // RecepcionLinea or SolucionLinea is built.
    rma.usarPreferencias(preferencias);
    Transaccion &t = rma.transaccion();
    TbvIBDataSet &lineas = rma.IBDSETLineasRMAClientes;

    // These are the exit warehouses, one of which is chosen at random for about half of the
    // replacements.
    const QVector<int> almacenes{ConstructorDemo::kIdAlmacenCentral, ConstructorDemo::kIdAlmacenSat,
                                 ConstructorDemo::kIdAlmacenDelegacion};
    const auto articulos = filas(t, QStringLiteral("SELECT CODIGO FROM ARTICULOS WHERE "
                                                   "GRUPOEMPRESAS = 1 ORDER BY IDARTICULOS"));
    // Cambio picks an index modulo this list's size, so an empty list would mean a division by
    // zero.
    ASSERT_FALSE(articulos.isEmpty());
    // %1 is 1 for received lines and 0 for lines still pending receipt. The third column is the
    // entry unit's serial, null when the line has none. ORDER BY keeps the random index pointing
    // at the same line on every run.
    const QString abiertas = QStringLiteral(
        "SELECT L.IDLINRMA, L.CABRMA, NS.NUMEROSERIE FROM LINEASRMACLIENTES L\n"
        "  INNER JOIN CABECERARMACLIENTES C ON (C.IDCABRMA = L.CABRMA)\n"
        "  LEFT OUTER JOIN NUMEROSSERIE NS ON (NS.IDNUMEROSSERIE = L.NUMSERIEENTRADA)\n"
        "WHERE (C.EMPRESA = 1) AND (COALESCE(L.SOLUCIONADO, 0) = 0) AND "
        "(L.ARTICULOENTRADA IS NOT NULL) AND (C.ALMACEN IS NOT NULL) AND "
        "(COALESCE(L.PENDIENTERECEPCION, 0) = %1)\nORDER BY L.IDLINRMA");
    // An available unit of the article in the warehouse, not held by any line.
    const QString disponible = QStringLiteral(
        "SELECT FIRST 1 NUMEROSERIE FROM NUMEROSSERIE WHERE (ARTICULO = :A) AND (ALMACEN = :W) "
        "AND (DISPONIBLE = 1) AND (LINEARMACLIENTES IS NULL) ORDER BY IDNUMEROSSERIE");
    std::mt19937 azar(7);
    // probable(n) is true when a draw modulo 4 is below n. So probable(1) is about 1 in 4,
    // probable(2) is 1 in 2 and probable(3) is 3 in 4.
    const auto probable = [&](int enCuatro) { return static_cast<int>(azar() % 4) < enCuatro; };
    QMap<QString, int> hechas;
    // detenidas are stopped attempts that do not count as resolved. intentos caps the loop at 400
    // attempts for 200 solutions, so a run of stopped attempts cannot loop forever.
    int intentos = 0, resueltas = 0, conSerie = 0, detenidas = 0;
    while (resueltas < 200) {
        ASSERT_LT(intentos, 400);
        SCOPED_TRACE(intentos);
        ++intentos;
        // A received line, receiving one first now and then (and when none is left).
        auto candidatas = filas(t, abiertas.arg(1));
        // A line is received when none is ready or in 1 of 4 attempts. If nothing is pending
        // either, candidatas stays empty and the assertion below stops the test.
        if (candidatas.isEmpty() || probable(1)) {
            const auto pendientes = filas(t, abiertas.arg(0));
            if (!pendientes.isEmpty()) {
                const auto &p = pendientes[static_cast<int>(azar() % pendientes.size())];
                rma.abrirRMA(p[1].toInt());
                ASSERT_TRUE(lineas.localizar(QStringLiteral("IDLINRMA"), p[0].toInt()));
                RecepcionLinea r(rma, ctx);
                ASSERT_TRUE(r.Abrir().abierta);
                // In 1 of 4 receipts the unit is not recorded as received into the warehouse.
                if (!probable(3)) r.MarcarRecepcionEnAlmacen(false);
                // For a line with no entry serial, the null column becomes an empty string here.
                ASSERT_TRUE(r.Grabar(p[2].toString()));
                // The query is run again so that the line just received can become a candidate.
                candidatas = filas(t, abiertas.arg(1));
            }
        }
        ASSERT_FALSE(candidatas.isEmpty());
        const auto &f = candidatas[static_cast<int>(azar() % candidatas.size())];
        const int idLinea = f[0].toInt();
        rma.abrirRMA(f[1].toInt());
        ASSERT_TRUE(lineas.localizar(QStringLiteral("IDLINRMA"), idLinea));

        static const QString tipos[] = {T::Reposicion, T::Cambio,     T::Reparado,
                                        T::Abonado,    T::SinArreglo, T::SinAveria};
        // Each of the six solution types has the same chance of being drawn.
        const QString tipo = tipos[azar() % 6];
        SCOPED_TRACE(tipo.toStdString());
        SolucionLinea s(rma, ctx);
        s.Abrir();
        const SolucionLinea::Controles k = s.ElegirSolucion(tipo);
        ASSERT_TRUE(k.realizada);
        QString cantidad = k.cantidadTexto;
        SolucionLinea::DatosAceptar datos{QStringLiteral("ART"), {}, {}};
        const bool reposicion = tipo == T::Reposicion || tipo == T::Cambio;
        if (reposicion) {
            // Half of the replacements choose an exit warehouse; the rest keep the one the
            // solution starts with.
            if (probable(2))
                s.ElegirAlmacenSalida(almacenes[static_cast<int>(azar() % almacenes.size())]);
            // Cambio switches to a random article and forces the new quantity to 1 both in the
            // dataset and in the typed text.
            if (tipo == T::Cambio) {
                const QString codigo =
                    articulos[static_cast<int>(azar() % articulos.size())][0].toString();
                const auto articulo = s.BuscarArticulo(codigo);
                ASSERT_TRUE(articulo);
                ASSERT_TRUE(s.ElegirArticulo(*articulo));
                datos.textoArticulo = codigo;
                lineas.campo(QStringLiteral("CANTIDADNUEVO1")).fijarValor(1);
                cantidad = QStringLiteral("1");
            }
            // A serialised replacement: an available unit of the exit warehouse, typed.
            const auto unidad =
                filas(bd.transaccion(), disponible,
                      {{QStringLiteral("A"), lineas.campo(QStringLiteral("ARTICULONUEVO")).valor()},
                       {QStringLiteral("W"), s.estado.idAlmacenSalida}});
            // When the query finds a unit, it is typed in 3 of 4 cases, and the quantity becomes 1
            // to match the single serial.
            if (!unidad.isEmpty() && probable(3)) {
                datos.textoSerie = unidad[0][0].toString();
                cantidad = QStringLiteral("1");
                ++conSerie;
            }
        }
        datos.textoCantidad = cantidad;

        // The stock question only arises for a replacement without stock control. Answering yes,
        // in 1 of 4 cases, stands for the user giving up to choose another article, so Aceptar
        // must then return false.
        const bool preguntaStock = reposicion && !s.estado.stockControladoSN;
        const bool otroArticulo = preguntaStock && probable(1);
        if (preguntaStock) mensajes.responder(otroArticulo);
        // Only non-replacement solutions other than Reparado are sometimes closed through Cerrar,
        // in 1 of 4 cases.
        const bool cerrar = !reposicion && tipo != T::Reparado && probable(1);
        if (cerrar) {
            // Closed without Aceptar: "¿Confirma Datos de Línea?" answered yes.
            mensajes.responder(true);
            s.Cerrar(cantidad);
        } else {
            if (tipo == T::Abonado) mensajes.responder(false); // no credit note
            const bool cerrada = s.Aceptar(datos);
            // Aceptar reports the line closed exactly when the user did not give up over the stock
            // question.
            ASSERT_EQ(cerrada, !otroArticulo);
            if (otroArticulo) {
                // The user gives up on the replacement: nothing was written.
                EXPECT_EQ(mensajes.ultimo().texto, TextosSolucion::SinStockCambio);
                // The edit is cancelled and the line stays open, so a later attempt can pick it
                // again.
                lineas.cancelar();
                ++detenidas;
                ASSERT_EQ(t.accionesPendientes(), 0);
                continue;
            }
        }
        // Each completed solution must leave nothing pending on the module's transaction.
        ASSERT_EQ(t.accionesPendientes(), 0);
        const auto l = filas(t,
                             QStringLiteral("SELECT SOLUCIONADO, TIPOSOLUCION FROM "
                                            "LINEASRMACLIENTES WHERE IDLINRMA = :L"),
                             {{QStringLiteral("L"), idLinea}});
        ASSERT_EQ(l.size(), 1);
        // The stored line must be marked solved and carry the solution type that was drawn.
        EXPECT_EQ(l[0][0].toInt(), 1);
        EXPECT_EQ(l[0][1].toString(), tipo);
        ++hechas[tipo];
        ++resueltas;
    }
    // With 200 solutions spread over six equally likely types, about 33 of each are expected, so
    // every type must appear more than 10 times.
    for (const QString &tipo :
         {T::Reposicion, T::Cambio, T::Reparado, T::Abonado, T::SinArreglo, T::SinAveria})
        EXPECT_GT(hechas.value(tipo), 10) << tipo.toStdString();
    EXPECT_GT(conSerie, 5);
    // At least one attempt must have taken the stop path, so that path is known to leave no
    // pending work.
    EXPECT_GT(detenidas, 0);

    // Every article's stock still equals its movements as before, and no movement went to a
    // warehouse without the article's stock row.
    const auto despues = descuadres(bd.transaccion());
    // Only pairs present after the run are checked, and a pair missing from the snapshot is
    // compared against 0.
    for (auto it = despues.cbegin(); it != despues.cend(); ++it)
        EXPECT_DOUBLE_EQ(it.value(), antes.value(it.key(), 0.0))
            << "artículo " << it.key().first << " almacén " << it.key().second;
    const auto sinFila = movimientosSinFila(bd.transaccion());
    // A pair that gains movements without a stock row fails here, whether or not it already had
    // such movements before.
    for (auto it = sinFila.cbegin(); it != sinFila.cend(); ++it)
        EXPECT_DOUBLE_EQ(it.value(), sinFilaAntes.value(it.key(), 0.0))
            << "artículo " << it.key().first << " almacén " << it.key().second;
    // Every received unit belongs to one open line only, and no unit was given twice.
    const auto repetidas =
        filas(bd.transaccion(), QStringLiteral("SELECT NUMSERIEENTRADA, COUNT(*) FROM "
                                               "LINEASRMACLIENTES WHERE (PENDIENTERECEPCION = 1) "
                                               "AND (COALESCE(SOLUCIONADO, 0) = 0) AND "
                                               "(NUMSERIEENTRADA IS NOT NULL) GROUP BY "
                                               "NUMSERIEENTRADA HAVING COUNT(*) > 1"));
    // Only received, unsolved lines are counted here. Each entry serial may appear on at most one
    // of them.
    EXPECT_TRUE(repetidas.isEmpty()) << repetidas.size();
    // Repeated replacement serials are compared with the snapshot instead of being required to be
    // empty, so only new repeats fail.
    EXPECT_EQ(reposicionesRepetidas(bd.transaccion()), repetidasAntes);
    modulos.reset();
}
