#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace rma {

class ConjuntoDatos;

// The datasets a report is laid over, by the names templates use for them ("IBDSETEmpresa",
// "qInformesRMA", ...), and which of them is the main one (the dataset a detail band walks
// when it names none). The datasets are not owned: they must outlive the rendering. Names are
// compared without regard to case, as the datasets' field names are.
//
//     FuentesInforme fuentes;
//     fuentes.anadir(QStringLiteral("IBDSETEmpresa"), &empresa);
//     fuentes.anadir(QStringLiteral("qInformesRMA"), &consulta, /*principal=*/true);
class FuentesInforme
{
public:
    // Offers a dataset under a name; the same name again replaces it. The first dataset added
    // is the main one until another is added with principal = true.
    void anadir(const QString &nombre, ConjuntoDatos *conjunto, bool principal = false);
    void fijarPrincipal(const QString &nombre); // throws ErrorPlantilla when not offered
    void vaciar();

    // nullptr when no dataset is offered under that name. An empty name is the main one.
    ConjuntoDatos *conjunto(const QString &nombre) const;
    ConjuntoDatos *principal() const;
    QString nombrePrincipal() const;
    // The names offered, in the order they were added (for the designer's field picker).
    QStringList nombres() const;
    bool vacia() const { return m_fuentes.isEmpty(); }

    // The field names of a dataset offered here (it must be open to know them; a closed one
    // gives an empty list).
    QStringList campos(const QString &nombre) const;

private:
    struct Fuente
    {
        QString nombre;
        ConjuntoDatos *conjunto = nullptr;
    };
    QVector<Fuente> m_fuentes;
    int m_principal = -1;
};

} // namespace rma
