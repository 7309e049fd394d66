#pragma once

#include "informes/TextosPlantillas.h"
#include "informes/TiposPlantilla.h"

#include <QList>
#include <QObject>
#include <QString>

namespace rma {

class Campo;
class TDatosInformes;
class TbvIBDataSet;

// A template of the list of one type.
struct FilaPlantilla
{
    int id = 0;
    QString nombre;
    QString observaciones;

    bool operator==(const FilaPlantilla &) const = default;
};

// A type of the types grid: its number, its name and how many templates of it the company has.
struct FilaTipoPlantilla
{
    int tipo = 0;
    QString nombre;
    int plantillas = 0;

    bool operator==(const FilaTipoPlantilla &) const = default;
};

// The rules of the template maintenance screens ("Mantenimiento de formularios" and its listing
// twin), without the screens: which types and templates are listed, and what " Nuevo",
// "Aceptar", "Cancelar", " Borrar", "Ver Plantilla", "Editar plantilla", " Importar",
// " Exportar" and "&Salir" do to the templates of the working company.
//
// Each action that writes is one unit of work; the questions are asked before it starts, so no
// transaction waits for the user. Actions report through the message service and return
// whether they did what was asked.
class MantenimientoPlantillas : public QObject
{
    Q_OBJECT

public:
    MantenimientoPlantillas(TDatosInformes &datos, ClasePlantilla clase, QObject *parent = nullptr);

    ClasePlantilla clase() const { return m_clase; }
    const TextosPlantillas &textos() const { return TextosPlantillas::de(m_clase); }
    const TablaPlantillas &tabla() const { return TablaPlantillas::de(m_clase); }
    TDatosInformes &datos() const { return m_datos; }
    TbvIBDataSet &plantillas() const;

    // Reopens the templates of the working company.
    void abrir();

    // --- what the screen lists
    // The types of a tab: those the company has templates of, and those of the tables that fall
    // in the tab (so a type without templates yet can get its first one).
    QList<FilaTipoPlantilla> tiposDePestana(int pestana) const;
    // The company's templates of a type, by name.
    QList<FilaPlantilla> plantillasDeTipo(int tipo) const;
    // Makes the template current in the templates dataset; false when it is not there.
    bool localizar(int id);
    int idActual() const;
    int tipoActual() const;
    // The tab a type is shown in (-1: none).
    int pestanaDeTipo(int tipo) const;

    // --- actions
    // Starts a new template of the type (the new-template dialog then fills it in).
    void nuevo(int tipo);
    // The name of the new template is needed before its definition is made; without one the
    // user is told so and false is returned.
    bool comprobarNombre();
    // "Crear desde fichero externo" and "Copiar desde otro ": the name first, then the import
    // or the copy.
    bool crearDesdeFichero();
    bool copiarDesdeOtro();
    // Posts the template being edited or inserted (refused without a definition or a name),
    // then reads the lists again.
    bool aceptar();
    void cancelar();
    // Deletes the current template after the user's confirmation, unless it is the last of its
    // type in the whole table or has changes not posted.
    bool borrar();
    // The template has changes not posted.
    bool hayCambios() const;
    // "&Salir": pending changes are posted or dropped as the user says. False when the screen
    // must stay open (the post was refused).
    bool salir();

    bool verPlantilla();
    // Edits the definition and posts it.
    bool editarPlantilla();
    bool importar();
    bool exportar();

    // How many templates of the type there are, in all companies.
    int plantillasDelTipoEnTodas(int tipo) const;

Q_SIGNALS:
    // The lists may have changed (after a post, a delete or a cancel).
    void listasCambiadas();

private:
    Campo &campoPlantilla() const;

    TDatosInformes &m_datos;
    ClasePlantilla m_clase;
};

} // namespace rma
