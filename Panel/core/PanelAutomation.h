#pragma once
#include "Platform/automation/Dispatch.h"

#include <string>

namespace DioramixPanel {

// The boxes the panel's steps show; the windows give their own.
class PanelPrompts {
public:
    // Plain: a box with no icon.
    enum class Icon { Information, Warning, Error, Question, Plain };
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

    // The slide the user works on: the master in a master view, else the
    // first slide of the selection's slide range. Empty on failure.
    static Automation::Dispatch GetCurrentSlide(const Automation::Dispatch& app);
    // The current slide's index; 0 for a master or none.
    static long GetCurrentSlideIndex(const Automation::Dispatch& app);
    static Automation::Dispatch GetSlideShapes(const Automation::Dispatch& app);
    // The selected shapes (a shape or text selection), else empty.
    static Automation::Dispatch GetSelectedShapeRange(const Automation::Dispatch& app);
    // The selected shape when exactly one is selected.
    static Automation::Dispatch GetSingleSelectedShape(const Automation::Dispatch& app);

    // Tagged pictures: shapes whose "Dioramix-Data" tag is not empty.
    static bool HasDataTag(const Automation::Dispatch& shape);
    // The first tagged shape of a range or shapes collection, in order.
    static Automation::Dispatch FindTaggedShape(const Automation::Dispatch& range);
    static bool RangeHasTaggedShape(const Automation::Dispatch& range) {
        return !FindTaggedShape(range).IsEmpty();
    }
    static bool ShapesHaveTaggedShape(const Automation::Dispatch& shapes) {
        return !FindTaggedShape(shapes).IsEmpty();
    }
    // The first tagged shape of the selection, else the topmost tagged shape
    // of the current slide (which is then selected).
    static Automation::Dispatch GetSelectedImage(const Automation::Dispatch& app);

    // Text questions; failures answer no (0).
    static bool IsListPlaceholder(const Automation::Dispatch& shape);
    static bool HasText(const Automation::Dispatch& shape);
    static bool FirstParagraphBulleted(const Automation::Dispatch& shape);
    static long ParagraphCount(const Automation::Dispatch& shape);

    struct SlideSize {
        double width = 720, height = 540; // points
    };
    static SlideSize GetSlideSize(const Automation::Dispatch& app);
    // The title's text, else the first paragraph of the first shape with
    // text; trailing white space removed; empty when none.
    static std::string GetSlideTitleText(const Automation::Dispatch& slide);
    // Names the shape "Dioramix <name>", or "Dioramix <name> <n>" (n = 2, 3,
    // ...) while that name is taken in `shapes`.
    static void SetUniqueShapeName(const Automation::Dispatch& shapes, const Automation::Dispatch& shape,
                                   const std::string& name);

    static constexpr const char* DataTag = "Dioramix-Data";
};

} // namespace DioramixPanel
