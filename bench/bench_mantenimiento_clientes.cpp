// The customer RMA maintenance screen on a company with 200,000 RMAs of 3 lines each (600,000
// lines), on the demo database at scale 10, the real screen shown offscreen:
//   (a) the list tab's first screen: the screen opened on its list and its first 40 rows read
//       (goal: under 1 s);
//   (b) opening the screen on its record: the browse list of the company's RMAs loaded and the
//       first RMA shown, header and lines (goal: under 0.5 s);
//   (c) moving to the next RMA with the navigator: the next RMA loaded with every step of the
//       screen, median of 200 moves (goal: under 50 ms).
// The data is written straight by the engine (EXECUTE BLOCK), not through the data module.
//
// RMA_BENCH_CABECERAS changes the number of RMAs; RMA_BENCH_CONSERVAR=RUTA.fdb keeps a copy of
// the database there (to look at plans with isql-fb); RMA_BENCH_ORDEN_LOCALIZACION=1 also
// times the list in the order of the lines' location (it sorts every line: minutes).
#include "ModulosDemo.h"
#include "app/ActualizacionBD.h"
#include "app/ModulosDatos.h"
#include "contexto/Preferencias.h"
#include "data/Proceso.h"
#include "data/Sentencia.h"
#include "data/TbvIBQuery.h"
#include "data/TbvRxMemoryData.h"
#include "herramientas/demo/ConstructorDemo.h"
#include "rma_clientes/SentenciasRMAClientes.h"
#include "rma_clientes/TDatosRMAClientes.h"
#include "rma_clientes/pantallas/TFormMantenimientoRMAClientes.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <vector>

using namespace rma;

namespace {

constexpr int kLineasPorRMA = 3;
constexpr int kFilasPrimeraPantalla = 40;

struct Resultado
{
    bool cumple = true;
    void anotar(bool ok) { cumple = cumple && ok; }
};

const char *veredicto(bool ok)
{
    return ok ? "OK" : "POR ENCIMA DEL OBJETIVO";
}

int entero(Transaccion &t, const QString &sql)
{
    return Sentencia::ejecutarUna(t, sql).value(0).toInt();
}

void ejecutar(Transaccion &t, const QString &sql)
{
    Sentencia s(t);
    s.preparar(sql);
    s.ejecutar();
}

// The demo database at scale 10, upgraded as the module leaves it, with `cabeceras` customer
// RMAs of the demo company and three lines each. Some headers are of occasional customers, the
// lines vary in article, serial, situation, fault, location, technician and dates. Returns the
// seconds the RMAs took to write.
double construirDatos(const ParametrosConexion &p, const QString &ruta, const QString &carpeta,
                      int cabeceras)
{
    OpcionesDemo opciones;
    opciones.escala = 10;
    QElapsedTimer reloj;
    reloj.start();
    ConstructorDemo(opciones).crear(p, ruta);
    {
        Conexion administrador;
        administrador.conectar(p);
        ActualizacionBD(administrador, carpeta).ActualizarBD();
    }
    std::printf("Base de datos de demostración (escala 10) creada y actualizada en %.1f s\n",
                static_cast<double>(reloj.elapsed()) / 1000.0);

    // Without forced writes: the RMAs are one transaction, the disk need not follow each page.
    ParametrosConexion rapida = p;
    rapida.escrituraForzada = false;
    Conexion conexion;
    conexion.conectar(rapida);
    Transaccion t(conexion);
    const auto rango = [&t](const QString &id, const QString &tabla, const QString &donde) {
        const QVector<QVariant> f = Sentencia::ejecutarUna(
            t, QStringLiteral("SELECT MIN(%1), MAX(%1) FROM %2 WHERE %3").arg(id, tabla, donde));
        return std::pair<int, int>(f.value(0).toInt(), f.value(1).toInt());
    };
    const auto articulos =
        rango(QStringLiteral("IDARTICULOS"), QStringLiteral("ARTICULOS"),
              QStringLiteral("GRUPOEMPRESAS = %1").arg(ConstructorDemo::kIdGrupo));
    const auto clientes =
        rango(QStringLiteral("IDCLIENTES"), QStringLiteral("CLIENTES"),
              QStringLiteral("GRUPOEMPRESAS = %1").arg(ConstructorDemo::kIdGrupo));
    const auto series = rango(QStringLiteral("IDNUMEROSSERIE"), QStringLiteral("NUMEROSSERIE"),
                              QStringLiteral("1 = 1"));
    const auto averias =
        rango(QStringLiteral("IDAVERIASLOCALIZACIONES"), QStringLiteral("AVERIASLOCALIZACIONES"),
              QStringLiteral("TIPO = 'A'"));
    const auto ubicaciones =
        rango(QStringLiteral("IDAVERIASLOCALIZACIONES"), QStringLiteral("AVERIASLOCALIZACIONES"),
              QStringLiteral("TIPO = 'L'"));
    const auto tecnicos =
        rango(QStringLiteral("IDAGENTESVENTA"), QStringLiteral("AGENTESVENTA"),
              QStringLiteral("EMPRESA = %1").arg(ConstructorDemo::kIdEmpresaDemo));

    reloj.restart();
    // A few hundred occasional customers; their ids also exist among the suite's customers.
    ejecutar(t,
             QStringLiteral(
                 "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 500) DO BEGIN "
                 "INSERT INTO AUXCLIENTES (IDAUXCLI, CODIGO, NOMBRE, TIPOCLIENTE) VALUES (:I, "
                 "'O' || LPAD(:I, 5, '0'), 'Cliente ocasional ' || :I, 'CF'); I = I + 1; END END"));
    // Situations cycle so the lists have some of each; a third of the lines still wait for
    // reception, the rest have a location, a technician and a fault.
    const QString bloque = QStringLiteral(
        "EXECUTE BLOCK AS\n"
        "DECLARE I INTEGER = 0; DECLARE J INTEGER; DECLARE ID INTEGER; DECLARE F TIMESTAMP;\n"
        "DECLARE OCASIONAL SMALLINT; DECLARE SIT CHAR(1); DECLARE K INTEGER;\n"
        "BEGIN\n"
        "  WHILE (I < %1) DO BEGIN\n"
        "    ID = GEN_ID(GENIDCABECERASRMACLIENTES, 1);\n"
        "    F = DATEADD(-MOD(:I, 1000) DAY TO CAST('2026-06-30 10:00:00' AS TIMESTAMP));\n"
        "    OCASIONAL = IIF(MOD(:I, 20) = 0, 1, 0);\n"
        "    INSERT INTO CABECERARMACLIENTES (IDCABRMA, EMPRESA, SERIE, NUMERO, RMAASIGNADO,\n"
        "      FECHAALTA, FECHALIMITE, CLIENTE, CLIENTEOCASIONALSN, NOMBRE, REFERENCIA, ESTADO,\n"
        "      SOLUCIONADO, ALMACEN, ASUNTO, AGENCIATRANSPORTE, USUALTA, NOMBRECONTACTO,\n"
        "      TELFCONTACTO, EMAILCONTACTO, FORMAENVIO, PORTES_FIJOS)\n"
        "    VALUES (:ID, %2, %3, 100000 + :I, 'RMA-' || (100000 + :I), :F, DATEADD(15 DAY TO "
        ":F),\n"
        "      IIF(:OCASIONAL = 1, 1 + MOD(:I, 500), %4 + MOD(:I, %5)), :OCASIONAL,\n"
        "      'Cliente ' || MOD(:I, 997), 'REF-' || :I, IIF(MOD(:I, 3) = 0, 'C', 'P'),\n"
        "      IIF(MOD(:I, 3) = 0, 1, 0), %6, 1 + MOD(:I, 5), 1 + MOD(:I, 3), 'DEMO 1/1/26',\n"
        "      'Contacto ' || MOD(:I, 101), '960000000', 'rma' || :I || '@cliente.example',\n"
        "      'Carretera', 0);\n"
        "    J = 1;\n"
        "    WHILE (J <= %7) DO BEGIN\n"
        "      K = :I * %7 + :J;\n"
        "      SIT = SUBSTRING('PEXSCRPDPG' FROM 1 + MOD(:K, 10) FOR 1);\n"
        "      INSERT INTO LINEASRMACLIENTES (IDLINRMA, CABRMA, LINEA, ARTICULOENTRADA,\n"
        "        NOMBREARTICULO, NUMSERIEENTRADA, CANTIDADSALIDA1, CANTIDADENTRADA1,\n"
        "        PENDIENTERECEPCION, FECHARECEPCION, FECHAASIGNACION, ALMACENENTRADA, AVERIA,\n"
        "        LOCALIZACION, TECNICO, ESTADOARTICULO, SOLUCIONADO, GARANTIA, DETALLEAVERIA,\n"
        "        CLIENTECOMPRA, GENERADOMOVALMACENENTRADA, ACTUALIZARWEBSN)\n"
        "      VALUES (GEN_ID(GENIDLINEASRMACLIENTES, 1), :ID, :J, %8 + MOD(:K, %9),\n"
        "        'Artículo devuelto ' || MOD(:K, 331), IIF(MOD(:K, 2) = 0, %10 + MOD(:K, %11), "
        "NULL),\n"
        "        1, IIF(MOD(:K, 3) = 0, 0, 1), IIF(MOD(:K, 3) = 0, 0, 1),\n"
        "        IIF(MOD(:K, 3) = 0, NULL, DATEADD(2 DAY TO :F)), :F, %6,\n"
        "        %12 + MOD(:K, %13), IIF(MOD(:K, 3) = 0, NULL, %14 + MOD(:K, %15)),\n"
        "        IIF(MOD(:K, 3) = 0, NULL, %16 + MOD(:K, %17)), :SIT,\n"
        "        IIF(:SIT IN ('X', 'S', 'C', 'R'), 1, 0), MOD(:K, 2), 'No enciende',\n"
        "        IIF(MOD(:K, 4) = 0, %4 + MOD(:K, %5), NULL), 0, 0);\n"
        "      J = J + 1;\n"
        "    END\n"
        "    I = I + 1;\n"
        "  END\n"
        "END");
    const auto n = [](const std::pair<int, int> &r) {
        return QString::number(r.second - r.first + 1);
    };
    const QString sql = bloque.arg(cabeceras)
                            .arg(ConstructorDemo::kIdEmpresaDemo)
                            .arg(ConstructorDemo::kIdSerieRmaClientes)
                            .arg(clientes.first)
                            .arg(n(clientes))
                            .arg(ConstructorDemo::kIdAlmacenSat)
                            .arg(kLineasPorRMA)
                            .arg(articulos.first)
                            .arg(n(articulos))
                            .arg(series.first)
                            .arg(n(series))
                            .arg(averias.first)
                            .arg(n(averias))
                            .arg(ubicaciones.first)
                            .arg(n(ubicaciones))
                            .arg(tecnicos.first)
                            .arg(n(tecnicos));
    ejecutar(t, sql);
    t.commit();
    const double segundos = static_cast<double>(reloj.elapsed()) / 1000.0;
    std::printf("%d RMAs y %d líneas escritas en %.1f s\n",
                entero(t, QStringLiteral("SELECT COUNT(*) FROM CABECERARMACLIENTES")),
                entero(t, QStringLiteral("SELECT COUNT(*) FROM LINEASRMACLIENTES")), segundos);
    t.commit();
    return segundos;
}

double mediana(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    prepararProceso();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir carpeta(QDir::tempPath() + QStringLiteral("/bench_mto_XXXXXX"));
    const QString ruta = carpeta.path() + QStringLiteral("/demo.fdb");
    ParametrosConexion p;
    p.baseDatos = ruta;
    p.usuario = QStringLiteral("SYSDBA");
    p.clave = QStringLiteral("masterkey");
    const int kCabeceras = qEnvironmentVariableIsSet("RMA_BENCH_CABECERAS")
                               ? qEnvironmentVariableIntValue("RMA_BENCH_CABECERAS")
                               : 200000;
    Resultado r;
    try {
        construirDatos(p, ruta, carpeta.path(), kCabeceras);
        const QString conservar = qEnvironmentVariable("RMA_BENCH_CONSERVAR");
        if (!conservar.isEmpty()) {
            QFile::remove(conservar);
            QFile::copy(ruta, conservar);
        }

        ModulosDemo demo(p);
        Preferencias &preferencias = demo.preferencias;
        TDatosRMAClientes &rma = demo.rma();
        Transaccion &t = demo.transaccion();

        // The screen shown in a window of its own, as the main window's container would.
        auto mostrar = [&](std::unique_ptr<QWidget> &ventana) {
            ventana = std::make_unique<QWidget>();
            ventana->resize(1366, 768);
            auto *pantalla = new TFormMantenimientoRMAClientes(rma, ventana.get());
            pantalla->resize(ventana->size());
            ventana->show();
            QApplication::processEvents();
            return pantalla;
        };

        // (a) The list tab's first screen.
        {
            preferencias.ModoLista = 1;
            QElapsedTimer reloj;
            reloj.start();
            std::unique_ptr<QWidget> ventana;
            TFormMantenimientoRMAClientes *pantalla = mostrar(ventana);
            TbvIBQuery &lista = pantalla->qResultadoConsulta;
            while (lista.recuento() < kFilasPrimeraPantalla &&
                   lista.leerMas(kFilasPrimeraPantalla) > 0) {
            }
            const qint64 ms = reloj.elapsed();
            const bool ok = ms < 1000 && lista.recuento() >= kFilasPrimeraPantalla &&
                            pantalla->PageControl()->currentIndex() == 0;
            r.anotar(ok);
            std::printf(
                "(a) Pestaña lista: %lld ms hasta la pantalla con sus primeras %d filas de %d "
                "campos (objetivo 1000) %s\n",
                static_cast<long long>(ms), lista.recuento(), lista.numeroCampos(), veredicto(ok));
            preferencias.ModoLista = 0;
            rma.RxCabeceraClientes.cerrar();
        }
        if (qEnvironmentVariableIntValue("RMA_BENCH_ORDEN_LOCALIZACION") == 1) {
            TbvIBQuery lista(&t);
            lista.SQL = SentenciasRMAClientes::listaMantenimiento(
                SentenciasRMAClientes::OrdenListaMantenimiento::Localizacion);
            QElapsedTimer reloj;
            reloj.start();
            lista.ParamByName(QStringLiteral("EMPRESA"), ConstructorDemo::kIdEmpresaDemo);
            lista.abrir();
            std::printf(
                "    (por localización, serie y número: %lld ms hasta las primeras filas)\n",
                static_cast<long long>(reloj.elapsed()));
        }

        // (b) Opening the screen on its record: browse list and first RMA.
        std::unique_ptr<QWidget> ventana;
        TFormMantenimientoRMAClientes *pantalla = nullptr;
        {
            QElapsedTimer reloj;
            reloj.start();
            pantalla = mostrar(ventana);
            const qint64 ms = reloj.elapsed();
            const bool ok = ms < 500 && pantalla->PageControl()->currentIndex() == 1 &&
                            rma.IBDSETLineasRMAClientes.recuento() == kLineasPorRMA;
            r.anotar(ok);
            std::printf("(b) Pantalla en la ficha: %lld ms hasta el primer RMA con sus %d líneas, "
                        "%d cabeceras en la lista de navegación (objetivo 500) %s\n",
                        static_cast<long long>(ms), rma.IBDSETLineasRMAClientes.recuento(),
                        rma.RxCabeceraClientes.recuento(), veredicto(ok));
        }

        // (c) Moving to the next RMA with the navigator.
        {
            constexpr int kMovimientos = 200;
            std::vector<double> tiempos;
            tiempos.reserve(kMovimientos);
            for (int i = 0; i < kMovimientos; ++i) {
                QElapsedTimer reloj;
                reloj.start();
                pantalla->pulsar(BotonNavegador::Siguiente);
                QApplication::processEvents();
                tiempos.push_back(static_cast<double>(reloj.nsecsElapsed()) / 1e6);
            }
            const double med = mediana(tiempos);
            const double peor =
                tiempos.empty() ? 0 : *std::max_element(tiempos.begin(), tiempos.end());
            const bool ok = med < 50 && rma.IBDSETLineasRMAClientes.recuento() == kLineasPorRMA;
            r.anotar(ok);
            std::printf("(c) Siguiente RMA: mediana %.2f ms, peor %.2f ms en %zu movimientos "
                        "(objetivo 50) %s\n",
                        med, peor, tiempos.size(), veredicto(ok));
        }
        ventana.reset();
    } catch (const std::exception &e) {
        std::printf("fallo: %s\n", e.what());
        return 1;
    }
    std::fflush(stdout);
    return r.cumple ? 0 : 1;
}
