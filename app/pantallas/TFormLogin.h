#pragma once

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace rma {

// "Control de Acceso": the administrator's password before the user permissions screen.
class TFormLogin : public QDialog
{
    Q_OBJECT

public:
    explicit TFormLogin(QWidget *parent = nullptr);

    QString clave() const;
    bool avisoMayusculasVisible() const;
    // Caps Lock as the last typed letter showed it.
    void setMayusculasActivadas(bool activadas);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *m_clave = nullptr;
    QLabel *m_avisoMayusculas = nullptr;
    QPushButton *m_aceptar = nullptr;
    QTimer *m_temporizador = nullptr;
    bool m_claveTuvoFoco = false;
};

// How the gate asks for the password (the dialog above, modally); tests install their own.
// nullopt = the user cancelled.
using PeticionClave = std::function<std::optional<QString>(QWidget *padre)>;
void instalarPeticionClave(PeticionClave peticion);

// The gate: asks for the password and compares it with the administrator password of the
// working context. A wrong one shows "La contraseña introducida no es válida." and answers no.
bool comprobarClaveAdministrador(QWidget *padre);

} // namespace rma
