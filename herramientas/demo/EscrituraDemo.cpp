/*
 * Holds the generic row writer, the order in which Escritor writes the tables, the print template
 * rows, and the two steps that follow the rows: moving the generators forward and granting rights.
 * An Insercion prepares one INSERT when it is built and binds the values by column name on each
 * call. It counts its rows and adds the count to the ResultadoDemo when it is destroyed. Each row
 * also ticks the shared Lote, which confirms a unit of work every 20000 rows. ajustarGeneradores
 * and concederPermisos work on the transaction alone, after the rows are in.
 */
#include "herramientas/demo/EscrituraDemo.h"

#include "data/ErrorDataSet.h"
#include "herramientas/demo/InternoDemo.h"

namespace rma::demo {

// Builds, for example, "INSERT INTO T (A, B) VALUES (:A, CAST(:B AS VARCHAR(1000)))" from the list
// {"A", "*B"}. The parameter names are the bare column names that operator() binds.
Insercion::Insercion(Transaccion &t, Lote &lote, ResultadoDemo &resultado, const QString &tabla,
                     std::initializer_list<const char *> columnas)
    : m_sentencia(t), m_lote(lote), m_resultado(resultado), m_tabla(tabla)
{
    QStringList marcas;
    for (const char *c : columnas) {
        // "*COLUMNA": a text blob sent as text, so the engine makes the blob (three calls
        // less per row, which over the network is most of the time of a row).
        const bool blob = *c == '*';
        // The leading star is dropped, so the column name and the parameter name never carry it.
        m_columnas.append(QString::fromLatin1(blob ? c + 1 : c));
        marcas.append(blob ? QStringLiteral("CAST(:%1 AS VARCHAR(1000))").arg(m_columnas.last())
                           : QLatin1Char(':') + m_columnas.last());
    }
    m_sentencia.preparar(QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") +
                         m_columnas.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                         marcas.join(QStringLiteral(", ")) + QLatin1Char(')'));
}
// Tables with no rows stay out of filasPorTabla. The total is summed in every case, which adds
// nothing for them.
Insercion::~Insercion()
{
    if (m_filas) m_resultado.filasPorTabla.append({m_tabla, m_filas});
    m_resultado.filas += m_filas;
}
void Insercion::operator()(std::initializer_list<QVariant> valores)
{
    // Both lists must have the same length. Otherwise the row is refused before anything is bound,
    // with "TABLA: n valores para m columnas.".
    if (static_cast<int>(valores.size()) != m_columnas.size())
        throw ErrorDataSet(QStringLiteral("%1: %2 valores para %3 columnas.")
                               .arg(m_tabla)
                               .arg(valores.size())
                               .arg(m_columnas.size()));
    int i = 0;
    // The values are bound by position against the column list, with each value taking the name of
    // its column.
    for (const QVariant &v : valores)
        m_sentencia.fijar(m_columnas[i++], v);
    m_sentencia.ejecutar();
    ++m_filas;
    // The row is counted towards the Lote only after it has been run, so a failed row does not
    // move the commit point.
    m_lote.fila();
}

// The tables are written in this fixed order, each in its own private method. terminar then
// confirms the rows written since the last multiple of 20000, which fila would otherwise leave in
// an open unit of work.
void Escritor::escribirTodo()
{
    referencias();
    clientes();
    proveedores();
    articulos();
    compras();
    ventas();
    movimientos();
    numerosSerie();
    plantillas();
    m_lote.terminar();
}

// Templates the module prints with, one of each kind per company. Their definitions are made
// with the report designer; the demo leaves them empty.
void Escritor::plantillas()
{
    Insercion form(m_t, m_lote, m_r, QStringLiteral("FORMULARIOS"),
                   {"IDFORMULARIOS", "NOMBRE", "FORMULARIO", "OBSERVACIONES", "GENERADOR",
                    "TIPOFORMULARIO", "EMPRESA", "FECHAALTA", "USUARIOALTA"});
    Insercion list(m_t, m_lote, m_r, QStringLiteral("LISTADOS"),
                   {"IDLISTADOS", "NOMBRE", "LISTADO", "OBSERVACIONES", "GENERADOR", "TIPOLISTADO",
                    "PRIVADO", "GRUPOEMPRESAS", "FECHAALTA", "USUARIOALTA"});
    const QString nota = u("Plantilla de ejemplo de la base de demostración, sin diseño.");
    int nf = 0;
    int nl = 0;
    // Each company gets three forms and four listings. The form and listing ids run on across
    // companies, so with two companies the forms are 1 to 6. Each template's content is an empty
    // QByteArray.
    for (int empresa : kEmpresas) {
        form(
            {++nf, u("Carta de RMA a proveedor"), QByteArray(), nota, 1, 4500, empresa, alta(), 1});
        form({++nf, u("Hoja de RMA de cliente"), QByteArray(), nota, 1, 4700, empresa, alta(), 1});
        form({++nf, u("Justificante de recepción"), QByteArray(), nota, 1, 4700, empresa, alta(),
              1});
        list({++nl, u("Histórico de series (proveedores)"), QByteArray(), nota, 1, 4600, 0, empresa,
              alta(), 1});
        list({++nl, u("Histórico de series (clientes)"), QByteArray(), nota, 1, 4650, 0, empresa,
              alta(), 1});
        list({++nl, u("Entregas del SAT al almacén"), QByteArray(), nota, 1, 4651, 0, empresa,
              alta(), 1});
        list({++nl, u("Historial de cambios de RMAs"), QByteArray(), nota, 1, 4652, 0, empresa,
              alta(), 1});
    }
}

// Generators continue after the ids the demo gave by hand.
void ajustarGeneradores(Transaccion &t)
{
    // Each triple is a generator, the table it numbers, and the table's id column.
    const char *const pares[][3] = {
        {"GENIDCLIENTES", "CLIENTES", "IDCLIENTES"},
        {"GENIDPERSONASCONTACTO", "PERSONASCONTACTO", "IDPERSONASCONTACTO"},
        {"GENIDAGENCIASTRANSPORTE", "AGENCIASTRANSPORTE", "IDAGENCIASTRANSPORTE"},
        {"GENIDAVERIAS", "AVERIASLOCALIZACIONES", "IDAVERIASLOCALIZACIONES"},
        {"GENIDACCESORIOS", "ACCESORIOS", "IDACCESORIOS"},
        {"GENIDNUMEROSSERIE", "NUMEROSSERIE", "IDNUMEROSSERIE"},
        {"GENIDMOVIMIENTOSALMACEN", "MOVIMIENTOSALMACEN", "IDMOVIMIENTOSALMACEN"},
        {"GENIDFORMULARIOS", "FORMULARIOS", "IDFORMULARIOS"},
        {"GENIDLISTADOS", "LISTADOS", "IDLISTADOS"},
        {"GENIDALBARANESVENTA", "ALBARANESVENTA", "IDALBARANESVENTA"},
        {"GENIDLINEASALBARANVENTA", "LINEASALBARANVENTA", "IDLINEASALBARANVENTA"},
    };
    for (const auto &p : pares) {
        const QString gen = QString::fromLatin1(p[0]);
        // COALESCE makes an empty table count as 0.
        const qint64 maximo = Sentencia::ejecutarUna(
                                  t, QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2")
                                         .arg(QString::fromLatin1(p[2]), QString::fromLatin1(p[1])))
                                  .value(0)
                                  .toLongLong();
        // GEN_ID with a step of 0 reads the generator's current value without changing it.
        const qint64 actual =
            Sentencia::ejecutarUna(
                t, QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(gen))
                .value(0)
                .toLongLong();
        // The generator only moves forward, by the gap. For example, a maximum of 120 with the
        // generator at 100 runs GEN_ID(…, 20), so the next value given is 121. A generator already
        // past the maximum is left as it is.
        if (maximo > actual)
            Sentencia::ejecutarUna(
                t,
                QStringLiteral("SELECT GEN_ID(%1, CAST(:AVANCE AS INTEGER)) FROM RDB$DATABASE")
                    .arg(gen),
                {{QStringLiteral("AVANCE"), maximo - actual}});
    }
}

// The suite's users log in with their own names: everything of the schema is granted to all.
void concederPermisos(Transaccion &t)
{
    // Each catalog query lists the user objects of one kind, with padding trimmed, and pairs it
    // with the GRANT that each name is put into.
    const struct
    {
        const char *consulta;
        const char *permiso;
    } objetos[] = {
        {"SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
         "ORDER BY 1",
         "GRANT ALL ON %1 TO PUBLIC"},
        {"SELECT TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = "
         "0 "
         "ORDER BY 1",
         "GRANT EXECUTE ON PROCEDURE %1 TO PUBLIC"},
        {"SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = "
         "0 "
         "ORDER BY 1",
         "GRANT USAGE ON GENERATOR %1 TO PUBLIC"},
        {"SELECT TRIM(RDB$EXCEPTION_NAME) FROM RDB$EXCEPTIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = "
         "0 "
         "ORDER BY 1",
         "GRANT USAGE ON EXCEPTION %1 TO PUBLIC"},
    };
    // All names are read before any GRANT runs, so no listing is still open while the grants
    // change the schema.
    QStringList sentencias;
    for (const auto &o : objetos) {
        Sentencia s(t);
        s.preparar(QString::fromLatin1(o.consulta));
        s.abrir();
        while (s.siguiente())
            sentencias.append(QString::fromLatin1(o.permiso).arg(s.valor(0).toString()));
    }
    for (const QString &sql : sentencias) {
        Sentencia s(t);
        s.preparar(sql);
        s.ejecutar();
    }
    // commitRetaining makes the grants durable and keeps the transaction open for the caller.
    t.commitRetaining();
}

} // namespace rma::demo
