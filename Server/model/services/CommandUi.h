#pragma once
#include <string>

namespace DmView {

// A menu or toolbar item being updated.
class CommandUi {
public:
    virtual ~CommandUi() = default;
    virtual void Enable(bool enabled) = 0;
    virtual void SetText(const std::string& text) = 0;
    virtual void SetCheck(int) {}
    // The item's command id.
    virtual int GetId() const { return 0; }
};

} // namespace DmView
