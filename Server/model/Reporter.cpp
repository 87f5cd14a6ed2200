#include "Server/model/Reporter.h"

namespace DmControl {

Reporter::Reporter(MessageBoxService& boxes) : boxes_(boxes) {
    Clear();
}

void Reporter::Clear() {
    std::lock_guard lock(mutex_);
    messages_.clear();
    quiet_ = false;
}

void Reporter::SetQuiet() {
    std::lock_guard lock(mutex_);
    quiet_ = true;
}

bool Reporter::IsQuiet() const {
    std::lock_guard lock(mutex_);
    return quiet_;
}

void Reporter::AddMessage(const std::string& text) {
    std::lock_guard lock(mutex_);
    messages_.push_back(text);
}

void Reporter::ShowMessages() {
    std::vector<std::string> shown;
    {
        std::lock_guard lock(mutex_);
        if (quiet_)
            return;
        shown.swap(messages_);
    }
    // A paint during a modal box may wait for the rendering thread, which
    // may be waiting to add a message: the lock must be free here.
    for (const std::string& text : shown)
        boxes_.ShowMessage(text, MbOk);
}

std::vector<std::string> Reporter::GetMessages() const {
    std::lock_guard lock(mutex_);
    return messages_;
}

} // namespace DmControl
