#include "Panel/core/PanelAutomation.h"

#include "Platform/automation/DispatchException.h"
#include "Platform/automation/RunningObjectTable.h"

#include <algorithm>
#include <cctype>

namespace DioramixPanel {

using Automation::Dispatch;
using Automation::Variant;

Dispatch PanelAutomation::GetPowerPointApp() {
    try {
        return Automation::RunningObjectTable::GetActiveObject("Powerpoint.Application");
    } catch (const std::exception&) {
        return {};
    }
}

bool PanelAutomation::IsViewType(const Dispatch& app, int viewType, bool quiet) {
    if (app.IsEmpty())
        return false;
    try {
        const Dispatch window = app.Wrap(app.Get("ActiveWindow"));
        if (window.IsEmpty())
            return false;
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

int PanelAutomation::CheckSlideView(const Dispatch& app, bool quiet, PanelPrompts& prompts) {
    if (app.IsEmpty())
        return 0;
    if (IsViewType(app, 1, quiet) || IsViewType(app, 9, quiet)) {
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
    if (IsViewType(app, 2, true) || IsViewType(app, 8, true))
        return 2;
    if (!quiet)
        prompts.Message("This command will only work in a slide view.", PanelPrompts::Icon::Warning);
    return 0;
}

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

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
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

} // namespace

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
        if (!byTitle || all.empty())
            return {};
        // The last slide first, then the others from the first.
        std::rotate(all.rbegin(), all.rbegin() + 1, all.rend());
        for (const Dispatch& slide : all) {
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
