#pragma once

#include "TScanFormBase.h"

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

// Prepares and shows TScanForm: mode (F2 gives 2, F4 gives 1, F5 gives 0), the transaction,
// the column descriptions, the result column, the search text and the table. The context
// carries the main window's RepetidosSN and ConStock. Returns the result column's value of the
// chosen row, nothing when cancelled. `mostrar` replaces exec (tests).
std::optional<QVariant> AbrirScanGenerico(int tipoOrdenacion, Transaccion &transaccion,
                                          const QStringList &columnas,
                                          const QString &campoResultado, const QString &textoScan,
                                          const QString &tabla, const ContextoScan &contexto,
                                          QWidget *parent = nullptr,
                                          const std::function<int(TScanForm &)> &mostrar = {});

} // namespace rma
