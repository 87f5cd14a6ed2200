#pragma once
#include <stdexcept>
#include <string>

namespace Office {

// A document that cannot be read or written: damaged, not a presentation,
// or a file-system failure. The message says what and where.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace Office
