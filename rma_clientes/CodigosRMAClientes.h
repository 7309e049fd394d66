#pragma once

#include <QList>
#include <QString>

namespace rma {

// A code stored in a customer RMA column with the text the screens show for it.
struct CodigoConTexto
{
    QString codigo;
    QString texto;       // as the lists and grids show it
    QString textoFiltro; // as the search filters name it (same as texto unless they differ)
};

// The codes of the customer RMA tables and their texts, in one place: lists, grids, filters,
// reports and rules all read them from here.
class CodigosRMAClientes
{
public:
    // Header state (CABECERARMACLIENTES.ESTADO).
    static inline const QString EstadoPendiente = QStringLiteral("P");
    static inline const QString EstadoSolucionado = QStringLiteral("C");

    // Line situation (LINEASRMACLIENTES.ESTADOARTICULO).
    static inline const QString SituacionPendienteGestion = QStringLiteral("P");
    static inline const QString SituacionEnviadoProveedor = QStringLiteral("E");
    static inline const QString SituacionDevueltoProveedor = QStringLiteral("D");
    static inline const QString SituacionPendienteEnvio = QStringLiteral("X");
    static inline const QString SituacionAbonadoSinArreglo = QStringLiteral("S");
    static inline const QString SituacionEnviadoCliente = QStringLiteral("C");
    static inline const QString SituacionRetornadoAlmacen = QStringLiteral("R");
    static inline const QString SituacionEntregadoAlmacen = QStringLiteral("G");
    static inline const QString SituacionRetornoPendiente = QStringLiteral("T");
    static inline const QString SituacionAbonoComercial = QStringLiteral("A");
    static inline const QString SituacionNoRecepcionado = QStringLiteral("N");

    // Solution type (LINEASRMACLIENTES.TIPOSOLUCION); NULL while no solution is applied.
    static inline const QString SolucionPendiente = QStringLiteral("P");
    static inline const QString SolucionAbonado = QStringLiteral("A");
    static inline const QString SolucionReposicion = QStringLiteral("O");
    static inline const QString SolucionReparado = QStringLiteral("R");
    static inline const QString SolucionCambio = QStringLiteral("X");
    static inline const QString SolucionSinArreglo = QStringLiteral("S");
    static inline const QString SolucionSinAveria = QStringLiteral("N");

    static const QList<CodigoConTexto> &estadosCabecera();
    static const QList<CodigoConTexto> &situaciones(); // in the order the lists offer them
    static const QList<CodigoConTexto> &tiposSolucion();

    // Texts of a code; empty for a code that is not in the table.
    static QString textoEstadoCabecera(const QString &codigo);
    static QString textoSituacion(const QString &codigo);
    static QString textoSituacionConCodigo(const QString &codigo); // "(E) Enviado al Proveedor"
    // An empty or NULL solution is shown as pending.
    static QString textoTipoSolucion(const QString &codigo);
    static QString textoFiltroTipoSolucion(const QString &codigo);

    // "C", "R", "N" and "S": a header whose lines are all in one of them is closed.
    static bool esSituacionDeCierre(const QString &codigo);
};

} // namespace rma
