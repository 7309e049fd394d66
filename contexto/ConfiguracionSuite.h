#pragma once

#include <QString>
#include <QVariant>

namespace rma {

// Where the module's own files are: the folder of the running executable (the current folder
// when no application object exists yet).
QString carpetaEjecutable();
// Makes carpetaEjecutable() answer another folder (tests and tools); empty text undoes it.
void redirigirCarpetaEjecutable(const QString &carpeta);

// The operating system's name of the user running the program, trimmed.
QString nombreUsuarioSistema();

// The suite's settings file of that user: "CONFIG_NVSQL_" + user + ".INI" in the executable's
// folder.
QString ficheroConfiguracionUsuario();

// "NN" + NN groups of four digits, each the code of one character. Empty text gives empty text;
// text that does not follow the form gives empty text too (the suite never writes it so).
QString DecodificarValorNumerico(const QString &texto);

// A setting of the suite: the key of the section in the user's settings file (decoded when
// `codificado`), and when that gives nothing, the value of that name under the suite's
// machine-wide key (the section plays no part there). Null when neither has it.
QVariant LeerValorConfiguracion(const QString &seccion, const QString &clave, bool codificado);

// The administration database of the suite for a database string: on the same server and
// drive as the company's database when the string names a remote one ("SRV01:D:\..."),
// otherwise on this machine, on the drive of the shared resource `recurso`.
QString RutaBaseAdministracion(const QString &parBaseDatos, const QString &recurso);

// The carrier module, the carrier-file program and the e-mail manager of the suite, looked for
// in the executable's folder.
QString programaModuloTransportes();
QString programaChronopost();
QString programaGestorEmails();
bool ExisteModuloTransportes();

// The user's documents folder; empty text when the system does not give one.
QString CarpetaMisDocumentos();

} // namespace rma
