// The customer RMA maintenance screen on a company with 200,000 RMAs of 3 lines each (600,000
// lines), on the demo database at scale 10:
//   (a) the list tab's first screen: the list query opened for the company and its first 40
//       rows read (goal: under 1 s);
//   (b) entering the record: the browse list of the company's RMAs loaded and the first RMA
//       opened, header and lines (goal, with the screen's own steps: under 0.5 s);
//   (c) moving to the next RMA: the next RMA opened, median of 200 moves (goal, with the screen's
//       own steps: under 50 ms).
// The data is written straight by the engine (EXECUTE BLOCK), not through the data module.
//
// RMA_BENCH_CABECERAS changes the number of RMAs; RMA_BENCH_CONSERVAR=RUTA.fdb keeps a copy of
// the database there (to look at plans with isql-fb).
#include "ActualizacionBD.h"
#include "ConstructorDemo.h"
#include "ModulosDatos.h"
#include "Preferencias.h"
#include "Proceso.h"
#include "Sentencia.h"
#include "SentenciasRMAClientes.h"
#include "TDatosRMAClientes.h"
#include "TbvIBQuery.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <exception>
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
    const auto articulos = rango(QStringLiteral("IDARTICULOS"), QStringLiteral("ARTICULOS"),
                                 QStringLiteral("GRUPOEMPRESAS = %1").arg(ConstructorDemo::kIdGrupo));
    const auto clientes = rango(QStringLiteral("IDCLIENTES"), QStringLiteral("CLIENTES"),
                                QStringLiteral("GRUPOEMPRESAS = %1").arg(ConstructorDemo::kIdGrupo));
    const auto series = rango(QStringLiteral("IDNUMEROSSERIE"), QStringLiteral("NUMEROSSERIE"),
                              QStringLiteral("1 = 1"));
    const auto averias = rango(QStringLiteral("IDAVERIASLOCALIZACIONES"),
                               QStringLiteral("AVERIASLOCALIZACIONES"), QStringLiteral("TIPO = 'A'"));
    const auto ubicaciones = rango(QStringLiteral("IDAVERIASLOCALIZACIONES"),
                                   QStringLiteral("AVERIASLOCALIZACIONES"),
                                   QStringLiteral("TIPO = 'L'"));
    const auto tecnicos = rango(QStringLiteral("IDAGENTESVENTA"), QStringLiteral("AGENTESVENTA"),
                                QStringLiteral("EMPRESA = %1").arg(ConstructorDemo::kIdEmpresaDemo));

    reloj.restart();
    // A few hundred occasional customers; their ids also exist among the suite's customers.
    ejecutar(t, QStringLiteral(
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
        "    VALUES (:ID, %2, %3, 100000 + :I, 'RMA-' || (100000 + :I), :F, DATEADD(15 DAY TO :F),\n"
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
        "        'Artículo devuelto ' || MOD(:K, 331), IIF(MOD(:K, 2) = 0, %10 + MOD(:K, %11), NULL),\n"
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
    const auto n = [](const std::pair<int, int> &r) { return QString::number(r.second - r.first + 1); };
    const QString sql =
        bloque.arg(cabeceras)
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
    QCoreApplication app(argc, argv);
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

        ModulosDatos modulos;
        ContextoTrabajo &ctx = modulos.contexto;
        ctx.IdEmpresa = ConstructorDemo::kIdEmpresaDemo;
        ctx.IdGrupoEmpresas = ConstructorDemo::kIdGrupo;
        ctx.IdUsuario = ConstructorDemo::kIdUsuarioDemo;
        ctx.Usuario = QStringLiteral("DEMO");
        modulos.datosRMAProveedores->IBDBRmaProveedores.conectar(p);
        Preferencias preferencias;
        preferencias.SerieC = ConstructorDemo::kIdSerieRmaClientes;
        preferencias.AlmacenC = ConstructorDemo::kIdAlmacenSat;
        TDatosRMAClientes &rma = *modulos.datosRMAClientes;
        rma.usarPreferencias(preferencias);
        Transaccion &t = modulos.datosRMAProveedores->IBTProveedores;

        // (a) The list tab's first screen, in the order the list opens with and in the order
        // of series and number.
        const struct
        {
            SentenciasRMAClientes::OrdenListaMantenimiento orden;
            const char *nombre;
        } ordenes[] = {
            {SentenciasRMAClientes::OrdenListaMantenimiento::Localizacion,
             "por localización, serie y número"},
            {SentenciasRMAClientes::OrdenListaMantenimiento::SerieNumero, "por serie y número"},
        };
        for (const auto &o : ordenes) {
            TbvIBQuery lista(&t);
            lista.setObjectName(QStringLiteral("qResultadoConsulta"));
            lista.SQL = SentenciasRMAClientes::listaMantenimiento(o.orden);
            QElapsedTimer reloj;
            reloj.start();
            lista.ParamByName(QStringLiteral("EMPRESA"), ConstructorDemo::kIdEmpresaDemo);
            lista.abrir();
            while (lista.recuento() < kFilasPrimeraPantalla && lista.leerMas(kFilasPrimeraPantalla) > 0) {
            }
            const qint64 ms = reloj.elapsed();
            const bool ok = ms < 1000 && lista.recuento() >= kFilasPrimeraPantalla;
            r.anotar(ok);
            std::printf("(a) Lista %s: %lld ms hasta las primeras %d filas de %d campos "
                        "(objetivo 1000) %s\n",
                        o.nombre, static_cast<long long>(ms), lista.recuento(),
                        lista.numeroCampos(), veredicto(ok));
            lista.cerrar();
        }

        // (b) The record tab: the browse list and the first RMA.
        std::vector<int> ids;
        {
            QElapsedTimer reloj;
            reloj.start();
            rma.CargarRxCabeceraClientes();
            const qint64 msLista = reloj.elapsed();
            rma.RxCabeceraClientes.primero();
            const int primero =
                rma.RxCabeceraClientes.campo(QStringLiteral("IDCABRMA")).comoEntero();
            rma.abrirRMA(primero);
            const qint64 ms = reloj.elapsed();
            const bool ok = ms < 500 && rma.IBDSETLineasRMAClientes.recuento() == kLineasPorRMA;
            r.anotar(ok);
            std::printf("(b) Ficha: %lld ms (lista de navegación %lld ms, %d cabeceras leídas) "
                        "hasta el primer RMA con sus %d líneas (objetivo 500 con la pantalla) %s\n",
                        static_cast<long long>(ms), static_cast<long long>(msLista),
                        rma.RxCabeceraClientes.recuento(), rma.IBDSETLineasRMAClientes.recuento(),
                        veredicto(ok));
        }

        // (c) Moving to the next RMA.
        {
            constexpr int kMovimientos = 200;
            std::vector<double> tiempos;
            tiempos.reserve(kMovimientos);
            for (int i = 0; i < kMovimientos && !rma.RxCabeceraClientes.eof(); ++i) {
                QElapsedTimer reloj;
                reloj.start();
                rma.RxCabeceraClientes.siguiente();
                rma.abrirRMA(rma.RxCabeceraClientes.campo(QStringLiteral("IDCABRMA")).comoEntero());
                tiempos.push_back(static_cast<double>(reloj.nsecsElapsed()) / 1e6);
            }
            const double med = mediana(tiempos);
            const double peor = tiempos.empty() ? 0 : *std::max_element(tiempos.begin(), tiempos.end());
            const bool ok = med < 50;
            r.anotar(ok);
            std::printf("(c) Siguiente RMA: mediana %.2f ms, peor %.2f ms en %zu movimientos "
                        "(objetivo 50 con la pantalla) %s\n",
                        med, peor, tiempos.size(), veredicto(ok));
        }
    } catch (const std::exception &e) {
        std::printf("fallo: %s\n", e.what());
        return 1;
    }
    std::fflush(stdout);
    return r.cumple ? 0 : 1;
}
