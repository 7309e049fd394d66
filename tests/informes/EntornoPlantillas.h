#pragma once

// The template data module on a fresh copy of the permissions database (company 3 of group 2,
// user 7), with a second company 4 and templates of both, their definitions valid templates.
// The windows the operations borrow are replaced by recorders the test answers.

#include "../app/EntornoPermisos.h"

#include "informes/EnlacesInformes.h"
#include "informes/MantenimientoPlantillas.h"
#include "informes/PlantillaInforme.h"
#include "informes/RegistroConjuntosInforme.h"
#include "informes/TDatosInformes.h"

#include <gtest/gtest.h>

#include <optional>

namespace rma::pruebas {

class EntornoPlantillas : public EntornoModulos
{
public:
    static constexpr int kOtraEmpresa = 4;

    EntornoPlantillas()
    {
        EnlacesInformes::instalados() = {};
        ejecutar(QStringLiteral("INSERT INTO EMPRESAS (IDEMPRESAS, CODIGO, NOMBRE, GRUPOEMPRESAS, "
                                "MONEDABASE) VALUES (4, 'E4', 'Sucursal Norte', 2, 5)"));
        // The fixture's rows 1 and 2 carry no valid definition: they are replaced.
        ejecutar(QStringLiteral("DELETE FROM FORMULARIOS"));
        ejecutar(QStringLiteral("SET GENERATOR GENIDFORMULARIOS TO 100"));
        ejecutar(QStringLiteral("SET GENERATOR GENIDLISTADOS TO 100"));
    }
    ~EntornoPlantillas() { EnlacesInformes::instalados() = {}; }

    TDatosInformes &informes() { return *modulos->datosInformes; }

    // A valid definition, told apart by its title.
    static QByteArray definicion(const QString &titulo)
    {
        PlantillaInforme p = PlantillaInforme::nueva();
        p.titulo = titulo;
        return p.aBytes();
    }

    void formulario(int id, const QString &nombre, int tipo, int empresa = kEmpresa,
                    const QByteArray &def = {})
    {
        ejecutar(QStringLiteral("INSERT INTO FORMULARIOS (IDFORMULARIOS, NOMBRE, FORMULARIO, "
                                "TIPOFORMULARIO, EMPRESA, GENERADOR) VALUES (:ID, :N, :F, :T, :E, 1)"),
                 {{QStringLiteral("ID"), id},
                  {QStringLiteral("N"), nombre},
                  {QStringLiteral("F"), def.isEmpty() ? definicion(nombre) : def},
                  {QStringLiteral("T"), tipo},
                  {QStringLiteral("E"), empresa}});
    }
    void listado(int id, const QString &nombre, int tipo, int empresa = kEmpresa)
    {
        ejecutar(QStringLiteral("INSERT INTO LISTADOS (IDLISTADOS, NOMBRE, LISTADO, TIPOLISTADO, "
                                "PRIVADO, GRUPOEMPRESAS, GENERADOR) VALUES (:ID, :N, :F, :T, 0, :E, 1)"),
                 {{QStringLiteral("ID"), id},
                  {QStringLiteral("N"), nombre},
                  {QStringLiteral("F"), definicion(nombre)},
                  {QStringLiteral("T"), tipo},
                  {QStringLiteral("E"), empresa}});
    }
    int contar(const QString &sql, const QVariantHash &parametros = {})
    {
        return fila(sql, parametros).value(0).toInt();
    }

    // --- the borrowed windows, recorded
    // File dialogs: the paths they answer, in order (empty = closed); what they were asked.
    QStringList ficherosRespuesta;
    QList<PeticionFichero> ficherosPedidos;
    // Copy dialog: what it offered, and the id it answers (nothing = cancelled).
    QList<QList<OpcionPlantilla>> opcionesOfrecidas;
    std::optional<int> plantillaElegida;
    // Preview, print and designer: the main dataset and the names they were given.
    struct Salida
    {
        int tipo = 0;
        QString principal;
        QStringList nombres;
        QByteArray plantilla;
    };
    QList<Salida> salidas;
    std::optional<QByteArray> disenoGuardado;

    void instalarVentanas()
    {
        EnlacesInformes &e = EnlacesInformes::instalados();
        e.elegirFichero = [this](const PeticionFichero &p) {
            ficherosPedidos.append(p);
            return ficherosRespuesta.isEmpty() ? QString() : ficherosRespuesta.takeFirst();
        };
        e.elegirPlantilla = [this](ClasePlantilla, const QList<OpcionPlantilla> &opciones) {
            opcionesOfrecidas.append(opciones);
            return plantillaElegida;
        };
        const auto anotar = [this](const PeticionSalida &p) {
            salidas.append({p.tipo, p.fuentes->nombrePrincipal(), p.fuentes->nombres(), p.plantilla});
        };
        e.previsualizar = anotar;
        e.imprimir = anotar;
        e.disenar = [this](const PeticionDiseno &p) {
            salidas.append({p.tipo, p.fuentes->nombrePrincipal(), p.fuentes->nombres(), p.plantilla});
            return disenoGuardado;
        };
    }
};

} // namespace rma::pruebas
