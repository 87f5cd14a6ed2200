/*
 * Turns requests and replies into byte strings and back. Each decoder reads the fields in exactly
 * the order its encoder writes them, so a new field has to go into both at the same place.
 */
#include "Platform/automation/Wire.h"

#include "Platform/automation/Bytes.h"
#include "Platform/automation/DispatchException.h"

namespace Automation {

std::string EncodeRequest(const Request& request) {
    ByteWriter w;
    w.U64(request.object);
    w.Str(request.member);
    w.U8(static_cast<std::uint8_t>(request.kind));
    w.U32(request.textLimit);
    w.U32(static_cast<std::uint32_t>(request.args.size()));
    for (const Variant& v : request.args)
        w.Var(v);
    return w.Take();
}

Request DecodeRequest(std::string_view bytes) {
    ByteReader r(bytes);
    Request q;
    q.object = r.U64();
    q.member = r.Str();
    const std::uint8_t kind = r.U8();
    // Call is the last enumerator, so a larger byte names no kind and is refused before the cast.
    if (kind > static_cast<std::uint8_t>(CallKind::Call))
        throw OleException(Status::Fail, "Malformed automation message");
    q.kind = static_cast<CallKind>(kind);
    q.textLimit = r.U32();
    const std::uint32_t n = r.U32();
    // Stops an absurd count before the loop: 2147483647 arguments with no bytes left fail here.
    if (n > r.Left())
        throw OleException(Status::Fail, "Malformed automation message");
    for (std::uint32_t i = 0; i < n; ++i)
        q.args.push_back(r.Var());
    r.End();
    return q;
}

std::string EncodeReply(const Reply& reply) {
    ByteWriter w;
    w.U8(reply.ok ? 1 : 0);
    w.Var(reply.value);
    w.U32(static_cast<std::uint32_t>(reply.code));
    w.Str(reply.description);
    w.Str(reply.source);
    return w.Take();
}

Reply DecodeReply(std::string_view bytes) {
    ByteReader r(bytes);
    Reply p;
    p.ok = r.U8() != 0;
    p.value = r.Var();
    p.code = static_cast<std::int32_t>(r.U32());
    p.description = r.Str();
    p.source = r.Str();
    r.End();
    return p;
}

void LimitReply(const Request& request, Reply& reply) {
    if (request.textLimit == 0 || !reply.ok || reply.value.GetType() != Variant::Type::Text)
        return;
    // ToText returns a copy, which this reference keeps alive, so the text stays valid while
    // reply.value is replaced below.
    const std::string& text = reply.value.ToText();
    if (text.size() > request.textLimit)
        reply.value = Variant::Text(text.substr(0, request.textLimit));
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
