#pragma once

#include "informes/DocumentoInforme.h"

#include <QByteArray>
#include <QString>

namespace rma {

// A laid-out report kept in a file (the preview's "Guardar" to the program's own format, and
// "Cargar" to show it again later without its data): the pages with every item, its origin
// and value (so the table exports still work), pictures as PNG, and the template it came from.
// The text is compact JSON in UTF-8, identified and versioned like the templates
// ("formato": "informe-preparado-rma", "version": 1).
class InformePreparado
{
public:
    static constexpr const char *kFormato = "informe-preparado-rma";
    static constexpr int kVersion = 1;
    // The extension the preview proposes, without the dot.
    static QString extension() { return QStringLiteral("qrp"); }

    static QByteArray aBytes(const DocumentoInforme &documento);
    // A file that is not a prepared report of this program, of a later version or damaged
    // throws ErrorPlantilla with a Spanish text ("El informe guardado no se puede leer: ...").
    static DocumentoInforme desdeBytes(const QByteArray &bytes);

    // The same through a file; a file that cannot be read or written throws ErrorPlantilla
    // naming it, and a failed save leaves the previous file whole.
    static void aFichero(const DocumentoInforme &documento, const QString &ruta);
    static DocumentoInforme desdeFichero(const QString &ruta);
};

} // namespace rma
