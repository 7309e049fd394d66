/*
 * Builds a test-only maintenance screen for the carriers of one company group. DatosAgenciasPrueba
 * holds two datasets on the same transaction, both filtered by the group: a list query that feeds
 * the grid and an editable record dataset that owns keys, updates and new-row defaults. The form
 * hands both to the base screen fields, tells the base to reopen the list through abrirLista, and
 * lays out record controls that are all bound to the editable dataset.
 */
#include "PantallaPruebaAgencias.h"

#include "ui/EnlaceCampo.h"
#include "ui/TbvComun.h"
#include "ui/TbvDBComboBox.h"
#include "ui/TbvDBDateTimePicker.h"
#include "ui/TbvDBEdit.h"
#include "ui/TbvDBGrid.h"
#include "ui/TbvGroupBox.h"

#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace rma::pruebas {

DatosAgenciasPrueba::DatosAgenciasPrueba(Transaccion &t, int grupo_)
    : IBQAgencias(&t), IBDSETAgencias(&t), grupo(grupo_)
{
    IBQAgencias.setObjectName(QStringLiteral("IBQAgencias"));
    // The list selects only the columns the grid shows; its group parameter is bound when
    // abrirLista runs, not here.
    IBQAgencias.SQL = QStringList{
        QStringLiteral("SELECT A.IDAGENCIASTRANSPORTE, A.CODIGO, A.NOMBRE, A.LOCALIDAD,"),
        QStringLiteral("  A.TELEFONO1, A.PRECIOKGR, A.FORMAENVIO, A.FECHAALTA"),
        QStringLiteral("FROM AGENCIASTRANSPORTE A"),
        QStringLiteral("WHERE (A.GRUPOEMPRESAS = :ParIdGrupoEmpresas)"),
        QStringLiteral("ORDER BY A.CODIGO ASC;"),
    };
    IBDSETAgencias.setObjectName(QStringLiteral("IBDSETAgencias"));
    // SELECT * brings every column, including OBSERVACIONES, which the list query leaves out but
    // the memo below binds to.
    IBDSETAgencias.SQL = QStringList{
        QStringLiteral("SELECT * FROM AGENCIASTRANSPORTE"),
        QStringLiteral("WHERE GRUPOEMPRESAS = :ParIdGrupoEmpresas"),
        QStringLiteral("ORDER BY CODIGO"),
    };
    // The key column, the update table and the generator all name IDAGENCIASTRANSPORTE, so edits
    // and new rows are keyed by that one field.
    IBDSETAgencias.CamposClave = {QStringLiteral("IDAGENCIASTRANSPORTE")};
    IBDSETAgencias.configurarComoModulo();
    IBDSETAgencias.configurarActualizacion(QStringLiteral("AGENCIASTRANSPORTE"),
                                           {QStringLiteral("IDAGENCIASTRANSPORTE")});
    IBDSETAgencias.configurarGenerador(QStringLiteral("IDAGENCIASTRANSPORTE"),
                                       QStringLiteral("GENIDAGENCIASTRANSPORTE"));
    // The record's group parameter is set once here; a later change to grupo does not reach this
    // dataset unless it is bound again.
    IBDSETAgencias.ParamByName(QStringLiteral("ParIdGrupoEmpresas"), grupo);
    // New rows get the same group as the filter, so a saved row stays inside the record's WHERE
    // clause, and FECHAALTA gets the current time. The lambda captures this, so the data object
    // must outlive the dataset, which holds as the dataset is a member.
    IBDSETAgencias.eventos.alNuevoRegistro = [this](ConjuntoDatos &c) {
        c.campo(QStringLiteral("GRUPOEMPRESAS")).fijarValor(grupo);
        c.campo(QStringLiteral("FECHAALTA")).fijarValor(QDateTime::currentDateTime());
    };
}

void DatosAgenciasPrueba::abrirLista()
{
    // Closing first means each call reopens the list with the current grupo, even when the query
    // is already open.
    IBQAgencias.cerrar();
    IBQAgencias.ParamByName(QStringLiteral("ParIdGrupoEmpresas"), grupo);
    IBQAgencias.abrir();
}

TFormMantenimientoAgenciasPrueba::TFormMantenimientoAgenciasPrueba(DatosAgenciasPrueba &datos,
                                                                   QWidget *parent)
    : TFormMantenimientoRMA(parent), m_datos(datos)
{
    setWindowTitle(QStringLiteral("Agencias de Transporte"));
    DataSourcebvQuery = &datos.IBQAgencias;
    DataSourcebvTable = &datos.IBDSETAgencias;
    IdPrincipal = QStringLiteral("IDAGENCIASTRANSPORTE");
    IdFiltroPrincipal = QStringLiteral("GRUPOEMPRESAS");
    FiltroPrincipal = QStringLiteral("ParIdGrupoEmpresas");
    Id_ValorFiltroPrincipal = datos.grupo;
    // The base reopens the list through this callback instead of opening DataSourcebvQuery itself.
    ProcedureAbrirbvQuery = [this] { m_datos.abrirLista(); };
    AlineamientoFormulario = AlineacionPantalla::Llenar;
    // Each entry is field, tab, width, tab, caption: "CODIGO\t8\tCódigo" gives a CODIGO column of
    // width 8 headed "Código".
    bvDBGridLista()->setColumnasDiseno({
        QStringLiteral("CODIGO\t8\tCódigo"),
        QStringLiteral("NOMBRE\t32\tNombre"),
        QStringLiteral("LOCALIDAD\t18\tLocalidad"),
        QStringLiteral("TELEFONO1\t12\tTeléfono"),
        QStringLiteral("PRECIOKGR\t10\tPrecio Kg"),
        QStringLiteral("FORMAENVIO\t14\tForma de Envío"),
        QStringLiteral("FECHAALTA\t11\tFecha Alta"),
    });

    auto *capa = new QVBoxLayout(panelFicha());
    capa->setContentsMargins(4, 4, 4, 4);
    auto *grupo = new TbvGroupBox(QStringLiteral("Datos de la Agencia"), panelFicha());
    capa->addWidget(grupo);
    // The stretch after the group keeps it at the top of the record panel.
    capa->addStretch(1);
    auto *rejilla = new QGridLayout(grupo);
    rejilla->setContentsMargins(14, 18, 14, 14);
    rejilla->setHorizontalSpacing(10);
    rejilla->setVerticalSpacing(8);
    // Every control below binds to the editable dataset, never to the list query.
    ConjuntoDatos *ficha = &datos.IBDSETAgencias;
    // Arguments are row, column and column span; the returned label is what marcados keeps.
    auto campo = [&](const QString &texto, QWidget *control, int fila, int columna, int ancho = 1) {
        return tbv::campoEnRejilla(rejilla, texto, control, fila, columna, ancho);
    };
    auto edit = [&](const QString &nombre, const QString &campoDatos) {
        auto *e = new TbvDBEdit(grupo);
        e->setObjectName(nombre);
        e->enlazar(ficha, campoDatos);
        return e;
    };
    editCodigo = edit(QStringLiteral("bvDBEditCodigo"), QStringLiteral("CODIGO"));
    editCodigo->setMaximumWidth(90);
    editNombre = edit(QStringLiteral("bvDBEditNombre"), QStringLiteral("NOMBRE"));
    editLocalidad = edit(QStringLiteral("bvDBEditLocalidad"), QStringLiteral("LOCALIDAD"));
    editTelefono = edit(QStringLiteral("bvDBEditTelefono"), QStringLiteral("TELEFONO1"));
    editPrecio = edit(QStringLiteral("bvDBEditPrecio"), QStringLiteral("PRECIOKGR"));
    editPrecio->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    editPrecio->setMaximumWidth(120);
    comboFormaEnvio = new TbvDBComboBox(grupo);
    comboFormaEnvio->setObjectName(QStringLiteral("bvDBComboBoxFormaEnvio"));
    comboFormaEnvio->setElementos(
        {QStringLiteral("Carretera"), QStringLiteral("Aéreo"), QStringLiteral("Marítimo")});
    comboFormaEnvio->enlazar(ficha, QStringLiteral("FORMAENVIO"));
    fechaAlta = new TbvDBDateTimePicker(grupo);
    fechaAlta->setObjectName(QStringLiteral("bvDBDateTimePickerFechaAlta"));
    fechaAlta->enlazar(ficha, QStringLiteral("FECHAALTA"));
    memoObservaciones = new QPlainTextEdit(grupo);
    memoObservaciones->setObjectName(QStringLiteral("DBMemoObservaciones"));
    memoObservaciones->setTabChangesFocus(true);
    memoObservaciones->setMaximumHeight(90);
    // The memo has no data-aware class, so EnlaceCampo binds it; parenting the link to the memo
    // ties its lifetime to the control.
    new EnlaceCampo(memoObservaciones, ficha, QStringLiteral("OBSERVACIONES"), memoObservaciones);

    // Nombre and Observaciones span three grid columns from column 0; Fecha Alta sits in row 0,
    // column 2, beside Código.
    const QList<std::pair<TbvDBEdit *, QLabel *>> marcados{
        {editCodigo, campo(QStringLiteral("&Código"), editCodigo, 0, 0)},
        {editNombre, campo(QStringLiteral("&Nombre"), editNombre, 1, 0, 3)},
        {editLocalidad, campo(QStringLiteral("Locali&dad"), editLocalidad, 2, 0)},
        {editTelefono, campo(QStringLiteral("&Teléfono"), editTelefono, 2, 2)},
        {editPrecio, campo(QStringLiteral("&Precio Kg"), editPrecio, 3, 0)},
    };
    campo(QStringLiteral("Forma de &envío"), comboFormaEnvio, 3, 2);
    campo(QStringLiteral("Fecha &Alta"), fechaAlta, 0, 2);
    campo(QStringLiteral("&Observaciones"), memoObservaciones, 4, 0, 3);
    // Only the five edits get their label attached; the combo, the date picker and the memo do
    // not.
    for (const auto &[e, etiqueta] : marcados) {
        e->setEtiqueta1(etiqueta);
        e->setEtiqueta(true);
    }
    rejilla->setColumnStretch(1, 1);
    rejilla->setColumnStretch(3, 1);
    // The tab order follows field order, not grid position: Fecha Alta, in row 0, is reached after
    // Forma de envío.
    setTabOrder(editCodigo, editNombre);
    setTabOrder(editNombre, editLocalidad);
    setTabOrder(editLocalidad, editTelefono);
    setTabOrder(editTelefono, editPrecio);
    setTabOrder(editPrecio, comboFormaEnvio);
    setTabOrder(comboFormaEnvio, fechaAlta);
    setTabOrder(fechaAlta, memoObservaciones);
    ControlFocoFicha = editCodigo;
}

} // namespace rma::pruebas
