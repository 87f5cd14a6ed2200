#pragma once
#include "Platform/automation/Bytes.h"
#include "Platform/automation/HostSocket.h"
#include "Platform/windows/WindowTypes.h"

namespace Windows::BrokerProtocol {

// Frame kinds of the window broker on the host socket.
namespace Kind {
constexpr std::uint8_t Register = Automation::HostSocket::Kind::FirstService; // info -> Registered
constexpr std::uint8_t Registered = Register + 1;                             // handle
constexpr std::uint8_t Destroy = Register + 2;                                // handle
constexpr std::uint8_t Find = Register + 3;        // class name, title, which given -> Found
constexpr std::uint8_t Found = Register + 4;       // handle
constexpr std::uint8_t Query = Register + 5;       // handle -> Info
constexpr std::uint8_t Info = Register + 6;        // present flag, info
constexpr std::uint8_t Post = Register + 7;        // message, no answer
constexpr std::uint8_t Deliver = Register + 8;     // host to owner: message
constexpr std::uint8_t SetRect = Register + 9;     // handle, rect
constexpr std::uint8_t SetVisible = Register + 10; // handle, flag
constexpr std::uint8_t SetTitle = Register + 11;   // handle, title
constexpr std::uint8_t Last = SetTitle;
} // namespace Kind

// Bits of the Find frame: which of class name and title to match.
constexpr std::uint8_t MatchClass = 1;
constexpr std::uint8_t MatchTitle = 2;

inline void WriteRect(Automation::ByteWriter& w, const Desktop::Rect& r) {
    w.I32(r.left);
    w.I32(r.top);
    w.I32(r.right);
    w.I32(r.bottom);
}

inline Desktop::Rect ReadRect(Automation::ByteReader& r) {
    Desktop::Rect rect;
    rect.left = r.I32();
    rect.top = r.I32();
    rect.right = r.I32();
    rect.bottom = r.I32();
    return rect;
}

inline void WriteMessage(Automation::ByteWriter& w, const Message& m) {
    w.U64(m.window);
    w.U32(m.message);
    w.U64(m.wParam);
    w.I64(m.lParam);
}

inline Message ReadMessage(Automation::ByteReader& r) {
    Message m;
    m.window = r.U64();
    m.message = r.U32();
    m.wParam = r.U64();
    m.lParam = r.I64();
    return m;
}

inline void WriteInfo(Automation::ByteWriter& w, const WindowInfo& info) {
    w.U64(info.handle);
    w.Str(info.className);
    w.Str(info.title);
    WriteRect(w, info.rect);
    w.U8(info.visible ? 1 : 0);
    w.I64(info.processId);
}

inline WindowInfo ReadInfo(Automation::ByteReader& r) {
    WindowInfo info;
    info.handle = r.U64();
    info.className = r.Str();
    info.title = r.Str();
    info.rect = ReadRect(r);
    info.visible = r.U8() != 0;
    info.processId = static_cast<long>(r.I64());
    return info;
}

} // namespace Windows::BrokerProtocol
