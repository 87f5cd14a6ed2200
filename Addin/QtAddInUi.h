#pragma once
#include "Addin/core/AddInUi.h"

namespace DioramixAddIn {

// Message boxes, the resolution dialog, the wait cursor and the help file
// with Qt Widgets. Without a display (an off-screen host, no widget
// application) messages go to stderr and questions are answered No.
class QtAddInUi : public AddInUi {
public:
    void ShowMessage(const std::string& text, const std::string& title) override;
    bool AskYesNo(const std::string& text, const std::string& title) override;
    void ShowResolutionDialog(frmResolution& form, const StringTable& strings) override;
    void SetWaitCursor(bool on) override;
    bool OpenHelp(const std::string& path) override;
    std::string DecimalSeparator() override;

    // Windows can be shown and answered.
    static bool Interactive();
};

} // namespace DioramixAddIn
