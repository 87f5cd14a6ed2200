#pragma once
#include "Server/app/CDmCommandLineInfo.h"
#include "Server/app/HostTraffic.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace DmRenderer {
class LinkRenderer;
}

namespace DmControl {

// The class name under which the editor's frame window registers, so that
// a second start finds the resident editor.
inline constexpr const char* FrameWindowClass = "135";

// Exit codes of a start.
enum ExitCode : int {
    ExitDone = 0,
    // No presentation program, declined, a failure, or a job that left
    // pictures as they were.
    ExitFailed = 1,
    ExitUsage = 2,
};

// The editor program's start: one batch job, a hand-over to the resident
// editor, or an interactive start, chosen by the switches.
class CDmApp {
public:
    // The interactive editor, supplied by the editor window; the exit code.
    using InteractiveStart = std::function<int(const CDmCommandLineInfo&)>;
    // Lets the user pick one of several pictures (position to name); the
    // position chosen, nothing when cancelled. Without one, the picture
    // chooser dialog asks when there is a display.
    using FrameChooser = std::function<std::optional<long>(const std::map<long, std::string>&)>;

    static void SetInteractiveStart(InteractiveStart start);
    // Starts the user interface when a start first needs it (a dialog, the
    // editor); true when there is one. Without it, there is one when the
    // program made its QApplication itself.
    using GuiStart = std::function<bool()>;
    static void SetGuiStart(GuiStart start);
    void SetFrameChooser(FrameChooser chooser) { chooser_ = std::move(chooser); }

    // Runs one start with the command line (without the program's name) and
    // returns the process's exit code. The messages of the start go to the
    // installed message boxes.
    int Run(const std::vector<std::string>& args);

    // With "Edit": makes sure a tagged picture is selected. False: stop.
    bool PrepareEditSelection();
    // Shows the resident editor's window; true when there is one.
    bool ActivateResidentEditor();

private:
    int RunUpdate(const CDmCommandLineInfo& info, DmRenderer::LinkRenderer& renderer);
    int RunCompress(DmRenderer::LinkRenderer& renderer);

    FrameChooser chooser_;
};

} // namespace DmControl
