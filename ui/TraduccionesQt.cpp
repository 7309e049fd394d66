/*
 * Sets Spanish (Spain) as the default locale, then loads Qt's base Spanish translation from Qt's
 * translations folder into a translator owned by the application.
 */
#include "ui/TraduccionesQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace rma {

bool instalarTraduccionesQt(QCoreApplication &app)
{
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    auto *traductor = new QTranslator(&app);
    if (!traductor->load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // The default locale stays Spanish even when loading fails.
        delete traductor;
        return false;
    }
    app.installTranslator(traductor);
    return true;
}

} // namespace rma
