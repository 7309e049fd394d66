/*
 * Checks that Code 128 barcodes for RMA codes are written as BMP images to one fixed file in a
 * private temp folder, and that a scanner (zbarimg) reads back exactly the code that was given.
 * Helpers read the written file and run the scanner so that the returned bytes, the bytes on disk
 * and the decoded text can all be compared. Empty or rejected codes must remove the previous
 * image. The fixture tests build a TDatosInformes with no database and check that its selection
 * record always ends up as one record. That record holds the current barcode and keeps the other
 * header fields.
 */
#include "data/Conexion.h"
#include "data/ErrorBaseDatos.h"
#include "data/ErrorDataSet.h"
#include "data/Transaccion.h"
#include "informes/CodigoBarras.h"
#include "informes/TDatosInformes.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

using namespace rma;

namespace {

// Tests that need a scanner skip when this path is missing; the fixture test only skips its scan
// step.
const QString kZbarimg = QStringLiteral("/usr/bin/zbarimg");

QByteArray leerFichero(const QString &ruta)
{
    QFile f(ruta);
    // An unreadable file yields an empty array, so comparing it with a non-empty image fails
    // instead of aborting the test.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// What a scanner reads from the image, as zbarimg prints it (without its final newline).
QString leerConEscaner(const QString &ruta)
{
    QProcess p;
    // Keeping stderr on its own channel leaves it out of the compared text, and --raw prints only
    // the decoded data.
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(kZbarimg, {QStringLiteral("--raw"), QStringLiteral("-q"), ruta});
    // If the scanner does not finish within 30 seconds, a marker string is returned that cannot
    // equal any tested code, so the comparison fails with a readable value.
    if (!p.waitForFinished(30000)) return QStringLiteral("<zbarimg no termina>");
    QString salida = QString::fromLatin1(p.readAllStandardOutput());
    // zbarimg ends each symbol with a newline, so "A-1\n" becomes "A-1" before it is compared.
    while (salida.endsWith(QLatin1Char('\n')))
        salida.chop(1);
    return salida;
}

// Tests compare against the module's constant rather than repeating the name as a literal.
QString nombreFichero()
{
    return QString::fromLatin1(CodigoBarras::kNombreFichero);
}

TEST(CodigoBarras, UnEscanerLeeElCodigoRMATalCual)
{
    if (!QFileInfo::exists(kZbarimg)) GTEST_SKIP() << "Falta /usr/bin/zbarimg (zbar-tools)";
    // The codes mix digits, dashes, a slash and lowercase letters, and each must come back from
    // the scanner unchanged.
    for (const QString &codigo : {QStringLiteral("A-1"), QStringLiteral("RMA2026-000123"),
                                  QStringLiteral("W-99999"), QStringLiteral("rma/2026-b7")}) {
        SCOPED_TRACE(codigo.toStdString());
        const ImagenCodigoBarras imagen = CodigoBarras::GenerarCode128(codigo);
        ASSERT_FALSE(imagen.vacia());
        EXPECT_TRUE(imagen.bmp.startsWith("BM")) << "zint debe escribir un BMP";
        // The bytes returned to the caller must be the same bytes that were written to disk.
        EXPECT_EQ(imagen.bmp, leerFichero(imagen.fichero));
        EXPECT_EQ(leerConEscaner(imagen.fichero), codigo);
    }
}

TEST(CodigoBarras, ElFicheroVaEnUnaCarpetaPrivadaQueNoDependeDelTexto)
{
    const QString carpeta = CodigoBarras::CarpetaTemporal();
    const QFileInfo info(carpeta);
    ASSERT_TRUE(info.isDir());
    EXPECT_TRUE(carpeta.startsWith(QDir::tempPath() + QLatin1Char('/')));
    EXPECT_NE(QDir(carpeta).canonicalPath(),
              QDir(QCoreApplication::applicationDirPath()).canonicalPath());
    // Mask of every group and other permission bit; an empty AND means only the owner can use the
    // folder or file.
    const auto otros = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                       QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(info.permissions() & otros, QFileDevice::Permissions{});

    // A code that looks like a path still goes into the same file of the same folder.
    const ImagenCodigoBarras imagen = CodigoBarras::GenerarCode128(QStringLiteral("../../x/A-1"));
    EXPECT_EQ(imagen.fichero, QDir(carpeta).filePath(nombreFichero()));
    // The folder holds exactly one entry, so no file named after the code was created next to it.
    EXPECT_EQ(QDir(carpeta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{nombreFichero()});
    EXPECT_EQ(QFileInfo(imagen.fichero).permissions() & otros, QFileDevice::Permissions{});

    // A temp cleaner may take the folder away while the program runs.
    ASSERT_TRUE(QDir(carpeta).removeRecursively());
    const ImagenCodigoBarras otra = CodigoBarras::GenerarCode128(QStringLiteral("A-2"));
    EXPECT_TRUE(QFileInfo::exists(otra.fichero));
    EXPECT_EQ(QFileInfo(otra.fichero).fileName(), nombreFichero());
    EXPECT_EQ(QFileInfo(CodigoBarras::CarpetaTemporal()).permissions() & otros,
              QFileDevice::Permissions{});
}

TEST(CodigoBarras, CodigoVacioDaImagenVaciaYNoDejaLaAnterior)
{
    // A whitespace-only code counts as empty, just like a null string.
    for (const QString &vacio : {QString(), QStringLiteral("   ")}) {
        const ImagenCodigoBarras anterior = CodigoBarras::GenerarCode128(QStringLiteral("A-1"));
        ASSERT_TRUE(QFileInfo::exists(anterior.fichero));
        const ImagenCodigoBarras imagen = CodigoBarras::GenerarCode128(vacio);
        EXPECT_TRUE(imagen.vacia());
        EXPECT_TRUE(imagen.fichero.isEmpty());
        // The earlier image is deleted, so a report cannot print the barcode of a different RMA.
        EXPECT_FALSE(QFileInfo::exists(anterior.fichero));
    }
}

TEST(CodigoBarras, CodigoQueCode128NoAdmiteDaErrorEnCastellano)
{
    struct Caso
    {
        QString codigo;
        QString motivo;
    };
    // The first two cases hold characters Code 128 cannot encode, and the third is 200 digits,
    // over the length limit.
    const Caso casos[] = {
        {QStringLiteral("RMA-Ω1"), QStringLiteral("caracteres que no se pueden representar")},
        {QStringLiteral("€-1"), QStringLiteral("caracteres que no se pueden representar")},
        {QString(200, QLatin1Char('7')), QStringLiteral("demasiado largo")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.codigo.toStdString());
        const ImagenCodigoBarras anterior = CodigoBarras::GenerarCode128(QStringLiteral("A-1"));
        try {
            CodigoBarras::GenerarCode128(c.codigo);
            // Reached only when no exception was thrown.
            ADD_FAILURE() << "debía rechazarse";
        } catch (const ErrorDataSet &e) {
            EXPECT_TRUE(e.texto().contains(c.motivo)) << e.texto().toStdString();
            // Only the first 20 characters of the code are required in the message, so a
            // 200-character code does not have to appear in full.
            EXPECT_TRUE(e.texto().contains(c.codigo.left(20))) << e.texto().toStdString();
        }
        // A rejected code also deletes the previous image file.
        EXPECT_FALSE(QFileInfo::exists(anterior.fichero))
            << "no debe quedar el código de barras de otro RMA";
    }
}

// The report data module needs no database for its selection record.
class DatosSeleccion : public ::testing::Test
{
protected:
    // Members are built in declaration order: the transaction needs the connection, the module
    // needs the transaction, and rx refers to a member of datos.
    Conexion conexion;
    Transaccion transaccion{conexion};
    TDatosInformes datos{transaccion};
    TbvRxMemoryData &rx = datos.RxDatosSeleccion;

    QVariant valor(const char *campo) const { return rx.campo(QString::fromLatin1(campo)).valor(); }
    // Writes header fields into the first record and saves them, so the tests can check that
    // barcode generation leaves them alone.
    void fijarCabecera(const QString &titulo)
    {
        rx.primero();
        rx.editar();
        rx.campo(QStringLiteral("Titulo")).fijarValor(titulo);
        rx.campo(QStringLiteral("FechaDesde")).fijarValor(QDate(2026, 1, 1));
        rx.campo(QStringLiteral("FechaHasta"))
            .fijarValor(QDateTime(QDate(2026, 1, 31), QTime(23, 59, 59)));
        rx.grabar();
    }
    void esperarCabecera(const QString &titulo) const
    {
        EXPECT_EQ(valor("Titulo"), QVariant(titulo));
        EXPECT_EQ(valor("FechaDesde"), QVariant(QDate(2026, 1, 1)));
        EXPECT_EQ(valor("FechaHasta"), QVariant(QDateTime(QDate(2026, 1, 31), QTime(23, 59, 59))));
    }
};

TEST_F(DatosSeleccion, CadaCodigoSustituyeElCodigoDeBarrasDelUnicoRegistro)
{
    ASSERT_EQ(rx.objectName(), QStringLiteral("RxDatosSeleccion"));
    const ImagenCodigoBarras primera = datos.GenerarCodigoBarras(QStringLiteral("A-1"));
    // The first call creates the single record when the table has none.
    ASSERT_EQ(rx.recuento(), 1);
    EXPECT_EQ(valor("CodigoBarras").toByteArray(), leerFichero(primera.fichero));
    fijarCabecera(QStringLiteral("Listado de enero"));

    const ImagenCodigoBarras segunda = datos.GenerarCodigoBarras(QStringLiteral("RMA2026-000123"));
    ASSERT_EQ(rx.recuento(), 1);
    // Different codes must give different images, which shows that the field was really replaced.
    EXPECT_NE(segunda.bmp, primera.bmp);
    EXPECT_EQ(valor("CodigoBarras").toByteArray(), segunda.bmp);
    EXPECT_EQ(segunda.bmp, leerFichero(segunda.fichero));
    esperarCabecera(QStringLiteral("Listado de enero"));
    // The scan step runs only when zbarimg is installed, so the rest of the test still runs
    // without it.
    if (QFileInfo::exists(kZbarimg)) {
        EXPECT_EQ(leerConEscaner(segunda.fichero), QStringLiteral("RMA2026-000123"));
    }
}

TEST_F(DatosSeleccion, CodigoVacioDejaElCampoVacio)
{
    datos.GenerarCodigoBarras(QStringLiteral("A-1"));
    fijarCabecera(QStringLiteral("T"));
    const ImagenCodigoBarras imagen = datos.GenerarCodigoBarras(QString());
    EXPECT_TRUE(imagen.vacia());
    ASSERT_EQ(rx.recuento(), 1);
    // An empty code clears the barcode field and leaves the title and dates as they were.
    EXPECT_TRUE(valor("CodigoBarras").isNull());
    esperarCabecera(QStringLiteral("T"));

    // The same on a table that had no record yet: one record, empty barcode.
    Conexion c2;
    Transaccion t2(c2);
    TDatosInformes otro(t2);
    otro.GenerarCodigoBarras(QString());
    ASSERT_EQ(otro.RxDatosSeleccion.recuento(), 1);
    EXPECT_TRUE(otro.RxDatosSeleccion.campo(QStringLiteral("CodigoBarras")).esNulo());
}

TEST_F(DatosSeleccion, CodigoRechazadoNoDejaElCodigoDeBarrasDeOtroRMA)
{
    datos.GenerarCodigoBarras(QStringLiteral("A-1"));
    fijarCabecera(QStringLiteral("T"));
    EXPECT_THROW(datos.GenerarCodigoBarras(QStringLiteral("Ω-2")), ErrorDataSet);
    ASSERT_EQ(rx.recuento(), 1);
    EXPECT_TRUE(valor("CodigoBarras").isNull());
    esperarCabecera(QStringLiteral("T"));
    // Navegacion shows that no edit is left open after the exception.
    EXPECT_EQ(rx.estado(), EstadoConjunto::Navegacion);

    // On a table that had no record yet the outcome is the same single empty record.
    Conexion c2;
    Transaccion t2(c2);
    TDatosInformes otro(t2);
    EXPECT_THROW(otro.GenerarCodigoBarras(QStringLiteral("Ω-2")), ErrorDataSet);
    ASSERT_EQ(otro.RxDatosSeleccion.recuento(), 1);
    EXPECT_TRUE(otro.RxDatosSeleccion.campo(QStringLiteral("CodigoBarras")).esNulo());
}

TEST_F(DatosSeleccion, SobrantesYEdicionPendienteQuedanEnUnSoloRegistro)
{
    // Two saved records, then a pending edit on the first; GenerarCodigoBarras must keep only the
    // first record, save that edit and add the barcode.
    rx.anadir();
    rx.campo(QStringLiteral("Titulo")).fijarValor(QStringLiteral("Primero"));
    rx.grabar();
    rx.anadir();
    rx.campo(QStringLiteral("Titulo")).fijarValor(QStringLiteral("Segundo"));
    rx.grabar();
    rx.primero();
    rx.editar();
    rx.campo(QStringLiteral("Titulo")).fijarValor(QStringLiteral("Primero editado"));

    const ImagenCodigoBarras imagen = datos.GenerarCodigoBarras(QStringLiteral("W-99999"));
    ASSERT_EQ(rx.recuento(), 1);
    EXPECT_EQ(valor("Titulo"), QVariant(QStringLiteral("Primero editado")));
    EXPECT_EQ(valor("CodigoBarras").toByteArray(), imagen.bmp);
    EXPECT_EQ(rx.estado(), EstadoConjunto::Navegacion);
}

} // namespace
