/*
 * Exports a slide in one of two ways and judges success by whether the file exists, which is why
 * an earlier file must go first. The mask form paints a duplicate of the slide, exports it and
 * deletes it, so the user's slide is not repainted. The normal form exports the slide itself, with
 * the master's shapes hidden around the export when they are unwanted. The steps run separately
 * guarded, so a failed export still reaches the step that tidies up.
 */
#include "Server/powerpoint/PPHelperSlidePictures.h"

#include "Platform/automation/DispatchException.h"
#include "Server/model/base/FileHelpers.h"
#include "Server/model/base/WindowHelpers.h"
#include "Server/powerpoint/PPHelperColors.h"
#include "Server/powerpoint/PPHelperGeometry.h"
#include "Server/powerpoint/PPHelperSelection.h"
#include "Server/powerpoint/PPHelperSlides.h"

#include <cstdio>

namespace PPHelper {

namespace {

// All three channels are full, so the byte order of the colour value makes no difference.
constexpr long White = 0xFFFFFF;

// Runs one step; a failure inside it skips only that step.
template <typename Step> void Guarded(Step step) {
    // Only automation errors stop here; other exceptions pass through.
    try {
        step();
    } catch (const Automation::Exception&) {
    }
}

// PaintMask whitens these types through their brightness, since a fill colour would not cover
// their content.
bool IsPictureOrObject(long type) {
    return type == 7 || type == 10 || type == 11 || type == 13;
}

// Shapes white, everything else black.
void PaintMask(const PptSlide& slide, bool keepTransparency) {
    // The loop below visits only the slide's own shapes, so master shapes left on would appear
    // unpainted.
    Guarded([&] { slide.SetDisplayMasterShapes(0); });
    Guarded([&] { SetSlideBackgroundColor(slide, 0); });
    PptShapes shapes;
    Guarded([&] { shapes = slide.GetShapes(); });
    long count = 0;
    Guarded([&] { count = shapes ? shapes.GetCount() : 0; });
    for (long i = 1; i <= count; ++i) {
        PptShape shape;
        Guarded([&] { shape = shapes.GetItem(i); });
        if (!shape)
            continue;
        Guarded([&] {
            if (IsPictureOrObject(shape.GetType())) {
                shape.GetPictureFormat().SetBrightness(1.0f);
            } else if (shape.GetFill().GetVisible() == -1) {
                // Reached only for a visible fill; an unfilled shape stays hollow and shows the
                // black background.
                PptFillFormat fill = shape.GetFill();
                // A gradient or pattern would keep its second colour if only the foreground were
                // set to white.
                fill.MakeSolid();
                fill.GetForeColor().SetRGB(White);
                if (!keepTransparency)
                    fill.SetTransparency(0.0f);
            }
        });
        Guarded([&] {
            PptLineFormat line = shape.GetLine();
            line.GetForeColor().SetRGB(White);
            if (!keepTransparency)
                line.SetTransparency(0.0f);
        });
        Guarded([&] {
            if (shape.GetHasTextFrame())
                shape.GetTextFrame().GetTextRange().GetFont().GetColor().SetRGB(White);
        });
    }
}

} // namespace

void SlidePictureSize(float slideWidth, float slideHeight, int width, int height, int& pixelsX,
                      int& pixelsY) {
    double w = width, h = height;
    // Without a known slide size the requested proportions are kept.
    if (slideWidth > 0.0f && slideHeight > 0.0f)
        DmData::FitToAspect(w, h, static_cast<double>(slideWidth) / slideHeight);
    // A request of 1000 x 1000 for a 720 x 540 slide becomes 1000 x 750 above and 960 x 720 here.
    DmData::FitWithin(w, h, 960.0, 720.0);
    // The cast drops the fraction, so a side below 1 becomes 0, which ExportSlideImages refuses.
    pixelsX = static_cast<int>(w);
    pixelsY = static_cast<int>(h);
}

bool ExportSlideImages(const PptApplication& app, long slideId, bool mask, bool keepTransparency,
                       bool includeMaster, int width, int height, const std::string& fileName,
                       const std::string& filterName) {
    if (!app || !GetActivePresentation(app))
        return false;
    float slideWidth = 0.0f, slideHeight = 0.0f;
    GetSlideSize(app, slideWidth, slideHeight);
    int pixelsX = 0, pixelsY = 0;
    SlidePictureSize(slideWidth, slideHeight, width, height, pixelsX, pixelsY);
    if (pixelsX <= 0 || pixelsY <= 0)
        return false;
    // An earlier file of the name would pass for a picture of this slide.
    std::remove(fileName.c_str());
    try {
        // An unknown id throws; the catch below leaves the file absent and the result false.
        PptSlide slide = GetSlideByID(app, slideId);
        if (mask) {
            PptSlide copy;
            Guarded([&] { copy = slide.Duplicate(); });
            if (copy)
                PaintMask(copy, keepTransparency);
            Guarded([&] { (copy ? copy : slide).Export(fileName, filterName, pixelsX, pixelsY); });
            // Also runs after a failed export, or the duplicate would stay in the presentation.
            if (copy)
                Guarded([&] { copy.Delete(); });
        } else {
            // Stays empty when includeMaster is set, which skips the showing step after the
            // export.
            PptMaster master;
            VisibilityRecord hidden;
            if (!includeMaster)
                Guarded([&] {
                    master = slide.GetMaster();
                    hidden = HideMasterShapes(master);
                });
            Guarded([&] { slide.Export(fileName, filterName, pixelsX, pixelsY); });
            if (master)
                Guarded([&] { ShowMasterShapes(master, hidden); });
        }
    } catch (const PPSlideNotFound&) {
    } catch (const Automation::Exception&) {
    }
    return DmData::FileExists(fileName);
}

} // namespace PPHelper
