/*
 * Generates the demo's fictitious customers and suppliers and the identifiers they carry: tax ids
 * with computed control characters, EAN-13 codes, phone numbers, e-mail domains and street
 * addresses. generarCliente and generarProveedor each open their own Aleatorio from the seed, a
 * stream and the id, then pass it through the small helpers, so every field depends on the order
 * of the draws. clienteEmpresa builds the two internal customers from fixed data and draws
 * nothing.
 */
#include "herramientas/demo/TercerosDemo.h"

#include "herramientas/demo/ConstructorDemo.h"
#include "herramientas/demo/InternoDemo.h"

namespace rma::demo {

// ---------------------------------------------------------------------------------------------
// Tax ids
// ---------------------------------------------------------------------------------------------

QString nifPersona(Aleatorio &a)
{
    // The control letter is the entry of this table at numero modulo 23; for 12345678 the
    // remainder is 14.
    static const char kLetras[] = "TRWAGMYFPDXBNJZSQVHLCKE";
    const int numero = a.entre(10000000, 79999999);
    return QString::number(numero) + QLatin1Char(kLetras[numero % 23]);
}

QString cifSociedad(Aleatorio &a, QChar letra)
{
    // All seven digits are drawn, then the first is drawn again within 0 to 5, so it never exceeds
    // 5.
    int d[7];
    for (int &x : d)
        x = a.entre(0, 9);
    d[0] = a.entre(0, 5);
    // Digits at indexes 1, 3 and 5 are added as they are; those at 0, 2, 4 and 6 are doubled and
    // the two decimal digits of each double added. For 4612345: 6+2+4 = 12, plus 8+2+6+(1+0) = 17,
    // gives 29.
    int pares = d[1] + d[3] + d[5];
    int impares = 0;
    for (int i : {0, 2, 4, 6}) {
        const int doble = 2 * d[i];
        impares += doble / 10 + doble % 10;
    }
    // The outer modulo turns a sum ending in 0 into control 0 rather than 10; for the sum 29 the
    // control is (10 - 9) % 10 = 1.
    const int control = (10 - (pares + impares) % 10) % 10;
    QString s(letra);
    for (int x : d)
        s += QChar(QLatin1Char(static_cast<char>('0' + x)));
    return s + QChar(QLatin1Char(static_cast<char>('0' + control)));
}

QString ean13(qint64 cuerpo)
{
    // 84 (Spain) + ten digits + check digit.
    QString s = QStringLiteral("84") + ceros(cuerpo % 10000000000LL, 10);
    // Weights alternate 1 and 3 from the first character. For cuerpo 1: 8·1 + 4·3 + 1·3 = 23, so
    // the check digit is 7 and the code is 8400000000017.
    int suma = 0;
    for (int i = 0; i < 12; ++i)
        suma += (s[i].unicode() - '0') * (i % 2 ? 3 : 1);
    return s + QString::number((10 - suma % 10) % 10);
}

QString telefono(Aleatorio &a, const char *prefijo)
{
    QString s = QString::fromLatin1(prefijo);
    // Random digits fill up to nine characters after the prefix; a prefix of nine or more
    // characters comes back unchanged.
    while (s.size() < 9)
        s += QChar(QLatin1Char(static_cast<char>('0' + a.entre(0, 9))));
    return s;
}

QString movil(Aleatorio &a)
{
    // Starts with 6 in 85% of calls and with 7 otherwise; eight random digits follow.
    QString s = a.probable(0.85) ? QStringLiteral("6") : QStringLiteral("7");
    while (s.size() < 9)
        s += QChar(QLatin1Char(static_cast<char>('0' + a.entre(0, 9))));
    return s;
}

// Lower case, no accents, only letters and digits: for e-mail addresses.
QString paraCorreo(const QString &texto)
{
    QString s;
    // Decomposition splits an accented letter into its base letter and a combining mark; the mark
    // is not ASCII, so only the base survives and "José Núñez" becomes "jose.nunez". Characters
    // such as commas or ampersands are dropped.
    for (QChar c : texto.normalized(QString::NormalizationForm_D)) {
        if (c.isLetterOrNumber() && c.unicode() < 128)
            s += c.toLower();
        else if (c == QLatin1Char(' ') || c == QLatin1Char('.') || c == QLatin1Char('-'))
            s += QLatin1Char('.');
    }
    // Adjacent separators leave runs of dots, collapsed here and then trimmed from both ends; an
    // input with no letters or digits gives an empty string.
    while (s.contains(QStringLiteral("..")))
        s.replace(QStringLiteral(".."), QStringLiteral("."));
    while (s.startsWith(QLatin1Char('.')))
        s.remove(0, 1);
    while (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

// The demo's e-mail addresses are under the reserved top-level domain .example so that a
// notification tried on the demo never reaches anybody.
QString dominio(const QString &nombre)
{
    QString s = paraCorreo(nombre);
    // Dots become hyphens, so "Taller Pérez" gives taller-perez before cortar with 40 and the
    // fixed ending.
    s.replace(QLatin1Char('.'), QLatin1Char('-'));
    return cortar(s, 40) + QStringLiteral(".example");
}

QString codigoPostal(Aleatorio &a, const Poblacion &p)
{
    // The number lies in cpBase to cpBase + cpRango - 1 and is written with ceros at width 5; with
    // cpBase 46000 and cpRango 25 that is 46000 to 46024.
    return ceros(p.cpBase + a.entre(0, p.cpRango - 1), 5);
}

QString direccionCalle(Aleatorio &a)
{
    // 12% of addresses come from kPoligonos with a nave number 1 to 40; the rest are a street and
    // number 1 to 180, and 40% of those add a floor 1 to 8.
    if (a.probable(0.12))
        return u(a.de(kPoligonos)) + QStringLiteral(", nave ") + QString::number(a.entre(1, 40));
    QString s = u(a.de(kCalles)) + QStringLiteral(", ") + QString::number(a.entre(1, 180));
    if (a.probable(0.4)) s += QStringLiteral(", ") + QString::number(a.entre(1, 8)) + u("º");
    return s;
}

// ---------------------------------------------------------------------------------------------
// Customers and suppliers
// ---------------------------------------------------------------------------------------------

Tercero generarCliente(quint64 semilla, int id, const QDate &inicio)
{
    // The generator depends only on the seed, the customer stream and the id, so the same customer
    // is rebuilt identically on each call; adding, removing or reordering any draw below changes
    // every later field of that customer.
    Aleatorio a(semilla, FlujoClientes, static_cast<quint64>(id));
    // Built once, on the first call, from each town's weight; elegir returns an index into
    // kPoblaciones.
    static const Ponderado poblaciones = [] {
        Ponderado p;
        for (const Poblacion &x : kPoblaciones)
            p.anadir(x.peso);
        return p;
    }();
    const Poblacion &pob = kPoblaciones[poblaciones.elegir(a)];
    Tercero c;
    c.id = id;
    c.codigo = QStringLiteral("C") + ceros(id, 6);
    c.sociedad = a.probable(0.65);
    const QString apellido = u(a.de(kApellidos));
    if (c.sociedad) {
        QString base;
        switch (a.entre(0, 2)) {
        case 0:
            base = u(a.de(kNegocios)) + QLatin1Char(' ') + apellido;
            break;
        case 1:
            base = u(a.de(kNegocios)) + QLatin1Char(' ') + u(a.de(kLugares));
            break;
        default:
            base = apellido + QStringLiteral(" y ") + u(a.de(kApellidos));
            break;
        }
        // forma 0 to 6 gives SL, 7 and 8 SA, 9 SLU; the tax id letter is A only for SA, B for the
        // other two.
        const int forma = a.entre(0, 9);
        const QString sufijo = forma < 7   ? QStringLiteral(" SL")
                               : forma < 9 ? QStringLiteral(" SA")
                                           : QStringLiteral(" SLU");
        c.nombre = cortar(base, 50);
        // The name is cut to 35 minus the suffix length before the suffix is added, so the suffix
        // itself is never cut.
        c.razonSocial = cortar(base, 35 - sufijo.size()) + sufijo;
        c.nif = cifSociedad(a, forma < 7 || forma == 9 ? QLatin1Char('B') : QLatin1Char('A'));
        c.email = QStringLiteral("info@") + dominio(base);
        c.web = QStringLiteral("www.") + dominio(base);
        c.regimenIva = a.probable(0.12) ? 2 : 1;
        // Group 1 half of the time, otherwise 2 with 0.6, otherwise 4 or 5 evenly: overall 50%,
        // 30%, 10% and 10%.
        c.grupoCliente = a.probable(0.5) ? 1 : (a.probable(0.6) ? 2 : (a.probable(0.5) ? 4 : 5));
        c.tipoCliente = a.probable(0.2) ? 1 : 2;
        c.descuento = a.de({0.0, 0.0, 0.0, 2.0, 5.0, 10.0});
    } else {
        // A private person gets a first name and two surnames, group and type 3, and no web,
        // discount or VAT regime draw.
        const QString persona = u(a.de(kNombres)) + QLatin1Char(' ') + apellido + QLatin1Char(' ') +
                                u(a.de(kApellidos));
        c.nombre = cortar(persona, 50);
        c.razonSocial = cortar(persona, 35);
        c.nif = nifPersona(a);
        // The mailbox is built from the first two space-separated words of the name plus a number
        // 1 to 99.
        c.email = paraCorreo(persona.section(QLatin1Char(' '), 0, 1)) +
                  QString::number(a.entre(1, 99)) + QStringLiteral("@correo.example");
        c.grupoCliente = 3;
        c.tipoCliente = 3;
    }
    c.direccion = direccionCalle(a);
    c.localidad = u(pob.localidad);
    c.provincia = u(pob.provincia);
    c.cp = codigoPostal(a, pob);
    c.telefono1 = telefono(a, pob.prefijo);
    if (a.probable(0.3)) c.telefono2 = movil(a);
    if (c.sociedad && a.probable(0.35)) c.fax = telefono(a, pob.prefijo);
    c.zona = pob.zona;
    c.delegacion = pob.delegacion;
    // Companies get payment form 1 to 4 and tarifa 3 when tipoCliente is 1, else 2; private
    // persons get form 1 or 4 and tarifa 1.
    c.formaPago = c.sociedad ? a.entre(1, 4) : (a.probable(0.5) ? 1 : 4);
    c.tarifa = c.sociedad ? (c.tipoCliente == 1 ? 3 : 2) : 1;
    c.agenteVenta = a.entre(1, 4);
    c.banco = a.entre(1, 3);
    c.agencia = a.entre(1, 3);
    // Registration falls up to 6 × 365 = 2190 days before inicio.
    c.alta = inicio.addDays(-a.entre(0, 6 * 365));

    // Companies have one contact, or two with 35%; private persons none or one.
    const int contactos = c.sociedad ? (a.probable(0.35) ? 2 : 1) : (a.probable(0.5) ? 1 : 0);
    for (int i = 0; i < contactos; ++i) {
        Contacto k;
        k.nombre = cortar(u(a.de(kNombres)) + QLatin1Char(' ') + u(a.de(kApellidos)), 35);
        k.cargo = c.sociedad ? u(a.de(kCargos)) : QStringLiteral("Titular");
        k.extension = telefono(a, pob.prefijo);
        k.email =
            c.sociedad ? paraCorreo(k.nombre) + QLatin1Char('@') + dominio(c.nombre) : c.email;
        k.movil = movil(a);
        if (!c.fax.isEmpty()) k.fax = c.fax;
        c.contactos.push_back(k);
    }
    // No extra addresses 70% of the time, one 21%, two 9%.
    const int direcciones = a.probable(0.3) ? (a.probable(0.3) ? 2 : 1) : 0;
    for (int i = 0; i < direcciones; ++i) {
        // 70% of extra addresses stay in the customer's town; the rest draw a town from the
        // weighted table again.
        const Poblacion &otra = a.probable(0.7) ? pob : kPoblaciones[poblaciones.elegir(a)];
        DireccionEnvio d;
        d.nombre = u(a.de(kNombresDireccion)) + QLatin1Char(' ') + u(otra.localidad);
        d.nombre = cortar(d.nombre, 35);
        d.direccion = direccionCalle(a);
        d.localidad = u(otra.localidad);
        d.cp = codigoPostal(a, otra);
        d.provincia = u(otra.provincia);
        d.telefono = telefono(a, otra.prefijo);
        d.email = c.email;
        c.direcciones.push_back(d);
    }
    return c;
}

// The company itself as a customer (internal RMAs of its own articles are made out to it).
Tercero clienteEmpresa(int id)
{
    // Draws nothing, so the result does not depend on any seed; any id other than
    // ConstructorDemo::kIdClienteEmpresaDemo gets the second, branch customer.
    Tercero c;
    c.id = id;
    c.sociedad = true;
    // An empty contact is added first so contactos[0] can be assigned in both branches; the braces
    // follow Contacto's field order, leaving the fax empty.
    c.contactos.push_back(Contacto{});
    if (id == ConstructorDemo::kIdClienteEmpresaDemo) {
        c.codigo = QStringLiteral("EMPRESA");
        c.nombre = u("Levante Informática (uso interno)");
        c.razonSocial = u("Levante Informática y Servicios SL");
        c.direccion = u("Avenida del Puerto, 214");
        c.localidad = QStringLiteral("Valencia");
        c.provincia = QStringLiteral("Valencia");
        c.cp = QStringLiteral("46023");
        c.nif = QStringLiteral("B46123457");
        c.telefono1 = QStringLiteral("963512340");
        c.email = QStringLiteral("sat@levante-informatica.example");
        c.contactos[0] = {u("Departamento SAT"),
                          u("Servicio técnico"),
                          QStringLiteral("963512341"),
                          c.email,
                          QString(),
                          QStringLiteral("610203040")};
    } else {
        c.codigo = QStringLiteral("DELEGAC");
        c.nombre = u("Servicios Técnicos Ibéricos (uso interno)");
        c.razonSocial = u("Servicios Técnicos Ibéricos SA");
        c.direccion = u("Carrer de Pujades, 77");
        c.localidad = QStringLiteral("Barcelona");
        c.provincia = QStringLiteral("Barcelona");
        c.cp = QStringLiteral("08018");
        c.nif = QStringLiteral("A08765431");
        c.telefono1 = QStringLiteral("933004500");
        c.email = QStringLiteral("sat@sti-iberica.example");
        c.delegacion = true;
        c.zona = 2;
        c.contactos[0] = {u("Departamento SAT"),
                          u("Servicio técnico"),
                          QStringLiteral("933004501"),
                          c.email,
                          QString(),
                          QStringLiteral("620304050")};
    }
    // Both internal customers share payment form, tarifa, group, type and registration date.
    c.formaPago = 1;
    c.tarifa = 1;
    c.grupoCliente = 2;
    c.tipoCliente = 3;
    c.alta = QDate(2015, 1, 2);
    return c;
}

Tercero generarProveedor(quint64 semilla, int id)
{
    // Suppliers use their own stream, so the number of customers does not change them; the town is
    // drawn with a.de rather than the weighted table.
    Aleatorio a(semilla, FlujoProveedores, static_cast<quint64>(id));
    const Poblacion &pob = a.de(kPoblaciones);
    Tercero p;
    p.id = id;
    p.codigo = QStringLiteral("P") + ceros(id, 5);
    p.sociedad = true;
    QString base;
    // The first kNumMarcas suppliers are named after the brand at the same 1-based position and
    // skip the name draw, so their later values come from other points of the stream.
    if (id <= kNumMarcas) {
        base = u(kMarcas[id - 1].nombre) + QStringLiteral(" Iberia");
    } else {
        switch (a.entre(0, 3)) {
        case 0:
            base = QStringLiteral("Mayorista ") + u(a.de(kNegocios)) + QLatin1Char(' ') +
                   u(a.de(kLugares));
            break;
        case 1:
            base = QStringLiteral("Importaciones ") + u(a.de(kApellidos));
            break;
        case 2:
            base = QStringLiteral("Grupo Distribuidor ") + u(a.de(kLugares));
            break;
        default:
            base = u(a.de(kNegocios)) + QStringLiteral(" Mayorista ") + u(a.de(kApellidos));
            break;
        }
    }
    // 40% are SA with tax id letter A, the rest SL with B.
    const bool anonima = a.probable(0.4);
    const QString sufijo = anonima ? QStringLiteral(" SA") : QStringLiteral(" SL");
    p.nombre = cortar(base, 35);
    p.razonSocial = cortar(base, 35 - sufijo.size()) + sufijo;
    p.nif = cifSociedad(a, anonima ? QLatin1Char('A') : QLatin1Char('B'));
    p.direccion = direccionCalle(a);
    p.localidad = u(pob.localidad);
    p.provincia = u(pob.provincia);
    p.cp = codigoPostal(a, pob);
    p.telefono1 = telefono(a, pob.prefijo);
    p.telefono2 = telefono(a, pob.prefijo);
    p.fax = telefono(a, pob.prefijo);
    p.email = QStringLiteral("rma@") + dominio(base);
    // One contact, or two with 30%; the first is Postventa, and each takes the supplier's fax.
    const int contactos = a.probable(0.3) ? 2 : 1;
    for (int i = 0; i < contactos; ++i) {
        Contacto k;
        k.nombre = cortar(u(a.de(kNombres)) + QLatin1Char(' ') + u(a.de(kApellidos)), 35);
        k.cargo = i == 0 ? QStringLiteral("Postventa") : u("Atención comercial");
        k.extension = telefono(a, pob.prefijo);
        k.email = paraCorreo(k.nombre) + QLatin1Char('@') + dominio(base);
        k.fax = p.fax;
        k.movil = movil(a);
        p.contactos.push_back(k);
    }
    // Registration is a fixed start plus 0 to 1500 days, independent of any inicio.
    p.alta = QDate(2014, 1, 1).addDays(a.entre(0, 1500));
    return p;
}

} // namespace rma::demo
