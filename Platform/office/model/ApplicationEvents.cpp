/*
 * Raising methods wrap their arguments in closures and queue them; Deliver takes them off the
 * front one at a time and runs each for the subscribed sinks. The closures hold shared pointers,
 * so a window or presentation stays alive until its listeners have heard of it, even when the
 * program has dropped it. Sinks are plain pointers that the list does not own, so each has to
 * unsubscribe before it is destroyed.
 */
#include "Platform/office/model/ApplicationEvents.h"

#include <algorithm>

namespace Office {

void ApplicationEvents::Subscribe(ApplicationEventSink* sink) {
    if (std::find(sinks_.begin(), sinks_.end(), sink) == sinks_.end())
        sinks_.push_back(sink);
}

void ApplicationEvents::Unsubscribe(ApplicationEventSink* sink) {
    std::erase(sinks_, sink);
}

void ApplicationEvents::Queue(std::function<void(ApplicationEventSink&)> call, std::function<void()> after) {
    const bool wasEmpty = queue_.empty();
    queue_.push_back({std::move(call), std::move(after)});
    // Comes after the push, so a wake that delivers at once finds the event. Later events need no
    // wake, as the same Deliver takes them too.
    if (wasEmpty && wake)
        wake();
}

void ApplicationEvents::WindowActivate(std::shared_ptr<DocumentWindow> window) {
    Queue([window](ApplicationEventSink& s) { s.WindowActivate(window); });
}

void ApplicationEvents::WindowSelectionChange(std::shared_ptr<DocumentWindow> window) {
    Queue([window](ApplicationEventSink& s) { s.WindowSelectionChange(window); });
}

void ApplicationEvents::PresentationOpen(std::shared_ptr<Presentation> presentation) {
    Queue([presentation](ApplicationEventSink& s) { s.PresentationOpen(presentation); });
}

void ApplicationEvents::PresentationClose(std::shared_ptr<Presentation> presentation) {
    Queue([presentation](ApplicationEventSink& s) { s.PresentationClose(presentation); });
}

void ApplicationEvents::CommandBarsChange() {
    // One pending notice is enough.
    if (barsChangeQueued_)
        return;
    barsChangeQueued_ = true;
    Queue([this](ApplicationEventSink& s) {
        // Cleared before the sink runs, so a bar change it makes queues a new notice.
        barsChangeQueued_ = false;
        s.CommandBarsChange();
    });
}

bool ApplicationEvents::WindowBeforeDoubleClick(const std::shared_ptr<DocumentWindow>& window) {
    bool cancel = false;
    for (ApplicationEventSink* sink : std::vector(sinks_))
        sink->WindowBeforeDoubleClick(window, cancel);
    return cancel;
}

void ApplicationEvents::ButtonClick(std::shared_ptr<CommandBarItem> control, std::function<void()> builtIn) {
    // Shared by both closures: the sinks can set it one after another, and the second closure
    // reads it once they have all run.
    auto cancel = std::make_shared<bool>(false);
    Queue([control, cancel](ApplicationEventSink& s) { s.ButtonClick(control, *cancel); },
          [cancel, builtIn] {
              if (!*cancel && builtIn)
                  builtIn();
          });
}

void ApplicationEvents::Deliver() {
    if (delivering_)
        return;
    delivering_ = true;
    // Clears the flag even if a sink throws; left set, it would make later calls return at once.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{delivering_};
    while (!queue_.empty()) {
        // Taken off the queue before it runs, since sinks can add events.
        Event e = std::move(queue_.front());
        queue_.pop_front();
        // A sink may unsubscribe (or another subscribe) while an event runs.
        for (ApplicationEventSink* sink : std::vector(sinks_))
            if (std::find(sinks_.begin(), sinks_.end(), sink) != sinks_.end())
                e.call(*sink);
        if (e.after)
            e.after();
    }
}

} // namespace Office
