#pragma once

#include <QDate>
#include <QList>
#include <QWidget>

class QDateEdit;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace rma {

// One collapsible group of the side bar: a header and its entries. A group without entries
// acts through its header.
class GrupoLateral : public QWidget
{
    Q_OBJECT

public:
    GrupoLateral(const QString &nombreObjeto, const QString &titulo, const QString &pista,
                 QWidget *parent = nullptr);

    QPushButton *cabecera() const { return m_cabecera; }
    QPushButton *anadirEntrada(const QString &nombreObjeto, const QString &texto);
    QList<QPushButton *> entradas() const { return m_entradas; }

    bool plegado() const { return m_plegado; }
    void setPlegado(bool plegado);

Q_SIGNALS:
    // The header of a group without entries was clicked.
    void cabeceraActivada();

private:
    void actualizarCabecera();

    QString m_titulo;
    QPushButton *m_cabecera = nullptr;
    QWidget *m_cuerpo = nullptr;
    QVBoxLayout *m_capaCuerpo = nullptr;
    QList<QPushButton *> m_entradas;
    bool m_plegado = false;
};

// The side bar of the main window (PanelMenuBotones): the groups at the top, the working date
// with its weekday, the bottom entries and the company logo.
class BarraLateral : public QWidget
{
    Q_OBJECT

public:
    explicit BarraLateral(QWidget *parent = nullptr);

    GrupoLateral *anadirGrupo(const QString &nombreObjeto, const QString &titulo,
                              const QString &pista);
    QPushButton *anadirEntradaInferior(const QString &nombreObjeto, const QString &texto,
                                       const QString &pista);

    QDateEdit *selectorFecha() const { return m_fecha; }
    QLabel *diaSemana() const { return m_diaSemana; }
    void setFecha(const QDate &fecha);
    // The logo when the company has one; otherwise its name.
    void setLogotipo(const QByteArray &imagen, const QString &nombreEmpresa);
    bool tieneLogotipo() const;
    QList<GrupoLateral *> grupos() const { return m_grupos; }

    // Monday first; "Sabado" without accent, as the suite shows it.
    static QString nombreDiaSemana(const QDate &fecha);

Q_SIGNALS:
    void fechaCambiada(const QDate &fecha);

private:
    QVBoxLayout *m_capaGrupos = nullptr;
    QVBoxLayout *m_capaInferior = nullptr;
    QList<GrupoLateral *> m_grupos;
    QLabel *m_diaSemana = nullptr;
    QDateEdit *m_fecha = nullptr;
    QLabel *m_logo = nullptr;
};

} // namespace rma
