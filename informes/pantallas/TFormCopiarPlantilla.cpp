/*
 * Builds a modal dialog that offers templates in a drop-down and reports which one was chosen. The
 * list of options is set once in the constructor. Each option's id is stored as the item's data,
 * and elegida reads it back after the dialog ends. The template class picks the window title and
 * the confirmation question from TextosPlantillas, and it also sets the dialog's object name. The
 * public constructor fixes the class to Formulario, while the protected one lets a subclass pass
 * another class.
 */
#include "informes/pantallas/TFormCopiarPlantilla.h"

#include "data/ServicioMensajes.h"
#include "informes/TextosPlantillas.h"
#include "ui/TbvBoton.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace rma {

// Forwards to the protected constructor with Formulario, so both dialogs are built by the same
// code.
TFormCopiarPlantilla::TFormCopiarPlantilla(const QList<OpcionPlantilla> &opciones, QWidget *parent)
    : TFormCopiarPlantilla(ClasePlantilla::Formulario, opciones, parent)
{
}

TFormCopiarPlantilla::TFormCopiarPlantilla(ClasePlantilla clase, const QList<OpcionPlantilla> &opciones,
                                           QWidget *parent)
    : QDialog(parent), m_clase(clase)
{
    const TextosPlantillas &t = TextosPlantillas::de(clase);
    // The object name tells the form and listing variants apart.
    setObjectName(clase == ClasePlantilla::Formulario ? QStringLiteral("TFormCopiarPlantilla")
                                                      : QStringLiteral("TFormCopiarPlantillaListado"));
    setWindowTitle(t.tituloCopiar);
    setModal(true);
    auto *capa = new QVBoxLayout(this);
    capa->setContentsMargins(16, 12, 16, 12);

    comboPlantillas = new QComboBox;
    comboPlantillas->setObjectName(QStringLiteral("ComboNuevaPlantilla"));
    // The first item added becomes the current one, so a non-empty list starts on its first
    // option.
    for (const OpcionPlantilla &o : opciones)
        comboPlantillas->addItem(o.nombre, o.id);
    comboPlantillas->setMinimumContentsLength(30);
    auto *etiqueta = new QLabel(QStringLiteral("&Nueva Plantilla"));
    etiqueta->setBuddy(comboPlantillas);
    capa->addWidget(etiqueta);
    capa->addWidget(comboPlantillas);

    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botonAceptar = new TbvBoton(QIcon(), QStringLiteral("&Aceptar"));
    botonAceptar->setObjectName(QStringLiteral("BotonAceptar"));
    botonAceptar->setToolTip(QStringLiteral("Copiar la plantilla elegida"));
    botonCancelar = new TbvBoton(QIcon(), QStringLiteral("&Cancelar"));
    botonCancelar->setObjectName(QStringLiteral("BotonCancelar"));
    botonCancelar->setToolTip(QStringLiteral("Cierra la ventana sin copiar"));
    for (TbvBoton *b : {botonAceptar, botonCancelar}) {
        // With auto-default off, a focused button does not become the dialog's default, so Enter
        // in the combo presses neither button.
        b->setAutoDefault(false);
        botones->addWidget(b);
    }
    capa->addLayout(botones);
    connect(botonAceptar, &QPushButton::clicked, this, &TFormCopiarPlantilla::aceptar);
    connect(botonCancelar, &QPushButton::clicked, this, &QDialog::reject);
    setTabOrder(comboPlantillas, botonAceptar);
    setTabOrder(botonAceptar, botonCancelar);
    // Fixed width of 420 px, with only the height the layout needs.
    resize(420, sizeHint().height());
}

std::optional<int> TFormCopiarPlantilla::elegida() const
{
    // The index is -1 only when no options were given.
    if (comboPlantillas->currentIndex() < 0)
        return std::nullopt;
    return comboPlantillas->currentData().toInt();
}

void TFormCopiarPlantilla::aceptar()
{
    // A "no" rejects the dialog, so the caller gets the same result as with "&Cancelar".
    if (ServicioMensajes::instancia()->preguntar(TextosPlantillas::de(m_clase).confirmaCopia))
        accept();
    else
        reject();
}

} // namespace rma
