/*
 * Shows a modal notice for a newly generated document and links the data module's announcements to
 * it. The constructor builds a red notice label that blinks on a 500 ms timer, then the series and
 * number labels, then two buttons. Print is enabled only when a print callable is supplied.
 * EnlaceDocumentoGenerado replaces the data module's mostrarDocumentoGenerado callback for as long
 * as it lives and restores the old one in its destructor. mostrar first obtains the series and
 * number text through SolucionLinea and shows the dialog only if that step succeeds.
 */
#include "rma_clientes/pantallas/TFormDocumentoGenerado.h"

#include "data/Mensajes.h"
#include "rma_clientes/SolucionLinea.h"
#include "rma_clientes/TDatosRMAClientes.h"
#include "rma_clientes/pantallas/TFormMantenimientoRMAClientes.h"
#include "ui/TbvBoton.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace rma {

TFormDocumentoGenerado::TFormDocumentoGenerado(const QString &textoSerie,
                                               const QString &textoNumero,
                                               std::function<void()> imprimirEtiqueta,
                                               QWidget *parent)
    : QDialog(parent), m_imprimir(std::move(imprimirEtiqueta))
{
    setObjectName(QStringLiteral("TFormDocumentoGenerado"));
    setWindowTitle(QStringLiteral("Documento Generado"));
    setModal(true);
    auto *capa = new QVBoxLayout(this);
    capa->setContentsMargins(24, 16, 24, 16);
    capa->setSpacing(10);

    // Makes a label bold, centred and coloured, scaling its point size by the given factor. For
    // example, a 10 pt font with a factor of 1.6 becomes 16 pt.
    auto grande = [](QLabel *etiqueta, double escala, const QColor &color) {
        QFont letra = etiqueta->font();
        letra.setBold(true);
        letra.setPointSizeF(letra.pointSizeF() * escala);
        etiqueta->setFont(letra);
        etiqueta->setAlignment(Qt::AlignCenter);
        QPalette p = etiqueta->palette();
        p.setColor(QPalette::WindowText, color);
        etiqueta->setPalette(p);
    };
    etiquetaAviso = new QLabel(TextosSolucion::DocumentoGenerado);
    etiquetaAviso->setObjectName(QStringLiteral("LabelDocumentoGenerado"));
    grande(etiquetaAviso, 1.6, Qt::red);
    // The blinking text keeps its room while hidden.
    QSizePolicy fija = etiquetaAviso->sizePolicy();
    fija.setRetainSizeWhenHidden(true);
    etiquetaAviso->setSizePolicy(fija);
    etiquetaSerie = new QLabel(textoSerie);
    etiquetaSerie->setObjectName(QStringLiteral("LabelSerie"));
    // Series and number keep the dialog's own text colour at a 1.3 factor, so only the notice
    // stands out in red.
    grande(etiquetaSerie, 1.3, palette().color(QPalette::WindowText));
    etiquetaNumero = new QLabel(textoNumero);
    etiquetaNumero->setObjectName(QStringLiteral("LabelNumero"));
    grande(etiquetaNumero, 1.3, palette().color(QPalette::WindowText));
    capa->addWidget(etiquetaAviso);
    capa->addWidget(etiquetaSerie);
    capa->addWidget(etiquetaNumero);

    auto *botones = new QHBoxLayout;
    botonImprimir = new TbvBoton(QIcon(), QStringLiteral("&Imprimir Etiqueta"));
    botonImprimir->setObjectName(QStringLiteral("BotonImprimirEtiqueta"));
    botonImprimir->setToolTip(QStringLiteral("Imprimir la etiqueta del documento generado"));
    // An empty std::function converts to false, so without a print callable the button starts
    // disabled.
    botonImprimir->setEnabled(static_cast<bool>(m_imprimir));
    botonCerrar = new TbvBoton(QIcon(), QStringLiteral("&Cerrar"));
    botonCerrar->setObjectName(QStringLiteral("BotonCerrar"));
    botonCerrar->setToolTip(QStringLiteral("Cierra la ventana"));
    for (TbvBoton *b : {botonImprimir, botonCerrar}) {
        // With autoDefault off, a focused button does not take Enter, so the key reaches
        // keyPressEvent and closes the dialog.
        b->setAutoDefault(false);
        botones->addWidget(b);
    }
    capa->addLayout(botones);
    // The lambda checks m_imprimir again, so a click can never call an empty function.
    connect(botonImprimir, &QPushButton::clicked, this, [this] {
        if (m_imprimir) m_imprimir();
    });
    // Cerrar accepts the dialog; only Escape, handled by the base class, rejects it.
    connect(botonCerrar, &QPushButton::clicked, this, &QDialog::accept);

    // The timer is parented to the dialog, so it stops and is freed with the dialog. Each timeout
    // flips the notice's visibility: it starts visible, is hidden after 500 ms and shown again
    // after 1000 ms.
    m_parpadeo = new QTimer(this);
    m_parpadeo->setInterval(500);
    connect(m_parpadeo, &QTimer::timeout, this,
            [this] { etiquetaAviso->setVisible(!etiquetaAviso->isVisible()); });
    m_parpadeo->start();
    // The size is fixed after all contents are added: the layout's hint, widened to at least 360
    // px.
    setFixedSize(sizeHint().expandedTo(QSize(360, 0)));
}

void TFormDocumentoGenerado::keyPressEvent(QKeyEvent *evento)
{
    // Both the main Return key and the keypad Enter key accept. Every other key goes to QDialog,
    // which handles Escape.
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(evento);
}

// The current callback is copied into m_anterior before it is replaced, so the destructor can
// restore it.
EnlaceDocumentoGenerado::EnlaceDocumentoGenerado(TDatosRMAClientes &datos,
                                                 ContextoTrabajo &contexto, QWidget *ventana)
    : m_datos(datos), m_anterior(datos.enlaces.mostrarDocumentoGenerado)
{
    // The new callback captures datos and contexto by reference and ventana by pointer, so all
    // three must outlive this link. Links nest like a stack: if A is installed over the original O
    // and B over A, destroying B brings back A and then destroying A brings back O. They therefore
    // have to be destroyed in reverse order of creation.
    datos.enlaces.mostrarDocumentoGenerado = [&datos, &contexto,
                                              ventana](const DocumentoGenerado &d) {
        mostrar(datos, contexto, d, ventana);
    };
}

EnlaceDocumentoGenerado::~EnlaceDocumentoGenerado()
{
    // Puts back exactly what was installed when this link was built, even if that was an empty
    // function.
    m_datos.enlaces.mostrarDocumentoGenerado = m_anterior;
}

void EnlaceDocumentoGenerado::mostrar(TDatosRMAClientes &datos, ContextoTrabajo &contexto,
                                      const DocumentoGenerado &documento, QWidget *ventana)
{
    SolucionLinea::TextoDocumento t;
    // The text comes from a temporary SolucionLinea run inside ejecutarInformando. When that
    // returns false, the function returns without showing anything.
    if (!ejecutarInformando([&] {
            t = SolucionLinea(datos, contexto)
                    .textoDocumentoGenerado(documento.proveedor, documento.numero);
        }))
        return;
    std::function<void()> imprimir;
    // Printing is offered only for documents without a supplier. The header id is captured by
    // value, so the callback does not depend on the lifetime of documento.
    if (!documento.proveedor)
        imprimir = [id = documento.idCabecera] {
            DialogosRMAClientes::abrir(DialogosRMAClientes::instalados().imprimirFormulario, id);
        };
    // The dialog lives on the stack and exec() blocks until it closes. Parenting it to ventana
    // places it over that window.
    TFormDocumentoGenerado dialogo(t.serie, t.numero, imprimir, ventana);
    dialogo.exec();
}

} // namespace rma
