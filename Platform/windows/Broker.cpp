/*
 * Keeps the host's table of windows and answers other processes' requests about it. A frame from a
 * client enters through OnFrame, which decodes it and calls the same methods the host's own code
 * calls directly, then sends an answer for the kinds that have one. Each entry records the
 * connection that owns it, with 0 for the host, and this decides whether a message goes to a local
 * handler or out as a Deliver frame. The table has no lock, so these calls belong on one thread;
 * only the pointer behind InProcess is atomic.
 */
#include "Platform/windows/Broker.h"

#include "Platform/windows/BrokerProtocol.h"

#include <atomic>

#include <unistd.h>

namespace Windows {

namespace {
std::atomic<Broker*> inProcess{nullptr};
}

using Automation::ByteReader;
using Automation::ByteWriter;
namespace Kind = BrokerProtocol::Kind;

Broker::Broker(Automation::SocketServer& server) : server_(server) {
    server_.AddService(this);
    // The exchange needs a variable to compare with. It stores this broker only while none is set,
    // so a second broker in the process leaves the first in place.
    Broker* none = nullptr;
    inProcess.compare_exchange_strong(none, this);
}

Broker::~Broker() {
    // Clears the pointer only if it still names this broker; destroying a second one does not hide
    // the first.
    Broker* self = this;
    inProcess.compare_exchange_strong(self, nullptr);
}

Broker* Broker::InProcess() {
    return inProcess.load();
}

} // namespace Windows

// Found by the window calls of the libraries the host loads, which hold
// copies of their own of this code (see WindowFunctions.cpp); the host
// program exports it.
extern "C" __attribute__((visibility("default"))) Windows::Broker* DmInProcessWindowBroker() {
    return Windows::Broker::InProcess();
}

namespace Windows {

Handle Broker::Add(Entry entry) {
    // Handles count up from 0x10000 and are not reused within one broker, so an old handle cannot
    // come to mean a newer window. Find depends on this growing order.
    const Handle handle = next_++;
    entry.info.handle = handle;
    windows_.emplace(handle, std::move(entry));
    return handle;
}

Handle Broker::RegisterLocal(const std::string& className, const std::string& title,
                             const Desktop::Rect& rect, bool visible,
                             std::function<void(const Message&)> handler) {
    // The owner stays 0, which is what makes Post call the handler instead of the socket.
    Entry e;
    e.info.className = className;
    e.info.title = title;
    e.info.rect = rect;
    e.info.visible = visible;
    e.info.processId = static_cast<long>(::getpid());
    e.handler = std::move(handler);
    return Add(std::move(e));
}

void Broker::DestroyLocal(Handle handle) {
    windows_.erase(handle);
}

void Broker::SetRect(Handle handle, const Desktop::Rect& rect) {
    // An unknown handle is ignored, since the window may have gone before the request arrived.
    if (auto it = windows_.find(handle); it != windows_.end())
        it->second.info.rect = rect;
}

void Broker::SetVisible(Handle handle, bool visible) {
    if (auto it = windows_.find(handle); it != windows_.end())
        it->second.info.visible = visible;
}

void Broker::SetTitle(Handle handle, const std::string& title) {
    if (auto it = windows_.find(handle); it != windows_.end())
        it->second.info.title = title;
}

Handle Broker::Find(const std::optional<std::string>& className,
                    const std::optional<std::string>& title) const {
    // The map is sorted by handle and handles grow, so walking backwards meets the newest window
    // first. If 0x10000 and 0x10001 share a title, 0x10001 is returned.
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
        const WindowInfo& w = it->second.info;
        if ((!className || w.className == *className) && (!title || w.title == *title))
            return it->first;
    }
    return 0;
}

std::optional<WindowInfo> Broker::Query(Handle handle) const {
    auto it = windows_.find(handle);
    if (it == windows_.end())
        return std::nullopt;
    // Returns a copy, which does not follow later changes to the window.
    return it->second.info;
}

std::vector<WindowInfo> Broker::List() const {
    std::vector<WindowInfo> out;
    for (const auto& [h, e] : windows_)
        out.push_back(e.info);
    return out;
}

bool Broker::Post(const Message& message) {
    auto it = windows_.find(message.window);
    if (it == windows_.end())
        return false;
    // A host window's handler runs inside this call, on the caller's thread, before Post returns.
    if (it->second.owner == 0) {
        if (it->second.handler)
            it->second.handler(message);
        return true;
    }
    // True from here on means that the window was in the table, not that its process has taken the
    // message.
    ByteWriter w;
    BrokerProtocol::WriteMessage(w, message);
    server_.Send(it->second.owner, Kind::Deliver, w.Take());
    return true;
}

bool Broker::OnFrame(Automation::SocketServer::ConnectionId connection, std::uint8_t kind,
                     std::string_view payload) {
    // Kinds outside the broker's range are turned down before the payload is read.
    if (kind < Kind::Register || kind > Kind::Last)
        return false;
    ByteReader r(payload);
    switch (kind) {
    case Kind::Register: {
        WindowInfo info = BrokerProtocol::ReadInfo(r);
        r.End();
        Entry e;
        e.info = std::move(info);
        // The handle and process id the client wrote are both replaced: Add assigns the handle,
        // and the process id comes from the connection itself.
        e.info.processId = server_.PeerPid(connection);
        e.owner = connection;
        ByteWriter w;
        w.U64(Add(std::move(e)));
        server_.Send(connection, Kind::Registered, w.Take());
        return true;
    }
    case Kind::Destroy: {
        const Handle h = r.U64();
        r.End();
        // Only the connection that registered a window can destroy it. A forked child that
        // destroys its copy of a window object asks over its own connection, so the parent's
        // window stays.
        if (auto it = windows_.find(h); it != windows_.end() && it->second.owner == connection)
            windows_.erase(it);
        return true;
    }
    case Kind::Find: {
        const std::string className = r.Str();
        const std::string title = r.Str();
        const std::uint8_t which = r.U8();
        r.End();
        ByteWriter w;
        // The bits say which strings count: 1 is the class name alone, 2 the title alone, 3 both,
        // and 0 matches any window. Both strings are in the frame in every case.
        w.U64(Find(which & BrokerProtocol::MatchClass ? std::optional(className) : std::nullopt,
                   which & BrokerProtocol::MatchTitle ? std::optional(title) : std::nullopt));
        server_.Send(connection, Kind::Found, w.Take());
        return true;
    }
    case Kind::Query: {
        const Handle h = r.U64();
        r.End();
        ByteWriter w;
        const auto info = Query(h);
        w.U8(info ? 1 : 0);
        // A missing window still sends a default info after the 0 flag, because the reader decodes
        // the whole layout before it looks at the flag.
        BrokerProtocol::WriteInfo(w, info.value_or(WindowInfo{}));
        server_.Send(connection, Kind::Info, w.Take());
        return true;
    }
    case Kind::Post: {
        const Message m = BrokerProtocol::ReadMessage(r);
        r.End();
        // The result is dropped because a Post frame has no answer; the sender is not told of an
        // unknown window.
        Post(m);
        return true;
    }
    case Kind::SetRect: {
        const Handle h = r.U64();
        const Desktop::Rect rect = BrokerProtocol::ReadRect(r);
        r.End();
        // Unlike Destroy, this does not check the owner: one process may move, show or retitle
        // another's window.
        SetRect(h, rect);
        return true;
    }
    case Kind::SetVisible: {
        const Handle h = r.U64();
        const bool visible = r.U8() != 0;
        r.End();
        SetVisible(h, visible);
        return true;
    }
    case Kind::SetTitle: {
        const Handle h = r.U64();
        const std::string title = r.Str();
        r.End();
        SetTitle(h, title);
        return true;
    }
    default:
        return false; // answers go from the host, never to it
    }
}

void Broker::OnDisconnect(Automation::SocketServer::ConnectionId connection) {
    // Removes all windows of the closed connection in one pass, including those whose process died
    // without sending Destroy.
    std::erase_if(windows_, [connection](const auto& e) { return e.second.owner == connection; });
}

} // namespace Windows
