#pragma once

#include <QDialog>
#include <QHash>

class QButtonGroup;
class QCheckBox;
class QGroupBox;

namespace rma {

class PermisosUsuario;

// "Permisos de Usuario": the permissions row of the logged-in user for the working company,
// edited in place in `tPermisosUsuarios` (the checks read that same dataset, so what is
// accepted here holds at once). Opened modally by the main window after the administrator's
// password.
class TFormPermisosUsuarios : public QDialog
{
    Q_OBJECT

public:
    static QString titulo() { return QStringLiteral("  Permisos de Usuario"); }
    static QString cabecera() { return QStringLiteral("Configuración:  Permisos de Usuario"); }

    explicit TFormPermisosUsuarios(PermisosUsuario &permisos, QWidget *parent = nullptr);

    // The check box of a flag column, the button group of an access-kind column.
    QCheckBox *casilla(const QString &columna) const { return m_casillas.value(columna); }
    QButtonGroup *grupo(const QString &columna) const { return m_grupos.value(columna); }

    // "&Aceptar": posts the row and closes; a database error is reported and the dialog stays.
    void accept() override;
    // "&Cancelar", Esc or the close box: the pending change is dropped.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QGroupBox *grupoAccesos();
    QGroupBox *grupoClientes();
    QGroupBox *grupoProveedores();
    QGroupBox *grupoOcasionales();
    QCheckBox *nuevaCasilla(const QString &texto, const QString &columna, QWidget *padre);
    QGroupBox *nuevoTipoAcceso(const QString &texto, const QString &columna, QWidget *padre);
    void prepararFila();
    void mostrarValores();
    void escribir(const QString &columna, const QVariant &valor);

    PermisosUsuario &m_permisos;
    QHash<QString, QCheckBox *> m_casillas;
    QHash<QString, QButtonGroup *> m_grupos;
    bool m_mostrando = false;
    bool m_preparado = false;
};

} // namespace rma
