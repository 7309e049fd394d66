#pragma once

#include <QString>

#include <exception>
#include <string>

namespace rma {

// Misuse of a dataset by the program (editing a closed dataset, a field that does not exist).
class ErrorDataSet : public std::exception
{
public:
    explicit ErrorDataSet(const QString &texto) : m_texto(texto), m_what(texto.toStdString()) {}
    const QString &texto() const { return m_texto; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    QString m_texto;
    std::string m_what;
};

} // namespace rma
