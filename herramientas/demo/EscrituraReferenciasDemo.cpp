// The fixed tables of the demo: what the documents, customers and articles refer to.

#include "herramientas/demo/EscrituraDemo.h"

#include "herramientas/demo/AleatorioDemo.h"
#include "herramientas/demo/CatalogosDemo.h"
#include "herramientas/demo/InternoDemo.h"
#include "herramientas/demo/TercerosDemo.h"

#include <memory>

namespace rma::demo {

// Fills the fixed tables in a set order: currencies and exchange rates, the group, companies and
// users, VAT rates, the code tables, warehouses, document series, transport agencies with their
// contacts, subjects, agents, and the fault and location list. The check runs before any insert.
void Escritor::referencias()
{
    m_comprobar();
    // Each inserter writes values positionally, so every row passed to it must list its values in
    // the same order as these columns. Each block's inserters are destroyed at its closing brace.
    auto ins = [&](const char *tabla, std::initializer_list<const char *> columnas) {
        return std::make_unique<Insercion>(m_t, m_lote, m_r, QString::fromLatin1(tabla), columnas);
    };
    {
        auto monedas =
            ins("MONEDAS", {"IDMONEDAS", "CODIGO", "NOMBRE", "SIMBOLO", "DECIMALESVISUALIZAR",
                            "EURO", "PESETA", "ZONAEURO", "FECHAALTA", "USUARIOALTA"});
        // The database's character set has no euro sign: the symbol of the euro is its code.
        (*monedas)({1, QStringLiteral("EUR"), QStringLiteral("Euro"), QStringLiteral("EUR"), 2, 1,
                    0, 1, alta(), 1});
        (*monedas)({2, QStringLiteral("USD"), u("Dólar estadounidense"), QStringLiteral("$"), 2, 0,
                    0, 0, alta(), 1});
        (*monedas)({3, QStringLiteral("GBP"), QStringLiteral("Libra esterlina"), u("£"), 2, 0, 0, 0,
                    alta(), 1});
        // Every currency pair is written in both directions, each with a sales and a purchase
        // rate.
        auto cambios =
            ins("CAMBIODIVISAS", {"MONEDAINICIO", "MONEDAFIN", "CAMBIOVENTAS", "CAMBIOCOMPRAS",
                                  "ULTIMAFECHACAMBIO", "FECHAALTA", "USUARIOALTA"});
        // All rates carry the same last-change moment: 18:00 on the day before the plan's
        // reference date.
        const QDateTime f = momento(m_p.referencia.addDays(-1), 18, 0);
        (*cambios)({1, 2, 1.0850, 1.0790, f, alta(), 1});
        (*cambios)({2, 1, 0.9217, 0.9268, f, alta(), 1});
        (*cambios)({1, 3, 0.8420, 0.8380, f, alta(), 1});
        (*cambios)({3, 1, 1.1876, 1.1933, f, alta(), 1});
    }
    {
        // The group's stock start date is the plan's start date at midnight, and its base currency
        // is the euro id used by the currency rows above.
        auto grupo =
            ins("GRUPOSEMPRESAS",
                {"IDGRUPOSEMPRESAS", "CODIGO", "NOMBRE", "FECHAALTAGRUPO", "OBSERVACIONES",
                 "MONEDABASE", "FECHASTOCKINICIAL", "CLAVE_SN", "FECHAALTA", "USUARIOALTA"});
        (*grupo)({ConstructorDemo::kIdGrupo, QStringLiteral("GLT"), u("Grupo Levante Tecnología"),
                  momento(QDate(2015, 1, 2), 9, 0),
                  u("Grupo de empresas de la base de demostración."),
                  ConstructorDemo::kIdMonedaEuro, momento(m_p.inicio, 0, 0), 0, alta(), 1});
        // Two companies share the group and the euro base currency. The values follow the 25
        // columns one for one, so adding a column means adding a value in the same place in both
        // rows.
        auto empresas = ins("EMPRESAS", {"IDEMPRESAS",
                                         "CODIGO",
                                         "NOMBRE",
                                         "RAZONSOCIAL",
                                         "NIF",
                                         "DIRECCION",
                                         "LOCALIDAD",
                                         "PROVINCIA",
                                         "PAIS",
                                         "CODIGOPOSTAL",
                                         "TELEFONO1",
                                         "TELEFONO2",
                                         "FAX",
                                         "EMAIL1",
                                         "EMAIL2",
                                         "GRUPOEMPRESAS",
                                         "MONEDABASE",
                                         "NUMEROSSERIE",
                                         "APLICARDTOPPSOBREIVA",
                                         "APLICARFINCSOBREIVA",
                                         "IVAPORTES",
                                         "DOBLESTOCK",
                                         "OBSERVACIONES",
                                         "FECHAALTA",
                                         "USUARIOALTA"});
        (*empresas)({ConstructorDemo::kIdEmpresaDemo,
                     QStringLiteral("LEV"),
                     ConstructorDemo::nombreEmpresaDemo(),
                     u("Levante Informática y Servicios SL"),
                     QStringLiteral("B46123457"),
                     u("Avenida del Puerto, 214"),
                     QStringLiteral("Valencia"),
                     QStringLiteral("Valencia"),
                     u("España"),
                     QStringLiteral("46023"),
                     QStringLiteral("963512340"),
                     QStringLiteral("963512341"),
                     QStringLiteral("963512349"),
                     QStringLiteral("sat@levante-informatica.example"),
                     QStringLiteral("administracion@levante-informatica.example"),
                     ConstructorDemo::kIdGrupo,
                     ConstructorDemo::kIdMonedaEuro,
                     1,
                     0,
                     0,
                     1,
                     0,
                     u("Empresa de la base de demostración del módulo RMA."),
                     alta(),
                     1});
        (*empresas)({ConstructorDemo::kIdEmpresaDelegacion,
                     QStringLiteral("STI"),
                     u("Servicios Técnicos Ibéricos"),
                     u("Servicios Técnicos Ibéricos SA"),
                     QStringLiteral("A08765431"),
                     u("Carrer de Pujades, 77"),
                     QStringLiteral("Barcelona"),
                     QStringLiteral("Barcelona"),
                     u("España"),
                     QStringLiteral("08018"),
                     QStringLiteral("933004500"),
                     QStringLiteral("933004501"),
                     QStringLiteral("933004509"),
                     QStringLiteral("sat@sti-iberica.example"),
                     QStringLiteral("admin@sti-iberica.example"),
                     ConstructorDemo::kIdGrupo,
                     ConstructorDemo::kIdMonedaEuro,
                     1,
                     0,
                     0,
                     1,
                     0,
                     u("Delegación de Barcelona del grupo."),
                     alta(),
                     1});
        // The SYSDBA user is written with VISIBLE 0, and the three named users after the first two
        // go to user group 2.
        auto usuarios = ins("USUARIOS", {"IDUSUARIOS", "USUARIO", "VISIBLE", "GRUPOUSUARIOS",
                                         "FECHAALTA", "USUARIOALTA"});
        (*usuarios)({ConstructorDemo::kIdUsuarioSysdba, QStringLiteral("SYSDBA"), 0, 1, alta(), 1});
        (*usuarios)(
            {ConstructorDemo::kIdUsuarioDemo, ConstructorDemo::usuarioDemo(), 1, 1, alta(), 1});
        (*usuarios)({3, QStringLiteral("ANA"), 1, 2, alta(), 1});
        (*usuarios)({4, QStringLiteral("JAVIER"), 1, 2, alta(), 1});
        (*usuarios)({5, QStringLiteral("LUCIA"), 1, 2, alta(), 1});
    }
    {
        // Each VAT row pairs a tax percentage with its surcharge percentage.
        auto iva = ins("TABLAIVA",
                       {"IDTABLAIVA", "CODIGO", "NOMBRE", "PORCENTAJEIVA", "PORCENTAJERECARGO"});
        (*iva)({1, QStringLiteral("G"), QStringLiteral("General"), 21.0, 5.2});
        (*iva)({2, QStringLiteral("R"), QStringLiteral("Reducido"), 10.0, 1.4});
        (*iva)({3, QStringLiteral("S"), QStringLiteral("Superreducido"), 4.0, 0.5});
        (*iva)({4, QStringLiteral("E"), QStringLiteral("Exento"), 0.0, 0.0});
    }
    // The code tables are written between VAT rates and warehouses.
    codigos();
    {
        auto almacenes =
            ins("ALMACENES",
                {"IDALMACENES", "CODIGO", "NOMBRE", "GRUPOEMPRESAS", "DIRECCION", "LOCALIDAD",
                 "PROVINCIA", "CODIGOPOSTAL", "PAIS", "NIF", "TELEFONO1", "EMAIL1", "RESPONSABLE",
                 "CAPACIDAD", "STOCKDISPONIBLE", "OBSERVACIONES", "FECHAALTA", "USUARIOALTA"});
        // Each warehouse is described once here and turned into a row in the loop below. The
        // disponible flag goes into STOCKDISPONIBLE and is 0 only for the faulty-goods warehouse.
        struct A
        {
            int id;
            const char *codigo, *direccion, *localidad, *provincia, *cp, *nif, *telefono, *email,
                *responsable, *notas;
            int disponible;
        };
        const A lista[] = {
            {ConstructorDemo::kIdAlmacenCentral, "CEN", "Avenida del Puerto, 214", "Valencia",
             "Valencia", "46023", "B46123457", "963512345", "almacen@levante-informatica.example",
             "Joaquín Peña", "Almacén principal de venta.", 1},
            {ConstructorDemo::kIdAlmacenSat, "SAT", "Calle de la Industria, 12", "Paterna",
             "Valencia", "46980", "B46123457", "961343210", "sat@levante-informatica.example",
             "Carlos Martínez", "Servicio técnico: recepción y reparación de RMAs y repuestos.", 1},
            {ConstructorDemo::kIdAlmacenAveriados, "AVE", "Calle de la Industria, 12", "Paterna",
             "Valencia", "46980", "B46123457", "961343211", "sat@levante-informatica.example",
             "Carlos Martínez",
             "Producto averiado pendiente de envío al proveedor o de destrucción.", 0},
            {ConstructorDemo::kIdAlmacenDelegacion, "BCN", "Carrer de Pujades, 77", "Barcelona",
             "Barcelona", "08018", "A08765431", "933004510", "almacen@sti-iberica.example",
             "Jordi Puig", "Almacén de la delegación de Barcelona.", 1},
        };
        // Every warehouse gets the same capacity of 5000, its name from nombreAlmacen and the
        // group id. Texts with accents go through u, and plain ASCII ones through fromLatin1.
        for (const A &x : lista)
            (*almacenes)({x.id, QString::fromLatin1(x.codigo), nombreAlmacen(x.id),
                          ConstructorDemo::kIdGrupo, u(x.direccion), u(x.localidad), u(x.provincia),
                          QString::fromLatin1(x.cp), u("España"), QString::fromLatin1(x.nif),
                          QString::fromLatin1(x.telefono), QString::fromLatin1(x.email),
                          u(x.responsable), 5000.0, x.disponible, u(x.notas), alta(), 1});
    }
    // Document series are written after warehouses and before agencies.
    series();
    {
        auto agencias = ins("AGENCIASTRANSPORTE", {"IDAGENCIASTRANSPORTE",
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
                                                   "EMAIL1",
                                                   "PERSONACONTACTO",
                                                   "CLIENTEAGENCIA",
                                                   "FORMAENVIO",
                                                   "GRUPOEMPRESAS",
                                                   "INTERVALOKG",
                                                   "KGSUPERADOS",
                                                   "PORCENTAJEINCREMENTOPORTES",
                                                   "PRECIOKGR",
                                                   "TRACKING",
                                                   "SEGURO_MINIMO",
                                                   "SEGURO_PORCENTAJEPORDEFECTO",
                                                   "FECHAALTA",
                                                   "USUARIOALTA"});
        // One main contact is written per agency, linked by AGENCIATRANSPORTE = i + 1, with ids
        // from the running m_idContacto counter.
        auto contactos =
            ins("PERSONASCONTACTO",
                {"IDPERSONASCONTACTO", "NOMBRE", "CARGO", "EXTENSION", "EMAIL1", "TELEFONOMOVIL",
                 "AGENCIATRANSPORTE", "PRINCIPAL", "GRUPOEMPRESAS", "FECHAALTA", "USUARIOALTA"});
        // The draws below use this generator in a fixed order, so adding, removing or reordering a
        // call changes every value drawn after it.
        Aleatorio a(m_p.semilla, FlujoProveedores, 999999);
        for (int i = 0; i < kNumAgencias; ++i) {
            // Agency ids run from 1 to kNumAgencias. The postal code is 46001 plus a draw from 0
            // to 24, padded to five digits (a draw of 7 gives 46008), and the insurance and
            // tracking values are non-zero only when the agency has a price per kg.
            const Agencia &ag = kAgencias[i];
            const QString nombre = u(ag.nombre);
            const QString correo = QStringLiteral("clientes@") + dominio(nombre);
            // The contact person is drawn from the name and surname lists and cut to 35 characters
            // wherever it is stored.
            const QString persona = u(a.de(kNombres)) + QLatin1Char(' ') + u(a.de(kApellidos));
            (*agencias)({i + 1,
                         QString::fromLatin1(ag.codigo),
                         nombre,
                         cortar(nombre + QStringLiteral(" SL"), 35),
                         direccionCalle(a),
                         QStringLiteral("Valencia"),
                         QStringLiteral("Valencia"),
                         ceros(46001 + a.entre(0, 24), 5),
                         u("España"),
                         cifSociedad(a, QLatin1Char('B')),
                         telefono(a, "96"),
                         correo,
                         cortar(persona, 35),
                         QStringLiteral("CLI-") + ceros(a.entre(1000, 9999), 4),
                         u(ag.formaEnvio),
                         ConstructorDemo::kIdGrupo,
                         ag.intervaloKg,
                         ag.minimoKg,
                         ag.incremento,
                         ag.precioKg,
                         ag.precioKg > 0 ? 0.5 : 0.0,
                         ag.precioKg > 0 ? 3.0 : 0.0,
                         ag.precioKg > 0 ? 1.5 : 0.0,
                         alta(),
                         1});
            (*contactos)({++m_idContacto, cortar(persona, 35),
                          QStringLiteral("Atención al cliente"), telefono(a, "96"), correo,
                          movil(a), i + 1, 1, ConstructorDemo::kIdGrupo, alta(), 1});
        }
    }
    {
        // Five subjects are written per company with one running id, so codes repeat across
        // companies while ids do not: the first company gets 1 to 5 and the next 6 to 10.
        auto asuntos = ins("ASUNTOS", {"IDASUNTOS", "CODIGO", "NOMBRE", "EMPRESA", "FECHAAPERTURA",
                                       "OBSERVACIONES", "FECHAALTA", "USUARIOALTA"});
        const char *const lista[][2] = {
            {"GAR", "Garantía"},
            {"REP", "Reparación fuera de garantía"},
            {"DOA", "Avería de origen (DOA)"},
            {"DEV", "Devolución comercial"},
            {"ERR", "Error en el envío"},
        };
        int n = 0;
        for (int empresa : kEmpresas)
            for (const auto &x : lista)
                (*asuntos)({++n, QString::fromLatin1(x[0]), u(x[1]), empresa,
                            momento(QDate(2015, 1, 2), 9, 0), nulo(), alta(), 1});
    }
    {
        auto agentes =
            ins("AGENTESVENTA", {"IDAGENTESVENTA", "EMPRESA", "CODIGO", "NOMBRE", "EMAIL1"});
        const char *const tecnicos[] = {"Carlos Martínez Ruiz", "Elena Sánchez Gómez",
                                        "Miguel Ángel Torres",  "Raquel Navarro Pérez",
                                        "Jordi Puig Ferrer",    "Marta Soler Vidal"};
        for (int i = 0; i < 6; ++i) {
            // The first four technicians belong to company 1 and the last two to company 2. Codes
            // are T01 to T06, and each email is built from the first two words of the name.
            const int empresa = i < 4 ? 1 : 2;
            const QString nombre = u(tecnicos[i]);
            (*agentes)({i + 1, empresa, QStringLiteral("T%1").arg(i + 1, 2, 10, QLatin1Char('0')),
                        nombre,
                        paraCorreo(nombre.section(QLatin1Char(' '), 0, 1)) + QLatin1Char('@') +
                            (empresa == 1 ? QStringLiteral("levante-informatica.example")
                                          : QStringLiteral("sti-iberica.example"))});
        }
        // Purchase agent codes restart in each company.
        auto compras = ins("AGENTESCOMPRA", {"IDAGENTESCOMPRA", "EMPRESA", "CODIGO", "NOMBRE"});
        (*compras)({1, 1, QStringLiteral("C01"), QStringLiteral("Pilar Romero Gil")});
        (*compras)({2, 1, QStringLiteral("C02"), u("Andrés Gil Moreno")});
        (*compras)({3, 2, QStringLiteral("C01"), u("Núria Costa Vidal")});
    }
    {
        // Faults (type A) and workshop locations (type L) share one table and one id sequence: the
        // 13 faults take ids 1 to 13 and the 8 locations 14 to 21. The customer RMA writer looks
        // faults up by code and hands out locations in id order.
        auto averias = ins("AVERIASLOCALIZACIONES",
                           {"IDAVERIASLOCALIZACIONES", "CODIGO", "NOMBRE", "TIPO", "OBSERVACIONES",
                            "GRUPOEMPRESAS", "FECHAALTA", "USUARIOALTA"});
        // Rows are listed as type, code, name, but the insert below takes code, name, type.
        const char *const lista[][3] = {
            {"A", "NOEN", "No enciende"},
            {"A", "PANT", "Pantalla rota o con píxeles muertos"},
            {"A", "BATE", "La batería no carga"},
            {"A", "RUID", "Ruido anómalo en el ventilador"},
            {"A", "TECL", "Teclado defectuoso"},
            {"A", "DISC", "Disco con sectores dañados"},
            {"A", "WIFI", "Sin conexión inalámbrica"},
            {"A", "CALO", "Se sobrecalienta"},
            {"A", "REIN", "Se reinicia solo"},
            {"A", "PAPE", "Atasco de papel"},
            {"A", "CARG", "Conector de carga dañado"},
            {"A", "GOLP", "Golpe en el transporte"},
            {"A", "SFAL", "Sin fallo aparente"},
            {"L", "EA1", "Estantería A, balda 1"},
            {"L", "EA2", "Estantería A, balda 2"},
            {"L", "EB1", "Estantería B, balda 1"},
            {"L", "EB2", "Estantería B, balda 2"},
            {"L", "BANC", "Banco de pruebas"},
            {"L", "CUAR", "Cuarentena"},
            {"L", "ESPR", "Pendiente de repuesto"},
            {"L", "SALI", "Zona de salida"},
        };
        int n = 0;
        for (const auto &x : lista)
            (*averias)({++n, QString::fromLatin1(x[1]), u(x[2]), QString::fromLatin1(x[0]), nulo(),
                        ConstructorDemo::kIdGrupo, alta(), 1});
    }
}

// Fills small lookup tables with code and name rows, ids starting at 1 in each table, then brands,
// manufacturers, article families and countries.
void Escritor::codigos()
{
    struct Tabla
    {
        const char *tabla;
        const char *clave;
        std::vector<std::pair<const char *, const char *>> filas;
    };
    // Each entry names the table, its key column and its code and name pairs in id order.
    const Tabla tablas[] = {
        {"FORMASPAGO",
         "IDFORMASPAGO",
         {{"CONT", "Contado"},
          {"T30", "Transferencia a 30 días"},
          {"R60", "Recibo a 60 días"},
          {"TARJ", "Tarjeta"}}},
        {"CARTERAS", "IDCARTERAS", {{"GEN", "Cartera general"}}},
        {"ZONAS",
         "IDZONAS",
         {{"LEV", "Levante"},
          {"CAT", "Cataluña"},
          {"CEN", "Centro"},
          {"NOR", "Norte"},
          {"SUR", "Andalucía"},
          {"BAL", "Illes Balears"},
          {"ARA", "Aragón"}}},
        {"RUTAS",
         "IDRUTAS",
         {{"R01", "Ruta Valencia ciudad"},
          {"R02", "Ruta Valencia provincia"},
          {"R03", "Ruta Castellón"},
          {"R04", "Ruta Alicante y Murcia"},
          {"R05", "Ruta Barcelona"}}},
        {"TARIFAS",
         "IDTARIFAS",
         {{"PVP", "Precio de venta al público"}, {"DIST", "Distribuidor"}, {"MAY", "Mayorista"}}},
        {"BANCOS",
         "IDBANCOS",
         {{"BTUR", "Banco del Turia"}, {"CMED", "Caja Mediterránea"}, {"BIBE", "Banca Ibérica"}}},
        {"GRUPOSCLIENTES",
         "IDGRUPOSCLIENTES",
         {{"TIEN", "Tiendas de informática"},
          {"EMPR", "Empresas"},
          {"PART", "Particulares"},
          {"ADMI", "Administración pública"},
          {"INST", "Instaladores"}}},
        {"TIPOSCLIENTES",
         "IDTIPOSCLIENTES",
         {{"MAY", "Mayorista"}, {"MIN", "Minorista"}, {"FIN", "Cliente final"}}},
        {"REGIMENESIVA",
         "IDREGIMENESIVA",
         {{"GEN", "Régimen general"},
          {"REQ", "Recargo de equivalencia"},
          {"EXE", "Exento (intracomunitario)"}}},
        {"GAMAS", "IDGAMAS", {{"BAS", "Básica"}, {"MED", "Media"}, {"PRO", "Profesional"}}},
        {"CARACTERISTICASEMPRESA",
         "IDCARACTERISTICASEMPRESA",
         {{"HAB", "Cliente habitual"}, {"PREF", "Cliente preferente"}}},
    };
    for (const Tabla &t : tablas) {
        // All these tables share the columns key, CODIGO, NOMBRE and GRUPOEMPRESAS. The inserter
        // is destroyed at the end of each loop turn.
        Insercion ins(m_t, m_lote, m_r, QString::fromLatin1(t.tabla),
                      {t.clave, "CODIGO", "NOMBRE", "GRUPOEMPRESAS"});
        int n = 0;
        for (const auto &[codigo, nombre] : t.filas)
            ins({++n, QString::fromLatin1(codigo), u(nombre), ConstructorDemo::kIdGrupo});
    }
    {
        // Brand i and manufacturer i share id i + 1 and the same code, and the manufacturer's name
        // is the brand name plus " Technologies".
        Insercion marcas(m_t, m_lote, m_r, QStringLiteral("MARCAS"),
                         {"IDMARCAS", "CODIGO", "NOMBRE", "GRUPOEMPRESAS"});
        Insercion fabricantes(m_t, m_lote, m_r, QStringLiteral("FABRICANTES"),
                              {"IDFABRICANTES", "CODIGO", "NOMBRE", "GRUPOEMPRESAS"});
        for (int i = 0; i < kNumMarcas; ++i) {
            marcas({i + 1, QString::fromLatin1(kMarcas[i].codigo), u(kMarcas[i].nombre),
                    ConstructorDemo::kIdGrupo});
            fabricantes({i + 1, QString::fromLatin1(kMarcas[i].codigo),
                         u(kMarcas[i].nombre) + QStringLiteral(" Technologies"),
                         ConstructorDemo::kIdGrupo});
        }
        Insercion fam(m_t, m_lote, m_r, QStringLiteral("FAMILIASARTICULOS"),
                      {"IDFAMILIASARTICULOS", "CODIGO", "NOMBRE", "GRUPOEMPRESAS"});
        int n = 0;
        // Family ids follow the order in which familias() returns them.
        for (const Familia &f : familias())
            fam({++n, QString::fromLatin1(f.codigo), u(f.nombre), ConstructorDemo::kIdGrupo});
    }
    {
        // Countries have no group column.
        Insercion paises(m_t, m_lote, m_r, QStringLiteral("PAISES"),
                         {"IDPAISES", "CODIGO", "CODIGO3", "NOMBRE"});
        const char *const lista[][3] = {{"ES", "ESP", "España"},     {"PT", "PRT", "Portugal"},
                                        {"FR", "FRA", "Francia"},    {"AD", "AND", "Andorra"},
                                        {"IT", "ITA", "Italia"},     {"DE", "DEU", "Alemania"},
                                        {"GB", "GBR", "Reino Unido"}};
        int n = 0;
        for (const auto &x : lista)
            paises({++n, QString::fromLatin1(x[0]), QString::fromLatin1(x[1]), u(x[2])});
    }
}

// Writes five document series per company, then one sales and one purchase invoice series per
// company. The series rows follow the 25 columns positionally.
void Escritor::series()
{
    Insercion s(m_t, m_lote, m_r, QStringLiteral("SERIESDOCUMENTOS"),
                {"IDSERIESDOCUMENTOS",
                 "EMPRESA",
                 "CODIGO",
                 "NOMBRE",
                 "DOCUMENTOINTERNO",
                 "ALBARANVENTASN",
                 "ALBARANVENTA",
                 "ALBARANCOMPRASN",
                 "ALBARANCOMPRA",
                 "PEDIDOVENTASN",
                 "PEDIDOVENTA",
                 "PEDIDOCOMPRASN",
                 "PEDIDOCOMPRA",
                 "PRESUPUESTOVENTASN",
                 "PRESUPUESTOVENTA",
                 "ENTRADAALMACENSN",
                 "ENTRADAALMACEN",
                 "SALIDAALMACENSN",
                 "SALIDAALMACEN",
                 "RMACLIENTE",
                 "RMAPROVEEDOR",
                 "SERIEFACTURAOFICIAL",
                 "SERIEFACTURACOMPRAOFICIAL",
                 "FECHAALTA",
                 "USUARIOALTA"});
    for (int empresa : kEmpresas) {
        // Series ids come from the general series id plus base + 2 to base + 5, where base is 0
        // for the demo company and 5 otherwise: the demo company's RMA series is 2 and the other
        // company's is 7.
        const int base = empresa == ConstructorDemo::kIdEmpresaDemo ? 0 : 5;
        const int general = serieGeneral(empresa);
        const QVariant fv = serieFacturasVenta(empresa);
        const QVariant fc = serieFacturasCompra(empresa);
        // The last delivery note numbers are looked up by the general series id and default to 0
        // when the plan has none.
        const QVariant ventas = m_p.ultimoAlbaranVenta.value(general, 0);
        const QVariant compras = m_p.ultimoAlbaranCompra.value(general, 0);
        // General series: numbers the suite's documents; no RMA counters.
        s({general,
           empresa,
           QStringLiteral("A"),
           QStringLiteral("Serie general"),
           0,
           1,
           ventas,
           1,
           compras,
           1,
           0,
           1,
           0,
           1,
           0,
           1,
           0,
           1,
           0,
           nulo(),
           nulo(),
           fv,
           fc,
           alta(),
           1});
        // The RMA series is internal, keeps its customer-RMA counter at 0 and leaves the
        // supplier-RMA counter null. The RMP series below does the reverse.
        s({base + 2,
           empresa,
           QStringLiteral("RMA"),
           QStringLiteral("RMA de clientes"),
           1,
           0,
           nulo(),
           0,
           nulo(),
           0,
           nulo(),
           0,
           nulo(),
           0,
           nulo(),
           0,
           nulo(),
           0,
           nulo(),
           0,
           nulo(),
           fv,
           fc,
           alta(),
           1});
        s({base + 3,
           empresa,
           QStringLiteral("RMP"),
           QStringLiteral("RMA a proveedores"),
           1,
           0,
           nulo(),
           0,
           nulo(),
           0,
           nulo(),
           0,
           nulo(),
           0,
           nulo(),
           0,
           nulo(),
           0,
           nulo(),
           nulo(),
           0,
           fv,
           fc,
           alta(),
           1});
        // Credit notes of solved RMAs are sales delivery notes of their own series.
        s({base + 4,
           empresa,
           QStringLiteral("ABO"),
           QStringLiteral("Abonos de RMA"),
           0,
           1,
           0,
           0,
           nulo(),
           0,
           nulo(),
           0,
           nulo(),
           0,
           nulo(),
           0,
           nulo(),
           0,
           nulo(),
           nulo(),
           nulo(),
           fv,
           fc,
           alta(),
           1});
        // The web RMA series has the same settings as the customer RMA series, only a different
        // code.
        s({base + 5,
           empresa,
           QStringLiteral("WEB"),
           QStringLiteral("RMA de la tienda web"),
           1,
           0,
           nulo(),
           0,
           nulo(),
           0,
           nulo(),
           0,
           nulo(),
           0,
           nulo(),
           0,
           nulo(),
           0,
           nulo(),
           0,
           nulo(),
           fv,
           fc,
           alta(),
           1});
    }
    // Invoice series ids come from the same helpers the document series rows used for their
    // invoice columns.
    Insercion f(m_t, m_lote, m_r, QStringLiteral("SERIESFACTURAS"),
                {"IDSERIESFACTURAS", "EMPRESA", "CODIGO", "NOMBRE", "FACTURAVENTA", "FACTURACOMPRA",
                 "FECHAALTA"});
    for (int empresa : kEmpresas) {
        const int fv = serieFacturasVenta(empresa);
        const int fc = serieFacturasCompra(empresa);
        // Each invoice row fills only its own direction's last number, looked up by its id with 0
        // as default, and leaves the other null.
        f({fv, empresa, QStringLiteral("FV"), QStringLiteral("Facturas de venta"),
           m_p.ultimaFacturaVenta.value(fv, 0), nulo(), alta()});
        f({fc, empresa, QStringLiteral("FC"), QStringLiteral("Facturas de compra"), nulo(),
           m_p.ultimaFacturaCompra.value(fc, 0), alta()});
    }
}

} // namespace rma::demo
