#pragma once

#include "rma_clientes/SolucionGlobal.h"
#include "rma_clientes/pantallas/TFormDocumentoGenerado.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace rma {

struct ContextoTrabajo;
class TDatosRMAClientes;
class TbvBoton;
class TbvDBEditLookup;
class TbvDBGrid;

// "Solución Global RMA Cliente": one solution for many received lines of the customer RMA on
// screen (or, TFormSolucionGlobalRMAEmpresa, of every RMA made out to the company). The grid
// shows SolucionGlobal's rows; every decision is that class's.
class TFormSolucionGlobalRMACliente : public QDialog
{
    Q_OBJECT

public:
    TFormSolucionGlobalRMACliente(TDatosRMAClientes &datos, ContextoTrabajo &contexto,
                                  QWidget *parent = nullptr);

    SolucionGlobal &solucion() { return m_solucion; }

    // --- operations (the controls call these)
    void ElegirSolucion(int item);
    void Aceptar();
    // Ticks or unticks the grid's current row.
    void MarcarFilaActual();

    // --- the controls (tests and the layout reach them)
    QLabel *etiquetaTitulo = nullptr;
    QComboBox *comboTipoSolucion = nullptr;
    QLineEdit *editCliente = nullptr;
    TbvDBGrid *rejilla = nullptr;
    QGroupBox *grupoArticuloCambio = nullptr;
    QLineEdit *editCodigoArticuloCambio = nullptr;
    QLineEdit *editNombreArticuloCambio = nullptr;
    TbvDBEditLookup *editSerieNueva = nullptr;
    QPlainTextEdit *memoDetalle = nullptr;
    TbvBoton *botonSeleccionarTodos = nullptr;
    TbvBoton *botonDesmarcarTodos = nullptr;
    TbvBoton *botonAceptar = nullptr;
    TbvBoton *botonCancelar = nullptr;

protected:
    // The company screen's constructor.
    TFormSolucionGlobalRMACliente(TDatosRMAClientes &datos, ContextoTrabajo &contexto,
                                  bool empresa, QWidget *parent);

    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void construir();
    void cargar();
    void filaCambiada();
    void mostrarArticuloCambio();

    TDatosRMAClientes &m_datos;
    ContextoTrabajo &m_contexto;
    SolucionGlobal m_solucion;
    EnlaceDocumentoGenerado m_enlaceDocumento;
    const bool m_empresa;
};

} // namespace rma
