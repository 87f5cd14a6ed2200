#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Registry {

// The value types the store keeps, numbered as the system registry numbers them.
enum class ValueType : std::uint32_t {
    None = 0,
    Sz = 1,
    Binary = 3,
    Dword = 4,
};

// One typed value: a 32-bit number, a text or a run of bytes.
struct Value {
    ValueType type = ValueType::None;
    std::uint32_t dword = 0;
    std::string text;                 // Sz: UTF-8, without a terminating zero
    std::vector<std::uint8_t> binary; // Binary

    static Value Dword(std::uint32_t number);
    static Value Sz(std::string text);
    static Value Binary(std::vector<std::uint8_t> bytes);

    // The size the registry reports: 4 for a number, the text's length plus
    // its terminating zero, the number of bytes.
    std::uint32_t Size() const;

    bool operator==(const Value& other) const;
};

// What a query without data gives.
struct ValueInfo {
    ValueType type = ValueType::None;
    std::uint32_t size = 0;
};

struct NamedValue {
    std::string name;
    Value value;
};

const char* ValueTypeName(ValueType type);

} // namespace Registry
