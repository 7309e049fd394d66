#pragma once

#include "listas/FiltroDialogo.h"

#include <QDialog>
#include <QVariant>

#include <functional>
#include <optional>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace rma {

class FiltroLista;

// "Filtrar Información": builds the conditions of a list field by field, loads and stores saved
// filters, and applies the result to the list.
class TFormDialogoFiltrarRMA : public QDialog
{
    Q_OBJECT

public:
    // Starts on the given field with its current value.
    TFormDialogoFiltrarRMA(FiltroLista &lista, const QString &campoActual,
                           const QVariant &valorActual, QWidget *parent = nullptr);

    FiltroDialogo &estado() { return m_estado; }
    // True once "&Aplicar" applied the conditions to the list.
    bool aplicado() const { return m_aplicado; }

    // The windows the dialog opens, replaceable (tests answer them without a window):
    // a text to edit (notes): the edited text, or nothing when cancelled;
    std::function<std::optional<QString>(const QString &titulo, const QString &texto)> editarTexto;
    // the expert mode's editor: the accepted text, or nothing when cancelled;
    std::function<std::optional<QString>(const QString &texto)> editarExperto;
    // the save dialog: the filter to store, or nothing when cancelled;
    std::function<std::optional<FiltroGuardado>(const FiltroGuardado &)> pedirDatosFiltro;
    // the column choice: the chosen descriptions (empty = initial), or nothing.
    std::function<std::optional<QStringList>(const QStringList &elegidas)> elegirColumnas;

    void seleccionarCampo(int indice, const QVariant &valor = {});
    void anadirCampo();
    void borrarCampo();
    void borrarLinea(int fila); // double click: asks first
    void borrarTodo();
    void modoExperto();
    void modificarObservaciones();
    void modificarColumnas();
    void cargarFiltro();           // "Seleccionar &Filtro": the one named in "Filtro Actual: "
    void cargarFiltro(int indice); // the one at that place of the list of "Filtro Actual: "
    void guardar();
    void aplicar();

    QListWidget *ListaCampos;
    QStackedWidget *Paginas;
    QWidget *PaginaTexto, *PaginaLogico, *PaginaNumeros, *PaginaFechas, *PaginaVacia;
    QLineEdit *EditTexto;
    QRadioButton *RadioIgual, *RadioDistinto;
    QGroupBox *GrupoComodines;
    QRadioButton *RadioVerdadero, *RadioFalso;
    QLineEdit *EditDesde, *EditHasta;
    QDateEdit *FechaDesde, *FechaHasta;
    QPushButton *BotonAnadir;
    QListWidget *ListaLineas;
    QPushButton *BotonBorrarCampo, *BotonBorrarTodo, *BotonExperto, *BotonObservaciones,
        *BotonColumnas, *BotonSeleccionarFiltro, *BotonGuardar, *BotonAplicar, *BotonCancelar;
    QComboBox *ComboFiltro;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void montar();
    void mostrarLineas();
    void recargarFiltros();
    void fijarNombreGuardar();

    FiltroLista &m_lista;
    FiltroDialogo m_estado;
    QVector<FiltroGuardado> m_ofrecidos;
    int m_campo = -1;
    bool m_aplicado = false;
};

// The "  &Buscar" of a list: the filter dialog on the current column. A column without origin
// shows "Imposible Filtrar por este Campo". True when the dialog applied its conditions.
bool FiltrarPorCampo(FiltroLista &lista, const QString &campoActual, const QVariant &valorActual,
                     QWidget *parent = nullptr);

} // namespace rma
