/*
 * Tests ClienteCabeceraRMA, which fills an RMA customer header either from a suite customer
 * (CLIENTES) or from an occasional customer (AUXCLIENTES). The first two tests call the static
 * rules decidirCliente and textoDireccionEnvio with no database. The rest build EntornoClientes,
 * which adds customers, contacts, shipping addresses and a carrier. They then drive the header
 * dataset through editar, anadir, grabar and cancelar while calling elegirCliente,
 * lineasDatosCliente and cargarClienteCabecera. Each result is checked twice: in the unposted
 * header fields, and in the CABECERARMACLIENTES row read back through enBd.
 */
#include "EntornoRMAClientes.h"

#include "data/ErrorBaseDatos.h"
#include "data/Sentencia.h"
#include "resolucion/BusquedaLookup.h"
#include "resolucion/BusquedaSql.h"
#include "rma_clientes/ClienteCabeceraRMA.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>

using namespace rma;
using namespace rma::pruebas;

namespace {

// Turns a UTF-8 literal into a QString, so accented names such as "Informática" or "Almacén" match
// what the database returns.
QString L(const char *texto)
{
    return QString::fromUtf8(texto);
}

// Id of the carrier inserted first by EntornoClientes. Its 35-character name is what makes the cut
// into FORMAENVIO visible when it is the preferred carrier.
constexpr int kAgenciaNombreLargo = 2;
// Same text as that carrier's NOMBRE. The test for customer 201 expects only kNombreLargo.left(25)
// in FORMAENVIO.
const QString kNombreLargo = QStringLiteral("Servicio Expreso Urgente Nacional S"); // 35

// The customers of these tests, besides customer 100 of the environment:
// - 200: its own carrier, two contacts (the second is the main one), two shipping addresses
//   (the second is the main one);
// - 201: no carrier, two shipping addresses, neither of them marked as main;
// - 202: a name and nothing else; 300: a customer of another company group;
// - occasional 100 ("0000007"), which shares its id with suite customer 100, and occasional
//   500 ("0000008") with a carrier of its own.
class EntornoClientes : public EntornoRMAClientes
{
public:
    // Runs the inserts in array order, then creates the ClienteCabeceraRMA under test on the
    // environment's rma() and modulos->contexto.
    EntornoClientes()
    {
        // Customer 200 and occasional 500 both point to carrier 1, which the later tests expect as
        // "MRW" / "Mensajería Rápida". Shipping address 3 has neither PRINCIPALSN nor PROVINCIA,
        // and address 4 has PRINCIPALSN 0.
        const char *sql[] = {
            "INSERT INTO AGENCIASTRANSPORTE (IDAGENCIASTRANSPORTE, CODIGO, NOMBRE, GRUPOEMPRESAS) "
            "VALUES (2, 'SEU', 'Servicio Expreso Urgente Nacional S', 2)",
            "INSERT INTO CLIENTES (IDCLIENTES, CODIGO, NOMBRE, RAZONSOCIAL, DIRECCION, LOCALIDAD, "
            "PROVINCIA, CODIGOPOSTAL, NIF, TELEFONO1, TELEFONO2, FAX, EMAIL1, FORMAENVIO, "
            "TRANSPORTEINCLUIDO, AGENCIATRANSPORTE, GRUPOEMPRESAS) VALUES (200, 'C200', "
            "'Distribuciones Sur', 'Distribuciones Sur SA', 'Calle Mayor 1', 'Sevilla', 'Sevilla', "
            "'41001', 'A41000001', '954000001', '600000001', '954000002', 'compras@sur.es', "
            "'MRW Urgente', 1, 1, 2)",
            "INSERT INTO CLIENTES (IDCLIENTES, CODIGO, NOMBRE, DIRECCION, LOCALIDAD, PROVINCIA, "
            "CODIGOPOSTAL, NIF, TELEFONO1, EMAIL1, TRANSPORTEINCLUIDO, GRUPOEMPRESAS) VALUES (201, "
            "'C201', 'Informática Norte', 'Av. Galicia 5', 'Oviedo', 'Asturias', '33005', "
            "'B33000002', '985000001', 'info@norte.es', 0, 2)",
            "INSERT INTO CLIENTES (IDCLIENTES, CODIGO, NOMBRE, GRUPOEMPRESAS) "
            "VALUES (202, 'C202', 'Particular', 2)",
            "INSERT INTO CLIENTES (IDCLIENTES, CODIGO, NOMBRE, GRUPOEMPRESAS) "
            "VALUES (300, 'C300', 'De otro grupo', 9)",
            "INSERT INTO PERSONASCONTACTO (IDPERSONASCONTACTO, NOMBRE, CARGO, CLIENTE, PRINCIPAL, "
            "GRUPOEMPRESAS) VALUES (1, 'Ana Ruiz', 'Administración', 200, 0, 2)",
            "INSERT INTO PERSONASCONTACTO (IDPERSONASCONTACTO, NOMBRE, CARGO, CLIENTE, PRINCIPAL, "
            "GRUPOEMPRESAS) VALUES (2, 'Luis Gil', 'Jefe de compras', 200, 1, 2)",
            "INSERT INTO DIRECCIONESENVIO (IDDIRECCIONESENVIO, CLIENTE, NOMBRE, DIRECCION, "
            "LOCALIDAD, CODIGOPOSTAL, PROVINCIA, TELEFONO1, PRINCIPALSN) VALUES (1, 200, "
            "'Almacén Sur', 'Polígono 3', 'Dos Hermanas', '41700', 'Sevilla', '954111111', 0)",
            "INSERT INTO DIRECCIONESENVIO (IDDIRECCIONESENVIO, CLIENTE, NOMBRE, DIRECCION, "
            "LOCALIDAD, CODIGOPOSTAL, PROVINCIA, TELEFONO1, TELEFONO2, PRINCIPALSN) "
            "VALUES (2, 200, 'Tienda Centro', 'Plaza Nueva 2', 'Sevilla', '41002', 'Sevilla', "
            "'954222222', '600222222', 1)",
            "INSERT INTO DIRECCIONESENVIO (IDDIRECCIONESENVIO, CLIENTE, NOMBRE, DIRECCION, "
            "LOCALIDAD, CODIGOPOSTAL) VALUES (3, 201, 'Delegación Gijón', 'Calle Corrida 8', "
            "'Gijón', '33206')",
            "INSERT INTO DIRECCIONESENVIO (IDDIRECCIONESENVIO, CLIENTE, NOMBRE, DIRECCION, "
            "LOCALIDAD, CODIGOPOSTAL, PROVINCIA, PRINCIPALSN) VALUES (4, 201, 'Delegación Avilés', "
            "'Calle Rivero 1', 'Avilés', '33402', 'Asturias', 0)",
            "INSERT INTO AUXCLIENTES (IDAUXCLI, CODIGO, NOMBRE, DIRECCION, LOCALIDAD, PROVINCIA, "
            "CODIGOPOSTAL, NIF, TELFCONTACTO, TELEFONOMOVIL, EMAILCONTACTO, TIPOCLIENTE, "
            "TRANSPORTEINCLUIDO) VALUES (100, '0000007', 'Pedro López', 'Calle Luna 3', 'Madrid', "
            "'Madrid', '28001', '12345678Z', '910000001', '650000001', 'pedro@correo.es', 'CF', 0)",
            "INSERT INTO AUXCLIENTES (IDAUXCLI, CODIGO, NOMBRE, RAZONSOCIAL, DIRECCION, LOCALIDAD, "
            "PROVINCIA, CODIGOPOSTAL, NIF, NOMBRECONTACTO, CARGOCONTACTO, TELFCONTACTO, "
            "TELEFONOMOVIL, FAXCONTACTO, EMAILCONTACTO, TIPOCLIENTE, TRANSPORTEINCLUIDO, "
            "AGENCIATRANSPORTE) VALUES (500, '0000008', 'Talleres Gómez', 'Talleres Gómez SL', "
            "'Ronda Sur 9', 'Murcia', 'Murcia', '30001', 'B30000003', 'Marta Gómez', 'Gerente', "
            "'968000001', '650000002', '968000002', 'taller@gomez.es', 'CM', 1, 1)",
        };
        for (const char *s : sql)
            ejecutar(L(s));
        cliente = std::make_unique<ClienteCabeceraRMA>(rma(), modulos->contexto);
    }

    // Dereferences without a check. cliente is set in the constructor and never reset, so it is
    // valid for the environment's lifetime.
    ClienteCabeceraRMA &cc() { return *cliente; }
    // Reads the header dataset's current field value, so unposted edits are seen. texto below
    // gives the same field as text.
    QVariant valor(const char *campo) { return cabecera().campo(L(campo)).valor(); }
    QString texto(const char *campo) { return cabecera().campo(L(campo)).comoTexto(); }
    QVariant enBd(int id, const char *columna)
    {
        return fila(L("SELECT ") + L(columna) + L(" FROM CABECERARMACLIENTES WHERE IDCABRMA = :I"),
                    {{QStringLiteral("I"), id}})
            .value(0);
    }

    std::unique_ptr<ClienteCabeceraRMA> cliente;
};

// NULL is only like NULL; other values compare as text.
QString t(const QVariant &v)
{
    // Lets EXPECT_EQ tell a NULL from an empty string: t(QVariant()) is "<NULL>" but t("") is "".
    // An int 2 and the text "2" still compare equal.
    return v.isNull() ? QStringLiteral("<NULL>") : v.toString();
}

// Builds the multi-line text the shipping address fields hold, e.g. {"a", "b"} gives "a\r\nb".
// Empty entries still add a separator.
QString lineas(std::initializer_list<const char *> l)
{
    QStringList r;
    for (const char *t : l)
        r.append(L(t));
    return r.join(QStringLiteral("\r\n"));
}

} // namespace

// --------------------------------------------------------------------------- rules without data

TEST(ClienteCabeceraRMA, CodigoMostradoYCorreccionDeCabecerasAntiguas)
{
    // Inputs to decidirCliente are the stored CLIENTEOCASIONALSN flag, TIPOCLIENTE, and the codes
    // of the suite and occasional customers with that id; nullopt means no such customer.
    const std::optional<QString> suite = QStringLiteral("C100");
    const std::optional<QString> ocasional = QStringLiteral("0000007");
    const std::optional<QString> ninguno;
    // The table shows these rules. Flag 1 gives the occasional code, or "" if it is gone. Flag 0
    // gives the suite code, or the occasional one if the suite customer is gone. A NULL flag
    // always asks for a correction, with flag 1 only for MEDI or FINA when an occasional customer
    // exists.
    const struct
    {
        const char *nombre;
        QVariant flag;
        const char *tipo;
        std::optional<QString> suite, ocasional;
        const char *codigo;
        bool corregir;
        int nuevoFlag;
    } casos[] = {
        {"ocasional", 1, "MEDI", suite, ocasional, "0000007", false, 0},
        {"ocasional que ya no existe", 1, "", suite, ninguno, "", false, 0},
        {"de la suite", 0, "MEDI", suite, ocasional, "C100", false, 0},
        {"de la suite que ya no existe", 0, "", ninguno, ocasional, "0000007", false, 0},
        {"antigua MEDI con ocasional", {}, "MEDI", suite, ocasional, "0000007", true, 1},
        {"antigua FINA con ocasional", {}, "FINA", ninguno, ocasional, "0000007", true, 1},
        {"antigua FINA sin ocasional", {}, "FINA", suite, ninguno, "C100", true, 0},
        {"antigua de otro tipo", {}, "CF", suite, ocasional, "C100", true, 0},
        {"antigua sin tipo", {}, "", suite, ocasional, "C100", true, 0},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        const auto d =
            ClienteCabeceraRMA::decidirCliente(c.flag, L(c.tipo), c.suite, c.ocasional);
        EXPECT_EQ(d.codigo, L(c.codigo));
        EXPECT_EQ(d.corregir, c.corregir);
        // The new flag only means something when a correction is asked for, so it is not checked
        // otherwise.
        if (c.corregir) {
            EXPECT_EQ(d.clienteOcasionalSN, c.nuevoFlag);
        }
    }
}

TEST(ClienteCabeceraRMA, TextoDeDireccionDeEnvio)
{
    // Name, address, "postal code  -  locality" with two spaces around the dash, province, first
    // phone and second phone. The empty second phone still gives its empty last line, so the text
    // ends in CRLF.
    EXPECT_EQ(ClienteCabeceraRMA::textoDireccionEnvio(L("Pedro"), L("Calle Luna 3"), L("28001"),
                                                      L("Madrid"), L("Madrid"), L("910"), {}),
              lineas({"Pedro", "Calle Luna 3", "28001  -  Madrid", "Madrid", "910", ""}));
}

// --------------------------------------------------------------------------- customer data list

TEST(ClienteCabeceraRMA, ListaDeDatosDelCliente)
{
    RMA_EXIGIR_BASE_DATOS();
    EntornoClientes e;
    // New header for customer kCliente. Each case below overwrites its columns directly in the
    // database.
    const int id = e.nuevaCabecera();
    // ID_DIRECCIONENVIO is last. When set, the shipping address's fields replace the header's own
    // address lines.
    const char *columnas[] = {"NOMBRE",        "RAZONSOCIAL", "DIRECCION",     "LOCALIDAD",
                              "PROVINCIA",     "CODIGOPOSTAL", "NIF",          "TELFCONTACTO",
                              "MOVILCONTACTO", "FAXCONTACTO", "EMAILCONTACTO", "ID_DIRECCIONENVIO"};
    // Lines use the prefixes CP:, NIF:, TELF:, MOVIL: and FAX:; the email has none. NULL or
    // all-blank values give no line. In the third case shipping address 2 has a phone, but no TELF
    // line appears because the header's TELFCONTACTO is NULL.
    const struct
    {
        const char *nombre;
        std::vector<QVariant> valores; // in the order of `columnas`
        QStringList esperado;
    } casos[] = {
        {"todo de la cabecera",
         {L("Distribuciones Sur"), L("Distribuciones Sur SA"), L("Calle Mayor 1"), L("Sevilla"),
          L("Sevilla"), L("41001"), L("A41000001"), L("954000001"), L("600000001"),
          L("954000002"), L("compras@sur.es"), {}},
         {L("Distribuciones Sur"), L("Distribuciones Sur SA"), L("Calle Mayor 1"), L("Sevilla"),
          L("Sevilla"), L("CP: 41001"), L("NIF: A41000001"), L("TELF: 954000001"),
          L("MOVIL: 600000001"), L("FAX: 954000002"), L("compras@sur.es")}},
        {"vacíos y blancos no dan línea",
         {L("Pedro López"), {}, L("Calle Luna 3"), L("  "), {}, L("28001"), {}, L("910000001"),
          {}, {}, L("pedro@correo.es"), {}},
         {L("Pedro López"), L("Calle Luna 3"), L("CP: 28001"), L("TELF: 910000001"),
          L("pedro@correo.es")}},
        {"la dirección de envío sustituye a la de la cabecera",
         {L("Distribuciones Sur"), {}, L("Calle Mayor 1"), L("Sevilla"), L("Sevilla"),
          L("41001"), {}, {}, {}, {}, {}, 2},
         {L("Distribuciones Sur"), L("Plaza Nueva 2"), L("Sevilla"), L("Sevilla"),
          L("CP: 41002")}},
        // The shipping address has no province: the header's is not taken instead.
        {"sin provincia en la dirección de envío",
         {L("Informática Norte"), {}, L("Av. Galicia 5"), L("Oviedo"), L("Asturias"),
          L("33005"), L("B33000002"), {}, {}, {}, {}, 3},
         {L("Informática Norte"), L("Calle Corrida 8"), L("Gijón"), L("CP: 33206"),
          L("NIF: B33000002")}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        QStringList asignaciones;
        QVariantHash parametros{{QStringLiteral("ID"), id}};
        // Builds "NOMBRE = :P0, RAZONSOCIAL = :P1, ..." with parameters P0 to P11 taken by index
        // from valores. valores must therefore have one entry per column, or at() fails.
        for (size_t i = 0; i < std::size(columnas); ++i) {
            asignaciones.append(L(columnas[i]) + L(" = :P") + QString::number(i));
            parametros.insert(L("P") + QString::number(i), c.valores.at(i));
        }
        e.ejecutar(L("UPDATE CABECERARMACLIENTES SET ") + asignaciones.join(L(", ")) +
                       L(" WHERE IDCABRMA = :ID"),
                   parametros);
        // Reopens the header so the dataset shows the row just written before the lines are built.
        e.rma().abrirRMA(id);
        EXPECT_EQ(e.cc().lineasDatosCliente(), c.esperado);
    }
    // With the header closed there is no data to list, and the result is an empty list.
    e.cabecera().cerrar();
    EXPECT_TRUE(e.cc().lineasDatosCliente().isEmpty());
}

// --------------------------------------------------------------------------- choosing a customer

TEST(ClienteCabeceraRMA, ElegirClienteDeLaSuite)
{
    RMA_EXIGIR_BASE_DATOS();
    EntornoClientes e;
    const int id = e.nuevaCabecera();
    // Every case reuses the same header, so cabeceraAnterior restores the prior customer's carrier
    // and address before each choice.
    TbvIBDataSet &c = e.cabecera();
    // The header had a carrier and a shipping address: a customer without carrier and without
    // a default keeps the carrier; the former customer's address never stays.
    auto cabeceraAnterior = [&] {
        c.editar();
        c.campo(L("AGENCIATRANSPORTE")).fijarValor(1);
        c.campo(L("FORMAENVIO")).fijarValor(L("Recogida propia"));
        c.campo(L("PORTESPAGADOS")).fijarValor(1);
        c.campo(L("ID_DIRECCIONENVIO")).fijarValor(1);
        c.campo(L("DIRECCIONENVIO")).fijarValor(L("Almacén Sur"));
        c.grabar();
    };

    // Expected header values after a choice. idDireccion and idContacto are NULL when the customer
    // has no address or contact.
    struct Esperado
    {
        QVariant agencia;
        const char *codigoAgencia, *nombreAgencia;
        QString formaEnvio;
        int portes;
        QVariant idDireccion;
        QString direccionEnvio;
        const char *contacto, *cargo;
        QVariant idContacto;
    };
    // Case 1: customer 200's own carrier beats preference 2, and its main address 2 and main
    // contact 2 are taken. Case 2: 201 has no carrier, so it gets preference 2 and the first
    // address, 3. Case 3: 202 has neither, so carrier 1 and "Recogida propia" stay and the address
    // is cleared.
    const struct
    {
        const char *nombre;
        int cliente;
        int agenciaPreferencia, portesPreferencia;
        const char *tipo;
        Esperado x;
    } casos[] = {
        {"con agencia propia y dirección principal (la segunda)", 200, kAgenciaNombreLargo, 0,
         "FINA",
         {1, "MRW", "Mensajería Rápida", L("MRW Urgente"), 1, 2,
          lineas({"Tienda Centro", "Plaza Nueva 2", "41002  -  Sevilla", "Sevilla", "954222222",
                  "600222222"}),
          "Luis Gil", "Jefe de compras", 2}},
        // The default carrier's name is cut to what FORMAENVIO holds.
        {"sin agencia: la de las preferencias; sin principal: la primera dirección", 201,
         kAgenciaNombreLargo, 1, "",
         {kAgenciaNombreLargo, "SEU", "Servicio Expreso Urgente Nacional S", kNombreLargo.left(25),
          1, 3, lineas({"Delegación Gijón", "Calle Corrida 8", "33206  -  Gijón", "", "", ""}),
          "", "", {}}},
        {"sin agencia ni preferencia: se queda la que había; sin dirección de envío", 202, 0, 1,
         "MEDI",
         {1, "MRW", "Mensajería Rápida", L("Recogida propia"), 1, {}, {}, "", "", {}}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // The preferences must be set before elegirCliente, which reads the default carrier and
        // carriage from them.
        e.preferencias.IdAgencia = caso.agenciaPreferencia;
        e.preferencias.PortesPagadosSN = caso.portesPreferencia;
        cabeceraAnterior();
        // Proves DIRENVIO_NOMBRE follows ID_DIRECCIONENVIO. Its later value then shows the old
        // address was really replaced.
        ASSERT_EQ(e.valor("DIRENVIO_NOMBRE").toString(), L("Almacén Sur"));
        // elegirCliente only changes a header in edit or insert; in navigation it returns false.
        c.editar();
        ASSERT_TRUE(e.cc().elegirCliente(caso.cliente, false, L(caso.tipo)));
        const Esperado &x = caso.x;
        EXPECT_EQ(e.valor("CLIENTE").toInt(), caso.cliente);
        EXPECT_EQ(e.valor("CLIENTEOCASIONALSN").toInt(), 0);
        EXPECT_EQ(e.texto("TIPOCLIENTE"), L(caso.tipo));
        EXPECT_EQ(t(e.valor("AGENCIATRANSPORTE")), t(x.agencia));
        EXPECT_EQ(e.texto("CODIGOAGENCIA"), L(x.codigoAgencia));
        EXPECT_EQ(e.texto("NOMBREAGENCIA"), L(x.nombreAgencia));
        EXPECT_EQ(e.texto("FORMAENVIO"), x.formaEnvio);
        EXPECT_EQ(e.valor("PORTESPAGADOS").toInt(), x.portes);
        EXPECT_EQ(t(e.valor("ID_DIRECCIONENVIO")), t(x.idDireccion));
        // DIRENVIO_NOMBRE should be the first line of the address text, or NULL when no address
        // was chosen.
        EXPECT_EQ(t(e.valor("DIRENVIO_NOMBRE")), x.idDireccion.isNull()
                                                      ? t({})
                                                      : x.direccionEnvio.section(L("\r\n"), 0, 0));
        EXPECT_EQ(e.texto("DIRECCIONENVIO"), x.direccionEnvio);
        EXPECT_EQ(e.texto("NOMBRECONTACTO"), L(x.contacto));
        EXPECT_EQ(e.texto("CARGOCONTACTO"), L(x.cargo));
        EXPECT_EQ(t(e.valor("IDCONTACTO")), t(x.idContacto));
        // The customer's master row. Positions match copiados: TELEFONO1, TELEFONO2, FAX and
        // EMAIL1 land in TELFCONTACTO, MOVILCONTACTO, FAXCONTACTO and EMAILCONTACTO. NULLs compare
        // as "".
        const QVector<QVariant> ficha = e.fila(
            L("SELECT NOMBRE, RAZONSOCIAL, DIRECCION, LOCALIDAD, PROVINCIA, CODIGOPOSTAL, NIF, "
              "TELEFONO1, TELEFONO2, FAX, EMAIL1 FROM CLIENTES WHERE IDCLIENTES = :C"),
            {{QStringLiteral("C"), caso.cliente}});
        const char *copiados[] = {"NOMBRE",       "RAZONSOCIAL", "DIRECCION",    "LOCALIDAD",
                                  "PROVINCIA",    "CODIGOPOSTAL", "NIF",         "TELFCONTACTO",
                                  "MOVILCONTACTO", "FAXCONTACTO", "EMAILCONTACTO"};
        for (int i = 0; i < int(std::size(copiados)); ++i)
            EXPECT_EQ(e.texto(copiados[i]), ficha.value(i).toString()) << copiados[i];
        // What the choice wrote is what gets saved.
        c.grabar();
        EXPECT_EQ(e.enBd(id, "CLIENTE").toInt(), caso.cliente);
        EXPECT_EQ(t(e.enBd(id, "ID_DIRECCIONENVIO")), t(x.idDireccion));
        EXPECT_EQ(e.enBd(id, "FORMAENVIO").toString(), x.formaEnvio);
        // The code is built from the id because the inserted suite codes are "C" plus the id, e.g.
        // 200 gives "C200".
        EXPECT_EQ(e.cc().cargarClienteCabecera(), L("C") + QString::number(caso.cliente));
    }
    // No case may have shown a dialog. On failure the last message is printed.
    EXPECT_TRUE(e.mensajes.dialogos.empty()) << e.mensajes.ultimo().texto.toStdString();
}

TEST(ClienteCabeceraRMA, ElegirClienteOcasional)
{
    RMA_EXIGIR_BASE_DATOS();
    EntornoClientes e;
    const int id = e.nuevaCabecera();
    TbvIBDataSet &c = e.cabecera();
    c.editar();
    // Choosing suite customer 200 first leaves its address and contact on the header, so the next
    // choice must clear them.
    ASSERT_TRUE(e.cc().elegirCliente(200, false, {}));
    ASSERT_TRUE(e.cc().elegirCliente(500, true, L("MEDI")));
    EXPECT_EQ(e.valor("CLIENTE").toInt(), 500);
    EXPECT_EQ(e.valor("CLIENTEOCASIONALSN").toInt(), 1);
    EXPECT_EQ(e.texto("TIPOCLIENTE"), L("MEDI"));
    // Built from AUXCLIENTES: name, address, "30001  -  Murcia", province, TELFCONTACTO and
    // TELEFONOMOVIL.
    EXPECT_EQ(e.texto("DIRECCIONENVIO"),
              lineas({"Talleres Gómez", "Ronda Sur 9", "30001  -  Murcia", "Murcia", "968000001",
                      "650000002"}));
    // The suite customer's shipping address and contact person are not this customer's.
    EXPECT_TRUE(e.valor("ID_DIRECCIONENVIO").isNull());
    EXPECT_TRUE(e.valor("DIRENVIO_DIRECCION").isNull());
    EXPECT_TRUE(e.valor("IDCONTACTO").isNull());
    EXPECT_EQ(e.texto("NOMBRECONTACTO"), L("Marta Gómez"));
    EXPECT_EQ(e.texto("MOVILCONTACTO"), L("650000002"));
    // The occasional customer has no FORMAENVIO column, so the name of its carrier 1 is used. Its
    // TRANSPORTEINCLUIDO 1 gives paid carriage.
    EXPECT_EQ(e.texto("FORMAENVIO"), L("Mensajería Rápida"));
    EXPECT_EQ(e.valor("PORTESPAGADOS").toInt(), 1);
    EXPECT_EQ(e.cc().lineasDatosCliente(),
              (QStringList{L("Talleres Gómez"), L("Talleres Gómez SL"), L("Ronda Sur 9"),
                           L("Murcia"), L("Murcia"), L("CP: 30001"), L("NIF: B30000003"),
                           L("TELF: 968000001"), L("MOVIL: 650000002"), L("FAX: 968000002"),
                           L("taller@gomez.es")}));
    c.grabar();
    // After posting, the header is known as occasional and shows the AUXCLIENTES code rather than
    // "C500".
    EXPECT_TRUE(e.cc().clienteOcasional());
    EXPECT_EQ(e.cc().cargarClienteCabecera(), L("0000008"));
    EXPECT_EQ(e.enBd(id, "CLIENTEOCASIONALSN").toInt(), 1);
}

// Outside edit or insert, or for a customer that is not there (or not of the group), the header
// is left alone and the caller shows the code it remembered.
TEST(ClienteCabeceraRMA, EleccionQueNoCambiaNada)
{
    RMA_EXIGIR_BASE_DATOS();
    EntornoClientes e;
    const int id = e.nuevaCabecera();
    TbvIBDataSet &c = e.cabecera();
    // The header is still in navigation after nuevaCabecera, so the choice is refused and nothing
    // is put into edit.
    EXPECT_FALSE(e.cc().elegirCliente(200, false, L("FINA")));
    EXPECT_EQ(c.estado(), EstadoConjunto::Navegacion);
    EXPECT_EQ(e.valor("CLIENTE").toInt(), EntornoRMAClientes::kCliente);

    c.editar();
    // Customer 300 belongs to group 9, so it is not found for this header.
    EXPECT_FALSE(e.cc().elegirCliente(300, false, {})); // another group's
    EXPECT_FALSE(e.cc().elegirCliente(999, true, {}));
    EXPECT_EQ(e.valor("CLIENTE").toInt(), EntornoRMAClientes::kCliente);
    EXPECT_EQ(e.texto("NOMBRE"), L("Taller Propio"));
    // Cancelling must leave the posted customer untouched, which proves the failed choices wrote
    // nothing.
    c.cancelar();
    EXPECT_EQ(e.enBd(id, "CLIENTE").toInt(), EntornoRMAClientes::kCliente);
}

// The header's rules refuse a change of customer to a user without the right; a new header may
// take any customer.
TEST(ClienteCabeceraRMA, CambioDeClienteSinPermiso)
{
    RMA_EXIGIR_BASE_DATOS();
    EntornoClientes e;
    const int id = e.nuevaCabecera();
    // Denies the right to change a header's customer; "0" is the access value passed as given.
    e.negarPermiso(L("TIPOACCESO_MODIFICAR_CLIENTE"), L("0"));
    TbvIBDataSet &c = e.cabecera();
    c.editar();
    EXPECT_FALSE(e.cc().elegirCliente(200, false, L("FINA")));
    EXPECT_TRUE(e.mensajes.ultimo().texto.contains(L("No tiene Permisos para modificar Clientes")))
        << e.mensajes.ultimo().texto.toStdString();
    EXPECT_EQ(e.valor("CLIENTE").toInt(), EntornoRMAClientes::kCliente);
    EXPECT_EQ(e.texto("NOMBRE"), L("Taller Propio"));
    // The refusal leaves nothing partly applied: no shipping address or carrier from customer 200
    // is written.
    EXPECT_TRUE(e.valor("ID_DIRECCIONENVIO").isNull());
    EXPECT_TRUE(e.valor("AGENCIATRANSPORTE").isNull());
    c.grabar();
    EXPECT_EQ(e.enBd(id, "CLIENTE").toInt(), EntornoRMAClientes::kCliente);

    // A newly inserted header is not a change of customer, so the same choice is accepted.
    c.anadir();
    EXPECT_TRUE(e.cc().elegirCliente(200, false, L("FINA")));
    EXPECT_EQ(e.valor("CLIENTE").toInt(), 200);
    c.cancelar();
}

// --------------------------------------------------------------------------- old headers

TEST(ClienteCabeceraRMA, CabecerasSinIndicadorDeClienteOcasional)
{
    RMA_EXIGIR_BASE_DATOS();
    // flagFinal is the flag expected both in the database and in the field. grabada says whether
    // loading had to post a correction.
    const struct
    {
        const char *nombre;
        QVariant flag;
        const char *tipo;
        int cliente;
        const char *codigo;
        QVariant flagFinal;
        bool grabada;
    } casos[] = {
        {"MEDI con ocasional de ese id", {}, "MEDI", 100, "0000007", 1, true},
        {"FINA sin ocasional de ese id", {}, "FINA", 200, "C200", 0, true},
        {"otro tipo: se graba tal cual", {}, "CF", 100, "C100", 0, true},
        {"ocasional", 1, "MEDI", 100, "0000007", 1, false},
        {"de la suite", 0, "", 100, "C100", 0, false},
        {"de la suite que no existe: el ocasional", 0, "", 500, "0000008", 0, false},
    };
    EntornoClientes e;
    const int id = e.nuevaCabecera();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Clearing USUMODIFICACION lets a posted correction show up as that stamp becoming
        // non-NULL.
        e.ejecutar(L("UPDATE CABECERARMACLIENTES SET CLIENTEOCASIONALSN = :F, TIPOCLIENTE = :T, "
                     "CLIENTE = :C, USUMODIFICACION = NULL WHERE IDCABRMA = :I"),
                   {{QStringLiteral("F"), c.flag},
                    {QStringLiteral("T"), L(c.tipo)},
                    {QStringLiteral("C"), c.cliente},
                    {QStringLiteral("I"), id}});
        e.rma().abrirRMA(id);
        // The history row count before loading, compared afterwards to detect a post.
        const auto historial = e.historial(id).size();
        EXPECT_EQ(e.cc().cargarClienteCabecera(), L(c.codigo));
        EXPECT_EQ(e.cabecera().estado(), EstadoConjunto::Navegacion);
        EXPECT_EQ(t(e.enBd(id, "CLIENTEOCASIONALSN")), t(c.flagFinal));
        EXPECT_EQ(t(e.valor("CLIENTEOCASIONALSN")), t(c.flagFinal));
        // A correction is a post of the header, with its stamp and its history row.
        EXPECT_EQ(e.enBd(id, "USUMODIFICACION").isNull(), !c.grabada);
        EXPECT_EQ(e.historial(id).size() > historial, c.grabada);
    }
    EXPECT_TRUE(e.mensajes.dialogos.empty()) << e.mensajes.ultimo().texto.toStdString();
}

// A header the user is editing keeps its pending changes unposted, and a user who may not
// change headers still sees the customer's code.
TEST(ClienteCabeceraRMA, CorreccionSinGrabarLoQueNoDebe)
{
    RMA_EXIGIR_BASE_DATOS();
    EntornoClientes e;
    const int id = e.nuevaCabecera();
    TbvIBDataSet &c = e.cabecera();
    // Makes the header old-style: a NULL flag with MEDI. The environment's customer 100 also
    // exists as occasional "0000007", so a correction would set the flag to 1.
    auto antigua = [&] {
        e.ejecutar(L("UPDATE CABECERARMACLIENTES SET CLIENTEOCASIONALSN = NULL, "
                     "TIPOCLIENTE = 'MEDI' WHERE IDCABRMA = :I"),
                   {{QStringLiteral("I"), id}});
        e.rma().abrirRMA(id);
    };

    antigua();
    c.editar();
    // A pending change that a correction posting the header would also save.
    c.campo(L("REFERENCIA")).fijarValor(L("pendiente"));
    // The code is worked out and shown, but the header stays in edit and neither REFERENCIA nor
    // the flag reaches the database.
    EXPECT_EQ(e.cc().cargarClienteCabecera(), L("0000007"));
    EXPECT_EQ(c.estado(), EstadoConjunto::Edicion);
    EXPECT_EQ(e.texto("REFERENCIA"), L("pendiente"));
    EXPECT_TRUE(e.enBd(id, "REFERENCIA").isNull());
    EXPECT_TRUE(e.enBd(id, "CLIENTEOCASIONALSN").isNull());
    c.cancelar();

    antigua();
    // Only a user allowed to modify headers may post the correction. Here the code is still
    // returned, nothing is posted, and a permission message is shown.
    e.negarPermiso(L("TIPOACCESO_CAB_RMACLIENTES"), L("L"));
    EXPECT_EQ(e.cc().cargarClienteCabecera(), L("0000007"));
    EXPECT_EQ(c.estado(), EstadoConjunto::Navegacion);
    EXPECT_TRUE(e.enBd(id, "CLIENTEOCASIONALSN").isNull());
    EXPECT_TRUE(e.mensajes.ultimo().texto.contains(TextosPermisos::Modificar))
        << e.mensajes.ultimo().texto.toStdString();
}

// --------------------------------------------------------------------------- look-ups

TEST(ClienteCabeceraRMA, BusquedasDeClientes)
{
    RMA_EXIGIR_BASE_DATOS();
    EntornoClientes e;
    e.nuevaCabecera();
    TbvIBDataSet &c = e.cabecera();
    c.editar();

    // Runs the same checks for the suite search and the occasional search.
    for (const bool ocasional : {false, true}) {
        SCOPED_TRACE(ocasional ? "ocasionales" : "de la suite");
        BusquedaLookup b;
        // The definition is bound to the test transaction, company and group, so group 9's
        // customer 300 is left out.
        aplicarDefinicion(b, ClienteCabeceraRMA::definicionBusqueda(ocasional),
                          {e.transaccion(), kEmpresa, kGrupo});
        QVariantHash leido;
        bool elegido = false;
        // Fired when the search confirms a row. It copies every result field into leido, then
        // passes the result dataset to the elegirCliente overload.
        b.OnConfirmarCambios = [&] {
            const ConjuntoDatos &r = *b.DataSetResultado();
            for (int i = 0; i < r.numeroCampos(); ++i)
                leido.insert(r.campo(i).nombre(), r.campo(i).valor());
            elegido = e.cc().elegirCliente(r, ocasional, L("FINA"));
        };
        // The lowercase "c200" still finds C200, so the suite code is matched without regard to
        // case.
        ASSERT_TRUE(b.CargarDataSetResultadoSinVentana(ocasional ? L("0000008") : L("c200"), true));
        EXPECT_TRUE(elegido);
        if (ocasional) {
            EXPECT_EQ(leido.value(L("IDAUXCLI")).toInt(), 500);
            EXPECT_EQ(leido.value(L("NOMBREAGENCIA")).toString(), L("Mensajería Rápida"));
            EXPECT_EQ(e.valor("CLIENTE").toInt(), 500);
        } else {
            EXPECT_EQ(leido.value(L("IDCLIENTES")).toInt(), 200);
            EXPECT_EQ(leido.value(L("NOMBRECONTACTO")).toString(), L("Luis Gil"));
            EXPECT_EQ(leido.value(L("CARGOCONTACTO")).toString(), L("Jefe de compras"));
            EXPECT_EQ(leido.value(L("TELEFONO1")).toString(), L("954000001"));
            EXPECT_EQ(leido.value(L("TELEFONO2")).toString(), L("600000001"));
            EXPECT_EQ(leido.value(L("FORMAENVIO")).toString(), L("MRW Urgente"));
            EXPECT_EQ(leido.value(L("TRANSPORTEINCLUIDO")).toInt(), 1);
            EXPECT_EQ(leido.value(L("IDAGENCIASTRANSPORTE")).toInt(), 1);
            EXPECT_EQ(leido.value(L("CODIGOAGENCIA")).toString(), L("MRW"));
            EXPECT_EQ(e.valor("CLIENTE").toInt(), 200);
            // Another group's customer is not offered.
            EXPECT_FALSE(b.CargarDataSetResultadoSinVentana(L("C300"), true));
        }

        // The search window's lists and counts: one row per customer whatever its contacts.
        const ConsultaBusqueda consulta =
            ConsultaBusqueda::analizar(ClienteCabeceraRMA::definicionBusqueda(ocasional).SQL);
        for (int modo : {0, 1, 2}) {
            SCOPED_TRACE(modo);
            PeticionScan p;
            p.modo = modo;
            // Only mode 0 filters by text: every suite code starts with "C" and both occasional
            // codes with "000".
            p.texto = modo == 0 ? (ocasional ? L("000") : L("C")) : QString();
            p.opciones = ClienteCabeceraRMA::definicionBusqueda(ocasional).OpcionesBusqueda;
            p.valorGrupoEmpresas = kGrupo;
            const SentenciasScan s = sentenciasScan(consulta, p);
            Sentencia lista(e.transaccion());
            lista.preparar(s.lista.texto());
            for (auto it = s.lista.parametros.cbegin(); it != s.lista.parametros.cend(); ++it)
                lista.fijar(it.key(), it.value());
            int filas = 0;
            lista.abrir();
            while (lista.siguiente())
                ++filas;
            // The suite count is one row per group customer (100, 200, 201, 202), even though 200
            // has two contacts. The occasional count covers 100 and 500.
            EXPECT_EQ(filas, ocasional ? 2 : 4);
            // The count statement must agree with the rows the list returns, or the search window
            // would show a wrong total.
            EXPECT_EQ(Sentencia::ejecutarUna(e.transaccion(), s.cuenta.texto(), s.cuenta.parametros)
                          .value(0)
                          .toInt(),
                      filas);
        }
    }
    // The header was only edited for the choices. Cancelling leaves it unposted before the final
    // check that no dialog was shown.
    c.cancelar();
    EXPECT_TRUE(e.mensajes.dialogos.empty()) << e.mensajes.ultimo().texto.toStdString();
}
