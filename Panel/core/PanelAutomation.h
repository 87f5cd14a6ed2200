#pragma once
#include "Platform/automation/Dispatch.h"

#include <string>

namespace DioramixPanel {

// The boxes the panel's steps show; the windows give their own.
class PanelPrompts {
public:
    enum class Icon { Information, Warning, Error, Question };
    virtual ~PanelPrompts() = default;
    virtual void Message(const std::string& text, Icon icon) = 0;
    virtual bool AskYesNo(const std::string& text) = 0;
};

// What the panel asks of the running presentation program. Every step
// starts from the running instance and does nothing without one; failing
// calls count as "no".
class PanelAutomation {
public:
    static constexpr const char* AddInProgId = "DioramixAddIn.PP10AddInDesigner";
    static constexpr const char* DataSlideName = "DioramixDataSlide";
    static constexpr const char* DataSlideTitlePrefix = "dioramix data ";

    // The running presentation program; empty when none runs.
    static Automation::Dispatch GetPowerPointApp();

    // Whether the active window's active pane has the view type; otherwise a
    // pane of that type is activated (unless quiet) and counts.
    static bool IsViewType(const Automation::Dispatch& app, int viewType, bool quiet);
    // 1 slide or normal view with slides, 2 a master view, 0 otherwise (with
    // "There are no slides." or "This command will only work in a slide
    // view." unless quiet).
    static int CheckSlideView(const Automation::Dispatch& app, bool quiet, PanelPrompts& prompts);

    // The add-in's entry in COMAddIns (exact program identifier); empty when
    // none.
    static Automation::Dispatch FindAddIn(const Automation::Dispatch& app);
    static bool IsAddInConnected(const Automation::Dispatch& addIn);

    // The data slide by its name; with byTitle also a slide whose title
    // begins with "Dioramix data " (last slide first). Empty when none.
    static Automation::Dispatch FindDataSlide(const Automation::Dispatch& app, bool byTitle);
    static bool HasDataSlide(const Automation::Dispatch& app) { return !FindDataSlide(app, true).IsEmpty(); }
};

} // namespace DioramixPanel
