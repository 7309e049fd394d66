#pragma once

#include "rma_clientes/CambioArticulo.h"
#include "rma_clientes/pantallas/TFormDocumentoGenerado.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;

namespace rma {

struct ContextoTrabajo;
class BarraPistas;
class BotonAyuda;
class TDatosRMAClientes;
class TbvBoton;
class TbvDBCheckBox;
class TbvDBEdit;
class TbvDBEditLookup;

// "Cambio Artículo Devuelto": the direct exchange of the current (received) line of the
// customer RMA on screen for another unit from stock. The controls show the line of the data
// module; every decision is CambioArticulo's.
class TFormCambioArticulo : public QDialog
{
    Q_OBJECT

public:
    TFormCambioArticulo(TDatosRMAClientes &datos, ContextoTrabajo &contexto,
                        QWidget *parent = nullptr);

    CambioArticulo &cambio() { return m_cambio; }

    // --- operations (the buttons call these)
    void Aceptar();
    void Cancelar();
    void Salir();

    // --- the controls (tests and the layout reach them)
    QLineEdit *editArticuloDevuelto = nullptr;
    QLineEdit *editNombreDevuelto = nullptr;
    QLineEdit *editSerieDevuelta = nullptr;
    QLineEdit *editCantidadDevuelta = nullptr;
    QLineEdit *editAlmacenEntrada = nullptr;
    TbvDBEditLookup *editArticulo = nullptr;
    QLineEdit *editNombreArticulo = nullptr;
    TbvDBEditLookup *editSerie = nullptr;
    QLineEdit *editCantidad = nullptr;
    TbvDBEditLookup *editAlmacenSalida = nullptr;
    QLineEdit *editNombreAlmacenSalida = nullptr;
    TbvDBEditLookup *editAlmacenAveriado = nullptr;
    QLineEdit *editNombreAlmacenAveriado = nullptr;
    TbvDBEditLookup *editAgencia = nullptr;
    QLineEdit *editNombreAgencia = nullptr;
    TbvDBEdit *editBultos = nullptr;
    TbvDBEdit *editNumeroEnvio = nullptr;
    TbvDBEdit *editCostePortes = nullptr;
    TbvDBCheckBox *casillaPortesPagados = nullptr;
    QPlainTextEdit *memoNotas = nullptr;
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
    void elegirArticulo(const CambioArticulo::Articulo &articulo);
    void prepararListaSeries();
    void confirmarSerieTecleada();
    void confirmarArticuloTecleado();
    // "Buscar" lists the articles stocked in the exit warehouse of the moment.
    void vincularAlmacenBusqueda();

    TDatosRMAClientes &m_datos;
    ContextoTrabajo &m_contexto;
    CambioArticulo m_cambio;
    EnlaceDocumentoGenerado m_enlaceDocumento;
    QList<QWidget *> m_camposAveriado;
    bool m_abierta = false;
    bool m_articuloBuscado = false;
    bool m_serieEditada = false;
    bool m_articuloEditado = false;
    // A typed code was just taken by the rules' own look-up: the search's window-less pass
    // that follows on leaving the field is not a second choice.
    bool m_codigoTecleadoTomado = false;
    bool m_cerrando = false;
};

} // namespace rma
