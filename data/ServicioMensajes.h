#pragma once

#include "data/Progreso.h"

#include <QString>
#include <QVector>
#include <QtCore/qnamespace.h>

#include <memory>

namespace rma {

class ConjuntoDatos;
class BusquedaUltimoCodigo;

// ---------------------------------------------------------------------------------------------
// What each kind of dialog shows. The message routines (Mensajes.h) fill them with the exact
// texts the user reads, so a scripted service sees the same texts the dialogs show.

// TFormDialogoAviso: a notice that asks nothing: an information icon, one text, one OK button.
struct DatosAviso
{
    QString titulo;
    QString texto;
};

// TFormDialogoAvisoError: a short message and a long one in a details box that can be folded.
struct DatosAvisoError
{
    QString titulo;
    QString textoCorto;
    QString textoLargo;
};

// TFormDialogoAvisoNew: a read-only memo, OK and cancel; one of them takes the focus.
struct DatosAvisoNuevo
{
    QString titulo;
    QString texto;
    bool cancelarPorDefecto = false;
};

// TFormConfirmarProceso: a question with OK and cancel.
struct DatosConfirmacion
{
    QString titulo;
    QString texto;
};

// TFormConfirmarProcesoRMA: a message, an optional shared-folder line and an optional memo.
// An empty button caption hides that button; with no button left only the close box remains,
// and closing answers no.
struct DatosConfirmacionRMA
{
    QString titulo;
    QString mensaje;
    Qt::Alignment alineacion = Qt::AlignLeft;
    QString rutaCompartida; // the whole text of its label; empty = no label
    QString textoAceptar;
    QString textoCancelar;
    bool mostrarMemo = false;
    QString memo;
};

// A record with changes not saved yet, before its screen closes: save them, drop them, or
// leave the screen open as it is.
enum class RespuestaCambiosPendientes { Grabar, Descartar, Cancelar };
struct DatosCambiosPendientes
{
    QString titulo;
    QString texto;
};

// TFormSQL: a statement and, optionally, the rows of a dataset.
struct DatosVistaSql
{
    QString sentencia;
    ConjuntoDatos *origen = nullptr;
};

// The warehouse picker: a caption and the warehouses it offers.
struct AlmacenElegible
{
    int id = 0;
    QString codigo;
    QString nombre;
};
struct DatosEleccionAlmacen
{
    QString titulo;
    QVector<AlmacenElegible> almacenes;
};

// ---------------------------------------------------------------------------------------------
// The one way non-visual code talks to the user: questions, warnings, progress, the wait
// cursor. The application installs the implementation that shows dialogs; tests install one
// that records what was shown and answers from a script. Without any installed, questions are
// answered yes and messages go to the log, so nothing ever blocks.
//
// Each dialog kind is one call; true means the user ended it with the OK button. A notice
// (mostrarAviso, avisar) has nothing to answer.
class ServicioMensajes
{
public:
    virtual ~ServicioMensajes() = default;

    // A Yes/No question; true for Yes.
    virtual bool preguntar(const QString &texto) = 0;
    // A plain message box with an OK button.
    virtual void avisar(const QString &texto) = 0;
    // Shows or takes away the busy cursor while the database works.
    virtual void cursorEspera(bool activo) { (void)activo; }

    virtual void mostrarAviso(const DatosAviso &datos);
    virtual bool mostrarAvisoError(const DatosAvisoError &datos);
    virtual bool mostrarAvisoNuevo(const DatosAvisoNuevo &datos);
    virtual bool confirmarProceso(const DatosConfirmacion &datos);
    virtual bool confirmarProcesoRMA(const DatosConfirmacionRMA &datos);
    virtual RespuestaCambiosPendientes
    preguntarCambiosPendientes(const DatosCambiosPendientes &datos);
    virtual void mostrarSql(const DatosVistaSql &datos);
    // The next-free-code finder, first searched with the root. Returns the code the user
    // confirmed with OK, or empty text.
    virtual QString proponerCodigo(BusquedaUltimoCodigo &busqueda, const QString &raiz);
    // The id of the warehouse chosen with OK; 0 when the picker was closed without a choice.
    virtual int elegirAlmacen(const DatosEleccionAlmacen &datos);
    virtual std::unique_ptr<Progreso> abrirProgreso(const DatosProgreso &datos);
    // Asks the main window to close through its normal path (the program then ends).
    virtual void cerrarAplicacion();

    static ServicioMensajes *instancia();
    // Installs a service for the whole process (nullptr = back to the silent default).
    static void instalar(ServicioMensajes *servicio);
};

// Opens a progress window through the installed service.
std::unique_ptr<Progreso> abrirProgreso(TipoProgreso tipo, const QString &mensaje, int maximo = 0);

} // namespace rma
