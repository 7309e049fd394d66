#pragma once

#include "listas/FiltroLista.h"

#include <QObject>
#include <QPointer>
#include <QVariant>

#include <functional>

class QComboBox;
class QTableView;

namespace rma {

class ModeloConjuntoDatos;
class TbvIBQuery;

// Connects the list tools of a maintenance screen (grid, saved-filter box and the
// buttons "  &Buscar", "  &Inicial", "  &Asc.", "  &Desc.", "  &Colum.") to the filtering and
// sorting of its list query. The screen owns it, configures filtro() and hands over its
// widgets; the screen's buttons, title clicks, corner button and filter-box choice call the
// slots (the screen wires them, once). The screen writes "Ordenado Por:" itself
// (textoOrdenadoPor of the list) when listaCambiada() arrives.
class ControlFiltros : public QObject
{
    Q_OBJECT

public:
    explicit ControlFiltros(TbvIBQuery &consulta, QObject *parent = nullptr);

    FiltroLista &filtro() { return m_filtro; }

    // The list grid; its model must be a ModeloConjuntoDatos over the list query. It shows the
    // chosen columns (a TbvDBGrid through its own columns, with its layout saving left off: the
    // layout is filtro().Columnas').
    void setRejilla(QTableView *rejilla);
    // "Fil&trado Por:": the saved filters of the list (a typed name is checked here; a name
    // picked from the list comes through elegirFiltroGuardado).
    void setCajaFiltros(QComboBox *caja);

    // Opening the list in list mode: the filter in force, a default filter, or abrirNormal
    // (the screen's ProcedureAbrirbvQuery); then back to the row with idActual.
    void irALista(const std::function<void()> &abrirNormal, const QVariant &idActual = {});
    // ProcedureAplicarFiltro: the saved filter in force.
    void aplicarFiltroActivo();

public Q_SLOTS:
    void buscar();         // "  &Buscar"
    void inicial();        // "  &Inicial"
    void ascendente();     // "  &Asc."
    void descendente();    // "  &Desc."
    void elegirColumnas(); // "  &Colum."
    void elegirOrden();    // the grid's corner button
    void tituloPulsado(int columna);
    // A saved filter picked in the filter box (by its id).
    void elegirFiltroGuardado(int idFiltro);
    void recargarFiltros();
    // The shown columns to the grid (fields, titles and widths).
    void aplicarColumnas();

Q_SIGNALS:
    // The list was reopened (filtered, sorted or reset): the screen may refresh what depends on it.
    void listaCambiada();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    ModeloConjuntoDatos *modelo() const;
    QWidget *ventana() const;
    // The field of the grid's current column and the dataset moved to the grid's current row.
    QString campoActual();
    void mostrarFilaActual();
    void filtroElegido(int indice);
    void comprobarNombreEscrito();
    void mostrarNombreFiltro();
    void trasCambio();

    FiltroLista m_filtro;
    QPointer<QTableView> m_rejilla;
    QPointer<QComboBox> m_caja;
    QVector<FiltroGuardado> m_ofrecidos;
    bool m_disposicionLeida = false;
    int m_columna = 0; // the grid's column when a tool last read it
};

} // namespace rma
