/*
 * Builds small in-memory datasets and report templates for the report engine's tests, and runs
 * outside programs on what the engine writes. ejecutarHerramienta runs a program and returns its
 * standard output, and paginasPdf uses it with pdftotext to split a PDF into page texts.
 * datosListado and datosEmpresa fill TbvRxMemoryData sets named qInformesRMA and IBDSETEmpresa.
 * plantillaListado builds bands whose elements name those fields, and the company name through the
 * IBDSETEmpresa set, so the template is meant to run over these datasets. texto, campo, expresion
 * and banda are the element and band builders the template is made from.
 */
#pragma once

// Small in-memory datasets and templates for the report engine's tests, and the outside tools
// that read what it writes (pdftotext, pdftoppm, zbarimg, unzip).

#include "data/TbvRxMemoryData.h"
#include "informes/FuentesInforme.h"
#include "informes/PlantillaInforme.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

namespace rma::pruebas {

// Standard error goes to its own channel and is not returned. After 60 seconds without finishing,
// codigo becomes -1 and a marker text is returned instead of output.
inline QString ejecutarHerramienta(const QString &programa, const QStringList &argumentos,
                                   int *codigo = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(programa, argumentos);
    if (!p.waitForFinished(60000)) {
        if (codigo) *codigo = -1;
        return QStringLiteral("<%1 no termina>").arg(programa);
    }
    if (codigo) *codigo = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline bool hayHerramienta(const QString &programa)
{
    // Looks only in /usr/bin, not along PATH.
    return QFileInfo::exists(QStringLiteral("/usr/bin/") + programa);
}

// The text of each page of a PDF, as pdftotext lays it out.
inline QStringList paginasPdf(const QString &pdf)
{
    // pdftotext ends each page with a form feed, so "A\fB\f" splits into "A", "B" and a blank last
    // piece, which is then dropped.
    QStringList paginas = ejecutarHerramienta(QStringLiteral("/usr/bin/pdftotext"),
                                              {QStringLiteral("-layout"), pdf,
                                               QStringLiteral("-")})
                              .split(QLatin1Char('\f'));
    if (!paginas.isEmpty() && paginas.last().trimmed().isEmpty()) paginas.removeLast();
    return paginas;
}

inline QByteArray leerFichero(const QString &ruta)
{
    QFile f(ruta);
    // A missing or unreadable file gives an empty array, the same as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A listing's data: one row per article, in families of 7 consecutive rows.
// CODIGO "ART-0001"..., FAMILIA "Familia 01"..., CANTIDAD i % 5 + 1, IMPORTE i,50 (NUMERIC 2),
// FECHA 1 March 2026 + i days.
inline std::unique_ptr<TbvRxMemoryData> datosListado(int filas, int porFamilia = 7)
{
    // All fields are declared before abrir, and each row is filled between anadir and grabar.
    auto d = std::make_unique<TbvRxMemoryData>();
    d->setObjectName(QStringLiteral("qInformesRMA"));
    d->anadirCampo(QStringLiteral("CODIGO"), TipoDato::Texto, 20);
    d->anadirCampo(QStringLiteral("FAMILIA"), TipoDato::Texto, 20);
    d->anadirCampo(QStringLiteral("ARTICULO"), TipoDato::Texto, 60);
    d->anadirCampo(QStringLiteral("CANTIDAD"), TipoDato::Entero32);
    d->anadirCampo(QStringLiteral("IMPORTE"), TipoDato::Numerico, 0, 2);
    d->anadirCampo(QStringLiteral("FECHA"), TipoDato::Fecha);
    d->abrir();
    for (int i = 1; i <= filas; ++i) {
        d->anadir();
        // For i = 8: CODIGO "ART-0008", FAMILIA (8 - 1) / 7 + 1 = "Familia 02", CANTIDAD 8 % 5 + 1
        // = 3, IMPORTE 850 at scale 2 = 8,50.
        d->campo("CODIGO").fijarValor(QStringLiteral("ART-%1").arg(i, 4, 10, QLatin1Char('0')));
        d->campo("FAMILIA").fijarValor(
            QStringLiteral("Familia %1").arg((i - 1) / porFamilia + 1, 2, 10, QLatin1Char('0')));
        d->campo("ARTICULO").fijarValor(QStringLiteral("Artículo de prueba nº %1").arg(i));
        d->campo("CANTIDAD").fijarValor(i % 5 + 1);
        d->campo("IMPORTE").fijarValor(QVariant::fromValue(Numerico{i * 100 + 50, 2}));
        d->campo("FECHA").fijarValor(QDate(2026, 3, 1).addDays(i));
        d->grabar();
    }
    // Rewinds to the first row so a reader starts at row 1 and not at the last one written.
    d->primero();
    return d;
}

// The company heading: one row.
inline std::unique_ptr<TbvRxMemoryData> datosEmpresa(const QByteArray &logo = {})
{
    auto d = std::make_unique<TbvRxMemoryData>();
    d->setObjectName(QStringLiteral("IBDSETEmpresa"));
    d->anadirCampo(QStringLiteral("NOMBRE"), TipoDato::Texto, 60);
    d->anadirCampo(QStringLiteral("CIF"), TipoDato::Texto, 20);
    d->anadirCampo(QStringLiteral("LOGO"), TipoDato::BlobBinario);
    d->abrir();
    d->anadir();
    d->campo("NOMBRE").fijarValor(QStringLiteral("Distribuciones Ñandú, S.L."));
    d->campo("CIF").fijarValor(QStringLiteral("B12345678"));
    // Without a logo, the LOGO field is left unset in the single row.
    if (!logo.isEmpty()) d->campo("LOGO").fijarValor(logo);
    d->grabar();
    return d;
}

inline ElementoInforme texto(double x, double y, double ancho, const QString &t,
                             bool negrita = false)
{
    ElementoInforme e;
    e.tipo = TipoElemento::Texto;
    e.x = x;
    e.y = y;
    e.ancho = ancho;
    e.texto = t;
    e.fuente.negrita = negrita;
    return e;
}

inline ElementoInforme campo(double x, double y, double ancho, const QString &nombre,
                             const QString &conjunto = {},
                             Alineacion alineacion = Alineacion::Izquierda)
{
    ElementoInforme e;
    e.tipo = TipoElemento::Campo;
    e.x = x;
    e.y = y;
    e.ancho = ancho;
    e.campo = nombre;
    e.conjunto = conjunto;
    e.alineacion = alineacion;
    return e;
}

// The pattern goes into texto and the summed field into campo. Expressions are right-aligned
// unless the caller changes it.
inline ElementoInforme expresion(double x, double y, double ancho, TipoExpresion tipo,
                                 const QString &patron = {}, const QString &campoSuma = {})
{
    ElementoInforme e;
    e.tipo = TipoElemento::Expresion;
    e.x = x;
    e.y = y;
    e.ancho = ancho;
    e.expresion = tipo;
    e.texto = patron;
    e.campo = campoSuma;
    e.alineacion = Alineacion::Derecha;
    return e;
}

// campoGrupo is passed only for the group header and footer bands.
inline BandaInforme banda(TipoBanda tipo, double alto, QVector<ElementoInforme> elementos,
                          const QString &campoGrupo = {})
{
    BandaInforme b;
    b.tipo = tipo;
    b.alto = alto;
    b.campoGrupo = campoGrupo;
    b.elementos = std::move(elementos);
    return b;
}

// A listing over datosListado: the company and the listing's name in the title, the column
// titles in the page header, groups by FAMILIA with their totals when asked, the count and the
// total in the summary, "Página n de m" and the date in the page footer.
inline PlantillaInforme plantillaListado(bool grupos)
{
    PlantillaInforme p;
    p.titulo = QStringLiteral("Estado de artículos");
    p.bandas.append(banda(TipoBanda::Titulo, 16,
                          {campo(0, 0, 120, QStringLiteral("NOMBRE"),
                                 QStringLiteral("IBDSETEmpresa")),
                           texto(0, 7, 120, QStringLiteral("Estado de artículos"), true)}));
    p.bandas.append(banda(TipoBanda::CabeceraPagina, 8,
                          {texto(0, 1, 25, QStringLiteral("Código"), true),
                           texto(27, 1, 80, QStringLiteral("Artículo"), true),
                           texto(110, 1, 20, QStringLiteral("Cantidad"), true),
                           texto(135, 1, 25, QStringLiteral("Importe"), true),
                           texto(165, 1, 25, QStringLiteral("Fecha"), true)}));
    if (grupos) {
        p.bandas.append(banda(TipoBanda::CabeceraGrupo, 7,
                              {texto(0, 1, 20, QStringLiteral("Grupo:"), true),
                               campo(20, 1, 60, QStringLiteral("FAMILIA"))},
                              QStringLiteral("FAMILIA")));
        // Counts and sums IMPORTE per family. Family 01 (i = 1..7) has 7 rows totalling 1,50 + … +
        // 7,50 = 31,50.
        p.bandas.append(banda(TipoBanda::PieGrupo, 7,
                              {expresion(60, 1, 50, TipoExpresion::Cuenta,
                                         QStringLiteral("Filas del grupo: %1")),
                               expresion(110, 1, 50, TipoExpresion::Suma,
                                         QStringLiteral("Total grupo: %1"),
                                         QStringLiteral("IMPORTE"))},
                              QStringLiteral("FAMILIA")));
    }
    p.bandas.append(banda(
        TipoBanda::Detalle, 5,
        {campo(0, 0, 25, QStringLiteral("CODIGO")), campo(27, 0, 80, QStringLiteral("ARTICULO")),
         campo(110, 0, 20, QStringLiteral("CANTIDAD"), {}, Alineacion::Derecha),
         campo(135, 0, 25, QStringLiteral("IMPORTE"), {}, Alineacion::Derecha),
         campo(165, 0, 25, QStringLiteral("FECHA"))}));
    // Count and total over all rows: with 10 rows, 10 lines and 55 + 5,00 = 60,00.
    p.bandas.append(banda(TipoBanda::Resumen, 12,
                          {expresion(60, 2, 50, TipoExpresion::Cuenta, QStringLiteral("Líneas: %1")),
                           expresion(110, 2, 50, TipoExpresion::Suma, QStringLiteral("Total: %1"),
                                     QStringLiteral("IMPORTE"))}));
    p.bandas.append(banda(TipoBanda::PiePagina, 8,
                          {expresion(140, 2, 50, TipoExpresion::PaginaDeTotal),
                           expresion(0, 2, 40, TipoExpresion::Fecha)}));
    // The last element of the footer is the date expression, which expresion made right-aligned;
    // it is set left here, at x 0, while the page-of-total stays right-aligned.
    p.bandas.last().elementos.last().alineacion = Alineacion::Izquierda;
    return p;
}

} // namespace rma::pruebas
