#pragma once

#include "data/TbvIBDataSet.h"
#include "data/TbvIBQuery.h"
#include "mantenimiento/pantallas/TFormMantenimientoRMA.h"

class QPlainTextEdit;

namespace rma {
class TbvDBComboBox;
class TbvDBDateTimePicker;
class TbvDBEdit;
class Transaccion;
} // namespace rma

namespace rma::pruebas {

// The carriers of one company group, as a data module would hold them: the read-only list and
// the editable record, with the rules of a new row in the record's events.
class DatosAgenciasPrueba
{
public:
    DatosAgenciasPrueba(Transaccion &t, int grupo);

    TbvIBQuery IBQAgencias;
    TbvIBDataSet IBDSETAgencias;
    int grupo;

    void abrirLista();
};

// A maintenance screen built on the base, used by the tests only: the carriers
// (AGENCIASTRANSPORTE) of the company group.
class TFormMantenimientoAgenciasPrueba : public TFormMantenimientoRMA
{
public:
    explicit TFormMantenimientoAgenciasPrueba(DatosAgenciasPrueba &datos,
                                              QWidget *parent = nullptr);

    TbvDBEdit *editCodigo = nullptr;
    TbvDBEdit *editNombre = nullptr;
    TbvDBEdit *editLocalidad = nullptr;
    TbvDBEdit *editTelefono = nullptr;
    TbvDBEdit *editPrecio = nullptr;
    TbvDBComboBox *comboFormaEnvio = nullptr;
    TbvDBDateTimePicker *fechaAlta = nullptr;
    QPlainTextEdit *memoObservaciones = nullptr;

private:
    DatosAgenciasPrueba &m_datos;
};

} // namespace rma::pruebas
