#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace rma {

struct ContextoTrabajo;
struct ParametrosConexion;

// The suite's sibling programs the module starts, and the request to the suite's running
// main window to open a delivery note.
namespace ProgramasSuite {

// Company id, group id, database, user id, login and password, joined by single blanks.
QString lineaConexion(const ContextoTrabajo &contexto, const QString &baseDatos,
                      const ParametrosConexion &conexion);

// The same six fields (the database as the connection names it) and the suite's seventh
// start-up parameter.
QString CadenaConexionModulos(const ContextoTrabajo &contexto, const ParametrosConexion &conexion);

// "#,###.##" with the Spanish separators: no digits at all for zero, as the suite writes it.
QString formatearPeso(double peso);

// The argument line of the carrier module.
QString lineaModuloTransportes(const QString &cadenaConexion, bool SEUR_SN,
                               bool Iniciar_con_Ventana_Etiquetas, bool Iniciar_con_Expediciones,
                               int IdEtiqueta, int IdAgencia, int IdAlmacen, int IdCliente,
                               double PesoTotal, const QString &CodigoAlmacenDefecto);

// An argument line as the argument list a program receives here: the line cut at every
// single blank, so that joining the arguments with one blank gives back the very same line.
QStringList argumentosDeLinea(const QString &linea);

// Starts a program with that argument line in that working folder, without waiting for it.
// When it cannot be started, the system's reason is shown through the message service and
// false comes back; nothing else changes.
bool lanzar(const QString &programa, const QString &linea, const QString &carpeta);

// Empties the hand-over file of the suite's e-mail manager before the e-mail settings open.
bool reiniciarListaDireccionesEMail(const QString &ruta);

} // namespace ProgramasSuite

// The request to the suite's running main window ("TFormPrincipalNVSQL"): a message number
// and its two values, answered synchronously. Installed by the program; tests install their
// own. Without any installed the suite counts as not running.
class CanalSuite
{
public:
    static constexpr int kAbrirAlbaranCompra = 1041; // WM_USER + 17
    static constexpr int kAbrirAlbaranVenta = 1028;  // WM_USER + 4

    virtual ~CanalSuite() = default;
    // True when the suite's window took the message.
    virtual bool enviar(int mensaje, qint64 wParam, qint64 lParam) = 0;

    static CanalSuite *instalado();
    static void instalar(CanalSuite *canal);
};

// Asks the suite to open a purchase (or sales) delivery note; when the suite is not running
// the user is told so and nothing else happens.
bool IrAlbaranCompra(qint64 idAlbaranCompra);
bool IrAlbaranVenta(qint64 idAlbaranVenta);

} // namespace rma
