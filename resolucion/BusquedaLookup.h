#pragma once

#include "data/TbvRxMemoryData.h"
#include "resolucion/BusquedaSql.h"
#include "resolucion/TDatosAuxiliares.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace rma {

class Transaccion;
class TbvIBQuery;
class ConjuntoDatos;

// The in-memory copy of the row a lookup chose: its fields are those of the query the row came
// from, so they change with every adoption.
class ResultadoBusqueda : public TbvRxMemoryData
{
    Q_OBJECT

public:
    explicit ResultadoBusqueda(QObject *parent = nullptr) : TbvRxMemoryData(parent) {}
    // Closes the table and gives it the columns of `origen` (texts cut to 8190 characters).
    void estructuraDe(const ConjuntoDatos &origen);

protected:
    void abrirDatos() override;

private:
    QVector<InfoColumna> m_columnas;
};

// What a lookup edit does without a window: turns a typed or scanned text into one row of its
// configured query, keeps that row in DataSetResultado and raises the confirmation. The edit
// widget and the tests both drive it; it knows nothing of widgets.
class BusquedaLookup : public QObject
{
    Q_OBJECT

public:
    static constexpr int kLongitudMaximaTexto = 8190;

    explicit BusquedaLookup(QObject *parent = nullptr);
    ~BusquedaLookup() override;

    // --- configuration
    Transaccion *DataBase = nullptr;
    QStringList SQL;
    // The query the search without a window runs instead of SQL, when given: the same rows and
    // columns written so the engine reads them in another order (a scanned serial number among
    // a million units is read by its own index first). Empty = SQL.
    QStringList SQLSinVentana;
    QVariantMap ParametrosSQL;
    ConjuntoTOpciones OpcionesBusqueda;
    int ValorGrupoEmpresas = 0;
    int Caracteres_Ignorar_Busqueda_F2 = 0;
    TDatosAuxiliares Datos_Auxiliares;
    // Exact-match conditions tried, in order, when the code column finds nothing: a bar-code
    // reader types an EAN or a serial number into an article field. Each is a configured
    // condition on the query's own aliases with the one parameter :ParCodigoLeido.
    QStringList CondicionesLectorCodigos;

    // The component's name (the list query is "Q_" + it); used in error texts.
    void setNombre(const QString &nombre);
    QString nombre() const { return objectName(); }

    QVariant &ParamByName(const QString &Valor) { return ParametrosSQL[Valor]; }
    bool configurada() const { return DataBase != nullptr && !SQL.isEmpty(); }

    // --- state
    ResultadoBusqueda *DataSetResultado() const { return m_resultado; }
    TbvIBQuery *consulta() const { return m_consulta; }
    bool cargado() const { return m_cargado; }
    // The first field of the loaded row (what the edit shows), empty without a row.
    QString textoCargado() const;

    // Raised when a row was chosen and adopted; DataSetResultado holds it during the call.
    std::function<void()> OnConfirmarCambios;

    // Search without a window (see the class comment). With `ejecutarConfirmarCambios` the
    // confirmation is raised when a row is found, and the row is released afterwards.
    // `Primero` / `Ultimo` take the first / last matching row. Returns whether a row was found.
    // Errors are shown and answer false.
    bool CargarDataSetResultadoSinVentana(const QString &TextoBusqueda,
                                          bool Ejecutar_ConfirmarCambios = false,
                                          bool Ultimo = false, bool Primero = false);
    // Autocompletion: the first column of the first row that begins with `parcial` (ignoring
    // case), which stays loaded; nothing when none does.
    std::optional<QString> autocompletar(const QString &parcial);

    // Copies the current row of `origen` into DataSetResultado and marks it loaded.
    void adoptarFila(const ConjuntoDatos &origen);
    // Raises OnConfirmarCambios when a row is loaded, then releases the row and the query.
    void confirmarCargado();
    void liberar();

private:
    bool abrirConsulta(const SentenciaBusqueda &s);
    bool buscarLeido(const QString &texto);
    bool buscar(const QString &texto, bool parcial, bool ultimo, bool primero,
                bool ejecutarConfirmar, QString *encontrado);

    ResultadoBusqueda *m_resultado;
    TbvIBQuery *m_consulta;
    bool m_cargado = false;
};

} // namespace rma
