/*
 * Builds the new-template dialog around a MantenimientoPlantillas. The constructor starts the
 * record with nuevo(tipo), binds the name and notes editors to fields of the plantillas() dataset
 * and wires four buttons. The two source buttons and OK all first push the editors' typed text
 * into the dataset through escribirEdiciones. The source buttons then check the name and ask the
 * rules to build the definition from a file or from another template, accepting only when that
 * call reports success. Close just rejects; posting or dropping the record is left to whoever
 * opened the dialog.
 */
#include "informes/pantallas/TFormNuevaPlantilla.h"

#include "data/Campo.h"
#include "data/Mensajes.h"
#include "data/TbvIBDataSet.h"
#include "informes/MantenimientoPlantillas.h"
#include "ui/EnlaceCampo.h"
#include "ui/TbvBoton.h"
#include "ui/TbvDBEdit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace rma {

TFormNuevaPlantilla::TFormNuevaPlantilla(MantenimientoPlantillas &reglas, int tipo, QWidget *parent)
    : QDialog(parent), m_reglas(reglas)
{
    const TextosPlantillas &t = reglas.textos();
    const bool formularios = reglas.clase() == ClasePlantilla::Formulario;
    // The object name follows the class, so the forms and listings variants of the same dialog get
    // distinct names.
    setObjectName(formularios ? QStringLiteral("TFormNuevoFormulario") : QStringLiteral("TFormNuevoListado"));
    setWindowTitle(t.tituloNuevo);
    setModal(true);

    // The record is started before the editors below are bound to the dataset, so they edit the
    // template this call begins.
    reglas.nuevo(tipo);
    TbvIBDataSet &ds = reglas.plantillas();

    auto *capa = new QVBoxLayout(this);
    capa->setContentsMargins(16, 12, 16, 12);
    auto *cabecera = new QHBoxLayout;
    auto *etiquetaClase = new QLabel(t.etiquetaTipoNuevo);
    etiquetaClase->setObjectName(QStringLiteral("LabelTipoDe"));
    etiquetaTipo = new QLabel(TiposPlantilla::nombre(reglas.clase(), tipo));
    etiquetaTipo->setObjectName(QStringLiteral("LabelTipo"));
    QFont negrita = etiquetaTipo->font();
    negrita.setBold(true);
    etiquetaTipo->setFont(negrita);
    cabecera->addWidget(etiquetaClase);
    cabecera->addWidget(etiquetaTipo, 1);
    capa->addLayout(cabecera);

    auto *rejilla = new QGridLayout;
    editNombre = new TbvDBEdit;
    editNombre->setObjectName(QStringLiteral("EditNombre"));
    editNombre->enlazar(&ds, QStringLiteral("NOMBRE"));
    editNombre->setMaxLength(35);
    editNombre->setToolTip(TextosPlantillas::pistaNombre());
    auto *etiquetaNombre = new QLabel(QStringLiteral("&Nombre"));
    etiquetaNombre->setBuddy(editNombre);
    editNombre->setEtiqueta1(etiquetaNombre);
    editObservaciones = new TbvDBEdit;
    editObservaciones->setObjectName(QStringLiteral("EditObservaciones"));
    editObservaciones->enlazar(&ds, QStringLiteral("OBSERVACIONES"));
    editObservaciones->setMaxLength(1024);
    auto *etiquetaObs = new QLabel(QStringLiteral("&Observaciones"));
    etiquetaObs->setBuddy(editObservaciones);
    editObservaciones->setEtiqueta1(etiquetaObs);
    rejilla->addWidget(etiquetaNombre, 0, 0);
    rejilla->addWidget(editNombre, 0, 1);
    rejilla->addWidget(etiquetaObs, 1, 0);
    rejilla->addWidget(editObservaciones, 1, 1);
    rejilla->setColumnStretch(1, 1);
    capa->addLayout(rejilla);

    auto *origen = new QHBoxLayout;
    botonFichero = new TbvBoton(QIcon(), QStringLiteral("Crear desde &fichero externo"));
    botonFichero->setObjectName(QStringLiteral("BotonFichero"));
    botonFichero->setToolTip(QStringLiteral("Importa la plantilla de un fichero"));
    QString copiar = t.botonCopiar;
    copiar.insert(2, QLatin1Char('&')); // "Co&piar desde otro ..."
    botonCopiar = new TbvBoton(QIcon(), copiar);
    botonCopiar->setObjectName(QStringLiteral("BotonCopiar"));
    botonCopiar->setToolTip(QStringLiteral("Copia la plantilla de otra del mismo tipo"));
    origen->addWidget(botonFichero);
    origen->addWidget(botonCopiar);
    origen->addStretch();
    capa->addLayout(origen);

    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botonAceptar = new TbvBoton(QIcon(), QStringLiteral("&Aceptar"));
    botonAceptar->setObjectName(QStringLiteral("BotonAceptar"));
    botonAceptar->setToolTip(QStringLiteral("Guarda la plantilla nueva"));
    botonCerrar = new TbvBoton(QIcon(), QStringLiteral("C&errar"));
    botonCerrar->setObjectName(QStringLiteral("BotonCerrar"));
    botonCerrar->setToolTip(QStringLiteral("Cierra sin crear la plantilla"));
    botones->addWidget(botonAceptar);
    botones->addWidget(botonCerrar);
    capa->addLayout(botones);
    // With no button auto-default, pressing Enter in an editor does not press any of them.
    for (TbvBoton *b : {botonFichero, botonCopiar, botonAceptar, botonCerrar})
        b->setAutoDefault(false);

    connect(botonFichero, &QPushButton::clicked, this, [this] { definir(true); });
    connect(botonCopiar, &QPushButton::clicked, this, [this] { definir(false); });
    // The editors are written before accepting, so the last text typed reaches the record that is
    // posted after OK.
    connect(botonAceptar, &QPushButton::clicked, this, [this] {
        escribirEdiciones();
        accept();
    });
    connect(botonCerrar, &QPushButton::clicked, this, &QDialog::reject);
    // Tab order follows the layout: name, notes, file, copy, OK, Close.
    setTabOrder(editNombre, editObservaciones);
    setTabOrder(editObservaciones, botonFichero);
    setTabOrder(botonFichero, botonCopiar);
    setTabOrder(botonCopiar, botonAceptar);
    setTabOrder(botonAceptar, botonCerrar);
    // The width is fixed at 520 and the height is whatever the content needs.
    resize(520, sizeHint().height());
    editNombre->setFocus();
}

void TFormNuevaPlantilla::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // Focus is set again once shown, because showing the dialog can hand it to another widget.
    editNombre->setFocus();
}

// Each editor writes its text through its link into the bound field; an editor with no link is
// skipped.
void TFormNuevaPlantilla::escribirEdiciones()
{
    for (TbvDBEdit *e : {editNombre, editObservaciones})
        if (e->enlace())
            e->enlace()->escribir();
}

void TFormNuevaPlantilla::definir(bool desdeFichero)
{
    // The edits are written first, so comprobarNombre checks what is typed now; if it fails, the
    // dialog stays open with the cursor on the name.
    escribirEdiciones();
    if (!m_reglas.comprobarNombre()) {
        editNombre->setFocus();
        return;
    }
    // A false result leaves the dialog open, so the user can try the other source or close it.
    const bool hecho = desdeFichero ? m_reglas.crearDesdeFichero() : m_reglas.copiarDesdeOtro();
    if (hecho)
        accept();
}

} // namespace rma
