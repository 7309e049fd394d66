#pragma once

#include "informes/EdicionPlantilla.h"

#include <QByteArray>
#include <QDialog>

#include <optional>

class QAction;
class QLabel;
class QScrollArea;
class QToolBar;
class QToolButton;
class QTreeWidget;

namespace rma {

class FuentesInforme;
class LienzoDisenoInforme;
class PanelPropiedadesInforme;

// The run-time report designer: a template's bands and items, the datasets offered for its type
// with their fields, and the selected item's properties. Items of every kind are added to the
// selected band (toolbar, Ctrl+1 ... Ctrl+7, or Enter/double click on a field of the dataset
// list, which adds that field bound), moved and sized with the mouse or the keyboard, edited in
// the panel, duplicated (Ctrl+D); bands are added, removed and sized; every change can be undone (Ctrl+Z, Ctrl+Y).
// "Vista previa" lays the template over the offered datasets; "Guardar" keeps the definition for
// the caller (guardada()), who stores it.
class TFormDisenadorInforme : public QDialog
{
    Q_OBJECT

public:
    // `fuentes` may be null (no dataset offered: fields are typed by hand, no preview). It must
    // outlive the window.
    TFormDisenadorInforme(const PlantillaInforme &plantilla, const FuentesInforme *fuentes,
                          const QString &titulo = QStringLiteral("Diseñador de informes"),
                          QWidget *parent = nullptr);

    EdicionPlantilla &edicion() { return m_edicion; }
    // The help topic F1 opens (that of the template screens); 0: none.
    int temaAyuda = 0;
    // The definition last saved, or nothing when the user has not saved.
    const std::optional<QByteArray> &guardada() const { return m_guardada; }

    void guardar();
    void previsualizar();
    // Adds an item of that kind to the selected band (the detail band, or the first band, when
    // none is selected) and selects it.
    void anadirElemento(TipoElemento tipo);
    // Adds a field item bound to a dataset's field.
    void anadirCampo(const QString &conjunto, const QString &campo);

    QToolBar *barra = nullptr;
    QAction *accionDeshacer = nullptr;
    QAction *accionRehacer = nullptr;
    QAction *accionGuardar = nullptr;
    QAction *accionPrevisualizar = nullptr;
    QAction *accionQuitarBanda = nullptr;
    QAction *accionDuplicar = nullptr;
    QAction *accionCerrar = nullptr;
    QAction *accionAcercar = nullptr;
    QAction *accionAlejar = nullptr;
    QToolButton *botonAnadirBanda = nullptr;
    QList<QAction *> accionesElemento; // in TipoElemento's order
    QTreeWidget *arbolConjuntos = nullptr;
    LienzoDisenoInforme *lienzo = nullptr;
    QScrollArea *area = nullptr;
    PanelPropiedadesInforme *panel = nullptr;
    QLabel *estado = nullptr;

protected:
    void reject() override;
    void showEvent(QShowEvent *evento) override;

private:
    QAction *accion(const QString &nombre, const QString &texto, const QIcon &icono,
                    const QList<QKeySequence> &teclas);
    void llenarConjuntos();
    int bandaDestino() const;

    EdicionPlantilla m_edicion;
    const FuentesInforme *m_fuentes;
    std::optional<QByteArray> m_guardada;
    bool m_ajustado = false; // the page fitted to the view at the first show
};

} // namespace rma
