/*
 * Keeps the customer part of the customer RMA header. It builds the lines that show the customer's
 * data, decides which customer code a header shows, and writes a newly chosen customer into a
 * header in edit. Look-ups run through m_sentencias on the data module's transaction. Choosing
 * reads the whole customer into DatosCliente before any header field is written: a suite customer
 * from CLIENTES with its principal contact and shipping address, or an occasional one from
 * AUXCLIENTES, plus a carrier of its own or from the preferences. Writes go through poner, which
 * skips unchanged values, and only cargarClienteCabecera posts the header, in its own unit of
 * work.
 */
#include "rma_clientes/ClienteCabeceraRMA.h"

#include "contexto/ContextoTrabajo.h"
#include "contexto/Preferencias.h"
#include "data/ErrorBaseDatos.h"
#include "data/OperacionAbortada.h"
#include "data/Transaccion.h"
#include "data/UnidadDeTrabajo.h"
#include "rma_clientes/TDatosRMAClientes.h"

namespace rma {

namespace {

namespace T = TextosClienteCabecera;

// A field of the current row as trimmed text; a field the set does not have gives an empty string
// instead of failing.
QString texto(const ConjuntoDatos &ds, const char *nombre)
{
    const Campo *c = ds.buscarCampo(QString::fromLatin1(nombre));
    return c ? c->comoTexto().trimmed() : QString();
}

// A null query value gives an empty string, so absent columns read as empty text.
QString textoDe(const QVariant &v)
{
    return v.toString().trimmed();
}

// Writes a field only when its value changes, so an unchanged field raises no change event. A
// text longer than its column is cut: the carrier's name (35) goes into FORMAENVIO (25).
void poner(ConjuntoDatos &ds, const char *nombre, QVariant valor)
{
    Campo &c = ds.campo(nombre);
    // Only a non-null value for a text column with a known size is touched: a 35-character name
    // written into a 25-character column keeps its first 25 characters, and an empty text becomes
    // null so it matches a column already null.
    if (c.esTexto() && c.tamano() > 0 && !valor.isNull()) {
        const QString t = valor.toString();
        valor = t.isEmpty() ? QVariant() : QVariant(t.left(c.tamano()));
    }
    const QVariant actual = c.valor();
    // Both null: nothing to write, no change event.
    if (actual.isNull() && valor.isNull()) return;
    // The new value goes through the field's own conversion before comparing, so a value of
    // another type with the same content is not written again.
    if (!actual.isNull() && !valor.isNull() && c.convertir(valor) == actual) return;
    c.fijarValor(valor);
}

// The two customer types, TipoMediador and TipoFinal, that mark an RMA made out to an occasional
// customer; callers trim the type first.
bool esTipoOcasional(const QString &tipo)
{
    return tipo == T::TipoMediador || tipo == T::TipoFinal;
}

} // namespace

// What choosing a customer writes into the header, read completely before the header is
// touched, so a failing read leaves the header as it was.
struct ClienteCabeceraRMA::DatosCliente
{
    QVariant nombre, razonSocial, direccion, localidad, provincia, codigoPostal, nif;
    QVariant nombreContacto, cargoContacto, idContacto, telefono, movil, fax, email;

    // Set when the customer has a carrier id above 0 or the preferences give an existing one; when
    // false the carrier fields stay null and elegirCliente leaves the header's carrier untouched.
    bool hayAgencia = false;
    QVariant agencia, codigoAgencia, nombreAgencia, formaEnvio, portesPagados;

    // Set only for a suite customer with a shipping address row; otherwise the envio fields stay
    // null and writing them clears the header's.
    bool hayDireccionEnvio = false;
    QVariant idDireccionEnvio, envioNombre, envioDireccion, envioLocalidad, envioProvincia,
        envioCodigoPostal;
    // The text written to DIRECCIONENVIO: for a suite customer from its shipping address, for an
    // occasional one from its own address.
    QString textoDireccionEnvio;

    // Both customer queries start with name, company name, address, town, province, postal
    // code and tax id.
    void datosFiscales(const QVector<QVariant> &fila)
    {
        // QVector::value gives a null QVariant past the end, so a short row leaves the remaining
        // fields null instead of failing.
        nombre = fila.value(0);
        razonSocial = fila.value(1);
        direccion = fila.value(2);
        localidad = fila.value(3);
        provincia = fila.value(4);
        codigoPostal = fila.value(5);
        nif = fila.value(6);
    }
};

// m_sentencias runs on the data module's transaction, so look-ups see the same data the header is
// written with.
ClienteCabeceraRMA::ClienteCabeceraRMA(TDatosRMAClientes &rma, ContextoTrabajo &contexto)
    : m_rma(rma), m_contexto(contexto), m_sentencias(rma.transaccion())
{
}

ClienteCabeceraRMA::~ClienteCabeceraRMA() = default;

// ---------------------------------------------------------------------------------- data list

QStringList ClienteCabeceraRMA::lineasDatosCliente() const
{
    const ConjuntoDatos &c = m_rma.IBDSETCabeceraRMAClientes;
    QStringList lineas;
    // A closed set or one with no current row gives no lines.
    if (!c.activo() || c.filaActual() < 0) return lineas;
    // A shipping address id above 0 replaces address, town, province and postal code with the
    // shipping address's; name, tax id and contact data always come from the header.
    const bool conDireccionEnvio = c.campo(QStringLiteral("ID_DIRECCIONENVIO")).comoEntero() > 0;
    auto direccion = [&](const char *cabecera, const char *envio) {
        return conDireccionEnvio ? texto(c, envio) : texto(c, cabecera);
    };
    // Empty values add no line, so a customer with no fax yields no fax line and no bare prefix.
    auto anadir = [&](const QString &prefijo, const QString &valor) {
        if (!valor.isEmpty()) lineas.append(prefijo + valor);
    };
    anadir({}, texto(c, "NOMBRE"));
    anadir({}, texto(c, "RAZONSOCIAL"));
    anadir({}, direccion("DIRECCION", "DIRENVIO_DIRECCION"));
    anadir({}, direccion("LOCALIDAD", "DIRENVIO_LOCALIDAD"));
    anadir({}, direccion("PROVINCIA", "DIRENVIO_PROVINCIA"));
    anadir(T::PrefijoCodigoPostal, direccion("CODIGOPOSTAL", "DIRENVIO_CODIGOPOSTAL"));
    anadir(T::PrefijoNif, texto(c, "NIF"));
    anadir(T::PrefijoTelefono, texto(c, "TELFCONTACTO"));
    anadir(T::PrefijoMovil, texto(c, "MOVILCONTACTO"));
    anadir(T::PrefijoFax, texto(c, "FAXCONTACTO"));
    anadir({}, texto(c, "EMAILCONTACTO"));
    return lineas;
}

// True only for a flag of exactly 1 on an open set with a current row.
bool ClienteCabeceraRMA::clienteOcasional() const
{
    const ConjuntoDatos &c = m_rma.IBDSETCabeceraRMAClientes;
    return c.activo() && c.filaActual() >= 0 &&
           c.campo(QStringLiteral("CLIENTEOCASIONALSN")).comoEntero() == 1;
}

// ---------------------------------------------------------------------------------- code shown

ClienteCabeceraRMA::DecisionCliente
ClienteCabeceraRMA::decidirCliente(const QVariant &clienteOcasionalSN, const QString &tipoCliente,
                                   const std::optional<QString> &codigoSuite,
                                   const std::optional<QString> &codigoOcasional)
{
    // Touches no data: from the header's flag and type and the codes found in both customer tables
    // it returns the code to show and whether the flag must be filled.
    DecisionCliente d;
    // A suite customer, else the occasional one with that id: what a header that says "not
    // occasional" shows.
    const QString suiteOOcasional =
        codigoSuite ? *codigoSuite : codigoOcasional.value_or(QString());
    // Example: a null flag, type TipoFinal and occasional code "X" give code "X", flag 1 and
    // corregir; with another type, or no occasional row, the suite code is shown, falling back to
    // the occasional one.
    if (clienteOcasionalSN.isNull()) {
        // Old headers did not say; the customer type tells an occasional customer's RMA.
        d.corregir = true;
        if (esTipoOcasional(tipoCliente.trimmed()) && codigoOcasional) {
            d.codigo = *codigoOcasional;
            d.clienteOcasionalSN = 1;
        } else {
            d.codigo = suiteOOcasional;
        }
        return d;
    }
    // Flag 1 shows only the occasional code, empty when it is missing; any other value takes the
    // suite code first.
    if (clienteOcasionalSN.toInt() == 1)
        d.codigo = codigoOcasional.value_or(QString());
    else
        d.codigo = suiteOOcasional;
    return d;
}

// Nothing when the id is not a customer of the working company group.
std::optional<QString> ClienteCabeceraRMA::codigoSuite(int idCliente)
{
    const QVector<QVariant> fila = m_sentencias.ejecutarUna(
        QStringLiteral("SELECT CODIGO FROM CLIENTES WHERE (IDCLIENTES = :ParIdCliente) AND "
                       "(GRUPOEMPRESAS = :ParIdGrupoEmpresas)"),
        {{QStringLiteral("ParIdCliente"), idCliente},
         {QStringLiteral("ParIdGrupoEmpresas"), m_contexto.IdGrupoEmpresas}});
    if (fila.isEmpty()) return std::nullopt;
    return textoDe(fila.value(0));
}

// AUXCLIENTES is looked up by id alone, with no company group filter.
std::optional<QString> ClienteCabeceraRMA::codigoOcasional(int idCliente)
{
    const QVector<QVariant> fila = m_sentencias.ejecutarUna(
        QStringLiteral("SELECT CODIGO FROM AUXCLIENTES WHERE (IDAUXCLI = :ParIdAuxCli)"),
        {{QStringLiteral("ParIdAuxCli"), idCliente}});
    if (fila.isEmpty()) return std::nullopt;
    return textoDe(fila.value(0));
}

// Both tables are searched with the same id because the header holds one CLIENTE value for either
// kind of customer; decidirCliente picks between them.
QString ClienteCabeceraRMA::cargarClienteCabecera()
{
    TbvIBDataSet &c = m_rma.IBDSETCabeceraRMAClientes;
    if (!c.activo() || c.filaActual() < 0) return {};
    const int idCliente = c.campo("CLIENTE").comoEntero();
    const DecisionCliente d =
        decidirCliente(c.campo("CLIENTEOCASIONALSN").valor(), c.campo("TIPOCLIENTE").comoTexto(),
                       codigoSuite(idCliente), codigoOcasional(idCliente));
    // Only a saved header at rest is put right: one being edited holds the user's changes,
    // which must not be posted behind the user's back.
    if (!d.corregir || c.estado() != EstadoConjunto::Navegacion) return d.codigo;
    // The edit and post run in their own unit of work; the inner catch cancels the edit before the
    // error goes on, so a failed post does not leave the set in edit, and confirmar is reached
    // only after a successful post. Errors other than OperacionAbortada reach the caller.
    try {
        UnidadDeTrabajo unidad(m_rma.transaccion());
        c.editar();
        try {
            c.campo("CLIENTEOCASIONALSN").fijarValor(d.clienteOcasionalSN);
            c.grabar();
        } catch (...) {
            if (c.enEdicion()) c.cancelar();
            throw;
        }
        unidad.confirmar();
    } catch (const OperacionAbortada &) {
        // The header's rules refused the edit and said why; the header stays as it was.
    }
    return d.codigo;
}

// ---------------------------------------------------------------------------------- choice

QString ClienteCabeceraRMA::textoDireccionEnvio(const QString &nombre, const QString &direccion,
                                                const QString &codigoPostal,
                                                const QString &localidad, const QString &provincia,
                                                const QString &telefono, const QString &movil)
{
    // Six parts joined by CR LF, postal code and town sharing one line through the separator;
    // empty parts still keep their line, so a missing mobile ends the text with a line break.
    return QStringList{nombre,    direccion, codigoPostal + T::SeparadorCodigoPostal + localidad,
                       provincia, telefono,  movil}
        .join(QStringLiteral("\r\n"));
}

// The preferred carrier, used when the customer has none of its own; an id of 0 or below proposes
// nothing.
void ClienteCabeceraRMA::agenciaPorDefecto(DatosCliente &d)
{
    const int idAgencia = m_rma.preferencias().IdAgencia;
    if (idAgencia <= 0) return;
    const QVector<QVariant> a = m_rma.CodigoNombreAgencia(idAgencia);
    // A preference pointing at a carrier that no longer exists proposes nothing.
    if (a.isEmpty()) return;
    d.hayAgencia = true;
    d.agencia = idAgencia;
    d.codigoAgencia = a.value(0);
    d.nombreAgencia = a.value(1);
    // The carrier's name doubles as the shipping form and is cut to its column by poner.
    d.formaEnvio = a.value(1);
    d.portesPagados = m_rma.preferencias().PortesPagadosSN;
}

// Nothing when the id is not a customer of the company group; the contact and shipping address
// look-ups may find no row without failing.
std::optional<ClienteCabeceraRMA::DatosCliente> ClienteCabeceraRMA::leerClienteSuite(int idCliente)
{
    const QVector<QVariant> c = m_sentencias.ejecutarUna(
        QStringLiteral(
            "SELECT C.NOMBRE, C.RAZONSOCIAL, C.DIRECCION, C.LOCALIDAD, C.PROVINCIA,\n"
            "  C.CODIGOPOSTAL, C.NIF, C.TELEFONO1, C.TELEFONO2, C.FAX, C.EMAIL1,\n"
            "  C.FORMAENVIO, C.TRANSPORTEINCLUIDO, C.AGENCIATRANSPORTE, AG.CODIGO, AG.NOMBRE\n"
            "FROM CLIENTES C\n"
            "  LEFT OUTER JOIN AGENCIASTRANSPORTE AG\n"
            "    ON (AG.IDAGENCIASTRANSPORTE = C.AGENCIATRANSPORTE)\n"
            "WHERE (C.IDCLIENTES = :ParIdCliente) AND (C.GRUPOEMPRESAS = :ParIdGrupoEmpresas)"),
        {{QStringLiteral("ParIdCliente"), idCliente},
         {QStringLiteral("ParIdGrupoEmpresas"), m_contexto.IdGrupoEmpresas}});
    if (c.isEmpty()) return std::nullopt;
    DatosCliente d;
    d.datosFiscales(c);
    d.telefono = c.value(7);
    d.movil = c.value(8);
    d.fax = c.value(9);
    d.email = c.value(10);
    // A carrier id above 0 brings the customer's own shipping form, paid-ports flag and carrier;
    // otherwise the preferences decide.
    if (c.value(13).toInt() > 0) {
        d.hayAgencia = true;
        d.formaEnvio = c.value(11);
        d.portesPagados = c.value(12).toInt();
        d.agencia = c.value(13);
        d.codigoAgencia = c.value(14);
        d.nombreAgencia = c.value(15);
    } else {
        agenciaPorDefecto(d);
    }

    const QVector<QVariant> p = m_sentencias.ejecutarUna(
        QStringLiteral("SELECT FIRST 1 IDPERSONASCONTACTO, NOMBRE, CARGO FROM PERSONASCONTACTO\n"
                       "WHERE (CLIENTE = :ParIdCliente) AND (PRINCIPAL = 1)\n"
                       "ORDER BY IDPERSONASCONTACTO"),
        {{QStringLiteral("ParIdCliente"), idCliente}});
    // No principal contact leaves these null, which clears the header's contact when written.
    d.idContacto = p.value(0);
    d.nombreContacto = p.value(1);
    d.cargoContacto = p.value(2);

    // The row marked principal comes first, else the one with the lowest id.
    const QVector<QVariant> e = m_sentencias.ejecutarUna(
        QStringLiteral("SELECT FIRST 1 IDDIRECCIONESENVIO, NOMBRE, DIRECCION, LOCALIDAD,\n"
                       "  CODIGOPOSTAL, PROVINCIA, TELEFONO1, TELEFONO2\n"
                       "FROM DIRECCIONESENVIO WHERE (CLIENTE = :ParIdCliente)\n"
                       "ORDER BY CASE WHEN PRINCIPALSN = 1 THEN 0 ELSE 1 END, IDDIRECCIONESENVIO"),
        {{QStringLiteral("ParIdCliente"), idCliente}});
    if (!e.isEmpty()) {
        d.hayDireccionEnvio = true;
        d.idDireccionEnvio = e.value(0);
        d.envioNombre = e.value(1);
        d.envioDireccion = e.value(2);
        d.envioLocalidad = e.value(3);
        d.envioCodigoPostal = e.value(4);
        d.envioProvincia = e.value(5);
        // Columns 4 and 3 are passed in that order because the text puts the postal code before
        // the town.
        d.textoDireccionEnvio = textoDireccionEnvio(
            textoDe(e.value(1)), textoDe(e.value(2)), textoDe(e.value(4)), textoDe(e.value(3)),
            textoDe(e.value(5)), textoDe(e.value(6)), textoDe(e.value(7)));
    }
    return d;
}

// An occasional customer carries its contact in its own row and has no shipping address rows, so
// elegirCliente clears the header's shipping address fields and the address text is built from its
// own address.
std::optional<ClienteCabeceraRMA::DatosCliente>
ClienteCabeceraRMA::leerClienteOcasional(int idCliente)
{
    const QVector<QVariant> c = m_sentencias.ejecutarUna(
        QStringLiteral(
            "SELECT X.NOMBRE, X.RAZONSOCIAL, X.DIRECCION, X.LOCALIDAD, X.PROVINCIA,\n"
            "  X.CODIGOPOSTAL, X.NIF, X.NOMBRECONTACTO, X.CARGOCONTACTO, X.TELFCONTACTO,\n"
            "  X.TELEFONOMOVIL, X.FAXCONTACTO, X.EMAILCONTACTO, X.TRANSPORTEINCLUIDO,\n"
            "  X.AGENCIATRANSPORTE, AG.CODIGO, AG.NOMBRE\n"
            "FROM AUXCLIENTES X\n"
            "  LEFT OUTER JOIN AGENCIASTRANSPORTE AG\n"
            "    ON (AG.IDAGENCIASTRANSPORTE = X.AGENCIATRANSPORTE)\n"
            "WHERE (X.IDAUXCLI = :ParIdAuxCli)"),
        {{QStringLiteral("ParIdAuxCli"), idCliente}});
    if (c.isEmpty()) return std::nullopt;
    DatosCliente d;
    d.datosFiscales(c);
    d.nombreContacto = c.value(7);
    d.cargoContacto = c.value(8);
    d.telefono = c.value(9);
    d.movil = c.value(10);
    d.fax = c.value(11);
    d.email = c.value(12);
    if (c.value(14).toInt() > 0) {
        d.hayAgencia = true;
        d.portesPagados = c.value(13).toInt();
        d.agencia = c.value(14);
        d.codigoAgencia = c.value(15);
        d.nombreAgencia = c.value(16);
        // Unlike a suite customer, whose shipping form is a column of its own, the shipping form
        // here is the carrier's name.
        d.formaEnvio = c.value(16);
    } else {
        agenciaPorDefecto(d);
    }
    d.textoDireccionEnvio = textoDireccionEnvio(
        textoDe(d.nombre), textoDe(d.direccion), textoDe(d.codigoPostal), textoDe(d.localidad),
        textoDe(d.provincia), textoDe(d.telefono), textoDe(d.movil));
    return d;
}

// Writes only into a header already in edit and never posts; false when the header is not in edit,
// the customer is not found or CLIENTE is refused.
bool ClienteCabeceraRMA::elegirCliente(int idCliente, bool ocasional,
                                       const QString &tipoClientePantalla)
{
    TbvIBDataSet &c = m_rma.IBDSETCabeceraRMAClientes;
    if (!c.activo() || !c.enEdicion()) return false;
    const std::optional<DatosCliente> leido =
        ocasional ? leerClienteOcasional(idCliente) : leerClienteSuite(idCliente);
    if (!leido) return false;
    const DatosCliente &d = *leido;

    // The header's own rule decides whether the customer may change; it has shown its
    // message and put the former customer back when it refuses.
    try {
        // CLIENTE goes first so that, when its rule aborts, no other field of the header has been
        // changed.
        poner(c, "CLIENTE", idCliente);
    } catch (const OperacionAbortada &) {
        return false;
    }
    poner(c, "CLIENTEOCASIONALSN", ocasional ? 1 : 0);
    poner(c, "TIPOCLIENTE", tipoClientePantalla.trimmed());
    poner(c, "NOMBRE", d.nombre);
    poner(c, "RAZONSOCIAL", d.razonSocial);
    poner(c, "DIRECCION", d.direccion);
    poner(c, "LOCALIDAD", d.localidad);
    poner(c, "PROVINCIA", d.provincia);
    poner(c, "CODIGOPOSTAL", d.codigoPostal);
    poner(c, "NIF", d.nif);
    poner(c, "NOMBRECONTACTO", d.nombreContacto);
    poner(c, "CARGOCONTACTO", d.cargoContacto);
    poner(c, "IDCONTACTO", d.idContacto);
    poner(c, "TELFCONTACTO", d.telefono);
    poner(c, "MOVILCONTACTO", d.movil);
    poner(c, "FAXCONTACTO", d.fax);
    poner(c, "EMAILCONTACTO", d.email);
    // Without a carrier of its own or by default the header keeps the one it had.
    if (d.hayAgencia) {
        poner(c, "FORMAENVIO", d.formaEnvio);
        poner(c, "PORTESPAGADOS", d.portesPagados);
        poner(c, "AGENCIATRANSPORTE", d.agencia);
        poner(c, "CODIGOAGENCIA", d.codigoAgencia);
        poner(c, "NOMBREAGENCIA", d.nombreAgencia);
    }
    // The shipping address belongs to the customer: the former customer's must not stay.
    poner(c, "ID_DIRECCIONENVIO", d.hayDireccionEnvio ? d.idDireccionEnvio : QVariant());
    poner(c, "DIRENVIO_NOMBRE", d.envioNombre);
    poner(c, "DIRENVIO_DIRECCION", d.envioDireccion);
    poner(c, "DIRENVIO_LOCALIDAD", d.envioLocalidad);
    poner(c, "DIRENVIO_PROVINCIA", d.envioProvincia);
    poner(c, "DIRENVIO_CODIGOPOSTAL", d.envioCodigoPostal);
    poner(c, "DIRECCIONENVIO", d.textoDireccionEnvio);
    return true;
}

// The id column depends on the table searched; a missing or null id chooses nothing and returns
// false.
bool ClienteCabeceraRMA::elegirCliente(const ConjuntoDatos &filaBusqueda, bool ocasional,
                                       const QString &tipoClientePantalla)
{
    const Campo *id = filaBusqueda.buscarCampo(ocasional ? QStringLiteral("IDAUXCLI")
                                                         : QStringLiteral("IDCLIENTES"));
    if (!id || id->esNulo()) return false;
    return elegirCliente(id->comoEntero(), ocasional, tipoClientePantalla);
}

// The occasional-customer search or the RMA customer search, as the caller asks.
DefinicionBusqueda ClienteCabeceraRMA::definicionBusqueda(bool ocasional)
{
    return rma::definicionBusqueda(ocasional ? TipoBusqueda::ClienteOcasional
                                             : TipoBusqueda::ClienteRMA);
}

} // namespace rma
