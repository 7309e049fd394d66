#pragma once

#include "data/TbvIBDataSet.h"
#include "data/TbvIBQuery.h"
#include "data/TbvRxMemoryData.h"
#include "data/Transaccion.h"
#include "informes/CodigoBarras.h"
#include "informes/EnlacesInformes.h"
#include "informes/FuentesInforme.h"
#include "informes/TiposPlantilla.h"

#include <QObject>

namespace rma {

class Campo;
struct ContextoTrabajo;

// The report-template data module: the templates of the working company (FORMULARIOS and
// LISTADOS), what a report prints besides the RMA datasets (RxDatosSeleccion, qHistorial), the
// printer and copies chosen, and every template operation: create, import, export, edit,
// preview, print and copy, for forms and for listings. Its datasets work on the shared
// transaction of the main connection.
//
// It has no windows: the file dialogs, the designer, the preview, the printer and the copy
// dialog are lent by the program's screens (EnlacesInformes); the datasets a template type is
// laid over come from the modules that own them (RegistroConjuntosInforme).
//
// Every operation reports its own failures to the user (the texts of TextosPlantillas, then the
// error's text; database errors translated) and returns false; it also returns false, silently,
// when the user cancels a dialog. The row being edited stays in edit after a failure, so the
// user can still cancel it.
class TDatosInformes : public QObject
{
    Q_OBJECT

public:
    explicit TDatosInformes(Transaccion &transaccion, QObject *parent = nullptr);
    ~TDatosInformes() override;

    Transaccion &transaccion() const { return m_transaccion; }

    // The working context (company and user) the templates belong to; the process's context
    // when none was given.
    void usarContexto(ContextoTrabajo *contexto) { m_contexto = contexto; }
    ContextoTrabajo &contexto() const;

    static TDatosInformes *instancia();

    // --- datasets
    // The templates of the working company, by name, only the module's types.
    TbvIBDataSet IBDSETFormularios;
    TbvIBDataSet IBDSETListados;
    // What a form prints besides its datasets: the barcode of the RMA code and the heading and
    // date range a listing was asked for. It holds at most one record.
    TbvRxMemoryData RxDatosSeleccion;
    // The change history of an RMA with the user's name; the history screen may give it its
    // own statement before printing.
    TbvIBQuery qHistorial;
    // One customer RMA and its lines as a label or letter prints them (PARIDCABRMA, EMPRESA).
    TbvIBQuery qRMACliente;
    TbvIBQuery IBQLinRMAClientes;
    // Opens both for a customer RMA of the working company.
    void AbrirRMACliente(int idCabecera);

    TbvIBDataSet &plantillas(ClasePlantilla clase)
    {
        return clase == ClasePlantilla::Formulario ? IBDSETFormularios : IBDSETListados;
    }
    // (Re)opens the templates of the working company.
    void AbrirPlantillas(ClasePlantilla clase);

    // --- printing choices, kept between prints
    int ImpresoraSeleccionada = -1; // index among the system's printers; -1 = default
    int ImprimirXCopias = 1;
    // The filters the export files are offered with (PDF, HTML, spreadsheet, ...).
    static QString FiltrosExportacion();
    // The filter of the template files themselves.
    static QString FiltroPlantillas();
    // The file of the last import or export.
    QString FicheroActual;
    // The datasets the last operation on a form or a listing laid its template over.
    const FuentesInforme &fuentesActuales(ClasePlantilla clase) const
    {
        return clase == ClasePlantilla::Formulario ? m_fuentesFormulario : m_fuentesListado;
    }

    // --- template operations on forms (the blob field of a template row and its type)
    bool CrearFormulario(Campo &plantilla, int tipo) { return Crear(ClasePlantilla::Formulario, plantilla, tipo); }
    bool CargarFormulario(Campo &plantilla, int tipo) { return Cargar(ClasePlantilla::Formulario, plantilla, tipo); }
    bool SalvarFormulario(const Campo &plantilla, int tipo) { return Salvar(ClasePlantilla::Formulario, plantilla, tipo); }
    bool EditarFormulario(Campo &plantilla, int tipo) { return Editar(ClasePlantilla::Formulario, plantilla, tipo); }
    bool PrevisualizarFormulario(const QByteArray &plantilla, int tipo)
    {
        return Previsualizar(ClasePlantilla::Formulario, plantilla, tipo);
    }
    bool ImprimirFormulario(const QByteArray &plantilla, int tipo)
    {
        return Imprimir(ClasePlantilla::Formulario, plantilla, tipo);
    }
    // Copies another form's definition of the type into the current row of IBDSETFormularios.
    bool CopiarFormulario(int tipo) { return Copiar(ClasePlantilla::Formulario, tipo); }

    // --- the same on listings
    bool CrearListado(Campo &plantilla, int tipo) { return Crear(ClasePlantilla::Listado, plantilla, tipo); }
    bool CargarListado(Campo &plantilla, int tipo) { return Cargar(ClasePlantilla::Listado, plantilla, tipo); }
    bool SalvarListado(const Campo &plantilla, int tipo) { return Salvar(ClasePlantilla::Listado, plantilla, tipo); }
    bool EditarListado(Campo &plantilla, int tipo) { return Editar(ClasePlantilla::Listado, plantilla, tipo); }
    bool PrevisualizarListado(const QByteArray &plantilla, int tipo)
    {
        return Previsualizar(ClasePlantilla::Listado, plantilla, tipo);
    }
    bool ImprimirListado(const QByteArray &plantilla, int tipo)
    {
        return Imprimir(ClasePlantilla::Listado, plantilla, tipo);
    }
    bool CopiarListado(int tipo) { return Copiar(ClasePlantilla::Listado, tipo); }

    // --- by kind
    // Asks before replacing a definition present, then imports one from a file.
    bool Crear(ClasePlantilla clase, Campo &plantilla, int tipo);
    // Asks for a file, checks it holds a template this program can read and puts it, as it is,
    // into the field (editing the row when needed).
    bool Cargar(ClasePlantilla clase, Campo &plantilla, int tipo);
    // Writes the field's definition, as it is, to a file the user chooses.
    bool Salvar(ClasePlantilla clase, const Campo &plantilla, int tipo);
    // Opens the designer over the type's datasets; what the user saves goes into the field.
    bool Editar(ClasePlantilla clase, Campo &plantilla, int tipo);
    bool Previsualizar(ClasePlantilla clase, const QByteArray &plantilla, int tipo);
    bool Imprimir(ClasePlantilla clase, const QByteArray &plantilla, int tipo);
    bool Copiar(ClasePlantilla clase, int tipo);

    // The datasets of the type made ready (see RegistroConjuntosInforme); they become the
    // current ones of the kind. Throws for a type outside the tables.
    const FuentesInforme &PrepararConjuntos(ClasePlantilla clase, int tipo);
    // The templates of the type and working company other than the one with that id (0: none)
    // that have a definition, by name: what the copy dialog offers.
    QList<OpcionPlantilla> PlantillasParaCopiar(ClasePlantilla clase, int tipo, int idExcluido);
    // The stored definition of a template; empty when it has none or does not exist.
    QByteArray LeerDefinicion(ClasePlantilla clase, int id);

    // Draws the Code 128 barcode of an RMA code ("CB_RMA_Temp.bmp", see CodigoBarras) and leaves
    // it in field CodigoBarras of the one record of RxDatosSeleccion, keeping that record's
    // Titulo, FechaDesde and FechaHasta. An empty code leaves the field empty (NULL). When the
    // code cannot be drawn the field is emptied as well, so no form prints another RMA's barcode,
    // and ErrorDataSet is thrown with the Spanish reason.
    ImagenCodigoBarras GenerarCodigoBarras(const QString &rmaAsignado);

private:
    void configurarPlantillas(ClasePlantilla clase);
    void nuevaPlantilla(ClasePlantilla clase, ConjuntoDatos &ds);
    // Shows the failure of an operation: database errors translated, the rest after the
    // operation's text; an abandoned operation says nothing.
    void informar(const QString &texto, std::exception_ptr error) const;
    // Preview and print: the template over its type's datasets, handed to the window the
    // program lends, with the texts of each failure.
    struct TextosSalida
    {
        QString sinPlantilla, noDisponible, errorPreparando, errorSalida;
    };
    bool enviarASalida(ClasePlantilla clase, const QByteArray &plantilla, int tipo,
                       const std::function<void(const PeticionSalida &)> &salida,
                       const TextosSalida &textos);
    // The field in edit or insert, so it can be written.
    static void editable(Campo &campo);

    Transaccion &m_transaccion;
    ContextoTrabajo *m_contexto = nullptr;
    FuentesInforme m_fuentesFormulario;
    FuentesInforme m_fuentesListado;
};

} // namespace rma
