/*
 * Tests the message and error layer without a real screen, through the MensajesGuion recorder,
 * which keeps every dialog, progress window and application close and scripts the answers. Pure
 * rules come first: the next code in a series, the LIKE root, the SQL identifier check, amount
 * formatting and number validation. Then come each routine's dialog kind, titles and buttons, and
 * the mapping onto a service that implements only preguntar and avisar. Last are how exceptions
 * become one error box plus OperacionAbortada, and how a progress window stops and closes. Each
 * test builds its own guion, so recorded dialogs start empty.
 */
#include "MensajesGuion.h"
#include "data/BusquedaUltimoCodigo.h"
#include "data/ErrorBaseDatos.h"
#include "data/ErrorDataSet.h"
#include "data/Mensajes.h"
#include "data/Numerico.h"
#include "data/OperacionAbortada.h"

#include <QObject>
#include <QPointer>

#include <gtest/gtest.h>

#include <new>
#include <system_error>

using namespace rma;
using namespace rma::pruebas;

namespace {

// ------------------------------------------------------------------ next code, pure rules

TEST(SiguienteCodigo, TablaDeCasos)
{
    // Trailing digits are incremented at the same width: "0099" gives "0100". When the number
    // gains a digit, the code keeps its length by dropping the root's last character: "AB99" gives
    // "A100" and "A9" gives "10". A code ending in a letter gets "1" appended. Zero codes and
    // empty text come back unchanged.
    const struct
    {
        const char *codigo;
        const char *siguiente;
    } casos[] = {
        {"0099", "0100"},
        {"99", "100"},
        {"0", "0"}, // a zero code has no series yet
        {"000", "000"},
        {"", ""},
        {"AB009", "AB010"},
        {"AB99", "A100"}, // same length: the root gives up a character
        {"A9", "10"},
        {"AB0", "AB1"},
        {"CLIENTE09", "CLIENTE10"},
        {"X-0041", "X-0042"},
        {"-05", "-06"},
        {"CLI", "CLI1"}, // ends with a letter
        {"A1B", "A1B1"},
        {"ÑU7", "ÑU8"},
        {"99999999999999999999", "99999999999999999999"}, // too long a number: unchanged
        {"AB18446744073709551615", "AB18446744073709551615"},
    };
    // The two longest cases hold digits at or above 18446744073709551615, the largest unsigned
    // 64-bit value, whose successor does not fit; the test expects each code back unchanged rather
    // than a wrapped number.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.codigo);
        EXPECT_EQ(SiguienteCodigo(QString::fromUtf8(c.codigo)), QString::fromUtf8(c.siguiente));
    }
}

TEST(SiguienteCodigo, LaRaizSeCortaASeisCaracteres)
{
    // The search pattern keeps at most six leading characters and appends %. CLIENTE01 gives
    // CLIENT%, the shorter AB keeps all its characters, and empty text gives a bare % that matches
    // every code.
    EXPECT_EQ(BusquedaUltimoCodigo::condicion(QStringLiteral("CLIENTE01")),
              QStringLiteral("CLIENT%"));
    EXPECT_EQ(BusquedaUltimoCodigo::condicion(QStringLiteral("AB")), QStringLiteral("AB%"));
    EXPECT_EQ(BusquedaUltimoCodigo::condicion({}), QStringLiteral("%"));
}

TEST(SiguienteCodigo, SoloNombresDeTablaYColumnaSimples)
{
    // Letters, digits, underscore and $ after a leading letter pass. A leading digit, spaces,
    // semicolons, dots, quotes, comment dashes or a 35-character name are rejected, so text such
    // as a WHERE clause cannot pass as a name.
    for (const char *bueno : {"CLIENTES", "Codigo", "TABLA_1", "RDB$DATABASE"})
        EXPECT_TRUE(EsIdentificadorSql(QString::fromLatin1(bueno))) << bueno;
    for (const char *malo : {"", "1TABLA", "CLIENTES WHERE 1=1", "CLIENTES;", "A.B", "\"X\"",
                             "CLIENTES--", "UNNOMBREDEMASDETREINTAYUNCARACTERES"})
        EXPECT_FALSE(EsIdentificadorSql(QString::fromLatin1(malo))) << malo;
}

// ------------------------------------------------------------------ small helpers

TEST(FormatearImporte, PesetasAEurosYFormatoEspanol)
{
    // With true the amount is taken as pesetas and divided by 166.386: 1663.86 gives 10 and 166386
    // gives 1000, both with three decimals and the euro sign. With false it keeps two decimals
    // with Spanish separators, rounding 0.005 up to 0,01. A Numerico is read as digits and scale,
    // so {123456789, 3} is 123456.789 and shows as 123.456,79.
    EXPECT_EQ(FormatearImporte(true, 1663.86), QStringLiteral("10,000 €"));
    EXPECT_EQ(FormatearImporte(true, 166386.0), QStringLiteral("1.000,000 €"));
    EXPECT_EQ(FormatearImporte(true, 0.0), QStringLiteral("0,000 €"));
    EXPECT_EQ(FormatearImporte(false, 1234567.891), QStringLiteral("1.234.567,89"));
    EXPECT_EQ(FormatearImporte(false, -1234.5), QStringLiteral("-1.234,50"));
    EXPECT_EQ(FormatearImporte(false, 0.005), QStringLiteral("0,01"));
    EXPECT_EQ(FormatearImporte(false, 999.0), QStringLiteral("999,00"));
    EXPECT_EQ(FormatearImporte(false, Numerico{123456789, 3}), QStringLiteral("123.456,79"));
    EXPECT_EQ(FormatearImporte(true, Numerico{166386, 2}), QStringLiteral("10,000 €"));
}

TEST(EsNumeroValido, TablaDeCasos)
{
    // Either a comma or a dot may be the decimal mark, and surrounding spaces are ignored. Only
    // one mark and no grouping are allowed, so "1.234,5" and "1,2,3" fail. The exponent must be an
    // uppercase E following a number; a lowercase e, a lone E, a bare sign, hex or inner spaces
    // fail.
    const struct
    {
        const char *texto;
        bool valido;
    } casos[] = {
        {"12", true},   {" 12,5 ", true}, {"12.5", true},     {"-3", true},     {"+3", true},
        {"1E3", true},  {"1,5E-3", true}, {",5", true},       {"", false},      {"   ", false},
        {"1e3", false}, {"12a", false},   {"1.234,5", false}, {"1,2,3", false}, {"-", false},
        {"E", false},   {",", false},     {"1 2", false},     {"+-1", false},   {"0x1F", false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(EsNumeroValido(QString::fromLatin1(c.texto)), c.valido) << c.texto;
}

// ------------------------------------------------------------------ message routines

TEST(Mensajes, CadaRutinaMuestraSuDialogoConSusTextos)
{
    // Each routine below adds its dialog to guion.dialogos in call order.
    MensajesGuion guion;
    // A notice asks nothing: the answer waits for the next question.
    guion.responder(false);
    MostrarAviso(QStringLiteral("Recepción"), QStringLiteral("No hay nada que recepcionar."));
    MostrarAvisoSimple(QStringLiteral("Hecho"));
    // Both error routines return true, while PedirConfirmacion takes the queued false.
    EXPECT_TRUE(MostrarAvisoError(QStringLiteral("Corto"), QStringLiteral("Largo")));
    EXPECT_TRUE(MostrarAvisoErrorTitulo(QStringLiteral("Título"), QStringLiteral("C"),
                                        QStringLiteral("L")));
    EXPECT_FALSE(PedirConfirmacion(QStringLiteral("Confirmar"), QStringLiteral("¿Seguro?")));
    EXPECT_TRUE(MostrarAvisoNuevo({}, QStringLiteral("Texto")));
    EXPECT_TRUE(MostrarAvisoNuevo(QStringLiteral("Recepción"), QStringLiteral("Otro"), true));
    // The scripted answer serves one question only: the first PreguntarCambiosPendientes gets
    // Descartar, and the second, with nothing scripted, returns Grabar.
    guion.responderCambios(RespuestaCambiosPendientes::Descartar);
    EXPECT_EQ(
        PreguntarCambiosPendientes(QStringLiteral("Confirmación"), QStringLiteral("¿Grabar?")),
        RespuestaCambiosPendientes::Descartar);
    EXPECT_EQ(
        PreguntarCambiosPendientes(QStringLiteral("Confirmación"), QStringLiteral("¿Grabar?")),
        RespuestaCambiosPendientes::Grabar);

    // Nine dialogs in all: two notices, two error boxes, one confirmation, two new-style notices
    // and two pending-changes questions.
    ASSERT_EQ(guion.dialogos.size(), 9u);
    const auto &d = guion.dialogos;
    EXPECT_EQ(d[0].tipo, Dialogo::Aviso);
    EXPECT_EQ(d[0].titulo, QStringLiteral("Recepción"));
    EXPECT_EQ(d[0].texto, QStringLiteral("No hay nada que recepcionar."));
    EXPECT_EQ(d[0].botones, QStringList{QStringLiteral("&Aceptar")});
    // MostrarAvisoSimple takes no title and gets "Aviso"; so do the error boxes that are given
    // none.
    EXPECT_EQ(d[1].tipo, Dialogo::Aviso);
    EXPECT_EQ(d[1].titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(d[2].tipo, Dialogo::AvisoError);
    EXPECT_EQ(d[2].titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(d[2].texto, QStringLiteral("Corto"));
    EXPECT_EQ(d[2].textoLargo, QStringLiteral("Largo"));
    EXPECT_EQ(d[3].titulo, QStringLiteral("Título"));
    EXPECT_EQ(d[4].tipo, Dialogo::Confirmacion);
    EXPECT_EQ(d[4].texto, QStringLiteral("¿Seguro?"));
    // The new-style notice puts two spaces before its title, using "Aviso" when none is given, and
    // three line breaks before its text.
    EXPECT_EQ(d[5].tipo, Dialogo::AvisoNuevo);
    EXPECT_EQ(d[5].titulo, QStringLiteral("  Aviso"));
    EXPECT_EQ(d[5].texto, QStringLiteral("\n\n\nTexto"));
    EXPECT_EQ(d[6].titulo, QStringLiteral("  Recepción"));
    EXPECT_EQ(d[7].tipo, Dialogo::CambiosPendientes);
    EXPECT_EQ(d[7].titulo, QStringLiteral("Confirmación"));
    EXPECT_EQ(d[7].texto, QStringLiteral("¿Grabar?"));
    EXPECT_EQ(d[7].respuestaCambios, RespuestaCambiosPendientes::Descartar);
}

TEST(Mensajes, ConfirmacionRMA)
{
    MensajesGuion guion;
    // Both captions empty: a message without buttons that can only be closed.
    EXPECT_FALSE(PedirConfirmacionRMA(QStringLiteral("Actualización"), QStringLiteral("Lea esto"),
                                      {}, Qt::AlignCenter, {}, {}));
    // With both captions empty the message has no buttons and the call returns false.
    EXPECT_TRUE(guion.ultimo().botones.isEmpty());
    // The message gets one leading line break, and the alignment passed in is handed to the
    // service unchanged.
    EXPECT_EQ(guion.ultimo().texto, QStringLiteral("\nLea esto"));
    EXPECT_EQ(guion.alineacionRMA, Qt::Alignment(Qt::AlignCenter));

    // Renamed OK, hidden cancel, shared folder and memo.
    EXPECT_TRUE(PedirConfirmacionRMA(
        QStringLiteral("T"), QStringLiteral("M"), QStringLiteral("\\\\servidor\\act"),
        Qt::AlignLeft, QStringLiteral("&Continuar"), {}, true, QStringLiteral("línea 1\nlínea 2")));
    // An empty cancel caption leaves only the renamed OK button, and the shared folder becomes the
    // long text under a fixed label.
    EXPECT_EQ(guion.ultimo().botones, QStringList{QStringLiteral("&Continuar")});
    EXPECT_EQ(guion.ultimo().textoLargo,
              QStringLiteral("Carpeta actualizaciones: \n\\\\servidor\\act"));
    EXPECT_EQ(guion.ultimo().memo, QStringLiteral("línea 1\nlínea 2"));

    // Without the memo its text is not shown.
    guion.responder(false);
    EXPECT_FALSE(PedirConfirmacionRMA(QStringLiteral("T"), QStringLiteral("M"), {}, Qt::AlignLeft,
                                      TextosMensajes::Aceptar, TextosMensajes::Cancelar, false,
                                      QStringLiteral("oculto")));
    // With the show flag false, neither the memo nor the long text appears, and the standard
    // captions give two buttons.
    EXPECT_TRUE(guion.ultimo().memo.isEmpty());
    EXPECT_TRUE(guion.ultimo().textoLargo.isEmpty());
    EXPECT_EQ(guion.ultimo().botones,
              (QStringList{QStringLiteral("&Aceptar"), QStringLiteral("&Cancelar")}));

    // A dialog that cannot be shown answers yes.
    guion.fallarDialogos(true);
    // When the dialog itself fails, the routine answers true.
    EXPECT_TRUE(PedirConfirmacionRMA(QStringLiteral("T"), QStringLiteral("M")));
}

// A service written before the dialog kinds existed still gets every message.
TEST(Mensajes, UnServicioAntiguoRecibeLosMensajesComoPreguntasYAvisos)
{
    // Overrides only preguntar and avisar, so every routine must reach it through these two. An
    // error box arrives as one notice with its short and long texts joined by a line break. A
    // buttonless RMA message arrives as a notice and returns false.
    struct Antiguo : ServicioMensajes
    {
        bool preguntar(const QString &t) override
        {
            preguntas << t;
            return false;
        }
        void avisar(const QString &t) override { avisos << t; }
        QStringList preguntas, avisos;
    } antiguo;
    ServicioMensajes::instalar(&antiguo);
    MostrarAviso(QStringLiteral("T"), QStringLiteral("Hecho"));
    EXPECT_TRUE(MostrarAvisoError(QStringLiteral("Corto"), QStringLiteral("Largo")));
    EXPECT_FALSE(PedirConfirmacion(QStringLiteral("T"), QStringLiteral("¿Sí?")));
    EXPECT_FALSE(PedirConfirmacionRMA(QStringLiteral("T"), QStringLiteral("Sin botones"), {},
                                      Qt::AlignLeft, {}, {}));
    // No there keeps the screen open: nothing is dropped that the user did not choose to drop.
    EXPECT_EQ(PreguntarCambiosPendientes(QStringLiteral("T"), QStringLiteral("¿Grabar?")),
              RespuestaCambiosPendientes::Cancelar);
    // The service is uninstalled before the local object goes out of scope.
    ServicioMensajes::instalar(nullptr);
    EXPECT_EQ(antiguo.preguntas, (QStringList{QStringLiteral("¿Sí?"), QStringLiteral("¿Grabar?")}));
    EXPECT_EQ(antiguo.avisos, (QStringList{QStringLiteral("Hecho"), QStringLiteral("Corto\nLargo"),
                                           QStringLiteral("Sin botones")}));
}

// ------------------------------------------------------------------ failures

TEST(Errores, MostrarErrorSistemaMuestraUnaVezYAbortaEnSilencio)
{
    // Each case throws a different kind of exception and gives the short text and the start of the
    // long text expected in the box. Errors derived from std::exception show "Excepción" with
    // their what() text. bad_alloc and a system_error for too many open files show "Error de
    // sistema" with a plain reason first.
    const struct
    {
        std::function<void()> lanzar;
        QString corto;
        QString largo;
    } casos[] = {
        {[] { throw std::runtime_error("Algo falló"); }, QStringLiteral("Excepción"),
         QStringLiteral("Algo falló")},
        {[] { throw ErrorDataSet(QStringLiteral("El campo «X» no existe")); },
         QStringLiteral("Excepción"), QStringLiteral("El campo «X» no existe")},
        {[] { throw std::bad_alloc(); }, QStringLiteral("Error de sistema"),
         QStringLiteral("No hay memoria suficiente\n\nstd::bad_alloc")},
        {[] {
             throw std::system_error(std::make_error_code(std::errc::too_many_files_open), "abrir");
         },
         QStringLiteral("Error de sistema"), QStringLiteral("No hay recursos suficientes\n\n")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.corto.toStdString() + " / " + c.largo.toStdString());
        // A fresh guion per case, so each case must record exactly one dialog.
        MensajesGuion guion;
        try {
            c.lanzar();
        } catch (const std::exception &e) {
            // MostrarErrorSistema shows the box and then throws OperacionAbortada instead of
            // returning.
            EXPECT_THROW(MostrarErrorSistema(e), OperacionAbortada);
        }
        ASSERT_EQ(guion.dialogos.size(), 1u);
        EXPECT_EQ(guion.ultimo().tipo, Dialogo::AvisoError);
        EXPECT_EQ(guion.ultimo().titulo, QStringLiteral("Aviso"));
        EXPECT_EQ(guion.ultimo().texto, c.corto);
        // startsWith is used because the long text may go on after the reason; for bad_alloc it
        // ends with the exception's own text.
        EXPECT_TRUE(guion.ultimo().textoLargo.startsWith(c.largo))
            << guion.ultimo().textoLargo.toStdString();
    }
}

TEST(Errores, InformarErrorNuncaLanzaYCallaLoAbortado)
{
    MensajesGuion guion;
    // ejecutarInformando returns true when the work finishes and false when it throws.
    // OperacionAbortada gives false without showing any dialog.
    EXPECT_TRUE(ejecutarInformando([] {}));
    EXPECT_FALSE(ejecutarInformando([] { throw OperacionAbortada(); }));
    EXPECT_TRUE(guion.dialogos.empty());

    EXPECT_FALSE(ejecutarInformando([] { throw std::runtime_error("fallo"); }));
    ASSERT_EQ(guion.dialogos.size(), 1u);
    EXPECT_EQ(guion.ultimo().texto, QStringLiteral("Excepción"));

    // A thrown value that is not an exception still gets a box, with "Error desconocido" as its
    // long text.
    EXPECT_FALSE(ejecutarInformando([] { throw 42; }));
    EXPECT_EQ(guion.ultimo().textoLargo, QStringLiteral("Error desconocido"));

    // A database error of kind Parametro shows a generic database title with the engine's message
    // as the long text.
    EXPECT_FALSE(ejecutarInformando([] {
        throw ErrorBaseDatos(TipoErrorBaseDatos::Parametro,
                             QStringLiteral("La sentencia no tiene el parámetro «X»."));
    }));
    EXPECT_EQ(guion.ultimo().texto, QStringLiteral("Error genérico de Base de Datos"));
    EXPECT_EQ(guion.ultimo().textoLargo, QStringLiteral("La sentencia no tiene el parámetro «X»."));

    // Even when the box itself cannot be shown.
    guion.fallarDialogos(true);
    // informarError does not throw even when the box cannot be shown or the exception pointer is
    // empty.
    EXPECT_NO_THROW(informarError(std::make_exception_ptr(std::runtime_error("x"))));
    EXPECT_NO_THROW(informarError({}));
}

TEST(Errores, UnErrorQueNoEsDeBaseDeDatosPasaPorErrorSistema)
{
    MensajesGuion guion;
    // An error that is not an ErrorBaseDatos gets the same "Excepción" box as MostrarErrorSistema,
    // and the call throws OperacionAbortada.
    EXPECT_THROW(TraducirErrorBaseDatos(std::runtime_error("cliente")), OperacionAbortada);
    EXPECT_EQ(guion.ultimo().texto, QStringLiteral("Excepción"));
    EXPECT_EQ(guion.ultimo().textoLargo, QStringLiteral("cliente"));
}

TEST(Errores, ErrorGeneralDestruyeElFormulario)
{
    MensajesGuion guion;
    // A QPointer clears itself when its object is deleted, so isNull proves the form was
    // destroyed.
    QPointer<QObject> formulario = new QObject;
    MostrarErrorGeneral(std::runtime_error("No se pudo abrir"), formulario.data());
    EXPECT_TRUE(formulario.isNull());
    EXPECT_EQ(guion.ultimo().tipo, Dialogo::AvisoError);
    EXPECT_EQ(guion.ultimo().titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(guion.ultimo().texto, QStringLiteral("Error General"));
    EXPECT_EQ(guion.ultimo().textoLargo, QStringLiteral("No se pudo abrir"));
    // With no form the error box is still shown, making two dialogs.
    MostrarErrorGeneral(std::runtime_error("sin formulario"), nullptr);
    EXPECT_EQ(guion.dialogos.size(), 2u);
}

TEST(Errores, CerrarAplicacionLlegaAlServicio)
{
    MensajesGuion guion;
    // CerrarAplicacion reaches the installed service, and the recorder counts it.
    CerrarAplicacion();
    EXPECT_EQ(guion.cierresAplicacion, 1);
}

// ------------------------------------------------------------------ progress

TEST(Progreso, CerrarLaVentanaDetieneElBucle)
{
    MensajesGuion guion;
    // The recorder makes continuar report the window as closed at the third step.
    guion.cerrarProgresoEnPaso(3);
    int pasos = 0;
    {
        auto p = abrirProgreso(TipoProgreso::Porcentaje, QStringLiteral("Procesando"), 10);
        for (int i = 1; i <= 10; ++i) {
            ++pasos;
            p->setPosicion(i);
            // A false from continuar is the only way out of the loop before its tenth pass.
            if (!p->continuar()) break;
        }
        // Inside the scope the window is stopped but not yet closed; a position of 3 out of 10 is
        // 30 percent.
        EXPECT_TRUE(p->detenido());
        EXPECT_EQ(p->porcentaje(), 30);
        EXPECT_FALSE(guion.progresos.back().cerrado);
    }
    // Leaving the scope destroyed p, and that closed the window.
    EXPECT_EQ(pasos, 3);
    ASSERT_EQ(guion.progresos.size(), 1u);
    const ProgresoMostrado &r = guion.progresos.back();
    EXPECT_EQ(r.tipo, TipoProgreso::Porcentaje);
    EXPECT_EQ(r.mensajes, QStringList{QStringLiteral("Procesando")});
    EXPECT_EQ(r.maximo, 10);
    EXPECT_EQ(r.posicion, 3);
    EXPECT_TRUE(r.detenido);
    EXPECT_TRUE(r.cerrado);

    // The next window is not affected, and an exception still closes it.
    try {
        // An animated window is opened with no maximum; each continuar returns true because no
        // step is scripted to stop it.
        auto p = abrirProgreso(TipoProgreso::Animado, QStringLiteral("Copiando"));
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(p->continuar());
        p->setMensaje(QStringLiteral("Casi"));
        // The throw destroys p during unwinding, which closes the window; detenido stays false
        // because continuar never returned false.
        throw std::runtime_error("falla a mitad");
    } catch (const std::runtime_error &) {
    }
    EXPECT_TRUE(guion.progresos.back().cerrado);
    EXPECT_FALSE(guion.progresos.back().detenido);
    EXPECT_EQ(guion.progresos.back().mensajes,
              (QStringList{QStringLiteral("Copiando"), QStringLiteral("Casi")}));
}

TEST(Progreso, PorcentajeSinMaximoYPosicionFueraDeRango)
{
    // A zero maximum gives 0 percent at any position. Once the maximum is 4, position 5 is capped
    // at 100 percent, and a negative position is stored as 0.
    Progreso p({TipoProgreso::Porcentaje, {}, 0});
    p.setPosicion(5);
    EXPECT_EQ(p.porcentaje(), 0);
    p.setMaximo(4);
    EXPECT_EQ(p.porcentaje(), 100);
    p.setPosicion(-1);
    EXPECT_EQ(p.posicion(), 0);
    // With no window shown, continuar keeps returning true.
    EXPECT_TRUE(p.continuar());
}

} // namespace
