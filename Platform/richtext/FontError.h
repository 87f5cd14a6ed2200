#pragma once
#include <stdexcept>
#include <string>

namespace RichText {

// A font that cannot be found, opened or measured.
class FontError : public std::runtime_error {
public:
    explicit FontError(const std::string& what) : std::runtime_error(what) {}
};

} // namespace RichText
