#pragma once

#include <QDialog>

#include <optional>

class QLineEdit;
class QTableWidget;

namespace rma {

class Transaccion;

// A search over the customers of the company group, by code, name, tax id or company name:
// the columns "Código", "Nombre", "NIF", "Razón Social", "Teléfono". Enter or a double click
// takes the customer under the cursor.
class BuscadorClientes : public QDialog
{
    Q_OBJECT

public:
    BuscadorClientes(Transaccion &transaccion, int idGrupoEmpresas, QWidget *parent = nullptr);

    void buscar(const QString &texto);
    // The chosen customer's IDCLIENTES.
    std::optional<int> elegido() const;

    static std::optional<int> elegir(Transaccion &transaccion, int idGrupoEmpresas,
                                     const QString &textoInicial, QWidget *padre);

private:
    Transaccion &m_transaccion;
    int m_idGrupo;
    QLineEdit *m_filtro = nullptr;
    QTableWidget *m_tabla = nullptr;
};

} // namespace rma
