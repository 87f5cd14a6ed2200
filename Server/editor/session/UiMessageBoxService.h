#pragma once
#include "Server/model/MessageBoxService.h"

#include <string>

namespace Registry {
class Store;
}

namespace DmControl {

// The registry key under which message boxes keep the answers the user
// chose not to be asked again: Software\Dioramix\<program file>\XMessageBox.
std::string MessageBoxAnswersKey();

// Message boxes on the Qt user interface, captioned with the application's
// title; boxes with a "Don't show again" check box remember their answers
// under MessageBoxAnswersKey. Installed with SetMessageBoxService when the
// user interface starts.
class UiMessageBoxService : public MessageBoxService {
public:
    // store null means the current user's store.
    explicit UiMessageBoxService(Registry::Store* store = nullptr);
    int ShowMessage(const std::string& text, unsigned flags) override;

private:
    Registry::Store* store_;
};

} // namespace DmControl
