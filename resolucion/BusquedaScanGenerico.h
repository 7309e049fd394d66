#pragma once

#include "resolucion/BusquedaScan.h"
#include "resolucion/BusquedaSql.h"

#include <QString>
#include <QVector>

namespace rma {

struct EstadoCompartido;

// The main-window members and preferences the generic search windows read.
struct ContextoScan
{
    int TipoEscaneo = 1;
    bool EscanearReparacion = false;
    bool RMAClientes = false;
    bool ClienteSN = false;
    bool DevolucionClientes = false;
    bool Asignacion = false;
    bool ConStock = false;
    bool RepetidosSN = false;
    bool VerDescatalogados = false;
    int ArticuloDevolucion = 0;
    int ClienteCompra = 0;
    int EmpresaCliente = 0;    // preference EmpresaCliente
    int AlmacenP = 0;          // preference AlmacenRMAProveedor
    int NumeroDisponibles = 0; // preference NumeroDisponibles
    QString AveLoca;
};

// The members of the main window as they stand, plus the three preferences.
ContextoScan contextoScanDe(const EstadoCompartido &estado, int empresaCliente, int almacenP,
                            int numeroDisponibles);

// TScanForm: a table given by its columns ("field#width#title"; first = code, second = name),
// the result column and the search text. Modes: 0 contains in the name, 1 name prefix,
// 2 code prefix. Serial numbers always search their first column, by the mode's pattern: a
// part of the serial in mode 0, its beginning in modes 1 and 2.
struct PeticionScanGenerico
{
    int modo = 2;
    QString tabla;
    QVector<ColumnaScan> columnas;
    QString campoResultado;
    QString texto;
    QString columnaBusqueda; // a column of "Otras Búsquedas" searched by contains; empty = mode's
    bool repetidos = false;
    bool filtrarGrupo = false;
    bool filtrarEmpresa = false;
    int valorGrupo = 0;
};
SentenciasScan sentenciasScanGenerico(const PeticionScanGenerico &p, const ContextoScan &c);
// The column a TScanForm search compares, by mode and table.
QString columnaBusquedaGenerico(const PeticionScanGenerico &p);

// TFormScanArticulos: articles, serial numbers, lots, faults and locations.
struct PeticionScanArticulos
{
    int modo = 0;  // 0 contains, 1 name prefix, 2 code prefix
    QString tabla; // ARTICULOS, NUMEROSSERIE, LOTES or AVERIASLOCALIZACIONES
    QString texto;
    QString campoNombre = QStringLiteral("NOMBRE"); // FCampoScan
    QString campoBuscado;                           // FCampo2Scan
    QString campoResultado;                         // FCampoResultado
};
SentenciasScan sentenciasScanArticulos(const PeticionScanArticulos &p, const ContextoScan &c);

namespace TextosScanArticulos {
inline const QString SoloSerie =
    QStringLiteral("En Búsqueda de Nº Serie no puede seleccionar Búsquedas por Código o Nombre");
inline const QString SinSerie =
    QStringLiteral("En Búsqueda de Artículos no puede seleccionar Nº Serie");
inline const QString CaptionSerie = QStringLiteral("Búsqueda por Nº Serie");
} // namespace TextosScanArticulos

} // namespace rma
