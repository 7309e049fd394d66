/*
 * Keeps the six notification texts between runs. A process-wide store pointer, set by instalar, is
 * read by cargarTextosAvisos and guardarTextosAvisos, which copy each EstadoCompartido list from
 * or to that store in kTiposTextoAviso order. The file-backed store maps each text type to a fixed
 * file name inside a folder, then reads and writes that file through CargarPlantilla and
 * GuardarPlantilla. Reading never fails: a missing or empty file gives no lines. Writing throws
 * ErrorDataSet. With no store installed, loading and saving both return at once.
 */
#include "contexto/TextosAvisos.h"

#include "contexto/ConfiguracionSuite.h"
#include "data/ErrorBaseDatos.h"
#include "data/ErrorDataSet.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace rma {

namespace {
// Not owned: whatever is installed must outlive its installation, as the function-local static of
// delPrograma does.
AlmacenTextosAvisos *g_almacen = nullptr;
}

AlmacenTextosAvisos *AlmacenTextosAvisos::instancia()
{
    return g_almacen;
}

void AlmacenTextosAvisos::instalar(AlmacenTextosAvisos *almacen)
{
    g_almacen = almacen;
}

// ---------------------------------------------------------------------------- template files

QStringList CargarPlantilla(const QString &fichero)
{
    QFile f(fichero);
    // An unopenable file, including a missing one, reads as no lines rather than as an error.
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray datos = f.readAll();
    // Checked before splitting, because splitting empty text would give one empty line instead of
    // none.
    if (datos.isEmpty()) return {};
    // Stateless decoding of the whole buffer lets hasError report any invalid sequence; the file
    // is then re-read entirely as Latin-1, which maps every byte to a character.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8(datos);
    if (utf8.hasError()) texto = QString::fromLatin1(datos);
    // The break after the last line ends it; it does not start another one.
    if (texto.endsWith(QLatin1Char('\n'))) texto.chop(1);
    // Only one final break is dropped, so "a\r\nb\r\n" becomes "a\r\nb\r", splits to "a\r","b\r"
    // and ends as "a","b", while "a\n\n" still gives "a" and "".
    QStringList lineas = texto.split(QLatin1Char('\n'));
    for (QString &l : lineas)
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
    return lineas;
}

void GuardarPlantilla(const QString &fichero, const QStringList &lineas)
{
    QByteArray datos;
    for (const QString &l : lineas)
        datos += l.toUtf8() + '\n';
    QSaveFile f(fichero);
    // QSaveFile writes to a temporary and replaces the target only on commit, so an open failure,
    // a short write or a failed commit leaves the old file as it was; the message carries the
    // absolute path and Qt's error text.
    if (!f.open(QIODevice::WriteOnly) || f.write(datos) != datos.size() || !f.commit())
        throw ErrorDataSet(QStringLiteral("No se pudo guardar el texto de los avisos en \"%1\": "
                                          "%2. Compruebe que la carpeta permite escribir.")
                               .arg(QFileInfo(fichero).absoluteFilePath(), f.errorString()));
}

PlantillasAvisosEnFicheros::PlantillasAvisosEnFicheros(QString carpeta)
    : m_carpeta(std::move(carpeta))
{
}

// SMSSolucion breaks out to the final return, so it and any value outside the listed cases get
// "SolucionSMS.asc".
QString PlantillasAvisosEnFicheros::nombreFichero(TipoTextoAviso tipo)
{
    switch (tipo) {
    case TipoTextoAviso::Asignacion:
        return QStringLiteral("Asignacion.asc");
    case TipoTextoAviso::Recepcion:
        return QStringLiteral("Recepcion.asc");
    case TipoTextoAviso::Solucion:
        return QStringLiteral("Solucion.asc");
    case TipoTextoAviso::SMSAsignacion:
        return QStringLiteral("AsignacionSMS.asc");
    case TipoTextoAviso::SMSRecepcion:
        return QStringLiteral("RecepcionSMS.asc");
    case TipoTextoAviso::SMSSolucion:
        break;
    }
    return QStringLiteral("SolucionSMS.asc");
}

QString PlantillasAvisosEnFicheros::ruta(TipoTextoAviso tipo) const
{
    // With no folder given, carpetaEjecutable() is asked on every call; with carpeta "/datos",
    // Recepcion resolves to "/datos/Recepcion.asc".
    return (m_carpeta.isEmpty() ? carpetaEjecutable() : m_carpeta) + QLatin1Char('/') +
           nombreFichero(tipo);
}

QStringList PlantillasAvisosEnFicheros::leer(TipoTextoAviso tipo)
{
    return CargarPlantilla(ruta(tipo));
}

void PlantillasAvisosEnFicheros::guardar(TipoTextoAviso tipo, const QStringList &lineas)
{
    GuardarPlantilla(ruta(tipo), lineas);
}

PlantillasAvisosEnFicheros &PlantillasAvisosEnFicheros::delPrograma()
{
    // Built on first call with an empty folder and kept until the process ends, so its address
    // stays valid once installed.
    static PlantillasAvisosEnFicheros plantillas;
    return plantillas;
}

// ---------------------------------------------------------------------------- the lists

QStringList &textoAviso(EstadoCompartido &estado, TipoTextoAviso tipo)
{
    // Same shape as nombreFichero: SMSSolucion and any unlisted value fall through to
    // TextoSMSSolucion.
    switch (tipo) {
    case TipoTextoAviso::Asignacion:
        return estado.TextoAsignacion;
    case TipoTextoAviso::Recepcion:
        return estado.TextoRecepcion;
    case TipoTextoAviso::Solucion:
        return estado.TextoSolucion;
    case TipoTextoAviso::SMSAsignacion:
        return estado.TextoSMSAsignacion;
    case TipoTextoAviso::SMSRecepcion:
        return estado.TextoSMSRecepcion;
    case TipoTextoAviso::SMSSolucion:
        break;
    }
    return estado.TextoSMSSolucion;
}

const QStringList &textoAviso(const EstadoCompartido &estado, TipoTextoAviso tipo)
{
    // The cast only reuses the mapping above; the reference handed back is const, so nothing is
    // written through it.
    return textoAviso(const_cast<EstadoCompartido &>(estado), tipo);
}

void cargarTextosAvisos(EstadoCompartido &estado)
{
    AlmacenTextosAvisos *almacen = AlmacenTextosAvisos::instancia();
    if (!almacen) return;
    // Each list is replaced wholesale by what the store returns, so a missing file empties that
    // text.
    for (TipoTextoAviso tipo : kTiposTextoAviso)
        textoAviso(estado, tipo) = almacen->leer(tipo);
}

void guardarTextosAvisos(const EstadoCompartido &estado)
{
    AlmacenTextosAvisos *almacen = AlmacenTextosAvisos::instancia();
    if (!almacen) return;
    // A throwing guardar stops the loop: texts earlier in kTiposTextoAviso are already saved,
    // later ones are not.
    for (TipoTextoAviso tipo : kTiposTextoAviso)
        almacen->guardar(tipo, textoAviso(estado, tipo));
}

} // namespace rma
