#pragma once

#include "resolucion/pantallas/TScanFormBase.h"

#include <functional>
#include <optional>

namespace rma {

// A search window over any table given by a list of columns (first = code, second = name),
// returning one column of the chosen row.
class TScanForm : public TScanFormBase
{
    Q_OBJECT

public:
    explicit TScanForm(QWidget *parent = nullptr);

    QString FNombreTabla;
    QStringList FCampoScan;  // column names
    QList<int> FCampo2Scan;  // widths
    QStringList FCampo3Scan; // titles
    bool FRepetidos = false;
    bool FiltrarGrupoEmpresas = false;
    bool FiltrarEmpresa = false;
    int ValorGrupoEmpresas = 0;
    ContextoScan contexto;

    // Fills the columns from "field#width#title" descriptions and sets the boxes.
    void configurar(const QStringList &especificaciones);
    PeticionScanGenerico peticion() const;

protected:
    SentenciasScan sentencias() const override;
    QVector<ColumnaScan> columnasRejilla() const override;
    QString campoOrdenacion() const override;
    bool otraBusqueda(int indice) override;

private:
    QString m_columnaBusqueda;
};

// The company filters of a generic search: the table's GRUPOEMPRESAS and / or EMPRESA compared
// with one id (the working group or company).
struct FiltroEmpresaScan
{
    bool porGrupo = false;
    bool porEmpresa = false;
    int valor = 0;
};

// The mode a key opens the generic search with: F2 2 (code), F4 1 (name), F5 0 (contains);
// nothing for another key.
std::optional<int> modoScanGenerico(int tecla);

// Prepares and shows TScanForm: mode (see modoScanGenerico), the transaction, the column
// descriptions, the result column, the search text and the table. The context carries the main
// window's RepetidosSN and ConStock. Returns the result column's value of the chosen row,
// nothing when cancelled. `mostrar` replaces exec (tests).
std::optional<QVariant>
AbrirScanGenerico(int tipoOrdenacion, Transaccion &transaccion, const QStringList &columnas,
                  const QString &campoResultado, const QString &textoScan, const QString &tabla,
                  const ContextoScan &contexto, const FiltroEmpresaScan &filtro = {},
                  QWidget *parent = nullptr, const std::function<int(TScanForm &)> &mostrar = {});

} // namespace rma
