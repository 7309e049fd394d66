#include "informes/ExportacionInforme.h"

#include "informes/ErrorPlantilla.h"

#include <QFileInfo>

namespace rma {

void ExportacionInforme::exportar(const DocumentoInforme &documento, Formato formato,
                                  const QString &ruta)
{
    switch (formato) {
    case Formato::Pdf: pdf(documento, ruta); return;
    case Formato::Html: html(documento, ruta); return;
    case Formato::Csv: csv(documento, ruta); return;
    case Formato::Texto: texto(documento, ruta); return;
    case Formato::Xlsx: xlsx(documento, ruta); return;
    case Formato::Rtf: rtf(documento, ruta); return;
    }
}

std::optional<ExportacionInforme::Formato> ExportacionInforme::formatoDeFichero(const QString &ruta)
{
    const QString ext = QFileInfo(ruta).suffix().toLower();
    if (ext == QLatin1String("pdf")) return Formato::Pdf;
    if (ext == QLatin1String("htm") || ext == QLatin1String("html")) return Formato::Html;
    if (ext == QLatin1String("csv")) return Formato::Csv;
    if (ext == QLatin1String("txt")) return Formato::Texto;
    if (ext == QLatin1String("xlsx") || ext == QLatin1String("xls")) return Formato::Xlsx;
    if (ext == QLatin1String("rtf")) return Formato::Rtf;
    return std::nullopt;
}

QString ExportacionInforme::extension(Formato formato)
{
    switch (formato) {
    case Formato::Pdf: return QStringLiteral("pdf");
    case Formato::Html: return QStringLiteral("html");
    case Formato::Csv: return QStringLiteral("csv");
    case Formato::Texto: return QStringLiteral("txt");
    case Formato::Xlsx: return QStringLiteral("xlsx");
    case Formato::Rtf: return QStringLiteral("rtf");
    }
    return {};
}

QString ExportacionInforme::filtros()
{
    return QStringLiteral("Documento PDF (*.pdf);;Documento HTML (*.html *.htm);;"
                          "Hoja de Excel (*.xlsx);;Fichero RTF (*.rtf);;"
                          "Fichero de texto (*.txt);;Delimitado por punto y coma (*.csv)");
}

// Written in the following commits; until then every export says so.
#define RMA_PENDIENTE(nombre)                                                                   \
    void ExportacionInforme::nombre(const DocumentoInforme &, const QString &ruta)              \
    {                                                                                           \
        throw ErrorPlantilla(QStringLiteral("Exportación aún no disponible: %1").arg(ruta));    \
    }
RMA_PENDIENTE(pdf)
RMA_PENDIENTE(html)
RMA_PENDIENTE(csv)
RMA_PENDIENTE(texto)
RMA_PENDIENTE(xlsx)
RMA_PENDIENTE(rtf)

} // namespace rma
