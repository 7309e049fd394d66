#pragma once

#include "rma_clientes/AsignacionLinea.h"

#include <QDialog>

#include <memory>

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
class TbvDBCheckBox;
class TbvDBComboBox;
class TbvDBDateTimePicker;
class TbvDBEdit;
class TbvDBEditLookup;
class TbvDBRadioGroup;
class TCustomBvDBEditLookup;

// "Añadir Línea": the returned article of a customer RMA line, added to the RMA on screen or
// modified on its current line. The controls show the current line of the data module; every
// decision is AsignacionLinea's.
class TFormDatosAsignacion : public QDialog
{
    Q_OBJECT

public:
    TFormDatosAsignacion(TDatosRMAClientes &datos, ContextoTrabajo &contexto, bool anadiendo,
                         QWidget *parent = nullptr);
    ~TFormDatosAsignacion() override;

    AsignacionLinea &asignacion() { return m_asignacion; }

    // --- operations (the buttons call these)
    void Aceptar();
    void Cancelar();
    void Salir();

    // --- how the linked-RMA list is shown (exec by default; tests may drive it)
    std::function<int(QDialog &)> mostrarLista;

    // --- the controls (tests and the layout reach them)
    TbvDBEditLookup *editCodigo = nullptr;
    TbvDBEditLookup *editNombre = nullptr;
    TbvDBEditLookup *editSerie = nullptr;
    QLineEdit *editGarantiaCompra = nullptr;
    QLineEdit *editGarantiaVenta = nullptr;
    TbvDBEditLookup *editAveria = nullptr;
    QPlainTextEdit *memoDetalle = nullptr;
    TbvDBEdit *editCantidad = nullptr;
    TbvDBEdit *editCoste = nullptr;
    TbvDBComboBox *comboSituacion = nullptr;
    TbvDBRadioGroup *grupoFabricante = nullptr;
    TbvDBCheckBox *casillaGarantia = nullptr;
    TbvDBDateTimePicker *fechaVenta = nullptr;
    QCheckBox *casillaRecepcion = nullptr;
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
    void articuloElegido(const AsignacionLinea::Articulo &articulo);
    void confirmarSerie(bool desdeLista, const std::optional<AsignacionLinea::FilaSerie> &fila);
    void ofrecerVinculados();
    void mostrarGarantias(const std::optional<QDateTime> &compra,
                          const std::optional<QDateTime> &venta, bool vaciarCompra);
    void mostrarGarantiaVenta(const std::optional<QDateTime> &venta);
    void prepararListaSeries();
    void mostrarSerieEnUso(bool enUso);
    void fabricanteSegunGarantia();
    void cerrarLinea();

    TDatosRMAClientes &m_datos;
    ContextoTrabajo &m_contexto;
    AsignacionLinea m_asignacion;
    QLabel *m_etiquetaSerie = nullptr;
    QLabel *m_etiquetaFechaVenta = nullptr;
    QLabel *m_etiquetaClienteFinal = nullptr;
    QLabel *m_etiquetaGarantiaCompra = nullptr;
    QLabel *m_etiquetaGarantiaVenta = nullptr;
    QString m_serieTecleada; // typed since the last confirmation
    bool m_serieEditada = false;
    bool m_nombreEditado = false;
    bool m_desdeVentana = false; // the serial's search window is open
    std::optional<AsignacionLinea::FilaSerie> m_filaSerie;
    bool m_cerrando = false;
};

} // namespace rma
