#pragma once

#include <QDialog>

class QLabel;

namespace rma {

class MantenimientoPlantillas;
class TbvBoton;
class TbvDBEdit;

// The new-template dialog of both maintenance screens ("Nuevo Formulario" / "Nuevo Listado"):
// it starts a template of the type and asks its name, its notes and where its definition comes
// from, a file ("Crear desde fichero externo") or another template ("Copiar desde otro ").
// Both need the name first. Whoever opens it posts the template when it ends with OK and
// drops it otherwise.
class TFormNuevaPlantilla : public QDialog
{
    Q_OBJECT

public:
    TFormNuevaPlantilla(MantenimientoPlantillas &reglas, int tipo, QWidget *parent = nullptr);

    TbvDBEdit *editNombre = nullptr;
    TbvDBEdit *editObservaciones = nullptr;
    QLabel *etiquetaTipo = nullptr;
    TbvBoton *botonFichero = nullptr;
    TbvBoton *botonCopiar = nullptr;
    TbvBoton *botonAceptar = nullptr;
    TbvBoton *botonCerrar = nullptr;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    // Runs "Crear desde fichero externo" or "Copiar desde otro ": accepted when it made the
    // definition; without a name the focus goes back to it.
    void definir(bool desdeFichero);
    void escribirEdiciones();

    MantenimientoPlantillas &m_reglas;
};

} // namespace rma
