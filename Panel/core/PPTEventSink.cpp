/*
 * Holds one subscription to the host's event socket and turns its selection change events into
 * calls of the handler. Connect may be called repeatedly: a live subscription is kept and a dead
 * one is replaced.
 */
#include "Panel/core/PPTEventSink.h"

#include "Platform/automation/HostSocket.h"

#include <stdexcept>

namespace DioramixPanel {

bool PPTEventSink::Connect() {
    if (Connected())
        return true;
    // Drops the dead subscription first, so none is left if the path lookup fails.
    subscription_.reset();
    std::string path;
    try {
        path = Automation::HostSocket::Path();
    } catch (const std::runtime_error&) {
        return false; // the runtime folder is not the user's own
    }
    subscription_ = Automation::EventSubscription::Start(
        path, [this](std::int32_t dispatchId, const std::string&) { Invoke(dispatchId); });
    return subscription_ != nullptr;
}

void PPTEventSink::Invoke(int dispatchId) const {
    if (dispatchId == WindowSelectionChangeId && selectionChanged_)
        selectionChanged_();
}

} // namespace DioramixPanel
