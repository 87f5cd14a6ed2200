#pragma once
#include "Platform/automation/EventSubscription.h"

#include <functional>
#include <memory>

namespace DioramixPanel {

// The panel's receiver of the presentation program's application events.
// Only a selection change is acted on; the others are ignored. Events
// arrive on the subscription's reader thread: the handler passes them on
// to the window's thread.
class PPTEventSink {
public:
    static constexpr int WindowSelectionChangeId = 2001;

    explicit PPTEventSink(std::function<void()> selectionChanged)
        : selectionChanged_(std::move(selectionChanged)) {}

    // Connects to the running host's events (again, when the host changed);
    // false when no host answers.
    bool Connect();
    void Disconnect() { subscription_.reset(); }
    bool Connected() const { return subscription_ && subscription_->Connected(); }

    // One event, by its dispatch id.
    void Invoke(int dispatchId) const;

private:
    std::function<void()> selectionChanged_;
    std::unique_ptr<Automation::EventSubscription> subscription_;
};

} // namespace DioramixPanel
