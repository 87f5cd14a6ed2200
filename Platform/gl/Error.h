#pragma once
#include <stdexcept>
#include <string>

namespace Gl {

// Raised by the GL layer: no context could be made, a call came from a thread
// that does not hold the context, or a target could not be built.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

} // namespace Gl
