/*
 * Offers window calls that work the same inside and outside the host. Each first looks for a
 * broker in its own process and calls it directly; otherwise it encodes a frame and passes it to
 * BrokerClient. Lookups wait for an answer and turn a failed or malformed one into 0 or no value,
 * while changes and posts are sent without waiting.
 */
#include "Platform/windows/WindowFunctions.h"

#include "Platform/windows/Broker.h"
#include "Platform/windows/BrokerClient.h"
#include "Platform/windows/BrokerProtocol.h"

#include "Platform/windows/Broker.h"

#include <dlfcn.h>

namespace Windows {

using Automation::ByteReader;
using Automation::ByteWriter;
namespace Kind = BrokerProtocol::Kind;

namespace {

// The broker of this process, if it runs one. A library loaded by the host
// (an add-in) holds its own copy of this code, whose broker is none: it finds
// the host's through the symbol the host program exports.
Broker* Local() {
    if (Broker* own = Broker::InProcess())
        return own;
    using Lookup = Broker* (*)();
    // The symbol is looked up once, but the function is called each time, because the broker it
    // returns can appear or go away later.
    static const Lookup lookup = reinterpret_cast<Lookup>(dlsym(RTLD_DEFAULT, "DmInProcessWindowBroker"));
    return lookup ? lookup() : nullptr;
}

} // namespace

Handle FindWindow(const std::optional<std::string>& className, const std::optional<std::string>& title) {
    if (Broker* local = Local())
        return local->Find(className, title);
    ByteWriter w;
    w.Str(className.value_or(""));
    w.Str(title.value_or(""));
    // The flags tell a missing argument from a given one: a title alone gives 2, both give 3.
    w.U8(static_cast<std::uint8_t>((className ? BrokerProtocol::MatchClass : 0) |
                                   (title ? BrokerProtocol::MatchTitle : 0)));
    const auto answer = BrokerClient::Instance().Ask(Kind::Find, w.Take(), Kind::Found);
    if (!answer)
        return 0;
    try {
        ByteReader r(*answer);
        const Handle h = r.U64();
        r.End();
        return h;
    } catch (const std::exception&) {
        return 0;
    }
}

bool PostMessage(Handle window, std::uint32_t message, std::uint64_t wParam, std::int64_t lParam) {
    if (Broker* local = Local()) {
        // The result is ignored so that both paths agree: true means a broker was reached, even if
        // the window is unknown.
        local->Post(Message{window, message, wParam, lParam});
        return true;
    }
    ByteWriter w;
    BrokerProtocol::WriteMessage(w, Message{window, message, wParam, lParam});
    return BrokerClient::Instance().Send(Kind::Post, w.Take());
}

std::optional<WindowInfo> GetWindowInfo(Handle window) {
    // 0 is never a window, so no question is sent.
    if (window == 0)
        return std::nullopt;
    if (Broker* local = Local())
        return local->Query(window);
    ByteWriter w;
    w.U64(window);
    const auto answer = BrokerClient::Instance().Ask(Kind::Query, w.Take(), Kind::Info);
    if (!answer)
        return std::nullopt;
    try {
        ByteReader r(*answer);
        const bool present = r.U8() != 0;
        // Read even when the flag is 0, since the broker always sends an info and End comes after
        // it.
        WindowInfo info = BrokerProtocol::ReadInfo(r);
        r.End();
        if (!present)
            return std::nullopt;
        return info;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool IsWindow(Handle window) {
    // The answer describes the moment of the query; the window may be gone by the time the caller
    // acts on it.
    return GetWindowInfo(window).has_value();
}

bool IsWindowVisible(Handle window) {
    const auto info = GetWindowInfo(window);
    return info && info->visible;
}

bool GetWindowRect(Handle window, Desktop::Rect& rect) {
    const auto info = GetWindowInfo(window);
    // On failure the caller's rectangle is left untouched.
    if (!info)
        return false;
    rect = info->rect;
    return true;
}

void MoveWindow(Handle window, const Desktop::Rect& rect) {
    if (Broker* local = Local())
        return local->SetRect(window, rect);
    ByteWriter w;
    w.U64(window);
    BrokerProtocol::WriteRect(w, rect);
    // No answer comes back, but a later question from this process follows on the same connection,
    // so it sees the new rectangle.
    BrokerClient::Instance().Send(Kind::SetRect, w.Take());
}

void ShowWindow(Handle window, bool visible) {
    if (Broker* local = Local())
        return local->SetVisible(window, visible);
    ByteWriter w;
    w.U64(window);
    w.U8(visible ? 1 : 0);
    BrokerClient::Instance().Send(Kind::SetVisible, w.Take());
}

void SetWindowText(Handle window, const std::string& title) {
    // FindWindow matches the stored title, so the window is found under the new title from then on
    // and no longer under the old one.
    if (Broker* local = Local())
        return local->SetTitle(window, title);
    ByteWriter w;
    w.U64(window);
    w.Str(title);
    BrokerClient::Instance().Send(Kind::SetTitle, w.Take());
}

} // namespace Windows
