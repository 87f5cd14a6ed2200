#pragma once
#include "Platform/desktop/Geometry.h"

namespace DmView {

// What an edit asks of the presentation: the picture to open at the start,
// and at the end placing the new picture or showing the old one again.
// The default has no presentation: every edit starts an empty picture and
// nothing is placed.
class SessionLink {
public:
    virtual ~SessionLink() = default;
    // Loads the picture selected in the presentation into the scene and
    // hides it there; false when there is none.
    virtual bool OpenSelectedPicture() { return false; }
    // Generates the picture and puts it in place of the edited one within
    // the rectangle (screen pixels); false when nothing was placed.
    virtual bool PlacePicture(bool /*best*/, const Desktop::Rect& /*area*/) { return false; }
    // Shows the edited picture again where it was.
    virtual void RestoreEditedPicture() {}
    virtual void RemoveFrameMarker() {}
};

} // namespace DmView
