// The rules that run in the events of the customer RMA datasets.

#include "TDatosRMAClientes.h"

#include "CodigosRMAClientes.h"
#include "ContextoTrabajo.h"
#include "ErrorBaseDatos.h"
#include "HistorialCambios.h"
#include "Mensajes.h"
#include "PermisosUsuario.h"
#include "Preferencias.h"
#include "SellosRMA.h"
#include "Sentencia.h"
#include "TDatos.h"
#include "TDatosRMAProveedores.h"
#include "TbvCampo.h"

namespace rma {

namespace {

using H = HistorialCambios;
using C = CodigosRMAClientes;

const QString kPermisoCabecera = QStringLiteral("TIPOACCESO_CAB_RMACLIENTES");
const QString kPermisoLineas = QStringLiteral("TIPOACCESO_LIN_RMACLIENTES");

Campo &f(ConjuntoDatos &ds, const char *nombre)
{
    return ds.campo(QString::fromLatin1(nombre));
}

int entero(ConjuntoDatos &ds, const char *nombre)
{
    return f(ds, nombre).comoEntero();
}

// Sets a field only when its value differs, so an unchanged field raises no change event.
void poner(ConjuntoDatos &ds, const char *nombre, const QVariant &valor)
{
    Campo &c = f(ds, nombre);
    if (c.valor() != valor || c.valor().isNull() != valor.isNull()) c.fijarValor(valor);
}

// Amounts show as the rest of the module shows money: "#,##0.00".
void formatoImporte(ConjuntoDatos &ds, std::initializer_list<const char *> campos)
{
    for (const char *nombre : campos) {
        TbvCampo *d = ds.GetbvCampo(QString::fromLatin1(nombre));
        if (!d) continue;
        d->Tipo = 2;
        d->GetText = true;
        d->Decimales = 2;
        d->SeparadorMiles = true;
        d->reconstruirMascara();
    }
}

int accionDe(const ConjuntoDatos &ds)
{
    return ds.estado() == EstadoConjunto::Insercion ? H::AccionAlta : H::AccionModificacion;
}

} // namespace

void TDatosRMAClientes::historial(int fase, int accion, ConjuntoDatos &ds)
{
    if (TDatos *d = TDatos::instancia()) d->ControlHistorialDeCambios(fase, accion, ds);
}

bool TDatosRMAClientes::permitido(const QString &tipo, const QString &columna)
{
    PermisosUsuario *p = PermisosUsuario::instancia();
    return !p || p->permitido(tipo, columna, true);
}

void TDatosRMAClientes::cancelarCambioLista()
{
    if (RxCabeceraClientes.enEdicion()) RxCabeceraClientes.cancelar();
}

int TDatosRMAClientes::serieDeCabecera(int idCabecera)
{
    TbvIBDataSet &c = IBDSETCabeceraRMAClientes;
    if (c.activo() && !c.vacio() && entero(c, "IDCABRMA") == idCabecera) return entero(c, "SERIE");
    const QVector<QVariant> fila = m_sentencias.ejecutarUna(
        QStringLiteral("SELECT SERIE FROM CABECERARMACLIENTES WHERE (IDCABRMA = :PARIDCABRMA)"),
        {{QStringLiteral("PARIDCABRMA"), idCabecera}});
    return fila.value(0).toInt();
}

double TDatosRMAClientes::pesoRMA(int idCabecera)
{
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
    m_pesoId = idCabecera;
    m_peso = peso;
    return peso;
}

bool TDatosRMAClientes::hayLineasAbiertas(int idCabecera)
{
    return !m_sentencias.ejecutarUna(IBQEstado.textoSql(), {{QStringLiteral("IDCABRMA"), idCabecera}})
                .isEmpty();
}

// ---------------------------------------------------------------------------------- header

void TDatosRMAClientes::instalarReglasCabecera()
{
    TbvIBDataSet &c = IBDSETCabeceraRMAClientes;

    c.eventos.alNuevoRegistro = [this](ConjuntoDatos &ds) {
        const QDateTime ahora = QDateTime::currentDateTime();
        f(ds, "USUALTA").fijarValor(SelloUsuario(m_contexto.Usuario, ahora));
        f(ds, "CLIENTEOCASIONALSN").fijarValor(0);
        f(ds, "PORTES_FIJOS").fijarValor(0);
        f(ds, "FECHAALTA").fijarValor(ahora);
        f(ds, "FECHALIMITE").fijarValor(ahora.addDays(m_preferencias->DiasValidezC));
        m_clienteAnterior = 0;
        m_cargandoLista = false;
    };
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

    c.eventos.despuesDeInsertar = [this](ConjuntoDatos &ds) {
        f(ds, "PORTESPAGADOS").fijarValor(0);
        f(ds, "ACCESORIOS").fijarValor(0);
        f(ds, "PRESUPUESTO").fijarValor(0);
        f(ds, "EMPRESA").fijarValor(m_contexto.IdEmpresa);
        f(ds, "ESTADO").fijarValor(C::EstadoPendiente);
        f(ds, "SOLUCIONADO").fijarValor(0);
        f(ds, "SERIE").fijarValor(m_preferencias->SerieC);
        IBQSeriesDocumentos.cerrar();
        IBQSeriesDocumentos.ParamByName(QStringLiteral("IDSERIE"), m_preferencias->SerieC);
        IBQSeriesDocumentos.abrir();
        f(ds, "CODIGOSERIE").fijarValor(IBQSeriesDocumentos.campo(QStringLiteral("CODIGO")).valor());
        f(ds, "NOMBRESERIE").fijarValor(IBQSeriesDocumentos.campo(QStringLiteral("NOMBRE")).valor());
        IBQSeriesDocumentos.cerrar();
        TbvIBDataSet &almacenes = m_proveedores.IBDSETAlmacenes;
        if (!almacenes.activo()) m_proveedores.abrirAlmacenes(m_contexto.IdGrupoEmpresas);
        if (!almacenes.vacio()) {
            if (!almacenes.localizar(QStringLiteral("IDALMACENES"), m_preferencias->AlmacenC))
                m_preferencias->AlmacenC = almacenes.campo(QStringLiteral("IDALMACENES")).comoEntero();
            f(ds, "ALMACEN").fijarValor(almacenes.campo(QStringLiteral("IDALMACENES")).valor());
            f(ds, "CODIGOALMACEN").fijarValor(almacenes.campo(QStringLiteral("CODIGO")).valor());
            f(ds, "NOMBREALMACEN").fijarValor(almacenes.campo(QStringLiteral("NOMBRE")).valor());
        }
        m_serieAnterior = f(ds, "SERIE").valor();
        m_numeroAnterior = f(ds, "NUMERO").valor();
    };

    c.alCambiarCampo(QStringLiteral("SERIE"), [this](Campo &campo) {
        ConjuntoDatos &ds = campo.conjunto();
        if (ds.estado() != EstadoConjunto::Insercion) return;
        ObtenerNumeroRMACliente(ds, 1);
        if (enlaces.numeroGenerado) enlaces.numeroGenerado();
        f(ds, "FECHAALTA").fijarValor(QDateTime::currentDateTime());
    });
    c.alCambiarCampo(QStringLiteral("NUMERO"), [this](Campo &) {
        if (enlaces.pantallaVisible && enlaces.pantallaVisible() && enlaces.refrescarSerieNumero)
            enlaces.refrescarSerieNumero();
    });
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
        if (ds.enEdicion() && enlaces.pantallaVisible && enlaces.pantallaVisible() &&
            enlaces.tipoClientePantalla)
            f(ds, "TIPOCLIENTE").fijarValor(enlaces.tipoClientePantalla());
    });

    c.eventos.despuesDeEditar = [this](ConjuntoDatos &ds) {
        f(ds, "USUMODIFICACION").fijarValor(SelloUsuario(m_contexto.Usuario));
        m_serieAnterior = f(ds, "SERIE").valor();
        m_numeroAnterior = f(ds, "NUMERO").valor();
        m_clienteAnterior = entero(ds, "CLIENTE");
    };

    c.eventos.antesDeGrabar = [this](ConjuntoDatos &ds) {
        m_accionCabecera = accionDe(ds);
        m_pesoId = -1;
        if (m_accionCabecera == H::AccionAlta)
            f(ds, "USUALTA").fijarValor(f(ds, "USUALTA").comoTexto().left(25));
        f(ds, "EMPRESA").fijarValor(m_contexto.IdEmpresa);
        // Two RMAs of a company must never share series and number, whoever typed them.
        const QVariant serie = f(ds, "SERIE").valor();
        const QVariant numero = f(ds, "NUMERO").valor();
        if (numero.toLongLong() > 0 &&
            (m_accionCabecera == H::AccionAlta || serie != m_serieAnterior || numero != m_numeroAnterior)) {
            const QVector<QVariant> usado = m_sentencias.ejecutarUna(
                QStringLiteral("SELECT COUNT(*) FROM CABECERARMACLIENTES WHERE (EMPRESA = :ParIdEmpresa) "
                               "AND (SERIE = :ParIdSerie) AND (NUMERO = :ParNumero) "
                               "AND (IDCABRMA <> :ParIdCabRma)"),
                {{QStringLiteral("ParIdEmpresa"), m_contexto.IdEmpresa},
                 {QStringLiteral("ParIdSerie"), serie},
                 {QStringLiteral("ParNumero"), numero},
                 {QStringLiteral("ParIdCabRma"), f(ds, "IDCABRMA").valor().toInt()}});
            if (usado.value(0).toLongLong() > 0) {
                MostrarAviso(TextosMensajes::Aviso,
                             QStringLiteral("La Serie y el Número Introducido ya existe."));
                if (m_accionCabecera == H::AccionModificacion) {
                    f(ds, "SERIE").fijarValor(m_serieAnterior);
                    f(ds, "NUMERO").fijarValor(m_numeroAnterior);
                }
                throw OperacionAbortada();
            }
        }
        if (f(ds, "RMAASIGNADO").comoTexto().trimmed().isEmpty())
            f(ds, "RMAASIGNADO")
                .fijarValor(CodigoRMA(f(ds, "CODIGOSERIE").comoTexto(), f(ds, "NUMERO").comoEntero64()));
        if (entero(ds, "ALMACEN") == 0)
            f(ds, "ALMACEN").fijarValor(RevisarAlmacen(QStringLiteral("C"), QStringLiteral("D")));
        TDatos *datos = TDatos::instancia();
        if (datos && datos->ExisteTransporte) {
            const Preferencias &p = *m_preferencias;
            if (f(ds, "BULTOS").comoDouble() == 0 && p.Bultos > 0) f(ds, "BULTOS").fijarValor(p.Bultos);
            if (f(ds, "PESO").comoDouble() == 0 && p.Peso > 0) f(ds, "PESO").fijarValor(p.Peso);
            if (entero(ds, "AGENCIATRANSPORTE") == 0 && p.IdAgencia > 0) {
                f(ds, "AGENCIATRANSPORTE").fijarValor(p.IdAgencia);
                const QVector<QVariant> a = CodigoNombreAgencia(p.IdAgencia);
                f(ds, "CODIGOAGENCIA").fijarValor(a.value(0));
                f(ds, "NOMBREAGENCIA").fijarValor(a.value(1));
            }
        }
    };
    c.eventos.despuesDeGrabar = [this](ConjuntoDatos &) { cabeceraDespuesDeGrabar(); };
    c.eventos.despuesDeBorrar = [this](ConjuntoDatos &ds) {
        historial(H::FaseBorrado, H::AccionBorrado, ds);
        m_transaccion.commitRetaining();
    };
    c.eventos.despuesDeAbrir = [this](ConjuntoDatos &ds) {
        m_pesoId = -1;
        formatoImporte(ds, {"COSTOPORTES", "OTROSGASTOS"});
    };
    c.eventos.alCalcularCampos = [this](ConjuntoDatos &ds) {
        const int id = entero(ds, "IDCABRMA");
        f(ds, "PesoTotalRMA").fijarValor(id > 0 && ds.estado() == EstadoConjunto::Navegacion
                                             ? pesoRMA(id)
                                             : (id == m_pesoId ? m_peso : 0.0));
    };
}

void TDatosRMAClientes::cabeceraDespuesDeGrabar()
{
    TbvIBDataSet &c = IBDSETCabeceraRMAClientes;
    if (m_accionCabecera == H::AccionAlta && enlaces.prepararExpedicion) enlaces.prepararExpedicion(*this);
    historial(H::FaseGrabado, m_accionCabecera, c);
    // Closing the header at the end of the dispatch posts it again: that post must not
    // dispatch a second time.
    if (m_grabadoPorUsuario && !m_enEnvioAlCliente) {
        m_enEnvioAlCliente = true;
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
        m_transaccion.commitRetaining();
        c.refrescar();
        ControlDatosTransporte();
    }
    m_grabadoPorUsuario = false;
    m_transaccion.commitRetaining();
}

// The goods left with a carrier on the dispatch date: the customer hears of it and the solved
// lines become "sent to the customer".
void TDatosRMAClientes::envioAlCliente()
{
    TbvIBDataSet &c = IBDSETCabeceraRMAClientes;
    TbvIBDataSet &l = IBDSETLineasRMAClientes;
    if (entero(c, "AGENCIATRANSPORTE") <= 0 || f(c, "FECHAENVIO").esNulo()) return;
    const bool hayLinea = l.activo() && !l.vacio();
    if (hayLinea && entero(l, "AVISOENVIOSN") == 0) {
        const QString codigo = f(c, "RMAASIGNADO").comoTexto();
        const QString agencia = f(c, "NOMBREAGENCIA").comoTexto();
        auto marcarAviso = [&] {
            if (!l.enEdicion()) l.editar();
            f(l, "AVISOENVIOSN").fijarValor(1);
            f(l, "FECHAAVISOENVIO").fijarValor(QDateTime::currentDateTime());
        };
        if (m_preferencias->CorreoSolucion == 1 && enlaces.enviarAvisoEmail) {
            if (!l.enEdicion()) l.editar();
            if (enlaces.enviarAvisoEmail({QStringLiteral("S"), f(c, "EMAILCONTACTO").comoTexto(), codigo,
                                          agencia, f(l, "NOMBREARTICULO").comoTexto()}))
                marcarAviso();
        }
        if (m_preferencias->SMSSolucion == 1 && enlaces.enviarAvisoSMS &&
            enlaces.enviarAvisoSMS(
                {QStringLiteral("S"), f(c, "MOVILCONTACTO").comoTexto(), codigo, agencia, {}})) {
            marcarAviso();
            l.grabar();
        }
        if (l.enEdicion()) l.grabar();
    }
    if (entero(c, "SOLUCIONADO") == 1 || !hayLinea) return;
    const QVariant fechaEnvio = f(c, "FECHAENVIO").valor();
    const int idCabecera = entero(c, "IDCABRMA");
    const QVariant actual = f(l, "IDLINRMA").valor();
    l.leerTodo();
    for (int i = 0; i < l.recuento(); ++i) {
        l.moverA(i);
        if (entero(l, "SOLUCIONADO") != 1 || f(l, "ESTADOARTICULO").comoTexto() == C::SituacionEnviadoCliente)
            continue;
        l.editar();
        f(l, "ESTADOARTICULO").fijarValor(C::SituacionEnviadoCliente);
        poner(l, "FECHAENVIO", fechaEnvio);
        l.grabar();
    }
    m_transaccion.commitRetaining();
    l.localizar(QStringLiteral("IDLINRMA"), actual);
    if (entero(c, "SOLUCIONADO") != 1 && !hayLineasAbiertas(idCabecera)) {
        c.editar();
        f(c, "SOLUCIONADO").fijarValor(1);
        f(c, "ESTADO").fijarValor(C::EstadoSolucionado);
        c.grabar();
    }
}

// ---------------------------------------------------------------------------------- lines

void TDatosRMAClientes::lineaNuevoRegistro(ConjuntoDatos &ds, bool modulo)
{
    f(ds, "ESTADOARTICULO").fijarValor(C::SituacionPendienteGestion);
    for (const char *flag : {"AVISOALTASN", "AVISORECEPCIONSN", "AVISOENVIOSN", "RECEPCIONADOENALMACEN",
                             "PORTESPAGADOS", "SOLUCIONADO", "PENDIENTERECEPCION", "FABRICANTE",
                             "SELECCIONARARTICULO", "GARANTIA", "ACTUALIZARWEBSN"})
        f(ds, flag).fijarValor(0);
    if (modulo) f(ds, "GENERADOMOVALMACENENTRADA").fijarValor(0);
    // A new line belongs to the header on screen and goes after its last line.
    TbvIBDataSet &c = IBDSETCabeceraRMAClientes;
    if (f(ds, "CABRMA").esNulo() && c.activo() && !c.vacio()) f(ds, "CABRMA").fijarValor(f(c, "IDCABRMA").valor());
    if (f(ds, "LINEA").esNulo() && !f(ds, "CABRMA").esNulo()) {
        const QVector<QVariant> m = m_sentencias.ejecutarUna(
            QStringLiteral("SELECT MAX(LINEA) FROM LINEASRMACLIENTES WHERE (CABRMA = :CABRMA)"),
            {{QStringLiteral("CABRMA"), f(ds, "CABRMA").valor()}});
        f(ds, "LINEA").fijarValor(m.value(0).toInt() + 1);
    }
    // Nothing was remembered for a new line: it starts from its own defaults.
    m_recepcionAnterior = 0;
    m_solucionadoAnterior = 0;
    m_situacionAnterior = C::SituacionPendienteGestion;
}

void TDatosRMAClientes::lineaAntesDeCambiar(ConjuntoDatos &ds, int accion)
{
    historial(H::FaseInstantanea, accion, ds);
    if (!permitido(TiposPermiso::Modificar, kPermisoLineas)) {
        if (ds.enEdicion()) ds.cancelar();
        throw OperacionAbortada();
    }
}

void TDatosRMAClientes::lineaDespuesDeEditar(ConjuntoDatos &ds)
{
    f(ds, "FECHAMODIFICACION").fijarValor(QDateTime::currentDateTime());
    m_situacionAnterior = f(ds, "ESTADOARTICULO").comoTexto();
    m_recepcionAnterior = entero(ds, "PENDIENTERECEPCION");
    m_solucionadoAnterior = entero(ds, "SOLUCIONADO");
}

void TDatosRMAClientes::lineaAntesDeGrabar(ConjuntoDatos &ds)
{
    m_accionLinea = accionDe(ds);
    if (entero(ds, "ALMACENENTRADA") == 0)
        f(ds, "ALMACENENTRADA").fijarValor(RevisarAlmacen(QStringLiteral("C"), QStringLiteral("E")));
    const int serieWeb = m_preferencias->IdSerieWeb;
    if (serieWeb != 0 && entero(ds, "LINEA") == 1 && serieDeCabecera(entero(ds, "CABRMA")) == serieWeb) {
        const QString situacion = f(ds, "ESTADOARTICULO").comoTexto();
        if (entero(ds, "PENDIENTERECEPCION") != m_recepcionAnterior ||
            entero(ds, "SOLUCIONADO") != m_solucionadoAnterior ||
            (situacion == C::SituacionEnviadoCliente && m_situacionAnterior != C::SituacionEnviadoCliente))
            f(ds, "ACTUALIZARWEBSN").fijarValor(1);
    }
}

void TDatosRMAClientes::instalarReglasLineas(TbvIBDataSet &lineas)
{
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
    TbvIBDataSet &l = IBDSETLineasRMAClientes;
    l.eventos.alNuevoRegistro = [this](ConjuntoDatos &ds) { lineaNuevoRegistro(ds, true); };
    l.eventos.antesDeInsertar = [this](ConjuntoDatos &ds) { lineaAntesDeCambiar(ds, H::AccionAlta); };
    l.eventos.antesDeEditar = [this](ConjuntoDatos &ds) { lineaAntesDeCambiar(ds, H::AccionModificacion); };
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
        m_lineaBorrada = {f(ds, "TIPOSOLUCION").comoTexto(), f(ds, "NUMSERIEENTRADA").valor(),
                          f(ds, "NUMSERIENUEVO").valor(),    f(ds, "NUMLOTEENTRADA").valor(),
                          f(ds, "NUMLOTENUEVO").valor(),     entero(ds, "FABRICANTE")};
    };
    l.eventos.despuesDeEditar = [this](ConjuntoDatos &ds) { lineaDespuesDeEditar(ds); };
    l.eventos.antesDeGrabar = [this](ConjuntoDatos &ds) { lineaAntesDeGrabar(ds); };
    l.eventos.despuesDeGrabar = [this](ConjuntoDatos &) { lineaDespuesDeGrabar(); };
    l.eventos.despuesDeAbrir = [](ConjuntoDatos &ds) {
        formatoImporte(ds, {"COSTEPREVISTO", "COSTEREPARACION", "COSTOPORTES"});
    };
    l.eventos.despuesDeBorrar = [this](ConjuntoDatos &) { lineaDespuesDeBorrar(); };
}

void TDatosRMAClientes::lineaDespuesDeGrabar()
{
    TbvIBDataSet &l = IBDSETLineasRMAClientes;
    historial(H::FaseGrabado, m_accionLinea, l);
    if (m_grabadoPorUsuario) return;
    const int idCabecera = entero(l, "CABRMA");
    const QVariant idLinea = f(l, "IDLINRMA").valor();
    TDatos *datos = TDatos::instancia();
    if (datos && datos->ExisteTransporte && entero(l, "ARTICULONUEVO") > 0) {
        ControlDatosTransporte();
        if (enlaces.transporteLinea) enlaces.transporteLinea(*this);
    }
    actualizarCabeceraDesdeLineas(idCabecera);
    l.refrescar();
    l.localizar(QStringLiteral("IDLINRMA"), idLinea);
}

// After any line change: the header weighs what its lines weigh and is closed when no line is
// left open (a header without lines counts as closed), reopened otherwise. Both in one post.
void TDatosRMAClientes::actualizarCabeceraDesdeLineas(int idCabecera)
{
    TbvIBDataSet &c = IBDSETCabeceraRMAClientes;
    if (!c.activo() || c.vacio() || entero(c, "IDCABRMA") != idCabecera) {
        c.cerrar();
        c.ParamByName(QStringLiteral("PARIDCABRMA"), idCabecera);
        c.abrir();
        if (c.vacio()) return;
    }
    const QVariant peso =
        m_sentencias.ejecutarUna(qPesoArticulo.textoSql(), {{QStringLiteral("CABRMA"), idCabecera}}).value(0);
    const bool cerrada = !hayLineasAbiertas(idCabecera);
    if (enlaces.controlesCabecera) enlaces.controlesCabecera(false);
    try {
        if (!c.enEdicion()) c.editar();
        poner(c, "PESO", peso.isNull() ? QVariant(0.0) : QVariant(peso.toDouble()));
        poner(c, "SOLUCIONADO", cerrada ? 1 : 0);
        poner(c, "ESTADO", cerrada ? C::EstadoSolucionado : C::EstadoPendiente);
        c.grabar();
    } catch (...) {
        if (enlaces.controlesCabecera) enlaces.controlesCabecera(true);
        throw;
    }
    if (enlaces.controlesCabecera) enlaces.controlesCabecera(true);
}

void TDatosRMAClientes::lineaDespuesDeBorrar()
{
    TbvIBDataSet &l = IBDSETLineasRMAClientes;
    historial(H::FaseBorrado, H::AccionBorrado, l);
    m_transaccion.commitRetaining();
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
        m_transaccion.commitRetaining();
    }
    l.refrescar();
    if (posicion >= 0 && posicion < l.recuento()) l.moverA(posicion);
}

// ---------------------------------------------------------------------------------- catalogues

void TDatosRMAClientes::instalarReglasAccesorios()
{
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
        if (ds.estado() == EstadoConjunto::Insercion && tAccesorios.activo())
            f(ds, "IdArticulos").fijarValor(tAccesorios.campo(QStringLiteral("ARTICULO")).valor());
        if (tAccesorios.enEdicion()) tAccesorios.grabar();
    };
    RxArticulos.eventos.despuesDeCancelar = [this](ConjuntoDatos &) {
        if (!m_cargandoAccesorios && tAccesorios.enEdicion()) tAccesorios.cancelar();
    };
    RxArticulos.eventos.antesDeBorrar = [this](ConjuntoDatos &) {
        if (!m_cargandoAccesorios && tAccesorios.activo() && !tAccesorios.vacio()) tAccesorios.borrar();
    };
    tAccesorios.eventos.alNuevoRegistro = [this](ConjuntoDatos &ds) {
        f(ds, "ARTICULO").fijarValor(m_articuloAccesorio);
        f(ds, "CODIGOARTICULO").fijarValor(m_codigoArticuloAccesorio);
        f(ds, "NOMBREARTICULO").fijarValor(m_nombreArticuloAccesorio);
    };
    tAccesorios.eventos.despuesDeGrabar = [this](ConjuntoDatos &ds) {
        m_articuloAccesorio = f(ds, "ARTICULO").valor();
        m_codigoArticuloAccesorio = f(ds, "CODIGOARTICULO").comoTexto();
        m_nombreArticuloAccesorio = f(ds, "NOMBREARTICULO").comoTexto();
    };
}

void TDatosRMAClientes::instalarReglasAverias()
{
    TbvIBDataSet &a = IBDSETAverias;
    a.eventos.alNuevoRegistro = [this](ConjuntoDatos &ds) {
        f(ds, "FECHAALTA").fijarValor(QDateTime::currentDateTime());
        f(ds, "USUARIOALTA").fijarValor(m_contexto.IdUsuario);
        f(ds, "GRUPOEMPRESAS").fijarValor(m_contexto.IdGrupoEmpresas);
        f(ds, "TIPO").fijarValor(TipoAveriasLocalizaciones);
    };
    a.eventos.despuesDeEditar = [this](ConjuntoDatos &ds) {
        f(ds, "FECHAMODIFICACION").fijarValor(QDateTime::currentDateTime());
        f(ds, "USUARIOMODIFICACION").fijarValor(m_contexto.IdUsuario);
    };
    a.eventos.antesDeGrabar = [this](ConjuntoDatos &ds) {
        const QVector<QVariant> usado = m_sentencias.ejecutarUna(
            QStringLiteral("SELECT COUNT(*) FROM AVERIASLOCALIZACIONES WHERE (GRUPOEMPRESAS = :GRUPO) "
                           "AND (CODIGO = :CODIGO) AND (TIPO = :TIPO) "
                           "AND (IDAVERIASLOCALIZACIONES <> :ID)"),
            {{QStringLiteral("GRUPO"), m_contexto.IdGrupoEmpresas},
             {QStringLiteral("CODIGO"), f(ds, "CODIGO").valor()},
             {QStringLiteral("TIPO"), f(ds, "TIPO").valor()},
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
