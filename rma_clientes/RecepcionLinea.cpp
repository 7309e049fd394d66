/*
 * Receives a returned article on a customer RMA line. Abrir puts the line in edit with the
 * header's warehouse, the returned quantity and today's reception date. The Elegir and Confirmar
 * methods then fill in serial, technician, location, warehouse and guarantee type while the line
 * stays in edit, and Cerrar asks for confirmation and either calls Grabar or undoes the reception.
 * Grabar links the serial, posts the line and writes the stock entry in one unit of work, queues
 * notices that run only after commit, and may then offer a supplier RMA. The estado member carries
 * the line id, previous serial, warehouse, buying customer and technician contacts between these
 * calls.
 */
#include "rma_clientes/RecepcionLinea.h"

#include "contexto/CierreInventario.h"
#include "contexto/ContextoTrabajo.h"
#include "contexto/PermisosUsuario.h"
#include "contexto/Preferencias.h"
#include "data/Mensajes.h"
#include "data/Sentencia.h"
#include "data/Transaccion.h"
#include "data/UnidadDeTrabajo.h"
#include "resolucion/CreacionNumeroSerie.h"
#include "resolucion/OperacionesSerie.h"
#include "resolucion/ProcedimientoStockLinea.h"
#include "rma_clientes/AsignacionLinea.h"
#include "rma_clientes/EdicionLinea.h"
#include "rma_clientes/TDatosRMAClientes.h"

#include <QPointer>

#include <utility>

namespace rma {

using namespace edicion_linea;

namespace {

const QString kPermisoTecnico = QStringLiteral("TIPOACCESO_LIN_RMACLIENTES_TE");
const QString kPermisoFechaRecepcion = QStringLiteral("TIPOACCESO_MODIFICAR_FECHARECEP");
const QString kTipoTecnico = QStringLiteral("TECNICO");

} // namespace

RecepcionLinea::RecepcionLinea(TDatosRMAClientes &datos, ContextoTrabajo &contexto)
    : m_datos(datos), m_contexto(contexto)
{
}

// True only when a company customer is configured, the header's customer is not occasional, and
// the ids match: cliente 12, ocasional 0 and empresaCliente 12 give true, while empresaCliente 0
// gives false. Grabar then writes no stock entry.
bool RecepcionLinea::esClientePropio(int cliente, int ocasional, int empresaCliente)
{
    return empresaCliente > 0 && ocasional != 1 && cliente == empresaCliente;
}

void RecepcionLinea::ponerLineaEnEdicion()
{
    TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    // Every setter calls this first, so a row already in edit or insert is not asked to edit
    // again.
    if (!l.enEdicion()) l.editar();
}

std::optional<RecepcionLinea::SerieLeida> RecepcionLinea::leerSerie(const QString &texto,
                                                                    int idArticulo)
{
    // An empty serial never reaches the database; the query needs both the serial text and the
    // article to match, so the same serial under another article is not found.
    if (texto.isEmpty()) return std::nullopt;
    const QVector<QVariant> f = Sentencia::ejecutarUna(
        m_datos.transaccion(),
        QStringLiteral("SELECT IDNUMEROSSERIE, IDPROVEEDOR FROM NUMEROSSERIE\n"
                       "WHERE ((NUMEROSERIE = :NumeroSerie) AND (ARTICULO = :IDARTICULO))"),
        {{QStringLiteral("NumeroSerie"), texto}, {QStringLiteral("IDARTICULO"), idArticulo}});
    if (f.isEmpty()) return std::nullopt;
    // Only the first row is used; a NULL supplier reads as 0, which generarRMAProveedor treats as
    // no supplier.
    return SerieLeida{f.value(0).toInt(), f.value(1).toInt()};
}

// ---------------------------------------------------------------------------------- opening

RecepcionLinea::DatosApertura RecepcionLinea::Abrir()
{
    TbvIBDataSet &c = m_datos.IBDSETCabeceraRMAClientes;
    TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    const Preferencias &p = m_datos.preferencias();
    DatosApertura r;
    // Clears what an earlier line left in the state that later calls read.
    estado = Estado{};

    // Showing.
    r.serieMayusculas = p.ActivarControlNumerosDeSerie == 1;
    // Serials are entered in upper case when the manufacturer-format control is on; without a
    // permissions instance both edit flags keep their DatosApertura defaults.
    if (PermisosUsuario *permisos = PermisosUsuario::instancia()) {
        r.tecnicoEditable = permisos->permitido(kTipoTecnico, kPermisoTecnico, false);
        r.fechaRecepcionEditable = permisos->valor(kPermisoFechaRecepcion) == QStringLiteral("1");
    }

    // 1 and 2. Without the header's warehouse nothing is touched.
    r.nombreArticulo = l.campo("NOMBREARTICULO").comoTexto();
    // Returns with abierta false before the line is put in edit, so the dialog can refuse to open
    // and the row stays untouched.
    if (c.campo("ALMACEN").comoEntero() <= 0) {
        MostrarAviso(TextosRecepcion::Aviso, TextosRecepcion::SinAlmacenCabecera);
        return r;
    }
    // Kept so that Cerrar can find the row again by id after a cancel.
    estado.idLinea = l.campo("IDLINRMA").comoEntero();
    // Kept so that Grabar can release this serial when another one is received; when the line
    // already has a serial, the quantity is locked below, because a serial stands for one unit.
    estado.seriePrevia = l.campo("NUMENUMEROSERIE").comoTexto();
    ponerLineaEnEdicion();

    // 3. The header's warehouse.
    ElegirAlmacen(c.campo("ALMACEN").comoEntero());
    // ElegirAlmacen has just stored estado.idAlmacen; a warehouse that is not found leaves its
    // code and name empty.
    const QVector<QVariant> almacen = Sentencia::ejecutarUna(
        m_datos.transaccion(),
        QStringLiteral("SELECT CODIGO, NOMBRE FROM ALMACENES WHERE (IDALMACENES = :ID)"),
        {{QStringLiteral("ID"), estado.idAlmacen}});
    r.codigoAlmacen = almacen.value(0).toString();
    r.nombreAlmacen = almacen.value(1).toString();

    // 4. The quantity returned and, when the line has none, today's reception.
    l.campo("CANTIDADENTRADA1").fijarValor(l.campo("CANTIDADSALIDA1").valor());
    // An existing reception date is kept; only a NULL one is set to now.
    if (l.campo("FECHARECEPCION").esNulo())
        l.campo("FECHARECEPCION").fijarValor(QDateTime::currentDateTime());

    // 5.
    r.cantidadHabilitada = estado.seriePrevia.trimmed().isEmpty();
    r.abierta = true;
    return r;
}

// ---------------------------------------------------------------------------------- serial

void RecepcionLinea::ElegirNumeroSerie(const FilaSerie &fila)
{
    TbvIBDataSet &c = m_datos.IBDSETCabeceraRMAClientes;
    TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    ponerLineaEnEdicion();
    // Ids of 0 or less are written as NULL.
    l.campo("NUMSERIEENTRADA").fijarValor(idONulo(fila.idSerie));
    l.campo("ARTICULOENTRADA").fijarValor(idONulo(fila.idArticulo));
    // Reset so that a serial without a sale does not keep the buyer of the serial chosen before.
    estado.clienteCompra = 0;
    // The sale is sought only within the current company; its customer becomes the line's
    // CLIENTECOMPRA when Grabar posts.
    if (fila.lineaAlbaranVenta > 0) {
        const QVector<QVariant> venta = Sentencia::ejecutarUna(
            m_datos.transaccion(),
            QStringLiteral(
                "SELECT A.CLIENTE, F.SERIEFACTURA, F.NUMERO\n"
                "FROM LINEASALBARANVENTA LA\n"
                "  INNER JOIN ALBARANESVENTA A ON (A.IDALBARANESVENTA = LA.ALBARANVENTA)\n"
                "  LEFT OUTER JOIN FACTURASVENTA F ON (F.IDFACTURASVENTA = A.FACTURAVENTA)\n"
                "WHERE (LA.IDLINEASALBARANVENTA = :IDLINEAALBARAN) AND "
                "(A.EMPRESA = :EMPRESA)"),
            {{QStringLiteral("IDLINEAALBARAN"), fila.lineaAlbaranVenta},
             {QStringLiteral("EMPRESA"), m_contexto.IdEmpresa}});
        if (!venta.isEmpty()) {
            estado.clienteCompra = venta.value(0).toInt();
            // Only a delivery note that has been invoiced brings an invoice series; otherwise the
            // header's invoice fields stay as they are.
            if (!venta.value(1).isNull()) {
                // The line stays in edit: the header is posted on its own.
                c.editar();
                c.campo("SERIEFACTURA").fijarValor(venta.value(1));
                c.campo("NUMFACVENTA").fijarValor(venta.value(2));
                c.grabar();
                // Puts the line back in edit in case the header's post left it otherwise; this
                // does nothing when the line already is in edit.
                ponerLineaEnEdicion();
            }
        }
    }
    // A serial picked from the list is always one unit.
    l.campo("CANTIDADENTRADA1").fijarValor(1);
}

RecepcionLinea::ResultadoSerie RecepcionLinea::ConfirmarNumeroSerie(const QString &texto)
{
    ResultadoSerie r;
    TbvIBDataSet &c = m_datos.IBDSETCabeceraRMAClientes;
    TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    // Outside edit the default result comes back: nothing found and nothing changed.
    if (!l.enEdicion()) return r;
    const QString serie = sinBlancosIniciales(texto);
    const int idArticulo = l.campo("ARTICULOENTRADA").comoEntero();
    // A serial already known for the article is linked as it is, with no format validation and no
    // creation.
    if (const auto leida = leerSerie(serie, idArticulo)) {
        r.encontrada = true;
        r.cantidadHabilitada = false;
        l.campo("ARTICULOENTRADA").fijarValor(idArticulo);
        l.campo("NUMSERIEENTRADA").fijarValor(leida->id);
        l.campo("CANTIDADENTRADA1").fijarValor(1);
        return r;
    }
    // An empty serial that was not found ends here with every flag false.
    if (serie.isEmpty()) return r;
    // A new serial has to be created under an article, so it cannot be created without one.
    if (idArticulo <= 0) {
        MostrarAviso(TextosRecepcion::Aviso, TextosRecepcion::SinArticulo);
        r.sinArticulo = true;
        return r;
    }
    // The manufacturer's format, as when the line was added.
    if (m_datos.preferencias().ActivarControlNumerosDeSerie == 1) {
        AsignacionLinea asignacion(m_datos, m_contexto);
        r.resultado = asignacion.ValidarNumeroSerie(serie, idArticulo);
        // A positive result is a validation finding. Out of guarantee sets GARANTIA 0, warns, and
        // lets creation go on. Any other finding sets GARANTIA 1, warns, and refuses the serial
        // with rechazada.
        if (r.resultado > 0) {
            l.campo("GARANTIA")
                .fijarValor(r.resultado == AsignacionLinea::SerieFueraGarantia ? 0 : 1);
            MostrarAviso(TextosMensajes::Aviso, AsignacionLinea::MensajeValidacion(r.resultado));
            if (r.resultado != AsignacionLinea::SerieFueraGarantia) {
                r.rechazada = true;
                return r;
            }
        }
    }
    // The serial is created under the header's warehouse and customer, tied to this line, in state
    // "RMA".
    DatosCrearArticulo nueva;
    nueva.numeroSerie = serie;
    nueva.notas = QStringLiteral("Creación de Nº Serie por Devolución de Clientes");
    nueva.almacen = c.campo("ALMACEN").comoEntero();
    nueva.cliente = c.campo("CLIENTE").comoEntero();
    nueva.idLineaRMA = l.campo("IDLINRMA").comoEntero();
    nueva.articulo = idArticulo;
    nueva.estado = QStringLiteral("RMA");
    // Created in the data module's transaction; when no id comes back, NUMSERIEENTRADA stays as it
    // was, but the quantity is still set to one.
    const std::optional<int> id = CrearArticulo(m_datos.transaccion(), nueva, m_contexto.IdUsuario);
    r.creada = id.has_value();
    if (id) l.campo("NUMSERIEENTRADA").fijarValor(*id);
    l.campo("CANTIDADENTRADA1").fijarValor(1);
    r.cantidadHabilitada = false;
    return r;
}

QStringList RecepcionLinea::CondicionesListaSeries() const
{
    QStringList r;
    const TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    // The article condition applies only when the lines dataset is open and has a row.
    const int idArticulo = l.activo() && !l.vacio() ? l.campo("ARTICULOENTRADA").comoEntero() : 0;
    if (idArticulo > 0) r.append(QStringLiteral("NS.ARTICULO = %1").arg(idArticulo));
    const int disponibles = m_datos.preferencias().NumDisponibles;
    // Availability is filtered only for the values 0 and 1; NumDisponibles 2, for example, gives
    // the article condition alone.
    if (disponibles == 0 || disponibles == 1)
        r.append(QStringLiteral("NS.DISPONIBLE = %1").arg(disponibles));
    return r;
}

// ---------------------------------------------------------------------------------- other fields

bool RecepcionLinea::ElegirLocalizacionPorNombre(const QString &nombre)
{
    // Only breakdown locations of type 'L' in the company group match, by exact name.
    const QVector<QVariant> f = Sentencia::ejecutarUna(
        m_datos.transaccion(),
        QStringLiteral("SELECT IDAVERIASLOCALIZACIONES FROM AVERIASLOCALIZACIONES\n"
                       "WHERE (TIPO = 'L') AND (GRUPOEMPRESAS = :GRUPO) AND (NOMBRE = :NOMBRE)"),
        {{QStringLiteral("GRUPO"), m_contexto.IdGrupoEmpresas},
         {QStringLiteral("NOMBRE"), nombre}});
    // An unknown name warns and leaves the line's location untouched.
    if (f.isEmpty()) {
        MostrarAviso(TextosRecepcion::Aviso, TextosRecepcion::LocalizacionNoExiste);
        return false;
    }
    ElegirLocalizacion(f.value(0).toInt());
    return true;
}

void RecepcionLinea::ElegirLocalizacion(int idLocalizacion)
{
    ponerLineaEnEdicion();
    m_datos.IBDSETLineasRMAClientes.campo("LOCALIZACION").fijarValor(idONulo(idLocalizacion));
}

bool RecepcionLinea::PermitirTecnico()
{
    PermisosUsuario *permisos = PermisosUsuario::instancia();
    // Passes true as the third argument where Abrir passes false; with no permissions instance,
    // choosing a technician is allowed.
    return !permisos || permisos->permitido(kTipoTecnico, kPermisoTecnico, true);
}

std::optional<RecepcionLinea::Tecnico> RecepcionLinea::LeerTecnico(int idTecnico)
{
    Sentencia s(m_datos.transaccion());
    s.preparar(QStringLiteral("SELECT * FROM AGENTESVENTA WHERE (IDAGENTESVENTA = :ID)"));
    s.fijar(QStringLiteral("ID"), idTecnico);
    s.abrir();
    if (!s.siguiente()) return std::nullopt;
    // A column missing from the result gives an empty text rather than an error.
    auto texto = [&s](const char *columna) {
        const int i = s.indiceColumna(QString::fromLatin1(columna));
        return i < 0 ? QString() : s.valor(i).toString();
    };
    // Only the first row is read.
    Tecnico t{idTecnico,       texto("CODIGO"),    texto("NOMBRE"),   texto("EMAIL1"),
              texto("EMAIL2"), texto("TELEFONO1"), texto("TELEFONO2")};
    s.cerrarCursor();
    return t;
}

void RecepcionLinea::ElegirTecnico(const Tecnico &tecnico)
{
    TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    ponerLineaEnEdicion();
    l.campo("TECNICO").fijarValor(idONulo(tecnico.id));
    // Code and name go to joined display columns through mostrar, which ignores a refused write.
    mostrar(l, "CODIGOTECNICO", tecnico.codigo);
    mostrar(l, "NOMBRETECNICO", tecnico.nombre);
    // The contacts are kept for colaAvisos, which sends the technician's e-mail to email1, or to
    // email2 when email1 is empty.
    estado.email1 = tecnico.email1;
    estado.email2 = tecnico.email2;
    estado.telefono1 = tecnico.telefono1;
    estado.telefono2 = tecnico.telefono2;
}

void RecepcionLinea::ElegirAlmacen(int idAlmacen)
{
    TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    ponerLineaEnEdicion();
    l.campo("ALMACENENTRADA").fijarValor(idONulo(idAlmacen));
    const QVector<QVariant> a = Sentencia::ejecutarUna(
        m_datos.transaccion(),
        QStringLiteral("SELECT NOMBRE FROM ALMACENES WHERE (IDALMACENES = :ID)"),
        {{QStringLiteral("ID"), idAlmacen}});
    // An unknown warehouse shows an empty name.
    mostrar(l, "NOMBREALMACENENTRADA", a.value(0));
    // Grabar writes this id to ALMACENENTRADA again and uses it for the stock entry.
    estado.idAlmacen = idAlmacen;
}

void RecepcionLinea::ElegirTipoGarantia(int fabricante)
{
    ponerLineaEnEdicion();
    m_datos.IBDSETLineasRMAClientes.campo("FABRICANTE").fijarValor(fabricante);
}

void RecepcionLinea::MarcarRecepcionEnAlmacen(bool marcada)
{
    // Unticking only warns; Grabar then saves the reception without a stock entry.
    estado.recepcionarEnAlmacen = marcada;
    if (!marcada) MostrarAviso(TextosRecepcion::Aviso, TextosRecepcion::SinEntradaAlmacen);
}

bool RecepcionLinea::CambiarFechaRecepcion(const QDateTime &fecha)
{
    // Whether the date may be used is decided by the inventory close check on the lines dataset.
    CierreInventario cierre(m_datos.transaccion(), m_contexto);
    return cierre.ComprobarCierreInventario(m_datos.IBDSETLineasRMAClientes, fecha);
}

// ---------------------------------------------------------------------------------- buttons

bool RecepcionLinea::Aceptar()
{
    // The reception date is the one field the dialog requires before it accepts.
    if (!m_datos.IBDSETLineasRMAClientes.campo("FECHARECEPCION").esNulo()) return true;
    MostrarAviso(TextosRecepcion::Aviso, TextosRecepcion::SinFechaRecepcion);
    return false;
}

void RecepcionLinea::Cancelar()
{
    TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    ponerLineaEnEdicion();
    // Clears the reception's dates, state and technician in the row being edited; nothing is
    // posted here.
    for (const char *campo : {"FECHARECEPCION", "FECHAENVIO", "ESTADO", "TECNICO",
                              "FECHAENTREGATECNICO", "FECHAAPROXREPARACION"})
        l.campo(campo).limpiar();
}

bool RecepcionLinea::Cerrar(const QString &textoSerie)
{
    TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    bool recibida = false;
    // Saves only when the line is in edit and the user confirms; a missing reception date warns
    // and counts as not received.
    if (l.enEdicion() &&
        PedirConfirmacion(TextosRecepcion::Aviso, TextosRecepcion::ConfirmarCambios)) {
        if (l.campo("FECHARECEPCION").esNulo())
            MostrarAviso(TextosRecepcion::Aviso, TextosRecepcion::SinFechaRecepcion);
        else
            recibida = Grabar(textoSerie);
    }
    // A line left expected keeps nothing of the reception.
    if (!recibida && estado.idLinea > 0) {
        // The typed reception is dropped by clearing the date and cancelling the edit.
        if (l.enEdicion()) {
            l.campo("FECHARECEPCION").limpiar();
            l.cancelar();
        }
        // Reads the saved row. When its PENDIENTERECEPCION reads 0, the line's accessory rows are
        // deleted in a unit of their own; with 0 and 2 accessory rows, for example, both go.
        const QVector<QVariant> pendiente = Sentencia::ejecutarUna(
            m_datos.transaccion(),
            QStringLiteral("SELECT PENDIENTERECEPCION FROM LINEASRMACLIENTES "
                           "WHERE (IDLINRMA = :PARIDLINRMA)"),
            {{QStringLiteral("PARIDLINRMA"), estado.idLinea}});
        // A missing row or a NULL value also reads as 0 here.
        if (pendiente.value(0).toInt() == 0) {
            const QVector<QVariant> accesorios = Sentencia::ejecutarUna(
                m_datos.transaccion(),
                QStringLiteral("SELECT COUNT(*) AS EXISTE FROM LINRMAACCESORIOS "
                               "WHERE (IDLINRMA = :PARIDLINRMA)"),
                {{QStringLiteral("PARIDLINRMA"), estado.idLinea}});
            if (accesorios.value(0).toInt() > 0) {
                UnidadDeTrabajo unidad(m_datos.transaccion());
                Sentencia::ejecutarUna(
                    m_datos.transaccion(),
                    QStringLiteral("DELETE FROM LINRMAACCESORIOS WHERE (IDLINRMA = :PARIDLINRMA)"),
                    {{QStringLiteral("PARIDLINRMA"), estado.idLinea}});
                unidad.confirmar();
            }
        }
    }
    return recibida;
}

// ---------------------------------------------------------------------------------- save

bool RecepcionLinea::Grabar(const QString &textoSerie)
{
    TbvIBDataSet &c = m_datos.IBDSETCabeceraRMAClientes;
    TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    const Preferencias &p = m_datos.preferencias();
    Transaccion &t = m_datos.transaccion();
    // With no row there is nothing to save.
    if (!l.activo() || l.vacio()) return false;
    ponerLineaEnEdicion();

    // The line as typed, to put it back in edit when the reception is undone.
    const edicion_linea::Tecleado tecleado(l);

    const int idLinea = l.campo("IDLINRMA").comoEntero();
    const int idArticulo = l.campo("ARTICULOENTRADA").comoEntero();
    // Stock moves only when reception in the warehouse is ticked and the customer is not the
    // company's own; the company's own customer with the box ticked gives false.
    const bool conStock =
        estado.recepcionarEnAlmacen &&
        !esClientePropio(c.campo("CLIENTE").comoEntero(),
                         c.campo("CLIENTEOCASIONALSN").comoEntero(), p.EmpresaCliente);
    // Trimmed the same way as in ConfirmarNumeroSerie, so the lookup matches what was typed.
    const QString serieTexto = sinBlancosIniciales(textoSerie);
    std::optional<SerieLeida> serie;
    // The database's refusal of the line's post, told once the unit is undone.
    std::optional<QString> postRechazado;
    try {
        // The serial link, the line and the stock entry are one unit: each used to be
        // committed on its own, and a failing stock entry left a received line without stock.
        UnidadDeTrabajo unidad(t);
        const QDateTime ahora = QDateTime::currentDateTime();

        // 1. The serial belongs to this line now; the one it had before is released.
        serie = leerSerie(serieTexto, idArticulo);
        // Without a known serial the linking step is skipped, and NUMSERIEENTRADA is posted as
        // NULL below.
        if (serie) {
            VincularSerieRMACliente(t, serie->id, idLinea, m_contexto.IdUsuario);
            const QString previa = sinBlancosIniciales(estado.seriePrevia);
            // The previous serial is looked up only when the text changed, and released only when
            // it is a different row: it becomes unavailable and loses its line and state.
            const auto anterior =
                previa != serieTexto ? leerSerie(previa, idArticulo) : std::optional<SerieLeida>();
            if (anterior && anterior->id != serie->id) {
                Sentencia::ejecutarUna(
                    t,
                    QStringLiteral("UPDATE NUMEROSSERIE SET DISPONIBLE = 0, FECHAMODIFICACION = "
                                   ":FECHA,\n  USUARIOMODIFICACION = :USUARIO, LINEARMACLIENTES = "
                                   "NULL, ESTADO = NULL\nWHERE (IDNUMEROSSERIE = :ID)"),
                    {{QStringLiteral("FECHA"), ahora},
                     {QStringLiteral("USUARIO"), m_contexto.IdUsuario},
                     {QStringLiteral("ID"), anterior->id}});
            }
        }

        // 2 and, in the same post, the stock flags of 7.
        l.campo("PENDIENTERECEPCION").fijarValor(1);
        if (c.campo("SERIE").comoEntero() == p.IdSerieWeb && p.IdSerieWeb > 0 &&
            l.campo("LINEA").comoEntero() == 1)
            l.campo("ACTUALIZARWEBSN").fijarValor(1);
        l.campo("SOLUCIONADO").fijarValor(0);
        l.campo("CLIENTECOMPRA").fijarValor(estado.clienteCompra);
        l.campo("FECHAASIGNACION").fijarValor(ahora);
        l.campo("NUMSERIEENTRADA").fijarValor(serie ? QVariant(serie->id) : QVariant());
        l.campo("ALMACENENTRADA").fijarValor(idONulo(estado.idAlmacen));
        // A quantity of zero is saved as one.
        if (l.campo("CANTIDADENTRADA1").comoEntero() == 0)
            l.campo("CANTIDADENTRADA1").fijarValor(1);
        // Both flags record whether this post is followed by a stock entry.
        l.campo("RECEPCIONADOENALMACEN").fijarValor(conStock ? 1 : 0);
        l.campo("GENERADOMOVALMACENENTRADA").fijarValor(conStock ? 1 : 0);
        // The post's error text is kept before rethrowing, so it can be shown once the unit is
        // undone.
        try {
            l.grabar();
        } catch (const std::exception &e) {
            postRechazado = textoDeError(e);
            throw;
        }

        // 7. The stock entry.
        if (conStock) {
            // Runs in the same unit after the line's post, so a failing stock entry also undoes
            // the post and the serial link.
            ejecutarStockLinea(t,
                               {estado.idAlmacen, estado.idAlmacen, idLinea,
                                c.campo("EMPRESA").comoEntero(), c.campo("RMAASIGNADO").comoTexto(),
                                *indicadoresStockLinea(CasoStockLinea::Recepcion, false)});
        }

        // 4 to 6. The notices go out once the reception is in the database.
        colaAvisos();
        // colaAvisos only registers the notices with trasConfirmar, so if this commit does not
        // happen, nothing is sent.
        unidad.confirmar();
    } catch (...) {
        // The unit was undone: the line goes back to edit as it was typed, still expected.
        try {
            // The row is sought by id before the typed values are written back; if it is not
            // found, they are not restored.
            if (l.localizar(QStringLiteral("IDLINRMA"), idLinea)) {
                if (!l.enEdicion()) l.editar();
                tecleado.reponer(l);
            }
        } catch (const std::exception &) {
            // The reception's own error is the one that counts.
        }
        // A refused post has a caption of its own; any other failure goes to the caller, which
        // reports it. Nothing waits on the user while the unit is open.
        if (postRechazado) {
            // Shown only after the unit is undone, and reported to the caller as false rather than
            // as an exception.
            MostrarAviso(TextosRecepcion::ErrorConfirmacionLinea, *postRechazado);
            return false;
        }
        // Rethrows the original exception unchanged.
        throw;
    }
    // The saved row is reloaded so the screen shows what the database holds.
    if (l.localizar(QStringLiteral("IDLINRMA"), idLinea)) l.refrescar();
    // Positioned again after refrescar, so the cursor stays on the received line.
    l.localizar(QStringLiteral("IDLINRMA"), idLinea);

    // 3. The supplier RMA, a decision of its own once the reception is saved.
    if (serie) generarRMAProveedor(*serie);
    return true;
}

void RecepcionLinea::generarRMAProveedor(const SerieLeida &serie)
{
    TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    // Offered only for a serial that has a supplier, when the preferences allow it, the line has a
    // serial, GARANTIA is 1 and FABRICANTE is 0; an out-of-guarantee serial that got GARANTIA 0 is
    // skipped.
    if (serie.proveedor <= 0 || m_datos.preferencias().NoSolicitarRMAProveedor != 0 ||
        l.campo("NUMSERIEENTRADA").esNulo() || l.campo("GARANTIA").comoEntero() != 1 ||
        l.campo("FABRICANTE").comoEntero() != 0)
        return;
    // The user may decline, and then nothing is written.
    if (!MostrarAvisoNuevo(TextosRecepcion::Aviso, TextosRecepcion::GenerarRMAProveedor)) return;
    UnidadDeTrabajo unidad(m_datos.transaccion());
    TbvIBQuery &compras = m_datos.QDatosdeCompras;
    // The purchase query is reopened for this serial just before InsercionRMAProveedor.
    compras.cerrar();
    compras.ParamByName(QStringLiteral("IDNUMEROSERIE"), serie.id);
    compras.abrir();
    const TDatosRMAClientes::ResultadoRMA rma = m_datos.InsercionRMAProveedor();
    // The line is reloaded and edited again to record situation "E" and the supplier header id,
    // all inside this method's unit.
    l.refrescar();
    l.editar();
    l.campo("ESTADOARTICULO").fijarValor(QStringLiteral("E"));
    l.campo("IDCABRMAPRO").fijarValor(rma.idCabecera);
    l.grabar();
    unidad.confirmar();
}

void RecepcionLinea::colaAvisos()
{
    const Preferencias &p = m_datos.preferencias();
    TbvIBDataSet &c = m_datos.IBDSETCabeceraRMAClientes;
    TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    const int idLinea = l.campo("IDLINRMA").comoEntero();
    const int idCabecera = c.campo("IDCABRMA").comoEntero();
    const QString codigo = c.campo("RMAASIGNADO").comoTexto();
    const QString agencia = c.campo("NOMBREAGENCIA").comoTexto();
    const QString articulo = l.campo("NOMBREARTICULO").comoTexto();
    // The settings are read now, when the notices are queued, and the callback uses these copies.
    const bool porCorreo = p.CorreoRecepcion != 0;
    const bool unSoloCorreo = p.EnviarUnSoloCorreoEnRecepcionSN != 0;
    const bool porSMS = p.SMSRecepcion != 0;
    // email1 first, and email2 when email1 is empty.
    const QString correoTecnico = estado.email1.isEmpty() ? estado.email2 : estado.email1;
    const bool alTecnico = p.EnviarCorreoAlTecnicoSN == 1 && !l.campo("TECNICO").esNulo() &&
                           l.campo("TECNICO").comoEntero() > 0 && !correoTecnico.isEmpty();
    // Nothing is queued when no channel applies.
    if (!porCorreo && !porSMS && !alTecnico) return;
    // The "R" notices go to the header's contact e-mail and mobile, the "T" notice to the
    // technician; all are captured by value, so the callback does not read the datasets later.
    const AvisoEnvio correo{QStringLiteral("R"), c.campo("EMAILCONTACTO").comoTexto(), codigo,
                            agencia, articulo};
    const AvisoEnvio tecnico{QStringLiteral("T"), correoTecnico, codigo, agencia, articulo};
    const AvisoEnvio sms{
        QStringLiteral("R"), c.campo("MOVILCONTACTO").comoTexto(), codigo, agencia, {}};
    // The customer hears of the reception only once it is saved for good; the dialog may be
    // gone by then, so the notice holds only the data module.
    QPointer<TDatosRMAClientes> modulo(&m_datos);
    // The callback runs after the transaction commits. The QPointer becomes null if the module is
    // destroyed first, and the callback then does nothing.
    m_datos.transaccion().trasConfirmar([modulo, idLinea, idCabecera, porCorreo, unSoloCorreo,
                                         porSMS, alTecnico, correo, tecnico, sms] {
        if (!modulo) return;
        Transaccion &t = modulo->transaccion();
        bool anotar = false;
        // Each sender in enlaces is optional; a missing one skips its channel.
        if (porCorreo && modulo->enlaces.enviarAvisoEmail) {
            // One e-mail per RMA when asked: the first line received tells of them all.
            const bool yaAvisado =
                unSoloCorreo &&
                Sentencia::ejecutarUna(
                    t,
                    QStringLiteral("SELECT COUNT(*) AS EXISTE FROM LINEASRMACLIENTES "
                                   "WHERE (CABRMA = :PARIDCABRMA) AND (AVISORECEPCIONSN = 1)"),
                    {{QStringLiteral("PARIDCABRMA"), idCabecera}})
                        .value(0)
                        .toInt() > 0;
            // Only a customer e-mail that was sent marks the line. In one-e-mail mode, when
            // another line of the header is already marked, no e-mail is sent: a second line
            // received on a header whose first line was notified sends none.
            if (!yaAvisado && modulo->enlaces.enviarAvisoEmail(correo)) anotar = true;
        }
        // The technician's e-mail never marks the line.
        if (alTecnico && modulo->enlaces.enviarAvisoEmail)
            modulo->enlaces.enviarAvisoEmail(tecnico);
        if (porSMS && modulo->enlaces.enviarAvisoSMS && modulo->enlaces.enviarAvisoSMS(sms))
            anotar = true;
        // The line is stamped only when a customer e-mail or SMS went out.
        if (!anotar) return;
        // A unit of its own, because the reception's unit has already committed.
        UnidadDeTrabajo unidad(t);
        Sentencia::ejecutarUna(
            t,
            QStringLiteral("UPDATE LINEASRMACLIENTES SET AVISORECEPCIONSN = 1, "
                           "FECHAAVISORECEPCION = :FECHA WHERE (IDLINRMA = :ID)"),
            {{QStringLiteral("FECHA"), QDateTime::currentDateTime()},
             {QStringLiteral("ID"), idLinea}});
        unidad.confirmar();
        TbvIBDataSet &lineas = modulo->IBDSETLineasRMAClientes;
        // Reloaded only when the dataset is open and not in edit, so an edit in progress is left
        // alone.
        if (lineas.activo() && !lineas.enEdicion() &&
            lineas.localizar(QStringLiteral("IDLINRMA"), idLinea)) {
            lineas.refrescar();
            lineas.localizar(QStringLiteral("IDLINRMA"), idLinea);
        }
    });
}

} // namespace rma
