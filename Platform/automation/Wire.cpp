#include "Platform/automation/Wire.h"

#include "Platform/automation/DispatchException.h"

#include <cstring>

namespace Automation {

namespace {

constexpr std::uint32_t MaxCount = 1u << 28;

class Writer {
public:
    void U8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
    void U32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    void U64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i)
            out_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    void Str(const std::string& s) {
        U32(static_cast<std::uint32_t>(s.size()));
        out_.append(s);
    }
    void Raw(const void* p, size_t n) { out_.append(static_cast<const char*>(p), n); }
    void Var(const Variant& v) {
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
    std::string Take() { return std::move(out_); }

private:
    std::string out_;
};

class Reader {
public:
    explicit Reader(std::string_view in) : in_(in) {}
    std::uint8_t U8() {
        Need(1);
        return static_cast<std::uint8_t>(in_[pos_++]);
    }
    std::uint32_t U32() {
        Need(4);
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(static_cast<unsigned char>(in_[pos_++])) << (8 * i);
        return v;
    }
    std::uint64_t U64() {
        Need(8);
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i)
            v |= static_cast<std::uint64_t>(static_cast<unsigned char>(in_[pos_++])) << (8 * i);
        return v;
    }
    std::string Str() {
        const std::uint32_t n = U32();
        Need(n);
        std::string s(in_.substr(pos_, n));
        pos_ += n;
        return s;
    }
    Variant Var() {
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
        Bad();
    }
    void End() const {
        if (pos_ != in_.size())
            Bad();
    }
    size_t Left() const { return in_.size() - pos_; }

private:
    void Need(size_t n) const {
        if (n > Left())
            Bad();
    }
    [[noreturn]] static void Bad() { throw OleException(Status::Fail, "Malformed automation message"); }
    std::string_view in_;
    size_t pos_ = 0;
};

} // namespace

std::string EncodeRequest(const Request& request) {
    Writer w;
    w.U64(request.object);
    w.Str(request.member);
    w.U8(static_cast<std::uint8_t>(request.kind));
    w.U32(static_cast<std::uint32_t>(request.args.size()));
    for (const Variant& v : request.args)
        w.Var(v);
    return w.Take();
}

Request DecodeRequest(std::string_view bytes) {
    Reader r(bytes);
    Request q;
    q.object = r.U64();
    q.member = r.Str();
    const std::uint8_t kind = r.U8();
    if (kind > static_cast<std::uint8_t>(CallKind::Call))
        throw OleException(Status::Fail, "Malformed automation message");
    q.kind = static_cast<CallKind>(kind);
    const std::uint32_t n = r.U32();
    if (n > r.Left())
        throw OleException(Status::Fail, "Malformed automation message");
    for (std::uint32_t i = 0; i < n; ++i)
        q.args.push_back(r.Var());
    r.End();
    return q;
}

std::string EncodeReply(const Reply& reply) {
    Writer w;
    w.U8(reply.ok ? 1 : 0);
    w.Var(reply.value);
    w.U32(static_cast<std::uint32_t>(reply.code));
    w.Str(reply.description);
    w.Str(reply.source);
    return w.Take();
}

Reply DecodeReply(std::string_view bytes) {
    Reader r(bytes);
    Reply p;
    p.ok = r.U8() != 0;
    p.value = r.Var();
    p.code = static_cast<std::int32_t>(r.U32());
    p.description = r.Str();
    p.source = r.Str();
    r.End();
    return p;
}

const char* CallKindName(CallKind kind) {
    switch (kind) {
    case CallKind::Get:
        return "get";
    case CallKind::Put:
        return "put";
    case CallKind::Call:
        return "call";
    }
    return "?";
}

} // namespace Automation
