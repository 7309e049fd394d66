/*
 * Gives the access layer the process-wide Firebird master and util interfaces, a per-call status
 * that throws ErrorBaseDatos on failure, and the check that text fits the connection's character
 * set.
 */
#include "data/FirebirdComun.h"

#include "data/TextoLatin1.h"

namespace rma::fb {

Firebird::IMaster *master()
{
    // Fetched once on first use and shared by every later call.
    static Firebird::IMaster *m = Firebird::fb_get_master_interface();
    return m;
}

Firebird::IUtil *util()
{
    return master()->getUtilInterface();
}

Estado::Estado() : m_estado(master()->getStatus()), m_envoltorio(m_estado) {}

Estado::~Estado()
{
    m_estado->dispose();
}

bool Estado::fallo() const
{
    return (m_estado->getState() & Firebird::IStatus::STATE_ERRORS) != 0;
}

void Estado::lanzar(const QString &sentencia)
{
    // The error is built before init() clears the status, so its codes and text are captured
    // first.
    ErrorBaseDatos e = ErrorBaseDatos::desdeEstado(m_estado, sentencia);
    m_envoltorio.init();
    throw e;
}

QByteArray aLatin1(const QString &texto)
{
    // Any character reported by caracterNoAdmitido stops the conversion with a Conversion error
    // naming it.
    if (const QString fuera = caracterNoAdmitido(texto); !fuera.isEmpty())
        throw ErrorBaseDatos(
            TipoErrorBaseDatos::Conversion,
            QStringLiteral("El texto contiene un carácter que la base de datos no admite: «%1».")
                .arg(fuera));
    return texto.toLatin1();
}

} // namespace rma::fb
