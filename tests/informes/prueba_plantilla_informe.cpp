// The template's stored text: exact round trips through bytes and files, and every kind of
// file that is not a readable template refused with its Spanish message, never a crash.
#include "InformePrueba.h"

#include "informes/ErrorPlantilla.h"
#include "informes/PlantillaInforme.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace rma;
using namespace rma::pruebas;

namespace {

// Every kind of band and item, and every member away from its default.
PlantillaInforme plantillaCompleta()
{
    // Starts from the listing template built with true. The code below indexes bands 0, 1 and 3
    // and uses last(), so that template must have at least four bands.
    PlantillaInforme p = plantillaListado(true);
    p.titulo = QStringLiteral("Adjudicación RMA «clientes»");
    // Each page value here has at most two decimals. Lengths are stored to the hundredth (see the
    // next test), so these values survive the exact round trip unchanged.
    p.pagina.horizontal = true;
    p.pagina.ancho = 148;
    p.pagina.alto = 210;
    p.pagina.margenIzquierdo = 12.5;
    p.pagina.margenSuperior = 7.25;
    // A reference, so the dataset name and the items appended below change the template's own
    // first band, not a copy.
    BandaInforme &titulo = p.bandas[0];
    titulo.conjunto = QStringLiteral("IBDSETEmpresa");
    ElementoInforme imagen;
    imagen.tipo = TipoElemento::Imagen;
    imagen.campo = QStringLiteral("LOGO");
    imagen.conjunto = QStringLiteral("IBDSETEmpresa");
    imagen.x = 100.25;
    imagen.ancho = 30;
    imagen.alto = 14;
    titulo.elementos.append(imagen);
    ElementoInforme barras;
    barras.tipo = TipoElemento::CodigoBarras;
    barras.campo = QStringLiteral("CODIGO");
    barras.x = 60;
    barras.ancho = 50;
    barras.alto = 15;
    // The font sets a name, a size of 7.5 and all three boolean members to true, so every font
    // member is written out and read back.
    barras.fuente = FuenteElemento{QStringLiteral("DejaVu Sans Mono"), 7.5, true, true, true};
    titulo.elementos.append(barras);
    ElementoInforme linea;
    linea.tipo = TipoElemento::Linea;
    linea.y = 15;
    linea.ancho = 190;
    linea.alto = 0;
    linea.grosor = 0.5;
    linea.color = QStringLiteral("#1f3a5c");
    titulo.elementos.append(linea);
    ElementoInforme caja;
    caja.tipo = TipoElemento::Recuadro;
    caja.ancho = 190;
    caja.alto = 8;
    caja.relleno = QStringLiteral("#e0e0e0");
    caja.grosor = 0;
    // Prepending puts the box ahead of band 1's existing items. The equality check after reading
    // therefore also proves that item order is kept.
    p.bandas[1].elementos.prepend(caja);
    // A field item with text wrapping and centred alignment, so both non-default text settings
    // take part in the round trip.
    ElementoInforme observaciones = campo(0, 0, 80, QStringLiteral("ARTICULO"));
    observaciones.ajustarTexto = true;
    observaciones.alineacion = Alineacion::Centro;
    p.bandas[3].elementos.append(observaciones);
    // Three expressions side by side at x 0, 20 and 40, each 20 wide, so the last band holds each
    // of the three expression kinds used here.
    p.bandas.last().elementos.append(expresion(0, 0, 20, TipoExpresion::NumeroPagina));
    p.bandas.last().elementos.append(expresion(20, 0, 20, TipoExpresion::TotalPaginas));
    p.bandas.last().elementos.append(expresion(40, 0, 20, TipoExpresion::FechaHora));
    return p;
}

TEST(PlantillaInforme, IdaYVueltaExactaPorBytesYFichero)
{
    const PlantillaInforme original = plantillaCompleta();
    const QByteArray bytes = original.aBytes();
    const PlantillaInforme leida = PlantillaInforme::desdeBytes(bytes);
    // Equality is checked on the structure first. The byte comparison after it also requires that
    // writing what was read reproduces the text character for character.
    EXPECT_TRUE(leida == original);
    EXPECT_EQ(leida.aBytes(), bytes) << "escribir lo leído da los mismos bytes";

    // A file under the type's default name holds the same text.
    QTemporaryDir dir;
    // ASSERT returns from the test, so the file checks below never run against an invalid folder.
    ASSERT_TRUE(dir.isValid());
    const QString ruta = dir.filePath(QStringLiteral("QRAdjudicacionRMA.QR2"));
    // Writes the template that was read back, not the original. The file must still equal the
    // bytes produced from the original.
    leida.aFichero(ruta);
    EXPECT_EQ(leerFichero(ruta), bytes);
    const PlantillaInforme importada = PlantillaInforme::desdeFichero(ruta);
    EXPECT_TRUE(importada == original);
    EXPECT_EQ(importada.aBytes(), bytes);

    // The text is stable and readable: identification first-class members, sorted keys.
    const QJsonObject raiz = QJsonDocument::fromJson(bytes).object();
    // The identification members sit at the root of the JSON object, next to pagina and bandas.
    EXPECT_EQ(raiz.value(QStringLiteral("formato")).toString(),
              QStringLiteral("plantilla-informe-rma"));
    EXPECT_EQ(raiz.value(QStringLiteral("version")).toInt(), 1);
    // The exact spacing matched here is that of QJsonDocument's indented output. horizontal = true
    // is stored as a word under "orientacion", not as a boolean.
    EXPECT_TRUE(bytes.contains("\"orientacion\": \"horizontal\""));
    EXPECT_TRUE(bytes.contains("\"margenes\""));
}

TEST(PlantillaInforme, LongitudesSeGuardanAlCentesimoYElTextoNoCambiaAlRegrabar)
{
    PlantillaInforme p = PlantillaInforme::nueva();
    // 10.004 is kept as 10.00. The third decimal is lost on writing, so the value read back is
    // 10.0.
    p.pagina.margenIzquierdo = 10.004;
    p.bandas[1].alto = 6.125;
    // x is 1/3, so 0.333… is written and read back as 0.33. The y of 2.675 and the band height of
    // 6.125 are only checked indirectly, through the byte comparisons below.
    p.bandas[1].elementos.append(texto(1.0 / 3.0, 2.675, 30, QStringLiteral("x")));
    const QByteArray bytes = p.aBytes();
    const PlantillaInforme leida = PlantillaInforme::desdeBytes(bytes);
    EXPECT_DOUBLE_EQ(leida.pagina.margenIzquierdo, 10.0);
    EXPECT_DOUBLE_EQ(leida.bandas[1].elementos[0].x, 0.33);
    // Rounding already happened on the first write, so writing the read template changes nothing.
    EXPECT_EQ(leida.aBytes(), bytes);
    // A second full cycle of reading and writing must still give the first bytes, so rounding
    // applied again to a rounded value is stable.
    EXPECT_EQ(PlantillaInforme::desdeBytes(leida.aBytes()).aBytes(), bytes);
}

// A valid template's JSON changed by one step, and the message the change must give.
struct CasoRechazo
{
    // Shown by SCOPED_TRACE, so a failure names the case.
    const char *nombre;
    // Receives a copy of the valid root object and returns the bytes to read. Some cases ignore
    // the object and return fixed bytes.
    std::function<QByteArray(QJsonObject)> cambio;
    QString mensaje; // the exact text, or the part after "La plantilla no se puede leer: "
};

QByteArray json(const QJsonObject &o)
{
    // QJsonDocument::toJson uses its indented format, the same layout the template writer
    // produces.
    return QJsonDocument(o).toJson();
}

// QJsonArray and QJsonObject are values. The changed band is therefore written back into the
// array, and the array into the root, or the change would be lost. indice must name an existing
// band.
QJsonObject conBanda(QJsonObject raiz, const std::function<void(QJsonObject &)> &cambio,
                     int indice = 0)
{
    QJsonArray bandas = raiz.value(QStringLiteral("bandas")).toArray();
    QJsonObject b = bandas[indice].toObject();
    cambio(b);
    bandas[indice] = b;
    raiz.insert(QStringLiteral("bandas"), bandas);
    return raiz;
}

// Always edits the first item of the first band, so that band must have at least one item. cambio
// is captured by reference, which holds because the lambda runs inside this call.
QJsonObject conElemento(QJsonObject raiz, const std::function<void(QJsonObject &)> &cambio)
{
    return conBanda(raiz, [&](QJsonObject &b) {
        QJsonArray elementos = b.value(QStringLiteral("elementos")).toArray();
        QJsonObject e = elementos[0].toObject();
        cambio(e);
        elementos[0] = e;
        b.insert(QStringLiteral("elementos"), elementos);
    });
}

// Most messages share this prefix. The version error (case "versión posterior") is the one case
// whose expected text does not start with it.
const QString kNoSeLee = QStringLiteral("La plantilla no se puede leer: ");

TEST(PlantillaInforme, LoQueNoEsUnaPlantillaLegibleSeRechazaConSuMensaje)
{
    // The same listing template as plantillaCompleta starts from. The band indices 2 and 3 used by
    // the cases below refer to its bands.
    const QByteArray valido = plantillaListado(true).aBytes();
    // Builds a change that deletes one root member. The captured pointer is a string literal, so
    // it outlives the cases.
    const auto quitar = [](const char *clave) {
        return [clave](QJsonObject o) {
            o.remove(QLatin1String(clave));
            return json(o);
        };
    };
    const std::vector<CasoRechazo> casos = {
        {"vacío", [](QJsonObject) { return QByteArray("  \n"); },
         kNoSeLee + QStringLiteral("está vacía.")},
        {"no es JSON", [](QJsonObject) { return QByteArray("TPF0\x01\x02QuickRep1"); },
         kNoSeLee + QStringLiteral("no es un texto JSON válido")},
        {"cortado a medias",
         [&valido](QJsonObject) { return valido.left(valido.size() / 2); },
         kNoSeLee + QStringLiteral("no es un texto JSON válido")},
        {"JSON de otra clase", [](QJsonObject) { return QByteArray("{\"nombre\": \"x\"}"); },
         kNoSeLee + QStringLiteral("no es una plantilla de informe de este programa.")},
        {"una lista", [](QJsonObject) { return QByteArray("[1, 2]"); },
         kNoSeLee + QStringLiteral("no es una plantilla de informe de este programa.")},
        {"versión posterior",
         [](QJsonObject o) {
             // A newer version number gets its own message, with the number in it and without the
             // usual prefix.
             o.insert(QStringLiteral("version"), 2);
             return json(o);
         },
         QStringLiteral("La plantilla es de una versión posterior (2) que este programa no "
                        "conoce.")},
        {"versión en texto",
         [](QJsonObject o) {
             // The value matches but is a string, so the version member's JSON type is checked,
             // not just its value.
             o.insert(QStringLiteral("version"), QStringLiteral("1"));
             return json(o);
         },
         kNoSeLee + QStringLiteral("la versión de la plantilla no es válida.")},
        {"sin versión", quitar("version"),
         kNoSeLee + QStringLiteral("la versión de la plantilla no es válida.")},
        {"sin bandas", quitar("bandas"),
         kNoSeLee + QStringLiteral("falta el miembro «bandas» en la plantilla.")},
        {"sin página", quitar("pagina"),
         kNoSeLee + QStringLiteral("falta el miembro «pagina» en la plantilla.")},
        {"bandas no es lista",
         [](QJsonObject o) {
             // bandas present but a string, so the member's type is checked separately from its
             // presence.
             o.insert(QStringLiteral("bandas"), QStringLiteral("detalle"));
             return json(o);
         },
         kNoSeLee + QStringLiteral("el miembro «bandas» de la plantilla debe ser una lista.")},
        {"banda sin alto",
         [](QJsonObject o) {
             // The message gives the path of the offending band, bandas[0].
             return json(conBanda(o, [](QJsonObject &b) { b.remove(QStringLiteral("alto")); }));
         },
         kNoSeLee + QStringLiteral("falta el miembro «alto» en bandas[0].")},
        {"banda sin elementos",
         [](QJsonObject o) {
             // The third argument selects the fourth band, so the path in the message must carry
             // index 3.
             return json(
                 conBanda(o, [](QJsonObject &b) { b.remove(QStringLiteral("elementos")); }, 3));
         },
         kNoSeLee + QStringLiteral("falta el miembro «elementos» en bandas[3].")},
        {"alto en texto",
         [](QJsonObject o) {
             return json(conBanda(o, [](QJsonObject &b) {
                 b.insert(QStringLiteral("alto"), QStringLiteral("seis"));
             }));
         },
         kNoSeLee + QStringLiteral("el miembro «alto» de bandas[0] debe ser un número.")},
        {"tipo de banda desconocido",
         [](QJsonObject o) {
             // "cuerpo" is not one of the band type names, and the message quotes the unknown
             // value back.
             return json(conBanda(o, [](QJsonObject &b) {
                 b.insert(QStringLiteral("tipo"), QStringLiteral("cuerpo"));
             }));
         },
         kNoSeLee +
             QStringLiteral("el valor «cuerpo» del miembro «tipo» de bandas[0] no existe.")},
        {"grupo sin campo",
         [](QJsonObject o) {
             // Band 2 is a group band, so campoGrupo is required there.
             return json(
                 conBanda(o, [](QJsonObject &b) { b.remove(QStringLiteral("campoGrupo")); }, 2));
         },
         kNoSeLee + QStringLiteral("bandas[2] es de grupo y no indica «campoGrupo».")},
        {"elemento sin x",
         [](QJsonObject o) {
             return json(conElemento(o, [](QJsonObject &e) { e.remove(QStringLiteral("x")); }));
         },
         kNoSeLee + QStringLiteral("falta el miembro «x» en bandas[0].elementos[0].")},
        {"elemento no es objeto",
         [](QJsonObject o) {
             return json(conBanda(o, [](QJsonObject &b) {
                 // Replaces the item list with one number, so the first item is not an object at
                 // all.
                 b.insert(QStringLiteral("elementos"), QJsonArray{3});
             }));
         },
         kNoSeLee + QStringLiteral("bandas[0].elementos[0] debe ser un objeto.")},
        {"ancho negativo",
         [](QJsonObject o) {
             // -5 is below the allowed range of 0 to 10000. The message states both the value and
             // the range.
             return json(conElemento(o, [](QJsonObject &e) { e.insert(QStringLiteral("ancho"), -5); }));
         },
         kNoSeLee + QStringLiteral("el miembro «ancho» de bandas[0].elementos[0] vale -5, fuera "
                                   "del intervalo de 0 a 10000.")},
        {"negrita en texto",
         [](QJsonObject o) {
             return json(conElemento(o, [](QJsonObject &e) {
                 // The font object holds only negrita, set to a string. The type check must fire
                 // before any check for the missing font members.
                 e.insert(QStringLiteral("fuente"),
                          QJsonObject{{QStringLiteral("negrita"), QStringLiteral("sí")}});
             }));
         },
         kNoSeLee + QStringLiteral("el miembro «negrita» de bandas[0].elementos[0].fuente debe "
                                   "ser verdadero o falso.")},
        {"campo sin nombre de campo",
         [](QJsonObject o) {
             // The first item of band 0 is a field item. Without "campo" it is refused, and the
             // message names the item's kind in parentheses.
             return json(conElemento(o, [](QJsonObject &e) { e.remove(QStringLiteral("campo")); }));
         },
         kNoSeLee + QStringLiteral("bandas[0].elementos[0] (campo) no indica el campo.")},
        {"color mal escrito",
         [](QJsonObject o) {
             return json(conElemento(o, [](QJsonObject &e) {
                 e.insert(QStringLiteral("color"), QStringLiteral("rojo"));
             }));
         },
         kNoSeLee + QStringLiteral("el color «rojo» de bandas[0].elementos[0] no tiene la forma "
                                   "#RRGGBB.")},
        {"márgenes que no dejan sitio",
         [](QJsonObject o) {
             QJsonObject p = o.value(QStringLiteral("pagina")).toObject();
             // Only the left and right margins are given. 150 plus 80 leaves no usable width, and
             // this is refused with its own message.
             p.insert(QStringLiteral("margenes"),
                      QJsonObject{{QStringLiteral("izquierdo"), 150}, {QStringLiteral("derecho"), 80}});
             o.insert(QStringLiteral("pagina"), p);
             return json(o);
         },
         kNoSeLee + QStringLiteral("los márgenes no dejan sitio en la página.")},
    };
    // Parsed once. Each case receives its own copy through its std::function's by-value parameter.
    const QJsonObject base = QJsonDocument::fromJson(valido).object();
    for (const CasoRechazo &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const QByteArray bytes = caso.cambio(base);
        try {
            // The result is discarded: only whether it throws matters. An exception of any other
            // type is not caught and fails the whole test.
            PlantillaInforme::desdeBytes(bytes);
            ADD_FAILURE() << "se aceptó";
        } catch (const ErrorPlantilla &e) {
            // startsWith allows text after the expected part. For example, the parse error may add
            // more after "no es un texto JSON válido".
            EXPECT_TRUE(e.texto().startsWith(caso.mensaje)) << e.texto().toStdString();
        }
    }
}

// A file cut anywhere or with bytes changed at random is read or refused with ErrorPlantilla:
// nothing else escapes, and what is read writes back as a template that reads again.
TEST(PlantillaInforme, FicheroCortadoOAlteradoNuncaRompeLaLectura)
{
    const QByteArray valido = plantillaCompleta().aBytes();
    int leidas = 0, rechazadas = 0;
    // A template that is read must come back equal after writing and reading again. A refusal must
    // carry a message. Both outcomes are counted.
    const auto probar = [&](const QByteArray &bytes) {
        try {
            const PlantillaInforme p = PlantillaInforme::desdeBytes(bytes);
            EXPECT_TRUE(PlantillaInforme::desdeBytes(p.aBytes()) == p);
            ++leidas;
        } catch (const ErrorPlantilla &e) {
            EXPECT_FALSE(e.texto().isEmpty());
            ++rechazadas;
        }
    };
    // Prefixes of length 0, 7, 14 and so on. Length 0 gives empty input. The full length is never
    // reached here and is tried at the end.
    for (qsizetype n = 0; n < valido.size(); n += 7)
        probar(valido.left(n));
    quint32 semilla = 12345; // a fixed sequence, so a failure repeats
    const auto azar = [&semilla](quint32 tope) {
        // A linear congruential step taken modulo 2^32 through unsigned wraparound. From 12345,
        // the first call gives 87628868, and 87628868 >> 8 = 342300 before the modulo.
        semilla = semilla * 1664525u + 1013904223u;
        // Shifting drops the low bits. The modulo gives a value from 0 to tope - 1, so tope must
        // be positive.
        return (semilla >> 8) % tope;
    };
    // Mostly characters that keep the text JSON-like, so the checks after parsing run too.
    const QByteArray juego = QByteArrayLiteral(" 0123456789-.e\"{}[],:abtnxy\xc3\xff");
    for (int i = 0; i < 400; ++i) {
        QByteArray b = valido;
        // Two random positions are overwritten. They may coincide or repeat the byte already
        // there, so a variant can equal the valid text.
        for (int k = 0; k < 2; ++k)
            b[azar(static_cast<quint32>(b.size()))] =
                juego[azar(static_cast<quint32>(juego.size()))];
        probar(b);
    }
    // The unaltered file must read, which guarantees the leidas count below is above zero.
    probar(valido);
    // Both loops add to the refusal count. More than 400 refusals are needed from the prefixes and
    // the 400 variants together.
    EXPECT_GT(rechazadas, 400);
    EXPECT_GT(leidas, 0);
}

TEST(PlantillaInforme, FicherosQueNoSePuedenLeerOEscribirDicenCual)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Never created in the fresh temporary folder, so opening it must fail.
    const QString falta = dir.filePath(QStringLiteral("no-existe.QR2"));
    try {
        PlantillaInforme::desdeFichero(falta);
        ADD_FAILURE() << "se leyó un fichero que no existe";
    } catch (const ErrorPlantilla &e) {
        // The message must begin by naming the path that could not be opened.
        EXPECT_TRUE(e.texto().startsWith(QStringLiteral("No se puede abrir la plantilla «%1»").arg(falta)))
            << e.texto().toStdString();
    }

    // A failed save leaves the previous file whole.
    const QString ruta = dir.filePath(QStringLiteral("QREstadoArticulosRMA.QR2"));
    const PlantillaInforme p = plantillaListado(false);
    // First, a successful save whose bytes are checked again at the end.
    p.aFichero(ruta);
    // The "falta" subfolder is never created, so the save cannot open its target.
    const QString enCarpetaQueNoExiste = dir.filePath(QStringLiteral("falta/x.QR2"));
    // The failed save must throw ErrorPlantilla, not another exception type.
    EXPECT_THROW(p.aFichero(enCarpetaQueNoExiste), ErrorPlantilla);
    // The earlier file must still hold exactly the template's bytes after the failed save.
    EXPECT_EQ(leerFichero(ruta), p.aBytes());
}

} // namespace
