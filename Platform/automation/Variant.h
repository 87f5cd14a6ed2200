#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace Automation {

// Handle of an object published by an automation server; 0 is no object.
using ObjectId = std::uint64_t;

// A two-dimensional array of single-precision numbers, 1-based in both
// dimensions, stored row by row.
struct FloatArray {
    int rows = 0;
    int columns = 0;
    std::vector<float> values;

    float At(int row, int column) const;
    bool operator==(const FloatArray&) const = default;
};

// The value of an argument or a result of an automation call. Only plain
// data, so that a call can cross a process boundary.
class Variant {
public:
    enum class Type : std::uint8_t { Empty, Long, Double, Bool, Text, Object, Array };

    Variant() = default;
    static Variant Long(std::int32_t v);
    static Variant Double(double v);
    static Variant Bool(bool v);
    static Variant Text(std::string v);
    static Variant Object(ObjectId id);
    static Variant Array(FloatArray a);

    Type GetType() const { return static_cast<Type>(value_.index()); }
    bool IsEmpty() const { return GetType() == Type::Empty; }

    // Conversions as an automation client makes them; a value that cannot be
    // converted raises the dispatch exception (type mismatch). A boolean is
    // -1 (true) or 0 (false) as a number.
    std::int32_t ToLong() const;
    double ToDouble() const;
    float ToFloat() const { return static_cast<float>(ToDouble()); }
    bool ToBool() const { return ToLong() != 0; }
    std::string ToText() const;
    ObjectId ToObject() const; // 0 for an empty value
    const FloatArray& ToArray() const;

    bool operator==(const Variant&) const = default;

private:
    std::variant<std::monostate, std::int32_t, double, bool, std::string, ObjectId, FloatArray> value_;
};

const char* TypeName(Variant::Type type);

} // namespace Automation
