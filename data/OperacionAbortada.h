#pragma once

#include <exception>

namespace rma {

// Thrown by a dataset event to abandon the operation in progress without an error message.
class OperacionAbortada : public std::exception
{
public:
    const char *what() const noexcept override { return "Operación abandonada"; }
};

} // namespace rma
