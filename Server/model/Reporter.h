#pragma once
#include "Server/model/MessageBoxService.h"

#include <mutex>
#include <string>
#include <vector>

namespace DmControl {

// Collects warnings raised while an image is loaded or drawn and shows them
// later, one message box each, unless it is quiet (batch jobs). Any thread
// may add messages; showing and clearing belong to the user-interface
// thread. No lock is held while a box is open.
class Reporter {
public:
    // boxes must outlive the reporter.
    explicit Reporter(MessageBoxService& boxes);
    virtual ~Reporter() = default;

    // Drops every message and ends quiet mode.
    void Clear();
    // From now on ShowMessages shows nothing (and keeps the messages) until
    // Clear.
    void SetQuiet();
    bool IsQuiet() const;
    void AddMessage(const std::string& text);
    // Unless quiet, takes the collected messages and shows them in order,
    // each in an OK box closed before the next opens. Messages added while
    // the boxes are open wait for the next call.
    void ShowMessages();

    std::vector<std::string> GetMessages() const;

private:
    MessageBoxService& boxes_;
    mutable std::mutex mutex_;
    std::vector<std::string> messages_;
    bool quiet_ = false;
};

} // namespace DmControl
