/*
 * Declares the dialog that settles the solution of one customer RMA line. It works on a data
 * module and a work context that it borrows by reference, and it owns a SolucionLinea built for
 * that line. Public operations are the entry points the buttons call, and the control pointers are
 * public so other code can reach them. While the dialog exists, its EnlaceDocumentoGenerado member
 * sends the documents the data module announces to a dialog shown over this window. When the
 * dialog is destroyed, the previous link is restored.
 */
#pragma once

#include "rma_clientes/SolucionLinea.h"
#include "rma_clientes/pantallas/TFormDocumentoGenerado.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace rma {

struct ContextoTrabajo;
class BarraPistas;
class BotonAyuda;
class TDatosRMAClientes;
class TbvBoton;
class TbvDBCheckBox;
class TbvDBDateTimePicker;
class TbvDBEdit;
class TbvDBEditLookup;
class TbvGroupBox;

// "Devolución Artículo": the solution of the current (received) line of the customer RMA on
// screen. The controls show the line of the data module; every decision is SolucionLinea's.
class TFormDevolucionArticulo : public QDialog
{
    Q_OBJECT

public:
    // The parent is optional, so the dialog can be built as a top-level window.
    TFormDevolucionArticulo(TDatosRMAClientes &datos, ContextoTrabajo &contexto,
                            QWidget *parent = nullptr);

    // Hands out the owned solution by reference, so the reference is valid only while the dialog
    // lives.
    SolucionLinea &solucion() { return m_solucion; }

    // --- operations (the buttons call these)
    void ElegirSolucion(const QString &tipo);
    void Aceptar();
    void Cancelar();
    void Salir();

    // --- the controls (tests and the layout reach them)
    QLabel *etiquetaPanel = nullptr;
    QLineEdit *editArticuloDevuelto = nullptr;
    QLineEdit *editSerieDevuelta = nullptr;
    TbvBoton *botonReposicion = nullptr;
    TbvBoton *botonCambio = nullptr;
    TbvBoton *botonReparado = nullptr;
    TbvBoton *botonAbonado = nullptr;
    TbvBoton *botonSinArreglo = nullptr;
    TbvBoton *botonSinAveria = nullptr;
    TbvDBEditLookup *editArticulo = nullptr;
    QLineEdit *editNombreArticulo = nullptr;
    TbvDBEditLookup *editSerie = nullptr;
    QLineEdit *editCantidad = nullptr;
    TbvDBDateTimePicker *fechaDevolucion = nullptr;
    TbvDBEditLookup *editAlmacenSalida = nullptr;
    QLineEdit *editNombreAlmacenSalida = nullptr;
    TbvDBEditLookup *editAlmacenAveriado = nullptr;
    QLineEdit *editNombreAlmacenAveriado = nullptr;
    TbvDBEdit *editCosteReparacion = nullptr;
    TbvDBEdit *editDocReparacion = nullptr;
    TbvDBEdit *editFacturar = nullptr;
    TbvDBEditLookup *editAgencia = nullptr;
    QLineEdit *editNombreAgencia = nullptr;
    TbvDBEdit *editBultos = nullptr;
    TbvDBEdit *editNumeroEnvio = nullptr;
    TbvDBEdit *editCostePortes = nullptr;
    TbvDBCheckBox *casillaPortesPagados = nullptr;
    TbvDBEdit *editTotalCoste = nullptr;
    QLineEdit *editImporteAbono = nullptr;
    QPlainTextEdit *memoNotas = nullptr;
    TbvBoton *botonVerFicha = nullptr;
    TbvBoton *botonAceptar = nullptr;
    TbvBoton *botonCancelar = nullptr;
    TbvBoton *botonSalir = nullptr;
    BotonAyuda *botonAyuda = nullptr;
    BarraPistas *pistas = nullptr;

public Q_SLOTS:
    // Declared as a public slot so it can be connected to signals. QDialog routes the Escape key
    // through reject(), so Escape reaches this override too.
    void reject() override;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void construir();
    void abrir();
    void mostrarLinea();
    void aplicar(const SolucionLinea::Controles &c);
    void soloNotas(bool activo);
    void prepararListaSeries();
    void confirmarSerieTecleada();
    void confirmarArticuloTecleado();
    QList<TbvBoton *> botonesSolucion() const;

    // Held by reference, so the data module and the context must outlive the dialog.
    TDatosRMAClientes &m_datos;
    ContextoTrabajo &m_contexto;
    SolucionLinea m_solucion;
    // Declared after m_datos and m_contexto, so those references are already bound when this link
    // is built from them. Because members are destroyed in reverse order, the previous document
    // link is put back before m_solucion is destroyed.
    EnlaceDocumentoGenerado m_enlaceDocumento;
    QList<QWidget *> m_campos; // what "everything but the notes" hides, with their labels
    QList<QWidget *> m_camposAbono;
    QList<QWidget *> m_camposAveriado;
    bool m_abierta = false;
    bool m_serieEditada = false;
    bool m_articuloEditado = false;
    bool m_cerrando = false;
};

} // namespace rma
