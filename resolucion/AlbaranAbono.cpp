/*
 * Builds a sales delivery note with negated quantity and amounts through the suite's stored
 * procedures, and can open an internal RMA for the same unit. Preparar picks the destination
 * company and series into m_destino, then finds or quick-creates the customer by NIF. Generar
 * consumes that customer once, so one Preparar serves one Generar, and calls Preparar itself when
 * no customer is pending. Every write runs inside a UnidadDeTrabajo on the caller's transaction
 * and counts only if that unit is confirmed. Procedures run through Procedimiento, which uses
 * m_cache when one is set, and abandonar stops a run after telling the user why.
 */
#include "resolucion/AlbaranAbono.h"

#include "contexto/ContextoTrabajo.h"
#include "data/CacheSentencias.h"
#include "data/CursorEspera.h"
#include "data/ErrorBaseDatos.h"
#include "data/ErrorConTitulo.h"
#include "data/Mensajes.h"
#include "data/OperacionAbortada.h"
#include "data/Sentencia.h"
#include "data/TbvIBStoredProc.h"
#include "data/Transaccion.h"
#include "data/UnidadDeTrabajo.h"

#include <QDateTime>

#include <exception>

namespace rma {

namespace {

const QString kNombre = QStringLiteral("NOMBRE");

// The user has been told; the operation stops and its unit is undone.
[[noreturn]] void abandonar(const QString &texto)
{
    // Used for stops the user can act on: no series, a company outside the group, or no customer.
    MostrarAviso(TextosMensajes::Aviso, texto);
    throw OperacionAbortada();
}

QVariant nulo()
{
    // An invalid QVariant, passed for the procedure parameters that are meant to be null.
    return QVariant();
}

QVariant importe(const Importe &valor)
{
    // Amounts go to the procedures as doubles.
    return valor.aDouble();
}

QString corte(const QVariant &valor, int longitud)
{
    // Cuts the text to a column width, e.g. a 60-character name keeps its first 50 characters. A
    // null value gives an empty string.
    return valor.toString().left(longitud);
}

// A suite procedure called with its parameters by name. Without a statement cache it is
// TbvIBStoredProc: each call reads the procedure's parameters from the catalogue and prepares
// its statement. A run that makes many lines (the global solution) passes a cache, and the
// catalogue read and the statement are then prepared once for the whole run: preparing them
// costs more than running them.
class Procedimiento
{
public:
    // The name is upper-cased for the catalogue lookup and for the statement text. m_proc is built
    // in every case but used only when there is no cache.
    Procedimiento(Transaccion &t, CacheSentencias *cache, const QString &nombre)
        : m_transaccion(t), m_cache(cache), m_nombre(nombre.toUpper()), m_proc(&t, nombre)
    {
    }

    void ParamByName(const QString &nombre, const QVariant &valor)
    {
        // With a cache, values are only collected here, keyed in upper case, and checked against
        // the procedure when Ejecutar runs. The last value set for a name wins.
        if (m_cache)
            m_entrada.insert(nombre.toUpper(), valor);
        else
            m_proc.ParamByName(nombre, valor);
    }
    QVariant valor(const QString &nombre) const
    {
        // With a cache, an output of that name comes first and the input set for it second. For
        // example, a parameter passed in but not returned reads back its input. An unknown name
        // gives an invalid QVariant.
        if (!m_cache) return m_proc.valor(nombre);
        const QString n = nombre.toUpper();
        return m_salida.contains(n) ? m_salida.value(n) : m_entrada.value(n);
    }

    void Ejecutar()
    {
        // Without a cache, the stored-procedure object prepares and runs its statement on every
        // call.
        if (!m_cache) {
            m_proc.Preparar();
            m_proc.Ejecutar();
            return;
        }
        // What is pending is committed first (deferred inside a unit), as TbvIBStoredProc does.
        if (m_transaccion.activa()) m_transaccion.commitRetaining();
        // Lists the procedure's input parameters (RDB$PARAMETER_TYPE 0 in the InterBase/Firebird
        // catalogue) in declaration order. The cache prepares this statement once, and it is
        // reused for every procedure.
        Sentencia &catalogo = m_cache->preparada(QStringLiteral(
            "select trim(RDB$PARAMETER_NAME) from RDB$PROCEDURE_PARAMETERS where "
            "(RDB$PROCEDURE_NAME = :NOMBRE) and (RDB$PARAMETER_TYPE = 0) order by "
            "RDB$PARAMETER_NUMBER"));
        catalogo.fijar(QStringLiteral("NOMBRE"), m_nombre);
        catalogo.abrir();
        QStringList entradas;
        while (catalogo.siguiente())
            entradas.append(catalogo.valor(0).toString());
        // A value set for a name the procedure does not have would silently go nowhere.
        for (auto it = m_entrada.constBegin(); it != m_entrada.constEnd(); ++it)
            if (!entradas.contains(it.key(), Qt::CaseInsensitive))
                throw ErrorBaseDatos(TipoErrorBaseDatos::Parametro,
                                     QStringLiteral("El procedimiento %1 no tiene el parámetro «%2».")
                                         .arg(m_nombre, it.key()));
        QStringList marcas;
        for (const QString &e : entradas)
            marcas.append(QLatin1Char(':') + e);
        // Builds e.g. "EXECUTE PROCEDURE PRCALCULOALBARANLINEASVENTA(:PARALBARANVENTA)" for a
        // procedure whose only input is PARALBARANVENTA. With no inputs, the statement is just the
        // name.
        QString sql = QStringLiteral("EXECUTE PROCEDURE ") + m_nombre;
        if (!marcas.isEmpty())
            sql += QLatin1Char('(') + marcas.join(QStringLiteral(", ")) + QLatin1Char(')');
        CursorEspera espera;
        Sentencia &s = m_cache->preparada(sql);
        // Every input the catalogue lists is bound; an input that was never set gets an invalid
        // QVariant from the hash.
        for (const QString &e : entradas)
            s.fijar(e, m_entrada.value(e.toUpper()));
        s.ejecutar();
        // The outputs of the previous run are dropped so valor never returns them. Output names
        // are upper-cased to match the keys valor looks up.
        m_salida.clear();
        for (int i = 0; i < s.numeroColumnas(); ++i)
            m_salida.insert(s.columnas()[i].nombre.toUpper(), s.valor(i));
        // Committed again with retaining, so the transaction stays open for the next call.
        if (m_transaccion.activa()) m_transaccion.commitRetaining();
    }

private:
    Transaccion &m_transaccion;
    CacheSentencias *m_cache;
    QString m_nombre;
    TbvIBStoredProc m_proc;
    // Inputs collected by ParamByName and outputs of the last Ejecutar, both keyed in upper case.
    // Both are used only with a cache.
    QVariantHash m_entrada, m_salida;
};

// The customer columns the note copies.
struct Cliente
{
    int id = 0;
    QString nombre, razonSocial, direccion, localidad, codigoPostal, provincia, nif;
    // Kept as raw values, null included, and passed to the header procedure unchanged.
    QVariant formaPago, regimenIva, preciosConIva;
};

// Reads one customer by id and cuts each text column to the width shown. Returns nothing when no
// row comes back or when the row's id is null.
std::optional<Cliente> leerCliente(Transaccion &t, int id)
{
    const QVector<QVariant> f = Sentencia::ejecutarUna(
        t,
        QStringLiteral("SELECT IDCLIENTES, NOMBRE, RAZONSOCIAL, DIRECCION, LOCALIDAD, "
                       "CODIGOPOSTAL, PROVINCIA, NIF, FORMAPAGO, REGIMENIVA, "
                       "PRECIOSIVAINCLUIDOSN FROM CLIENTES WHERE (IDCLIENTES = :PARIDCLIENTE)"),
        {{QStringLiteral("PARIDCLIENTE"), id}});
    if (f.isEmpty() || f.value(0).isNull()) return std::nullopt;
    Cliente c;
    c.id = f.value(0).toInt();
    c.nombre = corte(f.value(1), 50);
    c.razonSocial = corte(f.value(2), 35);
    c.direccion = corte(f.value(3), 50);
    c.localidad = corte(f.value(4), 35);
    c.codigoPostal = corte(f.value(5), 10);
    c.provincia = corte(f.value(6), 25);
    c.nif = corte(f.value(7), 12);
    c.formaPago = f.value(8);
    c.regimenIva = f.value(9);
    c.preciosConIva = f.value(10);
    return c;
}

// The destination company's columns the header needs.
struct Empresa
{
    int id = 0;
    QVariant monedaBase, aplicarDtoSobreIva, ivaPortes;
};

// True if the text appears, case-insensitively, either in a database error's own text or in
// what(). Used to recognise one constraint by its name.
bool contiene(const std::exception &e, const QString &texto)
{
    if (const auto *bd = dynamic_cast<const ErrorBaseDatos *>(&e))
        if (bd->texto().contains(texto, Qt::CaseInsensitive)) return true;
    return QString::fromUtf8(e.what()).contains(texto, Qt::CaseInsensitive);
}

} // namespace

AlbaranAbono::AlbaranAbono(Transaccion &transaccion, const ContextoTrabajo &contexto)
    : m_transaccion(transaccion), m_contexto(contexto)
{
}

void AlbaranAbono::Preparar(const DatosAbono &datos)
{
    // Cleared first, so a failure below leaves no pending customer. The destination is chosen
    // before the customer because the quick creation makes the customer for m_destino.empresa.
    m_cliente.reset();
    m_destino = elegirDestino(datos);
    m_cliente = buscarCliente(datos.nif);
}

int AlbaranAbono::Generar(const DatosAbono &datos)
{
    // Everything below is saved with the caller's unit (a savepoint of it) or not at all.
    UnidadDeTrabajo unidad(m_transaccion);
    // Cleared at the start so that a run that makes no RMA, or fails, does not leave the previous
    // one behind.
    m_rmaInterno.reset();

    if (!m_cliente) Preparar(datos);
    const int cliente = *m_cliente;
    // Consumed here, so the next Generar runs Preparar again unless the caller prepares first.
    m_cliente.reset();
    const int idAlbaran = insertarCabecera(datos, cliente);
    // The line and the recalculation happen only for an article above 0; otherwise the note keeps
    // just its header.
    if (datos.articuloEntrada > 0) {
        insertarLinea(datos, idAlbaran);
        calcular(idAlbaran);
    }
    if (datos.rmaInterno) m_rmaInterno = CrearRMAInterno(*datos.rmaInterno);

    unidad.confirmar();
    return idAlbaran;
}

// Picks the company and the series. Both checks come after the choosers, so whatever the choosers
// return is validated too. For example, with group companies {3, 5} and no choice, the destination
// is 3. A chosen company 7 stops the run with the SinEmpresa notice naming 7.
DestinoAbono AlbaranAbono::elegirDestino(const DatosAbono &datos)
{
    // The companies of the working group; without a choice, the first one.
    Sentencia empresas(m_transaccion);
    empresas.preparar(QStringLiteral(
        "SELECT E.IDEMPRESAS FROM EMPRESAS E WHERE (E.GRUPOEMPRESAS = :PARIDGRUPOEMPRESAS) "
        "ORDER BY E.IDEMPRESAS"));
    empresas.fijar(QStringLiteral("PARIDGRUPOEMPRESAS"), m_contexto.IdGrupoEmpresas);
    empresas.abrir();
    QList<int> grupo;
    while (empresas.siguiente())
        grupo.append(empresas.valor(0).toInt());

    DestinoAbono destino{datos.empresaDestino, datos.serieDocumento};
    // An empty group leaves company 0, which then fails the group check below.
    if (destino.empresa == 0 && !grupo.isEmpty()) destino.empresa = grupo.first();
    if (datos.solicitarEmpresaDestino) {
        // The chooser has no cancel: closing it keeps what it was opened with.
        if (!cambioEmpresaDelegacion)
            MostrarAviso(TextosMensajes::Aviso, TextosAlbaranAbono::NoDisponible);
        else if (const auto elegido = cambioEmpresaDelegacion(destino))
            destino = *elegido;
    }
    // A note needs its series: without one chosen before, the chooser asks for it (it does not
    // close without one); closed or missing, no note is written into series 0.
    if (destino.serieDocumento <= 0 && !datos.solicitarEmpresaDestino && cambioEmpresaDelegacion)
        if (const auto elegido = cambioEmpresaDelegacion(destino)) destino = *elegido;
    // A series of 0 or below stops the run here, whether the chooser was closed, missing or never
    // shown.
    if (destino.serieDocumento <= 0) abandonar(TextosAlbaranAbono::SinSerie);
    if (!grupo.contains(destino.empresa))
        abandonar(TextosAlbaranAbono::SinEmpresa.arg(destino.empresa));
    return destino;
}

// Finds the customer by NIF; when several customers share it, the lowest CODIGO wins. A blank NIF
// skips the search entirely. Otherwise the quick-creation callback is asked for the destination
// company. A missing callback only shows a notice, and a result of 0 stops the run.
int AlbaranAbono::buscarCliente(const QString &nif)
{
    if (!nif.trimmed().isEmpty()) {
        const QVector<QVariant> f = Sentencia::ejecutarUna(
            m_transaccion,
            QStringLiteral("SELECT FIRST 1 IDCLIENTES FROM CLIENTES WHERE (NIF = :PARNIF) "
                           "ORDER BY CODIGO"),
            {{QStringLiteral("PARNIF"), nif}});
        // When no row comes back, the invalid value reads as 0 and the search falls through to
        // creation.
        const int id = f.value(0).toInt();
        if (id != 0) return id;
    }
    // None: the quick creation, for the destination company.
    int creado = 0;
    if (altaRapidaCliente)
        creado = altaRapidaCliente(m_destino.empresa, nif);
    else
        MostrarAviso(TextosMensajes::Aviso, TextosAlbaranAbono::NoDisponible);
    if (creado == 0) abandonar(TextosAlbaranAbono::SinCliente.arg(nif));
    return creado;
}

// Inserts the header through PRINSERTARALBARANVENTA and returns the new id. Customer and company
// columns are copied in, most totals start at 0.0, and only the gross amount is set, negated. With
// a cache, a parameter name the procedure lacks fails before the call.
int AlbaranAbono::insertarCabecera(const DatosAbono &datos, int idCliente)
{
    const QVector<QVariant> fe = Sentencia::ejecutarUna(
        m_transaccion,
        QStringLiteral("SELECT IDEMPRESAS, MONEDABASE, APLICARDTOPPSOBREIVA, IVAPORTES FROM "
                       "EMPRESAS WHERE (IDEMPRESAS = :PARIDEMPRESA)"),
        {{QStringLiteral("PARIDEMPRESA"), m_destino.empresa}});
    // A missing company row gives id 0 and null values here, not an error.
    const Empresa empresa{fe.value(0).toInt(), fe.value(1), fe.value(2), fe.value(3)};

    // A customer that is not there (deleted meanwhile, or a creation that gave a wrong id)
    // goes to the procedure as it is: the database refuses it by FKALBARANESVENTA7.
    Cliente vacio;
    vacio.id = idCliente;
    const Cliente cliente = leerCliente(m_transaccion, idCliente).value_or(vacio);

    Procedimiento p(m_transaccion, m_cache, QStringLiteral("PRINSERTARALBARANVENTA"));
    p.ParamByName(QStringLiteral("PARCLIENTE"), cliente.id);
    p.ParamByName(QStringLiteral("PARNOMBRECLIENTE"), cliente.nombre);
    p.ParamByName(QStringLiteral("PARRAZONSOCIALCLIENTE"), cliente.razonSocial);
    p.ParamByName(QStringLiteral("PARDOMICILIOCLIENTE"), cliente.direccion);
    p.ParamByName(QStringLiteral("PARLOCALIDADCLIENTE"), cliente.localidad);
    p.ParamByName(QStringLiteral("PARCODIGOPOSTALCLIENTE"), cliente.codigoPostal);
    p.ParamByName(QStringLiteral("PARPROVINCIACLIENTE"), cliente.provincia);
    p.ParamByName(QStringLiteral("PARNIFCLIENTE"), cliente.nif);
    p.ParamByName(QStringLiteral("PARFORMAPAGO"), cliente.formaPago);
    p.ParamByName(QStringLiteral("PARREGIMENIVA"), cliente.regimenIva);
    // The six address parts are joined with CR LF, one per line, empty parts included.
    p.ParamByName(QStringLiteral("PARENVIOA"),
                  QStringList{cliente.nombre, cliente.razonSocial, cliente.direccion,
                              cliente.localidad, cliente.codigoPostal, cliente.provincia}
                      .join(QStringLiteral("\r\n")));
    for (const char *n :
         {"PARCARTERA", "PARDIRECCIONENVIO", "PARFORMAENVIO", "PARNOTASALBARAN", "PARNOTASINTERNAS",
          "PARFECHAMODIFICACION", "PARUSUARIOMODIFICACION", "PARASUNTO", "PARRUTA", "PARNUMERO"})
        p.ParamByName(QString::fromLatin1(n), nulo());
    p.ParamByName(QStringLiteral("PARREFERENCIAALBARAN"), datos.referencia.left(25));
    p.ParamByName(QStringLiteral("PARCAMBIODIVISA"), 1);
    for (const char *n : {"PARPORTES",
                          "PARGASTOS",
                          "PARIMPORTESATISFECHO",
                          "PARIMPORTEENTREGADOINICIAL",
                          "PARPORCENTAJEFINANCIACION",
                          "PARIMPORTEFINANCIACION",
                          "PARIMPORTEDESCUENTOPP",
                          "PARPORCENTAJEDESCUENTOPP",
                          "PARIMPORTEDESCUENTOCOMERCIAL",
                          "PARPORCENTAJEDESCUENTOCOMER",
                          "PARIMPORTEDESCUENTOLINEAS",
                          "PARIMPORTEDESCUENTOS",
                          "PARIMPORTEGASTOS",
                          "PARIMPORTECOMISIONES",
                          "PARBASEIMPONIBLE",
                          "PARIMPORTEIVA",
                          "PARIMPORTERECARGO",
                          "PARIMPORTEALBARAN",
                          "PARPORCENTAJERETENCIONIRPF",
                          "PARIMPORTERETENCIONIRPF"})
        p.ParamByName(QString::fromLatin1(n), 0.0);
    // For example, 2 units at 12.50 give -25.00.
    p.ParamByName(QStringLiteral("PARIMPORTEBRUTO"),
                  importe((-(datos.cantidad * datos.precio)).redondeado(2)));
    // The VAT flag is 1 whenever a non-zero percentage was given.
    p.ParamByName(QStringLiteral("PARAPLICARIVASN"), datos.porcentajeIva.esCero() ? 0 : 1);
    p.ParamByName(QStringLiteral("PARAPLICARRECARGOSN"), 0);
    p.ParamByName(QStringLiteral("PARAPLICARFINCSOBREIVA"), 0);
    p.ParamByName(QStringLiteral("PARTIPORETENCIONIRPF"), QStringLiteral("A"));
    const QDateTime ahora = QDateTime::currentDateTime();
    p.ParamByName(QStringLiteral("PARFECHAALTA"), ahora);
    p.ParamByName(QStringLiteral("PARUSUARIOALTA"), m_contexto.IdUsuario);
    p.ParamByName(QStringLiteral("PAREMPRESA"), m_destino.empresa);
    p.ParamByName(QStringLiteral("PARESTADO"), QStringLiteral("C"));
    p.ParamByName(QStringLiteral("PARPRECIOSCONIVA"), cliente.preciosConIva);
    p.ParamByName(QStringLiteral("PARMONEDAEMPRESA"), empresa.monedaBase);
    p.ParamByName(QStringLiteral("PARDIVISA"), empresa.monedaBase);
    p.ParamByName(QStringLiteral("PARTIPODESCUENTOPP"), QStringLiteral("P"));
    p.ParamByName(QStringLiteral("PARTIPODESCUENTOCOMERCIAL"), QStringLiteral("P"));
    p.ParamByName(QStringLiteral("PARAPLICARDTOSOBREIVA"), empresa.aplicarDtoSobreIva);
    p.ParamByName(QStringLiteral("PARFECHAALBARAN"), ahora);
    // Carriage and expenses take the VAT class the company sets for them, if any.
    QVariant ivaPortes, recargoPortes;
    // Without a VAT class for carriage, both percentages go as null.
    if (!empresa.ivaPortes.isNull()) {
        const QVector<QVariant> iva = Sentencia::ejecutarUna(
            m_transaccion,
            QStringLiteral("SELECT PORCENTAJEIVA, PORCENTAJERECARGO FROM TABLAIVA WHERE "
                           "(IDTABLAIVA = :IDTABLAIVA)"),
            {{QStringLiteral("IDTABLAIVA"), empresa.ivaPortes}});
        ivaPortes = iva.value(0);
        recargoPortes = iva.value(1);
    }
    p.ParamByName(QStringLiteral("PARPORCENTAJEIVAPORTESGASTOS"), ivaPortes);
    p.ParamByName(QStringLiteral("PARPORCENTAJERECPORTESGASTOS"), recargoPortes);
    p.ParamByName(QStringLiteral("PARALMACEN"), datos.almacenEntrada);
    p.ParamByName(QStringLiteral("PARSERIEDOCUMENTO"), m_destino.serieDocumento);

    // Only the customer foreign-key failure becomes a titled notice; any other error propagates
    // unchanged.
    try {
        p.Ejecutar();
    } catch (const std::exception &e) {
        if (!contiene(e, QStringLiteral("FKALBARANESVENTA7"))) throw;
        // Told once the caller's unit is undone.
        throw ErrorConTitulo(TextosMensajes::Aviso, TextosAlbaranAbono::ClienteRechazado,
                             ErrorConTitulo::Forma::Aviso);
    }
    // A null or non-positive id counts as a failed insert.
    const QVariant id = p.valor(QStringLiteral("PARIDALBARANVENTA"));
    if (id.isNull() || id.toInt() <= 0)
        throw ErrorBaseDatos(TipoErrorBaseDatos::Otro,
                             QStringLiteral("PRINSERTARALBARANVENTA no ha devuelto el albarán."));
    return id.toInt();
}

// Inserts the single line with the quantity negated. For example, quantity 2 at 12.50 gives stock
// quantity -2, price 12.50, and -25.00 for the gross, base, line and commission-base amounts. A
// zero quantity sends price 0. VAT, surcharge and cost are negated too. A serial number is
// attached only when numeroSerie is above 0.
void AlbaranAbono::insertarLinea(const DatosAbono &datos, int idAlbaran)
{
    const Importe q = -datos.cantidad;
    const Importe precio = q.esCero() ? Importe() : datos.precio;
    const QVariant importeLinea = importe((datos.precio * q).redondeado(2));

    Procedimiento p(m_transaccion, m_cache, QStringLiteral("PRINSERTARLINEAALBARANVENTA"));
    for (const char *n :
         {"PARCANTIDADSTOCK2", "PARDESCUENTO1", "PARDESCUENTO2", "PARDESCUENTO3",
          "PARPORCENTAJEDESCUENTOS", "PARIMPORTEDESCUENTOS", "PARIMPORTECOMISIONES",
          "PARCANTIDADFORMATO", "PARUNIDADESFORMATOSTOCK1", "PARUNIDADESFORMATOSTOCK2",
          "PARNUMEROBULTOS", "PARUNIDADESSUELTAS", "PARPORCENTAJEMINMARGEN", "PARCANTIDADCAJAS",
          "PARUNIDADESCAJA", "PARLARGO", "PARANCHO", "PARALTO", "PARUNIDADES"})
        p.ParamByName(QString::fromLatin1(n), 0.0);
    p.ParamByName(QStringLiteral("PARNUMEROLINEA"), 0);
    p.ParamByName(QStringLiteral("PARNOMBREARTICULO"), datos.nombreArticulo);
    p.ParamByName(QStringLiteral("PARCANTIDADSTOCK1"), importe(q));
    p.ParamByName(QStringLiteral("PARPRECIO"), importe(precio));
    p.ParamByName(QStringLiteral("PARPRECIODIVISA"), importe(precio));
    p.ParamByName(QStringLiteral("PARPORCENTAJEIVA"), importe(datos.porcentajeIva));
    p.ParamByName(QStringLiteral("PARPORCENTAJERECARGO"), importe(datos.porcentajeRecargo));
    p.ParamByName(QStringLiteral("PARIMPORTEIVA"), importe((-datos.importeIva).redondeado(2)));
    p.ParamByName(QStringLiteral("PARIMPORTERECARGO"),
                  importe((-datos.importeRecargo).redondeado(2)));
    for (const char *n :
         {"PARIMPORTEBRUTO", "PARBASEIMPONIBLE", "PARIMPORTELINEA", "PARBASECOMISION"})
        p.ParamByName(QString::fromLatin1(n), importeLinea);
    p.ParamByName(QStringLiteral("PARESTADO"), QStringLiteral("P"));
    for (const char *n : {"PAROBSERVACIONES", "PARTIPODEVOLUCION", "PARCAUSADEVOLUCION",
                          "PARMOVIMIENTOALMACEN", "PARFORMATO"})
        p.ParamByName(QString::fromLatin1(n), nulo());
    p.ParamByName(QStringLiteral("PARPRECIOMEDIOCOSTE"),
                  importe((-datos.precioCosto).redondeado(2)));
    p.ParamByName(QStringLiteral("PARALBARANVENTA"), idAlbaran);
    p.ParamByName(QStringLiteral("PARARTICULO"), datos.articuloEntrada);
    p.ParamByName(QStringLiteral("PARIVA"), datos.idTablaIva);
    p.ParamByName(QStringLiteral("PARALMACEN"), datos.almacenEntrada);
    p.ParamByName(QStringLiteral("PARTIPODIMENSIONARTICULO"), QStringLiteral("A"));
    p.ParamByName(QStringLiteral("INSERTAR_ARTICULO_ASOCIADO"), 1);
    p.Ejecutar();
    const QVariant idLinea = p.valor(QStringLiteral("PARIDLINEAALBARANVENTA"));
    if (idLinea.isNull())
        throw ErrorBaseDatos(TipoErrorBaseDatos::Otro,
                             QStringLiteral("PRINSERTARLINEAALBARANVENTA no ha añadido la línea "
                                            "al albarán %1.")
                                 .arg(idAlbaran));
    if (datos.numeroSerie > 0) insertarNumeroSerie(datos.textoNumeroSerie, idLinea.toInt());
}

// Recalculates the note from its lines; it runs after every line insertion.
void AlbaranAbono::calcular(int idAlbaran)
{
    Procedimiento p(m_transaccion, m_cache, QStringLiteral("PRCALCULOALBARANLINEASVENTA"));
    p.ParamByName(QStringLiteral("PARALBARANVENTA"), idAlbaran);
    p.Ejecutar();
}

// Ties the serial-number text to the new line.
void AlbaranAbono::insertarNumeroSerie(const QString &texto, int idLinea)
{
    Procedimiento p(m_transaccion, m_cache, QStringLiteral("PR_INSERTAR_NUMEROSERIE_TPV"));
    p.ParamByName(QStringLiteral("PARCODIGONUMEROSERIE"), texto);
    p.ParamByName(QStringLiteral("PARLINEAALBARANVENTA"), idLinea);
    p.Ejecutar();
}

namespace {

// Sets the parameters that the RMA header and line procedures share. Warranty is 1 only when the
// sale's warranty date is valid and still ahead of today, so on that date itself it is already 0.
// The limit date is today plus diasValidez, e.g. 15 days from the 1st gives the 16th.
void fijarComunesRMAInterno(Procedimiento &p, const DatosRMAInterno &datos,
                            const ContextoTrabajo &contexto)
{
    const QDate hoy = QDate::currentDate();
    const int garantia =
        datos.fechaGarantiaVenta.isValid() && hoy < datos.fechaGarantiaVenta ? 1 : 0;
    p.ParamByName(QStringLiteral("PARCLIENTE"), datos.clienteEmpresa);
    p.ParamByName(QStringLiteral("PAREMPRESA"), contexto.IdEmpresa);
    p.ParamByName(QStringLiteral("PARSERIE"), datos.serie);
    p.ParamByName(QStringLiteral("PARFECHALIMITE"), hoy.addDays(datos.diasValidez));
    p.ParamByName(QStringLiteral("PARUSUALTA"), contexto.Usuario);
    p.ParamByName(QStringLiteral("PARALMACENENTRADA"), datos.almacenEntrada);
    p.ParamByName(QStringLiteral("PARALMACENSALIDA"), datos.almacenSalida);
    p.ParamByName(QStringLiteral("PARDIVISA"), contexto.ParIDMonedaEmpresa);
    p.ParamByName(QStringLiteral("PARMONEDAEMPRESA"), contexto.ParIDMonedaEmpresa);
    p.ParamByName(QStringLiteral("PARSERIEFACTURA"), datos.serieFactura);
    p.ParamByName(QStringLiteral("PARNUMEROSERIE"), datos.numeroSerie);
    p.ParamByName(QStringLiteral("PARNUMEROFACTURA"), datos.numeroFactura);
    p.ParamByName(QStringLiteral("PARDETALLEAVERIA"), datos.detalleAveria);
    p.ParamByName(QStringLiteral("PARGARANTIA"), garantia);
    p.ParamByName(QStringLiteral("PARFABRICANTE"), garantia);
    p.ParamByName(QStringLiteral("PARAVERIA"), datos.averia);
    p.ParamByName(QStringLiteral("PARLOCALIZACION"), datos.localizacion);
    p.ParamByName(QStringLiteral("PARARTICULO"), datos.articulo);
    p.ParamByName(QStringLiteral("PARCANTIDAD"), importe(datos.cantidad));
}

// A failure stops the whole solution under the procedure's caption (an internal RMA with id 0
// would lose the credited unit); the caller shows it once its unit is undone.
void ejecutarRMAInterno(Procedimiento &p, const QString &titulo)
{
    try {
        p.Ejecutar();
    } catch (const std::exception &e) {
        // Any std::exception comes back as ErrorConTitulo, carrying the given caption and the
        // message textoDeError takes from the original error.
        throw ErrorConTitulo(titulo, textoDeError(e));
    }
}

} // namespace

// Creates the header and then the line, in a unit of its own nested inside Generar's. The line
// needs the header's id and assigned code, both read from the header procedure's outputs.
RMAInterno AlbaranAbono::CrearRMAInterno(const DatosRMAInterno &datos)
{
    UnidadDeTrabajo unidad(m_transaccion);
    RMAInterno rma;
    {
        Procedimiento p(m_transaccion, m_cache, QStringLiteral("PRINSERTARCABECERARMACLIENTE"));
        fijarComunesRMAInterno(p, datos, m_contexto);
        ejecutarRMAInterno(p, TextosAlbaranAbono::ErrorCabeceraRMA);
        rma.idCabecera = p.valor(QStringLiteral("IDCABECERARMACLIENTE")).toInt();
        rma.numero = p.valor(QStringLiteral("NUMERORMA")).toInt();
        rma.codigo = p.valor(QStringLiteral("AUXRMAASIGNADO")).toString();
    }
    AnadirLineaRMAInterno(rma, datos);
    unidad.confirmar();
    return rma;
}

// Adds one line to an existing internal RMA, passing the header id and code on top of the shared
// parameters.
void AlbaranAbono::AnadirLineaRMAInterno(const RMAInterno &rma, const DatosRMAInterno &datos)
{
    Procedimiento p(m_transaccion, m_cache, QStringLiteral("PRGENERARLINEARMACLIENTE"));
    fijarComunesRMAInterno(p, datos, m_contexto);
    p.ParamByName(QStringLiteral("IDCABECERARMACLIENTE"), rma.idCabecera);
    p.ParamByName(QStringLiteral("PARRMAASIGNADO"), rma.codigo);
    ejecutarRMAInterno(p, TextosAlbaranAbono::ErrorLineaRMA);
}

// Adds a further line to an existing note and recalculates the note. Like Generar, it does nothing
// for an article of 0 or below.
void AlbaranAbono::AnadirLinea(int idAlbaran, const DatosAbono &datos)
{
    if (datos.articuloEntrada <= 0) return;
    UnidadDeTrabajo unidad(m_transaccion);
    insertarLinea(datos, idAlbaran);
    calcular(idAlbaran);
    unidad.confirmar();
}

} // namespace rma
