#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace rma {

// Who is working, in which company and on which database: filled once at start-up from the
// suite's command line and the context datasets, then read by every screen and data module.
// Only the working date and the preference defaults change while the program runs.
struct ContextoTrabajo
{
    int IdEmpresa = 0;
    int IdGrupoEmpresas = 0;
    QString ParBaseDatos;
    int IdUsuario = 0;
    QString Usuario;
    // The seventh parameter of the suite, handed on unchanged to the carrier module.
    QString ParametroSuite;
    int ParIDMonedaEmpresa = 0;
    QDate FechaTrabajo;
    // "PreferenciasRMA" in the executable's folder.
    QString Configuracion;
    QString FicheroAyuda = QStringLiteral("Ayuda NORVANTESQL.hlp");

    // Defaults from the preferences file that start-up and the main window use; the
    // preferences reader fills them (and adds its own).
    QString CodigoAlmacenDefecto;
    int VerMapaVisorAlInicio_SN = 0;

    // The context of the running program, reachable from anywhere once start-up created it.
    static ContextoTrabajo *actual();
};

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
};

} // namespace rma
