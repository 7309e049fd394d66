/*
 * Checks the command lines built for the suite's external programs, how those programs are
 * launched, the requests sent to the suite's main window, the reset of the e-mail address list,
 * and the company and branch chooser. Line building and weight formatting are pure functions
 * tested with tables of cases. The launch tests put a program in a private folder, and its
 * Anotacion reports whether it ran, with its arguments and working folder. Window requests go
 * through a CanalSuite that the test installs and then removes. The chooser test starts the
 * application on a test database and walks through choosing series and company in order.
 */
#include "EntornoArranque.h"

#include "app/Arranque.h"
#include "app/CambioEmpresaDelegacion.h"
#include "app/ModulosDatos.h"
#include "app/ProgramasSuite.h"
#include "contexto/ContextoTrabajo.h"
#include "contexto/FicheroIni.h"
#include "data/Conexion.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

using namespace rma;
using namespace rma::pruebas;

namespace {

// Its ids, names and ParametroSuite appear, in this order, in the expected lines below.
ContextoTrabajo contextoEjemplo()
{
    ContextoTrabajo c;
    c.IdEmpresa = 3;
    c.IdGrupoEmpresas = 2;
    c.ParBaseDatos = QStringLiteral("srv01:/datos/empresa.fdb");
    c.IdUsuario = 7;
    c.Usuario = QStringLiteral("DEMO");
    c.ParametroSuite = QStringLiteral("P7");
    return c;
}

// Its password, s3creta, is the text the launch tests look for in dialogs.
ParametrosConexion conexionEjemplo()
{
    ParametrosConexion p;
    p.baseDatos = QStringLiteral("srv01:/datos/empresa.fdb");
    p.usuario = QStringLiteral("DEMO");
    p.clave = QStringLiteral("s3creta");
    return p;
}

} // namespace

TEST(LineasProgramas, CadenasDeConexion)
{
    // The database path comes from the second argument, not from the context or the connection.
    // The fields are joined with single spaces: company, group, base, user id, user and password.
    EXPECT_EQ(ProgramasSuite::lineaConexion(contextoEjemplo(), QStringLiteral("C:\\X.GDB"), conexionEjemplo()),
              QStringLiteral("3 2 C:\\X.GDB 7 DEMO s3creta"));
    // The module line uses the same fields with the database path from the sample data and appends
    // ParametroSuite, P7.
    EXPECT_EQ(ProgramasSuite::CadenaConexionModulos(contextoEjemplo(), conexionEjemplo()),
              QStringLiteral("3 2 srv01:/datos/empresa.fdb 7 DEMO s3creta P7"));
}

TEST(LineasProgramas, ModuloTransportesSegunElModoDeInicio)
{
    const QString base = QStringLiteral("3 2 srv01:/datos/empresa.fdb 7 DEMO s3creta P7");
    // Each case gives the three flags, the weight, the warehouse code and the text expected after
    // base.
    const struct
    {
        bool seur, etiquetas, expediciones;
        double peso;
        const char *codigoAlmacen;
        const char *cola;
    } casos[] = {
        {false, false, false, 12.5, "CEN", " NADA 0 5 4 CEN 0 "},
        {true, true, true, 1234.5, "CEN", " SEUR 11 5 4 CEN 1.234,5"},
        {false, true, true, 3, "CEN", " Etiquetas 11 5 4 CEN 0 "},
        {false, false, true, 3, "CEN", " Expediciones 9 5 4 CEN 0 "},
        {true, false, false, 0, "", " SEUR 11 5 4  "},
        {true, false, false, 0.456, "A1", " SEUR 11 5 4 A1 ,46"},
        {true, false, false, 2000000, "A1", " SEUR 11 5 4 A1 2.000.000"},
    };
    // The cases show the precedence of the modes. With the first flag set, the first mode word
    // wins whatever the others say, then Etiquetas, then Expediciones, and NADA when none is set.
    // The first two modes carry 11, Expediciones 9 and NADA 0, and 5 and 4 follow unchanged. Only
    // the first mode ends with the formatted weight; the others end in "0 ". An empty code with a
    // zero weight leaves only the separating spaces.
    for (const auto &c : casos)
        EXPECT_EQ(ProgramasSuite::lineaModuloTransportes(base, c.seur, c.etiquetas, c.expediciones, 11, 5, 4, 9,
                                                         c.peso, QString::fromUtf8(c.codigoAlmacen)),
                  base + QString::fromUtf8(c.cola));
}

TEST(LineasProgramas, PesoConMascaraDeCifrasOpcionales)
{
    // Thousands use '.', decimals use ',', there are at most two decimals, trailing zeros are
    // dropped and zero gives nothing. So 0.004 gives "", 0.005 gives ",01", 999.999 rounds to
    // "1.000", and 0.5 gives ",5" with no leading 0.
    const struct
    {
        double peso;
        const char *texto;
    } casos[] = {
        {0, ""}, {0.004, ""}, {0.005, ",01"}, {0.5, ",5"}, {1, "1"}, {12.1, "12,1"}, {999.999, "1.000"},
        {1234.56, "1.234,56"}, {1234567.891, "1.234.567,89"}, {-3.25, "-3,25"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ProgramasSuite::formatearPeso(c.peso), QString::fromUtf8(c.texto)) << c.peso;
}

TEST(LanzarProgramas, ElProgramaRecibeLaLineaExactaEnLaCarpetaDelModulo)
{
    CarpetaPrivada carpeta;
    MensajesGuion mensajes;
    // The program's path in the private folder must be the one programaModuloTransportes()
    // returns.
    const QString programa = programaQueAnota(carpeta, QStringLiteral("ModuloTransportes.exe"));
    EXPECT_EQ(programa, programaModuloTransportes());
    // The line has two spaces for an empty warehouse code and a trailing space, and it must arrive
    // intact.
    const QString linea = QStringLiteral("3 2 srv01:/datos/empresa.fdb 7 DEMO s3creta P7 NADA 0 5 4  0 ");

    ASSERT_TRUE(ProgramasSuite::lanzar(programa, linea, carpetaEjecutable()));
    const Anotacion a = esperarAnotacion(programa);
    ASSERT_TRUE(a.llego);
    // Joining the received arguments with single spaces must rebuild the line exactly, so the
    // empty arguments reach the program.
    EXPECT_EQ(a.argumentos.join(QLatin1Char(' ')), linea);
    // The working folder must be the folder that holds the program.
    EXPECT_EQ(a.carpeta, carpeta.ruta());
    EXPECT_TRUE(mensajes.dialogos.empty());
}

TEST(LanzarProgramas, SinArgumentos)
{
    CarpetaPrivada carpeta;
    const QString programa = programaQueAnota(carpeta, QStringLiteral("Norvante_GestorEmails.exe"));
    // An empty line must give the program no arguments at all, not one empty argument.
    ASSERT_TRUE(ProgramasSuite::lanzar(programa, QString(), carpetaEjecutable()));
    const Anotacion a = esperarAnotacion(programa);
    ASSERT_TRUE(a.llego);
    EXPECT_TRUE(a.argumentos.isEmpty()) << a.argumentos.join(QLatin1Char('|')).toStdString();
}

TEST(LanzarProgramas, UnProgramaQueNoArrancaSeAvisaSinMostrarLaLinea)
{
    CarpetaPrivada carpeta;
    MensajesGuion mensajes;
    const QString linea = QStringLiteral("3 2 db 7 DEMO s3creta");
    // A program that does not exist cannot be launched, and the failure is reported.
    EXPECT_FALSE(ProgramasSuite::lanzar(carpeta.fichero(QStringLiteral("ChronopostRMA.exe")), linea,
                                        carpetaEjecutable()));
    // A file that is not a program.
    QFile f(carpeta.fichero(QStringLiteral("ModuloTransportes.exe")));
    // An empty file under a program name fails with a different explanation.
    f.open(QIODevice::WriteOnly);
    f.close();
    EXPECT_FALSE(ProgramasSuite::lanzar(f.fileName(), linea, carpetaEjecutable()));

    // Each failure shows one error dialog. The short text names only the program's file name, and
    // neither text includes the line with its password.
    ASSERT_EQ(mensajes.dialogos.size(), 2u);
    EXPECT_EQ(mensajes.dialogos[0].tipo, Dialogo::AvisoError);
    EXPECT_EQ(mensajes.dialogos[0].texto, QStringLiteral("No se puede ejecutar ChronopostRMA.exe"));
    EXPECT_TRUE(mensajes.dialogos[0].textoLargo.contains(QStringLiteral("El programa no existe.")));
    EXPECT_TRUE(mensajes.dialogos[1].textoLargo.contains(QStringLiteral("no es un programa ejecutable")));
    for (const DialogoMostrado &d : mensajes.dialogos)
        EXPECT_FALSE((d.texto + d.textoLargo).contains(QStringLiteral("s3creta")));
}

TEST(LanzarProgramas, ArgumentosDeUnaLineaSeRecomponenIgual)
{
    // Splitting on single spaces keeps the empty pieces, so runs of spaces and leading or trailing
    // spaces rebuild exactly.
    for (const char *linea : {"a b", "a  b ", " a", "", "1 2 C:\\Datos\\X.GDB 3 U p 0 "}) {
        const QString l = QString::fromUtf8(linea);
        EXPECT_EQ(ProgramasSuite::argumentosDeLinea(l).join(QLatin1Char(' ')), l) << linea;
    }
    // A null QString gives an empty list.
    EXPECT_TRUE(ProgramasSuite::argumentosDeLinea(QString()).isEmpty());
}

// ------------------------------------------------------------------ the suite's window

namespace {
// Records each message as mensaje, wParam and lParam, and answers with responde.
class CanalAnotado : public CanalSuite
{
public:
    bool enviar(int mensaje, qint64 wParam, qint64 lParam) override
    {
        enviados.append({mensaje, wParam, lParam});
        return responde;
    }
    QList<QList<qint64>> enviados;
    bool responde = true;
};
} // namespace

TEST(PeticionSuite, AlbaranesDeCompraYVentaConSusNumerosDeMensaje)
{
    MensajesGuion mensajes;
    CanalAnotado canal;
    CanalSuite::instalar(&canal);
    // A purchase delivery note is sent as message 1041 and a sales one as 1028, with the id as
    // wParam and 0 as lParam.
    EXPECT_TRUE(IrAlbaranCompra(4711));
    EXPECT_TRUE(IrAlbaranVenta(815));
    EXPECT_EQ(canal.enviados, (QList<QList<qint64>>{{1041, 4711, 0}, {1028, 815, 0}}));
    EXPECT_TRUE(mensajes.dialogos.empty());

    // A channel that does not answer, and no channel at all, both fail and leave one notice per
    // call.
    canal.responde = false;
    EXPECT_FALSE(IrAlbaranCompra(1));
    CanalSuite::instalar(nullptr);
    EXPECT_FALSE(IrAlbaranVenta(2));
    EXPECT_EQ(mensajes.avisos,
              (QStringList{QStringLiteral("Norvante SQL no está abierto y no se puede ir hasta al Albarán de Compra."),
                           QStringLiteral("Norvante SQL no está abierto y no se puede ir hasta al Albarán de Venta.")}));
}

TEST(ListaDireccionesEMail, SeReescribeVacia)
{
    CarpetaPrivada carpeta;
    const QString ruta = carpeta.fichero(QStringLiteral("ListaDireccionesEMail.ini"));
    QFile f(ruta);
    f.open(QIODevice::WriteOnly);
    f.write("[Direcciones]\nDireccionEMail0=cliente@example.com\nDireccionEMail1=otro@example.com\n"
            "[Configuracion]\nRutaAdjunto=/tmp/x.pdf\n");
    f.close();
    // The reset keeps a single empty DireccionEMail0 and rewrites [Configuracion] with three keys
    // in this order, with IndiceFiltroQRDefecto set to 1. RutaAdjunto and the second address are
    // dropped.
    ASSERT_TRUE(ProgramasSuite::reiniciarListaDireccionesEMail(ruta));
    const FicheroIni ini = FicheroIni::leer(ruta);
    EXPECT_EQ(ini.claves(QStringLiteral("Direcciones")), QStringList{QStringLiteral("DireccionEMail0")});
    EXPECT_EQ(ini.valor(QStringLiteral("Direcciones"), QStringLiteral("DireccionEMail0")), QString());
    EXPECT_EQ(ini.claves(QStringLiteral("Configuracion")),
              (QStringList{QStringLiteral("NombreArchivo"), QStringLiteral("AsuntoEMail"),
                           QStringLiteral("IndiceFiltroQRDefecto")}));
    EXPECT_EQ(ini.valor(QStringLiteral("Configuracion"), QStringLiteral("IndiceFiltroQRDefecto")), QStringLiteral("1"));
}

// ------------------------------------------------------------------ company/branch chooser

TEST(CambioEmpresaDelegacion, CambiarDeEmpresaOlvidaLaSerieYAceptarLaExige)
{
    RMA_EXIGIR_BASE_DATOS();
    CarpetaPrivada carpeta;
    MensajesGuion mensajes;
    BaseDatosPrueba bd(plantillaContexto());
    ModulosDatos modulos;
    Arranque arranque(modulos);
    // The application is started with the test database's suite arguments, which fill the modules'
    // context and state that the chooser uses.
    ASSERT_TRUE(arranque.ejecutar(ParametrosArranque(argumentosSuite(bd))));

    CambioEmpresaDelegacion eleccion(*modulos.datos, modulos.contexto, modulos.estado);
    // Opening selects the context's company and lists 2 companies and 2 series.
    eleccion.abrir();
    EXPECT_EQ(eleccion.idEmpresa(), kIdEmpresaPrueba);
    EXPECT_EQ(eleccion.empresas().recuento(), 2);
    EXPECT_EQ(eleccion.series().recuento(), 2);

    // Accepting with no series chosen fails and shows the textoSinSerie notice.
    EXPECT_FALSE(eleccion.aceptar());
    EXPECT_EQ(mensajes.avisos, QStringList{CambioEmpresaDelegacion::textoSinSerie()});

    EXPECT_FALSE(eleccion.elegirSerie(20)); // a series of the other company
    EXPECT_TRUE(eleccion.elegirSerie(11));
    // Choosing a series writes it straight into the shared state.
    EXPECT_EQ(modulos.estado.IdSerieDocumentoAbono, 11);
    EXPECT_EQ(eleccion.nombreSerie(), QStringLiteral("Abonos"));
    EXPECT_TRUE(eleccion.aceptar());

    // Switching company clears the chosen series in the state and lists only the new company's
    // single series, so accepting fails again until a series is chosen.
    ASSERT_TRUE(eleccion.elegirEmpresa(4));
    EXPECT_EQ(eleccion.nombreEmpresa(), QStringLiteral("Delegación Norte"));
    EXPECT_EQ(modulos.estado.IdSerieDocumentoAbono, 0);
    EXPECT_TRUE(eleccion.nombreSerie().isEmpty());
    EXPECT_EQ(eleccion.series().recuento(), 1);
    EXPECT_FALSE(eleccion.aceptar());
    EXPECT_TRUE(eleccion.elegirSerie(20));
    EXPECT_TRUE(eleccion.aceptar());
    // The second failed acceptance added the second notice.
    EXPECT_EQ(mensajes.avisos.size(), 2);
}
