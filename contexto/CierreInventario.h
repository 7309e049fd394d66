#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace rma {

class ConjuntoDatos;
class Transaccion;
struct ContextoTrabajo;

namespace TextosCierreInventario {
inline const QString TituloClaveIncorrecta = QStringLiteral("\t\n\t\nAviso");
inline const QString ClaveIncorrecta = QStringLiteral(
    "\t\n\t\nLA CLAVE INTRODUCIDA ES INCORRECTA.\t\n\t\n¡¡ PERMISO DENEGADO !!\t\n\t\nPONERSE EN "
    "CONTACTO CON EL ADMINISTRADOR DEL PROGRAMA.");
// "El Artículo: <code> - <name> Se encuentra Cerrado, no podrá modificarse el Documento."
QString articuloCerrado(const QString &codigo, const QString &nombre);
} // namespace TextosCierreInventario

// Which fields of a lines dataset name the article and the warehouse whose stock the document
// moves, and the line's id.
struct CamposLineasInventario
{
    QString articulo;
    QString almacen;
    QString idLinea = QStringLiteral("IDLINRMA");
};
// Customer RMA lines: ARTICULOENTRADA / ALMACENENTRADA. Supplier RMA lines (the dataset
// IBDSETLineasRmaProveedores, or fields of LINEASRMAPROVEEDORES): ARTICULOSALIDA /
// ALMACENSALIDA.
CamposLineasInventario camposLineasInventario(const ConjuntoDatos &lineas);

// How the administrator's password is asked for: the screens install the dialog
// (TFormEntradaClaveAdministrador), tests a scripted answer. nullopt = cancelled. Without one
// installed nothing can be typed, and the answer is "cancelled".
using PeticionClaveAdministrador = std::function<std::optional<QString>()>;
void instalarPeticionClaveAdministrador(PeticionClaveAdministrador peticion);

// Asks for the password and compares it with the expected one, exactly (case counts) and in
// constant time. A wrong non-empty password shows the refusal; an empty one or a cancelled
// dialog answers no silently.
bool PedirClaveAdministrador(const QString &esperada);

// The inventory-closing lock: documents dated on or before the company group's stock-closing
// date may not move the stock of its articles unless the group allows unlocking with the
// administrator's password, and then only for articles whose count is still open (which get
// marked as modified for the count's review).
class CierreInventario
{
public:
    // On the main connection's transaction (that of TDatosRMAProveedores).
    CierreInventario(Transaccion &transaccion, const ContextoTrabajo &contexto);

    // True when an operation on a document with these lines and this date may go on. The
    // date is compared by day with the closing date: a document dated on the closing day is
    // locked, one dated the day after is not. No date, or no closing date, never locks.
    bool ComprobarCierreInventario(ConjuntoDatos &lineas, const QDateTime &fecha);

    // The per-article check of every line (the first closed one is named to the user and
    // answers no, nothing marked) and, when all are open, the marking of every line's article
    // and warehouse as modified now by the working user, as one unit. The lines dataset is
    // read without moving: the caller's current line stays current.
    bool ComprobarArticulosDocumento(ConjuntoDatos &lineas);
    bool ComprobarArticulosDocumento(ConjuntoDatos &lineas, const CamposLineasInventario &campos);

private:
    Transaccion &m_transaccion;
    const ContextoTrabajo &m_contexto;
};

} // namespace rma
