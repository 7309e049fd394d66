/*
 * Opens a path through the installed opener, else through the desktop.
 */
#include "app/pantallas/AbrirDocumento.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace rma::AbrirDocumento {

namespace {
Abridor &abridor()
{
    static Abridor a;
    return a;
}
} // namespace

bool abrir(const QString &ruta)
{
    // An installed opener gets every path, existing or not.
    if (abridor())
        return abridor()(ruta);
    if (!QFileInfo::exists(ruta))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(ruta));
}

void instalar(Abridor a)
{
    abridor() = std::move(a);
}

} // namespace rma::AbrirDocumento
