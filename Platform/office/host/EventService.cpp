/*
 * Relays application events to socket clients. A client that sends a Subscribe frame joins a set
 * of connections. Each event handler then turns its event into a fixed id and name, and Raise
 * sends both to the whole set until a client disconnects.
 */
#include "Platform/office/host/EventService.h"

#include "Platform/automation/Bytes.h"
#include "Platform/automation/EventSubscription.h"

namespace Office {

EventService::EventService(Automation::SocketServer& server, ApplicationEvents& events)
    : server_(server), events_(events) {
    server_.AddService(this);
    events_.Subscribe(this);
}

EventService::~EventService() {
    events_.Unsubscribe(this);
}

bool EventService::OnFrame(Automation::SocketServer::ConnectionId connection, std::uint8_t kind,
                           std::string_view payload) {
    // A Subscribe frame must come with an empty payload; anything else is refused with false and
    // changes nothing. Subscribing twice still gives one copy of each event, as the connections
    // form a set.
    if (kind != Automation::EventFrames::Subscribe || !payload.empty())
        return false;
    subscribers_.insert(connection);
    return true;
}

void EventService::OnDisconnect(Automation::SocketServer::ConnectionId connection) {
    subscribers_.erase(connection);
}

void EventService::Raise(std::int32_t dispatchId, const char* name) {
    Automation::ByteWriter w;
    w.I32(dispatchId);
    w.Str(name);
    // The payload, id first and then name, is built once and shared by all sends.
    const std::string payload = w.Take();
    for (const auto connection : subscribers_)
        server_.Send(connection, Automation::EventFrames::Event, payload);
}

// Dispatch ids of the program's application events.
void EventService::WindowSelectionChange(const std::shared_ptr<DocumentWindow>&) {
    Raise(2001, "WindowSelectionChange");
}

void EventService::WindowActivate(const std::shared_ptr<DocumentWindow>&) {
    Raise(2009, "WindowActivate");
}

void EventService::PresentationOpen(const std::shared_ptr<Presentation>&) {
    Raise(2006, "PresentationOpen");
}

void EventService::PresentationClose(const std::shared_ptr<Presentation>&) {
    Raise(2004, "PresentationClose");
}

} // namespace Office
