/*
 * Lists the standard templates shipped as Qt resources and turns each into one installation
 * statement with bound values. todas() holds the fixed table, buscar() finds an entry by kind and
 * type, definicion() reads the resource's bytes, and inserciones() joins each entry with its
 * kind's table description (TablaPlantillas) into an INSERT ... SELECT over EMPRESAS.
 */
#include "informes/PlantillasEstandar.h"

#include <QFile>

namespace rma {

namespace {

// Builds a QString from a u"" literal, so accented texts such as "estándar" do not depend on the
// source file's narrow encoding.
QString s(const char16_t *texto)
{
    return QString::fromUtf16(texto);
}

} // namespace

QByteArray PlantillaEstandar::definicion() const
{
    QFile f(recurso);
    // An empty result is still bound as DEFINICION by inserciones(); such a row has OCTET_LENGTH
    // 0, so a later run does not count that company as served.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QList<PlantillaEstandar> &PlantillasEstandar::todas()
{
    using C = ClasePlantilla;
    // Built once on the first call; buscar() hands out pointers into it that stay valid for the
    // process. Type 4700 is both a form and a listing, so an entry is told apart only by kind and
    // type together.
    static const QList<PlantillaEstandar> plantillas = {
        {C::Formulario, 4500, s(u":/plantillas/formularios/4500_QRCartasRMAProveedoresEG.qr2"),
         s(u"Carta RMA a proveedor (estándar)")},
        {C::Formulario, 4700, s(u":/plantillas/formularios/4700_QRAdjudicacionRMA.QR2"),
         s(u"Hoja de RMA de cliente (estándar)")},
        {C::Listado, 4600, s(u":/plantillas/listados/4600_QRHistoricoSeriesRMA.QR2"),
         s(u"Histórico nº de serie (estándar)")},
        {C::Listado, 4650, s(u":/plantillas/listados/4650_QRHistoricoSeriesRMA.QR2"),
         s(u"RMA de clientes (estándar)")},
        {C::Listado, 4651, s(u":/plantillas/listados/4651_QRListadoEntregas_SAT_RMA_Clientes.QR2"),
         s(u"Entregas SAT a almacén (estándar)")},
        {C::Listado, 4652, s(u":/plantillas/listados/4652_cListadoHistorial_RMA_Clientes.QR2"),
         s(u"Historial de cambios (estándar)")},
        {C::Listado, 4700, s(u":/plantillas/listados/4700_QREstadoArticulosRMA.QR2"),
         s(u"Estado de artículos (estándar)")},
        {C::Listado, 4701, s(u":/plantillas/listados/4701_QRListadoTotalArticuloRMA_Ventas.QR2"),
         s(u"Artículos RMA / ventas (estándar)")},
    };
    return plantillas;
}

const PlantillaEstandar *PlantillasEstandar::buscar(ClasePlantilla clase, int tipo)
{
    for (const PlantillaEstandar &p : todas())
        if (p.clase == clase && p.tipo == tipo)
            return &p;
    return nullptr;
}

QString PlantillasEstandar::observaciones()
{
    return s(u"Plantilla estándar del módulo RMA. Cópiela para adaptarla a la empresa.");
}

QList<InsercionPlantilla> PlantillasEstandar::inserciones()
{
    QList<InsercionPlantilla> r;
    for (const PlantillaEstandar &p : todas()) {
        const TablaPlantillas &t = TablaPlantillas::de(p.clase);
        const bool listado = p.clase == ClasePlantilla::Listado;
        // Names come from the fixed table description; the values travel as parameters.
        InsercionPlantilla i;
        // %5%6 gives the company column plus ", PRIVADO" for listings, matched by %8 giving ", 0";
        // each company in EMPRESAS yields one row unless a row of this type with a non-empty
        // definition already exists, so a second run inserts nothing.
        i.sql = QStringLiteral("INSERT INTO %1 (%2, NOMBRE, %3, OBSERVACIONES, GENERADOR, %4, %5%6, FECHAALTA) "
                               "SELECT GEN_ID(%7, 1), :NOMBRE, :DEFINICION, :OBSERVACIONES, 1, :TIPO, "
                               "E.IDEMPRESAS%8, CURRENT_TIMESTAMP FROM EMPRESAS E "
                               "WHERE NOT EXISTS (SELECT 1 FROM %1 P WHERE (P.%5 = E.IDEMPRESAS) "
                               "AND (P.%4 = :TIPO) AND (OCTET_LENGTH(P.%3) > 0))")
                    .arg(t.tabla, t.campoId, t.campoPlantilla, t.campoTipo, t.campoEmpresa,
                         listado ? QStringLiteral(", PRIVADO") : QString(), t.generador,
                         listado ? QStringLiteral(", 0") : QString());
        i.parametros = {{QStringLiteral("NOMBRE"), p.nombre},
                        {QStringLiteral("DEFINICION"), p.definicion()},
                        {QStringLiteral("OBSERVACIONES"), observaciones()},
                        {QStringLiteral("TIPO"), p.tipo}};
        r.append(i);
    }
    return r;
}

} // namespace rma
