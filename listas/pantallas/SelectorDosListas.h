#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include <functional>

class QLabel;
class QListWidget;
class QToolButton;

namespace rma {

// Two lists side by side: what is available on the left, what is chosen (in order) on the
// right, with the buttons that move entries across and up and down. Each entry shows a title
// and carries a value (a column description or a field name). The column choice, the sort
// choice and the pages of the save dialog are made of it.
class SelectorDosListas : public QWidget
{
    Q_OBJECT

public:
    struct Opciones
    {
        QString tituloIzquierda = QStringLiteral("Columnas Disponibles");
        QString tituloDerecha;
        bool moverTodas = true; // ">>" and "<<"
    };
    struct Entrada
    {
        QString titulo;
        QString valor;
    };

    explicit SelectorDosListas(const Opciones &opciones, QWidget *parent = nullptr);

    // Every entry starts available; the chosen ones, found by value (compared by the key the
    // function gives, the whole value by default), move right in that order.
    void setEntradas(const QVector<Entrada> &entradas);
    void elegir(const QStringList &valores,
                const std::function<QString(const QString &)> &clave = {});
    QStringList elegidos() const;

    void moverDerecha();
    void moverTodasDerecha();
    void moverIzquierda();
    void moverTodasIzquierda();
    void subir();
    void bajar();

    QLabel *LabelIzquierda;
    QLabel *LabelDerecha;
    QListWidget *ListaIzquierda;
    QListWidget *ListaDerecha;
    QToolButton *BotonDerecha;
    QToolButton *BotonTodasDerecha;
    QToolButton *BotonIzquierda;
    QToolButton *BotonTodasIzquierda;
    QToolButton *BotonSubir;
    QToolButton *BotonBajar;

private:
    void mover(QListWidget *de, QListWidget *a, bool todas);
    void desplazar(int paso);
    QVector<Entrada> m_entradas;
};

} // namespace rma
