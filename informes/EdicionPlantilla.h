#pragma once

#include "informes/PlantillaInforme.h"

#include <QObject>
#include <QUndoStack>

namespace rma {

// A template being edited in the designer, with its undo history. Every change goes through
// these operations, each one an undo command holding the template before and after it (a
// template is a small value, so a whole copy is simpler and safer than undoing each kind of
// change by hand). The designer's window only shows this and calls it, so the editing rules are
// tested without a screen.
//
// Bands and items are addressed by their index in PlantillaInforme::bandas and in the band's
// elementos. Indices out of range are refused (false or -1) and change nothing.
class EdicionPlantilla : public QObject
{
    Q_OBJECT

public:
    explicit EdicionPlantilla(const PlantillaInforme &plantilla, QObject *parent = nullptr);

    const PlantillaInforme &plantilla() const { return m_plantilla; }
    QUndoStack &historial() { return m_historial; }
    // Whether anything changed since it was opened or last marked as saved.
    bool modificada() const { return !m_historial.isClean(); }
    void marcarGuardada() { m_historial.setClean(); }

    const ElementoInforme *elemento(int banda, int indice) const;

    // A new item of that kind placed in the band (at x, y, kept inside the band), with a size
    // and text fitting its kind; the index of the new item, or -1.
    int anadirElemento(int banda, TipoElemento tipo, double x = 2, double y = 0.5);
    // The same with the item given whole (a field already bound), fitted into the band.
    int anadirElemento(int banda, const ElementoInforme &elemento);
    // A new item of that kind as anadirElemento places it: size and text fitting the kind.
    static ElementoInforme elementoNuevo(TipoElemento tipo);
    // Replaces an item by another value (properties edited in the panel). `fusion` lets a run
    // of small changes (a move by the arrow keys, one mm at a time) be undone in one step:
    // consecutive changes of the same item with the same non-zero fusion are merged.
    bool cambiarElemento(int banda, int indice, const ElementoInforme &nuevo, int fusion = 0);
    // Moves or resizes by a step in mm; the item stays inside its band and at least 1 mm big.
    bool desplazar(int banda, int indice, double dx, double dy);
    bool redimensionar(int banda, int indice, double dAncho, double dAlto);
    bool quitarElemento(int banda, int indice);

    // A new band of that kind (a detail band over the main dataset, groups over no field yet);
    // its index.
    int anadirBanda(TipoBanda tipo, double alto = 10);
    bool quitarBanda(int banda);
    // Height, dataset and group field of a band (its items stay; an item lower than the new
    // height is kept, so no work is lost by a slip of the height box).
    bool cambiarBanda(int banda, double alto, const QString &conjunto, const QString &campoGrupo);
    bool cambiarPagina(const PaginaInforme &pagina);

    // The bands in the order they print (title, page header, groups, detail, summary, footer),
    // as indices into plantilla().bandas: the designer draws them in this order.
    QVector<int> ordenBandas() const;

    // Ends a run of merged changes: the next change is a step of its own even when it is of
    // the same item and kind (a second drag after the mouse was released).
    void cerrarPaso() { ++m_paso; }

    // Fusion keys of the keyboard steps.
    static constexpr int kFusionMover = 1;
    static constexpr int kFusionTamano = 2;

Q_SIGNALS:
    // After every change, undo or redo: the designer redraws and refreshes its panel.
    void cambiada();

private:
    friend class CambioPlantilla;
    void aplicar(const PlantillaInforme &p);
    void registrar(const QString &texto, const PlantillaInforme &despues, int fusion = 0,
                   int banda = -1, int indice = -1);
    bool valido(int banda, int indice) const;
    double anchoBanda() const { return m_plantilla.pagina.anchoUtil(); }

    PlantillaInforme m_plantilla;
    QUndoStack m_historial;
    int m_paso = 0;
};

} // namespace rma
