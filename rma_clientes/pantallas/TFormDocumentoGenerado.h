#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QTimer;

namespace rma {

struct ContextoTrabajo;
struct DocumentoGenerado;
class TDatosRMAClientes;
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

// While a window that makes documents is open, the documents the customer RMA data module
// announces (once their unit commits) are shown in TFormDocumentoGenerado over that window;
// the previous link comes back when it closes.
class EnlaceDocumentoGenerado
{
public:
    EnlaceDocumentoGenerado(TDatosRMAClientes &datos, ContextoTrabajo &contexto, QWidget *ventana);
    ~EnlaceDocumentoGenerado();
    EnlaceDocumentoGenerado(const EnlaceDocumentoGenerado &) = delete;
    EnlaceDocumentoGenerado &operator=(const EnlaceDocumentoGenerado &) = delete;

    static void mostrar(TDatosRMAClientes &datos, ContextoTrabajo &contexto,
                        const DocumentoGenerado &documento, QWidget *ventana);

private:
    TDatosRMAClientes &m_datos;
    std::function<void(const DocumentoGenerado &)> m_anterior;
};

} // namespace rma
