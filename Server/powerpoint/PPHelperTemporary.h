#pragma once
#include "Server/model/base/ColorHelpers.h"
#include "Server/powerpoint/PptWrappers.h"

#include <vector>

// A hidden scratch presentation to change and export copies of shapes in,
// and copies of shapes pasted into a shapes collection.
namespace PPHelper {

using ShapeList = std::vector<PptShape>;

// A scratch presentation: the presentation, its slide and the slide's shapes.
struct ScratchPresentation {
    PptPresentation presentation;
    PptSlide slide;
    PptShapes shapes;
};

// Opens a presentation without a window holding one blank slide with the
// solid background rgb. True when the slide's shapes were had; on false
// nothing is left open and the outputs are empty.
bool CreateTemporaryPresentation(const PptApplication& app, DmData::COLORREF rgb,
                                 PptPresentation& presentation, PptSlide& slide, PptShapes& shapes);
// The same with the background of the slide, or of the master when the
// slide is empty.
bool CreateTemporaryPresentationForSlide(const PptApplication& app, const PptSlide& slide,
                                         const PptMaster& master, PptPresentation& presentation,
                                         PptSlide& scratchSlide, PptShapes& shapes);
// Closes without saving and empties the wrapper; true for an empty wrapper,
// false (the wrapper kept) when closing failed.
bool CloseTemporaryPresentation(PptPresentation& presentation);

// Copies the shape and pastes it into the collection; the pasted range, or
// empty on failure.
PptShapeRange CopyShapeTo(const PptShapes& shapes, const PptShape& shape);
// Copies the range in one go and pastes it; the pasted shapes, or the empty
// list on failure.
ShapeList CopyShapeRangeTo(const PptShapes& shapes, const PptShapeRange& range);
// Copies the range's items one by one, placeholders left out. Failures
// reading the range go to the caller.
ShapeList CopyShapesExceptPlaceholders(const PptShapes& shapes, const PptShapeRange& range);
// The items of a range in order. Failures go to the caller.
ShapeList GetShapeRangeItems(const PptShapeRange& range);
void AppendShapeRangeItems(ShapeList& list, const PptShapeRange& range);

} // namespace PPHelper
