#pragma once

#include "app/ProgramasSuite.h"

#include <QString>

namespace rma {

// The request to the suite's running main window over a local socket named after its window
// class ("TFormPrincipalNVSQL"; RMA_SUITE_SOCKET names another). The request is one line,
// "<mensaje> <wParam> <lParam>", and the suite answers with one line (its result) once it has
// handled it, so the call is synchronous as the window message was.
class CanalSuiteLocal : public CanalSuite
{
public:
    static QString nombrePorDefecto() { return QStringLiteral("TFormPrincipalNVSQL"); }
    static QString nombreConfigurado();

    explicit CanalSuiteLocal(QString nombre = nombreConfigurado(), int esperaMs = 3000);

    bool enviar(int mensaje, qint64 wParam, qint64 lParam) override;

    static QByteArray lineaMensaje(int mensaje, qint64 wParam, qint64 lParam);

private:
    QString m_nombre;
    int m_esperaMs;
};

} // namespace rma
