/*
 * Stands in for the desktop and the user: calls are stored in public lists that a test reads
 * afterwards, and results come from public switches it sets beforehand. FakeEnvironment looks
 * windows up by handle in one map for finding, state checks and posting, so erasing an entry makes
 * the window disappear for all of them at once. RecordingUi puts plain messages and questions into
 * one list, in the order shown.
 */
#pragma once
// Doubles for the add-in's tests: a desktop whose windows and program starts
// are recorded, and a user interface that records what it shows.
#include "Addin/core/AddInUi.h"
#include "Addin/core/ProgramEnvironment.h"
#include "Addin/core/frmResolution.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace AddInTest {

struct FakeWindow {
    std::string title;
    bool visible = false;
    bool responsive = true;
};

class FakeEnvironment : public DioramixAddIn::ProgramEnvironment {
public:
    std::map<Window, FakeWindow> windows;
    // (title, message) in posting order.
    std::vector<std::pair<std::string, std::uint32_t>> posts;
    std::vector<std::vector<std::string>> starts;
    bool startsSucceed = true;

    Window Open(const std::string& title, bool visible) {
        const Window w = next_++;
        windows[w] = {title, visible, true};
        return w;
    }
    Window FindWindowByTitle(const std::string& title) override {
        // Searches from the highest handle down, so of several windows with one title the one
        // opened last is found. 0 means none; handles start at 100, so it cannot be mistaken for a
        // window.
        for (auto it = windows.rbegin(); it != windows.rend(); ++it)
            if (it->second.title == title)
                return it->first;
        return 0;
    }
    bool IsWindowVisible(Window w) override { return windows.count(w) && windows[w].visible; }
    bool IsWindowResponsive(Window w) override { return windows.count(w) && windows[w].responsive; }
    void PostMessage(Window w, std::uint32_t message) override {
        if (windows.count(w))
            posts.emplace_back(windows[w].title, message);
    }
    bool StartProgram(const std::vector<std::string>& argv) override {
        // Recorded before the result is given, so a start that fails still leaves its argument
        // vector to check.
        starts.push_back(argv);
        return startsSucceed;
    }

private:
    Window next_ = 100;
};

class RecordingUi : public DioramixAddIn::AddInUi {
public:
    struct Shown {
        std::string text, title;
    };
    std::vector<Shown> messages;
    bool answer = false;
    // Plays the user's part in the resolution dialog; none: the dialog fails.
    std::function<void(DioramixAddIn::frmResolution&)> dialog;
    std::vector<bool> cursor;
    bool helpOpens = true;

    void ShowMessage(const std::string& text, const std::string& title) override {
        messages.push_back({text, title});
    }
    bool AskYesNo(const std::string& text, const std::string& title) override {
        messages.push_back({text, title});
        return answer;
    }
    void ShowResolutionDialog(DioramixAddIn::frmResolution& form,
                              const DioramixAddIn::StringTable&) override {
        if (!dialog)
            throw std::runtime_error("no display");
        // The form's texts are empty until filled here; `dialog` then edits the same form the
        // caller passed, so its changes are seen after the return.
        form.ShowValues();
        dialog(form);
    }
    void SetWaitCursor(bool on) override { cursor.push_back(on); }
    bool OpenHelp(const std::string&) override { return helpOpens; }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const Shown& m : messages)
            out.push_back(m.text);
        return out;
    }
};

} // namespace AddInTest
