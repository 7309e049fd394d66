#include "EntornoRMAClientes.h"
#include "resolucion/AlbaranAbono.h"
#include "rma_clientes/RecepcionLinea.h"
#include "rma_clientes/SolucionLinea.h"

#include <gtest/gtest.h>

using namespace rma;
using namespace rma::pruebas;

namespace {

namespace T = TiposSolucion;

// The customer RMA module with articles 51 (10 in stock) and 52 (none) in the central
// warehouse, a header of customer 100 and its lines received there.
class EntornoSolucion : public EntornoRMAClientes
{
public:
    EntornoSolucion()
    {
        ejecutar(QStringLiteral("INSERT INTO ARTICULOSALMACEN (ARTICULOCARACTERISTICA, ALMACEN, "
                                "STOCKACTUAL1) VALUES (51, 1, 10)"));
        preferencias.EmpresaCliente = 999;
        preferencias.NoSolicitarRMACliente = 1;
        preferencias.IdSerieDocumentoAbono = 11;
        cabeceraId = nuevaCabecera();
    }

    QVariant valor(const QString &sql, const QVariantHash &p = {}) { return fila(sql, p).value(0); }
    double stock(int articulo, int almacen = 1)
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
                                   "IMPORTEABONO, ARTICULONUEVO, CANTIDADNUEVO1 "
                                   "FROM LINEASRMACLIENTES WHERE IDLINRMA = :L"),
                    {{QStringLiteral("L"), id}});
    }
    // A line of article 51 received (into the central warehouse's stock when enAlmacen) and
    // left current, as the maintenance screen opens the solution.
    int lineaRecibida(bool enAlmacen = true, const QVariantHash &campos = {})
    {
        QVariantHash c = campos;
        if (!c.contains(QStringLiteral("ARTICULOENTRADA")))
            c.insert(QStringLiteral("ARTICULOENTRADA"), 51);
        nuevaLinea(c);
        const int id = lineas().campo(QStringLiteral("IDLINRMA")).comoEntero();
        posicionar(id);
        RecepcionLinea r(rma(), modulos->contexto);
        EXPECT_TRUE(r.Abrir().abierta);
        if (!enAlmacen) r.MarcarRecepcionEnAlmacen(false);
        EXPECT_TRUE(r.Grabar({}));
        posicionar(id);
        return id;
    }
    void posicionar(int idLinea)
    {
        rma().abrirRMA(cabeceraId);
        ASSERT_TRUE(lineas().localizar(QStringLiteral("IDLINRMA"), idLinea));
    }

    int cabeceraId = 0;
};

using E = EntornoSolucion;

SolucionLinea::DatosAceptar aceptar(const QString &articulo = QStringLiteral("TECL"))
{
    return {articulo, {}, {}};
}

} // namespace

// Every kind on a line received into stock: the line's solution and situation, and what
// moves. Reposición and Cambio take the replacement out of stock; Reparado, Sin Arreglo and
// Sin Avería give back the unit that entered (one exit); Abonado keeps it.
TEST(SolucionLinea, CadaSolucionGrabaLaLineaYMueveSuStock)
{
    RMA_EXIGIR_BASE_DATOS();
    const struct
    {
        QString tipo;
        QString estadoArticulo;
        int movimientosSolucion;
        double stockFinal; // 10 + 1 received
    } casos[] = {
        {T::Reposicion, QStringLiteral("X"), 1, 10}, {T::Cambio, QStringLiteral("X"), 1, 10},
        {T::Reparado, QStringLiteral("X"), 1, 10},   {T::Abonado, QStringLiteral("S"), 0, 11},
        {T::SinArreglo, QStringLiteral("S"), 1, 10}, {T::SinAveria, QStringLiteral("S"), 1, 10},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tipo.toStdString());
        E e;
        const int id = e.lineaRecibida();
        ASSERT_EQ(e.stock(51), 11.0);
        const int movimientos = e.cuenta(QStringLiteral("MOVIMIENTOSALMACEN"));
        SolucionLinea s(e.rma(), e.modulos->contexto);
        s.Abrir();
        const SolucionLinea::Controles k = s.ElegirSolucion(c.tipo);
        ASSERT_TRUE(k.realizada);
        EXPECT_EQ(k.panel, SolucionLinea::textoPanel(c.tipo));
        // Pressing the shown solution again does nothing.
        EXPECT_FALSE(s.ElegirSolucion(c.tipo).realizada);
        if (c.tipo == T::Cambio) {
            const auto articulo = s.BuscarArticulo(QStringLiteral("TECL"));
            ASSERT_TRUE(articulo);
            ASSERT_TRUE(s.ElegirArticulo(*articulo));
            e.lineas().campo(QStringLiteral("CANTIDADNUEVO1")).fijarValor(1);
        }
        e.mensajes.responder(false); // no credit note
        ASSERT_TRUE(s.Aceptar(aceptar()));
        const QVector<QVariant> l = e.linea(id);
        EXPECT_EQ(l.value(0).toInt(), 1);
        EXPECT_EQ(l.value(1).toString(), c.tipo);
        EXPECT_EQ(l.value(2).toString(), c.estadoArticulo);
        EXPECT_EQ(e.cuenta(QStringLiteral("MOVIMIENTOSALMACEN")) - movimientos,
                  c.movimientosSolucion);
        EXPECT_EQ(e.stock(51), c.stockFinal);
        EXPECT_EQ(e.transaccion().accionesPendientes(), 0);
        if (c.tipo == T::Reparado) {
            const QString codigo =
                e.valor(QStringLiteral("SELECT RMAASIGNADO FROM CABECERARMACLIENTES WHERE "
                                       "IDCABRMA = :C"),
                        {{QStringLiteral("C"), e.cabeceraId}})
                    .toString();
            EXPECT_EQ(e.valor(QStringLiteral("SELECT FIRST 1 DESCRIPCIONMOVIMIENTO FROM "
                                             "MOVIMIENTOSALMACEN ORDER BY IDMOVIMIENTOSALMACEN "
                                             "DESC"))
                          .toString(),
                      QStringLiteral("Salida de Stock RMA N. ") + codigo);
        }
    }
}

// The credit amount from the sale: quantity x price to 2 decimals, halves away from zero;
// without a sale 0, and the note's unit price is then the typed amount over the quantity.
TEST(SolucionLinea, ImporteAbonoDesdeLaVenta)
{
    RMA_EXIGIR_BASE_DATOS();
    const struct
    {
        std::optional<double> precio; // the customer's latest sale of the article
        double cantidad;
        double importe;
    } casos[] = {{12.345, 1, 12.35},
                 {-12.345, 1, -12.35},
                 {0.125, 2, 0.25},
                 {1.005, 1, 1.01},
                 {std::nullopt, 1, 0}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.precio.value_or(-1));
        E e;
        if (c.precio) {
            e.ejecutar(QStringLiteral("INSERT INTO ALBARANESVENTA (IDALBARANESVENTA, EMPRESA, "
                                      "SERIEDOCUMENTO, NUMERO, FECHAALBARAN, CLIENTE) VALUES "
                                      "(1, 3, 10, 1, '2025-01-01', 100)"));
            e.ejecutar(QStringLiteral("INSERT INTO LINEASALBARANVENTA (IDLINEASALBARANVENTA, "
                                      "ALBARANVENTA, ARTICULO, CANTIDADSTOCK1, PRECIO, "
                                      "PORCENTAJEIVA, PORCENTAJERECARGO, PRECIOMEDIOCOSTE) VALUES "
                                      "(1, 1, 51, 1, :P, 21, 5.2, 3)"),
                       {{QStringLiteral("P"), *c.precio}});
        }
        const int id = e.lineaRecibida(true, {{QStringLiteral("CANTIDADSALIDA1"), c.cantidad}});
        e.ejecutar(QStringLiteral("UPDATE LINEASRMACLIENTES SET CANTIDADENTRADA1 = :Q WHERE "
                                  "IDLINRMA = :L"),
                   {{QStringLiteral("Q"), c.cantidad}, {QStringLiteral("L"), id}});
        e.posicionar(id);
        SolucionLinea s(e.rma(), e.modulos->contexto);
        s.Abrir();
        ASSERT_TRUE(s.ElegirSolucion(T::Abonado).realizada);
        EXPECT_EQ(e.lineas().campo(QStringLiteral("IMPORTEABONO")).valor().toDouble(), c.importe);
        EXPECT_EQ(e.lineas().campo(QStringLiteral("DETALLEREPARACION")).comoTexto(),
                  TextosSolucion::TextoAbonado);
        EXPECT_EQ(s.estado.abono.ventaEncontrada, c.precio.has_value());
        // A note that cannot be made (no customer with the RMA's tax id in the destination
        // company) leaves the solution unsaved; without the note it is saved.
        e.mensajes.responder(true);
        EXPECT_ANY_THROW(s.Aceptar(aceptar()));
        EXPECT_EQ(e.linea(id).value(0).toInt(), 0);
        EXPECT_EQ(e.transaccion().accionesPendientes(), 0);
        e.mensajes.responder(false);
        ASSERT_TRUE(s.Aceptar(aceptar()));
        EXPECT_EQ(e.mensajes.ultimo().texto, TextosSolucion::GenerarAlbaranAbono);
        EXPECT_EQ(e.linea(id).value(0).toInt(), 1);
        EXPECT_EQ(e.linea(id).value(3).toDouble(), c.importe);
    }
}

TEST(SolucionLinea, PrecioDelAlbaranDeAbonoSinVenta)
{
    SolucionLinea::DatosAbono a;
    a.porcentajeIva = {21, 0};
    a.porcentajeRecargo = {52, 1};
    const struct
    {
        Numerico importe;
        double cantidad;
        Numerico precio, iva, recargo;
    } casos[] = {
        {{1000, 2}, 3, {333, 2}, {70, 2}, {17, 2}},   // 10.00 / 3
        {{2001, 2}, 2, {1001, 2}, {210, 2}, {52, 2}}, // 20.01 / 2 = 10.005 -> 10.01
        {{-2001, 2}, 2, {-1001, 2}, {-210, 2}, {-52, 2}},
        {{1234, 2}, 0, {1234, 2}, {259, 2}, {64, 2}}, // no quantity: the amount itself
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.importe.texto().toStdString());
        const auto r = SolucionLinea::completarAbono(a, c.importe, c.cantidad);
        EXPECT_EQ(r.precioAbono.conEscala(2), c.precio);
        EXPECT_EQ(r.importeIva.conEscala(2), c.iva);
        EXPECT_EQ(r.importeRecargo.conEscala(2), c.recargo);
    }
    // A price from the sale stays.
    a.precioAbono = {500, 2};
    EXPECT_EQ(SolucionLinea::completarAbono(a, {9999, 2}, 1).precioAbono, (Numerico{500, 2}));
}

TEST(SolucionLinea, ImporteYDocumentoGenerado)
{
    for (const QChar c : QStringLiteral("0123456789,\b"))
        EXPECT_TRUE(SolucionLinea::teclaImporteValida(c));
    for (const QChar c : QStringLiteral(".-a "))
        EXPECT_FALSE(SolucionLinea::teclaImporteValida(c));
    EXPECT_EQ(SolucionLinea::importeDesdeTexto(QStringLiteral("12,35")), (Numerico{1235, 2}));
    EXPECT_FALSE(SolucionLinea::importeDesdeTexto(QStringLiteral("12.35")));
    EXPECT_FALSE(SolucionLinea::importeDesdeTexto(QStringLiteral("1,2,3")));
    EXPECT_EQ(SolucionLinea::formatearImporteAbono({123456, 2}), QStringLiteral("1.235"));
    const auto d = SolucionLinea::textoDocumentoGenerado(QStringLiteral("A"), 42);
    EXPECT_EQ(d.serie, QStringLiteral("Serie: A"));
    EXPECT_EQ(d.numero, QStringLiteral("Nº 42"));
}

// Reposición from a warehouse with no stock of the replacement: "No" saves it and the exit
// warehouse's stock goes negative (even when that warehouse never kept the article); "Sí"
// stops to pick another article, nothing written.
TEST(SolucionLinea, ReposicionSinStock)
{
    RMA_EXIGIR_BASE_DATOS();
    for (const bool otroArticulo : {false, true}) {
        SCOPED_TRACE(otroArticulo);
        E e;
        const int id = e.lineaRecibida(true, {{QStringLiteral("ARTICULOENTRADA"), 52}});
        SolucionLinea s(e.rma(), e.modulos->contexto);
        s.Abrir();
        EXPECT_TRUE(s.ElegirSolucion(T::Reposicion).cantidadHabilitada);
        s.ElegirAlmacenSalida(kAlmacenSat);
        EXPECT_FALSE(s.estado.stockControladoSN);
        EXPECT_EQ(e.mensajes.ultimo().texto,
                  TextosSolucion::StockDisponible + QStringLiteral("0    "));
        e.mensajes.responder(otroArticulo);
        EXPECT_EQ(s.Aceptar(aceptar(QStringLiteral("RATO"))), !otroArticulo);
        EXPECT_EQ(e.mensajes.ultimo().texto, TextosSolucion::SinStockCambio);
        EXPECT_EQ(e.linea(id).value(0).toInt(), otroArticulo ? 0 : 1);
        EXPECT_EQ(e.stock(52), 1.0);
        EXPECT_EQ(e.stock(52, kAlmacenSat), otroArticulo ? 0.0 : -1.0);
        if (otroArticulo) e.lineas().cancelar();
    }
}

// Closing without accepting: Reposición cancels everything; Sin Arreglo asks and, answered
// yes, saves the line solved.
TEST(SolucionLinea, CerrarSinAceptar)
{
    RMA_EXIGIR_BASE_DATOS();
    const struct
    {
        QString tipo;
        bool pregunta;
        bool respuesta;
        int solucionado;
    } casos[] = {{T::Reposicion, false, false, 0},
                 {T::SinArreglo, true, false, 0},
                 {T::SinArreglo, true, true, 1}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tipo.toStdString() + (c.respuesta ? " sí" : " no"));
        E e;
        const int id = e.lineaRecibida();
        const int movimientos = e.cuenta(QStringLiteral("MOVIMIENTOSALMACEN"));
        SolucionLinea s(e.rma(), e.modulos->contexto);
        s.Abrir();
        ASSERT_TRUE(s.ElegirSolucion(c.tipo).realizada);
        const size_t dialogos = e.mensajes.dialogos.size();
        e.mensajes.responder(c.respuesta);
        s.Cerrar({});
        EXPECT_EQ(e.mensajes.dialogos.size() > dialogos, c.pregunta);
        if (c.pregunta) {
            EXPECT_EQ(e.mensajes.ultimo().texto, TextosSolucion::ConfirmarDatosLinea);
        }
        const QVector<QVariant> l = e.linea(id);
        EXPECT_EQ(l.value(0).toInt(), c.solucionado);
        EXPECT_EQ(l.value(1).toString(), c.solucionado ? c.tipo : QString());
        EXPECT_TRUE(c.solucionado || l.value(4).isNull());
        EXPECT_EQ(e.cuenta(QStringLiteral("MOVIMIENTOSALMACEN")), movimientos);
        EXPECT_FALSE(e.lineas().enEdicion());
    }
}

// A line linked to a supplier RMA, solved from the customer screen: saved solved, the user is
// sent to the supplier RMA, no stock procedure; the credit note is still offered. Opened from
// the supplier RMA the message does not come.
TEST(SolucionLinea, LineaEnlazadaConRMAProveedor)
{
    RMA_EXIGIR_BASE_DATOS();
    for (const bool desdeProveedor : {false, true}) {
        for (const QString &tipo : {T::Reposicion, T::Abonado}) {
            SCOPED_TRACE(tipo.toStdString() + (desdeProveedor ? " proveedor" : ""));
            E e;
            const int id = e.lineaRecibida(false);
            e.ejecutar(QStringLiteral("UPDATE LINEASRMACLIENTES SET LINEARMAPRO = 77 WHERE "
                                      "IDLINRMA = :L"),
                       {{QStringLiteral("L"), id}});
            e.posicionar(id);
            const int movimientos = e.cuenta(QStringLiteral("MOVIMIENTOSALMACEN"));
            SolucionLinea s(e.rma(), e.modulos->contexto);
            if (desdeProveedor) {
                e.lineas().editar();
                e.lineas().campo(QStringLiteral("ARTICULONUEVO")).fijarValor(51);
                e.lineas().campo(QStringLiteral("CANTIDADNUEVO1")).fijarValor(1);
                s.AbrirDesdeProveedor(tipo);
                EXPECT_TRUE(s.estado.stockControladoSN);
            } else {
                s.Abrir();
                ASSERT_TRUE(s.ElegirSolucion(tipo).realizada);
            }
            e.mensajes.responder(false);
            ASSERT_TRUE(s.Aceptar(aceptar()));
            std::vector<QString> textos;
            for (const auto &d : e.mensajes.dialogos)
                textos.push_back(d.texto);
            const auto tiene = [&](const QString &t) {
                return std::find(textos.begin(), textos.end(), t) != textos.end();
            };
            EXPECT_EQ(tiene(TextosSolucion::DesdeRMAProveedor), !desdeProveedor);
            EXPECT_EQ(tiene(TextosSolucion::GenerarAlbaranAbono), tipo == T::Abonado);
            EXPECT_EQ(e.linea(id).value(0).toInt(), 1);
            EXPECT_EQ(e.cuenta(QStringLiteral("MOVIMIENTOSALMACEN")), movimientos);
        }
    }
}

// A step that fails leaves nothing of the solution: the line unsolved (and back in edit as
// typed), no movement, no serial change, no internal RMA.
TEST(SolucionLinea, FalloEnUnPasoNoDejaNadaDeLaSolucion)
{
    RMA_EXIGIR_BASE_DATOS();
    // Reposición fails at its last step (the internal RMA, after its stock exit); Reparado at
    // its stock exit.
    const struct
    {
        QString tipo;
        const char *disparador;
    } casos[] = {
        {T::Reposicion, "CREATE TRIGGER PRUEBA_FALLO FOR CABECERARMACLIENTES BEFORE INSERT AS "
                        "BEGIN EXCEPTION EXDOCUMENTOINEXISTENTE 'RMA bloqueado'; END"},
        {T::Reparado, "CREATE TRIGGER PRUEBA_FALLO FOR MOVIMIENTOSALMACEN BEFORE INSERT AS "
                      "BEGIN IF (NEW.DESCRIPCIONMOVIMIENTO STARTING WITH 'Salida') THEN "
                      "EXCEPTION EXDOCUMENTOINEXISTENTE 'Almacén bloqueado'; END"},
    };
    for (const auto &c : casos) {
        const QString &tipo = c.tipo;
        SCOPED_TRACE(tipo.toStdString());
        E e;
        e.preferencias.NoSolicitarRMACliente = 0;
        e.ejecutar(QString::fromLatin1(c.disparador));
        const int id = e.lineaRecibida();
        const int movimientos = e.cuenta(QStringLiteral("MOVIMIENTOSALMACEN"));
        const int cabeceras = e.cuenta(QStringLiteral("CABECERARMACLIENTES"));
        SolucionLinea s(e.rma(), e.modulos->contexto);
        s.Abrir();
        ASSERT_TRUE(s.ElegirSolucion(tipo).realizada);
        EXPECT_ANY_THROW(s.Aceptar(aceptar()));
        EXPECT_EQ(e.linea(id).value(0).toInt(), 0);
        EXPECT_TRUE(e.linea(id).value(1).isNull());
        EXPECT_EQ(e.cuenta(QStringLiteral("MOVIMIENTOSALMACEN")), movimientos);
        EXPECT_EQ(e.cuenta(QStringLiteral("CABECERARMACLIENTES")), cabeceras);
        EXPECT_EQ(e.stock(51), 11.0);
        EXPECT_EQ(e.transaccion().accionesPendientes(), 0);
        EXPECT_TRUE(e.lineas().enEdicion());
        EXPECT_EQ(e.lineas().campo(QStringLiteral("TIPOSOLUCION")).comoTexto(), tipo);
        e.lineas().cancelar();
    }
}

// A credit whose RMA tax id matches a customer: the note is made with the solution, made out
// to that customer, with the returned unit's line at the sale's price, and the line keeps the
// credited amount.
TEST(SolucionLinea, AbonoConAlbaranDeAbono)
{
    RMA_EXIGIR_BASE_DATOS();
    struct Caso
    {
        int sesion;           // IdSerieDocumentoAbono of the main window's state
        int serie;            // the note's series
        int preferencia = 11; // the preferences' credit series
    };
    // With no series at all the chooser gives one; it is asked before the solution's unit, so
    // no window waits while the line and the stock are held.
    bool elegidaEnUnidad = false;
    int elecciones = 0;
    AlbaranAbono::cambioEmpresaDelegacionInstalado = [&](const DestinoAbono &propuesto) {
        ++elecciones;
        elegidaEnUnidad =
            ModulosDatos::actual()->datosRMAProveedores->IBTProveedores.enUnidadDeTrabajo();
        return std::optional<DestinoAbono>(DestinoAbono{propuesto.empresa, 12});
    };
    for (const Caso c : {Caso{0, 11}, Caso{12, 12}, Caso{0, 12, 0}}) {
        SCOPED_TRACE(c.sesion);
        E e; // the sale below is delivery note 900; the credit note is the other one
        e.preferencias.IdSerieDocumentoAbono = c.preferencia;
        e.ejecutar(QStringLiteral("INSERT INTO CLIENTES (IDCLIENTES, CODIGO, NOMBRE, NIF) VALUES "
                                  "(700, 'C700', 'Cliente Abono', 'B99999999')"));
        e.ejecutar(QStringLiteral("UPDATE CABECERARMACLIENTES SET NIF = 'B99999999', REFERENCIA = "
                                  "'Pantalla rota' WHERE IDCABRMA = :C"),
                   {{QStringLiteral("C"), e.cabeceraId}});
        e.ejecutar(QStringLiteral("INSERT INTO ALBARANESVENTA (IDALBARANESVENTA, EMPRESA, "
                                  "SERIEDOCUMENTO, NUMERO, FECHAALBARAN, CLIENTE) VALUES "
                                  "(900, 3, 10, 1, '2025-01-01', 100)"));
        e.ejecutar(QStringLiteral("INSERT INTO LINEASALBARANVENTA (IDLINEASALBARANVENTA, "
                                  "ALBARANVENTA, ARTICULO, CANTIDADSTOCK1, PRECIO, PORCENTAJEIVA, "
                                  "PORCENTAJERECARGO, PRECIOMEDIOCOSTE) VALUES "
                                  "(900, 900, 51, 2, 10.5, 21, 0, 3)"));
        const int id = e.lineaRecibida(false, {{QStringLiteral("CANTIDADSALIDA1"), 2}});
        e.ejecutar(QStringLiteral("UPDATE LINEASRMACLIENTES SET CANTIDADENTRADA1 = 2 WHERE "
                                  "IDLINRMA = :L"),
                   {{QStringLiteral("L"), id}});
        e.posicionar(id);
        const int albaranes = e.cuenta(QStringLiteral("ALBARANESVENTA"));
        // The series chosen in this session (the company/branch chooser), else the preference.
        e.modulos->estado.IdSerieDocumentoAbono = c.sesion;
        SolucionLinea s(e.rma(), e.modulos->contexto);
        s.Abrir();
        ASSERT_TRUE(s.ElegirSolucion(T::Abonado).realizada);
        e.mensajes.responder(true);
        ASSERT_TRUE(s.Aceptar(aceptar()));
        EXPECT_EQ(e.transaccion().accionesPendientes(), 0);
        EXPECT_EQ(e.linea(id).value(0).toInt(), 1);
        EXPECT_EQ(e.linea(id).value(3).toDouble(), 21.0);
        ASSERT_EQ(e.cuenta(QStringLiteral("ALBARANESVENTA")), albaranes + 1);
        const QVector<QVariant> a =
            e.fila(QStringLiteral("SELECT FIRST 1 IDALBARANESVENTA, CLIENTE, NIFCLIENTE, "
                                  "REFERENCIAALBARAN, SERIEDOCUMENTO FROM ALBARANESVENTA WHERE "
                                  "IDALBARANESVENTA <> 900 ORDER BY IDALBARANESVENTA DESC"));
        EXPECT_EQ(a.value(1).toInt(), 700);
        EXPECT_EQ(a.value(2).toString(), QStringLiteral("B99999999"));
        EXPECT_TRUE(a.value(3).toString().startsWith(QStringLiteral("Pantalla rota - ")));
        EXPECT_EQ(a.value(4).toInt(), c.serie);
        const QVector<QVariant> n = e.fila(
            QStringLiteral("SELECT COUNT(*), MAX(ARTICULO), MAX(CANTIDADSTOCK1), MAX(PRECIO), "
                           "MAX(PORCENTAJEIVA) FROM LINEASALBARANVENTA WHERE ALBARANVENTA = :A"),
            {{QStringLiteral("A"), a.value(0)}});
        EXPECT_EQ(n.value(0).toInt(), 1);
        EXPECT_EQ(n.value(1).toInt(), 51);
        EXPECT_EQ(n.value(2).toDouble(), -2.0);
        EXPECT_EQ(n.value(3).toDouble(), 10.5);
        EXPECT_EQ(n.value(4).toDouble(), 21.0);
    }
    AlbaranAbono::cambioEmpresaDelegacionInstalado = nullptr;
    EXPECT_EQ(elecciones, 1);
    EXPECT_FALSE(elegidaEnUnidad);
}

// A replacement with the damaged-goods warehouse and internal RMAs on, the unit received into
// stock or not: the returned unit ends in the damaged-goods warehouse under repair, held by
// the internal RMA, and leaves the central warehouse once (it was moved after the internal RMA,
// which left it available, unlinked, and counted out of the central warehouse twice).
TEST(SolucionLinea, ReposicionConAlmacenDeAveriadosYRMAInterno)
{
    RMA_EXIGIR_BASE_DATOS();
    constexpr int kAveriados = 4;
    for (const bool enAlmacen : {true, false}) {
        SCOPED_TRACE(enAlmacen);
        E e;
        e.ejecutar(QStringLiteral("INSERT INTO CLIENTES (IDCLIENTES, CODIGO, NOMBRE) VALUES "
                                  "(999, 'C999', 'Empresa')"));
        e.preferencias.NoSolicitarRMACliente = 0;
        e.preferencias.AlmacenProductoTerminadoSN = 1;
        e.preferencias.Almacen_ProductoAveriado = kAveriados;
        const int id = e.lineaRecibida(enAlmacen);
        e.ejecutar(QStringLiteral("INSERT INTO NUMEROSSERIE (IDNUMEROSSERIE, NUMEROSERIE, "
                                  "ARTICULO) VALUES (800, 'SN-DEVUELTA', 51)"));
        e.ejecutar(QStringLiteral("UPDATE LINEASRMACLIENTES SET NUMSERIEENTRADA = 800 WHERE "
                                  "IDLINRMA = :L"),
                   {{QStringLiteral("L"), id}});
        e.posicionar(id);
        SolucionLinea s(e.rma(), e.modulos->contexto);
        s.Abrir();
        ASSERT_TRUE(s.ElegirSolucion(T::Reposicion).realizada);
        e.mensajes.responder(false);
        ASSERT_TRUE(s.Aceptar(aceptar())) << e.mensajes.ultimo().texto.toStdString();
        const QVector<QVariant> n = e.fila(
            QStringLiteral("SELECT N.ALMACEN, N.DISPONIBLE, N.ESTADO, L.CABRMA FROM NUMEROSSERIE N "
                           "LEFT JOIN LINEASRMACLIENTES L ON (L.IDLINRMA = N.LINEARMACLIENTES) "
                           "WHERE N.IDNUMEROSSERIE = 800"));
        EXPECT_EQ(n.value(0).toInt(), kAveriados);
        EXPECT_EQ(n.value(1).toInt(), 0);
        EXPECT_EQ(n.value(2).toString(), QStringLiteral("REP"));
        EXPECT_NE(n.value(3).toInt(), 0);
        EXPECT_NE(n.value(3).toInt(), e.cabeceraId);
        const auto reparacion = [&](int almacen) {
            return e.valor(QStringLiteral("SELECT COALESCE(REPARACION, 0) FROM ARTICULOSALMACEN "
                                          "WHERE ARTICULOCARACTERISTICA = 51 AND ALMACEN = :W"),
                           {{QStringLiteral("W"), almacen}})
                .toDouble();
        };
        EXPECT_EQ(e.stock(51, kAveriados), 0.0);
        EXPECT_EQ(reparacion(kAveriados), 1.0);
        // 10 + the returned unit - the replacement - the returned unit moved out.
        EXPECT_EQ(e.stock(51), 9.0);
        EXPECT_EQ(reparacion(1), 0.0);
    }
}
