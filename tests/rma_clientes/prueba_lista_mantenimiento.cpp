/*
 * Checks against a database that the customer RMA maintenance list query returns one row per line,
 * shows each header without lines exactly once, and keeps to the requested company. It also checks
 * that the query joins the right names, keeps header and line columns apart, and works with the
 * list's filter and sort tools. The fixture seeds lookup rows plus four headers with their lines,
 * then binds a query object to the list statement. Each test opens that query with a company
 * parameter through abrir and reads rows as (header, line) pairs through filas and valor.
 * herramientas builds a FiltroLista wired with the statement's field origins, checkbox fields and
 * grid columns, and the filter and sort tests drive it.
 */
#include "EntornoRMAClientes.h"

#include "data/TbvIBQuery.h"
#include "listas/FiltroCondiciones.h"
#include "listas/FiltroLista.h"
#include "rma_clientes/SentenciasRMAClientes.h"

#include <QSet>

#include <gtest/gtest.h>

#include <memory>

using namespace rma;
using namespace rma::pruebas;

namespace {

namespace S = SentenciasRMAClientes;

// A row of the list: the header and the line (0 for a header without lines).
using Fila = QPair<int, int>;

// Company 3: RMA 1 (series "A", suite customer 100) with lines 11 and 12, RMA 2 ("A", no lines,
// flag NULL as in rows older than the flag) and RMA 3 ("W", occasional customer 100, whose id
// is also the suite customer's) with line 31. Company 4: RMA 4 with line 41.
class ListaMantenimiento : public EntornoRMAClientes
{
public:
    ListaMantenimiento()
    {
        // Seeds the rows the joined names come from: a customer group for customer 100, purchasing
        // customer 101, and occasional customer 100 sharing the suite customer's id. It also adds
        // a family and brand for article 50, a subject, one fault (type 'A'), two locations (type
        // 'L', ids 2 and 3), and serials 1 and 2 for articles 50 and 51.
        for (
            const char *sql : {
                "INSERT INTO GRUPOSCLIENTES (IDGRUPOSCLIENTES, CODIGO, NOMBRE, GRUPOEMPRESAS) "
                "VALUES (1, 'GR1', 'Talleres', 2)",
                "UPDATE CLIENTES SET GRUPOCLIENTE = 1 WHERE IDCLIENTES = 100",
                "INSERT INTO CLIENTES (IDCLIENTES, CODIGO, NOMBRE, GRUPOEMPRESAS) "
                "VALUES (101, 'C101', 'Comprador Final', 2)",
                "INSERT INTO AUXCLIENTES (IDAUXCLI, CODIGO, NOMBRE, TIPOCLIENTE) "
                "VALUES (100, 'O100', 'Ocasional Cien', 'CF')",
                "INSERT INTO FAMILIASARTICULOS (IDFAMILIASARTICULOS, CODIGO, NOMBRE, "
                "GRUPOEMPRESAS) "
                "VALUES (1, 'MON', 'Monitores', 2)",
                "INSERT INTO MARCAS (IDMARCAS, CODIGO, NOMBRE, GRUPOEMPRESAS) "
                "VALUES (1, 'ACM', 'Acme', 2)",
                "UPDATE ARTICULOS SET FAMILIA = 1, MARCA = 1 WHERE IDARTICULOS = 50",
                "INSERT INTO ASUNTOS (IDASUNTOS, CODIGO, NOMBRE, EMPRESA) VALUES (1, 'GAR', "
                "'Garantía', 3)",
                "INSERT INTO AVERIASLOCALIZACIONES (IDAVERIASLOCALIZACIONES, CODIGO, NOMBRE, TIPO, "
                "GRUPOEMPRESAS) VALUES (1, 'NOEN', 'No enciende', 'A', 2)",
                "INSERT INTO AVERIASLOCALIZACIONES (IDAVERIASLOCALIZACIONES, CODIGO, NOMBRE, TIPO, "
                "GRUPOEMPRESAS) VALUES (2, 'EA1', 'Estantería A', 'L', 2)",
                "INSERT INTO AVERIASLOCALIZACIONES (IDAVERIASLOCALIZACIONES, CODIGO, NOMBRE, TIPO, "
                "GRUPOEMPRESAS) VALUES (3, 'EB1', 'Estantería B', 'L', 2)",
                "INSERT INTO NUMEROSSERIE (IDNUMEROSSERIE, NUMEROSERIE, ARTICULO) VALUES (1, "
                "'SN-PANT-1', 50)",
                "INSERT INTO NUMEROSSERIE (IDNUMEROSSERIE, NUMEROSERIE, ARTICULO) VALUES (2, "
                "'SN-TECL-9', 51)",
            })
            ejecutar(QString::fromUtf8(sql));
        // The fifth argument becomes CLIENTEOCASIONALSN; 0 here means the customer is read from
        // CLIENTES.
        cabecera(1, 3, kSerie, 1, 0,
                 {{QStringLiteral("ASUNTO"), 1}, {QStringLiteral("AGENCIATRANSPORTE"), 1}});
        // An empty QVariant stores a NULL flag; ESTADO 'C' replaces the default 'P' because mas is
        // merged after the defaults.
        cabecera(
            2, 3, kSerie, 2, {},
            {{QStringLiteral("ESTADO"), QStringLiteral("C")}, {QStringLiteral("SOLUCIONADO"), 1}});
        // Flag 1 makes the same customer id resolve through AUXCLIENTES; the date is set on the
        // header only, so the header and line send dates differ.
        cabecera(3, 3, kSerieWeb, 3, 1, {{QStringLiteral("FECHAENVIO"), kDia}});
        // Header 4 is the only one in company 4, so opening company 4 must return just its line.
        cabecera(4, 4, 20, 1, 0, {});
        linea(11, 1, 1, 50,
              {{QStringLiteral("NUMSERIEENTRADA"), 1},
               {QStringLiteral("LOCALIZACION"), 3},
               {QStringLiteral("AVERIA"), 1},
               {QStringLiteral("TECNICO"), kTecnico},
               {QStringLiteral("ALMACENENTRADA"), kAlmacenSat},
               {QStringLiteral("CLIENTECOMPRA"), 101},
               {QStringLiteral("ESTADOARTICULO"), QStringLiteral("E")}});
        linea(12, 1, 2, 51,
              {{QStringLiteral("NUMSERIEENTRADA"), 2},
               {QStringLiteral("LOCALIZACION"), 2},
               {QStringLiteral("ESTADOARTICULO"), QStringLiteral("X")},
               {QStringLiteral("SOLUCIONADO"), 1},
               {QStringLiteral("ESTADO"), QStringLiteral("Caja abierta")},
               {QStringLiteral("FECHAENVIO"), kDia}});
        linea(31, 3, 1, 52,
              {{QStringLiteral("LOCALIZACION"), 2},
               {QStringLiteral("ARTICULONUEVO"), 51},
               {QStringLiteral("NUMSERIENUEVO"), 2},
               {QStringLiteral("ALMACENDEVOLUCION"), kAlmacenCentral}});
        linea(41, 4, 1, 50, {{QStringLiteral("LOCALIZACION"), 2}});

        lista = std::make_unique<TbvIBQuery>(&transaccion());
        lista->setObjectName(QStringLiteral("qResultadoConsulta"));
        // Built without an order argument; the first test swaps SQL for each explicit order before
        // reopening.
        lista->SQL = S::listaMantenimiento();
    }

    // Shared by the inserted send dates and the expected values, so both sides compare the same
    // QDateTime.
    static inline const QDateTime kDia{QDate(2026, 3, 10), QTime(12, 0)};

    // Inserts a header from fixed defaults (creation and limit dates, kCliente, kAlmacenSat, state
    // 'P', "RMA-<numero>" as assigned code) overridden by mas.
    void cabecera(int id, int empresa, int serie, int numero, const QVariant &ocasional,
                  const QVariantHash &mas)
    {
        QVariantHash v{{QStringLiteral("IDCABRMA"), id},
                       {QStringLiteral("EMPRESA"), empresa},
                       {QStringLiteral("SERIE"), serie},
                       {QStringLiteral("NUMERO"), numero},
                       {QStringLiteral("RMAASIGNADO"), QStringLiteral("RMA-%1").arg(numero)},
                       {QStringLiteral("FECHAALTA"), QDateTime(QDate(2026, 3, 1), QTime(9, 0))},
                       {QStringLiteral("FECHALIMITE"), QDateTime(QDate(2026, 3, 16), QTime(9, 0))},
                       {QStringLiteral("CLIENTE"), kCliente},
                       {QStringLiteral("CLIENTEOCASIONALSN"), ocasional},
                       {QStringLiteral("NOMBRE"), QStringLiteral("Cliente %1").arg(id)},
                       {QStringLiteral("ALMACEN"), kAlmacenSat},
                       {QStringLiteral("ESTADO"), QStringLiteral("P")}};
        // QHash::insert of another hash overwrites equal keys, so every entry in mas wins over the
        // default of the same column.
        v.insert(mas);
        insertar(QStringLiteral("CABECERARMACLIENTES"), v);
    }

    // Inserts a line with quantity 1 and name "Devuelto <id>" by default; mas overrides or adds
    // columns the same way as in cabecera.
    void linea(int id, int cabecera, int numero, int articulo, const QVariantHash &mas)
    {
        QVariantHash v{{QStringLiteral("IDLINRMA"), id},
                       {QStringLiteral("CABRMA"), cabecera},
                       {QStringLiteral("LINEA"), numero},
                       {QStringLiteral("ARTICULOENTRADA"), articulo},
                       {QStringLiteral("NOMBREARTICULO"), QStringLiteral("Devuelto %1").arg(id)},
                       {QStringLiteral("CANTIDADSALIDA1"), 1}};
        v.insert(mas);
        insertar(QStringLiteral("LINEASRMACLIENTES"), v);
    }

    // Builds the column list and the named placeholders in one pass over the same hash, so they
    // line up even though QHash order is unspecified. For example, {A:1, B:2} becomes "INSERT INTO
    // T (A, B) VALUES (:A, :B)" or the reverse, with values bound by name.
    void insertar(const QString &tabla, const QVariantHash &valores)
    {
        QStringList columnas, marcas;
        for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
            columnas << it.key();
            marcas << QLatin1Char(':') + it.key();
        }
        ejecutar(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(tabla, columnas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
            valores);
    }

    // Closes first so the new EMPRESA parameter is used on reopening; company 3 is the default
    // because most cases read its rows.
    void abrir(int empresa = 3)
    {
        lista->cerrar();
        lista->ParamByName(QStringLiteral("EMPRESA"), empresa);
        lista->abrir();
    }

    // The rows of the open list, in its order.
    QVector<Fila> filas()
    {
        // Reads the whole result before counting so recuento covers every row; a NULL IDLINRMA
        // (header without lines) converts to 0, giving pairs such as 2/0.
        lista->leerTodo();
        const int c = lista->campo(QStringLiteral("IDCABRMA")).indice();
        const int l = lista->campo(QStringLiteral("IDLINRMA")).indice();
        QVector<Fila> r;
        for (int i = 0; i < lista->recuento(); ++i)
            r.append({lista->valorEnFila(i, c).toInt(), lista->valorEnFila(i, l).toInt()});
        return r;
    }

    // Finds the row by its pair in a fresh read; the first match is used.
    QVariant valor(Fila fila, const QString &campo)
    {
        const QVector<Fila> todas = filas();
        const int i = static_cast<int>(todas.indexOf(fila));
        // A missing row yields a text value that no expected value equals, so the assertion fails
        // and shows it.
        if (i < 0) return QStringLiteral("<sin fila>");
        return lista->valorEnFila(i, lista->campo(campo).indice());
    }

    // The list tools as the maintenance base configures them for this list.
    std::unique_ptr<FiltroLista> herramientas()
    {
        // Fixes the main filter to EMPRESA = 3 with IDCABRMA as the key, so filtered and counted
        // queries stay within company 3.
        auto f = std::make_unique<FiltroLista>(*lista);
        f->FiltroPrincipal = QStringLiteral("EMPRESA");
        f->ValorFiltroPrincipal = 3;
        f->IdPrincipal = QStringLiteral("IDCABRMA");
        f->CamposCasilla = S::camposCasillaListaMantenimiento();
        // Each list field gets the SQL origin the statements declare, which the filter lines are
        // built from.
        const QHash<QString, QString> origenes = S::origenesListaMantenimiento();
        for (auto it = origenes.cbegin(); it != origenes.cend(); ++it)
            f->setOrigen(it.key(), it.value());
        f->Columnas.setIniciales(S::columnasListaMantenimiento());
        return f;
    }

    // Owned query over the fixture's transaction; created only after all seed rows are written.
    std::unique_ptr<TbvIBQuery> lista;
};

// "header/line ...", as the cases write the expected rows.
std::string texto(const QVector<Fila> &filas)
{
    // For example, {(1,11),(2,0)} gives "1/11 2/0" and an empty list gives "", matching the case
    // tables.
    QStringList r;
    for (const Fila &f : filas)
        r << QStringLiteral("%1/%2").arg(f.first).arg(f.second);
    return r.join(QLatin1Char(' ')).toStdString();
}

// What the message service showed, for a test that expects nothing.
std::string mostrado(const ListaMantenimiento &e)
{
    // Notices first, then each dialog as "title: text long text", one per line; an empty result
    // means nothing was shown.
    QStringList r = e.mensajes.avisos;
    for (const DialogoMostrado &d : e.mensajes.dialogos)
        r << d.titulo + QStringLiteral(": ") + d.texto + QLatin1Char(' ') + d.textoLargo;
    return r.join(QLatin1Char('\n')).toStdString();
}

} // namespace

// Company 5 has no RMAs, so it must give no rows at all.
TEST(ListaMantenimientoRMAClientes, UnaFilaPorLineaCabecerasSinLineasUnaVezYSoloLaEmpresa)
{
    RMA_EXIGIR_BASE_DATOS();
    ListaMantenimiento e;
    using O = S::OrdenListaMantenimiento;
    const struct
    {
        O orden;
        int empresa;
        const char *filas;
    } casos[] = {
        // By the line's location (none first), then the series code, then the number.
        {O::Localizacion, 3, "2/0 1/12 3/31 1/11"},
        {O::Localizacion, 4, "4/41"},
        {O::Localizacion, 5, ""},
        // By series and number; the lines of a header in the order they were written.
        {O::SerieNumero, 3, "1/11 1/12 2/0 3/31"},
        {O::SerieNumero, 4, "4/41"},
    };
    for (const auto &c : casos) {
        e.lista->SQL = S::listaMantenimiento(c.orden);
        e.abrir(c.empresa);
        // The order and company are streamed so a failure names its case.
        EXPECT_EQ(texto(e.filas()), c.filas) << static_cast<int>(c.orden) << " " << c.empresa;
    }
}

// Headers 1 and 3 both store customer 100; only the flag decides which table the names come from.
TEST(ListaMantenimientoRMAClientes, ClienteDeLaSuiteUOcasionalSegunLaMarcaAunqueCompartanId)
{
    RMA_EXIGIR_BASE_DATOS();
    ListaMantenimiento e;
    // Opens company 3 with the constructor's default statement.
    e.abrir();
    const struct
    {
        Fila fila;
        const char *campo;
        QVariant esperado;
    } casos[] = {
        {{1, 11}, "CODIGOCLIENTE", QStringLiteral("C100")},
        {{1, 11}, "CODIGOGRUPOCLIENTE", QStringLiteral("GR1")},
        {{1, 11}, "CODIGOCLIENTEOPCIONAL", QVariant()},
        {{1, 11}, "NOMBRECLIENTEOPCIONAL", QVariant()},
        // A NULL flag is a suite customer's.
        {{2, 0}, "CODIGOCLIENTE", QStringLiteral("C100")},
        {{2, 0}, "CODIGOCLIENTEOPCIONAL", QVariant()},
        {{3, 31}, "CODIGOCLIENTE", QVariant()},
        {{3, 31}, "NOMBRECLIENTE", QVariant()},
        {{3, 31}, "CODIGOGRUPOCLIENTE", QVariant()},
        {{3, 31}, "CODIGOCLIENTEOPCIONAL", QStringLiteral("O100")},
        {{3, 31}, "NOMBRECLIENTEOPCIONAL", QStringLiteral("Ocasional Cien")},
    };
    // Flag 1 (header 3) must give NULL for every suite customer column, including the group, and
    // the occasional code and name instead.
    for (const auto &c : casos)
        EXPECT_EQ(e.valor(c.fila, QString::fromLatin1(c.campo)), c.esperado)
            << c.fila.first << "/" << c.fila.second << " " << c.campo;
}

// Codes such as C100, PANT, RATO, TECL, T5, SAT and CEN come from the base environment's rows; the
// others come from this fixture's seeds.
TEST(ListaMantenimientoRMAClientes, NombresEnlazadosYColumnasDeCabeceraYLineaSinConfundir)
{
    RMA_EXIGIR_BASE_DATOS();
    ListaMantenimiento e;
    // Opens company 3 before the case loop reads its rows.
    e.abrir();
    // Held as a QVariant so it compares directly with the value read from the list.
    const QVariant dia = ListaMantenimiento::kDia;
    const struct
    {
        Fila fila;
        const char *campo;
        QVariant esperado;
    } casos[] = {
        {{1, 11}, "CODIGOSERIE", QStringLiteral("A")},
        {{3, 31}, "CODIGOSERIE", QStringLiteral("W")},
        {{1, 11}, "CODIGOASUNTO", QStringLiteral("GAR")},
        {{1, 11}, "NOMBREASUNTO", QStringLiteral("Garantía")},
        {{1, 11}, "CODIGOAGENCIA", QStringLiteral("MRW")},
        {{1, 11}, "CODIGOCLIENTECOMPRA", QStringLiteral("C101")},
        {{1, 11}, "NOMBRECLIENTECOMPRA", QStringLiteral("Comprador Final")},
        {{1, 11}, "ARTECODIGO", QStringLiteral("PANT")},
        {{1, 11}, "ARTENOMBRE", QStringLiteral("Pantalla 24 pulgadas")},
        {{1, 11}, "CODIGOFAMILIA", QStringLiteral("MON")},
        {{1, 11}, "NOMBREFAMILIA", QStringLiteral("Monitores")},
        {{1, 11}, "CODIGOMARCA", QStringLiteral("ACM")},
        {{1, 11}, "NOMBREMARCA", QStringLiteral("Acme")},
        {{1, 12}, "CODIGOMARCA", QVariant()},
        {{1, 11}, "NUMENUMEROSERIE", QStringLiteral("SN-PANT-1")},
        {{1, 11}, "CODIGOTECNICO", QStringLiteral("T5")},
        {{1, 11}, "NOMBRETECNICO", QStringLiteral("Juan Técnico")},
        {{1, 11}, "CODIGOALMACENENTRADA", QStringLiteral("SAT")},
        {{1, 11}, "AVECODIGO", QStringLiteral("NOEN")},
        {{1, 11}, "AVENOMBRE", QStringLiteral("No enciende")},
        {{1, 11}, "LOCACODIGO", QStringLiteral("EB1")},
        {{1, 11}, "LOCANOMBRE", QStringLiteral("Estantería B")},
        {{3, 31}, "ARTECODIGO", QStringLiteral("RATO")},
        {{3, 31}, "ARTNCODIGO", QStringLiteral("TECL")},
        {{3, 31}, "ARTNNOMBRE", QStringLiteral("Teclado inalámbrico")},
        {{3, 31}, "NUMNNUMEROSERIE", QStringLiteral("SN-TECL-9")},
        {{3, 31}, "CODIGOALMACENDEVOLUCION", QStringLiteral("CEN")},
        {{3, 31}, "NOMBREALMACENDEVOLUCION", QStringLiteral("Central")},
        {{2, 0}, "ARTECODIGO", QVariant()},
        {{2, 0}, "LINEA", QVariant()},
        // Columns both tables have come out under their own names.
        {{1, 12}, "FECHAENVIOLINEAS", dia},
        {{1, 12}, "FECHAENVIO", QVariant()},
        {{3, 31}, "FECHAENVIO", dia},
        {{3, 31}, "FECHAENVIOLINEAS", QVariant()},
        {{1, 12}, "SOLUCIONADOLINEAS", 1},
        {{1, 12}, "SOLUCIONADO", 0},
        {{2, 0}, "SOLUCIONADO", 1},
        {{1, 12}, "ESTADOLINEAS", QStringLiteral("Caja abierta")},
        {{1, 12}, "ESTADO", QStringLiteral("P")},
        {{2, 0}, "ESTADO", QStringLiteral("C")},
        {{1, 11}, "ESTADOARTICULO", QStringLiteral("E")},
    };
    // Strings are trimmed so fixed-width padding does not break equality. Values are turned into
    // int only when an int is expected and the value is not NULL, so a NULL still fails against 0
    // or 1.
    for (const auto &c : casos) {
        QVariant v = e.valor(c.fila, QString::fromLatin1(c.campo));
        if (v.typeId() == QMetaType::QString) v = v.toString().trimmed();
        if (c.esperado.typeId() == QMetaType::Int && !v.isNull()) v = v.toInt();
        EXPECT_EQ(v, c.esperado) << c.fila.first << "/" << c.fila.second << " " << c.campo;
    }
}

// Needs the seeded rows only to open the list; the assertions are about its fields.
TEST(ListaMantenimientoRMAClientes, ColumnasDeLaRejillaYCasillasSonCamposFiltrablesDeLaLista)
{
    RMA_EXIGIR_BASE_DATOS();
    ListaMantenimiento e;
    e.abrir();
    // Two fields of one name would make the list show and filter one for the other.
    QSet<QString> nombres;
    for (int i = 0; i < e.lista->numeroCampos(); ++i)
        nombres.insert(e.lista->campo(i).nombre());
    EXPECT_EQ(nombres.size(), e.lista->numeroCampos());
    EXPECT_EQ(S::origenesListaMantenimiento().size(), e.lista->numeroCampos());

    // Each column definition must split into three tab-separated parts, the first being a field
    // the list has, with an origin and a filter type other than none.
    auto f = e.herramientas();
    const QStringList casillas = S::camposCasillaListaMantenimiento();
    for (const QString &c : S::columnasListaMantenimiento()) {
        const QStringList partes = c.split(QLatin1Char('\t'));
        ASSERT_EQ(partes.size(), 3) << c.toStdString();
        const QString campo = partes[0];
        ASSERT_TRUE(e.lista->tieneCampo(campo)) << campo.toStdString();
        EXPECT_FALSE(f->origen(campo).isEmpty()) << campo.toStdString();
        EXPECT_NE(f->tipoFiltro(campo), TipoFiltroCampo::Ninguno) << campo.toStdString();
    }
    // Checkbox fields must be 16-bit integers and filter as logical values.
    for (const QString &c : casillas) {
        ASSERT_TRUE(e.lista->tieneCampo(c)) << c.toStdString();
        EXPECT_EQ(e.lista->campo(c).tipo(), TipoDato::Entero16) << c.toStdString();
        EXPECT_EQ(f->tipoFiltro(c), TipoFiltroCampo::Logico) << c.toStdString();
    }
}

// Filters are applied through FiltroLista only; the list is opened once after resetting and then
// refreshed by each aplicarCondiciones.
TEST(ListaMantenimientoRMAClientes, FiltrarPorColumnasDeLaListaDaSusFilas)
{
    RMA_EXIGIR_BASE_DATOS();
    ListaMantenimiento e;
    auto f = e.herramientas();
    // Resetting first installs the main company filter before the first open.
    ASSERT_TRUE(f->ReiniciarFiltro());
    e.lista->abrir();
    const QDate dia = ListaMantenimiento::kDia.date();
    const struct
    {
        const char *campo;
        std::function<LineaFiltro(const QString &)> linea;
        const char *filas;
    } casos[] = {
        // Header and line dates of one name: each filter finds only its own table's.
        {"FECHAENVIOLINEAS", [&](const QString &o) { return filtro::lineaFecha(o, dia, dia); },
         "1/12"},
        {"FECHAENVIO", [&](const QString &o) { return filtro::lineaFecha(o, dia, dia); }, "3/31"},
        // Articles are joined twice: returned and new.
        {"ARTECODIGO",
         [](const QString &o) { return filtro::lineaTexto(o, QStringLiteral("TECL"), false); },
         "1/12"},
        {"ARTNCODIGO",
         [](const QString &o) { return filtro::lineaTexto(o, QStringLiteral("tecl"), false); },
         "3/31"},
        {"SOLUCIONADOLINEAS", [](const QString &o) { return filtro::lineaLogico(o, true); },
         "1/12"},
        {"SOLUCIONADO", [](const QString &o) { return filtro::lineaLogico(o, true); }, "2/0"},
        {"CODIGOCLIENTEOPCIONAL",
         [](const QString &o) { return filtro::lineaTexto(o, QStringLiteral("O1*"), false); },
         "3/31"},
        {"NOMBRECLIENTE",
         [](const QString &o) { return filtro::lineaTexto(o, QStringLiteral("Taller*"), false); },
         "2/0 1/12 1/11"},
        {"ESTADOARTICULO",
         [](const QString &o) { return filtro::lineaTexto(o, QStringLiteral("E"), false); },
         "1/11"},
    };
    // The case table expects only the current case's rows, which holds only if each
    // aplicarCondiciones replaces the previous conditions rather than adding to them.
    for (const auto &c : casos) {
        const QString campo = QString::fromLatin1(c.campo);
        const QString origen = f->origen(campo);
        ASSERT_FALSE(origen.isEmpty()) << c.campo;
        // ARTNCODIGO with "tecl" finds the TECL code, so text matching here ignores case. "O1*"
        // and "Taller*" show '*' used as a prefix wildcard. The suite customer name excludes
        // header 3, whose suite columns are NULL.
        const LineaFiltro l = c.linea(origen);
        ASSERT_TRUE(f->aplicarCondiciones({l.condicion}, {l.valorLegible})) << c.campo;
        EXPECT_EQ(texto(e.filas()), c.filas) << c.campo;
        // The row count the list asks before opening a large filter is of the same rows.
        EXPECT_EQ(f->contarRegistros(), e.lista->recuento()) << c.campo;
        // SQL holds the statement as lines; the order clause must stay last after the filter's
        // conditions are added.
        EXPECT_TRUE(e.lista->SQL.last().startsWith(QLatin1String("ORDER BY"))) << c.campo;
    }
    EXPECT_EQ(mostrado(e), "");
    // Resetting drops the filters, and the list returns to all four company 3 rows in location
    // order.
    ASSERT_TRUE(f->ReiniciarFiltro());
    e.lista->abrir();
    EXPECT_EQ(texto(e.filas()), "2/0 1/12 3/31 1/11");
}

// Sorting is done on the open list through the tools; the final filter checks that the chosen
// order survives.
TEST(ListaMantenimientoRMAClientes, OrdenarPorColumnasDeLaListaYFiltrarDespuesConservaElOrden)
{
    RMA_EXIGIR_BASE_DATOS();
    ListaMantenimiento e;
    auto f = e.herramientas();
    // Resets to the company filter before opening, as in the filter test.
    f->ReiniciarFiltro();
    e.lista->abrir();
    const struct
    {
        QStringList campos;
        bool ascendente;
        const char *filas;
    } casos[] = {
        {{QStringLiteral("ARTECODIGO")}, true, "2/0 1/11 3/31 1/12"},
        {{QStringLiteral("ARTECODIGO")}, false, "1/12 3/31 1/11 2/0"},
        {{QStringLiteral("LOCACODIGO"), QStringLiteral("LINEA")}, true, "2/0 3/31 1/12 1/11"},
        {{QStringLiteral("FECHAENVIO"), QStringLiteral("IDLINRMA")}, true, "2/0 1/11 1/12 3/31"},
        {{QStringLiteral("FECHAENVIOLINEAS"), QStringLiteral("IDLINRMA")},
         true,
         "2/0 1/11 3/31 1/12"},
        {{QStringLiteral("IDLINRMA")}, false, "3/31 1/12 1/11 2/0"},
    };
    // The expected rows put NULL first when ascending. ARTECODIGO gives 2/0, then PANT, RATO and
    // TECL; descending is the exact reverse. On FECHAENVIO only header 3 has a date, so 2/0, 1/11
    // and 1/12 come first, ordered by IDLINRMA.
    for (const auto &c : casos) {
        ASSERT_TRUE(f->ordenarPorCampos(c.campos, c.ascendente))
            << c.campos.join(u',').toStdString();
        EXPECT_EQ(texto(e.filas()), c.filas) << c.campos.join(u',').toStdString();
    }
    // A filter applied to the sorted list keeps the sort, which stays the last line.
    const LineaFiltro l =
        filtro::lineaTexto(f->origen(QStringLiteral("CODIGOSERIE")), QStringLiteral("A"), false);
    // The last sort was IDLINRMA descending, so series A keeps 1/12 1/11 2/0 and drops 3/31.
    ASSERT_TRUE(f->aplicarCondiciones({l.condicion}, {l.valorLegible}));
    EXPECT_EQ(texto(e.filas()), "1/12 1/11 2/0");
    EXPECT_EQ(mostrado(e), "");
}

// Runs without a database; only the statements' code texts are checked.
TEST(ListaMantenimientoRMAClientes, TextosDeSituacionYEstado)
{
    const struct
    {
        const char *campo;
        QVariant valor;
        const char16_t *texto;
    } casos[] = {
        {"ESTADOARTICULO", QStringLiteral("P"), u"Pendiente de Gestión"},
        {"ESTADOARTICULO", QStringLiteral("E"), u"Enviado al Proveedor"},
        {"ESTADOARTICULO", QStringLiteral("S"), u"Abonado / Sin Arreglo / Sin Avería"},
        {"EstadoArticulo", QStringLiteral("N"), u"No Recepcionado"},
        {"ESTADO", QStringLiteral("P"), u"Pendiente Solución"},
        {"ESTADO", QStringLiteral("C "), u"Solucionado"},
        // Unknown codes and uncoded fields show what is stored.
        {"ESTADOARTICULO", QStringLiteral("Z"), u"Z"},
        {"ESTADOARTICULO", QVariant(), u""},
        {"ESTADOLINEAS", QStringLiteral("C"), u"C"},
    };
    // The cases show that field names match regardless of case ("EstadoArticulo") and that the
    // value is trimmed ("C " gives the solved text). An unknown code returns the stored value,
    // NULL returns an empty text, and a field without codes (ESTADOLINEAS) returns its value.
    for (const auto &c : casos)
        EXPECT_EQ(S::textoCodigoListaMantenimiento(QString::fromLatin1(c.campo), c.valor),
                  QString::fromUtf16(c.texto))
            << c.campo;
    // ESTADOARTICULO has 11 codes in the table, more than the four checked above.
    EXPECT_EQ(S::textosCodigosListaMantenimiento().value(QStringLiteral("ESTADOARTICULO")).size(),
              11);
}
