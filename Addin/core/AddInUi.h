#pragma once
#include <string>

namespace DioramixAddIn {

class frmResolution;
class StringTable;

// What the add-in shows the user. The add-in library shows real windows;
// tests record.
class AddInUi {
public:
    virtual ~AddInUi() = default;
    // A message box with an OK button and no icon.
    virtual void ShowMessage(const std::string& text, const std::string& title) = 0;
    // Yes and No buttons; true for Yes.
    virtual bool AskYesNo(const std::string& text, const std::string& title) = 0;
    // Shows the resolution dialog modally over `form` (texts shown, handlers
    // called); returns when it is closed. Errors raise std::exception.
    virtual void ShowResolutionDialog(frmResolution& form, const StringTable& strings) = 0;
    // The user's decimal separator.
    virtual std::string DecimalSeparator() { return "."; }
    virtual void SetWaitCursor(bool on) = 0;
    // Opens the help file; false when it cannot.
    virtual bool OpenHelp(const std::string& path) = 0;
};

} // namespace DioramixAddIn
