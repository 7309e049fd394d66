#pragma once

#include "data/Conexion.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <exception>
#include <functional>
#include <string>

namespace rma {

class Transaccion;

// A demo database that cannot be built as asked (bad scale, existing file, folder that cannot
// be written, cancelled run). The text is meant for the user as it is.
class ErrorDemo : public std::exception
{
public:
    explicit ErrorDemo(const QString &texto) : m_texto(texto), m_what(texto.toStdString()) {}
    const QString &texto() const { return m_texto; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    QString m_texto;
    std::string m_what;
};

struct OpcionesDemo
{
    // 1 = the demo itself (hundreds of customers, a couple of thousand sold units); N multiplies
    // customers, suppliers, articles, documents and serial numbers by N.
    int escala = 1;
    // The same seed, scale and reference date always give the same rows.
    quint64 semilla = 2024;
    // The "today" of the data: purchases and sales lie in the three years before it, so some
    // units are still under warranty and some are not. Null = the day of the build.
    QDate fechaReferencia;
};

struct ResultadoDemo
{
    qint64 filas = 0;    // rows written by the fill (the schema's own rows not counted)
    double segundos = 0; // whole build, schema included
    double segundosRelleno = 0;
    QVector<QPair<QString, qint64>> filasPorTabla; // in the order they were written
    double filasPorSegundo() const { return segundosRelleno > 0 ? filas / segundosRelleno : 0; }
    qint64 filasDe(const QString &tabla) const;
};

// What the command-line program was asked for.
struct ArgumentosDemo
{
    OpcionesDemo opciones;
    ParametrosConexion conexion; // user SYSDBA / masterkey unless --usuario / --clave
    QString rutaLocal;           // the file on this machine; empty for a remote server
    bool ayuda = false;
    // The module's own tables and the sample customer RMAs; --sin-rma leaves the suite's data
    // alone (the module creates its tables when it first starts).
    bool rmaClientes = true;
};

// Reads "[--escala N] [--semilla S] [--fecha AAAA-MM-DD] [--usuario U] [--clave C] [--sin-rma]
// RUTA"
// (arguments without the program name). Throws ErrorDemo with the reason in Spanish.
ArgumentosDemo analizarArgumentosDemo(const QStringList &argumentos);
QString textoUsoDemo();

// Builds the demonstration database of the module: the suite's schema filled with a company
// group of two companies, users (DEMO among them), warehouses (central, SAT, damaged goods,
// a branch), series with their RMA counters, currencies, carriers, subjects, technicians,
// faults and locations, articles with and without serial numbers, customers with contacts and
// shipping addresses, suppliers, and the purchase and sales documents that brought every
// serialised unit in and took the sold ones out to customers, with the stock movements and
// the stock per warehouse that follow from them. Rows go in with reused prepared statements
// inside units of work of some thousands of rows each.
class ConstructorDemo
{
public:
    // Ids the data always has, whatever the scale and seed.
    static constexpr int kIdGrupo = 1;
    static constexpr int kIdEmpresaDemo = 1; // its NOMBRE is the one of the window caption
    static constexpr int kIdEmpresaDelegacion = 2;
    static constexpr int kIdUsuarioSysdba = 1;
    static constexpr int kIdUsuarioDemo = 2;
    static constexpr int kIdMonedaEuro = 1;
    static constexpr int kIdAlmacenCentral = 1;
    static constexpr int kIdAlmacenSat = 2;
    static constexpr int kIdAlmacenAveriados = 3;
    static constexpr int kIdAlmacenDelegacion = 4;
    // Series of the demo company (those of the branch company follow from id 6).
    static constexpr int kIdSerieGeneral = 1;
    static constexpr int kIdSerieRmaClientes = 2;
    static constexpr int kIdSerieRmaProveedores = 3;
    static constexpr int kIdSerieAbonos = 4;
    static constexpr int kIdSerieRmaWeb = 5;
    // The customer that stands for each company itself (preference EmpresaCliente).
    static constexpr int kIdClienteEmpresaDemo = 1;
    static constexpr int kIdClienteEmpresaDelegacion = 2;
    static constexpr int kEscalaMaxima = 1000;

    static QString usuarioDemo() { return QStringLiteral("DEMO"); }
    static QString claveDemo() { return QStringLiteral("demo"); }
    static QString nombreEmpresaDemo();

    explicit ConstructorDemo(const OpcionesDemo &opciones = {});
    ~ConstructorDemo();
    ConstructorDemo(const ConstructorDemo &) = delete;
    ConstructorDemo &operator=(const ConstructorDemo &) = delete;

    // Throws ErrorDemo when the options cannot be built (scale out of range).
    static void validar(const OpcionesDemo &opciones);

    // Lines such as "Clientes: 5000/50000" while the build runs.
    void alProgreso(std::function<void(const QString &)> funcion);
    // The build stops (and leaves nothing behind) soon after the flag turns true.
    void cancelarCon(const std::atomic<bool> *bandera);
    // Work of the build beyond the suite's data (the module's tables, sample RMAs): crear()
    // runs it on the filled database, attached with the given parameters, before forced
    // writes go back on; whatever it throws fails the build and removes the database.
    void alCompletar(std::function<void(const ParametrosConexion &)> funcion);

    // Creates a new database (refusing an existing file), builds the suite's schema in it and
    // fills it. `rutaLocal` is the database file on this machine when there is one: it is
    // checked beforehand and removed if the build fails. On any failure nothing is left.
    ResultadoDemo crear(const ParametrosConexion &parametros, const QString &rutaLocal);

    // Fills an empty suite schema through the transaction and commits.
    ResultadoDemo rellenar(Transaccion &transaccion);

private:
    void informar(const QString &texto);
    void comprobarCancelacion();

    OpcionesDemo m_opciones;
    std::function<void(const QString &)> m_progreso;
    const std::atomic<bool> *m_cancelar = nullptr;
    std::function<void(const ParametrosConexion &)> m_completar;
};

} // namespace rma
