#include "TbvIBDataSet.h"

#include "ErrorBaseDatos.h"
#include "Sentencia.h"
#include "ServicioMensajes.h"

#include <QDateTime>
#include <QDebug>

namespace rma {

TbvIBDataSet::TbvIBDataSet(Transaccion *transaccion, QObject *parent)
    : ConjuntoDatosSql(transaccion, parent)
{
}

void TbvIBDataSet::configurarComoModulo()
{
    ControlTransacciones = true;
    CommitOnPost = true;
    CommitOnDelete = true;
    CommitOnScroll = false;
    AvisoCommit = false;
    ControlAuditoria = false;
}

void TbvIBDataSet::configurarActualizacion(const QString &tabla, const QStringList &claves)
{
    m_tablaActualizacion = tabla;
    m_clavesActualizacion = claves;
}

void TbvIBDataSet::configurarGenerador(const QString &campo, const QString &generador)
{
    m_campoGenerador = campo;
    m_generador = generador;
}

// ---------------------------------------------------------------- commit and rollback

bool TbvIBDataSet::Commit(bool aviso)
{
    if (!m_transaccion || !m_transaccion->activa() || !m_modificado || !ControlTransacciones)
        return true;
    if (m_transaccion->enUnidadDeTrabajo()) {
        // The unit commits (or undoes) everything at its end; no question in the middle of it.
        m_transaccion->anotarParticipante(this);
        m_modificado = false;
        return true;
    }
    if (aviso && !TextoAvisoCommit.isEmpty() &&
        !ServicioMensajes::instancia()->preguntar(TextoAvisoCommit)) {
        Rollback(false);
        return false;
    }
    try {
        m_transaccion->commitRetaining();
    } catch (const ErrorBaseDatos &e) {
        qWarning().noquote() << objectName() << "no pudo confirmar:" << e.texto();
        return false;
    }
    m_modificado = false;
    return true;
}

bool TbvIBDataSet::Rollback(bool aviso)
{
    if (!m_transaccion || !m_transaccion->activa() || !m_modificado || !ControlTransacciones)
        return false;
    if (aviso && !TextoAvisoRollback.isEmpty() &&
        !ServicioMensajes::instancia()->preguntar(TextoAvisoRollback))
        return false;
    try {
        m_transaccion->rollbackRetaining();
    } catch (const ErrorBaseDatos &e) {
        qWarning().noquote() << objectName() << "no pudo deshacer:" << e.texto();
    }
    m_modificado = false;
    if (m_estadoAnterior == 1 && !vacio() && !enEdicion()) {
        // The inserted row is no longer in the database: take it out of the rows shown.
        quitarFilaActual();
    } else if (m_estadoAnterior == 2 && !m_antesDeEditar.isEmpty() && !vacio() && !enEdicion()) {
        // An undone edit shows the row as it was, not the values that never reached the database.
        reemplazarFilaActual(m_antesDeEditar);
    }
    return true;
}

void TbvIBDataSet::Borrado()
{
    m_modificado = true;
    if (CommitOnDelete && ControlTransacciones) Commit(false);
}

// ---------------------------------------------------------------- event steps

void TbvIBDataSet::hacerDespuesDeAbrir()
{
    m_modificado = false;
    ConjuntoDatosSql::hacerDespuesDeAbrir();
}

void TbvIBDataSet::hacerDespuesDeCerrar()
{
    ConjuntoDatosSql::hacerDespuesDeCerrar();
    if (ControlTransacciones && m_transaccion && m_transaccion->activa())
        m_transaccion->commitRetaining();
}

void TbvIBDataSet::hacerAntesDeInsertar()
{
    if (ControlTransacciones && CommitOnPost) m_modificado = true;
    ConjuntoDatosSql::hacerAntesDeInsertar();
}

void TbvIBDataSet::hacerNuevoRegistro()
{
    for (int i = 0; i < numeroCampos(); ++i) {
        Campo &c = campo(i);
        if (c.esFlotante() && !c.calculado() && c.esNulo())
            filaBuffer(filaActual())[i] = c.convertir(0);
    }
    if (!m_campoGenerador.isEmpty()) {
        const auto r = Sentencia::ejecutarUna(
            exigirTransaccion(),
            QStringLiteral("select gen_id(%1, 1) from RDB$DATABASE").arg(m_generador));
        campo(m_campoGenerador).fijarValor(r.value(0));
    }
    ConjuntoDatosSql::hacerNuevoRegistro();
}

void TbvIBDataSet::hacerDespuesDeInsertar()
{
    m_estadoAnterior = 1;
    ConjuntoDatosSql::hacerDespuesDeInsertar();
}

void TbvIBDataSet::hacerAntesDeEditar()
{
    m_modificado = true;
    if (ControlTransacciones && CommitOnPost) Commit(false);
    ConjuntoDatosSql::hacerAntesDeEditar();
}

void TbvIBDataSet::hacerDespuesDeEditar()
{
    m_estadoAnterior = 2;
    ConjuntoDatosSql::hacerDespuesDeEditar();
}

void TbvIBDataSet::hacerAntesDeGrabar()
{
    m_modificado = true;
    for (int i = 0; i < numeroCampos(); ++i) {
        Campo &c = campo(i);
        if (c.tipo() == TipoDato::Texto && !c.calculado() && !c.esNulo() && c.comoTexto().isEmpty())
            c.limpiar();
    }
    m_estadoAnterior = estado() == EstadoConjunto::Insercion ? 1
                       : estado() == EstadoConjunto::Edicion ? 2
                                                             : 0;
    if (ControlAuditoria && (tieneCampo(QStringLiteral("USUARIOALTA")) ||
                             tieneCampo(QStringLiteral("USUARIOMODIFICACION")))) {
        const QDateTime ahora = QDateTime::currentDateTime();
        auto fijar = [&](const char *nombre, const QVariant &v) {
            if (Campo *c = buscarCampo(QString::fromLatin1(nombre))) c->fijarValor(v);
        };
        if (m_estadoAnterior == 1) {
            fijar("USUARIOALTA", IdUsuarioActivo);
            fijar("FECHAALTA", ahora);
        } else if (m_estadoAnterior == 2) {
            fijar("USUARIOMODIFICACION", IdUsuarioActivo);
            fijar("FECHAMODIFICACION", ahora);
        }
    }
    ConjuntoDatosSql::hacerAntesDeGrabar();
}

void TbvIBDataSet::hacerDespuesDeGrabar()
{
    if (ControlTransacciones && CommitOnPost) Commit(AvisoCommit);
    ConjuntoDatosSql::hacerDespuesDeGrabar();
}

void TbvIBDataSet::hacerAntesDeCancelar()
{
    m_modificado = false;
    ConjuntoDatosSql::hacerAntesDeCancelar();
}

void TbvIBDataSet::hacerAntesDeBorrar()
{
    if (enEdicion()) cancelar();
    m_estoyEnBorrado = true;
    m_modificado = true;
    try {
        if (ControlTransacciones) Commit(false);
        ConjuntoDatosSql::hacerAntesDeBorrar();
    } catch (...) {
        m_estoyEnBorrado = false;
        throw;
    }
}

void TbvIBDataSet::hacerDespuesDeBorrar()
{
    Borrado();
    m_estoyEnBorrado = false;
    ConjuntoDatosSql::hacerDespuesDeBorrar();
}

void TbvIBDataSet::hacerAntesDeDesplazar()
{
    ConjuntoDatosSql::hacerAntesDeDesplazar();
    if (CommitOnScroll && ControlTransacciones && !m_estoyEnBorrado) Commit(AvisoCommit);
}

// ---------------------------------------------------------------- writing rows

void TbvIBDataSet::generarSentencias()
{
    if (m_tablaActualizacion.isEmpty() ||
        (!InsertSQL.isEmpty() && !ModifySQL.isEmpty() && !DeleteSQL.isEmpty()))
        return;
    QStringList columnas, parametros, asignaciones, condiciones;
    for (int i = 0; i < numeroCampos(); ++i) {
        const Campo &c = campo(i);
        if (c.calculado() || c.tabla().compare(m_tablaActualizacion, Qt::CaseInsensitive) != 0 ||
            c.columnaOrigen().isEmpty())
            continue;
        columnas << c.columnaOrigen();
        parametros << QLatin1Char(':') + c.nombre();
        asignaciones << c.columnaOrigen() + QStringLiteral(" = :") + c.nombre();
    }
    for (const QString &k : m_clavesActualizacion) {
        const Campo &c = campo(k);
        condiciones << (c.columnaOrigen().isEmpty() ? c.nombre() : c.columnaOrigen()) +
                           QStringLiteral(" = :OLD_") + c.nombre();
    }
    const QString donde = condiciones.join(QStringLiteral(" AND "));
    if (InsertSQL.isEmpty())
        InsertSQL =
            QStringList{QStringLiteral("INSERT INTO %1 (%2)")
                            .arg(m_tablaActualizacion, columnas.join(QStringLiteral(", "))),
                        QStringLiteral("VALUES (%1)").arg(parametros.join(QStringLiteral(", ")))};
    if (ModifySQL.isEmpty())
        ModifySQL =
            QStringList{QStringLiteral("UPDATE %1 SET %2")
                            .arg(m_tablaActualizacion, asignaciones.join(QStringLiteral(", "))),
                        QStringLiteral("WHERE ") + donde};
    if (DeleteSQL.isEmpty())
        DeleteSQL = QStringList{QStringLiteral("DELETE FROM %1").arg(m_tablaActualizacion),
                                QStringLiteral("WHERE ") + donde};
    if (CamposClave.isEmpty()) CamposClave = m_clavesActualizacion;
}

void TbvIBDataSet::releer(QVector<QVariant> &fila)
{
    if (RefreshSQL.isEmpty()) return;
    QVector<QVariant> nueva;
    ejecutarConFila(RefreshSQL.join(QLatin1Char('\n')), fila, fila, &nueva);
    if (!nueva.isEmpty()) fila = nueva;
}

void TbvIBDataSet::grabarInsercion(QVector<QVariant> &fila)
{
    generarSentencias();
    if (InsertSQL.isEmpty())
        throw ErrorDataSet(QStringLiteral("%1: no admite altas.").arg(objectName()));
    QVector<QVariant> devuelta;
    ejecutarConFila(InsertSQL.join(QLatin1Char('\n')), fila, fila, &devuelta);
    if (!devuelta.isEmpty()) fila = devuelta;
    exigirTransaccion().anotarParticipante(this);
    releer(fila);
}

void TbvIBDataSet::grabarModificacion(QVector<QVariant> &fila, const QVector<QVariant> &anterior)
{
    generarSentencias();
    if (ModifySQL.isEmpty())
        throw ErrorDataSet(QStringLiteral("%1: no admite modificaciones.").arg(objectName()));
    ejecutarConFila(ModifySQL.join(QLatin1Char('\n')), fila, anterior);
    m_antesDeEditar = anterior;
    exigirTransaccion().anotarParticipante(this);
    releer(fila);
}

void TbvIBDataSet::grabarBorrado(const QVector<QVariant> &fila)
{
    generarSentencias();
    if (DeleteSQL.isEmpty()) {
        m_estoyEnBorrado = false;
        throw ErrorDataSet(QStringLiteral("%1: no admite bajas.").arg(objectName()));
    }
    try {
        ejecutarConFila(DeleteSQL.join(QLatin1Char('\n')), fila, fila);
    } catch (...) {
        m_estoyEnBorrado = false;
        throw;
    }
    exigirTransaccion().anotarParticipante(this);
}

void TbvIBDataSet::enOperacion(const std::function<void()> &operacion)
{
    if (!UnidadPorOperacion || !m_transaccion) {
        operacion();
        return;
    }
    UnidadDeTrabajo unidad(*m_transaccion);
    operacion();
    unidad.confirmar();
}

void TbvIBDataSet::trasDeshacer()
{
    m_modificado = false;
    ConjuntoDatosSql::trasDeshacer();
}

} // namespace rma
