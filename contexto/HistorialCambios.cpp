/*
 * Builds a readable change history for customer RMA headers and lines and inserts one
 * HISTORIAL_RMA row for each recorded change. ControlHistorialDeCambios dispatches three dataset
 * events. The snapshot phase stores the row's identifiers in m_instantaneas, keyed by dataset, and
 * outside insertion also stores every field as "label = value". The save phase takes that snapshot
 * out and either compares field texts by position or writes a fixed creation summary. The deletion
 * phase turns the snapshot into a record. Every path ends in escribir, which joins the notes and
 * binds the insert, so the snapshot must come before the save or delete of the same dataset.
 */
#include "contexto/HistorialCambios.h"

#include "contexto/ContextoTrabajo.h"
#include "data/ConjuntoDatos.h"
#include "data/Mensajes.h"
#include "data/Sentencia.h"

#include <QDateTime>

namespace rma {

namespace {

// These object names tell the header dataset from the lines dataset, and registrarBorrado checks
// kLineas on its own for the "Eliminada" title.
const QString kCabecera = QStringLiteral("IBDSETCabeceraRMAClientes");
const QString kLineas = QStringLiteral("IBDSETLineasRMAClientes");
// escribir appends this after every note, the last one included.
const QString kFinLinea = QStringLiteral("\r\n");

// Changes of these fields alone are not worth a record.
const QStringList &textosIgnorados()
{
    // These are matched by substring against each changed field text, so a save where only these
    // fields changed leaves no notes and writes no row.
    static const QStringList t = {QStringLiteral("Usuario Modificación = "),
                                  QStringLiteral("Fecha Modificación = "),
                                  QStringLiteral("Usuario Alta = "), QStringLiteral("NUMLOTENUEVO = ")};
    return t;
}

// What a deleted RMA or line keeps of its last state.
const QStringList &textosBorrado()
{
    // Only snapshot texts that contain one of these labels are copied into a deletion record;
    // every other field of the row is left out.
    static const QStringList t = {
        QStringLiteral("Fecha Alta = "), QStringLiteral("Cliente = "),
        QStringLiteral("Razón Social = "), QStringLiteral("Dirección = "),
        QStringLiteral("Localidad = "), QStringLiteral("Provincia = "), QStringLiteral("C.P. = "),
        QStringLiteral("NIF = "), QStringLiteral("Telef. Contacto = "),
        QStringLiteral("Notas RMA = ")};
    return t;
}

// This is a substring test, not a prefix test: "Cliente = " also matches a text such as "Id
// Cliente = 5".
bool contieneAlguno(const QString &texto, const QStringList &partes)
{
    for (const QString &p : partes)
        if (texto.contains(p)) return true;
    return false;
}

// A field the dataset lacks yields an empty text instead of failing, so the note keeps its label
// with nothing after it.
QString texto(const ConjuntoDatos &ds, const QString &campo)
{
    const Campo *c = ds.buscarCampo(campo);
    return c ? HistorialCambios::textoValor(c->valor()) : QString();
}

// A missing field gives a null QVariant, which toInt() turns into 0.
QVariant valor(const ConjuntoDatos &ds, const QString &campo)
{
    const Campo *c = ds.buscarCampo(campo);
    return c ? c->valor() : QVariant();
}

QString estadoLinea(const ConjuntoDatos &ds)
{
    // The result is "C" only when SOLUCIONADO is exactly 1; 0, null, a missing field or any other
    // number all give "P".
    return valor(ds, QStringLiteral("SOLUCIONADO")).toInt() == 1 ? QStringLiteral("C")
                                                                 : QStringLiteral("P");
}

// The descriptive texts that follow a changed id.
void anadirDescripciones(const QString &anadido, const ConjuntoDatos &ds, bool esCabecera,
                         QStringList &notas)
{
    // Each rule pairs an id label found in a changed text with the code and name fields of the
    // same dataset that describe the new id. A null second label means the rule adds only one
    // note.
    struct Regla
    {
        const char16_t *contiene;
        const char16_t *etiqueta1;
        const char16_t *campo1;
        const char16_t *etiqueta2;
        const char16_t *campo2;
    };
    static const Regla reglas[] = {
        {u"Id_Tecnico = ", u"Cód. Técnico = ", u"CODIGOTECNICO", u"Técnico = ", u"NOMBRETECNICO"},
        {u"Id_Numero_Serie_Nuevo = ", u"Nº Serie Nuevo = ", u"NUMNNUMEROSERIE", nullptr, nullptr},
        {u"Id_Articulo_Nuevo = ", u"Cód. Artículo Nuevo = ", u"ARTNCODIGO", u"Artículo Nuevo = ",
         u"ARTNNOMBRE"},
        {u"Id_Almacen_Devolucion = ", u"Cód. Almacén Devolución = ", u"CODIGOALMACENDEVOLUCION",
         u"Almacén Devolución = ", u"NOMBREALMACENDEVOLUCION"},
        {u"Id_Averia = ", u"Cód. Avería = ", u"AVECODIGO", u"Avería = ", u"AVENOMBRE"},
        {u"Id_Localizacion = ", u"Cód. Localización = ", u"LOCACODIGO", u"Localización = ",
         u"LOCANOMBRE"},
    };
    // Every matching rule runs. For example, a changed "Id_Tecnico = 7" adds "Cód. Técnico = "
    // plus CODIGOTECNICO, then "Técnico = " plus NOMBRETECNICO.
    for (const Regla &r : reglas) {
        if (!anadido.contains(QString::fromUtf16(r.contiene))) continue;
        notas << QString::fromUtf16(r.etiqueta1) + texto(ds, QString::fromUtf16(r.campo1));
        if (r.etiqueta2)
            notas << QString::fromUtf16(r.etiqueta2) + texto(ds, QString::fromUtf16(r.campo2));
    }
    // The transport agency's code and name columns have different names in the header and line
    // datasets, so this case is handled outside the table.
    if (anadido.contains(QStringLiteral("Id_Agencia_Transporte = "))) {
        notas << QStringLiteral("Cód. Agencia Transporte = ") +
                     texto(ds, esCabecera ? QStringLiteral("CODIGOAGENCIA")
                                          : QStringLiteral("CODIGOAGENCIATRANSPORTE"));
        notas << QStringLiteral("Agencia Transporte = ") +
                     texto(ds, esCabecera ? QStringLiteral("NOMBREAGENCIA")
                                          : QStringLiteral("NOMBREAGENCIATRANSPORTE"));
    }
}

QStringList textosCampos(const ConjuntoDatos &ds)
{
    // The texts are kept in dataset field order, because registrarGrabado compares them by index;
    // the snapshot and the save must see the same field order.
    QStringList textos;
    textos.reserve(ds.numeroCampos());
    for (int i = 0; i < ds.numeroCampos(); ++i)
        textos << HistorialCambios::textoCampo(ds.campo(i));
    return textos;
}

QString tituloLinea(const QString &linea, const QString &codigo)
{
    // For example, linea "3" and codigo "R-10" give "Línea [3] - RMA Nº. R-10".
    return QStringLiteral("Línea [") + linea + QStringLiteral("] - RMA Nº. ") + codigo;
}

} // namespace

HistorialCambios::HistorialCambios(Transaccion &transaccion) : m_sentencias(transaccion) {}

HistorialCambios::~HistorialCambios() = default;

QString HistorialCambios::textoValor(const QVariant &v)
{
    // A null value gives an empty text, which escribir stores as NULL in its nullable columns.
    if (v.isNull()) return {};
    switch (v.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime f = v.toDateTime();
        // A value at exactly 00:00:00 prints as a bare date; one at 9:05:07 prints the date
        // followed by " 9:05:07".
        return f.time() == QTime(0, 0) ? f.toString(QStringLiteral("dd/MM/yyyy"))
                                       : f.toString(QStringLiteral("dd/MM/yyyy H:mm:ss"));
    }
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("H:mm:ss"));
    case QMetaType::Double:
    case QMetaType::Float:
        // Up to 15 significant digits are kept, so 0.1 prints as "0,1" instead of its binary tail,
        // and 1234.5 prints as "1234,5" with no grouping.
        return QString::number(v.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    default:
        break;
    }
    // Built-in types such as int or QString keep the text QVariant gives them.
    QString t = v.toString();
    // Exact decimals print with a point: the history writes them as the screens do.
    if (v.userType() >= QMetaType::User) t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t;
}

QString HistorialCambios::textoCampo(const Campo &campo)
{
    // For example, label "Cliente" with value 42 gives "Cliente = 42". The label tables and rule
    // table in this file search for exactly this shape.
    return campo.etiqueta() + QStringLiteral(" = ") + textoValor(campo.valor());
}

void HistorialCambios::ControlHistorialDeCambios(int fase, int accion, ConjuntoDatos &ds)
{
    // An unknown phase is ignored. accion matters only to the snapshot phase and the save phase.
    switch (fase) {
    case FaseInstantanea:
        tomarInstantanea(accion, ds);
        break;
    case FaseGrabado:
        registrarGrabado(accion, ds);
        break;
    case FaseBorrado:
        registrarBorrado(ds);
        break;
    default:
        break;
    }
}

HistorialCambios::DatosCabecera HistorialCambios::leerCabecera(int idCabecera)
{
    // The header is read from the database by id, not from a dataset.
    const QVector<QVariant> f = m_sentencias.ejecutarUna(
        QStringLiteral("SELECT RMAASIGNADO, CLIENTEOCASIONALSN, CLIENTE, NOMBRE FROM "
                       "CABECERARMACLIENTES WHERE (IDCABRMA = :PARIDCABRMA);"),
        {{QStringLiteral("PARIDCABRMA"), idCabecera}});
    // When no header has that id, every field comes back empty.
    if (f.isEmpty()) return {};
    // The columns come back in SELECT order: code, occasional flag, customer, name. Only the flag
    // and the customer go through textoValor.
    return {f.value(0).toString(), textoValor(f.value(1)), textoValor(f.value(2)),
            f.value(3).toString()};
}

void HistorialCambios::tomarInstantanea(int accion, ConjuntoDatos &ds)
{
    Instantanea n;
    if (ds.objectName() == kCabecera) {
        n.idCabecera = valor(ds, QStringLiteral("IDCABRMA")).toInt();
        n.codigoRMA = texto(ds, QStringLiteral("RMAASIGNADO"));
        n.situacion = QStringLiteral("L");
        n.notasRMA = texto(ds, QStringLiteral("NOTASRMA"));
        n.estado = texto(ds, QStringLiteral("ESTADO"));
    } else {
        // A line links to its header through CABRMA, so the RMA code has to be read from the
        // header row.
        n.idCabecera = valor(ds, QStringLiteral("CABRMA")).toInt();
        n.idLinea = valor(ds, QStringLiteral("IDLINRMA"));
        // An insertion snapshot never gets texts, so registrarBorrado never reaches this code and
        // registrarGrabado reads the header itself; the query is skipped for it.
        if (accion != AccionAlta) n.codigoRMA = leerCabecera(n.idCabecera).codigoRMA;
        n.situacion = texto(ds, QStringLiteral("ESTADOARTICULO"));
        n.idArticulo = valor(ds, QStringLiteral("ARTICULOENTRADA"));
        n.codigoArticulo = texto(ds, QStringLiteral("ARTECODIGO"));
        n.nombreArticulo = texto(ds, QStringLiteral("NOMBREARTICULO"));
        n.estado = estadoLinea(ds);
    }
    // operator[] creates or overwrites this dataset's entry, so a second snapshot before a save
    // replaces the first.
    Instantanea &guardada = m_instantaneas[&ds];
    guardada = n;
    // An insertion keeps only identifiers, because there is no earlier state to compare with.
    if (accion == AccionAlta) return;
    try {
        // If collecting the texts throws, the entry keeps the empty list from n. A later
        // modification then lists every field as changed, and a deletion writes nothing.
        guardada.textos = textosCampos(ds);
    } catch (const std::exception &e) {
        MostrarAviso(QStringLiteral("Error al cargar ListaDatos Tipo 0"), textoDeError(e));
    }
}

void HistorialCambios::registrarGrabado(int accion, ConjuntoDatos &ds)
{
    const bool esCabecera = ds.objectName() == kCabecera;
    Registro r;
    // The type is "C" for creation and "M" otherwise; a modification that touches "Recepcionado =
    // " is switched to "R" below.
    r.tipo = accion == AccionAlta ? QStringLiteral("C") : QStringLiteral("M");
    QString codigo;
    DatosCabecera cabecera;
    if (esCabecera) {
        r.idCabecera = valor(ds, QStringLiteral("IDCABRMA")).toInt();
        codigo = texto(ds, QStringLiteral("RMAASIGNADO"));
    } else {
        r.idCabecera = valor(ds, QStringLiteral("CABRMA")).toInt();
        // Line records need the header's code and customer data, which the line dataset does not
        // carry.
        cabecera = leerCabecera(r.idCabecera);
        codigo = cabecera.codigoRMA;
    }

    Instantanea instantanea;
    // The snapshot is removed whether or not a record results, so the next edit of this dataset
    // needs a fresh snapshot.
    if (auto it = m_instantaneas.find(&ds); it != m_instantaneas.end()) {
        instantanea = std::move(it->second);
        m_instantaneas.erase(it);
    }
    if (accion == AccionModificacion) {
        try {
            const QStringList &antes = instantanea.textos;
            for (int i = 0; i < ds.numeroCampos(); ++i) {
                const QString ahora = textoCampo(ds.campo(i));
                // Fields are compared by position. Fields beyond the snapshot's length, or all
                // fields when there is no snapshot, count as changed.
                if (i < antes.size() && ahora == antes[i]) continue;
                if (contieneAlguno(ahora, textosIgnorados())) continue;
                r.notas << ahora;
                // One received field marks the whole record "R", even when other fields changed as
                // well.
                if (ahora.contains(QStringLiteral("Recepcionado = "))) r.tipo = QStringLiteral("R");
                // The descriptive notes follow the id that triggered them; a changed "Id_Averia =
                // 4" is followed by its code and its name.
                anadirDescripciones(ahora, ds, esCabecera, r.notas);
            }
        } catch (const std::exception &e) {
            MostrarAviso(QStringLiteral("Error al cargar Notas Tipo 2"), textoDeError(e));
        }
    } else if (esCabecera) {
        r.notas << QStringLiteral("Alta RMA Nº.  = ") + codigo
                << QStringLiteral("Fecha de Alta = ") + texto(ds, QStringLiteral("FECHAALTA"));
        const QString referencia = texto(ds, QStringLiteral("REFERENCIA"));
        // An empty reference is left out; the other creation labels are written even when their
        // values are empty.
        if (!referencia.isEmpty()) r.notas << QStringLiteral("Referencia = ") + referencia;
        r.notas << QStringLiteral("Almacén = ") + texto(ds, QStringLiteral("CODIGOALMACEN")) +
                       QStringLiteral(" - ") + texto(ds, QStringLiteral("NOMBREALMACEN"))
                << QStringLiteral("Cliente Ocasional SN = ") +
                       texto(ds, QStringLiteral("CLIENTEOCASIONALSN"))
                << QStringLiteral("Id Cliente = ") + texto(ds, QStringLiteral("CLIENTE"))
                << QStringLiteral("Nombre Cliente = ") + texto(ds, QStringLiteral("NOMBRE"));
    } else {
        // The customer data come from leerCabecera, because the line dataset does not hold them.
        r.notas << QStringLiteral("Alta Línea [") + texto(ds, QStringLiteral("LINEA")) +
                       QStringLiteral("] - RMA Nº.  = ") + codigo
                << QStringLiteral("Fecha de Alta = ") + texto(ds, QStringLiteral("FECHAASIGNACION"))
                << QStringLiteral("Almacén de Entrada = ") +
                       texto(ds, QStringLiteral("CODIGOALMACENENTRADA")) + QStringLiteral(" - ") +
                       texto(ds, QStringLiteral("NOMBREALMACENENTRADA"))
                << QStringLiteral("Cliente Ocasional SN = ") + cabecera.ocasional
                << QStringLiteral("Id Cliente = ") + cabecera.cliente
                << QStringLiteral("Nombre Cliente = ") + cabecera.nombre;
    }
    // Only a modification can reach this point with no notes; creation always fills some.
    if (r.notas.isEmpty()) return;

    if (esCabecera) {
        // A header record always stores situation "L".
        r.situacion = QStringLiteral("L");
        r.notasRMA = texto(ds, QStringLiteral("NOTASRMA"));
        r.tabla = QStringLiteral("Cabecera RMA Nº. ") + codigo;
        r.estado = texto(ds, QStringLiteral("ESTADO"));
    } else {
        r.idLinea = valor(ds, QStringLiteral("IDLINRMA"));
        r.situacion = texto(ds, QStringLiteral("ESTADOARTICULO"));
        // The title uses the RMA code read from the header, so it stays correct when only the line
        // was saved.
        r.tabla = tituloLinea(texto(ds, QStringLiteral("LINEA")), codigo);
        r.idArticulo = valor(ds, QStringLiteral("ARTICULOENTRADA"));
        r.nombreArticulo = texto(ds, QStringLiteral("NOMBREARTICULO"));
        r.estado = estadoLinea(ds);
    }
    escribir(r);
}

void HistorialCambios::registrarBorrado(ConjuntoDatos &ds)
{
    // Without a snapshot there is nothing to describe, so no record is written.
    const auto it = m_instantaneas.find(&ds);
    if (it == m_instantaneas.end()) return;
    const Instantanea s = std::move(it->second);
    m_instantaneas.erase(it);
    // A snapshot from an insertion, or one whose texts failed to load, is empty: the entry is
    // dropped without a record.
    if (s.textos.isEmpty()) return;
    const bool esCabecera = ds.objectName() == kCabecera;
    Registro r;
    r.tipo = QStringLiteral("E");
    r.idCabecera = s.idCabecera;
    QString titulo;
    try {
        if (esCabecera) r.notas << QStringLiteral("Eliminado RMA Nº. = ") + s.codigoRMA;
        for (const QString &t : s.textos) {
            // The line-number text becomes the title instead of a note. For example, "Línea = 3"
            // with code "R-10" gives "Línea = 3 - RMA Nº. = R-10".
            if (t.contains(QStringLiteral("Línea = "))) {
                titulo = t + QStringLiteral(" - RMA Nº. = ") + s.codigoRMA;
                continue;
            }
            if (contieneAlguno(t, textosBorrado())) r.notas << t;
        }
    } catch (const std::exception &e) {
        MostrarAviso(QStringLiteral("Error al cargar Notas Tipo 3"), textoDeError(e));
    }
    // Prepending puts the title first among the notes.
    if (ds.objectName() == kLineas) r.notas.prepend(QStringLiteral("Eliminada ") + titulo);
    if (esCabecera) {
        r.situacion = QStringLiteral("L");
        r.notasRMA = s.notasRMA;
        r.tabla = QStringLiteral("Cabecera RMA Nº. ") + s.codigoRMA;
    } else {
        r.idLinea = s.idLinea;
        r.situacion = s.situacion;
        r.tabla = titulo;
        r.idArticulo = s.idArticulo;
        r.nombreArticulo = s.nombreArticulo;
    }
    // The state comes from the snapshot for both kinds, because the deleted row can no longer be
    // read.
    r.estado = s.estado;
    escribir(r);
}

void HistorialCambios::escribir(const Registro &r)
{
    // The key is generated inside the insert by GEN_ID, which increments the generator by 1 for
    // each row.
    Sentencia &s = m_sentencias.preparada(QStringLiteral(
            "INSERT INTO HISTORIAL_RMA (IDHISTORIAL_RMA, ID_USUARIO, ID_CABRMA, ID_LINRMA, "
            "TIPOACCION, ESTADO, SITUACIONARTICULO, FECHA, NOTAS, NOTASRMA, TABLA, ID_ARTICULO, "
            "NOMBREARTICULO) VALUES (GEN_ID(GENIDHISTORIAL_RMA, 1), :ID_USUARIO, :ID_CABRMA, "
            ":ID_LINRMA, :TIPOACCION, :ESTADO, :SITUACIONARTICULO, :FECHA, :NOTAS, :NOTASRMA, "
            ":TABLA, :ID_ARTICULO, :NOMBREARTICULO)"));
    // Without a working context, the user column is stored as NULL.
    const ContextoTrabajo *ctx = ContextoTrabajo::actual();
    QString notas;
    // Every note ends with CRLF, so two notes "a" and "b" give "a\r\nb\r\n".
    for (const QString &n : r.notas)
        notas += n + kFinLinea;
    // Empty texts are stored as NULL instead of as empty strings.
    auto nulo = [](const QString &t) { return t.isEmpty() ? QVariant() : QVariant(t); };
    s.fijar(QStringLiteral("ID_USUARIO"), ctx ? QVariant(ctx->IdUsuario) : QVariant());
    s.fijar(QStringLiteral("ID_CABRMA"), r.idCabecera);
    s.fijar(QStringLiteral("ID_LINRMA"), r.idLinea);
    s.fijar(QStringLiteral("TIPOACCION"), r.tipo);
    // Only the first character of the state and the situation is kept, and an empty one becomes
    // NULL.
    s.fijar(QStringLiteral("ESTADO"), nulo(r.estado.left(1)));
    s.fijar(QStringLiteral("SITUACIONARTICULO"), nulo(r.situacion.left(1)));
    s.fijar(QStringLiteral("FECHA"), QDateTime::currentDateTime());
    s.fijar(QStringLiteral("NOTAS"), notas);
    s.fijar(QStringLiteral("NOTASRMA"), nulo(r.notasRMA));
    // Long RMA codes or article texts must not cost the change its record.
    s.fijar(QStringLiteral("TABLA"), r.tabla.left(35));
    s.fijar(QStringLiteral("ID_ARTICULO"), r.idArticulo);
    // The name is cut to 50 characters before the empty test.
    s.fijar(QStringLiteral("NOMBREARTICULO"), nulo(r.nombreArticulo.left(50)));
    s.ejecutar();
}

} // namespace rma
