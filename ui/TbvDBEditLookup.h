#pragma once

#include "resolucion/BusquedaLookup.h"
#include "resolucion/BusquedasConfiguradas.h"
#include "ui/EnlaceCampo.h"
#include "ui/MarcaEtiquetas.h"
#include "ui/TbvComun.h"

#include <QFont>
#include <QIcon>
#include <QLineEdit>
#include <QPointer>

#include <functional>

class QLabel;
class QToolButton;

namespace rma {

class TbvScan;

// The lookup edit: a text box with a button that turns what the user typed or scanned with a
// bar-code reader into one row of a configured query (BusquedaLookup), and tells the screen
// through OnConfirmarCambios. F2 / F4 / F5 open the search window by code, by name or by a
// part of the name; the button opens it by code.
class TCustomBvDBEditLookup : public QLineEdit
{
    Q_OBJECT
    // Maintenance screens give every look-up edit the id its company filter compares with: the
    // working group when it filters by group, else the working company.
    Q_PROPERTY(bool FiltroGrupoEmpresas READ filtroGrupoEmpresas)
    Q_PROPERTY(int IdEmpresaBusqueda READ idEmpresaBusqueda WRITE setIdEmpresaBusqueda)

    // First, so the references below can be bound to it.
    BusquedaLookup *m_busqueda;

public:
    enum class TLado { Izquierda, Derecha };

    explicit TCustomBvDBEditLookup(QWidget *parent = nullptr);
    ~TCustomBvDBEditLookup() override;

    BusquedaLookup &busqueda() { return *m_busqueda; }

    // --- the lookup (kept by BusquedaLookup)
    Transaccion *&DataBase;
    QStringList &SQL;
    QVariantMap &ParametrosSQL;
    ConjuntoTOpciones &OpcionesBusqueda;
    int &ValorGrupoEmpresas;
    int &Caracteres_Ignorar_Busqueda_F2;
    TDatosAuxiliares &Datos_Auxiliares;
    QVariant &ParamByName(const QString &Valor) { return m_busqueda->ParamByName(Valor); }
    TbvRxMemoryData *DataSetResultado() const { return m_busqueda->DataSetResultado(); }

    // --- the search window
    QStringList FormatoCampos;
    QStringList OrigenFormatoCampos;
    QString Caption_Ventana;
    bool AutoScan = false;
    bool Ventana_Scan_Grande = true;
    bool Funcionamiento_Grande = false;
    bool Control_En_Rejilla = false;
    bool Contar_Registros_Seleccion = true;

    // --- labels marked while the edit has the focus
    bool Etiqueta = false;
    QPointer<QLabel> Etiqueta1;
    QPointer<QLabel> Etiqueta2;

    // --- bound field (optional): the field receives the edit's text on confirmation
    void setDataField(ConjuntoDatos *DataSource, const QString &DataField);
    EnlaceCampo *enlace() const { return m_enlace; }

    // --- the button
    QString TextButton;
    void setWidthButton(int ancho);
    int WidthButton() const { return m_anchoBoton; }
    void setImageButton(const QIcon &icono);
    void setFlatButton(bool plano);
    void setTransparentButton(bool transparente);
    void setVisibleButton(bool visible);
    void setFontButton(const QFont &letra);
    void setSide(TLado lado);
    TLado Side() const { return m_lado; }
    QToolButton *boton() const { return m_boton; }

    bool filtroGrupoEmpresas() const
    {
        return OpcionesBusqueda.testFlag(TOpciones::Filtrar_por_Grupo_de_Empresas);
    }
    int idEmpresaBusqueda() const { return ValorGrupoEmpresas; }
    void setIdEmpresaBusqueda(int id) { ValorGrupoEmpresas = id; }

    // Takes a configured search of one kind, with the database and company it searches.
    void configurar(const DefinicionBusqueda &definicion, const AmbitoBusqueda &ambito);

    // --- events
    std::function<void(TCustomBvDBEditLookup *)> OnConfirmarCambios;
    std::function<void(TCustomBvDBEditLookup *)> OnButtonClick;
    std::function<void(TCustomBvDBEditLookup *, const QString &codigo)> OnBotonF6Click;
    // How the search window is shown (exec by default; tests may drive it).
    std::function<int(TbvScan &)> mostrarVentana;

    bool CargarDataSetResultadoSinVentana(const QString &TextoBusqueda,
                                          bool Ejecutar_ConfirmarCambios = false,
                                          bool Ultimo = false, bool Primero = false);
    // Opens the search window: 0 by code (F2), 1 by name (F4), 2 contains (F5). True when a
    // row was chosen.
    bool AbrirScan(int modo);
    // Adopts the loaded row or searches the text, writes the bound field and raises
    // OnConfirmarCambios.
    void ConfirmarCambios();

Q_SIGNALS:
    void confirmarCambios();
    void botonPulsado();

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    void focusInEvent(QFocusEvent *evento) override;
    void focusOutEvent(QFocusEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;

private:
    bool activa() const { return m_busqueda->configurada(); }
    void colocarBoton();
    void mostrarCargado();
    void autocompletar();

    QToolButton *m_boton;
    QPointer<EnlaceCampo> m_enlace;
    int m_anchoBoton = 16;
    TLado m_lado = TLado::Derecha;
    bool m_pendiente = false; // typed since the last confirmation
    int m_caretAutoScan = 0;
    MarcaEtiquetas m_marca;
};

// The form the screens place.
class TbvDBEditLookup : public TCustomBvDBEditLookup
{
    Q_OBJECT

public:
    using TCustomBvDBEditLookup::TCustomBvDBEditLookup;
};

} // namespace rma
