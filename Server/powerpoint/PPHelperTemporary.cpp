/*
 * Builds a scratch presentation and moves copies of shapes into a shapes collection through the
 * host's clipboard. Opening runs from presentation to slide to background to shapes, and one
 * failed step undoes the whole. The copy functions come in two kinds: a range in one go, or item
 * by item where items must be filtered. Both collect their results through AppendShapeRangeItems,
 * which keeps the order of the range.
 */
#include "Server/powerpoint/PPHelperTemporary.h"

#include "Platform/automation/DispatchException.h"
#include "Server/powerpoint/PPHelperColors.h"

namespace PPHelper {

namespace {

constexpr long BlankLayout = 12;
constexpr long PlaceholderType = 14;

} // namespace

bool CreateTemporaryPresentation(const PptApplication& app, DmData::COLORREF rgb,
                                 PptPresentation& presentation, PptSlide& slide, PptShapes& shapes) {
    presentation = PptPresentation();
    slide = PptSlide();
    shapes = PptShapes();
    try {
        // The 0 asks for no window.
        presentation = app.GetPresentations().Add(0);
        slide = presentation.GetSlides().Add(1, BlankLayout);
        SetSlideBackgroundColor(slide, rgb);
        shapes = slide.GetShapes();
    } catch (const Automation::Exception&) {
    }
    // The shapes are fetched last, so an empty collection means that some earlier step threw or
    // that the shapes could not be had. This one test covers every failure above.
    if (shapes.IsEmpty()) {
        CloseTemporaryPresentation(presentation);
        presentation = PptPresentation();
        slide = PptSlide();
        return false;
    }
    return true;
}

bool CreateTemporaryPresentationForSlide(const PptApplication& app, const PptSlide& slide,
                                         const PptMaster& master, PptPresentation& presentation,
                                         PptSlide& scratchSlide, PptShapes& shapes) {
    // White stays when both the slide and the master are empty.
    DmData::COLORREF rgb = White;
    if (!slide.IsEmpty())
        rgb = GetSlideBackgroundColor(slide);
    else if (!master.IsEmpty())
        rgb = GetMasterBackgroundColor(master);
    return CreateTemporaryPresentation(app, rgb, presentation, scratchSlide, shapes);
}

// Closing twice is harmless: the first success empties the wrapper and the second call returns at
// once. After a failure the wrapper still holds the presentation, so the caller can try again.
bool CloseTemporaryPresentation(PptPresentation& presentation) {
    if (presentation.IsEmpty())
        return true;
    try {
        presentation.Close();
    } catch (const Automation::Exception&) {
        return false;
    }
    presentation = PptPresentation();
    return true;
}

// The host copies shapes onto a clipboard of its own, not the desktop's,
// and has done so when Copy returns: the paste that follows waits for
// nothing.
PptShapeRange CopyShapeTo(const PptShapes& shapes, const PptShape& shape) {
    try {
        shape.Copy();
        return shapes.Paste();
    } catch (const Automation::Exception&) {
        return PptShapeRange();
    }
}

ShapeList CopyShapeRangeTo(const PptShapes& shapes, const PptShapeRange& range) {
    ShapeList list;
    try {
        range.Copy();
        AppendShapeRangeItems(list, shapes.Paste());
    } catch (const Automation::Exception&) {
    }
    return list;
}

ShapeList CopyShapesExceptPlaceholders(const PptShapes& shapes, const PptShapeRange& range) {
    ShapeList list;
    const long count = range.GetCount();
    for (long i = 1; i <= count; ++i) {
        const PptShape shape = range.GetItem(i);
        if (shape.GetType() == PlaceholderType)
            continue;
        // A shape that cannot be copied is left out and the loop goes on, so the result may be
        // shorter than the range even without placeholders.
        const PptShapeRange pasted = CopyShapeTo(shapes, shape);
        if (!pasted.IsEmpty())
            AppendShapeRangeItems(list, pasted);
    }
    return list;
}

ShapeList GetShapeRangeItems(const PptShapeRange& range) {
    ShapeList list;
    AppendShapeRangeItems(list, range);
    return list;
}

// Adds behind what the list already holds. Range positions run from 1 to the count, not from 0.
void AppendShapeRangeItems(ShapeList& list, const PptShapeRange& range) {
    const long count = range.GetCount();
    for (long i = 1; i <= count; ++i)
        list.push_back(range.GetItem(i));
}

} // namespace PPHelper
