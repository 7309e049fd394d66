#pragma once

#include "data/TbvIBQuery.h"

#include <QByteArray>
#include <QString>

namespace rma {

class TDatos;
struct ContextoTrabajo;
struct EstadoCompartido;

// What the company/branch chooser decides: the destination company of a credit delivery note
// (a company of the working group, from TDatos::qEmpresas) and the series of that company the
// note takes (kept in the main window's IdSerieDocumentoAbono).
class CambioEmpresaDelegacion
{
public:
    static QString textoSinSerie()
    {
        return QStringLiteral("Debe seleccionar una Serie para el Albarán de Abono.");
    }

    CambioEmpresaDelegacion(TDatos &datos, const ContextoTrabajo &contexto, EstadoCompartido &estado);

    // Opens the group's companies when they are closed (then on the working company) and the
    // series of the company shown.
    void abrir();

    TbvIBQuery &empresas();
    TbvIBQuery &series() { return m_series; }

    int idEmpresa() const;
    QString codigoEmpresa() const;
    QString nombreEmpresa() const;
    QByteArray logotipoEmpresa() const;

    // Another company: its series are listed and the chosen series is forgotten.
    bool elegirEmpresa(int idEmpresa);
    // A series of the company shown (false when it is not one of them).
    bool elegirSerie(int idSerie);
    int idSerie() const;
    QString nombreSerie() const { return m_nombreSerie; }

    // OK: refused, with the message, while no series is chosen.
    bool aceptar();

private:
    void abrirSeries();
    void olvidarSerie();

    TDatos &m_datos;
    const ContextoTrabajo &m_contexto;
    EstadoCompartido &m_estado;
    TbvIBQuery m_series;
    QString m_nombreSerie;
};

} // namespace rma
