/*
 * Builds a database with the suite schema and demo data, then starts the main window with the
 * suite's start-up arguments. It checks the window's caption, its logo text and its weekday, and
 * saves framed screenshots of the window and of three of its small dialogs in a capturas folder
 * next to the executable. conMarco paints a caption bar with three circles above each grabbed
 * image. The scripted message catcher must stay empty after start-up and again at the end, so any
 * dialog raised along the way fails the test.
 */
#include "../EntornoArranque.h"

#include "app/ModulosDatos.h"
#include "app/pantallas/BarraLateral.h"
#include "app/pantallas/TFormCambioEmpresaDelegacion.h"
#include "app/pantallas/TFormCreditos.h"
#include "app/pantallas/TFormLogin.h"
#include "app/pantallas/TFormPrincipal.h"
#include "herramientas/demo/ConstructorDemo.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

using namespace rma;
using namespace rma::pruebas;

namespace {

// The window as the desktop frames it: a title bar with the caption over the window's content.
QImage conMarco(const QImage &contenido, const QString &titulo)
{
    // Bar height in pixels. It is added to the content's height, so an 800-pixel grab becomes an
    // 830-pixel image.
    const int alto = 30;
    QImage r(contenido.width(), contenido.height() + alto, QImage::Format_ARGB32);
    r.fill(QColor(0xe5, 0xe7, 0xeb));
    QPainter p(&r);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0x11, 0x18, 0x27));
    QFont f = QApplication::font();
    f.setWeight(QFont::DemiBold);
    p.setFont(f);
    // The caption's box stops 120 pixels short of the right edge, which leaves room for the
    // circles drawn there.
    p.drawText(QRect(12, 0, contenido.width() - 120, alto), Qt::AlignVCenter | Qt::AlignLeft, titulo);
    for (int i = 0; i < 3; ++i) {
        // Only the third circle (i == 2) gets its own colour; the first two share one.
        p.setBrush(QColor(i == 2 ? 0xef : 0x9c, i == 2 ? 0x44 : 0xa3, i == 2 ? 0x44 : 0xaf));
        p.setPen(Qt::NoPen);
        // Circle centres sit 20, 42 and 64 pixels from the right edge, 22 apart, and halfway down
        // the bar.
        p.drawEllipse(QPoint(contenido.width() - 20 - i * 22, alto / 2), 6, 6);
    }
    // The content is drawn at y = alto, so it starts right under the bar.
    p.drawImage(0, alto, contenido);
    return r;
}

} // namespace

TEST(CapturaVentanaPrincipal, SobreLaBaseDeDemostracion)
{
    RMA_EXIGIR_BASE_DATOS();
    CarpetaPrivada carpeta;
    MensajesGuion mensajes;
    // The template's builder creates the suite schema first and then fills it with the demo data,
    // both in the transaction it is given.
    BaseDatosPrueba bd(plantilla(QStringLiteral("demo_captura"), [](Conexion &, Transaccion &t) {
        crearEsquemaSuite(t);
        ConstructorDemo().rellenar(t);
    }));
    // The suite's login: the demo user on the embedded engine, the server's administrator on a
    // server (where the demo user has no account).
    const ParametrosConexion p = bd.parametros();
    const QString usuario = modoServidor() ? p.usuario : ConstructorDemo::usuarioDemo();
    const QString clave = modoServidor() ? p.clave : ConstructorDemo::claveDemo();
    // Positional start-up arguments: company id, group id, database, user id, login and password,
    // then "0" and an empty string.
    const QStringList argumentos = {QString::number(ConstructorDemo::kIdEmpresaDemo),
                                    QString::number(ConstructorDemo::kIdGrupo), p.baseDatos,
                                    QString::number(ConstructorDemo::kIdUsuarioDemo), usuario, clave,
                                    QStringLiteral("0"), QString()};

    ModulosDatos modulos;
    TFormPrincipal ventana(modulos, ParametrosArranque(argumentos));
    ASSERT_TRUE(ventana.iniciado());
    EXPECT_TRUE(mensajes.dialogos.empty());
    const QString titulo = QStringLiteral("  Módulo RMA   Ver_1.2.3  -  ") + ConstructorDemo::nombreEmpresaDemo()
                           + QStringLiteral("  -   Usuario:  ") + usuario;
    EXPECT_EQ(ventana.windowTitle(), titulo);

    ventana.resize(1280, 800);
    // A fixed working date keeps the weekday label predictable: 15 March 2025 is a Saturday, which
    // the window shows as "Sabado".
    ventana.setFechaTrabajo(QDate(2025, 3, 15));
    ventana.show();
    // A short wait lets the shown window lay out before its children are looked up and grabbed.
    QTest::qWait(50);
    auto *logo = ventana.findChild<QLabel *>(QStringLiteral("DBImageLogoEmpresa"));
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->text(), ConstructorDemo::nombreEmpresaDemo()); // the demo company has no logo
    EXPECT_EQ(ventana.textoDiaSemana(), QStringLiteral("Sabado"));

    const QString carpetaCapturas = QCoreApplication::applicationDirPath() + QStringLiteral("/capturas");
    QDir().mkpath(carpetaCapturas);
    const QString ruta = carpetaCapturas + QStringLiteral("/ventana_principal.png");
    const QImage imagen = conMarco(ventana.grab().toImage(), ventana.windowTitle());
    ASSERT_TRUE(imagen.save(ruta));
    // Reading the saved file back checks that the bar was added: 800 + 30 gives a height of 830 at
    // the resized width of 1280.
    EXPECT_EQ(QImage(ruta).size(), QSize(1280, 830));

    // The small screens of the main window, on the same data.
    TFormCreditos creditos(&ventana);
    // Each dialog is parented to the main window, and each is shown before it is grabbed so that
    // it has its laid-out size.
    creditos.show();
    EXPECT_TRUE(conMarco(creditos.grab().toImage(), creditos.windowTitle())
                    .save(carpetaCapturas + QStringLiteral("/creditos.png")));
    TFormCambioEmpresaDelegacion cambio(*modulos.datos, modulos.contexto, modulos.estado, &ventana);
    cambio.show();
    EXPECT_TRUE(conMarco(cambio.grab().toImage(), cambio.windowTitle())
                    .save(carpetaCapturas + QStringLiteral("/cambio_empresa.png")));
    TFormLogin login(&ventana);
    login.show();
    EXPECT_TRUE(conMarco(login.grab().toImage(), login.windowTitle())
                    .save(carpetaCapturas + QStringLiteral("/control_acceso.png")));
    EXPECT_TRUE(mensajes.dialogos.empty());
}
