// The rules that run in the events of the customer RMA datasets.

#include "data/OperacionAbortada.h"
#include "data/UnidadDeTrabajo.h"
#include "rma_clientes/TDatosRMAClientes.h"

#include "contexto/ContextoTrabajo.h"
#include "contexto/HistorialCambios.h"
#include "contexto/PermisosUsuario.h"
#include "contexto/Preferencias.h"
#include "contexto/SellosRMA.h"
#include "contexto/TDatos.h"
#include "data/ErrorBaseDatos.h"
#include "data/Mensajes.h"
#include "data/Sentencia.h"
#include "data/TbvCampo.h"
#include "rma_clientes/CodigosRMAClientes.h"
#include "rma_clientes/SentenciasRMAClientes.h"
#include "rma_proveedores/TDatosRMAProveedores.h"

#include <QPointer>

#include <utility>

namespace rma {

namespace {

using H = HistorialCambios;
using C = CodigosRMAClientes;

// Installs the event handlers that carry the customer RMA rules on the header, line, accessory and
// fault datasets. Before a change or a post, the handlers check permissions, required fields,
// numbering and uniqueness, and refuse a step by throwing OperacionAbortada. After a post or
// delete, they write history, commit, and recompute the header's weight, SOLUCIONADO and ESTADO
// from its lines with one UPDATE. Member state carries values between events: the series, number
// and customer from the start of an edit, the action chosen before a post, the user-post and
// dispatch marks, a deferred header id and a one-entry weight cache.
const QString kPermisoCabecera = QStringLiteral("TIPOACCESO_CAB_RMACLIENTES");
// Permission column names passed to permitido: the header name guards header inserts, edits and
// deletes, and the lines name guards line changes and deletes.
const QString kPermisoLineas = QStringLiteral("TIPOACCESO_LIN_RMACLIENTES");

// Reads a field as an integer; used for ids and 0/1 flags throughout, so a null field reads as
// whatever comoEntero gives for null.
int entero(ConjuntoDatos &ds, const char *nombre)
{
    return ds.campo(nombre).comoEntero();
}

// Sets a field only when its value differs, so an unchanged field raises no change event.
void poner(ConjuntoDatos &ds, const char *nombre, const QVariant &valor)
{
    Campo &c = ds.campo(nombre);
    // The nullness test makes a move between null and a value count as a change even where the two
    // compare equal.
    if (c.valor() != valor || c.valor().isNull() != valor.isNull()) c.fijarValor(valor);
}

// Amounts show as the rest of the module shows money: "#,##0.00".
void formatoImporte(ConjuntoDatos &ds, std::initializer_list<const char *> campos)
{
    for (const char *nombre : campos) {
        TbvCampo *d = ds.GetbvCampo(QString::fromLatin1(nombre));
        // A field this dataset does not have is skipped, so one list can serve datasets with
        // different columns.
        if (!d) continue;
        d->Tipo = 2;
        d->GetText = true;
        d->Decimales = 2;
        d->SeparadorMiles = true;
        // The mask is rebuilt after all the settings, so it reflects them together.
        d->reconstruirMascara();
    }
}

// Insert state gives the "alta" action and any other state the "modificación" action; callers
// evaluate it before the post, while the state still tells the two apart.
int accionDe(const ConjuntoDatos &ds)
{
    return ds.estado() == EstadoConjunto::Insercion ? H::AccionAlta : H::AccionModificacion;
}

} // namespace

void TDatosRMAClientes::historial(int fase, int accion, ConjuntoDatos &ds)
{
    // Without a TDatos instance no history is written. The phases used here are the snapshot
    // before a change, the post and the delete.
    if (TDatos *d = TDatos::instancia()) d->ControlHistorialDeCambios(fase, accion, ds);
}

bool TDatosRMAClientes::permitido(const QString &tipo, const QString &columna)
{
    PermisosUsuario *p = PermisosUsuario::instancia();
    // A missing permissions object allows everything; otherwise the answer comes from the
    // permissions object.
    return !p || p->permitido(tipo, columna, true);
}

void TDatosRMAClientes::cancelarCambioLista()
{
    // Leaves the header list's pending edit before a refused change aborts, so the list does not
    // stay in edit.
    if (RxCabeceraClientes.enEdicion()) RxCabeceraClientes.cancelar();
}

int TDatosRMAClientes::serieDeCabecera(int idCabecera)
{
    TbvIBDataSet &c = IBDSETCabeceraRMAClientes;
    // When the open header is the one asked for, its SERIE is used without a query. Otherwise the
    // series is read from the table, and a missing row gives 0 through the default QVariant.
    if (c.activo() && !c.vacio() && entero(c, "IDCABRMA") == idCabecera) return entero(c, "SERIE");
    const QVector<QVariant> fila = m_sentencias.ejecutarUna(
        QStringLiteral("SELECT SERIE FROM CABECERARMACLIENTES WHERE (IDCABRMA = :PARIDCABRMA)"),
        {{QStringLiteral("PARIDCABRMA"), idCabecera}});
    return fila.value(0).toInt();
}

double TDatosRMAClientes::pesoRMA(int idCabecera)
{
    // One-entry cache keyed by header id. m_pesoId is set to -1 after a header post, after opening
    // and after a header update, and the calc handler only asks for ids above 0, so -1 forces a
    // fresh read.
    if (idCabecera == m_pesoId) return m_peso;
    double peso = 0;
    try {
        const QVector<QVariant> fila = m_sentencias.ejecutarUna(
            QStringLiteral("EXECUTE PROCEDURE PRRMACLIENTEPESOALBARAN_AUX :PARIDRMACLIENTE, :PAREMPRESA"),
            {{QStringLiteral("PARIDRMACLIENTE"), idCabecera},
             {QStringLiteral("PAREMPRESA"), m_contexto.IdEmpresa}});
        peso = fila.value(0).toDouble();
    } catch (const ErrorBaseDatos &) {
        // A database without the weight procedure weighs nothing; no message.
        peso = 0;
    }
    // A failed procedure is cached as weight 0 too, so it is not called again for this id until
    // the cache is reset.
    m_pesoId = idCabecera;
    m_peso = peso;
    return peso;
}

bool TDatosRMAClientes::hayLineasAbiertas(int idCabecera)
{
    // Runs the SQL of IBQEstado for the header; any row means an open line, and no row (also a
    // header without lines) means closed.
    return !m_sentencias.ejecutarUna(IBQEstado.textoSql(), {{QStringLiteral("IDCABRMA"), idCabecera}})
                .isEmpty();
}

// ---------------------------------------------------------------------------------- header

void TDatosRMAClientes::instalarReglasCabecera()
{
    TbvIBDataSet &c = IBDSETCabeceraRMAClientes;

    // New header: user stamp, flags at 0, and FECHALIMITE set DiasValidezC days after now (e.g. 30
    // gives a limit a month out). m_clienteAnterior goes to 0 so the customer-change check, which
    // needs a value above 0, does not apply to a record that was never saved.
    c.eventos.alNuevoRegistro = [this](ConjuntoDatos &ds) {
        const QDateTime ahora = QDateTime::currentDateTime();
        ds.campo("USUALTA").fijarValor(SelloUsuario(m_contexto.Usuario, ahora));
        ds.campo("CLIENTEOCASIONALSN").fijarValor(0);
        ds.campo("PORTES_FIJOS").fijarValor(0);
        ds.campo("FECHAALTA").fijarValor(ahora);
        ds.campo("FECHALIMITE").fijarValor(ahora.addDays(m_preferencias->DiasValidezC));
        m_clienteAnterior = 0;
        m_cargandoLista = false;
    };
    // Builds one handler per action. The history snapshot is taken before the permission test. A
    // delete needs the Borrar permission and an insert or edit needs Modificar; a refusal cancels
    // the list edit and aborts the operation.
    auto antesDeCambiar = [this](int accion) {
        return [this, accion](ConjuntoDatos &ds) {
            historial(H::FaseInstantanea, accion, ds);
            const QString tipo =
                accion == H::AccionBorrado ? TiposPermiso::Borrar : TiposPermiso::Modificar;
            if (!permitido(tipo, kPermisoCabecera)) {
                cancelarCambioLista();
                throw OperacionAbortada();
            }
        };
    };
    c.eventos.antesDeInsertar = antesDeCambiar(H::AccionAlta);
    c.eventos.antesDeEditar = antesDeCambiar(H::AccionModificacion);
    c.eventos.antesDeBorrar = antesDeCambiar(H::AccionBorrado);

    // Fills the defaults of a new header. Setting SERIE here runs the SERIE change handler, which
    // in insert state asks for a number. The series code and name are read by reopening
    // IBQSeriesDocumentos for the preferred series, and it is closed again afterwards.
    c.eventos.despuesDeInsertar = [this](ConjuntoDatos &ds) {
        ds.campo("PORTESPAGADOS").fijarValor(0);
        ds.campo("ACCESORIOS").fijarValor(0);
        ds.campo("PRESUPUESTO").fijarValor(0);
        ds.campo("EMPRESA").fijarValor(m_contexto.IdEmpresa);
        ds.campo("ESTADO").fijarValor(C::EstadoPendiente);
        ds.campo("SOLUCIONADO").fijarValor(0);
        ds.campo("SERIE").fijarValor(m_preferencias->SerieC);
        IBQSeriesDocumentos.cerrar();
        IBQSeriesDocumentos.ParamByName(QStringLiteral("IDSERIE"), m_preferencias->SerieC);
        IBQSeriesDocumentos.abrir();
        ds.campo("CODIGOSERIE").fijarValor(IBQSeriesDocumentos.campo(QStringLiteral("CODIGO")).valor());
        ds.campo("NOMBRESERIE").fijarValor(IBQSeriesDocumentos.campo(QStringLiteral("NOMBRE")).valor());
        IBQSeriesDocumentos.cerrar();
        TbvIBDataSet &almacenes = m_proveedores.IBDSETAlmacenes;
        // The supplier module's warehouse list is opened for the company group on first use.
        if (!almacenes.activo()) m_proveedores.abrirAlmacenes(m_contexto.IdGrupoEmpresas);
        if (!almacenes.vacio()) {
            // If the preferred warehouse is not in the list, the preference is rewritten to the
            // warehouse the list is on. An empty list leaves ALMACEN unset, and the before-post
            // handler fills it from RevisarAlmacen.
            if (!almacenes.localizar(QStringLiteral("IDALMACENES"), m_preferencias->AlmacenC))
                m_preferencias->AlmacenC = almacenes.campo(QStringLiteral("IDALMACENES")).comoEntero();
            ds.campo("ALMACEN").fijarValor(almacenes.campo(QStringLiteral("IDALMACENES")).valor());
            ds.campo("CODIGOALMACEN").fijarValor(almacenes.campo(QStringLiteral("CODIGO")).valor());
            ds.campo("NOMBREALMACEN").fijarValor(almacenes.campo(QStringLiteral("NOMBRE")).valor());
        }
        // Remembered so the before-post uniqueness check can tell whether series or number
        // changed.
        m_serieAnterior = ds.campo("SERIE").valor();
        m_numeroAnterior = ds.campo("NUMERO").valor();
    };

    // Only a new header gets a number from its series; in edit, a series change keeps the typed
    // number and the uniqueness check at post decides. FECHAALTA is restamped with each new
    // number.
    c.alCambiarCampo(QStringLiteral("SERIE"), [this](Campo &campo) {
        ConjuntoDatos &ds = campo.conjunto();
        if (ds.estado() != EstadoConjunto::Insercion) return;
        ObtenerNumeroRMACliente(ds, 1);
        if (enlaces.numeroGenerado) enlaces.numeroGenerado();
        ds.campo("FECHAALTA").fijarValor(QDateTime::currentDateTime());
    });
    c.alCambiarCampo(QStringLiteral("NUMERO"), [this](Campo &) {
        // Each link is an optional callback and is tested before it is called; the series/number
        // display is refreshed only while the screen is shown.
        if (enlaces.pantallaVisible && enlaces.pantallaVisible() && enlaces.refrescarSerieNumero)
            enlaces.refrescarSerieNumero();
    });
    // In edit, a customer change is refused when a saved customer exists, differs and
    // PermitirCambiarCliente says no. Restoring the old value re-enters this handler, but with the
    // value equal to m_clienteAnterior the test fails, so it does not loop.
    c.alCambiarCampo(QStringLiteral("CLIENTE"), [this](Campo &campo) {
        ConjuntoDatos &ds = campo.conjunto();
        if (ds.estado() == EstadoConjunto::Edicion && m_clienteAnterior > 0 &&
            campo.comoEntero() != m_clienteAnterior && !PermitirCambiarCliente()) {
            MostrarAviso(TextosMensajes::Aviso,
                         QStringLiteral("\r\n\r\nNo tiene Permisos para modificar Clientes.\r\n\r\n"
                                        "póngase en contacto con su Administrador."));
            campo.fijarValor(m_clienteAnterior);
            throw OperacionAbortada();
        }
        // TIPOCLIENTE follows the customer type the screen shows, only while editing and with the
        // screen visible.
        if (ds.enEdicion() && enlaces.pantallaVisible && enlaces.pantallaVisible() &&
            enlaces.tipoClientePantalla)
            ds.campo("TIPOCLIENTE").fijarValor(enlaces.tipoClientePantalla());
    });

    // Values at the start of the edit: series and number for the uniqueness check, and the
    // customer for the permission check in the CLIENTE handler.
    c.eventos.despuesDeEditar = [this](ConjuntoDatos &ds) {
        ds.campo("USUMODIFICACION").fijarValor(SelloUsuario(m_contexto.Usuario));
        m_serieAnterior = ds.campo("SERIE").valor();
        m_numeroAnterior = ds.campo("NUMERO").valor();
        m_clienteAnterior = entero(ds, "CLIENTE");
    };

    c.eventos.antesDeGrabar = [this](ConjuntoDatos &ds) {
        // The user's mark belongs to this post only: whether it succeeds, fails or is refused,
        // no later post of the header may take it for one the user asked to dispatch.
        m_grabacionDeUsuario = std::exchange(m_grabadoPorUsuario, false);
        // What the table cannot hold empty is asked for here, before any statement runs.
        for (const auto &[columna, texto] :
             {std::pair{"CLIENTE", "Falta el cliente del RMA."},
              std::pair{"FECHAALTA", "Falta la fecha de alta del RMA."}}) {
            if (ds.campo(columna).esNulo()) {
                MostrarAviso(TextosMensajes::Aviso, QString::fromUtf8(texto));
                throw OperacionAbortada();
            }
        }
        // The action is kept for the after-post handler, which needs to know whether this post
        // created the header.
        m_accionCabecera = accionDe(ds);
        // A series without customer RMA numbering gives no number: a new RMA is never saved as
        // number 0, where every such RMA would share the same code.
        if (m_accionCabecera == H::AccionAlta && ds.campo("NUMERO").comoEntero64() <= 0) {
            MostrarAviso(TextosMensajes::Aviso,
                         QStringLiteral("La serie «%1» no numera RMAs de clientes. Elija otra serie.")
                             .arg(ds.campo("CODIGOSERIE").comoTexto().trimmed()));
            throw OperacionAbortada();
        }
        // The header's data may change with this post, so the weight cache is reset.
        m_pesoId = -1;
        if (m_accionCabecera == H::AccionAlta)
            ds.campo("USUALTA").fijarValor(ds.campo("USUALTA").comoTexto().left(25));
        // EMPRESA is reset to the current company on every post, not only on creation.
        ds.campo("EMPRESA").fijarValor(m_contexto.IdEmpresa);
        // Two RMAs of a company must never share series and number, whoever typed them.
        const QVariant serie = ds.campo("SERIE").valor();
        const QVariant numero = ds.campo("NUMERO").valor();
        // A number of 0 or less can only reach this point on a modification, and it skips the
        // check, as does a modification that keeps both series and number. For example, editing
        // RMA 15 to 16 when another RMA of the company has 16 counts 1: the user is warned, 15 is
        // restored and the post aborts. The header's own row is excluded by IDCABRMA.
        if (numero.toLongLong() > 0 &&
            (m_accionCabecera == H::AccionAlta || serie != m_serieAnterior || numero != m_numeroAnterior)) {
            const QVector<QVariant> usado = m_sentencias.ejecutarUna(
                QStringLiteral("SELECT COUNT(*) FROM CABECERARMACLIENTES WHERE (EMPRESA = :ParIdEmpresa) "
                               "AND (SERIE = :ParIdSerie) AND (NUMERO = :ParNumero) "
                               "AND (IDCABRMA <> :ParIdCabRma)"),
                {{QStringLiteral("ParIdEmpresa"), m_contexto.IdEmpresa},
                 {QStringLiteral("ParIdSerie"), serie},
                 {QStringLiteral("ParNumero"), numero},
                 {QStringLiteral("ParIdCabRma"), ds.campo("IDCABRMA").valor().toInt()}});
            if (usado.value(0).toLongLong() > 0) {
                MostrarAviso(TextosMensajes::Aviso,
                             QStringLiteral("La Serie y el Número Introducido ya existe."));
                if (m_accionCabecera == H::AccionModificacion) {
                    ds.campo("SERIE").fijarValor(m_serieAnterior);
                    ds.campo("NUMERO").fijarValor(m_numeroAnterior);
                }
                throw OperacionAbortada();
            }
        }
        // The RMA code is built from series code and number only while it is blank, so a later
        // change of series or number keeps the first code.
        if (ds.campo("RMAASIGNADO").comoTexto().trimmed().isEmpty())
            ds.campo("RMAASIGNADO")
                .fijarValor(CodigoRMA(ds.campo("CODIGOSERIE").comoTexto(), ds.campo("NUMERO").comoEntero64()));
        // A null or 0 warehouse takes the one RevisarAlmacen gives for this module.
        if (entero(ds, "ALMACEN") == 0)
            ds.campo("ALMACEN").fijarValor(RevisarAlmacen(QStringLiteral("C"), QStringLiteral("D")));
        TDatos *datos = TDatos::instancia();
        // With transport enabled, zero packages, weight or agency take the preference values when
        // those are above 0; a missing code or name of the agency becomes a null value.
        if (datos && datos->ExisteTransporte) {
            const Preferencias &p = *m_preferencias;
            if (ds.campo("BULTOS").comoDouble() == 0 && p.Bultos > 0) ds.campo("BULTOS").fijarValor(p.Bultos);
            if (ds.campo("PESO").comoDouble() == 0 && p.Peso > 0) ds.campo("PESO").fijarValor(p.Peso);
            if (entero(ds, "AGENCIATRANSPORTE") == 0 && p.IdAgencia > 0) {
                ds.campo("AGENCIATRANSPORTE").fijarValor(p.IdAgencia);
                const QVector<QVariant> a = CodigoNombreAgencia(p.IdAgencia);
                ds.campo("CODIGOAGENCIA").fijarValor(a.value(0));
                ds.campo("NOMBREAGENCIA").fijarValor(a.value(1));
            }
        }
    };
    c.eventos.despuesDeGrabar = [this](ConjuntoDatos &) { cabeceraDespuesDeGrabar(); };
    c.eventos.despuesDeCancelar = [this](ConjuntoDatos &ds) {
        // Clears the user's mark, so a later post by the program is not taken for a dispatch the
        // user asked for.
        m_grabadoPorUsuario = false;
        // The lines changed the header while it was in edit: show what the database holds,
        // not the values the edit began with.
        const int cambiada = std::exchange(m_cabeceraCambiadaEnEdicion, 0);
        // The header is refreshed only when the deferred change belongs to the row still shown.
        if (cambiada != 0 && !ds.vacio() && cambiada == entero(ds, "IDCABRMA"))
            IBDSETCabeceraRMAClientes.refrescar();
    };
    c.eventos.despuesDeBorrar = [this](ConjuntoDatos &ds) {
        historial(H::FaseBorrado, H::AccionBorrado, ds);
        // A header delete is committed at once, keeping the transaction open.
        m_transaccion.commitRetaining();
    };
    c.eventos.despuesDeAbrir = [this](ConjuntoDatos &ds) {
        m_pesoId = -1;
        // The weight cache is reset whenever the header dataset opens.
        formatoImporte(ds, {"COSTOPORTES", "OTROSGASTOS"});
    };
    // The totals a printed RMA sheet shows, as money.
    TotalAFacturar.eventos.despuesDeAbrir = [](ConjuntoDatos &ds) {
        formatoImporte(ds, {"FACTURAR", "COSTOPORTES", "COSTEREPARACION", "TOTALCOSTE"});
    };
    c.eventos.alCalcularCampos = [this](ConjuntoDatos &ds) {
        const int id = entero(ds, "IDCABRMA");
        // A saved header in browse state reads its weight (from the cache or the procedure). While
        // it is edited or inserted, it shows the cached weight if the cache holds its id, else 0,
        // so no query runs during an edit; a new record with id 0 shows 0.
        ds.campo("PesoTotalRMA").fijarValor(id > 0 && ds.estado() == EstadoConjunto::Navegacion
                                             ? pesoRMA(id)
                                             : (id == m_pesoId ? m_peso : 0.0));
    };
}

void TDatosRMAClientes::cabeceraDespuesDeGrabar()
{
    TbvIBDataSet &c = IBDSETCabeceraRMAClientes;
    // Only a header created by this post is prepared for shipping, through the optional link.
    if (m_accionCabecera == H::AccionAlta && enlaces.prepararExpedicion) enlaces.prepararExpedicion(*this);
    // Post history uses the action chosen before the post.
    historial(H::FaseGrabado, m_accionCabecera, c);
    // The lines changed the header's state while the user edited it: his post must not leave
    // the values his edit began with.
    if (const int cambiada = std::exchange(m_cabeceraCambiadaEnEdicion, 0);
        cambiada != 0 && cambiada == entero(c, "IDCABRMA"))
        actualizarCabeceraDesdeLineas(cambiada);
    // The mark is used up here. m_enEnvioAlCliente stops a nested header post from dispatching
    // again; while it is set, line posts skip the line permission check and the header update.
    const bool porUsuario = std::exchange(m_grabacionDeUsuario, false);
    if (porUsuario && !m_enEnvioAlCliente) {
        m_enEnvioAlCliente = true;
        // The flag is cleared on success and on error, and the error is passed on.
        try {
            envioAlCliente();
        } catch (...) {
            m_enEnvioAlCliente = false;
            throw;
        }
        m_enEnvioAlCliente = false;
    }
    TDatos *datos = TDatos::instancia();
    if (datos && datos->ExisteTransporte) {
        // With transport, the work is committed and the header reread before
        // ControlDatosTransporte runs; the final commitRetaining then covers what that step
        // changes.
        m_transaccion.commitRetaining();
        c.refrescar();
        ControlDatosTransporte();
    }
    m_transaccion.commitRetaining();
}

// The goods left with a carrier on the dispatch date: the customer hears of it and the solved
// lines become "sent to the customer".
void TDatosRMAClientes::envioAlCliente()
{
    TbvIBDataSet &c = IBDSETCabeceraRMAClientes;
    TbvIBDataSet &l = IBDSETLineasRMAClientes;
    // Nothing happens until the header has an agency above 0 and a dispatch date.
    if (entero(c, "AGENCIATRANSPORTE") <= 0 || c.campo("FECHAENVIO").esNulo()) return;
    const int idCabecera = entero(c, "IDCABRMA");
    // The notice and the line updates need a real current line; without one, both are skipped.
    const bool hayLinea = l.activo() && !l.vacio() && !l.campo("IDLINRMA").esNulo();
    if (hayLinea) {
        // The notice is built from the current line only: its id, its article name and its
        // AVISOENVIOSN flag.
        const bool porCorreo = m_preferencias->CorreoSolucion == 1;
        const bool porSMS = m_preferencias->SMSSolucion == 1;
        const int idLinea = entero(l, "IDLINRMA");
        // A notice already noted in the database for this line is not queued again.
        if ((porCorreo || porSMS) && !avisoEnvioAnotado(idLinea)) {
            const QString codigo = c.campo("RMAASIGNADO").comoTexto();
            const QString agencia = c.campo("NOMBREAGENCIA").comoTexto();
            AvisoPendiente aviso{idLinea,
                                 porCorreo,
                                 porSMS,
                                 {QStringLiteral("S"), c.campo("EMAILCONTACTO").comoTexto(), codigo,
                                  agencia, l.campo("NOMBREARTICULO").comoTexto()},
                                 {QStringLiteral("S"), c.campo("MOVILCONTACTO").comoTexto(), codigo,
                                  agencia, {}}};
            // The customer hears of the dispatch only once it is saved for good.
            QPointer<TDatosRMAClientes> modulo(this);
            m_transaccion.trasConfirmar([modulo, aviso] {
                if (modulo) modulo->enviarAvisoEnvio(aviso);
            });
        }
    }
    // A header already solved needs no line updates.
    if (entero(c, "SOLUCIONADO") == 1 || !hayLinea) return;
    const QVariant fechaEnvio = c.campo("FECHAENVIO").valor();
    // The current line is remembered so the cursor can return to it after the loop.
    const QVariant actual = l.campo("IDLINRMA").valor();
    // All rows are read first, so recuento and moverA cover every line of the header.
    l.leerTodo();
    for (int i = 0; i < l.recuento(); ++i) {
        l.moverA(i);
        // Only solved lines not yet marked as sent are changed.
        if (entero(l, "SOLUCIONADO") != 1 || l.campo("ESTADOARTICULO").comoTexto() == C::SituacionEnviadoCliente)
            continue;
        l.editar();
        l.campo("ESTADOARTICULO").fijarValor(C::SituacionEnviadoCliente);
        poner(l, "FECHAENVIO", fechaEnvio);
        // Each post runs the line after-post handler, which with m_enEnvioAlCliente set records
        // history and returns without updating the header.
        l.grabar();
    }
    l.localizar(QStringLiteral("IDLINRMA"), actual);
    // The header was posted a moment ago: its state is a system update, not a second post.
    actualizarCabeceraDesdeLineas(idCabecera, false);
}

bool TDatosRMAClientes::avisoEnvioAnotado(int idLinea)
{
    // A missing row or a value other than 1 reads as not noted.
    return m_sentencias
               .ejecutarUna(QStringLiteral("SELECT AVISOENVIOSN FROM LINEASRMACLIENTES WHERE (IDLINRMA = :ID)"),
                            {{QStringLiteral("ID"), idLinea}})
               .value(0)
               .toInt() == 1;
}

void TDatosRMAClientes::enviarAvisoEnvio(const AvisoPendiente &aviso)
{
    // Another save may have sent it since this one was queued.
    if (avisoEnvioAnotado(aviso.idLinea)) return;
    bool enviado = false;
    // Both channels are tried, and either one succeeding counts as sent.
    if (aviso.porCorreo && enlaces.enviarAvisoEmail && enlaces.enviarAvisoEmail(aviso.correo)) enviado = true;
    if (aviso.porSMS && enlaces.enviarAvisoSMS && enlaces.enviarAvisoSMS(aviso.sms)) enviado = true;
    // When nothing went out, the flag stays 0, so a later dispatch post can try again.
    if (!enviado) return;
    // AVISOENVIOSN says the notice went out, so it is written only now, in a unit of its own.
    try {
        // If the update fails, the user is told the notice was sent but not noted, and the line is
        // not refreshed.
        UnidadDeTrabajo unidad(m_transaccion);
        m_sentencias.ejecutarUna(
            QStringLiteral("UPDATE LINEASRMACLIENTES SET AVISOENVIOSN = 1, FECHAAVISOENVIO = :FECHA "
                           "WHERE (IDLINRMA = :ID)"),
            {{QStringLiteral("FECHA"), QDateTime::currentDateTime()}, {QStringLiteral("ID"), aviso.idLinea}});
        unidad.confirmar();
    } catch (const std::exception &e) {
        MostrarAvisoError(QStringLiteral("El aviso de envío se ha mandado al cliente, pero no se ha podido "
                                         "anotar en la línea del RMA."),
                          textoDeError(e));
        return;
    }
    TbvIBDataSet &l = IBDSETLineasRMAClientes;
    // The line is refreshed only when it is not being edited and can be found; it is found again
    // afterwards, because the refresh may move the cursor.
    if (l.activo() && !l.enEdicion() && l.localizar(QStringLiteral("IDLINRMA"), aviso.idLinea)) {
        l.refrescar();
        l.localizar(QStringLiteral("IDLINRMA"), aviso.idLinea);
    }
}

// ---------------------------------------------------------------------------------- lines

void TDatosRMAClientes::lineaNuevoRegistro(ConjuntoDatos &ds, bool modulo)
{
    // A new line starts pending management, with every listed flag at 0.
    ds.campo("ESTADOARTICULO").fijarValor(C::SituacionPendienteGestion);
    for (const char *flag : {"AVISOALTASN", "AVISORECEPCIONSN", "AVISOENVIOSN", "RECEPCIONADOENALMACEN",
                             "PORTESPAGADOS", "SOLUCIONADO", "PENDIENTERECEPCION", "FABRICANTE",
                             "SELECCIONARARTICULO", "GARANTIA", "ACTUALIZARWEBSN"})
        ds.campo(flag).fijarValor(0);
    // Only the module's own line dataset sets this flag.
    if (modulo) ds.campo("GENERADOMOVALMACENENTRADA").fijarValor(0);
    // A new line belongs to the header on screen and goes after its last line.
    TbvIBDataSet &c = IBDSETCabeceraRMAClientes;
    // A line without a header takes the id of the header on screen, when there is one.
    if (ds.campo("CABRMA").esNulo() && c.activo() && !c.vacio()) ds.campo("CABRMA").fijarValor(c.campo("IDCABRMA").valor());
    if (ds.campo("LINEA").esNulo() && !ds.campo("CABRMA").esNulo()) {
        const QVector<QVariant> m = m_sentencias.ejecutarUna(
            QStringLiteral("SELECT MAX(LINEA) FROM LINEASRMACLIENTES WHERE (CABRMA = :CABRMA)"),
            {{QStringLiteral("CABRMA"), ds.campo("CABRMA").valor()}});
        ds.campo("LINEA").fijarValor(m.value(0).toInt() + 1);
    }
    // Nothing was remembered for a new line: it starts from its own defaults.
    m_recepcionAnterior = 0;
    m_solucionadoAnterior = 0;
    m_situacionAnterior = C::SituacionPendienteGestion;
}

void TDatosRMAClientes::lineaAntesDeCambiar(ConjuntoDatos &ds, int accion)
{
    // Inserts and edits both need the Modificar permission on lines; a refused line leaves edit
    // before the operation aborts.
    historial(H::FaseInstantanea, accion, ds);
    // The dispatch marks the solved lines as sent on behalf of the header's save: that is no
    // edit of the user's.
    if (!m_enEnvioAlCliente && !permitido(TiposPermiso::Modificar, kPermisoLineas)) {
        if (ds.enEdicion()) ds.cancelar();
        throw OperacionAbortada();
    }
}

void TDatosRMAClientes::lineaDespuesDeEditar(ConjuntoDatos &ds)
{
    // The state, pending reception and solved values at the start of the edit are compared at post
    // time to decide the web flag.
    ds.campo("FECHAMODIFICACION").fijarValor(QDateTime::currentDateTime());
    m_situacionAnterior = ds.campo("ESTADOARTICULO").comoTexto();
    m_recepcionAnterior = entero(ds, "PENDIENTERECEPCION");
    m_solucionadoAnterior = entero(ds, "SOLUCIONADO");
}

void TDatosRMAClientes::lineaAntesDeGrabar(ConjuntoDatos &ds)
{
    // Kept for the after-post history; a null or 0 entry warehouse takes the one RevisarAlmacen
    // gives.
    m_accionLinea = accionDe(ds);
    if (entero(ds, "ALMACENENTRADA") == 0)
        ds.campo("ALMACENENTRADA").fijarValor(RevisarAlmacen(QStringLiteral("C"), QStringLiteral("E")));
    const int serieWeb = m_preferencias->IdSerieWeb;
    if (serieWeb != 0 && entero(ds, "LINEA") == 1 && serieDeCabecera(entero(ds, "CABRMA")) == serieWeb) {
        const QString situacion = ds.campo("ESTADOARTICULO").comoTexto();
        if (entero(ds, "PENDIENTERECEPCION") != m_recepcionAnterior ||
            entero(ds, "SOLUCIONADO") != m_solucionadoAnterior ||
            (situacion == C::SituacionEnviadoCliente && m_situacionAnterior != C::SituacionEnviadoCliente))
            ds.campo("ACTUALIZARWEBSN").fijarValor(1);
    }
}

void TDatosRMAClientes::instalarReglasLineas(TbvIBDataSet &lineas)
{
    // Prepares a lines dataset passed by the caller: its select, refresh SQL, update table and
    // key, id generator and labels. Its handlers share the module's line rules, but it has no
    // delete rules and does not update the header after a post.
    lineas.configurarComoModulo();
    lineas.UnidadPorOperacion = true;
    lineas.SQL = SentenciasRMAClientes::selectLineasPorCabecera();
    lineas.RefreshSQL = SentenciasRMAClientes::refrescoLineas();
    lineas.configurarActualizacion(QStringLiteral("LINEASRMACLIENTES"), {QStringLiteral("IDLINRMA")});
    lineas.configurarGenerador(QStringLiteral("IDLINRMA"), QStringLiteral("GENIDLINEASRMACLIENTES"));
    lineas.fijarEtiquetas(SentenciasRMAClientes::etiquetasLineas());
    lineas.eventos.alNuevoRegistro = [this](ConjuntoDatos &ds) { lineaNuevoRegistro(ds, false); };
    lineas.eventos.antesDeInsertar = [this](ConjuntoDatos &ds) { lineaAntesDeCambiar(ds, H::AccionAlta); };
    lineas.eventos.antesDeEditar = [this](ConjuntoDatos &ds) {
        lineaAntesDeCambiar(ds, H::AccionModificacion);
    };
    lineas.eventos.despuesDeEditar = [this](ConjuntoDatos &ds) { lineaDespuesDeEditar(ds); };
    lineas.eventos.antesDeGrabar = [this](ConjuntoDatos &ds) { lineaAntesDeGrabar(ds); };
    lineas.eventos.despuesDeGrabar = [this](ConjuntoDatos &ds) {
        historial(H::FaseGrabado, m_accionLinea, ds);
    };
}

void TDatosRMAClientes::instalarReglasLineasModulo()
{
    // The module's own lines dataset adds delete rules and, after each post or delete, brings the
    // header and the numbering up to date.
    TbvIBDataSet &l = IBDSETLineasRMAClientes;
    l.eventos.alNuevoRegistro = [this](ConjuntoDatos &ds) { lineaNuevoRegistro(ds, true); };
    l.eventos.antesDeInsertar = [this](ConjuntoDatos &ds) { lineaAntesDeCambiar(ds, H::AccionAlta); };
    l.eventos.antesDeEditar = [this](ConjuntoDatos &ds) { lineaAntesDeCambiar(ds, H::AccionModificacion); };
    // A delete needs the Borrar permission on lines. It is refused while the line is linked to a
    // supplier RMA, and the supplier RMA is named by series code and number; if only LINEARMAPRO
    // is set, the query finds no header and the name is empty.
    l.eventos.antesDeBorrar = [this](ConjuntoDatos &ds) {
        historial(H::FaseInstantanea, H::AccionBorrado, ds);
        if (!permitido(TiposPermiso::Borrar, kPermisoLineas)) {
            cancelarCambioLista();
            throw OperacionAbortada();
        }
        if (entero(ds, "LINEARMAPRO") > 0 || entero(ds, "IDCABRMAPRO") > 0) {
            const QVector<QVariant> rma = m_sentencias.ejecutarUna(
                QStringLiteral("SELECT S.CODIGO || ' - ' || C.NUMERO AS RMA FROM CABECERARMAPROVEEDORES C\n"
                               "  LEFT OUTER JOIN SERIESDOCUMENTOS S ON (S.IDSERIESDOCUMENTOS = C.SERIE)\n"
                               "WHERE (C.IDCABRMA = :PARIDCABRMA)"),
                {{QStringLiteral("PARIDCABRMA"), entero(ds, "IDCABRMAPRO")}});
            MostrarAviso(TextosMensajes::Aviso,
                         QStringLiteral("La Línea se encuentra enlazada al RMA de Proveedor  \" ") +
                             rma.value(0).toString() +
                             QStringLiteral(" \", debe de borrar antes el Artículo del RMA de "
                                            "Proveedor para poder borrar la Línea"));
            throw OperacionAbortada();
        }
        // The solution type, serial and lot numbers and FABRICANTE of the line are kept in
        // m_lineaBorrada once every check has passed.
        m_lineaBorrada = {ds.campo("TIPOSOLUCION").comoTexto(), ds.campo("NUMSERIEENTRADA").valor(),
                          ds.campo("NUMSERIENUEVO").valor(),    ds.campo("NUMLOTEENTRADA").valor(),
                          ds.campo("NUMLOTENUEVO").valor(),     entero(ds, "FABRICANTE")};
    };
    l.eventos.despuesDeEditar = [this](ConjuntoDatos &ds) { lineaDespuesDeEditar(ds); };
    l.eventos.antesDeGrabar = [this](ConjuntoDatos &ds) { lineaAntesDeGrabar(ds); };
    l.eventos.despuesDeGrabar = [this](ConjuntoDatos &) { lineaDespuesDeGrabar(); };
    l.eventos.despuesDeAbrir = [](ConjuntoDatos &ds) {
        formatoImporte(ds, {"COSTEPREVISTO", "COSTEREPARACION", "COSTOPORTES", "FACTURAR",
                            "TOTALCOSTE"});
    };
    l.eventos.despuesDeBorrar = [this](ConjuntoDatos &) { lineaDespuesDeBorrar(); };
}

void TDatosRMAClientes::lineaDespuesDeGrabar()
{
    TbvIBDataSet &l = IBDSETLineasRMAClientes;
    historial(H::FaseGrabado, m_accionLinea, l);
    // The dispatch brings the header up to date once, after all its lines.
    if (m_enEnvioAlCliente) return;
    // The ids are read before the header update and the refresh, because the refresh may move the
    // cursor; the line is then found again by id.
    const int idCabecera = entero(l, "CABRMA");
    const QVariant idLinea = l.campo("IDLINRMA").valor();
    TDatos *datos = TDatos::instancia();
    // Transport data is checked only for lines with a new article above 0.
    if (datos && datos->ExisteTransporte && entero(l, "ARTICULONUEVO") > 0) {
        ControlDatosTransporte();
        if (enlaces.transporteLinea) enlaces.transporteLinea(*this);
    }
    actualizarCabeceraDesdeLineas(idCabecera);
    l.refrescar();
    l.localizar(QStringLiteral("IDLINRMA"), idLinea);
}

// After any line change: the header weighs what its lines weigh and is closed when no line is
// left open (a header without lines counts as closed), reopened otherwise. This is the module's
// own update, not the user's: it is written with one statement (no header edit permission is
// asked, the header's history records it), and a header the user is editing keeps his typed
// values unposted; the post that ends his edit writes only what he changed.
void TDatosRMAClientes::actualizarCabeceraDesdeLineas(int idCabecera, bool conPeso)
{
    UnidadDeTrabajo unidad(m_transaccion);
    const QVector<QVariant> antes = m_sentencias.ejecutarUna(
        QStringLiteral("SELECT PESO, SOLUCIONADO, ESTADO, RMAASIGNADO FROM CABECERARMACLIENTES "
                       "WHERE (IDCABRMA = :ID)"),
        {{QStringLiteral("ID"), idCabecera}});
    // A header that no longer exists leaves nothing to update; the unit is still confirmed.
    if (antes.isEmpty()) {
        unidad.confirmar();
        return;
    }
    QVariant peso = antes.value(0);
    if (conPeso) {
        const QVariant p =
            m_sentencias.ejecutarUna(qPesoArticulo.textoSql(), {{QStringLiteral("CABRMA"), idCabecera}}).value(0);
        // No weight from the query (e.g. no lines) is stored as 0.0.
        peso = p.isNull() ? QVariant(0.0) : QVariant(p.toDouble());
    }
    const bool cerrada = !hayLineasAbiertas(idCabecera);
    const int solucionado = cerrada ? 1 : 0;
    const QString estado = cerrada ? C::EstadoSolucionado : C::EstadoPendiente;

    static const QHash<QString, QString> etiquetas = SentenciasRMAClientes::etiquetasCabecera();
    auto nota = [](const QString &etiqueta, const QVariant &v) {
        return etiqueta + QStringLiteral(" = ") + H::textoValor(v);
    };
    QStringList notas;
    // A note is added only for a value that changes; weight is compared only when it is
    // recomputed. For example, SOLUCIONADO 0 and a pending state with every line closed give two
    // notes and one UPDATE.
    if (conPeso && (antes.value(0).isNull() || antes.value(0).toDouble() != peso.toDouble()))
        notas << nota(etiquetas.value(QStringLiteral("PESO")), peso);
    if (antes.value(1).isNull() || antes.value(1).toInt() != solucionado)
        notas << nota(etiquetas.value(QStringLiteral("SOLUCIONADO")), solucionado);
    if (antes.value(2).toString().trimmed() != estado)
        notas << nota(etiquetas.value(QStringLiteral("ESTADO")), estado);
    // Without changes there is no UPDATE, no history and no refresh.
    if (notas.isEmpty()) {
        unidad.confirmar();
        return;
    }
    // All three columns are written; when conPeso is false the stored weight is written back as it
    // was.
    m_sentencias.ejecutarUna(
        QStringLiteral("UPDATE CABECERARMACLIENTES SET PESO = :PESO, SOLUCIONADO = :SOLUCIONADO, "
                       "ESTADO = :ESTADO WHERE (IDCABRMA = :ID)"),
        {{QStringLiteral("PESO"), peso},
         {QStringLiteral("SOLUCIONADO"), solucionado},
         {QStringLiteral("ESTADO"), estado},
         {QStringLiteral("ID"), idCabecera}});
    if (TDatos *d = TDatos::instancia()) {
        H::Registro r;
        r.idCabecera = idCabecera;
        r.tipo = QStringLiteral("M");
        r.situacion = QStringLiteral("L");
        r.estado = estado;
        r.tabla = QStringLiteral("Cabecera RMA Nº. ") + antes.value(3).toString();
        r.notas = notas;
        d->historial.escribir(r);
    }
    // The header's weight may have changed, so the cache is reset.
    m_pesoId = -1;
    // The header on screen shows it at once, unless the user is editing it.
    TbvIBDataSet &c = IBDSETCabeceraRMAClientes;
    const bool enPantalla = c.activo() && !c.vacio() && entero(c, "IDCABRMA") == idCabecera;
    // A header in edit is not reloaded; its id is kept for the after-post or after-cancel handler,
    // which acts only if the same header is still shown.
    if (enPantalla && c.enEdicion()) m_cabeceraCambiadaEnEdicion = idCabecera;
    if (enPantalla && !c.enEdicion()) {
        // The header controls are disabled during the refresh and enabled again even when it
        // fails.
        if (enlaces.controlesCabecera) enlaces.controlesCabecera(false);
        try {
            c.refrescar();
        } catch (...) {
            if (enlaces.controlesCabecera) enlaces.controlesCabecera(true);
            throw;
        }
        if (enlaces.controlesCabecera) enlaces.controlesCabecera(true);
        // If the unit is undone the header reads the database again.
        m_transaccion.anotarParticipante(&c);
    }
    unidad.confirmar();
}

void TDatosRMAClientes::lineaDespuesDeBorrar()
{
    TbvIBDataSet &l = IBDSETLineasRMAClientes;
    historial(H::FaseBorrado, H::AccionBorrado, l);
    m_transaccion.commitRetaining();
    // The row position and header id are taken before the renumbering and refresh.
    const int posicion = l.filaActual();
    const QVariant idCabecera = l.parametro(QStringLiteral("CABRMA"));
    Sentencia lista(m_transaccion);
    lista.preparar(QStringLiteral(
        "SELECT IDLINRMA FROM LINEASRMACLIENTES WHERE (CABRMA = :PARIDCABRMA) ORDER BY LINEA;"));
    lista.fijar(QStringLiteral("PARIDCABRMA"), idCabecera);
    QVector<int> ids;
    lista.abrir();
    while (lista.siguiente())
        ids.append(lista.valor(0).toInt());
    if (!ids.isEmpty()) {
        Sentencia numerar(m_transaccion);
        numerar.preparar(QStringLiteral(
            "UPDATE LINEASRMACLIENTES SET LINEA = :PARLINEA WHERE (IDLINRMA = :PARIDLINRMA);"));
        for (int i = 0; i < ids.size(); ++i) {
            numerar.fijar(QStringLiteral("PARLINEA"), i + 1);
            numerar.fijar(QStringLiteral("PARIDLINRMA"), ids[i]);
            numerar.ejecutar();
        }
        // The commit runs only when some line was renumbered.
        m_transaccion.commitRetaining();
    }
    l.refrescar();
    // The cursor goes back to the same position only if that row still exists.
    if (posicion >= 0 && posicion < l.recuento()) l.moverA(posicion);
}

// ---------------------------------------------------------------------------------- catalogues

void TDatosRMAClientes::instalarReglasAccesorios()
{
    // Changes to RxArticulos are mirrored into tAccesorios unless m_cargandoAccesorios is set. A
    // new row reopens tAccesorios for the remembered article and appends a row there too.
    RxArticulos.eventos.despuesDeInsertar = [this](ConjuntoDatos &) {
        if (m_cargandoAccesorios) return;
        tAccesorios.cerrar();
        tAccesorios.ParamByName(QStringLiteral("ParIdArticulo"), m_articuloAccesorio);
        tAccesorios.abrir();
        tAccesorios.anadir();
    };
    RxArticulos.eventos.despuesDeEditar = [this](ConjuntoDatos &) {
        if (!m_cargandoAccesorios && tAccesorios.activo() && !tAccesorios.enEdicion()) tAccesorios.editar();
    };
    RxArticulos.eventos.antesDeGrabar = [this](ConjuntoDatos &ds) {
        if (m_cargandoAccesorios) return;
        // A new row takes its article id from the accessory row, and the accessory is posted
        // before RxArticulos.
        if (ds.estado() == EstadoConjunto::Insercion && tAccesorios.activo())
            ds.campo("IdArticulos").fijarValor(tAccesorios.campo(QStringLiteral("ARTICULO")).valor());
        if (tAccesorios.enEdicion()) tAccesorios.grabar();
    };
    RxArticulos.eventos.despuesDeCancelar = [this](ConjuntoDatos &) {
        if (!m_cargandoAccesorios && tAccesorios.enEdicion()) tAccesorios.cancelar();
    };
    RxArticulos.eventos.antesDeBorrar = [this](ConjuntoDatos &) {
        if (!m_cargandoAccesorios && tAccesorios.activo() && !tAccesorios.vacio()) tAccesorios.borrar();
    };
    // A new accessory takes the article remembered from the last accessory post.
    tAccesorios.eventos.alNuevoRegistro = [this](ConjuntoDatos &ds) {
        ds.campo("ARTICULO").fijarValor(m_articuloAccesorio);
        ds.campo("CODIGOARTICULO").fijarValor(m_codigoArticuloAccesorio);
        ds.campo("NOMBREARTICULO").fijarValor(m_nombreArticuloAccesorio);
    };
    tAccesorios.eventos.despuesDeGrabar = [this](ConjuntoDatos &ds) {
        // Remembered so the next new accessory starts with the same article.
        m_articuloAccesorio = ds.campo("ARTICULO").valor();
        m_codigoArticuloAccesorio = ds.campo("CODIGOARTICULO").comoTexto();
        m_nombreArticuloAccesorio = ds.campo("NOMBREARTICULO").comoTexto();
    };
}

void TDatosRMAClientes::instalarReglasAverias()
{
    TbvIBDataSet &a = IBDSETAverias;
    // Creation stamps, company group and the type set by TipoAveriasLocalizaciones.
    a.eventos.alNuevoRegistro = [this](ConjuntoDatos &ds) {
        ds.campo("FECHAALTA").fijarValor(QDateTime::currentDateTime());
        ds.campo("USUARIOALTA").fijarValor(m_contexto.IdUsuario);
        ds.campo("GRUPOEMPRESAS").fijarValor(m_contexto.IdGrupoEmpresas);
        ds.campo("TIPO").fijarValor(TipoAveriasLocalizaciones);
    };
    a.eventos.despuesDeEditar = [this](ConjuntoDatos &ds) {
        ds.campo("FECHAMODIFICACION").fijarValor(QDateTime::currentDateTime());
        ds.campo("USUARIOMODIFICACION").fijarValor(m_contexto.IdUsuario);
    };
    a.eventos.antesDeGrabar = [this](ConjuntoDatos &ds) {
        // A code must be unique within the company group and type, excluding this row; a new row's
        // id reads as 0. On a duplicate, the user is told, the record is cancelled, a fresh one is
        // started and the post aborts.
        const QVector<QVariant> usado = m_sentencias.ejecutarUna(
            QStringLiteral("SELECT COUNT(*) FROM AVERIASLOCALIZACIONES WHERE (GRUPOEMPRESAS = :GRUPO) "
                           "AND (CODIGO = :CODIGO) AND (TIPO = :TIPO) "
                           "AND (IDAVERIASLOCALIZACIONES <> :ID)"),
            {{QStringLiteral("GRUPO"), m_contexto.IdGrupoEmpresas},
             {QStringLiteral("CODIGO"), ds.campo("CODIGO").valor()},
             {QStringLiteral("TIPO"), ds.campo("TIPO").valor()},
             {QStringLiteral("ID"), entero(ds, "IDAVERIASLOCALIZACIONES")}});
        if (usado.value(0).toLongLong() > 0) {
            MostrarAvisoSimple(QStringLiteral("El Código introducido ya existe vuelva a intentarlo"));
            ds.cancelar();
            ds.anadir();
            throw OperacionAbortada();
        }
    };
}

} // namespace rma
