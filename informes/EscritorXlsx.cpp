/*
 * Writes a report table to an .xlsx workbook through libxlsxwriter, first into a temporary file
 * beside the target and then renamed onto it. The local Libro class owns the lxw_workbook: it
 * closes it in its destructor unless cerrar already did, and it keeps one number format per count
 * of decimals. escribir puts the bold column titles on row 0, then writes each cell according to
 * the kind of its value and widens each column to its longest text. The title row is frozen last,
 * and the workbook is closed. Once the file is closed, any failure removes the temporary file and
 * throws ErrorPlantilla naming the target.
 */
#include "informes/EscritorXlsx.h"

#include "data/Numerico.h"
#include "informes/ErrorPlantilla.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QUuid>

#include <xlsxwriter.h>

#include <algorithm>

namespace rma {

namespace {

// Decimals shown in a Spanish number text ("1.234,50" has 2).
int decimalesDelTexto(const QString &t)
{
    // Takes the last comma as the decimal separator and counts the digits right after it, stopping
    // at the first non-digit: "1.234,50" gives 2, "3,5 €" gives 1, and "1.234" with no comma gives
    // 0.
    const qsizetype coma = t.lastIndexOf(QLatin1Char(','));
    if (coma < 0) return 0;
    int n = 0;
    for (qsizetype i = coma + 1; i < t.size() && t[i].isDigit(); ++i)
        ++n;
    return n;
}

// Copies the date and time fields one by one; milliseconds are not carried, so 10:15:30.750 is
// written as 10:15:30.
lxw_datetime fechaXlsx(const QDateTime &dt)
{
    lxw_datetime x{};
    x.year = dt.date().year();
    x.month = dt.date().month();
    x.day = dt.date().day();
    x.hour = dt.time().hour();
    x.min = dt.time().minute();
    x.sec = dt.time().second();
    return x;
}

// Owns one libxlsxwriter workbook for the length of a scope, so that an exception thrown while the
// sheet is being filled still closes the workbook.
class Libro
{
public:
    // The path is converted to the file system's 8-bit encoding and kept in m_ruta for as long as
    // the workbook exists.
    explicit Libro(const QString &ruta) : m_ruta(QFile::encodeName(ruta))
    {
        m_libro = workbook_new(m_ruta.constData());
    }
    ~Libro()
    {
        if (m_libro) workbook_close(m_libro); // only after a failure; the file is removed
    }
    lxw_workbook *libro() const { return m_libro; }
    // Closing is the step that writes the file, so its error is returned to the caller. Nulling
    // the pointer stops the destructor from closing the workbook a second time.
    lxw_error cerrar()
    {
        const lxw_error e = workbook_close(m_libro);
        m_libro = nullptr;
        return e;
    }

    // One format per count of decimals, created on first use and reused after that. The formats
    // belong to the workbook. For example, 2 gives "#,##0.00" and 0 gives "#,##0".
    lxw_format *formatoNumero(int decimales)
    {
        if (auto it = m_numeros.constFind(decimales); it != m_numeros.constEnd()) return *it;
        QByteArray patron = "#,##0";
        if (decimales > 0) patron += "." + QByteArray(decimales, '0');
        lxw_format *f = workbook_add_format(m_libro);
        format_set_num_format(f, patron.constData());
        m_numeros.insert(decimales, f);
        return f;
    }

private:
    QByteArray m_ruta;
    lxw_workbook *m_libro = nullptr;
    QHash<int, lxw_format *> m_numeros;
};

} // namespace

void EscritorXlsx::escribir(const TablaInforme &tabla, const QString &titulo, const QString &ruta)
{
    // Builds the exception without throwing it, so each failure site below chooses when to throw
    // and can first remove the temporary file.
    const auto fallo = [&ruta](const QString &motivo) {
        return ErrorPlantilla(
            QStringLiteral("No se puede escribir el fichero «%1»: %2").arg(ruta, motivo));
    };
    // The temporary file is the target name plus a dot, the first 12 characters of a new UUID and
    // ".tmp". Being in the target's own directory, it can be renamed onto the target.
    const QString temporal = ruta + QStringLiteral(".") +
                             QUuid::createUuid().toString(QUuid::Id128).left(12) +
                             QStringLiteral(".tmp");
    lxw_error error = LXW_NO_ERROR;
    {
        // This scope ends Libro's life before the file is removed or renamed below.
        Libro libro(temporal);
        if (!libro.libro()) throw fallo(QStringLiteral("no se puede crear el libro"));
        lxw_worksheet *hoja = workbook_add_worksheet(libro.libro(), "Informe");
        lxw_format *negrita = workbook_add_format(libro.libro());
        format_set_bold(negrita);
        lxw_format *fecha = workbook_add_format(libro.libro());
        format_set_num_format(fecha, "dd/mm/yyyy");
        lxw_format *fechaHora = workbook_add_format(libro.libro());
        format_set_num_format(fechaHora, "dd/mm/yyyy hh:mm");
        QByteArray textoTitulo = titulo.toUtf8(); // must live until the book is closed
        // An empty title leaves the workbook's document properties unset.
        if (!titulo.isEmpty()) {
            lxw_doc_properties propiedades{};
            propiedades.title = textoTitulo.data();
            workbook_set_properties(libro.libro(), &propiedades);
        }

        // One width per title column, measured in characters. Cells in columns past the last title
        // are written but do not widen any column.
        QVector<int> anchos;
        for (int c = 0; c < tabla.titulos.size(); ++c) {
            worksheet_write_string(hoja, 0, static_cast<lxw_col_t>(c),
                                   tabla.titulos[c].toUtf8().constData(), negrita);
            anchos.append(static_cast<int>(tabla.titulos[c].size()));
        }
        // Data rows start on sheet row 1 because row 0 holds the titles.
        for (int f = 0; f < tabla.filas.size(); ++f) {
            const auto fila = static_cast<lxw_row_t>(f + 1);
            for (int c = 0; c < tabla.filas[f].size(); ++c) {
                const TablaInforme::Celda &celda = tabla.filas[f][c];
                const auto col = static_cast<lxw_col_t>(c);
                const QVariant &v = celda.valor;
                const int tipo = v.typeId();
                // A cell whose text is empty is left blank even when it has a value. A cell with
                // text but no usable value is written as that text.
                if (celda.texto.isEmpty() || !v.isValid() || v.isNull()) {
                    if (!celda.texto.isEmpty())
                        worksheet_write_string(hoja, fila, col, celda.texto.toUtf8().constData(),
                                               nullptr);
                } else if (tipo == qMetaTypeId<Numerico>()) {
                    const Numerico n = v.value<Numerico>();
                    // The number format's decimals come from the text the report shows, so the
                    // cell displays as many decimals as the printed report.
                    worksheet_write_number(hoja, fila, col, n.aDouble(),
                                           libro.formatoNumero(decimalesDelTexto(celda.texto)));
                } else if (tipo == QMetaType::Int || tipo == QMetaType::LongLong ||
                           tipo == QMetaType::Short || tipo == QMetaType::UInt ||
                           tipo == QMetaType::Double || tipo == QMetaType::Float) {
                    worksheet_write_number(hoja, fila, col, v.toDouble(),
                                           libro.formatoNumero(decimalesDelTexto(celda.texto)));
                } else if (tipo == QMetaType::QDate) {
                    // A plain date is written at midnight with the date-only format.
                    lxw_datetime d = fechaXlsx(QDateTime(v.toDate(), QTime(0, 0)));
                    worksheet_write_datetime(hoja, fila, col, &d, fecha);
                } else if (tipo == QMetaType::QDateTime) {
                    const QDateTime dt = v.toDateTime();
                    lxw_datetime d = fechaXlsx(dt);
                    // A date-time at exactly 00:00 is shown as a date only; any other time also
                    // shows hours and minutes.
                    worksheet_write_datetime(hoja, fila, col, &d,
                                             dt.time() == QTime(0, 0) ? fecha : fechaHora);
                } else {
                    // Any other kind of value (strings, booleans and so on) is written as the
                    // displayed text.
                    worksheet_write_string(hoja, fila, col, celda.texto.toUtf8().constData(),
                                           nullptr);
                }
                if (c < anchos.size())
                    anchos[c] = std::max(anchos[c], static_cast<int>(celda.texto.size()));
            }
        }
        // Width is the longest text plus 2, capped at 60. A title "Importe" (7) over a longest
        // cell "1.234.567,89" (12) gives 14.
        for (int c = 0; c < anchos.size(); ++c)
            worksheet_set_column(hoja, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                 std::min(60, anchos[c] + 2), nullptr);
        worksheet_freeze_panes(hoja, 1, 0);
        // The error is kept rather than thrown here, so the temporary file is handled after the
        // block has ended.
        error = libro.cerrar();
    }
    if (error != LXW_NO_ERROR) {
        QFile::remove(temporal);
        throw fallo(QString::fromUtf8(lxw_strerror(error)));
    }
    // QFile::rename does not overwrite an existing file, so an existing target is removed first.
    if (QFileInfo::exists(ruta) && !QFile::remove(ruta)) {
        QFile::remove(temporal);
        throw fallo(QStringLiteral("no se puede reemplazar el fichero existente"));
    }
    if (!QFile::rename(temporal, ruta)) {
        QFile::remove(temporal);
        throw fallo(QStringLiteral("no se puede mover el fichero a su sitio"));
    }
}

} // namespace rma
