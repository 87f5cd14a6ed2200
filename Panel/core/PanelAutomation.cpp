/*
 * Asks a running PowerPoint about its view, slides, selection and shapes through properties and
 * methods looked up by name. The caller gets the application from GetPowerPointApp and passes it
 * in; the queries then walk from window or presentation down to a slide or shape. Queries turn a
 * failed automation call into an empty object, false, 0 or a default, so a caller cannot tell a
 * failure from a plain "not there". The unnamed helpers do not catch and must be called inside a
 * try block. A few methods also change the host, by activating a pane, selecting a shape or naming
 * one.
 */
#include "Panel/core/PanelAutomation.h"

#include "Platform/automation/DispatchException.h"
#include "Platform/automation/RunningObjectTable.h"

#include <algorithm>
#include <cctype>

namespace DioramixPanel {

using Automation::Dispatch;
using Automation::Variant;

// Failure to get the running object becomes an empty Dispatch, which the methods taking an
// application test for before using it.
Dispatch PanelAutomation::GetPowerPointApp() {
    try {
        return Automation::RunningObjectTable::GetActiveObject("Powerpoint.Application");
    } catch (const std::exception&) {
        return {};
    }
}

// True when some pane of the active window has the view type. Unless quiet is set, a match outside
// the active pane is also activated, so the call can move the user's focus; if activating fails,
// the result is false.
bool PanelAutomation::IsViewType(const Dispatch& app, int viewType, bool quiet) {
    if (app.IsEmpty())
        return false;
    try {
        const Dispatch window = app.Wrap(app.Get("ActiveWindow"));
        if (window.IsEmpty())
            return false;
        // The active pane is tested first, so a match there needs no activation, even if another
        // pane has the same type.
        const Dispatch active = window.Wrap(window.Get("ActivePane"));
        if (!active.IsEmpty() && active.Get("ViewType").ToLong() == viewType)
            return true;
        const Dispatch panes = window.Wrap(window.Get("Panes"));
        const long count = panes.Get("Count").ToLong();
        for (long i = 1; i <= count; ++i) {
            const Dispatch pane = panes.Wrap(panes.Call("Item", {Variant::Long(i)}));
            if (pane.Get("ViewType").ToLong() == viewType) {
                if (!quiet)
                    pane.Call("Activate");
                return true;
            }
        }
    } catch (const std::exception&) {
    }
    return false;
}

// Returns 1 when view type 1 or 9 is found and the presentation has slides, 2 for view types 2 or
// 8, and 0 when the command cannot go on. With quiet set, no message is shown and no pane is
// activated. An empty application gives 0 without a message in either case.
int PanelAutomation::CheckSlideView(const Dispatch& app, bool quiet, PanelPrompts& prompts) {
    if (app.IsEmpty())
        return 0;
    if (IsViewType(app, 1, quiet) || IsViewType(app, 9, quiet)) {
        // Stays 0 when the count cannot be read, so that failure is handled like a presentation
        // without slides.
        long slides = 0;
        try {
            const Dispatch presentation = app.Wrap(app.Get("ActivePresentation"));
            slides = presentation.Wrap(presentation.Get("Slides")).Get("Count").ToLong();
        } catch (const std::exception&) {
        }
        if (slides > 0)
            return 1;
        if (!quiet)
            prompts.Message("There are no slides.", PanelPrompts::Icon::Warning);
        return 0;
    }
    // Passes true for quiet, so this test does not activate a pane even when the caller allows it.
    if (IsViewType(app, 2, true) || IsViewType(app, 8, true))
        return 2;
    if (!quiet)
        prompts.Message("This command will only work in a slide view.", PanelPrompts::Icon::Warning);
    return 0;
}

// The ProgId must match exactly, including case. Collections of the host count from 1, hence the
// loop bounds here and below.
Dispatch PanelAutomation::FindAddIn(const Dispatch& app) {
    if (app.IsEmpty())
        return {};
    try {
        const Dispatch addIns = app.Wrap(app.Get("COMAddIns"));
        const long count = addIns.Get("Count").ToLong();
        for (long i = 1; i <= count; ++i) {
            Dispatch addIn = addIns.Wrap(addIns.Call("Item", {Variant::Long(i)}));
            if (addIn.Get("ProgId").ToText() == AddInProgId)
                return addIn;
        }
    } catch (const std::exception&) {
    }
    return {};
}

bool PanelAutomation::IsAddInConnected(const Dispatch& addIn) {
    try {
        return !addIn.IsEmpty() && addIn.Get("Connect").ToBool();
    } catch (const std::exception&) {
        return false;
    }
}

namespace {

// The length is checked first because std::equal reads as many characters of the text as the
// prefix has. The casts are needed because std::tolower is undefined for negative char values.
bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

// Each property is read only after its guard says it is there, so a shape without a text frame or
// with an empty one gives an empty result instead of an error.
Dispatch TextRangeOf(const Dispatch& shape) {
    if (!shape.Get("HasTextFrame").ToBool())
        return {};
    const Dispatch frame = shape.Wrap(shape.Get("TextFrame"));
    if (!frame.Get("HasText").ToBool())
        return {};
    return frame.Wrap(frame.Get("TextRange"));
}

std::string TitleOf(const Dispatch& slide) {
    const Dispatch shapes = slide.Wrap(slide.Get("Shapes"));
    if (!shapes.Get("HasTitle").ToBool())
        return {};
    const Dispatch title = shapes.Wrap(shapes.Get("Title"));
    const Dispatch frame = title.Wrap(title.Get("TextFrame"));
    const Dispatch range = frame.Wrap(frame.Get("TextRange"));
    return range.Get("Text").ToText();
}

// Removes whitespace at the end only, including a carriage return that closes a paragraph:
// "Sales\r" becomes "Sales".
std::string TrimEnd(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    return text;
}

// A pane of the active window with the view type; empty when none.
Dispatch FindPaneOfType(const Dispatch& window, int viewType) {
    const Dispatch panes = window.Wrap(window.Get("Panes"));
    const long count = panes.Get("Count").ToLong();
    for (long i = 1; i <= count; ++i) {
        Dispatch pane = panes.Wrap(panes.Call("Item", {Variant::Long(i)}));
        if (pane.Get("ViewType").ToLong() == viewType)
            return pane;
    }
    return {};
}

} // namespace

// If a pane has view type 2 or 8, the slide comes from the window's view; otherwise it is the
// first slide of the selection's range. Without such a range the call fails and the result is
// empty.
Dispatch PanelAutomation::GetCurrentSlide(const Dispatch& app) {
    if (app.IsEmpty())
        return {};
    try {
        const Dispatch window = app.Wrap(app.Get("ActiveWindow"));
        if (window.IsEmpty())
            return {};
        if (!FindPaneOfType(window, 2).IsEmpty() || !FindPaneOfType(window, 8).IsEmpty()) {
            const Dispatch view = window.Wrap(window.Get("View"));
            return view.Wrap(view.Get("Slide"));
        }
        const Dispatch selection = window.Wrap(window.Get("Selection"));
        const Dispatch range = selection.Wrap(selection.Get("SlideRange"));
        return range.Wrap(range.Call("Item", {Variant::Long(1)}));
    } catch (const std::exception&) {
        return {};
    }
}

long PanelAutomation::GetCurrentSlideIndex(const Dispatch& app) {
    try {
        const Dispatch window = app.IsEmpty() ? Dispatch() : app.Wrap(app.Get("ActiveWindow"));
        // Returns 0 for these views, although GetCurrentSlide does return an object for them.
        // Slide indexes start at 1, so 0 is free to mean "none".
        if (window.IsEmpty() || !FindPaneOfType(window, 2).IsEmpty() || !FindPaneOfType(window, 8).IsEmpty())
            return 0;
        const Dispatch slide = GetCurrentSlide(app);
        return slide.IsEmpty() ? 0 : slide.Get("SlideIndex").ToLong();
    } catch (const std::exception&) {
        return 0;
    }
}

Dispatch PanelAutomation::GetSlideShapes(const Dispatch& app) {
    const Dispatch slide = GetCurrentSlide(app);
    try {
        return slide.IsEmpty() ? Dispatch() : slide.Wrap(slide.Get("Shapes"));
    } catch (const std::exception&) {
        return {};
    }
}

Dispatch PanelAutomation::GetSelectedShapeRange(const Dispatch& app) {
    if (app.IsEmpty())
        return {};
    try {
        const Dispatch window = app.Wrap(app.Get("ActiveWindow"));
        if (window.IsEmpty())
            return {};
        const Dispatch selection = window.Wrap(window.Get("Selection"));
        const long type = selection.Get("Type").ToLong();
        // Leaves before ShapeRange is read for other selection types.
        if (type != 2 && type != 3)
            return {};
        return selection.Wrap(selection.Get("ShapeRange"));
    } catch (const std::exception&) {
        return {};
    }
}

Dispatch PanelAutomation::GetSingleSelectedShape(const Dispatch& app) {
    const Dispatch range = GetSelectedShapeRange(app);
    try {
        if (range.IsEmpty() || range.Get("Count").ToLong() != 1)
            return {};
        return range.Wrap(range.Call("Item", {Variant::Long(1)}));
    } catch (const std::exception&) {
        return {};
    }
}

bool PanelAutomation::HasDataTag(const Dispatch& shape) {
    try {
        if (shape.IsEmpty())
            return false;
        const Dispatch tags = shape.Wrap(shape.Get("Tags"));
        // The tag counts only when its text is not empty. FindTaggedShape relies on failures being
        // caught here: a shape whose tags cannot be read is passed over and the search goes on.
        return !tags.Call("Item", {Variant::Text(DataTag)}).ToText().empty();
    } catch (const std::exception&) {
        return false;
    }
}

Dispatch PanelAutomation::FindTaggedShape(const Dispatch& range) {
    if (range.IsEmpty())
        return {};
    try {
        const long count = range.Get("Count").ToLong();
        for (long i = 1; i <= count; ++i) {
            Dispatch shape = range.Wrap(range.Call("Item", {Variant::Long(i)}));
            if (HasDataTag(shape))
                return shape;
        }
    } catch (const std::exception&) {
    }
    return {};
}

// Prefers a tagged shape of the selection and leaves the selection alone then. Otherwise it
// searches the current slide and selects what it finds, so the call can change what the user has
// selected.
Dispatch PanelAutomation::GetSelectedImage(const Dispatch& app) {
    if (Dispatch shape = FindTaggedShape(GetSelectedShapeRange(app)); !shape.IsEmpty())
        return shape;
    const Dispatch shapes = GetSlideShapes(app);
    if (shapes.IsEmpty())
        return {};
    try {
        // Runs from the last shape to the first. Shapes are numbered from back to front, so the
        // frontmost tagged shape wins.
        for (long i = shapes.Get("Count").ToLong(); i >= 1; --i) {
            Dispatch shape = shapes.Wrap(shapes.Call("Item", {Variant::Long(i)}));
            if (HasDataTag(shape)) {
                shape.Call("Select", {Variant::Long(-1)});
                return shape;
            }
        }
    } catch (const std::exception&) {
    }
    return {};
}

bool PanelAutomation::IsListPlaceholder(const Dispatch& shape) {
    try {
        // The type test comes first and keeps PlaceholderFormat from being read on other shapes.
        if (shape.IsEmpty() || shape.Get("Type").ToLong() != 14)
            return false;
        const Dispatch format = shape.Wrap(shape.Get("PlaceholderFormat"));
        const long type = format.Get("Type").ToLong();
        return type == 2 || type == 6;
    } catch (const std::exception&) {
        return false;
    }
}

bool PanelAutomation::HasText(const Dispatch& shape) {
    try {
        return !shape.IsEmpty() && !TextRangeOf(shape).IsEmpty();
    } catch (const std::exception&) {
        return false;
    }
}

bool PanelAutomation::FirstParagraphBulleted(const Dispatch& shape) {
    try {
        const Dispatch text = shape.IsEmpty() ? Dispatch() : TextRangeOf(shape);
        if (text.IsEmpty())
            return false;
        // The arguments are start and length, so this is the first paragraph alone. Bullet types 0
        // and -2 count as not bulleted.
        const Dispatch first = text.Wrap(text.Call("Paragraphs", {Variant::Long(1), Variant::Long(1)}));
        const Dispatch format = first.Wrap(first.Get("ParagraphFormat"));
        const Dispatch bullet = format.Wrap(format.Get("Bullet"));
        const long type = bullet.Get("Type").ToLong();
        return type != 0 && type != -2;
    } catch (const std::exception&) {
        return false;
    }
}

long PanelAutomation::ParagraphCount(const Dispatch& shape) {
    try {
        const Dispatch text = shape.IsEmpty() ? Dispatch() : TextRangeOf(shape);
        if (text.IsEmpty())
            return 0;
        const Dispatch all = text.Wrap(text.Call("Paragraphs", {Variant::Long(-1), Variant::Long(-1)}));
        return all.Get("Count").ToLong();
    } catch (const std::exception&) {
        return 0;
    }
}

// Falls back to the default SlideSize when there is no presentation or a read fails. Width and
// height are replaced together and only if both are positive, so the result never mixes a read
// value with a default.
PanelAutomation::SlideSize PanelAutomation::GetSlideSize(const Dispatch& app) {
    SlideSize size;
    try {
        const Dispatch presentation = app.IsEmpty() ? Dispatch() : app.Wrap(app.Get("ActivePresentation"));
        if (presentation.IsEmpty())
            return size;
        const Dispatch setup = presentation.Wrap(presentation.Get("PageSetup"));
        const double width = setup.Get("SlideWidth").ToDouble();
        const double height = setup.Get("SlideHeight").ToDouble();
        if (width > 0 && height > 0)
            size = {width, height};
    } catch (const std::exception&) {
    }
    return size;
}

// A title that is empty or only whitespace does not count. Then the first shape with text decides,
// and only its first paragraph is used.
std::string PanelAutomation::GetSlideTitleText(const Dispatch& slide) {
    if (slide.IsEmpty())
        return {};
    try {
        if (std::string title = TrimEnd(TitleOf(slide)); !title.empty())
            return title;
        const Dispatch shapes = slide.Wrap(slide.Get("Shapes"));
        const long count = shapes.Get("Count").ToLong();
        for (long i = 1; i <= count; ++i) {
            const Dispatch text = TextRangeOf(shapes.Wrap(shapes.Call("Item", {Variant::Long(i)})));
            if (text.IsEmpty())
                continue;
            const Dispatch first = text.Wrap(text.Call("Paragraphs", {Variant::Long(1), Variant::Long(1)}));
            return TrimEnd(first.Get("Text").ToText());
        }
    } catch (const std::exception&) {
    }
    return {};
}

// Tries the plain name, then adds numbers from 2: for "Cube" it tries "Dioramix Cube", "Dioramix
// Cube 2", "Dioramix Cube 3". A failed lookup means that the name is free, which also ends the
// loop if the host stops answering. An error while setting the name is not caught and reaches the
// caller.
void PanelAutomation::SetUniqueShapeName(const Dispatch& shapes, const Dispatch& shape,
                                         const std::string& name) {
    const auto taken = [&](const std::string& candidate) {
        try {
            shapes.Call("Item", {Variant::Text(candidate)});
            return true;
        } catch (const std::exception&) {
            return false;
        }
    };
    std::string unique = "Dioramix " + name;
    for (int n = 2; taken(unique); ++n)
        unique = "Dioramix " + name + " " + std::to_string(n);
    shape.Put("Name", Variant::Text(unique));
}

// The exact slide name takes precedence over any title. Titles are tried only with byTitle set and
// after no slide had the name.
Dispatch PanelAutomation::FindDataSlide(const Dispatch& app, bool byTitle) {
    if (app.IsEmpty())
        return {};
    try {
        const Dispatch presentation = app.Wrap(app.Get("ActivePresentation"));
        const Dispatch slides = presentation.Wrap(presentation.Get("Slides"));
        const long count = slides.Get("Count").ToLong();
        std::vector<Dispatch> all;
        for (long i = 1; i <= count; ++i) {
            Dispatch slide = slides.Wrap(slides.Call("Item", {Variant::Long(i)}));
            if (slide.Get("Name").ToText() == DataSlideName)
                return slide;
            all.push_back(std::move(slide));
        }
        // The rotation below needs at least one slide, since rbegin() + 1 must not pass the end.
        // It turns slides 1, 2, 3, 4 into 4, 1, 2, 3.
        if (!byTitle || all.empty())
            return {};
        // The last slide first, then the others from the first.
        std::rotate(all.rbegin(), all.rbegin() + 1, all.rend());
        for (const Dispatch& slide : all) {
            // Caught per slide, so one unreadable title does not end the search.
            try {
                if (StartsWithNoCase(TitleOf(slide), DataSlideTitlePrefix))
                    return slide;
            } catch (const std::exception&) {
            }
        }
    } catch (const std::exception&) {
    }
    return {};
}

} // namespace DioramixPanel
