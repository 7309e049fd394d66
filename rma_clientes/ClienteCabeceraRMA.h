#pragma once

#include "data/CacheSentencias.h"
#include "resolucion/BusquedasConfiguradas.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace rma {

class ConjuntoDatos;
class TDatosRMAClientes;
struct ContextoTrabajo;

// Texts of the customer data list of an RMA header.
namespace TextosClienteCabecera {
inline const QString PrefijoCodigoPostal = QStringLiteral("CP: ");
inline const QString PrefijoNif = QStringLiteral("NIF: ");
inline const QString PrefijoTelefono = QStringLiteral("TELF: ");
inline const QString PrefijoMovil = QStringLiteral("MOVIL: ");
inline const QString PrefijoFax = QStringLiteral("FAX: ");
// Between postal code and town in the shipping address text.
inline const QString SeparadorCodigoPostal = QStringLiteral("  -  ");
inline const QString TipoMediador = QStringLiteral("MEDI");
inline const QString TipoFinal = QStringLiteral("FINA");
} // namespace TextosClienteCabecera

// The customer of the customer RMA header on screen: what the header's customer data list
// shows, which code the customer field shows (putting right old headers that do not say
// whether their customer is occasional), and what choosing another customer writes into the
// header. It works on the header dataset of the data module, so every rule of the header's
// events (the right to change the customer among them) runs as usual.
class ClienteCabeceraRMA
{
public:
    ClienteCabeceraRMA(TDatosRMAClientes &rma, ContextoTrabajo &contexto);
    ~ClienteCabeceraRMA();
    ClienteCabeceraRMA(const ClienteCabeceraRMA &) = delete;
    ClienteCabeceraRMA &operator=(const ClienteCabeceraRMA &) = delete;

    // The read-only lines of the customer data list for the current header: name, company
    // name, address, town, province, "CP: ", "NIF: ", "TELF: ", "MOVIL: ", "FAX: ", e-mail.
    // Address, town, province and postal code come from the chosen shipping address when the
    // header has one. Empty values give no line. No header, no lines.
    QStringList lineasDatosCliente() const;

    // Whether the header's customer is an occasional one (the customer look-up then searches
    // the occasional customers).
    bool clienteOcasional() const;

    // What the customer field shows for a header, and whether an old header (flag NULL) gets
    // its flag written. Pure rule, for the header's flag, type and the codes of the suite and
    // occasional customers with the header's id (nullopt = no such customer).
    struct DecisionCliente
    {
        QString codigo;
        bool corregir = false;      // the header's CLIENTEOCASIONALSN must be written
        int clienteOcasionalSN = 0; // the value to write
    };
    static DecisionCliente decidirCliente(const QVariant &clienteOcasionalSN,
                                          const QString &tipoCliente,
                                          const std::optional<QString> &codigoSuite,
                                          const std::optional<QString> &codigoOcasional);

    // The customer code to show for the current header (empty without a header). A saved
    // header in browse state without CLIENTEOCASIONALSN is put right first: edited, flag
    // written and posted, as one unit of work. When the user may not change the header the
    // flag stays as it was (the header's rules have said so) and the code is still given.
    QString cargarClienteCabecera();

    // The customer chosen in the customer look-up. False when the header is not being edited
    // or inserted, when the customer is not found, or when the header's rules refuse the
    // change of customer: nothing changed, and the caller shows the code it remembered.
    // `tipoClientePantalla` is the screen's current customer type ("MEDI" / "FINA" / empty).
    bool elegirCliente(int idCliente, bool ocasional, const QString &tipoClientePantalla);
    // The same from the row the look-up confirmed (IDCLIENTES or IDAUXCLI).
    bool elegirCliente(const ConjuntoDatos &filaBusqueda, bool ocasional,
                       const QString &tipoClientePantalla);

    // The shipping address text of an occasional customer: name, address, postal code
    // "  -  " town, province, phone, mobile, one per line ("\r\n").
    static QString textoDireccionEnvio(const QString &nombre, const QString &direccion,
                                       const QString &codigoPostal, const QString &localidad,
                                       const QString &provincia, const QString &telefono,
                                       const QString &movil);

    // The look-up of the header's customer: suite customers of the group, or occasional ones.
    static DefinicionBusqueda definicionBusqueda(bool ocasional);

private:
    struct DatosCliente;
    std::optional<DatosCliente> leerClienteSuite(int idCliente);
    std::optional<DatosCliente> leerClienteOcasional(int idCliente);
    void agenciaPorDefecto(DatosCliente &d);
    std::optional<QString> codigoSuite(int idCliente);
    std::optional<QString> codigoOcasional(int idCliente);

    TDatosRMAClientes &m_rma;
    ContextoTrabajo &m_contexto;
    mutable CacheSentencias m_sentencias;
};

} // namespace rma
