/*
 * Builds a modal warning dialog that asks for the administrator password when a document is locked
 * by a stock count closed at a later date. The static texts feed the title, header, explanation
 * and prompt labels, and the password field is masked and read back through clave. pedir is the
 * usual entry point: it runs the dialog on the stack and returns the typed password, or nullopt
 * when the dialog is not accepted.
 */
#include "app/pantallas/TFormEntradaClaveAdministrador.h"

#include "data/pantallas/DialogosComunes.h"

#include <QApplication>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace rma {

QString TFormEntradaClaveAdministrador::explicacion()
{
    // Lines carry leading spaces and explicit breaks so the framed label shows them exactly as set
    // here.
    return QStringLiteral(
        "  Este Artículo se encuentra BLOQUEADO por encontrarse en un Ajuste de Inventario \n"
        "  con Cierre a Fecha, siendo la Fecha de Cierre superior a la fecha de este documento.\n"
        "  \n"
        "  La modificación de la cantidad indicada en este artículo generará descuadres en el \n"
        "  inventario que se esta realizando, ya que se esta modificando un documento con \n"
        "  la fecha anterior a la Fecha de Cierre del Inventario.");
}

TFormEntradaClaveAdministrador::TFormEntradaClaveAdministrador(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormEntradaClaveAdministrador"));
    setWindowTitle(titulo());

    auto *cabeceraTexto = new QLabel(cabecera(), this);
    cabeceraTexto->setObjectName(QStringLiteral("LabelTitulo"));
    QFont grande = cabeceraTexto->font();
    grande.setPointSizeF(grande.pointSizeF() * 1.4);
    grande.setBold(true);
    cabeceraTexto->setFont(grande);
    // Header text is dark red beside the standard warning icon, with its font enlarged by 1.4 and
    // made bold.
    cabeceraTexto->setStyleSheet(QStringLiteral("color: #a40000;"));
    auto *icono = crearIcono(QStyle::SP_MessageBoxWarning, this);
    auto *filaCabecera = new QHBoxLayout;
    filaCabecera->addWidget(icono);
    filaCabecera->addWidget(cabeceraTexto, 1);

    auto *explicacionTexto = new QLabel(explicacion(), this);
    explicacionTexto->setObjectName(QStringLiteral("LabelExplicacion"));
    explicacionTexto->setFrameShape(QFrame::StyledPanel);
    explicacionTexto->setMargin(6);

    auto *peticionTexto = new QLabel(peticion(), this);
    peticionTexto->setObjectName(QStringLiteral("LabelPeticion"));
    QFont negrita = peticionTexto->font();
    negrita.setBold(true);
    peticionTexto->setFont(negrita);

    m_clave = new QLineEdit(this);
    m_clave->setObjectName(QStringLiteral("EditClave"));
    // The field is masked, and etiqueta's buddy link makes Alt+L move focus to it.
    m_clave->setEchoMode(QLineEdit::Password);
    m_clave->setAccessibleName(QStringLiteral("Clave Administrador"));
    auto *etiqueta = new QLabel(QStringLiteral("C&lave:"), this);
    etiqueta->setBuddy(m_clave);
    auto *filaClave = new QHBoxLayout;
    filaClave->addWidget(etiqueta);
    filaClave->addWidget(m_clave, 1);

    auto *aceptar =
        crearBoton(QStringLiteral("&Aceptar"), QStringLiteral("BotonAceptar"), this, true);
    auto *cancelar = crearBoton(QStringLiteral("&Cancelar"), QStringLiteral("BotonCancelar"), this);
    connect(aceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(aceptar);
    botones->addWidget(cancelar);

    auto *capa = new QVBoxLayout(this);
    capa->addLayout(filaCabecera);
    capa->addWidget(explicacionTexto);
    capa->addSpacing(6);
    capa->addWidget(peticionTexto);
    capa->addLayout(filaClave);
    capa->addLayout(botones);
    // Tab order runs password, Aceptar, Cancelar.
    setTabOrder(m_clave, aceptar);
    setTabOrder(aceptar, cancelar);
}

QString TFormEntradaClaveAdministrador::clave() const
{
    return m_clave->text();
}

void TFormEntradaClaveAdministrador::showEvent(QShowEvent *event)
{
    // The field is cleared before each show so a reused dialog never shows an earlier password;
    // focus is set after the base show, once the field is visible.
    m_clave->clear();
    QDialog::showEvent(event);
    m_clave->setFocus(Qt::OtherFocusReason);
}

std::optional<QString> TFormEntradaClaveAdministrador::pedir(QWidget *padre)
{
    // Without a parent, the dialog is parented to ventanaActiva(); it lives on the stack, so clave
    // is read before it is destroyed.
    TFormEntradaClaveAdministrador dialogo(padre ? padre : ventanaActiva());
    if (dialogo.exec() != QDialog::Accepted) return std::nullopt;
    // Accepting with an empty field yields an empty string, not nullopt.
    return dialogo.clave();
}

} // namespace rma
