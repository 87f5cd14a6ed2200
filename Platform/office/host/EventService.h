/*
 * Declares the link between the host's socket server and its application events. The class is a
 * service on one side and an event sink on the other, and the set of subscribed connections joins
 * the two.
 */
#pragma once
#include "Platform/automation/SocketServer.h"
#include "Platform/office/model/ApplicationEvents.h"

#include <set>

namespace Office {

// Passes the program's application events to the clients of the host
// socket that subscribed to them, by dispatch id and name.
class EventService : public Automation::SocketServer::Service, public ApplicationEventSink {
public:
    // Registers with both arguments and keeps references to them, so they must outlive the
    // service.
    EventService(Automation::SocketServer& server, ApplicationEvents& events);
    ~EventService() override;
    EventService(const EventService&) = delete;
    EventService& operator=(const EventService&) = delete;

    bool OnFrame(Automation::SocketServer::ConnectionId connection, std::uint8_t kind,
                 std::string_view payload) override;
    void OnDisconnect(Automation::SocketServer::ConnectionId connection) override;

    void WindowSelectionChange(const std::shared_ptr<DocumentWindow>& window) override;
    void WindowActivate(const std::shared_ptr<DocumentWindow>& window) override;
    void PresentationOpen(const std::shared_ptr<Presentation>& presentation) override;
    void PresentationClose(const std::shared_ptr<Presentation>& presentation) override;

    size_t SubscriberCount() const { return subscribers_.size(); }

private:
    // Clients get only the id and name; the window or presentation handed to a handler is not
    // sent.
    void Raise(std::int32_t dispatchId, const char* name);

    Automation::SocketServer& server_;
    ApplicationEvents& events_;
    std::set<Automation::SocketServer::ConnectionId> subscribers_;
};

} // namespace Office
