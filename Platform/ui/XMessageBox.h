#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace Registry {
class Store;
}

namespace Ui {

// Buttons, icon and options of a message box (the values of the system's
// message-box style flags, combined with |).
enum MessageBoxStyle : unsigned {
    MbOk = 0x0,
    MbOkCancel = 0x1,
    MbYesNoCancel = 0x3,
    MbYesNo = 0x4,
    MbIconError = 0x10,
    MbIconQuestion = 0x20,
    MbIconWarning = 0x30,
    MbIconInformation = 0x40,
    // Adds a "Don't show again" check box.
    MbDontShowAgain = 0x04000000,
};

// The buttons' results.
enum MessageBoxButton : int {
    IdBoxOk = 1,
    IdBoxCancel = 2,
    IdBoxYes = 6,
    IdBoxNo = 7,
};

struct MessageBoxRequest {
    std::string text;
    std::string caption;
    unsigned style = MbOk;
};

struct MessageBoxAnswer {
    int button = IdBoxOk;
    bool dontShowAgain = false;
};

// A message's text as the box shows it: plain text as it is; text that
// lines up columns with tabs as an HTML table, the part of each line before
// its tabs in the first column and the rest in the second (leading spaces
// indent, a line without tabs spans both columns). Empty for plain text.
std::string MessageTextTable(const std::string& text);

// Asks the user; the default shows a modal Qt message box.
using MessageBoxPrompter = std::function<MessageBoxAnswer(const MessageBoxRequest&)>;

// A message box that remembers answers: when it has the "Don't show again"
// check box and the user ticks it, the answer is kept in the registry under
// rememberKey, one DWORD value per question (named after a hash of the
// text), and later boxes with that text return it without showing.
// Deleting the key forgets every answer.
class XMessageBox {
public:
    // store null means the current user's store.
    explicit XMessageBox(std::string rememberKey, Registry::Store* store = nullptr);

    int Show(const std::string& text, const std::string& caption, unsigned style);

    // The remembered answer of a question, 0 when there is none.
    int RememberedAnswer(const std::string& text) const;

    // Replaces the Qt box for every XMessageBox of the process (tests
    // script the answers this way); empty restores the Qt box.
    static void SetPrompter(MessageBoxPrompter prompter);

    // The registry value name under which a question's answer is kept.
    static std::string ValueName(const std::string& text);

private:
    Registry::Store& store_;
    std::string rememberKey_;
};

} // namespace Ui
