// Measures the dataset layer against the raw Firebird OO API on the embedded engine:
// fetching 100,000 rows and inserting 10,000 rows in one unit of work.
// Prints the times and the ratios dataset/raw (goals: fetch <= 1.5, insert <= 2.0), and the
// time of editing one column of 10,000 rows with the statement of the changed columns checked
// against their values as read, against a whole-row update by the key (goal: no slower).

#include "data/Conexion.h"
#include "data/Proceso.h"
#include "data/Sentencia.h"
#include "data/TbvIBDataSet.h"
#include "data/TbvIBQuery.h"
#include "data/Transaccion.h"
#include "data/UnidadDeTrabajo.h"

#include <firebird/Interface.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <cstring>
#include <vector>

using namespace rma;
using namespace Firebird;

namespace {

constexpr int kFilasLectura = 100000;
constexpr int kFilasAlta = 10000;

// leerCrudo reads the output message by column position, so this order matters: position 0 is ID
// and position 2 is NOMBRE.
const char *kSelect = "select ID, CODIGO, NOMBRE, PRECIO, FECHA from ARTICULOS";

// Takes the vector by value, so sorting leaves the caller's samples as they were, and returns the
// element at size / 2: with the five runs measured here that is index 2, the true middle; with an
// even count such as six it is index 3, the upper of the two middle values. An empty vector must
// not be passed.
double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The raw loop: prepare, open, fetch into the message buffer and touch every column.
double leerCrudo(Conexion &c, Transaccion &t)
{
    QElapsedTimer reloj;
    reloj.start();
    // One status object serves every call. CheckStatusWrapper records errors without throwing, so
    // a failed fetch just ends the loop, because fetchNext no longer returns RESULT_OK.
    CheckStatusWrapper st(fb_get_master_interface()->getStatus());
    IStatement *stmt = c.attachment()->prepare(&st, t.handle(), 0, kSelect, 1,
                                               IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata *meta = stmt->getOutputMetadata(&st);
    // The buffer is sized from the output metadata, so one fetch fills a whole row message; each
    // column is then found at its getOffset position.
    std::vector<unsigned char> buf(meta->getMessageLength(&st));
    IResultSet *rs = stmt->openCursor(&st, t.handle(), nullptr, nullptr, meta, 0);
    long long suma = 0;
    int filas = 0;
    while (rs->fetchNext(&st, buf.data()) == IStatus::RESULT_OK) {
        int id;
        // The bytes are copied out with memcpy, so nothing depends on how the buffer is aligned.
        std::memcpy(&id, buf.data() + meta->getOffset(&st, 0), sizeof id);
        unsigned short len;
        // A varchar column starts with a 2-byte length in the message; reading only that length
        // touches NOMBRE without copying its characters.
        std::memcpy(&len, buf.data() + meta->getOffset(&st, 2), sizeof len);
        suma += id + len;
        ++filas;
    }
    // Everything is released in the reverse order of creation: cursor, metadata, statement,
    // status.
    rs->close(&st);
    meta->release();
    stmt->free(&st);
    st.dispose();
    // A wrong row count is only printed, so the time is still returned and reported.
    if (filas != kFilasLectura) std::printf("¡filas leídas %d!\n", filas);
    // The volatile store keeps the compiler from discarding a loop whose only result is suma.
    volatile long long sumidero = suma;
    (void)sumidero;
    // nanoseconds / 1e6 gives milliseconds; prepare and cleanup are included, as leerConjunto
    // includes its open and close.
    return static_cast<double>(reloj.nsecsElapsed()) / 1e6;
}

double leerConjunto(Transaccion &t)
{
    QElapsedTimer reloj;
    reloj.start();
    TbvIBQuery q(&t);
    q.SQL = QStringList{QString::fromLatin1(kSelect)};
    q.abrir();
    // leerTodo fetches every row, so the count check and the time cover the full read and not only
    // a first batch.
    q.leerTodo();
    if (q.recuento() != kFilasLectura) std::printf("¡filas leídas %d!\n", q.recuento());
    q.cerrar();
    return static_cast<double>(reloj.nsecsElapsed()) / 1e6;
}

double insertarCrudo(Conexion &c, Transaccion &t, int base)
{
    QElapsedTimer reloj;
    reloj.start();
    CheckStatusWrapper st(fb_get_master_interface()->getStatus());
    // Prepared once and executed per row; the timing includes the commit at the end.
    IStatement *stmt = c.attachment()->prepare(
        &st, t.handle(), 0, "insert into ALTAS (ID, CODIGO, NOMBRE, PRECIO) values (?, ?, ?, ?)", 1,
        IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata *meta = stmt->getInputMetadata(&st);
    std::vector<unsigned char> buf(meta->getMessageLength(&st));
    for (int i = 0; i < kFilasAlta; ++i) {
        // Zeroing the buffer for each row clears the null indicators (0 means not null) and any
        // bytes left by a longer text in the previous row.
        std::fill(buf.begin(), buf.end(), 0);
        const int id = base + i;
        std::memcpy(buf.data() + meta->getOffset(&st, 0), &id, sizeof id);
        const QByteArray codigo = QByteArray("C") + QByteArray::number(id);
        // The name is copied as raw bytes with no character-set conversion; the literal is split
        // after each hex escape so that the letters following it are not read as part of the
        // escape.
        const QByteArray nombre = QByteArray("Art\xED"
                                             "culo n\xFA"
                                             "mero ") +
                                  QByteArray::number(id);
        // k = 1 and k = 2 are CODIGO and NOMBRE, both varchar: a 2-byte length at the column's
        // offset, then the bytes right after it.
        for (int k : {1, 2}) {
            const QByteArray &b = k == 1 ? codigo : nombre;
            const auto len = static_cast<unsigned short>(b.size());
            std::memcpy(buf.data() + meta->getOffset(&st, static_cast<unsigned>(k)), &len, 2);
            std::memcpy(buf.data() + meta->getOffset(&st, static_cast<unsigned>(k)) + 2,
                        b.constData(), len);
        }
        // Example: row i = 4 gets a price of 5.0.
        const double precio = i * 1.25;
        std::memcpy(buf.data() + meta->getOffset(&st, 3), &precio, sizeof precio);
        stmt->execute(&st, t.handle(), meta, buf.data(), nullptr, nullptr);
        // Errors do not throw with this wrapper, so the state is checked after each execute; the
        // first failure stops the loop, but the commit below still runs.
        if (st.getState() & IStatus::STATE_ERRORS) {
            std::printf("error en el alta cruda\n");
            break;
        }
    }
    // commitRetaining commits the rows and keeps t usable for the later rounds.
    t.commitRetaining();
    meta->release();
    stmt->free(&st);
    st.dispose();
    return static_cast<double>(reloj.nsecsElapsed()) / 1e6;
}

double insertarConjunto(Transaccion &t, int base)
{
    QElapsedTimer reloj;
    reloj.start();
    TbvIBDataSet ds(&t);
    ds.configurarComoModulo();
    // The select matches no rows; opening it only gives the dataset its columns.
    // configurarActualizacion names ALTAS with key ID as the table that grabar writes to.
    ds.SQL =
        QStringList{QStringLiteral("select ID, CODIGO, NOMBRE, PRECIO from ALTAS where 1 = 0")};
    ds.configurarActualizacion(QStringLiteral("ALTAS"), {QStringLiteral("ID")});
    ds.abrir();
    {
        // All 10,000 grabar calls go into one unit of work that is confirmed once, as the raw path
        // commits once.
        UnidadDeTrabajo u(t);
        for (int i = 0; i < kFilasAlta; ++i) {
            const int id = base + i;
            ds.anadir();
            ds.campo(QStringLiteral("ID")).fijarValor(id);
            ds.campo(QStringLiteral("CODIGO")).fijarValor(QStringLiteral("C%1").arg(id));
            ds.campo(QStringLiteral("NOMBRE"))
                .fijarValor(QStringLiteral("Artículo número %1").arg(id));
            ds.campo(QStringLiteral("PRECIO")).fijarValor(i * 1.25);
            ds.grabar();
        }
        u.confirmar();
    }
    return static_cast<double>(reloj.nsecsElapsed()) / 1e6;
}

// Edits the name of every row of ALTAS with ID in [desde, desde + n) in one unit of work.
// With `filaEntera` the modify statement writes every column by the key (the form the dataset
// generated before it wrote only the changed columns, checked against their values as read).
double modificarConjunto(Transaccion &t, int desde, int n, bool filaEntera, int vuelta)
{
    TbvIBDataSet ds(&t);
    ds.configurarComoModulo();
    ds.SQL = QStringList{
        QStringLiteral("select ID, CODIGO, NOMBRE, PRECIO from ALTAS where ID >= %1 and ID < %2")
            .arg(desde)
            .arg(desde + n)};
    ds.configurarActualizacion(QStringLiteral("ALTAS"), {QStringLiteral("ID")});
    if (filaEntera)
        ds.ModifySQL = {QStringLiteral("update ALTAS set CODIGO = :CODIGO, NOMBRE = :NOMBRE, "
                                       "PRECIO = :PRECIO where ID = :OLD_ID")};
    ds.abrir();
    ds.leerTodo();
    // Opening and fetching every row happen before the timer starts, so only the edits and their
    // confirmation are measured.
    QElapsedTimer reloj;
    reloj.start();
    {
        UnidadDeTrabajo u(t);
        for (int i = 0; i < ds.recuento(); ++i) {
            ds.moverA(i);
            ds.editar();
            // The round number in the text makes every round write a value different from the one
            // read, so each row really changes, even on rows edited in earlier rounds.
            ds.campo(QStringLiteral("NOMBRE"))
                .fijarValor(QStringLiteral("Cambiado %1 en la vuelta %2").arg(ds.campo(QStringLiteral("ID")).comoTexto()).arg(vuelta));
            ds.grabar();
        }
        u.confirmar();
    }
    return static_cast<double>(reloj.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    prepararProceso();
    QCoreApplication app(argc, argv);
    const QString ruta = QDir::tempPath() + QStringLiteral("/rma_bench_acceso.fdb");
    // Any file left from an earlier run is removed first, because crearBaseDatos creates a new
    // database at the path.
    QFile::remove(ruta);
    ParametrosConexion p;
    p.baseDatos = ruta;
    p.usuario = QStringLiteral("SYSDBA");
    p.clave = QStringLiteral("masterkey");
    Conexion c;
    c.crearBaseDatos(p);
    Transaccion t(c);
    for (const char *ddl :
         {"create table ARTICULOS (ID integer not null primary key, CODIGO varchar(10), "
          "NOMBRE varchar(40), PRECIO double precision, FECHA timestamp)",
          "create table ALTAS (ID integer not null primary key, CODIGO varchar(10), "
          "NOMBRE varchar(40), PRECIO double precision)"}) {
        Sentencia s(t);
        s.preparar(QString::fromLatin1(ddl));
        s.ejecutar();
        // Each DDL statement is committed before anything uses its table.
        t.commitRetaining();
    }
    {
        Sentencia ins(t);
        // One prepared statement inserts all 100,000 rows, which are committed once.
        ins.preparar(QStringLiteral("insert into ARTICULOS values (:ID, :C, :N, :P, :F)"));
        const QDateTime f(QDate(2026, 1, 1), QTime(10, 0));
        for (int i = 0; i < kFilasLectura; ++i) {
            ins.fijar(QStringLiteral("ID"), i);
            ins.fijar(QStringLiteral("C"), QStringLiteral("A%1").arg(i));
            ins.fijar(QStringLiteral("N"), QStringLiteral("Artículo de prueba %1").arg(i));
            ins.fijar(QStringLiteral("P"), i * 0.5);
            ins.fijar(QStringLiteral("F"), f);
            ins.ejecutar();
        }
        t.commitRetaining();
    }

    std::vector<double> crudo, conjunto, altaCruda, altaConjunto;
    // Five rounds, each timing all four operations, give five samples per median. The insert IDs
    // interleave and never overlap: for r = 0, raw rows use 1,000,000–1,009,999 and dataset rows
    // 1,010,000–1,019,999; for r = 1 they start at 1,020,000 and 1,030,000.
    for (int r = 0; r < 5; ++r) {
        crudo.push_back(leerCrudo(c, t));
        conjunto.push_back(leerConjunto(t));
        altaCruda.push_back(insertarCrudo(c, t, 1000000 + r * 2 * kFilasAlta));
        altaConjunto.push_back(insertarConjunto(t, 1000000 + (r * 2 + 1) * kFilasAlta));
    }
    // Two batches the dataset inserted, each edited once a round; the statement forms swap
    // batches every round, so neither always meets the same rows or goes second.
    std::vector<double> modFila, modCambios;
    for (int r = 0; r < 6; ++r) {
        // a and b are the dataset batches from rounds 0 and 1 (starting at 1,010,000 and
        // 1,030,000), both inserted by the loop above.
        const int a = 1000000 + kFilasAlta, b = 1000000 + 3 * kFilasAlta;
        if (r % 2 == 0) {
            modFila.push_back(modificarConjunto(t, a, kFilasAlta, true, r));
            modCambios.push_back(modificarConjunto(t, b, kFilasAlta, false, r));
        } else {
            modCambios.push_back(modificarConjunto(t, a, kFilasAlta, false, r));
            modFila.push_back(modificarConjunto(t, b, kFilasAlta, true, r));
        }
    }
    // A ratio above 1 means the dataset layer was slower than the raw API.
    const double l1 = mediana(crudo), l2 = mediana(conjunto);
    const double a1 = mediana(altaCruda), a2 = mediana(altaConjunto);
    std::printf("Lectura de %d filas: OO API %.1f ms, TbvIBQuery %.1f ms, proporción %.2f "
                "(objetivo <= 1.5)\n",
                kFilasLectura, l1, l2, l2 / l1);
    std::printf("Alta de %d filas: OO API %.1f ms, TbvIBDataSet %.1f ms, proporción %.2f (objetivo "
                "<= 2.0)\n",
                kFilasAlta, a1, a2, a2 / a1);
    const double m1 = mediana(modFila), m2 = mediana(modCambios);
    std::printf("Modificación de %d filas: fila entera por la clave %.1f ms, columnas cambiadas "
                "comprobadas %.1f ms, proporción %.2f (objetivo <= 1.0)\n",
                kFilasAlta, m1, m2, m2 / m1);
    // The final commit and the disconnect come before the file is removed.
    t.commit();
    c.desconectar();
    QFile::remove(ruta);
    return 0;
}
