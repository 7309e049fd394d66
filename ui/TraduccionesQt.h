#pragma once

class QCoreApplication;

namespace rma {

// Qt's own dialogs (file, colour, message boxes...) in Spanish, from the translations the
// system installs. Returns false when they are not installed (the dialogs then stay English).
bool instalarTraduccionesQt(QCoreApplication &app);

} // namespace rma
