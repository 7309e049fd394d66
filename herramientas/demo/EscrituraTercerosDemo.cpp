/*
 * Writes the demo database's customers and suppliers, with their contact people and, for
 * customers, their delivery addresses. Each method opens one Insercion per table with its list of
 * columns, then passes one row of values per record. An Avance counts one step per customer or
 * supplier. Customers 1 and 2 come from clienteEmpresa and the rest from generarCliente with the
 * plan's seed, the same sequence planificarClientes walks. m_idContacto is shared by both methods,
 * so whichever runs second continues the contact ids where the first stopped.
 */
#include "herramientas/demo/EscrituraDemo.h"

#include "herramientas/demo/CatalogosDemo.h"
#include "herramientas/demo/InternoDemo.h"
#include "herramientas/demo/TercerosDemo.h"

namespace rma::demo {

void Escritor::clientes()
{
    // Each row passed to cli lists its values in this column order, so adding or moving a column
    // means changing every row.
    Insercion cli(m_t, m_lote, m_r, QStringLiteral("CLIENTES"),
                  {"IDCLIENTES",
                   "CODIGO",
                   "NOMBRE",
                   "RAZONSOCIAL",
                   "DIRECCION",
                   "LOCALIDAD",
                   "PROVINCIA",
                   "CODIGOPOSTAL",
                   "PAIS",
                   "NIF",
                   "TELEFONO1",
                   "TELEFONO2",
                   "FAX",
                   "EMAIL1",
                   "PAGINAWEB",
                   "CUENTACONTABLE",
                   "GRUPOEMPRESAS",
                   "GRUPOCLIENTE",
                   "TIPOCLIENTE",
                   "ZONA",
                   "FORMAPAGO",
                   "CARTERA",
                   "TARIFA",
                   "REGIMENIVA",
                   "MONEDA",
                   "AGENTEVENTA",
                   "BANCO",
                   "FORMAENVIO",
                   "TRANSPORTEINCLUIDO",
                   "AGENCIATRANSPORTE",
                   "PRECIOSIVAINCLUIDOSN",
                   "APLICARDTOSOBREIVA",
                   "APLICARFINCSOBREIVA",
                   "BLOQUEADO_SN",
                   "ALBARANVALORADO",
                   "FACTURAPORALBARAN",
                   "COPIASFACTURA",
                   "DESCUENTO1",
                   "DESCUENTO2",
                   "FECHAALTACLIENTE",
                   "FECHAALTA",
                   "USUARIOALTA"});
    Insercion con(m_t, m_lote, m_r, QStringLiteral("PERSONASCONTACTO"),
                  {"IDPERSONASCONTACTO", "NOMBRE", "CARGO", "EXTENSION", "EMAIL1", "FAX",
                   "TELEFONOMOVIL", "CLIENTE", "PRINCIPAL", "GRUPOEMPRESAS", "FECHAALTA",
                   "USUARIOALTA"});
    Insercion dir(m_t, m_lote, m_r, QStringLiteral("DIRECCIONESENVIO"),
                  {"IDDIRECCIONESENVIO", "CLIENTE", "NOMBRE", "DIRECCION", "LOCALIDAD",
                   "CODIGOPOSTAL", "PROVINCIA", "PAIS", "TELEFONO1", "EMAIL1", "PRINCIPALSN"});
    // The count is numClientes + 2 because ids 1 and 2 are the companies' own customers, written
    // before the generated ones.
    Avance avance(*this, QStringLiteral("Clientes"), m_p.numClientes + 2);
    // Delivery address ids increase across all customers in order. A customer's first address
    // therefore gets the id that planificarClientes stores as primeraDireccion, as long as both
    // walk the same customers in the same order.
    int idDireccion = 0;
    for (int idCliente = 1; idCliente <= m_p.numClientes + 2; ++idCliente) {
        const Tercero c = idCliente <= 2 ? clienteEmpresa(idCliente)
                                         : generarCliente(m_p.semilla, idCliente, m_p.inicio);
        // The customer, its contacts and the registration fields all share this 10:00 timestamp on
        // the registration day.
        const QDateTime fechaAlta = momento(c.alta, 10, 0);
        // The accounting account is "430" followed by the id padded to seven digits, so customer
        // 42 gets 4300000042. Optional texts go through texto, and the shipping name is cut to 25
        // characters.
        cli({c.id,
             c.codigo,
             c.nombre,
             c.razonSocial,
             c.direccion,
             c.localidad,
             c.provincia,
             c.cp,
             u("España"),
             c.nif,
             c.telefono1,
             texto(c.telefono2),
             texto(c.fax),
             c.email,
             texto(c.web),
             QStringLiteral("430") + ceros(c.id, 7),
             ConstructorDemo::kIdGrupo,
             c.grupoCliente,
             c.tipoCliente,
             c.zona,
             c.formaPago,
             1,
             c.tarifa,
             c.regimenIva,
             ConstructorDemo::kIdMonedaEuro,
             c.agenteVenta,
             c.banco,
             cortar(nombreAgencia(c.agencia), 25),
             0,
             c.agencia,
             0,
             0,
             0,
             0,
             1,
             0,
             1,
             c.descuento,
             0.0,
             fechaAlta,
             fechaAlta,
             1});
        // Only the first contact of each customer is flagged principal; the flag is reset before
        // the addresses so the same holds for them.
        bool principal = true;
        for (const Contacto &k : c.contactos) {
            con({++m_idContacto, k.nombre, k.cargo, k.extension, texto(k.email), texto(k.fax),
                 texto(k.movil), c.id, principal ? 1 : 0, ConstructorDemo::kIdGrupo, fechaAlta, 1});
            principal = false;
        }
        principal = true;
        for (const DireccionEnvio &d : c.direcciones) {
            // The street is cut to 128 characters to fit the column.
            dir({++idDireccion, c.id, d.nombre, cortar(d.direccion, 128), d.localidad, d.cp,
                 d.provincia, u("España"), d.telefono, d.email, principal ? 1 : 0});
            principal = false;
        }
        ++avance;
    }
}

void Escritor::proveedores()
{
    Insercion pro(m_t, m_lote, m_r, QStringLiteral("PROVEEDORES"),
                  {"IDPROVEEDORES", "CODIGO", "NOMBRE", "RAZONSOCIAL", "DIRECCION", "LOCALIDAD",
                   "PROVINCIA", "CODIGOPOSTAL", "PAIS", "NIF", "TELEFONO1", "TELEFONO2", "FAX",
                   "EMAIL1", "REPRESENTANTENOMBRE", "REPRESENTANTETELEFONO1", "GRUPOEMPRESAS",
                   "FECHAALTA", "USUARIOALTA"});
    Insercion con(m_t, m_lote, m_r, QStringLiteral("PERSONASCONTACTO"),
                  {"IDPERSONASCONTACTO", "NOMBRE", "CARGO", "EXTENSION", "EMAIL1", "FAX",
                   "TELEFONOMOVIL", "PROVEEDOR", "PRINCIPAL", "GRUPOEMPRESAS", "FECHAALTA",
                   "USUARIOALTA"});
    Avance avance(*this, QStringLiteral("Proveedores"), m_p.numProveedores);
    for (int idProveedor = 1; idProveedor <= m_p.numProveedores; ++idProveedor) {
        // Suppliers have no fixed leading entries: ids run from 1 to numProveedores.
        const Tercero p = generarProveedor(m_p.semilla, idProveedor);
        const QDateTime fechaAlta = momento(p.alta, 10, 0);
        // The representative's name and phone are taken from the first contact, so every generated
        // supplier needs at least one contact.
        pro({p.id, p.codigo, p.nombre, p.razonSocial, p.direccion, p.localidad, p.provincia, p.cp,
             u("España"), p.nif, p.telefono1, p.telefono2, p.fax, p.email,
             p.contactos.front().nombre, p.contactos.front().movil, ConstructorDemo::kIdGrupo,
             fechaAlta, 1});
        bool principal = true;
        for (const Contacto &k : p.contactos) {
            // Unlike customer contacts, supplier contact fields are passed as they are, without
            // texto.
            con({++m_idContacto, k.nombre, k.cargo, k.extension, k.email, k.fax, k.movil, p.id,
                 principal ? 1 : 0, ConstructorDemo::kIdGrupo, fechaAlta, 1});
            principal = false;
        }
        ++avance;
    }
}

} // namespace rma::demo
