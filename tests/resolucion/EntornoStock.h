/*
 * Builds the stock test fixture in two stages: plantillaActualizada prepares a template database
 * once, and each EntornoStock opens a BaseDatosPrueba from that template and seeds it. The crear*
 * helpers and insertar write rows with ids taken from per-instance counters. Each write ends in
 * commitRetaining, so the same open transaction that t(), fila and the readers use sees every
 * insert at once. stock, reparacion, foto, unidad, columnaLinea and the two counts then read back
 * what the operations under test changed.
 */
#pragma once

// A suite database brought to the module's version, with a few articles, warehouses, stock
// rows, one customer RMA and helpers to read the stock and serial state the tests compare.
// Shared by the stock tests and the customer RMA table tests.

#include "BaseDatosPrueba.h"
#include "app/ActualizacionBD.h"
#include "data/EsquemaSuite.h"
#include "data/Sentencia.h"

#include <QTemporaryDir>
#include <QVariantHash>

#include <map>
#include <stdexcept>
#include <utility>

namespace rma::pruebas {

inline QString plantillaActualizada()
{
    return plantilla(QStringLiteral("suite_actualizada"), [](Conexion &c, Transaccion &t) {
        crearEsquemaSuite(t);
        t.commit();
        // QTemporaryDir removes its folder when the lambda ends, so the update's working folder
        // lives only for this build.
        QTemporaryDir carpeta;
        ActualizacionBD actualizacion(c, carpeta.path());
        // The first step that reports failures aborts the template build by throwing, with that
        // step's failures joined one per line. Steps after it are not inspected.
        for (const auto &paso : actualizacion.ActualizarBD().pasos)
            if (!paso.fallos.isEmpty())
                throw std::runtime_error(paso.fallos.join(QStringLiteral("\n")).toStdString());
    });
}

class EntornoStock
{
public:
    // These ids must match the literals in the constructor's inserts. For example, ArticuloA = 101
    // is the row VALUES (101, 'A', …), and StockInicial = 10 is the STOCKACTUAL1 literal.
    static constexpr int Empresa = 1;
    static constexpr int ArticuloA = 101;
    static constexpr int ArticuloB = 102;
    static constexpr int AlmacenEntrada = 1;
    static constexpr int AlmacenSalida = 2;
    static constexpr int AlmacenAveriado = 3;
    static constexpr int AlmacenDevolucion = 4;
    static constexpr int AlmacenRetorno = 5;
    static constexpr int Cabecera = 1;
    static constexpr int Cliente = 7;
    static constexpr double StockInicial = 10;

    static QList<int> articulos() { return {ArticuloA, ArticuloB}; }
    static QList<int> almacenes()
    {
        return {AlmacenEntrada, AlmacenSalida, AlmacenAveriado, AlmacenDevolucion, AlmacenRetorno};
    }

    EntornoStock() : bd(plantillaActualizada())
    {
        QStringList sql{
            QStringLiteral("INSERT INTO ARTICULOS (IDARTICULOS, CODIGO, NOMBRE, GRUPOEMPRESAS, "
                           "NUMEROSSERIE) VALUES (101, 'A', 'Articulo A', 1, 1)"),
            QStringLiteral("INSERT INTO ARTICULOS (IDARTICULOS, CODIGO, NOMBRE, GRUPOEMPRESAS, "
                           "NUMEROSSERIE) VALUES (102, 'B', 'Articulo B', 1, 1)"),
            QStringLiteral("INSERT INTO SERIESDOCUMENTOS (IDSERIESDOCUMENTOS, EMPRESA, CODIGO, "
                           "NOMBRE, RMACLIENTE) VALUES (1, 1, 'RMA', 'Serie RMA', 125)"),
            QStringLiteral("INSERT INTO CABECERARMACLIENTES (IDCABRMA, RMAASIGNADO, FECHAALTA, "
                           "EMPRESA, SERIE, NUMERO, CLIENTE, FECHALIMITE, ESTADO) VALUES "
                           "(1, 'RMA-125', CURRENT_TIMESTAMP, 1, 1, 125, 7, CURRENT_TIMESTAMP, 'P')"),
        };
        // Two articles times five warehouses gives ten ARTICULOSALMACEN rows, each starting at 10
        // units.
        for (int a : articulos())
            for (int w : almacenes())
                sql << QStringLiteral("INSERT INTO ARTICULOSALMACEN (ARTICULOCARACTERISTICA, "
                                      "ALMACEN, STOCKACTUAL1) VALUES (%1, %2, 10)")
                           .arg(a)
                           .arg(w);
        bd.ejecutar(sql);
        // The header above took id 1: headers the procedures create come after it.
        Sentencia::ejecutarUna(bd.transaccion(), QStringLiteral("SELECT GEN_ID(GENIDCABECERASRMACLIENTES, "
                                                                "1) FROM RDB$DATABASE"));
        // commitRetaining keeps the transaction open, so t() and the helpers keep using it after
        // construction.
        bd.transaccion().commitRetaining();
    }

    Transaccion &t() { return bd.transaccion(); }

    // If the returned vector is empty, value(0) yields an invalid QVariant, so entero returns 0
    // for it.
    QVector<QVariant> fila(const QString &sql, const QVariantHash &parametros = {})
    {
        return Sentencia::ejecutarUna(bd.transaccion(), sql, parametros);
    }
    int entero(const QString &sql, const QVariantHash &parametros = {})
    {
        return fila(sql, parametros).value(0).toInt();
    }

    // Inserts a line of header 1 with the given columns (ARTICULOENTRADA A by default).
    int crearLinea(QVariantHash columnas)
    {
        // Ids run 1001, 1002, … per instance. IDLINRMA is always overwritten, and LINEA defaults
        // to the same id, so the first line gets IDLINRMA = LINEA = 1001.
        const int id = 1000 + ++m_ultimaLinea;
        columnas.insert(QStringLiteral("IDLINRMA"), id);
        if (!columnas.contains(QStringLiteral("CABRMA")))
            columnas.insert(QStringLiteral("CABRMA"), Cabecera);
        if (!columnas.contains(QStringLiteral("LINEA")))
            columnas.insert(QStringLiteral("LINEA"), id);
        if (!columnas.contains(QStringLiteral("ARTICULOENTRADA")))
            columnas.insert(QStringLiteral("ARTICULOENTRADA"), ArticuloA);
        insertar(QStringLiteral("LINEASRMACLIENTES"), columnas);
        return id;
    }

    // A serialised unit of an article, delivered to a customer unless told otherwise.
    int crearUnidad(int articulo, QVariantHash columnas = {})
    {
        // IDNUMEROSSERIE, NUMEROSERIE and ARTICULO always replace any caller value. For example,
        // the first unit becomes 1001 with serial "NS1001".
        const int id = 1000 + ++m_ultimaUnidad;
        columnas.insert(QStringLiteral("IDNUMEROSSERIE"), id);
        columnas.insert(QStringLiteral("NUMEROSERIE"), QStringLiteral("NS%1").arg(id));
        columnas.insert(QStringLiteral("ARTICULO"), articulo);
        if (!columnas.contains(QStringLiteral("DISPONIBLE")))
            columnas.insert(QStringLiteral("DISPONIBLE"), 0);
        insertar(QStringLiteral("NUMEROSSERIE"), columnas);
        return id;
    }

    // A movement of the type with that code (as the operations would have written it).
    int crearMovimiento(const QString &codigoTipo, int articulo, int almacen, double cantidad)
    {
        // Ids start at 100001. The row is built by SELECT from TIPOSMOVIMIENTOSALMACEN, so a code
        // that matches no type inserts nothing, yet the counter still advances and the id is
        // returned.
        const int id = ++m_ultimoMovimiento + 100000;
        Sentencia::ejecutarUna(
            bd.transaccion(),
            QStringLiteral("INSERT INTO MOVIMIENTOSALMACEN (IDMOVIMIENTOSALMACEN, FECHAMOVIMIENTO, "
                           "DESCRIPCIONMOVIMIENTO, CANTIDADSTOCK1, CANTIDADSTOCK2, EMPRESA, "
                           "TIPOMOVIMIENTO, ALMACEN, ARTICULO) SELECT :ID, CURRENT_TIMESTAMP, "
                           "'prueba', :CANTIDAD, 0, 1, IDTIPOSMOVIMIENTOSALMACEN, :ALMACEN, "
                           ":ARTICULO FROM TIPOSMOVIMIENTOSALMACEN WHERE CODIGO = :CODIGO"),
            {{QStringLiteral("ID"), id},
             {QStringLiteral("CANTIDAD"), cantidad},
             {QStringLiteral("ALMACEN"), almacen},
             {QStringLiteral("ARTICULO"), articulo},
             {QStringLiteral("CODIGO"), codigoTipo}});
        bd.transaccion().commitRetaining();
        return id;
    }

    // Column names and ":KEY" markers come from the same pass over the hash, so they stay paired
    // whatever order the hash yields. The table name and keys go into the SQL text as written.
    void insertar(const QString &tabla, const QVariantHash &columnas)
    {
        QStringList nombres;
        QStringList marcas;
        for (auto it = columnas.begin(); it != columnas.end(); ++it) {
            nombres << it.key();
            marcas << QLatin1Char(':') + it.key();
        }
        Sentencia::ejecutarUna(bd.transaccion(),
                               QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(tabla, nombres.join(QStringLiteral(", ")),
                                        marcas.join(QStringLiteral(", "))),
                               columnas);
        bd.transaccion().commitRetaining();
    }

    double stock(int articulo, int almacen)
    {
        return fila(QStringLiteral("SELECT STOCKACTUAL1 FROM ARTICULOSALMACEN WHERE "
                                   "ARTICULOCARACTERISTICA = :A AND ALMACEN = :W"),
                    {{QStringLiteral("A"), articulo}, {QStringLiteral("W"), almacen}})
            .value(0)
            .toDouble();
    }
    // Returns the raw value, so a NULL REPARACION stays distinguishable from 0, unlike in foto.
    QVariant reparacion(int articulo, int almacen)
    {
        return fila(QStringLiteral("SELECT REPARACION FROM ARTICULOSALMACEN WHERE "
                                   "ARTICULOCARACTERISTICA = :A AND ALMACEN = :W"),
                    {{QStringLiteral("A"), articulo}, {QStringLiteral("W"), almacen}})
            .value(0);
    }

    // STOCKACTUAL1 and REPARACION of every (article, warehouse) of the fixture.
    using Foto = std::map<std::pair<int, int>, std::pair<double, double>>;
    // Reads every ARTICULOSALMACEN row, with NULL REPARACION coalesced to 0. Comparing a snapshot
    // taken before an operation with one taken after shows exactly which pairs the operation
    // changed.
    Foto foto()
    {
        Foto r;
        Sentencia s(bd.transaccion());
        s.preparar(QStringLiteral("SELECT ARTICULOCARACTERISTICA, ALMACEN, STOCKACTUAL1, "
                                  "COALESCE(REPARACION, 0) FROM ARTICULOSALMACEN"));
        s.abrir();
        while (s.siguiente())
            r[{s.valor(0).toInt(), s.valor(1).toInt()}] = {s.valor(2).toDouble(),
                                                          s.valor(3).toDouble()};
        return r;
    }

    // The columns of a unit the operations change.
    struct Unidad
    {
        // Filled in the order of the SELECT in unidad: DISPONIBLE, ESTADO, LINEARMACLIENTES,
        // LINEARMAPROVEEDORES, ALMACEN, IDCLIENTE.
        QVariant disponible, estado, lineaCliente, lineaProveedor, almacen, cliente;
    };
    Unidad unidad(int id)
    {
        const auto f = fila(QStringLiteral("SELECT DISPONIBLE, ESTADO, LINEARMACLIENTES, "
                                           "LINEARMAPROVEEDORES, ALMACEN, IDCLIENTE "
                                           "FROM NUMEROSSERIE WHERE IDNUMEROSSERIE = :ID"),
                            {{QStringLiteral("ID"), id}});
        return {f.value(0), f.value(1), f.value(2), f.value(3), f.value(4), f.value(5)};
    }
    // The column name is placed into the SQL text, so it must be a real column of
    // LINEASRMACLIENTES.
    QVariant columnaLinea(int idLinea, const QString &columna)
    {
        return fila(QStringLiteral("SELECT %1 FROM LINEASRMACLIENTES WHERE IDLINRMA = :ID")
                        .arg(columna),
                    {{QStringLiteral("ID"), idLinea}})
            .value(0);
    }
    // Counts the whole table, including any movements the update or the procedures wrote. Tests
    // compare differences rather than absolute numbers.
    int movimientos() { return entero(QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTOSALMACEN")); }
    int enlacesSerie()
    {
        return entero(QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTOSNUMEROSSERIE"));
    }

    BaseDatosPrueba bd;

private:
    // Per-instance counters, so each new EntornoStock starts its ids again at 1001 and 100001 on
    // its own fresh database copy.
    int m_ultimaLinea = 0;
    int m_ultimaUnidad = 0;
    int m_ultimoMovimiento = 0;
};

} // namespace rma::pruebas
