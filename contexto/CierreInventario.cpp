/*
 * Decides whether a document's lines may move stock, given the company group's inventory-closing
 * date. Documents with no date, or dated after the closing day, pass. A locked date needs the
 * group's unlock flag and the administrator's password, and then every line's article and
 * warehouse must have an open count; all of them are then marked as modified in one unit of work.
 * The password dialog is one process-wide callback installed from outside, and without it every
 * request counts as cancelled. Which fields name the article and warehouse depends on whether the
 * dataset holds customer or supplier RMA lines.
 */
#include "contexto/CierreInventario.h"

#include "contexto/ClaveProtegida.h"
#include "contexto/ContextoTrabajo.h"
#include "data/ConjuntoDatosSql.h"
#include "data/Mensajes.h"
#include "data/Sentencia.h"
#include "data/Transaccion.h"
#include "data/UnidadDeTrabajo.h"

#include <QDebug>

namespace rma {

namespace {

// Function-local static, so the callback exists on first use and every call shares the same one.
PeticionClaveAdministrador &peticionInstalada()
{
    static PeticionClaveAdministrador p;
    return p;
}

// The day before which a date means "no date" (the suite's zero date).
const QDate kFechaCero(1899, 12, 30);

// An invalid QDateTime, such as a default-constructed one, counts as no date, as does any date on
// or before 1899-12-30.
bool sinFecha(const QDateTime &fecha)
{
    return !fecha.isValid() || fecha.date() <= kFechaCero;
}

} // namespace

QString TextosCierreInventario::articuloCerrado(const QString &codigo, const QString &nombre)
{
    return QStringLiteral("El Artículo: ") + codigo + QStringLiteral(" - ") + nombre +
           QStringLiteral(" Se encuentra Cerrado, no podrá modificarse ") +
           QStringLiteral("el Documento.");
}

CamposLineasInventario camposLineasInventario(const ConjuntoDatos &lineas)
{
    // Supplier fields are chosen by the dataset's name first, then by the table behind its
    // ARTICULOSALIDA field; anything else gets the customer fields.
    bool proveedores = lineas.objectName() == QLatin1String("IBDSETLineasRmaProveedores");
    if (!proveedores) {
        if (const Campo *c = lineas.buscarCampo(QStringLiteral("ARTICULOSALIDA")))
            proveedores =
                c->tabla().compare(QLatin1String("LINEASRMAPROVEEDORES"), Qt::CaseInsensitive) == 0;
    }
    if (proveedores) return {QStringLiteral("ARTICULOSALIDA"), QStringLiteral("ALMACENSALIDA")};
    return {QStringLiteral("ARTICULOENTRADA"), QStringLiteral("ALMACENENTRADA")};
}

// ---------------------------------------------------------------------------- password

void instalarPeticionClaveAdministrador(PeticionClaveAdministrador peticion)
{
    peticionInstalada() = std::move(peticion);
}

bool PedirClaveAdministrador(const QString &esperada)
{
    std::optional<QString> tecleada;
    if (peticionInstalada())
        tecleada = peticionInstalada()();
    else
        qWarning()
            << "No hay diálogo para pedir la clave del administrador: se toma como cancelado.";
    if (!tecleada || tecleada->isEmpty()) return false;
    if (clavesIguales(*tecleada, esperada)) return true;
    // A wrong non-empty password is the only case that shows the refusal message.
    MostrarAviso(TextosCierreInventario::TituloClaveIncorrecta,
                 TextosCierreInventario::ClaveIncorrecta);
    return false;
}

// ---------------------------------------------------------------------------- the lock

CierreInventario::CierreInventario(Transaccion &transaccion, const ContextoTrabajo &contexto)
    : m_transaccion(transaccion), m_contexto(contexto)
{
}

bool CierreInventario::ComprobarCierreInventario(ConjuntoDatos &lineas, const QDateTime &fecha)
{
    if (sinFecha(fecha)) return true;
    // The suite may close a count while the module runs: the closing values are read as they
    // are now, not as the group's row was read at start-up.
    const QVector<QVariant> fila = Sentencia::ejecutarUna(
        m_transaccion,
        QStringLiteral(
            "SELECT FECHASTOCKINICIAL, CLAVE_SN, CLAVE_ADMINISTRADOR FROM GRUPOSEMPRESAS "
            "WHERE (IDGRUPOSEMPRESAS = :ParIdGrupo)"),
        {{QStringLiteral("ParIdGrupo"), m_contexto.IdGrupoEmpresas}});
    const QDateTime cierre = fila.value(0).toDateTime();
    if (sinFecha(cierre) || fecha.date() > cierre.date()) return true;
    // When CLAVE_SN is not 1, the group allows no unlocking, so a locked date is refused outright,
    // with no message and no password asked.
    if (fila.value(1).toInt() != 1) return false;
    if (!PedirClaveAdministrador(fila.value(2).toString())) return false;
    return ComprobarArticulosDocumento(lineas);
}

bool CierreInventario::ComprobarArticulosDocumento(ConjuntoDatos &lineas)
{
    return ComprobarArticulosDocumento(lineas, camposLineasInventario(lineas));
}

bool CierreInventario::ComprobarArticulosDocumento(ConjuntoDatos &lineas,
                                                   const CamposLineasInventario &campos)
{
    // The rows are read in place: moving through the dataset would post a pending edit and run
    // the lines' scroll events, and the caller expects its line to stay current.
    lineas.leerTodo();
    // Indices are looked up once by name, so each row can then be read by index in both loops.
    const int iArticulo = lineas.campo(campos.articulo).indice();
    const int iAlmacen = lineas.campo(campos.almacen).indice();
    Transaccion &t = m_transaccion;

    {
        Sentencia consulta(t);
        consulta.preparar(QStringLiteral(
            "SELECT I.INVENTARIOCERRADOSN, A.CODIGO, A.NOMBRE FROM INVENTARIOAFECHA I "
            "INNER JOIN ARTICULOS A ON (ID_ARTICULOS = IDARTICULOS) "
            "WHERE (I.ID_ARTICULOS = :ParIdArticulo) AND (I.ID_ALMACEN = :ParIdAlmacen)"));
        for (int i = 0; i < lineas.recuento(); ++i) {
            consulta.fijar(QStringLiteral("ParIdArticulo"), lineas.valorEnFila(i, iArticulo));
            consulta.fijar(QStringLiteral("ParIdAlmacen"), lineas.valorEnFila(i, iAlmacen));
            consulta.abrir();
            // An article and warehouse pair with no INVENTARIOAFECHA row counts as open.
            const bool hay = consulta.siguiente();
            const bool cerrado = hay && consulta.valor(0).toInt() == 1;
            const QString codigo = hay ? consulta.valor(1).toString() : QString();
            const QString nombre = hay ? consulta.valor(2).toString() : QString();
            // The cursor is closed before the next row's parameters are set, so the same prepared
            // query can be reopened.
            consulta.cerrarCursor();
            if (cerrado) {
                MostrarAvisoSimple(TextosCierreInventario::articuloCerrado(codigo, nombre));
                return false;
            }
        }
    }

    // Every line or none: a review mark missing for one article would hide a change from the
    // count.
    UnidadDeTrabajo unidad(t);
    Sentencia marca(t);
    marca.preparar(
        QStringLiteral("UPDATE INVENTARIOAFECHA SET FECHA_ARTICULO_MODIFICADO = :FECHA, "
                       "USUARIO_ARTICULO_MODIFICADO = :USUARIO, ARTICULO_MODIFICADO = 1 "
                       "WHERE (ID_ARTICULOS = :ParIdArticulo) AND (ID_ALMACEN = :ParIdAlmacen)"));
    // One timestamp is taken for all lines, so every mark from this check carries the same moment.
    const QDateTime ahora = QDateTime::currentDateTime();
    for (int i = 0; i < lineas.recuento(); ++i) {
        marca.fijar(QStringLiteral("FECHA"), ahora);
        marca.fijar(QStringLiteral("USUARIO"), m_contexto.IdUsuario);
        marca.fijar(QStringLiteral("ParIdArticulo"), lineas.valorEnFila(i, iArticulo));
        marca.fijar(QStringLiteral("ParIdAlmacen"), lineas.valorEnFila(i, iAlmacen));
        marca.ejecutar();
    }
    // Reached only after every line's update has run.
    unidad.confirmar();
    return true;
}

} // namespace rma
