/*
 * Maps the application preferences to an INI file through one table of section, key and member
 * pointer, and the same table drives both reading and writing. Each entry holds an int or QString
 * member of Preferencias in a variant. Reading converts integer keys and leaves missing or
 * unparsable ones at their defaults, while the single protected text is unsealed with the
 * installation key. Writing normalises a copy, seals the password first, then loads the existing
 * file, overwrites only the listed keys and saves. Separate per-user files supply a few warning
 * flags, and a form class's section is added there the first time it is seen.
 */
#include "contexto/Preferencias.h"

#include "contexto/ClaveProtegida.h"
#include "contexto/ConfiguracionSuite.h"
#include "contexto/FicheroIni.h"
#include "contexto/TextosAvisos.h"
#include "data/Mensajes.h"
#include "data/Sentencia.h"

#include <QFileInfo>

namespace rma {

namespace {

using P = Preferencias;

// Integer entries are never protected.
ClavePreferencia entero(const char *seccion, const char *clave, int P::*miembro)
{
    return {QString::fromLatin1(seccion), QString::fromLatin1(clave), miembro, false};
}

ClavePreferencia texto(const char *seccion, const char *clave, QString P::*miembro,
                       bool protegida = false)
{
    // protegida marks a value that is stored sealed through ClaveProtegida instead of as plain
    // text.
    return {QString::fromLatin1(seccion), QString::fromLatin1(clave), miembro, protegida};
}

// A text read back must be the text written: the reader trims blanks and drops one pair of
// enclosing quotes, so a value that would lose either goes between quotes. Line breaks cannot
// live in a key line; the edits that feed these values have none.
QString textoParaEscribir(QString valor)
{
    // CR and LF become spaces, so "a\r\nb" is written as "a  b".
    valor.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const bool blancos = !valor.isEmpty() && (valor.front().isSpace() || valor.back().isSpace());
    const bool comillas =
        valor.size() >= 2 && valor.startsWith(QLatin1Char('"')) && valor.endsWith(QLatin1Char('"'));
    // For example, " x" is written with quotes around it, and a text already wrapped in quotes
    // gets a second pair, so after the reader drops one pair the text is unchanged.
    if (blancos || comillas) return QLatin1Char('"') + valor + QLatin1Char('"');
    return valor;
}

std::optional<int> comoEntero(const std::optional<QString> &valor)
{
    if (!valor) return std::nullopt;
    bool ok = false;
    // The number is parsed in base 10 after trimming; an empty text, "12a" or a value beyond the
    // int range gives no number.
    const int n = valor->trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(n) : std::nullopt;
}

} // namespace

const std::vector<ClavePreferencia> &clavesPreferencias()
{
    // These are the names on disk, and some differ from their members ("AgenciaSN" fills
    // IdAgencia, "EntrarModoLista" fills ModoLista), so renaming a member does not change the
    // file. Only the password entry is built with protegida set.
    static const std::vector<ClavePreferencia> claves = {
        entero("Clientes", "AlmacenRMACliente", &P::AlmacenC),
        entero("Clientes", "SerieRMACliente", &P::SerieC),
        entero("Clientes", "SerieAbonoRMACliente", &P::IdSerieDocumentoAbono),
        entero("Clientes", "SerieRMAWeb", &P::IdSerieWeb),
        entero("Clientes", "DiasValidez", &P::DiasValidezC),
        entero("Clientes", "DiasSolucion", &P::DiasSolucionC),
        entero("Clientes", "ComprobarDiasValidez", &P::ComprobarDiasValidez),
        entero("Clientes", "ComprobarDiasSolucion", &P::ComprobarDiasSolucion),
        entero("Clientes", "EmpresaCliente", &P::EmpresaCliente),
        entero("Clientes", "AlmacenCambioDirecto", &P::AlmacenCambioDirecto),
        entero("Clientes", "AlmacenProductoTerminadoSN", &P::AlmacenProductoTerminadoSN),
        entero("Clientes", "Almacen_ProductoAveriado", &P::Almacen_ProductoAveriado),
        entero("Clientes", "DosMediosContacto", &P::DosMediosContacto_SN),
        entero("Clientes", "EmailClienteAux", &P::EmailClienteAux_SN),
        entero("Clientes", "EmpresaDestino", &P::EmpresaDestino_SN),
        entero("Clientes", "VerSoloUsuarioActivo_SN", &P::VerSoloUsuarioActivo_SN),
        entero("Clientes", "VerMapaVisorAlInicio_SN", &P::VerMapaVisorAlInicio_SN),
        entero("Clientes", "ControlGarantiaSegunFechaSN", &P::ControlGarantiaSegunFechaSN),
        entero("Clientes", "FechaEnvioSN", &P::FechaEnvioSN),
        entero("Clientes", "AgenciaSN", &P::IdAgencia),
        entero("Clientes", "Bultos", &P::Bultos),
        entero("Clientes", "Peso", &P::Peso),
        entero("Clientes", "PortesPagados", &P::PortesPagadosSN),
        texto("Clientes", "FormularioRecepcionMultiple", &P::FormularioRecepcionMultiple),
        entero("Clientes", "IdFormularioRecepcionMultiple", &P::IdFormularioRecepcionMultiple),
        texto("Clientes", "FormularioDefecto_1", &P::FormularioDefecto_1),
        texto("Clientes", "FormularioDefecto_2", &P::FormularioDefecto_2),
        entero("Clientes", "IdFormularioDefecto_1", &P::IdFormularioDefecto_1),
        entero("Clientes", "IdFormularioDefecto_2", &P::IdFormularioDefecto_2),
        entero("Clientes", "NCopiasFormularioDefecto_1", &P::NCopiasFormularioDefecto_1),
        entero("Clientes", "NCopiasFormularioDefecto_2", &P::NCopiasFormularioDefecto_2),
        entero("Clientes", "Pdf_Defecto_1", &P::Pdf_Defecto_1),
        entero("Clientes", "Pdf_Defecto_2", &P::Pdf_Defecto_2),
        texto("Clientes", "RutaFormularioDefecto_1", &P::RutaFormularioDefecto_1),
        texto("Clientes", "RutaFormularioDefecto_2", &P::RutaFormularioDefecto_2),

        entero("Proveedores", "AlmacenRMAProveedor", &P::AlmacenP),
        entero("Proveedores", "SerieRMAProveedor", &P::SerieP),
        entero("Proveedores", "DiasValidezP", &P::DiasValidezP),
        entero("Proveedores", "DiasSolucionP", &P::DiasSolucionP),

        entero("Comunes", "UnSoloArticuloPorRMACliente", &P::UnSoloArticuloCliente),
        entero("Comunes", "UnSoloArticuloPorRMAProveedor", &P::UnSoloArticuloProveedor),
        entero("Comunes", "EntrarModoLista", &P::ModoLista),
        entero("Comunes", "NumeroDisponibles", &P::NumDisponibles),
        entero("Comunes", "NoSolicitarRMAProveedor", &P::NoSolicitarRMAProveedor),
        entero("Comunes", "NoSolicitarRMACliente", &P::NoSolicitarRMACliente),
        entero("Comunes", "RecepcionEnAlmacenArtCli", &P::RecepcionEnAlmacenArtCli),

        entero("Series", "ActivarControlNumerosDeSerie", &P::ActivarControlNumerosDeSerie),

        entero("Correo", "CorreoAsignacion", &P::CorreoAsignacion),
        entero("Correo", "CorreoRecepcion", &P::CorreoRecepcion),
        entero("Correo", "CorreoSolucion", &P::CorreoSolucion),
        entero("Correo", "TextoAsignacionSN", &P::TextoAsignacionSN),
        entero("Correo", "TextoRecepcionSN", &P::TextoRecepcionSN),
        entero("Correo", "TextoSolucionSN", &P::TextoSolucionSN),
        entero("Correo", "EnviarCorreoAlTecnicoSN", &P::EnviarCorreoAlTecnicoSN),
        entero("Correo", "EnviarUnSoloCorreoEnRecepcionSN", &P::EnviarUnSoloCorreoEnRecepcionSN),

        texto("SMS_ESENDEX", "UsuarioESENDEX", &P::UsuarioESENDEX),
        texto("SMS_ESENDEX", "PaswwordESENDEX", &P::PaswwordESENDEX, true),
        texto("SMS_ESENDEX", "CuentaESENDEX", &P::CuentaESENDEX),
        entero("SMS_ESENDEX", "SMSAsignacion", &P::SMSAsignacion),
        entero("SMS_ESENDEX", "SMSRecepcion", &P::SMSRecepcion),
        entero("SMS_ESENDEX", "SMSSolucion", &P::SMSSolucion),
        entero("SMS_ESENDEX", "TextoSMSAsignacionSN", &P::TextoSMSAsignacionSN),
        entero("SMS_ESENDEX", "TextoSMSRecepcionSN", &P::TextoSMSRecepcionSN),
        entero("SMS_ESENDEX", "TextoSMSSolucionSN", &P::TextoSMSSolucionSN),
    };
    return claves;
}

QString rutaPreferencias()
{
    // The file sits beside the executable and has no extension.
    return carpetaEjecutable() + QStringLiteral("/PreferenciasRMA");
}

// ---------------------------------------------------------------------------- the file

void normalizarPreferencias(Preferencias &p)
{
    // A default form prints at least one copy: a missing key, 0 or less is one copy, the
    // number the screen shows and the one written back.
    for (int P::*copias : {&P::NCopiasFormularioDefecto_1, &P::NCopiasFormularioDefecto_2})
        p.*copias = qMax(kMinimoCopiasFormulario, p.*copias);
}

Preferencias leerPreferenciasIni(const FicheroIni &ini, const QString &rutaClave)
{
    Preferencias p;
    // Every listed key is looked up, and absent keys keep the Preferencias defaults.
    for (const ClavePreferencia &c : clavesPreferencias()) {
        const std::optional<QString> valor = ini.valor(c.seccion, c.clave);
        if (const auto *m = std::get_if<int P::*>(&c.miembro)) {
            // An integer that does not parse keeps its default silently; for example, "abc" for
            // Bultos leaves Bultos unchanged.
            if (const auto n = comoEntero(valor)) p.**m = *n;
            continue;
        }
        QString P::*m = std::get<QString P::*>(c.miembro);
        // A missing text key leaves the member as it is.
        if (!valor) continue;
        if (!c.protegida) {
            p.*m = *valor;
            continue;
        }
        try {
            // A ClaveProtegida is built from the installation key path for each protected key.
            p.*m = ClaveProtegida(rutaClave).desproteger(*valor);
        } catch (const ErrorClaveProtegida &e) {
            // When the sealed text cannot be opened, the password reads as empty, and both the raw
            // text and the error text are kept.
            p.*m = QString();
            p.PaswwordESENDEXIlegible = *valor;
            p.errorPaswwordESENDEX = e.texto();
        }
    }
    // The copy counts are raised to the minimum only after every key has been read.
    normalizarPreferencias(p);
    return p;
}

Preferencias leerFicheroPreferencias(const QString &ruta)
{
    // The key that unseals the password is found from the preferences file path.
    return leerPreferenciasIni(FicheroIni::leer(ruta), ClaveProtegida::rutaClaveInstalacion(ruta));
}

void escribirFicheroPreferencias(const QString &ruta, const Preferencias &original)
{
    // The method works on a copy, so the caller's values are not normalised.
    Preferencias p = original;
    normalizarPreferencias(p);
    // Any value other than 1 is written as 0, and the damaged-product store is cleared with it;
    // for example, 2 is written as 0 with store 0.
    if (p.AlmacenProductoTerminadoSN != 1) {
        p.AlmacenProductoTerminadoSN = 0;
        p.Almacen_ProductoAveriado = 0;
    }
    // The password is sealed before anything is written: a key that cannot be made leaves the
    // old file as it was.
    QString claveSellada;
    // With an empty password, the unreadable sealed text kept by the reader is written back, so an
    // unopened password survives the save; when that is empty too, the key is written empty.
    if (!p.PaswwordESENDEX.isEmpty())
        claveSellada = ClaveProtegida(ClaveProtegida::rutaClaveInstalacion(ruta))
                           .proteger(p.PaswwordESENDEX);
    else
        claveSellada = p.PaswwordESENDEXIlegible;

    // Starting from the file on disk keeps any sections and keys that this table does not list.
    FicheroIni ini = FicheroIni::leer(ruta);
    for (const ClavePreferencia &c : clavesPreferencias()) {
        QString valor;
        if (const auto *m = std::get_if<int P::*>(&c.miembro))
            valor = QString::number(p.**m);
        else if (c.protegida)
            valor = claveSellada;
        else
            valor = textoParaEscribir(p.*std::get<QString P::*>(c.miembro));
        // Integers go in as decimal text, and texts go in already quoted where textoParaEscribir
        // required it.
        ini.fijarCrudo(c.seccion, c.clave, valor);
    }
    // Nothing reports success; a save that fails throws with the absolute path in the message.
    if (!ini.guardar(ruta))
        throw ErrorPreferencias(QStringLiteral("No se pudo guardar el fichero de preferencias "
                                               "\"%1\". Compruebe que la carpeta permite escribir.")
                                    .arg(QFileInfo(ruta).absoluteFilePath()));
}

// ---------------------------------------------------------------------------- per user

QString rutaPreferenciasUsuario(const QString &usuario)
{
    // For example, user "USR1" gives "<executable folder>/PreferenciasUSR1.ini".
    return carpetaEjecutable() + QStringLiteral("/Preferencias") + usuario + QStringLiteral(".ini");
}

PreferenciasUsuarioSuite leerPreferenciasUsuario(const QString &usuario,
                                                 const QString &claseFormulario)
{
    PreferenciasUsuarioSuite r;
    const QString ruta = rutaPreferenciasUsuario(usuario);
    // A user with no file gets the PreferenciasUsuarioSuite defaults, and no file is created.
    if (!QFileInfo::exists(ruta)) return r;
    try {
        FicheroIni ini = FicheroIni::leerLatin1(ruta);
        const QString comunes = QStringLiteral("Comunes");
        const auto leerEntero = [&](const QString &clave, int porDefecto) {
            const std::optional<QString> v = ini.valor(comunes, clave);
            // A missing or blank value gives the default without any warning.
            if (!v || v->trimmed().isEmpty()) return porDefecto;
            if (const auto n = comoEntero(v)) return *n;
            const QString t = v->trimmed();
            // Besides integers, "true" and "false" in any letter case count as 1 and 0. Anything
            // else, such as "yes", shows a warning and gives the default.
            if (t.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0) return 1;
            if (t.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0) return 0;
            MostrarAviso(QStringLiteral("Error"),
                         QStringLiteral("Fallo al leer variable ") + clave);
            return porDefecto;
        };
        // Any non-zero integer turns a warning flag on, so 2 or -1 count as on.
        r.AvisarClienteBloqueado = leerEntero(QStringLiteral("AvisoClienteBloqueado"), 0) != 0;
        r.AvisarArticuloBloqueado = leerEntero(QStringLiteral("AvisoArticuloBloqueado"), 0) != 0;
        r.AvisarStock = leerEntero(QStringLiteral("AvisoStock"), 0) != 0;
        r.PreciosConIVACompras = leerEntero(QStringLiteral("PreciosConIVACompras"), 0);
        r.PreciosConIVAVentas = leerEntero(QStringLiteral("PreciosConIVAVentas"), 0);

        // A form class without a section gets one holding key "0" with value "0", and the file is
        // saved at once; an empty class name writes nothing.
        if (!claseFormulario.isEmpty() && !ini.tieneSeccion(claseFormulario)) {
            ini.fijarCrudo(claseFormulario, QStringLiteral("0"), QStringLiteral("0"));
            if (!ini.guardar(ruta))
                MostrarAviso(QStringLiteral("Error"),
                             QStringLiteral("Error al escribir: ") + claseFormulario);
        }
    } catch (const std::exception &e) {
        // Any failure while reading or writing is shown, and the values read so far are returned.
        MostrarAviso(QStringLiteral("Error en Preferencias"), textoDeError(e));
    }
    return r;
}

} // namespace rma
