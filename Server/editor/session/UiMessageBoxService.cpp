/*
 * Shows the model's messages as Qt boxes. Each message gets a new box, and remembered answers
 * persist through a registry key that contains the program's file name, so differently named
 * programs keep separate answers.
 */
#include "Server/editor/session/UiMessageBoxService.h"

#include "Platform/ui/XMessageBox.h"
#include "Server/model/base/StringTable.h"

#include <filesystem>

namespace DmControl {

std::string MessageBoxAnswersKey() {
    std::error_code ec;
    std::string program = std::filesystem::read_symlink("/proc/self/exe", ec).filename().string();
    // If the link cannot be read, a fixed name keeps the key well formed. A program file named
    // editor gives Software\Dioramix\editor\XMessageBox.
    if (ec || program.empty())
        program = "Dioramix1";
    return "Software\\Dioramix\\" + program + "\\XMessageBox";
}

UiMessageBoxService::UiMessageBoxService(Registry::Store* store) : store_(store) {}

int UiMessageBoxService::ShowMessage(const std::string& text, unsigned flags) {
    // The flags and results are the system's values on both sides.
    static_assert(unsigned{MbYesNo} == unsigned{Ui::MbYesNo} &&
                  unsigned{MbIconQuestion} == unsigned{Ui::MbIconQuestion} &&
                  unsigned{MbDontShowAgain} == unsigned{Ui::MbDontShowAgain} &&
                  int{IdYes} == int{Ui::IdBoxYes} && int{IdNo} == int{Ui::IdBoxNo});
    Ui::XMessageBox box(MessageBoxAnswersKey(), store_);
    return box.Show(text, LoadResourceString(57344), flags);
}

} // namespace DmControl
