/*
 * Has PowerPoint draw a shape's fill into an image file. A copy of the shape is pasted on the
 * given slide, stripped of what would cover or tilt the fill, and fitted to a slide resized to
 * match it, which is then exported. Afterwards the page size is put back and the copy deleted. The
 * stripping steps are guarded one by one, so a failure there makes the picture less exact but does
 * not end the run.
 */
#include "Server/powerpoint/PPHelperExports.h"

#include "Platform/automation/DispatchException.h"
#include "Server/model/base/FileHelpers.h"
#include "Server/powerpoint/PPHelperTemporary.h"

#include <cmath>
#include <functional>

namespace PPHelper {

namespace {

constexpr long AutoShapeType = 1;
constexpr long FreeformType = 5;
constexpr long RectangleAutoShape = 1;
constexpr long FirstActionButton = 125;
constexpr long LastActionButton = 136;
constexpr long PictureFillType = 6;
constexpr long CustomSlideSize = 7;

bool IsPictureLike(long type) {
    return type == 7 || type == 10 || type == 11 || type == 13;
}

// Runs one step; a failure skips only that step.
bool Guarded(const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const Automation::Exception&) {
        return false;
    }
}

bool ExportTo(const PptSlide& slide, const std::string& fileName, const std::string& filterName, int w,
              int h) {
    const bool exported = Guarded([&] { slide.Export(fileName, filterName, w, h); });
    // Both tests count: a file from an earlier run must not hide a failed export, and a call that
    // returns normally may still have written nothing.
    return exported && DmData::FileExists(fileName);
}

} // namespace

bool RenderShapeFill(const PptPresentation& presentation, const PptSlide& slide, const PptShapes& shapes,
                     const PptShape& shape, double scale, bool relativeToOriginal, bool keepLine,
                     const std::string& fileName, const std::string& filterName) {
    if (presentation.IsEmpty() || slide.IsEmpty() || shapes.IsEmpty() || shape.IsEmpty())
        return false;
    long type = 0, autoShapeType = 0;
    // The type is read from the source before anything is pasted, so a failure here leaves nothing
    // to clean up.
    if (!Guarded([&] {
            type = shape.GetType();
            if (type == AutoShapeType)
                autoShapeType = shape.GetAutoShapeType();
        }))
        return false;
    const PptShapeRange pasted = CopyShapeTo(shapes, shape);
    PptShape copy;
    Guarded([&] {
        if (!pasted.IsEmpty() && pasted.GetCount() >= 1)
            copy = pasted.GetItem(1);
    });
    if (copy.IsEmpty())
        return false;
    Guarded([&] {
        if (copy.GetHasTextFrame() != 0)
            copy.GetTextFrame().GetTextRange().SetText("");
    });
    if (!keepLine)
        Guarded([&] { copy.GetLine().SetVisible(0); });
    // The range includes both ends: types 124 and 137 become boxes, 125 and 136 keep their
    // outline.
    if (type == AutoShapeType && (autoShapeType < FirstActionButton || autoShapeType > LastActionButton))
        Guarded([&] { pasted.SetAutoShapeType(RectangleAutoShape); });
    if (type == FreeformType)
        RebuildFreeformNodes(copy);
    Guarded([&] { copy.SetRotation(0.0f); });
    double w = 0, h = 0;
    Guarded([&] {
        w = copy.GetWidth();
        h = copy.GetHeight();
    });
    if (!Guarded([&] {
            // Unlocked so that width and height change separately, both in the scaling here and
            // when the copy is fitted to the slide.
            copy.SetLockAspectRatio(0);
            if (IsPictureLike(type)) {
                // -1 scales from the original size, 0 from the present one. A picture of
                // originally 200 by 100 points, now shown at 100 by 50, becomes 400 by 200 at
                // scale 2 in the first case and 200 by 100 in the second.
                copy.ScaleWidth(static_cast<float>(scale), relativeToOriginal ? -1 : 0, 0);
                copy.ScaleHeight(static_cast<float>(scale), relativeToOriginal ? -1 : 0, 0);
                w = copy.GetWidth();
                h = copy.GetHeight();
            } else if (copy.GetFill().GetType() == PictureFillType) {
                // Only the target size grows here; the copy itself is stretched to it further
                // down.
                w *= scale;
                h *= scale;
            }
        }))
        Guarded([&] {
            // A failure may have left the copy scaled in one direction only, so its real size is
            // read again.
            w = copy.GetWidth();
            h = copy.GetHeight();
        });
    bool done = false;
    // Truncated to whole pixels: 100.7 points give 100. A size below 1 in either direction exports
    // nothing, and the result stays false.
    const int pw = static_cast<int>(w), ph = static_cast<int>(h);
    if (pw >= 1 && ph >= 1 && std::isfinite(w) && std::isfinite(h)) {
        PptPageSetup setup;
        float oldWidth = 0, oldHeight = 0;
        const bool resized = Guarded([&] {
            setup = presentation.GetPageSetup();
            oldWidth = setup.GetSlideWidth();
            oldHeight = setup.GetSlideHeight();
            setup.SetSlideSize(CustomSlideSize);
            setup.SetSlideWidth(static_cast<float>(w));
            setup.SetSlideHeight(static_cast<float>(h));
        });
        // The copy covers the whole slide.
        Guarded([&] {
            // Done once the page has its new size, because PowerPoint may move or scale shapes
            // when the slide size changes.
            copy.SetLeft(0.0f);
            copy.SetTop(0.0f);
            copy.SetWidth(static_cast<float>(w));
            copy.SetHeight(static_cast<float>(h));
        });
        done = ExportTo(slide, fileName, filterName, pw, ph);
        if (resized)
            Guarded([&] {
                setup.SetSlideWidth(oldWidth);
                setup.SetSlideHeight(oldHeight);
            });
    }
    // Reached whether or not the export worked, so that copies do not pile up on the slide.
    Guarded([&] { copy.Delete(); });
    return done;
}

bool ExportShapeFillImage(const PptPresentation& presentation, const PptSlide& slide, const PptShapes& shapes,
                          const PptShape& shape, bool keepLine, const std::string& fileName,
                          const std::string& filterName) {
    // The scale of 2 matters for pictures and picture fills; another fill still gives one pixel
    // per point.
    return RenderShapeFill(presentation, slide, shapes, shape, 2.0, true, keepLine, fileName, filterName);
}

void RebuildFreeformNodes(const PptShape& shape) {
    // The presentation stand-in edits no freeform nodes: the outline becomes
    // the box by the shape's geometry, which keeps its place and size.
    Guarded([&] {
        if (shape.GetType() == FreeformType)
            shape.SetAutoShapeType(RectangleAutoShape);
    });
}

} // namespace PPHelper
