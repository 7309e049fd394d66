#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace rma {

// "Modo Experto" of the filter dialog: the condition lines as text. "&Aceptar" reads the text
// first; a text that cannot be a condition keeps the window open with the reason under it and
// the cursor where the fault is, so nothing typed is lost.
class TFormModoExperto : public QDialog
{
    Q_OBJECT

public:
    // comprobar throws ErrorFiltro for a text that cannot be a condition.
    TFormModoExperto(const QString &texto, std::function<void(const QString &)> comprobar,
                     QWidget *parent = nullptr);

    QString texto() const;
    // Reads the text: true when it is a condition; otherwise the reason is shown.
    bool comprobar();

    QPlainTextEdit *MemoCondicion;
    QLabel *EtiquetaError;
    QPushButton *BotonAceptar, *BotonCancelar;

private:
    std::function<void(const QString &)> m_comprobar;
};

} // namespace rma
