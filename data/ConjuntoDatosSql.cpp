/*
 * Wraps a SELECT held as lines of text and run on a transaction, feeding its rows into the base
 * dataset in blocks of kFilasPorBloque while the cursor stays open. Opening prepares the select
 * once and reuses it while its text is unchanged and the statement is still valid, binds the named
 * parameters stored upper-cased in m_parametros, and reads the first block. Later blocks come
 * through leerFilas until the cursor runs dry, which sets m_todoLeido. Modifying statements are
 * prepared on first use and cached by their text, and take their values from the row, from the row
 * as read, or from the dataset's parameters.
 */
#include "data/ConjuntoDatosSql.h"

#include "data/CursorEspera.h"
#include "data/ErrorBaseDatos.h"
#include "data/ErrorDataSet.h"
#include "data/ParametrosNombrados.h"
#include "data/Sentencia.h"
#include "data/ServicioMensajes.h"

namespace rma {

ConjuntoDatosSql::ConjuntoDatosSql(Transaccion *transaccion, QObject *parent)
    : ConjuntoDatos(parent), m_transaccion(transaccion)
{
}

ConjuntoDatosSql::~ConjuntoDatosSql()
{
    // Unregisters from the transaction, if one was set, before the dataset goes away.
    if (m_transaccion) m_transaccion->retirarParticipante(this);
}

Transaccion &ConjuntoDatosSql::exigirTransaccion() const
{
    if (!m_transaccion)
        throw ErrorDataSet(QStringLiteral("%1: sin transacción.").arg(objectName()));
    return *m_transaccion;
}

void ConjuntoDatosSql::ParamByName(const QString &nombre, const QVariant &valor)
{
    // Names are stored upper-cased so lookups ignore case; setting a name again replaces its
    // value.
    m_parametros.insert(nombre.toUpper(), valor);
}

QVariant ConjuntoDatosSql::parametro(const QString &nombre) const
{
    return m_parametros.value(nombre.toUpper());
}

QStringList ConjuntoDatosSql::nombresParametros() const
{
    QStringList r;
    // Duplicates are dropped and first-appearance order is kept, so ":A ... :B ... :A" gives A, B.
    for (const QString &n : convertirParametrosNombrados(textoSql()).nombres)
        if (!r.contains(n)) r.append(n);
    return r;
}

bool ConjuntoDatosSql::preparado() const
{
    return m_select && m_select->preparada();
}

void ConjuntoDatosSql::prepararSelect()
{
    // The prepared select is kept only if it is still valid and its text equals the current SQL
    // lines; otherwise a new one replaces it and the old one is destroyed.
    if (preparado() && m_select->vigente() && m_select->sql() == textoSql()) return;
    m_select = std::make_unique<Sentencia>(exigirTransaccion());
    m_select->preparar(textoSql());
}

void ConjuntoDatosSql::abrirDatos()
{
    CursorEspera espera;
    prepararSelect();
    // A parameter never set with ParamByName is bound as an invalid QVariant.
    for (const QString &n : m_select->nombresParametros())
        m_select->fijar(n, m_parametros.value(n));
    m_select->abrir();
    m_todoLeido = false;
    definirCampos(m_select->columnas());
    // Blobs are read at once; other rows stay compact until a field is written.
    m_compactas = !m_select->tieneBlobs();
    // Only the first block is read here; the rest is fetched on demand through leerFilas.
    leerFilas(kFilasPorBloque);
}

void ConjuntoDatosSql::cerrarDatos()
{
    // Marking everything as read makes hayMasFilas false, so no fetch touches the closed cursor.
    m_todoLeido = true;
    // The statements stay prepared: opening the dataset again (the next record of a screen, the
    // same look-up with other values) then only runs them.
    if (m_select) m_select->cerrarCursor();
}

bool ConjuntoDatosSql::hayMasFilas() const
{
    return !m_todoLeido;
}

int ConjuntoDatosSql::leerFilas(int n)
{
    int leidas = 0;
    // Stops after n rows or at the end of the cursor: with 250 rows and n = 100, calls return 100,
    // 100, 50 and then 0.
    while (leidas < n && !m_todoLeido) {
        if (!m_select->siguiente()) {
            m_todoLeido = true;
            break;
        }
        if (m_compactas)
            agregarFilaCruda(m_select->filaCompacta());
        else
            agregarFila(m_select->fila());
        ++leidas;
    }
    return leidas;
}

QVariant ConjuntoDatosSql::decodificar(const QByteArray &crudo, int campo) const
{
    // A field beyond the select's columns, or no select at all, decodes to an invalid QVariant.
    if (!m_select || campo >= m_select->numeroColumnas()) return {};
    return m_select->decodificarCompacta(crudo, campo);
}

void ConjuntoDatosSql::refrescar()
{
    if (!activo()) return;
    comprobarModoNavegacion();
    // Key values and position are taken before the rows are emptied, since afterwards there is
    // nothing to read them from.
    QVariantList clave;
    for (const QString &c : CamposClave)
        clave.append(campo(c).valor());
    const int posicion = filaActual();
    CursorEspera espera;
    vaciarFilas();
    // The cursor is closed and reopened on the same prepared statement, with the parameters bound
    // again in case they changed.
    m_select->cerrarCursor();
    for (const QString &n : m_select->nombresParametros())
        m_select->fijar(n, m_parametros.value(n));
    m_select->abrir();
    m_todoLeido = false;
    leerFilas(kFilasPorBloque);
    restaurarNavegacion();
    if (vacio()) return;
    // With no key fields, or a key no longer found, the old position is used, clamped at 0 when
    // there was no current row.
    const bool hallada = !CamposClave.isEmpty() && localizar(CamposClave, clave);
    if (!hallada) moverA(std::max(0, posicion));
}

void ConjuntoDatosSql::trasDeshacer()
{
    if (!activo()) return;
    // What this dataset wrote was undone: forget the pending edit and read the rows again.
    ConjuntoDatos::cancelar();
    refrescar();
}

void ConjuntoDatosSql::ejecutarConFila(const QString &sql, const QVector<QVariant> &fila,
                                       const QVector<QVariant> &anterior,
                                       QVector<QVariant> *refresco)
{
    // operator[] creates an empty slot for a statement text seen for the first time, which the
    // check below fills.
    std::unique_ptr<Sentencia> &preparada = m_preparadas[sql];
    if (!preparada || !preparada->vigente()) {
        preparada = std::make_unique<Sentencia>(exigirTransaccion());
        preparada->preparar(sql);
    }
    Sentencia &s = *preparada;
    for (const QString &n : s.nombresParametros()) {
        // ":OLD_PRECIO" takes PRECIO from the row as read; if no field PRECIO exists the whole
        // name is looked up as a field, then as a parameter.
        if (n.startsWith(QLatin1String("OLD_"))) {
            if (Campo *c = buscarCampo(n.mid(4))) {
                s.fijar(n, anterior.value(c->indice()));
                continue;
            }
        }
        if (Campo *c = buscarCampo(n))
            s.fijar(n, fila.value(c->indice()));
        else
            s.fijar(n, m_parametros.value(n));
    }
    // A statement that returns rows: only its first row is copied into refresco, over the new
    // values, for the columns whose name matches a field.
    if (s.esConsulta()) {
        s.abrir();
        if (refresco && s.siguiente()) {
            *refresco = fila;
            for (int i = 0; i < s.numeroColumnas(); ++i)
                if (Campo *c = buscarCampo(s.columnas()[i].nombre))
                    (*refresco)[c->indice()] = c->convertir(s.valor(i));
        }
        s.cerrarCursor();
        return;
    }
    s.ejecutar();
    // A non-query with output columns gives one row of values, copied into refresco the same way.
    if (refresco && s.numeroColumnas() > 0) {
        // INSERT ... RETURNING gives back what triggers filled in.
        *refresco = fila;
        for (int i = 0; i < s.numeroColumnas(); ++i)
            if (Campo *c = buscarCampo(s.columnas()[i].nombre))
                (*refresco)[c->indice()] = c->convertir(s.valor(i));
    }
}

} // namespace rma
