#pragma once

#include "app/CambioEmpresaDelegacion.h"

#include <QDialog>

class QComboBox;
class QLabel;

namespace rma {

// "Cambio de Empresa/Delegación": the destination company of a credit delivery note and the
// series it takes. The decisions are CambioEmpresaDelegacion's; this shows them.
class TFormCambioEmpresaDelegacion : public QDialog
{
    Q_OBJECT

public:
    TFormCambioEmpresaDelegacion(TDatos &datos, const ContextoTrabajo &contexto,
                                 EstadoCompartido &estado, QWidget *parent = nullptr);

    CambioEmpresaDelegacion &eleccion() { return m_eleccion; }

    void accept() override;

private:
    void rellenarEmpresas();
    void rellenarSeries();
    void mostrarEmpresa();

    CambioEmpresaDelegacion m_eleccion;
    QComboBox *m_empresas = nullptr;
    QLabel *m_nombreEmpresa = nullptr;
    QLabel *m_logo = nullptr;
    QComboBox *m_series = nullptr;
    QLabel *m_nombreSerie = nullptr;
    bool m_rellenando = false;
};

} // namespace rma
