#pragma once
#include "Platform/office/model/Application.h"

#include <QTimer>

#include <memory>
#include <vector>

namespace Office {

class FrameWindow;
class Host;

// The host's frame windows on the desktop: one per document window, or one
// empty frame while none is open (from the first Sync on). They follow the
// program's events and draw again what changed in the presentations.
class HostWindows : public ApplicationEventSink {
public:
    explicit HostWindows(Host& host);
    ~HostWindows() override;

    // Closes every frame without asking (the host ends).
    void CloseAll();
    const std::vector<std::unique_ptr<FrameWindow>>& Frames() const { return frames_; }
    FrameWindow* FrameOf(const std::shared_ptr<DocumentWindow>& window) const;
    // The frame the broker's host frame stands for: the last activated.
    bool IsHostFrame(const FrameWindow* frame) const;
    void SetHostFrame(FrameWindow* frame);
    // Makes a frame for each document window and drops those of closed ones.
    void Sync();

    void WindowActivate(const std::shared_ptr<DocumentWindow>& window) override;
    void WindowSelectionChange(const std::shared_ptr<DocumentWindow>& window) override;
    void PresentationOpen(const std::shared_ptr<Presentation>& presentation) override;
    void CommandBarsChange() override;

private:
    Host& host_;
    std::vector<std::unique_ptr<FrameWindow>> frames_;
    FrameWindow* hostFrame_ = nullptr;
    // Looks for changes the events do not tell: the presentations' content.
    QTimer watch_;
};

} // namespace Office
