#pragma once

#include <QDialog>

#include <optional>

class QLineEdit;

namespace rma {

// "BLOQUEO por Inventario con Cierre a Fecha": the administrator's password to change a
// document dated on or before the closing date of the stock count. The password field is
// emptied every time the dialog is shown.
class TFormEntradaClaveAdministrador : public QDialog
{
    Q_OBJECT

public:
    static QString titulo()
    {
        return QStringLiteral("   BLOQUEO   por Inventario con Cierre a Fecha");
    }
    static QString cabecera() { return QStringLiteral("DOCUMENTO BLOQUEADO"); }
    static QString peticion()
    {
        return QStringLiteral("Introduzca Clave Administrador para \nmodificar este documento.");
    }
    static QString explicacion();

    explicit TFormEntradaClaveAdministrador(QWidget *parent = nullptr);

    QString clave() const;
    QLineEdit *editClave() const { return m_clave; }

    // Shows the dialog modally; nullopt when cancelled.
    static std::optional<QString> pedir(QWidget *padre = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *m_clave = nullptr;
};

} // namespace rma
