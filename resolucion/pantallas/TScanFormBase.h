#pragma once

#include "resolucion/BusquedaScan.h"
#include "resolucion/BusquedaScanGenerico.h"

#include <QDialog>
#include <QVariant>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace rma {

class TbvIBQuery;
class TbvScanModelo;
class Transaccion;

// What the generic search windows share: a search box, the F2 / F4 / F5 keys, the
// "Otras Búsquedas por Scan" list, a grid over the list query, "Nº Reg" and OK / Cancel.
// The derived window says which statements the list and the count run.
class TScanFormBase : public QDialog
{
    Q_OBJECT

public:
    explicit TScanFormBase(QWidget *parent = nullptr);
    ~TScanFormBase() override;

    Transaccion *transaccion = nullptr;
    int FTipoOrdenacion = 2;
    QString FTextoScan;
    QString FCampoResultado;
    QVariant FValorResultado; // invalid when nothing was chosen

    TbvIBQuery *lista() const { return m_lista; }
    // Loads the list with the search box's text and counts it.
    void cargar();
    QString textoRegistros() const;

    QLineEdit *EditBusqueda;
    QPushButton *BotonF2;
    QPushButton *BotonF4;
    QPushButton *BotonF5;
    QComboBox *ComboOtrasBusquedas;
    QCheckBox *CheckConStock;
    QCheckBox *CheckDescatalogados;
    QCheckBox *CheckNumeroSerie;
    QTableView *Rejilla;
    QLabel *LabelRegistros;
    QPushButton *BotonAceptar;
    QPushButton *BotonCancelar;

    void accept() override;

protected:
    virtual SentenciasScan sentencias() const = 0;
    virtual QVector<ColumnaScan> columnasRejilla() const = 0;
    virtual QString campoOrdenacion() const = 0;
    // A change of the "Otras Búsquedas" list; the window reloads when it returns true.
    virtual bool otraBusqueda(int indice) = 0;
    void cambiarModo(int modo);
    void showEvent(QShowEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void informar(const QString &texto);
    TbvScanModelo *m_modelo;

private:
    TbvIBQuery *m_lista;
    bool m_mostrada = false;
};

} // namespace rma
