/*
 * A SQL dataset that manages its own transaction. m_modificado tracks whether the transaction
 * holds unconfirmed work, and the event steps confirm or undo it at posting, deleting or scrolling
 * as the Commit* and ControlTransacciones flags say. With a table and key columns configured,
 * inserts and deletes come from generated statements. Each update sets only the changed columns
 * and puts their old values in its WHERE clause, so a row someone else changed is not touched and
 * registroCambiado runs instead. Inside a unit of work the dataset only enrolls as a participant.
 * m_estadoAnterior and m_antesDeEditar let a rollback take back the row shown.
 */
#include "data/TbvIBDataSet.h"

#include "data/ErrorBaseDatos.h"
#include "data/ErrorDataSet.h"
#include "data/Mensajes.h"
#include "data/Sentencia.h"
#include "data/ServicioMensajes.h"
#include "data/UnidadDeTrabajo.h"

#include <QDateTime>
#include <QDebug>

namespace rma {

namespace {

bool mismoValor(const QVariant &a, const QVariant &b)
{
    // Two nulls are equal; a null and a value are not.
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
    const QMetaType numerico = QMetaType::fromType<Numerico>();
    // If either side is a Numerico, a plain number is converted at scale 9 before comparing.
    if (a.metaType() == numerico || b.metaType() == numerico) {
        auto comoNumerico = [&](const QVariant &v) {
            return v.metaType() == numerico ? v.value<Numerico>()
                                            : Numerico::desdeDouble(v.toDouble(), 9);
        };
        return comoNumerico(a) == comoNumerico(b);
    }
    return a == b;
}

} // namespace

TbvIBDataSet::TbvIBDataSet(Transaccion *transaccion, QObject *parent)
    : ConjuntoDatosSql(transaccion, parent)
{
}

void TbvIBDataSet::configurarComoModulo()
{
    // Module setting: confirm after each post and each delete, never on scroll, ask nothing and
    // stamp no audit fields.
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
    // Nothing to confirm counts as success here, while Rollback returns false in the same case.
    if (!m_transaccion || !m_transaccion->activa() || !m_modificado || !ControlTransacciones)
        return true;
    // Clearing the flag here means later steps see nothing pending, since the unit now owns the
    // outcome.
    if (m_transaccion->enUnidadDeTrabajo()) {
        // The unit commits (or undoes) everything at its end; no question in the middle of it.
        m_transaccion->anotarParticipante(this);
        m_modificado = false;
        return true;
    }
    // Declining the question undoes the work and returns false.
    if (aviso && !TextoAvisoCommit.isEmpty() &&
        !ServicioMensajes::instancia()->preguntar(TextoAvisoCommit)) {
        Rollback(false);
        return false;
    }
    try {
        // Retaining keeps the transaction context open, so the dataset's open cursors stay usable
        // after confirming.
        m_transaccion->commitRetaining();
    } catch (const ErrorBaseDatos &e) {
        // Nothing of it is durable: undo it, show what the database holds, and say so.
        qWarning().noquote() << objectName() << "no pudo confirmar:" << e.texto();
        // A failed rollback is ignored. The original database error is the one rethrown.
        m_modificado = false;
        try {
            m_transaccion->rollbackRetaining();
        } catch (const ErrorBaseDatos &) {
        }
        // Rereading happens only when no edit is in progress, so user input is not overwritten. A
        // failed reread is only logged.
        if (activo() && !enEdicion()) {
            try {
                refrescar();
            } catch (const std::exception &r) {
                qWarning() << "Error al releer tras un fallo al confirmar:" << r.what();
            }
        }
        throw;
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
        // A failed rollback is only logged; the method still clears the flag and returns true.
        qWarning().noquote() << objectName() << "no pudo deshacer:" << e.texto();
    }
    m_modificado = false;
    // m_estadoAnterior is 1 after an insert and 2 after an edit, as set in hacerAntesDeGrabar.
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
    // Marks work as pending and confirms it only when deletions are to be committed at once.
    m_modificado = true;
    if (CommitOnDelete && ControlTransacciones) Commit(false);
}

// ---------------------------------------------------------------- event steps

void TbvIBDataSet::hacerDespuesDeAbrir()
{
    // A freshly opened dataset starts with nothing pending.
    m_modificado = false;
    ConjuntoDatosSql::hacerDespuesDeAbrir();
}

void TbvIBDataSet::hacerDespuesDeCerrar()
{
    ConjuntoDatosSql::hacerDespuesDeCerrar();
    // Confirms whatever is open after closing. An error from it reaches the caller of close.
    if (ControlTransacciones && m_transaccion && m_transaccion->activa())
        m_transaccion->commitRetaining();
}

void TbvIBDataSet::hacerAntesDeInsertar()
{
    // The insert is marked as pending work only when posts are confirmed one by one.
    if (ControlTransacciones && CommitOnPost) m_modificado = true;
    ConjuntoDatosSql::hacerAntesDeInsertar();
}

void TbvIBDataSet::hacerNuevoRegistro()
{
    for (int i = 0; i < numeroCampos(); ++i) {
        Campo &c = campo(i);
        // Float fields that are not calculated and still null start at 0 in a new record.
        if (c.esFlotante() && !c.calculado() && c.esNulo())
            filaBuffer(filaActual())[i] = c.convertir(0);
    }
    // The generator value is taken when the record is created, so a cancelled insert still
    // consumes a number.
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
    // Work left from earlier posts is confirmed before the edit starts.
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
        // A non-null text field holding empty text is posted as NULL.
        if (c.tipo() == TipoDato::Texto && !c.calculado() && !c.esNulo() && c.comoTexto().isEmpty())
            c.limpiar();
    }
    // Records the kind of post: 1 for insert, 2 for edit, 0 otherwise.
    m_estadoAnterior = estado() == EstadoConjunto::Insercion ? 1
                       : estado() == EstadoConjunto::Edicion ? 2
                                                             : 0;
    // An insert always counts as a change. An edit counts only if a non-calculated field differs
    // from its value before editing, so saving an untouched record stamps nothing.
    bool cambios = m_estadoAnterior != 2;
    for (int i = 0; !cambios && i < numeroCampos(); ++i)
        cambios = !campo(i).calculado() && !mismoValor(campo(i).valor(), valorAnterior(i));
    // Audit stamps need ControlAuditoria and at least one user column. fijar skips any audit field
    // the dataset lacks.
    if (cambios && ControlAuditoria && (tieneCampo(QStringLiteral("USUARIOALTA")) ||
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
    // With AvisoCommit set, the user may be asked, and a refusal rolls back.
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
    // An edit in progress is cancelled before deleting.
    if (enEdicion()) cancelar();
    // Stops hacerAntesDeDesplazar from committing while the deletion runs; every failure path
    // clears it again.
    m_estoyEnBorrado = true;
    m_modificado = true;
    try {
        // Earlier pending work is confirmed before the delete starts.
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
    // The base step runs first, then the optional commit.
    if (CommitOnScroll && ControlTransacciones && !m_estoyEnBorrado) Commit(AvisoCommit);
}

// ---------------------------------------------------------------- writing rows

void TbvIBDataSet::generarSentencias()
{
    // The modify statement is written for each edit (see modificarCambiados).
    if (m_tablaActualizacion.isEmpty() || (!InsertSQL.isEmpty() && !DeleteSQL.isEmpty())) return;
    // Insert and delete statements are built only when they are empty; a user-supplied one is
    // kept.
    QStringList columnas, parametros, condiciones;
    for (int i = 0; i < numeroCampos(); ++i) {
        const Campo &c = campo(i);
        // Only writable fields are written: not calculated, with a source column, from the update
        // table.
        if (!escribible(c)) continue;
        columnas << c.columnaOrigen();
        parametros << QLatin1Char(':') + c.nombre();
    }
    for (const QString &k : m_clavesActualizacion) {
        const Campo &c = campo(k);
        // Each key compares its column with the old value parameter; key field ID on column ID
        // gives "ID = :OLD_ID". A key without a source column uses the field name.
        condiciones << (c.columnaOrigen().isEmpty() ? c.nombre() : c.columnaOrigen()) +
                           QStringLiteral(" = :OLD_") + c.nombre();
    }
    const QString donde = condiciones.join(QStringLiteral(" AND "));
    if (InsertSQL.isEmpty())
        InsertSQL =
            QStringList{QStringLiteral("INSERT INTO %1 (%2)")
                            .arg(m_tablaActualizacion, columnas.join(QStringLiteral(", "))),
                        QStringLiteral("VALUES (%1)").arg(parametros.join(QStringLiteral(", ")))};
    if (DeleteSQL.isEmpty())
        DeleteSQL = QStringList{QStringLiteral("DELETE FROM %1").arg(m_tablaActualizacion),
                                QStringLiteral("WHERE ") + donde};
    // CamposClave is filled from the keys only if it was empty.
    if (CamposClave.isEmpty()) CamposClave = m_clavesActualizacion;
}

void TbvIBDataSet::releer(QVector<QVariant> &fila)
{
    // With no refresh statement the row stays as written. An empty result also leaves it
    // unchanged.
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
    conBloqueoExplicado(
        [&] { ejecutarConFila(InsertSQL.join(QLatin1Char('\n')), fila, fila, &devuelta); });
    if (!devuelta.isEmpty()) fila = devuelta;
    // Enrolls after each write so a unit of work can confirm or undo it.
    exigirTransaccion().anotarParticipante(this);
    releer(fila);
}

void TbvIBDataSet::grabarModificacion(QVector<QVariant> &fila, const QVector<QVariant> &anterior)
{
    generarSentencias();
    if (ModifySQL.isEmpty() && m_tablaActualizacion.isEmpty())
        throw ErrorDataSet(QStringLiteral("%1: no admite modificaciones.").arg(objectName()));
    const QVector<int> cambiados = camposCambiados(fila, anterior);
    // Nothing changed means no statement, no enrollment and no m_antesDeEditar update.
    if (cambiados.isEmpty()) return; // nothing changed: nothing is written
    if (ModifySQL.isEmpty()) {
        modificarCambiados(fila, anterior, cambiados);
    } else {
        const QString sql = ModifySQL.join(QLatin1Char('\n'));
        conBloqueoExplicado([&] { ejecutarConFila(sql, fila, anterior); });
        // The affected-row count is read from the statement cached for this text; zero is taken as
        // the row having been changed by someone else.
        if (preparada(sql).filasAfectadas() == 0) registroCambiado(anterior);
    }
    // Kept so that Rollback can show the row as it was before this edit.
    m_antesDeEditar = anterior;
    exigirTransaccion().anotarParticipante(this);
    releer(fila);
}

void TbvIBDataSet::grabarBorrado(const QVector<QVariant> &fila)
{
    generarSentencias();
    if (DeleteSQL.isEmpty()) {
        // Clearing the flag on each failure lets scrolling commit again.
        m_estoyEnBorrado = false;
        throw ErrorDataSet(QStringLiteral("%1: no admite bajas.").arg(objectName()));
    }
    const QString sql = DeleteSQL.join(QLatin1Char('\n'));
    try {
        conBloqueoExplicado([&] { ejecutarConFila(sql, fila, fila); });
    } catch (...) {
        m_estoyEnBorrado = false;
        throw;
    }
    // Zero rows affected: the row is taken out of the rows shown and the error is thrown.
    if (preparada(sql).filasAfectadas() == 0) {
        // Someone else deleted it first: it goes from the rows shown too.
        m_estoyEnBorrado = false;
        quitarFilaActual();
        throw ErrorBaseDatos(TipoErrorBaseDatos::RegistroCambiado,
                             TextosMensajes::RegistroCambiadoPorOtro, sql);
    }
    exigirTransaccion().anotarParticipante(this);
}

bool TbvIBDataSet::escribible(const Campo &c) const
{
    return !c.calculado() && !c.columnaOrigen().isEmpty() &&
           c.tabla().compare(m_tablaActualizacion, Qt::CaseInsensitive) == 0;
}

QVector<int> TbvIBDataSet::camposCambiados(const QVector<QVariant> &fila,
                                           const QVector<QVariant> &anterior) const
{
    QVector<int> r;
    for (int i = 0; i < numeroCampos(); ++i)
        if (!campo(i).calculado() && !mismoValor(fila.value(i), anterior.value(i))) r.append(i);
    return r;
}

Sentencia &TbvIBDataSet::preparada(const QString &sql)
{
    // One statement per SQL text, prepared again when the cached one is no longer vigente.
    std::unique_ptr<Sentencia> &s = m_preparadas[sql];
    if (!s || !s->vigente()) {
        s = std::make_unique<Sentencia>(exigirTransaccion());
        s->preparar(sql);
    }
    return *s;
}

void TbvIBDataSet::modificarCambiados(const QVector<QVariant> &fila,
                                      const QVector<QVariant> &anterior,
                                      const QVector<int> &cambiados)
{
    QStringList asignaciones, condiciones;
    QVariantHash valores;
    int n = 0;
    for (int i : cambiados) {
        const Campo &c = campo(i);
        if (!escribible(c)) continue;
        // Parameters are numbered by changed writable field: the second one gets NUEVO_2, ANTES_2
        // and HASTA_2.
        const QString k = QString::number(++n);
        const QString columna = c.columnaOrigen();
        asignaciones << columna + QStringLiteral(" = :NUEVO_") + k;
        valores.insert(QStringLiteral("NUEVO_") + k, fila.value(i));
        // The old value is compared as it was read, so a change made by someone else since
        // then leaves the row untouched (no row affected).
        const QVariant antes = anterior.value(i);
        const QString pAntes = QStringLiteral("ANTES_") + k;
        const QString pHasta = QStringLiteral("HASTA_") + k;
        const bool aproximado =
            m_select && i < m_select->numeroColumnas() && m_select->columnas()[i].aproximado;
        switch (c.tipo()) {
        case TipoDato::BlobTexto:
        case TipoDato::BlobBinario:
        case TipoDato::Desconocido:
            // Blobs and unknown types are assigned but never compared.
            break; // written, never compared
        case TipoDato::FechaHora:
        case TipoDato::Hora: {
            if (antes.isNull()) {
                condiciones << columna + QStringLiteral(" IS NULL");
                break;
            }
            // The engine keeps 1/10,000 s; the value read was cut to the millisecond.
            QVariant hasta;
            // The read value is kept as the lower bound and 1 ms is added as the upper bound:
            // 10:00:00.123 matches values from 10:00:00.123 up to 10:00:00.124, excluded. A time
            // of 23:59:59.999 gets no upper bound, since adding would wrap to midnight.
            if (c.tipo() == TipoDato::FechaHora) {
                hasta = antes.toDateTime().addMSecs(1);
            } else if (antes.toTime() < QTime(23, 59, 59, 999)) {
                hasta = antes.toTime().addMSecs(1);
            }
            condiciones << QStringLiteral("%1 >= :%2").arg(columna, pAntes);
            valores.insert(pAntes, antes);
            if (hasta.isValid()) {
                condiciones << QStringLiteral("%1 < :%2").arg(columna, pHasta);
                valores.insert(pHasta, hasta);
            }
            break;
        }
        default:
            if (aproximado && !antes.isNull()) {
                // A dialect-1 NUMERIC is a double read rounded to its scale.
                const Numerico leido = antes.value<Numerico>();
                // The condition spans half a unit each way around the read value; if the unit is
                // 0.01 and the value 12.34, the range is 12.335 to 12.345.
                const double unidad = Numerico{1, leido.escala}.aDouble();
                const double centro = leido.aDouble();
                condiciones << QStringLiteral("%1 BETWEEN :%2 AND :%3").arg(columna, pAntes, pHasta);
                valores.insert(pAntes, centro - unidad / 2);
                valores.insert(pHasta, centro + unidad / 2);
            } else {
                // IS NOT DISTINCT FROM lets a null old value match a null column.
                condiciones << QStringLiteral("%1 IS NOT DISTINCT FROM :%2").arg(columna, pAntes);
                valores.insert(pAntes, antes);
            }
            break;
        }
    }
    // If no changed field is writable, nothing is written.
    if (asignaciones.isEmpty()) return;
    int j = 0;
    for (const QString &clave : m_clavesActualizacion) {
        const Campo &c = campo(clave);
        const QString p = QStringLiteral("CLAVE_") + QString::number(++j);
        // Each key condition is prepended, so the keys lead the WHERE clause in reverse list
        // order.
        condiciones.prepend((c.columnaOrigen().isEmpty() ? c.nombre() : c.columnaOrigen()) +
                            QStringLiteral(" = :") + p);
        // Keys take their old values, so an update that edits a key still finds the row.
        valores.insert(p, anterior.value(c.indice()));
    }
    const QString sql = QStringLiteral("UPDATE %1 SET %2\nWHERE %3")
                            .arg(m_tablaActualizacion, asignaciones.join(QStringLiteral(", ")),
                                 condiciones.join(QStringLiteral(" AND ")));
    Sentencia &s = preparada(sql);
    // Only the parameters the statement declares are bound.
    for (const QString &p : s.nombresParametros())
        s.fijar(p, valores.value(p));
    conBloqueoExplicado([&] { s.ejecutar(); });
    if (s.filasAfectadas() == 0) registroCambiado(anterior);
}

void TbvIBDataSet::registroCambiado(const QVector<QVariant> &anterior)
{
    // Rereads the row as the database now holds it, ends the edit with it and always throws.
    QVector<QVariant> actual;
    bool releida = true;
    if (!RefreshSQL.isEmpty()) {
        ejecutarConFila(RefreshSQL.join(QLatin1Char('\n')), anterior, anterior, &actual);
    } else if (!m_tablaActualizacion.isEmpty() && !m_clavesActualizacion.isEmpty()) {
        QStringList columnas, condiciones;
        for (int i = 0; i < numeroCampos(); ++i) {
            const Campo &c = campo(i);
            if (!escribible(c)) continue;
            columnas << (c.columnaOrigen().compare(c.nombre(), Qt::CaseInsensitive) == 0
                             ? c.columnaOrigen()
                             : c.columnaOrigen() + QStringLiteral(" AS ") + c.nombre());
        }
        for (const QString &clave : m_clavesActualizacion) {
            const Campo &c = campo(clave);
            condiciones << (c.columnaOrigen().isEmpty() ? c.nombre() : c.columnaOrigen()) +
                               QStringLiteral(" = :OLD_") + c.nombre();
        }
        ejecutarConFila(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                            .arg(columnas.join(QStringLiteral(", ")), m_tablaActualizacion,
                                 condiciones.join(QStringLiteral(" AND "))),
                        anterior, anterior, &actual);
    } else {
        // No way to reread one row: the edit ends with the old values and the whole dataset is
        // refreshed.
        releida = false;
    }
    if (releida) {
        // An empty reread, the row being gone, ends the edit with nullptr.
        terminarEdicionCon(actual.isEmpty() ? nullptr : &actual);
    } else {
        terminarEdicionCon(&anterior);
        refrescar();
    }
    throw ErrorBaseDatos(TipoErrorBaseDatos::RegistroCambiado,
                         TextosMensajes::RegistroCambiadoPorOtro);
}

QString TbvIBDataSet::tablaParaMensajes() const
{
    // The update table comes first, then the table of the first non-calculated field, then the
    // dataset's name.
    if (!m_tablaActualizacion.isEmpty()) return m_tablaActualizacion;
    for (int i = 0; i < numeroCampos(); ++i)
        if (!campo(i).calculado() && !campo(i).tabla().isEmpty()) return campo(i).tabla();
    return objectName();
}

void TbvIBDataSet::conBloqueoExplicado(const std::function<void()> &escritura)
{
    try {
        escritura();
    } catch (ErrorBaseDatos &e) {
        // Only lock conflicts get the message naming the table; every error is rethrown.
        if (e.tipo() == TipoErrorBaseDatos::Bloqueo)
            e.fijarMensajeUsuario(TextosMensajes::RegistroBloqueado.arg(tablaParaMensajes()));
        throw;
    }
}

void TbvIBDataSet::enOperacion(const std::function<void()> &operacion)
{
    // Without UnidadPorOperacion or a transaction the operation runs on its own.
    if (!UnidadPorOperacion || !m_transaccion) {
        operacion();
        return;
    }
    UnidadDeTrabajo unidad(*m_transaccion);
    operacion();
    // confirmar is reached only when the operation returns normally.
    unidad.confirmar();
}

void TbvIBDataSet::trasDeshacer()
{
    // Once undone, nothing is pending.
    m_modificado = false;
    ConjuntoDatosSql::trasDeshacer();
}

} // namespace rma
