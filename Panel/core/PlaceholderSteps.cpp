/*
 * Puts placeholder shapes on the current slide, finds bullet lists to convert and starts the
 * editor on the result. ConvertBulletList stores the list it found in target_; a later
 * InsertPlaceholder places its shape over that list and records the list's position in a tag. The
 * steps that need an open slide begin with SlideViewReady, while NewImageOnNewSlide makes its own
 * view check. Automation calls throw on failure, and the steps turn that into a message or a plain
 * "no".
 */
#include "Panel/core/PlaceholderSteps.h"

#include <algorithm>

namespace DioramixPanel {

using Automation::Dispatch;
using Automation::Variant;

namespace {

// Office's automation interface uses -1 for true, so a plain 1 is not the same value.
constexpr long True = -1;

Dispatch Child(const Dispatch& object, const char* member) {
    return object.Wrap(object.Get(member));
}

// The value limited to 0 .. room, or 0 when the room is negative.
double Limit(double value, double room) {
    // std::clamp is undefined when its upper bound is below its lower one, so a negative room,
    // which means a shape larger than the slide, is handled first.
    return room < 0 ? 0 : std::clamp(value, 0.0, room);
}

PointRect BoundsOf(const Dispatch& shape) {
    return {shape.Get("Left").ToDouble(), shape.Get("Top").ToDouble(), shape.Get("Width").ToDouble(),
            shape.Get("Height").ToDouble()};
}

// Whether the shape still lies on the slide of `shapes` at the position it
// reports: the editor deletes the shape at that position when it ends.
bool StillAt(const Dispatch& shapes, const Dispatch& shape, long position) {
    // The position may by now belong to another shape, so identifier and name must both match. A
    // position past the end or a deleted shape throws, which counts as no.
    try {
        const Dispatch there = shapes.Wrap(shapes.Call("Item", {Variant::Long(position)}));
        return there.Get("Id").ToLong() == shape.Get("Id").ToLong() &&
               there.Get("Name").ToText() == shape.Get("Name").ToText();
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

std::string PlaceholderSteps::WrapImageXml(const std::string& content) {
    return "<Dioramix majorVersion='1' minorVersion='300'>" + content + "</Dioramix>";
}

PointRect PlaceholderSteps::CentredOnSlide(double width, double height,
                                           const PanelAutomation::SlideSize& slide) {
    // One zero is enough to replace both measures: on a 720 by 540 slide, a request of 300 by 0
    // becomes 540 by 405, placed at left 90 and top 67.5.
    if (width == 0 || height == 0) {
        width = slide.width * 0.75;
        height = slide.height * 0.75;
    }
    return {(slide.width - width) / 2, (slide.height - height) / 2, width, height};
}

PointRect PlaceholderSteps::PlaceOverTarget(const PointRect& target, bool listPlaceholder, double width,
                                            double height, const PanelAutomation::SlideSize& slide) {
    PointRect r;
    // Fits the requested proportions to the full width first and falls back to the full height
    // when that gets too tall. For a 400 by 200 target at 100, 100 and a request of 300 by 300,
    // the width gives 400 by 400, so the height decides: 200 by 200, at left 200 and top 100. The
    // size test also keeps the divisions from dividing by zero.
    if (listPlaceholder && width > 0 && height > 0) {
        r.width = target.width;
        r.height = target.width * height / width;
        if (r.height >= target.height) {
            r.height = target.height;
            r.width = target.height * width / height;
        }
        r.left = target.left + target.width / 2 - r.width / 2;
        r.top = target.top;
    } else {
        r = {target.left + target.width / 2 - width / 2, target.top + target.height / 2 - height / 2, width,
             height};
    }
    // Only the position is corrected, never the size. A shape 400 wide centred on a target that
    // spans 0 to 100 would start at -150 and is moved to 0.
    r.left = Limit(r.left, slide.width - r.width);
    r.top = Limit(r.top, slide.height - r.height);
    return r;
}

void PlaceholderSteps::Report(const std::exception& e) {
    host_.Message(e.what(), PanelPrompts::Icon::Error);
}

// Fills in the caller's app as well as answering. Without a running program it is silent; for an
// unsuitable view CheckSlideView shows the message itself, so callers simply return. Master views
// pass too, since their result is 2.
bool PlaceholderSteps::SlideViewReady(Dispatch& app) {
    app = PanelAutomation::GetPowerPointApp();
    return !app.IsEmpty() && PanelAutomation::CheckSlideView(app, false, host_) != 0;
}

Dispatch PlaceholderSteps::AddPlaceholderShape(const std::string& text, const std::string& name, double width,
                                               double height) {
    Dispatch app;
    if (!SlideViewReady(app))
        return {};
    // Declared outside the try block so that the handler can delete a shape that was added before
    // a later call failed.
    Dispatch shape;
    try {
        const Dispatch shapes = PanelAutomation::GetSlideShapes(app);
        if (shapes.IsEmpty())
            return {};
        const PointRect r = CentredOnSlide(width, height, PanelAutomation::GetSlideSize(app));
        shape = shapes.Wrap(
            shapes.Call("AddShape", {Variant::Long(1), Variant::Double(r.left), Variant::Double(r.top),
                                     Variant::Double(r.width), Variant::Double(r.height)}));
        PanelAutomation::SetUniqueShapeName(shapes, shape, name);

        const Dispatch frame = Child(shape, "TextFrame");
        const Dispatch range = Child(frame, "TextRange");
        range.Put("Text", Variant::Text(text));
        frame.Put("AutoSize", Variant::Long(0));
        // The text was set before AutoSize was changed and may have altered the height, so the
        // computed height is put back afterwards. Setting it any earlier could lose it again.
        shape.Put("Height", Variant::Double(r.height));
        Child(range, "ParagraphFormat").Put("Alignment", Variant::Long(2));
        const Dispatch font = Child(range, "Font");
        font.Put("Name", Variant::Text("Arial"));
        font.Put("Size", Variant::Double(16));
        Child(font, "Color").Put("RGB", Variant::Long(0));

        const Dispatch fill = Child(shape, "Fill");
        fill.Call("Solid");
        fill.Put("Transparency", Variant::Double(0));
        Child(fill, "ForeColor").Put("RGB", Variant::Long(0xFFFFFF));
        Child(shape, "Line").Put("Visible", Variant::Long(0));
        return shape;
    } catch (const std::exception& e) {
        Discard(shape);
        Report(e);
        return {};
    }
}

// Runs inside exception handlers before Report, so a failing Delete is swallowed; otherwise it
// would hide the first error. The shape is empty when AddShape itself failed.
void PlaceholderSteps::Discard(const Dispatch& shape) {
    // A placeholder left half made would stay on the user's slide.
    try {
        if (!shape.IsEmpty())
            shape.Call("Delete");
    } catch (const std::exception&) {
    }
}

bool PlaceholderSteps::InsertPlaceholder(const std::string& text, const std::string& name,
                                         const std::string& xml, double width, double height) {
    // The list the user chose in the conversion step, even when another
    // shape was selected since: the editor deletes the target when it ends.
    const Dispatch target = target_;
    const Dispatch shape = AddPlaceholderShape(text, name, width, height);
    // AddPlaceholderShape has already told the user what went wrong, if there was anything to
    // tell, so no second message is shown.
    if (shape.IsEmpty())
        return false;
    // Everything up to the selection is one unit: if a tag, a move or the selection fails, the
    // placeholder is deleted again and the editor is not started.
    try {
        const Dispatch tags = Child(shape, "Tags");
        tags.Call("Add", {Variant::Text(PanelAutomation::DataTag), Variant::Text(xml)});
        tags.Call("Add", {Variant::Text(TemporaryTag), Variant::Text("1")});

        if (!target.IsEmpty()) {
            const Dispatch app = PanelAutomation::GetPowerPointApp();
            const Dispatch shapes = PanelAutomation::GetSlideShapes(app);
            // Read after the placeholder went on top, so the position still
            // names the target when the editor reads it; a target no longer
            // on this slide is left alone.
            long position = 0;
            // A target deleted in the meantime makes this read throw. The position then stays 0,
            // and the placeholder keeps its centred place without a list tag, which is not treated
            // as an error.
            try {
                position = target.Get("ZOrderPosition").ToLong();
            } catch (const std::exception&) {
            }
            if (position > 0 && StillAt(shapes, target, position)) {
                tags.Call("Add", {Variant::Text(ListIndexTag), Variant::Text(std::to_string(position))});
                const PanelAutomation::SlideSize slide = PanelAutomation::GetSlideSize(app);
                // Used here only for its size. PlaceOverTarget does not know that zero asks for 75
                // % of the slide, so the request is resolved first, exactly as AddPlaceholderShape
                // did.
                const PointRect requested = CentredOnSlide(width, height, slide);
                const PointRect r =
                    PlaceOverTarget(BoundsOf(target), PanelAutomation::IsListPlaceholder(target),
                                    requested.width, requested.height, slide);
                shape.Put("Left", Variant::Double(r.left));
                shape.Put("Top", Variant::Double(r.top));
                shape.Put("Width", Variant::Double(r.width));
                shape.Put("Height", Variant::Double(r.height));
            }
        }

        // Selects the placeholder in place of whatever was selected, and does so before the editor
        // starts, because the editor is to work on this shape.
        shape.Call("Select", {Variant::Long(True)});
    } catch (const std::exception& e) {
        Discard(shape);
        Report(e);
        return false;
    }
    host_.ShowPane(HomePane);
    if (!host_.StartEditor("")) {
        host_.Message("Failed to edit the Dioramix image.", PanelPrompts::Icon::Error);
        return false;
    }
    return true;
}

// A selection, when there is one, is decisive: if it holds no list, the step warns and stops
// rather than searching the rest of the slide. Only without a selection are all shapes of the
// slide considered.
bool PlaceholderSteps::ConvertBulletList() {
    Dispatch app;
    if (!SlideViewReady(app))
        return false;
    try {
        Dispatch found;
        const Dispatch range = PanelAutomation::GetSelectedShapeRange(app);
        const long selected = range.IsEmpty() ? 0 : range.Get("Count").ToLong();
        if (selected > 0) {
            // Goes from the last selected shape to the first and stops at the first match, so with
            // three suitable shapes the third is taken.
            for (long i = selected; i >= 1 && found.IsEmpty(); --i) {
                Dispatch shape = range.Wrap(range.Call("Item", {Variant::Long(i)}));
                if (PanelAutomation::IsListPlaceholder(shape) || PanelAutomation::ParagraphCount(shape) > 1)
                    found = shape;
            }
            if (found.IsEmpty()) {
                host_.Message("No list placeholders or text lists are selected.",
                              PanelPrompts::Icon::Warning);
                return false;
            }
        } else {
            // A list placeholder with text, an empty one, a bulleted shape,
            // a shape of several paragraphs: the first of the best kind.
            const Dispatch shapes = PanelAutomation::GetSlideShapes(app);
            const long count = shapes.IsEmpty() ? 0 : shapes.Get("Count").ToLong();
            // One slot per kind, with the lower index preferred. If shape 1 has several plain
            // paragraphs (3) and shape 2 is an empty list placeholder (1), shape 2 is chosen
            // although it comes later.
            Dispatch best[4];
            for (long i = 1; i <= count; ++i) {
                Dispatch shape = shapes.Wrap(shapes.Call("Item", {Variant::Long(i)}));
                int kind = -1;
                if (PanelAutomation::IsListPlaceholder(shape))
                    kind = PanelAutomation::HasText(shape) ? 0 : 1;
                else if (PanelAutomation::FirstParagraphBulleted(shape))
                    kind = 2;
                else if (PanelAutomation::ParagraphCount(shape) > 1)
                    kind = 3;
                // Keeps the earliest shape of each kind; later ones of the same kind are ignored.
                if (kind >= 0 && best[kind].IsEmpty())
                    best[kind] = shape;
            }
            for (const Dispatch& shape : best)
                if (found.IsEmpty() && !shape.IsEmpty())
                    found = shape;
            if (found.IsEmpty()) {
                host_.Message("There are no list placeholders or text lists on this slide.",
                              PanelPrompts::Icon::Warning);
                return false;
            }
        }
        found.Call("Select", {Variant::Long(True)});
        host_.EmptyLibraryFilter();
        host_.ShowPane(ListStylesPane);
        // Stored only after ShowPane, because a pane change lets go of the target; set earlier, it
        // could be released at once. InsertPlaceholder picks it up from here.
        target_ = found;
        return true;
    } catch (const std::exception& e) {
        Report(e);
        return false;
    }
}

void PlaceholderSteps::ConvertShapes() {
    Dispatch app;
    if (!SlideViewReady(app))
        return;
    const Dispatch range = PanelAutomation::GetSelectedShapeRange(app);
    // Stays 0 when the count cannot be read, so that failure gives the same warning as an empty
    // selection.
    long count = 0;
    try {
        count = range.IsEmpty() ? 0 : range.Get("Count").ToLong();
    } catch (const std::exception&) {
    }
    if (count == 0) {
        host_.Message("No shapes are selected.", PanelPrompts::Icon::Warning);
        return;
    }
    // The question is asked only when a selected shape already carries picture data; answering no
    // ends the step without starting the editor.
    if (PanelAutomation::RangeHasTaggedShape(range) &&
        !host_.AskYesNo("The selected shape is already a Dioramix image. Would you like to edit it?"))
        return;
    if (!host_.StartEditor(""))
        host_.Message("Failed to convert shapes.", PanelPrompts::Icon::Error);
}

void PlaceholderSteps::NewImage() {
    Dispatch app;
    if (!SlideViewReady(app))
        return;
    // The selection is cleared before the editor starts, so that a new image is not mistaken for
    // work on the selected shape. If clearing fails, the editor is not started.
    try {
        const Dispatch window = Child(app, "ActiveWindow");
        Child(window, "Selection").Call("Unselect");
    } catch (const std::exception& e) {
        Report(e);
        return;
    }
    if (!host_.StartEditor(""))
        host_.Message("Failed to insert a Dioramix image.", PanelPrompts::Icon::Error);
}

void PlaceholderSteps::NewImageOnNewSlide() {
    const Dispatch app = PanelAutomation::GetPowerPointApp();
    if (app.IsEmpty())
        return;
    // SlideViewReady is not used because it refuses a presentation without slides, where this step
    // can still add the first one. The second view type is tried only when the first could be
    // neither found nor activated.
    if (!PanelAutomation::IsViewType(app, 1, false) && !PanelAutomation::IsViewType(app, 9, false)) {
        host_.Message("This command will only work in a slide view.", PanelPrompts::Icon::Warning);
        return;
    }
    try {
        // The new slide goes right after the current one: 4 when slide 3 is current, and 1 when
        // there is none or a master is shown, since the index is then 0.
        const long index = PanelAutomation::GetCurrentSlideIndex(app) + 1;
        const Dispatch slides = Child(Child(app, "ActivePresentation"), "Slides");
        Dispatch slide;
        // Has its own handler so that a refused slide gives the fixed message below instead of the
        // program's error text.
        try {
            slide = slides.Wrap(slides.Call("Add", {Variant::Long(index), Variant::Long(12)}));
        } catch (const std::exception&) {
        }
        if (slide.IsEmpty()) {
            host_.Message("There was a problem adding a new slide.", PanelPrompts::Icon::Error);
            return;
        }
        // Adding a slide need not bring it into view, so the window is moved there before the
        // editor starts; otherwise the picture could end up on the previous slide.
        Child(Child(app, "ActiveWindow"), "View").Call("GotoSlide", {Variant::Long(index)});
    } catch (const std::exception& e) {
        Report(e);
        return;
    }
    if (!host_.StartEditor(""))
        host_.Message("Failed to insert a Dioramix image.", PanelPrompts::Icon::Error);
}

} // namespace DioramixPanel
