/*
 * Exercises the customer RMA data module against a live database through the EntornoRMAClientes
 * fixture; only the stamp and priority cases run without one, and every other case first calls
 * RMA_EXIGIR_BASE_DATOS and builds its own environment. Headers and lines are created with the
 * fixture's helpers, then the header, line and catalogue datasets are driven through insert, edit,
 * post, cancel and delete. Results are checked three ways: dataset state and field values, rows
 * read back with direct SQL through valorBd or fila, and the records returned by historial.
 * Dialogs are captured by the mensajes recorder, so a case reads the last text or title shown, or
 * queues answers before the code asks.
 */
#include "EntornoRMAClientes.h"
#include "data/OperacionAbortada.h"

#include "contexto/SellosRMA.h"
#include "data/ErrorBaseDatos.h"

#include <QSet>

#include <functional>

#include <gtest/gtest.h>

using namespace rma;
using namespace rma::pruebas;

namespace {

using E = EntornoRMAClientes;

// Returns the first column of the row that e.fila yields for the query and its bound parameters,
// so it suits single-value reads such as COUNT(*) or one field; any further selected columns are
// ignored.
QVariant valorBd(E &e, const QString &sql, const QVariantHash &p = {})
{
    return e.fila(sql, p).value(0);
}

// Reads the customer-RMA counter kept for a series in SERIESDOCUMENTOS, the value that number
// allocation advances; toInt turns a NULL counter or an absent series into 0.
int contadorSerie(E &e, int serie)
{
    return valorBd(e, QStringLiteral("SELECT RMACLIENTE FROM SERIESDOCUMENTOS WHERE IDSERIESDOCUMENTOS = :S"),
                   {{QStringLiteral("S"), serie}})
        .toInt();
}

} // namespace

TEST(SellosRMA, SelloYCodigo)
{
    // The stamp is the user name, a space, then day/month/two-digit year with no leading zeros on
    // day or month.
    EXPECT_EQ(SelloUsuario(QStringLiteral("PRUEBAS"), QDateTime(QDate(2026, 3, 5), QTime(9, 0))),
              QStringLiteral("PRUEBAS 5/3/26"));
    // For this user name the stamp is expected to be the bare name with no date part.
    EXPECT_EQ(SelloUsuario(QStringLiteral("ADMINISTRADOR_DEL_SISTEMA"), QDateTime(QDate(2026, 12, 16), {})),
              QStringLiteral("ADMINISTRADOR_DEL_SISTEMA"));
    // The code is the prefix and the number joined by a hyphen.
    EXPECT_EQ(CodigoRMA(QStringLiteral("RMA"), 125), QStringLiteral("RMA-125"));
}

// With 15 as the second argument the bands are: under 15 days on time, 15 to 29 first warning, 30
// to 60 second warning, above 60 maximum priority.
TEST(PrioridadRMA, TextosPorDias)
{
    const struct
    {
        qint64 dias;
        const char16_t *texto;
    } casos[] = {{0, u"Reparación en Fecha"},
                 {14, u"Reparación en Fecha"},
                 {15, u"¡¡ATENCIÓN!! (15-30)"},
                 {29, u"¡¡ATENCIÓN!! (15-30)"},
                 {30, u"¡¡OJO - ATENCIÓN!! (30-60)"},
                 {60, u"¡¡OJO - ATENCIÓN!! (30-60)"},
                 {61, u"¡¡PRIORIDAD MÁXIMA!! (+60)"}};
    // The cases sit on both edges of every band, so 29 against 30 and 60 against 61 pin which
    // bound is inclusive; the day count tags each failure.
    for (const auto &c : casos)
        EXPECT_EQ(TDatosRMAClientes::textoPrioridad(c.dias, 15), QString::fromUtf16(c.texto)) << c.dias;
}

TEST(DatosRMAClientes, AltaDeCabeceraReservaNumeroYEscribeCodigoSelloEHistorial)
{
    RMA_EXIGIR_BASE_DATOS();
    E e;
    // nuevaCabecera returns the new header's id and leaves the header dataset on that row, which
    // the checks below read.
    const int id = e.nuevaCabecera();
    TbvIBDataSet &c = e.cabecera();
    // The first header of a fresh series takes number 1, and the assigned code joins the series
    // prefix and that number.
    EXPECT_EQ(c.campo(QStringLiteral("NUMERO")).comoEntero(), 1);
    EXPECT_EQ(c.campo(QStringLiteral("RMAASIGNADO")).comoTexto(), QStringLiteral("A-1"));
    EXPECT_EQ(c.campo(QStringLiteral("USUALTA")).comoTexto(), SelloUsuario(QStringLiteral("PRUEBAS")));
    EXPECT_EQ(c.campo(QStringLiteral("ESTADO")).comoTexto(), QStringLiteral("P"));
    EXPECT_EQ(c.campo(QStringLiteral("ALMACEN")).comoEntero(), kAlmacenCentral);
    // The counter already reads 1, so the number is reserved in SERIESDOCUMENTOS, not merely
    // computed from existing headers.
    EXPECT_EQ(contadorSerie(e, E::kSerie), 1);
    const QDateTime alta = c.campo(QStringLiteral("FECHAALTA")).comoFechaHora();
    // The limit date lies exactly 15 days after the registration date.
    EXPECT_EQ(alta.daysTo(c.campo(QStringLiteral("FECHALIMITE")).comoFechaHora()), 15);

    // A new header writes exactly one history record: type C, situation L, and notes listing each
    // field as "label = value" lines ended by CRLF.
    const auto h = e.historial(id);
    ASSERT_EQ(h.size(), 1);
    EXPECT_EQ(h[0].tipo, QStringLiteral("C"));
    EXPECT_EQ(h[0].tabla, QStringLiteral("Cabecera RMA Nº. A-1"));
    EXPECT_EQ(h[0].situacion, QStringLiteral("L"));
    // The registration date goes through HistorialCambios::textoValor, so this expectation follows
    // that formatter; note the two spaces before "= A-1".
    EXPECT_EQ(h[0].notas, QStringLiteral("Alta RMA Nº.  = A-1\r\nFecha de Alta = ") +
                              HistorialCambios::textoValor(alta) +
                              QStringLiteral("\r\nAlmacén = CEN - Central\r\nCliente Ocasional SN = 0\r\n"
                                             "Id Cliente = 100\r\nNombre Cliente = Taller Propio\r\n"));

    // Every change of series of a new header takes (and keeps) a number of the new series.
    c.anadir();
    // Starting the insert alone takes the next number: the counter moves to 2 before anything is
    // posted.
    EXPECT_EQ(contadorSerie(e, E::kSerie), 2);
    c.campo(QStringLiteral("SERIE")).fijarValor(E::kSerieWeb);
    c.campo(QStringLiteral("SERIE")).fijarValor(E::kSerie);
    // Each assignment of SERIE reserves a fresh number from the series assigned, so switching away
    // and back costs one web number and moves the main counter to 3 instead of reusing 2.
    EXPECT_EQ(contadorSerie(e, E::kSerieWeb), 1);
    EXPECT_EQ(contadorSerie(e, E::kSerie), 3);
    EXPECT_EQ(c.campo(QStringLiteral("NUMERO")).comoEntero(), 3);
    c.cancelar();
}

TEST(DatosRMAClientes, SerieYNumeroRepetidosSeRechazan)
{
    RMA_EXIGIR_BASE_DATOS();
    E e;
    e.nuevaCabecera();
    // A second header in the same series takes number 2.
    const int segunda = e.nuevaCabecera();
    TbvIBDataSet &c = e.cabecera();
    ASSERT_EQ(c.campo(QStringLiteral("NUMERO")).comoEntero(), 2);

    // Leaving the number field with a pair already used brings the remembered pair back.
    c.editar();
    // Series plus number 1 already belongs to the first header.
    c.campo(QStringLiteral("NUMERO")).fijarValor(1);
    // GenerarRMA is the check run on leaving the number field; it warns with an "Aviso" box and
    // restores the stored number.
    e.rma().GenerarRMA();
    EXPECT_EQ(e.mensajes.ultimo().texto, QStringLiteral("La Serie y el Número Introducido ya existe."));
    EXPECT_EQ(e.mensajes.ultimo().titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(c.campo(QStringLiteral("NUMERO")).comoEntero(), 2);

    // A free number gets its code from the series list.
    e.modulos->datosRMAProveedores->abrirSeriesDocumentos(kEmpresa);
    c.campo(QStringLiteral("NUMERO")).fijarValor(7);
    e.rma().GenerarRMA();
    EXPECT_EQ(c.campo(QStringLiteral("RMAASIGNADO")).comoTexto(), QStringLiteral("A-7"));

    // Posting a used pair without leaving the field is refused too, and nothing is stored.
    c.campo(QStringLiteral("NUMERO")).fijarValor(1);
    // The post re-checks the pair and aborts; the number falls back to 2, the stored value, not
    // the 7 accepted earlier in the same edit.
    EXPECT_THROW(c.grabar(), OperacionAbortada);
    EXPECT_EQ(c.campo(QStringLiteral("NUMERO")).comoEntero(), 2);
    c.cancelar();
    // After cancelar the stored row still holds number 2.
    EXPECT_EQ(valorBd(e, QStringLiteral("SELECT NUMERO FROM CABECERARMACLIENTES WHERE IDCABRMA = :I"),
                      {{QStringLiteral("I"), segunda}})
                  .toInt(),
              2);
}

// A series that does not number customer RMAs gives no number: the new header is refused with a
// message naming the series, instead of being saved as number 0.
TEST(DatosRMAClientes, SerieSinNumeracionNoGrabaNumeroCero)
{
    RMA_EXIGIR_BASE_DATOS();
    E e;
    // Clearing the counter leaves the series with no numbering; this happens before the dataset
    // opens so the insert sees it.
    e.ejecutar(QStringLiteral("UPDATE SERIESDOCUMENTOS SET RMACLIENTE = NULL WHERE IDSERIESDOCUMENTOS = %1")
                   .arg(E::kSerie));
    TbvIBDataSet &c = e.cabecera();
    // Opening with id 0 loads no header, giving an empty set to insert into.
    c.ParamByName(QStringLiteral("PARIDCABRMA"), 0);
    c.abrir();
    c.anadir();
    c.campo(QStringLiteral("CLIENTE")).fijarValor(E::kCliente);
    // Without numbering the new row's NUMERO stays 0.
    EXPECT_EQ(c.campo(QStringLiteral("NUMERO")).comoEntero(), 0);
    EXPECT_THROW(c.grabar(), OperacionAbortada);
    EXPECT_EQ(e.mensajes.ultimo().texto,
              QStringLiteral("La serie «A» no numera RMAs de clientes. Elija otra serie."));
    // The refusal keeps the dataset in insert mode so another series can be chosen, and no header
    // row reaches the table.
    EXPECT_EQ(c.estado(), EstadoConjunto::Insercion);
    EXPECT_EQ(valorBd(e, QStringLiteral("SELECT COUNT(*) FROM CABECERARMACLIENTES")).toInt(), 0);
    c.cancelar();
}

TEST(DatosRMAClientes, PermisoDenegadoAbortaSinCambiarNada)
{
    RMA_EXIGIR_BASE_DATOS();
    struct Caso
    {
        // Access column that negarPermiso changes: one governs headers, the other lines.
        const char *columna;
        // Value written to that column for the case.
        const char *valor;
        // True when the operation is attempted on the lines dataset rather than the header.
        bool lineas;
        int operacion; // 0 insert, 1 edit, 2 delete
        // Text that the refusal message must contain.
        QString mensaje;
    };
    const Caso casos[] = {
        {"TIPOACCESO_CAB_RMACLIENTES", "L", false, 0, TextosPermisos::Modificar},
        {"TIPOACCESO_CAB_RMACLIENTES", "L", false, 1, TextosPermisos::Modificar},
        {"TIPOACCESO_CAB_RMACLIENTES", "E", false, 2, TextosPermisos::Borrar},
        {"TIPOACCESO_LIN_RMACLIENTES", "L", true, 0, TextosPermisos::Modificar},
        {"TIPOACCESO_LIN_RMACLIENTES", "L", true, 1, TextosPermisos::Modificar},
        {"TIPOACCESO_LIN_RMACLIENTES", "E", true, 2, TextosPermisos::Borrar},
    };
    // Each case builds a new environment so a denial never carries into the next case.
    for (const Caso &caso : casos) {
        SCOPED_TRACE(std::string(caso.columna) + " " + std::to_string(caso.operacion));
        E e;
        const int id = e.nuevaCabecera();
        e.nuevaLinea();
        // History size is taken before the denial so any record written by the refused operation
        // would show up.
        const auto antes = e.historial(id).size();
        // The permission is denied only after the header and line exist, since creating them needs
        // it.
        e.negarPermiso(QString::fromLatin1(caso.columna), QString::fromLatin1(caso.valor));
        TbvIBDataSet &ds = caso.lineas ? e.lineas() : e.cabecera();
        const int filas = ds.recuento();
        if (caso.operacion == 0) {
            EXPECT_THROW(ds.anadir(), OperacionAbortada);
        } else if (caso.operacion == 1) {
            EXPECT_THROW(ds.editar(), OperacionAbortada);
        } else {
            EXPECT_THROW(ds.borrar(), OperacionAbortada);
        }
        // After each refusal the dataset is back in browse mode with the same row count, and the
        // database still holds one header and one line.
        EXPECT_EQ(ds.estado(), EstadoConjunto::Navegacion);
        EXPECT_EQ(ds.recuento(), filas);
        // contains, not equality, because only part of the message is fixed; the full text is
        // printed on failure.
        EXPECT_TRUE(e.mensajes.ultimo().texto.contains(caso.mensaje)) << e.mensajes.ultimo().texto.toStdString();
        EXPECT_EQ(valorBd(e, QStringLiteral("SELECT COUNT(*) FROM LINEASRMACLIENTES")).toInt(), 1);
        EXPECT_EQ(valorBd(e, QStringLiteral("SELECT COUNT(*) FROM CABECERARMACLIENTES")).toInt(), 1);
        EXPECT_EQ(e.historial(id).size(), antes);
    }
}

TEST(DatosRMAClientes, LineaEnlazadaARMAProveedorNoSeBorra)
{
    RMA_EXIGIR_BASE_DATOS();
    E e;
    e.nuevaCabecera();
    // A supplier-RMA header with id 40 and number 9 is inserted straight into the table.
    e.ejecutar(QStringLiteral(
        "INSERT INTO CABECERARMAPROVEEDORES (IDCABRMA, EMPRESA, SERIE, NUMERO, FECHAALTA, PROVEEDOR) "
        "VALUES (40, 3, 10, 9, CURRENT_TIMESTAMP, 1)"));
    // The customer line carries IDCABRMAPRO and LINEARMAPRO pointing at that supplier RMA.
    e.nuevaLinea({{QStringLiteral("IDCABRMAPRO"), 40}, {QStringLiteral("LINEARMAPRO"), 41}});
    EXPECT_THROW(e.lineas().borrar(), OperacionAbortada);
    // The refusal names the supplier RMA by its series code and number 9 and tells the user to
    // remove the article there first.
    EXPECT_EQ(e.mensajes.ultimo().texto,
              QStringLiteral("La Línea se encuentra enlazada al RMA de Proveedor  \" A - 9 \", debe de "
                             "borrar antes el Artículo del RMA de Proveedor para poder borrar la Línea"));
    EXPECT_EQ(valorBd(e, QStringLiteral("SELECT COUNT(*) FROM LINEASRMACLIENTES")).toInt(), 1);
}

TEST(DatosRMAClientes, EstadoDeLaCabeceraSigueALasLineas)
{
    RMA_EXIGIR_BASE_DATOS();
    E e;
    e.nuevaCabecera();
    // A single line in state S closes the header: ESTADO becomes C and SOLUCIONADO 1.
    e.nuevaLinea({{QStringLiteral("ESTADOARTICULO"), QStringLiteral("S")}});
    EXPECT_EQ(e.cabecera().campo(QStringLiteral("ESTADO")).comoTexto(), QStringLiteral("C"));
    EXPECT_EQ(e.cabecera().campo(QStringLiteral("SOLUCIONADO")).comoEntero(), 1);
    // Lines in state C, R or N keep the header closed, so these count as resolved alongside S.
    for (const char *situacion : {"C", "R", "N"}) {
        e.nuevaLinea({{QStringLiteral("ESTADOARTICULO"), QString::fromLatin1(situacion)}});
        EXPECT_EQ(e.cabecera().campo(QStringLiteral("ESTADO")).comoTexto(), QStringLiteral("C")) << situacion;
    }
    // A new pending line reopens it.
    e.nuevaLinea();
    EXPECT_EQ(e.cabecera().campo(QStringLiteral("ESTADO")).comoTexto(), QStringLiteral("P"));
    EXPECT_EQ(e.cabecera().campo(QStringLiteral("SOLUCIONADO")).comoEntero(), 0);
    // Lines are numbered consecutively from 1, so the fifth line takes 5.
    EXPECT_EQ(e.lineas().campo(QStringLiteral("LINEA")).comoEntero(), 5);
    // Turning the only pending line to R closes the header again, checked in the stored row.
    e.editarLinea(5, {{QStringLiteral("ESTADOARTICULO"), QStringLiteral("R")}});
    EXPECT_EQ(valorBd(e, QStringLiteral("SELECT ESTADO FROM CABECERARMACLIENTES")).toString(),
              QStringLiteral("C"));
}

TEST(DatosRMAClientes, AvisoWebSoloParaLaLineaUnoDeLaSerieWeb)
{
    RMA_EXIGIR_BASE_DATOS();
    const struct
    {
        int serie;
        int linea;
        bool esperado;
    } casos[] = {{E::kSerieWeb, 1, true}, {E::kSerieWeb, 2, false}, {E::kSerie, 1, false}};
    for (const auto &caso : casos) {
        // Series and line combine into one number to label the case.
        SCOPED_TRACE(caso.serie * 10 + caso.linea);
        E e;
        e.nuevaCabecera(caso.serie);
        e.nuevaLinea();
        e.nuevaLinea();
        // Creating lines never sets ACTUALIZARWEBSN.
        EXPECT_EQ(valorBd(e, QStringLiteral("SELECT SUM(ACTUALIZARWEBSN) FROM LINEASRMACLIENTES")).toInt(), 0);
        e.editarLinea(caso.linea, {{QStringLiteral("PENDIENTERECEPCION"), 1}});
        // The flag is read from the lines dataset's current row, the line just edited.
        EXPECT_EQ(e.lineas().campo(QStringLiteral("ACTUALIZARWEBSN")).comoEntero(), caso.esperado ? 1 : 0);
    }
}

TEST(DatosRMAClientes, GrabarConFechaDeEnvioCierraLasLineasSolucionadasYAvisaUnaVez)
{
    RMA_EXIGIR_BASE_DATOS();
    E e;
    // Both solution notices, email and SMS, are switched on.
    e.preferencias.CorreoSolucion = 1;
    e.preferencias.SMSSolucion = 1;
    QVector<AvisoEnvio> correos, sms;
    // The send hooks are replaced by lambdas that record each notice and report success, so
    // nothing leaves the process.
    e.rma().enlaces.enviarAvisoEmail = [&](const AvisoEnvio &a) { correos.append(a); return true; };
    e.rma().enlaces.enviarAvisoSMS = [&](const AvisoEnvio &a) { sms.append(a); return true; };
    e.nuevaCabecera();
    e.nuevaLinea({{QStringLiteral("SOLUCIONADO"), 1}, {QStringLiteral("ESTADOARTICULO"), QStringLiteral("X")}});
    e.nuevaLinea({{QStringLiteral("ESTADOARTICULO"), QStringLiteral("P")}});
    e.nuevaLinea({{QStringLiteral("SOLUCIONADO"), 1}, {QStringLiteral("ESTADOARTICULO"), QStringLiteral("X")}});
    ASSERT_TRUE(e.lineas().localizar(QStringLiteral("LINEA"), 1));

    const QDateTime envio(QDate(2026, 12, 1), QTime(10, 0));
    TbvIBDataSet &c = e.cabecera();
    // The header is posted twice with the same agency and shipment date; notices must go out only
    // once.
    for (int vez = 0; vez < 2; ++vez) {
        c.editar();
        c.campo(QStringLiteral("AGENCIATRANSPORTE")).fijarValor(1);
        c.campo(QStringLiteral("FECHAENVIO")).fijarValor(envio);
        // The user-save mark is set before each post; after posting it reads false again.
        e.rma().marcarGrabadoPorUsuario();
        c.grabar();
    }
    ASSERT_EQ(correos.size(), 1);
    EXPECT_EQ(correos[0].codigoRMA, QStringLiteral("A-1"));
    // The notice carries the RMA code, the agency's name rather than its id, and the article name.
    EXPECT_EQ(correos[0].agencia, QStringLiteral("Mensajería Rápida"));
    EXPECT_EQ(correos[0].articulo, QStringLiteral("Pantalla 24 pulgadas"));
    EXPECT_EQ(sms.size(), 1);
    EXPECT_FALSE(e.rma().grabadoPorUsuario());

    // The lines are read with a Sentencia on the environment's transaction, committed once reading
    // is done.
    Sentencia s(e.bd.transaccion());
    s.preparar(QStringLiteral("SELECT LINEA, ESTADOARTICULO, FECHAENVIO, AVISOENVIOSN FROM LINEASRMACLIENTES ORDER BY LINEA"));
    s.abrir();
    const QStringList esperadas = {QStringLiteral("C"), QStringLiteral("P"), QStringLiteral("C")};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(s.siguiente());
        EXPECT_EQ(s.valor(1).toString(), esperadas[i]) << i;
        EXPECT_EQ(s.valor(2).toDateTime() == envio, esperadas[i] == QStringLiteral("C")) << i;
        // Only the first line carries the notice-sent flag.
        EXPECT_EQ(s.valor(3).toInt(), i == 0 ? 1 : 0) << i;
    }
    s.cerrarCursor();
    e.bd.transaccion().commit();
    // Line 2 is still open: the header stays open.
    EXPECT_EQ(valorBd(e, QStringLiteral("SELECT ESTADO FROM CABECERARMACLIENTES")).toString(), QStringLiteral("P"));
}

TEST(DatosRMAClientes, BorrarLaLineaDosDeTresRenumeraYAnotaElBorrado)
{
    RMA_EXIGIR_BASE_DATOS();
    E e;
    const int id = e.nuevaCabecera();
    for (int i = 0; i < 3; ++i)
        e.nuevaLinea({{QStringLiteral("NOMBREARTICULO"), QStringLiteral("Artículo %1").arg(i + 1)}});
    ASSERT_TRUE(e.lineas().localizar(QStringLiteral("LINEA"), 2));
    e.lineas().borrar();
    Sentencia s(e.bd.transaccion());
    s.preparar(QStringLiteral("SELECT LINEA, NOMBREARTICULO FROM LINEASRMACLIENTES ORDER BY LINEA"));
    s.abrir();
    ASSERT_TRUE(s.siguiente());
    EXPECT_EQ(s.valor(0).toInt(), 1);
    EXPECT_EQ(s.valor(1).toString(), QStringLiteral("Artículo 1"));
    ASSERT_TRUE(s.siguiente());
    EXPECT_EQ(s.valor(0).toInt(), 2);
    EXPECT_EQ(s.valor(1).toString(), QStringLiteral("Artículo 3"));
    EXPECT_FALSE(s.siguiente());
    e.bd.transaccion().commit();
    EXPECT_EQ(e.lineas().recuento(), 2);
    EXPECT_EQ(e.lineas().campo(QStringLiteral("NOMBREARTICULO")).comoTexto(), QStringLiteral("Artículo 3"));

    const auto h = e.historial(id);
    ASSERT_FALSE(h.isEmpty());
    EXPECT_EQ(h.last().tipo, QStringLiteral("E"));
    // The deletion record labels the line with its old number, in a format unlike the "Línea [n] -
    // RMA Nº. A-1" label of other line records.
    EXPECT_EQ(h.last().tabla, QStringLiteral("Línea = 2 - RMA Nº. = A-1"));
    EXPECT_TRUE(h.last().notas.startsWith(QStringLiteral("Eliminada Línea = 2 - RMA Nº. = A-1\r\n")))
        << h.last().notas.toStdString();
}

TEST(DatosRMAClientes, HistorialDeCambios)
{
    RMA_EXIGIR_BASE_DATOS();
    struct Caso
    {
        const char *nombre;
        bool lineas;
        // Field names mapped to the values written in one edit.
        QVariantHash cambios;
        const char *tipo; // "" when no record is expected
        // Expected notes of the single new record, each changed field as "label = value" and CRLF.
        const char16_t *notas;
    };
    // Two header fields give one M record; a technician change lists the id and its joined
    // columns; a reception gives type R; a change of FECHAMODIFICACION alone writes nothing.
    const Caso casos[] = {
        {"dos campos de cabecera", false,
         {{QStringLiteral("REFERENCIA"), QStringLiteral("PED-7")},
          {QStringLiteral("NOTASRMA"), QStringLiteral("Llamar antes")}},
         "M", u"Referencia = PED-7\r\nNotas RMA = Llamar antes\r\n"},
        {"técnico de una línea", true, {{QStringLiteral("TECNICO"), E::kTecnico}}, "M",
         // The technician's joined columns changed with it and are listed in their own place.
         u"Id_Tecnico = 5\r\nCód. Técnico = T5\r\nTécnico = Juan Técnico\r\nCód. Técnico = "
         u"T5\r\nNombre Técnico = Juan Técnico\r\n"},
        {"recepción", true, {{QStringLiteral("PENDIENTERECEPCION"), 1}}, "R", u"Recepcionado = 1\r\n"},
        {"solo la fecha de modificación", true,
         {{QStringLiteral("FECHAMODIFICACION"), QDateTime(QDate(2020, 1, 1), QTime(0, 0))}}, "", u""},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        E e;
        const int id = e.nuevaCabecera();
        e.nuevaLinea();
        const auto antes = e.historial(id).size();
        TbvIBDataSet &ds = caso.lineas ? e.lineas() : e.cabecera();
        ds.editar();
        // QVariantHash has no fixed order, yet the expected notes list the fields in one order, so
        // notes do not follow the order fields were set.
        for (auto it = caso.cambios.cbegin(); it != caso.cambios.cend(); ++it)
            ds.campo(it.key()).fijarValor(it.value());
        ds.grabar();
        auto h = e.historial(id);
        // The header records the line's effect on its state separately; keep the dataset's own.
        h.erase(std::remove_if(h.begin() + antes, h.end(),
                               [&](const auto &r) { return r.tabla.startsWith(QStringLiteral("Cabecera")) == caso.lineas; }),
                h.end());
        // An empty tipo means the edit must leave the history untouched.
        if (caso.tipo[0] == 0) {
            EXPECT_EQ(h.size(), antes);
            continue;
        }
        // Exactly one record must remain for the edited dataset.
        ASSERT_EQ(h.size(), antes + 1);
        EXPECT_EQ(h.last().tipo, QString::fromLatin1(caso.tipo));
        EXPECT_EQ(h.last().notas, QString::fromUtf16(caso.notas)) << h.last().notas.toStdString();
        EXPECT_EQ(h.last().tabla, caso.lineas ? QStringLiteral("Línea [1] - RMA Nº. A-1")
                                              : QStringLiteral("Cabecera RMA Nº. A-1"));
    }
}

TEST(DatosRMAClientes, AltaDeLineaAnotaSusDatos)
{
    RMA_EXIGIR_BASE_DATOS();
    E e;
    const int id = e.nuevaCabecera();
    const QDateTime asignacion(QDate(2026, 12, 16), QTime(11, 30, 5));
    // The line's registration date in the notes comes from this FECHAASIGNACION.
    e.nuevaLinea({{QStringLiteral("FECHAASIGNACION"), asignacion}});
    const auto h = e.historial(id);
    const auto it = std::find_if(h.begin(), h.end(), [](const auto &r) {
        return r.tabla == QStringLiteral("Línea [1] - RMA Nº. A-1");
    });
    ASSERT_NE(it, h.end());
    EXPECT_EQ(it->tipo, QStringLiteral("C"));
    // A new pending line records situation P and lists its entry warehouse.
    EXPECT_EQ(it->situacion, QStringLiteral("P"));
    // The date appears as day/month/four-digit year and time to the second.
    EXPECT_EQ(it->notas, QStringLiteral("Alta Línea [1] - RMA Nº.  = A-1\r\nFecha de Alta = 16/12/2026 11:30:05\r\n"
                                        "Almacén de Entrada = CEN - Central\r\nCliente Ocasional SN = 0\r\n"
                                        "Id Cliente = 100\r\nNombre Cliente = Taller Propio\r\n"));
}

TEST(DatosRMAClientes, UnFalloTrasGrabarDeshaceTodaLaOperacion)
{
    RMA_EXIGIR_BASE_DATOS();
    E e;
    // The history refuses one particular text: the line's change has nowhere to be recorded.
    e.ejecutar(QStringLiteral("CREATE EXCEPTION HISTORIAL_RECHAZADO 'Historial rechazado'"));
    e.ejecutar(QStringLiteral(
        "CREATE TRIGGER HISTORIAL_RMA_PRUEBA FOR HISTORIAL_RMA BEFORE INSERT AS BEGIN "
        "IF (NEW.NOTAS CONTAINING 'RECHAZAR') THEN EXCEPTION HISTORIAL_RECHAZADO; END"));
    const int id = e.nuevaCabecera();
    e.nuevaLinea();
    const auto antes = e.historial(id).size();
    TbvIBDataSet &l = e.lineas();
    l.editar();
    // Writing RECHAZAR into ESTADO places the word in the line's change notes, so the history
    // insert fails.
    l.campo(QStringLiteral("ESTADO")).fijarValor(QStringLiteral("RECHAZAR"));
    // State S would also close the header, so a header update rides on the same post.
    l.campo(QStringLiteral("ESTADOARTICULO")).fijarValor(QStringLiteral("S"));
    // The post fails, and the line change, the header state and the history are all undone: line
    // and header both still read P.
    EXPECT_THROW(l.grabar(), ErrorBaseDatos);
    EXPECT_EQ(valorBd(e, QStringLiteral("SELECT ESTADOARTICULO FROM LINEASRMACLIENTES")).toString(),
              QStringLiteral("P"));
    EXPECT_EQ(valorBd(e, QStringLiteral("SELECT ESTADO FROM CABECERARMACLIENTES")).toString(),
              QStringLiteral("P"));
    EXPECT_EQ(e.historial(id).size(), antes);
    // The datasets show what the database holds, and the next change goes through.
    EXPECT_EQ(l.campo(QStringLiteral("ESTADOARTICULO")).comoTexto(), QStringLiteral("P"));
    e.editarLinea(1, {{QStringLiteral("ESTADOARTICULO"), QStringLiteral("S")}});
    EXPECT_EQ(valorBd(e, QStringLiteral("SELECT ESTADO FROM CABECERARMACLIENTES")).toString(),
              QStringLiteral("C"));
}

TEST(DatosRMAClientes, AlmacenSinPreferenciaSePideHastaElegirUno)
{
    RMA_EXIGIR_BASE_DATOS();
    E e;
    // Zero means no entry warehouse preference is set.
    e.preferencias.AlmacenC = 0;
    // Two answers are queued: first no choice (0), then kAlmacenSat.
    e.mensajes.elegirAlmacen(0);
    e.mensajes.elegirAlmacen(kAlmacenSat);
    EXPECT_EQ(e.rma().RevisarAlmacen(QStringLiteral("C"), QStringLiteral("E")), kAlmacenSat);
    std::vector<DialogoMostrado> d = e.mensajes.dialogos;
    // Three dialogs: the request, a warning after the empty choice, and the request again.
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0].titulo, QStringLiteral(" Indicar Almacén Entrada."));
    EXPECT_EQ(d[1].texto, QStringLiteral("Debe de seleccionar un Almacén."));
    EXPECT_EQ(d[2].tipo, Dialogo::ElegirAlmacen);
    // The choice stands for the rest of the run.
    EXPECT_EQ(e.preferencias.AlmacenC, kAlmacenSat);
    EXPECT_EQ(e.rma().RevisarAlmacen(QStringLiteral("C"), QStringLiteral("S")), kAlmacenSat);
    EXPECT_EQ(e.mensajes.dialogos.size(), 3u);
    e.preferencias.AlmacenP = 0;
    // Type P with no default warehouse asks again, this time under the default-warehouse title.
    e.rma().RevisarAlmacen(QStringLiteral("P"), QStringLiteral("D"));
    EXPECT_EQ(e.mensajes.ultimo().titulo, QStringLiteral(" Indicar Almacén de RMA por Defecto."));
}

TEST(DatosRMAClientes, ListaDeCabecerasDelUsuarioActivo)
{
    RMA_EXIGIR_BASE_DATOS();
    E e;
    e.nuevaCabecera();
    e.nuevaCabecera();
    // The second header's stamp is changed to another user's, so only the first belongs to
    // PRUEBAS.
    e.ejecutar(QStringLiteral("UPDATE CABECERARMACLIENTES SET USUALTA = 'PRUEBAS2 1/1/26' WHERE NUMERO = 2"));
    e.rma().CargarRxCabeceraClientes();
    EXPECT_EQ(e.rma().RxCabeceraClientes.recuento(), 2);
    // With this preference on, only headers stamped by the active user are listed.
    e.preferencias.VerSoloUsuarioActivo_SN = 1;
    e.rma().CargarRxCabeceraClientes();
    ASSERT_EQ(e.rma().RxCabeceraClientes.recuento(), 1);
    // Column 0 of the list is the header id.
    EXPECT_EQ(e.rma().RxCabeceraClientes.campo(0).comoEntero(),
              valorBd(e, QStringLiteral("SELECT IDCABRMA FROM CABECERARMACLIENTES WHERE NUMERO = 1")).toInt());

    // A long list arrives in parts as the browsing reaches its end, every id once.
    e.preferencias.VerSoloUsuarioActivo_SN = 0;
    // Adds 2500 headers with generator ids, giving 2502 in total.
    e.ejecutar(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 2500) DO BEGIN "
        "INSERT INTO CABECERARMACLIENTES (IDCABRMA, EMPRESA, SERIE, NUMERO, FECHAALTA, CLIENTE, "
        "FECHALIMITE, ESTADO, ALMACEN) VALUES (GEN_ID(GENIDCABECERASRMACLIENTES, 1), 3, 10, "
        "100 + :I, CURRENT_TIMESTAMP, 100, CURRENT_TIMESTAMP, 'P', 1); I = I + 1; END END"));
    TbvRxMemoryData &lista = e.rma().RxCabeceraClientes;
    e.rma().CargarRxCabeceraClientes();
    // Right after loading, fewer than 2502 rows are present, so the list loads in parts.
    EXPECT_LT(lista.recuento(), 2502);
    QSet<int> vistos;
    // Walking to eof pulls the remaining parts; 2502 distinct ids equal to the final count show
    // none is repeated or missing.
    for (lista.primero(); !lista.eof(); lista.siguiente())
        vistos.insert(lista.campo(0).comoEntero());
    EXPECT_EQ(vistos.size(), 2502);
    EXPECT_EQ(lista.recuento(), 2502);
    lista.primero();
    lista.ultimo();
    // Jumping to the end lands on zero-based row 2501, the 2502nd.
    EXPECT_EQ(lista.filaActual(), 2501);
}

TEST(DatosRMAClientes, AveriasYLocalizaciones)
{
    RMA_EXIGIR_BASE_DATOS();
    E e;
    TbvIBDataSet &a = e.rma().IBDSETAverias;
    // The module's type and the TIPO parameter are both set to L; the new row takes its type,
    // group, user and registration date from them.
    e.rma().TipoAveriasLocalizaciones = QStringLiteral("L");
    a.ParamByName(QStringLiteral("TIPO"), QStringLiteral("L"));
    a.ParamByName(QStringLiteral("IDGRUPOEMPRESA"), kGrupo);
    a.abrir();
    a.anadir();
    EXPECT_EQ(a.campo(QStringLiteral("TIPO")).comoTexto(), QStringLiteral("L"));
    EXPECT_EQ(a.campo(QStringLiteral("GRUPOEMPRESAS")).comoEntero(), kGrupo);
    EXPECT_EQ(a.campo(QStringLiteral("USUARIOALTA")).comoEntero(), kUsuario);
    EXPECT_FALSE(a.campo(QStringLiteral("FECHAALTA")).esNulo());
    a.campo(QStringLiteral("CODIGO")).fijarValor(QStringLiteral("E1"));
    a.campo(QStringLiteral("NOMBRE")).fijarValor(QStringLiteral("Estantería 1"));
    a.grabar();

    // A code already used in the group: the row is dropped and a new one starts.
    a.anadir();
    a.campo(QStringLiteral("CODIGO")).fijarValor(QStringLiteral("E1"));
    a.campo(QStringLiteral("NOMBRE")).fijarValor(QStringLiteral("Otra"));
    EXPECT_THROW(a.grabar(), OperacionAbortada);
    EXPECT_EQ(e.mensajes.ultimo().texto, QStringLiteral("El Código introducido ya existe vuelva a intentarlo"));
    EXPECT_EQ(a.estado(), EstadoConjunto::Insercion);
    EXPECT_TRUE(a.campo(QStringLiteral("CODIGO")).esNulo());
    a.cancelar();
    EXPECT_EQ(valorBd(e, QStringLiteral("SELECT COUNT(*) FROM AVERIASLOCALIZACIONES")).toInt(), 1);

    // Editing stamps who and when.
    a.editar();
    a.campo(QStringLiteral("NOMBRE")).fijarValor(QStringLiteral("Estantería uno"));
    a.grabar();
    EXPECT_EQ(valorBd(e, QStringLiteral("SELECT USUARIOMODIFICACION FROM AVERIASLOCALIZACIONES")).toInt(), kUsuario);
}

TEST(DatosRMAClientes, CatalogoDeAccesorios)
{
    RMA_EXIGIR_BASE_DATOS();
    E e;
    TDatosRMAClientes &m = e.rma();
    // The accessory dataset opens filtered on article 50.
    m.tAccesorios.ParamByName(QStringLiteral("ParIdArticulo"), 50);
    m.tAccesorios.abrir();
    m.tAccesorios.anadir();
    m.tAccesorios.campo(QStringLiteral("ARTICULO")).fijarValor(50);
    m.tAccesorios.campo(QStringLiteral("CODIGO")).fijarValor(QStringLiteral("CAB"));
    m.tAccesorios.campo(QStringLiteral("NOMBRE")).fijarValor(QStringLiteral("Cable de red"));
    m.tAccesorios.grabar();
    // The next accessory is proposed for the article used last.
    m.tAccesorios.anadir();
    EXPECT_EQ(m.tAccesorios.campo(QStringLiteral("ARTICULO")).comoEntero(), 50);
    m.tAccesorios.cancelar();

    // The article list shows only articles with accessories: one row, the article coded PANT.
    m.CargarRxArticulos();
    ASSERT_EQ(m.RxArticulos.recuento(), 1);
    EXPECT_EQ(m.RxArticulos.campo(QStringLiteral("Codigo")).comoTexto(), QStringLiteral("PANT"));
    // A new article in the list starts its first accessory.
    m.RxArticulos.anadir();
    EXPECT_EQ(m.tAccesorios.estado(), EstadoConjunto::Insercion);
    m.tAccesorios.campo(QStringLiteral("ARTICULO")).fijarValor(51);
    m.tAccesorios.campo(QStringLiteral("CODIGO")).fijarValor(QStringLiteral("PIL"));
    m.tAccesorios.campo(QStringLiteral("NOMBRE")).fijarValor(QStringLiteral("Pilas"));
    m.RxArticulos.grabar();
    EXPECT_EQ(m.RxArticulos.campo(QStringLiteral("IdArticulos")).comoEntero(), 51);
    EXPECT_EQ(valorBd(e, QStringLiteral("SELECT COUNT(*) FROM ACCESORIOS WHERE ARTICULO = 51")).toInt(), 1);
}

// Another clerk saves the same RMA meanwhile (here, the test's own attachment). A change of the
// same field is refused and the clerk sees the other's value, then saves his own knowingly; a
// change of another field goes through and both stand; a line already deleted is reported and
// goes from the screen, with nothing renumbered or noted.
TEST(DatosRMAClientes, OtroUsuarioCambiaElMismoRMA)
{
    RMA_EXIGIR_BASE_DATOS();
    E e;
    const int id = e.nuevaCabecera();
    e.nuevaLinea();
    e.nuevaLinea();
    TbvIBDataSet &c = e.cabecera();
    TbvIBDataSet &l = e.lineas();
    // Runs a post and returns true only for an ErrorBaseDatos of type RegistroCambiado; other
    // error types and a clean post give false, and other exceptions propagate.
    auto conflicto = [](const std::function<void()> &grabar) {
        try {
            grabar();
        } catch (const ErrorBaseDatos &error) {
            return error.tipo() == TipoErrorBaseDatos::RegistroCambiado;
        }
        return false;
    };
    const QVariantHash cabecera{{QStringLiteral("ID"), id}};

    // The header: the same field...
    e.ejecutar(QStringLiteral("UPDATE CABECERARMACLIENTES SET REFERENCIA = 'DE OTRO' WHERE IDCABRMA = :ID"), cabecera);
    c.editar();
    c.campo(QStringLiteral("REFERENCIA")).fijarValor(QStringLiteral("MIA"));
    // The clash leaves the dataset in browse mode showing the other's value.
    EXPECT_TRUE(conflicto([&] { c.grabar(); }));
    EXPECT_EQ(c.estado(), EstadoConjunto::Navegacion);
    EXPECT_EQ(c.campo(QStringLiteral("REFERENCIA")).comoTexto(), QStringLiteral("DE OTRO"));
    // The retry succeeds because the dataset now holds the current row.
    c.editar();
    c.campo(QStringLiteral("REFERENCIA")).fijarValor(QStringLiteral("MIA"));
    c.grabar();
    // ...and another one.
    e.ejecutar(QStringLiteral("UPDATE CABECERARMACLIENTES SET NOTASRMA = 'nota de otro' WHERE IDCABRMA = :ID"), cabecera);
    c.editar();
    c.campo(QStringLiteral("REFERENCIA")).fijarValor(QStringLiteral("MIA 2"));
    // Changing a different field goes through, and the stored row keeps both values, so NOTASRMA
    // is neither compared nor overwritten.
    c.grabar();
    EXPECT_EQ(e.fila(QStringLiteral("SELECT REFERENCIA, NOTASRMA FROM CABECERARMACLIENTES WHERE IDCABRMA = :ID"), cabecera),
              (QVector<QVariant>{QStringLiteral("MIA 2"), QStringLiteral("nota de otro")}));

    // A line (a text column: the fault's detail is a blob, written but never compared).
    l.primero();
    const QVariantHash linea{{QStringLiteral("ID"), l.campo(QStringLiteral("IDLINRMA")).valor()}};
    e.ejecutar(QStringLiteral("UPDATE LINEASRMACLIENTES SET NUMEROENVIO = 'ENV-1' WHERE IDLINRMA = :ID"), linea);
    l.editar();
    l.campo(QStringLiteral("NUMEROENVIO")).fijarValor(QStringLiteral("ENV-2"));
    EXPECT_TRUE(conflicto([&] { l.grabar(); }));
    // The line reloads the other clerk's shipment number; the retry then stores ENV-2.
    EXPECT_EQ(l.campo(QStringLiteral("NUMEROENVIO")).comoTexto(), QStringLiteral("ENV-1"));
    l.editar();
    l.campo(QStringLiteral("NUMEROENVIO")).fijarValor(QStringLiteral("ENV-2"));
    l.grabar();
    EXPECT_EQ(valorBd(e, QStringLiteral("SELECT NUMEROENVIO FROM LINEASRMACLIENTES WHERE IDLINRMA = :ID"), linea).toString(),
              QStringLiteral("ENV-2"));

    // A line someone else deleted.
    l.ultimo();
    const QVariantHash segunda{{QStringLiteral("ID"), l.campo(QStringLiteral("IDLINRMA")).valor()}};
    e.ejecutar(QStringLiteral("DELETE FROM LINEASRMACLIENTES WHERE IDLINRMA = :ID"), segunda);
    const auto notas = e.historial(id).size();
    // Queues a yes for the question the delete asks.
    e.mensajes.responder(true);
    // Deleting the vanished line reports the clash, drops it from the dataset, writes no history,
    // and leaves the one remaining line stored.
    EXPECT_TRUE(conflicto([&] { l.borrar(); }));
    EXPECT_EQ(l.recuento(), 1);
    EXPECT_EQ(e.historial(id).size(), notas);
    EXPECT_EQ(valorBd(e, QStringLiteral("SELECT COUNT(*) FROM LINEASRMACLIENTES WHERE CABRMA = :ID"), cabecera).toInt(), 1);
}

// The note of a line's accessory: another clerk's note saved meanwhile is not overwritten; the
// clerk is told, sees it, and saves his own over it knowingly.
TEST(DatosRMAClientes, NotaDeAccesorioCambiadaPorOtroNoSeSobrescribe)
{
    RMA_EXIGIR_BASE_DATOS();
    E e;
    e.nuevaCabecera();
    e.nuevaLinea();
    const int linea = e.lineas().campo(QStringLiteral("IDLINRMA")).comoEntero();
    // Accessory 900 is created for article 50 and linked to the line with an initial note.
    e.ejecutar(QStringLiteral("INSERT INTO ACCESORIOS (IDACCESORIOS, ARTICULO, CODIGO, NOMBRE) "
                              "VALUES (900, 50, 'CAB', 'Cable')"));
    e.ejecutar(QStringLiteral("INSERT INTO LINRMAACCESORIOS (IDLINRMA, IDACCESORIO, OBSERVACIONES) "
                              "VALUES (:L, 900, 'sin usar')"),
               {{QStringLiteral("L"), linea}});
    TbvIBDataSet &a = e.rma().tLinRMAAccesorios;
    a.ParamByName(QStringLiteral("PARIDLINRMA"), linea);
    a.abrir();
    ASSERT_EQ(a.recuento(), 1);

    // Another clerk's note is written straight into the table after the dataset opened.
    e.ejecutar(QStringLiteral("UPDATE LINRMAACCESORIOS SET OBSERVACIONES = 'roto' WHERE IDACCESORIO = 900"));
    a.editar();
    a.campo(QStringLiteral("OBSERVACIONES")).fijarValor(QStringLiteral("con funda"));
    // The post must fail; reaching the next statement means it overwrote the other note.
    try {
        a.grabar();
        ADD_FAILURE() << "grabó sobre la nota de otro";
    } catch (const ErrorBaseDatos &error) {
        EXPECT_EQ(error.tipo(), TipoErrorBaseDatos::RegistroCambiado);
    }
    // Both the dataset and the table show the other's note after the refusal.
    EXPECT_EQ(a.campo(QStringLiteral("OBSERVACIONES")).comoTexto(), QStringLiteral("roto"));
    EXPECT_EQ(valorBd(e, QStringLiteral("SELECT OBSERVACIONES FROM LINRMAACCESORIOS")).toString(),
              QStringLiteral("roto"));

    // The second attempt starts from the reloaded note and is stored.
    a.editar();
    a.campo(QStringLiteral("OBSERVACIONES")).fijarValor(QStringLiteral("con funda"));
    a.grabar();
    EXPECT_EQ(valorBd(e, QStringLiteral("SELECT OBSERVACIONES FROM LINRMAACCESORIOS")).toString(),
              QStringLiteral("con funda"));
}

TEST(DatosRMAClientes, LineasDelModuloGeneralSiguenLasMismasReglas)
{
    RMA_EXIGIR_BASE_DATOS();
    E e;
    const int id = e.nuevaCabecera(E::kSerieWeb);
    e.nuevaLinea();
    // The general module's own lines dataset, opened on the same header, must apply the same
    // rules.
    TbvIBDataSet &t = e.modulos->datos->tLineasRMAClientes;
    t.ParamByName(QStringLiteral("PARIDCABRMA"), id);
    t.abrir();
    t.editar();
    // Entering edit mode already stamps FECHAMODIFICACION.
    EXPECT_FALSE(t.campo(QStringLiteral("FECHAMODIFICACION")).esNulo());
    t.campo(QStringLiteral("PENDIENTERECEPCION")).fijarValor(1);
    t.grabar();
    EXPECT_EQ(t.campo(QStringLiteral("ACTUALIZARWEBSN")).comoEntero(), 1);
    const auto h = e.historial(id);
    ASSERT_FALSE(h.isEmpty());
    EXPECT_EQ(h.last().tipo, QStringLiteral("R"));
    // The flag's change is also noted, listed by its column name.
    EXPECT_EQ(h.last().notas, QStringLiteral("Recepcionado = 1\r\nACTUALIZARWEBSN = 1\r\n"));

    // A line denial blocks editing here too and leaves browse mode.
    e.negarPermiso(QStringLiteral("TIPOACCESO_LIN_RMACLIENTES"), QStringLiteral("L"));
    EXPECT_THROW(t.editar(), OperacionAbortada);
    EXPECT_EQ(t.estado(), EstadoConjunto::Navegacion);
}

TEST(DatosRMAClientes, SeleccionDeLineasSinResolver)
{
    RMA_EXIGIR_BASE_DATOS();
    E e;
    e.nuevaCabecera();
    e.nuevaLinea();
    TDatos &datos = *e.modulos->datos;
    QList<int> mostradas;
    int filas = 0;
    // The static hook is replaced by a lambda recording each shown type and the row count; it is
    // reset at the end because it outlives the test.
    TDatos::mostrarRMAsSinResolver = [&](TDatos &d, int tipo) {
        mostradas << tipo;
        d.qRMAsSinResolver.leerTodo();
        filas = d.qRMAsSinResolver.recuento();
    };
    // Type 1 with 30 shows the one open line.
    datos.RealizarSeleccion(1, 30);
    // Type 2 shows nothing while no line is received: the hook is not called.
    datos.RealizarSeleccion(2, 30); // nothing received yet
    EXPECT_EQ(mostradas, QList<int>{1});
    EXPECT_EQ(filas, 1);
    // Marking the line received with a date makes type 2 find it.
    e.editarLinea(1, {{QStringLiteral("PENDIENTERECEPCION"), 1},
                      {QStringLiteral("FECHARECEPCION"), QDateTime::currentDateTime()}});
    datos.RealizarSeleccion(2, 30);
    EXPECT_EQ(mostradas, (QList<int>{1, 2}));
    // Already on screen: not shown twice.
    datos.RMAsSinResolverVisibleSN = true;
    datos.RealizarSeleccion(2, 30);
    EXPECT_EQ(mostradas.size(), 2);
    TDatos::mostrarRMAsSinResolver = nullptr;
}
