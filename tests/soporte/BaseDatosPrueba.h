#pragma once

#include "data/Conexion.h"
#include "data/Transaccion.h"

#include <QString>

#include <functional>
#include <memory>

namespace rma::pruebas {

// Where the tests of this process open their databases: the embedded engine (a plain path) or
// the server the test script started (RMA_PRUEBAS_SERVIDOR=host/port, RMA_PRUEBAS_CLAVE).
bool modoServidor();
// In server mode without a server configured the test reports itself skipped; call through
// the RMA_EXIGIR_BASE_DATOS() macro at the start of a database test.
bool servidorDisponible();
QString carpetaPruebas(); // a private folder of this process, removed at exit
ParametrosConexion parametrosPara(const QString &ruta);

// A throw-away database for one test: a new file (empty, or a copy of a template built once per
// process), attached, with the shared transaction ready. The file goes when the object goes.
class BaseDatosPrueba
{
public:
    explicit BaseDatosPrueba(const QString &plantilla = {});
    ~BaseDatosPrueba();

    Conexion &conexion() { return *m_conexion; }
    Transaccion &transaccion() { return *m_transaccion; }
    const QString &ruta() const { return m_ruta; }
    ParametrosConexion parametros() const { return parametrosPara(m_ruta); }

    // Runs statements one by one and commits (DDL of the fixtures).
    void ejecutar(const QStringList &sentencias);

private:
    QString m_ruta;
    std::unique_ptr<Conexion> m_conexion;
    std::unique_ptr<Transaccion> m_transaccion;
};

// Builds a template file once per process with the given preparation and returns its path.
QString plantilla(const QString &nombre,
                  const std::function<void(Conexion &, Transaccion &)> &preparar);
// The suite's empty schema (tables, fixed rows, procedures), built once per process.
QString plantillaSuite();

} // namespace rma::pruebas

#define RMA_EXIGIR_BASE_DATOS()                                                                    \
    do {                                                                                           \
        if (!::rma::pruebas::servidorDisponible())                                                 \
            GTEST_SKIP() << "Sin servidor Firebird de pruebas (RMA_PRUEBAS_SERVIDOR)";             \
    } while (0)
