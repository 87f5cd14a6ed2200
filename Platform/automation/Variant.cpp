/*
 * Builds the values that automation calls carry and converts them between types. The type of a
 * value is the index of the alternative held in value_, so the enumerators of Type and the
 * alternatives of the std::variant must keep the same order. The conversions switch on that type
 * and end in Mismatch for a pair that has no conversion, which raises a DispatchException naming
 * both types.
 */
#include "Platform/automation/Variant.h"

#include "Platform/automation/DispatchException.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace Automation {

namespace {

[[noreturn]] void Mismatch(Variant::Type from, const char* to) {
    throw DispatchException(std::string("Type mismatch: cannot convert ") + TypeName(from) + " to " + to,
                            Status::TypeMismatch);
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

} // namespace

float FloatArray::At(int row, int column) const {
    if (row < 1 || row > rows || column < 1 || column > columns)
        throw DispatchException("Array index out of bounds", static_cast<std::int32_t>(0x8002000B));
    // Rows lie one after another, so with 2 columns the element (2, 1) is at (2 - 1) * 2 + 0 = 2.
    return values[static_cast<size_t>((row - 1) * columns + (column - 1))];
}

Variant Variant::Long(std::int32_t v) {
    Variant r;
    r.value_ = v;
    return r;
}
Variant Variant::Double(double v) {
    Variant r;
    r.value_ = v;
    return r;
}
Variant Variant::Bool(bool v) {
    Variant r;
    r.value_ = v;
    return r;
}
Variant Variant::Text(std::string v) {
    Variant r;
    r.value_ = std::move(v);
    return r;
}
Variant Variant::Object(ObjectId id) {
    Variant r;
    // Id 0 means no object, so the result stays Empty and ToObject gives 0 again.
    if (id != 0)
        r.value_ = id;
    return r;
}
Variant Variant::Array(FloatArray a) {
    Variant r;
    r.value_ = std::move(a);
    return r;
}

std::int32_t Variant::ToLong() const {
    switch (GetType()) {
    case Type::Empty:
        return 0;
    case Type::Long:
        return std::get<std::int32_t>(value_);
    case Type::Double: {
        // Rounds before the range check, in the current rounding mode, by default to the even
        // neighbour at a half: 2.5 gives 2 and 3.5 gives 4.
        const double d = std::nearbyint(std::get<double>(value_));
        // Written as a negated range so that NaN, which fails both comparisons, also raises
        // instead of reaching the cast, where it would be undefined behaviour.
        if (!(d >= -2147483648.0 && d <= 2147483647.0))
            throw DispatchException("Overflow", static_cast<std::int32_t>(0x8002000A));
        return static_cast<std::int32_t>(d);
    }
    case Type::Bool:
        return std::get<bool>(value_) ? -1 : 0;
    case Type::Text: {
        const std::string_view s = Trim(std::get<std::string>(value_));
        std::int32_t v = 0;
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        // from_chars succeeds on a numeric prefix, so the end pointer must be compared too:
        // "12abc" stops at the "a" and is refused. Digits beyond the 32-bit range set ec and so
        // end as a type mismatch, not as the overflow a Double raises.
        if (ec != std::errc() || p != s.data() + s.size() || s.empty())
            Mismatch(GetType(), "Long");
        return v;
    }
    default:
        Mismatch(GetType(), "Long");
    }
}

double Variant::ToDouble() const {
    switch (GetType()) {
    case Type::Empty:
        return 0.0;
    case Type::Long:
        return std::get<std::int32_t>(value_);
    case Type::Double:
        return std::get<double>(value_);
    case Type::Bool:
        return std::get<bool>(value_) ? -1.0 : 0.0;
    case Type::Text: {
        const std::string_view s = Trim(std::get<std::string>(value_));
        double v = 0;
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (ec != std::errc() || p != s.data() + s.size() || s.empty())
            Mismatch(GetType(), "Double");
        return v;
    }
    default:
        Mismatch(GetType(), "Double");
    }
}

std::string Variant::ToText() const {
    switch (GetType()) {
    case Type::Empty:
        return {};
    case Type::Long:
        return std::to_string(std::get<std::int32_t>(value_));
    case Type::Double: {
        char buf[64];
        auto [p, ec] = std::to_chars(buf, buf + sizeof buf, std::get<double>(value_));
        // to_chars writes the shortest text that reads back as the same double, so 0.1 becomes
        // "0.1" whatever the locale.
        return std::string(buf, ec == std::errc() ? p : buf);
    }
    case Type::Bool:
        return std::get<bool>(value_) ? "True" : "False";
    case Type::Text:
        return std::get<std::string>(value_);
    default:
        Mismatch(GetType(), "Text");
    }
}

ObjectId Variant::ToObject() const {
    if (GetType() == Type::Empty)
        return 0;
    if (GetType() != Type::Object)
        Mismatch(GetType(), "Object");
    return std::get<ObjectId>(value_);
}

const FloatArray& Variant::ToArray() const {
    if (GetType() != Type::Array)
        Mismatch(GetType(), "Array");
    return std::get<FloatArray>(value_);
}

const char* TypeName(Variant::Type type) {
    switch (type) {
    case Variant::Type::Empty:
        return "Empty";
    case Variant::Type::Long:
        return "Long";
    case Variant::Type::Double:
        return "Double";
    case Variant::Type::Bool:
        return "Boolean";
    case Variant::Type::Text:
        return "String";
    case Variant::Type::Object:
        return "Object";
    case Variant::Type::Array:
        return "Array";
    }
    return "?";
}

} // namespace Automation
