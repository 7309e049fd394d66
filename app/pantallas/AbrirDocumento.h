#pragma once

#include <QString>

#include <functional>

namespace rma {

// Opens a document or folder with the desktop's program for it (help pages in the browser,
// the release notes in the text viewer). Tests replace the opener to see what was asked.
namespace AbrirDocumento {

using Abridor = std::function<bool(const QString &ruta)>;

bool abrir(const QString &ruta);
// Installs another opener; an empty one goes back to the desktop's.
void instalar(Abridor abridor);

} // namespace AbrirDocumento

} // namespace rma
