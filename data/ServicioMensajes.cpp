#include "ServicioMensajes.h"

#include <QDebug>

namespace rma {

namespace {

class ServicioSilencioso : public ServicioMensajes
{
public:
    bool preguntar(const QString &texto) override
    {
        qInfo().noquote() << "Pregunta sin interfaz (se responde Sí):" << texto;
        return true;
    }
    void avisar(const QString &texto) override { qInfo().noquote() << "Aviso:" << texto; }
};

ServicioSilencioso g_silencioso;
ServicioMensajes *g_actual = nullptr;

} // namespace

ServicioMensajes *ServicioMensajes::instancia()
{
    return g_actual ? g_actual : &g_silencioso;
}

void ServicioMensajes::instalar(ServicioMensajes *servicio)
{
    g_actual = servicio;
}

} // namespace rma
