#pragma once

#include <QDialog>

class QLabel;
class QTimer;

namespace rma {

// A bar of segments with a block that runs along it: "still working", when the end of the
// work is not known.
class BarraAnimada : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSegmentos = 15;

    explicit BarraAnimada(QWidget *parent = nullptr);

    void iniciar();
    void detener();
    bool animando() const;
    int paso() const { return m_paso; }
    void avanzar(); // one step of the animation (the timer calls it)

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTimer *m_temporizador;
    int m_paso = 0;
};

// "Estado del Progreso": a message and the animated bar. Not modal and without buttons: it
// stays on top while the loop that opened it runs.
class TFormProgreso : public QDialog
{
    Q_OBJECT

public:
    explicit TFormProgreso(QWidget *parent = nullptr);

    QLabel *LabelMensaje;
    BarraAnimada *Barra;
};

} // namespace rma
