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
    enum class Opened { Picture, None, Refused };
    // Loads the picture selected in the presentation into the scene and
    // hides it there. None when no picture is selected; Refused when the
    // selected picture cannot be opened (its description is damaged).
    virtual Opened OpenSelectedPicture() { return Opened::None; }
    // Generates the picture and puts it in place of the edited one within
    // the rectangle (screen pixels); false when nothing was placed.
    virtual bool PlacePicture(bool /*best*/, const Desktop::Rect& /*area*/) { return false; }
    // Shows the edited picture again where it was.
    virtual void RestoreEditedPicture() {}
    virtual void RemoveFrameMarker() {}
    // The user moved or resized the frame, or the picture's size mode
    // changed: the new picture goes where the view is, not where the edited
    // picture was.
    virtual void PictureFollowsFrame() {}
    // Marks the picture's place on the slide while it is edited (area in
    // screen pixels).
    virtual void AddFrameMarker(const Desktop::Rect& /*area*/) {}
    // The colour behind the scene; false for the window's own.
    virtual bool GetBackgroundColor(unsigned& /*colorref*/) { return false; }
};

} // namespace DmView
