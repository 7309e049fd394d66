#pragma once

#include "data/ConjuntoDatosSql.h"

namespace rma {

// An editable dataset: a select and the statements that insert, modify, delete and re-read a
// row, with the module's transaction rules: commit after post and delete, optional questions
// before committing, audit stamping, empty texts stored as NULL.
//
// Inside a UnidadDeTrabajo its commits are deferred to the unit's end; if the unit fails, the
// dataset reads its rows again so it shows what the database really holds.
class TbvIBDataSet : public ConjuntoDatosSql
{
    Q_OBJECT

public:
    explicit TbvIBDataSet(Transaccion *transaccion = nullptr, QObject *parent = nullptr);

    // Configuration, as created: no transaction control at all.
    bool ControlTransacciones = false;
    bool CommitOnPost = false;
    bool CommitOnDelete = false;
    bool CommitOnScroll = false;
    bool AvisoCommit = false;
    QString TextoAvisoCommit;
    QString TextoAvisoRollback;
    bool ControlAuditoria = false;
    int IdUsuarioActivo = -1;

    // Each post and delete, with everything its events do, commits or is undone as a whole.
    bool UnidadPorOperacion = false;
    // The usual configuration of the module's datasets: commit after post and after delete.
    void configurarComoModulo();

    QStringList &SelectSQL() { return SQL; }
    QStringList InsertSQL;
    QStringList ModifySQL;
    QStringList DeleteSQL;
    QStringList RefreshSQL; // re-reads the posted row (":CAMPO" parameters)

    // Writes the insert, modify and delete statements for the select's columns of one table,
    // keyed by the given fields. Done on the first post when the statements are empty.
    void configurarActualizacion(const QString &tabla, const QStringList &claves);
    // A field filled from a generator when a new row starts.
    void configurarGenerador(const QString &campo, const QString &generador);

    bool Commit(bool aviso);
    bool Rollback(bool aviso);
    void EstadoModificado() { m_modificado = true; }
    void Borrado();
    bool Modificado() const { return m_modificado; }
    bool EstoyEnBorrado() const { return m_estoyEnBorrado; }

protected:
    void enOperacion(const std::function<void()> &operacion) override;
    void hacerDespuesDeAbrir() override;
    void hacerDespuesDeCerrar() override;
    void hacerAntesDeInsertar() override;
    void hacerNuevoRegistro() override;
    void hacerDespuesDeInsertar() override;
    void hacerAntesDeEditar() override;
    void hacerDespuesDeEditar() override;
    void hacerAntesDeGrabar() override;
    void hacerDespuesDeGrabar() override;
    void hacerAntesDeCancelar() override;
    void hacerAntesDeBorrar() override;
    void hacerDespuesDeBorrar() override;
    void hacerAntesDeDesplazar() override;

    void grabarInsercion(QVector<QVariant> &fila) override;
    void grabarModificacion(QVector<QVariant> &fila, const QVector<QVariant> &anterior) override;
    void grabarBorrado(const QVector<QVariant> &fila) override;
    void trasDeshacer() override;

private:
    void generarSentencias();
    void releer(QVector<QVariant> &fila);
    bool escribible(const Campo &c) const;
    // The fields of an edit whose value differs from the one read.
    QVector<int> camposCambiados(const QVector<QVariant> &fila,
                                 const QVector<QVariant> &anterior) const;
    // UPDATE of the changed columns only, checked against their values as read.
    void modificarCambiados(const QVector<QVariant> &fila, const QVector<QVariant> &anterior,
                            const QVector<int> &cambiados);
    Sentencia &preparada(const QString &sql);
    // Someone else changed or deleted the row: show it as the database holds it and say so.
    [[noreturn]] void registroCambiado(const QVector<QVariant> &anterior);
    // Runs a write; a lock held by another connection is reported naming the table.
    void conBloqueoExplicado(const std::function<void()> &escritura);
    QString tablaParaMensajes() const;

    bool m_modificado = false;
    bool m_estoyEnBorrado = false;
    QVector<QVariant> m_antesDeEditar; // the last edited row as it was, for a rollback
    QString m_tablaActualizacion;
    QStringList m_clavesActualizacion;
    QString m_campoGenerador;
    QString m_generador;
};

} // namespace rma
