/*
 * Checks against the database how customer RMA lines are received, one at a time through
 * RecepcionLinea and in batches through RecepcionMultiple. The fixture makes article 50
 * serial-tracked with two serials of customer 100, stocks 10 units of articles 50 and 51 in
 * warehouse 1, and adds location 70. It also captures e-mail notices in correos instead of sending
 * them, and creates a header. Single-line tests add a line, reopen the RMA with it current, then
 * call Abrir, optional changes and Grabar or Cerrar. Batch tests load rows by customer or RMA,
 * tick them and call Aceptar with a DatosRecepcion.
 */
#include "EntornoRMAClientes.h"
#include "rma_clientes/RecepcionLinea.h"
#include "rma_clientes/RecepcionMultiple.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace rma;
using namespace rma::pruebas;

namespace {

// The customer RMA module with article 50 keeping serials (two units, 900 and 901), articles
// 51 and 52 without them, stock rows in the central warehouse, one location and a header of
// customer 100 on screen.
class EntornoRecepcion : public EntornoRMAClientes
{
public:
    // Must equal the id of the location row the constructor inserts.
    static constexpr int kLocalizacion = 70;

    EntornoRecepcion()
    {
        // With the serial flag, lines of article 50 take serials and are received one unit at a
        // time.
        ejecutar(QStringLiteral("UPDATE ARTICULOS SET NUMEROSSERIE = 1 WHERE IDARTICULOS = 50"));
        for (const char *sql :
             {"INSERT INTO NUMEROSSERIE (IDNUMEROSSERIE, NUMEROSERIE, ARTICULO, DISPONIBLE, "
              "IDCLIENTE) VALUES (900, 'SN-0900', 50, 0, 100)",
              "INSERT INTO NUMEROSSERIE (IDNUMEROSSERIE, NUMEROSERIE, ARTICULO, DISPONIBLE, "
              "IDCLIENTE) VALUES (901, 'SN-0901', 50, 0, 100)",
              "INSERT INTO ARTICULOSALMACEN (ARTICULOCARACTERISTICA, ALMACEN, STOCKACTUAL1) "
              "VALUES (50, 1, 10)",
              "INSERT INTO ARTICULOSALMACEN (ARTICULOCARACTERISTICA, ALMACEN, STOCKACTUAL1) "
              "VALUES (51, 1, 10)",
              "INSERT INTO AVERIASLOCALIZACIONES (IDAVERIASLOCALIZACIONES, CODIGO, NOMBRE, TIPO, "
              "GRUPOEMPRESAS) VALUES (70, 'EST1', 'Estantería 1', 'L', 2)"})
            ejecutar(QString::fromLatin1(sql));
        // Replaces sending with a capture that reports success, so tests count and inspect notices
        // without a mail service.
        rma().enlaces.enviarAvisoEmail = [this](const AvisoEnvio &a) {
            correos.append(a);
            return true;
        };
        // Created last so it sees the seeded rows; later nuevaCabecera calls make a different
        // header current.
        cabeceraId = nuevaCabecera();
    }

    // First column of the first row of the query, or an invalid QVariant if there is none.
    QVariant valor(const QString &sql, const QVariantHash &p = {}) { return fila(sql, p).value(0); }
    // Reads warehouse 1; the history notes show that as the central warehouse's id. Each fixture
    // starts at 10, so one unit in gives 11.
    double stock(int articulo)
    {
        return valor(QStringLiteral("SELECT STOCKACTUAL1 FROM ARTICULOSALMACEN WHERE "
                                    "ARTICULOCARACTERISTICA = :A AND ALMACEN = 1"),
                     {{QStringLiteral("A"), articulo}})
            .toDouble();
    }
    // Counts the whole table, so each test relies on its own fixture starting with no movements.
    int movimientos()
    {
        return valor(QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTOSALMACEN")).toInt();
    }
    // Column order fixes the indexes tests read. 0 is PENDIENTERECEPCION (1 once received, 0 while
    // expected), 1 is stored in warehouse, 2 is quantity in, 3 is reception date, 4 is serial id,
    // 5 is notice sent and 6 is entry warehouse.
    QVector<QVariant> linea(int id)
    {
        return fila(
            QStringLiteral("SELECT PENDIENTERECEPCION, RECEPCIONADOENALMACEN, CANTIDADENTRADA1, "
                           "FECHARECEPCION, NUMSERIEENTRADA, AVISORECEPCIONSN, ALMACENENTRADA "
                           "FROM LINEASRMACLIENTES WHERE IDLINRMA = :L"),
            {{QStringLiteral("L"), id}});
    }
    // A new line, posted; returns its id and leaves it current.
    int anadirLinea(const QVariantHash &campos = {})
    {
        nuevaLinea(campos);
        return lineas().campo(QStringLiteral("IDLINRMA")).comoEntero();
    }
    // The RMA read again with that line current (as the maintenance screen leaves it).
    void posicionar(int idCabecera, int idLinea)
    {
        rma().abrirRMA(idCabecera);
        ASSERT_TRUE(lineas().localizar(QStringLiteral("IDLINRMA"), idLinea));
    }

    // Id of the header made in the constructor; lines go to it until another header is created.
    int cabeceraId = 0;
    // Every notice the module tried to send, in sending order.
    QVector<AvisoEnvio> correos;
};

using E = EntornoRecepcion;

// Fills every field Aceptar requires; tests blank one at a time, and the history notes echo these
// values.
RecepcionMultiple::DatosRecepcion datosMultiple(bool enAlmacen)
{
    RecepcionMultiple::DatosRecepcion d;
    d.fechaRecepcion = QDate(2025, 3, 7);
    d.fechaEnvio = QDate(2025, 3, 5);
    d.idLocalizacion = E::kLocalizacion;
    d.codigoLocalizacion = QStringLiteral("EST1");
    d.nombreLocalizacion = QStringLiteral("Estantería 1");
    d.idAlmacen = kAlmacenCentral;
    d.codigoAlmacen = QStringLiteral("CEN");
    d.nombreAlmacen = QStringLiteral("Central");
    d.recepcionarEnAlmacen = enAlmacen;
    return d;
}

// Ticks the grid rows of these lines.
void marcar(RecepcionMultiple &m, const QList<int> &lineas)
{
    for (const int id : lineas) {
        ASSERT_TRUE(m.filas.localizar(QStringLiteral("IdLinRMA"), id));
        m.filas.editar();
        m.filas.campo(QStringLiteral("Seleccionar")).fijarValor(1);
        m.filas.grabar();
    }
}

} // namespace

// The check box and the company's own customer decide the stock entry; the line is received
// in every case.
TEST(RecepcionLinea, EntradaEnAlmacenSegunCasillaYCliente)
{
    // A foreign customer with the box ticked gets a stock entry. An unticked box gets none. The
    // company's own customer gets none even with the box ticked. In every case the line is
    // received into the central warehouse with a date.
    RMA_EXIGIR_BASE_DATOS();
    const struct
    {
        bool casilla;
        bool clientePropio;
        bool entrada;
    } casos[] = {{true, false, true}, {false, false, false}, {true, true, false}};
    // A fresh fixture per case, so stock starts at 10 and movements at 0 each time.
    for (const auto &c : casos) {
        SCOPED_TRACE(testing::Message() << c.casilla << c.clientePropio);
        E e;
        // 999 only needs to differ from kCliente so the customer is not the company's own.
        e.preferencias.EmpresaCliente = c.clientePropio ? E::kCliente : 999;
        const int id = e.anadirLinea({{QStringLiteral("NUMSERIEENTRADA"), 900}});
        e.posicionar(e.cabeceraId, id);
        RecepcionLinea r(e.rma(), e.modulos->contexto);
        ASSERT_TRUE(r.Abrir().abierta);
        if (!c.casilla) {
            // Unticking the box shows a notice, which is checked as the last message.
            r.MarcarRecepcionEnAlmacen(false);
            EXPECT_EQ(e.mensajes.ultimo().texto, TextosRecepcion::SinEntradaAlmacen);
        }
        ASSERT_TRUE(r.Grabar(QStringLiteral("SN-0900")));
        const QVector<QVariant> l = e.linea(id);
        EXPECT_EQ(l.value(0).toInt(), 1);
        EXPECT_EQ(l.value(1).toInt(), c.entrada ? 1 : 0);
        EXPECT_FALSE(l.value(3).isNull());
        EXPECT_EQ(l.value(6).toInt(), kAlmacenCentral);
        EXPECT_EQ(e.movimientos(), c.entrada ? 1 : 0);
        // One unit of article 50 moves stock from 10 to 11 only when an entry was made.
        EXPECT_EQ(e.stock(50), c.entrada ? 11.0 : 10.0);
    }
}

// Abrir must refuse before any edit starts, so the line is left untouched and its date stays NULL.
TEST(RecepcionLinea, SinAlmacenDeCabeceraNoCambiaNada)
{
    RMA_EXIGIR_BASE_DATOS();
    E e;
    const int id = e.anadirLinea();
    e.ejecutar(QStringLiteral("UPDATE CABECERARMACLIENTES SET ALMACEN = NULL WHERE IDCABRMA = :C"),
               {{QStringLiteral("C"), e.cabeceraId}});
    e.posicionar(e.cabeceraId, id);
    RecepcionLinea r(e.rma(), e.modulos->contexto);
    EXPECT_FALSE(r.Abrir().abierta);
    EXPECT_EQ(e.mensajes.ultimo().titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(e.mensajes.ultimo().texto,
              QStringLiteral("Antes de Continuar deberá Seleccionar el Almacén de Cabecera."));
    EXPECT_FALSE(e.lineas().enEdicion());
    EXPECT_TRUE(e.linea(id).value(3).isNull());
}

// With one e-mail per RMA the second line received tells nothing; without it every line does.
// The notices go out after the commit and the notified line is marked.
TEST(RecepcionLinea, CorreoDeRecepcionUnoPorRMA)
{
    // Article 51 has no serials, so Grabar gets an empty serial. The first line always sends a
    // notice (type 'R') and is marked; the second does so only when one e-mail per RMA is off.
    RMA_EXIGIR_BASE_DATOS();
    for (const int unSolo : {1, 0}) {
        SCOPED_TRACE(unSolo);
        E e;
        e.preferencias.CorreoRecepcion = 1;
        e.preferencias.EnviarUnSoloCorreoEnRecepcionSN = unSolo;
        const int primera = e.anadirLinea({{QStringLiteral("ARTICULOENTRADA"), 51}});
        const int segunda = e.anadirLinea({{QStringLiteral("ARTICULOENTRADA"), 51}});
        for (const int id : {primera, segunda}) {
            e.posicionar(e.cabeceraId, id);
            RecepcionLinea r(e.rma(), e.modulos->contexto);
            ASSERT_TRUE(r.Abrir().abierta);
            ASSERT_TRUE(r.Grabar({}));
        }
        ASSERT_EQ(e.correos.size(), unSolo == 1 ? 1 : 2);
        EXPECT_EQ(e.correos[0].tipo, QStringLiteral("R"));
        EXPECT_EQ(e.linea(primera).value(5).toInt(), 1);
        EXPECT_EQ(e.linea(segunda).value(5).toInt(), unSolo == 1 ? 0 : 1);
    }
}

// The line starts linked to serial 900 in state 'RMA'; Abrir reports it as the previous serial.
TEST(RecepcionLinea, CambioDeSerieVinculaLaNuevaYLiberaLaAnterior)
{
    RMA_EXIGIR_BASE_DATOS();
    E e;
    const int id = e.anadirLinea({{QStringLiteral("NUMSERIEENTRADA"), 900}});
    e.ejecutar(QStringLiteral("UPDATE NUMEROSSERIE SET LINEARMACLIENTES = :L, ESTADO = 'RMA' "
                              "WHERE IDNUMEROSSERIE = 900"),
               {{QStringLiteral("L"), id}});
    e.posicionar(e.cabeceraId, id);
    RecepcionLinea r(e.rma(), e.modulos->contexto);
    ASSERT_TRUE(r.Abrir().abierta);
    EXPECT_EQ(r.estado.seriePrevia, QStringLiteral("SN-0900"));
    // The stock entry is turned off so only the serial handling is exercised.
    r.MarcarRecepcionEnAlmacen(false);
    // The leading space does not prevent a match. A serial-tracked article disables the quantity.
    const RecepcionLinea::ResultadoSerie s = r.ConfirmarNumeroSerie(QStringLiteral(" SN-0901"));
    EXPECT_TRUE(s.encontrada);
    EXPECT_FALSE(s.cantidadHabilitada);
    ASSERT_TRUE(r.Grabar(QStringLiteral(" SN-0901")));
    EXPECT_EQ(e.linea(id).value(4).toInt(), 901);
    const auto serie = [&e](int n) {
        return e.fila(QStringLiteral("SELECT LINEARMACLIENTES, ESTADO, DISPONIBLE FROM "
                                     "NUMEROSSERIE WHERE IDNUMEROSSERIE = :N"),
                      {{QStringLiteral("N"), n}});
    };
    // After saving, 901 carries the line and state 'RMA', while 900 loses both its link and its
    // state.
    EXPECT_EQ(serie(901).value(0).toInt(), id);
    EXPECT_EQ(serie(901).value(1).toString(), QStringLiteral("RMA"));
    EXPECT_TRUE(serie(900).value(0).isNull());
    EXPECT_TRUE(serie(900).value(1).isNull());
}

// A serial typed that does not exist is created for the line's article; without article the
// user is told.
TEST(RecepcionLinea, SerieTecleadaInexistente)
{
    // A line added without fields gets article 50, as the created serial's lookup shows.
    RMA_EXIGIR_BASE_DATOS();
    E e;
    const int id = e.anadirLinea();
    e.posicionar(e.cabeceraId, id);
    RecepcionLinea r(e.rma(), e.modulos->contexto);
    ASSERT_TRUE(r.Abrir().abierta);
    const RecepcionLinea::ResultadoSerie s = r.ConfirmarNumeroSerie(QStringLiteral("NUEVA-1"));
    EXPECT_TRUE(s.creada);
    EXPECT_EQ(e.lineas().campo(QStringLiteral("NUMSERIEENTRADA")).comoEntero(),
              e.valor(QStringLiteral("SELECT IDNUMEROSSERIE FROM NUMEROSSERIE WHERE NUMEROSERIE "
                                     "= 'NUEVA-1' AND ARTICULO = 50"))
                  .toInt());
    // With the article cleared, no serial can be created; the user is asked to choose an article
    // and the edit is cancelled afterwards.
    e.lineas().campo(QStringLiteral("ARTICULOENTRADA")).limpiar();
    EXPECT_TRUE(r.ConfirmarNumeroSerie(QStringLiteral("OTRA")).sinArticulo);
    EXPECT_EQ(e.mensajes.ultimo().texto, QStringLiteral("Debe de Seleccionar un Artículo"));
    e.lineas().cancelar();
}

// Closing without saving: the line stays expected, without date and without accessories.
TEST(RecepcionLinea, CerrarSinGrabarDejaLaLineaPendiente)
{
    // An accessory row is added first to show that closing without saving removes it.
    RMA_EXIGIR_BASE_DATOS();
    E e;
    const int id = e.anadirLinea();
    e.ejecutar(
        QStringLiteral("INSERT INTO LINRMAACCESORIOS (IDLINRMA, IDACCESORIO) VALUES (:L, 1)"),
        {{QStringLiteral("L"), id}});
    e.posicionar(e.cabeceraId, id);
    RecepcionLinea r(e.rma(), e.modulos->contexto);
    ASSERT_TRUE(r.Abrir().abierta);
    // Answering no to the confirmation makes Cerrar return false and leave the line out of edit
    // mode.
    e.mensajes.responder(false);
    EXPECT_FALSE(r.Cerrar({}));
    EXPECT_EQ(e.mensajes.ultimo().texto, QStringLiteral("¿Confirmar los Cambios?"));
    EXPECT_FALSE(e.lineas().enEdicion());
    const QVector<QVariant> l = e.linea(id);
    EXPECT_EQ(l.value(0).toInt(), 0);
    EXPECT_TRUE(l.value(3).isNull());
    EXPECT_EQ(e.valor(QStringLiteral("SELECT COUNT(*) FROM LINRMAACCESORIOS WHERE IDLINRMA = :L"),
                      {{QStringLiteral("L"), id}})
                  .toInt(),
              0);
}

// A failing stock entry undoes the whole reception: the line stays expected, its serial as it
// was, no movement, no notice.
TEST(RecepcionLinea, EntradaDeStockFallidaDejaLaLineaPendiente)
{
    // With the 'ERP' movement type deleted, the stock entry throws inside Grabar.
    RMA_EXIGIR_BASE_DATOS();
    E e;
    e.preferencias.CorreoRecepcion = 1;
    e.ejecutar(QStringLiteral("DELETE FROM TIPOSMOVIMIENTOSALMACEN WHERE CODIGO = 'ERP'"));
    const int id = e.anadirLinea({{QStringLiteral("NUMSERIEENTRADA"), 900}});
    e.posicionar(e.cabeceraId, id);
    RecepcionLinea r(e.rma(), e.modulos->contexto);
    ASSERT_TRUE(r.Abrir().abierta);
    // Everything done before the failure is undone. The line stays expected, serial 900 stays
    // unlinked, and no movement or notice is left. The transaction has no pending actions, but the
    // line stays in edit mode, so the test cancels it.
    EXPECT_ANY_THROW(r.Grabar(QStringLiteral("SN-0900")));
    EXPECT_EQ(e.linea(id).value(0).toInt(), 0);
    EXPECT_TRUE(e.fila(QStringLiteral("SELECT LINEARMACLIENTES FROM NUMEROSSERIE WHERE "
                                      "IDNUMEROSSERIE = 900"))
                    .value(0)
                    .isNull());
    EXPECT_EQ(e.movimientos(), 0);
    EXPECT_TRUE(e.correos.isEmpty());
    EXPECT_EQ(e.transaccion().accionesPendientes(), 0);
    EXPECT_TRUE(e.lineas().enEdicion());
    e.lineas().cancelar();
}

// ---------------------------------------------------------------------------------- multiple

TEST(RecepcionMultiple, TextosDeSituacion)
{
    // Unknown and empty codes give an empty text here, unlike the list's code texts, which return
    // the stored value.
    const struct
    {
        const char *codigo;
        const char16_t *texto;
    } casos[] = {{"E", u"Enviado al Proveedor"},
                 {"P", u"Pendiente de Gestión"},
                 {"D", u"Devuelto por el Proveedor"},
                 {"C", u"Enviado al Cliente"},
                 {"X", u"Pendiente de Envío"},
                 {"S", u"Abonado / Sin Arreglo"},
                 {"R", u"Retornado al Almacén"},
                 {"Z", u""},
                 {"", u""}};
    for (const auto &c : casos)
        EXPECT_EQ(RecepcionMultiple::textoSituacion(QString::fromLatin1(c.codigo)),
                  QString::fromUtf16(c.texto));
}

// Quantity 3 without serial stores 3, a line with serial 1; rows not ticked are untouched;
// each received line has its history record with the notes as written.
TEST(RecepcionMultiple, CantidadesNotasYFilasSinMarcar)
{
    // The line without serial uses article 51 and quantity 5. The serial line uses 900 with
    // quantity 2. The third is never ticked.
    RMA_EXIGIR_BASE_DATOS();
    E e;
    const int sinSerie = e.anadirLinea(
        {{QStringLiteral("ARTICULOENTRADA"), 51}, {QStringLiteral("CANTIDADSALIDA1"), 5}});
    const int conSerie = e.anadirLinea(
        {{QStringLiteral("NUMSERIEENTRADA"), 900}, {QStringLiteral("CANTIDADSALIDA1"), 2}});
    const int sinMarcar = e.anadirLinea({{QStringLiteral("ARTICULOENTRADA"), 51}});
    RecepcionMultiple m(e.rma(), e.modulos->contexto);
    // Loading by customer returns the customer's code and lists all three expected lines.
    EXPECT_EQ(m.CargarPorCliente(E::kCliente, false), QStringLiteral("C100"));
    ASSERT_EQ(m.filas.recuento(), 3);
    marcar(m, {sinSerie, conSerie});
    ASSERT_TRUE(m.filas.localizar(QStringLiteral("IdLinRMA"), sinSerie));
    // The reception quantity starts from the line's CANTIDADSALIDA1, here 5.
    EXPECT_EQ(m.filas.campo(QStringLiteral("Ctd. Recepción")).comoEntero(), 5);
    m.filas.editar();
    m.filas.campo(QStringLiteral("Ctd. Recepción")).fijarValor(3);
    m.filas.grabar();
    ASSERT_TRUE(m.filas.localizar(QStringLiteral("IdLinRMA"), conSerie));
    // Setting 2 on the serial line is overridden: a serial line stores quantity 1.
    m.filas.editar();
    m.filas.campo(QStringLiteral("Ctd. Recepción")).fijarValor(2);
    m.filas.grabar();

    // Stock of article 51 goes from 10 to 13 (quantity 3) and of article 50 from 10 to 11 (one
    // serial unit).
    const RecepcionMultiple::Resultado r = m.Aceptar(datosMultiple(true));
    EXPECT_TRUE(r.realizada);
    EXPECT_EQ(r.recibidas, 2);
    EXPECT_EQ(e.mensajes.dialogos.front().texto, QStringLiteral("¿ Confirmar Recepciones ?"));
    EXPECT_EQ(e.linea(sinSerie).value(2).toDouble(), 3.0);
    EXPECT_EQ(e.linea(conSerie).value(2).toDouble(), 1.0);
    EXPECT_EQ(e.linea(sinSerie).value(1).toInt(), 1);
    EXPECT_EQ(e.linea(sinMarcar).value(0).toInt(), 0);
    EXPECT_TRUE(e.linea(sinMarcar).value(3).isNull());
    EXPECT_EQ(e.stock(51), 13.0);
    EXPECT_EQ(e.stock(50), 11.0);

    // The notes list each received value on its own line with CRLF breaks, in a fixed order ending
    // with the warehouse flag.
    const QString notas =
        e.valor(QStringLiteral("SELECT NOTAS FROM HISTORIAL_RMA WHERE ID_LINRMA = :L AND "
                               "TIPOACCION = 'R'"),
                {{QStringLiteral("L"), sinSerie}})
            .toString();
    EXPECT_EQ(notas, QStringLiteral("Recepcionado = 1\r\nFecha Recepción = 03/07/2025 00:00:00\r\n"
                                    "Fecha Envío = 03/05/2025 00:00:00\r\nId_Localización = 70\r\n"
                                    "Cód. Localización = EST1\r\nLocalización = Estantería 1\r\n"
                                    "Id_AlmacenEntrada = 1\r\nCód. Almacen Entrada = CEN\r\n"
                                    "Nombre Almacen Entrada = Central\r\nCantidad entrada = 3\r\n"
                                    "Recepcionado en Almacén = 1"));
    EXPECT_TRUE(e.valor(QStringLiteral("SELECT NOTAS FROM HISTORIAL_RMA WHERE ID_LINRMA = :L AND "
                                       "TIPOACCION = 'R'"),
                        {{QStringLiteral("L"), conSerie}})
                    .toString()
                    .contains(QStringLiteral("\r\nCantidad entrada = 1\r\n")));
    // An unticked row gets no history record and stays expected.
    EXPECT_EQ(e.valor(QStringLiteral("SELECT COUNT(*) FROM HISTORIAL_RMA WHERE ID_LINRMA = :L AND "
                                     "TIPOACCION = 'R'"),
                      {{QStringLiteral("L"), sinMarcar}})
                  .toInt(),
              0);
}

TEST(RecepcionMultiple, SinFechaOAlmacenAvisaYNoHaceNada)
{
    // The date, the location and the warehouse are each blanked in turn; every attempt is refused
    // with the same warning text and nothing is received.
    RMA_EXIGIR_BASE_DATOS();
    E e;
    const int id = e.anadirLinea({{QStringLiteral("ARTICULOENTRADA"), 51}});
    RecepcionMultiple m(e.rma(), e.modulos->contexto);
    m.CargarPorCliente(E::kCliente, false);
    m.SeleccionarTodos();
    for (int falta = 0; falta < 3; ++falta) {
        RecepcionMultiple::DatosRecepcion d = datosMultiple(true);
        if (falta == 0) d.fechaRecepcion = QDate();
        if (falta == 1) d.idLocalizacion = 0;
        if (falta == 2) d.idAlmacen = 0;
        EXPECT_FALSE(m.Aceptar(d).realizada);
        EXPECT_EQ(e.mensajes.ultimo().titulo, QStringLiteral("Aviso"));
        EXPECT_EQ(e.mensajes.ultimo().texto,
                  QStringLiteral("\t\nDebe haber seleccionado los siguientes datos:\t\n\t\n   "
                                 "Fecha de Recepción\t\n   Almacén de Entrada"));
    }
    EXPECT_EQ(e.linea(id).value(0).toInt(), 0);
}

// Two RMAs chosen one after the other are both listed; the same RMA twice lists its lines once
// and a line listed twice is received once.
TEST(RecepcionMultiple, VariosRMAsSinDuplicados)
{
    // nuevaCabecera makes the new header current, so b1 belongs to the second RMA.
    RMA_EXIGIR_BASE_DATOS();
    E e;
    const int a1 = e.anadirLinea({{QStringLiteral("ARTICULOENTRADA"), 51}});
    const int a2 = e.anadirLinea({{QStringLiteral("ARTICULOENTRADA"), 51}});
    const int otra = e.nuevaCabecera();
    const int b1 = e.anadirLinea({{QStringLiteral("ARTICULOENTRADA"), 51}});
    RecepcionMultiple m(e.rma(), e.modulos->contexto);
    // Adding an RMA returns its customer's code; adding the first RMA again must not repeat its
    // two lines.
    EXPECT_EQ(m.AnadirRMA(e.cabeceraId), QStringLiteral("C100"));
    m.AnadirRMA(otra);
    m.AnadirRMA(e.cabeceraId);
    ASSERT_EQ(m.filas.recuento(), 3);
    for (const int id : {a1, a2, b1})
        EXPECT_TRUE(m.filas.localizar(QStringLiteral("IdLinRMA"), id)) << id;
    m.SeleccionarTodos();
    // Three lines of article 51 with quantity 1 each take stock from 10 to 13.
    const RecepcionMultiple::Resultado r = m.Aceptar(datosMultiple(true));
    EXPECT_EQ(r.recibidas, 3);
    EXPECT_EQ(e.movimientos(), 3);
    EXPECT_EQ(e.stock(51), 13.0);
    // Receiving again what was received already does nothing.
    const RecepcionMultiple::Resultado otraVez = m.Aceptar(datosMultiple(true));
    EXPECT_EQ(otraVez.recibidas, 0);
    EXPECT_EQ(otraVez.yaRecibidas, 3);
    EXPECT_EQ(e.movimientos(), 3);
}

// A line whose stock entry fails stays expected and is named in the summary; the others are
// received.
TEST(RecepcionMultiple, LineaFallidaNoDetieneLasDemas)
{
    // The middle line uses article 52, which a trigger makes fail, while the lines before and
    // after it succeed.
    RMA_EXIGIR_BASE_DATOS();
    E e;
    const int buena1 = e.anadirLinea({{QStringLiteral("ARTICULOENTRADA"), 51}});
    const int mala = e.anadirLinea({{QStringLiteral("ARTICULOENTRADA"), 52}});
    const int buena2 = e.anadirLinea({{QStringLiteral("ARTICULOENTRADA"), 51}});
    // The stock of article 52 refuses every movement.
    e.ejecutar(QStringLiteral("CREATE TRIGGER PRUEBA_SIN_STOCK_52 FOR MOVIMIENTOSALMACEN BEFORE "
                              "INSERT AS BEGIN IF (NEW.ARTICULO = 52) THEN EXCEPTION "
                              "EXDOCUMENTOINEXISTENTE 'Almacén bloqueado'; END"));
    RecepcionMultiple m(e.rma(), e.modulos->contexto);
    m.CargarPorCliente(E::kCliente, false);
    m.SeleccionarTodos();
    // Each line is handled on its own: the failure is reported as "RMA <code> Línea 2: ..." (the
    // second line of the header) and the other two are still received.
    const RecepcionMultiple::Resultado r = m.Aceptar(datosMultiple(true));
    EXPECT_EQ(r.recibidas, 2);
    ASSERT_EQ(r.fallidas.size(), 1);
    const QString codigo = e.valor(QStringLiteral("SELECT RMAASIGNADO FROM CABECERARMACLIENTES "
                                                  "WHERE IDCABRMA = :C"),
                                   {{QStringLiteral("C"), e.cabeceraId}})
                               .toString();
    EXPECT_TRUE(
        r.fallidas[0].startsWith(QStringLiteral("RMA ") + codigo + QStringLiteral(" Línea 2: ")))
        << r.fallidas[0].toStdString();
    // The failed line stays expected, without date or history record.
    EXPECT_EQ(e.linea(mala).value(0).toInt(), 0);
    EXPECT_TRUE(e.linea(mala).value(3).isNull());
    EXPECT_EQ(e.valor(QStringLiteral("SELECT COUNT(*) FROM HISTORIAL_RMA WHERE ID_LINRMA = :L AND "
                                     "TIPOACCION = 'R'"),
                      {{QStringLiteral("L"), mala}})
                  .toInt(),
              0);
    EXPECT_EQ(e.linea(buena1).value(0).toInt(), 1);
    EXPECT_EQ(e.linea(buena2).value(0).toInt(), 1);
    // The last message is the summary built from the received count and the failures.
    EXPECT_EQ(e.mensajes.ultimo().texto, TextosRecepcionMultiple::resumen(2, r.fallidas, false));
    EXPECT_TRUE(e.mensajes.ultimo().texto.startsWith(QStringLiteral("Líneas recepcionadas: 2")));
}

// Closing the progress window stops the loop after the line in hand; the summary says so.
TEST(RecepcionMultiple, ElProgresoPermiteDetener)
{
    // Three lines of article 51; the progress window is closed at step 1.
    RMA_EXIGIR_BASE_DATOS();
    E e;
    for (int i = 0; i < 3; ++i)
        e.anadirLinea({{QStringLiteral("ARTICULOENTRADA"), 51}});
    RecepcionMultiple m(e.rma(), e.modulos->contexto);
    m.CargarPorCliente(E::kCliente, false);
    m.SeleccionarTodos();
    e.mensajes.cerrarProgresoEnPaso(1);
    // Without stock entry, so only the loop and its progress are checked; one line is received
    // before it stops.
    const RecepcionMultiple::Resultado r = m.Aceptar(datosMultiple(false));
    EXPECT_TRUE(r.detenida);
    EXPECT_EQ(r.recibidas, 1);
    ASSERT_EQ(e.mensajes.progresos.size(), 1u);
    // One progress window sized to the three selected rows, ending closed, and the summary says
    // the run was interrupted.
    EXPECT_EQ(e.mensajes.progresos[0].maximo, 3);
    EXPECT_TRUE(e.mensajes.progresos[0].cerrado);
    EXPECT_TRUE(e.mensajes.ultimo().texto.contains(QStringLiteral("interrumpida")));
}
