#pragma once

#include <QString>

#include <exception>
#include <string>

namespace rma {

// A stock or serial-number operation refused before it changed anything (a movement type or
// an RMA line that does not exist). The text is the one the user reads.
class ErrorOperacionStock : public std::exception
{
public:
    explicit ErrorOperacionStock(const QString &texto)
        : m_texto(texto), m_what(texto.toStdString())
    {
    }
    const QString &texto() const { return m_texto; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    QString m_texto;
    std::string m_what;
};

} // namespace rma
