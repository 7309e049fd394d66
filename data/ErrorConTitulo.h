#pragma once

#include "data/ErrorDataSet.h"

namespace rma {

// A failure the user reads under a caption of its own (the step that failed) with the reason
// as details, or as a plain notice. It is thrown inside a unit of work and shown once the unit
// is undone, so no window waits on the user while the unit holds its rows; informarError
// shows it.
class ErrorConTitulo : public ErrorDataSet
{
public:
    enum class Forma { Error, Aviso };
    ErrorConTitulo(const QString &titulo, const QString &texto, Forma forma = Forma::Error)
        : ErrorDataSet(texto), m_titulo(titulo), m_forma(forma)
    {
    }
    const QString &titulo() const { return m_titulo; }
    Forma forma() const { return m_forma; }

private:
    QString m_titulo;
    Forma m_forma;
};

} // namespace rma
