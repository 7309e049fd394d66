/*
 * Builds the three-page dialog that edits a filter before it is stored: page one holds the name,
 * the notes and the private and default flags, page two the shown columns, page three the sort
 * fields. The constructor fills every control from the FiltroGuardado it gets, and treats id 0 as
 * a new filter. resultado() starts from a copy of that filter and overwrites only the fields these
 * controls edit, so every other member passes through unchanged. accept() runs
 * FiltrosBusquedas::comprobarAntesDeGuardar on resultado() before closing, so a dialog accepted
 * through its button returns a filter that passed that check.
 */
#include "listas/pantallas/TFormInsertarFiltro.h"

#include "data/Mensajes.h"
#include "data/pantallas/DialogosComunes.h"
#include "listas/ColumnasRejilla.h"
#include "listas/FiltroCondiciones.h"
#include "listas/pantallas/SelectorDosListas.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace rma {

namespace {

// Maps a column specification to its field name. elegir uses it so that a stored column matches an
// offered one when their fields agree, even if the rest of the specification text differs.
QString campoDe(const QString &especificacion)
{
    return EspecificacionColumna::leer(especificacion).campo;
}

} // namespace

TFormInsertarFiltro::TFormInsertarFiltro(const FiltroGuardado &filtro,
                                         const QStringList &columnasIniciales, int idUsuario,
                                         QWidget *parent)
    : QDialog(parent), m_filtro(filtro)
{
    setObjectName(QStringLiteral("FormInsertarFiltro"));
    setWindowTitle(QStringLiteral("Insertar Filtro Actual"));
    // Id 0 marks a filter not yet stored. For it the notes, the flags and the column and sort
    // choices start empty or at their defaults, not from the given filter, but the name is still
    // taken from it.
    const bool nuevo = filtro.id == 0;

    // --- 1: main data
    auto *datos = new QWidget;
    EditNombre = new QLineEdit(datos);
    EditNombre->setObjectName(QStringLiteral("EditNombre"));
    EditNombre->setMaxLength(35);
    EditNombre->setText(filtro.nombre);
    MemoObservaciones = new QPlainTextEdit(datos);
    MemoObservaciones->setObjectName(QStringLiteral("MemoObservaciones"));
    MemoObservaciones->setTabChangesFocus(true);
    MemoObservaciones->setPlainText(nuevo ? QString() : filtro.observaciones);
    CheckPrivado = new QCheckBox(QStringLiteral("Filtro &Privado"), datos);
    CheckPrivado->setObjectName(QStringLiteral("CheckPrivado"));
    CheckActivo = new QCheckBox(QStringLiteral("Filtro &Activo"), datos);
    CheckActivo->setObjectName(QStringLiteral("CheckActivo"));
    // Both flags start unchecked for a new filter, whatever the given filter holds.
    CheckPrivado->setChecked(!nuevo && filtro.privado);
    CheckActivo->setChecked(!nuevo && filtro.defecto);
    // Only the user who created an existing filter may change its flags. For anyone else both
    // boxes are greyed out but still show the stored values, and resultado() writes those values
    // back unchanged.
    if (!nuevo && filtro.usuarioAlta != idUsuario) {
        CheckPrivado->setEnabled(false);
        CheckActivo->setEnabled(false);
    }
    // A filter that opens the list by itself is the user's own business.
    connect(CheckActivo, &QCheckBox::toggled, this, [this](bool activo) {
        // Checking Activo forces Privado on, and unchecking it leaves Privado as it is. The
        // connection is made after the initial setChecked calls, so loading a stored filter with
        // defecto set and privado clear does not trip it.
        if (activo) CheckPrivado->setChecked(true);
    });
    auto *formulario = new QFormLayout(datos);
    auto *etNombre = new QLabel(QStringLiteral("&Nombre"), datos);
    etNombre->setBuddy(EditNombre);
    auto *etObs = new QLabel(QStringLiteral("&Observaciones"), datos);
    etObs->setBuddy(MemoObservaciones);
    formulario->addRow(etNombre, EditNombre);
    formulario->addRow(etObs, MemoObservaciones);
    formulario->addRow(QString(), CheckPrivado);
    formulario->addRow(QString(), CheckActivo);

    // --- 2: columns to show
    SelectorDosListas::Opciones oc;
    oc.tituloDerecha = QStringLiteral("Columnas a Visualizar");
    SelectorColumnas = new SelectorDosListas(oc);
    SelectorColumnas->setObjectName(QStringLiteral("SelectorColumnas"));
    // Both selectors get the same titles. The column selector carries the full specification as
    // each entry's value, and the sort selector carries only the field name, so its result is a
    // list of fields.
    QVector<SelectorDosListas::Entrada> columnas, campos;
    for (const QString &e : columnasIniciales) {
        const EspecificacionColumna esp = EspecificacionColumna::leer(e);
        columnas.append({esp.titulo, e});
        campos.append({esp.titulo, esp.campo});
    }
    SelectorColumnas->setEntradas(columnas);
    // With nothing stored (a new filter, or an empty column list) every column starts as shown.
    // Otherwise only the stored columns are chosen, matched by field through campoDe.
    if (nuevo || filtro.columnas.isEmpty())
        SelectorColumnas->moverTodasDerecha();
    else
        SelectorColumnas->elegir(filtro.columnas, campoDe);

    // --- 3: sort fields
    SelectorDosListas::Opciones oo;
    oo.tituloDerecha = QStringLiteral("Orden de Columnas");
    // The sort selector is built with moverTodas off, unlike the column selector.
    oo.moverTodas = false;
    SelectorOrden = new SelectorDosListas(oo);
    SelectorOrden->setObjectName(QStringLiteral("SelectorOrden"));
    SelectorOrden->setEntradas(campos);
    // A new filter starts with no sort field chosen.
    if (!nuevo) SelectorOrden->elegir(filtro.camposOrdenacion);

    Paginas = new QTabWidget(this);
    Paginas->setObjectName(QStringLiteral("Paginas"));
    Paginas->addTab(datos, QStringLiteral("&1 Datos Principales"));
    Paginas->addTab(SelectorColumnas, QStringLiteral("&2 Columnas Filtro"));
    Paginas->addTab(SelectorOrden, QStringLiteral("&3 Orden de Campos"));

    BotonAceptar =
        crearBoton(QStringLiteral("&Aceptar"), QStringLiteral("BotonAceptar"), this, true);
    BotonCancelar = crearBoton(QStringLiteral("&Cancelar"), QStringLiteral("BotonCancelar"), this);
    connect(BotonAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(BotonCancelar, &QPushButton::clicked, this, &QDialog::reject);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BotonAceptar);
    botones->addWidget(BotonCancelar);
    auto *todo = new QVBoxLayout(this);
    todo->addWidget(Paginas, 1);
    todo->addLayout(botones);
    resize(600, 420);
}

// The check runs on the same value that resultado() will return. On ErrorFiltro the reason is
// shown, page one is brought forward and the name gets the focus. QDialog::accept is skipped, so
// the dialog stays open with every choice intact.
void TFormInsertarFiltro::accept()
{
    try {
        FiltrosBusquedas::comprobarAntesDeGuardar(resultado());
    } catch (const ErrorFiltro &e) {
        MostrarAviso(TextosMensajes::Aviso, e.texto());
        Paginas->setCurrentIndex(0);
        EditNombre->setFocus();
        return;
    }
    QDialog::accept();
}

FiltroGuardado TFormInsertarFiltro::resultado() const
{
    // Copying the stored filter keeps its id, its owner and any field this dialog does not edit.
    FiltroGuardado f = m_filtro;
    // The name is trimmed, so a name made only of spaces reaches the check as empty.
    f.nombre = EditNombre->text().trimmed();
    f.observaciones = MemoObservaciones->toPlainText();
    f.defecto = CheckActivo->isChecked();
    f.privado = CheckPrivado->isChecked();
    // Columns come back as full specifications and sort fields as field names, each as its
    // selector's elegidos() returns them.
    f.columnas = SelectorColumnas->elegidos();
    f.camposOrdenacion = SelectorOrden->elegidos();
    return f;
}

} // namespace rma
