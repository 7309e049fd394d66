/*
 * Runs the dataset state machine that database and in-memory datasets share: open and close,
 * on-demand fetching, navigation, and insert, edit, post, cancel and delete. Each step calls an
 * overridable hacer method that raises the matching event. A row is held as decoded values or as a
 * compact byte form read field by field; its first write decodes it whole. Fields are rebuilt only
 * when the column shape changes. Calculated fields are filled through alCalcularCampos while the
 * current row temporarily points at the row being computed. Moving away from a row posts or
 * cancels a pending edit first.
 */
#include "data/ConjuntoDatos.h"

#include "data/ErrorBaseDatos.h"
#include "data/ErrorDataSet.h"
#include "data/TListaAccesoCampos.h"

namespace rma {

namespace {

// Restores a flag on scope exit, also when an event throws.
class Bandera
{
public:
    // Sets the flag to true and always resets it to false, not to its earlier value.
    explicit Bandera(bool &b) : m_b(b) { m_b = true; }
    ~Bandera() { m_b = false; }

private:
    bool &m_b;
};

} // namespace

ConjuntoDatos::ConjuntoDatos(QObject *parent) : QObject(parent) {}

ConjuntoDatos::~ConjuntoDatos() = default;

// ---------------------------------------------------------------- opening and closing

void ConjuntoDatos::abrir()
{
    // Opening an active dataset does nothing, so the open events never fire twice.
    if (activo()) return;
    hacerAntesDeAbrir();
    try {
        abrirDatos();
    } catch (...) {
        cerrarDatos();
        vaciarFilas();
        throw;
    }
    // After opening, row 0 is current (-1 when empty), bof is true and eof is true only when no
    // row arrived.
    m_actual = m_filas.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_filas.empty();
    setEstado(EstadoConjunto::Navegacion);
    Q_EMIT abierto();
    hacerDespuesDeAbrir();
    hacerDespuesDeDesplazar();
    Q_EMIT posicionCambiada(m_actual);
}

void ConjuntoDatos::cerrar()
{
    if (!activo()) return;
    // A pending edit is cancelled, never posted, when closing.
    if (enEdicion()) cancelar();
    hacerAntesDeCerrar();
    cerrarDatos();
    vaciarFilas();
    setEstado(EstadoConjunto::Inactivo);
    Q_EMIT cerrado();
    hacerDespuesDeCerrar();
}

void ConjuntoDatos::vaciarFilas()
{
    m_filas.clear();
    m_copiaEdicion.clear();
    m_actual = -1;
    m_bof = m_eof = true;
}

void ConjuntoDatos::setEstado(EstadoConjunto e)
{
    if (m_estado == e) return;
    m_estado = e;
    Q_EMIT estadoCambiado(e);
}

// ---------------------------------------------------------------- fields

void ConjuntoDatos::definirCampos(const QVector<InfoColumna> &columnas)
{
    // The shape matches when the field count equals the columns plus the calculated fields and
    // every column keeps its name and type in order. For example, 3 columns and 1 calculated field
    // need 4 fields; calculated fields are not compared.
    bool igual = m_campos.size() ==
                 static_cast<size_t>(columnas.size() + static_cast<int>(m_calculados.size()));
    for (int i = 0; igual && i < columnas.size(); ++i)
        igual = m_campos[static_cast<size_t>(i)]->nombre() == columnas[i].nombre &&
                m_campos[static_cast<size_t>(i)]->tipo() == columnas[i].tipo;
    if (!igual) {
        // The statement changed shape: build the fields again, keeping the screen's settings
        // of those that are still there.
        std::vector<std::unique_ptr<Campo>> viejos = std::move(m_campos);
        m_campos.clear();
        m_indiceCampos.clear();
        auto agregar = [&](const InfoColumna &info, bool calculado) {
            auto c = std::make_unique<Campo>(*this, static_cast<int>(m_campos.size()), info);
            for (const auto &v : viejos) {
                // Old fields are matched by name, ignoring case. A label equal to the field name
                // is passed on as empty instead of being copied, and when several old fields
                // match, the last one wins.
                if (v->nombre().compare(info.nombre, Qt::CaseInsensitive) == 0) {
                    c->setEtiqueta(v->etiqueta() == v->nombre() ? QString() : v->etiqueta());
                    c->setVisible(v->visible());
                    c->setSoloLectura(v->soloLectura());
                    c->setRequerido(v->requerido());
                }
            }
            c->setCalculado(calculado);
            const QString clave = info.nombre.toUpper();
            // Labels from fijarEtiquetas override any label carried over from the old field.
            if (const auto e = m_etiquetas.constFind(clave); e != m_etiquetas.constEnd())
                c->setEtiqueta(*e);
            // With duplicate column names the index keeps the first, so buscarCampo returns that
            // field.
            if (!m_indiceCampos.contains(clave))
                m_indiceCampos.insert(clave, static_cast<int>(m_campos.size()));
            m_campos.push_back(std::move(c));
        };
        for (const InfoColumna &info : columnas)
            agregar(info, false);
        for (const CampoCalculado &cc : m_calculados) {
            InfoColumna info;
            info.nombre = cc.nombre;
            info.tipo = cc.tipo;
            info.longitud = cc.tamano;
            agregar(info, true);
        }
        // Descriptors point at fields: new fields need new descriptors.
        m_primeraVez = true;
    }
    if (m_primeraVez) {
        // One display descriptor per field, with the level the process-wide list gives it.
        m_descriptores.clear();
        const TListaAccesoCampos *accesos = TListaAccesoCampos::global();
        for (const auto &c : m_campos) {
            auto d = std::make_unique<TbvCampo>();
            d->Field = c.get();
            // Without a global access list the descriptor keeps its default level. The key is the
            // object name followed by the field name, upper-cased: "Clientes" and "nombre" give
            // "CLIENTESNOMBRE".
            if (accesos)
                d->AccesoVisualizacion =
                    accesos->NivelAcceso((objectName() + c->nombre()).toUpper());
            m_descriptores.push_back(std::move(d));
        }
        m_primeraVez = false;
    }
}

void ConjuntoDatos::anadirCampoCalculado(const QString &nombre, TipoDato tipo, int tamano)
{
    // Calculated fields only join the field list when definirCampos rebuilds it, so they are only
    // accepted while closed.
    if (activo())
        throw ErrorDataSet(
            QStringLiteral("Los campos calculados se añaden con el conjunto cerrado."));
    m_calculados.push_back({nombre, tipo, tamano});
}

Campo *ConjuntoDatos::buscarCampo(const QString &nombre) const
{
    // Upper-casing the name makes lookups case-insensitive, matching the upper-case index keys.
    const auto it = m_indiceCampos.constFind(nombre.toUpper());
    return it == m_indiceCampos.constEnd() ? nullptr : m_campos[static_cast<size_t>(*it)].get();
}

Campo &ConjuntoDatos::campo(const QString &nombre) const
{
    Campo *c = buscarCampo(nombre);
    if (!c)
        throw ErrorDataSet(
            QStringLiteral("%1: no existe el campo «%2».").arg(objectName(), nombre));
    return *c;
}

void ConjuntoDatos::alCambiarCampo(const QString &nombre, EventoCampo manejador)
{
    // A second handler for the same name replaces the first.
    m_manejadoresCampo.insert(nombre.toUpper(), std::move(manejador));
}

void ConjuntoDatos::fijarEtiquetas(const QHash<QString, QString> &etiquetas)
{
    m_etiquetas.clear();
    for (auto it = etiquetas.constBegin(); it != etiquetas.constEnd(); ++it)
        m_etiquetas.insert(it.key().toUpper(), it.value());
    // The new labels apply to existing fields at once; fields built later get them in
    // definirCampos. Fields not in the new set keep their current label.
    for (const auto &c : m_campos)
        if (const auto e = m_etiquetas.constFind(c->nombre().toUpper()); e != m_etiquetas.constEnd())
            c->setEtiqueta(*e);
}

TbvCampo *ConjuntoDatos::GetbvCampo(const Campo *campo) const
{
    if (!campo) return nullptr;
    for (const auto &d : m_descriptores)
        if (d->Field == campo) return d.get();
    return nullptr;
}

TbvCampo *ConjuntoDatos::GetbvCampo(const QString &nombre) const
{
    return GetbvCampo(buscarCampo(nombre));
}

QVariant ConjuntoDatos::leerValor(int campo) const
{
    return valorEnFila(m_actual, campo);
}

QVariant ConjuntoDatos::valorEnFila(int fila, int campo) const
{
    // Rows out of range, including -1, give a null value.
    if (fila < 0 || fila >= recuento()) return {};
    const Fila &f = m_filas[static_cast<size_t>(fila)];
    // Decoded values win. A row with neither form gives null through value(), and otherwise only
    // the requested field is decoded, without storing it.
    if (!f.valores.isEmpty() || f.crudo.isEmpty()) return f.valores.value(campo);
    return decodificar(f.crudo, campo);
}

QVector<QVariant> &ConjuntoDatos::filaBuffer(int fila)
{
    Fila &f = m_filas[static_cast<size_t>(fila)];
    // The first write access decodes every stored field and drops the compact form, so edits and
    // the edit copy work on one form. Calculated fields stay null here until calcularCampos fills
    // them.
    if (f.valores.isEmpty()) {
        f.valores.resize(numeroCampos());
        if (!f.crudo.isEmpty()) {
            for (int i = 0; i < numeroCampos(); ++i)
                if (!m_campos[static_cast<size_t>(i)]->calculado())
                    f.valores[i] = decodificar(f.crudo, i);
            f.crudo.clear();
        }
    }
    return f.valores;
}

QString ConjuntoDatos::textoEnFila(int fila, int campo) const
{
    if (fila < 0 || fila >= recuento()) return {};
    // Display rules read the current row: point it at the row asked for, without scroll events.
    auto *yo = const_cast<ConjuntoDatos *>(this);
    const int guardada = m_actual;
    yo->m_actual = fila;
    const Campo &c = *m_campos[static_cast<size_t>(campo)];
    const TbvCampo *d = GetbvCampo(&c);
    // The descriptor's text is used when it has a GetText handler or an access level below the
    // user's level; otherwise the field's own display text is used.
    const QString texto =
        d && (d->GetText || d->AccesoVisualizacion < TListaAccesoCampos::nivelUsuario())
            ? TextoVisualizacionCampo(&c)
            : c.textoVisualizacion();
    yo->m_actual = guardada;
    return texto;
}

QVariant ConjuntoDatos::valorAnterior(int campo) const
{
    // During an edit the copy taken by editar holds the earlier values. An inserted row has none.
    // When browsing, the current values are those read.
    if (m_estado == EstadoConjunto::Edicion) return m_copiaEdicion.value(campo);
    if (m_estado == EstadoConjunto::Insercion) return {};
    return leerValor(campo);
}

void ConjuntoDatos::escribirValor(int campo, const QVariant &valor)
{
    Campo &c = *m_campos[static_cast<size_t>(campo)];
    // Writes are refused outside insert or edit, except while alCalcularCampos is filling
    // calculated fields.
    if (!m_calculando && !enEdicion())
        throw ErrorDataSet(QStringLiteral("%1: el registro no está en edición al cambiar «%2».")
                               .arg(objectName(), c.nombre()));
    if (m_actual < 0)
        throw ErrorDataSet(QStringLiteral("%1: no hay registro actual.").arg(objectName()));
    filaBuffer(m_actual)[campo] = c.convertir(valor);
    // During calculation the write stops here, so filling calculated fields never marks the row
    // modified, recalculates recursively or runs field handlers.
    if (m_calculando) return;
    m_filaModificada = true;
    calcularCampos(m_actual);
    Q_EMIT filaCambiada(m_actual);
    // The field's handler runs last, after recalculation and the change signal.
    const auto it = m_manejadoresCampo.constFind(c.nombre().toUpper());
    if (it != m_manejadoresCampo.constEnd() && *it) (*it)(c);
}

void ConjuntoDatos::calcularCampos(int fila)
{
    // Does nothing when there are no calculated fields, no handler, or the row is out of range.
    if (m_calculados.empty() || !eventos.alCalcularCampos || fila < 0 || fila >= recuento()) return;
    const int guardada = m_actual;
    m_actual = fila;
    // m_calculando lets escribirValor accept writes outside editing. Bandera clears it even if the
    // handler throws, and the catch restores the position before rethrowing.
    Bandera b(m_calculando);
    try {
        eventos.alCalcularCampos(*this);
    } catch (...) {
        m_actual = guardada;
        throw;
    }
    m_actual = guardada;
}

// ---------------------------------------------------------------- rows

void ConjuntoDatos::agregarFila(QVector<QVariant> fila)
{
    // Short rows are padded with nulls and long ones cut to the field count, calculated fields
    // included.
    fila.resize(numeroCampos());
    m_filas.push_back(Fila{std::move(fila), {}});
    calcularCampos(recuento() - 1);
}

void ConjuntoDatos::agregarFilaCruda(QByteArray crudo)
{
    m_filas.push_back(Fila{{}, std::move(crudo)});
    calcularCampos(recuento() - 1);
}

int ConjuntoDatos::leerMas(int n)
{
    if (!activo() || !hayMasFilas()) return 0;
    const int primera = recuento();
    const int leidas = leerFilas(n);
    // The signal covers the new index range: with 50 rows held and 20 read it reports 50 to 69.
    if (leidas > 0) Q_EMIT filasAnadidas(primera, primera + leidas - 1);
    return leidas;
}

void ConjuntoDatos::leerTodo()
{
    // Reads batches of 1000 until the source reports no more rows or a batch returns none.
    while (hayMasFilas() && leerMas(1000) > 0) {
    }
}

void ConjuntoDatos::reemplazarFilaActual(const QVector<QVariant> &fila)
{
    if (m_actual < 0) return;
    QVector<QVariant> &destino = filaBuffer(m_actual);
    // Copies only as many values as both rows have.
    for (int i = 0; i < fila.size() && i < destino.size(); ++i)
        destino[i] = fila[i];
    calcularCampos(m_actual);
    Q_EMIT filaCambiada(m_actual);
}

void ConjuntoDatos::quitarFilaActual()
{
    if (m_actual < 0) return;
    const int fila = m_actual;
    m_filas.erase(m_filas.begin() + fila);
    // The row that followed becomes current, or the new last row when the last was removed, or -1
    // when none are left.
    m_actual = std::min(fila, recuento() - 1);
    m_bof = m_eof = m_filas.empty();
    Q_EMIT filaEliminada(fila);
    Q_EMIT posicionCambiada(m_actual);
}

void ConjuntoDatos::terminarEdicionCon(const QVector<QVariant> *fila)
{
    if (!enEdicion() || m_actual < 0) return;
    m_copiaEdicion.clear();
    m_filaModificada = false;
    // The state returns to browsing before the row is replaced or removed.
    setEstado(EstadoConjunto::Navegacion);
    if (fila) {
        reemplazarFilaActual(*fila);
    } else {
        quitarFilaActual();
    }
}

void ConjuntoDatos::restaurarNavegacion()
{
    m_copiaEdicion.clear();
    // A closed dataset stays inactive instead of being forced into browse mode.
    setEstado(activo() ? EstadoConjunto::Navegacion : EstadoConjunto::Inactivo);
    Q_EMIT reiniciado();
    Q_EMIT posicionCambiada(m_actual);
}

// ---------------------------------------------------------------- navigation

void ConjuntoDatos::exigirActivo() const
{
    if (!activo())
        throw ErrorDataSet(
            QStringLiteral("%1: el conjunto de datos está cerrado.").arg(objectName()));
}

void ConjuntoDatos::exigirFila() const
{
    if (m_actual < 0 || m_actual >= recuento())
        throw ErrorDataSet(QStringLiteral("%1: no hay ningún registro.").arg(objectName()));
}

void ConjuntoDatos::irA(int fila)
{
    // Moving to the current row raises no scroll events.
    if (fila == m_actual) return;
    hacerAntesDeDesplazar();
    m_actual = fila;
    hacerDespuesDeDesplazar();
    Q_EMIT posicionCambiada(m_actual);
}

void ConjuntoDatos::primero()
{
    exigirActivo();
    comprobarModoNavegacion();
    if (!m_filas.empty()) irA(0);
    m_bof = true;
    m_eof = m_filas.empty();
}

void ConjuntoDatos::anterior()
{
    exigirActivo();
    comprobarModoNavegacion();
    // At or before the first row only bof is set, and no events fire.
    if (m_actual <= 0) {
        m_bof = true;
        return;
    }
    irA(m_actual - 1);
    m_bof = m_eof = false;
}

void ConjuntoDatos::siguiente()
{
    exigirActivo();
    comprobarModoNavegacion();
    // At the end of the fetched rows, up to 100 more are read before eof is decided.
    if (m_actual + 1 >= recuento()) leerMas(100);
    if (m_actual + 1 >= recuento()) {
        m_eof = true;
        return;
    }
    irA(m_actual + 1);
    m_bof = m_eof = false;
}

void ConjuntoDatos::ultimo()
{
    exigirActivo();
    comprobarModoNavegacion();
    // Every row is read first, so the row reached is the true last one.
    leerTodo();
    if (!m_filas.empty()) irA(recuento() - 1);
    m_eof = true;
    m_bof = m_filas.empty();
}

void ConjuntoDatos::moverA(int fila)
{
    exigirActivo();
    comprobarModoNavegacion();
    // Each batch asks for at least 100 rows, or enough to reach the target: with 150 held, row 400
    // asks for 251.
    while (fila >= recuento() && hayMasFilas() &&
           leerMas(std::max(100, fila - recuento() + 1)) > 0) {
    }
    if (m_filas.empty()) return;
    // The target is clamped, so a row beyond the end goes to the last and a negative one to the
    // first.
    irA(std::clamp(fila, 0, recuento() - 1));
    m_bof = m_eof = false;
}

void ConjuntoDatos::moverPor(int desplazamiento)
{
    // A move before the start goes to the first row, with its bof handling.
    if (m_actual + desplazamiento < 0) {
        primero();
        return;
    }
    moverA(m_actual + desplazamiento);
    // moverA clears eof, so it is set again only when a forward move lands on the last row and
    // nothing more can be fetched.
    if (m_actual + 1 >= recuento() && !hayMasFilas() && desplazamiento > 0) m_eof = true;
}

bool ConjuntoDatos::localizar(const QStringList &campos, const QVariantList &valores,
                              bool sinMayusculas, bool parcial)
{
    exigirActivo();
    comprobarModoNavegacion();
    std::vector<int> indices;
    QVariantList buscados;
    for (int k = 0; k < campos.size(); ++k) {
        const Campo &c = campo(campos[k]);
        indices.push_back(c.indice());
        const QVariant v = valores.value(k);
        // Text search values and nulls are kept as given, so case-insensitive and prefix matches
        // see the original text. Other values are converted to the field's type so that equality
        // compares like values.
        buscados.append(c.esTexto() || v.isNull() ? v : c.convertir(v));
    }
    auto coincide = [&](int fila) {
        for (size_t k = 0; k < indices.size(); ++k) {
            const QVariant a = valorEnFila(fila, indices[k]);
            const QVariant &b = buscados[static_cast<int>(k)];
            // A null matches only a null.
            if (a.isNull() || b.isNull()) {
                if (a.isNull() != b.isNull()) return false;
                continue;
            }
            if (m_campos[static_cast<size_t>(indices[k])]->esTexto()) {
                const QString ta = a.toString();
                const QString tb = b.toString();
                const Qt::CaseSensitivity cs =
                    sinMayusculas ? Qt::CaseInsensitive : Qt::CaseSensitive;
                // A prefix match needs the stored text to start with the searched text.
                if (parcial ? !ta.startsWith(tb, cs) : ta.compare(tb, cs) != 0) return false;
            } else if (a != b) {
                return false;
            }
        }
        return true;
    };
    for (int i = 0;; ++i) {
        // Scanning starts at row 0 and fetches 100 more rows whenever the held ones run out. When
        // nothing more arrives the result is false and irA is never called.
        if (i >= recuento() && leerMas(100) == 0) return false;
        if (coincide(i)) {
            irA(i);
            m_bof = m_eof = false;
            return true;
        }
    }
}

// ---------------------------------------------------------------- editing

void ConjuntoDatos::comprobarModoNavegacion()
{
    if (!enEdicion()) return;
    // A modified row is posted and an untouched one cancelled, so an inserted row with no writes
    // is simply removed.
    if (m_filaModificada)
        grabar();
    else
        cancelar();
}

void ConjuntoDatos::nuevaFila(int posicion)
{
    // The blank row holds one null per field. A position equal to recuento() appends it.
    m_filas.insert(m_filas.begin() + posicion, Fila{QVector<QVariant>(numeroCampos()), {}});
    m_actual = posicion;
    m_bof = m_eof = false;
    m_copiaEdicion.clear();
    setEstado(EstadoConjunto::Insercion);
    Q_EMIT filasAnadidas(posicion, posicion);
}

void ConjuntoDatos::insertar()
{
    exigirActivo();
    comprobarModoNavegacion();
    hacerAntesDeInsertar();
    hacerAntesDeDesplazar();
    // The new row goes before the current one, or at 0 when there is none.
    nuevaFila(m_actual < 0 ? 0 : m_actual);
    try {
        hacerNuevoRegistro();
        calcularCampos(m_actual);
    } catch (...) {
        // If alNuevoRegistro or the calculation throws, cancelling removes the blank row.
        cancelar();
        throw;
    }
    // Values set by alNuevoRegistro do not count as changes, so leaving an untouched new row
    // cancels it.
    m_filaModificada = false;
    hacerDespuesDeInsertar();
    hacerDespuesDeDesplazar();
    Q_EMIT posicionCambiada(m_actual);
}

void ConjuntoDatos::anadir()
{
    exigirActivo();
    comprobarModoNavegacion();
    // Every row is read first so the new row really lands at the end.
    leerTodo();
    hacerAntesDeInsertar();
    hacerAntesDeDesplazar();
    nuevaFila(recuento());
    try {
        hacerNuevoRegistro();
        calcularCampos(m_actual);
    } catch (...) {
        cancelar();
        throw;
    }
    m_filaModificada = false;
    hacerDespuesDeInsertar();
    hacerDespuesDeDesplazar();
    Q_EMIT posicionCambiada(m_actual);
}

void ConjuntoDatos::editar()
{
    exigirActivo();
    if (enEdicion()) return;
    // Editing an empty dataset starts an insert instead.
    if (m_filas.empty()) {
        insertar();
        return;
    }
    hacerAntesDeEditar();
    // The copy is taken after decoding. cancelar restores it and valorAnterior reports it.
    m_copiaEdicion = filaBuffer(m_actual);
    m_filaModificada = false;
    setEstado(EstadoConjunto::Edicion);
    hacerDespuesDeEditar();
}

void ConjuntoDatos::grabar()
{
    exigirActivo();
    if (!enEdicion()) return;
    // enOperacion lets a database dataset wrap the post and its events in one unit of work.
    enOperacion([this] { grabarConEventos(); });
}

void ConjuntoDatos::grabarConEventos()
{
    hacerAntesDeGrabar();
    for (const auto &c : m_campos) {
        // A null required field that is not calculated stops the post before anything is written,
        // and the row stays in edit.
        if (c->requerido() && !c->calculado() && c->esNulo())
            throw ErrorDataSet(QStringLiteral("Falta el valor del campo «%1».").arg(c->etiqueta()));
    }
    QVector<QVariant> &fila = filaBuffer(m_actual);
    if (m_estado == EstadoConjunto::Insercion)
        grabarInsercion(fila);
    else
        grabarModificacion(fila, m_copiaEdicion);
    // Recalculated after the write because the write methods receive the row by reference and may
    // change it.
    calcularCampos(m_actual);
    m_copiaEdicion.clear();
    m_filaModificada = false;
    setEstado(EstadoConjunto::Navegacion);
    Q_EMIT filaCambiada(m_actual);
    hacerDespuesDeGrabar();
}

void ConjuntoDatos::cancelar()
{
    if (!enEdicion()) return;
    hacerAntesDeCancelar();
    if (m_estado == EstadoConjunto::Insercion) {
        const int fila = m_actual;
        // Cancelling an insert removes the row. The next row becomes current, or the previous one
        // when it was last.
        m_filas.erase(m_filas.begin() + fila);
        m_actual = std::min(fila, recuento() - 1);
        m_eof = m_filas.empty();
        m_bof = m_filas.empty();
        setEstado(EstadoConjunto::Navegacion);
        Q_EMIT filaEliminada(fila);
    } else {
        // Restores the values copied by editar.
        filaBuffer(m_actual) = m_copiaEdicion;
        setEstado(EstadoConjunto::Navegacion);
        Q_EMIT filaCambiada(m_actual);
    }
    m_copiaEdicion.clear();
    m_filaModificada = false;
    hacerDespuesDeCancelar();
    Q_EMIT posicionCambiada(m_actual);
}

void ConjuntoDatos::borrar()
{
    exigirActivo();
    if (m_estado == EstadoConjunto::Insercion) {
        // Deleting a row that was never stored is cancelling it.
        cancelar();
        return;
    }
    exigirFila();
    enOperacion([this] { borrarConEventos(); });
}

void ConjuntoDatos::borrarConEventos()
{
    hacerAntesDeBorrar();
    hacerAntesDeDesplazar();
    exigirFila();
    const int fila = m_actual;
    // Storage is deleted first; if grabarBorrado throws, the row stays held and current.
    grabarBorrado(filaBuffer(fila));
    m_filas.erase(m_filas.begin() + fila);
    // When the deleted row was the last one held and more exist, 100 more are fetched so the
    // following row becomes current.
    if (fila >= recuento() && hayMasFilas()) leerMas(100);
    m_actual = std::min(fila, recuento() - 1);
    // eof is true when empty, or when the last row was deleted and nothing followed: deleting row
    // 4 of 5 with no more rows leaves row 3 current and eof set.
    m_eof = m_filas.empty() || (m_actual == recuento() - 1 && !hayMasFilas() && fila >= recuento());
    m_bof = m_filas.empty();
    Q_EMIT filaEliminada(fila);
    hacerDespuesDeBorrar();
    hacerDespuesDeDesplazar();
    Q_EMIT posicionCambiada(m_actual);
}

// ---------------------------------------------------------------- event steps

#define RMA_EVENTO(metodo, evento)                                                                 \
    void ConjuntoDatos::metodo()                                                                   \
    {                                                                                              \
        if (eventos.evento) eventos.evento(*this);                                                 \
    }

// Each of these steps only raises its event when one is set; derived datasets override them to add
// their own rules around it.
RMA_EVENTO(hacerAntesDeAbrir, antesDeAbrir)
RMA_EVENTO(hacerDespuesDeAbrir, despuesDeAbrir)
RMA_EVENTO(hacerAntesDeCerrar, antesDeCerrar)
RMA_EVENTO(hacerDespuesDeCerrar, despuesDeCerrar)
RMA_EVENTO(hacerAntesDeInsertar, antesDeInsertar)
RMA_EVENTO(hacerNuevoRegistro, alNuevoRegistro)
RMA_EVENTO(hacerDespuesDeInsertar, despuesDeInsertar)
RMA_EVENTO(hacerAntesDeEditar, antesDeEditar)
RMA_EVENTO(hacerDespuesDeEditar, despuesDeEditar)
RMA_EVENTO(hacerAntesDeGrabar, antesDeGrabar)
RMA_EVENTO(hacerDespuesDeGrabar, despuesDeGrabar)
RMA_EVENTO(hacerAntesDeCancelar, antesDeCancelar)
RMA_EVENTO(hacerDespuesDeCancelar, despuesDeCancelar)
RMA_EVENTO(hacerAntesDeDesplazar, antesDeDesplazar)
RMA_EVENTO(hacerDespuesDeDesplazar, despuesDeDesplazar)
RMA_EVENTO(hacerDespuesDeBorrar, despuesDeBorrar)

#undef RMA_EVENTO

void ConjuntoDatos::hacerAntesDeBorrar()
{
    // A pending edit is cancelled before the before-delete event, so that event sees the stored
    // values.
    if (enEdicion()) cancelar();
    if (eventos.antesDeBorrar) eventos.antesDeBorrar(*this);
}

} // namespace rma
