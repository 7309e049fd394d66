/*
 * Each call opens a new local socket connection to the suite, writes one request line, and waits
 * up to m_esperaMs at each step for the one-line reply.
 */
#include "app/pantallas/CanalSuiteLocal.h"

#include <QLocalSocket>

namespace rma {

QString CanalSuiteLocal::nombreConfigurado()
{
    // An unset or empty RMA_SUITE_SOCKET falls back to the default name.
    const QString entorno = qEnvironmentVariable("RMA_SUITE_SOCKET");
    return entorno.isEmpty() ? nombrePorDefecto() : entorno;
}

CanalSuiteLocal::CanalSuiteLocal(QString nombre, int esperaMs)
    : m_nombre(std::move(nombre)), m_esperaMs(esperaMs)
{
}

// For example, message 1024 with wParam 3 and lParam 0 becomes "1024 3 0\n".
QByteArray CanalSuiteLocal::lineaMensaje(int mensaje, qint64 wParam, qint64 lParam)
{
    return QByteArray::number(mensaje) + ' ' + QByteArray::number(wParam) + ' '
           + QByteArray::number(lParam) + '\n';
}

bool CanalSuiteLocal::enviar(int mensaje, qint64 wParam, qint64 lParam)
{
    QLocalSocket socket;
    socket.connectToServer(m_nombre);
    if (!socket.waitForConnected(m_esperaMs))
        return false;
    socket.write(lineaMensaje(mensaje, wParam, lParam));
    if (!socket.waitForBytesWritten(m_esperaMs))
        return false;
    // Success needs a complete reply line; its text is read and discarded.
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(m_esperaMs))
            return false;
    }
    socket.readLine();
    socket.disconnectFromServer();
    return true;
}

} // namespace rma
