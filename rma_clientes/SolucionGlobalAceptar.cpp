/*
 * Runs the global solution over the rows marked in the selection grid, solving each marked row in
 * a unit of work of its own. Aceptar counts the marked rows, creates the statement cache
 * m_sentencias that ejecutar and the pricing and document helpers share for the run, and calls
 * solucionarFila row by row under a progress window. It stops at the first failure or when the
 * user cancels, then releases the cache. solucionarFila reads the line and its header again from
 * the database and asks every question before opening the unit. It can split the quantity, then
 * writes the solution, moves stock, builds or extends the run's credit note and internal RMA,
 * records history and commits. Ids carried from row to row live in Resultado, and headers to
 * refresh collect in m_cabeceras. despuesDeLaEjecucion uses both once the loop ends.
 */
#include "rma_clientes/SolucionGlobal.h"

#include "contexto/HistorialCambios.h"
#include "contexto/Preferencias.h"
#include "contexto/TDatos.h"
#include "data/CacheSentencias.h"
#include "data/ErrorConTitulo.h"
#include "data/Importe.h"
#include "data/Mensajes.h"
#include "data/Progreso.h"
#include "data/Sentencia.h"
#include "data/Transaccion.h"
#include "data/UnidadDeTrabajo.h"
#include "resolucion/AlbaranAbono.h"
#include "resolucion/OperacionesSerie.h"
#include "resolucion/OperacionesStock.h"
#include "resolucion/ProcedimientoStockLinea.h"
#include "rma_clientes/SentenciasRMAClientes.h"
#include "rma_clientes/SolucionGlobalInterno.h"
#include "rma_clientes/SolucionLinea.h"
#include "rma_clientes/TDatosRMAClientes.h"

#include <QDateTime>

namespace rma {

using namespace solucion_global;

// The run of "&Aceptar": each selected line solved in a unit of work of its own.

SolucionGlobal::Resultado SolucionGlobal::Aceptar(const QString &detalleAveria,
                                                  const ImporteAbono &importeAbono)
{
    Resultado r;
    // With no solution chosen or no rows, the empty Resultado comes back and nothing is prepared.
    if (item == Ninguno || filas.vacio()) return r;
    // A row still being edited is posted first, so the selection marks read below are the posted
    // ones.
    if (filas.enEdicion()) filas.grabar();
    // Counts the marked rows to size the progress window; only a value of exactly 1 counts as
    // marked.
    int elegidas = 0;
    for (filas.primero(); !filas.eof(); filas.siguiente())
        if (filas.campo(kSeleccionado).comoEntero() == 1) ++elegidas;
    // No marked row: no cache, no progress window and no after-run refresh.
    if (elegidas == 0) return r;
    // The statements of every line, prepared once for the run.
    m_sentencias = std::make_unique<CacheSentencias>(m_datos.transaccion());
    {
        // The progress object lives only in this block, so its window is gone before the cache is
        // released and the summary is shown.
        const auto progreso = abrirProgreso(TipoProgreso::Porcentaje,
                                            QStringLiteral("Solucionando Artículos"), elegidas);
        for (filas.primero(); !filas.eof(); filas.siguiente()) {
            if (filas.campo(kSeleccionado).comoEntero() != 1) continue;
            // solucionarFila catches its own errors into r.fallo, so the loop has to check that
            // field after every row.
            solucionarFila(detalleAveria, r, importeAbono);
            // The first failure ends the run. Rows solved before it stay committed, because each
            // one committed its own unit.
            if (!r.fallo.isEmpty()) break;
            progreso->avanzar();
            // A cancel takes effect after the current row has finished, never in the middle of
            // one.
            if (!progreso->continuar()) {
                r.detenida = true;
                break;
            }
        }
    }
    // With the cache gone, later ejecutar calls outside a run use one-off statements on the same
    // transaction.
    m_sentencias.reset();
    // The summary appears only when the run did not go through every marked row. A complete run
    // shows nothing here.
    if (r.detenida || !r.fallo.isEmpty())
        MostrarAviso(TextosSolucionGlobal::Aviso,
                     TextosSolucionGlobal::resumen(r.solucionadas, r.fallo, r.detenida));
    // Runs after a failure or a cancel too, so the headers of rows committed before it are still
    // refreshed.
    despuesDeLaEjecucion(r);
    return r;
}

// Records the stored values of the solved columns as one "M" change in the history. It runs inside
// the line's unit, after every write to the line.
void SolucionGlobal::anotarHistorial(int idLinea, int linea, int idCabecera,
                                     const QString &rmaAsignado, int articulo,
                                     const QString &nombre)
{
    // What the solution wrote on the line, as a line edit records it in the change history.
    TDatos *datos = TDatos::instancia();
    // Without a TDatos instance, no history is written and the solution is otherwise unaffected.
    if (!datos) return;
    static const QStringList columnas = {
        QStringLiteral("SOLUCIONADO"),       QStringLiteral("TIPOSOLUCION"),
        QStringLiteral("ESTADOARTICULO"),    QStringLiteral("FECHADEVOLUCION"),
        QStringLiteral("ARTICULONUEVO"),     QStringLiteral("CANTIDADNUEVO1"),
        QStringLiteral("CANTIDADENTRADA1"),  QStringLiteral("ALMACENDEVOLUCION"),
        QStringLiteral("NUMSERIENUEVO"),     QStringLiteral("IMPORTEABONO"),
        QStringLiteral("DETALLEREPARACION")};
    // v holds the columns in the order of columnas, so index 2 is ESTADOARTICULO, which becomes
    // the history situation.
    const QVector<QVariant> v =
        ejecutar(QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")) +
                     QStringLiteral(" FROM LINEASRMACLIENTES WHERE (IDLINRMA = :ID)"),
                 {{QStringLiteral("ID"), idLinea}});
    // Each column is shown by its label from the line labels; a column with no label is shown by
    // its own name.
    static const QHash<QString, QString> etiquetas = SentenciasRMAClientes::etiquetasLineas();
    HistorialCambios::Registro h;
    h.idCabecera = idCabecera;
    h.idLinea = idLinea;
    h.tipo = QStringLiteral("M");
    h.situacion = v.value(2).toString();
    h.tabla = QStringLiteral("Línea [%1] - RMA Nº. %2").arg(linea).arg(rmaAsignado);
    h.idArticulo = articulo;
    h.nombreArticulo = nombre;
    // Only columns that are not null become notes, so untouched optional columns leave no entry.
    for (int i = 0; i < columnas.size(); ++i)
        if (!v.value(i).isNull())
            h.notas << etiquetas.value(columnas[i], columnas[i]) + QStringLiteral(" = ") +
                           HistorialCambios::textoValor(v.value(i));
    datos->historial.escribir(h);
}

void SolucionGlobal::despuesDeLaEjecucion(const Resultado &r)
{
    // The RMAs whose lines were solved: open or closed as their lines now are.
    for (const int id : std::as_const(m_cabeceras))
        m_datos.actualizarCabeceraDesdeLineas(id, false);
    // Emptied so the next run refreshes only its own headers.
    m_cabeceras.clear();
    TbvIBDataSet &c = m_datos.IBDSETCabeceraRMAClientes;
    // The id of the header open on screen, taken before anything is reloaded. It is 0 when the
    // dataset is inactive or empty, and then nothing is reopened.
    const int abierta = c.activo() && !c.vacio() ? c.campo("IDCABRMA").comoEntero() : 0;
    // Every line's unit has committed: the internal RMA is there to be shown and browsed.
    if (!m_empresa && r.rmaInterno.idCabecera > 0) {
        // The link callback is optional, so it is tested before it is called.
        if (m_datos.enlaces.mostrarDocumentoGenerado)
            m_datos.enlaces.mostrarDocumentoGenerado(
                {r.rmaInterno.idCabecera, r.rmaInterno.numero, false});
        TbvRxMemoryData &lista = m_datos.RxCabeceraClientes;
        // The new RMA's id is added to the memory list only when the list is active and does not
        // hold it already, so repeated runs add no duplicates.
        if (lista.activo() &&
            !lista.localizar(QStringLiteral("IDCABRMA"), r.rmaInterno.idCabecera)) {
            lista.anadir();
            lista.campo(QStringLiteral("IDCABRMA")).fijarValor(r.rmaInterno.idCabecera);
            lista.grabar();
        }
    }
    // The RMA on the screen behind shows its lines as the run left them.
    if (abierta > 0 && !r.solucionadas.isEmpty()) m_datos.abrirRMA(abierta);
}

// Uses the run's cache while Aceptar is running and a one-off statement on the same transaction
// otherwise. Callers treat an empty vector as "no row".
QVector<QVariant> SolucionGlobal::ejecutar(const QString &sql, const QVariantHash &parametros)
{
    if (m_sentencias) return m_sentencias->ejecutarUna(sql, parametros);
    return Sentencia::ejecutarUna(m_datos.transaccion(), sql, parametros);
}

// Builds the statement once per object and keeps it in m_sqlDivision; every later call returns the
// kept text.
const QString &SolucionGlobal::sqlDivision()
{
    // A copy of the line with every stored column but its id; the rest of the quantity and the
    // RMA's next line number; ids of 0 become NULL.
    if (!m_sqlDivision.isEmpty()) return m_sqlDivision;
    // The column list comes from the Firebird system tables. IDLINRMA and computed columns are
    // left out, and ordering by field position keeps destino and origen aligned.
    Sentencia s(m_datos.transaccion());
    s.preparar(QStringLiteral(
        "SELECT TRIM(R.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS R\n"
        "  INNER JOIN RDB$FIELDS F ON (F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE)\n"
        "WHERE (R.RDB$RELATION_NAME = 'LINEASRMACLIENTES') AND\n"
        "  (R.RDB$FIELD_NAME <> 'IDLINRMA') AND (F.RDB$COMPUTED_BLR IS NULL)\n"
        "ORDER BY R.RDB$FIELD_POSITION"));
    s.abrir();
    QStringList destino, origen;
    while (s.siguiente()) {
        const QString n = s.valor(0).toString();
        destino << n;
        // Both quantities take :RESTO, LINEA takes the header's highest line number plus one, and
        // the four id columns go through NULLIF. For example, splitting a line of 5 after solving
        // 2 gives a copy with 3 in each quantity.
        if (n == QLatin1String("CANTIDADENTRADA1") || n == QLatin1String("CANTIDADSALIDA1"))
            origen << QStringLiteral(":RESTO");
        else if (n == QLatin1String("LINEA"))
            origen << QStringLiteral("(SELECT MAX(X.LINEA) + 1 FROM LINEASRMACLIENTES X "
                                     "WHERE (X.CABRMA = L.CABRMA))");
        else if (n == QLatin1String("ARTICULONUEVO") || n == QLatin1String("ALMACENDEVOLUCION") ||
                 n == QLatin1String("MOVSALIDA") || n == QLatin1String("MOVENTRADA"))
            origen << QStringLiteral("NULLIF(L.%1, 0)").arg(n);
        else
            origen << QStringLiteral("L.") + n;
    }
    // The copy's id comes from the GENIDLINEASRMACLIENTES generator. Its parameters are RESTO and
    // ID.
    m_sqlDivision = QStringLiteral("INSERT INTO LINEASRMACLIENTES (IDLINRMA, ") +
                    destino.join(QStringLiteral(", ")) +
                    QStringLiteral(")\nSELECT GEN_ID(GENIDLINEASRMACLIENTES, 1), ") +
                    origen.join(QStringLiteral(", ")) +
                    QStringLiteral(" FROM LINEASRMACLIENTES L WHERE (L.IDLINRMA = :ID)");
    return m_sqlDivision;
}

void SolucionGlobal::solucionarFila(const QString &detalle, Resultado &r,
                                    const ImporteAbono &importeAbono)
{
    // Solves one marked row. Row-grid values give the quantities and labels; everything else is
    // read again from the database inside the transaction.
    Transaccion &t = m_datos.transaccion();
    const Preferencias &p = m_datos.preferencias();
    const int idLinea = filas.campo(kIdLinea).comoEntero();
    const QString codigoRMA = filas.campo(kRMA).comoTexto();
    const QString nombre = filas.campo(kNombre).comoTexto();
    const QString etiqueta = QStringLiteral("RMA ") + codigoRMA + QStringLiteral(" Línea ") +
                             QString::number(filas.campo(kLinea).comoEntero());
    const double cantidad = filas.campo(kCantidad).comoDouble();
    const double total = filas.campo(kCantidadTotal).comoDouble();
    // A row with a damaged serial number is one unit and is never split.
    const bool conSerie = filas.campo(kIdSerieAveriado).comoEntero() > 0;
    try {
        // f indices: 0 header, 1–3 entry article, warehouse and serial, 4 received flag, 5–6 link
        // columns, 7 line number, 8 exit warehouse, 9–14 header data, 15–17 fault fields, 18
        // solved flag.
        const QVector<QVariant> f = ejecutar(QStringLiteral(
                "SELECT L.CABRMA, L.ARTICULOENTRADA, L.ALMACENENTRADA, L.NUMSERIEENTRADA,\n"
                "  COALESCE(L.RECEPCIONADOENALMACEN, 0), COALESCE(L.IDCABRMAPRO, 0),\n"
                "  COALESCE(L.LINEARMAPRO, 0), L.LINEA, COALESCE(L.ALMACENSALIDA, 0),\n"
                "  C.CLIENTE, C.SERIE, C.EMPRESA, C.RMAASIGNADO, C.NIF, C.REFERENCIA,\n"
                "  L.DETALLEAVERIA, L.AVERIA, L.LOCALIZACION, COALESCE(L.SOLUCIONADO, 0)\n"
                "FROM LINEASRMACLIENTES L\n"
                "  INNER JOIN CABECERARMACLIENTES C ON (C.IDCABRMA = L.CABRMA)\n"
                "WHERE (L.IDLINRMA = :ID)"),
            {{QStringLiteral("ID"), idLinea}});
        // A line that is gone, or solved meanwhile, is skipped.
        if (f.isEmpty() || f.value(18).toInt() != 0) return;
        const int idCabecera = f.value(0).toInt();
        const int articuloEntrada = f.value(1).toInt();
        const int almacenEntrada = f.value(2).toInt();
        const int serieEntrada = f.value(3).toInt();
        // Only a stored 1 counts as received in the warehouse.
        const bool recepcionado = f.value(4).toInt() == 1;
        // A line with either link column set skips the credit's stock steps and the internal RMA
        // further down.
        const bool enlazada = f.value(5).toInt() != 0 || f.value(6).toInt() != 0;
        const int cliente = f.value(9).toInt();
        const int empresa = f.value(11).toInt();
        const QString rmaAsignado = f.value(12).toString();
        // Never true while EmpresaCliente is 0, so a customer id of 0 cannot match it.
        const bool propio = p.EmpresaCliente != 0 && cliente == p.EmpresaCliente;
        // True only for line number 1 of a header whose series is the configured web series.
        const bool web =
            p.IdSerieWeb > 0 && f.value(10).toInt() == p.IdSerieWeb && f.value(7).toInt() == 1;
        const int almacenDevolucion = filas.campo(kIdAlmDev).comoEntero();
        // The new serial is taken only when the row's kSerieSN flag is above 0.
        const int serieNueva =
            filas.campo(kSerieSN).comoEntero() > 0 ? filas.campo(kIdSerieNuevo).comoEntero() : 0;

        // The credit's amount and the question come before the work: nothing waits on the
        // user inside a line's unit.
        Importe importe;
        bool albaran = false;
        SolucionLinea::DatosAbono abono;
        if (item == Abono) {
            const SolucionLinea::PrecioAbono precio = SolucionLinea::buscarPrecioAbono(
                t,
                {idONulo(serieEntrada), articuloEntrada, cliente, f.value(13), cantidad,
                 f.value(14).toString(), rmaAsignado},
                m_sentencias.get());
            // The missing sale is reported, but the credit goes on with whatever price was found.
            if (!precio.abono.ventaEncontrada) MostrarAvisoSimple(TextosSolucionGlobal::SinVenta);
            abono = precio.abono;
            importe = Importe::desdeNumerico(precio.importe);
            // Not a number: no amount.
            if (importe.esCero() && importeAbono)
                if (const auto texto = importeAbono(nombre))
                    importe = Importe::desdeTexto(*texto).value_or(Importe());
            // Rounding happens before the question, so the user is asked about the amount that
            // will be stored.
            importe = importe.redondeado(2);
            // A zero amount never asks and never produces a note.
            albaran =
                !importe.esCero() &&
                PedirConfirmacion(TextosSolucionGlobal::Aviso,
                                  TextosSolucionGlobal::preguntaAlbaran(nombre, importe.aDouble()));
        } else if ((item == Reposicion || item == Cambio) && almacenDevolucion > 0) {
            // Sums the stock over every matching row of the new article in the return warehouse.
            const double stock = ejecutar(QStringLiteral("SELECT COALESCE(SUM(STOCKACTUAL1), 0) FROM "
                                                    "ARTICULOSALMACEN WHERE "
                                                    "(ARTICULOCARACTERISTICA = :A) AND "
                                                    "(ALMACEN = :W)"),
                                     {{QStringLiteral("A"), filas.campo(kIdArtNuevo).comoEntero()},
                                      {QStringLiteral("W"), almacenDevolucion}})
                                     .value(0)
                                     .toDouble();
            // Information only: the exchange is given all the same.
            if (stock < 1)
                MostrarAvisoSimple(TextosSolucion::StockDisponible + numero(stock) +
                                   QStringLiteral("    "));
        }

        // The run's note: its windows and checks (destination, customer) before the unit too.
        AlbaranAbono documentos(t, m_contexto);
        // The document helper reuses the run's cache for its own statements.
        documentos.usarSentencias(m_sentencias.get());
        // The destination is prepared only for the run's first note, and outside the unit, so any
        // window it opens does not wait inside a unit.
        if (albaran && r.idAlbaran == 0)
            documentos.Preparar(SolucionLinea::destinoAbono(f.value(13).toString(), p));

        // Every write up to confirmar belongs to this line. An exception jumps to the catch before
        // confirmar is reached.
        UnidadDeTrabajo unidad(t);
        // The split: the rest stays as a new unsolved line with the next number.
        if (cantidad != total && !conSerie) {
            ejecutar(sqlDivision(),
                     {{QStringLiteral("RESTO"), total - cantidad}, {QStringLiteral("ID"), idLinea}});
            ejecutar(QStringLiteral("UPDATE LINEASRMACLIENTES SET CANTIDADENTRADA1 "
                               "= :C, CANTIDADSALIDA1 = :C WHERE (IDLINRMA = "
                               ":ID)"),
                {{QStringLiteral("C"), cantidad}, {QStringLiteral("ID"), idLinea}});
        }

        // item indexes this array directly, so its order has to follow the values of item.
        static const QString tipos[] = {QStringLiteral("O"), QStringLiteral("X"),
                                        QStringLiteral("R"), QStringLiteral("A"),
                                        QStringLiteral("S"), QStringLiteral("N")};
        // For these three solutions the new quantity is written as a truncated integer; for the
        // others it is written as the double.
        const bool cambio = item == Reposicion || item == Cambio || item == Reparado;
        // Sets the exit warehouse only for a replacement or exchange that is not received, not for
        // the company's own customer, and whose exit warehouse is still 0.
        const bool almacenSalidaNuevo = (item == Reposicion || item == Cambio) && !recepcionado &&
                                        !propio && f.value(8).toInt() == 0;
        // Parameters left as a null QVariant keep the column's current value through COALESCE.
        ejecutar(QStringLiteral(
                "UPDATE LINEASRMACLIENTES SET FECHADEVOLUCION = :FECHA, ARTICULONUEVO = :NUEVO,\n"
                "  ALMACENDEVOLUCION = :DEVOLUCION, CANTIDADNUEVO1 = :CANTIDAD,\n"
                "  ESTADOARTICULO = :ESTADO, DETALLEREPARACION = :DETALLE, TIPOSOLUCION = :TIPO,\n"
                "  SELECCIONARARTICULO = 1, SOLUCIONADO = 1,\n"
                "  ALMACENSALIDA = COALESCE(:SALIDA, ALMACENSALIDA),\n"
                "  NUMSERIENUEVO = COALESCE(:SERIE, NUMSERIENUEVO),\n"
                "  IMPORTEABONO = COALESCE(:IMPORTE, IMPORTEABONO),\n"
                "  ACTUALIZARWEBSN = COALESCE(:WEB, ACTUALIZARWEBSN)\n"
                "WHERE (IDLINRMA = :ID)"),
            {{QStringLiteral("FECHA"), QDateTime::currentDateTime()},
             {QStringLiteral("NUEVO"), idONulo(filas.campo(kIdArtNuevo).comoEntero())},
             {QStringLiteral("DEVOLUCION"), idONulo(almacenDevolucion)},
             {QStringLiteral("CANTIDAD"),
              cambio ? QVariant(static_cast<int>(cantidad)) : QVariant(cantidad)},
             {QStringLiteral("ESTADO"), cambio ? QStringLiteral("X") : QStringLiteral("S")},
             {QStringLiteral("DETALLE"), detalle},
             {QStringLiteral("TIPO"), tipos[item]},
             {QStringLiteral("SALIDA"),
              almacenSalidaNuevo ? idONulo(almacenDevolucion) : QVariant()},
             {QStringLiteral("SERIE"), serieNueva > 0 ? QVariant(serieNueva) : QVariant()},
             {QStringLiteral("IMPORTE"), item == Abono ? QVariant(importe.aDouble()) : QVariant()},
             {QStringLiteral("WEB"), web ? QVariant(1) : QVariant()},
             {QStringLiteral("ID"), idLinea}});

        // The serial being sent out is marked as not available.
        if ((item == Reposicion || item == Cambio) && serieNueva > 0)
            MarcarSerieNoDisponible(t, serieNueva);
        if ((item == Reparado || item == SinArreglo || item == SinAveria) && recepcionado)
            ejecutarStockLinea(
                t, {almacenDevolucion, almacenDevolucion, idLinea, empresa, rmaAsignado,
                    *indicadoresStockLinea(CasoStockLinea::ReparadoSinArregloSinAveria, true)},
                m_sentencias.get());

        // Local copies of the run's ids. r takes them only after confirmar, so a failed line
        // leaves the ids of earlier lines untouched.
        int idAlbaran = r.idAlbaran;
        RMAInterno rmaInterno = r.rmaInterno;
        if (item == Abono && !enlazada) {
            // Credit stock and internal RMA.
            if (!recepcionado)
                ejecutarStockLinea(t, {almacenEntrada, almacenDevolucion, idLinea, empresa,
                                       rmaAsignado,
                                       *indicadoresStockLinea(CasoStockLinea::Abono, false)},
                                   m_sentencias.get());
            // Truncated quantity: 2.7 becomes 2. If it comes out as 0, SalidaReparacionAbonado
            // gets 1.
            const int cantidadReparacion = static_cast<int>(cantidad);
            if (!recepcionado && propio) {
                AjustarStockReparacion(t, articuloEntrada, almacenEntrada, -cantidadReparacion);
                SalidaReparacionAbonado(t, articuloEntrada, almacenEntrada,
                                        cantidadReparacion == 0 ? 1 : cantidadReparacion, idLinea,
                                        empresa);
            }
            // The internal RMA is made only when NoSolicitarRMACliente is 0.
            if (p.NoSolicitarRMACliente == 0) {
                DatosRMAInterno d;
                d.clienteEmpresa = p.EmpresaCliente;
                d.serie = p.SerieC;
                d.diasValidez = p.DiasValidezC;
                d.almacenEntrada = almacenEntrada;
                d.almacenSalida = idAlmacenSalida;
                d.articulo = articuloEntrada;
                d.cantidad = importeDe(cantidad);
                d.numeroSerie = serieEntrada;
                d.detalleAveria = f.value(15).toString();
                d.averia = f.value(16).toInt();
                d.localizacion = f.value(17).toInt();
                // The run's first credited line makes the internal RMA, the others add to it.
                if (rmaInterno.idCabecera == 0)
                    rmaInterno = documentos.CrearRMAInterno(d);
                else
                    documentos.AnadirLineaRMAInterno(rmaInterno, d);
            }
        }
        if (albaran) {
            DatosAbono d = SolucionLinea::destinoAbono(f.value(13).toString(), p);
            d.referencia = abono.referenciaAlbaran;
            d.articuloEntrada = articuloEntrada;
            d.nombreArticulo = nombre;
            d.cantidad = importeDe(cantidad);
            d.almacenEntrada = almacenEntrada;
            d.numeroSerie = serieEntrada;
            d.textoNumeroSerie = filas.campo(kSerieAveriado).comoTexto();
            SolucionLinea::aplicarAbono(
                d, SolucionLinea::completarAbono(abono, importe.numerico(), cantidad));
            // Only the run's first note may ask for a destination company.
            d.solicitarEmpresaDestino = d.solicitarEmpresaDestino && idAlbaran == 0;
            // The first credited line makes the note; each further one adds its line.
            if (idAlbaran == 0)
                idAlbaran = documentos.Generar(d);
            else
                documentos.AnadirLinea(idAlbaran, d);
            // Reads the note's series code, number and date, which are appended to this line's
            // repair detail.
            const QVector<QVariant> a = ejecutar(QStringLiteral("SELECT S.CODIGO, A.NUMERO, A.FECHAALBARAN FROM ALBARANESVENTA A "
                               "INNER JOIN SERIESDOCUMENTOS S ON (A.SERIEDOCUMENTO = "
                               "S.IDSERIESDOCUMENTOS) WHERE (A.IDALBARANESVENTA = "
                               ":ParIdAlbaranVenta)"),
                {{QStringLiteral("ParIdAlbaranVenta"), idAlbaran}});
            ejecutar(QStringLiteral("UPDATE LINEASRMACLIENTES SET DETALLEREPARACION = :DETALLE WHERE "
                               "(IDLINRMA = :ID)"),
                {{QStringLiteral("DETALLE"),
                  detalle + kFin + kFin + QStringLiteral("Generado Albarán Nº.: ") +
                      a.value(0).toString() + QStringLiteral("/") + a.value(1).toString() +
                      QStringLiteral("  con Fecha: ") +
                      a.value(2).toDateTime().toString(QStringLiteral("dd/MM/yyyy"))},
                 {QStringLiteral("ID"), idLinea}});
        }
        // Written last, so the history reads every value this line now holds.
        anotarHistorial(idLinea, f.value(7).toInt(), idCabecera, rmaAsignado, articuloEntrada,
                        nombre);
        // Only after the commit does the header join the refresh set and r take this line's ids
        // and label.
        unidad.confirmar();
        m_cabeceras.insert(idCabecera);
        r.idAlbaran = idAlbaran;
        r.rmaInterno = rmaInterno;
        r.solucionadas.append(etiqueta);
    } catch (const ErrorConTitulo &e) {
        // The step that failed and why (an internal RMA's procedure, a refused customer).
        r.fallo = etiqueta + QStringLiteral(": ") +
                  (e.forma() == ErrorConTitulo::Forma::Error
                       ? e.titulo() + QStringLiteral(" - ") + e.texto()
                       : e.texto());
    } catch (const std::exception &e) {
        // Any other standard exception is reported with textoDeError. The line stays unsolved and
        // the run stops.
        r.fallo = etiqueta + QStringLiteral(": ") + textoDeError(e);
    }
}

} // namespace rma
