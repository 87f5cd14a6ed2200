#pragma once
#include "Server/model/MessageBoxService.h"

#include <cstdio>

namespace DmControl {

// True when no window can be shown: neither DISPLAY nor WAYLAND_DISPLAY is
// set, or Qt is told to use its offscreen platform.
bool IsHeadless();

// Message boxes without a display: each text goes to the stream, prefixed
// with the application's title, and nothing waits. A question is answered
// with its first button (Yes, or OK), and the answer is written beside it:
// a job started without a display was asked for by its switch.
class HeadlessMessageBoxService : public MessageBoxService {
public:
    explicit HeadlessMessageBoxService(std::FILE* out = stderr) : out_(out) {}
    int ShowMessage(const std::string& text, unsigned flags) override;

private:
    std::FILE* out_;
};

} // namespace DmControl
