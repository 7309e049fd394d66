#pragma once

#include "informes/EnlacesInformes.h"

#include <QDialog>

#include <optional>

class QComboBox;

namespace rma {

class TbvBoton;

// "Copiar Plantilla": the other templates of the type and company in a drop-down ("Nueva
// Plantilla"), starting on the first. "&Aceptar" asks "¿ Confirma los cambios ?": yes takes the
// template chosen, no closes the dialog as "&Cancelar" does.
class TFormCopiarPlantilla : public QDialog
{
    Q_OBJECT

public:
    TFormCopiarPlantilla(const QList<OpcionPlantilla> &opciones, QWidget *parent = nullptr);

    // The template chosen; nothing when none is offered.
    std::optional<int> elegida() const;

    QComboBox *comboPlantillas = nullptr;
    TbvBoton *botonAceptar = nullptr;
    TbvBoton *botonCancelar = nullptr;

protected:
    TFormCopiarPlantilla(ClasePlantilla clase, const QList<OpcionPlantilla> &opciones, QWidget *parent);

private:
    void aceptar();
    ClasePlantilla m_clase;
};

} // namespace rma
