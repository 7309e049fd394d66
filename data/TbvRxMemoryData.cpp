/*
 * In-memory dataset whose fields are declared while closed and handed to the base on open. For a
 * single Entero32 field, it can hold a long list of ids as raw 4-byte rows. cargarEnteros fills
 * these rows at once, and leerFilas extends them on demand from the source kept in m_resto;
 * decodificar turns them back into values. It also zeroes some fields of new rows, notes whether a
 * post was an insert or an edit, and sets display options on a field's descriptor.
 */
#include "data/TbvRxMemoryData.h"

#include "data/ErrorBaseDatos.h"
#include "data/ErrorDataSet.h"

#include <cstring>

namespace rma {

TbvRxMemoryData::TbvRxMemoryData(QObject *parent) : ConjuntoDatos(parent) {}

void TbvRxMemoryData::anadirCampo(const QString &nombre, TipoDato tipo, int tamano, int escala)
{
    if (activo())
        throw ErrorDataSet(
            QStringLiteral("%1: los campos se declaran con la tabla cerrada.").arg(objectName()));
    InfoColumna c;
    c.nombre = nombre;
    c.campo = nombre;
    c.tipo = tipo;
    c.longitud = tamano;
    c.escala = escala;
    m_definiciones.append(c);
}

void TbvRxMemoryData::abrirDatos()
{
    definirCampos(m_definiciones);
}

void TbvRxMemoryData::vaciar()
{
    m_resto = {};
    if (!activo()) return;
    if (enEdicion()) cancelar();
    vaciarFilas();
    restaurarNavegacion();
}

void TbvRxMemoryData::cargarEnteros(const QVector<qint32> &valores, FuenteEnteros resto)
{
    // For example, a table with fields ID and NOMBRE, or with one Entero16 field, is refused.
    if (!activo() || numeroCampos() != 1 || campo(0).tipo() != TipoDato::Entero32)
        throw ErrorDataSet(
            QStringLiteral("%1: la carga de enteros necesita una tabla abierta de un solo campo entero.")
                .arg(objectName()));
    if (enEdicion()) cancelar();
    vaciarFilas();
    m_resto = std::move(resto);
    reservarFilas(static_cast<int>(valores.size()));
    for (const qint32 v : valores)
        anadirEntero(v);
    restaurarNavegacion();
    if (!vacio()) primero();
}

void TbvRxMemoryData::anadirEntero(qint32 v)
{
    // The row holds the integer's own 4 bytes in host byte order, and decodificar reads them back
    // the same way.
    agregarFilaCruda(QByteArray(reinterpret_cast<const char *>(&v), sizeof v));
}

int TbvRxMemoryData::leerFilas(int n)
{
    if (!m_resto) return 0;
    QVector<qint32> valores;
    valores.reserve(n);
    // Taken out first: the source may end the list (or fail) while it is being asked.
    FuenteEnteros resto = std::move(m_resto);
    const int leidas = resto(valores, n);
    // The source is kept only when it filled the request: asked for 100 and giving 40, it is
    // dropped and hayMasFilas turns false.
    if (leidas >= n) m_resto = std::move(resto);
    for (const qint32 v : valores)
        anadirEntero(v);
    // The count actually appended, taken from the values list rather than from what the source
    // returned.
    return static_cast<int>(valores.size());
}

QVariant TbvRxMemoryData::decodificar(const QByteArray &crudo, int campo) const
{
    // Only field 0 holding exactly 4 bytes decodes, and anything else reads as an empty QVariant;
    // memcpy copies the bytes without assuming they are aligned for a qint32.
    if (campo != 0 || crudo.size() != sizeof(qint32)) return {};
    qint32 v;
    std::memcpy(&v, crudo.constData(), sizeof v);
    return v;
}

void TbvRxMemoryData::hacerNuevoRegistro()
{
    ConjuntoDatos::hacerNuevoRegistro();
    // Whatever the event gave them, floating-point and small-integer fields start at 0.
    for (int i = 0; i < numeroCampos(); ++i) {
        const Campo &c = campo(i);
        if (c.calculado()) continue;
        if (c.esFlotante() || c.tipo() == TipoDato::Entero16)
            filaBuffer(filaActual())[i] = c.convertir(0);
    }
}

void TbvRxMemoryData::hacerDespuesDeInsertar()
{
    // 1 marks the last post as an insert, 2 as an edit and 0 as neither; hacerAntesDeGrabar sets
    // it from the state before the base event runs.
    m_estadoAnterior = 1;
    ConjuntoDatos::hacerDespuesDeInsertar();
}

void TbvRxMemoryData::hacerDespuesDeEditar()
{
    m_estadoAnterior = 2;
    ConjuntoDatos::hacerDespuesDeEditar();
}

void TbvRxMemoryData::hacerAntesDeGrabar()
{
    m_estadoAnterior = estado() == EstadoConjunto::Insercion ? 1
                       : estado() == EstadoConjunto::Edicion ? 2
                                                             : 0;
    ConjuntoDatos::hacerAntesDeGrabar();
}

void TbvRxMemoryData::SetbvCampo(Campo *campo, int Tipo, bool GetText,
                                 const QString &TextoFijoPosterior,
                                 const QString &TextoFijoAnterior, bool SeparadorMiles,
                                 int Decimales, double CambioMoneda,
                                 const QString &TextoNoAccesoVisualizacion, int AccesoVisualizacion)
{
    TbvCampo *d = GetbvCampo(campo);
    if (!d) return;
    d->Tipo = Tipo;
    d->GetText = GetText;
    d->TextoFijoPosterior = TextoFijoPosterior;
    d->TextoFijoAnterior = TextoFijoAnterior;
    d->SeparadorMiles = SeparadorMiles;
    d->Decimales = Decimales;
    d->CambioMoneda = CambioMoneda;
    d->TextoNoAccesoVisualizacion = TextoNoAccesoVisualizacion;
    // -1 keeps the descriptor's current access level; the mask is rebuilt only for Tipo 1, 2 or 3.
    if (AccesoVisualizacion != -1) d->AccesoVisualizacion = AccesoVisualizacion;
    if (Tipo == 1 || Tipo == 2 || Tipo == 3) d->reconstruirMascara();
}

} // namespace rma
