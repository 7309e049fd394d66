// A global credit of 200 lines run in a child process that is killed (SIGKILL) at random
// moments: whatever the moment, every line is either solved with all of it (its solution, its
// stock movements, its serial, its line on the run's credit note and on the run's internal RMA)
// or untouched, and stock still equals its movements. A second run then solves the rest.
//
// The child is this same test program run again (exec, never a bare fork of a process that
// already has the engine's threads) with a filter that selects SolucionGlobalMuerte.ProcesoHijo
// and the database and a pipe named in its environment; it writes one byte to the pipe as each
// line is done, so the parent can kill it after a chosen number of lines plus a chosen part of
// the next one. The moments come from a seeded generator (RMA_SEMILLA_MUERTE overrides the
// seed) and are printed, so a failing run can be repeated.

#include "../app/EntornoPermisos.h"
#include "BaseDatosPrueba.h"
#include "MensajesGuion.h"
#include "app/ModulosDatos.h"
#include "contexto/Preferencias.h"
#include "data/Sentencia.h"
#include "rma_clientes/SolucionGlobal.h"
#include "rma_clientes/TDatosRMAClientes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

using namespace rma;
using namespace rma::pruebas;

namespace {

constexpr int kLineas = 200;
constexpr int kMuertes = 20;
constexpr unsigned kSemilla = 22;
constexpr int kCliente = 100;
constexpr int kClienteAbono = 700; // the customer of the credit notes (the RMA's tax id)
constexpr int kClienteEmpresa = 999;
constexpr int kSerieAbonos = 11;
constexpr int kAlmacen = kAlmacenSat;
const QString kNif = QStringLiteral("B99999999");
const QString kMemo = QStringLiteral("Memo");
const QString kImporte = QStringLiteral("10");
// Every line of this many has its own unit (serial number); every line of another such
// count was received 3 and is credited 2 (the rest is split off to a new line); odd lines
// entered the warehouse's stock at reception, even ones did not (so their credit moves stock).
constexpr int kCadaSerie = 3;
constexpr int kCadaParcial = 10;
constexpr char kEnvBase[] = "RMA_MUERTE_BD";
constexpr char kEnvTuberia[] = "RMA_MUERTE_FD";
constexpr int kFdTuberiaHijo = 100;

bool conSerie(int n)
{
    return n % kCadaSerie == 0;
}
bool parcial(int n)
{
    return !conSerie(n) && n % kCadaParcial == 1;
}
bool enAlmacen(int n)
{
    return n % 2 == 1;
}
QString nombreLinea(int n)
{
    return QStringLiteral("Devuelto %1").arg(n, 3, 10, QLatin1Char('0'));
}
QString averiaLinea(int n)
{
    return QStringLiteral("Avería %1").arg(n, 3, 10, QLatin1Char('0'));
}

// A statement helper on one attachment: every read commits, so each sees the latest data.
struct Base
{
    explicit Base(const QString &ruta)
    {
        conexion.conectar(parametrosPara(ruta));
        t = std::make_unique<Transaccion>(conexion);
    }
    ~Base()
    {
        try {
            t->commit();
        } catch (...) {
        }
    }
    Conexion conexion;
    std::unique_ptr<Transaccion> t;
    Transaccion &transaccion() { return *t; }

    QVector<QVector<QVariant>> filas(const QString &sql, const QVariantHash &p = {})
    {
        QVector<QVector<QVariant>> r;
        Sentencia s(transaccion());
        s.preparar(sql);
        for (auto it = p.cbegin(); it != p.cend(); ++it)
            s.fijar(it.key(), it.value());
        s.abrir();
        while (s.siguiente())
            r.append(s.fila());
        transaccion().commitRetaining();
        return r;
    }
    QVariant valor(const QString &sql, const QVariantHash &p = {})
    {
        return filas(sql, p).value(0).value(0);
    }
    QVariant ejecutar(const QString &sql, const QVariantHash &p = {})
    {
        const QVector<QVariant> f = Sentencia::ejecutarUna(transaccion(), sql, p);
        return f.value(0);
    }
};

// The prepared database: the permissions fixture plus a customer RMA of customer 100 (its tax
// id is customer 700's) with kLineas received lines in the SAT warehouse, the articles' stock
// rows made by movements (stock equals movements from the start) and the returned units.
void prepararBase(const QString &ruta)
{
    QFile::remove(ruta);
    ASSERT_TRUE(QFile::copy(plantillaPermisos(), ruta));
    QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                    QFile::WriteGroup);
    Base b(ruta);
    b.ejecutar(QStringLiteral("UPDATE SERIESDOCUMENTOS SET RMACLIENTE = 0"));
    b.ejecutar(QStringLiteral("INSERT INTO CLIENTES (IDCLIENTES, CODIGO, NOMBRE, NIF, "
                              "GRUPOEMPRESAS) VALUES (:ID, 'C700', 'Cliente Abono', :NIF, 2)"),
               {{QStringLiteral("ID"), kClienteAbono}, {QStringLiteral("NIF"), kNif}});
    b.ejecutar(QStringLiteral("INSERT INTO CLIENTES (IDCLIENTES, CODIGO, NOMBRE, GRUPOEMPRESAS) "
                              "VALUES (:ID, 'C999', 'Electrónica Núñez (propia)', 2)"),
               {{QStringLiteral("ID"), kClienteEmpresa}});
    for (const int articulo : {50, 51}) {
        b.ejecutar(QStringLiteral("INSERT INTO ARTICULOSALMACEN (ARTICULOCARACTERISTICA, ALMACEN, "
                                  "STOCKACTUAL1, REPARACION) VALUES (:A, :W, 500, 0)"),
                   {{QStringLiteral("A"), articulo}, {QStringLiteral("W"), kAlmacen}});
        b.ejecutar(QStringLiteral(
                       "INSERT INTO MOVIMIENTOSALMACEN (IDMOVIMIENTOSALMACEN, FECHAMOVIMIENTO, "
                       "DESCRIPCIONMOVIMIENTO, CANTIDADSTOCK1, CANTIDADSTOCK2, EMPRESA, "
                       "TIPOMOVIMIENTO, ALMACEN, ARTICULO) VALUES (GEN_ID(GENIDMOVIMIENTOSALMACEN, "
                       "1), CURRENT_TIMESTAMP, 'Inventario inicial', 500, 0, 3, 5, :W, :A)"),
                   {{QStringLiteral("A"), articulo}, {QStringLiteral("W"), kAlmacen}});
    }
    const int cabecera =
        b.ejecutar(QStringLiteral(
                       "INSERT INTO CABECERARMACLIENTES (IDCABRMA, RMAASIGNADO, NOMBRE, NIF, "
                       "REFERENCIA, FECHAALTA, EMPRESA, SERIE, NUMERO, CLIENTE, FECHALIMITE, "
                       "ESTADO, ALMACEN, USUALTA) VALUES (GEN_ID(GENIDCABECERASRMACLIENTES, 1), "
                       "'A-000777', 'Taller Propio', :NIF, 'Lote muerte', CURRENT_TIMESTAMP, 3, "
                       "10, 777, :CLIENTE, CURRENT_TIMESTAMP + 30, 'P', :W, 'PRUEBAS') "
                       "RETURNING IDCABRMA"),
                   {{QStringLiteral("NIF"), kNif},
                    {QStringLiteral("CLIENTE"), kCliente},
                    {QStringLiteral("W"), kAlmacen}})
            .toInt();
    for (int n = 1; n <= kLineas; ++n) {
        QVariant unidad;
        if (conSerie(n))
            unidad = b.ejecutar(
                QStringLiteral("INSERT INTO NUMEROSSERIE (IDNUMEROSSERIE, NUMEROSERIE, ARTICULO, "
                               "ALMACEN, DISPONIBLE) VALUES (GEN_ID(GENIDNUMEROSSERIE, 1), :NS, 50, "
                               ":W, 0) RETURNING IDNUMEROSSERIE"),
                {{QStringLiteral("NS"), QStringLiteral("SN-MUERTE-%1").arg(n)},
                 {QStringLiteral("W"), kAlmacen}});
        const int cantidad = parcial(n) ? 3 : 1;
        const QVariant linea = b.ejecutar(
            QStringLiteral(
                "INSERT INTO LINEASRMACLIENTES (IDLINRMA, CABRMA, LINEA, ARTICULOENTRADA, "
                "NOMBREARTICULO, NUMSERIEENTRADA, CANTIDADSALIDA1, CANTIDADENTRADA1, "
                "PENDIENTERECEPCION, RECEPCIONADOENALMACEN, ALMACENENTRADA, FECHARECEPCION, "
                "ESTADOARTICULO, GARANTIA, DETALLEAVERIA, SOLUCIONADO) VALUES "
                "(GEN_ID(GENIDLINEASRMACLIENTES, 1), :CAB, :N, :ART, :NOMBRE, :NS, :Q, :Q, 1, "
                ":ALM, :W, CURRENT_TIMESTAMP, 'P', 1, :AVERIA, 0) RETURNING IDLINRMA"),
            {{QStringLiteral("CAB"), cabecera},
             {QStringLiteral("N"), n},
             {QStringLiteral("ART"), conSerie(n) ? 50 : 51},
             {QStringLiteral("NOMBRE"), nombreLinea(n)},
             {QStringLiteral("NS"), unidad},
             {QStringLiteral("Q"), cantidad},
             {QStringLiteral("ALM"), enAlmacen(n) ? 1 : 0},
             {QStringLiteral("W"), kAlmacen},
             {QStringLiteral("AVERIA"), averiaLinea(n)}});
        if (conSerie(n))
            b.ejecutar(QStringLiteral("UPDATE NUMEROSSERIE SET LINEARMACLIENTES = :L WHERE "
                                      "IDNUMEROSSERIE = :NS"),
                       {{QStringLiteral("L"), linea}, {QStringLiteral("NS"), unidad}});
    }
    b.transaccion().commit();
}

// The run of the screen, on the database at `ruta`: the lines of the RMA (those in `lineas`,
// or all of them), the partial ones with quantity 2, credited with the memo, each amount
// question answered 10 and each note question yes by the message service installed.
SolucionGlobal::Resultado solucionar(const QString &ruta, const QSet<int> &lineas = {})
{
    ModulosDatos modulos;
    ContextoTrabajo &ctx = modulos.contexto;
    ctx.IdEmpresa = kEmpresa;
    ctx.IdGrupoEmpresas = kGrupo;
    ctx.IdUsuario = kUsuario;
    ctx.Usuario = QStringLiteral("PRUEBAS");
    modulos.datosRMAProveedores->IBDBRmaProveedores.conectar(parametrosPara(ruta));
    Preferencias p;
    p.SerieC = 10;
    p.AlmacenC = kAlmacenCentral;
    p.IdSerieWeb = 12;
    p.DiasValidezC = 15;
    p.EmpresaCliente = kClienteEmpresa;
    p.NoSolicitarRMACliente = 0;
    p.IdSerieDocumentoAbono = kSerieAbonos;
    TDatosRMAClientes &rma = *modulos.datosRMAClientes;
    rma.usarPreferencias(p);
    const int cabecera = Sentencia::ejecutarUna(rma.transaccion(),
                                                QStringLiteral("SELECT MAX(IDCABRMA) FROM "
                                                               "CABECERARMACLIENTES WHERE CLIENTE "
                                                               "= :C"),
                                                {{QStringLiteral("C"), kCliente}})
                             .value(0)
                             .toInt();
    rma.abrirRMA(cabecera);
    SolucionGlobal s(rma, ctx);
    s.CargarRMA(cabecera);
    for (s.filas.primero(); !s.filas.eof(); s.filas.siguiente()) {
        const int id = s.filas.campo(QStringLiteral("IdLineaRMA")).comoEntero();
        const int n = s.filas.campo(QStringLiteral("LINEA")).comoEntero();
        const bool elegida = lineas.isEmpty() ? n <= kLineas : lineas.contains(id);
        s.filas.editar();
        s.filas.campo(QStringLiteral("Seleccionado")).fijarValor(elegida ? 1 : 0);
        s.filas.grabar();
        if (elegida && parcial(n)) s.ConfirmarCantidad(QStringLiteral("2"));
    }
    if (!s.ElegirSolucion(SolucionGlobal::Abono)) return {};
    return s.Aceptar(kMemo, [](const QString &) { return kImporte; });
}

// The child's message service: the scripted answers, and one byte down the pipe when the run
// starts ('I') and as each line is done ('P').
class MensajesHijo : public MensajesGuion
{
public:
    explicit MensajesHijo(int fd) : m_fd(fd) {}
    std::unique_ptr<Progreso> abrirProgreso(const DatosProgreso &d) override
    {
        senal('I');
        return std::make_unique<ProgresoHijo>(d, *this);
    }
    void senal(char c)
    {
        while (::write(m_fd, &c, 1) < 0 && errno == EINTR) {
        }
    }

private:
    class ProgresoHijo : public Progreso
    {
    public:
        ProgresoHijo(const DatosProgreso &d, MensajesHijo &m) : Progreso(d), m_m(m) {}

    protected:
        void cambiado() override
        {
            if (posicion() != m_ultima) m_m.senal('P');
            m_ultima = posicion();
        }

    private:
        MensajesHijo &m_m;
        int m_ultima = 0;
    };
    int m_fd;
};

// What the parent saw of one child.
struct Hijo
{
    int pasos = -1;       // lines reported done before the kill (-1: never started the run)
    bool matado = false;  // false: it ended by itself first
    int estadoSalida = 0; // its exit status when it ended by itself
    QString registro;     // its output
};

// Runs the child on `ruta`. It is killed after `pasosAntes` lines plus `retrasoUs`
// microseconds (pasosAntes < 0: never killed).
Hijo lanzarHijo(const QString &ruta, int pasosAntes, qint64 retrasoUs)
{
    Hijo h;
    int tuberia[2];
    if (::pipe2(tuberia, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe2";
        return h;
    }
    const QString registro = ruta + QStringLiteral(".log");
    const QByteArray programa = QCoreApplication::applicationFilePath().toLocal8Bit();
    const QByteArray filtro = "--gtest_filter=SolucionGlobalMuerte.ProcesoHijo";
    const QByteArray rutaLocal = registro.toLocal8Bit();
    std::vector<QByteArray> entorno;
    for (char **e = environ; *e; ++e) {
        const QByteArray v(*e);
        if (!v.startsWith(kEnvBase) && !v.startsWith(kEnvTuberia)) entorno.push_back(v);
    }
    entorno.push_back(QByteArray(kEnvBase) + '=' + ruta.toLocal8Bit());
    entorno.push_back(QByteArray(kEnvTuberia) + '=' + QByteArray::number(kFdTuberiaHijo));
    std::vector<char *> env;
    for (QByteArray &v : entorno)
        env.push_back(v.data());
    env.push_back(nullptr);
    char *argv[] = {const_cast<char *>(programa.constData()), const_cast<char *>(filtro.constData()),
                    nullptr};

    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    posix_spawn_file_actions_adddup2(&acciones, tuberia[1], kFdTuberiaHijo);
    posix_spawn_file_actions_addopen(&acciones, 1, rutaLocal.constData(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&acciones, 1, 2);
    pid_t pid = 0;
    const int error =
        posix_spawn(&pid, programa.constData(), &acciones, nullptr, argv, env.data());
    posix_spawn_file_actions_destroy(&acciones);
    ::close(tuberia[1]);
    if (error != 0) {
        ::close(tuberia[0]);
        ADD_FAILURE() << "posix_spawn: " << error;
        return h;
    }

    // Reads what the child reports until it has done `pasosAntes` lines (or ends).
    bool fin = false;
    const auto leer = [&](int timeoutMs) {
        pollfd p{tuberia[0], POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0) return;
        char buf[256];
        const ssize_t n = ::read(tuberia[0], buf, sizeof buf);
        if (n <= 0) {
            fin = true;
            return;
        }
        for (ssize_t i = 0; i < n; ++i)
            if (buf[i] == 'I')
                h.pasos = 0;
            else if (buf[i] == 'P')
                ++h.pasos;
    };
    QElapsedTimer limite;
    limite.start();
    while (!fin && limite.elapsed() < 120000 && (pasosAntes < 0 || h.pasos < pasosAntes))
        leer(200);
    if (!fin && pasosAntes >= 0) {
        if (retrasoUs > 0) ::usleep(static_cast<useconds_t>(retrasoUs));
        ::kill(pid, SIGKILL);
    } else if (!fin) {
        // A child that never ends is a failure, not a wait for ever.
        ADD_FAILURE() << "El proceso hijo no terminó en dos minutos";
        ::kill(pid, SIGKILL);
    }
    int estado = 0;
    while (::waitpid(pid, &estado, 0) < 0 && errno == EINTR) {
    }
    // What it reported before it died (the pipe ends with it).
    while (!fin)
        leer(1000);
    ::close(tuberia[0]);
    if (WIFSIGNALED(estado) && WTERMSIG(estado) == SIGKILL)
        h.matado = true;
    else {
        h.matado = false;
        h.estadoSalida = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    }
    QFile f(registro);
    if (f.open(QIODevice::ReadOnly)) h.registro = QString::fromLocal8Bit(f.readAll());
    QFile::remove(registro);
    return h;
}

// One original line as the database holds it.
struct Linea
{
    int id = 0;
    int n = 0;
    bool solucionada = false;
};

// Checks that every original line is solved with all of it or untouched, that the notes and
// the internal RMAs hold exactly the lines solved (each once), that nothing was left over
// from a line's unit that did not finish, and that stock equals movements. Returns the lines.
QVector<Linea> comprobarCoherencia(Base &b, int movimientosIniciales)
{
    QVector<Linea> r;
    const auto filasLineas = b.filas(QStringLiteral(
        "SELECT L.IDLINRMA, L.LINEA, COALESCE(L.SOLUCIONADO, 0), L.TIPOSOLUCION, "
        "L.CANTIDADENTRADA1, L.IMPORTEABONO, L.DETALLEREPARACION, L.MOVENTRADA1, L.MOVSALIDA1, "
        "L.NUMSERIEENTRADA, L.NOMBREARTICULO, L.CANTIDADNUEVO1\n"
        "FROM LINEASRMACLIENTES L INNER JOIN CABECERARMACLIENTES C ON (C.IDCABRMA = L.CABRMA)\n"
        "WHERE C.CLIENTE = :C ORDER BY L.LINEA"),
                                          {{QStringLiteral("C"), kCliente}});
    // Credit notes: their lines by article name, and "series/number" by note.
    QMap<QString, QVector<int>> lineasNota;
    QMap<QString, double> importeNota;
    for (const auto &f : b.filas(QStringLiteral("SELECT NOMBREARTICULO, ALBARANVENTA, "
                                                "CANTIDADSTOCK1, IMPORTELINEA FROM "
                                                "LINEASALBARANVENTA"))) {
        // The note line carries the quantity credited, negative.
        const int n = f[0].toString().mid(QStringLiteral("Devuelto ").size()).toInt();
        EXPECT_EQ(f[2].toDouble(), parcial(n) ? -2.0 : -1.0)
            << "línea de albarán de " << f[0].toString().toStdString();
        lineasNota[f[0].toString()].append(f[1].toInt());
        importeNota.insert(f[0].toString(), f[3].toDouble());
    }
    QMap<int, QString> notas;
    for (const auto &f : b.filas(QStringLiteral(
             "SELECT A.IDALBARANESVENTA, S.CODIGO || '/' || A.NUMERO, A.CLIENTE, "
             "(SELECT COUNT(*) FROM LINEASALBARANVENTA L WHERE L.ALBARANVENTA = "
             "A.IDALBARANESVENTA) FROM ALBARANESVENTA A INNER JOIN SERIESDOCUMENTOS S ON "
             "(S.IDSERIESDOCUMENTOS = A.SERIEDOCUMENTO)"))) {
        notas.insert(f[0].toInt(), f[1].toString());
        EXPECT_EQ(f[2].toInt(), kClienteAbono);
        EXPECT_GT(f[3].toInt(), 0) << "albarán sin líneas " << f[1].toString().toStdString();
    }
    // Internal RMAs: their lines by the fault text copied from the credited line.
    QMap<QString, QVector<QVector<QVariant>>> lineasInterno;
    for (const auto &f : b.filas(
             QStringLiteral("SELECT L.DETALLEAVERIA, L.IDLINRMA, L.MOVSALIDA, L.MOVENTRADA, "
                            "L.NUMSERIEENTRADA FROM LINEASRMACLIENTES L INNER JOIN "
                            "CABECERARMACLIENTES C ON (C.IDCABRMA = L.CABRMA) WHERE C.CLIENTE = "
                            ":C"),
             {{QStringLiteral("C"), kClienteEmpresa}}))
        lineasInterno[f[0].toString()].append(f);
    for (const auto &f : b.filas(QStringLiteral("SELECT C.RMAASIGNADO, (SELECT COUNT(*) FROM "
                                                "LINEASRMACLIENTES L WHERE L.CABRMA = "
                                                "C.IDCABRMA) FROM CABECERARMACLIENTES C WHERE "
                                                "C.CLIENTE = :C"),
                                 {{QStringLiteral("C"), kClienteEmpresa}}))
        EXPECT_GT(f[1].toInt(), 0) << "RMA interno sin líneas " << f[0].toString().toStdString();
    // Every movement (code of its type, article, warehouse) and every unit (line, state,
    // available), read once.
    QMap<int, QVector<QVariant>> movimientos;
    for (const auto &f : b.filas(QStringLiteral(
             "SELECT M.IDMOVIMIENTOSALMACEN, T.CODIGO, M.ARTICULO, M.ALMACEN FROM "
             "MOVIMIENTOSALMACEN M INNER JOIN TIPOSMOVIMIENTOSALMACEN T ON "
             "(T.IDTIPOSMOVIMIENTOSALMACEN = M.TIPOMOVIMIENTO)")))
        movimientos.insert(f[0].toInt(), f);
    QMap<int, QVector<QVariant>> unidades;
    for (const auto &f : b.filas(QStringLiteral("SELECT IDNUMEROSSERIE, LINEARMACLIENTES, "
                                                "ESTADO, DISPONIBLE FROM NUMEROSSERIE")))
        unidades.insert(f[0].toInt(), f);
    const auto existeMovimiento = [&](const QVariant &id, const QString &tipo, int articulo) {
        const QVector<QVariant> m = movimientos.value(id.isNull() ? 0 : id.toInt());
        return !m.isEmpty() && m[1].toString() == tipo && m[2].toInt() == articulo &&
               m[3].toInt() == kAlmacen;
    };

    // The lines split off from a partial credit: by name, unsolved, with the rest (1).
    QMap<QString, int> restos;
    int movimientosEsperados = movimientosIniciales;
    for (const auto &f : filasLineas) {
        const int n = f[1].toInt();
        const QString nombre = f[10].toString();
        if (n > kLineas) {
            EXPECT_EQ(f[2].toInt(), 0) << "resto " << nombre.toStdString();
            EXPECT_EQ(f[4].toDouble(), 1.0) << "resto " << nombre.toStdString();
            ++restos[nombre];
            continue;
        }
        SCOPED_TRACE(nombre.toStdString());
        EXPECT_EQ(nombre, nombreLinea(n));
        Linea l{f[0].toInt(), n, f[2].toInt() == 1};
        r.append(l);
        const int articulo = conSerie(n) ? 50 : 51;
        const QVector<int> enNotas = lineasNota.value(nombre);
        const auto enInterno = lineasInterno.value(averiaLinea(n));
        if (l.solucionada) {
            EXPECT_EQ(f[3].toString(), QStringLiteral("A"));
            EXPECT_EQ(f[4].toDouble(), parcial(n) ? 2.0 : 1.0);
            // The credit's amount, on the line and (negative) on its note line.
            EXPECT_NE(f[5].toDouble(), 0.0);
            EXPECT_DOUBLE_EQ(importeNota.value(nombre), -f[5].toDouble());
            // Its line on exactly one note, the one its repair text names.
            EXPECT_EQ(enNotas.size(), 1);
            if (!enNotas.isEmpty()) {
                EXPECT_TRUE(f[6].toString().startsWith(
                    kMemo + QStringLiteral("\r\n\r\nGenerado Albarán Nº.: ") +
                    notas.value(enNotas[0]) + QStringLiteral("  con Fecha: ")))
                    << f[6].toString().toStdString();
            }
            // A line that had not entered the stock: its entry and exit, through the line.
            if (enAlmacen(n)) {
                EXPECT_TRUE(f[7].isNull());
                EXPECT_TRUE(f[8].isNull());
            } else {
                EXPECT_TRUE(existeMovimiento(f[7], QStringLiteral("ERP"), articulo));
                EXPECT_TRUE(existeMovimiento(f[8], QStringLiteral("SRC"), articulo));
                movimientosEsperados += 2;
            }
            // Its line on exactly one internal RMA, with that line's movements and its unit.
            EXPECT_EQ(enInterno.size(), 1);
            if (enInterno.size() == 1) {
                const auto &i = enInterno[0];
                EXPECT_TRUE(existeMovimiento(i[2], QStringLiteral("SRC"), articulo));
                EXPECT_TRUE(existeMovimiento(i[3], QStringLiteral("ERR"), articulo));
                movimientosEsperados += 2;
                EXPECT_EQ(i[4].toInt(), f[9].toInt());
                if (conSerie(n)) {
                    const QVector<QVariant> u = unidades.value(f[9].toInt());
                    EXPECT_EQ(u.value(1).toInt(), i[1].toInt());
                    EXPECT_EQ(u.value(2).toString(), QStringLiteral("REP"));
                }
            }
        } else {
            EXPECT_TRUE(f[3].isNull());
            EXPECT_EQ(f[4].toDouble(), parcial(n) ? 3.0 : 1.0);
            EXPECT_TRUE(f[6].isNull());
            EXPECT_TRUE(f[7].isNull());
            EXPECT_TRUE(f[8].isNull());
            EXPECT_TRUE(f[11].isNull());
            EXPECT_TRUE(enNotas.isEmpty());
            EXPECT_TRUE(enInterno.isEmpty());
            if (conSerie(n)) {
                const QVector<QVariant> u = unidades.value(f[9].toInt());
                EXPECT_EQ(u.value(1).toInt(), l.id);
                EXPECT_TRUE(u.value(2).isNull());
                EXPECT_EQ(u.value(3).toInt(), 0);
            }
        }
    }
    // A split line has exactly one rest when solved and none when untouched.
    for (const Linea &l : r) {
        if (parcial(l.n)) {
            EXPECT_EQ(restos.value(nombreLinea(l.n)), l.solucionada ? 1 : 0)
                << nombreLinea(l.n).toStdString();
        }
    }
    // Nothing on a note or an internal RMA that is not an original line solved.
    int enNotas = 0, enInterno = 0;
    for (auto it = lineasNota.cbegin(); it != lineasNota.cend(); ++it)
        enNotas += it.value().size();
    for (auto it = lineasInterno.cbegin(); it != lineasInterno.cend(); ++it)
        enInterno += it.value().size();
    const int solucionadas =
        static_cast<int>(std::count_if(r.cbegin(), r.cend(), [](const Linea &l) {
            return l.solucionada;
        }));
    EXPECT_EQ(enNotas, solucionadas);
    EXPECT_EQ(enInterno, solucionadas);
    // No movement left from a unit that did not finish.
    EXPECT_EQ(movimientos.size(), movimientosEsperados);
    // Stock equals its movements; the repair counter equals the entries into repair.
    const auto descuadres = b.filas(QStringLiteral(
        "SELECT AA.ARTICULOCARACTERISTICA, AA.ALMACEN, AA.STOCKACTUAL1, COALESCE((\n"
        "  SELECT SUM(CASE WHEN T.ENTRADASALIDA = 'S' THEN -M.CANTIDADSTOCK1\n"
        "                  ELSE M.CANTIDADSTOCK1 END)\n"
        "  FROM MOVIMIENTOSALMACEN M INNER JOIN TIPOSMOVIMIENTOSALMACEN T ON\n"
        "    (T.IDTIPOSMOVIMIENTOSALMACEN = M.TIPOMOVIMIENTO)\n"
        "  WHERE M.ARTICULO = AA.ARTICULOCARACTERISTICA AND M.ALMACEN = AA.ALMACEN AND\n"
        "    T.CODIGO <> 'ERR'), 0), COALESCE(AA.REPARACION, 0), COALESCE((\n"
        "  SELECT SUM(M.CANTIDADSTOCK1) FROM MOVIMIENTOSALMACEN M INNER JOIN\n"
        "    TIPOSMOVIMIENTOSALMACEN T ON (T.IDTIPOSMOVIMIENTOSALMACEN = M.TIPOMOVIMIENTO)\n"
        "  WHERE M.ARTICULO = AA.ARTICULOCARACTERISTICA AND M.ALMACEN = AA.ALMACEN AND\n"
        "    T.CODIGO = 'ERR'), 0)\n"
        "FROM ARTICULOSALMACEN AA"));
    for (const auto &f : descuadres) {
        EXPECT_DOUBLE_EQ(f[2].toDouble(), f[3].toDouble())
            << "stock del artículo " << f[0].toInt() << " en el almacén " << f[1].toInt();
        EXPECT_DOUBLE_EQ(f[4].toDouble(), f[5].toDouble())
            << "reparación del artículo " << f[0].toInt() << " en el almacén " << f[1].toInt();
    }
    return r;
}

int cuantasSolucionadas(const QVector<Linea> &lineas)
{
    return static_cast<int>(
        std::count_if(lineas.cbegin(), lineas.cend(), [](const Linea &l) { return l.solucionada; }));
}

// The second run of the same RMA, on the lines the first left untouched; then all are solved,
// the second run's lines on a note of their own.
void segundaPasada(const QString &ruta, int movimientosIniciales, const QVector<Linea> &antes,
                   int notasAntes)
{
    QSet<int> pendientes;
    for (const Linea &l : antes)
        if (!l.solucionada) pendientes.insert(l.id);
    if (pendientes.isEmpty()) return;
    const SolucionGlobal::Resultado r = solucionar(ruta, pendientes);
    EXPECT_TRUE(r.fallo.isEmpty()) << r.fallo.toStdString();
    EXPECT_EQ(r.solucionadas.size(), pendientes.size());
    Base b(ruta);
    const QVector<Linea> lineas = comprobarCoherencia(b, movimientosIniciales);
    EXPECT_EQ(cuantasSolucionadas(lineas), kLineas);
    // The second run made one note of its own, holding exactly the lines it solved.
    EXPECT_EQ(b.valor(QStringLiteral("SELECT COUNT(*) FROM ALBARANESVENTA")).toInt(),
              notasAntes + 1);
    EXPECT_EQ(b.valor(QStringLiteral("SELECT COUNT(*) FROM LINEASALBARANVENTA WHERE "
                                     "ALBARANVENTA = :A"),
                      {{QStringLiteral("A"), r.idAlbaran}})
                  .toInt(),
              pendientes.size());
}

} // namespace

// Not a test of its own: the child process of the test below (it does nothing unless run by
// it, with the database and the pipe in its environment).
TEST(SolucionGlobalMuerte, ProcesoHijo)
{
    const QString ruta = QString::fromLocal8Bit(qgetenv(kEnvBase));
    const int fd = qEnvironmentVariableIntValue(kEnvTuberia);
    if (ruta.isEmpty() || fd <= 0) GTEST_SKIP() << "Solo como proceso hijo de la prueba de muerte";
    MensajesHijo mensajes(fd);
    const SolucionGlobal::Resultado r = solucionar(ruta);
    EXPECT_TRUE(r.fallo.isEmpty()) << r.fallo.toStdString();
    EXPECT_EQ(r.solucionadas.size(), kLineas);
}

TEST(SolucionGlobalMuerte, MatarEnCualquierMomentoDejaCadaLineaEntera)
{
    RMA_EXIGIR_BASE_DATOS();
    MensajesGuion mensajes;
    const QString original = carpetaPruebas() + QStringLiteral("/muerte_original.fdb");
    prepararBase(original);
    if (HasFatalFailure()) return;
    int movimientosIniciales = 0;
    {
        Base b(original);
        movimientosIniciales =
            b.valor(QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTOSALMACEN")).toInt();
        const auto lineas = comprobarCoherencia(b, movimientosIniciales);
        ASSERT_EQ(lineas.size(), kLineas);
        ASSERT_EQ(cuantasSolucionadas(lineas), 0);
    }
    const QString ruta = carpetaPruebas() + QStringLiteral("/muerte.fdb");
    const auto copiar = [&] {
        QFile::remove(ruta);
        return QFile::copy(original, ruta);
    };

    // One run not killed: everything solved, one note and one internal RMA; and the time a
    // line takes, for the moments within a line.
    ASSERT_TRUE(copiar());
    QElapsedTimer reloj;
    reloj.start();
    const Hijo entero = lanzarHijo(ruta, -1, 0);
    const qint64 usPorLinea = std::max<qint64>(reloj.nsecsElapsed() / 1000 / kLineas, 1);
    ASSERT_FALSE(entero.matado);
    ASSERT_EQ(entero.estadoSalida, 0) << entero.registro.toStdString();
    ASSERT_EQ(entero.pasos, kLineas) << entero.registro.toStdString();
    {
        Base b(ruta);
        EXPECT_EQ(cuantasSolucionadas(comprobarCoherencia(b, movimientosIniciales)), kLineas);
        EXPECT_EQ(b.valor(QStringLiteral("SELECT COUNT(*) FROM ALBARANESVENTA")).toInt(), 1);
        EXPECT_EQ(b.valor(QStringLiteral("SELECT COUNT(*) FROM CABECERARMACLIENTES WHERE "
                                         "CLIENTE = :C"),
                          {{QStringLiteral("C"), kClienteEmpresa}})
                      .toInt(),
                  1);
    }

    unsigned semilla = kSemilla;
    if (qEnvironmentVariableIsSet("RMA_SEMILLA_MUERTE"))
        semilla = static_cast<unsigned>(qEnvironmentVariableIntValue("RMA_SEMILLA_MUERTE"));
    std::mt19937 azar(semilla);
    std::printf("semilla %u, %lld us por línea\n", semilla, static_cast<long long>(usPorLinea));
    int matados = 0, aMedias = 0;
    for (int i = 0; i < kMuertes; ++i) {
        // After 0 to kLineas - 1 lines, and somewhere within the next one.
        const int pasos = static_cast<int>(azar() % kLineas);
        const qint64 retraso = static_cast<qint64>(azar() % static_cast<unsigned>(usPorLinea));
        SCOPED_TRACE(QStringLiteral("semilla %1, muerte %2: tras %3 líneas + %4 us")
                         .arg(semilla)
                         .arg(i)
                         .arg(pasos)
                         .arg(retraso)
                         .toStdString());
        ASSERT_TRUE(copiar());
        const Hijo h = lanzarHijo(ruta, pasos, retraso);
        std::printf("muerte %d: tras %d líneas + %lld us: %s, %d líneas avisadas\n", i, pasos,
                    static_cast<long long>(retraso), h.matado ? "matado" : "terminó", h.pasos);
        ASSERT_GE(h.pasos, 0) << h.registro.toStdString();
        if (h.matado) ++matados;
        QVector<Linea> lineas;
        int notas = 0;
        {
            Base b(ruta);
            lineas = comprobarCoherencia(b, movimientosIniciales);
            notas = b.valor(QStringLiteral("SELECT COUNT(*) FROM ALBARANESVENTA")).toInt();
        }
        // Lines are solved in order: those reported are solved, and at most one more (killed
        // after its commit, before its report).
        const int solucionadas = cuantasSolucionadas(lineas);
        EXPECT_GE(solucionadas, h.pasos);
        EXPECT_LE(solucionadas, h.pasos + 1);
        for (const Linea &l : lineas)
            EXPECT_EQ(l.solucionada, l.n <= solucionadas) << "línea " << l.n;
        if (solucionadas > 0 && solucionadas < kLineas) ++aMedias;
        segundaPasada(ruta, movimientosIniciales, lineas, notas);
        if (HasFailure()) break;
    }
    std::printf("%d de %d procesos matados a mitad; %d dejaron parte solucionada\n", matados,
                kMuertes, aMedias);
    EXPECT_GE(matados, kMuertes / 2);
    QFile::remove(ruta);
    QFile::remove(original);
}
