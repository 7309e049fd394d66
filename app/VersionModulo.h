#pragma once

// The module's version block, compiled into the programs that include this header. The build
// passes RMA_VERSION_FICHERO (the project's version).

#include "app/InfoVersion.h"

#ifndef RMA_VERSION_FICHERO
#error "RMA_VERSION_FICHERO must be defined by the build"
#endif

namespace rma {

inline BloqueVersion bloqueVersionModulo()
{
    BloqueVersion b;
    b.elementos.insert(QStringLiteral("FileDescription"), QStringLiteral("Módulo RMA"));
    b.elementos.insert(QStringLiteral("FileVersion"), QStringLiteral(RMA_VERSION_FICHERO));
    b.elementos.insert(QStringLiteral("ProductName"), QStringLiteral("Norvante SQL"));
    b.elementos.insert(QStringLiteral("ProductVersion"), QStringLiteral(RMA_VERSION_FICHERO));
    b.elementos.insert(QStringLiteral("Comments"),
                       QStringLiteral("Gestión de devoluciones de clientes y proveedores"));
    b.elementos.insert(QStringLiteral("CompanyName"), QStringLiteral("Brivanto"));
    b.elementos.insert(QStringLiteral("LegalCopyright"), QStringLiteral("© Brivanto"));
    b.elementos.insert(QStringLiteral("InternalName"), QStringLiteral("ModuloRMA"));
    return b;
}

} // namespace rma
