/*
 * Reads and writes grid column layouts in an INI file. The file is Rejillas.ini beside the
 * executable unless setRuta() has set another path. Both leer() and guardar() read the whole file
 * again on each call, so they always work on what is on disk.
 */
#include "ui/TbvAlmacenRejillas.h"

#include "contexto/FicheroIni.h"

#include <QCoreApplication>
#include <QDir>

namespace rma {

namespace {
QString &rutaFijada()
{
    // A function-local static; an empty value means the default path is used.
    static QString r;
    return r;
}
const QString kIniciales = QStringLiteral("ColumnasIniciales");
const QString kNumero = QStringLiteral("Columnas");
QString claveColumna(int i)
{
    // The index is zero-based, so column 0 is stored as "Columna1".
    return QStringLiteral("Columna%1").arg(i + 1);
}
} // namespace

QString TbvAlmacenRejillas::ruta()
{
    if (!rutaFijada().isEmpty()) return rutaFijada();
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Rejillas.ini"));
}

void TbvAlmacenRejillas::setRuta(const QString &ruta)
{
    rutaFijada() = ruta;
}

std::optional<TbvAlmacenRejillas::Disposicion> TbvAlmacenRejillas::leer(const QString &seccion)
{
    const FicheroIni ini = FicheroIni::leer(ruta());
    const std::optional<QString> numero = ini.valor(seccion, kNumero);
    // A section without a column count counts as no saved layout.
    if (!numero) return std::nullopt;
    Disposicion d;
    d.columnasIniciales = ini.valor(seccion, kIniciales).value_or(QString()).toInt();
    const int n = numero->toInt();
    for (int i = 0; i < n; ++i) {
        const std::optional<QString> c = ini.valor(seccion, claveColumna(i));
        // Missing or empty entries are skipped, so the list can hold fewer columns than the stored
        // count.
        if (c && !c->isEmpty()) d.columnas.append(*c);
    }
    return d;
}

bool TbvAlmacenRejillas::guardar(const QString &seccion, const Disposicion &disposicion)
{
    // Read-modify-write keeps other sections intact. Entries from an earlier, longer save stay in
    // the file, but leer() never reaches them because it stops at the new count.
    FicheroIni ini = FicheroIni::leer(ruta());
    ini.fijarCrudo(seccion, kIniciales, QString::number(disposicion.columnasIniciales));
    ini.fijarCrudo(seccion, kNumero, QString::number(disposicion.columnas.size()));
    // Quoted, so blanks at the ends of a title survive the reading.
    for (int i = 0; i < disposicion.columnas.size(); ++i)
        ini.fijarCrudo(seccion, claveColumna(i),
                       QLatin1Char('"') + disposicion.columnas[i] + QLatin1Char('"'));
    return ini.guardar(ruta());
}

} // namespace rma
