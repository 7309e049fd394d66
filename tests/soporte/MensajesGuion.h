#pragma once

#include "data/BusquedaUltimoCodigo.h"
#include "data/ServicioMensajes.h"

#include <QStringList>

#include <algorithm>
#include <deque>
#include <functional>
#include <stdexcept>
#include <vector>

namespace rma::pruebas {

// Which dialog a routine showed.
enum class Dialogo {
    Pregunta,          // preguntar(): Yes/No
    Mensaje,           // avisar(): OK only
    Aviso,             // TFormDialogoAviso: a notice, nothing to answer
    AvisoError,        // TFormDialogoAvisoError
    AvisoNuevo,        // TFormDialogoAvisoNew
    Confirmacion,      // TFormConfirmarProceso
    ConfirmacionRMA,   // TFormConfirmarProcesoRMA
    VistaSql,          // TFormSQL
    BuscarCodigo,      // TFormBuscarUltimoCodigo
    ElegirAlmacen,     // the warehouse picker
    CambiosPendientes, // save / discard / cancel before a screen closes
};

// What the user saw in one dialog and what the script answered.
struct DialogoMostrado
{
    Dialogo tipo;
    QString titulo;
    QString texto;      // the main text (the proposed code for BuscarCodigo)
    QString textoLargo; // the details of AvisoError; the shared-folder line of ConfirmacionRMA
    QString memo;
    QStringList botones; // captions of the visible buttons
    bool respuesta = false;
    RespuestaCambiosPendientes respuestaCambios = RespuestaCambiosPendientes::Grabar;
};

// What a loop showed in one progress window.
struct ProgresoMostrado
{
    TipoProgreso tipo;
    QStringList mensajes;
    int maximo = 0;
    int posicion = 0;
    int comprobaciones = 0; // calls to continuar()
    bool detenido = false;
    bool cerrado = false;
};

// A message service for tests: records every dialog and answers from a script. Installed for
// the life of the object.
//
// Answers: responder() queues the answer to the next dialog that asks (yes/OK when the queue is
// empty; a dialog with no OK button can only be closed, which answers no); the pending-changes
// question takes its answers from responderCambios() (save when none is queued). The code finder
// accepts its proposal unless teclearCodigo() queued another code. A progress window can be
// closed by the "user" at the n-th check of continuar().
class MensajesGuion : public ServicioMensajes
{
public:
    MensajesGuion() { ServicioMensajes::instalar(this); }
    ~MensajesGuion() override { ServicioMensajes::instalar(nullptr); }

    void responder(bool respuesta) { m_respuestas.push_back(respuesta); }
    void responderCambios(RespuestaCambiosPendientes respuesta)
    {
        m_respuestasCambios.push_back(respuesta);
    }
    void teclearCodigo(const QString &codigo) { m_codigos.push_back(codigo); }
    // The warehouse the next picker returns (0 = closed without a choice); without one queued
    // the first warehouse offered is taken.
    void elegirAlmacen(int id) { m_almacenes.push_back(id); }
    // The next progress window is closed by the user during its n-th step (1 = the first).
    void cerrarProgresoEnPaso(int paso) { m_pasoCierre = paso; }
    // Makes every dialog fail, as if it could not be shown.
    void fallarDialogos(bool fallar) { m_fallar = fallar; }
    // Runs as each dialog appears (after it is recorded): what the screen looked like then.
    std::function<void(const DialogoMostrado &)> alMostrar;

    // --- the old calls
    bool preguntar(const QString &texto) override
    {
        preguntas.append(texto);
        return anotar(
            {Dialogo::Pregunta, {}, texto, {}, {}, {QStringLiteral("Sí"), QStringLiteral("No")}});
    }
    void avisar(const QString &texto) override
    {
        avisos.append(texto);
        anotar({Dialogo::Mensaje, {}, texto, {}, {}, {QStringLiteral("Aceptar")}}, false);
    }
    void cursorEspera(bool activo) override
    {
        nivelCursorEspera += activo ? 1 : -1;
        if (activo) ++vecesCursorEspera;
    }

    // --- one call per dialog
    void mostrarAviso(const DatosAviso &d) override
    {
        anotar({Dialogo::Aviso, d.titulo, d.texto, {}, {}, {QStringLiteral("&Aceptar")}}, false);
    }
    bool mostrarAvisoError(const DatosAvisoError &d) override
    {
        return anotar({Dialogo::AvisoError,
                       d.titulo,
                       d.textoCorto,
                       d.textoLargo,
                       {},
                       {QStringLiteral("&Aceptar")}},
                      false);
    }
    bool mostrarAvisoNuevo(const DatosAvisoNuevo &d) override
    {
        return anotar({Dialogo::AvisoNuevo,
                       d.titulo,
                       d.texto,
                       {},
                       {},
                       {QStringLiteral("&Aceptar"), QStringLiteral("&Cancelar")}});
    }
    bool confirmarProceso(const DatosConfirmacion &d) override
    {
        return anotar({Dialogo::Confirmacion,
                       d.titulo,
                       d.texto,
                       {},
                       {},
                       {QStringLiteral("&Aceptar"), QStringLiteral("&Cancelar")}});
    }
    bool confirmarProcesoRMA(const DatosConfirmacionRMA &d) override
    {
        QStringList botones;
        if (!d.textoAceptar.isEmpty()) botones.append(d.textoAceptar);
        if (!d.textoCancelar.isEmpty()) botones.append(d.textoCancelar);
        alineacionRMA = d.alineacion;
        DialogoMostrado m{Dialogo::ConfirmacionRMA,           d.titulo, d.mensaje, d.rutaCompartida,
                          d.mostrarMemo ? d.memo : QString(), botones};
        if (d.textoAceptar.isEmpty()) {
            // Only the close box is left: closing answers no.
            fallarSiToca();
            m.respuesta = false;
            dialogos.push_back(m);
            if (alMostrar) alMostrar(dialogos.back());
            return false;
        }
        return anotar(m);
    }
    RespuestaCambiosPendientes preguntarCambiosPendientes(const DatosCambiosPendientes &d) override
    {
        RespuestaCambiosPendientes r = RespuestaCambiosPendientes::Grabar;
        if (!m_respuestasCambios.empty()) {
            r = m_respuestasCambios.front();
            m_respuestasCambios.pop_front();
        }
        DialogoMostrado m{
            Dialogo::CambiosPendientes,
            d.titulo,
            d.texto,
            {},
            {},
            {QStringLiteral("&Grabar"), QStringLiteral("&Descartar"), QStringLiteral("&Cancelar")}};
        m.respuestaCambios = r;
        anotar(m, false);
        return r;
    }
    void mostrarSql(const DatosVistaSql &d) override
    {
        anotar({Dialogo::VistaSql,
                QStringLiteral("Vista SQL"),
                d.sentencia,
                {},
                {},
                {QStringLiteral("&Aceptar")}},
               false);
    }
    QString proponerCodigo(BusquedaUltimoCodigo &busqueda, const QString &raiz) override
    {
        const QString propuesta = busqueda.buscar(raiz);
        const bool ok = anotar({Dialogo::BuscarCodigo,
                                QStringLiteral("Buscar Ultimo Codigo"),
                                propuesta,
                                {},
                                {},
                                {QStringLiteral("Aceptar")}});
        QString codigo = propuesta;
        if (!m_codigos.empty()) {
            codigo = m_codigos.front();
            m_codigos.pop_front();
        }
        return ok ? codigo : QString();
    }
    int elegirAlmacen(const DatosEleccionAlmacen &d) override
    {
        QStringList ofrecidos;
        for (const AlmacenElegible &a : d.almacenes)
            ofrecidos << QString::number(a.id);
        anotar({Dialogo::ElegirAlmacen, d.titulo, ofrecidos.join(QLatin1Char(',')), {}, {},
                {QStringLiteral("&Aceptar"), QStringLiteral("&Cancelar")}});
        int id = d.almacenes.isEmpty() ? 0 : d.almacenes.first().id;
        if (!m_almacenes.empty()) {
            id = m_almacenes.front();
            m_almacenes.pop_front();
        }
        return id;
    }
    std::unique_ptr<Progreso> abrirProgreso(const DatosProgreso &d) override
    {
        progresos.push_back({d.tipo, {d.mensaje}, d.maximo});
        const int paso = m_pasoCierre;
        m_pasoCierre = 0;
        return std::make_unique<ProgresoGuion>(d, progresos.back(), paso);
    }
    void cerrarAplicacion() override { ++cierresAplicacion; }

    // The last dialog shown (an empty one when there was none).
    const DialogoMostrado &ultimo() const
    {
        static const DialogoMostrado vacio{Dialogo::Mensaje, {}, {}, {}, {}, {}};
        return dialogos.empty() ? vacio : dialogos.back();
    }

    // Whether a dialog with this text was shown.
    bool vio(const QString &texto) const
    {
        return std::any_of(dialogos.begin(), dialogos.end(),
                           [&](const DialogoMostrado &d) { return d.texto == texto; });
    }

    QStringList preguntas; // texts of preguntar()
    QStringList avisos;    // texts of avisar()
    std::vector<DialogoMostrado> dialogos;
    std::deque<ProgresoMostrado> progresos; // a deque: open windows keep their entry
    Qt::Alignment alineacionRMA;
    int cierresAplicacion = 0;
    int nivelCursorEspera = 0;
    int vecesCursorEspera = 0;

private:
    class ProgresoGuion : public Progreso
    {
    public:
        ProgresoGuion(const DatosProgreso &d, ProgresoMostrado &registro, int pasoCierre)
            : Progreso(d), m_registro(registro), m_pasoCierre(pasoCierre)
        {
        }
        ~ProgresoGuion() override { m_registro.cerrado = true; }

    protected:
        void cambiado() override
        {
            if (m_registro.mensajes.last() != mensaje()) m_registro.mensajes.append(mensaje());
            m_registro.maximo = maximo();
            m_registro.posicion = posicion();
        }
        void atenderEventos() override
        {
            ++m_registro.comprobaciones;
            if (m_pasoCierre > 0 && m_registro.comprobaciones >= m_pasoCierre) {
                detener();
                m_registro.detenido = true;
            }
        }

    private:
        ProgresoMostrado &m_registro;
        int m_pasoCierre;
    };

    void fallarSiToca()
    {
        if (m_fallar) throw std::runtime_error("El diálogo no se pudo mostrar");
    }

    // Records the dialog and takes its answer from the script when it asks for one.
    bool anotar(DialogoMostrado m, bool pregunta = true)
    {
        fallarSiToca();
        m.respuesta = true;
        if (pregunta && !m_respuestas.empty()) {
            m.respuesta = m_respuestas.front();
            m_respuestas.pop_front();
        }
        dialogos.push_back(m);
        if (alMostrar) alMostrar(dialogos.back());
        return m.respuesta;
    }

    std::deque<bool> m_respuestas;
    std::deque<RespuestaCambiosPendientes> m_respuestasCambios;
    std::deque<QString> m_codigos;
    std::deque<int> m_almacenes;
    int m_pasoCierre = 0;
    bool m_fallar = false;
};

} // namespace rma::pruebas
