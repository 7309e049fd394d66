#pragma once

#include "informes/MantenimientoPlantillas.h"
#include "ui/PantallaContenida.h"

#include <QWidget>

class QLabel;
class QStackedWidget;
class QTabBar;
class QTableWidget;
class QToolButton;

namespace rma {

class BotonAyuda;
class TbvBoton;
class TbvDBEdit;

// The template maintenance screen, hosted in the main window, the same for forms and listings
// (TFormMantenimientoFormularios, TFormMantenimientoListados). Left: tabs of type ranges with
// the types of the company, and under them the templates of the selected type. Right: the
// selected template's name and notes. The buttons run the rules of MantenimientoPlantillas.
class TFormMantenimientoPlantillas : public QWidget, public PantallaContenida
{
    Q_OBJECT

public:
    TFormMantenimientoPlantillas(TDatosInformes &datos, ClasePlantilla clase, QWidget *parent = nullptr);
    ~TFormMantenimientoPlantillas() override;

    MantenimientoPlantillas &reglas() { return m_reglas; }

    // --- PantallaContenida
    bool sePuedeCerrar(ModoCierre modo) override;
    void ConfirmarCambios(bool preguntar) override;
    AlineacionPantalla alineacionPropia() const override { return AlineacionPantalla::Llenar; }
    // The type and the template to select (the print screens open it on what they print).
    void recibirArgumentos(const QVariantList &argumentos) override;

    // Selects a type (changing tab when needed) and one of its templates (0: the first).
    void seleccionar(int tipo, int idPlantilla);
    int tipoSeleccionado() const;

    QLabel *etiquetaPanel = nullptr;
    QTabBar *pestanas = nullptr;
    QTableWidget *rejillaTipos = nullptr;
    QLabel *etiquetaPlantillas = nullptr;
    QTableWidget *rejillaPlantillas = nullptr;
    TbvDBEdit *editNombre = nullptr;
    TbvDBEdit *editObservaciones = nullptr;
    QToolButton *botonObservaciones = nullptr;
    QLabel *etiquetaResumen = nullptr; // type, paper and bands of the definition
    QStackedWidget *paginasDerecha = nullptr; // the template, or "no templates of this type"
    TbvBoton *botonNuevo = nullptr;
    TbvBoton *botonBorrar = nullptr;
    TbvBoton *botonVer = nullptr;
    TbvBoton *botonEditar = nullptr;
    TbvBoton *botonExportar = nullptr;
    TbvBoton *botonImportar = nullptr;
    TbvBoton *botonAceptar = nullptr;
    TbvBoton *botonCancelar = nullptr;
    TbvBoton *botonSalir = nullptr;
    BotonAyuda *botonAyuda = nullptr;

protected:
    void showEvent(QShowEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    bool event(QEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void construir();
    QWidget *construirIzquierda();
    QWidget *construirDerecha();
    void llenarTipos(int tipoElegido = 0);
    void llenarPlantillas(int idElegido = 0);
    void plantillaElegida();
    void actualizarBotones();
    QString resumen() const;
    // After an action: lists read again, the current template kept in view.
    void releer();

    void nuevo();
    void aceptar();
    void cancelar();
    void borrar();
    void salir();
    void editarObservaciones();
    void ayuda();
    void escribirEdiciones();

    MantenimientoPlantillas m_reglas;
    bool m_llenando = false;
    bool m_mostrada = false;
};

} // namespace rma
