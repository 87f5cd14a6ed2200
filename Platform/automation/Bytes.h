#pragma once
#include "Platform/automation/Variant.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Automation {

// Little-endian, length-prefixed encoding of the values sent between processes.
class ByteWriter {
public:
    void U8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
    void U32(std::uint32_t v);
    void U64(std::uint64_t v);
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void I64(std::int64_t v) { U64(static_cast<std::uint64_t>(v)); }
    void Str(std::string_view s);
    void Var(const Variant& v);
    std::string Take() { return std::move(out_); }

private:
    std::string out_;
};

// Reads what ByteWriter wrote; raises OleException on malformed input.
class ByteReader {
public:
    explicit ByteReader(std::string_view in) : in_(in) {}
    std::uint8_t U8();
    std::uint32_t U32();
    std::uint64_t U64();
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    std::int64_t I64() { return static_cast<std::int64_t>(U64()); }
    std::string Str();
    Variant Var();
    // Raises unless everything was read.
    void End() const;
    size_t Left() const { return in_.size() - pos_; }
    [[noreturn]] static void Bad();

private:
    void Need(size_t n) const {
        if (n > Left())
            Bad();
    }
    std::string_view in_;
    size_t pos_ = 0;
};

} // namespace Automation
