#pragma once
#include "Server/powerpoint/PptWrappers.h"

#include <string>

// The active presentation, its slides, the slide or master that the active
// window shows, and the master and layout a slide follows. Unless a
// function says otherwise, a failing automation call gives the empty result.
namespace PPHelper {

// Thrown by GetSlideByID when no slide of the active presentation has the id.
class PPSlideNotFound {};

// The active presentation when at least one presentation is open.
PptPresentation GetActivePresentation(const PptApplication& app);

// The folder of the active presentation; empty without program or
// presentation.
std::string GetActivePresentationPath();

PptSlides GetSlides(const PptApplication& app);

// What the active window shows: a slide, or a master (its slide index
// cannot be read). True when one of the two is set.
bool GetCurrentSlide(const PptApplication& app, PptSlide& slide, PptMaster& master);

// The master of the current slide, or the master the window shows.
PptMaster GetCurrentSlideOrMaster(const PptApplication& app);

// The shapes of the current slide, or of the master the window shows.
PptShapes GetCurrentSlideShapes(const PptApplication& app);

// The id of the current slide; -1 when there is none (also in master view).
long GetCurrentSlideID(const PptApplication& app);

// The shape at a 1-based position on the current slide (or shown master).
PptShape GetShapeByIndex(const PptApplication& app, long index);

// The slide of the active presentation with the id; empty with an empty
// application. Throws PPSlideNotFound when no slide has the id; failures
// other than the lookup's own go to the caller.
PptSlide GetSlideByID(const PptApplication& app, long slideId);

// The master the slide follows: version 12 on the design's slide master;
// 10 and 11 the design's title master for a slide on "TitleMaster", else
// the design's slide master; up to 9 the slide's own master.
PptMaster GetSlideMaster(const PptSlide& slide);

// The slide's custom layout (version 12 on; empty before).
PptCustomLayout GetSlideCustomLayout(const PptSlide& slide);

// The slide at the same position of the active presentation, fetched again
// so that its design (version 10 on) or custom layout (version 12 on) can
// be read; empty on earlier versions.
PptSlide GetSlideForDesign(const PptSlide& slide);
PptSlide GetSlideForLayout(const PptSlide& slide);

} // namespace PPHelper
