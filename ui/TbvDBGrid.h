#pragma once

#include "data/ModeloConjuntoDatos.h"

#include <QAccessible>
#include <QPointer>
#include <QStringList>
#include <QTableView>

#include <functional>

class QToolButton;

namespace rma {

class Campo;
class ConjuntoDatos;
class ModeloConjuntoDatos;

// The module's grid over a dataset. Rows come from the dataset in chunks as the view scrolls
// (the dataset keeps its cursor open); the grid's current row is the dataset's current row.
//
// Columns are described as "FIELD\tWIDTH\tTITLE[\tFLAGS]" (width in characters, "~" in a title
// is a line break). The grid keeps the columns it was first shown with (its initial list) and
// its current columns, and saves and restores its layout in "Rejillas.ini" (GuardarColumnas).
//
// Keys while EnterToTab: Tab and Enter go to the next column, Shift+Tab to the previous one; at
// the last (first) column they go on to the next (previous) row when MoveByRow, otherwise the
// key is left to the screen. Without MoveByRow the screen also gets Page Up/Down and the arrows
// Up/Down. Ctrl+Home and Ctrl+End go to the first and the very last row of the dataset.
class TbvDBGrid : public QTableView
{
    Q_OBJECT
    Q_PROPERTY(bool EnterToTab READ EnterToTab WRITE setEnterToTab)
    Q_PROPERTY(bool MoveByRow READ MoveByRow WRITE setMoveByRow)
    Q_PROPERTY(bool GuardarColumnas READ GuardarColumnas WRITE setGuardarColumnas)
    Q_PROPERTY(bool FiltrarRejillas READ FiltrarRejillas WRITE setFiltrarRejillas)

public:
    // One column description taken apart.
    struct Columna
    {
        QString campo;
        int ancho = 10;
        QString titulo;
        QString marcas;
        static Columna desdeTexto(const QString &texto);
        QString texto() const;
    };
    static constexpr int kMaximoVista = 256;

    explicit TbvDBGrid(QWidget *parent = nullptr);
    ~TbvDBGrid() override;

    void setConjunto(ConjuntoDatos *conjunto);
    ConjuntoDatos *conjunto() const { return m_conjunto; }
    ModeloConjuntoDatos *modelo() const;
    // Check boxes, code texts and row looks of the cells; repaint after changing it.
    PresentacionCeldas &presentacion() { return m_presentacion; }
    // Cells can be edited (the dataset's rules run on post).
    void setEditable(bool editable);
    // A cell's text as typed, before it is written to its field: returning true, the screen
    // has taken it (its rules check it and set the field or refuse it with a message).
    std::function<bool(Campo &campo, const QString &texto)> textoTecleado;

    // --- columns
    // The columns the grid is designed with; without them, every visible field.
    void setColumnasDiseno(const QStringList &columnas);
    // The initial list, captured the first time it is needed.
    QStringList ColumnasIniciales();
    QStringList Columnas() const;
    // Shows exactly these columns, in this order.
    void setColumnas(const QStringList &columnas);
    void restaurarColumnasIniciales();
    // A view: only the columns of the initial list at these positions, in that list's order.
    void mostrarVista(const QList<int> &posiciones);
    // Renames a column's title (also in the initial list, and saved, when GuardarColumnas).
    void renombrarTitulo(const QString &campo, const QString &titulo);
    QString tituloDe(const QString &campo) const;

    int columnaActual() const;
    Campo *campoActual() const;
    Campo *campoDeColumna(int columna) const;

    // --- layout in "Rejillas.ini"
    QString seccionRejilla() const;
    void setSeccionRejilla(const QString &seccion) { m_seccion = seccion; }
    bool guardarDisposicion();
    // Loads the stored layout; one whose design column count differs from the grid's is
    // rewritten with the grid's layout first (FiltrarRejillas). False when none was applied.
    bool cargarDisposicion();

    bool EnterToTab() const { return m_enterToTab; }
    void setEnterToTab(bool v);
    bool MoveByRow() const { return m_moveByRow; }
    void setMoveByRow(bool v) { m_moveByRow = v; }
    bool GuardarColumnas() const { return m_guardarColumnas; }
    void setGuardarColumnas(bool v) { m_guardarColumnas = v; }
    bool FiltrarRejillas() const { return m_filtrarRejillas; }
    void setFiltrarRejillas(bool v) { m_filtrarRejillas = v; }

    // The small button in the grid's corner (hidden until a screen gives it a use).
    QToolButton *botonEsquina() const { return m_esquina; }
    void setBotonEsquinaVisible(bool visible);

Q_SIGNALS:
    // Every key pressed in the grid, before the grid acts on it; also the keys it leaves to
    // the screen.
    void teclaPulsada(QKeyEvent *evento);
    void tituloPulsado(int columna);
    void botonEsquinaPulsado();
    void columnasCambiadas();

protected:
    bool event(QEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    void focusInEvent(QFocusEvent *evento) override;
    void focusOutEvent(QFocusEvent *evento) override;
    void currentChanged(const QModelIndex &actual, const QModelIndex &anterior) override;
    void selectionChanged(const QItemSelection &elegidas,
                          const QItemSelection &dejadas) override;
    void updateGeometries() override;

private:
    class Modelo;
    class Delegado;

    // True when the key was dealt with (or handed to the screen).
    bool teclaDeMovimiento(QKeyEvent *evento);
    void aplicarColumnas();
    void aplicarAnchos();
    void seguirConjunto(int fila);
    int anchoCaracter() const;
    void capturarAnchos();
    // Tells screen readers about a cell with the cell's own accessible object (AccesibleRejilla
    // numbers its children by what is on the screen, not as Qt's table does).
    void anunciarCelda(const QModelIndex &indice, QAccessible::Event tipo);

    QPointer<ConjuntoDatos> m_conjunto;
    Modelo *m_modelo = nullptr;
    PresentacionCeldas m_presentacion;
    QStringList m_diseno;
    QStringList m_iniciales;
    QStringList m_columnas;
    QString m_seccion;
    QToolButton *m_esquina = nullptr;
    bool m_enterToTab = true;
    bool m_moveByRow = true;
    bool m_guardarColumnas = true;
    bool m_filtrarRejillas = true;
    bool m_disposicionCargada = false;
    bool m_cambiada = false; // the layout changed since it was last saved
    bool m_siguiendo = false;
    bool m_aplicando = false;
};

} // namespace rma
