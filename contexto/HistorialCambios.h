#pragma once

#include "data/CacheSentencias.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <unordered_map>

namespace rma {

class Campo;
class ConjuntoDatos;
class Sentencia;
class Transaccion;

// The change history of customer RMAs (HISTORIAL_RMA): a readable text of what changed in a
// header or a line, one "label = value" per field. The dataset events take a snapshot before
// the change and write the record after it. Each dataset has its own snapshot: a line edited
// and saved while the header is in edit does not take the header's place, and each record
// compares a dataset only with its own state before the change.
class HistorialCambios
{
public:
    // Phases and actions of ControlHistorialDeCambios.
    static constexpr int FaseInstantanea = 0;
    static constexpr int FaseGrabado = 2;
    static constexpr int FaseBorrado = 3;
    static constexpr int AccionAlta = 1;
    static constexpr int AccionModificacion = 2;
    static constexpr int AccionBorrado = 3;

    explicit HistorialCambios(Transaccion &transaccion);
    ~HistorialCambios();

    // The header dataset is recognised by its name "IBDSETCabeceraRMAClientes"; any other is a
    // lines dataset (the "Eliminada " title applies only to "IBDSETLineasRMAClientes").
    void ControlHistorialDeCambios(int fase, int accion, ConjuntoDatos &ds);

    // "label = value" of a field as the history writes it (dates in the Spanish date and time
    // form, decimals with a comma, NULL as nothing).
    static QString textoCampo(const Campo &campo);
    static QString textoValor(const QVariant &valor);

    // One record written as it is (operations that change rows without the datasets).
    struct Registro
    {
        int idCabecera = 0;
        QVariant idLinea;
        QString situacion;
        QString notasRMA;
        QString tabla;
        QVariant idArticulo;
        QString nombreArticulo;
        QString estado;
        QString tipo;
        QStringList notas;
    };
    void escribir(const Registro &r);

    // The texts of a dataset's snapshot, for inspection (empty when it has none).
    QStringList ListaDatos(const ConjuntoDatos &ds) const
    {
        const auto it = m_instantaneas.find(&ds);
        return it == m_instantaneas.end() ? QStringList() : it->second.textos;
    }

private:
    struct Instantanea
    {
        int idCabecera = 0;
        QVariant idLinea;
        QString codigoRMA;
        QString situacion;
        QString notasRMA;
        QString estado;
        QVariant idArticulo;
        QString codigoArticulo;
        QString nombreArticulo;
        QStringList textos;
    };
    struct DatosCabecera
    {
        QString codigoRMA;
        QString ocasional;
        QString cliente;
        QString nombre;
    };

    void tomarInstantanea(int accion, ConjuntoDatos &ds);
    void registrarGrabado(int accion, ConjuntoDatos &ds);
    void registrarBorrado(ConjuntoDatos &ds);
    DatosCabecera leerCabecera(int idCabecera);

    CacheSentencias m_sentencias;
    // By dataset; a record takes (and drops) the snapshot of its own dataset.
    std::unordered_map<const ConjuntoDatos *, Instantanea> m_instantaneas;
};

} // namespace rma
