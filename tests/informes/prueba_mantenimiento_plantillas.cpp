// The rules of the template maintenance screens and the template operations of the report data
// module, on a real database, with the windows they borrow answered by the test.

#include "EntornoPlantillas.h"

#include "informes/TextosPlantillas.h"

#include <QDir>
#include <QFile>

using namespace rma;
using namespace rma::pruebas;

namespace {

QByteArray leer(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void escribir(const QString &ruta, const QByteArray &bytes)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class Plantillas : public EntornoPlantillas, public ::testing::Test
{
protected:
    void SetUp() override { RMA_EXIGIR_BASE_DATOS(); }
};

} // namespace

// The last template of a type is kept for the whole database: a company may delete its only
// template of a type while another company has one of that type.
TEST_F(Plantillas, BorrarCuentaLasPlantillasDelTipoEnTodasLasEmpresas)
{
    formulario(1, QStringLiteral("Hoja RMA propia"), 4700);
    formulario(2, QStringLiteral("Hoja RMA Norte"), 4700, kOtraEmpresa);
    formulario(3, QStringLiteral("Carta proveedor"), 4500);
    MantenimientoPlantillas m(informes(), ClasePlantilla::Formulario);
    m.abrir();

    // The only 4500 in the database: refused after the question, nothing deleted.
    ASSERT_TRUE(m.localizar(3));
    EXPECT_FALSE(m.borrar());
    ASSERT_GE(mensajes.dialogos.size(), 2u);
    EXPECT_EQ(mensajes.dialogos[0].texto, QStringLiteral("¿Desea eliminar el formulario?"));
    EXPECT_EQ(mensajes.ultimo().titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(mensajes.ultimo().texto,
              QStringLiteral("No se puede eliminar el formulario,\r\nporque es el último formulario de su tipo."));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM FORMULARIOS WHERE IDFORMULARIOS = 3")), 1);

    // The company's only 4700, while company 4 has another: deleted.
    ASSERT_TRUE(m.localizar(1));
    EXPECT_TRUE(m.borrar());
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM FORMULARIOS WHERE IDFORMULARIOS = 1")), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM FORMULARIOS WHERE IDFORMULARIOS = 2")), 1);

    // Answering no to the question deletes nothing, even with company 4's twin there.
    formulario(4, QStringLiteral("Otra hoja"), 4700);
    m.abrir();
    ASSERT_TRUE(m.localizar(4));
    mensajes.responder(false);
    EXPECT_FALSE(m.borrar());
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM FORMULARIOS WHERE IDFORMULARIOS = 4")), 1);
}

TEST_F(Plantillas, BorrarConCambiosSinConfirmarPideConfirmarlosAntes)
{
    listado(1, QStringLiteral("Historial A"), 4652);
    listado(2, QStringLiteral("Historial B"), 4652);
    MantenimientoPlantillas m(informes(), ClasePlantilla::Listado);
    m.abrir();
    ASSERT_TRUE(m.localizar(1));
    m.plantillas().editar();
    m.plantillas().campo(QStringLiteral("NOMBRE")).fijarValor(QStringLiteral("Cambiado"));
    EXPECT_FALSE(m.borrar());
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("Confirme los cambios antes de eliminar el Listado."));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM LISTADOS")), 2);
    EXPECT_TRUE(m.hayCambios());
}

// "Crear desde fichero externo" and "Copiar desde otro " need the name first: without it the
// notice is shown and no file or copy dialog opens.
TEST_F(Plantillas, CrearSinNombreAvisaYNoAbreNingunDialogo)
{
    formulario(1, QStringLiteral("Hoja RMA"), 4700);
    instalarVentanas();
    ficherosRespuesta = {QStringLiteral("/no/se/usa.QR2")};
    for (ClasePlantilla clase : {ClasePlantilla::Formulario, ClasePlantilla::Listado}) {
        for (const QString &nombre : {QString(), QStringLiteral("   ")}) {
            SCOPED_TRACE(nombre.size());
            MantenimientoPlantillas m(informes(), clase);
            m.abrir();
            m.nuevo(4700);
            m.plantillas().campo(QStringLiteral("NOMBRE")).fijarValor(nombre);
            mensajes.dialogos.clear();
            EXPECT_FALSE(m.crearDesdeFichero());
            EXPECT_FALSE(m.copiarDesdeOtro());
            ASSERT_EQ(mensajes.dialogos.size(), 2u);
            EXPECT_EQ(mensajes.ultimo().titulo, QStringLiteral("Este valor no puede ser nulo"));
            EXPECT_EQ(mensajes.ultimo().texto, TextosPlantillas::de(clase).tecleeNombre);
            EXPECT_TRUE(ficherosPedidos.isEmpty());
            EXPECT_TRUE(opcionesOfrecidas.isEmpty());
            m.cancelar();
        }
    }
}

// Accepting a new template without a definition shows the notice and posts nothing; the row
// stays being inserted, so the user can still give it one or cancel it.
TEST_F(Plantillas, AceptarSinDefinicionDejaLaFilaSinGrabar)
{
    MantenimientoPlantillas m(informes(), ClasePlantilla::Formulario);
    m.abrir();
    m.nuevo(4700);
    m.plantillas().campo(QStringLiteral("NOMBRE")).fijarValor(QStringLiteral("Hoja nueva"));
    EXPECT_FALSE(m.aceptar());
    EXPECT_EQ(mensajes.ultimo().tipo, Dialogo::AvisoError);
    EXPECT_EQ(mensajes.ultimo().titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("No hay un formulario definido"));
    EXPECT_EQ(mensajes.ultimo().textoLargo,
              QStringLiteral("Debe crear un formulario desde la plantilla estándar o bien,\r\n"
                             "copiarlo desde otra plantilla y guardarlo."));
    EXPECT_EQ(m.plantillas().estado(), EstadoConjunto::Insercion);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM FORMULARIOS")), 0);

    // "&Salir" with the row pending, answered no: the row is dropped and the screen may close.
    mensajes.responder(false);
    EXPECT_TRUE(m.salir());
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("¿Desea confirmar los cambios?"));
    EXPECT_FALSE(m.hayCambios());
}

// A new template gets the module's marks, the company and the user, and its id from the
// generator; listings carry the company in GRUPOEMPRESAS and are not private.
TEST_F(Plantillas, NuevaPlantillaCopiadaDeOtraSeGrabaConSusMarcas)
{
    listado(1, QStringLiteral("Historial estándar"), 4652);
    listado(2, QStringLiteral("Historial de la otra empresa"), 4652, kOtraEmpresa);
    listado(3, QStringLiteral("Entregas"), 4651);
    instalarVentanas();
    MantenimientoPlantillas m(informes(), ClasePlantilla::Listado);
    m.abrir();
    m.nuevo(4652);
    m.plantillas().campo(QStringLiteral("NOMBRE")).fijarValor(QStringLiteral("Historial copia"));
    plantillaElegida = 1;
    ASSERT_TRUE(m.copiarDesdeOtro());
    // Only the company's templates of the type were offered.
    ASSERT_EQ(opcionesOfrecidas.size(), 1);
    EXPECT_EQ(opcionesOfrecidas[0], (QList<OpcionPlantilla>{{1, QStringLiteral("Historial estándar")}}));
    EXPECT_TRUE(m.aceptar());

    const QVector<QVariant> f =
        fila(QStringLiteral("SELECT IDLISTADOS, GENERADOR, PRIVADO, GRUPOEMPRESAS, USUARIOALTA, "
                            "FECHAALTA, LISTADO, TIPOLISTADO FROM LISTADOS WHERE NOMBRE = 'Historial copia'"));
    ASSERT_FALSE(f.isEmpty());
    EXPECT_EQ(f[0].toInt(), 101);
    EXPECT_EQ(f[1].toInt(), 1);
    EXPECT_EQ(f[2].toInt(), 0);
    EXPECT_EQ(f[3].toInt(), kEmpresa);
    EXPECT_EQ(f[4].toInt(), kUsuario);
    EXPECT_FALSE(f[5].isNull());
    EXPECT_EQ(f[6].toByteArray(), definicion(QStringLiteral("Historial estándar")));
    EXPECT_EQ(f[7].toInt(), 4652);
    EXPECT_EQ(m.idActual(), 101);
}

// The copy dialog offers the company's other templates of the type that have a definition:
// nothing when the current template is the only one. Copying over a definition asks first.
TEST_F(Plantillas, CopiarOfreceLasOtrasPlantillasDelTipoYPreguntaAntesDeSobreescribir)
{
    formulario(1, QStringLiteral("Hoja RMA"), 4700);
    formulario(2, QStringLiteral("Carta"), 4500);
    formulario(3, QStringLiteral("Hoja Norte"), 4700, kOtraEmpresa);
    instalarVentanas();
    MantenimientoPlantillas m(informes(), ClasePlantilla::Formulario);
    m.abrir();
    ASSERT_TRUE(m.localizar(1));
    EXPECT_FALSE(informes().CopiarFormulario(4700));
    ASSERT_EQ(opcionesOfrecidas.size(), 1);
    EXPECT_TRUE(opcionesOfrecidas[0].isEmpty());

    formulario(4, QStringLiteral("Hoja RMA grande"), 4700);
    // One without a definition has nothing to copy.
    ejecutar(QStringLiteral("INSERT INTO FORMULARIOS (IDFORMULARIOS, NOMBRE, FORMULARIO, TIPOFORMULARIO, "
                            "EMPRESA) VALUES (5, 'Sin diseño', '', 4700, 3)"));
    m.abrir();
    ASSERT_TRUE(m.localizar(1));
    plantillaElegida = 4;
    mensajes.responder(false); // "¿ Sobreescribir la plantilla actual ?"
    EXPECT_FALSE(informes().CopiarFormulario(4700));
    EXPECT_EQ(opcionesOfrecidas.last(), (QList<OpcionPlantilla>{{4, QStringLiteral("Hoja RMA grande")}}));
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("¿ Sobreescribir la plantilla actual ?"));
    EXPECT_EQ(fila(QStringLiteral("SELECT FORMULARIO FROM FORMULARIOS WHERE IDFORMULARIOS = 1")).value(0).toByteArray(),
              definicion(QStringLiteral("Hoja RMA")));

    EXPECT_TRUE(informes().CopiarFormulario(4700));
    EXPECT_EQ(fila(QStringLiteral("SELECT FORMULARIO FROM FORMULARIOS WHERE IDFORMULARIOS = 1")).value(0).toByteArray(),
              definicion(QStringLiteral("Hoja RMA grande")));
}

// Export writes the stored definition byte for byte; importing that file into another template
// gives the same definition back.
TEST_F(Plantillas, ExportarEImportarDevuelvenLaMismaDefinicion)
{
    QByteArray original = definicion(QStringLiteral("Hoja con título"));
    formulario(1, QStringLiteral("Hoja RMA"), 4700, kEmpresa, original);
    formulario(2, QStringLiteral("Hoja vacía"), 4700);
    instalarVentanas();
    const QString ruta = QDir(carpetaPruebas()).filePath(QStringLiteral("exportada.QR2"));
    QFile::remove(ruta);
    MantenimientoPlantillas m(informes(), ClasePlantilla::Formulario);
    m.abrir();

    ASSERT_TRUE(m.localizar(1));
    ficherosRespuesta = {ruta};
    ASSERT_TRUE(m.exportar());
    EXPECT_EQ(leer(ruta), original);
    ASSERT_EQ(ficherosPedidos.size(), 1);
    EXPECT_TRUE(ficherosPedidos[0].exportar);
    EXPECT_EQ(ficherosPedidos[0].titulo, QStringLiteral("Exportar un Informe"));
    EXPECT_EQ(ficherosPedidos[0].nombrePropuesto, QStringLiteral("QRAdjudicacionRMA.QR2"));

    ASSERT_TRUE(m.localizar(2));
    ficherosRespuesta = {ruta};
    ASSERT_TRUE(m.importar());
    EXPECT_EQ(ficherosPedidos.last().titulo, QStringLiteral("Importar un Informe"));
    EXPECT_FALSE(ficherosPedidos.last().exportar);
    ASSERT_TRUE(m.aceptar());
    EXPECT_EQ(fila(QStringLiteral("SELECT FORMULARIO FROM FORMULARIOS WHERE IDFORMULARIOS = 2")).value(0).toByteArray(),
              original);

    // A dialog closed without a file changes nothing and says nothing.
    const size_t dialogos = mensajes.dialogos.size();
    EXPECT_FALSE(m.importar());
    EXPECT_FALSE(m.hayCambios());
    EXPECT_EQ(mensajes.dialogos.size(), dialogos);
}

// A file that is not a template this program reads is refused with the operation's text and
// the reason, and the template keeps its definition.
TEST_F(Plantillas, FicheroDanadoSeRechazaConSuMensaje)
{
    listado(1, QStringLiteral("Historial"), 4652);
    instalarVentanas();
    const QString ruta = QDir(carpetaPruebas()).filePath(QStringLiteral("danado.QR2"));
    struct Caso
    {
        const char *nombre;
        QByteArray contenido;
    };
    const Caso casos[] = {
        {"no es JSON", QByteArray("{\"formato\": \"plantilla-informe-rma\", \"vers")},
        {"version futura", QByteArray("{\"formato\":\"plantilla-informe-rma\",\"version\":99}")},
        {"binario", QByteArray("\x00\x01\x02QRDESIGN", 11)},
    };
    MantenimientoPlantillas m(informes(), ClasePlantilla::Listado);
    m.abrir();
    ASSERT_TRUE(m.localizar(1));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        escribir(ruta, c.contenido);
        ficherosRespuesta = {ruta};
        EXPECT_FALSE(m.importar());
        const QString texto = mensajes.ultimo().texto;
        EXPECT_TRUE(texto.startsWith(QStringLiteral("Error al cargar el Listado ...\r\n"))) << qPrintable(texto);
        EXPECT_GT(texto.size(), QStringLiteral("Error al cargar el Listado ...\r\n").size());
    }
    // A missing file is refused the same way.
    ficherosRespuesta = {ruta + QStringLiteral(".no")};
    EXPECT_FALSE(m.importar());
    EXPECT_TRUE(mensajes.ultimo().texto.startsWith(QStringLiteral("Error al cargar el Listado ...\r\n")));
    m.cancelar();
    EXPECT_EQ(fila(QStringLiteral("SELECT LISTADO FROM LISTADOS WHERE IDLISTADOS = 1")).value(0).toByteArray(),
              definicion(QStringLiteral("Historial")));
}

// Without the program's windows every operation says it is not available and does nothing;
// without a definition the preview, the edit and the export say there is none.
TEST_F(Plantillas, SinVentanasNiDefinicionLasOperacionesLoDicen)
{
    formulario(1, QStringLiteral("Hoja RMA"), 4700);
    MantenimientoPlantillas m(informes(), ClasePlantilla::Formulario);
    m.abrir();
    ASSERT_TRUE(m.localizar(1));
    const std::function<bool()> operaciones[] = {
        [&] { return m.verPlantilla(); },   [&] { return m.editarPlantilla(); },
        [&] { return m.importar(); },       [&] { return m.exportar(); },
        [&] { return informes().CopiarFormulario(4700); },
        [&] { return informes().ImprimirFormulario(definicion(QStringLiteral("x")), 4700); },
    };
    for (const auto &operacion : operaciones) {
        mensajes.dialogos.clear();
        EXPECT_FALSE(operacion());
        ASSERT_EQ(mensajes.dialogos.size(), 1u);
        EXPECT_TRUE(mensajes.ultimo().texto.contains(QStringLiteral("todavía no está disponible")))
            << qPrintable(mensajes.ultimo().texto);
    }
    EXPECT_FALSE(m.hayCambios());

    instalarVentanas();
    m.nuevo(4700);
    m.plantillas().campo(QStringLiteral("NOMBRE")).fijarValor(QStringLiteral("Sin definir"));
    EXPECT_FALSE(m.verPlantilla());
    EXPECT_EQ(mensajes.ultimo().texto,
              QStringLiteral("Error al previsualizar el Formulario: No existe plantilla asociada ..."));
    EXPECT_FALSE(m.editarPlantilla());
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("No existe plantilla asociada ..."));
    EXPECT_FALSE(m.exportar());
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("No existe plantilla asociada ..."));
    EXPECT_TRUE(salidas.isEmpty());
    EXPECT_TRUE(ficherosPedidos.isEmpty());
}

// Creating over a definition asks first; "no" leaves it, "yes" imports over it.
TEST_F(Plantillas, CrearSobreUnaDefinicionPreguntaAntes)
{
    formulario(1, QStringLiteral("Hoja RMA"), 4700);
    instalarVentanas();
    const QString ruta = QDir(carpetaPruebas()).filePath(QStringLiteral("nueva.QR2"));
    escribir(ruta, definicion(QStringLiteral("Desde fichero")));
    MantenimientoPlantillas m(informes(), ClasePlantilla::Formulario);
    m.abrir();
    ASSERT_TRUE(m.localizar(1));
    Campo &campo = m.plantillas().campo(QStringLiteral("FORMULARIO"));
    mensajes.responder(false);
    EXPECT_FALSE(informes().CrearFormulario(campo, 4700));
    EXPECT_EQ(mensajes.ultimo().tipo, Dialogo::Confirmacion);
    EXPECT_EQ(mensajes.ultimo().texto,
              QStringLiteral("El formulario ya tiene una plantilla asociada,\n\r¿ desea sobreescribirla ?"));
    EXPECT_TRUE(ficherosPedidos.isEmpty());

    ficherosRespuesta = {ruta};
    EXPECT_TRUE(informes().CrearFormulario(campo, 4700));
    EXPECT_TRUE(m.aceptar());
    EXPECT_EQ(fila(QStringLiteral("SELECT FORMULARIO FROM FORMULARIOS WHERE IDFORMULARIOS = 1")).value(0).toByteArray(),
              definicion(QStringLiteral("Desde fichero")));
}

// "Editar plantilla" opens the designer over the type's datasets and posts what it saved.
TEST_F(Plantillas, EditarGuardaLoQueElDisenadorDevuelve)
{
    listado(1, QStringLiteral("Historial"), 4652);
    instalarVentanas();
    MantenimientoPlantillas m(informes(), ClasePlantilla::Listado);
    m.abrir();
    ASSERT_TRUE(m.localizar(1));
    disenoGuardado = definicion(QStringLiteral("Rediseñado"));
    EXPECT_TRUE(m.editarPlantilla());
    ASSERT_EQ(salidas.size(), 1);
    EXPECT_EQ(salidas[0].principal, QStringLiteral("qHistorial"));
    EXPECT_EQ(salidas[0].plantilla, definicion(QStringLiteral("Historial")));
    EXPECT_FALSE(m.hayCambios());
    EXPECT_EQ(fila(QStringLiteral("SELECT LISTADO FROM LISTADOS WHERE IDLISTADOS = 1")).value(0).toByteArray(),
              *disenoGuardado);

    // Closed without saving: nothing changes.
    disenoGuardado.reset();
    EXPECT_FALSE(m.editarPlantilla());
    EXPECT_FALSE(m.hayCambios());

    // A stored definition this program cannot read does not reach the designer.
    ejecutar(QStringLiteral("INSERT INTO LISTADOS (IDLISTADOS, NOMBRE, LISTADO, TIPOLISTADO, PRIVADO, "
                            "GRUPOEMPRESAS) VALUES (2, 'Antiguo', 'QRDESIGN 2.0', 4652, 0, 3)"));
    m.abrir();
    ASSERT_TRUE(m.localizar(2));
    salidas.clear();
    EXPECT_FALSE(m.editarPlantilla());
    EXPECT_TRUE(mensajes.ultimo().texto.startsWith(QStringLiteral("Error en la carga del listado ...\r\n")))
        << qPrintable(mensajes.ultimo().texto);
    EXPECT_TRUE(salidas.isEmpty());
}
