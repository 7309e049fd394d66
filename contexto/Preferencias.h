#pragma once

#include "data/ErrorBaseDatos.h"
#include "data/ErrorDataSet.h"

#include <QString>

#include <variant>
#include <vector>

namespace rma {

class FicheroIni;

// The installation's preferences ("PreferenciasRMA" next to the executable) while the program
// runs. Each member carries the name the screens know it by; its initial value is the default
// a missing key takes. Flags are 1 = on, any other value = off (screens test for 1).
struct Preferencias
{
    // --- [Clientes]
    int AlmacenC = 1;
    QString CodigoAlmacenDefecto; // code of the warehouse AlmacenC stands on
    int SerieC = 1;
    int IdSerieDocumentoAbono = 0;
    int IdSerieWeb = 0;
    int DiasValidezC = 15;
    int DiasSolucionC = 15;
    // 15 by default, which is off: only 1 turns the checks on.
    int ComprobarDiasValidez = 15;
    int ComprobarDiasSolucion = 15;
    int EmpresaCliente = 0;
    int AlmacenCambioDirecto = 0;
    int AlmacenProductoTerminadoSN = 0;
    int Almacen_ProductoAveriado = 0;
    QString CodigoAlmacen_ProductoAveriado;
    QString NombreAlmacen_ProductoAveriado;
    int DosMediosContacto_SN = 0;
    int EmailClienteAux_SN = 0;
    int EmpresaDestino_SN = 0;
    int VerSoloUsuarioActivo_SN = 0;
    int VerMapaVisorAlInicio_SN = 0;
    int ControlGarantiaSegunFechaSN = 0;
    int FechaEnvioSN = 0;
    int IdAgencia = 0;
    int Bultos = 0;
    int Peso = 0;
    int PortesPagadosSN = 0;
    QString FormularioRecepcionMultiple;
    int IdFormularioRecepcionMultiple = 0;
    QString FormularioDefecto_1;
    QString FormularioDefecto_2;
    int IdFormularioDefecto_1 = 0;
    int IdFormularioDefecto_2 = 0;
    // Copies printed of each default form: never fewer than kMinimoCopiasFormulario.
    int NCopiasFormularioDefecto_1 = 1;
    int NCopiasFormularioDefecto_2 = 1;
    int Pdf_Defecto_1 = 0;
    int Pdf_Defecto_2 = 0;
    QString RutaFormularioDefecto_1;
    QString RutaFormularioDefecto_2;

    // --- [Proveedores]
    int AlmacenP = 1;
    int SerieP = 1;
    int DiasValidezP = 15;
    int DiasSolucionP = 15;

    // --- [Comunes]
    int UnSoloArticuloCliente = 0;
    int UnSoloArticuloProveedor = 0;
    int ModoLista = 0;
    int NumDisponibles = 0; // 0 sold, 1 available, 2 all
    int NoSolicitarRMAProveedor = 0;
    int NoSolicitarRMACliente = 0;
    int RecepcionEnAlmacenArtCli = 0;

    // --- [Series]
    int ActivarControlNumerosDeSerie = 0;

    // --- [Correo]  0 off, 1 automatic, 2 ask
    int CorreoAsignacion = 0;
    int CorreoRecepcion = 0;
    int CorreoSolucion = 0;
    int TextoAsignacionSN = 0;
    int TextoRecepcionSN = 0;
    int TextoSolucionSN = 0;
    int EnviarCorreoAlTecnicoSN = 0;
    int EnviarUnSoloCorreoEnRecepcionSN = 0;

    // --- [SMS_ESENDEX]
    QString UsuarioESENDEX;
    // In clear only in memory: the file holds it sealed with the installation's key.
    QString PaswwordESENDEX;
    QString CuentaESENDEX;
    int SMSAsignacion = 0;
    int SMSRecepcion = 0;
    int SMSSolucion = 0;
    int TextoSMSAsignacionSN = 0;
    int TextoSMSRecepcionSN = 0;
    int TextoSMSSolucionSN = 0;

    // The stored password text when it could not be opened on this installation (empty when it
    // opened). Saving writes it back unchanged unless a new password was typed, so a key file
    // missing for a while does not cost the account its password.
    QString PaswwordESENDEXIlegible;
    // Why it could not be opened, for the user.
    QString errorPaswwordESENDEX;

    // Typing a new password drops the unreadable one.
    void fijarPaswwordESENDEX(const QString &clara)
    {
        PaswwordESENDEX = clara;
        PaswwordESENDEXIlegible.clear();
        errorPaswwordESENDEX.clear();
    }
};

// One key of the file and the member that holds it.
struct ClavePreferencia
{
    QString seccion;
    QString clave;
    std::variant<int Preferencias::*, QString Preferencias::*> miembro;
    bool protegida = false; // sealed with the installation's key
};

// The fewest copies a default form prints.
inline constexpr int kMinimoCopiasFormulario = 1;

// Brings values that cannot be used into their range (the copies of the default forms): done
// when the file is read and before it is written, so what the screens show is what is kept.
void normalizarPreferencias(Preferencias &p);

// Every key, in the order the file lists them (sections Clientes, Proveedores, Comunes,
// Series, Correo, SMS_ESENDEX).
const std::vector<ClavePreferencia> &clavesPreferencias();

// The preferences file cannot be written.
class ErrorPreferencias : public ErrorDataSet
{
public:
    using ErrorDataSet::ErrorDataSet;
};

// "PreferenciasRMA" in the executable's folder.
QString rutaPreferencias();

// Reads every key of the file into a fresh set of preferences: a missing file or key gives the
// default, an integer that is not a number gives the default. Nothing of the database is
// touched. The password is opened with the key of the file's installation (its folder); one
// that cannot be opened leaves PaswwordESENDEX empty and says why in errorPaswwordESENDEX.
Preferencias leerFicheroPreferencias(const QString &ruta);
Preferencias leerPreferenciasIni(const FicheroIni &ini, const QString &rutaClave);

// Writes every key (the lines of the file this module does not know stay as they are), the
// password sealed with the key of the file's installation (made there the first time). A warehouse for damaged goods that is not ticked is written as 0 with its
// flag. Throws ErrorPreferencias (nothing written) or ErrorClaveProtegida.
void escribirFicheroPreferencias(const QString &ruta, const Preferencias &p);

// --------------------------------------------------------------------------------------------
// The suite's per-user preferences ("Preferencias" + user + ".ini" in the executable's folder)
// that a record-maintenance screen reads when it is created.
struct PreferenciasUsuarioSuite
{
    bool AvisarClienteBloqueado = false;
    bool AvisarArticuloBloqueado = false;
    bool AvisarStock = false;
    int PreciosConIVACompras = 0;
    int PreciosConIVAVentas = 0;
};

QString rutaPreferenciasUsuario(const QString &usuario);

// Reads the file when it exists (otherwise everything stays off). A value that cannot be read
// shows "Fallo al leer variable <key>" and keeps its default. When the file has no section
// named after the screen's class one is added with "0=0"; a failure to write it shows
// "Error al escribir: <class>".
PreferenciasUsuarioSuite leerPreferenciasUsuario(const QString &usuario,
                                                 const QString &claseFormulario);

} // namespace rma
