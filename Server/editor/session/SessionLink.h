#pragma once
#include "Platform/desktop/Geometry.h"

#include <string>

namespace DmData {
class Scene;
}
namespace DmRenderer {
class Renderer;
}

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
    // A new picture from what is selected in the presentation: the shapes
    // become the scene's items (copies; the shapes themselves go once the
    // picture is placed). An empty object or picture placeholder selected
    // alone becomes nothing and is replaced by the picture. True when
    // shapes were converted.
    virtual bool ConvertSelectedShapes(DmData::Scene& /*scene*/, DmRenderer::Renderer& /*renderer*/) {
        return false;
    }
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
    // The user moved the frame by so many screen pixels without changing its
    // size: the new picture goes as far from the edited one's place, at its
    // size.
    virtual void PictureMovesWithFrame(int /*dx*/, int /*dy*/) {}
    // Marks the picture's place on the slide while it is edited (area in
    // screen pixels).
    virtual void AddFrameMarker(const Desktop::Rect& /*area*/) {}
    // The on-screen size the area stands for and the picture size of a best
    // picture of it; false when they cannot be had (the reason is shown).
    virtual bool ComputeImagePixelSize(const Desktop::Rect& /*area*/, Desktop::Size& /*screen*/,
                                       Desktop::Size& /*picture*/) {
        return false;
    }
    // Writes the scene as a best picture file (a BMP, or a GIF when it is
    // animated); false after a message.
    virtual bool WriteImageFile(const std::string& /*file*/, Desktop::Size /*screen*/,
                                Desktop::Size /*picture*/) {
        return false;
    }
    // The colour behind the scene; false for the window's own.
    virtual bool GetBackgroundColor(unsigned& /*colorref*/) { return false; }
    // The slide's size in screen pixels at the presentation's zoom; false
    // when there is no presentation to ask.
    virtual bool GetSlideScreenSize(double& /*width*/, double& /*height*/) { return false; }
};

} // namespace DmView
