#pragma once

#include "ui/TbvDBComboBox.h"

#include <QPointer>
#include <QStringList>

namespace rma {

class ConjuntoDatos;

// A combo box whose items are the rows of a look-up dataset: it shows their display fields and
// stores the key field of the chosen row in the bound field. The items follow the look-up
// dataset when it is opened, closed or refreshed.
class TbvDBLookupCombo : public TbvDBComboBox
{
    Q_OBJECT

public:
    explicit TbvDBLookupCombo(QWidget *parent = nullptr);

    // Display fields are joined with " - " in the item text.
    void setLista(ConjuntoDatos *lista, const QString &campoClave,
                  const QStringList &camposMostrados);
    ConjuntoDatos *lista() const { return m_lista; }
    const QString &campoClave() const { return m_clave; }
    // Reads the look-up dataset again into the items.
    void recargar();

protected:
    void mostrarValor(const QVariant &valor) override;

private:
    QPointer<ConjuntoDatos> m_lista;
    QString m_clave;
    QStringList m_mostrados;
    QVariant m_ultimoValor;
};

} // namespace rma
