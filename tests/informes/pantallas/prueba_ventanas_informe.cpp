// The report preview and the report designer driven with the keyboard, over a small in-memory
// listing: pages, zoom, export through the export action, search; items added, moved, undone,
// bound to an offered field and saved.

#include "../InformePrueba.h"
#include "MensajesGuion.h"

#include "informes/ErrorPlantilla.h"
#include "informes/ExportacionInforme.h"
#include "informes/RenderizadorInforme.h"
#include "informes/pantallas/DialogosPlantillas.h"
#include "informes/pantallas/ImpresionInforme.h"
#include "informes/pantallas/LienzoDisenoInforme.h"
#include "informes/pantallas/PanelPropiedadesInforme.h"
#include "informes/pantallas/TFormDisenadorInforme.h"
#include "informes/pantallas/TFormPrevisualizacionInforme.h"
#include "informes/pantallas/VentanasInformes.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollArea>
#include <QSet>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace rma;
using namespace rma::pruebas;

namespace {

// The listing's datasets: 70 articles (two pages) and the company.
class VentanasInforme : public ::testing::Test
{
protected:
    void SetUp() override
    {
        listado = datosListado(70);
        empresa = datosEmpresa();
        fuentes.anadir(QStringLiteral("qInformesRMA"), listado.get(), true);
        fuentes.anadir(QStringLiteral("IBDSETEmpresa"), empresa.get());
        DialogosPlantillas::instalarEjecutor([this](QDialog &d) {
            abiertos.append(d.objectName());
            return responder ? responder(d) : int(QDialog::Rejected);
        });
    }
    void TearDown() override
    {
        DialogosPlantillas::instalarEjecutor({});
        TFormPrevisualizacionInforme::elegirFicheroExportacion = guardado;
    }
    // The texts of the notices shown (MostrarAvisoSimple and the like), in order.
    QStringList avisos() const
    {
        QStringList r;
        for (const DialogoMostrado &d : mensajes.dialogos)
            if (d.tipo == Dialogo::Aviso)
                r.append(d.texto);
        return r;
    }
    int preguntasCambios() const
    {
        int n = 0;
        for (const DialogoMostrado &d : mensajes.dialogos)
            n += d.tipo == Dialogo::CambiosPendientes;
        return n;
    }
    static void activar(QWidget &w)
    {
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }

    std::unique_ptr<TbvRxMemoryData> listado;
    std::unique_ptr<TbvRxMemoryData> empresa;
    FuentesInforme fuentes;
    MensajesGuion mensajes;
    QStringList abiertos;
    std::function<int(QDialog &)> responder;
    const TFormPrevisualizacionInforme::ElegirFichero guardado =
        TFormPrevisualizacionInforme::elegirFicheroExportacion;
};

} // namespace

// Pages by PgDn/PgUp/End/Home and by the typed number; zoom by Ctrl+plus/minus and the fits;
// every icon-only button named; Esc closes.
TEST_F(VentanasInforme, PrevisualizacionPaginasYZoomConElTeclado)
{
    DocumentoInforme documento = RenderizadorInforme::componer(plantillaListado(false), fuentes);
    ASSERT_EQ(documento.numeroPaginas(), 2);
    TFormPrevisualizacionInforme vista(documento, -1, 2);
    vista.resize(900, 700);
    activar(vista);
    EXPECT_EQ(vista.windowTitle(), QStringLiteral("Vista previa - Estado de artículos"));
    for (QToolButton *b : vista.barra->findChildren<QToolButton *>()) {
        if (!b->defaultAction() || b->defaultAction()->text().isEmpty())
            continue;
        EXPECT_FALSE(b->toolTip().isEmpty()) << qPrintable(b->objectName());
        EXPECT_FALSE(b->accessibleName().isEmpty()) << qPrintable(b->objectName());
    }
    EXPECT_EQ(vista.etiquetaTotal->text().trimmed(), QStringLiteral("de 2"));
    EXPECT_EQ(vista.paginaActual(), 0);
    EXPECT_FALSE(vista.accionAnterior->isEnabled());

    struct Paso
    {
        Qt::Key tecla;
        int pagina;
    };
    for (const Paso &p : {Paso{Qt::Key_PageDown, 1}, Paso{Qt::Key_PageDown, 1},
                          Paso{Qt::Key_PageUp, 0}, Paso{Qt::Key_PageUp, 0}, Paso{Qt::Key_End, 1},
                          Paso{Qt::Key_Home, 0}}) {
        QTest::keyClick(vista.area, p.tecla);
        EXPECT_EQ(vista.paginaActual(), p.pagina) << p.tecla;
        EXPECT_EQ(vista.editPagina->value(), p.pagina + 1);
        EXPECT_TRUE(vista.estado->text().startsWith(QStringLiteral("Página %1 de 2").arg(p.pagina + 1)));
    }
    // The number typed in "Página" (Alt+P, its label's mnemonic, goes there).
    QTest::keyClick(&vista, Qt::Key_P, Qt::AltModifier);
    ASSERT_TRUE(vista.editPagina->hasFocus());
    vista.editPagina->selectAll();
    QTest::keyClicks(vista.editPagina, QStringLiteral("2"));
    QTest::keyClick(vista.editPagina, Qt::Key_Return);
    EXPECT_EQ(vista.paginaActual(), 1);
    vista.area->setFocus();

    // Zoom: starts fitted to the width; Ctrl++ and Ctrl+- step and leave the fit; the page
    // image follows.
    EXPECT_EQ(vista.ajuste(), TFormPrevisualizacionInforme::Ajuste::Ancho);
    const double ancho = vista.zoom();
    const int pixeles = vista.lienzo->width();
    QTest::keyClick(vista.area, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_NEAR(vista.zoom(), ancho * 1.25, 1e-9);
    EXPECT_EQ(vista.ajuste(), TFormPrevisualizacionInforme::Ajuste::Ninguno);
    EXPECT_GT(vista.lienzo->width(), pixeles);
    QTest::keyClick(vista.area, Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(vista.area, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_NEAR(vista.zoom(), ancho / 1.25, 1e-9);
    EXPECT_LT(vista.lienzo->width(), pixeles);
    // Ctrl+wheel, towards the user: zooms out one step.
    const double antes = vista.zoom();
    const QPointF centro = QRectF(vista.area->viewport()->rect()).center();
    QWheelEvent rueda(centro, vista.area->viewport()->mapToGlobal(centro), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(vista.area->viewport(), &rueda);
    EXPECT_NEAR(vista.zoom(), antes / 1.25, 1e-9);
    QTest::keyClick(vista.area, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(vista.ajuste(), TFormPrevisualizacionInforme::Ajuste::Pagina);
    // The whole page in view: its height fits the viewport.
    EXPECT_LE(vista.lienzo->height(), vista.area->viewport()->height());
    vista.accionAjustarAncho->trigger();
    EXPECT_NEAR(vista.zoom(), ancho, 1e-9);

    QTest::keyClick(vista.area, Qt::Key_Escape);
    EXPECT_FALSE(vista.isVisible());
    EXPECT_EQ(vista.result(), QDialog::Rejected);
}

// Ctrl+S exports to the file the export dialog gives, by its extension; a name without a
// known extension is refused with a message and writes nothing; the search finds the page of
// the last article.
TEST_F(VentanasInforme, PrevisualizacionExportaYBusca)
{
    if (!hayHerramienta(QStringLiteral("pdftotext")))
        GTEST_SKIP() << "sin pdftotext";
    QTemporaryDir dir;
    DocumentoInforme documento = RenderizadorInforme::componer(plantillaListado(false), fuentes);
    TFormPrevisualizacionInforme vista(documento);
    activar(vista);
    QString filtros, propuesto, ruta = dir.filePath(QStringLiteral("listado.pdf"));
    TFormPrevisualizacionInforme::elegirFicheroExportacion = [&](const QString &f, const QString &p) {
        filtros = f;
        propuesto = p;
        return ruta;
    };
    QTest::keyClick(vista.area, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(filtros.startsWith(ExportacionInforme::filtros()));
    EXPECT_TRUE(filtros.contains(QStringLiteral("(*.qrp)")));
    EXPECT_EQ(propuesto, QStringLiteral("Estado de artículos.pdf"));
    const QStringList paginas = paginasPdf(ruta);
    ASSERT_EQ(paginas.size(), 2);
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("ART-0001")));
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("ART-0070")));
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("Página 2 de 2")));
    EXPECT_EQ(vista.estado->text(), QStringLiteral("Informe guardado: ") + ruta);
    EXPECT_TRUE(avisos().isEmpty());

    // The program's own prepared report, and a CSV, by their extensions.
    for (const QString &nombre : {QStringLiteral("listado.qrp"), QStringLiteral("listado.csv")}) {
        ruta = dir.filePath(nombre);
        EXPECT_TRUE(vista.exportar()) << qPrintable(nombre);
        EXPECT_GT(QFileInfo(ruta).size(), 0) << qPrintable(nombre);
    }
    ruta = dir.filePath(QStringLiteral("listado.xyz"));
    EXPECT_FALSE(vista.exportar());
    EXPECT_FALSE(QFileInfo::exists(ruta));
    ASSERT_EQ(avisos().size(), 1);
    EXPECT_TRUE(avisos()[0].contains(QStringLiteral("listado.xyz")));
    // A cancelled dialog writes nothing and says nothing.
    ruta.clear();
    EXPECT_FALSE(vista.exportar());
    EXPECT_EQ(avisos().size(), 1);

    // Ctrl+F to the search box, Enter finds: the last article is on page 2.
    QTest::keyClick(vista.area, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(vista.editBuscar->hasFocus());
    QTest::keyClicks(vista.editBuscar, QStringLiteral("art-0070"));
    QTest::keyClick(vista.editBuscar, Qt::Key_Return);
    EXPECT_EQ(vista.paginaActual(), 1);
    vista.editBuscar->setText(QStringLiteral("no está en el informe"));
    EXPECT_FALSE(vista.buscarSiguiente());
    EXPECT_EQ(vista.paginaActual(), 1);
}

// The designer: an item added with Ctrl+1 into the detail band, moved and sized with the
// arrows, undone and redone; a field added from the dataset list with Enter and another picked
// in the panel; Tab goes through the items, Delete removes one; Ctrl+S saves, and the saved
// bytes read back with the items where they were left.
TEST_F(VentanasInforme, DisenadorConElTecladoYGuardar)
{
    const PlantillaInforme original = plantillaListado(false);
    TFormDisenadorInforme d(original, &fuentes, QStringLiteral("Edición Listado"));
    activar(d);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Edición Listado"));
    // The datasets offered, with their fields.
    ASSERT_EQ(d.arbolConjuntos->topLevelItemCount(), 2);
    EXPECT_EQ(d.arbolConjuntos->topLevelItem(0)->text(0), QStringLiteral("qInformesRMA"));
    EXPECT_EQ(d.arbolConjuntos->topLevelItem(1)->child(0)->text(0), QStringLiteral("NOMBRE"));

    const int detalle = d.lienzo->banda();
    ASSERT_GE(detalle, 0);
    ASSERT_EQ(original.bandas[detalle].tipo, TipoBanda::Detalle);
    const int n = static_cast<int>(original.bandas[detalle].elementos.size());

    QTest::keyClick(&d, Qt::Key_1, Qt::ControlModifier);
    ASSERT_EQ(d.lienzo->elemento(), n);
    ASSERT_TRUE(d.lienzo->hasFocus());
    const ElementoInforme nuevo = *d.edicion().elemento(detalle, n);
    EXPECT_EQ(nuevo.tipo, TipoElemento::Texto);
    for (int k = 0; k < 3; ++k)
        QTest::keyClick(d.lienzo, Qt::Key_Right);
    QTest::keyClick(d.lienzo, Qt::Key_Right, Qt::ShiftModifier);
    const ElementoInforme *e = d.edicion().elemento(detalle, n);
    EXPECT_DOUBLE_EQ(e->x, nuevo.x + 3);
    EXPECT_DOUBLE_EQ(e->ancho, nuevo.ancho + 1);
    // The panel shows the item as it is now.
    EXPECT_DOUBLE_EQ(d.panel->editX->value(), nuevo.x + 3);
    EXPECT_EQ(d.panel->etiquetaTipo->text(), PlantillaInforme::nombreElemento(TipoElemento::Texto));
    // The selection in words, for a screen reader and the status line.
    EXPECT_EQ(d.lienzo->accessibleDescription(),
              QStringLiteral("Texto «Texto» en Detalle: %1 × 5 mm desde %2; 0 mm")
                  .arg(nuevo.ancho + 1)
                  .arg(nuevo.x + 3));
    EXPECT_TRUE(d.estado->text().startsWith(d.lienzo->accessibleDescription()));
    EXPECT_TRUE(d.estado->text().endsWith(QStringLiteral("(cambios sin guardar)")));

    QTest::keyClick(&d, Qt::Key_Z, Qt::ControlModifier); // the resize
    QTest::keyClick(&d, Qt::Key_Z, Qt::ControlModifier); // the three moves, at once
    EXPECT_DOUBLE_EQ(d.edicion().elemento(detalle, n)->x, nuevo.x);
    EXPECT_DOUBLE_EQ(d.edicion().elemento(detalle, n)->ancho, nuevo.ancho);
    EXPECT_DOUBLE_EQ(d.panel->editX->value(), nuevo.x);
    QTest::keyClick(&d, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(d.edicion().elemento(detalle, n)->x, nuevo.x + 3);
    EXPECT_DOUBLE_EQ(d.edicion().elemento(detalle, n)->ancho, nuevo.ancho);

    // A field of another dataset from the list: Enter on IBDSETEmpresa.CIF.
    QTreeWidgetItem *cif = d.arbolConjuntos->topLevelItem(1)->child(1);
    ASSERT_EQ(cif->text(0), QStringLiteral("CIF"));
    d.arbolConjuntos->setFocus();
    d.arbolConjuntos->setCurrentItem(cif);
    QTest::keyClick(d.arbolConjuntos, Qt::Key_Return);
    ASSERT_EQ(d.lienzo->elemento(), n + 1);
    e = d.edicion().elemento(detalle, n + 1);
    EXPECT_EQ(e->tipo, TipoElemento::Campo);
    EXPECT_EQ(e->conjunto, QStringLiteral("IBDSETEmpresa"));
    EXPECT_EQ(e->campo, QStringLiteral("CIF"));

    // A field item with Ctrl+2, its field picked with the keyboard in the panel's list, which
    // offers the band's dataset's fields.
    d.lienzo->setFocus();
    QTest::keyClick(&d, Qt::Key_2, Qt::ControlModifier);
    ASSERT_EQ(d.lienzo->elemento(), n + 2);
    QStringList ofrecidos;
    for (int i = 0; i < d.panel->comboCampo->count(); ++i)
        ofrecidos.append(d.panel->comboCampo->itemText(i));
    EXPECT_EQ(ofrecidos, (QStringList{QString(), QStringLiteral("CODIGO"), QStringLiteral("FAMILIA"),
                                      QStringLiteral("ARTICULO"), QStringLiteral("CANTIDAD"),
                                      QStringLiteral("IMPORTE"), QStringLiteral("FECHA")}));
    d.panel->comboCampo->setFocus();
    for (int k = 0; k < 3; ++k)
        QTest::keyClick(d.panel->comboCampo, Qt::Key_Down);
    EXPECT_EQ(d.edicion().elemento(detalle, n + 2)->campo, QStringLiteral("ARTICULO"));
    EXPECT_EQ(d.edicion().elemento(detalle, n + 2)->conjunto, QString());
    // Its left edge typed in the panel.
    d.panel->editX->setFocus();
    d.panel->editX->selectAll();
    QTest::keyClicks(d.panel->editX, QStringLiteral("100"));
    QTest::keyClick(d.panel->editX, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(d.edicion().elemento(detalle, n + 2)->x, 100);

    // Tab from the last item of the detail band goes on to the next band's items; Shift+Tab
    // back; Delete removes the selected one.
    d.lienzo->setFocus();
    QTest::keyClick(d.lienzo, Qt::Key_Tab);
    EXPECT_NE(d.lienzo->banda(), detalle);
    EXPECT_EQ(d.lienzo->elemento(), 0);
    QTest::keyClick(d.lienzo, Qt::Key_Backtab);
    EXPECT_EQ(d.lienzo->banda(), detalle);
    EXPECT_EQ(d.lienzo->elemento(), n + 2);
    QTest::keyClick(d.lienzo, Qt::Key_Backtab);
    EXPECT_EQ(d.lienzo->elemento(), n + 1);
    QTest::keyClick(d.lienzo, Qt::Key_Delete);
    EXPECT_EQ(d.edicion().plantilla().bandas[detalle].elementos.size(), n + 2);
    EXPECT_EQ(d.edicion().elemento(detalle, n + 1)->campo, QStringLiteral("ARTICULO"));

    // Ctrl+D duplicates the selected item, 2 mm to the right (the band is too low to go
    // down); undone, it goes.
    d.lienzo->seleccionar(detalle, n + 1);
    QTest::keyClick(d.lienzo, Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(d.lienzo->elemento(), n + 2);
    EXPECT_EQ(d.edicion().elemento(detalle, n + 2)->campo, QStringLiteral("ARTICULO"));
    EXPECT_DOUBLE_EQ(d.edicion().elemento(detalle, n + 2)->x, 102);
    QTest::keyClick(&d, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(d.edicion().plantilla().bandas[detalle].elementos.size(), n + 2);

    // Every mnemonic of the window leads to one place only.
    QStringList mnemonicos;
    for (QLabel *l : d.findChildren<QLabel *>())
        if (l->text().contains(QLatin1Char('&')))
            mnemonicos.append(l->text().mid(l->text().indexOf(QLatin1Char('&')) + 1, 1).toUpper());
    for (QAbstractButton *b : d.findChildren<QAbstractButton *>())
        if (b->text().contains(QLatin1Char('&')))
            mnemonicos.append(b->text().mid(b->text().indexOf(QLatin1Char('&')) + 1, 1).toUpper());
    EXPECT_GE(mnemonicos.size(), 18);
    EXPECT_EQ(QSet<QString>(mnemonicos.begin(), mnemonicos.end()).size(), mnemonicos.size())
        << qPrintable(mnemonicos.join(QLatin1Char(' ')));

    // Saved: the caller's bytes; read back, the items where they were left.
    EXPECT_FALSE(d.guardada());
    QTest::keyClick(&d, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(d.guardada());
    const PlantillaInforme leida = PlantillaInforme::desdeBytes(*d.guardada());
    EXPECT_EQ(leida, d.edicion().plantilla());
    ASSERT_EQ(leida.bandas[detalle].elementos.size(), n + 2);
    EXPECT_EQ(leida.bandas[detalle].elementos[n].tipo, TipoElemento::Texto);
    EXPECT_DOUBLE_EQ(leida.bandas[detalle].elementos[n].x, nuevo.x + 3);
    EXPECT_EQ(leida.bandas[detalle].elementos[n + 1].campo, QStringLiteral("ARTICULO"));
    EXPECT_DOUBLE_EQ(leida.bandas[detalle].elementos[n + 1].x, 100);

    // Esc with nothing unsaved closes without a question, giving the saved definition.
    QTest::keyClick(d.lienzo, Qt::Key_Escape);
    EXPECT_EQ(preguntasCambios(), 0);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

// The preview with real data (F5) lays the template being edited over the offered datasets;
// closing with unsaved changes asks, and "Descartar" gives nothing back.
TEST_F(VentanasInforme, DisenadorPrevisualizaYPreguntaAlCerrar)
{
    TFormDisenadorInforme d(plantillaListado(false), &fuentes);
    activar(d);
    d.anadirCampo(QStringLiteral("IBDSETEmpresa"), QStringLiteral("CIF"));
    int paginas = 0;
    QStringList textos;
    responder = [&](QDialog &dialogo) {
        auto *vista = qobject_cast<TFormPrevisualizacionInforme *>(&dialogo);
        if (vista) {
            paginas = vista->documento().numeroPaginas();
            for (const ItemDibujo &i : vista->documento().paginas[0].items)
                textos.append(i.texto);
        }
        return int(QDialog::Rejected);
    };
    QTest::keyClick(d.lienzo, Qt::Key_F5);
    EXPECT_EQ(abiertos, QStringList{QStringLiteral("TFormPrevisualizacionInforme")});
    EXPECT_EQ(paginas, 2);
    EXPECT_TRUE(textos.contains(QStringLiteral("B12345678")));

    // A field the datasets do not have: the preview is refused with the reason.
    d.anadirCampo(QStringLiteral("IBDSETEmpresa"), QStringLiteral("NO_EXISTE"));
    d.previsualizar();
    ASSERT_EQ(avisos().size(), 1);
    EXPECT_TRUE(avisos()[0].startsWith(QStringLiteral("No se puede previsualizar la plantilla:")));
    EXPECT_EQ(abiertos.size(), 1);

    mensajes.responderCambios(RespuestaCambiosPendientes::Cancelar);
    QTest::keyClick(d.lienzo, Qt::Key_Escape);
    EXPECT_TRUE(d.isVisible());
    mensajes.responderCambios(RespuestaCambiosPendientes::Descartar);
    QTest::keyClick(d.lienzo, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_FALSE(d.guardada());
}

// Printing draws every page on the printer with the report's paper (landscape kept) and the
// copies asked for; a PDF printer stands in for a real one.
TEST_F(VentanasInforme, ImpresionPaginasPapelYCopias)
{
    if (!hayHerramienta(QStringLiteral("pdftotext")))
        GTEST_SKIP() << "sin pdftotext";
    QTemporaryDir dir;
    PlantillaInforme plantilla = plantillaListado(false);
    plantilla.pagina.horizontal = true;
    const DocumentoInforme documento = RenderizadorInforme::componer(plantilla, fuentes);
    ASSERT_GE(documento.numeroPaginas(), 2);
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setOutputFormat(QPrinter::PdfFormat);
    impresora.setOutputFileName(dir.filePath(QStringLiteral("impreso.pdf")));
    ImpresionInforme::configurar(impresora, documento, 99, 0);
    EXPECT_EQ(impresora.copyCount(), 1);
    ImpresionInforme::configurar(impresora, documento, -1, 3);
    EXPECT_EQ(impresora.copyCount(), 3);
    EXPECT_EQ(impresora.pageLayout().orientation(), QPageLayout::Landscape);
    ImpresionInforme::imprimir(documento, impresora);

    const QStringList paginas = paginasPdf(dir.filePath(QStringLiteral("impreso.pdf")));
    ASSERT_EQ(paginas.size(), documento.numeroPaginas());
    EXPECT_TRUE(paginas.first().contains(QStringLiteral("ART-0001")));
    EXPECT_TRUE(paginas.last().contains(QStringLiteral("ART-0070")));
    EXPECT_TRUE(paginas.last().contains(
        QStringLiteral("Página %1 de %1").arg(documento.numeroPaginas())));
    const QString info = ejecutarHerramienta(QStringLiteral("/usr/bin/pdfinfo"),
                                             {dir.filePath(QStringLiteral("impreso.pdf"))});
    // A4 landscape: 842 x 595 points.
    EXPECT_TRUE(info.contains(QStringLiteral("842 x 595"))) << qPrintable(info);
}

// With the mouse: a click selects the item under the pointer, a drag moves it and a drag of its
// corner handle resizes it, each drag one step to undo. Bands: added from the menu, their height
// typed in the panel, removed; all undone.
TEST_F(VentanasInforme, DisenadorRatonYBandas)
{
    PlantillaInforme plantilla = plantillaListado(false);
    TFormDisenadorInforme d(plantilla, &fuentes);
    activar(d);
    LienzoDisenoInforme *l = d.lienzo;
    l->fijarZoom(1.0);
    const double k = l->escala();
    // The title's second item: "Estado de artículos" at (0, 7), 120 x 5 mm.
    int titulo = -1;
    for (int i = 0; i < plantilla.bandas.size(); ++i)
        if (plantilla.bandas[i].tipo == TipoBanda::Titulo)
            titulo = i;
    ASSERT_GE(titulo, 0);
    const QRectF r = l->rectElemento(titulo, 1);
    const QPoint dentro = r.center().toPoint();
    QTest::mouseClick(l, Qt::LeftButton, Qt::NoModifier, dentro);
    EXPECT_EQ(l->banda(), titulo);
    EXPECT_EQ(l->elemento(), 1);
    EXPECT_EQ(d.panel->editTexto->text(), QStringLiteral("Estado de artículos"));

    const int pasos = d.edicion().historial().count();
    QTest::mousePress(l, Qt::LeftButton, Qt::NoModifier, dentro);
    QTest::mouseMove(l, dentro + QPoint(qRound(5 * k), qRound(2 * k)));
    QTest::mouseMove(l, dentro + QPoint(qRound(10 * k), qRound(3 * k)));
    QTest::mouseRelease(l, Qt::LeftButton, Qt::NoModifier, dentro + QPoint(qRound(10 * k), qRound(3 * k)));
    const ElementoInforme *e = d.edicion().elemento(titulo, 1);
    EXPECT_NEAR(e->x, 10, 0.15);
    EXPECT_NEAR(e->y, 10, 0.15);
    EXPECT_EQ(d.edicion().historial().count(), pasos + 1);

    // The corner handle, dragged 20 mm left and 2 mm down.
    const QRectF movido = l->rectElemento(titulo, 1);
    const QPoint esquina = movido.bottomRight().toPoint();
    QTest::mousePress(l, Qt::LeftButton, Qt::NoModifier, esquina);
    QTest::mouseMove(l, esquina + QPoint(qRound(-20 * k), qRound(1 * k)));
    QTest::mouseRelease(l, Qt::LeftButton, Qt::NoModifier, esquina + QPoint(qRound(-20 * k), qRound(1 * k)));
    e = d.edicion().elemento(titulo, 1);
    EXPECT_NEAR(e->ancho, 100, 0.15);
    EXPECT_NEAR(e->alto, 6, 0.15);
    EXPECT_NEAR(e->x, 10, 0.15);
    EXPECT_EQ(d.edicion().historial().count(), pasos + 2);
    d.edicion().historial().undo();
    d.edicion().historial().undo();
    EXPECT_EQ(d.edicion().plantilla(), plantilla);

    // A summary band from the menu; its height typed in the panel; removed; undone.
    QAction *resumen = nullptr;
    for (QAction *a : d.botonAnadirBanda->menu()->actions())
        if (a->text() == PlantillaInforme::nombreBanda(TipoBanda::Resumen))
            resumen = a;
    ASSERT_TRUE(resumen);
    const int bandas = static_cast<int>(plantilla.bandas.size());
    resumen->trigger();
    ASSERT_EQ(d.edicion().plantilla().bandas.size(), bandas + 1);
    EXPECT_EQ(l->banda(), bandas);
    EXPECT_EQ(d.panel->grupoBanda->title(), QStringLiteral("Banda: Resumen"));
    QTest::keyClick(&d, Qt::Key_E, Qt::AltModifier); // "Conjunto d&e la banda"
    EXPECT_TRUE(d.panel->comboConjuntoBanda->hasFocus());
    d.panel->editAltoBanda->setFocus();
    d.panel->editAltoBanda->selectAll();
    QTest::keyClicks(d.panel->editAltoBanda, QStringLiteral("25"));
    QTest::keyClick(d.panel->editAltoBanda, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(d.edicion().plantilla().bandas[bandas].alto, 25);
    EXPECT_NEAR(l->rectBanda(bandas).height(), 25 * k, 1);
    d.accionQuitarBanda->trigger();
    EXPECT_EQ(d.edicion().plantilla().bandas.size(), bandas);
    for (int i = 0; i < 3; ++i)
        d.edicion().historial().undo();
    EXPECT_EQ(d.edicion().plantilla(), plantilla);

    // A box (Ctrl+7) in the title: its fill and pen typed in the panel; a colour half typed
    // is not taken. A text has no fill or pen to give.
    l->seleccionar(titulo, -1);
    QTest::keyClick(&d, Qt::Key_7, Qt::ControlModifier);
    const int caja = l->elemento();
    ASSERT_EQ(d.edicion().elemento(titulo, caja)->tipo, TipoElemento::Recuadro);
    d.panel->editRelleno->setFocus();
    QTest::keyClicks(d.panel->editRelleno, QStringLiteral("#E8EEF4"));
    QTest::keyClick(d.panel->editRelleno, Qt::Key_Return);
    d.panel->editColor->setFocus();
    d.panel->editColor->selectAll();
    QTest::keyClicks(d.panel->editColor, QStringLiteral("#12"));
    QTest::keyClick(d.panel->editColor, Qt::Key_Return);
    d.panel->editGrosor->setFocus();
    d.panel->editGrosor->selectAll();
    QTest::keyClicks(d.panel->editGrosor, QStringLiteral("0,5"));
    QTest::keyClick(d.panel->editGrosor, Qt::Key_Return);
    e = d.edicion().elemento(titulo, caja);
    EXPECT_EQ(e->relleno, QStringLiteral("#E8EEF4"));
    EXPECT_EQ(e->color, QStringLiteral("#000000"));
    EXPECT_DOUBLE_EQ(e->grosor, 0.5);
    l->seleccionar(titulo, 1);
    EXPECT_FALSE(d.panel->editRelleno->isEnabled());
    EXPECT_FALSE(d.panel->editGrosor->isEnabled());
    EXPECT_TRUE(d.panel->editColor->isEnabled());

    // The page turned landscape (Alt+Z): the bands widen to the new printable width; margins
    // leaving no room to print are refused.
    const double ancho = l->rectBanda(titulo).width();
    QTest::keyClick(&d, Qt::Key_Z, Qt::AltModifier);
    QTest::qWait(250); // a mnemonic clicks once the button's animated press ends
    EXPECT_TRUE(d.edicion().plantilla().pagina.horizontal);
    EXPECT_NEAR(l->rectBanda(titulo).width(), ancho + 87 * k, 1);
    d.panel->editMargenIzquierdo->setValue(100);
    d.panel->editMargenDerecho->setValue(190);
    EXPECT_DOUBLE_EQ(d.edicion().plantilla().pagina.margenIzquierdo, 100);
    EXPECT_DOUBLE_EQ(d.edicion().plantilla().pagina.margenDerecho, plantilla.pagina.margenDerecho);
    EXPECT_DOUBLE_EQ(d.panel->editMargenDerecho->value(), plantilla.pagina.margenDerecho);
}

// Printing without preview, as the print hook does it: on a machine with no printer at all the
// failure is an error the operation reports (never a crash, never a silent success).
TEST_F(VentanasInforme, ImprimirSinImpresoraEsUnError)
{
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "hay impresoras instaladas";
    PeticionSalida peticion;
    peticion.clase = ClasePlantilla::Listado;
    peticion.plantilla = plantillaListado(false).aBytes();
    peticion.fuentes = &fuentes;
    peticion.copias = 2;
    try {
        VentanasInformes::imprimir(peticion);
        ADD_FAILURE() << "imprimió sin impresora";
    } catch (const ErrorPlantilla &e) {
        EXPECT_EQ(e.texto(), QStringLiteral("No hay ninguna impresora instalada."));
    }
}
