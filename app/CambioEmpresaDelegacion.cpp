/*
 * Backs the company and series chooser. The group's companies come from the shared qEmpresas
 * query, and m_series lists the document series of whichever company that query stands on. abrir()
 * must run first: it opens the companies only when they are closed, relists the series, and keeps
 * an earlier chosen series only if it belongs to the company shown. The chosen series id lives in
 * the shared EstadoCompartido, where other code reads it, while its name is kept here.
 */
#include "app/CambioEmpresaDelegacion.h"

#include "contexto/ContextoTrabajo.h"
#include "contexto/EstadoCompartido.h"
#include "contexto/TDatos.h"
#include "data/ServicioMensajes.h"

namespace rma {

// m_series runs in the same transaction as the companies query, taken from
// qEmpresas.transaccion().
CambioEmpresaDelegacion::CambioEmpresaDelegacion(TDatos &datos, const ContextoTrabajo &contexto,
                                                 EstadoCompartido &estado)
    : m_datos(datos), m_contexto(contexto), m_estado(estado), m_series(datos.qEmpresas.transaccion())
{
    m_series.setObjectName(QStringLiteral("qSeriesAbono"));
    m_series.SQL = {QStringLiteral("SELECT CODIGO, NOMBRE, IDSERIESDOCUMENTOS FROM SERIESDOCUMENTOS"),
                    QStringLiteral("WHERE (EMPRESA = :ParIdEmpresa)"),
                    QStringLiteral("ORDER BY CODIGO")};
    // IDSERIESDOCUMENTOS is the same column elegirSerie() locates by.
    m_series.CamposClave = {QStringLiteral("IDSERIESDOCUMENTOS")};
}

TbvIBQuery &CambioEmpresaDelegacion::empresas()
{
    return m_datos.qEmpresas;
}

void CambioEmpresaDelegacion::abrir()
{
    TbvIBQuery &q = m_datos.qEmpresas;
    // An open query is left on its current row, so reopening the chooser keeps the company the
    // user last picked instead of the working company.
    if (!q.activo()) {
        q.ParamByName(QStringLiteral("ParIdGrupoEmpresas"), m_contexto.IdGrupoEmpresas);
        q.abrir();
        q.leerTodo();
        q.localizar(QStringLiteral("IDEMPRESAS"), m_contexto.IdEmpresa);
    }
    // The series are listed again on every opening, for whatever company the query now stands on.
    abrirSeries();
    // A series chosen earlier stays chosen if it belongs to the company shown.
    if (m_estado.IdSerieDocumentoAbono > 0 && !elegirSerie(m_estado.IdSerieDocumentoAbono))
        olvidarSerie();
}

int CambioEmpresaDelegacion::idEmpresa() const
{
    // 0 while the companies query is closed; abrirSeries() would then ask for the series of
    // company 0.
    return m_datos.qEmpresas.activo() ? m_datos.qEmpresas.campo(QStringLiteral("IDEMPRESAS")).comoEntero() : 0;
}

QString CambioEmpresaDelegacion::codigoEmpresa() const
{
    return m_datos.qEmpresas.activo() ? m_datos.qEmpresas.campo(QStringLiteral("CODIGO")).comoTexto() : QString();
}

QString CambioEmpresaDelegacion::nombreEmpresa() const
{
    return m_datos.qEmpresas.activo() ? m_datos.qEmpresas.campo(QStringLiteral("NOMBRE")).comoTexto() : QString();
}

QByteArray CambioEmpresaDelegacion::logotipoEmpresa() const
{
    if (!m_datos.qEmpresas.activo())
        return {};
    return m_datos.qEmpresas.campo(QStringLiteral("LOGOTIPO")).valor().toByteArray();
}

void CambioEmpresaDelegacion::abrirSeries()
{
    m_series.cerrar();
    // The query is closed first so the new parameter takes effect. idEmpresa() reads qEmpresas'
    // current row, so the company must already be located when this runs.
    m_series.ParamByName(QStringLiteral("ParIdEmpresa"), idEmpresa());
    m_series.abrir();
    m_series.leerTodo();
}

void CambioEmpresaDelegacion::olvidarSerie()
{
    m_estado.IdSerieDocumentoAbono = 0;
    m_nombreSerie.clear();
}

bool CambioEmpresaDelegacion::elegirEmpresa(int id)
{
    // A company that is not found returns before the series are touched, so the chosen series
    // stays.
    if (!m_datos.qEmpresas.localizar(QStringLiteral("IDEMPRESAS"), id))
        return false;
    // A series of the previous company cannot belong to the new one, so it is dropped before
    // relisting.
    olvidarSerie();
    abrirSeries();
    return true;
}

bool CambioEmpresaDelegacion::elegirSerie(int id)
{
    // Ids of 0 or below are refused without searching. Example: the state holds 7 and the company
    // shown has no series 7, so elegirSerie(7) fails and abrir() resets the id to 0.
    if (id <= 0 || !m_series.localizar(QStringLiteral("IDSERIESDOCUMENTOS"), id))
        return false;
    m_estado.IdSerieDocumentoAbono = id;
    m_nombreSerie = m_series.campo(QStringLiteral("NOMBRE")).comoTexto();
    return true;
}

int CambioEmpresaDelegacion::idSerie() const
{
    return m_estado.IdSerieDocumentoAbono;
}

bool CambioEmpresaDelegacion::aceptar()
{
    // Negative ids are refused here as well as 0.
    if (m_estado.IdSerieDocumentoAbono <= 0) {
        ServicioMensajes::instancia()->avisar(textoSinSerie());
        return false;
    }
    return true;
}

} // namespace rma
