#pragma once

#include "data/ConjuntoDatos.h"

namespace rma {

// Rows that live only in memory (selections, data being entered, data handed to a report),
// with declared fields and the same navigation, editing and display rules as the database
// datasets.
class TbvRxMemoryData : public ConjuntoDatos
{
    Q_OBJECT

public:
    explicit TbvRxMemoryData(QObject *parent = nullptr);

    // Declares a field; fields are declared while the table is closed.
    void anadirCampo(const QString &nombre, TipoDato tipo, int tamano = 0, int escala = 0);
    // Removes every row (the table stays open).
    void vaciar();
    // Replaces the rows of an open table whose only field is an integer with these values, at
    // once and without row events: long lists of ids are kept in 4 bytes a row. The rest of a
    // long list may come from `resto`, asked for more rows as navigation reaches the end of
    // those held (it appends up to n values; fewer means there are no more).
    using FuenteEnteros = std::function<int(QVector<qint32> &valores, int n)>;
    void cargarEnteros(const QVector<qint32> &valores, FuenteEnteros resto = {});
    bool hayMasFilas() const override { return static_cast<bool>(m_resto); }

    void SetbvCampo(Campo *campo, int Tipo, bool GetText, const QString &TextoFijoPosterior,
                    const QString &TextoFijoAnterior, bool SeparadorMiles, int Decimales,
                    double CambioMoneda, const QString &TextoNoAccesoVisualizacion,
                    int AccesoVisualizacion);

protected:
    void abrirDatos() override;
    void hacerNuevoRegistro() override;
    void hacerDespuesDeInsertar() override;
    void hacerDespuesDeEditar() override;
    void hacerAntesDeGrabar() override;
    QVariant decodificar(const QByteArray &crudo, int campo) const override;
    int leerFilas(int n) override;
    void cerrarDatos() override { m_resto = {}; }

private:
    void anadirEntero(qint32 v);
    FuenteEnteros m_resto;
    QVector<InfoColumna> m_definiciones;
};

} // namespace rma
