#pragma once

#include "data/Conexion.h"
#include "data/Transaccion.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <QVariantHash>

#include <functional>
#include <memory>

namespace rma {

// A statement of a step whose values the program supplies (a template's definition cannot be
// written into a script's text).
struct SentenciaConDatos
{
    QString sql;
    QVariantHash parametros;
};

// One numbered step of the module's database upgrade. Its statements are the script compiled
// into the program (data/upgrade/paso<numero>.sql) followed by the statement that registers
// the step's version in BDNV.
struct PasoActualizacion
{
    int numero = 0;
    int version = 0;
    QString nombre;

    // Run after the script's statements and before the registration: the rows the step writes
    // with values of the program (the standard report templates). Empty for most steps.
    std::function<QList<SentenciaConDatos>()> sentenciasConDatos;

    QString ficheroRegistro() const; // "Actualizacion_RMA_<numero>.log"
    QStringList sentencias() const;  // the script's, in the order they run, the registration last
    QString sentenciaRegistro() const;
    // Everything the step runs, in order: the script's statements, those with values, the
    // registration.
    QList<SentenciaConDatos> todasLasSentencias() const;
};

// The steps, in the order they run.
const QList<PasoActualizacion> &pasosActualizacion();

// What one run did, step by step (for start-up's trace and for the tests).
struct ResultadoPasoActualizacion
{
    int numero = 0;
    int version = 0;
    bool ejecutado = false;    // false: the version was already registered
    QStringList fallos;        // "engine text CR LF statement", one per failed statement
    QString rutaRegistro;      // the log written for this step, empty when none
    QString errorRegistro;     // why the log could not be written, empty when it was
};

struct ResultadoActualizacion
{
    QList<ResultadoPasoActualizacion> pasos;
    int pasosEjecutados() const;
};

// Brings a suite database to the module's schema. It works on an attachment of its own, logged
// in as the database administrator, and never on the main connection: the statements alter
// tables the main connection has open.
//
// Each statement runs in a transaction of its own and is committed at once; a failing one is
// rolled back and the next one runs. A step is skipped when its version is registered. The
// failures of a step that ran are written to the step's log file in the given folder (the
// executable's folder in production), replacing an older file of that name; a step without
// failures writes nothing.
class ActualizacionBD
{
public:
    // `conexion` may come unconnected: it is connected with `parametros` when needed.
    ActualizacionBD(Conexion &conexion, const ParametrosConexion &parametros,
                    const QString &carpetaRegistros);
    // For an attachment already made; reconnects with the parameters it was made with.
    ActualizacionBD(Conexion &conexion, const QString &carpetaRegistros);
    ~ActualizacionBD();
    ActualizacionBD(const ActualizacionBD &) = delete;
    ActualizacionBD &operator=(const ActualizacionBD &) = delete;

    // Runs the steps whose version is missing. A failure to connect or to read the versions
    // is thrown (ErrorBaseDatos); failing statements are only logged.
    ResultadoActualizacion ActualizarBD();

    // Runs one statement: empty on success, otherwise the engine's text, CR LF, the statement.
    QString Actualizacion_BD(const QString &codigoSql, const QVariantHash &parametros = {});

    // The versions BDNV holds.
    QList<int> versionesRegistradas();

private:
    void conectarSiHaceFalta();
    bool cambioDeDominioYaHecho(const QString &codigoSql);
    // Gives the column of a refused catalogue write its domain with ALTER TABLE; true when
    // the column has it (or one at least as wide) afterwards.
    bool ampliarColumna(const QString &codigoSql);
    QString escribirRegistro(const PasoActualizacion &paso, const QStringList &fallos,
                             QString *error) const;

    Conexion &m_conexion;
    ParametrosConexion m_parametros;
    QString m_carpetaRegistros;
    std::unique_ptr<Transaccion> m_transaccion;
};

} // namespace rma
