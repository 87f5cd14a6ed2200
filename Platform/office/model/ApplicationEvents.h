#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace Office {

class Presentation;
struct DocumentWindow;
struct CommandBarItem;

// What listens to the presentation program: the loaded add-ins, the host's
// windows, and (later) clients over the host socket.
class ApplicationEventSink {
public:
    virtual ~ApplicationEventSink() = default;
    virtual void WindowActivate(const std::shared_ptr<DocumentWindow>& /*window*/) {}
    virtual void WindowSelectionChange(const std::shared_ptr<DocumentWindow>& /*window*/) {}
    virtual void PresentationOpen(const std::shared_ptr<Presentation>& /*presentation*/) {}
    virtual void PresentationClose(const std::shared_ptr<Presentation>& /*presentation*/) {}
    // Setting `cancel` keeps the program from its own double-click action.
    virtual void WindowBeforeDoubleClick(const std::shared_ptr<DocumentWindow>& /*window*/,
                                         bool& /*cancel*/) {}
    // A control was clicked (or executed); `cancelDefault` skips its built-in action.
    virtual void ButtonClick(const std::shared_ptr<CommandBarItem>& /*control*/, bool& /*cancelDefault*/) {}
    // Command bars or their controls were added, changed or deleted.
    virtual void CommandBarsChange() {}
};

// The one source of the program's events. Events are queued and reach the
// sinks, in the order raised, when Deliver runs: so an event raised inside
// an object-model call reaches a sink after that call has returned. Only the
// double-click is delivered at once, because its caller needs the answer.
class ApplicationEvents {
public:
    void Subscribe(ApplicationEventSink* sink);
    void Unsubscribe(ApplicationEventSink* sink);

    void WindowActivate(std::shared_ptr<DocumentWindow> window);
    void WindowSelectionChange(std::shared_ptr<DocumentWindow> window);
    void PresentationOpen(std::shared_ptr<Presentation> presentation);
    void PresentationClose(std::shared_ptr<Presentation> presentation);
    // Returns true when a sink cancelled the program's own action.
    bool WindowBeforeDoubleClick(const std::shared_ptr<DocumentWindow>& window);
    // `builtIn` runs after the sinks unless one of them cancelled it.
    void ButtonClick(std::shared_ptr<CommandBarItem> control, std::function<void()> builtIn = {});
    void CommandBarsChange();

    // Runs the queued events (and those they raise) until none is left.
    // Does nothing when called again from inside a sink.
    void Deliver();
    bool Pending() const { return !queue_.empty(); }
    // Called when an event is queued into an empty queue: the host schedules
    // Deliver on its event loop.
    std::function<void()> wake;

private:
    void Queue(std::function<void(ApplicationEventSink&)> call, std::function<void()> after = {});
    struct Event {
        std::function<void(ApplicationEventSink&)> call;
        std::function<void()> after;
    };
    std::vector<ApplicationEventSink*> sinks_;
    std::deque<Event> queue_;
    bool delivering_ = false;
    bool barsChangeQueued_ = false;
};

} // namespace Office
