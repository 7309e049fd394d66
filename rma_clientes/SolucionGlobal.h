#pragma once

#include "data/TbvRxMemoryData.h"
#include "resolucion/AlbaranAbono.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantHash>

#include <functional>
#include <memory>
#include <optional>

namespace rma {

class CacheSentencias;
struct ContextoTrabajo;
class TDatosRMAClientes;

// The texts of "Solución Global RMA Cliente", as the user reads them.
namespace TextosSolucionGlobal {
inline const QString Aviso = QStringLiteral("Aviso");
inline const QString SinSeleccion = QStringLiteral("Debe seleccionar los artículos deseados.");
inline const QString SinTipo = QStringLiteral("Debe elegir el Tipo de Solución.");
inline const QString SinVenta =
    QStringLiteral("No se ha encontrado el Artículo Indicado como Vendido al cliente Seleccionado.");
inline const QString CantidadNoNumerica =
    QStringLiteral("La cantidad indicada no es un número válido.");
// %1: the quantity received.
QString cantidadSuperior(double cantidadTotal);
// %1: the RMA code.
QString rmaDeLaEmpresa(const QString &rmaAsignado);
QString sinStockReposicion(const QString &nombre, double stock);
QString preguntaAlbaran(const QString &nombre, double importe);
// What the user reads after a run that failed or was stopped part-way.
QString resumen(const QStringList &solucionadas, const QString &fallo, bool detenida);
} // namespace TextosSolucionGlobal

// The rules of the global solution, without the screen: the selection rows (RxSeleccionGlobal),
// the choice of the solution for the rows selected and the solution of each of them. Each line
// is one unit of work (its split, its solution, its stock, its serial and its share of the
// run's credit note and internal RMA): a failure or a stop leaves each line solved with all of
// it or untouched, and the note and the internal RMA hold exactly the lines solved.
class SolucionGlobal
{
public:
    SolucionGlobal(TDatosRMAClientes &datos, ContextoTrabajo &contexto);

    // The items of "Tipo Solución".
    enum Item { Ninguno = -1, Reposicion = 0, Cambio, Reparado, Abono, SinArreglo, SinAveria };

    TbvRxMemoryData filas;
    int item = Ninguno;
    double cantidadTotal = 0; // sum of the selected quantities
    int idAlmacenSalida = 0;

    // The unsolved, received lines of the customer RMA (the customer screen).
    void CargarRMA(int idCabecera);
    // The unsolved, received lines of every RMA made out to the company itself (the company
    // screen), by RMA code and line.
    void CargarEmpresa();
    void SeleccionarTodos();
    void DesmarcarTodos();

    // Leaving "Cantidad" on the current row with the text typed. False (with its message) when
    // the text is not a number or is more than received: the row keeps the quantity received.
    bool ConfirmarCantidad(const QString &texto);

    // What the article selection window returns for Reposición and Cambio.
    struct ArticuloCambio
    {
        int id = 0;
        QString codigo, nombre;
        int idAlmacen = 0;
        QString codigoAlmacen, nombreAlmacen;
        bool numeroSerieSN = false;
        QString notas;
    };
    // The window, shown with the total quantity and the warehouse; nullopt when cancelled.
    using VentanaArticulo =
        std::function<std::optional<ArticuloCambio>(double cantidad, int idAlmacen)>;

    // The replacement window's warehouse (AlmacenCambioDirecto, else the RMA's) and, for
    // Reposición, the returned article it proposes (id 0: none).
    QString codigoAlmacen, nombreAlmacen;
    ArticuloCambio propuesto;

    // The unit to give on the current row, chosen among the available units of its article to
    // give (the look-up's condition: N.ARTICULO = that article, N.DISPONIBLE = 1). False when
    // the row has no article to give yet.
    bool ElegirSerieNueva(int idSerie, const QString &numeroSerie);

    // "Tipo Solución". False when the choice ends cleared.
    bool ElegirSolucion(int item, const VentanaArticulo &ventana = {});

    struct Resultado
    {
        QStringList solucionadas; // "RMA <code> Línea <n>"
        QString fallo;            // the line that failed and why
        bool detenida = false;    // the user closed the progress window
        int idAlbaran = 0;        // the run's credit note
        RMAInterno rmaInterno;    // the run's internal RMA
    };
    // The credit amount typed for an article whose credit came to 0 (nullopt: closed).
    using ImporteAbono = std::function<std::optional<QString>(const QString &nombre)>;
    // "&Aceptar": every selected row, in table order, with the memo's text. Afterwards the
    // customer screen announces the internal RMA made (the data module's document-generated
    // link) and adds it to the browse list; the RMA open in the data module is read again.
    Resultado Aceptar(const QString &detalleAveria, const ImporteAbono &importeAbono = {});

private:
    void cargar(const QString &condicion, const QVariantHash &parametros);
    void limpiarEleccion();
    void anotarHistorial(int idLinea, int linea, int idCabecera, const QString &rmaAsignado,
                         int articulo, const QString &nombre);
    void despuesDeLaEjecucion(const Resultado &r);
    QVector<QVariant> ejecutar(const QString &sql, const QVariantHash &parametros = {});
    const QString &sqlDivision();
    void solucionarFila(const QString &detalle, Resultado &r, const ImporteAbono &importeAbono);

    TDatosRMAClientes &m_datos;
    ContextoTrabajo &m_contexto;
    bool m_empresa = false; // the company screen's lines
    std::unique_ptr<CacheSentencias> m_sentencias; // while a run lasts
    QString m_sqlDivision;
    QSet<int> m_cabeceras; // the RMAs of the lines solved in the run
};

} // namespace rma
