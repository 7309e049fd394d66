// Choosing a serial number by scanning it in the customer RMA line dialog, on a demo database
// (scale 1, with the module's tables) grown to 1,000,000 serial numbers, embedded engine: the
// serial look-up of the dialog (its query with the conditions of the line's article, searched
// without a window as a scanned text is) and the confirmation of the serial
// (AsignacionLinea::ConfirmarNumeroSerie: read by text and article, the manufacturer's format
// and warranty, created when missing). Goal: 50 ms at most for each scan, for 50 serials that
// exist and 50 new ones; prints the median and the worst.
#include "ModulosDemo.h"
#include "app/ActualizacionBD.h"
#include "data/Proceso.h"
#include "data/Sentencia.h"
#include "data/ServicioMensajes.h"
#include "herramientas/demo/ConstructorDemo.h"
#include "resolucion/BusquedaLookup.h"
#include "resolucion/BusquedasConfiguradas.h"
#include "rma_clientes/AsignacionLinea.h"
#include "rma_clientes/TDatosRMAClientes.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>
#include <random>
#include <vector>

using namespace rma;

namespace {

// Total serial count the table is grown to, counting the serials the demo already holds.
constexpr int kSeries = 1000000;
// Measured scans of each kind. Each text list holds kEscaneos + 1 entries, the extra one being the
// warm-up scan.
constexpr int kEscaneos = 50;
// Compared with the worst scan, not the median.
constexpr double kObjetivoMs = 50;
// Code given to the chosen article; both the generated serials and the new ones embed it.
const QString kCodigoArticulo = QStringLiteral("RX01");

// Answers yes and shows nothing; counts the warnings.
class MensajesBench : public ServicioMensajes
{
public:
    // Installs itself as the message service for its lifetime and uninstalls in its destructor.
    // main therefore declares it before ModulosDemo, so it outlives every module call that may
    // show a message.
    MensajesBench() { ServicioMensajes::instalar(this); }
    ~MensajesBench() override { ServicioMensajes::instalar(nullptr); }
    // Every question is answered yes, so no confirmation stops a scan.
    bool preguntar(const QString &) override { return true; }
    void avisar(const QString &) override { ++avisos; }
    void mostrarAviso(const DatosAviso &) override { ++avisos; }
    bool mostrarAvisoNuevo(const DatosAvisoNuevo &) override { return true; }
    int avisos = 0;
};

// Median and worst time of one set of scans.
struct Medida
{
    double mediana = 0, maximo = 0;
};

// Sorts its own copy. For an even count the upper middle is taken: with 50 times, index 25. The
// vector must not be empty.
Medida medir(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.back()};
}

// The demo's serials plus generated ones up to kSeries: one in ten of the article with code
// RX01 in the manufacturer's format (made 100 days ago, so under warranty), the rest spread
// over the demo's first 40 articles.
void crecer(Transaccion &t, int articulo)
{
    // Counts the serials already present, so the block inserts only kSeries - hay more rows.
    const int hay = Sentencia::ejecutarUna(t, QStringLiteral("SELECT COUNT(*) FROM NUMEROSSERIE"))
                        .value(0)
                        .toInt();
    // Date 100 days back in ddMMyy form. With the article's 36-month sale warranty, serials
    // carrying this date are under warranty.
    const QString fecha = QDate::currentDate().addDays(-100).toString(QStringLiteral("ddMMyy"));
    Sentencia bloque(t);
    // When MOD(I, 10) = 0, the block inserts a serial of the chosen article: WC, the article code,
    // the date, then the five-digit counter I / 10, with DISPONIBLE alternating and customer 3.
    // For example, I = 30 gives counter 00003 and DISPONIBLE = MOD(3, 2) = 1. The other rows go to
    // articles 1 to 40, with a text ending in the seven-digit zero-padded id.
    bloque.preparar(
        QStringLiteral(
            "EXECUTE BLOCK AS\n"
            "DECLARE I INTEGER = 0;\n"
            "DECLARE ID INTEGER;\n"
            "BEGIN\n"
            "  WHILE (I < %1) DO BEGIN\n"
            "    ID = GEN_ID(GENIDNUMEROSSERIE, 1);\n"
            "    IF (MOD(I, 10) = 0) THEN\n"
            "      INSERT INTO NUMEROSSERIE (IDNUMEROSSERIE, NUMEROSERIE, ARTICULO, ALMACEN, "
            "DISPONIBLE, IDCLIENTE)\n"
            "      VALUES (:ID, 'WC%2%3' || LPAD(:I / 10, 5, '0'), %4, 1, MOD(:I / 10, 2), 3);\n"
            "    ELSE\n"
            "      INSERT INTO NUMEROSSERIE (IDNUMEROSSERIE, NUMEROSERIE, ARTICULO, ALMACEN, "
            "DISPONIBLE)\n"
            "      VALUES (:ID, SUBSTRING('SLKVAXORMEZPNBTQ' FROM MOD(:I, 8) * 2 + 1 FOR 2) ||\n"
            "        LPAD(MOD(:I, 7) + 19, 2, '0') || LPAD(:ID, 7, '0'), 1 + MOD(:I, 40), 1, "
            "MOD(:I, 2));\n"
            "    I = I + 1;\n"
            "  END\n"
            "END")
            .arg(kSeries - hay)
            .arg(kCodigoArticulo, fecha)
            .arg(articulo));
    bloque.ejecutar();
    t.commitRetaining();
    // SET STATISTICS INDEX recalculates each index's selectivity after the million-row load, so
    // the optimizer plans the look-ups on current figures.
    for (const char *indice : {"IX_NUMEROSSERIE_SERIE", "IX_NUMEROSSERIE_ARTICULO",
                               "IX_NUMEROSSERIE_SERIE_MAY", "PK_NUMEROSSERIE"}) {
        Sentencia s(t);
        s.preparar(QStringLiteral("SET STATISTICS INDEX ") + QString::fromLatin1(indice));
        s.ejecutar();
    }
    t.commitRetaining();
}

} // namespace

int main(int argc, char **argv)
{
    prepararProceso();
    QCoreApplication app(argc, argv);
    QTemporaryDir carpeta(QDir::tempPath() + QStringLiteral("/bench_serie_XXXXXX"));
    const QString ruta = carpeta.path() + QStringLiteral("/demo.fdb");
    ParametrosConexion p;
    p.baseDatos = ruta;
    p.usuario = QStringLiteral("SYSDBA");
    p.clave = QStringLiteral("masterkey");
    // Forced writes are off, so disk flushes don't dominate the timings.
    p.escrituraForzada = false;
    bool cumple = true;
    try {
        QElapsedTimer reloj;
        reloj.start();
        // The clock covers building the demo, creating the module's tables and growing the
        // serials.
        ConstructorDemo().crear(p, ruta);
        {
            Conexion administrador;
            administrador.conectar(p);
            ActualizacionBD(administrador, carpeta.path()).ActualizarBD();
        }
        // Declared before ModulosDemo, so it is destroyed after it and stays installed through all
        // module work.
        MensajesBench mensajes;
        ModulosDemo demo(p);
        // Turns serial control on and hands the preferences to the RMA module before any line is
        // built.
        demo.preferencias.ActivarControlNumerosDeSerie = 1;
        demo.rma().usarPreferencias(demo.preferencias);
        TDatosRMAClientes &rma = demo.rma();
        Transaccion &t = rma.transaccion();
        // Lowest serial-controlled article of group 1. It is renamed RX01 with a 36-month sale
        // warranty, and every generated manufacturer-format serial belongs to it.
        const int articulo = Sentencia::ejecutarUna(
                                 t, QStringLiteral("SELECT MIN(IDARTICULOS) FROM ARTICULOS "
                                                   "WHERE NUMEROSSERIE = 1 AND GRUPOEMPRESAS = 1"))
                                 .value(0)
                                 .toInt();
        Sentencia::ejecutarUna(
            t,
            QStringLiteral("UPDATE ARTICULOS SET CODIGO = :C, "
                           "MESESGARANTIAVENTA = 36 WHERE IDARTICULOS = :A"),
            {{QStringLiteral("C"), kCodigoArticulo}, {QStringLiteral("A"), articulo}});
        crecer(t, articulo);
        std::printf("Base de demostración con %d números de serie: %.1f s\n",
                    Sentencia::ejecutarUna(t, QStringLiteral("SELECT COUNT(*) FROM NUMEROSSERIE"))
                        .value(0)
                        .toInt(),
                    static_cast<double>(reloj.elapsed()) / 1000.0);

        // Existing serials of the article that the look-up lists (sold ones, by the default of
        // NumDisponibles), at random; new ones in the same format. One more of each to warm up.
        std::mt19937 azar(11);
        QStringList existentes, nuevas;
        {
            Sentencia s(t);
            s.preparar(QStringLiteral("SELECT NUMEROSERIE FROM NUMEROSSERIE WHERE "
                                      "IDNUMEROSSERIE = :ID AND ARTICULO = :A AND DISPONIBLE = 0"));
            const int maximo =
                Sentencia::ejecutarUna(t, QStringLiteral("SELECT MAX(IDNUMEROSSERIE) FROM "
                                                         "NUMEROSSERIE"))
                    .value(0)
                    .toInt();
            std::uniform_int_distribution<int> id(1, maximo);
            // The <= condition collects kEscaneos + 1 serials. A random id is kept only when it
            // belongs to the article and has DISPONIBLE = 0; among the generated rows, that is one
            // id in twenty.
            while (existentes.size() <= kEscaneos) {
                s.fijar(QStringLiteral("ID"), id(azar));
                s.fijar(QStringLiteral("A"), articulo);
                s.abrir();
                if (s.siguiente()) existentes.append(s.valor(0).toString());
                // Closes the cursor so the same prepared statement can be reopened with the next
                // id.
                s.cerrarCursor();
            }
        }
        // New serials use a date 30 days back, then N and a four-digit counter, for example N0007.
        // That date and format differ from every generated serial, so none of them exists yet.
        const QString fecha = QDate::currentDate().addDays(-30).toString(QStringLiteral("ddMMyy"));
        for (int i = 0; i <= kEscaneos; ++i)
            nuevas.append(QStringLiteral("WC") + kCodigoArticulo + fecha +
                          QStringLiteral("N%1").arg(i, 4, 10, QLatin1Char('0')));

        // A customer RMA on screen whose line dialog is adding a line of that article.
        TbvIBDataSet &c = rma.IBDSETCabeceraRMAClientes;
        // The header dataset is opened with id 0 before a new header is appended and saved.
        c.ParamByName(QStringLiteral("PARIDCABRMA"), 0);
        c.abrir();
        c.anadir();
        c.campo(QStringLiteral("CLIENTE")).fijarValor(3);
        c.campo(QStringLiteral("NOMBRE")).fijarValor(QStringLiteral("Cliente de prueba"));
        c.grabar();
        // Opens the just-saved RMA, so the line dataset belongs to it when lines are added.
        rma.abrirRMA(c.campo(QStringLiteral("IDCABRMA")).comoEntero());
        // The chosen article is read once and reused by every scan.
        const AsignacionLinea::Articulo elegido =
            *AsignacionLinea(rma, demo.modulos.contexto).LeerArticulo(articulo);

        // Each pass builds a fresh AsignacionLinea, opened for a new line of the chosen article.
        // Only the look-up and the confirmation are timed.
        auto escanear = [&](const QStringList &textos, bool existen, int &fallos) {
            std::vector<double> tiempos;
            // The last text warms up; the others are measured.
            for (int vuelta = -1; vuelta < kEscaneos; ++vuelta) {
                // Pass -1 uses textos.last(), index kEscaneos, which no measured pass uses.
                const QString texto = vuelta < 0 ? textos.last() : textos.at(vuelta);
                AsignacionLinea a(rma, demo.modulos.contexto);
                a.Abrir(true);
                a.ElegirArticulo(elegido, {});
                QElapsedTimer medida;
                medida.start();
                // The serial field's look-up, as the dialog configures it for the article.
                BusquedaLookup b;
                // The serial-number search definition, narrowed by the line's conditions for the
                // article, bound to the transaction, the company and the group.
                aplicarDefinicion(
                    b,
                    conCondiciones(definicionBusqueda(TipoBusqueda::NumeroSerie),
                                   a.CondicionesListaSeries()),
                    {t, demo.modulos.contexto.IdEmpresa, demo.modulos.contexto.IdGrupoEmpresas});
                AsignacionLinea::ConfirmacionSerie r;
                // When the look-up finds a row, confirmation runs from this callback with that
                // row's serial, article, code and name.
                b.OnConfirmarCambios = [&] {
                    const ConjuntoDatos &f = *b.DataSetResultado();
                    r = a.ConfirmarNumeroSerie(
                        f.campo(QStringLiteral("NUMEROSERIE")).comoTexto(), true,
                        AsignacionLinea::FilaSerie{f.campo(QStringLiteral("ARTICULO")).comoEntero(),
                                                   f.campo(QStringLiteral("CODIGO")).comoTexto(),
                                                   f.campo(QStringLiteral("NOMBRE")).comoTexto()},
                        elegido.codigo, elegido.nombre);
                };
                const bool hallada = b.CargarDataSetResultadoSinVentana(texto, true);
                // With no match, the scanned text is confirmed as is and no row is given.
                if (!hallada)
                    r = a.ConfirmarNumeroSerie(texto, false, {}, elegido.codigo, elegido.nombre);
                const double ms = static_cast<double>(medida.nsecsElapsed()) / 1e6;
                if (vuelta >= 0) {
                    tiempos.push_back(ms);
                    // A scan counts as wrong when the look-up's find differs from what the list
                    // expects, when confirmation was not done or was rejected, or when the line
                    // got no serial id.
                    if (hallada != existen || !r.realizada || r.rechazada ||
                        a.estado.idNumeroSerie <= 0)
                        ++fallos;
                }
                // Cancels the pending line, so every pass starts from the same dataset state.
                rma.IBDSETLineasRMAClientes.cancelar();
            }
            return medir(tiempos);
        };
        int fallosExistentes = 0, fallosNuevas = 0;
        const Medida mExistentes = escanear(existentes, true, fallosExistentes);
        const Medida mNuevas = escanear(nuevas, false, fallosNuevas);
        const auto imprimir = [&](const char *nombre, const Medida &m, int fallos) {
            // Passes only if the worst scan is within the goal and no scan was wrong; the median
            // is just printed.
            const bool ok = m.maximo <= kObjetivoMs && fallos == 0;
            cumple = cumple && ok;
            std::printf("%-34s mediana %6.2f ms  peor %6.2f ms  (objetivo %.0f ms)%s %s\n", nombre,
                        m.mediana, m.maximo, kObjetivoMs,
                        fallos ? qPrintable(QStringLiteral("  %1 MAL ELEGIDAS").arg(fallos)) : "",
                        ok ? "OK" : "POR DEBAJO DEL OBJETIVO");
        };
        std::printf("Escaneo y confirmación de %d números de serie (artículo %s):\n", kEscaneos,
                    qPrintable(kCodigoArticulo));
        imprimir("  existentes (elegidos en la lista)", mExistentes, fallosExistentes);
        imprimir("  nuevos (creados al confirmar)", mNuevas, fallosNuevas);
    } catch (const std::exception &e) {
        std::printf("fallo: %s\n", e.what());
        return 1;
    }
    std::fflush(stdout);
    return cumple ? 0 : 1;
}
