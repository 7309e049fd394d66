#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QTimer;

namespace rma {

class TbvBoton;

// "¡¡¡Documento Generado!!!": announces the series and number of a document an automatic
// operation has just created. Enter closes it; "Imprimir Etiqueta" prints the generated RMA's
// label when one is given.
class TFormDocumentoGenerado : public QDialog
{
    Q_OBJECT

public:
    TFormDocumentoGenerado(const QString &textoSerie, const QString &textoNumero,
                           std::function<void()> imprimirEtiqueta, QWidget *parent = nullptr);

    QLabel *etiquetaAviso = nullptr;
    QLabel *etiquetaSerie = nullptr;
    QLabel *etiquetaNumero = nullptr;
    TbvBoton *botonImprimir = nullptr;
    TbvBoton *botonCerrar = nullptr;

protected:
    void keyPressEvent(QKeyEvent *evento) override;

private:
    QTimer *m_parpadeo = nullptr;
    std::function<void()> m_imprimir;
};

} // namespace rma
