#pragma once

#include "data/Sentencia.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace rma {

class ConjuntoDatos;

// How a field appears and behaves in a dataset. A field reads and writes the dataset's current
// row; it never holds a value of its own.
class Campo
{
public:
    Campo(ConjuntoDatos &conjunto, int indice, const InfoColumna &info);

    const QString &nombre() const { return m_info.nombre; }
    TipoDato tipo() const { return m_info.tipo; }
    int tamano() const { return m_info.longitud; }
    int escala() const { return m_info.escala; }
    const QString &tabla() const { return m_info.tabla; }
    const QString &columnaOrigen() const { return m_info.campo; }
    int indice() const { return m_indice; }
    ConjuntoDatos &conjunto() const { return m_conjunto; }

    QString etiqueta() const { return m_etiqueta.isEmpty() ? m_info.nombre : m_etiqueta; }
    void setEtiqueta(const QString &e) { m_etiqueta = e; }
    bool visible() const { return m_visible; }
    void setVisible(bool v) { m_visible = v; }
    bool soloLectura() const { return m_soloLectura; }
    void setSoloLectura(bool v) { m_soloLectura = v; }
    bool requerido() const { return m_requerido; }
    void setRequerido(bool v) { m_requerido = v; }
    bool calculado() const { return m_calculado; }
    void setCalculado(bool v) { m_calculado = v; }

    bool esTexto() const
    {
        return m_info.tipo == TipoDato::Texto || m_info.tipo == TipoDato::BlobTexto;
    }
    bool esFlotante() const
    {
        return m_info.tipo == TipoDato::Flotante || m_info.tipo == TipoDato::Numerico;
    }
    bool esNumerico() const;

    // Value of the current row (NULL when there is none).
    QVariant valor() const;
    // Value the row had when it was last read or posted (the OLD_ parameters).
    QVariant valorAnterior() const;
    bool esNulo() const { return valor().isNull(); }
    QString comoTexto() const;
    int comoEntero() const { return valor().toInt(); }
    qint64 comoEntero64() const { return valor().toLongLong(); }
    double comoDouble() const;
    bool comoBool() const { return valor().toBool(); }
    QDateTime comoFechaHora() const;

    // Writes the current row; the dataset must be in insert or edit mode. Values are converted
    // to the field's type (a text "12,5" into a number field...).
    void fijarValor(const QVariant &v);
    void limpiar() { fijarValor(QVariant()); }

    // Text for grids and edits when no descriptor formats it: dates d/m/yyyy, numbers with the
    // Spanish separators.
    QString textoVisualizacion() const;

    // Converts a value to what the field holds; an invalid conversion throws ErrorDataSet.
    QVariant convertir(const QVariant &v) const;

private:
    ConjuntoDatos &m_conjunto;
    int m_indice;
    InfoColumna m_info;
    QString m_etiqueta;
    bool m_visible = true;
    bool m_soloLectura = false;
    bool m_requerido = false;
    bool m_calculado = false;
};

// Spanish number text: thousands with ".", decimals with ",".
QString formatearNumero(double valor, int decimales, bool separadorMiles = true);
QString formatearNumero(const Numerico &valor, int decimales, bool separadorMiles = true);

} // namespace rma
