#pragma once

#include "rma_clientes/RecepcionLinea.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace rma {

struct ContextoTrabajo;
class BarraPistas;
class BotonAyuda;
class TDatosRMAClientes;
class TbvBoton;
class TbvDBDateTimePicker;
class TbvDBEdit;
class TbvDBEditLookup;
class TbvDBRadioGroup;
class TbvGroupBox;

// "Recepción del Artículo": the reception of the current line of the customer RMA on screen.
// The controls show the line of the data module; every decision is RecepcionLinea's.
class TFormRecepcionProducto : public QDialog
{
    Q_OBJECT

public:
    TFormRecepcionProducto(TDatosRMAClientes &datos, ContextoTrabajo &contexto,
                           QWidget *parent = nullptr);
    ~TFormRecepcionProducto() override;

    RecepcionLinea &recepcion() { return m_recepcion; }
    // False when the line could not be opened (no header warehouse): the window is not shown.
    bool abierta() const { return m_abierta; }
    int exec() override;

    // --- operations (the buttons call these)
    void Aceptar();
    void Cancelar();
    void Salir();

    // "Accesorios": the line's accessories window; without one, the not-available notice.
    std::function<void(int idLinea)> accesorios;

    // --- the controls (tests and the layout reach them)
    QLineEdit *editProducto = nullptr;
    TbvDBDateTimePicker *fechaRecepcion = nullptr;
    TbvDBDateTimePicker *fechaEnvio = nullptr;
    TbvDBEdit *editEstado = nullptr;
    TbvDBEdit *editCantidad = nullptr;
    TbvDBEditLookup *editAlmacen = nullptr;
    QLineEdit *editNombreAlmacen = nullptr;
    QPlainTextEdit *memoDetalle = nullptr;
    TbvDBEditLookup *editLocalizacion = nullptr;
    TbvDBEditLookup *editSerie = nullptr;
    TbvDBRadioGroup *grupoGarantia = nullptr;
    TbvGroupBox *grupoTecnico = nullptr;
    TbvDBEditLookup *editTecnico = nullptr;
    QLineEdit *editNombreTecnico = nullptr;
    TbvDBDateTimePicker *fechaDiagnostico = nullptr;
    TbvDBDateTimePicker *fechaReparacion = nullptr;
    QCheckBox *casillaAlmacen = nullptr;
    TbvBoton *botonAccesorios = nullptr;
    TbvBoton *botonAceptar = nullptr;
    TbvBoton *botonCancelar = nullptr;
    TbvBoton *botonSalir = nullptr;
    BotonAyuda *botonAyuda = nullptr;
    BarraPistas *pistas = nullptr;

public Q_SLOTS:
    void reject() override;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void construir();
    void abrir();
    void prepararListaSeries();
    void confirmarSerieTecleada();

    TDatosRMAClientes &m_datos;
    ContextoTrabajo &m_contexto;
    RecepcionLinea m_recepcion;
    bool m_abierta = false;
    bool m_serieEditada = false;
    bool m_localizacionEditada = false;
    bool m_cerrando = false;
};

} // namespace rma
