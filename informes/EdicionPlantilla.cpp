/*
 * Implements the designer's edits as whole-template snapshots. Each operation copies the current
 * template, changes the copy, fits any touched item into its band and passes the copy to
 * registrar. registrar pushes a CambioPlantilla only when the copy differs from the current
 * template. Both undo and redo of that command go through aplicar, which replaces the stored
 * template and emits cambiada, so the window reacts to fresh edits, undo and redo alike. Keyboard
 * moves and resizes carry a fusion key and the current step number, so repeated steps on one item
 * become one command until cerrarPaso advances the step.
 */
#include "informes/EdicionPlantilla.h"

#include <QUndoCommand>

#include <algorithm>
#include <cmath>

namespace rma {

// One change: the template before and after it. Merging keeps the first "before" and takes the
// latest "after", so holding an arrow key is undone in one step.
class CambioPlantilla : public QUndoCommand
{
public:
    CambioPlantilla(EdicionPlantilla &edicion, const QString &texto, PlantillaInforme antes,
                    PlantillaInforme despues, int fusion, int banda, int indice, int paso)
        : QUndoCommand(texto)
        , m_edicion(edicion)
        , m_antes(std::move(antes))
        , m_despues(std::move(despues))
        , m_fusion(fusion)
        , m_banda(banda)
        , m_indice(indice)
        , m_paso(paso)
    {}

    void undo() override { m_edicion.aplicar(m_antes); }
    void redo() override { m_edicion.aplicar(m_despues); }
    // A result of -1 (fusion 0 or negative) means the stack never tries to merge this command. A
    // positive id makes QUndoStack call mergeWith on the top command only when the new command has
    // the same id.
    int id() const override { return m_fusion > 0 ? m_fusion : -1; }
    bool mergeWith(const QUndoCommand *otro) override
    {
        const auto *o = static_cast<const CambioPlantilla *>(otro);
        // A different item, or a step closed by cerrarPaso since the first command, keeps the
        // commands apart: arrow moves of item 3 and then of item 4 give two undo steps.
        if (o->m_banda != m_banda || o->m_indice != m_indice || o->m_paso != m_paso)
            return false;
        // m_antes stays the template from before the first step, so undoing the merged command
        // returns to where the run began.
        m_despues = o->m_despues;
        return true;
    }

private:
    EdicionPlantilla &m_edicion;
    PlantillaInforme m_antes;
    PlantillaInforme m_despues;
    int m_fusion;
    int m_banda;
    int m_indice;
    int m_paso;
};

namespace {

// Keeps stored sizes and positions at hundredths of a millimetre: 12.345678 becomes 1234.5678,
// rounds to 1235, and gives 12.35.
double redondear(double mm)
{
    return std::round(mm * 100.0) / 100.0;
}

// Keeps an item inside the band's width and height as far as its size allows, and at least
// 1 mm wide and high (lines may be flat: a horizontal rule has no height).
void encajar(ElementoInforme &e, double ancho, double alto)
{
    // Lines may be zero in either direction; every other kind keeps at least 1 mm.
    const double minimo = e.tipo == TipoElemento::Linea ? 0.0 : 1.0;
    // std::max keeps the upper bound at or above the lower one, as std::clamp requires, even for a
    // band narrower than the minimum.
    e.ancho = redondear(std::clamp(e.ancho, minimo, std::max(minimo, ancho)));
    e.alto = redondear(std::clamp(e.alto, minimo, std::max(minimo, alto)));
    // Sizes are fitted before positions so the position limit uses the fitted size. With a band
    // 100 wide, an item at x 90 with ancho 40 keeps ancho 40 and moves to x 60.
    e.x = redondear(std::clamp(e.x, 0.0, std::max(0.0, ancho - e.ancho)));
    e.y = redondear(std::clamp(e.y, 0.0, std::max(0.0, alto - e.alto)));
}

} // namespace

ElementoInforme EdicionPlantilla::elementoNuevo(TipoElemento tipo)
{
    ElementoInforme e;
    e.tipo = tipo;
    switch (tipo) {
    case TipoElemento::Texto:
        e.texto = QStringLiteral("Texto");
        break;
    case TipoElemento::Campo:
        e.ancho = 40;
        break;
    case TipoElemento::Expresion:
        e.expresion = TipoExpresion::PaginaDeTotal;
        e.ancho = 40;
        break;
    case TipoElemento::Imagen:
        e.ancho = 30;
        e.alto = 20;
        break;
    case TipoElemento::CodigoBarras:
        e.texto = QStringLiteral("RMA");
        e.ancho = 50;
        e.alto = 12;
        break;
    case TipoElemento::Linea:
        e.ancho = 50;
        // A flat horizontal rule, allowed because encajar's minimum for lines is 0.
        e.alto = 0;
        break;
    case TipoElemento::Recuadro:
        e.ancho = 40;
        e.alto = 10;
        break;
    }
    return e;
}

namespace {

// Rank of each band kind in print order. Any value outside the listed ones ranks 7, after the page
// footer.
int ordenDe(TipoBanda t)
{
    switch (t) {
    case TipoBanda::Titulo: return 0;
    case TipoBanda::CabeceraPagina: return 1;
    case TipoBanda::CabeceraGrupo: return 2;
    case TipoBanda::Detalle: return 3;
    case TipoBanda::PieGrupo: return 4;
    case TipoBanda::Resumen: return 5;
    case TipoBanda::PiePagina: return 6;
    }
    return 7;
}

} // namespace

EdicionPlantilla::EdicionPlantilla(const PlantillaInforme &plantilla, QObject *parent)
    : QObject(parent)
    , m_plantilla(plantilla)
{
}

void EdicionPlantilla::aplicar(const PlantillaInforme &p)
{
    // In this file only CambioPlantilla's undo and redo call this, so each change to m_plantilla
    // after construction is announced through cambiada.
    m_plantilla = p;
    Q_EMIT cambiada();
}

void EdicionPlantilla::registrar(const QString &texto, const PlantillaInforme &despues, int fusion,
                                 int banda, int indice)
{
    // An edit that ends where it started adds no undo step and leaves modificada() as it was. For
    // example, moving an item already at x 0 one mm left is clamped back to 0 by encajar.
    if (despues == m_plantilla)
        return;
    // push() runs redo(), which applies the new value and tells the window.
    m_historial.push(new CambioPlantilla(*this, texto, m_plantilla, despues, fusion, banda, indice, m_paso));
}

bool EdicionPlantilla::valido(int banda, int indice) const
{
    // An indice of -1 checks only the band. Any negative indice passes, so callers that need a
    // real item test indice < 0 first.
    if (banda < 0 || banda >= m_plantilla.bandas.size())
        return false;
    return indice < 0 || indice < m_plantilla.bandas[banda].elementos.size();
}

const ElementoInforme *EdicionPlantilla::elemento(int banda, int indice) const
{
    if (indice < 0 || !valido(banda, indice))
        return nullptr;
    return &m_plantilla.bandas[banda].elementos[indice];
}

int EdicionPlantilla::anadirElemento(int banda, TipoElemento tipo, double x, double y)
{
    ElementoInforme e = elementoNuevo(tipo);
    e.x = x;
    e.y = y;
    return anadirElemento(banda, e);
}

int EdicionPlantilla::anadirElemento(int banda, const ElementoInforme &elemento)
{
    if (!valido(banda, -1))
        return -1;
    PlantillaInforme p = m_plantilla;
    BandaInforme &b = p.bandas[banda];
    ElementoInforme e = elemento;
    // A new item never makes its band taller: it is shrunk into it instead.
    encajar(e, anchoBanda(), b.alto);
    b.elementos.append(e);
    registrar(QStringLiteral("Añadir %1").arg(PlantillaInforme::nombreElemento(e.tipo)), p);
    // The copy's last index equals the new item's index in m_plantilla once push has run redo.
    return static_cast<int>(b.elementos.size()) - 1;
}

bool EdicionPlantilla::cambiarElemento(int banda, int indice, const ElementoInforme &nuevo,
                                       int fusion)
{
    if (indice < 0 || !valido(banda, indice))
        return false;
    PlantillaInforme p = m_plantilla;
    ElementoInforme e = nuevo;
    // Fitting may shift the item: one dragged past the right edge is pulled back inside.
    encajar(e, anchoBanda(), p.bandas[banda].alto);
    p.bandas[banda].elementos[indice] = e;
    registrar(QStringLiteral("Cambiar %1").arg(PlantillaInforme::nombreElemento(e.tipo)), p, fusion,
              banda, indice);
    return true;
}

bool EdicionPlantilla::desplazar(int banda, int indice, double dx, double dy)
{
    const ElementoInforme *actual = elemento(banda, indice);
    if (!actual)
        return false;
    ElementoInforme e = *actual;
    e.x += dx;
    e.y += dy;
    // Fusion kFusionMover lets consecutive arrow moves of this item merge. A move past the edge
    // stops at the edge.
    return cambiarElemento(banda, indice, e, kFusionMover);
}

bool EdicionPlantilla::redimensionar(int banda, int indice, double dAncho, double dAlto)
{
    const ElementoInforme *actual = elemento(banda, indice);
    if (!actual)
        return false;
    ElementoInforme e = *actual;
    e.ancho += dAncho;
    e.alto += dAlto;
    // Growing past the band's edge makes the item bigger, not shifted: keep its corner.
    const double minimo = e.tipo == TipoElemento::Linea ? 0.0 : 1.0;
    // Limits the size to the room left from the current corner before encajar runs, so encajar has
    // no reason to shift x or y. With a band 100 wide, an item at x 70 and 25 wide grown by 10
    // becomes 30 wide and stays at x 70. Without this it would stay 35 wide and move to x 65.
    e.ancho = std::clamp(e.ancho, minimo, std::max(minimo, anchoBanda() - e.x));
    e.alto = std::clamp(e.alto, minimo, std::max(minimo, m_plantilla.bandas[banda].alto - e.y));
    return cambiarElemento(banda, indice, e, kFusionTamano);
}

bool EdicionPlantilla::quitarElemento(int banda, int indice)
{
    if (indice < 0 || !valido(banda, indice))
        return false;
    PlantillaInforme p = m_plantilla;
    const TipoElemento tipo = p.bandas[banda].elementos[indice].tipo;
    // Later items of the band shift down one index, so indices held elsewhere go stale.
    p.bandas[banda].elementos.removeAt(indice);
    registrar(QStringLiteral("Quitar %1").arg(PlantillaInforme::nombreElemento(tipo)), p);
    return true;
}

int EdicionPlantilla::anadirBanda(TipoBanda tipo, double alto)
{
    PlantillaInforme p = m_plantilla;
    BandaInforme b;
    b.tipo = tipo;
    // Not range-checked, since any kind may be appended. Heights below 1 mm become 1, and 12.345
    // becomes 12.35.
    b.alto = redondear(std::max(1.0, alto));
    p.bandas.append(b);
    registrar(QStringLiteral("Añadir banda %1").arg(PlantillaInforme::nombreBanda(tipo)), p);
    return static_cast<int>(p.bandas.size()) - 1;
}

bool EdicionPlantilla::quitarBanda(int banda)
{
    if (!valido(banda, -1))
        return false;
    PlantillaInforme p = m_plantilla;
    const TipoBanda tipo = p.bandas[banda].tipo;
    // The band's items go with it, and later bands shift down one index.
    p.bandas.removeAt(banda);
    registrar(QStringLiteral("Quitar banda %1").arg(PlantillaInforme::nombreBanda(tipo)), p);
    return true;
}

bool EdicionPlantilla::cambiarBanda(int banda, double alto, const QString &conjunto,
                                    const QString &campoGrupo)
{
    if (!valido(banda, -1))
        return false;
    PlantillaInforme p = m_plantilla;
    BandaInforme &b = p.bandas[banda];
    b.alto = redondear(std::max(1.0, alto));
    b.conjunto = conjunto;
    b.campoGrupo = campoGrupo;
    registrar(QStringLiteral("Cambiar banda %1").arg(PlantillaInforme::nombreBanda(b.tipo)), p);
    return true;
}

bool EdicionPlantilla::cambiarPagina(const PaginaInforme &pagina)
{
    PlantillaInforme p = m_plantilla;
    p.pagina = pagina;
    // Returns true even when the page is unchanged and nothing is recorded.
    registrar(QStringLiteral("Cambiar página"), p);
    return true;
}

QVector<int> EdicionPlantilla::ordenBandas() const
{
    QVector<int> orden;
    for (int i = 0; i < m_plantilla.bandas.size(); ++i)
        orden.append(i);
    // Stable: bands of one kind (nested groups) keep the order they have in the template.
    std::stable_sort(orden.begin(), orden.end(), [this](int a, int b) {
        return ordenDe(m_plantilla.bandas[a].tipo) < ordenDe(m_plantilla.bandas[b].tipo);
    });
    return orden;
}

} // namespace rma
