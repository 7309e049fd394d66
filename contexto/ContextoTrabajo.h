#pragma once

#include <QDate>
#include <QString>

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

    // The context of the running program, reachable from anywhere once start-up created it
    // (the process's data modules give it when they are created, and take it back).
    static ContextoTrabajo *actual();
    static void fijarActual(ContextoTrabajo *contexto);
};

} // namespace rma
