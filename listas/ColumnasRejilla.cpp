/*
 * Parses, writes and stores the column layout of a list grid. Each column travels as one
 * tab-separated description, which EspecificacionColumna::leer and texto convert. ColumnasRejilla
 * keeps the initial list and the shown list as such strings, normalises them when they are set and
 * parses them again whenever a field is asked for. guardar and cargar move the shown list to and
 * from one section of an INI file whose path is process-wide and can be replaced. cargar passes
 * through setVisibles, so loaded columns must match the initial list; the initial list has to be
 * set first.
 */
#include "listas/ColumnasRejilla.h"

#include "contexto/FicheroIni.h"
#include "data/ConjuntoDatos.h"

#include <QCoreApplication>
#include <QDir>

namespace rma {

namespace {

// Empty means the default file next to the program; only setFicheroRejillas changes it.
QString g_ficheroRejillas;

// The same keys the grids use for their own layouts, so the file holds one format.
const QString kClaveIniciales = QStringLiteral("ColumnasIniciales");
const QString kClaveNumero = QStringLiteral("Columnas");

QString claveColumna(int i)
{
    // Keys count from 1: column index 0 is stored under "Columna1".
    return QStringLiteral("Columna%1").arg(i + 1);
}

} // namespace

EspecificacionColumna EspecificacionColumna::leer(const QString &texto)
{
    // For example, "NOMBRE\t12\tNombre~cliente\tF" gives field NOMBRE, width 12, that title and
    // the flag "F". Missing parts come back empty from value(), so "NOMBRE" alone keeps width 10
    // and takes NOMBRE as its title.
    const QStringList partes = texto.split(QLatin1Char('\t'));
    EspecificacionColumna e;
    e.campo = partes.value(0).trimmed();
    bool ok = false;
    const int ancho = partes.value(1).trimmed().toInt(&ok);
    // A zero, negative or non-numeric width keeps the default of 10.
    if (ok && ancho > 0) e.ancho = ancho;
    // The title is taken untrimmed, and a title that is present but empty stays empty instead of
    // falling back to the field.
    e.titulo = partes.size() > 2 ? partes[2] : e.campo;
    for (int i = 3; i < partes.size(); ++i)
        if (!partes[i].isEmpty()) e.banderas.append(partes[i]);
    return e;
}

QString EspecificacionColumna::texto() const
{
    // At least three parts are always written, so a read followed by texto() normalises a
    // description: the width becomes a number and the title is filled in.
    QStringList partes{campo, QString::number(ancho), titulo};
    partes += banderas;
    return partes.join(QLatin1Char('\t'));
}

QString EspecificacionColumna::tituloVisible() const
{
    QString t = titulo;
    // "Fecha~alta" is shown as a header on two lines.
    return t.replace(QLatin1Char('~'), QLatin1Char('\n'));
}

void ColumnasRejilla::setIniciales(const QStringList &especificaciones)
{
    m_iniciales.clear();
    // Entries without a field name are dropped, and the others are stored in the normalised form
    // that texto() produces.
    for (const QString &e : especificaciones)
        if (!EspecificacionColumna::leer(e).campo.isEmpty())
            m_iniciales.append(EspecificacionColumna::leer(e).texto());
}

void ColumnasRejilla::capturarIniciales(const ConjuntoDatos &conjunto)
{
    QStringList r;
    for (int i = 0; i < conjunto.numeroCampos(); ++i) {
        const Campo &c = conjunto.campo(i);
        if (!c.visible()) continue;
        EspecificacionColumna e;
        e.campo = c.nombre();
        e.titulo = c.etiqueta();
        // The width comes from the field's size, or 10 when the size is 0 or less, and is clamped
        // to 4..40: a size of 100 gives 40 and a size of 2 gives 4.
        e.ancho = std::clamp(c.tamano() > 0 ? c.tamano() : 10, 4, 40);
        r.append(e.texto());
    }
    // Replaces the whole initial list; hidden fields are left out of it.
    m_iniciales = r;
}

void ColumnasRejilla::setVisibles(const QStringList &especificaciones)
{
    m_visibles.clear();
    for (const QString &e : especificaciones) {
        const EspecificacionColumna esp = EspecificacionColumna::leer(e);
        // The field is matched against the initial list without regard to case, but the stored
        // description keeps the field as it was written in the given text.
        if (inicial(esp.campo)) m_visibles.append(esp.texto());
    }
}

QStringList ColumnasRejilla::camposVisibles() const
{
    QStringList r;
    // visibles() falls back to the initial list, so with nothing set this returns the initial
    // fields.
    for (const QString &e : visibles())
        r.append(EspecificacionColumna::leer(e).campo);
    return r;
}

std::optional<EspecificacionColumna> ColumnasRejilla::inicial(const QString &campo) const
{
    for (const QString &e : m_iniciales) {
        EspecificacionColumna esp = EspecificacionColumna::leer(e);
        // The first matching entry wins when a field appears twice.
        if (esp.campo.compare(campo, Qt::CaseInsensitive) == 0) return esp;
    }
    return std::nullopt;
}

QStringList ColumnasRejilla::camposIniciales() const
{
    QStringList r;
    for (const QString &e : m_iniciales)
        r.append(EspecificacionColumna::leer(e).campo);
    return r;
}

QString ColumnasRejilla::ficheroRejillas()
{
    if (!g_ficheroRejillas.isEmpty()) return g_ficheroRejillas;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Rejillas.ini"));
}

void ColumnasRejilla::setFicheroRejillas(const QString &ruta)
{
    g_ficheroRejillas = ruta;
}

bool ColumnasRejilla::guardar() const
{
    // A grid without a name has no section, so nothing is written.
    if (m_nombre.isEmpty()) return false;
    const QString ruta = ficheroRejillas();
    // The existing file is read first, so the other grids' sections survive the rewrite.
    FicheroIni ini = FicheroIni::leer(ruta);
    // An empty list is saved as such: the grid shows its initial columns.
    ini.fijarCrudo(m_nombre, kClaveIniciales, QString::number(m_iniciales.size()));
    // cargar reads only as many ColumnaN keys as this count says; an empty shown list writes 0.
    ini.fijarCrudo(m_nombre, kClaveNumero, QString::number(m_visibles.size()));
    // Quoted, so blanks at the ends of a title survive the reading.
    for (int i = 0; i < m_visibles.size(); ++i)
        ini.fijarCrudo(m_nombre, claveColumna(i),
                       QLatin1Char('"') + m_visibles[i] + QLatin1Char('"'));
    return ini.guardar(ruta);
}

bool ColumnasRejilla::cargar()
{
    // A grid without a name has no section to read, so nothing changes.
    if (m_nombre.isEmpty()) return false;
    const FicheroIni ini = FicheroIni::leer(ficheroRejillas());
    const std::optional<QString> numero = ini.valor(m_nombre, kClaveNumero);
    // Without a "Columnas" key there is no saved layout, and the shown columns stay as they were.
    if (!numero) return false;
    QStringList leidas;
    // A non-numeric count gives 0, so the list read is empty and setVisibles brings back the
    // initial columns.
    const int n = numero->toInt();
    for (int i = 0; i < n; ++i)
        if (const auto v = ini.valor(m_nombre, claveColumna(i))) leidas.append(*v);
    setVisibles(leidas);
    return true;
}

} // namespace rma
