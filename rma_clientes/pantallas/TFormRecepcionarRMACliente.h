#pragma once

#include "rma_clientes/RecepcionMultiple.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace rma {

struct ContextoTrabajo;
class TDatosRMAClientes;
class TbvBoton;
class TbvDBDateTimePicker;
class TbvDBEditLookup;
class TbvDBGrid;

// "Recepcionar RMA de Cliente": many lines of one customer, or of several chosen RMAs, received
// in one go. The grid shows RecepcionMultiple's rows; every decision is that class's.
class TFormRecepcionarRMACliente : public QDialog
{
    Q_OBJECT

public:
    TFormRecepcionarRMACliente(TDatosRMAClientes &datos, ContextoTrabajo &contexto,
                               QWidget *parent = nullptr);
    ~TFormRecepcionarRMACliente() override;

    RecepcionMultiple &recepcion() { return m_recepcion; }

    // --- operations (the buttons call these)
    void Aceptar();
    void Imprimir();
    // Ticks or unticks the grid's current row.
    void MarcarFilaActual();

    // --- the controls (tests and the layout reach them)
    QLineEdit *editCodigoCliente = nullptr;
    TbvDBEditLookup *editCliente = nullptr;
    TbvDBEditLookup *editRMA = nullptr;
    TbvDBDateTimePicker *fechaRecepcion = nullptr;
    TbvDBDateTimePicker *fechaEnvio = nullptr;
    TbvDBEditLookup *editAlmacen = nullptr;
    QLineEdit *editNombreAlmacen = nullptr;
    TbvDBEditLookup *editLocalizacion = nullptr;
    QLineEdit *editNombreLocalizacion = nullptr;
    QCheckBox *casillaAlmacen = nullptr;
    QLabel *etiquetaPistas = nullptr;
    TbvDBGrid *rejilla = nullptr;
    TbvBoton *botonImprimir = nullptr;
    TbvBoton *botonSeleccionarTodos = nullptr;
    TbvBoton *botonDesmarcarTodos = nullptr;
    TbvBoton *botonAceptar = nullptr;
    TbvBoton *botonCerrar = nullptr;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void construir();
    void abrir();
    void actualizarPistas();
    QMetaObject::Connection m_conexionFoco;
    void imprimir(int idCabecera);

    TDatosRMAClientes &m_datos;
    ContextoTrabajo &m_contexto;
    RecepcionMultiple m_recepcion;
    RecepcionMultiple::Almacen m_almacen;
    int m_idLocalizacion = 0;
    QString m_codigoLocalizacion, m_nombreLocalizacion;
    bool m_clienteElegido = false; // the customer came from the list
    bool m_clienteEditado = false;
    bool m_ignorarConfirmacion = false;
};

} // namespace rma
