#pragma once
#include <string>

namespace DmControl {

// Buttons and icon of a message box, combined with |.
enum MessageBoxFlags : unsigned {
    MbOk = 0x0,
    MbOkCancel = 0x1,
    MbYesNoCancel = 0x3,
    MbYesNo = 0x4,
    MbIconError = 0x10,
    MbIconQuestion = 0x20,
    MbIconWarning = 0x30,
    MbIconInformation = 0x40,
    // A "Don't show again" check box: a box that remembers answers returns
    // the ticked answer from then on without showing.
    MbDontShowAgain = 0x04000000,
};

// The button the user pressed.
enum MessageBoxResult : int {
    IdOk = 1,
    IdCancel = 2,
    IdYes = 6,
    IdNo = 7,
};

// Shows modal message boxes. The user interface supplies the real one;
// tests record what would be shown.
class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;

    // Shows text with the buttons and icon of flags and returns when the
    // box is closed, with the button pressed.
    virtual int ShowMessage(const std::string& text, unsigned flags) = 0;
};

// The process's message boxes: the one the user interface installed, or,
// without one, a service that writes each text to stderr and answers every
// question with its cautious button (Cancel, or No).
MessageBoxService& GetMessageBoxService();
// Installs the user interface's service (null restores the fallback). The
// service must outlive its use.
void SetMessageBoxService(MessageBoxService* service);

} // namespace DmControl
