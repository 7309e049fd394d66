/*
 * The search without a window: buscar parses SQLSinVentana (or SQL), builds its statement from the
 * search text and options, opens it in m_consulta and locates the text in the first column,
 * falling back to the bar-code conditions. A found row is copied by adoptarFila into
 * ResultadoBusqueda, whose columns are rebuilt from that query each time. m_cargado says whether
 * that copy is current; liberar and confirmarCargado close both datasets and clear it. Errors
 * never leave buscar: it releases everything, shows them and answers false.
 */
#include "resolucion/BusquedaLookup.h"

#include "data/ErrorBaseDatos.h"
#include "data/Mensajes.h"
#include "data/OperacionAbortada.h"
#include "data/ServicioMensajes.h"
#include "data/TbvIBQuery.h"

namespace rma {

void ResultadoBusqueda::estructuraDe(const ConjuntoDatos &origen)
{
    // The table is closed before its columns change, so the next abrir defines it afresh through
    // abrirDatos from m_columnas.
    if (activo()) cerrar();
    m_columnas.clear();
    for (int i = 0; i < origen.numeroCampos(); ++i) {
        const Campo &c = origen.campo(i);
        InfoColumna info;
        info.nombre = c.nombre();
        // An aliased field keeps its alias as the column name while campo records the underlying
        // column; without one both are the field's name.
        info.campo = c.columnaOrigen().isEmpty() ? c.nombre() : c.columnaOrigen();
        info.tabla = c.tabla();
        info.tipo = c.tipo();
        // Only texts are capped: a 10000-character text column gets length 8190, a 40-character
        // one keeps 40.
        info.longitud = c.esTexto() && c.tamano() > BusquedaLookup::kLongitudMaximaTexto
                            ? BusquedaLookup::kLongitudMaximaTexto
                            : c.tamano();
        // BlobTexto is held as plain text.
        if (c.tipo() == TipoDato::BlobTexto) info.tipo = TipoDato::Texto;
        info.escala = c.escala();
        m_columnas.append(info);
    }
}

void ResultadoBusqueda::abrirDatos()
{
    definirCampos(m_columnas);
}

BusquedaLookup::BusquedaLookup(QObject *parent)
    : QObject(parent), m_resultado(new ResultadoBusqueda(this)),
      m_consulta(new TbvIBQuery(nullptr, this))
{
    setNombre(QStringLiteral("bvDBEditLookup"));
}

BusquedaLookup::~BusquedaLookup() = default;

void BusquedaLookup::setNombre(const QString &nombre)
{
    setObjectName(nombre);
    m_consulta->setObjectName(QStringLiteral("Q_") + nombre);
    m_resultado->setObjectName(QStringLiteral("DataSetResultado_") + nombre);
}

QString BusquedaLookup::textoCargado() const
{
    if (!m_cargado || !m_resultado->activo() || m_resultado->vacio()) return {};
    return m_resultado->campo(0).comoTexto();
}

void BusquedaLookup::adoptarFila(const ConjuntoDatos &origen)
{
    // Cleared first, so a copy that throws halfway is not reported as loaded.
    m_cargado = false;
    m_resultado->estructuraDe(origen);
    m_resultado->abrir();
    m_resultado->anadir();
    for (int i = 0; i < origen.numeroCampos(); ++i) {
        QVariant v = origen.campo(i).valor();
        // Values are cut to the capped column length: a 9000-character string keeps its first
        // 8190.
        if (v.typeId() == QMetaType::QString && v.toString().size() > kLongitudMaximaTexto)
            v = v.toString().left(kLongitudMaximaTexto);
        m_resultado->campo(i).fijarValor(v);
    }
    m_resultado->grabar();
    m_cargado = true;
}

void BusquedaLookup::liberar()
{
    if (m_resultado->activo()) m_resultado->cerrar();
    if (m_consulta->activo()) m_consulta->cerrar();
    m_cargado = false;
}

void BusquedaLookup::confirmarCargado()
{
    // The handler only sees a row adoptarFila finished; liberar runs either way.
    if (m_cargado && OnConfirmarCambios) OnConfirmarCambios();
    liberar();
}

bool BusquedaLookup::CargarDataSetResultadoSinVentana(const QString &TextoBusqueda,
                                                      bool Ejecutar_ConfirmarCambios, bool Ultimo,
                                                      bool Primero)
{
    return buscar(TextoBusqueda, false, Ultimo, Primero, Ejecutar_ConfirmarCambios, nullptr);
}

std::optional<QString> BusquedaLookup::autocompletar(const QString &parcial)
{
    QString encontrado;
    // parcial makes localizar match on a prefix; a false answer means no row begins with the text
    // or an error was shown.
    if (!buscar(parcial, true, false, false, false, &encontrado)) return std::nullopt;
    return encontrado;
}

bool BusquedaLookup::abrirConsulta(const SentenciaBusqueda &s)
{
    if (m_consulta->activo()) m_consulta->cerrar();
    m_consulta->limpiarParametros();
    m_consulta->SQL = s.lineas;
    // ParametrosSQL is applied first and the statement's own parameters after it, so a shared name
    // is set last by the statement.
    for (auto it = ParametrosSQL.cbegin(); it != ParametrosSQL.cend(); ++it)
        m_consulta->ParamByName(it.key(), it.value());
    for (auto it = s.parametros.cbegin(); it != s.parametros.cend(); ++it)
        m_consulta->ParamByName(it.key(), it.value());
    m_consulta->abrir();
    return !m_consulta->vacio();
}

bool BusquedaLookup::buscarLeido(const QString &texto)
{
    // With no conditions or a blank text there is nothing to try.
    if (CondicionesLectorCodigos.isEmpty() || texto.trimmed().isEmpty()) return false;
    const ConsultaBusqueda consulta =
        ConsultaBusqueda::analizar(SQLSinVentana.isEmpty() ? SQL : SQLSinVentana);
    for (const QString &condicion : CondicionesLectorCodigos) {
        SentenciaBusqueda s;
        s.lineas = consulta.lineas;
        bool hayWhere = consulta.tieneWhere;
        // The condition opens a WHERE or extends the query's existing one; the company filters
        // then always follow with AND.
        s.lineas.append((hayWhere ? QStringLiteral("AND (") : QStringLiteral("WHERE (")) +
                        condicion + QLatin1Char(')'));
        hayWhere = true;
        for (const QString &f :
             filtrosEmpresa(consulta, OpcionesBusqueda, ValorGrupoEmpresas, s.parametros))
            s.lineas.append(QStringLiteral("AND ") + f);
        if (!consulta.lineaGroup.isEmpty()) s.lineas.append(consulta.lineaGroup);
        if (!consulta.lineaOrder.isEmpty()) s.lineas.append(consulta.lineaOrder);
        s.parametros.insert(QStringLiteral("ParCodigoLeido"), texto.trimmed());
        // The first condition that returns rows wins, and m_consulta stays open on its first row
        // for adoptarFila.
        if (abrirConsulta(s)) {
            m_consulta->primero();
            return true;
        }
    }
    return false;
}

bool BusquedaLookup::buscar(const QString &texto, bool parcial, bool ultimo, bool primero,
                            bool ejecutarConfirmar, QString *encontrado)
{
    // Without a transaction or SQL nothing runs and m_cargado keeps its value.
    if (!configurada()) return false;
    m_cargado = false;
    try {
        if (m_consulta->activo()) m_consulta->cerrar();
        m_consulta->setTransaccion(DataBase);
        m_consulta->limpiarParametros();
        // A double quote is the start of a dialect-1 literal in hand-written queries; the
        // search drops the first one, the located text keeps it.
        QString busqueda = texto;
        const int comilla = busqueda.indexOf(QLatin1Char('"'));
        if (comilla >= 0) busqueda.remove(comilla, 1);

        const ConsultaBusqueda consulta =
            ConsultaBusqueda::analizar(SQLSinVentana.isEmpty() ? SQL : SQLSinVentana);
        const SentenciaBusqueda s =
            sentenciaSinVentana(consulta, busqueda, OpcionesBusqueda, ValorGrupoEmpresas);
        abrirConsulta(s);

        // The search text lost its first quote but the located text did not; with primero or
        // ultimo, localizar looks for that row's own first column instead.
        QString buscado = texto;
        if ((primero || ultimo) && !m_consulta->vacio()) {
            if (ultimo)
                m_consulta->ultimo();
            else
                m_consulta->primero();
            buscado = m_consulta->campo(0).comoTexto();
        }
        bool hallado = false;
        if (!m_consulta->vacio()) {
            const QString primerCampo = m_consulta->campo(0).nombre();
            hallado = m_consulta->localizar(QStringList{primerCampo}, QVariantList{buscado}, true,
                                            parcial);
        }
        // Bar-code conditions only back up a whole-text search without primero or ultimo;
        // buscarLeido reopens m_consulta with its own statement.
        if (!hallado && !parcial && !primero && !ultimo) hallado = buscarLeido(texto);
        if (hallado) {
            adoptarFila(*m_consulta);
            if (encontrado) *encontrado = m_consulta->campo(0).comoTexto();
            // With confirmation the row is handed over and then dropped, so cargado() is false
            // after a call that answered true.
            if (ejecutarConfirmar) {
                if (OnConfirmarCambios) OnConfirmarCambios();
                if (m_resultado->activo()) m_resultado->cerrar();
                m_cargado = false;
            }
        }
        // Only DataSetResultado keeps the row; the list query is closed once found or not.
        m_consulta->cerrar();
        return hallado;
    } catch (const OperacionAbortada &) {
        liberar();
        return false;
    } catch (const std::exception &e) {
        liberar();
        // A character the database cannot hold is the typed text's fault, said as such.
        const auto *eb = dynamic_cast<const ErrorBaseDatos *>(&e);
        // A conversion error goes to TraducirErrorBaseDatos instead of the generic warning below.
        if (eb && eb->tipo() == TipoErrorBaseDatos::Conversion) {
            TraducirErrorBaseDatos(*eb);
            return false;
        }
        ServicioMensajes::instancia()->avisar(
            QStringLiteral("Error al Cargar el DataSet Resultado \"Sin Ventana\":\r\n") +
            objectName() + QStringLiteral("\r\n") + textoDeError(e));
        return false;
    }
}

} // namespace rma
