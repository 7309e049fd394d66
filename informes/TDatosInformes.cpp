/*
 * Holds the report datasets: a one-record memory dataset, the two template tables and three RMA
 * queries. Each is named and given its SQL in the constructor. The template datasets take their
 * table, column and generator names from TablaPlantillas. A new-record handler fills their
 * creation fields from the working context. The open methods read company and user from contexto()
 * each time, so a change of context only takes effect on the next open. The first instance built
 * is published as instancia() until it is destroyed.
 */
#include "informes/TDatosInformes.h"

#include "contexto/ContextoTrabajo.h"
#include "data/ErrorDataSet.h"
#include "data/Sentencia.h"
#include "informes/ExportacionInforme.h"
#include "informes/RegistroConjuntosInforme.h"

#include <QDateTime>

namespace rma {

namespace {
// Set by the first instance constructed, and cleared only by that instance's destructor.
TDatosInformes *g_instancia = nullptr;
}

TDatosInformes::TDatosInformes(Transaccion &transaccion, QObject *parent)
    : QObject(parent),
      IBDSETFormularios(&transaccion),
      IBDSETListados(&transaccion),
      qHistorial(&transaccion),
      qRMACliente(&transaccion),
      IBQLinRMAClientes(&transaccion),
      m_transaccion(transaccion)
{
    // The memory dataset is opened here with its four fields. GenerarCodigoBarras still reopens it
    // if it was closed.
    RxDatosSeleccion.setObjectName(QStringLiteral("RxDatosSeleccion"));
    RxDatosSeleccion.anadirCampo(QStringLiteral("CodigoBarras"), TipoDato::BlobBinario);
    RxDatosSeleccion.anadirCampo(QStringLiteral("FechaDesde"), TipoDato::Fecha);
    RxDatosSeleccion.anadirCampo(QStringLiteral("FechaHasta"), TipoDato::FechaHora);
    RxDatosSeleccion.anadirCampo(QStringLiteral("Titulo"), TipoDato::Texto, 255);
    RxDatosSeleccion.abrir();

    configurarPlantillas(ClasePlantilla::Formulario);
    configurarPlantillas(ClasePlantilla::Listado);

    qHistorial.setObjectName(QStringLiteral("qHistorial"));
    qHistorial.SQL = {
        QStringLiteral("SELECT H.*, U.USUARIO"),
        QStringLiteral("FROM HISTORIAL_RMA H"),
        QStringLiteral("  LEFT OUTER JOIN USUARIOS U ON (U.IDUSUARIOS = H.ID_USUARIO)"),
        QStringLiteral("WHERE (H.ID_CABRMA = :PARIDCABRMA)"),
        QStringLiteral("ORDER BY H.FECHA, H.IDHISTORIAL_RMA")};
    qRMACliente.setObjectName(QStringLiteral("qRMACliente"));
    qRMACliente.SQL = {QStringLiteral("SELECT * FROM CABECERARMACLIENTES"),
                       QStringLiteral("WHERE (EMPRESA = :EMPRESA) AND (IDCABRMA = :PARIDCABRMA)"),
                       QStringLiteral("ORDER BY SERIE, NUMERO")};
    IBQLinRMAClientes.setObjectName(QStringLiteral("IBQLinRMAClientes"));
    IBQLinRMAClientes.SQL = {QStringLiteral("SELECT * FROM LINEASRMACLIENTES"),
                             QStringLiteral("WHERE (CABRMA = :PARIDCABRMA)"),
                             QStringLiteral("ORDER BY LINEA")};
    // A second instance does not replace the first. Once the first is destroyed, instancia()
    // returns null even while others exist.
    if (!g_instancia)
        g_instancia = this;
}

void TDatosInformes::AbrirRMACliente(int idCabecera)
{
    // Each query is closed before its parameter changes, so the opens below run with the new
    // header id.
    for (TbvIBQuery *q : {&qRMACliente, &IBQLinRMAClientes}) {
        if (q->activo())
            q->cerrar();
        q->ParamByName(QStringLiteral("PARIDCABRMA"), idCabecera);
    }
    // Only the header query is filtered by company; the lines are selected by header id alone.
    qRMACliente.ParamByName(QStringLiteral("EMPRESA"), contexto().IdEmpresa);
    qRMACliente.abrir();
    IBQLinRMAClientes.abrir();
}

TDatosInformes::~TDatosInformes()
{
    if (g_instancia == this)
        g_instancia = nullptr;
}

TDatosInformes *TDatosInformes::instancia()
{
    return g_instancia;
}

ContextoTrabajo &TDatosInformes::contexto() const
{
    // A context given through usarContexto() wins over the process's one. With neither,
    // ErrorDataSet is thrown, so every caller needs one.
    ContextoTrabajo *c = m_contexto ? m_contexto : ContextoTrabajo::actual();
    if (!c)
        throw ErrorDataSet(QStringLiteral("No hay contexto de trabajo para las plantillas."));
    return *c;
}

// ------------------------------------------------------------------------------ templates

void TDatosInformes::configurarPlantillas(ClasePlantilla clase)
{
    const TablaPlantillas &t = TablaPlantillas::de(clase);
    TbvIBDataSet &ds = plantillas(clase);
    ds.setObjectName(clase == ClasePlantilla::Formulario ? QStringLiteral("IBDSETFormularios")
                                                         : QStringLiteral("IBDSETListados"));
    ds.configurarComoModulo();
    ds.UnidadPorOperacion = true;
    ds.ControlAuditoria = true;
    // Table and column names come from the fixed table description, never from the user.
    ds.SQL = {QStringLiteral("SELECT * FROM %1").arg(t.tabla),
              QStringLiteral("WHERE (%1 = :ParEmpresa)").arg(t.campoEmpresa),
              QStringLiteral("  AND (%1 BETWEEN %2 AND %3)")
                  .arg(t.campoTipo)
                  .arg(TiposPlantilla::kTipoMinimo)
                  .arg(TiposPlantilla::kTipoMaximo),
              QStringLiteral("ORDER BY NOMBRE")};
    ds.CamposClave = {t.campoId};
    ds.configurarActualizacion(t.tabla, {t.campoId});
    ds.configurarGenerador(t.campoId, t.generador);
    ds.fijarEtiquetas({{QStringLiteral("NOMBRE"), QStringLiteral("Nombre")},
                       {QStringLiteral("OBSERVACIONES"), QStringLiteral("Observaciones")}});
    // Each new template row gets its creation fields through nuevaPlantilla(), which throws when
    // there is no working context.
    ds.eventos.alNuevoRegistro = [this, clase](ConjuntoDatos &d) { nuevaPlantilla(clase, d); };
}

void TDatosInformes::nuevaPlantilla(ClasePlantilla clase, ConjuntoDatos &ds)
{
    const TablaPlantillas &t = TablaPlantillas::de(clase);
    const ContextoTrabajo &ctx = contexto();
    ds.campo(QStringLiteral("GENERADOR")).fijarValor(1);
    ds.campo(QStringLiteral("FECHAALTA")).fijarValor(QDateTime::currentDateTime());
    ds.campo(QStringLiteral("USUARIOALTA")).fijarValor(ctx.IdUsuario);
    ds.campo(t.campoEmpresa).fijarValor(ctx.IdEmpresa);
    // Only listings get PRIVADO set to 0 here.
    if (clase == ClasePlantilla::Listado)
        ds.campo(QStringLiteral("PRIVADO")).fijarValor(0);
}

void TDatosInformes::AbrirPlantillas(ClasePlantilla clase)
{
    TbvIBDataSet &ds = plantillas(clase);
    const ContextoTrabajo &ctx = contexto();
    // Closing first lets the user and company of the current context apply on reopening.
    if (ds.activo())
        ds.cerrar();
    ds.IdUsuarioActivo = ctx.IdUsuario;
    ds.ParamByName(QStringLiteral("ParEmpresa"), ctx.IdEmpresa);
    ds.abrir();
}

QList<OpcionPlantilla> TDatosInformes::PlantillasParaCopiar(ClasePlantilla clase, int tipo, int idExcluido)
{
    const TablaPlantillas &t = TablaPlantillas::de(clase);
    Sentencia s(m_transaccion);
    // A template without a definition has nothing to copy: it is not offered.
    s.preparar(QStringLiteral("SELECT %1, NOMBRE FROM %2 WHERE (%3 = :ParTipo) AND (%4 = :ParEmpresa) "
                              "AND (%1 <> :ParExcluido) AND (OCTET_LENGTH(%5) > 0) ORDER BY NOMBRE")
                   .arg(t.campoId, t.tabla, t.campoTipo, t.campoEmpresa, t.campoPlantilla));
    s.fijar(QStringLiteral("ParTipo"), tipo);
    s.fijar(QStringLiteral("ParEmpresa"), contexto().IdEmpresa);
    s.fijar(QStringLiteral("ParExcluido"), idExcluido);
    s.abrir();
    QList<OpcionPlantilla> r;
    // Each row becomes one option of id and name, already ordered by name.
    while (s.siguiente())
        r.append({s.valor(0).toInt(), s.valor(1).toString()});
    return r;
}

QByteArray TDatosInformes::LeerDefinicion(ClasePlantilla clase, int id)
{
    const TablaPlantillas &t = TablaPlantillas::de(clase);
    const QVector<QVariant> fila = Sentencia::ejecutarUna(
        m_transaccion,
        QStringLiteral("SELECT %1 FROM %2 WHERE (%3 = :ParId)").arg(t.campoPlantilla, t.tabla, t.campoId),
        {{QStringLiteral("ParId"), id}});
    // A missing row gives an empty array, and so does a NULL blob converted with toByteArray().
    return fila.isEmpty() ? QByteArray() : fila.value(0).toByteArray();
}

const FuentesInforme &TDatosInformes::PrepararConjuntos(ClasePlantilla clase, int tipo)
{
    FuentesInforme &actuales =
        clase == ClasePlantilla::Formulario ? m_fuentesFormulario : m_fuentesListado;
    // A failed preparation leaves no datasets of another type behind as the current ones.
    actuales.vaciar();
    actuales = RegistroConjuntosInforme::instancia().preparar(clase, tipo);
    return actuales;
}

QString TDatosInformes::FiltrosExportacion()
{
    return ExportacionInforme::filtros();
}

QString TDatosInformes::FiltroPlantillas()
{
    return QStringLiteral("Plantillas de informe (*.QR2 *.qr2);;Todos los ficheros (*)");
}

// ------------------------------------------------------------------------------ barcode

ImagenCodigoBarras TDatosInformes::GenerarCodigoBarras(const QString &rmaAsignado)
{
    TbvRxMemoryData &rx = RxDatosSeleccion;
    if (!rx.activo()) rx.abrir();
    rx.comprobarModoNavegacion();
    // The templates read the first record only; extra ones would only confuse a listing.
    while (rx.recuento() > 1) {
        rx.ultimo();
        rx.borrar();
    }
    const auto guardar = [&rx](const QVariant &valor) {
        // The one record is created when the dataset is empty, otherwise edited in place. This
        // keeps its Titulo and date fields.
        if (rx.vacio()) {
            rx.anadir();
        } else {
            rx.primero();
            rx.editar();
        }
        rx.campo(QStringLiteral("CodigoBarras")).fijarValor(valor);
        rx.grabar();
    };

    ImagenCodigoBarras imagen;
    // On any failure the field is set to NULL before the exception is rethrown, so the stored
    // barcode never belongs to an earlier code.
    try {
        imagen = CodigoBarras::GenerarCode128(rmaAsignado);
    } catch (...) {
        guardar(QVariant());
        throw;
    }
    // An empty image is stored as NULL; otherwise the image's bmp bytes are stored.
    guardar(imagen.vacia() ? QVariant() : QVariant(imagen.bmp));
    return imagen;
}

} // namespace rma
