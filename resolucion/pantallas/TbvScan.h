#pragma once

#include "resolucion/BusquedaScan.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace rma {

class TbvIBQuery;
class TbvScanModelo;

// The search window of the lookup edit (large or small): the user searches by code (F2), by
// name (F4) or by a part of the name (F5), or by any other column ("Otras Búsquedas por
// Scan"), moves in the list and accepts a row with Enter or a double click. After OK the list
// query stands on the chosen row.
class TbvScan : public QDialog
{
    Q_OBJECT

public:
    explicit TbvScan(QWidget *parent = nullptr);
    ~TbvScan() override;

    void Inicializar(const ParametrosScan &p);
    BusquedaScan &busqueda() { return *m_busqueda; }
    TbvIBQuery *lista() const;

    // F6 in the window: the search box's text and the first column of the current row.
    std::function<void(const QString &textoBusqueda, const QString &codigo)> OnBotonF6Click;
    // Asks the text of a later "Otras Búsquedas" entry (prompt, label); nothing = cancelled.
    // The window asks with an input dialog unless a test puts its own answer here.
    std::function<std::optional<QString>(const QString &titulo, const QString &etiqueta)>
        pedirTexto;

    // The visible parts, named for the tests and the key hints.
    QLineEdit *EditBusqueda;
    QLabel *LabelBusqueda;
    QPushButton *BotonF2;
    QPushButton *BotonF4;
    QPushButton *BotonF5;
    QPushButton *BotonF6;
    QCheckBox *CheckDescatalogados;
    QCheckBox *CheckAutoscan;
    QGroupBox *GrupoOtrasBusquedas;
    QComboBox *ComboOtrasBusquedas;
    QLabel *LabelComodin;
    QLabel *LabelAlmacen;
    QGroupBox *GrupoTarifa;
    QRadioButton *RadioTarifaDefecto;
    QRadioButton *RadioTarifaCliente;
    QTableView *Rejilla;
    QLabel *LabelRegistros;
    QPushButton *BotonAceptar;
    QPushButton *BotonCancelar;

    void accept() override;

protected:
    void showEvent(QShowEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void cambiarModo(int modo);
    void otraBusqueda(int indice);
    void textoEditado(const QString &texto);
    void trasCargar();
    void recontar();
    void sincronizarRejilla();
    void pulsarF6();
    void actualizarTextos();

    BusquedaScan *m_busqueda;
    TbvScanModelo *m_modelo;
    bool m_mostrada = false;
    bool m_autoscanMarcado = false;
};

} // namespace rma
