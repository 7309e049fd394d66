#pragma once

#include "Transaccion.h"

#include <QObject>

namespace rma {

// The report-template data module; its datasets work on the shared transaction of the main
// connection and come with the template screens.
class TDatosInformes : public QObject
{
    Q_OBJECT

public:
    explicit TDatosInformes(Transaccion &transaccion, QObject *parent = nullptr);
    ~TDatosInformes() override;

    Transaccion &transaccion() const { return m_transaccion; }

    static TDatosInformes *instancia();

private:
    Transaccion &m_transaccion;
};

} // namespace rma
