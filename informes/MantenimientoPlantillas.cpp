/*
 * Carries out the template maintenance actions on the templates dataset that TDatosInformes keeps
 * for one template class. It reads the lists with direct SQL and changes rows through the dataset.
 * Table names, column names and message texts come from per-class descriptors (tabla(), textos()),
 * so the same code serves every class. Questions to the user are asked before any database work
 * starts. The work then runs through ejecutarInformando, and aceptar, cancelar and borrar end by
 * emitting listasCambiadas so the screens reload. The current template's id is saved before a
 * refresh and located again afterwards.
 */
#include "informes/MantenimientoPlantillas.h"

#include "contexto/ContextoTrabajo.h"
#include "data/Campo.h"
#include "data/Mensajes.h"
#include "data/Sentencia.h"
#include "data/ServicioMensajes.h"
#include "informes/TDatosInformes.h"

#include <QMap>

namespace rma {

namespace {

bool preguntarSiNo(const QString &texto)
{
    // A yes/no question through the shared message service; true means the user said yes.
    return ServicioMensajes::instancia()->preguntar(texto);
}

} // namespace

MantenimientoPlantillas::MantenimientoPlantillas(TDatosInformes &datos, ClasePlantilla clase,
                                                 QObject *parent)
    : QObject(parent), m_datos(datos), m_clase(clase)
{
}

TbvIBDataSet &MantenimientoPlantillas::plantillas() const
{
    return m_datos.plantillas(m_clase);
}

Campo &MantenimientoPlantillas::campoPlantilla() const
{
    // The column holding the template definition, named per class by the table descriptor.
    return plantillas().campo(tabla().campoPlantilla);
}

void MantenimientoPlantillas::abrir()
{
    m_datos.AbrirPlantillas(m_clase);
}

// ------------------------------------------------------------------------------ lists

QList<FilaTipoPlantilla> MantenimientoPlantillas::tiposDePestana(int pestana) const
{
    // An index outside the class's tabs, including -1 from pestanaDeTipo, yields an empty list.
    const QList<PestanaPlantillas> &pestanas = TiposPlantilla::pestanas(m_clase);
    if (pestana < 0 || pestana >= pestanas.size())
        return {};
    const PestanaPlantillas &p = pestanas[pestana];
    // Every type the tab declares is seeded with a count of 0, so it is listed even before the
    // company has a template of it. Because QMap keeps its keys ordered, the result comes out
    // sorted by type number.
    QMap<int, int> cuenta;
    for (int tipo : TiposPlantilla::tiposDePestana(m_clase, p))
        cuenta.insert(tipo, 0);
    Sentencia s(m_datos.transaccion());
    // The count covers the whole desde..hasta range of the tab for the working company only. A
    // type in the range that is not among the seeded ones is still added to the list with its
    // count.
    s.preparar(QStringLiteral("SELECT %1, COUNT(*) FROM %2 WHERE (%3 = :ParEmpresa) "
                              "AND (%1 BETWEEN :ParDesde AND :ParHasta) GROUP BY %1")
                   .arg(tabla().campoTipo, tabla().tabla, tabla().campoEmpresa));
    s.fijar(QStringLiteral("ParEmpresa"), m_datos.contexto().IdEmpresa);
    s.fijar(QStringLiteral("ParDesde"), p.desde);
    s.fijar(QStringLiteral("ParHasta"), p.hasta);
    s.abrir();
    while (s.siguiente())
        cuenta.insert(s.valor(0).toInt(), s.valor(1).toInt());
    QList<FilaTipoPlantilla> r;
    for (auto it = cuenta.constBegin(); it != cuenta.constEnd(); ++it)
        r.append({it.key(), TiposPlantilla::nombre(m_clase, it.key()), it.value()});
    return r;
}

QList<FilaPlantilla> MantenimientoPlantillas::plantillasDeTipo(int tipo) const
{
    Sentencia s(m_datos.transaccion());
    s.preparar(QStringLiteral("SELECT %1, NOMBRE, OBSERVACIONES FROM %2 WHERE (%3 = :ParTipo) "
                              "AND (%4 = :ParEmpresa) ORDER BY NOMBRE")
                   .arg(tabla().campoId, tabla().tabla, tabla().campoTipo, tabla().campoEmpresa));
    s.fijar(QStringLiteral("ParTipo"), tipo);
    s.fijar(QStringLiteral("ParEmpresa"), m_datos.contexto().IdEmpresa);
    s.abrir();
    QList<FilaPlantilla> r;
    while (s.siguiente())
        r.append({s.valor(0).toInt(), s.valor(1).toString(), s.valor(2).toString()});
    return r;
}

bool MantenimientoPlantillas::localizar(int id)
{
    TbvIBDataSet &ds = plantillas();
    // Navigation is refused while a row is being edited or inserted, so locating never moves away
    // from unposted changes.
    if (!ds.activo() || ds.enEdicion())
        return false;
    return ds.localizar(tabla().campoId, id);
}

int MantenimientoPlantillas::idActual() const
{
    const TbvIBDataSet &ds = plantillas();
    // Returns 0 when the dataset is closed or empty; callers use it to pass "no template".
    return ds.activo() && !ds.vacio() ? ds.campo(tabla().campoId).comoEntero() : 0;
}

int MantenimientoPlantillas::tipoActual() const
{
    const TbvIBDataSet &ds = plantillas();
    return ds.activo() && !ds.vacio() ? ds.campo(tabla().campoTipo).comoEntero() : 0;
}

int MantenimientoPlantillas::pestanaDeTipo(int tipo) const
{
    const QList<PestanaPlantillas> &pestanas = TiposPlantilla::pestanas(m_clase);
    for (int i = 0; i < pestanas.size(); ++i)
        if (pestanas[i].contiene(tipo))
            return i;
    // Returns -1 when no tab of the class contains the type.
    return -1;
}

int MantenimientoPlantillas::plantillasDelTipoEnTodas(int tipo) const
{
    // Every company counts: the last template of a type is kept for the whole database.
    const QVector<QVariant> fila = Sentencia::ejecutarUna(
        m_datos.transaccion(),
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE (%2 = :ParTipo)").arg(tabla().tabla, tabla().campoTipo),
        {{QStringLiteral("ParTipo"), tipo}});
    return fila.value(0).toInt();
}

// ------------------------------------------------------------------------------ actions

void MantenimientoPlantillas::nuevo(int tipo)
{
    TbvIBDataSet &ds = plantillas();
    // The dataset is reopened first so that the insert has a row set to go into.
    if (!ds.activo())
        abrir();
    ds.anadir();
    // Only the type is set here; the name and the definition are filled in later by the caller's
    // dialog.
    ds.campo(tabla().campoTipo).fijarValor(tipo);
}

bool MantenimientoPlantillas::comprobarNombre()
{
    const TbvIBDataSet &ds = plantillas();
    // A name made only of spaces counts as missing.
    if (ds.activo() && !ds.campo(QStringLiteral("NOMBRE")).comoTexto().trimmed().isEmpty())
        return true;
    MostrarAviso(textos().nombreNulo, textos().tecleeNombre);
    return false;
}

bool MantenimientoPlantillas::crearDesdeFichero()
{
    if (!comprobarNombre())
        return false;
    // The definition is written into the current row's template column, under the type of that
    // row.
    return m_datos.Crear(m_clase, campoPlantilla(), tipoActual());
}

bool MantenimientoPlantillas::copiarDesdeOtro()
{
    if (!comprobarNombre())
        return false;
    return m_datos.Copiar(m_clase, tipoActual());
}

bool MantenimientoPlantillas::hayCambios() const
{
    // True while a row is in edit or insert state, whether or not any value actually changed.
    return plantillas().activo() && plantillas().enEdicion();
}

bool MantenimientoPlantillas::aceptar()
{
    TbvIBDataSet &ds = plantillas();
    if (!ds.activo())
        return false;
    if (ds.enEdicion()) {
        const QVariant definicion = campoPlantilla().valor();
        // A null value and a zero-length one are treated alike as a template without definition.
        if (definicion.isNull() || definicion.toByteArray().isEmpty()) {
            MostrarAvisoErrorTitulo(TextosPlantillas::avisoTitulo(), textos().sinDefinicion,
                                    textos().sinDefinicionDetalle);
            return false;
        }
        if (!comprobarNombre())
            return false;
        // The post is a unit of work of its own; a refused one leaves the row in edit.
        if (!ejecutarInformando([&ds] { ds.grabar(); }))
            return false;
    }
    // The id is taken after the post, so that a newly inserted row is located again once the
    // refresh has reordered the rows.
    const int id = idActual();
    const bool releido = ejecutarInformando([this, &ds, id] {
        ds.refrescar();
        localizar(id);
    });
    // The signal is emitted even when the re-read failed, so the screens re-query whatever state
    // is left.
    Q_EMIT listasCambiadas();
    return releido;
}

void MantenimientoPlantillas::cancelar()
{
    TbvIBDataSet &ds = plantillas();
    if (!ds.activo())
        return;
    if (ds.enEdicion())
        ds.cancelar();
    const int id = idActual();
    // The return value of the re-read is ignored; cancelar reports only through the message
    // service.
    ejecutarInformando([this, &ds, id] {
        ds.refrescar();
        localizar(id);
    });
    Q_EMIT listasCambiadas();
}

bool MantenimientoPlantillas::borrar()
{
    TbvIBDataSet &ds = plantillas();
    if (!ds.activo() || ds.vacio())
        return false;
    // The confirmation comes before the count query, so no database work waits on the user.
    if (!preguntarSiNo(textos().confirmarBorrado))
        return false;
    int cuantas = 0;
    if (!ejecutarInformando([&] { cuantas = plantillasDelTipoEnTodas(tipoActual()); }))
        return false;
    // The count is taken across all companies: a type keeps at least one template in the whole
    // table, even when this company's copy is the only one.
    if (cuantas < 2) {
        MostrarAviso(TextosPlantillas::avisoTitulo(), textos().ultimoDeSuTipo);
        return false;
    }
    // This check comes after the confirmation and the count, so the user may answer the question
    // and still be refused here.
    if (ds.enEdicion()) {
        MostrarAvisoSimple(textos().confirmeAntesDeBorrar);
        return false;
    }
    // The delete is a unit of work of its own (UnidadPorOperacion).
    const bool borrado = ejecutarInformando([&ds] {
        // The refresh runs in the same call, so a failed delete skips it; listasCambiadas is
        // emitted in both cases.
        ds.borrar();
        ds.refrescar();
    });
    Q_EMIT listasCambiadas();
    return borrado;
}

bool MantenimientoPlantillas::salir()
{
    if (!hayCambios())
        return true;
    // When the user agrees, the result of aceptar decides whether the screen may close; when the
    // user declines, the changes are dropped and the screen always closes.
    if (preguntarSiNo(textos().confirmarCambios))
        return aceptar();
    cancelar();
    return true;
}

bool MantenimientoPlantillas::verPlantilla()
{
    const TbvIBDataSet &ds = plantillas();
    if (!ds.activo() || ds.vacio())
        return false;
    const QVariant v = campoPlantilla().valor();
    // A null definition is passed on as an empty byte array.
    return m_datos.Previsualizar(m_clase, v.isNull() ? QByteArray() : v.toByteArray(), tipoActual());
}

bool MantenimientoPlantillas::editarPlantilla()
{
    const TbvIBDataSet &ds = plantillas();
    if (!ds.activo() || ds.vacio())
        return false;
    // The post follows only a successful edit, so an edit abandoned by the user leaves the dataset
    // as it was.
    if (!m_datos.Editar(m_clase, campoPlantilla(), tipoActual()))
        return false;
    return aceptar();
}

bool MantenimientoPlantillas::importar()
{
    const TbvIBDataSet &ds = plantillas();
    if (!ds.activo() || ds.vacio())
        return false;
    // Both transfers work on the current row's template column; they need a current row but not an
    // edit state.
    return m_datos.Cargar(m_clase, campoPlantilla(), tipoActual());
}

bool MantenimientoPlantillas::exportar()
{
    const TbvIBDataSet &ds = plantillas();
    if (!ds.activo() || ds.vacio())
        return false;
    return m_datos.Salvar(m_clase, campoPlantilla(), tipoActual());
}

} // namespace rma
