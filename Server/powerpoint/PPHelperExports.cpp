#include "Server/powerpoint/PPHelperExports.h"

#include "Platform/automation/DispatchException.h"
#include "Server/model/base/FileHelpers.h"
#include "Server/model/base/WindowHelpers.h"
#include "Server/powerpoint/PPHelperColors.h"
#include "Server/powerpoint/PPHelperSelection.h"
#include "Server/powerpoint/PPHelperSlides.h"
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
constexpr double MaxSlideWidth = 960.0;
constexpr double MaxSlideHeight = 720.0;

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
    return exported && DmData::FileExists(fileName);
}

void MakeMask(const PptSlide& copy, bool keepTransparency) {
    Guarded([&] { copy.SetDisplayMasterShapes(0); });
    Guarded([&] { SetSlideBackgroundColor(copy, 0); });
    const PptShapes shapes = copy.GetShapes();
    const long count = shapes.GetCount();
    for (long i = 1; i <= count; ++i) {
        const PptShape shape = shapes.GetItem(i);
        long type = 0;
        Guarded([&] { type = shape.GetType(); });
        if (IsPictureLike(type))
            Guarded([&] { shape.GetPictureFormat().SetBrightness(1.0f); });
        else
            Guarded([&] {
                const PptFillFormat fill = shape.GetFill();
                if (fill.GetVisible() != 0) {
                    fill.MakeSolid();
                    fill.GetForeColor().SetRGB(0xFFFFFF);
                    if (!keepTransparency)
                        fill.SetTransparency(0.0f);
                }
            });
        Guarded([&] {
            const PptLineFormat line = shape.GetLine();
            line.GetForeColor().SetRGB(0xFFFFFF);
            if (!keepTransparency)
                line.SetTransparency(0.0f);
        });
        Guarded([&] {
            if (shape.GetHasTextFrame() != 0)
                shape.GetTextFrame().GetTextRange().GetFont().GetColor().SetRGB(0xFFFFFF);
        });
    }
}

} // namespace

bool ExportSlideImages(const PptApplication& app, long slideId, bool mask, bool keepTransparency,
                       bool includeMaster, int width, int height, const std::string& fileName,
                       const std::string& filterName) {
    double w = width, h = height;
    PptSlide slide;
    try {
        const PptPageSetup setup = GetActivePresentation(app).GetPageSetup();
        const double slideWidth = setup.GetSlideWidth(), slideHeight = setup.GetSlideHeight();
        if (!(slideWidth > 0 && slideHeight > 0))
            return false;
        DmData::FitToAspect(w, h, slideWidth / slideHeight);
        DmData::FitWithin(w, h, MaxSlideWidth, MaxSlideHeight);
        slide = GetSlideByID(app, slideId);
    } catch (const Automation::Exception&) {
        return false;
    } catch (const PPSlideNotFound&) {
        return false;
    }
    if (slide.IsEmpty())
        return false;
    const int pw = static_cast<int>(w), ph = static_cast<int>(h);
    if (pw < 1 || ph < 1)
        return false;
    if (mask) {
        PptSlide copy;
        Guarded([&] { copy = slide.Duplicate(); });
        if (!copy.IsEmpty())
            MakeMask(copy, keepTransparency);
        const bool done = ExportTo(copy.IsEmpty() ? slide : copy, fileName, filterName, pw, ph);
        if (!copy.IsEmpty())
            Guarded([&] { copy.Delete(); });
        return done;
    }
    PptMaster master;
    VisibilityRecord hidden;
    if (!includeMaster)
        Guarded([&] {
            master = slide.GetMaster();
            hidden = HideMasterShapes(master);
        });
    const bool done = ExportTo(slide, fileName, filterName, pw, ph);
    if (!includeMaster && !master.IsEmpty())
        Guarded([&] { ShowMasterShapes(master, hidden); });
    return done;
}

bool RenderShapeFill(const PptPresentation& presentation, const PptSlide& slide, const PptShapes& shapes,
                     const PptShape& shape, double scale, bool relativeToOriginal, bool keepLine,
                     const std::string& fileName, const std::string& filterName) {
    if (presentation.IsEmpty() || slide.IsEmpty() || shapes.IsEmpty() || shape.IsEmpty())
        return false;
    long type = 0, autoShapeType = 0;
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
    if (type == AutoShapeType && (autoShapeType < FirstActionButton || autoShapeType > LastActionButton))
        Guarded([&] { pasted.SetAutoShapeType(RectangleAutoShape); });
    // A freeform keeps its outline: its fill shows inside it only.
    Guarded([&] { copy.SetRotation(0.0f); });
    double w = 0, h = 0;
    Guarded([&] {
        w = copy.GetWidth();
        h = copy.GetHeight();
    });
    if (!Guarded([&] {
            copy.SetLockAspectRatio(0);
            if (IsPictureLike(type)) {
                copy.ScaleWidth(static_cast<float>(scale), relativeToOriginal ? -1 : 0, 0);
                copy.ScaleHeight(static_cast<float>(scale), relativeToOriginal ? -1 : 0, 0);
                w = copy.GetWidth();
                h = copy.GetHeight();
            } else if (copy.GetFill().GetType() == PictureFillType) {
                w *= scale;
                h *= scale;
            }
        }))
        Guarded([&] {
            w = copy.GetWidth();
            h = copy.GetHeight();
        });
    bool done = false;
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
    Guarded([&] { copy.Delete(); });
    return done;
}

bool ExportShapeFillImage(const PptPresentation& presentation, const PptSlide& slide, const PptShapes& shapes,
                          const PptShape& shape, bool keepLine, const std::string& fileName,
                          const std::string& filterName) {
    return RenderShapeFill(presentation, slide, shapes, shape, 2.0, true, keepLine, fileName, filterName);
}

} // namespace PPHelper
