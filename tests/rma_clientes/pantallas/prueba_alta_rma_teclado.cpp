// A clerk creates customer RMAs on the real screen with the keyboard and the mouse only: the
// navigator's buttons, the look-ups (typed code and Tab, a part of the name and F2/F4/F5 with
// the search window, the look-up's button, a scanned code with Enter) and the combos.
#include "PantallaRMAClientes.h"

#include "ui/TbvDBEdit.h"
#include "ui/TbvDBEditLookup.h"
#include "ui/TbvDBLookupCombo.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QToolButton>

#include <functional>

using namespace rma;
using namespace rma::pruebas;

namespace {

class AltaRMAClientesTeclado : public PantallaRMAClientes
{
protected:
    void SetUp() override
    {
        PantallaRMAClientes::SetUp();
        if (IsSkipped()) return;
        // Another customer of the group, found by a part of its name.
        e->ejecutar(QStringLiteral(
            "INSERT INTO CLIENTES (IDCLIENTES, CODIGO, NOMBRE, LOCALIDAD, GRUPOEMPRESAS) "
            "VALUES (102, 'C102', 'Ferretería Los Álamos', 'Ourense', 2)"));
        e->transaccion().commitRetaining();
    }

    void clic(BotonNavegador boton)
    {
        QToolButton *b = pantalla->botonNavegador(boton);
        ASSERT_TRUE(b->isEnabled());
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }

    // Runs `accion` on the modal window the next step opens; the window must open.
    void enVentanaModal(std::function<void(QWidget *)> accion)
    {
        m_ventanaVista = false;
        auto *temporizador = new QTimer(pantalla.get());
        temporizador->setInterval(20);
        QObject::connect(temporizador, &QTimer::timeout, temporizador, [=, this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible()) return;
            temporizador->stop();
            temporizador->deleteLater();
            m_ventanaVista = true;
            accion(modal);
        });
        temporizador->start();
    }

    // In the search window: the rows it offers, then Enter on the first.
    void aceptarPrimeraFila(QWidget *ventana)
    {
        auto *rejilla = ventana->findChild<QAbstractItemView *>(QStringLiteral("Rejilla"));
        ASSERT_NE(rejilla, nullptr);
        QTRY_VERIFY(rejilla->model() && rejilla->model()->rowCount() > 0);
        m_filasVentana = rejilla->model()->rowCount();
        rejilla->setFocus();
        QTest::keyClick(rejilla, Qt::Key_Return);
    }

    void escribirEnCliente(const QString &texto)
    {
        pantalla->editCliente->setFocus();
        QApplication::processEvents();
        pantalla->editCliente->selectAll();
        QTest::keyClicks(pantalla->editCliente, texto);
    }

    QVector<QVariant> ultimaCabecera()
    {
        return e->fila(QStringLiteral(
            "SELECT FIRST 1 RMAASIGNADO, ESTADO, FECHALIMITE, USUALTA, CLIENTE, REFERENCIA, "
            "NOMBRE, SERIE, ALMACEN, AGENCIATRANSPORTE FROM CABECERARMACLIENTES ORDER BY IDCABRMA DESC"));
    }

    bool m_ventanaVista = false;
    int m_filasVentana = 0;
};

// The whole road: "Añadir Registro", reference, customer code typed in lower case and Tab,
// save; the row read back holds what the clerk chose and what the rules add.
TEST_F(AltaRMAClientesTeclado, CodigoTecleadoYTabulador)
{
    mostrar();
    ASSERT_EQ(pantalla->PageControl()->currentIndex(), 1);
    clic(BotonNavegador::Insertar);
    ASSERT_EQ(cabecera().estado(), EstadoConjunto::Insercion);

    pantalla->editReferencia->setFocus();
    QTest::keyClicks(pantalla->editReferencia, QStringLiteral("PEDIDO 12"));
    escribirEnCliente(QStringLiteral("c101"));
    QTest::keyClick(pantalla->editCliente, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(pantalla->editCliente->text(), QStringLiteral("C101"));
    ASSERT_GT(pantalla->listaDatosCliente->count(), 0);
    EXPECT_EQ(pantalla->listaDatosCliente->item(0)->text(), QStringLiteral("Informática Ébano"));

    const QDateTime antes = QDateTime::currentDateTime();
    clic(BotonNavegador::Grabar);
    ASSERT_EQ(cabecera().estado(), EstadoConjunto::Navegacion)
        << e->mensajes.ultimo().texto.toStdString();
    const QVector<QVariant> f = ultimaCabecera();
    ASSERT_FALSE(f.isEmpty());
    EXPECT_EQ(f[0].toString(), QStringLiteral("A-1"));
    EXPECT_EQ(f[1].toString(), QStringLiteral("P"));
    EXPECT_EQ(antes.daysTo(f[2].toDateTime()), 15);
    EXPECT_TRUE(f[3].toString().startsWith(QStringLiteral("PRUEBAS "))) << f[3].toString().toStdString();
    EXPECT_EQ(f[4].toInt(), 101);
    EXPECT_EQ(f[5].toString(), QStringLiteral("PEDIDO 12"));
    EXPECT_EQ(f[6].toString(), QStringLiteral("Informática Ébano"));
    EXPECT_EQ(f[7].toInt(), EntornoRMAClientes::kSerie);
    EXPECT_EQ(f[8].toInt(), kAlmacenCentral);
}

// Each way of reaching the search window by keyboard or mouse chooses the customer; a code read
// by a scanner ends with Enter.
TEST_F(AltaRMAClientesTeclado, VentanaDeBusquedaYLector)
{
    struct Caso
    {
        const char *nombre;
        QString texto;
        std::function<void(TbvDBEditLookup *)> abrir; // empty = scanned, no window
        int cliente;
    };
    const QVector<Caso> casos{
        {"F2 por código", QStringLiteral("C10"),
         [](TbvDBEditLookup *l) { QTest::keyClick(l, Qt::Key_F2); },
         EntornoRMAClientes::kCliente},
        {"F4 por nombre", QStringLiteral("Ferre"),
         [](TbvDBEditLookup *l) { QTest::keyClick(l, Qt::Key_F4); },
         102},
        {"F5 contiene", QStringLiteral("Ébano"),
         [](TbvDBEditLookup *l) { QTest::keyClick(l, Qt::Key_F5); },
         101},
        {"botón de la búsqueda", QStringLiteral("C102"),
         [](TbvDBEditLookup *l) { QTest::mouseClick(l->boton(), Qt::LeftButton); },
         102},
        {"lector con Intro", QStringLiteral("C101\r"), {}, 101},
    };
    mostrar();
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // The window manager gives the window back its activation after a search window.
        QApplication::setActiveWindow(ventana.get());
        clic(BotonNavegador::Insertar);
        ASSERT_EQ(cabecera().estado(), EstadoConjunto::Insercion);
        QString texto = caso.texto;
        const bool intro = texto.endsWith(QLatin1Char('\r'));
        if (intro) texto.chop(1);
        // Characters QTest cannot type are sent one by one.
        pantalla->editCliente->setFocus();
        pantalla->editCliente->clear();
        for (const QChar ch : texto)
            QTest::sendKeyEvent(QTest::Click, pantalla->editCliente, Qt::Key_unknown, QString(ch),
                                Qt::NoModifier);
        if (caso.abrir) {
            m_filasVentana = 0;
            enVentanaModal([this](QWidget *v) { aceptarPrimeraFila(v); });
            caso.abrir(pantalla->editCliente);
            QApplication::processEvents();
            EXPECT_TRUE(m_ventanaVista);
            EXPECT_GT(m_filasVentana, 0);
        } else {
            QTest::keyClick(pantalla->editCliente, Qt::Key_Return);
        }
        QApplication::processEvents();
        EXPECT_EQ(cabecera().campo(QStringLiteral("CLIENTE")).comoEntero(), caso.cliente);
        clic(BotonNavegador::Grabar);
        ASSERT_EQ(cabecera().estado(), EstadoConjunto::Navegacion)
            << e->mensajes.ultimo().texto.toStdString();
        EXPECT_EQ(ultimaCabecera().value(4).toInt(), caso.cliente);
    }
}

// Series, warehouse and carrier are chosen with the keyboard in their combos; a customer code
// that matches nothing leaves the header without customer and the save says so in Spanish,
// before any statement, and keeps what was typed.
TEST_F(AltaRMAClientesTeclado, CombosYClienteQueFalta)
{
    mostrar();
    clic(BotonNavegador::Insertar);
    // The web series by its code's first letter.
    pantalla->comboSerie->setFocus();
    QTest::keyClick(pantalla->comboSerie, Qt::Key_W);
    QTest::keyClick(pantalla->comboSerie, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(cabecera().campo(QStringLiteral("SERIE")).comoEntero(),
              EntornoRMAClientes::kSerieWeb);
    pantalla->comboAlmacen->setFocus();
    QTest::keyClick(pantalla->comboAlmacen, Qt::Key_Down);
    QTest::keyClick(pantalla->comboAlmacen, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_NE(cabecera().campo(QStringLiteral("ALMACEN")).comoEntero(), 0);
    const int almacen = cabecera().campo(QStringLiteral("ALMACEN")).comoEntero();
    // The carrier on the "Transporte" page brings its code and name along.
    pantalla->paginasCabecera->setCurrentIndex(1);
    pantalla->comboAgencia->setFocus();
    QTest::keyClick(pantalla->comboAgencia, Qt::Key_M);
    QTest::keyClick(pantalla->comboAgencia, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(cabecera().campo(QStringLiteral("AGENCIATRANSPORTE")).comoEntero(), 1);
    EXPECT_EQ(cabecera().campo(QStringLiteral("CODIGOAGENCIA")).comoTexto(), QStringLiteral("MRW"));

    escribirEnCliente(QStringLiteral("NADIE"));
    QTest::keyClick(pantalla->editCliente, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(pantalla->editCliente->text(), QStringLiteral("NADIE"));
    EXPECT_TRUE(cabecera().campo(QStringLiteral("CLIENTE")).esNulo());

    const int antes = e->mensajes.dialogos.size();
    clic(BotonNavegador::Grabar);
    EXPECT_EQ(cabecera().estado(), EstadoConjunto::Insercion);
    ASSERT_GT(e->mensajes.dialogos.size(), antes);
    EXPECT_EQ(e->mensajes.ultimo().texto, QStringLiteral("Falta el cliente del RMA."));
    EXPECT_TRUE(ultimaCabecera().isEmpty());

    escribirEnCliente(QStringLiteral("C100"));
    QTest::keyClick(pantalla->editCliente, Qt::Key_Tab);
    clic(BotonNavegador::Grabar);
    ASSERT_EQ(cabecera().estado(), EstadoConjunto::Navegacion)
        << e->mensajes.ultimo().texto.toStdString();
    const QVector<QVariant> f = ultimaCabecera();
    EXPECT_EQ(f.value(0).toString(), QStringLiteral("W-1"));
    EXPECT_EQ(f.value(7).toInt(), EntornoRMAClientes::kSerieWeb);
    EXPECT_EQ(f.value(8).toInt(), almacen);
    EXPECT_EQ(f.value(9).toInt(), 1);
}

} // namespace
