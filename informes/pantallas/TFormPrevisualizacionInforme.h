#pragma once

#include "informes/DocumentoInforme.h"

#include <QDialog>

#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QScrollArea;
class QSpinBox;
class QToolBar;

namespace rma {

// The preview of a laid-out report: its pages at a zoom, page by page, with printing, export
// to the engine's formats (and to the program's own prepared-report file) and a text search.
// Keyboard: PgUp/PgDn and Home/End change page, Ctrl+plus/minus zoom, Ctrl+P prints, Ctrl+S
// exports, Ctrl+F goes to the search box and F3 finds the next match, Esc closes.
class TFormPrevisualizacionInforme : public QDialog
{
    Q_OBJECT

public:
    // The printer (index among the system's printers, -1: the default) and copies the print
    // dialog starts with.
    explicit TFormPrevisualizacionInforme(DocumentoInforme documento, int impresora = -1,
                                          int copias = 1, QWidget *parent = nullptr);

    // The export file: given the dialog's filters and a proposed name, the chosen path (empty:
    // cancelled). The program shows a save dialog; tests install their own answer.
    using ElegirFichero = std::function<QString(const QString &filtros, const QString &propuesto)>;
    static ElegirFichero elegirFicheroExportacion;

    enum class Ajuste { Ninguno, Ancho, Pagina };

    const DocumentoInforme &documento() const { return m_documento; }
    int paginaActual() const { return m_pagina; } // from 0
    double zoom() const { return m_zoom; }        // 1.0: the paper's real size on screen
    Ajuste ajuste() const { return m_ajuste; }

    void irAPagina(int indice);
    void fijarZoom(double zoom);
    void ajustar(Ajuste ajuste);
    // Exports to the file the export dialog gives; true when written. Failures are shown.
    bool exportar();
    void imprimir();
    // The next page holding the search box's text (wrapping round); false when none does.
    bool buscarSiguiente();

    QToolBar *barra = nullptr;
    QAction *accionPrimera = nullptr;
    QAction *accionAnterior = nullptr;
    QAction *accionSiguiente = nullptr;
    QAction *accionUltima = nullptr;
    QAction *accionAlejar = nullptr;
    QAction *accionAcercar = nullptr;
    QAction *accionAjustarAncho = nullptr;
    QAction *accionAjustarPagina = nullptr;
    QAction *accionImprimir = nullptr;
    QAction *accionExportar = nullptr;
    QAction *accionBuscar = nullptr;
    QAction *accionCerrar = nullptr;
    QSpinBox *editPagina = nullptr;
    QLabel *etiquetaTotal = nullptr;
    QLineEdit *editBuscar = nullptr;
    QScrollArea *area = nullptr;
    QLabel *lienzo = nullptr;
    QLabel *estado = nullptr;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    QAction *accion(const QString &nombre, const QString &texto, const QIcon &icono,
                    const QList<QKeySequence> &teclas);
    void mostrar();
    double zoomAjustado(Ajuste ajuste) const;

    DocumentoInforme m_documento;
    int m_impresora;
    int m_copias;
    int m_pagina = 0;
    double m_zoom = 1.0;
    Ajuste m_ajuste = Ajuste::Ancho;
    // The last match shown (index into the search results), so F3 goes on from it.
    QString m_buscado;
    int m_coincidencia = -1;
};

} // namespace rma
