/*
 * Turns integers, strings and variants into a flat byte string and back. A variant goes out as a
 * one-byte type tag followed by the value in a form chosen by that tag, and the reader picks its
 * decoding from the same tag, so a change to one side needs the matching change on the other. The
 * reader checks the bytes left before it moves its position, and every failed check ends in the
 * same exception.
 */
#include "Platform/automation/Bytes.h"

#include "Platform/automation/DispatchException.h"

#include <cstring>

namespace Automation {

namespace {
// Caps each array dimension, so rows * cols * 4 is at most 2^58 and cannot overflow 64 bits.
constexpr std::uint32_t MaxCount = 1u << 28;
} // namespace

// The lowest byte goes first whatever the machine's own order: 0x01020304 is written as 04 03 02
// 01.
void ByteWriter::U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void ByteWriter::U64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i)
        out_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void ByteWriter::Str(std::string_view s) {
    U32(static_cast<std::uint32_t>(s.size()));
    out_.append(s);
}

void ByteWriter::Var(const Variant& v) {
    U8(static_cast<std::uint8_t>(v.GetType()));
    switch (v.GetType()) {
    case Variant::Type::Empty:
        break;
    case Variant::Type::Long:
        U32(static_cast<std::uint32_t>(v.ToLong()));
        break;
    case Variant::Type::Double: {
        const double d = v.ToDouble();
        std::uint64_t bits;
        // Copies the bit pattern, so the value arrives exactly, with no rounding through text.
        std::memcpy(&bits, &d, 8);
        U64(bits);
        break;
    }
    case Variant::Type::Bool:
        U8(v.ToBool() ? 1 : 0);
        break;
    case Variant::Type::Text:
        Str(v.ToText());
        break;
    case Variant::Type::Object:
        U64(v.ToObject());
        break;
    case Variant::Type::Array: {
        const FloatArray& a = v.ToArray();
        U32(static_cast<std::uint32_t>(a.rows));
        U32(static_cast<std::uint32_t>(a.columns));
        for (float f : a.values) {
            std::uint32_t bits;
            std::memcpy(&bits, &f, 4);
            U32(bits);
        }
        break;
    }
    }
}

void ByteReader::Bad() {
    throw OleException(Status::Fail, "Malformed automation message");
}

std::uint8_t ByteReader::U8() {
    Need(1);
    return static_cast<std::uint8_t>(in_[pos_++]);
}

std::uint32_t ByteReader::U32() {
    Need(4);
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(in_[pos_++])) << (8 * i);
    return v;
}

std::uint64_t ByteReader::U64() {
    Need(8);
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v |= static_cast<std::uint64_t>(static_cast<unsigned char>(in_[pos_++])) << (8 * i);
    return v;
}

std::string ByteReader::Str() {
    const std::uint32_t n = U32();
    // Must come before substr, which would quietly return a shorter string when fewer than n bytes
    // remain.
    Need(n);
    std::string s(in_.substr(pos_, n));
    pos_ += n;
    return s;
}

Variant ByteReader::Var() {
    const std::uint8_t t = U8();
    switch (static_cast<Variant::Type>(t)) {
    case Variant::Type::Empty:
        return {};
    case Variant::Type::Long:
        return Variant::Long(static_cast<std::int32_t>(U32()));
    case Variant::Type::Double: {
        const std::uint64_t bits = U64();
        double d;
        std::memcpy(&d, &bits, 8);
        return Variant::Double(d);
    }
    case Variant::Type::Bool:
        return Variant::Bool(U8() != 0);
    case Variant::Type::Text:
        return Variant::Text(Str());
    case Variant::Type::Object:
        return Variant::Object(U64());
    case Variant::Type::Array: {
        FloatArray a;
        const std::uint32_t rows = U32(), cols = U32();
        // Runs before the resize, so a short message cannot ask for a huge allocation. A 2 by 3
        // array needs 24 more bytes; with 20 left it is refused.
        if (rows > MaxCount || cols > MaxCount || static_cast<std::uint64_t>(rows) * cols * 4 > Left())
            Bad();
        a.rows = static_cast<int>(rows);
        a.columns = static_cast<int>(cols);
        a.values.resize(static_cast<size_t>(rows) * cols);
        for (float& f : a.values) {
            const std::uint32_t bits = U32();
            std::memcpy(&f, &bits, 4);
        }
        return Variant::Array(std::move(a));
    }
    }
    // Reached only for a tag that matches no type; Bad does not return, so no value is needed
    // here.
    Bad();
}

void ByteReader::End() const {
    if (pos_ != in_.size())
        Bad();
}

} // namespace Automation
