#include "EntornoRMAClientes.h"
#include "data/Sentencia.h"
#include "resolucion/BusquedaLookup.h"
#include "rma_clientes/CambioArticulo.h"
#include "rma_clientes/RecepcionLinea.h"
#include "rma_clientes/SolucionLinea.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace rma;
using namespace rma::pruebas;

namespace {

// The customer RMA module with article 51 (10 in stock) in the central warehouse and 5 in the
// service one, article 52 (3) in the central one, unit 900 of article 51 in the central
// warehouse, the company's own customer 999, a header of customer 100 and its lines received there.
class EntornoCambio : public EntornoRMAClientes
{
public:
    EntornoCambio()
    {
        ejecutar(QStringLiteral("INSERT INTO ARTICULOSALMACEN (ARTICULOCARACTERISTICA, ALMACEN, "
                                "STOCKACTUAL1) VALUES (51, 1, 10)"));
        ejecutar(QStringLiteral("INSERT INTO ARTICULOSALMACEN (ARTICULOCARACTERISTICA, ALMACEN, "
                                "STOCKACTUAL1) VALUES (51, 2, 5)"));
        ejecutar(QStringLiteral("INSERT INTO ARTICULOSALMACEN (ARTICULOCARACTERISTICA, ALMACEN, "
                                "STOCKACTUAL1) VALUES (52, 1, 3)"));
        ejecutar(QStringLiteral("INSERT INTO NUMEROSSERIE (IDNUMEROSSERIE, NUMEROSERIE, ARTICULO, "
                                "ALMACEN, DISPONIBLE) VALUES (900, 'SN-NUEVA', 51, 1, 1)"));
        // The company's own customer, the customer of its internal RMAs.
        ejecutar(QStringLiteral("INSERT INTO CLIENTES (IDCLIENTES, CODIGO, NOMBRE) VALUES (999, "
                                "'C999', 'Empresa propia')"));
        preferencias.EmpresaCliente = 999;
        preferencias.NoSolicitarRMACliente = 1;
        cabeceraId = nuevaCabecera();
    }

    QVariant valor(const QString &sql, const QVariantHash &p = {}) { return fila(sql, p).value(0); }
    double stock(int articulo, int almacen = kAlmacenCentral)
    {
        return valor(QStringLiteral("SELECT STOCKACTUAL1 FROM ARTICULOSALMACEN WHERE "
                                    "ARTICULOCARACTERISTICA = :A AND ALMACEN = :W"),
                     {{QStringLiteral("A"), articulo}, {QStringLiteral("W"), almacen}})
            .toDouble();
    }
    int cuenta(const QString &tabla)
    {
        return valor(QStringLiteral("SELECT COUNT(*) FROM ") + tabla).toInt();
    }
    QVector<QVariant> linea(int id)
    {
        return fila(QStringLiteral("SELECT SOLUCIONADO, TIPOSOLUCION, ESTADOARTICULO, "
                                   "ARTICULONUEVO, CANTIDADNUEVO1, NUMSERIENUEVO, "
                                   "ALMACENDEVOLUCION, IDCABRMAPRO, LINEARMAPRO "
                                   "FROM LINEASRMACLIENTES WHERE IDLINRMA = :L"),
                    {{QStringLiteral("L"), id}});
    }
    // A line of article 51 received into the central warehouse (into its stock unless
    // `enStock` is false) and left current, as the maintenance screen opens the exchange.
    int lineaRecibida(const QVariantHash &campos = {}, bool enStock = true)
    {
        QVariantHash c = campos;
        c.insert(QStringLiteral("ARTICULOENTRADA"), 51);
        nuevaLinea(c);
        const int id = lineas().campo(QStringLiteral("IDLINRMA")).comoEntero();
        posicionar(id);
        RecepcionLinea r(rma(), modulos->contexto);
        EXPECT_TRUE(r.Abrir().abierta);
        if (!enStock) r.MarcarRecepcionEnAlmacen(false);
        EXPECT_TRUE(r.Grabar({}));
        posicionar(id);
        return id;
    }
    // The returned unit SN-DEVUELTA (800) of article 51, warranted until 4 March 2027, as the
    // line's unit.
    void unidadDevuelta(int idLinea)
    {
        ejecutar(QStringLiteral("INSERT INTO NUMEROSSERIE (IDNUMEROSSERIE, NUMEROSERIE, "
                                "ARTICULO, FECHAGARANTIAVENTA) VALUES (800, 'SN-DEVUELTA', 51, "
                                "'2027-03-04 15:30:00')"));
        ejecutar(QStringLiteral("UPDATE LINEASRMACLIENTES SET NUMSERIEENTRADA = 800 WHERE "
                                "IDLINRMA = :L"),
                 {{QStringLiteral("L"), idLinea}});
        posicionar(idLinea);
    }
    // (article, warehouse) -> stock minus the signed sum of its movements. The fixture's stock
    // rows start without movements: an operation must leave this as it found it.
    QMap<QPair<int, int>, double> descuadres()
    {
        QMap<QPair<int, int>, double> r;
        Sentencia s(bd.transaccion());
        s.preparar(QStringLiteral(
            "SELECT AA.ARTICULOCARACTERISTICA, AA.ALMACEN, AA.STOCKACTUAL1 - COALESCE((\n"
            "  SELECT SUM(CASE WHEN T.ENTRADASALIDA = 'S' THEN -M.CANTIDADSTOCK1\n"
            "                  ELSE M.CANTIDADSTOCK1 END)\n"
            "  FROM MOVIMIENTOSALMACEN M INNER JOIN TIPOSMOVIMIENTOSALMACEN T\n"
            "    ON (T.IDTIPOSMOVIMIENTOSALMACEN = M.TIPOMOVIMIENTO)\n"
            "  WHERE (M.ARTICULO = AA.ARTICULOCARACTERISTICA) AND (M.ALMACEN = AA.ALMACEN)\n"
            "    AND (T.CODIGO <> 'ERR')), 0)\n"
            "FROM ARTICULOSALMACEN AA"));
        s.abrir();
        while (s.siguiente())
            r.insert({s.valor(0).toInt(), s.valor(1).toInt()}, s.valor(2).toDouble());
        bd.transaccion().commit();
        return r;
    }
    void posicionar(int idLinea)
    {
        rma().abrirRMA(cabeceraId);
        ASSERT_TRUE(lineas().localizar(QStringLiteral("IDLINRMA"), idLinea));
    }
    bool preguntado(const QString &texto) const
    {
        return std::any_of(mensajes.dialogos.begin(), mensajes.dialogos.end(),
                           [&](const auto &d) { return d.texto == texto; });
    }

    int cabeceraId = 0;
};

using E = EntornoCambio;

// The rows the search window of `d` lists with nothing typed ("contains" on the name), with
// the screen's parameters bound.
QVector<QVector<QVariant>> filasVentana(Transaccion &t, const DefinicionBusqueda &d,
                                        const QVariantHash &parametros)
{
    PeticionScan p;
    p.modo = 2;
    p.opciones = d.OpcionesBusqueda;
    p.valorGrupoEmpresas = kGrupo;
    const SentenciasScan sc = sentenciasScan(ConsultaBusqueda::analizar(d.SQL), p);
    Sentencia st(t);
    st.preparar(sc.lista.texto());
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
        st.fijar(it.key(), it.value());
    for (auto it = sc.lista.parametros.cbegin(); it != sc.lista.parametros.cend(); ++it)
        st.fijar(it.key(), it.value());
    st.abrir();
    QVector<QVector<QVariant>> filas;
    while (st.siguiente()) {
        QVector<QVariant> f;
        for (int i = 0; i < st.numeroColumnas(); ++i)
            f.append(st.valor(i));
        filas.append(f);
    }
    return filas;
}

} // namespace

TEST(CambioArticulo, CantidadYTipo)
{
    EXPECT_EQ(CambioArticulo::cantidadDe(QString()), 1);
    EXPECT_EQ(CambioArticulo::cantidadDe(QStringLiteral(" 0 ")), 1);
    EXPECT_EQ(CambioArticulo::cantidadDe(QStringLiteral("3")), 3);
    EXPECT_FALSE(CambioArticulo::cantidadDe(QStringLiteral("dos")));
    EXPECT_FALSE(CambioArticulo::cantidadDe(QStringLiteral("1,5")));
    EXPECT_FALSE(CambioArticulo::cantidadDe(QStringLiteral("-1")));
    EXPECT_EQ(CambioArticulo::tipoSolucion(51, 51), TiposSolucion::Reposicion);
    EXPECT_EQ(CambioArticulo::tipoSolucion(52, 51), TiposSolucion::Cambio);
}

// The exchange on a line received into stock: the solution written, which warehouse the
// delivered article leaves from, the delivered unit's warranty, the internal RMA and the
// supplier link.
TEST(CambioArticulo, CasosDelCambio)
{
    RMA_EXIGIR_BASE_DATOS();
    const struct
    {
        const char *nombre;
        QString codigo;           // typed article code (lower case: the look-up ignores case)
        bool conSerie;            // the delivered unit SN-NUEVA is typed
        int almacenCambioDirecto; // preference
        int noSolicitarRMA;       // preference NoSolicitarRMACliente
        bool enlazada;            // the line is linked to supplier RMA line 41 of RMA 40
        bool aplicarEnlace;       // answer to the link question
        QString tipo;
        int almacenSalida;
        // The delivered article's stock afterwards (an internal RMA also takes the returned
        // unit from stock into repair).
        double stockSalida;
        int rmasNuevos;
    } casos[] = {
        {"mismo artículo", QStringLiteral("tecl"), false, 0, 1, false, false, QStringLiteral("O"),
         kAlmacenCentral, 10, 0},
        {"otro artículo", QStringLiteral("rato"), false, 0, 1, false, false, QStringLiteral("X"),
         kAlmacenCentral, 2, 0},
        {"almacén de cambio directo", QStringLiteral("TECL"), false, kAlmacenSat, 1, false, false,
         QStringLiteral("O"), kAlmacenSat, 4, 0},
        {"unidad entregada", QStringLiteral("TECL"), true, 0, 1, false, false, QStringLiteral("O"),
         kAlmacenCentral, 10, 0},
        {"RMA interno", QStringLiteral("TECL"), false, 0, 0, false, false, QStringLiteral("O"),
         kAlmacenCentral, 9, 1},
        {"sin RMA interno no hay pregunta", QStringLiteral("TECL"), false, 0, 1, true, true,
         QStringLiteral("O"), kAlmacenCentral, 10, 0},
        {"enlace no aplicado", QStringLiteral("TECL"), false, 0, 0, true, false,
         QStringLiteral("O"), kAlmacenCentral, 9, 1},
        {"enlace aplicado", QStringLiteral("TECL"), false, 0, 0, true, true, QStringLiteral("O"),
         kAlmacenCentral, 9, 1},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        E e;
        e.preferencias.AlmacenCambioDirecto = c.almacenCambioDirecto;
        e.preferencias.NoSolicitarRMACliente = c.noSolicitarRMA;
        // The returned unit, warranted until a date with a time of day.
        e.ejecutar(QStringLiteral("INSERT INTO NUMEROSSERIE (IDNUMEROSSERIE, NUMEROSERIE, "
                                  "ARTICULO, FECHAGARANTIAVENTA) VALUES (800, 'SN-DEVUELTA', 51, "
                                  "'2027-03-04 15:30:00')"));
        QVariantHash campos;
        if (c.enlazada) {
            e.ejecutar(QStringLiteral("INSERT INTO CABECERARMAPROVEEDORES (IDCABRMA, EMPRESA, "
                                      "SERIE, NUMERO, FECHAALTA, PROVEEDOR) VALUES (40, 3, 10, 9, "
                                      "CURRENT_TIMESTAMP, 1)"));
            e.ejecutar(QStringLiteral("INSERT INTO LINEASRMAPROVEEDORES (IDLINRMA, CABRMA, LINEA, "
                                      "ARTICULOSALIDA, ALMACENSALIDA, FECHASALIDA) VALUES (41, "
                                      "40, 1, 51, 1, CURRENT_TIMESTAMP)"));
            campos.insert(QStringLiteral("IDCABRMAPRO"), 40);
            campos.insert(QStringLiteral("LINEARMAPRO"), 41);
        }
        const int id = e.lineaRecibida(campos);
        e.ejecutar(QStringLiteral("UPDATE LINEASRMACLIENTES SET NUMSERIEENTRADA = 800 WHERE "
                                  "IDLINRMA = :L"),
                   {{QStringLiteral("L"), id}});
        e.posicionar(id);
        const int cabeceras = e.cuenta(QStringLiteral("CABECERARMACLIENTES"));
        CambioArticulo s(e.rma(), e.modulos->contexto);
        const CambioArticulo::DatosApertura a = s.Abrir();
        EXPECT_EQ(a.codigoArticulo, QStringLiteral("TECL"));
        EXPECT_EQ(s.estado.idAlmacenSalida, c.almacenSalida);
        EXPECT_EQ(s.estado.fechaGarantia, QDate(2027, 3, 4));
        EXPECT_TRUE(e.lineas().enEdicion());
        s.EntrarBusqueda();
        const auto articulo = s.BuscarArticulo(c.codigo);
        ASSERT_TRUE(articulo);
        EXPECT_EQ(s.ElegirArticulo(*articulo).cantidadTexto, QStringLiteral("1"));
        EXPECT_TRUE(s.estado.stockControladoSN);
        if (c.conSerie) {
            ASSERT_TRUE(s.ConfirmarNumeroSerie(QStringLiteral("sn-nueva")));
            EXPECT_EQ(s.estado.serieNuevo, 900);
        }
        e.mensajes.responder(c.aplicarEnlace);
        const bool aceptado = s.Aceptar({c.codigo, QStringLiteral("1")});
        ASSERT_TRUE(aceptado) << e.mensajes.ultimo().texto.toStdString();
        EXPECT_EQ(e.transaccion().accionesPendientes(), 0);

        const QVector<QVariant> l = e.linea(id);
        EXPECT_EQ(l.value(0).toInt(), 1);
        EXPECT_EQ(l.value(1).toString(), c.tipo);
        EXPECT_EQ(l.value(2).toString(), QStringLiteral("X"));
        EXPECT_EQ(l.value(3).toInt(), articulo->id);
        EXPECT_EQ(l.value(4).toInt(), 1);
        EXPECT_EQ(l.value(5).toInt(), c.conSerie ? 900 : 0);
        EXPECT_EQ(l.value(6).toInt(), c.almacenSalida);
        EXPECT_EQ(e.stock(articulo->id, c.almacenSalida), c.stockSalida);
        // The returned unit stays in the central warehouse's stock.
        if (c.almacenSalida != kAlmacenCentral) {
            EXPECT_EQ(e.stock(51), 11.0);
        }
        if (c.conSerie) {
            const QVector<QVariant> n = e.fila(QStringLiteral(
                "SELECT FECHAGARANTIAVENTA, DISPONIBLE FROM NUMEROSSERIE WHERE IDNUMEROSSERIE = "
                "900"));
            EXPECT_EQ(n.value(0).toDateTime(), QDateTime(QDate(2027, 3, 4), QTime(0, 0)));
            EXPECT_EQ(n.value(1).toInt(), 0);
        }
        EXPECT_EQ(e.cuenta(QStringLiteral("CABECERARMACLIENTES")) - cabeceras, c.rmasNuevos);
        EXPECT_EQ(e.preguntado(TextosCambio::EnlaceProveedor), c.enlazada && c.noSolicitarRMA == 0);
        if (c.rmasNuevos > 0) {
            // The new internal RMA is the one shown.
            EXPECT_NE(e.cabecera().campo(QStringLiteral("IDCABRMA")).comoEntero(), e.cabeceraId);
        }
        if (c.enlazada) {
            const bool movido = c.aplicarEnlace && c.noSolicitarRMA == 0;
            EXPECT_EQ(l.value(7).toInt(), movido ? 0 : 40);
            EXPECT_EQ(l.value(8).toInt(), movido ? 0 : 41);
            EXPECT_EQ(e.valor(QStringLiteral("SELECT COUNT(*) FROM LINEASRMACLIENTES WHERE "
                                             "IDCABRMAPRO = 40 AND LINEARMAPRO = 41 AND CABRMA "
                                             "<> :C"),
                              {{QStringLiteral("C"), e.cabeceraId}})
                          .toInt(),
                      movido ? 1 : 0);
            EXPECT_EQ(e.valor(QStringLiteral("SELECT CLIENTEDEVOLUCION FROM LINEASRMAPROVEEDORES "
                                             "WHERE IDLINRMA = 41"))
                          .toInt(),
                      movido ? 999 : 0);
        }
    }
}

// No stock of the delivered article in the exit warehouse: the message once; "No" to the
// question lets the exchange through and the stock goes negative; "Sí" stops it.
TEST(CambioArticulo, SinStock)
{
    RMA_EXIGIR_BASE_DATOS();
    for (const bool otroArticulo : {false, true}) {
        SCOPED_TRACE(otroArticulo);
        E e;
        e.preferencias.AlmacenCambioDirecto = kAlmacenSat;
        e.ejecutar(
            QStringLiteral("UPDATE ARTICULOSALMACEN SET STOCKACTUAL1 = 0 WHERE ALMACEN = 2"));
        const int id = e.lineaRecibida();
        CambioArticulo s(e.rma(), e.modulos->contexto);
        s.Abrir();
        s.EntrarBusqueda();
        const auto articulo = s.BuscarArticulo(QStringLiteral("TECL"));
        ASSERT_TRUE(articulo);
        const CambioArticulo::ResultadoStock r = s.ElegirArticulo(*articulo);
        EXPECT_FALSE(r.cantidadHabilitada);
        EXPECT_EQ(r.cantidadTexto, QStringLiteral("0"));
        EXPECT_EQ(e.mensajes.ultimo().texto,
                  TextosSolucion::StockDisponible + QStringLiteral("0    "));
        // The message is shown once per search.
        const size_t dialogos = e.mensajes.dialogos.size();
        s.ComprobarStock(articulo->id);
        EXPECT_EQ(e.mensajes.dialogos.size(), dialogos);
        e.mensajes.responder(otroArticulo);
        EXPECT_EQ(s.Aceptar({QStringLiteral("TECL"), QStringLiteral("0")}), !otroArticulo);
        EXPECT_EQ(e.mensajes.ultimo().texto, TextosSolucion::SinStockCambio);
        EXPECT_EQ(e.linea(id).value(0).toInt(), otroArticulo ? 0 : 1);
        EXPECT_EQ(e.stock(51, kAlmacenSat), otroArticulo ? 0.0 : -1.0);
        if (otroArticulo) e.lineas().cancelar();
    }
}

// A quantity that is not a number, and no article: a message, nothing written.
TEST(CambioArticulo, DatosQueNoSeGraban)
{
    RMA_EXIGIR_BASE_DATOS();
    E e;
    const int id = e.lineaRecibida();
    const int movimientos = e.cuenta(QStringLiteral("MOVIMIENTOSALMACEN"));
    CambioArticulo s(e.rma(), e.modulos->contexto);
    s.Abrir();
    const auto articulo = s.BuscarArticulo(QStringLiteral("TECL"));
    ASSERT_TRUE(articulo);
    s.ElegirArticulo(*articulo);
    EXPECT_FALSE(s.Aceptar({QStringLiteral("TECL"), QStringLiteral("uno")}));
    EXPECT_EQ(e.mensajes.ultimo().texto, TextosCambio::CantidadNoValida);
    EXPECT_TRUE(e.lineas().enEdicion());
    EXPECT_EQ(e.linea(id).value(0).toInt(), 0);
    EXPECT_TRUE(s.Aceptar({QString(), QStringLiteral("1")}));
    EXPECT_EQ(e.mensajes.ultimo().texto, TextosCambio::IntroducirArticulo);
    EXPECT_FALSE(e.lineas().enEdicion());
    EXPECT_EQ(e.linea(id).value(0).toInt(), 0);
    EXPECT_EQ(e.cuenta(QStringLiteral("MOVIMIENTOSALMACEN")), movimientos);
}

// An internal RMA is due and the preferences name no customer of the company: the user is
// told before anything is written; Aceptar keeps the screen open, closing cancels the edit.
TEST(CambioArticulo, SinClienteDeLaEmpresa)
{
    RMA_EXIGIR_BASE_DATOS();
    for (const bool aceptar : {true, false}) {
        SCOPED_TRACE(aceptar ? "Aceptar" : "cerrar");
        E e;
        e.preferencias.NoSolicitarRMACliente = 0;
        e.preferencias.EmpresaCliente = 0;
        const int id = e.lineaRecibida();
        const int movimientos = e.cuenta(QStringLiteral("MOVIMIENTOSALMACEN"));
        const int cabeceras = e.cuenta(QStringLiteral("CABECERARMACLIENTES"));
        CambioArticulo s(e.rma(), e.modulos->contexto);
        s.Abrir();
        s.ElegirArticulo(*s.BuscarArticulo(QStringLiteral("TECL")));
        if (aceptar) {
            EXPECT_FALSE(s.Aceptar({QStringLiteral("TECL"), QStringLiteral("1")}));
            EXPECT_TRUE(e.lineas().enEdicion());
        } else {
            e.mensajes.responder(true); // confirm the exchange
            s.Cerrar({QStringLiteral("TECL"), QStringLiteral("1")});
            EXPECT_FALSE(e.lineas().enEdicion());
        }
        EXPECT_EQ(e.mensajes.ultimo().texto, TextosCambio::FaltaClienteEmpresa);
        EXPECT_EQ(e.linea(id).value(0).toInt(), 0);
        EXPECT_EQ(e.cuenta(QStringLiteral("MOVIMIENTOSALMACEN")), movimientos);
        EXPECT_EQ(e.cuenta(QStringLiteral("CABECERARMACLIENTES")), cabeceras);
        if (e.lineas().enEdicion()) e.lineas().cancelar();
    }
}

// The stock procedure fails: the error reaches the user and nothing of the exchange is saved
// (no solved line, no movement, no unit out, no internal RMA); the line is back in edit.
TEST(CambioArticulo, FalloDeStockNoDejaNada)
{
    RMA_EXIGIR_BASE_DATOS();
    E e;
    e.preferencias.NoSolicitarRMACliente = 0;
    const int id = e.lineaRecibida();
    e.ejecutar(QStringLiteral("CREATE TRIGGER PRUEBA_FALLO FOR MOVIMIENTOSALMACEN BEFORE INSERT "
                              "AS BEGIN EXCEPTION EXDOCUMENTOINEXISTENTE 'Almacén bloqueado'; "
                              "END"));
    const int movimientos = e.cuenta(QStringLiteral("MOVIMIENTOSALMACEN"));
    const int cabeceras = e.cuenta(QStringLiteral("CABECERARMACLIENTES"));
    CambioArticulo s(e.rma(), e.modulos->contexto);
    s.Abrir();
    const auto articulo = s.BuscarArticulo(QStringLiteral("TECL"));
    ASSERT_TRUE(articulo);
    s.ElegirArticulo(*articulo);
    ASSERT_TRUE(s.ConfirmarNumeroSerie(QStringLiteral("SN-NUEVA")));
    const size_t dialogos = e.mensajes.dialogos.size();
    EXPECT_FALSE(s.Aceptar({QStringLiteral("TECL"), QStringLiteral("1")}));
    EXPECT_GT(e.mensajes.dialogos.size(), dialogos);
    const QVector<QVariant> l = e.linea(id);
    EXPECT_EQ(l.value(0).toInt(), 0);
    EXPECT_TRUE(l.value(1).isNull());
    EXPECT_EQ(e.cuenta(QStringLiteral("MOVIMIENTOSALMACEN")), movimientos);
    EXPECT_EQ(e.cuenta(QStringLiteral("CABECERARMACLIENTES")), cabeceras);
    EXPECT_EQ(e.stock(51), 11.0);
    EXPECT_EQ(e.valor(QStringLiteral("SELECT DISPONIBLE FROM NUMEROSSERIE WHERE IDNUMEROSSERIE = "
                                     "900"))
                  .toInt(),
              1);
    EXPECT_EQ(e.transaccion().accionesPendientes(), 0);
    EXPECT_TRUE(e.lineas().enEdicion());
    EXPECT_EQ(e.lineas().campo(QStringLiteral("ARTICULONUEVO")).comoEntero(), 51);
    e.lineas().cancelar();
}

// Closing with the line in edit: "Salir" first asks the stock question; then the exchange is
// confirmed (saved without the delivered unit's warranty) or the edit is cancelled.
TEST(CambioArticulo, CerrarSinAceptar)
{
    RMA_EXIGIR_BASE_DATOS();
    const struct
    {
        const char *nombre;
        bool confirmar;
        bool conArticulo;
        int solucionado;
    } casos[] = {{"confirmado", true, true, 1},
                 {"confirmado sin artículo", true, false, 0},
                 {"no confirmado", false, true, 0}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        E e;
        const int id = e.lineaRecibida();
        const int movimientos = e.cuenta(QStringLiteral("MOVIMIENTOSALMACEN"));
        CambioArticulo s(e.rma(), e.modulos->contexto);
        s.Abrir();
        if (c.conArticulo) {
            const auto articulo = s.BuscarArticulo(QStringLiteral("RATO"));
            ASSERT_TRUE(articulo);
            s.ElegirArticulo(*articulo);
            ASSERT_TRUE(s.ConfirmarNumeroSerie(QStringLiteral("SN-NUEVA")));
        }
        EXPECT_TRUE(s.Salir(c.conArticulo)); // there is stock: no question
        e.mensajes.responder(c.confirmar);
        s.Cerrar({c.conArticulo ? QStringLiteral("TECL") : QString(), QStringLiteral("x")});
        EXPECT_EQ(e.mensajes.ultimo().texto, TextosCambio::ConfirmarCambio);
        EXPECT_FALSE(e.lineas().enEdicion());
        const QVector<QVariant> l = e.linea(id);
        EXPECT_EQ(l.value(0).toInt(), c.solucionado);
        EXPECT_EQ(e.cuenta(QStringLiteral("MOVIMIENTOSALMACEN")) - movimientos, c.solucionado);
        if (c.solucionado) {
            // The unit's article: the same one, "O"; a quantity that is not a number is 1.
            EXPECT_EQ(l.value(1).toString(), QStringLiteral("O"));
            EXPECT_EQ(l.value(4).toInt(), 1);
            EXPECT_EQ(l.value(5).toInt(), 900);
            EXPECT_TRUE(e.valor(QStringLiteral("SELECT FECHAGARANTIAVENTA FROM NUMEROSSERIE "
                                               "WHERE IDNUMEROSSERIE = 900"))
                            .isNull());
        } else {
            EXPECT_TRUE(l.value(3).isNull());
        }
    }
    // Without stock, "Salir" asks; yes keeps the screen open.
    E e;
    e.preferencias.AlmacenCambioDirecto = kAlmacenSat;
    e.ejecutar(QStringLiteral("UPDATE ARTICULOSALMACEN SET STOCKACTUAL1 = 0 WHERE ALMACEN = 2"));
    e.lineaRecibida();
    CambioArticulo s(e.rma(), e.modulos->contexto);
    s.Abrir();
    s.ElegirArticulo(*s.BuscarArticulo(QStringLiteral("TECL")));
    e.mensajes.responder(true);
    EXPECT_FALSE(s.Salir(true));
    EXPECT_EQ(e.mensajes.ultimo().texto, TextosSolucion::SinStockCambio);
    e.mensajes.responder(false);
    EXPECT_TRUE(s.Salir(true));
    e.lineas().cancelar();
}

// The returned unit goes to the damaged-goods warehouse (AVE) when the preference is on: the
// line names that warehouse from the opening, and after Aceptar the unit and one unit of stock
// are there, every stock change with its movement. A unit the reception put into the central
// warehouse is moved out of it by a transfer the line records; one not yet in stock enters AVE
// straight. With an internal RMA the unit is held in repair in AVE, still linked to it. The
// delivered article is another one, so article 51's stock moves only with the returned unit.
TEST(CambioArticulo, AlmacenDeProductoAveriado)
{
    RMA_EXIGIR_BASE_DATOS();
    const struct
    {
        const char *nombre;
        bool enStock;       // the reception entered the unit into the central warehouse
        int noSolicitarRMA; // preference NoSolicitarRMACliente
        int almacenEntrada; // the line's entry warehouse, shown from the opening
    } casos[] = {
        {"recibido en stock", true, 1, kAlmacenCentral},
        {"recibido sin entrar en stock", false, 1, kAlmacenAveriados},
        {"recibido en stock, con RMA interno", true, 0, kAlmacenCentral},
        {"sin entrar en stock, con RMA interno", false, 0, kAlmacenAveriados},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        E e;
        e.preferencias.NoSolicitarRMACliente = c.noSolicitarRMA;
        e.preferencias.AlmacenProductoTerminadoSN = 1;
        e.preferencias.Almacen_ProductoAveriado = kAlmacenAveriados;
        e.preferencias.CodigoAlmacen_ProductoAveriado = QStringLiteral("AVE");
        e.preferencias.NombreAlmacen_ProductoAveriado = QStringLiteral("Producto averiado");
        const int id = e.lineaRecibida({}, c.enStock);
        e.unidadDevuelta(id);
        EXPECT_EQ(e.stock(51), c.enStock ? 11.0 : 10.0);
        auto antes = e.descuadres();

        CambioArticulo s(e.rma(), e.modulos->contexto);
        const CambioArticulo::DatosApertura a = s.Abrir();
        EXPECT_TRUE(a.mostrarAlmacenAveriado);
        TbvIBDataSet &l = e.lineas();
        EXPECT_EQ(l.campo(QStringLiteral("ALMACENPRODUCTOTERMINADO")).comoEntero(),
                  kAlmacenAveriados);
        EXPECT_EQ(l.campo(QStringLiteral("NOMBREALMACENPRODTERMINADO")).comoTexto(),
                  QStringLiteral("Producto averiado"));
        EXPECT_EQ(l.campo(QStringLiteral("ALMACENENTRADA")).comoEntero(), c.almacenEntrada);
        EXPECT_EQ(s.estado.idAlmacenEntrada, c.almacenEntrada);
        s.EntrarBusqueda();
        const auto articulo = s.BuscarArticulo(QStringLiteral("RATO"));
        ASSERT_TRUE(articulo);
        s.ElegirArticulo(*articulo);
        ASSERT_TRUE(s.Aceptar({QStringLiteral("RATO"), QStringLiteral("1")}))
            << e.mensajes.ultimo().texto.toStdString();

        // The unit in AVE: available, or under repair in the internal RMA that holds it.
        const bool interno = c.noSolicitarRMA == 0;
        const QVector<QVariant> n = e.fila(
            QStringLiteral("SELECT N.ALMACEN, N.DISPONIBLE, N.ESTADO, L.CABRMA FROM NUMEROSSERIE N "
                           "LEFT JOIN LINEASRMACLIENTES L ON (L.IDLINRMA = N.LINEARMACLIENTES) "
                           "WHERE N.IDNUMEROSSERIE = 800"));
        EXPECT_EQ(n.value(0).toInt(), kAlmacenAveriados);
        EXPECT_EQ(n.value(1).toInt(), interno ? 0 : 1);
        EXPECT_EQ(n.value(2).toString(), interno ? QStringLiteral("REP") : QString());
        if (interno) {
            EXPECT_NE(n.value(3).toInt(), 0);
            EXPECT_NE(n.value(3).toInt(), e.cabeceraId);
        }
        // Its stock: in AVE, or in AVE's repair count.
        EXPECT_EQ(e.stock(51, kAlmacenAveriados), interno ? 0.0 : 1.0);
        EXPECT_EQ(e.valor(QStringLiteral("SELECT COALESCE(REPARACION, 0) FROM ARTICULOSALMACEN "
                                         "WHERE ARTICULOCARACTERISTICA = 51 AND ALMACEN = 4"))
                      .toDouble(),
                  interno ? 1.0 : 0.0);
        EXPECT_EQ(e.stock(51), 10.0);
        EXPECT_EQ(e.stock(52), 2.0);
        // The transfer of a unit in stock: out of the central warehouse, into AVE, the entry
        // in the unit's history. No movement of the unit anywhere else.
        const QVector<QVariant> m = e.fila(
            QStringLiteral("SELECT MS.ALMACEN, ME.ALMACEN, "
                           "(SELECT COUNT(*) FROM MOVIMIENTOSNUMEROSSERIE X WHERE X.NUMEROSERIE "
                           "= 800 AND X.MOVIMIENTOALMACEN = ME.IDMOVIMIENTOSALMACEN) "
                           "FROM LINEASRMACLIENTES L "
                           "LEFT JOIN MOVIMIENTOSALMACEN MS ON (MS.IDMOVIMIENTOSALMACEN = "
                           "L.MOVSALIDA4) "
                           "LEFT JOIN MOVIMIENTOSALMACEN ME ON (ME.IDMOVIMIENTOSALMACEN = "
                           "L.MOVENTRADA4) WHERE L.IDLINRMA = :L"),
            {{QStringLiteral("L"), id}});
        EXPECT_EQ(m.value(0).toInt(), c.enStock ? kAlmacenCentral : 0);
        EXPECT_EQ(m.value(1).toInt(), c.enStock ? kAlmacenAveriados : 0);
        EXPECT_EQ(m.value(2).toInt(), c.enStock ? 1 : 0);
        EXPECT_EQ(e.valor(QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTOSNUMEROSSERIE X "
                                         "INNER JOIN MOVIMIENTOSALMACEN M ON "
                                         "(M.IDMOVIMIENTOSALMACEN = X.MOVIMIENTOALMACEN) "
                                         "WHERE X.NUMEROSERIE = 800 AND M.ALMACEN <> 4"))
                      .toInt(),
                  0);
        // Every stock change has its movement (AVE's row is made by the exchange, from 0).
        antes.insert({51, kAlmacenAveriados}, 0.0);
        EXPECT_EQ(e.descuadres(), antes);
    }
}

// A serial typed for the delivered unit that does not exist: the question, and on "Sí" the
// unit is created for the chosen article (with the note of its origin) and delivered; on "No"
// nothing is created and the exchange goes on without a unit.
TEST(CambioArticulo, SerieTecleadaQueNoExiste)
{
    RMA_EXIGIR_BASE_DATOS();
    for (const bool crear : {true, false}) {
        SCOPED_TRACE(crear ? "crear" : "no crear");
        E e;
        const int id = e.lineaRecibida();
        e.unidadDevuelta(id);
        CambioArticulo s(e.rma(), e.modulos->contexto);
        s.Abrir();
        s.EntrarBusqueda();
        const auto articulo = s.BuscarArticulo(QStringLiteral("TECL"));
        ASSERT_TRUE(articulo);
        s.ElegirArticulo(*articulo);
        const size_t dialogos = e.mensajes.dialogos.size();
        e.mensajes.responder(crear);
        EXPECT_EQ(s.ConfirmarNumeroSerie(QStringLiteral("SN-CREADA")), crear);
        ASSERT_EQ(e.mensajes.dialogos.size(), dialogos + 1);
        EXPECT_EQ(e.mensajes.ultimo().texto,
                  QStringLiteral("\t\nEl Número de Serie introducido no existe,\t\n ¿ Desea "
                                 "crearlo ?"));
        const QVector<QVariant> n =
            e.fila(QStringLiteral("SELECT IDNUMEROSSERIE, ARTICULO, OBSERVACIONES, ALMACEN "
                                  "FROM NUMEROSSERIE WHERE NUMEROSERIE = 'SN-CREADA'"));
        EXPECT_EQ(n.isEmpty(), !crear);
        EXPECT_EQ(s.estado.serieNuevo, crear ? n.value(0).toInt() : 0);
        ASSERT_TRUE(s.Aceptar({QStringLiteral("TECL"), QStringLiteral("1")}))
            << e.mensajes.ultimo().texto.toStdString();
        const QVector<QVariant> l = e.linea(id);
        EXPECT_EQ(l.value(0).toInt(), 1);
        EXPECT_EQ(l.value(5).toInt(), crear ? n.value(0).toInt() : 0);
        EXPECT_EQ(e.cuenta(QStringLiteral("NUMEROSSERIE")), crear ? 3 : 2);
        if (!crear) continue;
        EXPECT_EQ(n.value(1).toInt(), 51);
        EXPECT_EQ(n.value(2).toString(),
                  QStringLiteral("Creación de Nº Serie por Devolución de Clientes"));
        EXPECT_EQ(n.value(3).toInt(), kAlmacenCentral);
        // Delivered: out of stock, warranted as the returned unit was.
        const QVector<QVariant> d =
            e.fila(QStringLiteral("SELECT DISPONIBLE, FECHAGARANTIAVENTA FROM NUMEROSSERIE WHERE "
                                  "IDNUMEROSSERIE = :N"),
                   {{QStringLiteral("N"), n.value(0)}});
        EXPECT_EQ(d.value(0).toInt(), 0);
        EXPECT_EQ(d.value(1).toDateTime(), QDateTime(QDate(2027, 3, 4), QTime(0, 0)));
    }
}

// "Buscar" lists the articles of the company group with a stock row in the exit warehouse, and
// the warehouse chosen next; a typed code is looked up in every warehouse.
TEST(CambioArticulo, BusquedaDelAlmacenDeSalida)
{
    RMA_EXIGIR_BASE_DATOS();
    E e;
    // Article 60, of another group, stocked in the central warehouse; 51 is in repair there.
    e.ejecutar(QStringLiteral("INSERT INTO ARTICULOS (IDARTICULOS, CODIGO, NOMBRE, "
                              "GRUPOEMPRESAS) VALUES (60, 'TECLX', 'Teclado de otro grupo', 9)"));
    e.ejecutar(QStringLiteral("INSERT INTO ARTICULOSALMACEN (ARTICULOCARACTERISTICA, ALMACEN, "
                              "STOCKACTUAL1) VALUES (60, 1, 7)"));
    e.ejecutar(QStringLiteral("UPDATE ARTICULOSALMACEN SET REPARACION = 2, ENVIORMA = 1 WHERE "
                              "ARTICULOCARACTERISTICA = 51 AND ALMACEN = 1"));
    e.lineaRecibida();
    CambioArticulo s(e.rma(), e.modulos->contexto);
    s.Abrir();
    const DefinicionBusqueda d = CambioArticulo::BusquedaArticulos();
    EXPECT_EQ(d.FormatoCampos,
              (QStringList{QStringLiteral("CODIGO@18@Código"), QStringLiteral("NOMBRE@35@Nombre"),
                           QStringLiteral("STOCKACTUAL1@10@Stock"),
                           QStringLiteral("REPARACION@12@Reparacion"),
                           QStringLiteral("ENVIORMA@12@Envíado al Proveedor"),
                           QStringLiteral("CODIGOEAN@18@Código EAN"),
                           QStringLiteral("REFERENCIAPROVEEDOR@35@ Ref. Proveedor"),
                           QStringLiteral("PARTNUMBER@9@ Part Number")}));

    // The search window's list in the exit warehouse of the moment: code, stock, in repair,
    // sent.
    const auto lista = [&] {
        QMap<QString, QString> filas;
        for (const QVector<QVariant> &f :
             filasVentana(e.rma().transaccion(), d,
                          {{CambioArticulo::kParametroAlmacen, s.estado.idAlmacenSalida}}))
            filas.insert(f.value(0).toString(), QStringLiteral("%1/%2/%3")
                                                    .arg(f.value(2).toDouble())
                                                    .arg(f.value(3).toDouble())
                                                    .arg(f.value(4).toDouble()));
        return filas;
    };
    ASSERT_EQ(s.estado.idAlmacenSalida, kAlmacenCentral);
    EXPECT_EQ(lista(),
              (QMap<QString, QString>{{QStringLiteral("RATO"), QStringLiteral("3/0/0")},
                                      {QStringLiteral("TECL"), QStringLiteral("11/2/1")}}));
    s.ElegirAlmacenSalida(kAlmacenSat);
    EXPECT_EQ(lista(), (QMap<QString, QString>{{QStringLiteral("TECL"), QStringLiteral("5/0/0")}}));

    // A typed code: the window-less search of the look-up finds only what the list shows...
    BusquedaLookup b;
    aplicarDefinicion(b, d, {e.rma().transaccion(), kEmpresa, kGrupo});
    b.ParamByName(CambioArticulo::kParametroAlmacen) = s.estado.idAlmacenSalida;
    EXPECT_FALSE(b.CargarDataSetResultadoSinVentana(QStringLiteral("RATO")));
    // ... the rules find any article of the group, whatever its stock.
    const auto rato = s.BuscarArticulo(QStringLiteral("rato"));
    ASSERT_TRUE(rato);
    EXPECT_EQ(rato->id, 52);
    EXPECT_FALSE(s.BuscarArticulo(QStringLiteral("TECLX")));
    e.lineas().cancelar();
}

// The serial look-up of the unit to deliver offers the available units of the exit warehouse
// (of the chosen article once there is one), whatever the look-ups' serial preference: with
// its default (sold units) it offered none that could be handed over.
TEST(CambioArticulo, SeriesParaEntregar)
{
    RMA_EXIGIR_BASE_DATOS();
    E e;
    e.preferencias.NumDisponibles = 0;
    for (const char *valores :
         {"901, 'SN-VENDIDA', 51, 1, 0", "902, 'SN-SAT', 51, 2, 1", "903, 'SN-RATON', 52, 1, 1"})
        e.ejecutar(QStringLiteral("INSERT INTO NUMEROSSERIE (IDNUMEROSSERIE, NUMEROSERIE, "
                                  "ARTICULO, ALMACEN, DISPONIBLE) VALUES (") +
                   QString::fromLatin1(valores) + QLatin1Char(')'));
    e.lineaRecibida();
    CambioArticulo s(e.rma(), e.modulos->contexto);
    s.Abrir();
    const auto series = [&] {
        const CambioArticulo::CondicionesSerie c = s.CondicionesListaSeries();
        QStringList r;
        for (const QVector<QVariant> &f : filasVentana(
                 e.rma().transaccion(), busquedaSeriesConCondiciones(c.condiciones), c.parametros))
            r.append(f.value(0).toString());
        r.sort();
        return r;
    };
    EXPECT_EQ(series(), (QStringList{QStringLiteral("SN-NUEVA"), QStringLiteral("SN-RATON")}));
    s.ElegirArticulo(*s.BuscarArticulo(QStringLiteral("TECL")));
    EXPECT_EQ(series(), QStringList{QStringLiteral("SN-NUEVA")});
    s.ElegirAlmacenSalida(kAlmacenSat);
    EXPECT_EQ(series(), QStringList{QStringLiteral("SN-SAT")});
    e.lineas().cancelar();
}
