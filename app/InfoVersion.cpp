/*
 * Serves version items from one block held in process-wide storage rather than from the file
 * itself. Registering replaces any earlier block, forgetting empties it, and a lookup answers only
 * for the running program's own file. Every failure shows a message ending in a fixed error number
 * and returns empty text.
 */
#include "app/InfoVersion.h"

#include "data/ServicioMensajes.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <optional>

namespace rma {

namespace {

// The numbers Windows gives for a file without version resource and for a missing item, so
// that the messages read as the suite's users know them.
constexpr int kErrorSinBloque = 1813;
constexpr int kErrorSinElemento = 1814;

std::optional<BloqueVersion> &bloqueRegistrado()
{
    // As a function-local static, the slot is created on first use, whichever call comes first.
    static std::optional<BloqueVersion> bloque;
    return bloque;
}

bool esEsteEjecutable(const QString &fichero)
{
    // An empty file name stands for the running program.
    if (fichero.isEmpty())
        return true;
    const QString propio = ficheroEjecutable();
    // Canonical paths let a relative path or a link to the executable match; the plain text
    // comparison covers identical names.
    return QFileInfo(fichero).canonicalFilePath() == QFileInfo(propio).canonicalFilePath()
           || fichero == propio;
}

} // namespace

void registrarBloqueVersion(const BloqueVersion &bloque)
{
    bloqueRegistrado() = bloque;
}

void olvidarBloqueVersion()
{
    bloqueRegistrado().reset();
}

QString ficheroEjecutable()
{
    return QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
}

QString LeerInfoVersion(const QString &fichero, const QString &elemento)
{
    const std::optional<BloqueVersion> &bloque = bloqueRegistrado();
    // A missing block and a foreign file give the same message and the same number.
    if (!bloque || !esEsteEjecutable(fichero)) {
        ServicioMensajes::instancia()->avisar(
            QStringLiteral("Lo siento, no hay VersionInfo disponible en este ejecutable. ")
            + QString::number(kErrorSinBloque));
        return {};
    }
    const auto it = bloque->elementos.constFind(elemento);
    if (it == bloque->elementos.constEnd()) {
        ServicioMensajes::instancia()->avisar(
            QStringLiteral("No existe esa información en este ejecutable ")
            + QString::number(kErrorSinElemento));
        return {};
    }
    return it.value();
}

} // namespace rma
