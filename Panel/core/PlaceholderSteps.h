#pragma once
#include "Panel/core/PanelAutomation.h"

#include <string>

namespace DioramixPanel {

// What the placeholder steps need of the panel's frame.
class PanelTaskHost : public PanelPrompts {
public:
    virtual void ShowPane(int pane) = 0;
    virtual void EmptyLibraryFilter() = 0;
    // Starts the editor beside the panel with one switch or none.
    virtual bool StartEditor(const std::string& editorSwitch) = 0;
};

// A rectangle in points.
struct PointRect {
    double left = 0, top = 0, width = 0, height = 0;
    bool operator==(const PointRect&) const = default;
};

// The panel's way into the slide: a white rectangle whose tags carry the
// picture description, selected and handed to the editor, which replaces
// it when the user applies the picture. Also the Home pane's new-image
// tasks and the conversion of bullet lists. Every step attaches to the
// running presentation program itself and reports what goes wrong.
class PlaceholderSteps {
public:
    static constexpr const char* TemporaryTag = "Dioramix-TemporaryShape";
    static constexpr const char* ListIndexTag = "Dioramix-ListShapeIndex";
    // Texts and names the callers pass.
    static constexpr const char* ChartText = "Dioramix chart";
    static constexpr const char* ChartName = "Dioramix Chart";
    static constexpr const char* ImageText = "Dioramix image";
    static constexpr int HomePane = 101;
    static constexpr int ListStylesPane = 107;

    explicit PlaceholderSteps(PanelTaskHost& host) : host_(host) {}

    // "<Dioramix majorVersion='1' minorVersion='300'>" + content + "</Dioramix>".
    static std::string WrapImageXml(const std::string& content);

    // Where a placeholder of the requested size goes over a shape it
    // replaces: inside a list placeholder with the requested aspect ratio
    // (top-aligned, centred across), else centred on the shape at the
    // requested size; then pushed inside the slide (at 0 when larger).
    static PointRect PlaceOverTarget(const PointRect& target, bool listPlaceholder, double width,
                                     double height, const PanelAutomation::SlideSize& slide);
    // A rectangle of the size centred on the slide; a zero width or height
    // asks for 75 % of the slide.
    static PointRect CentredOnSlide(double width, double height, const PanelAutomation::SlideSize& slide);

    // Adds the white, centred, named placeholder with its text to the
    // current slide (or master); empty when there is no slide view or the
    // program refuses (reported; nothing is left on the slide).
    Automation::Dispatch AddPlaceholderShape(const std::string& text, const std::string& name, double width,
                                             double height);
    // Adds a placeholder tagged with the description (over the list being
    // converted, when one is held), shows the Home pane, selects it and
    // starts the editor. True when the editor was started.
    bool InsertPlaceholder(const std::string& text, const std::string& name, const std::string& xml,
                           double width, double height);

    // Finds the list to convert (in the selection, else on the slide),
    // selects it, shows the list styles and holds it as the target.
    bool ConvertBulletList();
    void ConvertShapes();
    void NewImage();
    void NewImageOnNewSlide();

    // Every pane change lets go of the list being converted.
    void ClearConversionTarget() { target_.Release(); }
    const Automation::Dispatch& ConversionTarget() const { return target_; }

private:
    bool SlideViewReady(Automation::Dispatch& app);
    void Report(const std::exception& e);
    static void Discard(const Automation::Dispatch& shape);

    PanelTaskHost& host_;
    Automation::Dispatch target_;
};

} // namespace DioramixPanel
