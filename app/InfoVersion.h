#pragma once

#include <QHash>
#include <QString>

namespace rma {

// The version block of a program: string items such as "FileDescription", "FileVersion",
// "Comments", "CompanyName", "LegalCopyright". The module's own block is compiled into the
// program and registered by its main() before anything reads it.
struct BloqueVersion
{
    QHash<QString, QString> elementos;
};

void registrarBloqueVersion(const BloqueVersion &bloque);
void olvidarBloqueVersion();

// The item of the program file's version block. Only the running program has a block here:
// for another file, or with no block registered, the message "Lo siento, no hay VersionInfo
// disponible en este ejecutable. " + error number is shown; a missing item shows "No existe
// esa información en este ejecutable " + error number. Both return empty text.
QString LeerInfoVersion(const QString &fichero, const QString &elemento);

// The running program's file.
QString ficheroEjecutable();

} // namespace rma
