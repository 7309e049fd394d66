#pragma once

#include "ServicioMensajes.h"

#include <QStringList>

#include <deque>

namespace rma::pruebas {

// A message service for tests: records every question and warning and answers questions from
// a script (yes when the script is empty). Installed for the life of the object.
class MensajesGuion : public ServicioMensajes
{
public:
    MensajesGuion() { ServicioMensajes::instalar(this); }
    ~MensajesGuion() override { ServicioMensajes::instalar(nullptr); }

    void responder(bool respuesta) { m_respuestas.push_back(respuesta); }

    bool preguntar(const QString &texto) override
    {
        preguntas.append(texto);
        if (m_respuestas.empty())
            return true;
        const bool r = m_respuestas.front();
        m_respuestas.pop_front();
        return r;
    }
    void avisar(const QString &texto) override { avisos.append(texto); }

    QStringList preguntas;
    QStringList avisos;

private:
    std::deque<bool> m_respuestas;
};

} // namespace rma::pruebas
