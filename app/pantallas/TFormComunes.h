#pragma once

#include <QHash>
#include <QWidget>

#include <functional>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QTabWidget;

namespace rma {

class ModulosDatos;
struct Preferencias;
enum class TipoTextoAviso;

// "Características Comunes" (Preferencias R.M.A.): the installation's preferences. Every change
// of a control goes at once into the working preferences, so the rest of the module uses it
// straight away; "&Aceptar" writes the file "PreferenciasRMA" and the notification texts,
// "&Cancelar" writes nothing (what was changed stays in use until the preferences are read
// again: the next opening of this screen, or the next start).
class TFormComunes : public QWidget
{
    Q_OBJECT

public:
    static QString titulo() { return QStringLiteral("Características Comunes"); }
    static QString cabecera() { return QStringLiteral("Preferencias R.M.A."); }
    static QString direccionEsendex() { return QStringLiteral("https://www.esendex.es"); }

    TFormComunes(ModulosDatos &modulos, Preferencias &preferencias, QWidget *parent = nullptr);
    ~TFormComunes() override;

    // Reads the preferences and the look-ups again and shows them (done when first shown).
    void cargar();
    // "&Aceptar": false when something refused it (nothing written then, the screen stays).
    bool aceptar();
    // "&Cancelar".
    void cancelar();

    QSize sizeHint() const override;

    QTabWidget *pestanas() const { return m_pestanas; }
    QTabWidget *pestanasClientes() const { return m_pestanasClientes; }
    QTabWidget *pestanasCorreo() const { return m_pestanasCorreo; }
    QTabWidget *pestanasSMS() const { return m_pestanasSMS; }

Q_SIGNALS:
    // The screen is done (after "&Aceptar" wrote, or after "&Cancelar").
    void cerrada(bool aceptada);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Builders of the tabs.
    QWidget *paginaGenerales();
    QWidget *paginaAcciones();
    QWidget *paginaTransporte();
    QWidget *paginaSeries();
    QWidget *paginaProveedores();
    QWidget *paginaCorreo(TipoTextoAviso tipo, const QString &mostrarTexto,
                          int Preferencias::*envio, int Preferencias::*mostrar,
                          const QString &tituloTexto);
    QWidget *paginaSMS(TipoTextoAviso tipo, const QString &mostrarTexto, int Preferencias::*envio,
                       int Preferencias::*mostrar);
    QWidget *paginaComunes();
    QWidget *paginaSMSCuenta();
    QWidget *panelFormularioDefecto(int numero);

    // Controls bound to a member of the preferences: shown from it, written into it at once.
    QCheckBox *casilla(QWidget *padre, const QString &texto, int Preferencias::*miembro,
                       const QString &nombre);
    QButtonGroup *opciones(QWidget *caja, const QStringList &textos, int Preferencias::*miembro,
                           const QString &nombre);
    QLineEdit *campoDias(QWidget *padre, int Preferencias::*miembro, const QString &etiqueta,
                         const QString &nombre);
    QSpinBox *campoNumero(QWidget *padre, int Preferencias::*miembro, int minimo,
                          const QString &nombre);
    QLineEdit *campoTexto(QWidget *padre, QString Preferencias::*miembro, const QString &nombre);
    enum class Consulta { Almacenes, Series, Agencias, Formularios };
    QComboBox *lookup(QWidget *padre, Consulta consulta, int Preferencias::*miembro,
                      const QString &nombre, QString Preferencias::*nombreElegido = nullptr,
                      QString Preferencias::*codigoElegido = nullptr);
    QPlainTextEdit *memo(QWidget *padre, TipoTextoAviso tipo, const QString &nombre);

    void rellenarLookups();
    void mostrarValores();
    void escrito();
    void mostrarCliente();
    void cambiarCliente();
    // The generic search over the group's customers in a mode (F2 2, F4 1, F5 0).
    void buscarCliente(int modo);
    void cerrar(bool aceptada);

    ModulosDatos &m_modulos;
    Preferencias &m_pref;
    QTabWidget *m_pestanas = nullptr;
    QTabWidget *m_pestanasClientes = nullptr;
    QTabWidget *m_pestanasCorreo = nullptr;
    QTabWidget *m_pestanasSMS = nullptr;
    QCheckBox *m_averiado = nullptr;
    QComboBox *m_almacenAveriado = nullptr;
    QLineEdit *m_cliente = nullptr;
    QLabel *m_nombreCliente = nullptr;
    QLineEdit *m_clave = nullptr;
    struct CampoDias
    {
        QLineEdit *edit;
        QString etiqueta;
    };
    std::vector<CampoDias> m_dias;
    struct Lookup
    {
        QComboBox *combo;
        Consulta consulta;
    };
    std::vector<Lookup> m_lookups;
    QHash<int, QPlainTextEdit *> m_memos;
    std::vector<std::function<void()>> m_mostrar;
    bool m_mostrando = false;
    bool m_cargado = false;
    bool m_buscandoCliente = false;
};

} // namespace rma
