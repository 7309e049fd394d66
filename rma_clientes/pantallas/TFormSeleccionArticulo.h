#pragma once

#include "rma_clientes/SeleccionArticulo.h"

#include <QDialog>
#include <QList>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace rma {

struct ContextoTrabajo;
struct EstadoCompartido;
class BarraPistas;
class Transaccion;
class TbvBoton;
class TbvDBEdit;
class TbvDBEditLookup;

// "  Ventana Selección": the article to deliver, chosen among those with stock in the return
// warehouse. The caller prepares it (quantity, warehouse, maybe an article), shows it modally
// and, after OK, reads seleccion(). Every decision is SeleccionArticulo's.
class TFormSeleccionArticulo : public QDialog
{
    Q_OBJECT

public:
    TFormSeleccionArticulo(Transaccion &transaccion, const ContextoTrabajo &contexto,
                           EstadoCompartido *estado = nullptr, QWidget *parent = nullptr);
    ~TFormSeleccionArticulo() override;

    SeleccionArticulo &seleccion() { return m_seleccion; }

    // --- what the caller sets before showing the window
    void Preparar(const QString &cantidadTotal, const SeleccionArticulo::Almacen &almacen);
    // An article proposed by the caller goes through the same stock check as a chosen one.
    void PreseleccionarArticulo(const SeleccionArticulo::Articulo &articulo);

    // --- operations (the buttons call these)
    void Aceptar();

    // --- the controls (tests and the layout reach them)
    TbvDBEditLookup *editAlmacen = nullptr;
    QLineEdit *editNombreAlmacen = nullptr;
    TbvDBEditLookup *editArticulo = nullptr;
    QLineEdit *editNombreArticulo = nullptr;
    TbvDBEdit *editCantidad = nullptr;
    QPlainTextEdit *memoNotas = nullptr;
    TbvBoton *botonAceptar = nullptr;
    TbvBoton *botonCancelar = nullptr;
    BarraPistas *pistas = nullptr;

protected:
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void construir(const ContextoTrabajo &contexto);
    void almacenElegido(const SeleccionArticulo::Almacen &almacen);
    void articuloElegido(const SeleccionArticulo::Articulo &articulo);

    Transaccion &m_transaccion;
    SeleccionArticulo m_seleccion;
};

} // namespace rma
