/*
 * Builds, measures and compares typed registry values. The type decides which payload member
 * counts: the factories fill that member and leave the others at their defaults, and Size and
 * operator== look at that member alone.
 */
#include "Platform/registry/Value.h"

namespace Registry {

Value Value::Dword(std::uint32_t number) {
    Value v;
    v.type = ValueType::Dword;
    v.dword = number;
    return v;
}

Value Value::Sz(std::string text) {
    Value v;
    v.type = ValueType::Sz;
    v.text = std::move(text);
    return v;
}

Value Value::Binary(std::vector<std::uint8_t> bytes) {
    Value v;
    v.type = ValueType::Binary;
    v.binary = std::move(bytes);
    return v;
}

std::uint32_t Value::Size() const {
    switch (type) {
    case ValueType::Dword:
        return 4;
    case ValueType::Sz:
        // The registry counts the terminating zero that text leaves out, so an empty text has size
        // 1, not 0.
        return static_cast<std::uint32_t>(text.size() + 1);
    case ValueType::Binary:
        return static_cast<std::uint32_t>(binary.size());
    case ValueType::None:
        break;
    }
    return 0;
}

bool Value::operator==(const Value& other) const {
    if (type != other.type)
        return false;
    switch (type) {
    case ValueType::Dword:
        return dword == other.dword;
    case ValueType::Sz:
        return text == other.text;
    case ValueType::Binary:
        return binary == other.binary;
    case ValueType::None:
        break;
    }
    // Reached only when both types are None: such values are equal whatever their payload members
    // hold.
    return true;
}

const char* ValueTypeName(ValueType type) {
    switch (type) {
    case ValueType::Dword:
        return "dword";
    case ValueType::Sz:
        return "sz";
    case ValueType::Binary:
        return "binary";
    case ValueType::None:
        break;
    }
    return "none";
}

} // namespace Registry
