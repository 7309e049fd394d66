#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QPointer>

class QObject;

namespace rma {

// The labels of a field (Etiqueta1, Etiqueta2), marked red and bold while the field has the
// focus when Etiqueta is true. Each label keeps its own colour and weight, which come back when
// the focus leaves. A label destroyed elsewhere is forgotten; with neither label left the
// marking switches itself off.
class MarcaEtiquetas
{
public:
    QLabel *etiqueta1() const { return m_etiquetas[0].etiqueta; }
    QLabel *etiqueta2() const { return m_etiquetas[1].etiqueta; }
    // `duenno` is the control: it hears of the label's destruction.
    void setEtiqueta(int numero, QLabel *etiqueta, QObject *duenno);
    bool activa() const { return m_activa; }
    void setActiva(bool activa) { m_activa = activa; }

    void alEntrar();
    // For controls that keep their labels in members of their own: takes them, then marks.
    void alEntrar(bool activa, QLabel *etiqueta1, QLabel *etiqueta2, QObject *duenno);
    void alSalir();
    bool marcadas() const { return m_marcadas; }

private:
    void olvidar(QObject *etiqueta);

    struct Guardada
    {
        QPointer<QLabel> etiqueta;
        QPalette paleta;
        QFont fuente;
        bool fuentePropia = false;
        bool paletaPropia = false;
    };
    Guardada m_etiquetas[2];
    bool m_activa = false;
    bool m_marcadas = false;
};

} // namespace rma
