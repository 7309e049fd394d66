// One user operation of the customer RMA module is one unit of work: what leaves the database
// waits for its commit, the module's own updates ask no user permission and commit nothing the
// user has not confirmed.

#include "EntornoRMAClientes.h"
#include "data/OperacionAbortada.h"
#include "data/UnidadDeTrabajo.h"

#include "data/ErrorBaseDatos.h"
#include "rma_clientes/ReglasMantenimientoRMAClientes.h"

#include <gtest/gtest.h>

using namespace rma;
using namespace rma::pruebas;

namespace {

using E = EntornoRMAClientes;

// First column of the first row of a query, used for single-value checks.
QVariant valorBd(E &e, const QString &sql)
{
    return e.fila(sql).value(0);
}

// The dispatch notices through the module's hooks, counted; each records whether the header's
// dispatch was already committed (seen from another attachment) when the notice went out.
struct Avisos
{
    // Turns on email and SMS notices for solutions and replaces both module hooks. Every notice
    // then runs through anotar and nothing leaves the test.
    explicit Avisos(E &e) : m_e(e)
    {
        e.preferencias.CorreoSolucion = 1;
        e.preferencias.SMSSolucion = 1;
        e.rma().enlaces.enviarAvisoEmail = [this](const AvisoEnvio &) { return anotar(correos); };
        e.rma().enlaces.enviarAvisoSMS = [this](const AvisoEnvio &) { return anotar(sms); };
    }
    // Counts the notice in the given counter. If the query finds no header with a stored
    // FECHAENVIO, it also counts the notice as sent before its save was committed. The return
    // value is the hook's answer to the module.
    bool anotar(int &contador)
    {
        ++contador;
        if (valorBd(m_e, QStringLiteral("SELECT COUNT(*) FROM CABECERARMACLIENTES "
                                         "WHERE FECHAENVIO IS NOT NULL"))
                .toInt() == 0)
            ++sinConfirmar;
        return enviar;
    }
    E &m_e;
    int correos = 0;
    int sms = 0;
    int sinConfirmar = 0;
    // What both hooks answer. False makes the module see the notice as not sent.
    bool enviar = true;
};

// The save button of the screen: the rules' preparation, then the post.
void grabarComoElUsuario(E &e)
{
    // The rules' preparation followed by the post, in the order the save button uses. A bare
    // grabar() skips the preparation, and the second test uses it as a post nobody asked to
    // dispatch.
    ReglasMantenimientoRMAClientes reglas(e.rma(), e.modulos->contexto);
    reglas.prepararGrabacion(false);
    e.cabecera().grabar();
}

void ponerEnvio(E &e)
{
    // Leaves the header in edit with a carrier and a dispatch date, the values the dispatch notice
    // is about.
    TbvIBDataSet &c = e.cabecera();
    c.editar();
    c.campo(QStringLiteral("AGENCIATRANSPORTE")).fijarValor(1);
    c.campo(QStringLiteral("FECHAENVIO")).fijarValor(QDateTime(QDate(2026, 12, 1), QTime(10, 0)));
}

int avisoAnotado(E &e)
{
    // AVISOENVIOSN of the single line each test creates; the query takes the first row it finds.
    return valorBd(e, QStringLiteral("SELECT AVISOENVIOSN FROM LINEASRMACLIENTES")).toInt();
}

TEST(UnidadOperacionRMAClientes, ElAvisoDeEnvioSaleSoloTrasConfirmarLaGrabacion)
{
    RMA_EXIGIR_BASE_DATOS();
    struct Caso
    {
        const char *nombre;
        std::function<void(E &)> grabar;
        bool enviado; // the hooks answer that the notice went out
        int avisos;   // notices of each kind sent
        int anotado;  // AVISOENVIOSN afterwards
    };
    // Only a committed save, direct or inside a confirmed outer unit, sends one notice of each
    // kind and marks the line. A failed save or a rolled-back outer unit sends none. A hook
    // answering false still counts the notice but leaves the line unmarked.
    const Caso casos[] = {
        {"grabación confirmada", [](E &e) { grabarComoElUsuario(e); }, true, 1, 1},
        {"la grabación falla y se deshace",
         [](E &e) {
             // The header's history refuses the change: the whole save is undone.
             e.cabecera().campo(QStringLiteral("NOTASRMA")).fijarValor(QStringLiteral("RECHAZAR"));
             EXPECT_THROW(grabarComoElUsuario(e), ErrorBaseDatos);
         },
         true, 0, 0},
        {"dentro de una operación mayor que se deshace",
         [](E &e) {
             try {
                 // The outer unit of work owns the commit, so the save's notices must wait for it.
                 // Leaving the scope through the exception without confirmar is expected to drop
                 // them.
                 UnidadDeTrabajo exterior(e.transaccion());
                 grabarComoElUsuario(e);
                 throw std::runtime_error("la operación falla después");
             } catch (const std::runtime_error &) {
             }
         },
         true, 0, 0},
        {"dentro de una operación mayor que se confirma",
         [](E &e) {
             // Here the notices may go out only once confirmar commits the outer unit.
             UnidadDeTrabajo exterior(e.transaccion());
             grabarComoElUsuario(e);
             exterior.confirmar();
         },
         true, 1, 1},
        {"el aviso no sale: la línea no lo anota", [](E &e) { grabarComoElUsuario(e); }, false, 1, 0},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        E e;
        Avisos avisos(e);
        avisos.enviar = caso.enviado;
        // A trigger on HISTORIAL_RMA raises when the notes contain RECHAZAR. This lets a case make
        // the header's history insert fail inside the database.
        e.ejecutar(QStringLiteral("CREATE EXCEPTION HISTORIAL_RECHAZADO 'Historial rechazado'"));
        e.ejecutar(QStringLiteral(
            "CREATE TRIGGER HISTORIAL_RMA_PRUEBA FOR HISTORIAL_RMA BEFORE INSERT AS BEGIN "
            "IF (NEW.NOTAS CONTAINING 'RECHAZAR') THEN EXCEPTION HISTORIAL_RECHAZADO; END"));
        e.nuevaCabecera();
        e.nuevaLinea({{QStringLiteral("SOLUCIONADO"), 1}, {QStringLiteral("ESTADOARTICULO"), QStringLiteral("X")}});
        ponerEnvio(e);
        caso.grabar(e);
        EXPECT_EQ(avisos.correos, caso.avisos);
        EXPECT_EQ(avisos.sms, caso.avisos);
        // No case may send a notice while the dispatch it reports is still uncommitted.
        EXPECT_EQ(avisos.sinConfirmar, 0);
        EXPECT_EQ(avisoAnotado(e), caso.anotado);
        // Whatever the outcome, no action stays queued on the transaction and the user's save mark
        // is cleared.
        EXPECT_EQ(e.transaccion().accionesPendientes(), 0);
        EXPECT_FALSE(e.rma().grabadoPorUsuario());
        // Nothing dropped turns up at a later commit.
        e.transaccion().commitRetaining();
        EXPECT_EQ(avisos.correos, caso.avisos);
    }
}

TEST(UnidadOperacionRMAClientes, LaMarcaDeGrabacionDelUsuarioNoSobreviveASuGrabacion)
{
    RMA_EXIGIR_BASE_DATOS();
    struct Caso
    {
        const char *nombre;
        std::function<void(E &)> grabacionFallida;
    };
    // Three ways a user save ends without being written: refused before any write, failed in the
    // database, or cancelled. Each lambda leaves the header in edit with dispatch values again for
    // the later post.
    const Caso casos[] = {
        {"rechazada antes de escribir",
         [](E &e) {
             const QVariant cliente = e.cabecera().campo(QStringLiteral("CLIENTE")).valor();
             e.cabecera().campo(QStringLiteral("CLIENTE")).fijarValor(QVariant());
             // An empty customer stops the save with OperacionAbortada. The value is put back so
             // the later post can succeed.
             EXPECT_THROW(grabarComoElUsuario(e), OperacionAbortada);
             e.cabecera().campo(QStringLiteral("CLIENTE")).fijarValor(cliente);
         }},
        {"fallida en la base de datos",
         [](E &e) {
             e.cabecera().campo(QStringLiteral("NOTASRMA")).fijarValor(QStringLiteral("RECHAZAR"));
             EXPECT_THROW(grabarComoElUsuario(e), ErrorBaseDatos);
             // Edit mode with the dispatch values is restored only if the failed save left it.
             if (!e.cabecera().enEdicion()) ponerEnvio(e);
         }},
        {"cancelada",
         [](E &e) {
             // The mark is set by hand before cancelling, so the check below shows that cancelling
             // clears it.
             e.rma().marcarGrabadoPorUsuario();
             e.cabecera().cancelar();
             ponerEnvio(e);
         }},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        E e;
        Avisos avisos(e);
        e.ejecutar(QStringLiteral("CREATE EXCEPTION HISTORIAL_RECHAZADO 'Historial rechazado'"));
        e.ejecutar(QStringLiteral(
            "CREATE TRIGGER HISTORIAL_RMA_PRUEBA FOR HISTORIAL_RMA BEFORE INSERT AS BEGIN "
            "IF (NEW.NOTAS CONTAINING 'RECHAZAR') THEN EXCEPTION HISTORIAL_RECHAZADO; END"));
        e.nuevaCabecera();
        e.nuevaLinea({{QStringLiteral("SOLUCIONADO"), 1}, {QStringLiteral("ESTADOARTICULO"), QStringLiteral("X")}});
        ponerEnvio(e);
        caso.grabacionFallida(e);
        EXPECT_FALSE(e.rma().grabadoPorUsuario());
        // A later post nobody asked to dispatch (here the module's own, not the save button)
        // sends nothing.
        e.cabecera().campo(QStringLiteral("NOTASRMA")).fijarValor(QStringLiteral("Sin avisos"));
        // A bare post without the rules' preparation, after one of the failed saves above.
        e.cabecera().grabar();
        EXPECT_EQ(avisos.correos, 0);
        EXPECT_EQ(avisos.sms, 0);
        EXPECT_EQ(avisoAnotado(e), 0);
        EXPECT_FALSE(e.rma().grabadoPorUsuario());
    }
}

TEST(UnidadOperacionRMAClientes, LaLineaActualizaLaCabeceraSinPedirPermisoDeCabecera)
{
    RMA_EXIGIR_BASE_DATOS();
    E e;
    const int id = e.nuevaCabecera();
    e.nuevaLinea();
    // Both access settings are denied before the steps. The header update each line change
    // triggers must still show no dialog.
    e.negarPermiso(QStringLiteral("TIPOACCESO_LIN_RMACLIENTES"), QStringLiteral("E"));
    e.negarPermiso(QStringLiteral("TIPOACCESO_CAB_RMACLIENTES"), QStringLiteral("L"));
    // Cleared so any dialog left afterwards comes from the steps below.
    e.mensajes.dialogos.clear();
    // History size before the steps; only records added after it are counted.
    const auto antes = e.historial(id).size();

    // Solving the only line closes the header; a new pending line opens it again.
    const struct
    {
        const char *nombre;
        std::function<void()> cambio;
        const char *estado;
        int lineas;
    } pasos[] = {
        {"la línea se soluciona",
         [&] { e.editarLinea(1, {{QStringLiteral("ESTADOARTICULO"), QStringLiteral("S")}}); }, "C", 1},
        {"una línea nueva pendiente", [&] { e.nuevaLinea(); }, "P", 2},
    };
    for (const auto &paso : pasos) {
        SCOPED_TRACE(paso.nombre);
        paso.cambio();
        EXPECT_TRUE(e.mensajes.dialogos.empty()) << e.mensajes.ultimo().texto.toStdString();
        EXPECT_EQ(valorBd(e, QStringLiteral("SELECT COUNT(*) FROM LINEASRMACLIENTES")).toInt(), paso.lineas);
        EXPECT_EQ(valorBd(e, QStringLiteral("SELECT ESTADO FROM CABECERARMACLIENTES")).toString(),
                  QString::fromLatin1(paso.estado));
        EXPECT_EQ(e.cabecera().campo(QStringLiteral("ESTADO")).comoTexto(), QString::fromLatin1(paso.estado));
        // The header dataset returns to browse mode and shows the same state the database holds.
        EXPECT_EQ(e.cabecera().estado(), EstadoConjunto::Navegacion);
    }
    EXPECT_EQ(valorBd(e, QStringLiteral("SELECT ESTADOARTICULO FROM LINEASRMACLIENTES WHERE LINEA = 1")).toString(),
              QStringLiteral("S"));
    // The header's change is recorded as the module's, with what changed.
    const auto h = e.historial(id);
    // Each of the two steps must leave one header record of type M under the header's label, so
    // two in all.
    const auto cabecera = std::count_if(h.begin() + antes, h.end(), [](const auto &r) {
        return r.tabla == QStringLiteral("Cabecera RMA Nº. A-1") && r.tipo == QStringLiteral("M");
    });
    EXPECT_EQ(cabecera, 2);
    EXPECT_TRUE(std::any_of(h.begin() + antes, h.end(), [](const auto &r) {
        return r.notas == QStringLiteral("Solucionado = 1\r\nEstado = C\r\n");
    }));
}

TEST(UnidadOperacionRMAClientes, LineaGrabadaConLaCabeceraEnEdicion)
{
    RMA_EXIGIR_BASE_DATOS();
    // Runs once with the header saved after the line change and once with the header cancelled.
    for (const bool confirmar : {true, false}) {
        SCOPED_TRACE(confirmar ? "la cabecera se graba después" : "la cabecera se cancela después");
        E e;
        const int id = e.nuevaCabecera();
        e.nuevaLinea();
        const auto antes = e.historial(id).size();
        TbvIBDataSet &c = e.cabecera();
        c.editar();
        c.campo(QStringLiteral("REFERENCIA")).fijarValor(QStringLiteral("PED-7"));

        // The line is saved while the header is still in edit with an unsaved REFERENCIA.
        e.editarLinea(1, {{QStringLiteral("TECNICO"), E::kTecnico}, {QStringLiteral("ESTADOARTICULO"), QStringLiteral("S")}});
        // The header's typed value is still only on screen.
        EXPECT_EQ(c.estado(), EstadoConjunto::Edicion);
        EXPECT_EQ(c.campo(QStringLiteral("REFERENCIA")).comoTexto(), QStringLiteral("PED-7"));
        EXPECT_TRUE(valorBd(e, QStringLiteral("SELECT REFERENCIA FROM CABECERARMACLIENTES")).isNull());
        EXPECT_EQ(valorBd(e, QStringLiteral("SELECT ESTADO FROM CABECERARMACLIENTES")).toString(), QStringLiteral("C"));
        auto h = e.historial(id);
        // Exactly two records are added: the line's own, and the header state change the line
        // caused.
        ASSERT_EQ(h.size(), antes + 2);
        // The line's record lists the line's own changes, compared with the line as it was.
        EXPECT_EQ(h[antes].tabla, QStringLiteral("Línea [1] - RMA Nº. A-1"));
        EXPECT_EQ(h[antes].notas,
                  QStringLiteral("Id_Tecnico = 5\r\nCód. Técnico = T5\r\nTécnico = Juan Técnico\r\n"
                                 "Estado Artículo = S\r\nCód. Técnico = T5\r\nNombre Técnico = Juan Técnico\r\n"))
            << h[antes].notas.toStdString();
        EXPECT_EQ(h[antes + 1].notas, QStringLiteral("Solucionado = 1\r\nEstado = C\r\n"));

        if (confirmar) {
            c.grabar();
            EXPECT_EQ(valorBd(e, QStringLiteral("SELECT REFERENCIA FROM CABECERARMACLIENTES")).toString(),
                      QStringLiteral("PED-7"));
            h = e.historial(id);
            // The header's save adds at least one more record after the two from the line.
            ASSERT_GE(h.size(), antes + 3);
            // The header's record holds the header's own changes since its edit began (the
            // state the lines gave it included), never the line's fields.
            EXPECT_EQ(h[antes + 2].tabla, QStringLiteral("Cabecera RMA Nº. A-1"));
            EXPECT_TRUE(h[antes + 2].notas.startsWith(QStringLiteral("Referencia = PED-7\r\n")))
                << h[antes + 2].notas.toStdString();
            EXPECT_FALSE(h[antes + 2].notas.contains(QStringLiteral("Técnico")));
        } else {
            // Cancelling discards the typed REFERENCIA but not the state the line already wrote.
            c.cancelar();
            EXPECT_TRUE(valorBd(e, QStringLiteral("SELECT REFERENCIA FROM CABECERARMACLIENTES")).isNull());
        }
        // Either way the header's state is the one its lines give.
        EXPECT_EQ(valorBd(e, QStringLiteral("SELECT ESTADO FROM CABECERARMACLIENTES")).toString(), QStringLiteral("C"));
        EXPECT_EQ(c.campo(QStringLiteral("ESTADO")).comoTexto(), QStringLiteral("C"));
        EXPECT_EQ(c.campo(QStringLiteral("SOLUCIONADO")).comoEntero(), 1);
    }
}

TEST(UnidadOperacionRMAClientes, ArticulosDeUnAlmacenSeAbren)
{
    RMA_EXIGIR_BASE_DATOS();
    E e;
    // One stock row for article 50. The query must find it for kAlmacenCentral and not for
    // kAlmacenSat, which shows it filters on both parameters.
    e.ejecutar(QStringLiteral("INSERT INTO ARTICULOSALMACEN (ARTICULOCARACTERISTICA, ALMACEN, STOCKACTUAL1) "
                              "VALUES (50, 1, 7)"));
    TbvIBDataSet &a = e.rma().IBDSETArticulosAlmacen;
    a.ParamByName(QStringLiteral("IDARTICULO"), 50);
    a.ParamByName(QStringLiteral("IDALMACEN"), kAlmacenCentral);
    ASSERT_NO_THROW(a.abrir());
    // The single row must carry the stock value just inserted.
    ASSERT_EQ(a.recuento(), 1);
    EXPECT_EQ(a.campo(QStringLiteral("STOCKACTUAL1")).comoDouble(), 7.0);
    // Closed, then reopened with only the warehouse parameter changed.
    a.cerrar();
    a.ParamByName(QStringLiteral("IDALMACEN"), kAlmacenSat);
    a.abrir();
    EXPECT_TRUE(a.vacio());
}

} // namespace
