#pragma once

#include "data/Importe.h"

#include <QString>
#include <QVariant>

namespace rma::solucion_global {

// What the two halves of the global solution's rules share (the rows and the choice, the run).

// The fields of the selection rows.
inline const QString kFin = QStringLiteral("\r\n");

inline const QString kSeleccionado = QStringLiteral("Seleccionado");
inline const QString kIdLinea = QStringLiteral("IdLineaRMA");
inline const QString kIdCab = QStringLiteral("IdCabRMA");
inline const QString kRMA = QStringLiteral("RMAAsignado");
inline const QString kLinea = QStringLiteral("LINEA");
inline const QString kCodigo = QStringLiteral("CODIGO");
inline const QString kNombre = QStringLiteral("NOMBRE");
inline const QString kArtAveriado = QStringLiteral("IdArticuloAveriado");
inline const QString kIdSerieAveriado = QStringLiteral("IdNumeroSerieAveriado");
inline const QString kSerieAveriado = QStringLiteral("NumeroSerieAveriado");
inline const QString kCantidad = QStringLiteral("Cantidad");
inline const QString kCantidadTotal = QStringLiteral("CantidadTotal");
inline const QString kIdArtNuevo = QStringLiteral("IdArticuloNuevo");
inline const QString kCodArtNuevo = QStringLiteral("CodigoArticuloNuevo");
inline const QString kNomArtNuevo = QStringLiteral("NombreArticuloNuevo");
inline const QString kIdSerieNuevo = QStringLiteral("IdNumeroSerieNuevo");
inline const QString kSerieNuevo = QStringLiteral("NumeroSerieNuevo");
inline const QString kSerieSN = QStringLiteral("NumeroSerieSN");
inline const QString kIdAlmSalida = QStringLiteral("IdAlmacenSalida");
inline const QString kCodAlmSalida = QStringLiteral("CodigoAlmacenSalida");
inline const QString kNomAlmSalida = QStringLiteral("NombreAlmacenSalida");
inline const QString kIdAlmDev = QStringLiteral("IdAlmacenDevolucion");
inline const QString kCodAlmDev = QStringLiteral("CodigoAlmacenDevolucion");
inline const QString kNomAlmDev = QStringLiteral("NombreAlmacenDevolucion");
inline const QString kDetalle = QStringLiteral("DetalleAveria");


// A quantity as the user reads it.
QString numero(double v);
// A double of the database as the exact decimal it was written as.
Importe importeDe(double v);
QVariant idONulo(int id);

} // namespace rma::solucion_global
