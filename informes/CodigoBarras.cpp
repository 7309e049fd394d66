#include "informes/CodigoBarras.h"

#include "data/ErrorBaseDatos.h"
#include "data/ErrorDataSet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <zint.h>

#include <cstring>
#include <memory>

namespace rma {

namespace {

// Sizes for a form printed on paper: 2 pixels per module at scale 1, so 4 here; the bars are
// 30 modules tall, and the quiet zones scanners need are added around the symbol.
constexpr float kEscala = 2.0f;
constexpr float kAltoModulos = 30.0f;

constexpr auto kPermisosPropietario =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

struct BorrarSimbolo
{
    void operator()(zint_symbol *s) const { ZBarcode_Delete(s); }
};

// The folder lives as long as the process; a temp cleaner may remove it while the program
// runs, so it is made again when it has gone.
QTemporaryDir *carpetaPrivada()
{
    static std::unique_ptr<QTemporaryDir> carpeta;
    if (!carpeta || !carpeta->isValid() || !QFileInfo::exists(carpeta->path())) {
        carpeta =
            std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/ModuloRMA-XXXXXX"));
        // mkdtemp already makes it owner-only; say so anyway in case the platform does not.
        if (!carpeta->isValid() || !QFile::setPermissions(carpeta->path(), kPermisosPropietario)) {
            carpeta.reset();
            throw ErrorDataSet(
                QStringLiteral("No se puede crear la carpeta temporal del código de barras."));
        }
    }
    return carpeta.get();
}

QString textoError(int codigo, const QString &texto, const QString &ruta, const char *detalle)
{
    switch (codigo) {
    case ZINT_ERROR_INVALID_DATA:
        return QStringLiteral("El código «%1» contiene caracteres que no se pueden representar "
                              "en un código de barras.")
            .arg(texto);
    case ZINT_ERROR_TOO_LONG:
        return QStringLiteral("El código «%1» es demasiado largo para un código de barras.")
            .arg(texto);
    case ZINT_ERROR_FILE_ACCESS:
    case ZINT_ERROR_FILE_WRITE:
        return QStringLiteral("No se puede escribir el código de barras en %1.").arg(ruta);
    default:
        return QStringLiteral("No se puede generar el código de barras de «%1»: %2")
            .arg(texto, QString::fromUtf8(detalle));
    }
}

} // namespace

QString CodigoBarras::CarpetaTemporal()
{
    return carpetaPrivada()->path();
}

QString CodigoBarras::RutaFichero()
{
    return carpetaPrivada()->filePath(QString::fromLatin1(kNombreFichero));
}

ImagenCodigoBarras CodigoBarras::GenerarCode128(const QString &texto)
{
    const QString ruta = RutaFichero();
    // Whatever happens next, the file must not keep the barcode of the previous code.
    if (QFileInfo::exists(ruta) && !QFile::remove(ruta))
        throw ErrorDataSet(
            QStringLiteral("No se puede borrar el código de barras anterior (%1).").arg(ruta));

    if (texto.trimmed().isEmpty()) return {};

    const QByteArray rutaLocal = QFile::encodeName(ruta);
    std::unique_ptr<zint_symbol, BorrarSimbolo> simbolo(ZBarcode_Create());
    if (!simbolo)
        throw ErrorDataSet(QStringLiteral("No hay memoria para generar el código de barras."));
    if (rutaLocal.size() >= static_cast<qsizetype>(sizeof simbolo->outfile))
        throw ErrorDataSet(
            QStringLiteral("La ruta de la carpeta temporal es demasiado larga para el código de "
                           "barras: %1")
                .arg(ruta));

    simbolo->symbology = BARCODE_CODE128;
    // zint takes UTF-8 and refuses what Code 128 cannot carry (anything beyond Latin-1).
    simbolo->input_mode = UNICODE_MODE;
    simbolo->scale = kEscala;
    simbolo->height = kAltoModulos;
    simbolo->show_hrt = 1;
    simbolo->output_options |= BARCODE_QUIET_ZONES;
    std::memcpy(simbolo->outfile, rutaLocal.constData(), static_cast<size_t>(rutaLocal.size()) + 1);

    const QByteArray datos = texto.toUtf8();
    const int resultado = ZBarcode_Encode_and_Print(
        simbolo.get(), reinterpret_cast<const unsigned char *>(datos.constData()),
        static_cast<int>(datos.size()), 0);
    if (resultado >= ZINT_ERROR) {
        QFile::remove(ruta); // a half-written file is no better than an old one
        throw ErrorDataSet(textoError(resultado, texto, ruta, simbolo->errtxt));
    }

    QFile fichero(ruta);
    fichero.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!fichero.open(QIODevice::ReadOnly))
        throw ErrorDataSet(QStringLiteral("No se puede leer el código de barras de %1.").arg(ruta));
    ImagenCodigoBarras imagen;
    imagen.bmp = fichero.readAll();
    imagen.fichero = ruta;
    if (imagen.bmp.isEmpty())
        throw ErrorDataSet(QStringLiteral("No se puede leer el código de barras de %1.").arg(ruta));
    return imagen;
}

} // namespace rma
