/*
 * Finds the way from the application to its presentation, slides, masters and layouts.
 * GetCurrentSlide decides whether the window shows a slide or a master, and the other lookups for
 * the current slide build on its answer. Most lookups turn an automation failure into an empty
 * object or -1, but GetSlideByID reports a missing slide by throwing. Designs and custom layouts
 * are reached by fetching the slide again by its index, which needs a recent enough version.
 */
#include "Server/powerpoint/PPHelperSlides.h"

#include "Platform/automation/DispatchException.h"
#include "Server/powerpoint/PPHelperApplication.h"

namespace PPHelper {

namespace {

constexpr const char* TitleMasterName = "TitleMaster";

// The slide at the same index of the active presentation, when the version
// has the slide class that is asked for.
PptSlide FetchAgain(const PptSlide& slide, int minimumVersion, bool forLayout) {
    try {
        // Below the minimum version the caller gets an empty slide and not an error.
        if (slide.IsEmpty() || GetPowerPointVersion() < minimumVersion)
            return {};
        const PptApplication app(GetRunningApplicationDispatch());
        const PptSlides slides = app.GetActivePresentation().GetSlides();
        // The index is looked up in the active presentation, so the slide must belong to it;
        // otherwise a different slide with the same number would come back.
        const long index = slide.GetSlideIndex();
        return forLayout ? slides.GetItemForLayout(index) : slides.GetItemForDesign(index);
    } catch (const Automation::Exception&) {
        return {};
    }
}

} // namespace

PptPresentation GetActivePresentation(const PptApplication& app) {
    try {
        // The count is checked first because asking for the active presentation raises an error
        // when none is open.
        if (app.IsEmpty() || app.GetPresentations().GetCount() <= 0)
            return {};
        return app.GetActivePresentation();
    } catch (const Automation::Exception&) {
        return {};
    }
}

std::string GetActivePresentationPath() {
    const PptPresentation presentation = GetActivePresentation(GetApplication());
    // There is no catch here: an automation error while reading the path goes to the caller.
    return presentation.IsEmpty() ? std::string() : presentation.GetPath();
}

PptSlides GetSlides(const PptApplication& app) {
    try {
        return GetActivePresentation(app).GetSlides();
    } catch (const Automation::Exception&) {
        return {};
    }
}

bool GetCurrentSlide(const PptApplication& app, PptSlide& slide, PptMaster& master) {
    // Cleared first, so that values from an earlier call cannot pass for a result when this one
    // fails.
    slide = {};
    master = {};
    if (app.IsEmpty())
        return false;
    try {
        if (app.GetWindows().GetCount() <= 0)
            return false;
        const PptView view = app.GetActiveWindow().GetView();
        if (view.IsEmpty())
            return false;
        slide = view.GetSlide();
        if (slide.IsEmpty())
            return false;
        try {
            // The index itself is not used; the call only tests whether the object has one.
            slide.GetSlideIndex();
        } catch (const Automation::Exception&) {
            // A master has no slide index: the window shows a master.
            slide = {};
            // The slide is already empty at this point, so if this fetch fails both outputs are
            // empty and the result is false.
            master = PptMaster(view.GetSlide().GetDispatch());
        }
    } catch (const Automation::Exception&) {
    }
    return !slide.IsEmpty() || !master.IsEmpty();
}

PptMaster GetCurrentSlideOrMaster(const PptApplication& app) {
    PptSlide slide;
    PptMaster master;
    GetCurrentSlide(app, slide, master);
    // The result of GetCurrentSlide can be ignored: when it found nothing, the empty master is
    // returned.
    return slide.IsEmpty() ? master : GetSlideMaster(slide);
}

PptShapes GetCurrentSlideShapes(const PptApplication& app) {
    try {
        PptSlide slide;
        PptMaster master;
        GetCurrentSlide(app, slide, master);
        return slide.IsEmpty() ? master.GetShapes() : slide.GetShapes();
    } catch (const Automation::Exception&) {
        return {};
    }
}

long GetCurrentSlideID(const PptApplication& app) {
    try {
        PptSlide slide;
        PptMaster master;
        GetCurrentSlide(app, slide, master);
        // The value -1 covers a window showing a master, no window at all and a failure alike.
        return slide.IsEmpty() ? -1 : slide.GetSlideID();
    } catch (const Automation::Exception&) {
        return -1;
    }
}

PptShape GetShapeByIndex(const PptApplication& app, long index) {
    try {
        return GetCurrentSlideShapes(app).GetItem(index);
    } catch (const Automation::Exception&) {
        return {};
    }
}

PptSlide GetSlideByID(const PptApplication& app, long slideId) {
    // Without an application the result is an empty slide, not an exception, so a caller must rule
    // this out itself.
    if (app.IsEmpty())
        return {};
    PptSlide slide;
    const PptSlides slides = GetSlides(app);
    if (!slides.IsEmpty()) {
        try {
            // A dispatch error leaves the slide empty, and the test below turns that into
            // PPSlideNotFound.
            slide = slides.FindBySlideID(slideId);
        } catch (const Automation::DispatchException&) {
        }
    }
    if (slide.IsEmpty())
        throw PPSlideNotFound();
    return slide;
}

PptMaster GetSlideMaster(const PptSlide& slide) {
    PptMaster result;
    try {
        // This is the fallback: if a later step fails or yields nothing, the slide's own master is
        // returned.
        result = slide.GetMaster();
        if (result.IsEmpty())
            return result;
        const PptSlide again = GetSlideForDesign(slide);
        if (again.IsEmpty())
            return result;
        const PptDesign design = again.GetDesign();
        if (design.IsEmpty())
            return result;
        // From version 12 on the design's slide master is taken whatever the name. In version 11 a
        // master named "TitleMaster" leads to the title master, and another name to the slide
        // master.
        if (GetPowerPointVersion() >= 12)
            result = design.GetSlideMaster();
        else if (result.GetName() == TitleMasterName)
            result = design.GetTitleMaster();
        else
            result = design.GetSlideMaster();
    } catch (const Automation::Exception&) {
    }
    return result;
}

PptCustomLayout GetSlideCustomLayout(const PptSlide& slide) {
    try {
        return GetSlideForLayout(slide).GetCustomLayout();
    } catch (const Automation::Exception&) {
        return {};
    }
}

PptSlide GetSlideForDesign(const PptSlide& slide) {
    // Before version 10 this gives an empty slide, and GetSlideMaster then keeps the master it
    // already has.
    return FetchAgain(slide, 10, false);
}

PptSlide GetSlideForLayout(const PptSlide& slide) {
    return FetchAgain(slide, 12, true);
}

} // namespace PPHelper
