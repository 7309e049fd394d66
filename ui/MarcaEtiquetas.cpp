/*
 * Marks up to two labels red and bold while their control has focus, and undoes this when focus
 * leaves. alEntrar() saves each label's palette, font and whether each was set explicitly, then
 * applies the marking; alSalir() restores them. m_marcadas prevents a second alEntrar() from
 * saving the marked look as the original. Labels are held in QPointers and are forgotten when they
 * are destroyed.
 */
#include "ui/MarcaEtiquetas.h"

namespace rma {

void MarcaEtiquetas::setEtiqueta(int numero, QLabel *etiqueta, QObject *duenno)
{
    // Number 2 selects the second slot; any other number selects the first.
    Guardada &g = m_etiquetas[numero == 2 ? 1 : 0];
    if (g.etiqueta == etiqueta) return;
    if (m_marcadas && g.etiqueta) {
        // The old label goes back to its look before it is let go.
        g.etiqueta->setPalette(g.paleta);
        g.etiqueta->setFont(g.fuente);
    }
    g.etiqueta = etiqueta;
    if (!etiqueta) {
        // Passing nullptr clears every slot whose label is already gone, and turns marking off
        // once both slots are empty.
        olvidar(nullptr);
        return;
    }
    // Using duenno as the context drops this connection if the control is destroyed before the
    // label.
    if (duenno)
        QObject::connect(etiqueta, &QObject::destroyed, duenno, [this](QObject *o) { olvidar(o); });
}

void MarcaEtiquetas::olvidar(QObject *etiqueta)
{
    for (Guardada &g : m_etiquetas)
        if (g.etiqueta == etiqueta || g.etiqueta.isNull()) g.etiqueta = nullptr;
    if (!m_etiquetas[0].etiqueta && !m_etiquetas[1].etiqueta) m_activa = false;
}

void MarcaEtiquetas::alEntrar()
{
    if (!m_activa || m_marcadas) return;
    for (Guardada &g : m_etiquetas) {
        if (!g.etiqueta) continue;
        g.paleta = g.etiqueta->palette();
        g.fuente = g.etiqueta->font();
        // The marking sets a palette and font explicitly, so these flags record whether the label
        // had its own before; alSalir() relies on them.
        g.paletaPropia = g.etiqueta->testAttribute(Qt::WA_SetPalette);
        g.fuentePropia = g.etiqueta->testAttribute(Qt::WA_SetFont);
        QPalette p = g.paleta;
        p.setColor(QPalette::WindowText, QColor(Qt::red));
        g.etiqueta->setPalette(p);
        QFont f = g.fuente;
        f.setBold(true);
        g.etiqueta->setFont(f);
    }
    m_marcadas = true;
}

void MarcaEtiquetas::alEntrar(bool activa, QLabel *etiqueta1, QLabel *etiqueta2, QObject *duenno)
{
    setActiva(activa);
    setEtiqueta(1, etiqueta1, duenno);
    setEtiqueta(2, etiqueta2, duenno);
    alEntrar();
}

void MarcaEtiquetas::alSalir()
{
    if (!m_marcadas) return;
    for (Guardada &g : m_etiquetas) {
        if (!g.etiqueta) continue;
        // A label that took its look from its parent goes back to doing so.
        if (g.paletaPropia)
            g.etiqueta->setPalette(g.paleta);
        else
            g.etiqueta->setPalette(QPalette());
        if (g.fuentePropia)
            g.etiqueta->setFont(g.fuente);
        else
            g.etiqueta->setFont(QFont());
    }
    m_marcadas = false;
}

} // namespace rma
