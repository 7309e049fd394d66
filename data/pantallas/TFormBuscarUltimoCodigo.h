#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace rma {

class BusquedaUltimoCodigo;
class ModeloConjuntoDatos;

// "Buscar Ultimo Codigo": the user types a root in the proposed-code edit and presses F11 (or
// the search button); the grid shows the codes that begin with it, standing on the last one,
// and the edit proposes the next. Moving in the grid (also with the arrows from the edit)
// proposes the code after the row's.
class TFormBuscarUltimoCodigo : public QDialog
{
    Q_OBJECT

public:
    explicit TFormBuscarUltimoCodigo(BusquedaUltimoCodigo &busqueda, QWidget *parent = nullptr);

    // Searches with the root and shows the proposal; database errors are reported.
    void buscar(const QString &raiz);
    QString codigoPropuesto() const;

    QLabel *LabelInstrucciones;
    QTableView *Rejilla;
    QLabel *LabelCodigoPropuesto;
    QLineEdit *EditCodigoPropuesto;
    QToolButton *BotonBuscar;
    QPushButton *BotonAceptar;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void filaCambiada(int fila);

    BusquedaUltimoCodigo &m_busqueda;
    ModeloConjuntoDatos *m_modelo;
    bool m_buscando = false;
};

} // namespace rma
