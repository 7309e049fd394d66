/*
 * Writes a list of demo customer RMA plans through the customer-RMA data module, using the same
 * header and line datasets the screens use. For each plan it inserts the header, then one line per
 * planned unit, then replays the receptions, solutions and non-receptions in date order, then
 * saves an optional dispatch. After each step it rewrites the HISTORIAL_RMA rows added since a
 * remembered highest id (m_marca) so they carry the planned moment instead of the build time. One
 * Escritor is built per run and shares its transaction, fault-id cache and round-robin cursors for
 * technicians and workshop locations across every plan. The constructor must run before any plan
 * is written, because it sets the first history mark and loads the technician and location lists.
 */
#include "herramientas/demo/InternoRMAClientesDemo.h"

#include "app/ModulosDatos.h"
#include "contexto/Preferencias.h"
#include "contexto/SellosRMA.h"
#include "data/OperacionAbortada.h"
#include "data/Sentencia.h"
#include "data/UnidadDeTrabajo.h"
#include "herramientas/demo/ConstructorDemo.h"
#include "resolucion/OperacionesSerie.h"
#include "rma_clientes/ClienteCabeceraRMA.h"
#include "rma_clientes/CodigosRMAClientes.h"
#include "rma_clientes/TDatosRMAClientes.h"
#include "rma_proveedores/TDatosRMAProveedores.h"

#include <QHash>

#include <algorithm>

namespace rma::demo::rma_clientes {

namespace {

using C = CodigosRMAClientes;

// ---------------------------------------------------------------------------------------------
// Writing the plan through the data module.

class Escritor
{
public:
    // All of this writer's own SQL goes through the supplier module's transaction m_t, while
    // headers and lines go through the customer module's datasets.
    Escritor(ModulosDatos &m, TDatosRMAClientes &rma)
        : m_m(m), m_rma(rma), m_t(m.datosRMAProveedores->IBTProveedores),
          m_c(rma.IBDSETCabeceraRMAClientes), m_l(rma.IBDSETLineasRMAClientes)
    {
        // Starting mark: only history rows with a higher id are redated later. On an empty table
        // MAX gives null, which converts to 0, so every row counts as new.
        m_marca = Sentencia::ejecutarUna(
                      m_t, QStringLiteral("SELECT MAX(IDHISTORIAL_RMA) FROM HISTORIAL_RMA"))
                      .value(0)
                      .toLongLong();
        // Only type 'L' rows of the company group, ordered by id, so the round-robin in siguiente
        // hands them out in a repeatable order.
        m_localizaciones =
            ids(QStringLiteral("SELECT IDAVERIASLOCALIZACIONES FROM AVERIASLOCALIZACIONES "
                               "WHERE (GRUPOEMPRESAS = :ID) AND (TIPO = 'L') "
                               "ORDER BY IDAVERIASLOCALIZACIONES"),
                m.contexto.IdGrupoEmpresas);
        m_tecnicos =
            ids(QStringLiteral("SELECT IDAGENTESVENTA FROM AGENTESVENTA WHERE (EMPRESA = :ID) "
                               "ORDER BY IDAGENTESVENTA"),
                m.contexto.IdEmpresa);
        // The two lists are read once here and stay unchanged for the whole run.
        m_t.commitRetaining();
    }

    // Writes one plan and returns how many lines it added. It throws ErrorDemo when the customer
    // cannot be set or a line cannot be found again, and lets OperacionAbortada from the module
    // reach escribirRMAClientes.
    int escribir(const PlanRMA &r)
    {
        const ContextoTrabajo &ctx = m_m.contexto;
        ClienteCabeceraRMA cliente(m_rma, m_m.contexto);
        // The header dataset is opened only on the first call, with header id 0, and then stays
        // open for the appends of every later plan.
        if (!m_c.activo()) {
            m_c.ParamByName(QStringLiteral("PARIDCABRMA"), 0);
            m_c.abrir();
        }
        m_c.anadir();
        // What a clerk creating it that day would have got.
        campo(m_c, "FECHAALTA").fijarValor(r.alta);
        // Limit date is the creation moment plus the preference's days of validity, e.g. created
        // on 3 March with 15 days gives 18 March.
        campo(m_c, "FECHALIMITE").fijarValor(r.alta.addDays(m_rma.preferencias().DiasValidezC));
        campo(m_c, "USUALTA").fijarValor(SelloUsuario(ctx.Usuario, r.alta));
        if (!cliente.elegirCliente(r.cliente, false, {})) {
            // The pending append is cancelled before throwing so the dataset is not left in insert
            // mode for the next plan.
            m_c.cancelar();
            throw ErrorDemo(
                u("El cliente %1 no se pudo poner en una RMA de demostración.").arg(r.cliente));
        }
        if (!r.referencia.isEmpty()) campo(m_c, "REFERENCIA").fijarValor(r.referencia);
        if (!r.notas.isEmpty()) campo(m_c, "NOTASRMA").fijarValor(r.notas);
        if (r.presupuesto) campo(m_c, "PRESUPUESTO").fijarValor(1);
        m_c.grabar();
        // The id is read only after grabar, once the save has assigned it.
        const int id = campo(m_c, "IDCABRMA").comoEntero();
        fecharHistorial(id, r.alta);
        m_rma.abrirRMA(id);

        std::vector<int> ids;
        QDateTime ultimo = r.alta;
        for (size_t i = 0; i < r.lineas.size(); ++i) {
            // Line i is stamped (i+1) minutes after the header: with three lines they fall at +1,
            // +2 and +3 minutes, so their history rows keep the plan's order.
            const QDateTime alta = r.alta.addSecs(60 * static_cast<qint64>(i + 1));
            ids.push_back(anadirLinea(r.lineas[i], alta));
            fecharHistorial(id, alta);
            ultimo = alta;
        }

        // What happened later, in the order it happened.
        struct Suceso
        {
            QDateTime cuando;
            size_t linea;
            bool recepcion;
        };
        std::vector<Suceso> sucesos;
        for (size_t i = 0; i < r.lineas.size(); ++i) {
            const PlanLinea &l = r.lineas[i];
            // Received and solved lines get a reception event, and solved and not-received lines
            // get a change event. A solved line therefore gets both, with the reception pushed
            // first.
            if (l.etapa == Etapa::Recibida || l.etapa == Etapa::Solucionada)
                sucesos.push_back({l.recepcion, i, true});
            if (l.etapa == Etapa::Solucionada || l.etapa == Etapa::NoRecepcionado)
                sucesos.push_back({l.cambio, i, false});
        }
        // stable_sort keeps the push order for equal moments, so a line's reception still comes
        // before its change and ties between lines stay in line order.
        std::stable_sort(sucesos.begin(), sucesos.end(),
                         [](const Suceso &a, const Suceso &b) { return a.cuando < b.cuando; });
        for (const Suceso &s : sucesos) {
            const PlanLinea &l = r.lineas[s.linea];
            // The line is looked up again by the id saved in ids, because the line dataset's
            // cursor may sit on another row after earlier events.
            if (!m_l.localizar(QStringLiteral("IDLINRMA"), ids[s.linea]))
                throw ErrorDemo(u("No se encontró la línea %1 de la RMA de demostración %2.")
                                    .arg(s.linea + 1)
                                    .arg(id));
            m_l.editar();
            campo(m_l, "FECHAMODIFICACION").fijarValor(s.cuando);
            // A reception fills the workshop fields. A change on a not-received line only sets its
            // situation, and any other change applies the solution.
            if (s.recepcion)
                recibir(l, s.cuando);
            else if (l.etapa == Etapa::NoRecepcionado)
                campo(m_l, "ESTADOARTICULO").fijarValor(C::SituacionNoRecepcionado);
            else
                solucionar(l);
            m_l.grabar();
            fecharHistorial(id, s.cuando);
            // ultimo tracks the latest moment written, and the header's final change stamp is
            // built from it.
            ultimo = std::max(ultimo, s.cuando);
        }

        // An invalid envio means the plan ends without dispatch.
        if (r.envio.isValid()) {
            enviar(r.envio);
            fecharHistorial(id, r.envio);
            ultimo = r.envio;
        }
        // The header's last change stamp is the day of its last step, not the day of the build.
        ejecutar(QStringLiteral("UPDATE CABECERARMACLIENTES SET USUMODIFICACION = :SELLO "
                                "WHERE (IDCABRMA = :ID) AND (USUMODIFICACION IS NOT NULL)"),
                 {{QStringLiteral("SELLO"), SelloUsuario(ctx.Usuario, ultimo)},
                  {QStringLiteral("ID"), id}});
        return static_cast<int>(r.lineas.size());
    }

private:
    static Campo &campo(ConjuntoDatos &ds, const char *nombre)
    {
        return ds.campo(QString::fromLatin1(nombre));
    }

    // The statement runs inside its own unit of work, and confirmar is reached only if the
    // statement does not throw.
    void ejecutar(const QString &sql, const QVariantHash &parametros)
    {
        UnidadDeTrabajo unidad(m_t);
        Sentencia::ejecutarUna(m_t, sql, parametros);
        unidad.confirmar();
    }

    // Fault ids are cached by type plus code, so each code costs one query per run. A code with no
    // matching row reads as 0, that 0 is cached too, and recibir then leaves AVERIA unset.
    int idAveria(const QString &codigo, const QString &tipo)
    {
        const QString clave = tipo + codigo;
        if (!m_averias.contains(clave)) {
            const auto fila = Sentencia::ejecutarUna(
                m_t,
                QStringLiteral(
                    "SELECT IDAVERIASLOCALIZACIONES FROM AVERIASLOCALIZACIONES "
                    "WHERE (GRUPOEMPRESAS = :GRUPO) AND (TIPO = :TIPO) AND (CODIGO = :CODIGO)"),
                {{QStringLiteral("GRUPO"), m_m.contexto.IdGrupoEmpresas},
                 {QStringLiteral("TIPO"), tipo},
                 {QStringLiteral("CODIGO"), codigo}});
            m_averias.insert(clave, fila.value(0).toInt());
        }
        return m_averias.value(clave);
    }

    // Technicians and workshop places, taken in turn.
    static int siguiente(std::vector<int> &lista, size_t &turno)
    {
        // An empty list yields 0 and leaves the cursor untouched. Otherwise the cursor walks the
        // list in a cycle, e.g. with three technicians, turns 0,1,2,3 pick entries 0,1,2,0.
        return lista.empty() ? 0 : lista[turno++ % lista.size()];
    }

    // Runs a query with one :ID parameter and collects column 0 of every row as an int, in the
    // query's order.
    std::vector<int> ids(const QString &sql, int id)
    {
        std::vector<int> r;
        Sentencia s(m_t);
        s.preparar(sql);
        s.fijar(QStringLiteral("ID"), id);
        s.abrir();
        while (s.siguiente())
            r.push_back(s.valor(0).toInt());
        return r;
    }

    int anadirLinea(const PlanLinea &pl, const QDateTime &alta)
    {
        const Unidad &x = pl.unidad;
        m_l.anadir();
        campo(m_l, "ARTICULOENTRADA").fijarValor(x.articulo);
        // The article name is cut to its first 50 characters.
        campo(m_l, "NOMBREARTICULO").fijarValor(x.nombre.left(50));
        campo(m_l, "CANTIDADSALIDA1").fijarValor(1);
        campo(m_l, "DETALLEAVERIA").fijarValor(u(pl.averia.detalle));
        campo(m_l, "FECHAASIGNACION").fijarValor(alta);
        if (x.idSerie > 0) {
            campo(m_l, "NUMSERIEENTRADA").fijarValor(x.idSerie);
            campo(m_l, "CLIENTECOMPRA").fijarValor(x.cliente);
            if (x.fechaVenta.isValid())
                campo(m_l, "FECHAVENTACLIENTEFINAL").fijarValor(x.fechaVenta);
            // The line is under warranty when the sale warranty date is valid and not earlier than
            // the line's creation, e.g. warranty until 10 May and line created 9 May gives 1.
            const bool garantia = x.garantiaVenta.isValid() && x.garantiaVenta >= alta;
            campo(m_l, "GARANTIA").fijarValor(garantia ? 1 : 0);
            // The manufacturer is recorded only for lines under warranty.
            if (garantia) campo(m_l, "FABRICANTE").fijarValor(pl.fabricante);
        }
        m_l.grabar();
        // The line id exists only after the save, and the serial link below needs it.
        const int idLinea = campo(m_l, "IDLINRMA").comoEntero();
        // As the line screen does: the unit is held by the RMA line from now on.
        if (x.idSerie > 0) VincularSerieRMACliente(m_t, x.idSerie, idLinea, m_m.contexto.IdUsuario);
        return idLinea;
    }

    void recibir(const PlanLinea &l, const QDateTime &cuando)
    {
        campo(m_l, "PENDIENTERECEPCION").fijarValor(1);
        campo(m_l, "FECHARECEPCION").fijarValor(cuando);
        campo(m_l, "FECHAASIGNACION").fijarValor(cuando);
        // The customer's shipment is dated 18:00 on the day before reception.
        campo(m_l, "FECHAENVIO").fijarValor(QDateTime(cuando.date().addDays(-1), QTime(18, 0)));
        campo(m_l, "CANTIDADENTRADA1").fijarValor(1);
        campo(m_l, "ALMACENENTRADA").fijarValor(ConstructorDemo::kIdAlmacenSat);
        campo(m_l, "ESTADO").fijarValor(l.estadoProducto);
        if (const int averia = idAveria(QString::fromLatin1(l.averia.codigo), QStringLiteral("A")))
            campo(m_l, "AVERIA").fijarValor(averia);
        if (const int sitio = siguiente(m_localizaciones, m_turnoLocalizacion))
            campo(m_l, "LOCALIZACION").fijarValor(sitio);
        if (const int tecnico = siguiente(m_tecnicos, m_turnoTecnico)) {
            campo(m_l, "TECNICO").fijarValor(tecnico);
            campo(m_l, "FECHAENTREGATECNICO").fijarValor(cuando);
            // The approximate repair date is set one week after the unit reaches the technician,
            // and only when a technician was assigned.
            campo(m_l, "FECHAAPROXREPARACION").fijarValor(cuando.addDays(7));
        }
    }

    void solucionar(const PlanLinea &l)
    {
        // Repaired units go to pending dispatch, and any other solution type becomes credited
        // without repair.
        const bool reparada = l.tipoSolucion == C::SolucionReparado;
        campo(m_l, "SOLUCIONADO").fijarValor(1);
        campo(m_l, "TIPOSOLUCION").fijarValor(l.tipoSolucion);
        campo(m_l, "ESTADOARTICULO")
            .fijarValor(reparada ? C::SituacionPendienteEnvio : C::SituacionAbonadoSinArreglo);
        campo(m_l, "FECHADEVOLUCION").fijarValor(l.cambio);
        campo(m_l, "DETALLEREPARACION").fijarValor(l.textoSolucion);
        if (l.costeReparacion > 0) campo(m_l, "COSTEREPARACION").fijarValor(l.costeReparacion);
        if (reparada) {
            // The customer gets the same unit back.
            campo(m_l, "ARTICULONUEVO").fijarValor(l.unidad.articulo);
            if (l.unidad.idSerie > 0) campo(m_l, "NUMSERIENUEVO").fijarValor(l.unidad.idSerie);
            campo(m_l, "CANTIDADNUEVO1").fijarValor(1);
        }
    }

    // The header saved with its dispatch date, as the save button does: the solved lines become
    // "sent to the customer" and the header closes.
    void enviar(const QDateTime &cuando)
    {
        m_c.editar();
        campo(m_c, "FECHAENVIO").fijarValor(cuando);
        // An agency is filled in only when the header has none: the lowest-id agency of the group,
        // with its code, name and a shipping method taken from the name cut to 25 characters.
        if (campo(m_c, "AGENCIATRANSPORTE").comoEntero() <= 0) {
            const auto agencia = Sentencia::ejecutarUna(
                m_t,
                QStringLiteral(
                    "SELECT FIRST 1 IDAGENCIASTRANSPORTE, CODIGO, NOMBRE FROM AGENCIASTRANSPORTE "
                    "WHERE (GRUPOEMPRESAS = :GRUPO) ORDER BY IDAGENCIASTRANSPORTE"),
                {{QStringLiteral("GRUPO"), m_m.contexto.IdGrupoEmpresas}});
            if (agencia.isEmpty()) {
                // With no agency in the group, the edit is cancelled and the header keeps no
                // dispatch date.
                m_c.cancelar();
                return;
            }
            campo(m_c, "AGENCIATRANSPORTE").fijarValor(agencia.value(0));
            campo(m_c, "CODIGOAGENCIA").fijarValor(agencia.value(1));
            campo(m_c, "NOMBREAGENCIA").fijarValor(agencia.value(2));
            campo(m_c, "FORMAENVIO").fijarValor(agencia.value(2).toString().left(25));
        }
        campo(m_c, "NUMERO_BULTOS").fijarValor(1);
        // The header is marked as saved by the user before grabar, as the save button does.
        m_rma.marcarGrabadoPorUsuario();
        m_c.grabar();
    }

    // The history rows the last step wrote carry the moment it stands for.
    void fecharHistorial(int idCabecera, const QDateTime &cuando)
    {
        // Redates only this header's rows above the mark, then moves the mark to the current
        // maximum. Rows of other headers above the old mark are passed over and will not be
        // redated later.
        UnidadDeTrabajo unidad(m_t);
        Sentencia::ejecutarUna(
            m_t,
            QStringLiteral("UPDATE HISTORIAL_RMA SET FECHA = :FECHA "
                           "WHERE (ID_CABRMA = :ID) AND (IDHISTORIAL_RMA > :DESDE)"),
            {{QStringLiteral("FECHA"), cuando},
             {QStringLiteral("ID"), idCabecera},
             {QStringLiteral("DESDE"), m_marca}});
        m_marca = Sentencia::ejecutarUna(
                      m_t, QStringLiteral("SELECT MAX(IDHISTORIAL_RMA) FROM HISTORIAL_RMA"))
                      .value(0)
                      .toLongLong();
        unidad.confirmar();
    }

    ModulosDatos &m_m;
    TDatosRMAClientes &m_rma;
    Transaccion &m_t;
    TbvIBDataSet &m_c;
    TbvIBDataSet &m_l;
    // Highest history id already dated; each fecharHistorial moves it forward.
    qint64 m_marca = 0;
    QHash<QString, int> m_averias;
    std::vector<int> m_tecnicos, m_localizaciones;
    // Cursors persist across plans, so technicians and locations keep rotating from one RMA to the
    // next.
    size_t m_turnoTecnico = 0, m_turnoLocalizacion = 0;
};

} // namespace

// Writes the plans in order, adding each plan's line count to resultado.lineas and counting
// headers. Plans written before a failure stay written.
void escribirRMAClientes(ModulosDatos &modulos, TDatosRMAClientes &rma,
                         const std::vector<PlanRMA> &plan, ResultadoRMAClientesDemo &resultado)
{
    Escritor escritor(modulos, rma);
    for (const PlanRMA &r : plan) {
        try {
            resultado.lineas += escritor.escribir(r);
        } catch (const OperacionAbortada &) {
            // A rule of the module refused it and said why through the message service.
            throw ErrorDemo(u("El módulo no admitió la RMA de demostración número %1.")
                                .arg(resultado.cabeceras + 1));
        }
        ++resultado.cabeceras;
    }
}

} // namespace rma::demo::rma_clientes
