#pragma once

#include "data/Campo.h"
#include "data/TbvCampo.h"

#include <QHash>
#include <QObject>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

namespace rma {

enum class EstadoConjunto { Inactivo, Navegacion, Edicion, Insercion };

// A dataset: named fields, rows, a current row and the browse/insert/edit state machine,
// with the events data modules hang their rules on. Database datasets and the in-memory table
// derive from it and only say where rows come from and where posted rows go.
class ConjuntoDatos : public QObject
{
    Q_OBJECT

public:
    using Evento = std::function<void(ConjuntoDatos &)>;
    using EventoCampo = std::function<void(Campo &)>;

    // The dataset's own events, in the order the state machine raises them. An event may throw
    // OperacionAbortada to abandon the operation silently, or any error to report it.
    struct Eventos
    {
        Evento antesDeAbrir, despuesDeAbrir, antesDeCerrar, despuesDeCerrar;
        Evento antesDeInsertar, alNuevoRegistro, despuesDeInsertar;
        Evento antesDeEditar, despuesDeEditar;
        Evento antesDeGrabar, despuesDeGrabar;
        Evento antesDeCancelar, despuesDeCancelar;
        Evento antesDeBorrar, despuesDeBorrar;
        Evento antesDeDesplazar, despuesDeDesplazar;
        Evento alCalcularCampos; // fills calculated fields of the current row
    };
    Eventos eventos;

    explicit ConjuntoDatos(QObject *parent = nullptr);
    ~ConjuntoDatos() override;

    // --- opening and closing
    void abrir();
    void cerrar();
    bool activo() const { return m_estado != EstadoConjunto::Inactivo; }
    EstadoConjunto estado() const { return m_estado; }
    bool enEdicion() const
    {
        return m_estado == EstadoConjunto::Edicion || m_estado == EstadoConjunto::Insercion;
    }

    // --- fields
    int numeroCampos() const { return static_cast<int>(m_campos.size()); }
    Campo &campo(int i) const { return *m_campos[static_cast<size_t>(i)]; }
    Campo &campo(const QString &nombre) const; // throws ErrorDataSet when absent
    Campo &campo(const char *nombre) const { return campo(QString::fromLatin1(nombre)); }
    Campo *buscarCampo(const QString &nombre) const;
    bool tieneCampo(const QString &nombre) const { return buscarCampo(nombre) != nullptr; }
    // A calculated field, added before the first open; its value comes from alCalcularCampos.
    void anadirCampoCalculado(const QString &nombre, TipoDato tipo, int tamano = 0);
    // Display labels by field name, kept across every (re)open of the dataset.
    void fijarEtiquetas(const QHash<QString, QString> &etiquetas);
    // Runs the handler after every change of that field's value in insert or edit mode.
    void alCambiarCampo(const QString &nombre, EventoCampo manejador);

    // --- navigation. Rows are fetched on demand; recuento() counts those fetched so far.
    int recuento() const { return static_cast<int>(m_filas.size()); }
    int filaActual() const { return m_actual; }
    bool vacio() const { return m_filas.empty(); }
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    void primero();
    void anterior();
    void siguiente();
    void ultimo();
    void moverA(int fila); // to a fetched row (fetches up to it when needed)
    void moverPor(int desplazamiento);
    // Finds the first row whose fields equal the values (case-insensitive and prefix match on
    // request) and makes it current; false leaves the position unchanged.
    bool localizar(const QStringList &campos, const QVariantList &valores,
                   bool sinMayusculas = false, bool parcial = false);
    bool localizar(const QString &campo, const QVariant &valor)
    {
        return localizar(QStringList{campo}, QVariantList{valor});
    }
    // Reads every remaining row.
    void leerTodo();
    // Reads up to n more rows; returns how many arrived.
    int leerMas(int n);
    virtual bool hayMasFilas() const { return false; }
    // Value and display text of a field in any fetched row, for grids.
    QVariant valorEnFila(int fila, int campo) const;
    QString textoEnFila(int fila, int campo) const;

    // --- editing
    void insertar(); // a new row before the current one
    void anadir();   // a new row at the end
    void editar();
    void grabar();
    void cancelar();
    void borrar();
    // Posts a pending insert or edit (cancels it when nothing was written).
    void comprobarModoNavegacion();
    bool filaModificada() const { return m_filaModificada; }

    // --- display rules
    TbvCampo *GetbvCampo(const Campo *campo) const;
    TbvCampo *GetbvCampo(const QString &nombre) const;
    const TbvListaCampos &listaCampos() const { return m_descriptores; }
    bool PrimeraVez() const { return m_primeraVez; }
    int EstadoAnterior() const { return m_estadoAnterior; }

    // Values of the current row as read (or last posted), for OLD_ parameters.
    QVariant valorAnterior(int campo) const;

Q_SIGNALS:
    void abierto();
    void cerrado();
    void filasAnadidas(int primera, int ultima);
    void filaEliminada(int fila);
    void filaCambiada(int fila);
    void posicionCambiada(int fila);
    void estadoCambiado(rma::EstadoConjunto estado);
    void reiniciado(); // every row may be different (refresh, rollback)

protected:
    // Where rows come from and go to.
    virtual void abrirDatos() = 0; // defines the fields (definirCampos) and reads the first rows
    virtual void cerrarDatos() {}
    virtual int leerFilas(int n)
    {
        (void)n;
        return 0;
    } // appends up to n rows with agregarFila
    virtual void grabarInsercion(QVector<QVariant> &fila) { (void)fila; }
    virtual void grabarModificacion(QVector<QVariant> &fila, const QVector<QVariant> &anterior)
    {
        (void)fila;
        (void)anterior;
    }
    virtual void grabarBorrado(const QVector<QVariant> &fila) { (void)fila; }

    // The steps of the state machine; derived datasets add their own rules around the
    // dataset's events by overriding these and calling the base.
    virtual void hacerAntesDeAbrir();
    virtual void hacerDespuesDeAbrir();
    virtual void hacerAntesDeCerrar();
    virtual void hacerDespuesDeCerrar();
    virtual void hacerAntesDeInsertar();
    virtual void hacerNuevoRegistro();
    virtual void hacerDespuesDeInsertar();
    virtual void hacerAntesDeEditar();
    virtual void hacerDespuesDeEditar();
    virtual void hacerAntesDeGrabar();
    virtual void hacerDespuesDeGrabar();
    virtual void hacerAntesDeCancelar();
    virtual void hacerDespuesDeCancelar();
    virtual void hacerAntesDeBorrar();
    virtual void hacerDespuesDeBorrar();
    virtual void hacerAntesDeDesplazar();
    virtual void hacerDespuesDeDesplazar();

    // Runs a post or a delete with all its events; a database dataset makes it one unit of work.
    virtual void enOperacion(const std::function<void()> &operacion) { operacion(); }

    // Builds the field list from column descriptions; the descriptors are made on the first open.
    void definirCampos(const QVector<InfoColumna> &columnas);
    void agregarFila(QVector<QVariant> fila);
    // A row kept in the derived dataset's own compact form, decoded field by field on demand.
    void agregarFilaCruda(QByteArray crudo);
    virtual QVariant decodificar(const QByteArray &crudo, int campo) const
    {
        (void)crudo;
        (void)campo;
        return {};
    }
    void vaciarFilas();
    void reservarFilas(int n) { m_filas.reserve(static_cast<size_t>(n)); }
    void reemplazarFilaActual(const QVector<QVariant> &fila); // after a refresh of one row
    void quitarFilaActual(); // drops the row from the rows held, not from the database
    // Ends the edit in progress without writing: the row shows the values given (what the
    // database holds now), or leaves the rows held when there is none.
    void terminarEdicionCon(const QVector<QVariant> *fila);
    void calcularCampos(int fila);
    // The row's values for writing (a compact row is decoded whole first).
    QVector<QVariant> &filaBuffer(int fila);
    // Rows and position go back to the database's state (used after a rollback).
    void restaurarNavegacion();
    void setEstado(EstadoConjunto e);
    bool m_primeraVez = true;
    int m_estadoAnterior = 0;

private:
    friend class Campo;
    QVariant leerValor(int campo) const;
    void escribirValor(int campo, const QVariant &valor);
    void nuevaFila(int posicion);
    void irA(int fila); // with the scroll events
    void grabarConEventos();
    void borrarConEventos();
    void exigirActivo() const;
    void exigirFila() const;

    std::vector<std::unique_ptr<Campo>> m_campos;
    QHash<QString, int> m_indiceCampos;
    struct CampoCalculado
    {
        QString nombre;
        TipoDato tipo;
        int tamano;
    };
    std::vector<CampoCalculado> m_calculados;
    QHash<QString, EventoCampo> m_manejadoresCampo;
    QHash<QString, QString> m_etiquetas; // by upper-case field name
    TbvListaCampos m_descriptores;
    struct Fila
    {
        QVector<QVariant> valores; // decoded values, or empty while only the compact form exists
        QByteArray crudo;
    };
    std::vector<Fila> m_filas;
    QVector<QVariant> m_copiaEdicion; // the row before the edit began, for cancel
    int m_actual = -1;
    bool m_bof = true;
    bool m_eof = true;
    bool m_filaModificada = false;
    bool m_calculando = false;
    EstadoConjunto m_estado = EstadoConjunto::Inactivo;
};

} // namespace rma
