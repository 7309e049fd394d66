#pragma once

#include "ui/MarcaEtiquetas.h"
#include "ui/TbvComun.h"

#include <QComboBox>
#include <QPointer>

#include <functional>

class QDialog;
class QLabel;
class QLineEdit;
class QTableView;

namespace rma {

class ConjuntoDatos;
class EnlaceCampo;

// A look-up combo over a lookup table (an open dataset) that writes the chosen row's
// LookupField into a bound field, with a search dialog: DespliegaDialogo(indice, titulo) opens
// it sorted by that column and standing on the row nearest to the combo's text. On leaving a
// new record whose field is still empty, the dialog opens by itself (DesplegarDialogo).
class TbvDBLookupComboDialogo : public QComboBox
{
    Q_OBJECT

public:
    explicit TbvDBLookupComboDialogo(QWidget *parent = nullptr);
    ~TbvDBLookupComboDialogo() override;

    bool EnterToTab = true;
    bool DesplegarDialogo = true;
    bool Etiqueta = false;
    QPointer<QLabel> Etiqueta1;
    QPointer<QLabel> Etiqueta2;
    QString TituloDialogo = QStringLiteral("Buscar");

    // The lookup table, its key (written into the bound field) and the column shown.
    void setLookup(ConjuntoDatos *tabla, const QString &LookupField, const QString &campoMostrado);
    void setDataField(ConjuntoDatos *DataSource, const QString &DataField);
    // Re-reads the lookup table into the list.
    void recargar();

    // Opens the search dialog sorted by the column `Indice` (empty = the default: the
    // column shown) with that caption. True when a row was chosen.
    bool DespliegaDialogo(const QString &Indice = {}, const QString &Titulo = {});
    // How the dialog is shown (exec by default; tests drive it).
    std::function<int(QDialog &, QLineEdit &, QTableView &)> mostrarDialogo;

    QVariant valorClave() const;

Q_SIGNALS:
    void elegido();

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    void focusInEvent(QFocusEvent *evento) override;
    void focusOutEvent(QFocusEvent *evento) override;

private:
    void elegirClave(const QVariant &clave);

    QPointer<ConjuntoDatos> m_tabla;
    QString m_campoClave;
    QString m_campoMostrado;
    QPointer<EnlaceCampo> m_enlace;
    QString m_indicePorDefecto;
    MarcaEtiquetas m_marca;
};

} // namespace rma
