#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace rma {

class EdicionPlantilla;
class FuentesInforme;

// The designer's property panel: the selected item's properties (kind, text, dataset and field
// chosen among the offered datasets' fields, expression, font, alignment, position and size in
// mm, colours and pen width), its band's (height, dataset, group field) and the page's (paper, orientation, margins). Each change the user makes is one change
// of EdicionPlantilla, so it can be undone; the panel shows the template again after every
// change, undo or redo.
class PanelPropiedadesInforme : public QWidget
{
    Q_OBJECT

public:
    PanelPropiedadesInforme(EdicionPlantilla &edicion, const FuentesInforme *fuentes,
                            QWidget *parent = nullptr);

    void mostrar(int banda, int elemento);

    QGroupBox *grupoElemento = nullptr;
    QLabel *etiquetaTipo = nullptr;
    QLineEdit *editTexto = nullptr;
    QComboBox *comboConjunto = nullptr;
    QComboBox *comboCampo = nullptr;
    QComboBox *comboExpresion = nullptr;
    QFontComboBox *comboFuente = nullptr;
    QDoubleSpinBox *editPuntos = nullptr;
    QCheckBox *checkNegrita = nullptr;
    QCheckBox *checkCursiva = nullptr;
    QCheckBox *checkSubrayado = nullptr;
    QCheckBox *checkAjustar = nullptr;
    QComboBox *comboAlineacion = nullptr;
    QDoubleSpinBox *editX = nullptr;
    QDoubleSpinBox *editY = nullptr;
    QDoubleSpinBox *editAncho = nullptr;
    QDoubleSpinBox *editAlto = nullptr;
    QLineEdit *editColor = nullptr;   // text, line and border
    QLineEdit *editRelleno = nullptr; // box background
    QDoubleSpinBox *editGrosor = nullptr;

    QGroupBox *grupoBanda = nullptr;
    QDoubleSpinBox *editAltoBanda = nullptr;
    QComboBox *comboConjuntoBanda = nullptr;
    QComboBox *comboCampoGrupo = nullptr;

    QGroupBox *grupoPagina = nullptr;
    QDoubleSpinBox *editAnchoPapel = nullptr;
    QDoubleSpinBox *editAltoPapel = nullptr;
    QCheckBox *checkHorizontal = nullptr;
    QDoubleSpinBox *editMargenIzquierdo = nullptr;
    QDoubleSpinBox *editMargenDerecho = nullptr;
    QDoubleSpinBox *editMargenSuperior = nullptr;
    QDoubleSpinBox *editMargenInferior = nullptr;

private:
    void aplicarElemento();
    void aplicarBanda();
    void aplicarPagina();
    // The fields offered for a dataset name; an empty name is the band's dataset, or the main.
    QStringList campos(const QString &conjunto) const;
    void llenarCampos(QComboBox *combo, const QString &conjunto, const QString &actual);
    void refrescar();

    EdicionPlantilla &m_edicion;
    const FuentesInforme *m_fuentes;
    int m_banda = -1;
    int m_elemento = -1;
    bool m_cargando = false;
    QString m_familiaMostrada; // the font the list showed for the item's family
};

} // namespace rma
