#pragma once

#include "data/CacheSentencias.h"
#include "data/TbvRxMemoryData.h"

#include <QDate>
#include <QString>
#include <QVector>

namespace rma {

struct ContextoTrabajo;
class TDatosRMAClientes;

// The texts of "Recepción Múltiple de RMA de Cliente", as the user reads them.
namespace TextosRecepcionMultiple {
inline const QString Aviso = QStringLiteral("Aviso");
inline const QString Confirmar = QStringLiteral("¿ Confirmar Recepciones ?");
inline const QString FaltanDatos =
    QStringLiteral("\t\nDebe haber seleccionado los siguientes datos:\t\n\t\n   Fecha de "
                   "Recepción\t\n   Almacén de Entrada");
inline const QString ImprimirTitulo = QStringLiteral("Imprimir Formulario");
// "¿ Desea Imprimir el Formulario: (<form>) de los RMAs seleccionados ?"
QString preguntaImprimir(const QString &formulario);
// What the user reads after a reception in which some line failed or the user stopped.
QString resumen(int recibidas, const QStringList &fallidas, bool detenida);
} // namespace TextosRecepcionMultiple

// The rules of the multiple reception, without the screen: the grid's in-memory rows, their
// loading by customer or by RMA, and the reception of the rows chosen. Each line is received
// in its own unit of work; a line that fails is reported and the others go on.
class RecepcionMultiple
{
public:
    RecepcionMultiple(TDatosRMAClientes &datos, ContextoTrabajo &contexto);

    // The grid's rows (field names as the grid shows them).
    TbvRxMemoryData filas;

    // The text of a line's situation code (empty for an unknown one).
    static QString textoSituacion(const QString &codigo);

    // Whether the check box starts ticked, from the preferences.
    bool RecepcionarEnAlmacenAlAbrir() const;

    // The warehouse proposed on opening: the customer RMAs' one (preference AlmacenC).
    struct Almacen
    {
        int id = 0;
        QString codigo, nombre;
    };
    Almacen AlmacenPropuesto();

    // The customer's lines not received yet, in the working company; the grid is emptied
    // first. Returns the customer's code ("Cód. Cliente").
    QString CargarPorCliente(int idCliente, bool ocasional);
    // A code typed and not chosen from the list: CLIENTES first, then AUXCLIENTES; each match
    // reloads the grid, so a code in both ends with the occasional customer's lines. Returns
    // the code shown (empty when neither has it; the grid is then left as it was).
    QString CargarPorCodigoCliente(const QString &codigo);
    // The RMA's lines not received yet are appended to the grid (a line already listed is not
    // listed again). Returns the RMA's customer code.
    QString AnadirRMA(int idCabecera);

    void SeleccionarTodos();
    void DesmarcarTodos();

    // What Accept needs from the screen.
    struct DatosRecepcion
    {
        QDate fechaRecepcion;
        QDate fechaEnvio;
        int idLocalizacion = 0;
        QString codigoLocalizacion, nombreLocalizacion;
        int idAlmacen = 0;
        QString codigoAlmacen, nombreAlmacen;
        bool recepcionarEnAlmacen = false;
    };
    struct Resultado
    {
        bool realizada = false; // the user confirmed and the data were complete
        int recibidas = 0;
        int yaRecibidas = 0;   // chosen rows whose line was received already: skipped
        QStringList fallidas;  // "RMA <code> Línea <n>: <error>"
        bool detenida = false; // the user closed the progress window
    };
    // "&Aceptar": the question, the required data and, row by row in grid order, the reception
    // of the chosen ones.
    Resultado Aceptar(const DatosRecepcion &datos);

    // The NOTAS of a line's history record.
    static QString notasHistorial(const DatosRecepcion &datos, int cantidad, bool conSerie,
                                  bool entradaAlmacen, bool web);

    // After Accept: when a form is configured, asks whether to print it; the RMAs to print, in
    // the order of their ids, each once (empty when not asked or answered no).
    QVector<int> RMAsAImprimir();

private:
    void cargar(const QString &filtro, const QVariantHash &parametros, bool vaciar);
    void recibirFila(const DatosRecepcion &datos, Resultado &r);

    TDatosRMAClientes &m_datos;
    ContextoTrabajo &m_contexto;
    // The statements of a line's reception, prepared once for all the lines received.
    CacheSentencias m_sentencias;
};

} // namespace rma
