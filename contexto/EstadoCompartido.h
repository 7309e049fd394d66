#pragma once

#include <QString>
#include <QStringList>

namespace rma {

// Values the main window carries for its screens to hand each other a choice. Their meaning
// belongs to the screens that use them; start-up gives them these values.
struct EstadoCompartido
{
    int TipoEscaneo = 1;
    bool EscanearReparacion = false;
    bool RepetidosSN = false;
    bool ConStock = false;
    bool DevolucionClientes = false;
    bool InforSerie = false;
    bool Activada = false;
    bool ActivadadeBusqueda = false;
    bool RMAClientes = false;
    bool VisibleClientes = false;
    bool ClienteSN = false;
    bool ActivoBuscar = false;
    bool Asignacion = false;
    bool HistoricoS = false;
    bool AuxCliente = false;
    int NSerie = 0;
    int NumeroDocumento = 0;
    int ClienteCompra = 0;
    int ArticuloDevolucion = 0;
    QString AveLoca;
    QString Almacen = QStringLiteral("0");
    QString Historico = QStringLiteral(" ");
    // Series of the credit delivery note chosen in the company/branch chooser.
    int IdSerieDocumentoAbono = 0;

    // E-mail and SMS notification templates.
    QStringList TextoAsignacion;
    QStringList TextoRecepcion;
    QStringList TextoSolucion;
    QStringList TextoSMSAsignacion;
    QStringList TextoSMSRecepcion;
    QStringList TextoSMSSolucion;

    // The main window's state of the running program (the data modules give it and take it
    // back), for the rules that read a choice made in another window.
    static EstadoCompartido *actual();
    static void fijarActual(EstadoCompartido *estado);
};

} // namespace rma
