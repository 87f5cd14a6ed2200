/*
 * Keeps the frames on the screen in step with the application's list of document windows. Sync
 * compares the two, drops frames whose window is gone and makes the missing ones; events call it
 * at once, and a timer calls it for changes that no event told of. One frame is remembered as the
 * host frame, and built-in commands and placement requests go to it.
 */
#include "Platform/office/host/HostWindows.h"

#include "Platform/office/host/FrameWindow.h"
#include "Platform/office/host/Host.h"

#include <algorithm>

namespace Office {

namespace {
// How often the frames look for changed content.
constexpr int WatchMs = 50;
} // namespace

HostWindows::HostWindows(Host& host) : host_(host) {
    host_.App()->events.Subscribe(this);
    // This callback and the next hold a pointer to this object, so the destructor must clear both.
    host_.App()->builtInAction = [this](const std::shared_ptr<CommandBarItem>& control) {
        if (hostFrame_)
            hostFrame_->RunBuiltIn(control);
    };
    host_.App()->frameSet = [this] {
        if (hostFrame_)
            hostFrame_->Place();
    };
    // Sync comes first, so that frames of closed windows are gone before the rest are refreshed.
    QObject::connect(&watch_, &QTimer::timeout, [this] {
        Sync();
        for (const auto& f : frames_)
            f->Refresh();
    });
    watch_.start(WatchMs);
}

HostWindows::~HostWindows() {
    CloseAll();
    host_.App()->builtInAction = nullptr;
    host_.App()->frameSet = nullptr;
    host_.App()->events.Unsubscribe(this);
}

void HostWindows::CloseAll() {
    // The stopped timer is also the sign by which Sync knows of the closing; events that still
    // arrive then make no new frames.
    watch_.stop();
    hostFrame_ = nullptr;
    for (const auto& f : frames_)
        f->CloseQuietly();
    frames_.clear();
}

FrameWindow* HostWindows::FrameOf(const std::shared_ptr<DocumentWindow>& window) const {
    // A null window finds the empty frame.
    for (const auto& f : frames_)
        if (f->Window() == window)
            return f.get();
    return nullptr;
}

bool HostWindows::IsHostFrame(const FrameWindow* frame) const {
    return frame == hostFrame_;
}

void HostWindows::SetHostFrame(FrameWindow* frame) {
    hostFrame_ = frame;
}

void HostWindows::Sync() {
    if (!watch_.isActive())
        return; // closing
    const auto& windows = host_.App()->windows;
    std::vector<std::shared_ptr<DocumentWindow>> wanted(windows.begin(), windows.end());
    if (wanted.empty())
        wanted.push_back(nullptr); // the empty frame
    // Frames whose window closed go; the geometry passes to a new frame.
    QRect geometry;
    for (auto it = frames_.begin(); it != frames_.end();) {
        if (std::find(wanted.begin(), wanted.end(), (*it)->Window()) == wanted.end()) {
            geometry = (*it)->geometry();
            if (hostFrame_ == it->get())
                hostFrame_ = nullptr;
            (*it)->CloseQuietly();
            (*it).release()->deleteLater(); // it may be inside one of its own events
            // The pointer was released above, so erasing it does not delete the frame at once.
            it = frames_.erase(it);
        } else
            ++it;
    }
    for (const auto& w : wanted) {
        if (FrameOf(w) || (!w && !frames_.empty() && !frames_.front()->Window()))
            continue;
        auto frame = std::make_unique<FrameWindow>(host_, w);
        // When the first file opens, its frame takes the place and size of the empty frame just
        // dropped.
        if (geometry.isValid())
            frame->setGeometry(geometry);
        frame->show();
        frame->raise();
        frame->activateWindow();
        // An existing host frame keeps its role until another window is activated.
        if (!hostFrame_)
            hostFrame_ = frame.get();
        frame->Publish();
        frames_.push_back(std::move(frame));
    }
}

void HostWindows::WindowActivate(const std::shared_ptr<DocumentWindow>& window) {
    // The activated window may be new and have no frame yet.
    Sync();
    if (FrameWindow* f = FrameOf(window)) {
        hostFrame_ = f;
        if (!f->isActiveWindow()) {
            f->raise();
            f->activateWindow();
        }
        f->Publish();
    }
}

void HostWindows::WindowSelectionChange(const std::shared_ptr<DocumentWindow>& window) {
    if (FrameWindow* f = FrameOf(window))
        f->Refresh();
}

void HostWindows::PresentationOpen(const std::shared_ptr<Presentation>&) {
    Sync();
}

void HostWindows::CommandBarsChange() {
    for (const auto& f : frames_)
        f->UpdateBars();
}

} // namespace Office
