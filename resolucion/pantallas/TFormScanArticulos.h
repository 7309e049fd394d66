#pragma once

#include "resolucion/pantallas/TScanFormBase.h"

namespace rma {

struct EstadoCompartido;

// The search window for serial numbers, lots, repair stock and faults. The screen that opens
// it sets the mode, the table, the search text, the name, searched and result columns and the
// transaction, shows it and reads FValorResultado after OK. "Nº Serie" switches the main
// window's Asignacion (and ClienteSN with it when a returned article is set).
class TFormScanArticulos : public TScanFormBase
{
    Q_OBJECT

public:
    explicit TFormScanArticulos(QWidget *parent = nullptr);

    QString FNombreTabla;
    QString FCampoScan = QStringLiteral("NOMBRE"); // name column
    QString FCampo2Scan;                           // searched column
    ContextoScan contexto;
    // The main window's members "Nº Serie" changes (optional).
    EstadoCompartido *estado = nullptr;

    // Sets the boxes and the list for the table; call before showing.
    void preparar();
    PeticionScanArticulos peticion() const;

protected:
    SentenciasScan sentencias() const override;
    QVector<ColumnaScan> columnasRejilla() const override;
    QString campoOrdenacion() const override;
    bool otraBusqueda(int indice) override;

private:
    bool esSerie() const;
};

} // namespace rma
