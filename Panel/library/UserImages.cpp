/*
 * Finds the description stored in the tags of a picture selected in PowerPoint.
 * SelectedPictureDescription walks from the application to the selected shapes, and ReadLongTag
 * joins the pieces of each shape's tag until one shape gives text.
 */
#include "Panel/library/UserImages.h"

#include "Platform/automation/DispatchException.h"

namespace DioramixPanel {

using Automation::Dispatch;
using Automation::Variant;

std::string UserImages::ReadLongTag(const Dispatch& shape, const std::string& name) {
    const Dispatch tags = shape.Wrap(shape.Get("Tags"));
    if (tags.IsEmpty())
        return {};
    std::string value;
    // Asks for "Dioramix-Data", then "Dioramix-Data_2", "Dioramix-Data_3" and so on. The first
    // empty piece ends the value, so pieces after a gap are not read.
    for (int piece = 0;; ++piece) {
        const std::string part =
            tags.Call("Item", {Variant::Text(piece == 0 ? name : name + "_" + std::to_string(piece + 1))})
                .ToText();
        if (part.empty())
            break;
        value += part;
    }
    return value;
}

std::string UserImages::SelectedPictureDescription(const Dispatch& app) {
    try {
        const Dispatch window = app.Wrap(app.Get("ActiveWindow"));
        const Dispatch selection = window.Wrap(window.Get("Selection"));
        // PowerPoint's selection types are 0 none, 1 slides, 2 shapes and 3 text; text also has a
        // shape range.
        if (selection.IsEmpty() || selection.Get("Type").ToLong() < 2) // no shapes selected
            return {};
        const Dispatch range = selection.Wrap(selection.Get("ShapeRange"));
        const long count = range.Get("Count").ToLong();
        // Automation collections count from 1.
        for (long i = 1; i <= count; ++i) {
            const Dispatch shape =
                range.Wrap(range.Call("Item", {Variant::Long(static_cast<std::int32_t>(i))}));
            std::string description = ReadLongTag(shape, DataTag);
            if (!description.empty())
                return description;
        }
    } catch (const std::exception&) {
    }
    return {};
}

} // namespace DioramixPanel
