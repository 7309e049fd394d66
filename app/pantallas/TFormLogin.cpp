/*
 * Provides the access-control login dialog and comprobarClaveAdministrador, which checks an
 * administrator password. The dialog shows a fixed user and engine and takes only a password. An
 * event filter on the password field drives the Caps Lock warning and moves focus to Aceptar on
 * Return, Enter or Tab, while a timer keeps pulling focus to the field until it has had it.
 * comprobarClaveAdministrador asks for the password either through a request installed with
 * instalarPeticionClave or through this dialog, then validates it with TDatos and warns on
 * failure.
 */
#include "app/pantallas/TFormLogin.h"

#include "contexto/TDatos.h"
#include "data/Mensajes.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace rma {

TFormLogin::TFormLogin(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormLogin"));
    setWindowTitle(QStringLiteral("Control de Acceso"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setMinimumWidth(340);

    // User and engine are fixed, read-only and skipped by focus, so the password is the only field
    // the user types into.
    auto *usuario = new QLineEdit(QStringLiteral("SYSDBA"), this);
    usuario->setObjectName(QStringLiteral("EditUsuario"));
    usuario->setReadOnly(true);
    usuario->setFocusPolicy(Qt::NoFocus);
    m_clave = new QLineEdit(this);
    m_clave->setObjectName(QStringLiteral("EditClave"));
    m_clave->setEchoMode(QLineEdit::Password);
    m_clave->setMaxLength(25);
    auto *motor = new QLineEdit(QStringLiteral("FireBird"), this);
    motor->setObjectName(QStringLiteral("EditMotor"));
    motor->setReadOnly(true);
    motor->setFocusPolicy(Qt::NoFocus);

    auto *form = new QFormLayout;
    const auto fila = [&](const QString &texto, QWidget *campo) {
        auto *l = new QLabel(texto, this);
        l->setBuddy(campo);
        form->addRow(l, campo);
    };
    fila(QStringLiteral("&Usuario"), usuario);
    fila(QStringLiteral("C&lave"), m_clave);
    fila(QStringLiteral("&Motor"), motor);

    m_avisoMayusculas = new QLabel(this);
    m_avisoMayusculas->setObjectName(QStringLiteral("LabelMayusculas"));
    const int lado = style()->pixelMetric(QStyle::PM_SmallIconSize);
    auto *icono = new QLabel(this);
    icono->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(lado, lado));
    m_avisoMayusculas->setText(QStringLiteral("Mayúsculas ACTIVADA"));
    auto *filaAviso = new QWidget(this);
    filaAviso->setObjectName(QStringLiteral("PanelMayusculas"));
    auto *capaAviso = new QHBoxLayout(filaAviso);
    capaAviso->setContentsMargins(0, 0, 0, 0);
    capaAviso->addWidget(icono);
    capaAviso->addWidget(m_avisoMayusculas);
    capaAviso->addStretch();
    // The warning row starts hidden; setMayusculasActivadas toggles this whole row through the
    // label's parent.
    filaAviso->hide();

    m_aceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    m_aceptar->setObjectName(QStringLiteral("BotonAceptar"));
    m_aceptar->setDefault(true);
    auto *cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("BotonCancelar"));
    connect(m_aceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(m_aceptar);
    botones->addWidget(cancelar);

    auto *capa = new QVBoxLayout(this);
    capa->addLayout(form);
    capa->addWidget(filaAviso);
    capa->addLayout(botones);

    // The filter sees the field's focus and key events before the field does.
    m_clave->installEventFilter(this);
    // The window may open behind another one: the password takes the focus until it has had it.
    m_temporizador = new QTimer(this);
    m_temporizador->setInterval(100);
    connect(m_temporizador, &QTimer::timeout, this, [this] {
        // The flag is set either here or by eventFilter on FocusIn; once it is set, the timer
        // stops for good.
        if (m_claveTuvoFoco || m_clave->hasFocus()) {
            m_claveTuvoFoco = true;
            m_temporizador->stop();
            return;
        }
        m_clave->setFocus(Qt::OtherFocusReason);
    });
}

QString TFormLogin::clave() const
{
    return m_clave->text();
}

bool TFormLogin::avisoMayusculasVisible() const
{
    // isVisibleTo(this) reports the row's own state even while the dialog itself is hidden.
    return m_avisoMayusculas->parentWidget()->isVisibleTo(this);
}

void TFormLogin::setMayusculasActivadas(bool activadas)
{
    m_avisoMayusculas->parentWidget()->setVisible(activadas);
}

void TFormLogin::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_clave->setFocus(Qt::OtherFocusReason);
    // Focus is requested right after the base show and then retried every 100 ms by the timer.
    m_temporizador->start();
}

bool TFormLogin::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == m_clave && evento->type() == QEvent::FocusIn)
        m_claveTuvoFoco = true;
    if (objeto == m_clave && evento->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        // The toolkit does not tell the Caps Lock state: a letter whose case disagrees with
        // the Shift key does.
        const QString t = tecla->text();
        // Only one-character letters with distinct cases are judged; other keys leave the warning
        // unchanged. "A" without Shift or "a" with Shift shows it, and "a" without Shift or "A"
        // with Shift hides it.
        if (t.size() == 1 && t[0].isLetter() && t[0].toUpper() != t[0].toLower()) {
            const bool mayuscula = t[0].isUpper();
            const bool shift = tecla->modifiers().testFlag(Qt::ShiftModifier);
            setMayusculasActivadas(mayuscula != shift);
        }
        if ((tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter
             || tecla->key() == Qt::Key_Tab)
            && !m_clave->text().isEmpty()) {
            // With a non-empty password these keys move focus to Aceptar and are consumed, so the
            // first Enter does not close the dialog; with an empty field they pass on unchanged.
            m_aceptar->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

namespace {
PeticionClave &peticionInstalada()
{
    // Function-local static: there is one request per process, and it stays empty until
    // instalarPeticionClave sets it.
    static PeticionClave p;
    return p;
}
} // namespace

void instalarPeticionClave(PeticionClave peticion)
{
    peticionInstalada() = std::move(peticion);
}

bool comprobarClaveAdministrador(QWidget *padre)
{
    std::optional<QString> clave;
    // An installed request replaces the login dialog and is called with padre.
    if (peticionInstalada()) {
        clave = peticionInstalada()(padre);
    } else {
        TFormLogin login(padre);
        if (login.exec() == QDialog::Accepted)
            clave = login.clave();
    }
    // Cancelling gives false without any message.
    if (!clave)
        return false;
    TDatos *datos = TDatos::instancia();
    // A missing TDatos instance is treated like a wrong password: the warning is shown and false
    // is returned.
    if (!datos || !datos->esClaveAdministrador(*clave)) {
        MostrarAvisoNuevo(QStringLiteral("Aviso"), QStringLiteral("La contraseña introducida no es válida."));
        return false;
    }
    return true;
}

} // namespace rma
