/*
 * Fills the inherited combo box from a look-up dataset: each row becomes an item whose text joins
 * the display fields and whose data is the key field. setLista connects the dataset's open, close
 * and refresh signals to recargar, which rebuilds the items and then shows again the last value
 * the base class was asked to display.
 */
#include "ui/TbvDBLookupCombo.h"

#include "data/ConjuntoDatos.h"
#include "ui/EnlaceCampo.h"

namespace rma {

TbvDBLookupCombo::TbvDBLookupCombo(QWidget *parent) : TbvDBComboBox(parent) {}

void TbvDBLookupCombo::setLista(ConjuntoDatos *lista, const QString &campoClave,
                                const QStringList &camposMostrados)
{
    // Disconnecting the previous list stops its signals from reloading this combo.
    if (m_lista) disconnect(m_lista, nullptr, this, nullptr);
    m_lista = lista;
    m_clave = campoClave;
    m_mostrados = camposMostrados;
    if (lista) {
        connect(lista, &ConjuntoDatos::abierto, this, &TbvDBLookupCombo::recargar);
        connect(lista, &ConjuntoDatos::cerrado, this, &TbvDBLookupCombo::recargar);
        connect(lista, &ConjuntoDatos::reiniciado, this, &TbvDBLookupCombo::recargar);
    }
    recargar();
}

void TbvDBLookupCombo::recargar()
{
    QStringList textos;
    QVariantList claves;
    if (m_lista && m_lista->activo()) {
        m_lista->leerTodo();
        const int clave = m_lista->campo(m_clave).indice();
        QVector<int> mostrados;
        for (const QString &n : std::as_const(m_mostrados))
            mostrados.append(m_lista->campo(n).indice());
        for (int fila = 0; fila < m_lista->recuento(); ++fila) {
            QStringList partes;
            for (int c : std::as_const(mostrados))
                partes.append(m_lista->textoEnFila(fila, c));
            textos.append(partes.join(QStringLiteral(" - ")));
            claves.append(m_lista->valorEnFila(fila, clave));
        }
    }
    // Refilling the items is not a choice of the user.
    const bool bloqueado = blockSignals(true);
    // When no row was read, the key list passed on is a single null value rather than empty.
    setElementos(textos, claves.isEmpty() ? QVariantList{QVariant()} : claves);
    // m_ultimoValor is recorded by the override, so the bound value is selected again after the
    // items are replaced.
    mostrarValor(m_ultimoValor);
    blockSignals(bloqueado);
}

void TbvDBLookupCombo::mostrarValor(const QVariant &valor)
{
    m_ultimoValor = valor;
    TbvDBComboBox::mostrarValor(valor);
}

} // namespace rma
